// Lines from points and files, arcs through three points, corners, extend,
// split, gap, break marks, arcs to circles and unbinding: their rules on
// plain coordinates, then the commands on the real drawing window with
// posted clicks and typed values, comparing the stored records and undoing
// each edit in one step.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "command/cmd_loop.h"
#include "command/tests/inp_fixture.h"
#include "draft2d/tests/command_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_arc3p.h"
#include "draft2d/draw/ed_circle.h"
#include "draft2d/draw/ed_lines.h"
#include "draft2d/draw/ed_polyline.h"
#include "draft2d/edit/ed_corner.h"
#include "draft2d/edit/ed_delete.h"
#include "draft2d/edit/ed_extend.h"
#include "draft2d/edit/ed_pieces.h"
#include "draft2d/edit/ed_split.h"
#include "draft2d/edit/ed_unbind.h"
#include "model2d/asoc_links.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

const double PI = 3.14159265358979323846;

using Reals = std::vector<double>;

// The size check ends this helper and not the calling test, but it does keep the loop from reading
// past the shorter list.
void expect_reals(const Reals& got, const Reals& want, double tol = 1e-9)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "real " << i;
}

// ------------------------------------------------------------------ rules

TEST(SplitRules, ArcsAndPolylines)
{
    double a[5], b[5];
    // An end angle may exceed 360 so that it stays above the start: 350 to 370 passes through 0.
    // The split at 5 degrees ends the first piece at 365, while the second is brought back to 5 to
    // 10.
    const double arc[5] = {0, 0, 10, 350, 370};
    ASSERT_EQ(ed_split_arc(arc, 10 * std::cos(5 * PI / 180), 10 * std::sin(5 * PI / 180), a, b), 1);
    expect_reals(Reals(a, a + 5), {0, 0, 10, 350, 365});
    expect_reals(Reals(b, b + 5), {0, 0, 10, 5, 10});
    // Outside the arc's range, or at its end: refused.
    EXPECT_EQ(ed_split_arc(arc, 0, 10, a, b), 0);
    // The point (10, 0) lies at 0 degrees, the arc's own start, where a split would leave an empty
    // piece.
    const double quarter[5] = {0, 0, 10, 0, 90};
    EXPECT_EQ(ed_split_arc(quarter, 10, 0, a, b), 0);

    double p[512], q[512];
    int na = 0, nb = 0;
    const double poly[6] = {0, 0, 10, 0, 10, 10};
    // At the inner vertex: two polylines meeting there, no point doubled.
    ASSERT_EQ(ed_split_line(poly, 3, 2, 10, 0, p, &na, q, &nb), 1);
    expect_reals(Reals(p, p + 2 * na), {0, 0, 10, 0});
    expect_reals(Reals(q, q + 2 * nb), {10, 0, 10, 10});
    // The pick (4, 3) lies off the line and is dropped onto segment 1 at (4, 0). That foot ends
    // the first piece and starts the second.
    ASSERT_EQ(ed_split_line(poly, 3, 1, 4, 3, p, &na, q, &nb), 1);
    expect_reals(Reals(p, p + 2 * na), {0, 0, 4, 0});
    expect_reals(Reals(q, q + 2 * nb), {4, 0, 10, 0, 10, 10});
    // A foot beyond the picked segment still splits there.
    const double two[4] = {0, 0, 10, 0};
    const double three[6] = {0, 0, 10, 0, 20, 0};
    ASSERT_EQ(ed_split_line(three, 3, 1, 15, 5, p, &na, q, &nb), 1);
    expect_reals(Reals(p, p + 2 * na), {0, 0, 15, 0});
    expect_reals(Reals(q, q + 2 * nb), {15, 0, 10, 0, 20, 0});
    // At the first or last point: refused.
    EXPECT_EQ(ed_split_line(two, 2, 1, 0, 3, p, &na, q, &nb), 0);
    EXPECT_EQ(ed_split_line(poly, 3, 2, 10, 10, p, &na, q, &nb), 0);
}

TEST(GapRules, CirclesArcsAndLines)
{
    // The points lie 20 from the centre, twice the radius, so the gap must be taken from their
    // direction alone.
    auto at = [](double deg) { return std::vector<double>{20 * std::cos(deg * PI / 180), 20 * std::sin(deg * PI / 180)}; };
    const double circle[5] = {0, 0, 10, 0, 360};
    double out[15];
    // On a full circle the shorter way between the two points is cut out. Points at 10 and 100
    // leave 100 to 370. Points at 10 and 300 lose the 70 degrees through 0 and leave 10 to 300,
    // whichever is given first.
    struct Case { double d1, d2, a0, a1; } cases[] = {{10, 100, 100, 370}, {10, 300, 10, 300}, {300, 10, 10, 300}};
    for (const Case& c : cases) {
        ASSERT_EQ(ed_gap_arc(circle, at(c.d1).data(), at(c.d2).data(), out), 1) << c.d1;
        expect_reals(Reals(out, out + 5), {0, 0, 10, c.a0, c.a1});
    }
    const double arc[5] = {0, 0, 10, 30, 120};
    // A gap inside an arc leaves two pieces, written one after the other as five reals each. A
    // point at 150 is outside 30 to 120, and the call returns 0.
    ASSERT_EQ(ed_gap_arc(arc, at(50).data(), at(80).data(), out), 2);
    expect_reals(Reals(out, out + 10), {0, 0, 10, 30, 50, 0, 0, 10, 80, 120});
    EXPECT_EQ(ed_gap_arc(arc, at(50).data(), at(150).data(), out), 0);

    double p[512], q[512];
    int na = 0, nb = 0;
    const double line[6] = {0, 0, 10, 0, 10, 10};
    // The gap points are given against the line's direction, with feet at x = 6 and x = 2. The
    // first piece must still end at 2 and the second start at 6, so the feet are put in order
    // along the line.
    const double g1[2] = {6, 3}, g2[2] = {2, -1};
    ASSERT_EQ(ed_gap_line(line, 3, 1, g1, g2, p, &na, q, &nb), 1);
    expect_reals(Reals(p, p + 2 * na), {0, 0, 2, 0});
    expect_reals(Reals(q, q + 2 * nb), {6, 0, 10, 0, 10, 10});
    // The first point has its foot on the line's start and the second lies past x = 10, the end of
    // the picked segment. The result tells which gap point was refused: -1 for the first, -2 for
    // the second.
    const double at_end[2] = {0, 4}, beyond[2] = {12, 0};
    EXPECT_EQ(ed_gap_line(line, 3, 1, at_end, g2, p, &na, q, &nb), -1);
    EXPECT_EQ(ed_gap_line(line, 3, 1, g1, beyond, p, &na, q, &nb), -2);
}

TEST(BreakRules, MarksAwayFromTheEnds)
{
    double span[64];
    int n = 0;
    // With size 1 the mark at (0, 10) leaves the line at y = 9, swings 1.5 to each side at 9.5 and
    // 10.5, and returns at 11. The other point's foot is at y = 0.5, less than one size from the
    // start, so it gives no mark.
    const double seg[4] = {0, 0, 0, 20};
    const double pts[4] = {3, 10, -1, 0.5};   // one in the middle, one too near the start
    EXPECT_EQ(ed_break_span(seg, pts, 2, 1.0, span, &n, 32), 1);
    // n counts points, not reals: six points fill twelve reals.
    ASSERT_EQ(n, 6);
    expect_reals(Reals(span, span + 12), {0, 0, 0, 9, -1.5, 9.5, 1.5, 10.5, 0, 11, 0, 20});
    // With just the refused point the result is 0, which tells that the segment got no mark.
    EXPECT_EQ(ed_break_span(seg, pts + 2, 1, 1.0, span, &n, 32), 0);
}

// A boundary line through the points of the circle r 10 about the origin at
// the two angles.
ExtendBoundary line_through(double d1, double d2)
{
    // Zeroing leaves is_circle at 0, which makes this boundary a line.
    ExtendBoundary b = {};
    b.seg[0] = 10 * std::cos(d1 * PI / 180), b.seg[1] = 10 * std::sin(d1 * PI / 180);
    b.seg[2] = 10 * std::cos(d2 * PI / 180), b.seg[3] = 10 * std::sin(d2 * PI / 180);
    return b;
}

TEST(ExtendRules, ArcsRunOnToTheFirstCrossingOutside)
{
    // Angles are given in degrees: the arc, its two crossings with the boundary, the picked end,
    // the message and the new arc. For 0 to 90 with crossings at 120 and 240, the end runs on to
    // 120, while the start runs back to 240 and the end is written as 90 + 360 = 450. A crossing
    // inside the arc is passed over: 30 to 90 with 10 and 60 ends at 10 + 360 = 370. When both are
    // inside, message 922 comes back.
    struct Case { double a0, a1, c1, c2; bool near_end; int msg; double e0, e1; } cases[] = {
        {0, 90, 120, 240, true, 0, 0, 120},
        {0, 90, 120, 240, false, 0, 240, 450},
        {30, 90, 50, 70, true, 922, 0, 0},
        {30, 90, 50, 70, false, 922, 0, 0},
        {30, 90, 10, 60, true, 0, 30, 370},
        {30, 90, 10, 60, false, 0, 10, 90},
        {30, 90, 60, 120, false, 0, 120, 450},
        {30, 90, 60, 120, true, 0, 30, 120},
        {10, 350, 10, 200, true, 0, 0, 360},    // reaching its own start: a full circle
        {10, 350, 355, 358, true, 0, 10, 355},
    };
    for (const Case& c : cases) {
        ExtendBoundary b = line_through(c.c1, c.c2);
        const double arc[5] = {0, 0, 10, c.a0, c.a1};
        // The pick lies 5 degrees inside the arc from the end that is to move, which makes that
        // end the nearer one.
        double ang = (c.near_end ? c.a1 - 5 : c.a0 + 5) * PI / 180;
        double out[5];
        int msg = ed_extend_arc(&b, arc, 10 * std::cos(ang), 10 * std::sin(ang), out);
        EXPECT_EQ(msg, c.msg) << c.a0 << ".." << c.a1 << " " << c.c1 << "/" << c.c2 << " " << c.near_end;
        // After a refusal there is no new arc to compare.
        if (msg || c.msg) continue;
        EXPECT_NEAR(out[3], c.e0, 1e-9) << c.a0 << ".." << c.a1 << " " << c.near_end;
        EXPECT_NEAR(out[4], c.e1, 1e-9) << c.a0 << ".." << c.a1 << " " << c.near_end;
    }
}

TEST(ExtendRules, LinesMoveAnEndOrGetAPiece)
{
    ExtendBoundary b = {};
    const double wall[4] = {20, -100, 20, 100};
    std::copy(wall, wall + 4, b.seg);
    double out[64];
    int n = 0, fresh = 0;
    const double one[4] = {0, 0, 10, 0};
    // The pick at x = 8 is nearer to (10, 0), so that end moves to the wall at x = 20. In the next
    // case the pick at 32 is nearer to (30, 0), and the start moves back to 20.
    ASSERT_EQ(ed_extend_line(&b, one, 2, 1, 8, 0, out, &n, &fresh), 0);
    EXPECT_EQ(fresh, 0);
    expect_reals(Reals(out, out + 2 * n), {0, 0, 20, 0});
    const double back[4] = {30, 0, 40, 0};
    ASSERT_EQ(ed_extend_line(&b, back, 2, 1, 32, 0, out, &n, &fresh), 0);
    expect_reals(Reals(out, out + 2 * n), {20, 0, 40, 0});
    // A middle segment: a new two-point line from its nearer end.
    const double poly[8] = {0, 10, 0, 0, 10, 0, 10, -10};
    // Segment 2 runs from (0, 0) to (10, 0). Its ends are shared with its neighbours and stay put;
    // the new piece goes from the crossing (20, 0) to (10, 0), the end nearer the wall.
    ASSERT_EQ(ed_extend_line(&b, poly, 4, 2, 5, 0, out, &n, &fresh), 0);
    EXPECT_EQ(fresh, 1);
    expect_reals(Reals(out, out + 2 * n), {20, 0, 10, 0});
    // Already crossing, or parallel: refused.
    const double across[4] = {0, 0, 30, 0};
    EXPECT_EQ(ed_extend_line(&b, across, 2, 1, 5, 0, out, &n, &fresh), MSG(923));
    const double parallel[4] = {0, 0, 0, 10};
    EXPECT_EQ(ed_extend_line(&b, parallel, 2, 1, 0, 5, out, &n, &fresh), MSG(923));
    // A boundary circle: the crossing beyond the picked end.
    ExtendBoundary c = {};
    c.is_circle = 1;
    const double circle[5] = {0, 0, 50, 0, 360};
    std::copy(circle, circle + 5, c.circle);
    // The x axis meets the circle at -50 and 50. The pick at 9 is by the right end, so the
    // crossing at 50 is taken and the start stays at 0.
    ASSERT_EQ(ed_extend_line(&c, one, 2, 1, 9, 0, out, &n, &fresh), 0);
    expect_reals(Reals(out, out + 2 * n), {0, 0, 50, 0});
}

TEST(PointsFile, NumbersPairsAndTheEnd)
{
    std::vector<double> xy;
    // A number directly before the end of the file is read.
    EXPECT_EQ(ed_read_points("1 2\r\n3\t4", 9, &xy), 0);
    expect_reals(xy, {1, 2, 3, 4});
    // A last number without a partner is dropped without an error.
    EXPECT_EQ(ed_read_points("1 2 3", 5, &xy), 0);
    expect_reals(xy, {1, 2});
    // A result above 0 is the number of the line that could not be read, here 3 for the letter.
    // The pairs from the lines before it stay in the list.
    EXPECT_EQ(ed_read_points("-1.5 .25\n7 8\n9 x 3", 19, &xy), 3);
    expect_reals(xy, {-1.5, 0.25, 7, 8});
    // A leading plus sign, a second decimal point and a number of 21 digits are each refused. The
    // list is started afresh by each call, so it is empty after the last one, which fails on its
    // first number.
    EXPECT_EQ(ed_read_points("1 2\n+3 4\n", 10, &xy), 2);
    EXPECT_EQ(ed_read_points("1 2.3.4\n", 8, &xy), 1);
    EXPECT_EQ(ed_read_points("123456789012345678901 1\n", 24, &xy), 1);
    EXPECT_TRUE(xy.empty());
}

TEST(ArcPieces, HeldAndJoined)
{
    // The count is of stored angles, two for a piece, so two held pieces make 4.
    int held_count = 0;
    double held[4];
    // A first argument of 0 holds nothing, whatever the angles. The next call is refused because
    // 20 to 30 touches neither 0 nor 360, so it cannot be half of an arc cut at the zero angle.
    EXPECT_EQ(ed_arc_piece_hold(0, 0, 10, &held_count, held), 0);
    EXPECT_EQ(ed_arc_piece_hold(1, 20, 30, &held_count, held), 0);
    EXPECT_EQ(ed_arc_piece_hold(1, 0, 10, &held_count, held), 1);
    EXPECT_EQ(ed_arc_piece_hold(1, 100, 360, &held_count, held), 1);
    EXPECT_EQ(ed_arc_piece_hold(1, 0, 5, &held_count, held), 1);   // a third is dropped
    ASSERT_EQ(held_count, 4);
    // Each piece is stored with its free angle first and the 0 or 360 where it was cut second, so
    // 0 to 10 is kept as 10, 0.
    expect_reals(Reals(held, held + 4), {10, 0, 100, 360});
    double a0, a1;
    // The pieces 100 to 360 and 0 to 10 meet at the zero angle and become one arc, whose end is 10
    // + 360 = 370.
    ASSERT_EQ(ed_arc_pieces_join(held_count, held, &a0, &a1), 1);
    EXPECT_DOUBLE_EQ(a0, 100);
    EXPECT_DOUBLE_EQ(a1, 370);
}

// ------------------------------------------------------------------ commands

// The drawing commands' window and keys.
class EditCommands : public DraftCommands {
protected:
    static EntityNode* store(int type, std::initializer_list<double> reals, const std::vector<int>& links = {})
    {
        EntityRecord e = {};
        e.type = (int16_t)type;
        e.colour = e.line_type = 1;
        // A line carries its point count as the first integer, half the number of its reals. The
        // other types stored by these tests get no integers.
        if (type == ENT_LINE) {
            e.n_ints = 2;
            e.ints[0] = (int16_t)(reals.size() / 2);
        }
        for (double v : reals) e.reals[e.n_reals++] = v;
        for (int v : links) e.links[e.n_links++] = (int16_t)v;
        EXPECT_EQ(ent_add(1, 1, &e), 0);
        return ent_list_head;
    }
    // The current entities, oldest first: type and reals.
    struct Ent {
        int type;
        Reals reals;
        std::vector<int> links;
    };
    static std::vector<Ent> entities()
    {
        std::vector<Ent> out;
        for (EntityNode* n = ent_list_tail; n; n = n->newer) {
            // The mask drops the bit above the type number, so entities compare by plain type
            // whatever that bit holds.
            Ent e{n->type & 0x7f, Reals(n->n_reals), {}};
            ent_get_reals(n, e.reals.data(), n->n_reals);
            const int16_t* l = ent_links(n);
            e.links.assign(l, l + n->n_links);
            out.push_back(e);
        }
        return out;
    }
    static int count() { return (int)entities().size(); }
    // Two lines meeting at (100, 100), each picked on its far half.
    static void corner_of_two_lines()
    {
        store(ENT_LINE, {100, 100, 300, 100});
        store(ENT_LINE, {100, 100, 100, 300});
        click(250, 100);
        click(100, 250);
    }
    // Looks through the whole list, for tests where the order of the stored results is not the
    // point. Lists of another length are skipped before any value is read.
    static bool has(const std::vector<Ent>& all, const Reals& want)
    {
        for (const Ent& e : all) {
            if (e.reals.size() != want.size()) continue;
            bool same = true;
            for (size_t i = 0; i < want.size(); ++i) same = same && std::fabs(e.reals[i] - want[i]) < 1e-9;
            if (same) return true;
        }
        return false;
    }
};

TEST_F(EditCommands, FilletOfTwoLinesIsOneUndoStep)
{
    // The input is posted before the command is called, in the order the command will ask for it:
    // two picks, the radius, then Esc to end. The command runs on this thread, so nothing could be
    // posted after it starts.
    corner_of_two_lines();
    ui_type("50\r");
    esc();
    ed_corner(1);
    auto e = entities();
    ASSERT_EQ(e.size(), 3u);
    expect_reals(e[0].reals, {150, 100, 300, 100});
    expect_reals(e[1].reals, {100, 150, 100, 300});
    EXPECT_EQ(e[2].type, ENT_ARC);
    // Radius 50 at the corner (100, 100) puts the centre at (150, 150). The arc touches the lines
    // at (100, 150) and (150, 100), which are 180 and 270 degrees from that centre.
    expect_reals(e[2].reals, {150, 150, 50, 180, 270});
    EXPECT_DOUBLE_EQ(ed_fillet_sizes[0], 50);
    // One undo takes the whole corner back.
    next_command();
    ent_undo_redo(0);
    e = entities();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(has(e, {100, 100, 300, 100}));
    EXPECT_TRUE(has(e, {100, 100, 100, 300}));
}

TEST_F(EditCommands, OnePickInTheSectorOfACrossingTakesBothLines)
{
    store(ENT_LINE, {50, 100, 300, 100});
    store(ENT_LINE, {100, 50, 100, 300});
    // The click lies 4 right of one line and 4 above the other, in the sector where both run to
    // 300. Those sides are kept from x = 120 and y = 120, and the stubs from 50 to the crossing
    // are gone.
    click(104, 104);
    ui_type("20\r");
    esc();
    ed_corner(1);
    auto e = entities();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_TRUE(has(e, {120, 100, 300, 100}));
    EXPECT_TRUE(has(e, {100, 120, 100, 300}));
    EXPECT_TRUE(has(e, {120, 120, 20, 180, 270}));
}

TEST_F(EditCommands, SegmentsOfOneLinePickedAwayFromTheirCornerAreRounded)
{
    // With the pick preview on, as a user has it: the first pick looks for a
    // corner sector, finds a short line beside the segment that meets it
    // nowhere, and takes the segment under the pointer.
    sys_settings[19] |= 0x10;
    store(ENT_LINE, {300, 100, 100, 100, 100, 300});
    // The short line stands 6 beside the first pick and spans its height, so it is near enough to
    // compete for the corner without having one with the segment.
    store(ENT_LINE, {106, 200, 106, 240});
    click(100, 220);
    click(220, 100);
    ui_type("20\r");
    esc();
    ed_corner(1);
    // The setting is shared by the whole program, so the bit is cleared before the checks.
    sys_settings[19] &= (uint8_t)~0x10;
    auto e = entities();
    EXPECT_TRUE(has(e, {120, 120, 20, 180, 270}));
}

TEST_F(EditCommands, CornerSizesOutsideTheirRangesAreAskedAgain)
{
    corner_of_two_lines();
    // Both 0 and 200000 are refused as radii. Each refusal needs its own Enter for the message;
    // without it the next typed value would go to the message instead of the prompt.
    ui_type("0\r");
    ui_type("\r");          // answers message 3995
    ui_type("200000\r");
    ui_type("\r");
    ui_type("20\r");
    esc();
    ed_corner(1);
    auto e = entities();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_NEAR(e[2].reals[2], 20, 1e-9);

    drw_clear_model(0);
    next_command();
    corner_of_two_lines();
    // The first distance belongs to the first picked line: 20 along the horizontal one gives (120,
    // 100), and 30 up the vertical one gives (100, 130).
    ui_type("20,30\r");
    esc();
    ed_corner(2);
    e = entities();
    ASSERT_EQ(e.size(), 3u);
    expect_reals(e[0].reals, {120, 100, 300, 100});
    expect_reals(e[1].reals, {100, 130, 100, 300});
    expect_reals(e[2].reals, {120, 100, 100, 130});

    // Distance and angle: 400 degrees refused, -360 taken.
    drw_clear_model(0);
    next_command();
    corner_of_two_lines();
    // Pressed after the picks, when the sizes are asked for, this changes the second value from a
    // distance to an angle.
    switch_key();
    ui_type("20,400\r");
    ui_type("\r");
    ui_type("20,-360\r");
    esc();
    ed_corner(2);
    e = entities();
    EXPECT_EQ(e.size(), 3u);
    // The angle is kept as typed, sign and full turn included.
    EXPECT_DOUBLE_EQ(ed_chamfer_sizes[1], -360);
}

TEST_F(EditCommands, PlainCornerExtendsBothLines)
{
    store(ENT_LINE, {100, 100, 200, 100});
    store(ENT_LINE, {300, 150, 300, 300});
    click(150, 100);
    click(300, 250);
    esc();
    // The lines do not touch; carried on, they meet at (300, 100). The first grows from x = 200 to
    // 300 and the second down from y = 150 to 100, with no entity added.
    ed_corner(3);
    auto e = entities();
    ASSERT_EQ(e.size(), 2u);
    expect_reals(e[0].reals, {100, 100, 300, 100});
    expect_reals(e[1].reals, {300, 100, 300, 300});
}

// A request as the picks would fill it: segment k of each line.
CornerSide side_of(EntityNode* n, int k, double px, double py)
{
    // Segments count from 1, and segment k takes the reals 2k - 2 to 2k + 1; for k = 3 these are 4
    // to 7. Reading stops at the end of that segment, and the buffer of 64 reals limits k to 31.
    CornerSide s = {};
    s.node = n;
    s.is_arc = (n->type & 0x7f) == ENT_ARC;
    s.seg_no = s.is_arc ? 1 : k;
    s.px = px, s.py = py;
    double r[64];
    ent_get_reals(n, r, s.is_arc ? 5 : 2 * (k + 1));
    if (s.is_arc) s.arc = {r[0], r[1], r[2], r[3], r[4]};
    else s.seg = {r[2 * k - 2], r[2 * k - 1], r[2 * k], r[2 * k + 1]};
    return s;
}

TEST_F(EditCommands, CornerConstructionOnTheUnitFigure)
{
    EntityNode* a = store(ENT_LINE, {0, 0, 10, 0});
    EntityNode* b = store(ENT_LINE, {0, 0, 0, 10});
    CornerRequest rq = {};
    rq.s[0] = side_of(a, 1, 8, 0);
    rq.s[1] = side_of(b, 1, 0, 8);
    rq.sizes[0] = 5;
    // The order of calls matters: first the sides are settled for the given radius, then the
    // fillet is built from them, and then the store step writes it to the drawing.
    ASSERT_EQ(ed_corner_sides(&rq, 5), 1);
    ASSERT_EQ(ed_corner_fillet(&rq, 1), 1);
    ed_corner_store(1, &rq);
    auto e = entities();
    ASSERT_EQ(e.size(), 3u);
    expect_reals(e[0].reals, {5, 0, 10, 0});
    expect_reals(e[1].reals, {0, 5, 0, 10});
    expect_reals(e[2].reals, {5, 5, 5, 180, 270});

    drw_clear_model(0);
    next_command();
    a = store(ENT_LINE, {0, 0, 10, 0});
    b = store(ENT_LINE, {0, 0, 0, 10});
    // The request is cleared because it still holds the nodes and results of the figure just
    // removed.
    rq = {};
    rq.s[0] = side_of(a, 1, 8, 0);
    rq.s[1] = side_of(b, 1, 0, 8);
    rq.sizes[0] = 2, rq.sizes[1] = 3;
    // The radius is 0 here, since a chamfer has none; its distances are read from the sizes.
    ASSERT_EQ(ed_corner_sides(&rq, 0), 1);
    ASSERT_EQ(ed_corner_chamfer(&rq), 1);
    expect_reals({rq.chamfer.x1, rq.chamfer.y1, rq.chamfer.x2, rq.chamfer.y2}, {2, 0, 0, 3});
    // A distance of 2 and 45 degrees: the segment that meets the second
    // line's picked part.
    rq = {};
    // The same two lines can be used again, because the chamfer above was worked out in the
    // request and not stored.
    rq.s[0] = side_of(a, 1, 8, 0);
    rq.s[1] = side_of(b, 1, 0, 8);
    rq.variant = 1;
    // At 45 degrees the cut goes up the second line as far as along the first, 2 and 2.
    rq.sizes[0] = 2, rq.sizes[1] = 45;
    ASSERT_EQ(ed_corner_sides(&rq, 0), 1);
    ASSERT_EQ(ed_corner_chamfer(&rq), 1);
    expect_reals({rq.chamfer.x1, rq.chamfer.y1, rq.chamfer.x2, rq.chamfer.y2}, {2, 0, 0, 2});

    // Parallel lines: no fillet.
    drw_clear_model(0);
    next_command();
    a = store(ENT_LINE, {0, 0, 10, 0});
    b = store(ENT_LINE, {0, 5, 10, 5});
    rq = {};
    rq.s[0] = side_of(a, 1, 8, 0);
    rq.s[1] = side_of(b, 1, 8, 5);
    rq.sizes[0] = 1;
    EXPECT_EQ(ed_corner_sides(&rq, 1), 0);
}

TEST_F(EditCommands, CornerOfALineAndACircle)
{
    // A line that misses the circle: no plain corner, but a fillet of radius 20.
    EntityNode* l = store(ENT_LINE, {0, 0, 100, 0});
    EntityNode* c = store(ENT_ARC, {50, 30, 10, 0, 360});
    CornerRequest rq = {};
    rq.s[0] = side_of(l, 1, 20, 0);
    rq.s[1] = side_of(c, 1, 50, 20);
    // The circle's lowest point is at y = 20 and the line is at y = 0, so with no radius there is
    // no common point and the sides are refused.
    EXPECT_EQ(ed_corner_sides(&rq, 0), 0);
    rq.sizes[0] = 20;
    ASSERT_EQ(ed_corner_sides(&rq, 20), 1);
    ASSERT_EQ(ed_corner_fillet(&rq, 1), 1);
    // The fillet touches the line and the circle: centre 20 above the line,
    // 30 from the circle's centre.
    EXPECT_NEAR(rq.fillet.cy, 20, 1e-9);
    // The fillet lies outside the circle, so the distance between the centres is the sum of the
    // radii, 10 + 20. The sweep below 180 shows that the shorter of the two possible arcs was
    // taken.
    EXPECT_NEAR(geo_dist(rq.fillet.cx, rq.fillet.cy, 50, 30), 30, 1e-9);
    EXPECT_NEAR(rq.fillet.r, 20, 1e-12);
    EXPECT_LT(rq.fillet.a1 - rq.fillet.a0, 180);
}

TEST_F(EditCommands, PlainCornerOfTwoSegmentsOfOnePolyline)
{
    // Segments 1 and 3 of a four-point line: every segment a line of its own.
    EntityNode* p = store(ENT_LINE, {0, 0, 100, 0, 150, 50, 150, 200});
    CornerRequest rq = {};
    rq.s[0] = side_of(p, 1, 20, 0);
    rq.s[1] = side_of(p, 3, 150, 150);
    // Segment 1 lies on y = 0 and segment 3 on x = 150, so they meet at (150, 0), which is not a
    // point of the polyline. Storing breaks it into three lines: the two lengthened segments, with
    // the middle one unchanged between them.
    ASSERT_EQ(ed_corner_sides(&rq, 0), 1);
    ASSERT_EQ(ed_corner_fillet(&rq, 3), 1);
    ed_corner_store(3, &rq);
    auto e = entities();
    ASSERT_EQ(e.size(), 3u);
    expect_reals(e[0].reals, {0, 0, 150, 0});
    expect_reals(e[1].reals, {100, 0, 150, 50});
    expect_reals(e[2].reals, {150, 0, 150, 200});
    // A chamfer where a closed outline starts and ends keeps it one line.
    drw_clear_model(0);
    // The last point repeats the first, so segments 1 and 4 meet at (0, 0), where the outline
    // starts and ends.
    p = store(ENT_LINE, {0, 0, 100, 0, 100, 100, 0, 100, 0, 0});
    rq = {};
    rq.s[0] = side_of(p, 1, 80, 0);
    rq.s[1] = side_of(p, 4, 0, 80);
    rq.sizes[0] = rq.sizes[1] = 10;
    ASSERT_EQ(ed_corner_sides(&rq, 0), 1);
    ASSERT_EQ(ed_corner_chamfer(&rq), 1);
    ed_corner_store(2, &rq);
    e = entities();
    ASSERT_EQ(e.size(), 1u);
    // The cut runs from (0, 10) to (10, 0). The start moves to (10, 0), and that point is repeated
    // at the end, so the outline is closed again with six points.
    expect_reals(e[0].reals, {10, 0, 100, 0, 100, 100, 0, 100, 0, 10, 10, 0});
    // The pair routine keeps the old entities and marks its pieces.
    drw_clear_model(0);
    next_command();
    EntityNode* a = store(ENT_LINE, {0, 0, 100, 0});
    EntityNode* b = store(ENT_LINE, {150, 50, 150, 200});
    Seg2 sa = {0, 0, 100, 0}, sb = {150, 50, 150, 200};
    // The step is noted because the pair routine must leave it alone, which puts the undo step in
    // the hands of its caller.
    int step = ent_undo_step;
    // A segment paired with itself has no corner and gives 0. Nothing is added, or the count of
    // four below would not hold.
    EXPECT_EQ(ed_corner_pair(20, 0, 150, 150, a, a, &sa, &sa, 1, 1), 0);
    ASSERT_EQ(ed_corner_pair(20, 0, 150, 150, a, b, &sa, &sb, 1, 1), 1);
    EXPECT_EQ(ent_undo_step, step);
    e = entities();
    // Two old lines and two new pieces.
    ASSERT_EQ(e.size(), 4u);
    EXPECT_TRUE(ent_list_head->flags & 0x200);
}

TEST_F(EditCommands, ExtendAnArcToAPickedBoundary)
{
    // Boundary x = 50, an arc 0..90 of radius 100 about (100, 100): meets at 120 and 240.
    store(ENT_LINE, {50, 0, 50, 300});
    store(ENT_ARC, {100, 100, 100, 0, 90});
    click(50, 250);
    // Picked at 80 degrees, by the end at 90, so the end runs on to the crossing at 120 and the
    // start stays at 0.
    click(100 + 100 * std::cos(80 * PI / 180), 100 + 100 * std::sin(80 * PI / 180));
    esc();
    ed_extend_to_boundary();
    auto e = entities();
    ASSERT_EQ(e.size(), 2u);
    expect_reals(e[1].reals, {100, 100, 100, 0, 120}, 1e-6);
    next_command();
    ent_undo_redo(0);
    e = entities();
    expect_reals(e[1].reals, {100, 100, 100, 0, 90});
}

TEST_F(EditCommands, SplitALineAndGapAnArc)
{
    store(ENT_LINE, {100, 100, 300, 100}, {0, 5, 2, 0});
    // The first click picks the line and the second gives the place of the split.
    click(250, 100);
    click(180, 100);
    esc();
    ed_split_at_point();
    auto e = entities();
    ASSERT_EQ(e.size(), 2u);
    expect_reals(e[0].reals, {100, 100, 180, 100});
    expect_reals(e[1].reals, {180, 100, 300, 100});
    // The second piece carries the links of the line it was cut from.
    EXPECT_EQ(e[1].links, (std::vector<int>{0, 5, 2, 0}));
    next_command();
    ent_undo_redo(0);
    EXPECT_EQ(count(), 1);

    drw_clear_model(0);
    next_command();
    store(ENT_ARC, {200, 200, 100, 0, 360});
    // The two gap points come first and the circle is picked last. Both gap points lie well
    // outside the radius of 100, so again their direction alone decides. The shorter way, 10 to
    // 90, is cut out and 90 to 370 remains.
    click(400, 200 + 200 * std::tan(10 * PI / 180));       // 10 degrees
    click(200, 400);                                       // 90 degrees
    click(100, 200);                                       // on the circle at 180
    esc();
    ed_cut_gap();
    e = entities();
    ASSERT_EQ(e.size(), 1u);
    expect_reals(e[0].reals, {200, 200, 100, 90, 370}, 0.2);   // the clicks are whole pixels
}

TEST_F(EditCommands, BreakMarksAndArcsToCircles)
{
    // The drawing unit is part of the shared header, so it is kept here and put back before the
    // second half of the test.
    int32_t kept_units = drw_header[DRW_HDR_UNITS];
    drw_header[DRW_HDR_UNITS] = 1;
    store(ENT_LINE, {100, 100, 300, 100}, {0, 5, 2, 0});
    click(120, 100);
    // The second click is 10 off the line; its foot at (200, 100) is the middle of the mark. Enter
    // ends the places for this line and Esc the command.
    click(200, 110);
    enter();
    esc();
    ed_break_marks();
    auto e = entities();
    ASSERT_EQ(e.size(), 1u);
    // The size is read while the unit set above still holds, so that it matches the one the
    // command used.
    double t = ed_break_size();
    expect_reals(e[0].reals, {100, 100, 200 - t, 100, 200 - t / 2, 100 + 1.5 * t, 200 + t / 2, 100 - 1.5 * t,
                              200 + t, 100, 300, 100});
    // A line with break marks loses its links, while the arc made into a circle further down keeps
    // its own.
    EXPECT_TRUE(e[0].links.empty());
    drw_header[DRW_HDR_UNITS] = kept_units;

    drw_clear_model(0);
    next_command();
    store(ENT_ARC, {200, 200, 50, 0, 90}, {0, 7, 2, 0});
    click(200 + 50 * std::cos(PI / 4), 200 + 50 * std::sin(PI / 4));
    enter();
    esc();
    ed_arcs_to_circles();
    e = entities();
    ASSERT_EQ(e.size(), 1u);
    expect_reals(e[0].reals, {200, 200, 50, 0, 360});
    EXPECT_EQ(e[0].links, (std::vector<int>{0, 7, 2, 0}));
}

TEST_F(EditCommands, ArcAndCircleThroughThreePoints)
{
    click(100, 100);
    click(150, 150);
    click(200, 100);
    click(100, 100);
    click(200, 100);
    click(300, 100);     // on a line: message 969
    ui_type("\r");
    esc();
    ed_arc_3points(0);
    auto e = entities();
    ASSERT_EQ(e.size(), 1u);
    // The three points lie on a circle of radius 50 about (150, 100). The arc goes from 0 to 180
    // degrees because it has to pass through the middle point at 90.
    expect_reals(e[0].reals, {150, 100, 50, 0, 180}, 1e-6);
    EXPECT_NEAR(inp_last_length, 50, 1e-9);
    // The refused points on a line used up no undo step.
    EXPECT_EQ(ent_undo_step, 1);

    click(100, 100);
    click(150, 150);
    click(200, 100);
    esc();
    // The same points with argument 1 give the full circle.
    ed_arc_3points(1);
    e = entities();
    ASSERT_EQ(e.size(), 2u);
    expect_reals(e[1].reals, {150, 100, 50, 0, 360}, 1e-6);
}

TEST_F(EditCommands, LinesFromPointsStepBackAndSingleSegments)
{
    click(100, 100);
    click(200, 100);
    click(200, 100);     // the same point again: taken once
    click(250, 250);
    step_back();         // takes (250, 250) back
    click(200, 200);
    enter();
    esc();
    ed_lines_input(0);
    auto e = entities();
    ASSERT_EQ(e.size(), 1u);
    // Three points remain of the five clicks, one dropped as a repeat and one taken back.
    expect_reals(e[0].reals, {100, 100, 200, 100, 200, 200});
    EXPECT_EQ(ent_undo_step, 1);

    drw_clear_model(0);
    next_command();
    uint8_t kept = draw_options;
    // With this option set, each segment is stored as a line of its own, so five points give four
    // entities. The options are shared, so they are restored before the check.
    draw_options |= 0x08;
    click(100, 100);
    click(200, 100);
    click(200, 200);
    click(100, 200);
    click(100, 300);
    enter();
    esc();
    ed_lines_input(0);
    draw_options = kept;
    EXPECT_EQ(count(), 4);
}

TEST_F(EditCommands, ClosingALineThroughTheOptions)
{
    click(100, 100);
    click(200, 100);
    click(200, 200);
    click(100, 200);
    switch_key();
    // The options menu: its second row closes the line.
    // The user waits for the menu however long a loaded machine takes to
    // open it, and ends the input only once it has closed again.
    std::thread user([] {
        int slot = -1;
        // Both waits give up after 120 seconds, so a menu that fails to open cannot hang the test.
        // The unsigned difference stays right when the tick counter wraps.
        DWORD start = GetTickCount();
        while (slot < 0 && GetTickCount() - start < 120000) {
            // Searches from the newest slot down to 1, so slot 0 is not looked at and -1 still
            // means that no menu was found.
            for (int w = win_registry_count - 1; w >= 1 && slot < 0; --w)
                if (win_registry[w].kind == WIN_KIND_POPUP) slot = w;
            Sleep(5);
        }
        // The counter is read before the key is posted. Read afterwards, it might already include
        // the closing, and the wait below would run to its limit.
        int closed = win_closes_done;
        Sleep(20);
        if (slot > 0) ui_post(win_registry[slot].window, WM_CHAR, '2', 1);
        start = GetTickCount();
        while (win_closes_done == closed && GetTickCount() - start < 120000) Sleep(5);
        // Esc is held back until the menu has closed, so that it reaches the line input and not
        // the menu.
        Sleep(50);
        esc();
    });
    ed_lines_input(0);
    // The list is read after the user thread has ended. A thread object destroyed without a join
    // would end the whole program.
    user.join();
    auto e = entities();
    ASSERT_EQ(e.size(), 1u);
    // Closing adds the first point again at the end, which makes four clicks a line of five
    // points.
    expect_reals(e[0].reals, {100, 100, 200, 100, 200, 200, 100, 200, 100, 100});
}

TEST_F(EditCommands, LinesFromAPointsFile)
{
    std::string text;
    // Point i is (i, i mod 7). A line end follows when i is a multiple of 3, so one text line may
    // hold several pairs.
    for (int i = 0; i < 600; ++i) text += std::to_string(i) + " " + std::to_string(i % 7) + (i % 3 ? " " : "\n");
    text.pop_back();     // no line end after the last number
    // Binary mode writes the line ends just as they were built.
    FILE* f = std::fopen("points600.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    // Moves the user origin, so the x values from the file are expected 1000 higher in the
    // drawing.
    view_user_origin[0] = 1000;
    ui_type("points600.txt\r");
    esc();
    ed_lines_input(2);
    auto e = entities();
    // The 600 points are stored as lines of 250, 250 and 100 points, two reals to a point.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].reals.size(), 500u);
    EXPECT_EQ(e[1].reals.size(), 500u);
    EXPECT_EQ(e[2].reals.size(), 200u);
    // The second line starts at point 250, so neighbouring lines share no point. Real 198 of the
    // third is the x of its last point, number 500 + 99 = 599.
    EXPECT_DOUBLE_EQ(e[1].reals[0], 1250);
    EXPECT_DOUBLE_EQ(e[2].reals[198], 1599);
    // Each of the three lines takes an undo step of its own.
    EXPECT_EQ(ent_undo_step, 3);
    std::remove("points600.txt");
}

TEST_F(EditCommands, UnbindDropsTheBindingInOneStep)
{
    // Links come in groups of four, and the second number tells what is linked. The picked line
    // has 5 and 6; its first, 5, is dropped from it and from the arc, while links to 6 stay.
    store(ENT_LINE, {100, 100, 300, 100}, {0, 5, 2, 0, 0, 6, 2, 0});
    store(ENT_ARC, {200, 200, 50, 0, 90}, {0, 5, 2, 0});
    store(ENT_LINE, {100, 300, 300, 300}, {0, 6, 2, 0});
    store(ENT_LINE, {100, 50, 300, 50});
    click(250, 100);
    enter();
    esc();
    asoc_unbind_cmd();
    auto e = entities();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].links, (std::vector<int>{0, 6, 2, 0}));
    EXPECT_TRUE(e[1].links.empty());
    EXPECT_EQ(e[2].links, (std::vector<int>{0, 6, 2, 0}));
    // The command marks entities while it works, and no mark may be left on any of them.
    for (EntityNode* n = ent_list_head; n; n = n->older) EXPECT_EQ(n->state & (ENT_ASOC_MARK_A | ENT_ASOC_MARK_B), 0);
    next_command();
    ent_undo_redo(0);
    e = entities();
    ASSERT_EQ(e.size(), 4u);
    int with5 = 0;
    // After the undo, the picked line and the arc have 5 as their first link again.
    for (const Ent& x : e) with5 += x.links.size() >= 2 && x.links[1] == 5;
    EXPECT_EQ(with5, 2);
}

// The picked entity stands for the parameter group it is a member of,
// wherever the group's tuple lies among its links; with geometry links
// alone, for its first.  Each case: the picked line, a member of group
// g + 2 alone and an entity linked by g + 1 alone, and what each keeps.
TEST_F(EditCommands, UnbindTakesTheGroupAPickedMemberStandsFor)
{
    struct Case {
        const char* name;
        std::vector<int> picked, picked_after, member_after, linked_after;
    };
    // In the first two cases the picked line belongs to group 2, so that group is dropped and the
    // link to 1 stays, in either order. In the last case it has geometry links to 1 and 3, so 1 is
    // dropped from it and from the linked entity, and the member of group 2 is untouched.
    const std::vector<Case> cases = {
        {"geometry link before the group", {0, 1, 2, 0, 1, 2, 2, 0}, {0, 1, 2, 0}, {}, {0, 1, 2, 0}},
        {"group before the geometry link", {1, 2, 2, 0, 0, 1, 2, 0}, {0, 1, 2, 0}, {}, {0, 1, 2, 0}},
        {"geometry links alone", {0, 1, 2, 0, 0, 3, 2, 0}, {0, 3, 2, 0}, {1, 2, 2, 0}, {}},
    };
    // Adds g to the second number of each group of four. Shifts of 0, 10 and 20 keep the cases'
    // numbers apart, so unbinding in one case cannot reach another's entities. An empty list stays
    // empty.
    auto shifted = [](std::vector<int> links, int g) {
        for (size_t i = 1; i < links.size(); i += 4) links[i] += g;
        return links;
    };
    auto links_of = [](EntityNode* n) {
        const int16_t* l = ent_links(n);
        return std::vector<int>(l, l + n->n_links);
    };
    struct Made {
        EntityNode *picked, *member, *linked;
    };
    std::vector<Made> made;
    for (size_t k = 0; k < cases.size(); ++k) {
        const int g = 10 * (int)k;
        // The cases are 60 apart and the lines within a case 20, so a click at y falls on the
        // picked line.
        const double y = 100 + 60 * (double)k;
        Made m{};
        m.picked = store(ENT_LINE, {100, y, 300, y}, shifted(cases[k].picked, g));
        m.member = store(ENT_LINE, {100, y + 20, 300, y + 20}, {1, 2 + g, 2, 0});
        m.linked = store(ENT_LINE, {100, y + 40, 300, y + 40}, {0, 1 + g, 2, 0});
        made.push_back(m);
    }
    // One run of the command handles the three cases: Enter ends each pick and a single Esc ends
    // the command.
    for (size_t k = 0; k < cases.size(); ++k) {
        click(200, 100 + 60 * (double)k);
        enter();
    }
    esc();
    asoc_unbind_cmd();
    for (size_t k = 0; k < cases.size(); ++k) {
        const int g = 10 * (int)k;
        SCOPED_TRACE(cases[k].name);
        // The nodes are read through the pointers kept from before the command, so their links
        // must have been changed in place.
        EXPECT_EQ(links_of(made[k].picked), shifted(cases[k].picked_after, g));
        EXPECT_EQ(links_of(made[k].member), shifted(cases[k].member_after, g));
        EXPECT_EQ(links_of(made[k].linked), shifted(cases[k].linked_after, g));
    }
}

}  // namespace

// The switch of Delete asks whether to delete the whole drawing: Enter takes
// the default, No, and the drawing stays (Esc then ends the command); Yes
// deletes it.
TEST_F(EditCommands, TheWholeDrawingIsDeletedOnlyOnAYes)
{
    auto count = [] {
        int n = 0;
        for (EntityNode* e = ent_list_head; e; e = e->older) ++n;
        return n;
    };
    // The refusal runs first; the model is cleared and filled again for the second round.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        drw_clear_model(0);
        next_command();
        ed_store_circle_axes(0, 0, 10, 5);
        ASSERT_EQ(count(), 4);
        {
            User user([&] {
                switch_key();
                // The question is recognised by its text, so no other dialog can be answered by
                // mistake.
                Shown ask = dialog_where(
                    [](DialogForm* f) { return form_text(f).find(msg_text(MSG(2878))) != std::string::npos; });
                if (yes) press(ask, msg_text(MSG(2854)));
                else post_char(ask.window, 13);
                // Waits until the dialog is gone, so that Esc reaches the command itself. After a
                // Yes no Esc is posted, as the command ends by itself.
                eventually([] { return dlg_count() == 0; });
                if (!yes) esc();
            });
            ed_delete_cmd();
        }
        EXPECT_EQ(count(), yes ? 0 : 4);
    }
}
