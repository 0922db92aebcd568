// The part library editor (command 371): opens or creates a part library,
// edits its rows, variables, attributes, name template, option texts and
// dialog layout in dialogs, and writes it back.  All editing works on one
// PartLibrary through the operations of lib_edit_ops.h; nothing is written
// until the main dialog is closed for saving.
//
// The record editors (rows, variables, attributes) share one frame: a radio
// pair chooses whether the store buttons change the current record or make
// a new one; Store, Insert, Delete, Next and Previous act on the records,
// Back closes the editor and Cancel ends the command.
#pragma once
#include <cstdint>

#include "mech/library/lib_file.h"

// Command 371.
void lib_edit_cmd();
// The main dialog: 1 when the library is to be saved.
int lib_edit_dialog(PartLibrary* lib, const char* path);

// The data rows, one a page, in row mode 0-3 (0 all fields from the first
// value, 1 from the row name, 2 from the variable var, 3 only var's column):
// 1 when rows were stored or deleted and the library passes its link checks.
int lib_edit_rows(PartLibrary* lib, int mode, int row, int var);
// The variables: 0 nothing changed, 1 changed, 2 a variable was deleted
// while rows existed.
int lib_edit_vars(PartLibrary* lib, int var);
// The second name of an "A" (a choice variable) or a "D" (an option group)
// variable picked from a list: 1 when name2 (LIB_TEXT_SIZE bytes) was set.
int lib_pick_second_name(PartLibrary* lib, char* name2, int type);
// The attributes: 1 when any was stored, inserted or deleted.
int lib_edit_attributes(PartLibrary* lib, int attribute);

void lib_name_dialog(PartLibrary* lib);
void lib_option_items_dialog(PartLibrary* lib);
// text (LIB_TEXT_SIZE bytes) replaced when the dialog ends with Store.
void lib_rename_dialog(char* text);
void lib_layout_dialog(PartLibrary* lib);
void lib_program_dialog(PartLibrary* lib);
void lib_units_dialog(int32_t* units);
