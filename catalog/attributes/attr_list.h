// The attributes of a solid: its list of named values (text, integer, real)
// with the one entry that holds the solid's name, the flat form that the
// dialogs and the export work on, and the operations that convert, copy and
// free them.  The list hangs from the solid's attributes field and is kept
// in the order of creation.
//
// Promises:
//  1. SOL_FL_ATTRIBUTES is set on a solid exactly when its list is not
//     empty, after every operation here.
//  2. A list owns its entries and their texts; attr_free_list frees them.
//  3. Every writer goes through a form, so names and texts stay within the
//     form's 179 characters; a longer text met in a list (a damaged file)
//     is cut when a form is made from it.
//  4. attr_hooks_install hands the list operations to the solid store, the
//     3D operations and their undo through sol_host.
#pragma once
#include <string>
#include <vector>

#include "catalog/attributes/attr_form.h"

struct SolidRecord;

// The form of a solid's list: the first name entry gives the form's name,
// every other entry (a second name entry too) a field in list order.
void attr_list_to_form(AttributeForm* form, const SolidRecord* solid);
// Builds the solid's list (which must be empty) from a form.  With typed
// each field keeps its type and value and entries marked removed (flags
// bit 0) are left out; without typed every field becomes a text entry of
// its text.  Each entry made marks the drawing changed.  The entries made.
int attr_form_to_list(const AttributeForm* form, SolidRecord* solid, int typed);
// Replaces the target's list with a copy of the source's.
void attr_copy_list(SolidRecord* target, SolidRecord* source);
void attr_free_list(SolidRecord* solid);
// 1 when the text of some entry (the name entry included) is exactly "*N"
// or "*n".
int attr_has_star_n(SolidRecord* solid);
// 1 and the part file name when the solid's root is linked to a part
// drawing (the last link group of its memberships); else 0, name untouched.
int attr_link_part_name(const SolidRecord* solid, char* name, int size);

// A field's value as text: the text, or the number "%d" or "%g".
std::string attr_field_text(const AttributeFormField& f);
// A text that counts as a set flag: it begins with "*N" or "*n".
bool attr_is_star_n(const char* text);

// Rows as the dialog toolkit's lists take them: NUL-terminated end to end.
std::vector<char> attr_strlist(const std::vector<std::string>& rows);

void attr_hooks_install();
