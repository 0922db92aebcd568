// The file commands around the current drawing: opening (by name, by
// dialog, into a new drawing window, foreign files through the converter
// programs), saving under a name, deleting the drawing's file, new drawings
// from the default drawing "defdr.con", saving the defaults, and converting
// a drawing between millimetres and inches.
//
// Owns file_name_buf, file_start_blank and the helpers below.  Promises:
//  - a file that cannot be read as a drawing (damaged, a foreign 3D section,
//    a converter result that is missing, stale or no drawing) is refused
//    before the current drawing is emptied;
//  - a failed save keeps the drawing modified and stops an Open, close or
//    quit that asked for it as Esc does (sys_go_on 0, inp_break 1);
//  - "defdr.con" is written through the safe replacement, so a failed write
//    keeps the previous file.
// Calls up to the backups and the view switch go through cmd_host (the
// command loop's services; null members do nothing).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct EntityNode;
struct SolidGroup;
struct SolidRecord;

extern char file_name_buf[256];   // the current drawing's file as given, opened or saved
extern uint8_t file_start_blank;  // 1: the empty start-up drawing, 2: the command line names one

// Bits of file_open_cmd's mode beside the source of the name (0, 1, 2, 5, 6, 7).
enum { OPEN_ALLOW_EXISTING = 0x10, OPEN_NONAME = 0x20, OPEN_MODIFIED = 0x40 };

// The notices of the old-format converter on the prompt line.
void file_convert_prompt_notice(int message);
// Writes lines (each ended by CR LF) in place of the file path through the
// safe replacement: 1 written, 0 with the previous file kept.
int file_write_lines_safe(const char* path, const char* const* lines, int count);

// Opening: the mode's low bits name the source, the bits above modify it.
// With mode 2, file_open_name is the file; a name in file_open_rename (set
// just before, cleared by the call) is the name the drawing gets instead
// (as "NEW=FILE" in file_open_name asks, for names without "=").
extern char file_open_rename[256];
void file_open_cmd(int mode);
// The converters: a DXF (kind 3) or IGES (kind 4) drawing, or (block 1) a
// DXF file to a block file.  Each conversion runs in a folder of its own,
// made by exclusive create under the system's temporary folder: the
// converter writes its result and its report ("err") there, so nothing
// beside the foreign file and no file of the working directory is written
// or deleted.  1 with the result in c->output, ready to be read; 0 after
// the message (a refused file's reason from the report).  Every begun
// conversion is ended with file_conversion_end, which removes the folder.
enum { FILE_CONV_PATH = 260 };
struct FileConversion {
    char dir[FILE_CONV_PATH];      // the conversion's folder, empty when none
    char input[FILE_CONV_PATH];    // the foreign file, its full path
    char output[FILE_CONV_PATH];   // the drawing or block file written there
    char report[FILE_CONV_PATH];   // the converter's report
};
int file_convert_foreign(int kind, int block, const char* name, FileConversion* c);
// The folder and the report's path alone: 1 made.
int file_conversion_begin(FileConversion* c);
void file_conversion_end(FileConversion* c);
// After a conversion with losses: what the report counts, by kind, in one
// box under the foreign file's name (and in the error log); nothing when
// the report is empty.
void file_conversion_report(const FileConversion* c, const char* name);
// The last part of a file name without its extension.
std::string file_base_name(const char* name);
// 0 with the slot index when an open drawing bears name, else 1.
int file_find_open_drawing(const char* name, int* out_slot);
// One box (messages 6 and 7) when two open drawings share a name.
void file_warn_duplicate_names();
// 1 for a path on the first two drives ("a:..." or "b:...").
int file_is_floppy_path(const char* path);

// Saving: mode 0 asks whether to save a modified drawing, 1 asks the name
// (Save as), 2 saves without questions (a name only for an unnamed drawing).
void file_save_as(int mode);
// Gives an unnamed drawing a name without writing anything; returns 0.
int file_ask_save_name();
// Command 107: deletes the current drawing's file after a question.
void file_delete_current();

// New drawings and the default drawing.
void file_new_drawing(int no_dialog);
void file_reset_drawing();
void file_load_defaults();
int file_read_defaults();        // 0, or -1 when "defdr.con" cannot be read
void file_save_defaults();       // command 123
void file_sheet_grid_defaults(double* steps, double w, double h, int inch);

// Inserting a drawing (command 121) or placing copies of a block file
// (mode 1: command 130; mode 0: one copy at (x, y) of the named file from a
// graphic panel); the three-choice dialog that ends an insertion (0 accept,
// 1 move, -1 discard; 0 with sys_go_on 0 after Back or Cancel).
void file_insert_drawing();
void file_insert_block(int mode, int x, int y, int a4, int a5, char* name);
int file_choice3_dialog(int mode, int conversion, int has_texts);
// Saving a selection relative to a base point: drawing 1 as a drawing file
// (command 120), 0 as a block file (command 129).  0 after the 3D branch.
int file_save_cmd(int drawing);
// The 3D view's forms of the two: the selected solids written as a part
// file (a drawing with no entity; the redraw's result), and a part file's
// solids merged and placed (1).
int file_save_solids();
int file_insert_solids();
// Their parts: the selected solids written to name without what does not
// belong to them (part definitions, merged groups, groups holding no
// selected solid), dwb_write's result; a part file's solids merged after
// its checks (1, or 0 after the message: not a drawing 1157, other units
// 6459, damaged 1720, no solid 4182); the solids and groups newer than the
// remembered heads deleted and the link state given back.
int file_write_solids(const char* name);
int file_merge_part(const char* name);
void file_drop_inserted(SolidGroup* old_groups, SolidRecord* old_solids, int32_t old_link);
// The names and texts of the drawing to (mode 0, command 156) or from
// (mode 1, command 157) a text file.
void file_names_text_io(int mode);
// The two halves without the file dialog: writing (message 6654 when the
// file cannot be made) and reading (a file that cannot be read changes
// nothing; one shorter than the drawing leaves the rest as it is).
void file_names_write(const char* name);
void file_names_read(const char* name);
// The lines of a text file, CR LF or LF ended, without their line ends;
// false when it cannot be opened.
bool file_read_lines(const char* name, std::vector<std::string>* lines);
// The number of NUL bytes among the record's text bytes.
int file_count_texts(const struct EntityRecord* rec);
// One line of the names file: "<NULL>" for an empty text, else the text in
// the output code page (a text that would read as a comment or blank gets
// the prefix "<>").
void file_write_text_line(const char* text);

// Automatic backups and crash recovery.
extern int32_t file_backup_count;
extern int32_t file_backup_next;
extern int32_t file_backup_suspend;
int file_autosave(const char* saved_name);
int file_backup_write_index(const char* path);
int file_backup_dir_check();
int file_recover_backups(int mode, const char* name);

// Unit conversion: command 195, and the conversion of a range of entities
// (stop null: to the end) with the drawing settings when settings is set;
// the 3D model follows when a first solid is given or solids is set.
struct SolidRecord;
void file_convert_units_cmd();
// The drawing settings alone from the unit old_unit to the other: the sheet,
// the text height, the view memories and the construction lines scaled, the
// snap and grid steps those of the converted sheet.
void file_convert_settings(int old_unit);
int file_convert_units(int old_unit, EntityNode* first, EntityNode* stop, SolidRecord* sol_first,
                       SolidRecord* sol_stop, int settings, int solids);

// The form of an existing binary drawing file by its first word: 1 native,
// 2 byte-swapped, 0 neither (or no such file).
int file_binary_form(const char* name);
