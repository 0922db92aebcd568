// Dialog descriptions, string lists and the item access operations, on
// forms that are not shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/con_reader.h"
#include "ui/dlg.h"
#include "ui/dlg_internal.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"
#include "ui/win_screen.h"

namespace {

// The cast is unchecked: T has to match the kind of item i. Adders take the address of the form
// pointer because a growing block can be replaced, so a record fetched before an add may be stale
// after it.
template <class T> T* item(DialogForm* f, int i) { return reinterpret_cast<T*>(dlg_item_at(f, i)); }

// Owns a form that is not shown, so plain free is enough and no window has to be closed. Tests
// pass &g.f to the adders, and the destructor then frees the block as it stands at the end, not
// the one dlg_new returned.
struct FormGuard {
    DialogForm* f;
    explicit FormGuard(const char* title = "Test") : f(dlg_new(title)) {}
    ~FormGuard() { free(f); }
};

}   // namespace

TEST(DlgForm, LabelsKeepTheirReservedLengthAndTwoLineTextsSplitAtABlank)
{
    FormGuard g;
    std::string hundred(100, 'x');
    int a = dlg_add_label(&g.f, hundred.c_str(), -1, -1);
    // A label keeps at most 79 characters; the other 21 of the hundred are dropped.
    EXPECT_EQ(strlen(item<DlgLabel>(g.f, a)->text), 79u);
    int b = dlg_add_label(&g.f, "short", -1, -1);
    EXPECT_EQ(dlg_add_label(&g.f, "longer text", -1, b), b);
    // The label was added with five characters, and a rewrite with width -1 keeps that room, so
    // "longer text" is cut to "longe".
    EXPECT_STREQ(item<DlgLabel>(g.f, b)->text, "longe");
    // Two items exist at this point, so index 9 names none and is refused.
    EXPECT_EQ(dlg_add_label(&g.f, "x", -1, 9), -1);

    // The blank at position 0 is no use as a split, since line one would be empty. The 60
    // characters are cut hard at 39, one below the width of 40, and line two stays empty.
    std::string only_leading_blank = " " + std::string(59, 'y');
    int t = dlg_add_text(&g.f, only_leading_blank.c_str(), 40, -1);
    EXPECT_EQ(std::string(item<DlgText>(g.f, t)->line1), only_leading_blank.substr(0, 39));
    EXPECT_STREQ(item<DlgText>(g.f, t)->line2, "");
    // Width 8 leaves seven characters for a line. "aaa bbb" has exactly seven, and the blank at
    // the split goes to neither line.
    int u = dlg_add_text(&g.f, "aaa bbb ccc", 8, -1);
    EXPECT_STREQ(item<DlgText>(g.f, u)->line1, "aaa bbb");
    EXPECT_STREQ(item<DlgText>(g.f, u)->line2, "ccc");
    int v = dlg_add_text(&g.f, "fits", 40, -1);
    EXPECT_STREQ(item<DlgText>(g.f, v)->line1, "fits");
}

TEST(DlgForm, ButtonsTakeWidthsDefaultsAndRows)
{
    FormGuard g;
    // A stack count of -1 turns the next argument into a fixed caption width, so "OK" is padded
    // with blanks to 10 characters. The 7 and 7 given for the row come out as 1 and 1.
    int fixed = dlg_add_button(&g.f, 3, "OK", "", -1, 10, 7, 7, 0, -1);
    DlgButton* b = item<DlgButton>(g.f, fixed);
    EXPECT_STREQ(b->caption, "OK        ");
    EXPECT_EQ(b->stack_count, 0);
    EXPECT_EQ(b->row_count, 1);
    EXPECT_EQ(b->row_position, 1);

    int first = dlg_add_button(&g.f, 3, "A", "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    // Cleared by hand, so that the check below shows that losing the focus set the bit again.
    item<DlgButton>(g.f, first)->h.flags &= ~DLG_F_CHANGED;
    int second = dlg_add_button(&g.f, 3, "B", "", 0, 0, 2, 2, DLG_F_FOCUS, -1);
    EXPECT_FALSE(item<DlgButton>(g.f, first)->h.flags & DLG_F_FOCUS);
    EXPECT_TRUE(item<DlgButton>(g.f, first)->h.flags & DLG_F_LOST_FOCUS);
    EXPECT_TRUE(item<DlgButton>(g.f, first)->h.flags & DLG_F_CHANGED);
    EXPECT_TRUE(item<DlgButton>(g.f, second)->h.flags & DLG_F_FOCUS);
    EXPECT_EQ(dlg_default_item(g.f), second);

    // A stack of 3 rules out the row, whose count becomes 0 although 1 was passed. The checked bit
    // also sets the state to 1.
    int box = dlg_add_button(&g.f, 1, "", "stacked", 3, 1, 1, 1, DLG_F_CHECKED, -1);
    DlgButton* c = item<DlgButton>(g.f, box);
    EXPECT_EQ(c->row_count, 0);
    EXPECT_EQ(c->h.state, 1);
    // A modify without the checked bit clears the state and says so.
    dlg_set_button(g.f, 0, box);
    EXPECT_EQ(c->h.state, 0);
    EXPECT_TRUE(c->h.flags & DLG_F_STATE_CLEARED);
    EXPECT_STREQ(c->text, "stacked");
    // The kinds are 1 for a check box, 2 for a radio button and 3 for a push button; 4 is refused.
    EXPECT_EQ(dlg_add_button(&g.f, 4, "", "", 0, 0, 0, 0, 0, -1), -1);
}

TEST(DlgForm, ListsSlidersFieldsPicturesAndSamplesClampTheirValues)
{
    FormGuard g;
    // Top 15 is pulled back to 8, the last top that still fills 12 rows from 20 entries (20 - 12).
    // A state of -1 means that no entry is selected.
    int l = dlg_add_choice_list(&g.f, "", "t", 10, 12, 15, 20, 0, 0, 0, -1);
    EXPECT_EQ(item<DlgList>(g.f, l)->top, 8);
    EXPECT_EQ(item<DlgList>(g.f, l)->h.state, -1);
    // Five entries fit into 12 rows, so the list cannot scroll and top 3 becomes 0. The 8 is kept
    // apart from the mode, in name_mode.
    int m = dlg_add_choice_list(&g.f, "", "t", 10, 12, 3, 5, 8, 0, 0, -1);
    EXPECT_EQ(item<DlgList>(g.f, m)->top, 0);
    EXPECT_EQ(item<DlgList>(g.f, m)->mode, 0);
    EXPECT_EQ(item<DlgChoiceList>(g.f, m)->name_mode, 8);
    int t = dlg_add_text_list(&g.f, "", 10, 4, 0, -3, 1, nullptr, -1);
    EXPECT_EQ(item<DlgList>(g.f, t)->mode, 2);
    EXPECT_EQ(item<DlgList>(g.f, t)->entry_count, 0);

    // The value 80 lies above the maximum 63 and is stored as 63. The rewrite below passes -5,
    // which ends at the lower bound 0.
    int s = dlg_add_slider(&g.f, "S", 0, 63, 80, 20, 0, 0, 1, 0, 0, -1);
    EXPECT_EQ(item<DlgSlider>(g.f, s)->value, 63);
    dlg_add_slider(&g.f, "S", 0, 0, -5, 0, 1, 0, 0, 0, 0, s);
    EXPECT_EQ(item<DlgSlider>(g.f, s)->value, 0);
    EXPECT_TRUE(item<DlgSlider>(g.f, s)->h.flags & DLG_F_SLIDER_MOVED);
    int z = dlg_add_slider(&g.f, "Z", 0, 10, 5, 10, 0, 0, 0, 0, 0, -1);
    EXPECT_EQ(item<DlgSlider>(g.f, z)->divisor, 1);   // no division by zero in its value text

    int f = dlg_add_field(&g.f, "Label", "text", 3, 0, 0, 0, 0, -1);
    EXPECT_EQ(item<DlgField>(g.f, f)->width, 6);
    EXPECT_EQ(item<DlgField>(g.f, f)->cursor, -1);
    // A group position of -1 makes the number before it a fixed label width, here 5, and the label
    // is cut to fit.
    int fixed = dlg_add_field(&g.f, "A long label", "", 10, 0, 5, -1, 0, -1);
    EXPECT_EQ(item<DlgField>(g.f, fixed)->label_length, 5);
    EXPECT_STREQ(item<DlgField>(g.f, fixed)->label, "A lon");

    EXPECT_GE(dlg_add_picture(&g.f, "**", 10, 5, 0, 1, 0, -1), 0);
    EXPECT_EQ(dlg_add_picture(&g.f, "no such drawing.dwb", 10, 5, 0, 1, 0, -1), -1);

    // The sample kinds differ in their lowest value: kind 1 keeps 0, while kind 2 raises it to 1.
    // A negative value becomes 1 for kind 1 as well.
    int c = dlg_add_sample(&g.f, 1, 0, -1);
    EXPECT_EQ(item<DlgSample>(g.f, c)->sample_value, 0);
    int lt = dlg_add_sample(&g.f, 2, 0, -1);
    EXPECT_EQ(item<DlgSample>(g.f, lt)->sample_value, 1);
    dlg_add_sample(&g.f, 1, -4, c);
    EXPECT_EQ(item<DlgSample>(g.f, c)->sample_value, 1);
    int p = dlg_add_progress(&g.f, 130, 37, -1);
    EXPECT_EQ(item<DlgProgress>(g.f, p)->percent, 100);
    dlg_add_progress(&g.f, -3, 0, p);
    EXPECT_EQ(item<DlgProgress>(g.f, p)->percent, 0);
}

// An index naming an item of another kind changes nothing.
TEST(DlgForm, AnIndexOfAnotherKindIsRefused)
{
    FormGuard g;
    int label = dlg_add_label(&g.f, "keep me", -1, -1);
    int check = dlg_add_button(&g.f, 1, "", "box", 0, 0, 0, 0, 0, -1);
    // A copy of the whole record, header included, so that the memcmp below notices if a refused
    // call changed a flag or a length before giving up.
    DlgLabel before = *item<DlgLabel>(g.f, label);
    EXPECT_EQ(dlg_add_text(&g.f, "t", 40, label), -1);
    EXPECT_EQ(dlg_add_button(&g.f, 3, "b", "", 0, 0, 0, 0, DLG_F_FOCUS, label), -1);
    EXPECT_EQ(dlg_add_text_list(&g.f, "", 10, 3, 0, 0, 0, nullptr, label), -1);
    EXPECT_EQ(dlg_add_choice_list(&g.f, "", "t", 10, 3, 0, 0, 0, 0, 0, label), -1);
    EXPECT_EQ(dlg_add_slider(&g.f, "s", 0, 9, 3, 10, 1, 0, 1, 0, 0, label), -1);
    EXPECT_EQ(dlg_add_field(&g.f, "f", "t", 9, 0, 0, 0, 0, label), -1);
    EXPECT_EQ(dlg_add_picture(&g.f, "**", 9, 9, 0, 0, 0, label), -1);
    EXPECT_EQ(dlg_add_canvas(&g.f, 9, 9, 0, 0, 0, label), -1);
    EXPECT_EQ(dlg_add_sample(&g.f, 1, 3, label), -1);
    EXPECT_EQ(dlg_add_progress(&g.f, 50, 10, label), -1);
    EXPECT_EQ(dlg_add_label(&g.f, "other", -1, check), -1);
    EXPECT_EQ(memcmp(&before, item<DlgLabel>(g.f, label), sizeof before), 0);
    // Check boxes, radio buttons and push buttons are one for the button adder.
    EXPECT_EQ(dlg_add_button(&g.f, 3, "", "", 0, 0, 0, 0, DLG_F_CHECKED, check), check);
    // The rewrite passed kind 3 to an item added as kind 1. State 1 shows that the call took
    // effect and did not merely return the index.
    EXPECT_EQ(item<DlgButton>(g.f, check)->h.state, 1);
    // Guests: a label or sample after a label, button or sample.
    int sample = dlg_add_sample(&g.f, 1, 4, -1);
    // The guest comes first and the host second. A button cannot be a guest, so this order is
    // refused, while the sample may follow the check box.
    EXPECT_EQ(dlg_attach_label(&g.f, check, label), -1);
    EXPECT_EQ(dlg_attach_label(&g.f, sample, check), 1);
    EXPECT_EQ(item<DlgButton>(g.f, check)->h.guest_indent, 5);
    EXPECT_EQ(item<DlgSample>(g.f, sample)->h.x, -1);
    int has_colour = 0;
    // The answer is one more than the stored indent, 6 against 5, and has_colour reports the
    // attached sample.
    EXPECT_EQ(dlg_guest_indent(g.f, dlg_item_at(g.f, check), &has_colour), 6);
    EXPECT_EQ(has_colour, 1);
}

TEST(DlgForm, TheBlockGrowsOnlyWhenTheRecordAndFourBytesDoNotFit)
{
    for (int short_by : {0, 1}) {
        FormGuard g;
        // Leaves room for exactly one label record and 4 bytes, or for one byte less when short_by
        // is 1. The first case has to fit as it is; the second has to grow by one DLG_BLOCK_STEP.
        g.f->used = g.f->capacity - (int)(sizeof(DlgLabel) + 4) + short_by;
        int capacity = g.f->capacity;
        DialogForm* f = g.f;
        // Where the new record should land. It is read only if the block did not grow, because
        // growing may move the block and leave this pointer stale.
        DialogItem* at = (DialogItem*)((char*)f + f->used);
        f->item_count = 0;
        dlg_add_label(&g.f, "x", -1, -1);
        EXPECT_EQ(g.f->capacity, capacity + (short_by ? DLG_BLOCK_STEP : 0)) << short_by;
        if (!short_by) {
            EXPECT_EQ(at->kind, DLG_LABEL);
        }
    }
    FormGuard g;
    for (int i = 0; i < 200; i++) dlg_add_field(&g.f, "field", "some text", 20, i, 0, 0, 0, -1);
    EXPECT_EQ(g.f->item_count, 200);
    EXPECT_LE(g.f->used, g.f->capacity);
    EXPECT_EQ(item<DlgField>(g.f, 199)->value, 199);
}

TEST(DlgStrlist, EntriesLieEndToEndAndTheBlockGrowsAsNeeded)
{
    char* list = nullptr;
    dlg_strlist_add(&list, 0, "a");
    dlg_strlist_add(&list, 1, "bc");
    // The answer is the number of bytes in use with the terminators: 2 for "a", 3 for "bc" and 1
    // for the empty entry.
    EXPECT_EQ(dlg_strlist_add(&list, 2, ""), 6);
    EXPECT_EQ(memcmp(list, "a\0bc\0\0", 6), 0);
    free(list);

    int capacity = 0, length = 0;
    char* at = nullptr;
    // 2039 characters and the terminator make 2040 bytes, which still fit into 2048. The next 21
    // bytes bring the length to 2061 and force the growth to 4096.
    dlg_strlist_add_at(&at, 0, std::string(2039, 'q').c_str(), &capacity, &length);
    EXPECT_EQ(length, 2040);
    EXPECT_EQ(capacity, 2048);
    dlg_strlist_add_at(&at, 1, std::string(20, 'r').c_str(), &capacity, &length);
    EXPECT_EQ(capacity, 4096);
    // A text longer than one growth step still fits whole.
    std::string big(5000, 's');
    // The text needs 5001 bytes behind the 2061 in use, 7062 together. One more step of 2048 would
    // reach only 6144, so the growth has to go on until the text fits.
    dlg_strlist_add_at(&at, 1, big.c_str(), &capacity, &length);
    EXPECT_GE(capacity, length);
    EXPECT_EQ(std::string(at + 2061), big);
    free(at);

    char* unique = nullptr;
    int count = 0;
    dlg_strlist_add_unique(&unique, &count, "Name");
    dlg_strlist_add_unique(&unique, &count, "Name");
    EXPECT_EQ(count, 1);
    dlg_strlist_add_unique(&unique, &count, "name");
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(dlg_strlist_entry(unique, count, 1), "name");
    free(unique);
}

TEST(DlgStrlist, UniqueEntriesAreToldApartByTheirFirst239Characters)
{
    // The two lengths put a differing character on either side of the limit: after a238 it is
    // number 239 and counts, after a239 it is number 240 and is ignored.
    const std::string a238(238, 'a'), a239(239, 'a');
    struct Case {
        const char* what;
        std::string before, text;
        bool added;
    } cases[] = {
        {"the same text", "Name", "Name", false},
        {"case counts", "Name", "name", true},
        {"a shorter text", "abc", "ab", true},
        {"a longer text", "abc", "abcd", true},
        {"an empty text beside an empty entry", "", "", false},
        {"a difference at character 239", a238 + "x", a238 + "y", true},
        {"a difference behind character 239", a239 + "x", a239 + "y", false},
        {"an entry of the first 239 characters", a239, a239 + "tail", false},
        {"a text of the first 239 characters", a239 + "tail", a239, false},
        {"a text of the first 238 characters", a238 + "b", a238, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char* list = nullptr;
        int count = 0;
        // An unrelated entry goes in first, so the entry to be matched is not at the start of the
        // block and the search has to step over one.
        EXPECT_EQ(dlg_strlist_add_unique(&list, &count, "first"), 1);
        dlg_strlist_add_unique(&list, &count, c.before.c_str());
        ASSERT_EQ(count, 2);
        EXPECT_EQ(dlg_strlist_add_unique(&list, &count, c.text.c_str()), c.added ? 3 : 2);
        EXPECT_EQ(count, c.added ? 3 : 2);
        // The entry keeps what lies past the compared part: a239 + "x" reads back with all its 240
        // characters.
        EXPECT_EQ(dlg_strlist_entry(list, count, 1), c.before);
        if (c.added) EXPECT_EQ(dlg_strlist_entry(list, count, 2), c.text);
        free(list);
    }
}

TEST(DlgStrlist, ABigListKeepsEveryEntryAndStartsAfreshOnAZeroContinueFlag)
{
    char* list = nullptr;
    dlg_strlist_add_big(&list, 0, "a");
    dlg_strlist_add_big(&list, 1, "bc");
    EXPECT_EQ(dlg_strlist_add_big(&list, 1, ""), 6);
    EXPECT_EQ(memcmp(list, "a\0bc\0\0", 6), 0);
    free(list);

    // Rows of varying length, some longer than the first block, so that the
    // block grows many times and across whole steps at once.
    auto row = [](int i) {
        std::string r = "row " + std::to_string(i);
        if (i % 100000 == 7) r += std::string(40000, 'w');
        return r;
    };
    // About 11 million bytes in all, well within the int that carries the length. Rows 7, 100007
    // and so on up to 900007 are the ten long ones.
    const int rows = 1000000;
    size_t expected = 0;
    int length = 0;
    for (int i = 0; i < rows; i++) {
        // The flag is 0 for the first row only. It starts a new list without using the old
        // pointer, whose block was freed above.
        length = dlg_strlist_add_big(&list, i > 0, row(i).c_str());
        expected += row(i).size() + 1;
        // Stops at the first wrong length, so the ASSERT below reports the row where it went wrong
        // and not a million later ones.
        if ((size_t)length != expected) break;
    }
    ASSERT_EQ((size_t)length, expected);
    const char* p = list;
    int wrong = 0;
    for (int i = 0; i < rows; i++, p += strlen(p) + 1)
        if (row(i) != p) wrong++;
    EXPECT_EQ(wrong, 0);
    free(list);

    EXPECT_EQ(dlg_strlist_add_big(&list, 0, "again"), 6);
    EXPECT_STREQ(list, "again");
    free(list);
}

TEST(DlgAccess, ValuesFlagsAndTheFocusOfFields)
{
    FormGuard g;
    int push = dlg_add_button(&g.f, 3, "P", "", 0, 0, 0, 0, 0, -1);
    item<DlgButton>(g.f, push)->h.state = 1;
    item<DlgButton>(g.f, push)->h.flags |= DLG_F_FIRED;
    int32_t v = 0;
    // Reading with DLG_WHAT_RESET takes the press away: state and flags go back to 0, so the same
    // press is not reported twice.
    EXPECT_EQ(dlg_get_value(g.f, &v, nullptr, DLG_WHAT_STATE | DLG_WHAT_RESET, push), 1);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(item<DlgButton>(g.f, push)->h.state, 0);
    EXPECT_EQ(item<DlgButton>(g.f, push)->h.flags, 0);
    EXPECT_EQ(dlg_get_value(g.f, &v, nullptr, DLG_WHAT_TEXT, push), -1);

    std::string thirty(30, 't');
    int check = dlg_add_button(&g.f, 1, "", thirty.c_str(), 0, 0, 0, 0, 0, -1);
    EXPECT_EQ(dlg_set_item_flags(g.f, check, 0x22), 1);
    EXPECT_TRUE(item<DlgButton>(g.f, check)->h.flags & DLG_F_DISABLED);
    EXPECT_FALSE(item<DlgButton>(g.f, check)->h.flags & DLG_F_FOCUS);
    EXPECT_EQ(std::string(item<DlgButton>(g.f, check)->text), thirty);

    int a = dlg_add_field(&g.f, "a", "1", 8, 0, 0, 0, DLG_F_FOCUS, -1);
    int disabled = dlg_add_field(&g.f, "b", "2", 8, 0, 0, 0, DLG_F_DISABLED, -1);
    int c = dlg_add_field(&g.f, "c", "3", 8, 0, 0, 0, 0, -1);
    EXPECT_EQ(dlg_focus_next_field(g.f, 0), c);   // the disabled field is passed over
    EXPECT_FALSE(dlg_item_at(g.f, disabled)->flags & DLG_F_FOCUS);
    // The search does not wrap. Behind c there is no further field, so the answer is -1 and c
    // keeps the focus; direction 1 then goes back past the disabled field to a.
    EXPECT_EQ(dlg_focus_next_field(g.f, 0), -1);
    EXPECT_TRUE(dlg_item_at(g.f, c)->flags & DLG_F_FOCUS);
    EXPECT_EQ(dlg_focus_next_field(g.f, 1), a);
    char text[DLG_TEXT_SIZE];
    EXPECT_EQ(dlg_get_value(g.f, nullptr, text, DLG_WHAT_TEXT, a), 1);
    EXPECT_STREQ(text, "1");

    // Column 9 leaves a 0 in the table, and column 2 brings the table's count to 3.
    dlg_set_item_column(g.f, a, 9);
    EXPECT_EQ(g.f->column_table->entry[a][0], 0);
    dlg_set_item_column(g.f, c, 2);
    EXPECT_EQ(g.f->column_table->count, 3);
    // The column table is a block of its own that freeing the form does not release. The pointer
    // is cleared so that the form no longer refers to it.
    free(g.f->column_table);
    g.f->column_table = nullptr;
}

TEST(DlgAccess, CheckCancelEndsTheTurnAsTheFlagsSay)
{
    struct Case {
        uint8_t go_on, back;
        int fired, mode_after;
        uint8_t go_on_after, back_after;
    } cases[] = {
        {1, 0, 3, 1, 1, 0},   // nothing happened
        {0, 0, 3, 0, 0, 0},   // a cancel: the next call closes
        {0, 1, 5, 0, 0, 1},   // this dialog's own Back button
        {0, 1, 3, 1, 1, 0},   // a box's Back inside the turn: the dialog goes on
        {0, 1, -1, 0, 0, 1},  // left by the step-back key
    };
    for (const Case& c : cases) {
        sys_go_on = c.go_on;
        inp_back = c.back;
        int mode = 1;
        // Item 5 stands for the dialog's own Back button. In the fourth case inp_back is set but
        // item 3 fired, so the step back belonged to a box inside the turn: both globals are put
        // back and mode stays 1.
        EXPECT_EQ(dlg_check_cancel(&mode, c.fired, 5, 1), 1);
        EXPECT_EQ(mode, c.mode_after) << c.fired;
        EXPECT_EQ(sys_go_on, c.go_on_after) << c.fired;
        EXPECT_EQ(inp_back, c.back_after) << c.fired;
    }
    sys_go_on = 1;
    inp_back = 0;
}
