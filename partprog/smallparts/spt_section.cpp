// Channels with tapered flanges: one recipe over the taper's constants.
#include "partprog/smallparts/spt_recipes.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_shape.h"

int spt_tapered_channel(const SptTaperedChannel* k)
{
    double h = part_dim(0), b = part_dim(1), s = part_dim(2), t = part_dim(3);
    double r1 = part_dim(4), r2 = part_dim(5), e = part_dim(8), length = part_dim(9);
    double u = k->u_less_web ? (b - s) / 2 : b / 2;
    double yt = -h / 2 + t - (u - k->K1 * r2) * k->m;
    double yr = -h / 2 + t + (u - s - k->K1 * r1) * k->m;
    double yc = yt - k->K2 * r2, ys = yr + k->K2 * r1;
    SptShape sh;
    sh.poly({0, h / 2, 0, -h / 2});
    sh.poly({b, h / 2, 0, h / 2}).poly({b, -h / 2, 0, -h / 2});
    sh.poly({b, -h / 2, b, yc}).poly({b, h / 2, b, -yc});
    sh.arc(b - r2, yc, r2, 0, k->A1).arc(b - r2, -yc, r2, k->A2, 360);
    sh.poly({b - k->K1 * r2, yt, s + k->K1 * r1, yr}).poly({b - k->K1 * r2, -yt, s + k->K1 * r1, -yr});
    sh.arc(s + r1, ys, r1, 180, k->A3).arc(s + r1, -ys, r1, k->A4, 180);
    sh.poly({s, -ys, s, ys});
    if (part_mode == 1) {
        spt_prism(sh, length, 0);
        return 0;
    }
    spt_section_view(sh, {0, h / 2, 0, -h / 2, e, 0}, sh, b);
    return 0;
}
