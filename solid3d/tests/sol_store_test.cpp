/*
 * Exercises the store of solid records: insertion into and removal from the global doubly linked
 * list, the removal modes, deletion that can be undone, and the deep copies of geometry and
 * profile elements. The tests make records by hand or with build_solid and then read the global
 * list ends, counters and flags directly. The fixture empties the lists before a test and frees
 * what is still in them afterwards. Records that were never inserted have to be released by the
 * test itself.
 */
#include <cstdlib>
#include <cstring>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/edge_list.h"
#include "profile_build.h"
#include "solid_fixture.h"

using namespace solid_test;

// Adds nothing to the fixture; the type of its own only gives these tests their suite name.
struct SolStore : Solids {};

// Makes a record whose frame point i lies at x = i, so that an x value tells which points survived
// a cut. The record is not in the list yet: the caller inserts it or releases it.
static SolidRecord* with_frames(int n)
{
    SolidRecord* s = sol_record_new();
    s->frame_points = (Point3D*)calloc((size_t)n, sizeof(Point3D));
    for (int i = 0; i < n; i++) s->frame_points[i] = {(double)i, 0, 0};
    s->frame_point_count = n;
    return s;
}

TEST_F(SolStore, InsertAndRemoveKeepTheListEnds)
{
    SolidRecord* a = sol_record_new();
    // With 0 as second argument the record takes no id: it keeps 0 and the counter stays at the 1
    // set by the fixture.
    sol_insert(a, 0);
    EXPECT_EQ(sol_list_head, a);
    EXPECT_EQ(sol_list_tail, a);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(sol_next_id, 1);
    SolidRecord* b = sol_record_new();
    // With 1 the record takes the counter's value and the counter moves on to 2. New records go in
    // at the head, so the first one inserted stays the tail.
    sol_insert(b, 1);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(sol_next_id, 2);
    EXPECT_EQ(sol_list_head, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->prev, b);
    EXPECT_EQ(sol_list_tail, a);
    sol_remove(a, 1);
    EXPECT_EQ(sol_list_head, b);
    EXPECT_EQ(sol_list_tail, b);
    EXPECT_EQ(b->next, nullptr);
    sol_remove(b, 1);
    EXPECT_EQ(sol_list_head, nullptr);
    EXPECT_EQ(sol_list_tail, nullptr);
}

TEST_F(SolStore, AnAuxiliarySolidIsNeverRemoved)
{
    SolidRecord* s = with_frames(8);
    s->solid_flags = SOL_AUXILIARY;
    sol_insert(s, 1);
    // Cleared after the insertion, so that a nonzero value below could only come from the refused
    // removals.
    drw_modified = 0;
    for (int mode : {0, 1, 4, 8}) EXPECT_EQ(sol_remove(s, mode), 0);
    EXPECT_EQ(drw_modified, 0);
    EXPECT_EQ(sol_list_head, s);
    EXPECT_EQ(s->frame_point_count, 8);
    EXPECT_EQ(sol_deleted_head, nullptr);
    // The flag must go before the teardown: free_all_solids calls sol_remove until the list is
    // empty, and a solid that refuses removal would keep that loop running forever.
    s->solid_flags = 0;
}

TEST_F(SolStore, ReducingKeepsEightFramePointsAndTheSolidInPlace)
{
    // One count lies above the limit of eight and one below it, so one array has to be cut and the
    // other left alone.
    SolidRecord* big = with_frames(14);
    SolidRecord* small = with_frames(5);
    sol_insert(big, 1);
    sol_insert(small, 1);
    sol_remove(big, 4);
    sol_remove(small, 4);
    EXPECT_EQ(big->frame_point_count, 8);
    // The first eight points stay. Had the last eight of the 14 been kept, x here would be 13.
    EXPECT_EQ(big->frame_points[7].x, 7);
    EXPECT_EQ(small->frame_point_count, 5);
    EXPECT_TRUE(big->edit_flags & SOL_ED_REDUCED);
    EXPECT_EQ(sol_list_head, small);
    EXPECT_EQ(sol_list_tail, big);
}

TEST_F(SolStore, DeletingForUndoKeepsTheStoredData)
{
    Elems e;
    add_polygon(&e, rect(0, 0, 20, 10));
    SolidRecord* s = build_solid(2, e, 5);
    ASSERT_NE(s, nullptr);
    s->params = (double*)malloc(2 * sizeof(double));
    s->param_count = 2;
    s->links = (OperandLink*)calloc(1, sizeof(OperandLink));
    s->link_count = 1;
    s->placement.t = {1, 2, 3};
    sol_insert(s, 1);
    // Starts from a fresh journal, so that the entry read at its head below belongs to this
    // deletion.
    sol_undo_record(3, 0, nullptr);
    sol_undo_open = sol_undo_step = 1;
    // With a journal step open, mode 0 moves the record from the live list to the deleted one
    // instead of freeing it. The checks below depend on that, since they go on reading through s.
    sol_remove(s, 0);
    sol_undo_open = 0;
    ASSERT_NE(sol_undo_list, nullptr);
    EXPECT_EQ(sol_undo_list->kind, UNDO_DELETED);
    EXPECT_EQ(sol_undo_list->solid, s);
    EXPECT_EQ(sol_list_head, nullptr);
    EXPECT_EQ(sol_deleted_head, s);
    EXPECT_EQ(sol_deleted_tail, s);
    EXPECT_NE(s->params, nullptr);
    EXPECT_NE(s->links, nullptr);
    EXPECT_NE(s->contours, nullptr);
    EXPECT_NE(s->profile_elems, nullptr);
    EXPECT_EQ(s->placement.t.z, 3);
    EXPECT_EQ(s->profile_params.extent, 5);
    // The mesh is dropped, while the contours, elements and parameters it was built from stay.
    EXPECT_EQ(s->vertices, nullptr);
    EXPECT_EQ(s->vertex_count, 0);
    EXPECT_EQ(s->faces, nullptr);
    EXPECT_EQ(s->path_codes, nullptr);
    sol_undo_record(3, 0, nullptr);   // the journal frees the deleted record
    EXPECT_EQ(sol_deleted_head, nullptr);
}

TEST_F(SolStore, InterferenceSetsAndGroupsAreAskedOnRemoval)
{
    // The hooks below are lambdas without captures, which can reach static locals but not
    // automatic ones. Statics keep their values when a test is repeated in one process, hence the
    // reset.
    static int forgotten, left;
    forgotten = left = 0;
    sol_host.interf_forget = [](SolidRecord*) { forgotten++; };
    // Mode 1 counts 10 and any other mode 1, so a total of 10 stands for a single call in mode 1;
    // a second such call would make it 20.
    sol_host.group_leave_all = [](SolidRecord*, int mode, int) { left += mode == 1 ? 10 : 1; };
    SolidRecord* s = with_frames(8);
    sol_insert(s, 1);
    sol_remove(s, 1);
    EXPECT_EQ(forgotten, 1);
    EXPECT_EQ(left, 10);
}

TEST_F(SolStore, KindClasses)
{
    SolidRecord s = {};
    struct Case {
        // The expected answers of sol_is_kind for classes 0, 1 and 2. Kind 32 is in classes 0 and
        // 2 but 33 only in 2, and 67 is in 0 and 1 but 68 in none, which pins the limits of the
        // classes.
        int kind, c0, c1, c2;
    } cases[] = {{1, 0, 0, 0}, {7, 0, 0, 0}, {32, 1, 0, 1}, {33, 0, 0, 1}, {64, 1, 1, 0}, {67, 1, 1, 0}, {68, 0, 0, 0}};
    for (const Case& c : cases) {
        s.kind = c.kind;
        EXPECT_EQ(sol_is_kind(&s, 0), c.c0) << c.kind;
        EXPECT_EQ(sol_is_kind(&s, 1), c.c1) << c.kind;
        EXPECT_EQ(sol_is_kind(&s, 2), c.c2) << c.kind;
        // A class number outside 0 to 2 answers 0 for every kind in the table.
        EXPECT_EQ(sol_is_kind(&s, 3), 0);
        EXPECT_EQ(sol_is_kind(&s, -1), 0);
    }
}

TEST_F(SolStore, VariantChainsAreFreedWithTheirParts)
{
    SolidRecord* s = with_frames(8);
    s->solid_flags = 0x14;
    s->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    SolidRecord* alt1 = with_frames(8);
    SolidRecord* part = with_frames(8);
    // The part and alt2 can be reached only through alt1, one by next_part and the other by alt1's
    // own variants. Freeing from s must therefore follow both sorts of link, and none of the three
    // pointers may be used afterwards.
    alt1->next_part = part;
    alt1->solid_flags = 0x08;
    SolidRecord* alt2 = with_frames(8);
    alt1->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    alt1->variants->next = alt2;
    s->variants->chain[0] = alt1;
    sol_free_variants(s);
    EXPECT_EQ(s->variants, nullptr);
    EXPECT_EQ(s->solid_flags & SOL_FL_VARIANT_BITS, 0);
    // Mode 3 is used here for a record that was never put into the list.
    sol_remove(s, 3);
}

TEST_F(SolStore, LinkNodes)
{
    SolidRecord a = {}, b = {};
    SolidLink* l = sol_link_new(nullptr, &a, 0);
    // A new node goes in front of the list passed in, so the result has to replace the old head;
    // the list now reads b, a.
    l = sol_link_new(l, &b, 7);
    EXPECT_EQ(l->solid, &b);
    EXPECT_EQ(l->value, 7);
    EXPECT_EQ(l->next->solid, &a);
    // Only the nodes are freed; the solids they point to live on this test's stack.
    EXPECT_EQ(sol_link_free_all(l), nullptr);
}

TEST_F(SolStore, CopiesOfGeometryFacesAndElements)
{
    Elems e;
    add_polygon(&e, rect(0, 0, 20, 10));
    add_circle(&e, 10, 5, 2);
    SolidRecord* s = build_solid(2, e, 5);
    ASSERT_NE(s, nullptr);
    SolidRecord* c = sol_record_new();
    sol_copy_geometry(c, s, 0);
    EXPECT_EQ(c->vertex_count, s->vertex_count);
    EXPECT_EQ(memcmp(c->vertices, s->vertices, (size_t)s->vertex_count * sizeof(Point3D)), 0);
    EXPECT_EQ(c->surface_count, s->surface_count);
    EXPECT_EQ(c->frame_point_count, s->frame_point_count);
    EXPECT_EQ(face_count(c), face_count(s));
    const MeshFace* side = c->faces->next;
    ASSERT_EQ(side->n_vertices, 4);
    // A plain copy of the face's bytes would leave this pointer inside the source's face, so the
    // copy has to aim it at its own array.
    EXPECT_EQ(side->vertex_index, side->in_vertex_index);   // held in the record
    EXPECT_EQ(side->owner, c);
    // A reduced source gives frames only.
    SolidRecord* r = sol_record_new();
    s->edit_flags |= SOL_ED_REDUCED;
    sol_copy_geometry(r, s, 0);
    EXPECT_EQ(r->vertex_count, 0);
    EXPECT_EQ(r->faces, nullptr);
    EXPECT_EQ(r->frame_point_count, 8);
    s->edit_flags &= ~SOL_ED_REDUCED;

    ProfileElement* copy = nullptr;
    prof_elems_copy(&copy, s->profile_elems);
    std::vector<const ProfileElement*> a, b;
    for (const ProfileElement* p = s->profile_elems; p; p = p->next) a.push_back(p);
    for (const ProfileElement* p = copy; p; p = p->next) b.push_back(p);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); i++) {
        const ProfileElement* x = a[i];
        // Copying turns the list round: of the five elements (four sides and the circle), source 0
        // is compared with copy 4 and source 1 with copy 3.
        const ProfileElement* y = b[a.size() - 1 - i];
        EXPECT_EQ(x->id, y->id);
        EXPECT_EQ(x->kind, y->kind);
        if (x->kind == PROF_POLYLINE) EXPECT_EQ(memcmp(x->points, y->points, 2 * sizeof(Pt2)), 0);
        else EXPECT_EQ(memcmp(x->arc, y->arc, sizeof(ArcGeom)), 0);
        // Different addresses show that the data was duplicated and not shared, whichever of the
        // two storages the kind uses.
        EXPECT_NE(x->points ? (const void*)x->points : (const void*)x->arc,
                  y->points ? (const void*)y->points : (const void*)y->arc);
    }
    // A copy of the copy (whose points share their element's allocation)
    // has the same points again, and both lists free cleanly.
    ProfileElement* again = nullptr;
    // The second copy turns the order round again, so this list runs in step with the source from
    // the front.
    prof_elems_copy(&again, copy);
    const ProfileElement* z = again;
    for (size_t i = 0; i < a.size(); i++, z = z->next) {
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->id, a[i]->id);
        EXPECT_EQ(z->n_points, a[i]->n_points);
        if (a[i]->kind == PROF_POLYLINE) EXPECT_EQ(memcmp(z->points, a[i]->points, 2 * sizeof(Pt2)), 0);
    }
    prof_elems_free(again);
    prof_elems_free(copy);
    sol_remove(c, 3);
    sol_remove(r, 3);
    free_solid(s);
}

TEST_F(SolStore, TheEdgeListGoesWithItsDisplayBits)
{
    SolidRecord* s = sol_record_new();
    s->edges = (EdgeList*)calloc(1, sizeof(EdgeList));
    s->edges->n_edges = 2;
    s->edges->edges = (EdgePair*)calloc(2, sizeof(EdgePair));
    // Sets the six low bits. Freeing the edge list must clear the lower five, 0x3F to 0x20, and
    // leave the deletion mark alone.
    s->display_flags = 0x3F | SOL_DSP_TO_DELETE;
    sol_free_edge_list(s);
    EXPECT_EQ(s->edges, nullptr);
    EXPECT_EQ(s->display_flags, 0x20 | SOL_DSP_TO_DELETE);
    s->bool_loops = (BoolLoop*)calloc(1, sizeof(BoolLoop));
    // The first loop has no vertex array and the second has one, so the freeing has to cope with
    // both.
    s->bool_loops->next = (BoolLoop*)calloc(1, sizeof(BoolLoop));
    s->bool_loops->next->vertices = (int32_t*)calloc(3, sizeof(int32_t));
    sol_free_bool_loops(s);
    EXPECT_EQ(s->bool_loops, nullptr);
    sol_remove(s, 3);
}
