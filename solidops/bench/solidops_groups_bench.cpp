// Groups of solids: a Boolean made on one of many identical copies of a
// solid of about 500 faces, and its carry-over onto every other copy (mesh
// copies in their own placements, no Boolean per copy).
//
// Usage: solidops_groups_bench [copies sides]  (50 498 by default).  Prints
// the Boolean's time and the carry-over's, and "ok" when the carry-over
// stays under 2 ms per copy.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <vector>

#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/tests/profile_build.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/grp_groups.h"

namespace {

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

SolidRecord* extrude(const solid_test::Elems& e, double h)
{
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, h);
    if (!s) return nullptr;
    sol_xf_identity(&s->placement);
    sol_insert(s, 1);
    return s;
}

// A prism of the given number of sides (sides + 2 faces) about the origin.
SolidRecord* prism(int sides, double r, double h)
{
    std::vector<Pt2> pts;
    for (int k = 0; k < sides; ++k) {
        double a = 2 * 3.14159265358979323846 * k / sides;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    solid_test::Elems e;
    solid_test::add_polygon(&e, pts);
    return extrude(e, h);
}

// The copy shifted along x; its placement moves with it.
void shift(SolidRecord* s, double dx)
{
    Transform3D xf = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {dx, 0, 0}};
    sol_transform_by(s, &xf);
    s->placement.t.x += dx;
}

int count_faces(SolidRecord* root)
{
    int n = 0;
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) ++n;
    return n;
}

}  // namespace

// The merged groups' half (solidops_groups_bench_merged.cpp).
int merged_group_bench(int members, int sides);

int main(int argc, char** argv)
{
    int copies = argc > 1 ? atoi(argv[1]) : 50;
    int sides = argc > 2 ? atoi(argv[2]) : 498;
    if (copies < 2 || sides < 3) {
        fprintf(stderr, "usage: solidops_groups_bench [copies >= 2] [sides >= 3]\n");
        return 2;
    }
    drw_header[DRW_HDR_UNITS] = 1;
    sol_tol_dist = 1e-4;
    geo_tol_point = 0.001;
    geo_tol_coarse = 0.01;
    geo_tol_zero = 1e-5;
    mesh_circle_segs = 32;
    sol_int_scale = 10000;
    sol_next_id = sol_next_combo = 1;
    sys_go_on = 1;
    sol_host.message = [](const char* text, int) { fprintf(stderr, "message: %s\n", text); };
    bool_host_install();

    SolidRecord* original = prism(sides, 20, 10);
    for (int k = 1; k < copies; ++k) {
        SolidRecord* c = bool_copy_solid(original, 0, 4);
        if (!c) {
            fprintf(stderr, "copy %d failed\n", k);
            return 1;
        }
        shift(c, 50.0 * k);
    }
    int faces = count_faces(original);
    solid_test::Elems hole;
    solid_test::add_polygon(&hole, solid_test::rect(-4, -4, 4, 4));
    SolidRecord* tool = extrude(hole, 10);

    PartSnapshot* saved = nullptr;
    grp_carry_over(0, original, tool, &saved, 0, nullptr, BOOL_DIFFERENCE);
    double t0 = now();
    if (!bool_run(0, 0, nullptr, BOOL_DIFFERENCE, tool, original)) {
        fprintf(stderr, "the Boolean failed\n");
        return 1;
    }
    double t1 = now();
    bool_add_links(BOOL_DIFFERENCE, 0, nullptr, original, tool);
    grp_carry_over(1, original, tool, &saved, 0, nullptr, BOOL_DIFFERENCE);
    double t2 = now();

    // Every copy took the result.
    int followed = 0;
    SolidGroup* g = grp_copy_group_of(original);
    for (GroupMember* m = g ? g->members : nullptr; m; m = m->next)
        if (m->solid != original && count_faces(m->solid) == count_faces(original)) ++followed;
    double per_copy = (t2 - t1) * 1000 / (copies - 1);
    printf("copies %d, faces %d -> %d\n", copies, faces, count_faces(original));
    printf("boolean %.2f ms, carry-over %.2f ms (%.3f ms per copy), %d of %d copies followed\n",
           (t1 - t0) * 1000, (t2 - t1) * 1000, per_copy, followed, copies - 1);
    bool ok = followed == copies - 1 && per_copy < 2.0;
    printf("%s\n", ok ? "ok" : "slow or incomplete");
    int merged = merged_group_bench(copies, sides);
    return followed == copies - 1 && merged == 0 ? 0 : 1;
}
