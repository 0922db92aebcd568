// The drawing of the file and exchange benchmarks: n top-level entities
// (80 % two-point lines, 10 % arcs, 8 % one-line texts, 1 % hatches of 20
// segments, 1 % blocks of 10 lines and a nested block of 5 lines; 1,160,000
// entities with the blocks' members at n = 1,000,000), stored undrawn into
// the current drawing, the same in every run.
#pragma once
#include <cstring>

#include "model2d/bench/bench_area.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"

namespace bench {

// Fills the current drawing with a repeating mix of entities, each built in one shared record:
// mixed_start resets its head, the caller sets counts and values, and ent_add stores it before the
// next is begun. Sharing the record means only one thread may build at a time. Each build makes
// its own random generator, so successive builds do not depend on each other.
inline EntityRecord mixed_work;

inline void mixed_start(int type, int colour)
{
    // Only the first 64 bytes are zeroed, which keeps the reset cheap; array values beyond them
    // stay from the entity before until overwritten.
    std::memset(&mixed_work, 0, 64);
    mixed_work.type = (int16_t)type;
    mixed_work.colour = (int16_t)colour;
    mixed_work.line_type = 1;
}

inline void mixed_line(double x, double y, double dx, double dy, int bits, int colour)
{
    mixed_start(ENT_LINE | bits, colour);
    mixed_work.n_ints = 2;
    mixed_work.ints[0] = 2;
    mixed_work.n_reals = 4;
    mixed_work.reals[0] = x, mixed_work.reals[1] = y, mixed_work.reals[2] = x + dx, mixed_work.reals[3] = y + dy;
    ent_add(0, 1, &mixed_work);
}

inline void mixed_head(int type, int members, double x, double y, const char* name)
{
    mixed_start(type, 1);
    mixed_work.n_ints = 4;
    mixed_work.ints[1] = (int16_t)members;
    size_t n = std::strlen(name);
    std::memcpy(mixed_work.text, name, n + 1);
    // The length counts the closing zero and is rounded up to even: "inner" has 5 letters, (5 + 2)
    // & ~1 = 6.
    mixed_work.n_text = (int16_t)((n + 2) & ~1u);
    mixed_work.n_reals = 2;
    mixed_work.reals[0] = x, mixed_work.reals[1] = y;
    ent_add(0, 1, &mixed_work);
}

inline void build_mixed_drawing(long n)
{
    drw_clear_model(0);
    Rng r;
    const int member = ENT_BLOCK_MEMBER | ENT_MEMBER;
    for (long i = 0; i < n; ++i) {
        int colour = 1 + (int)(r.next() * 9);
        double x = r.next() * 1000, y = r.next() * 700;
        // The kind follows the index, not a draw, so the shares are exact for multiples of 100;
        // the first block appears at i = 99.
        int kind = (int)(i % 100);
        if (kind < 80) {
            mixed_line(x, y, 1 + r.next() * 50, r.next() * 50, 0, colour);
        } else if (kind < 90) {
            mixed_start(ENT_ARC, colour);
            mixed_work.n_reals = 5;
            mixed_work.reals[0] = x, mixed_work.reals[1] = y, mixed_work.reals[2] = 1 + r.next() * 20;
            mixed_work.reals[3] = 0, mixed_work.reals[4] = 90 + r.next() * 260;
            ent_add(0, 1, &mixed_work);
        } else if (kind < 98) {
            mixed_start(ENT_TEXT, colour);
            mixed_work.n_ints = 4;
            mixed_work.ints[1] = 1;
            mixed_work.ints[3] = 1;
            std::memcpy(mixed_work.text, "Part 42", 8);
            mixed_work.n_text = 8;
            mixed_work.n_reals = 9;
            mixed_work.reals[0] = x, mixed_work.reals[1] = y, mixed_work.reals[2] = 3.5, mixed_work.reals[5] = 1;
            mixed_work.reals[7] = x, mixed_work.reals[8] = y;
            ent_add(0, 1, &mixed_work);
        } else if (kind == 98) {
            mixed_start(ENT_HATCH, colour);
            mixed_work.n_ints = 1;
            // 20 segments of two points make 40 points, hence 80 reals; segment k starts at real 4
            // * k.
            mixed_work.ints[0] = 40;
            mixed_work.n_reals = 80;
            for (int k = 0; k < 20; k++) {
                mixed_work.reals[4 * k] = x, mixed_work.reals[4 * k + 1] = y + k;
                mixed_work.reals[4 * k + 2] = x + 30, mixed_work.reals[4 * k + 3] = y + k;
            }
            ent_add(0, 1, &mixed_work);
        } else {
            // Members first (older), then the heads: the outer block holds 10
            // lines and a nested block of 5.
            for (int k = 0; k < 5; k++) mixed_line(x + k, y, 3, 3, member, colour);
            mixed_head(ENT_BLOCK | ENT_NESTED_HEAD | member, 5, x, y, "inner");
            for (int k = 0; k < 10; k++) mixed_line(x, y + k, 10, 0, member, colour);
            // The count covers all levels: 10 lines, the 5 nested lines and the nested head make
            // 16. With its own head a block stores 17 entities, so 100 top-level ones store 99 +
            // 17 = 116.
            mixed_head(ENT_BLOCK, 16, x, y, "frame");
        }
    }
}

}  // namespace bench
