/*
 * Turns a click, a key, a menu option, typed numbers or a macro event into one world point.
 * inp_get_point is the loop around it all: it goes to typed_coordinates while inp_point_state is
 * set, otherwise it tracks the pointer and passes option letters to entity_option or
 * asking_option. Their Outcome decides whether the point is taken, asked for again, given up or
 * reported as not found. A taken point passes through the cursor constraint and becomes
 * inp_last_point, from which later offsets and polar values count. Some options call inp_get_point
 * again, directly or through the measuring inputs, so shared values such as inp_last_point and
 * inp_snap_line can change while an outer call is still running.
 */
#include "command/inp_point.h"

#include <algorithm>
#include <cctype>
#define _USE_MATH_DEFINES
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "command/cmd_loop.h"
#include "command/inp_grid.h"
#include "command/inp_measure.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "command/mac.h"
#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/asoc_params.h"
#include "model2d/scr_arrow.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

double inp_last_point[2];
double inp_last_offset[2];
double inp_last_angle, inp_last_length;
// 0 takes points under the pointer; 1 reads coordinates from the user origin, 2 an offset and 3 an
// angle with a length from the last point. The value outlives a call, so the next point is asked
// for in the same way.
uint8_t inp_point_state;
// The option letter that replaces every printable key until it is set to 0.
int inp_sticky_option;
double* const inp_snap_grid = drw_values + DRW_VAL_SNAP;
// Enter turns any nonzero value into 2 and ends the point input, by which the owner of the drag
// can tell how it ended.
int inp_drag_state;
// While this is set, options that snap to a line leave that line in inp_snap_line. Each start of
// inp_get_point clears the result first, nested calls included.
uint8_t inp_snap_line_req;
EntityNode* inp_snap_line;
// Makes a preview click on a line yield its nearer end instead of the foot of the perpendicular.
uint8_t inp_prefer_ends;

enum { SNAP_PREVIEW_BYTE = 19, SNAP_PREVIEW_BIT = 0x10 };
// Filters for scr_pick_first. They are bit masks, so F_LINES_ARCS is F_LINES and F_ARCS combined:
// 0x4002 | 0x4004 = 0x4006.
enum { F_LINES = 0x4002, F_ARCS = 0x4004, F_LINES_ARCS = 0x4006, F_POINTS = 1, F_SYMBOLS_BLOCKS = 0x4808,
       F_SYMBOLS_BLOCKS_GROUPS = 0x5808 };

static bool preview_setting() { return (sys_settings[SNAP_PREVIEW_BYTE] & SNAP_PREVIEW_BIT) != 0; }

void inp_set_cursor_kind(int k)
{
    // Kind 1 has two shapes: shape 1 tells the user that the snap preview is working, and shape 2
    // is used while it is switched off or blocked.
    int shape = k == 0 ? 0 : k == 1 ? (preview_setting() && !inp_preview_blocked ? 1 : 2) : 3;
    win_set_pointer_shape(shape);
}

// ------------------------------------------------------------ option items

// Whether the option item of marker and letter may be chosen in input kind.
static bool option_item_enabled(int kind, char marker, int letter)
{
    bool preview = preview_setting();
    if (kind == 1) {
        if ((marker != '>' && marker != '`') || inp_preview_blocked) return false;
        // The item that cancels the sticky option can be chosen only while there is one.
        if (marker == '`' && letter == '0') return inp_sticky_option != 0;
        // Of the pair that switches the preview, just the one that would change something is
        // enabled.
        if (letter == '+') return !preview;
        if (letter == '-') return preview;
        return true;
    }
    if (kind == 2) return marker == '?';
    // Any other kind, 0 included, disables every item. This is how inp_update_option_items(0)
    // withdraws the options once tracking is over.
    if ((kind != 3 && kind != 4) || marker != '"') return false;
    static const struct { char letter; int32_t bit; } kind_bits[] = {
        {'A', 4}, {'C', 0x20}, {'D', 0x80}, {'L', 2}, {'N', 0x40}, {'P', 1}, {'S', 8}, {'^', 0x10}};
    letter = toupper(letter);
    if (letter == '+') return !preview;
    if (letter == '-') return preview;
    for (const auto& k : kind_bits)
        if (k.letter == letter) return (ent_sel_kinds & k.bit) != 0;
    // strchr also matches the terminating null, so an empty letter has to be ruled out first.
    if (kind == 4) return letter && strchr("IORU", letter) && (ent_sel_scope & 4);
    if (letter == 'X') return ent_selected_count > 0;
    return true;
}

static void update_area_items(char* area, int32_t size, const char* prefixes, OptionItemRule rule, void* context)
{
    // Walks the packed menu area block by block and item by item, using the sizes stored in it.
    // The condition keeps the block header within the area, and a null area is skipped.
    for (int32_t b = 0; area && b + MENU_BLOCK_NAME <= size;) {
        int32_t block_size = menu_get_int(area, b + MENU_BLOCK_SIZE);
        // A size that is not positive would keep the walk on the same spot forever, so it ends
        // here; the same holds for the items below.
        if (block_size <= 0) return;
        int32_t item = b + menu_get_int(area, b + MENU_BLOCK_FIRST);
        for (int32_t k = menu_get_int(area, b + MENU_BLOCK_COUNT); k > 0 && item + MENU_ITEM_LABEL < b + block_size;
             k--) {
            int32_t item_size = menu_get_int(area, item + MENU_ITEM_SIZE);
            if (item_size <= 0) break;
            const char* label = area + item + MENU_ITEM_LABEL;
            // The command text follows directly behind the label's terminating null. Its first
            // character is the marker and the second the letter given to the rule.
            const char* text = label + strlen(label) + 1;
            if (text[0] && strchr(prefixes, text[0])) {
                int32_t on = rule(context, text[0], (unsigned char)text[1]) ? 1 : 0;
                // Items are packed without regard to alignment, so the flag is copied in bytewise
                // rather than stored through an int pointer.
                memcpy(area + item + MENU_ITEM_ENABLED, &on, 4);   // packed little-endian
            }
            item += item_size;
        }
        b += block_size;
    }
}

void inp_set_option_items(const char* prefixes, OptionItemRule rule, void* context)
{
    update_area_items(menu_area_2d, menu_area_2d_size, prefixes, rule, context);
    // Both pointers may refer to one area, which is then updated once.
    if (menu_area_3d != menu_area_2d) update_area_items(menu_area_3d, menu_area_3d_size, prefixes, rule, context);
}

void inp_update_option_items(int kind)
{
    // The lambda captures nothing, so that it can serve as a plain rule function; kind reaches it
    // through the context pointer, which is used during this call only.
    inp_set_option_items(">`?\"", [](void* k, char marker, int letter) {
        return option_item_enabled(*(int*)k, marker, letter) ? 1 : 0;
    }, &kind);
}

void inp_prompt_point(const char* prompt)
{
    scr_prompt_clear();
    prompt_print(prompt);
    prompt_new_line();
    prompt_print(msg_text(MSG(213)));
    prompt_append(msg_text(MSG(214)));
    scr_prompt_cursor_off();
}

void inp_grid_node(double sx, double sy, double* x, double* y)
{
    // Rounds to the nearest multiple of the step, so 7.4 with a step of 5 becomes 5. A step of 0
    // or less leaves that axis as it is and avoids a division by zero.
    if (sx > 0) *x = std::round(*x / sx) * sx;
    if (sy > 0) *y = std::round(*y / sy) * sy;
}

void inp_typed_point(int state, const double* v, double* x, double* y)
{
    // State 1 counts from the user origin and 2 from the last point. Any other state reads v as an
    // angle in degrees and a length: (90, 10) from (3,4) gives (3,14).
    switch (state) {
    case 1: *x = view_user_origin[0] + v[0], *y = view_user_origin[1] + v[1]; break;
    case 2: *x = inp_last_point[0] + v[0], *y = inp_last_point[1] + v[1]; break;
    default: {
        double a = v[0] * M_PI / 180;
        double c = std::cos(a), s = std::sin(a);
        // Whole quarter turns give exact axis points.
        if (std::fabs(c) < 1e-15) c = 0;
        if (std::fabs(s) < 1e-15) s = 0;
        *x = inp_last_point[0] + v[1] * c, *y = inp_last_point[1] + v[1] * s;
        break;
    }
    }
}

// ------------------------------------------------------------ entity snaps

// The entity of the filter under the pick box; its segment for a line.
static EntityNode* pick_under(int32_t filter, int* segment, EntityNode** second = nullptr, int* seg2 = nullptr)
{
    // The filter is exchanged for this pick only and put back before returning, so an option
    // cannot change what later picks find.
    int32_t kept = scr_pick_filter;
    scr_pick_filter = filter;
    EntityNode* n = nullptr;
    scr_pick_first(&n);
    // scr_piece describes the latest pick, so it must be read before scr_pick_next moves on to the
    // second entity.
    if (segment) *segment = scr_piece;
    if (second) {
        EntityNode* m = n;
        *second = m && scr_pick_next(&m) ? m : nullptr;
        if (seg2) *seg2 = scr_piece;
    }
    scr_pick_filter = kept;
    return n;
}

static void line_seg(EntityNode* n, int segment, double* s)
{
    // Segments count from 1 and share their ends with their neighbours: segment 2 is read from
    // reals 2 to 5, and 0 is taken as the first.
    int k = segment > 0 ? segment - 1 : 0;
    for (int i = 0; i < 4; i++) s[i] = ent_real(n, 2 * k + i);
}

static ArcGeom arc_of(EntityNode* n)
{
    return {ent_real(n, 0), ent_real(n, 1), ent_real(n, 2), ent_real(n, 3), ent_real(n, 4)};
}

// The low seven bits of the type field are compared and the top bit is ignored. A null entity
// matches nothing.
static bool is_type(EntityNode* n, int t) { return n && (n->type & 0x7f) == t; }

static void note_snap_line(EntityNode* n)
{
    if (inp_snap_line_req && is_type(n, ENT_LINE)) inp_snap_line = n;
}

static void nearer_end(const double* s, double cx, double cy, double* x, double* y)
{
    // Squared distances are enough for a comparison. At equal distance the first end wins.
    bool first = geo_dist_sq(cx, cy, s[0], s[1]) <= geo_dist_sq(cx, cy, s[2], s[3]);
    *x = first ? s[0] : s[2], *y = first ? s[1] : s[3];
}

// The result of one key.
enum Outcome { GOT_POINT, AGAIN, ENDED, NOTHING };

// The message for NOTHING is kept here rather than shown at once, because inp_get_point leaves it
// out while a sticky option is active.
static int nothing_msg;

static Outcome not_found(int msg)
{
    nothing_msg = msg;
    return NOTHING;
}

// The crossing of the construction lines nearest to (cx, cy): of each
// family the line nearest to the point (a*x + b*y = d), every pair of
// families intersected.  0 with fewer than two families or only parallel ones.
static int cons_crossing(double cx, double cy, double* x, double* y)
{
    struct Family {
        const double* list;
        int count;
        double a, b;   // the line's normal; d is the list's value
    };
    double t1 = std::tan(cons_angle1 * M_PI / 180), t2 = std::tan(cons_angle2 * M_PI / 180);
    // Each count is limited to the capacity of its list, so a larger stored count cannot read past
    // the end. The angled families are written as y - t*x = d, where t is the tangent of the
    // angle.
    const Family families[4] = {{cons_horz_list, std::min((int)cons_horz_count, (int)CONS_HORZ_MAX), 0, 1},
                                {cons_vert_list, std::min((int)cons_vert_count, (int)CONS_VERT_MAX), 1, 0},
                                {cons_ang1_list, std::min((int)cons_ang1_count, (int)CONS_ANG_MAX), -t1, 1},
                                {cons_ang2_list, std::min((int)cons_ang2_count, (int)CONS_ANG_MAX), -t2, 1}};
    double d[4];
    bool present[4] = {};
    for (int f = 0; f < 4; f++) {
        // The line through the point has the offset a*cx + b*cy.
        double own = families[f].a * cx + families[f].b * cy, best = 1e300;
        for (int i = 0; i < families[f].count; i++) {
            // Within one family the lines are parallel, so the difference of offsets is
            // proportional to the distance and the smallest gap marks the nearest line.
            double gap = std::fabs(families[f].list[i] - own);
            if (gap < best) best = gap, d[f] = families[f].list[i], present[f] = true;
        }
    }
    double best = 1e300;
    int found = 0;
    for (int f = 0; f < 4; f++)
        for (int g = f + 1; g < 4; g++) {
            if (!present[f] || !present[g]) continue;
            const Family &p = families[f], &q = families[g];
            double det = p.a * q.b - q.a * p.b;
            // Two families with almost the same direction have no usable crossing, and dividing by
            // their determinant would give huge coordinates.
            if (std::fabs(det) < 1e-12) continue;
            // Cramer's rule for the two lines. For y = 3 (a = 0, b = 1) and x = 5 (a = 1, b = 0)
            // the determinant is -1, so ix = -5 / -1 = 5 and iy = -3 / -1 = 3.
            double ix = (d[f] * q.b - d[g] * p.b) / det, iy = (p.a * d[g] - q.a * d[f]) / det;
            double dist = geo_dist_sq(cx, cy, ix, iy);
            if (dist < best) best = dist, *x = ix, *y = iy, found = 1;
        }
    return found;
}

static Outcome entity_option(int key, double cx, double cy, bool from_preview, double* x, double* y)
{
    // Each case picks under the pick box and works out its point from the entity found. (cx, cy)
    // is the pointer in world units and settles which of several candidates is taken; x and y
    // count only with GOT_POINT.
    int seg = 0;
    double s[4];
    switch (key) {
    case 'L': {
        EntityNode* n = pick_under(F_LINES, &seg);
        if (!n) return not_found(MSG(224));
        note_snap_line(n);
        line_seg(n, seg, s);
        nearer_end(s, cx, cy, x, y);
        return GOT_POINT;
    }
    case 'M': {
        EntityNode* n = pick_under(F_LINES_ARCS, &seg);
        if (!n) return not_found(MSG(228));
        note_snap_line(n);
        if (is_type(n, ENT_LINE)) {
            line_seg(n, seg, s);
            *x = (s[0] + s[2]) / 2, *y = (s[1] + s[3]) / 2;
        } else {
            ArcGeom a = arc_of(n);
            double span = a.a1 - a.a0;
            // Arcs run from a0 up to a1, possibly past 360. From 350 to 10 the span is -340 + 360
            // = 20 and the middle lies at 360, which is 0 degrees. Equal angles count as a full
            // circle.
            if (span <= 0) span += 360;
            double m = (a.a0 + span / 2) * M_PI / 180, r = std::fabs(a.r);
            *x = a.cx + r * std::cos(m), *y = a.cy + r * std::sin(m);
        }
        return GOT_POINT;
    }
    case 'A': case '1': case '2': case '3': case '4': case '5': case '@': {
        EntityNode* n = pick_under(F_ARCS, &seg);
        if (!n) return not_found(key == '5' || key == '@' ? MSG(227) : MSG(229));
        ArcGeom a = arc_of(n);
        // The stored radius can carry a sign, so its absolute value is used wherever a distance
        // from the centre is needed.
        double r = std::fabs(a.r);
        if (key == 'A') {
            double e0x = a.cx + r * std::cos(a.a0 * M_PI / 180), e0y = a.cy + r * std::sin(a.a0 * M_PI / 180);
            double e1x = a.cx + r * std::cos(a.a1 * M_PI / 180), e1y = a.cy + r * std::sin(a.a1 * M_PI / 180);
            double e[4] = {e0x, e0y, e1x, e1y};
            nearer_end(e, cx, cy, x, y);
        } else if (key == '5' || key == '@') {
            *x = a.cx, *y = a.cy;
        } else {
            // Keys 1 to 4 stand for the right, top, left and bottom point of the circle, whether
            // or not the arc itself reaches that far.
            static const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
            int q = key - '1';
            *x = a.cx + dx[q] * r, *y = a.cy + dy[q] * r;
        }
        return GOT_POINT;
    }
    case 'P': {
        EntityNode* n = pick_under(F_POINTS, &seg);
        if (!n) return not_found(MSG(215));
        *x = ent_real(n, 0), *y = ent_real(n, 1);
        return GOT_POINT;
    }
    case 'Z': case 'S': {
        int32_t kept_scope = ent_sel_scope;
        // These picks need their own selection scope, which is put back right after the pick.
        ent_sel_scope = 0x4000;
        EntityNode* n = pick_under(key == 'Z' ? F_SYMBOLS_BLOCKS_GROUPS : F_SYMBOLS_BLOCKS, &seg);
        ent_sel_scope = kept_scope;
        if (!n) return not_found(key == 'Z' ? MSG(231) : MSG(230));
        *x = ent_real(n, 0), *y = ent_real(n, 1);
        if (key == 'S') {
            double best = 1e300;
            // S looks at the reals in pairs and takes the pair nearest to the pointer, whereas Z
            // stays with the first pair.
            for (int i = 0; i + 1 < n->n_reals; i += 2) {
                double d = geo_dist_sq(cx, cy, ent_real(n, i), ent_real(n, i + 1));
                if (d < best) best = d, *x = ent_real(n, i), *y = ent_real(n, i + 1);
            }
        }
        return GOT_POINT;
    }
    case 'O': {
        EntityNode* n = pick_under(F_LINES_ARCS, &seg);
        if (!n) return not_found(MSG(232));
        note_snap_line(n);
        if (is_type(n, ENT_ARC)) {
            ArcGeom a = arc_of(n);
            double d = std::atan2(cy - a.cy, cx - a.cx);
            // With the pointer exactly on the centre there is no direction, so the point at 0
            // degrees is used.
            if (cx == a.cx && cy == a.cy) d = 0;
            *x = a.cx + std::fabs(a.r) * std::cos(d), *y = a.cy + std::fabs(a.r) * std::sin(d);
        } else {
            line_seg(n, seg, s);
            // inp_prefer_ends matters for a click on a previewed line only; a typed O still gives
            // the foot of the perpendicular.
            if (from_preview && inp_prefer_ends) {
                nearer_end(s, cx, cy, x, y);
            } else {
                Seg2 l = {s[0], s[1], s[2], s[3]};
                // If no foot can be worked out, the start of the segment is used.
                if (geo_foot_point(cx, cy, &l, x, y) != 0) *x = s[0], *y = s[1];
            }
        }
        return GOT_POINT;
    }
    case 'X': {
        EntityNode* second = nullptr;
        int seg2 = 0;
        EntityNode* n = pick_under(F_LINES_ARCS, &seg, &second, &seg2);
        // The crossing needs two entities under the pick box. inp_isect_nearest then chooses by
        // the pointer among their crossings.
        if (!n || !second || !inp_isect_nearest(n, seg, second, seg2, cx, cy, x, y)) return not_found(MSG(237));
        return GOT_POINT;
    }
    case 'C':
        if (!cons_crossing(cx, cy, x, y)) return not_found(MSG(233));
        return GOT_POINT;
    default: break;
    }
    return AGAIN;
}

// ------------------------------------------------------------ options that ask again

// One real read in the prompt line under the message; shown is the default
// (nullptr: none shown).  1 read, 0 the input ended, 2 the first switch.
static int read_one_real(int msg, const double* shown, double* value, bool allow_switch)
{
    scr_prompt_clear();
    prompt_print(msg_text(msg));
    double v = shown ? *shown : 0;
    uint8_t kept = inp_switch_allowed;
    inp_switch_allowed = allow_switch;
    // Reset before reading, so that a hit left over from an earlier input is not mistaken for one
    // made here.
    inp_switch_hit = 0;
    prompt_read_real(shown != nullptr, 1, &v);
    inp_switch_allowed = kept;
    if (!sys_go_on) {
        if (!allow_switch || !inp_switch_hit) return 0;
        // The switch leaves value untouched. Flags are cleared so that the caller can start a
        // measurement instead of ending.
        inp_switch_hit = 0;
        sys_go_on = 1;
        return 2;
    }
    *value = v;
    return 1;
}

// A line or an arc picked with the prompt: the entity and the pick point;
// nullptr when the pick ended (the flags tell how).
static EntityNode* pick_kind(int msg, int32_t kinds, double* x, double* y)
{
    uint8_t flag = 1;
    int result = 0;
    double rect[4];
    EntityNode* n = nullptr;
    ent_sel_kinds = kinds;
    inp_pick_entity(msg_text(msg), 1, &flag, &result, rect, x, y, &n);
    // Requires both a running input and result 1, so a caller needs to test just the pointer. For
    // a line the pick also leaves the segment in inp_picked_segment.
    return sys_go_on && result == 1 ? n : nullptr;
}

// The point of a ray from (x0, y0) at deg degrees on a line or an arc:
// on a line where the ray meets it, on an arc the crossing on the arc
// nearer the start.  false when there is none.
static bool ray_point(double x0, double y0, double deg, EntityNode* n, double* x, double* y)
{
    double a = deg * M_PI / 180, dx = std::cos(a), dy = std::sin(a);
    Seg2 ray = {x0, y0, x0 + dx, y0 + dy};
    double c[4];
    bool ok[2] = {false, false};
    if (is_type(n, ENT_LINE)) {
        // Uses the segment of the latest pick, so nothing else may be picked between pick_kind and
        // this call.
        Seg2 l = {inp_picked_segment[0], inp_picked_segment[1], inp_picked_segment[2], inp_picked_segment[3]};
        ok[0] = geo_isect_lines2(&ray, &l, &c[0], &c[1]) == 0;
    } else {
        ArcGeom arc = arc_of(n);
        // A failed intersection can clear sys_go_on. Here that means merely that there is no
        // crossing, so the flag is put back afterwards.
        uint8_t f1 = 0, f2 = 0, kept = sys_go_on;
        geo_isect_line_arc(&ray, &arc, &c[0], &c[1], &c[2], &c[3], &f1, &f2);
        if (sys_go_on) ok[0] = f1 != 0, ok[1] = f2 != 0;
        sys_go_on = kept;
    }
    bool found = false;
    double best = 0;
    for (int i = 0; i < 2; i++) {
        // Only crossings ahead of the start, along the ray.
        if (!ok[i] || (c[2 * i] - x0) * dx + (c[2 * i + 1] - y0) * dy < -1e-9) continue;
        // Among the crossings ahead the nearest wins. From (0,0) at 0 degrees, crossings at x =
        // -3, 4 and 9 would leave the one at 4.
        double d = geo_dist_sq(x0, y0, c[2 * i], c[2 * i + 1]);
        if (!found || d < best) found = true, best = d, *x = c[2 * i], *y = c[2 * i + 1];
    }
    return found;
}

// Options #/6, T, B, F and G: they pick entities or read values of their
// own, so the command's prompt is shown anew afterwards.
static Outcome asking_option(int key, double cx, double cy, double* x, double* y)
{
    // Copied on entry, because the picks and measurements below go through inputs that can move
    // inp_last_point, while the construction must still start from the old one.
    double lx = inp_last_point[0], ly = inp_last_point[1];
    double px = 0, py = 0;
    Outcome out = GOT_POINT;
    switch (key) {
    case '#': case '6': {
        scr_mark_xcross(5, lx, ly);
        EntityNode* n = pick_kind(MSG(221), 2 | 4, &px, &py);
        if (!n) {
            out = ENDED;
            break;
        }
        if (is_type(n, ENT_LINE)) {
            Seg2 l = {inp_picked_segment[0], inp_picked_segment[1], inp_picked_segment[2], inp_picked_segment[3]};
            // The perpendicular from the last point onto the line, or the line's first end where
            // it cannot be worked out.
            if (geo_foot_point(lx, ly, &l, x, y) != 0) *x = l.x1, *y = l.y1;
        } else {
            ArcGeom a = arc_of(n);
            // An answer of 1 means no point towards the last point was found, and the rightmost
            // point of the circle is taken.
            if (geo_circle_toward(lx, ly, &a, x, y) == 1) *x = a.cx + std::fabs(a.r), *y = a.cy;
        }
        break;
    }
    case 'T': {
        scr_mark_xcross(5, lx, ly);
        EntityNode* n = pick_kind(MSG(219), 4, &px, &py);
        if (!n) {
            out = ENDED;
            break;
        }
        ArcGeom a = arc_of(n);
        // From inside the circle or on it there are no two tangents to choose between, so this is
        // reported as not found.
        if (geo_dist(lx, ly, a.cx, a.cy) <= std::fabs(a.r)) {
            out = not_found(MSG(220));
            break;
        }
        double t[4];
        uint8_t kept = sys_go_on;
        geo_tangent_pts(&a, lx, ly, &t[0], &t[1], &t[2], &t[3]);
        sys_go_on = kept;
        // Of the two points of contact the one nearer to where the arc was picked is taken, so the
        // user chooses the tangent by the pick.
        bool first = geo_dist_sq(px, py, t[0], t[1]) <= geo_dist_sq(px, py, t[2], t[3]);
        *x = first ? t[0] : t[2], *y = first ? t[1] : t[3];
        break;
    }
    case 'B': {
        scr_mark_xcross(5, lx, ly);
        for (;;) {
            double deg = inp_last_angle;
            int r = read_one_real(MSG(216), &inp_last_angle, &deg, true);
            if (r == 2) {
                // The switch lets the user measure the angle in the drawing instead of typing it.
                inp_get_angle(&deg);
                r = sys_go_on ? 1 : 0;
            }
            if (r == 0) {
                out = ENDED;
                break;
            }
            // Stored before the pick, so the angle is offered as the default again after a step
            // back.
            inp_last_angle = deg;
            EntityNode* n = pick_kind(MSG(217), 2 | 4, &px, &py);
            if (!n) {
                if (inp_back) {
                    inp_back = 0, sys_go_on = 1;
                    continue;
                }
                out = ENDED;
                break;
            }
            if (!ray_point(lx, ly, deg, n, x, y)) out = not_found(MSG(218));
            break;
        }
        break;
    }
    case 'F': {
        EntityNode* e[2] = {nullptr, nullptr};
        int seg[2] = {0, 0};
        double qx = 0, qy = 0;
        for (int step = 0; step < 2;) {
            e[step] = pick_kind(step ? MSG(235) : MSG(234), 2 | 4, step ? &qx : &px, step ? &qy : &py);
            if (e[step]) {
                // Has to be saved now, since the second pick overwrites inp_picked_segment_index.
                seg[step] = inp_picked_segment_index;
                step++;
                continue;
            }
            if (step == 1 && inp_back) {
                inp_back = 0, sys_go_on = 1, step = 0;
                continue;
            }
            break;
        }
        if (!sys_go_on || !e[1]) {
            out = ENDED;
            break;
        }
        // The position of the second pick decides which crossing is taken if there are several.
        if (!inp_isect_nearest(e[0], seg[0], e[1], seg[1], qx, qy, x, y)) out = not_found(MSG(236));
        break;
    }
    case 'G': {
        int sg = 0;
        EntityNode* n = pick_under(F_LINES, &sg);
        if (!n) {
            out = not_found(MSG(226));
            break;
        }
        double s[4];
        line_seg(n, sg, s);
        // The distance is measured from the end nearer to the pointer towards the other end, and a
        // mark shows the user which end that is.
        bool first = geo_dist_sq(cx, cy, s[0], s[1]) <= geo_dist_sq(cx, cy, s[2], s[3]);
        double bx = first ? s[0] : s[2], by = first ? s[1] : s[3];
        double ox = first ? s[2] : s[0], oy = first ? s[3] : s[1];
        scr_mark_xcross(32001, bx, by);
        double d = 0;
        int r = read_one_real(MSG(225), nullptr, &d, false);
        scr_mark_delete(32001);
        if (r == 0) {
            // A step back from the number returns to the point input itself rather than out of it.
            if (inp_back) {
                inp_back = 0, sys_go_on = 1;
                return AGAIN;
            }
            return ENDED;
        }
        double len = geo_dist(bx, by, ox, oy);
        // A segment without length has no direction to go along, and the division below would
        // fail; its end is the result.
        if (len <= 0) {
            *x = bx, *y = by;
            return GOT_POINT;
        }
        *x = bx + d * (ox - bx) / len, *y = by + d * (oy - by) / len;
        return GOT_POINT;
    }
    default: out = AGAIN; break;
    }
    scr_mark_delete(5);
    return out;
}

// ------------------------------------------------------------ typed coordinates

static Outcome typed_coordinates(const char* prompt, double* x, double* y)
{
    // Indexed by inp_point_state. Entry 0 is never used, as this function is called with a nonzero
    // state only.
    static const int state_msg[4] = {0, MSG(238), MSG(239), MSG(240)};
    int state = inp_point_state;
    scr_mark_xcross(5, inp_last_point[0], inp_last_point[1]);
    if (state == 1) scr_mark_plus(6, view_user_origin[0], view_user_origin[1]);
    scr_prompt_clear();
    prompt_print(prompt);
    prompt_new_line();
    prompt_print(msg_text(state_msg[state]));
    double v[2];
    // Defaults for the empty line: state 1 shows the last point relative to the user origin, so
    // (120,50) with the origin at (100,0) is offered as 20 and 50. The other states repeat the
    // previous offset, or angle and length.
    if (state == 1) v[0] = inp_last_point[0] - view_user_origin[0], v[1] = inp_last_point[1] - view_user_origin[1];
    else if (state == 2) v[0] = inp_last_offset[0], v[1] = inp_last_offset[1];
    else v[0] = inp_last_angle, v[1] = inp_last_length;
    uint8_t kept2 = inp_switch2_allowed, kept1 = inp_switch_allowed;
    // The second switch leads back to the pointer. In state 3 the first switch is allowed too and
    // leads to asking for angle and length separately.
    inp_switch2_allowed = 1;
    inp_switch2_hit = inp_switch_hit = 0;
    if (state == 3) inp_switch_allowed = 1;
    prompt_read_real(!inp_no_defaults, 2, v);
    inp_switch2_allowed = kept2;
    inp_switch_allowed = kept1;
    if (state == 3 && !sys_go_on && inp_switch_hit && !inp_switch2_hit) {
        // The angle and the distance asked one by one, each measurable.
        sys_go_on = 1;
        double from[2] = {inp_last_point[0], inp_last_point[1]};   // measuring moves it
        const double* shown = inp_no_defaults ? nullptr : &v[0];
        int r = read_one_real(MSG(241), shown, &v[0], true);
        if (r == 2) inp_get_angle(&v[0]);
        // The length is asked for only if the angle was not cancelled; a cancelled angle drops
        // through to the end test below.
        if (sys_go_on) {
            shown = inp_no_defaults ? nullptr : &v[1];
            r = read_one_real(MSG(242), shown, &v[1], true);
            if (r == 2) inp_get_distance(msg_text(MSG(243)), &v[1], 0);
        }
        inp_last_point[0] = from[0], inp_last_point[1] = from[1];
    }
    scr_mark_delete(5);
    scr_mark_delete(6);
    if (sys_go_on && prompt_enter_alone && inp_enter_ends == 1) {
        // Enter on the empty line ends the sequence, as Enter without a
        // point does under the pointer: the last point is not given again.
        inp_enter_ends = 2;
        sys_go_on = 0;
        return ENDED;
    }
    if (!sys_go_on) {
        if (!inp_switch2_hit) return ENDED;
        inp_switch2_hit = 0;
        sys_go_on = 1;
        // The second switch is no cancel: typing is turned off, and AGAIN makes the loop in
        // inp_get_point go on with the pointer.
        inp_point_state = 0;
        return AGAIN;
    }
    // Kept only after a successful entry, so a cancelled one does not change the next defaults.
    if (state == 2) inp_last_offset[0] = v[0], inp_last_offset[1] = v[1];
    if (state == 3) inp_last_angle = v[0], inp_last_length = v[1];
    inp_typed_point(state, v, x, y);
    return GOT_POINT;
}

// ------------------------------------------------------------ the input

static void end_input(uint8_t* which)
{
    // which is inp_break or inp_back; the flag must go with a cleared sys_go_on, as callers look
    // at that first.
    sys_go_on = 0;
    *which = 1;
}

static void apply_constraint(double* x, double* y)
{
    if (inp_constraint_hold || inp_cursor_mode <= 0) return;
    inp_constrain_world(x, y);
    if (inp_cursor_mode == 2 || inp_cursor_mode == 3) {
        // Modes 2 and 3 alternate with each point taken, and the coordinate display is refreshed
        // to show the new one. A held constraint or a mode of 0 or less leaves the point
        // unchanged.
        inp_cursor_mode = inp_cursor_mode == 2 ? 3 : 2;
        win_show_coords(2);
    }
}

// The drag hold: a dragged target that took a snap point (I with a label,
// or O) stays there while the pointer drags on within twice the pick
// aperture of where the point was taken, so that the snap is not lost to
// the next small movement.
static struct {
    bool on;
    int x, y;   // pixels, y from the bottom
} drag_hold;

static void drag_hold_start(int x, int y)
{
    if (inp_drag_input) drag_hold = {true, x, y};
}

// Whether the hold swallows this tracking result; any other result ends it.
static bool drag_hold_keeps(int result, int key, int x, int y)
{
    if (!drag_hold.on) return false;
    // The limit applies to each axis by itself. With an aperture of 5 and a hold at (100,100),
    // (110,92) is still swallowed, while (111,100) ends the hold and is handled normally.
    int reach = 2 * inp_pick_aperture;
    if (inp_drag_input && result == EVT_RESULT_MOTION && key == 'i' && std::abs(x - drag_hold.x) <= reach &&
        std::abs(y - drag_hold.y) <= reach)
        return true;
    drag_hold.on = false;
    return false;
}

// Returns with sys_go_on set and a point in x and y, or with it clear and both still 0, in which
// case inp_break, inp_back, inp_switch_hit or inp_enter_ends can tell why. prompt_flag works both
// ways: nonzero asks for the prompt to be drawn, and it comes back as 1 when typed entry returned
// to the pointer or an option with its own prompts has replaced it.
void inp_get_point(const char* prompt, int kind, uint8_t* prompt_flag, double* x, double* y)
{
    int kept_context = inp_context;
    inp_context = 1;
    ent_sel_scope = 0;
    *x = *y = 0;
    bool show_prompt = prompt_flag && *prompt_flag;
    if (prompt_flag) *prompt_flag = 0;
    int kept_letter = 0;   // a ">" item with "+": replaces the next printable key
    sys_go_on = 1;
    inp_snap_line = nullptr;
    for (;;) {
        inp_set_cursor_kind(1);
        // During a drag with the button held down the prompt is not redrawn.
        if (show_prompt && !(inp_drag_input && evt_button1_down)) inp_prompt_point(prompt);
        show_prompt = false;
        double px = 0, py = 0;
        Outcome out;
        int played = 0, record_at = -1;   // the macro player's answer, the point's record
        if (inp_point_state != 0) {
            out = typed_coordinates(prompt, &px, &py);
            if (out == AGAIN) {
                show_prompt = true;
                if (prompt_flag) *prompt_flag = 1;
                continue;
            }
        } else {
            inp_snap_preview = preview_setting() && !inp_preview_blocked;
            inp_point_active = 1;
            int ix = 0, iy = 0, key = 0, button = 0;
            double given[2] = {0, 0};   // a world point the macro gives
            played = mac_playing ? mac_replay_point(&ix, &iy, &key, &given[0], &given[1]) : 0;
            // A macro event counts as a pressed button. The preview is turned off for it, so the
            // replay does not depend on what happens to lie under the pointer.
            if (played == 1 || played == 2) {
                // Handled as if tracked, without the snap preview.
                button = 1;
                inp_snap_preview = 0;
            } else {
                do {
                    inp_update_option_items(1);
                    button = inp_track_pointer(kind, &ix, &iy, &key, 1);
                    inp_update_option_items(0);
                } while (drag_hold_keeps(button, key, ix, iy));
            }
            inp_point_active = 0;
            bool from_macro = played == 1 || played == 2;
            // Label and highlight are read before inp_hilite_entity is called and before an option
            // starts an input of its own. Macro events ignore both.
            bool label = !from_macro && inp_snap_label.letter != 0;
            double lx = inp_snap_label.x, ly = inp_snap_label.y;
            bool hilited = !from_macro && inp_hilite_node != nullptr;
            EntityNode* labelled = label ? inp_hilite_node : nullptr;
            // A waiting menu text: an option item.
            if (cmd_pending_text[0] == '>' || cmd_pending_text[0] == '`') {
                // The text consists of a marker, a letter and perhaps a '+'. ">L" acts at once,
                // ">L+" keeps L for the next printable key, and a text starting with '`' makes its
                // letter sticky, where the letter 0 cancels.
                int letter = toupper((unsigned char)cmd_pending_text[1]);
                bool later = cmd_pending_text[2] == '+';
                bool sticky = cmd_pending_text[0] == '`';
                cmd_pending_text[0] = 0;
                inp_break = inp_key_ready = 0;
                sys_go_on = 1;
                inp_hilite_entity(0, nullptr, 0), inp_hilite_entity(0, nullptr, 0);
                if (sticky) {
                    inp_sticky_option = letter == '0' ? 0 : letter;
                    continue;
                }
                if (later) {
                    kept_letter = letter;
                    continue;
                }
                key = letter;
            }
            if (key >= 32 && key <= 126) {
                // A kept letter is used up by one key and goes before the sticky one, which stays.
                // Clicks are affected as well, since they arrive as the letter i.
                if (kept_letter) key = kept_letter, kept_letter = 0;
                else if (inp_sticky_option) key = inp_sticky_option;
            }
            double cx, cy;
            view_px_to_world(ix, iy, &cx, &cy);
            inp_step_world(&cx, &cy);
            // A world point from the macro replaces the tracked position and is handled as a
            // click, so no rounding through pixels takes place.
            if (played == 2) cx = given[0], cy = given[1], key = 'i';
            bool from_preview = false;
            // Without a button result the key becomes j, which takes the plain position and passes
            // by the snap label.
            if ((key == 'i' || key == 'I') && !button) key = 'j';
            else if ((key == 'i' || key == 'I') && inp_snap_preview && !label && hilited) {
                // A click on a highlighted entity without a label is treated as option O, with the
                // pick box set at the click at twice the aperture.
                inp_pick_box_at(ix, iy, 2 * inp_pick_aperture);
                key = 'o', from_preview = true;
            }
            inp_hilite_entity(0, nullptr, 0), inp_hilite_entity(0, nullptr, 0);
            inp_snap_preview = 0;
            if (mac_recording) {
                // A click on a labelled snap point is recorded as its letter.
                int recorded = (key == 'i' || key == 'I') && label ? inp_snap_label.letter : key;
                if (key >= 32 && key <= 126 && !(key == 'i' && inp_drag_input)) mac_record_note(prompt, "", "");
                record_at = mac_record_point(ix, iy, recorded, cx, cy);
                // Clicks and the grid node keep the point found; a letter
                // keeps where it picked.
                if (!strchr("iIjJ ", recorded)) record_at = -1;
            }
            if (key == 168) key = '6';
            if (key == 136) key = '5';
            int up = key < 128 ? toupper(key) : key;
            out = AGAIN;
            switch (up) {
            case 10: case 13:
                if (inp_drag_state) {
                    inp_drag_state = 2;
                    sys_go_on = 0;
                    out = ENDED;
                } else if (inp_enter_ends == 1) {
                    // Enter without a point ends the command's sequence.
                    inp_enter_ends = 2;
                    sys_go_on = 0;
                    out = ENDED;
                } else {
                    scr_beep();
                }
                break;
            case 27: end_input(&inp_break); out = ENDED; break;
            case 127: end_input(&inp_back); out = ENDED; break;
            case ' ':
                px = cx, py = cy;
                inp_grid_node(inp_snap_grid[0], inp_snap_grid[1], &px, &py);
                out = GOT_POINT;
                break;
            case '+': case '-': {
                bool on = up == '+';
                // A request for the state already in force, or one made while the preview is
                // blocked, is answered with a beep.
                if (inp_preview_blocked || preview_setting() == on) scr_beep();
                else if (on) sys_settings[SNAP_PREVIEW_BYTE] |= SNAP_PREVIEW_BIT;
                else sys_settings[SNAP_PREVIEW_BYTE] &= (uint8_t)~SNAP_PREVIEW_BIT;
                inp_set_cursor_kind(1);
                break;
            }
            case 'I':
                if (label) {
                    px = lx, py = ly;
                    note_snap_line(labelled);
                    out = GOT_POINT;
                    drag_hold_start(ix, iy);
                    break;
                }
                [[fallthrough]];
            case 'J': px = cx, py = cy, out = GOT_POINT; break;
            // Moves the user origin to the pointer. The outcome stays AGAIN, so the command still
            // waits for its point.
            case 'Q': view_user_origin[0] = cx, view_user_origin[1] = cy; break;
            case 'W': {
                uint8_t flag = 1;
                double ox, oy;
                // The new origin is asked for by a nested call. Cancelling it ends the outer input
                // as well, with the flags of the nested one.
                inp_get_point(msg_text(MSG(167)), 1, &flag, &ox, &oy);
                if (!sys_go_on) {
                    out = ENDED;
                    break;
                }
                view_user_origin[0] = ox, view_user_origin[1] = oy;
                break;
            }
            case 'E': {
                double a[2], b[2];
                for (int step = 0; step < 2;) {
                    uint8_t flag = 1;
                    if (step == 1) {
                        scr_set_ref_point(a[0], a[1]);
                        inp_rubber_line(1);
                    }
                    // Both points can use every option of the point input. A step back from the
                    // second returns to the first.
                    inp_get_point(msg_text(step ? MSG(223) : MSG(222)), 1, &flag, step ? &b[0] : &a[0],
                                  step ? &b[1] : &a[1]);
                    if (step == 1) inp_rubber_line(0);
                    if (sys_go_on) {
                        step++;
                        continue;
                    }
                    if (step == 1 && inp_back) {
                        inp_back = 0, sys_go_on = 1, step = 0;
                        continue;
                    }
                    break;
                }
                if (!sys_go_on) {
                    out = ENDED;
                    break;
                }
                // The middle of the two points: (2,2) and (8,4) give (5,3).
                px = (a[0] + b[0]) / 2, py = (a[1] + b[1]) / 2;
                out = GOT_POINT;
                break;
            }
            case 'K': case 'D': case 'R':
                // Only the state changes here; the next pass of the loop then reads typed
                // coordinates.
                inp_point_state = up == 'K' ? 1 : up == 'D' ? 2 : 3;
                inp_rubber_line(0);
                break;
            default:
                if (mac_played_switch(played, key)) {
                    out = ENDED;
                } else if (up < 32 && !(cmd_switch_mode == CMD_SWITCH_ACCEPTED && cmd_ctrl_key_switches_drawing(up))) {
                    sys_go_on = 0, inp_break = 1, inp_pending_key = (uint8_t)up;
                    out = ENDED;
                } else if (up < 32 || up >= 128) {
                    // The drawing switch's control key, where the command
                    // takes a switch of drawings, is a hot key: the command
                    // goes on in the drawing chosen.
                    inp_run_hot_key(up);
                    if (!sys_go_on) {
                        out = ENDED;
                        break;
                    }
                    // After the hot key the rubber line is set up again from its world point,
                    // since its earlier position on the screen may no longer fit.
                    if (inp_rubber_world_origin) {
                        scr_set_ref_point(inp_rubber_world_pt[0], inp_rubber_world_pt[1]);
                        inp_rubber_line(1);
                    }
                } else if (strchr("LMA12345@PZSOXC", up)) {
                    out = entity_option(up, cx, cy, from_preview, &px, &py);
                    if (up == 'O' && out == GOT_POINT) drag_hold_start(ix, iy);
                } else if (strchr("#6TBFG", up)) {
                    out = asking_option(up, cx, cy, &px, &py);
                    // These options write their own prompts over the command's, which the caller
                    // learns through the flag.
                    if (prompt_flag) *prompt_flag = 1;
                } else {
                    if (!mac_playing) scr_beep();
                }
                break;
            }
            if (out == NOTHING) {
                // With a sticky option a miss is no error: the plain pointer position is taken and
                // no message interrupts the work.
                if (inp_sticky_option) {
                    px = cx, py = cy;
                    out = GOT_POINT;
                } else {
                    dlg_message(msg_text(nothing_msg), 1);
                    if (inp_break) {
                        sys_go_on = 0;
                        out = ENDED;
                    } else {
                        sys_go_on = 1;
                        out = AGAIN;
                    }
                }
            }
            inp_set_cursor_kind(1);
            // Recorded before apply_constraint runs. A replayed point goes through the constraint
            // itself, so the record must hold the unconstrained one.
            if (out == GOT_POINT && sys_go_on) mac_record_point_final(record_at, px, py);
            mac_confirm_stop(played);
        }
        if (out == AGAIN) {
            show_prompt = true;
            continue;
        }
        if (out == GOT_POINT && sys_go_on) {
            apply_constraint(&px, &py);
            *x = px, *y = py;
            // The constrained point is stored, so that relative input continues from the point the
            // caller really received.
            inp_last_point[0] = px, inp_last_point[1] = py;
        }
        break;
    }
    inp_context = kept_context;
}
