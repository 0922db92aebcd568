#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/view/mesh_tess.h"
#include "profile_build.h"
#include "solid_fixture.h"

using namespace solid_test;

struct MeshTess : Solids {};

// A solid that owns the given vertices and one face of the loops.
static SolidRecord* one_face(const std::vector<Point3D>& v, const std::vector<std::vector<int>>& loops)
{
    SolidRecord* s = sol_record_new();
    s->vertex_count = (int32_t)v.size();
    s->vertices = (Point3D*)malloc(v.size() * sizeof(Point3D));
    for (size_t i = 0; i < v.size(); i++) s->vertices[i] = v[i];
    int n = 0;
    for (const auto& l : loops) n += (int)l.size();
    s->faces = mesh_face_head_new();
    MeshFace* f = mesh_face_new(n, (int)loops.size());
    f->owner = s;
    f->normal = {0, 0, 1};
    int at = 0;
    for (size_t l = 0; l < loops.size(); l++) {
        f->loop_sizes[l] = (int16_t)loops[l].size();
        for (int k : loops[l]) f->vertex_index[at++] = k;
    }
    s->faces->next = f;
    return s;
}

static void collect(void* ctx, int a, int b, int c)
{
    auto* out = (std::vector<int>*)ctx;
    out->insert(out->end(), {a, b, c});
}

static double area_2d(const std::vector<Point3D>& v, const std::vector<int>& t)
{
    double sum = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Point3D &a = v[t[i]], &b = v[t[i + 1]], &c = v[t[i + 2]];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return sum;
}

TEST_F(MeshTess, ASquareWithASquareHoleLeavesTheHoleOpen)
{
    std::vector<Point3D> v = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0},
                              {3, 3, 0}, {3, 7, 0}, {7, 7, 0}, {7, 3, 0}};
    SolidRecord* s = one_face(v, {{0, 1, 2, 3}, {4, 5, 6, 7}});
    EXPECT_EQ(mesh_tessellate_all(s), 0);
    MeshFace* f = s->faces->next;
    EXPECT_EQ(f->flags & 0x18, 0x10);
    ASSERT_NE(f->triangles, nullptr);
    std::vector<int> t;
    mesh_face_triangles(f, collect, &t);
    EXPECT_EQ(t.size(), 8u * 3);
    EXPECT_NEAR(area_2d(v, t), 100 - 16, 1e-12);
    // Element 0 is the length: the runs end on their -1 and one 0 follows.
    int len = f->triangles[0];
    EXPECT_EQ(f->triangles[len - 1], 0);
    EXPECT_EQ(f->triangles[len - 2], -1);
    EXPECT_NEAR(mesh_surface_area(s), 84, 1e-12);
    sol_remove(s, 3);
}

TEST_F(MeshTess, AConcaveFaceIsTessellatedAndAConvexOneSplit)
{
    std::vector<Point3D> v = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}};
    SolidRecord* s = one_face(v, {{0, 1, 2, 3, 4, 5}});
    mesh_tessellate_all(s);
    MeshFace* f = s->faces->next;
    ASSERT_NE(f->triangles, nullptr);
    std::vector<int> t;
    mesh_face_triangles(f, collect, &t);
    EXPECT_EQ(t.size(), 4u * 3);
    EXPECT_NEAR(area_2d(v, t), 300, 1e-12);
    sol_remove(s, 3);

    std::vector<Point3D> pent = {{0, 0, 0}, {10, 0, 0}, {13, 8, 0}, {5, 13, 0}, {-3, 8, 0}};
    s = one_face(pent, {{0, 1, 2, 3, 4}});
    mesh_tessellate_all(s);
    f = s->faces->next;
    EXPECT_EQ(f->triangles, nullptr);
    t.clear();
    mesh_face_triangles(f, collect, &t);
    EXPECT_EQ(t, (std::vector<int>{0, 1, 2, 0, 2, 4, 2, 3, 4}));
    sol_remove(s, 3);

    s = one_face(pent, {{0, 1, 2}});
    mesh_tessellate_all(s);
    EXPECT_EQ(s->faces->next->triangles, nullptr);
    EXPECT_EQ(s->faces->next->flags & 0x18, 0);
    sol_remove(s, 3);
}

TEST_F(MeshTess, StoredRunsOfEveryKind)
{
    MeshFace* f = mesh_face_new(0, 0);
    // Triangles, a strip, a fan, then a polygon run that ends the face.
    int32_t runs[] = {0, 1, 0, 1, 2, -1, 2, 3, 4, 5, 6, -1, 3, 7, 8, 9, 10, -1, 4, 11, 12, 13, -1, 1, 14, 15, 16, -1, 0};
    runs[0] = sizeof(runs) / sizeof(runs[0]);
    f->triangles = (int32_t*)malloc(sizeof(runs));
    memcpy(f->triangles, runs, sizeof(runs));
    f->flags = 0x10;
    std::vector<int> t;
    mesh_face_triangles(f, collect, &t);
    EXPECT_EQ(t, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 4, 6, 7, 8, 9, 7, 9, 10}));
    f->triangles[1] = 0;   // nothing stored
    t.clear();
    mesh_face_triangles(f, collect, &t);
    EXPECT_TRUE(t.empty());
    mesh_face_free(f);
}

TEST_F(MeshTess, CrossingLoopsAreReportedAndKeepWhatWasMade)
{
    // A bow tie: GLU needs a combine callback for its crossing, which it
    // does not get, so it reports an error.
    std::vector<Point3D> v = {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}};
    SolidRecord* s = one_face(v, {{0, 1, 2, 3}});
    s->faces->next->flags = 0x18;
    EXPECT_EQ(mesh_tessellate_all(s), -1);
    EXPECT_NE(s->faces->next->triangles, nullptr);
    EXPECT_EQ(mesh_tessellate_all(s), -1);   // again: the old triangles are replaced
    sol_remove(s, 3);
}

TEST_F(MeshTess, EveryFaceOfAnExtrusionWithHoles)
{
    Elems e;
    add_polygon(&e, {{0, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 40}, {0, 40}});
    add_circle(&e, 10, 10, 4);
    SolidRecord* s = build_solid(2, e, 10);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(mesh_tessellate_all(s), 0);
    int stored = 0;
    for (const MeshFace* f = s->faces->next; f; f = f->next) {
        if (f->n_loops == 2) {
            EXPECT_EQ(f->flags & 0x18, 0x10);
            stored++;
        } else {
            EXPECT_EQ(f->triangles, nullptr);
        }
    }
    EXPECT_EQ(stored, 2);
    free_solid(s);
}

// Two triangles touching at a point, bounded by one loop that passes the
// point on two copies of its vertex, each time running on into the other
// triangle (where a Boolean's result keeps a face between two solids that
// touch along a line ending there).  The triangles must run along the loop's
// edges by index: every loop edge once, every other edge once each way.
TEST_F(MeshTess, ALoopThroughTwoCopiesOfAPointClosesByIndex)
{
    const std::vector<Point3D> v = {{-5, 2, 0}, {0, 0, 0}, {5, 2, 0}, {5, -2, 0}, {0, 0, 0}, {-5, -2, 0}};
    struct {
        std::vector<int> loop;
        double nz;
    } rows[] = {
        {{0, 1, 2, 3, 4, 5}, -1},
        {{5, 4, 3, 2, 1, 0}, 1},
    };
    for (const auto& row : rows) {
        SolidRecord* s = one_face(v, {row.loop});
        MeshFace* f = s->faces->next;
        f->normal = {0, 0, row.nz};
        EXPECT_EQ(mesh_tessellate_all(s), 0);
        std::vector<int> t;
        mesh_face_triangles(f, collect, &t);
        std::map<std::pair<int, int>, int> edges;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Point3D &a = v[t[i]], &b = v[t[i + 1]], &c = v[t[i + 2]];
            const double turn = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * row.nz;
            for (int k = 0; k < 3; k++) {
                int p = t[i + k], q = t[i + (k + 1) % 3];
                if (turn < 0) std::swap(p, q);
                edges[{p, q}]++;
            }
        }
        for (size_t i = 0; i < row.loop.size(); i++) {
            const std::pair<int, int> e = {row.loop[i], row.loop[(i + 1) % row.loop.size()]};
            EXPECT_EQ(edges[e], 1) << e.first << "-" << e.second;
            EXPECT_EQ(edges.count({e.second, e.first}), 0u) << e.first << "-" << e.second;
            edges.erase(e);
        }
        for (auto& [e, k] : edges) {
            auto back = edges.find({e.second, e.first});
            EXPECT_EQ(k, back == edges.end() ? 0 : back->second) << e.first << "-" << e.second;
        }
        EXPECT_NEAR(area_2d(v, t), 20, 1e-12);
        sol_remove(s, 3);
    }
}

// A face's triangles all turn one way, whatever their area: with the loop's
// edges taken against that way, every edge has its reverse once.  Faces
// whose corners line up (a tab whose corners are in line with the side,
// exactly and on a tilted facet where the line holds only to rounding),
// two slivers touching at a point on two copies of it that rounding sets
// apart, and the split of convex faces that keep no triangles.
TEST_F(MeshTess, AFaceTurnsAllItsTrianglesOneWay)
{
    const std::vector<Point3D> facet = {
        {19.864701218682466, 15.306339363774931, 22.90755569713917}, {19.864701218682466, 10.543189927289724, 25.453512113138256},
        {20.984999999999999, 10.524050651267, 25.407305813390192},   {20.984999999999999, 11.318483417586604, 24.982672653028171},
        {21, 11.313638959740331, 24.984506425885282},                {21, 13.733308650188686, 23.691166031018032},
        {20.984999999999999, 13.724488416010265, 23.696636188217454}, {20.985000000000003, 15.278553441677245, 22.865971126006805}};
    const std::vector<Point3D> tab = {{7, -1, 0}, {25, -1, 0}, {25, 11, 0}, {7, 11, 0},
                                      {7, 6, 0},  {7.1, 6, 0},  {7.1, 3, 0}, {7, 3, 0}};
    const std::vector<Point3D> pent = {{0, 0, 0}, {10, 0, 0}, {13, 8, 0}, {5, 13, 0}, {-3, 8, 0}};
    // two slivers touching at a point, on two copies of it apart by rounding
    const double z = 0.93000000000000005, z_copy = 0.92999999999999972;
    const std::vector<Point3D> slivers = {{9.8080170396605251, -1.9492357078442273, z},
                                          {9.8085034578492802, -1.9476293069675001, z},
                                          {10, 0, z},
                                          {9.8085034578492802, 1.9476293069675001, z},
                                          {9.8080170396605286, 1.9492357078442131, z},
                                          {10, 0, z_copy}};
    struct {
        const char* name;
        std::vector<Point3D> v;
        std::vector<int> loop;
        Point3D normal;
        double area;
    } rows[] = {
        {"tilted facet", facet, {0, 1, 2, 3, 4, 5, 6, 7}, {0.04438410767228094, 0.4709321941634501, 0.881052166155066}, 0},
        {"tab", tab, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 1}, 18 * 12 - 0.3},
        {"tab, loop reversed", tab, {7, 6, 5, 4, 3, 2, 1, 0}, {0, 0, -1}, 18 * 12 - 0.3},
        {"convex pentagon", pent, {0, 1, 2, 3, 4}, {0, 0, 1}, 0},
        {"convex quadrilateral", pent, {0, 1, 2, 3}, {0, 0, 1}, 0},
        {"slivers touching on two copies", slivers, {0, 1, 2, 3, 4, 5}, {0, 0, -1}, 0},
    };
    for (const auto& row : rows) {
        SolidRecord* s = one_face(row.v, {row.loop});
        MeshFace* f = s->faces->next;
        f->normal = row.normal;
        EXPECT_EQ(mesh_tessellate_all(s), 0) << row.name;
        std::vector<int> t;
        mesh_face_triangles(f, collect, &t);
        EXPECT_EQ(t.size(), 3 * (row.loop.size() - 2)) << row.name;
        bool closes = false;
        for (int way : {1, -1}) {
            std::map<std::pair<int, int>, int> edges;
            for (size_t i = 0; i + 2 < t.size(); i += 3)
                for (int k = 0; k < 3; k++) edges[{t[i + k], t[i + (k + 1) % 3]}]++;
            for (size_t i = 0; i < row.loop.size(); i++) {
                int a = row.loop[i], b = row.loop[(i + 1) % row.loop.size()];
                edges[way > 0 ? std::make_pair(b, a) : std::make_pair(a, b)]++;
            }
            bool paired = true;
            for (auto& [e, k] : edges) {
                auto back = edges.find({e.second, e.first});
                paired = paired && k == 1 && back != edges.end() && back->second == 1;
            }
            closes = closes || paired;
        }
        EXPECT_TRUE(closes) << row.name;
        if (row.area > 0) {
            EXPECT_NEAR(area_2d(row.v, t), row.area, 1e-9) << row.name;
        }
        sol_remove(s, 3);
    }
}
