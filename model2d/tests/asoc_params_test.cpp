// Parameter groups in the store: formulas and variables, binding members,
// dimension equations from picked ends, the determinacy check, solving,
// regeneration of the stored records, and the group table's rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/expr_eval.h"
#include "model2d/asoc_groups.h"
#include "model2d/asoc_links.h"
#include "model2d/asoc_params.h"
#include "model2d/asoc_solve.h"
#include "model2d/asoc_text.h"
#include "model2d/geo_kernel.h"
#include "store_fixture.h"

namespace {

using namespace store_test;

// Each test builds its figure in the working group: join members, add dimensions, build the
// equation index, check, give the variables values, then solve. The solver works on asoc_items,
// and the stored records follow with asoc_regen.
struct Params : Store {
    void SetUp() override
    {
        Store::SetUp();
        asoc_expr_install();
        geo_tol_coarse = 0.01;
        // The group id 7 turns up again in the link tuples of joined members and in the saved row.
        asoc_group_begin(7);
        asoc_items_begin();
        asoc_vars_free();
        std::memset(asoc_pick_state, 0, sizeof asoc_pick_state);
    }
    void TearDown() override
    {
        // The working state goes before the store, because the items point to nodes of the store.
        asoc_eq_index_free();
        asoc_vars_free();
        asoc_items_free();
        asoc_group_end();
        asoc_groups_free();
        Store::TearDown();
    }
    // A stored member joined through the binding.
    void join(EntityRecord e)
    {
        EntityNode* n = store(e);
        asoc_item_join(n);
    }
    // A dimension stored with its text, then tied to the picked points.
    int dimension(int kind, double x1, double y1, double x2, double y2, const char* text)
    {
        // Each point is given as a pair of item number and end. The first argument of
        // asoc_find_item_end is the pick slot, 1 or 2, that the ends found are marked in. EXPECT
        // is used since GoogleTest's ASSERT macros cannot stand in a function that returns a
        // value.
        int p1[2], p2[2];
        EXPECT_EQ(asoc_find_item_end(1, x1, y1, kind, &p1[0], &p1[1]), 0);
        EXPECT_EQ(asoc_find_item_end(2, x2, y2, kind, &p2[0], &p2[1]), 0);
        EntityRecord d = {};
        d.type = ENT_DIMENSION;
        std::strcpy(d.text, text);
        // The text count includes the terminating zero, so "W" counts 2.
        d.n_text = (int16_t)std::strlen(text) + 1;
        // Dimensions take their numbers from the same counter as the members: after the four sides
        // of the rectangle the first dimension is item 5. It is added without a node, as no entity
        // is stored for it.
        int item = asoc_group_build.next_item++;
        asoc_item_add(ASOC_ITEM_DIM, nullptr, item);
        double px = kind == 1 ? (x1 + x2) / 2 : x1 - 10, py = kind == 1 ? y1 - 10 : (y1 + y2) / 2;
        asoc_build_dim_equations(&d, kind, item, p1, p2, px, x1, py, y1, 0);
        return item;
    }
    // Gives a registered variable its value and marks it as set. A name not in the table changes
    // nothing, so this comes after asoc_solve_check, which registers the variables of the
    // dimensions.
    void set_var(const char* name, double v)
    {
        for (int i = 0; i < asoc_var_count; ++i)
            if (!std::strcmp(asoc_var_table[i].name, name)) asoc_var_table[i].value = v, asoc_var_table[i].set = 1;
    }
    // The four sides of a 20 x 10 rectangle, counter-clockwise from the lower left.
    void rectangle()
    {
        // The sides become items 1 to 4 in this order, at asoc_items[0] to [3]. The tests count on
        // both numberings.
        join(line(0, 0, 20, 0));
        join(line(20, 0, 20, 10));
        join(line(20, 10, 0, 10));
        join(line(0, 10, 0, 0));
    }
};

std::string formula(const char* t)
{
    char buf[64] = {};
    std::strncpy(buf, t, 63);
    asoc_formula_name(buf);
    return buf;
}

TEST(AsocFormula, TheFormulaOfADimensionText)
{
    // A leading R is dropped, the text is cut at an equals sign, a text of separators or nothing
    // gives "1", and 30 digits are cut to 24.
    struct { const char* text; const char* want; } cases[] = {
        {"R25", "25"}, {"H=2*A+B (ref)", "H"}, {"  ,, , ", "1"}, {"", "1"},
        {"2*Width+Gap", "2*Width+Gap"}, {"123456789012345678901234567890", "123456789012345678901234"},
    };
    for (auto& c : cases) EXPECT_EQ(formula(c.text), c.want) << c.text;

    char pre[32], suf[32];
    int pl = 0, sl = 0;
    asoc_split_dim_text(pre, &pl, suf, &sl, "R2*A mm", 7);
    EXPECT_STREQ(pre, "R");
    // The two lengths do not count alike: the prefix of one character gives 2, the suffix of three
    // gives 3.
    EXPECT_EQ(pl, 2);
    EXPECT_STREQ(suf, " mm");
    EXPECT_EQ(sl, 3);
}

TEST_F(Params, VariablesOfAFormulaAreListedOrRegistered)
{
    // The list has rows of 30 bytes, so the second name starts at list + 30.
    char list[30 * 8] = {};
    int n = 0;
    asoc_formula_vars(&n, list, "sqrt(A^2+B2)", 0);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(list, "A");
    EXPECT_STREQ(list + 30, "B2");
    n = 0;
    // Function names are matched by case: sqrt above is left out, while SIN in capitals is listed
    // as a variable.
    asoc_formula_vars(&n, list, "SIN(x)", 0);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(list, "SIN");
    EXPECT_STREQ(list + 30, "x");
    n = 0;
    asoc_formula_vars(&n, list, "W+W", 0);   // listed twice, registered once
    EXPECT_EQ(n, 2);
    asoc_formula_vars(&n, nullptr, "W+W", 1);
    EXPECT_EQ(asoc_var_count, 1);
    int vars = 0;
    // Word 0 of the equation array is the next free id, so the records start at 1. The second word
    // of a record is its length, which makes the step, and the third is its code.
    for (int p = 1; p < asoc_group_build.eq_count; p += asoc_group_build.eq[p + 1])
        vars += asoc_group_build.eq[p + 2] == ASOC_VARIABLE;
    EXPECT_EQ(vars, 1);
    EXPECT_STREQ(asoc_eq_name(0), "W");
    // A new variable is worth 0.5 until it is given.
    double v = 0;
    ASSERT_EQ(asoc_formula_eval("W*4", &v, nullptr), 1);
    EXPECT_DOUBLE_EQ(v, 2);
    // A failed test evaluation leaves the table as it was.
    int before = asoc_var_count;
    // Q is new in both formulas. The one that fails must not leave Q registered, the one that
    // evaluates does.
    EXPECT_EQ(asoc_formula_test("Q*(2"), 0);
    EXPECT_EQ(asoc_var_count, before);
    EXPECT_EQ(asoc_formula_test("Q*2"), 1);
    EXPECT_EQ(asoc_var_count, before + 1);
    // Outside parameter mode the names are the evaluator's own again.
    EXPECT_EQ(expr_host.param_mode(), 0);
}

TEST_F(Params, TheVariableListLines)
{
    asoc_var_register("Width", 2);
    asoc_var_register("A_very_long_variable_name", 2);
    set_var("Width", 42.5);
    char out[256];
    asoc_var_list_lines(out);
    std::string first = out;
    // The name column is 20 characters wide: "Width" is padded with 15 blanks and the longer name
    // is cut. A variable without a given value shows a question mark.
    EXPECT_EQ(first, std::string("Width") + std::string(15, ' ') + ": 42.5");
    EXPECT_EQ(first.find(':'), 20u);
    // The lines follow one another in the buffer, each with its own terminating zero, hence the 1.
    std::string second = out + first.size() + 1;
    EXPECT_EQ(second, "A_very_long_variable: ?");
}

TEST_F(Params, BindingAPolylineGivesOneLineASegment)
{
    // Four points make three segments. Each becomes a line of two points with the polyline's
    // colour and a link tuple holding group 7 and its item number, counted from 1 along the
    // polyline.
    EntityRecord p = make(ENT_LINE, 3, {4}, "", {0, 0, 10, 0, 10, 5, 0, 5});
    join(p);
    EXPECT_EQ(asoc_group_build.next_item, 4);
    ASSERT_EQ(asoc_item_count, 3);
    int items = 1;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        ASSERT_EQ(n->type & ENT_TYPE_MASK, ENT_LINE);
        EntityRecord e;
        ent_get(&e, n);
        EXPECT_EQ(e.ints[0], 2);
        EXPECT_EQ(e.colour, 3);
        ASSERT_EQ(e.n_links, 4);
        EXPECT_EQ(std::vector<int>(e.links, e.links + 4), (std::vector<int>{1, 7, 2, items}));
        ++items;
    }
    EXPECT_EQ(items, 4);
    EXPECT_DOUBLE_EQ(asoc_items[1].c[0], 10);
    EXPECT_DOUBLE_EQ(asoc_items[1].c[3], 5);
}

TEST_F(Params, AnEndAtACornerJoinsEveryEndOnItsAxis)
{
    rectangle();
    int item = 0, end = 0;
    // Kind 1 is horizontal, so the ends with the same x as the point are marked in slot 0: 1 for a
    // start, 2 for an end, 3 for both. The right side has none at x = 0 and stays 0.
    ASSERT_EQ(asoc_find_item_end(1, 0, 0, 1, &item, &end), 0);
    EXPECT_EQ(item, 1);
    EXPECT_EQ(end, ASOC_END_START);
    // bottom start, left side both ends (it stands on x = 0), top end
    EXPECT_EQ(asoc_items[0].pick[0], 1);
    EXPECT_EQ(asoc_items[1].pick[0], 0);
    EXPECT_EQ(asoc_items[2].pick[0], 2);
    EXPECT_EQ(asoc_items[3].pick[0], 3);
    EXPECT_EQ(asoc_find_item_end(1, 5, 5, 1, &item, &end), -1);
}

TEST_F(Params, ARectangleSolvesAndRegenerates)
{
    rectangle();
    dimension(1, 0, 0, 20, 0, "W");
    dimension(2, 20, 0, 20, 10, "H mm");
    // The index is built once the equations are in and before the check, which uses it. The check
    // and the solver are given the fixed point, here the start of item 1 at (0, 0).
    ASSERT_GT(asoc_eq_index_build(), 0);
    ASSERT_EQ(asoc_solve_check(1, ASOC_END_START, 0), 0) << (messages().empty() ? "" : messages().back());
    ASSERT_EQ(asoc_var_count, 2);
    set_var("W", 30);
    set_var("H", 10);
    std::vector<EntityNode*> nodes;
    for (int i = 0; i < 4; ++i) nodes.push_back(asoc_items[i].node);
    double box_before = nodes[1]->box[0];
    ASSERT_EQ(asoc_solve_all(1, ASOC_END_START), 0);
    // asoc_solve_all leaves its result in the items; the records read below have it only after
    // this call.
    asoc_regen(1);
    double want[4][4] = {{0, 0, 30, 0}, {30, 0, 30, 10}, {30, 10, 0, 10}, {0, 10, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EntityRecord e;
        ent_get(&e, nodes[i]);
        for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(e.reals[k], want[i][k]) << i << "," << k;
    }
    // The right side's box followed it.
    EXPECT_GT(nodes[1]->box[0], box_before + 9);
    EXPECT_LT(nodes[1]->box[0], 30.01);
    // A stored copy of the group keeps the equations for the next session.
    ASSERT_GE(asoc_group_save(0), 0);
    EXPECT_EQ(asoc_group_table[0].id, 7);
    EXPECT_EQ(asoc_group_table[0].eq_count, asoc_group_build.eq_count);
}

TEST_F(Params, APointLeftOfTheFixedPointStaysLeft)
{
    rectangle();
    // The fixed point is the start of item 2 at x = 20, and the other end lies to its left. With W
    // = 5 it goes to 20 - 5 = 15, not to 25.
    dimension(1, 20, 0, 0, 0, "W");
    dimension(2, 20, 0, 20, 10, "H");
    asoc_eq_index_build();
    ASSERT_EQ(asoc_solve_check(2, ASOC_END_START, 0), 0);
    set_var("W", 5);
    set_var("H", 10);
    ASSERT_EQ(asoc_solve_all(2, ASOC_END_START), 0);
    EXPECT_DOUBLE_EQ(asoc_items[0].c[0], 15);
    EXPECT_DOUBLE_EQ(asoc_items[0].c[2], 20);
}

TEST_F(Params, FaultsOfTheFigureAreReported)
{
    rectangle();
    dimension(1, 0, 0, 20, 0, "W");
    dimension(1, 0, 10, 20, 10, "W2");   // the same two sides again
    dimension(2, 20, 0, 20, 10, "H");
    asoc_eq_index_build();
    EXPECT_EQ(asoc_solve_check(1, ASOC_END_START, 0), -1);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), msg_text(MSG(2699)));

    // Without the vertical dimension no y is determined; a broken formula
    // is named.
    asoc_eq_remove_refs(asoc_eq_find(-1, 7, 0), 0, 0);
    asoc_eq_index_build();
    messages().clear();
    EXPECT_EQ(asoc_solve_check(1, ASOC_END_START, 0), -1);
    EXPECT_EQ(messages().back(), msg_text(MSG(2713)));
}

TEST_F(Params, RemovingTheOnlyDimensionOfAClassRemovesTheClass)
{
    rectangle();
    int dim = dimension(1, 0, 0, 20, 0, "W");
    int eq = asoc_eq_find(-1, dim, 0);
    // Finds the class that holds the start of item 2, the right side. It exists only because the
    // dimension refers to it, so it goes with the dimension and no item keeps a class count.
    int cls = asoc_eq_find(1, 2, ASOC_END_START);
    ASSERT_GE(cls, 0);
    ASSERT_GT(asoc_items[1].class_count, 0);
    asoc_eq_remove(eq);
    EXPECT_EQ(asoc_eq_code(eq), 0);
    EXPECT_EQ(asoc_eq_code(cls), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(asoc_items[i].class_count, 0) << i;
}

TEST_F(Params, ADiameterDrivesEveryMarkedArc)
{
    join(make(ENT_ARC, 1, {}, "", {0, 0, 10, 0, 180}));
    join(make(ENT_ARC, 1, {}, "", {40, 0, 12, 0, 180}));
    // Only the centre marks tie the arcs to the dimension. The diameter 50 gives both the radius
    // 25, in c[2], whatever they had before (10 and 12).
    asoc_items[0].centre_mark = asoc_items[1].centre_mark = 1;
    EntityRecord d = {};
    d.type = ENT_DIMENSION;
    std::strcpy(d.text, "50");
    d.n_text = 3;
    int pick[2] = {1, 3};
    asoc_build_dim_equations(&d, 5, 3, pick, pick, 10, 0, 10, 0, 10);
    int16_t pay[8];
    int n = 0;
    asoc_eq_part(0, 2, &n, pay);
    ASSERT_EQ(n, 4);
    asoc_eq_index_build();
    ASSERT_EQ(asoc_solve_axis(3, 0, 0, 0), 1);
    EXPECT_DOUBLE_EQ(asoc_items[0].c[2], 25);
    EXPECT_DOUBLE_EQ(asoc_items[1].c[2], 25);
}

TEST_F(Params, NameRecordsKeepIdsOfFiveDigits)
{
    int16_t rec[2] = {ASOC_VARIABLE, 0};
    double v = 3;
    // Setting word 0 makes the next equation get this id. The name must be found by the whole
    // number: 1234 is the start of 12345 but finds nothing.
    asoc_group_build.eq[0] = 12345;
    int id = asoc_eq_add(2, 1, 1, rec, "Big", &v, 0, 0);
    EXPECT_EQ(id, 12345);
    ASSERT_NE(asoc_eq_name(12345), nullptr);
    EXPECT_STREQ(asoc_eq_name(12345), "Big");
    EXPECT_EQ(asoc_eq_name(1234), nullptr);
    // Registering a variable that has a stored record takes its value from there, 3, and not the
    // 0.5 of a new one.
    asoc_var_register("Big", 2);
    EXPECT_DOUBLE_EQ(asoc_var_table[0].value, 3);
}

TEST_F(Params, RowsGrowLoadWithRoomAndGoWhenUnbound)
{
    ParamGroup g = {};
    for (int i = 0; i < 121; ++i) {
        g.id = (int16_t)(100 + i);
        ASSERT_GE(asoc_group_store(&g, 0), 0);
    }
    // With 121 rows of 128 used, 7 are free, so storing the next one grows the table to 256.
    EXPECT_EQ(asoc_group_capacity, 128);
    g.id = 500;
    int16_t eq[40] = {};
    double val[5] = {};
    char names[60] = {};
    g.equations = eq, g.eq_count = 40;
    g.values = val, g.value_count = 5;
    g.names = names, g.name_bytes = 60;
    int row = asoc_group_store(&g, 0);
    EXPECT_EQ(asoc_group_capacity, 256);
    ASSERT_EQ(asoc_group_load(row), 0);
    // Loading a row leaves room to add equations: 40 words and 5 values each get a capacity of
    // 256, and 60 name bytes get 512.
    EXPECT_EQ(asoc_group_build.eq_capacity, 256);
    EXPECT_EQ(asoc_group_build.value_capacity, 256);
    EXPECT_EQ(asoc_group_build.name_capacity, 512);
    EXPECT_EQ(asoc_group_build.id, 500);

    EXPECT_EQ(asoc_group_remove(105), 1);
    EXPECT_EQ(asoc_group_count, 121);
    EXPECT_EQ(asoc_group_find(105), -1);
    // The rows behind a removed one move up: 106 goes from row 6 to 5 and 500 from 121 to 120. Row
    // numbers kept from before a removal are therefore stale.
    EXPECT_EQ(asoc_group_find(106), 5);
    EXPECT_EQ(asoc_group_find(500), 120);
    EXPECT_EQ(asoc_group_remove(105), 0);
}

}  // namespace

#include "core/msg_format.h"
#include "model2d/view_map.h"

// A formula that does not evaluate is named; with its dimension's first
// point in view the message is the one that says the dimension is marked.
TEST_F(Params, ABrokenFormulaIsNamedAndItsDimensionMarkedWhenInView)
{
    rectangle();
    int width = dimension(1, 0, 0, 20, 0, "W*");
    dimension(2, 20, 0, 20, 10, "H");
    EntityRecord d = make(ENT_DIMENSION, 1, {}, "W*", {0, 0, 20, 0});
    // dimension() adds its item without a node, so a stored entity is tied to it here. The entity
    // just added is at the list head.
    ASSERT_EQ(ent_add(0, 1, &d), 0);
    for (int i = 0; i < asoc_item_count; ++i)
        if (asoc_items[i].item == width) asoc_items[i].node = ent_list_head;
    asoc_eq_index_build();
    struct Case {
        ViewWindow view;
        int msg;
    } cases[] = {{{-10, -10, 50, 30}, MSG(2696)}, {{100, 100, 200, 160}, MSG(2695)}};
    // The first window takes in the dimension at (0, 0) to (20, 0), the second lies clear of it.
    // The check fails in both, and only the message number differs.
    for (const Case& c : cases) {
        ViewWindow w = c.view;
        view_set_window(&w);
        messages().clear();
        EXPECT_EQ(asoc_solve_check(1, ASOC_END_START, 0), -1);
        char want[160];
        msg_format(want, sizeof want, c.msg, "s", "W*");
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), want);
    }
}
