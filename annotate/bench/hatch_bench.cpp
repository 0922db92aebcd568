// Hatch line generation timed: (a) plain hatching of a 124-segment star
// giving about 60,000 points, stored with their boxes; (b) the same star
// with an 8-family dash pattern; (c) the placement preview of a library
// part (mode 0, store 0) of a 20-segment boundary, 1,000 calls.  Each case
// prints milliseconds per call and the point-buffer elements moved; (a) is
// run with the line buffer and with the plain sorted insertion.  The
// records are measured through the output routing with the screen output
// off, so no display is needed.
//
//     hatch_bench [calls of (c)]     (default 1000)
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "annotate/bench/bench_clock.h"
#include "annotate/hatch/hatch_con.h"
#include "annotate/hatch/hatch_fill.h"
#include "core/util_entity.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"

namespace {

const double kPi = 3.14159265358979323846;

EntityRecord boundary(int segments, double spacing)
{
    EntityRecord b;
    std::memset(&b, 0, sizeof b);
    b.type = ENT_HATCH_BOUNDARY, b.colour = 1, b.line_type = 1;
    b.n_ints = 2;
    b.ints[b.n_ints++] = 2;
    b.ints[b.n_ints++] = (int16_t)(segments + 1);
    b.reals[0] = 30, b.reals[1] = spacing;
    b.n_reals = 2;
    for (int k = 0; k <= segments; ++k) {
        double a = 2 * kPi * k / segments, r = k % 2 ? 20 : 50;
        b.reals[b.n_reals++] = r * std::cos(a);
        b.reals[b.n_reals++] = r * std::sin(a);
    }
    b.ints[b.n_ints++] = 0;
    return b;
}

int64_t stored_points()
{
    int64_t n = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older)
        if ((e->type & ENT_TYPE_MASK) == ENT_HATCH) n += ent_int(e, 0);
    return n;
}

void report(const char* what, double ms, int calls, int64_t points)
{
    std::printf("%-44s %9.3f ms/call  %8lld points  %10lld elements moved\n", what, ms / calls, (long long)points,
                (long long)hatch_points_moved);
}

}  // namespace

int main(int argc, char** argv)
{
    int calls = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (calls < 1) calls = 1;
    ent_store_start();
    ViewWindow v = {-100, -100, 100, 100};
    view_set_window(&v);
    geo_tol_point = 0.001, sol_tol_dist = 0.0001, geo_tol_coarse = 0.01;
    scr_output_on = 0;
    EntityRecord work;
    std::memset(&work, 0, sizeof work);

    // (a) About 60,000 points: the star's lines cross sum |dy| / K times.
    EntityRecord star = boundary(124, 1);
    double dy = 0;
    for (int k = 0; k < 124; ++k) {
        double a0 = 2 * kPi * k / 124 + kPi / 6, a1 = 2 * kPi * (k + 1) / 124 + kPi / 6;
        double r0 = k % 2 ? 20 : 50, r1 = k % 2 ? 50 : 20;
        dy += std::fabs(r1 * std::sin(a1) - r0 * std::sin(a0));
    }
    star.reals[1] = dy / 60000;
    for (int plain = 0; plain < 2; ++plain) {
        drw_clear_model(0);
        hatch_plain_insertion = (uint8_t)plain;
        double t0 = now_ms();
        hatch_fill_lines(1, 1, 0, 1, &work, &star, nullptr, 0, 0);
        double t1 = now_ms();
        report(plain ? "(a) plain, star, sorted insertion" : "(a) plain, star, line buffer", t1 - t0, 1, stored_points());
    }
    hatch_plain_insertion = 0;

    // (b) Eight families of dashes at the same spacing.
    std::vector<HatchFamily> fams(8);
    for (int i = 0; i < 8; ++i) {
        HatchFamily& f = fams[i];
        std::memset(&f, 0, sizeof f);
        f.angle = 22.5 * i;
        f.count = 2;
        f.lines[0] = HatchLineDef{1, 4, 1, {3, 0.75, 0.5, 0.75}};
        f.lines[1] = HatchLineDef{1, 1, 0, {}};
    }
    std::vector<uint8_t> pattern;
    hatch_pattern_append(&pattern, fams);
    drw_clear_model(0);
    double t0 = now_ms();
    hatch_fill_lines(1, 1, 0, 1, &work, &star, pattern.data(), star.reals[1] * 8, 1);
    double t1 = now_ms();
    report("(b) 8-family dash pattern, star", t1 - t0, 1, stored_points());

    // (c) The placement preview: 20 segments, drawn only.
    drw_clear_model(0);
    EntityRecord part = boundary(20, 2);
    t0 = now_ms();
    int64_t moved = 0;
    for (int i = 0; i < calls; ++i) {
        hatch_fill_lines(0, 0, 0, 0, &work, &part, nullptr, 0, 0);
        moved += hatch_points_moved;
    }
    t1 = now_ms();
    hatch_points_moved = moved / calls;
    report("(c) placement preview, 20 segments", t1 - t0, calls, 0);
    return 0;
}
