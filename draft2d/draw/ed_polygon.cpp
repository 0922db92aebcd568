/*
 * Draws regular polygons as closed polylines about entered centres. ed_polygon runs the dialog on
 * the settings shared through ed_polygon_settings, then asks for one centre after another;
 * ed_polygon_points turns settings and centre into corners, which are stored as one undo step per
 * polygon. A step back at the centre prompt reopens the dialog, and the switch offered there opens
 * it without leaving the prompt loop.
 */
#include "draft2d/draw/ed_polygon.h"

#include <cmath>
#include <cstdio>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

EdPolygonSettings ed_polygon_settings;

using namespace ed_input;

namespace {

// SIDES_MAX also sizes the corner buffer in ed_polygon, so the range check in ed_polygon_points is
// what keeps the writes inside it.
enum { MARK_CENTRE = 32701, MARK_CIRCLE = 32702, SIDES_MIN = 3, SIDES_MAX = 45 };

const double kPi = 3.14159265358979323846;

// The circle of the size about the centre, in the preview colour.
void mark_circle(double cx, double cy, double r) { mark_arc(MARK_CIRCLE, cx, cy, r, 0.0, 360.0, scr_temp_colour); }

void drop_marks()
{
    scr_mark_delete(MARK_CIRCLE);
    scr_mark_delete(MARK_CENTRE);
}

}  // namespace

// xy must hold 2 * (sides + 1) values, as the first corner is repeated at the end. A side count
// out of range returns 0 and leaves xy untouched.
int ed_polygon_points(int sides, double size, int size_mode, int orientation, double cx, double cy, double dir,
                      double* xy)
{
    if (sides < SIDES_MIN || sides > SIDES_MAX) return 0;
    double e = 2.0 * kPi / sides;
    // In mode 1 the size is the distance to the corners, otherwise the distance to the sides,
    // which is divided by the cosine of half the corner angle: a hexagon of size 25 gets r = 25 /
    // cos 30 = 28.87.
    double r = size_mode == 1 ? size : size / std::cos(e / 2.0);
    // Orientation 0 points the first corner along dir. Orientation 1 lays a side flat at the
    // bottom: a triangle starts at 90 degrees, a square at -90 + 45 = -45. Any other value puts a
    // corner at the bottom.
    double g = orientation == 0 ? dir : orientation == 1 ? (sides % 2 ? kPi / 2.0 : -kPi / 2.0 + e / 2.0) : -kPi / 2.0;
    for (int i = 0; i < sides; ++i) {
        xy[2 * i] = cx + r * std::cos(g + i * e);
        xy[2 * i + 1] = cy + r * std::sin(g + i * e);
    }
    // Copied rather than computed for i = sides, so that the last point equals the first exactly
    // and no rounding opens the outline.
    xy[2 * sides] = xy[0];
    xy[2 * sides + 1] = xy[1];
    return sides + 1;
}

void ed_polygon_dialog(int32_t* sides, double* size, int32_t* size_mode, int32_t* orientation)
{
    // Both values serve as indices into the radio button arrays below and must be in range before
    // that.
    if (*size_mode < 0 || *size_mode > 1) *size_mode = 0;
    if (*orientation < 0 || *orientation > 2) *orientation = 0;
    // The dialog works on copies; the caller's values change only when OK has accepted both
    // fields, so leaving it otherwise keeps the old ones.
    int32_t n = *sides;
    double s = *size;
    char t[DLG_TEXT_SIZE];
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3206)), 50, -1);
    std::snprintf(t, sizeof t, "%d", (int)n);
    int f_sides = dlg_add_field(&f, msg_text(MSG(3207)), t, 10, 0, 1, 1, 0, -1);
    std::snprintf(t, sizeof t, "%g", s);
    int f_size = dlg_add_field(&f, msg_text(MSG(3208)), t, 10, 0, 1, 1, 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(3209)), 50, -1);
    int size_radio[2], orient_radio[3];
    for (int k = 0; k < 2; ++k)
        size_radio[k] = dlg_add_button(&f, 2, "", msg_text(MSG_SPAN(3210, 2) + k), 0, 0, 2, k + 1,
                                       k == *size_mode ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(3212)), 50, -1);
    for (int k = 0; k < 3; ++k)
        orient_radio[k] = dlg_add_button(&f, 2, "", msg_text(MSG_SPAN(3213, 3) + k), 0, 0, 1, 1,
                                         k == *orientation ? DLG_F_CHECKED : 0, -1);
    int size_on = size_radio[*size_mode], orient_on = orient_radio[*orientation];
    int mode_chosen = *size_mode, orient_chosen = *orientation;
    DialogButtons b = add_ok_back_cancel(&f, DLG_F_FOCUS);   // OK is the default

    char fired_text[DLG_TEXT_SIZE];
    // Reads a field; 1 when its value was taken.
    auto take_sides = [&](int fired) {
        char text[DLG_TEXT_SIZE];
        if (!field_text(f, f_sides, fired, fired_text, text)) return 0;
        int32_t v;
        if (dlg_parse_int(text, &v, msg_text(MSG(3207)))) return 0;
        if (v < SIDES_MIN || v > SIDES_MAX) {
            dlg_message(msg_text(MSG(3216)), 0);
            return 0;
        }
        n = v;
        return 1;
    };
    auto take_size = [&](int fired) {
        char text[DLG_TEXT_SIZE];
        if (!field_text(f, f_size, fired, fired_text, text)) return 0;
        double v;
        if (dlg_parse_real(text, &v, msg_text(MSG(3208)))) return 0;
        // A polygon of no size would be a heap of coinciding points.
        if (!(v > 0.0) || !std::isfinite(v)) {
            // The negated comparison refuses NaN together with zero and negative sizes.
            dlg_message(msg_text(MSG(2960)), 0);
            return 0;
        }
        s = v;
        return 1;
    };

    int run = 2, item, value;
    while (dlg_run(&run, f, &item, &value, fired_text)) {
        if (run != 1) continue;
        bool fired = value != -1;
        if (left_dialog(b, item, fired, &run)) continue;
        for (int k = 0; k < 2; ++k)
            if (fired && item == size_radio[k]) dlg_switch_radio(f, item, &size_on), mode_chosen = k;
        for (int k = 0; k < 3; ++k)
            if (fired && item == orient_radio[k]) dlg_switch_radio(f, item, &orient_on), orient_chosen = k;
        if (fired && item == f_sides && take_sides(item)) dlg_focus_next_field(f, 1);
        // A confirmed side count moves on to the size field, and a confirmed size moves the focus
        // to OK.
        if (fired && item == f_size && take_size(item)) dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
        // OK reads both fields again, so text typed without confirming it counts too. A refused
        // value leaves run set and the dialog open. sys_go_on is tested between the steps because
        // reading a field may end the input.
        if (fired && item == b.ok && sys_go_on && take_sides(item) && sys_go_on && take_size(item) && sys_go_on) {
            *sides = n;
            *size = s;
            *size_mode = mode_chosen;
            *orientation = orient_chosen;
            run = 0;
            continue;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}

void ed_polygon()
{
    EdPolygonSettings& p = ed_polygon_settings;
    // Applied at the first call only; later calls start with the values last used.
    if (!p.defaults_applied) {
        p.sides = 6;
        p.size = drw_is_inch() ? 1.0 : 25.0;
        p.size_mode = 0;
        p.orientation = 1;
        p.defaults_applied = 1;
    }
    for (;;) {
        sys_go_on = 1;
        ed_polygon_dialog(&p.sides, &p.size, &p.size_mode, &p.orientation);
        if (!sys_go_on) return;
        double cx = 0, cy = 0;
        for (;;) {
            inp_switch_allowed = 1;
            get_point(MSG(361), 1, &cx, &cy);
            inp_switch_allowed = 0;
            if (took_switch()) {
                ed_polygon_dialog(&p.sides, &p.size, &p.size_mode, &p.orientation);
                if (!resume()) return;
                continue;
            }
            if (!sys_go_on) {
                if (stepped_back()) break;
                return;
            }
            inp_last_point[0] = cx;
            inp_last_point[1] = cy;
            scr_mark_box(MARK_CENTRE, cx, cy);
            double dir = 0.0;
            // Only this orientation needs a second point. The preview circle has the size as its
            // radius, so it touches the sides in mode 0 and passes through the corners in mode 1.
            if (p.orientation == 0) {
                mark_circle(cx, cy, p.size);
                double x2 = cx, y2 = cy;
                scr_set_ref_point(cx, cy);
                inp_rubber_line(1);
                get_point(MSG(365), 1, &x2, &y2);
                inp_rubber_line(0);
                if (!sys_go_on) {
                    drop_marks();
                    if (stepped_back()) continue;
                    return;
                }
                // A point on the centre gives no direction. If the command goes on after the
                // message, dir stays 0 and the first corner lies to the right of the centre.
                if (x2 == cx && y2 == cy) {
                    if (!refuse(MSG(366))) {
                        drop_marks();
                        return;
                    }
                } else {
                    dir = std::atan2(y2 - cy, x2 - cx);
                }
            }
            double xy[2 * (SIDES_MAX + 1)];
            int count = ed_polygon_points(p.sides, p.size, p.size_mode, p.orientation, cx, cy, dir, xy);
            ++ent_undo_step;
            scr_mark_delete(MARK_CIRCLE);
            if (count) store_polyline(xy, count);
            scr_mark_delete(MARK_CENTRE);
        }
    }
}
