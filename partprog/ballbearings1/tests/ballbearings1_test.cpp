// The eight ball bearing programs, run as the main program runs them.
#include "partprog/harness/pph_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

// Catalogue-like rows of a 6204-size bearing (d 20, D 47, B 14) in the input
// layouts of the programs.
static std::vector<double> row_seals(double d1 = 28)
{
    // Slots 0 to 3 hold d, D, B and the corner radius r. The zero fill matters because the
    // builders below overwrite only the slots they need. The default d1 of 28 puts the shoulder at
    // radius 14, inside the ball's reach.
    std::vector<double> v(15, 0.0);
    const double head[6] = {20, 47, 14, 1, 25, 42};
    std::copy(head, head + 6, v.begin());
    v[12] = d1;
    v[13] = 39;
    v[14] = 0.5;
    return v;
}

// Widens the seal row to 25 slots for the snap ring groove. Both parameters sit on rule boundaries
// the tests probe: a3 against the corner radius of 1, and re against the limit of 0.5.
static std::vector<double> row_groove(double a3 = 2.06, double re = 0.5)
{
    std::vector<double> v = row_seals();
    // resize keeps the first fifteen values and zero-fills the rest, so slots 16 and 18, which
    // row_snap uses for the ring itself, stay 0 here.
    v.resize(25, 0.0);
    v[14] = re;
    v[15] = 44.6;  // D3
    v[17] = 1.35;  // b3
    v[19] = a3;
    return v;
}

// Replaces the default d1 in slot 12 with 28.5. Together with the 26.5 in slot 11 it brackets the
// default d2 of 27; RecessedInnerRing passes values on both sides of that bracket.
static std::vector<double> row_recess(double d2 = 27)
{
    std::vector<double> v = row_seals();
    v[9] = d2;
    v[11] = 26.5;
    v[12] = 28.5;
    return v;
}

// Built from zeros, not from row_seals, so slot 13 stays 0. The 0.8 in slot 14 is deliberately
// above 0.5: the 3D test expects it to come out as an edge radius of 0.5. D2 = 41 and d1 = 26 lie
// equally far from the pitch circle, 3.75 on either side of radius 16.75.
static std::vector<double> row_snap(double a3 = 3.28)
{
    std::vector<double> v(25, 0.0);
    const double head[6] = {20, 47, 14, 1, 25, 42};
    std::copy(head, head + 6, v.begin());
    v[12] = 26;
    v[14] = 0.8;
    v[15] = 44.6;  // D3
    v[16] = 52.7;  // D4
    v[17] = 1.35;  // b3
    v[18] = 1.12;  // b4
    v[19] = a3;
    v[24] = 41;    // D2
    return v;
}

// Gives each program a row in its own layout. Programs not named here (01, 04 and 06) take the
// plain seal row, so a new program with another layout needs its own branch.
static std::vector<double> row_for(const std::string& prog)
{
    if (prog == "ballbearing02") return row_groove();
    if (prog == "ballbearing05" || prog == "ballbearing07") return row_recess();
    if (prog == "ballbearing03" || prog == "ballbearing08") return row_snap();
    return row_seals();
}

static const char* const k_programs[] = {"ballbearing01", "ballbearing02", "ballbearing03",
                                         "ballbearing04", "ballbearing05", "ballbearing06",
                                         "ballbearing07", "ballbearing08"};

// Runs one program on raw input bytes, so a test can pass damaged input. The run's success goes to
// exists only when the caller asks for it; this function itself never fails a test.
static std::vector<uint8_t> run_raw(const std::string& prog, const std::vector<uint8_t>& tmp0,
                                    bool* exists = nullptr)
{
    std::string dir = pph_scratch_dir(prog.c_str());
    std::vector<uint8_t> out;
    bool ok = pph_run_part(pph_program_path("ballbearings1", prog.c_str()), dir, tmp0, &out);
    if (exists) *exists = ok;
    return out;
}

// Encodes a row as input and runs it in mode 2 for the drawing or mode 3 for the solid model. It
// uses EXPECT because GoogleTest's ASSERT macros need a function returning void, so after a
// failure the caller still gets whatever bytes were read.
static std::vector<uint8_t> run(const std::string& prog, int mode, const std::vector<double>& values,
                                int sel = 0)
{
    PphInput in;
    in.mode = mode;
    in.values = values;
    in.codes = {sel};
    bool exists = false;
    std::vector<uint8_t> out = run_raw(prog, pph_tmp0_bytes(in), &exists);
    EXPECT_TRUE(exists) << prog << " left no tmp1.fbw: " << pph_last_failure();
    return out;
}

// Mode 2 run, decoded. The same bytes must also pass pph_2d_accepted, so every drawing test checks
// that as well as its own subject.
static PphOutput2D view(const std::string& prog, const std::vector<double>& values, int sel = 0)
{
    PphOutput2D o;
    std::vector<uint8_t> b = run(prog, 2, values, sel);
    EXPECT_TRUE(pph_decode_2d(b, &o)) << prog;
    EXPECT_TRUE(pph_2d_accepted(b)) << prog;
    return o;
}

static PphOutput3D model(const std::string& prog, const std::vector<double>& values)
{
    PphOutput3D o;
    EXPECT_TRUE(pph_decode_3d(run(prog, 3, values), &o)) << prog;
    return o;
}

// Rejects NaN as well as both infinities. These could arise from a square root or division when a
// shoulder line misses the ball.
static bool all_finite(const PphOutput2D& o)
{
    for (const auto& r : o.records)
        for (double v : r.reals)
            if (!std::isfinite(v)) return false;
    return true;
}

static bool all_finite(const PphOutput3D& o)
{
    for (const auto& n : o.nodes)
        for (double v : n.doubles)
            if (!std::isfinite(v)) return false;
    return true;
}

// Makes one string per record in file order, so an index into the result is also the record's
// index in o.records. A hatch string holds line breaks, which is why tests compare only its start.
static std::vector<std::string> dump_lines(const PphOutput2D& o)
{
    std::vector<std::string> v;
    for (const auto& r : o.records) v.push_back(pph_dump_record(r));
    return v;
}

// ---------------------------------------------------------------- 2D

TEST(BallBearings2D, RecordCountsOfEveryProgram)
{
    // The four type counts add up to the total in each row, for example 40 + 14 + 4 + 9 = 67, so a
    // record of any other type would break the test. Program 03 exceeds 08 by two lines and one
    // hatch, the snap ring.
    struct Case {
        const char* prog;
        int total, lines, arcs, hatches, points;
    } cases[] = {
        {"ballbearing01", 67, 40, 14, 4, 9}, {"ballbearing06", 67, 40, 14, 4, 9},
        {"ballbearing05", 67, 40, 14, 4, 9}, {"ballbearing04", 64, 38, 14, 3, 9},
        {"ballbearing07", 64, 38, 14, 3, 9}, {"ballbearing02", 64, 38, 14, 3, 9},
        {"ballbearing03", 48, 26, 10, 3, 9}, {"ballbearing08", 45, 24, 10, 2, 9},
    };
    for (const Case& c : cases) {
        PphOutput2D o = view(c.prog, row_for(c.prog));
        // The result is indexed by record type: 1 point, 2 line, 3 arc, 10 hatch.
        std::vector<int> n = pph_count_types(o);
        EXPECT_EQ((int)o.records.size(), c.total) << c.prog;
        EXPECT_EQ(n[2], c.lines) << c.prog;
        EXPECT_EQ(n[3], c.arcs) << c.prog;
        EXPECT_EQ(n[10], c.hatches) << c.prog;
        EXPECT_EQ(n[1], c.points) << c.prog;
        EXPECT_TRUE(all_finite(o)) << c.prog;
    }
}

TEST(BallBearings2D, SelectionChangesOnlyTheClosingLines)
{
    // Selection 2 leaves the closing lines out, so it is the base for comparison. Selection 0
    // draws each from the corner down to the axis, and selection 1 only over the height of the
    // corner radius, from 10 to 11.
    for (const char* prog : {"ballbearing01", "ballbearing03"}) {
        std::vector<std::string> v0 = dump_lines(view(prog, row_for(prog), 0));
        std::vector<std::string> v1 = dump_lines(view(prog, row_for(prog), 1));
        std::vector<std::string> v2 = dump_lines(view(prog, row_for(prog), 2));
        // These sizes must hold before the erase and the indexing below. For ballbearing01 they
        // are 67 and 63 records, which puts the closing lines at index 54.
        ASSERT_EQ(v0.size(), v2.size() + 4) << prog;
        ASSERT_EQ(v1.size(), v0.size()) << prog;
        // The four closing lines sit just before the nine reference points.
        size_t at = v2.size() - 9;
        std::vector<std::string> v0_without = v0;
        v0_without.erase(v0_without.begin() + (long)at, v0_without.begin() + (long)at + 4);
        EXPECT_EQ(v0_without, v2) << prog;
        double r = 1, d = 20;
        EXPECT_EQ(v0[at], "line c7 t1 l0 (0, " + pph_num(d / 2 + r) + ") (0, 0)") << prog;
        EXPECT_EQ(v1[at], "line c7 t1 l0 (0, 10) (0, 11)") << prog;
        EXPECT_EQ(v1[at + 3], "line c7 t1 l0 (14, -10) (14, -11)") << prog;
    }
}

TEST(BallBearings2D, SameProgramsGiveTheSameBytes)
{
    // Raw bytes are compared, not dumps, so differences that rounding in a dump would hide also
    // count.
    for (int mode : {2, 3}) {
        for (double d1 : {28.0, 30.0}) {
            EXPECT_EQ(run("ballbearing06", mode, row_seals(d1)), run("ballbearing01", mode, row_seals(d1)))
                << "mode " << mode << " d1 " << d1;
        }
    }
}

// Every line and point below the axis is the mirror image of one above it.
TEST(BallBearings2D, LowerHalfMirrorsTheUpperHalf)
{
    for (const char* prog : k_programs) {
        PphOutput2D o = view(prog, row_for(prog));
        // Every shape goes into one set as drawn and into the other with its y values negated. The
        // two sets are equal only if each shape has a partner across the axis. Multisets are used
        // so that duplicates must match in number too.
        std::multiset<std::vector<double>> shapes, mirrored;
        // Coordinates alternate x and y, so the odd indices are the y values. Point order is kept,
        // which means a mirrored line must run through its points in the same order as the
        // original. A shape lying wholly on the axis is its own mirror and is skipped.
        auto add = [&](const std::vector<double>& xy) {
            bool on_axis = true;
            for (size_t i = 1; i < xy.size(); i += 2) on_axis = on_axis && xy[i] == 0;
            if (on_axis) return;
            std::vector<double> m = xy;
            for (size_t i = 1; i < m.size(); i += 2) m[i] = m[i] == 0 ? 0 : -m[i];
            std::vector<double> k = xy;
            for (size_t i = 1; i < k.size(); i += 2) k[i] = k[i] == 0 ? 0 : k[i];
            shapes.insert(k);
            mirrored.insert(m);
        };
        for (const auto& r : o.records) {
            // Arcs and hatches are left out because negating every second real only mirrors plain
            // coordinate lists; an arc also carries a radius and angles.
            if (r.type == 1 || r.type == 2) add(r.reals);
        }
        EXPECT_EQ(shapes, mirrored) << prog;
    }
}

TEST(BallBearings2D, WorkedExampleOfTheSealedBearing)
{
    // The ball centre is at x = B/2 = 7 and y = (20 + 47)/4 = 16.75, with radius 4.05. The
    // shoulder at y = 14 lies 2.75 below it, so the half chord is sqrt(4.05² - 2.75²) = sqrt(8.84)
    // = 2.973214.
    std::vector<std::string> v = dump_lines(view("ballbearing01", row_seals()));
    ASSERT_EQ(v.size(), 67u);
    // The shoulders end where the line d1/2 meets the ball: 7 -+ 2.973214.
    EXPECT_EQ(v[22], "line c7 t1 l0 (0, 14) (4.026786, 14)");
    EXPECT_EQ(v[24], "line c7 t1 l0 (14, 14) (9.973214, 14)");
    EXPECT_EQ(v[16], "arc c7 t1 l0 centre (7, 16.75) r 4.05 0..360");
    // Ring hatches 1.0 apart (size 6.667), seal hatches 0.5 (size 0.35).
    EXPECT_EQ(v[38].substr(0, 34), "hatch c1 t1 l0 angle 45 spacing 1\n");
    EXPECT_EQ(v[39].substr(0, 35), "hatch c1 t1 l0 angle 135 spacing 1\n");
    EXPECT_EQ(v[44].substr(0, 36), "hatch c1 t1 l0 angle 45 spacing 0.5\n");
    EXPECT_EQ(v[45].substr(0, 37), "hatch c1 t1 l0 angle 135 spacing 0.5\n");
    EXPECT_EQ(v[46], "line c7 t1 l0 (1.4, 17.96) (1.4, 14.55)");
}

TEST(BallBearings2D, SnapRingGrooveAndCornerRadius)
{
    // a3 below r: every corner radius becomes 0.5.
    for (const char* prog : {"ballbearing02", "ballbearing03"}) {
        std::vector<double> row = std::string(prog) == "ballbearing02" ? row_groove(0.8) : row_snap(0.8);
        PphOutput2D o = view(prog, row);
        // An arc's reals start with centre x, centre y and radius, so reals[2] is the radius.
        // Exact comparison works because 0.5 and 1.0 have exact binary forms.
        int small = 0, catalogue = 0;
        for (const auto& r : o.records) {
            if (r.type != 3) continue;
            small += r.reals[2] == 0.5;
            catalogue += r.reals[2] == 1.0;
        }
        EXPECT_EQ(small, 8) << prog;
        EXPECT_EQ(catalogue, 0) << prog;
        // The groove starts at a3 = 0.8 and is b3 = 1.35 wide, ending at 2.15. Its floor is D3/2 =
        // 22.3. The outline runs from 0.5 to 13.5 because the reduced corner radius is taken off
        // both ends of the width 14.
        EXPECT_EQ(pph_dump_record(o.records[0]),
                  "line c7 t1 l0 (0.5, 23.5) (0.8, 23.5) (0.8, 22.3) (2.15, 22.3) (2.15, 23.5) (13.5, 23.5)")
            << prog;
    }
    // a3 equal to r keeps r.
    PphOutput2D o = view("ballbearing03", row_snap(1.0));
    EXPECT_EQ(o.records[2].reals[2], 1.0);
}

TEST(BallBearings2D, SnapRingBearingWorkedExample)
{
    std::vector<std::string> v3 = dump_lines(view("ballbearing03", row_snap()));
    std::vector<std::string> v8 = dump_lines(view("ballbearing08", row_snap()));
    // The snap ring: its outline, its mirror, its hatched section.
    EXPECT_EQ(v3[6], "line c7 t1 l0 (3.28, 22.3) (4.4, 22.3) (4.4, 26.35) (3.28, 26.35) (3.28, 22.3)");
    EXPECT_EQ(v3[8].substr(0, 39), "hatch c1 t1 l0 angle 45 spacing 0.5\n  l");
    // Taking out records 6 to 8 must leave exactly the drawing of program 08, so the ring may not
    // alter any other record. Later indices differ by three between the two programs.
    std::vector<std::string> without = v3;
    without.erase(without.begin() + 6, without.begin() + 9);
    EXPECT_EQ(without, v8);
    // xs = 1.5297 for d1 = 26; yo = 20.5.
    EXPECT_EQ(v8[22], "line c7 t1 l0 (0, 13) (5.470294, 13)");
    EXPECT_EQ(v8[26], "line c7 t1 l0 (0, 20.5) (5.470294, 20.5)");
    EXPECT_EQ(v8[29], "line c7 t1 l0 (14, -20.5) (8.529706, -20.5)");
}

TEST(BallBearings2D, RecessedInnerRing)
{
    struct Case {
        double d2, y;
    } cases[] = {{27, 13.5}, {30, 14.25}, {20, 13.25}};
    // A d2 of 27 is used as given, at radius 13.5. The value 30 comes out as 14.25, half of slot
    // 12, and 20 as 13.25, half of slot 11, so d2 is held between those two diameters.
    for (const Case& c : cases) {
        PphOutput2D o = view("ballbearing05", row_recess(c.d2));
        const PphRecord& shoulder = o.records[22];
        // These checks come first because reals[5], the y of the third point, exists only in a
        // line with enough points.
        ASSERT_EQ(shoulder.type, 2);
        ASSERT_EQ(shoulder.ints[0], 4);
        EXPECT_DOUBLE_EQ(shoulder.reals[1], c.y) << c.d2;
        // d1 = Dpw - 0.6 Dw = 28.64 from the ball size, not from the row.
        EXPECT_DOUBLE_EQ(shoulder.reals[5], 14.32) << c.d2;
    }
}

TEST(BallBearings2D, ShoulderMissingTheBallDropsTheGrooveArcs)
{
    // d1/2 far below the ball: both crossings are 0 and the groove arcs,
    // whose ends then coincide, are left out of the hatch boundaries.
    PphOutput2D o = view("ballbearing01", row_seals(21));
    ASSERT_EQ(o.records.size(), 67u);
    EXPECT_TRUE(all_finite(o));
    const PphRecord& inner = o.records[38];
    ASSERT_EQ(inner.type, 10);
    EXPECT_EQ(std::count(inner.ints.begin() + 2, inner.ints.end(), 3), 4);  // corner arcs only
}

// ---------------------------------------------------------------- 3D

TEST(BallBearings3D, NodeCountsAndClasses)
{
    // Ten balls account for ten of the 14 solids. Program 03 has two more contours and two more
    // solids for the snap ring, one of each in classes 1 and 4, which makes 58 nodes instead of
    // 54.
    struct Case {
        const char* prog;
        int nodes, contours, solids;
    } cases[] = {
        {"ballbearing01", 54, 5, 14}, {"ballbearing02", 54, 5, 14}, {"ballbearing04", 54, 5, 14},
        {"ballbearing05", 54, 5, 14}, {"ballbearing06", 54, 5, 14}, {"ballbearing07", 54, 5, 14},
        {"ballbearing03", 58, 7, 16}, {"ballbearing08", 54, 5, 14},
    };
    for (const Case& c : cases) {
        PphOutput3D o = model(c.prog, row_for(c.prog));
        EXPECT_EQ(o.flags, 13) << c.prog;
        EXPECT_EQ((int)o.nodes.size(), c.nodes) << c.prog;
        std::set<int> contours;
        int solids = 0;
        for (const auto& n : o.nodes) {
            // One contour can consist of several line and arc nodes, so the distinct contour
            // numbers are counted, not the nodes.
            if (n.type == 1 || n.type == 2) contours.insert(n.ints[0]);
            if (n.type == 3) solids++;
            EXPECT_TRUE(n.type >= 1 && n.type <= 4) << c.prog;
        }
        EXPECT_EQ((int)contours.size(), c.contours) << c.prog;
        EXPECT_EQ(solids, c.solids) << c.prog;
        EXPECT_TRUE(all_finite(o)) << c.prog;
        // Newest first: the last ball's placement heads the file, the
        // envelope's first arc ends it.
        EXPECT_EQ(o.nodes.front().type, 4) << c.prog;
        EXPECT_EQ(o.nodes.back().cls, 8) << c.prog;
    }
}

TEST(BallBearings3D, BallsOnThePitchCircle)
{
    PphOutput3D o = model("ballbearing01", row_seals());
    // The pointers refer into o.nodes, so o must stay alive and unchanged while they are used.
    std::vector<const PphNode*> places;
    for (const auto& n : o.nodes)
        if (n.type == 4) places.push_back(&n);
    ASSERT_EQ(places.size(), 10u);
    std::reverse(places.begin(), places.end());  // creation order
    for (size_t i = 0; i < places.size(); i++) {
        const auto& d = places[i]->doubles;
        // A placement names the solid it moves. Four solids come before the balls, so the first
        // ball is number 5.
        EXPECT_EQ(places[i]->ints[0], 5 + (int)i);
        EXPECT_EQ(d[0], 0);
        EXPECT_EQ(d[3], 7);
        EXPECT_NEAR(std::hypot(d[4], d[5]), 16.75, 1e-12);
        // Balls are 36 degrees apart, the first at 36 and not at 0. remainder folds the expected
        // angle into the range atan2 returns: the sixth ball, at 216 degrees, is expected at -144.
        EXPECT_NEAR(std::atan2(d[5], d[4]), std::remainder((double)(i + 1) * 0.628318530717958, 6.283185307179586), 1e-9);
    }
}

TEST(BallBearings3D, SameBuildsForTheSealVariants)
{
    // These pairs differ in the drawing, with 64 records against 67, but must agree byte for byte
    // as solids.
    EXPECT_EQ(run("ballbearing04", 3, row_seals()), run("ballbearing01", 3, row_seals()));
    EXPECT_EQ(run("ballbearing07", 3, row_recess()), run("ballbearing05", 3, row_recess()));
    // Selection codes do not change the 3D build.
    EXPECT_EQ(run("ballbearing01", 3, row_seals(), 1), run("ballbearing01", 3, row_seals(), 0));
}

TEST(BallBearings3D, SnapRingBearingWorkedExample)
{
    std::string dump = pph_dump_3d(model("ballbearing03", row_snap()));
    // Grooves at 67.8084 degrees (xs = 1.529706), the first ball at (7, 13.5510, 9.8454).
    EXPECT_NE(dump.find("class 4 contour 4 arc centre (7, 16.75) r 4.05 67.808393..112.191607"), std::string::npos);
    // The lower groove has the span of the upper one turned by 180 degrees, because both shoulders
    // are equally far from the ball centre.
    EXPECT_NE(dump.find("class 4 contour 6 arc centre (7, 16.75) r 4.05 247.808393..292.191607"), std::string::npos);
    // The first ball is solid 7 here, not 5, since the two snap ring solids come earlier. Its
    // position is 16.75 times the cosine and sine of 36 degrees.
    EXPECT_NE(dump.find("class 4 place 7 rotate (0, 0, 0) move (7, 13.551035, 9.845403)"), std::string::npos);
    // The snap ring is a solid of classes 1 and 4.
    EXPECT_NE(dump.find("class 1 solid 3 kind 1 contour 3 colour 7 value 0"), std::string::npos);
    EXPECT_NE(dump.find("class 4 solid 6 kind 1 contour 5 colour 7 value 0"), std::string::npos);
    EXPECT_NE(dump.find("class 4 solid 5 kind 1 contour 6 colour 7 value 0"), std::string::npos);
    // Envelope edge radius at most 0.5.
    EXPECT_NE(dump.find("class 8 contour 1 arc centre (0.5, 23) r 0.5 90..180"), std::string::npos);
}

TEST(BallBearings3D, GrooveRulesOfTheSealedSnapRingBearing)
{
    // a3 below r: corner radius 0.5 in classes 1 and 4, the chamfer stays
    // 0.75; re above 0.5 is cut to 0.5, below it is kept.
    std::string dump = pph_dump_3d(model("ballbearing02", row_groove(0.8, 1.0)));
    EXPECT_NE(dump.find("class 1 contour 2 arc centre (0.5, 10.5) r 0.5 180..270"), std::string::npos);
    // The chamfer runs from radius 14 - 0.75 = 13.25 at the face to the full shoulder at x = 0.75,
    // unaffected by the reduced corner radius.
    EXPECT_NE(dump.find("class 4 contour 4 line (0, 10.5) (0, 13.25) (0.75, 14)"), std::string::npos);
    EXPECT_NE(dump.find("class 8 contour 1 arc centre (0.5, 23) r 0.5 90..180"), std::string::npos);
    dump = pph_dump_3d(model("ballbearing02", row_groove(2.06, 0.3)));
    EXPECT_NE(dump.find("class 8 contour 1 arc centre (0.3, 23.2) r 0.3 90..180"), std::string::npos);
    EXPECT_NE(dump.find("class 1 contour 2 arc centre (1, 11) r 1 180..270"), std::string::npos);
}

TEST(BallBearings3D, DegenerateShouldersWriteNoNaN)
{
    // d1/2 more than Dw/2 below the pitch circle; D2/2 far above it.
    std::vector<double> seals = row_seals(12);
    std::vector<double> snap = row_snap();
    snap[12] = 12;
    snap[24] = 60;
    for (auto [prog, row] : {std::pair<const char*, std::vector<double>>{"ballbearing01", seals},
                             {"ballbearing03", snap}}) {
        PphOutput3D o = model(prog, row);
        EXPECT_TRUE(all_finite(o)) << prog;
        EXPECT_EQ(o.nodes.size(), std::string(prog) == "ballbearing03" ? 58u : 54u) << prog;
    }
}

TEST(BallBearings3D, BallCount)
{
    struct Case {
        double d, D;
        int z;
    } cases[] = {{20, 47, 10}, {400, 500, 25}, {0, 10, 4}};
    // Each ball adds two nodes, a solid and its placement, to 34 fixed ones: 10 balls give 54 and
    // 25 give 84. The last case shows that a bore of 0 still builds, with 4 balls.
    for (const Case& c : cases) {
        std::vector<double> row = row_seals();
        row[0] = c.d;
        row[1] = c.D;
        PphOutput3D o = model("ballbearing01", row);
        EXPECT_EQ((int)o.nodes.size(), 34 + 2 * c.z) << c.d << " " << c.D;
    }
}

// ---------------------------------------------------------------- runs

TEST(BallBearingRuns, GoldenDumps)
{
    struct Case {
        const char* prog;
        int mode;
        const char* file;
    } cases[] = {
        {"ballbearing01", 2, "ballbearing01_2d.txt"},
        {"ballbearing01", 3, "ballbearing01_3d.txt"},
        {"ballbearing03", 2, "ballbearing03_2d.txt"},
        {"ballbearing03", 3, "ballbearing03_3d.txt"},
    };
    std::string src = getenv("QUORLIN_SOURCE_DIR") ? getenv("QUORLIN_SOURCE_DIR") : ".";
    for (const Case& c : cases) {
        std::string got = pph_dump_bytes(run(c.prog, c.mode, row_for(c.prog)));
        std::vector<uint8_t> want;
        std::string path = src + "/partprog/ballbearings1/tests/golden/" + c.file;
        pph_read_file(path, &want);  // a missing file compares as empty
        std::string want_text(want.begin(), want.end());
        // Carriage returns are removed so that a golden file checked out with Windows line ends
        // still matches.
        want_text.erase(std::remove(want_text.begin(), want_text.end(), '\r'), want_text.end());
        if (got != want_text) {
            // On a mismatch the new dump is saved under the golden file's name, ready to be
            // compared with it or to replace it after an intended change. The failure is not
            // fatal, so the remaining cases still run.
            std::string out = std::string(getenv("QUORLIN_TEST_DIR") ? getenv("QUORLIN_TEST_DIR") : ".") + "/" + c.file;
            pph_write_file(out, std::vector<uint8_t>(got.begin(), got.end()));
            ADD_FAILURE() << c.file << " differs; this run's dump is in " << out;
        }
    }
}

TEST(BallBearingRuns, MissingOrShortInputLeavesNoOutput)
{
    for (const char* prog : k_programs) {
        std::string dir = pph_scratch_dir(prog);
        // An old output is planted first, so the test proves that a run without input removes it.
        // Otherwise a caller could take a previous result for the current one. The run still
        // returns 0, so the absence of the file is the only sign of failure.
        const std::vector<uint8_t> stale = {2, 0, 0, 0};
        pph_write_file(dir + "/tmp1.fbw", stale);
        EXPECT_EQ(pph_run_program(pph_program_path("ballbearings1", prog), dir), 0) << prog;
        EXPECT_FALSE(pph_file_exists(dir + "/tmp1.fbw")) << prog;
        PphInput in;
        in.values = row_for(prog);
        std::vector<uint8_t> b = pph_tmp0_bytes(in);
        // Cuts the last 12 bytes off otherwise valid input, so the data ends before it is
        // complete.
        b.resize(b.size() - 12);
        // Starts as true so that the false expected below can only come from the run.
        bool exists = true;
        run_raw(prog, b, &exists);
        EXPECT_FALSE(exists) << prog;
    }
}

TEST(BallBearingRuns, ShortRowsAndEmptyRowsStayFinite)
{
    for (const char* prog : k_programs) {
        for (size_t n : {0u, 6u, 15u}) {
            std::vector<double> row = row_for(prog);
            // min keeps resize from lengthening a row. At 15 a seal row stays whole, while a
            // 25-slot row loses its groove and snap ring values; at 6 only the leading sizes
            // remain, and at 0 nothing does. run still expects an output file in each case.
            row.resize(std::min(n, row.size()));
            for (int mode : {2, 3}) {
                std::vector<uint8_t> b = run(prog, mode, row);
                EXPECT_NE(pph_dump_bytes(b), "malformed\n") << prog << " " << n << " mode " << mode;
                if (mode == 2) {
                    PphOutput2D o;
                    if (pph_decode_2d(b, &o)) {
                        EXPECT_TRUE(all_finite(o)) << prog << " " << n;
                    }
                } else {
                    PphOutput3D o;
                    if (pph_decode_3d(b, &o)) {
                        EXPECT_TRUE(all_finite(o)) << prog << " " << n;
                    }
                }
            }
        }
    }
}

TEST(BallBearingRuns, ProgramsAreWindowsGuiPrograms)
{
    for (const char* prog : k_programs) {
        std::vector<uint8_t> exe;
        ASSERT_TRUE(pph_read_file(pph_program_path("ballbearings1", prog), &exe)) << prog;
        ASSERT_GT(exe.size(), 0x200u);
        // The four bytes at 0x3c hold the little-endian offset of the PE header. The top byte is
        // cast before the shift because a shift by 24 in plain int could reach the sign bit.
        uint32_t pe = exe[0x3c] | (exe[0x3d] << 8) | (exe[0x3e] << 16) | ((uint32_t)exe[0x3f] << 24);
        ASSERT_LT(pe + 0x5e, exe.size());
        // The subsystem field lies 0x5c past the PE signature: 4 bytes of signature, 20 of file
        // header and 68 into the optional header. The value 2 means a Windows GUI program, for
        // which Windows opens no console window.
        EXPECT_EQ(exe[pe + 0x5c] | (exe[pe + 0x5d] << 8), 2) << prog << ": not the GUI subsystem";
    }
}
