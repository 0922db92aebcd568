// The merged half of the groups benchmark: a merged group of many members,
// each a prism of about 500 faces that the merged solid (one long bar
// through all of them) cuts, switched on; its time against the same number
// of plain Booleans of a copy of the merged solid with each member.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "solid3d/mesh/sol_math.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/tests/profile_build.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/grp_merged.h"

namespace {

double seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

SolidRecord* extruded(const solid_test::Elems& e, double h)
{
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, h);
    if (!s) return nullptr;
    sol_xf_identity(&s->placement);
    sol_insert(s, 1);
    return s;
}

SolidRecord* prism_at(double x, int sides, double r, double h)
{
    std::vector<Pt2> pts;
    for (int k = 0; k < sides; ++k) {
        double a = 2 * 3.14159265358979323846 * k / sides;
        pts.push_back({x + r * std::cos(a), r * std::sin(a)});
    }
    solid_test::Elems e;
    solid_test::add_polygon(&e, pts);
    return extruded(e, h);
}

}  // namespace

// Prints the times; 0 when every member was cut both ways and switching
// on stayed within 1.2 times the plain Booleans (1 when a cut failed).
int merged_group_bench(int members, int sides)
{
    std::vector<SolidRecord*> solids;
    for (int k = 0; k < members; ++k) solids.push_back(prism_at(60.0 * k, sides, 20, 10));
    solid_test::Elems bar;
    solid_test::add_polygon(&bar, solid_test::rect(-30, -4, 60.0 * members, 4));
    SolidRecord* merged = extruded(bar, 10);
    SolidGroup* g = grp_new();
    snprintf(g->name, sizeof g->name, "%s", "bench");
    g->kind = GRP_MERGED;
    g->merge = (MergeRecord*)calloc(1, sizeof(MergeRecord));
    grp_link_in(g, 1);
    if (grp_merge_take(g, merged) != 1) {
        fprintf(stderr, "the merged solid was not taken\n");
        return 1;
    }
    for (SolidRecord* s : solids) grp_add_solid(s, g, 0, 1, 1);

    // No progress window: the bench has no screen.
    bool_progress_preset = 1;
    double t0 = seconds();
    int on = grp_merge_toggle(1, 1, 0, g);
    double t1 = seconds();
    int cut = 0;
    for (MergeCounterpart* e = g->merge->counterparts; e; e = e->next) cut++;
    grp_merge_toggle(0, 1, 0, g);
    bool_progress_preset = 0;

    // The same cuts as plain Booleans of a copy of the merged solid.
    double booleans = 0;
    int plain = 0;
    for (SolidRecord* s : solids) {
        SolidRecord* c = bool_copy_solid(g->merge->result, 0, 0);
        if (!c) continue;
        sol_regen(c);
        double b0 = seconds();
        if (bool_run(1, 0, nullptr, BOOL_DIFFERENCE, c, s)) plain++;
        booleans += seconds() - b0;
        c->next_part = nullptr;
        sol_remove(c, 1);
        sol_regen(s);
    }
    double ratio = booleans > 0 ? (t1 - t0) / booleans : 0;
    printf("merged group of %d members: switching on %.2f ms (%d cut), %d Booleans %.2f ms, ratio %.2f\n",
           members, (t1 - t0) * 1000, cut, plain, booleans * 1000, ratio);
    bool ok = on && cut == members && plain == members;
    printf("%s\n", ok && ratio <= 1.2 ? "ok" : ok ? "slow" : "incomplete");
    return ok ? 0 : 1;
}
