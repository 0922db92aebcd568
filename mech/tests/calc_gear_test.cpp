// Gear pairs and bevel pairs computed without a dialog, against the textbook
// values of involute gearing; the gear tables as shipped.
#include <cmath>
#include <string>
#include <vector>

#include "mech/calc/calc_table.h"
#include "mech/calc/gears/gear_pair.h"
#include "mech/calc/gears/gear_tables.h"
#include "mech/tests/calc_fixture.h"

namespace {

const double PI = 3.141592653589793;
// Multiplying by DEG turns degrees into radians. The inputs take alpha and beta in degrees, while
// a gear pair's alpha_w comes back in radians.
const double DEG = PI / 180;

// Comparing the rounded text pins a result to the three decimals a reference value is given with.
std::string f3(double v)
{
    char out[64];
    snprintf(out, sizeof out, "%.3f", v);
    return out;
}

// Collects the notices of one calculation in the order they are raised. The sink is a plain
// function, so the collector travels as the void pointer and must outlive the calculation it is
// passed to.
struct Notices {
    std::vector<GearNotice> list;
    static void sink(void* c, const GearNotice& n) { ((Notices*)c)->list.push_back(n); }
    std::vector<int> msgs() const
    {
        std::vector<int> v;
        for (const GearNotice& n : list)
            v.push_back(n.msg);
        return v;
    }
};

// A negative z2 stands for an internal gear and makes the ratio negative too: 20 and -50 give
// -2.5. The cast comes before the division, since 50 / 20 in integers would be 2.
GearPairInput pair(double m, double alpha, double beta, int z1, int z2, int mode)
{
    GearPairInput in;
    in.m = m;
    in.alpha = alpha;
    in.beta = beta;
    in.z1 = z1;
    in.z2 = z2;
    in.ratio = (double)z2 / z1;
    in.internal = z2 < 0;
    in.shift_mode = mode;
    return in;
}

// With m 2 and 20 teeth: d = 2 * 20 = 40, da = d + 2m = 44, df = d - 2.5m = 35, db = 40 cos 20° =
// 37.588. Without shift the tooth is half the pitch thick, PI * 2 / 2 = PI.
TEST(CalcGearPair, UnshiftedSpurPairHasTheReferenceGeometry)
{
    Notices n;
    GearPairResult r = calc_gear_pair_geometry(pair(2, 20, 0, 20, 40, 0), Notices::sink, &n);
    EXPECT_TRUE(n.list.empty());
    EXPECT_NEAR(r.d1, 40, 1e-12);
    EXPECT_NEAR(r.d2, 80, 1e-12);
    EXPECT_NEAR(r.a0, 60, 1e-12);
    EXPECT_NEAR(r.a, 60, 1e-12);
    EXPECT_NEAR(r.av, 60, 1e-12);
    EXPECT_NEAR(r.da1, 44, 1e-12);
    EXPECT_NEAR(r.da2, 84, 1e-12);
    EXPECT_NEAR(r.df1, 35, 1e-12);
    EXPECT_NEAR(r.df2, 75, 1e-12);
    EXPECT_NEAR(r.k, 0, 1e-12);
    EXPECT_NEAR(r.alpha_w, 20 * DEG, 1e-12);
    EXPECT_EQ(f3(r.db1), "37.588");
    EXPECT_EQ(f3(r.db2), "75.175");
    EXPECT_EQ(f3(r.pbt), "5.904");
    EXPECT_NEAR(r.s1, PI, 1e-12);
    // Contact ratio from the listed values.
    double eps = (sqrt(r.da1 * r.da1 / 4 - r.db1 * r.db1 / 4) + sqrt(r.da2 * r.da2 / 4 - r.db2 * r.db2 / 4) -
                  r.a * sin(r.alpha_w)) / r.pbt;
    // In numbers: (11.436 + 18.739 - 20.521) / 5.904 = 1.635.
    EXPECT_EQ(f3(eps), "1.635");
}

TEST(CalcGearPair, CentreDistanceModeMeetsTheWantedDistance)
{
    struct Case {
        double beta, a_req, X, x1, x2, alpha_w;
    } cases[] = {
        {0, 61, 0.5298, 0.3532, 0.1766, 22.439},
        // Helical: the shift sum of the transverse involutes meets a_req.
        {15, 63.117, 0.5272, 0.3515, 0.1757, 22.936},
    };
    // For the spur case cos alpha_w = 60 cos 20° / 61 gives 22.439 degrees, and the involutes then
    // give the sum 0.5298. The sum is split by the other gear's share of the teeth: x1 = 0.5298 *
    // 40 / 60 = 0.3532. The shifts alone would spread the axes to 60 + 2 * 0.5298 = 61.060, and k
    // is what that exceeds a by, 0.0595.
    for (const Case& c : cases) {
        GearPairInput in = pair(2, 20, c.beta, 20, 40, 4);
        in.a_req = c.a_req;
        Notices n;
        GearPairResult r = calc_gear_pair_geometry(in, Notices::sink, &n);
        EXPECT_NEAR(r.x1 + r.x2, c.X, 5e-5) << c.beta;
        EXPECT_NEAR(r.x1, c.x1, 5e-5) << c.beta;
        EXPECT_NEAR(r.x2, c.x2, 5e-5) << c.beta;
        EXPECT_NEAR(r.alpha_w / DEG, c.alpha_w, 5e-4) << c.beta;
        EXPECT_EQ(f3(r.a), f3(c.a_req)) << c.beta;
        EXPECT_NEAR(r.av, r.a0 + (r.x1 + r.x2) * 2, 1e-9) << c.beta;
        EXPECT_NEAR(r.k, r.av - r.a, 1e-12) << c.beta;
        EXPECT_TRUE(n.list.empty()) << c.beta;
        if (c.beta == 0) {
            EXPECT_EQ(f3(r.av), "61.060");
            EXPECT_NEAR(r.k, 0.0595, 5e-5);
        }
    }
}

TEST(CalcGearPair, HelicalPairUsesTheTransverseModule)
{
    GearPairResult r = calc_gear_pair_geometry(pair(2, 20, 15, 20, 40, 0));
    char mt[32];
    // The transverse pitch over PI is the transverse module, 2 / cos 15° = 2.07055. The diameters
    // follow from it: 20 * 2.07055 = 41.411.
    snprintf(mt, sizeof mt, "%.5f", r.pt / PI);
    EXPECT_STREQ(mt, "2.07055");
    EXPECT_EQ(f3(r.d1), "41.411");
    EXPECT_EQ(f3(r.d2), "82.822");
    EXPECT_EQ(f3(r.a0), "62.117");
    EXPECT_NEAR(r.a0, 2 * 60 / (2 * cos(15 * DEG)), 1e-9);
    EXPECT_EQ(f3(r.alpha_w / DEG), "20.647");
    EXPECT_EQ(f3(r.db1), "38.751");
    // The last argument picks the limit: 0 the lower one, 14 teeth for a spur gear at 20 degrees,
    // 1 the higher one, 17. A helix lowers both, here to 13 and 15.
    EXPECT_EQ(calc_gear_tooth_limit(20, 15, 0), 13);
    EXPECT_EQ(calc_gear_tooth_limit(20, 15, 1), 15);
    EXPECT_EQ(calc_gear_tooth_limit(20, 0, 0), 14);
    EXPECT_EQ(calc_gear_tooth_limit(20, 0, 1), 17);
}

TEST(CalcGearPair, ShiftNoticesAndAutomaticShifts)
{
    Notices n;
    calc_gear_pair_geometry(pair(2, 20, 0, 12, 40, 0), Notices::sink, &n);
    ASSERT_FALSE(n.list.empty());
    EXPECT_EQ(n.list[0].msg, 5016);
    EXPECT_EQ(n.list[0].kind, GEAR_NOTICE_SHIFT);
    char text[64];
    // v1 is the shift given and v2 the least one wanted: (14 - 12) / 17 = 0.12 for 12 teeth.
    snprintf(text, sizeof text, "[%.2f < %.2f]", n.list[0].v1, n.list[0].v2);
    EXPECT_STREQ(text, "[0.00 < 0.12]");

    // Mode 2 gives the small gear exactly the shift it lacks, 2/17, and takes the same amount from
    // the large one.
    GearPairResult r = calc_gear_pair_geometry(pair(2, 20, 0, 12, 40, 2));
    EXPECT_NEAR(r.x1, 2.0 / 17, 1e-12);
    EXPECT_NEAR(r.x2, -2.0 / 17, 1e-12);
    // A zero-sum pair keeps the reference centre distance.
    r = calc_gear_pair_geometry(pair(2, 20, 0, 12, 40, 3));
    EXPECT_NEAR(r.x1, -r.x2, 1e-12);
    EXPECT_NEAR(r.a, r.a0, 1e-6);
}

TEST(CalcGearPair, SearchesThatFindNothingFallBackToZeroShifts)
{
    // A centre distance the pair cannot reach.
    GearPairInput in = pair(2, 20, 0, 20, 40, 4);
    // At a = 20 the operating angle would need a cosine of 60 cos 20° / 20 = 2.82, so no angle
    // exists.
    in.a_req = 20;
    Notices n;
    GearPairResult r = calc_gear_pair_geometry(in, Notices::sink, &n);
    EXPECT_EQ(n.msgs(), std::vector<int>{5018});
    EXPECT_EQ(r.x1, 0);
    EXPECT_NEAR(r.a, 60, 1e-12);
    // Shifts so large that no operating angle exists (involute beyond 89.9
    // degrees), and shifts whose involute is negative.
    for (double x : {1e6, -30.0}) {
        GearPairInput g = pair(2, 20, 0, 20, 40, 1);
        // For -30 each, the involute comes to 2 tan 20° * (-60) / 60 + 0.0149 = -0.713.
        g.x1 = g.x2 = x;
        Notices m;
        r = calc_gear_pair_geometry(g, Notices::sink, &m);
        // Other notices may come with the fallback, so the whole list is searched instead of its
        // first entry.
        bool fallback = false;
        for (const GearNotice& k : m.list)
            fallback |= k.msg == 5968 && k.msg2 == 5969 && k.kind == GEAR_NOTICE_LINES;
        EXPECT_TRUE(fallback) << x;
        EXPECT_EQ(r.x1, 0) << x;
        EXPECT_NEAR(r.alpha_w, 20 * DEG, 1e-12) << x;
        EXPECT_TRUE(std::isfinite(r.a) && std::isfinite(r.sa1) && std::isfinite(r.da1)) << x;
    }
    int ok = 1;
    EXPECT_EQ(calc_inv_involute(1e6, &ok), 0);
    EXPECT_EQ(ok, 0);
    // ok is still 0 from the failed call, so the 1 checked below must have been set by this one.
    EXPECT_NEAR(calc_inv_involute(calc_involute(20 * DEG), &ok), 20 * DEG, 1e-7);
    EXPECT_EQ(ok, 1);
    // The tip fit reaches 0.4 m inside d..da; a target outside it ends after
    // a bounded number of halvings at the end of the interval.
    double da = 48;
    double sa = calc_gear_tip_thickness_fit(PI, 40, 37.588, 2, 20 * DEG, &da);
    EXPECT_NEAR(sa, 0.8, 1e-9);
    EXPECT_TRUE(da > 44 && da < 48) << da;
    da = 44;
    sa = calc_gear_tip_thickness_fit(PI, 40, 37.588, 2, 20 * DEG, &da);
    EXPECT_TRUE(std::isfinite(sa) && sa > 0.8);
    EXPECT_NEAR(da, 44, 1e-9);
}

TEST(CalcGearPair, InternalPairs)
{
    EXPECT_EQ(calc_gear_internal_limit(20), 8);
    EXPECT_EQ(calc_gear_internal_limit(15), 13);
    EXPECT_FALSE(28 - 20 > calc_gear_internal_limit(20));
    EXPECT_TRUE(29 - 20 > calc_gear_internal_limit(20));
    // The result reports z2 as 50 and keeps the sign in the ratio only. The axes lie (100 - 40) /
    // 2 = 30 apart, and the root circle of the internal gear is outside its pitch circle: 100 +
    // 2.5 * 2 = 105.
    GearPairInput in = pair(2, 20, 0, 20, -50, 0);
    GearPairResult r = calc_gear_pair_geometry(in);
    EXPECT_EQ(r.z2, 50);
    EXPECT_NEAR(r.d2, 100, 1e-12);
    EXPECT_NEAR(r.a, 30, 1e-12);
    EXPECT_NEAR(r.ratio, -2.5, 1e-12);
    EXPECT_NEAR(r.df2, 105, 1e-12);
}

TEST(CalcGearPair, ToothPairsOfARatio)
{
    int z1[200], z2[200];
    // 45 * 1.4 in doubles falls just short of 63, so a search for exactly whole products would
    // miss this pair.
    int n = calc_gear_ratio_pairs(1.4, 100, z1, z2, 200);
    bool found = false;
    for (int k = 0; k < n; k++)
        found |= z1[k] == 45 && z2[k] == 63;
    EXPECT_TRUE(found);
    n = calc_gear_ratio_pairs(2.5, 100, z1, z2, 200);
    // Only an even z1 gives a whole z2 at 2.5, so the pairs run from 8 / 20 to 98 / 245: (98 - 8)
    // / 2 + 1 = 46. A z1 of 100 would make 47, so the limit itself is left out.
    ASSERT_EQ(n, 46);
    for (int k = 0; k < n; k++) {
        EXPECT_EQ(z1[k], 8 + 2 * k);
        EXPECT_EQ(z2[k] * 2, z1[k] * 5);
    }
}

TEST(CalcBevelPair, StraightBevelGeometry)
{
    struct Case {
        double m;
        int z1, z2;
        const char *delta1, *re, *da1, *b;
    } cases[] = {{3, 20, 40, "26.565", "67.082", "65.367", "22.361"},
                 {4, 18, 54, "18.435", "113.842", "79.589", "37.947"}};
    for (const Case& c : cases) {
        BevelPairInput in;
        in.m = c.m;
        in.z1 = c.z1;
        in.z2 = c.z2;
        in.ratio = (double)c.z2 / c.z1;
        Notices n;
        BevelPairResult r = calc_bevel_pair_geometry(in, Notices::sink, &n);
        EXPECT_TRUE(n.list.empty());
        // Cone angles come back in degrees, unlike alpha_w of a gear pair. For 20 and 40 teeth
        // delta1 = atan(20 / 40) = 26.565, and da1 = 60 + 2 * 3 * cos(delta1) = 65.367.
        EXPECT_EQ(f3(r.delta1), c.delta1);
        EXPECT_EQ(f3(r.re), c.re);
        EXPECT_NEAR(r.re, c.m / 2 * sqrt(c.z1 * c.z1 + c.z2 * c.z2), 1e-9);
        EXPECT_EQ(f3(r.da1), c.da1);
        EXPECT_EQ(f3(r.b), c.b);
        EXPECT_NEAR(r.ha1, c.m, 1e-12);
        EXPECT_NEAR(r.hf1, 1.2 * c.m, 1e-12);
        EXPECT_NEAR(r.delta1 + r.delta2, 90, 1e-12);
    }
}

TEST(CalcBevelPair, ToothLimitsAndAutomaticShift)
{
    BevelPairInput in;
    in.m = 3;
    in.z1 = in.z2 = 12;
    Notices theoretical, practical;
    // Kind 1 measures both wheels against 17 teeth and gives one notice for each; kind 0 has a
    // lower limit that the same wheels meet.
    in.limit_kind = 1;
    calc_bevel_pair_geometry(in, Notices::sink, &theoretical);
    EXPECT_EQ(theoretical.msgs(), (std::vector<int>{5184, 5186}));
    EXPECT_EQ(theoretical.list[0].v1, 17);
    EXPECT_EQ(theoretical.list[0].msg2, 5185);
    in.limit_kind = 0;
    calc_bevel_pair_geometry(in, Notices::sink, &practical);
    EXPECT_TRUE(practical.list.empty());

    in.z1 = 10;
    in.z2 = 30;
    in.shift_mode = 2;
    BevelPairResult r = calc_bevel_pair_geometry(in);
    // The shift counts the real teeth, (14 - 10) / 17.
    EXPECT_NEAR(r.x1, 4.0 / 17, 1e-12);
    EXPECT_NEAR(r.x2, -4.0 / 17, 1e-12);
    // The tooth height counts the teeth of the equivalent spur gear instead, 10 / cos 18.435° =
    // 10.541, so ha1 = 3 * (1 + 0.2353 - 0.02 * 6.459) = 3.318.
    double zv1 = 10 / cos(atan2(10.0, 30.0));
    EXPECT_NEAR(r.ha1, 3 * (1 + 4.0 / 17 - 0.02 * (17 - zv1)), 1e-12);

    // No shift balances two small wheels: notice, then unshifted.
    in.z1 = in.z2 = 8;
    Notices n;
    // The input still carries shift mode 2 from above. Both wheels lack teeth, so a plus shift on
    // one would need a minus shift on the other, which it cannot take.
    r = calc_bevel_pair_geometry(in, Notices::sink, &n);
    EXPECT_EQ(n.msgs(), std::vector<int>{5187});
    EXPECT_EQ(r.x1, 0);
    EXPECT_NEAR(r.ha1, 3, 1e-12);
}

class CalcGearTables : public CalcTest {};

TEST_F(CalcGearTables, ShippedTablesHoldTheStandardValues)
{
    struct Case {
        int kind, rows;
        double first, last;
    } cases[] = {{GEAR_TABLE_MODULES, 35, 1, 50}, {GEAR_TABLE_RATIOS, 21, 1, 10}, {GEAR_TABLE_HELIX, 9, 8, 30}};
    for (const Case& c : cases) {
        char path[300];
        ASSERT_TRUE(calc_data_path(path, calc_gear_table_name(c.kind)));
        GearTableRow* rows = nullptr;
        int n = 0;
        ASSERT_EQ(calc_gear_table_load(path, c.kind, &rows, &n), CALC_TABLE_OK) << path;
        EXPECT_EQ(n, c.rows);
        EXPECT_EQ(rows[0].value, c.first);
        EXPECT_EQ(rows[n - 1].value, c.last);
        // Strictly ascending, so a repeated value fails as well as one out of order.
        for (int k = 1; k < n; k++)
            EXPECT_LT(rows[k - 1].value, rows[k].value) << path << " row " << k;
        if (c.kind == GEAR_TABLE_RATIOS) {
            for (int k = 0; k < n; k++)
                EXPECT_EQ(rows[k].series, rows[k].value == 1.12 || rows[k].value == 1.4 || rows[k].value == 1.8 ||
                                                  rows[k].value == 2.24 || rows[k].value == 2.8 ||
                                                  rows[k].value == 3.55 || rows[k].value == 4.5 ||
                                                  rows[k].value == 5.6 || rows[k].value == 7.1 || rows[k].value == 9
                                              ? 2
                                              : 1)
                    << rows[k].value;
        }
        // Each load allocates its own rows, so they are released before the next table is read.
        calc_table_free(&rows, &n);
    }
    // The second of the three promised rows has a value but no series. One such row fails the
    // whole load, and the caller gets no rows to free, not even the good first one.
    write_scratch("gear_bad.dat", "# bad row\n3\n1;1\n1.25\n1.5;1\n");
    GearTableRow* rows = nullptr;
    int n = 0;
    EXPECT_EQ(calc_gear_table_load(scratch_path("gear_bad.dat").c_str(), GEAR_TABLE_MODULES, &rows, &n),
              CALC_TABLE_BAD);
    EXPECT_EQ(rows, nullptr);
}

} // namespace
