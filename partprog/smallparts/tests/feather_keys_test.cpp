// The round-ended feather keys (smallpart01, 02, 05) and the keyway with
// tapped holes (smallpart06), run as the main program runs them.
#include "partprog/smallparts/tests/spt_test_runs.h"
#include "partprog/suite/pps_checks.h"

static FstProgram prog(const char* name)
{
    return FstProgram{"smallparts", name};
}

// b, h, c, L, D, d, t: a 16 x 10 key, 80 long, counterbores 10 / 6.6, 5.4 deep.
static std::vector<double> key(double L = 80)
{
    return {16, 10, 0.6, L, 10, 6.6, 5.4};
}
// b, -, -, L, t1, t2, M, P, T: its keyway with M6 holes 12 deep.
static std::vector<double> keyway(double L = 80)
{
    return {16, 0, 0, L, 6, 4.3, 6, 1, 12};
}

// Hole centres of a view: the x of each counterbore's floor line.
static std::vector<double> floors(const PphOutput2D& o, double h, double t)
{
    std::vector<double> x;
    for (const PphRecord& r : o.records)
        if (r.type == 2 && r.reals.size() == 4 && r.reals[1] == h - t && r.reals[3] == h - t)
            x.push_back((r.reals[0] + r.reals[2]) / 2);
    return x;
}

TEST(FeatherKeys, HolePositions)
{
    struct Case {
        double L;
        std::vector<double> holes;
    } cases[] = {
        {64, {16, 48}},            // 4 b: b and 3 b
        {48, {16, 32}},            // 3 b: b and L - b
        {40, {16, 24, 32}},        // 2.5 b: b, 1.5 b, 2 b
        {32, {16}},                // 2 b: no step, the one position b
        {24, {16}},
        {16, {}},                  // b >= L: none
        {34, {16, 18, 20, 22, 24, 26, 28, 30, 32}},
    };
    for (const Case& c : cases) {
        PphOutput2D side = fst_view(prog("smallpart01"), key(c.L), {0});
        EXPECT_EQ(floors(side, 10, 5.4), c.holes) << "L " << c.L;
        std::vector<uint8_t> section = fst_run(prog("smallpart01"), 2, key(c.L), {1});
        std::vector<std::string> faults;
        pps_check_2d(section, &faults);
        EXPECT_TRUE(faults.empty()) << "L " << c.L << ": " << (faults.empty() ? "" : faults[0]);
    }
    // At most 20 positions: a step of 0.8 would give 22.
    std::vector<double> many = floors(fst_view(prog("smallpart01"), key(32.8), {0}), 10, 5.4);
    ASSERT_EQ(many.size(), 20u);
    EXPECT_NEAR(many.back(), 16 + 19 * 0.8, 1e-9);
    std::vector<uint8_t> many_section = fst_run(prog("smallpart01"), 2, key(32.8), {1});
    std::vector<std::string> faults;
    pps_check_2d(many_section, &faults);
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0]);
    // The solid always bores at b and L - b.
    std::vector<std::string> m = fst_model_lines(prog("smallpart01"), key(40));
    EXPECT_TRUE(fst_has(m, "class 1 place 2 rotate (0, 4.712389, -1.570796) move (16, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 place 3 rotate (0, 4.712389, -1.570796) move (24, 0, 0)"));
    EXPECT_EQ(floors(fst_view(prog("smallpart02"), key(), {0}), 10, 5.4), (std::vector<double>{40}));
}

TEST(FeatherKeys, Solids)
{
    struct Case {
        const char* prog;
        int flags, solids, combines;
    } cases[] = {{"smallpart05", 1, 1, 0}, {"smallpart01", 9, 4, 2}, {"smallpart02", 9, 3, 1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> b = fst_run(prog(c.prog), 3, key(), {0});
        std::vector<std::string> faults;
        pps_check_3d(b, &faults);
        EXPECT_TRUE(faults.empty()) << c.prog << ": " << (faults.empty() ? "" : faults[0]);
        PphOutput3D o;
        ASSERT_TRUE(pph_decode_3d(b, &o));
        EXPECT_EQ(o.flags, c.flags) << c.prog;
        EXPECT_EQ(spt_node_types(o)[3], c.solids) << c.prog;
        EXPECT_EQ(spt_node_types(o)[6], c.combines) << c.prog;
    }
    std::vector<std::string> m = fst_model_lines(prog("smallpart01"), key());
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 arc centre (72, 0) r 8 90..-90"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 2 line (-0.1, 0) (-0.1, 3.3) (4.6, 3.3) (4.6, 5) (10.1, 5) (10.1, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 swap-axes 1 3 2"));
    EXPECT_TRUE(fst_has(m, "class 1 combine op 0 target 1 tool 3"));
    EXPECT_TRUE(fst_has(m, "class 8 solid 4 kind 2 contour 3 colour 7 value 10"));
}

TEST(FeatherKeys, ViewsOfThePlainKey)
{
    struct Case {
        int code;
        size_t records;
    } cases[] = {{0, 9}, {1, 8}, {2, 9}, {3, 9}, {4, 8}, {5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(fst_view(prog("smallpart05"), key(), {c.code}).records.size(), c.records) << c.code;
    std::vector<std::string> plan = fst_view_lines(prog("smallpart05"), key(), {2});
    EXPECT_EQ(plan[5], "arc c7 t1 l1 centre (8, 0) r 7.4 90..270");  // the inner chamfer outline
    EXPECT_EQ(plan[7], "arc c7 t1 l1 centre (72, 0) r 7.4 270..450");
    std::vector<std::string> end = fst_view_lines(prog("smallpart05"), key(), {3});
    EXPECT_EQ(end[0], "line c7 t1 l1 (0, 0.6) (0.6, 0) (15.4, 0) (16, 0.6)");
    // No codes: the side view.
    EXPECT_EQ(fst_run(prog("smallpart05"), 2, key(), {}), fst_run(prog("smallpart05"), 2, key(), {0}));
}

TEST(FeatherKeys, ViewsOfTheKeysWithHoles)
{
    std::vector<std::string> plan = fst_view_lines(prog("smallpart01"), key(), {2});
    // The chamfer edges end on the outer half circles: u = sqrt(64 - 7.4^2).
    EXPECT_TRUE(fst_has(plan, "line c7 t1 l1 (4.960263, 7.4) (75.039737, 7.4)"));
    EXPECT_TRUE(fst_has(plan, "line c1 t7 l1 (10, 0) (22, 0)"));
    EXPECT_EQ(plan.back(), "point c1 t7 l1 (80, 0)");
    // The hidden holes of the side view, the hatched section around them.
    std::vector<std::string> side = fst_view_lines(prog("smallpart02"), key(), {0});
    EXPECT_EQ(side.back(), "line c1 t4 l1 (36.7, 4.6) (43.3, 4.6)");
    PphOutput2D section = fst_view(prog("smallpart01"), key(), {1});
    const PphRecord& h = section.records.back();
    ASSERT_EQ(h.type, 10);
    EXPECT_EQ(h.reals[1], 1.0);  // the spacing for h 10
    EXPECT_EQ(pps_hatch_pieces(h).size(), 6u + 2 * 2);
    PphOutput2D cross = fst_view(prog("smallpart02"), key(), {4});
    EXPECT_EQ(pps_hatch_pieces(cross.records.back()).size(), 6u);
    EXPECT_EQ(fst_view_lines(prog("smallpart01"), key(), {3}), fst_view_lines(prog("smallpart02"), key(), {3}));
}

TEST(Keyway, HolesByTheSecondCode)
{
    // dm = 6 - 1.082 = 4.918.
    std::vector<std::string> plan = fst_view_lines(prog("smallpart06"), keyway(), {1, 1});
    EXPECT_TRUE(fst_has(plan, "arc c7 t1 l1 centre (16, 0) r 2.459 0..360"));
    EXPECT_TRUE(fst_has(plan, "arc c1 t1 l1 centre (64, 0) r 3 -5..275"));
    EXPECT_TRUE(fst_has(plan, "line c1 t7 l1 (10.0984, 0) (21.9016, 0)"));
    struct Case {
        int view, holes;
        size_t records;
    } cases[] = {{0, 0, 1}, {0, 1, 13}, {0, 2, 7}, {1, 0, 5}, {1, 1, 13}, {1, 2, 9},
                 {2, 0, 1}, {2, 1, 7},  {2, 2, 7}, {3, 1, 1}, {4, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(fst_view(prog("smallpart06"), keyway(), {c.view, c.holes}).records.size(), c.records)
            << "view " << c.view << " holes " << c.holes;
    // A second code not written reads '0': no holes.
    EXPECT_EQ(fst_run(prog("smallpart06"), 2, keyway(), {0}), fst_run(prog("smallpart06"), 2, keyway(), {0, 0}));
    std::vector<std::string> section = fst_view_lines(prog("smallpart06"), keyway(), {2, 2});
    EXPECT_EQ(section[1], "line c7 t1 l1 (-2.459, -6) (-2.459, -18) (0, -19.419704)");
    EXPECT_EQ(section[4], "line c7 t1 l1 (-3, -13) (3, -13)");
    // A keyway of 2 b or less steps nowhere: one hole at b.
    EXPECT_EQ(fst_view(prog("smallpart06"), keyway(30), {0, 1}).records.size(), 7u);
}

TEST(Keyway, JoinedPrisms)
{
    std::vector<uint8_t> b = fst_run(prog("smallpart06"), 3, keyway(), {0});
    std::vector<std::string> faults;
    pps_check_3d(b, &faults);
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0]);
    std::vector<std::string> m = fst_lines(b);
    EXPECT_EQ(m[0], "class 1 combine op 1 target 1 tool 2");
    EXPECT_EQ(m[1], "class 1 place 2 rotate (0, 0, -1.570796) move (0, -5.9, 0)");
    EXPECT_TRUE(fst_has(m, "class 1 solid 2 kind 2 contour 1 colour 7 value 6.1"));
    EXPECT_TRUE(fst_has(m, "class 1 solid 1 kind 2 contour 1 colour 7 value 4.3"));
}

TEST(FeatherKeys, GoldenDumps)
{
    fst_expect_golden("smallparts", fst_run(prog("smallpart01"), 3, key()), "smallpart01_3d.txt");
    fst_expect_golden("smallparts", fst_run(prog("smallpart01"), 2, key(), {1}), "smallpart01_2d.txt");
}
