/*
 * Builds horizontal, vertical and aligned dimensions through one routine, dim_linear, in a frame
 * whose u axis is the measured direction. Axis carries points into that frame and finished records
 * back out, so build lays out a single case. dim_linear collects and sorts the two points, then
 * place loops over position, text and settings, calling build on each pass until the record is
 * accepted and stored. Input calls report through shared globals: sys_go_on falls to 0 when an
 * input ends, and inp_back, inp_break and the switch flags tell why, so they must be tested and
 * reset in order.
 */
#include "annotate/dimension/dim_linear.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "annotate/text/text_place.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/dim_style.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

// Cleared at the start of a run here and in dim_radius.cpp, so after an edit run it speaks of that
// run alone.
uint8_t dim_edit_back;

namespace {

// Ids of the two screen marks for the picked points. A mark is deleted under its id before it is
// drawn at a new place, so repeated points leave no trail.
enum { MARK_FIRST = 32601, MARK_SECOND = 32602 };
const double kHalfPi = 1.57079632679489661923;
const double kPi = 3.14159265358979323846;
const double kDeg = 180.0 / kPi;

// The run's axis: the record is built with the measured axis along u; a
// vertical dimension's world point (x, y) is (y, -x) there, an aligned
// dimension's is the point turned by -angle.
struct Axis {
    // Has no say in local, world and kind while aligned is set, because they test aligned first.
    bool vertical;
    bool aligned = false;
    double angle = 0;   // the aligned direction A (radians)
    int kind() const { return aligned ? DIM_ALIGNED : vertical ? DIM_VERTICAL : DIM_HORIZONTAL; }
    int assoc() const { return vertical ? 2 : 1; }
    // World to run frame. For a vertical run the world point (3, 7) becomes u = 7, v = -3, so a
    // height difference is measured along u.
    void local(double x, double y, double* u, double* v) const
    {
        if (aligned) *u = x, *v = y, dim_rotate_cw(u, v, angle);
        else if (vertical) *u = y, *v = -x;
        else *u = x, *v = y;
    }
    // Must stay the exact inverse of local: (7, -3) of a vertical run gives (3, 7) again. The last
    // text position goes out through here and comes back through local, so a mismatch would make
    // the text wander.
    void world(double u, double v, double* x, double* y) const
    {
        if (aligned) *x = u, *y = v, dim_rotate_cw(x, y, -angle);
        else if (vertical) *x = -v, *y = u;
        else *x = u, *y = v;
    }
};

// A direction brought into -1.3..1.83, so that texts along it read from
// left to right.
double fold_direction(double a)
{
    // One half turn is enough for the range of atan2. Straight down, -1.57, becomes 1.57, and 2.5
    // becomes -0.64. The limits lie a little past the vertical on one side and short of it on the
    // other, so a direction straight up is kept.
    if (a < -1.3) a += kPi;
    else if (a > 1.83) a -= kPi;
    return a;
}

// The flags of the settings (read at the start and after the menu).
void read_flags(DimWorkRecord* w, const Axis& ax)
{
    // Assigned afresh before the cases below may force it to 1, so reading the settings again
    // after the menu does not keep an old forced value.
    w->in_line = drw_header[DIM_HDR_IN_LINE] != 0;
    if (ax.aligned) {
        w->ext_gap = dim_ext_gap > 0.01;
        w->level = (drw_header[DIM_HDR_LEVEL_TEXTS] & 2) != 0;
        // Level text in an aligned dimension has no slanted line to stand on, so it is treated as
        // text in the line.
        if (w->level) w->in_line = 1;
        w->no_inner = (drw_header[DIM_HDR_NO_INNER] & 4) != 0;
        w->level_running = 0;
        return;
    }
    w->ext_gap = dim_ext_gap > 0.01;
    // The setting holds one bit per kind: 1 for horizontal and 2 for vertical here, 4 for aligned
    // above.
    w->no_inner = (drw_header[DIM_HDR_NO_INNER] & (ax.vertical ? 2 : 1)) != 0;
    w->level_running = (drw_header[DIM_HDR_LEVEL_TEXTS] & 2) != 0;
    if (ax.vertical && w->type != 3 && (drw_header[DIM_HDR_LEVEL_TEXTS] & 1)) w->in_line = 1;
}

// The text angle in the run's frame.
double local_angle(DimWorkRecord& w, const Axis& ax)
{
    // The record is turned by the aligned angle when it is finished, so the angle returned is the
    // wanted world angle less A. Running text stands across the line: A = 0 gives 90, while A = 30
    // gives a world angle of 120, past 105, which turns over to -60 and returns -90 with flipped
    // set.
    if (ax.aligned) {
        double A = ax.angle * kDeg, world = A;
        w.flipped = 0;
        if (w.level) {
            world = 0;
        } else if (w.type == 3) {
            world = A + 90;
            if (world > 105) world -= 180, w.flipped = 1;
        }
        return world - A;
    }
    if (!ax.vertical) return w.type == 3 && !w.level_running ? 90.0 : 0.0;
    // Vertical runs are turned by 90 degrees at the end, so level text needs -90 here and text
    // along the line needs 0. Running vertical dimensions take level text whatever the setting
    // says.
    double world = w.type == 3 || (drw_header[DIM_HDR_LEVEL_TEXTS] & 1) ? 0.0 : 90.0;
    return world - 90.0;
}

// The record as it is stored and drawn.
void world_record(const EntityRecord& rec, const Axis& ax, EntityRecord* out)
{
    *out = rec;
    // Works on the copy: the run's own record stays in the run frame, because place rebuilds it on
    // the next pass.
    if (ax.aligned) dim_rotate_record(out, -ax.angle);
    else if (ax.vertical) dim_rotate_record(out, -kHalfPi);
}

void erase_preview() { dim_erase_preview(); }
void move_text(EntityRecord* r, double x, double y) { dim_move_text(r, x, y); }

// Distance between the first two frame corners, which holds for turned text as well, where a
// difference in x alone would not.
double frame_width(const double* f) { return std::hypot(f[2] - f[0], f[3] - f[1]); }

// An extension line at u from the point's v to the dimension line at L.
void extension(DimWorkRecord* w, int code, double u, double v, double L, bool origin)
{
    // The line runs from the measured point to the dimension line. At an origin it ends exactly
    // there, where the origin mark sits; elsewhere it overshoots by dim_ext_over.
    double s[4] = {u, v, u, L};
    if (!origin) {
        double e = dim_ext_over;
        // With the dimension line this close to the point there is no direction to overshoot in,
        // so a short stroke of twice the overshoot is centred on the point.
        if (std::fabs(L - v) <= e) s[1] = v + e, s[3] = v - e;
        else if (L < v) s[3] = L - e;
        else s[3] = L + e;
    }
    if (w->ext_gap) {
        double len = std::fabs(s[3] - s[1]), d = 1.25 * dim_ext_gap;
        // Moves the start towards the end, whichever way the line runs, and by no more than its
        // length so that it cannot turn round. With a gap of 1 and a line from 0 to 21 the start
        // moves to 1.25. The test on len avoids a division by zero.
        if (len > 0) s[1] += (s[3] - s[1]) * (d < len ? d : len) / len;
    }
    dim_add_element(&w->rec, code, s, 4);
}

void origin_mark(DimWorkRecord* w, double u, double L)
{
    // Dividing by the paper scale keeps the mark at one size on paper; 0.0118 is 0.3 divided by
    // 25.4.
    double r = (drw_is_inch() ? 0.0118 : 0.3) / text_paper_scale();
    double c[5] = {u, L, r, 0, 360};
    dim_add_element(&w->rec, DIM_EL_ARC, c, 5);
}

// The order of ua and ub matters for DIM_EL_ARROW: the arrow belongs to the ub end, so callers
// pass the measured point last.
void segment(DimWorkRecord* w, int code, double ua, double ub, double L)
{
    double s[4] = {ua, L, ub, L};
    dim_add_element(&w->rec, code, s, 4);
}

// The elements of the dimension for the text position (pu, pv).
void build(DimWorkRecord* w, const Axis& ax, double pu, double pv)
{
    EntityRecord& r = w->rec;
    // The frame is measured with the text at the wanted position, because the arrow layout below
    // depends on where its edges fall along u. The height across the line is corrected at the end.
    move_text(&r, pu, pv);
    dim_text_frame(&r, w->frame, w->type == 3);
    double o = w->in_line ? 0.0 : dim_text_gap;
    double L;
    // mode selects the line's height: 0 follows the text position, 1 and 3 reuse the reference
    // height, and the rest go one dim_step further from the points. With a reference text at 22, a
    // gap of 2 and a step of 8, the lines lie at 20 for mode 3 and at 28 for mode 4.
    if (w->mode == 0) L = pv - o;
    else if (w->mode == 1 || w->mode == 3) L = w->ref_y - o;
    else L = w->ref_y - o + (w->ref_y - o > w->y1 ? dim_step : -dim_step);
    // Text in the line leaves no room for origin marks, so the bits are dropped before they are
    // used. The text position is its lower edge, hence the line half a text height above it.
    if (w->in_line) {
        w->origin = 0;
        L += dim_text_height / 2;
    }
    w->line_at = L;
    // Hands the position to the binding as its third point. The pointer preview is not used in
    // asoc_param_mode, so mere pointer motion does not reach this call.
    if (asoc_param_mode && !w->regenerate && dim_pick_point_hook && !ax.aligned) {
        double fx, fy;
        ax.world(pu, L + o, &fx, &fy);
        dim_pick_point_hook(ax.assoc(), w->type, 3, &fx, &fy, nullptr);
    }
    bool o1 = w->origin & 1, o2 = w->origin & 2;
    // Running dimensions after the first keep their line at the origin hidden.
    bool hide = w->type == 3 && w->ref_taken;
    extension(w, hide && !w->swapped ? DIM_EL_HIDDEN : DIM_EL_SEGMENT, w->x1, w->y1, L, o1);
    extension(w, hide && w->swapped ? DIM_EL_HIDDEN : DIM_EL_SEGMENT, w->x2, w->y2, L, o2);
    if (o2) origin_mark(w, w->x2, L);
    if (o1) origin_mark(w, w->x1, L);
    w->mark_x = w->x1, w->mark_y = L;

    double h = dim_text_height;
    // The frame may be turned, so the extent along u is taken over all four corners.
    double left = std::fmin(std::fmin(w->frame[0], w->frame[2]), std::fmin(w->frame[4], w->frame[6]));
    double right = std::fmax(std::fmax(w->frame[0], w->frame[2]), std::fmax(w->frame[4], w->frame[6]));
    if (ax.aligned && w->level) dim_level_text_extent(&r, ax.angle, &left, &right);
    bool fits = left > w->x1 && right < w->x2;
    // The value is measured from the origin, but only the new piece of line is drawn. With the
    // origin at 0, the previous point at 30 and the new one at 50, the text says 50 and the line
    // runs from 30 to 50.
    if (w->type == 3 && w->ref_taken) {
        double prev = w->in_x1, now = w->in_x2;
        segment(w, w->origin ? DIM_EL_SEGMENT : DIM_EL_ARROW, prev, now, L);
    } else if (fits && w->in_line) {
        // Each arrow starts at the text's edge, but keeps a shaft of at least 1.5 text heights.
        // With h = 3 and text starting 2 past x1, the arrow starts at x1 + 4.5 instead.
        double a = left < w->x1 + 1.5 * h ? w->x1 + 1.5 * h : left;
        double b = right > w->x2 - 1.5 * h ? w->x2 - 1.5 * h : right;
        segment(w, DIM_EL_ARROW, a, w->x1, L);
        segment(w, DIM_EL_ARROW, b, w->x2, L);
    } else if (fits) {
        // An origin end carries its circle in place of an arrow, so the element is chosen by which
        // ends are origins.
        if (!o1 && !o2) segment(w, DIM_EL_ARROWS, w->x1, w->x2, L);
        else if (o1 && !o2) segment(w, DIM_EL_ARROW, w->x1, w->x2, L);
        else if (o2 && !o1) segment(w, DIM_EL_ARROW, w->x2, w->x1, L);
        else segment(w, DIM_EL_SEGMENT, w->x1, w->x2, L);
    } else {
        if (!w->no_inner) segment(w, DIM_EL_SEGMENT, w->x1, w->x2, L);
        if (!o1) {
            // The outside arrow is lengthened to reach a text lying on its side. With h = 3 and
            // text from x1 - 20 to x1 - 8, text above the line is underlined from x1 - 20, while
            // text in the line is met at x1 - 8. Text elsewhere leaves the shortest shaft, from x1
            // - 4.5.
            double cand = w->in_line ? right : left, s = w->x1 - 1.5 * h;
            if (cand <= s) s = cand;
            segment(w, DIM_EL_ARROW, s, w->x1, L);
        }
        if (!o2) {
            double cand = w->in_line ? left : right, s = w->x2 + 1.5 * h;
            if (cand >= s) s = cand;
            segment(w, DIM_EL_ARROW, s, w->x2, L);
        }
    }
    dim_end_record(&r, w->hidden ? ax.kind() - DIM_HIDDEN_SHIFT : ax.kind());
    // Modes other than 0 fixed the line without regard to pv, so the text is brought to the line.
    // In-line text in mode 0 is already right, since its line was derived from pv.
    if (!(w->in_line && w->mode == 0)) {
        if (w->in_line) move_text(&r, r.reals[0], L - h / 2);
        else move_text(&r, r.reals[0], L + dim_text_gap);
    }
    w->flip_g = 0;
    if (ax.aligned && w->flipped && !w->level) {
        // Running text turned over: it ends at the line instead of
        // starting there.
        double f[8];
        dim_text_frame(&r, f, 1);
        // Kept in the record because dim_linear must take this shift off the reference height
        // again; otherwise the following dimensions of the sequence would inherit it.
        w->flip_g = f[4] - f[2];
        move_text(&r, r.reals[0], r.reals[1] + w->flip_g);
    }
}

// The value text of the dimension.
void value_text(DimWorkRecord* w, const DimRegenParams* p)
{
    EntityRecord& r = w->rec;
    if (w->edit_run) {
        dim_text_from_params(&r, p);
    } else {
        // The diameter sign wins when both options are given. ints[1] = 1 marks the text as a
        // single line; place reserves three line positions only when it is 3.
        dim_format_value(w->diameter ? 2 : w->thread ? 4 : 0, &r, w->value);
        r.ints[1] = 1;
    }
}

void prompt_of(DimWorkRecord* w, const Axis& ax)
{
    char* t = w->prompt;
    size_t room = sizeof w->prompt;
    t[0] = 0;
    auto add = [&](const char* s) { dim_prompt_add(t, room, s); };
    if (dim_factor_active) add(msg_text(MSG(2593)));
    int single = ax.aligned ? MSG(1112) : ax.vertical ? MSG(1068) : MSG(1061);
    int cont1 = ax.aligned ? MSG(1113) : ax.vertical ? MSG(1069) : MSG(1062);
    int cont2 = ax.aligned ? MSG(1114) : ax.vertical ? MSG(1070) : MSG(1063);
    // With centred text the prompt asks for the line alone; otherwise a sequence whose height is
    // already fixed gets the two-part wording.
    if (sys_settings[19] & 1) add(msg_text(MSG(1813)));
    else if (w->mode) add(msg_text(cont1)), add(msg_text(cont2));
    else add(msg_text(single));
    add(msg_text(ax.aligned ? MSG(1115) : ax.vertical ? MSG(1071) : MSG(1064)));
    add(" ");
    char value[DIM_VALUE_MAX + 1];
    std::snprintf(value, sizeof value, "%s", w->rec.text);
    add(value);
}

// Asks a point of the run: 1 taken, 0 ended (Esc or a step back).
int ask_point(int msg, double* x, double* y)
{
    uint8_t flag = 1;
    inp_point_state = 0;   // each point starts as a graphic input
    sys_go_on = 1;
    inp_get_point(msg_text(msg), 1, &flag, x, y);
    return sys_go_on ? 1 : 0;
}

// The first point of an aligned dimension; the switch action turns the
// entered direction on (asking it) or off.  0 when the command ends.
int ask_first_aligned(DimWorkRecord* w, Axis& ax, double* x, double* y)
{
    for (;;) {
        inp_switch_allowed = 1;
        // The switch action also ends the input, so a failed ask is a real end only when
        // inp_switch_hit is not set. The switch is allowed just around this call, so that later
        // inputs are not ended by it.
        int ok = ask_point(MSG(1110), x, y);
        inp_switch_allowed = 0;
        if (ok) return 1;
        if (!inp_switch_hit) return 0;
        inp_switch_hit = 0;
        sys_go_on = 1;
        uint8_t answer = 1;
        dlg_ask_yes_no(1, &answer, msg_text(w->angle_mode ? MSG(1816) : MSG(1817)));
        if (!sys_go_on) {
            // Leaving the question or the angle input counts as a break, so that dim_linear does
            // not take it for a step back.
            inp_break = 1;
            return 0;
        }
        if (!answer) continue;
        if (w->angle_mode) {
            w->angle_mode = 0;
            continue;
        }
        double deg = 0;
        sys_go_on = 1;
        inp_get_angle(&deg);
        if (!sys_go_on) {
            inp_break = 1;
            return 0;
        }
        ax.angle = fold_direction(deg / kDeg);
        w->angle_mode = 1;
    }
}

enum Outcome { STORED, BACK, LEAVE };

// The preview that follows the pointer while the position is asked: the
// dimension is built on a copy of the run for the point under the pointer
// and replaces the shown preview.
struct Follow {
    const DimWorkRecord* run;
    const Axis* ax;
    DimWorkRecord* copy;
};
// inp_motion_hook passes nothing but coordinates, so the state it needs is reached through this
// pointer. It is set by place only for the duration of the input.
Follow* follow;

void set_origin_bits(DimWorkRecord* w)
{
    // Bit 1 stands for the x1 end and bit 2 for x2. The points are sorted, so the origin of a
    // running sequence is at x2 when swapped is set. The first dimension marks the origin, and
    // later ones must not mark it again.
    if (w->type == 3 && !w->ref_taken) w->origin |= w->swapped ? 2 : 1;
    if (w->type == 3 && w->ref_taken) w->origin &= (uint8_t)~(w->swapped ? 2 : 1);
}

void follow_pointer(double x, double y)
{
    if (!follow) return;
    DimWorkRecord& c = *follow->copy;
    const Axis& ax = *follow->ax;
    // Starting from a fresh copy on each motion keeps the run untouched and stops elements from
    // piling up.
    c = *follow->run;
    EntityRecord& r = c.rec;
    int lines = r.ints[1] == 3 ? 3 : 1;
    r.n_ints = 4;
    // Cuts the record back to its text part, seven values and an x, y pair per line: 9 for one
    // line, 13 for three. Elements of an earlier build are dropped this way.
    r.n_reals = (int16_t)(7 + 2 * lines);
    double pu, pv;
    ax.local(x, y, &pu, &pv);
    if (sys_settings[19] & 1) {
        double f[8];
        move_text(&r, pu, pv);
        dim_text_frame(&r, f, c.type == 3);
        // Centred text ignores the pointer along the line; its start is the middle less half its
        // width. Points at 10 and 50 with a width of 12 give 24.
        pu = (c.x1 + c.x2) / 2 - frame_width(f) / 2;
    }
    set_origin_bits(&c);
    build(&c, ax, pu, pv);
    EntityRecord shown;
    world_record(r, ax, &shown);
    dim_show_preview(&shown);
}

// The position loop: until Enter accepts (the dimension is then stored),
// a step back (to the second point) or Esc.
Outcome place(DimWorkRecord* w, const Axis& ax, DimRegenParams* p)
{
    EntityRecord shown;
    bool accepted = false, have_last = false, by_enter = false;
    int lines = 1;
    for (;;) {
        EntityRecord& r = w->rec;
        lines = r.ints[1] == 3 ? 3 : 1;
        r.n_ints = 4;
        r.n_reals = (int16_t)(7 + 2 * lines);
        double pu = w->last_x, pv = w->last_y;
        bool centre = (sys_settings[19] & 1) != 0;
        if (!w->regenerate || w->edit_run) {
            inp_switch_allowed = inp_switch2_allowed = 1;
            inp_enter_ends = dim_preview_on ? 1 : 0;
            prompt_of(w, ax);
            bool took = false;
            // Centred text on a line whose height mode fixes leaves no position to choose, so once
            // a preview is shown only Enter or an end of input is awaited.
            if (centre && w->mode && dim_preview_on) {
                scr_prompt_clear();
                prompt_append(msg_text(MSG(1812)));
                for (;;) {
                    uint8_t ch = 0;
                    prompt_read_key(0, &ch);
                    if (!sys_go_on) break;
                    if (ch == 13) {
                        accepted = true;
                        break;
                    }
                }
                took = accepted;
            } else {
                double x, y;
                // The input starts from the last position, given in world coordinates.
                ax.world(pu, pv, &x, &y);
                uint8_t flag = 1;
                inp_point_state = 0;   // each point starts as a graphic input
                sys_go_on = 1;
                // Until a position is given the preview follows the pointer;
                // then the shown one stays, as Enter accepts it, until the
                // next position.  Binding runs hand picked points to the
                // group: no pointer preview.
                std::unique_ptr<DimWorkRecord> copy(asoc_param_mode || have_last ? nullptr : new DimWorkRecord());
                Follow f{w, &ax, copy.get()};
                Follow* kept_follow = follow;
                void (*kept_hook)(double, double) = inp_motion_hook;
                if (copy) follow = &f, inp_motion_hook = follow_pointer;
                inp_get_point(w->prompt, 1, &flag, &x, &y);
                // Both are put back before anything else runs, since f and copy die at the end of
                // this block and a hook left in place would use them afterwards.
                follow = kept_follow, inp_motion_hook = kept_hook;
                // Enter reports through inp_enter_ends = 2. pu and pv still hold the last
                // position, so this pass rebuilds the shown dimension and stores it.
                if (inp_enter_ends == 2 && have_last) {
                    sys_go_on = 1;
                    accepted = took = by_enter = true;
                } else if (sys_go_on) {
                    ax.local(x, y, &pu, &pv);
                    took = true;
                }
            }
            inp_enter_ends = 0;
            inp_switch_allowed = inp_switch2_allowed = 0;
            if (inp_switch_hit) {
                inp_switch_hit = 0;
                sys_go_on = 1;
                // Before a position has been given the edited text only changes the next prompt;
                // afterwards the dimension is rebuilt at once at the last position.
                if (!dim_switch_edits_text(&r)) return LEAVE;
                if (!have_last) continue;
                took = true;
            } else if (inp_switch2_hit) {
                inp_switch2_hit = 0;
                sys_go_on = 1;
                int16_t kept_style = dim_arrow_style;
                double rx, ry;
                // The menu works in world coordinates. Only the reference is converted back
                // afterwards; the two points are handed over as temporaries and the run keeps its
                // own.
                ax.world(w->ref_x, w->ref_y, &rx, &ry);
                double x1, y1, x2, y2;
                ax.world(w->x1, w->y1, &x1, &y1);
                ax.world(w->x2, w->y2, &x2, &y2);
                uint8_t variant = 0;
                int menu_kind = ax.aligned ? (w->type ? DIM_ALIGNED - 20 : DIM_ALIGNED)
                                           : w->type && w->ref_taken ? ax.kind() - 20 : ax.kind();
                dim_place_menu(menu_kind, ax.angle, &w->mode, &rx, &ry, &variant,
                               &w->origin, &x1, &y1, &x2, &y2);
                if (inp_break) return LEAVE;
                sys_go_on = 1;
                ax.local(rx, ry, &w->ref_x, &w->ref_y);
                // The preview is erased under the arrow style in force before the menu, and only
                // then is the new style taken. A setting outside 1 to 5 leaves the style as it
                // was.
                dim_arrow_style = kept_style;
                erase_preview();
                dim_arrow_style = (int16_t)(drw_header[DIM_HDR_ARROWS] >= 1 && drw_header[DIM_HDR_ARROWS] <= 5
                                                ? drw_header[DIM_HDR_ARROWS] : dim_arrow_style);
                read_flags(w, ax);
                if (dim_settings_changed) {
                    dim_settings_changed = 0;
                    // Changed settings alter how the value is written, so the text is made again
                    // from the value, which discards an earlier edit, and is then offered for
                    // editing.
                    dim_format_value(w->diameter ? 2 : w->thread ? 4 : 0, &r, w->value);
                    r.ints[1] = 1;
                    r.reals[2] = dim_text_height;
                    text_place_lines(&r);
                    dim_edit_text(&r, &dim_preview_on);
                    if (inp_break) return LEAVE;
                    sys_go_on = 1;
                }
                if (centre && w->mode && dim_preview_on) accepted = true;
                if (!have_last && !accepted) continue;
                took = true;
            } else if (!took) {
                erase_preview();
                dim_preview_on = 0;
                // A step back is turned into a normal state here, with sys_go_on set again, so
                // that the next input can run. A break stays set and leaves the command.
                if (inp_back && !inp_break) {
                    sys_go_on = 1, inp_back = 0;
                    if (w->edit_run) dim_edit_back = 1;
                    return BACK;
                }
                return LEAVE;
            }
            // Counted again because the text may have been edited in this pass, and cut back so
            // that build appends to a record without old elements.
            lines = r.ints[1] == 3 ? 3 : 1;
            r.n_ints = 4;
            r.n_reals = (int16_t)(7 + 2 * lines);
            if (centre) {
                double f[8];
                move_text(&r, pu, pv);
                dim_text_frame(&r, f, w->type == 3);
                pu = (w->x1 + w->x2) / 2 - frame_width(f) / 2;
            }
        } else {
            // The stored offset is relative to the first point. Only its part across the line
            // counts, as pu is replaced by the middle of the dimension.
            double x = p->geom[DIM_P1X] + p->offset[0], y = p->geom[DIM_P1Y] + p->offset[1];
            ax.local(x, y, &pu, &pv);
            accepted = true;
            pu = (w->x1 + w->x2) / 2;
            dim_regen_text(p, &r);
            if (r.ints[1] >= 2) {
                // The regenerated text may have several lines, and they are placed from the text
                // angle, so the angle is set first.
                r.reals[3] = local_angle(*w, ax);
                text_place_lines(&r);
            }
            lines = r.ints[1] == 3 ? 3 : 1;
            r.n_ints = 4;
            r.n_reals = (int16_t)(7 + 2 * lines);
            double f[8];
            move_text(&r, pu, pv);
            dim_text_frame(&r, f, w->type == 3);
            pu -= frame_width(f) / 2;
        }
        erase_preview();
        set_origin_bits(w);
        build(w, ax, pu, pv);
        // Remembered before the pass is judged, so a later Enter, text edit or menu call can
        // repeat this position.
        w->last_x = pu, w->last_y = pv;
        have_last = true;
        world_record(r, ax, &shown);
        if (dim_pass_accepted(&shown, accepted)) break;
    }
    if (!w->regenerate) {
        shown.colour = (int16_t)drw_header[DRW_HDR_COLOUR];
        shown.level = (int16_t)drw_header[DRW_HDR_LEVEL];
        shown.line_type = 1;
        shown.n_links = 0;
    }
    if (ax.aligned) {
        // Aligned dimensions carry no links: stored as they are.
        sys_go_on = 1;
        ent_true_colour = 1;
        // The step is raised before the entity is added, which makes each aligned dimension its
        // own undo step.
        ++ent_undo_step;
        ent_add(1, 1, &shown);
        inp_enter_ends = 0;
        return STORED;
    }
    // A binding run hands the dimension confirmed with Enter to the group.
    if (asoc_param_mode && by_enter) inp_enter_ends = 2;
    dim_store(p, &shown, ax.assoc(), w->type);
    inp_enter_ends = 0;
    return STORED;
}

void dim_linear(Axis& ax, int type, int options, DimRegenParams* p)
{
    std::unique_ptr<DimWorkRecord> hold(new DimWorkRecord());
    DimWorkRecord* w = hold.get();
    std::memset(w, 0, sizeof *w);
    w->type = (uint8_t)(type >= 0 && type <= 3 ? type : 0);
    w->regenerate = p->regenerate != 0;
    w->edit_run = (options & 8) != 0;
    w->diameter = (options & 1) != 0;
    w->thread = (options & 2) != 0;
    w->hidden = (options & 16) != 0;
    w->running = w->type == 3;
    read_flags(w, ax);
    dim_start_record(&w->rec, &w->preview);
    // An edit run over several dimensions takes over the reference and mode that the previous one
    // left in the parameters.
    if (w->edit_run && p->run_count >= 2) {
        ax.local(p->geom[DIM_REFX], p->geom[DIM_REFY], &w->ref_x, &w->ref_y);
        w->mode = p->chain_mode;
    }
    bool binding = asoc_param_mode && !w->regenerate && dim_pick_point_hook && !ax.aligned;
    bool marks = !w->regenerate && !w->edit_run && !asoc_param_mode;
    dim_edit_back = 0;
    for (bool going = true; going;) {
        w->ref_taken = 0;
        // A new sequence starts with a free position. Single dimensions keep their mode, so one
        // taken from the parameters survives.
        if (w->type >= 1 && !w->regenerate) w->mode = 0;
        double fx = 0, fy = 0;
        if (binding) {
            if (!dim_pick_point_hook(ax.assoc(), w->type, 1, &fx, &fy, nullptr) || !sys_go_on) break;
        } else if (w->regenerate) {
            fx = p->geom[DIM_P1X], fy = p->geom[DIM_P1Y];
        } else if (ax.aligned ? !ask_first_aligned(w, ax, &fx, &fy) : !ask_point(ax.vertical ? MSG(1066) : MSG(1059), &fx, &fy)) {
            if (inp_back && !inp_break) sys_go_on = 1, inp_back = 0;
            break;
        }
        double first_u, first_v;
        ax.local(fx, fy, &first_u, &first_v);
        for (;;) {
            // Base and origin follow the first point until the first dimension of the sequence is
            // stored, so stepping back to that point replaces them too.
            if (w->type >= 1 && !w->ref_taken) {
                w->base_x = first_u, w->base_y = first_v;
                if (w->type == 3) w->origin_x = first_u, w->origin_y = first_v;
            }
            if (marks) {
                double mx, my;
                if (w->type == 0) ax.world(first_u, first_v, &mx, &my);
                else ax.world(w->base_x, w->base_y, &mx, &my);
                scr_mark_delete(MARK_FIRST);
                scr_mark_plus(MARK_FIRST, mx, my);
            }
            double sx = fx, sy = fy, su, sv;
            bool got = false;
            while (!got) {
                if (binding) {
                    got = dim_pick_point_hook(ax.assoc(), w->type, 2, &sx, &sy, nullptr) && sys_go_on;
                    if (!got) break;
                } else if (w->regenerate) {
                    sx = p->geom[DIM_P2X], sy = p->geom[DIM_P2Y];
                    got = true;
                } else if (!ask_point(ax.aligned ? MSG(1111) : ax.vertical ? MSG(1067) : MSG(1060), &sx, &sy)) {
                    break;
                } else {
                    got = true;
                }
                double from_u = first_u;
                if (ax.aligned && got) {
                    // The direction: the points' own, or the entered one; a
                    // sequence keeps that of its first dimension.
                    if (!w->ref_taken) {
                        // The direction depends on both points, so the first point was converted
                        // with a provisional angle. It is converted again here, with the base and
                        // origin, before anything is measured.
                        if (!w->angle_mode) ax.angle = fold_direction(std::atan2(sy - fy, sx - fx));
                        ax.local(fx, fy, &first_u, &first_v);
                        if (w->type >= 1) w->base_x = first_u, w->base_y = first_v;
                        if (w->type == 3) w->origin_x = first_u, w->origin_y = first_v;
                        from_u = first_u;
                    }
                    if (w->type == 1) from_u = w->base_x;
                    if (w->type == 3) from_u = w->origin_x;
                }
                ax.local(sx, sy, &su, &sv);
                // A second point with no distance along u would give a zero dimension. An
                // interactive run beeps and asks again; regeneration and binding give up, as they
                // cannot be asked here.
                if (got && std::fabs(su - from_u) < sol_tol_dist) {
                    scr_beep();
                    if (w->regenerate) break;
                    got = false;
                    if (binding) break;
                }
            }
            if (!got) {
                if (w->regenerate) going = false;
                else if (inp_back && !inp_break) sys_go_on = 1, inp_back = 0;   // back to the first point
                else going = false;
                break;
            }
            // The points of this dimension.
            double au = first_u, av = first_v;
            if (w->type == 1) au = w->base_x, av = w->base_y;
            if (w->type == 3) au = w->origin_x, av = w->origin_y;
            // The value of a running dimension starts at the origin, but its visible line starts
            // at the previous point, which first_u holds after the first pass.
            if (w->type == 3 && w->ref_taken) w->in_x1 = first_u;
            else w->in_x1 = au;
            w->in_y1 = av, w->in_x2 = su, w->in_y2 = sv;
            if (w->type == 2 || w->type == 3) w->base_x = su, w->base_y = sv;
            if (marks) {
                double mx, my;
                ax.world(su, sv, &mx, &my);
                scr_mark_delete(MARK_SECOND);
                scr_mark_xcross(MARK_SECOND, mx, my);
            }
            // Sorting makes x1 the smaller end, so the value is not negative and build can treat
            // left and right alike. Points picked at 50 and then 20 give x1 = 20, x2 = 50, value
            // 30 and swapped set.
            w->swapped = au > su;
            w->x1 = w->swapped ? su : au, w->y1 = w->swapped ? sv : av;
            w->x2 = w->swapped ? au : su, w->y2 = w->swapped ? av : sv;
            w->value = w->x2 - w->x1;
            dim_start_record(&w->rec, nullptr);
            value_text(w, p);
            if (ax.aligned && w->level) w->rec.ints[0] = 5;
            // text_place_lines comes after the angle and the level code, so that the lines are
            // placed from the final values.
            w->rec.reals[3] = local_angle(*w, ax);
            text_place_lines(&w->rec);
            w->origin = 0;
            dim_preview_on = 0;
            Outcome out = place(w, ax, p);
            if (out == LEAVE) {
                going = false;
                break;
            }
            if (out == BACK) {
                if (w->regenerate) {
                    going = false;
                    break;
                }
                if (binding) {
                    // The binding takes the second point again in place of
                    // the one this dimension had picked.
                    double bx = sx, by = sy;
                    // These flags present the call as a step back to the hook and are cleared
                    // again straight after it.
                    sys_go_on = 0, inp_back = 1;
                    dim_pick_point_hook(ax.assoc(), w->type, 3, &bx, &by, nullptr);
                    sys_go_on = 1, inp_back = 0;
                }
                continue;   // the second point again
            }
            // Stored.
            if (w->type >= 1 && !w->ref_taken) {
                EntityRecord stored;
                world_record(w->rec, ax, &stored);
                // The first stored dimension fixes the height for the rest: from here on type 1
                // steps away from it and types 2 and 3 stay on it.
                ax.local(stored.reals[0], stored.reals[1], &w->ref_x, &w->ref_y);
                w->ref_y -= w->flip_g;
                w->ref_taken = 1;
                w->mode = w->type == 1 ? 4 : 3;
            } else if (w->mode == 4) {
                // Moves the reference along with the line just stored. With a step of 8 and a
                // first line at 20 the next ones lie at 28, 36 and 44.
                w->ref_y += w->ref_y > w->y1 ? dim_step : -dim_step;
            }
            // Modes 1 and 2 hold for one dimension; afterwards the position is free again.
            if (w->mode == 1 || w->mode == 2) w->mode = 0;
            scr_mark_delete(MARK_SECOND);
            if (w->edit_run && p->run_count >= 1) {
                // Handed back so that the next edit run of the same group continues from this
                // reference and mode.
                ax.world(w->ref_x, w->ref_y, &p->geom[DIM_REFX], &p->geom[DIM_REFY]);
                p->chain_mode = w->mode;
            }
            if (w->regenerate || w->edit_run || (binding && w->type == 0)) {
                going = false;
                break;
            }
            if (w->type == 0) break;
            // The next chained or running piece starts where this one ended; a base sequence keeps
            // its first point.
            if (w->type == 2 || w->type == 3) first_u = su, first_v = sv;
            fx = sx, fy = sy;
        }
        scr_mark_delete(MARK_FIRST);
        scr_mark_delete(MARK_SECOND);
    }
    // Every way out of the loops passes here, so marks, preview, pen and Enter handling are reset
    // even after a break.
    scr_mark_delete(MARK_FIRST);
    scr_mark_delete(MARK_SECOND);
    erase_preview();
    dim_preview_on = 0;
    scr_set_pen(drw_header[DRW_HDR_COLOUR], drw_header[DRW_HDR_LINETYPE]);
    scr_set_draw_mode(1);
    inp_enter_ends = 0;
    if (!asoc_param_mode) ent_true_colour = 1;
}

}  // namespace

void dim_horizontal(int type, int options, DimRegenParams* params)
{
    Axis ax{false};
    dim_linear(ax, type, options, params);
}

void dim_vertical(int type, int options, DimRegenParams* params)
{
    Axis ax{true};
    dim_linear(ax, type, options, params);
}

void dim_aligned(int type, int options, DimRegenParams*)
{
    // The parameters are not used: aligned dimensions are not regenerated.
    std::unique_ptr<DimRegenParams> own(new DimRegenParams());
    // Zeroed parameters mean no regeneration, and masking the options below drops the edit bit, so
    // dim_linear does not read the stored geometry for aligned runs.
    std::memset(own.get(), 0, sizeof *own);
    Axis ax{false, true, 0.0};
    dim_linear(ax, type, options & (1 | 2 | 16), own.get());
}
