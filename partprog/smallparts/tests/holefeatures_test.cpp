// The thread and hole features (holefeature01 to holefeature05), run as the
// main program runs them.
#include "partprog/smallparts/tests/spt_test_runs.h"

static FstProgram prog(const char* name)
{
    return FstProgram{"smallparts", name};
}

// M10 x 1 rows of each feature.
static std::vector<double> row_for(const std::string& p)
{
    if (p == "holefeature01") return {10, 1, 16, 3, 4.5, 2, 3.5, 0.5};  // D, P, T, (a, b) x 2, Dg - D
    if (p == "holefeature02") return {10, 13, 14, 16, 25, 18, 3, 1.5, 0.5, 8.5};
    if (p == "holefeature03") return {10, 1, 30, 1.6, 4};               // D, P, L, D - dg, w
    if (p == "holefeature04") return {10, 1, 30};                       // D, P, L
    return {10, 1, 25, 2.5, 4, 1.25, 3, 2.5, 5};                         // D, P, T, (p, q) x 3
}

static const char* const k_features[] = {"holefeature01", "holefeature02", "holefeature03",
                                         "holefeature04", "holefeature05"};

TEST(HoleFeatures, CoreDiameters)
{
    // Internal threads D - 1.0824 P: 8.9176; external D - 1.2268 P: 8.7732.
    struct Case {
        const char* prog;
        std::vector<int32_t> codes;
        const char* line;
    } cases[] = {
        {"holefeature01", {0}, "line c7 t1 l1 (0, 5) (0.5412, 4.4588) (11.5, 4.4588)"},
        {"holefeature05", {0, 0}, "line c7 t1 l1 (0, 5) (0.5412, 4.4588) (25, 4.4588) (27.574289, 0)"},
        {"holefeature03", {0}, "line c1 t1 l1 (1.93756, 4.3866) (30, 4.3866)"},
        {"holefeature04", {0, 0}, "line c1 t1 l1 (0.5, 5) (3, 4.3866) (30, 4.3866)"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(fst_has(fst_view_lines(prog(c.prog), row_for(c.prog), c.codes), c.line)) << c.prog;
    EXPECT_TRUE(fst_has(fst_view_lines(prog("holefeature04"), row_for("holefeature04"), {0, 1}),
                        "arc c1 t1 l1 centre (0, 0) r 4.3866 -5..275"));
    EXPECT_TRUE(fst_has(fst_view_lines(prog("holefeature05"), row_for("holefeature05"), {0, 1}),
                        "arc c7 t1 l1 centre (0, 0) r 4.4588 0..360"));
}

TEST(HoleFeatures, NoSolidsAndNoClass)
{
    for (const char* p : k_features) {
        std::vector<uint8_t> m = fst_run(prog(p), 3, row_for(p), {0, 0});
        EXPECT_EQ(m, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << p;
    }
}

TEST(HoleFeatures, RunoutAndOverrunByCode)
{
    // a (shoulder to full thread) and x1 (runout): '2' keeps 2.5 P and takes 4 P.
    struct Case {
        int code;
        const char* runout;
    } cases[] = {{0, "(0.5, 5) (3, 4.3866)"}, {1, "(0.75, 5) (2, 4.3866)"}, {2, "(1.5, 5) (4, 4.3866)"}};
    for (const Case& c : cases) {
        std::vector<std::string> v = fst_view_lines(prog("holefeature04"), row_for("holefeature04"), {c.code, 0});
        ASSERT_EQ(v.size(), 10u) << c.code;
        EXPECT_EQ(v[5], "line c1 t1 l1 " + std::string(c.runout) + " (30, 4.3866)") << c.code;
    }
    // holefeature05 takes (p, q) by the first code: the thread end line at T - q.
    const char* ends[] = {"line c7 t1 l1 (21, 5) (21, -5)", "line c7 t1 l1 (22, 5) (22, -5)",
                          "line c7 t1 l1 (20, 5) (20, -5)"};
    for (int code : {0, 1, 2})
        EXPECT_EQ(fst_view_lines(prog("holefeature05"), row_for("holefeature05"), {code, 0})[4], ends[code]);
}

TEST(HoleFeatures, SecondCodeChoosesTheEndView)
{
    for (const char* p : {"holefeature04", "holefeature05"}) {
        std::vector<std::string> end = fst_view_lines(prog(p), row_for(p), {0, 1});
        ASSERT_EQ(end.size(), 2u) << p;
        // The end view does not depend on the first code, also one without lengths.
        for (int first : {1, 2, 7})
            EXPECT_EQ(fst_view_lines(prog(p), row_for(p), {first, 3}), end) << p << " " << first;
        // A second code not written reads '0': the side view.
        EXPECT_EQ(fst_view_lines(prog(p), row_for(p), {0}), fst_view_lines(prog(p), row_for(p), {0, 0})) << p;
        // A first code without lengths: no side view.
        EXPECT_TRUE(fst_view_lines(prog(p), row_for(p), {5, 0}).empty()) << p;
    }
    // holefeature01 without groove lengths writes nothing; holefeature03
    // reads no code.
    EXPECT_TRUE(fst_view_lines(prog("holefeature01"), row_for("holefeature01"), {2}).empty());
    EXPECT_EQ(fst_run(prog("holefeature03"), 2, row_for("holefeature03"), {4}),
              fst_run(prog("holefeature03"), 2, row_for("holefeature03"), {0}));
}

TEST(HoleFeatures, UndercutsAndSteppedHole)
{
    std::vector<std::string> u = fst_view_lines(prog("holefeature01"), row_for("holefeature01"), {0});
    ASSERT_EQ(u.size(), 21u);
    // theta = atan((5.25 - 4.4588) / 1.5): the flank's fillet and end.
    EXPECT_EQ(u[2], "arc c7 t1 l1 centre (13.123785, 4.75) r 0.5 90..117.810153");
    EXPECT_EQ(u[3], "arc c7 t1 l1 centre (13.123785, -4.75) r 0.5 242.189847..270");
    EXPECT_EQ(u[15], "line c1 t1 l1 (12.526036, 5) (0, 5)");
    EXPECT_EQ(u[17], "line c1 t1 l1 (13, 4.2) (13, -4.2)");
    EXPECT_EQ(u[18], "point c1 t1 l1 (0.5412, 0)");
    std::vector<std::string> code1 = fst_view_lines(prog("holefeature01"), row_for("holefeature01"), {1});
    EXPECT_EQ(code1[17], "line c1 t1 l1 (14, 4.2) (14, -4.2)");
    std::vector<std::string> x = fst_view_lines(prog("holefeature03"), row_for("holefeature03"), {0});
    ASSERT_EQ(x.size(), 17u);
    EXPECT_EQ(x[0], "arc c7 t1 l1 centre (0.5, 4.7) r 0.5 180..270");
    EXPECT_EQ(x[6], "line c7 t1 l1 (4.116025, 4.266987) (3, 5) (29.3866, 5) (30, 4.3866)");
    EXPECT_EQ(x[13], "line c1 t1 l1 (4, 4.04) (4, -4.04)");
    EXPECT_EQ(x[14], "point c1 t1 l1 (3, 0)");
    std::vector<std::string> side = fst_view_lines(prog("holefeature02"), row_for("holefeature02"), {0});
    ASSERT_EQ(side.size(), 14u);
    EXPECT_EQ(side[0], "line c7 t1 l1 (0, 8) (0.5, 7) (1.5, 6.5) (3, 6.5)");
    EXPECT_EQ(side[2], "line c7 t1 l1 (3, 4.25) (25, 4.25) (27.453739, 0)");
    EXPECT_EQ(side[7], "line c7 t1 l1 (18, 5) (18, -5)");
    std::vector<std::string> end = fst_view_lines(prog("holefeature02"), row_for("holefeature02"), {1});
    EXPECT_EQ(end, (std::vector<std::string>{
                       "arc c7 t1 l1 centre (0, 0) r 8 0..360", "arc c7 t1 l1 centre (0, 0) r 7 0..360",
                       "arc c7 t1 l1 centre (0, 0) r 6.5 0..360", "arc c7 t1 l1 centre (0, 0) r 4.25 0..360",
                       "arc c1 t1 l1 centre (0, 0) r 5 -5..275"}));
}
