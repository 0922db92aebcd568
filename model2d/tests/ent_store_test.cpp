// The entity store: what ent_add stores and refuses, the node layout, the
// iterators, undo and redo, pending edits and the model reset, on the
// off-screen drawing area.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "core/sys_start.h"
#include "store_fixture.h"

using namespace store_test;

namespace {

using EntAdd = Store;
using Iterators = Store;
using Undo = Store;
using Pending = Store;
using Model = Store;

// One row of the refusal table. result is the value ent_add must return: -1 for a record that is
// turned away, 0 for one that becomes the new list head.
struct Refusal {
    const char* what;
    EntityRecord e;
    int result;
};

// For a refused record both the head pointer and the list length are compared, so a node linked in
// and taken out again under another address would show too. ent_add_refusal is asked first with
// the same record and has to agree with what ent_add then does.
TEST_F(EntAdd, RefusesDegenerateAndUnknownEntitiesAndKeepsTheListUnchanged)
{
    // The ends are 0.0005 apart. The same geometry is refused as a free line and accepted once the
    // type word carries the member bits 0x4800, so a block does not lose a member that its head
    // has counted.
    EntityRecord member_line = line(10, 10, 10.0005, 10);
    member_line.type = 0x4802;
    EntityRecord member_arc = make(0x4803, 1, {}, "", {50, 50, 10, 30, 30});
    const Refusal cases[] = {
        {"short two-point line", line(10, 10, 10.0005, 10), -1},
        {"arc with equal angles", make(ENT_ARC, 1, {}, "", {50, 50, 10, 30, 30.0004}), -1},
        {"code 0", make(0, 1, {}, "", {1, 1}), -1},
        {"code 9", make(9, 1, {}, "", {1, 1}), -1},
        {"code 14", make(14, 1, {}, "", {1, 1}), -1},
        {"code 40", make(40, 1, {}, "", {1, 1}), -1},
        {"code 62", make(62, 1, {}, "", {1, 1}), -1},
        {"blank text", make(ENT_TEXT, 1, {1, 1, 0, 1}, std::string("  \t", 3) + '\0', {0, 0, 5}), -1},
        {"empty text", make(ENT_TEXT, 1, {1, 1, 0, 1}, "", {0, 0, 5}), -1},
        {"first coordinate beyond 1e10", make(ENT_POINT, 1, {}, "", {2e10, 1}), -1},
        {"a NaN among the reals", make(ENT_LINE, 1, {2}, "", {1, 1, std::nan(""), 5}), -1},
        {"an infinite real", make(ENT_ARC, 1, {}, "", {1, 1, 5, 0, INFINITY}), -1},
        {"the short line as a block member", member_line, 0},
        {"the equal-angle arc as a block member", member_arc, 0},
        {"code 10", make(10, 1, {}, "", {1, 1}), 0},
        {"code 63", make(63, 1, {}, "", {1, 1}), 0},
    };
    for (const Refusal& c : cases) {
        int before = list_length(ent_list_head);
        EntityNode* head = ent_list_head;
        // The table is const while both calls take a pointer to a record they may write to,
        // ent_add for instance fills in the box, so a copy goes in.
        EntityRecord e = c.e;
        EXPECT_EQ(ent_add_refusal(&e), c.result < 0 ? ENT_REFUSED : 0) << c.what;
        EXPECT_EQ(ent_add(1, 1, &e), c.result) << c.what;
        if (c.result < 0) {
            EXPECT_EQ(ent_list_head, head) << c.what;
            EXPECT_EQ(list_length(ent_list_head), before) << c.what;
        } else {
            EXPECT_EQ(list_length(ent_list_head), before + 1) << c.what;
            // The whole type word is compared: a stored member still has its member bits, not just
            // its entity code.
            EXPECT_EQ(ent_list_head->type, c.e.type) << c.what;
        }
    }
    // These refusals are silent. A message belongs to the other kind of refusal, the counts beyond
    // the record, which the next test covers.
    EXPECT_TRUE(messages().empty());
    // Codes 10 and 63 are stored but never drawn.
    EXPECT_EQ(ent_list_head->cache_words, 1);
}

// Pairs of counts just within and beyond what a record takes. A count that does not fit makes
// ent_add return -1, set sys_go_on to 0 and show one message, with the list left as it was;
// ent_add_refusal gives the reason without those side effects.
TEST_F(EntAdd, CountsBeyondTheRecordShowMessage1526AndEndTheCommand)
{
    struct Count {
        const char* what;
        // A pointer to member picks the count that the case overwrites, so a single loop serves
        // the integers, text bytes, reals and links.
        int16_t EntityRecord::*field;
        int value;
        int stored;
    };
    // Integers, text and reals are tried at neighbouring values, such as 255 and 256. Links are
    // tried at 60 and 64, so the table says nothing about 61 to 63.
    const Count cases[] = {
        {"255 integers", &EntityRecord::n_ints, 255, 1},  {"256 integers", &EntityRecord::n_ints, 256, 0},
        {"511 text bytes", &EntityRecord::n_text, 511, 1}, {"512 text bytes", &EntityRecord::n_text, 512, 0},
        {"511 reals", &EntityRecord::n_reals, 511, 1},    {"512 reals", &EntityRecord::n_reals, 512, 0},
        {"60 link values", &EntityRecord::n_links, 60, 1}, {"64 link values", &EntityRecord::n_links, 64, 0},
        {"a negative count", &EntityRecord::n_ints, -1, 0},
    };
    for (const Count& c : cases) {
        // A refused case leaves a message behind and sys_go_on at 0; both are put back so that the
        // next case sees just its own effects.
        messages().clear();
        sys_go_on = 1;
        // Code 10 is stored without being drawn, so the raised count is not taken for geometry.
        // Just the count changes, the record is not filled with that many values.
        EntityRecord e = make(10, 1, {}, "", {1, 1});
        e.*c.field = (int16_t)c.value;
        int before = list_length(ent_list_head);
        // Asked beforehand, the store says why and shows nothing.
        EXPECT_EQ(ent_add_refusal(&e), c.stored ? 0 : ENT_REFUSED_COUNTS) << c.what;
        EXPECT_TRUE(messages().empty()) << c.what;
        EXPECT_EQ(sys_go_on, 1) << c.what;
        int r = ent_add(0, 0, &e);
        if (c.stored) {
            EXPECT_EQ(r, 0) << c.what;
            EXPECT_EQ(sys_go_on, 1) << c.what;
            EXPECT_TRUE(messages().empty()) << c.what;
        } else {
            EXPECT_EQ(r, -1) << c.what;
            EXPECT_EQ(sys_go_on, 0) << c.what;
            ASSERT_EQ(messages().size(), 1u) << c.what;
            EXPECT_EQ(messages()[0], "The entity holds too many values and cannot be stored") << c.what;
            EXPECT_EQ(list_length(ent_list_head), before) << c.what;
        }
    }
}

// The mask combines the member bits of the type word with one bit for the entity code, bit code -
// 1 for plain entities: code 10 gives 1 << 9 = 0x200, and 0x5003 gives 0x5000 | 1 << 2 = 0x5004.
TEST_F(EntAdd, KindMasksByType)
{
    struct Kind {
        int type;
        int32_t mask;
    };
    // Exceptions to the code - 1 rule are listed as well: an attribute shares the text bit 0x40,
    // block and group heads have the member bits instead of a bit of their own, and code 63, whose
    // bit 62 would not fit 32 bits, gets bit 30.
    const Kind cases[] = {
        {ENT_POINT, 0x1},   {ENT_LINE, 0x2},    {ENT_ARC, 0x4},       {ENT_SYMBOL, 0x8},
        {ENT_ARROW, 0x10},  {ENT_HATCH, 0x20},  {ENT_TEXT, 0x40},     {ENT_DIMENSION, 0x80},
        {10, 0x200},        {ENT_BLOCK, 0x4800}, {ENT_GROUP, 0x5000}, {ENT_ATTRIBUTE, 0x40},
        {63, 1 << 30},      {0x4802, 0x4802},   {0x5003, 0x5004},     {0x488B, 0x4800},
    };
    for (const Kind& k : cases) EXPECT_EQ(ent_kind_mask(k.type), k.mask) << std::hex << k.type;
    EntityRecord member = line(0, 0, 10, 10);
    member.type = 0x4802;
    // Storing an entity puts the same mask into its node, so walks can filter on kind_mask without
    // working it out from the type.
    EXPECT_EQ(store(member)->kind_mask, 0x4802);
}

// The offsets count 16-bit words, the size counts bytes. Integers come first, then the text padded
// to a whole word, the reals at four words each, and the links.
TEST_F(EntAdd, DataBlockLayoutAndCopiesInAndOut)
{
    // 3 integers end at word 3; 5 text bytes take 3 words, up to 6; 10 reals take 40 words, up to
    // 46; the 4 links added below end at word 50, which is 100 bytes.
    EntityRecord e = make(10, 5, {7, -8, 9}, std::string("ab\0cd", 5), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    for (int i = 0; i < 4; i++) e.links[e.n_links++] = (int16_t)(100 + i);
    e.level = 3;
    EntityNode* n = store(e);
    EXPECT_EQ(ent_text_off(n), 3);
    EXPECT_EQ(ent_reals_off(n), 6);
    EXPECT_EQ(ent_links_off(n), 46);
    EXPECT_EQ(ent_data_size(n->n_ints, n->n_text, n->n_reals, n->n_links), 100);
    EXPECT_EQ(n->created_step, ent_undo_step);
    // -1 means not deleted. ent_delete replaces it with the step of the deletion.
    EXPECT_EQ(n->deleted_step, -1);
    EXPECT_EQ(ent_links(n)[3], 103);
    EXPECT_EQ(ent_data(n)[1], -8);
    EXPECT_EQ(ent_real(n, 9), 10.0);
    // The node has 10 reals, so index 10 is one past the end: the read gives 0.0 instead of the
    // link values that follow in the block.
    EXPECT_EQ(ent_real(n, 10), 0.0);
    ent_set_real(n, 4, 55.5);
    double r[3];
    ent_get_reals(n, r, 3);
    EXPECT_EQ(r[2], 3.0);

    EntityRecord out;
    ent_get(&out, n);
    EXPECT_EQ(out.level, 3);
    EXPECT_EQ(out.n_links, 4);
    EXPECT_EQ(out.reals[4], 55.5);
    EXPECT_EQ(std::string(out.text, 5), std::string("ab\0cd", 5));
    // The node has three integers; those behind them read 0 in the record, so a caller may look at
    // an optional integer without checking the count first.
    EXPECT_EQ(out.ints[6], 0);

    char buf[ENT_MAX_TEXT + 1];
    ent_text_first(buf, n);
    // The text holds several strings separated by zero bytes. ent_text_first stops at the first of
    // them, while the record's text above came out with all 5 bytes.
    EXPECT_STREQ(buf, "ab");
    // The closing zero raises the text from 5 to 6 bytes. Both lengths take 3 words, which is why
    // the offsets checked below are still 3 and 6.
    out.text[out.n_text++] = '\0';
    ent_put(&out, n);
    ent_text_last(buf, n);
    EXPECT_STREQ(buf, "cd");
    ent_get_text(n, buf);
    EXPECT_EQ(std::string(buf, 6), std::string("ab\0cd\0", 6));
    EXPECT_EQ(ent_text_off(n), 3);
    EXPECT_EQ(ent_reals_off(n), 6);

    EntityRecord one = make(10, 1, {}, std::string("only") + '\0', {1, 1});
    ent_put(&one, n);
    // With a single string there is no separate last one, and the result is empty rather than the
    // first string again.
    ent_text_last(buf, n);
    EXPECT_STREQ(buf, "");
    // 501 bytes is a count that the node accepts but ent_get_text does not hand out: the caller's
    // buffer gets an empty string instead.
    one.n_text = 501;
    ent_put(&one, n);
    ent_get_text(n, buf);
    EXPECT_STREQ(buf, "");

    // A null node gives an empty record with type 0, and ent_put on a null node below does
    // nothing, so callers may pass on a lookup that found nothing.
    ent_get(&out, nullptr);
    EXPECT_EQ(out.type, 0);
    EXPECT_EQ(out.n_reals, 0);
    ent_put(&one, nullptr);
}

// A data block or cache that fits stays in the node, a larger one has a
// block of its own whose address the node keeps in the same bytes: moving
// between the two keeps what the caller reads, aligned.
TEST_F(EntAdd, DataAndCachesMoveBetweenTheNodeAndABlockOfTheirOwn)
{
    EntityNode* n = store(line(0, 0, 10, 10));
    EXPECT_EQ(n->data_at, ENT_DATA_INLINE);
    EXPECT_EQ(ent_data_bytes(n), n->data_inline);
    // A line's two integers and four reals fill the node's 36 bytes exactly
    // (the size the counts give is one more); one integer more, or an arc's
    // five reals, do not fit.
    struct Size {
        int n_ints, n_reals, at;
    } sizes[] = {{2, 4, ENT_DATA_INLINE}, {3, 4, ENT_DATA_FAR}, {0, 5, ENT_DATA_FAR},
                 {1, 40, ENT_DATA_FAR}, {1, 4, ENT_DATA_INLINE}, {2, 4, ENT_DATA_INLINE}};
    // The rows rewrite the same node, so their order makes the transitions: stay in the node, move
    // out (6 + 32 = 38 bytes), change to other blocks of its own (40, then 322 bytes), and come
    // back (34 bytes).
    for (const Size& k : sizes) {
        EntityRecord e = make(ENT_LINE, 1, {}, "", {});
        while (e.n_ints < k.n_ints) e.ints[e.n_ints++] = 2;
        // Real i has the value i + 0.5, so the last of k reals is k - 0.5, for 4 reals 3.5. A
        // block cut short or shifted in the move shows in that last value.
        for (int i = 0; i < k.n_reals; i++) e.reals[e.n_reals++] = i + 0.5;
        ent_put(&e, n);
        EXPECT_EQ(n->data_at, k.at) << k.n_reals;
        // The integers are read as int16 in place and the address of a block
        // of its own is copied out: both places start on a 4-byte boundary.
        EXPECT_EQ((uintptr_t)ent_data_bytes(n) % 4, 0u) << k.n_reals;
        if (k.n_ints) EXPECT_EQ(ent_data(n)[0], 2);
        EXPECT_EQ(ent_real(n, k.n_reals - 1), k.n_reals - 0.5) << k.n_reals;
        EntityNode* copy = ent_node_copy(n);
        EXPECT_EQ(copy->data_at, k.at) << k.n_reals;
        // There are no links here, so the link offset is the end of the data; doubled, it turns
        // words into bytes and covers the integers, text and reals.
        EXPECT_EQ(std::memcmp(ent_data_bytes(copy), ent_data_bytes(n), 2 * ent_links_off(n)), 0) << k.n_reals;
        // The copy has its own data block. Freeing it must leave n usable, as the next round
        // writes to n again.
        ent_node_free(copy);
    }

    ent_cache_release(n);
    EXPECT_EQ(ent_cache(n), nullptr);
    // Sizes within a step of 8 bytes, across the steps, beyond the largest
    // piece (a heap block of its own) and back.
    int words[] = {3, 6, 7, 300, 300, 8, 9, 1500, 2000, 1200, 300, 6, 2};
    // Number of words written in the round before. A resize has to preserve the words common to
    // both sizes, such as 8 when going from 300 to 8, and the loop below compares just these.
    int filled = 0;
    for (int w : words) {
        uint16_t* c = ent_cache_reserve(n, w);
        EXPECT_EQ(n->cache_words, w);
        EXPECT_EQ(ent_cache(n), c);
        // Both directions are checked: a cache of up to ENT_INLINE_CACHE words has to be in the
        // node, and a larger one has to be outside it.
        EXPECT_EQ(c == n->cache_inline, w <= ENT_INLINE_CACHE) << w;
        for (int i = 0; i < std::min(filled, w); i++) EXPECT_EQ(c[i], 1000 + i) << w << " " << i;
        for (int i = 0; i < w; i++) c[i] = (uint16_t)(1000 + i);
        filled = w;
    }
    ent_cache_release(n);
    EXPECT_EQ(n->cache_words, 0);
    EXPECT_EQ(ent_cache(n), nullptr);

    // A block given back by the counts it was made for is the next one of
    // its size, for another node's data or cache alike.
    EntityNode* other = store(line(0, 0, 5, 5));
    EntityRecord arc = make(ENT_ARC, 1, {}, "", {1, 2, 3, 4, 5});
    ent_put(&arc, n);
    const uint8_t* block = ent_data_bytes(n);
    // Writing the same counts again gives the same address, whether the block is reused in place
    // or given back and taken again.
    ent_put(&arc, n);
    EXPECT_EQ(ent_data_bytes(n), block);
    EntityRecord small = line(0, 0, 1, 1);
    // The small line fits in the node, so the arc's block becomes free, and the arc put into the
    // other node next has to receive exactly that block.
    ent_put(&small, n);
    ent_put(&arc, other);
    EXPECT_EQ(ent_data_bytes(other), block);
    ent_cache_release(other);
    // 20 words are 40 bytes and 19 words are 38, which the 8-byte steps round up to 40 as well.
    // Both belong to the same size, so the second request gets the block the first gave back.
    const uint16_t* c = ent_cache_reserve(n, 20);
    ent_cache_release(n);
    EXPECT_EQ(ent_cache_reserve(other, 19), c);
}

// The first argument of ent_add says whether to draw. The second is the box mode: 0 leaves the box
// unset, 1 computes it, 2 takes the record's box if it is usable and computes it otherwise.
TEST_F(EntAdd, OpenEditMarksComeBackOnNodeAndRecordAndBoxModes)
{
    EntityRecord e = line(10, 20, 110, 70, 3);
    // The marks are set before the call and have to be there afterwards on both the node and the
    // caller's record, although the image is drawn as if the colour mark were absent.
    e.flags = 0x800;
    e.colour = 3 | 0x40;
    ASSERT_EQ(ent_add(1, 1, &e), 0);
    EntityNode* n = ent_list_head;
    EXPECT_EQ(n->flags & 0x800, 0x800);
    EXPECT_EQ(n->colour, 3 | 0x40);
    EXPECT_EQ(e.flags & 0x800, 0x800);
    EXPECT_EQ(e.colour, 3 | 0x40);
    // Drawn in its own colour, not in the selection colour of bit 0x40.
    EXPECT_GT(colour_count(55, row_of(45) - 2, 65, row_of(45) + 2, PALETTE[3]), 0);
    EXPECT_NEAR(n->box[0], 10, 1e-9);
    EXPECT_NEAR(n->box[3], 70, 1e-9);

    EntityRecord inverted = line(0, 0, 50, 40);
    // The left edge 5 lies right of the right edge 1, so mode 2 discards this box and computes one
    // from the line, whose right edge is 50.
    inverted.box[0] = 5;
    inverted.box[2] = 1;
    ASSERT_EQ(ent_add(0, 2, &inverted), 0);
    EXPECT_NEAR(ent_list_head->box[2], 50, 1e-9);
    EntityRecord given = line(0, 0, 50, 40);
    // This box is in order and is taken as it stands, even though the line reaches to (50, 40):
    // mode 2 does not compare a given box with the geometry.
    given.box[0] = -1, given.box[1] = -2, given.box[2] = 3, given.box[3] = 4;
    ASSERT_EQ(ent_add(0, 2, &given), 0);
    EXPECT_EQ(ent_list_head->box[1], -2);
    EntityRecord unset = line(0, 0, 50, 40);
    ASSERT_EQ(ent_add(0, 0, &unset), 0);
    // Mode 0 leaves 1e38 in the box, a position outside any view, so ent_visible says no until the
    // entity is measured.
    EXPECT_EQ(ent_list_head->box[0], 1e38);
    EXPECT_FALSE(ent_visible(ent_list_head));
    // A hidden entity is not drawn but measured.
    EntityRecord hidden = line(300, 300, 400, 350, 2);
    // The bit 0x400 hides the line. It still gets a box, so its extent is known although no pixel
    // is drawn.
    hidden.type = ENT_LINE | 0x400;
    ASSERT_EQ(ent_add(1, 1, &hidden), 0);
    EXPECT_NEAR(ent_list_head->box[2], 400, 1e-9);
    EXPECT_EQ(colour_count(340, row_of(330), 360, row_of(320), PALETTE[2]), 0);
    EXPECT_EQ(drw_modified, 1);

    // Measured without storing, a record gets the box ent_add computes for
    // it, and the record's marks stay as they were.
    const EntityRecord measured[] = {
        line(10, 20, 110, 70, 3),
        make(ENT_ARC, 2, {}, "", {200, 150, 40, 10, 100}),
        make(ENT_TEXT, 4, {0, 1, 0, 1}, std::string("BOX\0", 4), {50, 250, 7, 0, 0, 1, 0, 50, 250}),
        make(ENT_ATTRIBUTE, 5, {0, 1, 0, 1, 0}, std::string("HIDDEN\0", 7), {60, 280, 5, 0, 0, 1, 0, 60, 280}),
    };
    for (const EntityRecord& m : measured) {
        EntityRecord stored = m;
        // Stored without drawing, this gives the reference box. The comparison below is exact,
        // with no tolerance, so both ways have to compute the same numbers in the same way.
        ASSERT_EQ(ent_add(0, 1, &stored), 0);
        EntityRecord e = m;
        // The marks go on the measured record only, not on the stored one: the equal boxes then
        // show that the marks do not influence the measurement, and the checks below that they
        // survive it.
        e.flags = 0x800, e.colour = (int16_t)(m.colour | 0x40);
        int nodes = list_length(ent_list_head);
        // Cleared so that a change flag set by ent_measure itself would be seen.
        drw_modified = 0;
        ent_measure(&e);
        EXPECT_EQ(list_length(ent_list_head), nodes);
        EXPECT_EQ(drw_modified, 0);
        EXPECT_EQ(e.flags, 0x800);
        EXPECT_EQ(e.colour, m.colour | 0x40);
        EXPECT_GT(e.box[2], e.box[0]) << m.type;
        for (int i = 0; i < 4; i++) EXPECT_EQ(e.box[i], ent_list_head->box[i]) << m.type << " " << i;
        // 0 in ints[4] makes the attribute hidden. It is measured all the same, and the record
        // still says hidden afterwards.
        if ((m.type & ENT_TYPE_MASK) == ENT_ATTRIBUTE) EXPECT_EQ(e.ints[4], 0);
    }
}

// Ends the test program when the guarded code does not return in time, so
// that a hang shows as a failure and not as a run that never ends.
struct Watchdog {
    // A manual-reset event, not signalled at first. As a member initialiser it runs before the
    // constructor body, so the event exists when the thread starts to wait on it.
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;
    // Kept as a pointer and read by the thread, so the string has to outlive the guard; a literal
    // does.
    const char* what;
    explicit Watchdog(const char* w) : what(w)
    {
        thread = CreateThread(nullptr, 0, &Watchdog::watch, this, 0, nullptr);
    }
    ~Watchdog()
    {
        // The order matters: the thread uses this object and the event, so it is told to stop and
        // waited for before the handles are closed and the object goes away.
        SetEvent(done);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        CloseHandle(done);
    }
    static DWORD WINAPI watch(void* arg)
    {
        Watchdog* w = (Watchdog*)arg;
        // Ten seconds for the guarded scope. When the event is signalled in time the wait returns
        // something else and the thread simply ends.
        if (WaitForSingleObject(w->done, 10000) == WAIT_TIMEOUT) {
            std::fprintf(stderr, "hang: %s did not return\n", w->what);
            std::fflush(stderr);
            // The hanging thread cannot be made to return, so the whole process ends, with exit
            // code 3. The message is flushed before that.
            ExitProcess(3);
        }
        return 0;
    }
};

// Texts and attributes, free or members of a block or group (type words
// with the member bits), are drawn, cached and measured after a dimension
// in font 0, which the loaded font 1 stands in for: the texts in font 1 do
// not read the font file again (here the library holds no fonts, so a
// second read would end the program with its fatal box, which waits).
TEST_F(EntAdd, TextsAfterADimensionInFont0KeepTheLoadedFont)
{
    struct Case {
        const char* what;
        int bits;
        double y;
    };
    const Case cases[] = {
        {"free", 0, 50},
        {"block member", ENT_BLOCK_MEMBER | ENT_MEMBER, 170},
        {"group member", ENT_GROUP_MEMBER | ENT_MEMBER, 290},
    };
    // Points the library directory at a place without fonts before anything is drawn, so a font
    // that is read again cannot be found.
    snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s", "C:\\no fonts here\\");
    for (const Case& c : cases) {
        const double y = c.y;
        SCOPED_TRACE(c.what);
        EntityRecord text = make(ENT_TEXT | c.bits, 2, {0, 1, 0, 1}, std::string("AB") + '\0',
                                 {100, y, 20, 0, 0, 1, 1.5, 100, y});
        EntityRecord attr = make(ENT_ATTRIBUTE | c.bits, 3, {0, 1, 0, 1, 1, 0, 0, -1},
                                 std::string("V") + '\0' + "TAG" + '\0', {300, y, 20, 0, 0, 1, 1.5, 300, y, 0});
        // The same attribute with ints[4] at 0, which hides it. Its x position is in reals[0] and
        // reals[7], and both move to 500 so that its box is apart from the others.
        EntityRecord hidden_attr = attr;
        hidden_attr.ints[4] = 0;
        hidden_attr.reals[0] = hidden_attr.reals[7] = 500;
        EntityRecord dim = make(ENT_DIMENSION | c.bits, 1, {0, 1, 0, 0, 1, 0}, std::string("12") + '\0' + '\0',
                                {400, y, 3.5, 0, 0, 1, 1.5, 400, y, 0, 0, 12, 0});
        // The results are collected inside the guarded scope and checked after it, so the watchdog
        // covers the calls that might hang and little else.
        int results[3];
        {
            Watchdog guard("ent_add of a text or attribute");
            ASSERT_EQ(ent_add(1, 1, &dim), 0);
            // The dimension asks for font 0, yet the current font is still 1. The texts below use
            // font 1 and find it in place.
            EXPECT_EQ(scr_font_current, 1);
            results[0] = ent_add(1, 1, &text);
            results[1] = ent_add(1, 1, &attr);
            // Not drawn but measured. Measuring a text needs the font too, so this path could also
            // trigger a second read.
            results[2] = ent_add(0, 1, &hidden_attr);
        }
        ASSERT_EQ(results[0], 0);
        ASSERT_EQ(results[1], 0);
        ASSERT_EQ(results[2], 0);
        // The list runs from newest to oldest, so the text, stored first of the three, is two
        // steps behind the head.
        EntityNode* nodes[3] = {ent_list_head->older->older, ent_list_head->older, ent_list_head};
        const double x0[3] = {100, 300, 500};
        for (int i = 0; i < 3; i++) {
            EntityNode* n = nodes[i];
            // What remains outside the type mask has to be exactly the member bits of the case, so
            // the store neither loses nor adds any.
            EXPECT_EQ(n->type & ~ENT_TYPE_MASK, c.bits);
            EXPECT_NEAR(n->box[0], x0[i], 5);
            EXPECT_GT(n->box[2], x0[i] + 10);
            EXPECT_GT(n->box[3], y + 5);
        }
        // The visible ones are drawn into their caches and on the area.
        EXPECT_NE(ent_cache(nodes[0]), nullptr);
        EXPECT_NE(ent_cache(nodes[1]), nullptr);
        EXPECT_GT(colour_count(100, row_of(y + 25), 145, row_of(y), PALETTE[2]), 0);
        EXPECT_GT(colour_count(300, row_of(y + 25), 325, row_of(y), PALETTE[3]), 0);
        // Empties the lists, so that the next case starts without the entities of this one.
        drw_clear_model(0);
    }
}

// The second argument of ent_delete erases the image. The third decides what becomes of the node:
// 0 moves it to the undo list stamped with the current step, 1 frees it.
TEST_F(EntAdd, DeleteKeepsForUndoOrFreesAndTakesABlockRunAlong)
{
    EntityNode* a = store(line(10, 10, 60, 10, 2));
    ent_undo_step = 4;
    ent_delete(a, 1, 0);
    EXPECT_EQ(ent_list_head, nullptr);
    EXPECT_EQ(ent_undo_head, a);
    EXPECT_EQ(a->deleted_step, 4);
    EXPECT_EQ(colour_count(20, row_of(10) - 1, 50, row_of(10) + 1, PALETTE[2]), 0);

    EntityRecord m1 = line(100, 100, 150, 100), m2 = line(100, 120, 150, 120);
    m1.type = m2.type = 0x4802;
    // Members are stored before their head and so follow it as older nodes. The head's second
    // integer, 2 here, tells how many belong to it.
    store(m1);
    store(m2);
    EntityNode* head = store(make(ENT_BLOCK, 1, {1, 2, 0}, std::string("B") + '\0', {100, 100}));
    EXPECT_NEAR(head->box[3], 120, 1e-9);   // the members' boxes
    store(line(0, 300, 50, 300));
    ent_undo_step = 5;
    ent_delete(head, 0, 0);
    // The head takes its two members along, and the newer free line stays. The undo list then has
    // these three and the line deleted before, 4 in all.
    EXPECT_EQ(list_length(ent_list_head), 1);
    EXPECT_EQ(list_length(ent_undo_head), 4);
    // Stops at a, which was deleted earlier and has step 4; the three nodes in front of it share
    // step 5, so one undo brings the block back whole.
    for (EntityNode* n = ent_undo_head; n && n != a; n = n->older) EXPECT_EQ(n->deleted_step, 5);
    // Discarded nodes are freed.
    ent_delete(ent_list_head, 1, 1);
    EXPECT_EQ(ent_list_head, nullptr);
    EXPECT_EQ(list_length(ent_undo_head), 4);
}

// ---- iterators ------------------------------------------------------------------

// A head with members, stored oldest first: members, then the head.
static EntityNode* block_of(int members, double y)
{
    for (int i = 0; i < members; i++) {
        // Members lie 10 apart upwards from y. The last one stored is the highest and the first
        // one reached from the head through older.
        EntityRecord m = line(100, y + 10 * i, 150, y + 10 * i);
        m.type = 0x4802;
        store(m);
    }
    return store(make(ENT_BLOCK, 1, {1, members, 0, 1}, std::string("B") + '\0', {100, y}));
}

// getb4 walks from the head to its oldest member, getb3 from the oldest member back towards the
// head; the first argument says whether the head is included. The number at the end names the call
// site that owns the walk until it finishes, when the owner goes back to 0.
TEST_F(Iterators, BlockRunWalksAndEmptyHeads)
{
    EntityNode* empty = block_of(0, 10);
    EntityNode* n = empty;
    // With no members and the head included, the walk has one stop, the head, and the second call
    // ends it.
    EXPECT_EQ(getb4(1, &n, 11), 1);
    EXPECT_EQ(n, empty);
    EXPECT_EQ(getb4(1, &n, 11), 0);
    n = empty;
    EXPECT_EQ(getb3(0, &n, 12), 0);
    EXPECT_EQ(ent_iter_state.getb3.owner, 0);

    EntityNode* head = block_of(3, 100);
    std::vector<EntityNode*> seen;
    // A walk takes its starting point from the variable, which has to be at the head at the first
    // call and is then moved by the iterator.
    n = head;
    while (getb4(0, &n, 13)) seen.push_back(n);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], head->older);
    n = head;
    std::vector<EntityNode*> back;
    while (getb3(1, &n, 14)) back.push_back(n);
    ASSERT_EQ(back.size(), 4u);
    // getb3 begins with the oldest member, the one getb4 reached last, and ends with the head:
    // three members and the head make four stops.
    EXPECT_EQ(back[0], seen[2]);
    EXPECT_EQ(back[3], head);
    n = nullptr;
    // Starting from null ends at once and leaves no owner behind, so the iterator is free for the
    // next call site.
    EXPECT_EQ(getb4(1, &n, 15), 0);
    EXPECT_EQ(ent_iter_state.getb4.owner, 0);
}

TEST_F(Iterators, SelectedWalksSkipMembersUnlessAsked)
{
    EntityNode* head = block_of(2, 100);
    EntityNode* free_line = store(line(0, 0, 50, 50));
    EntityNode* n = nullptr;
    EXPECT_EQ(sctmp(0, &n, 21), 0);   // nothing selected
    EXPECT_EQ(ent_iter_state.sctmp.owner, 0);
    // Both members are selected as well as their head, so that the first walk has something to
    // skip. All four count in ent_selected_count.
    for (EntityNode* s : {head, head->older, head->older->older, free_line}) ent_select_toggle(0, s, 1);
    ASSERT_EQ(ent_selected_count, 4);
    std::vector<EntityNode*> got;
    while (sctmp(0, &n, 22)) got.push_back(n);
    // The result is in list order, newest first, not in the order of selection.
    EXPECT_EQ(got, (std::vector<EntityNode*>{free_line, head}));
    ent_sel_members = 1;
    got.clear();
    while (sctmp(1, &n, 23)) got.push_back(n);
    EXPECT_EQ(got.size(), 4u);
    // The first argument 1 makes the walk deselect what it returns: after four stops nothing is
    // selected, whereas the walk before it with 0 left the selection in place.
    EXPECT_EQ(ent_selected_count, 0);
    EXPECT_EQ(head->state & ENT_SELECTED, 0);
}

// The first argument of getb2 gives the direction, 0 from the oldest and 1 from the newest, and -1
// abandons an open walk.
TEST_F(Iterators, WholeListWalksAndTheirResets)
{
    EntityNode* a = store(line(0, 0, 10, 10));
    EntityNode* b = store(line(0, 20, 10, 30));
    EntityNode* c = store(line(0, 40, 10, 50));
    EntityNode* n = nullptr;
    ASSERT_EQ(getb2(0, &n, 31), 1);
    EXPECT_EQ(n, a);
    EXPECT_EQ(ent_walk_active, 1);
    // The site number 99 is not the owner 31: abandoning a walk is open to any call site, unlike
    // continuing one.
    EXPECT_EQ(getb2(-1, &n, 99), 0);
    EXPECT_EQ(ent_walk_active, 0);
    EXPECT_EQ(ent_iter_state.getb2.owner, 0);
    std::vector<EntityNode*> got;
    while (getb2(1, &n, 32)) got.push_back(n);
    EXPECT_EQ(got, (std::vector<EntityNode*>{c, b, a}));
    got.clear();
    n = c;
    while (getb6(&n, a, 33)) got.push_back(n);
    // getb6 starts with the node in n and stops short of its second argument, so a is not
    // returned, but n points at it at the end.
    EXPECT_EQ(got, (std::vector<EntityNode*>{c, b}));
    EXPECT_EQ(n, a);
    EXPECT_EQ(getb5(nullptr, nullptr, 34), 0);
    // The per-command reset ends a walk left open by a command that ended
    // early, so another call site may walk again.
    n = nullptr;
    ASSERT_EQ(getb1(1, &n, 35), 1);
    EXPECT_EQ(ent_iter_state.getb1.owner, 35);
    drw_reset_transient();
    EXPECT_EQ(ent_iter_state.getb1.owner, 0);
    ASSERT_EQ(getb1(1, &n, 36), 1);
    EXPECT_EQ(n, c);
}

TEST_F(Iterators, LinkWalkAndAttributeWalk)
{
    EntityRecord linked = line(0, 0, 10, 10);
    // The value looked for is the second of the four link values, so a match does not depend on
    // the first.
    for (int v : {0, 77, 2, 0}) linked.links[linked.n_links++] = (int16_t)v;
    EntityNode* l = store(linked);
    store(line(20, 0, 30, 10));
    EntityNode* n = nullptr;
    std::vector<EntityNode*> got;
    while (getbas(77, &n, 41)) got.push_back(n);
    EXPECT_EQ(got, std::vector<EntityNode*>{l});

    EntityRecord attr = make(0x480D, 1, {1, 1, 0, 1, 1}, std::string("A") + '\0', {0, 0, 5, 0, 0, 1, 1, 0, 0});
    EntityRecord member = line(0, 0, 10, 10);
    member.type = 0x4802;
    // Stored as attribute, line, attribute, so that the walk has to step over a member of another
    // kind to reach the second attribute.
    store(attr);
    store(member);
    store(attr);
    EntityNode* head = store(make(ENT_BLOCK, 1, {1, 3, 2}, std::string("B") + '\0', {0, 0}));
    got.clear();
    n = head;
    while (getb44(&n, 42)) got.push_back(n);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], head->older);
    EXPECT_EQ(got[1], head->older->older->older);
    n = head;
    ASSERT_EQ(getb44(&n, 43), 1);
    // One more attribute is still to come, but a command told to stop ends the walk at the next
    // call, which also clears the owner.
    sys_go_on = 0;
    EXPECT_EQ(getb44(&n, 43), 0);
    EXPECT_EQ(ent_iter_state.getb44.owner, 0);
}

// srd returns the entities of a rectangle by inp_region_mode; its first argument decides whether
// block heads are included. The table puts the same rectangles to several modes, as they differ in
// how they treat a touching or crossing box.
TEST_F(Iterators, WindowSelectionByRegionMode)
{
    // Box (100,100)-(200,150) exactly on a rectangle's edge, and a diagonal
    // line whose box crosses the rectangle while the line itself misses it.
    EntityNode* edge = store(line(100, 100, 200, 150));
    EntityNode* diag = store(line(300, 100, 400, 200));
    EntityNode* head = block_of(1, 120);
    const double on_edge[4] = {100, 100, 200, 150};
    // The diagonal follows y = x - 200: at the rectangle's left edge x = 370 it is at y = 170,
    // above the top edge 130. The boxes overlap from (370, 100) to (400, 130), but the line does
    // not enter, so mode 2 finds nothing.
    const double corner[4] = {370, 100, 420, 130};
    const double around_block[4] = {50, 50, 250, 250};
    struct Case {
        int mode;
        const double* rect;
        // With 0 the block is absent altogether: neither its head nor its member line is returned,
        // as the rows with {edge} show.
        int heads;
        // Expected nodes, newest first. For mode 4 the loop does not compare the list as a whole,
        // it just looks for the diagonal in it.
        std::vector<EntityNode*> want;
    };
    const Case cases[] = {
        {1, on_edge, 1, {}},
        {2, on_edge, 0, {edge}},
        {2, on_edge, 1, {head, edge}},
        {2, corner, 1, {}},
        {4, corner, 1, {diag}},
        {1, around_block, 0, {edge}},
        {1, around_block, 1, {head, edge}},
    };
    for (const Case& c : cases) {
        inp_region_mode = c.mode;
        std::vector<EntityNode*> got;
        EntityNode* n = nullptr;
        while (srd(c.heads, 0, c.rect, &n, 51)) got.push_back(n);
        if (c.mode == 4) {
            // Outside: everything but what lies inside or crosses.
            EXPECT_NE(std::find(got.begin(), got.end(), diag), got.end());
        } else {
            EXPECT_EQ(got, c.want) << "mode " << c.mode;
        }
    }
}

// Dismisses the error box of a fatal end in the child of a death test.
static DWORD WINAPI dismiss_boxes(void*)
{
    // Polls every 50 ms because the box appears at some later moment. The loop has no exit of its
    // own; the thread ends with the child process.
    for (;;) {
        // "#32770" is the window class of Windows dialog boxes, message boxes included. The posted
        // IDOK acts like a press of the OK button.
        if (HWND box = FindWindowA("#32770", nullptr)) PostMessageA(box, WM_COMMAND, IDOK, 0);
        Sleep(50);
    }
}

// The iterators keep their position between calls, so a second call site joining in would get the
// first one's nodes. getb4 ends the program instead, and the expected text names the iterator, the
// owner 7 and the intruder 9.
TEST_F(Iterators, AnotherCallSiteContinuingAWalkEndsTheProgram)
{
    EntityNode* head = block_of(2, 100);
    EntityNode* n = head;
    ASSERT_EQ(getb4(1, &n, 7), 1);
    EXPECT_EXIT(
        {
            CreateThread(nullptr, 0, dismiss_boxes, nullptr, 0, nullptr);
            sys_error_log = stderr;
            EntityNode* other = head;
            getb4(1, &other, 9);
        },
        ::testing::ExitedWithCode(1), " - getb4 7 9");
    // The fatal call ran in the child process, so the walk of site 7 is still intact here: the
    // head came before it, these two calls give the members, and the next one ends the walk.
    getb4(1, &n, 7);
    getb4(1, &n, 7);
    EXPECT_EQ(getb4(1, &n, 7), 0);
}

// ---- undo and redo ------------------------------------------------------------------

TEST_F(Undo, UndoAndRedoOfANewLine)
{
    ent_undo_step = 1;
    EntityNode* l = store(line(50, 200, 250, 200, 4));
    ASSERT_GT(colour_count(100, row_of(200) - 1, 200, row_of(200) + 1, PALETTE[4]), 50);
    // 0 undoes and 1 redoes. The step's node moves between the drawing and the undo list and is
    // the same node afterwards, so pointers to it stay valid.
    ent_undo_redo(0);
    EXPECT_EQ(ent_list_head, nullptr);
    EXPECT_EQ(ent_undo_head, l);
    EXPECT_EQ(colour_count(100, row_of(200) - 1, 200, row_of(200) + 1, PALETTE[4]), 0);
    EXPECT_EQ(ent_redo_count, 1);
    // The undone line has no cache any more; the redo has to draw it from its geometry.
    EXPECT_EQ(ent_cache(l), nullptr);
    ent_undo_redo(1);
    EXPECT_EQ(ent_list_head, l);
    EXPECT_EQ(ent_undo_head, nullptr);
    EXPECT_GT(colour_count(100, row_of(200) - 1, 200, row_of(200) + 1, PALETTE[4]), 50);
    EXPECT_EQ(ent_redo_count, 0);
    EXPECT_EQ(ent_undo_moves, 2);
    EXPECT_TRUE(messages().empty());
}

// A refused undo or redo reports itself and leaves the position, the move counter and the list
// alone. An undo with an empty list and a redo with nothing undone are both tried.
TEST_F(Undo, NothingToUndoOrRedoLeavesEverythingAsItIs)
{
    ent_undo_redo(0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Nothing to undo");
    ent_undo_step = 3;
    store(line(0, 0, 10, 10));
    ent_undo_redo(1);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1], "Nothing to redo");
    EXPECT_EQ(ent_undo_pos, 0);
    EXPECT_EQ(ent_undo_moves, 0);
    EXPECT_EQ(list_length(ent_list_head), 1);
    // In the 3D view the 3D undo takes the command, the 2D lists stay.
    ent_host.view_3d = [] { return 1; };
    ent_undo_redo(0);
    EXPECT_EQ(list_length(ent_list_head), 1);
    EXPECT_EQ(messages().back(), "Nothing to undo");
}

TEST_F(Undo, EmptyStepsAreSkippedAndABranchFreesWhatCouldBeRedone)
{
    ent_undo_step = 1;
    EntityNode* first = store(line(0, 0, 10, 10));
    ent_undo_step = 4;   // steps 2 and 3 changed nothing
    EntityNode* second = store(line(0, 20, 10, 30));
    ent_undo_redo(0);
    EXPECT_EQ(ent_undo_head, second);
    ent_undo_redo(0);
    EXPECT_EQ(ent_list_head, nullptr);
    EXPECT_EQ(list_length(ent_undo_head), 2);
    // The count goes by step numbers: the second undo passed over 3 and 2 to reach step 1, so all
    // four steps are open for redo although two of them held changes.
    EXPECT_EQ(ent_redo_count, 4);
    ent_undo_redo(1);
    EXPECT_EQ(ent_list_head, first);
    // A new change discards the step that could still be redone.
    store(line(50, 50, 60, 60));
    // The node undone in step 4 is freed with its step, so the pointer second must not be used
    // from here on.
    EXPECT_EQ(ent_redo_count, 0);
    EXPECT_EQ(ent_undo_head, nullptr);
    EXPECT_EQ(list_length(ent_list_head), 2);
}

// The entities under an erased image are drawn again where it was, and only
// there: the older line it crossed is mended, and does not come back over
// a newer line that crosses it elsewhere.
TEST_F(Undo, UndoMendsThePixelsUnderTheErasedImageAndNoOthers)
{
    ent_undo_step = 1;
    store(line(50, 300, 450, 300, 3));
    ent_undo_step = 2;
    store(line(400, 250, 400, 350, 5));
    ent_undo_step = 3;
    store(line(100, 250, 100, 350, 4));
    // A line may land a pixel beside the row computed for it, so the row that really has the
    // colour is looked up before single pixels are compared.
    int row = row_of(300) - 1;
    while (row <= row_of(300) + 1 && rgb_at(200, row) != PALETTE[3]) row++;
    ASSERT_EQ(rgb_at(200, row), PALETTE[3]);
    ASSERT_EQ(rgb_at(400, row), PALETTE[5]);
    ASSERT_EQ(rgb_at(100, row), PALETTE[4]);
    ent_undo_redo(0);
    // The newer line at x = 400 still lies over the horizontal one, whereas at x = 100 the
    // horizontal one shows again where the erased line crossed it.
    EXPECT_EQ(rgb_at(400, row), PALETTE[5]);
    EXPECT_EQ(rgb_at(100, row), PALETTE[3]);
    EXPECT_EQ(colour_count(95, row_of(350), 105, row_of(250), PALETTE[4]), 0);
    ent_undo_redo(1);
    EXPECT_EQ(rgb_at(100, row), PALETTE[4]);
    EXPECT_EQ(rgb_at(400, row), PALETTE[5]);
}

// After an undo or a redo the picture is the one a redraw of the whole
// drawing from its caches gives, over a dense drawing where every pixel an
// erased image leaves is drawn by several older entities: the newest line,
// a colour change and a move of entities deep in the drawing (the version
// that comes back draws over some of the pixels the other leaves), and the
// deletion of several at once.
TEST_F(Undo, UndoAndRedoLeaveThePictureOfAFullRedraw)
{
    // The drawing area on a raster pixmap, as the program's window has it.
    Area& a = area();
    // This pixmap gives direct access to its pixels through bits, which the comparison of whole
    // pictures below reads and copies.
    XDrawableRec* pix = NTCreateRasterPixmap(a.display, nullptr, AREA_W, AREA_H);
    ASSERT_NE(pix->bits, nullptr);
    XSetWindowColormap(a.display, pix, a.colormap);
    XGcRec* gcs[SCR_GC_COUNT];
    for (int i = 0; i < SCR_GC_COUNT; i++) {
        // The mask 0x20 makes XCreateGC take just line_style from the values, where 1 is an on-off
        // dash. The contexts at the two dash indices get it, the others draw solid.
        XGcValuesRec v = {};
        v.line_style = (i == SCR_GC_DASH || i == SCR_GC_ARC_DASH) ? 1 : 0;
        gcs[i] = XCreateGC(a.display, pix, 0x20, &v);
        XSetForeground(a.display, gcs[i], 1);
        XSetBackground(a.display, gcs[i], 0);
    }
    XSetFunction(a.display, gcs[SCR_GC_LABEL], X_GX_XOR);
    XGcRec* clear_gc = XCreateGC(a.display, pix, 0, nullptr);
    XSetForeground(a.display, clear_gc, 0);
    XFillRectangle(a.display, pix, clear_gc, 0, 0, AREA_W, AREA_H);
    // From here on the drawing goes to the new pixmap. It has to be bound back to the shared area
    // before the pixmap is freed.
    scr_x_bind(a.display, pix, gcs);

    // A fixed seed, so that the drawing is repeatable from run to run.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> ux(0, AREA_W), uy(0, AREA_H), d(-40, 40), r(2, 30);
    ent_undo_step = 1;
    for (int i = 0; i < 3000; i++) {
        const double x = ux(rng), y = uy(rng);
        // One entity in ten is an arc. Of these, i = 10 gives an arc to 120 degrees and i = 20 a
        // full circle, alternating from there.
        EntityRecord e = i % 10 == 0 ? make(ENT_ARC, 1 + i % 9, {}, "", {x, y, r(rng), 0, i % 20 ? 360.0 : 120.0})
                                     : line(x, y, x + d(rng), y + d(rng), 1 + i % 9);
        ent_add(1, 1, &e);
    }
    // Pixels that differ from a full redraw, which is then what is shown.
    auto differing = [&] {
        // GDI collects drawing calls in a batch. Without the flush the bits could be read before
        // the last of them have reached the pixmap, and the same holds for the second flush below.
        GdiFlush();
        std::vector<uint32_t> shown(pix->bits, pix->bits + AREA_W * AREA_H);
        XFillRectangle(a.display, pix, clear_gc, 0, 0, AREA_W, AREA_H);
        // Replays the stored caches over the cleared pixmap. Undo and redo are judged against this
        // picture, not against a picture computed anew from the geometry.
        scr_cache_replay_list(view_cv_corners, nullptr, -1);
        scr_line_flush(0, 0, 0);
        GdiFlush();
        int n = 0;
        for (size_t i = 0; i < shown.size(); i++) n += shown[i] != pix->bits[i];
        return n;
    };
    auto middle = [](int from_head) {
        EntityNode* n = ent_list_head;
        // Counts back from the newest entity and gives null if the list is shorter than that.
        for (int k = 0; n && k < from_head; k++) n = n->older;
        return n;
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"the newest line", [] { store(line(100, 100, 300, 200, 2)); }},
        {"a colour change deep in the drawing",
         [&] {
             EntityNode* n = middle(1500);
             EntityRecord old;
             ent_get(&old, n);
             // The new colour differs from the old in every case: 3 becomes 4, and 9 becomes 1.
             n->colour = (int16_t)(1 + old.colour % 9);
             // The node has changed already, so the version for undo comes from the record taken
             // before.
             ent_undo_record_change(n, &old);
             scr_cache_apply(n, 3);
         }},
        {"a move by a few pixels deep in the drawing",
         [&] {
             EntityNode* n = middle(2000);
             while (n->type != ENT_LINE) n = n->older;
             EntityRecord e;
             ent_get(&e, n);
             // Even indices are x and move by 3, odd ones are y and move by 2, so the line is
             // shifted without being deformed.
             for (int k = 0; k < 4; k++) e.reals[k] += k % 2 ? 2 : 3;
             // The old version is saved first. The delete after it frees the node, so without the
             // save the undo would have nothing to bring back.
             ent_undo_save(n);
             ent_delete(n, 1, 1);
             ent_add(1, 1, &e);
         }},
        {"the deletion of five entities",
         [&] {
             for (int k = 0; k < 5; k++) ent_delete(middle(200 + 300 * k), 1, 0);
         }},
    };
    for (const Change& c : changes) {
        // Each change gets a step of its own, so the single undo below takes back that change and
        // not the 3000 entities of step 1.
        ent_undo_step++;
        c.make();
        differing();   // the change itself need not mend what it erased
        ent_undo_redo(0);
        EXPECT_EQ(differing(), 0) << c.what << ": undo";
        ent_undo_redo(1);
        EXPECT_EQ(differing(), 0) << c.what << ": redo";
        // Here undo and redo follow each other without a full redraw in between, so pixels left
        // wrong by the undo are not repaired before the redo works on them.
        ent_undo_redo(0);
        ent_undo_redo(1);
        EXPECT_EQ(differing(), 0) << c.what << ": undo and redo again";
    }
    EXPECT_TRUE(messages().empty());
    // The model is cleared while its pixmap still exists, then the shared area is bound again, and
    // after that the contexts and the pixmap are freed, so nothing bound refers to freed objects.
    drw_clear_model(0);
    scr_x_bind(a.display, a.pixmap, a.gcs);
    for (XGcRec* gc : gcs) XFreeGC(a.display, gc);
    XFreeGC(a.display, clear_gc);
    XFreePixmap(a.display, pix);
}

// A model reset while a node outlives the lists (a pending copy here):
// the versions of the drawing before it are gone for undo, and the steps
// of the next drawing, counted from 1 again, hold only its own.
TEST_F(Undo, StepsAfterAModelResetHoldOnlyTheNewVersions)
{
    ent_undo_step = 1;
    store(line(0, 0, 10, 10));
    EntityNode* b = store(line(0, 20, 10, 30));
    store(line(0, 40, 10, 50));
    // The pending list now has a copy of b, which drw_clear_model leaves there while it frees the
    // drawing.
    ent_pending_copy(b);
    drw_clear_model(0);
    ent_undo_step = 1;
    EntityNode* fresh = store(line(50, 50, 60, 60));
    // Step 1 held three lines before the reset. The undo takes back the one line stored since, and
    // none of the earlier versions turns up in the undo list.
    ent_undo_redo(0);
    EXPECT_EQ(ent_list_head, nullptr);
    EXPECT_EQ(ent_undo_head, fresh);
    EXPECT_EQ(list_length(ent_undo_head), 1);
    ent_undo_redo(1);
    EXPECT_EQ(ent_list_head, fresh);
    EXPECT_EQ(list_length(ent_list_head), 1);
    EntityNode* copy = ent_pending_head;
    // The copy is taken apart by hand: first the link to its twin, then its place in the pending
    // list, then its memory. Freed earlier, it would leave the list pointing at released memory.
    ent_set_twin(copy, nullptr);
    ent_list_unlink(copy);
    ent_node_free(copy);
}

TEST_F(Undo, ColourChangeAndOpenBlockComeBack)
{
    ent_undo_step = 1;
    EntityNode* l = store(line(50, 100, 250, 100, 2));
    ent_undo_step = 2;
    EntityRecord old;
    // The record is taken before the colour changes, as it is what the undo restores.
    ent_get(&old, l);
    ent_undo_record_change(l, &old);
    // The image goes before the colour changes and is drawn again after it, so no pixel of colour
    // 2 is left under the new line.
    scr_cache_drop(l);
    l->colour = 5;
    ent_draw_visible(l);
    EXPECT_GT(colour_count(100, row_of(100) - 1, 200, row_of(100) + 1, PALETTE[5]), 50);
    ent_undo_redo(0);
    ASSERT_NE(ent_list_head, nullptr);
    EXPECT_EQ(ent_list_head->colour, 2);
    EXPECT_EQ(ent_real(ent_list_head, 2), 250.0);
    EXPECT_GT(colour_count(100, row_of(100) - 1, 200, row_of(100) + 1, PALETTE[2]), 50);
    EXPECT_EQ(colour_count(100, row_of(100) - 1, 200, row_of(100) + 1, PALETTE[5]), 0);

}

TEST_F(Undo, UndoAndRedoStepOutOfAndIntoAnOpenBlock)
{
    ent_undo_step = 1;
    EntityNode* head = block_of(1, 200);
    EntityNode* member = head->older;
    // Opened for editing in step 2, as the editing command does it.
    ent_undo_step = 2;
    // Saves the closed version before the marks go on. The opened nodes are then stamped with step
    // 2, so undoing that step exchanges them for the saved version.
    ent_undo_save(head);
    head->colour |= 0x40;
    member->colour |= 0x40;
    ent_undo_stamp_created(head);
    ent_undo_stamp_created(member);
    blk_open_kind = 1;
    blk_open_head = head;
    ent_undo_redo(0);
    EXPECT_EQ(blk_open_kind, 0);
    // The head of the list is now the saved version, another node without the mark 0x40. The redo
    // brings back the original node, and blk_open_head points at it again.
    EXPECT_NE(ent_list_head, head);
    EXPECT_EQ(ent_list_head->colour & 0x40, 0);
    ent_undo_redo(1);
    EXPECT_EQ(blk_open_kind, 1);
    EXPECT_EQ(blk_open_head, head);
    EXPECT_EQ(ent_list_head, head);
}

// ---- pending edits ------------------------------------------------------------------

TEST_F(Pending, CommitIsOneStepThatOneUndoTakesBackWhole)
{
    ent_undo_step = 1;
    EntityNode* a = store(line(50, 100, 150, 100, 3));
    EntityNode* b = store(line(50, 300, 150, 300, 3));
    ent_select_toggle(0, a, 1);
    ent_select_toggle(0, b, 1);
    // Makes a copy of each selected entity in the pending list and ties the two together as twins.
    // The drawing's own nodes are edited, and the copies have the state from before.
    ent_pending_mark(1);
    EXPECT_EQ(list_length(ent_pending_head), 2);
    EXPECT_EQ(a->pending & 0x06, 0x06);
    EXPECT_EQ(ent_twin(ent_twin(a)), a);
    // Reals 1 and 3 are the y values of the two ends, so the line moves up by 40. The image is
    // dropped before the move and drawn after it.
    for (EntityNode* n : {a, b}) {
        scr_cache_drop(n);
        ent_set_real(n, 1, ent_real(n, 1) + 40);
        ent_set_real(n, 3, ent_real(n, 3) + 40);
        ent_draw_cache(n);
    }
    int step = ent_undo_step;
    ent_pending_finish(1);
    EXPECT_EQ(ent_undo_step, step + 1);
    EXPECT_EQ(ent_pending_head, nullptr);
    // The copies have moved from the pending list to the undo list, where they serve as the old
    // versions of the new step.
    EXPECT_EQ(list_length(ent_undo_head), 2);
    EXPECT_EQ(a->created_step, step + 1);
    EXPECT_EQ(ent_twin(a), nullptr);
    ent_pending_clear(1);
    ent_undo_redo(0);
    std::vector<double> ys;
    // Undo need not put the lines back in their old order, so their y values are sorted before the
    // comparison.
    for (EntityNode* n = ent_list_head; n; n = n->older) ys.push_back(ent_real(n, 1));
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, (std::vector<double>{100, 300}));
    EXPECT_GT(colour_count(80, row_of(100) - 1, 120, row_of(100) + 1, PALETTE[3]), 20);
    EXPECT_EQ(colour_count(80, row_of(140) - 1, 120, row_of(140) + 1, PALETTE[3]), 0);
}

TEST_F(Pending, CancelRestoresGeometryStateAndImage)
{
    EntityNode* a = store(line(50, 100, 150, 100, 3));
    ent_select_toggle(0, a, 2);
    ent_pending_mark(1);
    scr_cache_drop(a);
    ent_set_real(a, 1, 160);
    ent_set_real(a, 3, 160);
    ent_draw_cache(a);
    scr_cache_drop(a);   // the drag erased its image
    // -1 cancels: the geometry comes back from the copy and the line is drawn again. The copy
    // stays in the pending list, so ent_pending_clear has to follow.
    ent_pending_finish(-1);
    EXPECT_EQ(ent_real(a, 1), 100.0);
    EXPECT_EQ(ent_twin(a), nullptr);
    EXPECT_EQ(a->pending & 0x07, 0);
    EXPECT_EQ(a->state & ENT_SELECTED, 0);   // the copy's state
    EXPECT_EQ(a->state & ENT_ON_SCREEN, ENT_ON_SCREEN);
    EXPECT_GT(colour_count(80, row_of(100) - 1, 120, row_of(100) + 1, PALETTE[3]), 20);
    EXPECT_EQ(list_length(ent_pending_head), 1);   // until cleared
    ent_pending_clear(1);
    EXPECT_EQ(ent_pending_head, nullptr);
}

TEST_F(Pending, AMemberTakesItsWholeBlockAlong)
{
    EntityNode* head = block_of(2, 100);
    EntityNode* member = head->older->older;
    store(line(0, 0, 20, 20));
    ent_select_toggle(0, member, 1);
    ent_pending_mark(1);
    // One selected member brings copies of the head, the other member and itself; the free line is
    // not touched. The other member has bit 0x02 as well, so the block can be edited as a unit.
    EXPECT_EQ(list_length(ent_pending_head), 3);
    EXPECT_EQ(head->pending & 0x06, 0x06);
    EXPECT_EQ(head->older->pending & 0x02, 0x02);
    EXPECT_EQ(member->pending & 0x06, 0x06);
    EXPECT_EQ(ent_list_head->pending, 0);
    ent_pending_finish(-1);
    ent_pending_clear(1);

    EntityRefList *first = nullptr, *last = nullptr;
    ent_reflist_push(&first, &last, head);
    ent_reflist_push(&first, &last, member);
    // The push adds at the front: the entry pushed last is first, and last still points at the one
    // pushed into the empty list.
    EXPECT_EQ(first->node, member);
    EXPECT_EQ(last->node, head);
    first->data = std::malloc(16);
    ent_reflist_free(first);
}

// ---- reset and clearing -----------------------------------------------------------------

TEST_F(Model, ResetKeepsMarksOf1024To4096AndFreesOthers)
{
    // Three marks with ids on both sides of the kept range: 2000 lies within 1024 to 4096 and
    // stays, while 5 and 32005 fall outside and are removed together with their images.
    scr_mark_plus(2000, 100, 100);
    scr_mark_box(32005, 300, 200);
    scr_mark_xcross(5, 400, 300);
    ASSERT_GT(colour_count(290, row_of(210), 310, row_of(190), PALETTE[HIGHLIGHT]), 0);
    EntityNode* l = store(line(0, 0, 50, 50));
    ent_select_toggle(0, l, 1);
    drw_reset_transient();
    ASSERT_NE(scr_mark_list, nullptr);
    EXPECT_EQ(scr_mark_list->id, 2000);
    EXPECT_EQ(scr_mark_list->next, nullptr);
    EXPECT_EQ(colour_count(290, row_of(210), 310, row_of(190), PALETTE[HIGHLIGHT]), 0);
    EXPECT_GT(colour_count(90, row_of(110), 110, row_of(90), PALETTE[HIGHLIGHT]), 0);
    EXPECT_EQ(ent_selected_count, 0);
    EXPECT_EQ(l->state & ENT_SELECTED, 0);
}

TEST_F(Model, ClearingTheEntitiesKeepsTheStepAndAFullClearResetsIt)
{
    int areas = 0;
    // The lambda captures nothing, so it reaches the local counter through this static pointer,
    // which is set again at each run.
    static int* cleared;
    cleared = &areas;
    ent_host.clear_area = [] { ++*cleared; };
    ent_undo_step = 6;
    store(line(0, 0, 10, 10));
    // Leaves one node in the undo list and the next store puts one in the drawing, so the clear
    // has to empty both lists.
    ent_delete(ent_list_head, 1, 0);
    store(line(0, 0, 20, 10));
    // Mode 8 empties the lists and keeps step 6, mode 0 also sets the step back to 0, and of the
    // modes tried here just mode 1 calls the host to clear the drawing area.
    drw_clear_model(8);
    EXPECT_EQ(ent_list_head, nullptr);
    EXPECT_EQ(ent_undo_head, nullptr);
    EXPECT_EQ(ent_undo_step, 6);
    EXPECT_EQ(areas, 0);
    store(line(0, 0, 20, 10));
    drw_clear_model(0);
    EXPECT_EQ(ent_list_head, nullptr);
    EXPECT_EQ(ent_undo_step, 0);
    EXPECT_EQ(areas, 0);
    drw_clear_model(1);
    EXPECT_EQ(areas, 1);
}

}  // namespace
