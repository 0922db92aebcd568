// The batched replay of the entity list on several cores.  The pixels must
// be those of the walk on the main thread, where a colour's row of batched
// segments is drawn whenever it is full and arcs go at once: where figures
// of two colours meet, the one drawn last shows.  So blocks of the list are
// walked through their caches once, on the band workers, each block's
// segments of each row put into the bins of the bands they meet, with a
// note of each push's bands and of the order of rows and figures.  Once the
// rows' counts before every block are known, the blocks go over their
// notes again (not the caches) on the band workers: where their rows become
// full, in order with their arcs, and which segments stay in the rows at
// the end.  The figures in the order of the blocks, each full row drawn as
// a list of each band's own bins, are then drawn by every band in turn, on
// the band workers.  What is left in the rows at the end goes into the real
// rows, as the walk would leave them.
//
// The bins, notes and the blocks' first nodes stay from one walk to the
// next (about 44 bytes an entity of a drawing of short lines, arcs and
// texts).  A redraw whose walk would read the same (the same view and pens,
// the same nodes taken, the same words in their caches, summed up block by
// block on the band workers) draws the last walk's figures again without
// walking: it lays the picture they drew then (kept beside the bins, a byte
// a pixel of the frame), or draws them again where the colours of the pens
// changed.
// Any other redraw writes into memory it already has.
//
// Only what batching draws in its rows and the rasteriser takes is walked
// here: solid pens of colours 1 to 14, runs and arcs; a drawing with
// anything else is walked on the main thread.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "model2d/ent_store.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"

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
// (a frame of more is walked on the main thread); bands beyond the frame's
// are not drawn, and the bins of NO_BAND hold what meets none.
enum { ROWS = SCR_BATCH_ROWS, FULL = SCR_BATCH_FLUSH_ABOVE + 1, MAX_BANDS = 9, NO_BAND = MAX_BANDS, BLOCK_NODES = 8192,
       MIN_NODES = 4 * BLOCK_NODES };

enum { EV_ARC, EV_POINT };

// An arc or point figure of a block.
struct Event {
    int32_t kind, colour;
    int32_t v[5];     // arc: x, y, diameter, angle, extent; point: x, y
};

// A block's figures and full rows in order, a word each: the figure's
// number among the block's figures, or FULL_EVENT and the row (the
// block's k-th full row its k-th span from the block's first on, its
// positions the k-th SLOTS of them).
enum : uint32_t { FULL_EVENT = 0x80000000u, FULL_ROW = 15 };

// The segments of a block's bins, in pages cut from the block's chunks,
// kept from one walk to the next: a block grows by a chunk at a time,
// without copying, and holds at most a chunk more than it needs.  A
// segment of a few pixels that starts inside the frame takes four bytes
// (as NTRasterSinkShortSegments takes it), any other eight (x0 y0 x1 y1 of
// 16 bits): each in bins of its own kind, SHORT or LONG.
enum { PAGE_BYTES = 128, CHUNK_PAGES = 64, SHORT = 0, LONG = 1, SLOTS = 2 * (MAX_BANDS + 1) };

// The bin of a kind and band among a row's.
inline int slot_of(int kind, int band) { return kind * (MAX_BANDS + 1) + band; }

// A segment in four bytes, where it fits: x0 (bits 0-11), y0 (12-23),
// x1 - x0 + 8 (24-27) and y1 - y0 + 8 (28-31).
inline bool fits_short(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return ((unsigned)x0 < 4096) & ((unsigned)y0 < 4096) & ((unsigned)(x1 - x0 + 8) < 16) &
           ((unsigned)(y1 - y0 + 8) < 16);
}

inline uint32_t short_segment(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return (uint32_t)x0 | (uint32_t)y0 << 12 | (uint32_t)(x1 - x0 + 8) << 24 | (uint32_t)(y1 - y0 + 8) << 28;
}

inline void short_segment_ends(uint32_t v, int32_t* t)
{
    t[0] = (int32_t)(v & 0xFFF), t[1] = (int32_t)(v >> 12 & 0xFFF);
    t[2] = t[0] + (int32_t)(v >> 24 & 15) - 8, t[3] = t[1] + (int32_t)(v >> 28) - 8;
}

struct Pool {
    std::vector<std::unique_ptr<uint64_t[]>> chunks;
    uint32_t used = 0;   // pages
    // A page more, by its number.
    uint32_t page()
    {
        size_t c = used / CHUNK_PAGES;
        if (c == chunks.size()) chunks.emplace_back(new uint64_t[PAGE_BYTES / 8 * CHUNK_PAGES]);
        return used++;
    }
    char* at(uint32_t page) const
    {
        return reinterpret_cast<char*>(chunks[page / CHUNK_PAGES].get()) + PAGE_BYTES * (page % CHUNK_PAGES);
    }
};

struct Bin {
    std::vector<uint32_t> pages;   // in the block's pool
    int32_t left = 0;            // bytes of the last page
    char* at = nullptr;          // the next segment's place
    template <typename T>
    void put(T segment, Pool& pool)
    {
        if (!left) next_page(pool);
        std::memcpy(at, &segment, sizeof segment);
        at += sizeof segment;
        left -= (int32_t)sizeof segment;
    }
    __attribute__((noinline)) void next_page(Pool& pool)
    {
        pages.push_back(pool.page());
        at = pool.at(pages.back());
        left = PAGE_BYTES;
    }
    template <typename T>
    const T* segment(int32_t i, const Pool& pool) const
    {
        const int32_t per = PAGE_BYTES / (int32_t)sizeof(T);
        return reinterpret_cast<const T*>(pool.at(pages[(size_t)(i / per)])) + i % per;
    }
};

// A push's note of the bins it went into: its first band, its kind and
// how many bands more it meets; a segment that meets MEETS_MANY or more
// bands more than its first tells its last band by its ends, as the walk
// found it.
enum { MEETS_BAND = 15, MEETS_KIND_SHIFT = 4, MEETS_MORE_SHIFT = 5, MEETS_MANY = 7 };

inline uint8_t meets_note(int band0, int band1, int kind)
{
    return (uint8_t)(band0 | kind << MEETS_KIND_SHIFT | std::min(band1 - band0, (int)MEETS_MANY) << MEETS_MORE_SHIFT);
}

// The last band a segment meets, as the walk finds it (one that meets none
// does not come here).
inline int last_band(const uint8_t* band_of_y, int h, int32_t y0, int32_t y1)
{
    return band_of_y[std::min(h - 1, std::max(y0, y1))];
}

// Segment i of a bin of that kind, as x0 y0 x1 y1.
inline void segment_ends(const Bin& bin, const Pool& pool, int kind, int32_t i, int32_t* t)
{
    if (kind == SHORT) {
        short_segment_ends(*bin.segment<uint32_t>(i, pool), t);
    } else {
        const int16_t* v = reinterpret_cast<const int16_t*>(bin.segment<uint64_t>(i, pool));
        t[0] = v[0], t[1] = v[1], t[2] = v[2], t[3] = v[3];
    }
}

// The notes of a block's pushes, kept from walk to walk: grown by an eighth
// (not doubled) with room for the node at hand, the room not yet written
// left untouched, so that it takes no memory of the process.
struct Notes {
    std::unique_ptr<uint8_t[]> at;
    size_t room = 0;
    uint8_t* grown(size_t used, size_t need)
    {
        const size_t more = need + used / 8 + 4096;
        std::unique_ptr<uint8_t[]> to(new uint8_t[more]);
        if (used) std::memcpy(to.get(), at.get(), used);
        at = std::move(to);
        room = more;
        return at.get();
    }
};

// Items of a block's order: pushes of one row in a row, the row in the low
// four bits and their count above (at most RUN_MOST), or FIGURE, the next
// of the block's arc or point figures.
enum { FIGURE = 15, RUN_MOST = 4095 };

struct Block {
    EntityNode* start;                   // its oldest node
    int32_t nodes;
    bool odd;                            // met what only the main thread draws
    // The walk through the caches: each row's segments in the bins of the
    // bands they meet, a byte a push of the bins it went into, and the
    // order of rows and figures.
    Bin bins[ROWS][SLOTS];
    Pool pool;
    Notes meets;                         // per push: MEETS_* of its first band, kind and bands more
    std::vector<uint16_t> items;
    std::vector<Event> figures;
    int32_t pushed[ROWS];                // segments put into each row
    int32_t last_colour;                 // the pen at the block's end (0: none set)
    int32_t last_x, last_y, last_mode;   // the last run's end (mode -1: no run)
    // Once the rows' counts before the block are known.
    int32_t base[ROWS];
    int32_t used[ROWS][SLOTS];           // of each bin, the segments up to the row's last full point
    std::vector<uint32_t> events;
    std::vector<int32_t> positions;      // per full row: `used` of its row when it became full
    int32_t first_span;                  // of its full rows, among the walk's
    // What the walk read of the block's nodes and caches, summed up: the
    // next redraw keeps the block's walk where the sum is the same.
    uint64_t read;
};

// A full row for the rasteriser: its segments from the positions `from` in
// block b0 to `to` in block b1.
struct Span {
    int row;
    int b0, b1;
    const int32_t* from;
    const int32_t* to;
};

// What the walk depends on besides the nodes and their caches.
struct WalkKey {
    int32_t cv[4], has_cv;
    double world[4];
    int32_t has_world, only_type, width, height, bands, px_w, px_h, highlight, select;
    size_t nodes;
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
    int32_t tail_from[ROWS];             // the row's last segments that stay in the row
    std::vector<int32_t> tails[ROWS];
    int32_t total[ROWS];                 // segments of each row
    int32_t last_colour, last_x, last_y, last_mode;
    // The walk's full rows in the order of the main thread's walk, drawn by
    // every band with the blocks' figures, in the colours that the
    // rasteriser takes for the pens 1 to 14.
    size_t walked = 0;                   // blocks
    std::vector<Span> spans;
    int64_t arcs, points;
    uint32_t rows_drawn;                 // a bit a row of the pens the figures and full rows are drawn in
    int32_t last_drawn;                  // the pen of the last of them (0: none)
    uint32_t colours[ROWS];
    std::vector<int32_t> zeros;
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
    uint32_t pictured_colours[ROWS];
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
// kinds and their caches' words, node by node into h.
const uint64_t READ_K = 0x9E3779B97F4A7C15ull;

inline uint64_t read_not_taken(uint64_t h)
{
    h = (h ^ 0xFFFFFFFFull) * READ_K;
    return h ^ h >> 31;
}

inline uint64_t read_taken(uint64_t h, const EntityNode* n)
{
    // A node's words by two running sums (a word changed changes the first,
    // words moved the second), folded into the block's sum with its count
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
    uint64_t rest = 0;
    for (int32_t j = k; j < count; j++) rest |= (uint64_t)c[j] << (16 * (j - k));   // as memcpy would lay them
    h = (h ^ ((uint64_t)(uint32_t)count | (uint64_t)(n->type & ENT_TYPE_MASK) << 32)) * READ_K;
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
        h = takes_node(n, w) ? read_taken(h, n) : read_not_taken(h);
    }
    return h;
}

void check_job(void*, int i)
{
    if (walk.changed) return;
    if (read_of_block(walk.blocks[i]) != walk.blocks[i].read) walk.changed = true;
}

// The walk of one block through the caches, once.  The pen and the runs
// follow the replay of a cache in its own colours into batching.
void walk_block(Block& b)
{
    Walk& w = walk;
    const int16_t* tx = w.px_x;
    const int16_t* ty = w.px_y;
    const int h = w.height, wd = w.width;
    for (auto& row : b.bins)
        for (Bin& bin : row) {
            bin.pages.clear();
            bin.left = 0;
        }
    b.pool.used = 0;
    b.items.clear();
    b.figures.clear();
    b.odd = false;
    int32_t pushed[ROWS] = {};
    int colour = 0, linetype = 1, row = 0;
    b.last_colour = 0;
    b.last_mode = -1;
    int32_t lx = 0, ly = 0;
    // The pushes of one row in a row, noted in the order when another row
    // or a figure comes.
    uint32_t run_row = 0, run_n = 0;
    auto end_run = [&] {
        if (run_n) b.items.push_back((uint16_t)(run_row | run_n << 4));
        run_n = 0;
    };
    // The notes of each push's bands, in room made ahead for each node: a
    // node's segments are fewer than its words.
    size_t nm = 0;
    uint8_t* meets = b.meets.at.get();
    const uint8_t* band_of_y = w.band_of_y.data();
    Pool& pool = b.pool;
    auto push = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        pushed[row]++;
        if ((uint32_t)row != run_row || run_n == RUN_MOST) {
            end_run();
            run_row = (uint32_t)row;
        }
        run_n++;
        // A segment of no length draws no pixel: it meets no band, though
        // it fills its row as any other.
        int band0 = NO_BAND, band1 = NO_BAND;
        if (!((y0 < 0 && y1 < 0) || (y0 >= h && y1 >= h) || (x0 < 0 && x1 < 0) || (x0 >= wd && x1 >= wd) ||
              (x0 == x1 && y0 == y1))) {
            band0 = band_of_y[std::max(0, std::min(y0, y1))];
            band1 = last_band(band_of_y, h, y0, y1);
        }
        const bool few = fits_short(x0, y0, x1, y1);
        meets[nm++] = meets_note(band0, band1, few ? SHORT : LONG);
        if (few) {
            const uint32_t segment = short_segment(x0, y0, x1, y1);
            Bin* bins = b.bins[row] + slot_of(SHORT, 0);
            for (int j = band0; j <= band1; j++) bins[j].put(segment, pool);
        } else {
            const uint64_t segment = (uint64_t)(uint16_t)x0 | (uint64_t)(uint16_t)y0 << 16 |
                                     (uint64_t)(uint16_t)x1 << 32 | (uint64_t)(uint16_t)y1 << 48;
            Bin* bins = b.bins[row] + slot_of(LONG, 0);
            for (int j = band0; j <= band1; j++) bins[j].put(segment, pool);
        }
    };
    // What the walk reads is summed as it goes, each node's words while
    // they are still in this core's cache.
    uint64_t read = (uint64_t)b.nodes * READ_K;
    NodeCursor cursor(b.start, b.nodes);
    for (int32_t i = 0; i < b.nodes; i++) {
        EntityNode* n = cursor.next();
        if (!takes_node(n, w)) {
            read = read_not_taken(read);
            continue;
        }
        read = read_taken(read, n);
        if ((n->type & ENT_TYPE_MASK) == ENT_POINT) {
            b.odd = true;
            return;
        }
        const uint16_t* c = ent_cache(n);
        int32_t count = n->cache_words, len;
        if (b.meets.room < nm + (size_t)count) meets = b.meets.grown(nm, nm + (size_t)count);
        for (int32_t pos = 0;; pos += len) {
            int item = scr_cache_item(c, count, pos, &len);
            if (item == SCR_ITEM_END) break;
            if (item == SCR_ITEM_PEN) {
                uint16_t word = c[pos];
                int raw = colour;
                if (word & SCR_PEN_COLOUR) {
                    raw = word & 0xFF;
                    if (raw & SCR_COLOUR_HIGHLIGHT) raw = ent_highlight_colour;
                }
                int lt = (word & SCR_PEN_LINETYPE) ? (word >> 8) & 0xF : linetype;
                colour = scr_pen_colour(raw);
                linetype = lt & 7 ? lt & 7 : 1;
                if (linetype != 1 || colour < 1 || colour > 14) {
                    b.odd = true;
                    return;
                }
                row = colour;
                b.last_colour = colour;
            } else if (item == SCR_ITEM_RUN) {
                if (!colour) {
                    b.odd = true;
                    return;
                }
                const uint16_t* p = c + pos + 1;
                int np = c[pos];
                if (np < 1) continue;
                lx = tx[(uint16_t)(p[0] + 32768)];
                ly = ty[(uint16_t)(p[1] + 32768)];
                for (int k = 1; k < np; k++) {
                    int32_t px = tx[(uint16_t)(p[2 * k] + 32768)], py = ty[(uint16_t)(p[2 * k + 1] + 32768)];
                    if (px != lx || py != ly || k == 1) push(lx, ly, px, py);
                    lx = px;
                    ly = py;
                }
                b.last_x = lx;
                b.last_y = ly;
                b.last_mode = np > 1;
            } else if (item == SCR_ITEM_ARC) {
                int32_t block[6];
                for (int k = 0; k < 6; k++) block[k] = (int16_t)c[pos + 1 + k];
                // As scr_px_arc draws it.
                int32_t left = view_cv_to_px_x(block[0]), top = view_cv_to_px_y(block[1]);
                int32_t d = view_cv_to_px_x(block[2]) - left;
                if (d <= 0) d = 1;
                if (!(left + d <= 0 || left - d >= view_px_w || top + d <= 0 || top - d >= view_px_h)) {
                    Event e = {d == 1 ? EV_POINT : EV_ARC, colour, {left, top, d, block[4], block[5]}};
                    end_run();
                    b.items.push_back(FIGURE);
                    b.figures.push_back(e);
                }
                int32_t more;
                if (scr_cache_item(c, count, pos + len, &more) == SCR_ITEM_CENTRE) len += more;
                if (scr_cache_item(c, count, pos + len, &more) == SCR_ITEM_RUN) len += more;
            }
        }
    }
    end_run();
    std::memcpy(b.pushed, pushed, sizeof pushed);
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

// The block's pushes again, now that the rows' counts before it are known:
// where its rows become full, in order with its figures, and its segments
// that stay in the rows at the end.
void order_job(void*, int i)
{
    Walk& w = walk;
    Block& b = w.blocks[i];
    std::memset(b.used, 0, sizeof b.used);
    b.events.clear();
    b.positions.clear();
    int32_t k[ROWS] = {};
    const uint8_t* m = b.meets.at.get();
    const uint8_t* band_of_y = w.band_of_y.data();
    size_t figure = 0;
    for (uint32_t it : b.items) {
        if ((it & 15) == FIGURE) {
            b.events.push_back((uint32_t)figure++);
            continue;
        }
        const int r = (int)(it & 15);
        int32_t* used = b.used[r];
        // A push counted into the bins it went into: its first band and kind
        // told, and the place of its segment in that band's bin returned.
        auto count = [&](uint8_t note, int* band0, int* kind) {
            *band0 = note & MEETS_BAND, *kind = note >> MEETS_KIND_SHIFT & 1;
            int32_t* u = used + slot_of(*kind, *band0);
            int more = note >> MEETS_MORE_SHIFT;
            if (more == MEETS_MANY) {
                int32_t t[4];
                segment_ends(b.bins[r][slot_of(*kind, *band0)], b.pool, *kind, u[0], t);
                more = last_band(band_of_y, w.height, t[1], t[3]) - *band0;
            }
            for (int j = 0; j <= more; j++) u[j]++;
            return u[0] - 1;
        };
        int32_t g = b.base[r] + k[r];
        const int32_t end = g + (int32_t)(it >> 4);
        k[r] += (int32_t)(it >> 4);
        while (g < end) {
            // The pushes before the row's next full point and its tail are
            // only counted.
            const int32_t full = g <= FULL ? FULL : (g + FULL - 1) / FULL * FULL;
            const int32_t stop = std::min(end, std::min(full, w.tail_from[r]));
            int band0, kind;
            for (; g < stop; g++) count(*m++, &band0, &kind);
            if (g == end) break;
            if (g == full) {
                b.events.push_back(FULL_EVENT | (uint32_t)r);
                b.positions.insert(b.positions.end(), used, used + SLOTS);
            }
            const int32_t at = count(*m++, &band0, &kind);
            if (g >= w.tail_from[r])
                segment_ends(b.bins[r][slot_of(kind, band0)], b.pool, kind, at,
                             w.tails[r].data() + 4 * (size_t)(g - w.tail_from[r]));
            g++;
        }
    }
}

// The segments of a full row that meet a band.
void draw_span(const Span& s, int band, NTRasterSink* sink)
{
    for (int kind : {SHORT, LONG}) {
        const int slot = slot_of(kind, band);
        for (int b = s.b0; b <= s.b1; b++) {
            const Block& k = walk.blocks[b];
            int32_t from = b == s.b0 ? s.from[slot] : 0;
            int32_t to = b == s.b1 ? s.to[slot] : k.used[s.row][slot];
            const Bin& bin = k.bins[s.row][slot];
            const int32_t per = kind == SHORT ? PAGE_BYTES / 4 : PAGE_BYTES / 8;
            // Page by page, the next fetched while this one is drawn: the
            // pages were written on other cores and lie apart.
            while (from < to) {
                int32_t n = std::min(to, (from / per + 1) * per) - from;
                if (from + n < to) {
                    const char* next = k.pool.at(bin.pages[(size_t)((from + n) / per)]);
                    for (int at = 0; at < PAGE_BYTES; at += 64) __builtin_prefetch(next + at);
                }
                if (kind == SHORT)
                    scr_x_sink_short_segments(sink, bin.segment<uint32_t>(from, k.pool), n);
                else
                    scr_x_sink_segments(sink, reinterpret_cast<const int16_t*>(bin.segment<uint64_t>(from, k.pool)), n);
                from += n;
            }
        }
    }
}

// A band's part of every figure of the walk, in order.
void draw_band(const void*, int band, NTRasterSink* sink)
{
    double t0 = seconds_now();
    const Walk& w = walk;
    const int row0 = (int)((int64_t)w.height * band / w.bands), row1 = (int)((int64_t)w.height * (band + 1) / w.bands);
    int colour = -1;
    for (size_t i = 0; i < w.walked; i++) {
        const Block& b = w.blocks[i];
        const Span* span = w.spans.data() + b.first_span;
        for (uint32_t ev : b.events) {
            if (ev & FULL_EVENT) {
                const Span& s = *span++;
                if (s.row != colour) scr_x_sink_colour(sink, w.colours[colour = s.row]);
                draw_span(s, band, sink);
                continue;
            }
            const Event& e = b.figures[ev];
            // Arcs and points of other bands are passed over here, with a
            // pixel more to spare than the rasteriser leaves.
            if (e.kind == EV_ARC && (e.v[1] - 2 >= row1 || e.v[1] + e.v[2] + 2 < row0)) continue;
            if (e.kind == EV_POINT && (e.v[1] < row0 || e.v[1] >= row1)) continue;
            if (e.colour != colour) scr_x_sink_colour(sink, w.colours[colour = e.colour]);
            if (e.kind == EV_ARC) {
                scr_x_sink_arc(sink, e.v[0], e.v[1], e.v[2], e.v[2], e.v[3], e.v[4]);
            } else {
                const int16_t point[4] = {(int16_t)e.v[0], (int16_t)e.v[1], (int16_t)(e.v[0] + 1), (int16_t)e.v[1]};
                scr_x_sink_segments(sink, point, 1);
            }
        }
    }
    double t1 = seconds_now();
    draw_cpu_ns += (int64_t)((t1 - t0) * 1e9);
}

// The walk of the blocks into their bins and figures.  False where a block
// met what only the main thread draws.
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

    // Where each block's rows start, and which segments of each row are
    // left in it at the end.
    int32_t* total = w.total;
    std::fill(total, total + ROWS, 0);
    for (size_t i = 0; i < nb; i++) {
        Block& b = w.blocks[i];
        for (int r = 0; r < ROWS; r++) {
            b.base[r] = total[r];
            total[r] += b.pushed[r];
        }
    }
    for (int r = 0; r < ROWS; r++) {
        w.tail_from[r] = total[r] ? FULL * ((total[r] - 1) / FULL) : 0;
        w.tails[r].resize(4 * (size_t)(total[r] - w.tail_from[r]));
    }
    double t2 = seconds_now();
    scr_x_jobs((int)nb, order_job, nullptr);
    double t3 = seconds_now();
    tm.order_s = t3 - t2;

    // In the order of the blocks: full rows and arcs.
    size_t full = 0;
    for (size_t i = 0; i < nb; i++) full += w.blocks[i].positions.size() / SLOTS;
    w.spans.clear();
    w.spans.reserve(full);
    w.zeros.assign(SLOTS, 0);
    w.arcs = w.points = 0;
    w.rows_drawn = 0;
    w.last_drawn = 0;
    struct Mark {
        int block;
        const int32_t* at;
    } last[ROWS];
    for (Mark& m : last) m = {0, w.zeros.data()};
    w.last_colour = 0;
    w.last_mode = -1;
    for (size_t i = 0; i < nb; i++) {
        Block& b = w.blocks[i];
        b.first_span = (int32_t)w.spans.size();
        const int32_t* to = b.positions.data();
        for (uint32_t ev : b.events) {
            int row;
            if (ev & FULL_EVENT) {
                row = (int)(ev & FULL_ROW);
                w.spans.push_back({row, last[row].block, (int)i, last[row].at, to});
                last[row] = {(int)i, to};
                to += SLOTS;
            } else {
                row = b.figures[ev].colour;
                (b.figures[ev].kind == EV_ARC ? w.arcs : w.points)++;
            }
            w.rows_drawn |= 1u << row;
            w.last_drawn = row;
        }
        if (b.last_colour) w.last_colour = b.last_colour;
        if (b.last_mode >= 0) w.last_x = b.last_x, w.last_y = b.last_y, w.last_mode = b.last_mode;
    }
    w.walked = nb;
    tm.join_s = (t2 - t1) + (seconds_now() - t3);
    return true;
}

}  // namespace

size_t scr_cache_walk_bytes()
{
    const Walk& w = walk;
    size_t n = w.starts.capacity() * sizeof(EntityNode*) + w.spans.capacity() * sizeof(Span) +
               w.zeros.capacity() * 4 + w.band_of_y.capacity() +
               w.kept_px.capacity() * 2 + w.blocks.capacity() * sizeof(Block);
    for (const auto& t : w.tails) n += t.capacity() * 4;
    for (const Block& b : w.blocks) {
        n += b.pool.chunks.size() * PAGE_BYTES * CHUNK_PAGES + b.meets.room +
             b.items.capacity() * 2 + b.figures.capacity() * sizeof(Event) + b.events.capacity() * 4 +
             b.positions.capacity() * 4;
        for (const auto& row : b.bins)
            for (const Bin& bin : row) n += bin.pages.capacity() * sizeof bin.pages[0];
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
        w.pictured = scr_x_draw_bands(bands, draw_band, nullptr, w.picture) != 0;
        scr_cache_walk_times.draw_s = seconds_now() - t0;
        scr_cache_walk_times.draw_cpu_s = draw_cpu_ns * 1e-9;
        std::memcpy(w.pictured_colours, w.colours, sizeof w.colours);
    }
    scr_x_stats.poly_batches += (int64_t)w.spans.size();
    scr_x_stats.banded += (int64_t)w.spans.size();
    scr_x_stats.batch_segments += FULL * (int64_t)w.spans.size();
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
