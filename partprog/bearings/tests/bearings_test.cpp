// The other rolling bearings' programs, run as the main program runs them.
#include "partprog/harness/pph_harness.h"
#include "partprog/shared/tests/bearing_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

static const char* const k_programs[] = {"bearing01", "bearing02", "bearing03", "bearing04",
                                         "bearing05", "bearing06", "bearing07", "bearing08",
                                         "bearing09", "bearing10", "bearing11"};

static std::vector<double> row(std::vector<double> head, size_t n, std::map<int, double> more = {})
{
    head.resize(std::max(n, head.size()), 0.0);
    for (auto [i, v] : more) head[i] = v;
    return head;
}

// Catalogue-like rows in the input layout of each program.
static std::vector<double> row_for(const std::string& prog)
{
    int n = std::stoi(prog.substr(7));
    switch (n) {
    case 1:  // d, D, B, r, a1, a2; E 12, re 13, h 14, w 15, t 16, dr 17, Dr 18
        return row({50, 90, 40, 1.1, 60, 80}, 20, {{12, 80}, {13, 0.8}, {14, 2}, {15, 4}, {16, 1}, {17, 62}, {18, 78}});
    case 2:  // Dr 12, r1 13, re1 14, re2 15, T 16, d1 17, D1 18, a3 20
        return row({50, 90, 20, 1.1, 60, 75}, 21,
                   {{12, 80}, {13, 0.6}, {14, 0.8}, {15, 0.5}, {16, 1}, {17, 62}, {18, 78}, {20, 84}});
    case 3:  // d, D, d1, D1, H, r, m1, m2; D3 17, D2 18, Hs 19, H1 20, R 21, A 22
        return row({50, 78, 76, 52, 22, 1, 60, 70}, 23, {{17, 56}, {18, 85}, {19, 10}, {20, 28}, {21, 100}, {22, 74}});
    case 4:  // d, D, B, Cw, T, r1, r2, r3, a, q9, q10, q11, q12, series
        return {30, 62, 16, 14, 17.25, 1.5, 1.5, 0.6, 8, 40, 45, 55, 50, 1};
    case 5: return {50, 78, 76, 52, 22, 1, 60, 70};
    case 6:  // d, D, B, r, a, q5, q6; r0 16
    case 7: return row({25, 52, 15, 1, 10, 30, 45}, 17, {{16, 0.6}});
    case 11: return {20, 30, 21};
    default:  // d, D, B, r, a1, a2; r1 13, re 14
        return row({50, 90, 20, 1.1, 60, 75}, 15, {{13, 0.6}, {14, 0.5}});
    }
}

static std::vector<uint8_t> run(const std::string& prog, int mode, const std::vector<double>& values,
                                std::vector<int32_t> codes = {0})
{
    return bc_run("bearings", prog, mode, values, codes);
}

static PphOutput2D view(const std::string& prog, const std::vector<double>& values, std::vector<int32_t> codes = {0})
{
    return bc_view("bearings", prog, values, codes);
}

static PphOutput3D model(const std::string& prog, const std::vector<double>& values)
{
    return bc_model("bearings", prog, values);
}

// ---------------------------------------------------------------- 3D

TEST(BearingsModel, NodeCountsOfEveryProgram)
{
    struct Case {
        const char* prog;
        int flags, contours, solids, places, combines;
    } cases[] = {
        {"bearing01", 9, 2, 2, 0, 0},    {"bearing02", 13, 5, 21, 17, 0}, {"bearing03", 13, 5, 19, 15, 0},
        {"bearing04", 13, 5, 18, 14, 0}, {"bearing05", 13, 5, 19, 15, 0}, {"bearing06", 13, 5, 15, 11, 0},
        {"bearing07", 13, 5, 15, 11, 0}, {"bearing08", 13, 5, 21, 17, 0}, {"bearing09", 13, 5, 21, 17, 0},
        {"bearing10", 13, 5, 21, 17, 0}, {"bearing11", 13, 4, 15, 12, 12},
    };
    for (const Case& c : cases) {
        PphOutput3D o = model(c.prog, row_for(c.prog));
        EXPECT_EQ(o.flags, c.flags) << c.prog;
        EXPECT_EQ(bc_count_contours(o), c.contours) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 3), c.solids) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 4), c.places) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 6), c.combines) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 5), 0) << c.prog;
        EXPECT_TRUE(bc_all_finite(o)) << c.prog;
        EXPECT_TRUE(bc_every_class_built(o)) << c.prog;
        // The envelope first (the file holds the nodes newest first).
        ASSERT_FALSE(o.nodes.empty()) << c.prog;
        EXPECT_EQ(o.nodes.back().cls, 8) << c.prog;
        EXPECT_EQ(o.nodes.front().cls, c.flags == 9 ? 1 : 4) << c.prog;
    }
}

TEST(BearingsModel, CylindricalRollerBearings)
{
    // d 50, D 90, B 20, r 1.1, a1 60, a2 75, r1 0.6, re 0.5: Dw = 10, 17
    // rollers (17.59), the last at the angle 2 pi.
    PphOutput3D o = model("bearing09", row_for("bearing09"));
    std::string dump = pph_dump_3d(o);
    EXPECT_EQ(pph_dump_node(o.nodes.front()), "class 4 place 21 rotate (0, 0, 0) move (10, 35, 0)");
    EXPECT_TRUE(bc_has(dump, "class 4 contour 4 line (0, 43.9) (0, 38.825) (0.825, 38) (5, 38) (5, 40) (15, 40) "
                          "(15, 38) (19.175, 38) (20, 38.825) (20, 43.9)\n"));
    // The inner ring has its own radius r1, the envelope re.
    EXPECT_TRUE(bc_has(dump, "class 4 contour 3 line (0, 25.6) (0, 28) (5, 30) (15, 30) (20, 28) (20, 25.6)\n"));
    EXPECT_TRUE(bc_has(dump, "class 4 contour 3 arc centre (0.6, 25.6) r 0.6 180..270"));
    EXPECT_TRUE(bc_has(dump, "class 8 contour 1 arc centre (0.5, 44.5) r 0.5 90..180"));
    EXPECT_TRUE(bc_has(dump, "class 8 contour 1 line (0, 37.5) (0, 44.5)"));
    EXPECT_TRUE(bc_has(dump, "class 1 contour 2 line (0, 25.6) (0, 28) (2, 28) (2, 38) (0, 38) (0, 43.9)"));
    // bearing08: the inner ring's rib at x = 0 with its chamfer; one radius.
    std::string rib = pph_dump_3d(model("bearing08", row_for("bearing08")));
    EXPECT_TRUE(bc_has(rib, "class 4 contour 3 line (0, 26.1) (0, 31.175) (0.825, 32) (5, 32) (5, 30) (15, 30) "
                         "(20, 28) (20, 26.1)\n"));
    EXPECT_TRUE(bc_has(rib, "class 1 contour 2 line (0, 26.1) (0, 32) (2, 32) (2, 38) (0, 38) (0, 43.9)"));
    EXPECT_TRUE(bc_has(rib, "class 1 contour 2 line (20, 26.1) (20, 28) (18, 28) (18, 38) (20, 38) (20, 43.9)"));
    EXPECT_TRUE(bc_has(rib, "class 8 contour 1 arc centre (1.1, 43.9) r 1.1 90..180"));
    // bearing10: the plain envelope.
    std::string plain = pph_dump_3d(model("bearing10", row_for("bearing10")));
    EXPECT_TRUE(bc_has(plain, "class 8 contour 1 line (0, 0) (0, 43.9)"));
    EXPECT_FALSE(bc_has(plain, "(0, 37.5)"));
}

TEST(BearingsModel, TaperedRollerBearing)
{
    // d 30, D 62, Cw 14, series 1: 14 rollers (14.45), tilted by the cone
    // angle about their position on the circle of radius Rm = 23.
    PphOutput3D o = model("bearing04", row_for("bearing04"));
    std::string dump = pph_dump_3d(o);
    EXPECT_TRUE(bc_has(dump, "class 4 place 18 rotate (0.20944, 0, 0) move (8.120256, 23, 0)\n"));
    EXPECT_TRUE(bc_has(dump, "class 4 place 5 rotate (0.188698, -0.090872, 0) move (8.120256, 20.722284, 9.979326)\n"));
    EXPECT_TRUE(bc_has(dump, "class 4 contour 5 line (-5.095256, 0) (-5.095256, 3.495256) (5.095256, 4) (5.095256, 0)\n"));
    // Series 2 is steeper and its rollers are as long as the cup is wide.
    std::vector<double> s2 = row_for("bearing04");
    s2[13] = 2;
    EXPECT_TRUE(bc_has(pph_dump_3d(model("bearing04", s2)), "rotate (0.436332, 0, 0)"));
}

TEST(BearingsModel, ThrustBallBearings)
{
    // D 78, d 50: 15 balls (15.96) at x = H/2 on the circle of radius 32.
    for (const char* prog : {"bearing03", "bearing05"}) {
        std::string dump = pph_dump_3d(model(prog, row_for(prog)));
        EXPECT_EQ(bc_count(dump, "contour 5 colour 7"), 15) << prog;
        EXPECT_TRUE(bc_has(dump, "class 4 place 19 rotate (0, 0, 0) move (11, 32, 0)")) << prog;
        EXPECT_TRUE(bc_has(dump, "class 4 contour 5 arc centre (0, 0) r 5.04 0..180")) << prog;
    }
    // The model is the same for every option.
    EXPECT_EQ(run("bearing03", 3, row_for("bearing03"), {4, 1}), run("bearing03", 3, row_for("bearing03"), {0, 0}));
    std::string seat = pph_dump_3d(model("bearing03", row_for("bearing03")));
    // The seat washer's front corner rf = 0.95 (D2 - D)/2 = 3.325 is cut to r.
    EXPECT_TRUE(bc_has(seat, "class 8 contour 1 arc centre (19, 41.5) r 1 90..180"));
    // The raceway of the shaft washer: h = 3.458, phi = 43.32 degrees.
    EXPECT_TRUE(bc_has(seat, "class 4 contour 3 arc centre (11, 32) r 5.04 136.678322..223.321678"));
    EXPECT_TRUE(bc_has(seat, "class 4 contour 4 arc centre (11, 32) r 5.04 -43.321678..43.321678"));
    // A seat washer step below r: every corner of the housing washer body
    // takes 0.95 of it.
    std::vector<double> v = row_for("bearing03");
    v[18] = 79.6;  // (D2 - D)/2 = 0.8
    EXPECT_TRUE(bc_has(pph_dump_3d(model("bearing03", v)), "class 4 contour 4 arc centre (27.24, 39.04) r 0.76 0..90"));
    // bearing05 models the housing washer at x = 0.
    std::string plain = pph_dump_3d(model("bearing05", row_for("bearing05")));
    EXPECT_TRUE(bc_has(plain, "class 4 contour 3 line (1, 26) (7.333333, 26) (7.333333, 28.542088)"));
    EXPECT_TRUE(bc_has(plain, "class 4 contour 4 line (21, 25) (14.666667, 25) (14.666667, 28.542088)"));
}

TEST(BearingsModel, AngularContactBearingsDifferOnlyInTheEnvelope)
{
    PphOutput3D six = model("bearing06", row_for("bearing06"));
    PphOutput3D seven = model("bearing07", row_for("bearing07"));
    auto rings = [](const PphOutput3D& o) {
        std::string s;
        for (const auto& n : o.nodes)
            if (n.cls != 8) s += pph_dump_node(n) + "\n";
        return s;
    };
    EXPECT_EQ(rings(six), rings(seven));
    EXPECT_EQ(bc_count_nodes(six, 3), 15);
    std::string d6 = pph_dump_3d(six), d7 = pph_dump_3d(seven);
    EXPECT_TRUE(bc_has(d6, "class 8 contour 1 arc centre (0.6, 25.4) r 0.6 90..180"));
    EXPECT_TRUE(bc_has(d6, "class 8 contour 1 line (0, 22.5) (0, 25.4)"));
    EXPECT_TRUE(bc_has(d7, "class 8 contour 1 line (0, 0) (0, 25)"));
    // D 80, d 50: 18 balls (18.15).
    EXPECT_EQ(bc_count_nodes(model("bearing07", {50, 80, 16, 1, 5, 55, 70}), 4), 18);
}

TEST(BearingsModel, RollerAndCageAssembly)
{
    // d 20, D 30, B 21: 12 rollers (12.57), each joined to the cage.
    PphOutput3D o = model("bearing11", row_for("bearing11"));
    int combine = 0;
    for (auto it = o.nodes.rbegin(); it != o.nodes.rend(); ++it) {
        if (it->type != 6) continue;
        combine++;
        EXPECT_EQ(pph_dump_node(*it), "class 4 combine op 1 target 3 tool " + std::to_string(3 + combine));
    }
    EXPECT_EQ(combine, 12);
    std::string dump = pph_dump_3d(o);
    EXPECT_TRUE(bc_has(dump, "class 4 place 15 rotate (0, 0, 0) move (0, 12.5, 0)"));
    EXPECT_TRUE(bc_has(dump, "class 4 contour 4 arc centre (18, 0) r 2.5 0..90"));
    EXPECT_TRUE(bc_has(dump, "class 1 contour 2 line (0, 11.25) (0, 13.75) (3, 13.75) (3, 15) (18, 15) (18, 13.75)"));
    // A thin assembly: the count stops at 25 rollers.
    PphOutput3D thin = model("bearing11", {20, 20.001, 21});
    EXPECT_EQ(bc_count_nodes(thin, 6), 25);
    EXPECT_TRUE(bc_every_class_built(thin));
}

TEST(BearingsModel, DoubleRowBearingOuterRingForms)
{
    // The class-1 body with its face recesses between dr/2 and YL / YR.
    struct Case {
        double t;
        const char* left;
        const char* right;
    } cases[] = {
        {1, "line (6.666667, 31) (6.666667, 40) (0, 40) (0, 43.9)", "line (33.333333, 31) (33.333333, 40) (40, 40)"},
        {2, "line (6.666667, 31) (6.666667, 39) (0, 39) (0, 43.9)", "line (33.333333, 31) (33.333333, 40) (40, 40)"},
        {3, "line (6.666667, 31) (6.666667, 39) (0, 39) (0, 43.9)", "line (33.333333, 31) (33.333333, 39) (40, 39)"},
    };
    for (const Case& c : cases) {
        std::vector<double> v = row_for("bearing01");
        v[16] = c.t;
        std::string dump = pph_dump_3d(model("bearing01", v));
        EXPECT_TRUE(bc_has(dump, c.left)) << c.t;
        EXPECT_TRUE(bc_has(dump, c.right)) << c.t;
    }
    // Another form: the inner part alone, an open outline.
    std::vector<double> v = row_for("bearing01");
    v[16] = 1.5;
    PphOutput3D o = model("bearing01", v);
    EXPECT_EQ(bc_count_nodes(o, 1) + bc_count_nodes(o, 2), 9 + 5);
    EXPECT_FALSE(bc_has(pph_dump_3d(o), "class 1 contour 2 arc centre (1.1, 43.9)"));
}

// ---------------------------------------------------------------- 2D

// Records that the section code adds where each face gets one line across
// the bore or two corner pieces.
static const int k_face_adds[10] = {2, 4, 0, 3, 1, 3, 1, 2, 2, 0};

TEST(BearingsView, FaceLinesOfTheSectionCode)
{
    struct Case {
        const char* prog;
        int base;  // records with code '2'
        std::vector<int> adds;
    } cases[] = {
        {"bearing04", 42, {3, 6, 0, 4, 2, 5, 1, 4, 2, 0}},
        // Each washer side: three lines across, four corner pieces.
        {"bearing05", 49, {6, 8, 0, 7, 3, 7, 3, 4, 4, 0}},
        {"bearing06", 44, {}},
        {"bearing07", 44, {}},
        {"bearing08", 41, {}},
        {"bearing09", 41, {}},
        {"bearing10", 41, {}},
        {"bearing11", 31, {}},
        // Only '0' (across) and '1' (the corner pieces) close the bore.
        {"bearing01", 66, {2, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bearing02", 47, {2, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int code = 0; code <= 9; code++) {
            PphOutput2D o = view(c.prog, row_for(c.prog), {code});
            int add = c.adds.empty() ? k_face_adds[code] : c.adds[code];
            EXPECT_EQ((int)o.records.size(), c.base + add) << c.prog << " code " << code;
            EXPECT_TRUE(bc_all_finite(o)) << c.prog;
        }
    }
    // The seat washer's back-face line follows codes '0' and '1' only.
    const int seat_adds[10] = {8, 10, 0, 7, 3, 7, 3, 4, 4, 0};
    for (int code = 0; code <= 9; code++)
        EXPECT_EQ((int)view("bearing03", row_for("bearing03"), {code, 0}).records.size(), 65 + seat_adds[code]) << code;
}

TEST(BearingsView, AngularContactBearingsDrawTheRowOfThePair)
{
    // Row 1 of the tandem pair, whose rows are half its width, record for
    // record.
    std::vector<double> pair = {25, 52, 30, 1, 10, 30, 45};
    for (int code = 0; code <= 9; code++) {
        std::vector<uint8_t> b = bc_run("bearings2row", "bearing2row01", 2, pair, {code, 0});
        PphOutput2D tandem;
        ASSERT_TRUE(pph_decode_2d(b, &tandem));
        for (const char* prog : {"bearing06", "bearing07"}) {
            PphOutput2D o = view(prog, row_for(prog), {code});
            ASSERT_LE(o.records.size(), tandem.records.size());
            for (size_t i = 0; i < o.records.size(); i++)
                EXPECT_EQ(pph_dump_record(o.records[i]), pph_dump_record(tandem.records[i])) << prog << " " << i;
            EXPECT_EQ(o.records.size(), 44u + k_face_adds[code]) << prog;
        }
    }
}

TEST(BearingsView, CylindricalRollerBearings)
{
    std::string dump = pph_dump_2d(view("bearing09", row_for("bearing09"), {2}));
    EXPECT_EQ(bc_count(dump, "spacing 1\n"), 4);
    EXPECT_TRUE(bc_has(dump, "line c1 t7 l1 (2, 35) (18, 35)\nline c1 t7 l1 (2, -35) (18, -35)\n"));
    // The slope at both ends of the inner ring; the roller as a square.
    EXPECT_TRUE(bc_has(dump, "line c7 t1 l1 (0, 28) (5, 30)\nline c7 t1 l1 (0, -28) (5, -30)\n"));
    EXPECT_TRUE(bc_has(dump, "line c7 t1 l1 (5, 30) (15, 30) (15, 40) (5, 40) (5, 30)\n"));
    EXPECT_TRUE(bc_has(dump, "  line (0, 25.6) (0, 28) (5, 30) (15, 30) (20, 28) (20, 25.6)\n"));
    // No point on the axis at x = 0.
    EXPECT_FALSE(bc_has(dump, "point c7 t1 l1 (0, 0)"));
    // bearing08 draws the rib line at x = 0 and hatches the rib.
    std::string rib = pph_dump_2d(view("bearing08", row_for("bearing08"), {2}));
    EXPECT_TRUE(bc_has(rib, "line c7 t1 l1 (0, 32) (5, 32)\nline c7 t1 l1 (0, -32) (5, -32)\n"));
    EXPECT_TRUE(bc_has(rib, "  line (0, 26.1) (0, 32) (5, 32) (5, 30) (15, 30) (20, 28) (20, 26.1)\n"));
    // Inches: only the spacing changes (B/2 = 10 inches is 254 mm).
    PphInput in;
    in.values = row_for("bearing09");
    in.codes = {2};
    in.units = 0;
    std::vector<uint8_t> out;
    ASSERT_TRUE(pph_run_part(pph_program_path("bearings", "bearing09"), pph_scratch_dir("bearing09-inch"),
                             pph_tmp0_bytes(in), &out));
    PphOutput2D inch;
    ASSERT_TRUE(pph_decode_2d(out, &inch));
    std::string inch_dump = pph_dump_2d(inch);
    EXPECT_EQ(bc_count(inch_dump, "spacing 25.4\n"), 4);
    size_t at;
    while ((at = inch_dump.find("spacing 25.4\n")) != std::string::npos) inch_dump.replace(at, 12, "spacing 1");
    EXPECT_EQ(inch_dump, dump);
}

TEST(BearingsView, DoubleRowBearingGrooveAndHole)
{
    // D 90, groove width 4, hole 2: the groove arc about (B/2, 48), radius
    // sqrt 13; the hole walls meet it at y = 48 - sqrt 12.
    std::string dump = pph_dump_2d(view("bearing01", row_for("bearing01"), {2}));
    EXPECT_TRUE(bc_has(dump, "arc c7 t1 l0 centre (20, 48) r 3.605551 236.309932..253.897886\n"
                          "line c7 t1 l0 (19, 44.535898) (19, 40)\n"));
    EXPECT_TRUE(bc_has(dump, "arc c7 t1 l0 centre (20, 48) r 3.605551 286.102114..303.690068\n"
                          "line c7 t1 l0 (21, 44.535898) (21, 40)\n"));
    EXPECT_TRUE(bc_has(dump, "line c7 t1 l0 (19, 40) (21, 40)\narc c7 t1 l0 centre (20, 48) r 3.605551 236.309932..303.690068\n"));
    EXPECT_TRUE(bc_has(dump, "arc c7 t1 l0 centre (20, -48) r 3.605551 56.309932..123.690068\n"));
    // The lower half's snap-ring face runs on to the middle.
    EXPECT_TRUE(bc_has(dump, "line c7 t1 l0 (0, -43.9) (0, -40) (1.666667, -40) (1.666667, -41.25) (5, -41.25) "
                          "(5, -40) (20, -40)\n"));
    EXPECT_TRUE(bc_has(dump, "hatch c1 t1 l0 angle 135 spacing 2\n"));      // 2 Dw = 20
    EXPECT_TRUE(bc_has(dump, "hatch c1 t1 l0 angle 45 spacing 0.8\n"));     // e/2 = 3.33
    EXPECT_TRUE(bc_has(dump, "line c1 t7 l1 (20, 45) (20, 38.9)\n"));
    // Form 1 has two snap rings, form 2 one at x = B, form 3 the rib ring.
    struct Case {
        double t;
        int records, snap_rings;
    } cases[] = {{1, 66, 2}, {2, 61, 1}, {3, 59, 0}, {1.5, 38, 0}};
    for (const Case& c : cases) {
        std::vector<double> v = row_for("bearing01");
        v[16] = c.t;
        std::string d = pph_dump_2d(view("bearing01", v, {2}));
        EXPECT_EQ(bc_count(d, "\n") - 1 - bc_count(d, "\n  "), c.records) << c.t;
        EXPECT_EQ(bc_count(d, "spacing 0.8\n"), c.snap_rings) << c.t;
        EXPECT_EQ(bc_has(d, "  line (38.9, 45) (33.333333, 45) (33.333333, 39) (40, 39) (40, 43.9)\n"), c.t == 3) << c.t;
    }
}

TEST(BearingsView, ThrustBearingSeatWasher)
{
    // Option string 1 '1': no seat washer; the edges then carry the
    // section's pen (7, 1, 1).
    std::string none = pph_dump_2d(view("bearing03", row_for("bearing03"), {0, 1}));
    EXPECT_TRUE(bc_has(none, "line c7 t1 l1 (0, 26) (0, -26)\n"));
    EXPECT_FALSE(bc_has(none, "l0"));
    std::string seat = pph_dump_2d(view("bearing03", row_for("bearing03"), {0, 0}));
    EXPECT_TRUE(bc_has(seat, "line c7 t1 l0 (0, 26) (0, -26)\n"));
    EXPECT_TRUE(bc_has(seat, "line c7 t1 l0 (28, 29) (28, 0)\nline c7 t1 l0 (28, -29) (28, 0)\n"));
    EXPECT_EQ(bc_count(seat, "hatch c1 t1 l0 angle 45 spacing 1\n"), 2);  // 0.7 Hs = 7
    // One option string only: the seat washer is drawn.
    EXPECT_EQ(run("bearing03", 2, row_for("bearing03"), {0}), run("bearing03", 2, row_for("bearing03"), {0, 0}));
    // The spherical back face of the housing washer through the seat's
    // middle point; the washers' grooves, half angle acos(H / 3 Dw).
    EXPECT_TRUE(bc_has(seat, "  arc centre (11, 32) r 5.04 136.678322..223.321678\n"));
    EXPECT_TRUE(bc_has(seat, "  arc centre (11, -32) r 5.04 -43.321678..43.321678\n"));
    EXPECT_TRUE(bc_has(seat, "line c7 t1 l1 (22, 27) (22, 28)\n"));
    // The thrust bearing without seat: the same shaft washer, balls and
    // centre lines.
    std::string plain = pph_dump_2d(view("bearing05", row_for("bearing05"), {2}));
    for (const char* s : {"line c7 t1 l1 (0, 26) (0, 37)\n", "arc c7 t1 l1 centre (11, -32) r 5.04 0..360\n",
                          "line c1 t7 l1 (11, 25.448) (11, 38.552)\n", "arc c7 t1 l1 centre (6.833333, 37.5) r 0.5 0..90\n"}) {
        EXPECT_TRUE(bc_has(plain, s)) << s;
        EXPECT_TRUE(bc_has(seat, s)) << s;
    }
}

TEST(BearingsView, TaperedRollerBearing)
{
    std::string dump = pph_dump_2d(view("bearing04", row_for("bearing04"), {2}));
    // The front face line ends at the rib radius unless the large end's
    // line meets it higher.
    EXPECT_TRUE(bc_has(dump, "line c7 t1 l1 (14, 28.468234) (14, 23)\n"));
    EXPECT_TRUE(bc_has(dump, "line c7 t1 l1 (14, -28.468234) (14, -23)\n"));
    EXPECT_EQ(bc_count(dump, "spacing 1\n"), 4);  // T/2 = 8.625
    EXPECT_TRUE(bc_has(dump, "point c7 t1 l1 (8, 0)\n"));
    EXPECT_TRUE(bc_has(dump, "point c7 t1 l1 (1.25, -20)\n"));
    EXPECT_TRUE(bc_has(dump, "line c1 t7 l1 (1.504085, 21.486403) (15.198152, 24.397167)\n"));
}

TEST(BearingsView, RollerAndCageAssembly)
{
    std::string dump = pph_dump_2d(view("bearing11", row_for("bearing11"), {2}));
    for (const char* s : {"line c7 t1 l1 (0, 11.25) (0.834936, 11.25)\n", "line c7 t1 l1 (20.165064, -13.75) (21, -13.75)\n",
                          "arc c7 t1 l1 centre (18, 12.5) r 2.5 270..450\n", "arc c7 t1 l1 centre (3, -12.5) r 2.5 90..270\n",
                          "line c1 t7 l1 (-0.25, -12.5) (21.25, -12.5)\n"})
        EXPECT_TRUE(bc_has(dump, s)) << s;
    EXPECT_FALSE(bc_has(dump, "hatch"));
    // '3': across at x = 0, the corner pieces at x = B.
    std::vector<std::string> lines = bc_dump_lines(view("bearing11", row_for("bearing11"), {3}));
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[29], "line c7 t1 l1 (0, 11.25) (0, -11.25)");
    EXPECT_EQ(lines[30], "line c7 t1 l1 (21, 10) (21, 11.25)");
    EXPECT_EQ(lines[31], "line c7 t1 l1 (21, -10) (21, -11.25)");
}

TEST(BearingsView, SingleRowRollerBearingDesigns)
{
    std::string one = pph_dump_2d(view("bearing02", row_for("bearing02"), {2}));
    // Design 1: the retaining ring in its groove, hatched at Dw/2.
    EXPECT_TRUE(bc_has(one, "hatch c1 t1 l0 angle 135 spacing 0.8\n  line (19.0625, 38.5) (18.125, 38.5) (18.125, 41.25) "
                         "(19.0625, 41.25) (19.0625, 38.5)\n"));
    EXPECT_TRUE(bc_has(one, "arc c7 t1 l0 centre (19.4, 44.4) r 0.6 0..90\narc c7 t1 l0 centre (19.4, -44.4) r 0.6 270..360\n"));
    EXPECT_TRUE(bc_has(one, "line c1 t7 l1 (2.5, 35) (17.5, 35)\n"));
    std::vector<double> v = row_for("bearing02");
    v[16] = 2;
    v[12] = 60;
    std::string two = pph_dump_2d(view("bearing02", v, {2}));
    // Design 2: the slope of the inner ring to yt at x = B.
    EXPECT_TRUE(bc_has(two, "line c7 t1 l0 (0, 26.1) (0, 31) (3.75, 31) (3.75, 30) (16.25, 30) (20, 28.05) (20, 26.1)\n"));
    // Any other design: the ten points and the bore lines alone.
    v[16] = 3;
    EXPECT_EQ(view("bearing02", v, {1}).records.size(), 14u);
    PphOutput3D none = model("bearing02", v);
    EXPECT_EQ(none.flags, 13);
    EXPECT_EQ(none.nodes.size(), 0u);
    // 3D design 2: seven points close the outer ring at its ribs.
    v[16] = 2;
    std::string m2 = pph_dump_3d(model("bearing02", v));
    EXPECT_TRUE(bc_has(m2, "class 4 contour 3 line (20, 43.9) (20, 39.825) (19.175, 39) (16.25, 39) (16.25, 40) "
                        "(3.75, 40) (3.75, 39)\n"));
    EXPECT_TRUE(bc_has(m2, "class 4 contour 4 line (0, 26.1) (0, 30.175) (0.825, 31) (3.75, 31) (3.75, 30) "
                        "(16.25, 30) (20, 28.05) (20, 26.1)\n"));
}

// ---------------------------------------------------------------- runs

TEST(BearingsRuns, RowsWithoutValuesWriteNothing)
{
    struct Case {
        const char* prog;
        std::map<int, double> change;
    } cases[] = {
        {"bearing01", {{15, 0}}},    // no groove width
        {"bearing01", {{14, 7.3}}},  // a hole wider than the groove arc (R = 3.6)
        {"bearing03", {{4, 31}}},    // H/6 above Dw/2
        {"bearing03", {{22, 80}}},   // A + H beyond the sphere
        {"bearing05", {{4, 31}}},    // H > 3 Dw
        {"bearing04", {{13, 3}}},    // no such series
        {"bearing04", {{13, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<double> v = row_for(c.prog);
        for (auto [i, x] : c.change) v[i] = x;
        EXPECT_EQ(view(c.prog, v).records.size(), 0u) << c.prog;
        EXPECT_EQ(model(c.prog, v).nodes.size(), 0u) << c.prog;
    }
}

TEST(BearingsRuns, DegenerateAndInvalidRowsStayFinite)
{
    for (const char* prog : k_programs) {
        std::vector<std::vector<double>> rows = {{}, row_for(prog), row_for(prog), row_for(prog)};
        std::swap(rows[1][0], rows[1][1]);  // outside below the bore
        rows[2][2] = 1e6;                   // far too wide
        for (double& x : rows[3]) x = 0;    // nothing at all
        for (const auto& values : rows) {
            for (int mode : {2, 3}) {
                std::vector<uint8_t> b = run(prog, mode, values, {0, 0});
                if (mode == 2) {
                    PphOutput2D o;
                    ASSERT_TRUE(pph_decode_2d(b, &o)) << prog;
                    EXPECT_TRUE(bc_all_finite(o)) << prog;
                } else {
                    PphOutput3D o;
                    ASSERT_TRUE(pph_decode_3d(b, &o)) << prog;
                    EXPECT_TRUE(bc_all_finite(o)) << prog;
                }
            }
        }
    }
}

TEST(BearingsRuns, GoldenDumps)
{
    struct Case {
        const char* prog;
        int mode;
        std::vector<int32_t> codes;
        const char* file;
    } cases[] = {
        {"bearing01", 2, {0}, "bearing01_2d.txt"}, {"bearing02", 2, {1}, "bearing02_2d.txt"},
        {"bearing02", 3, {0}, "bearing02_3d.txt"}, {"bearing03", 2, {1, 0}, "bearing03_2d.txt"},
        {"bearing03", 3, {0}, "bearing03_3d.txt"}, {"bearing04", 2, {3}, "bearing04_2d.txt"},
        {"bearing04", 3, {0}, "bearing04_3d.txt"}, {"bearing05", 3, {0}, "bearing05_3d.txt"},
        {"bearing08", 2, {5}, "bearing08_2d.txt"}, {"bearing11", 3, {0}, "bearing11_3d.txt"},
    };
    for (const Case& c : cases)
        bc_expect_golden("bearings", c.file, pph_dump_bytes(run(c.prog, c.mode, row_for(c.prog), c.codes)));
}
