/*
 * Turns one tolerance record into polylines, arcs, arrows, texts and library symbols through the
 * weld builders. Each build starts from a Builder that copies the record, so leader points and
 * positions worked out on the way stay inside it and the caller's record is unchanged. The kind
 * picks one of three paths: datum identifier, datum target or frame. The frame path draws the
 * leader first, then measures the rows, shifts the frame to meet the leader's end and only then
 * draws the rows, because the shift depends on their widths and heights.
 */
#include "symbols/tol_geometry.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "model2d/scr_font.h"
#include "symbols/weld_geometry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Its methods overwrite fields of the copy as they go, for instance leader_count, frame_x and
// text_a_width. h is the text height, and m1 and m2 are the margin ratios scaled by it: height 5
// with both ratios 0.3 gives 1.5 each.
struct Builder {
    TolFrameState s;
    double h, m1, m2;
    WeldItem style;   // the text style of every text of the symbol

    explicit Builder(const TolFrameState* state) : s(*state)
    {
        h = s.text_height;
        m1 = h * s.margin_v;
        m2 = h * s.margin_h;
        // Clears the fields that are not set below; text() later changes only the string.
        memset(&style, 0, sizeof style);
        style.style.height = h;
        style.style.slant = s.text_slant;
        style.style.width_factor = s.text_width_factor;
        style.style.font = s.text_font;
        style.style.level = s.text_level;
        style.style.line_type = s.text_line_type;
        style.style.colour = s.text_colour;
    }

    double width(const char* t) const { return scr_text_width(t, h, s.text_width_factor, s.text_font); }

    void text(double x, double y, const char* t)
    {
        if (!t[0]) return;   // an empty text makes no entity
        snprintf(style.text, sizeof style.text, "%s", t);
        weld_emit_text({x, y}, style);
    }

    static void line(Pt2 a, Pt2 b, WeldPen pen)
    {
        const Pt2 p[2] = {a, b};
        weld_emit_polyline(2, p, pen);
    }

    static void rect(double left, double top, double right, double bottom, WeldPen pen)
    {
        const Pt2 p[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
        weld_emit_polyline(5, p, pen);
    }

    Pt2 leader(int i) const { return {s.leader_x[i], s.leader_y[i]}; }

    // A datum triangle on base point b along angle a; returns its apex.
    Pt2 triangle(Pt2 b, double a, double base, WeldPen pen, double shape)
    {
        // The triangle is equilateral with its base centred on b: a base of 5 gives half 2.5 and a
        // height H of about 4.33. The points are laid out for angle 0, apex to the right, and then
        // turned about b.
        const double half = base / 2, H = tan(kPi / 3) * half;
        auto turned = [&](double x, double y) {
            tol_rotate_point(b.x, b.y, &x, &y, a);
            return Pt2{x, y};
        };
        if (shape == 1.0 || shape == 2.0) {
            const Pt2 p[4] = {turned(b.x, b.y - half), turned(b.x + H, b.y), turned(b.x, b.y + half),
                              turned(b.x, b.y - half)};
            weld_emit_polyline(4, p, pen);
        }
        // The fill is a single polyline through seven nested closed triangles, shrunk by a d that
        // grows in ninths of half; half 2.5 gives steps of about 0.28 and a last d of about 1.94.
        if (shape == 1.0) {
            Pt2 p[28];
            for (int j = 1; j <= 7; ++j) {
                const double d = j * half / 9;
                Pt2* q = &p[(j - 1) * 4];
                q[0] = turned(b.x + d / 2, b.y - half + d);
                q[1] = turned(b.x + H - d, b.y);
                q[2] = turned(b.x + d / 2, b.y + half - d);
                q[3] = q[0];
            }
            weld_emit_polyline(28, p, pen);
        }
        // A shape other than 1 or 2 draws nothing, but the apex is still returned, so the leader
        // starts at the same place.
        return {b.x + H * cos(a), b.y + H * sin(a)};
    }

    void datum_identifier()
    {
        const Pt2 A = {s.anchor_x, s.anchor_y}, F = {s.frame_x, s.frame_y};
        // An empty letter is measured as "x", so the square keeps the size of a one-letter symbol
        // although text() then draws nothing.
        const double w = width(s.datum_a.text[0] ? s.datum_a.text : "x");
        s.text_a_width = w;
        // The larger need sets both sides: height 5, margins 1.5 and a letter 4 wide give 8
        // against 7, so the side is 8.
        const double side = std::max(h + 2 * m1, w + 2 * m2);
        const double left = F.x - side / 2, bottom = F.y - side / 2;
        rect(left, bottom, left + side, bottom + side, s.datum_box_pen);
        if (s.leader_count == 0) {
            static const double mid[4][2] = {{0, -0.5}, {0.5, 0}, {0, 0.5}, {-0.5, 0}};
            // Without further leader points the line meets the middle of one side: modes 1 to 4
            // mean bottom, right, top and left. With side 8, mode 2 puts the point 4 to the right
            // of the centre. Any other mode uses the stored first point.
            if (s.leader_mode >= 1 && s.leader_mode <= 4) {
                s.leader_x[0] = F.x + side * mid[s.leader_mode - 1][0];
                s.leader_y[0] = F.y + side * mid[s.leader_mode - 1][1];
            }
        }
        const Pt2 L0 = leader(0);
        const double a = atan2(L0.y - A.y, L0.x - A.x);
        const Pt2 apex = triangle(A, a, h, s.datum_term.pen, s.datum_term.shape);
        // Count 0 draws a straight line to L0; count 1 bends at L0 and goes on to leader(1). Other
        // counts draw no line.
        if (s.leader_count == 0) {
            line(apex, L0, s.datum_line_pen);
        } else if (s.leader_count == 1.0) {
            const Pt2 p[3] = {apex, L0, leader(1)};
            weld_emit_polyline(3, p, s.datum_line_pen);
        }
        text(left + m1, F.y - h / 2, s.datum_a.text);
    }

    void datum_target()
    {
        const Pt2 A = {s.anchor_x, s.anchor_y}, F = {s.frame_x, s.frame_y};
        s.text_a_width = width(s.datum_a.text[0] ? s.datum_a.text : "x");
        const double wb = width(s.datum_b.text), xx = width("XX");
        const double W = xx > s.text_a_width ? xx : s.text_a_width;
        // The radius reaches the corner of a text box that extends W / 2 sideways and h + 2 * m2
        // up or down from the centre: W 8, h 5 and m2 1.5 give sqrt(16 + 64), about 8.9. W is at
        // least the width of "XX", so short texts share one circle size.
        const double r = sqrt((W / 2) * (W / 2) + (h + 2 * m2) * (h + 2 * m2));
        weld_emit_arc({F.x, F.y, r, 0, 360}, s.target_circle_pen);
        line({F.x - r, F.y}, {F.x + r, F.y}, s.target_circle_pen);
        text(F.x - s.text_a_width / 2, F.y - h - m2, s.datum_a.text);
        // Up to two characters fit in the upper half of the circle; a longer text goes outside on
        // a shelf at 1.2 * r, joined to the circle by a slanted line.
        if (strlen(s.datum_b.text) <= 2) {
            text(F.x - wb / 2, F.y + m2, s.datum_b.text);
        } else {
            const Pt2 flag[3] = {{F.x, F.y + r / 2}, {F.x + 1.2 * r, F.y + 1.2 * r},
                                 {F.x + 1.2 * r + 2 * m1 + wb, F.y + 1.2 * r}};
            weld_emit_polyline(3, flag, s.target_circle_pen);
            text(F.x + 1.2 * r + m1, F.y + 1.2 * r + m2, s.datum_b.text);
        }
        if (s.leader_count == 0) {
            s.leader_x[0] = F.x;
            s.leader_y[0] = F.y;
        }
        const Pt2 L0 = leader(0);
        const double a = atan2(L0.y - A.y, L0.x - A.x);
        const Pt2 u = {cos(a), sin(a)};
        // Q leaves 1.1 arrow sizes for the arrowhead at the anchor. The line then stops r short of
        // L0, which is on the circle when L0 is its centre.
        const double q = 1.1 * s.target_arrow.size;
        const Pt2 Q = {A.x + q * u.x, A.y + q * u.y};
        const Pt2 arrow[2] = {Q, A};
        weld_emit_arrow(2, arrow, s.target_arrow);
        line(Q, {L0.x - r * u.x, L0.y - r * u.y}, s.target_line_pen);
    }

    // Text in column 0 does not count, because the frame draws only a symbol there.
    bool empty_row(int r) const
    {
        for (int c = 0; c < TOL_COLUMNS; ++c)
            if (s.cells[c][r].symbol_no > 0) return false;
        for (int c = 1; c < TOL_COLUMNS; ++c)
            if (s.cells[c][r].text[0]) return false;
        return true;
    }

    // Width of row r's compartments: c0, c12, c3, c4, c5 in turn; ends[]
    // gets the right end of each from x0.
    double row_width(int r, double RH, const double* w, double x0, double* ends) const
    {
        // Columns 1 and 2 are stacked in one compartment, so six columns have five ends and column
        // i from 3 on ends at ends[i - 1]. A compartment without text or symbol adds nothing and
        // repeats the end before it, which frame() tests to skip its box. With RH 8, m1 1.5, a
        // symbol in column 0 and a text 10 wide in column 1, the ends are 8, 21, 21, 21, 21.
        const TolCell* c[TOL_COLUMNS];
        for (int i = 0; i < TOL_COLUMNS; ++i) c[i] = &s.cells[i][r];
        double x = x0;
        if (c[0]->symbol_no != 0) x += RH;
        ends[0] = x;
        if (c[1]->text[0] || c[2]->text[0])
            x += 2 * m1 + (strlen(c[1]->text) > strlen(c[2]->text) ? w[1] : w[2]);
        if (c[1]->symbol_no != 0 || c[2]->symbol_no != 0) x += RH;
        ends[1] = x;
        for (int i = 3; i < TOL_COLUMNS; ++i) {
            if (c[i]->text[0]) x += 2 * m1 + w[i];
            if (c[i]->symbol_no != 0) x += RH;
            ends[i - 1] = x;
        }
        return x - x0;
    }

    bool symbol(const TolCell& c, Pt2 p)
    {
        return weld_place_symbol(c.symbol_file, c.symbol_no, p, false, p, 0.02 * h, s.frame_symbol_pen);
    }

    int frame()
    {
        if (s.leader_count <= 0) return 1;
        const bool whole = s.leader_count == 20.0;
        // The 20 is a marker and leader_x[9] then holds the count, so that slot is not a point and
        // the leader of a whole frame can use indices 0 to 8 at most.
        if (whole) s.leader_count = s.leader_x[9];
        const double n = s.leader_count;
        // k is the index of the last leader point: counts 1 and 2 give 0, 3 gives 1 and 5 gives 2.
        const int k = std::max(0, (int)std::trunc((n - 1) / 2));
        const Pt2 Lk = leader(k);

        // Direction of the last segment; a leader of one point points right.
        bool right = false, left = false, up = false, down = false;
        // Falls back to the segment before when the last one has no length, as with a point given
        // twice.
        for (int j = k; j >= 1 && j >= k - 1; --j) {
            const Pt2 a = leader(j - 1), b = leader(j);
            right = b.x > a.x, left = b.x < a.x, up = b.y > a.y, down = b.y < a.y;
            if (right || left || up || down) break;
        }
        if (!(right || left || up || down)) right = true;

        // Terminator and leader (only when there is a segment to point along).
        if (k >= 1) {
            const Pt2 L0 = leader(0), L1 = leader(1);
            const double a = atan2(L1.y - L0.y, L1.x - L0.x);
            const Pt2 u = {cos(a), sin(a)};
            const double len = hypot(L1.x - L0.x, L1.y - L0.y);
            TolArrowStyle arrow = s.frame_arrow;
            // A short first segment shrinks the arrow until its 1.75 sizes just fill it: length 7
            // with size 5 would need 8.75, so the size becomes 4 and Q lands on L1. Without this Q
            // would pass L1 and the leader would run back.
            if (1.75 * arrow.size > len) arrow.size = len * 4 / 7;
            Pt2 Q = {L0.x + 1.75 * arrow.size * u.x, L0.y + 1.75 * arrow.size * u.y};
            if (arrow.shape <= 9) {
                const Pt2 p[2] = {Q, L0};
                weld_emit_arrow(2, p, arrow);
            } else {
                // A base no longer than the segment keeps the apex short of L1, since the height
                // is about 0.87 of the base. Filled or open follows datum_term.
                Q = triangle(L0, a, h > len ? len : h, arrow.pen, s.datum_term.shape);
            }
            Pt2 p[TOL_LEADER_POINTS + 1];
            p[0] = Q;
            for (int i = 1; i <= k; ++i) p[i] = leader(i);
            weld_emit_polyline(k + 1, p, s.frame_leader_pen);
        }
        if (!whole) return 1;

        // Rows: lines Y0 .. Y5 top down, middles, widths.
        const double RH = std::max(std::max(h + 2 * m1, s.text_a_width + 2 * m2), h + 2 * m2);
        double Y[TOL_DRAWN_ROWS + 1], M[TOL_DRAWN_ROWS], T[TOL_DRAWN_ROWS], W[TOL_DRAWN_ROWS][TOL_COLUMNS] = {};
        Y[0] = s.frame_y;
        int R = 0;
        // A text in column 2 doubles the row's height. R ends as the last row with content, or 0
        // when there is none, and limits the fitting below; an empty row above it still takes up
        // RH.
        for (int r = 0; r < TOL_DRAWN_ROWS; ++r) {
            Y[r + 1] = Y[r] - RH - (s.cells[2][r].text[0] ? RH : 0);
            M[r] = (Y[r] + Y[r + 1]) / 2;
            if (!empty_row(r)) R = r;
            for (int c = 1; c < TOL_COLUMNS; ++c) W[r][c] = width(s.cells[c][r].text);
            double ends[5];
            T[r] = row_width(r, RH, W[r], 0, ends);
        }

        // Fitting the frame to the end of the leader.
        double dy = 0, offset = 0;
        // Finds the line or row middle closest to the leader's end, so the frame moves as little
        // as possible. With lines at 100 and 92, a middle at 96 and the end at 97, the distances
        // are 3, 5 and 1, so the middle wins and dy becomes 1. On a tie the earlier candidate
        // stays, lines before middles.
        auto nearest = [&](int* row) {
            double best = Y[0];
            *row = 0;
            for (int c = 1; c <= R + 1; ++c)
                if (fabs(Y[c] - Lk.y) < fabs(best - Lk.y)) best = Y[c], *row = c > 0 ? c - 1 : 0;
            for (int r = 0; r <= R; ++r)
                if (fabs(M[r] - Lk.y) < fabs(best - Lk.y)) best = M[r], *row = r;
            return best;
        };
        if (right) {
            int row;
            dy = Lk.y - nearest(&row);
            s.frame_x = Lk.x;
        }
        if (left) {
            int row;
            dy = Lk.y - nearest(&row);
            s.frame_x = Lk.x;
            // A leader running left meets the right end of the row found, so the frame starts that
            // row's width further left.
            offset = -T[row];
        }
        // Running up, the leader meets the bottom line of row R; running down, the top line of row
        // 0. On a vertical segment the stored frame_x tells which side was wanted: left of the
        // leader, the touched row ends on it, otherwise the frame starts on it.
        if ((up || down) && k >= 1) {
            const double xp = s.leader_x[k - 1];
            const double Tr = up ? T[R] : T[0];
            dy = Lk.y - (up ? Y[R + 1] : Y[0]);
            s.frame_x = s.frame_x < xp ? xp - Tr : xp;
        }
        for (double& y : Y) y += dy;
        for (double& m : M) m += dy;
        const double X0 = s.frame_x + offset;

        // Drawing rows 0 .. 4.
        bool failed = false;
        for (int r = 0; r < TOL_DRAWN_ROWS && !failed; ++r) {
            for (int c = 1; c < TOL_COLUMNS; ++c) {
                if (W[r][c] >= 0.0001 && W[r][c] <= 10000) continue;
                char t[200];
                msg_format(t, sizeof t, MSG(7570), "f", W[r][c]);
                weld_msg_box(t);
            }
            double E[5];
            // The same widths as in the measuring pass, now counted from X0 to give drawing
            // positions.
            row_width(r, RH, W[r], X0, E);
            const TolCell* c = nullptr;
            bool skip = false;
            auto place = [&](const TolCell& cell, Pt2 p) {
                if (skip) return;
                if (!symbol(cell, p)) skip = failed = true;
            };
            if (s.cells[0][r].symbol_no != 0) {
                rect(X0, Y[r], E[0], Y[r + 1], s.frame_box_pen);
                place(s.cells[0][r], {X0 + RH / 2, M[r]});
            }
            if (E[1] != E[0]) {
                rect(E[0], Y[r], E[1], Y[r + 1], s.frame_box_pen);
                // The first text hangs from the top line and the second stands on the bottom line,
                // with the divider at the row's middle between them.
                text(E[0] + m1, Y[r] - m2 - h, s.cells[1][r].text);
                if (s.cells[2][r].text[0]) {
                    text(E[0] + m1, Y[r + 1] + m2, s.cells[2][r].text);
                    line({E[0] + m1, M[r]}, {E[1] - m1, M[r]}, s.frame_box_pen);
                }
                if (s.cells[1][r].symbol_no > 0) place(s.cells[1][r], {E[1] - RH / 2, Y[r] - RH / 2});
                // Without a second text the row is only RH high, and this symbol would land on the
                // same point as the one of column 1.
                if (s.cells[2][r].symbol_no > 0 && s.cells[2][r].text[0])
                    place(s.cells[2][r], {E[1] - RH / 2, Y[r + 1] + RH / 2});
            }
            for (int i = 3; i < TOL_COLUMNS; ++i) {
                const double from = E[i - 2], to = E[i - 1];
                if (to == from) continue;
                c = &s.cells[i][r];
                rect(from, Y[r], to, Y[r + 1], s.frame_box_pen);
                text(from + m1, M[r] - h / 2, c->text);
                if (c->symbol_no != 0) place(*c, {to - RH / 2, M[r]});
            }
        }
        return failed ? 0 : 1;
    }
};

}  // namespace

void tol_rotate_point(double cx, double cy, double* x, double* y, double angle)
{
    // Both polar values have to be taken before *x is overwritten. A point on the centre has
    // distance 0 and stays there; (1, 0) turned about the origin by a quarter turn goes to (0, 1).
    const double d = hypot(*x - cx, *y - cy);
    const double phi = atan2(*y - cy, *x - cx) + angle;
    *x = cx + d * cos(phi);
    *y = cy + d * sin(phi);
}

// Only the frame path can report a failure; an unknown kind builds nothing and returns 1.
int tol_build_symbol(const TolFrameState* state)
{
    Builder b(state);
    switch (b.s.kind) {
    case TOL_DATUM: b.datum_identifier(); return 1;
    case TOL_TARGET: b.datum_target(); return 1;
    case TOL_FRAME: return b.frame();
    default: return 1;
    }
}
