// The transform kernels as a table over every entity type and every element
// of symbols and dimensions, the mirror's arc and text rules, the stretch of
// linear dimensions, then the copy, mirror and drag commands on the real
// drawing window with posted clicks and typed values, checking the stored
// records and one undo step each.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "command/cmd_loop.h"
#include "command/tests/inp_fixture.h"
#include "draft2d/tests/command_fixture.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/edit/ed_copy.h"
#include "draft2d/edit/ed_dimstretch.h"
#include "draft2d/edit/ed_mirror.h"
#include "draft2d/edit/ed_move.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "ui/dlg.h"
#include "ui/tests/dlg_support.h"
#include "draft2d/tests/dialog_user.h"

namespace {

const double PI = 3.14159265358979323846;
const double RAD = PI / 180;

// ------------------------------------------------------------------ the kernel table

// The role of a real: P the x of a point (its y follows), A the centre x of
// an arc (radius, angles follow), G an angle, S a size, N unchanged, X not
// checked by the table (text rules, tested below).
struct Case {
    const char* name;
    int type;
    std::vector<int> ints;
    std::string roles;        // under translate, rotate and scale
    std::string mirror;       // under the axis scale
    bool moves_only = false;  // codes 9 and 16
    std::string text;
};

Case mk(const char* name, int type, std::vector<int> ints, std::string roles, std::string mirror,
        bool moves_only = false, std::string text = "")
{
    Case c;
    c.name = name, c.type = type, c.ints = std::move(ints), c.roles = std::move(roles);
    c.mirror = std::move(mirror), c.moves_only = moves_only, c.text = std::move(text);
    return c;
}

// Reals of a record by its roles; distinct values so that a wrong index shows.
EntityRecord make(const Case& c)
{
    EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = (int16_t)c.type;
    e.n_ints = (int16_t)c.ints.size();
    for (size_t i = 0; i < c.ints.size(); ++i) e.ints[i] = (int16_t)c.ints[i];
    e.n_reals = (int16_t)c.roles.size();
    for (size_t i = 0; i < c.roles.size(); ++i) e.reals[i] = 3.0 + 1.25 * (double)i;
    // Arcs: radius and angles that neither wrap nor normalise.
    for (size_t i = 0; i < c.roles.size(); ++i)
        if (c.roles[i] == 'A') e.reals[i + 2] = 7, e.reals[i + 3] = 10, e.reals[i + 4] = 100;
    std::memcpy(e.text, c.text.data(), c.text.size());
    e.n_text = (int16_t)c.text.size();
    return e;
}

void rot(double* p, double cx, double cy, double deg)
{
    double x = p[0] - cx, y = p[1] - cy, c = std::cos(deg * RAD), s = std::sin(deg * RAD);
    p[0] = cx + x * c - y * s;
    p[1] = cy + x * s + y * c;
}

// What the kernel op (0 translate, 1 rotate, 2 scale, 3 axis scale) must
// make of the reals.
std::vector<double> expected(const Case& c, const EntityRecord& e, int op)
{
    std::vector<double> r(e.reals, e.reals + e.n_reals);
    const std::string& roles = op == 3 ? c.mirror : c.roles;
    if (c.moves_only && op != 0) return r;
    for (size_t i = 0; i < roles.size(); ++i) {
        double* p = &r[i];
        char role = roles[i];
        if (role == 'P' || role == 'A') {
            if (op == 0) p[0] += 5, p[1] -= 2;
            if (op == 1) rot(p, 1, 2, 30);
            if (op == 2) p[0] = 1 + (p[0] - 1) * 3, p[1] = 2 + (p[1] - 2) * 3;
            if (op == 3) p[1] = 0.5 * p[1];   // the axis is the x axis
        }
        if (role == 'A') {
            if (op == 1) p[3] += 30, p[4] += 30;
            if (op == 2) p[2] *= 3;
            if (op == 3) p[2] *= 0.5;
        }
        if (role == 'G' && op == 1) *p += 30;
        if (role == 'S' && op == 2) *p *= 3;
    }
    return r;
}

// Roles of a symbol with one leading point and the elements 1 to 6 and 10;
// mc: the multi-colour form.
Case symbol(bool mc)
{
    Case c = mk(mc ? "symbol, multi-colour" : "symbol", ENT_SYMBOL, {}, "", "");
    std::vector<int> el;
    auto colours = [&] { if (mc) el.push_back(3), el.push_back(2); };
    if (mc) el.insert(el.end(), {4, -1});
    el.insert(el.end(), {1, 2, 0}); colours();
    el.insert(el.end(), {2}); colours();
    el.insert(el.end(), {3, 1}); colours();
    el.insert(el.end(), {5, 2, 1}); colours();
    el.insert(el.end(), {6, 2}); colours();
    el.insert(el.end(), {10, 4, 0});
    c.ints = {1, 0, 0};
    c.ints.insert(c.ints.end(), el.begin(), el.end());
    //          lead scale rot  k1    k2     k3      k5       k6
    c.roles = "PN" "S" "G" "PNPN" "ANNNN" "PNSGNN" "PNPNSS" "PNPN";
    c.mirror = "PN" "N" "N" "PNPN" "ANNNN" "XXXXXX" "PNPNNN" "PNPN";
    c.text = std::string("NAME\0AB\0XYZ\0", 12);
    return c;
}

std::vector<Case> cases()
{
    std::vector<Case> v;
    v.push_back(mk("point", ENT_POINT, {}, "PN", "PN"));
    v.push_back(mk("line", ENT_LINE, {3, 0}, "PNPNPN", "PNPNPN"));
    v.push_back(mk("arc", ENT_ARC, {}, "ANNNN", "ANNNN"));
    v.push_back(symbol(false));
    v.push_back(symbol(true));
    v.push_back(mk("arrow", ENT_ARROW, {2, 101}, "PNPNSS", "PNPNNN"));
    v.push_back(mk("hatch", ENT_HATCH, {2}, "PNPN", "PNPN"));
    v.push_back(mk("text", ENT_TEXT, {1, 2, 3, 1}, "PNSGNNN" "PN", "XXXXXXX" "XX", false, std::string("AB\0CD\0", 6)));
    // A dimension with every element kind 1 to 15 and a real after the
    // list that the scale leaves alone.
    Case d = mk("dimension", ENT_DIMENSION,
                {3, 1, 3, 1, 1, 2, 3, 4, 5, 6, 7, 8, 2, 9, 10, 11, 12, 13, 14, 15, -2}, "", "");
    d.roles = std::string("PNSGNNN") + "PN" + "PNPN" + "PNPNPN" + "PNPN" + "PNPNPN" + "PNPN" + "ANNNN" + "ANNNN" +
              "PNPN" + "ANNNN" + "PNS" + "PNPNPNPN" + "N" + "PNPN" + "PN" + "PN" + "N";
    d.mirror = std::string("XXXXXXX") + "XX" + "PNPN" + "PNPNPN" + "PNPN" + "PNPNPN" + "PNPN" + "ANNNN" + "ANNNN" +
               "PNPN" + "ANNNN" + "NNN" + "NNNNNNNN" + "N" + "PNPN" + "NN" + "NN" + "N";
    d.text = std::string("50\0", 3);
    v.push_back(d);
    v.push_back(mk("code 9", 9, {}, "PN", "NN", true));
    v.push_back(mk("code 10", 10, {0, 0, 2, 2, 3, 0}, "NNPNPNANNNN", "NNPNPNANNNN"));
    v.push_back(mk("block", ENT_BLOCK, {2, 0, 0}, "PNPNSG", "PNPNNN"));
    v.push_back(mk("group", ENT_GROUP, {1, 0, 0}, "PNSG", "PNNN"));
    v.push_back(mk("attribute", ENT_ATTRIBUTE, {1, 1, 3, 1}, "PNSGNNN" "PN", "NNNNNNN" "NN", false,
                 std::string("AB\0", 3)));
    v.push_back(mk("code 16", 16, {0, 2}, "PNPNPN", "NNNNNN", true));
    return v;
}

TEST(TransformKernels, EveryTypeAndElementUnderAllFourKernels)
{
    const Seg2 x_axis = {0, 0, 1, 0};
    for (const Case& c : cases()) {
        for (int op = 0; op < 4; ++op) {
            EntityRecord e = make(c);
            std::vector<double> want = expected(c, e, op);
            EntityRecord before = e;
            if (op == 0) {
                EXPECT_EQ(ed_ent_translate(&e, 5, -2), &e);
            }
            if (op == 1) ed_ent_rotate(&e, 1, 2, 30);
            if (op == 2) ed_ent_scale(&e, 1, 2, 3);
            if (op == 3) ed_ent_mirror(0, &x_axis, &e, 0.5);
            const std::string& roles = op == 3 ? c.mirror : c.roles;
            for (size_t i = 0; i < want.size(); ++i) {
                if (roles[i] == 'X') continue;
                EXPECT_NEAR(e.reals[i], want[i], 1e-9) << c.name << " kernel " << op << " real " << i;
            }
            EXPECT_EQ(e.n_reals, before.n_reals) << c.name;
            // Only a turned or mirrored dimension changes its kind.
            if (c.type == ENT_DIMENSION) {
                EXPECT_EQ(e.ints[e.n_ints - 1], op == 1 || op == 3 ? -4 : -2) << c.name << " kernel " << op;
            }
        }
    }
}

TEST(TransformKernels, ReviewerCases)
{
    EntityRecord e = make(mk("line", ENT_LINE, {2, 0}, "PNPN", ""));
    double pts[4] = {1, 0, 2, 0};
    std::memcpy(e.reals, pts, sizeof pts);
    ed_ent_rotate(&e, 0, 0, 90);
    EXPECT_NEAR(e.reals[0], 0, 1e-12);
    EXPECT_NEAR(e.reals[1], 1, 1e-12);
    EXPECT_NEAR(e.reals[2], 0, 1e-12);
    EXPECT_NEAR(e.reals[3], 2, 1e-12);
    // A point on the centre stays there.
    e.reals[0] = e.reals[1] = 0;
    ed_ent_rotate(&e, 0, 0, 45);
    EXPECT_EQ(e.reals[0], 0);
    EXPECT_EQ(e.reals[1], 0);

    EntityRecord a = make(mk("arc", ENT_ARC, {}, "ANNNN", ""));
    double arc[5] = {0, 0, 5, 0, 90};
    std::memcpy(a.reals, arc, sizeof arc);
    ed_ent_rotate(&a, 0, 0, 300);
    EXPECT_DOUBLE_EQ(a.reals[3], 300);
    EXPECT_DOUBLE_EQ(a.reals[4], 390);

    // A horizontal dimension turned by 0 becomes aligned; moved it stays.
    Case dc = mk("dim", ENT_DIMENSION, {3, 1, 3, 1, 1, 1, -2}, "PNSGNNNPNPNPNPNPNPN", "");
    EntityRecord d = make(dc);
    ed_ent_rotate(&d, 0, 0, 0);
    EXPECT_EQ(d.ints[6], -4);
    d = make(dc);
    ed_ent_translate(&d, 1, 1);
    EXPECT_EQ(d.ints[6], -2);
    d.ints[6] = -9;
    ed_ent_rotate(&d, 0, 0, 10);
    EXPECT_EQ(d.ints[6], -11);

    // An arrow's heads and a text's height scale, the width factor stays.
    EntityRecord ar = make(mk("arrow", ENT_ARROW, {2, 1}, "PNPNSS", ""));
    double sizes[2] = {ar.reals[4], ar.reals[5]};
    ed_ent_scale(&ar, 0, 0, 2);
    EXPECT_DOUBLE_EQ(ar.reals[4], 2 * sizes[0]);
    EXPECT_DOUBLE_EQ(ar.reals[5], 2 * sizes[1]);
}

TEST(MirrorRules, CirclesArcsAndTexts)
{
    const Seg2 vertical = {5, 0, 5, 1}, horizontal = {0, 5, 1, 5};
    // A full circle about an axis through its centre: the same circle with
    // a negative radius and the angles 360 and 0; mirrored again it comes back.
    ArcGeom c = {5, 3, 2, 0, 360};
    ed_mirror_arc(&c, &vertical, -1);
    EXPECT_DOUBLE_EQ(c.cx, 5);
    EXPECT_DOUBLE_EQ(c.cy, 3);
    EXPECT_DOUBLE_EQ(c.r, -2);
    EXPECT_DOUBLE_EQ(c.a0, 360);
    EXPECT_DOUBLE_EQ(c.a1, 0);
    ed_mirror_arc(&c, &vertical, -1);
    EXPECT_DOUBLE_EQ(c.r, 2);
    EXPECT_DOUBLE_EQ(c.a0, 0);
    EXPECT_DOUBLE_EQ(c.a1, 360);
    // A quarter arc 0..90 about x = 5, centre (0, 0): the mirrored arc
    // runs 90..180 about (10, 0).
    ArcGeom q = {0, 0, 3, 0, 90};
    ed_mirror_arc(&q, &vertical, -1);
    EXPECT_NEAR(q.cx, 10, 1e-9);
    EXPECT_NEAR(q.cy, 0, 1e-9);
    EXPECT_NEAR(std::fabs(q.r), 3, 1e-9);
    ArcGeom pq = geo_arc_positive(&q);
    EXPECT_NEAR(pq.a0, 90, 1e-6);
    EXPECT_NEAR(pq.a1, 180, 1e-6);
    // Axis scale 0.5 of an arc centred 10 from the axis.
    ArcGeom s = {0, 10, 4, 0, 90};
    const Seg2 x_axis = {0, 0, 1, 0};
    ed_mirror_arc(&s, &x_axis, 0.5);
    EXPECT_DOUBLE_EQ(s.cy, 5);
    EXPECT_DOUBLE_EQ(s.r, 2);

    // A two-character text at angle 0 about a vertical axis: angle 0, it
    // starts at the mirror image of its former end.
    double h = 2, pos[2] = {1, 1}, angle = 0;
    ed_mirror_text(2, 1, &h, pos, &angle, &vertical, -1);
    EXPECT_NEAR(angle, 0, 1e-9);
    EXPECT_NEAR(pos[0], 10 - (1 + 4), 1e-9);
    EXPECT_NEAR(pos[1], 1, 1e-9);
    // About a horizontal axis the exchange is undone: it still reads left to right.
    pos[0] = 1, pos[1] = 1, angle = 0;
    ed_mirror_text(2, 1, &h, pos, &angle, &horizontal, -1);
    EXPECT_NEAR(angle, 0, 1e-9);
    EXPECT_NEAR(pos[0], 1, 1e-9);
    EXPECT_NEAR(pos[1], 9, 1e-9);

    // The whole text record: justification 3, insertion point at the line.
    Case tc = mk("text", ENT_TEXT, {0, 1, 3, 1}, "PNSGNNNPN", "");
    EntityRecord t = make(tc);
    double head[9] = {1, 1, 2, 0, 0, 1, 0, 1, 1};
    std::memcpy(t.reals, head, sizeof head);
    std::memcpy(t.text, "AB", 3);
    t.n_text = 3;
    t.links[0] = 1, t.links[1] = 7, t.links[2] = 2, t.links[3] = 1;
    t.links[4] = 0, t.links[5] = 8, t.links[6] = 2, t.links[7] = 0;
    t.n_links = 8;
    ed_ent_mirror(1, &vertical, &t, -1);
    EXPECT_EQ(t.ints[0], 3);
    EXPECT_NEAR(t.reals[0], 5, 1e-9);
    EXPECT_NEAR(t.reals[7], 5, 1e-9);
    EXPECT_NEAR(t.reals[3], 0, 1e-9);
    // Kept beside the source: only the geometry link stays.
    ASSERT_EQ(t.n_links, 4);
    EXPECT_EQ(t.links[1], 8);
}

TEST(MirrorRules, FactorsAllowed)
{
    struct { double k; int ok; } table[] = {{1, 0}, {0, 0}, {0.005, 0}, {2000, 0}, {-0.01, 1}, {0.01, 1},
                                            {-1, 1}, {1000, 1}, {-1000.5, 0}, {0.5, 1}};
    for (auto& t : table) EXPECT_EQ(ed_mirror_factor_ok(t.k), t.ok) << t.k;
}

// ------------------------------------------------------------------ dimension stretch

// A horizontal dimension from (0, 0) to (50, 0), one text line at (20, 5),
// elements: extension lines 13 at both measured points, the dimension line
// with arrows (3).
EntityRecord horizontal_dim(const char* text)
{
    EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = ENT_DIMENSION;
    int ints[] = {3, 1, 3, 1, 13, 13, 3, -2};
    e.n_ints = 8;
    for (int i = 0; i < 8; ++i) e.ints[i] = (int16_t)ints[i];
    double r[] = {20, 5, 3.5, 0, 0, 1, 0, 20, 5,
                  0, 0, 0, 8,      // extension line at P1
                  50, 0, 50, 8,    // extension line at P2
                  0, 6, 50, 6};    // dimension line
    e.n_reals = (int16_t)(sizeof r / sizeof r[0]);
    std::memcpy(e.reals, r, sizeof r);
    size_t n = std::strlen(text) + 1;
    std::memcpy(e.text, text, n);
    e.n_text = (int16_t)n;
    return e;
}

std::string first_line(const EntityRecord& e) { return std::string(e.text); }

TEST(DimensionStretch, EitherSideMeasuresTheNewLength)
{
    Seg2 cut;
    EntityRecord e = horizontal_dim("50");
    ed_dim_stretch(&cut, &e, 10, 0, 48, 1, 1);
    EXPECT_EQ(first_line(e), "60");
    EXPECT_DOUBLE_EQ(e.reals[13], 60);   // the second measured point moved
    EXPECT_DOUBLE_EQ(e.reals[9], 0);     // the first stayed
    EXPECT_DOUBLE_EQ(e.reals[19], 60);   // the dimension line's end slid
    EXPECT_DOUBLE_EQ(e.reals[0], 20);    // the text lay on the fixed side
    EXPECT_EQ(e.ints[7], -2);
    // The derived cut: the perpendicular through the middle.
    EXPECT_DOUBLE_EQ(cut.x1, 25);
    EXPECT_NEAR(cut.x2, 25, 1e-12);

    e = horizontal_dim("L=50 H7");
    ed_dim_stretch(&cut, &e, -10, 0, 1, 1, 1);
    EXPECT_EQ(first_line(e), "L=60 H7");
    EXPECT_DOUBLE_EQ(e.reals[9], -10);
    EXPECT_DOUBLE_EQ(e.reals[13], 50);
    EXPECT_DOUBLE_EQ(e.reals[0], 10);    // the text lay beyond the cut on that side

    // A stretch straight up on the second point's side: the measured point
    // goes up, the value and the dimension line stay.
    e = horizontal_dim("50");
    ed_dim_stretch(&cut, &e, 0, 7, 49, 0, 1);
    EXPECT_EQ(first_line(e), "50");
    EXPECT_DOUBLE_EQ(e.reals[14], 7);
    EXPECT_DOUBLE_EQ(e.reals[20], 6);
}

// A radius (kind -5) or diameter (-6) dimension of a circle of radius 30:
// its leader (3) and the circle (10).
EntityRecord round_dim(int kind, const char* text)
{
    EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = ENT_DIMENSION;
    int ints[] = {0, 1, 3, 1, 3, 10, kind};
    e.n_ints = 7;
    for (int i = 0; i < 7; ++i) e.ints[i] = (int16_t)ints[i];
    double r[] = {40, 40, 3.5, 45, 0, 1, 0, 40, 40, 50, 50, 21.2, 21.2, 0, 0, 30};
    e.n_reals = (int16_t)(sizeof r / sizeof r[0]);
    std::memcpy(e.reals, r, sizeof r);
    size_t n = std::strlen(text) + 1;
    std::memcpy(e.text, text, n);
    e.n_text = (int16_t)n;
    return e;
}

TEST(DimensionStretch, ValuesMeasuredAgainFromTheGeometry)
{
    struct {
        EntityRecord e;
        bool measured;
        const char* after;
    } table[] = {
        {horizontal_dim("50"), true, "50"},
        {horizontal_dim("L=40 H7"), true, "L=50 H7"},
        {horizontal_dim("A"), false, "A"},
        {round_dim(-5, "R 10"), true, "R 30"},
        {round_dim(-6, "\xed 10"), true, "\xed 60"},
        {round_dim(-7, "45"), false, "45"},
    };
    // Hidden: the kind shifted by 16, measured as its kind.
    table[0].e.ints[7] = -2 - 16;
    for (auto& t : table) {
        EXPECT_EQ(ed_dim_measure_again(&t.e), t.measured) << t.after;
        EXPECT_EQ(first_line(t.e), t.after);
    }
    EXPECT_EQ(table[0].e.ints[7], -18);
    // Scaled to inches first, the values are the inch lengths.
    EntityRecord e = horizontal_dim("50");
    ed_ent_scale(&e, 0, 0, 1 / 25.4);
    EXPECT_TRUE(ed_dim_measure_again(&e));
    EXPECT_EQ(first_line(e), "1.9685");
}

TEST(DimensionStretch, TextRewritesAndWholeMoves)
{
    struct { const char* before; const char* after; } table[] = {
        {"L=50 H7", "L=60 H7"}, {"50", "60"}, {"abc", "abc60"}, {"2'6\"", "60"}, {"R 1/2 H7", "R 60 H7"}, {"2 50 x", "60 x"},
        {"50,5 mm", "60 mm"},
    };
    for (auto& t : table) {
        EntityRecord e = horizontal_dim(t.before);
        ed_dim_rewrite_text(&e, 60);
        EXPECT_EQ(first_line(e), t.after) << t.before;
        EXPECT_EQ(e.n_text, (int)std::strlen(t.after) + 1);
    }
    // A cut parallel to the measured segment: the dimension moves whole
    // and sys_go_on comes back as it was.
    EntityRecord e = horizontal_dim("50");
    Seg2 cut = {0, 3, 10, 3};
    sys_go_on = 0;
    EXPECT_EQ(ed_dim_stretch(&cut, &e, 4, 1, 48, 1, 0), 0);
    EXPECT_EQ(sys_go_on, 0);
    sys_go_on = 1;
    EXPECT_DOUBLE_EQ(e.reals[9], 4);
    EXPECT_DOUBLE_EQ(e.reals[13], 54);
    EXPECT_EQ(first_line(e), "50");
    // Only the text reference flagged: the whole dimension moves.
    e = horizontal_dim("50");
    int32_t flags[3] = {1, 0, 0};
    ed_dim_stretch_flags(&e, 3, 0, flags, 1);
    EXPECT_DOUBLE_EQ(e.reals[0], 23);
    EXPECT_DOUBLE_EQ(e.reals[9], 3);
    // The second point flagged: it moves and the value follows.
    e = horizontal_dim("50");
    int32_t f2[3] = {0, 0, 2};
    ed_dim_stretch_flags(&e, 5, 0, f2, 2);
    EXPECT_EQ(first_line(e), "55");
}

TEST(DimensionStretch, AlignedTurnsToTheNewDirection)
{
    EntityRecord e = horizontal_dim("50");
    e.ints[7] = -4;
    Seg2 cut;
    ed_dim_stretch(&cut, &e, 0, 50, 49, 1, 1);
    // P2 went to (50, 50): the dimension measures 70.71 along 45 degrees.
    EXPECT_EQ(first_line(e), "70.7107");
    EXPECT_NEAR(e.reals[13], 50, 1e-9);
    EXPECT_NEAR(e.reals[14], 50, 1e-9);
    EXPECT_EQ(e.ints[7], -4);
}

// ------------------------------------------------------------------ commands

class TransformCommands : public DraftCommands {
protected:
    static void type(const char* s)
    {
        for (const char* p = s; *p; ++p) key(*p);
    }
    static std::vector<std::vector<double>> lines()
    {
        std::vector<std::vector<double>> out;
        for (EntityNode* n = ent_list_tail; n; n = n->newer) {
            std::vector<double> r(n->n_reals);
            ent_get_reals(n, r.data(), n->n_reals);
            out.push_back(r);
        }
        return out;
    }
    static bool has(const std::vector<double>& want, double tol = 1e-6)
    {
        for (auto& r : lines()) {
            if (r.size() != want.size()) continue;
            bool same = true;
            for (size_t i = 0; i < r.size(); ++i) same = same && std::fabs(r[i] - want[i]) < tol;
            if (same) return true;
        }
        return false;
    }
    static int count()
    {
        int n = 0;
        for (EntityNode* e = ent_list_head; e; e = e->older) ++n;
        return n;
    }
};

TEST_F(TransformCommands, ShiftCopiesCountFromAPointAndMoveInPlace)
{
    ed_copy_count = 0;
    line(100, 100, 100, 150);
    click(200, 200);    // base
    click(210, 200);    // target: (10, 0)
    type("3\r");
    click(100, 120);    // the line
    enter();
    esc();
    ed_copy_translate();
    EXPECT_EQ(count(), 4);
    for (double x : {100.0, 110.0, 120.0, 130.0}) EXPECT_TRUE(has({x, 100, x, 150})) << x;
    EXPECT_EQ(ed_copy_count, 3);
    next_command();
    ent_undo_redo(0);   // one step for the selection
    EXPECT_EQ(count(), 1);

    // The count from a point 2.5 displacements away.
    next_command();
    click(200, 200);
    click(210, 200);
    switch_key();
    click(225, 200);
    click(100, 120);
    enter();
    esc();
    ed_copy_translate();
    EXPECT_EQ(ed_copy_count, 2);
    EXPECT_EQ(count(), 3);

    // Count 0 moves the selection; one undo brings the source back.
    drw_clear_model(0);
    next_command();
    ent_undo_step = 0;
    line(100, 100, 100, 150);
    click(200, 200);
    click(200, 230);
    type("0\r");
    click(100, 120);
    enter();
    esc();
    ed_copy_translate();
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(has({100, 130, 100, 180}));
    next_command();
    ent_undo_redo(0);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(has({100, 100, 100, 150}));
}

TEST_F(TransformCommands, TurnedCopiesMakeAFullCircle)
{
    ed_rot_copy_count = 0;
    EXPECT_EQ(ed_copy_angle, 30);   // as the program starts
    line(300, 200, 350, 200);
    click(250, 200);   // centre
    type("\r");        // the kept angle, 30
    type("11\r");
    click(320, 200);
    enter();
    esc();
    ed_copy_rotate();
    EXPECT_EQ(count(), 12);
    EXPECT_TRUE(has({250, 250, 250, 300}));   // turned 90
    EXPECT_TRUE(has({300, 200, 350, 200}));
    next_command();
    ent_undo_redo(0);
    EXPECT_EQ(count(), 1);
}

TEST_F(TransformCommands, ScaledCopiesAndAnArrayOfSixPositions)
{
    ed_scale_copy_count = 0;
    line(110, 100, 120, 100);
    click(100, 100);   // base
    type("\r");        // factor 2, the start value
    type("2\r");
    click(115, 100);
    enter();
    esc();
    ed_copy_scale();
    EXPECT_TRUE(has({120, 100, 140, 100}));
    EXPECT_TRUE(has({140, 100, 180, 100}));
    EXPECT_EQ(count(), 3);

    drw_clear_model(0);
    next_command();
    ent_undo_step = 0;
    line(100, 100, 105, 100);
    click(100, 100);   // base
    click(120, 100);   // first vector (20, 0)
    click(100, 130);   // second vector (0, 30)
    type("2 1\r");
    click(102, 100);
    enter();
    esc();
    ed_copy_array();
    EXPECT_EQ(count(), 6);
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 1; ++j) EXPECT_TRUE(has({100.0 + 20 * i, 100.0 + 30 * j, 105.0 + 20 * i, 100.0 + 30 * j}));
    // The second row runs against the first vector: its first copy is at
    // the far column.
    EXPECT_TRUE(lines()[3] == (std::vector<double>{140, 130, 145, 130}));
    next_command();
    ent_undo_redo(0);
    EXPECT_EQ(count(), 1);
}

TEST_F(TransformCommands, MirrorAboutTwoPointsKeepsOrReplaces)
{
    ed_mirror_keep = 1;
    line(210, 100, 220, 110);
    switch_key();          // the axis from two points: x = 200
    click(200, 50);
    click(200, 300);
    type("\r");            // keep (1)
    type("1\r");           // refused
    key(' ');              // the message's key
    type("\r");            // -1
    click(215, 105);
    enter();
    esc();
    ed_mirror();
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(has({210, 100, 220, 110}));
    EXPECT_TRUE(has({190, 100, 180, 110}));
    next_command();
    ent_undo_redo(0);
    EXPECT_EQ(count(), 1);

    // Replace with an axis scale of 0.5 about the picked line y = 50.
    next_command();
    line(50, 50, 400, 50);
    click(300, 50);        // the axis line
    type("0\r");
    type("0.5\r");
    click(215, 105);
    enter();
    esc();
    ed_mirror();
    EXPECT_EQ(ed_mirror_keep, 0);
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(has({210, 75, 220, 80}));
    next_command();
    ent_undo_redo(0);
    EXPECT_TRUE(has({210, 100, 220, 110}));
}

// The drag commands: the question answered in its dialog, then the
// selection, points and drag posted to the drawing window.
class DragCommands : public TransformCommands {};

std::string m(int n) { return msg_text(n); }

TEST_F(DragCommands, RotateByTheDirectionOfTheTarget)
{
    line(110, 100, 130, 100);
    {
        User user([&] {
            press(dialogs_open(1), m(2854));   // replace
            eventually([] { return dlg_count() == 0; });
            Sleep(100);
            click(120, 100);
            enter();
            click(100, 100);   // centre
            click(110, 100);   // reference, angle 0
            click(100, 105);   // target: 90 degrees
            enter();           // place
            esc();
        });
        ed_rotate();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(has({100, 110, 100, 130}));
    next_command();
    ent_undo_redo(0);
    EXPECT_TRUE(has({110, 100, 130, 100}));
    EXPECT_EQ(count(), 1);
}

TEST_F(DragCommands, ScaleAndMoveCopies)
{
    line(110, 100, 120, 100);
    {
        User user([&] {
            press(dialogs_open(1), m(2855));   // copies
            eventually([] { return dlg_count() == 0; });
            Sleep(100);
            click(115, 100);
            enter();
            click(100, 100);   // base
            click(110, 100);   // reference distance 10
            click(125, 100);   // target distance 25
            enter();
            esc();
        });
        ed_scale();
    }
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(has({110, 100, 120, 100}));
    EXPECT_TRUE(has({125, 100, 150, 100}));

    // Move, replacing, placed twice: two moved sets, the source deleted once.
    drw_clear_model(0);
    next_command();
    ent_undo_step = 0;
    line(110, 100, 120, 100);
    {
        User user([&] {
            press(dialogs_open(1), m(2854));
            eventually([] { return dlg_count() == 0; });
            Sleep(100);
            click(115, 100);
            enter();
            click(110, 100);
            click(110, 150);
            enter();
            click(110, 200);
            enter();
            esc();
        });
        ed_move();
    }
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(has({110, 150, 120, 150}));
    EXPECT_TRUE(has({110, 200, 120, 200}));
    EXPECT_EQ(ent_undo_step, 2);
}

TEST_F(DragCommands, MoveAndTurnIsOneUndoStepAnEntity)
{
    line(110, 100, 120, 100);
    line(110, 120, 120, 120);
    line(110, 140, 120, 140);
    {
        User user([&] {
            press(dialogs_open(1), m(2854));
            eventually([] { return dlg_count() == 0; });
            Sleep(100);
            click(115, 100);
            click(115, 120);
            click(115, 140);
            enter();
            click(100, 100);   // base
            click(110, 100);   // direction 0
            click(300, 100);   // new base
            click(300, 110);   // new direction 90
            enter();
            esc();
        });
        ed_move_rotate();
    }
    EXPECT_EQ(count(), 3);
    EXPECT_TRUE(has({300, 110, 300, 120}));
    int before = count();
    for (int i = 0; i < 3; ++i) {
        next_command();
        ent_undo_redo(0);
    }
    EXPECT_EQ(count(), before);
    EXPECT_TRUE(has({110, 100, 120, 100}));
    EXPECT_TRUE(has({110, 140, 120, 140}));
}

// Command 55 into another open drawing: the drawing switch (a hot key) while
// the target is read makes the other drawing the target; it is in inches,
// so the units notice is shown and the moved line is scaled by 1/25.4 about
// the target point.  The move is a copy although replacing was answered.
TEST_F(DragCommands, MoveIntoAnInchDrawingIsAScaledCopy)
{
    inp_command_loop.run_hot_key = [](int) {
        drw_switch_cmd();
        return 0;
    };
    drw_slot_host = DrwSlotHost{};
    drw_slot_host.end_input = [] { sys_go_on = 0, inp_break = 1; };
    cmd_switch_mode = -1;   // as the executor sets it for the move
    drw_header[DRW_HDR_UNITS] = 1;
    line(110, 100, 120, 100);
    drw_slot_op(0, 0, 0);   // the inch drawing, empty
    drw_header[DRW_HDR_UNITS] = 0;
    drw_slot_op(1, 0, 0);
    ASSERT_EQ(drw_slot_current, 0);
    bool notice = false;
    {
        User user([&] {
            press(dialogs_open(1), m(2854));   // replace
            eventually([] { return dlg_count() == 0; });
            Sleep(100);
            click(115, 100);
            enter();
            click(110, 100);   // base
            ui_key(VK_F9);     // the other drawing
            Shown d = dialogs_open(1);
            notice = d.form && form_text(d.form).find(m(6444)) != std::string::npos;
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
            Sleep(100);
            click(200, 200);   // target
            enter();
            esc();
        });
        ed_move();
    }
    EXPECT_TRUE(notice) << "the notice of the inch target";
    ASSERT_EQ(drw_slot_current, 1);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(has({200, 200, 200 + 10 / 25.4, 200}, 1.5)) << lines()[0][0] << " " << lines()[0][2];
    if (count() == 1) {
        EXPECT_NEAR(lines()[0][2] - lines()[0][0], 10 / 25.4, 1e-9);
    }
    // The source keeps its line, no longer selected.
    drw_slot_op(1, 0, 0);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(has({110, 100, 120, 100}, 1.5));
    EXPECT_EQ(ent_list_head->state & ENT_SELECTED, 0);
    drw_slot_op(4, 1, 0);
    drw_slot_host = DrwSlotHost{};
    inp_command_loop.run_hot_key = nullptr;
    cmd_switch_mode = 0;
    drw_header[DRW_HDR_UNITS] = 1;
}

}  // namespace
