// The radial shaft seal (ringpart02) and the cased seal ring (ringpart09),
// run as the main program runs them.
#include "partprog/harness/pph_harness.h"
#include "partprog/shared/tests/bearing_checks.h"

#include <gtest/gtest.h>

#include <string>

// d, D, B, a, (unused), k
static const std::vector<double> k_seal = {20, 35, 7, 3, 0, 1};
static const std::vector<double> k_dust = {20, 35, 7, 4.5, 0, 2};
// d, D, b, r, (unused), dm; re 12
static const std::vector<double> k_cased = {40, 52, 7, 0.3, 0, 47, 0, 0, 0, 0, 0, 0, 0.4};

static std::vector<uint8_t> run(const char* prog, int mode, const std::vector<double>& values, int code)
{
    return bc_run("rings", prog, mode, values, {code});
}

static PphOutput2D view(const char* prog, const std::vector<double>& values, int code, int units = 1)
{
    return bc_view("rings", prog, values, {code}, units);
}

static PphOutput3D model(const char* prog, const std::vector<double>& values)
{
    return bc_model("rings", prog, values);
}

TEST(ShaftSeal, SectionOfThePlainSeal)
{
    // d 20, D 35, B 7: h = 7 (B, the radial height 7.5 being more).
    PphOutput2D o = view("ringpart02", k_seal, 1);
    EXPECT_EQ(o.records.size(), 27u);
    EXPECT_EQ(view("ringpart02", k_seal, 0).records.size(), 32u);
    std::string v = pph_dump_2d(o);
    EXPECT_TRUE(bc_has(v, "arc c7 t1 l1 centre (2.1, 12.566667) r 0.7 0..360\n"));
    EXPECT_TRUE(bc_has(v, "arc c7 t1 l1 centre (2.1, -12.566667) r 0.466667 0..360\n"));
    EXPECT_TRUE(bc_has(v, "line c7 t1 l1 (0, 16.1) (5.203333, 16.1) (5.203333, 12.8) (2.8, 12.566667)\n"));
    EXPECT_TRUE(bc_has(v, "line c7 t1 l1 (6.1, 11.4) (7, 11.4)\n"));
    // Cross-hatched, both areas with the same 14 boundary elements; the
    // groove along the spring's lower half.
    std::vector<std::vector<double>> areas;
    for (const auto& r : o.records) {
        if (r.type != 10) continue;
        int pieces = 0;
        for (size_t i = 2; i < r.ints.size() && r.ints[i] != 0; i += r.ints[i] == 2 ? 2 : 1) pieces++;
        EXPECT_EQ(pieces, 14);
        areas.push_back(std::vector<double>(r.reals.begin() + 1, r.reals.end()));
    }
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0], areas[1]);
    EXPECT_TRUE(bc_has(v, "hatch c1 t1 l1 angle 45 spacing 1\n"));
    EXPECT_TRUE(bc_has(v, "hatch c1 t1 l1 angle -45 spacing 1\n"));
    EXPECT_EQ(bc_count(v, "  arc centre (2.1, 12.566667) r 0.7 180..360\n"), 2);
    // The spring's centre lines, 2 beyond the circle, in the pen (1, 7, 1).
    EXPECT_TRUE(bc_has(v, "line c1 t1 l7 (-0.6, 12.566667) (4.8, 12.566667)\n"));
    EXPECT_TRUE(bc_has(v, "line c1 t1 l7 (2.1, -9.866667) (2.1, -15.266667)\n"));
    // Inches: only the spacing (7 inches is 177.8 mm).
    EXPECT_TRUE(bc_has(pph_dump_2d(view("ringpart02", k_seal, 1, 0)), "angle 45 spacing 17.78\n"));
}

TEST(ShaftSeal, DustLip)
{
    PphOutput2D o = view("ringpart02", k_dust, 2);
    EXPECT_EQ(o.records.size(), 37u);
    EXPECT_EQ(view("ringpart02", k_dust, 0).records.size(), 43u);
    std::string v = pph_dump_2d(o);
    EXPECT_TRUE(bc_has(v, "arc c7 t1 l1 centre (7, 11.4) r 0.7 90..209.999956\n"));
    EXPECT_TRUE(bc_has(v, "arc c7 t1 l1 centre (4.833332, 10.758114) r 0.641886 44.999933..89.999924\n"));
    EXPECT_TRUE(bc_has(v, "line c7 t1 l1 (4.6, 11.4) (4.833333, 11.4)\n"));
    EXPECT_FALSE(bc_has(v, "(7, 11.4) (4.6, 11.4)"));
    // The lip edge 0.3 h from the face: the underside L1 P4 has no length
    // and keeps the slope 0 of every other size.
    std::vector<double> edge = k_dust;
    edge[3] = 2.1;
    PphOutput2D e = view("ringpart02", edge, 2);
    EXPECT_EQ(e.records.size(), 37u);
    EXPECT_TRUE(bc_all_finite(e));
    EXPECT_TRUE(bc_has(pph_dump_2d(e), "line c7 t1 l1 (7, 11.4) (7.233333, 11.4)\n"));
    // The model has no dust lip.
    for (const auto& values : {k_dust, edge}) {
        PphOutput3D m = model("ringpart02", values);
        EXPECT_EQ(m.flags, 9);
        EXPECT_EQ(bc_count_nodes(m, 3), 2);
        std::vector<double> plain = values;
        plain[5] = 1;
        EXPECT_EQ(pph_dump_3d(m), pph_dump_3d(model("ringpart02", plain)));
    }
    std::string m = pph_dump_3d(model("ringpart02", k_seal));
    EXPECT_TRUE(bc_has(m, "class 1 contour 2 arc centre (2.1, 12.566667) r 0.7 0..180\n"));
    EXPECT_TRUE(bc_has(m, "class 8 contour 1 line (0, 0) (0, 17.5) (7, 17.5) (7, 0)\n"));
}

TEST(CasedSealRing, WallInWholeUnits)
{
    struct Case {
        double D;
        int units;
        const char* centre;  // the centre line runs from w to b - w
    } cases[] = {
        {52, 1, "line c1 t7 l1 (1, 22.5) (6, 22.5)\n"},      // D - d = 12: w = 1
        {47, 1, "line c1 t7 l1 (0.2, 21.65) (6.8, 21.65)\n"},  // 7: 0.875, w = 0.2
        {47, 0, "line c1 t7 l1 (0.2, 21.65) (6.8, 21.65)\n"},  // inches: the same
        {52, 0, "line c1 t7 l1 (1, 22.5) (6, 22.5)\n"},
    };
    for (const Case& c : cases) {
        std::vector<double> v = k_cased;
        v[1] = c.D;
        EXPECT_TRUE(bc_has(pph_dump_2d(view("ringpart09", v, 2, c.units)), c.centre)) << c.D << " " << c.units;
    }
    const int records[3] = {38, 44, 32};
    for (int code = 0; code <= 2; code++) EXPECT_EQ(view("ringpart09", k_cased, code).records.size(), (size_t)records[code]);
    std::string v = pph_dump_2d(view("ringpart09", k_cased, 2));
    // d2 = 43.6 from the radial height; the inner corners keep the radius.
    EXPECT_TRUE(bc_has(v, "line c7 t1 l0 (0, 25.7) (0, 21.8) (1, 21.8) (1, 24.7)\n"));
    EXPECT_TRUE(bc_has(v, "arc c7 t1 l0 centre (1.3, 24.7) r 0.3 90..180\n"));
    EXPECT_TRUE(bc_has(v, "hatch c1 t1 l0 angle 45 spacing 0.8\n"));
    EXPECT_TRUE(bc_has(v, "hatch c1 t1 l0 angle 135 spacing 0.5\n"));
    // d2 stops at dm.
    std::vector<double> small = k_cased;
    small[5] = 42;
    EXPECT_TRUE(bc_has(pph_dump_2d(view("ringpart09", small, 2)), "(0, 21) (1, 21)"));
    // The model's step at 0.15 b.
    PphOutput3D m = model("ringpart09", k_cased);
    EXPECT_EQ(m.flags, 9);
    EXPECT_TRUE(bc_has(pph_dump_3d(m), "class 1 contour 2 line (0, 25.7) (0, 21.8) (1.05, 21.8) (1.05, 20) (5.95, 20) "
                                    "(5.95, 21.8) (7, 21.8) (7, 25.7)\n"));
    EXPECT_TRUE(bc_has(pph_dump_3d(m), "class 8 contour 1 line (0, 0) (0, 23.5)\n"));
}

TEST(SealRings, DegenerateRowsAndGoldenDumps)
{
    for (const char* prog : {"ringpart02", "ringpart09"}) {
        for (const std::vector<double>& values : {std::vector<double>{}, std::vector<double>(13, 0.0),
                                                  std::vector<double>{35, 20, 7, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0.4}}) {
            PphOutput2D o2;
            ASSERT_TRUE(pph_decode_2d(run(prog, 2, values, 0), &o2)) << prog;
            EXPECT_TRUE(bc_all_finite(o2)) << prog;
            PphOutput3D o3;
            ASSERT_TRUE(pph_decode_3d(run(prog, 3, values, 0), &o3)) << prog;
            EXPECT_TRUE(bc_all_finite(o3)) << prog;
        }
    }
    bc_expect_golden("rings", "ringpart02_2d.txt", pph_dump_bytes(run("ringpart02", 2, k_dust, 0)));
    bc_expect_golden("rings", "ringpart02_3d.txt", pph_dump_bytes(run("ringpart02", 3, k_seal, 0)));
    bc_expect_golden("rings", "ringpart09_2d.txt", pph_dump_bytes(run("ringpart09", 2, k_cased, 1)));
}
