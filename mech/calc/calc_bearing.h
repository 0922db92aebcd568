// Rolling bearings by life: the equivalent load and the total revolutions of
// a load spectrum, and the basic dynamic load rating a bearing needs for them
// (loads in N, the rating in kN, revolutions as a plain count).
#pragma once

enum {
    BEARING_STEPS = 100,       // room of the step arrays
    BEARING_MAX_STEPS = 99,    // steps that can be committed
};

// Life exponents of the two bearing kinds.
extern const double calc_bearing_p_ball;     // 3
extern const double calc_bearing_p_roller;   // 10/3

// Equivalent load of one step: k1 k3 Q1 + k2 Q2.
double calc_bearing_step_load(double k1, double k2, double k3, double q1, double q2);

// The spectrum's equivalent load P = (sum P_j^p R_j / L)^(1/p) and total
// revolutions L = sum R_j over the n steps.  -1 with *P and *L set; or, when
// a step's equivalent load is not above 0 (no p-th power of it is a load),
// that step's index with *P and *L unchanged; or -2 when n < 1 or the
// revolutions do not add up to a positive count.
int calc_bearing_equivalent(const double* q1, const double* q2, const double* revs, int n, double k1,
                            double k2, double k3, double p, double* load, double* total);

// Required basic dynamic load rating in kN: (L 10^-6)^(1/p) P 0.001.
double calc_bearing_rating(double load, double total, double p);

// Revolutions from a speed and a time: f1 f2 60.
double calc_bearing_revolutions(double f1, double f2);
