/*
 * Builds axis lines and rectangles from picked points or circles and stores them as polylines with
 * the current attributes. ed_axis_lines fixes the overhang once, then hands over to
 * axis_two_points or axis_of_circle, which repeat until Esc or until Delete at their first input.
 * ed_rectangle repeats in the same way with two opposite corners. Each figure raises ent_undo_step
 * before its lines are stored.
 */
#include "draft2d/draw/ed_lines.h"

#include <cmath>

#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"
#include "ui/menus.h"

using namespace ed_input;

namespace {

// A polyline of n points (x, y pairs) with the current attributes.
void store_line(const double* xy, int n)
{
    EntityRecord e = {};
    e.type = ENT_LINE;
    ent_head_set_attr(&e);
    e.n_ints = 2;
    e.ints[0] = (int16_t)n;
    e.ints[1] = 0;
    e.n_reals = (int16_t)(2 * n);
    for (int i = 0; i < 2 * n; ++i) e.reals[i] = xy[i];
    ent_add(1, 1, &e);
}

// Way 1: 1 to ask the way again (Delete at the first point), 0 Esc.
int axis_two_points(double o)
{
    for (;;) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        get_point(MSG(353), 1, &x1, &y1);
        if (!sys_go_on) return stepped_back();
        inp_last_point[0] = x1;
        inp_last_point[1] = y1;
        int again = 0;
        for (;;) {
            scr_set_ref_point(x1, y1);
            inp_rubber_line(1);
            get_point(MSG(354), 1, &x2, &y2);
            inp_rubber_line(0);
            if (!sys_go_on) break;
            // Points this close in both x and y give no reliable direction, so the second one is
            // asked again.
            if (std::fabs(x2 - x1) < geo_tol_point && std::fabs(y2 - y1) < geo_tol_point) {
                scr_beep();
                continue;
            }
            break;
        }
        if (!sys_go_on) {
            // Delete at the second point goes back to the first point of the same line.
            if (stepped_back()) again = 1;
            else return 0;
        }
        if (again) continue;
        double a = std::atan2(y2 - y1, x2 - x1);
        // Each end is pushed outwards along the line: (0, 0) to (10, 0) with o = 5 becomes (-5, 0)
        // to (15, 0).
        double xy[4] = {x1 - o * std::cos(a), y1 - o * std::sin(a), x2 + o * std::cos(a), y2 + o * std::sin(a)};
        ++ent_undo_step;
        store_line(xy, 2);
    }
}

// Way 2: the axes of picked circles; 1 to ask the way again, 0 Esc.
int axis_of_circle(double o)
{
    int32_t kept = ent_sel_kinds;
    for (;;) {
        ent_sel_kinds = 0x4004;
        int result = 0;
        double rect[4], px = 0, py = 0;
        EntityNode* node = nullptr;
        uint8_t flag = 1;
        sys_go_on = 1;
        inp_pick_entity(msg_text(MSG(355)), 0, &flag, &result, rect, &px, &py, &node);
        // Put back right after the pick, before any return, so that the circle filter does not
        // outlive it.
        ent_sel_kinds = kept;
        if (!sys_go_on) return stepped_back();
        // An empty pick, a window or another type of entity is passed over and the pick starts
        // again.
        if (result != 1 || !node || (node->type & 0x7f) != ENT_ARC) continue;
        ed_store_circle_axes(ent_real(node, 0), ent_real(node, 1), ent_real(node, 2), o);
    }
}

}  // namespace

double ed_axis_overhang()
{
    // A scale that is zero, negative or not finite counts as 1, as it is a divisor. At scale 0.1
    // the metric overhang is 50 units.
    double scale = drw_values[DRW_VAL_SCALE] > 0.0 && std::isfinite(drw_values[DRW_VAL_SCALE]) ? drw_values[DRW_VAL_SCALE] : 1.0;
    return (drw_header[DRW_HDR_UNITS] != 0 ? 5.0 : 0.1968503937007874) / scale;
}

void ed_store_circle_axes(double cx, double cy, double r, double o)
{
    const double ends[4][2] = {{cx + r + o, cy}, {cx - r - o, cy}, {cx, cy + r + o}, {cx, cy - r - o}};
    ++ent_undo_step;
    for (const auto& p : ends) {
        double xy[4] = {cx, cy, p[0], p[1]};
        store_line(xy, 2);
    }
}

void ed_axis_lines(int kind)
{
    double o = ed_axis_overhang();
    for (;;) {
        int way = kind;
        if (kind == 0) {
            static const int items[] = {MSG(351), MSG(352)};
            sys_go_on = 1;
            // The menu answers with a digit character, so '2' becomes 2.
            way = ngmenu1(2, 0, items) - '0';
            if (!sys_go_on || (way != 1 && way != 2)) return;
        }
        int again = way == 1 ? axis_two_points(o) : axis_of_circle(o);
        // After Delete the menu comes again for kind 0; otherwise the same way starts afresh.
        if (!again) return;
    }
}

void ed_rectangle()
{
    for (;;) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        get_point(MSG(357), 1, &x1, &y1);
        if (!sys_go_on) return;
        inp_last_point[0] = x1;
        inp_last_point[1] = y1;
        inp_set_rubber_origin(view_world_to_px_x(x1), view_world_to_px_y(y1));
        get_point(MSG(358), 2, &x2, &y2);
        if (!sys_go_on) {
            // Delete at the second corner asks the first again, while at the first corner it
            // leaves the command.
            if (stepped_back()) continue;
            return;
        }
        // The first corner is repeated as the fifth point to close the outline.
        double xy[10] = {x1, y1, x2, y1, x2, y2, x1, y2, x1, y1};
        ++ent_undo_step;
        store_line(xy, 5);
    }
}
