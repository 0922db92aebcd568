// Beam solution benchmark: a simply supported beam of 1000 mm (circle d 40,
// pin at 0, roller at 1000), solved at 100, 1,000, 10,000 and 100,000
// elements (up to the element count given as the first argument; the second
// is the count to start with, a third runs the full elimination).  Two
// loadings a size:
//   - a force of 1000 N at the middle alone: the deflection there against
//     P L^3 / 48 E I, which the elements carry exactly, so that the
//     relative error is the solution's own (it must stay within 1e-9);
//   - that force with a line load of 1000 N/m over the whole length in
//     1,000 pieces: the solution time and the peak memory of the process,
//     and the deflection against the closed form of the continuous load.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "mech/calc/beam/beam_solve.h"

using namespace beam;

namespace {

struct Run {
    int result;
    int nodes;
    double seconds;
    double mid;
};

Run run(int elements, bool line_load, int solver)
{
    static BeamTables t;
    BeamParams p;
    calc_beam_init_params(&p, 16);
    p.length = 1000;
    p.element_count = elements;
    p.piece_length = 1.0;
    p.piece_threshold = 10;
    calc_beam_accept_data(&p);
    t.sections[0] = {40, 0, 0, 1000, SECTION_CIRCLE};
    t.supports[0] = {0, SUPPORT_PIN};
    t.supports[1] = {1000, SUPPORT_ROLLER};
    BeamLoad& f = t.loads[0];
    f = {};
    f.kind = LOAD_FORCE_POLAR;
    f.force = 1000;
    f.position = 500;
    calc_beam_force_components(&f);
    BeamLoad& q = t.loads[1];
    q = {};
    q.kind = LOAD_LINE;
    q.q_uniform = 1000;
    q.extent = 1000;
    q.position = 0;
    calc_beam_line_ends(&q);
    p.section_count = 1;
    p.support_count = 2;
    p.load_count = line_load ? 2 : 1;
    Run out = {};
    BeamCheck c = calc_beam_check(&p, t.sections, t.supports, t.loads);
    if (c.message) {
        printf("check failed: %d\n", c.message);
        out.result = -99;
        return out;
    }
    auto start = std::chrono::steady_clock::now();
    out.result = calc_beam_solve(&p, &t, nullptr, solver);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.nodes = p.node_count;
    for (int i = 0; i < p.node_count; ++i)
        if (t.nodes[i].x == 500) out.mid = t.nodes[i].deflection;
    calc_beam_free_nodes(&p, &t);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    int largest = argc > 1 ? atoi(argv[1]) : BEAM_MAX_ELEMENTS;
    int first = argc > 2 ? atoi(argv[2]) : 100;
    int solver = argc > 3 ? BEAM_SOLVER_FULL : BEAM_SOLVER_BAND;
    double ei = 210000 * 125663.70614359173;
    double point = 1000 * 1e9 / (48 * ei);
    double both = point + 5 * 1.0 * 1e12 / (384 * ei);
    int failures = 0;
    for (int n = first; n <= largest; n *= 10) {
        Run a = run(n, false, solver);
        double err = fabs(a.mid - point) / point;
        printf("elements %6d  central force: result %d  deflection %.12f  P L^3/48EI %.12f  relative error %.2e\n",
               n, a.result, a.mid, point, err);
        Run b = run(n, true, solver);
        PROCESS_MEMORY_COUNTERS pmc = {};
        GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
        printf("elements %6d  with line load: nodes %6d  result %d  %.3f s  peak %.1f MB  deflection %.6f (closed "
               "form %.6f)\n",
               n, b.nodes, b.result, b.seconds, pmc.PeakWorkingSetSize / 1048576.0, b.mid, both);
        fflush(stdout);
        // The line load in pieces is a row of point forces: its deflection
        // is the continuous one only to about 1e-7.
        if (a.result != BEAM_SOLVED || err > 1e-9) ++failures;
        if (b.result != BEAM_SOLVED || fabs(b.mid - both) > 1e-4 * both) ++failures;
    }
    return failures ? 1 : 0;
}
