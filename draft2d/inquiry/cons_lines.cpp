/*
 * Keeps the construction lines of a drawing in four lists, horizontal, vertical and two inclined
 * families, each line stored as one number. Commands turn a picked point, an offset or a tangent
 * into that number; add stores and draws it, and remove_entry takes it out again. The inclined
 * values depend on the family's current angle, so the angle may change only while its list is
 * empty. The prompts report a stop through sys_go_on, which is tested after each input before the
 * value is used.
 */
#include "draft2d/inquiry/cons_lines.h"

#include <cmath>
#include <cstdint>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_pieces.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

// The last distance entered, offered as the default by both the straight and the inclined offset
// commands.
double cons_offset_dist = 0.0;

using namespace ed_input;

namespace {

const double kPi = 3.14159265358979323846;
const double kRad = kPi / 180.0;

enum { MARK_BASE = 5 };
// The order matters: cons_delete_list reaches a list by subtracting 1 from its argument, and
// cons_tangent indexes its prompts with these values.
enum { HORZ, VERT, ANG1, ANG2 };

struct ConsList {
    double* list;
    // A reference, so a change through a ConsList returned by value still reaches the global
    // counter.
    int32_t& count;
    int cap;
};

ConsList list_of(int k)
{
    switch (k) {
    case HORZ: return {cons_horz_list, cons_horz_count, CONS_HORZ_MAX};
    case VERT: return {cons_vert_list, cons_vert_count, CONS_VERT_MAX};
    case ANG1: return {cons_ang1_list, cons_ang1_count, CONS_ANG_MAX};
    default: return {cons_ang2_list, cons_ang2_count, CONS_ANG_MAX};
    }
}

bool full(int k)
{
    ConsList l = list_of(k);
    return l.count >= l.cap;
}

void draw_line(int k, double v)
{
    switch (k) {
    case HORZ: scr_consline_horz(v); break;
    case VERT: scr_consline_vert(v); break;
    case ANG1: scr_consline_ang1(v); break;
    default: scr_consline_ang2(v); break;
    }
}

void pen_back() { scr_set_pen(drw_header[DRW_HDR_COLOUR], drw_header[DRW_HDR_LINETYPE]); }

// Adds v to list k and draws it.
void add(int k, double v)
{
    ConsList l = list_of(k);
    int n = l.count;
    // A refused value, whether duplicate, not finite or beyond the capacity, ends here without
    // drawing or marking the drawing as modified.
    if (!cons_list_add(l.list, &n, l.cap, v)) return;
    l.count = n;
    drw_modified = 1;
    scr_set_pen(scr_select_colour, 2);
    draw_line(k, v);
    pen_back();
}

void remove_entry(int k, int i)
{
    ConsList l = list_of(k);
    // Saved first, because closing the gap overwrites the entry and the line is drawn once more
    // below with pen colour 0.
    double v = l.list[i];
    for (int j = i; j + 1 < l.count; ++j) l.list[j] = l.list[j + 1];
    --l.count;
    drw_modified = 1;
    scr_set_pen(0, k == ANG2 ? 1 : 2);
    draw_line(k, v);
    pen_back();
}

double family_angle(int k) { return k == ANG1 ? cons_angle1 : cons_angle2; }

// The height at which the inclined line through (x, y) crosses x = 0: at 45 degrees the point (10,
// 30) gives 20. All points of one line give the same value, apart from rounding.
double incl_value(int k, double x, double y) { return y - x * std::tan(family_angle(k) * kRad); }

void box(int msg) { dlg_message(msg_text(msg), 0); }

// Stops an adding command: its full message when sys_go_on is still set.
void stopped_full(bool show, int msg)
{
    if (sys_go_on && show) box(msg);
}

}  // namespace

// Brings an angle to the equivalent line direction near -90..90. A typed 350 goes to 170 and then
// to -10; a measured 135 goes to -45. Values slightly beyond 90 are left alone and then refused by
// cons_angle_ok.
double cons_fold_angle(double a, int typed)
{
    if (typed && a >= 270.2) a -= 180.0;
    if (a >= 90.2) a -= 180.0;
    else if (a < -90.2) a += 180.0;
    return a;
}

int cons_angle_ok(double a)
{
    // Near-vertical angles would make the tangent in incl_value huge, and near-horizontal ones are
    // refused too. The limits themselves, 0.2 and 89.8, pass.
    return std::isfinite(a) && a >= -89.8 && a <= 89.8 && !(a > -0.2 && a < 0.2);
}

int cons_list_add(double* list, int* count, int cap, double v)
{
    if (*count >= cap || !std::isfinite(v)) return 0;
    // Duplicates are found by exact comparison, so two values that differ only by rounding are
    // both kept.
    for (int i = 0; i < *count; ++i)
        if (list[i] == v) return 0;
    list[(*count)++] = v;
    return 1;
}

int cons_list_nearest(const double* list, int count, double v, double bound)
{
    int best = -1;
    double d = bound;
    for (int i = 0; i < count; ++i) {
        double e = std::fabs(v - list[i]);
        // Strictly smaller, so an entry exactly at the bound does not count and of two equally
        // near entries the first wins: 10 and 20 with v = 15 give index 0. With no entry inside
        // the bound the result is -1.
        if (e < d) d = e, best = i;
    }
    return best;
}

// Lines through points into list k: each point gives its value; the
// command stops as soon as a list of the pair is full.
static void add_through_points(int k, int prompt, int pair_a, int pair_b, int full_msg, bool own_full_only)
{
    if (full(k)) return box(full_msg);
    for (;;) {
        double x = 0, y = 0;
        get_point(prompt, 1, &x, &y);
        if (!sys_go_on) return;
        add(k, k == HORZ ? y : k == VERT ? x : incl_value(k, x, y));
        // Tested after adding, so a full partner list still lets one line in before the command
        // stops. With own_full_only set, the stop is silent when only the partner is full.
        if (full(pair_a) || full(pair_b)) return stopped_full(!own_full_only || full(k), full_msg);
    }
}

void cons_add_hv_point(int vertical)
{
    add_through_points(vertical ? VERT : HORZ, vertical ? MSG(416) : MSG(417), HORZ, VERT, MSG(418), false);
}

void cons_add_incl_point(int second)
{
    add_through_points(second ? ANG2 : ANG1, second ? MSG(421) : MSG(422), ANG1, ANG2, MSG(423), true);
}

void cons_set_angle(int family)
{
    int k = family == 2 ? ANG2 : ANG1;
    double& angle = family == 2 ? cons_angle2 : cons_angle1;
    // The stored values are crossings computed with the old angle; a new angle would tilt every
    // existing line of the family.
    if (list_of(k).count > 0) return box(family == 2 ? MSG(430) : MSG(424));
    for (;;) {
        // Works on a copy, so leaving early keeps the old angle.
        double a = angle;
        scr_prompt_clear();
        prompt_append(msg_text(family == 2 ? MSG(432) : MSG(426)));
        prompt_new_line();
        prompt_append(msg_text(family == 2 ? MSG(433) : MSG(427)));
        sys_go_on = 1;
        inp_switch_allowed = 1;
        prompt_read_real(1, 1, &a);
        inp_switch_allowed = 0;
        // After the switch the angle is measured on the drawing, and a refused one is measured
        // again; a refused typed one goes back to the typing prompt.
        if (took_switch()) {
            for (;;) {
                sys_go_on = 1;
                inp_get_angle(&a);
                if (!sys_go_on) return;
                a = cons_fold_angle(a, 0);
                if (cons_angle_ok(a)) break;
                if (!refuse(family == 2 ? MSG(435) : MSG(429))) return;
            }
        } else {
            if (!sys_go_on) return;
            a = cons_fold_angle(a, 1);
            if (!cons_angle_ok(a)) {
                if (!refuse(family == 2 ? MSG(434) : MSG(428))) return;
                continue;
            }
        }
        angle = a;
        drw_modified = 1;
        return;
    }
}

// The offset commands of both kinds: straight (incl 0) or inclined.
static void add_offset(int incl, int bits)
{
    // Bit 1 selects the list and bit 0 the stepping: bits = 3 with incl 0 means horizontal lines,
    // each offset from the one before.
    int k = incl ? ((bits & 2) ? ANG2 : ANG1) : ((bits & 2) ? HORZ : VERT);
    int stepping = bits & 1;
    int pair_a = incl ? ANG1 : HORZ, pair_b = incl ? ANG2 : VERT;
    int full_msg = incl ? MSG(457) : MSG(446);
    static const int base_straight[4] = {MSG(443), MSG(441), MSG(442), MSG(440)};
    static const int base_incl[4] = {MSG(454), MSG(452), MSG(453), MSG(451)};
    int base_msg = incl ? base_incl[bits & 3] : base_straight[bits & 3];
    if (full(k)) return box(full_msg);
    for (;;) {
        double px = 0, py = 0;
        get_point(base_msg, 1, &px, &py);
        if (!sys_go_on) return;
        for (;;) {
            scr_mark_plus(MARK_BASE, px, py);
            double d = cons_offset_dist;
            inp_switch_allowed = 1;
            read_reals(incl ? MSG(455) : MSG(444), 1, &d);
            inp_switch_allowed = 0;
            if (took_switch()) {
                d = cons_offset_dist;
                inp_get_distance(msg_text(incl ? MSG(456) : MSG(445)), &d, 0);
            }
            scr_mark_delete(MARK_BASE);
            if (!sys_go_on) break;
            // Asks for the distance again from the same base point; the remembered distance stays
            // as it was.
            if (!std::isfinite(d)) continue;
            cons_offset_dist = d;
            double nx = px, ny = py;
            double v;
            if (!incl) {
                if (k == HORZ) ny = py + d, v = ny;
                else nx = px + d, v = nx;
            } else {
                double a = family_angle(k);
                // The normal to the family that points towards positive x, so a positive distance
                // always goes right: 45 degrees gives -45, and 10 from (0, 0) reaches about (7.07,
                // -7.07), value -14.14.
                double n = (a >= 0.0 ? a - 90.0 : a + 90.0) * kRad;
                nx = px + d * std::cos(n);
                ny = py + d * std::sin(n);
                v = incl_value(k, nx, ny);
            }
            add(k, v);
            // The base moves on even when add refused the line as a duplicate, so equal steps
            // continue across lines already there.
            if (stepping) px = nx, py = ny;
            if (full(pair_a) || full(pair_b)) return stopped_full(incl ? full(k) : true, full_msg);
        }
        // Reached when the distance input was stopped; if stepped_back agrees, a new base point is
        // asked for.
        if (!stepped_back()) return;
    }
}

void cons_add_hv_offset(int bits) { add_offset(0, bits); }
void cons_add_incl_offset(int bits) { add_offset(1, bits); }

void cons_tangent(int kind)
{
    int k = kind == 1 ? HORZ : kind == 2 ? VERT : kind == 3 ? ANG1 : ANG2;
    static const int prompt[4] = {MSG(479), MSG(480), MSG(481), MSG(482)};
    if (full(k)) return box(MSG(483));
    for (;;) {
        EntityNode* node = nullptr;
        double px = 0, py = 0;
        if (!ed_pick_one(prompt[k], ED_KIND_ARCS | ED_KIND_MEMBERS, &node, &px, &py)) return;
        double c[3];
        ent_get_reals(node, c, 3);
        double mx = c[0], my = c[1], r = std::fabs(c[2]);
        // The direction from centre to pick chooses the side of the circle. A pick exactly on the
        // centre counts as 0, which gives the lower horizontal or the right vertical tangent.
        double h = (px == mx && py == my) ? 0.0 : std::atan2(py - my, px - mx);
        double v;
        if (k == HORZ) {
            // With centre y 5 and radius 3, a pick above the centre gives 8 and any other 2.
            v = h > 0.0 ? my + r : my - r;
        } else if (k == VERT) {
            v = (h > kPi / 2.0 || h < -kPi / 2.0) ? mx - r : mx + r;
        } else {
            // Both tangent points lie on the normal through the centre; the one nearer to the pick
            // decides which of the two parallel lines is added.
            double n = (family_angle(k) + 90.0) * kRad;
            double t1x = mx + r * std::cos(n), t1y = my + r * std::sin(n);
            double t2x = mx - r * std::cos(n), t2y = my - r * std::sin(n);
            bool second = geo_dist_sq(t2x, t2y, px, py) < geo_dist_sq(t1x, t1y, px, py);
            v = second ? incl_value(k, t2x, t2y) : incl_value(k, t1x, t1y);
        }
        add(k, v);
        if (full(k)) return stopped_full(true, MSG(483));
    }
}

// The delete commands: the entry nearest to each point, within a bound of
// 2000 view heights (horizontal, first family) or widths.
static void delete_near(int k, int prompt, int none)
{
    if (list_of(k).count == 0) return box(none);
    double h = std::fabs(view_zoom_rect.y1 - view_zoom_rect.y0);
    double w = std::fabs(view_zoom_rect.x1 - view_zoom_rect.x0);
    double bound = 2000.0 * ((k == HORZ || k == ANG1) ? h : w);
    while (list_of(k).count > 0) {
        double x = 0, y = 0;
        get_point(prompt, 1, &x, &y);
        if (!sys_go_on) return;
        // Entry and point are compared by the stored number, so for inclined lines nearness is
        // measured along y and not at right angles to the line.
        double v = k == HORZ ? y : k == VERT ? x : incl_value(k, x, y);
        ConsList l = list_of(k);
        int i = cons_list_nearest(l.list, l.count, v, bound);
        if (i < 0) {
            scr_beep();
            continue;
        }
        remove_entry(k, i);
    }
}

void cons_delete_hv(int vertical)
{
    if (vertical) delete_near(VERT, MSG(460), MSG(462));
    else delete_near(HORZ, MSG(461), MSG(462));
}

void cons_delete_incl(int second)
{
    if (second) delete_near(ANG2, MSG(465), MSG(467));
    else delete_near(ANG1, MSG(466), MSG(467));
}

void cons_delete_list(int which)
{
    // 1 to 4 name one list and 5 all four. Other numbers must stop here, since list_of would take
    // any unknown index for the second inclined family.
    if (which < 1 || which > 5) return;
    bool empty = which == 5 ? (cons_horz_count == 0 && cons_vert_count == 0 && cons_ang1_count == 0 &&
                               cons_ang2_count == 0)
                            : list_of(which - 1).count == 0;
    if (empty) return box(MSG(474));
    uint8_t yes = 0;
    dlg_ask_yes_no(0, &yes, msg_text(MSG(473)));
    if (!yes) return;
    // Only the counts are reset; values behind a count are never read. The whole view is then
    // redrawn instead of removing the lines one by one.
    for (int k = HORZ; k <= ANG2; ++k)
        if (which == 5 || which - 1 == k) list_of(k).count = 0;
    drw_modified = 1;
    view_redraw();
}
