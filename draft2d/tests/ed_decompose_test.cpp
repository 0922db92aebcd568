// Decompose: polylines, arrow lines, texts and blocks broken into their
// pieces on the real drawing window, and one undo step bringing each back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "command/tests/inp_fixture.h"
#include "core/util_entity.h"
#include "draft2d/edit/ed_decompose.h"
#include "model2d/blk_store.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/tests/screen_fixture.h"

namespace {

class Decompose : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        screen_test::use_build_fonts();
    }
    // The list head is read right after the store, so the returned node is the entity just added.
    static EntityNode* add(EntityRecord r)
    {
        EXPECT_EQ(ent_add(1, 1, &r), 0);
        return ent_list_head;
    }
    static EntityRecord rec(int type, std::vector<int> ints, std::vector<double> reals, const std::string& text = "")
    {
        // The zeroed record matters: the counters n_ints, n_reals and n_text start at 0 and serve
        // as the write index below. The text is copied by its length, so zero bytes inside it are
        // kept.
        EntityRecord r = {};
        r.type = (int16_t)type;
        r.colour = 3;
        r.line_type = 2;
        for (int v : ints) r.ints[r.n_ints++] = (int16_t)v;
        for (double v : reals) r.reals[r.n_reals++] = v;
        for (char c : text) r.text[r.n_text++] = c;
        return r;
    }
    // Walks from the oldest entity to the newest, so pieces come out in the order they were
    // stored.
    static std::vector<EntityNode*> all()
    {
        std::vector<EntityNode*> v;
        for (EntityNode* n = ent_list_tail; n; n = n->newer) v.push_back(n);
        return v;
    }
    // Decomposes as one undo step; undo must bring back exactly one entity.
    static void run(EntityNode* n)
    {
        // The argument was added under the earlier step. Raising the step here keeps that add out
        // of the undo, which then takes back the decomposition alone.
        ent_undo_step++;
        ed_decompose_node(n);
    }
};

TEST_F(Decompose, PolylineBecomesSegmentsWithoutLinks)
{
    // Four points make three segments, hence the three entities expected below.
    EntityRecord r = rec(ENT_LINE, {4, 0}, {0, 0, 10, 0, 10, 10, 0, 10});
    r.n_links = 4;
    r.links[0] = 0;
    r.links[1] = 7;
    r.links[2] = 2;
    run(add(r));
    auto v = all();
    ASSERT_EQ(v.size(), 3u);
    for (size_t i = 0; i < v.size(); i++) {
        EXPECT_EQ(v[i]->type, ENT_LINE);
        EXPECT_EQ(v[i]->n_links, 0);
        EXPECT_EQ(ent_int(v[i], 0), 2);
        EXPECT_EQ(v[i]->colour, 3);
        EXPECT_EQ(v[i]->line_type, 2);
    }
    // The second piece runs from (10, 0) to (10, 10), so its first and last reals are both 10.
    EXPECT_EQ(ent_real(v[1], 0), 10);
    EXPECT_EQ(ent_real(v[1], 3), 10);
    ent_undo_redo(0);
    v = all();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(ent_int(v[0], 0), 4);
}

TEST_F(Decompose, ArrowheadsByCode)
{
    struct Case {
        int code;
        int vees;
        bool at_end;
    } cases[] = {{3, 1, true}, {303, 2, true}, {300, 1, false}};
    // Code 3 gives a V at the end, 300 one at the start, and 303 both. With the shaft stored
    // first, that makes 2, 2 and 3 entities.
    for (const Case& c : cases) {
        drw_clear_model(0);
        run(add(rec(ENT_ARROW, {2, c.code}, {0, 0, 100, 0, 4, 5})));
        auto v = all();
        ASSERT_EQ((int)v.size(), 1 + c.vees) << c.code;
        EXPECT_EQ(ent_int(v[0], 0), 2);
        int with_tip_at_end = 0;
        for (size_t i = 1; i < v.size(); i++) {
            ASSERT_EQ(ent_int(v[i], 0), 3);
            // The middle point of a three-point V is its tip, so real 2 holds the tip's x.
            with_tip_at_end += std::abs(ent_real(v[i], 2) - 100) < 1e-9;
        }
        EXPECT_EQ(with_tip_at_end, c.at_end ? 1 : 0) << c.code;
        // The end V of size 5 opens back along the shaft: its arms at x = 100 - 6.25.
        if (c.at_end) EXPECT_NEAR(ent_real(v[1], 0), 100 - 6.25, 1e-9);
    }
}

TEST_F(Decompose, TextLines)
{
    // The explicit length keeps the zero bytes: the seven characters hold the lines "AB", an empty
    // one and "CD". The empty line leaves no entity, and "CD" takes the third offset pair, (0,
    // -9).
    std::string t = std::string("AB\0\0CD\0", 7);
    run(add(rec(ENT_TEXT, {3, 3, 7, 1, -1}, {0, 0, 3, 0, 0, 1, 4.5, 0, 0, 0, -4.5, 0, -9}, t)));
    auto v = all();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_STREQ(ent_text(v[0]), "AB");
    EXPECT_STREQ(ent_text(v[1]), "CD");
    EXPECT_EQ(ent_real(v[1], 1), -9);
    EXPECT_EQ(ent_int(v[1], 1), 1);
}

TEST_F(Decompose, BlockMembersGoFree)
{
    std::vector<EntityNode*> v;
    // A block of a line and an attribute: the line is free, the attribute gone.
    drw_clear_model(0);
    EntityRecord l = rec(ENT_LINE, {2, 0}, {0, 0, 5, 5});
    l.type |= BLK_MEMBER_BITS;
    add(l);
    EntityRecord a = rec(ENT_ATTRIBUTE, {0, 1, 0, 1, 1, 2, 0, -1}, {1, 1, 2, 0, 0, 1, 3, 1, 1, 0},
                         std::string("v\0n\0", 4));
    a.type |= BLK_MEMBER_BITS;
    add(a);
    // The header is added after its members, so it is the list head handed to the decomposition
    // and the last of the three entities once undo has restored them.
    EntityRecord h = rec(ENT_BLOCK, {1, 2, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 1}, std::string("B\0", 2));
    add(h);
    run(ent_list_head);
    v = all();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]->type, ENT_LINE);
    EXPECT_EQ(v[0]->kind_mask & BLK_MEMBER_BITS, 0);
    ent_undo_redo(0);
    v = all();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2]->type, ENT_BLOCK);
    EXPECT_EQ(v[0]->type & BLK_MEMBER_BITS, BLK_MEMBER_BITS);
}

}  // namespace
