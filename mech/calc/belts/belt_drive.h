// V-belt drives: the tables of the belt profiles, types, rated powers and
// standard lengths, their look-ups, the proposals of standard pulley pairs,
// and the drive values (torques, belt speed, lengths, axis distance, wrap
// angle, number of belts) as functions of their values.
//
// Promises: a look-up never reads outside its table.  A wrap angle beyond the
// table takes its end factor; a series with no length at or above L offers
// no candidate; a pair needing a neighbour the series lacks is not made.
#pragma once
#include <cstdio>

struct BeltProfile {
    char name[8];
    double values[6];
    int triple_count;
    double* triples;        // 3 * triple_count
    double d_min;
};

struct DiameterSeries {
    int count;
    double* values;         // ascending
};

struct PowerTableGroup {
    double d_g;
    int speed_count;        // K
    double* speeds;         // K, ascending
    int row_count;          // R
    double* ratios;         // R, ascending
    double* powers;         // R * K, row by row
};

struct StandardLength {
    double length;
    int series;             // 1 first only, 2 second only, other both
    double c3;
};

struct BeltType {
    char name[8];
    double chart[5];        // r1..r5; zero for the last type
    int group_count;
    PowerTableGroup* groups;
    int length_count;
    StandardLength* lengths;
};

struct FactorPoint {
    double key, factor;
};

struct DiameterPair {
    double d1, d2, ratio;
};

// Everything the belt drive reads, owned together.
struct BeltTables {
    int profile_count;
    BeltProfile* profiles;
    DiameterSeries series[2];
    int type_count;
    BeltType* types;
    int wrap_count;
    FactorPoint* wrap;      // descending wrap angles
    int belts_count;
    FactorPoint* belts;     // ascending belt counts
};

// Reads "023179.dat": returns the profiles read (0 when the file cannot be
// opened); *status -1 cannot open, -2 bad or missing data, as it was otherwise.
int calc_belt_read_profiles(const char* path, BeltTables* t, int* status);
// Reads "023111.dat" (main) and then "023110.dat" (lengths); returns the
// types; *status -1/-2 main cannot open/bad, -3/-4 lengths cannot open/bad.
int calc_belt_read_tables(const char* lengths_path, const char* main_path, BeltTables* t, int* status);
void calc_belt_free_tables(BeltTables* t);
// 1 when every type has its profile row (the smallest pulley of each type
// comes from it); a table set failing this is refused like bad profiles.
int calc_belt_check_profiles(const BeltTables* t);

// The message and path of a load failure ("%s %s"), profiles first; 0 when
// both statuses are 1.  *second_path for the "either" form, else null.
int calc_belt_load_message(int profile_status, int table_status, const char* profiles_path,
                           const char* lengths_path, const char* main_path, const char** path,
                           const char** second_path);
// The text the user is shown for a load failure: the message and its path,
// or both paths joined by the catalogue's "or".
void calc_belt_load_text(int message, const char* path, const char* second_path, char* out, int size);

// The profile of a type name, or null.
const BeltProfile* calc_belt_find_profile(const BeltTables* t, const char* name);
// Index of the type with exactly this name, or -1.
int calc_belt_find_type(const BeltTables* t, const char* name);
// The type the selection chart gives for P (kW) at n1; -1 with no types.
int calc_belt_chart_type(const BeltTables* t, double P, double n1);

// Rated power per belt of group g of type k at speed n1 and ratio i.
double calc_belt_rated_power(const BeltType* types, int g, int k, double n1, double i);
// Rated power of type k at d1, n1, i; *out_of_range 1 when n1 lies outside a
// speed range used (the caller shows its notice).
double calc_belt_power_by_diameter(const BeltType* type, double d1, double n1, double i, int* out_of_range);
// Wrap factor at the wrap angle (degrees).
double calc_belt_wrap_factor(const FactorPoint* wrap, int count, double angle);
// Belt-count factor at z0 = P / P_r.
double calc_belt_count_factor(const FactorPoint* belts, int count, double z0);

// The two candidates of the standard lengths for L: index of series 1's and
// of series 2's (-1 when a series has none).  Returns 0 when L lies outside
// the list (or neither series has a candidate).
int calc_belt_length_candidates(const BeltType* type, double L, double L_min, int* first, int* second);

// Pairs of one series for a ratio (at most 2 a series value).
int calc_belt_pairs_for_ratio(DiameterPair* out, const DiameterSeries* s, double d_min, double ratio);
// The standard pairs nearest to d1, d2 (room for 4).
int calc_belt_nearest_pairs(DiameterPair* out, const DiameterSeries* s, double d1, double d2);
// 2 when d is in series 1, 1 when in series 2 (series 2 wins), else 0.
int calc_belt_standard_mark(const DiameterSeries* series, double d);

// Drive values.
double calc_belt_torque(double P, double n);          // N*m
double calc_belt_speed(double d1, double n1);         // m/s
// Wrap angle on the small pulley (radians) at axis distance a.
double calc_belt_wrap_angle(double d1, double d2, double a);
// Belt length at axis distance a.
double calc_belt_length(double d1, double d2, double a);
// Shortest length, at a = (d1 + d2) / 2.
double calc_belt_min_length(double d1, double d2);
// Axis distance whose length is Ld, by bisection from (d1 + d2) / 2 to 99999.
double calc_belt_axis_distance(double d1, double d2, double Ld);
// Number of belts: the integer part of P / (P_r c_z), plus 1.
int calc_belt_count(double P, double P_r, double c_z);

// One calculation of a drive.  The caller fills the inputs (P, n1, n2, i,
// i_a, d1, d2, a, c2, type); the rest is computed.
struct BeltDriveResult {
    double P, n1, n2, i, a, c2;
    double d1, d2, i_a;
    int type;
    double n2a, T1, T2, v, L, L_min, Ld, c3, a_c, beta_deg, c1, P_r, c_z;
    int z;
};
// A question or notice during the calculation: 1 yes, 0 no (or OK), -1
// stop the calculation (Back).  Null asks nothing: no, go on.
typedef int (*BeltAsk)(void* context, int msg);
// Steps of the drive after the diameters: speeds, torques, belt speed,
// lengths, the standard length (question 5576 when series 2 lies nearer),
// the axis distance, wrap angle, rated power (notice 5577 when n1 lies
// outside a speed range) and number of belts.  0 when done, else the message
// that stopped it (5575 no standard length) or -1 for a stop by ask.
int calc_belt_compute(const BeltTables* t, BeltDriveResult* r, BeltAsk ask, void* context);

enum { BELT_RESULT_LINES = 30 };
// The 30 result lines into *list (labels 5578 on); returns the count.
int calc_belt_result_lines(const BeltTables* t, const BeltDriveResult& r, char** list);
// The results file: heading, the three header texts, the date line (date the
// 24-character local time text with its newline) and the values.
void calc_belt_write_results(FILE* out, const BeltTables* t, const BeltDriveResult& r, const char* first,
                             const char* second, const char* third, const char* date);

// The choice dialogs of the belt drive: a type name into name (256 bytes), a
// standard diameter, a pair of standard diameters for the nominal ratio i or
// nearest to d1 and d2 (message 5650 when there is none), the results.
// Back leaves every value as it was; Cancel clears sys_go_on and sets
// inp_break.
void calc_belt_pick_type_dialog(int count, char* name, const BeltType* types);
void calc_belt_pick_diameter_dialog(double* d, const DiameterSeries* series);
void calc_belt_propose_pairs(const BeltTables* t, double* d1, double* d2, double* ratio, double i,
                             const char* type_name);
void calc_belt_propose_nearest(const BeltTables* t, double* d1, double* d2, double* ratio);
void calc_belt_result_list(const char* lines, int count);
