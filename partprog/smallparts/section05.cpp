// section05: angle, the outer corner at the origin, legs along +y and +x.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_shape.h"

int section05_body()
{
    double a = part_dim(0), b = part_dim(1), t = part_dim(2), r1 = part_dim(3);
    double ex = part_dim(4), ey = part_dim(5), length = part_dim(8);
    double rt = r1 / 2;  // toe radius
    if (part_mode == 1) {
        SptShape c;
        c.poly({0, 0, 0, a, t - rt, a});
        c.arc(t - rt, a - rt, rt, 0, 90);
        c.poly({t, a - rt, t, t + r1});
        c.arc(t + r1, t + r1, r1, 180, 270);
        c.poly({t + r1, t, b - rt, t});
        c.arc(b - rt, t - rt, rt, 0, 90);
        c.poly({0, 0, b, 0, b, t - rt});
        spt_prism(c, length, 1);
        return 0;
    }
    SptShape sh;
    sh.poly({b, 0, 0, 0, 0, a});
    sh.poly({0, a, t - rt, a});
    sh.poly({t, a - rt, t, t + r1});
    sh.poly({t + r1, t, b - rt, t});
    sh.poly({b, t - rt, b, 0});
    sh.arc(t - rt, a - rt, rt, 0, 90).arc(b - rt, t - rt, rt, 0, 90).arc(t + r1, t + r1, r1, 180, 270);
    // The centroid mark sits at ten times the row's centroid distances.
    spt_section_view(sh, {b, 0, 0, a, 10 * ex, 10 * ey}, sh, b);
    return 0;
}

PART_PROGRAM(section05_body)
