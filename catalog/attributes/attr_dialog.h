// The attribute dialog of a solid (command 424 and the commands that walk
// solids): one row for every attribute definition and one for every other
// attribute the solid carries; a click changes or removes one attribute of
// the dialog's form, typed in, set, taken from the linked part drawing,
// toggled, or computed as the solid's mass or surface area.
//
// Promises: the solid and its identical copies change only when the user
// confirms with OK; Back and Cancel leave them as they were, whatever was
// edited in the form.  Owns attr_mass_accuracy.
#pragma once
#include <string>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/attr_form.h"

struct SolidRecord;

// The accuracy of computed masses, kept while the program runs.
extern int attr_mass_accuracy;

// Command 424.
void attr_edit_cmd();
// The dialog and its write-back to the solid and its identical copies.
// header_count 0 no header, 1 one label, more a NUL-separated list.
void attr_dialog(SolidRecord* solid, const char* header, int header_count);
// The confirmed form written to the solid and to every member of its
// identical-copy group that is not excluded (an excluded solid alone).
void attr_write_back(SolidRecord* solid, const AttributeForm& form);
// The dialog on a form only; 1 when a mass was computed into a value.
int attr_dialog_form(SolidRecord* solid, AttributeForm* form, const char* header, int header_count);

// The label of the name row; 1 when a separate name row is needed (no
// definition holds the name).
int attr_name_label(const AttrDef* defs, int count, std::string* label);
// One row: the name in columns 0 to width-1, ':' two columns on, the value
// after a blank (at most 50 characters); missing values are shown "--".
std::string attr_row_text(const char* name, const char* value, int def_flags, int name_width);
// The rows of the dialog, and the row names on the first call (names empty).
void attr_dialog_rows(std::vector<std::string>* rows, const AttrDef* defs, int count, const AttributeForm& form,
                      const std::string& label, std::vector<std::string>* names, int with_name_row);

// Changes (mode 0) or removes (mode 1) the attribute of one row in the form.
void attr_edit_row(SolidRecord* solid, AttributeForm* form, const std::vector<std::string>& names, int row, int mode,
                   const std::string& label, const AttrDef* defs, int count, int* computed);
// A round of a dialog with an entry field of a value: Enter in the field
// or OK checks the text (field's text, DLG_TEXT_SIZE, in entered) by type,
// says why it is refused, and after Enter makes OK the default; 1 when OK
// confirmed a valid value (with its integer or real).
struct DialogForm;
int attr_entry_round(DialogForm* form, int item, int field, int ok, const char* fired_text, int type, char* entered,
                     int32_t* integer, double* real);
// The typing dialog: the output of its type is written only on OK.
void attr_value_dialog(const char* name, char* text, int32_t* integer, double* real, int type);
// The yes/no dialog of a flag attribute: text becomes "*N" or "m" on OK.
void attr_flag_dialog(const char* name, const AttributeForm& form, char* text);
// Mode 0 the solid's mass, 1 its surface area, in a unit the user picks;
// 1 when a value was written (only on OK), 0 when none.
int attr_computed_value(int mode, SolidRecord* solid, double* value);
// A computed value stored into a field of the given type (0 text "%g", 1
// integer truncated toward zero, 2 real).
void attr_store_computed(AttributeFormField* f, double value);
// A value is valid input for its type: 0, or the message number (6516), or
// -1 for the refused "--" (a beep).
int attr_check_value(const char* text, int type, int32_t* integer, double* real);
