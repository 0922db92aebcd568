// Link tuples of entities: keeping only links, dropping an id, the id offset
// of a merged drawing, appending within the limit, the marking that hides
// entities from picking, and the removal of orphaned attribute texts.
#include <gtest/gtest.h>

#include <vector>

#include "model2d/asoc_links.h"
#include "store_fixture.h"

namespace {

using namespace store_test;

// Appends the values after the links the record already holds and counts them in n_links. The
// record comes by value, so the caller's own stays as it was. The tests write links in tuples of
// four, with the id second.
EntityRecord with_links(EntityRecord e, std::initializer_list<int> v)
{
    for (int x : v) e.links[e.n_links++] = (int16_t)x;
    return e;
}

std::vector<int> links_of(const EntityRecord& e) { return std::vector<int>(e.links, e.links + e.n_links); }

std::vector<int> links_of(EntityNode* n)
{
    const int16_t* v = ent_links(n);
    return std::vector<int>(v, v + n->n_links);
}

EntityRecord attribute_text(int id)
{
    return with_links(make(ENT_ATTRIBUTE, 1, {3, 1, 2, 0, 1}, std::string("A\0", 2), {0, 0, 2, 1, 0, 0, 1, 0, 0}),
                      {0, id, 2, 0});
}

using AsocLinks = Store;

TEST_F(AsocLinks, KeepingGeometryLeavesTheLinksInTheirOrder)
{
    EntityRecord e = with_links(line(0, 0, 10, 0), {0, 5, 2, 0, 1, 9, 2, 3, 0, 7, 2, 0});
    asoc_links_keep_geom(1, &e);
    EXPECT_EQ(e.n_links, 12);
    // With 0 the tuple that starts with 1 (id 9) goes and the two that start with 0 close up in
    // order, 12 values down to 8. With 1, above, all 12 stay.
    asoc_links_keep_geom(0, &e);
    EXPECT_EQ(links_of(e), (std::vector<int>{0, 5, 2, 0, 0, 7, 2, 0}));
}

TEST_F(AsocLinks, DroppingAnIdInPlace)
{
    EntityNode* n = store(with_links(line(0, 0, 10, 0), {0, 5, 2, 0, 1, 9, 2, 3, 0, 7, 2, 0}));
    asoc_links_drop_id(9, n);
    EXPECT_EQ(links_of(n), (std::vector<int>{0, 5, 2, 0, 0, 7, 2, 0}));
    asoc_links_drop_id(42, n);
    EXPECT_EQ(n->n_links, 8);
    EXPECT_DOUBLE_EQ(ent_real(n, 2), 10);   // the data before the links untouched
    // An attribute text is deleted outright.
    store(attribute_text(5));
    // The text stored last is at the list head. Its own id is dropped here, so the text goes and
    // only the line is left, although the line still carries id 5. The empty undo list shows that
    // the deletion is not kept for undo.
    asoc_links_drop_id(5, ent_list_head);
    EXPECT_EQ(list_length(ent_list_head), 1);
    EXPECT_EQ(ent_undo_head, nullptr);
}

TEST_F(AsocLinks, MergedIdsGetTheOffsetOfBothKinds)
{
    int32_t kept = drw_header[DRW_HDR_LAST_ID];
    // The last id of the drawing is the offset: 1, 3 and 2 become 41, 43 and 42. asoc_max_id
    // collects the highest id as it was before the offset, here 3.
    drw_header[DRW_HDR_LAST_ID] = 40;
    asoc_max_id = 0;
    EntityRecord e = with_links(line(0, 0, 1, 1), {0, 1, 2, 0, 0, 3, 2, 0, 1, 2, 2, 1});
    asoc_links_offset(&e);
    EXPECT_EQ(links_of(e), (std::vector<int>{0, 41, 2, 0, 0, 43, 2, 0, 1, 42, 2, 1}));
    EXPECT_EQ(asoc_max_id, 3);
    drw_header[DRW_HDR_LAST_ID] = kept;
}

TEST_F(AsocLinks, AppendingStopsShortOfSixtyFourValues)
{
    EntityNode* n = store(line(0, 0, 10, 0));
    const int16_t t[4] = {0, 8, 2, 0};
    // Twenty calls offer 80 values. Fifteen tuples make 60, and the sixteenth would reach 64, so
    // it and the later ones are refused whole.
    for (int i = 0; i < 20; ++i) asoc_links_append(4, t, n);
    EXPECT_EQ(n->n_links, 60);
    EXPECT_DOUBLE_EQ(ent_real(n, 2), 10);
    // Heads and members are left alone.
    EntityRecord m = line(0, 0, 5, 5);
    m.type = (int16_t)((int)ENT_LINE | ENT_BLOCK_MEMBER | ENT_MEMBER);
    EntityNode* member = store(m);
    asoc_links_append(4, t, member);
    EXPECT_EQ(member->n_links, 0);
}

TEST_F(AsocLinks, OrphanedAttributeTextsArePurged)
{
    store(attribute_text(5));
    store(attribute_text(5));
    store(with_links(line(0, 0, 10, 0), {0, 6, 2, 0}));
    store(attribute_text(6));
    // Id 5 is carried by its two texts alone, so both go. Id 6 is also on the line, which keeps
    // its text.
    asoc_purge_orphans();
    EXPECT_EQ(list_length(ent_list_head), 2);   // the line and the text of id 6
    EXPECT_EQ(ent_undo_head, nullptr);

    drw_clear_model(0);
    store(attribute_text(5));
    store(line(20, 20, 30, 30));
    // The line holds id 5 in its second tuple and is stored between the two texts, so the search
    // has to look past the first tuple and past the list order. All four entities stay.
    store(with_links(line(0, 0, 10, 0), {1, 2, 2, 1, 0, 5, 2, 0}));
    store(attribute_text(5));
    asoc_purge_orphans();
    EXPECT_EQ(list_length(ent_list_head), 4);
}

TEST_F(AsocLinks, MarkingHidesFromPickingUntilTheEnd)
{
    EntityNode* a = store(line(0, 0, 10, 0));
    EntityNode* b = store(with_links(line(0, 5, 10, 5), {0, 3, 2, 0}));
    a->state |= ENT_ASOC_MARK_A;
    asoc_view_active = 1;
    asoc_mark(1);
    EXPECT_FALSE(a->state & ENT_ON_SCREEN);
    EXPECT_TRUE(a->state & ENT_ASOC_MARK_B);
    EXPECT_TRUE(b->state & ENT_ON_SCREEN);
    // Showing the entity again leaves mark A set, which lets the next asoc_mark(1) hide it once
    // more. Only asoc_mark(3) clears both marks and ends the view.
    asoc_mark(0);
    EXPECT_TRUE(a->state & ENT_ON_SCREEN);
    EXPECT_TRUE(a->state & ENT_ASOC_MARK_A);
    asoc_mark(1);
    asoc_mark(3);
    EXPECT_EQ(a->state & (ENT_ASOC_MARK_A | ENT_ASOC_MARK_B), 0);
    EXPECT_TRUE(a->state & ENT_ON_SCREEN);
    EXPECT_EQ(asoc_view_active, 0);
    EXPECT_EQ(asoc_binding_id(b), 3);
    EXPECT_EQ(asoc_binding_id(a), -1);
}

}  // namespace
