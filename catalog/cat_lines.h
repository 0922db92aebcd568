// The lines of catalogue items: the list line of the manager (name column
// and the values the attribute definitions select, in fixed columns or as a
// running sequence), the file line of text output, the manager's list rows
// with their two mark bytes and the marking and repainting of those rows,
// the text output of one level of the tree and the listing written to a
// text file.
//
// The listing settings are the system settings' catalogue view values:
// cat_view_width (row width), cat_view_rows (name column width, -1 as long
// as the name), cat_view_opt1 (fixed columns), cat_view_opt2 (full paths),
// cat_view_opt3 (names shown).
#pragma once
#include <cstdint>
#include <string>

struct AttrDef;
struct DialogForm;

// Set while the manager's list repaints only the rows whose marks changed.
extern uint8_t cat_hide_rows;

enum { CAT_LINE_SIZE = 512 };

// Forms of an item's line (text_mode).
enum CatLineForm {
    CAT_LINE_LIST = 0,    // the manager's list row
    CAT_LINE_FILE = 1,    // text output: the file columns of the definitions
    CAT_LINE_PRINT = 2,   // the printed list: the list form, where the running
                          // sequence gives every listed column its place
};

// The line of one item in one of the forms above.  The file form holds the
// byte 1 where a line break follows a column.
std::string cat_item_line(const char* item, const AttrDef* defs, int n_defs, int text_mode, int has_children);
void cat_item_line(char* out, const char* item, const AttrDef* defs, int n_defs, int text_mode, int has_children);
// The rows of the listed items (a dlg_strlist_add_big list, the caller frees
// it); *rows their number (0 with one blank row when nothing is listed).
char* cat_list_rows(int32_t* rows, int32_t count, const char* items, const AttrDef* defs, int n_defs);
// Marks rows and items (modes 0 clear, 1 subtree, 2 one row flagged, 3 an
// item and its later siblings, 4 subtree flagged, 8 a range) and repaints
// the list item of the form.
void cat_list_marks(int32_t first, int32_t last, int mode, DialogForm* form, int visible_rows, char* row_list,
                    int list_index, int32_t count, char* items);
// The file lines of item #first and of its later siblings up to item #end;
// 0, or -1 when the file cannot be made (message 2617 with its name).
int cat_write_text(int32_t first, int32_t end, const char* items, const char* file_name, const AttrDef* defs,
                   int n_defs);
// Asks for a file name and writes the list lines of every listed item: 1
// written, 0 left (or the file could not be made: message 2617).
int cat_print_list(int32_t count, const char* items, const AttrDef* defs, int n_defs);
// Writes the listing into an opened text file (the writer of cat_print_list).
int cat_print_list_to(const char* path, int32_t count, const char* items, const AttrDef* defs, int n_defs);
