// The editing operations of the part library editor on a PartLibrary, without
// dialogs: rows, variables (with what a new or retyped variable does to its
// column), attributes, option groups, the dialog layout, and the texts the
// editor's fields and lists show.  The record editors of lib_edit.cpp call
// them.
//
// Promises: after every operation the data table holds one cell per row and
// variable, and a cell holds what the file format needs for its type: a
// list of at least one value for choice, follower and option variables
// (a follower's as long as its choice's in the same row), a text of at least
// one character for text variables.  So a library changed only here still
// reads back.
#pragma once

#include <string>
#include <vector>

#include "mech/library/lib_file.h"

enum {
    LIB_EDIT_MAX_COLUMNS = 36,   // data columns the row editor can show
    LIB_EDIT_LIST_TEXT = 250,    // a list field's text stays below this
    LIB_EDIT_ROW_NAME_MAX = 58,  // characters of a row name taken
};

// A zeroed library; units 1 for an inch drawing.
PartLibrary* lib_new_library(int inch);

// The library's base name: the file name after the last "\" (or "/"), lower
// case ("noname" as "NONAME"), a final ".pdt" removed when the name is
// longer than four characters.
std::string lib_edit_base_name(const char* path);

// What saving fills in: an empty size-list title becomes "--", an empty
// program name the base name.
void lib_edit_complete(PartLibrary* lib, const char* base);

// The editor's display lists (kind 0 rows, 1 variables, 2 attributes, 3
// option group titles): a new string list in *list (the old one freed), its
// count and the length of its widest entry.  An empty part gives eight
// entries of nine blanks, count 0, widest 0.
void lib_edit_fill_list(int kind, const PartLibrary* lib, int* count, char** list, int* widest);
// One entry of kind 1: description, a blank, name.
std::string lib_var_entry(const PartVar& v);

// ------------------------------------------------------------ rows

// The data columns: the variables with values in the rows (F, C, A, D, T).
std::vector<int> lib_data_columns(const PartLibrary* lib);

// A value as the row editor shows it: a text that reads back as the same
// number without exponent ("%g" where that is exact).
void lib_edit_format_value(double v, char* out, int size);
// A cell's field text (T its text; lists their values separated by blanks).
// Returns 1 when values had to be left out to keep it below
// LIB_EDIT_LIST_TEXT characters.
int lib_edit_cell_text(const PartLibrary* lib, int row, int var, char* out, int size);
// A list field: blank-separated words of digits, "." and a leading "-"
// ("," read as "."), at least one; 0 when a word is bad or none is given.
// whole 0 reads only the first word.
int lib_edit_parse_list(const char* text, std::vector<double>* out, int whole);

// The row name of a field: cut to 58 characters, trailing blanks removed.
// 0 when it is good, else the message number (empty, inner blank, or the
// name of another row: every row but except_row; -1 compares with all;
// -2 skips the comparison).
int lib_edit_check_row_name(const PartLibrary* lib, const char* text, int except_row, char* out);

// One row's values as the row editor reads them from its fields.
struct LibRowValues {
    std::vector<int> vars;               // the variables given
    std::vector<PartCell> cells;         // their new cells, in the same order
};
// A new row after row `after` (-1: the first) named name; cells of
// variables not given get what a new variable's cell gets.  The new row's
// index.
int lib_row_insert(PartLibrary* lib, int after, const char* name, const LibRowValues& values);
// The given cells of row r replaced; its name too when name is not null.
void lib_row_store(PartLibrary* lib, int r, const char* name, const LibRowValues& values);
// Row r removed (the last one empties the table and the row names).
void lib_row_delete(PartLibrary* lib, int r);

// ------------------------------------------------------------ variables

// The cell that a new variable v gets in row r (its second name counts for
// a follower's list length).
PartCell lib_new_cell(const PartLibrary* lib, const PartVar& v, int r);
// Variable k retyped to type (second name name2, which a follower's list
// length follows): every row's cell converted.
void lib_var_retype(PartLibrary* lib, int k, int type, const char* name2);
// v inserted after variable `after` (-1: the first); every row gets a new
// cell for it.  The new variable's index.
int lib_var_insert(PartLibrary* lib, int after, const PartVar& v);
// Variable k replaced by v (its column converted when the type changed).
void lib_var_store(PartLibrary* lib, int k, const PartVar& v);
// Variable k and its column removed; the last variable takes the rows with
// it.
void lib_var_delete(PartLibrary* lib, int k);
// 0, or the message of a name already used by another variable than
// except_var (-1: by any).
int lib_edit_check_var_name(const PartLibrary* lib, const char* name, int except_var);

// ------------------------------------------------------------ attributes

int lib_attr_insert(PartLibrary* lib, int after, const PartAttribute& a);
void lib_attr_delete(PartLibrary* lib, int k);
// 0, or the message of a name used by another attribute than except (-1:
// by any).
int lib_edit_check_attr_name(const PartLibrary* lib, const char* name, int except);

// ------------------------------------------------------------ option groups

// Group g's title replaced; every option variable naming the old title
// follows.
void lib_rename_group(PartLibrary* lib, int g, const char* title);
// Item i of group g replaced (cut to 59 characters).
void lib_rename_item(PartLibrary* lib, int g, int i, const char* text);

// ------------------------------------------------------------ layout

// The editor's values for a library without layout.
PartDialogLayout lib_edit_layout_defaults();
// Without a picture its size goes back to 32 x 12, without a summary its
// size to 30 x 6.
void lib_edit_layout_set_back(PartDialogLayout* layout);
// Stores layout as the library's (allocated when it had none).
void lib_edit_layout_store(PartLibrary* lib, const PartDialogLayout& layout);

// ------------------------------------------------------------ texts of fields

// A text field's text as the editor stores it: cut to max characters,
// trailing blanks removed (the first character always stays).
std::string lib_edit_trim(const char* text, int max);
// True when text holds nothing but blanks.
bool lib_edit_blank(const char* text);
