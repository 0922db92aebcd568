// The double-row and self-aligning bearing programs, run as the main program
// runs them.
#include "partprog/harness/pph_harness.h"
#include "partprog/shared/tests/bearing_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

// Runs each bearing program through the harness with one set of typical inputs, decodes the bytes
// it writes and checks node counts, exact dump lines and stored dumps. row_for supplies the
// inputs, run produces the bytes, and view and model decode them as a drawing or as solids. Tests
// then change single inputs or choice codes to reach limits and other arrangements. Expected
// coordinates are fixed numbers that follow from the rows, so a changed row changes many
// expectations at once. This list drives the test of invalid inputs.
static const char* const k_programs[] = {
    "bearing2row01", "bearing2row02", "bearing2row03", "bearing2row04", "bearing2row05",
    "bearing2row06", "bearing2row07", "bearing2row08", "bearing2row09", "bearing2row10",
    "bearing2row11", "bearing2row12", "bearing2row13"};

// Pads the leading values with zeros up to n inputs and then sets single ones by index. An index
// in more must be below n, because the vector does not check it.
static std::vector<double> row(std::vector<double> head, size_t n, std::map<int, double> more = {})
{
    head.resize(n, 0.0);
    for (auto [i, v] : more) head[i] = v;
    return head;
}

// Catalogue-like rows in the input layout of each program.
static std::vector<double> row_for(const std::string& prog)
{
    // The prefix "bearing2row" has 11 characters, so "bearing2row07" gives 7. Programs 5, 8, 11
    // and 12 take the default row, whose input 6 is the series code.
    int n = std::stoi(prog.substr(11));
    switch (n) {
    case 1: return row({25, 52, 30, 1, 10, 30, 45}, 19, {{16, 0.6}, {17, 40}, {18, 0.8}});
    case 2:
        return row({20, 52, 15, 1, 30, 45, 1}, 42,
                   {{20, 26}, {25, 25}, {26, 25}, {27, 42}, {28, 32}, {29, 5}, {30, 22}, {31, 5.5},
                    {32, 1.25}, {33, 13}, {34, 32}, {35, 38}, {36, 7}, {37, 5}, {38, 2}, {40, 25}});
    case 3: return {25, 32, 60, 58, 30, 1, 0.6, 8, 40, 45};
    case 4:
    case 7: return {50, 90, 23, 1.5, 60, 80, 1};
    case 6:
    case 9:
    case 10: return row({25, 52, 20.6, 1, 5, 30, 45}, 16, {{15, 0.6}});
    case 13: return row({20, 47, 18, 1}, 15, {{10, 28.6}, {11, 38.4}, {12, 25}, {13, 42}, {14, 0.6}});
    default: return row({25, 52, 15, 1, 30, 45, 1}, 15, {{14, 0.6}});
    }
}

// codes holds the program's choices in order: the section code first and, for bearing2row01, the
// arrangement second.
static std::vector<uint8_t> run(const std::string& prog, int mode, const std::vector<double>& values,
                                std::vector<int32_t> codes = {0})
{
    return bc_run("bearings2row", prog, mode, values, codes);
}

static PphOutput2D view(const std::string& prog, const std::vector<double>& values,
                        std::vector<int32_t> codes = {0})
{
    PphOutput2D o;
    // EXPECT is used because ASSERT cannot return from a function that returns a value. After a
    // failed decode the caller goes on with whatever o holds.
    EXPECT_TRUE(pph_decode_2d(run(prog, 2, values, codes), &o)) << prog;
    return o;
}

static PphOutput3D model(const std::string& prog, const std::vector<double>& values,
                         std::vector<int32_t> codes = {0})
{
    PphOutput3D o;
    EXPECT_TRUE(pph_decode_3d(run(prog, 3, values, codes), &o)) << prog;
    return o;
}

static bool has_line(const std::vector<std::string>& v, const std::string& s)
{
    // The whole line must be equal, while has below also accepts a part of the dump, such as the
    // start of a line.
    return std::find(v.begin(), v.end(), s) != v.end();
}

static bool has(const std::string& dump, const std::string& s)
{
    return dump.find(s) != std::string::npos;
}

// ---------------------------------------------------------------- 3D

TEST(Bearings2RowModel, NodeCountsOfEveryProgram)
{
    // Solids are the fixed parts plus two rows of rolling elements. bearing2row04 has envelope,
    // body and two rings with 2 * 13 rollers, 30 in all, from five contours because the rollers
    // share one profile.
    struct Case {
        const char* prog;
        int contours, solids, combines;
    } cases[] = {
        {"bearing2row01", 7, 29, 0},  {"bearing2row02", 17, 48, 45}, {"bearing2row03", 6, 27, 0},
        {"bearing2row04", 5, 30, 0},  {"bearing2row05", 5, 30, 0},   {"bearing2row06", 5, 28, 0},
        {"bearing2row07", 5, 30, 0},  {"bearing2row08", 5, 30, 0},   {"bearing2row09", 5, 28, 0},
        {"bearing2row10", 5, 28, 0},  {"bearing2row11", 5, 30, 0},   {"bearing2row12", 5, 30, 0},
        {"bearing2row13", 5, 24, 0},
    };
    for (const Case& c : cases) {
        PphOutput3D o = model(c.prog, row_for(c.prog));
        EXPECT_EQ(o.flags, 13) << c.prog;
        EXPECT_EQ(bc_count_contours(o), c.contours) << c.prog;
        // Node type 3 is a solid and type 6 a combination of two solids, which only the adapter
        // sleeve program uses.
        EXPECT_EQ(bc_count_nodes(o, 3), c.solids) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 6), c.combines) << c.prog;
        EXPECT_EQ(bc_count_nodes(o, 5), 0) << c.prog;
        EXPECT_TRUE(bc_all_finite(o)) << c.prog;
        EXPECT_TRUE(bc_every_class_built(o)) << c.prog;
        // Classes in the order 8, 1, 4 (the file holds them newest first).
        EXPECT_EQ(o.nodes.back().cls, 8) << c.prog;
        EXPECT_EQ(o.nodes.front().cls, 4) << c.prog;
    }
}

TEST(Bearings2RowModel, AngularPairArrangements)
{
    // 0 is tandem, 1 back to back and 2 face to face. The counts are the same for all three, so
    // the dump strings have to tell them apart.
    for (int arrangement : {0, 1, 2}) {
        PphOutput3D o = model("bearing2row01", row_for("bearing2row01"), {0, arrangement});
        EXPECT_EQ(bc_count_contours(o), 7) << arrangement;
        EXPECT_EQ(bc_count_nodes(o, 3), 29) << arrangement;
        EXPECT_TRUE(bc_every_class_built(o)) << arrangement;
        std::string dump = pph_dump_3d(o);
        // Z = 11 per row on the circle of radius 19.25, rows at 7.5 and 22.5.
        EXPECT_TRUE(has(dump, "move (7.5, 16.194131, 10.407336)")) << arrangement;
        // The last ball of a row stands at the full turn, so its y is the whole radius 19.25 and
        // its z is 0. The first stands at 360 / 11 = 32.73 degrees, where 19.25 * cos gives
        // 16.194.
        EXPECT_TRUE(has(dump, "move (22.5, 19.25, 0)")) << arrangement;
        // The face-to-face envelope takes rb and M3.
        EXPECT_EQ(has(dump, "class 8 contour 1 arc centre (0.8, 25.2) r 0.8 90..180"), arrangement == 2);
        EXPECT_EQ(has(dump, "class 8 contour 1 line (0, 22.5) (0, 25.4)"), arrangement != 2);
    }
    std::string b2b = pph_dump_3d(model("bearing2row01", row_for("bearing2row01"), {0, 1}));
    EXPECT_TRUE(has(b2b, "class 1 solid 2 kind 1 contour 3"));
    EXPECT_TRUE(has(b2b, "class 4 solid 4 kind 1 contour 6"));
    // A rotation by pi turns a ring over, and the move brings it back into place: B/2 = 15 here, B
    // = 30 in the face-to-face case.
    EXPECT_TRUE(has(b2b, "class 4 place 16 rotate (3.141593, 0, 0) move (15, 0, 0)"));
    std::string f2f = pph_dump_3d(model("bearing2row01", row_for("bearing2row01"), {0, 2}));
    EXPECT_TRUE(has(f2f, "class 4 place 17 rotate (3.141593, 0, 0) move (30, 0, 0)"));
    EXPECT_TRUE(has(f2f, "class 4 place 18 rotate (3.141593, 0, 0) move (30, 0, 0)"));
    // An arrangement outside the three writes the seven contours and the
    // envelope alone; the classes of the rows and rings are still announced.
    PphOutput3D other = model("bearing2row01", row_for("bearing2row01"), {0, 5});
    EXPECT_EQ(other.flags, 13);
    EXPECT_EQ(bc_count_contours(other), 7);
    EXPECT_EQ(bc_count_nodes(other, 3), 1);
    std::string envelope_only = pph_dump_3d(other);
    EXPECT_TRUE(has(envelope_only, "class 8 solid 1 kind 1 contour 1")) << envelope_only;
    EXPECT_FALSE(has(envelope_only, "class 1 solid")) << envelope_only;
    EXPECT_FALSE(has(envelope_only, "class 4 solid")) << envelope_only;
    // No second choice means tandem.
    EXPECT_EQ(run("bearing2row01", 3, row_for("bearing2row01"), {0}),
              run("bearing2row01", 3, row_for("bearing2row01"), {0, 0}));
}

TEST(Bearings2RowModel, BallCountCapAndRolls)
{
    // d = 100, D = 130 / 150: capped at 13 per row.
    std::vector<double> pair = row_for("bearing2row01");
    pair[0] = 100;
    pair[1] = 130;
    // Seven solids are not balls, and the cap leaves 2 * 13 balls. With the standard row the same
    // seven and 2 * 11 balls give 29.
    EXPECT_EQ(bc_count_nodes(model("bearing2row01", pair), 3), 3 + 4 + 26);
    std::vector<double> angular = row_for("bearing2row06");
    angular[0] = 100;
    angular[1] = 150;
    EXPECT_EQ(bc_count_nodes(model("bearing2row06", angular), 3), 4 + 26);
    // Series 4: Z = 12 without the cap.
    std::vector<double> sa = row_for("bearing2row08");
    sa[6] = 4;
    EXPECT_EQ(bc_count_nodes(model("bearing2row08", sa), 3), 4 + 24);
    // The spherical rollers: tilted by alpha, on the radius rho.
    std::string dump = pph_dump_3d(model("bearing2row04", row_for("bearing2row04")));
    // The arc centre is Dw/2 + sag - Rs = 4.4 + 0.2431 - 39.4. The roller below stands at x = B/2
    // + sr/2 = 11.5 + 6.095 and, being the last of its row, at the full turn.
    EXPECT_TRUE(has(dump, "class 4 contour 5 arc centre (0, -34.756904) r 39.4 83.632011..96.367989"));
    EXPECT_TRUE(has(dump, "class 4 place 30 rotate (-0.175035, 0, 0) move (17.595, 34.225832, 0)"));
}

TEST(Bearings2RowModel, AdapterSleeveMounting)
{
    std::string dump = pph_dump_3d(model("bearing2row02", row_for("bearing2row02")));
    EXPECT_TRUE(has(dump, "class 4 place 17 rotate (0, 0, 0) move (23.1675, 0, 0)"));
    // The arc leaves a gap of half-width 2.5 at the top: asin(2.5 / 12.5) = 11.537 degrees to each
    // side of 90. Its end is written as 360 + 78.463 so that it stays above the start.
    EXPECT_TRUE(has(dump, "class 1 contour 4 arc centre (0, 0) r 12.5 101.536959..438.463041"));
    // The start angle is 90 + asin(2.75 / 16) = 99.897 degrees, 2.75 being half of input 31.
    EXPECT_TRUE(has(dump, "class 4 contour 14 arc centre (0, 0) r 16 99.896853..107.795454"));
    EXPECT_TRUE(has(dump, "class 4 contour 17 line (-2.75, 10) (23.25, 10)"));
    EXPECT_TRUE(has(dump, "class 1 combine op 1 target 2 tool 6"));
    EXPECT_TRUE(has(dump, "class 4 combine op 1 target 12 tool 17"));
    EXPECT_TRUE(has(dump, "class 4 solid 15 kind 2 contour 13 colour 7 value 1.875"));
    // Wn = 0: the tab cutter (contour 5 in class 1) is the wide circle
    // alone; 12.5 gives 13 tabs.
    std::vector<double> v = row_for("bearing2row02");
    v[33] = 0;
    int pieces = 0;
    // The loop holds a reference to a member of the returned temporary, which keeps the whole
    // output alive until the loop ends.
    for (const auto& n : model("bearing2row02", v).nodes) {
        // Types 1 and 2 are both pieces of a contour, with the contour's number in ints[0].
        // Testing both makes sure that no line is left in contour 5.
        if ((n.type == 1 || n.type == 2) && n.ints[0] == 5) {
            pieces++;
            EXPECT_EQ(pph_dump_node(n), "class 1 contour 5 arc centre (0, 0) r 31.5 0..360");
        }
    }
    EXPECT_EQ(pieces, 1);
    v[33] = 12.5;
    PphOutput3D o = model("bearing2row02", v);
    int tabs = 0;
    for (const auto& n : o.nodes) tabs += n.type == 1 && n.ints[0] == 5 && n.ints[1] == 4;
    EXPECT_EQ(tabs, 13);
}

// ---------------------------------------------------------------- 2D

// Records that choice 0 adds at one pair of side faces.
static const int k_face_adds[10] = {2, 4, 0, 3, 1, 3, 1, 2, 2, 0};

TEST(Bearings2RowView, FaceLinesOfTheSectionCode)
{
    struct Case {
        const char* prog;
        // Code 2 adds no bore-edge lines, so its record count serves as the base for the other
        // codes.
        int base;  // records with code '2'
        std::vector<int32_t> second;
    } cases[] = {
        {"bearing2row01", 78, {0}}, {"bearing2row01", 66, {1}}, {"bearing2row01", 78, {2}},
        {"bearing2row05", 49, {}},  {"bearing2row08", 49, {}},  {"bearing2row06", 55, {}},
        {"bearing2row04", 53, {}},
    };
    for (const Case& c : cases) {
        for (int code = 0; code <= 9; code++) {
            std::vector<int32_t> codes = {code};
            codes.insert(codes.end(), c.second.begin(), c.second.end());
            // The paired bearing has two rows with side faces of their own and adds the lines
            // twice: 78 + 2 * 4 = 86 records for code 1 in tandem.
            int rows = std::string(c.prog) == "bearing2row01" ? 2 : 1;
            PphOutput2D o = view(c.prog, row_for(c.prog), codes);
            EXPECT_EQ((int)o.records.size(), c.base + rows * k_face_adds[code]) << c.prog << " code " << code;
            EXPECT_TRUE(bc_all_finite(o)) << c.prog;
        }
    }
    // The tapered spherical roller bearing has no right stubs.
    const int tapered_adds[10] = {2, 2, 0, 1, 1, 3, 1, 2, 0, 0};
    // The base is 51, two below the 53 of the cylindrical bore: the four bore corner arcs go, and
    // the right face's line down to the bore comes in with its mirror image.
    for (int code = 0; code <= 9; code++)
        EXPECT_EQ((int)view("bearing2row07", row_for("bearing2row07"), {code}).records.size(), 51 + tapered_adds[code])
            << code;
    // The thrust bearing: eight housing-washer lines with '0', '1', '3', '4'.
    const int thrust_adds[10] = {10, 12, 0, 11, 11, 0, 0, 0, 0, 0};
    for (int code = 0; code <= 9; code++)
        EXPECT_EQ((int)view("bearing2row03", row_for("bearing2row03"), {code}).records.size(), 85 + thrust_adds[code])
            << code;
    // The sleeve's end edges with '0' only.
    EXPECT_EQ(view("bearing2row02", row_for("bearing2row02"), {0}).records.size(),
              view("bearing2row02", row_for("bearing2row02"), {1}).records.size() + 2);
}

TEST(Bearings2RowView, AngularPairViews)
{
    // d 25, D 62, B 24, r 1.1: B1 = 12, Dw = 11.1, w = 4.44.
    std::vector<double> v = row({25, 62, 24, 1.1, 10, 30, 45}, 19);
    // Fixed indices in this list pin the order of the records as well as their shape.
    std::vector<std::string> b2b = bc_dump_lines(view("bearing2row01", v, {2, 1}));
    EXPECT_EQ(b2b[0], "line c7 t1 l1 (13.1, 12.5) (22.9, 12.5)");
    // The turned row is written as a mirror image, so its bore line runs from 10.9 back to 1.1
    // while the other runs from 13.1 up to 22.9.
    EXPECT_EQ(b2b[1], "line c7 t1 l1 (10.9, 12.5) (1.1, 12.5)");
    EXPECT_EQ(b2b[8], "arc c7 t1 l1 centre (18, 21.75) r 5.55 0..360");
    EXPECT_EQ(b2b[9], "arc c7 t1 l1 centre (6, 21.75) r 5.55 0..360");
    EXPECT_EQ(b2b[36], "arc c7 t1 l1 centre (10.9, 13.6) r 1.1 270..360");
    for (const auto& r : view("bearing2row01", v, {2, 1}).records) EXPECT_NE(r.type, 1);
    std::vector<std::string> f2f = bc_dump_lines(view("bearing2row01", v, {2, 2}));
    EXPECT_TRUE(has_line(f2f, "line c7 t1 l1 (22.9, 12.5) (13.1, 12.5)"));
    EXPECT_TRUE(has_line(f2f, "arc c7 t1 l1 centre (22.9, 13.6) r 1.1 270..360"));
    std::string f2f_all = pph_dump_2d(view("bearing2row01", v, {2, 2}));
    // The raceway arc starts at the groove's edge: acos(4.44 / 5.55) = 36.87 degrees.
    EXPECT_TRUE(has(f2f_all, "  arc centre (18, 21.75) r 5.55 36.869898..90"));
    // Every arc runs from the smaller angle to the larger.
    for (int arrangement : {0, 1, 2}) {
        for (const auto& r : view("bearing2row01", v, {0, arrangement}).records) {
            if (r.type == 3) {
                // Reals 3 and 4 are an arc's start and end angle. Section code 0 is used here so
                // that the face lines are drawn too.
                EXPECT_LT(r.reals[3], r.reals[4]);
            }
        }
    }
    // Tandem, d 25, D 52, B 30: balls at x = 7.5 and 22.5, the shoulders end
    // at 4.26 and 10.74, spacing 1.0, centre lines 10.53 long.
    std::vector<std::string> t = bc_dump_lines(view("bearing2row01", row_for("bearing2row01"), {2, 0}));
    EXPECT_EQ(t[4], "arc c7 t1 l1 centre (7.5, 19.25) r 4.05 0..360");
    // The shoulders lie 0.6 * 4.05 = 2.43 above and below the ball centre, at 21.68 and 16.82.
    // There the ball is sqrt(4.05^2 - 2.43^2) = 3.24 wide to each side, so the line ends at 7.5 -
    // 3.24 = 4.26.
    EXPECT_EQ(t[6], "line c7 t1 l1 (0, 21.68) (4.26, 21.68)");
    EXPECT_EQ(t[9], "line c7 t1 l1 (10.74, 16.82) (15, 16.82)");
    EXPECT_TRUE(has_line(t, "arc c7 t1 l1 centre (22.5, 19.25) r 4.05 0..360"));
    EXPECT_TRUE(has_line(t, "line c1 t7 l1 (2.235, 19.25) (12.765, 19.25)"));
    std::string all = pph_dump_2d(view("bearing2row01", row_for("bearing2row01"), {2, 0}));
    EXPECT_TRUE(has(all, "hatch c1 t1 l1 angle 45 spacing 1\n"));
    EXPECT_TRUE(has(all, "arc centre (7.5, 19.25) r 4.05 90..143.130102"));
    EXPECT_TRUE(has(all, "arc centre (7.5, -19.25) r 4.05 36.869898..90"));
    // An arrangement outside the three draws nothing.
    EXPECT_EQ(view("bearing2row01", row_for("bearing2row01"), {0, 7}).records.size(), 0u);
}

TEST(Bearings2RowView, WorkedExamples)
{
    // Double-row ball bearing: the 2D balls of diameter 0.4 B cross the
    // shoulder lines at 1.8623, 7.1377, 10.8623 and 16.1377.
    std::vector<std::string> dr = bc_dump_lines(view("bearing2row13", row_for("bearing2row13")));
    // The ball centres are at x = 4.5 and 13.5, y = 16.75. The shoulder at 14.3 is 2.45 away,
    // where a ball of radius 3.6 reaches sqrt(3.6^2 - 2.45^2) = 2.6377 to each side, and 4.5 -
    // 2.6377 = 1.8623.
    EXPECT_TRUE(has_line(dr, "line c7 t1 l0 (0, 14.3) (1.862293, 14.3)"));
    EXPECT_TRUE(has_line(dr, "line c7 t1 l0 (7.137707, 14.3) (10.862293, 14.3)"));
    EXPECT_TRUE(has_line(dr, "line c7 t1 l0 (16.137707, 19.2) (18, 19.2)"));
    EXPECT_TRUE(has_line(dr, "arc c7 t1 l0 centre (13.5, -16.75) r 3.6 0..360"));
    EXPECT_TRUE(has(pph_dump_2d(view("bearing2row13", row_for("bearing2row13"))), "angle 45 spacing 1\n"));

    // Thrust bearing: x1 = 8, x2 = 22, beta = 53.4704.
    std::string th = pph_dump_2d(view("bearing2row03", row_for("bearing2row03")));
    EXPECT_TRUE(has(th, "arc c7 t1 l1 centre (8, 23) r 5.04 0..360"));
    EXPECT_TRUE(has(th, "  arc centre (8, 23) r 5.04 126.529607..233.470393"));
    // The right ball's arc crosses the zero direction, so its end is written as 360 + 53.47 =
    // 413.47 to stay above its start.
    EXPECT_TRUE(has(th, "  arc centre (22, -23) r 5.04 306.529607..413.470393"));
    EXPECT_TRUE(has(th, "arc c7 t1 l1 centre (1, -17) r 1 90..180"));
    EXPECT_TRUE(has(th, "point c7 t1 l1 (19, -20)"));

    // Spherical roller bearing: the roller's outer side ends at (8.5908,
    // 39.2924), the middle rib at y = 32.8657.
    std::string sr = pph_dump_2d(view("bearing2row04", row_for("bearing2row04")));
    // This is the roller's inner end face, from its lower corner up to the raceway. The rib below
    // stands Dw/5 = 1.76 above that corner: 31.1057 + 1.76 = 32.8657.
    EXPECT_TRUE(has(sr, "line c7 t1 l1 (10.038577, 31.105673) (8.590786, 39.292448)"));
    EXPECT_TRUE(has(sr, "line c7 t1 l1 (9.709124, 32.865673) (13.290876, 32.865673)"));
    EXPECT_TRUE(has(sr, "hatch c1 t1 l1 angle 45 spacing 1.15\n"));
    // The spacing follows from the different sizes handed to the spacing function, 3B/6 = 11.5 and
    // 3B/5 = 13.8.
    EXPECT_TRUE(has(pph_dump_2d(view("bearing2row07", row_for("bearing2row07"))), "angle 45 spacing 1.38\n"));

    // Self-aligning: series 1 raceway, tapered left bore corners.
    std::string sa = pph_dump_2d(view("bearing2row05", row_for("bearing2row05")));
    // The raceway is centred at B/2 and ends at the side faces: asin(7.5 / 22.6939) = 19.298
    // degrees to each side of 90.
    EXPECT_TRUE(has(sa, "arc c7 t1 l1 centre (7.5, 0) r 22.6939 70.701767..109.298233"));
    // The corner arc stops short of 270 by atan(1/12) = 4.76 degrees because it runs into the
    // sloping bore. The cylindrical bore below gets the full quarter.
    EXPECT_TRUE(has(sa, "arc c7 t1 l1 centre (1, 14.041667) r 1 180..265.24"));
    EXPECT_TRUE(has(sa, "  arc centre (2.9025, 19.25) r 2.9025 233.130102..306.869898"));
    std::string cyl = pph_dump_2d(view("bearing2row08", row_for("bearing2row08")));
    EXPECT_TRUE(has(cyl, "arc c7 t1 l1 centre (1, 13.5) r 1 180..270"));
    // Series 2: beta = 30 in 3D.
    std::vector<double> s2 = row_for("bearing2row08");
    s2[6] = 2;
    // The groove arc runs from 180 + beta to 360 - beta.
    EXPECT_TRUE(has(pph_dump_3d(model("bearing2row08", s2)), "arc centre (2.9025, 19.25) r 2.9025 210..330"));
    // Narrow bearing: the two 2D ball circles touch at x = B/2.
    std::vector<double> narrow = row_for("bearing2row12");
    narrow[2] = 10;
    // 2.0975 + 2.9025 = 5, which is half of the width 10, so the ball centre moves towards the
    // side face.
    EXPECT_TRUE(has(pph_dump_2d(view("bearing2row12", narrow)), "arc c7 t1 l1 centre (2.0975, 19.25) r 2.9025 0..360"));

    // Adapter sleeve: the nut's section corner and chamfer, the spacings.
    std::string as = pph_dump_2d(view("bearing2row02", row_for("bearing2row02")));
    // The chamfer falls 2 in height over 2 * tan(30) = 1.1547 in x, from 17.982 to 16.827.
    EXPECT_TRUE(has(as, "line c7 t1 l0 (23.25, 17) (23.25, 19) (17.982051, 19) (16.82735, 17)"));
    EXPECT_TRUE(has(as, "hatch c1 t1 l0 angle 135 spacing 0.5\n"));
    EXPECT_TRUE(has(as, "hatch c1 t1 l0 angle 45 spacing 1\n"));

    // Double-row angular contact: spacing 0.8, marks on the axis.
    std::string ac = pph_dump_2d(view("bearing2row06", row_for("bearing2row06")));
    EXPECT_TRUE(has(ac, "angle 45 spacing 0.8\n"));
    EXPECT_TRUE(has(ac, "point c7 t1 l1 (12.8, 0)"));
    // Negative angles mirror the upper arc from 36.87 to 90 and still run upward.
    EXPECT_TRUE(has(ac, "  arc centre (5.15, -19.25) r 3.78 -90..-36.869898"));
}

// ---------------------------------------------------------------- runs

TEST(Bearings2RowRuns, InvalidInputsWriteNoNaN)
{
    for (const char* prog : k_programs) {
        // The three rows are no inputs at all, the first two inputs exchanged, and a huge third
        // input.
        std::vector<std::vector<double>> rows = {{}, row_for(prog), row_for(prog)};
        std::swap(rows[1][0], rows[1][1]);  // outside below the bore
        rows[2][2] = 1e6;                   // far too wide
        for (const auto& values : rows) {
            for (int mode : {2, 3}) {
                std::vector<uint8_t> b = run(prog, mode, values, {0, 0});
                if (mode == 2) {
                    PphOutput2D o;
                    // ASSERT stops here because the checks after it mean nothing on bytes that do
                    // not decode.
                    ASSERT_TRUE(pph_decode_2d(b, &o)) << prog;
                    EXPECT_TRUE(bc_all_finite(o)) << prog;
                } else {
                    PphOutput3D o;
                    ASSERT_TRUE(pph_decode_3d(b, &o)) << prog;
                    EXPECT_TRUE(bc_all_finite(o)) << prog;
                    // A program may write nothing for such inputs. If it writes nodes, each
                    // announced class still has to be built.
                    if (!o.nodes.empty()) {
                        EXPECT_TRUE(bc_every_class_built(o)) << prog;
                    }
                }
            }
        }
    }
    // Series codes without values write nothing.
    std::vector<double> v = row_for("bearing2row05");
    v[6] = 5;
    EXPECT_EQ(view("bearing2row05", v).records.size(), 0u);
    EXPECT_EQ(model("bearing2row05", v).nodes.size(), 0u);
}

TEST(Bearings2RowRuns, GoldenDumps)
{
    // bearing2row07 is compared as a drawing only. Programs 08 to 12 have no stored dump and are
    // held by the node counts above.
    struct Case {
        const char* prog;
        int mode;
        std::vector<int32_t> codes;
        const char* file;
    } cases[] = {
        {"bearing2row01", 2, {0, 1}, "bearing2row01_2d_b2b.txt"},
        {"bearing2row01", 3, {0, 1}, "bearing2row01_3d_b2b.txt"},
        {"bearing2row02", 2, {0}, "bearing2row02_2d.txt"},
        {"bearing2row02", 3, {0}, "bearing2row02_3d.txt"},
        {"bearing2row03", 2, {0}, "bearing2row03_2d.txt"},
        {"bearing2row04", 2, {0}, "bearing2row04_2d.txt"},
        {"bearing2row07", 2, {0}, "bearing2row07_2d.txt"},
        {"bearing2row05", 2, {0}, "bearing2row05_2d.txt"},
        {"bearing2row06", 2, {0}, "bearing2row06_2d.txt"},
        {"bearing2row13", 2, {0}, "bearing2row13_2d.txt"},
        {"bearing2row03", 3, {0}, "bearing2row03_3d.txt"},
        {"bearing2row04", 3, {0}, "bearing2row04_3d.txt"},
        {"bearing2row05", 3, {0}, "bearing2row05_3d.txt"},
        {"bearing2row06", 3, {0}, "bearing2row06_3d.txt"},
        {"bearing2row13", 3, {0}, "bearing2row13_3d.txt"},
    };
    // The dumps are made from the rows of row_for, so a changed row needs new stored files as well
    // as new counts.
    for (const Case& c : cases)
        bc_expect_golden("bearings2row", c.file, pph_dump_bytes(run(c.prog, c.mode, row_for(c.prog), c.codes)));
}
