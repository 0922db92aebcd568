// The lubrication groove with its radial hole.
#include "partprog/shared/brg_groove.h"

#include "partprog/shared/brg_draw.h"

#include <cmath>

// Computes the groove arc and the hole's opening once and stores them in a BrgGrooveHole, from
// which the arc functions draw. It must therefore have returned true before any of them is called.
bool brg_groove_hole(double xc, double yo, double w, double h, BrgGrooveHole* g)
{
    g->xc = xc;
    g->yo = yo;
    g->w = w;
    g->h = h;
    g->phi = atan2(w / 3, w / 2);
    g->R = (w / 2) / sin(g->phi);
    g->yc = yo + g->R * cos(g->phi);
    g->beta = asin(0.5 * h / g->R);
    // With w = 6 and h = 2, phi is 33.69 degrees, R 5.408 and yc = yo + 4.5, so the walls end at
    // yh = yo - 0.815.
    g->yh = g->yc - sqrt(pow(g->R, 2) - pow(h / 2, 2));
    g->phi_deg = BRG_DEG * g->phi;
    g->beta_deg = BRG_DEG * g->beta;
    // w = 0 makes R = 0/0 and h > 2 R takes asin out of its range; the resulting NaN is what turns
    // the answer false.
    const double all[] = {xc, yo, w, h, g->phi, g->R, g->yc, g->beta, g->yh};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

void brg_groove_arc(const BrgGrooveHole* g)
{
    brg_arc(g->xc, g->yc, g->R, 270 - g->phi_deg, 270 + g->phi_deg);
}

void brg_groove_arc_lower(const BrgGrooveHole* g)
{
    brg_arc(g->xc, -g->yc, g->R, 90 - g->phi_deg, 90 + g->phi_deg);
}

void brg_groove_arc_left(const BrgGrooveHole* g)
{
    brg_arc(g->xc, g->yc, g->R, 270 - g->phi_deg, 270 - g->beta_deg);
}

void brg_groove_arc_right(const BrgGrooveHole* g)
{
    brg_arc(g->xc, g->yc, g->R, 270 + g->beta_deg, 270 + g->phi_deg);
}

void brg_groove_contour_arc(const BrgGrooveHole* g)
{
    brg_carc(g->xc, g->yc, g->R, 270 - g->phi_deg, 270 + g->phi_deg);
}
