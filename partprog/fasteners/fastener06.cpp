// fastener06: headed pin with a cross hole near its end for a split pin.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <algorithm>

static void head_view(double dk, double ck, double k)
{
    double xc = -(k - ck);
    fst_poly_m({0, dk / 2, xc, dk / 2, -k, dk / 2 - ck});
    fst_poly({0, dk / 2, 0, -dk / 2});
    fst_poly({xc, dk / 2, xc, -dk / 2});
    fst_poly({-k, dk / 2 - ck, -k, -(dk / 2 - ck)});
    fst_points({-k, 0, xc, 0});
}

int fastener06_body()
{
    double d = part_dim(0), dk = part_dim(1), dh = part_dim(2), c = part_dim(3), ck = part_dim(4);
    double k = part_dim(5), le = part_dim(6), r = part_dim(7), L = part_dim(8);
    if (part_mode == 1) {
        // The detailed class chamfers the head's edge and the end at 45°;
        // the fillet under the head is not modelled.
        for (int cls : {1, 2}) {
            set_solid_class(cls);
            int body;
            if (cls == 1)
                body = fst_contour_poly({-k, 0, -k, dk / 2, 0, dk / 2, 0, d / 2, L, d / 2, L, 0});
            else
                body = fst_contour_poly({-k, 0, -k, dk / 2 - ck, -k + ck, dk / 2, 0, dk / 2, 0, d / 2, L - c, d / 2, L,
                                         d / 2 - c, L, 0});
            int cutter = fst_contour_poly({-dk, 0, -dk, dh / 2, dk, dh / 2, dk, 0});
            int B = fst_revolve(body);
            int X = fst_revolve(cutter);
            solid_place(X, 0, FST_HALF_PI, 0, L - le, 0, 0);
            solid_combine(0, B, X);
        }
        return 0;
    }
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    if (code == '0') {
        // The end chamfer, at 30° to the axis, never reaches the cross hole.
        double cc = std::min(c, le - dh / 2), ye = d / 2 - 0.577350269 * cc;
        fst_points({L, 0, L - cc, 0});
        fst_poly_m({r, d / 2, L - cc, d / 2, L, ye});
        fst_poly({L, ye, L, -ye});
        fst_poly({L - cc, d / 2, L - cc, -d / 2});
        fst_arc(r, d / 2 + r, r, 180, 270);
        fst_arc(r, -(d / 2 + r), r, 90, 180);
        fst_arc(L - le, 0, dh / 2, 0, 360);
        head_view(dk, ck, k);
    } else if (code == '1') {
        head_view(dk, ck, k);
    } else {
        fst_circle(dk / 2);
        fst_circle(dk / 2 - ck);
    }
    return 0;
}

PART_PROGRAM(fastener06_body)
