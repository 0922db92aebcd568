// The interactive inputs: the rules of angles, rectangles, steps and typed
// coordinates directly, then point input, selection and the measured inputs
// on the real drawing window with posted mouse and key messages.
#include <windows.h>

#include <gtest/gtest.h>

#define _USE_MATH_DEFINES
#include <cmath>
#include <cstring>
#include <thread>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "command/tests/cmd_fixture.h"
#include "command/tests/inp_fixture.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_entity.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace {

// ------------------------------------------------------------ rules

TEST(InputRules, AnglesByPointsSegmentsAndArms)
{
    EXPECT_DOUBLE_EQ(inp_angle_two_points(0, 0, 0, 5, 0), 90);
    EXPECT_DOUBLE_EQ(inp_angle_two_points(0, 0, 0, 5, 1), 180);
    EXPECT_LT(inp_angle_two_points(1, 1, 1, 1, 0), -1e8);   // equal points

    const double horizontal[4] = {0, 0, 10, 0};
    const double reversed[4] = {10, 0, 0, 0};
    struct Case { const double* seg; int side, turned; double deg; } cases[] = {
        {horizontal, INP_SIDE_LEFT, 0, 180}, {horizontal, INP_SIDE_RIGHT, 0, 0},
        {reversed, INP_SIDE_RIGHT, 0, 0},    {reversed, INP_SIDE_LEFT, 0, 180},
        {horizontal, INP_SIDE_UP, 1, 90},    {horizontal, INP_SIDE_DOWN, 1, -90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(std::fabs(inp_angle_segment_side(c.seg, c.side, c.turned)), std::fabs(c.deg), 1e-9)
            << c.side << " " << c.turned;
    EXPECT_NEAR(inp_angle_segment_side(horizontal, INP_SIDE_DOWN, 1), -90, 1e-9);

    // Lines crossing at right angles: 90 or -90 by the order of the arms.
    EXPECT_NEAR(inp_angle_arms(0, 0, 5, 0, 0, 5), 90, 1e-9);
    EXPECT_NEAR(inp_angle_arms(0, 0, 0, 5, 5, 0), -90, 1e-9);
}

TEST(InputRules, RectanglesAreNormalisedAndDragsGiveTheirModes)
{
    double w[4] = {10, 8, 2, 1};   // upper right, then lower left
    int p[4] = {90, 80, 20, 10};
    inp_normalise_rect(w, p);
    EXPECT_LT(w[0], w[2]);
    EXPECT_LT(w[1], w[3]);
    EXPECT_LT(p[0], p[2]);
    EXPECT_LT(p[1], p[3]);

    const int modes[4] = {1, 2, 3, 4};   // right-up, right-down, left-up, left-down
    EXPECT_EQ(inp_drag_mode_for(10, 10, 50, 40, modes), 1);
    EXPECT_EQ(inp_drag_mode_for(10, 10, 50, 0, modes), 2);
    EXPECT_EQ(inp_drag_mode_for(50, 10, 10, 40, modes), 3);
    EXPECT_EQ(inp_drag_mode_for(50, 10, 10, 0, modes), 4);
}

TEST(InputRules, CursorStepConstraintAndTypedCoordinates)
{
    view_user_origin[0] = view_user_origin[1] = 0;
    inp_step_on = 1;
    inp_step_xy[0] = inp_step_xy[1] = 10;
    double x = 27, y = -27;
    inp_step_world(&x, &y);
    EXPECT_DOUBLE_EQ(x, 20);
    EXPECT_DOUBLE_EQ(y, -20);
    x = -27;
    inp_step_world(&x, &y);
    EXPECT_DOUBLE_EQ(x, -20);
    inp_step_on = 0;

    inp_last_point[0] = 5, inp_last_point[1] = 5;
    struct Case { int mode; double x, y, ex, ey; } cases[] = {
        {1, 6, 9, 5, 9}, {1, 9, 6, 9, 5}, {2, 8, 9, 8, 5}, {3, 8, 9, 5, 9}, {-2, 8, 9, 8, 9}, {0, 8, 9, 8, 9},
    };
    for (const Case& c : cases) {
        inp_cursor_mode = c.mode;
        double cx = c.x, cy = c.y;
        inp_constrain_world(&cx, &cy);
        EXPECT_DOUBLE_EQ(cx, c.ex) << c.mode;
        EXPECT_DOUBLE_EQ(cy, c.ey) << c.mode;
    }
    inp_cursor_mode = 0;

    inp_last_point[0] = inp_last_point[1] = 0;
    const double polar[2] = {90, 10};
    inp_typed_point(3, polar, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 10);
    const double rel[2] = {3, -4};
    inp_last_point[0] = 1, inp_last_point[1] = 1;
    inp_typed_point(2, rel, &x, &y);
    EXPECT_DOUBLE_EQ(x, 4);
    EXPECT_DOUBLE_EQ(y, -3);
    view_user_origin[0] = 100;
    inp_typed_point(1, rel, &x, &y);
    EXPECT_DOUBLE_EQ(x, 103);
    view_user_origin[0] = 0;

    x = 14.9, y = -5.1;
    inp_grid_node(10, 10, &x, &y);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, -10);
}

// ------------------------------------------------------------ on the screen

TEST_F(ScreenInput, ClicksOptionLettersStickyOptionsAndTheGrid)
{
    line(100, 100, 200, 100);
    double x = 0, y = 0;

    click(57, 43);
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 57, 1);
    EXPECT_NEAR(y, 43, 1);
    EXPECT_EQ(inp_last_point[0], x);

    // L near the left end takes the end; the pointer decides.
    point_at(104, 101);
    key('l');
    get_point(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);

    // M takes the middle of the segment.
    point_at(180, 100);
    key('M');
    get_point(&x, &y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 100);

    // The sticky option L: a click near a line takes its end, a click on
    // empty space the cursor point without a message.
    inp_sticky_option = 'L';
    click(197, 99);
    get_point(&x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
    click(40, 250);
    get_point(&x, &y);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 40, 1);
    EXPECT_NEAR(y, 250, 1);
    // It replaces every printable key, not only the clicks: M by the
    // middle takes the nearer end.
    point_at(148, 99);
    key('M');
    get_point(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    inp_sticky_option = 0;

    // The blank: the nearest grid node.
    inp_snap_grid[0] = inp_snap_grid[1] = 10;
    point_at(63, 38);
    key(' ');
    get_point(&x, &y);
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 40);

    // Esc and the step-back key end the input.
    key(27);
    get_point(&x, &y);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
    inp_break = 0;
    ui_key(VK_F12);
    get_point(&x, &y);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_back, 1);
    inp_back = 0;
}

TEST_F(ScreenInput, IntersectionAndNothingFound)
{
    line(100, 50, 100, 250);
    line(50, 150, 250, 150);
    double x = 0, y = 0;
    point_at(101, 149);
    key('x');
    get_point(&x, &y);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 150, 1e-9);

    // No line under the cursor: the message waits for a key, then a click.
    point_at(300, 300);
    key('l');
    key(' ');
    click(20, 20);
    get_point(&x, &y);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 20, 1);
}

TEST_F(ScreenInput, TypedPolarAndRelativeCoordinates)
{
    double x = 0, y = 0;
    inp_last_point[0] = inp_last_point[1] = 0;
    key('r');
    ui_type("90,10\r");
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 10, 1e-12);

    // Relative: Enter on the shown default repeats the previous offset.
    inp_point_state = 2;
    ui_type("5,2\r");
    get_point(&x, &y);
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 12, 1e-12);
    ui_type("\r");
    get_point(&x, &y);
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 14, 1e-12);
}

TEST_F(ScreenInput, SnapPreviewLabelsEndsMiddlesAndCrossings)
{
    line(100, 100, 400, 100);
    line(200, 60, 200, 260);
    struct Case { double x, y; int letter; double sx, sy; } cases[] = {
        {103, 101, 'L', 100, 100},   // near an end
        {251, 99, 'M', 250, 100},    // near the middle
        {201, 101, 'X', 200, 100},   // at the crossing
        {201, 161, 'M', 200, 160},   // the other line's middle
    };
    for (const Case& c : cases) {
        inp_hilite_entity(0, nullptr, 0);
        inp_hilite_entity(0, nullptr, 0);
        inp_snap_preview_at(view_world_to_px_x(c.x), view_world_to_px_y(c.y));
        EXPECT_EQ(inp_snap_label.letter, c.letter) << c.x << "," << c.y;
        if (inp_snap_label.letter == c.letter) {
            EXPECT_NEAR(inp_snap_label.x, c.sx, 1e-9);
            EXPECT_NEAR(inp_snap_label.y, c.sy, 1e-9);
        }
    }
    inp_hilite_entity(0, nullptr, 0);
    inp_hilite_entity(0, nullptr, 0);
}

TEST_F(ScreenInput, SelectionPassesStepBackRemoveAndEsc)
{
    EntityNode* a = line(50, 50, 150, 50);
    EntityNode* b = line(50, 100, 150, 100);
    EntityNode* c = line(50, 150, 150, 150);
    auto selected = [](EntityNode* n) { return (n->state & ENT_SELECTED) != 0; };

    click(100, 50);
    click(100, 100);
    click(100, 150);
    ui_key(VK_F12);   // undoes the third pass only
    key(13);
    EXPECT_EQ(inp_select_entities("Select:"), -1);   // no associative group
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_TRUE(selected(a));
    EXPECT_TRUE(selected(b));
    EXPECT_FALSE(selected(c));
    EXPECT_EQ(ent_selected_count, 2);

    // X switches to removing; a click then deselects.
    key('x');
    click(100, 50);
    key(13);
    inp_select_entities("Select:");
    EXPECT_FALSE(selected(a));
    EXPECT_TRUE(selected(b));
    ent_unselect_all();

    // X with nothing selected beeps and stays adding: the click selects.
    key('x');
    click(100, 150);
    key(13);
    inp_select_entities("Select:");
    EXPECT_TRUE(selected(c));
    ent_unselect_all();

    // Esc leaves nothing selected.
    click(100, 50);
    key(27);
    inp_select_entities("Select:");
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(ent_selected_count, 0);
    EXPECT_FALSE(selected(a));
    inp_break = 0;
}

// With the drawing switch of a selection on, the switch key offers lines
// and two kinds of arc: the chosen one is drawn with the kind filter and
// scope cleared, and afterwards the selection goes on adding.  Esc at the
// offer, or the switch off, draws nothing.
TEST_F(ScreenInput, TheSwitchKeyOfASelectionDrawsAndSelectingGoesOn)
{
    EntityNode* a = line(50, 50, 150, 50);
    static int chosen;
    static int32_t kinds_seen;
    auto kept_hook = inp_sel_draw_hook;
    inp_sel_draw_hook = [](int choice) { chosen = choice, kinds_seen = ent_sel_kinds; };
    struct Case {
        uint8_t on;
        int answer;   // the key at the offer, 0 none
        int drawn;    // the figure drawn, 0 none
    } cases[] = {{1, '1', 1}, {1, '2', 2}, {1, '3', 3}, {1, 27, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        chosen = 0, kinds_seen = -1;
        inp_sel_contour_draw = c.on;
        ent_sel_kinds = 0x4002;
        ui_key(VK_F4);
        if (c.answer) ui_post(drawing_window, WM_CHAR, (WPARAM)c.answer, 1);
        // The pick comes once the offer is closed.
        std::thread later([] {
            Sleep(300);
            click(100, 50);
            key(13);
        });
        inp_select_entities("Select:");
        later.join();
        EXPECT_EQ(chosen, c.drawn) << c.answer;
        if (c.drawn) EXPECT_EQ(kinds_seen, 0) << c.answer;
        EXPECT_EQ(sys_go_on, 1) << c.answer;
        EXPECT_TRUE(a->state & ENT_SELECTED) << c.answer;
        ent_unselect_all();
        evt_poll_keys();
        sys_go_on = 1, inp_break = inp_back = 0;
    }
    inp_sel_contour_draw = 0;
    inp_sel_draw_hook = kept_hook;
}

TEST_F(ScreenInput, WindowsByLetterAndRectangleCorners)
{
    EntityNode* a = line(50, 50, 100, 50);
    EntityNode* b = line(300, 50, 350, 50);
    // I: a window of mode 2 (inside or crossing) around the first line,
    // given from upper right to lower left.
    key('i');
    click(120, 80);
    click(40, 20);
    key(13);
    inp_select_entities("Select:");
    EXPECT_TRUE(a->state & ENT_SELECTED);
    EXPECT_FALSE(b->state & ENT_SELECTED);
    ent_unselect_all();

    double w[4];
    int p[4];
    click(200, 180);
    click(20, 30);
    inp_get_rectangle(w, p, 0, 1, 0, 0, 0);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_LT(w[0], w[2]);
    EXPECT_LT(w[1], w[3]);
    EXPECT_NEAR(w[0], 20, 1);
    EXPECT_NEAR(w[3], 180, 1);
}

// A menu item of a double quote, a letter and "+" keeps its letter for the
// next click: "I+" and three clicks make the window of the last two, around
// the left line, where "I" at once would take the first two (nothing).
TEST_F(ScreenInput, AMenuLetterWithAPlusWaitsForTheNextClick)
{
    EntityNode* a = line(50, 50, 100, 50);
    EntityNode* b = line(300, 50, 350, 50);
    struct Case {
        const char* item;
        bool left_taken;
    } cases[] = {{"\"I+", true}, {"\"I", false}};
    for (const Case& c : cases) {
        strcpy(cmd_pending_text, c.item);
        key(27);            // the menu choice ends the tracking
        click(200, 100);
        click(120, 80);
        click(40, 20);      // at once: a click on nothing, its message waits for a key
        key(13);
        key(13);
        inp_select_entities("Select:");
        evt_poll_keys();
        EXPECT_EQ((a->state & ENT_SELECTED) != 0, c.left_taken) << c.item;
        EXPECT_FALSE(b->state & ENT_SELECTED) << c.item;
        EXPECT_EQ(cmd_pending_text[0], 0) << c.item;
        ent_unselect_all();
        sys_go_on = 1, inp_break = 0;
    }
}

// While the left button drags a target, a point taken from an entity (O)
// holds it: drag motions within twice the pick aperture of where it was
// taken are not answered; a cursor point (J) holds nothing, and a key is
// never held back.
TEST_F(ScreenInput, ADragHoldsASnappedTargetUntilThePointerLeavesTwiceTheAperture)
{
    line(100, 100, 300, 100);
    const int reach = 2 * inp_pick_aperture;
    inp_drag_input = 1;
    // The left button is down and the drag is where the pointer stands.
    auto hold_button = [] {
        evt_button_held[0] = evt_button1_down = 1;
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(drawing_window->hwnd, &p);
        evt_drag_pos[0] = p.x, evt_drag_pos[1] = p.y;
    };
    struct Case {
        char first;          // the option that took the first point
        double near_dx;      // the next drag motion, in pixels from there
        bool held;           // that motion is passed over
    } cases[] = {{'O', reach, true}, {'O', reach + 1, false}, {'J', 2, false}};
    for (const Case& c : cases) {
        point_at(150, 103);
        key(c.first);
        double x, y;
        get_point(&x, &y);
        ASSERT_EQ(sys_go_on, 1) << c.first;
        EXPECT_EQ(y, c.first == 'O' ? 100 : 103) << c.first;
        hold_button();
        point_at(150 + c.near_dx, 103);
        // Later the pointer drags far away: only a held motion waits for it.
        std::thread away([] {
            Sleep(400);
            point_at(150 + 40, 103);
        });
        get_point(&x, &y);
        away.join();
        EXPECT_NEAR(x, c.held ? 190 : 150 + c.near_dx, 0.5) << c.first << " " << c.near_dx;
        EXPECT_NEAR(y, 103, 0.5) << c.first;
        evt_button_held[0] = evt_button1_down = 0;
        evt_poll_keys();
    }
    // A key inside the hold still ends the placing.
    point_at(150, 103);
    key('O');
    double x, y;
    get_point(&x, &y);
    hold_button();
    point_at(150 + 1, 103);
    key(13);
    inp_drag_state = 1;
    get_point(&x, &y);
    evt_button_held[0] = evt_button1_down = 0;
    EXPECT_EQ(inp_drag_state, 2);
    EXPECT_EQ(sys_go_on, 0);
    inp_drag_state = 0, inp_drag_input = 0;
}

TEST_F(ScreenInput, DistanceAngleAndSegmentSide)
{
    double d = 0;
    click(10, 10);
    click(40, 50);
    inp_get_distance("Distance", &d, 0);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(d, 50, 2);
    EXPECT_EQ(inp_last_distance, d);

    click(10, 10);
    click(40, 50);
    inp_get_distance("Dx", &d, 1);
    EXPECT_NEAR(d, 30, 2);

    // The numbered menu offers four ways: 2 is by two points.
    double a = 0;
    std::thread user([] {
        for (int i = 0; i < 5000; i++) {
            for (int s = 0; s < win_registry_count; s++)
                if (win_registry[s].kind == WIN_KIND_POPUP && win_registry[s].window) {
                    Sleep(30);
                    ui_post(win_registry[s].window, WM_CHAR, '2', 1);
                    Sleep(150);
                    click(100, 100);
                    click(100, 180);
                    return;
                }
            Sleep(2);
        }
    });
    inp_get_angle(&a);
    user.join();
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(a, 90, 1);
    EXPECT_EQ(inp_last_measured_angle, a);

    line(50, 200, 250, 200);
    int side = 0;
    point_at(120, 201);
    key('l');
    inp_pick_segment_side("Segment", &side);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_EQ(side, INP_SIDE_LEFT);
    EXPECT_NEAR(inp_angle_segment_side(inp_picked_segment, side, 0), 180, 1e-9);
}

TEST_F(ScreenInput, RubberLineAndCircleFollowThePointerAndAreErasedAgain)
{
    line(40, 40, 300, 200);
    scr_set_ref_point(60, 60);
    inp_rubber_line(1);
    sys_settings[10] = 1;
    inp_set_rubber_centre(60, 60);
    inp_rubber_circle(1);
    EXPECT_EQ(inp_rubber_line_on, 1);
    EXPECT_EQ(inp_rubber_circle_on, 1);
    // Every XOR figure is drawn twice (shown and erased): the line calls
    // of the tracking come in pairs.
    scr_x_stats = {};
    for (int i = 0; i < 6; i++) ui_post(drawing_window, WM_MOUSEMOVE, 0, at(100 + 20 * i, 80 + 10 * i));
    click(220, 150);
    double x, y;
    get_point(&x, &y);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_GT(scr_x_stats.lines, 0);
    EXPECT_EQ(scr_x_stats.lines % 2, 0);
    inp_rubber_line(0);
    inp_rubber_circle(0);
    sys_settings[10] = 0;
    EXPECT_EQ(inp_rubber_circle_req, 0);

    // A reference point outside the canvas shows no rubber line.
    scr_set_ref_point(view_canvas.x1 + 100, 10);
    inp_rubber_line(1);
    EXPECT_EQ(inp_rubber_line_req, 1);
    EXPECT_EQ(inp_rubber_line_on, 0);
    inp_rubber_line(0);
}

// The drawing area's output sent into an off-screen copy of it (same
// colours, same contexts), so that its pixels can be read back.
class DrawingCopy {
public:
    DrawingCopy()
    {
        copy_ = XCreatePixmap(x_display, drawing_window, view_px_w, view_px_h, pal_display_depth);
        copy_->colormap = drawing_window->colormap;
        copy_->palette_device = drawing_window->palette_device;
        PatBlt(copy_->dc, 0, 0, view_px_w, view_px_h, WHITENESS);
        win_set_drawable(copy_);
    }
    ~DrawingCopy()
    {
        win_set_drawable(drawing_window);
        XFreePixmap(x_display, copy_);
    }
    // Pixels that are no longer white.
    int marked() const
    {
        int n = 0;
        for (int y = 0; y < view_px_h; y++)
            for (int x = 0; x < view_px_w; x++) n += (GetPixel(copy_->dc, x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }

private:
    XDrawableRec* copy_;
};

// A segment mark as the drawing commands make one.
void mark_segment(int id, double x0, double y0, double x1, double y1)
{
    const double s[4] = {x0, y0, x1, y1};
    scr_set_draw_mode(0);
    scr_mark_set_origin(x0, y0);
    scr_set_pen(scr_temp_colour, 1);
    scr_mark_begin(id, 12);
    scr_segment(s);
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

TEST_F(ScreenInput, MarksAroundTypedPointsAreErasedToTheLastPixel)
{
    // Line by line as the drawing commands enter them: the segment to a
    // clicked or typed point is marked, then the next point is typed and
    // stepped back (or broken off) and the mark deleted: nothing stays.
    DrawingCopy copy;
    ASSERT_EQ(copy.marked(), 0);
    struct Case { bool typed; const char* next; } cases[] = {
        {false, "\x7f"}, {true, "\x7f"}, {false, "\x1b"}, {true, "\x1b"}};
    for (const Case& c : cases) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        inp_point_state = 0;
        inp_back = inp_break = 0, sys_go_on = 1;
        click(100, 100);
        get_point(&x0, &y0);
        ASSERT_EQ(sys_go_on, 1);
        scr_set_ref_point(x0, y0);
        inp_rubber_line(1);
        if (c.typed) {
            key('k');
            ui_type("180,140\r");
        } else {
            click(180, 140);
        }
        get_point(&x1, &y1);
        inp_rubber_line(0);
        ASSERT_EQ(sys_go_on, 1);
        EXPECT_NEAR(x1, 180, 1);
        mark_segment(30001, x0, y0, x1, y1);
        EXPECT_GT(copy.marked(), 0);
        scr_set_ref_point(x1, y1);
        inp_rubber_line(1);
        if (!c.typed) key('k');
        ui_type(c.next);
        get_point(&x2, &y2);
        inp_rubber_line(0);
        EXPECT_EQ(sys_go_on, 0);
        scr_mark_delete(30001);
        EXPECT_EQ(copy.marked(), 0) << "typed " << c.typed << " key " << (int)c.next[0];
    }

    // A plus at a typed point and a cross at the next, deleted after a pick
    // by a click.
    inp_back = inp_break = 0, sys_go_on = 1;
    inp_point_state = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    key('k');
    ui_type("60,60\r");
    get_point(&x0, &y0);
    ASSERT_EQ(sys_go_on, 1);
    scr_mark_plus(32005, x0, y0);
    ui_type("90,70\r");
    get_point(&x1, &y1);
    ASSERT_EQ(sys_go_on, 1);
    scr_mark_xcross(32006, x1, y1);
    inp_point_state = 0;
    click(300, 300);
    get_point(&x2, &y2);
    scr_mark_delete(32006);
    scr_mark_delete(32005);
    EXPECT_EQ(copy.marked(), 0);
}

// A redraw paints over the snap label the tracking shows: the label is
// put back and taken down with the highlight, so that moving the pointer
// away afterwards draws no label of its own onto the new picture.
TEST_F(ScreenInput, ARedrawOverASnapLabelLeavesNoLabelBehind)
{
    line(100, 100, 400, 100);
    auto kept_clear = view_host.clear_area;
    auto kept_label = view_host.tracking_label;
    view_host.clear_area = [] { PatBlt(cur_drawable->dc, 0, 0, view_px_w, view_px_h, WHITENESS); };
    view_host.tracking_label = inp_label_after_redraw;
    {
        DrawingCopy copy;
        view_redraw();
        const int plain = copy.marked();
        inp_snap_preview_at(view_world_to_px_x(103), view_world_to_px_y(101));
        ASSERT_EQ(inp_snap_label.letter, 'L');
        EXPECT_GT(copy.marked(), plain);   // label and highlight
        view_redraw();
        EXPECT_EQ(inp_snap_label.letter, 0);
        EXPECT_EQ(copy.marked(), plain);
        inp_snap_preview_at(view_world_to_px_x(250), view_world_to_px_y(300));
        EXPECT_EQ(copy.marked(), plain);
    }
    inp_hilite_entity(0, nullptr, 0);
    inp_hilite_entity(0, nullptr, 0);
    view_host.clear_area = kept_clear;
    view_host.tracking_label = kept_label;
}

TEST(InputRules, TheCornerSectorIsTheOneHoldingThePointer)
{
    const double q = M_PI / 4;
    struct Case { double d1, d2, pointer, middle; } cases[] = {
        {0, M_PI / 2, q, q},                    // between the right and the upper ray
        {0, M_PI / 2, 3 * q, 3 * q},            // upper left
        {0, M_PI / 2, -q, -q},                  // lower right
        {0, M_PI / 4, 0.1, M_PI / 8},           // a narrow sector
        {0, M_PI / 4, M_PI / 2, M_PI / 4 + 3 * M_PI / 8},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(std::remainder(inp_sector_middle(c.d1, c.d2, c.pointer) - c.middle, 2 * M_PI), 0, 1e-9)
            << c.pointer;
}

TEST_F(ScreenInput, ACornerSectorPickTakesBothEntitiesAtTheSectorPoint)
{
    EntityNode* h = line(100, 100, 300, 100);
    EntityNode* v = line(200, 20, 200, 250);
    sys_settings[19] |= 0x10;
    inp_sector_mode = 1;
    struct Case { double x, y; int sx, sy; } cases[] = {{204, 103, 1, 1}, {196, 96, -1, -1}, {195, 104, -1, 1}};
    for (const Case& c : cases) {
        ui_post(drawing_window, WM_MOUSEMOVE, 0, at(c.x - 20, c.y - 30));
        click(c.x, c.y);
        uint8_t flag = 1;
        int result = 0;
        double rect[4], x = 0, y = 0;
        EntityNode* n = nullptr;
        ent_sel_kinds = 2 | 4;
        inp_pick_entity("Corner", 0, &flag, &result, rect, &x, &y, &n);
        ASSERT_EQ(result, 1);
        ASSERT_NE(inp_sector_node, nullptr) << c.x;
        EXPECT_TRUE((n == h && inp_sector_node == v) || (n == v && inp_sector_node == h));
        EXPECT_GT((x - 200) * c.sx, 0) << c.x;
        EXPECT_GT((y - 100) * c.sy, 0) << c.y;
        const double* other = inp_sector_node == v ? inp_sector_segment : inp_picked_segment;
        EXPECT_DOUBLE_EQ(other[0], 200);
        EXPECT_EQ(inp_sector_segment_index, 1);
    }
    // Away from the crossing a click takes one entity, also where a second
    // line lies under the box but meets the first far off.
    line(100, 102, 300, 104);
    for (double cx : {260.0, 150.0}) {
        click(cx, 101);
        uint8_t flag = 1;
        int result = 0;
        double rect[4], x = 0, y = 0;
        EntityNode* n = nullptr;
        inp_pick_entity("Corner", 0, &flag, &result, rect, &x, &y, &n);
        EXPECT_NE(n, nullptr) << cx;
        EXPECT_NE(n, v) << cx;
        EXPECT_EQ(inp_sector_node, nullptr) << cx;
    }
    inp_sector_mode = 0;
    sys_settings[19] &= (uint8_t)~0x10;
}

}  // namespace

// ------------------------------------------------------------ level dialogs

#include "command/lev_dialogs.h"
#include "model2d/lev_table.h"

namespace {

class LevelDialogs : public ScreenInput {};

TEST_F(LevelDialogs, ChoicesAndTheAutomaticLevelOptionAnswerWithKeys)
{
    // Keys posted to the drawing area reach the newest dialog.
    key(13);   // Enter on the focused first button
    EXPECT_EQ(lev_choose_colour(), 1);
    EXPECT_EQ(sys_go_on, 1);
    key(27);
    lev_choose_linetype();
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
    inp_break = 0, sys_go_on = 1;

    lev_auto_level = 0;
    key(13);   // OK keeps the choice shown
    lev_auto_option();
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(lev_auto_level, 0);
    lev_auto_level = 1;
    key(13);
    lev_auto_option();
    EXPECT_EQ(lev_auto_level, 1);
    lev_auto_level = 0;
}

TEST_F(LevelDialogs, ANewLevelWith255LevelsIsRefusedWithAMessage)
{
    lev_reset();
    for (int i = 1; i < LEV_MAX; i++) ASSERT_EQ(lev_add("x", 1, 1, -1), 1);
    key(13);   // answers the message box
    EXPECT_EQ(lev_edit_dialog(-1), 0);
    EXPECT_EQ(lev_count(), LEV_MAX);
    lev_reset();
}

}  // namespace

#include "command/weld_ent.h"
#include "model2d/ent_undo.h"

// The entity service deletes as it adds, each its own undo step: one undo
// brings the deleted line back and leaves the added one.
TEST_F(ScreenInput, TheEntityServiceDeletesAsItsOwnUndoStep)
{
    EntityNode* kept = line(50, 50, 150, 50);
    EntityRecord e = {};
    e.type = ENT_LINE, e.colour = 1, e.line_type = 1;
    e.ints[e.n_ints++] = 2;
    for (double v : {50.0, 100.0, 150.0, 100.0}) e.reals[e.n_reals++] = v;
    ASSERT_EQ(weld_ent_add(&e), 0);
    EntityNode* added = ent_list_head;
    int32_t step = ent_undo_step;
    weld_ent_delete(kept);
    EXPECT_EQ(ent_undo_step, step + 1);
    EXPECT_NE(kept->list, ENT_LIST_MAIN);
    EXPECT_EQ(kept->deleted_step, step + 1);
    EXPECT_FALSE(kept->state & ENT_ON_SCREEN);
    ent_undo_redo(0);
    EXPECT_EQ(kept->list, ENT_LIST_MAIN);
    EXPECT_EQ(added->list, ENT_LIST_MAIN);
}
