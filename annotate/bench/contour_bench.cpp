// The contour search timed on a drawing of 10,000 line segments built in
// memory: a regular 1000-gon of radius 100 as four polylines, 8,500 short
// segments scattered around it, and a 120-gon beside it.  (a) the walk
// around the 1000-gon; (b) the same with 500 short spurs pointing inwards
// from every second corner and automatic retry on: each spur is a dead end,
// left out and walked again; (c) a hatch of the 120-gon from a point
// inside.  Each case prints milliseconds, walk steps, attempts and the
// candidates tried per step; (a) is also walked with a scan of every
// element, which must give the same pieces.  The screen output is off, so
// no display is needed.
//
//     contour_bench [runs]     (default 3; the best run is shown)
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "annotate/bench/bench_clock.h"
#include "annotate/hatch/hatch_boundary.h"
#include "annotate/hatch/hatch_cmd.h"
#include "annotate/hatch/hatch_contour.h"
#include "annotate/hatch/hatch_fill.h"
#include "core/util_entity.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"

namespace {

const double kPi = 3.14159265358979323846;

void polyline(const std::vector<double>& xy)
{
    EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = ENT_LINE, e.colour = 1, e.line_type = 1;
    e.n_ints = 2, e.ints[0] = (int16_t)(xy.size() / 2);
    for (double v : xy) e.reals[e.n_reals++] = v;
    ent_add(0, 1, &e);
}

void segment(double x1, double y1, double x2, double y2) { polyline({x1, y1, x2, y2}); }

Pt2 corner(int n, double r, int i, double cx = 0) { return {cx + r * std::cos(2 * kPi * i / n), r * std::sin(2 * kPi * i / n)}; }

// The drawing: 1000 + 8,500 + 120 segments, and the spurs when asked.
void build(bool spurs)
{
    drw_clear_model(0);
    for (int part = 0; part < 4; ++part) {
        std::vector<double> xy;
        for (int i = part * 250; i <= (part + 1) * 250; ++i) xy.push_back(corner(1000, 100, i).x), xy.push_back(corner(1000, 100, i).y);
        polyline(xy);
    }
    if (spurs)
        for (int i = 0; i < 1000; i += 2) {
            Pt2 p = corner(1000, 100, i), q = corner(1000, 99.5, i);
            segment(p.x, p.y, q.x, q.y);
        }
    // Short segments in rings outside the polygon, none touching it.
    int made = 0;
    for (int ring = 0; made < 8500 - (spurs ? 500 : 0); ++ring)
        for (int i = 0; i < 500 && made < 8500 - (spurs ? 500 : 0); ++i, ++made) {
            double r = 110 + 4 * ring, a = 2 * kPi * (i + 0.5 * ring) / 500;
            segment(r * std::cos(a), r * std::sin(a), (r + 2) * std::cos(a), (r + 2) * std::sin(a));
        }
    std::vector<double> xy;
    for (int i = 0; i <= 120; ++i) xy.push_back(corner(120, 30, i, 400).x), xy.push_back(corner(120, 30, i, 400).y);
    polyline(xy);
}

struct Run {
    double ms;
    int pieces;
    HatchContourStats stats;
    std::vector<std::vector<double>> reals;
};

std::vector<std::vector<double>> piece_reals()
{
    std::vector<std::vector<double>> out;
    for (EntityNode* e = ent_list_head; e; e = e->older) {
        if (!(e->state & ENT_SELECTED)) continue;
        std::vector<double> r(e->n_reals);
        ent_get_reals(e, r.data(), e->n_reals);
        out.push_back(r);
    }
    return out;
}

Run walk(double px, double py, double ix, double iy, int retry, bool hatch)
{
    Run r{};
    double t0 = now_ms();
    r.pieces = hatch_contour_trace(px, py, ix, iy, retry);
    if (hatch) {
        EntityRecord* b = (EntityRecord*)std::calloc(1, sizeof(EntityRecord));
        EntityRecord* work = (EntityRecord*)std::calloc(1, sizeof(EntityRecord));
        hatch_assemble_boundary(b, 30, 2);
        hatch_contour_cleanup(1);
        uint8_t cross = 1;
        hatch_fill_boundary(&cross, work, b, nullptr, 1, 0);
        std::free(b), std::free(work);
        r.ms = now_ms() - t0;
    } else {
        r.ms = now_ms() - t0;
        r.reals = piece_reals();
        hatch_contour_cleanup(1);
    }
    r.stats = hatch_contour_stats;
    return r;
}

void print(const char* what, const Run& r, double target)
{
    double per = r.stats.steps ? (double)r.stats.candidates / (double)r.stats.steps : 0;
    std::printf("%-44s %9.2f ms (target %5.0f)  pieces %5d  steps %7lld  attempts %4lld  candidates/step %.2f\n", what,
                r.ms, target, r.pieces, (long long)r.stats.steps, (long long)r.stats.attempts, per);
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    if (runs < 1) runs = 1;
    scr_output_on = 0;
    ent_store_start();
    drw_header[DRW_HDR_UNITS] = 1;
    drw_values[DRW_VAL_SCALE] = 1;
    geo_tol_point = 0.001, geo_tol_near = 0.01, geo_tol_end = 0.001, sol_tol_dist = 0.0001;
    Pt2 on = corner(1000, 100, 1);
    on = {(on.x + 100) / 2, on.y / 2};   // the middle of the first side
    auto best = [&](auto f) {
        Run b = f();
        for (int i = 1; i < runs; ++i) {
            Run r = f();
            if (r.ms < b.ms) b = r;
        }
        return b;
    };
    build(false);
    Run a = best([&] { return walk(on.x, on.y, 0, 0, 0, false); });
    hatch_contour_scan_all = 1;
    Run plain = walk(on.x, on.y, 0, 0, 0, false);
    hatch_contour_scan_all = 0;
    print("(a) 1000-gon walk", a, 50);
    print("    the same with a scan of every element", plain, 0);
    bool same = a.reals == plain.reals && a.pieces == 1000;
    std::printf("    pieces of the index and of the scan %s\n", same ? "are the same" : "DIFFER");
    Run c = best([&] {
        build(false);
        return walk(430, 0.5, 400, 0, 0, true);
    });
    build(true);
    Run b = best([&] { return walk(on.x, on.y, 0, 0, 1, false); });
    print("(b) with 500 spurs, automatic retry", b, 1000);
    print("(c) hatch of the 120-gon from a point inside", c, 100);
    bool ok = same && b.pieces == 1000 && b.stats.attempts == 501 && c.pieces == 120;
    if (!ok) std::printf("unexpected results\n");
    return ok ? 0 : 1;
}
