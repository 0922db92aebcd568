#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "solid3d/mesh/mesh_two_profile.h"
#include "solid3d/model/sol_stats.h"
#include "profile_build.h"
#include "solid_fixture.h"

using namespace solid_test;

static const double PI = 3.14159265358979323846;

struct TwoProfileMesh : Solids {};

// Each directed edge of every loop once, and its reverse once: the faces
// close the solid and agree on their sense.
static int open_edges(const SolidRecord* s)
{
    std::map<std::pair<int, int>, int> edges;
    for (const MeshFace* f = s->faces->next; f; f = f->next) {
        int at = 0;
        for (int l = 0; l < f->n_loops; l++) {
            int n = f->loop_sizes[l];
            for (int k = 0; k < n; k++) edges[{f->vertex_index[at + k], f->vertex_index[at + (k + 1) % n]}]++;
            at += n;
        }
    }
    int bad = 0;
    for (const auto& [e, n] : edges)
        if (n != 1 || edges.count({e.second, e.first}) != 1) bad++;
    return bad;
}

// Side faces are triangles without a repeated corner; caps are plane faces.
static void expect_triangle_sides(const SolidRecord* s, int caps)
{
    int planes = 0;
    for (const MeshFace* f = s->faces->next; f; f = f->next) {
        if (f->flags & FACE_PLANE) {
            planes++;
            continue;
        }
        ASSERT_EQ(f->n_vertices, 3);
        EXPECT_NE(f->vertex_index[0], f->vertex_index[1]);
        EXPECT_NE(f->vertex_index[1], f->vertex_index[2]);
        EXPECT_NE(f->vertex_index[0], f->vertex_index[2]);
    }
    EXPECT_EQ(planes, caps);
    EXPECT_EQ(s->frame_point_count, 8);
    EXPECT_EQ(s->surface_count, 1);
}

// A closed solid of triangle sides and two caps whose volume lies in lo..hi.
static void expect_closed_solid(SolidRecord* s, const char* name, double lo, double hi)
{
    expect_triangle_sides(s, 2);
    EXPECT_EQ(open_edges(s), 0) << name;
    double v = volume_of(s);
    EXPECT_GT(v, lo) << name;
    EXPECT_LT(v, hi) << name;
}

static Elems square(double x0, double y0, double x1, double y1, bool ccw = true)
{
    Elems e;
    add_polygon(&e, rect(x0, y0, x1, y1, ccw));
    return e;
}

static Elems circle(double cx, double cy, double r)
{
    Elems e;
    add_circle(&e, cx, cy, r);
    return e;
}

static Elems join(Elems a, const Elems& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A rounded rectangle: four lines and four quarter arcs.
static Elems rounded(double x0, double y0, double x1, double y1, double r)
{
    Elems e;
    e.push_back(prof_chain_line(x0 + r, y0, x1 - r, y0));
    e.push_back(prof_chain_line(x1, y0 + r, x1, y1 - r));
    e.push_back(prof_chain_line(x1 - r, y1, x0 + r, y1));
    e.push_back(prof_chain_line(x0, y1 - r, x0, y0 + r));
    ArcGeom c[4] = {{x1 - r, y0 + r, r, 270, 360}, {x1 - r, y1 - r, r, 0, 90}, {x0 + r, y1 - r, r, 90, 180},
                    {x0 + r, y0 + r, r, 180, 270}};
    for (ArcGeom& a : c) e.push_back(prof_chain_arc(&a));
    return e;
}

static SolidRecord* sweep(const Elems& e, int mode, double length, double angle, double r0)
{
    ProfileSolidParams p = params_for(6, length);
    p.kind6_angle = angle;
    p.kind6_length = r0;
    return build_solid(6, e, length, nullptr, &p, mode);
}

TEST_F(TwoProfileMesh, TwistWithoutAngleIsOneStepOfTriangles)
{
    SolidRecord* s = sweep(square(0, 0, 20, 20), 2, 30, 0, 50);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->faces, nullptr);
    EXPECT_EQ(s->vertex_count, 8);   // one step: two stations of four points
    EXPECT_EQ(face_count(s), 8 + 2);
    expect_triangle_sides(s, 2);
    EXPECT_EQ(open_edges(s), 0);
    EXPECT_NEAR(volume_of(s), 12000, 1e-6);
    EXPECT_EQ(s->profile_params.kind6_angle, 0);
    free_solid(s);
}

TEST_F(TwoProfileMesh, TwistSplitsLongEdgesAndKeepsTheVolume)
{
    for (bool ccw : {true, false}) {
        // R 14.14, a quarter turn over 30: steps 8, edges in 6 parts.
        SolidRecord* s = sweep(square(-10, -10, 10, 10, ccw), 2, 30, 90, 50);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->faces, nullptr);
        EXPECT_EQ(s->vertex_count, 24 * 9);
        expect_triangle_sides(s, 2);
        EXPECT_EQ(open_edges(s), 0);
        EXPECT_NEAR(volume_of(s), 12000, 12000 * 0.02);
        // The last station is the profile turned by the angle: its corners
        // lie where the corners of the first were, a quarter turn on.
        int corners = 0;
        for (int i = 0; i < s->vertex_count; i++) {
            const Point3D& v = s->vertices[i];
            if (std::fabs(v.z - 30) < 1e-9 && std::fabs(std::fabs(v.x) - 10) < 1e-9 &&
                std::fabs(std::fabs(v.y) - 10) < 1e-9)
                corners++;
        }
        EXPECT_EQ(corners, 4);
        free_solid(s);
    }
}

TEST_F(TwoProfileMesh, HelixStepsPerTurnByMode)
{
    struct Case {
        int mode, segs, steps;
    } cases[] = {{0, 64, 32}, {1, 64, 64}, {0, 16, 16}, {1, 32, 32}};
    for (const Case& c : cases) {
        mesh_circle_segs = c.segs;
        SolidRecord* s = sweep(square(0, 0, 5, 5), c.mode, 40, 360, 20);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->faces, nullptr) << c.mode;
        EXPECT_EQ(s->vertex_count, 4 * (c.steps + 1)) << c.mode << " " << c.segs;
        expect_triangle_sides(s, 2);
        EXPECT_EQ(open_edges(s), 0) << c.mode;
        EXPECT_GT(volume_of(s), 0) << c.mode;
        EXPECT_EQ(mesh_circle_segs, c.segs);
        free_solid(s);
    }
    // Upright in the plane of the axis: area x turn x centroid radius.
    mesh_circle_segs = 64;
    SolidRecord* s = sweep(square(0, 0, 5, 5), 1, 40, 360, 20);
    EXPECT_NEAR(volume_of(s), 25 * 2 * PI * 17.5, 25 * 2 * PI * 17.5 * 0.01);
    free_solid(s);
    // Turning the other way gives the same solid mirrored, still outward.
    s = sweep(square(0, 0, 5, 5), 1, 40, -360, 20);
    EXPECT_EQ(open_edges(s), 0);
    EXPECT_NEAR(volume_of(s), 25 * 2 * PI * 17.5, 25 * 2 * PI * 17.5 * 0.01);
    free_solid(s);
}

TEST_F(TwoProfileMesh, HelixTooLargeRetriesWithHalfTheSegments)
{
    mesh_circle_segs = 64;
    // 100 turns: 4 x 6401 points is too many, 4 x 3201 at half the count is not.
    SolidRecord* s = sweep(square(0, 0, 5, 5), 1, 400, 36000, 20);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->faces, nullptr);
    EXPECT_EQ(s->vertex_count, 4 * 3201);
    EXPECT_EQ(s->op_word2 & 0x40, 0);
    free_solid(s);
    // 300 turns: too many also at half the count.
    s = sweep(square(0, 0, 5, 5), 1, 400, 108000, 20);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->faces, nullptr);
    EXPECT_NE(s->op_word2 & 0x40, 0);
    EXPECT_EQ(s->profile_params.kind6_angle, 108000);
    EXPECT_EQ(mesh_circle_segs, 64);
    free_solid(s);
}

TEST_F(TwoProfileMesh, TransitionSplitsTheCircleAtEverySide)
{
    struct Case {
        const char* name;
        Elems first, second;
        double lo, hi;
    } cases[] = {
        {"circle to square", circle(20, 20, 10), square(0, 0, 40, 40), 314 * 30, 1600 * 30},
        {"square to circle", square(0, 0, 40, 40, false), circle(20, 20, 10), 314 * 30, 1600 * 30},
        {"circle to rounded rectangle", circle(20, 15, 8), rounded(0, 0, 40, 30, 5), 201 * 30, 1200 * 30},
        {"circle off centre", circle(10, 10, 5), square(0, 0, 40, 40), 78 * 30, 1600 * 30},
        {"ring to frame", join(circle(20, 20, 20), circle(20, 20, 5)),
         join(square(0, 0, 40, 40), square(15, 15, 25, 25)), (1256 - 100) * 30, (1600 - 78) * 30},
    };
    for (const Case& c : cases) {
        SolidRecord* s = build_solid(5, c.first, 30, &c.second);
        ASSERT_NE(s, nullptr) << c.name;
        ASSERT_NE(s->faces, nullptr) << c.name;
        expect_closed_solid(s, c.name, c.lo, c.hi);
        free_solid(s);
    }
    // The four circle points facing the sides lie exactly square to them.
    Elems sq = square(0, 0, 40, 40);
    SolidRecord* s = build_solid(5, circle(20, 20, 10), 30, &sq);
    ASSERT_NE(s, nullptr);
    int found = 0;
    const Point3D want[4] = {{30, 20, 0}, {20, 30, 0}, {10, 20, 0}, {20, 10, 0}};
    for (const Point3D& w : want)
        for (int i = 0; i < s->vertex_count; i++)
            if (std::fabs(s->vertices[i].x - w.x) < 1e-9 && std::fabs(s->vertices[i].y - w.y) < 1e-9 &&
                s->vertices[i].z == 0) {
                found++;
                break;
            }
    EXPECT_EQ(found, 4);
    free_solid(s);
}

TEST_F(TwoProfileMesh, BlendOfIdenticalProfilesIsAPartialRevolution)
{
    Elems r = square(0, 10, 30, 20);
    SolidRecord* s = build_solid(7, r, 90, &r);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->faces, nullptr);
    EXPECT_EQ(s->vertex_count, 4 * 9);   // 8 steps
    expect_triangle_sides(s, 2);
    EXPECT_EQ(open_edges(s), 0);
    EXPECT_NEAR(volume_of(s), 7023.252, 1e-3);
    free_solid(s);
}

TEST_F(TwoProfileMesh, BlendKeepsPointsOnTheAxisAndClosesTheMesh)
{
    auto open = [](double x0, double x1, double h) {
        return Elems{prof_chain_line(x0, 0, x0, h), prof_chain_line(x0, h, x1, h), prof_chain_line(x1, h, x1, 0)};
    };
    struct Case {
        const char* name;
        Elems first, second;
        double angle;
        int shared;   // vertices of the axis points
    } cases[] = {
        {"ends kept on the axis", open(0, 30, 10), open(0, 30, 20), 180, 2},
        {"ends moved along the axis", open(0, 30, 10), open(5, 25, 20), 120, -1},
        {"ring growing", square(0, 10, 30, 20), square(0, 10, 30, 30), 270, 0},
        {"below the axis", square(0, -20, 30, -10, false), square(0, -25, 30, -10), 90, 0},
    };
    for (const Case& c : cases) {
        SolidRecord* s = build_solid(7, c.first, c.angle, &c.second);
        ASSERT_NE(s, nullptr) << c.name;
        ASSERT_NE(s->faces, nullptr) << c.name;
        expect_triangle_sides(s, 2);
        EXPECT_EQ(open_edges(s), 0) << c.name;
        EXPECT_GT(volume_of(s), 0) << c.name;
        if (c.shared >= 0) {
            int on_axis = 0;
            for (int i = 0; i < s->vertex_count; i++)
                if (std::fabs(s->vertices[i].y) < 1e-9 && std::fabs(s->vertices[i].z) < 1e-9) on_axis++;
            EXPECT_EQ(on_axis, c.shared) << c.name;
        }
        free_solid(s);
    }
}

// How often the closed surface winds round the point: 1 inside the solid,
// 0 outside, when every face faces out of the material.
static double winding_at(SolidRecord* s, const Point3D& p)
{
    std::vector<int> t = triangles_of(s);
    double sum = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Point3D r[3];
        for (int k = 0; k < 3; k++) {
            const Point3D& v = s->vertices[t[i + k]];
            r[k] = Point3D{v.x - p.x, v.y - p.y, v.z - p.z};
        }
        auto dot = [](const Point3D& a, const Point3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
        Point3D bc = {r[1].y * r[2].z - r[1].z * r[2].y, r[1].z * r[2].x - r[1].x * r[2].z,
                      r[1].x * r[2].y - r[1].y * r[2].x};
        double la = std::sqrt(dot(r[0], r[0])), lb = std::sqrt(dot(r[1], r[1])), lc = std::sqrt(dot(r[2], r[2]));
        double den = la * lb * lc + dot(r[0], r[1]) * lc + dot(r[0], r[2]) * lb + dot(r[1], r[2]) * la;
        sum += 2 * std::atan2(dot(r[0], bc), den);   // the triangle's solid angle
    }
    return sum / (4 * PI);
}

TEST_F(TwoProfileMesh, ProfilesWithHolesMakeClosedOutwardSolids)
{
    const double c45 = std::sqrt(0.5);
    auto framed = [](double x0, double y0, double x1, double y1, double h, bool hole_ccw) {
        return join(square(x0, y0, x1, y1), square(x0 + h, y0 + h, x1 - h, y1 - h, hole_ccw));
    };
    struct Case {
        const char* name;
        int kind, mode;
        Elems first, second;
        double extent, angle, r0;
        double lo, hi;               // the volume
        Point3D material, in_hole;
    } cases[] = {
        // The twist keeps the sections: a 40 square less a 10 square over 30.
        {"twist, hole counter-clockwise", 6, 2, framed(-20, -20, 20, 20, 15, true), {}, 30, 90, 0, 45000 * 0.98,
         45000 * 1.02, {15, 0, 15}, {0, 0, 15}},
        {"twist, hole clockwise", 6, 2, framed(-20, -20, 20, 20, 15, false), {}, 30, 90, 0, 45000 * 0.98,
         45000 * 1.02, {15, 0, 15}, {0, 0, 15}},
        // Upright beside the helix axis x = 20: area 84 round a radius of 15;
        // half a turn on, the profile point (x, y) lies at (40 - x, 0, 20 - y).
        {"helix", 6, 1, framed(0, 0, 10, 10, 3, false), {}, 40, 360, 20, 7917 * 0.99, 7917 * 1.01, {38.5, 0, 18.5},
         {35, 0, 15}},
        {"helix turning the other way", 6, 1, framed(0, 0, 10, 10, 3, true), {}, 40, -360, 20, 7917 * 0.99,
         7917 * 1.01, {38.5, 0, 18.5}, {35, 0, 15}},
        // A quarter turn of area 800 round a centroid radius of 25, in eight
        // chords; growing, it stays below the quarter turn of the second
        // profile (area 1100 round 30.45).  Half way, 45 degrees on, the
        // profile point (x, y) lies at (x, y c, y c).
        {"blend of one profile", 7, 0, framed(0, 10, 30, 40, 10, false), framed(0, 10, 30, 40, 10, true), 90, 0, 0,
         31416 * 0.99, 31416, {5, 15 * c45, 15 * c45}, {15, 25 * c45, 25 * c45}},
        {"blend growing", 7, 0, framed(0, 10, 30, 40, 10, true), join(square(0, 10, 30, 50), square(10, 20, 20, 30)),
         90, 0, 0, 31416 * 0.99, 52614, {5, 15 * c45, 15 * c45}, {15, 25 * c45, 25 * c45}},
        // Half way up, the ring's sides and the frame's meet at radii 20 and
        // 5 square below the centre.
        {"transition, circles first", 5, 0, join(circle(20, 20, 20), circle(20, 20, 5)),
         join(square(0, 0, 40, 40), square(15, 15, 25, 25, false)), 30, 0, 0, (1256 - 100) * 30, (1600 - 78) * 30,
         {20, 3, 15}, {20, 20, 15}},
        {"transition, squares first", 5, 0, join(square(0, 0, 40, 40, false), square(15, 15, 25, 25)),
         join(circle(20, 20, 20), circle(20, 20, 5)), 30, 0, 0, (1256 - 100) * 30, (1600 - 78) * 30, {20, 3, 15},
         {20, 20, 15}},
    };
    for (const Case& c : cases) {
        SolidRecord* s = c.kind == 6 ? sweep(c.first, c.mode, c.extent, c.angle, c.r0)
                                     : build_solid(c.kind, c.first, c.extent, &c.second);
        ASSERT_NE(s, nullptr) << c.name;
        ASSERT_NE(s->faces, nullptr) << c.name;
        expect_closed_solid(s, c.name, c.lo, c.hi);
        EXPECT_NEAR(winding_at(s, c.material), 1, 1e-6) << c.name;
        EXPECT_NEAR(winding_at(s, c.in_hole), 0, 1e-6) << c.name;
        free_solid(s);
    }
}

TEST_F(TwoProfileMesh, StatisticsCountSolidsRecordsAndPartLinks)
{
    SolidModelCounts c;
    sol_model_counts(&c);
    EXPECT_EQ(c.solids, 0);
    EXPECT_EQ(c.records, 0);
    EXPECT_EQ(c.part_links, 0);
    for (int g : c.groups) EXPECT_EQ(g, 0);

    // A combination of three parts, a single solid and an auxiliary one.
    SolidRecord* parts[3];
    for (SolidRecord*& p : parts) {
        p = build_solid(2, square(0, 0, 10, 10), 5);
        ASSERT_NE(p, nullptr);
        sol_insert(p, 1);
    }
    OperandLink links[2] = {};
    links[0].flags = 0x40 | 1;
    links[1].flags = 2;
    for (SolidRecord* p : parts) p->root = parts[2];
    parts[2]->link_count = 2;
    parts[2]->links = (OperandLink*)malloc(sizeof links);
    memcpy(parts[2]->links, links, sizeof links);
    parts[0]->link_count = parts[1]->link_count = 1;
    for (int i = 0; i < 2; i++) {
        parts[i]->links = (OperandLink*)malloc(sizeof(OperandLink));
        *parts[i]->links = links[0];
    }
    SolidRecord* single = build_solid(2, square(0, 0, 10, 10), 5);
    sol_insert(single, 1);
    SolidRecord* aux = build_solid(2, square(0, 0, 10, 10), 5);
    aux->solid_flags |= SOL_AUXILIARY;
    sol_insert(aux, 1);
    sol_host.group_counts = [](int32_t g[5]) {
        g[0] = 1;   // one group both named and a link group
        g[3] = 1;
    };
    sol_model_counts(&c);
    EXPECT_EQ(c.solids, 2);
    EXPECT_EQ(c.records, 5);
    EXPECT_EQ(c.part_links, 3);
    EXPECT_EQ(c.groups[0], 1);
    EXPECT_EQ(c.groups[3], 1);
    aux->solid_flags &= ~SOL_AUXILIARY;   // so that the store frees it
}
