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
int v3d_active;
uint8_t asoc_state_flags;
double drw_line_end_size1;
double drw_line_end_size2;

// The view and pen of the 2D display, as a preview or canvas leaves them.
namespace {
struct ViewContext {
    ViewWindow zoom_req, zoom_prev, zoom_rect, zoom_copy, canvas, canvas_old;
    int32_t canvas_w, canvas_h, corners[4], step_x, step_y;
    int16_t org[2];
    double max_ratio, px_per_cv_x, px_per_cv_y, px_size, pick_size;
    int32_t colour, linetype;
};
}   // namespace

const int drw_slot_record_size = sizeof(ViewContext);

// Direction 0 copies the global into the record, 1 the record back.
template <class T> static void copy_value(T& saved, T& global, int direction)
{
    if (direction == 0) saved = global;
    else global = saved;
}

void drw_slot_save_restore(void* record, int direction, int)
{
    ViewContext* c = (ViewContext*)record;
    if (!c) return;
    copy_value(c->zoom_req, view_zoom_req, direction);
    copy_value(c->zoom_prev, view_zoom_prev, direction);
    copy_value(c->zoom_rect, view_zoom_rect, direction);
    copy_value(c->zoom_copy, view_zoom_copy, direction);
    copy_value(c->canvas, view_canvas, direction);
    copy_value(c->canvas_old, view_canvas_old, direction);
    copy_value(c->canvas_w, view_canvas_w, direction);
    copy_value(c->canvas_h, view_canvas_h, direction);
    for (int i = 0; i < 4; i++) copy_value(c->corners[i], view_cv_corners[i], direction);
    copy_value(c->step_x, view_cv_step_x, direction);
    copy_value(c->step_y, view_cv_step_y, direction);
    copy_value(c->org[0], view_cv_org[0], direction);
    copy_value(c->org[1], view_cv_org[1], direction);
    copy_value(c->max_ratio, view_max_ratio, direction);
    copy_value(c->px_per_cv_x, view_px_per_cv_x, direction);
    copy_value(c->px_per_cv_y, view_px_per_cv_y, direction);
    copy_value(c->px_size, view_px_size, direction);
    copy_value(c->pick_size, view_pick_size, direction);
    if (direction == 0) {
        c->colour = scr_colour;
        c->linetype = scr_linetype;
    } else if (c->colour >= 0) {
        scr_set_pen(c->colour, c->linetype);
    }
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
