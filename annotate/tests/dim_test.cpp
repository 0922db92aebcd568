// Dimensions: value texts, the text frame and rotations, the settings
// dialog answered by a user on another thread, linear dimensions placed
// with clicks and Enter, and regeneration through the parameter record.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "annotate/dimension/dim_dialog.h"
#include "annotate/dimension/dim_entity.h"
#include "annotate/dimension/dim_angular.h"
#include "annotate/dimension/dim_edit.h"
#include "annotate/dimension/dim_linear.h"
#include "annotate/dimension/dim_radius.h"
#include "annotate/dimension/dim_roughness.h"
#include "annotate/text/text_place.h"
#include "command/cmd_loop.h"
#include "command/tests/inp_fixture.h"
#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/util_entity.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/asoc_params.h"
#include "model2d/asoc_text.h"
#include "model2d/dim_style.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_font.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"

namespace {

// Used both in radians for the rotation helpers and as the factor between radians and the degrees
// that records keep in `reals[3]`.
const double kPi = 3.14159265358979323846;

// Fields, buttons and prompts are looked up by their catalog text, so a test names the message
// number and keeps working when the wording changes.
std::string m(int n) { return msg_text(n); }

// Fixture that gives the dimension code fixed settings, feeds it queued clicks and keys, and reads
// the stored records back. In those records `reals[0..1]` is the text point, `reals[3]` the text
// angle in degrees, `reals[7]` onwards one base point for each text line, and after them the
// elements; the last of the used `ints` is the kind code.
class Dims : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        // Tests compare the step counter before and after a command, so only the difference
        // counts; starting at zero keeps the numbers small.
        ent_undo_step = 0;
        // The stroke fonts are looked up under the build directory when the variable is set,
        // otherwise under the current directory. Text widths come from these fonts, and the choice
        // between inner and outer arrows depends on the widths.
        const char* bin = std::getenv("QUORLIN_BINARY_DIR");
        std::string fonts = std::string(bin ? bin : ".") + "\\fonts\\";
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s", fonts.c_str());
        const char* names[8] = {"block", "simplex", "simplex1", "duplex", "triplex", "azbuka", "iduplex", "itriplex"};
        for (int i = 0; i < 8; i++) snprintf(scr_font_names[i], sizeof scr_font_names[i], "%s", names[i]);
        // The millimetre default drawing, with (0, 0) inside the view.
        ViewWindow v = {-100, -100, view_px_w - 100.0, view_px_h - 100.0};
        // The window spans as many drawing units as the view has pixels, so one pixel is one unit
        // and whole-number clicks land exactly on the expected coordinates.
        view_set_window(&v);
        drw_values[DRW_VAL_SCALE] = 1;
        // The header entries are saved under their own index before they are changed, and
        // `TearDown` walks the same list. An entry added to the assignments below has to be added
        // to both lists.
        for (int k : {6, 11, 12, 14, 24, 25, 26, 27, 28, 29, 30}) kept_header[k] = drw_header[k];
        drw_header[DRW_HDR_UNITS] = 1;
        // Entries the tests change later: 6 the decimals, 11 the angle format, 25 the decimal sign
        // (0 comma, 1 point), 27 no inner line beside outer arrows, 29 no leading zero, 30 the
        // inch fraction bits.
        drw_header[6] = 1, drw_header[11] = 1, drw_header[12] = 1, drw_header[14] = 2, drw_header[24] = 3;
        drw_header[25] = 0, drw_header[26] = 0, drw_header[27] = 0, drw_header[28] = 0, drw_header[29] = 0;
        drw_header[30] = 0;
        // Most expected coordinates follow from these numbers. A text placed at y = 30 puts the
        // dimension line `dim_text_gap` below it at 29, and the extension lines run `dim_ext_over`
        // past that, to 30.5. With `dim_ext_gap` 0 they start on the measured points themselves.
        dim_step = 7, dim_text_gap = 1, dim_ext_over = 1.5, dim_ext_gap = 0, dim_value_factor = 1;
        dim_text_height = 3, dim_text_slant = 0, dim_text_width_factor = 1, text_spacing = 1.7;
        // The lifts are in text heights: at height 3 the second line stands 0.498 below the
        // value's base line and the third 1.998 above it.
        dim_tol_size = 0.5, dim_tol_lift2 = -0.166, dim_tol_lift3 = 0.666, dim_tol_gap = 0;
        // Only the lowest bit is cleared; the other seven keep their settings.
        sys_settings[19] &= (uint8_t)~1;
        geo_tol_coarse = 0.01, sol_tol_dist = 0.0001;
    }
    void TearDown() override
    {
        ScreenInput::TearDown();
        // The saved entries go back after the base class has finished, so its own teardown still
        // sees the values the test ran with.
        for (int k : {6, 11, 12, 14, 24, 25, 26, 27, 28, 29, 30}) drw_header[k] = kept_header[k];
        drw_header[DRW_HDR_UNITS] = 1;
    }
    // Indexed by header entry, not by position in the list, so it must be longer than the highest
    // entry saved, 30.
    int kept_header[35] = {};

    // The stored dimensions, oldest first.
    static std::vector<EntityRecord> dims()
    {
        std::vector<EntityRecord> out;
        // Starting at the tail and following `newer` gives the order of creation, which the
        // sequence tests rely on when they call `d[0]` the first dimension. A new entity is
        // therefore found at `ent_list_head`.
        for (EntityNode* n = ent_list_tail; n; n = n->newer) {
            // The type field holds more than the type, so it is masked before the comparison.
            if ((n->type & ENT_TYPE_MASK) != ENT_DIMENSION) continue;
            out.emplace_back();
            // The record is filled in its place in the vector, which saves a second copy of a
            // large structure.
            ent_get(&out.back(), n);
        }
        return out;
    }
    // The elements of a record: code and its reals.
    struct Element {
        // 1 is a plain line, 3 a line with one arrowhead at its second end, 5 a line with
        // arrowheads at both ends, 9 an arc or circle; the tests count and compare by these.
        int code;
        std::vector<double> r;
    };
    // Splits the flat `reals` array into elements by walking the codes in `ints`. The codes begin
    // at `ints[4]` and stop before the last entry, which is the kind code and not an element.
    static std::vector<Element> elements(const EntityRecord& e)
    {
        // Number of reals for each element code. Code 8 has 0 here because its length is not fixed
        // and is read from the record.
        static const int sizes[16] = {0, 4, 6, 4, 6, 4, 5, 5, 0, 5, 3, 8, 1, 4, 2, 2};
        std::vector<Element> out;
        // Skips seven fixed reals and one base point per text line: the elements start at 9 for a
        // one-line text and at 13 for a value with two tolerance lines.
        int rp = 7 + 2 * (e.ints[1] == 3 ? 3 : 1);
        for (int k = 4; k < e.n_ints - 1; ++k) {
            // Code 8 is followed in `ints` by a point count, so `k` moves on one more and the
            // element takes two reals per point. A code outside 1 to 15 takes none.
            int c = e.ints[k], n = c == 8 ? 2 * e.ints[++k] : c >= 1 && c <= 15 ? sizes[c] : 0;
            out.push_back({c, std::vector<double>(e.reals + rp, e.reals + rp + n)});
            rp += n;
        }
        // The walk must use up the reals exactly. A wrong length for one code would shift every
        // element after it, and this check shows that before the coordinates mislead.
        EXPECT_EQ(rp, e.n_reals);
        return out;
    }
    // Formats a value into a fresh record, so earlier texts cannot show through. Tests also use it
    // to compute expected texts, which keeps them independent of the current decimal settings.
    static std::string value(int kind, double v)
    {
        EntityRecord e = {};
        dim_start_record(&e, nullptr);
        dim_format_value(kind, &e, v);
        // The text length counts the closing zero, and `ints[2]` must repeat it. `EXPECT` is used
        // because the fatal `ASSERT` forms cannot be used in a function that returns a value.
        EXPECT_EQ(e.n_text, (int)std::strlen(e.text) + 1);
        EXPECT_EQ(e.ints[2], e.n_text);
        return e.text;
    }
    // The sign with a bar standing on y = 0 at x 10 (text height 3, value "1,6").
    static void expect_sign_on_y0_at_10(const EntityRecord& e)
    {
        EXPECT_EQ(e.ints[e.n_ints - 1], -8);
        auto el = elements(e);
        // A fatal check ends only this helper, not the calling test, but it keeps the element
        // accesses below within bounds.
        ASSERT_EQ(el.size(), 3u);
        // The bar comes first, then the short leg down to the tip, then the long leg up from it.
        // The long leg rises 6, two text heights, and the short one 3.
        expect_seg(el[0], 1, 11.5, 3, 8.5, 3);
        expect_seg(el[1], 1, 8.5, 3, 10, 0);
        expect_seg(el[2], 1, 10, 0, 13, 6);
        EXPECT_NEAR(e.reals[0], 2.5, 1e-9);
        EXPECT_NEAR(e.reals[1], 3.99, 1e-9);
    }
    // Compares the ends in their stored order, so a line drawn the other way round fails. For
    // arrow elements that order tells which end has the arrowhead.
    static void expect_seg(const Element& el, int code, double x1, double y1, double x2, double y2)
    {
        // Guards the four reads below; an arc has five reals and would otherwise be compared as if
        // it were a line.
        ASSERT_EQ(el.r.size(), 4u);
        EXPECT_EQ(el.code, code);
        EXPECT_NEAR(el.r[0], x1, 1e-9);
        EXPECT_NEAR(el.r[1], y1, 1e-9);
        EXPECT_NEAR(el.r[2], x2, 1e-9);
        EXPECT_NEAR(el.r[3], y2, 1e-9);
    }
};

// ------------------------------------------------------------ value texts

TEST_F(Dims, ValueTextsByTheSettings)
{
    // The signs are single bytes of the drawing fonts' character set, written as numbers so that
    // the encoding of the source file does not matter.
    const std::string deg(1, (char)248), sec(1, (char)34);
    struct Case {
        // 0 is a plain length, 1 an angle in degrees, 2 a diameter with its sign, 3 a radius with
        // "R ", 4 a value with "M ".
        int kind;
        double v;
        // Copied to header entries 6, 25, 29 and 11. A value that rounds to a whole number drops
        // its decimals: at two decimals 12.004 gives "12", while 12.5 keeps "12.50". With minutes
        // and seconds, 0.0083 degrees is 29.88 seconds and shows as 30, and 29.99999 carries over
        // to a full 30 degrees.
        int decimals, point, no_zero, angles;
        std::string text;
    } cases[] = {
        {0, 12.0, 1, 1, 0, 1, "12"},
        {0, 12.5, 1, 1, 0, 1, "12.5"},
        {0, 12.5, 1, 0, 0, 1, "12,5"},
        {0, 0.5, 1, 1, 1, 1, ".5"},
        {0, 0.5, 1, 0, 1, 1, ",5"},
        {0, 12.5, 2, 1, 0, 1, "12.50"},
        {0, 12.004, 2, 1, 0, 1, "12"},
        {0, 7.25, 9, 1, 0, 1, "7.2"},   // any other value as one decimal
        {0, 1.125, 5, 1, 0, 1, "1.125"},
        {1, 45.5, 1, 1, 0, 1, "45" + deg + "30'"},
        {1, 45.0083, 1, 1, 0, 1, "45" + deg + "0'30" + sec},
        {1, 29.99999, 1, 1, 0, 1, "30" + deg},
        {1, 45.5, 1, 1, 0, 2, "45.5" + deg},
        {1, 45.5, 1, 0, 0, 1, "45" + deg + "30'"},
        {2, 20, 1, 1, 0, 1, std::string(1, (char)237) + " 20"},
        {3, 12, 1, 1, 0, 1, "R 12"},
        {4, 8, 1, 1, 0, 1, "M 8"},
    };
    for (const Case& c : cases) {
        // All four entries are set for every case, so no case depends on the one before it.
        drw_header[6] = c.decimals, drw_header[25] = c.point, drw_header[29] = c.no_zero, drw_header[11] = c.angles;
        EXPECT_EQ(value(c.kind, c.v), c.text) << c.kind << " " << c.v;
    }
    // User texts before and after the value.
    drw_header[25] = 1, drw_header[6] = 1, drw_header[11] = 1;
    // Flag 1 puts the user's text before the value and flag 2 after it. In both cases it replaces
    // the diameter sign and is joined without a blank.
    dim_prefix_flags[0] = 1;
    snprintf(dim_prefix_texts[0], sizeof dim_prefix_texts[0], "D=");
    EXPECT_EQ(value(2, 20), "D=20");
    dim_prefix_flags[0] = 2;
    EXPECT_EQ(value(2, 20), "20D=");
    dim_prefix_flags[0] = 0;
    // `SetUp` does not touch the prefix texts, so the test puts this one back for those that
    // follow.
    snprintf(dim_prefix_texts[0], sizeof dim_prefix_texts[0], "DIA");
}

TEST_F(Dims, ValueFactorAppliesToLengthsOnly)
{
    drw_header[25] = 1;
    // A factor this close to 1 counts as no factor. Formatting sets the global itself to exactly 1
    // and clears `dim_factor_active`, so 10 stays "10" and does not become 10.05.
    dim_value_factor = 1.005;
    EXPECT_EQ(value(0, 10), "10");
    EXPECT_EQ(dim_value_factor, 1.0);
    EXPECT_EQ(dim_factor_active, 0);
    // A real factor doubles the length but leaves the angle at 10 degrees; the active flag stays
    // set after the angle call.
    dim_value_factor = 2;
    EXPECT_EQ(value(0, 10), "20");
    EXPECT_EQ(value(1, 10), "10" + std::string(1, (char)248));
    EXPECT_EQ(dim_factor_active, 1);
    dim_value_factor = 1;
    // No value, however large, runs past 119 characters.
    drw_header[6] = 4;
    // Written out, this value has 151 digits before the decimal sign, more than the limit allows,
    // so the formatting has to cut it.
    std::string big = value(0, 1e150);
    EXPECT_LE(big.size(), 119u);
}

TEST_F(Dims, InchFractionsWithFeet)
{
    // Units 0 is the inch drawing, where entry 30 decides between fractions and decimals.
    drw_header[DRW_HDR_UNITS] = 0;
    drw_header[30] = 0x30;   // 1/16, feet and inches
    const std::string inch(1, (char)34);
    // Rounding comes before the split into feet: 11.99 is nearest to 192 sixteenths, which is 12
    // inches, so it shows as one foot and not as 0 feet 12.
    EXPECT_EQ(value(0, 11.99), "1'");
    // 30.5 is 2 times 12 plus 6 1/2. When the inches round to nothing, as with 24.01, only the
    // feet are shown, and below a foot there is no feet part.
    EXPECT_EQ(value(0, 30.5), "2' 6 1/2" + inch);
    EXPECT_EQ(value(0, 24.01), "2'");
    EXPECT_EQ(value(0, 5.25), "5 1/4" + inch);
    // The added bit 0x40 joins feet and inches with a dash in place of the blank.
    drw_header[30] = 0x70;
    EXPECT_EQ(value(0, 30.5), "2'-6 1/2" + inch);
    drw_header[30] = 0x10;   // inches only: no comma, no inch mark
    EXPECT_EQ(value(0, 30.5), "30 1/2");
    drw_header[30] = 0;      // decimals in an inch drawing without the bits
    EXPECT_EQ(value(0, 30.5), "30,5");
    drw_header[DRW_HDR_UNITS] = 1;
}

// ------------------------------------------------------------ frame and rotations

TEST_F(Dims, RotationsAndTheTextFrame)
{
    double x = 1, y = 0;
    // Clockwise for a positive angle: (1, 0) turned by a quarter gives (0, -1).
    dim_rotate_cw(&x, &y, kPi / 2);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, -1, 1e-12);
    x = 2, y = 1;
    // This one turns the opposite way, counter-clockwise. The point lies at (1, 0) from the centre
    // (1, 1), goes to (0, 1) from it and ends at (1, 2).
    dim_rotate_about(&x, &y, kPi / 2, 1, 1);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    x = 0, y = 0;
    // The null vector has no direction, and the result is compared exactly: no rounding error may
    // creep in. The same holds below for a point that lies on the centre of rotation.
    dim_rotate_cw(&x, &y, 1.0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    x = 3, y = 4;
    dim_rotate_about(&x, &y, 1.0, 3, 4);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);

    // A one-line text 12 wide (height 3) at (10, 20).
    EntityRecord e = {};
    dim_start_record(&e, nullptr);
    const char* label = "W";
    // The width at factor 1 is measured first, so the test can ask for a width of 12 without
    // knowing the shape of the letter in the font.
    double w1 = scr_text_width(label, 3, 1, 2);
    ASSERT_GT(w1, 0);
    e.reals[5] = 12 / w1;   // the width factor that makes it 12 wide
    // Formatting fills in the counts. The text is then overwritten by a label of the same length,
    // one character, so the counts stay right.
    dim_format_value(0, &e, 1);
    std::snprintf(e.text, sizeof e.text, "%s", label);
    e.reals[7] = 10, e.reals[8] = 20;
    double f[8];
    dim_text_frame(&e, f, 0);
    // The four corners run counter-clockwise from the lower left, with a margin of 0.2 text
    // heights, here 0.6. In x that is 10 - 0.6 to 10 + 12 + 0.6, in y 20 - 0.6 to 20 + 3 + 0.6.
    const double want[8] = {9.4, 19.4, 22.6, 19.4, 22.6, 23.6, 9.4, 23.6};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(f[k], want[k], 1e-9) << k;
    e.reals[3] = 0.5;   // 0.0087 radians: not turned
    dim_text_frame(&e, f, 0);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(f[k], want[k], 1e-9) << k;
    // Running and at 90 degrees: turned by 180 degrees about c0.
    e.reals[3] = 90;
    dim_text_frame(&e, f, 1);
    // The text now runs upwards, so the frame's lower edge is vertical and both its ends have the
    // same x.
    EXPECT_NEAR(f[2], f[0], 1e-9);

    // A record turned by a quarter is a vertical one; its angle drops by 90.
    EntityRecord r = {};
    dim_start_record(&r, nullptr);
    r.reals[0] = 5, r.reals[1] = 0, r.reals[7] = 5, r.reals[8] = 0;
    // With one base point at `reals[7..8]`, this line occupies 9 to 12 and the circle after it 13
    // to 17.
    double seg[4] = {0, 1, 10, 1};
    dim_add_element(&r, DIM_EL_ARROWS, seg, 4);
    double circle[5] = {10, 1, 0.3, 0, 360};
    dim_add_element(&r, DIM_EL_ARC, circle, 5);
    // The kind code goes in last; `elements` and the checks on `ints[n_ints - 1]` count on finding
    // it at the end.
    dim_end_record(&r, DIM_HORIZONTAL);
    // A quarter turn clockwise about the origin sends (x, y) to (y, -x): the text point (5, 0)
    // goes to (0, -5) and the line end (10, 1) to (1, -10).
    dim_rotate_record(&r, kPi / 2);
    EXPECT_NEAR(r.reals[3], -90, 1e-9);
    EXPECT_NEAR(r.reals[0], 0, 1e-9);
    EXPECT_NEAR(r.reals[1], -5, 1e-9);
    EXPECT_NEAR(r.reals[9], 1, 1e-9);
    EXPECT_NEAR(r.reals[10], 0, 1e-9);
    EXPECT_NEAR(r.reals[12], -10, 1e-9);
    EXPECT_NEAR(r.reals[13], 1, 1e-9);    // the circle's centre turned
    EXPECT_NEAR(r.reals[14], -10, 1e-9);
    EXPECT_NEAR(r.reals[15], 0.3, 1e-12);   // its radius not
}

TEST_F(Dims, KindCodesCompareByTheirKind)
{
    // Several codes stand for one kind: -2 horizontal, -3 vertical, -4 aligned and -5 radius. Code
    // that compares raw codes would miss the variants, such as -9 or -18 for -2.
    EXPECT_EQ(dim_kind_of(-2), -2);
    EXPECT_EQ(dim_kind_of(-9), -2);
    EXPECT_EQ(dim_kind_of(-11), -4);
    EXPECT_EQ(dim_kind_of(-18), -2);
    EXPECT_EQ(dim_kind_of(-21), -5);
    EXPECT_EQ(dim_kind_of(-22), -2);
    EXPECT_EQ(dim_kind_of(-23), -3);
    EXPECT_EQ(dim_kind_of(-24), -4);
}

// ------------------------------------------------------------ linear dimensions

TEST_F(Dims, HorizontalDimensionFromClicksEitherWayRound)
{
    // Both click orders must give the same record, with the extension line of smaller x first.
    for (int order = 0; order < 2; ++order) {
        // Empties the model so that the second pass again finds exactly one dimension.
        drw_clear_model(0);
        if (order == 0) click(0, 0), click(50, 10);
        else click(50, 10), click(0, 0);
        click(25, 30);
        // Enter accepts the position and the Esc after it ends the command. All input is queued
        // before the call because the command reads it on this same thread.
        key(13);
        key(27);
        // A zeroed parameter record means a new dimension from input; regeneration has to be asked
        // for by its flag.
        DimRegenParams p = {};
        int32_t step = ent_undo_step;
        // The first argument chooses the sequence: 0 single dimensions, 1 from a common base, 2
        // chained, 3 running.
        dim_horizontal(0, 0, &p);
        EXPECT_EQ(ent_undo_step, step + 1);   // one undo step a dimension
        auto d = dims();
        ASSERT_EQ(d.size(), 1u) << order;
        const EntityRecord& e = d[0];
        EXPECT_STREQ(e.text, "50");
        EXPECT_EQ(e.ints[0], 3);
        EXPECT_EQ(e.ints[1], 1);
        EXPECT_EQ(e.ints[e.n_ints - 1], -2);
        EXPECT_NEAR(e.reals[0], 25, 1e-9);
        EXPECT_NEAR(e.reals[1], 30, 1e-9);
        auto el = elements(e);
        ASSERT_EQ(el.size(), 3u);
        // The extension lines start at heights 0 and 10, on the points clicked, and both end at
        // 30.5, since the line stands at 30 - 1 = 29.
        expect_seg(el[0], 1, 0, 0, 0, 30.5);
        expect_seg(el[1], 1, 50, 10, 50, 30.5);
        expect_seg(el[2], 5, 0, 29, 50, 29);
    }
}

// While the position is asked the preview follows the pointer: each move
// replaces the shown dimension by one built at the pointer, and Esc leaves
// neither a preview nor a dimension behind.
TEST_F(Dims, PreviewFollowsThePointer)
{
    // The number under which the command shows its preview figure; the test finds it by this
    // number.
    const int kPreview = 32603;
    click(0, 0), click(50, 0);
    // Reports false while no preview is shown, so `eventually` can keep asking until the command
    // has drawn one.
    auto origin = [&](int32_t* o) {
        MarkFigure* f = scr_mark_find(kPreview);
        if (!f) return false;
        o[0] = f->origin_x, o[1] = f->origin_y;
        return true;
    };
    int32_t first[2] = {0, 0}, second[2] = {0, 0};
    bool seen_first = false, seen_second = false;
    // The moves must come from another thread: the preview exists only while `dim_horizontal`
    // waits for the position, and that call keeps this thread busy.
    std::thread user([&] {
        point_at(25, 20);
        seen_first = eventually([&] { return origin(first); });
        point_at(35, 45);
        // Just after the move the old figure may still be found, so the wait goes on until its
        // origin differs from the first.
        seen_second = eventually([&] { return origin(second) && (second[0] != first[0] || second[1] != first[1]); });
        key(27);
    });
    DimRegenParams p = {};
    dim_horizontal(0, 0, &p);
    // The join comes before the flags and origins are read, as the user thread writes them without
    // a lock.
    user.join();
    EXPECT_TRUE(seen_first);
    // Fatal, because the comparisons below mean nothing unless a second preview was seen.
    ASSERT_TRUE(seen_second);
    EXPECT_GT(second[0], first[0]);   // the text went right with the pointer
    EXPECT_NE(second[1], first[1]);   // and the line up
    EXPECT_EQ(scr_mark_find(kPreview), nullptr);
    EXPECT_TRUE(dims().empty());
}

TEST_F(Dims, VerticalDimensionStandsBesideItsPoints)
{
    // Only the x of the third click matters for the line: the text goes to x = 30 and the line
    // stands one gap to the right of it, at 31, with the extension lines ending at 32.5.
    click(0, 0), click(10, 40), click(30, 20);
    key(13);
    key(27);
    DimRegenParams p = {};
    dim_vertical(0, 0, &p);
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    const EntityRecord& e = d[0];
    EXPECT_STREQ(e.text, "40");
    EXPECT_EQ(e.ints[e.n_ints - 1], -3);
    // The text reads upwards along the line.
    EXPECT_NEAR(e.reals[3], 90, 1e-9);
    auto el = elements(e);
    ASSERT_EQ(el.size(), 3u);
    // The line at x = 30 + gap, the text on its smaller-x side.
    expect_seg(el[0], 1, 0, 0, 32.5, 0);
    expect_seg(el[1], 1, 10, 40, 32.5, 40);
    expect_seg(el[2], 5, 31, 0, 31, 40);
    EXPECT_LT(e.reals[0], 31);
}

TEST_F(Dims, ChainedAndCommonBaseSequences)
{
    click(0, 0), click(50, 0), click(25, 20), key(13);
    // After the first dimension a chained sequence asks for just one more point and a position.
    // This position, at y = 40, does not move the line.
    click(80, 0), click(65, 40), key(13);
    key(27);
    DimRegenParams p = {};
    // The second dimension measures from the last point, 50 to 80, so it shows 30 where a common
    // base would give 80.
    dim_horizontal(2, 0, &p);
    auto d = dims();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_STREQ(d[0].text, "50");
    EXPECT_STREQ(d[1].text, "30");
    auto a = elements(d[0]), b = elements(d[1]);
    // The dimension line is the last element, and 19 is the first text's y less the gap.
    EXPECT_NEAR(a.back().r[1], 19, 1e-9);
    EXPECT_NEAR(b.back().r[1], 19, 1e-9);   // on the first one's line
    EXPECT_NEAR(b.back().r[0], 50, 1e-9);
    EXPECT_NEAR(b.back().r[2], 80, 1e-9);

    drw_clear_model(0);
    click(0, 0), click(50, 0), click(25, 20), key(13);
    click(80, 0), click(40, 20), key(13);
    key(27);
    // The commands get this record by pointer, so the second run starts from a blank one.
    p = {};
    dim_horizontal(1, 0, &p);
    d = dims();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_STREQ(d[0].text, "50");
    // Measured from the first point of the sequence, 0 to 80.
    EXPECT_STREQ(d[1].text, "80");
    double l0 = elements(d[0]).back().r[1], l1 = elements(d[1]).back().r[1];
    // Lines from a common base are stacked by `dim_step`, here 7, although both positions were
    // clicked at y = 20.
    EXPECT_NEAR(l1 - l0, 7, 1e-9);
}

TEST_F(Dims, RunningSequenceHasOneOriginMarkAndOneArrowEach)
{
    click(0, 0), click(50, 0), click(50, 20), key(13);
    click(80, 0), click(80, 20), key(13);
    key(27);
    DimRegenParams p = {};
    dim_horizontal(3, 0, &p);
    auto d = dims();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_STREQ(d[0].text, "50");
    EXPECT_STREQ(d[1].text, "80");
    int marks = 0;
    for (const auto& e : d) {
        // Code 5 counts as two arrowheads, so a dimension drawn with arrows at both ends would
        // fail the check for one.
        int arrows = 0;
        for (const auto& el : elements(e)) {
            // The circle that marks the origin may appear once in the whole sequence, so it is
            // counted over all records and not for each one.
            marks += el.code == 9;
            arrows += el.code == 3 ? 1 : el.code == 5 ? 2 : 0;
        }
        EXPECT_EQ(arrows, 1);
        EXPECT_NEAR(e.reals[3], 90, 1e-9);
    }
    EXPECT_EQ(marks, 1);
}

TEST_F(Dims, WideTextGoesOutsideWithOuterArrows)
{
    // At height 10 the text does not fit into the 8 units between the extension lines, which
    // forces the arrows outside.
    dim_text_height = 10;
    click(0, 0), click(8, 0), click(2, 20), key(13), key(27);
    DimRegenParams p = {};
    dim_horizontal(0, 0, &p);
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    auto el = elements(d[0]);
    ASSERT_EQ(el.size(), 5u);
    // The first two elements are the extension lines. Then come the inner line across the measured
    // length and the two arrow lines.
    expect_seg(el[2], 1, 0, 19, 8, 19);
    EXPECT_EQ(el[3].code, 3);
    // An outer arrow line is at least 1.5 text heights long, here 15, and starts at its far end:
    // at x = -15 or less on the left and at 23 or more on the right.
    EXPECT_LE(el[3].r[0], -15 + 1e-9);
    EXPECT_EQ(el[4].code, 3);
    EXPECT_GE(el[4].r[0], 8 + 15 - 1e-9);
    // Without the inner line.
    drw_clear_model(0);
    // Entry 27 drops only the inner line, so five elements become four.
    drw_header[27] = 1;
    click(0, 0), click(8, 0), click(2, 20), key(13), key(27);
    dim_horizontal(0, 0, &p);
    EXPECT_EQ(elements(dims()[0]).size(), 4u);
}

TEST_F(Dims, EscStoresNothingAndStepBackAsksTheSecondPointAgain)
{
    // Esc at the position, before Enter, gives up the dimension although both its points are
    // known.
    click(0, 0), click(50, 0), click(25, 20), key(27);
    DimRegenParams p = {};
    dim_horizontal(0, 0, &p);
    EXPECT_TRUE(dims().empty());
    // Puts the break flag and the run flag back to their working state before the next command
    // starts.
    inp_break = 0, sys_go_on = 1;
    // Step back at the position: the second point is asked again.
    click(0, 0), click(50, 0), click(25, 20);
    ui_key(VK_F12);
    // The first point (0, 0) is kept and only the second is entered again, so the value is 40 and
    // not 50.
    click(40, 0), click(20, 20), key(13), key(27);
    dim_horizontal(0, 0, &p);
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_STREQ(d[0].text, "40");
}

// The switch keys of these tests: F10 and F9.
class DimsSwitched : public Dims {
protected:
    void SetUp() override
    {
        // The base class sets up the screen input first; the loop is saved and changed only after
        // that.
        Dims::SetUp();
        kept_loop = inp_command_loop;
        // Turns the two function keys into the switches that commands ask about: code 196 is the
        // first switch, sent with F10, and 195 the second, sent with F9.
        inp_command_loop.run_hot_key = [](int code) {
            if (code == 196) cmd_input_switch();
            if (code == 195) cmd_input_switch2();
            return 0;
        };
    }
    void TearDown() override
    {
        // The saved loop goes back before the base class takes the screen input down.
        inp_command_loop = kept_loop;
        Dims::TearDown();
    }
    InpCommandLoop kept_loop;
    static void switch2() { ui_key(VK_F9); }
};

TEST_F(DimsSwitched, ToleranceLinesTypedAtThePosition)
{
    // At the position: the first switch edits the value, the line editor
    // starts from it; the second switch there asks the tolerance lines.
    click(0, 0), click(50, 0), click(25, 20);
    ui_key(VK_F10);
    // Two backspaces remove the "50" with which the editor opens.
    ui_type("\b\b");
    ui_type("H7");
    // Pressed inside the editor, the second switch drops what was typed there: "H7" does not reach
    // the record, and the measured value stays as the first line.
    switch2();
    ui_type("+0.02\r");
    ui_type("-0.01\r");
    key(13);
    key(27);
    DimRegenParams p = {};
    dim_horizontal(0, 0, &p);
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    // The upper tolerance is typed first but stored last. The array's own closing zero is part of
    // the stored length: 3 + 6 + 6 = 15 characters.
    const char want[] = "50\0-0.01\0+0.02";
    EXPECT_EQ(d[0].ints[1], 3);
    // The lines are separated by zeros, so the whole length is compared; a C string comparison
    // would stop after "50".
    EXPECT_EQ(std::string(d[0].text, (size_t)d[0].n_text), std::string(want, sizeof want));
    EXPECT_EQ(d[0].ints[2], d[0].n_text);
    // Three text lines use 7 + 6 = 13 reals, and the remaining 12 are three lines of four.
    EXPECT_EQ(d[0].n_reals - 13, 12);   // the elements after three base points
    // `reals[8]`, `[10]` and `[12]` are the heights of the three base points; the lower tolerance
    // goes down and the upper one up from the value.
    EXPECT_NEAR(d[0].reals[10] - d[0].reals[8], dim_tol_lift2 * 3, 1e-9);
    EXPECT_NEAR(d[0].reals[12] - d[0].reals[8], dim_tol_lift3 * 3, 1e-9);
}

TEST_F(DimsSwitched, TypedValueReplacesTheText)
{
    click(0, 0), click(50, 0), click(25, 20);
    ui_key(VK_F10);
    ui_type("\b\b");
    // Enter closes the editor and the text is stored as typed. It stays a single line, because no
    // tolerances were asked for.
    ui_type("50 h7\r");
    key(13);
    key(27);
    DimRegenParams p = {};
    dim_horizontal(0, 0, &p);
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_STREQ(d[0].text, "50 h7");
    EXPECT_EQ(d[0].ints[1], 1);
}

// ------------------------------------------------------------ regeneration

TEST_F(Dims, RegenerationKeepsPrefixAndToleranceLines)
{
    EntityRecord old = {};
    dim_start_record(&old, nullptr);
    const char text[] = "R12\0+0.1\0-0.1";
    std::memcpy(old.text, text, sizeof text);
    old.n_text = sizeof text;
    old.ints[1] = 3;
    // Three base points and no elements yet; the count has to agree with the three lines set in
    // `ints[1]`.
    old.n_reals = 13;
    dim_end_record(&old, DIM_HORIZONTAL);
    ent_add(1, 1, &old);
    // The entity just added is the newest one, so it stands at the head of the list.
    EntityNode* node = ent_list_head;
    ASSERT_NE(node, nullptr);

    DimRegenParams p = {};
    // With this flag the points, the offset and the text come from the record. No clicks are
    // queued, so a request for input would find none.
    p.regenerate = 1;
    p.geom[DIM_P1X] = 0, p.geom[DIM_P1Y] = 0, p.geom[DIM_P2X] = 15, p.geom[DIM_P2Y] = 0;
    p.offset[0] = 3, p.offset[1] = 20;
    std::memcpy(p.text, text, sizeof text);
    p.text_len = sizeof text;
    p.text_lines = 3;
    p.colour = 4, p.line_type = 1, p.level = 0;
    p.node = node;
    // Mode 2 measures again and puts the new number in place of the old one, keeping the "R"
    // before it and the tolerance lines after it.
    p.text_mode = 2;
    drw_header[25] = 1;
    dim_horizontal(0, 0, &p);
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].n_text, (int)sizeof text);
    // Only "12" turns into "15". Both have two characters, so the total length stays the same too.
    EXPECT_EQ(std::string(d[0].text, (size_t)d[0].n_text), std::string(text, sizeof text).replace(1, 2, "15"));
    EXPECT_EQ(d[0].ints[1], 3);
    EXPECT_EQ(d[0].colour, 4);
    EXPECT_GT(elements(d[0]).size(), 2u);
    // Centred between the extension lines: the frame, less its margin of
    // 0.2 text heights on the left, halves x 7.5.
    double f[8];
    dim_text_frame(&d[0], f, 0);
    EXPECT_NEAR((f[0] + f[2]) / 2 + 0.2 * 3, 7.5, 1e-9);

    // Text mode 0 only draws: the stored entity stays.
    p.text_mode = 0;
    p.node = nullptr;
    p.geom[DIM_P2X] = 30;
    dim_horizontal(0, 0, &p);
    d = dims();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(std::string(d[0].text, 3), "R15");
    EXPECT_EQ(inp_break, 0);

    // A regenerated level above the drawing's levels goes to level 0.
    p.text_mode = 1;
    p.node = node;
    p.level = 200;
    dim_vertical(0, 0, &p);
    d = dims();
    EXPECT_EQ(d[0].level, 0);
    EXPECT_EQ(std::string(d[0].text, 3), "R12");
    // The same node now has the vertical kind code, as it was rebuilt by the other command.
    EXPECT_EQ(d[0].ints[d[0].n_ints - 1], -3);
}

TEST_F(Dims, SplittingTheTextAroundItsFormula)
{
    char pre[64], suf[64];
    int pl, sl;
    const char t1[] = "R12\0+0.1\0-0.1";
    // Splits the text into what stands before the number, the number itself and the rest. For this
    // text of 14 characters the rest is 11: all but "R12", beginning with the zero that ended the
    // first line.
    asoc_split_dim_text(pre, &pl, suf, &sl, t1, sizeof t1);
    EXPECT_STREQ(pre, "R");
    // The prefix length includes its closing zero.
    EXPECT_EQ(pl, 2);
    EXPECT_EQ(sl, (int)sizeof t1 - 3);
    EXPECT_EQ(std::string(suf, (size_t)sl), std::string(t1 + 3, sizeof t1 - 3));
    asoc_split_dim_text(pre, &pl, suf, &sl, "x=2*a", 5);   // a letter begins the formula
    EXPECT_STREQ(pre, "");
    EXPECT_EQ(sl, 4);
    EXPECT_STREQ(suf, "=2*a");
    asoc_split_dim_text(pre, &pl, suf, &sl, "12", 2);   // unended, formula to the end
    EXPECT_EQ(sl, 0);
    EXPECT_STREQ(suf, "");
}

// ------------------------------------------------------------ the dialog

TEST_F(Dims, SettingsDialogShowsPaperLengths)
{
    drw_values[DRW_VAL_SCALE] = 2;
    // The dialog shows paper lengths, the drawing length times the scale: 0.5 appears as 1, and an
    // entry of 3 is stored as 3 / 2 = 1.5.
    dim_text_gap = 0.5;
    std::string shown, box;
    {
        // The dialog blocks this thread until it closes, so another thread has to answer it. The
        // inner block ends that user before the strings it fills are read.
        User user([&] {
            Shown d = dialogs_open(1);
            shown = field_shown(d.form, m(3138));
            enter(d, m(3138), "3");
            // A factor of 0 is not accepted: a message box opens over the dialog, and the stored
            // factor ends up as 1.
            enter(d, m(2592), "0");
            press(d, m(2853));
            // Two open dialogs mean that the box is up; its text is taken before Enter closes it.
            Shown b = dialogs_open(2);
            box = form_text(b.form);
            post_char(b.window, 13);
        });
        cfgdlg_dimension();
    }
    EXPECT_EQ(shown, "1");
    EXPECT_NE(box.find(m(3424)), std::string::npos);
    EXPECT_DOUBLE_EQ(dim_text_gap, 1.5);
    EXPECT_EQ(dim_value_factor, 1.0);
    EXPECT_EQ(dim_settings_changed, 1);
    // Cleared by hand so that the flag of this run is not carried on.
    dim_settings_changed = 0;
    // 1.004 is stored as exactly 1; the angle format 0 shows decimal degrees.
    drw_header[11] = 0;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            enter(d, m(2592), "1.004");
            press(d, m(2853));
        });
        cfgdlg_dimension();
    }
    EXPECT_EQ(dim_value_factor, 1.0);
    // Accepting the dialog turns format 0 into the explicit code for decimal degrees, 2, and
    // leaves entry 12 at 1.
    EXPECT_EQ(drw_header[11], 2);
    EXPECT_EQ(drw_header[12], 1);
    // Cancel stores nothing.
    {
        User user([&] {
            Shown d = dialogs_open(1);
            enter(d, m(3139), "99");
            press(d, m(2837));
        });
        cfgdlg_dimension();
    }
    EXPECT_EQ(dim_step, 7);
    // Cancel also raises the break flag, which the next line takes back.
    EXPECT_EQ(inp_break, 1);
    sys_go_on = 1, inp_break = 0;
    drw_values[DRW_VAL_SCALE] = 1;
}

// ------------------------------------------------------------ radius and diameter

// A record with the value text placed, as the creators start it.
EntityRecord placed_text(int kind, double v)
{
    // The text has to be in the record before its lines can be placed. A diameter is passed at
    // full size, so radius 20 goes with the value 40.
    EntityRecord e = {};
    dim_start_record(&e, nullptr);
    dim_format_value(kind, &e, v);
    text_place_lines(&e);
    return e;
}

TEST_F(Dims, RadiusPickedAndPlacedWithALeaderThroughTheCentre)
{
    arc(0, 0, 20);
    // The first click picks the circle at its top and the second gives the text position; no point
    // is asked for in between.
    click(0, 20), click(30, 30), key(13), key(27);
    DimRegenParams p = {};
    int32_t step = ent_undo_step;
    dim_radius(0, &p);
    EXPECT_EQ(ent_undo_step, step + 1);
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    const EntityRecord& e = d[0];
    EXPECT_EQ(e.text, value(3, 20));
    EXPECT_EQ(e.ints[e.n_ints - 1], -5);
    EXPECT_EQ(e.ints[0], 3);
    auto el = elements(e);
    ASSERT_GE(el.size(), 2u);
    // A radius record begins with the circle it measures, as centre and radius, ahead of the drawn
    // elements.
    ASSERT_EQ(el[0].code, 10);
    EXPECT_NEAR(el[0].r[0], 0, 1e-9);
    EXPECT_NEAR(el[0].r[2], 20, 1e-9);
    // The arrowhead on the circle, the text the gap above the leader.
    EXPECT_EQ(el[1].code, 3);
    EXPECT_NEAR(std::hypot(el[1].r[2], el[1].r[3]), 20, 1e-9);
    // The text stands one gap above the leader, so the leader is turned back a little to bring the
    // text to the clicked point: asin(1 / 42.43) is about 1.35 degrees, which makes the leader
    // 43.65 degrees and not 45.
    double D = std::hypot(30, 30), A = std::atan2(30, 30) - std::asin(1 / D);
    EXPECT_NEAR(e.reals[3], A * 180 / kPi, 1e-9);
    EXPECT_NEAR(std::atan2(el[1].r[3], el[1].r[2]), A, 1e-9);
}

TEST_F(Dims, RadiusAndDiameterGeometry)
{
    double A;
    // A point on the centre: the text the gap above it, horizontal.
    EntityRecord e = placed_text(3, 20);
    const double c1[5] = {5, 5, 20, 0, 360};
    // A click on the centre gives no direction. The angle falls back to 0, and the text stands at
    // (5, 5 + 1).
    dim_radius_build(&e, c1, 5, 5, 0, &A);
    EXPECT_EQ(A, 0);
    EXPECT_NEAR(e.reals[3], 0, 1e-12);
    EXPECT_NEAR(e.reals[0], 5, 1e-9);
    EXPECT_NEAR(e.reals[1], 6, 1e-9);
    // A leader to the left is turned over: the text never reads upside down.
    e = placed_text(3, 20);
    const double c0[5] = {0, 0, 20, 0, 360};
    // The text goes to the left of the centre, but the angle is only asin(1 / 30), about 1.9
    // degrees, and not near 180.
    dim_radius_build(&e, c0, -30, 0, 0, &A);
    EXPECT_NEAR(A, std::asin(1.0 / 30), 1e-9);
    EXPECT_LT(e.reals[0], 0);
    EXPECT_LE(std::fabs(e.reals[3]), 90);
    // The diameter of a quarter arc has both arrowheads on the full circle.
    e = placed_text(2, 40);
    const double q[5] = {0, 0, 20, 0, 90};
    // The lowest flag bit asks for the diameter, which is stored with kind -6.
    dim_radius_build(&e, q, 10, 10, 1, &A);
    EXPECT_EQ(e.ints[e.n_ints - 1], -6);
    std::vector<Element> arrows;
    for (auto& el : elements(e))
        if (el.code == 3 || el.code == 5) arrows.push_back(el);
    double ends[2][2];
    // The arrowheads may come as one line with two heads or as two lines with one head each. Both
    // forms are reduced to the two tips, which for code 3 are the second ends.
    if (arrows.size() == 1) {
        ASSERT_EQ(arrows[0].code, 5);
        ends[0][0] = arrows[0].r[0], ends[0][1] = arrows[0].r[1], ends[1][0] = arrows[0].r[2], ends[1][1] = arrows[0].r[3];
    } else {
        ASSERT_EQ(arrows.size(), 2u);
        for (int k = 0; k < 2; ++k) ends[k][0] = arrows[k].r[2], ends[k][1] = arrows[k].r[3];
    }
    for (auto& p : ends) EXPECT_NEAR(std::hypot(p[0], p[1]), 20, 1e-9);
    // Tips that add up to zero lie opposite each other through the centre, although the arc itself
    // covers only a quarter.
    EXPECT_NEAR(ends[0][0] + ends[1][0], 0, 1e-9);
    EXPECT_NEAR(ends[0][1] + ends[1][1], 0, 1e-9);
    // A text wider than the circle: arrowheads outside, arrow lines of at
    // least 1.5 text heights, with the connecting line unless it is off.
    for (int no_line = 0; no_line < 2; ++no_line) {
        e = placed_text(2, 4);
        const double s[5] = {0, 0, 2, 0, 360};
        // Bit 16 leaves out the line that joins the two outer arrows across the circle.
        dim_radius_build(&e, s, 0, 0, 1 | (no_line ? 16 : 0), &A);
        int lines = 0, outer = 0;
        for (auto& el : elements(e)) {
            if (el.code == 1) ++lines;
            if (el.code == 3) {
                ++outer;
                EXPECT_GE(std::hypot(el.r[2] - el.r[0], el.r[3] - el.r[1]), 1.5 * 3 - 1e-9);
                // The arrow lines point inwards from outside: each starts at least 2 + 4.5 = 6.5
                // from the centre.
                EXPECT_GE(std::hypot(el.r[0], el.r[1]), 2 + 1.5 * 3 - 1e-9);
            }
        }
        EXPECT_EQ(outer, 2);
        EXPECT_EQ(lines, no_line ? 0 : 1);
    }
}

TEST_F(Dims, RadiusRegeneratesInPlaceWithoutInput)
{
    arc(0, 0, 20);
    click(0, 20), click(30, 30), key(13), key(27);
    DimRegenParams p = {};
    dim_radius(0, &p);
    ASSERT_EQ(dims().size(), 1u);
    EntityNode* node = ent_list_head;
    EntityRecord before;
    ent_get(&before, node);
    // The circle grown to 25 and the text point moved to the left.
    p = {};
    // Centre, radius, and start and end angle in degrees, the same order as in the arrays given to
    // `dim_radius_build`.
    p.geom[0] = 0, p.geom[1] = 0, p.geom[2] = 25, p.geom[3] = 0, p.geom[4] = 360;
    p.offset[0] = -40, p.offset[1] = 10;
    std::memcpy(p.text, before.text, (size_t)before.n_text);
    // The length includes the closing zero, as it does in the stored record.
    p.text_len = before.n_text;
    p.text_lines = 1;
    p.regenerate = 1;
    // Mode 1 keeps the stored text, so the value still shows the old radius of 20 although the
    // circle has grown to 25.
    p.text_mode = 1;
    p.node = node;
    p.colour = node->colour, p.line_type = node->line_type, p.level = node->level;
    dim_radius(0, &p);
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    // The entity is rewritten in its node and not replaced, so pointers to the node stay good.
    EXPECT_EQ(ent_list_head, node);
    EXPECT_STREQ(d[0].text, before.text);
    EXPECT_LT(d[0].reals[0], 0);
    auto el = elements(d[0]);
    EXPECT_NEAR(el[0].r[2], 25, 1e-9);
}

// ------------------------------------------------------------ aligned

TEST_F(Dims, AlignedDirectionsReadFromLeftToRight)
{
    // Points about 110 degrees apart: the direction is turned by 180.
    click(0, 0), click(-10, 28), click(20, 20), key(13), key(27);
    DimRegenParams p = {};
    dim_aligned(0, 0, &p);
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].text, value(0, std::hypot(10, 28)));
    EXPECT_EQ(d[0].ints[d[0].n_ints - 1], -4);
    // The direction to (-10, 28) is about 109.7 degrees; turned by 180 it is -70.3, and the text
    // can be read from left to right.
    double A = std::atan2(28, -10) * 180 / kPi - 180;
    EXPECT_NEAR(d[0].reals[3], A, 1e-9);
    EXPECT_EQ(d[0].n_links, 0);
    // The extension lines stand across the direction at the points.
    auto el = elements(d[0]);
    ASSERT_GE(el.size(), 3u);
    // The scalar product with the unit direction is zero when an extension line stands square to
    // it.
    double ux = std::cos(A * kPi / 180), uy = std::sin(A * kPi / 180);
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR((el[k].r[2] - el[k].r[0]) * ux + (el[k].r[3] - el[k].r[1]) * uy, 0, 1e-9);
}

TEST_F(Dims, AlignedRunningTextsStandAlongTheExtensionLines)
{
    // Directions of about 30 degrees (texts turned over to -60) and 10
    // degrees (texts at 100).
    struct Case {
        // (35, 20) points at about 29.7 degrees, where adding 90 would turn the text past upright,
        // so 90 is taken off. (50, 9) points at about 10.2 degrees and the text stands at 100.2.
        int dx, dy;
        double turn;
    } cases[] = {{35, 20, -90}, {50, 9, 90}};
    for (const Case& c : cases) {
        drw_clear_model(0);
        click(0, 0), click(c.dx, c.dy), click(c.dx - 5, c.dy + 10), key(13);
        // The second point lies twice as far along the same direction, so the running value,
        // measured from the origin, is twice the first.
        click(2 * c.dx, 2 * c.dy), click(2 * c.dx - 5, 2 * c.dy + 10), key(13), key(27);
        DimRegenParams p = {};
        dim_aligned(3, 0, &p);
        auto d = dims();
        ASSERT_EQ(d.size(), 2u) << c.dx;
        EXPECT_EQ(d[0].text, value(0, std::hypot(c.dx, c.dy)));
        EXPECT_EQ(d[1].text, value(0, 2 * std::hypot(c.dx, c.dy)));
        double A = std::atan2(c.dy, c.dx) * 180 / kPi;
        for (auto& e : d) EXPECT_NEAR(e.reals[3], A + c.turn, 1e-9) << c.dx;
    }
}

// ------------------------------------------------------------ angular

TEST_F(DimsSwitched, AngularValuesOtherAngleAndSupplement)
{
    const double a = 30 * kPi / 180;
    struct Case {
        // The switch is pressed between the two line picks: F10 for 360 - 30 = 330 degrees, F9 for
        // 180 - 30 = 150.
        int keys;   // 1 other angle, 2 supplement
        double value;
    } cases[] = {{0, 30}, {1, 330}, {2, 150}};
    for (const Case& c : cases) {
        drw_clear_model(0);
        line(0, 0, 50, 0);
        line(0, 0, 50 * std::cos(a), 50 * std::sin(a));
        click(40, 0);
        if (c.keys == 1) ui_key(VK_F10);
        if (c.keys == 2) ui_key(VK_F9);
        click(40 * std::cos(a), 40 * std::sin(a));
        // For the other angle the position must lie outside the 30 degree wedge, so it goes to
        // -160 degrees; the other two cases use the middle of the wedge.
        double pr = 25, pa = c.keys == 1 ? -160 * kPi / 180 : 15 * kPi / 180;
        click(pr * std::cos(pa), pr * std::sin(pa)), key(13), key(27);
        DimRegenParams p = {};
        int32_t step = ent_undo_step;
        dim_angular(0, &p);
        EXPECT_EQ(ent_undo_step, step + 1);
        auto d = dims();
        ASSERT_EQ(d.size(), 1u) << c.keys;
        EXPECT_EQ(d[0].text, value(1, c.value)) << c.keys;
        EXPECT_EQ(d[0].ints[0], 6);
        EXPECT_EQ(d[0].ints[d[0].n_ints - 1], -7);
        auto el = elements(d[0]);
        ASSERT_GE(el.size(), 5u);
        EXPECT_EQ(el[0].code, 11);
        EXPECT_EQ(el[1].code, 1);
        EXPECT_EQ(el[2].code, 1);
    }
}

TEST_F(Dims, AngularArcNeverNearerThanThreeTextHeights)
{
    const double a = 30 * kPi / 180;
    line(0, 0, 50, 0);
    line(0, 0, 50 * std::cos(a), 50 * std::sin(a));
    click(40, 0), click(40 * std::cos(a), 40 * std::sin(a));
    // The position is only 2 from the vertex, so the lower limit takes over: 3 times the text
    // height of 3 puts the arc at radius 9.
    click(2 * std::cos(a / 2), 2 * std::sin(a / 2)), key(13), key(27);
    DimRegenParams p = {};
    dim_angular(0, &p);
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    int arcs = 0;
    for (auto& el : elements(d[0]))
        if (el.code == 6 || el.code == 7 || el.code == 9) {
            ++arcs;
            EXPECT_NEAR(el.r[2], 9, 1e-9);
        }
    EXPECT_GE(arcs, 2);
}

// ------------------------------------------------------------ editing

TEST_F(Dims, EditRefusesAnAngularDimensionAndChangesNothing)
{
    EntityRecord e = {};
    dim_start_record(&e, nullptr);
    dim_format_value(1, &e, 30);
    text_place_lines(&e);
    // Gives the entity a line through (20, 50), the point at which it is picked below.
    double s[4] = {0, 50, 40, 50};
    dim_add_element(&e, 1, s, 4);
    dim_end_record(&e, -7);
    ASSERT_EQ(ent_add(1, 1, &e), 0);
    EntityRecord before;
    ent_get(&before, ent_list_head);
    click(20, 50), key(' '), key(27);
    dim_edit();
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].n_reals, before.n_reals);
    // Compared byte by byte, so even a tiny shift of one coordinate counts as a change.
    EXPECT_EQ(0, std::memcmp(d[0].reals, before.reals, sizeof(double) * (size_t)before.n_reals));
}

TEST_F(Dims, EditPlacesARadiusAgainInPlace)
{
    arc(0, 0, 20);
    click(0, 20), click(30, 30), key(13), key(27);
    DimRegenParams p = {};
    dim_radius(0, &p);
    EntityNode* node = ent_list_head;
    EntityRecord before;
    ent_get(&before, node);
    // The arrow line lies between the circle and the text: pick it there.
    auto el = elements(before);
    // The middle of the arrow line is clear of both the circle and the text, so the pick finds the
    // dimension and not the arc it measures.
    double mx = (el[1].r[0] + el[1].r[2]) / 2, my = (el[1].r[1] + el[1].r[3]) / 2;
    click(mx, my), click(-30, -30), key(13), key(27);
    dim_edit();
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(ent_list_head, node);
    EXPECT_STREQ(d[0].text, before.text);
    EXPECT_LT(d[0].reals[0], 0);
    // Only the text has moved; the measured circle is still the one of radius 20.
    EXPECT_NEAR(elements(d[0])[0].r[2], 20, 1e-9);
}

// ------------------------------------------------------------ roughness

TEST_F(Dims, RoughnessSignOnALine)
{
    std::snprintf(sym_rough_value, sizeof sym_rough_value, "1,6");
    // These two flags choose the shape: bar with both set, basic sign when the first is 0, circle
    // when the second is 0.
    sym_rough_not_basic = 1, sym_rough_no_circle = 1;
    const double line_y0[4] = {0, 0, 50, 0};
    double tx, ty, a;
    int far_side;
    // Works out the text point, the angle and the side from the line, a point along it and the
    // side clicked; `sym_roughness_build` then draws from these results alone.
    sym_roughness_on_line(line_y0, 10, 5, &tx, &ty, &a, &far_side);
    EXPECT_EQ(far_side, 0);
    EntityRecord e;
    sym_roughness_build(&e, tx, ty, a, far_side, 0, 0);
    EXPECT_EQ(e.ints[e.n_ints - 1], -8);
    // One base point and three lines: 9 + 3 x 4. The basic sign below has no bar and 9 + 2 x 4 =
    // 17, and the circled one adds an arc of five reals, making 22.
    EXPECT_EQ(e.n_reals, 21);
    expect_sign_on_y0_at_10(e);
    EXPECT_NEAR(e.reals[7], 2.5, 1e-9);
    EXPECT_NEAR(e.reals[3], 0, 1e-9);
    // Below the line: turned by 180 degrees, the value reads normally.
    sym_roughness_on_line(line_y0, 10, -5, &tx, &ty, &a, &far_side);
    EXPECT_EQ(far_side, 1);
    sym_roughness_build(&e, tx, ty, a, far_side, 0, 0);
    EXPECT_NEAR(std::fmod(e.reals[3] + 360, 360), 0, 1e-9);
    EXPECT_LT(e.reals[1], 0);
    // A line at 95 degrees turns the sign by -85.
    const double steep[4] = {0, 0, 10 * std::cos(95 * kPi / 180), 10 * std::sin(95 * kPi / 180)};
    // 95 degrees is past the limit for upright reading, so half a turn is taken off: 95 - 180 =
    // -85.
    sym_roughness_on_line(steep, 5, 5, &tx, &ty, &a, &far_side);
    EXPECT_NEAR(a * 180 / kPi, -85, 1e-9);
    // An empty value is one blank; the basic and the circled sign.
    sym_rough_value[0] = 0;
    sym_rough_not_basic = 0;
    sym_roughness_build(&e, 0, 0, 0, 0, 0, 0);
    EXPECT_STREQ(e.text, " ");
    EXPECT_EQ(e.n_reals, 17);
    sym_rough_not_basic = 1, sym_rough_no_circle = 0;
    sym_roughness_build(&e, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(e.n_reals, 22);
    EXPECT_EQ(elements(e).back().code, 9);
    // A roughness sign cannot carry another; a linear dimension can.
    ASSERT_EQ(ent_add(1, 1, &e), 0);
    double s[4];
    // The newest entity is the sign just added, and it is turned down as a carrier.
    EXPECT_EQ(sym_roughness_carrier(ent_list_head, 0, 0, s), 0);
    click(0, 10), click(50, 10), click(25, 30), key(13), key(27);
    DimRegenParams p = {};
    dim_horizontal(0, 0, &p);
    // The point (49, 20) is one unit from the right extension line, which runs at x = 50 from 10
    // to 30.5, and that line is returned as the carrier.
    EXPECT_EQ(sym_roughness_carrier(ent_list_head, 49, 20, s), 1);
    EXPECT_NEAR(s[0], 50, 1e-9);
    sym_rough_no_circle = 1;
}

// Lets the user thread wait until a command asks for a certain input, so that a click cannot
// arrive before its prompt.
bool prompt_has(const std::string& text)
{
    for (const auto& line : prompt_lines)
        if (strstr(line, text.c_str())) return true;
    return false;
}

TEST_F(Dims, RoughnessCommandTakesTheDialogAndStandsOnThePickedLine)
{
    sym_rough_value[0] = 0;   // the first use of the program run
    sym_rough_not_basic = 1, sym_rough_no_circle = 1;
    line(0, 0, 50, 0);
    std::string shown;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            shown = field_shown(d.form, m(6509));
            press(d, m(2853));
            // The dialog has to be gone first; only then can the command show its prompt and take
            // clicks from the drawing.
            eventually([] { return dlg_count() == 0; });
            eventually([] { return prompt_has(m(1102)); });
            click(10, 0);
            eventually([] { return prompt_has(m(1108)); });
            // A point above the line, which puts the sign on its upper side with the tip at x =
            // 10.
            click(10, 5);
            key(13);
            key(27);
        });
        int32_t step = ent_undo_step;
        sym_roughness();
        EXPECT_EQ(ent_undo_step, step + 1);
    }
    // With an empty stored value the dialog offers "1,6", and accepting it unchanged is enough to
    // store it.
    EXPECT_EQ(shown, "1,6");
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    const EntityRecord& e = d[0];
    EXPECT_STREQ(e.text, "1,6");
    EXPECT_EQ(e.ints[e.n_ints - 1], -8);
    expect_sign_on_y0_at_10(e);
}

TEST_F(DimsSwitched, AlignedAlongAnEnteredDirection)
{
    // The direction measured by two points: about 120 degrees gives about
    // -60, about -80 gives about 100.
    struct Case {
        int dx, dy;
    } cases[] = {{-10, 17}, {3, -17}};
    for (const Case& c : cases) {
        drw_clear_model(0);
        // Queued ahead of the command, so its first prompt gets the switch and asks for a
        // direction before any dimension point.
        ui_key(VK_F10);
        {
            User user([&] {
                Shown d = dialogs_open(1);
                press(d, m(2854));
                eventually([] { return dlg_count() == 0; });
                // The second menu entry measures the direction by two points, which the next two
                // prompts ask for.
                answer_popup('2');
                eventually([] { return prompt_has(m(118)); });
                click(0, 0);
                eventually([] { return prompt_has(m(119)); });
                click(c.dx, c.dy);
                eventually([] { return prompt_has(m(1110)); });
                // The measured points are 40 apart vertically, but only their distance along the
                // entered direction counts.
                click(0, 0), click(0, 40), click(30, 20), key(13), key(27);
            });
            DimRegenParams p = {};
            dim_aligned(0, 0, &p);
        }
        auto d = dims();
        ASSERT_EQ(d.size(), 1u) << c.dx;
        double A = std::atan2(c.dy, c.dx);
        // Brings the direction into the readable range: 120.5 degrees (2.10 radians) loses half a
        // turn and becomes -59.5, and -80 degrees (-1.40 radians) gains one and becomes 100.
        A += A < -1.3 ? kPi : A > 1.83 ? -kPi : 0;
        EXPECT_NEAR(d[0].reals[3], A * 180 / kPi, 1e-9) << c.dx;
        // The vertical distance projected on the direction: 40 x sin 59.5 is about 34.5, and for
        // the second case about 39.4.
        EXPECT_EQ(d[0].text, value(0, std::fabs(40 * std::sin(A)))) << c.dx;
    }
}

TEST_F(DimsSwitched, EditTurnsThreeDimensionsIntoAChain)
{
    // Text positions of three separate dimensions whose lines stand at 19, 29 and 39, so the edit
    // has something to align.
    const double at[3][2] = {{15, 20}, {45, 30}, {75, 40}};
    for (int k = 0; k < 3; ++k) {
        click(30 * k, 0), click(30 * k + 30, 0), click(at[k][0], at[k][1]), key(13), key(27);
        DimRegenParams p = {};
        dim_horizontal(0, 0, &p);
    }
    ASSERT_EQ(dims().size(), 3u);
    ui_key(VK_F10);
    {
        User user([&] {
            answer_popup('1');
            for (int k = 0; k < 3; ++k) {
                // The first pick has a prompt of its own; the later picks share another.
                eventually([&] { return prompt_has(m(k ? 2739 : 2734)); });
                // One gap below the text position, which is on the dimension line itself.
                click(at[k][0], at[k][1] - 1);
                eventually([] { return prompt_has(m(1062)) || prompt_has(m(1061)); });
                // A different height is given each time, 25, 35 and 45, to show that only the
                // first one sets the line.
                click(at[k][0], 25 + 10 * k);
                key(13);
            }
            eventually([] { return prompt_has(m(2739)); });
            key(13);   // Enter without a pick ends the series
            eventually([] { return prompt_has(m(2732)); });
            key(27);
        });
        dim_edit();
    }
    auto d = dims();
    ASSERT_EQ(d.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_STREQ(d[k].text, "30");
        // All three lines stand at 25 - 1 = 24, the place given for the first dimension.
        EXPECT_NEAR(elements(d[k]).back().r[1], 24, 1e-9) << k;
    }
}

// The binding run of a radius: the circle comes from the group's pick, the
// text point and the finished record go back to it; nothing is stored here.
struct BindLog {
    // The step numbers in the order the command asked for them; the test checks the first and the
    // last.
    std::vector<int> steps;
    double place[2] = {};
    EntityRecord stored = {};
};
// A global, because the hook is a plain function and has nowhere else to keep what it saw.
BindLog bind_log;

// Stands in for the group's side of the binding: step 1 hands out the circle, step 3 receives the
// text point and step 4 the finished record. Returning 1 tells the command to go on.
int fake_pick_point(int kind, int type, int step, double* x, double* y, EntityRecord* rec)
{
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(type, 1);
    bind_log.steps.push_back(step);
    // Some steps may come without a record, so the pointer is checked before it is used.
    if (step == 1 && rec) {
        *rec = {};
        rec->type = ENT_ARC;
        double c[5] = {10, 10, 15, 0, 360};
        std::memcpy(rec->reals, c, sizeof c);
        rec->n_reals = 5;
    }
    if (step == 3) bind_log.place[0] = *x, bind_log.place[1] = *y;
    if (step == 4 && rec) bind_log.stored = *rec;
    return 1;
}

TEST_F(Dims, RadiusBindingTakesTheGroupsCircleAndHandsTheDimensionBack)
{
    auto kept_hook = dim_pick_point_hook;
    uint8_t kept_mode = asoc_param_mode;
    dim_pick_point_hook = fake_pick_point;
    asoc_param_mode = 1;
    bind_log = {};
    // No click picks a circle, since the hook supplies it; the only input is the text position and
    // Enter.
    click(40, 30), key(13);
    DimRegenParams p = {};
    dim_radius(0, &p);
    // The mode and the hook are put back before the fatal checks, which would leave the test early
    // and pass the fake on to later tests.
    asoc_param_mode = kept_mode;
    dim_pick_point_hook = kept_hook;
    EXPECT_TRUE(dims().empty());
    ASSERT_GE(bind_log.steps.size(), 3u);
    EXPECT_EQ(bind_log.steps.front(), 1);
    EXPECT_EQ(bind_log.steps.back(), 4);
    // The hook gets the text point as clicked, without the correction for the gap.
    EXPECT_NEAR(bind_log.place[0], 40, 1e-9);
    EXPECT_NEAR(bind_log.place[1], 30, 1e-9);
    const EntityRecord& e = bind_log.stored;
    EXPECT_EQ(e.ints[e.n_ints - 1], -5);
    EXPECT_EQ(e.text, value(3, 15));
    auto el = elements(e);
    ASSERT_FALSE(el.empty());
    EXPECT_NEAR(el[0].r[0], 10, 1e-9);
    EXPECT_NEAR(el[0].r[2], 15, 1e-9);
}

TEST_F(DimsSwitched, RadiusCentreLineFromTheMenu)
{
    arc(0, 0, 20);
    click(0, 20);
    // Pressed after the pick, while the position is asked, it opens the menu whose first entry
    // adds the centre line.
    switch2();
    {
        User user([&] {
            answer_popup('1');
            eventually([] { return prompt_has(m(1123)); });
            click(30, 30);
            key(13);
            key(27);
        });
        DimRegenParams p = {};
        dim_radius(0, &p);
    }
    auto d = dims();
    ASSERT_EQ(d.size(), 1u);
    // The centre mark: a stroke of 2 x dim_ext_over across the leader,
    // through the centre; and the leader's line on to the centre.
    int marks = 0, through = 0;
    for (auto& el : elements(d[0])) {
        if (el.code != 1) continue;
        double mx = (el.r[0] + el.r[2]) / 2, my = (el.r[1] + el.r[3]) / 2;
        double len = std::hypot(el.r[2] - el.r[0], el.r[3] - el.r[1]);
        // The mark is known by its middle lying on the centre and its length of 2 x 1.5 = 3; any
        // other plain line counts as the leader's extension.
        if (std::hypot(mx, my) < 1e-9 && std::fabs(len - 3) < 1e-9) ++marks;
        else ++through;
    }
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(through, 1);
}

TEST_F(Dims, RoughnessSignsStandOutsideACircle)
{
    std::snprintf(sym_rough_value, sizeof sym_rough_value, "3,2");
    sym_rough_not_basic = 0, sym_rough_no_circle = 1;   // the basic sign
    arc(0, 0, 20);
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
            eventually([] { return prompt_has(m(1102)); });
            click(0, 20);
            eventually([] { return prompt_has(m(1108)); });
            click(0, 30), key(13);
            // The command asks for the next line by itself, so both signs are made in one run and
            // the dialog is answered just once.
            eventually([] { return prompt_has(m(1102)); });
            click(0, -20);
            eventually([] { return prompt_has(m(1108)); });
            click(0, -30), key(13);
            key(27);
        });
        sym_roughness();
    }
    auto d = dims();
    ASSERT_EQ(d.size(), 2u);
    // Tips on the circle; the long leg's far end farther out than the tip.
    for (int k = 0; k < 2; ++k) {
        auto el = elements(d[k]);
        // The basic sign has no bar, so its two legs are the only elements and the long one is the
        // second.
        ASSERT_EQ(el.size(), 2u) << k;
        const auto& leg = el[1].r;
        EXPECT_NEAR(std::hypot(leg[0], leg[1]), 20, 1e-9) << k;
        // The long leg is two text heights tall, so its far end lies about 26 from the centre when
        // the sign points outwards; a sign turned inwards would end well inside the circle.
        EXPECT_GT(std::hypot(leg[2], leg[3]), 20 + 3) << k;
        EXPECT_NEAR(leg[1], k == 0 ? 20 : -20, 1e-9);
    }
    // `SetUp` does not set the sign flags, so the usual shape is put back here.
    sym_rough_not_basic = 1;
}

}  // namespace
