// Booleans of operands that touch: a cut curve that partly runs along a
// face's own edges splits the face along its other stretches only.
#include <gtest/gtest.h>

#include "solid3d/model/sol_record.h"
#include "solidops/bool_run.h"
#include "solidops/tests/bool_figures.h"
#include "solidops/tests/bool_shapes.h"

namespace {

using bool_test::Figures;
using bool_test::figures;
struct Touch : bool_test::Booleans {};

// Either the exact figures or a clean refusal that leaves the target whole.
TEST_F(Touch, ABoxStandingOnABox)
{
    struct {
        const char* name;
        int kind;
        double tool[6];
        double volume;
        bool computed;  // else a clean refusal is also right
    } cases[] = {
        // flush with one side of the lower box: the curve runs along three edges of its top
        {"flush side, difference", BOOL_DIFFERENCE, {0, 0, 10, 5, 10, 20}, 1000, false},
        {"flush side, union", BOOL_UNION, {0, 0, 10, 5, 10, 20}, 1500, true},
        // flush with one edge only
        {"flush edge, difference", BOOL_DIFFERENCE, {0, 2, 10, 5, 8, 20}, 1000, false},
        {"flush edge, union", BOOL_UNION, {0, 2, 10, 5, 8, 20}, 1300, true},
        // sunk into the lower box along one side: a notch cut from its edge
        {"notch", BOOL_DIFFERENCE, {0, 2, 5, 5, 8, 20}, 1000 - 150, true},
        {"notch, union", BOOL_UNION, {0, 2, 5, 5, 8, 20}, 1000 + 300, true},
    };
    for (auto& c : cases) {
        SolidRecord* target = bool_test::solid_of(bool_test::box(0, 0, 0, 10, 10, 10));
        const double* b = c.tool;
        SolidRecord* tool = bool_test::solid_of(bool_test::box(b[0], b[1], b[2], b[3], b[4], b[5]));
        int rc = bool_run(0, 0, nullptr, c.kind, tool, target);
        Figures g = figures(target);
        if (c.computed) {
            EXPECT_EQ(rc, 1) << c.name;
        }
        if (rc == 1) {
            EXPECT_NEAR(g.volume, c.volume, 1e-6) << c.name;
            EXPECT_TRUE(g.closed) << c.name;
            EXPECT_EQ(g.v - g.e + g.f, 2) << c.name;
        } else {
            EXPECT_EQ(rc, 0) << c.name;
            EXPECT_NEAR(g.volume, 1000, 1e-9) << c.name;
            EXPECT_TRUE(g.closed) << c.name;
            EXPECT_EQ(target->next_part, nullptr) << c.name;
        }
    }
}

}  // namespace
