#include "model2d/scr_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/util_entity.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"

EntityNode* scr_cache_ent;
uint16_t* scr_cache_words;
int32_t scr_cache_len;
int32_t scr_cache_cap = SCR_CACHE_CAP_START;

int32_t scr_pick_box[4];
int32_t scr_pick_filter;
uint8_t scr_pick_centres;
uint8_t scr_pick_searching;
int32_t scr_piece;
int32_t scr_pick_tested;
uint8_t scr_pick_index_on = 1;

enum { CACHE_SPARE = 16, OWNER_REPLAY_HEAD = 401, OWNER_APPLY_HEAD = 402, OWNER_DROP_HEAD = 403,
       OWNER_FREE_HEAD = 404 };

static int32_t run_at = -1;      // count word of the run being recorded
static int16_t last_pt[2];
static uint8_t have_last;

// ---- recording --------------------------------------------------------------
//
// The main thread's recorder (the globals above) and a job's (ScrCacheRecorder)
// go through the same steps below, so that a cache recorded on the band
// workers is word for word the one recorded here.

namespace {
struct MainRec {
    uint16_t*& words = scr_cache_words;
    int32_t& len = scr_cache_len;
    int32_t& cap = scr_cache_cap;
    int32_t& run_at = ::run_at;
    int16_t* last_pt = ::last_pt;
    uint8_t& have_last = ::have_last;
    int16_t* box() { return scr_cache_ent->px_box; }
};

struct JobRec {
    ScrCacheRecorder& r;
    uint16_t*& words = r.words;
    int32_t& len = r.len;
    int32_t& cap = r.cap;
    int32_t& run_at = r.run_at;
    int16_t* last_pt = r.last_pt;
    uint8_t& have_last = r.have_last;
    int16_t* box() { return r.px_box; }
};
}  // namespace

template <class R> static void grow(R& r)
{
    int32_t cap = 2 * r.cap + CACHE_SPARE;
    uint16_t* w = (uint16_t*)std::realloc(r.words, 2 * (size_t)(cap + CACHE_SPARE));
    if (!w) ent_out_of_memory();
    r.words = w;
    r.cap = cap;
}

template <class R> static void buffer_ensure(R& r, int32_t words)
{
    if (!r.words) {
        if (r.cap < 1) r.cap = SCR_CACHE_CAP_START;
        r.words = (uint16_t*)std::malloc(2 * (size_t)(r.cap + CACHE_SPARE));
        if (!r.words) ent_out_of_memory();
    }
    while (r.len + words >= r.cap) grow(r);
}

static void buffer_ensure(int32_t words)
{
    MainRec r;
    buffer_ensure(r, words);
}

void scr_cache_grow()
{
    MainRec r;
    grow(r);
}

template <class R> static void put(R& r, uint16_t w)
{
    buffer_ensure(r, 1);
    r.words[++r.len] = w;
}

template <class R> static void widen(R& r, int16_t x, int16_t y)
{
    int16_t* b = r.box();
    if (x < b[0]) b[0] = x;
    if (y < b[1]) b[1] = y;
    if (x > b[2]) b[2] = x;
    if (y > b[3]) b[3] = y;
}

template <class R> static void open_run(R& r, int16_t x, int16_t y)
{
    buffer_ensure(r, 3);
    r.run_at = r.len + 1;
    r.words[++r.len] = 1;
    r.words[++r.len] = (uint16_t)x;
    r.words[++r.len] = (uint16_t)y;
}

template <class R> static void run_append(R& r, int16_t x, int16_t y)
{
    buffer_ensure(r, 2);
    r.words[r.run_at]++;
    r.words[++r.len] = (uint16_t)x;
    r.words[++r.len] = (uint16_t)y;
}

template <class R> static void cache_point(R& r, int16_t x, int16_t y, int start_run)
{
    widen(r, x, y);
    if (start_run) {
        open_run(r, x, y);
    } else if (r.run_at >= 0) {
        run_append(r, x, y);
    } else if (r.have_last) {
        // A draw after a pen word, or beyond the longest run, goes on from
        // the last point in a new run.
        open_run(r, r.last_pt[0], r.last_pt[1]);
        run_append(r, x, y);
    } else {
        open_run(r, x, y);
    }
    if (r.words[r.run_at] >= SCR_CACHE_RUN_MAX) r.run_at = -1;
    r.last_pt[0] = x;
    r.last_pt[1] = y;
    r.have_last = 1;
}

template <class R> static void cache_word(R& r, uint16_t w)
{
    put(r, w);
    r.run_at = -1;
}

template <class R> static void cache_box(R& r, int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    widen(r, x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1);
    widen(r, x0 < x1 ? x1 : x0, y0 < y1 ? y1 : y0);
}

static void rec_cache_point(int16_t x, int16_t y, int start_run)
{
    if (!scr_cache_ent) return;
    MainRec r;
    cache_point(r, x, y, start_run);
}

static void rec_pen_word(uint16_t w)
{
    MainRec r;
    if (scr_cache_on) cache_word(r, w);
    else if (scr_mark_on) scr_mark_record_word(w);
}

static void rec_cache_word(uint16_t w)
{
    if (!scr_cache_on) return;
    MainRec r;
    cache_word(r, w);
}

static void rec_cache_box(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    if (!scr_cache_on || !scr_cache_ent) return;
    MainRec r;
    cache_box(r, x0, y0, x1, y1);
}

static void rec_cache_dot(int16_t x, int16_t y)
{
    if (!scr_cache_on || !scr_cache_ent) return;
    buffer_ensure(5);
    scr_cache_words[++scr_cache_len] = 2;
    for (int i = 0; i < 2; i++) {
        scr_cache_words[++scr_cache_len] = (uint16_t)x;
        scr_cache_words[++scr_cache_len] = (uint16_t)y;
    }
    MainRec r;
    widen(r, x, y);
    scr_cache_end();
}

static void index_update(EntityNode* node);

// ---- recording on the band workers --------------------------------------------

int32_t scr_job_cache_begin(ScrJob* job)
{
    ScrCacheRecorder& c = job->rec;
    c.px_box[0] = (int16_t)view_canvas_w;
    c.px_box[1] = (int16_t)view_canvas_h;
    c.px_box[2] = 0;
    c.px_box[3] = 0;
    JobRec r = {c};
    buffer_ensure(r, 1);
    c.words[++c.len] = (uint16_t)(SCR_PEN_FULL | ((job->linetype & 0xF) << 8) | (job->colour & 0xFF));
    c.run_at = -1;
    c.have_last = 0;
    job->recording = 1;
    return c.len;
}

void scr_job_cache_point(ScrJob* job, int16_t x, int16_t y, int start_run)
{
    JobRec r = {job->rec};
    cache_point(r, x, y, start_run);
}

void scr_job_cache_word(ScrJob* job, uint16_t w)
{
    JobRec r = {job->rec};
    cache_word(r, w);
}

void scr_job_cache_box(ScrJob* job, int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    JobRec r = {job->rec};
    cache_box(r, x0, y0, x1, y1);
}

// Entities read from a file are stored first and their caches recorded
// afterwards, chunk by chunk on the band workers: each job reads the nodes
// of its chunk and writes only its own words and boxes; once all are done
// the main thread gives every node its cache and box, in the list's order.
uint8_t scr_cache_defer_on = 1;
int64_t scr_cache_deferred;

namespace {

enum { DEFER_CHUNK = 8192 };

struct DeferDone {
    int32_t base, words;   // in the chunk's words; words 0: not recorded
    int16_t px_box[4];
    double box[4];
};

struct DeferChunk {
    EntityNode* const* nodes;
    int32_t count;
    ScrJob job;
    DeferDone* done;
};

std::vector<EntityNode*> deferred;
int defer_open;

void defer_job(void* ctx, int index)
{
    DeferChunk& c = static_cast<DeferChunk*>(ctx)[index];
    c.job.rec = {};
    c.job.rec.len = -1;
    // Large enough to come from pages of its own, which go back to the
    // system when it is freed: the caches stay, not the room they were
    // recorded in.
    c.job.rec.cap = 64 * c.count + SCR_CACHE_CAP_START;
    for (int32_t i = 0; i < c.count; i++) {
        DeferDone& d = c.done[i];
        d.base = ent_job_record(&c.job, c.nodes[i]);
        d.words = d.base < 0 ? 0 : c.job.rec.len - d.base + 1;
        std::memcpy(d.px_box, c.job.rec.px_box, sizeof d.px_box);
        std::memcpy(d.box, c.job.extents, sizeof d.box);
    }
}

}  // namespace

int scr_cache_defer_begin()
{
    defer_open = 0;
    scr_cache_deferred = 0;
    deferred.clear();
    if (!scr_cache_defer_on || !scr_x_figures_off || !scr_to_screen || !scr_draw_real || scr_raster_mode ||
        scr_cache_on || scr_mark_on || !scr_output_on || scr_track_ext)
        return 0;
    if (scr_circle_steps == 0) scr_set_circle_steps(SCR_CIRCLE_STEPS_MIN);
    defer_open = 1;
    return 1;
}

int scr_cache_defer_takes(const EntityRecord* e) { return defer_open && ent_job_takes(e); }

void scr_cache_defer(EntityNode* node) { deferred.push_back(node); }

void scr_cache_defer_end()
{
    if (!defer_open) return;
    defer_open = 0;
    const int32_t total = (int32_t)deferred.size();
    scr_cache_deferred = 0;
    const int chunks = (int)((total + DEFER_CHUNK - 1) / DEFER_CHUNK);
    std::vector<DeferChunk> work((size_t)chunks);
    DeferDone* done = (DeferDone*)std::malloc(sizeof(DeferDone) * ((size_t)total + 1));
    if (!done) ent_out_of_memory();
    for (int k = 0; k < chunks; k++) {
        DeferChunk& c = work[(size_t)k];
        c.nodes = deferred.data() + (size_t)k * DEFER_CHUNK;
        c.count = std::min<int32_t>(DEFER_CHUNK, total - k * DEFER_CHUNK);
        c.done = done + (size_t)k * DEFER_CHUNK;
    }
    scr_x_jobs(chunks, defer_job, work.data());
    for (DeferChunk& c : work) {
        for (int32_t i = 0; i < c.count; i++) {
            EntityNode* n = c.nodes[i];
            const DeferDone& d = c.done[i];
            std::memcpy(n->box, d.box, sizeof n->box);
            // A member that a broken block gave back to the drawing was
            // recorded again then; a job that could not draw the entity
            // leaves it to the main thread.
            if (n->state & ENT_ON_SCREEN) continue;
            if (d.words <= 0) {
                ent_draw_deferred(n);
                continue;
            }
            std::memcpy(ent_cache_reserve(n, d.words), c.job.rec.words + d.base, 2 * (size_t)d.words);
            scr_cache_deferred++;
            std::memcpy(n->px_box, d.px_box, sizeof n->px_box);
            n->state |= ENT_ON_SCREEN;
            index_update(n);
        }
        std::free(c.job.rec.words);
    }
    std::free(done);
    deferred.clear();
    deferred.shrink_to_fit();
}

void scr_cache_begin(EntityNode* node)
{
    if (scr_cache_on || scr_mark_on || !node) return;
    int code = node->type & ENT_TYPE_MASK;
    if (code == ENT_BLOCK || code == ENT_GROUP) return;
    node->px_box[0] = (int16_t)view_canvas_w;
    node->px_box[1] = (int16_t)view_canvas_h;
    node->px_box[2] = 0;
    node->px_box[3] = 0;
    scr_cache_len = 0;
    buffer_ensure(1);
    scr_cache_words[0] = (uint16_t)(SCR_PEN_FULL | ((scr_linetype & 0xF) << 8) | (scr_colour & 0xFF));
    scr_cache_ent = node;
    run_at = -1;
    have_last = 0;
    scr_cache_on = 1;
}

static void index_update(EntityNode* node);

void scr_cache_end()
{
    if (scr_cache_on && scr_cache_ent) {
        EntityNode* n = scr_cache_ent;
        int32_t words = scr_cache_len + 1;
        std::memcpy(ent_cache_reserve(n, words), scr_cache_words, 2 * (size_t)words);
        n->state |= ENT_ON_SCREEN;
        index_update(n);
    }
    scr_cache_on = 0;
    scr_cache_ent = nullptr;
    run_at = -1;
    if (!scr_batching) scr_line_flush(0, 0, 0);
}

void scr_cache_shrink_buffer()
{
    if (scr_cache_words && scr_cache_cap + CACHE_SPARE <= 4096) return;
    std::free(scr_cache_words);
    scr_cache_words = (uint16_t*)std::malloc(8192);
    if (!scr_cache_words) ent_out_of_memory();
    scr_cache_cap = SCR_CACHE_CAP_START;
}

void scr_cache_release_buffer()
{
    std::free(scr_cache_words);
    scr_cache_words = nullptr;
    scr_cache_cap = SCR_CACHE_CAP_START;
    scr_cache_len = 0;
}

// ---- walking the items ----------------------------------------------------------

static int is_head_code(const EntityNode* n)
{
    int code = n->type & ENT_TYPE_MASK;
    return code == ENT_BLOCK || code == ENT_GROUP;
}

static void each_member(EntityNode* head, int owner, void (*f)(EntityNode*, int), int arg)
{
    EntityNode* m = head;
    while (getb4(0, &m, owner)) f(m, arg);
}

// ---- replay -------------------------------------------------------------------

static void replay_pen(uint16_t* w, int mode, int point_entity)
{
    int colour = scr_colour;
    int lt = scr_linetype;
    if (*w & SCR_PEN_COLOUR) {
        int c = *w & 0xFF;
        switch (mode) {
        case SCR_REPLAY_ERASE: colour = 0; break;
        case SCR_REPLAY_TEMP: colour = scr_temp_colour; break;
        case SCR_REPLAY_HIGHLIGHT:
            *w |= SCR_COLOUR_HIGHLIGHT;
            colour = ent_highlight_colour;
            break;
        case SCR_REPLAY_UNHIGHLIGHT:
            *w &= (uint16_t)~SCR_COLOUR_HIGHLIGHT;
            colour = c & ~SCR_COLOUR_HIGHLIGHT;
            break;
        default: colour = (c & SCR_COLOUR_HIGHLIGHT) ? ent_highlight_colour : c; break;
        }
    }
    if (point_entity) lt = 1;
    else if (*w & SCR_PEN_LINETYPE) lt = (*w >> 8) & 0xF;
    scr_set_pen(colour, lt);
}

static void replay_run(const uint16_t* p, int n)
{
    if (scr_batching && scr_batch_solid) {
        scr_batch_run(p, n);
    } else {
        scr_cv_move((int16_t)p[0], (int16_t)p[1]);
        for (int i = 1; i < n; i++) scr_cv_draw((int16_t)p[2 * i], (int16_t)p[2 * i + 1]);
    }
}

static void replay_node(EntityNode* n, int mode)
{
    uint16_t* c = ent_cache(n);
    int32_t count = n->cache_words;
    if (!c || count < 1) return;
    if ((n->type & ENT_TYPE_MASK) == ENT_POINT) {
        replay_pen(&c[0], mode, 1);
        if (count >= 4) scr_px_point((int16_t)c[2], (int16_t)c[3]);
        return;
    }
    int32_t len;
    for (int32_t pos = 0;; pos += len) {
        switch (scr_cache_item(c, count, pos, &len)) {
        case SCR_ITEM_PEN: replay_pen(&c[pos], mode, 0); break;
        case SCR_ITEM_RUN: replay_run(c + pos + 1, c[pos]); break;
        case SCR_ITEM_ARC: {
            int32_t block[6];
            for (int i = 0; i < 6; i++) block[i] = (int16_t)c[pos + 1 + i];
            scr_px_arc(block);
            // The arc's centre block and its polyline are for picking only.
            int32_t more;
            if (scr_cache_item(c, count, pos + len, &more) == SCR_ITEM_CENTRE) len += more;
            if (scr_cache_item(c, count, pos + len, &more) == SCR_ITEM_RUN) len += more;
            break;
        }
        case SCR_ITEM_END: return;
        default: break;
        }
    }
}

static void replay_one(EntityNode* n, int mode)
{
    if (is_head_code(n) || !(n->state & ENT_ON_SCREEN)) return;
    replay_node(n, mode);
}

void scr_cache_replay(int mode, EntityNode* n)
{
    if (!n) return;
    if (ent_is_head(n)) {
        each_member(n, OWNER_REPLAY_HEAD, replay_one, mode);
    } else if ((n->state & ENT_ON_SCREEN) && !is_head_code(n)) {
        replay_node(n, mode);
    }
    if (!scr_batching) scr_line_flush(0, 0, 0);
}

void scr_cache_replay_list(const int32_t* cv, const double* world, int only_type)
{
    if (scr_cache_walk_parallel(cv, world, only_type)) return;
    // The cache two entities ahead is fetched while this one is drawn.
    EntityNode* ahead = ent_list_tail ? ent_list_tail->newer : nullptr;
    if (ahead) ahead = ahead->newer;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        if (ahead) {
            __builtin_prefetch(ent_cache(ahead));
            ahead = ahead->newer;
        }
        if (is_head_code(n) || !(n->state & ENT_ON_SCREEN)) continue;
        if (only_type >= 0 && (n->type & ENT_TYPE_MASK) != only_type) continue;
        if (cv && (n->px_box[2] < cv[0] || n->px_box[0] > cv[2] || n->px_box[3] < cv[1] || n->px_box[1] > cv[3]))
            continue;
        if (world && (n->box[2] < world[0] || n->box[0] > world[2] || n->box[1] > world[3] || n->box[3] < world[1]))
            continue;
        replay_node(n, SCR_REPLAY_OWN);
        if (!scr_batching) scr_line_flush(0, 0, 0);
    }
}

// ---- display actions and freeing ---------------------------------------------------

// Whether a colour pen word of the cache carries the highlight bit; with
// clear, the bit is taken out of every one.
static bool highlight_bits(EntityNode* n, bool clear)
{
    uint16_t* c = ent_cache(n);
    int32_t count = n->cache_words;
    if (!c || count < 1) return false;
    bool marked = false;
    auto pen = [&](uint16_t* w) {
        marked = marked || (*w & SCR_COLOUR_HIGHLIGHT);
        if (clear) *w &= (uint16_t)~SCR_COLOUR_HIGHLIGHT;
    };
    if ((n->type & ENT_TYPE_MASK) == ENT_POINT) {
        pen(&c[0]);
        return marked;
    }
    int32_t len;
    for (int32_t pos = 0;; pos += len) {
        int kind = scr_cache_item(c, count, pos, &len);
        if (kind == SCR_ITEM_END) return marked;
        if (kind == SCR_ITEM_PEN && (c[pos] & SCR_PEN_COLOUR)) pen(&c[pos]);
    }
}

static void clear_highlight_bits(EntityNode* n) { highlight_bits(n, true); }

int scr_cache_highlighted(EntityNode* n)
{
    if (!n) return 0;
    if (!ent_is_head(n)) return (n->state & ENT_ON_SCREEN) && highlight_bits(n, false);
    int marked = 0;
    EntityNode* m = n;
    while (getb4(0, &m, OWNER_REPLAY_HEAD))
        if (!is_head_code(m) && (m->state & ENT_ON_SCREEN) && highlight_bits(m, false)) marked = 1;
    return marked;
}

static void apply_one(EntityNode* n, int action)
{
    switch (action) {
    case 0:
        if (n->state & ENT_ON_SCREEN) replay_node(n, SCR_REPLAY_ERASE);
        n->state &= (uint16_t)~ENT_ON_SCREEN;
        break;
    case 1:
        if (!ent_cache(n)) break;
        n->state |= ENT_ON_SCREEN;
        replay_node(n, SCR_REPLAY_UNHIGHLIGHT);
        break;
    case 2:
        if (!ent_cache(n)) break;
        n->state |= ENT_ON_SCREEN;
        clear_highlight_bits(n);
        break;
    case 3: {
        uint8_t kept = ent_true_colour;
        ent_true_colour = 1;
        scr_cache_drop(n);
        ent_draw_visible(n);
        ent_true_colour = kept;
        break;
    }
    default: break;
    }
}

void scr_cache_apply(EntityNode* n, int action)
{
    if (!n) return;
    if (ent_is_head(n)) each_member(n, OWNER_APPLY_HEAD, apply_one, action);
    else apply_one(n, action);
    if (!scr_batching) scr_line_flush(0, 0, 0);
}

void scr_cache_free_words(EntityNode* n)
{
    if (!n) return;
    scr_pick_index_remove(n);
    ent_cache_release(n);
    n->state &= (uint16_t)~ENT_ON_SCREEN;
}

static void drop_one(EntityNode* n, int erase)
{
    if (!(n->state & ENT_ON_SCREEN)) return;
    if (erase) replay_node(n, SCR_REPLAY_ERASE);
    scr_cache_free_words(n);
}

// The erased picture took the grid's dots under it away: they are drawn
// again over the entity's box, a few pixels wider for the pen's width, in
// the pen and mode the caller had.
static void grid_under(const EntityNode* n)
{
    if (!ent_host.draw_grid_area || !(n->box[0] <= n->box[2]) || !(n->box[1] <= n->box[3]) || n->box[2] > 1e37)
        return;
    const double m = 3 * view_px_size;
    const double area[4] = {n->box[0] - m, n->box[1] - m, n->box[2] + m, n->box[3] + m};
    const int32_t colour = scr_colour;
    const int copy = scr_copy_mode;
    ent_host.draw_grid_area(area);
    if (copy != 255) scr_set_draw_mode(copy);
    if (colour >= 0) scr_set_colour(colour);
    else scr_colour = -1;
}

void scr_cache_drop(EntityNode* n)
{
    if (!n) return;
    const bool shown = ent_is_head(n) || (n->state & ENT_ON_SCREEN);
    if (ent_is_head(n)) each_member(n, OWNER_DROP_HEAD, drop_one, 1);
    else drop_one(n, 1);
    if (scr_batching) return;
    scr_line_flush(0, 0, 0);
    if (shown) grid_under(n);
}

void scr_cache_free(EntityNode* n)
{
    if (!n) return;
    if (ent_is_head(n)) each_member(n, OWNER_FREE_HEAD, drop_one, 0);
    else drop_one(n, 0);
}

// ---- the pick index -------------------------------------------------------------
//
// A loose grid over the canvas: level L has cells of 128 << L canvas units,
// and a node goes into the finest level whose cell size covers its box, in
// the cell of the box's lower corner, so its box stays within two cells of
// that level each way.  Boxes larger than the coarsest cell, empty boxes and
// boxes outside the canvas go into one cell that every search scans.

namespace {

enum { LEVELS = 8, BASE_SHIFT = 7, CANVAS_SPAN = 32768, PREFETCH_AHEAD = 8 };

// A cell holds its nodes only: the box a search compares is the node's own
// px_box, which the node keeps current while it is indexed (a node recorded
// again is placed again).  At a million entities a copy of the boxes would
// cost as much again as the pointers.
struct PickEntry {
    EntityNode* node;
};

// A node that leaves a cell leaves a hole (a null entry) so that the others
// keep their places: the nodes of a cell stay in the order they came in,
// which is mostly their order in the entity list, and a search newest first
// reads a cell from its end.  Holes at the end go at once; the others when
// they are as many as the nodes.  The entries from run on are in order; a
// node that comes in after a newer one (or changes its order while in the
// cell) starts a new run, and the cell is in order again once the nodes
// before its run have left (a redraw records every cache again, oldest
// first): only a cell with nodes before its run is put in order when a
// search newest first reads it.
struct PickCell {
    PickEntry* items;
    int32_t count;        // entries, holes included
    int32_t cap;
    int32_t holes;
    int32_t run;
    int32_t live_before;  // nodes before run
    uint32_t last_order;  // of the last node that came in
};

PickCell* cells;
int32_t level_first[LEVELS + 1];   // first cell of each level; level_first[LEVELS] is the open cell

int level_dim(int level) { return CANVAS_SPAN >> (BASE_SHIFT + level); }

void cells_alloc()
{
    int32_t total = 0;
    for (int l = 0; l < LEVELS; l++) {
        level_first[l] = total;
        total += level_dim(l) * level_dim(l);
    }
    level_first[LEVELS] = total;
    cells = (PickCell*)std::calloc((size_t)total + 1, sizeof(PickCell));
    if (!cells) ent_out_of_memory();
}

int32_t cell_of(const int16_t* b)
{
    if (b[0] > b[2] || b[1] > b[3] || b[0] < 0 || b[1] < 0) return level_first[LEVELS];
    int size = b[2] - b[0] > b[3] - b[1] ? b[2] - b[0] : b[3] - b[1];
    for (int l = 0; l < LEVELS; l++) {
        if (size > (1 << (BASE_SHIFT + l))) continue;
        int shift = BASE_SHIFT + l;
        return level_first[l] + (b[1] >> shift) * level_dim(l) + (b[0] >> shift);
    }
    return level_first[LEVELS];
}

int meets_pick_box(const int16_t* b)
{
    return !(b[2] < scr_pick_box[0] || b[0] > scr_pick_box[2] || b[3] < scr_pick_box[1] || b[1] > scr_pick_box[3]);
}

// A cell with no entries (its nodes already let go).
void cell_empty(PickCell* c)
{
    c->count = c->holes = c->run = c->live_before = 0;
    c->last_order = 0;
}

// Every node of the cell before a run that starts at its end.
void cell_disorder(PickCell* c)
{
    c->run = c->count;
    c->live_before = c->count - c->holes;
}

// The holes of a cell go, the nodes keeping their order.
void cell_close_up(PickCell* c)
{
    int32_t j = 0;
    for (int32_t k = 0; k < c->count; k++) {
        EntityNode* n = c->items[k].node;
        if (!n) continue;
        c->items[j].node = n;
        n->pick_slot = j++;
    }
    c->count = j;
    c->holes = 0;
    c->run = c->live_before;
}

// A cell in the order of its nodes, oldest first.
void cell_sort(PickCell* c)
{
    static std::vector<std::pair<uint32_t, EntityNode*>> by_order;
    by_order.clear();
    for (int32_t k = 0; k < c->count; k++) {
        if (k + PREFETCH_AHEAD < c->count && c->items[k + PREFETCH_AHEAD].node)
            __builtin_prefetch(&c->items[k + PREFETCH_AHEAD].node->order);
        if (EntityNode* n = c->items[k].node) by_order.push_back({n->order, n});
    }
    std::sort(by_order.begin(), by_order.end());
    for (size_t k = 0; k < by_order.size(); k++) {
        c->items[k].node = by_order[k].second;
        by_order[k].second->pick_slot = (int32_t)k;
    }
    c->count = (int32_t)by_order.size();
    c->holes = c->run = c->live_before = 0;
    c->last_order = c->count ? by_order.back().first : 0;
}

}  // namespace

void scr_pick_index_remove(EntityNode* n)
{
    int32_t ci = n->pick_cell;
    n->pick_cell = -1;
    if (ci < 0 || !cells) return;
    PickCell* c = &cells[ci];
    int32_t slot = n->pick_slot;
    if (slot < 0 || slot >= c->count || c->items[slot].node != n) return;
    c->items[slot].node = nullptr;
    c->holes++;
    if (slot < c->run) c->live_before--;
    if (slot == c->count - 1) {
        while (c->count > 0 && !c->items[c->count - 1].node) c->count--, c->holes--;
        if (c->run > c->count) c->run = c->count;
        if (c->count > c->run) c->last_order = c->items[c->count - 1].node->order;
    }
    if (c->holes > 16 && 2 * c->holes > c->count) cell_close_up(c);
}

// While the index is held, a node recorded is counted into its cell and
// marked HELD.  The marked nodes are placed at the next search, each cell
// given the room its count needs at once: a drawing just read is indexed
// when it is first picked in, not while the user waits for its picture.
enum { HELD = -2 };
static int index_held;
static std::vector<int32_t> held_adds;

static PickEntry* cell_room(PickCell* c, int32_t need)
{
    if (need > c->cap) {
        PickEntry* items = (PickEntry*)std::realloc(c->items, sizeof(PickEntry) * (size_t)need);
        if (!items) ent_out_of_memory();
        c->items = items;
        c->cap = need;
    }
    return &c->items[c->count];
}

static void index_place(EntityNode* n, int32_t ci)
{
    PickCell* c = &cells[ci];
    if (c->count == c->cap && c->holes > c->count / 4) cell_close_up(c);
    PickEntry* e = cell_room(c, c->count < c->cap ? c->count + 1 : (c->cap ? 2 * c->cap : 8));
    e->node = n;
    if (c->count > c->run && n->order < c->last_order) cell_disorder(c);
    c->last_order = n->order;
    n->pick_cell = ci;
    n->pick_slot = c->count++;
}

static void index_update(EntityNode* n)
{
    scr_pick_index_remove(n);
    if (!cells) cells_alloc();
    int32_t ci = cell_of(n->px_box);
    if (index_held) {
        if (held_adds.empty()) held_adds.assign((size_t)level_first[LEVELS] + 1, 0);
        held_adds[(size_t)ci]++;
        n->pick_cell = HELD;
        return;
    }
    index_place(n, ci);
}

static void index_place_held()
{
    if (held_adds.empty()) return;
    for (int32_t i = 0; i <= level_first[LEVELS]; i++)
        if (held_adds[(size_t)i]) cell_room(&cells[i], cells[i].count + held_adds[(size_t)i]);
    held_adds.clear();
    held_adds.shrink_to_fit();
    // A node whose cache went or was recorded again meanwhile is placed by
    // what it has now.
    // Oldest first: the cells come out in order.
    EntityNode* lists[2] = {ent_list_tail, ent_undo_tail};
    for (EntityNode* n : lists)
        for (; n; n = n->newer) {
            if (n->pick_cell != HELD) continue;
            n->pick_cell = -1;
            if (n->cache_words > 0) index_place(n, cell_of(n->px_box));
        }
}

void scr_pick_index_hold() { index_held++; }

void scr_pick_index_release()
{
    if (index_held > 0) index_held--;
}

void scr_pick_index_clear()
{
    if (!cells) return;
    for (int32_t i = 0; i <= level_first[LEVELS]; i++) {
        PickCell* c = &cells[i];
        for (int32_t k = 0; k < c->count; k++)
            if (c->items[k].node) c->items[k].node->pick_cell = -1;
        cell_empty(c);
    }
}

void scr_pick_index_reordered(EntityNode* n)
{
    if (cells && n && n->pick_cell >= 0) cell_disorder(&cells[n->pick_cell]);
}

void scr_pick_index_reordered_all()
{
    if (cells)
        for (int32_t i = 0; i <= level_first[LEVELS]; i++) cell_disorder(&cells[i]);
}

void scr_pick_index_rebuild()
{
    scr_pick_index_clear();
    for (EntityNode* n = ent_list_tail; n; n = n->newer)
        if (ent_cache(n)) index_update(n);
}

void scr_cache_drop_all()
{
    // Every indexed node is in one of the two lists: the index empties at once.
    EntityNode* lists[2] = {ent_list_head, ent_undo_head};
    for (EntityNode* n : lists) {
        for (; n; n = n->older) {
            n->pick_cell = -1;
            ent_cache_release(n);
            n->state &= (uint16_t)~ENT_ON_SCREEN;
        }
    }
    if (cells)
        for (int32_t i = 0; i <= level_first[LEVELS]; i++) cell_empty(&cells[i]);
}

// The cells of the index that can hold a box meeting the canvas box (x0,
// y0, x1, y1) and whose reach keep (when given) takes, then the open cell;
// empty cells are passed over.
template <class F>
static void each_cell(const int32_t* box, bool (*keep)(const int16_t*, const void*), const void* ctx, F f)
{
    for (int l = 0; l < LEVELS; l++) {
        int shift = BASE_SHIFT + l, dim = level_dim(l);
        int32_t x0 = (box[0] >> shift) - 1, x1 = box[2] >> shift;
        int32_t y0 = (box[1] >> shift) - 1, y1 = box[3] >> shift;
        if (x0 < 0) x0 = 0;
        if (y0 < 0) y0 = 0;
        if (x1 >= dim) x1 = dim - 1;
        if (y1 >= dim) y1 = dim - 1;
        for (int32_t y = y0; y <= y1; y++)
            for (int32_t x = x0; x <= x1; x++) {
                const int32_t ci = level_first[l] + y * dim + x;
                if (!cells[ci].count) continue;
                // A box placed in the cell lies within two cells of its
                // corner: a cell whose reach the test refuses has none.
                if (keep) {
                    const int16_t reach[4] = {(int16_t)(x << shift), (int16_t)(y << shift),
                                              (int16_t)std::min((x + 2) << shift, 32767),
                                              (int16_t)std::min((y + 2) << shift, 32767)};
                    if (!keep(reach, ctx)) continue;
                }
                f(ci);
            }
    }
    if (cells[level_first[LEVELS]].count) f(level_first[LEVELS]);
}

// The nodes of the entity list in the index whose box meets the canvas box
// (x0, y0, x1, y1), older than the order bound, in no particular order.
static void index_meeting(const int32_t* box, uint64_t below, std::vector<EntityNode*>& found,
                          bool (*keep)(const int16_t*, const void*) = nullptr, const void* ctx = nullptr)
{
    found.clear();
    if (!index_held) index_place_held();
    if (!cells) return;
    each_cell(box, keep, ctx, [&](int32_t ci) {
        const PickCell& c = cells[ci];
        for (int32_t k = 0; k < c.count; k++) {
            const PickEntry& e = c.items[k];
            // The boxes are in the nodes, all over memory: ask for a few
            // ahead while this one is tested.
            if (k + PREFETCH_AHEAD < c.count && c.items[k + PREFETCH_AHEAD].node)
                __builtin_prefetch(c.items[k + PREFETCH_AHEAD].node->px_box);
            if (!e.node) continue;
            const int16_t* b = e.node->px_box;
            if (b[2] < box[0] || b[0] > box[2] || b[3] < box[1] || b[1] > box[3]) continue;
            if (keep && !keep(b, ctx)) continue;
            if (e.node->list == ENT_LIST_MAIN && e.node->order < below) found.push_back(e.node);
        }
    });
}

// Candidates whose box meets the pick box, newest first; with an upper
// order bound only nodes older than it.
static std::vector<EntityNode*>& index_candidates(uint64_t below)
{
    static std::vector<EntityNode*> found;
    index_meeting(scr_pick_box, below, found);
    std::sort(found.begin(), found.end(), [](const EntityNode* a, const EntityNode* b) { return a->order > b->order; });
    return found;
}

bool scr_cache_meeting(const int16_t* box, std::vector<EntityNode*>* out, bool (*keep)(const int16_t*, const void*),
                       const void* ctx)
{
    out->clear();
    if (index_held || !scr_pick_index_on) return false;
    const int32_t b[4] = {box[0], box[1], box[2], box[3]};
    index_meeting(b, UINT64_MAX, *out, keep, ctx);
    return true;
}

// Each cell read from its end: a merge of the cells by the orders of their
// nodes hands the nodes newest first and reads no further back than the
// caller takes them.
int64_t scr_cache_newest_read;

bool scr_cache_newest_meeting(const int16_t* boxes, size_t n_boxes, uint32_t below,
                              bool (*keep)(const int16_t*, const void*), const void* ctx,
                              bool (*take)(EntityNode*, void*), void* take_ctx)
{
    scr_cache_newest_read = 0;
    if (index_held || !scr_pick_index_on) return false;
    index_place_held();
    if (!cells || !n_boxes) return true;
    static std::vector<int32_t> read;
    read.clear();
    for (size_t k = 0; k < n_boxes; k++) {
        const int32_t b[4] = {boxes[4 * k], boxes[4 * k + 1], boxes[4 * k + 2], boxes[4 * k + 3]};
        each_cell(b, keep, ctx, [](int32_t ci) { read.push_back(ci); });
    }
    std::sort(read.begin(), read.end());
    read.erase(std::unique(read.begin(), read.end()), read.end());
    // A cursor per cell at its newest node not yet handed, in a heap by
    // that node's order.
    struct Cursor {
        uint32_t order;
        int32_t cell, at;
        bool operator<(const Cursor& o) const { return order < o.order; }
    };
    static std::vector<Cursor> heap;
    heap.clear();
    auto step = [](Cursor c) {
        const PickCell& cell = cells[c.cell];
        while (--c.at >= 0) {
            EntityNode* n = cell.items[c.at].node;
            if (!n) continue;
            for (int32_t a = 1; a <= 2 && c.at - a >= 0; a++)
                if (EntityNode* m = cell.items[c.at - a].node) __builtin_prefetch(&m->order), __builtin_prefetch(m->px_box);
            c.order = n->order;
            heap.push_back(c);
            std::push_heap(heap.begin(), heap.end());
            return;
        }
    };
    for (int32_t ci : read) {
        if (cells[ci].live_before > 0) cell_sort(&cells[ci]);
        step({0, ci, cells[ci].count});
    }
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        const Cursor c = heap.back();
        heap.pop_back();
        EntityNode* n = cells[c.cell].items[c.at].node;
        scr_cache_newest_read++;
        step(c);
        if (n->list != ENT_LIST_MAIN || n->order >= below) continue;
        const int16_t* b = n->px_box;
        bool meets = false;
        for (size_t k = 0; k < n_boxes && !meets; k++)
            meets = !(b[2] < boxes[4 * k] || b[0] > boxes[4 * k + 2] || b[3] < boxes[4 * k + 1] || b[1] > boxes[4 * k + 3]);
        if (!meets || (keep && !keep(b, ctx))) continue;
        if (!take(n, take_ctx)) break;
    }
    return true;
}

// ---- the pick search ----------------------------------------------------------------

static int segment_hits(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    const int64_t bx0 = scr_pick_box[0], by0 = scr_pick_box[1], bx1 = scr_pick_box[2], by1 = scr_pick_box[3];
    if (std::min(x1, x2) > bx1 || std::max(x1, x2) < bx0 || std::min(y1, y2) > by1 || std::max(y1, y2) < by0)
        return 0;
    if (std::min(x1, x2) >= bx0 && std::max(x1, x2) <= bx1 && std::min(y1, y2) >= by0 && std::max(y1, y2) <= by1)
        return 1;
    int64_t dx = x2 - x1, dy = y2 - y1;
    auto y_at = [&](int64_t px, int64_t py, int64_t bx) { return py + (bx - px) * dy / dx; };
    auto x_at = [&](int64_t px, int64_t py, int64_t by) { return px + (by - py) * dx / dy; };
    auto in_y = [&](int64_t y) { return by0 <= y && y <= by1; };
    auto in_x = [&](int64_t x) { return bx0 <= x && x <= bx1; };
    if (x1 < bx0) {
        if (in_y(y_at(x1, y1, bx0))) return 1;
    } else if (x1 > bx1) {
        if (in_y(y_at(x1, y1, bx1))) return 1;
    }
    if (y1 < by0) {
        if (in_x(x_at(x1, y1, by0))) return 1;
    } else if (y1 > by1) {
        if (in_x(x_at(x1, y1, by1))) return 1;
    }
    if (x2 < bx0) {
        if (in_y(y_at(x2, y2, bx0))) return 1;
    } else if (x2 > bx1) {
        if (in_y(y_at(x2, y2, bx1))) return 1;
    }
    if (y2 > by1) {
        if (in_x(x_at(x2, y2, by1))) return 1;
    } else if (y2 < by0) {
        if (in_x(x_at(x2, y2, by0))) return 1;
    }
    return 0;
}

int scr_pick_run(int n, const int16_t* p)
{
    scr_pick_tested = 0;
    for (int i = 0; i + 1 < n && scr_pick_searching; i++) {
        int hit = segment_hits(p[2 * i], p[2 * i + 1], p[2 * i + 2], p[2 * i + 3]);
        scr_pick_tested++;
        scr_piece++;
        if (hit) {
            scr_pick_searching = 0;
            return 1;
        }
    }
    return 0;
}

int scr_pick_first_run(int piece, int n, const int16_t* p)
{
    int skip = scr_pick_tested;
    if (skip < 0) skip = 0;
    scr_piece = piece + skip;
    if (skip >= n - 1) {
        scr_pick_tested = skip;
        return 0;
    }
    int hit = scr_pick_run(n - skip, p + 2 * skip);
    scr_pick_tested += skip;
    return hit;
}

// Where the last hit was: the node, its run and the piece count at the run.
static EntityNode* hit_node;
static int32_t hit_pos;
static int32_t hit_base;

static int test_centre(const uint16_t* c)
{
    const int16_t seg[4] = {(int16_t)c[1], (int16_t)c[2], (int16_t)(c[1] + 1), (int16_t)(c[2] + 1)};
    return scr_pick_run(2, seg);
}

// Tests the node's items from position pos on (0: all; scr_piece set by the
// caller); resume: the first run met is tested past the segments already seen.
static int hit_at(EntityNode* n, int32_t pos, int32_t base)
{
    hit_node = n;
    hit_pos = pos;
    hit_base = base;
    return 1;
}

static int pick_items(EntityNode* n, int32_t pos, int resume)
{
    const uint16_t* c = ent_cache(n);
    int32_t count = n->cache_words, len;
    for (; scr_pick_searching; pos += len) {
        switch (scr_cache_item(c, count, pos, &len)) {
        case SCR_ITEM_RUN: {
            int32_t base = scr_piece;
            const int16_t* pts = (const int16_t*)(c + pos + 1);
            int hit = resume ? scr_pick_first_run(base, c[pos], pts) : scr_pick_run(c[pos], pts);
            resume = 0;
            if (hit) return hit_at(n, pos, base);
            break;
        }
        case SCR_ITEM_PIECE: scr_piece = c[pos] & 0x3FF; break;
        case SCR_ITEM_CENTRE:
            if (scr_pick_centres && test_centre(c + pos)) return hit_at(n, pos, 0);
            break;
        case SCR_ITEM_END: return 0;
        default: break;   // pen words; an arc block is followed by its centre block and its run
        }
    }
    return 0;
}

static int box_meets(const EntityNode* n) { return meets_pick_box(n->px_box); }

static int first_takes(const EntityNode* n)
{
    if (!(n->state & ENT_ON_SCREEN) || (n->pending & ENT_PEND_DRAGGED)) return 0;
    int32_t f = scr_pick_filter & 0x3FF, k = n->kind_mask;
    int take;
    if (f && (f & k)) take = 1;
    else if (!f || (f & 0x08)) take = (scr_pick_filter & k) != 0;
    else take = 0;
    if (!take) return 0;
    if ((k & 0x4000) && !(scr_pick_filter & 0x4000)) return 0;
    return box_meets(n);
}

static int next_takes(const EntityNode* n)
{
    if (!(n->state & ENT_ON_SCREEN)) return 0;
    int32_t f = scr_pick_filter & 0x3FF, k = n->kind_mask;
    int take = f ? (f & k & 0x3FF) != 0 : (scr_pick_filter & k) != 0;
    if (!take) return 0;
    if ((k & 0x4000) && !(scr_pick_filter & 0x4000)) return 0;
    return box_meets(n);
}

static int test_node(EntityNode* n)
{
    scr_piece = 0;
    return pick_items(n, 0, 0);
}

// The newest node from start (walking older) that passes takes and is hit.
static EntityNode* search(EntityNode* start, int (*takes)(const EntityNode*), uint64_t below)
{
    if (scr_pick_index_on) {
        for (EntityNode* n : index_candidates(below))
            if (takes(n) && test_node(n)) return n;
        return nullptr;
    }
    for (EntityNode* n = start; n; n = n->older)
        if (takes(n) && test_node(n)) return n;
    return nullptr;
}

int scr_pick_first(EntityNode** cursor)
{
    scr_pick_searching = 1;
    EntityNode* n = search(ent_list_head, first_takes, UINT64_MAX);
    if (n && (n->kind_mask & 0x4000) && (ent_sel_scope & (0x400 | 0x4000)) && !is_head_code(n)) {
        EntityNode* h = n->newer;
        while (h && !ent_is_head(h)) h = h->newer;
        if (h && !((ent_sel_scope & 0x400) && ent_int(h, 3) == 0)) n = h;
    }
    *cursor = n;
    return n != nullptr;
}

int scr_pick_next(EntityNode** cursor)
{
    EntityNode* c = *cursor;
    *cursor = nullptr;
    if (!c || c->list != ENT_LIST_MAIN) return 0;
    scr_pick_searching = 1;
    if ((c->kind_mask & 0xFF) == ENT_LINE && (c->state & ENT_ON_SCREEN) && ent_cache(c)) {
        // On through the same line: the run of the last hit, past the
        // segments already tested, then its later runs.
        int32_t pos = 0;
        int32_t len;
        if (hit_node == c && scr_cache_item(ent_cache(c), c->cache_words, hit_pos, &len) == SCR_ITEM_RUN) {
            pos = hit_pos;
            scr_piece = hit_base;
        } else {
            while (scr_cache_item(ent_cache(c), c->cache_words, pos, &len) == SCR_ITEM_PEN) pos += len;
            scr_piece = 0;
        }
        if (pick_items(c, pos, 1)) {
            *cursor = c;
            return 1;
        }
    }
    EntityNode* n = search(c->older, next_takes, c->order);
    *cursor = n;
    return n != nullptr;
}

// ---- installing -------------------------------------------------------------------

static void drop_all_hook() { scr_cache_drop_all(); }

void scr_cache_install()
{
    scr_recorder.pen_word = rec_pen_word;
    scr_recorder.cache_point = rec_cache_point;
    scr_recorder.cache_word = rec_cache_word;
    scr_recorder.cache_box = rec_cache_box;
    scr_recorder.cache_dot = rec_cache_dot;
    scr_recorder.mark_point = scr_mark_record_point;
    scr_recorder.mark_dot = scr_mark_record_dot;
    view_drop_caches_hook = drop_all_hook;
    view_drop_marks_hook = scr_mark_forget_all;
}
