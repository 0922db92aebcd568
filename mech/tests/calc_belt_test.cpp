// V-belt drive values and table look-ups computed without a dialog, on small
// tables built in the test.
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "mech/calc/belts/belt_drive.h"
#include "mech/calc/calc_table.h"
#include "mech/tests/calc_fixture.h"

namespace {

const double PI = 3.141592653589793;

std::string f3(double v)
{
    char out[64];
    snprintf(out, sizeof out, "%.3f", v);
    return out;
}

TEST(CalcBeltDrive, TorquesSpeedLengthAndAxisDistance)
{
    double P = 5.5, n1 = 1450, i = 2, d1 = 100, d2 = d1 * i;
    EXPECT_EQ(f3(calc_belt_torque(P, n1)), "36.221");
    EXPECT_NEAR(calc_belt_torque(P, n1), 30000 * P / (PI * n1), 1e-12);
    EXPECT_EQ(f3(calc_belt_torque(P, n1 / i)), "72.443");
    EXPECT_EQ(f3(calc_belt_speed(d1, n1)), "7.592");
    EXPECT_NEAR(calc_belt_speed(d1, n1), PI * d1 * n1 / 60000, 1e-12);

    // The length at a 500 against 2a cos(phi) + pi (d1 + d2) / 2 + phi (d2 - d1).
    double a = 500, phi = asin((d2 - d1) / (2 * a));
    double L = calc_belt_length(d1, d2, a);
    EXPECT_NEAR(L, 2 * a * cos(phi) + PI * (d1 + d2) / 2 + phi * (d2 - d1), 1e-9);
    EXPECT_EQ(f3(L), "1476.243");

    BeltType t = {};
    StandardLength lengths[] = {{1400, 0, 0.9}, {1500, 0, 0.95}, {1600, 0, 1.0}};
    t.length_count = 3;
    t.lengths = lengths;
    int first = -1, second = -1;
    ASSERT_TRUE(calc_belt_length_candidates(&t, L, calc_belt_min_length(d1, d2), &first, &second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    double ac = calc_belt_axis_distance(d1, d2, 1500);
    EXPECT_EQ(f3(ac), "511.937");
    EXPECT_EQ(f3(calc_belt_length(d1, d2, ac)), "1500.000");
    EXPECT_EQ(f3(calc_belt_wrap_angle(d1, d2, ac) * 180 / PI), "168.790");
    // The shortest length is the length at the mean diameter.
    EXPECT_NEAR(calc_belt_min_length(d1, d2), calc_belt_length(d1, d2, (d1 + d2) / 2), 1e-9);

    EXPECT_EQ(calc_belt_count(4, 2, 1.0), 3);   // exactly 2.0 gives 3
    EXPECT_EQ(calc_belt_count(3.9, 2, 1.0), 2);
}

TEST(CalcBeltDrive, StandardLengthsBySeries)
{
    // Marks: 1 first series only, 2 second only, 0 both.
    StandardLength lengths[] = {{1000, 0, 0.9}, {1100, 2, 0.92}, {1250, 1, 0.94}, {1400, 0, 0.96}, {1600, 1, 1.0}};
    BeltType t = {};
    t.length_count = 5;
    t.lengths = lengths;
    int first, second;
    // Between the first and second lengths of the list: series 2 offers the
    // second length only, though the first is nearer; series 1 (whose next
    // length lies further on) takes the nearer lower one.
    ASSERT_TRUE(calc_belt_length_candidates(&t, 1010, 0, &first, &second));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    // The nearer lower length wins when it is above L_min ...
    ASSERT_TRUE(calc_belt_length_candidates(&t, 1410, 0, &first, &second));
    EXPECT_EQ(first, 3);
    // ... and not when it is not.
    ASSERT_TRUE(calc_belt_length_candidates(&t, 1410, 1400, &first, &second));
    EXPECT_EQ(first, 4);
    // Series 2 has nothing at or above 1410: no candidate from it.
    EXPECT_EQ(second, -1);
    // Outside the list.
    EXPECT_FALSE(calc_belt_length_candidates(&t, 990, 0, &first, &second));
    EXPECT_FALSE(calc_belt_length_candidates(&t, 1601, 0, &first, &second));
}

TEST(CalcBeltDrive, FactorTablesAndRatedPower)
{
    FactorPoint wrap[] = {{180, 1.0}, {170, 0.98}, {160, 0.95}};
    struct {
        double angle, want;
    } wraps[] = {{180, 1.0}, {170, 0.98}, {175, 0.99}, {165, 0.965}, {190, 1.0}, {150, 0.95}};
    for (auto& c : wraps)
        EXPECT_NEAR(calc_belt_wrap_factor(wrap, 3, c.angle), c.want, 1e-12) << c.angle;
    FactorPoint belts[] = {{1, 1.0}, {2, 0.95}, {3, 0.9}};
    EXPECT_EQ(calc_belt_count_factor(belts, 3, 2.5), 0.9);
    EXPECT_EQ(calc_belt_count_factor(belts, 3, 2), 0.95);
    EXPECT_EQ(calc_belt_count_factor(belts, 3, 7), 0.9);

    double speeds[] = {700, 1450, 2800};
    double ratios[] = {1.0, 2.0};
    double p100[] = {1.0, 2.0, 3.0, 1.2, 2.2, 3.2};
    double p200[] = {2.0, 4.0, 6.0, 2.4, 4.4, 6.4};
    PowerTableGroup groups[] = {{100, 3, speeds, 2, ratios, p100}, {200, 3, speeds, 2, ratios, p200}};
    BeltType t = {};
    t.group_count = 2;
    t.groups = groups;
    EXPECT_NEAR(calc_belt_rated_power(&t, 0, 0, 1450, 1.0), 2.0, 1e-12);
    EXPECT_NEAR(calc_belt_rated_power(&t, 0, 0, 1075, 1.0), 1.5, 1e-12);
    EXPECT_NEAR(calc_belt_rated_power(&t, 0, 0, 1450, 1.5), 2.1, 1e-12);
    EXPECT_NEAR(calc_belt_rated_power(&t, 0, 0, 500, 3.0), 1.2, 1e-12);   // both ends
    int out = 0;
    EXPECT_NEAR(calc_belt_power_by_diameter(&t, 150, 1450, 1.0, &out), 3.0, 1e-12);
    EXPECT_EQ(out, 0);
    EXPECT_NEAR(calc_belt_power_by_diameter(&t, 100, 600, 1.0, &out), 1.0, 1e-12);
    EXPECT_EQ(out, 1);
    EXPECT_NEAR(calc_belt_power_by_diameter(&t, 250, 1450, 1.0, &out), 4.0, 1e-12);
}

TEST(CalcBeltDrive, StandardPairs)
{
    double v1[] = {100, 112, 125, 140};
    DiameterSeries s1 = {4, v1};
    DiameterPair out[16];
    int n = calc_belt_pairs_for_ratio(out, &s1, 100, 1.25);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(out[0].d1, 100);
    EXPECT_EQ(out[0].d2, 125);
    EXPECT_EQ(out[1].d1, 112);
    EXPECT_EQ(out[1].d2, 140);
    EXPECT_NEAR(out[1].ratio, 1.25, 1e-12);
    DiameterSeries s2 = {3, v1};
    n = calc_belt_pairs_for_ratio(out, &s2, 100, 1.2);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(out[0].d2, 112);
    EXPECT_EQ(out[1].d2, 125);
    // Below d_min no pair.
    EXPECT_EQ(calc_belt_pairs_for_ratio(out, &s1, 130, 1.0), 1);

    double v3[] = {100, 112, 200, 224};
    DiameterSeries s3 = {4, v3};
    n = calc_belt_nearest_pairs(out, &s3, 105, 210);
    ASSERT_EQ(n, 4);
    double want[4][2] = {{112, 224}, {100, 224}, {112, 200}, {100, 200}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(out[k].d1, want[k][0]) << k;
        EXPECT_EQ(out[k].d2, want[k][1]) << k;
    }
    EXPECT_EQ(calc_belt_nearest_pairs(out, &s3, 105, 224 * 1.06), 0);
    // Neighbours the series lacks make no pair: d1 below the first value,
    // d2 above the last.
    n = calc_belt_nearest_pairs(out, &s3, 90, 230);
    for (int k = 0; k < n; k++)
        EXPECT_TRUE(out[k].d1 >= 100 && out[k].d2 <= 224) << k;

    DiameterSeries both[2] = {s1, {1, v3 + 2}};
    EXPECT_EQ(calc_belt_standard_mark(both, 112), 2);
    EXPECT_EQ(calc_belt_standard_mark(both, 200), 1);
    EXPECT_EQ(calc_belt_standard_mark(both, 101), 0);
}

} // namespace

namespace {

const char* PROFILES = "# profiles\n2\nSPZ;9.7;8.5;8;2;12;38\n1\n1;2;3\n63\nSPA;12.7;11;10;2.8;15;38\n0\n90\n"
                       "4\n63;71;80;90\n3\n67;75;85\n";
const char* MAIN = "# types\n2\nSPZ;SPA\n1;1000;10;4000;5000\n"
                   "1\n63\n2\n700;1450\n1\n1;1.5;2.5\n"
                   "1\n90\n2\n700;1450\n1\n1;3;5\n"
                   "2\n180;1\n170;0.98\n"
                   "2\n1;1\n2;0.95\n";
const char* LENGTHS = "# lengths\n2\nprofile SPZ\n3\n1000;1250;1600\n0;1;2\n0.9;0.95;1\nSPA\n1\n1250\n0\n0.9\n";

class CalcBeltTables : public CalcTest {
protected:
    BeltTables t = {};
    void TearDown() override
    {
        calc_belt_free_tables(&t);
        CalcTest::TearDown();
    }
    int load(const char* profiles, const char* main, const char* lengths, int* ps, int* ts)
    {
        write_scratch("b179.dat", profiles);
        write_scratch("b111.dat", main);
        write_scratch("b110.dat", lengths);
        *ps = *ts = 1;
        calc_belt_read_profiles(scratch_path("b179.dat").c_str(), &t, ps);
        return calc_belt_read_tables(scratch_path("b110.dat").c_str(), scratch_path("b111.dat").c_str(), &t, ts);
    }
};

TEST_F(CalcBeltTables, ReadsProfilesTypesPowersAndLengths)
{
    int ps, ts;
    ASSERT_EQ(load(PROFILES, MAIN, LENGTHS, &ps, &ts), 2);
    EXPECT_EQ(ps, 1);
    EXPECT_EQ(ts, 1);
    ASSERT_EQ(t.profile_count, 2);
    EXPECT_STREQ(t.profiles[1].name, "SPA");
    EXPECT_EQ(t.profiles[1].d_min, 90);
    EXPECT_EQ(t.profiles[0].triples[2], 3);
    EXPECT_EQ(t.series[0].count, 4);
    EXPECT_EQ(t.series[1].values[2], 85);
    EXPECT_EQ(calc_belt_find_type(&t, "SPA"), 1);
    EXPECT_EQ(calc_belt_find_type(&t, "spa"), -1);
    EXPECT_TRUE(calc_belt_check_profiles(&t));
    EXPECT_NEAR(calc_belt_rated_power(t.types, 0, 1, 1450, 1), 5, 1e-12);
    EXPECT_EQ(t.types[0].lengths[2].series, 2);
    EXPECT_EQ(t.types[1].lengths[0].c3, 0.9);
    EXPECT_EQ(t.wrap[1].factor, 0.98);
    EXPECT_EQ(t.belts_count, 2);
    // The chart: below its line at n1 the first type, above it the last.
    EXPECT_EQ(calc_belt_chart_type(&t, 1, 1000), 0);
    EXPECT_EQ(calc_belt_chart_type(&t, 20, 1000), 1);
    EXPECT_EQ(calc_belt_chart_type(&t, 20, 5000), 0);
}

TEST_F(CalcBeltTables, FaultyTablesAreRefusedWithTheirFile)
{
    struct Case {
        const char *profiles, *main, *lengths;
        int ps, ts, msg;
        const char* file;
    } cases[] = {
        // One type more in the lengths file than in the main file.
        {PROFILES, MAIN, "3\nSPZ\n1\n1000\n0\n1\nSPA\n1\n1250\n0\n0.9\nX\n1\n1\n0\n1\n", 1, -4, 5639, "b110.dat"},
        // A name line without the type's name.
        {PROFILES, MAIN, "2\nSPZ\n1\n1000\n0\n1\nSPB\n1\n1250\n0\n0.9\n", 1, -4, 5639, "b110.dat"},
        // A rated power that is not a number.
        {PROFILES, "1\nSPZ\n1\n63\n2\n700;1450\n1\n1;x;2.5\n0\n0\n", LENGTHS, 1, -2, 5639, "b111.dat"},
        // A profile row cut short.
        {"1\nSPZ;1;2\n", MAIN, LENGTHS, -2, 1, 5639, "b179.dat"},
    };
    for (const Case& c : cases) {
        calc_belt_free_tables(&t);
        int ps, ts;
        load(c.profiles, c.main, c.lengths, &ps, &ts);
        EXPECT_EQ(ps, c.ps) << c.file;
        EXPECT_EQ(ts, c.ts) << c.file;
        const char *path = nullptr, *second = nullptr;
        EXPECT_EQ(calc_belt_load_message(ps, ts, "b179.dat", "b110.dat", "b111.dat", &path, &second), c.msg);
        EXPECT_STREQ(path, c.file);
        EXPECT_EQ(con_error, 0);
    }
    // A status the readers do not give names both tables, joined by "or".
    const char *path = nullptr, *second = nullptr;
    int either = calc_belt_load_message(1, -7, "b179.dat", "b110.dat", "b111.dat", &path, &second);
    EXPECT_EQ(either, 5640);
    char shown[200];
    calc_belt_load_text(either, path, second, shown, (int)sizeof shown);
    EXPECT_EQ(std::string(shown), std::string(msg_text(5640)) + " b110.dat or b111.dat");
    calc_belt_load_text(5638, "b111.dat", nullptr, shown, (int)sizeof shown);
    EXPECT_EQ(std::string(shown), std::string(msg_text(5638)) + " b111.dat");
    calc_belt_free_tables(&t);
    int ps = 1;
    EXPECT_EQ(calc_belt_read_profiles(scratch_path("none.dat").c_str(), &t, &ps), 0);
    EXPECT_EQ(ps, -1);
    // A type without its profile row.
    calc_belt_free_tables(&t);
    int ts;
    load("1\nSPZ;1;2;3;4;5;6\n0\n63\n1\n63\n1\n67\n", MAIN, LENGTHS, &ps, &ts);
    EXPECT_EQ(ps, 1);
    EXPECT_EQ(ts, 1);
    EXPECT_FALSE(calc_belt_check_profiles(&t));
}

} // namespace

namespace {

// The inputs of a drive: n2 = n1 / i, the actual ratio i.
BeltDriveResult drive_of(double P, double n1, double i, double d1, double d2, double a, double c2)
{
    BeltDriveResult r = {};
    r.P = P;
    r.n1 = n1;
    r.i = r.i_a = i;
    r.n2 = n1 / i;
    r.d1 = d1;
    r.d2 = d2;
    r.a = a;
    r.c2 = c2;
    return r;
}

struct Asked {
    std::vector<int> msgs;
    int answer = 0;
    static int ask(void* c, int msg)
    {
        Asked* a = (Asked*)c;
        a->msgs.push_back(msg);
        return a->answer;
    }
};

// One type, lengths 1400, 1500, 1600 of both series; one power group.
class CalcBeltDriveRun : public CalcTest {
protected:
    double speeds[2] = {700, 2800};
    double ratios[1] = {1};
    double powers[2] = {1.0, 4.0};
    PowerTableGroup group = {100, 2, speeds, 1, ratios, powers};
    StandardLength lengths[3] = {{1400, 0, 0.9}, {1500, 0, 0.95}, {1600, 0, 1.0}};
    FactorPoint wrap[2] = {{180, 1.0}, {160, 0.95}};
    FactorPoint belts[2] = {{1, 1.0}, {3, 0.9}};
    BeltType type = {};
    BeltTables t = {};
    BeltDriveResult r = {};
    void SetUp() override
    {
        CalcTest::SetUp();
        snprintf(type.name, sizeof type.name, "SPZ");
        type.group_count = 1;
        type.groups = &group;
        type.length_count = 3;
        type.lengths = lengths;
        t.type_count = 1;
        t.types = &type;
        t.wrap_count = 2;
        t.wrap = wrap;
        t.belts_count = 2;
        t.belts = belts;
        r = drive_of(5.5, 1450, 2, 100, 200, 500, 1.2);
    }
};

TEST_F(CalcBeltDriveRun, StandardLengthAxisDistanceAndBelts)
{
    Asked asked;
    ASSERT_EQ(calc_belt_compute(&t, &r, Asked::ask, &asked), 0);
    EXPECT_TRUE(asked.msgs.empty());
    EXPECT_EQ(f3(r.T1), "36.221");
    EXPECT_EQ(f3(r.T2), "72.443");
    EXPECT_EQ(f3(r.v), "7.592");
    EXPECT_EQ(f3(r.L), "1476.243");
    EXPECT_EQ(r.Ld, 1500);
    EXPECT_EQ(r.c3, 0.95);
    EXPECT_EQ(f3(r.a_c), "511.937");
    EXPECT_EQ(f3(r.beta_deg), "168.790");
    double c1 = 0.95 + 0.05 * (r.beta_deg - 160) / 20;
    EXPECT_NEAR(r.c1, c1, 1e-12);
    double P_r = (1.0 + 3.0 * (1450 - 700) / 2100) * 0.95 * c1 / 1.2;
    EXPECT_NEAR(r.P_r, P_r, 1e-12);
    EXPECT_EQ(r.c_z, 0.9);   // z0 = 5.5 / P_r lies above 1
    EXPECT_EQ(r.z, (int)floor(5.5 / (P_r * 0.9)) + 1);

    // A speed outside the table: the notice, and Back stops the run.
    r.n1 = 3000;
    asked.answer = -1;
    EXPECT_EQ(calc_belt_compute(&t, &r, Asked::ask, &asked), -1);
    EXPECT_EQ(asked.msgs, std::vector<int>{5577});
    // An axis distance whose length lies beyond the list.
    r.n1 = 1450;
    r.a = 2000;
    EXPECT_EQ(calc_belt_compute(&t, &r, nullptr, nullptr), 5575);
}

TEST_F(CalcBeltDriveRun, ResultLinesAndResultsFile)
{
    ASSERT_EQ(calc_belt_compute(&t, &r, nullptr, nullptr), 0);
    char* list = nullptr;
    ASSERT_EQ(calc_belt_result_lines(&t, r, &list), BELT_RESULT_LINES);
    std::vector<std::string> lines;
    const char* p = list;
    for (int k = 0; k < BELT_RESULT_LINES; k++, p += strlen(p) + 1)
        lines.push_back(p);
    free(list);
    EXPECT_EQ(lines[0], std::string(" ") + msg_text(5578));
    EXPECT_EQ(lines[2], std::string(" ") + msg_text(5580) + "                    5.500");
    EXPECT_EQ(lines[6], " ");
    EXPECT_EQ(lines[11], std::string(" ") + msg_text(5588) + "         36.221              72.443");
    EXPECT_EQ(lines[13], std::string(" ") + msg_text(5590) + "                  511.937");
    EXPECT_EQ(lines[17], std::string(" ") + msg_text(5593) + "                    SPZ");
    EXPECT_EQ(lines[19], std::string(" ") + msg_text(5595) + "                 1500.0");
    EXPECT_EQ(lines[21], std::string(" ") + msg_text(5597) + "                  168.790");
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 65u) << line;   // the list is 65 characters wide

    std::string path = scratch_path("belt_results.txt");
    FILE* f = fopen(path.c_str(), "wt");
    ASSERT_NE(f, nullptr);
    calc_belt_write_results(f, &t, r, "Mill", "Drive 2", "J. Doe", "Wed Mar 10 14:05:09 1999\n");
    fclose(f);
    std::ifstream in(path);
    std::vector<std::string> file;
    for (std::string line; std::getline(in, line);)
        file.push_back(line);
    ASSERT_EQ(file.size(), 3u + 4 + 1 + 29);
    EXPECT_EQ(file[0], msg_text(5606));
    EXPECT_EQ(file[1], msg_text(5607));
    EXPECT_EQ(file[3], std::string(msg_text(5608)) + "  Mill");
    EXPECT_EQ(file[6], std::string(msg_text(5611)) + "  Wed Mar 10 14:05:09 1999");
    EXPECT_EQ(file[7], "");
    EXPECT_EQ(file[8], std::string(" ") + msg_text(5612));
    EXPECT_EQ(file[8 + 6], "");
    EXPECT_EQ(file[8 + 13], std::string(" ") + msg_text(5624) + "                  511.937");
    EXPECT_EQ(file.back(), std::string(" ") + msg_text(5637) + "                    0.900");
}

} // namespace

namespace {

// The shipped tables (the generated ones beside the others) read as the
// command reads them.
class CalcBeltShipped : public CalcTest {
protected:
    BeltTables t = {};
    int profiles = 0, types = 0, profile_status = 1, type_status = 1;
    void SetUp() override
    {
        CalcTest::SetUp();
        calc_install_data("shipped");
        char path[300], lengths[300], main_path[300];
        ASSERT_TRUE(calc_data_path(path, "023179.dat"));
        ASSERT_TRUE(calc_data_path(lengths, "023110.dat"));
        ASSERT_TRUE(calc_data_path(main_path, "023111.dat"));
        profiles = calc_belt_read_profiles(path, &t, &profile_status);
        types = calc_belt_read_tables(lengths, main_path, &t, &type_status);
    }
    void TearDown() override
    {
        calc_belt_free_tables(&t);
        CalcTest::TearDown();
    }
};

// The shipped profiles, one for every type of the shipped tables (the
// calculation looks a type's smallest pulley up by its name).
TEST_F(CalcBeltShipped, ProfileTableHoldsTheTenProfilesOfTheTypes)
{
    ASSERT_EQ(profiles, 10);
    EXPECT_EQ(profile_status, 1);
    ASSERT_EQ(types, 10);
    EXPECT_EQ(type_status, 1);
    for (int k = 0; k < t.type_count; k++)
        EXPECT_NE(calc_belt_find_profile(&t, t.types[k].name), nullptr) << t.types[k].name;
    // The chart is the narrow belts' one: past SPB's line SPC serves every
    // drive, so it never chooses a classical type.
    struct {
        double P, n1;
        const char* type;
    } chart[] = {{1, 1450, "SPZ"}, {20, 1450, "SPA"}, {100, 1450, "SPC"}, {900, 100, "SPC"}};
    for (auto& c : chart) {
        int k = calc_belt_chart_type(&t, c.P, c.n1);
        ASSERT_GE(k, 0);
        EXPECT_STREQ(t.types[k].name, c.type) << c.P << " kW at " << c.n1;
    }
    struct {
        const char* name;
        double d_min;
    } want[] = {{"Z", 50}, {"A", 75}, {"B", 125}, {"C", 200}, {"D", 355}, {"E", 500},
                {"SPZ", 63}, {"SPA", 90}, {"SPB", 140}, {"SPC", 224}};
    for (auto& w : want) {
        const BeltProfile* p = calc_belt_find_profile(&t, w.name);
        ASSERT_NE(p, nullptr) << w.name;
        EXPECT_EQ(p->d_min, w.d_min) << w.name;
        EXPECT_EQ(p->triple_count, 2) << w.name;
    }
    for (const DiameterSeries& s : t.series) {
        ASSERT_GT(s.count, 20);
        for (int k = 1; k < s.count; k++)
            EXPECT_LT(s.values[k - 1], s.values[k]) << k;
    }
    EXPECT_EQ(calc_belt_standard_mark(t.series, 100), 2);
    EXPECT_EQ(calc_belt_standard_mark(t.series, 106), 1);
    EXPECT_EQ(calc_belt_standard_mark(t.series, 101), 0);
}

// A classical belt on the shipped tables: D on a 355 pulley runs 37.2 m/s at
// 2000/min, above its 30 m/s, where its table ends (at 1450/min): the speed
// notice, and the power of the table's last speed rather than none; at
// 950/min no notice.  L = 2a + pi (d1 + d2) / 2 + (d2 - d1)^2 / 4a = 4099.1
// for a 1200: the datum length 4000.
TEST_F(CalcBeltShipped, AClassicalBeltAboveItsSpeedLimitGetsTheSpeedNotice)
{
    ASSERT_EQ(profile_status, 1);
    ASSERT_EQ(type_status, 1);
    int type = calc_belt_find_type(&t, "D");
    ASSERT_GE(type, 0);
    const PowerTableGroup& g = t.types[type].groups[0];
    ASSERT_EQ(g.d_g, 355);
    EXPECT_EQ(g.speeds[g.speed_count - 1], 1450);
    for (double n1 : {2000.0, 950.0}) {
        BeltDriveResult r = drive_of(30, n1, 2, 355, 710, 1200, 1.2);
        r.type = type;
        Asked asked;
        ASSERT_EQ(calc_belt_compute(&t, &r, Asked::ask, &asked), 0) << n1;
        EXPECT_EQ(asked.msgs, n1 > 1450 ? std::vector<int>{5577} : std::vector<int>{}) << n1;
        EXPECT_EQ(r.Ld, 4000) << n1;
        EXPECT_GT(r.P_r, 0) << n1;
        EXPECT_GE(r.z, 1) << n1;
        EXPECT_LT(r.z, 10) << n1;
    }
}

} // namespace
