// The drawing sheet: the border and its inner frame, the grid settings,
// the paper-format lists with their editor and the choice of a format, and
// position labels.  The geometry directly, then the commands and dialogs on
// the real drawing window with a user answering them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "annotate/sheet/sheet_border.h"
#include "annotate/sheet/sheet_formats.h"
#include "annotate/sheet/sheet_labels.h"
#include "annotate/sheet/sheet_size.h"
#include "command/tests/inp_fixture.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "draft2d/tests/command_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "model2d/tests/screen_fixture.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"

namespace {

using Reals = std::vector<double>;

std::string m(int n) { return msg_text(n); }

// The size check is fatal only to this helper: a length mismatch returns before got[i] could run
// past its end, and the calling test goes on with its next check.
void expect_reals(const Reals& got, const Reals& want, double tol = 1e-9)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "value " << i;
}

Reals reals_of(const EntityRecord& e) { return Reals(e.reals, e.reals + e.n_reals); }

// One stored entity copied out of the list, so a test can hold and compare it after the list
// itself has changed.
struct Ent {
    int type, colour;
    Reals reals;
    std::string text;
};

// Walks from ent_list_tail along newer, which puts the oldest entity first. The tests rely on that
// order: e[0] is the border and e[1] the frame drawn after it. The top bit of the type byte is
// masked off so that a type compares directly with constants such as ENT_LINE.
std::vector<Ent> entities()
{
    std::vector<Ent> out;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        Ent e{n->type & 0x7f, n->colour, Reals(n->n_reals), ""};
        ent_get_reals(n, e.reals.data(), n->n_reals);
        char t[ENT_MAX_TEXT + 1];
        ent_get_text(n, t);
        e.text = t;
        out.push_back(e);
    }
    return out;
}

// Gives the n-th name a width of 100 times n and half that as height, so "C" in {"A", "B", "C"} is
// 300 by 150. The width then shows which entry a row came from after rows were moved, deleted or
// copied. The number of names is not checked against the list's capacity.
SheetFormatList list_of(std::initializer_list<const char*> names)
{
    SheetFormatList l = {};
    double w = 100;
    for (const char* n : names) {
        std::snprintf(l.formats[l.count].name, sizeof l.formats[l.count].name, "%s", n);
        l.formats[l.count].width = w, l.formats[l.count].height = w / 2;
        ++l.count, w += 100;
    }
    return l;
}

std::vector<std::string> names_of(const SheetFormatList& l)
{
    std::vector<std::string> out;
    for (int k = 0; k < l.count; ++k) out.push_back(l.formats[k].name);
    return out;
}

// Runs each test with its own configuration directory and puts back afterwards the formats, list
// choice, label settings, click setting and directory path that the tests overwrite.
class Sheet : public DraftCommands {
protected:
    char kept_config[SYS_DIR_SIZE];
    SheetSnapshot kept;
    uint8_t kept_choice;
    TitleBlockSaved kept_labels;
    int kept_click = 0;
    void SetUp() override
    {
        DraftCommands::SetUp();
        screen_test::use_build_fonts();
        std::memcpy(kept_config, sys_config_dir, sizeof kept_config);
        char dir[MAX_PATH];
        GetCurrentDirectoryA(sizeof dir, dir);
        std::snprintf(sys_config_dir, sizeof sys_config_dir, "%s\\sheettest\\", dir);
        // The result is ignored because the directory stays behind after a test, so for later
        // tests the call fails with the directory already there.
        CreateDirectoryA(sys_config_dir, nullptr);
        // A file left by an earlier run would make written() true before the test has saved
        // anything.
        DeleteFileA(con_user_path("dwformat.con"));
        sheet_snapshot_take(&kept);
        kept_choice = sheet_list_choice;
        kept_labels = sheet_title_block_saved;
        kept_click = input_timing_choice1;
        input_timing_choice1 = 2;   // a click on a list row picks it
        ent_undo_step = 0;
        drw_header[DRW_HDR_UNITS] = 1;
        drw_values[DRW_VAL_SCALE] = 1;
        drw_values[DRW_VAL_SHEET_W] = 430, drw_values[DRW_VAL_SHEET_H] = 307;
    }
    void TearDown() override
    {
        sheet_snapshot_put(&kept);
        sheet_list_choice = kept_choice;
        sheet_title_block_saved = kept_labels;
        input_timing_choice1 = kept_click;
        // The file is deleted while sys_config_dir still holds the test's directory; the kept path
        // goes back only after that.
        DeleteFileA(con_user_path("dwformat.con"));
        std::memcpy(sys_config_dir, kept_config, sizeof kept_config);
        drw_header[DRW_HDR_UNITS] = 1;
        DraftCommands::TearDown();
    }
    // Tells whether the test saved the format file. This works because SetUp removed the file
    // first.
    static bool written() { return GetFileAttributesA(con_user_path("dwformat.con")) != INVALID_FILE_ATTRIBUTES; }
    // Waits for the message box over the dialog open now, gives its text
    // and answers it with Enter.
    static std::string answer_box(int dialogs_below)
    {
        Shown box = dialogs_open(dialogs_below + 1);
        std::string text = form_text(box.form);
        // The counter is read before the key is posted, so a box that closes at once still counts
        // as a new close. Reading it afterwards could miss that close and leave the wait below
        // without an end condition.
        long closed = win_closes_done;
        post_char(box.window, 13);
        eventually([&] { return dlg_count() == dialogs_below && win_closes_done > closed; });
        return text;
    }
};

// ------------------------------------------------------------------ border and grid

TEST_F(Sheet, BorderAndInnerFrameAreOneUndoStepAtTheScale)
{
    // Expected outlines are closed polylines of five points, the first repeated at the end. Sheet
    // sizes are divided by the scale: 430 by 307 at scale 2 gives 215 by 153.5. The frame is inset
    // on each side, so a border of 5 runs from 5 to 425 and from 5 to 302, and in an inch drawing
    // 0.2 runs from 0.2 to 15.8 and from 0.2 to 9.8.
    struct Case {
        int units;
        double scale, w, h;
        int frame;
        Reals outer, inner;
    } cases[] = {
        {1, 1, 430, 307, 1, {0, 0, 430, 0, 430, 307, 0, 307, 0, 0}, {5, 5, 425, 5, 425, 302, 5, 302, 5, 5}},
        {1, 2, 430, 307, 0, {0, 0, 215, 0, 215, 153.5, 0, 153.5, 0, 0}, {}},
        {0, 1, 16, 10, 1, {0, 0, 16, 0, 16, 10, 0, 10, 0, 0}, {0.2, 0.2, 15.8, 0.2, 15.8, 9.8, 0.2, 9.8, 0.2, 0.2}},
    };
    // Both insets are set for the whole loop; the units of each case decide which one the frame
    // takes.
    sheet_border_metric = 5, sheet_border_inch = 0.2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        drw_clear_model(0);
        ent_undo_step = 0;
        drw_header[DRW_HDR_UNITS] = c.units;
        drw_values[DRW_VAL_SCALE] = c.scale;
        drw_values[DRW_VAL_SHEET_W] = c.w, drw_values[DRW_VAL_SHEET_H] = c.h;
        sheet_border_on = (uint8_t)c.frame;
        // Cleared before drawing so that the check below shows that sheet_draw_border itself marks
        // the drawing as modified.
        drw_modified = 0;
        sheet_draw_border();
        auto e = entities();
        ASSERT_EQ(e.size(), c.frame ? 2u : 1u);
        expect_reals(e[0].reals, c.outer);
        EXPECT_EQ(e[0].type, ENT_LINE);
        if (c.frame) expect_reals(e[1].reals, c.inner);
        EXPECT_TRUE(drw_modified);
        ent_undo_redo(0);
        EXPECT_TRUE(entities().empty()) << "one undo removes the border and its frame";
    }
}

TEST_F(Sheet, GridValuesOutOfRangeAreRefused)
{
    // The six grid values lie in drw_values[6] to drw_values[11]. They start at known values so
    // that accepted entries and untouched ones can be told apart at the end.
    const double before[6] = {5, 5, 5, 5, 50, 50};
    for (int k = 0; k < 6; ++k) drw_values[6 + k] = before[k];
    drw_header[17] = 0;
    std::vector<std::string> refused;
    {
        // The script waits for the dialog that the call below it opens, so the user has to exist
        // before that call. The block ends before the results are checked, so user has gone out of
        // scope by then.
        User user([&] {
            Shown d = dialogs_open(1);
            // After each refusal the grid dialog is still open with one dialog below the box, so
            // the next value can be typed into the same field. The values 0 and 20000 are refused,
            // while 0.001 and 10000 are accepted further down.
            for (const char* bad : {"0", "20000"}) {
                ::enter(d, m(MSG(3036)), bad);
                refused.push_back(answer_box(1));
            }
            ::enter(d, m(MSG(3036)), "0.001");
            ::enter(d, m(MSG(3041)), "10000");
            click_item(d, item_of(d.form, DLG_RADIO, m(MSG(3442))));
            press(d, m(MSG(2853)));
            eventually([] { return dlg_count() == 0; });
        });
        sheet_grid_dialog();
    }
    ASSERT_EQ(refused.size(), 2u);
    for (const std::string& r : refused) EXPECT_NE(r.find(m(MSG(6380))), std::string::npos) << r;
    EXPECT_DOUBLE_EQ(drw_values[6], 0.001);
    EXPECT_DOUBLE_EQ(drw_values[11], 10000);
    // This value was not typed, so OK must write it back as it was.
    EXPECT_DOUBLE_EQ(drw_values[8], 5);
    EXPECT_EQ(drw_header[17], 1);
}

TEST_F(Sheet, GridDialogLeftWithCancelChangesNothing)
{
    // All six start at 7, which differs from the 2 typed below, so a value stored in spite of the
    // cancel would show.
    for (int k = 0; k < 6; ++k) drw_values[6 + k] = 7;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(MSG(3037)), "2");
            press(d, m(MSG(2837)));
            eventually([] { return dlg_count() == 0; });
        });
        sheet_grid_dialog();
    }
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(drw_values[6 + k], 7);
    // Leaving by cancel also sets inp_break, which the calling code can test.
    EXPECT_TRUE(inp_break);
}

// ------------------------------------------------------------------ paper formats

TEST(SheetFormatNames, NamesTheFileCannotHoldAreRefused)
{
    // A semicolon or a tab inside the name is refused, and so is an empty name. A hash sign is
    // refused only as the first character: "#A4" fails and "A#4" passes. The last two cases mark
    // the length limit, with 29 characters accepted and 30 refused.
    struct Case {
        const char* name;
        int ok;
    } cases[] = {{"A4", 1}, {"US Letter 8.5 x 11", 1}, {"", 0}, {"A;4", 0}, {"#A4", 0}, {"A#4", 1},
                 {"tab\there", 0}, {"12345678901234567890123456789", 1}, {"123456789012345678901234567890", 0}};
    for (const Case& c : cases) EXPECT_EQ(sheet_format_name_ok(c.name), c.ok) << c.name;
}

TEST(SheetFormatEntries, DeletingMovesTheLaterOnesForward)
{
    SheetSnapshot s = {};
    s.lists[0] = list_of({"A", "B", "C"});
    // With 3 as the last argument the call deletes the entry at once and no dialog has to be
    // answered. Removing index 1 moves "C" from index 2 to index 1, and its width of 300 shows
    // that the size moved along with the name.
    EXPECT_EQ(sheet_format_entry_dialog(&s, 0, 1, 3), 0);
    EXPECT_EQ(names_of(s.lists[0]), (std::vector<std::string>{"A", "C"}));
    EXPECT_DOUBLE_EQ(s.lists[0].formats[1].width, 300);
    // Index 5 lies beyond the two entries left. The call still returns 0 and removes nothing.
    EXPECT_EQ(sheet_format_entry_dialog(&s, 0, 5, 3), 0);
    EXPECT_EQ(s.lists[0].count, 2);
}

TEST_F(Sheet, DeleteModeTakesEveryRowClickedAndAnEmptyListWarnsAtOK)
{
    sheet_formats_metric = list_of({"A", "B", "C"});
    std::string warning;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(MSG(6392)));
            // Row 0 is clicked each time because the remaining rows move up after a deletion: the
            // three clicks take A, then B, then C. Counting the row up instead would run past the
            // shrinking list.
            for (int k = 0; k < 3; ++k) {
                pick_entry(d, 0);
                // Gives the dialog time to handle one click before the next arrives, since the
                // script has no condition to wait for here.
                Sleep(100);
            }
            press(d, m(MSG(6389)));
            // The warning does not send the user back to the list: once it is answered, the dialog
            // closes without a second OK.
            warning = answer_box(1);
            eventually([] { return dlg_count() == 0; });
        });
        // Argument 0 edits the metric list; the full-list test passes 1 for the inch list.
        sheet_format_list_edit(0);
    }
    EXPECT_NE(warning.find(m(MSG(6396))), std::string::npos) << warning;
    EXPECT_EQ(sheet_formats_metric.count, 0);
    EXPECT_TRUE(written()) << "an empty list still saves";
}

TEST_F(Sheet, NewFormatsGoFirstAndInsertAfterTheLastAppends)
{
    sheet_formats_metric = list_of({"A", "B"});
    std::string duplicate;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(MSG(6397)));
            Shown e = dialogs_open(2);
            ::enter(e, m(MSG(6400)), "B");   // another format's name
            // Two dialogs lie below this box, the list and the entry editor. The editor stays open
            // after the refusal, so the name can be replaced there.
            duplicate = answer_box(2);
            ::enter(e, m(MSG(6400)), "N1");
            ::enter(e, m(MSG(6401)), "10");
            ::enter(e, m(MSG(6402)), "20");
            press(e, m(MSG(2853)));
            eventually([] { return dlg_count() == 1; });
            // The rows are N1, A, B by now, so row 2 is B and the insert puts N2 at index 3. Only
            // the name is typed for N2, which leaves it the width of 200 that list_of gave B.
            pick_entry(d, 2);   // the last row, then insert after it
            Sleep(100);
            press(d, m(MSG(6390)));
            Shown i = dialogs_open(2);
            ::enter(i, m(MSG(6400)), "N2");
            press(i, m(MSG(2853)));
            eventually([] { return dlg_count() == 1; });
            press(d, m(MSG(6389)));
            eventually([] { return dlg_count() == 0; });
        });
        sheet_format_list_edit(0);
    }
    EXPECT_NE(duplicate.find(m(MSG(6403))), std::string::npos) << duplicate;
    EXPECT_EQ(names_of(sheet_formats_metric), (std::vector<std::string>{"N1", "A", "B", "N2"}));
    EXPECT_DOUBLE_EQ(sheet_formats_metric.formats[0].width, 10);
    EXPECT_DOUBLE_EQ(sheet_formats_metric.formats[0].height, 20);
    // The new format takes the size of the row it was opened on.
    EXPECT_DOUBLE_EQ(sheet_formats_metric.formats[3].width, 200);
    ASSERT_TRUE(written());
    // Reads the list back from the saved file, so the order is checked there as well as in memory.
    con_read_dwformat();
    EXPECT_EQ(names_of(sheet_formats_metric), (std::vector<std::string>{"N1", "A", "B", "N2"}));
}

TEST_F(Sheet, AFullListRefusesNewFormats)
{
    SheetFormatList l = {};
    // Fills every slot with a different name, F0 onwards, so that the only reason to refuse
    // another format is the full list.
    for (int k = 0; k < SHEET_LIST_MAX; ++k) {
        std::snprintf(l.formats[k].name, sizeof l.formats[k].name, "F%d", k);
        l.formats[k].width = l.formats[k].height = 10 + k;
    }
    l.count = SHEET_LIST_MAX;
    sheet_formats_inch = l;
    std::string full;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(MSG(6397)));
            // The box stands directly over the list dialog, one level deep, because the refusal
            // comes before an entry editor opens.
            full = answer_box(1);
            press(d, m(MSG(2837)));
            eventually([] { return dlg_count() == 0; });
        });
        sheet_format_list_edit(1);
    }
    EXPECT_NE(full.find(m(MSG(6399))), std::string::npos) << full;
    EXPECT_EQ(sheet_formats_inch.count, SHEET_LIST_MAX);
    EXPECT_FALSE(written());
}

TEST_F(Sheet, AnInchDrawingChoosesFromTheInchList)
{
    sheet_formats_metric = list_of({"M1", "M2"});
    sheet_formats_inch = list_of({"I1", "I2"});
    // The stored list choice is 0, yet the rows must come from the inch list because the drawing's
    // units are set to inch on the next line.
    sheet_list_choice = 0;
    drw_header[DRW_HDR_UNITS] = 0;
    drw_values[DRW_VAL_SHEET_W] = 16, drw_values[DRW_VAL_SHEET_H] = 10;
    std::string rows, line;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            pick_entry(d, 1);
            eventually([&] { return form_text(d.form).find("I2") != std::string::npos; });
            line = form_text(d.form);
            press(d, m(MSG(2853)));
            eventually([] { return dlg_count() == 0; });
        });
        sheet_choose_format();
    }
    // I2 is the second name in its list and therefore 200 by 100. M2 has the same size, so it is
    // the name in the dialog's text, checked below, that tells the two lists apart.
    EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SHEET_W], 200);
    EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SHEET_H], 100);
    EXPECT_NE(line.find("I2"), std::string::npos) << line;
    // Choosing and then Cancel leaves the size.
    next_command();
    {
        User user([&] {
            Shown d = dialogs_open(1);
            pick_entry(d, 0);
            Sleep(100);
            press(d, m(MSG(2837)));
            eventually([] { return dlg_count() == 0; });
        });
        sheet_choose_format();
    }
    // I1, the row picked before the cancel, is 100 wide, so a size taken over by mistake would
    // show here.
    EXPECT_DOUBLE_EQ(drw_values[DRW_VAL_SHEET_W], 200);
}

// ------------------------------------------------------------------ position labels

LabelLook look(int mark, int form)
{
    LabelLook l = {};
    l.mark = mark, l.form = form, l.font = 1;
    l.leader_colour = 1, l.second_colour = 7, l.text_colour = 3;
    // circle and dot are diameters: the tests below expect radii of 10 and 0.35. The shelf of 20
    // is centred on the label's point, 10 to each side.
    l.shelf = 20, l.circle = 20, l.arrow = 4, l.tick = 1, l.dot = 0.7, l.height = 6, l.gap = 1, l.width = 1;
    return l;
}

TEST(SheetLabels, PartsOfTheLabelForms)
{
    EntityRecord r[6];
    // An arrow of length 4 along a shelf label to the right.
    int n = sheet_label_build(look(LABEL_MARK_ARROW, LABEL_SHELF), 0, 0, 100, 0, "1", 6, r);
    ASSERT_EQ(n, 4);
    expect_reals(reals_of(r[0]), {0, 0, 90, 0});       // the leader to the shelf's near end
    expect_reals(reals_of(r[1]), {90, 0, 110, 0});     // the shelf
    EXPECT_EQ(r[1].colour, 7);
    EXPECT_EQ(r[2].type, ENT_TEXT);
    EXPECT_EQ(r[2].colour, 3);
    // The text is centred on the label: 100 less half its width of 6 is 97. Its baseline lies one
    // gap of 1 above the shelf.
    EXPECT_DOUBLE_EQ(r[2].reals[7], 97);
    EXPECT_DOUBLE_EQ(r[2].reals[8], 1);
    // The arrow is one polyline with its tip at the leader's start and its barbs on the side
    // towards the label.
    expect_reals(reals_of(r[3]), {5, 1, 0, 0, 5, -1});
    // From the right the leader joins the shelf's other end.
    n = sheet_label_build(look(LABEL_MARK_NONE, LABEL_SHELF), 200, 50, 100, 0, "", 0, r);
    ASSERT_EQ(n, 2);
    // Coming from x 200 the leader ends at 110, the nearer end of the shelf. Without a mark and
    // with an empty text only the leader and the shelf remain.
    expect_reals(reals_of(r[0]), {200, 50, 110, 0});
    // The circle form stops the leader at the circle.
    n = sheet_label_build(look(LABEL_MARK_DOT, LABEL_CIRCLE), 0, 0, 100, 0, "12", 8, r);
    ASSERT_EQ(n, 4);
    // In this form the circle comes first and the leader second, the reverse of the shelf form.
    // The leader ends at 100 less the radius of 10, which is 90.
    expect_reals(reals_of(r[0]), {100, 0, 10, 0, 360});
    expect_reals(reals_of(r[1]), {0, 0, 90, 0});
    // The text is centred both ways in the circle: 100 less half of 8 is 96, and 0 less half the
    // height of 6 is -3.
    EXPECT_DOUBLE_EQ(r[2].reals[7], 96);
    EXPECT_DOUBLE_EQ(r[2].reals[8], -3);
    expect_reals(reals_of(r[3]), {0, 0, 0.35, 0, 360});
    // The end form: the text beside the leader's end.
    n = sheet_label_build(look(LABEL_MARK_TICK, LABEL_END), 0, 0, 100, 0, "7", 4, r);
    ASSERT_EQ(n, 3);
    // The text starts one gap beyond the leader's end, at 100 + 1, and half its height below the
    // leader.
    EXPECT_DOUBLE_EQ(r[1].reals[7], 101);
    EXPECT_DOUBLE_EQ(r[1].reals[8], -3);
    expect_reals(reals_of(r[2]), {0, 1, 0, -1});
    // A leader of no length gets no mark rather than one of no direction.
    n = sheet_label_build(look(LABEL_MARK_ARROW, LABEL_END), 5, 5, 5, 5, "", 0, r);
    EXPECT_EQ(n, 1);
}

TEST(SheetLabels, TextsCountOnWhenTheyAreWholeNumbers)
{
    // Only a text that is a whole number throughout counts on, so "3a" stays. The largest 32-bit
    // integer stays too, because adding one would overflow.
    struct Case {
        const char* text;
        const char* next;
    } cases[] = {{"9", "10"}, {"10", "11"}, {"A", "A"}, {"-1", "0"}, {"", ""}, {"3a", "3a"}, {"2147483647", "2147483647"}};
    for (const Case& c : cases) EXPECT_EQ(sheet_label_next_text(c.text), c.next) << c.text;
}

TEST_F(Sheet, LabelLengthsFollowTheScaleAndGoBackOnPaper)
{
    con_read_dwformat();   // the built-in settings
    drw_values[DRW_VAL_SCALE] = 2;
    LabelLook l = sheet_label_look(sheet_label_units());
    // Lengths are divided by the scale, so the built-in shelf of 20 becomes 10 at scale 2. The
    // width factor is a ratio and stays 1.
    EXPECT_DOUBLE_EQ(l.shelf, 10);
    EXPECT_DOUBLE_EQ(l.slant, 0);
    EXPECT_DOUBLE_EQ(l.width, 1);
    l.shelf = 15;
    sheet_label_keep(l, sheet_label_units());
    // Keeping the look multiplies by the scale again: 15 in the drawing is stored as 30 on paper.
    EXPECT_DOUBLE_EQ(sheet_title_block_saved.reals_a[0], 30);
    drw_header[DRW_HDR_UNITS] = 0;
    drw_values[DRW_VAL_SCALE] = 1;
    // The stored lengths are millimetres, so an inch drawing gets them divided by 25.4.
    EXPECT_NEAR(sheet_label_look(sheet_label_units()).circle, 20 / 25.4, 1e-12);
}

TEST_F(Sheet, LabelsAreStoredPartByPartAndCountOn)
{
    con_read_dwformat();
    sheet_title_block_saved.ints[0] = LABEL_MARK_ARROW;
    std::snprintf(sheet_label_text, sizeof sheet_label_text, "9");
    {
        User user([] {
            click(100, 100);
            click(150, 130);
            enter();
            // Enter must not be sent before the text prompt is being edited, or it would be taken
            // by the step before it.
            eventually([] { return prompt_editing != 0; });
            enter();   // the text as offered
            // The text counts on only once the label is stored. Waiting for "10" keeps the next
            // click from arriving while the first label is still in progress.
            eventually([] { return std::strcmp(sheet_label_text, "10") == 0; });
            click(100, 200);
            click(150, 230);
            enter();
            eventually([] { return prompt_editing != 0; });
            enter();
            eventually([] { return std::strcmp(sheet_label_text, "11") == 0; });
            esc();
        });
        sheet_position_label_cmd();
    }
    auto e = entities();
    // Two labels of four parts each: leader, shelf, text and arrow. That places the texts at
    // indices 2 and 6.
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[2].text, "9");
    EXPECT_EQ(e[6].text, "10");
    expect_reals(e[1].reals, {140, 130, 160, 130});   // the shelf of 20
    EXPECT_EQ(ent_undo_step, 8) << "each part is its own undo step";
    next_command();
    ent_undo_redo(0);
    // One undo takes away only the arrow stored last, so seven of the eight parts remain.
    EXPECT_EQ(entities().size(), 7u);
}

} // namespace
