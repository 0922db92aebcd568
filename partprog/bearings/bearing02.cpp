// bearing02: single-row cylindrical roller bearing in one of two designs
// (value 16): 1 an inner ring with two ribs and an outer ring with one rib
// at x = 0 and a retaining ring in a groove of its bore at x = B; 2 an outer
// ring with two ribs and an inner ring with one rib at x = 0, falling in a
// slope from the raceway to the face x = B.  Any other value has no design:
// the view holds only the point marks and bore lines, the model only its
// class flags.
//
// x runs along the axis from the face x = 0 to x = B, y is the radius.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"
#include "partprog/shared/brg_ends.h"

#include <cmath>
#include <initializer_list>

namespace {

// Draws a cylindrical roller bearing as solids or as an axial section, in the design picked by T.
// bearing02_body has sizes fill this struct from the part's inputs and then passes it, read-only,
// to model or view, so derived values are worked out in one place. The 3D side builds contours and
// revolves them, while the 2D side writes each ring twice, first as outline and then as hatch
// boundary. Pen, hatch spacing and solid class are settings kept outside the struct and must be
// set before the calls that use them.
struct Sizes {
    double d, D, B, r, a1, a2, Dr, r1, re1, re2, T, d1, D1, a3;
    bool one, two;      // design 1, design 2
    double rr;          // radius of the outer ring's corner at x = B
    // Pitch and roller diameter, roller length, chamfer, the x of both roller ends, the groove
    // walls (xg1 is nearer the face x = B), the groove bottom, the retaining ring's inner radius,
    // and the height where the slope of design 2 meets the face.
    double Dpw, Dw, Lw, c, xa, xb, xg1, xg2, yg, ys, yt;
    int32_t n;
    // Angle between neighbouring rollers in radians, as passed to cos and sin.
    double step;
};

bool sizes(Sizes* z)
{
    z->d = part_dim(0);
    z->D = part_dim(1);
    z->B = part_dim(2);
    z->r = part_dim(3);
    z->a1 = part_dim(4);
    z->a2 = part_dim(5);
    z->Dr = part_dim(12);
    z->r1 = part_dim(13);
    z->re1 = part_dim(14);
    z->re2 = part_dim(15);
    z->T = part_dim(16);
    z->d1 = part_dim(17);
    z->D1 = part_dim(18);
    z->a3 = part_dim(20);
    z->one = z->T == 1.0;
    z->two = z->T == 2.0;
    // In design 2 both outer corners use r, which lets the outer ring code use rr for the corner
    // at x = B in either design.
    z->rr = z->one ? z->r1 : z->r;
    z->Dpw = (z->d + z->D) / 2;
    // Dr is the raceway diameter of the outer ring in design 1 and of the inner ring in design 2,
    // so the roller lies on opposite sides of it. With d 20 and D 47 the pitch is 33.5; Dr 41.5 in
    // design 1 and Dr 25.5 in design 2 both give Dw = 8.
    z->Dw = z->one ? z->Dr - z->Dpw : z->two ? z->Dpw - z->Dr : 0.0;
    z->Lw = 0.625 * z->B;
    brg_element_count(z->Dpw, z->Dw, 25, &z->n, &z->step);
    z->c = 0.75 * z->r;
    // The roller is centred in the width: B = 16 gives Lw = 10, xa = 3 and xb = 13.
    z->xa = z->B / 2 - z->Lw / 2;
    z->xb = z->B / 2 + z->Lw / 2;
    // The groove lies in the space beyond the roller. For B = 16 its walls are at 15.25 and 14.5.
    z->xg1 = z->B - (z->B - z->Lw) / 8;
    z->xg2 = z->B - (z->B - z->Lw) / 4;
    // A quarter of the ring's thickness above the raceway: D 47 and Dr 41.5 give 20.75 + 0.6875 =
    // 21.4375.
    z->yg = z->Dr / 2 + (z->D - z->Dr) / 8;
    // The retaining ring must reach below the raceway to hold the rollers. With Dw = 8 its inner
    // radius is 16.75 + 2.8 = 19.55, under the raceway's 20.75.
    z->ys = z->Dpw / 2 + 0.7 * z->Dw / 2;
    z->yt = (z->d / 2 + z->r + z->Dr / 2) / 2;
    // T is not in the list: a NaN there equals neither 1.0 nor 2.0 and simply counts as no design.
    const double all[] = {z->d,  z->D,  z->B,  z->r,  z->a1, z->a2, z->Dr,  z->r1,  z->re1, z->re2,
                          z->d1, z->D1, z->a3, z->Dpw, z->Dw, z->Lw, z->xg1, z->xg2, z->yg,  z->ys, z->yt};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

// ---------------------------------------------------------------- 3D

// Envelope with the corner radii rl (x = 0) and rr (x = B) and each face
// divided at the given radii, the face x = B first.
void envelope(const Sizes* z, double rl, double rr, std::initializer_list<double> right,
              std::initializer_list<double> left)
{
    const double D = z->D, B = z->B;
    int c = contour_begin();
    brg_carc(rl, D / 2 - rl, rl, 90, 180);
    brg_carc(B - rr, D / 2 - rr, rr, 0, 90);
    // Each face is built upwards from the axis, one line per dividing radius and a last one to the
    // corner. Radii 12.5 and 15 under a top of 23 give 0 to 12.5, 12.5 to 15 and 15 to 23; an
    // empty list gives one undivided line. The radii have to ascend, or the pieces would run back
    // over each other.
    for (int side = 0; side < 2; side++) {
        const double x = side == 0 ? B : 0, top = D / 2 - (side == 0 ? rr : rl);
        double y = 0;
        for (double m : side == 0 ? right : left) {
            brg_cline(x, y, x, m);
            y = m;
        }
        brg_cline(x, y, x, top);
    }
    brg_cline(rl, D / 2, B - rr, D / 2);
    contour_end();
    brg_revolve(c);
}

// Writes three representations under the solid classes 8, 1 and 4. The classes are set even
// without a design, which is why the early return stands after the last of them.
void model(const Sizes* z)
{
    const double d = z->d, D = z->D, B = z->B, r = z->r, rr = z->rr, c = z->c;
    const double xa = z->xa, xb = z->xb, d1 = z->d1, D1 = z->D1, Dpw = z->Dpw, Dw = z->Dw;
    const bool valid = z->one || z->two;

    set_solid_class(8);
    if (z->one) envelope(z, z->re1, z->re2, {z->a1 / 2, z->a3 / 2}, {z->a1 / 2, z->a2 / 2});
    if (z->two) envelope(z, r, r, {}, {});

    set_solid_class(1);
    if (valid) {
        // Both rings and the rollers' space as one solid. The profile is solid between xa and xb,
        // and the gap between D1 and d1 shows only as a recess at each face.
        int body = contour_begin();
        brg_carc(r, D / 2 - r, r, 90, 180);
        brg_carc(B - rr, D / 2 - rr, rr, 0, 90);
        brg_carc(r, d / 2 + r, r, 180, 270);
        brg_carc(B - r, d / 2 + r, r, 270, 360);
        brg_cline(r, D / 2, B - rr, D / 2);
        brg_cline(r, d / 2, B - r, d / 2);
        const double left[12] = {0, D / 2 - r, 0, D1 / 2, xa, D1 / 2, xa, d1 / 2, 0, d1 / 2, 0, d / 2 + r};
        contour_polyline(6, left);
        const double right[12] = {B, D / 2 - rr, B, D1 / 2, xb, D1 / 2, xb, d1 / 2, B, d1 / 2, B, d / 2 + r};
        contour_polyline(6, right);
        contour_end();
        brg_revolve(body);
    }

    set_solid_class(4);
    if (!valid) return;
    int outer = contour_begin();
    // Common to both designs, since each has the outer rib at x = 0. Its first point (xa, D1/2) is
    // also the last point of either o_right, which closes the outline.
    const double o_left[8] = {xa, D1 / 2, c, D1 / 2, 0, D1 / 2 + c, 0, D / 2 - r};
    contour_polyline(4, o_left);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_cline(r, D / 2, B - rr, D / 2);
    brg_carc(B - rr, D / 2 - rr, rr, 0, 90);
    if (z->one) {
        const double o_right[16] = {B,      D / 2 - rr, B,      z->Dr / 2, z->xg1, z->Dr / 2, z->xg1, z->yg,
                                    z->xg2, z->yg,      z->xg2, z->Dr / 2, xa,     z->Dr / 2, xa,     D1 / 2};
        contour_polyline(8, o_right);
    } else {
        const double o_right[14] = {B,  D / 2 - r,        B,  D1 / 2 + c,       B - c, D1 / 2, xb, D1 / 2,
                                    xb, Dpw / 2 + Dw / 2, xa, Dpw / 2 + Dw / 2, xa,    D1 / 2};
        contour_polyline(7, o_right);
    }
    contour_end();
    int inner = contour_begin();
    if (z->one) {
        const double ring[20] = {0,      d / 2 + r, 0,     d1 / 2 - c, c,     d1 / 2, xa, d1 / 2, xa, Dpw / 2 - Dw / 2,
                                 xb,     Dpw / 2 - Dw / 2, xb, d1 / 2, B - c, d1 / 2, B,  d1 / 2 - c, B, d / 2 + r};
        contour_polyline(10, ring);
    } else {
        // One rib at x = 0; from xb the outline falls to the mean of the corner height and the
        // raceway radius, the same height as yt in the view.
        const double ring[16] = {0,  d / 2 + r,        0,  d1 / 2 - c,       c, d1 / 2, xa, d1 / 2,
                                 xa, Dpw / 2 - Dw / 2, xb, Dpw / 2 - Dw / 2, B, (d / 2 + r + Dpw / 2 - Dw / 2) / 2,
                                 B,  d / 2 + r};
        contour_polyline(8, ring);
    }
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
    brg_cline(r, d / 2, B - r, d / 2);
    contour_end();
    int roller = contour_begin();
    // Half section of a roller lying on the axis, from x = 0 to Lw. It is moved into position only
    // when placed.
    const double rp[8] = {0, 0, 0, Dw / 2, z->Lw, Dw / 2, z->Lw, 0};
    contour_polyline(4, rp);
    contour_end();

    brg_revolve(outer);
    brg_revolve(inner);
    for (int i = 1; i <= z->n; i++) {
        // Each roller needs a solid of its own, because the placement belongs to the id. The x
        // shift equals xa and (D + d) / 4 is the pitch radius. The first roller stands at one
        // step, not at angle 0.
        int id = brg_revolve(roller);
        solid_place(id, 0, 0, 0, (B - z->Lw) / 2, (D + d) / 4 * cos(i * z->step), (D + d) / 4 * sin(i * z->step));
    }
}

// ---------------------------------------------------------------- 2D

// An arc and at once its mirror image below the axis.
void arc_pair(double cx, double cy, double r, double a1, double a2)
{
    brg_arc(cx, cy, r, a1, a2);
    brg_arc(cx, -cy, r, 360 - a2, 360 - a1);
}

// The outer ring's section, drawn and then repeated as its hatch boundary.
void outer_ring(const Sizes* z)
{
    const double D = z->D, B = z->B, r = z->r, rr = z->rr, xa = z->xa, xb = z->xb, D1 = z->D1;
    const double Dr = z->Dr, Dpw = z->Dpw, Dw = z->Dw;
    // The view draws this edge square, without the chamfer c of the model. The point arrays are
    // local, so the hatch pass starts from the same values as the outline pass.
    double p1[6] = {xa, D1 / 2, 0, D1 / 2, 0, D / 2 - r};
    brg_poly_m(3, p1);
    arc_pair(r, D / 2 - r, r, 90, 180);
    brg_line_m(r, D / 2, B - rr, D / 2);
    arc_pair(B - rr, D / 2 - rr, rr, 0, 90);
    if (z->one) {
        double p[16] = {B,      D / 2 - rr, B,      Dr / 2, z->xg1, Dr / 2, z->xg1, z->yg,
                        z->xg2, z->yg,      z->xg2, Dr / 2, xa,     Dr / 2, xa,     D1 / 2};
        brg_poly_m(8, p);
    } else {
        double p[12] = {B, D / 2 - r, B, D1 / 2, xb, D1 / 2, xb, Dpw / 2 + Dw / 2, xa, Dpw / 2 + Dw / 2, xa, D1 / 2};
        brg_poly_m(6, p);
    }
}

void inner_ring(const Sizes* z)
{
    const double d = z->d, B = z->B, r = z->r, xa = z->xa, xb = z->xb, d1 = z->d1;
    const double Dr = z->Dr, Dpw = z->Dpw, Dw = z->Dw;
    if (z->one) {
        double p[16] = {0, d / 2 + r, 0, d1 / 2, xa, d1 / 2, xa, Dpw / 2 - Dw / 2,
                        xb, Dpw / 2 - Dw / 2, xb, d1 / 2, B, d1 / 2, B, d / 2 + r};
        brg_poly_m(8, p);
    } else {
        // Dr/2 is the inner raceway here and equals Dpw/2 - Dw/2, the form used for design 1.
        double p[14] = {0, d / 2 + r, 0, d1 / 2, xa, d1 / 2, xa, Dr / 2, xb, Dr / 2, B, z->yt, B, d / 2 + r};
        brg_poly_m(7, p);
    }
    arc_pair(r, d / 2 + r, r, 180, 270);
    arc_pair(B - r, d / 2 + r, r, 270, 360);
    brg_line_m(r, d / 2, B - r, d / 2);
}

void rings(const Sizes* z)
{
    const double B = z->B, xa = z->xa, xb = z->xb, d1 = z->d1, D1 = z->D1;
    const double Dr = z->Dr, Dpw = z->Dpw, Dw = z->Dw, Lw = z->Lw;
    set_pen(7, 0, 1);
    outer_ring(z);
    // Has to come before hatch_begin, which is given the shared hatch_spacing. Both rings use this
    // spacing and differ only in angle.
    set_hatch_spacing(Dw);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    outer_ring(z);
    hatch_end();
    set_pen(7, 0, 1);
    inner_ring(z);
    set_pen(1, 0, 1);
    hatch_begin(135, hatch_spacing);
    inner_ring(z);
    hatch_end();

    set_pen(7, 0, 1);
    // Edges seen between the rings. In design 1 the lines at xb and x = B start at Dr/2, as the
    // outer ring has no rib on that side.
    if (z->one) {
        brg_line_m(xa, Dr / 2, xa, Dpw / 2 - Dw / 2);
        brg_line_m(xb, Dr / 2, xb, Dpw / 2 - Dw / 2);
        brg_line_m(0, D1 / 2, 0, d1 / 2);
        brg_line_m(B, Dr / 2, B, d1 / 2);
        brg_line_m(z->xg1, Dr / 2, z->xg1, d1 / 2);
        brg_line_m(z->xg2, Dr / 2, z->xg2, d1 / 2);
        brg_line_m(z->xg1, z->ys, z->xg2, z->ys);
        // The retaining ring in its groove.
        set_hatch_spacing(Dw / 2);
        set_pen(1, 0, 1);
        hatch_begin(135, hatch_spacing);
        // The first point is repeated to close the hatch boundary.
        double ring[10] = {z->xg1, z->ys, z->xg2, z->ys, z->xg2, z->yg, z->xg1, z->yg, z->xg1, z->ys};
        brg_poly_m(5, ring);
        hatch_end();
    } else {
        brg_line_m(xa, Dpw / 2 + Dw / 2, xa, Dpw / 2 - Dw / 2);
        brg_line_m(xb, Dpw / 2 + Dw / 2, xb, Dpw / 2 - Dw / 2);
        brg_line_m(0, D1 / 2, 0, d1 / 2);
        // The inner ring has no rib at x = B, so the line ends where the slope meets the face.
        brg_line_m(B, D1 / 2, B, z->yt);
    }
    set_pen(1, 1, 7);
    // The centre line overhangs the roller by a tenth of its length at each end: for B = 16 and Lw
    // = 10 it runs from x = 2 to 14.
    brg_line_m(B / 2 - 1.2 * Lw / 2, Dpw / 2, B / 2 + 1.2 * Lw / 2, Dpw / 2);
}

void view(const Sizes* z)
{
    if (z->one || z->two) rings(z);
    brg_axis_face_marks(z->B, {z->a2, z->a1});
    brg_bore_lines(part_sel_char(0), z->B, z->d, z->r);
}

}  // namespace

// Inputs that are not finite produce no output at all, whereas a finite row without a design still
// reaches model or view. The return value is 0 in each case.
int bearing02_body()
{
    Sizes z = {};
    if (sizes(&z)) (part_mode ? model : view)(&z);
    return 0;
}

PART_PROGRAM(bearing02_body)
