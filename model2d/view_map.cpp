/*
 * Maps world coordinates to a 15-bit integer canvas and to the pixels of the drawing area, with
 * the whole state in shared globals. A requested window is normalised, widened to the area's shape
 * and placed on the canvas, which stays while it still encloses the view at a usable resolution
 * and is otherwise chosen anew. After view_set_area, the view has to be set or fitted again and
 * the mapping updated, or the steps and pixel sizes still belong to the old area. Caches, marks
 * and clearing are reached through hooks.
 */
#include "model2d/view_map.h"

#include <cmath>

#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"

ViewWindow view_zoom_req = {0, 0, 450, 300};
ViewWindow view_zoom_prev = {0, 0, 450, 300};
ViewWindow view_zoom_rect = {0, 0, 450, 300};
ViewWindow view_zoom_copy = {0, 0, 450, 300};
ViewWindow view_canvas = {0, 0, 450, 300};
ViewWindow view_canvas_old = {0, 0, 450, 300};
int32_t view_canvas_w = 32767;
int32_t view_canvas_h = 21844;
int32_t view_px_w = 600, view_px_h = 400;
double view_max_ratio = 54;
int32_t view_cv_corners[4];
int16_t view_cv_org[2];
double view_px_per_cv_x, view_px_per_cv_y;
int32_t view_cv_step_x = 65536, view_cv_step_y = 65536;
double view_px_size = 0.75, view_pick_size = 1.5;
uint8_t view_canvas_kept;
uint8_t view_dynamic_on;
double scr_ref_pt[2];
// Values 6 to 11: the snap, fine grid and coarse grid steps.
// The settings of the millimetre default drawing until a drawing is read.
double drw_values[DRW_VALUE_COUNT] = {0, 1.0, 420, 297, 3.0, 0, 5, 5, 5, 5, 50, 50, 0, 0, 0.666, -0.166, 0, 0,
                                      0, 0, 0, 1.7, 7.0, 1.0, 3.0, 1.5, 0.0, 1.0, 0, 1.0, 0.5, 0.0};
// References into the array, so a write through either name changes the same value.
double& drw_line_end_size1 = drw_values[DRW_VAL_LINE_END1];
double& drw_line_end_size2 = drw_values[DRW_VAL_LINE_END2];

// Null until set; the functions here skip a null hook.
void (*view_canvas_notice_hook)();
void (*view_drop_caches_hook)();
void (*view_drop_marks_hook)();
void (*view_clear_area_hook)();

void view_set_area(int32_t px_w, int32_t px_h)
{
    view_px_w = px_w < 1 ? 1 : px_w;
    view_px_h = px_h < 1 ? 1 : px_h;
    // The longer side of the area gets the whole 15-bit canvas, the other
    // its share, so an area taller than wide still maps into 0..32767.
    if (view_px_h <= view_px_w) {
        view_canvas_w = 32767;
        view_canvas_h = (int32_t)((double)view_px_h * 32767.0 / view_px_w);
    } else {
        view_canvas_h = 32767;
        view_canvas_w = (int32_t)((double)view_px_w * 32767.0 / view_px_h);
    }
    // Integer division, rounding down: 32767 / 600 gives 54. Up to this zoom ratio a pixel still
    // spans at least one canvas unit.
    view_max_ratio = (double)(view_canvas_w / view_px_w);
    view_aspect = (double)view_px_w / view_px_h;
    view_aspect_inv = 1.0 / view_aspect;
}

// Puts the corners in order. If either side is below the tolerance or above the cap, both sides
// are replaced by a square about the same centre, so the result has no zero width or height to
// divide by.
void view_normalise_rect(ViewWindow* r)
{
    if (r->x1 < r->x0) geo_swap_d(&r->x0, &r->x1);
    if (r->y1 < r->y0) geo_swap_d(&r->y0, &r->y1);
    double w = r->x1 - r->x0, h = r->y1 - r->y0;
    double cx = r->x0 + w / 2, cy = r->y0 + h / 2;
    double half;
    if (w >= sol_tol_dist && h >= sol_tol_dist) {
        double cap = drw_is_inch() ? 5e6 : 1e8;
        if (w <= cap && h <= cap) return;
        half = cap / 2;   // the square of the cap: 5e7 or 2.5e6 each way
    } else {
        half = sol_tol_dist / 2;
    }
    *r = {cx - half, cy - half, cx + half, cy + half};
}

// Only ever widens, equally on both sides, so the requested content stays visible and centred.
// With a 600 x 400 area (aspect 1.5), a 300 x 300 window gains 75 left and right and becomes 450 x
// 300.
static void fit_aspect(ViewWindow* r)
{
    double w = r->x1 - r->x0, h = r->y1 - r->y0;
    // A window of the area's own shape stays as it is: widening it by the
    // rounding of w / h would move every pixel off its whole unit.
    if (std::fabs(w - h * view_aspect) <= 1e-12 * w) return;
    if (w >= h * view_aspect) {
        double g = (w / view_aspect - h) / 2;
        r->y0 -= g;
        r->y1 += g;
    } else {
        double g = (h * view_aspect - w) / 2;
        r->x0 -= g;
        r->x1 += g;
    }
}

void view_fit_aspect()
{
    view_zoom_rect = view_zoom_req;
    fit_aspect(&view_zoom_rect);
}

static int inside(const ViewWindow* in, const ViewWindow* out)
{
    return in->x0 >= out->x0 && in->x1 <= out->x1 && in->y0 >= out->y0 && in->y1 <= out->y1;
}

// Normalises the caller's rect in place. It must not point at view_zoom_prev, which is overwritten
// before rect is read.
void view_set_window(ViewWindow* rect)
{
    view_zoom_prev = view_zoom_req;
    view_normalise_rect(rect);
    view_zoom_req = *rect;
    view_fit_aspect();
    view_zoom_copy = view_zoom_rect;

    double zw = view_zoom_rect.x1 - view_zoom_rect.x0;
    double r = (view_canvas.x1 - view_canvas.x0) / zw;
    // The canvas stays only if it is slightly larger than the view and not too coarse for it. A
    // canvas 900 wide with a ratio limit of 54 serves views down to about 16.7 wide.
    // view_canvas_kept is left untouched on this path.
    if (inside(&view_zoom_rect, &view_canvas) && r >= 1.000001 && r <= view_max_ratio - 0.001) {
        view_update_mapping();
        return;
    }

    view_canvas_old = view_canvas;
    // Runs while view_canvas still holds the old canvas but view_zoom_rect is already the new
    // view; skipped during dynamic views.
    if (!view_dynamic_on && view_canvas_notice_hook) view_canvas_notice_hook();

    double t = geo_tol_point;
    // Paper size over scale gives world size: 420 x 297 at scale 0.5 covers 840 x 594. The
    // tolerance keeps a view lying exactly on the sheet's edge inside.
    ViewWindow sheet = {-t, -t, drw_values[DRW_VAL_SHEET_W] / drw_values[DRW_VAL_SCALE] + t, drw_values[DRW_VAL_SHEET_H] / drw_values[DRW_VAL_SCALE] + t};
    fit_aspect(&sheet);
    double r2 = (sheet.x1 - sheet.x0) / zw;
    if (inside(&view_zoom_rect, &sheet) && r2 >= 1.01 && r2 <= view_max_ratio - 0.01) {
        view_canvas = sheet;
    } else {
        double h = view_zoom_rect.y1 - view_zoom_rect.y0;
        // Twice the view in each direction, centred, so a later pan of up to about half a view
        // keeps this canvas.
        view_canvas = {view_zoom_rect.x0 - zw / 2, view_zoom_rect.y0 - h / 2, view_zoom_rect.x1 + zw / 2,
                       view_zoom_rect.y1 + h / 2};
    }
    view_canvas_kept = 0;
    view_update_mapping();
}

void view_update_mapping()
{
    const ViewWindow& z = view_zoom_rect;
    view_cv_corners[0] = view_world_to_cv_x(z.x0);
    view_cv_corners[1] = view_world_to_cv_y(z.y0);
    view_cv_corners[2] = view_world_to_cv_x(z.x1);
    view_cv_corners[3] = view_world_to_cv_y(z.y1);
    // Fits 16 bits because the view lies inside the canvas, whose units stay within 0..32767.
    view_cv_org[0] = (int16_t)view_cv_corners[0];
    view_cv_org[1] = (int16_t)view_cv_corners[1];
    // A canvas narrower than the view in units cannot arise once the canvas
    // rule ran; the guards keep the steps usable before that.
    int32_t cw = view_cv_corners[2] - view_cv_corners[0], ch = view_cv_corners[3] - view_cv_corners[1];
    view_px_per_cv_x = (double)view_px_w / (cw > 0 ? cw : 1);
    view_px_per_cv_y = (double)view_px_h / (ch > 0 ? ch : 1);
    // Canvas units per pixel in 16.16 fixed point: 1200 units over 600 pixels give 2 * 65536 =
    // 131072. The lower bound of 1 below keeps the step from becoming zero.
    view_cv_step_x = (int32_t)(65536.0 / view_px_per_cv_x);
    view_cv_step_y = (int32_t)(65536.0 / view_px_per_cv_y);
    if (view_cv_step_x < 1) view_cv_step_x = 1;
    if (view_cv_step_y < 1) view_cv_step_y = 1;
    // Taken from the width alone; it holds for the height too because the view has the area's
    // aspect.
    view_px_size = (z.x1 - z.x0) / view_px_w;
    view_pick_size = 2 * view_px_size;
}

// py counts from the view's y0 edge, so rows counted from the top must be turned round first.
// Fractional pixels are accepted.
void view_px_to_world(double px, double py, double* x, double* y)
{
    const ViewWindow& z = view_zoom_rect;
    *x = z.x0 + px / view_px_w * (z.x1 - z.x0);
    *y = z.y0 + py / view_px_h * (z.y1 - z.y0);
}

static int32_t clamp_px(double v)
{
    // The negated test also catches NaN, which becomes 0. Limiting comes before the cast because
    // converting an out-of-range double to an integer is undefined. The cast truncates towards
    // zero, so -0.5 lands on pixel 0.
    if (!(v > -VIEW_PX_LIMIT)) return v != v ? 0 : -VIEW_PX_LIMIT;
    if (v > VIEW_PX_LIMIT) return VIEW_PX_LIMIT;
    return (int32_t)v;
}

int32_t view_world_to_px_x(double x)
{
    return clamp_px((x - view_zoom_rect.x0) / (view_zoom_rect.x1 - view_zoom_rect.x0) * view_px_w);
}

int32_t view_world_to_px_y(double y)
{
    return clamp_px((y - view_zoom_rect.y0) / (view_zoom_rect.y1 - view_zoom_rect.y0) * view_px_h);
}

void scr_set_ref_point(double x, double y)
{
    scr_ref_pt[0] = x;
    scr_ref_pt[1] = y;
}

// Mode 0 keeps the caches, dropping the marks and clearing the area; mode 2 drops caches and marks
// but leaves the area uncleared; other modes do all of it.
void view_reset_caches(int mode)
{
    if (mode != 0) {
        if (view_drop_caches_hook) view_drop_caches_hook();
        view_px_size = (view_zoom_rect.x1 - view_zoom_rect.x0) / view_px_w;
        view_pick_size = 2 * view_px_size;
    }
    if (view_drop_marks_hook) view_drop_marks_hook();
    scr_set_draw_mode(1);
    if (mode != 2 && view_clear_area_hook) view_clear_area_hook();
}

// Mode 1 multiplies by the scale and any other mode divides, so calls must come in pairs: at scale
// 0.5 a 3.0 becomes 1.5 and then 3.0 again. Dividing with a zero scale leaves the values
// unchanged.
void drw_scale_units(int mode)
{
    // The drawing's own paper lengths: the text height and the dimension
    // and hatch sizes among the drawing values.
    static const int own[] = {4, 12, 13, 22, 23, 24, 25, 26};
    for (int k : own) {
        if (mode == 1) drw_values[k] *= drw_values[DRW_VAL_SCALE];
        else if (drw_values[DRW_VAL_SCALE] != 0) drw_values[k] /= drw_values[DRW_VAL_SCALE];
    }
}
