/*
 * Stretches linear dimensions in place and rewrites their value text. Both stretch calls read the
 * measured points, settle a cut point and the side that moves, and pass these to stretch_core.
 * That turns the record so that the dimension lies along x, slides what lies beyond the cut, and
 * turns it back. Measuring again uses the same reading and text steps but moves no geometry. A
 * record whose points cannot be read as a linear dimension is translated whole by the stretch
 * calls.
 */
#include "draft2d/edit/ed_dimstretch.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/con_reader.h"
#include "core/util_entity.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"

EdDimHost ed_dim_host;

namespace {

const double RAD_TO_DEG = 57.29577951308232;
enum { TEXT_MAX = 500 };

bool is_aligned(int k) { return k == -4 || k == -11; }

// Direction in radians from the first point to the second; coincident points give 0.
double dir_of(double x0, double y0, double x1, double y1)
{
    double dx = x1 - x0, dy = y1 - y0;
    return dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx);
}

void format_value(EntityRecord* e, double v)
{
    if (ed_dim_host.format_value) {
        ed_dim_host.format_value(0, e, v);
        return;
    }
    char buf[64];
    int len = std::snprintf(buf, sizeof buf, "%g", v);
    if (len < 0) len = 0;
    // The ending zero is copied and counted too: 12.5 is written as four characters and gives a
    // count of 5.
    std::memcpy(e->text, buf, (size_t)len + 1);
    e->n_text = (int16_t)(len + 1);
    if (e->n_ints > 2) e->ints[2] = (int16_t)(len + 1);
}

// The measured points and what the stretch decides about them.
struct Stretch {
    EntityRecord* e;
    // kind is the record's last integer and last is its index, so that it can be written back. i1
    // and i2 index the x of each measured point in the reals, and T is set when n is 3.
    int kind, n, i1, i2, T, last;
    double p1[2], p2[2];
};

// Reads the kind and the measured points; false for a kind moved whole.
bool read_dim(EntityRecord* e, Stretch* s)
{
    s->e = e;
    s->last = e->n_ints - 1;
    if (s->last < 4 || s->last >= ENT_MAX_INTS) return false;
    s->kind = e->ints[s->last];
    if (!ed_dim_linear_kind(s->kind)) return false;
    s->n = e->ints[1] == 1 ? 1 : 3;
    s->T = s->n != 1;
    // The first measured point sits at 7 + 2n, which is also where the element walk starts: 9 for
    // n = 1, 13 for n = 3. The second follows four reals later.
    s->i1 = s->n == 1 ? 9 : 13;
    s->i2 = s->i1 + 4;
    if (s->i2 + 1 >= e->n_reals) return false;
    s->p1[0] = e->reals[s->i1], s->p1[1] = e->reals[s->i1 + 1];
    s->p2[0] = e->reals[s->i2], s->p2[1] = e->reals[s->i2 + 1];
    // A horizontal dimension measures only the x span and a vertical one only the y span, so the
    // other coordinate is levelled. Points (0,0) and (30,40) measure 30 when horizontal, not 50.
    // Only the working copy is levelled; the record keeps its own points.
    if (s->kind == -2 || s->kind == -9) s->p2[1] = s->p1[1];
    if (s->kind == -3 || s->kind == -10) s->p2[0] = s->p1[0];
    return true;
}

// Steps 9 to 21 of the stretch: m 1 when the second measured point's side
// moves; text_flag -1 the text moves when beyond the cut, else 0 or 1.
void stretch_core(Stretch& s, double dx, double dy, double xx, double xy, int m, int text_flag)
{
    EntityRecord* e = s.e;
    double* P1 = s.p1;
    double* P2 = s.p2;
    double a0 = dir_of(P1[0], P1[1], P2[0], P2[1]);
    double a0d = a0 * RAD_TO_DEG;
    double a1 = a0, a1d = a0d;
    double F[2], sh = 0, pa = 0, v = 0;
    bool aligned = is_aligned(s.kind);
    // An aligned dimension follows the dragged point, so its length and its angle both change. F
    // is the measured point that stays and the centre of all the turns. sh is the signed slide
    // along x: a length going from 10 to 15 gives 5 when the second point moves and -5 when the
    // first does.
    if (aligned) {
        double L0 = geo_dist(P1[0], P1[1], P2[0], P2[1]);
        if (m == 1) {
            F[0] = P1[0], F[1] = P1[1];
            P2[0] += dx, P2[1] += dy;
        } else {
            F[0] = P2[0], F[1] = P2[1];
            P1[0] += dx, P1[1] += dy;
        }
        double L1 = geo_dist(P1[0], P1[1], P2[0], P2[1]);
        a1 = dir_of(P1[0], P1[1], P2[0], P2[1]);
        a1d = a1 * RAD_TO_DEG;
        sh = m == 1 ? L1 - L0 : -(L1 - L0);
        v = L1;
    } else {
        F[0] = m == 1 ? P1[0] : P2[0];
        F[1] = m == 1 ? P1[1] : P2[1];
    }
    double turn = aligned ? a1 : a0;
    // The measured points already hold the new position and turn by the new angle; the record
    // still holds the old geometry and turns by the old one.
    dim_rotate_about(&P1[0], &P1[1], -turn, F[0], F[1]);
    dim_rotate_about(&P2[0], &P2[1], -turn, F[0], F[1]);
    if (P2[0] < P1[0]) m = !m;
    ed_ent_rotate(e, F[0], F[1], -a0d);
    dim_rotate_about(&xx, &xy, -a0, F[0], F[1]);
    if (!aligned) {
        // Here the displacement is split in the dimension's own frame: sh runs along it and
        // changes the value, pa runs across it and moves only the measured points. With a
        // direction of 0, a displacement of (5,2) gives sh 5 and pa 2.
        double d[2] = {dx, dy};
        dim_rotate_cw(&d[0], &d[1], a0);
        sh = d[0], pa = d[1];
    }
    // From here m means a side in x: 1 is right of the cut, 0 left of it. The comparison is
    // strict, so a point exactly on the cut stays.
    auto beyond = [&](double x) { return m == 1 ? x > xx : x < xx; };
    if (beyond(P1[0])) P1[0] += sh;
    if (beyond(P2[0])) P2[0] += sh;
    bool move_text = text_flag < 0 ? beyond(e->reals[0]) : text_flag == 1;
    if (move_text) {
        e->reals[0] += sh;
        e->reals[7] += sh;
        if (s.T) e->reals[9] += sh, e->reals[11] += sh;
    }
    if (!aligned) v = geo_dist(P1[0], P1[1], P2[0], P2[1]);
    // The text must be rewritten before its width is taken below, because a new value can be wider
    // or narrower.
    ed_dim_rewrite_text(e, v);
    if (s.T) {
        char first[ENT_MAX_TEXT + 1];
        int nt = e->n_text < 0 ? 0 : e->n_text > (int)TEXT_MAX ? (int)TEXT_MAX : e->n_text;
        std::memcpy(first, e->text, (size_t)nt);
        // The width covers the text up to its first zero, that is, its first line only.
        first[nt] = 0;
        double w = scr_text_width(first, e->reals[2], e->reals[5], e->ints[3]);
        e->reals[9] = e->reals[11] = e->reals[7] + w;
    }
    int nr = e->n_reals;
    auto shift = [&](int at, bool measured) {
        if (at + 1 >= nr) return;
        if (!beyond(e->reals[at])) return;
        e->reals[at] += sh;
        if (measured) e->reals[at + 1] += pa;
    };
    // Each point of an element is tested by itself, so a line that straddles the cut grows or
    // shrinks instead of moving whole. pa is added only to the two measured points.
    ed_dim_walk(e, 7 + 2 * s.n, [&](int code, int, int r, int count) {
        switch (code) {
        case 1: case 3: case 5: case 13:
            shift(r, r == s.i1 || r == s.i2);
            shift(r + 2, false);
            break;
        case 2: case 4:
            for (int j = 0; j < 3; ++j) shift(r + 2 * j, false);
            break;
        case 6: case 7: case 9: shift(r, false); break;
        case 8:
            for (int j = 0; j < count; ++j) shift(r + 2 * j, false);
            break;
        default: break;
        }
    });
    // An aligned dimension turns back by its new angle, which puts the dragged point in place.
    // With points (0,0) and (10,0) and the second dragged by (0,10), sh is 4.142; x becomes
    // 14.142, and the turn by 45 degrees lands on (10,10).
    ed_ent_rotate(e, F[0], F[1], aligned ? a1d : a0d);
    // The kind is written back as it was read, so the two turns cannot leave it changed.
    e->ints[s.last] = (int16_t)s.kind;
}

}  // namespace

void ed_dim_rewrite_text(EntityRecord* e, double value)
{
    char copy[ENT_MAX_TEXT + 1];
    int count = e->n_text - 1;
    if (count < 0) count = 0;
    if (count > TEXT_MAX) count = TEXT_MAX;
    bool quote = false;
    for (int i = 0; i < count; ++i) {
        char c = e->text[i];
        // Zeros inside the text part its lines; they are held as 1 here and turned back when the
        // result is stored.
        copy[i] = c == 0 ? 1 : c;
        if (c == '\'' || c == '"') quote = true;
    }
    copy[count] = 0;
    auto numeric = [](char c) { return std::isdigit((unsigned char)c) || c == '.' || c == ','; };
    int j = 0;
    while (j < count && !numeric(copy[j])) ++j;
    int k = j;
    // A slash or blank belongs to the number only when a digit follows. In "L = 12 1/2 mm" the
    // number is "12 1/2", so "L = " and " mm" are kept. A text without a number has j and k both
    // at its end, and the value is appended.
    while (k < count) {
        char c = copy[k];
        bool next_digit = k + 1 < count && std::isdigit((unsigned char)copy[k + 1]);
        if (numeric(c) || ((c == '/' || c == ' ') && next_digit)) ++k;
        else break;
    }
    format_value(e, value);
    // The formatted value has already replaced the record's text, so returning here leaves it
    // standing alone.
    if (quote) return;
    char value_text[ENT_MAX_TEXT + 1];
    int vlen = e->n_text - 1;
    if (vlen < 0) vlen = 0;
    if (vlen > TEXT_MAX) vlen = TEXT_MAX;
    std::memcpy(value_text, e->text, (size_t)vlen);
    char out[3 * ENT_MAX_TEXT + 1];
    int len = 0;
    std::memcpy(out, copy, (size_t)j), len = j;
    std::memcpy(out + len, value_text, (size_t)vlen), len += vlen;
    std::memcpy(out + len, copy + k, (size_t)(count - k)), len += count - k;
    if (len > TEXT_MAX - 1) len = TEXT_MAX - 1;   // the record's text holds at most 500 bytes
    for (int i = 0; i < len; ++i) e->text[i] = out[i] == 1 ? 0 : out[i];
    e->text[len] = 0;
    e->n_text = (int16_t)(len + 1);
}

bool ed_dim_measure_again(EntityRecord* e)
{
    double value = 0;
    int last = e->n_ints - 1;
    if (last < 4 || last >= ENT_MAX_INTS) return false;
    // A hidden dimension is measured as its kind.
    const int16_t stored = e->ints[last];
    // Hidden kinds are stored 16 lower: -18 is read as -2. The plain kind stays in the record only
    // while read_dim looks at it.
    int kind = stored < -16 ? stored + 16 : stored;
    e->ints[last] = (int16_t)kind;
    Stretch s;
    bool linear = read_dim(e, &s);
    e->ints[last] = stored;
    if (linear) {
        value = geo_dist(s.p1[0], s.p1[1], s.p2[0], s.p2[1]);
    } else {
        if (kind != -5 && kind != -6) return false;
        bool found = false;
        ed_dim_walk(e, 7 + 2 * (e->ints[1] == 1 ? 1 : 3), [&](int code, int, int r, int) {
            if (code != 10 || found || r + 2 >= e->n_reals) return;
            // The first element with code 10 supplies the radius; kind -6 doubles it, so 12.5
            // gives 25.
            value = std::fabs(e->reals[r + 2]) * (kind == -6 ? 2 : 1);
            found = true;
        });
        if (!found) return false;
    }
    // A text the user wrote in place of the value has no number to replace.
    int n = e->n_text < 0 ? 0 : e->n_text > ENT_MAX_TEXT ? (int)ENT_MAX_TEXT : e->n_text;
    bool digit = false;
    // The scan stops at the first zero, so a digit in a lower line does not count.
    for (int i = 0; i < n && e->text[i] && !digit; ++i) digit = std::isdigit((unsigned char)e->text[i]) != 0;
    if (!digit) return false;
    ed_dim_rewrite_text(e, value);
    return true;
}

int ed_dim_stretch(Seg2* cut, EntityRecord* e, double dx, double dy, double sx, double sy, int form)
{
    // sys_go_on doubles as the error signal of the geometry calls, so it is set to 1 for the work
    // and the entry value is put back on each return.
    uint8_t entry = sys_go_on;
    sys_go_on = 1;
    Stretch s;
    if (!read_dim(e, &s)) {
        ed_ent_translate(e, dx, dy);
        sys_go_on = entry;
        return entry;
    }
    double a0 = dir_of(s.p1[0], s.p1[1], s.p2[0], s.p2[1]);
    if (form == 1) {
        double mx = 0.5 * (s.p1[0] + s.p2[0]), my = 0.5 * (s.p1[1] + s.p2[1]);
        cut->x1 = mx, cut->y1 = my;
        cut->x2 = mx + std::cos(a0 + 1.5707963267948966), cut->y2 = my + std::sin(a0 + 1.5707963267948966);
        // The side point becomes the measured point nearer the pick. For points (0,0) and (10,0)
        // and a pick at (2,1), the cut stands at x = 5 and the first point moves. A tie moves the
        // second.
        bool toward_p1 = geo_dist_sq(sx, sy, s.p2[0], s.p2[1]) > geo_dist_sq(sx, sy, s.p1[0], s.p1[1]);
        sx = toward_p1 ? s.p1[0] : s.p2[0];
        sy = toward_p1 ? s.p1[1] : s.p2[1];
    }
    Seg2 measured = {s.p1[0], s.p1[1], s.p2[0], s.p2[1]};
    double xx = 0, xy = 0;
    uint8_t on = 0;
    geo_isect_line_seg(cut, &measured, &xx, &xy, &on);
    // Without a crossing point there is nothing to slide against, so the dimension is translated
    // whole.
    if (!sys_go_on) {
        sys_go_on = 1;
        ed_ent_translate(e, dx, dy);
        sys_go_on = entry;
        return entry;
    }
    int m = geo_same_side(sx, sy, s.p2[0], s.p2[1], cut) ? 1 : 0;
    stretch_core(s, dx, dy, xx, xy, m, -1);
    sys_go_on = entry;
    return entry;
}

int ed_dim_stretch_flags(EntityRecord* e, double dx, double dy, const int32_t* flags, int32_t bit)
{
    uint8_t entry = sys_go_on;
    sys_go_on = 1;
    Stretch s;
    bool f1 = (flags[1] & bit) != 0, f2 = (flags[2] & bit) != 0;
    // With both measured points flagged, or neither, their distance does not change and the record
    // is translated whole.
    if (!read_dim(e, &s) || f1 == f2) {
        ed_ent_translate(e, dx, dy);
        sys_go_on = entry;
        return entry;
    }
    double xx = 0.5 * (s.p1[0] + s.p2[0]), xy = 0.5 * (s.p1[1] + s.p2[1]);
    // The text follows its own flag here, not its place relative to the cut.
    stretch_core(s, dx, dy, xx, xy, f2 ? 1 : 0, (flags[0] & bit) ? 1 : 0);
    sys_go_on = entry;
    return entry;
}
