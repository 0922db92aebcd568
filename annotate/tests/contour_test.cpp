// The contour search from a point inside and the offset path: the turn
// measure, the branch choice and the contact rules on hand-made cases, the
// walk typed and clicked into the drawing window (circles, split polylines,
// islands, gaps at the accuracy levels, the step limit, retries past
// spurs, the stepwise selection), the box index against a plain scan, the
// section properties of a region found from a point inside, and the offset
// path's segment routines and stored curves.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "annotate/hatch/hatch_boundary.h"
#include "annotate/hatch/hatch_cmd.h"
#include "annotate/hatch/hatch_contour.h"
#include "annotate/hatch/hatch_section.h"
#include "annotate/tests/hatch_fixture.h"
#include "command/cmd_loop.h"
#include "command/inp_select.h"
#include "command/tests/inp_fixture.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_offset_path.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

const double kPi = 3.14159265358979323846;

std::string m(int n) { return msg_text(n); }

double turn(Pt2 a, Pt2 b, Pt2 c)
{
    double t;
    hatch_turn_angle(&t, a, b, c);
    return t;
}

ContourElement seg(double x1, double y1, double x2, double y2)
{
    ContourElement e{};
    e.kind = CONTOUR_SEG;
    e.seg = {x1, y1, x2, y2};
    return e;
}

ContourElement arc_el(double cx, double cy, double r, double a0, double a1)
{
    ContourElement e{};
    e.kind = CONTOUR_ARC;
    e.arc = {cx, cy, r, a0, a1};
    return e;
}

// Level-0 tolerances of a millimetre drawing.
class ContourGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        drw_header[DRW_HDR_UNITS] = 1;
        geo_tol_point = 0.001, geo_tol_near = 0.01, geo_tol_end = 0.001, geo_tol_a360 = 0.001;
        geo_tol_deg = 0.01, sol_tol_dist = 0.0001, geo_tol_angle = 1e-4;
    }
};

TEST_F(ContourGeometry, TurnAngles)
{
    const struct {
        Pt2 a, b, c;
        double turn;
    } cases[] = {
        {{0, 0}, {1, 0}, {1, 1}, 270},    // left turn
        {{0, 0}, {1, 0}, {1, -1}, 90},    // right turn
        {{0, 0}, {1, 0}, {2, 0}, 180},    // straight on
        {{0, 0}, {1, 0}, {0.5, 0}, 0},    // straight back
        {{0, 0}, {0, 2}, {-1, 2}, 270},   // left turn going up
        {{5, 5}, {6, 6}, {7, 5}, 90},     // right turn at 45 degrees
    };
    for (const auto& c : cases) EXPECT_NEAR(turn(c.a, c.b, c.c), c.turn, 1e-9) << c.c.x << "," << c.c.y;
}

TEST_F(ContourGeometry, BranchChoiceFollowsTheRegionsSide)
{
    // Current segment along x from (0,0); a crossing segment at (5,0).
    ContourElement cur = seg(0, 0, 10, 0);
    ContourElement cross = seg(5, -5, 5, 5);
    for (int side : {1, 0}) {
        ContourCandidate best{};
        uint8_t found = 0;
        ASSERT_EQ(hatch_choose_branch(&cur, &cross, {5, 0}, &best, &found, {0, 0}, side), 1);
        EXPECT_EQ(found, 1);
        EXPECT_NEAR(best.turn, side ? 270 : 90, 1e-9);
        EXPECT_NEAR(best.far_end.y, side ? 5 : -5, 1e-12);
        EXPECT_NEAR(best.geom.seg.x1, 5, 1e-12);
        EXPECT_NEAR(best.distance, 5, 1e-12);
    }
    // Two branches from the current end: the sharper turn on the region's
    // side wins, the straight way back never.
    ContourElement up = seg(10, 0, 10, 5), steep = seg(10, 0, 5, 5), back = seg(10, 0, 3, 0);
    for (int side : {1, 0}) {
        ContourCandidate best{};
        uint8_t found = 0;
        EXPECT_EQ(hatch_choose_branch(&cur, &back, {10, 0}, &best, &found, {0, 0}, side), 0);
        EXPECT_EQ(found, 0);
        hatch_choose_branch(&cur, &up, {10, 0}, &best, &found, {0, 0}, side);
        int took = hatch_choose_branch(&cur, &steep, {10, 0}, &best, &found, {0, 0}, side);
        EXPECT_EQ(took, side ? 1 : 0);
        EXPECT_NEAR(best.turn, side ? 315 : 270, 1e-9);
        EXPECT_EQ(hatch_choose_branch(&cur, &back, {10, 0}, &best, &found, {0, 0}, side), 0);
    }
    // The nearer node wins whatever its turn.
    {
        ContourCandidate best{};
        uint8_t found = 0;
        hatch_choose_branch(&cur, &up, {10, 0}, &best, &found, {0, 0}, 1);
        EXPECT_EQ(hatch_choose_branch(&cur, &cross, {5, 0}, &best, &found, {0, 0}, 0), 1);
        EXPECT_NEAR(best.node.x, 5, 1e-12);
        EXPECT_EQ(hatch_choose_branch(&cur, &up, {10, 0}, &best, &found, {0, 0}, 1), 0);
    }
    // An exact tie goes to the later candidate.
    {
        ContourElement twin = seg(10, 0, 10, 5);
        ContourCandidate best{};
        uint8_t found = 0;
        hatch_choose_branch(&cur, &up, {10, 0}, &best, &found, {0, 0}, 1);
        EXPECT_EQ(hatch_choose_branch(&cur, &twin, {10, 0}, &best, &found, {0, 0}, 1), 1);
    }
}

TEST_F(ContourGeometry, BranchesAtArcs)
{
    // A node at the very start of the current arc is no node.
    ContourElement cur = arc_el(0, 0, 10, 0, 90);
    ContourElement line = seg(10, 0, 20, 0);
    ContourCandidate best{};
    uint8_t found = 0;
    EXPECT_EQ(hatch_choose_branch(&cur, &line, {10, 0}, &best, &found, {10, 0}, 1), 0);
    // Region inside the circle: a tangent at an inner node is never taken,
    // a larger arc touching from inside neither.
    Pt2 node = {10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4)};
    ContourElement tangent = seg(node.x + 5, node.y - 5, node.x - 5, node.y + 5);
    EXPECT_EQ(hatch_choose_branch(&cur, &tangent, node, &best, &found, {10, 0}, 1), 0);
    ContourElement larger = arc_el(-node.x, -node.y, 20, 0, 90);
    EXPECT_EQ(hatch_choose_branch(&cur, &larger, node, &best, &found, {10, 0}, 1), 0);
    // A line crossing the arc into the circle is taken, towards the inside.
    ContourElement chord = seg(node.x + 5, node.y, node.x - 20, node.y);
    EXPECT_EQ(hatch_choose_branch(&cur, &chord, node, &best, &found, {10, 0}, 1), 1);
    EXPECT_LT(best.far_end.x, node.x);
    // A full circle reached at its seam goes on as the same circle.
    ContourElement part = arc_el(0, 0, 10, 270, 360), circle = arc_el(0, 0, 10, 0, 360);
    ContourCandidate b2{};
    uint8_t f2 = 0;
    EXPECT_EQ(hatch_choose_branch(&part, &circle, {10, 0}, &b2, &f2, {0, -10}, 1), 1);
    EXPECT_EQ(b2.geom.kind, CONTOUR_ARC);
    EXPECT_NEAR(b2.geom.arc.a0, 0, 1e-9);
    EXPECT_NEAR(b2.geom.arc.a1, 360, 1e-9);
    EXPECT_GT(b2.geom.arc.r, 0);
}

TEST_F(ContourGeometry, ContactsOfTouchingAndOverlappingElements)
{
    struct Case {
        const char* what;
        ContourElement cur, cand;
        bool found;
        Pt2 node;
        Seg2 trimmed;   // the candidate afterwards (segments)
    } cases[] = {
        {"ends on the far end, turning off", seg(0, 0, 10, 0), seg(10, 0, 10, 7), true, {10, 0}, {10, 0, 10, 7}},
        {"copy 5 longer", seg(3, 0, 10, 0), seg(0, 0, 15, 0), true, {10, 0}, {10, 0, 15, 0}},
        {"copy inside", seg(0, 0, 10, 0), seg(2, 0, 8, 0), false, {0, 0}, {2, 0, 8, 0}},
        {"collinear after a gap of 0.05", seg(0, 0, 10, 0), seg(10.05, 0, 20, 0), true, {10, 0}, {10, 0, 20, 0}},
        {"continues straight on", seg(0, 0, 10, 0), seg(10, 0.0005, 20, 0.0005), true, {10, 0}, {10, 0.0005, 20, 0.0005}},
        {"continues from the end", seg(5, 0, 10, 0), seg(10, 0, 20, 0), true, {10, 0}, {10, 0, 20, 0}},
    };
    for (auto& c : cases) {
        Pt2 node{};
        uint8_t found = 0;
        ContourElement d = c.cand;
        hatch_contact(&c.cur, &d, &node, &found, {c.cur.seg.x1, c.cur.seg.y1});
        EXPECT_EQ(found != 0, c.found) << c.what;
        if (!c.found) continue;
        EXPECT_NEAR(node.x, c.node.x, 1e-9) << c.what;
        EXPECT_NEAR(node.y, c.node.y, 1e-9) << c.what;
        EXPECT_NEAR(d.seg.x1, c.trimmed.x1, 1e-9) << c.what;
        EXPECT_NEAR(d.seg.x2, c.trimmed.x2, 1e-9) << c.what;
    }
    // A segment lying back along the current one from its end: dropped.
    {
        Pt2 node{};
        uint8_t found = 0;
        ContourElement cur = seg(0, 0, 10, 0), d = seg(0, 0, 4, 3);
        ContourElement along = seg(10, 0, 4, 0);
        hatch_contact(&cur, &along, &node, &found, {0, 0});
        EXPECT_EQ(found, 0);
        // Touching only at the current point: no node there.
        hatch_contact(&cur, &d, &node, &found, {0, 0});
        EXPECT_EQ(found, 0);
    }
    // Two arcs of one circle overlapping by a few degrees: the walk passes
    // at the end of the first.
    {
        Pt2 node{};
        uint8_t found = 0;
        ContourElement cur = arc_el(0, 0, 10, 0, 185), d = arc_el(0, 0, 10, 180, 360);
        hatch_contact(&cur, &d, &node, &found, {10, 0});
        ASSERT_EQ(found, 1);
        EXPECT_NEAR(node.x, -10 * std::cos(5 * kPi / 180), 1e-9);
        EXPECT_NEAR(d.arc.a0, 185, 1e-9);
    }
}

TEST_F(ContourGeometry, ArcBoxesAndArcAngles)
{
    const struct {
        ArcGeom a;
        double box[4];
    } cases[] = {
        {{0, 0, 10, 0, 360}, {-10, -10, 10, 10}},
        {{0, 0, 10, 0, 90}, {0, 0, 10, 10}},
        {{0, 0, 10, 45, 135}, {-7.0710678118654755, 7.0710678118654755, 7.0710678118654755, 10}},
        {{0, 0, 10, 300, 420}, {5, -8.660254037844387, 10, 8.660254037844387}},
        {{0, 0, -10, 180, 90}, {-10, 0, 0, 10}},
    };
    for (const auto& c : cases) {
        double b[4];
        hatch_arc_box(&c.a, b);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], c.box[i], 1e-9) << c.a.a0 << " " << i;
    }
    ArcGeom to360 = {0, 0, 1, 270, 360}, past = {0, 0, 1, 300, 420};
    EXPECT_DOUBLE_EQ(hatch_arc_angle(&to360, 1, 0), 360);
    EXPECT_NEAR(hatch_arc_angle(&past, std::cos(kPi / 6), std::sin(kPi / 6)), 390, 1e-9);
    EXPECT_NEAR(hatch_arc_angle(&past, 0, -1), 270, 1e-9);
}

// ------------------------------------------------------------ the offset path's routines

TEST_F(ContourGeometry, SegmentRoutines)
{
    const struct {
        Seg2 a, b;
        int left;
    } sides[] = {
        {{0, 0, 1, 0}, {1, 0, 1, 0}, 0},     // zero-length second segment
        {{0, 0, 1, 0}, {1, 0, 2, 0}, 0},     // straight on
        {{0, 0, 1, 0}, {1, 0, 1, 1}, 1},     // left turn
        {{0, 0, 1, 0}, {1, 0, 1, -1}, 0},    // right turn
        {{0, 0, 1, 0}, {1, 0, 0, 0.5}, 1},   // sharp left
    };
    for (const auto& s : sides) EXPECT_EQ(ed_seg_turns_left(&s.a, &s.b), s.left) << s.b.x2 << "," << s.b.y2;

    Seg2 a = {0, 0, 10, 0}, b = {10, 0, 10, 10}, o;
    ed_seg_offset(&o, &a, 2, 0);
    EXPECT_NEAR(o.y1, 2, 1e-12);
    ed_seg_offset(&o, &a, 2, 1);
    EXPECT_NEAR(o.y2, -2, 1e-12);
    ArcGeom arc;
    Seg2 a1 = a, b1 = b;
    EXPECT_EQ(ed_seg_fillet(&a1, &b1, &arc, 0.0005), 0);
    EXPECT_EQ(arc.cx, 0);
    EXPECT_EQ(arc.r, 0);
    EXPECT_EQ(arc.a1, 0);
    EXPECT_EQ(a1.x2, 10);
    ASSERT_EQ(ed_seg_fillet(&a1, &b1, &arc, 3), 1);
    EXPECT_NEAR(arc.cx, 7, 1e-9);
    EXPECT_NEAR(arc.cy, 3, 1e-9);
    EXPECT_NEAR(arc.a0, 270, 1e-9);
    EXPECT_NEAR(arc.a1, 360, 1e-9);
    EXPECT_NEAR(a1.x2, 7, 1e-9);
    EXPECT_NEAR(b1.y1, 3, 1e-9);
    // A right turn: the arc is still counter-clockwise and at most 180.
    Seg2 c = {10, 0, 10, -10}, a2 = a;
    ASSERT_EQ(ed_seg_fillet(&a2, &c, &arc, 3), 1);
    EXPECT_NEAR(arc.cy, -3, 1e-9);
    EXPECT_NEAR(arc.a1 - arc.a0, 90, 1e-9);
    EXPECT_NEAR(std::fmod(arc.a0, 360), 0, 1e-9);
    // Parallel lines do not join.
    Seg2 p = {0, 0, 10, 0}, q = {10, 0, 20, 0};
    EXPECT_EQ(ed_seg_join(&p, &q), 0);
    EXPECT_EQ(p.x2, 10);
    EXPECT_EQ(sys_go_on, 1);
    Seg2 r = {0, 1, 9, 1}, s = {12, 0, 12, 5};
    EXPECT_EQ(ed_seg_join(&r, &s), 1);
    EXPECT_NEAR(r.x2, 12, 1e-12);
    EXPECT_NEAR(s.y1, 1, 1e-12);
}

// ------------------------------------------------------------ the walk, typed and clicked

std::string prompt_now()
{
    std::string t;
    for (int i = 0; i < PROMPT_LINES; ++i) t += prompt_lines[i], t += '\n';
    return t;
}
// Waits until the prompt area shows the message.
void prompt_shows(int msg)
{
    std::string want = m(msg);
    eventually([&] { return prompt_now().find(want) != std::string::npos; });
}

// Keys for the user thread, into the drawing window.
void user_key(int c) { ui_post(drawing_window, WM_CHAR, (uint8_t)c, 1); }
void user_vk(unsigned vk)
{
    ui_post(drawing_window, WM_KEYDOWN, vk, 1);
    ui_post(drawing_window, WM_KEYUP, vk, (LPARAM)0xC0000001);
}

struct Piece {
    int type;
    std::vector<double> reals;
    int tag;
    int flags;
};

// The pieces of the contour: the selected entities, oldest first.
std::vector<Piece> pieces()
{
    std::vector<Piece> out;
    for (EntityNode* e = ent_list_tail; e; e = e->newer) {
        if (!(e->state & ENT_SELECTED)) continue;
        Piece p{e->type & ENT_TYPE_MASK, {}, e->sel_tag, e->flags};
        for (int i = 0; i < e->n_reals; ++i) p.reals.push_back(ent_real(e, i));
        out.push_back(p);
    }
    return out;
}

int entity_count()
{
    int n = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older) ++n;
    return n;
}

class ContourTyped : public HatchDrawing {
protected:
    void SetUp() override
    {
        HatchDrawing::SetUp();
        geo_tol_near = 0.01, geo_tol_end = 0.001;
        hatch_contour_scan_all = 0;
        kept_loop = inp_command_loop;
        inp_command_loop.run_hot_key = [](int code) {
            if (code == 196) cmd_input_switch();    // F10
            if (code == 195) cmd_input_switch2();   // F9
            return 0;
        };
        inp_enter_ends = 0;
        // The user waits for prompts: none of an earlier test may be left
        // to be taken for the one the search shows next.
        std::memset(prompt_lines, 0, sizeof prompt_lines);
    }
    void TearDown() override
    {
        inp_command_loop = kept_loop;
        hatch_contour_scan_all = 0;
        // Every way out gives the level-0 tolerances back.
        EXPECT_EQ(geo_tol_near, 0.01);
        EXPECT_EQ(geo_tol_end, 0.001);
        for (EntityNode* e = ent_list_head; e; e = e->older) {
            EXPECT_FALSE(e->type & ENT_HIDDEN);
            EXPECT_FALSE(e->flags & 0x100);
            EXPECT_FALSE(e->pending & ENT_PEND_CONTOUR);
        }
        HatchDrawing::TearDown();
    }
    InpCommandLoop kept_loop;

    static EntityNode* polyline(const std::vector<double>& xy)
    {
        EntityRecord e{};
        e.type = ENT_LINE, e.colour = 1, e.line_type = 1, e.n_ints = 2, e.ints[0] = (int16_t)(xy.size() / 2);
        for (double v : xy) e.reals[e.n_reals++] = v;
        EXPECT_EQ(ent_add(1, 1, &e), 0);
        return ent_list_head;
    }
    // A contour picked at pick and found from inside, then Enter.  The
    // search asks the keyboard for Esc as it walks, which takes a key typed
    // meanwhile: Enter waits for the prompt of a further contour, shown
    // once the walk is done (the prompt of a search before is cleared, and
    // that of the point inside replaces every earlier one).
    static int find(Pt2 pick, Pt2 inside, int mode = 0)
    {
        int r;
        std::memset(prompt_lines, 0, sizeof prompt_lines);
        {
            User user([&] {
                click(pick.x, pick.y);
                prompt_shows(MSG(2128));
                click(inside.x, inside.y);
                prompt_shows(MSG(2130));
                user_key(13);
            });
            r = hatch_find_contour(mode, 0);
        }
        return r;
    }
};

TEST_F(ContourTyped, FullCircleIsOneArcPiece)
{
    arc(0, 0, 40);
    find({40, 0}, {5, 5});
    auto p = pieces();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].type, ENT_ARC);
    EXPECT_EQ(p[0].flags, 0x200);
    EXPECT_NEAR(p[0].reals[2], 40, 1e-12);
    EXPECT_EQ(p[0].reals[3], 0);
    EXPECT_EQ(p[0].reals[4], 360);
    EXPECT_EQ(inp_enter_ends, 2);
    hatch_contour_cleanup(1);
    EXPECT_EQ(entity_count(), 1);
}

TEST_F(ContourTyped, PolylineIsSplitForTheSearchAndShownAgain)
{
    EntityNode* poly = polyline({0, 0, 100, 0, 100, 50, 0, 50, 0, 0});
    find({50, 0}, {50, 25});
    auto p = pieces();
    ASSERT_EQ(p.size(), 4u);
    // Counter-clockwise from the picked bottom edge's far end.
    const double want[4][4] = {{100, 0, 100, 50}, {100, 50, 0, 50}, {0, 50, 0, 0}, {0, 0, 100, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i].type, ENT_LINE);
        ASSERT_EQ(p[i].reals.size(), 4u);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[i].reals[k], want[i][k], 1e-9) << i << " " << k;
        EXPECT_EQ(p[i].tag, 0);
    }
    EXPECT_EQ(entity_count(), 5);   // the polyline and the pieces; the split lines are gone
    EXPECT_TRUE(poly->state & ENT_ON_SCREEN);
    hatch_contour_cleanup(1);
    EXPECT_EQ(entity_count(), 1);
    EXPECT_EQ(ent_list_head, poly);
    EXPECT_EQ(ent_int(poly, 0), 5);
}

TEST_F(ContourTyped, IslandIsAFurtherContourWithTheNextTag)
{
    polyline({0, 0, 40, 0, 40, 20, 0, 20, 0, 0});
    arc(30, 10, 5);
    {
        User user([&] {
            click(20, 0), click(10, 10);
            prompt_shows(MSG(2130));
            click(25, 10), click(15, 10);
            eventually([] { return pieces().size() == 5; });
            prompt_shows(MSG(2130));
            user_key(13);
        });
        hatch_find_contour(0, 0);
    }
    auto p = pieces();
    ASSERT_EQ(p.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i].tag, 0);
    EXPECT_EQ(p[4].type, ENT_ARC);
    EXPECT_EQ(p[4].tag, 1);
    EXPECT_EQ(p[4].reals[3], 0);
    EXPECT_EQ(p[4].reals[4], 360);
    hatch_contour_cleanup(1);
}

TEST_F(ContourTyped, GapIsADeadEndUntilTheCoarsestLevel)
{
    line(0, 0, 100, 0);
    line(100, 0.05, 0, 60);
    line(0, 60, 0, 0);
    std::vector<std::string> prompts;
    int entities_at_dead_end = -1;
    {
        User user([&] {
            click(50, 0), click(30, 20);
            for (int level : {1, 2}) {
                char shown[100];
                std::snprintf(shown, sizeof shown, m(MSG(2279)).c_str(), level);
                eventually([&] { return prompt_now().find(shown) != std::string::npos; });
                prompts.push_back(prompt_now());
                if (level == 1) entities_at_dead_end = entity_count();
                user_vk(VK_F10);   // the options
                Shown d = dialogs_open(1);
                press(d, m(level == 1 ? MSG(2987) : MSG(2988)));
                press(d, m(MSG(2853)));
                eventually([] { return dlg_count() == 0; });
            }
            prompt_shows(MSG(2130));
            user_key(13);
        });
        hatch_find_contour(0, 0);
    }
    ASSERT_EQ(prompts.size(), 2u);
    for (const std::string& t : prompts) EXPECT_NE(t.find(m(MSG(2131))), std::string::npos) << t;
    EXPECT_EQ(entities_at_dead_end, 3);   // a failed attempt leaves no pieces
    auto p = pieces();
    ASSERT_EQ(p.size(), 3u);
    hatch_contour_cleanup(1);
}

// The second switch at a dead end walks again and shows where it ends:
// the cross and message 2280; nothing of the walk is left.
TEST_F(ContourTyped, DeadEndIsShownWithTheCross)
{
    line(0, 0, 100, 0);
    line(100, 0.05, 0, 60);
    line(0, 60, 0, 0);
    std::string shown;
    {
        User user([&] {
            click(50, 0), click(30, 20);
            prompt_shows(MSG(2131));
            user_vk(VK_F9);
            prompt_shows(MSG(2280));
            shown = prompt_now();
            user_key(' ');
            prompt_shows(MSG(2127));
            user_key(27);
        });
        hatch_find_contour(0, 0);
    }
    EXPECT_NE(shown.find(m(MSG(2280))), std::string::npos) << shown;
    EXPECT_EQ(entity_count(), 3);
    EXPECT_EQ(ent_selected_count, 0);
    EXPECT_EQ(scr_mark_find(31999), nullptr);
}

TEST_F(ContourTyped, WalkOfMoreThan1024NodesStopsAtTheLimit)
{
    // A 1100-gon as five polylines.
    const int n = 1100;
    for (int part = 0; part < 5; ++part) {
        std::vector<double> xy;
        for (int i = part * 220; i <= (part + 1) * 220; ++i)
            xy.push_back(150 * std::cos(2 * kPi * i / n)), xy.push_back(150 * std::sin(2 * kPi * i / n));
        polyline(xy);
    }
    std::string shown;
    {
        User user([&] {
            click(150, 0.3), click(0, 0);
            prompt_shows(MSG(2278));
            shown = prompt_now();
            user_key(' ');
            prompt_shows(MSG(2127));   // no contour yet: the first pick again
            user_key(27);
        });
        hatch_find_contour(0, 0);
    }
    EXPECT_NE(shown.find(m(MSG(2277))), std::string::npos);
    EXPECT_EQ(ent_selected_count, 0);
    EXPECT_EQ(entity_count(), 5);
    for (EntityNode* e = ent_list_head; e; e = e->older) EXPECT_EQ(ent_int(e, 0), 221);
    EXPECT_EQ(sys_go_on, 0);
}

TEST_F(ContourTyped, AutomaticRetryLeavesTheSpursOut)
{
    polyline({0, 0, 100, 0, 100, 100, 0, 100, 0, 0});
    line(100, 100, 80, 80);   // a spur into the region at a corner
    line(0, 0, 15, 15);
    {
        User user([&] {
            prompt_shows(MSG(2127));
            user_vk(VK_F9);   // the options: retry on
            Shown d = dialogs_open(1);
            press(d, m(MSG(2983)));
            press(d, m(MSG(2853)));
            eventually([] { return dlg_count() == 0; });
            prompt_shows(MSG(2127));
            click(50, 0);
            prompt_shows(MSG(2128));
            click(50, 30);
            prompt_shows(MSG(2130));
            user_key(13);
        });
        hatch_find_contour(0, 0);
    }
    auto p = pieces();
    ASSERT_EQ(p.size(), 4u);
    for (const Piece& q : p)
        for (double v : q.reals) EXPECT_TRUE(std::fabs(v) < 1e-9 || std::fabs(v - 100) < 1e-9) << v;
    hatch_contour_cleanup(1);
}

// A drawing of crossing lines and arcs: the box index gives the pieces a
// scan of every element gives.
TEST_F(ContourTyped, IndexFindsWhatAPlainScanFinds)
{
    for (int i = 0; i <= 8; ++i) {
        line(-10, i * 20.0 + (i % 3) * 0.7, 170, i * 20.0 - (i % 2) * 1.3);
        line(i * 20.0 - (i % 2), -10, i * 20.0 + (i % 3), 170);
    }
    arc(80, 80, 35);
    arc(40, 120, 18, 30, 250);
    arc(120, 40, 22, 200, 430);
    std::vector<std::vector<Piece>> runs;
    for (uint8_t scan : {0, 1}) {
        hatch_contour_scan_all = scan;
        find({80, 45}, {90, 60});
        runs.push_back(pieces());
        hatch_contour_cleanup(1);
    }
    ASSERT_GE(runs[0].size(), 3u);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].type, runs[1][i].type);
        EXPECT_EQ(runs[0][i].reals, runs[1][i].reals) << i;
    }
}

TEST_F(ContourTyped, StepwiseSelectionConfirmsPieceByPiece)
{
    line(0, 0, 100, 0);
    line(100, 0, 100, 50);
    line(100, 50, 0, 50);
    line(0, 50, 0, 0);
    ent_select_mode = 1;
    EntityNode* other = arc(200, 200, 5);
    ent_select_toggle(0, other, 3);
    const struct {
        int key;
        size_t left;   // pieces kept
    } ends[] = {{13, 2}, {'x', 0}};
    for (const auto& e : ends) {
        {
            User user([&] {
                click(90, 0), click(50, 25);
                prompt_shows(MSG(4121));
                user_key(' ');
                eventually([] { return ent_selected_count == 2; });   // the other one is set aside meanwhile
                prompt_shows(MSG(4121));
                user_key(e.key);
            });
            hatch_select_contour(7, 1);
        }
        std::vector<Piece> mine;
        for (const Piece& p : pieces())
            if (p.tag == 7) mine.push_back(p);
        EXPECT_EQ(mine.size(), e.left) << e.key;
        EXPECT_TRUE(other->state & ENT_SELECTED);
        EXPECT_EQ(other->sel_tag, 3);
        int temp = 0;
        for (EntityNode* n = ent_list_head; n; n = n->older) temp += (n->state & 0x20) != 0;
        EXPECT_EQ(temp, (int)e.left);
        if (e.left) {
            // The walk began at the picked element's nearer end and went
            // along it to the left: the whole bottom edge first.
            EXPECT_NEAR(mine[0].reals[0], 100, 1e-9);
            EXPECT_NEAR(mine[0].reals[2], 0, 1e-9);
        }
        hatch_drop_temp();
        EXPECT_EQ(ent_selected_count, 1);
    }
}

// The selection's contour option: F finds the whole contour at once and
// the selection goes on with its pieces taken.
TEST_F(ContourTyped, SelectionTakesAWholeContourWithF)
{
    line(0, 0, 100, 0);
    line(100, 0, 100, 50);
    line(100, 50, 0, 50);
    line(0, 50, 0, 0);
    auto kept_hook = inp_sel_contour_hook;
    inp_sel_contour_hook = hatch_select_contour;
    ent_sel_kinds = 0x8006;
    int r;
    {
        User user([&] {
            eventually([] { return prompt_now().find("E F") != std::string::npos; });
            user_key('f');
            prompt_shows(MSG(4117));
            click(50, 0);
            prompt_shows(MSG(4118));
            click(50, 25);
            eventually([] { return ent_selected_count == 4; });
            user_key(13);
        });
        r = inp_select_entities("Select:");
    }
    inp_sel_contour_hook = kept_hook;
    (void)r;
    auto p = pieces();
    ASSERT_EQ(p.size(), 4u);
    for (const Piece& q : p) EXPECT_EQ(q.flags, 0x200);
    int temp = 0;
    for (EntityNode* n = ent_list_head; n; n = n->older) temp += (n->state & 0x20) != 0;
    EXPECT_EQ(temp, 4);
    hatch_drop_temp();
    EXPECT_EQ(ent_selected_count, 0);
    EXPECT_EQ(entity_count(), 4);
}

TEST_F(ContourTyped, SectionOfARegionWithAHoleFromPointsInside)
{
    polyline({0, 0, 40, 0, 40, 20, 0, 20, 0, 0});
    arc(30, 10, 5);
    std::string results;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(MSG(2853)));   // the strips, from a point inside
            eventually([] { return dlg_count() == 0; });
            prompt_shows(MSG(5831));
            click(20, 0);
            prompt_shows(MSG(5832));
            click(10, 10);
            prompt_shows(MSG(4119));
            click(25, 10);
            prompt_shows(MSG(5832));
            click(15, 10);
            eventually([] { return ent_selected_count == 5; });
            prompt_shows(MSG(4119));
            user_key(13);
            Shown r = dialog_where([](DialogForm* f) { return form_text(f).find(m(MSG(5823))) != std::string::npos; });
            results = form_text(r.form);
            press(r, m(MSG(2837)));
        });
        hatch_section_props_cmd();
    }
    EXPECT_NE(results.find("mm     : 151.416"), std::string::npos) << results;
    EXPECT_EQ(entity_count(), 2);
}

// ------------------------------------------------------------ offset paths

class OffsetPath : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        drw_header[DRW_HDR_UNITS] = 1;
        drw_values[DRW_VAL_SCALE] = 1;
        geo_tol_point = 0.001;
        OffsetPathSettings& s = ed_path_settings;
        s = OffsetPathSettings{};
        s.bend_radius = 25, s.distance[0] = 8, s.distance[1] = 10, s.count = 2;
        s.arcs = 1, s.centre_line = 1, s.overhang = 1, s.own_attributes = 1, s.close = 0;
        s.colour = 1, s.line_type = 7, s.level = 0, s.defaults_applied = 1;
    }
    struct Stored {
        int type;
        std::vector<double> reals;
        int line_type;
    };
    static std::vector<Stored> stored()
    {
        std::vector<Stored> out;
        for (EntityNode* e = ent_list_tail; e; e = e->newer) {
            Stored s{e->type & ENT_TYPE_MASK, {}, e->line_type};
            for (int i = 0; i < e->n_reals; ++i) s.reals.push_back(ent_real(e, i));
            out.push_back(s);
        }
        return out;
    }
};

// Delete after the third point takes two points back and enters the
// second again: the corner is gone, and the path goes on straight.
TEST_F(OffsetPath, DeleteTakesTheCornerBack)
{
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(MSG(2853)));
            eventually([] { return dlg_count() == 0; });
            prompt_shows(MSG(1834));
            click(10, 10), click(110, 10), click(110, 110);
            eventually([] { return scr_mark_find(32702) != nullptr; });
            user_key(127);
            eventually([] { return scr_mark_find(32702) == nullptr; });
            click(210, 10);
            eventually([] { return scr_mark_find(32702) != nullptr; });
            user_key(13);
            eventually([] { return ent_list_head != nullptr; });
            user_key(27);
        });
        ed_offset_path();
    }
    auto s = stored();
    int arcs = 0;
    for (const Stored& e : s) arcs += e.type == ENT_ARC;
    EXPECT_EQ(arcs, 0);
    ASSERT_EQ(s.size(), 9u);
    ASSERT_EQ(s[0].reals.size(), 6u);
    EXPECT_NEAR(s[0].reals[4], 215, 1e-9);
    EXPECT_NEAR(s[0].reals[5], 10, 1e-9);
    // The first outline ends where the straight one meets it, not at a corner.
    EXPECT_NEAR(s[1].reals[2], 110, 1e-9);
    EXPECT_NEAR(s[1].reals[3], 18, 1e-9);
}

// The settings dialog: the count only before the first point, the
// centre line's options only with the centre line, an empty field refused.
TEST_F(OffsetPath, DialogEnablesWhatTheChoicesAllow)
{
    OffsetPathSettings s = ed_path_settings;
    s.count = 1;
    auto off = [](DialogForm* f, int kind, int msg) {
        int i = item_of(f, kind, m(msg));
        EXPECT_GE(i, 0) << msg;
        return i >= 0 && (dlg_item_at(f, i)->flags & DLG_F_DISABLED) != 0;
    };
    bool count_off = false, overhang_off = false, level_off = false, level_on_again = false;
    std::string refusal;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            count_off = off(d.form, DLG_RADIO, MSG(3184));
            press(d, m(MSG(3186)));   // centre line off
            eventually([&] { return off(d.form, DLG_CHECK, MSG(3187)); });
            overhang_off = off(d.form, DLG_CHECK, MSG(3187));
            level_off = off(d.form, DLG_PUSH, MSG(3189));
            press(d, m(MSG(3186)));   // and on again
            eventually([&] { return !off(d.form, DLG_PUSH, MSG(3189)); });
            level_on_again = !off(d.form, DLG_PUSH, MSG(3189));
            enter(d, m(MSG(3182)), "");
            Shown box = dialog_where([](DialogForm* f) { return item_of(f, DLG_FIELD, m(MSG(3182))) < 0; });
            refusal = form_text(box.form);
            long closes = win_closes_done;
            post_char(box.window, 13);
            eventually([&] { return win_closes_done > closes; });   // its closing has repainted
            Shown again = dialogs_open(1);
            enter(again, m(MSG(3182)), "7");
            press(again, m(MSG(2853)));
        });
        sys_go_on = 1;
        ed_offset_path_dialog(0, &s.count, &s.colour, &s.line_type, &s.level, &s.centre_line, &s.overhang,
                              &s.own_attributes, &s.arcs, &s.close, &s.bend_radius, s.distance);
    }
    EXPECT_TRUE(count_off);
    EXPECT_TRUE(overhang_off);
    EXPECT_TRUE(level_off);
    EXPECT_TRUE(level_on_again);
    EXPECT_NE(refusal.find(m(MSG(2961))), std::string::npos) << refusal;
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(s.centre_line, 1);
    EXPECT_DOUBLE_EQ(s.distance[1], 7);
}

TEST_F(OffsetPath, PointOnAStraightStretchSplitsEachOffsetCurve)
{
    const double xy[] = {0, 0, 100, 0, 200, 0};
    ed_offset_path_store(xy, 3);
    auto s = stored();
    ASSERT_EQ(s.size(), 9u);
    // The centre line with its overhangs of 5, in its own line type.
    EXPECT_EQ(s[0].type, ENT_LINE);
    EXPECT_EQ(s[0].line_type, 7);
    ASSERT_EQ(s[0].reals.size(), 6u);
    EXPECT_NEAR(s[0].reals[0], -5, 1e-9);
    EXPECT_NEAR(s[0].reals[4], 205, 1e-9);
    // Each of the four curves: two polylines meeting at x = 100.
    const double offsets[4] = {8, 10, -8, -10};
    for (int h = 0; h < 4; ++h) {
        const Stored& a = s[1 + 2 * h];
        const Stored& b = s[2 + 2 * h];
        ASSERT_EQ(a.reals.size(), 4u) << h;
        ASSERT_EQ(b.reals.size(), 4u) << h;
        EXPECT_NEAR(a.reals[0], 0, 1e-9);
        EXPECT_NEAR(a.reals[2], 100, 1e-9);
        EXPECT_NEAR(b.reals[0], 100, 1e-9);
        EXPECT_NEAR(b.reals[2], 200, 1e-9);
        for (double y : {a.reals[1], a.reals[3], b.reals[1], b.reals[3]}) EXPECT_NEAR(y, offsets[h], 1e-9) << h;
    }
}

TEST_F(OffsetPath, CornersAreFilletedWhereTheRadiusAllows)
{
    // Bend radius 9: the inner curve at 10 keeps a sharp corner, the inner
    // one at 8 gets radius 1, the outer ones 17 and 19.
    ed_path_settings.bend_radius = 9;
    const double xy[] = {0, 0, 100, 0, 100, 100};
    ed_offset_path_store(xy, 3);
    std::vector<double> radii;
    int polylines = 0;
    for (const Stored& e : stored()) {
        if (e.type == ENT_ARC) radii.push_back(e.reals[2]);
        else ++polylines;
    }
    std::sort(radii.begin(), radii.end());
    ASSERT_EQ(radii.size(), 4u);
    EXPECT_NEAR(radii[0], 1, 1e-9);
    EXPECT_NEAR(radii[1], 9, 1e-9);
    EXPECT_NEAR(radii[2], 17, 1e-9);
    EXPECT_NEAR(radii[3], 19, 1e-9);
    // Curves with an arc are two polylines, the sharp one a single one.
    EXPECT_EQ(polylines, 2 * 4 + 1);
    // A closed square: no overhang, its closing corner filleted too.
    drw_clear_model(0);
    ed_path_settings.bend_radius = 20;
    const double sq[] = {0, 0, 100, 0, 100, 100, 0, 100, 0, 0};
    ed_offset_path_store(sq, 5);
    int arcs = 0;
    for (const Stored& e : stored()) {
        if (e.type == ENT_ARC) ++arcs;
        for (double v : e.reals) EXPECT_GT(v, -10.5);
    }
    EXPECT_EQ(arcs, 4 * 5);
}

TEST_F(OffsetPath, CommandDrawsAPathThroughTypedPoints)
{
    int step = ent_undo_step;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(MSG(2853)));
            eventually([] { return dlg_count() == 0; });
            prompt_shows(MSG(1834));
            click(10, 10), click(110, 10), click(110, 110);
            eventually([] { return scr_mark_find(32702) != nullptr; });
            user_key(13);
            eventually([] { return ent_list_head != nullptr; });
            user_key(27);
        });
        ed_offset_path();
    }
    int arcs = 0, lines = 0;
    for (const Stored& e : stored()) (e.type == ENT_ARC ? arcs : lines)++;
    EXPECT_EQ(arcs, 5);
    EXPECT_EQ(lines, 10);
    EXPECT_EQ(ent_undo_step, step + 1);
    EXPECT_EQ(scr_mark_find(32701), nullptr);
    EXPECT_EQ(inp_enter_ends, 0);
}

}  // namespace
