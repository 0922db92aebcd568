/*
 * Changes one entity record in place by moving, turning, scaling or mirroring it. The first three
 * share one path: apply picks the layout for the entity type and hands each point, arc, size and
 * angle to a small operation struct (Translate, Rotate or Scale), so a layout is written once for
 * all three. The mirror has its own path, because it needs the lengths of the stored strings,
 * exchanges arc ends and re-reads texts from a new start. Both paths bound every index by a Span
 * and step through symbol and dimension element lists with the same walkers, where the real index
 * has to advance in step with the integer index.
 */
#include "draft2d/edit/ed_transform.h"

#include <cmath>
#include <cstring>

#include "core/con_reader.h"
#include "core/util_entity.h"
#include "model2d/asoc_links.h"
#include "model2d/geo_kernel.h"

namespace {

const double PI = 3.14159265358979323846;
const double DEG = PI / 180.0;

int clamp(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// The used reals and integers of a record, within its capacities.
struct Span {
    // Both counts are clamped once here, so the code below can compare indices with nr and ni
    // without looking at the stored counts again.
    int nr, ni;
    explicit Span(const EntityRecord* e)
        : nr(clamp(e->n_reals, ENT_MAX_REALS)), ni(clamp(e->n_ints, ENT_MAX_INTS))
    {
    }
    // True when a whole pair fits, that is reals i and i + 1: with nr = 5, index 3 passes and
    // index 4 does not.
    int in(int i) const { return i >= 0 && i + 1 < nr; }
};

// ---------------------------------------------------------------- the three affine kernels

// What changes under one transformation: points, arcs (5 reals), angles
// and sizes.
struct Translate {
    double dx, dy;
    void point(double* p) const { p[0] += dx, p[1] += dy; }
    void arc(double* a) const { point(a); }
    void angle(double*) const {}
    void size(double*) const {}
    static const bool moves_only = true;
    static const bool turns = false;
};

// Holds the same turn twice, in degrees for stored angles and in radians for points. Whoever fills
// the struct has to keep the two equal, or points and angles drift apart.
struct Rotate {
    double cx, cy, deg, rad;
    void point(double* p) const
    {
        double rx = p[0] - cx, ry = p[1] - cy;
        double r = std::sqrt(rx * rx + ry * ry);
        // A point on the centre has no direction of its own. Its radius is 0, so whatever t is, it
        // lands on the centre again.
        double t = (rx == 0 && ry == 0) ? rad : std::atan2(ry, rx) + rad;
        p[0] = cx + r * std::cos(t);
        p[1] = cy + r * std::sin(t);
    }
    void arc(double* a) const
    {
        // The centre is turned first; then both end angles grow by the same amount, which keeps
        // the sweep. geo_arc_norm may adjust radius and angles together, so all three are copied
        // back.
        point(a);
        ArcGeom g = {a[0], a[1], a[2], a[3] + deg, a[4] + deg};
        geo_arc_norm(&g);
        a[2] = g.r, a[3] = g.a0, a[4] = g.a1;
    }
    void angle(double* a) const { *a += deg; }
    void size(double*) const {}
    static const bool moves_only = false;
    static const bool turns = true;
};

// Angles stay as they are, since a uniform factor keeps directions; lengths go through size and an
// arc's radius through arc.
struct Scale {
    double cx, cy, f;
    void point(double* p) const
    {
        p[0] = cx + (p[0] - cx) * f;
        p[1] = cy + (p[1] - cy) * f;
    }
    void arc(double* a) const
    {
        point(a);
        a[2] *= f;
    }
    void angle(double*) const {}
    void size(double* s) const { *s *= f; }
    static const bool moves_only = false;
    static const bool turns = false;
};

// Stops at the first pair that does not fit, so a stored count larger than the record changes the
// pairs that exist and nothing behind them.
template <class Op> void points(const Op& op, EntityRecord* e, const Span& s, int from, int count)
{
    for (int i = 0; i < count; ++i) {
        int at = from + 2 * i;
        if (!s.in(at)) return;
        op.point(e->reals + at);
    }
}

template <class Op> void arc_at(const Op& op, EntityRecord* e, const Span& s, int at)
{
    if (at >= 0 && at + 4 < s.nr) op.arc(e->reals + at);
}

// The member pointer selects whether the single real is treated as a size or as an angle; an index
// outside the used reals is ignored.
template <class Op> void real_at(void (Op::*f)(double*) const, const Op& op, EntityRecord* e, const Span& s, int at)
{
    if (at >= 0 && at < s.nr) (op.*f)(e->reals + at);
}

// Walks the symbol elements from integers[3], their reals from r:
// visit(kind, point count, index of the first real); an unknown kind ends
// the walk.  In the multi-colour form (kind 4, -1 first) every element of
// kinds 1, 2, 3, 5 and 6 carries its colour and line type.
template <class V> void walk_symbol(EntityRecord* e, const Span& s, int r, V visit)
{
    int i = 3;
    // With the extra pair a kind 1 element takes 5 integers instead of 3. The marker 4, -1 is
    // itself stepped over as an ordinary kind 4 element of 2 integers and no reals.
    int extra = (s.ni > 4 && e->ints[3] == 4 && e->ints[4] == -1) ? 2 : 0;
    while (i < s.ni) {
        int kind = e->ints[i];
        // Read for every kind, though it is a point count only for kinds 1, 5 and 6. A negative or
        // absent count becomes 0, so r can never run backwards.
        int n = i + 1 < s.ni && e->ints[i + 1] > 0 ? e->ints[i + 1] : 0;
        int ints, reals;
        switch (kind) {
        case 1: ints = 3 + extra, reals = 2 * n; break;
        case 2: ints = 1 + extra, reals = 5; break;
        case 3: ints = 2 + extra, reals = 6; break;
        case 4: case 10: ints = 2, reals = 0; break;
        case 5: ints = 3 + extra, reals = 2 * n + 2; break;
        case 6: ints = 2 + extra, reals = 2 * n; break;
        default: return;
        }
        // The index passed may already lie behind the used reals; the visitors do the bounds
        // check. A kind 1 with n = 4 at r = 6 covers reals 6 to 13 and the next element starts at
        // 14.
        visit(kind, n, r);
        i += ints, r += reals;
    }
}

template <class Op> void symbol_elements(const Op& op, EntityRecord* e, const Span& s, int r)
{
    walk_symbol(e, s, r, [&](int kind, int n, int at) {
        switch (kind) {
        case 1: case 6: points(op, e, s, at, n); break;
        case 2: arc_at(op, e, s, at); break;
        case 3:
            points(op, e, s, at, 1);
            real_at(&Op::size, op, e, s, at + 2);
            real_at(&Op::angle, op, e, s, at + 3);
            break;
        // Two sizes follow the n points, at 2n and 2n + 1 from the element's first real.
        case 5:
            points(op, e, s, at, n);
            real_at(&Op::size, op, e, s, at + 2 * n);
            real_at(&Op::size, op, e, s, at + 2 * n + 1);
            break;
        default: break;
        }
    });
}

// Dimension elements; kinds 14 and 15 scale their point only, never the
// real after it.
template <class Op> void dim_elements(const Op& op, EntityRecord* e, const Span& s, int r)
{
    ed_dim_walk(e, r, [&](int code, int, int at, int count) {
        switch (code) {
        case 1: case 3: case 5: case 13: points(op, e, s, at, 2); break;
        case 2: case 4: points(op, e, s, at, 3); break;
        case 6: case 7: case 9: arc_at(op, e, s, at); break;
        case 8: points(op, e, s, at, count); break;
        case 10: points(op, e, s, at, 1); real_at(&Op::size, op, e, s, at + 2); break;
        case 11: points(op, e, s, at, 4); break;
        case 14: case 15: points(op, e, s, at, 1); break;
        default: break;
        }
    });
}

// Code-10 elements from integers[2] over the reals from 2.
template <class Op> void boundary_elements(const Op& op, EntityRecord* e, const Span& s)
{
    // The element reals begin at index 2, and i and r must advance together: a kind 2 with n = 3
    // takes 2 integers and 6 reals, a kind 3 takes 1 integer and 5 reals. Stepping either one
    // differently would shift every later element.
    int i = 2, r = 2;
    while (i < s.ni) {
        if (e->ints[i] == 2) {
            int n = i + 1 < s.ni ? e->ints[i + 1] : 0;
            if (n < 0) n = 0;
            points(op, e, s, r, n);
            i += 2, r += 2 * n;
        } else if (e->ints[i] == 3) {
            arc_at(op, e, s, r);
            i += 1, r += 5;
        } else {
            return;
        }
    }
}

// The kind is the last used integer, which is why ed_dim_walk stops before it. A horizontal or
// vertical measure no longer holds after a turn or a mirror, so the code is replaced; other codes
// stay.
void turn_dim_kind(EntityRecord* e, const Span& s)
{
    if (s.ni < 1) return;
    int16_t& k = e->ints[s.ni - 1];
    if (k == -2 || k == -3) k = -4;
    else if (k == -9 || k == -10) k = -11;
}

// Decides by entity type which reals are points, sizes and angles. A new entity type or a changed
// layout has to be entered here and, separately, in ed_ent_mirror. Reals that no case names stay
// untouched.
template <class Op> void apply(const Op& op, EntityRecord* e)
{
    Span s(e);
    switch (e->type & ENT_TYPE_MASK) {
    case ENT_POINT: points(op, e, s, 0, 1); break;
    case ENT_LINE:
    case ENT_HATCH: points(op, e, s, 0, s.nr / 2); break;
    case ENT_ARC: arc_at(op, e, s, 0); break;
    case ENT_SYMBOL: {
        // With h = 1 the head is one point in reals 0 and 1, the size in 2, the angle in 3, and
        // the elements start at real 4.
        int h = s.ni > 0 && e->ints[0] > 0 ? e->ints[0] : 0;
        points(op, e, s, 0, h);
        real_at(&Op::size, op, e, s, 2 * h);
        real_at(&Op::angle, op, e, s, 2 * h + 1);
        symbol_elements(op, e, s, 2 * h + 2);
        break;
    }
    case ENT_ARROW:
        // The last two reals are sizes and all before them are points: 8 reals give 3 points. With
        // fewer than 2 reals the count is not positive and the size indices are negative, so
        // nothing happens.
        points(op, e, s, 0, (s.nr - 2) / 2);
        real_at(&Op::size, op, e, s, s.nr - 2);
        real_at(&Op::size, op, e, s, s.nr - 1);
        break;
    case ENT_TEXT:
    case ENT_ATTRIBUTE:
    case ENT_ATTRIBUTE_OPEN:
    case ENT_DIMENSION: {
        int lines = s.ni > 1 && e->ints[1] > 0 ? e->ints[1] : 0;
        // Real 0 starts the reference point, 2 is the height and 3 the angle. The line positions
        // start at 7, one pair a line, and a dimension's elements follow them: with 3 lines they
        // start at real 13.
        points(op, e, s, 0, 1);
        real_at(&Op::size, op, e, s, 2);
        real_at(&Op::angle, op, e, s, 3);
        points(op, e, s, 7, lines);
        if ((e->type & ENT_TYPE_MASK) == ENT_DIMENSION) {
            if (Op::turns) turn_dim_kind(e, s);
            dim_elements(op, e, s, 7 + 2 * lines);
        }
        break;
    }
    // Changed by a translation only; turning or scaling leaves this type as it is.
    case 9:
        if (Op::moves_only) points(op, e, s, 0, 1);
        break;
    case 10: boundary_elements(op, e, s); break;
    case ENT_BLOCK:
    case ENT_GROUP: {
        int n = s.ni > 0 && e->ints[0] > 0 ? e->ints[0] : 0;
        points(op, e, s, 0, n);
        real_at(&Op::size, op, e, s, 2 * n);
        real_at(&Op::angle, op, e, s, 2 * n + 1);
        break;
    }
    case 16:
        if (Op::moves_only) points(op, e, s, 0, 1 + (s.ni > 1 && e->ints[1] > 0 ? e->ints[1] : 0));
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- the mirror

struct Axis {
    double ax, ay, dx, dy, l2;
    explicit Axis(const Seg2* s) : ax(s->x1), ay(s->y1), dx(s->x2 - s->x1), dy(s->y2 - s->y1), l2(dx * dx + dy * dy) {}
    // p becomes F - k (F - p); a zero-length axis has no feet: unchanged.
    void point(double* p, double k) const
    {
        if (l2 == 0) return;
        double t = ((p[0] - ax) * dx + (p[1] - ay) * dy) / l2;
        double fx = ax + t * dx, fy = ay + t * dy;
        p[0] = fx - k * (fx - p[0]);
        p[1] = fy - k * (fy - p[1]);
    }
};

// The points that lie within the record's reals.
void mirror_points(double* reals, int from, int count, int nr, const Seg2* axis, double k)
{
    if (from < 0) return;
    // Whole pairs left from index from: nr = 9 and from = 4 leave room for 2. A negative room
    // makes ed_mirror_pts do nothing.
    int room = (nr - from) / 2;
    ed_mirror_pts(count < room ? count : room, reals + from, axis, k);
}

void mirror_arc_at(double* reals, int at, int nr, const Seg2* axis, double k)
{
    if (at < 0 || at + 4 >= nr) return;
    ArcGeom g = {reals[at], reals[at + 1], reals[at + 2], reals[at + 3], reals[at + 4]};
    ed_mirror_arc(&g, axis, k);
    // Relies on ArcGeom being exactly five doubles in the order centre x, centre y, radius, start
    // angle, end angle, as the initialiser above fills them.
    std::memcpy(reals + at, &g, sizeof g);
}

// Direction in degrees within -180..180; two equal points, such as the ends of an empty text line,
// give 0.
double dir_deg(double x0, double y0, double x1, double y1)
{
    if (x1 == x0 && y1 == y0) return 0;
    return std::atan2(y1 - y0, x1 - x0) / DEG;
}

// Length of the string starting at byte off of the record's text (within
// the text count); off moves past its NUL.
int next_string(const EntityRecord* e, int* off)
{
    int nt = clamp(e->n_text, ENT_MAX_TEXT);
    int start = *off, i = start;
    while (i < nt && e->text[i]) ++i;
    *off = i < nt ? i + 1 : nt;
    return i - start < 0 ? 0 : i - start;
}

void mirror_symbol_elements(EntityRecord* e, const Span& s, int r, const Seg2* axis, double k)
{
    // The strings are stored one behind the other and have no index of their own, so they must be
    // used up in element order: first the name, then one for each kind 3 and kind 10.
    int off = 0;
    next_string(e, &off);   // the symbol's name
    walk_symbol(e, s, r, [&](int kind, int n, int at) {
        switch (kind) {
        case 1: case 5: case 6: mirror_points(e->reals, at, n, s.nr, axis, k); break;
        case 2: mirror_arc_at(e->reals, at, s.nr, axis, k); break;
        case 3: {
            // Taken before the bounds check, so that the following elements still get their own
            // strings. The length is needed to find the far end of the text.
            int len = next_string(e, &off);
            if (at + 5 < s.nr) {
                double* t = e->reals + at;
                ed_mirror_text(len, t[5], &t[2], t, &t[3], axis, k);
                // Only now, because ed_mirror_text needs the old height to measure the line.
                t[2] *= std::fabs(k);
            }
            break;
        }
        // Nothing to mirror, but its string has to be skipped or the next text would be measured
        // with the wrong length.
        case 10: next_string(e, &off); break;
        default: break;
        }
    });
}

void mirror_dim_elements(EntityRecord* e, const Span& s, int r, const Seg2* axis, double k)
{
    ed_dim_walk(e, r, [&](int code, int i, int at, int count) {
        switch (code) {
        case 1: case 3: case 5: case 13: mirror_points(e->reals, at, 2, s.nr, axis, k); break;
        case 2: case 4: mirror_points(e->reals, at, 3, s.nr, axis, k); break;
        case 6: case 7:
            mirror_arc_at(e->reals, at, s.nr, axis, k);
            // Changing the code during the walk does no harm: ed_dim_walk has read it already, and
            // codes 6 and 7 both take 5 reals.
            e->ints[i] = (int16_t)(code == 6 ? 7 : 6);
            break;
        case 9: mirror_arc_at(e->reals, at, s.nr, axis, k); break;
        case 8: mirror_points(e->reals, at, count, s.nr, axis, k); break;
        default: break;
        }
    });
}

// Texts and dimensions: every line (a dimension: the first, with the
// tolerance lines behind it) by the text-line rule.
void mirror_text_head(EntityRecord* e, const Span& s, const Seg2* axis, double k, bool dim)
{
    if (s.nr < 7) return;
    int lines = s.ni > 1 && e->ints[1] > 0 ? e->ints[1] : 0;
    if (s.ni > 0) e->ints[0] = 3;
    // The old height serves every line; the scaled one is stored only after the loop, otherwise
    // |k| would enter the line widths.
    double h = e->reals[2], w = e->reals[5];
    double angle = e->reals[3], first_angle = angle;
    int off = 0, m = 0;
    int mirrored = dim ? (lines > 0 ? 1 : 0) : lines;
    for (int i = 0; i < mirrored; ++i) {
        int at = 7 + 2 * i;
        int len = next_string(e, &off);
        if (at + 1 >= s.nr) break;
        // Each line starts from the old angle, since reals[3] is written only at the end. The
        // first line's result becomes the angle of the whole entity.
        double a = e->reals[3];
        ed_mirror_text(len, w, &h, e->reals + at, &a, axis, k);
        if (i == 0) first_angle = a, m = len;
    }
    e->reals[2] = h * std::fabs(k);
    angle = first_angle;
    // The two tolerance lines are not mirrored but set anew behind the first line's m characters,
    // one a quarter height below and one 0.6 heights above. With angle 0, new height 2, m = 4 and
    // the line at (10, 5) they go to (18, 4.5) and (18, 6.2).
    if (dim && lines >= 3 && 12 < s.nr) {
        double nh = e->reals[2], c = std::cos(angle * DEG), sn = std::sin(angle * DEG);
        double x = e->reals[7], y = e->reals[8];
        e->reals[9] = x + nh * (m * c + 0.25 * std::cos((angle - 90) * DEG));
        e->reals[10] = y + nh * (m * sn + 0.25 * std::sin((angle - 90) * DEG));
        e->reals[11] = x + nh * (m * c + 0.6 * std::cos((angle + 90) * DEG));
        e->reals[12] = y + nh * (m * sn + 0.6 * std::sin((angle + 90) * DEG));
    }
    // The reference point follows the new start of the first line, which belongs with the
    // justification set above.
    if (lines > 0 && 8 < s.nr) e->reals[0] = e->reals[7], e->reals[1] = e->reals[8];
    e->reals[3] = angle;
}

}  // namespace

EntityRecord* ed_ent_translate(EntityRecord* e, double dx, double dy)
{
    apply(Translate{dx, dy}, e);
    return e;
}

EntityRecord* ed_ent_rotate(EntityRecord* e, double cx, double cy, double deg)
{
    apply(Rotate{cx, cy, deg, deg * DEG}, e);
    return e;
}

EntityRecord* ed_ent_scale(EntityRecord* e, double cx, double cy, double f)
{
    apply(Scale{cx, cy, f}, e);
    return e;
}

void ed_mirror_pts(int n, double* pts, const Seg2* axis, double k)
{
    Axis ax(axis);
    for (int i = 0; i < n; ++i) ax.point(pts + 2 * i, k);
}

void ed_mirror_arc(ArcGeom* arc, const Seg2* axis, double k)
{
    Axis ax(axis);
    ArcGeom pos = geo_arc_positive(arc);
    // Scaling towards the axis and full circles need no rebuilding: the centre moves and the
    // radius takes the factor. A full circle is sent this way because its start and end coincide
    // and three points could not define it.
    if (k >= 0 || pos.a1 - pos.a0 >= 359.999) {
        ax.point(&arc->cx, k);
        arc->r *= k;
        if (k < 0) geo_swap_d(&arc->a0, &arc->a1);
        return;
    }
    double old_r = arc->r;
    // The middle point tells which way round the arc runs; the two ends alone would fit either of
    // two arcs.
    double mid = 0.5 * (pos.a0 + pos.a1);
    Pt2 p[3];
    const double ang[3] = {pos.a0, mid, pos.a1};
    for (int i = 0; i < 3; ++i) {
        p[i].x = pos.cx + pos.r * std::cos(ang[i] * DEG);
        p[i].y = pos.cy + pos.r * std::sin(ang[i] * DEG);
        ax.point(&p[i].x, -1.0);
    }
    // sys_go_on serves as the result flag of geo_arc_3pts. It is set before the call, so that a 0
    // left from earlier is not taken for a failure, and the caller's value is put back afterwards.
    uint8_t kept = sys_go_on;
    ArcGeom g = *arc;
    sys_go_on = 1;
    geo_arc_3pts(p, &g);
    bool built = sys_go_on != 0;
    sys_go_on = kept;
    if (built) {
        *arc = g;
    } else {
        // Too small to rebuild: the reflected range about the same centre.
        double axis_deg = std::atan2(ax.dy, ax.dx) / DEG;
        ax.point(&arc->cx, -1.0);
        arc->r = pos.r;
        // A direction a reflects to 2 * axis - a, which reverses the order, so the old end gives
        // the new start. On a horizontal axis 30..90 becomes -90..-30.
        arc->a0 = 2 * axis_deg - pos.a1;
        arc->a1 = 2 * axis_deg - pos.a0;
        geo_arc_norm(arc);
    }
    // The rebuilt arc is the image for k = -1. Its angles hold for any negative k, so only centre
    // and radius are redone: k = -2 turns a radius of 5 into 10, with the sign of the rebuilt one.
    if (k != -1.0) {
        // The centre by the point rule with k from where the true mirror put it.
        double c[2] = {pos.cx, pos.cy};
        ax.point(c, k);
        arc->cx = c[0], arc->cy = c[1];
        arc->r = -k * std::fabs(old_r) * (arc->r < 0 ? -1 : 1);
    }
}

void ed_mirror_text(int n, double w, const double* height, double* pos, double* angle, const Seg2* axis,
                    double k)
{
    Axis ax(axis);
    double h = *height, a = *angle * DEG;
    double p[2] = {pos[0], pos[1]};
    // The far end of the line lies n * w * h from its start, so n = 5, w = 1 and h = 2 give 10.
    // Mirroring both ends yields the new direction without any angle rule.
    double q[2] = {pos[0] + n * w * h * std::cos(a), pos[1] + n * w * h * std::sin(a)};
    ax.point(p, k);
    ax.point(q, k);
    double* start = p;
    double* end = q;
    // A mirror image runs backwards, so the reading start becomes the image of the old end. A line
    // from (0, 0) to (10, 0) mirrored on x = 20 has its ends at (40, 0) and (30, 0) and then
    // starts at (30, 0).
    if (k < 0) start = q, end = p;
    double na = dir_deg(start[0], start[1], end[0], end[1]);
    // The accepted directions span 180 degrees, so one of the two reading directions fits: -90 is
    // turned round to 90. For k >= 0 the ends are not exchanged and the angle stays as computed.
    if (na < -75 || na > 105) {
        if (k < 0) start = p, end = q;
        na = dir_deg(start[0], start[1], end[0], end[1]);
    }
    pos[0] = start[0], pos[1] = start[1];
    *angle = na;
}

void ed_ent_mirror(int keep_geom_only, const Seg2* axis, EntityRecord* rec, double k)
{
    // Every rule reads only values it has not changed yet, so the record is
    // changed in place.
    EntityRecord* e = rec;
    Span s(e);
    switch (e->type & ENT_TYPE_MASK) {
    case ENT_POINT: mirror_points(e->reals, 0, 1, s.nr, axis, k); break;
    // These types keep their point count in integers[0] and their points first; reals behind the
    // points, such as arrowhead sizes, stay unchanged.
    case ENT_LINE:
    case ENT_ARROW:
    case ENT_HATCH:
    case ENT_BLOCK:
    case ENT_GROUP: mirror_points(e->reals, 0, s.ni > 0 ? e->ints[0] : 0, s.nr, axis, k); break;
    case ENT_ARC: mirror_arc_at(e->reals, 0, s.nr, axis, k); break;
    case ENT_SYMBOL: {
        int h = s.ni > 0 && e->ints[0] > 0 ? e->ints[0] : 0;
        mirror_points(e->reals, 0, h, s.nr, axis, k);
        mirror_symbol_elements(e, s, 2 * h + 2, axis, k);
        break;
    }
    case ENT_TEXT: mirror_text_head(e, s, axis, k, false); break;
    case ENT_DIMENSION: {
        int lines = s.ni > 1 && e->ints[1] > 0 ? e->ints[1] : 0;
        mirror_text_head(e, s, axis, k, true);
        turn_dim_kind(e, s);
        mirror_dim_elements(e, s, 7 + 2 * lines, axis, k);
        break;
    }
    case 10: {
        int i = 2, r = 2;
        while (i < s.ni) {
            if (e->ints[i] == 2) {
                int n = i + 1 < s.ni && e->ints[i + 1] > 0 ? e->ints[i + 1] : 0;
                mirror_points(e->reals, r, n, s.nr, axis, k);
                i += 2, r += 2 * n;
            } else if (e->ints[i] == 3) {
                mirror_arc_at(e->reals, r, s.nr, axis, k);
                i += 1, r += 5;
            } else {
                // Leaves the loop, not the switch: the length of an unknown kind is not known, so
                // nothing behind it can be located.
                break;
            }
        }
        break;
    }
    default: break;   // attributes, codes 9 and 16: unchanged
    }
    if (keep_geom_only) asoc_links_keep_geom(0, e);
}

void dim_rotate_about(double* x, double* y, double angle, double cx, double cy)
{
    Rotate r{cx, cy, angle / DEG, angle};
    double p[2] = {*x, *y};
    r.point(p);
    *x = p[0], *y = p[1];
}

void dim_rotate_cw(double* x, double* y, double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    // Both results are formed before either is stored, as each needs both old coordinates. (1, 0)
    // turned by a quarter goes to (0, -1).
    double nx = *x * c + *y * s, ny = -*x * s + *y * c;
    *x = nx, *y = ny;
}
