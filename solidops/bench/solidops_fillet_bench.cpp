// Rounding features in the evaluation of their combination: a comb-shaped
// block whose teeth give 2 n convex vertical edges, two thirds of them
// rounded and one third chamfered, each a feature of its own; the
// combination evaluated with valid caches (no tool is rebuilt), evaluated
// again after a change of the circle-segment setting (every tool is
// rebuilt), and the same Booleans alone, applied to a fresh block with the
// cached tools.
//
// Usage: solidops_fillet_bench [teeth repeats]  (15 5 by default: 20
// roundings and 10 chamfers).  Prints the figures and "ok" when the target
// is met: with valid caches no tool rebuilt and the evaluation within 1.1
// times its Booleans.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/tests/profile_build.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/fillet/fillet.h"

namespace {

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The comb: a base 4 deep under n teeth 4 wide and 6 high, 4 apart; 10 high.
SolidRecord* comb(int n)
{
    std::vector<Pt2> pts = {{0, 0}, {8.0 * n, 0}, {8.0 * n, 4}};
    for (int k = n - 1; k >= 0; k--) {
        double x0 = 8.0 * k + 2, x1 = x0 + 4;
        pts.push_back({x1, 4});
        pts.push_back({x1, 10});
        pts.push_back({x0, 10});
        pts.push_back({x0, 4});
    }
    pts.push_back({0, 4});
    solid_test::Elems el;
    solid_test::add_polygon(&el, pts);
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, el, 10);
    if (s) sol_insert(s, 1);
    return s;
}

// The vertical edge of the root at (x, y).
bool vertical_edge(SolidRecord* root, double x, double y, int* a, int* b)
{
    auto at = [&](const Point3D& p) { return std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9; };
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces->next; f; f = f->next)
            for (int i = 0; i < f->loop_sizes[0]; i++) {
                int u = f->vertex_index[i], v = f->vertex_index[(i + 1) % f->loop_sizes[0]];
                if (at(root->vertices[u]) && at(root->vertices[v])) return *a = u, *b = v, true;
            }
    return false;
}

// The corners of the teeth tops, left and right of each tooth.
std::vector<std::pair<double, double>> corners(int n)
{
    std::vector<std::pair<double, double>> c;
    for (int k = 0; k < n; k++) {
        c.push_back({8.0 * k + 2, 10});
        c.push_back({8.0 * k + 6, 10});
    }
    return c;
}

// One rounding (variant 0) or chamfer (1) of size 1 on the vertical edge.
SolidRecord* feature(SolidRecord* root, int variant, double x, double y)
{
    int a, b;
    if (!vertical_edge(root, x, y, &a, &b)) return nullptr;
    FilletWork* w = (FilletWork*)calloc(1, sizeof(FilletWork));
    w->variant = variant;
    w->size = 1;
    w->colour = 2;
    SolidRecord* tool = nullptr;
    if (fillet_add_edge_at(w, root, a, b) == 0) {
        w->chain_count++;
        if (fillet_order_chains(w) == 0) {
            fillet_end_faces(w);
            if (fillet_build_tool(w) == 0) {
                fillet_store_geometry(w);
                fillet_store_refs(w);
                fillet_drop_index(w);
                BoolToolWork bw = {w->flags, w->convexity, w->ref_point, w->tool, w->target};
                if (bool_apply_tool(&bw) == 0) tool = w->tool;
            }
        }
    }
    fillet_work_free(w);
    return tool;
}

// One evaluation of the combination as an edit makes it: its parts made
// anew from their profiles, the tree replayed; the recomputed tools counted.
double evaluate(SolidRecord* root, int* recomputed, int* rc)
{
    for (SolidRecord* p = root; p; p = p->next_part)
        if (!sol_is_kind(p, SOL_ROUNDING_TOOL)) sol_regen(p);
    double t0 = now();
    BoolEvalRequest q = {root, 0, 0, 0};
    *rc = bool_eval_tree(&q);
    double t = now() - t0;
    *recomputed = 0;
    for (SolidRecord* p = root; p; p = p->next_part)
        if (sol_is_kind(p, SOL_ROUNDING_TOOL) && (p->tree_flags & FILLET_RECOMPUTED)) {
            (*recomputed)++;
            p->tree_flags &= ~FILLET_RECOMPUTED;
        }
    return t;
}

// The same Booleans alone: a fresh comb, and a copy of each tool's cached
// mesh applied in the tree's order.
double booleans_alone(SolidRecord* root, int n)
{
    std::vector<SolidRecord*> tools;
    for (SolidRecord* p = root; p; p = p->next_part)
        if (sol_is_kind(p, SOL_ROUNDING_TOOL)) tools.push_back(p);
    SolidRecord* fresh = comb(n);
    double t = 0;
    for (SolidRecord* tool : tools) {
        SolidRecord* c = fillet_copy(tool);
        if (!c) continue;
        int open = 0;
        Point3D point = tool->links[0].point;
        sol_insert(c, 1);
        c->root_id = c->id;
        fillet_rebuild(&open, &point, c, fresh);
        int feature = (tool->links[0].word3 & BL_POINT) ? 1 : 0;
        int kind = tool->links[0].flags & BL_KIND_MASK;
        double t0 = now();
        if (!bool_run(0, feature, &point, kind, c, fresh)) fprintf(stderr, "a Boolean alone failed\n");
        t += now() - t0;
    }
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    int n = argc > 1 ? atoi(argv[1]) : 15;
    int repeats = argc > 2 ? atoi(argv[2]) : 5;
    if (n < 1) n = 1;
    if (repeats < 1) repeats = 1;
    drw_header[DRW_HDR_UNITS] = 1;
    sol_tol_dist = 1e-4;
    geo_tol_point = 0.001;
    geo_tol_coarse = 0.01;
    geo_tol_zero = 1e-5;
    mesh_circle_segs = 32;
    mesh_small_arcs = 0;
    sol_int_scale = 10000;
    sol_next_id = sol_next_combo = 1;
    sys_go_on = 1;
    sol_host.message = [](const char* text, int) { fprintf(stderr, "message: %s\n", text); };
    bool_host_install();

    SolidRecord* root = comb(n);
    if (!root) return 1;
    std::vector<std::pair<double, double>> at = corners(n);
    int made = 0, rounded = 0, chamfered = 0;
    double t0 = now();
    for (size_t i = 0; i < at.size(); i++) {
        int variant = i % 3 == 2 ? 1 : 0;
        if (feature(root, variant, at[i].first, at[i].second)) {
            made++;
            (variant ? chamfered : rounded)++;
        }
    }
    double build = now() - t0;
    if (made != (int)at.size()) {
        fprintf(stderr, "only %d of %d features made\n", made, (int)at.size());
        return 1;
    }
    printf("comb of %d teeth: %d roundings and %d chamfers made in %.1f ms\n", n, rounded, chamfered, 1000 * build);

    double cached = 1e30, changed = 1e30, alone = 1e30;
    int cached_rebuilt = 0, changed_rebuilt = 0, rc = 0;
    for (int r = 0; r < repeats; r++) {
        int k;
        double t = evaluate(root, &k, &rc);
        if (rc != 1) fprintf(stderr, "the evaluation failed: %d\n", rc);
        if (t < cached) cached = t;
        cached_rebuilt = k > cached_rebuilt ? k : cached_rebuilt;
        mesh_circle_segs = mesh_circle_segs == 32 ? 64 : 32;
        t = evaluate(root, &k, &rc);
        if (rc != 1) fprintf(stderr, "the evaluation failed: %d\n", rc);
        if (t < changed) changed = t;
        changed_rebuilt = k;
        double b = booleans_alone(root, n);
        if (b < alone) alone = b;
    }
    printf("evaluation with valid caches: %.2f ms, %d tools rebuilt\n", 1000 * cached, cached_rebuilt);
    printf("evaluation after a circle-segment change: %.2f ms, %d tools rebuilt\n", 1000 * changed, changed_rebuilt);
    printf("the Booleans alone: %.2f ms\n", 1000 * alone);
    double ratio = alone > 0 ? cached / alone : 0;
    printf("cached evaluation / Booleans: %.3f\n", ratio);
    bool ok = cached_rebuilt == 0 && changed_rebuilt == made && ratio <= 1.1;
    printf("%s\n", ok ? "ok" : "target missed");
    // Wrong counts are a fault; a slow machine only misses the time.
    return cached_rebuilt == 0 && changed_rebuilt == made ? 0 : 1;
}
