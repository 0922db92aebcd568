/*
 * Builds its inputs as small loops over pointer tracking, entity picking and inp_get_point, and
 * hands the points they yield to pure functions that work out the rectangle, window mode or angle.
 * sys_go_on carries the outcome: an input sets it on entry, and once it is cleared inp_back,
 * inp_break or inp_switch_hit tells why, so the loops test those flags to step back, toggle a
 * variant or give up. The distance and angle inputs run between measure_begin and measure_end,
 * because they can be called in the middle of another prompt. The rectangle and segment inputs ask
 * a playing macro first and record what they took while a macro is being recorded.
 */
#include "command/inp_measure.h"

#include <cctype>
#define _USE_MATH_DEFINES
#include <cmath>
#include <cstdio>
#include <cstring>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "command/mac.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

double inp_last_distance;
double inp_last_measured_angle;
double inp_picked_segment[4];
int inp_picked_segment_index;
uint8_t inp_drag_direction;
uint8_t inp_sel_window_only;

// ------------------------------------------------------------ rules

void inp_normalise_rect(double* w, int* p)
{
    // Either array may be null and is then skipped. The axes are swapped independently, so corners
    // (5,1) and (2,7) become (2,1) and (5,7); equal coordinates stay equal.
    if (w) {
        if (w[0] > w[2]) std::swap(w[0], w[2]);
        if (w[1] > w[3]) std::swap(w[1], w[3]);
    }
    if (p) {
        if (p[0] > p[2]) std::swap(p[0], p[2]);
        if (p[1] > p[3]) std::swap(p[1], p[3]);
    }
}

int inp_drag_mode_for(int x0, int y0, int x1, int y1, const int* modes)
{
    // A drag without movement along an axis counts as right or up, so a click on one spot uses
    // modes[0]. From (10,10) to (4,20) right is false and up is true, which selects modes[2].
    bool right = x1 >= x0, up = y1 >= y0;
    return modes[right ? (up ? 0 : 1) : (up ? 2 : 3)];
}

static double deg_of(double dy, double dx) { return std::atan2(dy, dx) * 180 / M_PI; }

// Within -180..180.
static double fold(double a)
{
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    // Both ends of the range are kept, so 180 and -180 are returned as they are, while 225 becomes
    // -135.
    return a;
}

double inp_angle_two_points(double x0, double y0, double x1, double y1, int turned)
{
    // Points within geo_tol_point have no usable direction. The value -1e9 lies far outside the
    // folded range, so a caller can tell it from an angle by a plain comparison.
    if (geo_dist(x0, y0, x1, y1) <= geo_tol_point) return -1e9;
    return fold(deg_of(y1 - y0, x1 - x0) + (turned ? 90 : 0));
}

// Works out the direction first, adds the quarter turn, and then tests the cosine or sine of the
// result to see in which half-plane it points. A segment from (0,0) to (10,0) gives 0; for the
// left side the cosine 1 is positive, so it is flipped to 180.
double inp_angle_segment_side(const double* s, int side, int turned)
{
    double dx = s[2] - s[0], dy = s[3] - s[1];
    double a = (dx == 0 && dy == 0) ? 0 : deg_of(dy, dx);
    a = fold(a + (turned ? 90 : 0));
    double r = a * M_PI / 180, c = std::cos(r), sn = std::sin(r);
    // A direction lying on the border between the half-planes must not flip on rounding noise. A
    // vertical segment has a cosine near 6e-17 instead of 0, and with this margin it keeps its 90
    // for both left and right.
    const double eps = 1e-12;
    bool flip = false;
    switch (side) {
    case INP_SIDE_LEFT: flip = c > eps; break;
    case INP_SIDE_RIGHT: flip = c < -eps; break;
    case INP_SIDE_UP: flip = sn < -eps; break;
    case INP_SIDE_DOWN: flip = sn > eps; break;
    default: break;
    }
    if (flip) a = fold(a + 180);
    // Removes the residue that folding and turning can leave, so that a horizontal result is
    // exactly 0.
    if (std::fabs(a) < 1e-12) a = 0;
    return a;
}

double inp_angle_arms(double vx, double vy, double x1, double y1, double x2, double y2)
{
    // The direction of the second arm minus that of the first, both from atan2, so the raw
    // difference can reach 360 either way. Arms at 170 and -170 differ by -340, which becomes 20.
    double a = deg_of(y2 - vy, x2 - vx) - deg_of(y1 - vy, x1 - vx);
    if (a > 180) a = 360 - a;   // as the rule stands: above 180 becomes 360 minus it
    else if (a < -180) a += 360;
    return a;
}

// ------------------------------------------------------------ prompts and menus

void inp_rect_prompt(int kind, const char* prompt)
{
    scr_prompt_clear();
    // Clearing must come first, since the message parts after it are added one behind the other;
    // the window-only notice precedes them and the switch hint for kind 2 follows.
    if (inp_sel_window_only) prompt_print(msg_text(MSG(5729)));
    prompt_append(msg_text(MSG(97)));
    prompt_append(" ");
    prompt_print(prompt);
    prompt_print(msg_text(MSG(98)));
    if (kind == 2) prompt_print(msg_text(MSG(1843)));
    scr_prompt_cursor_off();
}

// The numbered menu: 1..n, or 0 (sys_go_on clear after Esc or a step back).
static int menu(int n, const int* numbers)
{
    // ngmenu1 answers with a character, so '3' becomes 3. Whatever lies outside '1' to '0' + n is
    // reported as 0.
    int k = ngmenu1(n, 1, numbers);
    return k >= '1' && k <= '0' + n ? k - '0' : 0;
}

int inp_ask_region_mode()
{
    static const int items[] = {MSG(252), MSG(284), MSG(285), MSG(286), MSG(287)};
    int k = menu(4, items);
    // The mode is stored as 1 to 4 but returned as 0 to 3. When the menu gives no choice the
    // earlier mode stays; a stored value out of range becomes 2, so 1 is returned. A caller has to
    // look at sys_go_on to learn that the menu was left.
    if (k) inp_region_mode = k;
    if (inp_region_mode < 1 || inp_region_mode > 4) inp_region_mode = 2;
    return inp_region_mode - 1;
}

// ------------------------------------------------------------ rectangle

// One corner: 1 taken, 0 the input ended (flags set), -1 back to the first.
static int read_corner(int figure, int kind, bool second, bool* switch_ignored, int* px, int* py)
{
    for (;;) {
        int key = 0;
        inp_track_pointer(figure, px, py, &key, 1);
        // A click arrives as the letter i, and the space bar takes the corner as well; px and py
        // already hold the tracked position.
        if (key == 'i' || key == 'I' || key == ' ') return 1;
        if (key == 27) return sys_go_on = 0, inp_break = 1, 0;
        if (key == 127) {
            // Stepping back from the second corner is handled inside the rectangle input, so no
            // flag is set. From the first corner it leaves the input, and inp_back tells the
            // caller.
            if (second) return -1;
            return sys_go_on = 0, inp_back = 1, 0;
        }
        if (key == 190) {
            // The switch key ends the input for kind 2 alone, with inp_switch_hit set so that the
            // caller can change to its other way of input.
            if (kind == 2) return sys_go_on = 0, inp_switch_hit = 1, 0;
            if (*switch_ignored) continue;
            *switch_ignored = true;
            continue;
        }
        // Any other control key ends the input but is kept in inp_pending_key, so the keystroke is
        // not lost. Enter is excepted and falls through to the beep.
        if (key < 32 && key != 13 && key != 10) return sys_go_on = 0, inp_break = 1, inp_pending_key = (uint8_t)key, 0;
        if (key >= 128) {
            inp_run_hot_key(key);
            // A hot key may itself end the input. Its flags are already set then, so they are left
            // alone.
            if (!sys_go_on) return 0;
            continue;
        }
        scr_beep();
    }
}

// A playing macro gives the whole rectangle: true when it answered.
static bool rectangle_from_macro(double* world, int* pixels, int* played)
{
    double r[4];
    *played = mac_next_event(MAC_REGION, nullptr, nullptr, nullptr, r);
    // Below 1 the macro had nothing to give, and the rectangle is taken by hand. The array is
    // written by answer 1 only.
    if (*played < 1) return false;
    if (*played == 1) {
        for (int i = 0; i < 4; i++) world[i] = r[i];
        // The macro holds world coordinates, so the pixel corners are worked out with the view in
        // force now, which may differ from the view at recording.
        pixels[0] = view_world_to_px_x(r[0]), pixels[1] = view_world_to_px_y(r[1]);
        pixels[2] = view_world_to_px_x(r[2]), pixels[3] = view_world_to_px_y(r[3]);
        inp_normalise_rect(world, pixels);
    }
    return true;
}

void inp_get_rectangle(double* world, int* pixels, int kind, int quiet, int given, int gx, int gy)
{
    int played = 0;
    sys_go_on = 1;
    if (mac_playing && rectangle_from_macro(world, pixels, &played)) {
        inp_context = 0;
        return;
    }
    // The snap and drag previews belong to the input that may be running around this one. They are
    // kept here, switched off while corners are tracked, and put back on the common way out below.
    uint8_t kept_drag = inp_drag_input, kept_snap = inp_snap_preview, kept_pick = inp_pick_preview;
    uint8_t kept_blocked = inp_preview_blocked;
    inp_drag_input = inp_snap_preview = inp_pick_preview = 0;
    inp_preview_blocked = 1;
    win_set_pointer_shape(2);
    inp_context = kind == 0 ? 13 : 12;
    sys_go_on = 1;
    bool ignored = false;
    // With given set, (gx, gy) is the first corner in pixels and the loop goes straight to the
    // second.
    int x0 = gx, y0 = gy, x1 = 0, y1 = 0;
    for (;;) {
        if (!given) {
            if (!quiet) inp_rect_prompt(kind, msg_text(MSG(104)));
            if (read_corner(1, kind, false, &ignored, &x0, &y0) != 1) break;
        }
        if (!quiet) inp_rect_prompt(kind, msg_text(MSG(107)));
        inp_set_rubber_origin(x0, y0);
        int r = read_corner(2, kind, true, &ignored, &x1, &y1);
        if (r == -1) {
            // Stepping back discards a corner supplied by the caller too: from here on the first
            // corner is asked for by hand.
            given = 0;
            continue;
        }
        if (r != 1) break;
        // The drag direction has to be read before inp_normalise_rect sorts the corners, as
        // afterwards each drag looks like one to the right and up.
        if (inp_drag_direction) inp_region_mode = inp_drag_mode_for(x0, y0, x1, y1, sel_window_modes);
        view_px_to_world(x0, y0, &world[0], &world[1]);
        view_px_to_world(x1, y1, &world[2], &world[3]);
        pixels[0] = x0, pixels[1] = y0, pixels[2] = x1, pixels[3] = y1;
        inp_normalise_rect(world, pixels);
        break;
    }
    inp_drag_input = kept_drag, inp_snap_preview = kept_snap, inp_pick_preview = kept_pick;
    inp_preview_blocked = kept_blocked;
    win_set_pointer_shape(0);
    inp_context = 0;
    if (mac_recording) mac_record_event(MAC_REGION, 4, nullptr, nullptr, nullptr, world);
    mac_confirm_stop(played);
}

// ------------------------------------------------------------ segment and side

int inp_pick_segment_side(const char* prompt, int* side)
{
    // Loops until L, R, U or D is pressed over a line, or the input is ended. The return value is
    // 0 in each case, so callers test sys_go_on; the segment is left in inp_picked_segment and
    // side is written on success alone.
    int kept_context = inp_context;
    inp_context = 2;
    int32_t kept_filter = scr_pick_filter;
    ent_sel_scope = 0;
    scr_prompt_clear();
    prompt_print(prompt);
    prompt_print(msg_text(MSG(244)));
    sys_go_on = 1;
    for (;;) {
        win_set_pointer_shape(2);
        int x, y, key = 0;
        int played = mac_playing ? mac_replay_segment(&x, &y, &key) : 0;
        if (played != 1) {
            inp_update_option_items(2);
            inp_track_pointer(1, &x, &y, &key, 0);
            inp_update_option_items(0);
        }
        // A waiting text that starts with '?' is a menu choice whose second character stands for
        // the key. The break and key flags are cleared and sys_go_on set again, so that it is
        // handled like a typed letter.
        if (played != 1 && cmd_pending_text[0] == '?') {
            key = cmd_pending_text[1];
            cmd_pending_text[0] = 0;
            inp_break = inp_key_ready = 0;
            sys_go_on = 1;
        }
        if (mac_recording) {
            if (key >= 32 && key <= 126) mac_record_note(prompt, "", "");
            mac_record_segment(x, y, key);
        }
        mac_confirm_stop(played);
        // toupper is applied to plain characters only; codes from 128 up are hot keys and must
        // reach inp_run_hot_key unchanged.
        int up = key < 128 ? toupper(key) : key;
        if (up == 27) { sys_go_on = 0, inp_break = 1; break; }
        if (up == 127) { sys_go_on = 0, inp_back = 1; break; }
        if (up < 32 && up != 13 && up != 10) { sys_go_on = 0, inp_break = 1, inp_pending_key = (uint8_t)up; break; }
        if (up >= 128) {
            inp_run_hot_key(up);
            if (!sys_go_on) break;
            continue;
        }
        // The order of the letters must match the INP_SIDE values, because the index is added to
        // INP_SIDE_LEFT: R has index 1 and gives 11, which is INP_SIDE_RIGHT.
        const char* sides = "LRUD";
        const char* at = up ? strchr(sides, up) : nullptr;
        if (!at) {
            scr_beep();
            continue;
        }
        // The filter is changed just for this pick and restored at once, before any branch can
        // leave the loop.
        scr_pick_filter = 0x4002;
        EntityNode* n = nullptr;
        scr_pick_first(&n);
        scr_pick_filter = kept_filter;
        if (!n) {
            dlg_message(msg_text(MSG(245)), 1);
            // The message box may be left with a break, which ends the input. Otherwise sys_go_on
            // is set again and the prompt returns with another hint.
            if (inp_break) { sys_go_on = 0; break; }
            sys_go_on = 1;
            scr_prompt_clear();
            prompt_print(prompt);
            prompt_print(msg_text(MSG(246)));
            continue;
        }
        // Pieces count from 1 and neighbours share an end, so piece 3 starts at real 4 and reads
        // reals 4 to 7. A piece number of 0 is read as the first piece.
        int k = scr_piece > 0 ? scr_piece - 1 : 0;
        for (int i = 0; i < 4; i++) inp_picked_segment[i] = ent_real(n, 2 * k + i);
        inp_picked_segment_index = scr_piece;
        *side = INP_SIDE_LEFT + (int)(at - sides);
        break;
    }
    win_set_pointer_shape(0);
    inp_context = kept_context;
    return 0;
}

// ------------------------------------------------------------ distance

struct MeasureSave {
    // Holds what measure_begin overwrites, so that a measurement started within another input can
    // hand that input its state back.
    int32_t kinds, scope;
    uint8_t state;
    PromptSave prompt;
    bool prompt_saved;
};

static void measure_begin(MeasureSave& s, int context)
{
    inp_context = context;
    s.kinds = ent_sel_kinds, s.scope = ent_sel_scope;
    s.state = inp_point_state;
    // The measured points start under the pointer even when the surrounding input was taking typed
    // coordinates.
    inp_point_state = 0;
    // While inp_measuring is set the prompt is not saved here. The decision is remembered, because
    // measure_end must restore exactly when a copy was made, even if the flag has changed by then.
    s.prompt_saved = !inp_measuring;
    if (s.prompt_saved) prompt_save_restore(&s.prompt, 0);
    inp_rubber_line(0);
}

static void measure_end(MeasureSave& s)
{
    ent_sel_kinds = s.kinds, ent_sel_scope = s.scope;
    inp_point_state = s.state;
    if (s.prompt_saved) prompt_save_restore(&s.prompt, 1);
    inp_rubber_line(0);
}

static void joined(char* out, size_t size, const char* a, int msg)
{
    // A null prompt counts as empty, and a text longer than the buffer is cut off.
    snprintf(out, size, "%s%s", a ? a : "", msg_text(msg));
}

void inp_get_distance(const char* prompt, double* result, int kind)
{
    // Asks for two points and writes result only when both were given; otherwise it stays
    // untouched and sys_go_on is clear. Kind 0 is the straight distance, 1 the difference in x and
    // 2 the difference in y.
    int kept_context = inp_context;
    MeasureSave s;
    measure_begin(s, 14);
    int sign = 1;
    char text[512];
    double a[2] = {0, 0}, b[2] = {0, 0};
    for (int step = 0; step < 2;) {
        uint8_t flag = 1;
        if (step == 0) {
            joined(text, sizeof text, prompt, MSG(110));
            inp_get_point(text, 1, &flag, &a[0], &a[1]);
            if (!sys_go_on) break;
            step = 1;
            continue;
        }
        // Offsets and polar values typed for the second point count from inp_last_point, so it is
        // set to the first point on every pass, including the one after a switch.
        inp_last_point[0] = a[0], inp_last_point[1] = a[1];
        joined(text, sizeof text, prompt, kind ? MSG(3623) : sign > 0 ? MSG(111) : MSG(112));
        scr_set_ref_point(a[0], a[1]);
        inp_rubber_line(1);
        uint8_t kept_allowed = inp_switch_allowed;
        // The switch reverses the sign, which has a use for the straight distance alone, as kinds
        // 1 and 2 get their sign from the points. The caller's permission is put back right after
        // the point.
        inp_switch_allowed = kind == 0;
        inp_switch_hit = 0;
        inp_get_point(text, 1, &flag, &b[0], &b[1]);
        inp_switch_allowed = kept_allowed;
        inp_rubber_line(0);
        if (sys_go_on) break;
        if (inp_switch_hit && kind == 0) {
            // A switch is no end of the input: the flags are reset, the sign is reversed and the
            // second point is asked for again with the other prompt.
            inp_switch_hit = 0, sys_go_on = 1, sign = -sign;
            continue;
        }
        if (inp_back) {
            inp_back = 0, sys_go_on = 1, step = 0;
            continue;
        }
        break;
    }
    if (sys_go_on) {
        // From (10,5) to (4,13) kind 0 gives 10, or -10 after a switch, kind 1 gives -6 and kind 2
        // gives 8.
        double d = kind == 1 ? b[0] - a[0] : kind == 2 ? b[1] - a[1] : sign * geo_dist(a[0], a[1], b[0], b[1]);
        *result = d;
        inp_last_distance = d;
        inp_last_point[0] = b[0], inp_last_point[1] = b[1];
    }
    measure_end(s);
    inp_context = kept_context;
}

// ------------------------------------------------------------ angle

static bool two_points_way(double* out)
{
    // Each press of the switch toggles the extra 90 degrees while the first point is kept. It also
    // survives a step back to the first point.
    int turned = 0;
    double a[2], b[2];
    for (int step = 0; step < 2;) {
        uint8_t flag = 1;
        if (step == 0) {
            inp_get_point(msg_text(MSG(118)), 1, &flag, &a[0], &a[1]);
            if (!sys_go_on) return false;
            step = 1;
            continue;
        }
        scr_set_ref_point(a[0], a[1]);
        inp_rubber_line(1);
        uint8_t kept_allowed = inp_switch_allowed;
        inp_switch_allowed = 1;
        inp_switch_hit = 0;
        inp_get_point(msg_text(turned ? MSG(120) : MSG(119)), 1, &flag, &b[0], &b[1]);
        inp_switch_allowed = kept_allowed;
        inp_rubber_line(0);
        if (!sys_go_on) {
            if (inp_switch_hit) {
                inp_switch_hit = 0, sys_go_on = 1, turned = !turned;
                continue;
            }
            if (inp_back) {
                inp_back = 0, sys_go_on = 1, step = 0;
                continue;
            }
            return false;
        }
        double ang = inp_angle_two_points(a[0], a[1], b[0], b[1], turned);
        // Tests for the -1e9 that inp_angle_two_points returns for coinciding points; a real angle
        // is never below -180.
        if (ang < -1e8) {
            dlg_message(msg_text(MSG(121)), 1);
            if (inp_break) return sys_go_on = 0, false;
            // After the message both points are asked for again.
            sys_go_on = 1, step = 0;
            continue;
        }
        *out = ang;
        return true;
    }
    return false;
}

static bool segment_way(double* out)
{
    int turned = 0;
    for (;;) {
        int side = 0;
        uint8_t kept_allowed = inp_switch_allowed;
        inp_switch_allowed = 1;
        inp_switch_hit = 0;
        inp_pick_segment_side(msg_text(turned ? MSG(117) : MSG(116)), &side);
        inp_switch_allowed = kept_allowed;
        if (!sys_go_on) {
            if (inp_switch_hit) {
                // The toggle starts the pick afresh with the other prompt. A step back is not
                // handled here, so false is returned with inp_back set and inp_get_angle goes back
                // to its menu.
                inp_switch_hit = 0, sys_go_on = 1, turned = !turned;
                continue;
            }
            return false;
        }
        *out = inp_angle_segment_side(inp_picked_segment, side, turned);
        return true;
    }
}

// The foot of the perpendicular from the pick point on the picked line.
static bool pick_line_foot(int msg, Seg2* line, double* fx, double* fy)
{
    for (;;) {
        scr_prompt_clear();
        prompt_print(msg_text(msg));
        int x, y, key = 0;
        inp_track_pointer(1, &x, &y, &key, 1);
        if (key == 27) return sys_go_on = 0, inp_break = 1, false;
        if (key == 127) return sys_go_on = 0, inp_back = 1, false;
        if (key != 'i' && key != ' ') {
            scr_beep();
            continue;
        }
        int32_t kept = scr_pick_filter;
        scr_pick_filter = 0x4002;
        EntityNode* n = nullptr;
        scr_pick_first(&n);
        scr_pick_filter = kept;
        if (!n) {
            scr_beep();
            continue;
        }
        // Same numbering as in inp_pick_segment_side: piece p has its ends at reals 2(p - 1) to
        // 2(p - 1) + 3.
        int k = scr_piece > 0 ? scr_piece - 1 : 0;
        *line = {ent_real(n, 2 * k), ent_real(n, 2 * k + 1), ent_real(n, 2 * k + 2), ent_real(n, 2 * k + 3)};
        double px, py;
        view_px_to_world(x, y, &px, &py);
        // When no foot can be found the first end of the segment stands in, so fx and fy are
        // filled whenever true is returned.
        if (geo_foot_point(px, py, line, fx, fy) != 0) *fx = line->x1, *fy = line->y1;
        return true;
    }
}

static bool two_lines_way(double* out)
{
    Seg2 l1, l2;
    double f1[2], f2[2];
    for (int step = 0; step < 2;) {
        bool ok = step == 0 ? pick_line_foot(MSG(122), &l1, &f1[0], &f1[1]) : pick_line_foot(MSG(123), &l2, &f2[0], &f2[1]);
        if (!ok) {
            // Stepping back from the second line returns to the first; from the first it leaves
            // this way of measuring.
            if (step == 1 && inp_back) {
                inp_back = 0, sys_go_on = 1, step = 0;
                continue;
            }
            return false;
        }
        step++;
    }
    double vx, vy;
    // geo_isect_lines reports failure by clearing sys_go_on, so the flag must be set before the
    // call and set again after a failure. The caller then shows the menu anew instead of ending.
    sys_go_on = 1;
    geo_isect_lines(&l1, &l2, &vx, &vy);
    if (!sys_go_on) {
        sys_go_on = 1;
        dlg_message(msg_text(MSG(124)), 1);
        if (inp_break) sys_go_on = 0;
        return false;
    }
    *out = inp_angle_arms(vx, vy, f1[0], f1[1], f2[0], f2[1]);
    return true;
}

static bool three_points_way(double* out)
{
    double v[2], p1[2], p2[2];
    for (int step = 0; step < 3;) {
        uint8_t flag = 1;
        static const int msgs[3] = {MSG(125), MSG(126), MSG(127)};
        // The vertex comes first, then a point on each arm. The rubber line runs from the vertex
        // while the arm points are asked for.
        double* dst = step == 0 ? v : step == 1 ? p1 : p2;
        if (step > 0) {
            scr_set_ref_point(v[0], v[1]);
            inp_rubber_line(1);
        }
        inp_get_point(msg_text(msgs[step]), 1, &flag, &dst[0], &dst[1]);
        inp_rubber_line(0);
        if (!sys_go_on) {
            if (inp_back && step > 0) {
                inp_back = 0, sys_go_on = 1, step--;
                continue;
            }
            break;
        }
        if (step == 0) scr_mark_xcross(32005, v[0], v[1]);
        if (step == 1) scr_mark_box(32006, p1[0], p1[1]);
        step++;
    }
    // Placed after the loop so that the marks vanish however it was left, whether with three
    // points or a cancelled input.
    scr_mark_delete(32005);
    scr_mark_delete(32006);
    if (!sys_go_on) return false;
    // An arm of no length has no direction, so both arm points must lie farther from the vertex
    // than the tolerance.
    if (geo_dist(v[0], v[1], p1[0], p1[1]) <= geo_tol_point || geo_dist(v[0], v[1], p2[0], p2[1]) <= geo_tol_point) {
        dlg_message(msg_text(MSG(128)), 1);
        if (inp_break) sys_go_on = 0;
        return false;
    }
    *out = inp_angle_arms(v[0], v[1], p1[0], p1[1], p2[0], p2[1]);
    return true;
}

void inp_get_angle(double* result)
{
    int kept_context = inp_context;
    MeasureSave s;
    measure_begin(s, 15);
    static const int items[] = {MSG(113), MSG(114), MSG(115), MSG(1529), MSG(1530)};
    for (;;) {
        sys_go_on = 1;
        int way = menu(4, items);
        if (!way) {
            // No choice while sys_go_on is still set means the answer was not usable, and the menu
            // is shown again.
            if (sys_go_on) continue;
            break;
        }
        double a = 0;
        bool ok = way == 1 ? segment_way(&a) : way == 2 ? two_points_way(&a) : way == 3 ? two_lines_way(&a)
                                                                                       : three_points_way(&a);
        if (ok) {
            *result = a;
            inp_last_measured_angle = a;
            break;
        }
        // A step back returns to the menu; anything else ends the input.
        if (inp_back) {
            inp_back = 0;
            continue;
        }
        // A way that failed with a message, such as parallel lines, leaves sys_go_on set and leads
        // back to the menu.
        if (sys_go_on) continue;
        break;
    }
    measure_end(s);
    inp_context = kept_context;
}

// ------------------------------------------------------------ inside typed numbers

int inp_measure_value(int key, double* value)
{
    // Returns 1 when value was written. A key it does not handle gives 0 with sys_go_on still set,
    // whereas a cancelled measurement gives 0 with it clear.
    sys_go_on = 1;
    switch (key) {
    case 212: inp_get_distance(msg_text(MSG(2455)), value, 0); break;
    case 213: inp_get_angle(value); break;
    case 214: case 215: {
        uint8_t flag = 1;
        double x, y;
        inp_get_point(msg_text(key == 214 ? MSG(2456) : MSG(2457)), 1, &flag, &x, &y);
        // Coordinates are counted from the user origin: with the origin at x = 100, a point at x =
        // 130 yields 30.
        if (sys_go_on) *value = key == 214 ? x - view_user_origin[0] : y - view_user_origin[1];
        break;
    }
    default: return 0;
    }
    return sys_go_on ? 1 : 0;
}
