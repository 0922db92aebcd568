/*
 * Holds the table file names, the row readers and the strength formulas of the key, spline, pin
 * and bolt joints. The readers fill the caller's rows and report a bad table through the shared
 * flag con_error, at which they stop, so rows are usable after a call only if the flag is clear.
 * The formulas keep no state and test nothing: the caller makes sure that no divisor is zero.
 * Length and pressure formulas are pairs, one solved for the length and the other for the stress.
 */
#include "mech/calc/calc_joint.h"

#include <cmath>
#include <cstring>

#include "mech/calc/calc_table.h"

const char* const calc_key_tables[3] = {"022562.dat", "022570.dat", "022575.dat"};
const char* const calc_pin_tables[5] = {"022150.dat", "022153.dat", "022140.dat", "022171.dat",
                                        "022173.dat"};
const char* const calc_screw_tables[3] = {"014010.dat", "014033.dat", "014050.dat"};

namespace {

const double PI_16000 = 5092.958178;     // 16000 / pi: T in N*m, d in mm, MPa
const double PI_9 = 3.141592653;         // pi to nine decimals
const double PI_QUARTER = 0.78539816325; // pi / 4 to eleven decimals

// The spline flanks' bearing area per mm of hub: h n 0.75 (D + d).
double spline_area(double d, double D, double f, int n)
{
    return calc_spline_flank_height(d, D, f) * n * 0.75 * (D + d);
}

} // namespace

// Works on thousandths: 12.3401 becomes 12340.1, has a fraction and gives 12.341, while a whole
// number of thousandths is kept. Rounding up keeps a minimum length from falling below the
// computed one.
double calc_round_up_milli(double x)
{
    double q;
    double f = std::modf(1000 * x, &q);
    return f > 0 ? (q + 1) * 0.001 : q * 0.001;
}

void calc_key_read_rows(int fd, KeyRow* rows, int n)
{
    for (int i = 0; i < n && !con_error; ++i) {
        KeyRow& r = rows[i];
        // The fields are preset to the unread marks, so that the checks after getcval can tell a
        // value that was not read from a real one.
        r.d_from = r.d_to = r.b = r.h = calc_unread_real();
        r.k = CALC_UNREAD_INT;
        getcval(fd, "ffffd", &r.d_from, &r.d_to, &r.b, &r.h, &r.k);
        calc_check_value(r.d_from);
        calc_check_value(r.d_to);
        calc_check_value(r.b);
        calc_check_value(r.h);
        calc_check_value(r.k);
        if (r.k < 1)
            con_error = 1;
        if (con_error)
            return;
        getcval(fd, "S", r.lengths);
        if (con_error)
            return;
        // Exactly k numbers, no field left over.
        int pos = 0;
        for (int j = 0; j < r.k && !con_error; ++j) {
            double v = calc_unread_real();
            con_field_real(r.lengths, &pos, ';', &v);
            calc_check_value(v);
        }
        // A further field after the k-th number means that k and the list disagree, and the table
        // is refused.
        char rest[CON_LINE_SIZE];
        if (!con_error && con_next_field(r.lengths, rest, &pos, ';') == 0)
            con_error = 1;
    }
}

// The lower limit is open and the upper one closed, so touching ranges do not compete: with rows
// 10 to 12 and 12 to 17, a diameter of 12 takes the first.
int calc_key_row_for(const KeyRow* rows, int n, double d)
{
    for (int i = 0; i < n; ++i)
        if (rows[i].d_from < d && d <= rows[i].d_to)
            return i;
    return -1;
}

// The factor 4000 is 1000 for N*m to N*mm, 2 for the force at the radius d/2 and 2 for the bearing
// height h/2. For T = 100, d = 20, pa = 100, h = 6 and one key: 400000 / 12000 = 33.333...,
// rounded up to 33.334.
double calc_key_length(double torque, double d, double pa, double h, int keys)
{
    return calc_round_up_milli(4000 * torque / (h * pa * d * keys));
}

double calc_key_pressure(double torque, double d, double h, int keys, double length)
{
    return 4000 * torque / (keys * length * h * d);
}

int calc_key_standard_length(const KeyRow* row, double length, double* out, double* first, double* last)
{
    // The flag is set aside and put back at the end, so a bad field here ends the scan without
    // changing the caller's error state.
    uint8_t error = con_error;
    con_error = 0;
    int pos = 0, found = 0;
    *first = *last = 0;
    for (int j = 0; j < row->k; ++j) {
        double v = 0;
        con_field_real(row->lengths, &pos, ';', &v);
        if (con_error)
            break;
        if (j == 0)
            *first = v;
        *last = v;
        // The scan goes on after a match because *last needs the whole row. For 28;32;36 and a
        // length of 33.334 it gives 36, with 28 and 36 as the limits. The list has to ascend for
        // the first match to be the shortest; without a match *out is left alone.
        if (!found && v >= length) {
            *out = v;
            found = 1;
        }
    }
    con_error = error;
    return found;
}

void calc_spline_read_rows(int fd, SplineRow* rows, int n)
{
    for (int i = 0; i < n && !con_error; ++i) {
        SplineRow& r = rows[i];
        r.d = r.D = r.f = calc_unread_real();
        r.n = CALC_UNREAD_INT;
        getcval(fd, "%f %f %f %d", &r.d, &r.D, &r.f, &r.n);
        calc_check_value(r.d);
        calc_check_value(r.D);
        calc_check_value(r.f);
        calc_check_value(r.n);
    }
}

double calc_spline_flank_height(double d, double D, double f)
{
    return (D - d) / 2 - 2 * f;
}

double calc_spline_length(double torque, double d, double D, double f, int n, double pa)
{
    return calc_round_up_milli(4000 * torque / (spline_area(d, D, f, n) * pa));
}

double calc_spline_pressure(double torque, double d, double D, double f, int n, double length)
{
    return 4000 * torque / (spline_area(d, D, f, n) * length);
}

double calc_spline_torsion(double torque, double d)
{
    return PI_16000 * torque / (d * d * d);
}

void calc_pin_read_rows(int fd, double* rows, int n)
{
    calc_read_reals(fd, rows, n);
}

double calc_pin_pressure(double force, double s, double d)
{
    return force / (s * d);
}

double calc_pin_shear(double force, double d)
{
    return 4 * force / (PI_9 * d * d);
}

void calc_screw_read_rows(int fd, ThreadRow* rows, int n)
{
    for (int i = 0; i < n && !con_error; ++i) {
        ThreadRow& r = rows[i];
        char name[CON_LINE_SIZE] = "";
        r.d2 = r.d3 = calc_unread_real();
        getcval(fd, "%s %f %f", name, &r.d2, &r.d3);
        calc_check_value(r.d2);
        calc_check_value(r.d3);
        // A designation is one word that fits its row (blanks around it
        // are no part of it).
        const char* word = name + std::strspn(name, " ");
        size_t len = std::strlen(word);
        while (len > 0 && word[len - 1] == ' ')
            --len;
        // An empty name, one with a blank inside or one that leaves no room for the closing zero
        // makes the table unreadable.
        if (len == 0 || len >= sizeof r.name || std::memchr(word, ' ', len))
            con_error = 1;
        else
            std::memcpy(r.name, word, len);
        r.name[len < sizeof r.name ? len : 0] = 0;
    }
}

double calc_screw_stress_diameter(double d2, double d3, int metric_table)
{
    return metric_table ? (d3 + d2) / 2 : d3;
}

// The shares c2 / (c1 + c2) here and c1 / (c1 + c2) in calc_screw_bolt_force add up to 1, so the
// bolt force with this preload is (1 + k) F. For F = 1000, c1 = 1, c2 = 4 and k = 1.5 the preload
// is 2300 and the bolt force 200 + 2300 = 2500.
double calc_screw_preload(double force, double c1, double c2, double k)
{
    return (c2 / (c2 + c1) + k) * force;
}

double calc_screw_bolt_force(double force, double c1, double c2, double preload, int simple)
{
    return simple ? force : c1 * force / (c1 + c2) + preload;
}

double calc_screw_stress(double bolt_force, double ds)
{
    return bolt_force / (PI_QUARTER * ds * ds);
}
