/*
 * Follows the pointer until a key or click arrives, drawing the cursor, rubber line and rubber
 * circle in XOR and previewing what a pick or snap would take. inp_track_pointer runs the loop:
 * each move takes the old figures off, updates the highlight, label or sector marker, calls the
 * motion hook and draws the figures at the new place. A figure is erased by drawing it a second
 * time, so the static state records what is on the screen and has to match it exactly. The preview
 * routines share the pick box, the highlighted entity and a table of snap points built from that
 * entity.
 */
#include "command/inp_track.h"

#define _USE_MATH_DEFINES
#include <cmath>

#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

// The request is kept apart from inp_rubber_line_on: a line asked for while its start lies outside
// the canvas is recorded here without being switched on.
uint8_t inp_rubber_line_req;
int inp_rubber_origin[2];
uint8_t inp_rubber_circle_req, inp_rubber_circle_on;
double inp_rubber_centre[2];
uint8_t inp_rubber_world_origin;
double inp_rubber_world_pt[2];
uint8_t inp_snap_preview, inp_pick_preview, inp_sector_mode;
uint8_t inp_preview_blocked, inp_no_defaults;
// Zero stands for no filter of its own: inp_snap_intersection then picks with 0xFFFF.
int32_t inp_pick_filter;
double inp_step_xy[2] = {10, 10};
uint8_t inp_constraint_hold;
// Half sizes in pixels: kind 8 centres a box of twice these on the pointer, kind 12 stands a box
// of the same size on the pointer's row. The row is the fixed edge that kinds 6 and 10 measure
// from the origin.
int inp_cursor_box[2], inp_cursor_row;
uint8_t inp_last_key_f7;
void (*inp_motion_hook)(double x, double y);
InpSnapLabel inp_snap_label;
EntityNode* inp_hilite_node;
int inp_hilite_segment;

enum { HILITE_COLOUR = 10, SNAP_MAX = 64, CIRCLE_POINTS = 51 };

// What is drawn in XOR now, so that it can be drawn again to erase it.
static struct {
    // The flag is set even when inp_draw_cursor chose to draw nothing; the erasing call takes the
    // same decision as long as the preview flags have not changed in between.
    bool cursor;
    int kind, x, y;
    bool line;
    int l[4];
    bool circle;
    int16_t poly[CIRCLE_POINTS][2];
} shown;

// A snap point in world coordinates, with its canvas position worked out once so that testing it
// against the pick box on each move needs no conversion.
struct SnapCandidate {
    double x, y;
    int32_t cx, cy;
    int letter;
    bool visible;
};
static SnapCandidate snaps[SNAP_MAX];
static int snap_count;
static bool label_drawn;


void inp_step_world(double* x, double* y)
{
    if (!inp_step_on) return;
    for (int i = 0; i < 2; i++) {
        double* v = i ? y : x;
        double step = inp_step_xy[i];
        // A zero or negative step leaves its axis free, and also keeps the division below from a
        // zero divisor. With origin 0 and step 10, 27 becomes 20 and -27 becomes -20.
        if (!(step > 0)) continue;
        double from = view_user_origin[i];
        // Whole steps towards the origin: the remainder is dropped.
        *v = from + std::trunc((*v - from) / step) * step;
    }
}

void inp_constrain_world(double* x, double* y)
{
    switch (inp_cursor_mode) {
    // The larger offset from the last point wins and a tie keeps x. From (0, 0) the pointer (3, 5)
    // gives 5 >= 3, so x is held and the result is (0, 5); (5, 3) gives (5, 0).
    case 1:
        if (std::fabs(*y - inp_last_point[1]) >= std::fabs(*x - inp_last_point[0])) *x = inp_last_point[0];
        else *y = inp_last_point[1];
        break;
    case 2: *y = inp_last_point[1]; break;
    case 3: *x = inp_last_point[0]; break;
    default: break;   // off, or suspended while negative
    }
}

// ------------------------------------------------------------ XOR figures

// The cursor and rubber figures are drawn in the XOR colour: over the
// drawing background its cell shows the colour of the temporary drawing.
// They are drawn solid whatever line type the pen last had: a dashed
// figure carries its dash phase on from segment to segment, so drawing it
// again at the same place would not take every dot away.
static void xor_begin(int colour)
{
    // Strokes still waiting belong to the previous pen, so they go out before the mode and colour
    // change; xor_end flushes for the same reason before it leaves XOR.
    scr_line_flush(0, 0, 0);
    scr_set_draw_mode(0);
    scr_set_colour(colour);
    if (scr_linetype != 1) scr_set_linetype(1);
}

static void xor_end()
{
    scr_line_flush(0, 0, 0);
    scr_set_draw_mode(1);
    // The context's colour is no longer the pen's: forget the pen, so that
    // the pen set next reaches the context.  Otherwise a mark drawn after
    // the tracking would be drawn in the figures' colour and erased later
    // in its own, and stay on the screen.
    scr_colour = -1;
    scr_restore_colour();
}

// Takes drawing pixels and flushes at once, so each segment goes out as a stroke of its own and
// the erasing pass repeats the same strokes as the drawing pass.
static void seg(int x0, int y0, int x1, int y1)
{
    scr_px_move(x0, y0);
    scr_px_draw(x1, y1);
    scr_line_flush(0, 0, 0);
}

static void box(int x0, int y0, int x1, int y1)
{
    seg(x0, y0, x1, y0);
    seg(x1, y0, x1, y1);
    seg(x1, y1, x0, y1);
    seg(x0, y1, x0, y0);
}

void inp_xor_line(int x0, int y0, int x1, int y1)
{
    xor_begin(pal_xor_colour);
    seg(x0, y0, x1, y1);
    xor_end();
}

static void xor_polyline(const int16_t (*pts)[2], int n)
{
    xor_begin(pal_xor_colour);
    for (int i = 1; i < n; i++) seg(pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1]);
    xor_end();
}

// Draws and erases alike: a second call with the same arguments removes the figure. The shape also
// depends on the rubber origin, aperture, cursor style, box and row, so none of these may change
// while a cursor that uses them is on the screen.
void inp_draw_cursor(int kind, int x, int y)
{
    // With a snap or pick preview running, the highlight stands in for the plain cursor. Kinds
    // above 1 are drawn regardless, as they show a shape and not just a place.
    if ((inp_snap_preview || inp_pick_preview) && kind <= 1 && !inp_preview_blocked && !inp_no_defaults &&
        !inp_rubber_world_origin)
        return;
    if (kind <= 0) kind = 1;
    // The origin's row is stored counted from the opposite edge of the window, hence the flip
    // before drawing.
    int ox = inp_rubber_origin[0], oy = view_px_h - inp_rubber_origin[1];
    xor_begin(pal_xor_colour);
    switch (kind) {
    case 1: {
        int a = inp_pick_aperture;
        box(x - a, y - a, x + a, y + a);
        int style = cursor_style;
        if (style == 1 || style == 2) {
            // Arms reach 128 or 32 pixels from the pointer, and the other styles run to the window
            // edges. They start at the aperture box, so its inside stays clear for seeing what
            // will be picked.
            int arm = style == 1 ? 128 : 32;
            seg(x - arm, y, x - a, y);
            seg(x + a, y, x + arm, y);
            seg(x, y - arm, x, y - a);
            seg(x, y + a, x, y + arm);
        } else {
            seg(0, y, x - a, y);
            seg(x + a, y, view_px_w, y);
            seg(x, 0, x, y - a);
            seg(x, y + a, x, view_px_h);
        }
        break;
    }
    case 8:
        box(x - inp_cursor_box[0], y - inp_cursor_box[1], x + inp_cursor_box[0], y + inp_cursor_box[1]);
        seg(x - 8, y, x + 8, y);
        seg(x, y - 8, x, y + 8);
        break;
    case 12: box(x - inp_cursor_box[0], y, x + inp_cursor_box[0], y - 2 * inp_cursor_box[1]); break;
    // A box symmetric about the origin's row: the pointer sets both its length and its half
    // height. With oy 200 and y 170, d is 30 and the box spans rows 170 to 230.
    case 4: {
        int d = std::abs(y - oy);
        box(ox, oy - d, x, oy + d);
        break;
    }
    // As kind 4, but the half height comes from inp_cursor_row, so the pointer changes just the
    // length.
    case 10: {
        int r = std::abs(inp_cursor_row - oy);
        box(ox, oy - r, x, oy + r);
        break;
    }
    // A trapezium about the origin's row: half height r at the origin is fixed by inp_cursor_row,
    // while the pointer sets the length and the half height d at the far end.
    case 6: {
        int r = std::abs(inp_cursor_row - oy), d = std::abs(y - oy);
        seg(ox, oy - r, x, oy - d);
        seg(x, oy - d, x, oy + d);
        seg(x, oy + d, ox, oy + r);
        seg(ox, oy + r, ox, oy - r);
        break;
    }
    default: box(ox, oy, x, y); break;
    }
    xor_end();
}

static void show_cursor(int kind, int x, int y)
{
    inp_draw_cursor(kind, x, y);
    inp_cross_window = cur_drawable;
    shown.cursor = true, shown.kind = kind, shown.x = x, shown.y = y;
}

static void hide_cursor()
{
    if (shown.cursor) inp_draw_cursor(shown.kind, shown.x, shown.y);
    shown.cursor = false;
}

// Saves the end points and polygon as drawn. hide_rubber repeats those numbers and not the current
// origin or centre, so a command may move either between two passes without leaving a trace.
static void show_rubber(int x, int y)
{
    inp_cross_window = cur_drawable;
    if (inp_rubber_line_on) {
        int ox = inp_rubber_origin[0], oy = view_px_h - inp_rubber_origin[1];
        inp_xor_line(ox, oy, x, y);
        shown.line = true;
        shown.l[0] = ox, shown.l[1] = oy, shown.l[2] = x, shown.l[3] = y;
    }
    if (inp_rubber_circle_on) {
        int cx = view_world_to_px_x(inp_rubber_centre[0]), cy = view_world_to_px_y(inp_rubber_centre[1]);
        // The radius is measured in pixels from the centre to the pointer, so the circle passes
        // through the pointer up to rounding.
        double r = std::hypot(x - cx, y - cy);
        for (int i = 0; i < CIRCLE_POINTS; i++) {
            // 51 points at 7.2 degrees: the last, i = 50, falls on 360 and closes the circle,
            // giving 50 chords.
            double a = i * 7.2 * M_PI / 180;
            shown.poly[i][0] = (int16_t)std::lround(cx + r * std::cos(a));
            shown.poly[i][1] = (int16_t)std::lround(cy + r * std::sin(a));
        }
        xor_polyline(shown.poly, CIRCLE_POINTS);
        shown.circle = true;
    }
}

static void hide_rubber()
{
    if (shown.line) inp_xor_line(shown.l[0], shown.l[1], shown.l[2], shown.l[3]);
    if (shown.circle) xor_polyline(shown.poly, CIRCLE_POINTS);
    shown.line = shown.circle = false;
}

// Redraws what is shown without touching the record. Calls go in pairs: the first takes the
// figures off so that something can be drawn beneath, the second puts them back.
void inp_toggle_rubber()
{
    if (shown.cursor) inp_draw_cursor(shown.kind, shown.x, shown.y);
    if (shown.line) inp_xor_line(shown.l[0], shown.l[1], shown.l[2], shown.l[3]);
    if (shown.circle) xor_polyline(shown.poly, CIRCLE_POINTS);
}

static bool inside_canvas(double x, double y)
{
    // The edges count as outside, so a start point exactly on the canvas border does not switch a
    // rubber figure on.
    return x > view_canvas.x0 && x < view_canvas.x1 && y > view_canvas.y0 && y < view_canvas.y1;
}

void inp_rubber_line(int on)
{
    // Just the lowest bit of the argument counts. Switching off clears the circle as well as the
    // line.
    if (!(on & 1)) {
        inp_rubber_line_req = inp_rubber_line_on = 0;
        inp_rubber_circle_req = inp_rubber_circle_on = 0;
        return;
    }
    inp_rubber_line_req = 1;
    // When the reference point is outside, inp_rubber_line_on and the origin keep their earlier
    // values; only the request is recorded.
    if (inside_canvas(scr_ref_pt[0], scr_ref_pt[1])) {
        inp_rubber_origin[0] = view_cv_to_px_x(view_world_to_cv_x(scr_ref_pt[0]));
        inp_rubber_origin[1] = view_cv_to_px_y(view_world_to_cv_y(scr_ref_pt[1]));
        inp_rubber_line_on = 1;
    }
}

void inp_rubber_circle(int on)
{
    // The circle depends on setting 10 being 1; with any other value, a request to switch it on
    // clears it.
    if (sys_settings[10] != 1 || !on) {
        inp_rubber_circle_req = inp_rubber_circle_on = 0;
        return;
    }
    inp_rubber_circle_req = 1;
    if (inside_canvas(inp_rubber_centre[0], inp_rubber_centre[1])) inp_rubber_circle_on = 1;
}

void inp_set_rubber_origin(int x, int y)
{
    inp_rubber_origin[0] = x;
    // The row is stored flipped because the drawing code flips it back: in a window 600 high, 150
    // is stored as 450 and drawn at 150 again.
    inp_rubber_origin[1] = view_px_h - y;
}

void inp_set_rubber_centre(double x, double y)
{
    inp_rubber_centre[0] = x;
    inp_rubber_centre[1] = y;
}

// ------------------------------------------------------------ snap preview

void inp_pick_box_at(int px, int py, int r)
{
    // The corners go from pixels through world to canvas units, the units of the cx and cy of the
    // snap points, so inp_snap_candidate can compare them directly.
    double x0, y0, x1, y1;
    view_px_to_world(px - r, py - r, &x0, &y0);
    view_px_to_world(px + r, py + r, &x1, &y1);
    scr_pick_box[0] = view_world_to_cv_x(x0);
    scr_pick_box[1] = view_world_to_cv_y(y0);
    scr_pick_box[2] = view_world_to_cv_x(x1);
    scr_pick_box[3] = view_world_to_cv_y(y1);
}

static void add_snap(double x, double y, int letter)
{
    // Points beyond the table are dropped without notice. The present callers stay below it: at
    // most 20 pairs from a head plus 30 from a symbol make 50 of 64.
    if (snap_count >= SNAP_MAX) return;
    SnapCandidate& c = snaps[snap_count++];
    c.x = x, c.y = y, c.letter = letter;
    c.visible = x >= view_zoom_rect.x0 && x <= view_zoom_rect.x1 && y >= view_zoom_rect.y0 && y <= view_zoom_rect.y1;
    // A point outside the zoom is not converted; its zeros are placeholders, and the visible flag
    // keeps them from matching a pick box near the canvas origin.
    c.cx = c.visible ? view_world_to_cv_x(x) : 0;
    c.cy = c.visible ? view_world_to_cv_y(y) : 0;
}

// The enclosing block or group head of a member: the nearest newer head.
static EntityNode* enclosing_head(EntityNode* n)
{
    for (EntityNode* h = n->newer; h; h = h->newer)
        if (ent_is_head(h)) return h;
    return nullptr;
}

static void add_point_pairs(EntityNode* n, int limit, int letter)
{
    int pairs = n->n_reals / 2;
    for (int i = 0; i < pairs && i < limit; i++) add_snap(ent_real(n, 2 * i), ent_real(n, 2 * i + 1), letter);
}

static void build_snaps(EntityNode* n, int segment)
{
    // The order of adding is the order of preference, since inp_snap_candidate returns the first
    // point in the box: the enclosing head's points come before the entity's own, and a line's
    // ends before its middle.
    snap_count = 0;
    if (n->kind_mask & ENT_MEMBER)
        if (EntityNode* head = enclosing_head(n)) add_point_pairs(head, 20, 'S');
    switch (n->type & 0x7f) {
    case ENT_POINT: add_snap(ent_real(n, 0), ent_real(n, 1), 'P'); break;
    case ENT_LINE: {
        // Segments are numbered from 1 and 0 is taken as the first. Segment 2 gives k = 1 and
        // reads reals 2 to 5, the second and third points.
        int k = segment > 0 ? segment - 1 : 0;
        double x0 = ent_real(n, 2 * k), y0 = ent_real(n, 2 * k + 1);
        double x1 = ent_real(n, 2 * k + 2), y1 = ent_real(n, 2 * k + 3);
        add_snap(x0, y0, 'L');
        add_snap(x1, y1, 'L');
        add_snap((x0 + x1) / 2, (y0 + y1) / 2, 'M');
        break;
    }
    case ENT_ARC: {
        // The sign of the stored radius is dropped, so the quadrant points 1 to 4 keep their
        // sides: with -5, point 1 still lies at cx + 5.
        double cx = ent_real(n, 0), cy = ent_real(n, 1), r = std::fabs(ent_real(n, 2));
        double a0 = ent_real(n, 3), a1 = ent_real(n, 4);
        add_snap(cx, cy, '@');
        add_snap(cx + r, cy, '1');
        add_snap(cx, cy + r, '2');
        add_snap(cx - r, cy, '3');
        add_snap(cx, cy - r, '4');
        double span = a1 - a0;
        // Angles are in degrees and may pass through zero: from 350 to 10 the span is -340 + 360 =
        // 20 and the middle 360, that is 0. Equal angles give 360, a full circle.
        if (span <= 0) span += 360;
        double mid = (a0 + span / 2) * M_PI / 180;
        add_snap(cx + r * std::cos(mid), cy + r * std::sin(mid), 'M');
        add_snap(cx + r * std::cos(a0 * M_PI / 180), cy + r * std::sin(a0 * M_PI / 180), 'A');
        add_snap(cx + r * std::cos(a1 * M_PI / 180), cy + r * std::sin(a1 * M_PI / 180), 'A');
        break;
    }
    case ENT_SYMBOL: add_point_pairs(n, 30, 'S'); break;
    default: break;
    }
}

// A second XOR drawing at the saved pixel position removes the label. The 1e38 coordinates and
// letter 0 mark the record as empty, so it matches no real snap point.
static void erase_label()
{
    if (label_drawn) {
        scr_set_draw_mode(0);
        scr_draw_point_label(inp_snap_label.px, inp_snap_label.py, inp_snap_label.letter);
        scr_set_draw_mode(1);
    }
    label_drawn = false;
    inp_snap_label.x = inp_snap_label.y = 1e38;
    inp_snap_label.letter = 0;
}

static void draw_label(double x, double y, int letter)
{
    erase_label();
    inp_snap_label.x = x, inp_snap_label.y = y, inp_snap_label.letter = letter;
    // The pixel position is kept besides the world point so that erasing hits the same dots even
    // if the view mapping has changed since.
    inp_snap_label.px = view_world_to_px_x(x);
    inp_snap_label.py = view_world_to_px_y(y);
    scr_set_draw_mode(0);
    scr_draw_point_label(inp_snap_label.px, inp_snap_label.py, letter);
    scr_set_draw_mode(1);
    label_drawn = true;
}

// Paints one segment straight to the screen without highlighting the entity's cache, which is why
// restoring it needs no more than a replay of the entity in its own look.
static void hilite_segment(EntityNode* n, int segment)
{
    int k = segment > 0 ? segment - 1 : 0;
    scr_set_pen(HILITE_COLOUR, 1);
    scr_move(ent_real(n, 2 * k), ent_real(n, 2 * k + 1));
    scr_draw(ent_real(n, 2 * k + 2), ent_real(n, 2 * k + 3));
    scr_line_flush(0, 0, 0);
    scr_restore_colour();
}

// Whether the entity under the pointer was drawn highlighted (picked or
// selected) before the preview highlighted it from its cache.
static bool hilite_was_marked = true;

static void restore_hilited()
{
    // The preview's highlight leaves the entity as it found it: a highlight
    // kept in the cache would outlast the command and every redraw.
    if (inp_hilite_node && inp_hilite_node->list == ENT_LIST_MAIN) {
        scr_mark_toggle_xor();
        scr_cache_replay(hilite_was_marked ? SCR_REPLAY_OWN : SCR_REPLAY_UNHIGHLIGHT, inp_hilite_node);
        scr_mark_toggle_xor();
    }
    hilite_was_marked = true;
    inp_hilite_node = nullptr;
    inp_hilite_segment = 0;
}

// Mode 0 works in two stages: with a label drawn the call removes just the label, and a further
// call restores the entity. Otherwise bit 8 asks for the whole entity and no snap points; without
// it a line shows only the segment. inp_pick_preview 2 limits lines to the segment and builds no
// snap points in any mode.
void inp_hilite_entity(int mode, EntityNode* node, int segment)
{
    if (mode == 0) {
        if (label_drawn) erase_label();
        else restore_hilited(), snap_count = 0;
        return;
    }
    restore_hilited();
    inp_hilite_node = node;
    inp_hilite_segment = segment;
    if (!node) return;
    bool whole = (mode & 8) && inp_pick_preview != 2;
    // The highlight goes under the marks of the command (a cross at a point
    // picked before), as its restoring does.
    scr_mark_toggle_xor();
    if ((node->type & 0x7f) == ENT_LINE && !whole) {
        hilite_segment(node, segment);
    } else {
        hilite_was_marked = scr_cache_highlighted(node);
        scr_cache_replay(SCR_REPLAY_HIGHLIGHT, node);
    }
    scr_mark_toggle_xor();
    if (!(mode & 8) && inp_pick_preview != 2) build_snaps(node, segment);
    else snap_count = 0;
}

void inp_track_marks_off()
{
    // Erasing the label first lets the single mode 0 call below get through to the entity.
    if (label_drawn) erase_label();
    if (inp_hilite_node) inp_hilite_entity(0, nullptr, 0);
}

void inp_label_after_redraw()
{
    if (!label_drawn) return;
    // The redraw has wiped the label, so an XOR erase alone would paint it. Drawing it first lets
    // the mode 0 call take it off again and reset the record.
    scr_set_draw_mode(0);
    scr_draw_point_label(inp_snap_label.px, inp_snap_label.py, inp_snap_label.letter);
    scr_set_draw_mode(1);
    inp_hilite_entity(0, nullptr, 0);
}

// The box is in canvas units with its edges included. The outputs are left untouched when 0 is
// returned.
int inp_snap_candidate(const int32_t b[4], double* x, double* y, int* letter)
{
    for (int i = 0; i < snap_count; i++) {
        const SnapCandidate& c = snaps[i];
        if (!c.visible || c.cx < b[0] || c.cx > b[2] || c.cy < b[1] || c.cy > b[3]) continue;
        *x = c.x, *y = c.y, *letter = c.letter;
        return 1;
    }
    return 0;
}

static bool as_seg(EntityNode* n, int segment, Seg2* s)
{
    if ((n->type & 0x7f) != ENT_LINE) return false;
    int k = segment > 0 ? segment - 1 : 0;
    s->x1 = ent_real(n, 2 * k), s->y1 = ent_real(n, 2 * k + 1);
    s->x2 = ent_real(n, 2 * k + 2), s->y2 = ent_real(n, 2 * k + 3);
    return true;
}

static bool as_arc(EntityNode* n, ArcGeom* a)
{
    if ((n->type & 0x7f) != ENT_ARC) return false;
    *a = {ent_real(n, 0), ent_real(n, 1), ent_real(n, 2), ent_real(n, 3), ent_real(n, 4)};
    return true;
}

int inp_isect_nearest(EntityNode* a, int seg_a, EntityNode* b, int seg_b, double x, double y, double* ox,
                      double* oy)
{
    Seg2 sa, sb;
    ArcGeom ca, cb;
    bool la = as_seg(a, seg_a, &sa), lb = as_seg(b, seg_b, &sb);
    bool aa = !la && as_arc(a, &ca), ab = !lb && as_arc(b, &cb);
    if (!(la || aa) || !(lb || ab)) return 0;
    // sys_go_on is borrowed as the success signal of geo_isect_lines and then put back, so lines
    // that do not meet do not stop the running command.
    uint8_t kept = sys_go_on;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int n = 0;
    sys_go_on = 1;
    if (la && lb) {
        geo_isect_lines(&sa, &sb, &x1, &y1);
        n = sys_go_on ? 1 : 0;
    } else if (la || lb) {
        n = geo_isect_line_circ2(la ? &sa : &sb, la ? &cb : &ca, &x1, &y1, &x2, &y2) == 0 ? 2 : 0;
    } else {
        n = geo_isect_circ_circ2(&ca, &cb, &x1, &y1, &x2, &y2) == 0 ? 2 : 0;
    }
    sys_go_on = kept;
    if (!n) return 0;
    // Of two crossings the one nearer to (x, y) is taken; at equal distance the first stays.
    if (n == 2 && geo_dist_sq(x, y, x2, y2) < geo_dist_sq(x, y, x1, y1)) x1 = x2, y1 = y2;
    *ox = x1, *oy = y1;
    return 1;
}

// The first entity under the pick box passing the filter, hatches of node
// flag byte 0x48 passed over for the next one.
static EntityNode* pick_first(int32_t filter, EntityNode** second, int* seg1, int* seg2)
{
    // The global filter is replaced for these picks alone and put back before returning, so the
    // command's own picking is not disturbed.
    int32_t kept = scr_pick_filter;
    scr_pick_filter = filter;
    EntityNode* n = nullptr;
    scr_pick_first(&n);
    if (n && (n->flags & 0xff) == 0x48) scr_pick_next(&n);
    *seg1 = scr_piece;
    // scr_piece follows the latest pick, so the first segment number has to be read before the
    // search goes on for the second entity.
    EntityNode* m = n;
    if (second) {
        *second = nullptr;
        if (m && scr_pick_next(&m)) *second = m;
        *seg2 = scr_piece;
    }
    scr_pick_filter = kept;
    return n;
}

void inp_snap_preview_at(int px, int py)
{
    // The preview searches twice the aperture, so a snap point shows up before the pointer is
    // right on it.
    inp_pick_box_at(px, py, 2 * inp_pick_aperture);
    EntityNode* second = nullptr;
    int s1 = 0, s2 = 0;
    EntityNode* n = pick_first(0x400F, &second, &s1, &s2);
    if (!n) {
        erase_label();
        restore_hilited();
        snap_count = 0;
        return;
    }
    if (n != inp_hilite_node || s1 != inp_hilite_segment) inp_hilite_entity(1, n, s1);
    double wx, wy;
    view_px_to_world(px, py, &wx, &wy);
    int type = n->type & 0x7f;
    double x, y;
    int letter = 0;
    // A crossing of the two entities is tried first and beats the snap points of the highlighted
    // one, provided it falls inside the pick box.
    if ((type == ENT_LINE || type == ENT_ARC) && second) {
        if (inp_isect_nearest(n, s1, second, s2, wx, wy, &x, &y)) {
            int16_t cx = view_world_to_cv_x(x), cy = view_world_to_cv_y(y);
            if (cx >= scr_pick_box[0] && cx <= scr_pick_box[2] && cy >= scr_pick_box[1] && cy <= scr_pick_box[3])
                letter = 'X';
        }
    }
    // Nothing within reach removes the label but leaves the entity highlighted, as the pointer is
    // still on it.
    if (!letter && !inp_snap_candidate(scr_pick_box, &x, &y, &letter)) {
        erase_label();
        return;
    }
    // An unchanged label is left alone, which avoids flicker while the pointer moves about the
    // same point.
    if (label_drawn && inp_snap_label.letter == letter && inp_snap_label.x == x && inp_snap_label.y == y) return;
    draw_label(x, y, letter);
}

// ------------------------------------------------------------ corner sector

InpSector inp_sector;
static bool sector_drawn;
static int sector_px[4];

void inp_sector_erase()
{
    if (sector_drawn) inp_xor_line(sector_px[0], sector_px[1], sector_px[2], sector_px[3]);
    sector_drawn = false;
}

// The direction of a curve at the point: a line's own, an arc's tangent.
static double curve_direction(EntityNode* n, int segment, double x, double y)
{
    Seg2 l;
    ArcGeom a;
    if (as_seg(n, segment, &l)) return std::atan2(l.y2 - l.y1, l.x2 - l.x1);
    as_arc(n, &a);
    return std::atan2(y - a.cy, x - a.cx) + M_PI / 2;
}

double inp_sector_middle(double d1, double d2, double pointer)
{
    // The four rays of the two directions, counter-clockwise from the
    // pointer's: the sector is between the last ray before it and the next.
    auto ccw = [&](double a) {
        double t = std::remainder(a - pointer, 2 * M_PI);
        return t < 0 ? t + 2 * M_PI : t;
    };
    const double rays[4] = {d1, d1 + M_PI, d2, d2 + M_PI};
    // In degrees, directions 0 and 90 with the pointer at 10 give rays at 350, 170, 80 and 260
    // from it. So next is 80, prev 350, and the middle 10 + (80 + 350 - 360) / 2 = 45.
    double next = 2 * M_PI, prev = 0;
    for (double r : rays) {
        double t = ccw(r);
        if (t < next) next = t;
        if (t > prev) prev = t;
    }
    return pointer + (next + prev - 2 * M_PI) / 2;
}

// Returns the sector's middle direction in degrees, or 0 without a sector. As 0 is also a possible
// direction, inp_sector.first tells the two apart: it is cleared at the start and set only once a
// sector is found.
double inp_snap_intersection(int px, int py)
{
    inp_sector_erase();
    inp_sector.first = nullptr;
    int s1 = 0, s2 = 0;
    EntityNode* second = nullptr;
    // The second entity is searched for in sector mode alone; a plain pick preview needs just the
    // first.
    EntityNode* n = pick_first(inp_pick_filter ? inp_pick_filter : 0xFFFF, inp_sector_mode ? &second : nullptr, &s1, &s2);
    if (!n) {
        restore_hilited();
        return 0;
    }
    if (n != inp_hilite_node || s1 != inp_hilite_segment) inp_hilite_entity(9, n, s1);
    int t1 = n->type & 0x7f, t2 = second ? second->type & 0x7f : 0;
    if (!inp_sector_mode || !second || (t1 != ENT_LINE && t1 != ENT_ARC) || (t2 != ENT_LINE && t2 != ENT_ARC)) return 0;
    double wx, wy, x, y;
    view_px_to_world(px, py, &wx, &wy);
    if (!inp_isect_nearest(n, s1, second, s2, wx, wy, &x, &y)) return 0;
    // Only a crossing inside the sector box makes a corner sector: two
    // entities under the box may meet far away (or, as neighbouring
    // segments of one line, at its corner point well off the pointer).
    double reach = inp_pick_aperture * view_pick_size;
    if (std::fabs(x - wx) > reach || std::fabs(y - wy) > reach) return 0;
    double m = inp_sector_middle(curve_direction(n, s1, x, y), curve_direction(second, s2, x, y),
                                 std::atan2(wy - y, wx - x));
    double ps = view_pick_size, c = std::cos(m), s = std::sin(m);
    inp_sector.first = n, inp_sector.first_segment = s1;
    inp_sector.second = second, inp_sector.second_segment = s2;
    // The point is moved one pick size off the crossing along the middle, so it lies within the
    // chosen sector and not on the corner shared by all four.
    inp_sector.x = x + ps * c, inp_sector.y = y + ps * s;
    // The marker: three pick sizes either side of the point four from the crossing.
    sector_px[0] = view_world_to_px_x(x + ps * c), sector_px[1] = view_world_to_px_y(y + ps * s);
    sector_px[2] = view_world_to_px_x(x + 7 * ps * c), sector_px[3] = view_world_to_px_y(y + 7 * ps * s);
    inp_xor_line(sector_px[0], sector_px[1], sector_px[2], sector_px[3]);
    sector_drawn = true;
    return m * 180 / M_PI;
}

static void pick_preview_at(int px, int py)
{
    inp_pick_box_at(px, py, (inp_sector_mode ? 2 : 1) * inp_pick_aperture);
    inp_snap_intersection(px, py);
}

// ------------------------------------------------------------ tracking

int inp_track_pointer(int kind, int* x, int* y, int* key, int track)
{
    int mode = !track ? 3 : inp_drag_input ? 5 : 4;
    int kept_mode = inp_cursor_mode;
    // The constraint is lifted for this call only: the mode held on entry is restored at the end,
    // whatever happened to it in the loop.
    if (inp_constraint_hold) inp_cursor_mode = 0;
    int px = 0, py = 0;
    evt_query_pointer(drawing_window, &px, &py);
    // Rows are flipped here and after each input, so the loop, the figures and the returned y
    // count from the same edge.
    py = view_px_h - py;
    view_px_to_world(px, py, &inp_pointer_world[0], &inp_pointer_world[1]);
    win_show_coords(2);
    // A command's preview stands at the pointer from the start.
    if (track && inp_motion_hook) {
        double wx = inp_pointer_world[0], wy = inp_pointer_world[1];
        if (inp_step_on) inp_step_world(&wx, &wy);
        inp_motion_hook(wx, wy);
    }
    show_cursor(kind, px, py);
    show_rubber(px, py);
    bool preview_click = false;
    int result = 0, code = 0;
    for (;;) {
        int ex = 0, ey = 0, k = 0;
        result = evt_get_input(mode, &ex, &ey, &k, nullptr);
        ey = view_px_h - ey;
        if (k) {
            if (inp_snap_preview) {
                if (k == 'i') preview_click = true;
                else inp_hilite_entity(0, nullptr, 0), inp_hilite_entity(0, nullptr, 0);
            }
            if (inp_pick_preview) {
                if (k == ' ') preview_click = true;
                else restore_hilited();
            }
        }
        if (track && (inp_cursor_mode > 0 || inp_step_on) && (ex != px || ey != py)) {
            double wx, wy;
            view_px_to_world(ex, ey, &wx, &wy);
            // Stepping comes before the constraint, so the held coordinate equals the last point
            // exactly even when that point is off the step grid.
            inp_step_world(&wx, &wy);
            if (inp_cursor_mode > 0) inp_constrain_world(&wx, &wy);
            ex = view_world_to_px_x(wx);
            ey = view_world_to_px_y(wy);
        }
        if (k) {
            px = ex, py = ey, code = k;
            break;
        }
        // Compared after stepping, so moving within one step counts as no move and redraws
        // nothing.
        if (ex == px && ey == py) continue;
        // The XOR figures go first: the preview and the hook may paint the same dots, and erasing
        // over changed dots would leave remains.
        hide_cursor();
        hide_rubber();
        if (inp_pick_preview) pick_preview_at(ex, ey);
        else if (inp_snap_preview) inp_snap_preview_at(ex, ey);
        px = ex, py = ey;
        view_px_to_world(px, py, &inp_pointer_world[0], &inp_pointer_world[1]);
        if (inp_step_on) inp_step_world(&inp_pointer_world[0], &inp_pointer_world[1]);
        if (track && inp_motion_hook) inp_motion_hook(inp_pointer_world[0], inp_pointer_world[1]);
        show_cursor(kind, px, py);
        show_rubber(px, py);
        win_show_coords(0);
    }
    // The figures and the sector marker are gone on return, but an accepted label or highlight
    // stays until inp_track_marks_off or a mode 0 call.
    hide_cursor();
    hide_rubber();
    inp_sector_erase();
    inp_cursor_mode = kept_mode;
    *x = px, *y = py;
    // Leaves the pick box at the final point with the plain aperture, as the previews may have
    // widened it to twice that.
    inp_pick_box_at(px, py, inp_pick_aperture);
    // A pick-preview click was a blank and stays one.
    if (preview_click) code = track && !inp_pick_preview ? 'i' : ' ';
    inp_last_key_f7 = code == 193 || code == 218;
    *key = code;
    return result;
}
