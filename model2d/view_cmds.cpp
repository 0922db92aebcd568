/*
 * Computes new view windows for the zoom, pan and memory commands and redraws the drawing area for
 * them. In 2D most commands end in view_set_and_redraw, which either replays the entity caches or
 * draws the entities afresh through view_rescale_redraw; in the 3D view the work goes to callbacks
 * of view_host or is refused with a message. Commands share view_zoom_req (the requested window),
 * view_zoom_prev (the one to go back to), view_busy (a command is running) and sys_go_on (cleared
 * when input is broken off). A command that takes view_busy and saves the prompt must release both
 * on its way out, also after a cancelled input. Pan and zoom by pointer add their own begin and
 * end steps around an event loop.
 */
#include "model2d/view_cmds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/expr_eval.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/asoc_links.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "core/msg_format.h"

ViewHost view_host;
// 0 when idle, 2 while a zoom command or dynamic view runs, 4 during the overview dialog. Commands
// that claim it beep and return when it is already set.
uint8_t view_busy;
// Set to 1 just for the wait in dynamic_interaction; a 3 found there afterwards means the area was
// exposed during the wait.
uint8_t view_cmd_state;
// Slot numbers 1 to 8 index this directly, hence nine elements. A window still all zero counts as
// never stored, because x1 > x0 fails for it.
ViewWindow view_memories[9];
// Handle from view_host.backbuffer_make, null while the back buffer is off; view_display_apply
// makes it and gives it back.
void* view_backbuffer;
uint8_t drw_loaded;
// The exposed rectangle; it has to be set before view_redraw_region is called.
double view_expose_rect[4];

namespace {

void beep()
{
    if (view_host.beep) view_host.beep();
}
void prompt_save(int restore)
{
    if (view_host.prompt_save) view_host.prompt_save(restore);
}
void print(const char* text)
{
    if (view_host.prompt_print) view_host.prompt_print(text);
}
void message(const char* text, int mode)
{
    if (view_host.message) view_host.message(text, mode);
}
// Without a view_3d callback the view counts as 2D.
int in_3d() { return view_host.view_3d && view_host.view_3d(); }
// Tells a step back from a real break-off. Callers set sys_go_on to 1 again after it, so that a
// step back ends their own command and not the one around it.
int took_back() { return view_host.take_back && view_host.take_back(); }

// Block and group heads are left out of the drawing loops; their boxes are computed separately, at
// the end of view_rebuild_pixels.
int is_head(const EntityNode* n)
{
    int code = n->type & ENT_TYPE_MASK;
    return code == ENT_BLOCK || code == ENT_GROUP;
}

// Caches are replayed only when recorded for the current canvas.
void replay_valid(const int32_t* cv, const double* world) { scr_cache_replay_list(cv, world, -1); }

void draw_marks()
{
    for (MarkFigure* m = scr_mark_list; m; m = m->next)
        if (m->flags & MARK_SHOWN) scr_mark_draw(1, m);
}

void redraw_tail()
{
    // The batch is closed before the marks and the tracking label are drawn, so that these come
    // after the entities and lie on top.
    scr_batch_end(1);
    draw_marks();
    if (view_host.tracking_label) view_host.tracking_label();
    scr_restore_colour();
    if (view_host.flush) view_host.flush();
}

// The frame every zoom command runs in: 1 when the command may go on.
int frame_begin()
{
    // A refused command has changed neither the prompt nor view_busy. Its caller must return
    // without frame_end, which would clear the flag of the command still running.
    if (view_busy) {
        beep();
        return 0;
    }
    view_busy = 2;
    prompt_save(0);
    return 1;
}
void frame_end()
{
    prompt_save(1);
    view_busy = 0;
    // After a step back the surrounding command goes on; after Esc sys_go_on stays 0 and the
    // callers see it.
    if (!sys_go_on && took_back()) sys_go_on = 1;
}

// The temporary marks of a running input follow a new canvas: moved from
// the canvas they were recorded in to the one that replaced it, and drawn
// again.  The old canvas is then the new one, so a second full redraw only
// draws them.
void rescale_marks()
{
    const ViewWindow& o = view_canvas_old;
    const ViewWindow& c = view_canvas;
    // Exact comparison is enough here, because view_canvas_old is a plain copy of an earlier
    // view_canvas.
    bool same = o.x0 == c.x0 && o.y0 == c.y0 && o.x1 == c.x1 && o.y1 == c.y1;
    // An old canvas without size, as before the first redraw, gives nothing to scale from, and the
    // divisions below would be by zero; the marks are then just drawn.
    if (same || !(o.x1 > o.x0 && o.y1 > o.y0 && c.x1 > c.x0)) {
        draw_marks();
    } else {
        // The new canvas corner in pixels of the old canvas. With an old canvas 0 to 100, a new
        // one 25 to 75 and 1000 pixels across, ox is 250 and the scale passed on is 100 / 50 = 2.
        int32_t ox = (int32_t)std::trunc((c.x0 - o.x0) / (o.x1 - o.x0) * view_canvas_w);
        int32_t oy = (int32_t)std::trunc((c.y0 - o.y0) / (o.y1 - o.y0) * view_canvas_h);
        scr_mark_rescale_all(ox, oy, (o.x1 - o.x0) / (c.x1 - c.x0));
    }
    view_canvas_old = view_canvas;
}

}  // namespace

int view_redraw()
{
    if (in_3d()) {
        if (view_host.redraw_3d) view_host.redraw_3d(0);
        return 1;
    }
    // Pairs with asoc_mark(1) at the end; a return added between the two would leave them
    // unpaired.
    if (asoc_view_active) asoc_mark(0);
    scr_set_draw_mode(1);
    // Without a frame the drawing goes straight to the area, which must then be cleared first.
    void* frame = view_host.frame_begin ? view_host.frame_begin() : nullptr;
    if (!frame && view_host.clear_area) view_host.clear_area();
    if (view_host.draw_grid) view_host.draw_grid();
    scr_conslines_redraw();
    // The caches are replayed batched, each colour's segments in few calls.
    scr_batch_end(0);
    // A null world rectangle sets no limit, so the whole list is replayed, not just the entities
    // near an exposed part.
    replay_valid(view_cv_corners, nullptr);
    redraw_tail();
    if (frame && view_host.frame_end) view_host.frame_end();
    if (asoc_view_active) asoc_mark(1);
    return 1;
}

// Repaints view_expose_rect from the caches. Unlike view_redraw it neither clears the area nor
// opens a frame, so what lies outside the rectangle stays as it is.
int view_redraw_region()
{
    if (in_3d()) {
        if (view_host.redraw_3d) view_host.redraw_3d(-1);
        return 1;
    }
    if (asoc_view_active) asoc_mark(0);
    scr_set_draw_mode(1);
    if (view_host.draw_grid_area) view_host.draw_grid_area(view_expose_rect);
    // Construction lines cross the whole area.  Confined to the exposed
    // rectangles they cover no entity outside them, and the replay stays
    // with the entities that meet the rectangle; where the drawing cannot be
    // confined, every entity is drawn again on top of them.
    int confined = view_host.confine_exposed && view_host.confine_exposed(1);
    scr_conslines_redraw();
    // Queued construction line segments must go out while the confinement still holds; flushed
    // after it is lifted, they would be drawn across entities outside the exposed part.
    scr_line_flush(0, 0, 0);
    if (confined) view_host.confine_exposed(0);
    scr_batch_end(0);
    // Without construction lines nothing was drawn outside the rectangle, so the rectangle limits
    // the replay even when the host could not confine the drawing.
    bool across = cons_horz_count > 0 || cons_vert_count > 0 || cons_ang1_count > 0 || cons_ang2_count > 0;
    replay_valid(nullptr, across && !confined ? nullptr : view_expose_rect);
    redraw_tail();
    if (asoc_view_active) asoc_mark(1);
    return 1;
}

// Throws away each entity's cache and draws it anew for the present canvas, which is needed once
// the old caches no longer fit. Flag 0 clears the area and draws the grid first; another value
// draws over what is there.
int view_rescale_redraw(int flag)
{
    // Drawing runs with ent_true_colour at 1; the caller's value is put back once the entities and
    // construction lines are drawn.
    uint8_t old_true = ent_true_colour;
    ent_true_colour = 1;
    scr_set_draw_mode(1);
    // A whole view drawn afresh goes into a frame and shows at its end.
    void* frame = flag == 0 && view_host.frame_begin ? view_host.frame_begin() : nullptr;
    if (flag == 0) {
        if (!frame && view_host.clear_area) view_host.clear_area();
        if (view_host.draw_grid) view_host.draw_grid();
    }
    rescale_marks();
    scr_batch_end(1);
    // Counts with the same test as the drawing loop, so k ends equal to n, and n cannot be 0 where
    // the percentage divides by it.
    int n = 0;
    for (EntityNode* e = ent_list_tail; e; e = e->newer)
        if (!is_head(e)) n++;
    // Progress is shown just for a redraw in the middle of a pointer movement, when
    // view_dynamic_on is set.
    int progress = view_dynamic_on;
    if (progress) {
        prompt_save(0);
        char line[128];
        snprintf(line, sizeof line, "%s0 %%", msg_text(MSG(2692)));
        print(line);
    }
    int k = 0, p = 10;
    for (EntityNode* e = ent_list_tail; e; e = e->newer) {
        if (is_head(e)) continue;
        // Hidden entities lose their flag and cache too, though nothing is drawn for them, so that
        // no picture from the old canvas is left to be replayed.
        e->state &= ~ENT_ON_SCREEN;
        scr_cache_free(e);
        if (!(e->type & ENT_HIDDEN)) ent_draw_visible(e);
        k++;
        // The step is printed when the whole percentage first passes it: with 200 entities, entity
        // 21 gives 10 and prints nothing, entity 22 gives 11 and prints "10 %". One entity moves
        // the step by 10 at most.
        if (progress && 100 * k / n > p) {
            char step[16];
            snprintf(step, sizeof step, "%d %c", p, '%');
            if (view_host.prompt_replace) view_host.prompt_replace(step);
            p += 10;
        }
    }
    if (progress) prompt_save(1);
    scr_batch_end(1);
    // Selected entities are repainted in a second pass, so that entities drawn later in the first
    // one do not cover their highlighting.
    for (EntityNode* e = ent_list_tail; e; e = e->newer)
        if (e->state & ENT_SELECTED) ent_repaint_cached(e, 1);
    scr_conslines_redraw();
    ent_true_colour = old_true;
    scr_restore_colour();
    if (frame && view_host.frame_end) view_host.frame_end();
    if (view_host.flush) view_host.flush();
    return 1;
}

// Draws the picture for the window already set: kind 1 the moving 3D picture, other kinds the 2D
// view. It sets no window itself.
void view_redraw_any(int kind)
{
    // When gl_3d reports that it drew the picture, neither the back buffer nor the wireframes are
    // needed.
    if (kind == 1 && view_host.gl_3d && view_host.gl_3d()) return;
    // A null target, from a missing buffer or a failed begin, means drawing directly;
    // backbuffer_end is then not called.
    void* target = view_backbuffer && view_host.backbuffer_begin ? view_host.backbuffer_begin() : nullptr;
    if (kind == 1) {
        // The back buffer starts filled with the background.
        if (!target && view_host.clear_area) view_host.clear_area();
        if (view_host.wire_3d) view_host.wire_3d();
    } else if (view_canvas_kept) {
        view_redraw();
    } else {
        view_rescale_redraw(0);
    }
    if (target && view_host.backbuffer_end) view_host.backbuffer_end();
}

// Sets the window and picks the cheaper redraw that still gives a right picture. The rectangle is
// passed on by a non-const pointer, so callers hand over a local copy, not a view variable.
void view_set_and_redraw(ViewWindow* rect)
{
    // Raised before view_set_window and read after it: still 1 means the canvas was kept and the
    // caches can be replayed, 0 means the entities must be drawn afresh.
    view_canvas_kept = 1;
    view_set_window(rect);
    if (view_canvas_kept) view_redraw_any(2);
    else view_rescale_redraw(0);
    // Left at 1, it would make a later view_redraw_any(2) replay the caches without the question
    // having been asked again.
    view_canvas_kept = 0;
}

// Regenerates the whole drawing. A nonzero flag keeps the requested window, 0 shows the whole
// sheet. With no drawing loaded it just clears the area and resets the input displays.
void view_zoom_limits(int flag)
{
    if (in_3d()) return;
    if (asoc_view_active) asoc_mark(2);
    if (view_host.clear_area) view_host.clear_area();
    if (view_host.clear_prompt_area) view_host.clear_prompt_area();
    if (drw_loaded) {
        print(msg_text(MSG(21)));
        if (view_host.prompt_cursor_off) view_host.prompt_cursor_off();
        uint8_t old_true = ent_true_colour;
        ent_true_colour = 1;
        ent_unselect_all();
        if (view_host.rubber) view_host.rubber(0);
        sys_copy_pick_aperture();
        // The sheet size is divided by the scale to get drawing units: a 420 x 297 sheet at scale
        // 0.5 covers 840 x 594 units.
        ViewWindow r = flag ? view_zoom_req : ViewWindow{0, 0, drw_values[DRW_VAL_SHEET_W] / drw_values[DRW_VAL_SCALE], drw_values[DRW_VAL_SHEET_H] / drw_values[DRW_VAL_SCALE]};
        // Saved because view_set_window may change it.
        ViewWindow prev = view_zoom_prev;
        view_set_window(&r);
        view_zoom_prev = prev;   // a regeneration is no step of the view history
        ent_redraw_all();
        ent_true_colour = old_true;
        redraw_tail();
    }
    if (view_host.end_input) view_host.end_input();
    if (view_host.prompt_cursor_off) view_host.prompt_cursor_off();
    if (view_host.status_level) view_host.status_level();
    if (view_host.flush) view_host.flush();
}

// A box without width gets the height as its width, one without height the
// width as its height, so that the view of a single line is not flat.
static void widen_flat(double* b)
{
    // A vertical line with the box (10, 0, 10, 50) has w = 0 and h = 50 and becomes (-15, 0, 35,
    // 50). A single point is below the tolerance both ways and stays a point.
    double w = b[2] - b[0], h = b[3] - b[1];
    if (w < geo_tol_point && h > geo_tol_point) {
        b[0] -= h / 2;
        b[2] += h / 2;
    } else if (h < geo_tol_point && w > geo_tol_point) {
        b[1] -= w / 2;
        b[3] += w / 2;
    }
}

int view_entity_extents(double* out)
{
    // Starts inside out, so that the first entity taken replaces all four values.
    double b[4] = {1e38, 1e38, -1e38, -1e38};
    int any = 0;
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if ((n->type & ENT_HIDDEN) || (n->type & ENT_NESTED_HEAD)) continue;
        int code = n->type & ENT_TYPE_MASK;
        if (code == ENT_ATTRIBUTE && ent_int(n, 4) == 0) continue;   // not shown
        int distant = 0;
        // Written as a negated "less than" so that NaN is caught as well. It also drops an entity
        // whose box still holds the 1e38 start values because its drawing measured nothing; one
        // such box would blow up the extents.
        for (double c : n->box) distant |= !(std::fabs(c) < 1e10);
        if (distant) continue;
        b[0] = std::fmin(b[0], n->box[0]);
        b[1] = std::fmin(b[1], n->box[1]);
        b[2] = std::fmax(b[2], n->box[2]);
        b[3] = std::fmax(b[3], n->box[3]);
        any = 1;
    }
    // With nothing found out is not touched; preview_extents relies on this to keep the sheet it
    // put there.
    if (!any) return 0;
    widen_flat(b);
    memcpy(out, b, sizeof b);
    return 1;
}

ViewWindow view_scaled_about(const ViewWindow& req, double cx, double cy, double factor)
{
    // A factor above 1 zooms in: a view 100 wide at factor 2 becomes 50 wide. The factor must not
    // be 0; the callers here pass 0.9, 1.1 or a typed value that has passed the 0.02 limit.
    double hw = (req.x1 - req.x0) / factor / 2, hh = (req.y1 - req.y0) / factor / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

void view_zoom_window()
{
    if (!frame_begin()) return;
    double r[4];
    // A rectangle counts just when the input was not broken off; otherwise the view stays and
    // frame_end still runs.
    if (view_host.get_rectangle && view_host.get_rectangle(r) && sys_go_on) {
        ViewWindow w = {r[0], r[1], r[2], r[3]};
        if (!in_3d()) view_set_and_redraw(&w);
        else if (view_host.window_3d) view_host.window_3d(r);
    }
    frame_end();
}

namespace {

// The number under which the cross at the chosen centre is made and later deleted.
enum { ZOOM_CENTRE_MARK = 5 };

int centre_point(int msg, int enter_ends, double* x, double* y)
{
    // A missing callback counts as ended input, so the loops around this call stop instead of
    // asking forever.
    if (!view_host.get_point_switch) return VIEW_IN_ENDED;
    return view_host.get_point_switch(msg_text(msg), enter_ends, x, y);
}

// The switch at the centre prompt: each point given becomes the view's
// centre at the size shown, until Enter or Esc.
void recentre()
{
    // Taken once before the loop, so the size stays the same however many points follow.
    double hw = (view_zoom_req.x1 - view_zoom_req.x0) / 2, hh = (view_zoom_req.y1 - view_zoom_req.y0) / 2;
    for (;;) {
        // The present centre is worked out again each time, as the start value for the next point.
        double x = (view_zoom_req.x0 + view_zoom_req.x1) / 2, y = (view_zoom_req.y0 + view_zoom_req.y1) / 2;
        if (centre_point(MSG(1845), 1, &x, &y) != VIEW_IN_TAKEN) break;
        ViewWindow w = {x - hw, y - hh, x + hw, y + hh};
        view_set_and_redraw(&w);
    }
}

// The switch at the factor prompt: "+" and "-" zoom in and out about the
// centre by a tenth, until Esc.
void step_zoom(double cx, double cy)
{
    for (;;) {
        // Without a read_key callback the key is 0, which ends the loop just as Esc (27) does.
        int key = view_host.read_key ? view_host.read_key(msg_text(MSG(1846))) : 0;
        if (key == 0 || key == 27) break;
        // A view 110 wide becomes 100 wide on "+" (divided by 1.1), and one 90 wide becomes 100
        // wide on "-" (divided by 0.9). Other keys give 0 and are asked again.
        double factor = key == '+' ? 1.1 : key == '-' ? 0.9 : 0;
        if (factor == 0) continue;
        ViewWindow w = view_scaled_about(view_zoom_req, cx, cy, factor);
        view_set_and_redraw(&w);
    }
}

}  // namespace

void view_zoom_centre()
{
    // Refused before frame_begin, so there is no frame to close on this way out.
    if (in_3d()) {
        message(msg_text(MSG(3634)), 0);
        return;
    }
    if (!frame_begin()) return;
    // The loop comes round again just for a step back at the factor prompt; the other outcomes
    // leave it and end in frame_end.
    for (;;) {
        double cx = 0, cy = 0;
        int got = centre_point(MSG(198), 1, &cx, &cy);
        if (got == VIEW_IN_SWITCH) {
            recentre();
            break;
        }
        if (got == VIEW_IN_ENTER) {
            // Enter without a point keeps the present centre, so just the factor changes.
            cx = (view_zoom_req.x0 + view_zoom_req.x1) / 2;
            cy = (view_zoom_req.y0 + view_zoom_req.y1) / 2;
        } else if (got != VIEW_IN_TAKEN) {
            break;
        }
        scr_mark_xcross(ZOOM_CENTRE_MARK, cx, cy);
        double factor = 1.0;
        // Starts as ended, so that without a read_real_switch callback the command stops after the
        // centre.
        int r = VIEW_IN_ENDED;
        while (view_host.read_real_switch && (r = view_host.read_real_switch(msg_text(MSG(199)), &factor)) == VIEW_IN_TAKEN &&
               factor < 0.02)
            message(msg_text(MSG(385)), 1);
        // Deleted on each outcome and before the view changes, so that the redraw does not move
        // and show the cross again.
        scr_mark_delete(ZOOM_CENTRE_MARK);
        if (r == VIEW_IN_SWITCH) {
            step_zoom(cx, cy);
            break;
        }
        if (r == VIEW_IN_TAKEN) {
            ViewWindow w = view_scaled_about(view_zoom_req, cx, cy, factor);
            view_set_and_redraw(&w);
            break;
        }
        if (!took_back()) break;   // a step back at the factor asks the centre again
        sys_go_on = 1;
    }
    frame_end();
}

// The window last used for a dialog picture; when no picture could be made it is the view that was
// shown before.
ViewWindow view_preview_view;
// Set just around a redraw during a pan, so that the grid is left out of the moving picture.
uint8_t view_grid_suppressed;

void view_sheet(double* width, double* height, double* scale)
{
    *width = drw_values[DRW_VAL_SHEET_W];
    *height = drw_values[DRW_VAL_SHEET_H];
    *scale = drw_values[DRW_VAL_SCALE];
}

// The sheet in drawing units.
static double sheet_width()
{
    double w, h, s;
    view_sheet(&w, &h, &s);
    return w / s;
}
static double sheet_height()
{
    double w, h, s;
    view_sheet(&w, &h, &s);
    return h / s;
}

// The drawing as it is printed, with the plotter's software line types, and
// over it the frame of every page in pen 13, each a hair (0.00001 of its
// size) inside its page.
static void draw_pages(const ViewPageLayout& p)
{
    uint8_t old_true = ent_true_colour;
    ent_true_colour = 1;
    if (view_host.dash_preview) view_host.dash_preview();
    // Pending lines go out before the pen and width change for the page frames.
    scr_line_flush(0, 0, 0);
    scr_batch_end(1);
    ent_true_colour = old_true;
    scr_set_pen(13, 1);
    scr_set_line_width(2);
    for (int j = 0; j < p.down; j++) {
        for (int i = 0; i < p.across; i++) {
            double x0 = p.origin[0] + i * p.page[0], y0 = p.origin[1] + j * p.page[1];
            // The last column and row end at the layout's end, not a full page on. With pages 200
            // wide starting at 0 and the end at 350, the first frame spans 0 to 200 and the second
            // 200 to 350, each then drawn in by 0.002 and 0.0015.
            double x1 = i == p.across - 1 ? p.end[0] : x0 + p.page[0];
            double y1 = j == p.down - 1 ? p.end[1] : y0 + p.page[1];
            double gx = (x1 - x0) * 0.00001, gy = (y1 - y0) * 0.00001;
            x0 += gx, x1 -= gx, y0 += gy, y1 -= gy;
            scr_move(x0, y0);
            scr_draw(x1, y0);
            scr_draw(x1, y1);
            scr_draw(x0, y1);
            scr_draw(x0, y0);
        }
    }
    scr_line_flush(0, 0, 0);
    scr_batch_end(1);
    scr_set_line_width(0);
}

// The pictures of the whole drawing in a dialog, drawn without caches. "*":
// the view of the extents, at least the sheet when they are small, with the
// frame of the view shown before in pen 13.  "**": the view of the box the
// print preview keeps, with the drawing as printed and the pages.
static void preview_extents(int mode)
{
    // The shown view is copied first, because fitting the picture replaces it. The requested
    // window and the canvas keep the picture's values on return, so the caller has to set the view
    // again before drawing in the main area.
    ViewWindow shown = view_zoom_rect;
    view_preview_view = view_zoom_rect;
    double sw = sheet_width(), sh = sheet_height();
    double b[4] = {0, 0, sw, sh};
    ViewPageLayout pages = {};
    int any;
    if (mode == 2) {
        // Without a page layout nothing is drawn, and the view variables are still as they were.
        if (!view_host.page_layout || !view_host.page_layout(&pages)) return;
        memcpy(b, pages.extents, sizeof b);
        widen_flat(b);
        any = 1;
    } else {
        any = view_entity_extents(b);
    }
    double wmin = drw_is_inch() ? 16.92913385826772 : 430, hmin = drw_is_inch() ? 16.92913385826772 : 307;
    // Small extents grow to take in the origin and the sheet: at scale 1 a box (10, 10, 100, 80)
    // on a 420 x 297 sheet becomes (0, 0, 420, 297). Parts of the box that lie beyond the sheet
    // are kept.
    if (mode == 1 && (!any || b[2] - b[0] < wmin || b[3] - b[1] < hmin)) {
        if (b[0] > 0) b[0] = 0;
        if (b[1] > 0) b[1] = 0;
        b[2] = std::fmax(b[2], sw);
        b[3] = std::fmax(b[3], sh);
    }
    ViewWindow r = {b[0], b[1], b[2], b[3]};
    view_normalise_rect(&r);
    view_zoom_req = r;
    view_fit_aspect();
    view_preview_view = view_zoom_rect;
    double w = view_zoom_rect.x1 - view_zoom_rect.x0, h = view_zoom_rect.y1 - view_zoom_rect.y0;
    // The canvas gets half a window more on each side: a window from 0 to 100 has a canvas from
    // -50 to 150. The mapping has to be updated after this, before anything is drawn.
    view_canvas = {view_zoom_rect.x0 - w / 2, view_zoom_rect.y0 - h / 2, view_zoom_rect.x1 + w / 2,
                   view_zoom_rect.y1 + h / 2};
    view_update_mapping();
    if (mode == 2) {
        draw_pages(pages);
        return;
    }
    // Drawn before the entities, so the frame lies under them.
    scr_set_pen(13, 1);
    scr_set_line_width(2);
    scr_move(shown.x0, shown.y0);
    scr_draw(shown.x1, shown.y0);
    scr_draw(shown.x1, shown.y1);
    scr_draw(shown.x0, shown.y1);
    scr_draw(shown.x0, shown.y0);
    scr_line_flush(0, 0, 0);
    scr_set_line_width(0);
    uint8_t old_true = ent_true_colour;
    ent_true_colour = 1;
    for (EntityNode* n = ent_list_head; n; n = n->older)
        if (!is_head(n) && !(n->type & ENT_HIDDEN)) ent_draw_node(n, 1);
    scr_batch_end(1);
    ent_true_colour = old_true;
}

void view_zoom_extents(int mode)
{
    // 1 and 2 are the dialog pictures, which neither test view_busy nor save the prompt; 0 and -1
    // zoom the real view; other values do nothing.
    if (mode == 1 || mode == 2) {
        preview_extents(mode);
        return;
    }
    if (mode != 0 && mode != -1) return;
    // Just the value 2 refuses. While the overview dialog holds view_busy at 4, this zoom still
    // runs.
    if (view_busy == 2) {
        beep();
        return;
    }
    prompt_save(0);
    double b[4];
    if (in_3d()) {
        // The projected solids' extents widened about their centre to 110 %.
        if (view_host.extents_3d && view_host.extents_3d(b) && view_host.window_3d) {
            double cx = (b[0] + b[2]) / 2, cy = (b[1] + b[3]) / 2;
            double hw = (b[2] - b[0]) * 0.55, hh = (b[3] - b[1]) * 0.55;
            double w[4] = {cx - hw, cy - hh, cx + hw, cy + hh};
            view_host.window_3d(w);
        }
    } else if (view_entity_extents(b)) {
        // Widened about its centre to 110 %: an entity on the box's edge
        // would otherwise lie on the last pixel of the drawing area or
        // beyond it.
        double cx = (b[0] + b[2]) / 2, cy = (b[1] + b[3]) / 2;
        // 0.55 is half of 1.1: a box from 0 to 200 has hw = 110 and gives a window from -10 to
        // 210.
        double hw = (b[2] - b[0]) * 0.55, hh = (b[3] - b[1]) * 0.55;
        ViewWindow w = {cx - hw, cy - hh, cx + hw, cy + hh};
        // The extents of a single point have no size even after widening; the view then stays as
        // it is.
        if (w.x1 > w.x0 && w.y1 > w.y0) view_set_and_redraw(&w);
    }
    prompt_save(1);
}

void view_zoom_sheet()
{
    if (view_busy) {
        beep();
        return;
    }
    if (in_3d()) {
        // The sheet's size about the view centre, without the scale.
        double sw = drw_values[DRW_VAL_SHEET_W], sh = drw_values[DRW_VAL_SHEET_H];
        // The window is centred on 0, so a sheet 420 wide spans -210 to 210.
        double w[4] = {-sw / 2, -sh / 2, sw / 2, sh / 2};
        if (view_host.window_3d) view_host.window_3d(w);
        return;
    }
    ViewWindow w = {0, 0, drw_values[DRW_VAL_SHEET_W] / drw_values[DRW_VAL_SCALE], drw_values[DRW_VAL_SHEET_H] / drw_values[DRW_VAL_SCALE]};
    view_set_and_redraw(&w);
}

void view_zoom_previous()
{
    if (view_busy) {
        beep();
        return;
    }
    if (in_3d()) {
        if (view_host.history_3d) view_host.history_3d(0);
        return;
    }
    // A copy, because setting the window may itself change view_zoom_prev.
    ViewWindow w = view_zoom_prev;
    view_set_and_redraw(&w);
}

void view_zoom_typed(int)
{
    if (in_3d()) {
        message(msg_text(MSG(3634)), 0);
        return;
    }
    if (!frame_begin()) return;
    // The present window is offered as the start value of the four numbers.
    double v[4] = {view_zoom_req.x0, view_zoom_req.y0, view_zoom_req.x1, view_zoom_req.y1};
    while (view_host.read_reals && view_host.read_reals(msg_text(MSG(207)), 4, v)) {
        // The second corner must lie above and to the right of the first; otherwise a message
        // follows and the numbers are asked again, until the input is ended.
        if (v[2] > v[0] && v[3] > v[1]) {
            ViewWindow w = {v[0], v[1], v[2], v[3]};
            view_set_and_redraw(&w);
            break;
        }
        message(msg_text(MSG(208)), 1);
    }
    frame_end();
}

static void named(int store)
{
    if (in_3d()) {
        message(msg_text(MSG(3634)), 0);
        return;
    }
    if (!frame_begin()) return;
    // With 1 as its second argument the menu gets one entry more than its count, the first being
    // the heading. The eight names follow in message order, and the answer comes back as the
    // character '1' to '8'.
    int numbers[9] = {store ? MSG(201) : MSG(203)};
    for (int i = 0; i < 8; i++) numbers[1 + i] = MSG_SPAN(1793, 8) + i;
    int k = view_host.menu ? view_host.menu(8, 1, numbers) : 0;
    if (k >= '1' && k <= '8') {
        // view_recall_slot runs here with view_busy at 2; it must not test that flag, or recalling
        // by name would stop working.
        if (store) view_memories[k - '0'] = view_zoom_req;
        else view_recall_slot(k - '0');
    }
    frame_end();
}
void view_store_named() { named(1); }
void view_recall_named() { named(0); }

void view_store_slot(int n)
{
    if (n < 1 || n > 8) return;
    if (in_3d()) {
        if (view_host.memory_3d) view_host.memory_3d(n, 1);
        return;
    }
    // The requested window is kept, not the one fitted to the area's shape.
    view_memories[n] = view_zoom_req;
}

void view_recall_slot(int n)
{
    if (n < 1 || n > 8) return;
    if (in_3d()) {
        if (view_host.memory_3d) view_host.memory_3d(n, 0);
        return;
    }
    ViewWindow w = view_memories[n];
    if (!(w.x1 > w.x0 && w.y1 > w.y0)) return;   // never stored
    view_set_and_redraw(&w);
}

// Turns "3", "3/4" or "1 3/4" into millimetres: the last is (1 + 3 / 4) * 25.4 = 44.45. Signs and
// decimal points are refused. When it returns 0, *mm has not been changed.
int drw_parse_inch_fraction(const char* text, double* mm)
{
    int blanks = 0, slashes = 0;
    for (const char* c = text; *c; c++) {
        if (*c == ' ') blanks++;
        else if (*c == '/') slashes++;
        else if (*c < '0' || *c > '9') return 0;
    }
    if (blanks > 1 || slashes > 1 || !*text || text[0] == '/' || text[0] == ' ') return 0;
    long whole = 0, num = 0, den = 1;
    const char* blank = strchr(text, ' ');
    // A fraction begins after the blank, or at the start when there is a slash but no blank; null
    // stands for a plain whole number.
    const char* frac = blank ? blank + 1 : (slashes ? text : nullptr);
    // Two numbers without a slash, such as "1 2", have no meaning as inches.
    if (blank && !slashes) return 0;
    if (blank) whole = strtol(text, nullptr, 10);
    if (!frac) {
        whole = strtol(text, nullptr, 10);
    } else {
        const char* slash = strchr(frac, '/');
        if (slash == frac || !slash[1]) return 0;
        num = strtol(frac, nullptr, 10);
        den = strtol(slash + 1, nullptr, 10);
        if (den == 0) return 0;
    }
    *mm = ((double)whole + (double)num / (double)den) * 25.4;
    return 1;
}

// Rounds to the nearest 1/denominator inch and reduces by halving. 44.45 mm is 1.75 in; with 128
// this gives whole 1 and 96/128, halved five times to 3/4. The sign is returned apart, so the
// parts are not negative.
static void to_fraction(double value, int denominator, int* sign, int* whole, int* num, int* den)
{
    *sign = value < 0 ? -1 : 1;
    double inches = std::fabs(value) * 0.03937007874015748;
    *whole = (int)std::floor(inches);
    *num = (int)((inches - *whole) * denominator + 0.5);
    *den = denominator;
    // Just factors of two are taken out. A zero fraction therefore falls to denominator 1 when the
    // denominator is a power of two, but 0/10 stops at 0/5; the writers below test the numerator
    // as well for this reason.
    while (*num % 2 == 0 && *den > 1) {
        *num /= 2;
        *den /= 2;
    }
    // Rounding can fill the whole inch: 25.39 mm gives 128/128, which reduces to 1/1 and is
    // carried into the whole part.
    if (*den == 1 && *num == 1) {
        (*whole)++;
        *num = 0;
    }
}

// Mode 1 writes *value, in millimetres, into text as an inch fraction. Other modes run the
// conversion menu, show their results as messages and leave text alone.
int drw_inch_fraction(int mode, char* text, double* value, int denominator)
{
    if (mode == 1) {
        int s, w, n, d;
        to_fraction(*value, denominator > 0 ? denominator : 128, &s, &w, &n, &d);
        if (d > 1 && w != 0) {
            // The sign goes on the leading number just once: -44.45 mm becomes "-1 3/4", while
            // -19.05 mm has no whole part and becomes "-3/4".
            if (n) sprintf(text, "%d %d/%d", s * w, n, d);
            else sprintf(text, "%d", s * w);
        } else if (d > 1) {
            sprintf(text, "%d/%d", s * n, d);
        } else {
            sprintf(text, "%d", s * w);
        }
        return 1;
    }
    prompt_save(0);
    static const int menu_items[] = {MSG(182), MSG(183), MSG(184), MSG(2453)};
    int k = view_host.menu ? view_host.menu(3, 1, menu_items) : 0;
    char line[160];
    while (sys_go_on && k == '3') {
        // The calculator: an expression, its value, a key; until Esc.
        char typed[128] = "";
        if (!view_host.read_line || !view_host.read_line(msg_text(MSG(2454)), typed)) break;
        char result[EXPR_RESULT_SIZE] = "";
        // An expression that cannot be evaluated shows no result line here and the prompt comes
        // again.
        if (!expr_eval_input(0, typed, result, -1, -1, 1)) continue;
        char shown[260];
        // The limits of 120 and 100 characters keep the line within the buffer.
        snprintf(shown, sizeof shown, "%.120s = %.100s", typed, result);
        message(shown, 1);
    }
    // The chosen conversion repeats until its input is ended, so several values can be converted
    // without going back to the menu.
    while (sys_go_on && (k == '1' || k == '2')) {
        if (k == '1') {
            char typed[128] = "";
            if (!view_host.read_text || !view_host.read_text(msg_text(MSG(185)), typed)) break;
            double mm;
            if (drw_parse_inch_fraction(typed, &mm)) {
                msg_format(line, sizeof line, MSG(186), "f", mm);
                message(line, 1);
            } else {
                message(msg_text(MSG(187)), 0);
            }
            continue;
        }
        double v = 0;
        if (!view_host.read_reals || !view_host.read_reals(msg_text(MSG(188)), 1, &v)) break;
        int s, w, n, d;
        to_fraction(v, denominator, &s, &w, &n, &d);
        // The same choice of form as in mode 1, through message texts; the last case takes values
        // that came out as whole inches.
        if (d > 1 && w != 0 && n) msg_format(line, sizeof line, MSG(192), "ddd", s * w, n, d);
        else if (d > 1 && w == 0) msg_format(line, sizeof line, MSG(190), "dd", s * n, d);
        else if (w == 0) msg_format(line, sizeof line, MSG(189), "d", 0);
        else msg_format(line, sizeof line, MSG(191), "d", s * w);
        message(line, 1);
    }
    prompt_save(1);
    if (!sys_go_on && took_back()) sys_go_on = 1;
    (void)text;
    return 1;
}

// ------------------------------------------------------------ dynamic views

ViewWindow view_pan_step(const ViewWindow& req, int dx, int dy, double pw, double ph)
{
    // The drawing follows the pointer: a move right shows what lies left.
    double mx = -dx * pw, my = dy * ph;
    // At 0.5 units a pixel, a drag of 10 pixels to the right moves the window 5 units to the left.
    // Pixel rows count downwards, so a drag down moves the window up.
    return {req.x0 + mx, req.y0 + my, req.x1 + mx, req.y1 + my};
}

namespace {

// A pan drag redraws without the grid (no_grid).
void redraw_dynamic(ViewWindow* w, int no_grid)
{
    // Unlike view_set_and_redraw, a canvas that was not kept is also redrawn through
    // view_redraw_any, so even a fresh drawing goes by way of the back buffer during the movement.
    view_canvas_kept = 1;
    view_set_window(w);
    view_grid_suppressed = (uint8_t)no_grid;
    view_redraw_any(2);
    view_grid_suppressed = 0;
    view_canvas_kept = 0;
}

void print_more(const char* text)
{
    if (view_host.prompt_replace) view_host.prompt_replace(text);
}

// What a dynamic view moves: the requested rectangle in 2D, the fitted
// window in the 3D view.
ViewWindow dynamic_rect()
{
    if (in_3d()) return {v3d_fit_window[0], v3d_fit_window[1], v3d_fit_window[2], v3d_fit_window[3]};
    return view_zoom_req;
}

void show_dynamic(ViewWindow* w, int no_grid)
{
    if (!in_3d()) {
        redraw_dynamic(w, no_grid);
        return;
    }
    const double rect[4] = {w->x0, w->y0, w->x1, w->y1};
    // The 0 sets the window without drawing it or adding it to the history; view_redraw_any then
    // shows the moving picture.
    if (view_host.window_3d_set) view_host.window_3d_set(rect, 0);
    view_redraw_any(1);
}

// The switch key in the 3D view: the pan asks for rotation or zoom in its
// dialog, the zoom offers rotation or pan in a menu; 0 goes on.
int next_3d_mode(int zoom)
{
    // The dynamic state is switched off while the dialog or menu is open and on again afterwards;
    // the event loop goes on when 0 is returned.
    if (view_host.dyn_state) view_host.dyn_state(0);
    int next = 0;
    if (zoom) {
        static const int entries[2] = {MSG(4165), MSG(4166)};
        int k = view_host.menu ? view_host.menu(2, 0, entries) : 0;
        next = k == '1' ? 1 : k == '2' ? 2 : 0;
    } else if (view_host.dyn_choice) {
        view_host.dyn_choice(&next);
    }
    if (view_host.dyn_state) view_host.dyn_state(1);
    return next;
}

// The pointer-driven part of the pan and the zoom: 2 when the switch key
// asks for the other one, 1 otherwise (sys_go_on tells whether it ended by
// a key that breaks off).
int dynamic_interaction(int zoom, int transparent, double cx, double cy, double pw, double ph,
                        const char* prompt)
{
    // A plain end gives 0 in the 3D view and 1 in 2D. In 3D other values name the next mode chosen
    // at the switch key.
    int result = in_3d() ? 0 : 1;
    bool going = true;
    bool moved = false;   // a picture of the movement is shown
    // The caller's value goes back after each wait, so that dialogs opened by a key run with the
    // state the caller had.
    uint8_t kept_state = view_cmd_state;
    while (going && sys_go_on) {
        bool drag = false;
        int px = 0, py = 0;
        view_dynamic_on = 1;
        for (;;) {
            // The key starts as Esc: without a dyn_event callback the wait yields r = 1 and key
            // 27, and the loop ends instead of spinning.
            int x = 0, y = 0, key = 27;
            // Only this wait follows the pointer: the dialogs and menus
            // that its keys open repaint what they uncover themselves.
            view_cmd_state = 1;
            int r = view_host.dyn_event ? view_host.dyn_event(&x, &y, &key) : 1;
            // Has to be read before the next line overwrites the state.
            bool exposed = view_cmd_state == 3;
            view_cmd_state = kept_state;
            if (exposed) {
                // Exposed while following the pointer: the picture of the
                // movement is painted whole again, as it was shown.
                ViewWindow w = dynamic_rect();
                // The grid is left out just when a pan has already shown a picture without it;
                // before the first movement the grid stays.
                show_dynamic(&w, moved && !zoom);
                continue;
            }
            if (r == 3) {
                // The first motion just notes where the pointer is; movement is measured from the
                // next one on.
                if (!drag) {
                    drag = true;
                    px = x, py = y;
                    continue;
                }
                if (x == px && y == py) continue;
                ViewWindow w;
                if (zoom) {
                    // Sideways motion does not zoom, but the new x is remembered.
                    if (y == py) {
                        px = x;
                        continue;
                    }
                    // Down zooms in, up zooms out, one step an event.
                    w = view_scaled_about(dynamic_rect(), cx, cy, y > py ? 1.1 : 0.9);
                } else {
                    // Measured from the last event and applied to the window as it now stands, so
                    // the steps add up to the whole drag.
                    w = view_pan_step(dynamic_rect(), x - px, y - py, pw, ph);
                }
                px = x, py = y;
                show_dynamic(&w, !zoom);
                moved = true;
                continue;
            }
            // The drag ends with the first event that is no motion; a
            // transparent start ends with the release of its button.
            if (transparent && (drag || r == 0)) {
                going = false;
                break;
            }
            // An event other than motion ends the drag, so the next motion sets a new starting
            // point and the picture does not jump.
            drag = false;
            if (key == 0 || key == 105) continue;
            if (key == 186) {
                beep();
                if (view_host.drop_choice) view_host.drop_choice();
                continue;
            }
            if (key == 13 || key == 10) {
                going = false;
                break;
            }
            if (key == 190 && in_3d()) {
                int next = next_3d_mode(zoom);
                // Choosing no other mode goes on with the present one, after the prompt that the
                // dialog replaced is printed again.
                if (next || !sys_go_on) {
                    result = next;
                    going = false;
                    break;
                }
                if (!transparent && prompt) print(prompt);
                continue;
            }
            if (key == 190) {
                // 2 asks view_dynamic_cmd to start the other of pan and zoom.
                result = 2;
                going = false;
                break;
            }
            if (key == 187 || key == 188) {
                if (view_host.help) view_host.help(key);
                if (!sys_go_on) {
                    going = false;
                    break;
                }
                if (!transparent && prompt) print(prompt);
                continue;
            }
            // Typed characters have no use here; they beep and the movement goes on.
            if (key >= 32 && key != 127) {
                beep();
                continue;
            }
            // Remaining keys, Esc among them, end the movement. key_ends decides what that means
            // for sys_go_on; without it the command counts as broken off.
            if (view_host.key_ends) view_host.key_ends(key);
            else sys_go_on = 0;
            going = false;
            break;
        }
        view_dynamic_on = 0;
    }
    return result;
}

struct DynamicFrame {
    // The value of view_busy at the start, put back after a transparent run so that the
    // interrupted command still holds it.
    uint8_t kept_busy;
    ViewWindow before;   // 2D the requested rectangle, 3D the requested window
    int kept_mode;       // the 3D display mode
};

bool same_rect(const ViewWindow& a, const ViewWindow& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

ViewWindow window_3d() { return {v3d_window[0], v3d_window[1], v3d_window[2], v3d_window[3]}; }

// Steps 1 and 2 of both: 0 when another view command runs.
int dynamic_begin(int transparent, DynamicFrame* f)
{
    // Saved before anything is changed, since a refused start also puts view_busy back from here.
    f->kept_busy = view_busy;
    f->before = in_3d() ? window_3d() : view_zoom_req;
    f->kept_mode = v3d_display_mode;
    // A transparent start runs inside another command, so that command's flag must not refuse it.
    if (transparent) view_busy = 0;
    if (view_busy) {
        beep();
        return 0;
    }
    view_busy = 2;
    // The transparent start leaves rubber and prompt to the interrupted command and calls figures
    // instead; dynamic_end follows the same split.
    if (transparent) {
        if (view_host.figures) view_host.figures();
    } else {
        if (view_host.rubber) view_host.rubber(0);
        prompt_save(0);
    }
    if (in_3d()) {
        // The picture moves as wireframes unless the shaded dynamic views are on.
        if (v3d_hooks.drop_image_cache) v3d_hooks.drop_image_cache(1);
        if (!(v3d_rot_shaded & 1)) v3d_display_mode = 0;
    }
    return 1;
}

// The 3D view after the movement: the display mode back and drawn fully
// when the movement showed wireframes, else drawn unless the next mode
// follows; a changed window goes into the 3D view history.
void end_3d(const DynamicFrame& f, int result)
{
    int wired = v3d_display_mode != f.kept_mode;
    // Put back before the final drawing, so that this comes out in the user's display mode.
    v3d_display_mode = f.kept_mode;
    ViewWindow w = window_3d();
    const double rect[4] = {w.x0, w.y0, w.x1, w.y1};
    // Bit 1 draws, bit 2 puts the window into the history. Back from wireframes with a changed
    // window gives 3; a shaded movement that changed nothing and goes on to the next mode gives 0,
    // and no call is made.
    int draw = wired || f.kept_mode == 0 || !result ? 1 : 0, keep = same_rect(w, f.before) ? 0 : 2;
    if (view_host.window_3d_set && (draw | keep)) view_host.window_3d_set(rect, draw | keep);
}

void dynamic_end(int transparent, const DynamicFrame& f, int result)
{
    ViewWindow now = in_3d() ? window_3d() : view_zoom_req;
    double rect[4] = {now.x0, now.y0, now.x1, now.y1};
    // The 3D view records the next mode itself.
    int switched = in_3d() ? result : result == 2;
    // The final rectangle goes to the recorder before the last drawing: 1 as first argument hands
    // a rectangle over, 0 in played_rect fetches one.
    if (view_host.mac_zoom) view_host.mac_zoom(1, rect, &switched);
    if (in_3d()) end_3d(f, result);
    else view_redraw();
    if (view_host.flush) view_host.flush();
    if (view_host.mac_pause) view_host.mac_pause();
    // The view history holds the view before the whole movement.
    if (!in_3d() && !same_rect(f.before, view_zoom_req)) view_zoom_prev = f.before;
    if (transparent) {
        if (view_host.figures) view_host.figures();
        view_busy = f.kept_busy;
    } else {
        prompt_save(1);
        if (view_host.rubber) view_host.rubber(1);
        view_busy = 0;
    }
}

// A zoom record of the playback replaces the interaction.
int played_rect(int* switched)
{
    double r[4];
    *switched = 0;
    // Without a played rectangle the caller goes on to the live interaction.
    if (!view_host.mac_zoom || !view_host.mac_zoom(0, r, switched)) return 0;
    ViewWindow w = {r[0], r[1], r[2], r[3]};
    // The 3D view is drawn at the end.
    if (in_3d() && view_host.window_3d_set) view_host.window_3d_set(r, 0);
    else if (!in_3d()) view_set_and_redraw(&w);
    return 1;
}

// The pixel size across and up of what the dynamic view moves.
void pixel_size(double* pw, double* ph)
{
    // In 2D the fitted window is measured, because that is what the pixels span: 400 units over
    // 800 pixels give 0.5. An area without pixels counts as 1, so the division holds.
    ViewWindow r = in_3d() ? dynamic_rect() : view_zoom_rect;
    *pw = (r.x1 - r.x0) / (view_px_w > 0 ? view_px_w : 1);
    *ph = (r.y1 - r.y0) / (view_px_h > 0 ? view_px_h : 1);
}

}  // namespace

int view_pan_dynamic(int transparent)
{
    DynamicFrame f = {view_busy, view_zoom_req, v3d_display_mode};
    // A refused start returns 0, which no caller here takes for a switch to the other mode.
    if (!dynamic_begin(transparent, &f)) {
        view_busy = f.kept_busy;
        return 0;
    }
    double pw, ph;
    pixel_size(&pw, &ph);
    const int d3 = in_3d();
    char prompt[256] = "";
    // A transparent pan leaves the prompt of the interrupted command standing.
    if (!transparent) {
        snprintf(prompt, sizeof prompt, "%s", msg_text(d3 ? MSG(3635) : MSG(2269)));
        print(prompt);
        print_more(msg_text(d3 ? MSG(3636) : MSG(2270)));
    }
    int switched = 0, result = 1;
    if (played_rect(&switched)) {
        // In the 3D view the recorded value is the next mode itself; in 2D it just says whether
        // the switch key was used, which becomes 2.
        result = d3 ? switched : switched ? 2 : 1;
    } else {
        if (view_host.dyn_state) view_host.dyn_state(1);
        result = dynamic_interaction(0, transparent, 0, 0, pw, ph, transparent ? nullptr : prompt);
        if (view_host.dyn_state) view_host.dyn_state(0);
    }
    dynamic_end(transparent, f, result);
    return result;
}

// A nonzero centre skips the question for a point and zooms about the middle of the present view,
// as after a switch from the pan.
int view_zoom_dynamic(int centre, int transparent)
{
    DynamicFrame f = {view_busy, view_zoom_req, v3d_display_mode};
    if (!dynamic_begin(transparent, &f)) {
        view_busy = f.kept_busy;
        return 0;
    }
    // The 3D view zooms about the centre of its window, asking nothing.
    const int d3 = in_3d();
    ViewWindow about = dynamic_rect();
    double cx = (about.x0 + about.x1) / 2, cy = (about.y0 + about.y1) / 2;
    int switched = 0, result = d3 ? 0 : 1;
    // A played record ends the command here, before a centre is asked for.
    if (played_rect(&switched)) {
        result = d3 ? switched : switched ? 2 : 1;
        dynamic_end(transparent, f, result);
        return result;
    }
    if (!centre && !transparent && !d3) {
        // A step back at this prompt asks again; another refusal breaks off the command.
        for (;;) {
            if (view_host.get_point && view_host.get_point(msg_text(MSG(2259)), &cx, &cy)) break;
            if (took_back()) {
                sys_go_on = 1;
                continue;
            }
            sys_go_on = 0;
            break;
        }
        if (sys_go_on) {
            // The view centred on the point, at the same size.
            double hw = (view_zoom_req.x1 - view_zoom_req.x0) / 2, hh = (view_zoom_req.y1 - view_zoom_req.y0) / 2;
            ViewWindow w = {cx - hw, cy - hh, cx + hw, cy + hh};
            redraw_dynamic(&w, 0);
        }
    }
    char prompt[256] = "";
    // After a break-off the interaction is skipped, but dynamic_end below must still run to
    // release view_busy and the prompt.
    if (sys_go_on) {
        if (!transparent) {
            snprintf(prompt, sizeof prompt, "%s", msg_text(MSG(2260)));
            print(prompt);
            char line[256];
            snprintf(line, sizeof line, "%s%s", msg_text(MSG(2261)), msg_text(d3 ? MSG(4167) : MSG(2262)));
            print_more(line);
        }
        if (view_host.dyn_state) view_host.dyn_state(1);
        // The pixel sizes are 0 because the zoom branch does not use them.
        result = dynamic_interaction(1, transparent, cx, cy, 0, 0, transparent ? nullptr : prompt);
        if (view_host.dyn_state) view_host.dyn_state(0);
    }
    dynamic_end(transparent, f, result);
    return result;
}

void view_dynamic_cmd(int pan_first)
{
    if (in_3d()) {
        // The 3D view moves in its own loop.
        if (view_host.dynamic_3d) view_host.dynamic_3d(pan_first ? 2 : 3);
        return;
    }
    ViewWindow before = view_zoom_req;
    view_zoom_prev = before;
    int pan = pan_first;
    int r = pan ? view_pan_dynamic(0) : view_zoom_dynamic(0, 0);
    // A result of 2 swaps pan and zoom until one of them ends otherwise. Zooms started from here
    // pass centre 1 and ask for no point.
    while (sys_go_on && r == 2) {
        pan = !pan;
        r = pan ? view_pan_dynamic(0) : view_zoom_dynamic(1, 0);
    }
    // Each pan or zoom has put its own start into view_zoom_prev; after several switches the view
    // before the whole command has to be put back.
    if (before.x0 != view_zoom_req.x0 || before.y0 != view_zoom_req.y0 || before.x1 != view_zoom_req.x1 ||
        before.y1 != view_zoom_req.y1)
        view_zoom_prev = before;
    if (!sys_go_on && took_back()) sys_go_on = 1;
}

// ------------------------------------------------------------ overview and zoom menu

void view_overview_zoom()
{
    if (in_3d()) {
        message(msg_text(MSG(3634)), 0);
        return;
    }
    uint8_t old_true = ent_true_colour;
    ent_true_colour = 1;
    if (view_host.rubber) view_host.rubber(0);
    if (view_busy) {
        beep();
        // The colour flag and rubber were changed before this test, so both are put back by hand
        // on refusal.
        ent_true_colour = old_true;
        if (view_host.rubber) view_host.rubber(1);
        return;
    }
    // 4 instead of 2, which lets view_zoom_extents run while the dialog is open.
    view_busy = 4;
    prompt_save(0);
    double r[4];
    int switched = 0;
    // A played rectangle takes the place of the dialog, which opens just when there is none.
    int have = view_host.mac_zoom && view_host.mac_zoom(0, r, &switched);
    if (!have) have = view_host.overview && view_host.overview(r);
    if (have) {
        if (view_host.mac_zoom) view_host.mac_zoom(1, r, &switched);
        if (sys_go_on) {
            ViewWindow w = {r[0], r[1], r[2], r[3]};
            view_set_and_redraw(&w);
            if (view_host.menu_bar) view_host.menu_bar();
        }
    } else if (!sys_go_on) {
        // Left by Esc or the step-back key: the dialog's place is drawn again.
        if (view_host.menu_bar) view_host.menu_bar();
        view_redraw();
    }
    prompt_save(1);
    if (!sys_go_on && took_back()) sys_go_on = 1;
    if (view_host.mac_pause) view_host.mac_pause();
    view_busy = 0;
    ent_true_colour = old_true;
    if (view_host.rubber) view_host.rubber(1);
}

void view_zoom_menu()
{
    if (view_host.rubber) view_host.rubber(0);
    if (view_host.context) view_host.context(12);
    // The menu does not claim view_busy itself, because the commands it starts would then refuse
    // to run.
    prompt_save(0);
    if (!in_3d()) {
        static const int items[] = {MSG(210), MSG(1841), MSG(2272), MSG(1547), MSG(212),
                                    MSG(2263), MSG(1550), MSG(1551), MSG(2273)};
        // The answer is the entry's place as a character, so the order of items and the cases
        // below must change together.
        int k = view_host.menu ? view_host.menu(9, 0, items) : 0;
        switch (k) {
        case '1': view_zoom_window(); break;
        case '2': view_overview_zoom(); break;
        case '3': view_zoom_centre(); break;
        case '4': view_zoom_previous(); break;
        case '5': view_dynamic_cmd(0); break;
        case '6': view_dynamic_cmd(1); break;
        case '7': view_zoom_extents(0); break;
        case '8': view_zoom_sheet(); break;
        case '9': {
            static const int more[] = {MSG(1548), MSG(1549), MSG(2274)};
            int m = view_host.menu ? view_host.menu(3, 0, more) : 0;
            if (m == '1') view_store_named();
            else if (m == '2') view_recall_named();
            else if (m == '3') view_zoom_typed(1);
            if (!sys_go_on && took_back()) sys_go_on = 1;   // a step back here is a normal end
            break;
        }
        default: break;
        }
    }
    prompt_save(1);
    if (view_host.rubber) view_host.rubber(1);
}

// ------------------------------------------------------------ display settings

ViewDisplaySettings view_display_current()
{
    // The same bits that view_display_apply writes: 0x40 of display_options for batching, the low
    // two of draw_options for precision.
    return {(display_options & 0x40) != 0, view_backbuffer != nullptr, draw_options & 3, scr_circle_steps};
}

// Measures the box of each entity again by drawing it without output, then the boxes of the heads,
// and redraws the view.
void view_rebuild_pixels()
{
    // One static record serves all entities, so this function must not be entered again while it
    // runs.
    static EntityRecord rec;
    print(msg_text(MSG(20)));
    // Measuring is no change to the drawing, so the modified flag is put back afterwards.
    uint8_t kept_modified = drw_modified;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        if (is_head(n)) continue;
        ent_get(&rec, n);
        scr_extents[0] = scr_extents[1] = 1e38;
        scr_extents[2] = scr_extents[3] = -1e38;
        scr_track_ext = 1;
        scr_track_ext_next = 0;
        // With output off the drawing just feeds scr_extents; it must be on again before the
        // redraw at the end.
        scr_output_on = 0;
        // An invisible attribute is measured as if it were shown.
        int code = n->type & ENT_TYPE_MASK;
        // Changed just in the working record, which is not stored back here.
        if (code == ENT_ATTRIBUTE && rec.n_ints >= 5 && rec.ints[4] == 0) rec.ints[4] = 1;
        ent_draw_record(&rec);
        scr_output_on = 1;
        scr_track_ext = 0;
        memcpy(n->box, scr_extents, sizeof n->box);
    }
    // A second pass, so that the members already have their new boxes when those of the heads are
    // computed.
    for (EntityNode* n = ent_list_tail; n; n = n->newer)
        if (is_head(n)) blk_compute_bbox(n);
    drw_modified = kept_modified;
    view_rescale_redraw(0);
}

void view_display_apply(const ViewDisplaySettings& was, const ViewDisplaySettings& chosen)
{
    if (chosen.backbuffer && !view_backbuffer && view_host.backbuffer_make)
        view_backbuffer = view_host.backbuffer_make(1, nullptr);
    if (!chosen.backbuffer && view_backbuffer) {
        if (view_host.backbuffer_make) view_host.backbuffer_make(0, view_backbuffer);
        view_backbuffer = nullptr;
    }
    // Taken from the handle, not from the choice: when no buffer could be made, the flag stays
    // off.
    scr_backing_pixmap = view_backbuffer != nullptr;
    display_options = chosen.batching ? (display_options | 0x40) : (display_options & ~0x40);
    scr_batch_enable = chosen.batching ? 1 : 0;
    int old_steps = scr_circle_steps;
    bool changed = chosen.precision != was.precision || chosen.steps != was.steps;
    if (changed) {
        int precision = chosen.precision == 1 ? 1 : chosen.precision == 2 ? 2 : 0;
        draw_options = (uint8_t)((draw_options & ~3) | precision);
        // The step count can be chosen just with precision 1 and is held between 50 and 250: 300
        // becomes 250, and precision 2 gives 50 whatever was entered.
        int steps = precision == 1 ? chosen.steps : 50;
        steps = steps < 50 ? 50 : steps > 250 ? 250 : steps;
        if (precision == 1 || scr_circle_steps > 50) scr_set_circle_steps(steps);
        scr_circle_steps = steps;
    }
    con_write_system();
    // More steps bring the chords of a circle closer to its true edge, so boxes can grow and are
    // measured again. Going from 50 to 100 rebuilds them; from 100 to 50 the drawing is just
    // regenerated in its present window.
    if (scr_circle_steps > old_steps) view_rebuild_pixels();
    else if (changed) view_zoom_limits(1);
}
