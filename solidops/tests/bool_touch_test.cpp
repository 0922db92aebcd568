// Booleans of operands that touch: a cut curve that partly runs along a
// face's own edges splits the face along its other stretches only.
#include <gtest/gtest.h>

#include "core/msg_catalog.h"
#include "solid3d/model/sol_record.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_run.h"
#include "solidops/tests/bool_figures.h"
#include "solidops/tests/bool_shapes.h"

namespace {

using bool_test::Figures;
using bool_test::figures;
using solid_test::messages;
struct Touch : bool_test::Booleans {};

// The exact figures: a tool standing on the target takes nothing away.
TEST_F(Touch, ABoxStandingOnABox)
{
    struct {
        const char* name;
        int kind;
        double tool[6];
        double volume;
    } cases[] = {
        // flush with one side of the lower box: the curve runs along three edges of its top
        {"flush side, difference", BOOL_DIFFERENCE, {0, 0, 10, 5, 10, 20}, 1000},
        {"flush side, union", BOOL_UNION, {0, 0, 10, 5, 10, 20}, 1500},
        // flush with one edge only
        {"flush edge, difference", BOOL_DIFFERENCE, {0, 2, 10, 5, 8, 20}, 1000},
        {"flush edge, union", BOOL_UNION, {0, 2, 10, 5, 8, 20}, 1300},
        // sunk into the lower box along one side: a notch cut from its edge
        {"notch", BOOL_DIFFERENCE, {0, 2, 5, 5, 8, 20}, 1000 - 150},
        {"notch, union", BOOL_UNION, {0, 2, 5, 5, 8, 20}, 1000 + 300},
    };
    for (auto& c : cases) {
        SolidRecord* target = bool_test::solid_of(bool_test::box(0, 0, 0, 10, 10, 10));
        const double* b = c.tool;
        SolidRecord* tool = bool_test::solid_of(bool_test::box(b[0], b[1], b[2], b[3], b[4], b[5]));
        int rc = bool_run(0, 0, nullptr, c.kind, tool, target);
        Figures g = figures(target);
        EXPECT_EQ(rc, 1) << c.name;
        EXPECT_NEAR(g.volume, c.volume, 1e-6) << c.name;
        EXPECT_TRUE(g.closed) << c.name;
        EXPECT_EQ(g.v - g.e + g.f, 2) << c.name;
    }
}

// A solid less itself leaves nothing: refused with the message, both solids
// as they were; a solid joined with itself is that solid.
TEST_F(Touch, ASolidWithItself)
{
    SolidRecord* target = bool_test::solid_of(bool_test::box(0, 0, 0, 10, 10, 10));
    SolidRecord* tool = bool_test::solid_of(bool_test::box(0, 0, 0, 10, 10, 10));
    EXPECT_EQ(bool_combine_pair(BoolRequest{target, tool, BOOL_DIFFERENCE}), -1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], msg_text(MSG(3953)));
    for (SolidRecord* s : {target, tool}) {
        Figures g = figures(s);
        EXPECT_EQ(s->vertex_count, 8);
        EXPECT_EQ(s->next_part, nullptr);
        EXPECT_TRUE(g.closed);
        EXPECT_NEAR(g.volume, 1000, 1e-9);
        EXPECT_EQ(g.f, 6);
    }
    messages().clear();
    EXPECT_EQ(bool_combine_pair(BoolRequest{target, tool, BOOL_UNION}), 0);
    EXPECT_TRUE(messages().empty());
    Figures g = figures(target);
    EXPECT_TRUE(g.closed);
    EXPECT_NEAR(g.volume, 1000, 1e-9);
    EXPECT_EQ(g.v - g.e + g.f, 2);
    EXPECT_EQ(g.f, 6);
}

}  // namespace
