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

struct EntityNode;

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
void file_open_cmd(int mode);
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

// Unit conversion: command 195, and the conversion of a range of entities
// (stop null: to the end) with the drawing settings when settings is set.
void file_convert_units_cmd();
int file_convert_units(int old_unit, EntityNode* first, EntityNode* stop, int settings);
