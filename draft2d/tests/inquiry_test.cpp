// Inquiries and selection groups, the entity listing, and the merging of
// overlapping arcs and collinear line pieces: the rules directly, then the
// commands on the real drawing window with posted clicks and keys and a user
// answering the menus and dialogs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "command/cmd_loop.h"
#include "command/tests/inp_fixture.h"
#include "core/msg_catalog.h"
#include "core/util_hidden.h"
#include "draft2d/edit/ed_merge.h"
#include "draft2d/inquiry/inq_cmds.h"
#include "draft2d/inquiry/inq_list.h"
#include "draft2d/tests/command_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/win_screen.h"

namespace {

using Reals = std::vector<double>;

// Expected texts are looked up by message number, so the tests hold no wording of their own; a
// std::string is returned so that more text can be added with +.
std::string m(int n) { return msg_text(n); }

// A snapshot of one stored entity. The reals are a copy, while node still points into the entity
// list and is used to read the integers with ent_int.
struct Ent {
    int type;
    Reals reals;
    int flags;
    EntityNode* node;
};

// The current entities, oldest first.
std::vector<Ent> entities()
{
    std::vector<Ent> out;
    // Going from the tail along newer puts the first entity added at index 0, so whatever a merge
    // adds comes after its sources. The tests index the result on that basis.
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        // The bits above the low seven are masked off so that the type compares equal to constants
        // such as ENT_ARC. The vector gets its full size here because ent_get_reals writes
        // straight into its buffer.
        Ent e{n->type & 0x7f, Reals(n->n_reals), n->flags, n};
        ent_get_reals(n, e.reals.data(), n->n_reals);
        out.push_back(e);
    }
    return out;
}

void expect_reals(const Reals& got, const Reals& want, double tol = 1e-9)
{
    // A size mismatch returns from this helper before got[i] could run past the end. It doesn't
    // stop the calling test, which goes on after the failure.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "value " << i;
}

bool prompt_shows(const std::string& text)
{
    // A text matches anywhere inside a single line; one that is split over two prompt lines is not
    // found.
    for (const auto& line : prompt_lines)
        if (strstr(line, text.c_str())) return true;
    return false;
}

std::string prompt_text()
{
    // Joins the lines for failure messages, with a bar after each so that empty lines can still be
    // seen.
    std::string s;
    for (const auto& line : prompt_lines) s += std::string(line) + "|";
    return s;
}

// Builds a record in memory without storing it. Flags, links and text stay zero and are filled in
// by the tests that need them; the lists passed must fit the record's fixed arrays.
EntityRecord record(int type, const Reals& r, std::vector<int> ints = {})
{
    EntityRecord e = {};
    e.type = (int16_t)type;
    e.colour = e.line_type = 1;
    for (int v : ints) e.ints[e.n_ints++] = (int16_t)v;
    for (double v : r) e.reals[e.n_reals++] = v;
    return e;
}

// ------------------------------------------------------------------ rules

class InquiryRules : public ::testing::Test {
protected:
    // The expected listings are built from catalogue messages, so the language tables are loaded
    // before each of these tests.
    void SetUp() override { cmd_load_language_tables(); }
};

TEST(InquiryDirections, DistanceIsSignedAndTheListingsIsNotNegative)
{
    // This direction keeps its sign: 10 right and 10 down gives -45, not 315. Straight left gives
    // +180.
    EXPECT_NEAR(inq_direction_deg(0, 0, 10, -10), -45, 1e-12);
    EXPECT_NEAR(inq_direction_deg(0, 0, -10, 0), 180, 1e-12);
    // The segment direction runs from 0 up to, but not including, 360. For (1, -1e-9) the raw
    // angle is about -0.00000006 degrees; simply adding 360 would list almost 360, so 0 is
    // expected. A segment of no length also gives 0.
    struct Case {
        double dx, dy, want;
    } cases[] = {{-5, 0, 180}, {5, 0, 0}, {0, 5, 90}, {0, -5, 270}, {3, -3, 315}, {0, 0, 0}, {1, -1e-9, 0}};
    for (const Case& c : cases) EXPECT_NEAR(inq_segment_direction(c.dx, c.dy), c.want, 1e-6) << c.dx << " " << c.dy;
}

TEST_F(InquiryRules, ListingLinesOfPolylinesArcsAndTexts)
{
    // A polyline of three points picked on its second segment.
    EntityRecord pl = record(ENT_LINE, {0, 0, 10, 0, 10, -5}, {3, 0});
    // Group n is bit n-1: 0x12 is binary 10010, so bits 1 and 4 are set and the first line of the
    // listing names 2 and 5.
    pl.flags = 0x12;   // groups 2 and 5
    // The last argument counts segments from 1, and the lines of that segment get a star. The
    // calls below that pass 0 expect no mark.
    auto lines = inq_list_lines(pl, nullptr, 2);
    char len[80];
    std::vector<std::string> want = {m(MSG(4093)) + " 2 5 ", "X(0)=0 ; Y(0)=0 ", "   dx=10 ; dy=0 "};
    // The message takes a length and a direction. The first segment has dx=10 and dy=0, which
    // gives 10 and 0; the second has dx=0 and dy=-5, which gives 5 and 270.
    std::snprintf(len, sizeof len, m(MSG(4443)).c_str(), 10.0, 0.0);
    want.push_back(len);
    want.push_back("X(1)=10 ; Y(1)=0 ");
    want.push_back("*  dx=0 ; dy=-5 ");
    std::snprintf(len, sizeof len, m(MSG(4443)).c_str(), 5.0, 270.0);
    // The star replaces the first character of the formatted line instead of being put in front,
    // so the line keeps its length.
    len[0] = '*';
    want.push_back(len);
    want.push_back("X(2)=10 ; Y(2)=-5 ");
    EXPECT_EQ(lines, want);

    // An arc of a quarter turn with radius 2 lists the length pi.
    auto arc = inq_list_lines(record(ENT_ARC, {1, 2, 2, 0, 90}), nullptr, 0);
    ASSERT_EQ(arc.size(), 3u);
    EXPECT_EQ(arc[0], "Xr=1 ; Yr=2 ; R=2");
    // 90 degrees is pi/2 radians, times radius 2 gives pi.
    EXPECT_NE(arc[2].find("3.14159"), std::string::npos) << arc[2];
    // An arc through 0 degrees has the length of its sweep, not a negative one.
    auto wrapped = inq_list_lines(record(ENT_ARC, {0, 0, 1, 270, 450}), nullptr, 0);
    // The end angle is stored above 360: 450 - 270 is 180 degrees, which at radius 1 is again pi.
    EXPECT_NE(wrapped[2].find("3.14159"), std::string::npos) << wrapped[2];

    // A text lists its height, angle, slant and font; a font outside the
    // table lists no name and reads nothing outside it.
    std::snprintf(scr_font_names[0], SCR_FONT_NAME_SIZE, "simplex");
    // Font numbers start at 1, so font 1 reads slot 0 of the table. 0 and -3 fall before the
    // table, and 9 and 300 are expected to give an empty name as well.
    for (int font : {1, 0, 9, -3, 300}) {
        EntityRecord t = record(ENT_TEXT, {0, 0, 3.5, 30, 15, 1, 1, 0, 0}, {3, 1, 2, font, -1});
        auto tl = inq_list_lines(t, nullptr, 0);
        ASSERT_EQ(tl.size(), 4u);
        char want_font[80];
        std::snprintf(want_font, sizeof want_font, m(MSG(4102)).c_str(), font == 1 ? "simplex" : "");
        EXPECT_EQ(tl[3], want_font) << font;
    }
    // A plain point without groups: one line.
    EXPECT_EQ(inq_list_lines(record(ENT_POINT, {1.5, -2}), nullptr, 0), std::vector<std::string>{"X=1.5 ; Y=-2 "});
}

// One pair of arcs and the arcs the merge must add. An empty added list means that the pair must
// be left alone.
struct ArcCase {
    const char* what;
    Reals a, b;          // centre x, y, radius, start, end (a stored first)
    std::vector<Reals> added;
};

TEST(MergeRules, ArcsOfOneCircle)
{
    geo_tol_zero = 1e-5;
    // End angles may exceed 360. In "union through 0" the first arc runs from 300 to 390 and the
    // second, moved by a full turn, from 370 to 450, so the union is 300 to 450. In the covering
    // case the arcs overlap at both ends, and the result is written as 0 to 360. An arc inside
    // another adds nothing, since the union is already stored.
    const ArcCase cases[] = {
        {"overlapping", {0, 0, 5, 0, 90}, {0, 0, 5, 45, 180}, {{0, 0, 5, 0, 180}}},
        {"stored the other way", {0, 0, 5, 45, 180}, {0, 0, 5, 0, 90}, {{0, 0, 5, 0, 180}}},
        {"wrapping arcs that cover the circle", {0, 0, 5, 300, 420}, {0, 0, 5, 30, 330}, {{0, 0, 5, 0, 360}}},
        {"touching only", {0, 0, 5, 90, 180}, {0, 0, 5, 180, 270}, {}},
        {"other centres", {0, 0, 5, 0, 90}, {1, 0, 5, 45, 180}, {}},
        {"other radius", {0, 0, 5, 0, 90}, {0, 0, 6, 45, 180}, {}},
        {"one inside the other", {0, 0, 5, 0, 180}, {0, 0, 5, 45, 90}, {}},
        {"union through 0", {0, 0, 5, 300, 390}, {0, 0, 5, 10, 90}, {{0, 0, 5, 300, 450}}},
        {"both through 0", {0, 0, 5, 300, 390}, {0, 0, 5, 340, 400}, {{0, 0, 5, 300, 400}}},
    };
    for (const ArcCase& c : cases) {
        // Every case starts from an empty model, so the indexes and counts below refer to its own
        // two arcs.
        ent_store_start();
        drw_clear_model(0);
        EntityRecord a = record(ENT_ARC, c.a), b = record(ENT_ARC, c.b);
        ASSERT_EQ(ent_add(0, 1, &a), 0);
        ASSERT_EQ(ent_add(0, 1, &b), 0);
        // Zeroed after the sources are stored, so that the counter afterwards shows just the steps
        // made by the merge.
        ent_undo_step = 0;
        ed_merge_arcs(ent_list_head, nullptr);
        auto e = entities();
        // The merge adds the union and keeps both sources, hence two entities plus the added ones.
        // The assertion also protects the indexing that follows.
        ASSERT_EQ(e.size(), 2 + c.added.size()) << c.what;
        expect_reals(e[0].reals, c.a);
        expect_reals(e[1].reals, c.b);
        for (size_t k = 0; k < c.added.size(); ++k) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(e[2 + k].type, ENT_ARC);
            expect_reals(e[2 + k].reals, c.added[k]);
        }
        EXPECT_EQ(ent_undo_step, (int)c.added.size()) << c.what;
    }
    drw_clear_model(0);
}

TEST(MergeRules, PointsOnSegmentsAndTheirKeys)
{
    geo_tol_zero = 1e-5;
    MergeSeg s{0, 0, 10, 0};
    // The result is 2 at an end point, 1 between the ends and 0 off the segment. With the
    // tolerance at 1e-5, a point 1e-7 beside the line counts as on it and one 0.01 away does not.
    struct Case {
        double x, y;
        int want;
    } cases[] = {{0, 0, 2}, {10, 0, 2}, {5, 0, 1}, {5, 1e-7, 1}, {5, 0.01, 0}, {-1, 0, 0}, {11, 0, 0}, {3.3, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(ed_merge_on_seg(s, c.x, c.y), c.want) << c.x << " " << c.y;
    // A point on a slanted segment whose triangle rounds to a tiny negative
    // area still lies on it.
    MergeSeg slant{0.1, 0.2, 0.7, 2.0};
    // (0.4, 1.1) is the exact midpoint of the segment, but these decimals have no exact binary
    // form, so the computed area need not be zero.
    EXPECT_EQ(ed_merge_on_seg(slant, 0.4, 1.1), 1);
    EXPECT_EQ(ed_merge_on_seg(MergeSeg{1, 1, 1, 1}, 1, 1), 0) << "a segment of no length holds no point";

    double dir, icpt;
    // The key is a direction and an intercept that collinear segments share, whichever way they
    // were drawn.
    ed_merge_seg_key({3, 0, 3, 10}, &dir, &icpt);   // vertical: keyed by its x
    EXPECT_NEAR(dir, 3.14159265358979 / 2, 1e-12);
    EXPECT_NEAR(icpt, 3, 1e-12);
    ed_merge_seg_key({10, 5, 0, 5}, &dir, &icpt);   // towards -x: the same line as towards +x
    EXPECT_NEAR(dir, 0, 1e-12);
    EXPECT_NEAR(icpt, 5, 1e-12);
    ed_merge_seg_key({0, 1, 2, 3}, &dir, &icpt);    // 45 degrees is steep
    // The line y = x + 1 crosses the y axis at 1 and the x axis at -1. The expected -1 shows that
    // a steep line is keyed by where it crosses the x axis, which also works for vertical lines.
    EXPECT_NEAR(icpt, -1, 1e-12);
    // Whole turns are added or removed: 725 - 720 is 5 and -90 + 360 is 270. Exactly 360 stays 360
    // and does not become 0.
    EXPECT_DOUBLE_EQ(ed_norm_angle(725), 5);
    EXPECT_DOUBLE_EQ(ed_norm_angle(-90), 270);
    EXPECT_DOUBLE_EQ(ed_norm_angle(360), 360);
}

struct LineCase {
    const char* what;
    std::vector<Reals> lines;    // stored in this order (the last is the newest)
    std::vector<Reals> added;
};

TEST(MergeRules, CollinearPiecesOfPolylines)
{
    geo_tol_zero = 1e-5;
    // The newer polyline gives way. With 5..20 stored first and 0..10 second, the shared part
    // 5..10 is dropped from the newer one and 0..5 is added. In the third case the middle piece
    // 5..15 lies wholly on the older line, so what remains falls into two polylines. Touching at
    // an end point is no overlap.
    const LineCase cases[] = {
        {"overlap, the newer first in the list", {{5, 0, 20, 0}, {0, 0, 10, 0}}, {{0, 0, 5, 0}}},
        {"overlap stored the other way", {{0, 0, 10, 0}, {5, 0, 20, 0}}, {{10, 0, 20, 0}}},
        {"a piece wholly on another: the rest of its polyline stays",
         {{0, 0, 20, 0}, {0, 5, 5, 0, 15, 0, 15, 5}},
         {{0, 5, 5, 0}, {15, 0, 15, 5}}},
        {"pieces of one polyline are not merged", {{0, 0, 10, 0, 5, 0, 20, 0}}, {}},
        {"vertical overlap", {{3, 0, 3, 10}, {3, 5, 3, 20}}, {{3, 10, 3, 20}}},
        {"parallel, other line", {{0, 0, 10, 0}, {5, 1, 20, 1}}, {}},
        {"end to end only", {{0, 0, 10, 0}, {10, 0, 20, 0}}, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        ent_store_start();
        drw_clear_model(0);
        for (const Reals& l : c.lines) {
            // The first integer is the number of points, half the number of reals. The 7 is a
            // marker whose only use here is to show that the second integer is carried over to the
            // new polylines.
            EntityRecord e = record(ENT_LINE, l, {(int)l.size() / 2, 7});
            ASSERT_EQ(ent_add(0, 1, &e), 0);
        }
        ent_undo_step = 0;
        ed_merge_lines(ent_list_head, nullptr);
        auto e = entities();
        ASSERT_EQ(e.size(), c.lines.size() + c.added.size());
        // The sources must still be there unchanged, in the order they were stored; everything
        // after them was made by the merge.
        for (size_t k = 0; k < c.lines.size(); ++k) expect_reals(e[k].reals, c.lines[k]);
        std::vector<Reals> added;
        for (size_t k = c.lines.size(); k < e.size(); ++k) {
            added.push_back(e[k].reals);
            EXPECT_EQ(ent_int(e[k].node, 0), (int)e[k].reals.size() / 2);
            EXPECT_EQ(ent_int(e[k].node, 1), 7);
        }
        // The order of the new polylines is not part of the rule.
        for (const Reals& want : c.added) {
            bool found = false;
            for (const Reals& got : added) {
                // Polylines of different length can't match, and skipping them keeps the
                // comparison below inside both vectors.
                if (got.size() != want.size()) continue;
                bool same = true;
                for (size_t i = 0; i < got.size(); ++i) same = same && std::fabs(got[i] - want[i]) < 1e-9;
                found = found || same;
            }
            EXPECT_TRUE(found) << "missing polyline starting " << want[0] << "," << want[1];
        }
        // Each added polyline counts as one undo step, so a case without a merge leaves the
        // counter at 0.
        EXPECT_EQ(ent_undo_step, (int)c.added.size());
    }
    drw_clear_model(0);
}

// ------------------------------------------------------------------ commands

class Inquiries : public DraftCommands {};

// The merge of collinear lines draws nothing while it works: the drawing
// area exposed under its progress window is repainted at once.
namespace {
// At namespace scope because the painter is a plain function pointer: the lambda assigned to it
// can't capture a local counter.
int painted_under_progress;
}

TEST_F(Inquiries, TheDrawingAreaRepaintsUnderTheMergesProgressWindow)
{
    // The painter table is global, so the entry is kept here and put back once the merge has run.
    auto* kept = evt_kind_painter[WIN_KIND_DRAWING];
    evt_kind_painter[WIN_KIND_DRAWING] = [](int) {
        if (progress_open) painted_under_progress++;
    };
    painted_under_progress = 0;
    ent_store_start();
    drw_clear_model(0);
    // A pair of overlapping lines on each of 40 rows: 40 steps of the
    // window, each of which looks at the input.
    for (int i = 0; i < 40; i++) {
        // Each row holds 0..20 and 10..30, which overlap on 10..20 and so give the merge work.
        // Rows lie 5 apart, so lines of different rows are never collinear.
        for (const Reals& l : {Reals{0, 5.0 * i, 20, 5.0 * i}, Reals{10, 5.0 * i, 30, 5.0 * i}}) {
            EntityRecord e = record(ENT_LINE, l, {2, 7});
            ASSERT_EQ(ent_add(0, 1, &e), 0);
        }
    }
    RECT r = {10, 10, 60, 40};
    // This only marks the area as needing paint. The painter runs when messages are next handled,
    // so a count above zero after the merge means that the merge itself let the paint through.
    InvalidateRect(drawing_area_window->hwnd, &r, FALSE);
    ed_merge_lines(ent_list_head, nullptr);
    evt_kind_painter[WIN_KIND_DRAWING] = kept;
    EXPECT_GT(painted_under_progress, 0);
    // The merge must also leave its shared state as idle: no progress window open and no operation
    // marked busy.
    EXPECT_EQ(progress_open, 0);
    EXPECT_EQ(op_busy, 0);
    drw_clear_model(0);
}

TEST_F(Inquiries, GroupsKeepTheirBitsAndClearingOneLeavesTheOther)
{
    line(100, 100, 200, 100);
    // This second line is never put in a group; it shows that picking and clearing touch no entity
    // but the intended one.
    EntityNode* other = line(100, 200, 200, 200);
    {
        // The user is created before the command is called, since the command waits for input and
        // returns only after the Esc. The block ends before the model is checked.
        User user([] {
            answer_popup('2');
            eventually([] { return prompt_shows(m(MSG(794)) + " 2"); });
            click(150, 100);
            enter();
            // The same prompt is awaited again after Enter, so Esc ends the command instead of
            // arriving while the pick is still being confirmed.
            eventually([] { return prompt_shows(m(MSG(794)) + " 2"); });
            esc();
        });
        inq_group_add();
    }
    next_command();
    {
        User user([] {
            answer_popup('5');
            click(150, 100);
            enter();
            eventually([] { return prompt_shows(m(MSG(794)) + " 5"); });
            esc();
        });
        inq_group_add();
    }
    auto e = entities();
    // Adding to group 5 must set its bit beside that of group 2, not replace the whole flags
    // value.
    EXPECT_EQ(e[0].flags, inq_group_bit(2) | inq_group_bit(5));
    EXPECT_EQ(e[1].flags, 0);
    EXPECT_TRUE(drw_modified);
    next_command();
    {
        User user([] {
            answer_popup('2');
            // The menu comes up again after a group is cleared; 27 is the Esc character, which
            // leaves it.
            answer_popup(27);
        });
        inq_group_clear();
    }
    EXPECT_EQ(entities()[0].flags, inq_group_bit(5));
    // Removing from group 5 an entity not in it only beeps; the member then
    // leaves the group.
    next_command();
    {
        User user([] {
            answer_popup('5');
            eventually([] { return prompt_shows(m(MSG(800)) + " 5"); });
            // The line at y = 200 is not in group 5 and the one at y = 100 is, so the command has
            // to carry on after the refused pick.
            click(150, 200);
            click(150, 100);
            Sleep(100);
            esc();
        });
        inq_group_remove();
    }
    e = entities();
    EXPECT_EQ(e[0].flags, 0);
    EXPECT_EQ(e[1].flags, 0);
    EXPECT_EQ(other->flags, 0);
    EXPECT_EQ(ent_true_colour, 1);
}

TEST_F(Inquiries, AnEmptyGroupIsSaidAndNothingIsHighlighted)
{
    line(100, 100, 200, 100);
    // Starts as false and is set inside the user's script, so a message that never appears fails
    // the test after the command has ended.
    bool said = false;
    {
        User user([&] {
            answer_popup('3');
            said = eventually([] { return prompt_shows(m(MSG(810))); });
            esc();
        });
        inq_group_show();
    }
    EXPECT_TRUE(said) << prompt_text();
    EXPECT_EQ(ent_true_colour, 1);
}

TEST_F(Inquiries, DistanceAngleIsNegativeBelowTheFirstPoint)
{
    bool shown = false;
    {
        User user([&] {
            click(100, 100);
            click(130, 60);
            char want[100];
            // From (100, 100) to (130, 60) is dx = 30 and dy = -40: the length is 50 and the angle
            // about -53.13 degrees, with its sign kept.
            std::snprintf(want, sizeof want, m(MSG(752)).c_str(), 50.0, std::atan2(-40.0, 30.0) * 180 / 3.14159265358979);
            char d[100];
            std::snprintf(d, sizeof d, m(MSG(753)).c_str(), 30.0, -40.0);
            shown = eventually([&] { return prompt_shows(want) && prompt_shows(d); });
            key(' ');
            eventually([] { return prompt_shows(m(MSG(750))); });
            esc();
        });
        inq_distance();
    }
    EXPECT_TRUE(shown) << prompt_text();
    // An inquiry stores nothing, so the model is still empty.
    EXPECT_TRUE(entities().empty());
}

TEST_F(Inquiries, CoordinatesFromTheUserOriginUntilTheSwitch)
{
    // With the origin at (20, 10), a click at (120, 110) reads as (100, 100) relative to it. After
    // the switch the same click reads as (120, 110).
    view_user_origin[0] = 20, view_user_origin[1] = 10;
    std::string relative, absolute, back;
    auto shown = [](int msg, double x, double y) {
        char t[100];
        std::snprintf(t, sizeof t, m(msg).c_str(), x, y);
        return std::string(t);
    };
    bool r = false, a = false, b = false;
    {
        User user([&] {
            click(120, 110);
            r = eventually([&] { return prompt_shows(shown(MSG(747), 100, 100)); });
            key(' ');
            // Each step waits for the prompt of the next state before sending more input; a key
            // sent too early would be taken by the result display.
            eventually([] { return prompt_shows(m(MSG(745))); });
            switch_key();
            eventually([] { return prompt_shows(m(MSG(746))); });
            click(120, 110);
            a = eventually([&] { return prompt_shows(shown(MSG(748), 120, 110)); });
            key(' ');
            eventually([] { return prompt_shows(m(MSG(746))); });
            switch_key();
            // A second switch must bring back the prompt for coordinates relative to the origin.
            b = eventually([] { return prompt_shows(m(MSG(745))); });
            esc();
        });
        inq_point_coords();
    }
    EXPECT_TRUE(r);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

TEST_F(Inquiries, ListingShowsTheLinkButtonOnlyForLinkedEntities)
{
    line(100, 100, 200, 100);
    EntityRecord linked = record(ENT_LINE, {100, 200, 200, 200}, {2, 0});
    // A link is stored as four consecutive 16-bit values, appended to the record's links.
    const int16_t tuple[4] = {0, 17, 2, 0};
    for (int16_t v : tuple) linked.links[linked.n_links++] = v;
    ASSERT_EQ(ent_add(1, 1, &linked), 0);
    // Both start at values that fail the checks below, so a script that never reaches a dialog
    // can't pass by accident. item_of gives a negative index when the form has no such item.
    int plain_button = 0, linked_button = -1;
    std::string kind;
    {
        User user([&] {
            eventually([] { return prompt_shows(m(MSG(757))); });
            click(150, 100);
            Shown d = dialogs_open(1);
            plain_button = item_of(d.form, DLG_PUSH, m(MSG(4094)));
            kind = form_text(d.form);
            // The count is read before the button is pressed, so that the wait below sees the
            // closing caused by this press and not an earlier one.
            long closed = win_closes_done;
            press(d, m(MSG(3791)));   // the next entity
            eventually([&] { return dlg_count() == 0 && win_closes_done > closed; });
            eventually([] { return prompt_shows(m(MSG(757))); });
            Sleep(100);
            click(150, 200);
            Shown d2 = dialogs_open(1);
            linked_button = item_of(d2.form, DLG_PUSH, m(MSG(4094)));
            press(d2, m(MSG(3793)));
            // Whatever was missed, the command ends.
            if (!eventually([] { return dlg_count() == 0; })) post_char(newest_dialog(), 27);
            esc();
        });
        inq_entity_info();
    }
    EXPECT_LT(plain_button, 0);
    EXPECT_GE(linked_button, 0);
    EXPECT_NE(kind.find(m(MSG(760))), std::string::npos) << kind;
    EXPECT_TRUE(inp_break);
    EXPECT_EQ(ent_true_colour, 1);
    EXPECT_EQ(entities().size(), 2u);
}

// The entries of a form's list item (text or choice list).
std::vector<std::string> list_entries(DialogForm* f, int index)
{
    std::vector<std::string> out;
    DlgList* l = reinterpret_cast<DlgList*>(dlg_item_at(f, index));
    if (!l) return out;
    // The entries lie one after another in a single buffer, each ended by a zero byte. For
    // "ab\0c\0" with a count of 2 the pointer moves by 3 to reach "c".
    const char* e = l->entries;
    for (int k = 0; k < l->entry_count; ++k, e += std::strlen(e) + 1) out.push_back(e);
    return out;
}

TEST_F(Inquiries, LinkDialogListsTheAttributeTextsSharingTheLink)
{
    EntityRecord part = record(ENT_LINE, {100, 100, 200, 100}, {2, 0});
    // The line and the attribute text below get the same four values, which is what makes the text
    // a member of the line's link.
    const int16_t link[4] = {0, 5, 2, 0};
    for (int16_t v : link) part.links[part.n_links++] = v;
    ASSERT_EQ(ent_add(1, 1, &part), 0);
    EntityRecord t = record(ENT_ATTRIBUTE, {300, 100, 5, 0, 0, 1, 1.5, 300, 100, 0}, {3, 1, 6, 1, 1, 2, 0, -1});
    // The length is given because the text contains zero bytes: 2 + 1 + 4 + 1 = 8. Without it the
    // string would end after "A1".
    std::string text("A1\0PART\0", 8);
    for (char c : text) t.text[t.n_text++] = c;
    for (int16_t v : link) t.links[t.n_links++] = v;
    ASSERT_EQ(ent_add(0, 0, &t), 0);   // neither drawn nor measured: no stroke font is loaded here
    std::vector<std::string> links, members, listing;
    {
        User user([&] {
            eventually([] { return prompt_shows(m(MSG(757))); });
            click(150, 100);
            Shown d = dialogs_open(1);
            listing = list_entries(d.form, item_of(d.form, DLG_TEXT_LIST, ""));
            press(d, m(MSG(4094)));
            // The link dialog opens over the listing, which stays open beneath it, so two dialogs
            // are counted until the user goes back.
            Shown l = dialogs_open(2);
            links = list_entries(l.form, item_of(l.form, DLG_CHOICE_LIST, m(MSG(4096))));
            members = list_entries(l.form, item_of(l.form, DLG_CHOICE_LIST, m(MSG(4097))));
            press(l, m(MSG(3792)));   // back to the listing
            eventually([] { return dlg_count() == 1; });
            Shown again = dialogs_open(1);
            press(again, m(MSG(3793)));
            if (!eventually([] { return dlg_count() == 0; })) post_char(newest_dialog(), 27);
            esc();
        });
        inq_entity_info();
    }
    char one[40];
    std::snprintf(one, sizeof one, m(MSG(4098)).c_str(), 1);
    EXPECT_EQ(links, std::vector<std::string>{one});
    // The attribute's two strings are stored value first and shown name first, so "A1" and "PART"
    // become "PART: A1".
    EXPECT_EQ(members, (std::vector<std::string>{m(MSG(2527)), "PART: A1"}));
    // A line of two points in no group lists four entries: the first point, the differences, the
    // length with direction, and the second point.
    EXPECT_EQ(listing.size(), 4u);
    EXPECT_EQ(ent_true_colour, 1);
}

TEST_F(Inquiries, HiddenWordsRunTheMerges)
{
    ed_merge_install();
    arc(200, 200, 50, 0, 90);
    arc(200, 200, 50, 45, 180);
    line(100, 100, 200, 100);
    line(150, 100, 300, 100);
    EXPECT_EQ(sys_run_hidden_keyword("elmo"), 1);
    // Four sources plus the joined arc; the lines are not touched by this word.
    EXPECT_EQ(entities().size(), 5u);
    expect_reals(entities()[4].reals, {200, 200, 50, 0, 180});
    EXPECT_EQ(sys_run_hidden_keyword("elmc"), 1);
    auto e = entities();
    ASSERT_EQ(e.size(), 6u);
    expect_reals(e[5].reals, {200, 100, 300, 100});   // the newer line, shortened
    // Each new entity is its own undo step; the sources stay.
    next_command();
    // One undo takes back just the last addition, the shortened line, so the count goes from 6 to
    // 5 and the joined arc remains.
    ent_undo_redo(0);
    EXPECT_EQ(entities().size(), 5u);
    // The hidden words were installed in a global, which is emptied so that they don't stay active
    // for later tests.
    sys_hidden_actions = {};
}

} // namespace
