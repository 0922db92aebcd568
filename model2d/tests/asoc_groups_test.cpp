// The parameter-group table: growth, replacing and finding rows by id, the
// write marks.
#include <gtest/gtest.h>

#include <cstring>

#include "model2d/asoc_groups.h"

namespace {

int store_row(int id, int n_items, int replace = 0)
{
    int16_t items[4] = {1, 2, 3, 4};
    double values[2] = {0.5, 1.5};
    char names[30] = "7";
    ParamGroup g = {};
    g.id = (int16_t)id;
    g.eq_count = (int16_t)n_items;
    g.value_count = 2;
    g.name_bytes = 30;
    g.equations = items;
    g.values = values;
    g.names = names;
    return asoc_group_store(&g, replace);
}

}  // namespace

TEST(AsocGroups, TableGrowsBy128WhenFewerThanEightRowsAreFree)
{
    asoc_groups_free();
    EXPECT_EQ(asoc_group_capacity, 0);
    for (int i = 0; i < 121; ++i) ASSERT_EQ(store_row(i, 2), i);
    EXPECT_EQ(asoc_group_capacity, 128);
    store_row(121, 2);
    EXPECT_EQ(asoc_group_capacity, 256);
    EXPECT_EQ(asoc_group_count, 122);
    asoc_groups_free();
    EXPECT_EQ(asoc_group_count, 0);
    EXPECT_EQ(asoc_group_table, nullptr);
}

TEST(AsocGroups, RowsAreFoundMarkedAndReplacedById)
{
    asoc_groups_free();
    store_row(5, 2);
    store_row(9, 3);
    store_row(5, 4);   // a second row with the same id
    EXPECT_EQ(asoc_group_find(5), 0);
    EXPECT_EQ(asoc_group_find_next(0), 2);
    EXPECT_EQ(asoc_group_find_next(2), -1);
    EXPECT_EQ(asoc_group_find(-3), -1);
    EXPECT_EQ(asoc_groups_mark(5), 1);
    EXPECT_EQ(asoc_groups_mark(6), 0);
    EXPECT_EQ(asoc_group_table[0].written + asoc_group_table[1].written + asoc_group_table[2].written, 2);
    asoc_groups_unmark();
    EXPECT_EQ(asoc_group_table[0].written + asoc_group_table[2].written, 0);
    // Replacing keeps the row and copies the arrays exactly as long as their counts.
    EXPECT_EQ(store_row(9, 1, 1), 1);
    EXPECT_EQ(asoc_group_count, 3);
    EXPECT_EQ(asoc_group_table[1].eq_count, 1);
    EXPECT_EQ(asoc_group_table[1].eq_capacity, 1);
    EXPECT_EQ(asoc_group_table[1].values[1], 1.5);
    EXPECT_STREQ(asoc_group_table[1].names, "7");
    // Inconsistent counts are refused.
    ParamGroup bad = {};
    bad.name_bytes = 29;
    EXPECT_EQ(asoc_group_store(&bad, 0), -1);
    asoc_groups_free();
}
