// Tolerance symbols and weld seam marks: the settings file written and read
// back (its value order and comments, inch drawings, cut texts), the resets,
// the geometry of the three kinds built in store mode and compared entity by
// entity, the axis snapping, the seam-mark patterns, and the commands
// answered by a user on the real drawing window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/file_safe.h"
#include "command/inp_track.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/scr_font.h"
#include "symbols/tests/sym_fixture.h"
#include "symbols/tol_cmd.h"
#include "symbols/tol_dialogs.h"
#include "symbols/tol_geometry.h"
#include "symbols/tol_state.h"
#include "symbols/weld_seam.h"
#include "ui/dlg_internal.h"
#include "ui/tests/dlg_support.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

using namespace sym_test;

namespace {

// The text of a message by number, so that expectations follow the loaded catalogue and not one
// language.
std::string m(int n) { return msg_text(n); }

class Tol : public SymbolsTest {
protected:
    const char* folder() const override { return "toltest"; }
    // The record is zeroed first because TOL_RESET_DEFAULTS leaves the leader points as they are;
    // without that they would hold stray values.
    static TolFrameState defaults()
    {
        TolFrameState s{};
        tol_state_reset(&s, TOL_RESET_DEFAULTS);
        return s;
    }
    // Copies with a cut at the field size, ending the text with a zero.
    static void set(char* field, size_t size, const char* t) { snprintf(field, size, "%s", t); }
    static void symbol(TolCell& c, int number)
    {
        set(c.symbol_file, sizeof c.symbol_file, "tol.sym");
        c.symbol_no = number;
    }
    // A whole frame at the end of a horizontal leader (0, 0) - (20, 0) - (40, 0).
    static TolFrameState frame()
    {
        // The leader's end at (40, 0) is the reference point of the geometry tests below. The last
        // segment runs to the right, so the frame's left edge is expected at x = 40. Text height 5
        // and margins of 0.3 of it make a row 5 + 2 x 1.5 = 8 high.
        TolFrameState s = defaults();
        const double lx[3] = {0, 20, 40};
        for (int i = 0; i < 3; ++i) s.leader_x[i] = lx[i], s.leader_y[i] = 0;
        s.leader_x[9] = 5;
        s.leader_count = 20;
        s.frame_y = 0;
        return s;
    }
    // Measured with the default text height of 5, so expected box widths come from the loaded font
    // and not from fixed numbers.
    double width(const char* t) const { return scr_text_width(t, 5, 1, 1); }
};

// Keeps the stored order, so an index into the result is the order in which entities of that type
// were drawn.
std::vector<Ent> of_type(const std::vector<Ent>& all, int type)
{
    std::vector<Ent> out;
    for (const Ent& e : all)
        if (e.type == type) out.push_back(e);
    return out;
}

// The corners of a stored rectangle: left, top, right, bottom.
std::vector<double> box(const Ent& e)
{
    // The reals of a polyline are x, y pairs. Points 0 and 2 are opposite corners, found at 0, 1
    // and 4, 5, so the entity needs at least six reals.
    return {e.reals[0], e.reals[1], e.reals[4], e.reals[5]};
}

// ------------------------------------------------------------ settings file

TEST_F(Tol, DefaultsAreWrittenAs229ValueLinesWithTheirCommentsAndReadBackEqual)
{
    // Splits the file into values and comments and checks both by position. The nine head values
    // are followed by 42 cells of four values, 9 to 176, and 52 more make up the 229. A change in
    // the order of the walk shows up here even when writer and reader still agree with each other.
    TolFrameState s = defaults();
    ASSERT_EQ(tol_settings_write("", &s), 1);
    std::vector<std::string> l = lines_of(dir + "tol.con");
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[1], "#   " + m(MSG(6325)));
    std::vector<std::string> values, comments;
    std::vector<size_t> comment_at;   // the value index each comment stands before
    // Starts behind the three header lines, which begin with '#' too and would otherwise shift
    // every comment index.
    for (size_t i = 3; i < l.size(); ++i) {
        if (l[i].empty()) continue;
        if (l[i][0] == '#') comments.push_back(l[i].substr(1)), comment_at.push_back(values.size());
        else values.push_back(l[i]);
    }
    ASSERT_EQ(values.size(), (size_t)TOL_FILE_VALUES);
    // The cells, row by row, four values each, after the nine head values.
    for (int cell = 0; cell < 42; ++cell) {
        // Cell 41, the last, begins at 9 + 4 x 41 = 173, and its spare value is number 176.
        const size_t at = 9 + 4 * cell;
        EXPECT_EQ(values[at], "0") << "text of cell " << cell;
        EXPECT_EQ(values[at + 1], "0") << "symbol file of cell " << cell;
        EXPECT_EQ(values[at + 2], "0");
        EXPECT_EQ(values[at + 3], "1") << "spare of cell " << cell;
        const int col = cell % 6;
        // Columns 0 and 1 share message 6290; columns 2 to 5 use 6291 to 6294.
        const int want = col <= 1 ? 6290 : 6289 + col;
        EXPECT_EQ(comments[9 + cell], m(want)) << "comment before column " << col;
        EXPECT_EQ(comment_at[9 + cell], at);
    }
    EXPECT_EQ(values[0], "1") << "kind";
    EXPECT_EQ(values[2], "0.300000");
    EXPECT_EQ(comments[51], m(MSG(6295)));
    EXPECT_EQ(comments[52], m(MSG(6296)));
    // Counts how often messages 6309 to 6311 occur; each is expected twice.
    int shared[3] = {0, 0, 0};
    for (const std::string& c : comments)
        for (int k = 0; k < 3; ++k) shared[k] += c == m(6309 + k);
    EXPECT_EQ(std::vector<int>(shared, shared + 3), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(values.back(), "3") << "the level of the target circle's pen";

    TolFrameState back{};
    ASSERT_EQ(tol_settings_read("", &back), 1);
    // Reading changes these two globals while it runs; both must be 1 again once the reader is
    // gone.
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(con_error, 1);
    EXPECT_EQ(back.kind, 1);
    // Column 5 of row 6 is the last cell in the file, so a slip by one value anywhere in the cells
    // would show here. The first index is the column, the second the row.
    EXPECT_EQ(back.cells[5][6].spare, 1);
    EXPECT_DOUBLE_EQ(back.text_height, 5.0);
    EXPECT_DOUBLE_EQ(back.frame_arrow.shape, 4.0);
    EXPECT_DOUBLE_EQ(back.target_arrow.shape, 1.0);
    EXPECT_EQ(back.target_circle_pen.level, 3);
}

// Covers the texts that the file format has to treat specially: one that begins like a comment,
// one equal to the mark for an empty text, an empty one, and one in row 7, which lies behind the
// seven rows that are written.
TEST_F(Tol, TextsRoundTripOrAreCutToTheirFields)
{
    TolFrameState s = defaults();
    set(s.cells[3][4].text, TOL_CELL_TEXT, "A-B");
    set(s.cells[0][6].symbol_file, TOL_CELL_FILE, "sub\\tol.sym");
    s.cells[0][6].symbol_no = 12;
    set(s.datum_a.text, TOL_CELL_TEXT, "#C");
    set(s.datum_b.text, TOL_CELL_TEXT, "0");
    s.cells[2][0].text[0] = 0;
    set(s.cells[1][7].text, TOL_CELL_TEXT, "row 7 is not kept");
    ASSERT_EQ(tol_settings_write("", &s), 1);
    // Starts from defaults, where cells[1][7] is empty, so the check below shows that the reader
    // puts nothing there.
    TolFrameState back = defaults();
    ASSERT_EQ(tol_settings_read("", &back), 1);
    EXPECT_STREQ(back.cells[3][4].text, "A-B");
    EXPECT_STREQ(back.cells[0][6].symbol_file, "sub\\tol.sym");
    EXPECT_EQ(back.cells[0][6].symbol_no, 12);
    EXPECT_STREQ(back.datum_a.text, "#C") << "a text starting like a comment";
    EXPECT_STREQ(back.datum_b.text, "") << "a text of exactly 0 reads back empty";
    EXPECT_STREQ(back.cells[1][7].text, "");

    // A hand-edited file: over-long texts are cut to their fields; a short
    // file leaves the rest at zero.
    std::string text = "#\r\n#\r\n#\r\n1\r\n1\r\n0.3\r\n0.3\r\n0\r\n0\r\n0\r\n0\r\n0\r\n" + std::string(40, 'T') +
                       "\r\n" + std::string(200, 'F') + "\r\n";
    // Three header lines, nine head values, then the text and symbol file of cell 0, 0, after
    // which the file ends. The expected lengths 29 and 129 are the field sizes less the closing
    // zero.
    write_file(dir + "cut.con", text);
    TolFrameState cut{};
    ASSERT_EQ(tol_settings_read((dir + "cut.con").c_str(), &cut), 1);
    EXPECT_EQ(std::string(cut.cells[0][0].text), std::string(29, 'T'));
    EXPECT_EQ(std::string(cut.cells[0][0].symbol_file), std::string(129, 'F'));
    // 0 and not the default 1: the file ends before this value, and reading does not fill in
    // defaults.
    EXPECT_EQ(cut.cells[0][0].spare, 0);
    EXPECT_DOUBLE_EQ(cut.text_height, 0);
    // A file that does not exist gives 0, which callers can tell from a short one.
    EXPECT_EQ(tol_settings_read((dir + "none.con").c_str(), &cut), 0);
}

// Lengths are kept in millimetres in the file whatever the drawing's units: 0.2 inch is written as
// 0.2 x 25.4 = 5.08. Margins are shares of the text height and stay 0.25.
TEST_F(Tol, AnInchDrawingWritesMillimetresAndReadsInches)
{
    drw_header[DRW_HDR_UNITS] = 0;
    TolFrameState s = defaults();
    s.text_height = 0.2;
    s.margin_v = 0.25;
    ASSERT_EQ(tol_settings_write("", &s), 1);
    const std::string text = ui_file_text((dir + "tol.con").c_str());
    EXPECT_NE(text.find("\r\n5.080000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n0.250000\r\n"), std::string::npos) << "margins are ratios";
    TolFrameState back{};
    ASSERT_EQ(tol_settings_read("", &back), 1);
    // The exact product of the rounded conversion factor; the next check allows for the tiny
    // difference from 0.2.
    EXPECT_DOUBLE_EQ(back.text_height, 5.08 * 0.03937007874015748);
    EXPECT_NEAR(back.text_height, 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(back.margin_v, 0.25);
}

// The conversion to millimetres for the file must not remain in the caller's record when the write
// fails. An inch drawing is used because a millimetre one converts nothing and could not show it.
TEST_F(Tol, AFailedWriteSaysSoAndKeepsTheRecord)
{
    TolFrameState s = defaults();
    drw_header[DRW_HDR_UNITS] = 0;
    s.text_height = 0.123456;
    std::string said;
    {
        // The message box blocks the write until it is answered, so the answer has to be arranged
        // before the call. The inner block ends the User before the text it collected is checked.
        User user([&] {
            Shown d = dialogs_open(1);
            said = form_text(d.form);
            press(d, m(MSG(6160)));
        });
        EXPECT_EQ(tol_settings_write((dir + "no\\such\\tol.con").c_str(), &s), 0);
    }
    // rfind with position 0 tests for a beginning. Only 12 characters are compared, because the
    // message contains the path further on.
    EXPECT_EQ(said.rfind(m(MSG(1450)).substr(0, 12), 0), 0u) << said;
    EXPECT_DOUBLE_EQ(s.text_height, 0.123456) << "not converted when nothing was written";
}

// Each purpose is applied to its own copy of one record whose values differ from the defaults, so
// both what a reset changes and what it leaves alone can be seen.
TEST_F(Tol, ResetsChangeWhatTheirPurposeNeeds)
{
    TolFrameState s = frame();
    set(s.cells[1][0].text, TOL_CELL_TEXT, "0.1");
    symbol(s.cells[0][0], 3);
    s.text_height = 3.5;
    s.margin_h = 0.5;
    s.frame_box_pen = {4, 2, 9};
    s.target_arrow.size = 7;
    s.text_a_width = 4;

    // Layout puts margins, pens and arrow sizes back to their defaults but keeps the cells and the
    // text height, which belong to the content.
    TolFrameState layout = s;
    tol_state_reset(&layout, TOL_RESET_LAYOUT);
    EXPECT_STREQ(layout.cells[1][0].text, "0.1");
    EXPECT_EQ(layout.cells[0][0].symbol_no, 3);
    EXPECT_DOUBLE_EQ(layout.text_height, 3.5);
    EXPECT_DOUBLE_EQ(layout.margin_h, 0.3);
    EXPECT_EQ(layout.frame_box_pen.colour, 1);
    EXPECT_DOUBLE_EQ(layout.target_arrow.size, 5.0);

    // For dragging, the ten pens and the text take colour 10, the preview colour. Their levels
    // stay, as the 9 below shows.
    TolFrameState drag = s;
    tol_state_reset(&drag, TOL_RESET_DRAG);
    for (const WeldPen* p : {&drag.frame_arrow.pen, &drag.frame_leader_pen, &drag.frame_box_pen,
                             &drag.frame_symbol_pen, &drag.datum_term.pen, &drag.datum_line_pen,
                             &drag.datum_box_pen, &drag.target_arrow.pen, &drag.target_line_pen,
                             &drag.target_circle_pen})
        EXPECT_EQ(p->colour, 10);
    EXPECT_EQ(drag.text_colour, 10);
    EXPECT_EQ(drag.frame_box_pen.level, 9);

    TolFrameState scaled = s;
    // At scale 2 the sizes are halved: text 3.5 to 1.75, arrow 7 to 3.5. Margins are ratios and
    // the leader points are drawing coordinates already, so neither is divided.
    drw_values[DRW_VAL_SCALE] = 2;
    tol_state_reset(&scaled, TOL_RESET_TO_DRAWING);
    EXPECT_DOUBLE_EQ(scaled.text_height, 1.75);
    EXPECT_DOUBLE_EQ(scaled.text_a_width, 2);
    EXPECT_DOUBLE_EQ(scaled.frame_arrow.size, 2.5);
    EXPECT_DOUBLE_EQ(scaled.datum_term.size, 2.5);
    EXPECT_DOUBLE_EQ(scaled.target_arrow.size, 3.5);
    EXPECT_DOUBLE_EQ(scaled.margin_h, 0.5);
    EXPECT_DOUBLE_EQ(scaled.leader_x[2], 40);

    // The scale is still 2 here, so an unchanged 3.5 also shows that this reset does not apply the
    // scale.
    TolFrameState kept = s;
    tol_state_reset(&kept, TOL_RESET_FROM_INCH);
    EXPECT_DOUBLE_EQ(kept.text_height, 3.5) << "a millimetre drawing converts nothing";
    TolFrameState fresh = s;
    fresh.leader_x[5] = 9;
    tol_state_reset(&fresh, TOL_RESET_DEFAULTS);
    EXPECT_DOUBLE_EQ(fresh.leader_x[5], 9) << "the leader points are kept";
    EXPECT_STREQ(fresh.cells[1][0].text, "");
}

// ------------------------------------------------------------ geometry

TEST_F(Tol, ARowWithOnlyACharacteristicIsOneSquareWithTheSymbolAtItsCentre)
{
    // Only column 0 is filled, so the row has no text width of its own and its box is as wide as
    // the row is high, 8.
    TolFrameState s = frame();
    symbol(s.cells[0][0], 1);
    ASSERT_EQ(tol_build_symbol(&s), 1);
    std::vector<Ent> e = stored();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].type, ENT_ARROW);
    // The first point is the arrow's back end, 1.75 x 5 = 8.75 along the leader; the tip follows
    // it. The leader line then starts at 8.75 so that it does not run through the arrow head.
    EXPECT_EQ((std::vector<double>(e[0].reals.begin(), e[0].reals.begin() + 4)),
              (std::vector<double>{8.75, 0, 0, 0})) << "the tip at L0, 1.75 x the size along the leader";
    EXPECT_EQ(e[1].type, ENT_LINE);
    EXPECT_EQ(e[1].reals, (std::vector<double>{8.75, 0, 20, 0, 40, 0}));
    ASSERT_EQ(e[2].type, ENT_LINE);
    // RH = 5 + 2 x 1.5 = 8; the top line lies on the leader end (a line wins
    // over a middle as near).
    EXPECT_EQ(box(e[2]), (std::vector<double>{40, 0, 48, -8}));
    EXPECT_EQ(e[3].type, ENT_SYMBOL);
    EXPECT_EQ(e[3].colour, 1);
    // The straightness line, 50 long on the origin, is 5 long at the centre.
    ASSERT_GE(e[3].reals.size(), 4u);
    std::vector<double> xs;
    for (size_t i = 0; i + 1 < e[3].reals.size(); i += 2) xs.push_back(e[3].reals[i]);
    // Looks for the two x values a point apart at any offset, so the test does not depend on what
    // stands before the coordinates in the symbol's reals. The middle of the box is at 44 and half
    // of the line is 25 x 0.1 = 2.5, hence 41.5 and 46.5.
    bool found = false;
    for (size_t i = 0; i + 3 < e[3].reals.size(); ++i)
        if (std::fabs(e[3].reals[i] - 41.5) < 1e-6 && std::fabs(e[3].reals[i + 2] - 46.5) < 1e-6) found = true;
    EXPECT_TRUE(found) << "a line from 41.5 to 46.5 scaled by 0.1 about (44, 0)";
    for (size_t i = 1; i < e.size(); ++i) EXPECT_NE(e[i].step, e[i - 1].step) << "each entity its own step";
}

// Columns 1 and 2 share a compartment, the second value under the first, which makes the whole row
// 2 x 8 = 16 high. With the leader's end at y = 100 the row runs from 100 to 84, the separator
// lies at 92 and the next row ends at 76.
TEST_F(Tol, ASecondValueDoublesItsRowAndTheCompartmentsFollowInOrder)
{
    TolFrameState s = frame();
    symbol(s.cells[0][0], 10);
    set(s.cells[1][0].text, TOL_CELL_TEXT, "0.05");
    set(s.cells[2][0].text, TOL_CELL_TEXT, "999");
    set(s.cells[3][0].text, TOL_CELL_TEXT, "A");
    set(s.cells[1][1].text, TOL_CELL_TEXT, "0.2");
    s.leader_y[2] = 100;   // far above: the nearest line is the top one
    // Raised together with the end point so that the last segment stays horizontal and the frame
    // still goes to its right.
    s.leader_y[1] = 100;
    ASSERT_EQ(tol_build_symbol(&s), 1);
    std::vector<Ent> lines = of_type(stored(), ENT_LINE);
    std::vector<Ent> texts = of_type(stored(), ENT_TEXT);
    ASSERT_EQ(lines.size(), 6u) << "leader, c0, c12, separator, c3, row 2";
    const double w1 = width("0.05"), wa = width("A");
    EXPECT_EQ(box(lines[1]), (std::vector<double>{40, 100, 48, 84})) << "two row heights";
    EXPECT_EQ(box(lines[2]), (std::vector<double>{48, 100, 48 + 3 + w1, 84})) << "the wider by characters";
    // The separator keeps the margin of 1.5 free at both ends, so it is exactly as long as the
    // wider text.
    EXPECT_EQ(lines[3].reals, (std::vector<double>{49.5, 92, 48 + 1.5 + w1, 92})) << "the separator";
    EXPECT_EQ(box(lines[4]), (std::vector<double>{48 + 3 + w1, 100, 48 + 6 + w1 + wa, 84}));
    EXPECT_EQ(box(lines[5]), (std::vector<double>{40, 84, 40 + 3 + width("0.2"), 76})) << "the next row below";
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "0.05");
    EXPECT_DOUBLE_EQ(texts[0].reals[1], 100 - 1.5 - 5) << "on the top line";
    EXPECT_EQ(texts[1].text, "999");
    // The upper value hangs from the top line and the lower stands on the bottom line, each 1.5
    // away; 84 + 1.5 = 85.5.
    EXPECT_DOUBLE_EQ(texts[1].reals[1], 84 + 1.5) << "on the bottom line";
    // The middle of the 16-high row is 92, less half the text height of 5.
    EXPECT_DOUBLE_EQ(texts[2].reals[1], 92 - 2.5) << "a datum centred";
}

// The direction of the last leader segment picks the side. For a horizontal one, the frame line or
// row middle nearest to the end is moved onto it. With the frame at y = 0 the lines are 0 and -8
// and the middle is -4: an end at 3 takes the top line, an end at -3 the middle, which puts the
// top at 1.
TEST_F(Tol, TheFrameSitsOnTheSideTheLastSegmentPointsTo)
{
    struct Case {
        const char* what;
        Pt2 before, end;
        // Matters for vertical segments: 100 lies right of the end at 40 and makes it the left
        // edge, 0 lies left of it and makes it the right edge.
        double frame_x;
        std::vector<double> want;   // the first row's box
    } cases[] = {
        {"right: left edge on the end, nearest line on it", {20, 3}, {40, 3}, 0, {40, 3, 43 + width("0.1"), -5}},
        {"right: nearest middle on it", {20, -3}, {40, -3}, 0, {40, 1, 43 + width("0.1"), -7}},
        {"left: right edge on the end", {60, 3}, {40, 3}, 0, {40 - 3 - width("0.1"), 3, 40, -5}},
        {"slanting up and right: up wins", {20, 0}, {40, 3}, 0, {20, 11, 23 + width("0.1"), 3}},
        {"up: the bottom on the end", {40, 0}, {40, 30}, 100, {40, 38, 40 + 3 + width("0.1"), 30}},
        {"down, frame left of it: the top on the end", {40, 0}, {40, -30}, 0,
         {40 - 3 - width("0.1"), -30, 40, -38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the entities of the previous case would still be counted.
        drw_clear_model(0);
        TolFrameState s = frame();
        set(s.cells[1][0].text, TOL_CELL_TEXT, "0.1");
        s.leader_x[1] = c.before.x, s.leader_y[1] = c.before.y;
        s.leader_x[2] = c.end.x, s.leader_y[2] = c.end.y;
        s.frame_x = c.frame_x;
        ASSERT_EQ(tol_build_symbol(&s), 1);
        std::vector<Ent> lines = of_type(stored(), ENT_LINE);
        ASSERT_EQ(lines.size(), 2u);
        std::vector<double> got = box(lines[1]);
        ASSERT_EQ(got.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-9) << i;
    }
}

// The arrow needs 1.75 x its size of the first segment. With 4 units instead of 8.75 the size
// shrinks to 4 / 1.75, about 2.29, so that its back end falls exactly on the segment's end.
TEST_F(Tol, AShortFirstSegmentShrinksTheArrowAndATriangleTerminatorStartsAtItsApex)
{
    TolFrameState s = frame();
    s.leader_x[1] = 4;   // shorter than 1.75 x 5
    s.leader_count = 3;  // only the leader
    ASSERT_EQ(tol_build_symbol(&s), 1);
    std::vector<Ent> e = stored();
    ASSERT_GE(e.size(), 1u) << "the leader from L1 to L1 has no length";
    EXPECT_EQ(e[0].type, ENT_ARROW);
    EXPECT_DOUBLE_EQ(e[0].reals[4], 4 * 4.0 / 7) << "the reduced size";
    EXPECT_DOUBLE_EQ(e[0].reals[0], 4) << "Q falls on L1";

    struct Case {
        double shape;
        size_t polylines;
    } cases[] = {{1.0, 3}, {2.0, 2}, {3.0, 1}};
    // The expected counts include the leader: shape 1 adds two polylines, shape 2 one and shape 3
    // none.
    for (const Case& c : cases) {
        drw_clear_model(0);
        TolFrameState t = frame();
        t.leader_count = 3;
        // 14 in the arrow's shape switches the leader's start to the triangle described by
        // datum_term.
        t.frame_arrow.shape = 14;
        t.datum_term.shape = c.shape;
        ASSERT_EQ(tol_build_symbol(&t), 1);
        std::vector<Ent> lines = of_type(stored(), ENT_LINE);
        ASSERT_EQ(lines.size(), c.polylines) << "shape " << c.shape;
        // The height of an equilateral triangle with side 5, about 4.33, expected for all three
        // shapes, even for the one that adds no polyline.
        EXPECT_NEAR(lines.back().reals[0], 5 * std::sqrt(3.0) / 2, 1e-9) << "the leader starts at the apex";
        // Seven triangles of four points each, the first repeated to close it, with two reals a
        // point: 7 x 4 x 2 = 56.
        if (c.shape == 1.0) EXPECT_EQ(lines[1].reals.size(), 56u) << "seven nested triangles";
    }
}

// Two characters are the limit for the upper text: "A1" stays in the circle, while "A12" moves out
// onto a flag line. Both run through the same record so that only the length differs.
TEST_F(Tol, ADatumTargetKeepsShortUpperTextsInTheCircleAndFlagsLongerOnes)
{
    for (const char* upper : {"A1", "A12"}) {
        SCOPED_TRACE(upper);
        drw_clear_model(0);
        TolFrameState s = defaults();
        s.kind = TOL_TARGET;
        s.anchor_x = 0, s.anchor_y = 0;
        s.frame_x = 30, s.frame_y = 20;
        set(s.datum_a.text, TOL_CELL_TEXT, "A");
        set(s.datum_b.text, TOL_CELL_TEXT, upper);
        ASSERT_EQ(tol_build_symbol(&s), 1);
        std::vector<Ent> e = stored();
        std::vector<Ent> arcs = of_type(e, ENT_ARC), arrows = of_type(e, ENT_ARROW), texts = of_type(e, ENT_TEXT);
        ASSERT_EQ(arcs.size(), 1u);
        // The circle has to hold at least the width of "XX", so one letter does not make it
        // smaller.
        const double W = std::max(width("XX"), width("A"));
        // Half the width and one row height of 8 are the legs, which puts the corners of the text
        // area on the circle.
        const double r = std::sqrt(W * W / 4 + 8 * 8);
        EXPECT_DOUBLE_EQ(arcs[0].reals[0], 30);
        EXPECT_DOUBLE_EQ(arcs[0].reals[1], 20);
        EXPECT_NEAR(arcs[0].reals[2], r, 1e-9);
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_DOUBLE_EQ(arrows[0].reals[2], 0) << "the tip on the target point";
        EXPECT_DOUBLE_EQ(arrows[0].reals[3], 0);
        ASSERT_EQ(texts.size(), 2u);
        const bool flagged = strlen(upper) > 2;
        EXPECT_EQ(of_type(e, ENT_LINE).size(), flagged ? 3u : 2u) << "diameter, leader, and the flag";
        EXPECT_NEAR(texts[1].reals[1], flagged ? 20 + 1.2 * r + 1.5 : 21.5, 1e-9);
    }
}

// The anchor lies at the same height as the square and to its left, so the line is expected to end
// at the middle of the left side. The square is centred on frame_x and frame_y.
TEST_F(Tol, ADatumIdentifierWithoutLeaderEndsAtTheMiddleOfItsSide)
{
    TolFrameState s = defaults();
    s.kind = TOL_DATUM;
    s.leader_mode = 4;
    s.anchor_x = -20, s.anchor_y = 0;
    s.frame_x = 10, s.frame_y = 5;
    set(s.datum_a.text, TOL_CELL_TEXT, "B");
    ASSERT_EQ(tol_build_symbol(&s), 1);
    std::vector<Ent> lines = of_type(stored(), ENT_LINE);
    // square, triangle outline, fill, leader
    ASSERT_EQ(lines.size(), 4u);
    // One row height at least; a wider text plus its two margins of 1.5 makes it larger.
    const double side = std::max(8.0, width("B") + 3);
    EXPECT_EQ(lines[0].reals[0], 10 - side / 2);
    const Ent& leader = lines.back();
    // Reals 2 and 3 are the leader's second point, the end at the square.
    EXPECT_DOUBLE_EQ(leader.reals[2], 10 - side / 2);
    EXPECT_DOUBLE_EQ(leader.reals[3], 5);
}

// A symbol file that cannot be found makes the build report a message and return 0. The row in
// which it happens is still finished, so the box of "A" is there, but the box of "0.1" in the
// second row is not.
TEST_F(Tol, AMissingLibrarySaysSoAndDrawsNoLaterRow)
{
    TolFrameState s = frame();
    symbol(s.cells[0][0], 1);
    set(s.cells[0][0].symbol_file, TOL_CELL_FILE, "nosuch.sym");
    set(s.cells[3][0].text, TOL_CELL_TEXT, "A");
    set(s.cells[1][1].text, TOL_CELL_TEXT, "0.1");
    std::string said;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            said = form_text(d.form);
            press(d, m(MSG(6160)));
        });
        EXPECT_EQ(tol_build_symbol(&s), 0);
    }
    EXPECT_EQ(said.rfind(m(MSG(6264)), 0), 0u) << said;
    EXPECT_EQ(of_type(stored(), ENT_LINE).size(), 3u) << "leader, c0 and c3 of the first row only";
}

// The first point stays and the second keeps the coordinate with the larger move: (50, 10) becomes
// (50, 0) and (-10, -50) becomes (0, -50). Equal moves have no larger one, so (30, 30) is left
// alone.
TEST_F(Tol, SnappingSquaresAllButTheExactDiagonals)
{
    struct Case {
        double x2, y2, want_x, want_y;
    } cases[] = {
        {50, 10, 50, 0}, {10, 50, 0, 50}, {30, 30, 30, 30}, {-50, 10, -50, 0}, {-10, -50, 0, -50}, {-30, 30, -30, 30},
    };
    for (const Case& c : cases) {
        double x1 = 0, y1 = 0, x2 = c.x2, y2 = c.y2;
        tol_snap_axis(&x1, &y1, &x2, &y2, 45);
        EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{0, 0, c.want_x, c.want_y}))
            << c.x2 << " " << c.y2;
    }
}

// ------------------------------------------------------------ seam marks

TEST_F(Tol, SeamMarksLieAroundTheCentreOrAlongTheRow)
{
    // Pattern 1 turns the second point about the first in steps of 360 / count, counterclockwise.
    // Pattern 2 divides the way between the points into count - 1 steps, so three marks lie at 0,
    // 1/2 and 1. A single mark has no step to divide by and goes on the first point.
    struct Case {
        const char* what;
        int pattern, count;
        Pt2 p2;
        std::vector<Pt2> centres;
    } cases[] = {
        {"around, east", 1, 4, {10, 0}, {{10, 0}, {0, 10}, {-10, 0}, {0, -10}}},
        {"around the centre itself", 1, 2, {0, 0}, {{0, 0}, {0, 0}}},
        {"along", 2, 3, {10, 4}, {{0, 0}, {5, 2}, {10, 4}}},
        {"one circle on the first point", 2, 1, {10, 4}, {{0, 0}}},
        {"none", 2, 0, {10, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ArcGeom> got = weld_seam_circles(c.pattern, {0, 0}, c.p2, c.count, 2.5);
        ASSERT_EQ(got.size(), c.centres.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].cx, c.centres[k].x, 1e-9) << k;
            EXPECT_NEAR(got[k].cy, c.centres[k].y, 1e-9) << k;
            // The last argument is a diameter: 2.5 gives a radius of 1.25.
            EXPECT_DOUBLE_EQ(got[k].r, 1.25);
            EXPECT_DOUBLE_EQ(got[k].a1 - got[k].a0, 360);
        }
    }
}

// Plays a user who fills in diameter and count, then clicks the centre and a point on the circle.
TEST_F(Tol, TheSeamMarkCommandStoresEachCircleAsItsOwnStep)
{
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(MSG(6158)), "2.5");
            ::enter(d, m(MSG(6159)), "4");
            // Taken before the press, so that a higher count afterwards proves that this dialog's
            // window is gone and clicks reach the drawing.
            long closed = win_closes_done;
            press(d, m(MSG(6160)));
            eventually([&] { return dlg_count() == 0 && win_closes_done > closed; });
            eventually([] { return inp_point_active != 0; });
            click(20, 20);
            // The point must have arrived before the next wait. The flag for an open point request
            // may still be set from the request just answered, so waiting for it alone could let
            // the next click come too early.
            eventually([] { return std::fabs(inp_last_point[0] - 20) < 1; });
            eventually([] { return inp_point_active != 0; });
            click(40, 20);
            eventually([] { return std::fabs(inp_last_point[0] - 40) < 1; });
            eventually([] { return inp_point_active != 0; });
            post_char(drawing_window, 13);
        });
        weld_seam_marks_cmd();
    }
    std::vector<Ent> e = stored();
    ASSERT_EQ(e.size(), 4u);
    // Marks 0 and 2 of four are opposite each other, so half their distance is the radius. The
    // clicks were 20 apart; the tolerance of 1 allows for the rounding to pixels.
    const double R = std::hypot(e[0].reals[0] - e[2].reals[0], e[0].reals[1] - e[2].reals[1]) / 2;
    EXPECT_NEAR(R, 20, 1.0);
    for (size_t k = 0; k < e.size(); ++k) {
        EXPECT_EQ(e[k].type, ENT_ARC);
        EXPECT_DOUBLE_EQ(e[k].reals[2], 1.25);
        EXPECT_EQ(e[k].colour, 7) << "the drawing's current pen";
        if (k) EXPECT_NE(e[k].step, e[k - 1].step);
    }
}

// ------------------------------------------------------------ the command

TEST_F(Tol, TheFrameCommandPlacesATwoRowFrameAndRestoresTheConstraint)
{
    // Values other than 0, so that the checks after the command can tell restored settings from
    // cleared ones.
    inp_cursor_mode = 2;
    inp_constraint_hold = 1;
    constraint_input_option = 1;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(MSG(6269)), "0.05");
            press(d, m(MSG(6274)));
            ::enter(d, m(MSG(6269)), "0.1");
            ::enter(d, m(MSG(6270)), "abcdefghijkl");
            long closed = win_closes_done;
            press(d, m(MSG(6160)));
            EXPECT_TRUE(eventually([&] { return dlg_count() == 0 && win_closes_done > closed; }));
            EXPECT_TRUE(eventually([] { return inp_point_active != 0; }));
            // The first of three leader points. The second click, (12, 40), moves more in y and
            // the third, (50, 42), more in x, so the leader goes up and then to the right.
            click(10, 10);
            EXPECT_TRUE(eventually([] { return std::fabs(inp_last_point[0] - 10) < 1; }));
            EXPECT_TRUE(eventually([] { return inp_point_active != 0; }));
            // The leader points follow the cursor constraint (the axis of the
            // larger move).
            click(12, 40);
            EXPECT_TRUE(eventually([] { return std::fabs(inp_last_point[1] - 40) < 1; }));
            EXPECT_TRUE(eventually([] { return inp_point_active != 0; }));
            click(50, 42);
            EXPECT_TRUE(eventually([] { return std::fabs(inp_last_point[0] - 50) < 1; }));
            EXPECT_TRUE(eventually([] { return inp_point_active != 0; }));
            // Character 13 is Enter: the first ends the leader, the second accepts the frame's
            // place.
            post_char(drawing_window, 13);
            EXPECT_TRUE(eventually([] { return inp_point_active != 0; }));
            post_char(drawing_window, 13);
        });
        tol_frame_cmd();
    }
    EXPECT_EQ(inp_cursor_mode, 2);
    EXPECT_EQ(inp_constraint_hold, 1);
    EXPECT_EQ(constraint_input_option, 1);
    // The empty path stands for tol.con in the configuration directory, where the command saved
    // the accepted record.
    TolFrameState saved{};
    ASSERT_EQ(tol_settings_read("", &saved), 1);
    EXPECT_STREQ(saved.cells[1][0].text, "0.05");
    EXPECT_STREQ(saved.cells[1][1].text, "0.1");
    EXPECT_STREQ(saved.cells[2][1].text, "abcdefgh") << "cut to 8";
    std::vector<Ent> e = stored();
    std::vector<Ent> texts = of_type(e, ENT_TEXT);
    // The three filled cells, one text each: one in the first row and two in the second.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "0.05");
    EXPECT_EQ(of_type(e, ENT_ARROW).size(), 1u);
    std::vector<Ent> lines = of_type(e, ENT_LINE);
    ASSERT_GE(lines.size(), 3u);
    // The last leader segment squared to the horizontal; the frame starts there.
    EXPECT_NEAR(lines[0].reals.back(), lines[0].reals[lines[0].reals.size() - 3], 1e-9);
    // The last three reals of the leader are the y before the end and then the end's x and y, so
    // size - 2 is the x at which the frame's box has to begin.
    EXPECT_NEAR(lines[1].reals[0], lines[0].reals[lines[0].reals.size() - 2], 1e-9);
    // 10 is the colour used while dragging; an entity stored with it would be a preview left in
    // the drawing.
    for (const Ent& x : e) EXPECT_NE(x.colour, 10) << "stored in the real pens";
}

// ------------------------------------------------------------ dialogs

bool disabled(DialogForm* f, int index) { return (dlg_item_at(f, index)->flags & DLG_F_DISABLED) != 0; }

// Every item of the dialog is seen whole: the buttons of the second column
// (text style, layout, defaults) are neither covered by OK, Back and Cancel
// nor cut off by the window's edge.
TEST_F(Tol, TheDialogShowsEveryItemWholeAndApart)
{
    // Preset to a fault, so the test fails if the user's part never gets as far as looking at the
    // dialog.
    std::string faults = "not seen";
    bool reset_inside = false;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            // An item's y becomes positive once it is laid out; measured before that, the
            // positions would mean nothing.
            eventually([&] { return dlg_item_at(d.form, item_of(d.form, DLG_PUSH, m(MSG(6161))))->y > 0; });
            faults = dlg_layout_faults(d.window, d.form);
            DlgButton* reset = dlg_as<DlgButton>(dlg_item_at(d.form, item_of(d.form, DLG_PUSH, m(MSG(6219)))));
            RECT r = {};
            GetClientRect(d.window->hwnd, &r);
            // Compared with the client area, so a button reaching below the window's inner edge
            // fails.
            reset_inside = reset->box.y1 < r.bottom;
            press(d, m(MSG(6161)));
        });
        tol_frame_cmd();
    }
    EXPECT_EQ(faults, "");
    EXPECT_TRUE(reset_inside);
}

// Steps through the rows with the next button, types the row's number into each and picks a
// characteristic in row 3. Row 5 is the last: pressing next there leaves the label at 5.
TEST_F(Tol, TheDialogReachesRowFiveAndAClickedCharacteristicFillsColumnZero)
{
    std::string rows;
    bool next_off = false, prev_off_at_start = false;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            const int next = item_of(d.form, DLG_PUSH, m(MSG(6274)));
            const int prev = item_of(d.form, DLG_PUSH, m(MSG(6275)));
            // Noted before the first step, while row 1 is shown and there is nothing to go back
            // to.
            prev_off_at_start = disabled(d.form, prev);
            const int label = item_of(d.form, DLG_LABEL, m(MSG(6326)));
            for (int r = 1; r <= 5; ++r) {
                ::enter(d, m(MSG(6269)), std::to_string(r));
                // The focus on a datum-reference field: a "Z" cell still
                // goes to the row's characteristic.
                click_item(d, item_of(d.form, DLG_FIELD, m(MSG(6272))));
                // Row 3 on the screen is index 2 in the record, which is where the symbol is
                // looked for after the dialog.
                if (r == 3) {
                    std::vector<DlgPicture*> p = pictures_of(d.form);
                    EXPECT_EQ(p.size(), 1u);
                    if (p.size() == 1) {
                        // The picture takes clicks in a window of its own, which has to exist
                        // before one can be posted to it.
                        eventually([&] { return p[0]->child_window != nullptr; });
                        // Cell 2, 2 of the 5 x 4 grid: parallelism.
                        post_click(p[0]->child_window, (int)(1.5 * p[0]->width / 5), (int)(1.5 * p[0]->height / 4));
                    }
                }
                press(d, m(MSG(6274)));
                // The label is awaited after each press, so the next text cannot be typed into the
                // row being left.
                const std::string want = m(MSG(6326)) + std::to_string(std::min(r + 1, 5));
                eventually([&] { return label_shown(d.form, label) == want; });
                rows += label_shown(d.form, label) + ";";
            }
            next_off = disabled(d.form, next);
            long closed = win_closes_done;
            press(d, m(MSG(6160)));
            eventually([&] { return dlg_count() == 0 && win_closes_done > closed; });
            eventually([] { return inp_point_active != 0; });
            // 27 is Esc. The dialog was accepted before, so its record is saved although nothing
            // is placed.
            post_char(drawing_window, 27);
        });
        tol_frame_cmd();
    }
    EXPECT_TRUE(prev_off_at_start);
    EXPECT_EQ(rows, m(6326) + "2;" + m(6326) + "3;" + m(6326) + "4;" + m(6326) + "5;" + m(6326) + "5;");
    EXPECT_TRUE(next_off) << "row 5 is the last";
    TolFrameState s{};
    ASSERT_EQ(tol_settings_read("", &s), 1);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(s.cells[1][r].text, std::to_string(r + 1)) << r;
    EXPECT_STREQ(s.cells[0][2].symbol_file, "tol.sym");
    // Five cells a row, so the second cell of the second row is 5 + 2 = 7.
    EXPECT_EQ(s.cells[0][2].symbol_no, 7);
    // The field that had the focus during the click must not have received the symbol.
    EXPECT_EQ(s.cells[4][2].symbol_no, 0);
    EXPECT_TRUE(stored().empty()) << "Esc at the first point places nothing";
}

TEST_F(Tol, TheArrowDialogSwitchesToTheTriangleAndBackKeepsTheShape)
{
    TolArrowStyle a = {{1, 1, 3}, 5.0, 4.0};
    // The second pass starts from the 14 that the first one left, so it shows both directions of
    // the switch and that Back keeps the change.
    for (double want : {14.0, 4.0}) {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(MSG(6321)));
            eventually([&] { return a.shape == want; });
            press(d, m(MSG(6200)));
        });
        tol_arrow_dialog(&a);
        EXPECT_DOUBLE_EQ(a.shape, want);
    }
    TolArrowStyle t = {{1, 1, 3}, 5.0, 1.0};
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(MSG(6328)));
            eventually([&] { return t.shape == 2.0; });
            ::enter(d, m(MSG(6248)), "2.75");
            press(d, m(MSG(6160)));
        });
        tol_triangle_dialog(&t);
    }
    // Cut and not rounded: 2.75 gives 2, where rounding would give 3.
    EXPECT_DOUBLE_EQ(t.size, 2.0) << "a whole number";
    EXPECT_DOUBLE_EQ(t.shape, 2.0);
}

// Unlike in the arrow dialog, Back here drops changes: the defaults button alters the dialog and
// not the caller's record. OK reads the fields back, and a margin shown with two decimals comes
// back as 0.33 from 0.333.
TEST_F(Tol, TheLayoutDialogReadsItsMarginsBackAndDefaultsThenBackChangeNothing)
{
    TolFrameState s = frame();
    s.margin_v = 0.333;
    s.frame_box_pen = {4, 2, 9};
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(MSG(6219)));
            press(d, m(MSG(6200)));
        });
        tol_layout_dialog(&s);
    }
    EXPECT_DOUBLE_EQ(s.margin_v, 0.333);
    EXPECT_EQ(s.frame_box_pen.colour, 4);
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(MSG(6160)));
        });
        tol_layout_dialog(&s);
    }
    EXPECT_DOUBLE_EQ(s.margin_v, 0.33);
    EXPECT_EQ(s.frame_box_pen.colour, 4);
}

// Placing a frame runs with cursor settings of its own. Whichever way it ends, by Esc, by stepping
// back to the dialog and leaving it, or by completing, the user's three settings and the
// system.con file must be as before.
TEST_F(Tol, EveryEndingOfAFramePlacementRestoresTheConstraintAndSystemCon)
{
    enum Ending { ESC_AT_LEADER, DELETE_AT_FIRST, ENTER_TWICE };
    for (Ending ending : {ESC_AT_LEADER, DELETE_AT_FIRST, ENTER_TWICE}) {
        SCOPED_TRACE(ending);
        ASSERT_TRUE(eventually([] { return dlg_count() == 0; }));
        next_command();
        drw_clear_model(0);
        // A suspended constraint, so that the points are taken as clicked.
        inp_cursor_mode = -2;
        inp_constraint_hold = 1;
        constraint_input_option = 2;
        // Written after the three globals are set, so the text compared at the end contains these
        // values.
        ASSERT_EQ(con_write_system(), 0);
        const std::string before = ui_file_text((dir + "system.con").c_str());
        bool constrained = false;
        {
            User user([&] {
                Shown d = dialogs_open(1);
                long closed = win_closes_done;
                press(d, m(MSG(6160)));
                EXPECT_TRUE(eventually([&] { return dlg_count() == 0 && win_closes_done > closed; }));
                EXPECT_TRUE(eventually([] { return inp_point_active != 0; }));
                // Waits for the placement's own settings to be in force; without having seen them
                // changed, finding the old values at the end would prove nothing.
                EXPECT_TRUE(eventually([] { return constraint_input_option == 0 && inp_cursor_mode == 0; }));
                constrained = constraint_input_option == 0 && inp_cursor_mode == 0;
                if (ending == DELETE_AT_FIRST) {
                    // Steps back from the first point, which brings the dialog up again; it is
                    // then left by message 6161 and nothing is placed.
                    step_back();
                    Shown again = dialogs_open(1);
                    long shut = win_closes_done;
                    press(again, m(MSG(6161)));
                    EXPECT_TRUE(eventually([&] { return dlg_count() == 0 && win_closes_done > shut; }));
                    return;
                }
                click(20, 20);
                EXPECT_TRUE(eventually([] { return std::fabs(inp_last_point[0] - 20) < 1; }));
                // After the first point the mode is 1 or -1, which tells the request for a leader
                // point from the one just answered.
                EXPECT_TRUE(eventually([] { return inp_point_active != 0 && std::abs(inp_cursor_mode) == 1; }));
                if (ending == ESC_AT_LEADER) {
                    post_char(drawing_window, 27);
                    return;
                }
                post_char(drawing_window, 13);   // the second point where the pointer is
                EXPECT_TRUE(eventually([] { return inp_point_active != 0; }));
                post_char(drawing_window, 13);
            });
            tol_frame_cmd();
        }
        EXPECT_TRUE(constrained) << "the placement runs with its own constraint";
        EXPECT_EQ(inp_cursor_mode, -2);
        EXPECT_EQ(inp_constraint_hold, 1);
        EXPECT_EQ(constraint_input_option, 2);
        EXPECT_EQ(ui_file_text((dir + "system.con").c_str()), before);
        // One arrow stands for one placed frame, so the two endings that break off must leave
        // none.
        EXPECT_EQ(of_type(stored(), ENT_ARROW).size(), ending == ENTER_TWICE ? 1u : 0u);
    }
    // Back to neutral values, so that tests which follow do not start with a suspended constraint.
    inp_cursor_mode = 0;
    inp_constraint_hold = 0;
    constraint_input_option = 0;
}

// A target takes two points, first the spot the arrow touches and then the circle's centre.
// "12x12" has more than two characters, so the flag line is expected as well.
TEST_F(Tol, ADatumTargetIsPlacedByItsTargetPointAndCentre)
{
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(MSG(6277)));
            press(d, m(MSG(6280)));
            // The second field is disabled until the target kind has taken effect; typing earlier
            // would be lost.
            eventually([&] { return !disabled(d.form, item_of(d.form, DLG_FIELD, m(MSG(6279)))); });
            ::enter(d, m(MSG(6278)), "A1");
            ::enter(d, m(MSG(6279)), "12x12");
            long closed = win_closes_done;
            press(d, m(MSG(6160)));
            eventually([&] { return dlg_count() == 0 && win_closes_done > closed; });
            eventually([] { return inp_point_active != 0; });
            click(10, 10);
            eventually([] { return std::fabs(inp_last_point[0] - 10) < 1; });
            eventually([] { return inp_point_active != 0; });
            click(40, 30);
            eventually([] { return std::fabs(inp_last_point[0] - 40) < 1; });
            eventually([] { return inp_point_active != 0; });
            post_char(drawing_window, 13);
        });
        tol_frame_cmd();
    }
    std::vector<Ent> e = stored();
    std::vector<Ent> arcs = of_type(e, ENT_ARC), arrows = of_type(e, ENT_ARROW), texts = of_type(e, ENT_TEXT);
    ASSERT_EQ(arcs.size(), 1u);
    ASSERT_EQ(arrows.size(), 1u);
    // Half a unit of tolerance, since a click falls on a whole pixel.
    EXPECT_NEAR(arcs[0].reals[0], 40, 0.5);
    EXPECT_NEAR(arcs[0].reals[1], 30, 0.5);
    EXPECT_NEAR(arrows[0].reals[2], 10, 0.5) << "the tip on the target point";
    EXPECT_NEAR(arrows[0].reals[3], 10, 0.5);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "12x12");
    EXPECT_EQ(of_type(e, ENT_LINE).size(), 3u) << "diameter, leader and the flag of the long upper text";
    for (const Ent& x : e) EXPECT_NE(x.colour, 10) << "stored in the real pens";
}

// Failing to save the settings must cost only the file: the record accepted in the dialog is still
// the one that is placed.
TEST_F(Tol, AFailedSaveSaysSoAndTheFrameIsStillPlacedAsAccepted)
{
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(MSG(6269)), "0.02");
            long closed = win_closes_done;
            // Set just before OK, so that the save it starts is the one that fails to open its
            // file.
            file_safe_test_fail = FILE_SAFE_FAIL_OPEN;
            press(d, m(MSG(6160)));
            // The message box comes up over the tolerance dialog, so two dialogs are awaited.
            Shown box = dialogs_open(2);
            post_char(box.window, 13);
            // Both windows have to close, hence one more than the count taken before.
            eventually([&] { return dlg_count() == 0 && win_closes_done > closed + 1; });
            eventually([] { return inp_point_active != 0; });
            click(20, 20);
            eventually([] { return std::fabs(inp_last_point[0] - 20) < 1; });
            eventually([] { return inp_point_active != 0 && std::abs(inp_cursor_mode) == 1; });
            click(40, 22);
            eventually([] { return std::fabs(inp_last_point[0] - 40) < 1; });
            eventually([] { return inp_point_active != 0; });
            post_char(drawing_window, 13);
            eventually([] { return inp_point_active != 0; });
            post_char(drawing_window, 13);
        });
        tol_frame_cmd();
    }
    // The switch is global and would make every later save fail too.
    file_safe_test_fail = 0;
    // The folder was emptied before the test, so a file found here could only come from this
    // command.
    EXPECT_FALSE(exists(dir + "tol.con")) << "nothing was saved";
    std::vector<Ent> texts = of_type(stored(), ENT_TEXT);
    ASSERT_EQ(texts.size(), 1u) << "the frame is placed from the record accepted";
    EXPECT_EQ(texts[0].text, "0.02");
    EXPECT_EQ(texts[0].colour, 7) << "no preview colour reaches the drawing";
}

}  // namespace
