// The nut, bolt and slotted-screw programs, run as the main program runs them.
#include "partprog/fasteners/tests/fst_test_runs.h"

// Runs the part programs by name on small dimension rows and checks what they write. A row's order
// is the index order that part_dim reads, so the row builders below must match each program's
// layout. Mode 2 gives the views and mode 3 the solids; results are compared as text lines, as
// parsed nodes or as raw bytes. The first tests pin worked numbers for one family each, and the
// last ones loop over the whole program list or compare with stored dumps.
static FstProgram prog(const char* name)
{
    return FstProgram{"fasteners", name};
}

// The tests that cover the whole set loop over this list. A name added here also needs a matching
// branch in row_for, or it runs on the set screw row.
static const char* const k_programs[] = {"hexnut01",    "hexnut02",    "squarenut01", "hexnut06",
                                         "hexscrew07",  "hexscrew08",  "slotscrew01", "slotscrew02",
                                         "slotscrew03", "slotscrew04", "slotscrew05", "slotscrew06"};

// d, m, s, d1 of an M10 nut.
static const std::vector<double> k_nut = {10, 8, 16, 8.376};
// d, m3, m, dc, s.
static const std::vector<double> k_nut06 = {10, 8, 8, 14.5, 16};
// d, L, b, k, s, d1, -, -, dh.
static std::vector<double> bolt(double L = 50, double d = 10, double b = 26)
{
    // Only d1 follows d; k, s and the hole stay those of an M10 bolt. That suits the d = 60 case,
    // which looks at the thread end alone. For d = 10, d1 is 8.376, so root lines lie at 4.188.
    return {d, L, b, 6.4, 16, d - 1.624, 0, 0, 11};
}
// d, L, b, dk, k, n, t, d3, -, P, dh (slotscrew01) / -, dh, dc (slotscrew02).
static std::vector<double> headed(double d, double L, double b, double P = 0.8)
{
    // The head and slot scale with d: d = 5 gives dk 8.5, k 3.25, n 0.8, t 1.1 and d3 3.9. Index
    // 11 repeats the 1.1 d of index 10, so one row serves both layouts.
    return {d, L, b, 1.7 * d, 0.65 * d, 0.16 * d, 0.22 * d, 0.78 * d, 0, P, 1.1 * d, 1.1 * d, 2 * d};
}
// d, L, c, n, t, d3, -, -, then z, dp (slotscrew03), dt (04), dz (05).
static std::vector<double> setscrew(double x8 = 3, double x9 = 4)
{
    // x8 and x9 land at indices 8 and 9, whose meaning depends on the point. The contour and side
    // functions of slotscrew06 read neither, so the defaults do for it.
    return {6, 20, 0.5, 1, 1.6, 4.9, 0, 0, x8, x9};
}

static std::vector<double> row_for(const std::string& p)
{
    // Must come before the prefix test, which hexnut06 also passes: k_nut has only four values,
    // while hexnut06 reads its width s from index 4.
    if (p == "hexnut06") return k_nut06;
    // rfind with start 0 can match only at the beginning, so this is a prefix test.
    if (p.rfind("hexnut", 0) == 0 || p == "squarenut01") return k_nut;
    if (p.rfind("hexscrew", 0) == 0) return bolt();
    if (p == "slotscrew01" || p == "slotscrew02") return headed(5, 50, 16);
    return setscrew();
}

// ---------------------------------------------------------------- nuts

TEST(Nuts, WorkedExampleOfTheChamferedHexNut)
{
    // The corner lines lie at 16 / 1.73204 = 9.237662 and at half of it, 4.618831, on both sides
    // of the axis.
    std::vector<std::string> v = fst_view_lines(prog("hexnut01"), k_nut);
    for (double y : {9.237662, 4.618831, -4.618831, -9.237662})
        EXPECT_TRUE(fst_has(v, "line c7 t1 l1 (1.333333, " + pph_num(y) + ") (6.666667, " + pph_num(y) + ")"))
            << y;
    PphOutput3D o = fst_model(prog("hexnut01"), k_nut);
    // One contour may be written as several line and arc nodes, so contour numbers go into a set
    // and count once. Four solids from three contours show that one contour is used twice.
    std::set<int> contours;
    int solids = 0;
    for (const PphNode& n : o.nodes) {
        if (n.type == 1 || n.type == 2) contours.insert(n.ints[0]);
        if (n.type == 3) solids++;
    }
    EXPECT_EQ(contours.size(), 3u);
    EXPECT_EQ(solids, 4);
    std::vector<std::string> m = fst_model_lines(prog("hexnut01"), k_nut);
    // Class 2 extrudes the class-1 hexagon again; the cutters reach 1.01 s.
    EXPECT_TRUE(fst_has(m, "class 2 solid 2 kind 2 contour 1 colour 7 value 8"));
    EXPECT_TRUE(fst_has(m, "class 2 contour 2 line (-9.32998, 0) (-9.32998, 16.16) (4.66499, 16.16) "
                           "(-2.332495, 4.04) (-2.332495, 0)"));
    EXPECT_TRUE(fst_has(m, "class 2 place 4 rotate (0, 0, 0) move (8, 0, 0)"));
}

TEST(Nuts, Hexnut02IsHexnut01)
{
    // Compares the raw bytes, so any difference in order, pen or numbering fails, not just a
    // missing line.
    for (int mode : {2, 3})
        for (int code : {0, 1, 5})
            EXPECT_EQ(fst_run(prog("hexnut02"), mode, k_nut, {code}),
                      fst_run(prog("hexnut01"), mode, k_nut, {code}))
                << "mode " << mode << " code " << code;
}

TEST(Nuts, EveryOtherCodeDrawsTheTopView)
{
    for (const char* p : {"hexnut01", "squarenut01"}) {
        std::vector<std::string> top = fst_view_lines(prog(p), k_nut, {1});
        EXPECT_EQ(fst_view_lines(prog(p), k_nut, {5}), top) << p;
        ASSERT_FALSE(top.empty());
        // The thread circle comes last, as an open arc of 310° at d / 2 = 5; the full circle below
        // is d1 / 2 = 8.376 / 2 = 4.188.
        EXPECT_EQ(top.back(), "arc c1 t1 l1 centre (0, 0) r 5 250..560") << p;
        EXPECT_TRUE(fst_has(top, "arc c7 t1 l1 centre (0, 0) r 4.188 0..360")) << p;
    }
    // hexnut06 differs from the two nuts above: it tests for '1' explicitly, so other codes leave
    // the view empty. Its top view is two items, the bearing circle of radius 14.5 / 2 and then
    // the hexagon.
    EXPECT_TRUE(fst_view_lines(prog("hexnut06"), k_nut06, {2}).empty());
    std::vector<std::string> top6 = fst_view_lines(prog("hexnut06"), k_nut06, {1});
    ASSERT_EQ(top6.size(), 2u);
    EXPECT_EQ(top6[0], "arc c7 t1 l1 centre (0, 0) r 7.25 0..360");
}

TEST(Nuts, SquareNutChamfersOneFace)
{
    std::vector<std::string> v = fst_view_lines(prog("squarenut01"), k_nut);
    // The corner is drawn at 0.71 * 16 = 11.36. The chamfer takes tan 25° * (1.414 * 16 - 16) / 2
    // = 1.544411 off the edge, which ends at -8 + 1.544411 = -6.455589.
    EXPECT_TRUE(fst_has(v, "line c7 t1 l1 (0, 11.36) (-6.455589, 11.36)"));
    EXPECT_TRUE(fst_has(v, "line c7 t1 l1 (-8, 5.68) (-8, -5.68)"));
    std::vector<std::string> m = fst_model_lines(prog("squarenut01"), k_nut);
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (8, 8) (8, -8) (-8, -8) (-8, 8) (8, 8)"));
    EXPECT_TRUE(fst_has(m, "class 2 combine op 0 target 2 tool 3"));
    // The total also guards the reuse of contour 1: class 2 extrudes the same bored square, and
    // writing that outline again would raise the count.
    EXPECT_EQ(m.size(), 11u);
}

TEST(Nuts, BearingCircleNutWorkedExample)
{
    std::vector<std::string> v = fst_view_lines(prog("hexnut06"), k_nut06);
    // The chamfer starts at m - E + dc / 2 = 8 - 9.237662 + 7.25 = 6.012338, so it falls 45° from
    // the bearing circle to the corner. The edges begin at m / 20 = 0.4.
    EXPECT_TRUE(fst_has(v, "line c7 t1 l1 (6.012338, 9.237662) (8, 7.25) (8, -7.25) (6.012338, -9.237662)"));
    EXPECT_TRUE(fst_has(v, "line c7 t1 l1 (0.4, 4.618831) (6.012338, 4.618831)"));
    std::vector<std::string> m = fst_model_lines(prog("hexnut06"), k_nut06);
    // The solid takes its corner from 1.154 * s, so e / 2 is 9.232 here, not the 9.237662 of the
    // view. The cutter's slant passes through 8 - (9.232 - 7.25) = 6.018 and reaches out to 1.01 *
    // 9.232 = 9.32432.
    EXPECT_TRUE(fst_has(m, "class 1 contour 3 line (8.08, 0) (8.08, 7.25) (6.018, 9.32432) (16, 9.32432) "
                           "(16, 0)"));
    // The lower corner cutter starts at the fixed x = -1 and sits below the face.
    EXPECT_TRUE(fst_has(m, "class 2 contour 7 line (0, 0) (5.383399, 9.32432) (-1, 9.32432) (-1, 0)"));
    // The shift is tan 30° * 1.01 * 8 = 4.66499, which brings the cone through the face plane at
    // radius 8.08.
    EXPECT_TRUE(fst_has(m, "class 2 place 6 rotate (0, 0, 0) move (-4.66499, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 place 3 rotate (0, 1.570796, 0) move (-0.8, 0, 0)"));
}

// ---------------------------------------------------------------- bolts

TEST(Bolts, ThreadLengthRules)
{
    // x runs from the bearing face to the tip, so a thread end lies at L - b': 150 - 32 = 118. The
    // rows sit on both sides of the limits L >= 150 and d < 60.
    struct Case {
        double L, d, b;
        const char* line;  // the thread end or, for a full thread, the root line
    } cases[] = {
        {150, 10, 26, "line c7 t1 l1 (118, 5) (118, -5)"},     // b' = b + 6
        {160, 60, 26, "line c7 t1 l1 (134, 30) (134, -30)"},   // d = 60 keeps b
        {149, 10, 26, "line c7 t1 l1 (123, 5) (123, -5)"},     // short bolt keeps b
        {32, 10, 32, "line c1 t1 l1 (0, 4.188) (32, 4.188)"},  // L = b': whole length
    };
    for (const char* p : {"hexscrew07", "hexscrew08"})
        for (const Case& c : cases)
            EXPECT_TRUE(fst_has(fst_view_lines(prog(p), bolt(c.L, c.d, c.b)), c.line))
                << p << " L " << c.L << " d " << c.d;
}

TEST(Bolts, HeadWorkedExamples)
{
    std::vector<std::string> hex = fst_view_lines(prog("hexscrew08"), bolt(), {1});
    ASSERT_GE(hex.size(), 4u);
    // The points come before any pen is set.
    EXPECT_EQ(hex[0], "point c1 t1 l1 (-6.4, 0)");
    // Index 3 is the first line after the three points. The corner is 16 * 0.57735 = 9.2376.
    EXPECT_EQ(hex[3], "line c7 t1 l1 (-5.2453, 9.2376) (0, 9.2376) (0, -9.2376) (-5.2453, -9.2376)");
    std::vector<std::string> sq = fst_view_lines(prog("hexscrew07"), bolt(), {1});
    // The same chamfer height as on the square nut, 1.544411, taken from k: -6.4 + 1.544411 =
    // -4.855589.
    EXPECT_TRUE(fst_has(sq, "line c7 t1 l1 (0, 11.36) (-4.855589, 11.36)"));
    EXPECT_TRUE(fst_has(sq, "line c7 t1 l1 (0, -11.36) (-4.855589, -11.36)"));
    // Code '0' draws the same head after the shank, without the head points.
    std::vector<std::string> whole = fst_view_lines(prog("hexscrew07"), bolt(), {0});
    // Keeps the iterator below inside whole: the comparison steps back from its end by the number
    // of head lines, which is sq without its three leading points.
    ASSERT_GE(whole.size(), sq.size() - 3);
    EXPECT_TRUE(std::equal(sq.begin() + 3, sq.end(), whole.end() - (long)(sq.size() - 3)));
    std::vector<std::string> top = fst_view_lines(prog("hexscrew08"), bolt(), {2});
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[1], "arc c7 t1 l1 centre (0, 0) r 8 0..360");
}

TEST(Bolts, SolidsInTheirClasses)
{
    std::vector<std::string> sq = fst_model_lines(prog("hexscrew07"), bolt());
    std::vector<std::string> hx = fst_model_lines(prog("hexscrew08"), bolt());
    // Nodes are written newest first: the square head bolt starts with the
    // hole, the hex head bolt ends with it.
    ASSERT_FALSE(sq.empty());
    ASSERT_FALSE(hx.empty());
    // The hole runs from -k / 10 = -0.64 to the tip at radius 11 / 2 = 5.5. Made first, it takes
    // contour and solid number 1, so the head and cutter of the square bolt are numbered one
    // higher than those of the hex bolt.
    EXPECT_EQ(sq.back(), "class 8 contour 1 line (-0.64, 0) (-0.64, 5.5) (50, 5.5) (50, 0)");
    EXPECT_EQ(hx.front(), "class 8 solid 6 kind 1 contour 6 colour 7 value 0");
    EXPECT_TRUE(fst_has(sq, "class 2 combine op 0 target 4 tool 6"));
    EXPECT_TRUE(fst_has(hx, "class 2 combine op 0 target 4 tool 5"));
    // The cone is moved by -k - tan 25° * s / 2 = -6.4 - 3.730461, so that it meets the top face
    // at radius s / 2 = 8.
    EXPECT_TRUE(fst_has(sq, "class 2 place 6 rotate (0, 0, 0) move (-10.130461, 0, 0)"));
    // -1.570796 here and 4.712389 for the square head are the same turn, a full circle apart. The
    // text differs, so each head needs its own expected value.
    EXPECT_TRUE(fst_has(hx, "class 1 place 2 rotate (0, -1.570796, 0) move (0, 0, 0)"));
    EXPECT_TRUE(fst_has(sq, "class 1 place 3 rotate (0, 4.712389, 0) move (0, 0, 0)"));
    // The thread starts at 50 - 26 = 24, and the end chamfer is (10 - 8.376) / 2 = 0.812, from
    // 49.188 to 50.
    EXPECT_TRUE(fst_has(sq, "class 2 contour 4 line (-0.32, 0) (-0.32, 5) (24, 5) (49.188, 5) (50, 4.188) "
                            "(50, 0)"));
    // A thread longer than the shank starts 0.1 after the head.
    std::vector<std::string> longer = fst_model_lines(prog("hexscrew08"), bolt(50, 10, 52));
    EXPECT_TRUE(fst_has(longer, "class 1 contour 1 line (-0.64, 0) (-0.64, 5) (0.1, 5) (50, 5) (50, 0)"));
}

// ---------------------------------------------------------------- slotted screws

TEST(SlotScrews, ThreadLengthRules)
{
    // thread_end is L less the adjusted thread length. In the last row 12 - 10 = 2 is within 2.5 *
    // 0.8 + 1 = 3, so the length becomes 12 - 2.4 = 9.6 and the thread ends at 2.4.
    struct Case {
        const char* prog;
        double d, L, b, P, thread_end;
    } cases[] = {
        {"slotscrew01", 5, 30, 29, 1, 3},     // L - b <= 2: three pitches short of the head
        {"slotscrew01", 5, 30, 20, 1, 10},
        {"slotscrew02", 5, 50, 16, 0.8, 12},  // b' = 38
        {"slotscrew02", 16, 42, 30, 2, 12},   // d = 16 needs L > 45
        {"slotscrew02", 16, 50, 30, 2, 12},   // ... and then takes 38
        {"slotscrew02", 20, 60, 40, 2.5, 14}, // b' = 46
        {"slotscrew02", 5, 12, 10, 0.8, 2.4}, // L - b' <= 2.5 P + 1: L - 3P
    };
    for (const Case& c : cases) {
        std::vector<double> row = headed(c.d, c.L, c.b, c.P);
        std::string x = pph_num(c.thread_end);
        EXPECT_TRUE(fst_has(fst_view_lines(prog(c.prog), row),
                            "line c7 t1 l1 (" + x + ", " + pph_num(c.d / 2) + ") (" + x + ", " +
                                pph_num(-c.d / 2) + ")"))
            << c.prog << " d " << c.d << " L " << c.L;
        // The plain solid keeps the thread start on its shank line.
        std::string tail = " (" + x + ", " + pph_num(c.d / 2) + ") (" + pph_num(c.L) + ", " +
                           pph_num(c.d / 2) + ") (" + pph_num(c.L) + ", 0)";
        std::vector<std::string> m = fst_model_lines(prog(c.prog), row);
        // Only the end of the profile is compared, since its start depends on the head. The size
        // test must come before the subtraction, which would wrap round for a line shorter than
        // the tail.
        EXPECT_TRUE(std::any_of(m.begin(), m.end(), [&](const std::string& l) {
            return l.rfind("class 1 contour 1 line ", 0) == 0 && l.size() > tail.size() &&
                   l.compare(l.size() - tail.size(), tail.size(), tail) == 0;
        })) << c.prog << " d " << c.d << " L " << c.L;
    }
}

TEST(SlotScrews, SlotIsCutFromEveryDetailClass)
{
    // The slot floor is t below the slotted face. A headed screw has that face at -k, giving -3.25
    // + 1.1 = -2.15; a set screw has it at 0, giving 1.6.
    struct Case {
        const char* prog;
        int flags;
        const char* place;
    } cases[] = {
        {"slotscrew01", 11, "place 4 rotate (0, -1.570796, 0) move (-2.15, 0, 0)"},
        {"slotscrew02", 11, "place 4 rotate (0, -1.570796, 0) move (-2.15, 0, 0)"},
        {"slotscrew03", 3, "place 4 rotate (0, -1.570796, 0) move (1.6, 0, 0)"},
        {"slotscrew06", 3, "place 4 rotate (0, -1.570796, 0) move (1.6, 0, 0)"},
    };
    for (const Case& c : cases) {
        PphOutput3D o = fst_model(prog(c.prog), row_for(c.prog));
        EXPECT_EQ(o.flags, c.flags) << c.prog;
        std::vector<std::string> m = fst_model_lines(prog(c.prog), row_for(c.prog));
        EXPECT_TRUE(fst_has(m, std::string("class 2 ") + c.place)) << c.prog;
        EXPECT_TRUE(fst_has(m, "class 1 combine op 0 target 1 tool 2")) << c.prog;
        EXPECT_TRUE(fst_has(m, "class 2 combine op 0 target 3 tool 4")) << c.prog;
    }
}

TEST(SlotScrews, PointAndCupSizesOfTheSolids)
{
    // With dt 0 the solid keeps an end radius of 0.01 / 2 and its cone starts at 20 - 5.99 / 2 =
    // 17.005. The view below uses 0 itself, so the cone starts at 17 and the tip point appears
    // twice.
    std::vector<std::string> cone = fst_model_lines(prog("slotscrew04"), setscrew(0));
    EXPECT_TRUE(fst_has(cone, "class 1 contour 1 line (0, 0) (0, 3) (17.005, 3) (20, 0.005) (20, 0)"));
    EXPECT_TRUE(fst_has(fst_view_lines(prog("slotscrew04"), setscrew(0)),
                        "line c7 t1 l1 (17, 3) (20, 0) (20, 0) (17, -3)"));
    // A cup wider than the end face allows: 0.99 of d3/2 in 3D, dz in 2D.
    std::vector<std::string> cup = fst_model_lines(prog("slotscrew05"), setscrew(3));
    EXPECT_TRUE(fst_has(cup, "class 2 contour 3 line (0, 0) (0, 2.45) (0.55, 3) (19.45, 3) (20, 2.45) "
                             "(20, 1.21275) (18.78725, 0)"));
    // The drawn cup is 3 / 3.4641016 = 0.866025 deep, a 120° cone, while the solid's cup is as
    // deep as its radius, 1.21275.
    std::vector<std::string> cup2d = fst_view_lines(prog("slotscrew05"), setscrew(3));
    EXPECT_TRUE(fst_has(cup2d, "line c1 t2 l1 (20, 1.5) (19.133975, 0) (20, -1.5)"));
}

TEST(SlotScrews, ViewsOfTheSetScrews)
{
    std::vector<std::string> dog = fst_view_lines(prog("slotscrew03"), setscrew(3, 4));
    ASSERT_FALSE(dog.empty());
    // The closed outline goes round the slot, 1.6 deep and 1 wide, and both chamfered corners. It
    // stops at 20 - 3 - (6 - 4) / 2 = 16, where the step down to the dog point begins.
    EXPECT_EQ(dog[0], "line c7 t1 l1 (1.6, 0.5) (0, 0.5) (0, 2.5) (0.5, 3) (16, 3) (16, -3) (0.5, -3) "
                      "(0, -2.5) (0, -0.5) (1.6, -0.5) (1.6, 0.5)");
    EXPECT_EQ(dog.back(), "point c7 t1 l1 (20, 0)");
    for (const char* p : {"slotscrew03", "slotscrew04", "slotscrew05", "slotscrew06"}) {
        std::vector<std::string> end = fst_view_lines(prog(p), row_for(p), {1});
        ASSERT_EQ(end.size(), 4u) << p;
        // The thread root circle has radius 4.9 / 2 = 2.45 and is left open, sweeping 280°.
        EXPECT_EQ(end[3], "arc c1 t1 l1 centre (0, 0) r 2.45 265..545") << p;
    }
}

TEST(SlotScrews, HalfSphereHeadStopsAtTheSlot)
{
    std::vector<std::string> v = fst_view_lines(prog("slotscrew01"), headed(5, 50, 16), {1});
    ASSERT_GE(v.size(), 3u);
    // The arc ends where the slot wall cuts in, at 180° less atan((n / 2) / k) = atan(0.4 / 3.25)
    // = 7.016502°.
    EXPECT_EQ(v[1], "arc c7 t1 l1 centre (0, 0) r 4.25 90..172.983498");
    // A head of no height: the slot covers the whole quarter, no quotient 0/0.
    std::vector<double> flat = headed(5, 50, 16);
    // Indices 4 and 5 are k and n, the two terms of that quotient.
    flat[4] = 0;
    flat[5] = 0;
    std::vector<std::string> f = fst_view_lines(prog("slotscrew01"), flat, {1});
    ASSERT_EQ(f.size(), v.size());
    EXPECT_EQ(f[1], "arc c7 t1 l1 centre (0, 0) r 4.25 90..180");
}

// ---------------------------------------------------------------- every program

TEST(Fasteners, UnhandledCodesDrawNothing)
{
    // Code 2 is left out for this group because the bolts draw their top view with it.
    for (const char* p : {"hexscrew07", "hexscrew08", "slotscrew01", "slotscrew02"})
        for (int code : {3, 8}) EXPECT_TRUE(fst_view_lines(prog(p), row_for(p), {code}).empty()) << p;
    for (const char* p : {"slotscrew03", "slotscrew04", "slotscrew05", "slotscrew06"})
        EXPECT_TRUE(fst_view_lines(prog(p), row_for(p), {2}).empty()) << p;
}

TEST(Fasteners, SelectionDoesNotChangeTheSolids)
{
    for (const char* p : k_programs) {
        std::vector<uint8_t> plain = fst_run(prog(p), 3, row_for(p), {});
        // Without this check two empty results would compare equal and the test would pass on
        // nothing.
        EXPECT_FALSE(fst_lines(plain).empty()) << p;
        EXPECT_EQ(fst_run(prog(p), 3, row_for(p), {5}), plain) << p;
    }
}

TEST(Fasteners, NoCodesGiveTheMainView)
{
    for (const char* p : k_programs)
        EXPECT_EQ(fst_run(prog(p), 2, row_for(p), {}), fst_run(prog(p), 2, row_for(p), {0})) << p;
}

// Zero rows and short rows are degenerate parts, written as computed: the
// program still answers, and with finite numbers only.
TEST(Fasteners, EmptyAndShortRowsStayFinite)
{
    // Length 3 leaves d, L and b of a bolt or headed screw but no head size, which mixes real and
    // missing dimensions. Only finiteness is checked, not the shape.
    for (const char* p : k_programs) {
        for (size_t n : {0u, 3u}) {
            std::vector<double> row = row_for(p);
            row.resize(n);
            for (int mode : {2, 3})
                for (int code : {0, 1, 2}) {
                    std::vector<uint8_t> b = fst_run(prog(p), mode, row, {code});
                    EXPECT_TRUE(fst_all_finite(b)) << p << " n " << n << " mode " << mode;
                }
        }
    }
}

TEST(Fasteners, GoldenDumps)
{
    // Whole dumps catch changes in lines that no test above names. Programs sharing a recipe split
    // the work: hexscrew08 covers the bolt views and hexscrew07 the solids. The code has no effect
    // on the mode 3 rows.
    struct Case {
        const char* prog;
        int mode, code;
        const char* file;
    } cases[] = {
        {"hexnut06", 2, 0, "hexnut06_2d.txt"},     {"hexnut06", 3, 0, "hexnut06_3d.txt"},
        {"hexscrew08", 2, 0, "hexscrew08_2d.txt"}, {"hexscrew07", 3, 0, "hexscrew07_3d.txt"},
        {"slotscrew02", 2, 0, "slotscrew02_2d.txt"}, {"slotscrew01", 3, 0, "slotscrew01_3d.txt"},
        {"slotscrew05", 2, 0, "slotscrew05_2d.txt"},
    };
    for (const Case& c : cases)
        fst_expect_golden("fasteners", fst_run(prog(c.prog), c.mode, row_for(c.prog), {c.code}), c.file);
}
