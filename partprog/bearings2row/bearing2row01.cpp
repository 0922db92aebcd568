// bearing2row01: a pair of single-row angular-contact ball bearings mounted
// as one unit, in tandem, back-to-back or face-to-face arrangement (choice 1).
//
// Row 1 spans 0 <= x <= B1, row 2 B1 <= x <= 2 B1 (B1 = B/2).  A normal row
// has its outer ring shouldered at its left face and its inner ring at its
// right face; a mirrored row is a normal row reflected in its mid-plane.
// The 2D views are all built from one drawing of a normal row: written as it
// stands, shifted to row 2, or reflected in the plane x = B1.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>

static const int k_max_balls = 13;
static const double k_half_turn = 3.141592653589794;

struct PairSizes {
    double d, D, B, r, a, M1, M2;
    double Dw, Dpw, d1, D1, w;
    double B1;
};

static bool pair_sizes(PairSizes* s)
{
    s->d = part_dim(0);
    s->D = part_dim(1);
    s->B = part_dim(2);
    s->r = part_dim(3);
    s->a = part_dim(4);
    s->M1 = part_dim(5);
    s->M2 = part_dim(6);
    s->Dw = 0.3 * (s->D - s->d);
    s->Dpw = (s->D + s->d) / 2;
    s->d1 = s->Dpw - 0.6 * s->Dw;
    s->D1 = s->Dpw + 0.6 * s->Dw;
    s->w = sqrt_clamped(pow(s->Dw / 2, 2) - pow((s->D1 - s->Dpw) / 2, 2));
    s->B1 = s->B / 2;
    const double all[] = {s->d, s->D, s->B, s->r, s->a, s->M1, s->M2, s->Dw, s->w};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

// ---------------------------------------------------------------- 3D

static void ball_row(int contour, double x0, const PairSizes* s, int32_t z, double step)
{
    for (int i = 1; i <= z; i++) {
        int id = brg_revolve(contour);
        solid_place(id, 0, 0, 0, x0, (s->D + s->d) / 4 * cos(i * step),
                    (s->D + s->d) / 4 * sin(i * step));
    }
}

static void pair_model(const PairSizes* s, char arrangement)
{
    const double d = s->d, D = s->D, r = s->r, Dw = s->Dw, Dpw = s->Dpw;
    const double d1 = s->d1, D1 = s->D1, B1 = s->B1;
    const double rs = 0.75 * r, top = (Dpw + Dw) / 2, bottom = (Dpw - Dw) / 2;
    int32_t z = 0;
    double step = 0;
    brg_element_count(Dpw, Dw, k_max_balls, &z, &step);
    const double e = Dpw / 2 - d1 / 2;
    const double w = sqrt_clamped(pow(Dw / 2, 2) - pow(e, 2));
    const double beta = atan2(e, w) * BRG_DEG;

    // The face-to-face envelope has its own radius and second division.
    double ra = part_dim(16), M2 = s->M2;
    if (arrangement == '2') {
        ra = part_dim(18);
        M2 = part_dim(17);
    }
    set_solid_class(8);
    brg_envelope_split(s->B, D, ra, s->M1, M2);

    // One body a row; the gap between the rings a recess 0.1 B1 deep.
    set_solid_class(1);
    int normal = contour_begin();
    const double n_left[12] = {0, d / 2 + r, 0, bottom, 0.1 * B1, bottom, 0.1 * B1, D1 / 2, 0, D1 / 2, 0, D / 2 - r};
    contour_polyline(6, n_left);
    const double n_right[12] = {B1, D / 2 - r, B1, top, 0.9 * B1, top, 0.9 * B1, d1 / 2, B1, d1 / 2, B1, d / 2 + r};
    contour_polyline(6, n_right);
    brg_body_outline(B1, D, d, r, 0);
    contour_end();
    int mirrored = contour_begin();
    const double m_right[12] = {B1, d / 2 + r, B1, bottom, 0.9 * B1, bottom, 0.9 * B1, D1 / 2, B1, D1 / 2, B1, D / 2 - r};
    contour_polyline(6, m_right);
    const double m_left[12] = {0, D / 2 - r, 0, top, 0.1 * B1, top, 0.1 * B1, d1 / 2, 0, d1 / 2, 0, d / 2 + r};
    contour_polyline(6, m_left);
    brg_body_outline(B1, D, d, r, 0);
    contour_end();
    int first = arrangement == '1' ? mirrored : normal;
    int second = arrangement == '2' ? mirrored : normal;
    brg_revolve(first);
    int row2 = brg_revolve(second);
    solid_place(row2, 0, 0, 0, B1, 0, 0);

    set_solid_class(4);
    int inner = contour_begin();
    const double i_left[8] = {0, d / 2 + r, 0, bottom - rs, rs, bottom, B1 / 2, bottom};
    contour_polyline(4, i_left);
    brg_cline(r, d / 2, B1 - r, d / 2);
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(B1 - r, d / 2 + r, r, 270, 360);
    brg_carc(B1 / 2, Dpw / 2, Dw / 2, 270, 360 - beta);
    const double i_right[8] = {B1 / 2 + w, d1 / 2, B1 - rs, d1 / 2, B1, d1 / 2 - rs, B1, d / 2 + r};
    contour_polyline(4, i_right);
    contour_end();

    int outer = contour_begin();
    const double o_left[8] = {B1 / 2 - w, D1 / 2, rs, D1 / 2, 0, D1 / 2 + rs, 0, D / 2 - r};
    contour_polyline(4, o_left);
    brg_cline(r, D / 2, B1 - r, D / 2);
    const double o_right[8] = {B1, D / 2 - r, B1, top + rs, B1 - rs, top, B1 / 2, top};
    contour_polyline(4, o_right);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B1 - r, D / 2 - r, r, 0, 90);
    brg_carc(B1 / 2, Dpw / 2, Dw / 2, 90, 180 - beta);
    contour_end();

    int outer_m = contour_begin();
    const double om_left[8] = {B1 / 2, top, rs, top, 0, top + rs, 0, D / 2 - r};
    contour_polyline(4, om_left);
    brg_cline(r, D / 2, B1 - r, D / 2);
    const double om_right[8] = {B1, D / 2 - r, B1, D1 / 2 + rs, B1 - rs, D1 / 2, B1 / 2 + w, D1 / 2};
    contour_polyline(4, om_right);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B1 - r, D / 2 - r, r, 0, 90);
    brg_carc(B1 / 2, Dpw / 2, Dw / 2, beta, 90);
    contour_end();

    int ball = contour_begin();
    brg_carc(0, 0, Dw / 2, 0, 180);
    contour_end();

    if (arrangement == '1') {
        brg_revolve(outer_m);
        ball_row(ball, B1 / 2, s, z, step);
        int reversed = brg_revolve(inner);
        solid_place(reversed, k_half_turn, 0, 0, B1, 0, 0);
    } else {
        brg_revolve(inner);
        brg_revolve(outer);
        ball_row(ball, B1 / 2, s, z, step);
    }
    int inner2 = brg_revolve(inner);
    int outer2 = brg_revolve(outer);
    ball_row(ball, B1 / 2 + B1, s, z, step);
    // Face-to-face: the second row's rings are the normal ones reversed.
    double turn = arrangement == '2' ? k_half_turn : 0;
    double shift = arrangement == '2' ? 2 * B1 : B1;
    solid_place(inner2, turn, 0, 0, shift, 0, 0);
    solid_place(outer2, turn, 0, 0, shift, 0, 0);
}

// ---------------------------------------------------------------- 2D

// One element of the normal-row drawing: a polyline of up to three points,
// an arc, or a point mark.
enum RowElemKind { ROW_POLY, ROW_ARC, ROW_POINT };

struct RowElem {
    int32_t kind;
    int32_t n;     // points of a polyline
    double v[6];   // the points, the five arc values, or the point
};

// How an element is written: at its own coordinates, shifted by the origin,
// or reflected in x = 0 and then shifted by the origin.
enum RowMode { ROW_AS_IS, ROW_AT_ORIGIN, ROW_MIRRORED };

struct NormalRow {
    RowElem outline[18];   // L1 to L4, K1, K2, L5 to L16
    RowElem corners[8];    // A1 to A8
    RowElem hatch[4][6];   // H1 to H4, their boundary pieces
    double hatch_angle[4];
    RowElem marks[10];     // P1 to P10
    RowElem faces[6];      // F1, F2 (two lines), F3, F4 (two lines) as chosen
    int32_t face_count;
    RowElem centres[4];    // C1 to C4
    double hatch_size;     // the size the row's hatch spacing is chosen for
};

static RowElem poly(double x1, double y1, double x2, double y2)
{
    RowElem e = {};
    e.kind = ROW_POLY;
    e.n = 2;
    const double v[4] = {x1, y1, x2, y2};
    for (int i = 0; i < 4; i++) e.v[i] = v[i];
    return e;
}

static RowElem poly3(double x1, double y1, double x2, double y2, double x3, double y3)
{
    RowElem e = {};
    e.kind = ROW_POLY;
    e.n = 3;
    const double v[6] = {x1, y1, x2, y2, x3, y3};
    for (int i = 0; i < 6; i++) e.v[i] = v[i];
    return e;
}

static RowElem arc(double cx, double cy, double r, double a1, double a2)
{
    RowElem e = {};
    e.kind = ROW_ARC;
    const double v[5] = {cx, cy, r, a1, a2};
    for (int i = 0; i < 5; i++) e.v[i] = v[i];
    return e;
}

static RowElem point(double x, double y)
{
    RowElem e = {};
    e.kind = ROW_POINT;
    e.v[0] = x;
    e.v[1] = y;
    return e;
}

static RowElem negated(RowElem e)
{
    if (e.kind == ROW_POLY) {
        for (int i = 0; i < e.n; i++) e.v[2 * i + 1] = -e.v[2 * i + 1];
    } else {
        e.v[1] = -e.v[1];
    }
    return e;
}

// False when the raceway angle has no value (no ball: Dw = 0).
static bool build_row(const PairSizes* s, char faces, NormalRow* row)
{
    const double d = s->d, D = s->D, r = s->r, Dw = s->Dw, Dpw = s->Dpw;
    const double d1 = s->d1, D1 = s->D1, w = s->w, B1 = s->B1;
    const double top = (Dpw + Dw) / 2, bottom = (Dpw - Dw) / 2;
    const double beta = atan((D1 - Dpw) / (2 * w)) * BRG_DEG_2D;

    RowElem* L = row->outline;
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
    for (int i = 0; i < 4; i++) L[10 + i] = negated(L[6 + i]);
    L[14] = poly(0, d / 2 + r, 0, D / 2 - r);
    L[15] = poly(0, -(d / 2 + r), 0, -(D / 2 - r));
    L[16] = poly(B1, -(d / 2 + r), B1, -(D / 2 - r));
    L[17] = poly(B1, d / 2 + r, B1, D / 2 - r);

    RowElem* A = row->corners;
    A[0] = arc(r, d / 2 + r, r, 180, 270);
    A[1] = arc(r, -(d / 2 + r), r, 90, 180);
    A[2] = arc(B1 - r, -(d / 2 + r), r, 0, 90);
    A[3] = arc(B1 - r, d / 2 + r, r, 270, 360);
    A[4] = arc(r, D / 2 - r, r, 90, 180);
    A[5] = arc(r, -(D / 2 - r), r, 180, 270);
    A[6] = arc(B1 - r, -(D / 2 - r), r, 270, 360);
    A[7] = arc(B1 - r, D / 2 - r, r, 0, 90);

    RowElem* H1 = row->hatch[0];
    H1[0] = poly(r, D / 2, B1 - r, D / 2);
    H1[1] = poly3(0, D / 2 - r, 0, D1 / 2, B1 / 2 - w, D1 / 2);
    H1[2] = poly3(B1 / 2, top, B1, top, B1, D / 2 - r);
    H1[3] = arc(B1 / 2, Dpw / 2, Dw / 2, 90, 180 - beta);
    H1[4] = arc(r, D / 2 - r, r, 90, 180);
    H1[5] = arc(B1 - r, D / 2 - r, r, 0, 90);
    RowElem* H2 = row->hatch[1];
    for (int i = 0; i < 3; i++) H2[i] = negated(H1[i]);
    H2[3] = arc(B1 / 2, -Dpw / 2, Dw / 2, 360 - (180 - beta), 270);
    H2[4] = arc(r, -(D / 2 - r), r, 180, 270);
    H2[5] = arc(B1 - r, -(D / 2 - r), r, 270, 360);
    RowElem* H3 = row->hatch[2];
    H3[0] = poly3(0, d / 2 + r, 0, bottom, B1 / 2, bottom);
    H3[1] = poly3(B1 / 2 + w, d1 / 2, B1, d1 / 2, B1, d / 2 + r);
    H3[2] = poly(r, d / 2, B1 - r, d / 2);
    H3[3] = arc(r, d / 2 + r, r, 180, 270);
    H3[4] = arc(B1 - r, d / 2 + r, r, 270, 360);
    H3[5] = arc(B1 / 2, Dpw / 2, Dw / 2, 270, 360 - beta);
    RowElem* H4 = row->hatch[3];
    for (int i = 0; i < 3; i++) H4[i] = negated(H3[i]);
    H4[3] = arc(r, -(d / 2 + r), r, 90, 180);
    H4[4] = arc(B1 - r, -(d / 2 + r), r, 0, 90);
    H4[5] = arc(B1 / 2, -Dpw / 2, Dw / 2, beta, 90);
    row->hatch_angle[0] = row->hatch_angle[1] = 45;
    row->hatch_angle[2] = row->hatch_angle[3] = 135;

    const double marks[20] = {B1, 0,          0,  s->M1 / 2, 0,  -s->M1 / 2, B1, s->M1 / 2, B1, -s->M1 / 2,
                              0,  s->M2 / 2,  0,  -s->M2 / 2, B1, s->M2 / 2,  B1, -s->M2 / 2, s->a, 0};
    for (int i = 0; i < 10; i++) row->marks[i] = point(marks[2 * i], marks[2 * i + 1]);

    BrgFaceLines f = brg_face_lines(faces);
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

    const double c = 1.3 * Dw / 2;
    row->centres[0] = poly(B1 / 2 - c, Dpw / 2, B1 / 2 + c, Dpw / 2);
    row->centres[1] = poly(B1 / 2 - c, -Dpw / 2, B1 / 2 + c, -Dpw / 2);
    row->centres[2] = poly(B1 / 2, Dpw / 2 - c, B1 / 2, Dpw / 2 + c);
    row->centres[3] = poly(B1 / 2, -(Dpw / 2 - c), B1 / 2, -(Dpw / 2 + c));
    row->hatch_size = B1 / 2;
    return std::isfinite(beta);
}

// The reflection of an arc in x = 0, still counter-clockwise with the
// smaller angle first; a full circle stays 0..360.
static void mirror_arc(double* a)
{
    a[0] = -a[0];
    if (a[3] == 0 && a[4] == 360) return;
    double a1 = 180 - a[4], a2 = 180 - a[3];
    if (a1 < 0) {
        a1 += 360;
        a2 += 360;
    }
    a[3] = a1;
    a[4] = a2;
}

static void emit(const RowElem* e, int mode)
{
    double v[6];
    for (int i = 0; i < 6; i++) v[i] = e->v[i];
    if (e->kind == ROW_POINT) {
        out_point(v[0], v[1]);
    } else if (e->kind == ROW_POLY) {
        if (mode == ROW_AS_IS) {
            out_polyline(e->n, v);
        } else if (mode == ROW_AT_ORIGIN) {
            out_polyline_at_origin(e->n, v);
        } else {
            mirror_x(e->n, v);
            out_polyline_at_origin(e->n, v);
            mirror_x(e->n, v);
        }
    } else {
        if (mode == ROW_MIRRORED) mirror_arc(v);
        if (mode == ROW_AS_IS)
            out_arc(v);
        else
            out_arc_at_origin(v);
    }
}

static void emit_area(const NormalRow* row, int h, double spacing, int mode)
{
    hatch_begin(row->hatch_angle[h], spacing);
    for (int i = 0; i < 6; i++) emit(&row->hatch[h][i], mode);
    hatch_end();
}

// The drawing of one normal row, with or without the point marks.
static void normal_row(const NormalRow* row, bool with_marks, int mode)
{
    for (const RowElem& e : row->outline) emit(&e, mode);
    set_pen(7, 1, 1);
    for (const RowElem& e : row->corners) emit(&e, mode);
    set_pen(1, 1, 1);
    double spacing = 0;
    hatch_spacing_for_size(row->hatch_size, &spacing);
    emit_area(row, 0, spacing, mode);
    emit_area(row, 1, spacing, mode);
    set_pen(7, 1, 1);
    if (with_marks)
        for (const RowElem& e : row->marks) emit(&e, mode);
    set_pen(1, 1, 1);
    emit_area(row, 2, spacing, mode);
    emit_area(row, 3, spacing, mode);
    set_pen(7, 1, 1);
    for (int i = 0; i < row->face_count; i++) emit(&row->faces[i], mode);
    set_pen(1, 1, 7);
    for (const RowElem& e : row->centres) emit(&e, mode);
    set_pen(7, 1, 1);
}

static void both(const RowElem* e)
{
    emit(e, ROW_AT_ORIGIN);
    emit(e, ROW_MIRRORED);
}

// Back-to-back: row 2 is the normal row at B1, row 1 its reflection in x = B1.
static void back_to_back(const NormalRow* row, double spacing)
{
    for (const RowElem& e : row->outline) both(&e);
    set_pen(7, 1, 1);
    for (const RowElem& e : row->corners) emit(&e, ROW_MIRRORED);
    for (const RowElem& e : row->corners) emit(&e, ROW_AT_ORIGIN);
    set_pen(1, 1, 1);
    // The outer rings' sections of both rows are one area above and one below.
    for (int h = 0; h < 2; h++) {
        hatch_begin(45, spacing);
        for (int i = 0; i < 3; i++) both(&row->hatch[h][i]);
        for (int i = 3; i < 6; i++) emit(&row->hatch[h][i], ROW_AT_ORIGIN);
        for (int i = 3; i < 6; i++) emit(&row->hatch[h][i], ROW_MIRRORED);
        hatch_end();
    }
    set_pen(7, 1, 1);
    set_pen(1, 1, 1);
    emit_area(row, 2, spacing, ROW_MIRRORED);
    emit_area(row, 3, spacing, ROW_MIRRORED);
    set_pen(1, 1, 1);
    emit_area(row, 2, spacing, ROW_AT_ORIGIN);
    emit_area(row, 3, spacing, ROW_AT_ORIGIN);
    set_pen(7, 1, 1);
    for (int i = 0; i < row->face_count; i++) both(&row->faces[i]);
    set_pen(1, 1, 7);
    for (const RowElem& e : row->centres) both(&e);
}

static void pair_view(char arrangement)
{
    // The view works with the width of one row, and leaves it in input 2.
    part_set_dim(2, part_dim(2) / 2);
    PairSizes s = {};
    if (!pair_sizes(&s)) return;
    s.B1 = s.B;  // input 2 now holds the width of one row
    NormalRow row = {};
    if (!build_row(&s, part_sel_char(0), &row)) return;
    const double B1 = s.B1;

    set_pen(7, 1, 1);
    if (arrangement == '0') normal_row(&row, true, ROW_AS_IS);
    set_pen(7, 1, 1);
    if (arrangement == '0') {
        set_origin(B1, 0);
        normal_row(&row, false, ROW_AT_ORIGIN);
    }
    set_pen(7, 1, 1);
    if (arrangement == '1') {
        set_origin(B1, 0);
        double spacing = 0;
        hatch_spacing_for_size(row.hatch_size, &spacing);
        back_to_back(&row, spacing);
    }
    if (arrangement == '2') normal_row(&row, true, ROW_AS_IS);
    set_pen(7, 1, 1);
    if (arrangement == '2') {
        set_origin(2 * B1, 0);
        normal_row(&row, false, ROW_MIRRORED);
    }
}

int bearing2row01_body()
{
    char arrangement = part_sel_char(1);
    if (part_mode == 0) {
        pair_view(arrangement);
        return 0;
    }
    // An arrangement outside the three has no rings to build; the file is
    // left without solids rather than with two empty classes.
    if (arrangement < '0' || arrangement > '2') return 0;
    PairSizes s = {};
    if (!pair_sizes(&s)) return 0;
    pair_model(&s, arrangement);
    return 0;
}

PART_PROGRAM(bearing2row01_body)
