#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model2d/geo_kernel.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/mass_cmds.h"
#include "solidops/mass_props.h"
#include "solidops/tests/bool_shapes.h"
#include "ui/inp_state.h"

using namespace solid_test;

namespace {

// No progress window: the test program's environment plays as a macro.
struct Mass : Solids {};

const int kAccuracies[] = {100, 200, 400, 1000};

double rel(double got, double want) { return std::fabs(got - want) / std::fabs(want); }

// Integral of x^2 + y^2 over the mesh, exactly, by the divergence theorem
// over its triangles (the polynomial is integrated per tetrahedron from the
// origin).
double mesh_moment_z(SolidRecord* s)
{
    std::vector<int> t = triangles_of(s);
    const Point3D* v = s->vertices;
    double sum = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Point3D p[4] = {{0, 0, 0}, v[t[i]], v[t[i + 1]], v[t[i + 2]]};
        const Point3D &a = p[1], &b = p[2], &c = p[3];
        double det = a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
        // Over a tetrahedron, the mean of a quadratic q is
        // (sum q(corners) + q(sum of corners)) / 20.
        double sx = 0, sy = 0, qx = 0, qy = 0;
        for (const Point3D& q : p) sx += q.x, sy += q.y, qx += q.x * q.x, qy += q.y * q.y;
        sum += det / 6 * (qx + qy + sx * sx + sy * sy) / 20;
    }
    return sum;
}

TEST_F(Mass, UnitCubeGivesVolumeOneAtEveryAccuracyAndACentredCubeCentreZero)
{
    SolidRecord* cube = bool_test::solid_of(bool_test::box(0, 0, 0, 1, 1, 1));
    SolidRecord* centred = bool_test::solid_of(bool_test::box(-2, -2, -2, 2, 2, 2));
    for (int n : kAccuracies) {
        double vol = 0;
        Point3D c;
        ASSERT_EQ(mass_integrate(n, cube, &vol, &c, 0, 1, 1), 1);
        EXPECT_NEAR(vol, 1, 1e-9) << n;
        EXPECT_NEAR(c.x, 0.5, 1e-9) << n;
        EXPECT_NEAR(c.y, 0.5, 1e-9) << n;
        EXPECT_NEAR(c.z, 0.5, 1e-9) << n;
        ASSERT_EQ(mass_integrate(n, centred, &vol, &c, 0, 1, 1), 1);
        EXPECT_NEAR(vol, 64, 1e-7) << n;
        EXPECT_EQ(c.x, 0.0) << n;
        EXPECT_EQ(c.y, 0.0) << n;
        EXPECT_EQ(c.z, 0.0) << n;
    }
}

// The midpoint rule against the meshes' exact values: a box with a bore
// and a cylinder (extruded), a sphere and a torus (revolved).
TEST_F(Mass, ProfileSolidsAgreeWithTheirMeshesWithinTheMidpointError)
{
    struct Case {
        const char* name;
        SolidRecord* solid;
        double exact_volume;   // < 0: take the mesh's
        double coarse, fine;   // relative bounds at 100 and 200, at 400 and 1000
    };
    Elems block, bored, disc, half, ring;
    add_polygon(&block, rect(0, 0, 40, 30));
    add_polygon(&bored, rect(0, 0, 40, 30));
    add_circle(&bored, 20, 15, 8);
    add_circle(&disc, 0, 0, 10);
    ArcGeom top = {0, 0, 10, 0, 180};
    half.push_back(prof_chain_arc(&top));
    half.push_back(prof_chain_line(-10, 0, 10, 0));
    add_circle(&ring, 0, 20, 5);
    std::vector<Case> cases = {
        {"box", build_solid(2, block, 10), 12000, 5e-4, 5e-5},
        {"cylinder", build_solid(2, disc, 20), 6242.890, 5e-4, 5e-5},
        {"sphere", build_solid(1, half, 0), 4121.942, 5e-4, 5e-5},
        {"torus", build_solid(1, ring, 0), 9743.420, 5e-4, 5e-5},
        // Grid lines through a bore meet four crossings: two columns.
        {"bored box", build_solid(2, bored, 10), -1, 2e-3, 2e-4},
    };
    for (const Case& k : cases) {
        ASSERT_NE(k.solid, nullptr) << k.name;
        double mesh = volume_of(k.solid);
        if (k.exact_volume > 0) EXPECT_NEAR(std::fabs(mesh), k.exact_volume, 1e-3) << k.name;
        for (int n : kAccuracies) {
            double vol = 0;
            Point3D c;
            ASSERT_EQ(mass_integrate(n, k.solid, &vol, &c, 0, 1, 1), 1);
            EXPECT_LT(rel(vol, std::fabs(mesh)), n <= 200 ? k.coarse : k.fine) << k.name << " " << n;
        }
    }
}

TEST_F(Mass, MomentAboutTheAxisOfACylinder)
{
    SolidRecord* cyl = bool_test::solid_of(bool_test::cylinder(0, 0, 10, 0, 20, 32));
    double exact = mesh_moment_z(cyl);
    EXPECT_NEAR(exact, 310145.26, 0.01);
    for (int n : kAccuracies) {
        double j = 0;
        Point3D c = {9, 9, 9};
        ASSERT_EQ(mass_integrate(n, cyl, &j, &c, 1, 1, 1), 1);
        EXPECT_LT(rel(j, exact), n <= 200 ? 1e-3 : 1e-4) << n;
        EXPECT_EQ(c.x, 0.0);
    }
}

TEST_F(Mass, SolidsWithoutVolumeGiveZeroAndCentreZero)
{
    double vol = 0;
    Point3D c;
    SolidRecord* none = bool_test::solid_of(bool_test::box(0, 0, 0, 1, 1, 1));
    for (int i = 0; i < none->vertex_count; i++) none->vertex_marks[i] = 0;
    vol = 5;
    ASSERT_EQ(mass_integrate(200, none, &vol, &c, 0, 1, 1), 1);
    EXPECT_EQ(vol, 0.0);
    EXPECT_EQ(c.x, 0.0);
    EXPECT_EQ(c.y, 0.0);
    EXPECT_EQ(c.z, 0.0);

    // A flat solid (no extent in x) has no volume and ends.
    SolidRecord* flat = bool_test::solid_of(bool_test::box(3, 0, 0, 3, 1, 1));
    ASSERT_EQ(mass_integrate(100, flat, &vol, &c, 0, 1, 1), 1);
    EXPECT_EQ(vol, 0.0);
}

TEST_F(Mass, SegmentsMeetingOnAGridLineCountItOnce)
{
    SliceCrossings list;
    mass_slice_grid(&list, 0, 1, 10);
    // Two segments meeting at x = 3, a grid position.
    Point3D a = {0.5, 0, 1}, m = {3, 0, 2}, b = {5.5, 0, 1};
    mass_slice_segment(&a, &m, 0, 1, 0, &list);
    mass_slice_segment(&m, &b, 0, 1, 0, &list);
    int total = 0;
    for (int k : list.used) total += (int)list.z[k].size();
    EXPECT_EQ(total, 5);   // x = 1, 2, 3 and 4, 5
    EXPECT_EQ(list.z[3].size(), 1u);

    // A triangle touching the plane in one vertex yields no segment.
    Point3D t[3] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}};
    SliceCrossings other;
    mass_slice_grid(&other, 0, 0.5, 10);
    mass_slice_triangle(0, 0.5, 0, t, &other);
    EXPECT_TRUE(other.used.empty());
}

TEST_F(Mass, AreaFromTrianglesAndFromPolygonsAgree)
{
    SolidRecord* box = bool_test::solid_of(bool_test::box(0, 0, 0, 2, 3, 4));
    EXPECT_NEAR(mass_solid_area(box), 52, 1e-9);
    EXPECT_NEAR(mass_solid_area_fallback(box), 52, 1e-9);

    // A pentagon by the zig-zag strip, an L-shaped face by strips: 50 mm
    // high takes 160 strips, exact for a rectilinear outline.
    bool_test::Shape pent;
    pent.v = {{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {2, 5, 0}, {-1, 3, 0}};
    pent.loops = {{{0, 1, 2, 3, 4}}};
    pent.n = {{0, 0, 1}};
    SolidRecord* p = bool_test::solid_of(pent);
    double shoelace = 0;
    for (int i = 0; i < 5; i++) {
        const Point3D &u = pent.v[i], &w = pent.v[(i + 1) % 5];
        shoelace += u.x * w.y - w.x * u.y;
    }
    EXPECT_NEAR(mass_solid_area_fallback(p), shoelace / 2, 1e-9);

    bool_test::Shape ell;
    ell.v = {{0, 0, 0}, {30, 0, 0}, {30, 10, 0}, {10, 10, 0}, {10, 50, 0}, {0, 50, 0}};
    ell.loops = {{{0, 1, 2, 3, 4, 5}}};
    ell.n = {{0, 0, 1}};
    SolidRecord* l = bool_test::solid_of(ell);
    EXPECT_NEAR(mass_face_area_strips(l->faces->next, l->vertices), 700, 1e-6);
    EXPECT_NEAR(mass_solid_area_fallback(l), 700, 1e-6);
}

}  // namespace

namespace {

TEST_F(Mass, AxisFrameMovesTheSolidOntoTheAxisAndBack)
{
    // A cylinder standing at (30, 0): about its own axis, given by two
    // points in either order, the moment is the centred one; about a
    // parallel axis through the origin it grows by the volume times 30^2.
    SolidRecord* cyl = bool_test::solid_of(bool_test::cylinder(30, 0, 10, 0, 20, 32));
    std::vector<Point3D> kept(cyl->vertices, cyl->vertices + cyl->vertex_count);
    double vol = 0, j = 0;
    Point3D c;
    ASSERT_EQ(mass_integrate(400, cyl, &vol, &c, 0, 1, 1), 1);
    struct Case {
        Point3D axis[2];
        double want;
    };
    const Case cases[] = {
        {{{30, 0, 0}, {30, 0, 5}}, 310145.26},
        {{{30, 0, 20}, {30, 0, -3}}, 310145.26},
        {{{0, 0, 0}, {0, 0, 1}}, 310145.26 + 900 * 6242.890},
    };
    for (const Case& k : cases) {
        mass_axis_transform(1, k.axis, cyl);
        ASSERT_EQ(mass_integrate(400, cyl, &j, &c, 1, 1, 1), 1);
        mass_axis_transform(0, k.axis, cyl);
        EXPECT_LT(rel(j, k.want), 1e-4) << k.axis[1].z;
        for (int i = 0; i < cyl->vertex_count; i++) {
            EXPECT_EQ(cyl->vertices[i].x, kept[(size_t)i].x);
            EXPECT_EQ(cyl->vertices[i].z, kept[(size_t)i].z);
        }
    }
}

}  // namespace
