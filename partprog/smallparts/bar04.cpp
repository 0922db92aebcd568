// bar04: hexagon bar, s across flats, two corners on the x axis.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_shape.h"

#include <cmath>

int bar04_body()
{
    double s = part_dim(0), length = part_dim(3);
    SptShape sh;
    if (part_mode == 1) {
        // The solid takes the runtime's hexagon, corners at 1.154 s / 2.
        double p[14];
        hexagon_points(s, p);
        sh.poly_n(7, p);
        spt_prism(sh, length, 1);
        return 0;
    }
    double R = s / sqrt(3.0);
    double q[14];
    for (int i = 0; i <= 6; i++) {
        q[2 * i] = R * cos(i * 1.0471975511965967);
        q[2 * i + 1] = R * sin(i * 1.0471975511965967);
    }
    sh.poly_n(7, q);
    spt_stock_view(sh, {0, 0}, s);
    return 0;
}

PART_PROGRAM(bar04_body)
