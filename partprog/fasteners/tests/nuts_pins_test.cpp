// The castle, wing, domed cap, collar and cap nuts, the split pin, the
// headed pin, the slotted round nut and the eye plates, run as the main
// program runs them.
#include "partprog/fasteners/tests/fst_test_runs.h"
#include "partprog/shared/tests/bearing_checks.h"
#include "partprog/suite/pps_checks.h"

static FstProgram prog(const char* name)
{
    return FstProgram{"fasteners", name};
}

static const char* const k_parts[] = {"castlenut01", "fastener01", "fastener02", "hexnut03",   "hexnut04",
                                      "hexnut05",    "fastener06", "fastener03", "fastener04", "fastener05"};

// d, de, m, w, n, s, da.
static std::vector<double> castle(double d = 20, double n = 4.5)
{
    return {d, 28, 24, 16, n, 30, 21};
}
// Large enough for every pitch of the end view.
static std::vector<double> big_castle(double d)
{
    return {d, 100, 60, 40, 12, 110, 76};
}
// d, a, c, l, D.
static std::vector<double> split_pin(double l = 40)
{
    return {3.6, 4, 7.2, l, 20};
}
// d, d1, d2, e, g, h, h1, r7, r8, dt.
static std::vector<double> wing_nut(double d = 10, double g = 3)
{
    if (d >= 12) return {d, 22, 30, 64, g, 32, 16, 6, 3, 25};
    return {d, 13, 20, 40, g, 20, 10, 0, 0, 16};
}
// d, h, s, D, m, -, t, R2, R1, dw.
static std::vector<double> dome_nut(double h = 18, double R2 = 3, double R1 = 9)
{
    return {10, h, 17, 16.5, 8, 0, 11, R2, R1, 14};
}
// d, m, s, d1, -, dw, -, c, -.
static const std::vector<double> k_collar_nut = {10, 8, 16, 8.376, 0, 15, 0, 1.6, 0};
// d, h, m, -, s, e, -, d1, -.
static const std::vector<double> k_cap_nut = {10, 18, 8, 0, 17, 19.6, 0, 8.376, 0};
// d, dk, dh, c, ck, k, le, r, L.
static std::vector<double> headed_pin(double r = 0.5)
{
    return {10, 16, 3.2, 5, 1, 4, 4, r, 40};
}
// dc, D, m, w, t, -, d, d1.
static std::vector<double> round_nut(double m = 10)
{
    return {45, 48, m, 6, 2.5, 0, 30, 28.4};
}
// dh, D, b, L, t, l, c.
static std::vector<double> eye_bar(double L = 100)
{
    return {10, 24, 10, L, 5, 40, 8};
}
// dh, D, b, a, h, t, dd, td, c.
static std::vector<double> eye_plate(double a = 18, double t = 5)
{
    return {10, 30, 12, a, 60, t, 14, 50, 8};
}

static std::vector<double> row_for(const std::string& p)
{
    if (p == "castlenut01") return castle();
    if (p == "fastener01") return split_pin();
    if (p == "fastener02") return wing_nut();
    if (p == "hexnut03") return dome_nut();
    if (p == "hexnut04") return k_collar_nut;
    if (p == "hexnut05") return k_cap_nut;
    if (p == "fastener06") return headed_pin();
    if (p == "fastener03") return round_nut();
    if (p == "fastener04") return eye_bar();
    return eye_plate();
}

static int count_prefix(const std::vector<std::string>& v, const std::string& prefix)
{
    return (int)std::count_if(v.begin(), v.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// ---------------------------------------------------------------- castle nut

TEST(CastleNut, EndViewPitchFollowsTheSize)
{
    struct Case {
        double d;
        size_t records;
    } cases[] = {{41.9, 16}, {42, 24}, {71.9, 24}, {72, 32}};
    for (const Case& c : cases) {
        std::vector<std::string> v = fst_view_lines(prog("castlenut01"), big_castle(c.d), {1, 0});
        EXPECT_EQ(v.size(), c.records) << "d " << c.d;
        // The slots on the x axis come first, outside the loop.
        ASSERT_GE(v.size(), 9u);
        double xa = sqrt(38 * 38 - 36.0), xr = sqrt(55 * 55 - 36.0);
        EXPECT_EQ(v[4], "line c7 t1 l1 " + fst_pt(xa, 6) + " " + fst_pt(xr, 6)) << "d " << c.d;
        // The loop's first line at the pitch angle.
        double beta = c.d < 42 ? 1.0471975511965967 : c.d < 72 ? 0.7853981633974475 : 0.628318530717958;
        double da = asin(12.0 / 76), ds = asin(12.0 / 110);
        EXPECT_EQ(v[8], "line c7 t1 l1 " + fst_pt(38 * cos(beta - da), 38 * sin(beta - da)) + " " +
                            fst_pt(55 * cos(beta - ds), 55 * sin(beta - ds)))
            << "d " << c.d;
    }
    // Every code but '0' draws the collar: the outer circle of de.
    std::vector<std::string> collar = fst_view_lines(prog("castlenut01"), big_castle(20), {1, 7});
    EXPECT_EQ(collar[3], "arc c7 t1 l1 centre (0, 0) r 50 0..360");
    EXPECT_EQ(collar[2], "arc c1 t1 l1 centre (0, 0) r 10 165..465");
}

TEST(CastleNut, SolidsHaveSixSlotsInEveryClass)
{
    for (double d : {20.0, 42.0, 80.0}) {
        PphOutput3D o = fst_model(prog("castlenut01"), castle(d), {0, 0});
        EXPECT_EQ(o.flags, 3);
        EXPECT_EQ(bc_count_contours(o), 5);
        EXPECT_EQ(bc_count_nodes(o, 3), 10);
        std::vector<std::string> c = fst_combines(o);
        EXPECT_EQ(c.size(), 8u);
        EXPECT_EQ(std::count_if(c.begin(), c.end(), [](const std::string& s) { return s[2] == '0'; }), 8);
        std::vector<std::string> m = fst_model_lines(prog("castlenut01"), castle(d));
        EXPECT_EQ(count_prefix(m, "class 1 solid 2 kind 2 contour 2") +
                      count_prefix(m, "class 1 solid 3 kind 2 contour 2") +
                      count_prefix(m, "class 1 solid 4 kind 2 contour 2"),
                  3);
        EXPECT_TRUE(fst_has(m, "class 1 place 2 rotate (0.523599, 1.570796, 0) move (16, 0, 0)"));
        double zc = tan(0.5235987755982989) * 0.99 * 30 / 2;
        EXPECT_TRUE(fst_has(m, "class 2 place 9 rotate (0, 0, 0) move (" + pph_num(-zc) + ", 0, 0)"));
        EXPECT_TRUE(fst_has(m, "class 2 place 10 rotate (0, 3.141593, 0) move (" + pph_num(24 + zc) + ", 0, 0)"));
    }
    PphOutput3D o = fst_model(prog("castlenut01"), castle(), {0, 1});
    EXPECT_EQ(o.flags, 3);
    EXPECT_EQ(bc_count_contours(o), 8);
    EXPECT_EQ(bc_count_nodes(o, 3), 12);
    EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 0 1 3", "1 0 1 4", "1 0 1 5", "1 0 1 2", "2 0 6 7",
                                                      "2 0 6 8", "2 0 6 9", "2 0 6 10", "2 0 6 12", "2 0 6 11"}));
    std::vector<std::string> m = fst_lines(fst_run(prog("castlenut01"), 3, castle(), {0, 1}));
    EXPECT_TRUE(fst_has(m, "class 1 place 2 rotate (0, 0, 0) move (15.84, 0, 0)"));
    // Another form: no node at all, and a side view of the bearing face only.
    PphOutput3D none = fst_model(prog("castlenut01"), castle(), {0, 5});
    EXPECT_EQ(none.flags, 1);
    EXPECT_TRUE(none.nodes.empty());
    EXPECT_EQ(fst_view_lines(prog("castlenut01"), castle(), {0, 5}).size(), 9u);
}

TEST(CastleNut, SideViews)
{
    double rc = 15 / 0.86602, q = 4;
    for (double d : {20.0, 50.0, 80.0}) {
        std::vector<std::string> v = fst_view_lines(prog("castlenut01"), castle(d), {0, 0});
        ASSERT_EQ(v.size(), 20u) << d;
        EXPECT_EQ(v[0], "line c7 t1 l1 " + fst_pt(24, 3 * rc / 4) + " " + fst_pt(24, -3 * rc / 4));
        EXPECT_EQ(v[4], "line c7 t1 l1 " + fst_pt(0, 3 * rc / 4) + " (0, 2.25) (8, 2.25) (8, -2.25) (0, -2.25) " +
                            fst_pt(0, -3 * rc / 4));
        EXPECT_EQ(v[9], "line c7 t1 l1 " + fst_pt(q, rc) + " " + fst_pt(24 - q, rc));
        // The slot in the slanting faces at 3rc/4, sin(beta/2) n/2 either side.
        double beta = d < 42 ? 1.0471975511965967 : d < 72 ? 0.7853981633974475 : 0.628318530717958;
        double k = sin(beta / 2) * 4.5 / 2, y = 3 * rc / 4;
        std::string tail = fst_pt(8, y + k) + " " + fst_pt(8, y - k);
        EXPECT_NE(v[13].find(") " + tail + " ("), std::string::npos) << v[13];
        EXPECT_EQ(v.back(), "point c7 t1 l1 (24, 0)");
    }
    // With collar: one slanting slot pair, two from d 72.
    EXPECT_EQ(fst_view_lines(prog("castlenut01"), castle(20), {0, 1}).size(), 23u);
    EXPECT_EQ(fst_view_lines(prog("castlenut01"), castle(72), {0, 1}).size(), 25u);
}

TEST(CastleNut, SizesWithoutValueDrawNothing)
{
    // A slot as wide as the bore edge, the hexagon or the collar.
    EXPECT_TRUE(fst_view_lines(prog("castlenut01"), castle(20, 21), {1, 1}).empty());
    EXPECT_TRUE(fst_view_lines(prog("castlenut01"), castle(20, 21), {1, 0}).empty());
    std::vector<double> row = castle(20, 4.5);
    row[6] = 40;  // da beyond the hexagon's flats: n < da, n < s
    row[5] = 4;   // s as narrow as the slot
    EXPECT_TRUE(fst_view_lines(prog("castlenut01"), row, {1, 0}).empty());
    row = castle();
    row[1] = 4.5;  // de = n
    EXPECT_TRUE(fst_view_lines(prog("castlenut01"), row, {1, 1}).empty());
    EXPECT_TRUE(fst_view_lines(prog("castlenut01"), row, {0, 1}).empty());
    // The collar's radius into the hexagon: b <= a leaves it without value.
    row = castle();
    row[1] = 60;
    EXPECT_TRUE(fst_view_lines(prog("castlenut01"), row, {0, 1}).empty());
    // The solids need none of these sizes.
    EXPECT_EQ(fst_model(prog("castlenut01"), row, {0, 1}).flags, 3);
}

// ---------------------------------------------------------------- split pin

TEST(SplitPin, LegsOnlyWhenLongEnough)
{
    // l - a = 1.1 D is too short to be bent.
    std::vector<std::string> eye = fst_view_lines(prog("fastener01"), split_pin(26), {1});
    ASSERT_EQ(eye.size(), 6u);
    for (const std::string& l : eye) EXPECT_EQ(l.rfind("arc c7 t1 l1 ", 0), 0u) << l;
    PphOutput3D o = fst_model(prog("fastener01"), split_pin(26));
    EXPECT_EQ(o.flags, 9);
    EXPECT_EQ(bc_count_contours(o), 3);
    EXPECT_EQ(bc_count_nodes(o, 3), 3);
    EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 1 1 2"}));
    EXPECT_TRUE(bc_every_class_built(o));
    // The eye keeps its closing line to the shank.
    std::vector<std::string> m = fst_model_lines(prog("fastener01"), split_pin(26));
    EXPECT_TRUE(fst_has(m, "class 1 contour 2 line (10, 1.8) (9.9, 1.8) (9.9, -1.8) (10, -1.8)"));

    std::vector<std::string> bent = fst_view_lines(prog("fastener01"), split_pin(40), {1});
    ASSERT_EQ(bent.size(), 16u);
    EXPECT_TRUE(std::equal(eye.begin(), eye.end(), bent.begin()));
    PphOutput3D b = fst_model(prog("fastener01"), split_pin(40));
    EXPECT_EQ(b.flags, 13);
    EXPECT_EQ(bc_count_contours(b), 7);
    EXPECT_EQ(bc_count_nodes(b, 3), 7);
    EXPECT_EQ(fst_combines(b), (std::vector<std::string>{"1 1 1 2", "1 1 1 3", "4 1 4 5", "4 0 5 6"}));
}

TEST(SplitPin, LegEndsAndEye)
{
    // D 20: the bends 0.3 inside, the legs round the bolt by (l - D) and
    // (l - D - a) along its circumference.
    double pi = 3.14159265358979, D = 20, t = 1.8, b = 0.3, bc = b + t, psi = atan(2 * bc / D);
    double Rl = b + bc / sin(psi), Ro = Rl + t, k = 360 / (pi * D);
    std::vector<std::string> v = fst_view_lines(prog("fastener01"), split_pin(40), {1});
    EXPECT_EQ(v[10], "arc c7 t1 l1 centre (0, 0) r " + pph_num(Rl) + " " + pph_num(psi * 180 / pi + 180) + ".." +
                         pph_num(180 + k * 20));
    EXPECT_EQ(v[12], "arc c7 t1 l1 centre (0, 0) r " + pph_num(Ro) + " " + pph_num(180 - k * 16) + ".." +
                         pph_num(180 - psi * 180 / pi));
    double aL = k * 20 * pi / 180 + pi;
    EXPECT_EQ(v[14],
              "line c7 t1 l1 " + fst_pt(Ro * cos(aL), Ro * sin(aL)) + " " + fst_pt(Rl * cos(aL), Rl * sin(aL)));
    // The eye: c 7.2 outside, its centre beyond the bolt's edge.
    double ro = 3.6, ri = 1.8, phi = asin((ri + t) / (ri + ro)), xe = 10 + (ri + ro) * cos(phi);
    EXPECT_EQ(v[0], "arc c7 t1 l1 centre " + fst_pt(xe, 0) + " r 3.6 " + pph_num(phi * 180 / pi + 180) + ".." +
                        pph_num(540 - phi * 180 / pi));
    EXPECT_EQ(v[2], "arc c7 t1 l1 centre (10, 3.6) r 3.6 270.." + pph_num(360 - phi * 180 / pi));
}

TEST(SplitPin, CrossSectionHatchesInEveryUnit)
{
    for (int units : {1, 0}) {
        PphInput in;
        in.values = split_pin();
        in.codes = {0};
        in.units = units;
        PphOutput2D o;
        ASSERT_TRUE(pph_decode_2d(fst_run_raw(prog("fastener01"), pph_tmp0_bytes(in)), &o));
        ASSERT_EQ(o.records.size(), 5u);
        for (int i : {3, 4}) {
            const PphRecord& h = o.records[i];
            ASSERT_EQ(h.type, 10);
            EXPECT_EQ(h.colour, 1);
            EXPECT_DOUBLE_EQ(h.reals[0], i == 3 ? 45 : -45);
            EXPECT_DOUBLE_EQ(h.reals[1], 0.3) << "units " << units;
        }
    }
}

// ---------------------------------------------------------------- wing nut

TEST(WingNut, FormsByThreadSize)
{
    struct Case {
        double d;
        size_t front, top;
    } cases[] = {{10, 12, 17}, {3, 12, 17}, {16, 11, 20}, {24, 11, 20}, {10.5, 2, 4}, {5, 2, 4}, {14, 2, 4}};
    for (const Case& c : cases) {
        std::vector<double> row = wing_nut(c.d);
        EXPECT_EQ(fst_view_lines(prog("fastener02"), row, {0}).size(), c.front) << c.d;
        EXPECT_EQ(fst_view_lines(prog("fastener02"), row, {1}).size(), c.top) << c.d;
        // The solids do not depend on the form.
        PphOutput3D o = fst_model(prog("fastener02"), row);
        EXPECT_EQ(o.flags, 1) << c.d;
        EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 1 1 2", "1 0 1 3"})) << c.d;
    }
    std::vector<std::string> none = fst_view_lines(prog("fastener02"), wing_nut(10.5), {0});
    EXPECT_EQ(none[0], "point c7 t1 l1 (-5.25, 0)");
    std::vector<std::string> small = fst_view_lines(prog("fastener02"), wing_nut(10), {0});
    EXPECT_EQ(small[2], "line c7 t1 l1 (6.5, 10) (13.25, 20)");
    EXPECT_EQ(small[4], "line c7 t1 l1 (13.25, 20) (20, 16.625)");
    std::vector<std::string> large = fst_view_lines(prog("fastener02"), wing_nut(16, 5), {0});
    EXPECT_EQ(large[3], "arc c7 t1 l1 centre (20, 26) r 6 330..540");
    EXPECT_EQ(large[4],
              "line c7 t1 l1 (15, 0) " + fst_pt(sin(1.0471975511965967) * 6 + 20, 26 - cos(1.0471975511965967) * 6));
    std::vector<std::string> m = fst_model_lines(prog("fastener02"), wing_nut(10));
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 arc centre (13.25, 13.25) r 6.75 0..180"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 arc centre (-13.25, 13.25) r 6.75 0..180"));
    EXPECT_TRUE(fst_has(m, "class 1 place 1 rotate (-1.570796, 0, 0) move (0, 0, -1.5)"));
}

TEST(WingNut, WingsThickerThanTheBossLeaveNoTopView)
{
    EXPECT_TRUE(fst_view_lines(prog("fastener02"), wing_nut(10, 21), {1}).empty());  // g > d2
    EXPECT_TRUE(fst_view_lines(prog("fastener02"), wing_nut(16, 23), {1}).empty());  // g > d1
    std::vector<double> wide = wing_nut(16, 23);
    wide[1] = 28;  // g < d1 < d2, but 2g/3 > d2/2
    EXPECT_TRUE(fst_view_lines(prog("fastener02"), wide, {1}).empty());
    wide[4] = 22;
    EXPECT_EQ(fst_view_lines(prog("fastener02"), wide, {1}).size(), 20u);
    EXPECT_EQ(fst_view_lines(prog("fastener02"), wing_nut(10, 21), {0}).size(), 12u);
    EXPECT_FALSE(fst_model_lines(prog("fastener02"), wing_nut(10, 21)).empty());
}

// ---------------------------------------------------------------- hexagon nuts

TEST(HexNuts, CollarNutWorkedExample)
{
    std::vector<std::string> v = fst_view_lines(prog("hexnut04"), k_collar_nut);
    ASSERT_EQ(v.size(), 19u);
    EXPECT_EQ(v[0], "point c7 t1 l0 (0, 0)");
    EXPECT_EQ(v[2], "line c7 t1 l0 (8, 6.928203) (8, -6.928203)");
    EXPECT_EQ(v[3], "line c7 t1 l0 (7.381198, 9.237604) (2.218802, 9.237604)");
    EXPECT_EQ(v[6], "line c7 t1 l0 (7.381198, -4.618802) (2.218802, -4.618802)");
    EXPECT_EQ(v[13], "arc c7 t1 l0 centre (0.8, 6.7) r 0.8 30..180");
    EXPECT_EQ(v[14], "arc c7 t1 l0 centre (0.8, -6.7) r 0.8 180..330");
    EXPECT_EQ(v[15], "line c7 t1 l0 (1.49282, 7.1) (2.218802, 9.237604)");
    EXPECT_EQ(v[16], "line c7 t1 l0 (1.49282, -7.1) (2.218802, -9.237604)");
    EXPECT_EQ(v[18], "line c7 t1 l0 (1.6, 6.7) (1.6, -6.7)");
    std::vector<std::string> top = fst_view_lines(prog("hexnut04"), k_collar_nut, {1});
    ASSERT_EQ(top.size(), 6u);
    EXPECT_EQ(top[0], "point c1 t1 l1 (0, 0)");
    EXPECT_EQ(top[5], "arc c1 t1 l0 centre (0, 0) r 5 -105..195");
    PphOutput3D o = fst_model(prog("hexnut04"), k_collar_nut);
    EXPECT_EQ(o.flags, 3);
    EXPECT_EQ(bc_count_nodes(o, 3), 7);
    EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 1 1 2", "1 0 1 3", "2 1 4 5", "2 0 4 7", "2 0 4 6"}));
    std::vector<std::string> m = fst_model_lines(prog("hexnut04"), k_collar_nut);
    EXPECT_TRUE(fst_has(m, "class 2 place 7 rotate (0, 3.141593, 0) move (" +
                               pph_num(tan(0.5235987755982989) * (0.499 * 16) + 8) + ", 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 place 1 rotate (0, 1.570796, 0) move (0.8, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 2 contour 5 arc centre (7.2, 6.7) r 0.8 0..150"));
}

TEST(HexNuts, CapNutWorkedExample)
{
    std::vector<std::string> v = fst_view_lines(prog("hexnut05"), k_cap_nut);
    ASSERT_EQ(v.size(), 17u);
    EXPECT_EQ(v[0], "line c7 t1 l0 (0, -7.35) (0, 7.35)");
    EXPECT_EQ(v[2], "line c7 t1 l0 (0.750555, 9.8) (7.249445, 9.8)");
    EXPECT_EQ(v[12], "arc c7 t1 l0 centre (15, 5.5) r 3 0..90");
    EXPECT_EQ(v[14], "line c7 t1 l0 (18, 5.5) (18, -5.5)");
    EXPECT_EQ(v[15], "line c7 t1 l0 (15, 8.5) (7.624722, 8.5)");
    EXPECT_EQ(v[16], "line c7 t1 l0 (15, -8.5) (7.624722, -8.5)");
    std::vector<std::string> top = fst_view_lines(prog("hexnut05"), k_cap_nut, {1});
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[3], "arc c7 t1 l0 centre (0, 0) r -1.5 0..360");
    // Both classes hold the same solid.
    std::vector<std::string> m = fst_model_lines(prog("hexnut05"), k_cap_nut);
    std::vector<std::string> c1, c2;
    for (const std::string& l : m) {
        if (l.rfind("class 1 ", 0) == 0) c1.push_back(l.substr(8));
        if (l.rfind("class 2 ", 0) == 0) c2.push_back(l.substr(8));
    }
    ASSERT_EQ(c1.size(), 14u);
    ASSERT_EQ(c2.size(), c1.size());
    EXPECT_TRUE(fst_has(m, "class 1 contour 2 arc centre (15, 5.415) r 3 0..90"));
    EXPECT_TRUE(fst_has(m, "class 2 solid 6 kind 2 contour 6 colour 7 value 18.1"));
}

// The class-2 dome's pieces, for the loop test.
static std::vector<const PphNode*> dome_pieces(const PphOutput3D& o)
{
    std::vector<const PphNode*> pieces;
    for (const PphNode& n : o.nodes)
        if (n.cls == 2 && (n.type == 1 || n.type == 2) && n.ints[0] == 5) pieces.push_back(&n);
    return pieces;
}

TEST(HexNuts, DomedCapNut)
{
    // D 16.5, m 8.  The shoulder meets the top on the line through their
    // centres and runs on to the cylinder D beyond the hexagon or to the
    // hexagon's face; small shoulder (R2 3) under a large top (R1 9), or a
    // large shoulder holding a small top (R2 9, R1 3).
    struct Case {
        double h, R2, R1;
        std::string xc, alpha;
        bool face;
        std::string end;  // the shoulder's end angle
        std::string ym;   // its height on the face
    } cases[] = {
        {18, 3, 9, "11.904738", "61.044976", false, "90", ""},
        {22, 3, 9, "15.904738", "61.044976", false, "90", ""},
        {13.5, 3, 9, "7.404738", "61.044976", true, "78.555371", "8.190351"},
        {16, 9, 3, "7.04706", "7.180756", true, "83.922", "8.199408"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        std::vector<double> row = dome_nut(c.h, c.R2, c.R1);
        std::string top = "centre " + fst_pt(c.h - c.R1, 0) + " r " + pph_num(c.R1) + " ";
        std::string shoulder = "centre (" + c.xc + ", " + pph_num(8.25 - c.R2) + ") r " + pph_num(c.R2) + " ";
        std::vector<std::string> v = fst_view_lines(prog("hexnut03"), row);
        ASSERT_EQ(v.size(), c.face ? 17u : 19u);
        EXPECT_EQ(v[2], "line c7 t1 l0 (0, 7.361216) (0, -7.361216)");
        double a30 = 0.5235987755982989, hh = sin(a30) * (8.5 / cos(a30) - 8.5), E = tan(a30) * 17;
        EXPECT_EQ(v[3], "line c7 t1 l0 " + fst_pt(hh, E) + " " + fst_pt(8 - hh, E));
        EXPECT_EQ(v[13], "arc c7 t1 l0 " + top + "0.." + c.alpha);
        EXPECT_EQ(v[15], "arc c7 t1 l0 " + shoulder + c.alpha + ".." + c.end);
        std::vector<std::string> m = fst_model_lines(prog("hexnut03"), row);
        EXPECT_TRUE(fst_has(m, "class 2 contour 5 arc " + top + "0.." + c.alpha));
        EXPECT_TRUE(fst_has(m, "class 2 contour 5 arc " + shoulder + c.alpha + ".." + c.end));
        if (c.face) {
            EXPECT_TRUE(fst_has(m, "class 2 contour 5 line (8, " + c.ym + ") (8, 0)"));
        } else {
            EXPECT_EQ(v[17], "line c7 t1 l0 (" + c.xc + ", 8.25) (8, 8.25)");
            EXPECT_TRUE(fst_has(m, "class 2 contour 5 line (" + c.xc + ", 8.25) (7.2, 8.25) (7.2, 0)"));
        }
        PphOutput3D o = fst_model(prog("hexnut03"), row);
        EXPECT_EQ(o.flags, 3);
        // The dome closes end to end, and on the axis.
        EXPECT_EQ(dome_pieces(o).size(), 3u);
        EXPECT_EQ(pps_loose_end(dome_pieces(o), 1e-9, true), "");
        EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 1 1 2", "1 0 1 3", "2 1 4 5", "2 0 4 8", "2 0 4 7",
                                                          "2 0 4 6"}));
    }
    std::vector<std::string> face = fst_view_lines(prog("hexnut03"), dome_nut(), {1});
    ASSERT_EQ(face.size(), 5u);
    EXPECT_EQ(face[0], "point c1 t1 l1 (0, 0)");
    EXPECT_EQ(face[4], "arc c1 t1 l0 centre (0, 0) r 5 -105..195");
    // A shoulder too far out to touch the top, or one that meets the top
    // inside the hexagon (h 12: it would cross the face before it begins):
    // no side view and no solids, the face view as ever.
    for (const std::vector<double>& bad : {dome_nut(18, 1, 2), dome_nut(12)}) {
        EXPECT_TRUE(fst_view_lines(prog("hexnut03"), bad).empty());
        PphOutput3D o = fst_model(prog("hexnut03"), bad);
        EXPECT_EQ(o.flags, 1);
        EXPECT_TRUE(o.nodes.empty());
        EXPECT_EQ(fst_view_lines(prog("hexnut03"), bad, {1}).size(), 5u);
    }
}

// ---------------------------------------------------------------- pins, round nut, eye plates

TEST(HeadedPin, ViewsAndSolids)
{
    std::vector<std::string> v = fst_view_lines(prog("fastener06"), headed_pin());
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(v[0], "point c7 t1 l1 (40, 0)");
    EXPECT_EQ(v[1], "point c7 t1 l1 (37.6, 0)");
    EXPECT_EQ(v[2], "line c7 t1 l1 (0.5, 5) (37.6, 5) (40, 3.614359)");
    EXPECT_EQ(v[4], "line c7 t1 l1 (40, 3.614359) (40, -3.614359)");
    EXPECT_EQ(v[5], "line c7 t1 l1 (37.6, 5) (37.6, -5)");
    EXPECT_EQ(v[8], "arc c7 t1 l1 centre (36, 0) r 1.6 0..360");
    std::vector<std::string> head = fst_view_lines(prog("fastener06"), headed_pin(), {1});
    ASSERT_EQ(head.size(), 7u);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), v.begin() + 9));
    EXPECT_EQ(head[0], "line c7 t1 l1 (0, 8) (-3, 8) (-4, 7)");
    // A fillet of no radius is still written.
    EXPECT_EQ(fst_view_lines(prog("fastener06"), headed_pin(0))[6], "arc c7 t1 l1 centre (0, 5) r 0 180..270");
    for (int code : {2, 5, 9}) {
        std::vector<std::string> end = fst_view_lines(prog("fastener06"), headed_pin(), {code});
        ASSERT_EQ(end.size(), 2u) << code;
        EXPECT_EQ(end[1], "arc c7 t1 l1 centre (0, 0) r 7 0..360");
    }
    PphOutput3D o = fst_model(prog("fastener06"), headed_pin());
    EXPECT_EQ(o.flags, 3);
    EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 0 1 2", "2 0 3 4"}));
    std::vector<std::string> m = fst_model_lines(prog("fastener06"), headed_pin());
    EXPECT_TRUE(fst_has(m, "class 2 contour 3 line (-4, 0) (-4, 7) (-3, 8) (0, 8) (0, 5) (35, 5) (40, 0) (40, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 place 2 rotate (0, 1.570796, 0) move (36, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 2 line (-16, 0) (-16, 1.6) (16, 1.6) (16, 0)"));
}

TEST(RoundNut, WorkedExample)
{
    std::vector<std::string> v = fst_view_lines(prog("fastener03"), round_nut());
    // 14 records; each hatched area's boundary is a line of the dump.
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(v[0], "line c7 t1 l0 (0, 14.2) (0, 21.5) (-10.57735, 21.5) (-10, 22.5) (-10, 14.2) (0, 14.2)");
    EXPECT_EQ(v[2], "hatch c1 t1 l0 angle 45 spacing 1");
    EXPECT_EQ(v[3], "  line (0, -14.2) (0, -21.5) (-10.57735, -21.5) (-10, -22.5) (-10, -14.2) (0, -14.2)");
    EXPECT_EQ(v[6], "line c7 t1 l0 (0, 21.5) (0, 24) (-9.133975, 24) (-10.57735, 21.5)");
    EXPECT_EQ(v[8], "line c1 t1 l0 (0, 15) (-10, 15)");
    EXPECT_EQ(v.back(), "point c7 t1 l0 (-10, 0)");
    // The plain bore: no thread lines at the faces.
    std::vector<std::string> plain = fst_view_lines(prog("fastener03"), round_nut(), {1});
    ASSERT_EQ(plain.size(), 12u);
    EXPECT_EQ(plain[0], "line c7 t1 l0 (0, 15) (0, 21.5) (-10.57735, 21.5) (-10, 22.5) (-10, 15) (0, 15)");
    std::vector<std::string> face = fst_view_lines(prog("fastener03"), round_nut(), {2});
    ASSERT_EQ(face.size(), 16u);
    EXPECT_EQ(face[3], "line c7 t1 l0 (21.5, 0) (21.5, 3) (23.811762, 3)");
    EXPECT_EQ(face[4], "line c7 t1 l0 (3, 23.811762) (3, 21.5) (0, 21.5)");
    EXPECT_EQ(face[7], "line c7 t1 l0 (3, -23.811762) (3, -21.5) (0, -21.5)");
    EXPECT_EQ(face[9], "line c7 t1 l0 (-21.5, 0) (-21.5, 3) (-23.811762, 3)");
    EXPECT_EQ(face[2].find("arc c7 t1 l0 centre (0, 0) r 24 "), 0u) << face[2];
    EXPECT_EQ(face[14], "arc c1 t1 l0 centre (0, 0) r 15 -5..275");
    // Any other code: the empty drawing.
    EXPECT_EQ(fst_run(prog("fastener03"), 2, round_nut(), {3}).size(), 32u);
    PphOutput3D o = fst_model(prog("fastener03"), round_nut());
    EXPECT_EQ(o.flags, 1);
    EXPECT_EQ(bc_count_nodes(o, 3), 5);
    EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 0 1 2", "1 0 1 3", "1 0 1 4", "1 0 1 5"}));
    std::vector<std::string> m = fst_model_lines(prog("fastener03"), round_nut());
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (-10, 15) (-10, 22.5) (-9.133975, 24) (0, 24) (0, 15) (-10, 15)"));
    EXPECT_TRUE(fst_has(m, "class 1 place 4 rotate (0, 0, 1.570796) move (0, 3, 21.5)"));
    // Inches: the spacing of a 0.25 nut is that of 6.35 mm.
    PphInput in;
    in.values = round_nut(0.25);
    in.codes = {0};
    in.units = 0;
    PphOutput2D inch;
    ASSERT_TRUE(pph_decode_2d(fst_run_raw(prog("fastener03"), pph_tmp0_bytes(in)), &inch));
    ASSERT_GE(inch.records.size(), 3u);
    EXPECT_DOUBLE_EQ(inch.records[2].reals[1], 1.0);
}

TEST(EyePlates, BentAndStraightBar)
{
    std::vector<std::string> side = fst_view_lines(prog("fastener04"), eye_bar());
    ASSERT_EQ(side.size(), 8u);
    EXPECT_EQ(side[0], "line c7 t1 l1 (-40, 0) (12, 0) (12, 5) (-40, 5)");
    EXPECT_EQ(side[1], "line c7 t1 l1 (-40, 0) (-40, -60) (-45, -60) (-45, 0)");
    EXPECT_EQ(side[2], "arc c7 t1 l1 centre (-40, 0) r 5 90..180");
    std::vector<std::string> top = fst_view_lines(prog("fastener04"), eye_bar(), {1});
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0], "arc c7 t1 l1 centre (0, 0) r 12 216.031879..503.968121");
    EXPECT_EQ(top[1], "arc c7 t1 l1 centre (-13.747727, -10) r 5 36.031879..90");
    EXPECT_EQ(top[3], "line c7 t1 l1 (-13.747727, -5) (-45, -5) (-45, 5) (-13.747727, 5)");
    EXPECT_EQ(top[4], "line c1 t2 l1 (-40, -5) (-40, 5)");
    // Too short for the leg: straight, from -L to the eye.
    std::vector<std::string> flat = fst_view_lines(prog("fastener04"), eye_bar(20));
    ASSERT_EQ(flat.size(), 7u);
    EXPECT_EQ(flat[0], "line c7 t1 l1 (-20, 0) (12, 0) (12, 5) (-20, 5)");
    std::vector<std::string> flat_top = fst_view_lines(prog("fastener04"), eye_bar(20), {1});
    ASSERT_EQ(flat_top.size(), 4u);
    EXPECT_EQ(flat_top[3], "line c7 t1 l1 (-13.747727, -5) (-20, -5) (-20, 5) (-13.747727, 5)");
    // The solid keeps the row's bend.
    std::vector<std::string> m = fst_model_lines(prog("fastener04"), eye_bar(20));
    EXPECT_TRUE(fst_has(m, "class 1 contour 2 line (4, -5) (-40, -5) (-40, 18) (-45, 18) (-45, -5)"));
}

TEST(EyePlates, DrilledPlate)
{
    std::vector<std::string> side = fst_view_lines(prog("fastener05"), eye_plate());
    ASSERT_EQ(side.size(), 12u);
    EXPECT_EQ(side[1], "line c7 t1 l1 (-13, 0) (-13, -55) (-18, -55) (-18, 0)");
    EXPECT_EQ(side[4], "line c7 t1 l1 (-25, 0) (-25, -50) (-18, -54.041452)");
    std::vector<std::string> top = fst_view_lines(prog("fastener05"), eye_plate(), {1});
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[1], "line c7 t1 l1 (-13, 7.483315) (-13, 5.6) (-18, 5.6)");
    // The eye cut off at the leg, and the hole's edge beside it: through
    // (-13, +-4.898979) on the hole's own circle about (-18, 0).
    EXPECT_EQ(top[0].rfind("arc c7 t1 l1 centre (0, 0) r 15 ", 0), 0u) << top[0];
    EXPECT_EQ(top[4].rfind("arc c7 t1 l1 centre (-18, 0) r 7 ", 0), 0u) << top[4];
    // The leg outside the eye, or thicker than the hole: no view onto it.
    EXPECT_TRUE(fst_view_lines(prog("fastener05"), eye_plate(21, 5), {1}).empty());
    EXPECT_TRUE(fst_view_lines(prog("fastener05"), eye_plate(18, 7.5), {1}).empty());
    EXPECT_EQ(fst_view_lines(prog("fastener05"), eye_plate(21, 5)).size(), 12u);
    PphOutput3D o = fst_model(prog("fastener05"), eye_plate());
    EXPECT_EQ(o.flags, 9);
    EXPECT_EQ(fst_combines(o), (std::vector<std::string>{"1 1 1 3", "1 0 3 4", "1 0 3 5", "1 0 3 2", "1 0 7 6",
                                                      "1 0 3 7"}));
    std::vector<std::string> m = fst_model_lines(prog("fastener05"), eye_plate());
    EXPECT_TRUE(fst_has(m, "class 8 contour 8 line (0, 0) (0, 7) (50, 7) (53.5, 0)"));
    EXPECT_TRUE(fst_has(m, "class 8 place 8 rotate (0, 0, 0) move (0, -18, 0)"));
    PphOutput3D bar = fst_model(prog("fastener04"), eye_bar());
    EXPECT_EQ(bar.flags, 1);
    EXPECT_EQ(fst_combines(bar), (std::vector<std::string>{"1 1 1 3", "1 0 3 4", "1 0 3 2", "1 0 6 5", "1 0 3 6"}));
}

// ---------------------------------------------------------------- every program

TEST(NutsAndPins, UnhandledCodesDrawNothing)
{
    for (const char* p : k_parts) {
        std::string name = p;
        if (name == "fastener06") continue;  // every other code is its end view
        int first = name == "fastener03" ? 3 : 2;
        for (int code : {first, 8})
            EXPECT_TRUE(fst_view_lines(prog(p), row_for(p), {code, 0}).empty()) << p << " code " << code;
    }
}

TEST(NutsAndPins, EveryOfferedClassHasSolids)
{
    for (const char* p : k_parts) {
        std::vector<uint8_t> model = fst_run(prog(p), 3, row_for(p), {0, 0});
        PphOutput3D o;
        ASSERT_TRUE(pph_decode_3d(model, &o)) << p;
        EXPECT_FALSE(o.nodes.empty()) << p;
        EXPECT_TRUE(bc_every_class_built(o)) << p;
        EXPECT_EQ(fst_run(prog(p), 3, row_for(p), {5, 0}), model) << p;
    }
}

// Zero and short rows are degenerate parts: the programs still answer, with
// finite numbers only.
TEST(NutsAndPins, EmptyAndShortRowsStayFinite)
{
    for (const char* p : k_parts)
        fst_expect_short_rows_finite(prog(p), row_for(p), {1});
}

TEST(NutsAndPins, GoldenDumps)
{
    std::vector<FstGolden> cases = {
        {"castlenut01", 2, {0, 1}, "castlenut01_2d.txt"},
        {"castlenut01", 3, {0, 1}, "castlenut01_3d.txt"},
        {"fastener01", 3, {0}, "fastener01_3d.txt"},
        {"fastener02", 2, {1}, "fastener02_2d.txt"},
        {"hexnut03", 3, {0}, "hexnut03_3d.txt"},
        {"hexnut04", 2, {0}, "hexnut04_2d.txt"},
        {"fastener03", 2, {0}, "fastener03_2d.txt"},
        {"fastener04", 3, {0}, "fastener04_3d.txt"},
        {"fastener05", 2, {1}, "fastener05_2d.txt"},
    };
    fst_expect_goldens("fasteners", cases, row_for);
}
