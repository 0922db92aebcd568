/*
 * Builds solids from small contours and checks the meshes by vertex and face counts, volume and
 * closed edges. build_solid gets the kind first (1 full turn, 2 extrusion, 3 partial turn, 4 ruled
 * between two contours) and the length or angle after the contour. In revolutions x runs along the
 * axis and y is the radius. Expected volumes are those of the faceted body, not of the smooth one,
 * so they depend on 32 segments a circle. The last tests call the normal, ring and convexity
 * helpers directly on hand-made data.
 */
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "solid3d/mesh/mesh_convex.h"
#include "solid3d/mesh/mesh_sweep.h"
#include "profile_build.h"
#include "solid_fixture.h"

using namespace solid_test;

static const double PI = 3.14159265358979323846;

struct MeshSweep : Solids {};

// Every directed edge of the face loops, counted.
static std::map<std::pair<int, int>, int> directed_edges(const SolidRecord* s)
{
    std::map<std::pair<int, int>, int> edges;
    // The walk begins after the first record of the list, which is not counted as a face.
    for (const MeshFace* f = s->faces->next; f; f = f->next) {
        int at = 0;
        for (int l = 0; l < f->n_loops; l++) {
            int n = f->loop_sizes[l];
            // The loops of a face follow one another in vertex_index, and at is the start of the
            // current one. The modulo joins the last vertex to the first of the same loop, not to
            // the next loop.
            for (int k = 0; k < n; k++)
                edges[{f->vertex_index[at + k], f->vertex_index[at + (k + 1) % n]}]++;
            at += n;
        }
    }
    return edges;
}

// Each edge once each way: the loops agree with each other.
static void expect_closed(const SolidRecord* s)
{
    // A directed edge found twice means two neighbouring faces that turn opposite ways; a missing
    // opposite means a gap in the surface.
    auto edges = directed_edges(s);
    for (const auto& [e, n] : edges) {
        EXPECT_EQ(n, 1) << e.first << "->" << e.second;
        EXPECT_EQ(edges.count({e.second, e.first}), 1u) << e.first << "->" << e.second;
    }
}

// The counts and volume of a solid (a negative value is not checked) and
// its closure; the solid is freed.
static void expect_solid(SolidRecord* s, int vertices, int faces, double volume, double tol)
{
    // A failed ASSERT returns from this helper only, which is enough to keep the null record from
    // being used below; the calling test goes on.
    ASSERT_NE(s, nullptr);
    if (vertices >= 0) {
        EXPECT_EQ(s->vertex_count, vertices);
    }
    if (faces >= 0) {
        EXPECT_EQ(face_count(s), faces);
    }
    if (volume >= 0) {
        EXPECT_NEAR(volume_of(s), volume, tol);
    }
    expect_closed(s);
    free_solid(s);
}

// n_vertices counts the vertices of all loops together, so a flat ring between two circles of 32
// is found as 64 with 2 loops.
static int faces_with(const SolidRecord* s, int n_vertices, int n_loops)
{
    int n = 0;
    for (const MeshFace* f = s->faces->next; f; f = f->next)
        if (f->n_vertices == n_vertices && f->n_loops == n_loops) n++;
    return n;
}

TEST_F(MeshSweep, FullRevolutionOfARectangleAwayFromTheAxis)
{
    for (bool ccw : {true, false}) {
        Elems e;
        add_polygon(&e, rect(0, 10, 30, 20, ccw));
        SolidRecord* s = build_solid(1, e, 0);
        ASSERT_NE(s, nullptr);
        // Four corners at 32 positions give 128 vertices. The two sides along the axis give 32
        // quadrilaterals each, the two across it one flat ring each: 64 + 2 = 66 faces.
        EXPECT_EQ(s->vertex_count, 128);
        EXPECT_EQ(face_count(s), 66);
        EXPECT_EQ(faces_with(s, 4, 1), 64);
        EXPECT_EQ(faces_with(s, 64, 2), 2);
        // The section of a 32-sided ring is 16 * sin(2 * PI / 32) * (400 - 100), times the length
        // 30. The next line holds the smooth ring's volume for comparison, about 181 more.
        EXPECT_NEAR(volume_of(s), 28093.006, 1e-3);
        EXPECT_NEAR(30 * PI * (400 - 100), 28274.334, 1e-3);
        expect_closed(s);
        free_solid(s);
    }
}

TEST_F(MeshSweep, PartialRevolutionOfNinetyDegrees)
{
    Elems e;
    add_polygon(&e, rect(0, 10, 30, 20));
    // Ninety degrees are 8 of 32 steps, so 9 positions of 4 corners give 36 vertices. The faces
    // are 2 * 8 quadrilaterals, 2 flat sectors and 2 end caps, and the volume is a quarter of the
    // full turn's. Ten degrees are less than one step of 11.25.
    expect_solid(build_solid(3, e, 90), 36, 20, 7023.252, 1e-3);
    expect_solid(build_solid(3, e, 10), 8, 6, -1, 0);   // ten degrees: one step
}

TEST_F(MeshSweep, ExtrusionOfASquareWithARoundHole)
{
    for (bool ccw : {true, false}) {
        Elems e;
        add_polygon(&e, rect(0, 0, 40, 40, ccw));
        add_circle(&e, 20, 20, 10);
        SolidRecord* s = build_solid(2, e, 20);
        ASSERT_NE(s, nullptr);
        // Each cap has 4 + 32 vertices. The faces are 4 outer sides, 32 in the hole and 2 caps.
        EXPECT_EQ(s->vertex_count, 72);
        EXPECT_EQ(face_count(s), 38);
        int caps = 0;
        for (const MeshFace* f = s->faces->next; f; f = f->next)
            if (f->n_loops == 2) {
                caps++;
                // The mask 0x18 is the pair that FaceConvexity expects on a face that is not
                // convex, as a cap with a hole is not.
                EXPECT_EQ(f->flags & 0x18, 0x18);
                EXPECT_EQ(f->flags & 0x21, 0x21);
            }
        EXPECT_EQ(caps, 2);
        EXPECT_NEAR(volume_of(s), 25757.110, 1e-3);
        expect_closed(s);
        free_solid(s);
    }
}

TEST_F(MeshSweep, LoopsRunCounterClockwiseAboutTheirNormals)
{
    // The cap and side loops of a square with a hole drawn clockwise: the
    // outer loop of each face turns positively about its normal, holes not.
    Elems e;
    add_polygon(&e, rect(0, 0, 40, 40, false));
    add_polygon(&e, rect(10, 10, 20, 20, true));
    SolidRecord* s = build_solid(2, e, 20);
    ASSERT_NE(s, nullptr);
    for (const MeshFace* f = s->faces->next; f; f = f->next) {
        int at = 0;
        for (int l = 0; l < f->n_loops; l++) {
            Point3D a = {0, 0, 0};
            int n = f->loop_sizes[l];
            for (int k = 0; k < n; k++) {
                const Point3D& p = s->vertices[f->vertex_index[at + k]];
                const Point3D& q = s->vertices[f->vertex_index[at + (k + 1) % n]];
                // Newell's sum: a vector along the loop's normal, twice its area long. On the caps
                // the outer square gives 3200 and the hole -200 against a unit normal, so the sign
                // alone tells the direction.
                a.x += (p.y - q.y) * (p.z + q.z);
                a.y += (p.z - q.z) * (p.x + q.x);
                a.z += (p.x - q.x) * (p.y + q.y);
            }
            double d = a.x * f->normal.x + a.y * f->normal.y + a.z * f->normal.z;
            if (l == 0) EXPECT_GT(d, 0);
            else EXPECT_LT(d, 0);
            at += n;
        }
    }
    expect_closed(s);
    free_solid(s);
}

TEST_F(MeshSweep, ARectangleTouchingTheAxisGivesDiscsAndNoFaceAlongIt)
{
    Elems open;   // three segments with both ends on the axis
    open.push_back(prof_chain_line(0, 0, 0, 10));
    open.push_back(prof_chain_line(0, 10, 30, 10));
    open.push_back(prof_chain_line(30, 10, 30, 0));
    Elems closed;
    add_polygon(&closed, rect(0, 0, 30, 10));
    // The open contour must give the same solid as the closed one, because the side lying on the
    // axis sweeps no area.
    for (const Elems* e : {&open, &closed}) {
        SolidRecord* s = build_solid(1, *e, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(faces_with(s, 32, 1), 2);   // the discs
        EXPECT_EQ(faces_with(s, 4, 1), 32);   // the cylinder
        EXPECT_EQ(face_count(s), 34);
        // The area of a 32-sided polygon of radius 10 is 16 * 100 * sin(2 * PI / 32), here times
        // the length 30.
        EXPECT_NEAR(volume_of(s), 30 * 16 * 100 * std::sin(2 * PI / 32), 1e-6);
        expect_closed(s);
        free_solid(s);
    }
}

TEST_F(MeshSweep, SmallArcsOnlyInRevolutions)
{
    mesh_small_arcs = 1;
    Elems e;
    add_circle(&e, 0, 0, 10);
    SolidRecord* s = build_solid(2, e, 5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vertex_count, 64);   // 32 a circle for an extrusion
    // The extrusion ignores the setting but must leave it switched on, as the revolution below
    // depends on it.
    EXPECT_EQ(mesh_small_arcs, 1);
    free_solid(s);
    Elems d;
    add_circle(&d, 0, 30, 10);
    expect_solid(build_solid(1, d, 0), 16 * 32, -1, -1, 0);   // 16 a circle of radius 10 turned 32 times
}

TEST_F(MeshSweep, APointJustOffTheAxisCountsAsOnIt)
{
    Elems e;
    add_polygon(&e, {{0, 0.005}, {30, 0.005}, {30, 10}, {0, 10}});
    // The two corners at radius 0.005 shrink to one vertex each, and the two at radius 10 give 32
    // each.
    expect_solid(build_solid(1, e, 0), 2 + 64, -1, -1, 0);
}

TEST_F(MeshSweep, RuledSolidBetweenTwoSquares)
{
    Elems a, b;
    add_polygon(&a, rect(0, 0, 40, 40));
    add_polygon(&b, rect(10, 10, 30, 30));
    // The volume of a frustum, h / 3 * (A + B + sqrt(A * B)): 10 * (1600 + 400 + 800) = 28000.
    expect_solid(build_solid(4, a, 30, &b), 8, 6, 30.0 / 3 * (1600 + 400 + std::sqrt(1600.0 * 400)), 1e-9);
}

TEST_F(MeshSweep, CircleRecordsAndAxisPoints)
{
    Elems e;
    add_polygon(&e, rect(0, 10, 30, 20));
    SolidRecord* s = build_solid(1, e, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->surface_count, 5);   // entry 0 and one circle per corner
    // Eight points of the frame, then three for each of the four circles.
    EXPECT_EQ(s->frame_point_count, 8 + 12);
    for (int i = 1; i < s->surface_count; i++) {
        EXPECT_EQ(mesh_surface_code(s->surfaces[i]), 1);
        // The tag is the index of a circle's first point, which lies on the axis; the two after it
        // have opposite y.
        int k = mesh_surface_tag(s->surfaces[i]);
        EXPECT_EQ(s->frame_points[k].y, 0);
        EXPECT_EQ(s->frame_points[k + 1].y, -s->frame_points[k + 2].y);
    }
    free_solid(s);
    Elems h;
    add_polygon(&h, rect(0, 0, 40, 40));
    add_circle(&h, 20, 20, 10);
    s = build_solid(2, h, 20);
    ASSERT_NE(s, nullptr);
    // The side faces of the hole lie on a cylinder whose axis the frame gives.
    int on_cylinder = 0;
    for (const MeshFace* f = s->faces->next; f; f = f->next) {
        Point3D a, b;
        if (sol_face_perp_axis(f, &a, &b)) {
            on_cylinder++;
            EXPECT_EQ(a.x, 20);
            EXPECT_EQ(b.z, 20);
            double r;
            EXPECT_EQ(sol_face_axis_radius(&r, f, &a, &b, s->vertices), 0);
            EXPECT_NEAR(r, 10, 1e-9);
        }
    }
    // One for each segment of the hole: the 4 outer sides and the 2 caps must not report an axis.
    EXPECT_EQ(on_cylinder, 32);
    free_solid(s);
}

TEST_F(MeshSweep, PlacementCarriesTheMeshIntoTheModel)
{
    Elems e;
    add_polygon(&e, rect(0, 0, 10, 10));
    SolidRecord* s = build_solid(2, e, 10);
    ASSERT_NE(s, nullptr);
    double v0 = volume_of(s);
    ViewAngles a = {0.4, 0.2, -1.0, {100, 200, 300}};
    sol_xf_from_angles(&a, &s->placement);
    sol_apply_transform(s);
    // Turning and shifting keep the volume. Frame point 0 must arrive at the shift's own x, 100.
    EXPECT_NEAR(volume_of(s), v0, 1e-9);
    EXPECT_NEAR(s->frame_points[0].x, 100, 1e-12);
    free_solid(s);
}

TEST_F(MeshSweep, SegmentNormals)
{
    double seg[4] = {0, 0, 10, 0};
    Point3D n;
    mesh_segment_normal(&n, seg, 0, 0, 1);
    // For a segment along +x the normal points to its right, to -y; the next call sets the third
    // argument and gets the opposite side.
    EXPECT_NEAR(n.y, -1, 1e-12);
    mesh_segment_normal(&n, seg, 1, 0, 1);
    EXPECT_NEAR(n.y, 1, 1e-12);
    double slope[4] = {0, 0, 1, 1};
    // The rise of 1 is scaled to 0.5, so the direction (1, 0.5) is turned by a right angle.
    // Comparing angles leaves the length of the normal out of the check.
    mesh_segment_normal(&n, slope, 1, 1, 0.5);   // the rise scaled in a revolution
    EXPECT_NEAR(std::atan2(n.y, n.x), std::atan2(0.5, 1) + PI / 2, 1e-12);
}

TEST_F(MeshSweep, RingOrientationAndReversal)
{
    Point3D v[4] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}};
    int32_t st[4][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    SweepPoint p[4] = {};
    for (int i = 0; i < 4; i++) {
        p[i].station_vertex = st[i];
        p[i].element = (int16_t)(i + 1);
    }
    EXPECT_EQ(mesh_ring_is_ccw(p, 4, v), 1);
    // Element i names the side that starts at vertex i - 1. Reversing the order alone would leave
    // element 4 at vertex 3, but run backwards that side starts at vertex 0, so the start vertices
    // must shift by one as well.
    mesh_ring_reverse(p, 4, 2);
    EXPECT_EQ(mesh_ring_is_ccw(p, 4, v), 0);
    // Point 4 (element 4, from vertex 3 to vertex 0) now comes first and
    // starts at vertex 0.
    EXPECT_EQ(p[0].element, 4);
    EXPECT_EQ(p[0].station_vertex[0], 0);
    EXPECT_EQ(p[3].element, 1);
    EXPECT_EQ(p[3].station_vertex[0], 1);
}

TEST_F(MeshSweep, FaceConvexity)
{
    Point3D v[6] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 0, 0}, {5, 5, 0}};
    MeshFace* sq = mesh_face_new(4, 1);
    int32_t s4[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; i++) sq->vertex_index[i] = s4[i];
    sq->loop_sizes[0] = 4;
    sq->normal = {0, 0, 1};
    EXPECT_EQ(mesh_face_is_convex(sq, v), 1);
    MeshFace* mid = mesh_face_new(5, 1);   // a point in the middle of a side
    int32_t m5[5] = {0, 4, 1, 2, 3};
    for (int i = 0; i < 5; i++) mid->vertex_index[i] = m5[i];
    mid->loop_sizes[0] = 5;
    mid->normal = {0, 0, 1};
    // Vertex 4 lies on the line from 0 to 1, and a straight angle is enough to make the face count
    // as not convex.
    EXPECT_EQ(mesh_face_is_convex(mid, v), 0);
    mid->flags = 0x08;
    mesh_face_classify(mid, v);
    EXPECT_EQ(mid->flags & 0x18, 0x18);
    MeshFace* tri = mesh_face_new(3, 1);
    for (int i = 0; i < 3; i++) tri->vertex_index[i] = i;
    tri->loop_sizes[0] = 3;
    tri->normal = {0, 0, 0};
    // A triangle counts as convex even with a zero normal, which gives no plane to project on.
    EXPECT_EQ(mesh_face_is_convex(tri, v), 1);
    mesh_face_classify(tri, v);
    EXPECT_EQ(tri->flags & 0x18, 0);
    sq->normal = {0.6, 0.6, 0.52};   // projected onto (y, z): a line, not convex
    EXPECT_EQ(mesh_face_is_convex(sq, v), 0);
    // The same square passed with the normal (0, 0, 1), so the answer depends on the stored normal
    // and not on the points alone.
    sq->normal = {0.3, 0.3, 0.3};
    EXPECT_EQ(mesh_face_is_convex(sq, v), 0);
    mesh_face_free(sq);
    mesh_face_free(mid);
    mesh_face_free(tri);
}
