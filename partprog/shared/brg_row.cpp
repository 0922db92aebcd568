// One row of an angular-contact ball bearing: sizes, ring contours and the
// normal-row drawing.
#include "partprog/shared/brg_row.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>

// Sizes one bearing row from d and D, makes its ring contours and lays out its section view as a
// table of elements. brg_angular_row_sizes has to run first, because the other steps read the
// sizes it derives. brg_normal_row_build only fills a BrgNormalRow and writes nothing;
// brg_normal_row_draw sends that table through brg_row_emit, whose mode decides between plain,
// shifted and reflected output. One built row can thus be drawn several times. The contour
// functions return closed contours and leave the revolving to the caller.
bool brg_angular_row_sizes(BrgAngularRow* s)
{
    s->Dw = 0.3 * (s->D - s->d);
    s->Dpw = (s->D + s->d) / 2;
    s->d1 = s->Dpw - 0.6 * s->Dw;
    s->D1 = s->Dpw + 0.6 * s->Dw;
    // The shoulders lie 0.3 Dw from the pitch circle and the ball radius is 0.5 Dw, so w comes out
    // as 0.4 Dw. For d = 50 and D = 80: Dw = 9, Dpw = 65, d1 = 59.6, D1 = 70.4 and w = 3.6.
    s->w = sqrt_clamped(pow(s->Dw / 2, 2) - pow((s->D1 - s->Dpw) / 2, 2));
    const double all[] = {s->d, s->D, s->B1, s->r, s->a, s->M1, s->M2, s->Dw, s->w};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

// ---------------------------------------------------------------- 3D

int brg_angular_row_body(const BrgAngularRow* s)
{
    const double d = s->d, D = s->D, r = s->r, B1 = s->B1, d1 = s->d1, D1 = s->D1;
    const double top = (s->Dpw + s->Dw) / 2, bottom = (s->Dpw - s->Dw) / 2;
    int body = contour_begin();
    // The recess spans the gap between the rings, which differs by face: for d = 50 and D = 80 it
    // runs from y = 28 to 35.2 here and from 29.8 to 37 at x = B1. This polyline goes upwards, the
    // right one downwards.
    const double left[12] = {0, d / 2 + r, 0, bottom, 0.1 * B1, bottom, 0.1 * B1, D1 / 2, 0, D1 / 2, 0, D / 2 - r};
    contour_polyline(6, left);
    const double right[12] = {B1, D / 2 - r, B1, top, 0.9 * B1, top, 0.9 * B1, d1 / 2, B1, d1 / 2, B1, d / 2 + r};
    contour_polyline(6, right);
    brg_body_outline(B1, D, d, r, 0);
    contour_end();
    return body;
}

void brg_angular_row_rings(const BrgAngularRow* s, int* inner, int* outer)
{
    const double d = s->d, D = s->D, r = s->r, Dw = s->Dw, Dpw = s->Dpw;
    const double d1 = s->d1, D1 = s->D1, B1 = s->B1;
    const double rs = 0.75 * r, top = (Dpw + Dw) / 2, bottom = (Dpw - Dw) / 2;
    // The raceway's shoulder angle, as the model computes it.
    const double e = Dpw / 2 - d1 / 2;
    // Taken from the inner shoulder, this equals s->w apart from rounding, since both shoulders
    // are equally far from the pitch circle. With Dw = 9, e = 2.7 and w = 3.6 give beta = 36.87
    // degrees.
    const double w = sqrt_clamped(pow(Dw / 2, 2) - pow(e, 2));
    const double beta = atan2(e, w) * BRG_DEG;

    *inner = contour_begin();
    const double i_left[8] = {0, d / 2 + r, 0, bottom - rs, rs, bottom, B1 / 2, bottom};
    contour_polyline(4, i_left);
    brg_cline(r, d / 2, B1 - r, d / 2);
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(B1 - r, d / 2 + r, r, 270, 360);
    // The raceway runs from the ball's lowest point, where i_left ends, to the shoulder at (B1/2 +
    // w, d1/2), where i_right starts. A change to beta or w alone would leave a gap there.
    brg_carc(B1 / 2, Dpw / 2, Dw / 2, 270, 360 - beta);
    const double i_right[8] = {B1 / 2 + w, d1 / 2, B1 - rs, d1 / 2, B1, d1 / 2 - rs, B1, d / 2 + r};
    contour_polyline(4, i_right);
    contour_end();

    *outer = contour_begin();
    // The outer ring's raceway side is the inner one's turned half a turn about the ball centre:
    // shoulder on the left, open side on the right, raceway from 90 to 180 - beta.
    const double o_left[8] = {B1 / 2 - w, D1 / 2, rs, D1 / 2, 0, D1 / 2 + rs, 0, D / 2 - r};
    contour_polyline(4, o_left);
    brg_cline(r, D / 2, B1 - r, D / 2);
    const double o_right[8] = {B1, D / 2 - r, B1, top + rs, B1 - rs, top, B1 / 2, top};
    contour_polyline(4, o_right);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B1 - r, D / 2 - r, r, 0, 90);
    brg_carc(B1 / 2, Dpw / 2, Dw / 2, 90, 180 - beta);
    contour_end();
}

// ---------------------------------------------------------------- 2D

static BrgRowElem poly(double x1, double y1, double x2, double y2)
{
    // Zeroing the whole element matters because brg_row_emit copies all six values whatever the
    // kind.
    BrgRowElem e = {};
    e.kind = BRG_ROW_POLY;
    e.n = 2;
    const double v[4] = {x1, y1, x2, y2};
    for (int i = 0; i < 4; i++) e.v[i] = v[i];
    return e;
}

static BrgRowElem poly3(double x1, double y1, double x2, double y2, double x3, double y3)
{
    BrgRowElem e = {};
    e.kind = BRG_ROW_POLY;
    e.n = 3;
    const double v[6] = {x1, y1, x2, y2, x3, y3};
    for (int i = 0; i < 6; i++) e.v[i] = v[i];
    return e;
}

static BrgRowElem arc(double cx, double cy, double r, double a1, double a2)
{
    BrgRowElem e = {};
    e.kind = BRG_ROW_ARC;
    const double v[5] = {cx, cy, r, a1, a2};
    for (int i = 0; i < 5; i++) e.v[i] = v[i];
    return e;
}

static BrgRowElem point(double x, double y)
{
    BrgRowElem e = {};
    e.kind = BRG_ROW_POINT;
    e.v[0] = x;
    e.v[1] = y;
    return e;
}

static BrgRowElem negated(BrgRowElem e)
{
    if (e.kind == BRG_ROW_POLY) {
        for (int i = 0; i < e.n; i++) e.v[2 * i + 1] = -e.v[2 * i + 1];
    } else {
        // For an arc only the centre is moved and the angles stay as they were. The build
        // therefore uses this for polylines only and writes the lower arcs out with their own
        // angles.
        e.v[1] = -e.v[1];
    }
    return e;
}

bool brg_normal_row_build(const BrgAngularRow* s, char faces, BrgNormalRow* row)
{
    const double d = s->d, D = s->D, r = s->r, Dw = s->Dw, Dpw = s->Dpw;
    const double d1 = s->d1, D1 = s->D1, w = s->w, B1 = s->B1;
    const double top = (Dpw + Dw) / 2, bottom = (Dpw - Dw) / 2;
    // Angle at the ball centre between the horizontal and the point where the shoulder meets the
    // ball, 36.87 degrees for the sizes derived from d and D.
    const double beta = atan((D1 - Dpw) / (2 * w)) * BRG_DEG_2D;

    BrgRowElem* L = row->outline;
    L[0] = poly(r, d / 2, B1 - r, d / 2);
    L[1] = negated(L[0]);
    L[2] = poly(r, D / 2, B1 - r, D / 2);
    L[3] = negated(L[2]);
    L[4] = arc(B1 / 2, Dpw / 2, Dw / 2, 0, 360);
    L[5] = arc(B1 / 2, -Dpw / 2, Dw / 2, 0, 360);
    L[6] = poly(0, D1 / 2, B1 / 2 - w, D1 / 2);
    L[7] = poly(B1 / 2, top, B1, top);
    L[8] = poly(0, bottom, B1 / 2, bottom);
    L[9] = poly(B1 / 2 + w, d1 / 2, B1, d1 / 2);
    // L[10] to L[13] are the images of the four shoulder and open-side lines just above, so those
    // must be filled first.
    for (int i = 0; i < 4; i++) L[10 + i] = negated(L[6 + i]);
    L[14] = poly(0, d / 2 + r, 0, D / 2 - r);
    L[15] = poly(0, -(d / 2 + r), 0, -(D / 2 - r));
    L[16] = poly(B1, -(d / 2 + r), B1, -(D / 2 - r));
    L[17] = poly(B1, d / 2 + r, B1, D / 2 - r);

    BrgRowElem* A = row->corners;
    A[0] = arc(r, d / 2 + r, r, 180, 270);
    A[1] = arc(r, -(d / 2 + r), r, 90, 180);
    A[2] = arc(B1 - r, -(d / 2 + r), r, 0, 90);
    A[3] = arc(B1 - r, d / 2 + r, r, 270, 360);
    A[4] = arc(r, D / 2 - r, r, 90, 180);
    A[5] = arc(r, -(D / 2 - r), r, 180, 270);
    A[6] = arc(B1 - r, -(D / 2 - r), r, 270, 360);
    A[7] = arc(B1 - r, D / 2 - r, r, 0, 90);

    BrgRowElem* H1 = row->hatch[0];
    H1[0] = poly(r, D / 2, B1 - r, D / 2);
    // The section's boundary has sharp edges at the shoulders; the chamfers of
    // brg_angular_row_rings are not drawn in 2D. The six elements must join end to end to enclose
    // the hatched area.
    H1[1] = poly3(0, D / 2 - r, 0, D1 / 2, B1 / 2 - w, D1 / 2);
    H1[2] = poly3(B1 / 2, top, B1, top, B1, D / 2 - r);
    H1[3] = arc(B1 / 2, Dpw / 2, Dw / 2, 90, 180 - beta);
    H1[4] = arc(r, D / 2 - r, r, 90, 180);
    H1[5] = arc(B1 - r, D / 2 - r, r, 0, 90);
    BrgRowElem* H2 = row->hatch[1];
    for (int i = 0; i < 3; i++) H2[i] = negated(H1[i]);
    // The upper raceway arc, 90 to 180 - beta, mirrored below the axis: 180 + beta to 270, or
    // 216.87 to 270 degrees.
    H2[3] = arc(B1 / 2, -Dpw / 2, Dw / 2, 360 - (180 - beta), 270);
    H2[4] = arc(r, -(D / 2 - r), r, 180, 270);
    H2[5] = arc(B1 - r, -(D / 2 - r), r, 270, 360);
    BrgRowElem* H3 = row->hatch[2];
    H3[0] = poly3(0, d / 2 + r, 0, bottom, B1 / 2, bottom);
    H3[1] = poly3(B1 / 2 + w, d1 / 2, B1, d1 / 2, B1, d / 2 + r);
    H3[2] = poly(r, d / 2, B1 - r, d / 2);
    H3[3] = arc(r, d / 2 + r, r, 180, 270);
    H3[4] = arc(B1 - r, d / 2 + r, r, 270, 360);
    H3[5] = arc(B1 / 2, Dpw / 2, Dw / 2, 270, 360 - beta);
    BrgRowElem* H4 = row->hatch[3];
    for (int i = 0; i < 3; i++) H4[i] = negated(H3[i]);
    H4[3] = arc(r, -(d / 2 + r), r, 90, 180);
    H4[4] = arc(B1 - r, -(d / 2 + r), r, 0, 90);
    H4[5] = arc(B1 / 2, -Dpw / 2, Dw / 2, beta, 90);
    // Opposite hatch directions let the two rings read as separate parts, while both halves of one
    // ring keep the same direction.
    row->hatch_angle[0] = row->hatch_angle[1] = 45;
    row->hatch_angle[2] = row->hatch_angle[3] = 135;

    const double marks[20] = {B1, 0,          0,  s->M1 / 2, 0,  -s->M1 / 2, B1, s->M1 / 2, B1, -s->M1 / 2,
                              0,  s->M2 / 2,  0,  -s->M2 / 2, B1, s->M2 / 2,  B1, -s->M2 / 2, s->a, 0};
    for (int i = 0; i < 10; i++) row->marks[i] = point(marks[2 * i], marks[2 * i + 1]);

    BrgFaceLines f = brg_face_lines(faces);
    // n counts the face lines written so far, left face before right. A face gets one full line or
    // two stubs, so at most four of the six places are used; the drawing reads only the first
    // face_count.
    int n = 0;
    auto across = [&](double x, int32_t on) {
        if (on) row->faces[n++] = poly(x, d / 2 + r, x, -(d / 2 + r));
    };
    auto stubs = [&](double x, int32_t on) {
        if (!on) return;
        row->faces[n++] = poly(x, d / 2, x, d / 2 + r);
        row->faces[n++] = poly(x, -d / 2, x, -(d / 2 + r));
    };
    across(0, f.left_full);
    stubs(0, f.left_stubs);
    across(B1, f.right_full);
    stubs(B1, f.right_stubs);
    row->face_count = n;

    // The centre lines reach 30 percent beyond the ball's radius on every side: 5.85 from the
    // centre for Dw = 9.
    const double c = 1.3 * Dw / 2;
    row->centres[0] = poly(B1 / 2 - c, Dpw / 2, B1 / 2 + c, Dpw / 2);
    row->centres[1] = poly(B1 / 2 - c, -Dpw / 2, B1 / 2 + c, -Dpw / 2);
    row->centres[2] = poly(B1 / 2, Dpw / 2 - c, B1 / 2, Dpw / 2 + c);
    row->centres[3] = poly(B1 / 2, -(Dpw / 2 - c), B1 / 2, -(Dpw / 2 + c));
    row->hatch_size = B1 / 2;
    // With d = D there is no ball: D1 - Dpw and w are both 0 and beta becomes NaN. The table has
    // been filled by then, so the caller must heed the result before drawing.
    return std::isfinite(beta);
}

// The reflection of an arc in x = 0, still counter-clockwise with the
// smaller angle first; a full circle stays 0..360.
static void mirror_arc(double* a)
{
    a[0] = -a[0];
    // Without this exit a full circle would come out as 180 to 540. The exact comparison works
    // because the build enters the literals 0 and 360 for the balls.
    if (a[3] == 0 && a[4] == 360) return;
    // Reflection sends an angle a to 180 - a and reverses the direction, hence the swapped ends.
    // 270 to 360 first gives -180 to -90, then 180 to 270 after the added turn; 90 to 180 gives 0
    // to 90 directly.
    double a1 = 180 - a[4], a2 = 180 - a[3];
    if (a1 < 0) {
        a1 += 360;
        a2 += 360;
    }
    a[3] = a1;
    a[4] = a2;
}

void brg_row_emit(const BrgRowElem* e, int mode)
{
    double v[6];
    // Working on a copy keeps the reflection out of the stored row, so it can be drawn again in
    // another mode.
    for (int i = 0; i < 6; i++) v[i] = e->v[i];
    if (e->kind == BRG_ROW_POINT) {
        out_point(v[0], v[1]);
    } else if (e->kind == BRG_ROW_POLY) {
        if (mode == BRG_ROW_AS_IS) {
            out_polyline(e->n, v);
        } else if (mode == BRG_ROW_AT_ORIGIN) {
            out_polyline_at_origin(e->n, v);
        } else {
            // The reflection comes before the shift, so it is taken about the row's own face x = 0
            // and not about the place the row is moved to.
            mirror_x(e->n, v);
            out_polyline_at_origin(e->n, v);
            mirror_x(e->n, v);
        }
    } else {
        if (mode == BRG_ROW_MIRRORED) mirror_arc(v);
        if (mode == BRG_ROW_AS_IS)
            out_arc(v);
        else
            out_arc_at_origin(v);
    }
}

void brg_row_area(const BrgNormalRow* row, int h, double spacing, int mode)
{
    hatch_begin(row->hatch_angle[h], spacing);
    // These elements are the hatch boundary, so nothing else may be written between hatch_begin
    // and hatch_end.
    for (int i = 0; i < 6; i++) brg_row_emit(&row->hatch[h][i], mode);
    hatch_end();
}

void brg_normal_row_draw(const BrgNormalRow* row, bool with_marks, int mode)
{
    for (const BrgRowElem& e : row->outline) brg_row_emit(&e, mode);
    set_pen(7, 1, 1);
    for (const BrgRowElem& e : row->corners) brg_row_emit(&e, mode);
    set_pen(1, 1, 1);
    double spacing = 0;
    // The spacing is chosen once from hatch_size, half the row's width, so that the four areas
    // match.
    hatch_spacing_for_size(row->hatch_size, &spacing);
    brg_row_area(row, 0, spacing, mode);
    brg_row_area(row, 1, spacing, mode);
    set_pen(7, 1, 1);
    if (with_marks)
        for (const BrgRowElem& e : row->marks) brg_row_emit(&e, mode);
    // The pen was changed for the marks and must be set back before the inner ring's areas, even
    // when no marks are written.
    set_pen(1, 1, 1);
    brg_row_area(row, 2, spacing, mode);
    brg_row_area(row, 3, spacing, mode);
    set_pen(7, 1, 1);
    for (int i = 0; i < row->face_count; i++) brg_row_emit(&row->faces[i], mode);
    set_pen(1, 1, 7);
    for (const BrgRowElem& e : row->centres) brg_row_emit(&e, mode);
    set_pen(7, 1, 1);
}
