// woodruffkey01: Woodruff key, a segment of a disc cut off by a flat face,
// full or cut again at a reduced height.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_shape.h"

#include <cmath>

static double b, R, h1, e, rc, f, c;

// asin(v) in degrees into *deg; false when v has no arcsine.
static bool asin_deg(double v, double* deg)
{
    if (!(v >= -1 && v <= 1)) return false;
    *deg = asin(v) * FST_DEG;
    return true;
}

// The full segment, or with cut the segment cut at y = f - h1; false when
// the sizes give no such segment.
static bool segment(int cut, SptShape* sh)
{
    double alpha = 0, beta1 = 0;
    if (!asin_deg(e / R, &alpha)) return false;
    double w = sqrt_clamped(R * R - e * e);
    if (!cut) {
        sh->arc(0, c, R, 180 + alpha, 360 - alpha).poly({w, f, -w, f});
        return true;
    }
    if (!asin_deg((e + h1) / R, &beta1)) return false;
    double w1 = sqrt_clamped(R * R - (h1 + e) * (h1 + e));
    sh->poly({w, f, -w, f});
    sh->arc(0, c, R, 180 + alpha, 180 + beta1).arc(0, c, R, 360 - beta1, 360 - alpha);
    sh->poly({w1, f - h1, -w1, f - h1});
    return true;
}

// The key above the shaft surface, side view; false without the angles.
static bool above_shaft(SptShape* sh)
{
    double alpha = 0, beta = 0;
    if (!asin_deg(e / R, &alpha) || !asin_deg((e + f) / R, &beta)) return false;
    double w = sqrt_clamped(R * R - e * e);
    sh->arc(0, c, R, 180 + alpha, 180 + beta).arc(0, c, R, 360 - beta, 360 - alpha);
    sh->poly({w, f, -w, f});
    return true;
}

static void end_section(int cut)
{
    SptShape sh;
    if (cut) {
        sh.poly({-b / 2, 0, -b / 2, f, b / 2, f, b / 2, f - h1, -b / 2, f - h1, -b / 2, 0});
    } else {
        double yb = c - R;
        sh.arc(-b / 2 + rc, yb + rc, rc, 180, 270).arc(b / 2 - rc, yb + rc, rc, 270, 360);
        sh.poly({-b / 2 + rc, yb, b / 2 - rc, yb});
        sh.poly({-b / 2, yb + rc, -b / 2, f, b / 2, f, b / 2, yb + rc});
    }
    spt_shape_draw(sh);
    set_hatch_spacing(h1);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    spt_shape_draw(sh);
    hatch_end();
}

int woodruffkey01_body()
{
    b = part_dim(0);
    R = part_dim(1) / 2;
    h1 = part_dim(4);
    e = part_dim(5);
    rc = part_dim(6);
    f = part_dim(7);
    c = e + f;
    char variant = part_sel_char(1);
    // A cut that misses the arc leaves the full segment.
    int cut = variant == '1' && e + h1 < R;
    if (part_mode == 1) {
        SptShape cavity, key;
        // Sizes without a segment build nothing.
        if (!segment(0, &cavity)) return 0;
        if ((variant == '0' || variant == '1') && !segment(cut, &key)) return 0;
        set_solid_class(8);
        int c8 = contour_begin();
        spt_shape_contour(cavity);
        contour_end();
        fst_extrude(c8, b);
        set_solid_class(1);
        if (variant != '0' && variant != '1') return 0;
        int c1 = contour_begin();
        spt_shape_contour(key);
        contour_end();
        fst_extrude(c1, b);
        return 0;
    }
    if (variant != '0' && variant != '1') return 0;
    char view = part_sel_char(0);
    SptShape sh;
    // A view whose angles have no value for these sizes draws nothing at all.
    if (view == '0' && !segment(cut, &sh)) return 0;
    if (view == '1' && !above_shaft(&sh)) return 0;
    out_point(0, 0);
    if (view < '0' || view > '3') return 0;
    set_pen(7, 0, 1);
    if (view == '2')
        fst_poly({-b / 2, 0, -b / 2, f, b / 2, f, b / 2, 0});
    else if (view == '3')
        end_section(cut);
    else
        spt_shape_draw(sh);
    return 0;
}

PART_PROGRAM(woodruffkey01_body)
