// The two user-editable lists of named paper formats (millimetres and
// inches, kept in "dwformat.con" with their frame margins and the
// inner-frame switch), their editor (command 194) and the choice of the
// current drawing's paper size from the list of its units (command 106).
//
// Promises: nothing is written to "dwformat.con" unless OK is pressed in the
// list editor or in command 194; a list never holds more formats than the
// file's reader takes back (SHEET_LIST_MAX); a format name the file could
// not hold as it stands (";", a leading "#", control characters, more than
// SHEET_NAME_MAX characters) is refused.
#pragma once
#include "core/dwformat.h"

enum { SHEET_LIST_MAX = SHEET_FORMATS_MAX - 1 };

// Everything "dwformat.con" holds of the formats, as the editor works on it.
struct SheetSnapshot {
    SheetFormatList lists[2];   // 0 millimetres, 1 inches
    double margins[2];
    int inner_frame;
};
void sheet_snapshot_take(SheetSnapshot* s);
void sheet_snapshot_put(const SheetSnapshot* s);

void sheet_formats_edit();    // command 194
// list 0 the metric list, 1 the inch list; 1 when OK stored the lists.
int sheet_format_list_edit(int list);
// Actions of the entry dialog: 0 a new format in front, 1 a new one after
// index, 2 edit index, 3 delete index (no dialog).  1 when a dialog changed
// the snapshot, 0 after a deletion or when the dialog was left.
int sheet_format_entry_dialog(SheetSnapshot* s, int list, int index, int action);
void sheet_choose_format();   // command 106

// 1 when the name can stand in the list file as it is.
int sheet_format_name_ok(const char* name);
// The row of a format as the lists show it.
void sheet_format_row(const SheetFormat& f, char* out, int size);
