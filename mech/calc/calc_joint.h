// Shaft-hub and bolt joints: parallel keys, straight-sided splines, cross
// pins and bolts in tension.  Every formula is a function of its values
// alone (millimetres, newtons, N*m for torques, MPa for stresses); the
// commands' dialogs call them.  The standard tables and their row readers
// live here too.
#pragma once
#include <cstdint>

#include "core/con_reader.h"

// x rounded up to the next multiple of 0.001: x itself when 1000 x has no
// fraction.
double calc_round_up_milli(double x);

// ------------------------------------------------------------ parallel keys

// Key tables of the data directory, by the index of the table list.
extern const char* const calc_key_tables[3];   // "022562.dat", "022570.dat", "022575.dat"

// One row of a key table: the shaft range d_from < d <= d_to, the key's
// width and height, and that width's k standard lengths as their line.
struct KeyRow {
    double d_from, d_to, b, h;
    int32_t k;
    char lengths[CON_LINE_SIZE];
};

// Rows of two lines each: "d_from;d_to;b;h;k", then the k lengths.  A
// length line that does not hold exactly k numbers makes the table
// unreadable (con_error).
void calc_key_read_rows(int fd, KeyRow* rows, int n);

// The row whose range holds d (d_from < d <= d_to), or -1.
int calc_key_row_for(const KeyRow* rows, int n, double d);

// Minimum key length of i keys for the torque T at the allowed pressure pa,
// rounded up to 0.001 mm: 4000 T / (h pa d i).
double calc_key_length(double torque, double d, double pa, double h, int keys);

// Surface pressure of i keys of length L: 4000 T / (i L h d).
double calc_key_pressure(double torque, double d, double h, int keys, double length);

// The first standard length of the row that is at least L: 1 and *out, or 0
// when none reaches L.  *first and *last get the row's first and last
// lengths in either case.
int calc_key_standard_length(const KeyRow* row, double length, double* out, double* first, double* last);

// ------------------------------------------------------------ straight-sided splines

// One row of a spline series table: inner and outer diameter, chamfer and
// number of splines ("d;D;f;n").
struct SplineRow {
    double d, D, f;
    int32_t n;
};
void calc_spline_read_rows(int fd, SplineRow* rows, int n);

// Bearing height of a flank: (D - d)/2 - 2 f.
double calc_spline_flank_height(double d, double D, double f);
// Minimum hub length, rounded up to 0.001 mm:
// 4000 T / (h n 0.75 (D + d) pa).
double calc_spline_length(double torque, double d, double D, double f, int n, double pa);
// Flank pressure at the hub length L: 4000 T / (h n 0.75 (D + d) L).
double calc_spline_pressure(double torque, double d, double D, double f, int n, double length);
// Torsion stress of the shaft on its inner diameter: 16000 T / (pi d^3).
double calc_spline_torsion(double torque, double d);

// ------------------------------------------------------------ cross pins

extern const char* const calc_pin_tables[5];   // "022150.dat" ... "022173.dat"

// Pin tables hold one diameter a line.
void calc_pin_read_rows(int fd, double* rows, int n);
// Surface pressure in the bore: F / (s d).
double calc_pin_pressure(double force, double s, double d);
// Shear stress of the pin: 4 F / (pi d^2).
double calc_pin_shear(double force, double d);

// ------------------------------------------------------------ bolts in tension

extern const char* const calc_screw_tables[3];   // "014010.dat", "014033.dat", "014050.dat"

enum { THREAD_NAME_SIZE = 80 };

// One row of a thread table: "name;d2;d3" (designation, flank and core
// diameters).
struct ThreadRow {
    char name[THREAD_NAME_SIZE];
    double d2, d3;
};
void calc_screw_read_rows(int fd, ThreadRow* rows, int n);

// Diameter of the stress area: the mean of d2 and d3 for the metric table
// (the first), d3 for any other thread.
double calc_screw_stress_diameter(double d2, double d3, int metric_table);
// Preload of a preloaded joint: (c2 / (c2 + c1) + k) F.
double calc_screw_preload(double force, double c1, double c2, double k);
// Bolt force: F in the simple mode, else c1 F / (c1 + c2) + Fv.
double calc_screw_bolt_force(double force, double c1, double c2, double preload, int simple);
// Tensile stress on the stress diameter: Fs / (pi/4 ds^2).
double calc_screw_stress(double bolt_force, double ds);
