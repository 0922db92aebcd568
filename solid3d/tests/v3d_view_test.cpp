// The 3D view on an off-screen drawing area: wireframe, frames, markers,
// the 16-bit pixel guard, the window and its history, regeneration, the
// undo journal, the switch between the views, the drawing contexts and
// the unit conversion.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/msg_catalog.h"
#include "model2d/drw_slots.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/view/edge_list.h"
#include "profile_build.h"
#include "v3d_fixture.h"

using namespace solid_test;
using namespace view_test;

namespace {

// The kernel's extrusion of the square (0, 0)-(20, 20), 10 long, in the list.
SolidRecord* square_block(double x0 = 0, double y0 = 0, double side = 20)
{
    Elems e;
    add_polygon(&e, rect(x0, y0, x0 + side, y0 + side));
    SolidRecord* s = build_solid(SOL_KIND_EXTRUDE, e, 10);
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

int list_length(const ViewHistoryEntry* h)
{
    while (h && h->older) h = h->older;
    int n = 0;
    for (; h; h = h->newer) n++;
    return n;
}

int journal_entries()
{
    int n = 0;
    for (UndoStep3D* e = sol_undo_list; e && e->older; e = e->older) n++;
    return n;
}

void open_step()
{
    sol_undo_open = sol_undo_step = sol_undo_step + 1;
}

}  // namespace

using V3dView = View;

TEST_F(V3dView, SquareBlockLiesOnItsColumnsAndRowsInItsPens)
{
    SolidRecord* s = square_block();
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(v3d_scale_x, 20);
    EXPECT_DOUBLE_EQ(v3d_scale_y, 20);
    draw_all();
    // The four sides: columns 100 and 500, rows 100 and 500.
    for (int k = 120; k <= 480; k += 60) {
        EXPECT_EQ(rgb_at(100, k), SECOND_PEN) << k;
        EXPECT_EQ(rgb_at(500, k), SECOND_PEN) << k;
        EXPECT_EQ(rgb_at(k, 100), SECOND_PEN) << k;
        EXPECT_EQ(rgb_at(k, 500), SECOND_PEN) << k;
    }
    EXPECT_EQ(rgb_at(99, 300), WHITE);
    EXPECT_EQ(rgb_at(101, 300), WHITE);
    EXPECT_EQ(rgb_at(300, 300), WHITE);
    EXPECT_EQ(count_colour(FIRST_PEN), 0);
    EXPECT_TRUE(s->display_flags & SOL_DSP_PICKABLE);

    // Selected, every edge goes to the marked pen.
    blank();
    s->state_flags |= SOL_ST_SELECTED;
    draw_all();
    EXPECT_EQ(rgb_at(100, 300), MARKED);
    EXPECT_EQ(rgb_at(300, 500), MARKED);
    EXPECT_EQ(count_colour(SECOND_PEN), 0);
}

TEST_F(V3dView, ReferenceFrameKeepsItsPixelLengthAtAnyZoom)
{
    SolidRecord* s = square_block();
    ASSERT_NE(s, nullptr);
    ASSERT_GE(s->frame_point_count, 8);
    s->group_flags |= SOL_GRP_FRAME_SHOWN;
    // Its second frame away from the edges, which are drawn over it: at
    // the middle of the top face, the axes 50 mm long.
    Point3D* f = s->frame_points + 4;
    f[0] = {10, 10, 10}, f[1] = {60, 10, 10}, f[2] = {10, 60, 10}, f[3] = {10, 10, 60};
    for (double half : {15.0, 60.0}) {
        blank();
        v3d_set_window(10 - half, 10 - half, 10 + half, 10 + half);
        draw_all();
        // Along each axis drawn on the view plane: ink of the axis pen up to
        // one eighth of the view width (75 pixels), none beyond.
        const Point3D* p = s->proj_frame_points + 4;
        int32_t ox, oy;
        ASSERT_TRUE(v3d_pixel_round(p[0].x, p[0].y, &ox, &oy));
        uint32_t pens[2] = {AXIS_X, AXIS_Y};
        for (int k = 1; k <= 2; k++) {
            double dx = p[k].x - p[0].x, dy = p[k].y - p[0].y, len = std::hypot(dx, dy);
            ASSERT_GT(len, 0);
            auto at = [&](int d) { return rgb_at(ox + (int)std::lround(d * dx / len), oy - (int)std::lround(d * dy / len)); };
            EXPECT_EQ(at(40), pens[k - 1]) << half << " axis " << k;
            EXPECT_EQ(at(73), pens[k - 1]) << half << " axis " << k;
            EXPECT_NE(at(78), pens[k - 1]) << half << " axis " << k;
        }
    }
}

TEST_F(V3dView, FarEdgesAreNotDrawnUntilTheViewBringsThemBack)
{
    SolidRecord* s = square_block();
    ASSERT_NE(s, nullptr);
    SolidRecord* distant = square_block(1e6, 0, 20);   // pixels distant beyond 32767
    ASSERT_NE(distant, nullptr);
    draw_all();
    ASSERT_NE(distant->edges, nullptr);
    for (int i = 0; i < distant->edges->n_edges; i++) EXPECT_EQ(distant->edges->flags[i] & 1, 0) << i;
    EXPECT_EQ(rgb_at(100, 300), SECOND_PEN);
    int32_t px, py;
    EXPECT_EQ(v3d_pixel_round(1e300, 0, &px, &py), 0);
    EXPECT_EQ(v3d_pixel_trunc(0, -1e10, &px, &py), 0);
    // A view around the distant block draws it again.
    blank();
    v3d_set_window(1e6 - 5, -5, 1e6 + 25, 25);
    draw_all();
    for (int i = 0; i < distant->edges->n_edges; i++) EXPECT_EQ(distant->edges->flags[i] & 1, 1) << i;
    EXPECT_EQ(rgb_at(100, 300), SECOND_PEN);
}

TEST_F(V3dView, MarkersOfTheFourTypes)
{
    // World points with the identity view: pixel = 20 (x + 5), 600 - 20 (y + 5).
    Marker3D point = {1, 1, {{5, 5, 0}}, {}, nullptr};             // pixel (200, 400)
    Marker3D arrow = {2, 2, {{15, 5, 0}, {15, 100, 0}}, {}, nullptr};  // from (400, 400) upwards
    Marker3D segment = {2, 3, {{0, 20, 0}, {20, 20, 0}}, {}, nullptr};
    Marker3D up = {1, 4, {{10, 0, 0}}, {}, nullptr};               // pixel (300, 500)
    point.next = &arrow;
    arrow.next = &segment;
    segment.next = &up;
    v3d_markers = &point;
    draw_all();
    v3d_markers = nullptr;
    // The point's star.
    EXPECT_EQ(rgb_at(194, 400), MARKER);
    EXPECT_EQ(rgb_at(204, 404), MARKER);
    EXPECT_EQ(rgb_at(200, 395), MARKER);
    EXPECT_EQ(rgb_at(210, 400), WHITE);
    // The arrow: r = 0.1 * 30 / 50 of the way, 0.06 * 95 = 5.7 units up (114 pixels).
    EXPECT_EQ(rgb_at(400, 350), MARKER);
    EXPECT_EQ(rgb_at(400, 280), WHITE);
    // The segment along row 100.
    EXPECT_EQ(rgb_at(300, 100), MARKER);
    // The upward arrow's stem runs down the rows from its point, its head at the point.
    EXPECT_EQ(rgb_at(300, 510), MARKER);
    EXPECT_EQ(rgb_at(297, 503), MARKER);
    EXPECT_EQ(rgb_at(300, 525), WHITE);

    // Rectangles stay in the area: a point marker at the left edge.
    Marker3D edge = {1, 1, {{-5, 10, 0}}, {}, nullptr};
    v3d_marker_project(&edge);
    int32_t r[4];
    v3d_marker_rect(&edge, r);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[2], 8);
    EXPECT_LT(r[1], 300 - 6);
    EXPECT_GT(r[3], 300 + 6);
    // At the right and bottom edges the rectangle takes in the last column
    // and row (its ends lie one past them).
    Marker3D corner = {1, 1, {{(W - 3) / 20.0 - 5, (600 - (H - 3)) / 20.0 - 5, 0}}, {}, nullptr};
    v3d_marker_project(&corner);
    v3d_marker_rect(&corner, r);
    EXPECT_EQ(r[0], W - 3 - 7);
    EXPECT_EQ(r[2], W);
    EXPECT_EQ(r[3], H);
}

TEST_F(V3dView, WindowIsFittedToTheAreaAspect)
{
    view_set_area(600, 300);   // aspect 2
    v3d_set_window(0, 0, 100, 10);
    EXPECT_DOUBLE_EQ(v3d_fit_window[1], -20);
    EXPECT_DOUBLE_EQ(v3d_fit_window[3], 30);
    v3d_set_window(10, 100, 0, 0);   // corners the wrong way round
    EXPECT_DOUBLE_EQ(v3d_window[0], 0);
    EXPECT_DOUBLE_EQ(v3d_window[2], 10);
    EXPECT_DOUBLE_EQ(v3d_fit_window[0], -95);
    EXPECT_DOUBLE_EQ(v3d_fit_window[2], 105);
    EXPECT_DOUBLE_EQ(v3d_scale_x, 3);
    EXPECT_DOUBLE_EQ(v3d_scale_y, 3);
}

TEST_F(V3dView, HistoryStepsLikeABrowser)
{
    v3d_history_push(2);
    ViewHistoryEntry* first = v3d_history;
    Transform3D kept = v3d_view_xf;
    v3d_cmd_history(0);   // a single entry has no older one
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], msg_text(4902));
    EXPECT_EQ(v3d_history, first);
    EXPECT_EQ(memcmp(&kept, &v3d_view_xf, sizeof kept), 0);

    v3d_set_window(0, 0, 50, 50);
    v3d_history_push(1);
    ViewHistoryEntry* second = v3d_history;
    v3d_cmd_history(0);
    EXPECT_EQ(v3d_history, first);
    EXPECT_DOUBLE_EQ(v3d_window[2], 25);
    v3d_set_window(0, 0, 80, 80);
    v3d_history_push(1);   // the entry stepped away from goes
    EXPECT_EQ(list_length(v3d_history), 2);
    EXPECT_EQ(first->newer, v3d_history);
    EXPECT_NE(v3d_history, second == v3d_history ? nullptr : second);
    v3d_cmd_history(1);
    EXPECT_EQ(messages().back(), msg_text(4903));
    v3d_history_push(3);
    EXPECT_EQ(v3d_history, nullptr);
}

TEST_F(V3dView, RegenerationRebuildsMeshesAndRefusesWithASelection)
{
    SolidRecord* s = square_block();
    ASSERT_NE(s, nullptr);
    int faces = face_count(s), vertices = s->vertex_count;
    Point3D* before = s->vertices;
    s->selected = 1;
    EXPECT_EQ(sol_regen_all(0), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], msg_text(4917));
    EXPECT_EQ(s->vertices, before);
    s->selected = 0;
    sol_regen_all(0);
    EXPECT_EQ(face_count(s), faces);
    EXPECT_EQ(s->vertex_count, vertices);
    EXPECT_NEAR(volume_of(s), 4000, 1e-9);
    EXPECT_NE(s->proj_vertices, nullptr);

    // A mesh-only solid loses its mesh and gets none back.
    SolidRecord* wire = sol_record_new();
    wire->kind = SOL_KIND_MESH;
    wire->vertex_count = 1;
    wire->vertices = (Point3D*)calloc(1, sizeof(Point3D));
    sol_build_wire_edges(wire);
    EXPECT_EQ(wire->edges->n_edges, 0);   // one vertex: no edge
    sol_regen(wire);
    EXPECT_EQ(wire->vertices, nullptr);
    EXPECT_EQ(wire->edges, nullptr);
    free_solid(wire);
}

TEST_F(V3dView, UndoRedoOfOneStepAndOfADeletion)
{
    sol_undo_redo(0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], msg_text(2817));

    SolidRecord* a = square_block();
    SolidRecord* b = square_block(30, 0, 10);
    ASSERT_TRUE(a && b);
    // One step of three entries: two colours and a hide.
    open_step();
    sol_undo_record(1, UNDO_COLOUR, a);
    a->colour = 5;
    sol_undo_record(1, UNDO_COLOUR, b);
    b->colour = 6;
    sol_undo_record(1, UNDO_HIDDEN, a);
    a->state_flags |= SOL_ST_HIDDEN;
    sol_undo_open = 0;
    EXPECT_EQ(journal_entries(), 3);
    a->selected = 1;
    sol_undo_redo(0);
    EXPECT_EQ(a->colour, 1);
    EXPECT_EQ(b->colour, 1);
    EXPECT_EQ(a->state_flags & SOL_ST_HIDDEN, 0);
    EXPECT_EQ(a->selected, 0);
    sol_undo_redo(1);
    EXPECT_EQ(a->colour, 5);
    EXPECT_EQ(b->colour, 6);
    EXPECT_TRUE(a->state_flags & SOL_ST_HIDDEN);

    // A new recording after an undo cuts the undone step off.
    sol_undo_redo(0);
    open_step();
    sol_undo_record(1, UNDO_COLOUR, b);
    b->colour = 7;
    sol_undo_open = 0;
    size_t shown = messages().size();
    sol_undo_redo(1);
    ASSERT_EQ(messages().size(), shown + 1);
    EXPECT_EQ(messages().back(), msg_text(2818));

    // A deletion undone brings the record back at the head, regenerated.
    open_step();
    sol_remove(b, 0);
    sol_undo_open = 0;
    EXPECT_EQ(sol_deleted_head, b);
    EXPECT_EQ(b->vertices, nullptr);
    b->selected = 1;
    sol_undo_redo(0);
    EXPECT_EQ(sol_list_head, b);
    EXPECT_EQ(sol_deleted_head, nullptr);
    EXPECT_NE(b->vertices, nullptr);
    EXPECT_EQ(b->selected, 0);
    EXPECT_NEAR(volume_of(b), 1000, 1e-9);
    sol_undo_redo(1);
    EXPECT_EQ(sol_deleted_head, b);
    EXPECT_EQ(sol_list_head, a);
}

TEST_F(V3dView, FirstStepAfterProgramStartCanBeRedone)
{
    // At program start there is no journal; the first recording makes its bottom entry.
    sol_undo_record(3, 0, nullptr);
    free(sol_undo_list);
    sol_undo_list = nullptr;
    SolidRecord* a = square_block();
    open_step();
    sol_undo_record(1, UNDO_COLOUR, a);
    a->colour = 4;
    sol_undo_open = 0;
    sol_undo_redo(0);
    EXPECT_EQ(a->colour, 1);
    sol_undo_redo(1);
    EXPECT_EQ(a->colour, 4);
    EXPECT_TRUE(messages().empty());
    // Dropping the only step of a cancelled command empties the journal again.
    open_step();
    sol_undo_record(1, UNDO_COLOUR, a);
    sol_undo_record(4, 0, nullptr);
    EXPECT_EQ(journal_entries(), 1);
}

TEST_F(V3dView, DroppedLinkStatesBecomeUndoEntries)
{
    SolidRecord* a = square_block();
    SolidRecord* b = square_block(30, 0, 10);
    for (SolidRecord* s : {a, b}) {
        s->links = (OperandLink*)calloc(1, sizeof(OperandLink));
        s->link_count = 1;
        s->links[0].operand_id = 9;
        s->combo = 3;
        backtree(s, 0, 0, 0);
    }
    // Saving geometry of a part not under an edit takes no state.
    backtree(a, 0, 2, 2);
    EXPECT_EQ(a->backtree_state, 0);
    a->next_part = nullptr;
    backtree(a, 1, 1, 2);
    backtree(b, 1, 1, 2);
    EXPECT_EQ(a->backtree_state, 1);
    EXPECT_TRUE(a->tree_flags & SOL_TREE_STATE_TAKEN);
    a->links[0].operand_id = 10;   // the edit changed both
    b->links[0].operand_id = 11;
    open_step();
    backtree(nullptr, 2, 0, 6);
    sol_undo_open = 0;
    EXPECT_EQ(journal_entries(), 2);
    EXPECT_EQ(sol_undo_list->kind, UNDO_LINKS);
    for (SolidRecord* s : {a, b}) {
        EXPECT_EQ(s->backtree_state, 0);
        EXPECT_EQ(s->tree_flags & SOL_TREE_STATE_TAKEN, 0u);
    }
    sol_undo_redo(0);
    EXPECT_EQ(a->links[0].operand_id, 9);
    EXPECT_EQ(b->links[0].operand_id, 9);
}

TEST_F(V3dView, SwitchingViewsAndResettingThe3DView)
{
    view_zoom_req = {0, 0, 450, 300};
    view_zoom_rect = {0, 0, 450, 450};
    SolidRecord* s = square_block();
    open_step();
    sol_undo_record(1, UNDO_COLOUR, s);
    sol_undo_open = 0;
    v3d_history_push(1);
    v3d_history_push(1);
    v3d_switch_view(-1, 0, 0);
    EXPECT_EQ(journal_entries(), 0);
    EXPECT_EQ(list_length(v3d_history), 1);
    EXPECT_DOUBLE_EQ(v3d_window[0], -225);
    EXPECT_DOUBLE_EQ(v3d_window[3], 150);
    EXPECT_EQ(v3d_active, 0);

    // Mode 2 swaps the rectangles and draws nothing.
    blank();
    v3d_switch_view(3, 2, 0);
    EXPECT_EQ(v3d_active, 1);
    EXPECT_DOUBLE_EQ(view_zoom_rect.x0, v3d_fit_window[0]);
    EXPECT_DOUBLE_EQ(v3d_saved_2d_view.y1, 450);
    EXPECT_EQ(count_colour(SECOND_PEN), 0);
    v3d_switch_view(2, 2, 0);
    EXPECT_EQ(v3d_active, 0);
    EXPECT_DOUBLE_EQ(view_zoom_rect.y1, 450);

    // The first switch regenerates every solid once, later ones only project.
    Point3D* mesh = s->vertices;
    v3d_set_window(-5, -5, 25, 25);
    v3d_switch_view(3, 1, 0);
    EXPECT_NE(s->vertices, mesh);
    EXPECT_EQ(v3d_view_built[2], 1);
    EXPECT_EQ(rgb_at(100, 300), SECOND_PEN);
    v3d_switch_view(2, 1, 0);
    mesh = s->vertices;
    v3d_switch_view(3, 1, 0);
    EXPECT_EQ(s->vertices, mesh);
    v3d_switch_view(2, 1, 0);
}

TEST_F(V3dView, EachDrawingKeepsItsOwnModelViewHistoryAndJournal)
{
    SolidRecord* a = square_block();
    open_step();
    sol_undo_record(1, UNDO_COLOUR, a);
    a->colour = 3;
    sol_undo_open = 0;
    v3d_history_push(2);
    v3d_view_built[2] = 1;
    int32_t next_id = sol_next_id;
    UndoStep3D* journal = sol_undo_list;
    ViewHistoryEntry* history = v3d_history;
    double window[4];
    memcpy(window, v3d_window, sizeof window);

    // Another drawing opened: an empty model with a fresh journal.
    SolidModelContext* first = (SolidModelContext*)calloc(1, sizeof(SolidModelContext));
    SolidModelContext* second = (SolidModelContext*)calloc(1, sizeof(SolidModelContext));
    sol_context_swap(first, 0);
    sol_model_reset(1, 1);
    EXPECT_EQ(sol_list_head, nullptr);
    EXPECT_EQ(sol_next_id, 1);
    EXPECT_EQ(journal_entries(), 0);
    EXPECT_EQ(v3d_history, nullptr);
    SolidRecord* b = square_block(0, 0, 5);
    v3d_set_window(0, 0, 1, 1);
    v3d_history_push(2);

    // And back to the first.
    sol_context_swap(second, 0);
    sol_model_reset(1, 0);
    sol_context_swap(first, 1);
    EXPECT_EQ(sol_list_head, a);
    EXPECT_EQ(sol_list_head->next, nullptr);
    EXPECT_EQ(sol_next_id, next_id);
    EXPECT_EQ(sol_undo_list, journal);
    EXPECT_EQ(v3d_history, history);
    EXPECT_DOUBLE_EQ(v3d_window[2], window[2]);
    EXPECT_EQ(v3d_view_built[2], 0);   // regenerated at the next switch to 3D
    sol_undo_redo(0);
    EXPECT_EQ(a->colour, 1);

    // The second drawing's model, freed as its slot closes.
    sol_context_swap(first, 0);
    sol_model_reset(1, 0);
    sol_context_swap(second, 1);
    EXPECT_EQ(sol_list_head, b);
    sol_model_clear();
    sol_context_free(second);
    sol_context_swap(first, 1);
    sol_context_free(first);
    EXPECT_EQ(sol_list_head, a);
}

TEST_F(V3dView, UnitConversionThereAndBack)
{
    SolidRecord* s = square_block();
    s->placement.t = {1, 2, 3};
    s->primitive = 3;   // a ring sweep: its first parameter is an angle
    s->param_count = 3;
    s->params = (double*)malloc(3 * sizeof(double));
    s->params[0] = 270, s->params[1] = 12.5, s->params[2] = 40;
    SolidRecord* shaft = square_block(30, 0, 10);
    shaft->primitive = 18;   // a shaft: its last parameter is the type code
    shaft->param_count = 2;
    shaft->params = (double*)malloc(2 * sizeof(double));
    shaft->params[0] = 33.3, shaft->params[1] = 4;
    v3d_view_xf.t = {-7, 1, 0};
    open_step();
    sol_undo_record(1, UNDO_COLOUR, s);
    sol_undo_open = 0;
    double extent = s->profile_params.extent;
    Pt2 dir = s->profile_params.dir_point;
    v3d_scale_units(1);
    EXPECT_NEAR(s->params[1], 12.5 / 25.4, 1e-12);
    EXPECT_NEAR(v3d_window[2], 25 / 25.4, 1e-12);
    v3d_scale_units(0);
    EXPECT_EQ(s->params[0], 270);
    EXPECT_NEAR(s->params[1], 12.5, 12.5e-12);
    EXPECT_NEAR(s->params[2], 40, 40e-12);
    EXPECT_EQ(shaft->params[1], 4);
    EXPECT_NEAR(shaft->params[0], 33.3, 33.3e-12);
    EXPECT_NEAR(s->profile_params.extent, extent, extent * 1e-12);
    EXPECT_NEAR(s->profile_params.dir_point.x, dir.x, std::fabs(dir.x) * 1e-12);
    EXPECT_NEAR(s->placement.t.z, 3, 3e-12);
    EXPECT_NEAR(v3d_view_xf.t.x, -7, 7e-12);
    EXPECT_NEAR(v3d_window[2], 25, 25e-12);
    EXPECT_EQ(list_length(v3d_history), 1);
    EXPECT_EQ(journal_entries(), 0);
}

TEST_F(V3dView, EdgeListsOfWireSolidsAndPlainEdges)
{
    SolidRecord* w = sol_record_new();
    w->kind = SOL_KIND_WIRE;
    w->vertex_count = 6;
    w->vertices = (Point3D*)calloc(6, sizeof(Point3D));
    sol_build_edge_list(w);
    ASSERT_NE(w->edges, nullptr);
    EXPECT_EQ(w->edges->n_edges, 3);
    EXPECT_EQ(w->edges->edges[2].from_vertex, 4);
    EXPECT_EQ(w->edges->edges[2].to_vertex, 5);
    EXPECT_EQ(w->display_flags, 1);
    free_solid(w);

    // The block has no circles: every edge is plain (its one surface
    // record, index 0, means none), and each plane face has its outline.
    SolidRecord* s = square_block();
    sol_build_edge_list(s);
    ASSERT_EQ(s->edges->n_surfaces, 1);
    EXPECT_EQ(s->edges->surfaces[0].end, 0);
    EXPECT_EQ(s->edges->n_edges, 12);
    EXPECT_EQ(s->edges->n_faces, face_count(s));
    MeshFace* f = sol_face_of_edge(s, 0);
    EXPECT_NE(f, nullptr);
    EXPECT_EQ(sol_face_of_edge(s, s->edges->n_edges), nullptr);
}
