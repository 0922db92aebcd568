// The part dialog: the size rows, the values and options of one part library
// shown in a form; on confirmation the part program's input ("tmp0.fbw") and
// the part's name and attributes (an AttributeForm).
//
// The choices live in a PartDialogState that the dialog's events change
// through the lib_state_* calls below, so that the results follow from the
// choices alone.  Promises: the results are built only when every variable
// has a value and a row is chosen; "tmp0.fbw" is 20 + 8n + 4m bytes (n
// values of the variables that are neither options nor texts, m option
// groups, all of them).
#pragma once
#include <cstdint>
#include <vector>

#include "mech/library/lib_file.h"

struct AttributeForm;

struct PartWorkValue {
    char desc[LIB_TEXT_SIZE];
    char text[LIB_TEXT_SIZE];    // text variables
    char name[LIB_NAME_SIZE];
    double value;
    int32_t item;                // the field or value list; -2 when none
    int32_t has_value;
};

struct PartDialogState {
    PartLibrary* lib = nullptr;
    int in_3d = 0;               // the 3D view is shown
    std::vector<PartWorkValue> work;
    int row = -1;                // the chosen row, -1 before one is chosen
    std::vector<int> chosen;     // per option group: the chosen item (from 0)
    // Per option group: which items the chosen row allows.
    std::vector<std::vector<char>> allowed;
};

// Fresh choices for lib: no row, option groups at their first item.
void lib_state_start(PartDialogState* s, PartLibrary* lib, int in_3d);
// Row r chosen: fixed, text and option variables from the row; a choice
// whose value the row does not hold loses it (with its follower).
void lib_state_choose_row(PartDialogState* s, int r);
// Entry k of the value list of choice variable var; 0 when no row is chosen
// or the row's list has no entry k.
int lib_state_choose_value(PartDialogState* s, int var, int k);
// A typed value for variable var.
void lib_state_set_typed(PartDialogState* s, int var, double v);
// Item i (from 0) of option group g chosen.
void lib_state_choose_option(PartDialogState* s, int g, int i);
// Every variable has a value and a row is chosen.
int lib_state_complete(const PartDialogState* s);

// The variable's value as the name and attributes show it: a text
// variable's text, an option's chosen item, else "%g" of the value.
void lib_state_value_text(const PartDialogState* s, int var, char* out, int size);
// The summary line of variable var (description, name, " ?" or the value).
void lib_state_summary_line(const PartDialogState* s, int var, char* out, int size);

// The input block of the part program (malloc'd, *size bytes).
uint8_t* lib_build_tmp0(const PartDialogState* s, int* size);
// The expanded name template.
void lib_expand_name(const PartDialogState* s, char* out, int size);
// The name and attributes; null when the library has neither a name
// template nor attributes.
AttributeForm* lib_build_form(const PartDialogState* s);

// The dialog.  run 1: the part command (1 and the outputs when the user
// confirmed, else 0 with the outputs untouched); run 0: the editor's
// preview, which closes at the first event.
int lib_part_dialog(const char* path, PartLibrary* lib, uint8_t** tmp0, AttributeForm** form, int* tmp0_size,
                    int run);
