// stud13: double-end stud, a screw-in end left of the origin and a nut end
// of thread length b at x = L.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

// Shank left plain between the screw-in run-out and the nut-end run-out,
// for studs up to a length by diameter.  A diameter of 0 marks the two rows
// that hold for every diameter above the given one.
struct StudRule {
    double d;
    double above;  // > 0: the row holds for every d > above
    double L_max, k;
};

static const StudRule k_rules[] = {
    {3, 0, 14, 2},   {4, 0, 16, 2},   {5, 0, 18, 2},   {6, 0, 20, 2},   {8, 0, 25, 2},
    {10, 0, 30, 2},  {12, 0, 30, 3},  {14, 0, 35, 3},  {16, 0, 40, 3},  {0, 18, 45, 3},
    {0, 20, 50, 3},  {22, 0, 55, 4},  {24, 0, 60, 4},  {27, 0, 65, 4},  {30, 0, 70, 4},
    {33, 0, 75, 4},  {36, 0, 80, 4},  {39, 0, 90, 4},  {42, 0, 95, 4},  {45, 0, 100, 4},
    {48, 0, 100, 4}, {52, 0, 110, 4}, {56, 0, 120, 4}, {60, 0, 130, 4}, {64, 0, 140, 4},
    {68, 0, 150, 4}, {72, 0, 160, 4}, {76, 0, 170, 4}, {80, 0, 180, 4},
};

// Nut-end thread length: the first rule that holds leaves the shank k
// plain; beyond the rules, b1 up to L 150 and b2 above.
static double thread_length(double d, double L, double b1, double b2, double x1)
{
    for (const StudRule& rule : k_rules) {
        bool diameter = rule.above > 0 ? d > rule.above : d == rule.d;
        if (diameter && L <= rule.L_max) return L - (x1 + rule.k);
    }
    return L <= 150 ? b1 : b2;
}

int stud13_body()
{
    double d = part_dim(0), L = part_dim(1), b1 = part_dim(2), b2 = part_dim(3);
    double bm = part_dim(4), d3 = part_dim(5), P = part_dim(7), de = part_dim(8);
    double x1 = 2.5 * P, t = (d - d3) / 2;
    set_pen(7, 1, 1);
    double b = thread_length(d, L, b1, b2, x1);
    if (part_mode == 1) {
        set_solid_class(1);
        fst_revolve(fst_contour_poly({-bm, 0, -bm, d / 2, -x1, d / 2, L - b, d / 2, L, d / 2, L, 0}));
        set_solid_class(2);
        fst_revolve(fst_contour_poly({-bm, 0, -bm, d / 2 - t, -bm + t, d / 2, -x1, d / 2, L - b, d / 2,
                                      L - t, d / 2, L, d / 2 - t, L, 0}));
        set_solid_class(8);
        fst_revolve(fst_contour_poly({-bm, 0, -bm, de / 2, L, de / 2, L, 0}));
        return 0;
    }
    switch (part_sel_char(0)) {
    case '0':
        fst_poly({-bm, d / 2 - t, -bm + t, d / 2, L - t, d / 2, L, d / 2 - t});
        fst_poly({-bm, -(d / 2 - t), -bm + t, -d / 2, L - t, -d / 2, L, -(d / 2 - t)});
        {
            const double across[6][2] = {{-bm, d / 2 - t}, {-bm + t, d / 2}, {-x1, d / 2},
                                         {L - b, d / 2},   {L - t, d / 2},   {L, d / 2 - t}};
            for (const auto& xy : across) fst_poly({xy[0], xy[1], xy[0], -xy[1]});
        }
        set_pen(1, 1, 1);
        fst_poly({-bm, d / 2 - t, -x1, d / 2 - t, 0, d / 2});
        fst_poly({-bm, -(d / 2 - t), -x1, -(d / 2 - t), 0, -d / 2});
        fst_poly({L, d / 2 - t, L - b, d / 2 - t, L - b - x1, d / 2});
        fst_poly({L, -(d / 2 - t), L - b, -(d / 2 - t), L - b - x1, -d / 2});
        fst_points({-bm, 0, -x1, 0, L - b, 0, L, 0});
        break;
    case '1':
        set_pen(7, 1, 1);
        fst_circle(d / 2);
        set_pen(1, 1, 1);
        fst_arc(0, 0, d / 2 - t, 85, 365);
        break;
    default:
        break;
    }
    return 0;
}

PART_PROGRAM(stud13_body)
