// Welding symbols: the settings file written and read back (texts that look
// like comments or hold no letter, inch drawings, hand-edited files), the
// resets, the geometry built in store mode and compared entity by entity,
// the process list, the picture-menu cells, and the dialogs and the command
// answered by a user on the real drawing window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "annotate/symbol/sym_lib.h"
#include "annotate/text/text_place.h"
#include "command/panel_menu.h"
#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "draft2d/tests/command_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "core/file_safe.h"
#include "model2d/ent_store.h"
#include "model2d/scr_font.h"
#include "model2d/tests/screen_fixture.h"
#include "model2d/view_map.h"
#include "symbols/sym_memory.h"
#include "symbols/tests/sym_fixture.h"
#include "symbols/weld_cmd.h"
#include "symbols/weld_dialogs.h"
#include "symbols/weld_geometry.h"
#include "symbols/weld_menus.h"
#include "symbols/weld_service.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

using namespace sym_test;

namespace {

// Expected texts and button captions go through the message catalogue, so the tests compare with
// whatever wording is loaded rather than with fixed strings.
std::string m(int n) { return msg_text(n); }

// Compares the nine values a text style takes in the settings file. The trace names the style,
// because one settings comparison calls this for each item and once more for the tail, and a bare
// number in a failure would not tell which was wrong.
void expect_same_style(const WeldTextStyle& a, const WeldTextStyle& b, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_DOUBLE_EQ(a.value, b.value);
    EXPECT_DOUBLE_EQ(a.height, b.height);
    EXPECT_DOUBLE_EQ(a.slant, b.slant);
    EXPECT_DOUBLE_EQ(a.width_factor, b.width_factor);
    EXPECT_EQ(a.font, b.font);
    EXPECT_DOUBLE_EQ(a.level, b.level);
    EXPECT_DOUBLE_EQ(a.line_type, b.line_type);
    EXPECT_DOUBLE_EQ(a.colour, b.colour);
    EXPECT_DOUBLE_EQ(a.text_width, b.text_width);
}

void expect_same_pen(const WeldPen& a, const WeldPen& b)
{
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.line_type, b.line_type);
    EXPECT_EQ(a.level, b.level);
}

// Every value a settings file holds.
void expect_same_values(const WeldSymbolState& a, const WeldSymbolState& b)
{
    EXPECT_DOUBLE_EQ(a.gap_factor_x, b.gap_factor_x);
    EXPECT_DOUBLE_EQ(a.gap_factor_y, b.gap_factor_y);
    for (int i = 0; i < WELD_ITEM_COUNT; ++i) {
        // The sign's text is skipped because it is not among the stored values, so a record read
        // from a file may differ from the written one there. Its style is stored and still
        // compared.
        if (i != WELD_SIGN) EXPECT_STREQ(a.items[i].text, b.items[i].text) << "item " << i;
        expect_same_style(a.items[i].style, b.items[i].style, ("item " + std::to_string(i)).c_str());
    }
    for (int i = 0; i < WELD_TAIL_LINES; ++i) EXPECT_STREQ(a.tail_lines[i], b.tail_lines[i]);
    expect_same_style(a.tail_style, b.tail_style, "tail");
    EXPECT_EQ(a.tail_kind, b.tail_kind);
    EXPECT_EQ(a.knee_mark, b.knee_mark);
    EXPECT_EQ(a.dash_line, b.dash_line);
    // Pointers to members let one loop visit the same pen in both records. A pen added to the
    // record has to be added here too, or a lost value would go unnoticed.
    for (auto pen : {&WeldSymbolState::arrow_pen, &WeldSymbolState::line_pen, &WeldSymbolState::tail_box_pen,
                     &WeldSymbolState::flag_pen, &WeldSymbolState::pole_pen, &WeldSymbolState::circle_pen,
                     &WeldSymbolState::zigzag_pen, &WeldSymbolState::dash_pen})
        expect_same_pen(a.*pen, b.*pen);
    EXPECT_DOUBLE_EQ(a.arrow_size, b.arrow_size);
    EXPECT_DOUBLE_EQ(a.arrow_shape, b.arrow_shape);
    EXPECT_DOUBLE_EQ(a.flag_size, b.flag_size);
    EXPECT_DOUBLE_EQ(a.flag_shape, b.flag_shape);
}

// Gives the geometry and settings tests two starting records: defaults() for a symbol without
// content and full() for one that uses nearly each part. Tests change their own copy, so no record
// is shared between them.
class Weld : public SymbolsTest {
protected:
    const char* folder() const override { return "weldtest"; }
    static WeldSymbolState defaults()
    {
        // Zeroed before the reset, so that whatever the reset leaves alone has a known value
        // instead of stack content.
        WeldSymbolState s{};
        weld_state_reset(&s, WELD_RESET_DEFAULTS);
        return s;
    }
    static void set(WeldItem& it, const char* text) { snprintf(it.text, sizeof it.text, "%s", text); }
    // Both sides, every text, the weld-all-round circle, the identification
    // line below and a boxed tail; the arrow from (0, 0) to the knee (20, 10).
    static WeldSymbolState full()
    {
        // Items 0 to 4 are the upper side and 6 to 10 the lower side in the same order: size, weld
        // symbol, supplementary symbol, count, length. Item 5 is the pitch and 13 the tail text.
        // For the symbol items the text names the library and the style's value is the number of
        // the symbol in it.
        WeldSymbolState s = defaults();
        set(s.items[0], "a5"), set(s.items[6], "a3");
        set(s.items[1], "weld.sym"), s.items[1].style.value = 2;
        set(s.items[2], "weldsup.sym"), s.items[2].style.value = 1;
        set(s.items[7], "weld.sym"), s.items[7].style.value = 9;
        set(s.items[8], "weldsup.sym"), s.items[8].style.value = 2;
        set(s.items[3], "2"), set(s.items[9], "3");
        set(s.items[4], "50"), set(s.items[10], "40");
        set(s.items[5], "5");
        set(s.items[13], "111");
        s.knee_mark = 1, s.dash_line = 1, s.tail_kind = 3;
        s.point1 = {0, 0}, s.point2 = {20, 10};
        return s;
    }
};

// ------------------------------------------------------------ settings file

TEST_F(Weld, DefaultsAreWrittenAsTheHeaderAnd191ValueLinesAndReadBackEqual)
{
    WeldSymbolState s = defaults();
    // This write lands in weld.con in the test's folder, which is where the lines are then read
    // from and where the read further down looks again.
    ASSERT_EQ(weld_settings_write("", &s), 1);
    std::vector<std::string> l = lines_of(dir + "weld.con");
    const std::string dashes = "#" + std::string(58, '-');
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], dashes);
    EXPECT_EQ(l[1], "#   " + m(MSG(6324)));
    EXPECT_EQ(l[2], dashes);
    std::vector<std::string> values;
    // Sorts what follows the three header lines into comments, blank lines and values. Starting at
    // 3 also keeps l[i - 1] within the vector.
    for (size_t i = 3; i < l.size(); ++i) {
        if (l[i].empty()) continue;
        if (l[i][0] == '#') EXPECT_EQ(l[i - 1], "") << "a comment follows an empty line: " << l[i];
        else values.push_back(l[i]);
    }
    ASSERT_EQ(values.size(), (size_t)WELD_FILE_VALUES);
    // Blank lines are skipped on reading, so an empty text needs a visible line of its own.
    // Without the 0, each later value would move up by one place.
    EXPECT_EQ(values[0], "0") << "an empty text is written as 0";
    // The twelve texts take places 0 to 11, so item 0's style begins at 12 with value, height,
    // slant, width factor and font. That puts the height at 13 and the font at 16.
    EXPECT_EQ(values[12], "0.000000") << "the value of item 0's style";
    EXPECT_EQ(values[13], "5.000000") << "its height";
    EXPECT_EQ(values[16], "1") << "its font";
    EXPECT_EQ(values.back(), "0") << "the identification line";
    std::string text = ui_file_text((dir + "weld.con").c_str());
    // The line ends on both sides of the search text make it match a whole comment line, and at
    // the same time prove that the file is written with CR LF.
    EXPECT_NE(text.find("\r\n#" + m(MSG(6231)) + "\r\n"), std::string::npos);

    // Starts zeroed rather than from the defaults, so that a default found in it afterwards must
    // have come from the file.
    WeldSymbolState back{};
    ASSERT_EQ(weld_settings_read("", &back), 1);
    // The read must leave both globals at 1 after a success; the hand-edited file test expects the
    // same after a missing file.
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(con_error, 1);
    expect_same_values(back, s);
}

TEST_F(Weld, TextsReadBackAsTheyWereOrEmptyWhenTheyHoldNoLetterOrDigit)
{
    // Two rules meet here. A text without a letter or digit, such as "-.-", comes back empty, and
    // so does "0", because that is how an empty text is written. A text beginning with # must
    // survive although comment lines in the file begin with the same character, and leading blanks
    // must survive as well.
    struct Case {
        const char* typed;
        const char* back;
    } cases[] = {
        {"", ""}, {"-.-", ""}, {"   ", ""}, {"0", ""}, {"a", "a"}, {"#5", "#5"}, {"  #x", "  #x"}, {"5 #", "5 #"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        WeldSymbolState s = defaults();
        set(s.items[0], c.typed);
        set(s.items[4], "after");
        // Item 4 is filled as a marker behind item 0. If the odd text were dropped or taken for a
        // comment on reading, "after" would turn up in the item before.
        ASSERT_EQ(weld_settings_write("", &s), 1);
        WeldSymbolState back = defaults();
        ASSERT_EQ(weld_settings_read("", &back), 1);
        EXPECT_STREQ(back.items[0].text, c.back);
        EXPECT_STREQ(back.items[4].text, "after") << "the later values keep their places";
        EXPECT_EQ(back.dash_line, 0);
    }
}

TEST_F(Weld, AHandEditedFileIsReadAsFarAsItGoesAndItsTextsAreCutToTheirFields)
{
    // The first three texts are mixed with comments and blank lines in places where the program
    // would not write them. Values are found by their order alone, so moved or missing comments
    // must not matter.
    std::string text = "# a file of my own\r\n" + std::string(150, 'L') + "\r\n\r\n# a comment moved\r\ntwo\tparts\r\n" +
                       "\r\n" + std::string(150, 'x') + "\r\n";
    // The tail lines' place: after the other nine texts, 108 style values,
    // two gaps, a style, a text and its style.
    for (int i = 0; i < 9 + 108 + 2 + 9 + 1 + 9; ++i) text += "7\r\n";
    // Three texts and 138 lines of 7 (9 + 108 + 2 + 9 + 1 + 9) fill the first 141 values, so this
    // line is value 142, the first tail line. Any change to the order or number of values in the
    // file has to be carried into that sum.
    text += std::string(150, 't') + "\r\n";
    write_file(dir + "edited.con", text);
    WeldSymbolState s = defaults();
    ASSERT_EQ(weld_settings_read((dir + "edited.con").c_str(), &s), 1);
    EXPECT_EQ(std::string(s.items[0].text), std::string(103, 'L'));
    EXPECT_STREQ(s.items[1].text, "two parts") << "a tab reads as a blank";
    EXPECT_EQ(std::string(s.items[2].text), std::string(103, 'x'));
    EXPECT_EQ(std::string(s.tail_lines[0]), std::string(99, 't'));
    EXPECT_STREQ(s.tail_lines[1], "") << "the file ended";
    EXPECT_DOUBLE_EQ(s.items[0].style.height, 7);
    EXPECT_EQ(s.tail_kind, 0);

    // Reals: the number a line begins with; no number, or none a double
    // holds, is 0.
    struct Real {
        const char* line;
        double value;
    } reals[] = {{"  -2.5e1x", -25}, {"3.", 3}, {".5", 0.5}, {"7e", 7}, {"nan", 0}, {"inf", 0}, {"0x10", 0},
                 {"1e999", 0}, {"abc", 0}, {"+4.25;", 4.25}};
    // Twelve filler lines take the place of the texts, so the tested line is the thirteenth value,
    // item 0's style value. The cases "nan", "inf" and "0x10" matter because the C library's
    // strtod would accept them as not-a-number, infinity and 16, while the file's rule gives 0.
    for (const Real& r : reals) {
        std::string file;
        for (int i = 0; i < 12; ++i) file += "t\r\n";
        file += std::string(r.line) + "\r\n";
        write_file(dir + "real.con", file);
        WeldSymbolState t = defaults();
        ASSERT_EQ(weld_settings_read((dir + "real.con").c_str(), &t), 1);
        EXPECT_DOUBLE_EQ(t.items[0].style.value, r.value) << r.line;
    }

    WeldSymbolState none = defaults();
    // A missing file returns 0 and leaves the record as the caller filled it, so a caller that set
    // defaults beforehand can go on with them.
    EXPECT_EQ(weld_settings_read((dir + "missing.con").c_str(), &none), 0);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(con_error, 1);
    expect_same_values(none, defaults());
}

TEST_F(Weld, AFailedWriteKeepsTheFileAndTheRecordAndSaysSo)
{
    WeldSymbolState s = defaults();
    ASSERT_EQ(weld_settings_write("", &s), 1);
    const std::string before = ui_file_text((dir + "weld.con").c_str());
    set(s.items[0], "changed");
    set(s.items[WELD_SIGN], "y");
    std::string said;
    {
        // The answers are prepared before the call because the write does not return until its
        // message box is closed. The block ends the user's life before the collected text is
        // looked at.
        User user([&] {
            Shown d = dialogs_open(1);
            said = form_text(d.form);
            press(d, m(MSG(6160)));
        });
        // Makes the step fail in which the new content takes the place of the old file. The old
        // weld.con must then still be there unchanged, as compared below.
        file_safe_test_fail = FILE_SAFE_FAIL_REPLACE;
        EXPECT_EQ(weld_settings_write("", &s), 0);
    }
    // rfind with position 0 tests for a beginning. The first 14 characters of the catalogue text
    // are enough to recognise the message.
    EXPECT_EQ(said.rfind(m(MSG(1450)).substr(0, 14), 0), 0u) << said;
    EXPECT_EQ(ui_file_text((dir + "weld.con").c_str()), before);
    EXPECT_STREQ(s.items[WELD_SIGN].text, "y") << "the record is left as it was";
}

TEST_F(Weld, AnInchDrawingWritesMillimetresTo3DecimalsAndReadsInches)
{
    // Units 0 make the drawing an inch drawing. The file still holds millimetres, so lengths are
    // converted on writing and back on reading, while factors go through unchanged.
    drw_header[DRW_HDR_UNITS] = 0;
    WeldSymbolState s = defaults();
    s.items[0].style.height = 0.123456;
    s.arrow_size = 0.2;
    s.items[1].style.height = 1.5;   // a factor, not a length
    ASSERT_EQ(weld_settings_write("", &s), 1);
    const std::string text = ui_file_text((dir + "weld.con").c_str());
    EXPECT_NE(text.find("\r\n3.136000\r\n"), std::string::npos) << "0.123456 in = 3.1357824 mm";
    // 0.2 in times 25.4 is 5.08 mm. The number has three decimals after rounding but is printed
    // with six, as the other reals are.
    EXPECT_NE(text.find("\r\n5.080000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n1.500000\r\n"), std::string::npos);
    // Writing also changes the caller's record: the height goes from 0.123456 to 3.136 / 25.4, so
    // the drawing and a later read agree. A caller that needs the unrounded value must keep a
    // copy.
    EXPECT_DOUBLE_EQ(s.items[0].style.height, 3.136 / 25.4) << "the record holds the rounded value";
    WeldSymbolState back{};
    ASSERT_EQ(weld_settings_read("", &back), 1);
    EXPECT_DOUBLE_EQ(back.items[0].style.height, 3.136 * 0.03937007874015748);
    EXPECT_DOUBLE_EQ(back.items[1].style.height, 1.5);
    // A third of an inch is 8.46667 mm and becomes 8.467. The next line shows that negative
    // numbers round to the nearest as well, -2.71828 to -2.72 and not to -2.71.
    EXPECT_DOUBLE_EQ(weld_inch_to_mm(1.0 / 3), 8.467);
    EXPECT_DOUBLE_EQ(weld_round_decimals(-2.71828, 2), -2.72);
}

TEST_F(Weld, DrawingScaleHalfDoublesExactlyTheFourteenLengths)
{
    WeldSymbolState s = full();
    // Heights 1 to 14 and 20 for the tail are all different, so a factor applied to the wrong
    // item, or one height copied to another, cannot pass by chance.
    for (int i = 0; i < WELD_ITEM_COUNT; ++i) s.items[i].style.height = 1 + i;
    s.tail_style.height = 20;
    WeldSymbolState want = s;
    // Twelve item heights, the tail height and the arrow size make the fourteen lengths. Items 1
    // and 8 are missing from the list and must keep their heights. The factor is 1 / scale, here 1
    // / 0.5 = 2.
    for (int i : {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}) want.items[i].style.height *= 2;
    want.tail_style.height *= 2;
    want.arrow_size *= 2;
    drw_values[DRW_VAL_SCALE] = 0.5;
    weld_state_reset(&s, WELD_RESET_TO_DRAWING);
    expect_same_values(s, want);
    // At scale 1 the same reset must change nothing. The reset works on the heights it finds, so
    // calling it twice at scale 0.5 would enlarge them twice.
    drw_values[DRW_VAL_SCALE] = 1;
    weld_state_reset(&s, WELD_RESET_TO_DRAWING);
    expect_same_values(s, want);
}

TEST_F(Weld, ResetsChangeWhatTheirPurposeNeeds)
{
    WeldSymbolState s = full();
    s.items[0].style.height = 2;
    s.tail_style.height = 3;
    WeldSymbolState p = s;
    weld_state_reset(&p, WELD_RESET_PREVIEW);
    // With a size height of 2, item 9 and the arrow come out at 4 and the tail grows in the same
    // proportion, 3 * 4 / 2 = 6. Item 13 takes the tail's height, not that of the other items.
    EXPECT_DOUBLE_EQ(p.tail_style.height, 6);
    EXPECT_DOUBLE_EQ(p.items[13].style.height, 6);
    EXPECT_DOUBLE_EQ(p.items[9].style.height, 4);
    EXPECT_DOUBLE_EQ(p.arrow_size, 4);
    // A size height of 0 gives no proportion to scale the tail by, so this case must neither
    // divide by it nor blow up the tail.
    s.items[0].style.height = 0;
    p = s;
    weld_state_reset(&p, WELD_RESET_PREVIEW);
    EXPECT_DOUBLE_EQ(p.tail_style.height, 3) << "no size height: the tail keeps its height";

    // The drag record may differ from the original in colours alone: colour 10 in the item styles,
    // the tail style and the eight pens. Comparing with a copy recoloured by hand also catches a
    // change to anything else.
    WeldSymbolState d = full();
    weld_state_reset(&d, WELD_RESET_DRAG);
    WeldSymbolState f = full();
    for (auto& it : f.items) it.style.colour = 10;
    f.tail_style.colour = 10;
    for (WeldPen* pen : {&f.arrow_pen, &f.line_pen, &f.tail_box_pen, &f.flag_pen, &f.pole_pen, &f.circle_pen,
                         &f.zigzag_pen, &f.dash_pen})
        pen->colour = 10;
    expect_same_values(d, f);

    WeldSymbolState c = full();
    c.items[3].style.height = 9;
    // Clearing empties the symbol's content but keeps its look: texts, symbol numbers and the
    // three marks go, heights stay. The sign does not become empty but returns to its "x".
    weld_state_reset(&c, WELD_RESET_CLEAR);
    EXPECT_STREQ(c.items[0].text, "");
    EXPECT_STREQ(c.items[WELD_SIGN].text, "x");
    EXPECT_DOUBLE_EQ(c.items[1].style.value, 0);
    EXPECT_DOUBLE_EQ(c.items[3].style.height, 9) << "heights stay";
    EXPECT_EQ(c.tail_kind + c.knee_mark + c.dash_line, 0);
}

// ------------------------------------------------------------ geometry

TEST_F(Weld, TheArrowheadShrinksOnShortArrows)
{
    // The cases fit one rule: the head is the length left for it divided by 1.75, at most the set
    // size and at least a tenth of it. Length 7 gives 7 / 1.75 = 4, 8.75 just reaches 5, and 0.3
    // is held at 0.5. With the circle at the knee its radius, 0.4 * 5 = 2, comes off first: (9 -
    // 2) / 1.75 = 4.
    struct Case {
        double size, length;
        int knee;
        double head;
    } cases[] = {
        {5, 7, 0, 4}, {5, 0.3, 0, 0.5}, {5, 20, 0, 5}, {5, 8.75, 0, 5}, {5, 9, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The model is emptied for each case, since the checks address the stored entities by
        // their index from 0.
        drw_clear_model(0);
        WeldSymbolState s = defaults();
        s.arrow_size = c.size;
        s.knee_mark = c.knee;
        s.point1 = {10, 10}, s.point2 = {10 + c.length, 10};
        EXPECT_EQ(weld_build_symbol(s), 1);
        std::vector<Ent> e = stored();
        ASSERT_GE(e.size(), 2u);
        ASSERT_EQ(e[1].type, ENT_ARROW);
        // An arrow is stored as its back point, its tip and its size twice. For a head of 4 the
        // back point lies at 10 + 1.1 * 4 = 14.4, which is also where the arrow line must begin.
        const std::vector<double> head = {10 + 1.1 * c.head, 10, 10, 10, c.head, c.head};
        ASSERT_EQ(e[1].reals.size(), head.size());
        for (size_t i = 0; i < head.size(); ++i) EXPECT_NEAR(e[1].reals[i], head[i], 1e-12);
        EXPECT_EQ(e[1].ints, (std::vector<int>{2, 4}));
        EXPECT_EQ(e[0].type, ENT_LINE);
        EXPECT_NEAR(e[0].reals[0], 10 + 1.1 * c.head, 1e-12) << "the arrow line starts behind the head";
    }
}

TEST_F(Weld, EveryEntityComesInItsOrderWithItsPenAndPlace)
{
    WeldSymbolState s = full();
    // Each of these gets its own colour, line type and level, in that order, so that an entity
    // drawn with a neighbour's pen is noticed.
    s.circle_pen = {4, 2, 5};
    s.dash_pen = {3, 4, 6};
    s.tail_box_pen = {2, 1, 7};
    s.items[7].style.colour = 5;
    ASSERT_EQ(weld_build_symbol(s), 1);
    std::vector<Ent> e = stored();
    // The order is arrow line and head, size texts, knee circle, four library symbols, counts,
    // signs, lengths, pitch, reference line, identification line, tail text, fork and box. The
    // checks below use these indices, so a new entity in between moves them. The pitch is typed as
    // 5 and drawn in brackets.
    struct Want {
        int type;
        const char* text;
    } want[] = {
        {ENT_LINE, ""}, {ENT_ARROW, ""}, {ENT_TEXT, "a5"}, {ENT_TEXT, "a3"}, {ENT_ARC, ""},
        {ENT_SYMBOL, ""}, {ENT_SYMBOL, ""}, {ENT_SYMBOL, ""}, {ENT_SYMBOL, ""},
        {ENT_TEXT, "2"}, {ENT_TEXT, "3"}, {ENT_TEXT, "x"}, {ENT_TEXT, "x"}, {ENT_TEXT, "50"}, {ENT_TEXT, "40"},
        {ENT_TEXT, "(5)"}, {ENT_LINE, ""}, {ENT_LINE, ""}, {ENT_TEXT, "111"}, {ENT_LINE, ""}, {ENT_LINE, ""},
    };
    ASSERT_EQ(e.size(), std::size(want));
    for (size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].type, want[i].type) << i;
        if (want[i].type == ENT_TEXT) EXPECT_EQ(e[i].text, want[i].text) << i;
        if (i > 0) EXPECT_GT(e[i].step, e[i - 1].step) << "each entity is its own undo step";
    }
    // h is the default size height. E and F are the default gap factors of 0.2 times h, so 0.2 * 5
    // = 1 in both directions.
    const double h = 5, E = 1, F = 1;
    // The circle at the knee, radius 0.4 h, in its pen.
    EXPECT_EQ(e[4].reals, (std::vector<double>{20, 10, 0.4 * h, 0, 360}));
    EXPECT_EQ((std::vector<int>{e[4].colour, e[4].line_type, e[4].level}), (std::vector<int>{4, 2, 5}));
    // Upper texts stand on y + F, lower ones hang from y - F - F (the line below).
    EXPECT_DOUBLE_EQ(e[2].reals[0], 20 + h);
    EXPECT_DOUBLE_EQ(e[2].reals[1], 10 + F);
    // The lower text hangs by its top: 10 - 2 - 5 = 3 is its baseline. The second F makes room for
    // the identification line, which runs at 10 - F.
    EXPECT_DOUBLE_EQ(e[3].reals[1], 10 - 2 * F - h);
    // Count texts share their x, the signs follow them, the lower weld symbol
    // takes its item's colour.
    EXPECT_DOUBLE_EQ(e[9].reals[0], e[10].reals[0]);
    EXPECT_DOUBLE_EQ(e[11].reals[0], e[12].reals[0]);
    EXPECT_GT(e[11].reals[0], e[9].reals[0] + E);
    EXPECT_EQ(e[7].colour, 5);
    // The reference line runs from the row's end back to the knee.
    const Ent& ref = e[16];
    EXPECT_EQ(ref.reals.size(), 4u);
    EXPECT_DOUBLE_EQ(ref.reals[2], 20);
    EXPECT_DOUBLE_EQ(ref.reals[1], 10);
    // Where the row ends depends on the widths of its texts. The value is therefore taken from the
    // reference line itself, and the parts that follow are measured from it.
    const double X6 = ref.reals[0];
    EXPECT_GT(X6, e[15].reals[0]);
    // The identification line leaves the knee gap h, at y - F, in its pen.
    EXPECT_EQ(e[17].reals, (std::vector<double>{20 + h, 10 - F, X6, 10 - F}));
    EXPECT_EQ(e[17].colour, 3);
    // Tail: fork tips at X6 + F + t, the text after E, the box around it.
    const double t = h / 2;
    // The fork is one line of three points: upper tip, row end, lower tip. With t = 2.5 the tips
    // lie at heights 13.5 and 6.5, and 3.5 beyond the row's end.
    EXPECT_EQ(e[19].reals, (std::vector<double>{X6 + F + t, 10 + F + t, X6, 10, X6 + F + t, 10 - F - t}));
    EXPECT_DOUBLE_EQ(e[18].reals[0], X6 + F + t + E);
    EXPECT_DOUBLE_EQ(e[18].reals[1], 10 - t);
    EXPECT_EQ(e[20].reals.size(), 10u);
    EXPECT_DOUBLE_EQ(e[20].reals[0], X6 + F + t);
    EXPECT_EQ(e[20].colour, 2);
}

TEST_F(Weld, ALeftPointingSymbolEndsItsRowAtTheKnee)
{
    WeldSymbolState s = full();
    // The arrow tip at x = 40 lies to the right of the knee at 20, so the row has to extend to the
    // left. The number and order of the entities stay the same as for a symbol pointing right.
    s.point1 = {40, 0};
    ASSERT_EQ(weld_build_symbol(s), 1);
    std::vector<Ent> e = stored();
    ASSERT_EQ(e.size(), 21u);
    const Ent& ref = e[16];
    EXPECT_DOUBLE_EQ(ref.reals[0], 20) << "the row ends at the knee";
    const double left = ref.reals[2];
    EXPECT_DOUBLE_EQ(left, e[2].reals[0]) << "and starts where the size text does";
    EXPECT_LT(e[15].reals[0], 20) << "the pitch text lies left of the knee";
    EXPECT_GT(e[15].reals[0], e[13].reals[0]) << "and still reads left to right";
    EXPECT_LT(e[19].reals[0], left) << "the tail points away to the left";
    EXPECT_DOUBLE_EQ(e[19].reals[2], left);
}

TEST_F(Weld, StaggeredWeldsShowTheSignOrSetTheLowerSideOff)
{
    WeldSymbolState s = full();
    s.knee_mark = 3;
    s.dash_line = 0;
    s.tail_kind = 0;
    // Recognises the staggered sign as a line of four points, the first integer of a line being
    // its point count. The other marks are switched off above so that they cannot disturb the
    // count.
    auto zigzags = [](const std::vector<Ent>& e) {
        int n = 0;
        for (const Ent& x : e) n += x.type == ENT_LINE && x.ints[0] == 4;
        return n;
    };
    auto lower_symbol_x = [](const std::vector<Ent>& e) { return e[6].reals[0]; };
    // The option is a global that the build reads, so the same record is built twice. With 0 the
    // sign is drawn at the knee; with 1 there is no sign, and the lower side is moved along by 0.6
    // * 5 = 3 instead.
    weld_type3_option = 0;
    ASSERT_EQ(weld_build_symbol(s), 1);
    std::vector<Ent> zero = stored();
    drw_clear_model(0);
    weld_type3_option = 1;
    ASSERT_EQ(weld_build_symbol(s), 1);
    std::vector<Ent> one = stored();
    EXPECT_EQ(zigzags(zero), 1);
    EXPECT_EQ(zigzags(one), 0);
    ASSERT_EQ(zero[4].type, ENT_LINE);
    EXPECT_EQ(zero[4].colour, 7) << "the sign in its own pen";
    EXPECT_NEAR(lower_symbol_x(one) - lower_symbol_x(zero), 0.6 * 5, 1e-9) << "B/2";
    EXPECT_DOUBLE_EQ(zero[4].reals[0], zero[4].reals[2] - 5);
}

TEST_F(Weld, AMissingLibrarySaysSoAndSkipsTheLaterSymbols)
{
    WeldSymbolState s = full();
    set(s.items[1], "nosuch.sym");
    std::string said;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            said = form_text(d.form);
            press(d, m(MSG(6160)));
        });
        // The result is 0 although part of the symbol has been stored. A caller must not take 0 to
        // mean that the model is unchanged.
        EXPECT_EQ(weld_build_symbol(s), 0);
    }
    EXPECT_EQ(said.rfind(m(MSG(6264)) + "   >", 0), 0u) << said;
    int symbols = 0, texts = 0;
    // After the first failed library the other symbols are left out too, though they name
    // different libraries, so the user has one message to close. The ten texts are still drawn:
    // two sizes, two counts, two signs, two lengths, the pitch and the tail.
    for (const Ent& x : stored()) symbols += x.type == ENT_SYMBOL, texts += x.type == ENT_TEXT;
    EXPECT_EQ(symbols, 0);
    EXPECT_EQ(texts, 10);
}

TEST_F(Weld, NothingIsStoredOrDrawnInAnOtherMode)
{
    // In mode 2 the build still reports success but stores nothing, so the result alone does not
    // show whether entities exist.
    weld_add_mode = 2;
    EXPECT_EQ(weld_build_symbol(full()), 1);
    EXPECT_TRUE(stored().empty());
    weld_add_mode = 1;
    const Pt2 pts[2] = {{0, 0}, {5, 0}};
    weld_emit_arrow(2, pts, {{3, 2, 1}, 2.5, 13.7});
    weld_emit_arc_current({1, 1, 2, 0, 90});
    std::vector<Ent> e = stored();
    ASSERT_EQ(e.size(), 2u);
    // An entity holds the arrow shape as an integer, and 13.7 is cut to 13, not rounded to 14. The
    // integer before it is the number of points.
    EXPECT_EQ(e[0].ints[1], 13);
    EXPECT_EQ((std::vector<int>{e[1].colour, e[1].line_type, e[1].level}), (std::vector<int>{7, 1, 0}));
}

// ------------------------------------------------------------ process list, picture menus

TEST_F(Weld, TheProcessListHoldsExactlyThePairsCutAtTheirFields)
{
    // Lines are taken in pairs, code then text, after comments and blank lines are dropped. A
    // semicolon ends the useful part of a line, so "135;xyz" gives 135. The last code, 999, has no
    // text after it and must not make a fourth entry.
    write_file(dir + "technum.dat",
               "# processes\r\n111\r\n\r\n# between\r\nManual metal arc welding\r\n135;xyz\r\nMAG;welding\r\n"
               "   \r\n" + std::string(60, '9') + "\r\n" + std::string(130, 'T') + "\r\n999\r\n");
    WeldProcessList list;
    weld_read_processes(&list);
    ASSERT_EQ(list.count, 3);
    EXPECT_STREQ(list.code[0], "111");
    EXPECT_STREQ(list.text[0], "Manual metal arc welding");
    EXPECT_STREQ(list.code[1], "135");
    EXPECT_STREQ(list.text[1], "MAG");
    // Codes keep 49 characters and texts 119, leaving room for the terminating zero in fields of
    // 50 and 120 bytes.
    EXPECT_EQ(std::string(list.code[2]), std::string(49, '9'));
    EXPECT_EQ(std::string(list.text[2]), std::string(119, 'T'));

    std::string many;
    // More pairs than the list can take. Reading must stop at the limit with the first entries in
    // place, instead of writing past the arrays.
    for (int i = 0; i < 120; ++i) many += std::to_string(i) + "\r\nprocess " + std::to_string(i) + "\r\n";
    write_file(dir + "technum.dat", many);
    weld_read_processes(&list);
    EXPECT_EQ(list.count, WELD_PROCESS_MAX);
    EXPECT_STREQ(list.text[99], "process 99");
}

TEST_F(Weld, AClickNamesItsCellAndTheEdgesNameNone)
{
    // 200 by 150 pixels in 5 columns and 3 rows make cells of 40 by 50, counted from 1. A pixel on
    // a border belongs to the next cell, so (40, 50) is cell 2, 2, and x = 200 gives column 6,
    // which does not exist. With no columns or no rows both results are 0, without a division by
    // zero.
    struct Case {
        int x, y, columns, rows, column, row;
    } cases[] = {
        {0, 0, 5, 3, 1, 1}, {199, 149, 5, 3, 5, 3}, {200, 0, 5, 3, 6, 1}, {0, 150, 5, 3, 1, 4}, {40, 50, 5, 3, 2, 2},
        {10, 10, 0, 3, 0, 0}, {10, 10, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int column = -1, row = -1;
        weld_menu_cell(c.x, c.y, 200, 150, c.columns, c.rows, &column, &row);
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
}

TEST_F(Weld, MenuLinesChooseTheSymbolOfTheSideShown)
{
    snprintf(sys_panel_dir1, SYS_DIR_SIZE, "%s", dir.c_str());
    // The first line gives picture, columns and rows; the others give column, row and what the
    // cell does. Cell 1, 1 has three lines here: the N line chooses nothing, the first S line is
    // taken, and the second S line for the same cell must be ignored.
    write_file(dir + "m1.glm", "# test\r\npic.dwb;2;2\r\n1;1;N\r\n1;1;S;lib.sym;7;m2.glm\r\n1;1;S;other.sym;8\r\n"
                               "2;1;L;m1.glm\r\n");
    write_file(dir + "m2.glm", "pic.dwb;1;1\r\n1;1;S;sup.sym;3\r\n");
    WeldMenu menus[2];
    weld_menus_start(menus);
    snprintf(menus[0].index, WELD_MENU_NAME, "m1.glm");
    snprintf(menus[1].index, WELD_MENU_NAME, "m2.glm");
    WeldSymbolState s = defaults();
    set(s.items[2], "old.sym");
    s.items[2].style.value = 5;
    s.items[8].style.value = 4;
    DialogForm* f = dlg_new("t");
    // The picture does not exist: the first menu's choice reads the second
    // index and then cannot show its picture.
    std::string said;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            said = form_text(d.form);
            press(d, m(MSG(6160)));
        });
        // Pixel 10, 10 of 100 by 100 lies in cell 1, 1 of two by two. Side 1 is the lower one, so
        // the choice goes to items 7 and 8. The record is already changed when the picture fails,
        // so a result of 0 does not mean that nothing was chosen.
        EXPECT_EQ(weld_menu_click(&f, menus, 0, 10, 10, 100, 100, 1, &s), 0);
    }
    EXPECT_NE(said.find(m(MSG(6267))), std::string::npos) << said;
    EXPECT_STREQ(s.items[7].text, "lib.sym");
    EXPECT_DOUBLE_EQ(s.items[7].style.value, 7);
    EXPECT_DOUBLE_EQ(s.items[8].style.value, 0) << "the supplementary symbol of the side is cleared";
    EXPECT_STREQ(s.items[2].text, "old.sym") << "the other side stays";
    EXPECT_DOUBLE_EQ(s.items[2].style.value, 5);
    EXPECT_STREQ(menus[1].index, "m2.glm");

    WeldSymbolState before = s;
    // 100 is one pixel past the last column, so the cell has no line in the menu. That counts as a
    // harmless click: the result is 1 and the record stays the same.
    EXPECT_EQ(weld_menu_click(&f, menus, 0, 100, 10, 100, 100, 1, &s), 1) << "the right edge names no cell";
    expect_same_values(s, before);
    int run = 0, item, value;
    char text[DLG_TEXT_SIZE];
    dlg_run(&run, f, &item, &value, text);
}

// ------------------------------------------------------------ dialogs

TEST_F(Weld, TheTextStyleDialogTakesHeightsUpTo50)
{
    WeldStyleRecord r = {1, 3.5, 0, 1, 1, 0, 1, 7};
    // Kept for comparison: choosing a style for the symbol must not change the drawing's own
    // current colour.
    const int32_t colour = drw_header[DRW_HDR_COLOUR];
    std::string refused;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(MSG(6203)), "50.01");
            Shown box = dialogs_open(2);
            refused = form_text(box.form);
            // The number of finished closes is read before Enter is posted. Read afterwards, the
            // box might already be gone and the wait would never see the count rise.
            long closed = win_closes_done;
            post_char(box.window, 13);
            eventually([&] { return dlg_count() == 1 && win_closes_done > closed; });
            ::enter(d, m(MSG(6203)), "25*2");
            // The field evaluates what is typed, so 25*2 must show as 50. That is exactly the
            // upper limit, which is still allowed while 50.01 was refused.
            eventually([&] { return field_shown(d.form, m(MSG(6203))) == "50"; });
            press(d, m(MSG(6160)));
        });
        weld_text_style_dialog(&r);
    }
    EXPECT_NE(refused.find(m(MSG(2960))), std::string::npos) << refused;
    EXPECT_DOUBLE_EQ(r.height, 50);
    EXPECT_DOUBLE_EQ(r.colour, 7);
    EXPECT_EQ(drw_header[DRW_HDR_COLOUR], colour);
}

TEST_F(Weld, MemorySlotsAreWrittenOnlyWhenStoredAndAccepted)
{
    WeldSymbolState s = full();
    int stores = 0;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            int k = 0;
            // The store buttons share one caption, so a slot can be told only by counting them in
            // form order. The loop runs to the end to prove that there are nine, and remembers the
            // index of the fourth.
            for (DialogItem* it = dlg_first_item(d.form); it; it = dlg_next_item(d.form, it)) {
                if (it->kind == DLG_PUSH && m(MSG(6233)) == reinterpret_cast<DlgButton*>(it)->caption) {
                    ++stores;
                    if (stores == 4) k = dlg_index_of(d.form, it);
                }
            }
            click_item(d, k);
            press(d, m(MSG(6160)));
        });
        weld_memory_dialog(&s);
    }
    EXPECT_EQ(stores, 9);
    // One file for one used slot: storing in slot 4 and accepting must not create files for the
    // other eight.
    EXPECT_EQ(files(), (std::vector<std::string>{"weldmem4.con"}));
    WeldSymbolState back = defaults();
    ASSERT_EQ(weld_settings_read((dir + "weldmem4.con").c_str(), &back), 1);
    EXPECT_STREQ(back.items[0].text, "a5");

    // Recall of slot 4 in a later run brings the record back; nothing is written.
    WeldSymbolState other = defaults();
    {
        User user([&] {
            Shown d = dialogs_open(1);
            int k = 0, recalls = 0;
            for (DialogItem* it = dlg_first_item(d.form); it; it = dlg_next_item(d.form, it))
                if (it->kind == DLG_PUSH && m(MSG(6234)) == reinterpret_cast<DlgButton*>(it)->caption &&
                    ++recalls == 4)
                    k = dlg_index_of(d.form, it);
            // No OK is pressed after this. The recall itself has to close the dialog, otherwise
            // the call below would not return.
            click_item(d, k);
        });
        weld_memory_dialog(&other);
    }
    EXPECT_STREQ(other.items[0].text, "a5");
    EXPECT_EQ(files(), (std::vector<std::string>{"weldmem4.con"}));
}

// ------------------------------------------------------------ the command

TEST_F(Weld, TheCommandSavesCutTextsAndPlacesAtTheDrawingScale)
{
    // The scale must act on the placed symbol: a height of 5 becomes 5 / 0.5 = 10 in the drawing.
    drw_values[DRW_VAL_SCALE] = 0.5;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(MSG(6171)), "abcdefghijkl");
            long closed = win_closes_done;
            press(d, m(MSG(6160)));
            // The dialog has to be gone, and then the point input active, before the click is
            // sent; a click sent earlier would not reach the prompt it is meant for.
            eventually([&] { return dlg_count() == 0 && win_closes_done > closed; });
            eventually([] { return inp_point_active != 0; });
            click(30, 40);
            // Points are compared to within 1 because a mouse click falls on a whole pixel and
            // seldom hits the exact coordinate. Waiting for it keeps the Enter below from
            // overtaking the click.
            eventually([] { return std::fabs(inp_last_point[0] - 30) < 1 && std::fabs(inp_last_point[1] - 40) < 1; });
            post_char(drawing_window, 13);
        });
        weld_symbol_cmd();
    }
    WeldSymbolState saved{};
    ASSERT_EQ(weld_settings_read("", &saved), 1);
    // Twelve characters were typed and eight remain. The file and the drawn text must agree on the
    // cut, so both are compared.
    EXPECT_STREQ(saved.items[0].text, "abcdefgh");
    std::vector<Ent> e = stored();
    ASSERT_GE(e.size(), 4u);
    EXPECT_EQ(e[2].text, "abcdefgh");
    EXPECT_DOUBLE_EQ(e[2].reals[2], 10) << "a height of 5 on paper at scale 0.5";
    EXPECT_DOUBLE_EQ(e[1].reals[4], 1) << "an arrow of no length: a tenth of the doubled size";
    // Enter before any knee point: the knee lies on the arrow tip.
    const Ent& ref = e.back();
    EXPECT_NEAR(ref.reals[2], 30, 1.0);
    EXPECT_NEAR(ref.reals[3], 40, 1.0);
    EXPECT_NEAR(e[1].reals[2], ref.reals[2], 1e-9);
}

}  // namespace

namespace {

TEST_F(Weld, TheWeldOptionChangesOnlyWhenAccepted)
{
    // choose 0 clicks no radio button, 1 picks option 0 and 2 picks option 1. OK writes the file
    // even when nothing was changed, as the first case shows.
    struct Case {
        int start, choose;
        const char* close;
        bool written;
    } cases[] = {
        {0, 0, "OK", true}, {0, 2, "Cancel", false}, {1, 1, "OK", true}, {0, 2, "Back", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.close) + " " + std::to_string(c.choose));
        // Removes the file of the previous case, so that its existence afterwards tells whether
        // this case wrote it.
        DeleteFileA((dir + "dwformat.con").c_str());
        weld_type3_option = c.start;
        {
            User user([&] {
                Shown d = dialogs_open(1);
                if (c.choose) click_item(d, item_of(d.form, DLG_RADIO, m(c.choose == 1 ? MSG(6456) : MSG(6457))));
                press(d, m(c.close[0] == 'O' ? MSG(2853) : c.close[0] == 'B' ? MSG(2839) : MSG(2837)));
            });
            cfgdlg_weld_option();
        }
        EXPECT_EQ(weld_type3_option, c.choose == 0 ? c.start : c.written ? c.choose - 1 : c.start);
        EXPECT_EQ(exists(dir + "dwformat.con"), c.written);
        if (c.written) {
            std::vector<std::string> l = lines_of(dir + "dwformat.con");
            auto at = std::find(l.begin(), l.end(), m(MSG(6458)));
            ASSERT_NE(at, l.end());
            // The value stands on the line after its comment, so it is found through the comment
            // text and not through a fixed line number.
            EXPECT_EQ(*(at + 1), std::to_string(weld_type3_option));
        }
        // Cancel and Back both leave the go-on flag at 0, which callers see after the dialog; OK
        // leaves it at 1.
        EXPECT_EQ(sys_go_on, c.written ? 1 : 0);
    }
}

}  // namespace

namespace {

TEST_F(Weld, TailLinesStandCentredOrFromTheTopOfTheirBlock)
{
    // Empty lines are dropped. If the second line is empty, the first is centred on the reference
    // line, its baseline 0.5 below, and later ones follow at steps of 1.2. Otherwise the whole
    // block is centred: for two lines it is 2 * 1.2 - 0.2 = 2.2 high, so the first baseline lies
    // at 1 - 1.1. Three shown lines give 3.4 and 1 - 1.7.
    struct Case {
        std::vector<const char*> lines;
        std::vector<double> baselines;   // below the reference line, in heights th
    } cases[] = {
        {{"one"}, {0.5}},
        {{"one", "", "three"}, {0.5, 1.7}},
        {{"one", "two"}, {1 - 1.1, 1 - 1.1 + 1.2}},
        {{"one", "two", "", "four"}, {1 - 1.7, 1 - 1.7 + 1.2, 1 - 1.7 + 2.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.size());
        drw_clear_model(0);
        WeldSymbolState s = defaults();
        s.point1 = {0, 0}, s.point2 = {20, 10};
        s.tail_kind = 2;
        s.tail_style.height = 2;
        for (size_t i = 0; i < c.lines.size(); ++i) snprintf(s.tail_lines[i], WELD_TAIL_TEXT, "%s", c.lines[i]);
        ASSERT_EQ(weld_build_symbol(s), 1);
        std::vector<double> got;
        double x = -1;
        for (const Ent& e : stored()) {
            // Height 2 is given to the tail alone, so it separates the tail lines from texts of
            // the default height 5.
            if (e.type != ENT_TEXT || e.reals[2] != 2) continue;
            got.push_back((10 - e.reals[1]) / 2);
            if (x < 0) x = e.reals[0];
            EXPECT_DOUBLE_EQ(e.reals[0], x) << "the lines are left-aligned";
        }
        ASSERT_EQ(got.size(), c.baselines.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.baselines[i], 1e-9) << i;
        const Ent fork = stored().back();
        const int n = (int)c.baselines.size();
        // Half the block height in drawing units, counting just the lines shown. For one line it
        // is (2.4 - 0.4) / 2 = 1, and the fork tip lies a gap of 1 further out, at 2 above the
        // reference line.
        const double half = (n * 1.2 * 2 - 0.2 * 2) / 2;
        EXPECT_NEAR(fork.reals[1] - 10, 1 + half, 1e-9) << "the fork spans the block";
    }
}

TEST_F(Weld, TheFieldWeldFlagPointsRightAndTheLineAboveLeavesTheGap)
{
    // The tip lies once to the left and once to the right of the knee at 20. The pole and flag
    // must be the same in both cases, while the line above changes the end at which it leaves its
    // gap.
    for (double tip : {0.0, 40.0}) {
        SCOPED_TRACE(tip);
        drw_clear_model(0);
        WeldSymbolState s = defaults();
        set(s.items[0], "a5");
        s.point1 = {tip, 0}, s.point2 = {20, 10};
        s.knee_mark = 2, s.dash_line = 2;
        ASSERT_EQ(weld_build_symbol(s), 1);
        std::vector<Ent> e = stored();
        // Arrow line, head, the size texts (the lower one empty), pole, flag.
        ASSERT_GE(e.size(), 6u);
        EXPECT_EQ(e[3].reals, (std::vector<double>{20, 10, 20, 10 + 2.0 * 5}));
        EXPECT_EQ(e[4].type, ENT_ARROW);
        EXPECT_EQ(e[4].reals, (std::vector<double>{20, 17.5, 20 + 0.875 * 5, 17.5, 3.5, 3.5}));
        EXPECT_EQ(e[4].ints, (std::vector<int>{2, 4}));
        EXPECT_EQ(e[4].colour, 7);
        const Ent& dash = e.back();
        EXPECT_DOUBLE_EQ(dash.reals[1], 11) << "the line above at y + F";
        if (tip == 0) EXPECT_DOUBLE_EQ(dash.reals[0], 25) << "from the knee gap h on";
        else EXPECT_DOUBLE_EQ(dash.reals[2], 15) << "up to the knee gap h before the knee";
    }
}

TEST_F(Weld, TheSubDialogsKeepOrRefuseWhatTheirRulesSay)
{
    // Layout: 5 taken, 5.01 refused; Back leaves the caller's record.
    WeldSymbolState s = defaults();
    std::string refused;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(MSG(6252)), "5");
            ::enter(d, m(MSG(6253)), "5.01");
            Shown box = dialogs_open(2);
            refused = form_text(box.form);
            long closed = win_closes_done;
            post_char(box.window, 13);
            eventually([&] { return dlg_count() == 1 && win_closes_done > closed; });
            ::enter(d, m(MSG(6253)), "-1");
            // Leaves by Back with 5 and -1 already accepted in the fields. The factors checked
            // below must still be the defaults, so the dialog has to work on a copy.
            press(d, m(MSG(6200)));
        });
        weld_layout_dialog(&s);
    }
    EXPECT_NE(refused.find(m(MSG(2960))), std::string::npos) << refused;
    EXPECT_DOUBLE_EQ(s.gap_factor_x, 0.2);
    EXPECT_DOUBLE_EQ(s.gap_factor_y, 0.2);
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(MSG(6252)), "5");
            ::enter(d, m(MSG(6253)), "-1");
            press(d, m(MSG(6160)));
        });
        weld_layout_dialog(&s);
    }
    EXPECT_DOUBLE_EQ(s.gap_factor_x, 5);
    EXPECT_DOUBLE_EQ(s.gap_factor_y, -1) << "no lower bound";

    // Tail lines: the first OK with a first line keeps the dialog open.
    int result = 0;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            // The tail fields have no caption to search by, so the first is found by its empty
            // one. The second follows two items later in the form.
            int first = item_of(d.form, DLG_FIELD, "");
            click_item(d, first);
            post_text(d.window, "MAG");
            press(d, m(MSG(6160)));
            // Accepted: the focus moves on to the second line, the dialog stays.
            DialogItem* second = dlg_item_at(d.form, first + 2);
            EXPECT_TRUE(eventually([&] { return second && (second->flags & DLG_F_FOCUS); }));
            EXPECT_EQ(dlg_count(), 1) << "still open";
            press(d, m(MSG(6160)));
        });
        result = weld_tail_lines_dialog(&s);
    }
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(s.tail_lines[0], "MAG");

    // The process list: a choice puts its text into the tail and its code
    // into the field; OK leaves the code.
    write_file(dir + "technum.dat", "111\r\nManual metal arc\r\n135\r\nMAG welding\r\n");
    int input_click = input_timing_choice1;
    // This timing value is a global, so it is changed for the pick from the list and put back
    // afterwards for the tests that run later.
    input_timing_choice1 = 2;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            // Entries count from 0, so 1 is the second process, 135. The wait makes sure the code
            // has reached the field before OK takes it over.
            pick_entry(d, 1);
            eventually([&] { return field_shown(d.form, m(MSG(6375))) == "135"; });
            press(d, m(MSG(6160)));
        });
        result = weld_process_dialog(&s);
    }
    input_timing_choice1 = input_click;
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(s.items[WELD_TAIL].text, "135");
}

TEST_F(Weld, AFailedSaveStillPlacesTheSymbolAsAcceptedAndDeleteStepsBack)
{
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(MSG(6171)), "z9");
            long closed = win_closes_done;
            // Set just before OK, so that it is the save of the accepted dialog that fails and not
            // an earlier file access.
            file_safe_test_fail = FILE_SAFE_FAIL_OPEN;
            press(d, m(MSG(6160)));
            Shown box = dialogs_open(2);
            post_char(box.window, 13);
            // Two windows close here, the message box and the dialog, so the count must rise by
            // two before the clicks may begin.
            eventually([&] { return dlg_count() == 0 && win_closes_done > closed + 1; });
            eventually([] { return inp_point_active != 0; });
            click(30, 40);
            eventually([] { return std::fabs(inp_last_point[0] - 30) < 1 && std::fabs(inp_last_point[1] - 40) < 1; });
            ui_key(VK_F12);   // back to the arrow tip
            click(60, 40);
            eventually([] { return std::fabs(inp_last_point[0] - 60) < 1; });
            click(80, 50);
            eventually([] { return std::fabs(inp_last_point[0] - 80) < 1; });
            post_char(drawing_window, 13);
        });
        weld_symbol_cmd();
    }
    EXPECT_FALSE(exists(dir + "weld.con")) << "nothing was saved";
    std::vector<Ent> e = stored();
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e[2].text, "z9");
    // While dragging, the symbol is shown in colour 10. Finding 7 proves that the stored entities
    // come from the accepted record and not from the recoloured copy.
    EXPECT_EQ(e[2].colour, 7) << "no preview colour reaches the drawing";
    EXPECT_NEAR(e[1].reals[2], 60, 1) << "the arrow tip given after the step back";
    EXPECT_NEAR(e[0].reals[2], 80, 1) << "the knee";
}

}  // namespace

namespace {

// The picture items of a form, in order.
TEST_F(Weld, ClicksIntoThePicturesChooseTheSymbolsOfEachSide)
{
    {
        User user([&] {
            Shown d = dialogs_open(1);
            std::vector<DlgPicture*> p = pictures_of(d.form);
            ASSERT_EQ(p.size(), 2u);
            // Clicks the middle of a cell counted from 1: column 2 of 5 is at 1.5 / 5 of the
            // width. The middle keeps rounding from pushing the click into the next cell. The
            // picture's window may not exist yet, hence the wait.
            auto cell = [](DlgPicture* pic, int columns, int rows, int c, int r) {
                eventually([&] { return pic->child_window != nullptr; });
                post_click(pic->child_window, (int)((c - 0.5) * pic->width / columns),
                           (int)((r - 0.5) * pic->height / rows));
            };
            cell(p[0], 5, 3, 2, 1);   // single-V butt weld
            cell(p[1], 3, 2, 2, 1);   // convex face
            press(d, m(MSG(6194)));   // side 2
            cell(p[0], 5, 3, 4, 2);   // fillet weld
            long closed = win_closes_done;
            press(d, m(MSG(6160)));
            eventually([&] { return dlg_count() == 0 && win_closes_done > closed; });
            eventually([] { return inp_point_active != 0; });
            post_char(drawing_window, 27);
        });
        weld_symbol_cmd();
    }
    WeldSymbolState s{};
    EXPECT_EQ(sys_go_on, 0) << "the command ended with Esc; the file is read all the same";
    ASSERT_EQ(weld_settings_read("", &s), 1);
    EXPECT_STREQ(s.items[1].text, "weld.sym");
    EXPECT_DOUBLE_EQ(s.items[1].style.value, 2);
    EXPECT_STREQ(s.items[2].text, "weldsup.sym");
    EXPECT_DOUBLE_EQ(s.items[2].style.value, 2);
    EXPECT_STREQ(s.items[7].text, "weld.sym");
    // The symbol numbers follow the cells row by row: column 4 in row 2 of a five-column picture
    // is 5 + 4 = 9. Side 2 got no supplementary symbol, so its number stays 0.
    EXPECT_DOUBLE_EQ(s.items[7].style.value, 9);
    EXPECT_DOUBLE_EQ(s.items[8].style.value, 0);
    EXPECT_TRUE(stored().empty()) << "Esc at the arrow tip places nothing";
}

}  // namespace

namespace {

TEST_F(Weld, APickOfNoNamedKindsTakesALineAndAnArcKeepsTheLastLineSegment)
{
    EntityNode* line = ScreenInput::line(10, 10, 60, 10);
    weld_emit_arc({200, 100, 20, 0, 360}, {1, 1, 0});
    // A new entity goes to the head of the list, so the head is the circle just stored. It must be
    // read before anything else is added.
    EntityNode* circle = ent_list_head;
    EntityNode* node = nullptr;
    double x = 0, y = 0, seg[4] = {};
    // The click is made before the pick is called and waits in the input until the pick reads it.
    click(30, 10);
    EXPECT_EQ(weld_ent_pick("Pick:", &x, &y, &node, seg, 0, 0, 0), 1);
    EXPECT_EQ(node, line);
    EXPECT_EQ(std::vector<double>(seg, seg + 4), (std::vector<double>{10, 10, 60, 10}));
    click(220, 100);
    // The pick succeeds but writes no segment for an arc, so seg still holds the line from the
    // pick before. A caller must look at the kind of the node before using the segment.
    EXPECT_EQ(weld_ent_pick("Pick:", &x, &y, &node, seg, 0, 7, 0), 1);
    EXPECT_EQ(node, circle);
    EXPECT_EQ(std::vector<double>(seg, seg + 4), (std::vector<double>{10, 10, 60, 10})) << "the last line's segment";
}

}  // namespace
