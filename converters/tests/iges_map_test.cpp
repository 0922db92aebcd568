// The IGES mapping in process: entities built in memory, mapped into the
// entity store and compared with what each must give.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "converters/iges_map.h"
#include "model2d/lev_table.h"
#include "model2d/tests/store_fixture.h"

namespace {

using namespace store_test;

// Checks the IGES mapper by building entities in memory and comparing what it leaves in the entity
// store and in its report. Numbers are turned into parameter text by this helper, with 17
// significant digits, so that each double comes back unchanged when the text is parsed. Each case
// clears the model, fills an IgesFile, calls units() and then run() on a fresh mapper, so nothing
// carries over from the case before. One test wants a single polyline with known points, the other
// an empty store and an exact report.
IgesEntry entry(int type, std::vector<double> params)
{
    IgesEntry e;
    e.type = type;
    for (double v : params) {
        char t[40];
        std::snprintf(t, sizeof t, "%.17g", v);
        IgesValue iv;
        iv.text = t;
        e.params.push_back(iv);
    }
    return e;
}

// The level table is reset after the base fixture is set up, so each test starts with the same
// levels.
struct IgesMap : Store {
    void SetUp() override
    {
        Store::SetUp();
        lev_reset();
    }
};

struct CurveCase {
    const char* name;
    IgesEntry e;
    size_t points;                          // 0: no curve, counted
    std::vector<std::vector<double>> at;    // (index, x, y) of some points, -1 the last
    double radius;                          // > 0: every point this far from the origin
};

TEST_F(IgesMap, CurvesAsFinePolylines)
{
    // The square root of 0.5 is the cosine of 45 degrees, the middle weight that makes a quadratic
    // with weights 1, h, 1 an exact quarter circle.
    const double h = std::sqrt(0.5);
    // The expected points follow from the parameters. 4x^2 + 16y^2 = 64 has half axes 4 and 2, so
    // the middle one of 33 points, index 16, is (0, 2). The parabola runs from x = -1 to 2 in 64
    // equal steps, so index 32 gives x = 0.5 and y = 0.25. The cut B-spline announces six knots
    // but ends after two.
    const std::vector<CurveCase> cases = {
        {"conic: the upper half of an ellipse, counter-clockwise",
         entry(104, {4, 0, 16, 0, 0, -64, 0, 4, 0, -4, 0}), 33, {{0, 4, 0}, {16, 0, 2}, {-1, -4, 0}}, 0},
        {"conic: a parabola between its points", entry(104, {1, 0, 0, 0, -1, 0, 0, -1, 1, 2, 4}), 65,
         {{0, -1, 1}, {32, 0.5, 0.25}, {-1, 2, 4}}, 0},
        {"conic: a hyperbola along its branch", entry(104, {1, 0, -1, 0, 0, -1, 0, 1, 0, std::cosh(1.0), std::sinh(1.0)}),
         65, {{0, 1, 0}, {-1, std::cosh(1.0), std::sinh(1.0)}}, 0},
        {"parametric spline: x = s, y = s^2",
         entry(112, {3, 3, 2, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}), 17, {{8, 0.5, 0.25}, {-1, 1, 1}}, 0},
        {"rational B-spline: a quarter circle",
         entry(126, {2, 2, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, h, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}), 65,
         {{0, 1, 0}, {-1, 0, 1}}, 1},
        {"rational B-spline cut short: counted", entry(126, {2, 2, 1, 0, 0, 0, 0, 0}), 0, {}, 0},
    };
    for (const CurveCase& c : cases) {
        drw_clear_model(0);
        IgesFile f;
        f.entries.push_back(c.e);
        IgesMapper m(f);
        m.units();
        m.run();
        if (c.points == 0) {
            EXPECT_EQ(ent_list_head, nullptr) << c.name;
            EXPECT_NE(m.report().find("126"), std::string::npos) << c.name << ": " << m.report();
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below read the entity; a failure here ends
        // the whole test, not just this case.
        ASSERT_NE(ent_list_head, nullptr) << c.name;
        // Head equal to tail means that the curve gave exactly one entity.
        EXPECT_EQ(ent_list_head, ent_list_tail) << c.name;
        static EntityRecord r;
        ent_get(&r, ent_list_head);
        EXPECT_EQ(r.type, ENT_LINE) << c.name;
        // The point count must hold before the loops below index reals by it; x and y of point k
        // lie at 2k and 2k + 1.
        ASSERT_EQ((size_t)r.ints[0], c.points) << c.name;
        for (const auto& p : c.at) {
            size_t k = p[0] < 0 ? c.points - 1 : (size_t)p[0];
            EXPECT_NEAR(r.reals[2 * k], p[1], 1e-9) << c.name << " point " << k;
            EXPECT_NEAR(r.reals[2 * k + 1], p[2], 1e-9) << c.name << " point " << k;
        }
        for (size_t k = 0; c.radius > 0 && k < c.points; k++) {
            EXPECT_NEAR(std::hypot(r.reals[2 * k], r.reals[2 * k + 1]), c.radius, 1e-9) << c.name << " " << k;
        }
        EXPECT_EQ(m.report(), "") << c.name;
    }
}

// Surfaces, faces and solids have no form in a drawing: each is counted in
// the report by its kind, also below a shell or a solid, and never twice.
TEST_F(IgesMap, SurfacesAndSolidsCounted)
{
    // The status is read as pairs of decimal digits: 10000 sets the second pair to 01, dependent
    // on a parent, and 1000000 sets the first to 01, hidden.
    auto with_status = [](IgesEntry e, int status) {
        e.status = status;
        return e;
    };
    // Pointers between entities are odd directory numbers, entry i having 2i + 1. In the solid
    // case 186 points to 3, the shell, which points to the faces 5 and 7, and both faces point to
    // the one surface 9. The report is ordered by type number, not by the order of the entries.
    const struct {
        const char* name;
        std::vector<IgesEntry> entries;
        std::string report;
    } cases[] = {
        {"a lone face below nothing but marked dependent, as BRep writers mark it",
         {with_status(entry(510, {0, 1, 0}), 10000)}, "1 IGES entity 510 (face) not converted\n"},
        {"a solid of a shell of two faces on a B-spline surface",
         {entry(186, {3, 1, 0}), with_status(entry(514, {2, 5, 1, 7, 1}), 10000),
          with_status(entry(510, {9, 1, 0}), 10000), with_status(entry(510, {9, 1, 0}), 10000),
          with_status(entry(128, {1, 1, 1, 1, 0, 0, 0, 0}), 10000)},
         "1 IGES entity 128 (B-spline surface) not converted\n1 IGES entity 186 (solid) not converted\n"
         "2 IGES entity 510 (face) not converted\n1 IGES entity 514 (shell) not converted\n"},
        {"a trimmed surface standing alone", {entry(144, {1, 0, 0, 0})},
         "1 IGES entity 144 (trimmed surface) not converted\n"},
        {"a hidden solid is not counted", {with_status(entry(186, {3, 1, 0}), 1000000)}, ""},
    };
    for (const auto& c : cases) {
        drw_clear_model(0);
        IgesFile f;
        f.entries = c.entries;
        IgesMapper m(f);
        m.units();
        m.run();
        EXPECT_EQ(ent_list_head, nullptr) << c.name;
        EXPECT_EQ(m.report(), c.report) << c.name;
    }
}

}  // namespace
