// The bearings among the rings programs (rollerunit01, selfaligning03,
// needlebearing04, needlebearing05, splitbearing06, crossedroller11), run
// as the main program runs them.
#include "partprog/harness/pph_harness.h"
#include "partprog/shared/tests/bearing_checks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

static const char* const k_bearings[] = {"rollerunit01",    "selfaligning03", "needlebearing04",
                                         "needlebearing05", "splitbearing06", "crossedroller11"};

static std::vector<double> sized(std::vector<double> head, size_t n, std::map<int, double> more)
{
    head.resize(n, 0.0);
    for (auto [i, v] : more) head[i] = v;
    return head;
}

// Catalogue-like rows in the input layout of each program.
static std::vector<double> row_for(const std::string& prog)
{
    if (prog == "rollerunit01")  // d, D, B, c, da, Da; C 9, E 12, dh 14, m 15, w 16, d1 17, D1 18, r1 19, e 21, r2 24
        return sized({50, 90, 44, 1, 60, 80}, 25,
                     {{9, 40}, {12, 80}, {14, 3}, {15, 3}, {16, 6}, {17, 62}, {18, 86}, {19, 1}, {21, 5}, {24, 0.8}});
    if (prog == "selfaligning03")  // d, D, C; d2 8, D2 9, B 10, r 11, Da 12, r3 13, b 18, t 19
        return sized({30, 62, 12}, 20, {{8, 42}, {9, 54}, {10, 20}, {11, 1}, {12, 56}, {13, 0.8}, {18, 4}, {19, 5}});
    if (prog == "needlebearing04")  // d, D, B, r, re, da; F 12, db 14
        return sized({20, 36, 20, 0.6, 0.5, 31}, 15, {{12, 25}, {14, 33}});
    if (prog == "needlebearing05") return {25, 37, 20, 0.6, 0.5, 31};
    if (prog == "splitbearing06")  // d, D, B, r, da, Da; d1 12, D1 13, re 15
        return sized({25, 52, 15, 1, 30, 45}, 16, {{12, 33}, {13, 44}, {15, 0.6}});
    // crossedroller11: d, D, B, r, da, Da; d1 12, re 13, D1 14
    return sized({60, 90, 20, 1, 70, 80}, 15, {{12, 72}, {13, 0.6}, {14, 78}});
}

static std::vector<uint8_t> run(const std::string& prog, int mode, const std::vector<double>& values,
                                std::vector<int32_t> codes = {0})
{
    return bc_run("rings", prog, mode, values, codes);
}

static PphOutput2D view(const std::string& prog, const std::vector<double>& values, std::vector<int32_t> codes = {0})
{
    return bc_view("rings", prog, values, codes);
}

static PphOutput3D model(const std::string& prog, const std::vector<double>& values)
{
    return bc_model("rings", prog, values);
}

TEST(RingBearings, ModelsOfEveryProgram)
{
    struct Case {
        const char* prog;
        int contours, solids, combines;
    } cases[] = {
        {"rollerunit01", 2, 2, 0},    {"selfaligning03", 3, 3, 1}, {"needlebearing04", 2, 2, 0},
        {"needlebearing05", 2, 2, 0}, {"splitbearing06", 2, 2, 0}, {"crossedroller11", 2, 2, 0},
    };
    for (const Case& c : cases) {
        PphOutput3D o = model(c.prog, row_for(c.prog));
        EXPECT_EQ(o.flags, 9) << c.prog;
        EXPECT_EQ(bc_count_contours(o), c.contours) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 3), c.solids) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 6), c.combines) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 4) + bc_count_nodes(o, 5), 0) << c.prog;
        EXPECT_TRUE(bc_every_class_built(o)) << c.prog;
        EXPECT_TRUE(bc_all_finite(o)) << c.prog;
        EXPECT_EQ(o.nodes.back().cls, 8) << c.prog;
        // The model reads no option.
        EXPECT_EQ(run(c.prog, 3, row_for(c.prog), {0}), run(c.prog, 3, row_for(c.prog), {1})) << c.prog;
    }
}

TEST(RingBearings, SelfAligningBearingSlot)
{
    PphOutput3D o = model("selfaligning03", row_for("selfaligning03"));
    // The slot cut out of the ring: one combination, ring 2, slot 3.
    EXPECT_EQ(pph_dump_node(o.nodes[0]), "class 1 combine op 0 target 2 tool 3");
    EXPECT_EQ(pph_dump_node(o.nodes[1]), "class 1 solid 3 kind 2 contour 3 colour 7 value 42");
    std::string m = pph_dump_3d(o);
    EXPECT_TRUE(bc_has(m, "class 1 contour 3 arc centre (3, 0) r 2 450..270\n"));
    EXPECT_TRUE(bc_has(m, "class 1 contour 3 line (3, 2) (-0.4, 2) (-0.4, -2) (3, -2)\n"));
    EXPECT_TRUE(bc_has(m, "class 1 contour 2 line (19, 21) (15.94, 21) (15.94, 27) (16, 27) (16, 30)\n"));
    EXPECT_TRUE(bc_has(m, "class 8 contour 1 line (0, 0) (0, 21) (4, 21) (4, 30.2)\n"));
    // d 30, D 62, C 12: balls of diameter C/2 = 6, 0.23 (D - d) = 7.36
    // being more than half the ring.
    std::string v = pph_dump_2d(view("selfaligning03", row_for("selfaligning03"), {0}));
    EXPECT_TRUE(bc_has(v, "arc c7 t1 l0 centre (7, 23) r 3 0..360\n"));
    EXPECT_TRUE(bc_has(v, "arc c7 t1 l0 centre (13, -23) r 3 0..360\n"));
    EXPECT_TRUE(bc_has(v, "arc c7 t1 l0 centre (3, 0) r 2 450..270\n"));
    EXPECT_TRUE(bc_has(v, "line c7 t1 l0 (1, 21) (4.763932, 21)\n"));
    EXPECT_TRUE(bc_has(v, "arc c7 t1 l0 centre (10, 0) r 26.194827 76.758684..103.241316\n"));
    EXPECT_TRUE(bc_has(v, "  arc centre (7, 23) r 3 221.810315..318.189685\n"));
    // Without a closing choice the points carry the centre lines' pen.
    std::string plain = pph_dump_2d(view("selfaligning03", row_for("selfaligning03"), {2}));
    EXPECT_TRUE(bc_has(plain, "point c1 t7 l1 (4, 28)\n"));
}

TEST(RingBearings, NeedleBearingWallsInWholeUnits)
{
    struct Case {
        const char* prog;
        std::map<int, double> change;
        const char* hole_axis;  // from D/2 + e down to yL
    } cases[] = {
        {"needlebearing04", {}, "line c1 t7 l1 (10, 19) (10, 15.35)\n"},            // D - F = 11: e = 1
        {"needlebearing04", {{12, 30}}, "line c1 t7 l1 (10, 18.2) (10, 17.3)\n"},   // D - F = 6: e = 0.2
        {"needlebearing05", {}, "line c1 t7 l1 (10, 19.5) (10, 15.7)\n"},           // D - d = 12: e = 1
        {"needlebearing05", {{1, 32}}, "line c1 t7 l1 (10, 16.2) (10, 14.75)\n"},    // D - d = 7: e = 0.2
    };
    for (const Case& c : cases) {
        std::vector<double> v = row_for(c.prog);
        for (auto [i, x] : c.change) v[i] = x;
        EXPECT_TRUE(bc_has(pph_dump_2d(view(c.prog, v, {2})), c.hole_axis)) << c.prog << " " << c.hole_axis;
    }
    std::string four = pph_dump_2d(view("needlebearing04", row_for("needlebearing04"), {2}));
    EXPECT_EQ(bc_count(four, "\nhatch "), 4);
    EXPECT_TRUE(bc_has(four, "hatch c1 t1 l0 angle 45 spacing 1.1\n"));   // the end rings, D - F
    EXPECT_EQ(bc_count(four, "angle 135 spacing 0.5\n"), 2);           // e
    // The groove split at the hole walls, whole once more, and whole below.
    EXPECT_TRUE(bc_has(four, "arc c7 t1 l0 centre (10, 19.5) r 1.802776 236.309932..253.897886\n"));
    EXPECT_TRUE(bc_has(four, "arc c7 t1 l0 centre (10, 19.5) r 1.802776 236.309932..303.690068\n"));
    EXPECT_TRUE(bc_has(four, "arc c7 t1 l0 centre (10, -19.5) r 1.802776 56.309932..123.690068\n"));
    EXPECT_TRUE(bc_has(four, "line c7 t1 l0 (0, 17.4) (0, 15.35) (2.1, 15.35) (2.1, 17) (9.5, 17) (9.5, 17.767949)\n"));
    // The end rings start at da/2 when the cage ring would be wider.
    std::vector<double> narrow = row_for("needlebearing04");
    narrow[5] = 27;
    EXPECT_TRUE(bc_has(pph_dump_2d(view("needlebearing04", narrow, {2})), "line c7 t1 l0 (1.22, 13.5) (1.22, 16)"));
    // Without inner ring the model's bore spans 0.15 B to 0.85 B.
    EXPECT_TRUE(bc_has(pph_dump_3d(model("needlebearing05", row_for("needlebearing05"))),
                    "(1.22, 14.3) (3, 14.3) (3, 12.5) (17, 12.5) (17, 14.3) (18.78, 14.3)"));
}

TEST(RingBearings, FaceLinesOfTheOption)
{
    struct Case {
        const char* prog;
        int base, across, pieces;  // records with '2', added by '0' and by '1'
    } cases[] = {
        {"rollerunit01", 55, 9, 8},   {"selfaligning03", 50, 6, 4}, {"needlebearing04", 50, 2, 4},
        {"needlebearing05", 33, 4, 8}, {"splitbearing06", 45, 2, 4}, {"crossedroller11", 35, 2, 4},
    };
    for (const Case& c : cases) {
        for (int code : {0, 1, 2, 5}) {
            PphOutput2D o = view(c.prog, row_for(c.prog), {code});
            int add = code == 0 ? c.across : code == 1 ? c.pieces : 0;
            EXPECT_EQ((int)o.records.size(), c.base + add) << c.prog << " code " << code;
        }
    }
}

TEST(RingBearings, CrossedRollerBearing)
{
    std::string v = pph_dump_2d(view("crossedroller11", row_for("crossedroller11"), {2}));
    EXPECT_EQ(bc_count(v, "spacing 2\n"), 3);  // B = 20
    EXPECT_TRUE(bc_has(v, "line c7 t1 l0 (5, 37.5) (10, 42.5) (15, 37.5) (10, 32.5) (5, 37.5)\n"));
    EXPECT_TRUE(bc_has(v, "line c1 t7 l1 (5, 42.5) (15, 32.5)\n"));
    EXPECT_TRUE(bc_has(v, "line c7 t1 l0 (0, 31) (0, 36) (6.5, 36) (10, 32.5) (13.5, 36) (20, 36) (20, 31)\n"));
    EXPECT_TRUE(bc_has(v, "line c7 t1 l0 (19, 45) (10, 45) (10, 42.5) (13.5, 39) (20, 39) (20, 44)\n"));
    std::string m = pph_dump_3d(model("crossedroller11", row_for("crossedroller11")));
    EXPECT_TRUE(bc_has(m, "class 8 contour 1 line (0, 35) (0, 40)\n"));
    EXPECT_TRUE(bc_has(m, "class 1 contour 2 line (20, 44) (20, 39.75) (19.25, 39) (15, 39) (15, 36) (19.25, 36) "
                       "(20, 35.25) (20, 31)\n"));
}

TEST(RingBearings, RollerUnitGrooveAndRows)
{
    std::string v = pph_dump_2d(view("rollerunit01", row_for("rollerunit01"), {2}));
    // The hole walls meet the groove arc at 49.5 - sqrt(R^2 - 2.25).
    EXPECT_TRUE(bc_has(v, "line c7 t1 l0 (20.5, 44.303848) (20.5, 37.5)\n"));
    EXPECT_TRUE(bc_has(v, "  arc centre (22, 49.5) r 5.408327 286.102114..303.690068\n"
                       "  line (23.5, 44.303848) (23.5, 37.5) (24, 37.5) (24, 40) (42, 40) (42, 44)\n"));
    // The right outside line in reverse inside the hatch.
    EXPECT_TRUE(bc_has(v, "  line (41, 45) (37, 45) (37, 43) (34, 43) (34, 45) (25, 45)\n"));
    EXPECT_TRUE(bc_has(v, "hatch c1 t1 l0 angle 45 spacing 1\n  line (3, 40)"));  // the washers, g = 8
    EXPECT_TRUE(bc_has(v, "line c1 t7 l1 (36, -35) (22, -35)\n"));
    for (double x : {10, 20, 34, 24}) {
        std::string x_text = pph_num(x);
        EXPECT_TRUE(bc_has(v, "line c7 t1 l0 (" + x_text + ", 30) (" + x_text + ", 40)\n")) << x;
    }
    std::string m = pph_dump_3d(model("rollerunit01", row_for("rollerunit01")));
    EXPECT_TRUE(bc_has(m, "class 1 contour 2 arc centre (22, 49.5) r 5.408327 236.309932..303.690068\n"));
    EXPECT_TRUE(bc_has(m, "class 1 contour 2 line (2, 44) (2, 40) (5.2, 40) (5.2, 31) (0, 31) (0, 26) (1.732051, 25) "
                       "(42.267949, 25) (44, 26) (44, 31) (38.8, 31) (38.8, 40) (42, 40) (42, 44)\n"));
}

TEST(RingBearings, SplitInnerRing)
{
    std::string v = pph_dump_2d(view("splitbearing06", row_for("splitbearing06"), {2}));
    // The halves hatched opposite ways, bounded by the split line.
    EXPECT_TRUE(bc_has(v, "hatch c1 t1 l0 angle 45 spacing 1\n  line (0, 13.5) (0, 16.5) (4.526786, 16.5)\n"));
    EXPECT_TRUE(bc_has(v, "hatch c1 t1 l0 angle 135 spacing 1\n  line (15, 13.5) (15, 16.5) (10.473214, 16.5)\n"));
    EXPECT_TRUE(bc_has(v, "  line (7.5, 15.2) (7.5, 12.5)\n  line (7.5, -15.2) (7.5, -12.5)\n"
                       "  arc centre (7.5, 19.25) r 4.05 222.766512..270\n  arc centre (7.5, -19.25) r 4.05 90..137.233488\n"));
    EXPECT_TRUE(bc_has(v, "  arc centre (7.5, 19.25) r 4.05 270..317.233488\n  arc centre (7.5, -19.25) r 4.05 42.766512..90\n"));
    EXPECT_TRUE(bc_has(v, "  arc centre (7.5, 19.25) r 4.05 42.766512..137.233488\n"));
    EXPECT_TRUE(bc_has(v, "point c7 t1 l0 (15, -15)\n"));
}

TEST(RingBearings, SectionsWithoutValuesWriteNoView)
{
    // A hole wider than the groove arc, balls short of the inner ring, a
    // shoulder outside the ball circle: no section, the model as ever.
    struct Case {
        const char* prog;
        std::map<int, double> change;
    } cases[] = {
        {"rollerunit01", {{14, 11}}},
        {"selfaligning03", {{8, 38}}},
        {"splitbearing06", {{12, 20}}},
        {"splitbearing06", {{13, 53}}},
    };
    for (const Case& c : cases) {
        std::vector<double> v = row_for(c.prog);
        for (auto [i, x] : c.change) v[i] = x;
        EXPECT_EQ(view(c.prog, v).records.size(), 0u) << c.prog;
        PphOutput3D o = model(c.prog, v);
        EXPECT_EQ(bc_count_nodes(o, 3), bc_count_nodes(model(c.prog, row_for(c.prog)), 3)) << c.prog;
        EXPECT_TRUE(bc_all_finite(o)) << c.prog;
    }
}

TEST(RingBearings, DegenerateRowsStayFinite)
{
    for (const char* prog : k_bearings) {
        std::vector<std::vector<double>> rows = {{}, row_for(prog), row_for(prog), row_for(prog)};
        std::swap(rows[1][0], rows[1][1]);
        rows[2][2] = 1e6;
        for (double& x : rows[3]) x = 0;
        for (const auto& values : rows) {
            PphOutput2D o2;
            ASSERT_TRUE(pph_decode_2d(run(prog, 2, values, {0}), &o2)) << prog;
            EXPECT_TRUE(bc_all_finite(o2)) << prog;
            PphOutput3D o3;
            ASSERT_TRUE(pph_decode_3d(run(prog, 3, values, {0}), &o3)) << prog;
            EXPECT_TRUE(bc_all_finite(o3)) << prog;
        }
    }
}

TEST(RingBearings, GoldenDumps)
{
    struct Case {
        const char* prog;
        int mode;
        std::vector<int32_t> codes;
        const char* file;
    } cases[] = {
        {"rollerunit01", 2, {0}, "rollerunit01_2d.txt"},       {"selfaligning03", 2, {0}, "selfaligning03_2d.txt"},
        {"needlebearing04", 2, {1}, "needlebearing04_2d.txt"}, {"needlebearing05", 2, {0}, "needlebearing05_2d.txt"},
        {"needlebearing04", 3, {0}, "needlebearing04_3d.txt"}, {"splitbearing06", 2, {1}, "splitbearing06_2d.txt"},
        {"crossedroller11", 2, {0}, "crossedroller11_2d.txt"},
    };
    for (const Case& c : cases)
        bc_expect_golden("rings", c.file, pph_dump_bytes(run(c.prog, c.mode, row_for(c.prog), c.codes)));
}
