/*
 * Plain formulas without range tests: callers must pass positive sizes, since a zero D or modulus
 * divides by zero.
 */
#include "mech/calc/calc_torsion.h"

const double calc_pi_16 = 0.1963495408125;

double calc_section_w_circle(double d)
{
    return calc_pi_16 * d * d * d;
}

double calc_section_w_hollow_circle(double d, double D)
{
    double r = d / D;
    return (1 - r * r * r * r) * calc_pi_16 * D * D * D;
}

double calc_section_w_ellipse(double b, double a)
{
    return calc_pi_16 * b * b * a;
}

double calc_section_w_square(double a)
{
    return 0.208 * a * a * a;
}

double calc_section_w_rectangle(double h, double b)
{
    return h * h * b * b / (1.8 * b + 3 * h);
}

double calc_section_w_hexagon(double s)
{
    return 0.188 * s * s * s;
}

double calc_torsion_stress(double moment, double modulus)
{
    // The 1000 turns N*m into N*mm: 100 N*m on 5000 mm^3 gives 20 MPa.
    return moment * 1000 / modulus;
}
