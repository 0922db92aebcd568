// section01: T-section with equal flange width and height, flange and web
// tapered at 2 %, with toe radii.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_shape.h"

// web_toe_end / web_face_x: the web toe arcs' far angle and the x where the
// web faces start; the hatch boundary takes other ones than the outline.
static SptShape t_section(double b, double s, double r1, double r2, double r3, double web_toe_cut,
                          double web_face_x)
{
    double yf = -s + (b / 4 - 0.980004 * r2) * 0.02 + 0.9998 * r2;
    double g = (b - 2 * s) * 0.0049018 + r1 / 1.0197894;
    double xw = s / 2 - (b / 2 - 0.980004 * r3) * 0.02 - 0.980004 * r3;
    double yu = -s + (b / 4 - 0.980004 * r2) * 0.02;  // flange underside at the toe
    SptShape sh;
    sh.poly({b / 2, 0, -b / 2, 0});
    sh.poly({b / 2, 0, b / 2, yf}).poly({-b / 2, 0, -b / 2, yf});
    sh.arc(b / 2 - r2, yf, r2, 271.1457629, 360).arc(-(b / 2 - r2), yf, r2, 180, 268.8542371);
    sh.arc(s / 2 + g, -s - g, r1, 91.1457629, 178.8542371);
    sh.arc(-(s / 2 + g), -s - g, r1, 1.1457629, 88.8542371);
    sh.arc(xw, -b + r3, r3, 270, 360 - web_toe_cut).arc(-xw, -b + r3, r3, 180 + web_toe_cut, 270);
    sh.poly({xw, -b, -xw, -b});
    sh.poly({s / 2 + g - 0.019996 * r1, -s - g + 0.9998 * r1, b / 2 - 0.980004 * r2, yu});
    sh.poly({-(s / 2 + g - 0.019996 * r1), -s - g + 0.9998 * r1, -(b / 2 - 0.980004 * r2), yu});
    sh.poly({web_face_x, -b + r3, s / 2 + g - 0.9998 * r1, -s - g + 0.019996 * r1});
    sh.poly({-web_face_x, -b + r3, -(s / 2 + g - 0.9998 * r1), -s - g + 0.019996 * r1});
    return sh;
}

int section01_body()
{
    double b = part_dim(0), s = part_dim(1), r1 = part_dim(2), r2 = part_dim(3), r3 = part_dim(4);
    double e = part_dim(5), length = part_dim(8);
    double xw = s / 2 - (b / 2 - 0.980004 * r3) * 0.02 - 0.980004 * r3;
    SptShape outline = t_section(b, s, r1, r2, r3, 0, xw + r3);
    if (part_mode == 1) {
        spt_prism(outline, length, 0);
        return 0;
    }
    SptShape boundary =
        t_section(b, s, r1, r2, r3, 1.1457629, s / 2 - (b / 2 - 0.980004 * r3) * 0.02);
    spt_section_view(outline, {0, b / 2, 0, -b / 2, 0, -e}, boundary, b / 2);
    return 0;
}

PART_PROGRAM(section01_body)
