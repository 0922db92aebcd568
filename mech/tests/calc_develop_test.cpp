// The developments of pipe pieces without dialogs or drawing: the stations
// each piece computes from its values, the elements it draws, the station
// listing's bytes and the position numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "mech/calc/calc_develop.h"

namespace {

constexpr double PI = 3.14159265358979323846;

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The labels of the numbers first .. last (by number).
const CalcDevLabel& label(const CalcDevelopment& dev, int number)
{
    for (const CalcDevLabel& l : dev.labels)
        if (l.number == number)
            return l;
    static CalcDevLabel none{-1, NAN, NAN};
    ADD_FAILURE() << "no label " << number;
    return none;
}

int count(const CalcDevelopment& dev, char kind)
{
    int n = 0;
    for (const CalcDevElement& e : dev.elements)
        n += e.kind == kind;
    return n;
}

double length(const CalcDevElement& e) { return std::hypot(e.v[2] - e.v[0], e.v[3] - e.v[1]); }

// ------------------------------------------------------------ pipe cut at both ends

TEST(CalcDevelop, CutPipeUnrollsTheCircumferenceUnderASineEdge)
{
    CalcDevelopment dev;
    calc_develop_rro_plan({45, 0, 0, 100, 200, 12}, 10, 20, 1.0, &dev);
    ASSERT_EQ(dev.labels.size(), 26u);
    // First edge 1..13, second 14..26.
    for (int i = 0; i <= 12; ++i) {
        const CalcDevLabel& a = label(dev, i + 1);
        const CalcDevLabel& b = label(dev, 12 + i + 2);
        EXPECT_NEAR(a.x - 10, i * PI * 100 / 12, 1e-9) << i;
        EXPECT_NEAR(b.x, a.x, 1e-12) << i;
        EXPECT_NEAR(b.y - 20, 200, 1e-9) << i;
    }
    EXPECT_NEAR(label(dev, 13).x - label(dev, 1).x, 314.159, 5e-4);
    const double expected_y[][2] = {{0, 0}, {3, 50}, {6, 100}, {9, 50}, {12, 0}};
    for (auto [i, y] : expected_y)
        EXPECT_NEAR(label(dev, (int)i + 1).y - 20, y, 1e-9) << "station " << i;
    // One origin, two circles a station, two lines a step and the two sides.
    EXPECT_EQ(dev.elements.front().kind, CalcDevElement::ORIGIN);
    EXPECT_EQ(count(dev, 'c'), 26);
    EXPECT_EQ(count(dev, 'l'), 24 + 2);
    EXPECT_DOUBLE_EQ(dev.elements[1].v[2], 0.5);   // circles of radius g / 2
}

TEST(CalcDevelop, CutPipeWithoutCutsIsARectangleAndATurnMovesTheSecondEdge)
{
    CalcDevelopment dev;
    calc_develop_rro_plan({0, 0, 0, 100, 200, 8}, 0, 0, 1.0, &dev);
    for (int i = 0; i <= 8; ++i) {
        EXPECT_NEAR(label(dev, i + 1).y, 0, 1e-12);
        EXPECT_NEAR(label(dev, 8 + i + 2).y, 200, 1e-12);
    }
    const CalcDevElement& left = dev.elements[dev.elements.size() - 2];
    const CalcDevElement& right = dev.elements.back();
    EXPECT_NEAR(length(left), 200, 1e-9);
    EXPECT_NEAR(length(right), 200, 1e-9);
    EXPECT_NEAR(right.v[0] - left.v[0], PI * 100, 1e-9);

    // Turned by 180 degrees, the second cut's highest point is the middle
    // station and its lowest the ends.
    calc_develop_rro_plan({0, 30, 180, 100, 200, 8}, 0, 0, 1.0, &dev);
    double top = -1e9;
    int top_station = -1;
    for (int i = 0; i <= 8; ++i)
        if (label(dev, 8 + i + 2).y > top + 1e-9)
            top = label(dev, 8 + i + 2).y, top_station = i;
    EXPECT_EQ(top_station, 4);
    EXPECT_NEAR(top, 200, 1e-9);
    EXPECT_NEAR(label(dev, 10).y, 200 - 100 * std::tan(30 * PI / 180), 1e-9);
}

TEST(CalcDevelop, CutPipeListingBytes)
{
    CalcDevelopment dev;
    calc_develop_rro_plan({45, 0, 0, 100, 200, 4}, 500, -300, 2.0, &dev);
    EXPECT_EQ(dev.listing,
              "pozice      x         y      pozice      x         y\n"
              "   1        0.00      0.00      6        0.00    200.00\n"
              "   2       78.54     50.00      7       78.54    200.00\n"
              "   3      157.08    100.00      8      157.08    200.00\n"
              "   4      235.62     50.00      9      235.62    200.00\n"
              "   5      314.16      0.00     10      314.16    200.00\n");
}

// ------------------------------------------------------------ cone frustum cut at both ends

TEST(CalcDevelop, ConeWithoutCutsIsAnAnnularSector)
{
    CalcDevelopment dev;
    calc_develop_rkk_plan({0, 0, 0, 60, 50, 100, 12, 12}, 5, 7, 1.0, &dev);
    ASSERT_EQ(dev.labels.size(), 26u);
    for (int i = 0; i <= 12; ++i) {
        const CalcDevLabel& a = label(dev, i + 1);
        const CalcDevLabel& b = label(dev, 12 + i + 2);
        EXPECT_NEAR(std::hypot(a.x - 5, a.y - 7), 115.470, 5e-4) << i;
        EXPECT_NEAR(std::hypot(b.x - 5, b.y - 7), 173.205, 5e-4) << i;
        // The fan's angle 2 pi sin(b/2) = 180 degrees, in 12 steps.
        EXPECT_NEAR(a.x - 5, 115.470 * std::cos(i * PI / 12), 5e-4) << i;
        EXPECT_NEAR(a.y - 7, 115.470 * std::sin(i * PI / 12), 5e-4) << i;
    }
    EXPECT_NEAR(label(dev, 13).x - 5, -115.470, 5e-4);
    EXPECT_NEAR(label(dev, 26).x - 5, -173.205, 5e-4);
    // Closing lines from first to first and last to last station.
    const CalcDevElement& last = dev.elements.back();
    EXPECT_NEAR(last.v[0], label(dev, 13).x, 1e-12);
    EXPECT_NEAR(last.v[2], label(dev, 26).x, 1e-12);
}

TEST(CalcDevelop, ConeCutObliquelyMeetsTheCutsLowestPointAtA)
{
    // The first cut's lowest generatrix (station 0, u = 0) is the longest,
    // its highest (station n/2) the slant of A: A / cos(b/2).
    CalcDevelopment dev;
    calc_develop_rkk_plan({20, 10, 90, 40, 80, 100, 8, 8}, 0, 0, 1.0, &dev);
    double h = 20 * PI / 180;
    EXPECT_NEAR(std::hypot(label(dev, 5).x, label(dev, 5).y), 100 / std::cos(h), 1e-9);
    EXPECT_GT(std::hypot(label(dev, 1).x, label(dev, 1).y), 100 / std::cos(h) + 10);
    for (const CalcDevLabel& l : dev.labels)
        EXPECT_TRUE(std::isfinite(l.x) && std::isfinite(l.y)) << l.number;
}

TEST(CalcDevelop, ConeListingWithUnequalEdges)
{
    CalcDevelopment dev;
    calc_develop_rkk_plan({0, 0, 0, 60, 50, 100, 4, 8}, 0, 0, 1.0, &dev);
    std::vector<std::string> l = lines_of(dev.listing);
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[0], "pozice      x         y      pozice      x         y");
    EXPECT_EQ(l[1], "   1      115.47      0.00      6      173.21      0.00");
    EXPECT_EQ(l[2], "   2       81.65     81.65      7      160.02     66.28");
    EXPECT_EQ(l[5], "   5     -115.47      0.00     10        0.00    173.21");
    EXPECT_EQ(l[6], std::string(26, ' ') + "     11      -66.28    160.02");
    EXPECT_EQ(l[9], std::string(26, ' ') + "     14     -173.21      0.00");
    EXPECT_EQ(dev.labels.size(), 5u + 9u);
    EXPECT_EQ(dev.labels.back().number, 14);
}

// ------------------------------------------------------------ branch on a pipe

TEST(CalcDevelop, BranchOnAPipe)
{
    CalcDevelopment dev;
    double x0 = 100, y0 = 50;
    calc_develop_rrr_plan({90, 60, 100, 12}, x0, y0, 1.0, &dev);
    // The opening: stations 14..25 (its station 12 gets no number).
    ASSERT_EQ(dev.labels.size(), 13u + 12u);
    double lo_x = 1e9, hi_x = -1e9, lo_y = 1e9, hi_y = -1e9;
    for (int i = 0; i < 12; ++i) {
        const CalcDevLabel& o = label(dev, 14 + i);
        lo_x = std::min(lo_x, o.x - x0), hi_x = std::max(hi_x, o.x - x0);
        lo_y = std::min(lo_y, o.y - y0), hi_y = std::max(hi_y, o.y - y0);
    }
    EXPECT_NEAR(hi_x, 50 * std::asin(0.6), 1e-9);
    EXPECT_NEAR(hi_x, 32.175, 5e-4);
    EXPECT_NEAR(lo_x, -32.175, 5e-4);
    EXPECT_NEAR(hi_y, 30, 1e-9);
    EXPECT_NEAR(lo_y, -30, 1e-9);
    // The branch outline rises by R - sqrt(R^2 - r^2) at stations 3 and 9.
    EXPECT_NEAR(label(dev, 1).y, y0, 1e-12);
    EXPECT_NEAR(label(dev, 4).y - y0, 10.000, 1e-9);
    EXPECT_NEAR(label(dev, 10).y - y0, 10.000, 1e-9);
    EXPECT_NEAR(label(dev, 13).x - label(dev, 1).x, 188.496, 5e-4);
    // The branch starts 50 g right of the opening's first station, and its
    // sides stand D high.
    EXPECT_NEAR(label(dev, 1).x - x0, 32.175 + 50, 5e-4);
    const CalcDevElement& side = dev.elements.back();
    EXPECT_NEAR(length(side), 100, 1e-9);
    // Listing: n + 1 lines after the header, the branch's x from its own
    // first station.
    std::vector<std::string> l = lines_of(dev.listing);
    ASSERT_EQ(l.size(), 14u);
    EXPECT_EQ(l[1], "   1        0.00      0.00     14       32.18      0.00");
    EXPECT_EQ(l[4], "   4       47.12     10.00     17        0.00     30.00");
    EXPECT_EQ(l[13].substr(0, 36), "  13      188.50      0.00     26   ");
}

TEST(CalcDevelop, BranchOfTheMainPipesDiameter)
{
    // Equal diameters come from the dialog as d = D - 0.0001.
    CalcDevelopment dev;
    calc_develop_rrr_plan({90, 100 - 0.0001, 100, 24}, 0, 0, 1.0, &dev);
    double lo_x = 1e9, hi_x = -1e9, lo_y = 1e9, hi_y = -1e9;
    for (int i = 0; i < 24; ++i)
        lo_x = std::min(lo_x, label(dev, 26 + i).x), hi_x = std::max(hi_x, label(dev, 26 + i).x);
    for (int i = 0; i <= 24; ++i)
        lo_y = std::min(lo_y, label(dev, 1 + i).y), hi_y = std::max(hi_y, label(dev, 1 + i).y);
    EXPECT_NEAR(hi_x, PI * 100 / 4, 0.2);
    EXPECT_NEAR(lo_x, -PI * 100 / 4, 0.2);
    EXPECT_NEAR(hi_y - lo_y, 50, 0.1);
    for (const CalcDevLabel& l : dev.labels)
        EXPECT_TRUE(std::isfinite(l.x) && std::isfinite(l.y)) << l.number;
}

// ------------------------------------------------------------ branch on a cone

TEST(CalcDevelop, BranchOnACone)
{
    CalcRkrValues v{60, 120, 30, 100, 40, 12, 0};
    v.w = calc_cone_angle(v.d1, v.d2, v.h);
    ASSERT_TRUE(calc_branch_fits_cone(v.d2, v.dp, v.e, v.w));
    CalcDevelopment dev;
    double x0 = -20, y0 = 35;
    calc_develop_rkr_plan(v, x0, y0, 1.0, &dev);
    ASSERT_EQ(dev.labels.size(), 13u + 12u);
    double lowest = 1e9;
    for (int i = 0; i <= 12; ++i)
        lowest = std::min(lowest, label(dev, 1 + i).y);
    EXPECT_NEAR(lowest, y0, 1e-12);
    EXPECT_NEAR(label(dev, 13).x - label(dev, 1).x, PI * 30, 1e-9);
    // Where the branch's generatrix runs along the cone's middle line (u =
    // 90 and 270 degrees) the opening lies rc / sin w above and below the
    // base point.
    double up = 15 / std::sin(v.w);
    EXPECT_NEAR(label(dev, 14 + 3).x, x0, 1e-9);
    EXPECT_NEAR(label(dev, 14 + 3).y - y0, up, 1e-9);
    EXPECT_NEAR(label(dev, 14 + 9).y - y0, -up, 1e-9);
    // Its last station is its first again; stations 0 and 6 mirror.
    const CalcDevElement* last_line = nullptr;
    for (const CalcDevElement& e : dev.elements)
        if (e.kind == 'l' && std::fabs(e.v[2] - label(dev, 14).x) < 1e-9 && std::fabs(e.v[3] - label(dev, 14).y) < 1e-9)
            last_line = &e;
    EXPECT_NE(last_line, nullptr) << "a line of the opening ends on its first station";
    EXPECT_NEAR(label(dev, 14).x - x0, -(label(dev, 14 + 6).x - x0), 1e-9);
    // The fan: origin mark, two arcs about the apex and the two sides.
    ASSERT_GE(dev.elements.size(), 5u);
    EXPECT_EQ(dev.elements[1].kind, CalcDevElement::ARC);
    EXPECT_EQ(dev.elements[2].kind, CalcDevElement::ARC);
    EXPECT_NEAR(dev.elements[1].v[0], x0, 1e-12);
    EXPECT_EQ(lines_of(dev.listing).size(), 14u);
}

TEST(CalcDevelop, ConeAngleAndFit)
{
    EXPECT_NEAR(calc_cone_angle(60, 120, 30), PI / 4, 1e-12);
    EXPECT_NEAR(calc_cone_angle(120, 60, 30), 3 * PI / 4, 1e-12);
    double w = PI / 4;
    // dp/2 + cos w e < d2/2 sin w: e below (60 sin w - 15) / cos w.
    double limit = (60 * std::sin(w) - 15) / std::cos(w);
    EXPECT_TRUE(calc_branch_fits_cone(120, 30, limit - 1e-6, w));
    EXPECT_FALSE(calc_branch_fits_cone(120, 30, limit + 1e-6, w));
    EXPECT_FALSE(calc_branch_fits_cone(120, 30, 40, w));
}

// ------------------------------------------------------------ rectangle to circle

TEST(CalcDevelop, TransitionTrueLengthsAndSides)
{
    CalcDevelopment dev;
    double x0 = 10, y0 = 20;
    calc_develop_rrh_plan({100, 100, 50, 50, 100, 60, 8}, x0, y0, 1.0, &dev);
    ASSERT_EQ(dev.labels.size(), 9u);
    // Neighbouring outline points lie pi D / n apart.
    for (int d = 1; d <= 8; ++d)
        EXPECT_NEAR(std::hypot(label(dev, d + 1).x - label(dev, d).x, label(dev, d + 1).y - label(dev, d).y),
                    PI * 60 / 8, 1e-6)
            << d;
    EXPECT_NEAR(PI * 60 / 8, 23.562, 5e-4);
    // After the origin mark: K1K2, K2K3', K3'K4', K4''K1 and the two seam
    // ends.
    ASSERT_GE(dev.elements.size(), 7u);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(length(dev.elements[i]), 100, 1e-9) << i;
    EXPECT_NEAR(dev.elements[1].v[0], x0, 1e-12);
    EXPECT_NEAR(dev.elements[1].v[3], y0, 1e-12);
    EXPECT_NEAR(length(dev.elements[5]), std::sqrt(12900.0), 1e-9);
    EXPECT_NEAR(length(dev.elements[6]), std::sqrt(12900.0), 1e-9);
    EXPECT_NEAR(std::sqrt(12900.0), 113.578, 5e-4);
    // Developed point 4 (number 5) on the generatrix from K1.
    EXPECT_NEAR(label(dev, 5).x - x0, 50, 1e-9);
    EXPECT_NEAR(label(dev, 5).y - y0, 101.980, 5e-4);
    // The seam: K4' to point n, K4'' to point 0.
    EXPECT_NEAR(dev.elements[5].v[2], label(dev, 9).x, 1e-12);
    EXPECT_NEAR(dev.elements[6].v[2], label(dev, 1).x, 1e-12);
    // Seven fold lines of style "c" at the end.
    int folds = 0;
    for (const CalcDevElement& e : dev.elements)
        folds += e.kind == 'l' && e.style == 'c';
    EXPECT_EQ(folds, 7);
    EXPECT_EQ(dev.elements.back().style, 'c');
}

TEST(CalcDevelop, TransitionOfFourDivisionsListsTwoRowsAndOne)
{
    CalcDevelopment dev;
    calc_develop_rrh_plan({80, 60, 30, 20, 50, 40, 4}, 0, 0, 1.0, &dev);
    std::vector<std::string> l = lines_of(dev.listing);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1].substr(0, 4), "   1");
    EXPECT_EQ(l[1].substr(29, 4), "   4");
    EXPECT_EQ(l[2].substr(29, 4), "   5");
    EXPECT_EQ(l[3].size(), 26u);
    EXPECT_EQ(l[3].substr(0, 4), "   3");
    EXPECT_EQ(dev.labels.size(), 5u);
    for (const CalcDevLabel& p : dev.labels)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.number;
    // Off-centre, the outline's neighbours still lie pi D / n apart.
    for (int d = 1; d <= 4; ++d)
        EXPECT_NEAR(std::hypot(label(dev, d + 1).x - label(dev, d).x, label(dev, d + 1).y - label(dev, d).y),
                    PI * 40 / 4, 1e-6)
            << d;
}

} // namespace
