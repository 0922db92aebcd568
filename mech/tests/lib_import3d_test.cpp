// The 3D insertion of a part program's result: "tmp1.fbw" files of solid
// records written here byte by byte, read with bounds, built level by level
// into the model and its stored levels, placed by the move tool (keys from a
// script) or put in the place of selected solids.
#include <gtest/gtest.h>
#include <io.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "catalog/attributes/attr_form.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "mech/library/lib_import3d.h"
#include "mech/library/lib_place3d.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_move.h"
#include "solid3d/input/sol_move_tool.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/input/sol_point.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/profile/prof_solid.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/v3d_fixture.h"
#include "solid3d/tests/v3d_script.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_tree.h"
#include "ui/pal_colours.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"

namespace {

using solid_test::messages;

// Writes solid part files record by record, imports them and checks the resulting model, its
// stored levels and the messages. Part3D gathers records and turns them into bytes; insert saves
// these as tmp1.fbw, runs lib_import_3d and returns the root of what appeared at the head of the
// global solid list. The move and selection tools take their keys from a script, so a test must
// queue them before it imports. Settings, undo data and the solid list are globals shared by the
// tests, which is why SetUp and TearDown reset many of them. Replace adds solids of the drawing
// that a part can take the place of.
const double quarter_turn = 1.5707963267948966;
// Half a turn in radians; the arcs in the records, by contrast, give their angles in degrees.
const double M_PI_ = 2 * quarter_turn;

// "tmp1.fbw" of solid records, kept in the order a part program makes them
// and written newest first.
struct Part3D {
    // One record in memory. The two counts of its header are not kept here but taken from the
    // vectors when the bytes are made.
    struct Rec {
        int32_t kind, level;
        std::vector<double> reals;
        std::vector<int32_t> ints;
    };
    // The levels the file says it offers, as a sum of 1, 2, 4 and 8. It is set apart from the
    // records, so a test can make the two disagree.
    int32_t flags = 1;
    // Oldest first; bytes turns the order round.
    std::vector<Rec> recs;

    explicit Part3D(int32_t f) : flags(f) {}
    // The parameters take ints before reals, the reverse of the order in Rec and in the file.
    void add(int kind, int level, std::vector<int32_t> ints, std::vector<double> reals)
    {
        recs.push_back({kind, level, std::move(reals), std::move(ints)});
    }
    // A closed rectangle as contour number.
    void rect(int level, int contour, double x0, double y0, double x1, double y1)
    {
        // The ints are the contour number and the point count. Five points, because the first
        // corner is repeated to close the outline.
        add(1, level, {contour, 5}, {x0, y0, x1, y0, x1, y1, x0, y1, x0, y0});
    }
    // Solid number extruded by length from a rectangle contour of its own.
    void block(int level, int number, double x0, double y0, double x1, double y1, double length, int colour = 1)
    {
        // Solid 1 of level 2 gets contour 201, so solids numbered below 100 do not share a
        // contour, even across levels.
        rect(level, 100 * level + number, x0, y0, x1, y1);
        // A solid record has four ints (number, kind, contour, colour) and here one real, the
        // length. A block thus adds two records, which matters where tests cut recs by index.
        add(3, level, {number, SOL_KIND_EXTRUDE, 100 * level + number, colour}, {length});
    }
    // Three angles in radians, then the shift; the first angle turns about z.
    void place(int level, int number, double a1, double a2, double a3, double x, double y, double z)
    {
        add(4, level, {number}, {a1, a2, a3, x, y, z});
    }
    // Both solids are named by their numbers and looked up within the level of this record.
    void boolean(int level, int kind, int target, int tool) { add(6, level, {kind, target, tool}, {}); }

    static void i32(std::string* out, int32_t v)
    {
        // Lowest byte first. The cast to unsigned makes negative numbers come out as their two's
        // complement bytes, so -1 gives four bytes of 0xFF.
        for (int i = 0; i < 4; i++) out->push_back((char)((uint32_t)v >> (8 * i)));
    }
    static void f64(std::string* out, double v)
    {
        uint64_t u;
        // Copies the bit pattern; reading the double through an integer pointer would be undefined
        // behaviour.
        memcpy(&u, &v, 8);
        for (int i = 0; i < 8; i++) out->push_back((char)(u >> (8 * i)));
    }
    // Lays out the flags, the records and a closing record of 16 zero bytes. A part of one block
    // takes 4 + 40 + 104 + 16 = 164 bytes, with the solid record ahead of its contour.
    std::string bytes() const
    {
        std::string out;
        i32(&out, flags);
        // Backwards, as the file has the newest record first and the reader must restore the
        // order.
        for (auto r = recs.rbegin(); r != recs.rend(); ++r) {
            // The header of 16 bytes: kind, level, number of reals, number of ints. The reals come
            // before the ints after it.
            for (int32_t v : {r->kind, r->level, (int32_t)r->reals.size(), (int32_t)r->ints.size()}) i32(&out, v);
            for (double v : r->reals) f64(&out, v);
            for (int32_t v : r->ints) i32(&out, v);
        }
        out.append(16, '\0');
        return out;
    }
};

// A failed ASSERT leaves just this function, so the caller goes on with whatever file there is.
void write_file(const std::string& bytes, const char* path = "tmp1.fbw")
{
    // Binary mode matters: in text mode Windows would put a carriage return before each byte of
    // value 10.
    FILE* f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Mode 0 asks for existence alone, not for read or write access.
bool file_exists(const char* path) { return _access(path, 0) == 0; }

using view_test::at;
using view_test::events;
using view_test::key;
using view_test::scripted;

// Counts the solids linked in the model. Stored levels hang under their root and are not in this
// list.
int count_list()
{
    int n = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) n++;
    return n;
}

// The result is four times the level number in the file: 4, 8, 16 or 32 for levels 1, 2, 4 and 8.
// A part with a single level gives 0.
int level_of(const SolidRecord* s) { return s->solid_flags & SOL_FL_VARIANT_BITS; }

// The stored levels of root one way (0 up, 1 down) as their extents.
std::vector<double> stored(const SolidRecord* root, int way)
{
    std::vector<double> v;
    // A part with one level has no variants record, which counts as nothing stored.
    if (!root->variants) return v;
    // The root holds the heads of both chains; from there each stored solid leads on through its
    // own variants record. The nearest level comes first.
    for (SolidRecord* s = root->variants->chain[way]; s; s = s->variants ? s->variants->next : nullptr)
        v.push_back(s->profile_params.extent);
    return v;
}

// Looks for a message equal to the whole text. Messages pile up until cleared, so a test clears
// them before the step it checks.
bool shown(const char* text)
{
    for (const std::string& m : messages())
        if (m == text) return true;
    return false;
}

struct Import3D : view_test::View {
    // The global drawing context that SetUp replaces, held so that TearDown can put it back.
    XGcRec* kept_xor = nullptr;
    void SetUp() override
    {
        View::SetUp();
        sol_int_scale = 10000;
        sol_next_combo = 1;
        grp_free_all();
        bool_host_install();
        lib_place_install();
        // Made by the first test that gets here and reused by the later ones.
        static XGcRec* xor_gc = nullptr;
        if (!xor_gc) {
            xor_gc = view_test::gc_of(view_test::area(), 0x00FFFF);
            // With XOR a shape drawn twice restores the pixels below it.
            XSetFunction(view_test::area().display, xor_gc, X_GX_XOR);
        }
        kept_xor = win_gc_xor_a;
        win_gc_xor_a = xor_gc;
        events().clear();
        // From here on the tools read their input from the events queued by key and at.
        v3d_input_source = scripted;
        sol_hover_forget();
        sol_selected_count = 0;
        sol_select_mode = 0;
        inp_break = inp_back = inp_pending_key = 0;
        // Level 1 is preferred unless a test sets another.
        lib_repr_level = 1;
        // Without this a place confirmed in an earlier test could decide where the next part goes.
        sol_place_like_last = 0;
        sol_last_place_valid = 0;
        memset(sol_last_offset, 0, sizeof sol_last_offset);
        // A file left by an earlier test must not be taken for the result of this one.
        _unlink("tmp1.fbw");
    }
    void TearDown() override
    {
        // Input and drawing context are put back before the base class takes the view down.
        v3d_input_source = nullptr;
        win_gc_xor_a = kept_xor;
        while (v3d_markers) v3d_marker(v3d_markers->number, -1, 0, nullptr);
        sol_undo_record(3, 0, nullptr);
        grp_free_all();
        lib_repr_level = 1;
        sol_place_like_last = 0;
        sol_last_place_valid = 0;
        _unlink("tmp1.fbw");
        View::TearDown();
    }
    // The part of p inserted; the move tool ends with the script (Esc
    // when it runs out).
    SolidRecord* insert(const Part3D& p, int units = 0, AttributeForm* form = nullptr)
    {
        write_file(p.bytes());
        // New solids go to the head of the list, so a changed head means that something was
        // inserted.
        SolidRecord* before = sol_list_head;
        // A refused import sets this to 0, so it has to be raised again before each run.
        sys_go_on = 1;
        // The last argument 0 asks for placing with the move tool; 1, used by Replace, puts the
        // part in the place of selected solids.
        lib_import_3d(form, units, 0);
        // The head may be any member of a combination, so its root is returned; null means nothing
        // was added.
        return sol_list_head != before ? sol_list_head->root : nullptr;
    }
    // Lets a loop over cases start each round with an empty model, which the counts rely on.
    void free_all() { solid_test::free_all_solids(); }
};

// ------------------------------------------------------------ reading

TEST_F(Import3D, ReadsRecordsInTheOrderTheyWereMade)
{
    // Levels 1 and 4 are offered, so the flags must come back as 5.
    Part3D p(1 | 4);
    p.rect(1, 7, 0, 0, 1, 1);
    p.add(2, 4, {7}, {0, 0, 1, 0, 90});
    p.add(5, 4, {1, 1, 3}, {});
    write_file(p.bytes());
    int32_t flags = 0;
    PartNode3D* nodes = nullptr;
    ASSERT_EQ(lib_read_tmp1_3d("tmp1.fbw", &flags, &nodes), 0);
    EXPECT_EQ(flags, 5);
    std::vector<int> kinds, levels;
    for (PartNode3D* n = nodes; n; n = n->next) kinds.push_back(n->kind), levels.push_back(n->level);
    // Oldest first, though the bytes on disk have them the other way round.
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(levels, (std::vector<int>{1, 4, 4}));
    // The second int is the point count of the rectangle; reals[4] is the x of its third corner
    // and, in the arc record after it, the end angle 90.
    EXPECT_EQ(nodes->ints[1], 5);
    EXPECT_DOUBLE_EQ(nodes->reals[4], 1);
    EXPECT_DOUBLE_EQ(nodes->next->reals[4], 90);
    // A record without reals gets a null pointer, so the count has to be looked at before reading.
    EXPECT_EQ(nodes->next->next->reals, nullptr);
    lib_nodes_free(nodes);
    // The nodes were freed just above; the reader must overwrite the stale pointer with null when
    // it fails.
    EXPECT_EQ(lib_read_tmp1_3d("no such file.fbw", &flags, &nodes), 1252);
    EXPECT_EQ(nodes, nullptr);
}

// Counts and kinds from the file are checked before anything is read by
// them: a malformed or cut file is refused whole.
TEST_F(Import3D, RefusesMalformedFilesWhole)
{
    Part3D good(1);
    good.block(1, 1, 0, 0, 2, 2, 3);
    const std::string whole = good.bytes();
    // Makes a header alone, so that its counts can promise numbers the file does not hold.
    auto head = [](int kind, int level, int reals, int ints) {
        std::string s;
        for (int v : {kind, level, reals, ints}) Part3D::i32(&s, v);
        return s;
    };
    std::string flags;
    Part3D::i32(&flags, 1);
    const std::string end(16, '\0');
    // The huge counts would also overflow 32-bit sizes: 0x10000000 reals of 8 bytes are 2^31
    // bytes, one more than a signed int holds. The last case announces two points, four reals, but
    // carries two reals.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"flags only", flags},
        {"cut inside the end record", whole.substr(0, whole.size() - 16 + 7)},
        {"no end record", whole.substr(0, whole.size() - 16)},
        {"cut inside the reals", whole.substr(0, 4 + 16 + 5)},
        {"kind 7", flags + head(7, 1, 0, 0) + end},
        {"kind -1", flags + head(-1, 1, 0, 0) + end},
        {"negative reals", flags + head(6, 1, -1, 3) + std::string(12, '\0') + end},
        {"negative ints", flags + head(5, 1, 0, -3) + end},
        {"more reals than bytes", flags + head(4, 1, 0x10000000, 1) + end},
        {"more ints than bytes", flags + head(6, 1, 0, 0x7FFFFFFF) + end},
        {"solid record without its four ints", flags + head(3, 1, 1, 2) + std::string(16, '\0') + end},
        {"polyline counting more points than it holds", flags + head(1, 1, 2, 2) + std::string(16, '\0') +
                                                             std::string("\x01\0\0\0\x02\0\0\0", 8) + end},
    };
    for (const Case& c : cases) {
        write_file(c.bytes);
        // Flags and pointer start with values the reader would not produce, so it can be seen that
        // a refusal clears the pointer.
        int32_t level_flags = 9;
        PartNode3D* nodes = (PartNode3D*)1;
        EXPECT_EQ(lib_read_tmp1_3d("tmp1.fbw", &level_flags, &nodes), 1253) << c.what;
        EXPECT_EQ(nodes, nullptr) << c.what;
        // The insertion shows the refusal, builds nothing and deletes the file.
        messages().clear();
        // The same bytes now go through the whole import, which reads the file again.
        sys_go_on = 1;
        lib_import_3d(nullptr, 0, 0);
        EXPECT_EQ(sol_list_head, nullptr) << c.what;
        EXPECT_TRUE(shown(msg_text(MSG(1253)))) << c.what;
        // The refusal also stops whatever depends on this flag; insert therefore sets it anew.
        EXPECT_EQ(sys_go_on, 0) << c.what;
        EXPECT_FALSE(file_exists("tmp1.fbw")) << c.what;
    }
    messages().clear();
    // The last refusal deleted the file, so this run finds none and shows the other message.
    lib_import_3d(nullptr, 0, 0);
    EXPECT_TRUE(shown(msg_text(MSG(1252))));
    // A good file goes too once it is built.
    ASSERT_NE(insert(good), nullptr);
    EXPECT_FALSE(file_exists("tmp1.fbw"));
}

// ------------------------------------------------------------ levels

TEST_F(Import3D, BuildsEveryLevelAndPlacesThePreferredOne)
{
    // Each level has the length ten times its number, so the extent tells which one was placed.
    // With levels 1 and 4 offered and 2 preferred, 4 is taken; with 1 and 2 offered and 4
    // preferred, 2 is taken.
    struct Case {
        int flags, records, preferred;
        double placed;
        // The levels above and below the placed one, nearest first: around 40 the lower chain is
        // 20, then 10.
        std::vector<double> up, down;
    } cases[] = {
        {1 | 4, 1 | 4, 2, 40, {}, {10}},
        {1 | 2 | 4, 1 | 2 | 4, 2, 20, {40}, {10}},
        {1 | 2 | 4, 1 | 2 | 4, 1, 10, {20, 40}, {}},
        {1 | 2, 1 | 2, 4, 20, {}, {10}},
        {1 | 2 | 4 | 8, 1 | 2 | 4 | 8, 4, 40, {80}, {20, 10}},
        // Records of a level the flags leave out are built and stored.
        {1, 1 | 2, 1, 10, {20}, {}},
        {1 | 4, 1 | 2 | 4, 4, 40, {}, {20, 10}},
        // Level 8 is stored, never chosen.
        {1 | 8, 1 | 8, 8, 10, {80}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " preferred " << c.preferred);
        Part3D p(c.flags);
        for (int level : {1, 2, 4, 8})
            if (c.records & level) p.block(level, 1, 0, 0, 4, 4, 10.0 * level);
        lib_repr_level = c.preferred;
        SolidRecord* r = insert(p);
        ASSERT_NE(r, nullptr);
        // One solid in the model, however many levels the file had.
        EXPECT_EQ(count_list(), 1);
        EXPECT_DOUBLE_EQ(r->profile_params.extent, c.placed);
        // Each level is marked by a bit: extent 10 carries 4, extent 20 carries 8 and extent 40
        // carries 16.
        EXPECT_EQ(level_of(r), c.placed == 10 ? 4 : c.placed == 20 ? 8 : 16);
        EXPECT_EQ(stored(r, 0), c.up);
        EXPECT_EQ(stored(r, 1), c.down);
        // Goes through the upper and then the lower chain; each member must be reduced and outside
        // the model list.
        for (int way = 0; way < 2; way++)
            for (SolidRecord* s = r->variants->chain[way]; s; s = s->variants->next) {
                EXPECT_EQ(level_of(s), s->profile_params.extent == 10 ? 4 : s->profile_params.extent == 20 ? 8
                                       : s->profile_params.extent == 40                             ? 16
                                                                                                    : 32);
                EXPECT_TRUE(s->edit_flags & SOL_ED_REDUCED);
                // A stored level drops its vertices but keeps eight frame points, which are what a
                // later placing moves.
                EXPECT_EQ(s->vertices, nullptr);
                EXPECT_EQ(s->frame_point_count, 8);
                EXPECT_EQ(s->next, nullptr);
                EXPECT_EQ(s->prev, nullptr);
                EXPECT_TRUE(s->param_flags & LIB_ROOT_CHANGED);
                EXPECT_FALSE(s->tree_flags & SOL_TREE_STATE_TAKEN);
            }
        EXPECT_TRUE(r->param_flags & LIB_ROOT_CHANGED);
        // No construction state is held: the model can be regenerated.
        EXPECT_FALSE(r->tree_flags & SOL_TREE_STATE_TAKEN);
        // The move tool selects the part while it works and must leave it unselected at the end.
        EXPECT_EQ(r->selected, 0);
        free_all();
    }
}

// With nothing to switch to, the level bits stay 0 and no variants record is made.
TEST_F(Import3D, ASingleLevelPartCarriesNoLevelDataAndKeepsTheFormsTexts)
{
    Part3D p(1);
    p.block(1, 1, 0, 0, 4, 4, 6, 3);
    // Colours in the file count from 1: the 3 given to the block picks entry 2 of this table,
    // hence 23.
    pal_part_colours[2] = 23;
    AttributeForm form = {};
    snprintf(form.name, sizeof form.name, "Nut M10");
    AttributeFormField a = {}, b = {};
    snprintf(a.name, sizeof a.name, "Material");
    snprintf(a.text, sizeof a.text, "steel");
    snprintf(b.name, sizeof b.name, "Code");
    snprintf(b.text, sizeof b.text, "N10");
    b.flags = 1;
    form.fields = {a, b};
    SolidRecord* r = insert(p, 0, &form);
    // Set back before the first ASSERT, so a failing test does not leave the changed colour to
    // others.
    pal_part_colours[2] = 3;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(level_of(r), 0);
    EXPECT_EQ(r->variants, nullptr);
    EXPECT_EQ(r->colour, 23);
    std::vector<std::string> texts;
    for (SolidAttribute* at = r->attributes; at; at = at->next) texts.push_back(std::string(at->name) + "=" + at->text);
    // The name of the form comes first, marked as the name, then the fields in their order. The
    // flag on the second field does not keep it out.
    EXPECT_EQ(texts, (std::vector<std::string>{"=Nut M10", "Material=steel", "Code=N10"}));
    EXPECT_TRUE(r->attributes->is_name);
    EXPECT_TRUE(r->solid_flags & SOL_FL_ATTRIBUTES);
}

// ------------------------------------------------------------ one level

// Contours come in pieces, may repeat a point and may be longer than one
// entity holds: each makes its solid.
TEST_F(Import3D, ContoursAsPartProgramsWriteThem)
{
    std::vector<double> round;
    // 601 points, because the last repeats the first at the full turn and closes the circle.
    for (int i = 0; i <= 600; i++)
        round.insert(round.end(), {10 * std::cos(i * 2 * M_PI_ / 600), 10 * std::sin(i * 2 * M_PI_ / 600)});
    // Each polyline and each arc becomes a record of its own under contour number 3, so the
    // importer has to chain them into one outline.
    struct Case {
        const char* what;
        std::vector<std::vector<double>> polylines;
        // Centre, radius and two angles: {4, 1, 1, -90, 90} runs from (4, 0) to (4, 2), joining
        // the two lines. In the crossing case the land piece goes from x 5.73 back to 4.27, and
        // the arcs meet at x 5, y 3.27.
        std::vector<std::vector<double>> arcs;
    } cases[] = {
        {"in two pieces", {{0, 0, 4, 0, 4, 4}, {4, 4, 0, 4, 0, 0}}, {}},
        {"with repeated points", {{0, 0, 4, 0, 4, 0, 4, 4}, {4, 4, 0, 4, 0, 4.0005, 0, 0, 0, 0}}, {}},
        {"of 601 points", {round}, {}},
        {"of lines and arcs", {{0, 0, 4, 0}, {4, 2, 0, 2}}, {{4, 1, 1, -90, 90}, {0, 1, 1, 90, 270}}},
        // A step of 0.01, as a bearing's shield recess of the smallest
        // size draws it: too short for the chaining to tell its ends apart.
        {"with steps the chaining cannot see",
         {{0, 0, 0, 2.01, 0.5, 2.01, 0.5, 2, 1, 2},
          {4, 0, 4, 2.01, 3.5, 2.01, 3.5, 2, 3, 2},
          {1, 2, 3, 2},
          {0, 0, 4, 0}},
         {}},
        // Two grooves closer than their width: their arcs cross below the
        // land, and the land's piece between them runs backwards.
        {"with grooves that cross",
         {{4 - std::sqrt(3.0), 4, 0, 4, 0, 0, 10, 0, 10, 4, 6 + std::sqrt(3.0), 4},
          {4 + std::sqrt(3.0), 4, 6 - std::sqrt(3.0), 4}},
         {{4, 5, 2, 210, 330}, {6, 5, 2, 210, 330}}},
    };
    for (const Case& c : cases) {
        Part3D p(1);
        // The list holds x and y in turn, so half its length is the point count.
        for (const auto& xy : c.polylines) p.add(1, 1, {3, (int32_t)xy.size() / 2}, xy);
        for (const auto& a : c.arcs) p.add(2, 1, {3}, a);
        p.add(3, 1, {1, SOL_KIND_EXTRUDE, 3, 1}, {2});
        messages().clear();
        SolidRecord* r = insert(p);
        ASSERT_NE(r, nullptr) << c.what << (messages().empty() ? "" : ": " + messages()[0]);
        // A solid alone is not enough: an import that needed no warning must show none.
        EXPECT_TRUE(messages().empty()) << c.what;
        EXPECT_GT(r->vertex_count, 0) << c.what;
        free_all();
    }
}


// Without a Boolean record the two solids still belong together, so the move tool can handle them
// as one part.
TEST_F(Import3D, TwoPlainSolidsBecomeOneCombinationRootedInTheOlder)
{
    Part3D p(1);
    p.block(1, 1, 0, 0, 4, 4, 5);
    p.block(1, 2, 10, 0, 14, 4, 7);
    SolidRecord* r = insert(p);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(count_list(), 2);
    // The tail is the solid made first, as new ones are put in at the head.
    SolidRecord* older = sol_list_tail;
    SolidRecord* newer = sol_list_head;
    EXPECT_DOUBLE_EQ(older->profile_params.extent, 5);
    EXPECT_EQ(newer->root, older);
    EXPECT_EQ(older->root, older);
    // The chain of parts starts at the root and leads to the newer solid.
    EXPECT_EQ(older->next_part, newer);
    // The link is held twice, as a pointer and as the id of the root; both must agree.
    EXPECT_EQ(older->root_id, older->id);
    EXPECT_EQ(newer->root_id, older->id);
}

TEST_F(Import3D, PlacementsAxisMappingsAndBooleansOfALevel)
{
    // Two placements for solid 1: the first one made acts.  A quarter turn
    // about z takes the solid's x axis onto y.
    Part3D p(1);
    p.block(1, 1, 0, 0, 4, 4, 5);
    p.place(1, 1, quarter_turn, 0, 0, 5, 6, 7);
    p.place(1, 1, 0, 0, 0, 50, 60, 70);
    // Maps axes 1 and 3, x and z, of solid 1.
    p.add(5, 1, {1, 1, 3}, {});
    // Solid 3 drills a hole through solid 2.
    p.block(1, 2, 20, 0, 30, 10, 4);
    // The tool is 20 long and starts 5 below the plate, so it passes through the whole thickness
    // of 4.
    p.block(1, 3, 24, 4, 26, 6, 20);
    p.place(1, 3, 0, 0, 0, 0, 0, -5);
    p.boolean(1, 0, 2, 3);
    SolidRecord* r = insert(p);
    ASSERT_EQ(r, nullptr);   // solid 1 and the combination of 2 and 3: no one solid
    EXPECT_TRUE(shown(msg_text(MSG(5981))));
    EXPECT_TRUE(shown(msg_text(MSG(5947))));
    // The refusal also takes out the solids that had already been built.
    EXPECT_EQ(sol_list_head, nullptr);
    // Without solids 2 and 3.
    Part3D q(1);
    // The first five records are all of solid 1: contour, solid, two placements and the axis
    // mapping.
    q.recs.assign(p.recs.begin(), p.recs.begin() + 5);
    messages().clear();
    r = insert(q);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(messages().empty());
    // The distance from the origin of a frame to the ends of its axes.
    const double L = 50;
    const Point3D* f = r->frame_points;
    EXPECT_NEAR(f[0].x, 5, 1e-9);
    EXPECT_NEAR(f[0].y, 6, 1e-9);
    EXPECT_NEAR(f[0].z, 7, 1e-9);
    EXPECT_NEAR(f[1].x, 5, 1e-9);
    // After the quarter turn the x axis points along y, so its end lies at (5, 6 + 50).
    EXPECT_NEAR(f[1].y, 6 + L, 1e-9);
    EXPECT_NEAR(r->placement.t.x, 5, 1e-9);
    // Axes x and z: code 33; P5 and P7 swap, then P5 is reflected through P4.
    EXPECT_EQ(r->axis_code, 33);
    // P7, the end of z, was at (5, 6, 57). It moves to P5, and the reflection through (5, 6, 7)
    // puts it at z -43, which is 7 - 50.
    EXPECT_NEAR(f[5].x, 5, 1e-9);
    EXPECT_NEAR(f[5].z, 7 - L, 1e-9);
    EXPECT_NEAR(f[7].y, 6 + L, 1e-9);
    EXPECT_NEAR(f[6].x, 5 - L, 1e-9);
    free_all();
    // With solid 1 left out: 2 minus 3 is the part.
    Part3D d(1);
    // The sixth record is the contour of solid 2; from there on come solids 2 and 3 and their
    // Boolean.
    d.recs.assign(p.recs.begin() + 5, p.recs.end());
    r = insert(d);
    ASSERT_NE(r, nullptr);
    // The tool stays in the list beside the target. The target, of length 4, is the root.
    EXPECT_EQ(count_list(), 2);
    EXPECT_DOUBLE_EQ(r->profile_params.extent, 4);
    EXPECT_EQ(sol_list_head->root, r);
    EXPECT_GT(r->link_count, 0);
}

// Wherever the failure lies, even in a level that would just be stored, the model must end as it
// began.
TEST_F(Import3D, AnyFailingLevelRemovesEverySolidOfTheInsertion)
{
    struct Case {
        const char* what;
        Part3D part;
        // The number of a second message that must appear too; 0 means that none is looked for.
        int message;   // besides 5947
    };
    std::vector<Case> cases;
    {
        Part3D p(1);
        p.add(3, 1, {1, SOL_KIND_EXTRUDE, 99, 1}, {5});   // contour 99 has no records
        p.block(1, 2, 0, 0, 4, 4, 5);
        cases.push_back({"an earlier solid without contour", p, 0});
    }
    {
        Part3D p(1 | 2);
        p.block(1, 1, 0, 0, 4, 4, 5);
        p.block(2, 1, 0, 0, 4, 4, 5);
        p.block(2, 2, 0, 0, 4, 4, 5);
        // Level 1, the one to be placed, is complete here; the fault at level 2 must still undo
        // it.
        p.boolean(2, 0, 1, 3);   // no solid 3 at level 2
        cases.push_back({"a Boolean naming a missing solid, at the stored level", p, 5946});
    }
    {
        Part3D p(1);
        p.block(1, 1, 0, 0, 4, 4, 5);
        p.block(2, 2, 0, 0, 4, 4, 5);
        // Numbers are looked up per level, so a solid 2 of another level does not count.
        p.boolean(1, 0, 1, 2);   // solid 2 is of level 2
        cases.push_back({"a Boolean across levels", p, 5946});
    }
    {
        Part3D p(1);
        p.block(1, 1, 0, 0, 4, 4, 5);
        p.boolean(1, 1, 1, 1);
        cases.push_back({"a Boolean of a solid with itself", p, 5946});
    }
    {
        // Level 8 can be stored but not chosen, so a file with nothing else has no level to place.
        Part3D p(8);
        p.block(8, 1, 0, 0, 4, 4, 5);
        cases.push_back({"flags offering none of 1, 2 and 4", p, 0});
    }
    {
        // The flags promise level 1, which is also the preferred one, but the records are all of
        // level 2.
        Part3D p(1 | 2);
        p.block(2, 1, 0, 0, 4, 4, 5);
        cases.push_back({"no records of the chosen level", p, 0});
    }
    {
        Part3D p(1);
        p.rect(1, 5, 0, 0, 4, 4);
        p.add(3, 1, {1, 9, 5, 1}, {5});   // no such solid kind
        cases.push_back({"a solid kind outside 1 to 7", p, 0});
    }
    // A solid of the drawing stays as it was.
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(0, 0, 1, 1));
    SolidRecord* own = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 1);
    // Gives the list a solid that does not come from the import, so a clean-up that removes too
    // much is noticed.
    sol_insert(own, 1);
    for (Case& c : cases) {
        messages().clear();
        EXPECT_EQ(insert(c.part), nullptr) << c.what;
        EXPECT_EQ(sol_list_head, own) << c.what;
        EXPECT_EQ(count_list(), 1) << c.what;
        // Solids of a failed insertion are not put among the deleted ones, where undo could bring
        // them back.
        EXPECT_EQ(sol_deleted_head, nullptr) << c.what;
        EXPECT_TRUE(shown(msg_text(MSG(5947)))) << c.what;
        if (c.message) EXPECT_TRUE(shown(msg_text(c.message))) << c.what;
    }
}

// ------------------------------------------------------------ units

TEST_F(Import3D, APartOfTheOtherUnitIsScaledWithItsStoredLevels)
{
    // An inch part in a millimetre drawing grows by 25.4 and the reverse shrinks by it; equal
    // units leave the factor at 1.
    struct Case {
        int units, inch_drawing;
        double factor;
    } cases[] = {{1, 0, 25.4}, {0, 1, 1 / 25.4}, {1, 1, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "units " << c.units << " inch drawing " << c.inch_drawing);
        if (c.inch_drawing) solid_test::set_inch();
        else solid_test::set_mm();
        Part3D p(1 | 2);
        p.block(1, 1, 0, 0, 4, 4, 2);
        p.block(2, 1, 0, 0, 4, 4, 3);
        // A shift of (1, 2, 0), so the test sees that placements are scaled as well as shapes.
        p.place(2, 1, 0, 0, 0, 1, 2, 0);
        lib_repr_level = 2;
        SolidRecord* r = insert(p, c.units);
        ASSERT_NE(r, nullptr);
        // With factor 25.4 the length 3 becomes 76.2.
        EXPECT_NEAR(r->profile_params.extent, 3 * c.factor, 1e-9);
        EXPECT_NEAR(r->placement.t.y, 2 * c.factor, 1e-9);
        double high_x = -1e9;
        for (int i = 0; i < r->vertex_count; i++) high_x = std::max(high_x, r->vertices[i].x);
        // The far side lies at 4 plus the shift of 1: 5 times the factor, or 127 for an inch part
        // in millimetres.
        EXPECT_NEAR(high_x, 5 * c.factor, 1e-6);
        ASSERT_NE(r->variants, nullptr);
        // Level 2 is placed, so level 1 is the one below; its length 2 must be scaled although its
        // vertices are gone.
        SolidRecord* low = r->variants->chain[1];
        ASSERT_NE(low, nullptr);
        EXPECT_NEAR(low->profile_params.extent, 2 * c.factor, 1e-9);
        EXPECT_TRUE(low->edit_flags & SOL_ED_REDUCED);
        EXPECT_EQ(low->vertices, nullptr);
        free_all();
    }
    // The unit is a global setting; the tests that follow expect millimetres.
    solid_test::set_mm();
}

// ------------------------------------------------------------ placing

TEST_F(Import3D, ThePlaceOfAConfirmedPartIsWhereTheNextOneStarts)
{
    Part3D first(1);
    first.block(1, 1, 0, 0, 4, 4, 5);
    first.place(1, 1, quarter_turn, 0, 0, 30, 0, 0);
    // Enter confirms the move; without it the script runs out and the tool is left by Esc.
    key(13);
    SolidRecord* a = insert(first);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(sol_last_place_valid, 1);
    EXPECT_NEAR(sol_last_placement.t.x, 30, 1e-9);
    Point3D fa[4];
    // The origin and the three axis ends, copied so that later parts can be compared with the
    // directions of this one.
    memcpy(fa, a->frame_points, sizeof fa);
    // A move that is not confirmed keeps the remembered place.
    Part3D plain(1);
    plain.block(1, 1, 0, 0, 2, 2, 1);
    // No key is queued. The part stays in the model at its own origin, but its place is not
    // remembered.
    SolidRecord* b = insert(plain);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->frame_points[0].x, 0, 1e-9);
    EXPECT_NEAR(sol_last_placement.t.x, 30, 1e-9);
    // With the setting on the next part starts there, shifted along its own axes.
    sol_place_like_last = 1;
    // The first part was turned by a quarter, so its own y axis points along -x and its x axis
    // along y. A shift of 4 in y thus gives x 30 - 4 = 26, and {5, 0, 2} gives (30, 5, 2).
    struct Case {
        double shift[3];
        Point3D origin;
    } cases[] = {{{0, 0, 0}, {30, 0, 0}}, {{0, 4, 0}, {26, 0, 0}}, {{5, 0, 2}, {30, 5, 2}}};
    for (const Case& c : cases) {
        memcpy(sol_last_offset, c.shift, sizeof c.shift);
        // These insertions are not confirmed either, so each case starts from the same remembered
        // place.
        SolidRecord* n = insert(plain);
        ASSERT_NE(n, nullptr);
        EXPECT_NEAR(n->frame_points[0].x, c.origin.x, 1e-9);
        EXPECT_NEAR(n->frame_points[0].y, c.origin.y, 1e-9);
        EXPECT_NEAR(n->frame_points[0].z, c.origin.z, 1e-9);
        // Compares the axes relative to each origin, which leaves the turn alone to be checked.
        for (int i = 1; i < 4; i++) {
            EXPECT_NEAR(n->frame_points[i].x - n->frame_points[0].x, fa[i].x - fa[0].x, 1e-9);
            EXPECT_NEAR(n->frame_points[i].y - n->frame_points[0].y, fa[i].y - fa[0].y, 1e-9);
        }
        EXPECT_NEAR(n->placement.t.x, c.origin.x, 1e-9);
    }
}

TEST_F(Import3D, PlacingAPartMovesItsStoredLevelsByTheirFrames)
{
    Part3D p(1 | 2);
    p.block(1, 1, 0, 0, 4, 4, 2);
    p.block(2, 1, 0, 0, 4, 4, 3);
    SolidRecord* r = insert(p);
    ASSERT_NE(r, nullptr);
    // Level 1 is placed by default, so level 2 is stored in the upper chain.
    SolidRecord* up = r->variants->chain[0];
    ASSERT_NE(up, nullptr);
    up->tree_flags = 0;
    // The matrix is held row by row: x becomes -y + 10, y becomes x + 20 and z becomes z + 30.
    Transform3D t = {{0, -1, 0, 1, 0, 0, 0, 0, 1}, {10, 20, 30}};
    const double shifts[3] = {0, 0, 0};
    // Copied first, because lib_place_part changes the vertices in place.
    Point3D v0 = r->vertices[0];
    lib_place_part(r, &t, shifts);
    EXPECT_NEAR(r->vertices[0].x, -v0.y + 10, 1e-9);
    EXPECT_NEAR(r->vertices[0].y, v0.x + 20, 1e-9);
    // The stored level has no vertices, so frame and placement are what both solids can be
    // compared by.
    for (SolidRecord* s : {r, up}) {
        EXPECT_NEAR(s->frame_points[0].x, 10, 1e-9);
        // The x axis end at 50 turns onto y and is shifted by 20, giving 70.
        EXPECT_NEAR(s->frame_points[1].y, 20 + 50, 1e-9);
        EXPECT_NEAR(s->placement.t.z, 30, 1e-9);
        EXPECT_NEAR(s->placement.m[3], 1, 1e-9);
    }
    EXPECT_TRUE(up->param_flags & LIB_ROOT_CHANGED);
}

TEST_F(Import3D, TheAxisMappingCodes)
{
    // The codes follow from bits: 1, 2 or 4 for the first axis plus 8, 16 or 32 for the second.
    // Axes 1 and 3 give 1 + 32 = 33. A first axis of 9 is taken as 3, so with 2 it gives 4 + 16 =
    // 20.
    struct Case {
        int first, second, code;
        int a, b;   // the frame points swapped (the same point: none)
    } cases[] = {{1, 3, 33, 5, 7}, {2, 1, 10, 6, 5}, {3, 3, 36, 7, 7}, {9, 2, 20, 7, 6}, {1, 1, 9, 5, 5}};
    for (const Case& c : cases) {
        SolidRecord s = {};
        Point3D pts[8];
        // Each point has coordinates of its own, so any wrong swap shows up.
        for (int i = 0; i < 8; i++) pts[i] = Point3D{1.0 * i, 10.0 * i, 100.0 * i};
        // The points are a local array that the record borrows; they must not be freed through it.
        s.frame_points = pts;
        s.frame_point_count = 8;
        // Code 0 means that the code is to be worked out from the two axes.
        lib_set_axis_map(&s, 0, c.first, c.second);
        EXPECT_EQ(s.axis_code, c.code) << c.first << c.second;
        Point3D want[8];
        for (int i = 0; i < 8; i++) want[i] = Point3D{1.0 * i, 10.0 * i, 100.0 * i};
        std::swap(want[c.a], want[c.b]);
        // Reflects through P4 after the swap, and the order counts. For code 33, P5 first takes
        // (7, 70, 700) from P7 and then becomes 2 * 4 - 7 = 1 in x.
        want[c.a] = Point3D{2 * want[4].x - want[c.a].x, 2 * want[4].y - want[c.a].y, 2 * want[4].z - want[c.a].z};
        for (int i = 0; i < 8; i++) {
            EXPECT_DOUBLE_EQ(pts[i].x, want[i].x) << c.code << " point " << i;
            EXPECT_DOUBLE_EQ(pts[i].z, want[i].z) << c.code << " point " << i;
        }
        // A given code is applied and not stored; no frame points: only stored.
        s.axis_code = 5;
        lib_set_axis_map(&s, c.code, 0, 0);
        EXPECT_EQ(s.axis_code, 5);
        // Without frame points there is nothing to swap, yet the code must still be stored.
        s.frame_points = nullptr;
        s.frame_point_count = 0;
        lib_set_axis_map(&s, 0, c.first, c.second);
        EXPECT_EQ(s.axis_code, c.code);
    }
}

// ------------------------------------------------------------ replacing

struct Replace : Import3D {
    SolidRecord* block_at(double x)
    {
        solid_test::Elems e;
        solid_test::add_polygon(&e, solid_test::rect(0, 0, 4, 4));
        SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 3);
        // shift adds to this placement, so it has to start as the identity.
        sol_xf_identity(&s->placement);
        sol_insert(s, 1);
        shift(s, x);
        return s;
    }
    static void shift(SolidRecord* s, double x)
    {
        Transform3D t = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {x, 0, 0}};
        // The geometry is moved by the transform and the placement is advanced beside it, so that
        // both tell the same position.
        sol_transform_by(s, &t);
        s->placement.t.x += x;
    }
    void replace(const Part3D& p)
    {
        // The scripted pick works on screen positions, so the solids must be projected and drawn
        // before the import asks for a selection.
        v3d_project_all();
        v3d_redraw(1, 1);
        write_file(p.bytes());
        sys_go_on = 1;
        lib_import_3d(nullptr, 0, 1);
    }
};

TEST_F(Replace, SelectedSolidsAndTheirLiveCopiesGiveWayToPlacedCopiesOfThePart)
{
    SolidRecord* plate = block_at(0);
    SolidRecord* copies[2];
    for (int k = 0; k < 2; k++) {
        copies[k] = bool_copy_solid(plate, 0, 4);
        ASSERT_NE(copies[k], nullptr);
        // The copies go to x 8 and 16, clear of the plate, which is 4 wide.
        shift(copies[k], 8.0 * (k + 1));
    }
    SolidGroup* g = grp_copy_group_of(plate);
    ASSERT_NE(g, nullptr);
    // An excluded member no longer follows the group, so this copy must survive although its
    // siblings are replaced.
    grp_member_of(copies[1], g)->state |= GRP_MEMBER_EXCLUDED;
    SolidRecord* alone = block_at(-30);   // out of view, not selected
    Part3D p(1 | 2);
    p.block(1, 1, 0, 0, 1, 1, 9);
    p.block(2, 1, 0, 0, 1, 1, 7);
    // Level 2, of length 7, is to be placed, and level 1, of length 9, is stored below it.
    lib_repr_level = 2;
    const int32_t step = sol_undo_step;
    at(0, 2, ' ');   // an edge of the first of the copies
    // Enter ends the selection after the one pick; the plate follows through its copy group.
    key(13);
    // Cleared so that the check below sees the import itself set it.
    drw_modified = 0;
    replace(p);

    // The removal and the new copies must form one undo step, not one for each solid.
    EXPECT_EQ(sol_undo_step, step + 1);
    EXPECT_EQ(drw_modified, 1);
    std::vector<double> placed_at;
    int kept = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        // These two are solids of the drawing that must remain; the rest of the list has to be
        // copies of the part.
        if (s == copies[1] || s == alone) {
            kept++;
            continue;
        }
        EXPECT_DOUBLE_EQ(s->profile_params.extent, 7);
        // Neither of the hiding flags may be left on a finished copy.
        EXPECT_EQ(s->state_flags & (SOL_ST_HIDDEN | SOL_ST_HIDDEN_REPLACE), 0);
        EXPECT_EQ(s->solid_flags & SOL_FL_VARIANT_BITS, 8) << "the copy shows the level it stands at";
        ASSERT_NE(s->variants, nullptr);   // the stored level goes with each copy
        ASSERT_NE(s->variants->chain[1], nullptr);
        EXPECT_DOUBLE_EQ(s->variants->chain[1]->profile_params.extent, 9);
        placed_at.push_back(s->frame_points[0].x);
    }
    EXPECT_EQ(kept, 2);
    std::sort(placed_at.begin(), placed_at.end());
    // The copies stand where the plate and the first copy stood, at 0 and 8.
    EXPECT_EQ(placed_at, (std::vector<double>{0, 8}));
    int deleted = 0;
    // Replaced solids move to the deleted list and stay allocated, so their addresses can still be
    // compared and undo can bring them back.
    for (SolidRecord* s = sol_deleted_head; s; s = s->next) deleted += s == plate || s == copies[0];
    EXPECT_EQ(deleted, 2);
    // The step takes the whole replacement back.
    sol_undo_redo(0);
    // The plate, its two copies and the solid standing alone; the inserted parts are gone again.
    EXPECT_EQ(count_list(), 4);
    for (SolidRecord* s : {plate, copies[0], copies[1], alone}) {
        bool in = false;
        for (SolidRecord* t = sol_list_head; t; t = t->next) in = in || t == s;
        EXPECT_TRUE(in);
    }
}

TEST_F(Replace, NothingSelectedLeavesTheModelAsItWas)
{
    SolidRecord* a = block_at(0);
    Part3D p(1);
    p.block(1, 1, 0, 0, 1, 1, 9);
    const int32_t step = sol_undo_step;
    // Esc at the selection gives up the whole replacement.
    key(27);
    replace(p);
    EXPECT_EQ(sol_list_head, a);
    EXPECT_EQ(count_list(), 1);
    // No undo step may be opened for a replacement that did not take place.
    EXPECT_EQ(sol_undo_step, step);
    EXPECT_EQ(sol_deleted_head, nullptr);
    key(13);   // Enter with nothing selected
    replace(p);
    EXPECT_EQ(count_list(), 1);
    // A solid hidden during the attempt would stay invisible in the drawing.
    EXPECT_EQ(a->state_flags & SOL_ST_HIDDEN, 0);
}

}  // namespace
