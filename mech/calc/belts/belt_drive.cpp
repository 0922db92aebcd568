// V-belt drive look-ups, pair proposals and drive values.
#include "mech/calc/belts/belt_drive.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

const double PI = 3.141592653589793;
// Degrees in one radian, 180 / PI.
const double RAD = 57.29577951308232;

// Straight line through two points, evaluated at x. Equal abscissas return y0, which avoids a
// division by zero.
double lerp(double x0, double y0, double x1, double y1, double x)
{
    return x1 == x0 ? y0 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

// Power of row r of a group at speed x.
double row_power(const PowerTableGroup& g, int r, double x)
{
    // The powers are stored row by row, speed_count values to a row.
    const double* p = g.powers + (size_t)r * g.speed_count;
    int K = g.speed_count;
    int c = 0;
    while (c < K - 1 && x > g.speeds[c])
        c++;
    // An exact speed needs no interpolation, and a speed outside the table takes the value at the
    // nearer end instead of being extrapolated.
    if (x == g.speeds[c] || x < g.speeds[0] || x > g.speeds[K - 1] || c == 0)
        return p[c];
    return lerp(g.speeds[c - 1], p[c - 1], g.speeds[c], p[c], x);
}

// Candidate of one series (skip marks the entries of the other series).
int length_candidate(const BeltType* t, double L, double L_min, int skip)
{
    int u = -1;
    for (int k = 0; k < t->length_count; k++)
        if (t->lengths[k].length >= L && t->lengths[k].series != skip) {
            u = k;
            break;
        }
    if (u < 0)
        return -1;
    int lower = u;
    if (u > 1)
        for (int k = u - 1; k >= 0; k--)
            if (t->lengths[k].series != skip) {
                lower = k;
                break;
            }
    // The shorter length wins only when it is strictly nearer and still above L_min. For L = 1000
    // between 950 and 1060 the result is 950 if L_min is below 950; a tie goes to the longer one.
    double ll = t->lengths[lower].length, lu = t->lengths[u].length;
    if (fabs(L - ll) < fabs(L - lu) && ll > L_min)
        return lower;
    return u;
}

} // namespace

const BeltProfile* calc_belt_find_profile(const BeltTables* t, const char* name)
{
    for (int k = 0; k < t->profile_count; k++)
        if (strcmp(t->profiles[k].name, name) == 0)
            return &t->profiles[k];
    return nullptr;
}

int calc_belt_find_type(const BeltTables* t, const char* name)
{
    for (int k = 0; k < t->type_count; k++)
        if (strcmp(t->types[k].name, name) == 0)
            return k;
    return -1;
}

int calc_belt_chart_type(const BeltTables* t, double P, double n1)
{
    if (t->type_count < 1)
        return -1;
    for (int k = 0; k < t->type_count - 1; k++) {
        // The boundary is a line through (r[1], r[0]) and (r[3], r[2]), with speed across and
        // power up. For 1 at 500 and 4 at 2000 the limit at n1 = 1000 is 2, so P = 2 still takes
        // this type. The first match wins, so the order of the types matters.
        const double* r = t->types[k].chart;
        double s = r[3] != r[1] ? (r[2] - r[0]) / (r[3] - r[1]) : 0;
        if (P <= r[0] + s * (n1 - r[1]) || n1 >= r[4])
            return k;
    }
    // The last type takes whatever the others leave, and its own chart is not read.
    return t->type_count - 1;
}

// Interpolates twice: row_power does it along the speed within a row, then the result is
// interpolated between the two rows around i. Ratios outside the table use the first or last row,
// and an empty group gives 0.
double calc_belt_rated_power(const BeltType* types, int g, int k, double n1, double i)
{
    const PowerTableGroup& grp = types[k].groups[g];
    int R = grp.row_count;
    if (R < 1 || grp.speed_count < 1)
        return 0;
    int r = 0;
    while (r < R - 1 && i > grp.ratios[r])
        r++;
    if (i == grp.ratios[r] || i < grp.ratios[0] || i > grp.ratios[R - 1] || r == 0)
        return row_power(grp, r, n1);
    return lerp(grp.ratios[r - 1], row_power(grp, r - 1, n1), grp.ratios[r], row_power(grp, r, n1), i);
}

double calc_belt_power_by_diameter(const BeltType* type, double d1, double n1, double i, int* out_of_range)
{
    int G = type->group_count;
    if (out_of_range)
        *out_of_range = 0;
    if (G < 1)
        return 0;
    int g = 0;
    while (g < G - 1 && d1 > type->groups[g].d_g)
        g++;
    int l = g;
    // Between two groups l becomes the lower neighbour. On an exact diameter or outside the range
    // l equals g, and a single group is used.
    if (!(d1 == type->groups[g].d_g || d1 > type->groups[G - 1].d_g || d1 < type->groups[0].d_g) && g > 0)
        l = g - 1;
    // Only reports that n1 lies outside the speeds of a group in use; the power is still returned,
    // held at the end of the table.
    for (int q : {l, g}) {
        const PowerTableGroup& grp = type->groups[q];
        if (grp.speed_count > 0 && (n1 > grp.speeds[grp.speed_count - 1] || n1 < grp.speeds[0]) && out_of_range)
            *out_of_range = 1;
    }
    // type already points to the wanted type, hence index 0.
    double P = calc_belt_rated_power(type, l, 0, n1, i);
    if (g != l) {
        double Pg = calc_belt_rated_power(type, g, 0, n1, i);
        P = lerp(type->groups[l].d_g, P, type->groups[g].d_g, Pg, d1);
    }
    return P;
}

double calc_belt_wrap_factor(const FactorPoint* wrap, int count, double angle)
{
    if (count < 1)
        return 1;
    if (angle >= wrap[0].key)
        return wrap[0].factor;
    if (angle <= wrap[count - 1].key)
        return wrap[count - 1].factor;
    int k = 0;
    // The keys must run downwards. The two end tests above guarantee that the loop stops inside
    // the table with k at least 1, so k - 1 is valid below.
    while (angle < wrap[k].key)
        k++;
    if (angle == wrap[k].key)
        return wrap[k].factor;
    return lerp(wrap[k].key, wrap[k].factor, wrap[k - 1].key, wrap[k - 1].factor, angle);
}

double calc_belt_count_factor(const FactorPoint* belts, int count, double z0)
{
    if (count < 1)
        return 1;
    // Takes the next tabulated count without interpolation: z0 = 2.3 with keys 2 and 3 uses the
    // factor for 3. Above the last key the last factor holds.
    for (int k = 0; k < count; k++)
        if (z0 <= belts[k].key)
            return belts[k].factor;
    return belts[count - 1].factor;
}

int calc_belt_length_candidates(const BeltType* type, double L, double L_min, int* first, int* second)
{
    *first = *second = -1;
    int n = type->length_count;
    // An L outside the whole table gives no candidates, and both indices stay -1.
    if (n < 1 || L < type->lengths[0].length || L > type->lengths[n - 1].length)
        return 0;
    *first = length_candidate(type, L, L_min, 2);
    *second = length_candidate(type, L, L_min, 1);
    return *first >= 0 || *second >= 0;
}

int calc_belt_pairs_for_ratio(DiameterPair* out, const DiameterSeries* s, double d_min, double ratio)
{
    int n = 0;
    for (int k = 0; k < s->count; k++) {
        double sk = s->values[k];
        if (sk < d_min)
            continue;
        // For sk = 100 and ratio 2.1 the wanted partner is 210. Between 200 and 224 this gives two
        // pairs, with ratios 2.00 and 2.24; an exact hit gives one.
        double t = ratio * sk;
        int j = 0;
        while (j < s->count && s->values[j] < t)
            j++;
        // The wanted partner is larger than the series allows, so this diameter gives no pair.
        if (j == s->count)
            continue;
        if (s->values[j] != t && j > 0)
            out[n++] = {sk, s->values[j - 1], s->values[j - 1] / sk};
        out[n++] = {sk, s->values[j], s->values[j] / sk};
    }
    return n;
}

int calc_belt_nearest_pairs(DiameterPair* out, const DiameterSeries* s, double d1, double d2)
{
    int N = s->count;
    if (N < 1)
        return 0;
    double last = s->values[N - 1];
    // A diameter may exceed the largest value by less than 5 percent; beyond that the series has
    // nothing near enough.
    if (d1 >= 1.05 * last || d2 >= 1.05 * last)
        return 0;
    int i = 0, j = 0;
    while (i < N && d1 > s->values[i])
        i++;
    while (j < N && d2 > s->values[j])
        j++;
    // Positions past the end or before the start have no value: a pair that
    // would need one is not made.
    auto at = [&](int k, double* v) {
        if (k < 0 || k >= N)
            return 0;
        *v = s->values[k];
        return 1;
    };
    int n = 0;
    auto add = [&](int a, int b) {
        double x, y;
        if (at(a, &x) && at(b, &y))
            out[n++] = {x, y, y / x};
    };
    // Past the end of the series -1 stands in, which never equals a real diameter, so the lower
    // neighbour is still tried. For 105 and 210 among 100, 112, 200 and 224, all four combinations
    // are made.
    double si = i < N ? s->values[i] : -1, sj = j < N ? s->values[j] : -1;
    if (d2 <= last) {
        add(i, j);
        if (d1 != si)
            add(i - 1, j);
    }
    if (d2 != sj && d1 <= last)
        add(i, j - 1);
    if (d1 != si && d2 != sj)
        add(i - 1, j - 1);
    return n;
}

// Returns 0 when d is in neither series, 2 when it is only in series[0] and 1 when it is in
// series[1], which wins if both contain it. The comparison is exact.
int calc_belt_standard_mark(const DiameterSeries* series, double d)
{
    int mark = 0;
    for (int k = 0; k < series[0].count; k++)
        if (series[0].values[k] == d)
            mark = 2;
    for (int k = 0; k < series[1].count; k++)
        if (series[1].values[k] == d)
            mark = 1;
    return mark;
}

// With P in kW and n in r/min the torque comes out in N m: 10 at 1000 gives about 95.5.
double calc_belt_torque(double P, double n) { return P * 30000 / (PI * n); }

// The factor is PI / 60000, which turns a diameter in mm and r/min into m/s: 100 at 1450 gives
// about 7.59.
double calc_belt_speed(double d1, double n1) { return 0.00005235987755982989 * d1 * n1; }

// In radians, for the smaller pulley d1; equal diameters give PI. a must be at least half the
// difference of the diameters.
double calc_belt_wrap_angle(double d1, double d2, double a) { return 2 * acos((d2 - d1) / (2 * a)); }

double calc_belt_length(double d1, double d2, double a)
{
    double beta = calc_belt_wrap_angle(d1, d2, a);
    // Two straight spans plus the arcs on both pulleys. For two pulleys of 100 at distance 300
    // this is 600 + 314.16 = 914.16.
    return 2 * a * sin(beta / 2) + (90 - beta * RAD / 2) * (PI / 180) * (d2 - d1) + (PI / 2) * (d1 + d2);
}

double calc_belt_min_length(double d1, double d2)
{
    // The formula of calc_belt_length at the distance (d1 + d2) / 2, where the pulleys touch.
    double g = acos((d2 - d1) / (d1 + d2));
    return (d1 + d2) * sin(g) + (90 - g * RAD) * (PI / 180) * (d2 - d1) + (PI / 2) * (d1 + d2);
}

double calc_belt_axis_distance(double d1, double d2, double Ld)
{
    // Bisection on the distance, from touching pulleys up to 99999. The length grows with the
    // distance, so Ld must not be below calc_belt_min_length for a root to lie inside.
    double low = (d1 + d2) / 2, high = 99999, mid = low;
    auto f = [&](double x) { return calc_belt_length(d1, d2, x) - Ld; };
    while (fabs(high - low) > 0.0001) {
        mid = (low + high) / 2;
        double fm = f(mid), fl = f(low);
        if ((fm > 0 && fl > 0) || (fm < 0 && fl < 0))
            low = mid;
        else
            high = mid;
    }
    return mid;
}

// A quotient of 5.26 gives 6 belts; an exact whole number also goes up by one, so 5 gives 6.
int calc_belt_count(double P, double P_r, double c_z) { return (int)floor(P / (P_r * c_z)) + 1; }
