// Cylindrical helical springs of round wire: from two working forces, the
// stroke between them, the permissible shear stress with a safety factor,
// the shear modulus and the wire and coil diameters, the spring rate, the
// coil numbers and the stresses; the mean coil diameter may instead be
// computed as the largest at which the stress at the greater force just
// reaches the permissible value.  Forces in N, lengths in mm, stresses and
// the modulus in N/mm^2.
#pragma once

// The inputs of one spring command, kept while the program runs.
struct SpringInputs {
    double force2;        // greater working force F2
    double force1;        // smaller working force F1
    double tau_perm;      // permissible shear stress
    double safety;        // safety factor
    double wire_d;        // wire diameter d
    double coil_d;        // mean coil diameter D
    double stroke;        // stroke h between F1 and F2
    double shear_mod;     // shear modulus G
    double extra_coils;   // coils added to the active ones
    double end_corr;      // end correction of the solid length (lengths only)
};

// The values a command starts with.
extern const SpringInputs calc_spring_start;

// What a computation adds to the common results.
enum {
    SPRING_FORCE_LIMIT = 1,   // the force limit from the stress 30 + 300/w
    SPRING_LENGTHS = 2,       // deflections and lengths
};

struct SpringResult {
    int valid;            // 0: the inputs give no spring (nothing below is set)
    int coil_computed;    // D was computed
    int extras;           // SPRING_FORCE_LIMIT / SPRING_LENGTHS as asked
    double coil_d;        // D
    double index;         // w = D/d
    double rate;          // c = (F2 - F1)/h
    double coils_total;   // n_t = G d^4 / (8 D^3 c) + extra coils
    double stress_factor; // k_w = (w + 0.2)/(w - 1)
    double tau1, tau2;    // stresses at F1 and F2
    double outer_d, inner_d;
    double tau_limit, force_limit;                      // SPRING_FORCE_LIMIT
    double coils_active, s1, s2, solid_length, gap, length_n, length0, length1, travel_c;  // SPRING_LENGTHS
    int verdict;          // message 4250 (the stress is kept) or 4251
};

// Computes with the inputs; with coil_d_mode 1 the computed D becomes
// in->coil_d.  Inputs that give no spring (a zero among F2, h, tau, k and G,
// no real coil diameter for the stress, a wire or coil diameter that leaves
// no spring index above 1, or any result that is not a finite number) give
// valid 0 and leave the inputs as they are.  Returns valid.
int calc_spring_compute(SpringInputs* in, int coil_d_mode, int extras, SpringResult* out);

// The computed coil diameter of coil_d_mode 1: d times the larger spring
// index w solving 8 F2 w k_w = pi d^2 t, t = tau / k.  0 when there is none.
double calc_spring_coil_for_stress(const SpringInputs& in);

enum { SPRING_LINE_SIZE = 80, SPRING_MAX_LINES = 16 };

// The result list: one line per value, each the text of its message used as
// the format with the value, the verdict last; a list of the one line of
// message 4252 for inputs that give no spring.  The number of lines.
int calc_spring_result_lines(const SpringResult* r, char (*lines)[SPRING_LINE_SIZE]);
