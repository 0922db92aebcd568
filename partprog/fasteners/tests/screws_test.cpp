// The socket head cap screws, socket set screws, hexagon head and flange
// screws and screw plugs, run as the main program runs them.
#include "partprog/fasteners/tests/fst_test_runs.h"
#include "partprog/shared/tests/bearing_checks.h"

#include <array>

static FstProgram prog(const char* name)
{
    return FstProgram{"fasteners", name};
}

static const char* const k_screws[] = {"capscrew01", "capscrew02",  "setscrew02",   "setscrew03",
                                       "setscrew05", "hexscrew01",  "hexscrew04",   "hexscrew06",
                                       "screwplug01", "socketscrew02"};

// d, l, b, dk, k, e or s, t, d3, -, P, dv, dh, dn, wn.
static std::vector<double> capscrew(double d = 8, double l = 40, double b = 28, double P = 1.25)
{
    return {d, l, b, 1.625 * d, d, 0.9125 * d, d / 2, 0.80875 * d, 0, P, 1.125 * d, 1.75 * d, 1.025 * d, 0.075 * d};
}
// d, L, z, s, t, d3, -, -, then zp, dp (setscrew02), zc (03), df, w (05).
static std::vector<double> setscrew(double x8 = 4, double x9 = 5.5)
{
    return {8, 20, 1, 4, 3.5, 6.47, 0, 0, x8, x9};
}
// d, L, b, k, s, dc, -, c, -, -, d3, -, -, de.
static std::vector<double> flange_screw(double L = 160, double b = 26, double d = 10)
{
    return {d, L, b, 10, 15, 21, 0, 2, 0, 0, d - 1.624, 0, 0, 11};
}
// d, L, k, s, d3, -, P, then de (hexscrew06) or dh, de (hexscrew04).
static std::vector<double> hex_screw(bool cross, double L = 50, double P = 1.5)
{
    if (cross) return {10, L, 6.4, 16, 8.376, 0, P, 3.2, 11};
    return {10, L, 6.4, 16, 8.376, 0, P, 11};
}
// d, dc1, dc2, l or L, k, lp or l2, dp, s, d3, ds, du, dr, tr.
static std::vector<double> plug(double d = 16)
{
    return {d, 24, 26, 12, 8, 4, 10, 22, 14.4, 3, 13, 6, 2};
}

static std::vector<double> row_for(const std::string& p)
{
    if (p.rfind("capscrew", 0) == 0) return capscrew();
    if (p.rfind("setscrew", 0) == 0) return setscrew();
    if (p == "hexscrew01") return flange_screw();
    if (p == "hexscrew04") return hex_screw(true);
    if (p == "hexscrew06") return hex_screw(false);
    return plug();
}

// The dump lines in the order of the calls (the file holds them newest
// first).
static std::vector<std::string> model_in_order(const char* p, const std::vector<double>& row,
                                               const std::vector<int32_t>& codes = {0})
{
    std::vector<std::string> v = fst_lines(fst_run(prog(p), 3, row, codes));
    std::reverse(v.begin(), v.end());
    return v;
}

static std::string mv(double x)
{
    return "move (" + pph_num(x) + ", 0, 0)";
}

static std::string vline(double x, double y)
{
    return "line c7 t1 l1 " + fst_pt(x, y) + " " + fst_pt(x, -y);
}

// ---------------------------------------------------------------- cap screws

TEST(CapScrews, ThreadLengthRules)
{
    struct Case {
        double d, l, b, P, thread_end;
    } cases[] = {
        {16, 125, 40, 2, 85},   {16, 126, 40, 2, 80},    // d 16 gains 6 above 125
        {20, 125, 40, 2.5, 85}, {20, 126, 40, 2.5, 80},  // so does d 20
        {22, 200, 60, 2.5, 140},                         // other sizes below 24 keep b
        {24, 125, 40, 3, 79},   {24, 199, 60, 3, 133},   // d 24 gains 6 from 125
        {24, 200, 60, 3, 121},                           // and 19 from 200
        {8, 10, 22, 1.25, 3.75},                         // too short a shank: 3P from the head
        {8, 20, 16, 1.25, 3.75},                         // l - b = 4 <= 2.5P + 1 = 4.125
        {8, 20, 14, 1.25, 6},                            // l - b = 6 keeps b
    };
    for (const char* p : {"capscrew01", "capscrew02"})
        for (const Case& c : cases) {
            std::vector<std::string> v = fst_view_lines(prog(p), capscrew(c.d, c.l, c.b, c.P));
            EXPECT_TRUE(fst_has(v, vline(c.thread_end, c.d / 2))) << p << " d " << c.d << " l " << c.l;
        }
}

TEST(CapScrews, SolidClassesAndTheirCuts)
{
    for (const char* p : {"capscrew01", "capscrew02"}) {
        PphOutput3D o = fst_model(prog(p), capscrew());
        EXPECT_EQ(o.flags, 15) << p;
        EXPECT_EQ(bc_count_contours(o), 10) << p;
        EXPECT_EQ(bc_count_nodes(o, 3), 10) << p;
        EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 0 1 2", "2 0 3 4", "2 0 3 5", "4 0 7 8", "4 0 6 7",
                                                          "4 0 6 9"}))
            << p;
        EXPECT_TRUE(bc_every_class_built(o)) << p;
    }
    // M8 with the plain socket s 7.3, t 4: across corners e3 = 1.154 s, the
    // 120° cone reaching Q deep.
    std::vector<std::string> m = model_in_order("capscrew02", capscrew());
    double e3 = 1.154 * 7.3, Q = e3 / (tan(1.0471975511965979) * 2);
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (-8, 0) (-8, 6.5) (0, 6.5) (0, 4) (12, 4) (40, 4) (40, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 place 2 rotate (0, -1.570796, 0) move (-4, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 2 contour 5 line (0, 0) " + fst_pt(-Q, e3 / 2) + " " + fst_pt(-Q - 1, e3 / 2) +
                               " " + fst_pt(-Q - 1, 0)));
    EXPECT_TRUE(fst_has(m, "class 2 contour 3 arc centre (-7.6, 6.1) r 0.4 90..180"));
    EXPECT_TRUE(fst_has(m, "class 2 contour 3 arc centre (0.8, 4.8) r 0.8 180..270"));
    EXPECT_TRUE(fst_has(m, "class 4 contour 8 line (0, 0) " + fst_pt(-Q, 1.1 * e3 / 2) + " " +
                               fst_pt(1, 1.1 * e3 / 2) + " (1, 0)"));
    EXPECT_TRUE(fst_has(m, "class 4 solid 7 kind 2 contour 7 colour 7 value " + pph_num(4.4 + Q)));
    EXPECT_TRUE(fst_has(m, "class 8 contour 10 line (-24, 0) (-24, 7) (0, 7) (0, 4.5) (40, 4.5) (40, 0)"));
    // Class 4 places the prism, then the tip, then the countersink.
    std::vector<std::string> places;
    for (const std::string& l : m)
        if (l.rfind("class 4 place", 0) == 0) places.push_back(l);
    EXPECT_EQ(places, (std::vector<std::string>{
                          "class 4 place 7 rotate (0, -1.570796, 0) " + mv(-4 + Q),
                          "class 4 place 8 rotate (0, 0, 0) " + mv(-4 + Q),
                          "class 4 place 9 rotate (0, 0, 0) " + mv(-8 + Q)}));
}

TEST(CapScrews, NotchedSocketClosesOnItself)
{
    std::vector<double> row = capscrew();
    PphOutput3D o = fst_model(prog("capscrew01"), row);
    std::vector<const PphNode*> pieces;
    for (auto it = o.nodes.rbegin(); it != o.nodes.rend(); ++it)
        if (it->type == 1 && it->ints[0] == 2) pieces.push_back(&*it);
    ASSERT_EQ(pieces.size(), 6u);
    for (size_t i = 0; i < 6; i++) {
        const PphNode& a = *pieces[i];
        const PphNode& b = *pieces[(i + 1) % 6];
        ASSERT_EQ(a.ints[1], 5);
        EXPECT_NEAR(a.doubles[8], b.doubles[0], 1e-9) << i;
        EXPECT_NEAR(a.doubles[9], b.doubles[1], 1e-9) << i;
        // The notch reaches dn/2 at both its sides.
        EXPECT_NEAR(std::hypot(a.doubles[2], a.doubles[3]), row[12] / 2, 1e-9);
        EXPECT_NEAR(std::hypot(a.doubles[4], a.doubles[5]), row[12] / 2, 1e-9);
    }
    // The view onto the head draws the same six pieces, then the head.
    std::vector<std::string> top = fst_view_lines(prog("capscrew01"), row, {2});
    ASSERT_EQ(top.size(), 7u);
    EXPECT_EQ(top[6], "arc c7 t1 l1 centre (0, 0) r 6.5 0..360");
    std::vector<std::string> top2 = fst_view_lines(prog("capscrew02"), capscrew(), {2});
    ASSERT_EQ(top2.size(), 3u);
    double rc = 7.3 / 2 / 0.86602;
    EXPECT_EQ(top2[0], "line c7 t1 l1 " + fst_pt(-3.65, -rc / 2) + " " + fst_pt(-3.65, rc / 2) + " " + fst_pt(0, rc) +
                           " " + fst_pt(3.65, rc / 2) + " " + fst_pt(3.65, -rc / 2) + " " + fst_pt(0, -rc) + " " +
                           fst_pt(-3.65, -rc / 2));
}

TEST(CapScrews, HeadViewsAndHiddenSockets)
{
    std::vector<std::string> notched = fst_view_lines(prog("capscrew01"), capscrew(), {1});
    std::vector<std::string> plain = fst_view_lines(prog("capscrew02"), capscrew(), {1});
    // The notched socket: four edges and their mirrors and the bottom line at
    // x = -t; the plain one across its corners with entry curves and cone.
    EXPECT_EQ(notched.size(), 16u);
    EXPECT_EQ(plain.size(), 18u);
    ASSERT_GE(plain.size(), 15u);
    double rc = 7.3 / 2 / 0.86602;
    EXPECT_EQ(plain[4], "line c1 t2 l1 " + fst_pt(-8, rc) + " " + fst_pt(-4 - 4.0 / 6, rc));
    EXPECT_EQ(plain[14], "line c1 t2 l1 " + fst_pt(-4, 3 * rc / 4) + " " + fst_pt(-4 + rc / 2, 0) + " " +
                             fst_pt(-4, -3 * rc / 4));
    // The notched socket's bottom at x = -t, as high as the end of a flat.
    double gamma = atan2(0.6, 7.3) * 57.2957795130824, eps = (360 - 12 * gamma) / 12;
    double yb = 7.3 / 2 * sin((3 * eps + 2 * gamma) * 0.0174532925199433);
    EXPECT_EQ(notched[12], "line c1 t2 l1 " + fst_pt(-4, yb) + " " + fst_pt(-4, -yb));
    EXPECT_EQ(notched[11], "line c1 t2 l1 " + fst_pt(-8, -yb) + " " + fst_pt(-4, -yb));
    for (const auto* v : {&notched, &plain}) {
        EXPECT_EQ((*v)[0], "line c7 t1 l1 (-8, 5.7) (-8, -5.7)");
        EXPECT_EQ((*v)[2], "arc c7 t1 l1 centre (-7.2, 5.7) r 0.8 90..180");
        EXPECT_EQ(v->back(), "point c7 t1 l1 (-8, 0)");
    }
    // The side view is the head, then the shank with the fillet d/20.
    std::vector<std::string> whole = fst_view_lines(prog("capscrew02"), capscrew());
    ASSERT_EQ(whole.size(), plain.size() + 8);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), whole.begin()));
    EXPECT_EQ(whole[plain.size()], "arc c7 t1 l1 centre (0.4, 4.4) r 0.4 180..270");
    EXPECT_EQ(whole.back(), "point c7 t1 l1 (40, 0)");
}

// ---------------------------------------------------------------- set screws

TEST(SetScrews, SocketClassesCutInOrder)
{
    for (const char* p : {"setscrew02", "setscrew03", "setscrew05"}) {
        PphOutput3D o = fst_model(prog(p), setscrew());
        EXPECT_EQ(o.flags, 7) << p;
        EXPECT_EQ(bc_count_contours(o), 9) << p;
        EXPECT_EQ(bc_count_nodes(o, 3), 9) << p;
        EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 0 1 2", "2 0 3 4", "2 0 3 5", "4 0 7 8", "4 0 6 7",
                                                          "4 0 6 9"}))
            << p;
    }
    // The countersink and the tip are placed before the socket prism.
    double g = 1.154 * 4 / (tan(1.0471975511965979) * 2);
    std::vector<std::string> places;
    for (const std::string& l : model_in_order("setscrew02", setscrew()))
        if (l.find(" place ") != std::string::npos) places.push_back(l);
    EXPECT_EQ(places, (std::vector<std::string>{
                          "class 1 place 2 rotate (0, -1.570796, 0) move (3.5, 0, 0)",
                          "class 2 place 5 rotate (0, 0, 0) " + mv(g),
                          "class 2 place 4 rotate (0, -1.570796, 0) move (3.5, 0, 0)",
                          "class 4 place 8 rotate (0, 0, 0) " + mv(3.5 + g),
                          "class 4 place 9 rotate (0, 0, 0) " + mv(g),
                          "class 4 place 7 rotate (0, -1.570796, 0) " + mv(3.5 + g)}));
}

TEST(SetScrews, PointsOfTheSolids)
{
    struct Case {
        const char* prog;
        std::vector<double> row;
        const char* plain;    // contour 1
        const char* detail;   // contour 3 (and 6)
    } cases[] = {
        {"setscrew02", setscrew(4, 5.5), "(0, 0) (0, 4) (16, 4) (17.25, 2.75) (20, 2.75) (20, 0)",
         "(0, 0) (0, 3.235) (0.765, 4) (16, 4) (17.25, 2.75) (20, 2.75) (20, 0)"},
        {"setscrew03", setscrew(3), "(0, 0) (0, 4) (20, 4) (20, 0)",
         "(0, 0) (0, 3.235) (0.765, 4) (19.235, 4) (20, 3.235) (20, 0)"},
        {"setscrew05", setscrew(5, 2), "(0, 0) (0, 4) (18.5, 4) (20, 2.5) (20, 0)",
         "(0, 0) (0, 3.235) (0.765, 4) (18.5, 4) (20, 2.5) (20, 0)"},
        // A flat point of no diameter keeps an end face of 0.01 in the solids.
        {"setscrew05", setscrew(0, 2), "(0, 0) (0, 4) (16, 4) (20, 0.005) (20, 0)",
         "(0, 0) (0, 3.235) (0.765, 4) (16, 4) (20, 0.005) (20, 0)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> m = fst_model_lines(prog(c.prog), c.row);
        EXPECT_TRUE(fst_has(m, std::string("class 1 contour 1 line ") + c.plain)) << c.prog;
        EXPECT_TRUE(fst_has(m, std::string("class 2 contour 3 line ") + c.detail)) << c.prog;
        EXPECT_TRUE(fst_has(m, std::string("class 4 contour 6 line ") + c.detail)) << c.prog;
    }
}

TEST(SetScrews, SideAndEndViews)
{
    struct Case {
        const char* prog;
        std::vector<double> row;
        size_t records;
        const char* point;  // the point's outline
        double root;        // where the thread root lines end
    } cases[] = {
        {"setscrew02", setscrew(4, 5.5), 15, "(14.75, 4) (16, 2.75) (20, 2.75) (20, -2.75) (16, -2.75) (14.75, -4)",
         15.515},
        {"setscrew03", setscrew(3), 14, "(17, -4) (20, -2.26795) (20, 2.26795) (17, 4)", 20},
        {"setscrew05", setscrew(5, 2), 15, "(18.5, 4) (20, 2.5) (20, -2.5) (18.5, -4)", 19.265},
        // No end face: the point closes on the axis point (L, 0).
        {"setscrew05", setscrew(0, 2), 15, "(16, 4) (20, 0) (20, 0) (16, -4)", 16.765},
    };
    // The root lines start where the 60° chamfer meets the root diameter.
    double x_root0 = 1 - (8 - 6.47) / 3.4641016;
    for (const Case& c : cases) {
        std::vector<std::string> v = fst_view_lines(prog(c.prog), c.row);
        ASSERT_EQ(v.size(), c.records) << c.prog;
        EXPECT_EQ(v[1], "line c7 t1 l1 (1, -4) (0, -2.267949) (0, 2.267949) (1, 4)") << c.prog;
        EXPECT_EQ(v[2], std::string("line c7 t1 l1 ") + c.point) << c.prog;
        EXPECT_EQ(v[3], "line c1 t1 l1 " + fst_pt(x_root0, 3.235) + " " + fst_pt(c.root, 3.235)) << c.prog;
        // The hidden socket, 3.5 deep, without entry curves.
        double es = 2 / 0.86602;
        EXPECT_TRUE(fst_has(v, "line c1 t2 l1 " + fst_pt(0, es) + " " + fst_pt(3.5 - 3.5 / 6, es))) << c.prog;
        EXPECT_EQ(v[v.size() - 2], "line c1 t2 l1 " + fst_pt(3.5, 3 * es / 4) + " " + fst_pt(3.5 + es / 2, 0) + " " +
                                       fst_pt(3.5, -3 * es / 4))
            << c.prog;
        EXPECT_EQ(v.back(), "point c7 t1 l1 (20, 0)") << c.prog;
        std::vector<std::string> end = fst_view_lines(prog(c.prog), c.row, {1});
        ASSERT_EQ(end.size(), 3u) << c.prog;
        EXPECT_EQ(end[1], "arc c7 t1 l1 centre (0, 0) r 4 0..360");
        EXPECT_EQ(end[2], "arc c1 t1 l1 centre (0, 0) r 3.235 265..545");
    }
    // The mark lines: across the dog point, and where a flat point of no
    // mark length leaves a segment of no length.
    EXPECT_EQ(fst_view_lines(prog("setscrew02"), setscrew(4, 5.5))[5], "line c1 t1 l1 (16, -1.375) (16, 1.375)");
    EXPECT_EQ(fst_view_lines(prog("setscrew05"), setscrew(5, 0))[5], "line c1 t1 l1 (15, 0) (15, 0)");
}

// ---------------------------------------------------------------- hexagon head screws

TEST(FlangeScrew, ThreadShownAndHeadAcrossCorners)
{
    struct Case {
        double L, b, d;
        const char* line;
    } cases[] = {
        {160, 26, 10, "line c7 t1 l1 (128, 5) (128, -5)"},     // long screw: b + 6
        {160, 26, 60, "line c7 t1 l1 (134, 30) (134, -30)"},   // d 60 keeps b
        {40, 50, 10, "line c7 t1 l1 (2, 5) (2, -5)"},          // b > L: 0.2 d from the face
        {40, 40, 10, "line c1 t1 l1 (0, 4.188) (40, 4.188)"},  // whole length threaded
    };
    for (const Case& c : cases)
        EXPECT_TRUE(fst_has(fst_view_lines(prog("hexscrew01"), flange_screw(c.L, c.b, c.d)), c.line))
            << "L " << c.L << " b " << c.b;
    std::vector<std::string> whole = fst_view_lines(prog("hexscrew01"), flange_screw());
    std::vector<std::string> head = fst_view_lines(prog("hexscrew01"), flange_screw(), {1});
    ASSERT_EQ(whole.size(), 27u);
    ASSERT_EQ(head.size(), 19u);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), whole.end() - 19));
    // s 15: corners at tan 30 s = 8.660254, curves 0.580127 deep; the flange
    // c 2 thick, 21 across, its rim from the point at 150°.
    EXPECT_EQ(head[2], "line c7 t1 l0 (-10, 6.495191) (-10, -6.495191)");
    EXPECT_EQ(head[3], "line c7 t1 l0 (-9.419873, 8.660254) (-2.580127, 8.660254)");
    EXPECT_EQ(head[4], "line c7 t1 l0 (-9.419873, -8.660254) (-2.580127, -8.660254)");
    EXPECT_EQ(head[13], "arc c7 t1 l0 centre (-1, 9.5) r 1 0..150");
    EXPECT_EQ(head[14], "arc c7 t1 l0 centre (-1, -9.5) r 1 210..360");
    EXPECT_EQ(head[15], "line c7 t1 l0 (-1.866025, 10) (-2.580127, 8.660254)");
    EXPECT_EQ(head[16], "line c7 t1 l0 (-1.866025, -10) (-2.580127, -8.660254)");
    EXPECT_EQ(head[18], "line c7 t1 l0 (-2, 9.5) (-2, -9.5)");
    std::vector<std::string> end = fst_view_lines(prog("hexscrew01"), flange_screw(), {2});
    ASSERT_EQ(end.size(), 4u);
    EXPECT_EQ(end[0], "point c1 t1 l1 (0, 0)");
    EXPECT_EQ(end[3], "arc c7 t1 l0 centre (0, 0) r 10.5 0..360");
}

TEST(FlangeScrew, Solids)
{
    PphOutput3D o = fst_model(prog("hexscrew01"), flange_screw());
    EXPECT_EQ(o.flags, 11);
    EXPECT_EQ(bc_count_nodes(o, 3), 8);
    EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 1 2 3", "1 1 2 4", "2 1 5 6", "2 0 5 7", "2 1 5 8"}));
    std::vector<std::string> m = model_in_order("hexscrew01", flange_screw());
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0], "class 8 contour 1 line (-1, 0) (-1, 5.5) (160, 5.5) (160, 0)");
    EXPECT_TRUE(fst_has(m, "class 1 place 3 rotate (0, 4.712389, 0) move (-1, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 2 place 7 rotate (0, 0, 0) move (-13.497307, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 2 contour 8 arc centre (-1, 9.5) r 1 0..150"));
    EXPECT_TRUE(fst_has(m, "class 2 contour 8 line (-1.866025, 10) (-5.25, 0)"));
    // A thread longer than the screw ends 0.1 short of the bearing face.
    EXPECT_TRUE(fst_has(model_in_order("hexscrew01", flange_screw(40, 50)),
                        "class 1 contour 2 line (-1, 0) (-1, 5) (0.1, 5) (40, 5) (40, 0)"));
}

TEST(HexScrews, HeadViewsWithAndWithoutTheCrossHole)
{
    std::vector<std::string> plain = fst_view_lines(prog("hexscrew06"), hex_screw(false), {1});
    std::vector<std::string> holed = fst_view_lines(prog("hexscrew04"), hex_screw(true), {1});
    ASSERT_EQ(plain.size(), 10u);
    ASSERT_EQ(holed.size(), 11u);
    for (const auto* v : {&plain, &holed}) {
        EXPECT_EQ((*v)[0], "point c1 t1 l1 (-6.4, 0)");
        EXPECT_EQ((*v)[1], "point c1 t1 l1 (0, 5)");
        EXPECT_EQ((*v)[2], "point c1 t1 l1 (0, -5)");
        EXPECT_EQ((*v)[3], "line c7 t1 l1 (-5.2453, 9.2376) (0, 9.2376) (0, -9.2376) (-5.2453, -9.2376)");
    }
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), holed.begin()));
    EXPECT_EQ(holed[10], "arc c7 t1 l1 centre (-3.2, 0) r 1.6 0..360");
    // The whole side view: the shank, then the same head; the thread always
    // from 3P, also past the tip.
    std::vector<std::string> whole = fst_view_lines(prog("hexscrew04"), hex_screw(true, 3));
    ASSERT_EQ(whole.size(), 8u + 8u);
    EXPECT_EQ(whole[5], "line c7 t1 l1 (4.5, 5) (4.5, -5)");
    EXPECT_EQ(whole[6], "line c1 t1 l1 (4.5, 4.188) (3, 4.188)");
    EXPECT_TRUE(std::equal(holed.begin() + 3, holed.end(), whole.begin() + 8));
    std::vector<std::string> top = fst_view_lines(prog("hexscrew04"), hex_screw(true), {2});
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[2], "line c1 t4 l1 (1.6, 8) (1.6, -8)");
    EXPECT_EQ(top[3], "line c1 t4 l1 (-1.6, 8) (-1.6, -8)");
    EXPECT_EQ(fst_view_lines(prog("hexscrew06"), hex_screw(false), {2}).size(), 2u);
}

TEST(HexScrews, SolidsCutTheHeadAfterTheJoin)
{
    PphOutput3D plain = fst_model(prog("hexscrew06"), hex_screw(false));
    PphOutput3D holed = fst_model(prog("hexscrew04"), hex_screw(true));
    EXPECT_EQ(plain.flags, 11);
    EXPECT_EQ(holed.flags, 11);
    EXPECT_EQ(bc_count_nodes(plain, 3), 6);
    EXPECT_EQ(bc_count_nodes(holed, 3), 8);
    EXPECT_EQ(fst_combines(plain), (std::vector<std::string>{"1 1 1 2", "2 1 3 4", "2 0 4 5"}));
    EXPECT_EQ(fst_combines(holed), (std::vector<std::string>{"1 1 1 2", "1 0 2 3", "2 1 4 5", "2 0 5 6", "2 0 5 7"}));
    std::vector<std::string> m = model_in_order("hexscrew04", hex_screw(true));
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (-0.64, 0) (-0.64, 5) (4.5, 5) (50, 5) (50, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 3 line (-9.6, 0) (-9.6, 1.6) (9.6, 1.6) (9.6, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 place 3 rotate (0, 1.570796, 0.523599) move (-3.2, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 2 place 7 rotate (0, 1.570796, 0.523599) move (-3.2, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 2 place 6 rotate (0, 0, 0) move (-6.4, 0, 0)"));
    EXPECT_EQ(m.back(), "class 8 solid 8 kind 1 contour 8 colour 7 value 0");
    // The thread vertex never reaches the head: bt is cut to L - 0.1.
    EXPECT_TRUE(fst_has(model_in_order("hexscrew06", hex_screw(false, 3, 0.01)),
                        "class 1 contour 1 line (-0.64, 0) (-0.64, 5) (0.1, 5) (3, 5) (3, 0)"));
}

// ---------------------------------------------------------------- screw plugs

TEST(ScrewPlugs, UndercutAndLengths)
{
    struct Case {
        const char* prog;
        double d, yc;
    } cases[] = {
        {"socketscrew02", 12, 6}, {"socketscrew02", 12.5, 4.5}, {"socketscrew02", 16, 6.25},
        {"screwplug01", 12, 4.25}, {"screwplug01", 16, 6.25},
    };
    for (const Case& c : cases) {
        std::vector<std::string> v = fst_view_lines(prog(c.prog), plug(c.d), {0, 0, 0});
        EXPECT_TRUE(fst_has(v, "arc c7 t1 l1 centre " + fst_pt(1.75, c.yc) + " r 1.75 180..360")) << c.prog << c.d;
        EXPECT_TRUE(fst_has(v, "arc c7 t1 l1 centre " + fst_pt(1.75, -c.yc) + " r 1.75 0..180")) << c.prog << c.d;
    }
    // The extra length: the chamfer edge moves to 12 + 4 - 1, screwplug01's
    // pilot starts there.
    for (const char* p : {"screwplug01", "socketscrew02"}) {
        EXPECT_TRUE(fst_has(fst_view_lines(prog(p), plug(), {0, 0, 1}), vline(15, 8))) << p;
        EXPECT_TRUE(fst_has(fst_view_lines(prog(p), plug(), {0, 0, 0}), vline(11, 8))) << p;
        // Root lines stop 0.3 before the thread end.
        EXPECT_TRUE(fst_has(fst_view_lines(prog(p), plug(), {0, 0, 1}), "line c1 t1 l1 (3.5, 7.2) (15.7, 7.2)")) << p;
    }
    std::vector<std::string> v = fst_view_lines(prog("screwplug01"), plug(), {0, 0, 1});
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(v[2], "line c7 t1 l1 (16, 5) (20, 5) (20, -5) (16, -5)");
}

TEST(ScrewPlugs, CollarsAndHeads)
{
    // d 16, dc1 24, l 12, k 8, s 22: the head from -1 to -9, curves from -8.2.
    for (const char* p : {"screwplug01", "socketscrew02"}) {
        std::vector<std::string> thin = fst_view_lines(prog(p), plug(), {0, 0, 0});
        EXPECT_TRUE(
            fst_has(thin, "line c7 t1 l1 (-8.2, 12.701785) (-1, 12.701785) (-1, -12.701785) (-8.2, -12.701785)"))
            << p;
        EXPECT_EQ(thin.back(), "line c7 t1 l1 (-9, 9.526339) (-9, -9.526339)") << p;
        // The thick collar: s - ds = 19, the head from -4.
        std::vector<std::string> thick = fst_view_lines(prog(p), plug(), {0, 1, 0});
        double E = 19 / 1.73204;
        EXPECT_TRUE(fst_has(thick, "line c7 t1 l1 (-3, -13) (0, -13) (0, 13) (-3, 13) (-3, -13)")) << p;
        EXPECT_TRUE(fst_has(thick, "line c7 t1 l1 (-3, 13) (-4, 12) (-4, -12) (-3, -13)")) << p;
        EXPECT_TRUE(fst_has(thick, "line c7 t1 l1 " + fst_pt(-11.2, E) + " " + fst_pt(-4, E))) << p;
        EXPECT_EQ(thick.back(), "line c7 t1 l1 " + fst_pt(-12, 3 * E / 4) + " " + fst_pt(-12, -3 * E / 4)) << p;
        // Any other type: thread and undercut only (screwplug01 its pilot too).
        std::vector<std::string> bare = fst_view_lines(prog(p), plug(), {0, 2, 0});
        EXPECT_EQ(bare.size(), std::string(p) == "screwplug01" ? 7u : 6u) << p;
        std::vector<std::string> end = fst_view_lines(prog(p), plug(), {1, 1, 0});
        ASSERT_EQ(end.size(), 4u) << p;
        EXPECT_EQ(end[0], "arc c1 t1 l1 centre (0, 0) r 9.5 0..360") << p;
        EXPECT_EQ(end[3], "arc c1 t1 l1 centre (0, 0) r 12 0..360") << p;
        EXPECT_EQ(fst_view_lines(prog(p), plug(), {1, 0, 0}).size(), 2u) << p;
        EXPECT_TRUE(fst_view_lines(prog(p), plug(), {2, 0, 0}).empty()) << p;
    }
}

TEST(ScrewPlugs, Solids)
{
    struct Case {
        const char* prog;
        std::vector<int32_t> codes;
        const char* body;
        const char* place;
    } cases[] = {
        {"screwplug01",
         {0, 0, 0},
         "(-1, 0) (-1, 12) (0, 12) (0, 6.5) (3.5, 6.5) (3.5, 8) (12, 8) (12, 5) (16, 5) (16, 0)",
         "move (-0.99, 0, 0)"},
        {"screwplug01",
         {0, 1, 1},
         "(-4, 0) (-4, 13) (0, 13) (0, 6.5) (3.5, 6.5) (3.5, 8) (16, 8) (16, 5) (20, 5) (20, 0)",
         "move (-3.99, 0, 0)"},
        {"socketscrew02",
         {0, 0, 0},
         "(-1, 0) (-1, 12) (0, 12) (0, 6.5) (3.5, 6.5) (3.5, 8) (12, 8) (12, 3) (10, 3) (10, 0)",
         "move (-0.99, 0, 0)"},
        {"socketscrew02",
         {0, 1, 1},
         "(-4, 0) (-4, 13) (0, 13) (0, 6.5) (3.5, 6.5) (3.5, 8) (16, 8) (16, 3) (14, 3) (14, 0)",
         "move (-3.99, 0, 0)"},
    };
    for (const Case& c : cases) {
        PphOutput3D o = fst_model(prog(c.prog), plug(), c.codes);
        EXPECT_EQ(o.flags, 1) << c.prog;
        EXPECT_EQ(bc_count_contours(o), 2) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 3), 2) << c.prog;
        EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 1 1 2"})) << c.prog;
        std::vector<std::string> m = model_in_order(c.prog, plug(), c.codes);
        EXPECT_TRUE(fst_has(m, std::string("class 1 contour 1 line ") + c.body)) << c.prog;
        EXPECT_TRUE(fst_has(m, std::string("class 1 place 2 rotate (0, -1.570796, 0) ") + c.place)) << c.prog;
        EXPECT_TRUE(fst_has(m, "class 1 solid 2 kind 2 contour 2 colour 7 value 8.01")) << c.prog;
    }
    // The thick collar takes the narrower hexagon.
    EXPECT_TRUE(fst_has(model_in_order("screwplug01", plug(), {0, 1, 0}),
                        "class 1 contour 2 line (-10.963, 0) (-5.4815, 9.5) (5.4815, 9.5) (10.963, 0) "
                        "(5.4815, -9.5) (-5.4815, -9.5) (-10.963, 0)"));
    // Neither collar: the flags word alone.
    for (const char* p : {"screwplug01", "socketscrew02"}) {
        PphOutput3D o = fst_model(prog(p), plug(), {0, 2, 0});
        EXPECT_EQ(o.flags, 1) << p;
        EXPECT_TRUE(o.nodes.empty()) << p;
    }
    // Option strings not passed read '0': the thin collar, l unchanged.
    EXPECT_EQ(fst_run(prog("screwplug01"), 3, plug(), {0}), fst_run(prog("screwplug01"), 3, plug(), {0, 0, 0}));
    EXPECT_EQ(fst_run(prog("socketscrew02"), 2, plug(), {}), fst_run(prog("socketscrew02"), 2, plug(), {0, 0, 0}));
}

// ---------------------------------------------------------------- every program

TEST(Screws, UnhandledCodesDrawNothing)
{
    for (const char* p : k_screws) {
        // Set screws and plugs have two views, the others three.
        std::string name = p;
        int first_unhandled = name.rfind("capscrew", 0) == 0 || name.rfind("hexscrew", 0) == 0 ? 3 : 2;
        for (int code : {first_unhandled, 8})
            EXPECT_TRUE(fst_view_lines(prog(p), row_for(p), {code, 0, 0}).empty()) << p << " code " << code;
    }
}

TEST(Screws, EveryOfferedClassHasSolidsAndUnitsChangeNothing)
{
    for (const char* p : k_screws) {
        std::vector<uint8_t> model = fst_run(prog(p), 3, row_for(p), {0, 0, 0});
        PphOutput3D o;
        ASSERT_TRUE(pph_decode_3d(model, &o)) << p;
        EXPECT_TRUE(bc_every_class_built(o)) << p;
        // The view codes do not change the solids.
        EXPECT_EQ(fst_run(prog(p), 3, row_for(p), {5, 0, 0}), model) << p;
        for (int mode : {2, 3}) {
            PphInput in;
            in.mode = mode;
            in.values = row_for(p);
            in.codes = {0, 1, 0};
            std::vector<uint8_t> mm = fst_run_raw(prog(p), pph_tmp0_bytes(in));
            in.units = 0;
            EXPECT_EQ(fst_run_raw(prog(p), pph_tmp0_bytes(in)), mm) << p << " mode " << mode;
        }
    }
}

// Zero and short rows are degenerate parts, written as computed: the
// programs still answer, with finite numbers only.
TEST(Screws, EmptyAndShortRowsStayFinite)
{
    for (const char* p : k_screws)
        fst_expect_short_rows_finite(prog(p), row_for(p), {1, 1});
}

TEST(Screws, GoldenDumps)
{
    std::vector<FstGolden> cases = {
        {"capscrew01", 3, {0}, "capscrew01_3d.txt"},
        {"capscrew02", 2, {0}, "capscrew02_2d.txt"},
        {"setscrew02", 2, {0}, "setscrew02_2d.txt"},
        {"setscrew03", 3, {0}, "setscrew03_3d.txt"},
        {"hexscrew01", 2, {0}, "hexscrew01_2d.txt"},
        {"hexscrew01", 3, {0}, "hexscrew01_3d.txt"},
        {"hexscrew04", 3, {0}, "hexscrew04_3d.txt"},
        {"screwplug01", 2, {0, 1, 1}, "screwplug01_2d.txt"},
        {"socketscrew02", 3, {0, 0, 0}, "socketscrew02_3d.txt"},
    };
    fst_expect_goldens("fasteners", cases, row_for);
}
