#include "ui/ui_neighbours.h"

#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

// Stand-ins for names other modules own: each definition here goes when
// its owner's module defines the name.

uint8_t inp_enter_ends;
uint8_t inp_measuring;
int inp_track_flags;

uint8_t scr_clear_suppressed;
double ed_last_x;
double ed_last_y;
double ed_last_radius;
uint8_t asoc_state_flags;
double drw_line_end_size1;
double drw_line_end_size2;

// Direction 0 copies the global into the record, 1 the record back.
template <class T> static void copy_value(T& saved, T& global, int direction)
{
    if (direction == 0) saved = global;
    else global = saved;
}

void drw_slot_screen(DrwScreenSlot* r, int direction)
{
    copy_value(r->px_w, view_px_w, direction);
    copy_value(r->px_h, view_px_h, direction);
    copy_value(r->aspect, view_aspect, direction);
    copy_value(r->aspect_inv, view_aspect_inv, direction);
    copy_value(r->drawing_window, drawing_window, direction);
    if (direction == 0) r->cur_drawable = cur_drawable;
    else win_set_drawable(r->cur_drawable);
}
