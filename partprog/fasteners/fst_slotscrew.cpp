// Slotted screws: the slot every one of them has, the headed screws' views
// and solids, and the recipe of the set screws.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

// Builds slotted screws either as solids, when part_mode is 1, or as the single view picked by the
// first selection character. Both screw families pass a finished body contour through this step,
// which revolves it and subtracts the slot, so the contour must be closed before the call. Set
// screws supply callbacks for their contour and side view, while headed screws join a head part
// and a shank part at x = 0.
int fst_slotted_body(int body_contour, double W, double n, double t, double xs)
{
    int cutter_contour =
        fst_contour_poly({-W / 2, n / 2, W / 2, n / 2, W / 2, -n / 2, -W / 2, -n / 2, -W / 2, n / 2});
    int body = fst_revolve(body_contour);
    // Extruded along +z and turned onto -x: the cutter ends at x = xs.
    int cutter = fst_extrude(cutter_contour, 1.1 * t);
    // The 1.1 t length overshoots the slot's open end: a set screw with t = 2 is cut from x = 2 to
    // x = -0.2, past its end face at 0.
    solid_place(cutter, 0, -FST_HALF_PI, 0, xs, 0, 0);
    solid_combine(0, body, cutter);
    return body;
}

void fst_setscrew_outline(const FstSetScrew& z, int n_mid, const double* mid)
{
    double d = z.d, c = z.c, n = z.n, t = z.t;
    const double start[8] = {t, n / 2, 0, n / 2, 0, d / 2 - c, c, d / 2};
    const double end[10] = {c, -d / 2, 0, -d / 2 + c, 0, -n / 2, t, -n / 2, t, n / 2};
    double p[2 * 32];
    int k = 0;
    for (double v : start) p[k++] = v;
    // Ten places stay reserved for the closing points. After the 8 values of start, 46 remain, so
    // at most 23 middle points are taken and further ones are dropped silently.
    for (int i = 0; i < 2 * n_mid && k < 2 * 32 - 10; i++) p[k++] = mid[i];
    for (double v : end) p[k++] = v;
    out_polyline(k / 2, p);
}

int fst_setscrew(void (*contour)(int cls, const FstSetScrew& z), void (*side)(const FstSetScrew& z))
{
    FstSetScrew z = {};
    z.d = part_dim(0);
    z.L = part_dim(1);
    z.c = part_dim(2);
    z.n = part_dim(3);
    z.t = part_dim(4);
    z.d3 = part_dim(5);
    z.x8 = part_dim(8);
    z.x9 = part_dim(9);
    if (part_mode == 1) {
        for (int cls : {1, 2}) {
            set_solid_class(cls);
            int k = contour_begin();
            // The callback only adds pieces; the contour is opened and closed here, so it is
            // complete before being revolved.
            contour(cls, z);
            contour_end();
            fst_slotted_body(k, 1.1 * z.d, z.n, z.t, z.t);
        }
        return 0;
    }
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    if (code == '1') {
        fst_poly_m({-z.d / 2, z.n / 2, z.d / 2, z.n / 2});
        fst_circle(z.d / 2);
        set_pen(1, 1, 1);
        fst_arc(0, 0, z.d3 / 2, 265, 545);
    } else if (code == '0') {
        side(z);
        // side may leave another pen selected, so it is set again for the end point.
        set_pen(7, 1, 1);
        out_point(z.L, 0);
    }
    return 0;
}

// ---------------------------------------------------------------- headed

struct HeadedSizes {
    double d, L, dk, k, n, t, d3, dh, dc;
    double b2;  // effective thread length
    double r;   // fillet under the head
    double h;   // thread depth, also the end chamfer
};

static void head_view(FstSlotHead head, const HeadedSizes& z)
{
    double dk = z.dk, k = z.k, n = z.n, t = z.t;
    if (head == FST_SLOT_HALF_SPHERE) {
        fst_poly({0, dk / 2, 0, -dk / 2});
        // The outline stops where the slot meets the sphere.
        double alpha = fst_atan_ratio(n, 2 * k) * FST_DEG_2D;
        fst_arc(0, 0, dk / 2, 90, 180 - alpha);
        fst_arc(0, 0, dk / 2, 180 + alpha, 270);
    } else {
        fst_poly_m({-k, dk / 2, -k, n / 2});
        // Left open at -k: the line above draws the end face only down to the slot edges, keeping
        // the slot's mouth free.
        fst_poly({-k, dk / 2, 0, dk / 2, 0, -dk / 2, -k, -dk / 2});
    }
    fst_poly({-k, n / 2, t - k, n / 2, t - k, -n / 2, -k, -n / 2});
    fst_points({0, z.d / 2, 0, -z.d / 2});
}

static void shank_view(const HeadedSizes& z)
{
    double d = z.d, L = z.L, r = z.r, h = z.h, d3 = z.d3, b2 = z.b2;
    fst_arc(r, d / 2 + r, r, 180, 270);
    fst_arc(r, -(d / 2 + r), r, 90, 180);
    fst_poly({r, d / 2, L - h, d / 2, L, d3 / 2, L, -d3 / 2, L - h, -d / 2, r, -d / 2});
    fst_poly({L - h, d / 2, L - h, -d / 2});
    fst_poly({L - b2, d / 2, L - b2, -d / 2});
    set_pen(1, 1, 1);
    fst_poly_m({L - b2, d3 / 2, L, d3 / 2});
    set_pen(7, 1, 1);
    out_point(L, 0);
}

// The head part of a body contour, from the axis out to the shank at x = 0.
static void head_contour(FstSlotHead head, const HeadedSizes& z, double y_end)
{
    if (head == FST_SLOT_HALF_SPHERE) {
        // The arc and the line after it both start at (0, dk/2), so these pieces are not written
        // head to tail. The arc's other end lies on the axis.
        fst_carc(0, 0, z.dk / 2, 90, 180);
        fst_cpoly({0, z.dk / 2, 0, y_end});
    } else {
        fst_cpoly({-z.k, 0, -z.k, z.dk / 2, 0, z.dk / 2, 0, y_end});
    }
}

static void solids(FstSlotHead head, const HeadedSizes& z)
{
    double d = z.d, L = z.L, r = z.r, b2 = z.b2, W = 1.1 * z.dk, xs = z.t - z.k;

    set_solid_class(1);
    int c = contour_begin();
    head_contour(head, z, d / 2);
    // (L - b2, d/2) stays in although it lies on the straight shank line.
    fst_cpoly({0, d / 2, L - b2, d / 2, L, d / 2, L, 0});
    contour_end();
    fst_slotted_body(c, W, z.n, z.t, xs);

    set_solid_class(2);
    c = contour_begin();
    // The head face stops at d/2 + r, where the fillet arc takes over; class 1 has a sharp corner
    // at d/2 instead.
    head_contour(head, z, d / 2 + r);
    fst_carc(r, d / 2 + r, r, 180, 270);
    fst_cpoly({r, d / 2, L - b2, d / 2, L - z.h, d / 2, L, z.d3 / 2, L, 0});
    contour_end();
    fst_slotted_body(c, W, z.n, z.t, xs);

    // Class 8 gets no slot: it is a cylinder of diameter dh, preceded for the other heads by a
    // wider one of diameter dc reaching back to -3 k.
    set_solid_class(8);
    if (head == FST_SLOT_HALF_SPHERE)
        c = fst_contour_poly({-0.1, 0, -0.1, z.dh / 2, L, z.dh / 2, L, 0});
    else
        c = fst_contour_poly({-3 * z.k, 0, -3 * z.k, z.dc / 2, 0, z.dc / 2, 0, z.dh / 2, L, z.dh / 2, L, 0});
    fst_revolve(c);
}

int fst_slotscrew_headed(FstSlotHead head, double b2)
{
    HeadedSizes z = {};
    z.d = part_dim(0);
    z.L = part_dim(1);
    z.dk = part_dim(3);
    z.k = part_dim(4);
    z.n = part_dim(5);
    z.t = part_dim(6);
    z.d3 = part_dim(7);
    z.dh = part_dim(head == FST_SLOT_HALF_SPHERE ? 10 : 11);
    z.dc = part_dim(12);
    z.b2 = b2;
    z.r = z.d / 20;
    // Used as both length and height of the end chamfer, which makes it 45°: d = 10 and d3 = 8
    // give h = 1.
    z.h = (z.d - z.d3) / 2;
    if (part_mode == 1) {
        solids(head, z);
        return 0;
    }
    set_pen(7, 1, 1);
    switch (part_sel_char(0)) {
    case '0':
        head_view(head, z);
        shank_view(z);
        break;
    case '1':
        head_view(head, z);
        break;
    case '2':
        fst_poly_m({-z.dk / 2, z.n / 2, z.dk / 2, z.n / 2});
        fst_circle(z.dk / 2);
        break;
    default:
        break;
    }
    return 0;
}
