// The washer, pin and retaining-ring programs, run as the main program runs
// them.
#include "partprog/fasteners/tests/fst_test_runs.h"

// Runs the twelve washer, pin and ring programs on fixed rows and checks the drawings (mode 2) and
// solids (mode 3) they return. Most checks compare dumped text lines with worked coordinates;
// others count decoded records or look for numbers that are not finite. row_for ties a program
// name to its usual row, and the tests replace single values or shorten the row to reach limits
// and degenerate shapes. The last group puts all the programs through the same checks, so a name
// added to k_programs needs a matching row as well.
static FstProgram prog(const char* name)
{
    return FstProgram{"smallparts", name};
}

static const char* const k_programs[] = {"washer01", "washer02", "washer03",   "washer04",
                                         "pin01",    "pin02",    "pin03",      "pin04",
                                         "taperpin01", "taperpin02", "circlip01", "circlip02"};

// d, s, D, dc in the current layout.
static const std::vector<double> k_washer = {10.5, 2, 20, 12};
// d, a, h1, h2, -, dc.
static const std::vector<double> k_taper_washer = {11, 30, 6, 3, 0, 14};
// D0, s, a, b, d, m, e, dE, dh.
static std::vector<double> shaft_ring(double D0 = 50)
{
    // With D0 = 50 this gives d = 47 and dE = 62, the source of the radii 23.5 and 31 expected
    // below.
    return {D0, 2, 5.6, 4.3, 0.94 * D0, 2.15, 10, 1.24 * D0, 2.5};
}
// D0, s, c, b, d, m, e, -, dh.
static std::vector<double> bore_ring(double d = 53)
{
    // Worked back from d: the default 53 gives D0 = 53 / 1.06 = 50. The eighth value, dE in the
    // shaft row, is left 0 here.
    return {d / 1.06, 2, 4, 4.7, d, 2.15, 10, 0, 2.5};
}

static std::vector<double> row_for(const std::string& p)
{
    // The order here is d, D, s, unlike k_washer. This line and the next must stay ahead of the
    // prefix test, which would also match these two names.
    if (p == "washer03") return {10.5, 20, 2};
    if (p == "washer04") return k_taper_washer;
    if (p.rfind("washer", 0) == 0) return k_washer;
    if (p == "pin01" || p == "pin02") return {10, 1, 2, 40};
    if (p == "pin03") return {10, 6, 1, 8, 40};
    if (p == "pin04") return {10, 1, 40};
    if (p == "taperpin01") return {10, 12, 48};
    if (p == "taperpin02") return {10, 5, 100};
    if (p == "circlip01") return shaft_ring();
    // Meant for circlip02, but any unlisted name ends here too.
    return bore_ring();
}

// Keeps the lines that start with cls and cuts that prefix off, so the contents of two classes can
// be compared. The prefix needs its trailing space to end the class number.
static std::vector<std::string> strip_class(const std::vector<std::string>& lines, const std::string& cls)
{
    std::vector<std::string> v;
    for (const std::string& l : lines)
        if (l.rfind(cls, 0) == 0) v.push_back(l.substr(cls.size()));
    return v;
}

// ---------------------------------------------------------------- washers

TEST(Washers, CurrentLayoutValuesMoveToTheOlderPlaces)
{
    // The section is a rectangle from d/2 = 5.25 to D/2 = 10, as wide as the thickness 2.
    std::vector<std::string> m = fst_model_lines(prog("washer02"), k_washer);
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (0, 5.25) (2, 5.25) (2, 10) (0, 10) (0, 5.25)"));
    std::vector<std::string> v = fst_view_lines(prog("washer02"), k_washer, {3});
    ASSERT_GE(v.size(), 2u);
    // View 3 starts at dc/2 = 6 and not at the washer's own bore radius 5.25.
    EXPECT_EQ(v[0], "line c7 t1 l1 (0, 6) (0, 10) (2, 10) (2, 6)");
    EXPECT_EQ(v[1], "line c7 t1 l1 (0, -6) (0, -10) (2, -10) (2, -6)");
    // Counts records of type 10: view 2 holds two hatches.
    EXPECT_EQ(pph_count_types([&] {
                  PphOutput2D o;
                  pph_decode_2d(fst_run(prog("washer02"), 2, k_washer, {2}), &o);
                  return o;
              }())[10],
              2);
    // The older layout carries the extra value ahead: the same drawing.
    for (const char* p : {"washer01", "washer02"}) {
        for (int code : {0, 2, 3}) {
            PphLegacyInput old;
            old.dims2 = {0, 10.5, 2, 20, 12};
            // The older layout carries the selection as a character, and adding to '0' gives the
            // right one for single digits only.
            old.sels = {std::string(1, (char)('0' + code))};
            std::vector<uint8_t> b = fst_run_raw(prog(p), pph_tmp0_legacy_bytes(old));
            EXPECT_EQ(fst_lines(b), fst_view_lines(prog(p), k_washer, {code})) << p << " code " << code;
        }
    }
}

TEST(Washers, SplitWasherSlit)
{
    std::vector<std::string> m = fst_model_lines(prog("washer01"), k_washer);
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (0, 5.25) (2, 5.25) (2, 10) (0, 10) (0, 5.25)"));
    // The slit's tool reaches from x = -6 to 6, past both faces of the washer at x = 0 and 2, so
    // the cut goes right through.
    EXPECT_TRUE(fst_has(m, "class 1 contour 2 line (-6, 0.4) (6, 0.4) (6, -0.4) (-6, -0.4) (-6, 0.4)"));
    // The tool is as long as the outer diameter, 20, and is turned by 0.785398, an eighth of a
    // turn, about the axis.
    EXPECT_TRUE(fst_has(m, "class 1 solid 2 kind 2 contour 2 colour 7 value 20"));
    EXPECT_TRUE(fst_has(m, "class 1 place 2 rotate (0.785398, 0, 0) move (0, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 combine op 0 target 1 tool 2"));
    std::vector<std::string> side = fst_view_lines(prog("washer01"), k_washer, {0});
    ASSERT_EQ(side.size(), 8u);
    EXPECT_EQ(side[1], "line c7 t1 l1 (0, 0) (2, 1.76)");
    EXPECT_EQ(side[2], "line c7 t1 l1 (0, -1.76) (2, 0)");
    // The washer without the slit draws the same rest.
    std::vector<std::string> plain = fst_view_lines(prog("washer02"), k_washer, {0});
    side.erase(side.begin() + 1, side.begin() + 3);
    EXPECT_EQ(side, plain);
}

TEST(Washers, ViewsAndTheirMarks)
{
    for (const char* p : {"washer01", "washer02"}) {
        // Views are chosen differently by each program: code 5 is empty here, while washer03 and
        // washer04 still leave points for it.
        EXPECT_TRUE(fst_view_lines(prog(p), k_washer, {5}).empty()) << p;
        std::vector<std::string> front = fst_view_lines(prog(p), k_washer, {1});
        ASSERT_EQ(front.size(), 1u) << p;
        EXPECT_EQ(front[0], "arc c7 t1 l1 centre (0, 0) r 10 0..360") << p;
    }
    std::vector<std::string> w3 = fst_view_lines(prog("washer03"), row_for("washer03"), {5});
    ASSERT_EQ(w3.size(), 1u);
    // The point stands at the thickness, which is the third value of this row.
    EXPECT_EQ(w3[0], "point c7 t1 l1 (2, 0)");
    std::vector<std::string> w3s = fst_view_lines(prog("washer03"), row_for("washer03"), {1});
    ASSERT_EQ(w3s.size(), 8u);  // the hatch dumps its two boundary lines
    EXPECT_EQ(w3s[4], "hatch c1 t1 l1 angle 45 spacing 0.5");
    std::vector<std::string> w4 = fst_view_lines(prog("washer04"), k_taper_washer, {5});
    ASSERT_EQ(w4.size(), 2u);
    // No pen is set for an unknown view: the runtime's starting pen.
    EXPECT_EQ(w4[0], "point c1 t1 l1 (0, 0)");
    // 4.5 is the mean of the two thicknesses, (6 + 3) / 2, the height of the flat top face.
    EXPECT_EQ(w4[1], "point c1 t1 l1 (0, 4.5)");
}

TEST(Washers, TaperWasher)
{
    std::vector<std::string> side = fst_view_lines(prog("washer04"), k_taper_washer, {0});
    ASSERT_EQ(side.size(), 5u);
    // The top is level at 4.5 and the bottom slopes: 4.5 - 3 = 1.5 at the left edge and 4.5 - 6 =
    // -1.5 at the right, crossing y = 0 in the middle.
    EXPECT_EQ(side[0], "line c7 t1 l0 (-15, 4.5) (15, 4.5) (15, -1.5) (-15, 1.5) (-15, 4.5)");
    // The hole edge stops on the sloping face. The slope is -3 / 30 = -0.1, so at x = -5.5 the
    // bottom is at 0.55 and at 5.5 it is at -0.55.
    EXPECT_EQ(side[1], "line c1 t4 l1 (-5.5, 4.5) (-5.5, 0.55)");
    EXPECT_EQ(side[2], "line c1 t4 l1 (5.5, 4.5) (5.5, -0.55)");
    // Equal thicknesses: a flat plate with its bottom face on y = 0.
    std::vector<double> flat = {11, 30, 6, 6, 0, 14};
    std::vector<std::string> f = fst_view_lines(prog("washer04"), flat, {0});
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f[0], "line c7 t1 l0 (-15, 6) (15, 6) (15, 0) (-15, 0) (-15, 6)");
    std::vector<std::string> m = fst_model_lines(prog("washer04"), k_taper_washer);
    EXPECT_TRUE(fst_has(m, "class 1 place 2 rotate (0, 0, 0) move (0, 0, -15)"));
    EXPECT_TRUE(fst_has(m, "class 1 place 3 rotate (0, 0, -1.570796) move (0, -15, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 combine op 1 target 1 tool 2"));
    EXPECT_TRUE(fst_has(m, "class 1 combine op 0 target 2 tool 3"));
    // A plate of no width: no slope from a division by zero, every record kept.
    std::vector<double> none = {11, 0, 6, 3, 0, 14};
    for (int code : {0, 2, 3}) {
        std::vector<uint8_t> b = fst_run(prog("washer04"), 2, none, {code});
        EXPECT_TRUE(fst_all_finite(b)) << code;
        // The line count must match that of the normal plate, so dropping a record with bad
        // numbers would fail as well.
        EXPECT_EQ(fst_lines(b).size(), fst_view_lines(prog("washer04"), k_taper_washer, {code}).size())
            << code;
    }
}

// ---------------------------------------------------------------- pins

TEST(Pins, SideViewOnlyForCodeZero)
{
    for (const char* p : {"pin01", "pin02", "pin03", "pin04", "taperpin01", "taperpin02"}) {
        // With no selection given, the pins draw their side view.
        std::vector<std::string> side = fst_view_lines(prog(p), row_for(p), {});
        ASSERT_GT(side.size(), 3u) << p;
        EXPECT_EQ(side[0], "point c7 t1 l1 (0, 0)") << p;
        // Tells "pin.." from "taperpin.." by the first letter.
        bool cylinder = p[0] == 'p';
        for (int code : {1, 2, 8}) {
            std::vector<std::string> v = fst_view_lines(prog(p), row_for(p), {code});
            ASSERT_FALSE(v.empty()) << p;
            EXPECT_EQ(v[0], "point c7 t1 l1 (0, 0)") << p;
            // Cylindrical pins draw the end view for every code but '0', taper
            // pins only for '1'.
            bool end_view = cylinder || code == 1;
            EXPECT_EQ(v.size() > 1, end_view) << p << " code " << code;
            for (size_t i = 1; i < v.size(); i++)
                EXPECT_EQ(v[i].rfind("arc c7 t1 l1 centre (0, 0) r ", 0), 0u) << p << " " << v[i];
        }
    }
}

TEST(Pins, WorkedViews)
{
    std::vector<std::string> p1 = fst_view_lines(prog("pin01"), row_for("pin01"));
    ASSERT_GE(p1.size(), 4u);
    // Marks at r2 and L - r1, not r1 and L - r2.
    EXPECT_EQ(p1[2], "point c7 t1 l1 (2, 0)");
    EXPECT_EQ(p1[3], "point c7 t1 l1 (39, 0)");
    std::vector<std::string> p2 = fst_view_lines(prog("pin02"), row_for("pin02"));
    // The end is chamfered at 15 degrees over the length 2: 5 - 2 * tan 15 = 4.464102.
    EXPECT_TRUE(fst_has(p2, "line c7 t1 l1 (0, 4.464102) (2, 5) (39, 5)"));
    std::vector<std::string> p4 = fst_view_lines(prog("pin04"), row_for("pin04"), {1});
    // Here the chamfer is 30 degrees over the length 1: 5 - tan 30 = 4.42265.
    EXPECT_EQ(p4.back(), "arc c7 t1 l1 centre (0, 0) r 4.42265 0..360");
    std::vector<std::string> p3 = fst_view_lines(prog("pin03"), row_for("pin03"));
    // The cylinder begins where the sphere of radius 8 reaches the pin's radius: 8 - sqrt(64 - 25)
    // = 1.755002. At the other end a 15 degree taper runs from 40 - 6 = 34 to 39, down to 5 - 5 *
    // tan 15 = 3.660254, and a 45 degree chamfer of 1 finishes it.
    EXPECT_TRUE(fst_has(p3, "line c7 t1 l1 (1.755002, 5) (34, 5) (39, 3.660254) (40, 2.660254)"));
    // The arc reaches asin(5/8) = 38.682187 degrees to either side of 180.
    EXPECT_TRUE(fst_has(p3, "arc c7 t1 l1 centre (8, 0) r 8 141.317813..218.682187"));
    // The solid turns the pin round: the sphere at x = L.
    std::vector<std::string> m3 = fst_model_lines(prog("pin03"), row_for("pin03"));
    // The centre is at L - R = 40 - 8 = 32.
    EXPECT_TRUE(fst_has(m3, "class 2 contour 2 arc centre (32, 0) r 8 0..38.682187"));
}

TEST(Pins, ClassesOfEachPin)
{
    struct Case {
        const char* prog;
        int flags;
    } cases[] = {{"pin01", 11}, {"pin02", 11},      {"pin03", 3},
                 {"pin04", 3},  {"taperpin01", 11}, {"taperpin02", 3}};
    for (const Case& c : cases) {
        PphOutput3D o = fst_model(prog(c.prog), row_for(c.prog));
        // The flags add up the class numbers present: 11 is classes 1, 2 and 8, and 3 is classes 1
        // and 2.
        EXPECT_EQ(o.flags, c.flags) << c.prog;
        int solids = 0;
        for (const PphNode& n : o.nodes) {
            EXPECT_TRUE(n.type == 1 || n.type == 2 || n.type == 3) << c.prog << " node " << n.type;
            solids += n.type == 3;
        }
        // One solid per class, so three for flags 11 and two for flags 3.
        EXPECT_EQ(solids, c.flags == 11 ? 3 : 2) << c.prog;
    }
    std::vector<std::string> env = fst_model_lines(prog("pin01"), row_for("pin01"));
    // The envelope adds a cone at both ends, 5 * tan 30 = 2.886751 long, so it is longer than the
    // pin.
    EXPECT_TRUE(fst_has(env, "class 8 contour 1 line (-2.886751, 0) (0, 5) (40, 5) (42.886751, 0)"));
}

TEST(TaperPins, WorkedExamples)
{
    std::vector<std::string> t1 = fst_view_lines(prog("taperpin01"), row_for("taperpin01"));
    ASSERT_GE(t1.size(), 2u);
    EXPECT_EQ(t1[0], "point c7 t1 l1 (0, 0)");
    EXPECT_EQ(t1[1], "point c7 t1 l1 (0, 0)");
    // 0.02083 per unit of length, not 1/48.
    EXPECT_TRUE(fst_has(t1, "line c7 t1 l1 (0, 0) (0, 5) (48, 4.50008) (48, 0)"));
    EXPECT_TRUE(fst_has(t1, "line c7 t1 l1 (0, 0) (0, -5) (48, -4.50008) (48, 0)"));
    std::vector<std::string> end = fst_view_lines(prog("taperpin02"), row_for("taperpin02"), {1});
    ASSERT_EQ(end.size(), 2u);
    EXPECT_EQ(end[1], "arc c7 t1 l1 centre (0, 0) r 5.9 0..360");
    std::vector<std::string> m = fst_model_lines(prog("taperpin02"), row_for("taperpin02"));
    // The row gives the diameter of the small end, 10. The taper of 1 in 50 adds 2 over the length
    // 100, so the radius at x = 0 is 6.
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (0, 0) (0, 6) (100, 5) (100, 0)"));
    // Class 2 leaves out the rounded zone of 5 at both ends. The radius falls by 0.01 per unit,
    // giving 5.95 at x = 5 and 5.05 at x = 95.
    EXPECT_TRUE(fst_has(m, "class 2 contour 2 line (5, 5.95) (95, 5.05)"));
}

// Ends whose sphere is narrower than the pin have no real cap: the roots are
// taken as 0, and every element is still written with finite numbers.
TEST(Pins, DegenerateEndsKeepEveryElement)
{
    // The taper pin's views draw an end through three points on one line as
    // nothing, so only its solids keep the count.
    struct Case {
        const char* prog;
        std::vector<double> bad;
        // False skips only the count of the drawing; its numbers must still be finite.
        bool count_2d;
    } cases[] = {
        {"pin03", {10, 6, 1, 3, 40}, true},       // R < d/2
        {"taperpin01", {10, 4, 48}, true},        // R < D/2 and a/2
        {"taperpin02", {0, 5, 100}, false},       // no diameter at the small end
        {"taperpin02", {10, 0, 100}, false},      // no rounded zone
    };
    // In the first row the root would be of 3 * 3 - 5 * 5 = -16, which without the cut to 0 would
    // put a NaN in the output.
    for (const Case& c : cases) {
        for (int mode : {2, 3}) {
            std::vector<uint8_t> bad = fst_run(prog(c.prog), mode, c.bad);
            EXPECT_TRUE(fst_all_finite(bad)) << c.prog << " mode " << mode;
            if (mode == 2 && !c.count_2d) continue;
            EXPECT_EQ(fst_lines(bad).size(), fst_lines(fst_run(prog(c.prog), mode, row_for(c.prog))).size())
                << c.prog << " mode " << mode;
        }
    }
}

// ---------------------------------------------------------------- rings

TEST(Circlips, LargeFormLimits)
{
    // Counts the points of the first line with the prefix, one opening bracket each, or gives 0 if
    // there is none. A large ring has 2 points there and a small one 4. The cast to int is needed:
    // both returns of a lambda without a stated return type must have the same type.
    auto lug_points = [](const std::vector<std::string>& lines, const std::string& prefix) {
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) return (int)std::count(l.begin(), l.end(), '(');
        return 0;
    };
    // 3D tests D0 >= 165, the drawing the halved value: D0 = 200 is large in 3D only.
    EXPECT_EQ(lug_points(fst_model_lines(prog("circlip01"), shaft_ring(200)), "class 1 contour 1 line"), 2);
    // The drawing tests 200 / 2 = 100, below 165, so this stays the small form; 330 in the next
    // line gives exactly 165 and is large.
    EXPECT_EQ(lug_points(fst_view_lines(prog("circlip01"), shaft_ring(200), {2}), "line c7"), 4);
    EXPECT_EQ(lug_points(fst_view_lines(prog("circlip01"), shaft_ring(330), {2}), "line c7"), 2);
    EXPECT_EQ(lug_points(fst_model_lines(prog("circlip01"), shaft_ring(50)), "class 1 contour 1 line"), 4);
    // d > 170 is large in 3D; the drawing keeps the rounded lug ends.
    std::vector<std::string> big = fst_model_lines(prog("circlip02"), bore_ring(180));
    EXPECT_EQ(lug_points(big, "class 1 contour 1 line"), 2);
    EXPECT_EQ(lug_points(big, "class 2 contour 2 line"), 2);
    std::vector<std::string> front = fst_view_lines(prog("circlip02"), bore_ring(180), {1});
    // Eight lines, the same number as for d = 100, shows that the drawing did not change form.
    EXPECT_EQ(front.size(), 8u);
}

TEST(Circlips, LugWidthAndHoles)
{
    // atan2(100/11 + 5, 50) = 15.7°; with d = 20 the angle is cut to 20°.
    std::vector<std::string> w = fst_model_lines(prog("circlip02"), bore_ring(100));
    // The inner edge is an arc set off by b/4 = 1.175, with radius d/2 - 3b/4 = 50 - 3.525 =
    // 46.475. The ring is therefore 4.7 wide at the top and thins to half of that towards the gap.
    // The arc stops 15 degrees plus the lug angle from -90: 90 - 30.738801 = 59.261199.
    EXPECT_TRUE(fst_has(w, "class 1 contour 1 arc centre (0, -1.175) r 46.475 -59.261199..239.261199"));
    std::vector<std::string> n = fst_model_lines(prog("circlip02"), bore_ring(20));
    // Uncut, the angle would be atan2(20/11 + 5, 10), about 34 degrees. At the limit of 20 the arc
    // stops 35 degrees from -90, at -55.
    EXPECT_TRUE(fst_has(n, "class 1 contour 1 arc centre (0, -1.175) r 6.475 -55..235"));
    // Holes: dh in 3D, 0.8 rho in the drawing, both about the lug end's centre.
    std::vector<std::string> v = fst_view_lines(prog("circlip02"), bore_ring(100), {1});
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[4], "arc c7 t1 l1 centre (18.043633, -43.573461) r 6.215399 23.24412..203.24412");
    // The drawn radius is 0.4 times the lug end's 6.215399, which is 2.48616; the solid's hole has
    // dh / 2 = 1.25.
    EXPECT_EQ(v[6], "arc c7 t1 l1 centre (18.043633, -43.573461) r 2.48616 0..360");
    EXPECT_TRUE(fst_has(w, "class 2 contour 2 arc centre (18.043633, -43.573461) r 1.25 0..360"));
    std::vector<std::string> shaft = fst_model_lines(prog("circlip01"), shaft_ring());
    // The hole centre lies a/2 = 2.8 to the side and a/2 beyond the inner radius: 23.5 + 2.8 =
    // 26.3.
    EXPECT_TRUE(fst_has(shaft, "class 2 contour 2 arc centre (2.8, -26.3) r 1.25 0..360"));
    EXPECT_TRUE(fst_has(shaft, "class 2 contour 2 arc centre (-2.8, -26.3) r 1.25 0..360"));
}

TEST(Circlips, ClassesAndEnvelope)
{
    std::vector<std::string> m = fst_model_lines(prog("circlip01"), shaft_ring());
    // 15 is classes 1, 2, 4 and 8; the bore ring's 11 has no class 4.
    EXPECT_EQ(fst_model(prog("circlip01"), shaft_ring()).flags, 15);
    EXPECT_EQ(fst_model(prog("circlip02"), bore_ring()).flags, 11);
    // Classes 2 and 4 hold the same ring; the ids differ only.
    std::vector<std::string> c2 = strip_class(m, "class 2 "), c4 = strip_class(m, "class 4 ");
    ASSERT_EQ(c2.size(), c4.size());
    // Without this, two empty classes would pass the comparison of sizes.
    EXPECT_FALSE(c2.empty());
    EXPECT_TRUE(fst_has(m, "class 1 place 1 rotate (0, 1.570796, 0) move (0, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 swap-axes 1 3 1"));
    // The envelope's outer radius: dE/2 unless the ring reaches further.
    EXPECT_TRUE(fst_has(m, "class 8 contour 4 line (0, 23.5) (0, 31) (2.15, 31) (2.15, 23.5) (0, 23.5)"));
    std::vector<double> tight = shaft_ring();
    // Index 7 is dE. This value makes dE/2 equal the ring's own reach, d/2 + b = 27.8, the point
    // where the two limits meet.
    tight[7] = 2 * (23.5 + 4.3);
    EXPECT_TRUE(fst_has(fst_model_lines(prog("circlip01"), tight),
                        "class 8 contour 4 line (0, 23.5) (0, 27.8) (2.15, 27.8) (2.15, 23.5) (0, 23.5)"));
    // Now dE/2 is 20, inside the ring, so the envelope must stay at 27.8.
    tight[7] = 40;
    EXPECT_TRUE(fst_has(fst_model_lines(prog("circlip01"), tight),
                        "class 8 contour 4 line (0, 23.5) (0, 27.8) (2.15, 27.8) (2.15, 23.5) (0, 23.5)"));
    std::vector<std::string> b = fst_model_lines(prog("circlip02"), bore_ring());
    // The bore ring reaches inwards, so its envelope runs from d/2 - b = 26.5 - 4.7 = 21.8 out to
    // d/2 = 26.5.
    EXPECT_TRUE(fst_has(b, "class 8 contour 3 line (0, 21.8) (0, 26.5) (2.15, 26.5) (2.15, 21.8) (0, 21.8)"));
}

TEST(Circlips, SectionAndGrooveViews)
{
    std::vector<std::string> s = fst_view_lines(prog("circlip01"), shaft_ring(), {1});
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[2], "hatch c1 t1 l1 angle 45 spacing 0.8");
    // The point is at e and D0/2, so 10 and 25.
    EXPECT_EQ(s[4], "point c7 t1 l1 (10, 25)");
    std::vector<std::string> g = fst_view_lines(prog("circlip02"), bore_ring(), {2});
    std::vector<std::string> g3 = fst_view_lines(prog("circlip02"), bore_ring(), {3});
    EXPECT_EQ(g.size(), 10u);
    EXPECT_EQ(g3.size(), 4u);
    EXPECT_EQ(g[2], "line c7 t1 l1 (10, 25) (10, -25)");
    for (const char* p : {"circlip01", "circlip02"})
        EXPECT_TRUE(fst_view_lines(prog(p), row_for(p), {7}).empty()) << p;
}

// ---------------------------------------------------------------- every program

TEST(SmallParts, SelectionDoesNotChangeTheSolids)
{
    for (const char* p : k_programs) {
        std::vector<uint8_t> plain = fst_run(prog(p), 3, row_for(p), {});
        // Makes sure the equality below does not compare two empty results.
        EXPECT_FALSE(fst_lines(plain).empty()) << p;
        EXPECT_EQ(fst_run(prog(p), 3, row_for(p), {3}), plain) << p;
    }
}

TEST(SmallParts, EmptyAndShortRowsStayFinite)
{
    for (const char* p : k_programs) {
        for (size_t n : {0u, 2u}) {
            std::vector<double> row = row_for(p);
            // Every row has at least three values, so both sizes shorten it: 0 leaves none and 2
            // leaves the first two.
            row.resize(n);
            for (int mode : {2, 3})
                for (int code : {0, 1, 2, 3}) {
                    // Only finite numbers are asked for here, not a number of elements, since a
                    // short row may draw less.
                    std::vector<uint8_t> b = fst_run(prog(p), mode, row, {code});
                    EXPECT_TRUE(fst_all_finite(b)) << p << " n " << n << " mode " << mode << " code " << code;
                }
        }
    }
}

TEST(SmallParts, GoldenDumps)
{
    struct Case {
        const char* prog;
        int mode, code;
        const char* file;
    } cases[] = {
        {"circlip01", 2, 2, "circlip01_2d.txt"}, {"circlip01", 3, 0, "circlip01_3d.txt"},
        {"circlip02", 2, 1, "circlip02_2d.txt"}, {"circlip02", 3, 0, "circlip02_3d.txt"},
        {"washer04", 2, 3, "washer04_2d.txt"},   {"pin03", 3, 0, "pin03_3d.txt"},
        {"taperpin02", 2, 0, "taperpin02_2d.txt"}, {"taperpin01", 3, 0, "taperpin01_3d.txt"},
    };
    for (const Case& c : cases)
        fst_expect_golden("smallparts", fst_run(prog(c.prog), c.mode, row_for(c.prog), {c.code}), c.file);
}
