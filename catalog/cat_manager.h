// The catalogue manager (commands 150 and 255, and the catalogue button of
// the drawing preview): one catalogue file in a dialog with its item list,
// the actions on picked items, the services menu and the list tools.
//
// A button that acts on an item makes its action pending: the next pick in
// the list carries it out, and further picks repeat it until Back, another
// button or the end of the action.  The catalogue is saved on request and
// offered for saving when the dialog closes changed.
#pragma once
#include <cstdint>

#include "catalog/cat_names.h"

// Kept between runs: set by the first event of the first run, the list row
// selected when the manager last handled an event, the last catalogue file.
extern int32_t cat_mgr_last_valid;
extern int32_t cat_mgr_last_row;
extern char cat_mgr_last_file[CAT_PATH_SIZE];

// mode 0 manage a catalogue, 1 enter the current drawing, 2 enter the
// drawing in drw_file_name and save on closing without asking.
void cat_manager_cmd(int mode);
// The list rows shown for the drawing area's width in pixels.
int cat_manager_visible_rows(int area_width);
// The first row shown for a selected row of a list of n rows.
int32_t cat_manager_first_row(int32_t selected, int32_t n_rows);
