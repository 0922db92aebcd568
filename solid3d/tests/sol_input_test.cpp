// The 3D inputs on the off-screen drawing area: hit tests, hover highlights
// and snap tags, markers, the selection's keys, 3D point input and the
// move engine and tool, all fed with scripted pointer events.
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"
#include "profile_build.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_move.h"
#include "solid3d/input/sol_move_tool.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/input/sol_point.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/v3d_zbuf.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "v3d_fixture.h"
#include "v3d_script.h"

using namespace solid_test;
using namespace view_test;

namespace {

SolidRecord* block(double x0, double y0, double side, double height = 10)
{
    Elems e;
    add_polygon(&e, rect(x0, y0, x0 + side, y0 + side));
    SolidRecord* s = build_solid(SOL_KIND_EXTRUDE, e, height);
    if (s) {
        s->colour = 1;
        sol_insert(s, 1);
    }
    return s;
}

void draw_all()
{
    v3d_project_all();
    v3d_redraw(1, 1);
}

std::vector<uint32_t> snapshot()
{
    std::vector<uint32_t> v;
    for (int y = 0; y < H; y += 2)
        for (int x = 0; x < W; x += 2) v.push_back(rgb_at(x, y));
    return v;
}

struct Input : View {
    XGcRec* kept_xor = nullptr;
    void SetUp() override
    {
        View::SetUp();
        Area& a = area();
        static XGcRec* xor_gc = nullptr;
        if (!xor_gc) {
            xor_gc = gc_of(a, 0x00FFFF);
            XSetFunction(a.display, xor_gc, X_GX_XOR);
        }
        kept_xor = win_gc_xor_a;
        win_gc_xor_a = xor_gc;
        events().clear();
        v3d_input_source = scripted;
        sol_hover_forget();
        sol_selected_count = 0;
        sol_select_mode = 0;
        sol_beep_count = 0;
        inp_break = inp_back = inp_pending_key = 0;
        drw_modified = 0;
    }
    void TearDown() override
    {
        v3d_input_source = nullptr;
        win_gc_xor_a = kept_xor;
        while (v3d_markers) v3d_marker(v3d_markers->number, -1, 0, nullptr);
        View::TearDown();
    }
};

TEST_F(Input, SegmentMeetsRectangle)
{
    const int32_t r[4] = {10, 10, 20, 20};
    struct Case {
        int32_t s[4];
        int meets;
    } cases[] = {
        {{12, 12, 18, 18}, 1},   // wholly inside
        {{0, 15, 30, 15}, 1},    // straight across
        {{0, 0, 30, 30}, 1},     // the diagonal through both corners
        {{0, 25, 25, 0}, 1},     // across a corner region
        {{0, 9, 9, 0}, 0},       // past the lower left corner
        {{21, 0, 21, 30}, 0},    // beside the right edge
        {{15, 0, 15, 10}, 1},    // ends on the edge
        {{0, 28, 28, 21}, 0},    // above, falling short of the rectangle
    };
    for (const Case& c : cases) EXPECT_EQ(v3d_seg_meets_rect(c.s, r), c.meets) << c.s[0] << "," << c.s[1] << " " << c.s[2] << "," << c.s[3];
}

TEST_F(Input, NewerOfTwoOverlappingSolidsIsPicked)
{
    SolidRecord* old_block = block(0, 0, 20);
    SolidRecord* new_block = block(0, 0, 10);
    draw_all();
    SolidRecord* s = nullptr;
    // The shared corner edge at x = 0: both blocks have it.
    EXPECT_GE(sol_edge_at_pixel(&s, px_of(0), row_of(5), 0), 0);
    EXPECT_EQ(s, new_block);
    // Only the old block has the edge at x = 20.
    EXPECT_GE(sol_edge_at_pixel(&s, px_of(20), row_of(15), 0), 0);
    EXPECT_EQ(s, old_block);
    // A blocked or hidden solid is passed over.
    new_block->display_flags = (new_block->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_BLOCKED;
    EXPECT_GE(sol_edge_at_pixel(&s, px_of(0), row_of(5), 0), 0);
    EXPECT_EQ(s, old_block);
    old_block->state_flags |= SOL_ST_HIDDEN;
    EXPECT_EQ(sol_edge_at_pixel(&s, px_of(0), row_of(5), 0), -1);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(sol_edge_at_pixel(&s, px_of(10), row_of(10), 0), -1);
}

TEST_F(Input, PointerOnAnOutlineSegmentPicksTheFaceFacingTheViewer)
{
    block(0, 0, 20);
    draw_all();
    // The left edge of the top face lies on column 100; offsets -1 and 0
    // count as on the line, +3 lies inside the face.
    for (int off : {-1, 0, 3}) {
        SolidRecord* s = nullptr;
        MeshFace* f = nullptr;
        EXPECT_GE(sol_face_at_pixel(&s, &f, 100 + off, 300), 0) << off;
        ASSERT_NE(f, nullptr) << off;
        EXPECT_GT(f->normal.z, 0.5) << off;
    }
    SolidRecord* s = nullptr;
    MeshFace* f = nullptr;
    EXPECT_EQ(sol_face_at_pixel(&s, &f, 300, 300), -1);   // far from every outline
}

// Picks look at the pixels of the last display update: after the view
// window moves and the solids are shown again, an edge and a face are found
// where they are now (outside where the solid was) and nothing where they
// were; a solid hidden after that is passed over.
TEST_F(Input, PicksFindTheSolidWhereTheLastDisplayShowsIt)
{
    SolidRecord* b = block(0, 0, 5);
    draw_all();
    SolidRecord* s = nullptr;
    MeshFace* f = nullptr;
    ASSERT_GE(sol_edge_at_pixel(&s, px_of(0), row_of(2), 0), 0);
    ASSERT_GE(sol_face_at_pixel(&s, &f, px_of(0) + 3, row_of(2)), 0);
    // The window 10 to the left: model x shows where x + 10 was.
    v3d_set_window(-15, -5, 15, 25);
    draw_all();
    struct Case {
        double x;
        bool there;
    } cases[] = {{0, false}, {10, true}, {15, true}, {5, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(sol_edge_at_pixel(&s, px_of(c.x), row_of(2), 0) >= 0, c.there) << c.x;
        EXPECT_EQ(s, c.there ? b : nullptr) << c.x;
        int inside = c.x == 15 ? -3 : 3;
        EXPECT_EQ(sol_face_at_pixel(&s, &f, px_of(c.x) + inside, row_of(2)) >= 0, c.there) << c.x;
        if (c.there) {
            EXPECT_GT(f ? f->normal.z : 0, 0.5) << c.x;
        }
    }
    b->state_flags |= SOL_ST_HIDDEN;
    EXPECT_EQ(sol_edge_at_pixel(&s, px_of(10), row_of(2), 0), -1);
    EXPECT_EQ(sol_face_at_pixel(&s, &f, px_of(10) + 3, row_of(2)), -1);
}

TEST_F(Input, TagAlongAnEdgeAndTheSnappedPoint)
{
    block(0, 0, 20);
    draw_all();
    struct Case {
        double x;
        uint8_t tag;
    } cases[] = {{0.1, 'E'}, {0.35, 'E'}, {5, 0}, {10, 'M'}, {10.3, 'M'}, {14, 0}, {19.8, 'E'}};
    int y = row_of(0);
    for (const Case& c : cases) {
        sol_hover_edge(px_of(c.x), y, 0);
        EXPECT_NE(sol_hover.solid, nullptr) << c.x;
        EXPECT_EQ(sol_hover.tag_letter, c.tag) << c.x;
    }
    sol_hover_clear();
    // Space with 'E' shown takes that end exactly, elsewhere the nearest point.
    double p[3];
    snap(0.2, 0, ' ');
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_DOUBLE_EQ(p[0], 0);
    EXPECT_DOUBLE_EQ(p[1], 0);
    snap(6, 0, ' ');
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_NEAR(p[0], 6, 0.06);
    EXPECT_NEAR(p[1], 0, 1e-9);
    // Letters on the same edge: the middle, the end nearer the pointer.
    snap(6, 0, 'm');
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_NEAR(p[0], 10, 1e-9);
    snap(16, 0, 'e');
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_NEAR(p[0], 20, 1e-9);
    // No edge under the pointer: message and the input goes on.
    messages().clear();
    key(' ');
    key(27);
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(Input, HighlightsAreRemovedWithoutARedraw)
{
    block(0, 0, 20);
    block(30, 0, 10);   // off the window's right half: x 30 is column 700
    draw_all();
    std::vector<uint32_t> before = snapshot();
    uint32_t on_edge = rgb_at(px_of(10), row_of(20));
    sol_hover_solid(px_of(0), row_of(10));
    ASSERT_NE(sol_hover.solid, nullptr);
    // The box seen square on: its front and back edges lie on each other
    // and show the highlight once, not wiped out by a second copy.
    EXPECT_NE(rgb_at(px_of(10), row_of(20)), on_edge);
    EXPECT_NE(snapshot(), before);
    sol_hover_solid(300, 300);   // nothing there: the highlight goes
    EXPECT_EQ(sol_hover.solid, nullptr);
    EXPECT_EQ(snapshot(), before);
    sol_hover_edge(px_of(10), row_of(0), 0);
    EXPECT_EQ(sol_hover.tag_letter, 'M');
    EXPECT_NE(snapshot(), before);
    sol_hover_edge(px_of(12), row_of(0), 0);   // the tag goes, the edge stays
    sol_hover_clear();
    EXPECT_EQ(snapshot(), before);
    sol_hover_face(px_of(5), row_of(0));
    sol_hover_clear();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Input, MarkersAreNumberedFromOneAndRemovedInPlace)
{
    block(0, 0, 20);
    draw_all();
    uint32_t edge_pixel = rgb_at(px_of(20), row_of(10));
    Point3D p = {5, 5, 0}, q = {10, 10, 0};
    int a = v3d_marker(0, 1, 1, &p);
    int b = v3d_marker(0, 1, 1, &q);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(rgb_at(px_of(5) - 6, row_of(5)), MARKER);
    v3d_marker(a, 0, 0, nullptr);
    EXPECT_EQ(rgb_at(px_of(5) - 6, row_of(5)), WHITE);
    EXPECT_EQ(rgb_at(px_of(10) - 6, row_of(10)), MARKER);   // the other stays
    EXPECT_EQ(rgb_at(px_of(20), row_of(10)), edge_pixel);
    EXPECT_EQ(v3d_marker(0, 1, 1, &p), 3);
    v3d_marker(b, -1, 0, nullptr);
    v3d_marker(3, -1, 0, nullptr);
    EXPECT_EQ(v3d_markers, nullptr);
}

TEST_F(Input, MiddleOfTwoPointsBrokenOffOrSteppedBack)
{
    block(0, 0, 20);
    draw_all();
    double p[3];
    // B, first point, then Esc at the second: no marker, the input ends.
    key('B');
    snap(0.2, 0, ' ');
    key(27);
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
    EXPECT_EQ(v3d_markers, nullptr);
    // Delete during the first point of B returns to the main prompt.
    inp_break = 0;
    key('B');
    key(127);
    snap(19.8, 0, ' ');
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(inp_back, 0);
    EXPECT_DOUBLE_EQ(p[0], 20);
    // B through: the mean.
    key('B');
    snap(0.2, 0, ' ');
    snap(19.8, 0, ' ');
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_DOUBLE_EQ(p[0], 10);
    EXPECT_EQ(v3d_markers, nullptr);
}

TEST_F(Input, DigitPrefixesOfTheKeyReader)
{
    struct Case {
        std::vector<int> keys;
        int code;
    } cases[] = {{{'2', 'P'}, 336}, {{'5', 'R'}, 1106}, {{'1', '1'}, 561}, {{'x'}, 'x'}, {{'6', 'e'}, 1536 + 'e'}};
    for (const Case& c : cases) {
        for (int k : c.keys) key(k);
        int x, y, code = 0;
        v3d_get_key(&x, &y, &code);
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(Input, SelectionKeys)
{
    SolidRecord* c = block(0, 0, 4);
    SolidRecord* b = block(8, 0, 4);
    SolidRecord* a = block(16, 0, 4);   // the newest
    draw_all();
    // Enter with nothing selected beeps and waits; picks; Enter.
    key(13);
    at(16, 2, ' ');
    at(0, 2, ' ');
    at(0, 2, ' ');   // blocked after the first pick: nothing there
    key(13);
    messages().clear();
    sol_select("select", 31, 0, 0);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(sol_beep_count, 1);
    EXPECT_EQ(messages().size(), 1u);   // the blocked solid cannot be picked twice
    EXPECT_EQ(sol_selected_count, 2);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(b->selected, 0);
    EXPECT_EQ(c->selected, 2);
    EXPECT_EQ(a->display_flags & SOL_DSP_BLOCKED, 0);   // pickable again after the selection
    // A, then Delete takes the A back, X turns to removing and a pick removes.
    sol_clear_marks(1);
    key('A');
    key(127);
    at(8, 2, ' ');
    at(16, 2, ' ');
    key('X');
    at(8, 2, ' ');
    key(13);
    sol_select("select", 31, 0, 0);
    EXPECT_EQ(sol_selected_count, 1);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(b->selected, 0);
    EXPECT_EQ(c->selected, 0);
    // Esc after several picks leaves nothing selected, the old selection too.
    at(8, 2, ' ');
    at(0, 2, ' ');
    key(27);
    sol_select("select", 31, 0, 0);
    EXPECT_EQ(sys_go_on, 0);
    for (SolidRecord* s : {a, b, c}) {
        EXPECT_EQ(s->selected, 0);
        EXPECT_EQ(s->state_flags & (SOL_ST_SELECTED | SOL_ST_PICKED_PART), 0);
    }
    // Delete at the start steps back; X with nothing selected and A
    // without its option beep.
    inp_break = 0, sol_beep_count = 0;
    key('X');
    key('A');
    key(127);
    sol_select("select", 16, 0, 0);
    EXPECT_EQ(inp_back, 1);
    EXPECT_EQ(sol_beep_count, 2);
    EXPECT_EQ(sol_select_mode, 0);
}

TEST_F(Input, TheGroupChoiceTakesTheChosenGroupsSolidsAsItsMemberFlagsSay)
{
    SolidRecord* b = block(8, 0, 4);
    SolidRecord* a = block(16, 0, 4);
    draw_all();
    static SolidRecord* member;
    static int flags, chosen;
    member = b;
    sol_host.named_or_attr = [] { return 1; };
    sol_host.choose_group = [](int* member_flags) {
        if (!chosen) return 0;
        member->pick_flags |= 0x20;
        *member_flags = flags;
        return 1;
    };
    struct Case {
        int options, flags, chosen;
        bool taken;
        size_t messages;
    } cases[] = {
        {16, 2, 1, true, 0},    // whole combinations by the group's flags
        {16, 0, 1, true, 0},    // a stand-alone member is its whole chain
        {16, 2, 0, false, 1},   // nothing chosen: message 5880
    };
    for (const Case& c : cases) {
        flags = c.flags, chosen = c.chosen;
        messages().clear();
        sol_clear_marks(1);
        key('W');
        at(16, 2, ' ');
        key(13);
        sol_select("select", c.options, 0, 0);
        EXPECT_EQ(b->selected != 0, c.taken) << c.options << " " << c.flags;
        EXPECT_EQ(a->selected != 0, true);
        EXPECT_EQ(messages().size(), c.messages);
        EXPECT_EQ(b->pick_flags & 0x20, 0);
    }
    // No named group: message 5879 and no choice.
    sol_host.named_or_attr = nullptr;
    messages().clear();
    key('W');
    key(27);
    sol_select("select", 16, 0, 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], msg_text(MSG(5879)));
    sol_host.choose_group = nullptr;
}

TEST_F(Input, WindowRules)
{
    SolidRecord* inside = block(2, 2, 4);
    SolidRecord* across = block(10, 2, 10);
    SolidRecord* away = block(22, 20, 2);
    SolidRecord* edgeless = block(0, 15, 2);
    draw_all();
    EdgeList* e = edgeless->edges;
    for (int i = 0; i < e->n_edges; i++) e->flags[i] &= ~1;   // shown without a visible edge
    // The window (1, 1)-(12, 8) in pixels with rows from the bottom.
    int32_t rect[4] = {px_of(1), H - row_of(1), px_of(12), H - row_of(8)};
    struct Case {
        int rule;
        bool inside, across, away, edgeless;
    } cases[] = {
        {1, true, false, false, true},   // R
        {2, true, true, false, false},   // I
        {3, false, true, true, true},    // U
        {4, false, false, true, true},   // O
    };
    for (const Case& c : cases) {
        for (SolidRecord* s = sol_list_head; s; s = s->next) s->pick_flags = 0;
        sol_window_mark(rect, c.rule);
        EXPECT_EQ((inside->pick_flags & 0x20) != 0, c.inside) << c.rule;
        EXPECT_EQ((across->pick_flags & 0x20) != 0, c.across) << c.rule;
        EXPECT_EQ((away->pick_flags & 0x20) != 0, c.away) << c.rule;
        EXPECT_EQ((edgeless->pick_flags & 0x20) != 0, c.edgeless) << c.rule;
    }
}

TEST_F(Input, WalkOfTheSelection)
{
    SolidRecord* a = block(0, 0, 4);
    SolidRecord* b = block(8, 0, 4);
    a->selected = 2, b->selected = 1, sol_selected_count = 2;
    SolidRecord* s = nullptr;
    ASSERT_EQ(sctmp3(1, &s, 7), 1);
    EXPECT_EQ(s, b);
    sol_input_reset();   // a walk left open is closed by the per-command reset
    ASSERT_EQ(sctmp3(1, &s, 8), 1);
    EXPECT_EQ(s, a);
    EXPECT_EQ(sctmp3(1, &s, 8), 0);
    EXPECT_EQ(sol_selected_count, 0);
}

// The move engine on a selected block.
struct Move : Input {
    MoveEntry* list = nullptr;
    int count = 0;
    SolidRecord* ref = nullptr;
    SolidRecord* s = nullptr;
    void SetUp() override
    {
        Input::SetUp();
        s = block(0, 0, 20);
        draw_all();
        s->selected = 1, s->state_flags |= SOL_ST_SELECTED, sol_selected_count = 1;
        drw_modified = 0;
        ASSERT_EQ(sol_move_collect(&list, &count, &ref, 1, 1), 0);
        ASSERT_EQ(ref, s);
    }
    void TearDown() override
    {
        free(list);
        Input::TearDown();
    }
    Point3D origin() { return sol_move_origin(s); }
};

TEST_F(Move, StepsUndoAndCancelRestoreExactly)
{
    Transform3D start = s->placement;
    Point3D o = origin();
    Point3D small = {o.x + 0.009, o.y - 0.009, o.z + 0.005};
    sol_move_apply(MOVE_TO_POINT, list, count, ref, &small, 0, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_EQ(memcmp(&list[0].current, &start, sizeof start), 0);   // below 0.01: nothing
    Point3D to = {o.x + 5, o.y, o.z};
    sol_move_apply(MOVE_TO_POINT, list, count, ref, &to, 0, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_NEAR(origin().x, o.x + 5, 1e-9);
    Point3D axis[2] = {{0, 0, 0}, {0, 0, 1}};
    sol_move_apply(MOVE_ROTATE, list, count, ref, nullptr, 1.5707963267948966, axis, nullptr, nullptr, 0, 1);
    Point3D turned = origin();
    EXPECT_NEAR(turned.x, -o.y, 1e-9);
    EXPECT_NEAR(turned.y, o.x + 5, 1e-9);
    // '=' takes the turn back, a second '=' makes it again.
    sol_move_apply(MOVE_UNDO, list, count, ref, nullptr, 0, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_NEAR(origin().x, o.x + 5, 1e-9);
    sol_move_apply(MOVE_UNDO, list, count, ref, nullptr, 0, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_NEAR(origin().x, turned.x, 1e-9);
    EXPECT_NEAR(origin().y, turned.y, 1e-9);
    // Cancel: every placement as it was, the drawing not marked changed.
    sol_move_finish(list, count, 0, 0);
    EXPECT_EQ(memcmp(&s->placement, &start, sizeof start), 0);
    EXPECT_EQ(s->edit_flags & SOL_ED_HELD, 0);
    EXPECT_EQ(drw_modified, 0);
    EXPECT_NEAR(origin().x, o.x, 1e-12);
}

TEST_F(Move, AHeldSolidIsShownWhereItsStepsTookItWhileItsMeshStaysPut)
{
    const std::vector<Point3D> saved(s->vertices, s->vertices + s->vertex_count);
    auto expect_shown_at = [&](double dx, double dy, double dz) {
        v3d_project_all();
        ASSERT_NE(s->proj_vertices, nullptr);
        for (int i = 0; i < s->vertex_count; i++) {
            if (!(s->vertex_marks[i] & 1)) continue;
            EXPECT_EQ(memcmp(&s->vertices[i], &saved[i], sizeof(Point3D)), 0) << i;
            Point3D q = {saved[i].x + dx, saved[i].y + dy, saved[i].z + dz};
            v3d_point_to_view(&q);
            EXPECT_NEAR(s->proj_vertices[i].x, q.x, 1e-9) << i;
            EXPECT_NEAR(s->proj_vertices[i].y, q.y, 1e-9) << i;
            EXPECT_NEAR(s->proj_vertices[i].z, q.z, 1e-9) << i;
        }
    };
    Point3D o = origin();
    Point3D to = {o.x + 5, o.y - 3, o.z + 2};
    sol_move_apply(MOVE_TO_POINT, list, count, ref, &to, 0, nullptr, nullptr, nullptr, 0, 1);
    ASSERT_NE(s->edit_flags & SOL_ED_HELD, 0);
    expect_shown_at(5, -3, 2);
    sol_move_finish(list, count, 0, 0);
    expect_shown_at(0, 0, 0);
}

TEST_F(Move, AligningWithTheOppositeDirectionMakesAHalfTurn)
{
    Point3D same[2] = {{0, 0, 0}, {1, 0, 0}};
    Point3D opposite[2] = {{0, 0, 0}, {-1, 0, 0}};
    Point3D x_before = s->frame_points[5];
    sol_move_apply(MOVE_ALIGN, list, count, ref, nullptr, 0, same, nullptr, ref, 'x', 1);
    Point3D o0 = origin(), x_same = s->frame_points[5];
    sol_xf_apply_own_point(s, &x_same.x, &x_same.y, &x_same.z);
    EXPECT_NEAR(x_same.x, x_before.x, 1e-12);   // already parallel: nothing
    EXPECT_NEAR(o0.x, s->frame_points[4].x, 1e-12);
    EXPECT_EQ(sol_move_apply(MOVE_ALIGN, list, count, ref, nullptr, 0, opposite, nullptr, ref, 'x', 1), -1);
    messages().clear();
    sol_move_apply(MOVE_ALIGN, list, count, ref, nullptr, 0, opposite, nullptr, ref, 'x', 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], msg_text(MSG(4444)));
    Point3D o = origin(), xe = s->frame_points[5];
    sol_xf_apply_own_point(s, &xe.x, &xe.y, &xe.z);
    EXPECT_NEAR(xe.x - o.x, -(x_before.x - s->frame_points[4].x), 1e-9);
}

TEST_F(Move, CommitMovesTheMeshAndOneUndoTakesItBack)
{
    sol_undo_step++;
    sol_undo_open = sol_undo_step;
    Point3D v0 = s->vertices[0];
    Point3D o = origin();
    Point3D to = {o.x, o.y + 7, o.z};
    sol_move_apply(MOVE_TO_POINT, list, count, ref, &to, 0, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_DOUBLE_EQ(s->vertices[0].y, v0.y);   // the mesh stays until the commit
    sol_move_commit(0, list, count, 0, nullptr, 0);
    sol_undo_open = 0;
    EXPECT_NEAR(s->vertices[0].y, v0.y + 7, 1e-9);
    EXPECT_EQ(drw_modified, 1);
    EXPECT_EQ(s->selected, 0);
    sol_undo_redo(0);
    EXPECT_NEAR(s->vertices[0].y, v0.y, 1e-9);
    EXPECT_NEAR(s->vertices[0].x, v0.x, 1e-9);
}

// 'n': the frame origin goes to the point given, where it is seen during
// the move, and stays there with the commit.
TEST_F(Move, ANewFrameOriginIsWhereThePointWasGiven)
{
    Point3D o = origin();
    Point3D to = {o.x + 5, o.y, o.z};
    sol_move_apply(MOVE_TO_POINT, list, count, ref, &to, 0, nullptr, nullptr, nullptr, 0, 1);
    Point3D p = {to.x + 3, to.y + 4, to.z - 2};
    sol_move_set_origin(s, &p, list, count);
    Point3D seen = origin();
    EXPECT_NEAR(seen.x, p.x, 1e-9);
    EXPECT_NEAR(seen.y, p.y, 1e-9);
    EXPECT_NEAR(seen.z, p.z, 1e-9);
    // The x axis point of the new frame lies one axis length along x.
    Point3D xe = s->frame_points[5];
    sol_xf_apply_own_point(s, &xe.x, &xe.y, &xe.z);
    EXPECT_NEAR(xe.x - seen.x, sol_frame_axis_length(), 1e-9);
    sol_move_commit(0, list, count, 0, nullptr, 0);
    EXPECT_NEAR(s->frame_points[4].x, p.x, 1e-9);
    EXPECT_NEAR(s->frame_points[4].y, p.y, 1e-9);
    EXPECT_NEAR(s->frame_points[4].z, p.z, 1e-9);
}

// The display during a move: the other solids blocked by 0x2 are pickable
// again after 0x4; the moving ones follow bit 0x1.
TEST_F(Move, TheOtherSolidsAreBlockedAndFreedAgain)
{
    SolidRecord* other = block(40, 0, 10);
    draw_all();
    ASSERT_TRUE(other->display_flags & SOL_DSP_PICKABLE);
    sol_move_show(0);
    EXPECT_FALSE(s->display_flags & SOL_DSP_PICKABLE);
    EXPECT_TRUE(other->display_flags & SOL_DSP_PICKABLE);
    sol_move_show(1 | 2);
    EXPECT_TRUE(s->display_flags & SOL_DSP_PICKABLE);
    EXPECT_FALSE(other->display_flags & SOL_DSP_PICKABLE);
    EXPECT_TRUE(other->display_flags & SOL_DSP_BLOCKED);
    sol_move_show(4 | 1);
    EXPECT_TRUE(other->display_flags & SOL_DSP_PICKABLE);
    EXPECT_FALSE(other->display_flags & (SOL_DSP_BLOCKED | SOL_DSP_KEEP_B));
}

// Stored positions: a point for the frame origin, then an axis in the
// opposite direction of the reference's x axis: half a turn about y.
TEST_F(Move, StoredPositionsAreAppliedAndCommitted)
{
    sol_move_finish(list, count, 0, 0);
    s->selected = 1, s->state_flags |= SOL_ST_SELECTED, sol_selected_count = 1;
    StoredPosition turn = {1, MOVE_ALIGN, {}, {{0, 0, 0}, {-1, 0, 0}}, 0, {'x', 0}, nullptr};
    StoredPosition at = {1, MOVE_TO_POINT, {40, 30, 20}, {}, 0, {0, 0}, &turn};
    StoredPosition skipped = {2, MOVE_TO_POINT, {-99, 0, 0}, {}, 0, {0, 0}, &at};
    sol_stored_positions = &skipped;
    sol_apply_stored_positions();
    sol_stored_positions = nullptr;
    Point3D o = origin();
    EXPECT_NEAR(o.x, 40, 1e-9);
    EXPECT_NEAR(o.y, 30, 1e-9);
    EXPECT_NEAR(o.z, 20, 1e-9);
    Point3D xe = s->frame_points[5];
    EXPECT_NEAR(xe.x - o.x, -sol_frame_axis_length(), 1e-9);
    EXPECT_EQ(s->edit_flags & SOL_ED_HELD, 0);
    EXPECT_EQ(drw_modified, 1);
}

// The drags: a rotating one turns the solids, and the drag point with its
// marker, by the turn from the drag point to the target about the axis; a
// shifting one follows the target along the axis only; '=' takes back the
// whole drag.
TEST_F(Move, DragsTurnToTheTargetAboutTheAxisAndShiftAlongIt)
{
    const double L = sol_frame_axis_length();
    auto x_end = [&] {
        Point3D p = s->frame_points[5];
        sol_xf_apply_own_point(s, &p.x, &p.y, &p.z);
        Point3D o = origin();
        return Point3D{p.x - o.x, p.y - o.y, p.z - o.z};
    };
    ASSERT_NEAR(x_end().x, L, 1e-9);
    Point3D o = origin();
    Point3D axis[2] = {o, {o.x, o.y, o.z + 1}};
    double angles[2];
    sol_dir_angles(angles, axis);
    Point3D point = {o.x + 10, o.y, o.z};
    int marker = v3d_marker(0, 1, 1, &point);
    auto marked = [&] {
        for (Marker3D* m = v3d_markers; m; m = m->next)
            if (m->number == marker) return m->world[0];
        return Point3D{0, 0, 0};
    };
    sol_move_apply_drag(2, MOVE_ROTATE_DRAG, list, count, nullptr, axis, ref, marker, &point, angles);
    Point3D target = {o.x, o.y + 3, o.z + 4};   // a quarter turn round, higher up
    sol_move_apply_drag(2, MOVE_TO_POINT, list, count, &target, axis, ref, marker, &point, angles);
    EXPECT_NEAR(x_end().x, 0, 1e-9);
    EXPECT_NEAR(x_end().y, L, 1e-9);
    EXPECT_NEAR(point.x, o.x, 1e-9);
    EXPECT_NEAR(point.y, o.y + 10, 1e-9);
    EXPECT_NEAR(point.z, o.z, 1e-9);
    EXPECT_NEAR(marked().x, point.x, 1e-12);
    EXPECT_NEAR(marked().y, point.y, 1e-12);
    // The pointer's turn by a given angle, the marker with it.
    Point3D turn = {3.14159265358979323846 / 2, 0, 0};
    sol_move_apply_drag(2, MOVE_ROTATE_BY, list, count, &turn, axis, ref, marker, &point, angles);
    EXPECT_NEAR(x_end().x, -L, 1e-9);
    EXPECT_NEAR(point.x, o.x - 10, 1e-9);
    EXPECT_NEAR(marked().x, o.x - 10, 1e-9);
    sol_move_apply(MOVE_UNDO, list, count, ref, nullptr, 0, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_NEAR(x_end().x, L, 1e-9);
    EXPECT_NEAR(x_end().y, 0, 1e-9);
    // Along the diagonal of x and y: only that part of the way to the target.
    Point3D diagonal[2] = {{0, 0, 0}, {1, 1, 0}};
    sol_dir_angles(angles, diagonal);
    sol_move_apply_drag(1, MOVE_SHIFT_DRAG, list, count, nullptr, diagonal, ref, 0, nullptr, angles);
    Point3D off = {o.x + 3, o.y + 1, o.z + 7};
    sol_move_apply_drag(1, MOVE_TO_POINT, list, count, &off, diagonal, ref, 0, nullptr, angles);
    Point3D moved = origin();
    EXPECT_NEAR(moved.x, o.x + 2, 1e-9);
    EXPECT_NEAR(moved.y, o.y + 2, 1e-9);
    EXPECT_NEAR(moved.z, o.z, 1e-9);
    sol_move_apply(MOVE_UNDO, list, count, ref, nullptr, 0, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_NEAR(origin().x, o.x, 1e-9);
}

// The tool with scripted keys: snaps give targets, '=' steps back, Enter
// commits, the copy mode refuses Enter until a new step.
TEST_F(Input, ToolStepsCopiesAndCancel)
{
    SolidRecord* s = block(0, 0, 4);
    block(10, 10, 6);   // a target to snap to
    draw_all();
    drw_modified = 0;
    s->selected = 1, sol_selected_count = 1;
    Point3D v0 = s->vertices[0];
    // Esc after a step: back where it was, nothing changed.
    snap(16, 10, ' ');   // the end of the second block's lower edge
    key('=');
    key('=');
    key(27);
    EXPECT_EQ(sol_move_interactive(MSG(3657), 0, 0, nullptr), 0);
    EXPECT_DOUBLE_EQ(s->vertices[0].x, v0.x);
    EXPECT_EQ(s->edit_flags & SOL_ED_HELD, 0);
    EXPECT_EQ(drw_modified, 0);
    // Copy mode: a step, Enter leaves a copy; Enter again is refused.
    int before = 0;
    for (SolidRecord* t = sol_list_head; t; t = t->next) before++;
    s->selected = 1, sol_selected_count = 1, sol_beep_count = 0;
    key('+');
    snap(10.1, 10, ' ');
    key(13);
    key(13);
    key(27);
    EXPECT_EQ(sol_move_interactive(MSG(3657), 0, 0, nullptr), 1);
    EXPECT_EQ(sol_beep_count, 1);
    int after = 0;
    for (SolidRecord* t = sol_list_head; t; t = t->next) after++;
    EXPECT_EQ(after, before + 1);
    // The original went to the target, its copy stayed where it was.
    Point3D o = sol_move_origin(s);
    EXPECT_NEAR(o.x, 10, 1e-9);
    EXPECT_NEAR(sol_list_head->vertices[0].x, v0.x, 1e-9);
    // '*' is refused for a Boolean tool body.
    s->selected = 1, sol_selected_count = 1, sol_beep_count = 0;
    key('*');
    key(27);
    sol_move_interactive(MSG(3657), 0, 2, nullptr);
    EXPECT_EQ(sol_beep_count, 1);
}

// A rotating drag about the reference's z axis (5 then w): a point snapped
// a quarter turn round the axis from the drag point turns the solid by 90
// degrees, and Enter ends the drag, the next Enter keeps the turn.
TEST_F(Input, RotatingDragTurnsTheSolidToAPointRoundTheAxis)
{
    SolidRecord* s = block(0, 0, 4);
    block(-3, 10, 6);   // the middle of its lower edge is a quarter turn round from (2, 0)
    draw_all();
    drw_modified = 0;
    s->selected = 1, sol_selected_count = 1;
    Point3D o = sol_move_origin(s);
    key('5');
    key('w');
    snap(2, 0, 'c');       // the drag point: the middle of the moving block's lower edge
    snap(-1.5, 10, 'c');   // the target
    key(13);               // ends the drag
    key(13);               // commits
    EXPECT_EQ(sol_move_interactive(MSG(3657), 0, 0, nullptr), 1);
    Point3D x_end = s->frame_points[5], seen = s->frame_points[4];
    EXPECT_NEAR(seen.x, o.x, 1e-9);
    EXPECT_NEAR(seen.y, o.y, 1e-9);
    EXPECT_NEAR(x_end.x - seen.x, 0, 1e-9);
    EXPECT_NEAR(x_end.y - seen.y, sol_frame_axis_length(), 1e-9);
    EXPECT_EQ(drw_modified, 1);
}

// The pointer in a rotating drag turns the solid a degree for each pixel
// it goes up or down, once two motions go the same way; '=' then takes back
// the whole drag.
TEST_F(Input, PointerInARotatingDragTurnsADegreeAPixel)
{
    SolidRecord* s = block(0, 0, 4);
    draw_all();
    const double L = sol_frame_axis_length(), PI = 3.14159265358979323846;
    for (bool undo : {true, false}) {   // the drag taken back leaves the edge for the next drag point
        s->selected = 1, sol_selected_count = 1;
        Point3D before = s->frame_points[5];
        double turned = std::atan2(before.y - s->frame_points[4].y, before.x - s->frame_points[4].x);
        key('5');
        key('w');
        snap(2, 0, 'c');
        at(20, 20);
        events().push_back({px_of(20), row_of(20), ' '});
        events().push_back({px_of(20), row_of(20) - 10, ' '});   // the first motion sets the way only
        events().push_back({px_of(20), row_of(20) - 30, ' '});
        events().push_back({px_of(20), row_of(20) - 35, ' '});
        events().push_back({px_of(20), row_of(20) - 30, ' '});   // the other way: not taken
        key(13);
        if (undo) key('=');
        key(13);
        EXPECT_EQ(sol_move_interactive(MSG(3657), 0, 0, nullptr), 1);
        Point3D x_end = s->frame_points[5], o = s->frame_points[4];
        double expected = turned + (undo ? 0 : 25 * PI / 180);
        EXPECT_NEAR(x_end.x - o.x, L * std::cos(expected), 1e-9) << undo;
        EXPECT_NEAR(x_end.y - o.y, L * std::sin(expected), 1e-9) << undo;
    }
}

// A cached picture of the view, valid as one the display had taken.
void give_cache()
{
    v3d_drop_image_cache(0);
    v3d_image_cache = XCreatePixmap(area().display, area().pixmap, W + 1, H + 1, 24);
    v3d_image_state = 5;
    v3d_cache_mark = win_registry_count;
}

// What the tool shows when each scripted event is handed out: the
// reference's frame origin, the markers and whether a cached picture is
// kept (with cache_each, one is given again with every event).
struct Seen {
    Point3D origin;
    int markers;
    bool cache;
    bool prompted;   // the prompt was printed since the last event
};
SolidRecord* watched;
bool cache_each;
std::vector<Seen>& seen()
{
    static std::vector<Seen> v;
    return v;
}
int watching(int* x, int* y, int* key)
{
    int markers = 0;
    for (Marker3D* m = v3d_markers; m; m = m->next) markers++;
    seen().push_back({sol_move_origin(watched), markers, v3d_image_cache != nullptr, prompt_lines[0][0] != 0});
    std::memset(prompt_lines, 0, sizeof prompt_lines);
    if (cache_each) give_cache();
    return scripted(x, y, key);
}

// The prompt is printed again before every key but after a drag step at
// the pointer, where it stands as it was.
TEST_F(Input, TheDragStepsLeaveThePromptAsItStands)
{
    SolidRecord* s = block(0, 0, 4);
    draw_all();
    watched = s;
    v3d_input_source = watching;
    s->selected = 1, sol_selected_count = 1;
    events().clear();
    seen().clear();
    key('4');
    key('x');
    at(8, 12, ' ');    // drag steps
    at(9, 12, ' ');
    key('q');          // ends the drag
    key(27);
    EXPECT_EQ(sol_move_interactive(MSG(3657), 0, 0, nullptr), 0);
    ASSERT_EQ(seen().size(), 6u);
    // '4' and 'x' are read as one key; the steps and the key after them
    // find the prompt as the first step left it.
    const bool prompted[] = {true, false, true, false, false, true};
    for (size_t i = 0; i < 6; i++) EXPECT_EQ(seen()[i].prompted, prompted[i]) << i;
}

// A key during a shift drag along the reference's x axis (4 then x): the
// point keys keep the drag, any other key ends it, with a digit prefix too,
// and removes its marker; the pointer then moves the solid no more.  '2' then 'c' is a code whose low byte is the point key 'c'.
TEST_F(Input, KeysDuringADragEndItOrKeepIt)
{
    struct Case {
        std::vector<int> keys;
        bool kept;
    } cases[] = {
        {{'q'}, false}, {{'1', 13}, false}, {{'2', 'c'}, false}, {{'4', 'q'}, false},
        {{'6', 'z'}, false}, {{'c'}, true}, {{'O'}, true},
    };
    SolidRecord* s = block(0, 0, 4);
    draw_all();
    watched = s;
    v3d_input_source = watching;
    for (const Case& c : cases) {
        s->selected = 1, sol_selected_count = 1;
        Point3D o = sol_move_origin(s);
        events().clear();
        seen().clear();
        key('4');
        key('x');
        for (int k : c.keys) key(k);
        size_t after_keys = 2 + c.keys.size();
        at(8, 12, ' ');   // a drag step off every edge
        key(27);
        EXPECT_EQ(sol_move_interactive(MSG(3657), 0, 0, nullptr), 0);
        ASSERT_EQ(seen().size(), after_keys + 2) << c.keys[0];
        EXPECT_EQ(seen()[after_keys].markers, c.kept ? 1 : 0) << c.keys[0];
        EXPECT_NEAR(seen()[after_keys + 1].origin.x, c.kept ? 8 : o.x, 1e-9) << c.keys[0];
        EXPECT_NEAR(seen()[after_keys + 1].origin.y, o.y, 1e-9) << c.keys[0];
        EXPECT_EQ(v3d_markers, nullptr) << c.keys[0];
    }
}

// A drag started while another runs ends the other first: none of its
// markers stays on the screen, and the new drag moves the solid along its
// own axis.
TEST_F(Input, ANewDragEndsTheRunningOne)
{
    struct Case {
        const char* what;
        std::vector<Event> first;
    } cases[] = {
        {"rotating", {{5, 5, '5'}, {5, 5, 'w'}, {px_of(2.15), row_of(0), 0}, {px_of(2), row_of(0), 0},
                      {px_of(2), row_of(0), 'c'}}},
        {"shifting along y", {{5, 5, '4'}, {5, 5, 'y'}}},
        {"shifting along x", {{5, 5, '4'}, {5, 5, 'x'}}},
    };
    for (const Case& c : cases) {
        SolidRecord* s = block(0, 0, 4);   // the blocks of earlier cases stand at x 8
        draw_all();
        s->selected = 1, sol_selected_count = 1;
        Point3D o = sol_move_origin(s);
        double x_axis[2] = {s->frame_points[5].x - s->frame_points[4].x, s->frame_points[5].y - s->frame_points[4].y};
        for (const Event& e : c.first) events().push_back(e);
        key('4');
        key('x');
        at(8, 12, ' ');
        key(13);   // ends the drag
        key(13);   // commits
        EXPECT_EQ(sol_move_interactive(MSG(3657), 0, 0, nullptr), 1) << c.what;
        EXPECT_EQ(v3d_markers, nullptr) << c.what;
        Point3D moved = sol_move_origin(s);
        EXPECT_NEAR(moved.x, 8, 1e-9) << c.what;
        EXPECT_NEAR(moved.y, o.y, 1e-9) << c.what;
        EXPECT_NEAR(s->frame_points[5].x - s->frame_points[4].x, x_axis[0], 1e-9) << c.what;   // not turned
        EXPECT_NEAR(s->frame_points[5].y - s->frame_points[4].y, x_axis[1], 1e-9) << c.what;
        // Nor on the screen: no pixel in the marker pen, up to the area's
        // last column, where the axis marker runs off.
        int drawn = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) drawn += rgb_at(x, y) == MARKER;
        EXPECT_EQ(drawn, 0) << c.what;
    }
}

// With drags reported as picks, each drag step in a shaded display drops
// the cached picture, which would show the solid where the drag began;
// otherwise the cache is kept until Enter ends the drag.
TEST_F(Input, ShadedDragStepsDropTheCachedPicture)
{
    SolidRecord* s = block(0, 0, 4);
    v3d_display_mode = 3;
    draw_all();
    int kept_opt = sol_move_drag_opt;
    watched = s;
    v3d_input_source = watching;
    cache_each = true;
    for (int opt : {1, 0}) {
        sol_move_drag_opt = opt;
        s->selected = 1, sol_selected_count = 1;
        seen().clear();
        key('4');
        key('x');
        at(8, 12, ' ');
        key(13);
        key(27);
        sol_move_interactive(MSG(3657), 0, 0, nullptr);
        ASSERT_EQ(seen().size(), 5u);
        // After the start of the drag, after its step and after its end.
        EXPECT_EQ(seen()[2].cache, opt == 0) << opt;
        EXPECT_NEAR(seen()[3].origin.x, 8, 1e-9) << opt;
        EXPECT_EQ(seen()[3].cache, opt == 0) << opt;
        EXPECT_FALSE(seen()[4].cache) << opt;
    }
    cache_each = false;
    sol_move_drag_opt = kept_opt;
    v3d_drop_image_cache(0);
    v3d_zbuf_free();
    v3d_display_mode = 0;
}

// The face-on view: the picked face's normal becomes the viewing direction.
TEST_F(Input, FaceOnViewOfAPickedFace)
{
    block(0, 0, 20);
    ViewAngles turned = {0.3, -0.4, 0.2, {0, 0, 0}};
    sol_xf_from_angles(&turned, &v3d_view_xf);
    draw_all();
    // The middle of an edge of the top face: a face is picked there.
    Point3D c = {10, 0, 10};
    v3d_point_to_view(&c);
    int32_t cx = 0, cy = 0;
    ASSERT_EQ(v3d_pixel_round(c.x, c.y, &cx, &cy), 1);
    SolidRecord* s = nullptr;
    MeshFace* f = nullptr;
    ASSERT_GE(sol_face_at_pixel(&s, &f, cx, cy), 0);
    Point3D n = f->normal;
    events().push_back({cx + 1, cy, 0});
    events().push_back({cx, cy, ' '});
    v3d_cmd_face_normal();
    Point3D seen = n;
    sol_xf_rotate_points(&seen, &v3d_view_xf, 1);
    EXPECT_NEAR(seen.x, 0, 1e-9);
    EXPECT_NEAR(seen.y, 0, 1e-9);
    EXPECT_NEAR(seen.z, 1, 1e-9);
    // Esc leaves the view as it is.
    Transform3D kept = v3d_view_xf;
    key(27);
    v3d_cmd_face_normal();
    EXPECT_EQ(memcmp(&kept, &v3d_view_xf, sizeof kept), 0);
}

TEST_F(Input, SelectionModeAndEndingKeys)
{
    block(0, 0, 4);
    draw_all();
    struct Case {
        int options;
        std::vector<int> keys;
        int mode;            // the mode handed back
        int beeps;
        size_t messages;
        int pending;         // the key left for the command loop
    } cases[] = {
        {31, {'S'}, 1, 0, 0, 0},
        {31, {'b'}, 2, 0, 0, 0},
        {31, {'N'}, 4, 0, 0, 0},
        {31, {'S', 't'}, 0, 0, 0, 0},
        {16, {'S', 'B', 'N', 'A'}, 0, 4, 0, 0},   // not offered: beeps, the mode stays
        {31, {'W'}, 0, 0, 1, 0},                   // no groups: a message
        {31, {'?', '#'}, 0, 2, 0, 0},
        {31, {5}, 0, 0, 0, 5},                     // another control key ends the selection
    };
    for (const Case& c : cases) {
        sol_beep_count = 0;
        messages().clear();
        inp_pending_key = 0, inp_break = 0;
        for (int k : c.keys) key(k);
        key(27);
        int mode = sol_select("select", c.options, 0, 0);
        EXPECT_EQ(mode, c.mode) << c.keys[0];
        EXPECT_EQ(sol_beep_count, c.beeps) << c.keys[0];
        EXPECT_EQ(messages().size(), c.messages) << c.keys[0];
        EXPECT_EQ(inp_pending_key, c.pending) << c.keys[0];
        EXPECT_EQ(sys_go_on, 0);
        EXPECT_EQ(sol_select_mode, 0);   // back at its entry value
    }
}

TEST_F(Input, PointKeysOnEdgesAndFrames)
{
    SolidRecord* s = block(0, 0, 20);
    draw_all();
    double p[3];
    // C on a plain edge is its middle; @ asks a circle's reference point.
    snap(5, 0, 'c');
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_NEAR(p[0], 10, 1e-9);
    messages().clear();
    snap(5, 0, '@');
    key(27);
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(sys_go_on, 0);
    // P: the frame origin of a picked solid.
    ASSERT_GT(s->frame_point_count, 4);
    key('P');
    snap(20, 10, ' ');
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_DOUBLE_EQ(p[0], s->frame_points[4].x);
    EXPECT_DOUBLE_EQ(p[1], s->frame_points[4].y);
    EXPECT_DOUBLE_EQ(p[2], s->frame_points[4].z);
    // Enter ends the input where the caller lets it, else it beeps.
    sol_beep_count = 0;
    key(13);
    key(27);
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_EQ(sol_beep_count, 1);
    inp_enter_ends = 1;
    key(13);
    sol_input_point("point", &p[0], &p[1], &p[2]);
    EXPECT_EQ(inp_enter_ends, 2);
    EXPECT_EQ(sys_go_on, 0);
    inp_enter_ends = 0;
}

}  // namespace

// With a selection the prompt goes on after the caller's text with a blank
// before each part it adds: "... is wanted, some selected, ...".
TEST_F(Input, ThePromptWithASelectionHasABlankAfterEachComma)
{
    sol_select_prompt(msg_text(MSG(6122)), 0, 1, 1);
    const std::string line = prompt_lines[0];
    EXPECT_NE(line.find("is wanted, some selected, "), std::string::npos) << line;
}
