// What the output benchmarks share: a clock in seconds, file sizes and
// contents, and a drawing of random entities.
#pragma once
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model2d/ent_model.h"
#include "model2d/ent_store.h"

inline double bench_now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart / (double)f.QuadPart;
}

inline long bench_file_size(const char* name)
{
    FILE* f = fopen(name, "rb");
    if (!f) return -1;
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fclose(f);
    return n;
}

// 1 when the two files hold the same bytes.
inline int bench_files_equal(const char* a, const char* b)
{
    FILE* f = fopen(a, "rb");
    FILE* g = fopen(b, "rb");
    int same = f && g;
    while (same) {
        int c = fgetc(f), d = fgetc(g);
        if (c != d) same = 0;
        if (c == EOF || d == EOF) break;
    }
    if (f) fclose(f);
    if (g) fclose(g);
    return same;
}

// n random entities (seeded, the same every run) on a sheet of w x h mm with
// a margin: every arc_every-th an arc, with texts the one after it the word
// "PART" 3.5 high, the rest short lines; with dashed 30 % of them in the
// line types 2 to 7.
inline void bench_random_drawing(int n, double w, double h, int arc_every, bool texts, bool dashed)
{
    srand(7);
    static EntityRecord e;
    auto rnd = [](double lo, double hi) { return lo + (hi - lo) * rand() / (double)RAND_MAX; };
    for (int i = 0; i < n; i++) {
        memset(&e, 0, offsetof(EntityRecord, ints));
        e.colour = (int16_t)(1 + i % 9);
        e.line_type = (int16_t)(dashed && i % 10 < 3 ? 2 + i % 6 : 1);
        e.level = 1;
        double x = rnd(5, w - 11), y = rnd(5, h - 9);
        if (i % arc_every == 0) {
            double r = rnd(0.5, 8);
            e.type = ENT_ARC;
            e.n_reals = 5;
            e.reals[0] = x, e.reals[1] = y, e.reals[2] = r, e.reals[3] = rnd(0, 180), e.reals[4] = rnd(190, 360);
            e.box[0] = x - r, e.box[1] = y - r, e.box[2] = x + r, e.box[3] = y + r;
        } else if (texts && i % arc_every == 1) {
            e.type = ENT_TEXT;
            e.n_ints = 4;
            e.ints[0] = 0, e.ints[1] = 1, e.ints[2] = 0, e.ints[3] = 1;
            memcpy(e.text, "PART\0", 5);
            e.n_text = 5;
            e.n_reals = 9;
            const double v[9] = {x, y, 3.5, 0, 0, 1, 0, x, y};
            memcpy(e.reals, v, sizeof v);
            e.box[0] = x, e.box[1] = y, e.box[2] = x + 14, e.box[3] = y + 3.5;
        } else {
            double x2 = x + rnd(-10, 10), y2 = y + rnd(-10, 10);
            e.type = ENT_LINE;
            e.n_ints = 2;
            e.ints[0] = 2;
            e.n_reals = 4;
            e.reals[0] = x, e.reals[1] = y, e.reals[2] = x2, e.reals[3] = y2;
            e.box[0] = x < x2 ? x : x2, e.box[1] = y < y2 ? y : y2;
            e.box[2] = x < x2 ? x2 : x, e.box[3] = y < y2 ? y2 : y;
        }
        ent_add(0, 2, &e);
    }
}
