// Combined-solid throughput: a plate minus n cylinders built as one tree
// Boolean by Boolean, its replay, the rebuild of many such combinations as
// after reading a drawing, and the interference check over a grid of solids
// of which some pairs cross.
//
// Usage: solidops_tree_bench [--smoke] [cylinders combinations grid]  (40 50
// 200 by default).  Prints the figures and "ok" when the targets are met:
// the results right, the replay within 1.1 times the Booleans it runs, the
// check under 0.5 s.  With --smoke (a short run at a small size, whose
// millisecond figures say nothing of the speed) only the results count.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/tests/profile_build.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_interf.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"

namespace {

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

SolidRecord* extrude(const solid_test::Elems& e, double h)
{
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, h);
    if (s) sol_insert(s, 1);
    return s;
}

SolidRecord* plate(double x0, double y0, int n, double* boolean_time)
{
    solid_test::Elems e;
    int cols = 10, rows = (n + cols - 1) / cols;
    solid_test::add_polygon(&e, solid_test::rect(x0, y0, x0 + 10.0 * cols, y0 + 10.0 * (rows ? rows : 1)));
    SolidRecord* p = extrude(e, 5);
    double t = 0;
    for (int k = 0; k < n; k++) {
        solid_test::Elems c;
        solid_test::add_circle(&c, x0 + 5 + 10 * (k % cols), y0 + 5 + 10 * (k / cols), 3);
        SolidRecord* cyl = extrude(c, 5);
        double t0 = now();
        if (bool_combine_pair({p, cyl, BOOL_DIFFERENCE}) != 0) {
            fprintf(stderr, "Boolean %d failed\n", k);
            exit(1);
        }
        t += now() - t0;
    }
    *boolean_time = t;
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    if (smoke) argc--, argv++;
    int n = argc > 1 ? atoi(argv[1]) : 40;
    int combos = argc > 2 ? atoi(argv[2]) : 50;
    int grid = argc > 3 ? atoi(argv[3]) : 200;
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

    double booleans = 0;
    SolidRecord* p = plate(0, 0, n, &booleans);
    printf("%d Booleans: %.3f s\n", n, booleans);
    // The replay after an edit: every part regenerated, the tree evaluated.
    int32_t tree = p->combo;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->combo == tree) sol_regen(s);
    double t0 = now();
    BoolEvalRequest q = {p, 0, 0, 1};
    int rc = bool_eval_tree(&q);
    double replay = now() - t0;
    printf("replay of the tree: %.3f s (%.2f x the Booleans), result %d\n", replay, replay / booleans, rc);

    for (int c = 1; c < combos; c++) {
        double ignored;
        plate(0, 200.0 * c, n, &ignored);
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) sol_regen(s);
    t0 = now();
    bool_rebuild_all(nullptr, nullptr, 0, 0);
    double all = now() - t0;
    printf("rebuild of %d combinations: %.3f s\n", combos, all);
    while (sol_list_head) sol_remove(sol_list_head, 1);

    // A grid of blocks 20 apart; every twentieth one has a partner crossing it.
    int crossing = 0;
    for (int k = 0; k < grid; k++) {
        double x = 20.0 * (k % 20), y = 20.0 * (k / 20);
        solid_test::Elems e;
        solid_test::add_polygon(&e, solid_test::rect(x, y, x + 10, y + 10));
        extrude(e, 10);
        if (k % 20 == 0 && k + 1 < grid) {
            solid_test::Elems f;
            solid_test::add_polygon(&f, solid_test::rect(x + 5, y + 5, x + 15, y + 15));
            extrude(f, 10);
            k++;
            crossing++;
        }
    }
    bool_interf_clear_results();
    t0 = now();
    for (SolidRecord* s = sol_list_head; s; s = s->next) bool_scan_flags(s) |= 0x4;
    for (SolidRecord* s = sol_list_head; s; s = s->next) bool_interf_pair(s, 1);
    for (SolidRecord* s = sol_list_head; s; s = s->next) bool_scan_flags(s) = 0;
    double check = now() - t0;
    printf("interference check of %d solids: %.3f s, %d crossing pairs found of %d\n", grid, check,
           bool_interf.locator_count, crossing);
    bool right = rc == 1 && bool_interf.locator_count == crossing;
    bool fast = replay <= 1.1 * booleans + 0.005 && check < 0.5;
    bool ok = right && (smoke || fast);
    printf("%s\n", ok ? "ok" : right ? "targets missed" : "wrong results");
    return ok ? 0 : 1;
}
