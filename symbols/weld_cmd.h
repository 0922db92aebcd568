// Command 417: one welding symbol composed in a dialog with a live preview,
// two picture menus, sub-dialogs and nine memory slots, kept in "weld.con",
// and placed by its arrow tip and knee with a dragged preview.
#pragma once

void weld_symbol_cmd();

// The four entry fields of the dialog show side 1 (items 0, 3, 4, 5) or
// side 2 (items 6, 9, 10, 11); a text reaches an item cut to this length.
enum { WELD_FIELD_KEEP = 8 };
