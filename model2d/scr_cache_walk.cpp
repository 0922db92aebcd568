// The batched replay of the entity list on several cores.  The pixels must
// be those of the walk on the main thread, where a colour's row of batched
// segments is drawn whenever it is full and arcs go at once: where figures
// of two colours meet, the one drawn last shows.  So each figure gets a
// stamp of when the main thread's walk would draw it (a full row's
// segments the moment the push that overfills it comes, an arc the moment
// it comes), and every pixel keeps the figure of the highest stamp: the
// bands then draw their figures in any order.
//
// First, blocks of the list are walked through their caches on the band
// workers, only counting: each row's pushes, and the order of rows and
// figures (from which the stamps of the full rows follow, once the counts
// before every block are known), with a note, for each band, of the nodes
// whose figures meet it.  Then every band goes over its nodes, newest
// first, turns their caches into stamped figures and draws them.  A node
// whose pixels are all covered already by figures of stamps above any its
// own block can have is passed over: in a view of many more figures than
// pixels most of the list is, with only its note read.  What is left in
// the rows at the end (the segments of each row since its last full one)
// is walked for again and goes into the real rows, as the walk would
// leave them.
//
// The notes, the counts and the blocks' first nodes stay from one walk to
// the next (about 40 bytes an entity of a drawing of short lines, arcs and
// texts).  A redraw whose walk would read the same (the same view and pens,
// the same nodes taken, the same words in their caches, summed up block by
// block on the band workers) draws the last walk's figures again without
// walking: it lays the picture they drew then (kept beside the notes, a
// byte a pixel of the frame), or draws them again where the colours of the
// pens changed.  Any other redraw writes into memory it already has.
//
// Only what batching draws in its rows and the rasteriser takes is walked
// here: solid pens of colours 1 to 14, runs and arcs; a drawing with
// anything else is walked on the main thread.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstring>
#include <emmintrin.h>
#include <memory>
#include <vector>

#include "model2d/ent_store.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"
#include "ui/xlayer/xlayer.h"

uint8_t scr_cache_walk_on = 1;
uint64_t scr_cache_walks;
ScrCacheWalkTimes scr_cache_walk_times;

namespace {

double seconds_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::atomic<int64_t> walk_cpu_ns, draw_cpu_ns;

// At most nine bands, the rasteriser's eight band workers and the caller
// (a frame of more is walked on the main thread).  A block's nodes are
// marked every MARK_NODES, where the walk for the rows' last segments may
// start.  The pixels of a band are looked at in tiles of TILE x TILE.
enum { ROWS = SCR_BATCH_ROWS, FULL = SCR_BATCH_FLUSH_ABOVE + 1, MAX_BANDS = 9, BLOCK_NODES = 8192,
       MIN_NODES = 4 * BLOCK_NODES, MARK_NODES = 256, TILE = 8 };
static_assert(BLOCK_NODES <= 65536, "a band's notes of a block are numbered in 16 bits");

// Items of a block's order: pushes of one row in a row, the row in the low
// four bits and their count above (at most RUN_MOST), or FIGURE, an arc or
// point figure.  Every push and figure is an item; the items before one,
// along the whole walk, are its moment.
enum { FIGURE = 15, RUN_MOST = 4095 };

// A block's items fit 24 bits (its notes keep them so), the walk's 27 (the
// stamps keep them above a colour's four bits).
enum : uint32_t { BLOCK_ITEMS_MOST = 1u << 24, WALK_ITEMS_MOST = 1u << 27, LOW_24 = 0xFFFFFF };

// A node whose figures meet a band, for the band to draw them: its cache,
// the pixels they may set, the block's items before it and its pen then,
// and the pushes of its row before it in the block (or, for a node of
// pushes in several rows, where all rows' counts before it are kept).
enum : uint32_t { SEVERAL = 0x80000000u };

struct alignas(16) Note {
    const uint16_t* cache;
    int32_t words;
    int16_t box[4];     // x0 y0 x1 y1, inclusive
    uint32_t at;        // items before it (low 24 bits), its pen (above)
    uint32_t count;     // its row's pushes before it (low 24 bits), the row (bits 24-27); or SEVERAL | the index
};

// A band's notes of a block, kept from walk to walk.  They are read next
// on another core: written past this one's cache, which would first fetch
// what they overwrite.
struct Notes {
    std::unique_ptr<Note[]> at;
    size_t used = 0, room = 0;
    void add(const Note& n)
    {
        if (used == room) grow();
        __m128i v[2];
        std::memcpy(v, &n, sizeof n);
        __m128i* to = reinterpret_cast<__m128i*>(at.get() + used++);
        _mm_stream_si128(to, v[0]);
        _mm_stream_si128(to + 1, v[1]);
    }
    __attribute__((noinline)) void grow()
    {
        room = room + room / 4 + 256;
        std::unique_ptr<Note[]> to(new Note[room]);
        std::copy(at.get(), at.get() + used, to.get());
        at = std::move(to);
    }
};

// Where the walk for the rows' last segments may start: the node, and the
// block's items, pen and counts there.
struct Mark {
    const EntityNode* node;
    uint32_t items;
    int32_t colour;
    int32_t pushed[ROWS];
};

struct Block {
    EntityNode* start;                   // its oldest node
    int32_t nodes;
    bool odd;                            // met what only the main thread draws
    // The walk through the caches.
    Notes notes[MAX_BANDS];
    std::vector<int32_t> several;        // ROWS counts a node of several rows
    std::vector<uint16_t> items;
    std::vector<Mark> marks;
    int32_t pushed[ROWS];                // segments put into each row
    uint32_t n_items;
    int32_t last_colour;                 // the pen at the block's end (0: none set)
    int32_t last_x, last_y, last_mode;   // the last run's end (mode -1: no run)
    int64_t arcs, points;
    uint32_t figure_rows;                // a bit a pen of its figures
    uint32_t last_figure;                // 1 + the items before its last figure (0: none)
    int32_t last_figure_colour;
    // What the walk read of the block's nodes and caches, summed up: the
    // next redraw keeps the block's walk where the sum is the same.
    uint64_t read;
    // Once the counts before every block are known.
    int32_t base[ROWS];                  // each row's pushes before the block
    uint32_t items_base;
    uint32_t bound;                      // above the stamp of every figure of this block and the older ones
};

// What the walk depends on besides the nodes and their caches.
struct WalkKey {
    int32_t cv[4], has_cv;
    double world[4];
    int32_t has_world, only_type, width, height, bands, px_w, px_h, highlight, select;
    size_t nodes;
};

// A band's tiles: of each, where every pixel is drawn, the least stamp
// there (0 while some pixel is not), and the tiles not yet covered.
struct Tiles {
    int cols = 0, rows = 0;
    std::vector<uint32_t> least;
    std::vector<int32_t> open;
};

struct Walk {
    const int32_t* cv;
    const double* world;
    int only_type;
    const int16_t* px_x;
    const int16_t* px_y;
    int width, height, bands;
    std::vector<uint8_t> band_of_y;
    // The list as it was at list_changes with these ends: its length, and
    // every BLOCK_NODES-th node from the oldest on, where the blocks start.
    size_t nodes = 0;
    std::vector<EntityNode*> starts;
    uint64_t list_changes = ~0ull;
    EntityNode* list_head = nullptr;
    EntityNode* list_tail = nullptr;
    std::vector<Block> blocks;
    int32_t total[ROWS];                 // segments of each row
    int32_t tail_from[ROWS];             // the row's last segments, from this one on, stay in the row
    std::vector<uint32_t> drawn_at[ROWS];   // of each full row of segments, the moment it is drawn
    std::vector<int32_t> tails[ROWS];
    int32_t last_colour, last_x, last_y, last_mode;
    size_t walked = 0;                   // blocks
    int64_t spans, arcs, points;
    uint32_t rows_drawn;                 // a bit a row of the pens the figures and full rows are drawn in
    int32_t last_drawn;                  // the pen of the last of them (0: none)
    uint32_t colours[16];                // the rasteriser's colours of the pens
    std::vector<uint32_t> stamps;        // a pixel of the frame
    Tiles tiles[MAX_BANDS];
    std::vector<uint16_t> todo[MAX_BANDS];   // of a band, the notes of a block it draws
    std::atomic<bool> odd{false};
    // The last walk, kept for the next redraw while what it read stays the
    // same: its key and pixel tables.
    bool kept = false;
    WalkKey key;
    std::vector<int16_t> kept_px;
    std::atomic<bool> changed{false};
    // The picture the kept walk's figures drew, in these colours.
    NTRasterPicture* picture = nullptr;
    bool pictured = false;
    uint32_t pictured_colours[16];
};

Walk walk;

bool takes_node(const EntityNode* n, const Walk& w)
{
    int code = n->type & ENT_TYPE_MASK;
    if (code == ENT_BLOCK || code == ENT_GROUP || !(n->state & ENT_ON_SCREEN)) return false;
    if (w.only_type >= 0 && code != w.only_type) return false;
    const int32_t* cv = w.cv;
    if (cv && (n->px_box[2] < cv[0] || n->px_box[0] > cv[2] || n->px_box[3] < cv[1] || n->px_box[1] > cv[3]))
        return false;
    const double* world = w.world;
    if (world && (n->box[2] < world[0] || n->box[0] > world[2] || n->box[1] > world[3] || n->box[3] < world[1]))
        return false;
    return ent_cache(n) && n->cache_words >= 1;
}

// A block's nodes along the list, newer and newer.  The nodes some ahead
// are fetched meanwhile: the node 16 ahead by the cursor that runs there,
// with its cache, which the node tells (a text's cache spans several lines,
// which the walk would meet one miss after another), and the memory beyond
// it, where the nodes after it most likely lie (they come from slabs in
// the order they were stored).
struct NodeCursor {
    EntityNode* at;
    EntityNode* ahead;
    int32_t left_ahead;    // nodes of the block from `ahead` on
    NodeCursor(EntityNode* start, int32_t nodes) : at(start), ahead(start), left_ahead(nodes)
    {
        for (int k = 0; k < 16 && left_ahead > 0; k++) step_ahead();
    }
    void step_ahead()
    {
        ahead = ahead->newer;
        if (--left_ahead <= 0) return;
        const char* node = reinterpret_cast<const char*>(ahead);
        __builtin_prefetch(node + 16 * sizeof(EntityNode));
        __builtin_prefetch(node + 16 * sizeof(EntityNode) + offsetof(EntityNode, box) - 1);
        const char* c = reinterpret_cast<const char*>(ent_cache(ahead));
        int32_t bytes = std::min(2 * ahead->cache_words, 1024);
        for (int32_t k = 0; k < bytes; k += 64) __builtin_prefetch(c + k);
    }
    EntityNode* next()
    {
        EntityNode* n = at;
        at = at->newer;
        if (left_ahead > 0) step_ahead();
        return n;
    }
};

// The sum of what the walk reads of a block: which nodes it takes, their
// kinds and their caches' words.  Each node's sum starts from its place in
// the block and is added into the block's, so that no node's waits on the
// one before.
const uint64_t READ_K = 0x9E3779B97F4A7C15ull;

inline uint64_t read_seed(int32_t place) { return (uint64_t)(uint32_t)place * READ_K; }

inline uint64_t read_not_taken(int32_t place)
{
    uint64_t h = (read_seed(place) ^ 0xFFFFFFFFull) * READ_K;
    return h ^ h >> 31;
}

inline uint64_t read_taken(int32_t place, const EntityNode* n)
{
    // A node's words by two running sums (a word changed changes the first,
    // words moved the second), folded into its sum with its place, count
    // and kind.
    int32_t count = n->cache_words;
    const uint16_t* c = ent_cache(n);
    uint64_t s1 = 0, s2 = 0;
    int32_t k = 0;
    for (; k + 4 <= count; k += 4) {
        uint64_t v;
        std::memcpy(&v, c + k, 8);
        s1 += v;
        s2 += s1;
    }
    uint64_t rest = 0;   // the last words as memcpy would lay them
    switch (count - k) {
    case 3: rest |= (uint64_t)c[k + 2] << 32; [[fallthrough]];
    case 2: rest |= (uint64_t)c[k + 1] << 16; [[fallthrough]];
    case 1: rest |= c[k];
    }
    const uint64_t head = (uint64_t)(uint32_t)count | (uint64_t)(n->type & ENT_TYPE_MASK) << 32;
    uint64_t h = (read_seed(place) ^ head) * READ_K;
    h = (h ^ (s1 + rest)) * READ_K;
    h = (h ^ (s2 + s1 + rest)) * READ_K;
    return h ^ h >> 31;
}

uint64_t read_of_block(const Block& b)
{
    const Walk& w = walk;
    uint64_t h = (uint64_t)b.nodes * READ_K;
    NodeCursor cursor(b.start, b.nodes);
    for (int32_t i = 0; i < b.nodes; i++) {
        const EntityNode* n = cursor.next();
        h += takes_node(n, w) ? read_taken(i, n) : read_not_taken(i);
    }
    return h;
}

void check_job(void*, int i)
{
    if (walk.changed) return;
    if (read_of_block(walk.blocks[i]) != walk.blocks[i].read) walk.changed = true;
}

// The figures of a node's cache (of count words), as the replay of the
// cache in its own colours puts them into batching: with the pen it starts
// in (and leaves in colour), each run's pushes handed to v (each push where
// V::EACH, else their count), each arc or point figure inside the view, and
// false where the node holds what only the main thread draws (a pen that
// is not a solid one of colours 1 to 14, a run before any pen).
struct Figure {
    bool point;
    int32_t left, top, d, angle, extent;
};

template <class V>
inline bool walk_cache(const uint16_t* c, int32_t count, const Walk& w, int& colour, V& v)
{
    const int16_t* tx = w.px_x;
    const int16_t* ty = w.px_y;
    int32_t len;
    for (int32_t pos = 0;; pos += len) {
        const int item = scr_cache_item(c, count, pos, &len);
        if (item == SCR_ITEM_END) return true;
        if (item == SCR_ITEM_PEN) {
            const uint16_t word = c[pos];
            int raw = colour;
            if (word & SCR_PEN_COLOUR) {
                raw = word & 0xFF;
                if (raw & SCR_COLOUR_HIGHLIGHT) raw = ent_highlight_colour;
            }
            const int lt = (word & SCR_PEN_LINETYPE) ? (word >> 8) & 0xF : 1;
            colour = scr_pen_colour(raw);
            if ((lt & 7 ? lt & 7 : 1) != 1 || colour < 1 || colour > 14) return false;
            v.pen(colour);
        } else if (item == SCR_ITEM_RUN) {
            if (!colour) return false;
            const uint16_t* p = c + pos + 1;
            const int np = c[pos];
            if (np < 1) continue;
            int32_t lx = tx[(uint16_t)(p[0] + 32768)], ly = ty[(uint16_t)(p[1] + 32768)];
            if constexpr (V::EACH) {
                for (int k = 1; k < np; k++) {
                    const int32_t px = tx[(uint16_t)(p[2 * k] + 32768)], py = ty[(uint16_t)(p[2 * k + 1] + 32768)];
                    if (px != lx || py != ly || k == 1) v.push(colour, lx, ly, px, py);
                    lx = px;
                    ly = py;
                }
            } else {
                // Counted without a branch on the points, which a small
                // text's runs make unforeseeable.
                int32_t pushes = 0;
                if (np > 1) {
                    pushes = 1;
                    lx = tx[(uint16_t)(p[2] + 32768)];
                    ly = ty[(uint16_t)(p[3] + 32768)];
                    for (int k = 2; k < np; k++) {
                        const int32_t px = tx[(uint16_t)(p[2 * k] + 32768)], py = ty[(uint16_t)(p[2 * k + 1] + 32768)];
                        pushes += (px != lx) | (py != ly);
                        lx = px;
                        ly = py;
                    }
                }
                v.run(colour, pushes, lx, ly, np > 1);
            }
        } else if (item == SCR_ITEM_ARC) {
            int32_t block[6];
            for (int k = 0; k < 6; k++) block[k] = (int16_t)c[pos + 1 + k];
            // As scr_px_arc draws it.
            const int32_t left = view_cv_to_px_x(block[0]), top = view_cv_to_px_y(block[1]);
            int32_t d = view_cv_to_px_x(block[2]) - left;
            if (d <= 0) d = 1;
            if (!(left + d <= 0 || left - d >= view_px_w || top + d <= 0 || top - d >= view_px_h))
                v.figure(colour, Figure{d == 1, left, top, d, block[4], block[5]});
            int32_t more;
            if (scr_cache_item(c, count, pos + len, &more) == SCR_ITEM_CENTRE) len += more;
            if (scr_cache_item(c, count, pos + len, &more) == SCR_ITEM_RUN) len += more;
        }
    }
}

// The walk of one block through the caches, counting.
struct Counting {
    static constexpr bool EACH = false;
    Block& b;
    int32_t* pushed;
    uint32_t items = 0;
    // The pushes of one row in a row, noted in the order when another row
    // or a figure comes.
    uint32_t run_row = 0, run_n = 0;
    int32_t fig[4] = {};                 // the node's figures' pixels so far
    uint32_t rows = 0;                   // a bit a row the node pushed into so far
    int32_t before[ROWS] = {};           // of those rows, the block's pushes before the node
    void end_run()
    {
        if (run_n) b.items.push_back((uint16_t)(run_row | run_n << 4));
        run_n = 0;
    }
    void pen(int colour) { b.last_colour = colour; }
    void run(int row, int32_t pushes, int32_t x, int32_t y, int mode)
    {
        b.last_x = x;
        b.last_y = y;
        b.last_mode = mode;
        if (!pushes) return;
        if (!(rows >> row & 1)) rows |= 1u << row, before[row] = pushed[row];
        pushed[row] += pushes;
        items += (uint32_t)pushes;
        if ((uint32_t)row != run_row) {
            end_run();
            run_row = (uint32_t)row;
        }
        for (run_n += (uint32_t)pushes; run_n > RUN_MOST; run_n -= RUN_MOST)
            b.items.push_back((uint16_t)(run_row | RUN_MOST << 4));
    }
    void figure(int colour, const Figure& f)
    {
        end_run();
        b.items.push_back(FIGURE);
        items++;
        (f.point ? b.points : b.arcs)++;
        b.figure_rows |= 1u << colour;
        b.last_figure = items;
        b.last_figure_colour = colour;
        // With a pixel more to spare than the rasteriser leaves.
        fig[0] = std::min(fig[0], f.left - 2);
        fig[1] = std::min(fig[1], f.top - 2);
        fig[2] = std::max(fig[2], f.left + f.d + 2);
        fig[3] = std::max(fig[3], f.top + f.d + 2);
    }
};

void walk_block(Block& b)
{
    Walk& w = walk;
    const int16_t* tx = w.px_x;
    const int16_t* ty = w.px_y;
    const int h = w.height, wd = w.width;
    for (Notes& notes : b.notes) notes.used = 0;
    b.several.clear();
    b.items.clear();
    b.marks.clear();
    b.odd = false;
    b.arcs = b.points = 0;
    b.figure_rows = 0;
    b.last_figure = 0;
    b.last_figure_colour = 0;
    b.last_colour = 0;
    b.last_mode = -1;
    int32_t pushed[ROWS] = {};
    Counting v{b, pushed};
    int colour = 0;
    const uint8_t* band_of_y = w.band_of_y.data();
    // What the walk reads is summed as it goes, each node's words while
    // they are still in this core's cache.
    uint64_t read = (uint64_t)b.nodes * READ_K;
    NodeCursor cursor(b.start, b.nodes);
    for (int32_t i = 0; i < b.nodes; i++) {
        const EntityNode* n = cursor.next();
        if (i % MARK_NODES == 0) {
            Mark m = {n, v.items, colour, {}};
            std::memcpy(m.pushed, pushed, sizeof pushed);
            b.marks.push_back(m);
        }
        if (!takes_node(n, w)) {
            read += read_not_taken(i);
            continue;
        }
        read += read_taken(i, n);
        if ((n->type & ENT_TYPE_MASK) == ENT_POINT) {
            b.odd = true;
            return;
        }
        const uint32_t at = v.items;
        const int colour0 = colour;
        v.rows = 0;
        v.fig[0] = v.fig[1] = INT32_MAX;
        v.fig[2] = v.fig[3] = INT32_MIN;
        const uint16_t* cache = ent_cache(n);
        if (!walk_cache(cache, n->cache_words, w, colour, v) || v.items >= BLOCK_ITEMS_MOST) {
            b.odd = true;
            return;
        }
        if (v.items == at) continue;
        // The pixels its runs may set lie in its pixel box (the view's
        // mapping keeps the order of coordinates); its figures' are added.
        const int16_t* pb = n->px_box;
        int32_t x0 = std::min<int32_t>(tx[(uint16_t)(pb[0] + 32768)], v.fig[0]);
        int32_t x1 = std::max<int32_t>(tx[(uint16_t)(pb[2] + 32768)], v.fig[2]);
        int32_t y0 = std::min<int32_t>(ty[(uint16_t)(pb[3] + 32768)], v.fig[1]);
        int32_t y1 = std::max<int32_t>(ty[(uint16_t)(pb[1] + 32768)], v.fig[3]);
        if (x1 < 0 || x0 >= wd || y1 < 0 || y0 >= h) continue;
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, wd - 1), y1 = std::min(y1, h - 1);
        Note note = {cache, n->cache_words, {(int16_t)x0, (int16_t)y0, (int16_t)x1, (int16_t)y1},
                     at | (uint32_t)colour0 << 24, 0};
        if (v.rows & (v.rows - 1)) {
            note.count = SEVERAL | (uint32_t)(b.several.size() / ROWS);
            for (int r = 0; r < ROWS; r++) b.several.push_back(v.rows >> r & 1 ? v.before[r] : pushed[r]);
        } else if (v.rows) {
            const int row = __builtin_ctz(v.rows);
            note.count = (uint32_t)v.before[row] | (uint32_t)row << 24;
        }
        for (int j = band_of_y[y0], last = band_of_y[y1]; j <= last; j++) b.notes[j].add(note);
    }
    v.end_run();
    _mm_sfence();   // the streamed notes are in memory before the bands look
    std::memcpy(b.pushed, pushed, sizeof pushed);
    b.n_items = v.items;
    b.read = read;
}

void walk_job(void*, int i)
{
    if (walk.odd) return;
    double t0 = seconds_now();
    walk_block(walk.blocks[i]);
    if (walk.blocks[i].odd) walk.odd = true;
    walk_cpu_ns += (int64_t)((seconds_now() - t0) * 1e9);
}

// The moments at which the full rows whose overfilling pushes lie in the
// block are drawn, from its items.
void moment_job(void*, int i)
{
    Walk& w = walk;
    const Block& b = w.blocks[i];
    int32_t g[ROWS];
    std::memcpy(g, b.base, sizeof g);
    uint32_t t = b.items_base;
    for (uint16_t it : b.items) {
        if ((it & 15) == FIGURE) {
            t++;
            continue;
        }
        const int r = it & 15;
        const int32_t n = it >> 4, g0 = g[r], g1 = g0 + n;
        // The push with the index m = FULL (k + 1) draws the row's k-th full row.
        for (int32_t m = std::max<int32_t>(FULL, (g0 + FULL - 1) / FULL * FULL); m < g1 && m <= w.tail_from[r];
             m += FULL)
            w.drawn_at[r][(size_t)(m / FULL - 1)] = t + (uint32_t)(m - g0);
        g[r] = g1;
        t += (uint32_t)n;
    }
}

// The stamp of a figure drawn at a moment, in a pen.
inline uint32_t stamp_of(uint32_t moment, int pen) { return (moment + 1) << 4 | (uint32_t)pen; }

// The segments each row keeps at the end, walked for again from the marks
// before them.
struct Tailing {
    static constexpr bool EACH = true;
    int32_t* g;
    void pen(int) {}
    void push(int row, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        if (g[row]++ >= walk.tail_from[row]) walk.tails[row].insert(walk.tails[row].end(), {x0, y0, x1, y1});
    }
    void figure(int, const Figure&) {}
};

void walk_tails(size_t nb)
{
    Walk& w = walk;
    for (auto& t : w.tails) t.clear();
    for (size_t i = 0; i < nb; i++) {
        const Block& b = w.blocks[i];
        for (size_t m = 0; m < b.marks.size(); m++) {
            const Mark& mk = b.marks[m];
            const int32_t* to = m + 1 < b.marks.size() ? b.marks[m + 1].pushed : b.pushed;
            bool needed = false;
            for (int r = 1; r < ROWS && !needed; r++)
                needed = to[r] > mk.pushed[r] && b.base[r] + to[r] > w.tail_from[r];
            if (!needed) continue;
            int32_t g[ROWS];
            for (int r = 0; r < ROWS; r++) g[r] = b.base[r] + mk.pushed[r];
            Tailing v{g};
            int colour = mk.colour;
            const int32_t nodes = std::min<int32_t>(MARK_NODES, b.nodes - (int32_t)m * MARK_NODES);
            const EntityNode* n = mk.node;
            for (int32_t k = 0; k < nodes; k++, n = n->newer)
                if (takes_node(n, w)) walk_cache(ent_cache(n), n->cache_words, w, colour, v);
        }
    }
}

// The walk of the blocks into their counts and notes, and what follows
// from them.  False where a block met what only the main thread draws.
bool walk_blocks(size_t nb)
{
    Walk& w = walk;
    w.odd = false;
    ScrCacheWalkTimes& tm = scr_cache_walk_times;
    double t0 = seconds_now();
    walk_cpu_ns = 0;
    scr_x_jobs((int)nb, walk_job, nullptr);
    double t1 = seconds_now();
    tm.walk_s = t1 - t0;
    tm.walk_cpu_s = walk_cpu_ns * 1e-9;
    if (w.odd) return false;

    // Where each block's rows and items start, and which segments of each
    // row are left in it at the end.
    int32_t* total = w.total;
    std::fill(total, total + ROWS, 0);
    uint64_t items = 0;
    for (size_t i = 0; i < nb; i++) {
        Block& b = w.blocks[i];
        for (int r = 0; r < ROWS; r++) {
            b.base[r] = total[r];
            total[r] += b.pushed[r];
        }
        b.items_base = (uint32_t)items;
        items += b.n_items;
        if (items >= WALK_ITEMS_MOST) return false;
    }
    w.spans = 0;
    for (int r = 0; r < ROWS; r++) {
        w.tail_from[r] = total[r] ? FULL * ((total[r] - 1) / FULL) : 0;
        w.drawn_at[r].assign((size_t)(w.tail_from[r] / FULL), 0);
        w.spans += w.tail_from[r] / FULL;
    }
    double t2 = seconds_now();
    scr_x_jobs((int)nb, moment_job, nullptr);
    double t3 = seconds_now();
    tm.order_s = t3 - t2;

    // The bounds of the blocks' stamps, the pens drawn in, the last of them
    // and the state of batching after the walk.
    w.arcs = w.points = 0;
    w.rows_drawn = 0;
    uint32_t last_moment = 0;   // 1 + the moment of the last figure or full row
    w.last_drawn = 0;
    for (int r = 1; r < ROWS; r++)
        if (!w.drawn_at[r].empty()) {
            w.rows_drawn |= 1u << r;
            if (w.drawn_at[r].back() + 1 > last_moment) last_moment = w.drawn_at[r].back() + 1, w.last_drawn = r;
        }
    w.last_colour = 0;
    w.last_mode = -1;
    uint32_t bound = 0;
    for (size_t i = 0; i < nb; i++) {
        Block& b = w.blocks[i];
        w.arcs += b.arcs;
        w.points += b.points;
        w.rows_drawn |= b.figure_rows;
        if (b.last_figure && b.items_base + b.last_figure > last_moment)
            last_moment = b.items_base + b.last_figure, w.last_drawn = b.last_figure_colour;
        const int32_t* next = i + 1 < nb ? w.blocks[i + 1].base : total;
        uint32_t most = b.items_base + b.n_items;   // above the moment of every figure so far
        for (int r = 1; r < ROWS; r++)
            if (next[r] > 0 && w.tail_from[r] > 0)
                most = std::max(most, w.drawn_at[r][(size_t)(std::min(next[r] - 1, w.tail_from[r] - 1) / FULL)]);
        bound = std::max(bound, stamp_of(most, 15));
        b.bound = bound;
        if (b.last_colour) w.last_colour = b.last_colour;
        if (b.last_mode >= 0) w.last_x = b.last_x, w.last_y = b.last_y, w.last_mode = b.last_mode;
    }
    walk_tails(nb);
    for (int r = 0; r < ROWS; r++)
        if (w.tails[r].size() != 4 * (size_t)(total[r] - w.tail_from[r])) return false;
    w.walked = nb;
    tm.join_s = (t2 - t1) + (seconds_now() - t3);
    return true;
}

// ---- the bands' drawing

// A band's stamped segments, handed to the rasteriser a batch at a time.
struct Gathered {
    NTRasterSink* sink;
    uint32_t* stamps;
    enum { MOST = 512 };
    NTRasterStamped at[MOST];
    int n = 0;
    Gathered(NTRasterSink* to, uint32_t* into) : sink(to), stamps(into) {}
    void add(const NTRasterStamped& s)
    {
        at[n++] = s;
        if (n == MOST) flush();
    }
    void flush()
    {
        if (n) scr_x_stamp_segments(sink, stamps, at, n);
        n = 0;
    }
};

// A node's figures in a band, stamped: segments gathered, arcs drawn at once.
struct Stamping {
    static constexpr bool EACH = true;
    const Block& b;
    int32_t* count;
    uint32_t moment;
    int row0, row1;
    Gathered& gathered;
    void pen(int) {}
    void push(int row, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        const int32_t g = b.base[row] + count[row]++;
        moment++;
        if (g >= walk.tail_from[row] || std::max(y0, y1) < row0 || std::min(y0, y1) >= row1) return;
        gathered.add({(int16_t)x0, (int16_t)y0, (int16_t)x1, (int16_t)y1,
                      stamp_of(walk.drawn_at[row][(size_t)(g / FULL)], row)});
    }
    void figure(int colour, const Figure& f)
    {
        const uint32_t stamp = stamp_of(moment++, colour);
        if (f.point) {
            if (f.top < row0 || f.top >= row1) return;
            gathered.add({(int16_t)f.left, (int16_t)f.top, (int16_t)(f.left + 1), (int16_t)f.top, stamp});
        } else if (!(f.top - 2 >= row1 || f.top + f.d + 2 < row0)) {
            scr_x_stamp_arc(gathered.sink, gathered.stamps, f.left, f.top, f.d, f.d, f.angle, f.extent, stamp);
        }
    }
};

// Whether every pixel a node may set holds a stamp above bound already.
inline bool covered(const Tiles& t, const Note& n, int row0, int row1, uint32_t bound)
{
    const int y0 = std::max<int>(n.box[1], row0), y1 = std::min<int>(n.box[3], row1 - 1);
    const int c0 = n.box[0] / TILE, c1 = n.box[2] / TILE;
    for (int r = (y0 - row0) / TILE, last = (y1 - row0) / TILE; r <= last; r++) {
        const uint32_t* least = t.least.data() + (size_t)r * (size_t)t.cols;
        for (int c = c0; c <= c1; c++)
            if (least[c] <= bound) return false;
    }
    return true;
}

// The tiles not yet covered looked at again.
void cover_tiles(Tiles& t, const uint32_t* stamps, int w, int row0, int row1)
{
    size_t kept = 0;
    for (int32_t k : t.open) {
        const int x0 = k % t.cols * TILE, y0 = row0 + k / t.cols * TILE;
        const int x1 = std::min(w, x0 + TILE), y1 = std::min(row1, y0 + TILE);
        uint32_t least = UINT32_MAX;
        for (int y = y0; y < y1 && least; y++) {
            const uint32_t* p = stamps + (size_t)y * (size_t)w;
            for (int x = x0; x < x1; x++) least = std::min(least, p[x]);
        }
        if (least) t.least[(size_t)k] = least;
        else t.open[kept++] = k;
    }
    t.open.resize(kept);
}

// A band's part of every figure of the walk: its nodes newest first, each
// passed over where its pixels are covered by what came after it.
void draw_band(const void*, int band, NTRasterSink* sink)
{
    double t0 = seconds_now();
    Walk& w = walk;
    const int row0 = (int)((int64_t)w.height * band / w.bands), row1 = (int)((int64_t)w.height * (band + 1) / w.bands);
    uint32_t* stamps = w.stamps.data();
    std::fill(stamps + (size_t)row0 * (size_t)w.width, stamps + (size_t)row1 * (size_t)w.width, 0u);
    Tiles& tiles = w.tiles[band];
    tiles.cols = (w.width + TILE - 1) / TILE;
    tiles.rows = (row1 - row0 + TILE - 1) / TILE;
    tiles.least.assign((size_t)tiles.cols * (size_t)tiles.rows, 0);
    tiles.open.resize(tiles.least.size());
    for (size_t k = 0; k < tiles.open.size(); k++) tiles.open[k] = (int32_t)k;
    Gathered gathered(sink, stamps);
    uint32_t least = 0;   // of every pixel of the band, once all are drawn
    for (size_t i = w.walked; i-- > 0;) {
        const Block& b = w.blocks[i];
        // The bounds fall from block to block: once every pixel holds a
        // stamp above a block's, nothing older shows.
        if (least > b.bound) break;
        const Note* notes = b.notes[band].at.get();
        const size_t used = b.notes[band].used;
        // The notes whose pixels are not all covered yet, newest first (the
        // tiles stay as they are through the block), then their figures,
        // with the caches of the notes some ahead fetched meanwhile: only
        // the caches drawn are fetched.
        std::vector<uint16_t>& todo = w.todo[band];
        todo.resize(used);
        size_t n_todo = 0;
        if (tiles.open.size() < tiles.least.size()) {
            for (size_t k = used; k-- > 0;) {
                if (k >= 64 && k % 2 == 0) __builtin_prefetch(notes + k - 64);
                todo[n_todo] = (uint16_t)k;
                n_todo += !covered(tiles, notes[k], row0, row1, b.bound);
            }
        } else {
            for (size_t k = used; k-- > 0;) todo[n_todo++] = (uint16_t)k;
        }
        for (size_t q = 0; q < n_todo; q++) {
            if (q + 8 < n_todo) {
                const Note& ahead = notes[todo[q + 8]];
                const char* c = reinterpret_cast<const char*>(ahead.cache);
                for (int32_t at = 0, bytes = std::min(2 * ahead.words, 256); at < bytes; at += 64)
                    __builtin_prefetch(c + at);
            }
            const Note& note = notes[todo[q]];
            int32_t count[ROWS];
            if (note.count & SEVERAL)
                std::memcpy(count, b.several.data() + (size_t)(note.count & ~SEVERAL) * ROWS, sizeof count);
            else
                count[note.count >> 24 & 15] = (int32_t)(note.count & LOW_24);
            int colour = (int)(note.at >> 24);
            Stamping v{b, count, b.items_base + (note.at & LOW_24), row0, row1, gathered};
            walk_cache(note.cache, note.words, w, colour, v);
        }
        gathered.flush();
        if (!tiles.open.empty()) {
            cover_tiles(tiles, stamps, w.width, row0, row1);
            if (tiles.open.empty()) least = *std::min_element(tiles.least.begin(), tiles.least.end());
        }
    }
    scr_x_lay_stamps(sink, stamps, w.colours);
    draw_cpu_ns += (int64_t)((seconds_now() - t0) * 1e9);
}

}  // namespace

size_t scr_cache_walk_bytes()
{
    const Walk& w = walk;
    size_t n = w.starts.capacity() * sizeof(EntityNode*) + w.band_of_y.capacity() + w.kept_px.capacity() * 2 +
               w.blocks.capacity() * sizeof(Block) + w.stamps.capacity() * 4;
    for (int r = 0; r < ROWS; r++) n += w.tails[r].capacity() * 4 + w.drawn_at[r].capacity() * 4;
    for (const Tiles& t : w.tiles) n += t.least.capacity() * 4 + t.open.capacity() * 4;
    for (const std::vector<uint16_t>& t : w.todo) n += t.capacity() * 2;
    for (const Block& b : w.blocks) {
        n += b.several.capacity() * 4 + b.items.capacity() * 2 + b.marks.capacity() * sizeof(Mark);
        for (const Notes& notes : b.notes) n += notes.room * sizeof(Note);
    }
    return n;
}

int scr_cache_walk_parallel(const int32_t* cv, const double* world, int only_type)
{
    Walk& w = walk;
    if (!scr_cache_walk_on || !scr_to_screen || !scr_batching || !scr_batch_solid || scr_mark_batch || scr_cache_on ||
        scr_mark_on)
        return 0;
    for (const SegBatch& r : scr_batch_rows)
        if (r.allocated && r.count) return 0;
    int width, height;
    int bands = scr_x_bands(&width, &height);
    if (bands < 1 || bands > MAX_BANDS || height < 1) return 0;
    w.px_x = scr_batch_px16(&w.px_y);
    if (!w.px_x) return 0;
    // The blocks, and whether the list is long enough to be worth them.
    if (w.list_changes != ent_list_changes || w.list_head != ent_list_head || w.list_tail != ent_list_tail) {
        w.nodes = 0;
        w.starts.clear();
        for (EntityNode* n = ent_list_tail; n; n = n->newer)
            if (w.nodes++ % BLOCK_NODES == 0) w.starts.push_back(n);
        w.list_changes = ent_list_changes;
        w.list_head = ent_list_head;
        w.list_tail = ent_list_tail;
    }
    size_t nodes = w.nodes;
    if (nodes < MIN_NODES) return 0;
    size_t nb = (nodes + BLOCK_NODES - 1) / BLOCK_NODES;
    if (w.blocks.size() < nb) w.blocks.resize(nb);
    for (size_t i = 0; i < nb; i++) {
        w.blocks[i].start = w.starts[i];
        w.blocks[i].nodes = (int32_t)std::min<size_t>(BLOCK_NODES, nodes - i * BLOCK_NODES);
    }
    WalkKey key;
    std::memset(&key, 0, sizeof key);   // compared whole, padding and all
    if (cv) std::copy(cv, cv + 4, key.cv), key.has_cv = 1;
    if (world) std::copy(world, world + 4, key.world), key.has_world = 1;
    key.only_type = only_type;
    key.width = width;
    key.height = height;
    key.bands = bands;
    key.px_w = view_px_w;
    key.px_h = view_px_h;
    key.highlight = ent_highlight_colour;
    key.select = scr_select_colour;
    key.nodes = nodes;
    w.cv = cv;
    w.world = world;
    w.only_type = only_type;
    w.width = width;
    w.height = height;
    w.bands = bands;
    bool same = w.kept && std::memcmp(&key, &w.key, sizeof key) == 0 &&
                std::equal(w.px_x, w.px_x + 65536, w.kept_px.begin()) &&
                std::equal(w.px_y, w.px_y + 65536, w.kept_px.begin() + 65536);
    if (same) {
        w.changed = false;
        scr_x_jobs((int)nb, check_job, nullptr);
        same = !w.changed;
    }
    if (!same) {
        w.kept = false;
        w.pictured = false;
        w.band_of_y.resize((size_t)height);
        for (int j = 0; j < bands; j++)
            for (int y = (int)((int64_t)height * j / bands); y < (int)((int64_t)height * (j + 1) / bands); y++)
                w.band_of_y[(size_t)y] = (uint8_t)j;
        scr_cache_walks++;
        if (!walk_blocks(nb)) return 0;
        w.key = key;
        w.kept_px.assign(w.px_x, w.px_x + 65536);
        w.kept_px.insert(w.kept_px.end(), w.px_y, w.px_y + 65536);
        w.kept = true;
    }
    // A point goes to the rasteriser only as its lines do.
    if (w.points && !scr_x_lines_banded()) return 0;

    // The pens as the main thread's walk sets them, and the colours the
    // rasteriser takes for them.
    if (scr_colour >= 1 && scr_colour < ROWS) w.colours[scr_colour] = scr_x_sink_colour_now();
    for (int r = 1; r < ROWS; r++)
        if ((w.rows_drawn >> r & 1) && r != scr_colour) {
            scr_set_pen(r, 1);
            w.colours[r] = scr_x_sink_colour_now();
        }
    if (w.last_drawn && w.last_drawn != scr_colour) scr_set_pen(w.last_drawn, 1);
    // The kept walk in the colours of its picture lays the picture again.
    if (!w.picture) w.picture = scr_x_picture_new();
    if (!w.pictured || std::memcmp(w.colours, w.pictured_colours, sizeof w.colours) != 0 ||
        !scr_x_lay_picture(bands, w.picture)) {
        double t0 = seconds_now();
        draw_cpu_ns = 0;
        w.stamps.resize((size_t)width * (size_t)height);
        w.pictured = scr_x_draw_bands(bands, draw_band, nullptr, w.picture) != 0;
        // The stamps (a word a pixel of the frame) serve only while the
        // bands are drawn: the kept picture is laid again without them.
        std::vector<uint32_t>().swap(w.stamps);
        scr_cache_walk_times.draw_s = seconds_now() - t0;
        scr_cache_walk_times.draw_cpu_s = draw_cpu_ns * 1e-9;
        std::memcpy(w.pictured_colours, w.colours, sizeof w.colours);
    }
    scr_x_stats.poly_batches += w.spans;
    scr_x_stats.banded += w.spans;
    scr_x_stats.batch_segments += FULL * w.spans;
    scr_x_stats.arcs += w.arcs;
    scr_x_stats.points += w.points;
    for (int r = 0; r < ROWS; r++)
        if (w.total[r]) scr_batch_resume(r, w.tails[r].data(), w.total[r] - w.tail_from[r]);
    int colour = w.last_colour;
    if (colour && colour != scr_colour) scr_set_pen(colour, 1);
    if (colour) scr_batch_switch_row(colour);
    if (w.last_mode >= 0) scr_batch_set_last(w.last_x, w.last_y, w.last_mode);
    return 1;
}
