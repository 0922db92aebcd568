// Block and group runs in the store: the head's box and member bits, the
// dissolving of broken heads, the group chain and the check and repair of
// runs built record by record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/con_reader.h"
#include "model2d/blk_store.h"
#include "store_fixture.h"

namespace {

using namespace store_test;

using BlkStore = Store;

EntityRecord head(int type, int members, int attrs = 0)
{
    EntityRecord h = make(type, 1, {1, members, attrs, 0, 0, 0, 0, 0}, std::string("B\0", 2), {0, 0, 0.0, 1.0});
    return h;
}

EntityRecord attr(const char* value, const char* name, int visible, int kind)
{
    std::string t = std::string(value) + '\0' + name + '\0';
    return make(ENT_ATTRIBUTE, 1, {0, 1, 0, 1, visible, kind, 0, -1}, t,
                {5, 5, 2.5, 0, 0, 1, 1.5, 5, 5, 0});
}

// Stores members, oldest first, then the head as ent_add would.
EntityNode* block_of(std::vector<EntityRecord> members, int type = ENT_BLOCK, int attrs = 0)
{
    for (EntityRecord& m : members) {
        m.type = (int16_t)(m.type | (type == ENT_BLOCK ? BLK_MEMBER_BITS : GRP_MEMBER_BITS));
        store(m);
    }
    EntityRecord h = head(type, (int)members.size(), attrs);
    EXPECT_EQ(ent_add(1, 1, &h), 0);
    return ent_list_head;
}

TEST_F(BlkStore, BoxAndMemberBits)
{
    EntityRecord hidden = attr("X", "N", 0, 2);
    hidden.reals[0] = 500;   // far away, but invisible: not in the box
    EntityNode* h = block_of({line(10, 10, 20, 30), hidden});
    EXPECT_NEAR(h->box[0], 10, 1e-6);
    EXPECT_NEAR(h->box[3], 30, 1e-6);
    EXPECT_LT(h->box[2], 100);
    EXPECT_EQ(h->older->type & BLK_MEMBER_BITS, BLK_MEMBER_BITS);
    EXPECT_EQ(h->older->kind_mask & BLK_MEMBER_BITS, BLK_MEMBER_BITS);

    // A head with no members: its box is its base point.
    EntityRecord empty = head(ENT_BLOCK, 0);
    empty.reals[0] = 7;
    empty.reals[1] = 8;
    ASSERT_EQ(ent_add(0, 1, &empty), 0);
    EXPECT_EQ(ent_list_head->box[0], 7);
    EXPECT_EQ(ent_list_head->box[3], 8);
}

TEST_F(BlkStore, BrokenRunsDissolve)
{
    // More members claimed than the list holds: dissolved, the line freed.
    store(line(0, 0, 10, 0));
    EntityRecord h = head(ENT_BLOCK, 3);
    EXPECT_EQ(ent_add(1, 1, &h), 1);
    ASSERT_EQ(list_length(ent_list_head), 1);
    EXPECT_EQ(ent_list_head->type, ENT_LINE);

    // Loading: a member without its member bit dissolves the head, result 2.
    drw_loading = 1;
    EntityRecord h2 = head(ENT_BLOCK, 1);
    EXPECT_EQ(ent_add(1, 1, &h2), 2);
    drw_loading = 0;
    EXPECT_EQ(list_length(ent_list_head), 1);

    // Dissolving a head with no members leaves it in place.
    EntityRecord h3 = head(ENT_BLOCK, 0);
    ent_add(0, 1, &h3);
    blk_dissolve(ent_list_head);
    EXPECT_EQ(list_length(ent_list_head), 2);
}

TEST_F(BlkStore, ChainGroup)
{
    // Three lines in a row, the middle one reversed, an arc closing nothing.
    EntityNode* a = store(line(0, 0, 10, 0));
    EntityNode* b = store(line(20, 0, 10, 0));
    EntityNode* c = store(line(20, 0, 30, 0));
    for (EntityNode* n : {a, b, c}) ent_select_toggle(0, n, 0);
    EntityRecord g = head(ENT_GROUP, 0);
    con_error = 0;
    ASSERT_EQ(blk_chain_group(&g, 1, 1), 1);
    EntityNode* h = ent_list_head;
    ASSERT_EQ(h->type, ENT_GROUP);
    EXPECT_EQ(ent_int(h, 0), 5);   // base, three starts, the end
    EXPECT_EQ(ent_int(h, 1), 3);
    EXPECT_EQ(h->n_reals, 12);
    EXPECT_EQ(ent_real(h, 8), 30);
    EXPECT_EQ(ent_real(h, 11), 1.0);
    // The reversed line is stored from 10 to 20.
    EntityNode* mid = h->older->older;
    EXPECT_EQ(ent_real(mid, 0), 10);
    EXPECT_EQ(ent_real(mid, 2), 20);
    EXPECT_EQ(mid->type & GRP_MEMBER_BITS, GRP_MEMBER_BITS);

    // Started at an inner joint the chain runs one way only: it fails.
    ent_unselect_all();
    drw_clear_model(0);
    a = store(line(0, 0, 10, 0));
    b = store(line(10, 0, 20, 0));
    c = store(line(20, 0, 30, 0));
    for (EntityNode* n : {a, b, c}) ent_select_toggle(0, n, 0);
    EntityRecord g2 = head(ENT_GROUP, 0);
    g2.reals[0] = 10;
    sys_go_on = 1;
    EXPECT_EQ(blk_chain_group(&g2, 1, 1), 0);
    EXPECT_EQ(con_error, 1);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(list_length(ent_list_head), 3);
    // Without a start point it is tried again from the far end and closes.
    sys_go_on = 1;
    con_error = 0;
    EXPECT_EQ(blk_chain_group(&g2, 0, 0), 1);
    EXPECT_EQ(ent_int(ent_list_head, 0), 1);
    EXPECT_EQ(ent_list_head->n_reals, 4);
}

TEST_F(BlkStore, RepairRuns)
{
    // A head claiming more entities than follow it: cut to them.
    {
        EntityRecord l = line(0, 0, 10, 0);
        l.type |= BLK_MEMBER_BITS;
        store(l);
        store(l);
        EntityRecord h = head(ENT_BLOCK, 2);
        ent_add(0, 1, &h);
        ent_data(ent_list_head)[1] = 5;
        EXPECT_EQ(blk_check_repair(), 2);
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back().substr(messages().back().size() - 2), " 2");
        EXPECT_EQ(ent_int(ent_list_head, 1), 2);
        EXPECT_EQ(ent_list_head->type, ENT_BLOCK);
        EXPECT_EQ(ent_undo_step, 0);
    }
    // A line without member bits between members ends the run there.
    {
        drw_clear_model(0);
        messages().clear();
        EntityRecord l = line(0, 0, 10, 0);
        l.type |= BLK_MEMBER_BITS;
        store(l);
        store(line(5, 5, 6, 6));
        store(l);
        EntityRecord h = head(ENT_BLOCK, 3);
        ent_add(0, 1, &h);
        ent_data(ent_list_head->older->older)[0] = 2;   // keep it a line
        ent_list_head->older->older->type = ENT_LINE;
        // The member after the cut is a stray member then.
        EXPECT_EQ(blk_check_repair(), 4 | 16);
        EXPECT_EQ(messages().back().substr(messages().back().size() - 5), " 4 16");
        EXPECT_EQ(ent_int(ent_list_head, 1), 2);
        EXPECT_EQ(ent_list_head->type, ENT_BLOCK);
        EXPECT_EQ(ent_list_head->older->older->type & ENT_MEMBER, ENT_MEMBER);
        EXPECT_EQ(ent_list_head->older->older->older->type, ENT_LINE);
    }
    // Stray members: a line loses its bits, an attribute goes; a stray
    // group head with member bits goes.
    {
        drw_clear_model(0);
        messages().clear();
        EntityRecord l = line(0, 0, 10, 0);
        l.type |= BLK_MEMBER_BITS;
        store(l);
        EntityRecord a = attr("1", "Q", 1, 0);
        a.type |= BLK_MEMBER_BITS;
        store(a);
        EntityRecord g = head(ENT_GROUP, 0);
        g.type |= GRP_MEMBER_BITS;
        store(g);
        EXPECT_EQ(blk_check_repair(), 16 | 32);
        EXPECT_EQ(messages().back().substr(messages().back().size() - 6), " 16 32");
        ASSERT_EQ(list_length(ent_list_head), 1);
        EXPECT_EQ(ent_list_head->type, ENT_LINE);
    }
    // The oldest entity a head claiming three: removed.
    {
        drw_clear_model(0);
        messages().clear();
        EntityRecord h = head(ENT_BLOCK, 0);
        store(h);
        ent_data(ent_list_head)[1] = 3;
        EXPECT_EQ(blk_check_repair(), 2);
        EXPECT_EQ(list_length(ent_list_head), 0);
    }
    // A sound drawing: nothing said, nothing changed.
    {
        drw_clear_model(0);
        messages().clear();
        block_of({line(0, 0, 1, 1), attr("A", "N", 1, 2)}, ENT_BLOCK, 1);
        ent_undo_step = 4;
        EXPECT_EQ(blk_check_repair(), 0);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(ent_undo_step, 4);
    }
}

TEST_F(BlkStore, RecountAndQuantity)
{
    // Two blocks side by side inside a third, the attribute counts wrong.
    EntityRecord inner_a = attr("3 pcs", "QTY", 0, 2 | 0x200);
    EntityRecord inner_l = line(0, 0, 1, 1);
    for (EntityRecord* r : {&inner_a, &inner_l}) r->type |= BLK_MEMBER_BITS;
    store(inner_l);
    store(inner_a);
    EntityRecord n1 = head(ENT_BLOCK, 2, 7);
    n1.type |= BLK_MEMBER_BITS | ENT_NESTED_HEAD;
    store(n1);
    store(inner_l);
    EntityRecord n2 = head(ENT_BLOCK, 1, 7);
    n2.type |= BLK_MEMBER_BITS | ENT_NESTED_HEAD;
    store(n2);
    EntityNode* outer = block_of({}, ENT_BLOCK);
    ent_data(outer)[1] = 5;
    blk_recount_attrs(outer);
    EXPECT_EQ(ent_int(outer, 2), 0);
    EXPECT_EQ(ent_int(outer->older, 2), 0);
    EXPECT_EQ(ent_int(outer->older->older->older, 2), 1);

    // Quantities: "3 pcs" counts 3 (inside the nested run it is stepped over).
    EXPECT_EQ(blk_quantity(0, 0, outer), 1);
    EXPECT_EQ(blk_quantity(0, 0, outer->older->older->older), 3);
    drw_clear_model(0);
    EntityNode* zero = block_of({attr("0", "QTY", 1, 2 | 0x200)});
    EXPECT_EQ(blk_quantity(0, 0, zero), 1);
    EntityRecord linked = attr("", "QTY", 1, 0 | 0x200);
    linked.ints[6] = 4;
    linked.n_links = 4;
    linked.links[0] = 0;
    linked.links[1] = 9;
    linked.links[2] = 2;
    store(linked);
    EXPECT_EQ(blk_quantity(1, 9, nullptr), 4);
    EXPECT_EQ(blk_quantity(1, 8, nullptr), 1);
}

}  // namespace
