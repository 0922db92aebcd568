// The single-row ball bearing programs of the second group, run as the main
// program runs them.
#include "partprog/harness/pph_harness.h"
#include "partprog/shared/tests/bearing_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

// Runs the listed bearing programs on small input rows and checks the records they write. row_for
// builds the inputs, run hands them to bc_run with a mode, and view (mode 2) and model (mode 3)
// decode the bytes for the tests. Many expectations are exact text dumps, so they pin coordinates,
// contour numbers and record order at once. Changing a default in row_for therefore shifts
// expected numbers in several tests. The tests share only this constant list; each one runs the
// programs it needs afresh.
static const char* const k_programs[] = {"ballbearing09", "ballbearing10", "ballbearing11",
                                         "ballbearing12", "ballbearing13", "ballbearing14",
                                         "ballbearing15", "ballbearing16"};

// A 6204-size bearing (d 20, D 47, B 14, r 1) in the layout of each program.
static std::vector<double> row_for(const std::string& prog, double re = 0.8, double ag = 3.28)
{
    // Slots that no layout below fills stay 0, so a row always has 20 values.
    std::vector<double> v(20, 0.0);
    const double head[6] = {20, 47, 14, 1, 25, 42};
    std::copy(head, head + 6, v.begin());
    // ballbearing11 takes its edge radius from slot 15, which holds Dg in the full layout. Filling
    // both layouts would feed it 44.6 as a radius.
    if (prog == "ballbearing11") {
        v[15] = re;
        return v;
    }
    // ballbearing16 maps none of the slots from 12 on, so the zeros there are never read as d1 or
    // D1.
    if (prog == "ballbearing16") return v;
    v[12] = 28.6;  // d1
    v[13] = 38.4;  // D1
    v[14] = re;
    v[15] = 44.6;  // Dg
    v[16] = 52.7;  // Ds
    v[17] = 1.35;  // bg
    v[18] = 1.12;  // bs
    v[19] = ag;
    return v;
}

static std::vector<uint8_t> run(const std::string& prog, int mode, const std::vector<double>& values,
                                std::vector<int32_t> codes = {0})
{
    return bc_run("ballbearings2", prog, mode, values, codes);
}

// sel becomes the single selection code of the run. The check is EXPECT because gtest's fatal
// ASSERT macros need a function returning void; after a failed decode the caller goes on with
// whatever o holds.
static PphOutput2D view(const std::string& prog, const std::vector<double>& values, int sel = 0)
{
    PphOutput2D o;
    std::vector<uint8_t> b = run(prog, 2, values, {sel});
    EXPECT_TRUE(pph_decode_2d(b, &o)) << prog;
    return o;
}

static PphOutput3D model(const std::string& prog, const std::vector<double>& values)
{
    PphOutput3D o;
    EXPECT_TRUE(pph_decode_3d(run(prog, 3, values), &o)) << prog;
    return o;
}

// ---------------------------------------------------------------- 3D

TEST(BallBearings2Model, NodeCountsOfEveryProgram)
{
    // The solids include one per ball. For this row that is 10, so ballbearing10 has 7 + 10 = 17
    // and ballbearing16 has 4 + 10 = 14.
    struct Case {
        const char* prog;
        int contours, solids, combines;
    } cases[] = {
        {"ballbearing09", 5, 14, 0},  {"ballbearing10", 8, 17, 13}, {"ballbearing11", 5, 14, 0},
        {"ballbearing12", 8, 17, 13}, {"ballbearing13", 6, 15, 12}, {"ballbearing14", 6, 15, 12},
        {"ballbearing15", 6, 15, 12}, {"ballbearing16", 5, 14, 0},
    };
    for (const Case& c : cases) {
        PphOutput3D o = model(c.prog, row_for(c.prog));
        // A contour can consist of several line and arc nodes that carry the same number, so a set
        // counts contours instead of nodes.
        std::set<int> contours;
        for (const auto& n : o.nodes)
            if (n.type == 1 || n.type == 2) contours.insert(n.ints[0]);
        EXPECT_EQ(o.flags, 13) << c.prog;
        EXPECT_EQ((int)contours.size(), c.contours) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 3), c.solids) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 6), c.combines) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 5), 0) << c.prog;
        EXPECT_TRUE(bc_all_finite(o)) << c.prog;
        EXPECT_TRUE(bc_every_class_built(o)) << c.prog;
    }
}

TEST(BallBearings2Model, FillingSlotCombinesOnTheOuterRing)
{
    // ballbearing10: solids 4 outer, 5 inner, 6 snap ring, 7 cutter, 8..17 balls.
    PphOutput3D o = model("ballbearing10", row_for("ballbearing10"));
    // The nodes are walked back to front to get the combines in the sequence expected below.
    // Reading them forwards would reverse the list.
    std::vector<std::string> combines;
    for (auto it = o.nodes.rbegin(); it != o.nodes.rend(); ++it)
        if (it->type == 6) combines.push_back(pph_dump_node(*it));
    ASSERT_EQ(combines.size(), 13u);
    // Balls 3 to 10 are solids 10 to 17, hence tool 7 + k. They join the outer ring before the
    // cut, as does the inner ring (solid 5), so the slot goes through both rings.
    for (int k = 3; k <= 10; k++)
        EXPECT_EQ(combines[k - 3], "class 4 combine op 1 target 4 tool " + std::to_string(7 + k));
    EXPECT_EQ(combines[8], "class 4 combine op 1 target 4 tool 5");
    // The cutter is applied with op 0 before balls 1 and 2 (solids 8 and 9) are joined. Its centre
    // is only 2 * 16.75 * sin(9 degrees) = 5.24 from theirs across the axis, less than a ball's
    // 8.1, so joining them earlier would let the slot bite into them. The snap ring comes last for
    // the same kind of result: it stays whole.
    EXPECT_EQ(combines[9], "class 4 combine op 0 target 4 tool 7");
    EXPECT_EQ(combines[10], "class 4 combine op 1 target 4 tool 8");
    EXPECT_EQ(combines[11], "class 4 combine op 1 target 4 tool 9");
    EXPECT_EQ(combines[12], "class 4 combine op 1 target 4 tool 6");
    std::string dump = pph_dump_3d(o);
    // The cutter: half ball at x = 0.6 B, halfway between balls 1 and 2
    // (54 degrees).
    EXPECT_NE(dump.find("class 4 contour 7 arc centre (7, 0) r 4.05 90..180"), std::string::npos);
    // The cutter widens from the ball radius 4.05 to 1.25 * 4.05 = 5.0625 at 1.2 B = 16.8.
    EXPECT_NE(dump.find("class 4 contour 7 line (7, 4.05) (16.8, 5.0625) (16.8, 0)"), std::string::npos);
    // The contour's arc is centred at x = 7, so a move of 1.4 brings it to 8.4 = 0.6 * 14. The
    // other two are 16.75 * cos 54 and 16.75 * sin 54, with 54 = 1.5 * 36 degrees for 10 balls.
    EXPECT_NE(dump.find("class 4 place 7 rotate (0, 0, 0) move (1.4, 9.845403, 13.551035)"), std::string::npos);
}

TEST(BallBearings2Model, EdgeRadiusCapAndGrooveRadius)
{
    for (const char* prog : k_programs) {
        // ballbearing16 has no edge radius input; its plain envelope is checked in the worked
        // example.
        if (std::string(prog) == "ballbearing16") continue;
        std::string dump = pph_dump_3d(model(prog, row_for(prog, 0.8)));
        bool capped = std::string(prog) == "ballbearing09" || std::string(prog) == "ballbearing10" ||
                      std::string(prog) == "ballbearing12";
        // The centre height tells which radius was used: 23.5 - 0.5 = 23 when the input 0.8 is
        // capped, 23.5 - 0.8 = 22.7 when it is taken as given.
        const char* want = capped ? "class 8 contour 1 arc centre (0.5, 23) r 0.5 90..180"
                                  : "class 8 contour 1 arc centre (0.8, 22.7) r 0.8 90..180";
        EXPECT_NE(dump.find(want), std::string::npos) << prog;
    }
    // ag below r: every ring corner gets 0.5, the chamfer stays 0.75.
    std::string dump = pph_dump_3d(model("ballbearing09", row_for("ballbearing09", 0.5, 0.5)));
    EXPECT_NE(dump.find("class 1 contour 2 arc centre (0.5, 10.5) r 0.5 180..270"), std::string::npos);
    // The chamfer follows r and not the reduced corner: 0.75 * 1, from 14.3 - 0.75 = 13.55 up to
    // d1/2 = 14.3.
    EXPECT_NE(dump.find("class 4 contour 4 line (0, 10.5) (0, 13.55) (0.75, 14.3)"), std::string::npos);
    // With ag equal to r the corner keeps the full radius 1, which fixes the boundary case of the
    // rule.
    dump = pph_dump_3d(model("ballbearing09", row_for("ballbearing09", 0.5, 1)));
    EXPECT_NE(dump.find("class 1 contour 2 arc centre (1, 11) r 1 180..270"), std::string::npos);
}

TEST(BallBearings2Model, OpenBearingWorkedExample)
{
    // The ball radius is 4.05 on a pitch radius of 16.75. D1/2 = 19.18 lies 2.43 above the pitch
    // circle, and 2.43 / 4.05 = 0.6 gives beta. The raceway then starts at x = 7 - 3.24 = 3.76.
    std::string dump = pph_dump_3d(model("ballbearing16", row_for("ballbearing16")));
    // D1 = 38.36, w = 3.24, beta = 36.8699; the envelope has no bore and
    // undivided faces.
    EXPECT_NE(dump.find("class 4 contour 3 arc centre (7, 16.75) r 4.05 36.869898..143.130102"), std::string::npos);
    EXPECT_NE(dump.find("class 4 contour 3 line (0, 22.5) (0, 19.93) (0.75, 19.18) (3.76, 19.18)"), std::string::npos);
    EXPECT_NE(dump.find("class 8 contour 1 line (0, 0) (0, 22.5)"), std::string::npos);
    EXPECT_NE(dump.find("class 1 contour 2 line (0, 11) (0, 14.32) (2.95, 14.32) (2.95, 19.18) (0, 19.18) (0, 22.5)"),
              std::string::npos);
    // d = 100, D = 110: 25 balls.
    std::vector<double> row = row_for("ballbearing16");
    // A thin ring section on a large pitch circle leaves room for far more small balls, so 25 is
    // the upper limit of the count. Type 4 nodes are placements, one per ball here.
    row[0] = 100;
    row[1] = 110;
    EXPECT_EQ(bc_count_nodes(model("ballbearing16", row), 4), 25);
}

// ---------------------------------------------------------------- 2D

TEST(BallBearings2View, ShieldsAndRecessLines)
{
    // Areas hatched 0.5 apart: the shields (B/40) and the snap ring (bs).
    struct Case {
        const char* prog;
        std::vector<double> shield_angles;
    } cases[] = {
        {"ballbearing09", {135}}, {"ballbearing12", {45, 135}}, {"ballbearing13", {45}},
        {"ballbearing14", {}},    {"ballbearing15", {45, 135}}, {"ballbearing11", {}},
        {"ballbearing10", {45}},
    };
    // The vectors are compared whole, so drawing order counts too. The same angle can come from
    // different parts: 45 is the snap ring in ballbearing12 but the left shield in ballbearing13.
    for (const Case& c : cases) {
        PphOutput2D o = view(c.prog, row_for(c.prog));
        std::vector<double> angles;
        for (const auto& r : o.records)
            if (r.type == 10 && r.reals[1] == 0.5) angles.push_back(r.reals[0]);
        EXPECT_EQ(angles, c.shield_angles) << c.prog;
        EXPECT_TRUE(bc_all_finite(o)) << c.prog;
    }
    // Left shield only: the first set of recess lines starts at level 0.72
    // on the left and at D1/2 on the right; the second set stands at B/40
    // on the left and at B - B/10 on the right.
    std::vector<std::string> v = bc_dump_lines(view("ballbearing13", row_for("ballbearing13")));
    // Levels are measured from d1/2 = 14.3 towards D1/2 = 19.2, a span of 4.9. Level 0.72 gives
    // 14.3 + 3.528 = 17.828 and level 0.1 gives 14.79. The x values are B/10 = 1.4 and B - B/10 =
    // 12.6.
    auto at = std::find(v.begin(), v.end(), "line c7 t1 l0 (1.4, 17.828) (1.4, 14.79)");
    ASSERT_NE(at, v.end());
    EXPECT_EQ(at[1], "line c7 t1 l0 (1.4, -17.828) (1.4, -14.79)");
    EXPECT_EQ(at[2], "line c7 t1 l0 (12.6, -19.2) (12.6, -14.79)");
    EXPECT_EQ(at[3], "line c7 t1 l0 (12.6, 19.2) (12.6, 14.79)");
    EXPECT_EQ(at[4], "line c7 t1 l0 (0.35, 14.79) (0.35, 14.3)");
    EXPECT_EQ(at[6], "line c7 t1 l0 (12.6, -14.79) (12.6, -14.3)");
}

TEST(BallBearings2View, RightShieldStartsWithTheUpperHalfUnlessTheLeftWasDrawn)
{
    for (auto [prog, upper_first] : {std::pair<const char*, bool>{"ballbearing09", true}, {"ballbearing15", false}}) {
        PphOutput2D o = view(prog, row_for(prog));
        // The loop overwrites last on each match, so the final matching hatch is kept. That is the
        // right shield's area.
        const PphRecord* last = nullptr;
        for (const auto& r : o.records)
            if (r.type == 10 && r.reals[0] == 135 && r.reals[1] == 0.5) last = &r;
        // This must be fatal, since the lines below dereference last. The two checks on ints
        // establish that reals[2] and reals[3] really are the polyline's first x and y.
        ASSERT_NE(last, nullptr) << prog;
        // Boundary element 2 (polyline) of 13 points: its first point.
        ASSERT_EQ(last->ints[2], 2);
        ASSERT_EQ(last->ints[3], 13);
        EXPECT_EQ(last->reals[2], 14) << prog;
        EXPECT_EQ(last->reals[3] > 0, upper_first) << prog;
    }
}

TEST(BallBearings2View, FillingSlotInTheUpperHalfOnly)
{
    PphOutput2D with = view("ballbearing14", row_for("ballbearing14"));
    std::vector<std::string> v = bc_dump_lines(with);
    // yso = (20.8 + 22.5) / 2, ysi = (12.7 + 11) / 2.
    EXPECT_EQ(v[6], "line c7 t1 l0 (7, 20.8) (14, 21.65)");
    // Both edges start at the ball's outline in the middle plane, 16.75 + 4.05 and 16.75 - 4.05,
    // and reach the face x = 14 at the mean with the corner height, 21.65 and 11.85.
    EXPECT_EQ(v[7], "line c7 t1 l0 (7, 12.7) (14, 11.85)");
    for (const auto& r : with.records) {
        if (r.type == 2) {
            // A slot edge is recognised by its ends at x = 7 and x = 14. The size test comes first
            // so that shorter records are not indexed.
            bool slot_line = r.reals.size() == 4 && r.reals[0] == 7 && r.reals[2] == 14;
            EXPECT_FALSE(slot_line && r.reals[1] < 0) << pph_dump_record(r);
        }
    }
    EXPECT_TRUE(bc_all_finite(with));
    // The hatched sections keep their boundaries closed: the inner ring has
    // one piece fewer above than without the slot plus the slot's two.
    PphOutput2D without = view("ballbearing09", row_for("ballbearing09"));
    // The one hatch less is the shield: ballbearing09 has one area at spacing 0.5 and
    // ballbearing14 has none. The slot itself must not add or drop a hatch.
    EXPECT_EQ(pph_count_types(with)[10], pph_count_types(without)[10] - 1);
}

TEST(BallBearings2View, FaceClosingByChoice)
{
    // Choices 0 and 1 each write four records more than choice 2. With choice 2 nothing follows
    // the type 1 records, which is why the last record must be one of them.
    for (const char* prog : {"ballbearing11", "ballbearing16", "ballbearing12"}) {
        size_t n0 = view(prog, row_for(prog), 0).records.size();
        size_t n1 = view(prog, row_for(prog), 1).records.size();
        size_t n2 = view(prog, row_for(prog), 2).records.size();
        EXPECT_EQ(n0, n2 + 4) << prog;
        EXPECT_EQ(n1, n2 + 4) << prog;
        PphOutput2D o = view(prog, row_for(prog), 2);
        EXPECT_EQ(pph_count_types(o)[1], 9) << prog;
        EXPECT_EQ(o.records.back().type, 1) << prog;
    }
}

TEST(BallBearings2View, OpenBearingWorkedExample)
{
    std::vector<std::string> v = bc_dump_lines(view("ballbearing16", row_for("ballbearing16")));
    // A fatal size check, because the fixed indices below would otherwise read past the end.
    ASSERT_EQ(v.size(), 45u);
    EXPECT_EQ(v[22], "line c7 t1 l0 (0, 14.32) (3.76, 14.32)");
    EXPECT_EQ(v[26], "line c7 t1 l0 (0, 19.18) (3.76, 19.18)");
    // The compared length includes the line break, so a spacing such as 10 cannot pass as 1. The
    // boundary that follows in the same entry is not compared.
    EXPECT_EQ(v[30].substr(0, 34), "hatch c1 t1 l0 angle 45 spacing 1\n");
    EXPECT_EQ(v[31].substr(0, 35), "hatch c1 t1 l0 angle 135 spacing 1\n");
}

// ---------------------------------------------------------------- runs

TEST(BallBearings2Runs, DegenerateRowsWriteNoNaN)
{
    // In turn: no values at all, d equal to D so the ring section has no height, d greater than D,
    // and a sound head whose later values are absent.
    std::vector<std::vector<double>> rows = {{}, {20, 20, 14, 1}, {47, 20, 14, 1}, {20, 47, 14, 1}};
    // d1/2 = 6 lies 10.75 below the pitch circle while the ball radius is 4.05. An arcsine or
    // square root based on that ratio would give NaN. This row goes to all programs, so
    // ballbearing11 also gets 44.6 as its edge radius.
    std::vector<double> far = row_for("ballbearing10");
    far[12] = 12;  // d1/2 more than Dw/2 below the pitch circle
    far[13] = 60;
    rows.push_back(far);
    for (const char* prog : k_programs) {
        for (const auto& row : rows) {
            PphOutput2D o2;
            ASSERT_TRUE(pph_decode_2d(run(prog, 2, row), &o2)) << prog;
            EXPECT_TRUE(bc_all_finite(o2)) << prog << " " << row.size();
            PphOutput3D o3;
            ASSERT_TRUE(pph_decode_3d(run(prog, 3, row), &o3)) << prog;
            EXPECT_TRUE(bc_all_finite(o3)) << prog << " " << row.size();
            EXPECT_TRUE(bc_every_class_built(o3)) << prog << " " << row.size();
        }
    }
}

TEST(BallBearings2Runs, GoldenDumps)
{
    // Each program is compared in both modes, giving six files named like ballbearing10_2d.txt.
    // The whole dump is compared, so intended changes in output need new golden files as well.
    for (const char* prog : {"ballbearing10", "ballbearing15", "ballbearing16"}) {
        for (int mode : {2, 3}) {
            std::string file = std::string(prog) + (mode == 2 ? "_2d.txt" : "_3d.txt");
            bc_expect_golden("ballbearings2", file, pph_dump_bytes(run(prog, mode, row_for(prog))));
        }
    }
}
