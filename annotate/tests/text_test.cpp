// Texts: the placement of their lines, the parameters dialog answered by a
// user on another thread, and the text commands driven with typed keys,
// clicks and dialog answers, comparing the stored records.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "command/tests/inp_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "annotate/text/text_cmds.h"
#include "annotate/text/text_dialog.h"
#include "annotate/text/text_place.h"
#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/util_entity.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "model2d/view_map.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

const double kPi = 3.14159265358979323846;

// Text of a catalogue message. Fields and buttons are looked up by these texts, so the tests do
// not spell out the wording of the dialog.
std::string m(int n) { return msg_text(n); }

// A text record of the lines with height 10, width factor 1, spacing 1.5.
EntityRecord text_of(int code, std::vector<std::string> lines, double angle = 0)
{
    // The record is not placed yet: its reference point is 0, 0, and a test that needs line
    // positions calls text_place_lines itself.
    EntityRecord e = {};
    e.type = ENT_TEXT;
    e.n_ints = 5;
    e.ints[0] = (int16_t)code;
    e.ints[3] = 2;
    e.ints[4] = -1;
    e.reals[2] = 10;
    e.reals[3] = angle;
    e.reals[5] = 1;
    e.reals[6] = 1.5;
    // The lines' x, y pairs are appended after these 7, so the count must be set before the loop.
    e.n_reals = 7;
    for (const std::string& l : lines) text_record_add_line(&e, l.c_str());
    return e;
}

// Measured with height 10, factor 1 and font 2, as text_of sets them. It does not fit texts made
// from the drawing's defaults, which are 3.5 high here.
double width(const std::string& s) { return scr_text_width(s.c_str(), 10, 1, 2); }

// Fixture that sets the fonts and the text defaults explicitly, so that expected positions can be
// worked out from known heights, spacings and measured widths.
class Texts : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        ent_undo_step = 0;
        // The stroke fonts are looked for below this directory, or below the current one when the
        // variable is not set. Widths are measured from them, so placement depends on finding
        // them.
        const char* bin = std::getenv("QUORLIN_BINARY_DIR");
        std::string fonts = std::string(bin ? bin : ".") + "\\fonts\\";
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s", fonts.c_str());
        const char* names[8] = {"block", "simplex", "simplex1", "duplex", "triplex", "azbuka", "iduplex", "itriplex"};
        for (int i = 0; i < 8; i++) snprintf(scr_font_names[i], sizeof scr_font_names[i], "%s", names[i]);
        drw_values[DRW_VAL_SCALE] = 1;
        drw_header[DRW_HDR_TEXT_FONT] = 2;
        drw_header[DRW_HDR_TEXT_JUSTIFY] = 3;
        drw_header[DRW_HDR_DIM_FONT] = 2;
        // Text and dimension settings differ on purpose in height, 3.5 against 3, so a test can
        // tell which of the two sets a dialog has written.
        text_height = 3.5, text_angle = 0, text_slant = 0, text_width_factor = 1, text_spacing = 1.7;
        dim_text_height = 3, dim_text_slant = 0, dim_text_width_factor = 1;
    }
    // The scale is a global that outlives the test and some tests set it to 0.5, so it goes back
    // to 1 here.
    void TearDown() override
    {
        ScreenInput::TearDown();
        drw_values[DRW_VAL_SCALE] = 1;
    }
    // Centre of the visible window, about which text_place_lines lays a block.
    static double cx() { return (view_zoom_rect.x0 + view_zoom_rect.x1) / 2; }
    static double cy() { return (view_zoom_rect.y0 + view_zoom_rect.y1) / 2; }
    // The stored texts, oldest first.
    static std::vector<EntityRecord> texts()
    {
        std::vector<EntityRecord> out;
        for (EntityNode* n = ent_list_tail; n; n = n->newer) {
            if ((n->type & ENT_TYPE_MASK) != ENT_TEXT) continue;
            out.emplace_back();
            ent_get(&out.back(), n);
        }
        return out;
    }
};

// ------------------------------------------------------------ placement

TEST_F(Texts, OneLineBottomLeftSitsOnItsReferencePoint)
{
    EntityRecord e = text_of(3, {"Shaft"});
    text_place_lines(&e);
    EXPECT_NEAR(e.reals[7], e.reals[0], 1e-9);
    EXPECT_NEAR(e.reals[8], e.reals[1], 1e-9);
    // The block lies about the view's centre.
    EXPECT_NEAR(e.reals[0], cx() - width("Shaft") / 2, 1e-9);
    // The line is 10 high and centred on the view, so its base line is 5 below the middle.
    EXPECT_NEAR(e.reals[1], cy() - 5, 1e-9);
    // The move sets the reference point and carries the line start along, so the two still agree
    // afterwards.
    text_move_to(&e, 40, 50);
    EXPECT_DOUBLE_EQ(e.reals[0], 40);
    EXPECT_DOUBLE_EQ(e.reals[7], 40);
    EXPECT_DOUBLE_EQ(e.reals[8], 50);
}

TEST_F(Texts, JustificationPutsTheReferencePointOnTheBlock)
{
    std::vector<std::string> lines = {"A", "Wider line", ""};
    // Height 10 times spacing 1.5 gives the pitch of 15. Three lines are then 2 * 15 + 10 = 40
    // high, from the top of the first to the base line of the last.
    double W = width("Wider line"), pitch = 15;
    // Code 5: half-way between the top of line 1 and the base line of line 3.
    EntityRecord e = text_of(5, lines);
    text_place_lines(&e);
    double top = e.reals[8] + 10, base3 = e.reals[12];
    EXPECT_NEAR(e.reals[1], (top + base3) / 2, 1e-9);
    EXPECT_NEAR(e.reals[8] - e.reals[10], pitch, 1e-9);
    EXPECT_NEAR(e.reals[10] - e.reals[12], pitch, 1e-9);   // the empty line counts in the height
    EXPECT_NEAR(e.reals[0], cx(), 1e-9);
    // Centred lines share their middle, right-aligned ones their right end.
    const double widths[3] = {width("A"), W, 0};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e.reals[7 + 2 * i] + widths[i] / 2, e.reals[0], 1e-9) << i;
    // The three right-hand codes differ in their row only, so the same check of the right ends
    // holds for each.
    for (int code : {7, 8, 9}) {
        EntityRecord r = text_of(code, lines);
        text_place_lines(&r);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.reals[7 + 2 * i] + widths[i], r.reals[0], 1e-9) << code;
    }
    EntityRecord top_left = text_of(1, lines);
    text_place_lines(&top_left);
    // Code 1 refers to the top of the block, so the first base line is one height of 10 below the
    // reference.
    EXPECT_NEAR(top_left.reals[1] - 10, top_left.reals[8], 1e-9);
    EXPECT_NEAR(top_left.reals[0], top_left.reals[7], 1e-9);
}

TEST_F(Texts, TurnedTextsAndOtherCodes)
{
    // At 90 degrees with code 1 the text reads upwards and the next line
    // lies to the right of the first.
    EntityRecord e = text_of(1, {"One", "Two"}, 90);
    text_place_lines(&e);
    // Turned by 90 degrees, downwards in the text is to the right on the sheet: the first base
    // line is one height away, the second a pitch more, 10 + 15 = 25.
    EXPECT_NEAR(e.reals[7] - e.reals[0], 10, 1e-9);
    EXPECT_NEAR(e.reals[9] - e.reals[0], 25, 1e-9);
    EXPECT_NEAR(e.reals[8], e.reals[1], 1e-9);
    // A code outside 1..9 keeps the reference point and the x values.
    EntityRecord odd = text_of(0, {"Odd"});
    // Known values are put in before placing, because the check is that they come out unchanged.
    odd.reals[0] = 1, odd.reals[1] = 2, odd.reals[7] = 3;
    text_place_lines(&odd);
    EXPECT_EQ(odd.reals[0], 1);
    EXPECT_EQ(odd.reals[1], 2);
    EXPECT_NEAR(odd.reals[7], 3, 1e-9);
    // A font outside the table is measured with font 1.
    EntityRecord f9 = text_of(3, {"Width"});
    f9.ints[3] = 9;
    EntityRecord f1 = text_of(3, {"Width"});
    f1.ints[3] = 1;
    text_place_lines(&f9);
    text_place_lines(&f1);
    EXPECT_DOUBLE_EQ(f9.reals[0], f1.reals[0]);
}

TEST_F(Texts, DimensionToleranceLinesFollowTheValuesCharacterCount)
{
    EntityRecord e = text_of(3, {"12.50", "+0.1", "-0.1"});
    e.type = ENT_DIMENSION;
    // The gap is a global of the dimension settings, so it is kept and put back at the end of the
    // test.
    double kept_gap = dim_tol_gap;
    dim_tol_gap = 0.5;
    text_place_lines(&e);
    // The offset is the number of characters plus the gap, times the height, and not the measured
    // width: "12.50" has 5 characters, so (5 + 0.5) * 10 = 55.
    EXPECT_NEAR(e.reals[9] - e.reals[7], (5 + 0.5) * 10, 1e-9);
    EXPECT_NEAR(e.reals[11], e.reals[9], 1e-9);
    // The lifts are fractions of the text height, counted from the base line of the value.
    EXPECT_NEAR(e.reals[10] - e.reals[8], dim_tol_lift2 * 10, 1e-9);
    EXPECT_NEAR(e.reals[12] - e.reals[8], dim_tol_lift3 * 10, 1e-9);
    EXPECT_NEAR(e.reals[0], cx() - width("12.50") / 2, 1e-9);   // only the value is measured
    dim_tol_gap = kept_gap;
}

// ------------------------------------------------------------ the dialog

TEST_F(Texts, DialogShowsPaperHeightsAndChecksItsRanges)
{
    // Heights in the dialog are paper heights: the record's 10 is shown as 10 * 0.5 = 5, and 7
    // typed is stored as 7 / 0.5 = 14.
    drw_values[DRW_VAL_SCALE] = 0.5;
    EntityRecord e = text_of(3, {"A"});
    // Filled in by the user's thread and compared after the block, when the dialog has returned.
    std::string shown, box_angle, box_slant;
    int shown_dialogs = 0;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            shown = field_shown(d.form, m(3956));
            enter(d, m(3956), "7");
            // Just above the range, which includes 360 itself. The refusal opens as a second
            // dialog over the first and has to be closed before the next entry.
            enter(d, m(3957), "360.01");
            Shown box = dialogs_open(2);
            box_angle = form_text(box.form);
            post_char(box.window, 13);
            eventually([] { return dlg_count() == 1; });
            enter(d, m(3957), "360");
            // Beyond the range for the slant, so a second message comes up; the 2 entered
            // afterwards is accepted.
            enter(d, m(3958), "31");
            box = dialogs_open(2);
            box_slant = form_text(box.form);
            post_char(box.window, 13);
            eventually([] { return dlg_count() == 1; });
            enter(d, m(3958), "2");
            // Still one dialog after the valid entry, so no message box was opened for it.
            shown_dialogs = dlg_count();
            press(d, m(2853));
        });
        EXPECT_EQ(text_params_dialog(1, &e, 0), 1);
    }
    EXPECT_EQ(shown, "5");
    EXPECT_NE(box_angle.find(m(3978)), std::string::npos) << box_angle;
    EXPECT_NE(box_slant.find(m(3979)), std::string::npos) << box_slant;
    EXPECT_EQ(shown_dialogs, 1);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_DOUBLE_EQ(e.reals[2], 14);
    EXPECT_DOUBLE_EQ(e.reals[3], 360);
    EXPECT_DOUBLE_EQ(e.reals[4], 2);
    // The values became the defaults of the next text.
    EXPECT_DOUBLE_EQ(text_height, 14);
    EXPECT_DOUBLE_EQ(text_angle, 360);
    // The dimension settings are a separate set and keep their height.
    EXPECT_DOUBLE_EQ(dim_text_height, 3);
}

TEST_F(Texts, CancelAndBackChangeNothing)
{
    EntityRecord e = text_of(3, {"A"});
    // Both buttons drop the typed height and clear sys_go_on. They differ in the flag they raise:
    // 2837 sets inp_break, 2839 sets inp_back.
    for (const int button : {2837, 2839}) {
        {
            User user([&] {
                Shown d = dialogs_open(1);
                enter(d, m(3956), "8");
                press(d, m(button));
            });
            text_params_dialog(1, &e, 0);
        }
        EXPECT_EQ(sys_go_on, 0);
        EXPECT_EQ(button == 2837 ? inp_break : inp_back, 1) << button;
        EXPECT_DOUBLE_EQ(e.reals[2], 10);
        EXPECT_DOUBLE_EQ(text_height, 3.5);
        // These flags are global, so the second round needs them put back before its dialog opens.
        sys_go_on = 1, inp_break = inp_back = 0;
    }
}

TEST_F(Texts, SelectedTextsVariantReturnsTheTicks)
{
    EntityRecord e = text_of(3, {"A"});
    int mask = 0;
    {
        User user([&] { press(dialogs_open(1), m(2853)); });
        mask = text_params_dialog(12, &e, 0);
    }
    // The result is a bit mask of the three ticks, which start set: 1 + 2 + 4 = 7.
    EXPECT_EQ(mask, 7);
    {
        User user([&] {
            Shown d = dialogs_open(1);
            // Clears the tick worth 2, so the mask becomes 7 - 2 = 5. The ticks are set afresh at
            // each call, or this press would depend on the one before.
            press(d, m(3974));
            Sleep(100);
            press(d, m(2853));
        });
        mask = text_params_dialog(12, &e, 0);
    }
    EXPECT_EQ(mask, 5);
    EXPECT_EQ(sys_go_on, 1);
}

TEST_F(Texts, DimensionTextsKeepAngleAndSpacing)
{
    EntityRecord e = text_of(3, {"25"}, 30);
    e.type = ENT_DIMENSION;
    bool angle_field = true, justify_button = true;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            // item_of gives a negative index when the form has no such item, which is how a
            // missing field is recognised.
            angle_field = item_of(d.form, DLG_FIELD, m(3957)) >= 0;
            justify_button = item_of(d.form, DLG_PUSH, m(3961)) >= 0;
            enter(d, m(3956), "5");
            press(d, m(2853));
        });
        text_params_dialog(3, &e, 0);
    }
    EXPECT_FALSE(angle_field);
    EXPECT_FALSE(justify_button);
    EXPECT_DOUBLE_EQ(e.reals[2], 5);
    EXPECT_DOUBLE_EQ(e.reals[3], 30);
    EXPECT_DOUBLE_EQ(e.reals[6], 1.5);
    // The new height becomes the default for dimension texts, while the default for ordinary texts
    // stays 3.5.
    EXPECT_DOUBLE_EQ(dim_text_height, 5);
    EXPECT_DOUBLE_EQ(text_height, 3.5);
    // Mode 2 edits the dimension settings themselves.
    std::vector<int> fields;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            for (int n : {3956, 3957, 3958, 3959, 3960}) fields.push_back(item_of(d.form, DLG_FIELD, m(n)) >= 0);
            enter(d, m(3959), "0.8");
            press(d, m(2853));
        });
        // No record is passed here: the values go straight to the dimension settings.
        text_params_dialog(1, nullptr, 2);
    }
    // One entry for each field asked for, in the order of the loop: the second and the fifth are
    // not offered in this mode.
    EXPECT_EQ(fields, (std::vector<int>{1, 0, 1, 1, 0}));
    EXPECT_DOUBLE_EQ(dim_text_width_factor, 0.8);
    EXPECT_DOUBLE_EQ(text_width_factor, 1);
}

TEST_F(Texts, JustificationChosenInItsSubDialog)
{
    EntityRecord e = text_of(3, {"A"});
    std::string label;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(3961));
            Shown j = dialogs_open(2);
            press(j, m(3967));
            Sleep(100);
            press(j, m(2853));
            eventually([] { return dlg_count() == 1; });
            // The count can drop before the first dialog shows the new choice, so the label is
            // waited for as well.
            eventually([&] { return item_of(d.form, DLG_LABEL, m(3967)) >= 0; });
            int l = item_of(d.form, DLG_LABEL, m(3967));
            // A label that was not found gives an empty string. The user then still presses the
            // button, and the comparison below reports the failure.
            label = l < 0 ? "" : label_shown(d.form, l);
            press(d, m(2853));
        });
        text_params_dialog(1, &e, 0);
    }
    EXPECT_EQ(label, m(3967));
    EXPECT_EQ(e.ints[0], 5);
    // The choice goes into the record and also into the drawing's header, where it serves as the
    // justification of later texts.
    EXPECT_EQ(drw_header[DRW_HDR_TEXT_JUSTIFY], 5);
}

// ------------------------------------------------------------ the commands

TEST_F(Texts, LinesTypedOnThePromptAreStoredWhereEnterLeavesThem)
{
    drw_header[DRW_HDR_TEXT_JUSTIFY] = 3;
    // "A", an empty line ends the text; placed at two points, Enter stores
    // it at the last one; Esc at the next first line ends the command.
    ui_type("A\r\r");
    click(100, 80);
    click(120, 90);
    ui_type("\r");
    ui_type("B1\rB2\r\r");
    click(60, 200);
    ui_type("\r");
    key(27);
    text_lines_cmd();
    auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].ints[1], 1);
    EXPECT_STREQ(t[0].text, "A");
    EXPECT_NEAR(t[0].reals[0], 120, 1e-9);
    EXPECT_NEAR(t[0].reals[1], 90, 1e-9);
    EXPECT_NEAR(t[0].reals[7], 120, 1e-9);
    EXPECT_EQ(t[1].ints[1], 2);
    // Each line is stored with its closing zero byte: "B1" and "B2" take 3 + 3 = 6.
    EXPECT_EQ(t[1].n_text, 6);
    // 7 fixed reals and two pairs of line positions, 7 + 2 * 2 = 11.
    EXPECT_EQ(t[1].n_reals, 11);
    // With the reference at the bottom left the first line lies one pitch higher: 3.5 * 1.7 =
    // 5.95, so 205.95.
    EXPECT_NEAR(t[1].reals[8], 200 + 3.5 * 1.7, 1e-9);   // the last line's base line on the point
    EXPECT_NEAR(t[1].reals[10], 200, 1e-9);
    EXPECT_EQ(t[1].ints[4], -1);
    EXPECT_EQ(t[1].line_type, 1);
    // Each stored text is an undo step of its own, unlike the lines within one text.
    EXPECT_EQ(ent_undo_step, 2);
}

TEST_F(Texts, TenLinesAtMost)
{
    // Ten lines are ended by Enter with no empty line after them, so it is the limit that ends the
    // entry.
    for (int i = 0; i < 10; ++i) ui_type("L\r");
    click(50, 250);   // the eleventh line is not asked: this places the text
    ui_type("\r");
    key(27);
    text_lines_cmd();
    auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].ints[1], 10);
}

TEST_F(Texts, TypedInTheDrawingOneTextALine)
{
    // "Hi" and a line of blanks (not stored), then Esc.
    click(40, 200);
    ui_type("Hi\r   \r");
    key(27);
    text_type_in_cmd();
    auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_STREQ(t[0].text, "Hi");
    EXPECT_EQ(t[0].ints[0], 3);
    EXPECT_NEAR(t[0].reals[0], 40, 1e-9);
    EXPECT_NEAR(t[0].reals[1], 200, 1e-9);
    EXPECT_EQ(ent_undo_step, 2);   // the blank line was a step of its own, with nothing stored
}

TEST_F(Texts, TypedLinesEndAtTheirSeventySeventhCharacter)
{
    // Backspace on the empty line only beeps; "~~" enters one tilde.
    text_height = 2;
    // The window's height follows from the ratio of the view's pixels, so a unit is equally long
    // across and upwards.
    ViewWindow v = {0, 0, 2000, 2000.0 * view_px_h / view_px_w};
    view_set_window(&v);
    click(10, 500);
    // The two tildes make one character, so with 77 x's and the y there are 79 characters. The
    // first 77 fill a line, and the last x and the y start the next.
    std::string typed = "\b~~";
    for (int i = 0; i < 77; ++i) typed += 'x';
    typed += "y\r";
    ui_type(typed.c_str());
    key(27);
    text_type_in_cmd();
    auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(std::string(t[0].text), "~" + std::string(76, 'x'));
    EXPECT_STREQ(t[1].text, "xy");
    // The line that follows by itself lies one pitch lower, 2 * 1.7 = 3.4, just as after Enter.
    EXPECT_NEAR(t[1].reals[1], t[0].reals[1] - 2 * 1.7, 1e-9);
}

TEST(TextFile, LinesOfAFile)
{
    // An empty line becomes one blank, a tab turns into a blank, and a run of blanks shrinks to
    // one. A last line without a line end still counts, an empty file gives no lines, and 600
    // characters are cut to 500.
    struct Case { std::string bytes; std::vector<std::string> lines; } cases[] = {
        {"one\r\n\r\ntwo \n\tthree", {"one", " ", "two", " three"}},
        {"a  \n \x7f\xff\n", {"a ", " "}},
        {"", {}},
        {std::string(600, 'w') + "\n", {std::string(500, 'w')}},
    };
    for (const Case& c : cases) EXPECT_EQ(text_file_lines(c.bytes), c.lines);
    // Just under the limit, made of empty lines: every one becomes a blank,
    // all are kept (the buffer grows with them).
    std::string empties(TEXT_FILE_LIMIT - 1, '\n');
    auto lines = text_file_lines(empties);
    EXPECT_EQ(lines.size(), (size_t)TEXT_FILE_LIMIT - 1);
    EXPECT_EQ(lines.back(), " ");
}

TEST_F(Texts, FileLinesAreInsertedInOrderAndAnEmptyLineKeepsItsPlace)
{
    // Binary mode writes the line ends as given; in text mode each \n would get another \r in
    // front.
    FILE* f = std::fopen("three.txt", "wb");
    std::fputs("First\r\n\r\nThird\r\n", f);
    std::fclose(f);
    // Exactly the limit is already too large and is refused.
    std::string big(TEXT_FILE_LIMIT, 'b');
    f = std::fopen("big.txt", "wb");
    std::fwrite(big.data(), 1, big.size(), f);
    std::fclose(f);
    drw_values[DRW_VAL_SCALE] = 0.5;
    std::string refused;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            enter(d, m(2848), "big.txt");
            // The file dialog closes and the refusal comes in its place.
            Shown box = dialog_where([](DialogForm* f) { return form_text(f).find("big.txt") != std::string::npos; });
            refused = form_text(box.form);
            post_char(box.window, 13);
            // The file dialog comes up anew after the refusal, so its form is looked up again by
            // the field it contains.
            d = dialog_where([](DialogForm* f) { return item_of(f, DLG_FIELD, m(2848)) >= 0; });
            enter(d, m(2848), "three.txt");
            eventually([] { return dlg_count() == 0; });
            answer_popup('2');  // each line below the one before
            ui_type("\r");      // the proposed distance
            click(30, 300);
            // Three keys for three lines: the empty line takes its turn too, although no text is
            // stored for it.
            ui_type("\r\r\r");  // each line placed with the default key
        });
        text_insert_file_cmd();
    }
    EXPECT_NE(refused.find("big.txt"), std::string::npos) << refused;
    auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_STREQ(t[0].text, "First");
    EXPECT_STREQ(t[1].text, "Third");
    // Twice the line pitch at scale 0.5, downwards, the empty line's place kept.
    double d = 2 * text_spacing * text_height;
    EXPECT_NEAR(t[0].reals[1], 300, 1e-9);
    EXPECT_NEAR(t[1].reals[1], 300 - 2 * d, 1e-9);
    EXPECT_NEAR(t[1].reals[0], 30, 1e-9);
}

}  // namespace
