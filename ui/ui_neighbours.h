// Settings, tables and services of other modules that the user interface
// reads or calls.  Until their owners define them, ui_neighbours.cpp holds
// stand-ins with the start-up values, so that the screen comes up and takes
// input on its own; a stand-in is removed when its owner defines the name.
#pragma once
#include <cstdint>

#include "core/con_menus.h"
#include "core/con_tables.h"
#include "core/layout_files.h"
#include "core/sys_defaults.h"
#include "core/sys_settings.h"
#include "model2d/lev_table.h"   // list rows of levels
#include "model2d/v3d_values.h"
#include "ui/inp_state.h"   // the input flags every input of the user interface sets


// Interactive input.
extern uint8_t inp_enter_ends, inp_measuring;
extern int inp_track_flags;

// Drawing model, drafting and 3D view values.
extern uint8_t drw_modified;
extern uint8_t scr_clear_suppressed;
extern double ed_last_x, ed_last_y, ed_last_radius;
extern uint8_t asoc_state_flags;      // parameter-group code active: first key replaces

// The drawing context around previews and canvases (drw_slot_save_restore
// with scope 0 or 2 and the drawing-area size of drw_slot_screen).
#include "model2d/drw_slots.h"
struct XDrawableRec;
struct DrwScreenSlot {
    int32_t px_w, px_h;
    double aspect, aspect_inv;
    XDrawableRec* drawing_window;
    XDrawableRec* cur_drawable;
};
void drw_slot_screen(DrwScreenSlot* record, int direction);


// The drawing's line-end mark sizes (divided by the drawing's scale).
extern double drw_line_end_size1, drw_line_end_size2;
