// section04: I-section with parallel flanges.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_shape.h"

// Builds the same I-shape in two positions: for the prism with a corner at the origin, for the 2D
// section centred on it. A change to the shape must therefore be made in both branches.
int section04_body()
{
    double h = part_dim(0), b = part_dim(1), s = part_dim(2), t = part_dim(3), r = part_dim(4);
    double length = part_dim(7);
    if (part_mode == 1) {
        // The contour puts the section's corner at the origin.
        double xl = b / 2 - s / 2, xr = b / 2 + s / 2;
        // One closed path: each piece starts where the one before ends, and the last returns to
        // the origin. With b = 100 and s = 6 the web runs from x = 47 to x = 53.
        SptShape c;
        c.poly({0, 0, 0, t, xl - r, t});
        c.arc(xl - r, t + r, r, 270, 360);
        c.poly({xl, t + r, xl, h - t - r});
        c.arc(xl - r, h - t - r, r, 0, 90);
        c.poly({xl - r, h - t, 0, h - t, 0, h, b, h, b, h - t, xr + r, h - t});
        c.arc(xr + r, h - t - r, r, 90, 180);
        c.poly({xr, h - t - r, xr, t + r});
        c.arc(xr + r, t + r, r, 180, 270);
        c.poly({xr + r, t, b, t, b, 0, 0, 0});
        spt_prism(c, length, 0);
        return 0;
    }
    // yt is the height of the inner flange faces and xs the x where the fillets meet them.
    double yt = h / 2 - t, xs = s / 2 + r;
    SptShape sh;
    sh.poly({b / 2, h / 2, -b / 2, h / 2}).poly({b / 2, -h / 2, -b / 2, -h / 2});
    sh.poly({b / 2, -h / 2, b / 2, -yt}).poly({-b / 2, -h / 2, -b / 2, -yt});
    sh.poly({-b / 2, h / 2, -b / 2, yt}).poly({b / 2, h / 2, b / 2, yt});
    sh.poly({b / 2, -yt, xs, -yt}).poly({b / 2, yt, xs, yt});
    sh.poly({-b / 2, yt, -xs, yt}).poly({-b / 2, -yt, -xs, -yt});
    sh.arc(xs, -yt + r, r, 180, 270).arc(xs, yt - r, r, 90, 180);
    sh.arc(-xs, yt - r, r, 0, 90).arc(-xs, -yt + r, r, 270, 360);
    sh.poly({s / 2, -yt + r, s / 2, yt - r}).poly({-s / 2, -yt + r, -s / 2, yt - r});
    // The one shape serves as both outline and hatch boundary.
    spt_section_view(sh, {0, h / 2, 0, -h / 2}, sh, b);
    return 0;
}

PART_PROGRAM(section04_body)
