// The drawing commands of circles and arcs: their angle and centre rules
// directly, then the commands themselves on the real drawing window with
// posted clicks and typed values, comparing the stored records.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_circle.h"
#include "draft2d/draw/ed_lines.h"
#include "draft2d/draw/ed_points.h"
#include "draft2d/edit/ed_delete.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_cache.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

TEST(ArcRules, AnglesAreNormalised)
{
    // The columns are start, end, tolerance and the expected pair. An end below its start gains a
    // turn, so 300 to 30 becomes 300 to 390; a negative start moves both, so -90 to 90 becomes 270
    // to 450. From 10 to 370.0005 is 0.0005 more than a turn: a full circle with tolerance 0.001,
    // but kept as it is with tolerance 0.
    struct Case { double a0, a1, tol, e0, e1; } cases[] = {
        {300, 30, 0, 300, 390},
        {-90, 90, 0, 270, 450},
        {0, 0, 0, 0, 360},
        {45, 45, 0.001, 0, 360},          // equal directions: the full circle
        {10, 370.0005, 0.001, 0, 360},
        {10, 370.0005, 0, 10, 370.0005},
        {30, 120, 0, 30, 120},
    };
    for (const Case& c : cases) {
        // Copies, because the function writes its results through the pointers and the messages
        // print the given angles.
        double a0 = c.a0, a1 = c.a1;
        ed_arc_normalise(&a0, &a1, c.tol);
        EXPECT_DOUBLE_EQ(a0, c.e0) << c.a0 << " " << c.a1;
        EXPECT_DOUBLE_EQ(a1, c.e1) << c.a0 << " " << c.a1;
    }
}

TEST(ArcRules, CentreThroughTwoPoints)
{
    // Starts at 1 so that the expected 0 for cy must have been written by the call.
    double cx = 1, cy = 1;
    // |P1P2| = 2R: the one centre is the midpoint.
    ASSERT_EQ(ed_centre_2pts(5, 0, 0, 10, 0, 3, 7, &cx, &cy), 1);
    EXPECT_NEAR(cx, 5, 1e-12);
    EXPECT_NEAR(cy, 0, 1e-12);
    // The choice point picks the nearer of the two centres.
    ASSERT_EQ(ed_centre_2pts(5, 0, 0, 8, 0, 4, 10, &cx, &cy), 1);
    // Half the chord is 4 and the radius 5, so the centres lie sqrt(25 - 16) = 3 above and below
    // (4, 0). The choice point at y 10 takes the upper one, the point at y -10 the lower.
    EXPECT_NEAR(cx, 4, 1e-12);
    EXPECT_NEAR(cy, 3, 1e-12);
    ASSERT_EQ(ed_centre_2pts(5, 0, 0, 8, 0, 4, -10, &cx, &cy), 1);
    EXPECT_NEAR(cy, -3, 1e-12);
    // Too far apart, coinciding, non-positive or non-finite radius: none.
    EXPECT_EQ(ed_centre_2pts(5, 0, 0, 10.001, 0, 0, 0, &cx, &cy), 0);
    EXPECT_EQ(ed_centre_2pts(5, 2, 2, 2, 2, 0, 0, &cx, &cy), 0);
    EXPECT_EQ(ed_centre_2pts(-5, 0, 0, 1, 0, 0, 0, &cx, &cy), 0);
    EXPECT_EQ(ed_centre_2pts(NAN, 0, 0, 1, 0, 0, 0, &cx, &cy), 0);
}

TEST(PointRules, PointsAlongALine)
{
    // Room for 20 points as x, y pairs, which is the limit passed in the calls below.
    double xy[40];
    // Spacing 2.5 over 10: five points, the end included; spacing 3: four, the last at 9.
    ASSERT_EQ(ed_points_line(0, 0, 10, 0, 0, 2.5, xy, 20), 5);
    // Point k has its x at index 2k, so index 8 is the fifth point.
    EXPECT_NEAR(xy[8], 10, 1e-12);
    ASSERT_EQ(ed_points_line(0, 0, 10, 0, 0, 3, xy, 20), 4);
    EXPECT_NEAR(xy[6], 9, 1e-12);
    // Three equal parts' points: the ends and the middle.
    ASSERT_EQ(ed_points_line(0, 0, 4, 8, 3, 0, xy, 20), 3);
    // Here the count 3 is given and the spacing is 0; the middle of (0, 0) and (4, 8) is (2, 4).
    EXPECT_NEAR(xy[2], 2, 1e-12);
    EXPECT_NEAR(xy[3], 4, 1e-12);
    EXPECT_NEAR(xy[5], 8, 1e-12);
    // The room given is never overrun.
    EXPECT_EQ(ed_points_line(0, 0, 10, 0, 0, 0.001, xy, 20), 20);
}

TEST(PointRules, CountOnAnArcFromItsSpacing)
{
    // A quarter circle of radius 10, spacing 5: 4 points.
    EXPECT_EQ(ed_points_arc_count(10, 3.14159265358979323846 / 2, 5), 4);
    // The quarter circle above is 15.7 long and holds three whole steps of 5, hence 4 points.
    // These two arcs, 1 and 6.28 long, are shorter than one step and still give 2.
    EXPECT_EQ(ed_points_arc_count(10, 0.1, 50), 2);
    EXPECT_EQ(ed_points_arc_count(1, 6.28, 100), 2);
}

// The drawing window with a view of 1 drawing unit per pixel from (0, 0)
// and an empty entity store.
class CircleCommands : public ::testing::Test {
protected:
    // The input state, the store and the view are globals, so they are set anew before each test.
    // The view must be in place before at() converts a position.
    void SetUp() override
    {
        const char* bin = std::getenv("QUORLIN_BINARY_DIR");
        // Loaded only while the catalogue is empty, from below the directory in the environment
        // variable or else from the current one.
        if (msg_count == 0) msg_load_file((std::string(bin ? bin : ".") + "/lang/estr.en").c_str());
        evt_poll_keys();
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = inp_key_ready = 0;
        inp_switch_allowed = inp_switch2_allowed = inp_switch_hit = inp_switch2_hit = 0;
        cmd_pending_text[0] = 0;
        inp_point_state = 0;
        inp_cursor_mode = 0;
        view_user_origin[0] = view_user_origin[1] = 0;
        ent_store_start();
        drw_clear_model(0);
        ViewWindow v = {0, 0, (double)view_px_w, (double)view_px_h};
        view_set_window(&v);
        ent_undo_step = 0;
        // The radius that a bare Enter accepts at the radius prompt.
        inp_last_radius = 10;
        ed_cmd_standalone = 1;
    }
    void TearDown() override
    {
        evt_poll_keys();
        drw_clear_model(0);
        sys_go_on = 1;
    }
    static LPARAM at(double x, double y)
    {
        // The nearest pixel: the view's truncating conversion can land a
        // whole unit one pixel short.
        const ViewWindow& z = view_zoom_rect;
        // Scales by the current view and turns y over, because window rows count downwards: in a
        // window 600 pixels high, (100, 100) at one unit per pixel becomes column 100, row 500.
        int px = (int)std::lround((x - z.x0) / (z.x1 - z.x0) * view_px_w);
        int py = view_px_h - (int)std::lround((y - z.y0) / (z.y1 - z.y0) * view_px_h);
        // Packed as mouse messages carry it, x in the low word and y in the high word; the mask
        // keeps a negative x from spilling into y.
        return (LPARAM)(py << 16 | (px & 0xffff));
    }
    // Only queues the three messages. The tests post their whole input first and then call the
    // command, which reads it in that order.
    static void click(double x, double y)
    {
        ui_post(drawing_window, WM_MOUSEMOVE, 0, at(x, y));
        ui_post(drawing_window, WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
        ui_post(drawing_window, WM_LBUTTONUP, 0, at(x, y));
    }
    static void esc() { ui_post(drawing_window, WM_CHAR, 27, 1); }
    // The stored arcs, oldest first: five reals each.
    static std::vector<std::vector<double>> arcs()
    {
        std::vector<std::vector<double>> out;
        // Walks from the oldest node through newer, so the result has the order in which the arcs
        // were stored.
        for (EntityNode* n = ent_list_tail; n; n = n->newer) {
            // The mask drops the flag bits, leaving the type number.
            if ((n->type & 0x7f) != ENT_ARC) continue;
            // Centre x and y, radius, start and end angle in degrees.
            std::vector<double> r(5);
            ent_get_reals(n, r.data(), 5);
            out.insert(out.end(), r);
        }
        return out;
    }
};

TEST_F(CircleCommands, ArcByCentreTypedValuesEachOneUndoStep)
{
    // Three arcs at the clicked centre (100, 100), then Esc at the centre prompt.
    struct Case { const char* typed; double a0, a1; } cases[] = {
        {"10,300,30\r", 300, 390}, {"10,-90,90\r", 270, 450}, {"10,0,0\r", 0, 360}};
    for (const Case& c : cases) {
        click(100, 100);
        ui_type(c.typed);
    }
    // Without this the command would go on waiting for a centre, since nothing more is posted.
    esc();
    ed_circle_centre(0);
    auto a = arcs();
    ASSERT_EQ(a.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[i][0], 100, 1e-9);
        EXPECT_NEAR(a[i][1], 100, 1e-9);
        EXPECT_DOUBLE_EQ(a[i][2], 10);
        EXPECT_DOUBLE_EQ(a[i][3], cases[i].a0);
        EXPECT_DOUBLE_EQ(a[i][4], cases[i].a1);
    }
    // SetUp left the step at 0, so one step was taken per arc. The remembered angles are the
    // normalised ones: the last arc was typed as 0 to 0 and is kept as 0 to 360.
    EXPECT_EQ(ent_undo_step, 3);
    EXPECT_DOUBLE_EQ(ed_last_arc_start, 0);
    EXPECT_DOUBLE_EQ(ed_last_arc_end, 360);
}

TEST_F(CircleCommands, FullCircleRefusesANonPositiveRadiusAndKeepsItsMagnitude)
{
    click(50, 60);
    ui_type("-7\r");
    ui_type("\r");     // answers message 679
    esc();             // at the next centre prompt
    ed_circle_centre(1);
    EXPECT_TRUE(arcs().empty());
    // The refused radius stores nothing and takes no undo step, yet its magnitude becomes the
    // default that the second run accepts.
    EXPECT_DOUBLE_EQ(inp_last_radius, 7);
    EXPECT_EQ(ent_undo_step, 0);

    click(50, 60);
    ui_type("\r");     // the default, 7
    esc();
    ed_circle_centre(1);
    auto a = arcs();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_DOUBLE_EQ(a[0][2], 7);
    EXPECT_DOUBLE_EQ(a[0][3], 0);
    EXPECT_DOUBLE_EQ(a[0][4], 360);
}

TEST_F(CircleCommands, CircleByCentreAndPointAndArcThroughTwoPoints)
{
    click(100, 100);
    click(130, 140);
    esc();
    ed_arc_center(1);
    auto a = arcs();
    ASSERT_EQ(a.size(), 1u);
    // The point lies (30, 40) from the centre, so the radius is 50.
    EXPECT_NEAR(a[0][2], 50, 1e-9);

    // Command 16: radius 5 through (100, 50) and (108, 50), choice above.
    drw_clear_model(0);
    ui_type("5\r");
    click(100, 50);
    click(108, 50);
    click(104, 70);
    esc();
    ed_circle_2pts_radius(0);
    a = arcs();
    ASSERT_EQ(a.size(), 1u);
    // The chord is 8 long, so with radius 5 the centre lies 3 from its middle (104, 50), on the
    // side of the choice point.
    EXPECT_NEAR(a[0][0], 104, 1e-9);
    EXPECT_NEAR(a[0][1], 53, 1e-9);
    // Counter-clockwise from the first point to the second.
    double s = std::atan2(-3.0, -4.0) * 180 / 3.14159265358979323846 + 360, e = std::atan2(-3.0, 4.0) * 180 / 3.14159265358979323846 + 360;
    EXPECT_NEAR(a[0][3], s, 1e-9);
    EXPECT_NEAR(a[0][4], e, 1e-9);
}

TEST_F(CircleCommands, PointsBySpacingAlongALineAreOneUndoStep)
{
    click(100, 100);
    click(110, 100);
    ui_type("2.5\r");
    esc();
    ed_points_on_line(0);
    int n = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older) n += (e->type & 0x7f) == ENT_POINT;
    EXPECT_EQ(n, 5);
    EXPECT_EQ(ent_undo_step, 1);
    // The newest point is the line's end, so the points are stored from the first click to the
    // second.
    EXPECT_NEAR(ent_real(ent_list_head, 0), 110, 1e-9);
}

TEST_F(CircleCommands, AxesOfACircleOverhangFiveMillimetresOnPaper)
{
    // These drawing values are globals that SetUp does not set, so they are put back at the end.
    int32_t kept_units = drw_header[DRW_HDR_UNITS];
    double kept_scale = drw_values[DRW_VAL_SCALE];
    drw_header[DRW_HDR_UNITS] = 1;
    drw_values[DRW_VAL_SCALE] = 1;
    EXPECT_DOUBLE_EQ(ed_axis_overhang(), 5);
    drw_values[DRW_VAL_SCALE] = 0.5;
    // A length on paper is divided by the scale: 5 / 0.5 = 10 drawing units.
    EXPECT_DOUBLE_EQ(ed_axis_overhang(), 10);
    drw_values[DRW_VAL_SCALE] = 1;
    ed_store_circle_axes(0, 0, 10, ed_axis_overhang());
    // Four lines run from the centre, each as long as radius 10 plus overhang 5, in the order
    // right, left, up, down.
    const double ends[4][2] = {{15, 0}, {-15, 0}, {0, 15}, {0, -15}};
    int i = 0;
    for (EntityNode* e = ent_list_tail; e; e = e->newer, ++i) {
        // Ends the test before a fifth line would index past the table.
        ASSERT_LT(i, 4);
        EXPECT_EQ(e->type & 0x7f, ENT_LINE);
        EXPECT_DOUBLE_EQ(ent_real(e, 0), 0);
        EXPECT_DOUBLE_EQ(ent_real(e, 1), 0);
        EXPECT_DOUBLE_EQ(ent_real(e, 2), ends[i][0]);
        EXPECT_DOUBLE_EQ(ent_real(e, 3), ends[i][1]);
    }
    EXPECT_EQ(i, 4);
    EXPECT_EQ(ent_undo_step, 1);
    drw_header[DRW_HDR_UNITS] = kept_units;
    drw_values[DRW_VAL_SCALE] = kept_scale;
}

TEST_F(CircleCommands, RectangleIsOneClosedPolyline)
{
    click(100, 100);
    click(140, 120);
    esc();
    ed_rectangle();
    ASSERT_NE(ent_list_head, nullptr);
    // Five points for four corners, because the last repeats the first to close the outline.
    EXPECT_EQ(ent_int(ent_list_head, 0), 5);
    const double want[10] = {100, 100, 140, 100, 140, 120, 100, 120, 100, 100};
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(ent_real(ent_list_head, k), want[k], 1e-9) << k;
    EXPECT_EQ(ent_undo_step, 1);
}

TEST_F(CircleCommands, HidingIsOneUndoStepAndUndoShowsAgain)
{
    ed_store_circle_axes(0, 0, 10, 5);
    // Collected before the first change, so the walk does not depend on what hiding does to the
    // list.
    std::vector<EntityNode*> nodes;
    for (EntityNode* e = ent_list_head; e; e = e->older) nodes.push_back(e);
    ASSERT_EQ(nodes.size(), 4u);
    // Opens a step apart from the one that stored the axes. The undo must take back the hiding
    // alone and leave the four lines in the store.
    ++ent_undo_step;
    for (EntityNode* e : nodes) ed_set_hidden(e, 1);
    for (EntityNode* e = ent_list_head; e; e = e->older) EXPECT_TRUE(e->type & ENT_HIDDEN);
    ent_undo_redo(0);
    int shown = 0, count = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older, ++count) shown += !(e->type & ENT_HIDDEN);
    // The count is checked too: showing the lines again must neither lose nor double one.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(shown, 4);
}

}  // namespace
