// Throughput of the Boolean: operand pairs from a fixed seed in generic
// position (cubes, turned boxes, cylinders of 8 to 5,000 sides, subdivided
// boxes of up to 10,000 faces), half differences and half unions.  Each run
// is timed in-process; the operands go to a file with the time, answer and
// volume of each run, for the driver script to time manifold-3d on the same
// meshes.  Then pairs that touch, from a seed of their own: boxes sharing
// part of a face, standing on the top face, sunk flush with one, two or
// three sides, touching along an edge or at a corner, and cones standing on
// their tip, half of them turned as a whole.
//   solidops_bool_bench [PAIRS [MAX_SIDES [MAX_GRID [TOUCHING [OUT]]]]]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "model2d/geo_kernel.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solidops/bool_run.h"
#include "solidops/kernel/bool_kernel.h"
#include "solidops/tests/bool_shapes.h"

using namespace bool_test;

namespace {

double volume_of(SolidRecord* root)
{
    double v = 0;
    const Point3D* vx = root->vertices;
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces->next; f; f = f->next) {
            int at = 0;
            for (int l = 0; l < f->n_loops; l++) {
                int k = f->loop_sizes[l];
                const Point3D& p0 = vx[f->vertex_index[at]];
                double d = p0.x * f->normal.x + p0.y * f->normal.y + p0.z * f->normal.z;
                double area = std::fabs(bool_loop_along_normal(f, at, k, vx)) / 2;
                v += (l == 0 ? 1 : -1) * d * area / 3;
                at += k;
            }
        }
    return v;
}

void write_shape(FILE* out, const Shape& s)
{
    int tris = 0;
    for (auto& f : s.loops) tris += (int)f[0].size() - 2;
    std::fprintf(out, "mesh %d %d\n", (int)s.v.size(), tris);
    for (const Point3D& p : s.v) std::fprintf(out, "%.17g %.17g %.17g\n", p.x, p.y, p.z);
    // every face is a convex single loop here: a fan about its first vertex
    for (auto& f : s.loops)
        for (size_t i = 1; i + 1 < f[0].size(); i++) std::fprintf(out, "%d %d %d\n", f[0][0], f[0][i], f[0][i + 1]);
}

// A value of [lo, hi) on quarters, so that faces meant to touch do.
double quarter(std::mt19937& rng, double lo, double hi)
{
    std::uniform_int_distribution<int> q(0, (int)((hi - lo) * 4) - 1);
    return lo + q(rng) / 4.0;
}

// Two different quarter values of [lo, hi], in order.
void span(std::mt19937& rng, double lo, double hi, double* a, double* b)
{
    do {
        *a = quarter(rng, lo, hi + 0.25);
        *b = quarter(rng, lo, hi + 0.25);
    } while (*a == *b);
    if (*a > *b) std::swap(*a, *b);
}

// The tool of touching pair i against the box (0, 0, 0)-(10, 10, 10).
Shape touching_tool(std::mt19937& rng, int i)
{
    double x0, x1, y0, y1, z0, z1;
    span(rng, 0, 10, &x0, &x1);
    span(rng, 0, 10, &y0, &y1);
    double depth = quarter(rng, 0.25, 10), height = quarter(rng, 0.25, 8);
    switch (i % 7) {
    case 0:   // on the side x = 10, reaching past it or not
        do span(rng, -3, 13, &y0, &y1);
        while (y0 >= 10 || y1 <= 0);
        do span(rng, -3, 13, &z0, &z1);
        while (z0 >= 10 || z1 <= 0);
        return box(10, y0, z0, 10 + height, y1, z1);
    case 1: return box(x0, y0, 10, x1, y1, 10 + height);
    case 2: return box(x0, y0, 10 - depth, x1, y1, 10);
    case 3: return box(0, y0, 10 - depth, x1, y1, 10);
    case 4: return box(0, y0, 10 - depth, 10, y1, 10);
    case 5:
        do span(rng, -3, 13, &z0, &z1);
        while (z0 >= 10 || z1 <= 0);
        return i / 14 % 2 ? box(10, 10, z0, 10 + height, 10 + depth, z1)
                          : box(10, 10, 10, 10 + height, 10 + depth, 10 + height);
    default: {
        std::uniform_int_distribution<int> sides(8, 64);
        return cone(quarter(rng, 2, 8), quarter(rng, 2, 8), 10, quarter(rng, 0.5, 4), 10 + height, sides(rng));
    }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int pairs = argc > 1 ? std::atoi(argv[1]) : 1000;
    int max_sides = argc > 2 ? std::atoi(argv[2]) : 5000;
    int max_grid = argc > 3 ? std::atoi(argv[3]) : 40;
    int touching = argc > 4 ? std::atoi(argv[4]) : 200;
    const char* path = argc > 5 ? argv[5] : "bool_bench.txt";
    FILE* out = std::fopen(path, "w");
    if (!out) return 1;
    sol_tol_dist = 1e-4;
    geo_tol_point = 0.001;
    geo_tol_coarse = 0.01;
    geo_tol_zero = 1e-5;
    sol_int_scale = 10000;
    std::mt19937 rng(19122026);
    std::uniform_real_distribution<double> ang(-0.7, 0.7), off(-2, 2), u(0, 1);
    std::mt19937 touch_rng(28122026);
    std::vector<double> times;
    int refused = 0;
    for (int i = 0; i < pairs + touching; i++) {
        int type = i % 4;
        Shape target = box(0, 0, 0, 10, 10, 10), tool;
        if (i >= pairs) {
            int j = i - pairs;
            tool = touching_tool(touch_rng, j);
            if (j % 2) {
                double ax = ang(touch_rng), ay = ang(touch_rng), az = ang(touch_rng);
                turn(tool, ax, ay, az, {5, 5, 5}, {0, 0, 0});
                turn(target, ax, ay, az, {5, 5, 5}, {0, 0, 0});
            }
        } else if (type == 0) tool = box(0, 0, 0, 10, 10, 10);
        else if (type == 1) tool = box(0, 0, 0, 4, 16, 3);
        else if (type == 2) {
            int sides = 8 + (int)((max_sides - 8) * std::pow(u(rng), 3));
            tool = cylinder(0, 0, 3, -8, 8, sides);
        } else {
            int k = 1 + (int)((max_grid - 1) * u(rng));
            target = grid_box(0, 0, 0, 10, 10, 10, k);
            tool = box(0, 0, 0, 6, 6, 6);
        }
        if (i < pairs)
            turn(tool, ang(rng), ang(rng), ang(rng), {0, 0, 0}, {5 + off(rng), 5 + off(rng), 5 + off(rng)});
        int kind = (i < pairs ? (i / 4) % 2 : (i - pairs) / 7 % 2) ? BOOL_UNION : BOOL_DIFFERENCE;
        SolidRecord* s = solid_of(tool);
        SolidRecord* t = solid_of(target);
        auto t0 = std::chrono::steady_clock::now();
        int r = bool_run(0, 0, nullptr, kind, s, t);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        times.push_back(ms);
        refused += !r;
        if (!r)
            std::printf("refused: %s pair %d (kind %d): %d crossing and %d contact segments, %d of %d chains closed\n",
                        i < pairs ? "generic" : "touching", i < pairs ? i : i - pairs,
                        kind, bool_last_phase.crossing, bool_last_phase.contact, bool_last_phase.closed,
                        bool_last_phase.chains);
        std::fprintf(out, "pair %d %d %.6f %.12g\n", kind, r, ms, r ? volume_of(t) : 0.0);
        write_shape(out, tool);
        write_shape(out, target);
        while (sol_list_head) sol_remove(sol_list_head, 1);
    }
    std::fclose(out);
    std::sort(times.begin(), times.end());
    double total = 0;
    for (double t : times) total += t;
    size_t n = times.size();
    if (n)
        std::printf("quorlin: %zu runs, median %.3f ms, p99 %.3f ms, total %.1f ms, %d refused\n", n, times[n / 2],
                    times[std::min(n - 1, (size_t)(n * 0.99))], total, refused);
    return 0;
}
