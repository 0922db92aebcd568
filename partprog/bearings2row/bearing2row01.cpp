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
#include "partprog/shared/brg_row.h"

#include <cmath>

static const int k_max_balls = 13;
static const double k_half_turn = 3.141592653589794;

// The sizes of a row of the pair, and the pair's width B.
struct PairSizes {
    BrgAngularRow row;
    double B;
};

static bool pair_sizes(PairSizes* s)
{
    BrgAngularRow* row = &s->row;
    row->d = part_dim(0);
    row->D = part_dim(1);
    s->B = part_dim(2);
    row->r = part_dim(3);
    row->a = part_dim(4);
    row->M1 = part_dim(5);
    row->M2 = part_dim(6);
    row->B1 = s->B / 2;
    return brg_angular_row_sizes(row);
}

// ---------------------------------------------------------------- 3D

static void ball_row(int contour, double x0, const BrgAngularRow* s, int32_t z, double step)
{
    for (int i = 1; i <= z; i++) {
        int id = brg_revolve(contour);
        solid_place(id, 0, 0, 0, x0, (s->D + s->d) / 4 * cos(i * step),
                    (s->D + s->d) / 4 * sin(i * step));
    }
}

static void pair_model(const PairSizes* pair, char arrangement)
{
    const BrgAngularRow* s = &pair->row;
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
    brg_envelope_split(pair->B, D, ra, s->M1, M2);

    // One body a row; the gap between the rings a recess 0.1 B1 deep.
    set_solid_class(1);
    int normal = brg_angular_row_body(s);
    int mirrored = contour_begin();
    const double m_right[12] = {B1, d / 2 + r, B1, bottom, 0.9 * B1, bottom, 0.9 * B1, D1 / 2, B1, D1 / 2, B1, D / 2 - r};
    contour_polyline(6, m_right);
    const double m_left[12] = {0, D / 2 - r, 0, top, 0.1 * B1, top, 0.1 * B1, d1 / 2, 0, d1 / 2, 0, d / 2 + r};
    contour_polyline(6, m_left);
    brg_body_outline(B1, D, d, r, 0);
    contour_end();
    // An arrangement outside the three still writes every contour and the
    // envelope, but no rows or rings.
    const bool rows = arrangement >= '0' && arrangement <= '2';
    if (rows) {
        int first = arrangement == '1' ? mirrored : normal;
        int second = arrangement == '2' ? mirrored : normal;
        brg_revolve(first);
        int row2 = brg_revolve(second);
        solid_place(row2, 0, 0, 0, B1, 0, 0);
    }

    set_solid_class(4);
    int inner = 0, outer = 0;
    brg_angular_row_rings(s, &inner, &outer);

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

    if (!rows) return;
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

static void both(const BrgRowElem* e)
{
    brg_row_emit(e, BRG_ROW_AT_ORIGIN);
    brg_row_emit(e, BRG_ROW_MIRRORED);
}

// Back-to-back: row 2 is the normal row at B1, row 1 its reflection in x = B1.
static void back_to_back(const BrgNormalRow* row, double spacing)
{
    for (const BrgRowElem& e : row->outline) both(&e);
    set_pen(7, 1, 1);
    for (const BrgRowElem& e : row->corners) brg_row_emit(&e, BRG_ROW_MIRRORED);
    for (const BrgRowElem& e : row->corners) brg_row_emit(&e, BRG_ROW_AT_ORIGIN);
    set_pen(1, 1, 1);
    // The outer rings' sections of both rows are one area above and one below.
    for (int h = 0; h < 2; h++) {
        hatch_begin(45, spacing);
        for (int i = 0; i < 3; i++) both(&row->hatch[h][i]);
        for (int i = 3; i < 6; i++) brg_row_emit(&row->hatch[h][i], BRG_ROW_AT_ORIGIN);
        for (int i = 3; i < 6; i++) brg_row_emit(&row->hatch[h][i], BRG_ROW_MIRRORED);
        hatch_end();
    }
    set_pen(7, 1, 1);
    set_pen(1, 1, 1);
    brg_row_area(row, 2, spacing, BRG_ROW_MIRRORED);
    brg_row_area(row, 3, spacing, BRG_ROW_MIRRORED);
    set_pen(1, 1, 1);
    brg_row_area(row, 2, spacing, BRG_ROW_AT_ORIGIN);
    brg_row_area(row, 3, spacing, BRG_ROW_AT_ORIGIN);
    set_pen(7, 1, 1);
    for (int i = 0; i < row->face_count; i++) both(&row->faces[i]);
    set_pen(1, 1, 7);
    for (const BrgRowElem& e : row->centres) both(&e);
}

static void pair_view(char arrangement)
{
    // The view works with the width of one row, and leaves it in input 2.
    part_set_dim(2, part_dim(2) / 2);
    PairSizes s = {};
    if (!pair_sizes(&s)) return;
    s.row.B1 = s.B;  // input 2 now holds the width of one row
    BrgNormalRow row = {};
    if (!brg_normal_row_build(&s.row, part_sel_char(0), &row)) return;
    const double B1 = s.row.B1;

    set_pen(7, 1, 1);
    if (arrangement == '0') brg_normal_row_draw(&row, true, BRG_ROW_AS_IS);
    set_pen(7, 1, 1);
    if (arrangement == '0') {
        set_origin(B1, 0);
        brg_normal_row_draw(&row, false, BRG_ROW_AT_ORIGIN);
    }
    set_pen(7, 1, 1);
    if (arrangement == '1') {
        set_origin(B1, 0);
        double spacing = 0;
        hatch_spacing_for_size(row.hatch_size, &spacing);
        back_to_back(&row, spacing);
    }
    if (arrangement == '2') brg_normal_row_draw(&row, true, BRG_ROW_AS_IS);
    set_pen(7, 1, 1);
    if (arrangement == '2') {
        set_origin(2 * B1, 0);
        brg_normal_row_draw(&row, false, BRG_ROW_MIRRORED);
    }
}

int bearing2row01_body()
{
    char arrangement = part_sel_char(1);
    if (part_mode == 0) {
        pair_view(arrangement);
        return 0;
    }
    PairSizes s = {};
    if (!pair_sizes(&s)) return 0;
    pair_model(&s, arrangement);
    return 0;
}

PART_PROGRAM(bearing2row01_body)
