// section06: channel with parallel flanges.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_shape.h"

// Builds a channel with the back of its web on x = 0 and its flanges towards +x. The prism contour
// stands on y = 0, while the 2D section is centred on the x axis, so a change to the shape has to
// be made in both branches.
int section06_body()
{
    double h = part_dim(0), b = part_dim(1), s = part_dim(2), t = part_dim(3), r = part_dim(4);
    double length = part_dim(7);
    if (part_mode == 1) {
        // The contour puts the lower outer corner at the origin.
        SptShape c;
        // The pieces follow one another from the origin round to the origin, each fillet starting
        // where the straight before it stops.
        c.poly({0, 0, 0, h, b, h, b, h - t, s + r, h - t});
        c.arc(s + r, h - t - r, r, 90, 180);
        c.poly({s, h - t - r, s, t + r});
        c.arc(s + r, t + r, r, 180, 270);
        c.poly({s + r, t, b, t, b, 0, 0, 0});
        spt_prism(c, length, 0);
        return 0;
    }
    double yt = h / 2 - t;
    SptShape sh;
    sh.poly({0, h / 2, 0, -h / 2});
    sh.poly({b, h / 2, 0, h / 2}).poly({b, -h / 2, 0, -h / 2});
    sh.poly({b, -h / 2, b, -yt}).poly({b, h / 2, b, yt});
    sh.poly({b, -yt, s + r, -yt}).poly({b, yt, s + r, yt});
    sh.arc(s + r, -yt + r, r, 180, 270).arc(s + r, yt - r, r, 90, 180);
    sh.poly({s, yt - r, s, -yt + r});
    spt_section_view(sh, {0, h / 2, 0, -h / 2}, sh, b);
    return 0;
}

PART_PROGRAM(section06_body)
