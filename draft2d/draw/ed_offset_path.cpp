/*
 * Draws a path of straight segments with one or two parallel curves on each side, optionally
 * rounded at the corners, and stores them as polylines and arcs. ed_offset_path alternates between
 * the settings dialog and point input. Every point goes through Path::build, which offsets the new
 * segment and trims it against the one before, and Path::preview, which shows it. Path::store
 * closes the path if its ends meet and walks the records once for each curve. The seg functions do
 * the geometry and rely on geo_isect_lines clearing sys_go_on when it finds no intersection.
 */
#include "draft2d/draw/ed_offset_path.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "command/lev_dialogs.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

using namespace ed_input;

// Kept from one command to the next. The dialog writes it, and each Path reads it by reference.
OffsetPathSettings ed_path_settings;

namespace {

const double kPi = 3.14159265358979323846;
// The closing point counts towards MAX_POINTS. Record k is shown as mark MARK_FIRST + k, so single
// segments can be removed or redrawn.
enum { MAX_POINTS = 31, MARK_FIRST = 32700 };

}  // namespace

// Side 0 is the left of the direction of travel, any other the right: (0, 0) to (10, 0) at
// distance 2 gives (0, 2) to (10, 2) for side 0.
Seg2* ed_seg_offset(Seg2* dst, const Seg2* src, double distance, int side)
{
    double a = geo_seg_angle(src) + (side == 0 ? kPi / 2 : -kPi / 2);
    double dx = distance * std::cos(a), dy = distance * std::sin(a);
    *dst = {src->x1 + dx, src->y1 + dy, src->x2 + dx, src->y2 + dy};
    return dst;
}

// Both segments count as endless lines, so they are lengthened or shortened as needed: (0, 2) to
// (10, 2) and (8, 0) to (8, 10) meet at (8, 2). Without an intersection both stay as they were,
// and sys_go_on is set again so that the failure does not look like the end of an input.
int ed_seg_join(Seg2* first, Seg2* second)
{
    double x, y;
    geo_isect_lines(first, second, &x, &y);
    if (!sys_go_on) {
        sys_go_on = 1;
        return 0;
    }
    first->x2 = second->x1 = x;
    first->y2 = second->y1 = y;
    return 1;
}

// Compares the direction of the first segment with the line from its end to the end of the second.
// The length only scales sine and cosine and does not affect the sign. Straight on counts as not
// left.
int ed_seg_turns_left(const Seg2* first, const Seg2* second)
{
    Seg2 v = {first->x2, first->y2, second->x2, second->y2};
    double rel = geo_seg_angle(&v) - geo_seg_angle(first);
    double len = geo_seg_len(second);
    return std::atan2(len * std::sin(rel), len * std::cos(rel)) > 0 ? 1 : 0;
}

// Rounds the corner with radius r, shortens both segments to the tangent points and returns 1. On
// failure it returns 0, the segments keep their length and the arc keeps radius 0, which the
// callers read as no arc.
int ed_seg_fillet(Seg2* first, Seg2* second, ArcGeom* arc, double r)
{
    *arc = {0, 0, 0, 0, 0};
    // Also turns away a negative radius, which comes up on the inner side of a bend when the
    // offset distance exceeds the bend radius.
    if (!(r >= geo_tol_point)) return 0;
    // The centre lies at distance r from both segments on the side of the turn, so it is where
    // their offsets by r meet.
    int side = ed_seg_turns_left(first, second) ? 0 : 1;
    Seg2 a, b;
    ed_seg_offset(&a, first, r, side);
    ed_seg_offset(&b, second, r, side);
    double cx, cy;
    geo_isect_lines(&a, &b, &cx, &cy);
    if (!sys_go_on) {
        sys_go_on = 1;
        return 0;
    }
    double f1x, f1y, f2x, f2y;
    // The feet of the perpendiculars from the centre are the tangent points.
    if (geo_foot_point(cx, cy, first, &f1x, &f1y) != 0 || geo_foot_point(cx, cy, second, &f2x, &f2y) != 0) return 0;
    // A point of the line lies on the segment when it is no farther from either end than the
    // segment is long. If either foot falls outside, a segment is too short for this radius.
    auto on = [](const Seg2* s, double x, double y) {
        double l2 = geo_seg_len_sq(s);
        return geo_dist_sq(x, y, s->x1, s->y1) <= l2 && geo_dist_sq(x, y, s->x2, s->y2) <= l2;
    };
    if (!on(first, f1x, f1y) || !on(second, f2x, f2y)) return 0;
    first->x2 = f1x, first->y2 = f1y;
    second->x1 = f2x, second->y1 = f2y;
    double s = std::atan2(f1y - cy, f1x - cx) * 180 / kPi, e = std::atan2(f2y - cy, f2x - cx) * 180 / kPi;
    if (s < 0) s += 360;
    if (e < 0) e += 360;
    ArcGeom g = {cx, cy, r, s, e};
    geo_arc_norm(&g);
    double diff = g.a1 - g.a0;
    // A fillet covers less than half a turn, so a longer sweep means that start and end are the
    // wrong way round. With a0 = 90 and a1 = 360 the sweep is 270; the arc becomes 360 to 450,
    // which is 0 to 90.
    if (diff > 180) {
        double start = g.a1;
        g.a0 = start;
        g.a1 = 360 - diff + start;
        geo_arc_norm(&g);
    }
    *arc = g;
    return 1;
}

// ------------------------------------------------------------ the dialog

void ed_offset_path_dialog(int first, int32_t* count, int32_t* colour, int32_t* line_type, int32_t* level,
                           int32_t* centre_line, int32_t* overhang, int32_t* own_attributes, int32_t* arcs,
                           int32_t* close, double* bend_radius, double* distances)
{
    // The dialog works on copies. The caller's variables are written only once OK has accepted all
    // three fields, so Back and Cancel change none of them.
    double values[3] = {*bend_radius, distances[0], distances[1]};
    static const int labels[3] = {MSG(7400), MSG(7401), MSG(3182)};
    char t[DLG_TEXT_SIZE];
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3179)), 40, -1);
    int fields[3];
    for (int k = 0; k < 3; ++k) {
        std::snprintf(t, sizeof t, "%g", values[k]);
        fields[k] = dlg_add_field(&f, msg_text(labels[k]), t, 10, 0, 1, 1, 0, -1);
    }
    dlg_add_row_break(&f);
    // The number of distances can be chosen only before the path has points, because the records
    // already built hold that many offsets.
    int off = first == 1 ? 0 : DLG_F_DISABLED;
    int n_on = *count == 1 ? 1 : 2;
    int radio[2];
    for (int k = 0; k < 2; ++k)
        radio[k] = dlg_add_button(&f, 2, "", msg_text(MSG_SPAN(3183, 2) + k), 0, 0, 2, k + 1,
                                  off | (k + 1 == n_on ? DLG_F_CHECKED : 0), -1);
    int radio_on = radio[n_on - 1];
    int32_t on[5] = {*arcs, *centre_line, *overhang, *own_attributes, *close};
    static const int box_msgs[5] = {MSG(3185), MSG(3186), MSG(3187), MSG(3188), MSG(3190)};
    int boxes[5];
    for (int k = 0; k < 5; ++k) {
        dlg_add_row_break(&f);
        int flags = on[k] ? DLG_F_CHECKED : 0;
        // Overhang and own attributes concern the centre line alone and are disabled without it;
        // the level button needs own attributes as well.
        if ((k == 2 || k == 3) && !on[1]) flags |= DLG_F_DISABLED;
        boxes[k] = dlg_add_button(&f, 1, "", msg_text(box_msgs[k]), 0, 0, 1, 1, flags, -1);
    }
    dlg_add_row_break(&f);
    int32_t col = *colour, lt = *line_type, lev = *level;
    int level_button = dlg_add_button(&f, 3, msg_text(MSG(3189)), "", 0, 0, 1, 1,
                                      on[1] && on[3] ? 0 : DLG_F_DISABLED, -1);
    int colour_sample = dlg_add_sample(&f, 1, col, -1);
    int type_sample = dlg_add_sample(&f, 2, lt, -1);
    DialogButtons b = add_ok_back_cancel(&f, DLG_F_FOCUS);   // OK is the default

    char fired_text[DLG_TEXT_SIZE];
    // Reads field k into values[k] and returns 1, or returns 0 and leaves the old value when the
    // text is empty or does not parse.
    auto take = [&](int k, int fired) {
        char text[DLG_TEXT_SIZE];
        if (!field_text(f, fields[k], fired, fired_text, text)) return 0;
        double v;
        if (dlg_parse_real(text, &v, msg_text(labels[k]))) return 0;
        values[k] = v;
        return 1;
    };
    auto enable = [&](int item, bool yes) { dlg_set_item_flags(f, item, yes ? 0 : DLG_F_DISABLED); };

    int run = 2, item, value;
    sys_go_on = 1;
    while (dlg_run(&run, f, &item, &value, fired_text)) {
        if (run != 1) continue;
        bool fired = value != -1;
        if (left_dialog(b, item, fired, &run)) continue;
        if (!fired) {
            if (run) dlg_check_cancel(&run, item, b.back, 1);
            continue;
        }
        for (int k = 0; k < 2; ++k)
            if (item == radio[k]) dlg_switch_radio(f, item, &radio_on), n_on = k + 1;
        for (int k = 0; k < 5; ++k)
            if (item == boxes[k]) on[k] = value ? 1 : 0;
        if (item == boxes[1] || item == boxes[3]) {
            enable(boxes[2], on[1]);
            enable(boxes[3], on[1]);
            enable(level_button, on[1] && on[3]);
        }
        if (item == level_button) {
            // lev_choose works on the current attributes in the drawing header, so the colour and
            // line type being edited are lent to it there and the header is restored afterwards. A
            // negative index keeps the level.
            int32_t kept[3] = {drw_header[DRW_HDR_COLOUR], drw_header[DRW_HDR_LINETYPE], drw_header[DRW_HDR_LEVEL]};
            drw_header[DRW_HDR_COLOUR] = col, drw_header[DRW_HDR_LINETYPE] = lt;
            int index = lev_choose(1);
            col = drw_header[DRW_HDR_COLOUR], lt = drw_header[DRW_HDR_LINETYPE];
            if (index >= 0) lev = index;
            drw_header[DRW_HDR_COLOUR] = kept[0], drw_header[DRW_HDR_LINETYPE] = kept[1];
            drw_header[DRW_HDR_LEVEL] = kept[2];
            dlg_add_sample(&f, 1, col, colour_sample);
            dlg_add_sample(&f, 2, lt, type_sample);
            // Leaving the level choice must not end this dialog as well, so its flags are cleared.
            sys_go_on = 1, inp_back = 0, inp_break = 0;
        }
        for (int k = 0; k < 2; ++k)
            if (item == fields[k] && take(k, item)) dlg_focus_next_field(f, 1);
        if (item == fields[2] && take(2, item)) dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
        // All fields are read again, since text may have been typed without the field firing. The
        // first one refused stops the chain and the dialog stays open.
        if (item == b.ok && sys_go_on && take(0, item) && sys_go_on && take(1, item) && sys_go_on && take(2, item) &&
            sys_go_on) {
            *bend_radius = values[0], distances[0] = values[1], distances[1] = values[2];
            if (first == 1) *count = n_on;
            *arcs = on[0], *centre_line = on[1], *overhang = on[2], *own_attributes = on[3], *close = on[4];
            *colour = col, *line_type = lt, *level = lev;
            run = 0;
            continue;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}

// ------------------------------------------------------------ the path

namespace {

// Record k: the segment from point k-1 to point k and the corner at its
// start; record 0 holds the first point (and later the first segment).
struct PathSegment {
    // Trimmed by corner() at both ends, so it may be shorter than the distance between the entered
    // points.
    Seg2 centre;
    Seg2 left[2], right[2];
    ArcGeom centre_arc;
    ArcGeom arcs[4];   // the left curves in the order of the distances, then the right ones
    // The point as entered; the next segment starts here and not at the trimmed end of centre.
    Pt2 point;
    uint8_t corner;
    // Set when a pair of offset lines at this corner has no intersection; store_curve then splits
    // the offset curves here.
    uint8_t join_failed;
};

struct Path {
    // As a reference it lets changes made in the dialog during input apply to the segments built
    // afterwards.
    const OffsetPathSettings& s;
    std::vector<PathSegment> rec;
    explicit Path(const OffsetPathSettings& set) : s(set), rec(MAX_POINTS + 2) {}

    int count() const { return s.count == 1 ? 1 : 2; }
    // Numbers the offsets in one row, left ones first: with two distances h = 0 and 1 are left, 2
    // and 3 right.
    Seg2& offset(PathSegment& r, int h) { return h < count() ? r.left[h] : r.right[h - count()]; }
    double distance(int h) const { return s.distance[h < count() ? h : h - count()]; }

    // The corner between record p (before) and record r: joins, fillets.
    void corner(PathSegment& p, PathSegment& r)
    {
        // In a left turn the left offsets lie inside. Their radius is R - d and that of the right
        // ones R + d, which keeps all arcs about one centre: R = 25 and d = 8 give 17 and 33. In a
        // right turn the two change places.
        int left_turn = ed_seg_turns_left(&p.centre, &r.centre);
        double R = s.bend_radius;
        for (int i = 0; i < count(); ++i) {
            double d = s.distance[i];
            // The join comes first, so that the fillet trims segments that already meet; where no
            // fillet fits, the sharp corner remains. The centre segments share their point and
            // need no join.
            if (!ed_seg_join(&p.left[i], &r.left[i])) r.join_failed = 1;
            if (s.arcs) ed_seg_fillet(&p.left[i], &r.left[i], &r.arcs[i], left_turn ? R - d : R + d);
            if (!ed_seg_join(&p.right[i], &r.right[i])) r.join_failed = 1;
            if (s.arcs) ed_seg_fillet(&p.right[i], &r.right[i], &r.arcs[count() + i], left_turn ? R + d : R - d);
        }
        if (s.arcs) ed_seg_fillet(&p.centre, &r.centre, &r.centre_arc, R);
    }

    void build(int n, double x, double y)
    {
        PathSegment& r = rec[n];
        // Clears what an earlier point with this number left behind, above all its arcs and
        // join_failed. Records have to be built in rising order, as each one uses the point of the
        // record before and trims its segments.
        r = PathSegment{};
        r.point = {x, y};
        if (n == 0) return;
        r.centre = {rec[n - 1].point.x, rec[n - 1].point.y, x, y};
        r.corner = (uint8_t)(s.arcs && n >= 2 ? 1 : 0);
        for (int i = 0; i < count(); ++i) {
            ed_seg_offset(&r.left[i], &r.centre, s.distance[i], 0);
            ed_seg_offset(&r.right[i], &r.centre, s.distance[i], 1);
        }
        if (n == 1) {
            rec[0].centre = r.centre;
            for (int i = 0; i < count(); ++i) rec[0].left[i] = r.left[i], rec[0].right[i] = r.right[i];
        } else {
            corner(rec[n - 1], r);
        }
    }

    void mark(int n, bool all_arcs)
    {
        PathSegment& r = rec[n];
        scr_set_draw_mode(1);   // recorded in copy mode
        scr_set_pen(scr_temp_colour, 1);
        scr_mark_set_origin(r.point.x, r.point.y);
        scr_mark_begin(MARK_FIRST + n, 200);
        auto seg = [](const Seg2& g) {
            double p[4] = {g.x1, g.y1, g.x2, g.y2};
            scr_segment(p);
        };
        seg(r.centre);
        for (int h = 0; h < 2 * count(); ++h) seg(offset(r, h));
        if (s.arcs && n >= 2) {
            if (all_arcs || r.centre_arc.r > geo_tol_point) scr_draw_arc(&r.centre_arc);
            for (int h = 0; h < 2 * count(); ++h)
                if (r.arcs[h].r > geo_tol_point) scr_draw_arc(&r.arcs[h]);
        }
        scr_mark_end();
    }

    void preview(int n)
    {
        if (n < 1) return;
        mark(n, true);
        if (n >= 2) {
            // Building record n has trimmed the end of segment n - 1, so the mark of that segment
            // is drawn anew.
            scr_mark_delete(MARK_FIRST + n - 1);
            mark(n - 1, false);
        }
    }

    // Stores one polyline or arc with the attributes.
    static void put(int type, const std::vector<double>& reals, int colour, int line_type, int level)
    {
        EntityRecord e;
        // Only the part before ints is cleared; the values from there on count just as far as
        // n_ints and n_reals say.
        std::memset(&e, 0, offsetof(EntityRecord, ints));
        e.type = (int16_t)type;
        e.colour = (int16_t)colour, e.line_type = (int16_t)line_type;
        // A level outside the table, such as one kept in the settings from another drawing, falls
        // back to 0.
        e.level = (int16_t)(level >= lev_count() || level < 0 ? 0 : level);
        if (type == ENT_LINE) {
            e.n_ints = 2, e.ints[0] = (int16_t)(reals.size() / 2), e.ints[1] = 0;
        }
        e.n_reals = (int16_t)reals.size();
        for (size_t i = 0; i < reals.size(); ++i) e.reals[i] = reals[i];
        ent_add(1, 1, &e);
    }

    // The walk over the records of one curve (h -1: the centre line).
    void store_curve(int n, int h, int colour, int line_type, int level)
    {
        // The segments are copied, so that the overhang does not alter the records. Index 0 stays
        // unused, since segment k ends at point k.
        std::vector<Seg2> segs(n);
        for (int k = 1; k < n; ++k) segs[k] = h < 0 ? rec[k].centre : offset(rec[k], h);
        // A closed centre line has no free ends to lengthen. At scale 0.5 the metric overhang is
        // 10 units at each end.
        if (h < 0 && s.overhang && !closed) {
            double over = (drw_is_inch() ? 0.1968503937007874 : 5.0) / drw_values[DRW_VAL_SCALE];
            Seg2& a = segs[1];
            double d = geo_seg_angle(&a);
            a.x1 -= over * std::cos(d), a.y1 -= over * std::sin(d);
            Seg2& z = segs[n - 1];
            d = geo_seg_angle(&z);
            z.x2 += over * std::cos(d), z.y2 += over * std::sin(d);
        }
        std::vector<double> poly;
        auto flush = [&]() {
            if (poly.size() >= 4) put(ENT_LINE, poly, colour, line_type, level);
            poly.clear();
        };
        for (int k = 1; k < n; ++k) {
            const ArcGeom& arc = h < 0 ? rec[k].centre_arc : rec[k].arcs[h];
            bool has_arc = rec[k].corner && arc.r > geo_tol_point;
            bool split = h >= 0 && rec[k].join_failed;
            // An arc or a failed join ends the running polyline at the end of the previous
            // segment, and a new one starts behind it. At an ordinary corner both segments share
            // the point, so pushing the start of the next one is enough.
            if ((has_arc || split) && !poly.empty()) {
                poly.push_back(segs[k - 1].x2), poly.push_back(segs[k - 1].y2);
                flush();
            }
            if (has_arc) put(ENT_ARC, {arc.cx, arc.cy, arc.r, arc.a0, arc.a1}, colour, line_type, level);
            poly.push_back(segs[k].x1), poly.push_back(segs[k].y1);
        }
        poly.push_back(segs[n - 1].x2), poly.push_back(segs[n - 1].y2);
        flush();
    }

    bool closed = false;

    // n points; record 0 .. n-1 built.
    void store(int n)
    {
        ++ent_undo_step;
        sys_go_on = 1;
        if (n < 2) return;
        // At least three points are needed, and the last has to fall on the first within the
        // tolerance.
        closed = n >= 3 && geo_dist_sq(rec[0].point.x, rec[0].point.y, rec[n - 1].point.x, rec[n - 1].point.y) <
                               geo_tol_point;
        if (closed) {
            // The corner at the closing point lies between the last segment and the first, so it
            // is kept in record 1, whose start no earlier corner has trimmed. Old arcs are cleared
            // first, as corner() fills them only when arcs are on.
            PathSegment& first = rec[1];
            std::memset(first.arcs, 0, sizeof first.arcs);
            first.centre_arc = {0, 0, 0, 0, 0};
            first.corner = 1;
            corner(rec[n - 1], first);
            // The walk begins with the first segment as it was trimmed.
        }
        int col = drw_header[DRW_HDR_COLOUR], lt = drw_header[DRW_HDR_LINETYPE], lev = drw_header[DRW_HDR_LEVEL];
        // Only the centre line can have attributes of its own; the offset curves take the current
        // ones from the drawing header.
        if (s.centre_line) {
            if (s.own_attributes) store_curve(n, -1, s.colour, s.line_type, s.level);
            else store_curve(n, -1, col, lt, lev);
        }
        for (int h = 0; h < 2 * count(); ++h) store_curve(n, h, col, lt, lev);
    }
};

}  // namespace

void ed_offset_path_store(const double* xy, int n)
{
    Path p(ed_path_settings);
    // Points beyond the 31st are left out. The settings are used as they stand, since the defaults
    // are filled in by ed_offset_path and not here.
    for (int k = 0; k < n && k < MAX_POINTS; ++k) p.build(k, xy[2 * k], xy[2 * k + 1]);
    p.store(n < MAX_POINTS ? n : MAX_POINTS);
}

int ed_offset_path()
{
    OffsetPathSettings& s = ed_path_settings;
    // Defaults are chosen by the drawing's units on the first run; later runs keep what the dialog
    // has set.
    if (!s.defaults_applied) {
        bool mm = drw_header[DRW_HDR_UNITS] == 1;
        s.bend_radius = mm ? 25.0 : 1.0;
        s.distance[0] = mm ? 8.0 : 0.2;
        s.distance[1] = mm ? 10.0 : 0.3;
        s.count = 2;
        s.arcs = s.centre_line = s.overhang = s.own_attributes = 1;
        s.close = 0;
        s.colour = 1, s.line_type = 7, s.level = 0;
        s.defaults_applied = 1;
    }
    auto dialog = [&](int first) {
        sys_go_on = 1;
        ed_offset_path_dialog(first, &s.count, &s.colour, &s.line_type, &s.level, &s.centre_line, &s.overhang,
                              &s.own_attributes, &s.arcs, &s.close, &s.bend_radius, s.distance);
    };
    for (;;) {
        dialog(1);
        if (!sys_go_on) return 1;
        bool to_dialog = false;
        // After a path is stored the next one starts with the same settings and without the
        // dialog. Delete at the first point returns to it.
        while (!to_dialog) {
            Path p(s);
            int n = 0;
            bool finished = false, feed = false;
            double fx = 0, fy = 0;
            sys_go_on = 1;
            inp_enter_ends = 0;
            while (sys_go_on && !finished && n < MAX_POINTS) {
                double x = 0, y = 0;
                if (feed) {
                    x = fx, y = fy, feed = false;
                } else {
                    // Enter may end the path once it has two points; a value of 2 after the input
                    // tells that it did.
                    if (n >= 2) inp_enter_ends = 1;
                    if (n >= 1) {
                        scr_set_ref_point(p.rec[n - 1].point.x, p.rec[n - 1].point.y);
                        inp_rubber_line(1);
                    }
                    inp_switch_allowed = 1;
                    get_point(MSG(1834), 1, &x, &y);
                    inp_switch_allowed = inp_switch2_allowed = 0;
                    inp_rubber_line(0);
                    if (took_switch()) {
                        // With points already entered the dialog opens with the number of
                        // distances locked. OK goes on with the same point, Back is then handled
                        // like Delete, and Cancel ends the command.
                        dialog(n == 0 ? 1 : 0);
                        if (!sys_go_on && inp_back && !inp_break) {
                            inp_back = 1;   // Back in the dialog: as Delete
                        } else if (!sys_go_on) {
                            break;
                        } else {
                            continue;
                        }
                    }
                    if (!sys_go_on && inp_enter_ends == 2) {
                        inp_enter_ends = 0;
                        sys_go_on = 1;
                        bool far = geo_dist_sq(p.rec[0].point.x, p.rec[0].point.y, p.rec[n - 1].point.x,
                                               p.rec[n - 1].point.y) > geo_tol_point;
                        // The closing segment is added only if at least three points exist and the
                        // path does not already end at its start. The loop condition has kept n
                        // below MAX_POINTS, so there is room for it.
                        if (s.close && n >= 3 && far) {
                            p.build(n, p.rec[0].point.x, p.rec[0].point.y);
                            p.preview(n);
                            ++n;
                        }
                        finished = true;
                        break;
                    }
                    if (!sys_go_on && inp_back && !inp_break) {
                        if (n == 0) {
                            to_dialog = true;
                            break;
                        }
                        inp_back = 0;
                        sys_go_on = 1;
                        scr_mark_delete(MARK_FIRST + n - 1);
                        --n;
                        // The removed point had also trimmed the segment before it. That segment
                        // is therefore taken out too and its point fed in again, which rebuilds it
                        // untrimmed: from 4 points n drops to 2, and point 2 brings it back to 3.
                        if (n >= 2) {
                            scr_mark_delete(MARK_FIRST + n - 1);
                            --n;
                            fx = p.rec[n].point.x, fy = p.rec[n].point.y;
                            feed = true;
                        }
                        if (n < 2) inp_enter_ends = 0;
                        continue;
                    }
                    if (!sys_go_on) break;
                }
                inp_last_point[0] = x, inp_last_point[1] = y;
                p.build(n, x, y);
                p.preview(n);
                ++n;
                // A full path is finished and stored as if Enter had been pressed, but without the
                // closing segment.
                if (n >= MAX_POINTS) finished = true;
            }
            // Reset on every way out of the input loop, so that later inputs do not inherit these
            // permissions.
            inp_enter_ends = 0;
            inp_switch_allowed = inp_switch2_allowed = 0;
            scr_restore_colour();
            // The preview goes before store() draws the real curves.
            for (int k = 0; k <= n; ++k) scr_mark_delete(MARK_FIRST + k);
            if (to_dialog) {
                inp_back = 0;
                sys_go_on = 1;
                break;
            }
            if (!finished) return 1;   // Esc or Cancel: nothing stored
            p.store(n);
        }
    }
}
