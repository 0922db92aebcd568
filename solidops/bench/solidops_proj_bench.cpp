// Hidden-line throughput: a plate with an n x n array of 64-segment holes
// projected into the front, top, side and space-diagonal views (faces
// collected, hidden-line pass, chains and arcs written; no placement),
// printing the time and the face-edge tests of each view, and whether the
// walk that tests every face against every edge (no grid boxes) writes the
// same entities; it ends with 1 where it does not.
//
// Usage: solidops_proj_bench [n]  (7 by default).  Prints "ok" when the
// four views together take under 0.5 s.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/proj_view.h"
#include "ui/inp_state.h"

namespace {

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void view(Point3D x, Point3D y, Point3D z)
{
    const Point3D r[3] = {x, y, z};
    for (int i = 0; i < 3; i++) {
        double l = std::sqrt(r[i].x * r[i].x + r[i].y * r[i].y + r[i].z * r[i].z);
        v3d_view_xf.m[3 * i] = r[i].x / l, v3d_view_xf.m[3 * i + 1] = r[i].y / l, v3d_view_xf.m[3 * i + 2] = r[i].z / l;
    }
    v3d_view_xf.t = {-35, -35, -2.5};
}

int entity_count()
{
    int n = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older) n++;
    return n;
}

// The newest n entities by type and box, in order.
std::vector<std::array<double, 5>> newest(int n)
{
    std::vector<std::array<double, 5>> out;
    for (EntityNode* e = ent_list_head; e && (int)out.size() < n; e = e->older)
        out.push_back({(double)(e->type & ENT_TYPE_MASK), e->box[0], e->box[1], e->box[2], e->box[3]});
    std::sort(out.begin(), out.end());
    return out;
}

// The hidden-line pass of the selected solids; the entities it wrote.
int project()
{
    int before = entity_count();
    ProjFace* list = proj_collect_faces(0);
    proj_hidden_edges(list);
    proj_free_faces(list);
    return entity_count() - before;
}

bool same(const std::vector<std::array<double, 5>>& a, const std::vector<std::array<double, 5>>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        for (int k = 0; k < 5; k++)
            if (std::fabs(a[i][k] - b[i][k]) > 1e-9) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int n = argc > 1 ? atoi(argv[1]) : 7;
    drw_header[DRW_HDR_UNITS] = 1;
    sol_tol_dist = 1e-4;
    geo_tol_point = 0.001;
    geo_tol_coarse = 0.01;
    geo_tol_zero = 1e-5;
    sol_int_scale = 10000;
    mesh_circle_segs = 64;
    sys_go_on = 1;
    mac_playing = 1;   // no progress window
    ent_store_start();
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(0, 0, 10.0 * n, 10.0 * n));
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) solid_test::add_circle(&e, 5 + 10 * i, 5 + 10 * j, 3);
    SolidRecord* plate = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 5);
    if (!plate) {
        fprintf(stderr, "the plate was not built\n");
        return 1;
    }
    sol_insert(plate, 1);
    plate->selected = 1;
    int faces = solid_test::face_count(plate);
    printf("plate: %d holes, %d faces\n", n * n, faces);
    struct View {
        const char* name;
        Point3D x, y, z;
    } views[] = {
        {"front", {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"top", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"side", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"diagonal", {1, -1, 0}, {1, 1, -2}, {1, 1, 1}},
    };
    double total = 0;
    bool all_same = true;
    for (const View& v : views) {
        view(v.x, v.y, v.z);
        proj_face_edge_tests = 0;
        double t0 = now();
        int written = project();
        double t = now() - t0;
        total += t;
        long long tests = (long long)proj_face_edge_tests;
        // The same walk with every face tested against every edge, no grid
        // box passing a pair over: the boxes must lose no crossing.
        std::vector<std::array<double, 5>> boxed = newest(written);
        proj_box_reject = 0;
        proj_face_edge_tests = 0;
        int every = project();
        proj_box_reject = 1;
        bool agree = every == written && same(boxed, newest(every));
        all_same = all_same && agree;
        printf("%-8s %8.1f ms, %lld face-edge tests, %d entities; testing every pair (%lld tests): %s\n", v.name,
               t * 1000, tests, written, (long long)proj_face_edge_tests, agree ? "the same entities" : "OTHER ENTITIES");
    }
    printf("four views: %.1f ms\n%s\n", total * 1000, total < 0.5 ? "ok" : "slow");
    return all_same ? 0 : 1;
}
