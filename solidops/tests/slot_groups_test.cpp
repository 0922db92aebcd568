// Two open drawings with the 3D operations installed: each keeps its own
// groups of solids while the other is current, and a drawing started beside
// one starts without groups.
#include <gtest/gtest.h>

#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solidops/bool_tree.h"

namespace {

SolidGroup* named_group(const char* name)
{
    SolidGroup* g = grp_new();
    std::snprintf(g->name, sizeof g->name, "%s", name);
    g->kind = GRP_NAMED;
    grp_link_in(g, 1);
    return g;
}

TEST(SlotGroups, EachDrawingKeepsItsGroupsAcrossASwitch)
{
    sol_host = {};
    bool_host_install();
    grp_free_all();
    SolidGroup* first = named_group("first");
    SolidModelContext* a = (SolidModelContext*)calloc(1, sizeof(SolidModelContext));
    SolidModelContext* b = (SolidModelContext*)calloc(1, sizeof(SolidModelContext));
    // The first drawing left for a new one: the new one has no groups.
    sol_context_swap(a, 0);
    sol_model_reset(1, 0);
    EXPECT_EQ(grp_head, nullptr);
    EXPECT_EQ(grp_last_number, 0);
    SolidGroup* second = named_group("second");
    // Back to the first and over to the second again.
    sol_context_swap(b, 0);
    sol_model_reset(1, 0);
    sol_context_swap(a, 1);
    EXPECT_EQ(grp_head, first);
    EXPECT_EQ(grp_tail, first);
    EXPECT_EQ(grp_last_number, 1);
    sol_context_swap(a, 0);
    sol_model_reset(1, 0);
    sol_context_swap(b, 1);
    EXPECT_EQ(grp_head, second);
    EXPECT_EQ(first->next, nullptr);
    grp_free_all();
    sol_context_swap(a, 1);
    grp_free_all();
    sol_context_free(a);
    sol_context_free(b);
    sol_host = {};
}

}  // namespace
