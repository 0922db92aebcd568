/*
 * Builds the outline of a stepped shaft, mirrored about a horizontal axis through the first picked
 * point. Each further point becomes a ShaftStep that carries its radius and its own segments and
 * arcs; ed_shaft_add_step may also alter the step before it, so ed_shaft_outline redraws that
 * preview too. Nothing is stored until Enter, when ed_shaft_end_face closes the last step and
 * ed_shaft_store writes all the figures as one undo step. The settings are shared through
 * ed_shaft_settings, while taper and kept radius hold for a single step.
 */
#include "draft2d/draw/ed_shaft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/ent_store.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"

EdShaftSettings ed_shaft_settings;

using namespace ed_input;

namespace {

// Step k has the mark MARK_BASE + k, from k = 1, because record 0 is the start point and has no
// figure.
enum { MARK_BASE = 32000, PREVIEW_COLOUR = 10 };

// The figure being built: y values are heights above (+) or below (-) the axis.
struct Figure {
    ShaftStep* rec;
    double y0;
    void seg(double x1, double h1, double x2, double h2)
    {
        // Pieces past the array size are dropped without notice. A step makes at most 6 segments
        // itself and the end face adds 4, within the 16.
        if (rec->n_segs < 16) rec->segs[rec->n_segs++] = {x1, y0 + h1, x2, y0 + h2};
    }
    void arc(double cx, double h, double r, double a0, double a1)
    {
        if (rec->n_arcs < 4) rec->arcs[rec->n_arcs++] = {cx, y0 + h, r, a0, a1};
    }
};

// The last two segments of a record end d earlier (their end x less d).
void shorten_last_two(ShaftStep* rec, double d)
{
    // Relies on the upper and lower sides being the last two segments, so a step must add them
    // last and the end face must shorten before it adds its own lines. d carries the sign of the
    // direction.
    for (int i = std::max(0, rec->n_segs - 2); i < rec->n_segs; ++i) rec->segs[i].x2 -= d;
}

// Kinds 1 and 3 chamfer at each corner, kind 2 just at the start and end faces, kind 0 nowhere.
bool chamfer_asked(int kind, bool first_or_end)
{
    if (kind == 1 || kind == 3) return true;
    return kind == 2 && first_or_end;
}

}  // namespace

// The first call sets the axis height and adds a record without a figure; from then on
// steps.size() - 1 is the number of steps. The caller must keep the vector across calls.
void ed_shaft_add_step(std::vector<ShaftStep>& steps, double x, double y, const EdShaftSettings& s, int taper)
{
    ShaftStep st{};
    if (steps.empty()) {
        st.pt = {x, y};
        steps.push_back(st);
        return;
    }
    double y0 = steps[0].pt.y;
    // A point below the axis is mirrored above it, so the radius is not negative: axis 10 and y =
    // 4 give y = 16 and radius 6.
    if (y < y0) y = y0 + std::fabs(y0 - y);
    st.pt = {x, y};
    st.radius = y - y0;
    size_t k = steps.size();
    // A reference into the vector: the push_back at the end can move the storage, so the new step
    // is built apart and added when prev is no longer needed.
    ShaftStep& prev = steps[k - 1];
    double D = prev.pt.x, q = prev.radius, r = st.radius, N = std::max(q, r);
    // E is the drawing direction, so one set of formulas serves both: D + E * c lies in the new
    // step, D - E * c in the previous one. At the first step q is 0 and D is the start face.
    double E = x > D ? 1.0 : -1.0, c = s.chamfer, f = s.fillet;
    bool chamfer = chamfer_asked(s.corner_kind, k == 1) && std::fabs(D - x) > c;
    bool fillets = false;
    // Fillets need a step before the shoulder and x going on in the same direction; a step that
    // turns back gets none.
    if (s.fillets && k > 1) {
        double b = steps[k - 2].pt.x;
        fillets = (b < D && D < x) || (b > D && D > x);
    }
    Figure g{&st, y0};
    // The inner corner at the end of the previous step.
    auto inner_corner = [&] {
        // For a new step that is larger: the fillet lies on the previous step, whose sides are cut
        // back to make room. With D = 50, q = 10, f = 1 going right they end at 49, and the upper
        // arc runs from (49, 10) to (50, 11), heights from the axis. A tapered previous step is
        // left alone, as its sides are not level.
        if (k < 2) return;
        ShaftStep& p = steps[k - 1];
        if (p.n_segs == 0) return;
        const Seg2& last = p.segs[p.n_segs - 1];
        if (std::fabs(last.y1 - last.y2) >= 0.001) return;
        shorten_last_two(&p, E * f);
        Figure pg{&p, y0};
        pg.arc(D - E * f, q + f, f, E > 0 ? 270.0 : 180.0, E > 0 ? 360.0 : 270.0);
        pg.arc(D - E * f, -(q + f), f, E > 0 ? 0.0 : 90.0, E > 0 ? 90.0 : 180.0);
    };
    // For a new step that is smaller: with D = 50, r = 10, f = 1 going right, the upper arc runs
    // from (50, 11) to (51, 10), where the side starts.
    auto down_arcs = [&](double x1) {
        g.arc(x1, r + f, f, E > 0 ? 180.0 : 270.0, E > 0 ? 270.0 : 360.0);
        g.arc(x1, -(r + f), f, E > 0 ? 90.0 : 0.0, E > 0 ? 180.0 : 90.0);
    };
    // A taper takes precedence over chamfer and fillets: a face of the previous radius, then two
    // straight slopes to the new one.
    if (taper) {
        g.seg(D, -q, D, q);
        g.seg(D, q, x, r);
        g.seg(D, -q, x, -r);
    } else if (chamfer && q > r) {
        // The previous step is larger, so the bevel is cut into its end. With D = 50, q = 20, c =
        // 1 going right, the face reaches 19, the old sides stop at 49, and the bevel joins (50,
        // 19) to (49, 20).
        g.seg(D, -(N - c), D, N - c);
        if (k > 1) shorten_last_two(&steps[k - 1], E * c);
        g.seg(D, N - c, D - E * c, N);
        g.seg(D, -(N - c), D - E * c, -N);
        g.seg(D - E * c, -N, D - E * c, N);
        double x1 = fillets ? D + E * f : D;
        g.seg(x1, -r, x, -r);
        g.seg(x1, r, x, r);
        if (fillets) down_arcs(x1);
    } else if (chamfer) {
        // Here the bevel lies in the new step: from a start at 0 with r = 10, c = 1 the face
        // reaches 9 and the sides begin at x = 1.
        g.seg(D, -(N - c), D, N - c);
        g.seg(D + E * c, -N, D + E * c, N);
        g.seg(D, -(N - c), D + E * c, -N);
        g.seg(D, N - c, D + E * c, N);
        g.seg(D + E * c, -r, x, -r);
        g.seg(D + E * c, r, x, r);
        if (fillets) inner_corner();
    } else {
        g.seg(D, -N, D, N);
        double x1 = (q > r && fillets) ? D + E * f : D;
        g.seg(x1, r, x, r);
        g.seg(x1, -r, x, -r);
        if (q > r && fillets) down_arcs(x1);
        if (q < r && fillets) inner_corner();
    }
    steps.push_back(st);
}

// Adds to the last record on every call, so it is to be called once, when no more steps follow and
// before ed_shaft_store. With just the start point it does nothing.
void ed_shaft_end_face(std::vector<ShaftStep>& steps, const EdShaftSettings& s)
{
    if (steps.size() < 2) return;
    ShaftStep& last = steps.back();
    double y0 = steps[0].pt.y;
    double x = last.pt.x, r = last.radius, D = steps[steps.size() - 2].pt.x, c = s.chamfer;
    double E = x > D ? 1.0 : -1.0;
    Figure g{&last, y0};
    if (chamfer_asked(s.corner_kind, true) && std::fabs(x - D) > c) {
        shorten_last_two(&last, E * c);
        g.seg(x, -(r - c), x, r - c);
        g.seg(x - E * c, -r, x - E * c, r);
        g.seg(x, r - c, x - E * c, r);
        g.seg(x, -(r - c), x - E * c, -r);
    } else {
        g.seg(x, -r, x, r);
    }
}

// Returns how many entities store reported as 0. It leaves ent_undo_step alone, so the caller must
// raise it first to make the part a step of its own.
int ed_shaft_store(const std::vector<ShaftStep>& steps)
{
    int stored = 0;
    for (size_t k = 1; k < steps.size(); ++k) {
        const ShaftStep& st = steps[k];
        for (int i = 0; i < st.n_arcs; ++i) {
            const ArcGeom& a = st.arcs[i];
            double v[5] = {a.cx, a.cy, a.r, a.a0, a.a1};
            stored += store(ENT_ARC, v, 5) == 0;
        }
        for (int i = 0; i < st.n_segs; ++i) {
            const Seg2& g = st.segs[i];
            // Squared length against the tolerance: drops pieces without length, such as the end
            // face of a step that ends on the axis.
            if (geo_seg_len_sq(&g) <= geo_tol_coarse) continue;
            double v[4] = {g.x1, g.y1, g.x2, g.y2};
            stored += store_polyline(v, 2) == 0;
        }
    }
    return stored;
}

namespace {

void preview(const std::vector<ShaftStep>& steps, size_t k)
{
    const ShaftStep& st = steps[k];
    int id = MARK_BASE + (int)k;
    scr_mark_delete(id);
    scr_set_draw_mode(0);
    scr_set_pen(PREVIEW_COLOUR, 1);
    scr_mark_set_origin(st.pt.x, st.pt.y);
    scr_mark_begin(id, 12 * (st.n_segs + st.n_arcs) + 12);
    for (int i = 0; i < st.n_arcs; ++i) scr_draw_arc(&st.arcs[i]);
    for (int i = 0; i < st.n_segs; ++i) {
        const Seg2& g = st.segs[i];
        double v[4] = {g.x1, g.y1, g.x2, g.y2};
        scr_segment(v);
    }
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

void drop_previews(size_t count)
{
    for (size_t k = 1; k <= count; ++k) scr_mark_delete(MARK_BASE + (int)k);
}

}  // namespace

void ed_shaft_dialog(double* fillet, double* chamfer, int32_t* reference, int32_t* fillets, int32_t* corner_kind,
                     int* taper, int* keep_radius, int step_asked)
{
    // Both values index the radio arrays below, so they are brought into range first.
    if (*corner_kind < 0 || *corner_kind > 3) *corner_kind = 0;
    if (*reference != 2) *reference = 1;
    double vf = *fillet, vc = *chamfer;
    char t[DLG_TEXT_SIZE];
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3195)), 50, -1);
    std::snprintf(t, sizeof t, "%g", vf);
    // One group: the two boxes stand at one x.
    int f_fillet = dlg_add_field(&f, msg_text(MSG(3193)), t, 10, 0, 2, 1, 0, -1);
    std::snprintf(t, sizeof t, "%g", vc);
    int f_chamfer = dlg_add_field(&f, msg_text(MSG(3194)), t, 10, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(3196)), 50, -1);
    int ref_radio[2];
    for (int k = 0; k < 2; ++k)
        ref_radio[k] = dlg_add_button(&f, 2, "", msg_text(MSG_SPAN(3197, 2) + k), 0, 0, 2, k + 1,
                                      (k + 1) == *reference ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    int b_fillets = dlg_add_button(&f, 1, "", msg_text(MSG(3199)), 0, 0, 1, 1, *fillets ? DLG_F_CHECKED : 0, -1);
    static const int corner_msgs[4] = {MSG(3205), MSG(3200), MSG(3201), MSG(3202)};
    int corner_radio[4];
    for (int k = 0; k < 4; ++k)
        corner_radio[k] = dlg_add_button(&f, 2, "", msg_text(corner_msgs[k]), 0, 0, 1, 1,
                                         k == *corner_kind ? DLG_F_CHECKED : 0, -1);
    int off = step_asked ? 0 : DLG_F_DISABLED;
    int b_keep = dlg_add_button(&f, 1, "", msg_text(MSG(3203)), 0, 0, 1, 1, off | (*keep_radius ? DLG_F_CHECKED : 0),
                                -1);
    int b_taper = dlg_add_button(&f, 1, "", msg_text(MSG(3204)), 0, 0, 1, 1, off | (*taper ? DLG_F_CHECKED : 0), -1);
    DialogButtons b = add_ok_back_cancel(&f, DLG_F_FOCUS);   // OK is the default
    int ref_on = ref_radio[*reference - 1], corner_on = corner_radio[*corner_kind];
    int ref_chosen = *reference, corner_chosen = *corner_kind, fillets_on = *fillets ? 1 : 0;
    int keep_on = *keep_radius ? 1 : 0, taper_on = *taper ? 1 : 0;

    char fired_text[DLG_TEXT_SIZE];
    auto take = [&](int field, int msg, double* out, int fired) {
        char text[DLG_TEXT_SIZE];
        if (!field_text(f, field, fired, fired_text, text)) return 0;
        double v;
        if (dlg_parse_real(text, &v, msg_text(msg))) return 0;
        if (!std::isfinite(v)) {
            dlg_message(msg_text(MSG(2960)), 0);
            return 0;
        }
        *out = v;
        return 1;
    };

    int run = 2, item, value;
    while (dlg_run(&run, f, &item, &value, fired_text)) {
        if (run != 1) continue;
        bool fired = value != -1;
        if (left_dialog(b, item, fired, &run)) continue;
        for (int k = 0; k < 2; ++k)
            if (fired && item == ref_radio[k]) dlg_switch_radio(f, item, &ref_on), ref_chosen = k + 1;
        for (int k = 0; k < 4; ++k)
            if (fired && item == corner_radio[k]) dlg_switch_radio(f, item, &corner_on), corner_chosen = k;
        if (fired && item == b_fillets) fillets_on = value ? 1 : 0;
        if (fired && item == b_keep) {
            // Taper and kept radius exclude each other: switching one on clears the other, both
            // the box on screen and the variable behind it.
            keep_on = value ? 1 : 0;
            if (keep_on && taper_on) dlg_set_button(f, 0, b_taper), taper_on = 0;
        }
        if (fired && item == b_taper) {
            taper_on = value ? 1 : 0;
            if (taper_on && keep_on) dlg_set_button(f, 0, b_keep), keep_on = 0;
        }
        if (fired && item == f_fillet && take(f_fillet, MSG(3193), &vf, item)) dlg_focus_next_field(f, 1);
        if (fired && item == f_chamfer && take(f_chamfer, MSG(3194), &vc, item))
            dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
        // Both fields are read again, since text may have been typed without being confirmed. The
        // caller's values are written here alone, after both numbers pass; Back and Cancel leave
        // them as they were.
        if (fired && item == b.ok && sys_go_on && take(f_fillet, MSG(3193), &vf, item) && sys_go_on &&
            take(f_chamfer, MSG(3194), &vc, item) && sys_go_on) {
            *fillet = vf;
            *chamfer = vc;
            *reference = ref_chosen;
            *fillets = fillets_on;
            *corner_kind = corner_chosen;
            *keep_radius = step_asked ? keep_on : 0;
            *taper = step_asked ? taper_on : 0;
            run = 0;
            continue;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}

void ed_shaft_outline()
{
    EdShaftSettings& s = ed_shaft_settings;
    // Done once in a run, by the drawing unit at that moment; values changed in the dialog later
    // are kept.
    if (!s.defaults_applied) {
        bool inch = drw_is_inch();
        s.fillet = inch ? 0.1 : 1.0;
        s.chamfer = inch ? 0.1 : 1.0;
        s.fillets = 1;
        s.reference = 1;
        s.corner_kind = 2;
        s.defaults_applied = 1;
    }
    std::vector<ShaftStep> steps;
    steps.reserve(40);
    ShaftStepOptions opt{0, 0};
    bool ask_dialog = true;
    for (;;) {
        if (ask_dialog) {
            sys_go_on = 1;
            ed_shaft_dialog(&s.fillet, &s.chamfer, &s.reference, &s.fillets, &s.corner_kind, &opt.taper,
                            &opt.keep_radius, 0);
            if (!sys_go_on) return;
        }
        ask_dialog = false;
        steps.clear();
        double x = 0, y = 0;
        get_point(MSG(2142), 1, &x, &y);
        if (!sys_go_on) {
            if (stepped_back()) {
                ask_dialog = true;
                continue;
            }
            return;
        }
        ed_shaft_add_step(steps, x, y, s, 0);
        // Cleared for each new step, so taper or kept radius must be chosen again through the
        // switch key.
        opt = {0, 0};
        for (;;) {
            const ShaftStep& last = steps.back();
            double y0 = steps[0].pt.y;
            // The input aids of a step: relative x from the start or the last
            // point, the box, taper or kept-height figure from the last point.
            inp_last_point[0] = s.reference == 2 ? last.pt.x : steps[0].pt.x;
            inp_last_point[1] = opt.keep_radius ? last.pt.y : y0;
            inp_set_rubber_origin(view_world_to_px_x(last.pt.x), view_world_to_px_y(y0));
            int kept_row = inp_cursor_row, kept_mode = inp_cursor_mode;
            inp_cursor_row = view_world_to_px_y(last.pt.y);
            if (opt.keep_radius) inp_cursor_mode = 2;
            int kind = opt.taper ? 6 : opt.keep_radius ? 10 : 4;
            // The readout shows dx, dy from the same origin; the pointer is
            // the crosshair.
            int kept_readout = win_coord_mode, kept_shape = win_pointer_shape;
            double kept_last[2] = {ed_last_x, ed_last_y};
            win_coord_mode = 2;
            ed_last_x = inp_last_point[0], ed_last_y = inp_last_point[1];
            // dy is the step's radius: the distance from the axis, or the
            // radius kept.
            inp_dy_display = opt.keep_radius ? 2 : 1;
            inp_dy_radius = std::fabs(last.pt.y - y0);
            win_set_pointer_shape(3);
            inp_switch_allowed = 1;
            // Enter may end the part once there is a step; a value of 2 after the call means it
            // was pressed.
            inp_enter_ends = steps.size() >= 2 ? 1 : 0;
            x = last.pt.x, y = last.pt.y;
            get_point(MSG(2141), kind, &x, &y);
            inp_switch_allowed = 0;
            inp_cursor_row = kept_row;
            inp_cursor_mode = kept_mode;
            win_coord_mode = kept_readout;
            inp_dy_display = 0;
            ed_last_x = kept_last[0], ed_last_y = kept_last[1];
            win_set_pointer_shape(kept_shape);
            if (took_switch()) {
                ed_shaft_dialog(&s.fillet, &s.chamfer, &s.reference, &s.fillets, &s.corner_kind, &opt.taper,
                                &opt.keep_radius, (int)steps.size());
                if (!resume()) {
                    drop_previews(steps.size() - 1);
                    inp_enter_ends = 0;
                    return;
                }
                continue;
            }
            if (!sys_go_on) {
                if (inp_enter_ends == 2) {
                    // Enter: the end face closes the part; one undo step.
                    ed_shaft_end_face(steps, s);
                    drop_previews(steps.size() - 1);
                    ++ent_undo_step;
                    ed_shaft_store(steps);
                    inp_enter_ends = 0;
                    sys_go_on = 1;
                    break;
                }
                inp_enter_ends = 0;
                if (stepped_back()) {
                    // Stepping back removes the newest step and its preview; with just the start
                    // point left it returns to the dialog.
                    if (steps.size() >= 2) {
                        scr_mark_delete(MARK_BASE + (int)steps.size() - 1);
                        steps.pop_back();
                        continue;
                    }
                    ask_dialog = true;
                    break;
                }
                drop_previews(steps.size() - 1);
                return;
            }
            inp_enter_ends = 0;
            size_t before = steps.size();
            // A copy, not a reference: ed_shaft_add_step can change this record and move the
            // vector's storage.
            ShaftStep prev = steps.back();
            ed_shaft_add_step(steps, x, y, s, opt.taper);
            opt = {0, 0};
            // A previous step whose figure changed is shown again.
            const ShaftStep& changed = steps[before - 1];
            // A fillet shows as more arcs, a chamfer as a shorter last side. The test on before
            // must come first: record 0 has no segments, and n_segs - 1 would index before the
            // array.
            if (before > 1 && (changed.n_arcs != prev.n_arcs || changed.segs[changed.n_segs - 1].x2 !=
                                                                   prev.segs[prev.n_segs - 1].x2))
                preview(steps, before - 1);
            preview(steps, before);
        }
    }
}
