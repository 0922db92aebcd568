/*
 * Reduces a load spectrum to one equivalent load and a revolution total, from which the required
 * rating follows.
 */
#include "mech/calc/calc_bearing.h"

#include <cmath>

const double calc_bearing_p_ball = 3;
const double calc_bearing_p_roller = 10.0 / 3.0;

double calc_bearing_step_load(double k1, double k2, double k3, double q1, double q2)
{
    return k1 * k3 * q1 + k2 * q2;
}

int calc_bearing_equivalent(const double* q1, const double* q2, const double* revs, int n, double k1,
                            double k2, double k3, double p, double* load, double* total)
{
    if (n < 1)
        return -2;
    double sum = 0, revolutions = 0;
    for (int j = 0; j < n; ++j) {
        double pj = calc_bearing_step_load(k1, k2, k3, q1[j], q2[j]);
        // Written as a negation so that a NaN load is refused too.
        if (!(pj > 0))
            return j;
        // With p = 3, loads of 1000 and 2000 over equal revolutions give about 1651, above their
        // mean.
        sum += std::pow(pj, p) * revs[j];
        revolutions += revs[j];
    }
    if (!(revolutions > 0))
        return -2;
    *load = std::pow(sum / revolutions, 1 / p);
    *total = revolutions;
    return -1;
}

double calc_bearing_rating(double load, double total, double p)
{
    // At 8e6 revolutions and p = 3, 5000 N needs 10 kN.
    return std::pow(total * 1e-6, 1 / p) * load * 0.001;
}

double calc_bearing_revolutions(double f1, double f2)
{
    return f2 * f1 * 60;
}
