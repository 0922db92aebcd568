// The text edit commands: alignment and justification rules on records,
// then the commands on the real drawing window with posted clicks and keys,
// comparing the stored records and undoing each edit in one step.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "annotate/dimension/dim_entity.h"
#include "annotate/text/text_dialog.h"
#include "annotate/text/text_place.h"
#include "command/tests/inp_fixture.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/util_entity.h"
#include "draft2d/edit/ed_text_edit.h"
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

// Fixture for the edit commands. Most tests queue all their clicks and keys first and then call
// the command, which reads them in that order, so the queue has to hold everything up to the key
// that ends the command.
class TextEdits : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        screen_test::use_build_fonts();
        // The step counter is global. Starting it at 0 lets a test expect exactly 1 after a
        // command, however many texts the command changed.
        ent_undo_step = 0;
        drw_values[DRW_VAL_SCALE] = 1;
        // The commands reach placement, dimension text and the dialog through these hooks, so they
        // have to be set before a command runs.
        ed_text_host.place_lines = text_place_lines;
        ed_text_host.edit_dim_text = dim_edit_text;
        ed_text_host.params_dialog = text_params_dialog;
        // Only reals 2 to 6 are taken from a fresh record: height, angle, slant, width factor and
        // spacing. The reference point in reals 0 and 1 and the line positions from real 7 on stay
        // as they were.
        ed_text_host.template_defaults = [](EntityRecord* e) {
            EntityRecord fresh;
            text_record_start(&fresh, 1, text_angle);
            for (int i = 2; i <= 6; i++) e->reals[i] = fresh.reals[i];
        };
    }
    // A text of height h, width factor 1, spacing s with its lines placed
    // about (x, y) for the justification code.
    static EntityRecord text(int code, std::vector<std::string> lines, double x, double y, double h = 10,
                             double s = 1.5, double angle = 0)
    {
        // Layout used by the checks: ints[0] is the justification code, ints[1] the line count,
        // ints[3] the font. Reals 0 and 1 are the reference point, and from real 7 on each line
        // has an x, y pair for its start.
        EntityRecord e = {};
        e.type = ENT_TEXT;
        e.colour = 1, e.line_type = 1;
        e.n_ints = 5;
        e.ints[0] = (int16_t)code;
        e.ints[3] = 2;
        e.ints[4] = -1;
        e.reals[2] = h, e.reals[3] = angle, e.reals[5] = 1, e.reals[6] = s;
        // Must be 7 before lines are added, because each line appends its pair behind the reals
        // already counted.
        e.n_reals = 7;
        for (const std::string& l : lines) text_record_add_line(&e, l.c_str());
        // Placing needs the lines, so it follows the adding. Moving comes last and shifts the
        // reference point and the line starts together to (x, y).
        text_place_lines(&e);
        text_move_to(&e, x, y);
        return e;
    }
    // Returns the node just added: the list head is the newest entity and the tail the oldest.
    static EntityNode* store(EntityRecord e)
    {
        EXPECT_EQ(ent_add(1, 1, &e), 0);
        return ent_list_head;
    }
    // A click on the left stroke of the first line's "H".
    static void click_text(EntityNode* n) { click(n->box[0] + 0.3, n->box[3] - ent_real(n, 2) / 2); }
    // Copies of the stored texts, oldest first, so index 0 is the text a test stored first, as
    // long as no edit has put a new record in its place. Call it again after an undo, since the
    // copies do not follow the store.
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
    // Width with factor 1 and font 2, the same values text() puts in its records; the height has
    // to be passed when it is not 10.
    static double width(const std::string& s, double h = 10) { return scr_text_width(s.c_str(), h, 1, 2); }
};

// Codes run down the columns: 1 to 3 left, 4 to 6 centred, 7 to 9 right, each from top to bottom.
// Aligning keeps the row and changes the column: 1 by centres gives 4, 9 by left ends gives 3, 5
// by right ends gives 8.
TEST_F(TextEdits, AlignmentKeepsTheRowAndPutsTheColumnOnTheLine)
{
    // Left top by centres: code 4, the widest line's middle on x 300.
    EntityRecord a = text(1, {"HH", "HHHH"}, 100, 100);
    double y0 = a.reals[1];
    ed_align_text(&a, 1, 300);
    EXPECT_EQ(a.ints[0], 4);
    EXPECT_NEAR(a.reals[0], 300, 1e-9);
    EXPECT_NEAR(a.reals[1], y0, 1e-9);
    // A line's stored x is its left start, so its middle is half its width further on.
    EXPECT_NEAR(a.reals[9] + width("HHHH") / 2, 300, 1e-9);
    EXPECT_NEAR(a.reals[7] + width("HH") / 2, 300, 1e-9);
    // Bottom right by left ends: code 3.
    EntityRecord b = text(9, {"HHH"}, 200, 50);
    ed_align_text(&b, 0, 20);
    EXPECT_EQ(b.ints[0], 3);
    EXPECT_NEAR(b.reals[7], 20, 1e-9);
    // Three centred lines by right ends: every right end on x.
    EntityRecord c = text(5, {"H", "HHH", "HH"}, 150, 150);
    ed_align_text(&c, 2, 250);
    EXPECT_EQ(c.ints[0], 8);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(c.reals[7 + 2 * i] + width(std::string(i == 0 ? 1 : i == 1 ? 3 : 2, 'H')), 250, 1e-9);
}

TEST_F(TextEdits, ANewJustificationKeepsTheTextWhereItIs)
{
    EntityRecord e = text(3, {"HHH"}, 100, 50);
    // The point is passed in and out: it enters as the present reference and returns as the one
    // code 9 needs for the same lines.
    double x = e.reals[0], y = e.reals[1];
    ed_justify_reference(&e, 9, &x, &y);
    EXPECT_NEAR(x, 100 + width("HHH"), 1e-9);
    EXPECT_NEAR(y, 50, 1e-9);
    // Turned by 90 degrees: the right end lies above the start.
    EntityRecord t = text(3, {"HHH"}, 100, 50, 10, 1.5, 90);
    double tx = t.reals[0], ty = t.reals[1];
    ed_justify_reference(&t, 9, &tx, &ty);
    EXPECT_NEAR(tx, 100, 1e-9);
    EXPECT_NEAR(ty, 50 + width("HHH"), 1e-9);
    // The code has to change together with the point. Under code 9 the line ends at x, so it
    // starts at 100 again; under code 3 it would start at x, a whole width too far right.
    e.ints[0] = 9;
    ed_replace_text(&e, x, y);
    EXPECT_NEAR(e.reals[7], 100, 1e-9) << "the line stays on the sheet";
}

// The pitch is height times spacing of the reference text: 5 * 1.5 = 7.5, so two lines are 15 and
// 300 becomes 285. The second text's own pitch of 8 would give 284, which tells the two apart.
TEST_F(TextEdits, LinesMoveDownByWholePitchesOfTheReference)
{
    EntityNode* a = store(text(3, {"HH"}, 100, 300, 5, 1.5));
    EntityNode* b = store(text(3, {"HH"}, 200, 300, 8, 1.0));
    click_text(a);
    click_text(b);
    // Enter ends the selection, so the next click picks the reference instead of another text to
    // move.
    key(13);
    click_text(a);      // the reference: height 5, spacing 1.5
    ui_type("2\r");
    key(27);
    ed_shift_text_lines();
    auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0].reals[1], 285, 1e-9);
    EXPECT_NEAR(t[1].reals[1], 285, 1e-9);
    EXPECT_NEAR(t[1].reals[8], 285, 1e-9);
    EXPECT_EQ(ent_undo_step, 1);
    ent_undo_redo(0);
    t = texts();
    EXPECT_NEAR(t[0].reals[1], 300, 1e-9);
    EXPECT_NEAR(t[1].reals[1], 300, 1e-9);
}

TEST_F(TextEdits, StretchingByTwoDistancesKeepsTheReferencePoint)
{
    EntityNode* a = store(text(5, {"HHH"}, 200, 200));
    click_text(a);
    // The first pair of points gives the old length 40, the second the new length 50. The width
    // factor becomes 50 / 40 = 1.25 and the height stays 10.
    click(10, 10);
    click(50, 10);   // 40
    click(10, 20);
    click(60, 20);   // 50
    key(27);
    ed_scale_text();
    auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].reals[5], 1.25, 1e-9);
    EXPECT_NEAR(t[0].reals[0], 200, 1e-9);
    EXPECT_NEAR(t[0].reals[1], 200, 1e-9);
    EXPECT_NEAR(t[0].reals[2], 10, 1e-9);
    // Code 5 holds the middle, so the line's start moves left by half of the widened text.
    EXPECT_NEAR(t[0].reals[7], 200 - 1.25 * width("HHH") / 2, 1e-9);
}

TEST_F(TextEdits, LinesConfirmedUnchangedGiveTheSameTextAndUndoBringsTheOldOne)
{
    EntityNode* a = store(text(1, {"HA", "", "HC"}, 100, 250));
    EntityRecord before;
    ent_get(&before, a);
    click_text(a);
    // One Enter for each of the three lines, the empty one included.
    ui_type("\r\r\r");
    key(27);
    ed_edit_text_lines();
    auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].ints[1], 3);
    // Each line ends in a zero byte, the empty one being just that byte: 3 + 1 + 3 = 7. The length
    // is given because a plain literal would stop at the first zero.
    EXPECT_EQ(std::string(t[0].text, t[0].n_text), std::string("HA\0\0HC\0", 7));
    // 13 reals are the 7 fixed ones and a pair for each of three lines.
    for (int i = 0; i < 13; i++) EXPECT_NEAR(t[0].reals[i], before.reals[i], 1e-9) << i;
    EXPECT_EQ(ent_undo_step, 1);
    ent_undo_redo(0);
    t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(ent_list_head->created_step, a->created_step);
}

TEST_F(TextEdits, TextsBecomeOnePolylineAStrokeInTheirColourAndLevel)
{
    EntityRecord e = text(3, {"HT"}, 100, 100);
    e.colour = 4, e.level = 2;
    EntityNode* a = store(e);
    click_text(a);
    key(13);
    key(27);
    ed_text_to_lines();
    int lines = 0;
    // The walk covers the whole list, so it also shows that the text itself has gone.
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        EXPECT_EQ(n->type & ENT_TYPE_MASK, ENT_LINE);
        EXPECT_EQ(n->colour, 4);
        EXPECT_EQ(n->level, 2);
        EXPECT_EQ(n->line_type, 1);
        lines++;
    }
    int strokes = 0;
    for (char ch : std::string("HT")) {
        const uint8_t* g = scr_font_glyph((unsigned char)ch);
        ASSERT_NE(g, nullptr);
        int len = g[1] | g[2] << 8, bytes = g[4] | g[5] << 8;
        (void)len;
        // Strokes start at byte 6, each a point count followed by two bytes a point. A stroke of 3
        // points therefore moves on by 7 bytes.
        for (int at = 6; at < 6 + bytes;) {
            int n = g[at];
            strokes++;
            at += 1 + 2 * n;
        }
    }
    EXPECT_EQ(lines, strokes);
    EXPECT_EQ(ent_undo_step, 1);
    ent_undo_redo(0);
    EXPECT_EQ(texts().size(), 1u);
}

TEST_F(TextEdits, TurnedTextsAreNotAligned)
{
    // The two angles lie on either side of the tolerance: 0.2 degrees is refused, 0.05 still
    // counts as level.
    EntityNode* turned = store(text(1, {"HH"}, 100, 300, 10, 1.5, 0.2));
    EntityNode* almost = store(text(1, {"HH"}, 100, 200, 10, 1.5, 0.05));
    {
        User user([&] {
            answer_popup('1');          // by left ends
            click(250, 100);            // the alignment point
            click_text(turned);         // refused: a key goes on
            key(' ');
            click_text(almost);
            key(27);
        });
        ed_align_texts();
    }
    auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0].reals[0], 100, 1e-9) << "the turned text stays";
    EXPECT_NEAR(t[1].reals[0], 250, 1e-9);
    EXPECT_EQ(t[1].ints[0], 1);
    EXPECT_EQ(ent_undo_step, 1);
}

TEST_F(TextEdits, ANewJustificationAloneLeavesTheTextOnTheSheet)
{
    // The drawing's justification 9 differs from the stored text's 3, so the change can be seen.
    drw_header[DRW_HDR_TEXT_JUSTIFY] = 9;
    drw_header[DRW_HDR_TEXT_FONT] = 2;
    // Height 5 against the text's 10 shows whether sizes were applied although their tick was
    // cleared.
    text_height = 5, text_angle = 0, text_slant = 0, text_width_factor = 1, text_spacing = 1.5;
    EntityNode* a = store(text(3, {"HHH"}, 100, 50));
    {
        User user([&] {
            Shown d = dialogs_open(1);
            // No sizes: the first of the three ticks (the font is the text's own).
            int first_tick = -1;
            for (DialogItem* it = dlg_first_item(d.form); it && first_tick < 0; it = dlg_next_item(d.form, it))
                if (it->kind == DLG_CHECK) first_tick = dlg_index_of(d.form, it);
            // A failed expectation does not stop the user here, so the button is still pressed and
            // the command does not wait in its dialog.
            EXPECT_GE(first_tick, 0);
            if (first_tick >= 0) click_item(d, first_tick);
            Sleep(100);
            press(d, msg_text(MSG(2853)));
            eventually([] { return dlg_count() == 0; });
            // Input queued while the dialog closes is not the selection's:
            // the user clicks once the selection is asked for.
            eventually([] {
                for (const auto& line : prompt_lines)
                    if (std::string(line).find(msg_text(MSG(340))) != std::string::npos) return true;
                return false;
            });
            click_text(a);
            key(13);
            key(27);
        });
        ed_text_params_cmd();
    }
    auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].ints[0], 9);
    EXPECT_NEAR(t[0].reals[0], 100 + width("HHH"), 1e-9);
    EXPECT_NEAR(t[0].reals[1], 50, 1e-9);
    EXPECT_NEAR(t[0].reals[7], 100, 1e-9);
    EXPECT_NEAR(t[0].reals[8], 50, 1e-9);
    EXPECT_NEAR(t[0].reals[2], 10, 1e-9) << "the height is not applied";
}

TEST_F(TextEdits, DraggingTakesEnterOnlyOnceThereIsAPreview)
{
    EntityNode* a = store(text(3, {"HH", "HH"}, 100, 100));
    EntityRecord before;
    ent_get(&before, a);
    click_text(a);
    key(13);            // no preview yet: not an end
    click(150, 80);
    key(13);
    key(27);
    ed_move_text();
    auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    // The shift is 50, -20. With the reference at the bottom left the first line starts at y 115
    // and goes to 95, the second goes from 100 to 80.
    double dx = 150 - before.reals[0], dy = 80 - before.reals[1];
    EXPECT_NEAR(t[0].reals[0], 150, 1e-9);
    EXPECT_NEAR(t[0].reals[1], 80, 1e-9);
    for (int i = 0; i < 2; i++) {
        EXPECT_NEAR(t[0].reals[7 + 2 * i], before.reals[7 + 2 * i] + dx, 1e-9);
        EXPECT_NEAR(t[0].reals[8 + 2 * i], before.reals[8 + 2 * i] + dy, 1e-9);
    }
    EXPECT_EQ(ent_undo_step, 1);
}

}  // namespace
