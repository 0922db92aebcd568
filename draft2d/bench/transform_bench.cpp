// Throughput of the transform kernels: a mix of records (10-point lines,
// arcs, one-line texts, dimensions with 8 elements, symbols with 6 elements)
// through each of the four kernels; records per second for each.
//
//     transform_bench [records]     (default 1000000)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/util_entity.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/geo_kernel.h"

namespace {

double now_s()
{
    static LARGE_INTEGER f = {};
    if (!f.QuadPart) QueryPerformanceFrequency(&f);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)f.QuadPart;
}

EntityRecord record(int kind, int i)
{
    EntityRecord e;
    std::memset(&e, 0, sizeof e);
    auto reals = [&](int n) {
        e.n_reals = (int16_t)n;
        for (int k = 0; k < n; ++k) e.reals[k] = 10.0 + (i % 97) + 0.5 * k;
    };
    auto ints = [&](std::initializer_list<int> v) {
        for (int x : v) e.ints[e.n_ints++] = (int16_t)x;
    };
    switch (kind) {
    case 0: e.type = ENT_LINE, ints({10, 0}), reals(20); break;
    case 1:
        e.type = ENT_ARC, reals(5);
        e.reals[2] = 5, e.reals[3] = 10, e.reals[4] = 100;
        break;
    case 2:
        e.type = ENT_TEXT, ints({1, 1, 3, 1}), reals(9);
        e.reals[2] = 3.5, e.reals[3] = 0, e.reals[5] = 1;
        std::memcpy(e.text, "TEXT", 5), e.n_text = 5;
        break;
    case 3:
        // Two extension lines, a dimension line, arrowheads, two points and
        // a value, an arc.
        e.type = ENT_DIMENSION, ints({3, 1, 3, 1, 13, 13, 3, 5, 14, 15, 12, 9, -2});
        reals(9 + 4 + 4 + 4 + 4 + 2 + 2 + 1 + 5);
        e.reals[2] = 3.5, e.reals[5] = 1;
        std::memcpy(e.text, "50", 3), e.n_text = 3;
        break;
    default:
        // One leading point, scale and angle, then a polyline, an arc, a
        // text, an arrow, segment pairs and a marker.
        e.type = ENT_SYMBOL, ints({1, 0, 0, 1, 3, 0, 2, 3, 1, 5, 2, 1, 6, 2, 10, 2, 0});
        reals(4 + 6 + 5 + 6 + 6 + 4);
        std::memcpy(e.text, "S\0AB\0X", 7), e.n_text = 7;
        break;
    }
    return e;
}

}  // namespace

int main(int argc, char** argv)
{
    int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (n < 5) n = 5;
    // A working set of distinct records, walked round and round.
    std::vector<EntityRecord> set(1000);
    for (int i = 0; i < (int)set.size(); ++i) set[i] = record(i % 5, i);
    const Seg2 axis = {0, 0, 1, 2};
    const char* names[4] = {"translate", "scale", "rotate", "mirror"};
    for (int op = 0; op < 4; ++op) {
        double t0 = now_s();
        for (int i = 0; i < n; ++i) {
            EntityRecord* e = &set[i % set.size()];
            switch (op) {
            case 0: ed_ent_translate(e, 0.5, -0.5); break;
            case 1: ed_ent_scale(e, 1, 2, (i & 1) ? 2.0 : 0.5); break;
            case 2: ed_ent_rotate(e, 1, 2, 30); break;
            default: ed_ent_mirror(0, &axis, e, -1); break;
            }
        }
        double dt = now_s() - t0;
        std::printf("%-9s %d records in %.3f s: %.0f records/s\n", names[op], n, dt, dt > 0 ? n / dt : 0.0);
    }
    return 0;
}
