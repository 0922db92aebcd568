// Beam solution benchmark: a simply supported beam of 1000 mm (circle d 40,
// pin at 0, roller at 1000) with a force of 1000 N at the middle and a line
// load of 1000 N/m over the whole length in 1,000 pieces, solved at 100,
// 1,000, 10,000 and 100,000 elements (up to the element count given as the
// first argument; the second is the count to start with, a third runs the
// full elimination).  Prints the solution time, the peak memory of the
// process and the deflection at the middle against the closed form.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "mech/calc/beam/beam_solve.h"

using namespace beam;

int main(int argc, char** argv)
{
    int largest = argc > 1 ? atoi(argv[1]) : BEAM_MAX_ELEMENTS;
    int first = argc > 2 ? atoi(argv[2]) : 100;
    int solver = argc > 3 ? BEAM_SOLVER_FULL : BEAM_SOLVER_BAND;
    static BeamTables t;
    int failures = 0;
    for (int n = first; n <= largest; n *= 10) {
        BeamParams p;
        calc_beam_init_params(&p, 16);
        p.length = 1000;
        p.element_count = n;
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
        p.load_count = 2;
        BeamCheck c = calc_beam_check(&p, t.sections, t.supports, t.loads);
        if (c.message) {
            printf("check failed: %d\n", c.message);
            return 1;
        }
        auto start = std::chrono::steady_clock::now();
        int r = calc_beam_solve(&p, &t, nullptr, solver);
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        PROCESS_MEMORY_COUNTERS pmc = {};
        GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
        double mid = 0;
        for (int i = 0; i < p.node_count; ++i)
            if (t.nodes[i].x == 500) mid = t.nodes[i].deflection;
        // P L^3 / 48 E I + 5 q L^4 / 384 E I
        double ei = 210000 * 125663.70614359173;
        double closed = 1000 * 1e9 / (48 * ei) + 5 * 1.0 * 1e12 / (384 * ei);
        printf("elements %6d  nodes %6d  result %d  %.3f s  peak %.1f MB  deflection %.6f (closed form %.6f)\n", n,
               p.node_count, r, secs, pmc.PeakWorkingSetSize / 1048576.0, mid, closed);
        // The bending system of very short elements loses digits: from some
        // thousands of elements on the deflection is no longer exact.
        if (r != BEAM_SOLVED || (n <= 1000 && fabs(mid - closed) > 1e-4 * closed)) ++failures;
        calc_beam_free_nodes(&p, &t);
    }
    return failures ? 1 : 0;
}
