// The dialog engine on real windows: layout, the answer protocol, keys,
// clicks, the field editor, lists, boxes, the progress window and macro
// playback and recording.  Answers come as messages posted to the windows,
// by the test itself or by a user on another thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_text.h"
#include "ui/dlg.h"
#include "ui/dlg_internal.h"
#include "ui/dlg_macro.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace {

// The cast is unchecked, so T has to match the item's kind. Fetch records after the last item is
// added, since an add may move the whole form.
template <class T> T* item(DialogForm* f, int i) { return reinterpret_cast<T*>(dlg_item_at(f, i)); }

int slot_of(DialogForm* f) { return dlg_slot_of(f); }
// Only for a form that is on the screen. A form without a window has slot -1, which is no valid
// index into the registry.
XDrawableRec* window_of(DialogForm* f) { return win_registry[slot_of(f)].window; }

// The conventional button row under a row break.
struct Row {
    // Item numbers within the form, as dlg_turn reports them.
    int ok, back, cancel;
};
// The row break takes an item number of its own, so it is item ok - 1. OK gets the focus, which is
// why Enter in an otherwise untouched form answers with OK.
Row add_row(DialogForm** f)
{
    dlg_add_row_break(f);
    Row r;
    r.ok = dlg_add_button(f, 3, "OK", "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    r.back = dlg_add_button(f, 3, "Back", "", 0, 0, 3, 2, 0, -1);
    r.cancel = dlg_add_button(f, 3, "Cancel", "", 0, 0, 3, 3, 0, -1);
    return r;
}

int mid_x(const DlgBox& b) { return (b.x0 + b.x1) / 2; }
int mid_y(const DlgBox& b) { return (b.y0 + b.y1) / 2; }

// The engine keeps its state in globals: open dialogs, the break and step-back flags, the macro
// state and the overwrite mode. The fixture resets them on both sides of a test, so that one
// test's leftovers do not answer the next one's dialog.
class Dlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The boxes' texts come from the catalogue the build generates.
        if (!msg_count) {
            const char* bin = getenv("QUORLIN_BINARY_DIR");
            ASSERT_EQ(msg_load_file((std::string(bin ? bin : ".") + "/lang/estr.en").c_str()), 0);
        }
        reset_flags();
        mac_playing = mac_recording = 0;
        dlg_macro_source_clear();
        input_timing_choice1 = 0;
        dlg_overwrite = 0;
    }
    void TearDown() override
    {
        // Closes what a test left open, so a test may end with its forms still shown.
        dlg_close_all();
        mac_playing = mac_recording = 0;
        dlg_macro_source_clear();
        reset_flags();
        dlg_overwrite = 0;
    }
    static void reset_flags()
    {
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = 0;
        cmd_pending_text[0] = 0;
    }
    // Mode 2 puts the form on the screen and returns without waiting for input: the form is open
    // (1), nothing has fired (-1), and the mode for the next turn is 1. A test has to call this
    // before posting input, because the window does not exist earlier.
    static DialogForm* show(DialogForm* f)
    {
        Turn t = dlg_turn(f, 2);
        EXPECT_EQ(t.result, 1);
        EXPECT_EQ(t.item, -1);
        EXPECT_EQ(t.mode, 1);
        return f;
    }
};

}   // namespace

// ------------------------------------------------------------ layout

TEST_F(Dlg, ALabelOfTwentyCharactersMakesAWindowOfTwentyTwoCells)
{
    DialogForm* f = dlg_new("Twenty");
    dlg_add_label(&f, "WWWWWWWWWWWWWWWWWWWW", -1, -1);
    show(f);
    int slot = slot_of(f);
    ASSERT_GT(slot, 4);
    // The 20 characters of the label and one cell on either side.
    EXPECT_EQ(win_registry[slot].width, 22 * char_width);
    RECT r;
    GetClientRect(win_registry[slot].window->hwnd, &r);
    EXPECT_EQ(r.right, 22 * char_width);
    // Mode 0 closes the form, which gives result 0 and leaves the form without a slot.
    EXPECT_EQ(dlg_turn(f, 0).result, 0);
    EXPECT_EQ(slot_of(f), -1);
}

TEST_F(Dlg, OkBackAndCancelStandInOneCentredRowTwelvePixelsApart)
{
    DialogForm* f = dlg_new("Row");
    // The label is wider than the three buttons together, so the row has room on both sides and
    // its centring can be measured.
    dlg_add_label(&f, std::string(40, 'x').c_str(), -1, -1);
    Row row = add_row(&f);
    show(f);
    DlgButton* ok = item<DlgButton>(f, row.ok);
    DlgButton* back = item<DlgButton>(f, row.back);
    DlgButton* cancel = item<DlgButton>(f, row.cancel);
    EXPECT_EQ(ok->caption_y, back->caption_y);
    EXPECT_EQ(back->caption_y, cancel->caption_y);
    EXPECT_EQ(back->box.x0 - ok->box.x1, 12);
    EXPECT_EQ(cancel->box.x0 - back->box.x1, 12);
    int width = win_registry[slot_of(f)].width;
    // Box edges are inclusive, so the last pixel of the window is width - 1. An odd remainder
    // cannot be halved, hence the tolerance of one pixel.
    int left = ok->box.x0, right = width - 1 - cancel->box.x1;
    EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
    EXPECT_EQ(ok->caption_x, ok->box.x0 + char_width / 2);
}

TEST_F(Dlg, StacksFieldGroupsSlidersListsAndGuestsTakeTheirPlaces)
{
    DialogForm* f = dlg_new("Places");
    const char* captions[8] = {"1.", "2.", "3.", "4. the longest", "5.", "6.", "7.", "8."};
    int stack[8];
    // A stack of eight. The longest caption, "4. the longest", sets the width for the whole stack,
    // which is why item 3 is the yardstick below.
    for (int i = 0; i < 8; i++) stack[i] = dlg_add_button(&f, 3, captions[i], "", 8, i + 1, 0, 0, 0, -1);
    int a = dlg_add_field(&f, "Short", "", 10, 0, 2, 1, 0, -1);
    int b = dlg_add_field(&f, "Twelve chars", "", 10, 0, 2, 2, 0, -1);
    int s = dlg_add_slider(&f, "Knob", 0, 63, 31, 20, 0, 1, 1, 0, 0, -1);
    int l = dlg_add_choice_list(&f, "one\0two\0three\0", "", 10, 10, 0, 3, 0, 0, 0, -1);
    int push = dlg_add_button(&f, 3, "Host", "", 0, 0, 0, 0, 0, -1);
    int guest = dlg_add_label(&f, "guest", -1, -1);
    ASSERT_EQ(dlg_attach_label(&f, guest, push), 1);
    show(f);
    int width = win_registry[slot_of(f)].width;
    DlgButton* widest = item<DlgButton>(f, stack[3]);
    for (int i : stack) {
        DlgButton* btn = item<DlgButton>(f, i);
        EXPECT_EQ(btn->box.x1 - btn->box.x0, widest->box.x1 - widest->box.x0) << i;
        EXPECT_EQ(btn->box.x0, widest->box.x0);
    }
    int cw = char_width;
    // Centred in the column: the same room (within a pixel) on both sides of
    // the column's own width, W + 2 cells.
    int column_width = width;
    int left = widest->box.x0, right = column_width - 1 - widest->box.x1;
    EXPECT_LE(std::abs(left - right), 1);

    DlgField* fa = item<DlgField>(f, a);
    DlgField* fb = item<DlgField>(f, b);
    // Both fields of the group start behind the longest label: a margin of one cell, 12 cells of
    // text and a gap of 8 pixels. "Short" is moved right so that it ends at the same gap.
    EXPECT_EQ(fa->box.x0, cw + 12 * cw + 8);
    EXPECT_EQ(fb->box.x0, cw + 12 * cw + 8);
    EXPECT_EQ(fa->label_x + 5 * cw, fa->box.x0 - 8);
    EXPECT_EQ(fa->label_length, 12);

    DlgSlider* sl = item<DlgSlider>(f, s);
    // The way the knob can travel: 20 cells less 26 pixels. With a cell of 8 pixels that is 134,
    // and the value 31 of 63 puts the knob 66 pixels from its start.
    int usable = 20 * cw - 26;
    EXPECT_EQ(sl->knob_x - (sl->track_x + 2), (int)std::lround(31.0 / 63 * usable));

    DlgList* list = item<DlgList>(f, l);
    const HitRect& thumb = win_registry[slot_of(f)].hit_table[list->hit_id];
    DlgListGeom g = dlg_list_geom(list);
    // Three entries in ten rows leave nothing to scroll, so the thumb fills the track between the
    // two ends of 12 pixels.
    EXPECT_EQ(thumb.y1, g.y + 12);
    EXPECT_EQ(thumb.y2, g.y + g.height - 12);

    DlgLabel* gl = item<DlgLabel>(f, guest);
    DlgButton* host = item<DlgButton>(f, push);
    // The guest has no place of its own in the layout. It stands 6 pixels and one cell to the
    // right of its host's box, on the height of the host's caption.
    EXPECT_EQ(gl->h.x, host->box.x1 + 6 + cw);
    EXPECT_EQ(gl->h.y, host->caption_y);
}

TEST_F(Dlg, OnlyTheFirstHundredTwentyItemsAndThousandTwentyFourIdsAreLaidOut)
{
    DialogForm* f = dlg_new("Many");
    for (int i = 0; i < 130; i++) dlg_add_label(&f, "l", -1, -1);
    static HitRect hits[DLG_MAX_HITS];
    DlgLayout out = {hits, 0, 0, 0};
    dlg_layout_form(f, &out);
    // The layout cuts the form itself: the ten labels past the limit are gone from item_count.
    EXPECT_EQ(f->item_count, 120);
    free(f);

    // Fifteen ids a list: the 69th list and later ones draw but do not answer,
    // and the log says so once.
    f = dlg_new("Ids");
    for (int i = 0; i < 80; i++) dlg_add_choice_list(&f, "a\0", "", 4, 10, 0, 1, 0, 0, 0, -1);
    size_t before = ui_log_text().size();
    dlg_layout_form(f, &out);
    // List 67 takes the ids 1005 to 1019, still below 1024. List 68 would need 1020 to 1034, so it
    // and the later ones get -1.
    EXPECT_EQ(item<DlgList>(f, 67)->hit_id, 67 * 15);
    EXPECT_EQ(item<DlgList>(f, 68)->hit_id, -1);
    EXPECT_EQ(item<DlgList>(f, 79)->hit_id, -1);
    EXPECT_LE(out.hit_count, DLG_MAX_HITS);
    std::string log = ui_log_text().substr(before);
    EXPECT_NE(log.find("clickable parts"), std::string::npos);
    // Finding the same place from the front and from the back proves that the message stands in
    // the log exactly once.
    EXPECT_EQ(log.find("clickable parts"), log.rfind("clickable parts"));
    int kind, part, pos;
    // Id 1020 would have been the first of list 68, which got none, so no item may claim it.
    EXPECT_EQ(dlg_item_by_hit_id(f, 68 * 15, &kind, &part, &pos), nullptr);
    free(f);
}

// ------------------------------------------------------------ the answer protocol

TEST_F(Dlg, EscClosesAPlainFormAndFormFlagsTurnCancelAndBackIntoAnswers)
{
    DialogForm* f = dlg_new("Esc");
    add_row(&f);
    show(f);
    // The key is posted before the turn starts and waits in the window's queue. That lets one
    // thread both ask and answer.
    post_char(window_of(f), 27);
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.result, 0);
    EXPECT_EQ(t.mode, 0);
    EXPECT_EQ(inp_break, 1);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(dlg_count(), 0);

    // With form flag 2 both Esc and F12 come back as items of their own. With flag 1 the step back
    // is reported as item -1 and the form stays open for the caller to decide.
    struct Case {
        int which;
        unsigned message, key;
        int item;
    } cases[] = {
        {2, WM_CHAR, 27, DLG_ITEM_CANCEL},
        {2, WM_KEYDOWN, VK_F12, DLG_ITEM_BACK},
        {1, WM_KEYDOWN, VK_F12, -1},
    };
    for (const Case& c : cases) {
        reset_flags();
        DialogForm* g = dlg_new("Flags");
        Row row = add_row(&g);
        dlg_set_form_flag(g, c.which);
        show(g);
        PostMessageA(window_of(g)->hwnd, c.message, c.key, 1);
        Turn u = dlg_turn(g);
        EXPECT_EQ(u.result, 1) << c.which;
        EXPECT_EQ(u.item, c.item) << c.which;
        EXPECT_EQ(u.value, 0);
        EXPECT_EQ(slot_of(g) > 0, true) << "the form stays open";
        int mode = u.mode;
        // With flag 1 the caller ends the dialog through this call: item -1 together with the
        // step-back flag makes mode 0.
        dlg_check_cancel(&mode, u.item, row.back, 1);
        if (c.which == 1) {
            EXPECT_EQ(mode, 0);
        }
        EXPECT_EQ(dlg_turn(g, 0).result, 0);
    }
}

TEST_F(Dlg, TheWindowFramesCloseButtonStepsBack)
{
    DialogForm* f = dlg_new("Frame");
    add_row(&f);
    // The flag keeps a form open on F12, yet the frame's close button closes it all the same and
    // reports the step back through the globals.
    dlg_set_form_flag(f, 1);
    show(f);
    post_close(window_of(f));
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.result, 0);
    EXPECT_EQ(inp_back, 1);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(dlg_count(), 0);
}

TEST_F(Dlg, ClicksOnTextsDoNotAnswerAndAReleaseOutsideFiresNothing)
{
    DialogForm* f = dlg_new("Clicks");
    int label = dlg_add_label(&f, "A label to click on", -1, -1);
    Row row = add_row(&f);
    show(f);
    XDrawableRec* w = window_of(f);
    DlgButton* back = item<DlgButton>(f, row.back);
    post_click(w, item<DlgLabel>(f, label)->h.x + 3, item<DlgLabel>(f, label)->h.y - 2);
    post_click(w, 1, 1);
    post_click(w, mid_x(back->box), mid_y(back->box));
    // Three clicks are waiting. The ones on the label and on bare ground have to be passed over,
    // so the first answer is already Back.
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.result, 1);
    EXPECT_EQ(t.item, row.back);
    EXPECT_EQ(t.value, 1);
    EXPECT_EQ(back->h.state, 0) << "reported, the button is up again";

    // A press takes effect only if the button is released over it. Were it reported, the turn
    // would answer with Back before it came to the Esc.
    post_press(w, mid_x(back->box), mid_y(back->box));
    post_release(w, 1, 1);
    post_char(w, 27);
    EXPECT_EQ(dlg_turn(f).result, 0) << "nothing fired before Esc";
}

TEST_F(Dlg, TurnsReportOneFiredItemEachInFormOrderAndTheModesDrawWithoutInput)
{
    DialogForm* f = dlg_new("Fired");
    int a = dlg_add_button(&f, 1, "", "first", 0, 0, 0, 0, 0, -1);
    int b = dlg_add_button(&f, 1, "", "second", 0, 0, 0, 0, 0, -1);
    add_row(&f);
    show(f);
    // Flagged in the reverse order on purpose: the turns report by place in the form, not by the
    // time of firing.
    dlg_item_at(f, b)->flags |= DLG_F_FIRED;
    dlg_item_at(f, a)->flags |= DLG_F_FIRED;
    EXPECT_EQ(dlg_turn(f, 7).item, a);
    EXPECT_EQ(dlg_turn(f, 7).item, b);
    Turn none = dlg_turn(f, 7);
    // Item 0 is also the number of the first check box, so it is the value -1 that tells a turn
    // without an answer apart.
    EXPECT_EQ(none.item, 0);
    EXPECT_EQ(none.value, -1);
    Turn quiet = dlg_turn(f, 8);
    EXPECT_EQ(quiet.result, 1);
    EXPECT_EQ(quiet.item, 0);
    EXPECT_EQ(quiet.mode, 1);
    EXPECT_EQ(dlg_turn(f, 5).mode, 4);
    EXPECT_EQ(dlg_turn(f, 6).mode, 6);

    // A form whose window was closed elsewhere: the turns end at once.
    win_close_window(window_of(f));
    for (int mode : {1, 4, 6, 7}) EXPECT_EQ(dlg_turn(f, mode).result, 0) << mode;
    EXPECT_EQ(dlg_turn(f, 0).result, 0);
    // The window was taken away without the dialog engine, and a turn on a form without a window
    // leaves the memory to the caller.
    free(f);
}

TEST_F(Dlg, TabMovesTheFocusAndEnterPressesTheFocusedItem)
{
    DialogForm* f = dlg_new("Focus");
    int field = dlg_add_field(&f, "Name", "x", 10, 0, 0, 0, DLG_F_FOCUS, -1);
    Row row = add_row(&f);
    // add_row gave the focus to OK, so the field has to be given it again before the form is
    // shown.
    dlg_set_item_flags(f, field, DLG_F_FOCUS);
    show(f);
    XDrawableRec* w = window_of(f);
    // The first Tab leads from the field to OK, the second to Back, and Enter presses what has the
    // focus.
    post_char(w, 9);
    post_char(w, 9);
    post_char(w, 13);
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.item, row.back);
    EXPECT_FALSE(dlg_item_at(f, field)->flags & DLG_F_FOCUS);
    // Backward from the first focusable item wraps to the last.
    dlg_focus_step(f, 1);
    // Here 1 steps forward and 0 backward, the reverse of dlg_focus_next_field. From Back the two
    // steps go to Cancel and then round to the field; the step with 0 wraps from the field to
    // Cancel.
    dlg_focus_step(f, 1);
    EXPECT_EQ(dlg_default_item(f), field);
    dlg_focus_step(f, 0);
    EXPECT_EQ(dlg_default_item(f), row.cancel);

    // A key posted to the drawing area reaches the newest dialog.
    dlg_set_item_flags(f, row.ok, DLG_F_FOCUS);
    post_char(drawing_area_window, 13);
    EXPECT_EQ(dlg_turn(f).item, row.ok);

    DialogForm* hidden = dlg_new("Hidden");
    dlg_add_field(&hidden, "a", "", 8, 0, 0, 0, DLG_F_DISABLED, -1);
    dlg_add_button(&hidden, 3, "b", "", 0, 0, 0, 0, DLG_F_DISABLED, -1);
    // With both items disabled there is nowhere to go, so the step and the search for the default
    // item answer -1 and do not circle on.
    EXPECT_EQ(dlg_focus_step(hidden, 1), -1);
    EXPECT_EQ(dlg_default_item(hidden), -1);
    free(hidden);
}

TEST_F(Dlg, FunctionKeysAreLeftToTheirCommandsAndTheDialogGoesOn)
{
    DialogForm* f = dlg_new("Keys");
    Row row = add_row(&f);
    show(f);
    // The dispatch hands F3 and F5 back to the waiting dialog untouched.
    int slot = slot_of(f);
    EXPECT_EQ(evt_dispatch(window_of(f), 0, 0, 1, 189), 0);
    EXPECT_EQ(evt_dispatch(window_of(f), 0, 0, 1, 191), 0);
    EXPECT_EQ(sys_go_on, 1);
    post_key(window_of(f), VK_F3);
    post_key(window_of(f), VK_F5);
    // Enter comes last and has to be answered by OK. That shows that the turn outlived both
    // function keys; the unchanged slot shows that the window was not opened anew.
    post_char(window_of(f), 13);
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.result, 1);
    EXPECT_EQ(t.item, row.ok);
    EXPECT_EQ(slot_of(f), slot);
}

TEST_F(Dlg, AChoiceListAnswersWithItsEntryAndThePageKeysScrollTheLastList)
{
    DialogForm* f = dlg_new("Lists");
    std::string entries;
    // The '\0' is appended as a character, so the terminators lie inside the string. The list then
    // gets the bare pointer and the count 20, which tells it where to stop.
    for (int i = 0; i < 20; i++) entries += "entry " + std::to_string(i) + '\0';
    int first = dlg_add_choice_list(&f, entries.c_str(), "First", 12, 10, 0, 20, 0, 0, 0, -1);
    int last = dlg_add_choice_list(&f, entries.c_str(), "Last", 12, 10, 7, 20, 0, 0, 0, -1);
    add_row(&f);
    show(f);
    XDrawableRec* w = window_of(f);
    // Ids within a list are fixed offsets from hit_id: the thumb itself, +2 the arrow down, +3 and
    // +4 the page areas above and below the thumb. The rows begin at first_row_id.
    const int thumb = item<DlgList>(f, last)->hit_id;
    // A copy and not a reference, as scrolling rewrites the entry in the table.
    const HitRect before = win_registry[slot_of(f)].hit_table[thumb];
    post_key(w, VK_NEXT);
    post_char(w, 27);
    // With this flag Esc ends the turn but leaves the form open, so that the scrolled list can
    // still be examined.
    dlg_set_form_flag(f, 2);
    dlg_turn(f);
    // A page down from 7 would pass the end; with 20 entries and 10 rows the last top is 10. The
    // first list stays where it is, since the page keys go to the last list.
    EXPECT_EQ(item<DlgList>(f, last)->top, 10);
    EXPECT_EQ(item<DlgList>(f, first)->top, 0);
    // The window's hit table has the thumb where it is drawn now, and the
    // page areas above and below it follow its edges.
    const HitRect* hits = win_registry[slot_of(f)].hit_table;
    EXPECT_GT(hits[thumb].y1, before.y1);
    EXPECT_EQ(hits[thumb].y2 - hits[thumb].y1, before.y2 - before.y1);
    EXPECT_EQ(hits[thumb + 3].y2, hits[thumb].y1 - 1);
    EXPECT_EQ(hits[thumb + 4].y1, hits[thumb].y2 + 1);

    reset_flags();
    input_timing_choice1 = 2;   // a click answers at once
    const HitRect& row1 = win_registry[slot_of(f)].hit_table[item<DlgList>(f, first)->first_row_id + 1];
    post_click(w, (row1.x1 + row1.x2) / 2, (row1.y1 + row1.y2) / 2);
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.item, first);
    // Entries are numbered from 0. The first list stands at top 0, so its second row is entry 1.
    EXPECT_EQ(t.value, 1);
    EXPECT_EQ(t.text, "entry 1");

    // The arrow of the scroll bar moves the list by one row.
    const HitRect& down = win_registry[slot_of(f)].hit_table[item<DlgList>(f, first)->hit_id + 2];
    post_click(w, (down.x1 + down.x2) / 2, (down.y1 + down.y2) / 2);
    // Scrolling is no answer, so the turn would go on waiting; the Esc behind it brings the turn
    // to its end.
    post_char(w, 27);
    dlg_turn(f);
    EXPECT_EQ(item<DlgList>(f, first)->top, 1);
}

TEST_F(Dlg, TheFieldEditorKeepsTwoHundredFiftyThreeCharactersAndJoinsAccents)
{
    DialogForm* f = dlg_new("Editor");
    // 253 characters are as many as a field takes, so there is no room for another one.
    std::string full(253, 'a');
    int field = dlg_add_field(&f, "Text", full.c_str(), 20, 0, 0, 0, 0, -1);
    add_row(&f);
    dlg_set_item_flags(f, field, DLG_F_FOCUS);
    show(f);
    DlgField* fd = item<DlgField>(f, field);
    // Taking the focus marked the whole text, and a typed character would replace it. Without the
    // mark the z has to be inserted, which is the case wanted here.
    fd->select_from = fd->select_to = -1;
    XDrawableRec* w = window_of(f);
    post_key(w, VK_HOME);
    post_char(w, 'z');
    post_char(w, 13);
    EXPECT_EQ(dlg_turn(f).text, full) << "insert mode: no room";
    post_key(w, VK_HOME);
    // Insert switches to overwriting, where the z takes the place of the first a and the length
    // stays at 253. The switch is a global, so it is turned back after the check.
    post_key(w, VK_INSERT);
    post_char(w, 'z');
    post_char(w, 13);
    EXPECT_EQ(dlg_turn(f).text, "z" + full.substr(1)) << "overwrite mode";
    post_key(w, VK_INSERT);

    // The accent and its letter are joined in place into one character, which is what the editor
    // is expected to make of the same two keys.
    char pair[4] = "`e";
    util_expand_accents(pair);
    ASSERT_EQ(strlen(pair), 1u);
    // A null label and a width of 0 leave those of the field as they are; the text is emptied and
    // the focus given.
    dlg_add_field(&f, nullptr, "", 0, 0, 0, 0, DLG_F_FOCUS, field);
    // Five keys make three characters: the accented e, the doubled accent as a single one, and x.
    // Left goes before the x and Backspace removes the accent there, leaving two.
    post_text(w, "`e``x");
    post_key(w, VK_LEFT);
    post_char(w, 8);
    post_char(w, 13);
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.text, std::string(pair) + "x");
    EXPECT_EQ(t.item, field);
}

// Each way a field takes the focus marks its whole text: what is typed then
// replaces the value shown instead of being appended to it.
TEST_F(Dlg, AFieldThatTakesTheFocusHasItsTextMarkedAndTypingReplacesIt)
{
    struct Way {
        const char* what;
        bool to_second;   // the focus moves from the first field to the second
        std::function<void(DialogForm*, XDrawableRec*, int first, int second)> take;
    };
    const Way ways[] = {
        {"the first field when the form shows", false, [](DialogForm*, XDrawableRec*, int, int) {}},
        {"Enter in the first field, the check moving on", true,
         [](DialogForm* f, XDrawableRec* w, int first, int) {
             // Enter reports the first field but does not move the focus. That is left to the
             // check below, which accepts "30" and goes on to the next field.
             post_char(w, 13);
             Turn t = dlg_turn(f);
             ASSERT_EQ(t.item, first);
             char text[DLG_TEXT_SIZE];
             snprintf(text, sizeof text, "%s", t.text.c_str());
             double v = 0;
             ASSERT_EQ(dlg_check_real_field(f, t.item, first, "A", &v, "", text, 0, 0, 0, 1, 0), 1);
         }},
        {"Tab", true, [](DialogForm*, XDrawableRec* w, int, int) { post_char(w, 9); }},
        {"the command giving it the focus", true,
         [](DialogForm* f, XDrawableRec*, int, int second) { dlg_set_item_flags(f, second, DLG_F_FOCUS); }},
        {"the command rewriting it with the focus", true,
         [](DialogForm* f, XDrawableRec*, int, int second) {
             // A rewrite that asks for the focus marks the text even though the text itself is the
             // same "5" as before.
             dlg_add_field(&f, nullptr, "5", 0, 0, 0, 0, DLG_F_FOCUS, second);
         }},
    };
    for (const Way& way : ways) {
        DialogForm* f = dlg_new("Values");
        int first = dlg_add_field(&f, "A", "30", 12, 0, 2, 1, DLG_F_FOCUS, -1);
        int second = dlg_add_field(&f, "B", "5", 12, 0, 2, 2, 0, -1);
        dlg_add_row_break(&f);
        dlg_add_button(&f, 3, "OK", "", 0, 0, 1, 1, 0, -1);
        show(f);
        XDrawableRec* w = window_of(f);
        way.take(f, w, first, second);
        int typed_into = way.to_second ? second : first;
        // Without the mark the digits would join the old value, for example as "540".
        post_text(w, "40");
        post_char(w, 13);
        Turn t = dlg_turn(f);
        EXPECT_EQ(t.item, typed_into) << way.what;
        EXPECT_EQ(t.text, "40") << way.what;
        dlg_close(f);
    }
}

// A minus sign is a text key for every field, at every place of its text;
// the keypad's minus types the same.  Outside a field it stays the key it
// is (the form without a field ignores it and goes on).
TEST_F(Dlg, AMinusGoesIntoEveryKindOfFieldAtEveryPlace)
{
    // Adds the field under test with whatever it needs around it, and returns the number of that
    // field.
    struct Kind {
        const char* what;
        std::function<int(DialogForm**)> add;   // the field; the form may hold more
    };
    const Kind kinds[] = {
        {"a lone field", [](DialogForm** f) { return dlg_add_field(f, "Distance", "5", 12, 0, 0, 0, DLG_F_FOCUS, -1); }},
        {"a field of a group",
         [](DialogForm** f) {
             dlg_add_field(f, "Count", "1", 12, 0, 2, 1, 0, -1);
             return dlg_add_field(f, "Shift", "5", 12, 0, 2, 2, DLG_F_FOCUS, -1);
         }},
        {"a field of a fixed label width",
         [](DialogForm** f) { return dlg_add_field(f, "dx", "5", 12, 0, 6, -1, DLG_F_FOCUS, -1); }},
        {"a field linked to a list",
         [](DialogForm** f) {
             // In the link call the list comes before the field. The list holds "-10" itself, so a
             // minus typed into the field must not be taken by the list.
             int list = dlg_add_choice_list(f, "10\0-10\0", "Angles", 12, 4, 0, 2, 8, 0, 0, -1);
             int field = dlg_add_field(f, "Angle", "5", 12, 0, 0, 0, DLG_F_FOCUS, -1);
             dlg_link_list_field(*f, list, field);
             return field;
         }},
        {"a field in the second column",
         [](DialogForm** f) {
             int left = dlg_add_field(f, "x", "1", 8, 0, 0, 0, 0, -1);
             int right = dlg_add_field(f, "y", "5", 8, 0, 0, 0, DLG_F_FOCUS, -1);
             dlg_set_item_column(*f, left, 0);
             dlg_set_item_column(*f, right, 1);
             // Puts the right field on the row of the left one, so the two stand side by side in
             // columns 0 and 1.
             dlg_align_item_row(*f, right, left);
             return right;
         }},
    };
    struct Place {
        const char* what;
        const char* text;                        // the field's text first
        std::function<void(XDrawableRec*)> go;   // keys before the minus
        const char* after;                       // typed after it
        const char* expected;
        bool keypad = false;
    };
    // For "newx" the cursor goes Home and three steps right, so the minus lands before the x. In
    // the last place Insert turns overwriting on, and the minus replaces the plus of "+5".
    const Place places[] = {
        {"the whole text marked", "5", [](XDrawableRec*) {}, "20", "-20"},
        {"an emptied field", "5", [](XDrawableRec* w) { post_key(w, VK_END), post_char(w, 8); }, "20", "-20"},
        {"before the text", "20", [](XDrawableRec* w) { post_key(w, VK_HOME); }, "", "-20"},
        {"inside the text", "newx", [](XDrawableRec* w) { post_key(w, VK_HOME), post_key(w, VK_RIGHT), post_key(w, VK_RIGHT), post_key(w, VK_RIGHT); }, "", "new-x"},
        {"behind the text", "10", [](XDrawableRec* w) { post_key(w, VK_END); }, "3", "10-3"},
        {"from the keypad", "5", [](XDrawableRec*) {}, "new", "-new", true},
        {"over the character, overwriting", "+5", [](XDrawableRec* w) { post_key(w, VK_HOME), post_key(w, VK_INSERT); }, "", "-5"},
    };
    for (const Kind& kind : kinds) {
        for (const Place& place : places) {
            DialogForm* f = dlg_new("Minus");
            int field = kind.add(&f);
            add_row(&f);
            // Replaces the text the kind was added with. It also takes the focus back from OK,
            // which add_row made the default; otherwise the keys would not reach the field.
            dlg_add_field(&f, nullptr, place.text, 0, 0, 0, 0, DLG_F_FOCUS, field);
            show(f);
            XDrawableRec* w = window_of(f);
            place.go(w);
            if (place.keypad) {
                // What the keyboard sends for the keypad's minus: the key, then its character.
                ui_post(w, WM_KEYDOWN, VK_SUBTRACT, 1 | (MapVirtualKeyA(VK_SUBTRACT, 0) << 16));
                post_char(w, '-');
            } else {
                post_char(w, '-');
            }
            post_text(w, place.after);
            post_char(w, 13);
            Turn t = dlg_turn(f);
            EXPECT_EQ(t.item, field) << kind.what << ", " << place.what;
            EXPECT_EQ(t.text, place.expected) << kind.what << ", " << place.what;
            // The last place leaves overwriting on, and the setting outlives the form, so it would
            // change the results of the next kind.
            dlg_overwrite = 0;
            dlg_close(f);
        }
    }

    // A form without a field takes the minus as no answer and goes on.
    DialogForm* f = dlg_new("No field");
    Row row = add_row(&f);
    show(f);
    XDrawableRec* w = window_of(f);
    post_char(w, '-');
    // Enter has to be answered by OK, which shows that the minus neither answered the form nor
    // broke off the input.
    post_char(w, 13);
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.item, row.ok);
    EXPECT_EQ(sys_go_on, 1);
    dlg_close(f);
}

// ------------------------------------------------------------ field checks

TEST_F(Dlg, FieldChecksEvaluateRewriteAndRestore)
{
    DialogForm* f = dlg_new("Checks");
    int field = dlg_add_field(&f, "Length", "2*3", 10, 0, 0, 0, 0, -1);
    char text[DLG_TEXT_SIZE];
    double value = 1;
    // The expression 2*3 is worked out, lies between 0 and 10 and is written back into the field
    // as "6". The answer 1 means accepted.
    EXPECT_EQ(dlg_check_real_field(f, -1, field, "Length", &value, "Out of range", text, 0, 10, 3, 0, 1), 1);
    EXPECT_EQ(value, 6);
    EXPECT_STREQ(item<DlgField>(f, field)->text, "6");

    dlg_add_field(&f, nullptr, "12", 0, 0, 0, 0, 0, field);
    std::string shown;
    {
        // The check does not return until its box is answered, so a second thread waits for the
        // box, reads its text and presses Enter. The braces end the user before the results are
        // looked at.
        User user([&] {
            XDrawableRec* box = wait_dialogs(1);
            DialogForm* bf = newest_form();
            shown = ((DlgLabel*)dlg_first_item(bf))->text;
            post_char(box, 13);
        });
        EXPECT_EQ(dlg_check_real_field(f, -1, field, "Length", &value, "Out of range", text, 0, 10, 3, 0, 1), 0);
    }
    EXPECT_EQ(shown, "Out of range");
    // 12 is above 10: the value stays 6, the field shows the old value again, and it gets the
    // focus so that the entry can be repeated.
    EXPECT_EQ(value, 6);
    EXPECT_STREQ(item<DlgField>(f, field)->text, "6");
    EXPECT_TRUE(item<DlgField>(f, field)->h.flags & DLG_F_FOCUS);

    int32_t n = 0;
    dlg_add_field(&f, nullptr, "-5", 0, 0, 0, 0, 0, field);
    // Bounds of 0 and 0 set no range, otherwise -5 would be refused.
    EXPECT_EQ(dlg_check_int_field(f, -1, field, "Count", &n, "", text, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(n, -5);
    EXPECT_STREQ(item<DlgField>(f, field)->text, "-5");

    // The parsers answer 0 for success, the reverse of the field checks above, which answer 1.
    EXPECT_EQ(dlg_parse_int("2*3", &n, "Count"), 0);
    EXPECT_EQ(n, 6);
    double exact = 0;
    EXPECT_EQ(dlg_parse_real("1234567.25", &exact, "Length"), 0);
    EXPECT_EQ(exact, 1234567.25);
    {
        User user([&] {
            XDrawableRec* box = wait_dialogs(1);
            DialogForm* bf = newest_form();
            shown = ((DlgLabel*)dlg_item_at(bf, 2))->text;
            post_char(box, 13);
        });
        // An expression that breaks off brings up a box whose item 2 repeats the text at fault.
        // The call answers 1, and n is set to 1 and does not keep its 6.
        EXPECT_EQ(dlg_parse_int("2*", &n, "Count"), 1);
    }
    EXPECT_EQ(n, 1);
    EXPECT_EQ(shown, "2*");
    free(f);
}

// ------------------------------------------------------------ boxes

TEST_F(Dlg, MessageBoxesBreakLongTextsIntoLabels)
{
    struct Case {
        std::string text;
        // A line holds 78 characters: 200 break into 78, 78 and 44, and 77 stay whole. In the
        // third case the break falls on the blank, which is dropped, so 101 - 1 characters make 60
        // and 39.
        std::vector<size_t> lines;
    } cases[] = {
        {std::string(200, 'm'), {78, 78, 44}},
        {std::string(77, 'm'), {77}},
        {std::string(60, 'a') + " " + std::string(39, 'b'), {60, 39}},
    };
    for (const Case& c : cases) {
        std::vector<size_t> lines;
        int buttons = 0;
        {
            User user([&] {
                XDrawableRec* box = wait_dialogs(1);
                DialogForm* bf = newest_form();
                for (DialogItem* it = dlg_first_item(bf); it; it = dlg_next_item(bf, it)) {
                    if (it->kind == DLG_LABEL) lines.push_back(strlen(((DlgLabel*)it)->text));
                    if (it->kind == DLG_PUSH) buttons++;
                }
                post_char(box, 13);
            });
            dlg_message(c.text.c_str(), 0);
        }
        EXPECT_EQ(lines, c.lines) << c.text.size();
        // Normally a box has three buttons; compare the recording case below, where one is left.
        EXPECT_EQ(buttons, 3);
        EXPECT_EQ(sys_go_on, 1);
        EXPECT_EQ(dlg_count(), 0);
    }
}

TEST_F(Dlg, WhileRecordingABoxOffersOnlyOkAndTheInputGoesOn)
{
    mac_recording = 1;
    int buttons = 0;
    {
        User user([&] {
            XDrawableRec* box = wait_dialogs(1);
            DialogForm* bf = newest_form();
            for (DialogItem* it = dlg_first_item(bf); it; it = dlg_next_item(bf, it)) buttons += it->kind == DLG_PUSH;
            // Esc, not Enter: with OK as the sole button it may only acknowledge the box, so
            // sys_go_on has to stay 1.
            post_char(box, 27);
        });
        dlg_message("Recorded box", 0);
    }
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(inp_dialog_open, 0);
    EXPECT_EQ(mac_recording, 1);
    int bytes;
    // A record begins with its length and its kind, four bytes each. An acknowledged box has no
    // data of its own, so the record is just this head: 8 bytes, kind 13.
    const int32_t* rec = (const int32_t*)dlg_macro_source_recorded(&bytes);
    ASSERT_EQ(bytes, 8);
    EXPECT_EQ(rec[1], 13);

    // Played back, the box is acknowledged without being shown.
    mac_recording = 0;
    dlg_macro_source_clear();
    dlg_macro_source_add(13, nullptr, 0);
    int32_t no = 0;
    // A record of kind 8 carries the answer to a question in one word, here 0 for no.
    dlg_macro_source_add(8, &no, 4);
    dlg_macro_source_play();
    dlg_message("Played box", 0);
    EXPECT_EQ(dlg_count(), 0);
    // The starting value and the default are both 1, so the 0 found afterwards can only come from
    // the macro.
    uint8_t answer = 1;
    dlg_ask_yes_no(1, &answer, "Played question");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(dlg_count(), 0);
}

TEST_F(Dlg, QuestionsAnswerYesOrNoAndKeepTheDefaultTheCallerGave)
{
    struct Case {
        int default_answer;
        bool press_enter;
        int focused;   // 0 yes, 1 no, -1 none
        // With default 2 no button has the focus and Enter has nothing to press, so this case
        // clicks the No button.
        uint8_t answer;
    } cases[] = {{1, true, 0, 1}, {0, true, 1, 0}, {2, false, -1, 0}};
    for (const Case& c : cases) {
        reset_flags();
        int focused = -2;
        {
            User user([&] {
                XDrawableRec* box = wait_dialogs(1);
                DialogForm* bf = newest_form();
                int d = dlg_default_item(bf);
                int first_push = -1, i = 0;
                for (DialogItem* it = dlg_first_item(bf); it; it = dlg_next_item(bf, it), i++)
                    if (it->kind == DLG_PUSH && first_push < 0) first_push = i;
                // The Yes button is the first push button and No follows it. The distance from the
                // first one therefore gives 0 for yes and 1 for no, whatever number of labels
                // comes before.
                focused = d < 0 ? -1 : d - first_push;
                if (c.press_enter) {
                    post_char(box, 13);
                } else {
                    DlgButton* no = (DlgButton*)dlg_item_at(bf, first_push + 1);
                    post_click(box, mid_x(no->box), mid_y(no->box));
                }
            });
            // 9 is neither answer, so a call that left the variable alone would show.
            uint8_t answer = 9;
            dlg_ask_yes_no(c.default_answer, &answer, "Go on?");
            EXPECT_EQ(answer, c.answer) << c.default_answer;
        }
        EXPECT_EQ(focused, c.focused) << c.default_answer;
    }
}

TEST_F(Dlg, OnThePromptLineAMessageCutsItsTextAndFunctionKeysRunMeanwhile)
{
    std::string text(100, 'p');
    // F2 is handled while the message waits, and the Enter behind it acknowledges the message.
    // Were F2 itself taken for the answer, the Enter would be left over.
    post_key(prompt_window, VK_F2);
    post_char(prompt_window, 13);
    dlg_message(text.c_str(), 1);
    EXPECT_EQ(std::string(prompt_lines[prompt_line_index]), text.substr(0, 78));
    EXPECT_EQ(sys_go_on, 1) << "F2 ran its command and the message waited on";
    // Esc also ends the wait, but as a break: sys_go_on falls to 0 and inp_break is set.
    post_char(prompt_window, 27);
    dlg_message(text.c_str(), 1);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
}

// The key that acknowledges a message on the prompt line is not lost: a
// character is the first of the next typed text; Enter and the space bar
// only acknowledge.
TEST_F(Dlg, ACharacterThatAcknowledgesAPromptLineMessageStartsTheNextText)
{
    struct Case {
        const char* typed;   // after the message is shown
        const char* read;    // what the next text read gives (default "last")
    };
    const Case cases[] = {
        {"redo\r", "redo"},
        {"\rundo\r", "undo"},
        {" undo\r", "undo"},
        {"\r\r", "last"},
    };
    for (const Case& c : cases) {
        // The keys are queued in one go: the message takes the first, the text read takes the
        // rest. For "redo\r" the r ends the message and is kept, so the read gives "redo"; in
        // "\r\r" the first Enter is used up and the second accepts the default.
        post_text(prompt_window, c.typed);
        dlg_message("Nothing to undo", 1);
        EXPECT_EQ(sys_go_on, 1) << c.typed;
        char text[PROMPT_LINE_SIZE] = "last";
        prompt_read_text(1, text);
        EXPECT_STREQ(text, c.read) << "typed " << c.typed;
        EXPECT_EQ(sys_go_on, 1);
    }
}

// ------------------------------------------------------------ progress and open dialogs

TEST_F(Dlg, TheProgressWindowRedrawsAtItsStepsAndStopsOnEsc)
{
    // A step of 10 percent of 200 is 20, so the first 19 calls must not touch the bar.
    progress_total = 200;
    progress_step = 10;
    dlg_progress_open(0, "Counting");
    ASSERT_NE(progress_form, nullptr);
    DlgProgress* bar = item<DlgProgress>(progress_form, progress_bar_item);
    for (int i = 1; i < 20; i++) EXPECT_EQ(dlg_progress_step(i), 0);
    EXPECT_EQ(bar->percent, 0);
    EXPECT_EQ(dlg_progress_step(20), 0);
    EXPECT_EQ(bar->percent, 10);
    EXPECT_EQ(progress_next, 20);
    // Without a Stop button the window takes no input.
    post_char(window_of(progress_form), 27);
    EXPECT_EQ(dlg_progress_step(190), 0);
    // The jump to 190 draws the true 95 percent, but the next mark moves up by one step only, from
    // 20 to 30. Call 191 is past that mark as well and moves it to 40.
    EXPECT_EQ(bar->percent, 95);
    EXPECT_EQ(progress_next, 30);
    EXPECT_EQ(dlg_progress_step(191), 0);
    EXPECT_EQ(progress_next, 40);
    // A first argument of 0 closes the progress window and ends the count.
    dlg_progress_update(0, 0);
    EXPECT_EQ(progress_open, 0);
    EXPECT_EQ(dlg_count(), 0);

    // Esc in a window with Stop ends it; later steps find no window.
    reset_flags();
    progress_total = 10;
    progress_step = 10;
    dlg_progress_open(1, "Stoppable");
    post_char(window_of(progress_form), 27);
    EXPECT_EQ(dlg_progress_step(1), 1);
    EXPECT_EQ(progress_form, nullptr);
    // Stopping is reported by the return value 1 alone. The break flags are put back, so the
    // caller's own input is not broken off.
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(inp_break, 0);
    // With the window gone the steps keep answering 1, so a loop that missed the first answer
    // still learns that it was stopped.
    EXPECT_EQ(dlg_progress_step(5), 1);
    EXPECT_EQ(dlg_progress_update(1, 60), 1);
    dlg_progress_update(0, 0);
    EXPECT_EQ(progress_open, 0);

    // The Stop button stops; during playback nothing is shown.
    progress_total = 10;
    progress_step = 10;
    dlg_progress_open(1, "Stop me");
    DlgButton* stop = item<DlgButton>(progress_form, progress_stop_item);
    post_click(window_of(progress_form), mid_x(stop->box), mid_y(stop->box));
    EXPECT_EQ(dlg_progress_step(1), 1);
    dlg_progress_update(0, 0);
    mac_playing = 1;
    dlg_progress_open(1, "Played");
    EXPECT_EQ(progress_open, 0);
    // Nothing was opened, so there is nothing to stop and the step answers 0, even at the end of
    // the count.
    EXPECT_EQ(dlg_progress_step(10), 0);
    EXPECT_EQ(dlg_count(), 0);
}

TEST_F(Dlg, ClosingAllClosesNestedDialogsAndModelessChangesShowAtOnce)
{
    // Sets what was current before the first dialog, so that the last check can tell whether
    // closing restores it.
    win_set_drawable(drawing_area_window);
    DialogForm* outer = dlg_new("Outer");
    int label = dlg_add_label(&outer, "before", 20, -1);
    show(outer);
    DialogForm* inner = dlg_new("Inner");
    dlg_add_label(&inner, "inner", -1, -1);
    show(inner);
    EXPECT_EQ(dlg_count(), 2);
    EXPECT_EQ(win_registry[slot_of(outer)].covered, 1);
    // The label was added with room for 20 characters, so the new text fits without a new layout.
    // The outer form is covered by the inner one, and the cleared changed bit shows that it was
    // drawn nevertheless.
    dlg_add_label(&outer, "after", -1, label);
    dlg_show_modeless(outer);
    EXPECT_FALSE(dlg_item_at(outer, label)->flags & DLG_F_CHANGED);
    dlg_close_all();
    EXPECT_EQ(dlg_count(), 0);
    EXPECT_EQ(cur_drawable, drawing_area_window);
}

// ------------------------------------------------------------ macros

namespace {

// A dialog answer as the player keeps it.
struct Answer {
    std::string bytes;
    int parts = 0;
    // The words go in as the bytes the machine holds them in, without alignment.
    void word(int32_t v) { bytes.append((const char*)&v, 4); }
    Answer(const char* text)
    {
        // The length counts its own four bytes and the terminator: "beta" gives 4 + 5 = 9.
        word((int32_t)strlen(text) + 5);
        bytes.append(text, strlen(text) + 1);
    }
    // Appends a part of kind 1: three words of 12 bytes, the text and its terminator, so "typed"
    // takes 5 + 13 = 18 bytes. Returning the object lets parts be chained.
    Answer& field(int number, const char* text)
    {
        word((int32_t)strlen(text) + 13);
        word(1);
        word(number);
        bytes.append(text, strlen(text) + 1);
        parts++;
        return *this;
    }
    // Appends a part of kind 2, which has no text: four words, 16 bytes.
    Answer& list_top(int number, int top)
    {
        word(16);
        word(2);
        word(number);
        word(top);
        parts++;
        return *this;
    }
    // Has to come last in a chain, since the head holds the final size and the number of parts.
    // The number is that of an active item, counted from 1, and not an index in the form.
    void add(int number, int value)
    {
        std::string d;
        int32_t head[4] = {number, value, (int32_t)bytes.size(), parts};
        d.append((const char*)head, 16);
        d += bytes;
        dlg_macro_source_add(10, d.data(), (int)d.size());
    }
};

}   // namespace

TEST_F(Dlg, PlaybackAnswersDialogsAndSetsTheirFields)
{
    DialogForm* f = dlg_new("Played");
    int check = dlg_add_button(&f, 1, "", "box", 0, 0, 0, 0, 0, -1);           // active 1
    int field = dlg_add_field(&f, "Name", "", 10, 0, 0, 0, 0, -1);              // active 2
    const char entries[] = "  alpha\0  beta\0  gamma.dwb\0";
    int list = dlg_add_choice_list(&f, entries, "Files", 12, 1, 0, 3, 3, 0, 0, -1);   // active 3, prefixed
    Row row = add_row(&f);                                                       // OK is active 4
    show(f);
    // 99 is no entry of the list, so the answer has to be found by its text: "beta" matches entry
    // 1 although the entry is shown with two blanks before it. The two parts also set the field
    // and the list's top.
    Answer("beta").field(2, "typed").list_top(3, 2).add(3, 99);
    // Entry 0 is given as the value, but the name decides: "gamma.old" and "gamma.dwb" agree
    // without their extensions, which makes it entry 2.
    Answer("gamma.old").add(3, 0);
    Answer("").add(1, 1);
    // A record of kind 20 stands for a key; the 4 in it is the cancel checked at the end.
    int32_t esc = 4;
    dlg_macro_source_add(20, &esc, 4);
    dlg_macro_source_play();

    Turn t = dlg_turn(f);
    EXPECT_EQ(t.item, list);
    EXPECT_EQ(t.value, 1);
    EXPECT_EQ(t.text, "  beta");
    EXPECT_STREQ(item<DlgField>(f, field)->text, "typed");
    // The list shows one row of three entries, so a top of 2 is still within its range.
    EXPECT_EQ(item<DlgList>(f, list)->top, 2);
    EXPECT_EQ(dlg_turn(f).value, 2) << "names compared without their extensions";
    Turn c = dlg_turn(f);
    EXPECT_EQ(c.item, check);
    EXPECT_TRUE(dlg_item_at(f, check)->flags & DLG_F_CHECKED);
    EXPECT_EQ(dlg_turn(f).result, 0) << "a recorded cancel closes";
    EXPECT_EQ(inp_break, 1);
    (void)row;
}

TEST_F(Dlg, APlaybackErrorStopsThePlayerAndTheDialogIsAnsweredByTheUser)
{
    struct Case {
        // The form has four active items, so number 9 does not exist. Number 1 is the check box,
        // which cannot take a field's text. A key record offers no answer at all.
        int kind;   // 10 an answer, 20 a key record
        int number, part_target;
        const char* says;
    } cases[] = {
        {10, 9, 0, "is not in the dialog"},
        {10, 1, 1, "does not fit the dialog"},
        {20, 0, 0, "dialog answer was expected"},
    };
    for (const Case& c : cases) {
        reset_flags();
        dlg_macro_source_clear();
        DialogForm* f = dlg_new("Errors");
        dlg_add_button(&f, 1, "", "box", 0, 0, 0, 0, 0, -1);
        Row row = add_row(&f);
        show(f);
        if (c.kind == 10) {
            Answer a("");
            if (c.part_target) a.field(c.part_target, "no field");
            a.add(c.number, 0);
        } else {
            int32_t enter = 6;
            dlg_macro_source_add(20, &enter, 4);
        }
        dlg_macro_source_play();
        std::string said;
        Turn t;
        {
            User user([&] {
                // Two dialogs: the form being played and the error box on top of it.
                XDrawableRec* box = wait_dialogs(2);
                said = ((DlgLabel*)dlg_first_item(newest_form()))->text;
                post_char(box, 13);
                while (dlg_count() > 1) Sleep(1);
                // Gives the turn time to go back to waiting for input after the box has closed,
                // before Enter goes to the form.
                Sleep(50);
                post_char(newest_dialog(), 13);
            });
            t = dlg_turn(f);
        }
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_NE(said.find("test macro"), std::string::npos) << said;
        EXPECT_EQ(mac_playing, 0);
        // The same turn that met the error returns the user's own Enter, so the caller sees an
        // ordinary answer.
        EXPECT_EQ(t.item, row.ok);
        dlg_turn(f, 0);
    }
}

TEST_F(Dlg, WhatIsRecordedReplaysTheSameAnswers)
{
    // A macro names items by their number among the active ones, so recording and replay need the
    // same form built in the same order.
    auto make = [] {
        DialogForm* f = dlg_new("Recorded");
        dlg_add_button(&f, 1, "Cap", "box", 0, 0, 0, 0, 0, -1);
        dlg_add_field(&f, "Name", "", 10, 0, 0, 0, 0, -1);
        add_row(&f);
        // The focus goes back to the field after add_row, so that the typed text lands there.
        dlg_set_item_flags(f, 1, DLG_F_FOCUS);
        return f;
    };
    mac_recording = 1;
    DialogForm* f = make();
    show(f);
    DlgButton* box = item<DlgButton>(f, 0);
    post_click(window_of(f), mid_x(box->box), mid_y(box->box));
    Turn a = dlg_turn(f);
    EXPECT_EQ(a.item, 0);
    EXPECT_EQ(a.value, 1);
    post_text(window_of(f), "abc");
    post_char(window_of(f), 13);
    Turn b = dlg_turn(f);
    EXPECT_EQ(b.text, "abc");
    // The Esc is recorded too; on replay it is what closes the form and sets inp_break.
    post_char(window_of(f), 27);
    EXPECT_EQ(dlg_turn(f).result, 0);
    mac_recording = 0;
    std::string notes = dlg_macro_source_notes();
    // The notes name an item by its caption and text, "Cap" and "box".
    EXPECT_NE(notes.find("Box Cap box"), std::string::npos) << notes;
    EXPECT_NE(notes.find("Field Name"), std::string::npos) << notes;

    reset_flags();
    dlg_macro_source_replay();
    f = make();
    show(f);
    Turn c = dlg_turn(f);
    EXPECT_EQ(c.item, 0);
    EXPECT_EQ(c.value, 1);
    Turn d = dlg_turn(f);
    EXPECT_EQ(d.item, 1);
    EXPECT_EQ(d.text, "abc");
    EXPECT_STREQ(item<DlgField>(f, 1)->text, "abc");
    EXPECT_EQ(dlg_turn(f).result, 0);
    EXPECT_EQ(inp_break, 1);
}

TEST_F(Dlg, FieldsTooLongForAMacroAreNotRecordedAndTheProgramGoesOn)
{
    mac_recording = 1;
    DialogForm* f = dlg_new("Long fields");
    std::string text(250, 'w');
    // 17 texts of 250 characters are 4250, more than one answer record takes.
    for (int i = 0; i < 17; i++) dlg_add_field(&f, "f", text.c_str(), 10, 0, 0, 0, 0, -1);
    Row row = add_row(&f);
    show(f);
    size_t before = ui_log_text().size();
    post_char(window_of(f), 13);
    EXPECT_EQ(dlg_turn(f).item, row.ok);
    int bytes;
    const uint8_t* rec = dlg_macro_source_recorded(&bytes);
    // Walks the records by the length at the start of each one, which includes the head, and looks
    // at the kinds. No record of kind 10 may appear, so not even a shortened answer was written.
    for (int at = 0; at + 8 <= bytes;) {
        int32_t len, kind;
        memcpy(&len, rec + at, 4);
        memcpy(&kind, rec + at + 4, 4);
        EXPECT_NE(kind, 10);
        at += len;
    }
    EXPECT_NE(ui_log_text().substr(before).find("too much text"), std::string::npos);
    mac_recording = 0;
}

// ------------------------------------------------------------ pixels

TEST_F(Dlg, BevelsFramesMarksSeparatorsKnobProgressBlockAndThumbOnTheScreen)
{
    DialogForm* f = dlg_new("Pixels");
    int check = dlg_add_button(&f, 1, "", "checked", 0, 0, 0, 0, DLG_F_CHECKED, -1);
    int radio = dlg_add_button(&f, 2, "", "set", 0, 0, 0, 0, DLG_F_CHECKED, -1);
    int slider = dlg_add_slider(&f, "Value", 0, 100, 0, 20, 0, 1, 1, 0, 0, -1);
    int bar = dlg_add_progress(&f, 0, 30, -1);
    std::string entries;
    for (int i = 0; i < 20; i++) entries += "row " + std::to_string(i) + '\0';
    int list = dlg_add_choice_list(&f, entries.c_str(), "List", 12, 5, 0, 20, 0, 0, 0, -1);
    Row row = add_row(&f);
    show(f);
    Picture p = capture(window_of(f), "dialog_items.bmp");
    uint32_t light = gc_colour(win_gc_light), dark = gc_colour(win_gc_dark), face = gc_colour(win_gc_face);
    uint32_t text = gc_colour(scr_gc_text);
    // With equal colours the checks of light and dark edges below would prove nothing.
    ASSERT_NE(light, dark);

    DlgButton* ok = item<DlgButton>(f, row.ok);
    DlgButton* back = item<DlgButton>(f, row.back);
    int y = mid_y(ok->box);
    // The raised edge is two pixels wide, light on the left and dark on the right. The focus frame
    // lies one pixel outside the box, where a button without the focus shows the plain face.
    EXPECT_EQ(p.at(ok->box.x0, y), light);
    EXPECT_EQ(p.at(ok->box.x0 + 1, y), light);
    EXPECT_EQ(p.at(ok->box.x1, y), dark);
    EXPECT_EQ(p.at(ok->box.x0 - 1, y), text) << "the default button's focus frame";
    EXPECT_EQ(p.at(back->box.x0 - 1, y), face);

    for (int i : {check, radio}) {
        // Counts the text-coloured pixels inside the two-pixel frame. The exact shape of the mark
        // is left open; more than three pixels show that there is one.
        const DlgBox& s = item<DlgButton>(f, i)->box;
        int marks = 0;
        for (int yy = s.y0 + 2; yy <= s.y1 - 2; yy++)
            for (int xx = s.x0 + 2; xx <= s.x1 - 2; xx++) marks += p.at(xx, yy) == text;
        EXPECT_GT(marks, 3) << i;
    }

    // The row break before OK is drawn as a separator: a dark line with a light one under it.
    DialogItem* separator = dlg_item_at(f, row.ok - 1);
    EXPECT_EQ(p.at(5, separator->y), dark);
    EXPECT_EQ(p.at(5, separator->y + 1), light);

    DlgSlider* s = item<DlgSlider>(f, slider);
    // At the minimum the knob stands at the start, 2 pixels inside the track. It is 26 pixels
    // wide, so its dark edge is at +25.
    EXPECT_EQ(s->knob_x, s->track_x + 2);
    EXPECT_EQ(p.at(s->knob_x, s->track_y + 8), light);
    EXPECT_EQ(p.at(s->knob_x + 25, s->track_y + 8), dark);

    DialogItem* pb = dlg_item_at(f, bar);
    // Two pixels of frame lie before the first block. The block covers 0 to 5, with light at its
    // first pixel and dark at its last, so +8 is already bare face.
    int inner = pb->x + 2, mid = pb->y + 9;
    EXPECT_EQ(p.at(inner, mid), light);
    EXPECT_EQ(p.at(inner + 5, mid), dark) << "a 6-pixel block at 0 percent";
    EXPECT_EQ(p.at(inner + 8, mid), face);

    const HitRect& thumb = win_registry[slot_of(f)].hit_table[item<DlgList>(f, list)->hit_id];
    EXPECT_EQ(p.at(thumb.x1, (thumb.y1 + thumb.y2) / 2), light);
    EXPECT_EQ(p.at(thumb.x2, (thumb.y1 + thumb.y2) / 2), dark);
    EXPECT_LT(thumb.y2 - thumb.y1, 40) << "5 of 20 rows: a quarter of the track";
}

// ------------------------------------------------------------ more items

TEST_F(Dlg, CheckBoxesToggleOnReleaseAndRadioButtonsSwitchThroughTheCaller)
{
    DialogForm* f = dlg_new("Marks");
    int box = dlg_add_button(&f, 1, "Caption", "check", 0, 0, 0, 0, 0, -1);
    int r1 = dlg_add_button(&f, 2, "", "one", 2, 1, 0, 0, DLG_F_CHECKED, -1);
    int r2 = dlg_add_button(&f, 2, "", "two", 2, 2, 0, 0, 0, -1);
    add_row(&f);
    show(f);
    DlgButton* b = item<DlgButton>(f, box);
    // "Caption" has seven characters.
    EXPECT_EQ(b->caption_x + 7 * char_width, b->box.x0 - char_width / 2) << "the caption ends half a cell before its box";
    EXPECT_EQ(item<DlgButton>(f, r1)->box.x0, item<DlgButton>(f, r2)->box.x0);
    XDrawableRec* w = window_of(f);
    post_click(w, mid_x(b->box), mid_y(b->box));
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.item, box);
    EXPECT_EQ(t.value, 1);
    EXPECT_TRUE(b->h.flags & DLG_F_CHECKED);
    // The second click on the same box turns the mark off again, and the value follows it from 1
    // to 0.
    post_click(w, mid_x(b->box), mid_y(b->box));
    EXPECT_EQ(dlg_turn(f).value, 0);
    EXPECT_FALSE(b->h.flags & DLG_F_CHECKED);

    DlgButton* two = item<DlgButton>(f, r2);
    post_click(w, mid_x(two->box), mid_y(two->box));
    t = dlg_turn(f);
    EXPECT_EQ(t.item, r2);
    int current = r1;
    // A click reports the radio button but does not clear the other one. The caller has to do that
    // through this call, which moves the mark and updates current.
    dlg_switch_radio(f, t.item, &current);
    EXPECT_EQ(current, r2);
    EXPECT_FALSE(dlg_item_at(f, r1)->flags & DLG_F_CHECKED);
    EXPECT_TRUE(dlg_item_at(f, r2)->flags & DLG_F_CHECKED);
}

TEST_F(Dlg, AClickPutsTheFieldCursorAndADoubleClickMarksTheWholeText)
{
    // Raised for the double click below. The fixture does not reset it, so the test sets it to 0
    // at the end.
    input_delay2 = 2000;
    DialogForm* f = dlg_new("Cursor");
    int a = dlg_add_field(&f, "A", "abcdef", 12, 0, 0, 0, 0, -1);
    int b = dlg_add_field(&f, "B", "second", 12, 0, 0, 0, 0, -1);
    Row row = add_row(&f);
    show(f);
    DlgField* fa = item<DlgField>(f, a);
    XDrawableRec* w = window_of(f);
    // Half a cell and two pixels lead to the first character, three cells pass over "abc", and one
    // pixel more lies safely in the d. The X is therefore inserted before the d.
    int x3 = fa->field_x + char_width / 2 + 2 + 3 * char_width + 1;
    post_click(w, x3, mid_y(fa->box));
    post_char(w, 'X');
    post_char(w, 13);
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.item, a);
    EXPECT_EQ(t.text, "abcXdef");
    EXPECT_FALSE(dlg_item_at(f, row.ok)->flags & DLG_F_FOCUS) << "the field took the focus";

    DlgField* fb = item<DlgField>(f, b);
    post_click(w, mid_x(fb->box), mid_y(fb->box));
    // Two clicks at the same place count as a double click. The whole text is marked, so the n
    // replaces "second" and does not go into it.
    post_click(w, mid_x(fb->box), mid_y(fb->box));
    post_char(w, 'n');
    post_char(w, 13);
    t = dlg_turn(f);
    EXPECT_EQ(t.item, b);
    EXPECT_EQ(t.text, "n");
    input_delay2 = 0;
}

TEST_F(Dlg, ChoiceListsSelectFirstAndAnswerOnADoubleClickOrCopyIntoTheirField)
{
    // With 1 a list entry is answered by a double click; the value 2, used in an earlier test,
    // makes one click enough.
    input_timing_choice1 = 1;
    input_delay2 = 2000;
    DialogForm* f = dlg_new("Names");
    int list = dlg_add_choice_list(&f, "north\0south\0", "Sides", 12, 4, 0, 2, 8, 0, 0, -1);
    int field = dlg_add_field(&f, "Side", "", 12, 0, 0, 0, 0, -1);
    Row row = add_row(&f);
    ASSERT_EQ(dlg_link_list_field(f, list, field), 0);
    // The list has to come first; with the two exchanged the link is refused with -1.
    EXPECT_EQ(dlg_link_list_field(f, field, list), -1);
    show(f);
    XDrawableRec* w = window_of(f);
    const HitRect& second = win_registry[slot_of(f)].hit_table[item<DlgList>(f, list)->first_row_id + 1];
    int x = (second.x1 + second.x2) / 2, y = (second.y1 + second.y2) / 2;
    post_click(w, x, y);
    // If the single click had answered, the turn would return the list. So it is the Enter that
    // ends the turn, through OK, while the field already holds the copied name.
    post_char(w, 13);
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.item, row.ok) << "one click in a name list only selects";
    EXPECT_STREQ(item<DlgField>(f, field)->text, "south");
    EXPECT_EQ(dlg_item_at(f, list)->state, 1);
    post_click(w, x, y);
    post_click(w, x, y);
    t = dlg_turn(f);
    EXPECT_EQ(t.item, list);
    EXPECT_EQ(t.text, "south");
    input_delay2 = 0;
}

TEST_F(Dlg, RichRowsRecordTheirLinksAndALinkOverTwoRowsKeepsItsWholeText)
{
    // The pair 0x16 0x0e opens a link and 0x0e 0x16 closes it. The second link opens in the third
    // row and closes in the fourth.
    const char rows[] = "See \x16\x0elink one\x0e\x16 here\0"
                        "plain row\0"
                        "start \x16\x0ewrapped\0"
                        "link\x0e\x16 end\0"
                        "##hidden\0";
    // Room for 40 link texts of 80 bytes each; text n starts at n * 80.
    char links[40 * 80] = {};
    DialogForm* f = dlg_new("Help");
    int list = dlg_add_text_list(&f, rows, 30, 5, 0, 5, 2, links, -1);
    add_row(&f);
    show(f);
    DlgTextList* t = item<DlgTextList>(f, list);
    // Two links make three records, because the wrapped one has a clickable part in both of its
    // rows. Both parts carry the whole text, joined without a blank, so it does not matter which
    // one is clicked.
    ASSERT_EQ(t->link_count, 3);
    EXPECT_STREQ(links, "link one");
    EXPECT_STREQ(links + 80, "wrappedlink");
    EXPECT_STREQ(links + 160, "wrappedlink");
    const HitRect& first = win_registry[slot_of(f)].hit_table[t->l.first_row_id + 1];
    // Four cells of "See " lie before the link, and its area starts one pixel early.
    EXPECT_EQ(first.x1, t->l.h.x + 2 + char_width / 2 + 4 * char_width - 1);
    post_click(window_of(f), first.x1 + 2, (first.y1 + first.y2) / 2);
    Turn turn = dlg_turn(f);
    EXPECT_EQ(turn.item, list);
    // Links are counted from 1 in the answer, unlike the entries of a choice list.
    EXPECT_EQ(turn.value, 1) << "the first link";
}

TEST_F(Dlg, CanvasesTakeTheDrawingAndAnswerClicksWithTheirPosition)
{
    DialogForm* f = dlg_new("Canvas");
    int canvas = dlg_add_canvas(&f, 120, 80, 1, 0, 8, -1);
    int picture = dlg_add_picture(&f, "**", 60, 40, 0, 0, 0, -1);
    add_row(&f);
    show(f);
    DlgCanvas* c = item<DlgCanvas>(f, canvas);
    ASSERT_NE(c->child_window, nullptr);
    int child = win_slot_of(c->child_window);
    // The canvas has a window and a registry slot of its own, taken after the form's.
    ASSERT_GT(child, slot_of(f));
    EXPECT_EQ(win_registry[child].kind, WIN_KIND_CANVAS);
    EXPECT_NE(item<DlgPicture>(f, picture)->child_window, nullptr);
    int width = win_registry[slot_of(f)].width;
    EXPECT_LE(std::abs(c->h.x - (width / 2 - 60)), 1) << "centred";

    // Between the calls with 1 and 0 drawing goes into the canvas. Without the second call later
    // drawing would still land there.
    dlg_canvas_select(f, 1, canvas);
    EXPECT_EQ(cur_drawable, c->child_window);
    EXPECT_EQ(drawing_window, c->child_window);
    XDrawLine(x_display, cur_drawable, scr_gc_text, 10, 10, 50, 10);
    dlg_canvas_select(f, 0, canvas);
    EXPECT_NE(cur_drawable, c->child_window);
    EXPECT_TRUE(win_registry[child].has_back_buffer);

    post_click(c->child_window, 30, 20);
    Turn t = dlg_turn(f);
    EXPECT_EQ(t.item, canvas);
    // The position is packed as y in the upper 16 bits and x in the lower, counted from the
    // canvas's own corner: 20 * 65536 + 30 = 1310750.
    EXPECT_EQ(t.value, 20 << 16 | 30);

    // Closing the form closes its child windows first.
    int before = win_registry_count;
    // Built only to show the kinds of the open windows if the check below fails.
    std::string kinds;
    for (int i = 0; i < win_registry_count; i++) kinds += std::to_string(win_registry[i].kind) + " ";
    EXPECT_EQ(dlg_turn(f, 0).result, 0);
    // Three slots are given up: the form, the canvas and the picture.
    EXPECT_EQ(win_registry_count, before - 3) << kinds;
}

TEST_F(Dlg, HidingAllDialogsLeavesTheDrawingAreaToTheUser)
{
    DialogForm* f = dlg_new("Hide");
    dlg_add_label(&f, "hidden for a while", -1, -1);
    show(f);
    XDrawableRec *saved = nullptr, *saved_drawing = nullptr;
    // 0 hides and stores the current windows in the two pointers, 1 shows again and makes the
    // stored one current. The same two variables have to go into both calls.
    dlg_hide_all(0, &saved, &saved_drawing);
    EXPECT_FALSE(IsWindowVisible(window_of(f)->hwnd));
    EXPECT_EQ(cur_drawable, drawing_area_window);
    EXPECT_EQ(saved, window_of(f));
    dlg_hide_all(1, &saved, &saved_drawing);
    EXPECT_TRUE(IsWindowVisible(window_of(f)->hwnd));
    EXPECT_EQ(cur_drawable, window_of(f));

    XDrawableRec* pair[2];
    dlg_map_window(f, pair, 0);
    EXPECT_FALSE(IsWindowVisible(window_of(f)->hwnd));
    dlg_map_window(f, pair, 1);
    EXPECT_TRUE(IsWindowVisible(window_of(f)->hwnd));
}

TEST_F(Dlg, SlidersMoveTheirKnobByThePointerAndRoundToTheirStep)
{
    DialogForm* f = dlg_new("Slider");
    int s = dlg_add_slider(&f, "Step", 0, 100, 50, 20, 0, 10, 1, 0, 0, -1);
    add_row(&f);
    show(f);
    DlgSlider* sl = item<DlgSlider>(f, s);
    // The distance the knob can move, as in the layout test: 20 cells less 26 pixels.
    int usable = 20 * char_width - 26;
    int start = sl->knob_x;
    // The slider is drawn straight into the current drawable, so the form's window has to be
    // selected first.
    win_set_drawable(window_of(f));
    dlg_slider_draw(sl, nullptr, usable / 4, 0);
    EXPECT_TRUE(sl->h.flags & DLG_F_FIRED);
    EXPECT_EQ(sl->value % 10, 0);
    // A quarter of the way from 50 leads to 75. The step of 10 makes it 70 or 80, hence the
    // tolerance of 5.
    EXPECT_NEAR(sl->value, 75, 5);
    EXPECT_EQ(sl->h.state, sl->value);
    // The knob follows the pointer exactly; only the value is rounded.
    EXPECT_EQ(sl->knob_x, start + usable / 4);
    // Ten times the whole track, far beyond its end.
    dlg_slider_draw(sl, nullptr, 10 * usable, 0);
    EXPECT_EQ(sl->value, 100) << "the knob stays on the track";
    EXPECT_STREQ(sl->value_text, "100");
    Turn t = dlg_turn(f, 7);
    EXPECT_EQ(t.item, s);
    EXPECT_EQ(dlg_last_kind, DLG_SLIDER) << "the next turn goes on with the drag";
    // Left set, this global would make the next test's first turn go on with a drag.
    dlg_last_kind = 0;
}

TEST_F(Dlg, InfoAndListBoxesShowTheirLines)
{
    int texts = 0, lists = 0, rows = 0;
    // Runs on the user's thread and adds to the counters, so they are cleared between the two
    // boxes.
    auto count_items = [&] {
        XDrawableRec* box = wait_dialogs(1);
        DialogForm* bf = newest_form();
        for (DialogItem* it = dlg_first_item(bf); it; it = dlg_next_item(bf, it)) {
            texts += it->kind == DLG_TEXT;
            if (it->kind == DLG_TEXT_LIST) lists++, rows = ((DlgList*)it)->entry_count;
        }
        post_char(box, 13);
    };
    {
        User user(count_items);
        dlg_info_lines("one", "two", "three");
    }
    EXPECT_EQ(texts, 3);
    texts = 0;
    const char* lines[4] = {"a", "b", "c", "d"};
    {
        User user(count_items);
        dlg_message_list("Heading", lines, 10, 3, 4);
    }
    // The heading is the one text item; the four lines are rows of a single list.
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(rows, 4);
    // A box shown while an input was broken off leaves that state as it was.
    sys_go_on = 0;
    inp_break = 1;
    {
        User user([] { post_char(wait_dialogs(1), 13); });
        dlg_info_lines("after a break");
    }
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
}
