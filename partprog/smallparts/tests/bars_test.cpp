// Bar stock and hollow sections (bar01 to bar05, key01, key02), run as the
// main program runs them.
#include "partprog/smallparts/tests/spt_test_runs.h"
#include "partprog/suite/pps_checks.h"

// Checks the 2D views and extruded solids of the bar and hollow section programs against
// hand-worked coordinates. A test names a program, takes its dimension row from a shared table,
// and passes both with view codes to a runner. The result is then compared as decoded records, as
// text lines or as raw bytes. Text comparisons pin the order and direction of points as well as
// their positions, so a reordered outline fails even if its shape is unchanged. The closing test
// compares two whole dumps with stored files.
static FstProgram prog(const char* name)
{
    return FstProgram{"smallparts", name};
}

// A name not matched above falls through to the key02 row, so a new program needs its own line
// here. The last value is the bar length, which the solid's extrusion depth is checked against.
static std::vector<double> row_for(const std::string& p)
{
    if (p == "bar01") return {30, 2.5, 0, 0, 1000};      // D, s, -, -, length
    if (p == "bar02") return {20, 40, 0, 1000};          // H, B, -, length
    if (p == "bar03") return {20, 0, 1000};              // a, -, length
    if (p == "bar04") return {20, 0, 0, 1000};           // s, -, -, length
    if (p == "bar05") return {20, 0, 1000};              // D, -, length
    if (p == "key01") return {50, 8, 4, 0, 0, 1000};     // a, r, t, -, -, length
    return {80, 40, 8, 4, 0, 0, 1000};                   // key02: B, H, r, t, -, -, length
}

// Drives the hatch test, which runs each name with the row that row_for gives it.
static const char* const k_programs[] = {"bar01", "bar02", "bar03", "bar04", "bar05", "key01", "key02"};

TEST(Bars, HatchForEveryCodeButZero)
{
    for (const char* p : k_programs) {
        PphOutput2D plain = fst_view(prog(p), row_for(p), {0});
        EXPECT_EQ(pph_count_types(plain)[10], 0) << p;
        ASSERT_FALSE(plain.records.empty());
        EXPECT_EQ(plain.records[0].type, 1) << p;  // the centre point first
        EXPECT_EQ(plain.records[0].reals, (std::vector<double>{0, 0})) << p;
        for (int code : {1, 5}) {
            PphOutput2D hatched = fst_view(prog(p), row_for(p), {code});
            ASSERT_EQ(hatched.records.size(), plain.records.size() + 1) << p;
            const PphRecord& h = hatched.records.back();
            ASSERT_EQ(h.type, 10) << p;
            // Packs three fields into one number: colour 1, level 0 and line type 1 give 100 + 0 +
            // 1 = 101.
            EXPECT_EQ(h.colour * 100 + h.level * 10 + h.line_type, 101) << p;
            // The boundary is the outline again.
            std::vector<PphNode> pieces = pps_hatch_pieces(h);
            // The outline is expected to be the tail of the plain view, after the points. For
            // bar01 that view has 3 records and the boundary 2 arcs, so the comparison starts at
            // record 1.
            size_t first = plain.records.size() - pieces.size();
            for (size_t i = 0; i < pieces.size(); i++)
                EXPECT_EQ(pieces[i].doubles, plain.records[first + i].reals) << p << " element " << i;
            EXPECT_EQ(pps_hatch_loose_end(h), "") << p;
        }
        // The solid does not depend on the code.
        std::vector<uint8_t> m = fst_run(prog(p), 3, row_for(p), {0});
        EXPECT_EQ(fst_run(prog(p), 3, row_for(p), {3}), m) << p;
        std::vector<std::string> faults;
        pps_check_3d(m, &faults);
        EXPECT_TRUE(faults.empty()) << p << ": " << (faults.empty() ? "" : faults[0]);
        PphOutput3D o;
        ASSERT_TRUE(pph_decode_3d(m, &o));
        // The flags add up the classes present: 1 is class 1 alone, where washer05 with classes 1,
        // 2 and 8 gives 11.
        EXPECT_EQ(o.flags, 1);
        EXPECT_EQ(o.nodes[0].ints[1], 2) << p;  // extruded by the length
        EXPECT_EQ(o.nodes[0].doubles[0], 1000) << p;
    }
}

TEST(Bars, HexagonCorners)
{
    std::vector<std::string> v = fst_view_lines(prog("bar04"), row_for("bar04"), {0});
    ASSERT_EQ(v.size(), 2u);
    // Half the width across flats is 10, so a corner lies at 10 / cos 30 = 11.547005 and the
    // others at half that in x.
    EXPECT_EQ(v[1], "line c7 t1 l1 (11.547005, 0) (5.773503, 10) (-5.773503, 10) (-11.547005, 0) "
                    "(-5.773503, -10) (5.773503, -10) (11.547005, 0)");
    // The solid takes the factor 1.154, corners at x = +-11.54.
    std::vector<std::string> m = fst_model_lines(prog("bar04"), row_for("bar04"));
    // Here the corners run clockwise from -x, while the view runs counterclockwise from +x.
    EXPECT_EQ(m[1], "class 1 contour 1 line (-11.54, 0) (-5.77, 10) (5.77, 10) (11.54, 0) (5.77, -10) "
                    "(-5.77, -10) (-11.54, 0)");
    EXPECT_EQ(spt_starting(fst_view_lines(prog("bar04"), row_for("bar04"), {1}), "hatch")[0],
              "hatch c1 t1 l0 angle 45 spacing 2");
}

TEST(Bars, CentredViewsCornerSolids)
{
    EXPECT_EQ(fst_view_lines(prog("bar02"), row_for("bar02"), {0})[1],
              "line c7 t1 l1 (-20, -10) (20, -10) (20, 10) (-20, 10) (-20, -10)");
    // B = 40 lies along x and H = 20 along y, with one corner at the origin instead of the centre.
    EXPECT_EQ(fst_model_lines(prog("bar02"), row_for("bar02"))[1],
              "class 1 contour 1 line (0, 0) (0, 20) (40, 20) (40, 0) (0, 0)");
    EXPECT_EQ(fst_model_lines(prog("bar03"), row_for("bar03"))[1],
              "class 1 contour 1 line (0, 0) (0, 20) (20, 20) (20, 0) (0, 0)");
    std::vector<std::string> tube = fst_view_lines(prog("bar01"), row_for("bar01"), {1});
    // The radii are 30 / 2 = 15 and 15 - 2.5 = 12.5. The hatch comes last, and its indented lines
    // are its boundary.
    EXPECT_EQ(tube, (std::vector<std::string>{"point c7 t1 l1 (0, 0)", "arc c7 t1 l1 centre (0, 0) r 15 0..360",
                                              "arc c7 t1 l1 centre (0, 0) r 12.5 0..360",
                                              "hatch c1 t1 l0 angle 45 spacing 3",
                                              "  arc centre (0, 0) r 15 0..360",
                                              "  arc centre (0, 0) r 12.5 0..360"}));
    // 50.8 is 2 x 25.4: the spacing bar04 gets for a size of 20, scaled from inches.
    EXPECT_EQ(spt_starting(spt_inch_lines(prog("bar05"), row_for("bar05"), {1}), "hatch")[0],
              "hatch c1 t1 l0 angle 45 spacing 50.8");
}

TEST(HollowSections, RecordsAndCorners)
{
    EXPECT_EQ(fst_view(prog("key02"), row_for("key02"), {0}).records.size(), 21u);
    EXPECT_EQ(fst_view(prog("key02"), row_for("key02"), {4}).records.size(), 22u);
    std::vector<std::string> v = fst_view_lines(prog("key02"), row_for("key02"), {0});
    EXPECT_EQ(v[1], "point c7 t1 l1 (40, 20)");
    EXPECT_EQ(v[5], "line c7 t1 l1 (-32, -20) (32, -20)");
    EXPECT_EQ(v[9], "line c7 t1 l1 (-32, -16) (32, -16)");
    // The corner centre is r = 8 in from both outer sides: -40 + 8 = -32 and -20 + 8 = -12. The
    // inner arc shares it with radius 8 - 4 = 4, which keeps the wall even round the corner.
    EXPECT_EQ(v[13], "arc c7 t1 l1 centre (-32, -12) r 8 180..270");
    EXPECT_EQ(v[14], "arc c7 t1 l1 centre (-32, -12) r 4 180..270");
    EXPECT_EQ(v[20], "arc c7 t1 l1 centre (32, -12) r 4 270..360");
    std::vector<std::string> m = fst_model_lines(prog("key02"), row_for("key02"));
    EXPECT_EQ(m.back(), "class 1 contour 1 line (0, 8) (0, 32)");
    // The view's centre (32, -12) moved by half the section, (40, 20), since the solid starts at
    // its corner.
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 arc centre (72, 8) r 4 270..360"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (4, 8) (4, 32)"));
    // The square section is the rectangular one with B = H = a.
    std::vector<double> square = {50, 50, 8, 4, 0, 0, 1000};
    // Mode 2 writes the views and mode 3 the solid; both must match byte for byte.
    for (int mode : {2, 3})
        for (int code : {0, 1})
            EXPECT_EQ(fst_run(prog("key01"), mode, row_for("key01"), {code}), fst_run(prog("key02"), mode, square, {code}))
                << "mode " << mode << " code " << code;
}

TEST(Bars, GoldenDumps)
{
    fst_expect_golden("smallparts", fst_run(prog("key02"), 2, row_for("key02"), {1}), "key02_2d.txt");
    fst_expect_golden("smallparts", fst_run(prog("key02"), 3, row_for("key02")), "key02_3d.txt");
}
