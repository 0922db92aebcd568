// The construction commands: shaft outlines, tangent arcs, lines and
// circles, ellipses, cutting at an edge, construction lines and smooth
// curves.  Their geometry directly, then the commands on the real drawing
// window with posted clicks, typed values and a user answering dialogs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "command/cmd_loop.h"
#include "command/inp_point.h"
#include "command/tests/inp_fixture.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_circle.h"
#include "draft2d/draw/ed_curve.h"
#include "draft2d/draw/ed_ellipse.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/draw/ed_shaft.h"
#include "draft2d/draw/ed_tangent.h"
#include "draft2d/edit/ed_cut.h"
#include "draft2d/inquiry/cons_lines.h"
#include "draft2d/tests/command_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_output.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

const double kPi = 3.14159265358979323846;
using Reals = std::vector<double>;

std::string m(int n) { return msg_text(n); }

void expect_reals(const Reals& got, const Reals& want, double tol = 1e-9)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "value " << i;
}

struct Ent {
    int type;
    Reals reals;
    std::vector<int> ints;
};

// The current entities, oldest first.
std::vector<Ent> entities()
{
    std::vector<Ent> out;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        Ent e{n->type & 0x7f, Reals(n->n_reals), {}};
        ent_get_reals(n, e.reals.data(), n->n_reals);
        for (int i = 0; i < n->n_ints; ++i) e.ints.push_back(ent_int(n, i));
        out.push_back(e);
    }
    return out;
}

int count_of(int type)
{
    int n = 0;
    for (const Ent& e : entities()) n += e.type == type;
    return n;
}

bool prompt_shows(const std::string& text)
{
    for (const auto& line : prompt_lines)
        if (strstr(line, text.c_str())) return true;
    return false;
}

// ------------------------------------------------------------------ shaft

EdShaftSettings mm_settings() { return {1.0, 1.0, 1, 1, 2, 1}; }

std::vector<ShaftStep> shaft(std::initializer_list<Pt2> pts, const EdShaftSettings& s, bool end = true)
{
    std::vector<ShaftStep> steps;
    for (Pt2 p : pts) ed_shaft_add_step(steps, p.x, p.y, s, 0);
    if (end) ed_shaft_end_face(steps, s);
    return steps;
}

TEST(ShaftOutline, StepUpGetsFilletsAtTheInnerCornerAndChamfersAtBothFaces)
{
    auto steps = shaft({{0, 0}, {20, 10}, {50, 15}}, mm_settings());
    ASSERT_EQ(steps.size(), 3u);
    const ShaftStep& s1 = steps[1];
    // The fillets sit at the end of step 1, where the shoulder rises.
    ASSERT_EQ(s1.n_arcs, 2);
    expect_reals({s1.arcs[0].cx, s1.arcs[0].cy, s1.arcs[0].r, s1.arcs[0].a0, s1.arcs[0].a1}, {19, 11, 1, 270, 360});
    expect_reals({s1.arcs[1].cx, s1.arcs[1].cy, s1.arcs[1].r, s1.arcs[1].a0, s1.arcs[1].a1}, {19, -11, 1, 0, 90});
    // The start face is chamfered: its face is 9 high, the outline starts at x 1
    // and ends at the fillet.
    EXPECT_EQ(s1.n_segs, 6);
    expect_reals({s1.segs[0].x1, s1.segs[0].y1, s1.segs[0].x2, s1.segs[0].y2}, {0, -9, 0, 9});
    for (int i = 4; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(s1.segs[i].x1, 1);
        EXPECT_DOUBLE_EQ(s1.segs[i].x2, 19);
        EXPECT_DOUBLE_EQ(std::fabs(s1.segs[i].y1), 10);
    }
    // Step 2: shoulder, two outline lines ending at the end chamfer, and the
    // chamfered end face.
    const ShaftStep& s2 = steps[2];
    EXPECT_EQ(s2.n_arcs, 0);
    ASSERT_EQ(s2.n_segs, 7);
    expect_reals({s2.segs[0].x1, s2.segs[0].y1, s2.segs[0].x2, s2.segs[0].y2}, {20, -15, 20, 15});
    EXPECT_DOUBLE_EQ(s2.segs[1].x2, 49);
    EXPECT_DOUBLE_EQ(s2.segs[2].x2, 49);
    expect_reals({s2.segs[3].x1, s2.segs[3].y1, s2.segs[3].x2, s2.segs[3].y2}, {50, -14, 50, 14});
}

TEST(ShaftOutline, CornerRulesAndMirroredPoints)
{
    EdShaftSettings s = mm_settings();
    // The part turning back gets no fillets at that step.
    auto back = shaft({{0, 0}, {20, 10}, {10, 5}}, s, false);
    EXPECT_EQ(back[1].n_arcs + back[2].n_arcs, 0);
    // A step down going on gets its fillets in its own record.
    auto down = shaft({{0, 0}, {20, 10}, {40, 5}}, s, false);
    ASSERT_EQ(down[2].n_arcs, 2);
    EXPECT_DOUBLE_EQ(down[2].arcs[0].cx, 21);
    EXPECT_DOUBLE_EQ(down[2].arcs[0].cy, 6);
    // A step not longer than the chamfer has none.
    auto short_step = shaft({{0, 0}, {1, 10}}, s, false);
    EXPECT_EQ(short_step[1].n_segs, 3);
    // Corner kind 3 draws the chamfers of kind 1.
    s.corner_kind = 1;
    auto k1 = shaft({{0, 0}, {20, 10}, {50, 15}, {70, 8}}, s);
    s.corner_kind = 3;
    auto k3 = shaft({{0, 0}, {20, 10}, {50, 15}, {70, 8}}, s);
    ASSERT_EQ(k1.size(), k3.size());
    for (size_t k = 1; k < k1.size(); ++k) {
        ASSERT_EQ(k1[k].n_segs, k3[k].n_segs);
        for (int i = 0; i < k1[k].n_segs; ++i) EXPECT_EQ(std::memcmp(&k1[k].segs[i], &k3[k].segs[i], sizeof(Seg2)), 0);
    }
    // A point 8 below the axis is the step of one 8 above it.
    auto below = shaft({{0, 5}, {20, -3}}, mm_settings());
    auto above = shaft({{0, 5}, {20, 13}}, mm_settings());
    EXPECT_DOUBLE_EQ(below[1].radius, 8);
    for (int i = 0; i < above[1].n_segs; ++i) EXPECT_EQ(std::memcmp(&below[1].segs[i], &above[1].segs[i], sizeof(Seg2)), 0);
}

// ------------------------------------------------------------------ tangents

TEST(Tangents, LinesOfTwoCirclesBySides)
{
    double c1[3] = {0, 0, 5}, c2[3] = {20, 0, 5};
    Pt2 t1, t2;
    ASSERT_TRUE(ed_tangent_line(c1, {0, 6}, c2, {20, 6}, &t1, &t2));
    expect_reals({t1.x, t1.y, t2.x, t2.y}, {0, 5, 20, 5});
    // Top and bottom: the inner tangent through 60 degrees from circle 1.
    ASSERT_TRUE(ed_tangent_line(c1, {0, 6}, c2, {20, -6}, &t1, &t2));
    EXPECT_NEAR(std::atan2(t1.y, t1.x), kPi / 3, 1e-12);
    EXPECT_NEAR(std::hypot(t2.x - 20, t2.y), 5, 1e-12);
    EXPECT_LT(t2.y, 0);
    // Overlapping circles: the first pick alone decides (here the lower one).
    double c3[3] = {6, 0, 5};
    ASSERT_TRUE(ed_tangent_line(c1, {0, -6}, c3, {6, 6}, &t1, &t2));
    EXPECT_NEAR(t1.y, -5, 1e-12);
    EXPECT_NEAR(t2.y, -5, 1e-12);
    // Nested circles have none.
    double big[3] = {0, 0, 20};
    EXPECT_FALSE(ed_tangent_line(big, {0, 20}, c3, {6, 5}, &t1, &t2));
}

TEST(Tangents, ArcThroughAPointTouchingALineOrCircle)
{
    double line[4] = {-50, 0, 50, 0};
    ArcGeom a;
    ASSERT_TRUE(ed_point_tangent_arc(10, {0, 10}, line, 0, {10, 0}, 0, &a));
    expect_reals({a.cx, a.cy, a.r, a.a0, a.a1}, {10, 10, 10, 180, 270}, 1e-9);
    // The long arc of the same circle.
    ASSERT_TRUE(ed_point_tangent_arc(10, {0, 10}, line, 0, {10, 0}, 1, &a));
    expect_reals({a.cx, a.cy, a.a0, a.a1}, {10, 10, 270, 540}, 1e-9);
    // A circle: touched from outside, the centre at R + r from its centre.
    double circle[3] = {0, 0, 5};
    ASSERT_TRUE(ed_point_tangent_arc(5, {10, 5}, circle, 1, {10, 0}, 0, &a));
    EXPECT_NEAR(std::hypot(a.cx, a.cy), 10, 1e-9);
    EXPECT_NEAR(std::hypot(a.cx - 10, a.cy - 5), 5, 1e-9);
    // Too far away for the radius.
    EXPECT_FALSE(ed_point_tangent_arc(1, {0, 10}, line, 0, {0, 0}, 0, &a));
}

TangentEntity line_ent(double x1, double y1, double x2, double y2, Pt2 pick)
{
    return {ENT_LINE, {x1, y1, x2, y2}, pick};
}

TEST(Tangents, CircleOfARadiusTouchingTwoEntities)
{
    TangentEntity a = line_ent(0, 0, 10, 0, {5, 0}), b = line_ent(0, 0, 0, 10, {0, 5});
    ArcGeom arc;
    ASSERT_TRUE(ed_circle_touching2(a, b, 2, {0, 0}, &arc));
    expect_reals({arc.cx, arc.cy, arc.r, arc.a0, arc.a1}, {2, 2, 2, 270, 540});
    ASSERT_TRUE(ed_circle_touching2(b, a, 2, {0, 0}, &arc));
    expect_reals({arc.cx, arc.cy, arc.a0, arc.a1}, {2, 2, 180, 270});
    // Two points: the centre near the choice point.
    TangentEntity p{ENT_POINT, {0, 0}, {0, 0}}, q{ENT_POINT, {6, 0}, {6, 0}};
    ASSERT_TRUE(ed_circle_touching2(p, q, 5, {3, -9}, &arc));
    EXPECT_NEAR(arc.cx, 3, 1e-9);
    EXPECT_NEAR(arc.cy, -4, 1e-9);
    // Opposite parallel lines: no side combination gives a centre.
    TangentEntity c = line_ent(10, 3, 0, 3, {5, 3});
    EXPECT_FALSE(ed_circle_touching2(a, c, 1, {0, 0}, &arc));
}

TEST(Tangents, CircleTouchingThreeEntities)
{
    // Three points: the circle through them at once.
    TangentEntity pts[3] = {{ENT_POINT, {0, 0}, {}}, {ENT_POINT, {10, 0}, {}}, {ENT_POINT, {0, 10}, {}}};
    double k[3];
    ASSERT_TRUE(ed_circle_touching3(pts, 5000, k));
    expect_reals({k[0], k[1], k[2]}, {5, 5, std::sqrt(50.0)});
    // Two lines at right angles and a circle in their first quadrant.
    TangentEntity e[3] = {line_ent(-100, 0, 100, 0, {30, 0}), line_ent(0, -100, 0, 100, {0, 30}),
                          {ENT_ARC, {40, 40, 10}, {35, 35}}};
    ASSERT_TRUE(ed_circle_touching3(e, 5000, k));
    EXPECT_NEAR(k[1], k[2], 1e-3);   // touches y = 0
    EXPECT_NEAR(k[0], k[2], 1e-3);   // touches x = 0
    double d = std::hypot(k[0] - 40, k[1] - 40);
    EXPECT_NEAR(std::fabs(d - k[2]), 10, 1e-3);
    // Three points on one line make no circle: no convergence, not a
    // circle of nonsense.
    TangentEntity flat[3] = {{ENT_POINT, {0, 0}, {}}, {ENT_POINT, {5, 0}, {}}, {ENT_POINT, {10, 0}, {}}};
    EXPECT_FALSE(ed_circle_touching3(flat, 5000, k));
}

// ------------------------------------------------------------------ ellipse

TEST(Ellipse, PointsOfTheFullEllipseAndOfArcs)
{
    double pts[2 * ED_ELLIPSE_MAX_POINTS];
    int n = 0;
    ed_ellipse_points(pts, 0, 0, 2 * kPi, std::asin(0.5), 100, 50, 10, &n);
    EXPECT_EQ(n, 82);
    EXPECT_NEAR(pts[0], 110, 1e-12);
    EXPECT_NEAR(pts[1], 50, 1e-12);
    for (int i = 0; i < n; ++i) {
        double x = pts[2 * i] - 100, y = pts[2 * i + 1] - 50;
        EXPECT_NEAR(x * x / 100 + y * y / 25, 1, 1e-9) << i;
    }
    // A tilt angle of 30 degrees: the second semi-axis is half the first.
    ed_ellipse_points(pts, 0, kPi / 2, kPi, 30 * kPi / 180, 0, 0, 10, &n);
    EXPECT_NEAR(pts[0], 0, 1e-12);
    EXPECT_NEAR(pts[1], 5, 1e-12);
    // Equal directions: the whole ellipse, from the first axis.
    ed_ellipse_points(pts, 0, kPi / 2, kPi / 2, 30 * kPi / 180, 0, 0, 10, &n);
    EXPECT_EQ(n, 82);
    EXPECT_NEAR(pts[0], 10, 1e-12);
    // A very short arc: three points, the middle one beyond the end.
    ed_ellipse_points(pts, 0, 0.0, 0.001, kPi / 2, 0, 0, 10, &n);
    ASSERT_EQ(n, 3);
    EXPECT_GT(std::atan2(pts[3], pts[2]), 0.001);
    EXPECT_NEAR(std::atan2(pts[5], pts[4]), 0.001, 1e-12);
}

// ------------------------------------------------------------------ curves

TEST(SmoothCurves, SampleCountsAndEnds)
{
    double p[10] = {0, 0, 10, 10, 20, 0, 30, 10, 40, 0};
    double out[2 * ED_CURVE_MAX_SAMPLES];
    int steps = 40;
    ASSERT_EQ(ed_curve_bezier(p, out, 5, &steps, 0), 1);
    EXPECT_EQ(steps + 1, 44);   // 4 segments of 10 steps, 11 points each
    EXPECT_DOUBLE_EQ(out[0], 0);
    EXPECT_DOUBLE_EQ(out[2 * 43], 40);
    // Every inner point occurs twice: the curve passes through it.
    EXPECT_DOUBLE_EQ(out[2 * 10], 10);
    EXPECT_DOUBLE_EQ(out[2 * 11], 10);
    // Closed: four segments through four points, back to the first.
    steps = 40;
    ASSERT_EQ(ed_curve_bezier(p, out, 4, &steps, 1), 1);
    EXPECT_EQ(steps + 1, 44);
    EXPECT_NEAR(out[2 * 43], 0, 1e-12);
    EXPECT_NEAR(out[2 * 43 + 1], 0, 1e-12);
    // Kind 2 starts and ends on the end points exactly.
    steps = 40;
    ASSERT_EQ(ed_curve_bspline(p, out, 5, &steps), 1);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2 * steps], 40.0);
    EXPECT_EQ(out[2 * steps + 1], 0.0);
    // Fewer than four points are refused.
    steps = 40;
    EXPECT_EQ(ed_curve_bezier(p, out, 3, &steps, 0), -1);
    EXPECT_EQ(ed_curve_bspline(p, out, 3, &steps), -1);
}

TEST(SmoothCurves, FewStepsStillGiveEverySegmentAStep)
{
    double p[2 * 40];
    for (int i = 0; i < 40; ++i) p[2 * i] = i * 5.0, p[2 * i + 1] = (i % 2) * 5.0;
    double out[2 * ED_CURVE_MAX_SAMPLES];
    int steps = 16;
    ASSERT_EQ(ed_curve_bezier(p, out, 40, &steps, 0), 1);
    EXPECT_EQ(steps + 1, 39 * 2);
    for (int i = 0; i <= steps; ++i) EXPECT_TRUE(std::isfinite(out[2 * i]) && std::isfinite(out[2 * i + 1]));
    steps = 16;
    ASSERT_EQ(ed_curve_bspline(p, out, 40, &steps), 1);
    EXPECT_EQ(steps + 1, 39 * 2);
    for (int i = 0; i <= steps; ++i) EXPECT_TRUE(std::isfinite(out[2 * i]));
}

// ------------------------------------------------------------------ construction lines

TEST(ConstructionLines, AnglesFoldAndListsTakeEachValueOnce)
{
    struct {
        double typed, folded;
        bool ok;
    } cases[] = {{300, -60, true}, {-300, -120, false}, {0.1, 0.1, false}, {89.8, 89.8, true},
                 {-89.8, -89.8, true}, {135, -45, true}, {-0.2, -0.2, true}};
    for (auto c : cases) {
        double a = cons_fold_angle(c.typed, 1);
        EXPECT_DOUBLE_EQ(a, c.folded) << c.typed;
        EXPECT_EQ(cons_angle_ok(a) != 0, c.ok) << c.typed;
    }
    double list[3];
    int n = 0;
    EXPECT_TRUE(cons_list_add(list, &n, 3, 1.0));
    EXPECT_FALSE(cons_list_add(list, &n, 3, 1.0));
    EXPECT_TRUE(cons_list_add(list, &n, 3, std::nextafter(1.0, 2.0)));
    EXPECT_TRUE(cons_list_add(list, &n, 3, 5.0));
    EXPECT_FALSE(cons_list_add(list, &n, 3, 7.0));   // full
    EXPECT_EQ(n, 3);
    EXPECT_EQ(cons_list_nearest(list, n, 4.0, 100.0), 2);
    EXPECT_EQ(cons_list_nearest(list, n, 400.0, 100.0), -1);
    // The counts are the drawing header's fields.
    cons_horz_count = 7;
    EXPECT_EQ(drw_header[19], 7);
    cons_vert_count = 2, cons_ang1_count = 3, cons_ang2_count = 4;
    EXPECT_EQ(drw_header[18], 2);
    EXPECT_EQ(drw_header[22], 3);
    EXPECT_EQ(drw_header[23], 4);
    cons_horz_count = cons_vert_count = cons_ang1_count = cons_ang2_count = 0;
}

// ------------------------------------------------------------------ cutting

class Cutting : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        ent_undo_step = 0;
    }
    static EntityNode* polyline(std::initializer_list<double> xy)
    {
        EntityRecord e = {};
        e.type = ENT_LINE;
        e.colour = e.line_type = 1;
        e.n_ints = 2;
        e.ints[0] = (int16_t)(xy.size() / 2);
        for (double v : xy) e.reals[e.n_reals++] = v;
        EXPECT_EQ(ent_add(1, 1, &e), 0);
        return ent_list_head;
    }
    static void cut(int mode, EntityNode* node, CutEdge edge, double sx = 0, double sy = 0)
    {
        uint8_t emptied = 0;
        ed_cut_entity(mode, &emptied, node, &edge, sx, sy);
        if (emptied) ent_delete(node, 1, 0);
    }
};

TEST_F(Cutting, FullCircleSplitAtTwoPointsKeepsTheArcThroughZero)
{
    EntityNode* c = arc(100, 100, 50);
    cut(0, c, {{100, 0, 100, 200, 0}, 0});   // the vertical through the centre
    auto e = entities();
    ASSERT_EQ(e.size(), 2u);
    expect_reals(e[0].reals, {100, 100, 50, 90, 270});
    expect_reals(e[1].reals, {100, 100, 50, 270, 450});
    // A short piece through 0 degrees joins as well (10 to 300, 300 to 370).
    drw_clear_model(0);
    c = arc(100, 100, 50);
    double a = 10 * kPi / 180, b = 300 * kPi / 180;
    cut(0, c, {{100 + 50 * std::cos(a), 100 + 50 * std::sin(a), 100 + 50 * std::cos(b), 100 + 50 * std::sin(b), 0}, 0});
    e = entities();
    ASSERT_EQ(e.size(), 2u);
    expect_reals(e[0].reals, {100, 100, 50, 10, 300}, 1e-9);
    expect_reals(e[1].reals, {100, 100, 50, 300, 370}, 1e-9);
}

TEST_F(Cutting, PolylineThroughAnInnerVertexIsCutOnceThere)
{
    EntityNode* p = polyline({0, 0, 50, 50, 100, 0});
    cut(0, p, {{0, 50, 100, 50, 0}, 0});   // y = 50 passes through the vertex
    auto e = entities();
    ASSERT_EQ(e.size(), 2u);
    expect_reals(e[0].reals, {0, 0, 50, 50});
    expect_reals(e[1].reals, {50, 50, 100, 0});
    // Crossing the edge's extension beyond the picked segment.
    drw_clear_model(0);
    p = polyline({200, 0, 200, 100});
    cut(0, p, {{0, 40, 10, 40, 0}, 0});
    e = entities();
    ASSERT_EQ(e.size(), 2u);
    expect_reals(e[1].reals, {200, 40, 200, 100});
}

TEST_F(Cutting, TrimKeepsWhatLiesAwayFromTheSidePoint)
{
    // A full circle trimmed by a line through its centre.
    EntityNode* c = arc(100, 100, 50);
    cut(1, c, {{0, 100, 200, 100, 0}, 0}, 100, 130);
    auto e = entities();
    ASSERT_EQ(e.size(), 1u);
    expect_reals(e[0].reals, {100, 100, 50, 180, 360});
    // A line wholly on the side point's side does not cross the edge: it stays.
    drw_clear_model(0);
    EntityNode* p = polyline({0, 0, 100, 0});
    cut(1, p, {{50, 100, 150, 0, 360}, 1}, 50, 5);
    EXPECT_EQ(ent_list_head, p);
    EXPECT_EQ(entities().size(), 1u);
    // A polyline crossing twice: the middle part on the side point's side goes.
    drw_clear_model(0);
    p = polyline({-100, 50, 300, 50});
    cut(1, p, {{100, 50, 30, 0, 360}, 1}, 100, 50);
    e = entities();
    ASSERT_EQ(e.size(), 2u);
    expect_reals(e[0].reals, {-100, 50, 70, 50});
    expect_reals(e[1].reals, {130, 50, 300, 50});
    // A line on the far side is stored again; one on the side point's side
    // stays, also when it starts on the edge; one ending on the edge is
    // removed.
    drw_clear_model(0);
    EntityNode* far_line = polyline({0, -10, 100, -10});
    cut(1, far_line, {{0, 0, 100, 0, 0}, 0}, 50, 10);
    EXPECT_EQ(entities().size(), 1u);
    EXPECT_NE(ent_list_head, far_line);
    EntityNode* near_line = polyline({0, 10, 100, 10});
    cut(1, near_line, {{0, 0, 100, 0, 0}, 0}, 50, 10);
    EXPECT_EQ(ent_list_head, near_line);
    drw_clear_model(0);
    EntityNode* from_edge = polyline({0, 0, 100, 20});
    cut(1, from_edge, {{0, 0, 100, 0, 0}, 0}, 50, 10);
    EXPECT_EQ(ent_list_head, from_edge);
    drw_clear_model(0);
    polyline({0, 20, 100, 0});
    cut(1, ent_list_head, {{0, 0, 100, 0, 0}, 0}, 50, 10);
    EXPECT_EQ(entities().size(), 0u);
}

TEST_F(Cutting, ArcsThatTheEdgeMissesStay)
{
    EntityNode* a = arc(100, 100, 20, 0, 90);
    cut(0, a, {{0, 0, 200, 0, 0}, 0});
    cut(1, a, {{0, 0, 200, 0, 0}, 0}, 0, 10);
    EXPECT_EQ(ent_list_head, a);
    // The arc's circle is cut outside the arc: split stays, the arc with
    // its whole circle beyond the edge stays as well.
    cut(0, a, {{0, 100, 200, 100, 0}, 0});
    auto e = entities();
    ASSERT_EQ(e.size(), 1u);
}

TEST_F(Cutting, AnEdgeTouchingWithinTheToleranceCutsAtTheTouchingPoint)
{
    // The line y = 150 and the arc (100, 100, 50, 0, 180) meet the circle
    // (100, 100, 50), the circle (100, 200, 50) and the line y = 150 in the
    // one point (100, 150); gap moves the edge away by that much (a circular
    // edge by its radius).
    const double within = 0.5 * geo_tol_zero, beyond = 2 * geo_tol_zero;
    struct Case {
        const char* name;
        bool arc_entity, arc_edge;
        double gap;
        bool cut;
    } cases[] = {
        {"line, circle touching", false, true, 0, true},
        {"line, circle just apart", false, true, within, true},
        {"line, circle apart", false, true, beyond, false},
        {"arc, line touching", true, false, 0, true},
        {"arc, line just apart", true, false, within, true},
        {"arc, line apart", true, false, beyond, false},
        {"arc, circle touching", true, true, 0, true},
        {"arc, circle just apart", true, true, within, true},
        {"arc, circle apart", true, true, beyond, false},
    };
    for (const Case& c : cases) {
        drw_clear_model(0);
        EntityNode* e = c.arc_entity ? arc(100, 100, 50, 0, 180) : polyline({0, 150, 200, 150});
        CutEdge edge = c.arc_edge ? CutEdge{{100, 100 + (c.arc_entity ? 100 : 0), 50 - c.gap, 0, 360}, 1}
                                  : CutEdge{{0, 150 + c.gap, 200, 150 + c.gap, 0}, 0};
        cut(0, e, edge);
        auto got = entities();
        if (!c.cut) {
            ASSERT_EQ(got.size(), 1u) << c.name;
            continue;
        }
        ASSERT_EQ(got.size(), 2u) << c.name;
        if (c.arc_entity) {
            expect_reals(got[0].reals, {100, 100, 50, 0, 90}, 1e-3);
            expect_reals(got[1].reals, {100, 100, 50, 90, 180}, 1e-3);
        } else {
            expect_reals(got[0].reals, {0, 150, 100, 150});
            expect_reals(got[1].reals, {100, 150, 200, 150});
        }
    }
}

TEST_F(Cutting, TrimAtATouchingCircleKeepsTheLineOnTheFarSide)
{
    // The line y = 150 touches the circle (100, 100, 50) at (100, 150).
    // Seen from inside the circle the whole line lies beyond the edge and
    // stays, parted at the touching point; seen from outside it lies on the
    // side point's side and goes.
    EntityNode* p = polyline({0, 150, 200, 150});
    cut(1, p, {{100, 100, 50, 0, 360}, 1}, 100, 100);
    auto e = entities();
    ASSERT_EQ(e.size(), 2u);
    expect_reals(e[0].reals, {0, 150, 100, 150});
    expect_reals(e[1].reals, {100, 150, 200, 150});
    drw_clear_model(0);
    p = polyline({0, 150, 200, 150});
    cut(1, p, {{100, 100, 50, 0, 360}, 1}, 100, 180);
    EXPECT_EQ(entities().size(), 0u);
}

TEST_F(Cutting, ACircularEdgeThroughAVertexCutsThere)
{
    // The circle (100, 100, 50) passes through the vertex (50, 100) of the
    // polyline and crosses its second segment at (50, 100) + 5/13 (10, 50).
    const double cx = 50 + 50.0 / 13, cy = 100 + 250.0 / 13;
    struct Case {
        const char* name;
        std::initializer_list<double> xy;
        int mode;
        double sx, sy;
        std::vector<Reals> pieces;
    } cases[] = {
        {"split", {0, 100, 50, 100, 60, 150}, 0, 0, 0, {{0, 100, 50, 100}, {50, 100, cx, cy}, {cx, cy, 60, 150}}},
        {"trim inside", {0, 100, 50, 100, 60, 150}, 1, 100, 100, {{0, 100, 50, 100}, {cx, cy, 60, 150}}},
        {"trim outside", {0, 100, 50, 100, 60, 150}, 1, 0, 0, {{50, 100, cx, cy}}},
        // A line on the side point's side that ends on the edge goes.
        {"ending on the edge", {0, 100, 50, 100}, 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drw_clear_model(0);
        cut(c.mode, polyline(c.xy), {{100, 100, 50, 0, 360}, 1}, c.sx, c.sy);
        auto e = entities();
        ASSERT_EQ(e.size(), c.pieces.size());
        for (size_t i = 0; i < e.size(); i++) expect_reals(e[i].reals, c.pieces[i]);
    }
}

// ------------------------------------------------------------------ commands

class ConstructCommands : public DraftCommands {
protected:
    void SetUp() override
    {
        DraftCommands::SetUp();
        cons_horz_count = cons_vert_count = cons_ang1_count = cons_ang2_count = 0;
    }
    void TearDown() override
    {
        cons_horz_count = cons_vert_count = cons_ang1_count = cons_ang2_count = 0;
        DraftCommands::TearDown();
    }
};

TEST_F(ConstructCommands, ShaftIsOneUndoStepOfLinesAndArcs)
{
    ed_shaft_settings = {};
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
            eventually([] { return prompt_shows(m(2142)); });
            click(100, 100);
            click(120, 110);
            click(150, 115);
            enter();
            esc();
        });
        ed_shaft_outline();
    }
    EXPECT_EQ(count_of(ENT_LINE), 13);
    EXPECT_EQ(count_of(ENT_ARC), 2);
    EXPECT_EQ(ent_undo_step, 1);
    EXPECT_DOUBLE_EQ(ed_shaft_settings.fillet, 1);
    next_command();
    ent_undo_redo(0);
    EXPECT_TRUE(entities().empty());
}

TEST_F(ConstructCommands, ShaftDialogNamesItsOwnFieldsInParseErrors)
{
    ed_shaft_settings = {};
    std::string fillet_shown, chamfer_shown, unreadable;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            fillet_shown = field_shown(d.form, m(3193));
            chamfer_shown = field_shown(d.form, m(3194));
            ::enter(d, m(3194), "2*");
            Shown box = dialog_where([](DialogForm* f) { return item_of(f, DLG_FIELD, m(3193)) < 0; });
            unreadable = form_text(box.form);
            long closed = win_closes_done;
            post_char(box.window, 13);
            eventually([&] { return dlg_count() == 1 && win_closes_done > closed; });
            press(d, m(2837));   // Cancel ends the command
            eventually([] { return dlg_count() == 0; });
        });
        ed_shaft_outline();
    }
    EXPECT_EQ(fillet_shown, "1");
    EXPECT_EQ(chamfer_shown, "1");
    EXPECT_NE(unreadable.find(m(3194)), std::string::npos) << unreadable;
    EXPECT_TRUE(inp_break);
    EXPECT_TRUE(entities().empty());
}

TEST_F(ConstructCommands, TwoTangentCircleCommandsAndTheReachTest)
{
    line(100, 100, 300, 100);
    line(100, 100, 100, 300);
    click(200, 100);
    click(100, 200);
    ui_type("20\r");
    esc();
    ed_circle_two_tangents(1);
    auto e = entities();
    ASSERT_EQ(e.size(), 3u);
    expect_reals(e[2].reals, {120, 120, 20, 0, 360});
    EXPECT_DOUBLE_EQ(ed_tangent_radius, 20);
    // Two points 10 apart with radius 4 are too far apart.
    drw_clear_model(0);
    next_command();
    for (double x : {200.0, 210.0}) {
        EntityRecord p = {};
        p.type = ENT_POINT;
        p.colour = p.line_type = 1;
        p.n_reals = 2;
        p.reals[0] = x, p.reals[1] = 200;
        ASSERT_EQ(ent_add(1, 1, &p), 0);
    }
    bool refused = false;
    {
        User user([&] {
            click(200, 200);
            click(210, 200);
            eventually([] { return prompt_shows(m(3826)); });
            ui_type("4\r");
            refused = eventually([] { return prompt_shows(m(3828)); });
            esc();   // the refusal's key ends the command
        });
        ed_circle_two_tangents(0);
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(count_of(ENT_ARC), 0);
}

TEST_F(ConstructCommands, TrimCommandByTwoPointsAndASidePoint)
{
    arc(200, 200, 50);
    switch_key();          // the edge by two points
    click(100, 200);
    click(300, 200);
    click(200, 230);       // the side point: above
    click(200, 250);       // select the circle at its top
    enter();
    esc();
    ed_cut_at_edge(1);
    auto e = entities();
    ASSERT_EQ(e.size(), 1u);
    expect_reals(e[0].reals, {200, 200, 50, 180, 360});
    EXPECT_EQ(ent_undo_step, 1);
}

TEST_F(ConstructCommands, OffsetConstructionLinesStepOrStayAtTheBase)
{
    cons_offset_dist = 0;
    click(50, 0);
    ui_type("10\r10\r10\r");
    esc();
    cons_add_hv_offset(3);   // horizontal, stepping
    ASSERT_EQ(cons_horz_count, 3);
    EXPECT_DOUBLE_EQ(cons_horz_list[0], 10);
    EXPECT_DOUBLE_EQ(cons_horz_list[1], 20);
    EXPECT_DOUBLE_EQ(cons_horz_list[2], 30);
    cons_horz_count = 0;
    next_command();
    click(50, 0);
    ui_type("10\r10\r10\r");
    esc();
    cons_add_hv_offset(2);   // from one point
    ASSERT_EQ(cons_horz_count, 1);
    EXPECT_DOUBLE_EQ(cons_horz_list[0], 10);
    EXPECT_TRUE(drw_modified);
}

TEST_F(ConstructCommands, VerticalLineStillAddedBesideAFullHorizontalList)
{
    for (int i = 0; i < CONS_HORZ_MAX; ++i) cons_horz_list[i] = i;
    cons_horz_count = CONS_HORZ_MAX;
    std::string shown;
    {
        User user([&] {
            click(70, 70);
            Shown box = dialog_where([](DialogForm*) { return true; });
            shown = form_text(box.form);
            post_char(box.window, 13);
            eventually([] { return dlg_count() == 0; });
        });
        cons_add_hv_point(1);
    }
    EXPECT_EQ(cons_vert_count, 1);
    EXPECT_DOUBLE_EQ(cons_vert_list[0], 70);
    EXPECT_NE(shown.find(m(418)), std::string::npos) << shown;
}

TEST_F(ConstructCommands, CurveOfFivePointsAndItsContainer)
{
    double p[10] = {0, 0, 10, 10, 20, 0, 30, 10, 40, 0};
    ASSERT_TRUE(ed_curve_store(p, 5, 0, 40));
    auto e = entities();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].type, ENT_LINE);
    EXPECT_EQ(e[0].ints, (std::vector<int>{44, 1}));
    EXPECT_EQ(e[1].type, ENT_BLOCK);
    EXPECT_EQ(e[1].ints, (std::vector<int>{6, 1, 0, 2, 0, 40, 0, 0}));
    expect_reals(e[1].reals, {0, 0, 0, 0, 10, 10, 20, 0, 30, 10, 40, 0, 0.0, 1.0});
    EXPECT_STREQ(ent_text(ent_list_head), "#S");
    EXPECT_TRUE(ent_list_tail->type & ENT_BLOCK_MEMBER);
}

TEST_F(ConstructCommands, TangentArcTakesNoUndoStepOfItsOwnAndSwitchesToTheLongArc)
{
    line(0, 100, 400, 100);
    ui_type("50\r");
    click(100, 150);   // P
    click(250, 100);   // the line
    switch_key();      // the long arc
    click(150, 110);   // near the centre (150, 150)
    esc();
    ed_circle_point_tangent();
    auto e = entities();
    ASSERT_EQ(e.size(), 2u);
    expect_reals(e[1].reals, {150, 150, 50, 270, 540}, 1e-9);
    EXPECT_EQ(ent_undo_step, 0);   // the command table opens the step of the run
    EXPECT_DOUBLE_EQ(inp_last_radius, 50);
}

TEST_F(ConstructCommands, TangentLineOfTwoCirclesIsOneUndoStep)
{
    arc(100, 100, 20);
    arc(200, 100, 20);
    click(100, 120);
    click(200, 120);
    esc();
    ed_tangent_lines();
    auto e = entities();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[2].type, ENT_LINE);
    expect_reals(e[2].reals, {100, 120, 200, 120}, 1e-9);
    EXPECT_EQ(e[2].ints, (std::vector<int>{2, 0}));
    EXPECT_EQ(ent_undo_step, 1);
}

TEST_F(ConstructCommands, CircleThroughThreePointsAfterADoublePick)
{
    for (Pt2 p : {Pt2{100, 100}, Pt2{200, 100}, Pt2{100, 200}}) {
        EntityRecord r = {};
        r.type = ENT_POINT;
        r.colour = r.line_type = 1;
        r.n_reals = 2;
        r.reals[0] = p.x, r.reals[1] = p.y;
        ASSERT_EQ(ent_add(1, 1, &r), 0);
    }
    std::string said;
    int result = 0;
    {
        User user([&] {
            click(100, 100);
            click(100, 100);   // the same point again
            Shown box = dialog_where([](DialogForm*) { return true; });
            said = form_text(box.form);
            long closed = win_closes_done;
            post_char(box.window, 13);
            eventually([&] { return dlg_count() == 0 && win_closes_done > closed; });
            eventually([] { return prompt_shows(m(3823)); });
            click(200, 100);
            click(100, 200);
            esc();
        });
        result = ed_circle_tangent3();
    }
    EXPECT_EQ(result, -1);
    EXPECT_NE(said.find(m(3824)), std::string::npos) << said;
    auto e = entities();
    ASSERT_EQ(e.size(), 4u);
    expect_reals(e[3].reals, {150, 150, std::sqrt(5000.0), 0, 360}, 1e-9);
    EXPECT_EQ(ent_undo_step, 1);
}

TEST_F(ConstructCommands, EllipseReplacesAPickedCircleAndUndoBringsItBack)
{
    EntityRecord c = {};
    c.type = ENT_ARC;
    c.colour = 5, c.line_type = 2;
    double v[5] = {200, 200, 40, 0, 360};
    for (double d : v) c.reals[c.n_reals++] = d;
    ASSERT_EQ(ent_add(1, 1, &c), 0);
    switch_key();        // a circle instead of a centre
    click(240, 200);     // the circle
    click(300, 200);     // the first axis along x
    click(200, 220);     // B = 20
    esc();
    ed_ellipse();
    auto e = entities();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].type, ENT_LINE);
    ASSERT_EQ(e[0].ints.size(), 2u);
    EXPECT_EQ(e[0].ints[0], 82);
    EXPECT_EQ(e[0].ints[1], 1);
    EXPECT_NEAR(e[0].reals[0], 240, 1e-9);
    EXPECT_NEAR(e[0].reals[1], 200, 1e-9);
    EXPECT_EQ(ent_list_head->colour, 5);
    EXPECT_EQ(ent_list_head->line_type, 2);
    next_command();
    ent_undo_redo(0);
    e = entities();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].type, ENT_ARC);
}

TEST_F(ConstructCommands, CurveFromTheKindMenuAndItsEditing)
{
    const Pt2 pts[5] = {{100, 100}, {150, 150}, {200, 100}, {250, 150}, {300, 100}};
    {
        User user([&] {
            answer_popup('1');
            eventually([] { return prompt_shows(m(2741)); });
            for (Pt2 p : pts) click(p.x, p.y);
            enter();
            eventually([] { return prompt_shows(m(2743)); });
            ui_type("40\r");
            answer_popup(27);
        });
        ed_curve_cmd();
    }
    auto e = entities();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].ints, (std::vector<int>{44, 1}));
    EXPECT_EQ(e[1].ints, (std::vector<int>{6, 1, 0, 2, 0, 40, 0, 0}));
    EXPECT_EQ(ent_undo_step, 1);
    // Editing: the middle point moved down; the stored step count is offered.
    next_command();
    bool offered = false;
    {
        User user([&] {
            click(100, 100);    // the curve at its first point
            eventually([] { return prompt_shows(m(2754)); });
            key(' ');
            offered = eventually([] { return prompt_shows(m(2758)) && prompt_shows("40"); });
            key(13);
            eventually([] { return prompt_shows(m(2757)); });
            click(200, 104);    // the middle point
            eventually([] { return prompt_shows(m(2756)); });
            click(200, 60);
            enter();            // done with this point
            eventually([] { return prompt_shows(m(2757)); });
            enter();            // done editing
            esc();
        });
        ed_curve_edit_cmd();
    }
    EXPECT_TRUE(offered);
    e = entities();
    ASSERT_EQ(e.size(), 2u);
    ASSERT_EQ(e[1].type, ENT_BLOCK);
    expect_reals(e[1].reals, {100, 100, 100, 100, 150, 150, 200, 60, 250, 150, 300, 100, 0, 1});
    EXPECT_EQ(e[1].ints[5], 40);
    EXPECT_EQ(ent_undo_step, 2);
}

TEST_F(ConstructCommands, SixtyThreeCurvePointsAreTheMostAndEnterBuildsThem)
{
    {
        User user([&] {
            answer_popup('1');
            eventually([] { return prompt_shows(m(2741)); });
            for (int i = 0; i < ED_CURVE_MAX_POINTS; ++i) click(20 + 6 * i, 100 + (i % 2) * 20);
            eventually([] { return prompt_shows(m(2742)); });
            key('x');   // any other key asks again
            key(13);
            eventually([] { return prompt_shows(m(2743)); });
            key(13);    // the offered step count, at most 220
            answer_popup(27);
        });
        ed_curve_cmd();
    }
    auto e = entities();
    ASSERT_EQ(e.size(), 2u);
    ASSERT_EQ(e[1].type, ENT_BLOCK);
    EXPECT_EQ(e[1].ints[0], ED_CURVE_MAX_POINTS + 1);
    EXPECT_EQ(e[1].ints[5], 220);
    EXPECT_EQ(e[1].reals.size(), 2u * ED_CURVE_MAX_POINTS + 4);
    EXPECT_EQ(e[0].ints[0], 62 * 4);   // 200 steps used: 3 a segment
}

TEST_F(ConstructCommands, ConstructionAnglesTangentsAndDeletes)
{
    cons_angle1 = 0;
    ui_type("-300\r");
    key(' ');            // the refusal's key
    ui_type("300\r");
    cons_set_angle(1);
    EXPECT_DOUBLE_EQ(cons_angle1, -60);
    // A horizontal line touching a circle on the picked side.
    next_command();
    arc(200, 150, 50);
    click(200, 200);
    esc();
    cons_tangent(1);
    ASSERT_EQ(cons_horz_count, 1);
    EXPECT_DOUBLE_EQ(cons_horz_list[0], 200);
    // The nearest line goes; one too far is not looked for.
    next_command();
    cons_horz_list[1] = 100;
    cons_horz_count = 2;
    click(50, 190);
    esc();
    cons_delete_hv(0);
    ASSERT_EQ(cons_horz_count, 1);
    EXPECT_DOUBLE_EQ(cons_horz_list[0], 100);
    // Deleting the whole list asks first: Enter takes the default, No, and
    // the lines stay; Yes deletes them.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        next_command();
        {
            User user([&] {
                Shown ask = dialog_where([](DialogForm* f) { return form_text(f).find(m(473)) != std::string::npos; });
                if (yes) press(ask, m(MSG(2854)));
                else post_char(ask.window, 13);
                eventually([] { return dlg_count() == 0; });
            });
            cons_delete_list(1);
        }
        EXPECT_EQ(cons_horz_count, yes ? 0 : 1);
    }
}

}  // namespace
