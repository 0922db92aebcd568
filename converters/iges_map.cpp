/*
 * Turns the entries of an IGES file already read into records of the current drawing, seen from
 * +Z. units() has to come before run(), because run() starts its outermost transformation from the
 * scale that units() sets. run() hands the visible, independent entries to convert(), which chains
 * the transformations, stores simple kinds directly, calls itself for the members of composites
 * and subfigures, and sends conics and splines as point lists through polyline(). Levels and the
 * counts of what was not converted build up on the way, so report() is complete only after run().
 */
#include "converters/iges_map.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/util_text.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"

namespace {

const double PI = 3.14159265358979323846;
// DEPTH_MAX ends chains of matrices or nested members that lead back to themselves;
// CURVE_POINTS_MAX bounds the points of a spline whatever counts a damaged file gives.
const int DEPTH_MAX = 16, NOTE_FIELDS = 12, CURVE_STEPS = 64, SEGMENT_STEPS = 16, CURVE_POINTS_MAX = 4096;

}  // namespace

void IgesMapper::units()
{
    // The unit flag is the fourteenth global value; a file with fewer values counts as flag 2,
    // millimetres, and a flag outside 1..11 as one millimetre per unit.
    int flag = f_.global.size() > 13 ? (int)f_.global[13].integer() : 2;
    // Millimetres per unit of the unit flag.
    static const double per[12] = {0, 25.4, 1, 1, 304.8, 1609344.0, 1000, 1e6, 0.0254, 1e-3, 10, 2.54e-5};
    double mm = flag >= 1 && flag <= 11 ? per[flag] : 1;
    bool inch = flag == 1 || flag == 4 || flag == 5 || flag == 8 || flag == 11;
    millimetres = inch ? 0 : 1;
    // Inch-based units go to an inch drawing, the rest to millimetres. Flag 4 (feet): 304.8 / 25.4
    // = 12 inches per unit; flag 10 (centimetres): 10 millimetres per unit.
    scale_ = inch ? mm / 25.4 : mm;
}

// Follows the matrix pointer of e and then the pointer of that matrix entry, so a matrix may
// itself be placed by another. A pointer to nothing or to an entry of another type ends the chain,
// and so does the depth limit when matrices point at each other.
ConvXf IgesMapper::matrix_of(const IgesEntry& e, int depth) const
{
    ConvXf xf;
    const IgesEntry* m = f_.at(e.matrix);
    if (!m || m->type != 124 || depth > DEPTH_MAX) return xf;
    // The 3 x 4 matrix, its third row dropped: the plane's view from +Z.
    xf.a = num(*m, 0), xf.b = num(*m, 1), xf.tx = num(*m, 3);
    // Values 2 and 6 are the factors of z and are passed over, as the drawing is flat; 3 and 7 are
    // the shifts.
    xf.c = num(*m, 4), xf.d = num(*m, 5), xf.ty = num(*m, 7);
    return matrix_of(*m, depth + 1).after(xf);
}

// Called for a record about to be stored. It is not const because the first use of an IGES level
// adds that level to the drawing.
ConvHead IgesMapper::head(const IgesEntry& e)
{
    ConvHead h;
    // The colour numbers 1..8: black, red, green, blue, yellow, magenta, cyan, white.
    static const int pens[9] = {1, 1, 2, 3, 4, 7, 6, 5, 1};
    // A colour number beyond 8 takes pen 1. A negative colour is minus the DE number of a colour
    // entry; if that leads to no entry of type 314, the pen stays as ConvHead sets it.
    if (e.colour >= 0) {
        h.colour = pens[e.colour <= 8 ? e.colour : 0];
    } else if (const IgesEntry* c = f_.at(-(long)e.colour); c && c->type == 314) {
        // The colour's percentages, kept to 0..100 as a damaged file may not.
        auto part = [&](size_t k) { double v = num(*c, k); return (long)((v < 0 ? 0 : v > 100 ? 100 : v) * 2.55); };
        long rgb = (part(0) << 16) | (part(1) << 8) | part(2);
        h.colour = conv_pen_of_rgb(rgb);
    }
    // Line fonts 1..5: solid, dashed, phantom, centre, dotted.
    static const int types[6] = {1, 1, 4, 6, 3, 2};
    // A font outside 0..5, such as a negative one that points to a pattern, is drawn solid.
    h.line_type = e.line_font >= 0 && e.line_font <= 5 ? types[e.line_font] : 1;
    // The drawing's levels are numbered without gaps: each IGES level gets
    // the next number and its own number as its name.
    auto it = levels_.find(e.level);
    // Level 0 stays 0, and once lev_count() passes 250 further IGES levels fall together on 0. The
    // answer is kept in levels_ also when it is 0, so each IGES level is decided once.
    if (it == levels_.end()) {
        int number = e.level == 0 || lev_count() > 250 ? 0 : lev_count();
        if (number) lev_add(std::to_string(e.level).c_str(), 1, 1, (int16_t)number);
        it = levels_.emplace(e.level, number).first;
    }
    h.level = it->second;
    return h;
}

namespace {

// The kinds of surfaces, faces and solids, which have no form in a drawing:
// the words "err" gives them.
const char* surface_kind(int type)
{
    switch (type) {
    case 108: return "plane";
    case 114: return "parametric surface";
    case 118: return "ruled surface";
    case 120: return "surface of revolution";
    case 122: return "tabulated cylinder";
    case 128: return "B-spline surface";
    case 140: return "offset surface";
    case 143: return "bounded surface";
    case 144: return "trimmed surface";
    case 150: case 152: case 154: case 156: case 158: case 160: case 162: case 164: case 168: return "solid primitive";
    case 180: return "Boolean tree";
    case 184: return "solid assembly";
    case 186: return "solid";
    case 190: case 192: case 194: case 196: case 198: return "analytic surface";
    case 430: return "solid instance";
    case 510: return "face";
    case 514: return "shell";
    // Null means the type is none of these kinds; convert(), run() and count_unread() use it as
    // that test.
    default: return nullptr;
    }
}

}  // namespace

// Cases that deal with their entity return; a break leads to the count at the end. run() calls
// with depth 0, members come with one more, so depth also tells whether e was reached through a
// parent.
void IgesMapper::convert(const IgesEntry& e, const ConvXf& outer, int depth)
{
    if (depth > DEPTH_MAX) return;
    // The entity's own matrix acts first and the parent's transformation after it; the other order
    // would turn a member about the wrong origin.
    ConvXf xf = outer.after(matrix_of(e));
    auto pt = [&](double x, double y, double* ox, double* oy) { xf.apply(x, y, ox, oy); };
    switch (e.type) {
    case 116: {
        double x, y;
        pt(num(e, 0), num(e, 1), &x, &y);
        stored_ += conv_store_point(head(e), x, y);
        return;
    }
    case 110: {
        double p[4];
        pt(num(e, 0), num(e, 1), &p[0], &p[1]);
        pt(num(e, 3), num(e, 4), &p[2], &p[3]);
        stored_ += conv_store_lines(head(e), p, 2);
        return;
    }
    case 100: {
        double cx = num(e, 1), cy = num(e, 2), x1 = num(e, 3), y1 = num(e, 4), x2 = num(e, 5), y2 = num(e, 6);
        // The start point alone fixes the radius; the end point gives only an angle, so an end
        // slightly off the circle does no harm. The negated test also drops a radius that is not a
        // number.
        double r = std::hypot(x1 - cx, y1 - cy);
        if (!(r > 0)) return;
        double a0 = std::atan2(y1 - cy, x1 - cx) * 180 / PI, a1 = std::atan2(y2 - cy, x2 - cx) * 180 / PI;
        // Equal start and end points mean a full circle. With centre 0,0 and both points at 5,0
        // the angles are 0 and 0, and without this the arc would have no sweep; it is stored from
        // 0 to 360.
        bool full = std::fabs(x1 - x2) < 1e-9 * r && std::fabs(y1 - y2) < 1e-9 * r;
        stored_ += conv_store_arc_xf(head(e), xf, cx, cy, r, a0, full ? a0 + 360 : a1);
        return;
    }
    case 106: {
        int ip = (int)whole(e, 0);
        long n = whole(e, 1);
        // Kind 1 holds x, y pairs after one common z, kind 2 triples, kind 3 sextuples of which x
        // and y are used. For kind 2, point 1 starts at value 2 + 3 = 5.
        size_t first = ip == 1 ? 3 : 2, step = ip == 1 ? 2 : ip == 2 ? 3 : 6;
        if (ip < 1 || ip > 3 || n < 1 || e.form >= 200) break;
        std::vector<double> pts;
        // The count n comes from the file, so the loop also ends where the values do.
        for (long k = 0; k < n && first + step * (size_t)k + 1 < e.params.size(); k++) {
            double x, y;
            pt(num(e, first + step * (size_t)k), num(e, first + step * (size_t)k + 1), &x, &y);
            pts.push_back(x), pts.push_back(y);
        }
        if (e.form == 63 && pts.size() >= 4) pts.push_back(pts[0]), pts.push_back(pts[1]);
        if (pts.size() == 2) stored_ += conv_store_point(head(e), pts[0], pts[1]);
        else stored_ += conv_store_lines(head(e), pts.data(), pts.size() / 2);
        return;
    }
    case 212: {
        long n = whole(e, 0);
        std::vector<std::string> lines;
        std::vector<double> bases;
        double h = 0, angle = 0, slant = 0;
        for (long k = 0; k < n && 1 + NOTE_FIELDS * (size_t)(k + 1) <= e.params.size(); k++) {
            size_t at = 1 + NOTE_FIELDS * (size_t)k;
            // The first string sets height, slant and angle for the whole note; later strings give
            // only their base point and text. The slant is measured from the base line: pi / 2 is
            // upright and becomes 0 degrees.
            if (k == 0) {
                h = num(e, at + 2);
                slant = num(e, at + 4) * 180 / PI - 90;
                angle = num(e, at + 5) * 180 / PI;
            }
            double x, y;
            pt(num(e, at + 8), num(e, at + 9), &x, &y);
            bases.push_back(x), bases.push_back(y);
            std::string line = e.params[at + 11].text;
            // The byte goes in unsigned, since one above 127 could otherwise arrive negative; a
            // result of 0 leaves the character as it was.
            for (char& c : line)
                if (int sign = util_sign_from_latin1((unsigned char)c)) c = (char)sign;
            lines.push_back(line);
        }
        // The image of the x axis gives the scale and turn that text height and angle need. In a
        // file in feet the scale is 12, so a height of 0.1 becomes 1.2 inches.
        double sx = std::hypot(xf.a, xf.c), rot = std::atan2(xf.c, xf.a) * 180 / PI;
        stored_ += conv_store_text(head(e), lines.data(), bases.data(), lines.size(), h * sx, angle + rot, slant, 1,
                                   1.5);
        return;
    }
    case 102:
        for (long k = 0; k < whole(e, 0) && (size_t)k + 1 < e.params.size(); k++)
            if (const IgesEntry* m = f_.at(whole(e, (size_t)k + 1))) convert(*m, xf, depth + 1);
        return;
    case 408: {
        const IgesEntry* def = f_.at(whole(e, 0));
        if (!def || def->type != 308) break;
        // A scale that is left out or zero means 1, as a factor of 0 would collapse the members to
        // a point.
        double s = e.params.size() > 4 ? num(e, 4) : 1;
        if (s == 0) s = 1;
        ConvXf place;
        place.a = place.d = s;
        place.tx = num(e, 1), place.ty = num(e, 2);
        // Members are scaled and shifted to the insertion point first, then go through the
        // instance's matrix and the parent's.
        ConvXf inner = xf.after(place);
        for (long k = 0; k < whole(*def, 2) && (size_t)k + 3 < def->params.size(); k++)
            if (const IgesEntry* m = f_.at(whole(*def, (size_t)k + 3))) convert(*m, inner, depth + 1);
        return;
    }
    case 104: conic(e, xf); return;
    case 112: parametric_spline(e, xf); return;
    case 126: bspline(e, xf); return;
    case 124: case 308: case 314: case 402: case 406: case 0:
        return;   // matrices, definitions, colours, properties and null entries draw nothing themselves
    default:
        break;
    }
    // Below a parent, a surface kind marked dependent (1 or 3) is left out here because run()
    // counts it on its own; counting it again would give it twice in the report.
    if (depth == 0 || !surface_kind(e.type) || (e.subordinate() != 1 && e.subordinate() != 3)) count_unread(e);
}

void IgesMapper::polyline(const IgesEntry& e, const ConvXf& xf, const std::vector<double>& pts)
{
    // Fewer than two points make no line. Curves that found no real solution arrive here empty and
    // are counted instead of stored.
    if (pts.size() < 4) {
        unmapped_["IGES entity " + std::to_string(e.type) + " without a curve"]++;
        return;
    }
    std::vector<double> at(pts.size());
    for (size_t k = 0; k + 1 < pts.size(); k += 2) xf.apply(pts[k], pts[k + 1], &at[k], &at[k + 1]);
    stored_ += conv_store_lines(head(e), at.data(), at.size() / 2);
}

// A conic arc, A x^2 + B xy + C y^2 + D x + E y + F = 0 from its start to
// its end point: turned onto its axes, an ellipse (counter-clockwise), a
// hyperbola along its branch or a parabola, as a fine polyline.
void IgesMapper::conic(const IgesEntry& e, const ConvXf& xf)
{
    double A = num(e, 0), B = num(e, 1), C = num(e, 2), D = num(e, 3), E = num(e, 4), F = num(e, 5);
    double x1 = num(e, 7), y1 = num(e, 8), x2 = num(e, 9), y2 = num(e, 10);
    // This angle makes the xy term vanish. For xy - 1 = 0 it is 45 degrees, a = 0.5 and b = -0.5,
    // a hyperbola whose vertex lies at u = sqrt(2), which is the point 1,1.
    double th = 0.5 * std::atan2(B, A - C), c = std::cos(th), s = std::sin(th);
    double a = A * c * c + B * c * s + C * s * s, b = A * s * s - B * c * s + C * c * c;
    double d = D * c + E * s, g = -D * s + E * c;
    // Into the turned frame (u, v) and back.
    auto to = [&](double x, double y, double* u, double* v) { *u = x * c + y * s, *v = -x * s + y * c; };
    std::vector<double> pts;
    auto put = [&](double u, double v) { pts.push_back(u * c - v * s), pts.push_back(u * s + v * c); };
    double u1, v1, u2, v2;
    to(x1, y1, &u1, &v1), to(x2, y2, &u2, &v2);
    // What counts as zero is measured against the size of the coefficients, since the equation may
    // be multiplied by any factor.
    double scale = std::fabs(A) + std::fabs(B) + std::fabs(C), tiny = 1e-12 * (scale > 0 ? scale : 1);
    if (std::fabs(a) > tiny && std::fabs(b) > tiny) {
        // Completing the squares moves the centre to u0, v0 and leaves the constant f. For 4x^2 +
        // y^2 - 4 = 0 the squared semi-axes are 1 and 4.
        double u0 = -d / (2 * a), v0 = -g / (2 * b), f = F - d * d / (4 * a) - g * g / (4 * b);
        double pa = -f / a, pb = -f / b;   // the squared semi-axes, signed
        if (pa > 0 && pb > 0) {
            double ra = std::sqrt(pa), rb = std::sqrt(pb);
            // Dividing by the semi-axes gives the parameter of the ellipse, not the plain
            // direction from the centre. An end not beyond the start gets a full turn, so equal
            // points draw the whole ellipse.
            double t0 = std::atan2((v1 - v0) / rb, (u1 - u0) / ra), t1 = std::atan2((v2 - v0) / rb, (u2 - u0) / ra);
            if (t1 <= t0 + 1e-12) t1 += 2 * PI;
            int steps = (int)std::ceil((double)CURVE_STEPS * (t1 - t0) / (2 * PI));
            if (steps < 2) steps = 2;
            for (int k = 0; k <= steps; k++) {
                double t = t0 + (t1 - t0) * k / steps;
                put(u0 + ra * std::cos(t), v0 + rb * std::sin(t));
            }
        } else if (pa > 0 || pb > 0) {
            // Along u when u^2/pa - v^2/|pb| = 1, else along v.
            bool along_u = pa > 0;
            double ra = std::sqrt(std::fabs(pa)), rb = std::sqrt(std::fabs(pb));
            double w1 = along_u ? (v1 - v0) / rb : (u1 - u0) / ra, w2 = along_u ? (v2 - v0) / rb : (u2 - u0) / ra;
            // The start point picks the branch; the end point is taken to lie on the same one.
            double side = along_u ? (u1 - u0 < 0 ? -1 : 1) : (v1 - v0 < 0 ? -1 : 1);
            // asinh keeps the sign, so an arc can run through the vertex from one side to the
            // other, which acosh could not tell.
            double s0 = std::asinh(w1), s1 = std::asinh(w2);
            for (int k = 0; k <= CURVE_STEPS; k++) {
                double t = s0 + (s1 - s0) * k / CURVE_STEPS;
                if (along_u) put(u0 + side * ra * std::cosh(t), v0 + rb * std::sinh(t));
                else put(u0 + ra * std::sinh(t), v0 + side * rb * std::cosh(t));
            }
        }
    } else if (std::fabs(a) > tiny && std::fabs(g) > tiny) {
        // v = -(a u^2 + d u + F) / g
        for (int k = 0; k <= CURVE_STEPS; k++) {
            double u = u1 + (u2 - u1) * k / CURVE_STEPS;
            put(u, -(a * u * u + d * u + F) / g);
        }
    } else if (std::fabs(b) > tiny && std::fabs(d) > tiny) {
        for (int k = 0; k <= CURVE_STEPS; k++) {
            double v = v1 + (v2 - v1) * k / CURVE_STEPS;
            put(-(b * v * v + g * v + F) / d, v);
        }
    }
    polyline(e, xf, pts);
}

// A parametric spline curve: N cubic pieces over its break points, each
// x(s) = a + b s + c s^2 + d s^3 from its own break point on.
void IgesMapper::parametric_spline(const IgesEntry& e, const ConvXf& xf)
{
    long n = whole(e, 3);
    // The limit is 4096 / 16 = 256 pieces.
    if (n < 1 || (size_t)n > CURVE_POINTS_MAX / SEGMENT_STEPS) {
        unmapped_["IGES entity 112 without a curve"]++;
        return;
    }
    // With n = 2 the break points are values 4 to 6, and the pieces start at 7 and 19, each with
    // four values for x, y and z.
    size_t breaks = 4, coeffs = breaks + (size_t)n + 1;
    std::vector<double> pts;
    for (long i = 0; i < n; i++) {
        size_t at = coeffs + 12 * (size_t)i;
        // Only the x and y values are needed; a piece cut short ends the curve and the pieces
        // before it are kept.
        if (at + 8 > e.params.size()) break;
        double span = num(e, breaks + (size_t)i + 1) - num(e, breaks + (size_t)i);
        // Later pieces leave out their first point, which is the last one of the piece before.
        for (int k = i == 0 ? 0 : 1; k <= SEGMENT_STEPS; k++) {
            double t = span * k / SEGMENT_STEPS;
            auto cubic = [&](size_t q) { return num(e, q) + t * (num(e, q + 1) + t * (num(e, q + 2) + t * num(e, q + 3))); };
            pts.push_back(cubic(at)), pts.push_back(cubic(at + 4));
        }
    }
    polyline(e, xf, pts);
}

// A rational B-spline curve of degree M over K + 1 control points, from
// parameter V0 to V1.
void IgesMapper::bspline(const IgesEntry& e, const ConvXf& xf)
{
    long k = whole(e, 0), m = whole(e, 1);
    if (k < 1 || m < 1 || m > k || k > CURVE_POINTS_MAX) {
        unmapped_["IGES entity 126 without a curve"]++;
        return;
    }
    size_t n = (size_t)k + 1, knots_at = 6, knot_count = (size_t)(k + m + 2);
    // For K = 3 and M = 3 there are 8 knots from value 6, weights from 14, points from 18 and the
    // range at 30, so 32 values must be there.
    size_t weights_at = knots_at + knot_count, ctrl_at = weights_at + n, range_at = ctrl_at + 3 * n;
    if (range_at + 2 > e.params.size()) {
        unmapped_["IGES entity 126 without a curve"]++;
        return;
    }
    std::vector<double> knots, weights, ctrl;
    for (size_t q = 0; q < knot_count; q++) knots.push_back(num(e, knots_at + q));
    for (size_t q = 0; q < n; q++) {
        // Flag 1 says the curve is polynomial, so its weights are taken as 1 without reading them.
        weights.push_back(whole(e, 4) == 1 ? 1.0 : num(e, weights_at + q));
        ctrl.push_back(num(e, ctrl_at + 3 * q)), ctrl.push_back(num(e, ctrl_at + 3 * q + 1));
    }
    // There are 64 steps for each of the K + 1 - M spans, up to the cap.
    int steps = CURVE_STEPS * (int)(n - (size_t)m);
    if (steps > CURVE_POINTS_MAX) steps = CURVE_POINTS_MAX;
    polyline(e, xf, conv_nurbs_points((int)m, knots, ctrl, weights, num(e, range_at), num(e, range_at + 1), steps));
}


void IgesMapper::run()
{
    ConvXf top;
    top.a = top.d = scale_;
    for (const IgesEntry& e : f_.entries) {
        int sub = e.subordinate();
        if (e.blank() == 1) continue;   // hidden
        if (sub == 1 || sub == 3) {
            // Drawn through its parent; a surface, face or solid is drawn
            // by none: it is counted here, once, whatever its parent.
            if (surface_kind(e.type)) count_unread(e);
            continue;
        }
        convert(e, top, 0);
    }
}

void IgesMapper::count_unread(const IgesEntry& e)
{
    // The text is the key, so equal kinds and forms add up, for example "IGES entity 128 (B-spline
    // surface)".
    std::string kind = "IGES entity " + std::to_string(e.type) + (e.form ? " form " + std::to_string(e.form) : "");
    if (const char* what = surface_kind(e.type)) kind += std::string(" (") + what + ")";
    unmapped_[kind]++;
}

std::string IgesMapper::report() const
{
    std::string out;
    for (const auto& [kind, n] : unmapped_) out += std::to_string(n) + " " + kind + " not converted\n";
    return out;
}

