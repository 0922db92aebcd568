// Hatch line generation: hatch_fill_lines fills one closed boundary (an
// ENT_HATCH_BOUNDARY record of polylines and arcs) with parallel lines, plain
// (one family at the boundary's angle and spacing) or by a pattern of
// "hatch.con" at a pattern scale.  The boundary is turned so that the lines
// run along x, every line y = K i + 1.5 t is cut with the elements, the
// crossings are kept sorted in scaled integers (so snapping and duplicate
// tests are exact), taken pairwise as the inside stretches and, in pattern
// mode, cut into dashes.
//
// Owns nothing between calls: every buffer lives for one call.  Promises:
// the boundary record is not changed; the only lasting effects are the
// stored ENT_HATCH records (at most 248 points each) and the "#X" block
// grouping them when the call made more than 248 coordinate values, or what
// was drawn or handed to the section sums; a point buffer that would pass
// 131072 values, or a boundary whose scaled coordinates would leave the
// int32 range, ends the call with message 1051 and sys_go_on cleared,
// nothing stored.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

struct EntityRecord;

enum {
    HATCH_RECORD_POINTS = 248,
    HATCH_BUFFER_START = 8192,
    HATCH_BUFFER_MAX = 131072,
    HATCH_COINCIDE_MAX = 2040,
};

// mode: 1 every second line reversed, 2 preview (minimum spacing from the
// work record's reals[1] - reals[0]), 0 neither.  store: non-zero stores the
// records with ent_add(draw, bbox, ...), 1 adds the grouping block; 0 only
// draws.  pattern_flag 0: plain mode (pattern and scale unused).
void hatch_fill_lines(int mode, int store, int draw, int bbox, EntityRecord* work, const EntityRecord* boundary,
                      const uint8_t* pattern, double scale, int pattern_flag);

// Stores the anonymous "#X" block head over the members newest records
// (its box from theirs); ent_add's result.
int hatch_store_group(int colour, int line_type, int level, int members, double x, double y);

// The sorted insertion of one crossing into a point buffer of (y, x) int32
// pairs (y ascending, x descending within a line), growing the malloc'ed
// buffer by doubling; c is the snap distance of lines, S the scale.  A
// growth past 131072 values shows message 1051, sets con_error and clears
// sys_go_on; nothing is inserted while con_error is set.
void hatch_seg_insert(int32_t* capacity, double x, double y, int32_t** buffer, int32_t* count, int32_t c, double S);

// The generator's own buffer: the same points as hatch_seg_insert (snapping
// and duplicates included), kept per line so an insertion never moves the
// points of other lines.
struct HatchLineBuffer {
    std::map<int32_t, std::vector<int32_t>> lines;   // y -> x, descending
    int32_t count = 0;                               // values (two per point)
    int32_t capacity = HATCH_BUFFER_START;
    bool overflow = false;
    // false when the buffer may grow no further (nothing inserted).
    bool insert(double x, double y, int32_t c, double S);
    void clear();
    // (y, x) pairs in buffer order.
    void flatten(std::vector<int32_t>* out) const;
};

// Elements moved through the point buffers of the last call (benchmarks).
extern int64_t hatch_points_moved;
// Use the plain sorted insertion (hatch_seg_insert) instead of the line
// buffer; for comparisons.
extern uint8_t hatch_plain_insertion;
