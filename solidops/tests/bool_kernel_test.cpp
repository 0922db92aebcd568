// The first half of the Boolean kernel on hand-built meshes: the common box,
// the alignment row, plane relations, face-pair intersection with its event
// merging, contact classification, intersection chains, the kept-face copy,
// the writing of result faces, and the roll-back that leaves both operands as
// they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "model2d/geo_kernel.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/bool_driver.h"
#include "solidops/kernel/bool_kernel.h"
#include "solidops/tests/bool_shapes.h"

namespace {

using Loop = std::vector<int>;

// A mesh solid from points and faces (each a list of loops, the outer loop
// counter-clockwise about the given outward normal).
SolidRecord* make_mesh(const std::vector<Point3D>& pts, const std::vector<std::vector<Loop>>& faces,
                       const std::vector<Point3D>& normals)
{
    bool_test::Shape s;
    s.v = pts;
    s.loops = faces;
    s.n = normals;
    return bool_test::solid_of(s);
}

SolidRecord* make_box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return bool_test::solid_of(bool_test::box(x0, y0, z0, x1, y1, z1));
}

// A prism along y from y0 to y1 over a triangle in the xz plane.
SolidRecord* make_prism(const double (*xz)[2], double y0, double y1)
{
    std::vector<Point3D> p;
    for (int i = 0; i < 3; i++) p.push_back({xz[i][0], y0, xz[i][1]});
    for (int i = 0; i < 3; i++) p.push_back({xz[i][0], y1, xz[i][1]});
    // Orientation of the triangle seen from -y.
    double ax = xz[1][0] - xz[0][0], az = xz[1][1] - xz[0][1];
    double bx = xz[2][0] - xz[0][0], bz = xz[2][1] - xz[0][1];
    bool ccw_from_minus_y = (az * bx - ax * bz) > 0;   // normal of 0,1,2 points to -y
    std::vector<std::vector<Loop>> faces;
    std::vector<Point3D> normals;
    Loop front = ccw_from_minus_y ? Loop{0, 1, 2} : Loop{0, 2, 1};
    Loop back = ccw_from_minus_y ? Loop{3, 5, 4} : Loop{3, 4, 5};
    faces.push_back({front});
    normals.push_back({0, -1, 0});
    faces.push_back({back});
    normals.push_back({0, 1, 0});
    for (int i = 0; i < 3; i++) {
        int j = (i + 1) % 3;
        double ex = xz[j][0] - xz[i][0], ez = xz[j][1] - xz[i][1];
        double nx = ez, nz = -ex;
        // outward: away from the centroid
        double cx = (xz[0][0] + xz[1][0] + xz[2][0]) / 3 - xz[i][0];
        double cz = (xz[0][1] + xz[1][1] + xz[2][1]) / 3 - xz[i][1];
        if (nx * cx + nz * cz > 0) {
            nx = -nx;
            nz = -nz;
        }
        double len = std::sqrt(nx * nx + nz * nz);
        Point3D n = {nx / len, 0, nz / len};
        // loop i, j, j+3, i+3 is counter-clockwise about n when (j - i) x (+y) . n > 0
        double turn = -ez * n.x + ex * n.z;   // (ex,0,ez) x (0,1,0) = (-ez, 0, ex)
        faces.push_back({turn > 0 ? Loop{i, j, j + 3, i + 3} : Loop{i, i + 3, j + 3, j}});
        normals.push_back(n);
    }
    return make_mesh(p, faces, normals);
}

// Everything of an operand a roll-back must give back.
struct Snapshot {
    std::vector<Point3D> vertices;
    std::vector<uint8_t> marks;
    std::vector<std::vector<int32_t>> faces;
    std::vector<int> states;
    int32_t count, surfaces;

    explicit Snapshot(SolidRecord* s)
    {
        count = s->vertex_count;
        surfaces = s->surface_count;
        vertices.assign(s->vertices, s->vertices + s->vertex_count);
        marks.assign(s->vertex_marks, s->vertex_marks + s->vertex_count);
        for (MeshFace* f = s->faces->next; f; f = f->next) {
            faces.emplace_back(f->vertex_index, f->vertex_index + f->n_vertices);
            for (int l = 0; l < f->n_loops; l++) faces.back().push_back(-100 - f->loop_sizes[l]);
            states.push_back(f->bool_state);
        }
    }
    bool operator==(const Snapshot& o) const
    {
        return count == o.count && surfaces == o.surfaces && faces == o.faces && states == o.states && marks == o.marks &&
               vertices.size() == o.vertices.size() &&
               std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Point3D)) == 0;
    }
};

struct Kernel : solid_test::Solids {
    IsectChain kept{};
    void SetUp() override
    {
        solid_test::Solids::SetUp();
        sol_int_scale = 10000;
        memset(&kept, 0, sizeof kept);
        bool_phase_keep_chains = &kept;
    }
    void TearDown() override
    {
        bool_chains_free(&kept);
        bool_phase_keep_chains = nullptr;
        solid_test::Solids::TearDown();
    }
    std::vector<IsectSegment*> chain_segments(IsectChain* c)
    {
        std::vector<IsectSegment*> out;
        IsectSegment* s = c->first;
        while (s) {
            out.push_back(s);
            if (s == c->last) break;
            s = s->next;
        }
        return out;
    }
};

TEST_F(Kernel, CommonBoxIsThePaddedOverlapAndTouchingSolidsMeet)
{
    SolidRecord* a = make_box(0, 0, 0, 10, 10, 10);
    SolidRecord* apart = make_box(10.001, 0, 0, 20, 10, 10);
    SolidRecord* touch = make_box(10, 0, 0, 20, 10, 10);
    double box[6];
    EXPECT_EQ(bool_common_box(a, apart, box), 0);
    ASSERT_EQ(bool_common_box(a, touch, box), 1);
    EXPECT_NEAR(box[3] - box[0], 2e-4, 1e-12);
    EXPECT_NEAR(box[1], -1e-4, 1e-12);
    EXPECT_NEAR(box[5], 10 + 1e-4, 1e-12);
    // Vertices not in use do not count.
    touch->vertex_marks[0] = touch->vertex_marks[3] = touch->vertex_marks[4] = touch->vertex_marks[7] = 0;
    EXPECT_EQ(bool_common_box(a, touch, box), 0);
}

TEST_F(Kernel, AlignmentRowGivesTheCoordinateAlongADirection)
{
    double row[3] = {9, 9, 9};
    Point3D down = {0, 0, -1};
    ASSERT_EQ(bool_align_rotation_row(&down, row), 1);
    EXPECT_NEAR(row[0], 0, 1e-12);
    EXPECT_NEAR(row[1], 0, 1e-12);
    EXPECT_NEAR(row[2], -1, 1e-12);
    Point3D up = {0, 0, 5};
    EXPECT_EQ(bool_align_rotation_row(&up, row), 0);
    Point3D pts[2] = {{1, 2, 3}, {-4, 5, 6}};
    bool_align_points(&up, pts, 2);
    EXPECT_EQ(pts[0].x, 1);
    EXPECT_EQ(pts[1].z, 6);
    bool_align_points(&down, pts, 2);
    EXPECT_NEAR(pts[0].z, -3, 1e-12);
    // A slanted direction: the row is that direction.
    Point3D d = {0, 0.6, 0.8};
    ASSERT_EQ(bool_align_rotation_row(&d, row), 1);
    EXPECT_NEAR(row[0], 0, 1e-9);
    EXPECT_NEAR(row[1], 0.6, 1e-9);
    EXPECT_NEAR(row[2], 0.8, 1e-9);
}

TEST_F(Kernel, PlaneRelationOnTheZeroTolerance)
{
    BoolTolerances saved;
    bool_tolerances_swap(&saved);
    EXPECT_EQ(sol_tol_dist, 1e-5);
    EXPECT_EQ(bool_tol_dist_saved, 1e-4);
    struct {
        double angle;
        int relation;
    } cases[] = {{2e-5, -1}, {1e-4, 0}, {0, -1}};
    for (auto& c : cases) {
        WorkPlane a = {{0, 0, 1}, 0}, b = {{0, sin(c.angle), cos(c.angle)}, 0};
        EXPECT_EQ(bool_plane_relation(&a, &b), c.relation) << c.angle;
    }
    WorkPlane x = {{1, 0, 0}, 0}, y = {{0, 1, 0}, 0}, z = {{0, 0, 1}, 0};
    EXPECT_EQ(bool_plane_relation(&x, &y), 2);
    EXPECT_EQ(bool_plane_relation(&x, &z), 1);
    EXPECT_EQ(bool_plane_relation(&y, &z), 0);
    bool_tolerances_restore(&saved);
    EXPECT_EQ(sol_tol_dist, 1e-4);
    EXPECT_EQ(geo_tol_point, 0.001);
}

TEST_F(Kernel, OverlappingCubesGiveOneClosedChainOfSixCrossings)
{
    SolidRecord* target = make_box(0, 0, 0, 10, 10, 10);
    SolidRecord* tool = make_box(5, 5, 5, 15, 15, 15);
    bool_clear_marks(target, 1);
    bool_clear_marks(tool, 1);
    Snapshot t0(target), s0(tool);
    for (int kind : {0, 1}) {
        BoolPass pass;
        ASSERT_EQ(bool_pass_intersect(&pass, kind, 0, tool, target), 1);
        EXPECT_EQ(pass.result, 1);
        EXPECT_EQ(bool_last_phase.crossing, 6);
        EXPECT_EQ(bool_last_phase.contact, 0);
        EXPECT_EQ(bool_last_phase.chains, 1);
        EXPECT_EQ(bool_last_phase.closed, 1);
        EXPECT_EQ(target->vertex_count, 16 + 6);
        EXPECT_EQ(bool_pool_base(tool), 8);
        ASSERT_NE(kept.next, nullptr);
        auto segs = chain_segments(kept.next);
        ASSERT_EQ(segs.size(), 6u);
        for (size_t i = 0; i < segs.size(); i++) {
            // end to end, the last back to the first
            EXPECT_EQ(segs[i]->end_vertex, segs[(i + 1) % 6]->start_vertex);
            EXPECT_GE(segs[i]->start_vertex, 16);
            EXPECT_EQ(segs[i]->cuts[0] + segs[i]->cuts[1], 2);
        }
        // the new vertices sit where the boundaries cross
        for (int v = 16; v < 22; v++) {
            const Point3D& p = target->vertices[v];
            int on10 = (p.x == 10) + (p.y == 10) + (p.z == 10);
            int on5 = (std::fabs(p.x - 5) < 1e-9) + (std::fabs(p.y - 5) < 1e-9) + (std::fabs(p.z - 5) < 1e-9);
            EXPECT_TRUE((on10 == 1 && on5 == 2) || (on10 == 2 && on5 == 1)) << v;
        }
        EXPECT_EQ(geo_tol_point, geo_tol_zero);
        bool_chains_free(&kept);
        bool_pass_roll_back(&pass);
        EXPECT_TRUE(Snapshot(target) == t0);
        EXPECT_TRUE(Snapshot(tool) == s0);
        EXPECT_EQ(target->bool_work, nullptr);
        EXPECT_EQ(target->bool_pairs, nullptr);
        EXPECT_EQ(geo_tol_point, 0.001);
    }
}

TEST_F(Kernel, ApartOperandsChangeNothing)
{
    SolidRecord* target = make_box(0, 0, 0, 10, 10, 10);
    SolidRecord* tool = make_box(10.001, 0, 0, 20, 10, 10);
    bool_clear_marks(target, 1);
    Snapshot t0(target);
    BoolPass pass;
    EXPECT_EQ(bool_pass_intersect(&pass, 1, 0, tool, target), 0);
    EXPECT_EQ(pass.prepared, 0);
    EXPECT_TRUE(Snapshot(target) == t0);
    EXPECT_EQ(sol_tol_dist, 1e-4);
}

TEST_F(Kernel, FacesInOnePlaneMakeNoSegment)
{
    SolidRecord* target = make_box(0, 0, 0, 10, 10, 10);
    SolidRecord* tool = make_box(2, 2, 10, 8, 8, 15);
    BoolPass pass;
    ASSERT_EQ(bool_pass_intersect(&pass, 0, 0, tool, target), 1);
    // top of the target and bottom of the tool
    WorkFace *top = nullptr, *bottom = nullptr;
    for (WorkFace* w = pass.target_set.head; w; w = w->next)
        if (w->plane.n.z > 0.5) top = w;
    for (WorkFace* w = pass.tool_set.head; w; w = w->next)
        if (w->plane.n.z < -0.5) bottom = w;
    ASSERT_TRUE(top && bottom);
    CrossEvent ev{};
    IsectSegment segs{}, contacts{};
    EXPECT_EQ(bool_intersect_faces(1, 0, bottom, top, &ev, target, &segs, &contacts), 0);
    EXPECT_EQ(segs.next, nullptr);
    EXPECT_EQ(contacts.next, nullptr);
    bool_chains_free(&kept);
    bool_pass_roll_back(&pass);
}

TEST_F(Kernel, EventsOfBothSidesAtOnePointMergeTheirVertices)
{
    SolidRecord* root = make_box(0, 0, 0, 10, 10, 10);
    BoolTolerances saved;
    bool_tolerances_swap(&saved);
    WorkFace fa{}, fb{};
    LoopVertex la{}, lb{};
    la.vertex = 2;
    lb.vertex = 6;
    CrossEvent head{};
    CrossEvent* e[2];
    for (int k = 0; k < 2; k++) {
        e[k] = (CrossEvent*)calloc(1, sizeof(CrossEvent));
        e[k]->side = (uint8_t)(k + 1);
        e[k]->end_kind[k] = 4;
        e[k]->lv[k] = k ? &lb : &la;
        e[k]->vertex[k] = k ? 6 : 2;
        e[k]->vertex[1 - k] = -1;
        e[k]->point = {10, 10, 5 + 5e-6 * k};
    }
    head.next = e[0];
    e[0]->prev = &head;
    e[0]->next = e[1];
    e[1]->prev = e[0];
    IsectSegment segs{}, contacts{};
    bool_pair_events(0, &fa, &fb, &head, root, &segs, &contacts);
    ASSERT_EQ(head.next, e[1]);
    EXPECT_EQ(e[1]->next, nullptr);
    EXPECT_EQ(e[1]->side, 3);
    EXPECT_EQ(e[1]->vertex[0], 6);
    EXPECT_EQ(la.vertex, 6);
    ASSERT_EQ(bool_map_count(root), 1);
    EXPECT_EQ(root->bool_pairs[0], 2);
    EXPECT_EQ(root->bool_pairs[1], 6);
    EXPECT_TRUE(root->vertex_marks[6] & BV_MERGED_INTO);
    EXPECT_TRUE(root->vertex_marks[2] & BV_MERGED_AWAY);
    // kind 3 keeps the vertices apart
    bool_events_free(&head);
    free(root->bool_pairs);
    root->bool_pairs = nullptr;
    bool_map_count(root) = 0;
    bool_tolerances_restore(&saved);
}

// A prism whose edge along y lies in the target's top face z = 10.
struct EdgeCase {
    double xz[3][2];
    int classified;   // code of the contact record
    int result;
};

TEST_F(Kernel, ContactAlongAnEdgeLyingInAFace)
{
    // both faces of the edge above the top face: the contact is discarded
    const double ridge[3][2] = {{5, 10}, {8, 14}, {2, 14}};
    // one face above, one below: kept, the top face is cut along the edge
    const double through[3][2] = {{5, 10}, {9, 6}, {3, 14}};
    {
        SolidRecord* target = make_box(0, 0, 0, 10, 10, 10);
        SolidRecord* tool = make_prism(ridge, 2, 8);
        bool_clear_marks(target, 1);
        bool_clear_marks(tool, 1);
        Snapshot t0(target), s0(tool);
        BoolPass pass;
        ASSERT_EQ(bool_pass_intersect(&pass, 0, 0, tool, target), 1);
        ASSERT_EQ(bool_last_phase.n_codes, 1);
        EXPECT_EQ(bool_last_phase.codes[0], 13);
        EXPECT_EQ(pass.result, 0);
        bool_chains_free(&kept);
        bool_pass_roll_back(&pass);
        EXPECT_TRUE(Snapshot(target) == t0);
        EXPECT_TRUE(Snapshot(tool) == s0);
    }
    for (int kind : {0, 1}) {
        SolidRecord* target = make_box(0, 0, 0, 10, 10, 10);
        SolidRecord* tool = make_prism(through, 2, 8);
        bool_clear_marks(target, 1);
        bool_clear_marks(tool, 1);
        Snapshot t0(target), s0(tool);
        BoolPass pass;
        ASSERT_EQ(bool_pass_intersect(&pass, kind, 0, tool, target), 1);
        ASSERT_EQ(bool_last_phase.n_codes, 1);
        EXPECT_EQ(bool_last_phase.codes[0], kind == 0 ? -4 : -2);
        EXPECT_EQ(bool_last_phase.contact, 1);
        EXPECT_EQ(pass.result, 1);
        ASSERT_NE(kept.next, nullptr);
        for (IsectSegment* s : chain_segments(kept.next)) {
            if (!(s->flags & SG_CONTACT)) continue;
            EXPECT_EQ(s->n_entries, 2);
            EXPECT_EQ(s->cuts[1], 1);
            EXPECT_EQ(s->cuts[0], 0);
            EXPECT_EQ(s->along[0], 1);
            // the A face on the normal side of the top face for a difference
            double top = -1e9;
            LoopVertex* v = s->face[0]->loops[0];
            do {
                top = std::max(top, target->vertices[v->vertex].z);
                v = v->next;
            } while (v != s->face[0]->loops[0]);
            if (kind == 0) EXPECT_GT(top, 10.5);
            else EXPECT_LT(top, 10.5);
        }
        bool_chains_free(&kept);
        bool_pass_roll_back(&pass);
        EXPECT_TRUE(Snapshot(target) == t0);
        EXPECT_TRUE(Snapshot(tool) == s0);
        sol_remove(tool, 1);
        sol_remove(target, 1);
    }
}

TEST_F(Kernel, ClassificationOfSingleEntries)
{
    WorkFace fa{}, fb{}, w{};
    fa.plane.n = {0, 0, 1};
    fb.plane.n = {0, 0, 1};
    w.plane.n = {1, 0, 0};
    IsectSegment r{};
    ContactEntry e{};
    e.face[0] = &fa;
    e.face[1] = &fb;
    e.ctx[0].valid = 1;
    e.ctx[1].first = e.ctx[1].second = -1;
    r.entries = &e;
    r.n_entries = 1;
    BoolFaceSet sa{}, sb{};
    struct {
        int kind, side;
        WorkFace* adjacent;
        int code;
    } cases[] = {
        {0, 1, &w, 4}, {0, 2, nullptr, 2}, {0, 2, &w, -10}, {1, 2, &w, 3}, {1, 1, nullptr, 2}, {1, 1, &w, -9},
    };
    for (auto& c : cases) {
        e.ctx[0].side = c.side;
        r.adjacent = c.adjacent;
        EXPECT_EQ(bool_classify_contact(c.kind, &r, &sa, &sb, nullptr), c.code) << c.kind << " " << c.side;
        if (c.code < 0) {
            EXPECT_EQ(r.face[0], c.adjacent);
            EXPECT_EQ(r.cut_plane[0], &fa.plane);
        }
    }
    // From an edge of B: a table on the B side code and the normals.
    e.ctx[0].valid = 0;
    e.ctx[1].valid = 1;
    struct {
        int kind, side;
        Point3D wn;
        int code;
    } bcases[] = {
        {0, 1, {0, 0, -1}, 7}, {0, 1, {0, 0, 1}, -13}, {0, 2, {0, 0, 1}, 8}, {0, 2, {0, 0, -1}, -14},
        {1, 1, {0, 0, 1}, 5}, {1, 1, {0, 0, -1}, -11}, {1, 2, {0, 0, -1}, 6}, {1, 2, {0, 0, 1}, -12},
    };
    for (auto& c : bcases) {
        w.plane.n = c.wn;
        w.status = 0;
        e.ctx[1].side = c.side;
        r.adjacent = &w;
        EXPECT_EQ(bool_classify_contact(c.kind, &r, &sa, &sb, nullptr), c.code) << c.kind << " " << c.side;
        if (c.code == -12) {
            EXPECT_EQ(w.status, WS_KEEP_ALL);
        }
    }
    r.entries = nullptr;
}

// Coincident faces along one stretch, each A face meeting one B face only:
// with three entries a face without a second partner has no side (the
// contact goes, 9); with four its own side code decides, and the A faces on
// opposite sides keep the contact (-17 for a difference, -15 for a union),
// the kept pair being the first A face with the last B face.
TEST_F(Kernel, ClassificationOfThreeAndFourEntries)
{
    WorkFace a1{}, a2{}, b1{}, b2{};
    for (WorkFace* f : {&a1, &a2, &b1, &b2}) f->plane.n = {0, 0, 1};
    struct Entry {
        WorkFace *fa, *fb;
        int side_a, side_b;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        int kind, code;
        WorkFace *kept_a, *kept_b;
    } cases[] = {
        {"three entries", {{&a1, &b1, 1, 1}, {&a2, &b2, 2, 2}, {&a2, &b2, 2, 2}}, 0, 9, nullptr, nullptr},
        {"four entries, difference", {{&a1, &b1, 1, 1}, {&a1, &b1, 1, 1}, {&a2, &b2, 2, 2}, {&a2, &b2, 2, 2}}, 0,
         -17, &a1, &b2},
        {"four entries, union", {{&a1, &b1, 1, 1}, {&a1, &b1, 1, 1}, {&a2, &b2, 2, 2}, {&a2, &b2, 2, 2}}, 1, -15,
         &a2, &b2},
    };
    BoolFaceSet sa{}, sb{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ContactEntry> entries;
        for (const Entry& x : c.entries) {
            ContactEntry e{};
            e.face[0] = x.fa;
            e.face[1] = x.fb;
            e.ctx[0].side = x.side_a;
            e.ctx[1].side = x.side_b;
            entries.push_back(e);
        }
        IsectSegment r{};
        r.entries = entries.data();
        r.n_entries = (int)entries.size();
        EXPECT_EQ(bool_classify_contact(c.kind, &r, &sa, &sb, nullptr), c.code);
        if (c.kept_a) {
            EXPECT_EQ(r.face[0], c.kept_a);
            EXPECT_EQ(r.face[1], c.kept_b);
            EXPECT_EQ(r.along[0], 1);
            EXPECT_EQ(r.along[1], 1);
        }
        r.entries = nullptr;
    }
}

TEST_F(Kernel, ContactRecordsTakeEveryFacePair)
{
    // Many face pairs on one stretch: the record keeps them all.
    IsectSegment contacts{};
    IsectSegment* r = (IsectSegment*)calloc(1, sizeof(IsectSegment));
    contacts.next = r;
    r->prev = &contacts;
    r->flags = SG_CONTACT;
    WorkFace faces[6]{};
    for (int i = 0; i < 6; i++) {
        ContactEntry e{};
        e.face[0] = &faces[i];
        e.face[1] = &faces[(i + 1) % 6];
        if (r->n_entries >= r->cap_entries) {
            r->cap_entries = r->cap_entries ? r->cap_entries * 2 : 4;
            r->entries = (ContactEntry*)realloc(r->entries, sizeof(ContactEntry) * (size_t)r->cap_entries);
        }
        r->entries[r->n_entries++] = e;
    }
    BoolFaceSet sa{}, sb{};
    // all A faces differ, all B faces differ, no side known: the general branch decides
    int code = bool_classify_contact(0, r, &sa, &sb, nullptr);
    EXPECT_GT(code, 0);
    bool_segments_free(&contacts);
}

TEST_F(Kernel, KeptFaceCopies)
{
    SolidRecord* s = make_mesh({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, -1, 0}, {2, 2, 0},
                                {4, 2, 0}, {4, 4, 0}},
                               {{{0, 4, 1, 2, 3}, {5, 7, 6}}, {{0, 1, 2, 3}}}, {{0, 0, 1}, {0, 0, 1}});
    int32_t box[6] = {-1000000, -1000000, -1000000, 1000000, 1000000, 1000000};
    MeshFace* big = s->faces->next;
    MeshFace* small = big->next;
    // 5 + 3 vertices: allocated arrays in the copy, the hole kept
    WorkFace* w = bool_work_face_new(big, 0, box, s->vertices);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->box[0], -1);
    EXPECT_EQ(w->box[4], 100001);
    w->loops[0]->next->flags |= LV_FROM_NOTE;
    ASSERT_EQ(bool_face_copy_kept(w, s->vertex_marks), 0);
    MeshFace* copy = big->next;
    EXPECT_EQ(big->bool_state, BF_REPLACED);
    EXPECT_EQ(copy->bool_state, BF_KEPT_NEW);
    EXPECT_EQ(copy->n_vertices, 8);
    EXPECT_EQ(copy->n_loops, 2);
    EXPECT_NE(copy->vertex_index, copy->in_vertex_index);
    EXPECT_EQ(copy->edge_flags[1], EDGE_DRAWN | 0x10);
    EXPECT_EQ(copy->flags & FACE_TESS_BITS, FACE_TESS_TODO);
    bool_work_face_free(w);
    // removed vertices: a hole of fewer than three is dropped, the outer loop
    // of four stays inline
    big->bool_state = 0;
    s->vertex_marks[4] = s->vertex_marks[6] = BV_REMOVED | BV_IN_USE;
    w = bool_work_face_new(big, 0, box, s->vertices);
    ASSERT_EQ(bool_face_copy_kept(w, s->vertex_marks), 0);
    MeshFace* copy2 = big->next;
    EXPECT_EQ(copy2->n_loops, 1);
    EXPECT_EQ(copy2->n_vertices, 4);
    EXPECT_EQ(copy2->vertex_index, copy2->in_vertex_index);
    bool_work_face_free(w);
    // an outer loop left with two vertices makes no copy; its source stays replaced
    s->vertex_marks[0] = s->vertex_marks[1] = BV_REMOVED | BV_IN_USE;
    w = bool_work_face_new(small, 0, box, s->vertices);
    ASSERT_EQ(bool_face_copy_kept(w, s->vertex_marks), 0);
    EXPECT_EQ(small->bool_state, BF_REPLACED);
    EXPECT_EQ(small->next, nullptr);
    bool_work_face_free(w);
    // outside the box: no work face
    int32_t away[6] = {500000, 500000, 500000, 600000, 600000, 600000};
    EXPECT_EQ(bool_work_face_new(small, 0, away, s->vertices), nullptr);
}

TEST_F(Kernel, AFaceSetIsTheWorkFacesMadeOneByOne)
{
    // A box of 600 faces and a cylinder whose caps have 72 corners: the set's
    // faces share blocks of room, a face too large for one has its own. Each
    // must be the face made by itself, with its room apart from the others',
    // and any of them freed before the set is released.  The second set is
    // made in the blocks the first gave back, which left its marks in them.
    SolidRecord* grid = bool_test::solid_of(bool_test::grid_box(0, 0, 0, 10, 10, 10, 10));
    SolidRecord* can = bool_test::solid_of(bool_test::cylinder(5, 5, 3, 2, 8, 72));
    const double box[6] = {-1, -1, 4.5, 11, 11, 11};
    for (int batches : {1, 1, 0}) {
        bool_work_face_batches = batches;
        BoolFaceSet set{};
        ASSERT_EQ(bool_build_face_set(&set, grid, grid, box), 0);
        std::vector<WorkFace*> made;
        for (WorkFace* w = set.head; w; w = w->next) made.push_back(w);
        std::vector<MeshFace*> expected;
        for (SolidRecord* p = grid; p; p = p->next_part)
            for (MeshFace* f = p->faces->next; f; f = f->next)
                if (WorkFace* one = bool_work_face_new(f, 0, set.box, grid->vertices)) {
                    expected.push_back(f);
                    bool_work_face_free(one);
                }
        ASSERT_EQ(made.size(), expected.size()) << batches;
        EXPECT_GT(made.size(), 300u);
        std::reverse(expected.begin(), expected.end());
        std::vector<std::pair<uintptr_t, uintptr_t>> rooms;
        for (size_t i = 0; i < made.size(); i++) {
            WorkFace* w = made[i];
            WorkFace* one = bool_work_face_new(expected[i], 0, set.box, grid->vertices);
            ASSERT_EQ(w->mesh, expected[i]);
            EXPECT_EQ(memcmp(w->box, one->box, sizeof w->box), 0);
            EXPECT_EQ(w->kind, one->kind);
            EXPECT_EQ(w->status, 0);
            EXPECT_EQ(w->row_made, 0);
            EXPECT_EQ(w->n_notes + w->n_clears, 0);
            EXPECT_EQ(w->cut_chains, nullptr);
            EXPECT_EQ(w->plane.d, one->plane.d);
            ASSERT_EQ(w->n_loops, one->n_loops);
            ASSERT_EQ(w->n_own, one->n_own);
            for (int l = 0; l < w->n_loops; l++) {
                LoopVertex *a = w->loops[l], *b = one->loops[l];
                do {
                    EXPECT_EQ(a->vertex, b->vertex);
                    EXPECT_EQ(a->flags, b->flags);
                    EXPECT_EQ(a->edge_tag, b->edge_tag);
                    EXPECT_EQ(a->next->prev, a);
                    a = a->next;
                    b = b->next;
                } while (a != w->loops[l] && b != one->loops[l]);
                EXPECT_TRUE(a == w->loops[l] && b == one->loops[l]);
            }
            const uintptr_t from = (uintptr_t)w;
            rooms.push_back({from, (uintptr_t)(w->own_vertices + w->n_own)});
            bool_work_face_free(one);
        }
        std::sort(rooms.begin(), rooms.end());
        for (size_t i = 1; i < rooms.size(); i++) EXPECT_LE(rooms[i - 1].second, rooms[i].first);
        // a set of the cylinder holds its top cap, too large for a block
        BoolFaceSet caps{};
        ASSERT_EQ(bool_build_face_set(&caps, can, can, box), 0);
        int large = 0;
        for (WorkFace* w = caps.head; w; w = w->next) large += w->n_own == 72;
        EXPECT_EQ(large, 1);
        bool_face_set_release(&caps, can, 0);
        // one face taken out and freed first, as a phase may
        WorkFace* out = made[made.size() / 2];
        for (WorkFace** at = &set.head; *at; at = &(*at)->next)
            if (*at == out) {
                *at = out->next;
                break;
            }
        bool_work_face_free(out);
        for (WorkFace* w = set.head; w; w = w->next) {
            w->status = WS_CUT;
            w->row_made = w->row_have = 1;
        }
        bool_face_set_release(&set, grid, 0);
        EXPECT_EQ(set.head, nullptr);
    }
    bool_work_face_batches = 1;
}

TEST_F(Kernel, ABoundaryPassingAVertexTwiceIsWrittenAsOneFaceAPiece)
{
    // The points of the face's plane; the ring passes vertex 0 more than once.
    const std::vector<Point3D> at = {{0, 0, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}, {-2, -1, 0},
                                     {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 2, 0}, {2, 2, 0}, {3, 1, 0}};
    struct {
        const char* what;
        std::vector<int> ring;
        std::vector<std::vector<int32_t>> faces;
    } cases[] = {
        {"two pieces touching at a vertex", {0, 1, 2, 0, 3, 4}, {{0, 1, 2}, {0, 3, 4}}},
        {"and a stretch out to a vertex and back", {0, 1, 2, 10, 2, 0, 3, 4}, {{0, 1, 2}, {0, 3, 4}}},
        // the inner piece runs the other way round: a hole touching the boundary
        {"a piece within another, touching it", {0, 5, 6, 7, 0, 8, 9}, {{0, 5, 6, 7, 0, 8, 9}}},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<Point3D> pts = at;
        SolidRecord* s = make_mesh(pts, {{{5, 6, 7}}}, {{0, 0, 1}});
        ASSERT_NE(s, nullptr);
        MeshFace* src = s->faces->next;
        OutLoop l{};
        l.code = 1;
        l.count = 1;
        for (size_t i = 0; i < k.ring.size(); i++) {
            LoopVertex* v = (LoopVertex*)calloc(1, sizeof(LoopVertex));
            v->vertex = v->work_index = k.ring[i];
            v->edge_tag = (int16_t)(100 + k.ring[i]);
            if (!l.ring) l.ring = v->next = v->prev = v;
            else {
                v->prev = l.ring->prev;
                v->next = l.ring;
                l.ring->prev->next = v;
                l.ring->prev = v;
            }
        }
        ASSERT_EQ(bool_write_face(&l, src, s->vertex_marks, 0, pts.data()), 0);
        std::vector<std::vector<int32_t>> written;
        for (MeshFace* f = src->next; f; f = f->next) {
            ASSERT_EQ(f->n_loops, 1);
            EXPECT_EQ(f->bool_state, BF_MADE);
            EXPECT_DOUBLE_EQ(f->normal.z, 1);
            written.emplace_back(f->vertex_index, f->vertex_index + f->n_vertices);
            // each edge keeps the data of the corner it starts at
            for (int i = 0; i < f->n_vertices; i++) EXPECT_EQ(f->edge_surface[i], 100 + f->vertex_index[i]);
        }
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, k.faces);
        LoopVertex* v = l.ring;
        do {
            LoopVertex* n = v->next;
            free(v);
            v = n;
        } while (v != l.ring);
    }
}

TEST_F(Kernel, FaceSetsPassOverReplacedFacesAndNeighboursAreFound)
{
    SolidRecord* target = make_box(0, 0, 0, 10, 10, 10);
    SolidRecord* tool = make_box(5, 5, 5, 15, 15, 15);
    MeshFace* second = target->faces->next->next;
    second->bool_state = BF_REPLACED;   // the top face
    bool_phase_keep_chains = nullptr;
    BoolPass pass;
    ASSERT_EQ(bool_pass_intersect(&pass, 0, 0, tool, target), 1);
    int n = 0;
    for (WorkFace* w = pass.target_set.head; w; w = w->next) {
        EXPECT_NE(w->mesh, second);
        n++;
    }
    EXPECT_EQ(n, 2);   // the faces x = 10 and y = 10; the others lie outside the box
    // the neighbour across the edge (1)-(2) of the face x = 10 is the face y = 10
    MeshFace* xface = target->faces->next->next->next->next;
    MeshFace* out = nullptr;
    ASSERT_EQ(bool_face_of_edge(1, xface, 2, 6, &out, target), 0);
    EXPECT_EQ(out, xface->next);
    EXPECT_EQ(bool_face_of_edge(1, xface, 1, 6, &out, target), -1);
    EXPECT_EQ(out, nullptr);
    bool_pass_roll_back(&pass);
    second->bool_state = 0;
}

// The cut chains of one face as (closed, vertex count, first and last tied
// to the boundary).
struct CutShape {
    int closed, vertices, tied;
};
static std::vector<CutShape> cut_shapes(WorkFace* w)
{
    std::vector<CutShape> out;
    for (CutChain* c = w->cut_chains; c; c = c->next) {
        int n = 0;
        for (CutVertex* v = c->first; v; v = v->next) n++;
        out.push_back({(c->flags & CC_CLOSED) ? 1 : 0, n, (c->first->lv && c->last->lv) ? 1 : 0});
    }
    return out;
}

TEST_F(Kernel, CutChainsOfACurveCrossingThreeFacesOfEachOperand)
{
    SolidRecord* target = make_box(0, 0, 0, 10, 10, 10);
    SolidRecord* tool = make_box(5, 5, 5, 15, 15, 15);
    int32_t surfaces = target->surface_count;
    BoolPass pass;
    ASSERT_EQ(bool_pass_intersect(&pass, 0, 1, tool, target), 1);
    EXPECT_EQ(pass.result, 1);
    BoolFaceSet* sets[2] = {&pass.tool_set, &pass.target_set};
    for (BoolFaceSet* set : sets) {
        int cut = 0;
        for (WorkFace* w = set->head; w; w = w->next) {
            auto shapes = cut_shapes(w);
            if (shapes.empty()) continue;
            cut++;
            ASSERT_EQ(shapes.size(), 1u);
            EXPECT_EQ(shapes[0].closed, 0);
            EXPECT_EQ(shapes[0].vertices, 3);
            EXPECT_EQ(shapes[0].tied, 1);
            EXPECT_EQ(w->status & WS_CUT, WS_CUT);
            EXPECT_EQ(w->cut_chains->first->lv->cut, w->cut_chains->first);
        }
        EXPECT_EQ(cut, 3);
    }
    // one surface record per operand for the cut edges; a single curve
    // records nothing for a repeat pass
    EXPECT_EQ(target->surface_count, surfaces + 1);
    EXPECT_EQ(target->bool_loops, nullptr);
    bool_chains_free(&kept);
    bool_pass_roll_back(&pass);
    EXPECT_EQ(target->surface_count, surfaces);
}

TEST_F(Kernel, ACurveInsideOneFaceIsAClosedCutChain)
{
    SolidRecord* target = make_box(0, 0, 0, 10, 10, 10);
    SolidRecord* tool = make_box(3, 3, 5, 7, 7, 15);
    BoolPass pass;
    ASSERT_EQ(bool_pass_intersect(&pass, 0, 0, tool, target), 1);
    EXPECT_EQ(pass.result, 1);
    EXPECT_EQ(bool_last_phase.crossing, 4);
    WorkFace* top = nullptr;
    for (WorkFace* w = pass.target_set.head; w; w = w->next)
        if (w->plane.n.z > 0.5) top = w;
    ASSERT_NE(top, nullptr);
    auto shapes = cut_shapes(top);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].closed, 1);
    EXPECT_EQ(shapes[0].vertices, 5);   // four corners and the first again
    EXPECT_TRUE(top->status & WS_COORDS);
    int open = 0;
    for (WorkFace* w = pass.tool_set.head; w; w = w->next)
        for (auto& c : cut_shapes(w)) open += c.closed == 0 && c.tied == 1;
    EXPECT_EQ(open, 4);
    bool_chains_free(&kept);
    bool_pass_roll_back(&pass);
}

TEST_F(Kernel, TwoCurvesAreRecordedAndARepeatPassLeavesOneOut)
{
    SolidRecord* bar = make_box(0, 0, 0, 30, 10, 10);
    SolidRecord* slab = make_box(10, -5, -5, 20, 15, 15);
    bool_clear_marks(bar, 1);
    bool_clear_marks(slab, 1);
    Snapshot b0(bar), s0(slab);
    BoolPass pass;
    ASSERT_EQ(bool_pass_intersect(&pass, 0, 1, slab, bar), 1);
    EXPECT_EQ(pass.result, 1);
    EXPECT_EQ(bool_last_phase.closed, 2);
    ASSERT_NE(bar->bool_loops, nullptr);
    int records = 0;
    for (BoolLoop* r = bar->bool_loops->next; r; r = r->next) {
        records++;
        EXPECT_EQ(r->count, 4);
    }
    EXPECT_EQ(records, 2);
    bool_chains_free(&kept);
    // the repeat pass drops the first curve
    BoolLoop* loops = bar->bool_loops;
    bar->bool_loops = nullptr;
    bool_pass_roll_back(&pass);
    EXPECT_TRUE(Snapshot(bar) == b0);
    EXPECT_TRUE(Snapshot(slab) == s0);
    bar->bool_loops = loops;
    loops->next->flags = 0x01;
    BoolPass again;
    ASSERT_EQ(bool_pass_intersect(&again, 0, -1, slab, bar), 1);
    EXPECT_EQ(again.result, 1);
    EXPECT_EQ(bar->bool_loops, nullptr);
    int chains = 0;
    for (IsectChain* c = kept.next; c; c = c->next) chains++;
    EXPECT_EQ(chains, 1);
    bool_chains_free(&kept);
    bool_pass_roll_back(&again);
    EXPECT_TRUE(Snapshot(bar) == b0);
}

// The snap of a pool of the given vertices.
void snap_pool(std::vector<Point3D>& v)
{
    SolidRecord* s = bool_test::solid_of(bool_test::box(0, 0, 0, 1, 1, 1));
    Point3D* kept = s->vertices;
    const int32_t count = s->vertex_count;
    s->vertices = v.data();
    s->vertex_count = (int32_t)v.size();
    bool_snap_copies(s);
    s->vertices = kept;
    s->vertex_count = count;
}

// The positions after the snap of vertices that only rounding tells apart:
// a vertex within the tolerance of one before it along x takes its
// position, also across the cells the search groups vertices in; copies,
// vertices farther apart and a model without such a pair stay as they are.
TEST_F(Kernel, SnapGivesVerticesApartOnlyByRoundingOnePosition)
{
    struct Case {
        const char* what;
        std::vector<Point3D> in, out;
    };
    const double a = 1 + 2e-12, big = 1e5;
    std::vector<Point3D> ring, ring_snapped;
    for (int i = 0; i < 200; i++) {
        const double t = i * 2 * std::acos(-1.0) / 200;
        ring.push_back({3, 40 * std::cos(t), 40 * std::sin(t)});
    }
    ring_snapped = ring;
    ring.push_back({3 + 1e-11, ring[17].y, ring[17].z + 1e-11});
    ring_snapped.push_back(ring[17]);
    const std::vector<Case> cases = {
        {"apart in y on both sides of a cell's edge", {{-2e-13, 5, 5}, {2e-13, 5 + 4e-13, 5}}, {{-2e-13, 5, 5}, {-2e-13, 5, 5}}},
        {"apart along x in one cell", {{a, 2, 3}, {1, 2, 3}}, {{1, 2, 3}, {1, 2, 3}}},
        {"apart by the tolerance of large coordinates", {{big, big, big + 1e-8}, {big, big + 1e-8, big}},
         {{big, big, big + 1e-8}, {big, big, big + 1e-8}}},
        {"copies and vertices apart", {{0, 0, 0}, {0, 0, 0}, {1e-9, 0, 0}, {0, 1e-9, 0}, {5, 5, 5}},
         {{0, 0, 0}, {0, 0, 0}, {1e-9, 0, 0}, {0, 1e-9, 0}, {5, 5, 5}}},
        {"a ring of points in one plane with one rounded copy", ring, ring_snapped},
        {"one vertex", {{1, 1, 1}}, {{1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point3D> v = c.in;
        snap_pool(v);
        ASSERT_EQ(v.size(), c.out.size());
        for (size_t i = 0; i < v.size(); i++) {
            EXPECT_EQ(v[i].x, c.out[i].x) << i;
            EXPECT_EQ(v[i].y, c.out[i].y) << i;
            EXPECT_EQ(v[i].z, c.out[i].z) << i;
        }
    }
}

// The snap by the sweep along x, vertex by vertex: what the pool's snap
// must give, snap for snap.
void sweep_snap(std::vector<Point3D>& vx)
{
    std::vector<int32_t> order(vx.size());
    for (size_t i = 0; i < vx.size(); i++) order[i] = (int32_t)i;
    std::sort(order.begin(), order.end(), [&vx](int32_t a, int32_t b) { return vx[a].x < vx[b].x; });
    for (size_t i = 0; i < order.size(); i++) {
        const Point3D p = vx[order[i]];
        const double tol = 1e-12 * (1 + std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z));
        for (size_t j = i + 1; j < order.size() && vx[order[j]].x - p.x <= tol; j++) {
            Point3D& q = vx[order[j]];
            if (std::fabs(q.y - p.y) <= tol && std::fabs(q.z - p.z) <= tol && (q.x != p.x || q.y != p.y || q.z != p.z))
                q = p;
        }
    }
}

// The pool shuffled, then snapped: expects every vertex where the sweep
// puts it; the vertices that moved.
size_t snaps_as_the_sweep(std::vector<Point3D>& v, std::mt19937& random)
{
    std::shuffle(v.begin(), v.end(), random);
    const std::vector<Point3D> given = v;
    std::vector<Point3D> want = v;
    sweep_snap(want);
    snap_pool(v);
    size_t moved = 0;
    for (size_t i = 0; i < v.size(); i++) moved += std::memcmp(&given[i], &want[i], sizeof(Point3D)) != 0;
    EXPECT_EQ(std::memcmp(v.data(), want.data(), v.size() * sizeof(Point3D)), 0);
    return moved;
}

// Pools of circles in planes across x, as a solid turned about x has, with
// copies, vertices moved by fractions and multiples of the tolerance (some
// in chains that reach past it, some lower in x than the vertex they
// copy) and a few stray points: the snap moves every vertex as the sweep
// does.
TEST_F(Kernel, SnapMovesEveryVertexAsTheSweepAlongXDoes)
{
    std::mt19937 random(104);
    std::uniform_real_distribution<double> unit(0, 1);
    size_t snapped = 0;
    for (int round = 0; round < 40; round++) {
        SCOPED_TRACE(round);
        std::vector<Point3D> v;
        const double scale = round % 3 == 0 ? 1 : round % 3 == 1 ? 40 : 2e4;
        const int planes = 1 + round % 5, around = 16 + 8 * (round % 7);
        for (int k = 0; k < planes; k++)
            for (int i = 0; i < around; i++) {
                const double t = i * 2 * std::acos(-1.0) / around;
                v.push_back({scale * k, scale * std::cos(t), scale * std::sin(t)});
            }
        const size_t base = v.size();
        for (int m = 0; m < 30; m++) {
            Point3D p = v[(size_t)(unit(random) * (double)base)];
            const double tol = 1e-12 * (1 + std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z));
            const int links = 1 + (int)(unit(random) * 4);
            for (int l = 0; l < links; l++) {
                const double step = (unit(random) < 0.2 ? 3 : 1.6 * unit(random)) * tol;
                const int axis = (int)(unit(random) * 3);
                const double sign = unit(random) < 0.3 ? -1 : 1;
                if (unit(random) < 0.15) {
                    v.push_back(p);   // a copy
                    continue;
                }
                if (axis == 0) p.x += sign * step;
                else if (axis == 1) p.y += sign * step;
                else p.z += sign * step;
                v.push_back(p);
            }
        }
        for (int m = 0; m < 5; m++) v.push_back({scale * unit(random), scale * unit(random), scale * unit(random)});
        snapped += snaps_as_the_sweep(v, random);
    }
    // The pools had snaps to make.
    EXPECT_GT(snapped, 200u);
}

// Clouds of points a few of the snap's cells wide (a cell is 1024 times the
// largest tolerance), round the origin, where cells of either sign meet,
// and far from it, with points on and either side of cell edges, chains and
// copies of points, and planes of many points at one x: the snap moves
// every vertex as the sweep does.
TEST_F(Kernel, SnapMovesEveryVertexAsTheSweepDoesInCloudsAcrossCells)
{
    std::mt19937 random(1104);
    std::uniform_real_distribution<double> unit(-1, 1);
    auto tol_of = [](const Point3D& p) { return 1e-12 * (1 + std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z)); };
    size_t snapped = 0;
    for (int round = 0; round < 36; round++) {
        SCOPED_TRACE(round);
        const double far = round % 3 == 0 ? 0 : round % 3 == 1 ? 7 : 3e3;
        const Point3D centre = {far, -far / 2, far / 3};
        const double half = 2.5 * 1024 * tol_of(centre);
        std::vector<Point3D> v;
        for (int i = 0; i < 300; i++) {
            Point3D p = {centre.x + half * unit(random), centre.y + half * unit(random), centre.z + half * unit(random)};
            if (i % 50 < 10) p.x = v.empty() ? p.x : v[0].x;   // a plane at one x
            v.push_back(p);
        }
        // Points on cell edges (an existing point's coordinate cut to a
        // multiple of the cell), a neighbour across the edge, and a pair
        // beyond it whose first lies within twice the tolerance of it.
        double reach = 0;
        for (const Point3D& p : v) reach = std::max(reach, tol_of(p));
        const double cell = 1024 * reach;
        for (int i = 0; i < 40; i++) {
            Point3D p = v[(size_t)i * 7];
            const int axis = i % 3;
            double& c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
            c = std::trunc(c / cell) * cell;
            const double edge = c, tol = tol_of(p);
            v.push_back(p);
            c = edge - (0.2 + 0.6 * std::fabs(unit(random))) * tol;
            v.push_back(p);
            c = edge + (1.3 + 0.4 * std::fabs(unit(random))) * tol;
            v.push_back(p);
            c += 0.8 * tol;
            v.push_back(p);
        }
        // Chains of steps about the tolerance from points, and copies.
        const size_t base = v.size();
        for (int m = 0; m < 60; m++) {
            Point3D p = v[(size_t)((unit(random) + 1) / 2 * (double)(base - 1))];
            const int links = 1 + (int)((unit(random) + 1) * 2);
            for (int l = 0; l < links; l++) {
                if (unit(random) < -0.7) {
                    v.push_back(p);
                    continue;
                }
                const double step = (unit(random) < -0.6 ? 2.5 : 1.2 * std::fabs(unit(random))) * tol_of(p);
                const int axis = (int)((unit(random) + 1) * 1.5);
                (axis == 0 ? p.x : axis == 1 ? p.y : p.z) += unit(random) < -0.4 ? -step : step;
                v.push_back(p);
            }
        }
        snapped += snaps_as_the_sweep(v, random);
    }
    EXPECT_GT(snapped, 500u);
}

}  // namespace
