/*
 * Turns the dimensions of a pipe piece into a flat pattern. Each plan function empties its output,
 * walks the stations along the cut edges and fills in drawing elements, listing text and numbered
 * labels, working from its arguments alone. The small add helpers append elements, so the order of
 * their calls is the drawing order. Elements and labels hold absolute drawing positions, while the
 * listing is relative to a base point or to a pattern's first station. Angles arrive in degrees
 * and are converted on entry, except the cone angle w, which is already in radians.
 */
#include "mech/calc/calc_develop.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "mech/calc/calc_draw.h"

// The extern declaration in the included header gives this const array external linkage; without
// it the name would be local to this source.
const char calc_listing_header[] = "pozice      x         y      pozice      x         y\n";

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;

// Quotients of the laws of cosines and sines that rounding carries just past
// 1 are held to the functions' domain.
double clamp_unit(double q) { return q > 1.0 ? 1.0 : q < -1.0 ? -1.0 : q; }
// A quotient of 1.0000000002 gives an angle of 0 here, where a bare acos would return NaN and
// spoil each later station. Sides that form no triangle are clamped in the same way.
double safe_acos(double q) { return std::acos(clamp_unit(q)); }
double safe_asin(double q) { return std::asin(clamp_unit(q)); }

void add_origin(CalcDevelopment* out, double x, double y)
{
    out->elements.push_back({CalcDevElement::ORIGIN, 0, {x, y, 0, 0, 0, 0}});
}

void add_circle(CalcDevelopment* out, double x, double y, double r)
{
    out->elements.push_back({CalcDevElement::CIRCLE, 0, {x, y, r, 0, 0, 0}});
}

void add_line(CalcDevelopment* out, double x1, double y1, double x2, double y2, char style = 't')
{
    out->elements.push_back({CalcDevElement::LINE, style, {x1, y1, x2, y2, 0, 0}});
}

void add_arc(CalcDevelopment* out, double cx, double cy, double xa, double ya, double xb, double yb)
{
    out->elements.push_back({CalcDevElement::ARC, 0, {cx, cy, xa, ya, xb, yb}});
}

void append(std::string* s, const char* format, ...)
{
    // A formatted row is cut at 199 characters.
    char line[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *s += line;
}

const char TWO_COLUMNS[] = "  %2d     %7.2f   %7.2f     %2d     %7.2f   %7.2f\n";

// The listing and the numbers of the two-outline pieces with n + 1 stations
// on each: first outline 1..n + 1, second n + 2..; x1 of the first outline
// relative to first_x, y1 to y0, the second relative to the base point.
// second_labels: how many stations of the second outline get a number.
void two_outline_listing(CalcDevelopment* out, const std::vector<double>& x1, const std::vector<double>& y1,
                         const std::vector<double>& x2, const std::vector<double>& y2, int n, double first_x,
                         double x0, double y0, int second_labels)
{
    out->listing = calc_listing_header;
    // With n = 12 the first outline takes numbers 1 to 13 and the second 14 to 26, side by side in
    // one row.
    for (int i = 0; i <= n; ++i)
        append(&out->listing, TWO_COLUMNS, i + 1, x1[i] - first_x, y1[i] - y0, n + i + 2, x2[i] - x0, y2[i] - y0);
    for (int i = 0; i <= n; ++i)
        out->labels.push_back({i + 1, x1[i], y1[i]});
    // A closed outline passes n instead of n + 1, so that its repeated last station is listed but
    // gets no second number in the drawing.
    for (int i = 0; i < second_labels; ++i)
        out->labels.push_back({n + i + 2, x2[i], y2[i]});
}

} // namespace

// The arc tangent turns negative when d1 is larger than d2, and adding pi makes it the obtuse
// angle: d1 = 200, d2 = 100, h = 50 gives atan(-1), -45 degrees, and so 135. Equal diameters with
// a positive h divide to infinity and give 90 degrees.
double calc_cone_angle(double d1, double d2, double h)
{
    double w = std::atan(h / (d2 / 2 - d1 / 2));
    if (w < 0)
        w += PI;
    return w;
}

bool calc_branch_fits_cone(double d2, double dp, double e, double w)
{
    return dp / 2 + std::cos(w) * e < (d2 / 2) * std::sin(w);
}

void calc_develop_rro_plan(const CalcRroValues& v, double x0, double y0, double g, CalcDevelopment* out)
{
    *out = {};
    int n = v.n;
    double R = v.D / 2, t = 2 * PI / n, f = v.f * DEG;
    double tan1 = std::tan(v.a1 * DEG), tan2 = std::tan(v.a2 * DEG);
    std::vector<double> x(n + 1), y1(n + 1), y2(n + 1);
    add_origin(out, x0, y0);
    double u = 0;
    for (int i = 0; i <= n; ++i) {
        // The pipe is unrolled: the turn u becomes the arc length u * R, and station n closes the
        // circumference at pi * D.
        x[i] = x0 + u * R;
        // The lower cut starts at 0 on the seam and rises to D * tan(a1) half way round; D = 100
        // with 45 degrees peaks at 100. In the upper cut f turns its highest point away from the
        // seam, where L would otherwise be the full length.
        y1[i] = y0 + tan1 * (1 - std::cos(u)) * R;
        y2[i] = y0 + v.L - tan2 * (1 - std::cos(f + u)) * R;
        add_circle(out, x[i], y1[i], 0.5 * g);
        add_circle(out, x[i], y2[i], 0.5 * g);
        if (i > 0) {
            add_line(out, x[i - 1], y1[i - 1], x[i], y1[i]);
            add_line(out, x[i - 1], y2[i - 1], x[i], y2[i]);
        }
        u += t;
    }
    add_line(out, x[0], y1[0], x[0], y2[0]);
    add_line(out, x[n], y1[n], x[n], y2[n]);
    two_outline_listing(out, x, y1, x, y2, n, x0, x0, y0, n + 1);
}

// The cone opens into a sector about its apex, which lies at (x0, y0). Here u is the turn about
// the cone's axis and q the matching angle in the flat sector.
void calc_develop_rkk_plan(const CalcRkkValues& v, double x0, double y0, double g, CalcDevelopment* out)
{
    *out = {};
    double h = v.b / 2 * DEG, a1 = v.a1 * DEG, a2 = v.a2 * DEG, f = v.f * DEG;
    int n1 = v.n1, n2 = v.n2;
    std::vector<double> xa(n1 + 1), ya(n1 + 1), xb(n2 + 1), yb(n2 + 1);
    add_origin(out, x0, y0);

    // The first edge: the cut through the lowest point at A from the apex.
    double R1 = v.A * std::tan(h), s1 = v.A / std::cos(h), p1 = R1 * (2 * PI / n1) / s1;
    double u = 0, q = 0;
    for (int i = 0; i <= n1; ++i) {
        // k is the slope of this generatrix as seen along the cut's tilt, between -h and h. The
        // sine below equals cos(a1 + k), so a1 + b / 2 must stay below 90 degrees for the cut to
        // cross every generatrix. The same holds for a2 in the second edge.
        double c = std::cos(u), k = std::atan(c * R1 / v.A);
        double r = (v.A + std::cos(k) * std::sin(a1) * R1 * (1 + c) / std::sin(PI / 2 - a1 - k)) / std::cos(h);
        xa[i] = x0 + r * std::cos(q);
        ya[i] = y0 + r * std::sin(q);
        u += 2 * PI / n1;
        q += p1;
    }
    // The second edge, its lowest point o below the length H + A.
    double L = v.H + v.A;
    double o = std::sin(a2) * (L / std::cos(h)) * std::sin(v.b * DEG) / std::sin(a2 + PI / 2 - h);
    double Lc = L - o, R2 = Lc * std::tan(h), p2 = R2 * (2 * PI / n2) / (Lc / std::cos(h));
    u = 0, q = 0;
    for (int i = 0; i <= n2; ++i) {
        // The added pi sets the second cut opposite to the first: with f = 0 the seam has the
        // first edge at its farthest from the apex and the second at its nearest.
        double c = std::cos(f + u + PI), k = std::atan(c * R2 / Lc);
        double r = (Lc + std::cos(k) * std::sin(a2) * R2 * (1 + c) / std::sin(PI / 2 - a2 - k)) / std::cos(h);
        xb[i] = x0 + r * std::cos(q);
        yb[i] = y0 + r * std::sin(q);
        u += 2 * PI / n2;
        q += p2;
    }

    for (int i = 0; i <= n1; ++i) {
        add_circle(out, xa[i], ya[i], 0.5 * g);
        if (i > 0)
            add_line(out, xa[i - 1], ya[i - 1], xa[i], ya[i]);
    }
    for (int i = 0; i <= n2; ++i) {
        add_circle(out, xb[i], yb[i], 0.5 * g);
        if (i > 0)
            add_line(out, xb[i - 1], yb[i - 1], xb[i], yb[i]);
    }
    add_line(out, xa[0], ya[0], xb[0], yb[0]);
    add_line(out, xa[n1], ya[n1], xb[n2], yb[n2]);

    out->listing = calc_listing_header;
    // The edges may have different station counts. With n1 = 12 and n2 = 24 the second edge is
    // numbered 14 to 38, and from row 14 on the first half is 26 blanks, the width of its three
    // columns, to keep the second half aligned.
    for (int i = 0; i <= std::max(n1, n2); ++i) {
        char first[80] = "", second[80] = "";
        if (i <= n1)
            std::snprintf(first, sizeof first, "  %2d     %7.2f   %7.2f", i + 1, xa[i] - x0, ya[i] - y0);
        else
            std::snprintf(first, sizeof first, "%26s", "");
        if (i <= n2)
            std::snprintf(second, sizeof second, "     %2d     %7.2f   %7.2f", n1 + i + 2, xb[i] - x0, yb[i] - y0);
        append(&out->listing, "%s%s\n", first, second);
    }
    for (int i = 0; i <= n1; ++i)
        out->labels.push_back({i + 1, xa[i], ya[i]});
    for (int i = 0; i <= n2; ++i)
        out->labels.push_back({n1 + i + 2, xb[i], yb[i]});
}

// Two patterns are built in one walk round the branch: xb, yb is the branch's cut end and xh, yh
// the opening in the unrolled pipe.
void calc_develop_rrr_plan(const CalcRrrValues& v, double x0, double y0, double g, CalcDevelopment* out)
{
    *out = {};
    int n = v.n;
    double a = v.a * DEG, r = v.d / 2, R = v.D / 2, t = 2 * PI / n;
    std::vector<double> xb(n + 1), yb(n + 1), xh(n + 1), yh(n + 1);
    double u = 0, e0 = 0;
    for (int i = 0; i <= n; ++i) {
        double s = std::fabs(std::cos(u) * r) / R;
        // This is the arc sine of s; the max keeps the root real when rounding lifts s just past
        // 1, as it can with equal diameters.
        double k = std::atan2(s, std::sqrt(std::max(0.0, 1 - s * s)));
        // e is how far the pipe's surface has dropped below its crown at this station. It is
        // greatest at station 0, whose value e0 is the zero level for both patterns.
        double e = R - R * std::cos(k);
        double w = r * std::sin(u);
        double vx = R * k;
        if (u >= PI / 2 && u <= 3 * PI / 2)
            vx = -vx;
        if (i == 0) {
            e0 = e;
            // The branch pattern starts 50 gaps to the right of the opening's first station, which
            // is the opening's rightmost point, so the two do not overlap.
            xb[0] = x0 + vx + 50 * g;
            yb[0] = y0;
            xh[0] = x0 + vx;
            yh[0] = y0;
            add_origin(out, x0, y0);
            add_origin(out, xb[0], y0);
        } else {
            double m = e0 - e;
            xb[i] = xb[i - 1] + PI * v.d / n;
            // Both divisions need an angle a other than 0 or 180 degrees. At 90 degrees the
            // heights reduce to m and w: with d = 60 and D = 100, a quarter turn round e is 0 and
            // e0 is 10, so the branch edge stands 10 above its start.
            yb[i] = y0 + m / std::sin(a) + w / std::tan(a);
            xh[i] = x0 + vx;
            yh[i] = y0 + m / std::tan(a) + w / std::sin(a);
            add_line(out, xb[i - 1], yb[i - 1], xb[i], yb[i]);
            add_line(out, xh[i - 1], yh[i - 1], xh[i], yh[i]);
        }
        add_circle(out, xb[i], yb[i], 0.5 * g);
        add_circle(out, xh[i], yh[i], 0.5 * g);
        u += t;
    }
    // The values hold no branch length, so the side edges are simply drawn D long.
    add_line(out, xb[0], yb[0], xb[0], yb[0] + v.D);
    add_line(out, xb[n], yb[n], xb[n], yb[n] + v.D);
    // The opening's last station is its first again and gets no number.
    two_outline_listing(out, xb, yb, xh, yh, n, xb[0], x0, y0, n);
}

void calc_develop_rkr_plan(const CalcRkrValues& v, double x0, double y0, double g, CalcDevelopment* out)
{
    *out = {};
    int n = v.n;
    double r1 = v.d1 / 2, r2 = v.d2 / 2, rc = v.dp / 2, w = v.w, t = 2 * PI / n;
    // h1 is the height of the missing tip above the small end, by similar triangles; d1 and d2
    // must differ for it to exist. For d1 = 100, d2 = 200 and h = 50 it is 50, giving slant
    // lengths s1 = 70.71 and s2 = 141.42.
    double h1 = r1 * v.h / (r2 - r1);
    double s1 = std::sqrt(r1 * r1 + h1 * h1), s2 = std::sqrt((v.h + h1) * (v.h + h1) + r2 * r2);
    // Half the sector's angle: the small end's circumference over its slant radius, halved.
    double z = PI * v.d1 / (2 * s1);
    // The apex is placed so that the base point falls on the sector's centre line at the height of
    // the branch axis.
    double P = s2 - v.e / std::sin(w), ay = y0 + P;

    add_origin(out, x0, y0);
    add_arc(out, x0, ay, x0 - s1 * std::sin(z), ay - s1 * std::cos(z), x0 + s1 * std::sin(z), ay - s1 * std::cos(z));
    add_arc(out, x0, ay, x0 - s2 * std::sin(z), ay - s2 * std::cos(z), x0 + s2 * std::sin(z), ay - s2 * std::cos(z));
    add_line(out, x0 - s1 * std::sin(z), ay - s1 * std::cos(z), x0 - s2 * std::sin(z), ay - s2 * std::cos(z));
    add_line(out, x0 + s1 * std::sin(z), ay - s1 * std::cos(z), x0 + s2 * std::sin(z), ay - s2 * std::cos(z));

    std::vector<double> xb(n + 1), yb(n + 1), xh(n + 1), yh(n + 1), depth(n + 1);
    xb[0] = x0 + s2 * std::sin(z) + 50 * g;
    double smallest = 1e30, u = 0;
    for (int i = 0; i <= n; ++i) {
        // q is the station's height above the large end, p the cone's radius there and L the slant
        // distance from the apex. The arc k * p on the cone keeps its length in the pattern, which
        // makes the flat angle k * p / L.
        double q = v.e + rc * std::sin(u);
        double p = r2 - q * std::cos(w) / std::sin(w);
        double L = s2 - q / std::sin(w);
        double k = safe_asin(std::fabs(std::cos(u) * rc) / p);
        double y = k * p / L;
        double offset = L * std::sin(y);
        if (u > PI / 2 && u < 3 * PI / 2)
            offset = -offset;
        xh[i] = x0 + offset;
        yh[i] = ay - L * std::cos(y);
        // The opening's first station gets no circle, as station n falls on the same place and
        // marks it.
        if (i == 0) {
            add_origin(out, xb[0], y0);
        } else {
            xb[i] = xb[i - 1] + PI * v.dp / n;
            add_line(out, xh[i - 1], yh[i - 1], xh[i], yh[i]);
            add_circle(out, xh[i], yh[i], 0.5 * g);
        }
        // The distance from the cone's axis to the cut, measured along the branch. The smallest
        // one is known only after the full turn, so the branch outline waits for the second loop,
        // which puts its lowest point at y0.
        depth[i] = p * std::cos(k);
        smallest = std::min(smallest, depth[i]);
        u += t;
    }
    for (int i = 0; i <= n; ++i) {
        yb[i] = depth[i] - smallest + y0;
        add_circle(out, xb[i], yb[i], 0.5 * g);
        if (i > 0)
            add_line(out, xb[i - 1], yb[i - 1], xb[i], yb[i]);
    }
    add_line(out, xb[0], yb[0], xb[0], yb[0] + v.d2);
    add_line(out, xb[n], yb[n], xb[n], yb[n] + v.d2);
    two_outline_listing(out, xb, yb, xh, yh, n, xb[0], x0, y0, n);
}

void calc_develop_rrh_plan(const CalcRrhValues& v, double x0, double y0, double g, CalcDevelopment* out)
{
    *out = {};
    // The circle is shared out in quarters, one fan to each corner, so n must be a multiple of 4
    // for the fans to fill every station.
    int n = v.n, m = n / 4;
    double A = v.A, B = v.B, r = v.D / 2, c = PI * v.D / n;
    add_origin(out, x0, y0);

    // The circle's points, point 0 (and n) nearest the side K1K2, then
    // clockwise seen from above: m nearest K1K4, 2m nearest K3K4, 3m
    // nearest K2K3.
    std::vector<double> px(n + 1), py(n + 1);
    double p = 0;
    for (int i = n; i >= 0; --i) {
        px[i] = v.cx + r * std::sin(p);
        py[i] = v.cy - r * std::cos(p);
        p += 2 * PI / n;
    }
    const double corner[5][2] = {{0, 0}, {0, 0}, {A, 0}, {A, B}, {0, B}};   // K1..K4 from index 1
    auto gen = [&](int K, int k) { return calc_dist3(corner[K][0], corner[K][1], 0, px[k], py[k], v.H); };
    // The angle between two neighbouring generatrices of one fan.
    auto between = [&](double a, double b) { return PI / 2 - safe_asin((a * a + b * b - c * c) / (2 * a * b)); };

    // The corner triangles.
    double T1 = safe_acos((gen(2, n) * gen(2, n) + A * A - gen(1, 0) * gen(1, 0)) / (2 * gen(2, n) * A));
    double T2 = safe_asin(std::sin(T1) * gen(2, n) / gen(1, 0));
    double T3 = safe_acos((gen(3, 3 * m) * gen(3, 3 * m) + B * B - gen(2, 3 * m) * gen(2, 3 * m)) / (2 * gen(3, 3 * m) * B));
    double T4 = safe_asin(std::sin(T3) * gen(3, 3 * m) / gen(2, 3 * m));
    double T5 = safe_asin(std::sin(safe_acos((gen(4, 2 * m) * gen(4, 2 * m) + A * A - gen(3, 2 * m) * gen(3, 2 * m)) /
                                             (2 * gen(4, 2 * m) * A))) *
                          gen(4, 2 * m) / gen(3, 2 * m));
    double T6 = safe_acos((gen(1, m) * gen(1, m) + B * B - gen(4, m) * gen(4, m)) / (2 * gen(1, m) * B));
    double T7 = safe_asin(std::sin(T6) * gen(1, m) / gen(4, m));

    // The developed outline: point d stands for circle point (2m - d) mod n.
    std::vector<double> dx(n + 1), dy(n + 1);
    // First half, from K2 along K2's and K3's fans.
    double Q = T1;
    for (int j = 1; j <= m; ++j) {
        Q += between(gen(2, n - j + 1), gen(2, n - j));
        dx[2 * m + j] = A - std::cos(Q) * gen(2, n - j);
        dy[2 * m + j] = std::sin(Q) * gen(2, n - j);
    }
    Q += T4;
    double k3x = A - std::cos(Q) * B, k3y = std::sin(Q) * B;
    Q += T3;
    for (int j = 1; j <= m; ++j) {
        Q += between(gen(3, 3 * m - j + 1), gen(3, 3 * m - j));
        // The signs are reversed against K2's fan because the same running angle is now measured
        // from the side leading back to K2.
        dx[3 * m + j] = k3x + std::cos(Q) * gen(3, 3 * m - j);
        dy[3 * m + j] = k3y - std::sin(Q) * gen(3, 3 * m - j);
    }
    Q += T5;
    double k4x = k3x + std::cos(Q) * A, k4y = k3y - std::sin(Q) * A;
    // Second half, from K1 along K1's and K4's fans.
    double U = T2;
    dx[2 * m] = std::cos(U) * gen(1, 0);
    dy[2 * m] = std::sin(U) * gen(1, 0);
    for (int j = 1; j <= m; ++j) {
        U += between(gen(1, j - 1), gen(1, j));
        dx[2 * m - j] = std::cos(U) * gen(1, j);
        dy[2 * m - j] = std::sin(U) * gen(1, j);
    }
    U += T6;
    // K4 is found a second time from the K1 side. The pattern is slit from K4 to circle point 2m,
    // so both ends of the seam appear in the outline.
    double k4x2 = std::cos(U) * B, k4y2 = std::sin(U) * B;
    U += T7;
    for (int j = 1; j <= m; ++j) {
        U += between(gen(4, m + j - 1), gen(4, m + j));
        dx[m - j] = k4x2 - std::cos(U) * gen(4, m + j);
        dy[m - j] = k4y2 - std::sin(U) * gen(4, m + j);
    }

    auto line = [&](double xa, double ya, double xb, double yb, char style) {
        add_line(out, x0 + xa, y0 + ya, x0 + xb, y0 + yb, style);
    };
    line(0, 0, A, 0, 't');
    line(A, 0, k3x, k3y, 't');
    line(k3x, k3y, k4x, k4y, 't');
    line(k4x2, k4y2, 0, 0, 't');
    line(k4x, k4y, dx[n], dy[n], 't');
    line(k4x2, k4y2, dx[0], dy[0], 't');
    for (int d = 0; d <= n; ++d) {
        add_circle(out, x0 + dx[d], y0 + dy[d], 0.5 * g);
        if (d > 0)
            line(dx[d - 1], dy[d - 1], dx[d], dy[d], 't');
    }
    // The fold lines run between each triangle and the fan beside it. There are seven, since the
    // eighth such edge is the seam, already drawn as outline.
    line(k4x2, k4y2, dx[m], dy[m], 'c');
    line(0, 0, dx[m], dy[m], 'c');
    line(0, 0, dx[2 * m], dy[2 * m], 'c');
    line(A, 0, dx[2 * m], dy[2 * m], 'c');
    line(A, 0, dx[3 * m], dy[3 * m], 'c');
    line(k3x, k3y, dx[3 * m], dy[3 * m], 'c');
    line(k3x, k3y, dx[n], dy[n], 'c');

    out->listing = calc_listing_header;
    // Rows pair the first half with the second. With n = 12 they read 1 and 8 up to 6 and 13,
    // which leaves station 7 for the single row at the end.
    for (int i = 0; i < 2 * m; ++i)
        append(&out->listing, TWO_COLUMNS, i + 1, dx[i], dy[i], 2 * m + 2 + i, dx[2 * m + 1 + i], dy[2 * m + 1 + i]);
    append(&out->listing, "  %2d     %7.2f   %7.2f\n", 2 * m + 1, dx[2 * m], dy[2 * m]);
    for (int d = 0; d <= n; ++d)
        out->labels.push_back({d + 1, x0 + dx[d], y0 + dy[d]});
}
