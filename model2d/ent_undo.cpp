#include "model2d/ent_undo.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/msg_catalog.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"
#include "ui/xlayer/xlayer.h"

enum { OWNER_SAVE_RUN = 201 };

EntUndoCounts ent_undo_counts;

// ---- the versions of each step ------------------------------------------------
//
// Every stamp goes through ent_undo_stamp_created, ent_undo_stamp_deleted or
// ent_undo_note, which keep, per step, the nodes stamped with it: undo and
// redo then touch the versions of the step they move, not the drawing.  A
// step of more than STEP_NODES_MOST versions (a drawing stored in one step)
// is found by a scan of both lists instead, as is every step before the
// journal was last reset (the lists exchanged whole).  A node noted may have
// been freed or stamped anew since: it counts for a step only while it is in
// the entity or undo list with that step as one of its stamps (a freed node
// stays in its slab until the store is empty, when the journal empties too).
namespace {

enum { STEP_NODES_MOST = 16384 };

struct StepNodes {
    std::vector<EntityNode*> nodes;
    bool scan = false;   // too many: the step is found by a scan
};

std::unordered_map<int32_t, StepNodes> journal;
int32_t journal_from = 1;   // steps below it are found by a scan
int32_t cached_step = -1;
StepNodes* cached;

StepNodes* step_nodes(int32_t step, bool make)
{
    if (step == cached_step && cached) return cached;
    auto it = journal.find(step);
    if (it == journal.end()) {
        if (!make) return nullptr;
        it = journal.emplace(step, StepNodes()).first;
    }
    cached_step = step;
    cached = &it->second;
    return cached;
}

}  // namespace

void ent_undo_note(EntityNode* n, int32_t step)
{
    if (!n || step < journal_from) return;
    StepNodes* s = step_nodes(step, true);
    if (s->scan) return;
    if (s->nodes.size() >= STEP_NODES_MOST) {
        s->scan = true;
        std::vector<EntityNode*>().swap(s->nodes);
        return;
    }
    s->nodes.push_back(n);
}

void ent_undo_stamp_created(EntityNode* n)
{
    if (!n) return;
    n->created_step = ent_undo_step;
    n->deleted_step = -1;
    ent_undo_note(n, ent_undo_step);
}

void ent_undo_stamp_deleted(EntityNode* n)
{
    if (!n) return;
    n->deleted_step = ent_undo_step;
    ent_undo_note(n, ent_undo_step);
}

void ent_undo_journal_reset()
{
    journal.clear();
    cached = nullptr;
    cached_step = -1;
    journal_from = ent_undo_step + 1;
}

void ent_undo_journal_empty()
{
    journal.clear();
    cached = nullptr;
    cached_step = -1;
    journal_from = 1;
}

static int stamped(const EntityNode* n, int32_t i) { return n->created_step == i || n->deleted_step == i; }

// The nodes of the lists stamped with step i, each once; false when the step
// must be found by a scan.
static bool step_versions(int32_t i, std::vector<EntityNode*>* out)
{
    out->clear();
    if (i < journal_from) return false;
    StepNodes* s = step_nodes(i, false);
    if (!s) return true;
    if (s->scan) return false;
    for (EntityNode* n : s->nodes)
        if ((n->list == ENT_LIST_MAIN || n->list == ENT_LIST_UNDO) && stamped(n, i)) out->push_back(n);
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
    // What is no longer stamped with the step goes from its note.
    s->nodes.assign(out->begin(), out->end());
    return true;
}

int ent_undo_branch()
{
    int32_t p = ent_undo_pos;
    int32_t step = ent_undo_step;
    ent_undo_pos = ent_undo_step;
    ent_redo_count = 0;
    auto mend = [p](EntityNode* n) {
        if (n->list == ENT_LIST_MAIN) {
            if (n->deleted_step > p) n->deleted_step = -1;
        } else if (n->created_step >= p) {
            ent_list_unlink(n);
            ent_node_free(n);
        } else if (n->deleted_step >= p) {
            n->deleted_step = -1;
        }
    };
    // The versions stamped with step p or later, from the notes of those
    // steps when every one has them.
    std::vector<EntityNode*> versions, some;
    bool noted = true;
    for (int32_t k = p; noted && k <= step; k++) {
        noted = step_versions(k, &some);
        versions.insert(versions.end(), some.begin(), some.end());
    }
    if (noted) {
        std::sort(versions.begin(), versions.end());
        versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
        for (EntityNode* n : versions) mend(n);
    } else {
        for (EntityNode* n = ent_list_head; n; n = n->older) mend(n);
        for (EntityNode* n = ent_undo_head; n;) {
            EntityNode* older = n->older;
            mend(n);
            n = older;
        }
    }
    for (int32_t k = p; k <= step; k++) step_versions(k, &some);   // drops what is no longer stamped
    ent_undo_step = ent_undo_pos = step + 1;
    return ent_undo_pos;
}

EntityNode* ent_undo_copy(EntityNode* node)
{
    EntityNode* c = ent_node_copy(node);
    ent_undo_stamp_deleted(c);
    ent_list_push(ENT_LIST_UNDO, c);
    return c;
}

void ent_undo_save(EntityNode* node)
{
    if (!node) return;
    if (ent_redo_count) ent_undo_branch();
    if (ent_is_head(node) && ent_int(node, 1) != 0) {
        EntityNode* m = node;
        while (getb4(1, &m, OWNER_SAVE_RUN)) ent_undo_copy(m);
        return;
    }
    ent_undo_copy(node);
}

void ent_undo_record_change(EntityNode* node, const EntityRecord* old)
{
    if (!node || !old) return;
    if (ent_redo_count) ent_undo_branch();
    EntityNode* c = ent_undo_copy(node);
    // Only head fields changed: the data (and its counts) are the node's.
    ent_copy_head(c, old);
    ent_undo_stamp_created(node);
}

static int open_head_kind(const EntityNode* n)
{
    if (!(n->colour & ENT_COLOUR_OPEN)) return 0;
    return n->type == ENT_BLOCK ? 1 : (n->type == ENT_GROUP ? 2 : 0);
}

// The versions of step i that leave the entity list and those that come
// back, newest first, each with its transient mark (no other node carries
// one outside an undo or redo); also the open block or group head among
// the entities that stay (the one nearest the tail).  The noted versions of
// the step stand for a scan of both lists where the journal has them; the
// open head is looked for only while a block or group is open for editing
// (only the editing commands give a head the open mark, and closing takes
// it away again).
static std::vector<EntityNode*> leaving, returning;
static EntityNode* staying_open;

static void scan_step(int32_t i)
{
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if (stamped(n, i)) {
            n->state |= ENT_OUT_MARK;
            leaving.push_back(n);
        } else {
            if (n->state & ENT_OUT_MARK) n->state &= (uint16_t)~ENT_OUT_MARK;
            if (open_head_kind(n)) staying_open = n;
        }
    }
    for (EntityNode* n = ent_undo_head; n; n = n->older) {
        if (stamped(n, i)) {
            n->state |= ENT_BACK_MARK;
            returning.push_back(n);
        } else if (n->state & ENT_BACK_MARK) {
            n->state &= (uint16_t)~ENT_BACK_MARK;
        }
    }
}

static void mark_step(int32_t i)
{
    leaving.clear();
    returning.clear();
    staying_open = nullptr;
    static std::vector<EntityNode*> versions;
    if (!step_versions(i, &versions)) {
        scan_step(i);
        return;
    }
    for (EntityNode* n : versions) {
        if (n->list == ENT_LIST_MAIN) {
            n->state |= ENT_OUT_MARK;
            leaving.push_back(n);
        } else {
            n->state |= ENT_BACK_MARK;
            returning.push_back(n);
        }
    }
    // Both lists are in the order of their links at the head, newest first.
    auto newer_first = [](const EntityNode* a, const EntityNode* b) { return a->order > b->order; };
    std::sort(leaving.begin(), leaving.end(), newer_first);
    std::sort(returning.begin(), returning.end(), newer_first);
    if (blk_open_kind || blk_open_head)
        for (EntityNode* n = ent_list_head; n; n = n->older)
            if (!(n->state & ENT_OUT_MARK) && open_head_kind(n)) staying_open = n;
}

namespace {

// The canvas box of an image that was erased.
struct Erased {
    int16_t x0, y0, x1, y1;
};

// A pixel rectangle, inclusive.
struct PxRect {
    int x0, y0, x1, y1;
};

PxRect px_rect(const int16_t* b, int grow)
{
    const int xa = view_cv_to_px_x(b[0]), xb = view_cv_to_px_x(b[2]);
    const int ya = view_cv_to_px_y(b[1]), yb = view_cv_to_px_y(b[3]);
    return {std::min(xa, xb) - grow, std::min(ya, yb) - grow, std::max(xa, xb) + grow, std::max(ya, yb) + grow};
}

int floor_div(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

// Where the erased images were, in tiles of TILE x TILE pixels (and a tile
// more each way): the pixels an undo draws again.  On a raster pixmap they
// are the tiles of the pixels the erasing changed, and those pixels are
// kept in a list; elsewhere every tile of the erased boxes.
enum { TILE = 2 };

struct ErasedTiles {
    XDrawableRec* raster = nullptr;   // the pixmap whose pixels were compared
    PxRect area = {0, 0, -1, -1};     // in pixels, clipped to the drawable
    std::vector<uint32_t> before;     // its pixels before the erasing
    std::vector<int32_t> changed;     // offsets into the pixmap of those the erasing changed
    int tx0 = 0, ty0 = 0, tw = 0, th = 0;
    std::vector<uint8_t> marked;      // tw x th
    std::vector<int32_t> sums;        // (tw + 1) x (th + 1): marked tiles above and left of each
    bool any = false;

    static XDrawableRec* raster_of(XDrawableRec* d)
    {
        return d && d->bits && !d->confine && !NTRasterInFrame(d) ? d : nullptr;
    }
    // Before the erasing: the area of the boxes and, on a raster pixmap,
    // its pixels.
    void begin(const std::vector<Erased>& erased)
    {
        if (erased.empty() || !scr_output_on || scr_batching || !scr_x_drawable) return;
        area = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (const Erased& e : erased) {
            const int16_t b[4] = {e.x0, e.y0, e.x1, e.y1};
            PxRect r = px_rect(b, 2);
            area = {std::min(area.x0, r.x0), std::min(area.y0, r.y0), std::max(area.x1, r.x1), std::max(area.y1, r.y1)};
        }
        raster = raster_of(scr_x_drawable);
        if (raster) {
            area = {std::max(area.x0, 0), std::max(area.y0, 0), std::min(area.x1, raster->bits_width - 1),
                    std::min(area.y1, raster->bits_height - 1)};
            if (area.x0 > area.x1 || area.y0 > area.y1) {
                raster = nullptr;
                return;
            }
            x_raster_sync(raster);
            GdiFlush();
            copy_out(raster, area, &before);
        }
        tx0 = floor_div(area.x0, TILE) - 1, ty0 = floor_div(area.y0, TILE) - 1;
        tw = floor_div(area.x1, TILE) + 2 - tx0, th = floor_div(area.y1, TILE) + 2 - ty0;
        if (tw <= 0 || th <= 0 || (int64_t)tw * th > (1 << 22)) {
            raster = nullptr;
            return;
        }
        marked.assign((size_t)tw * th, 0);
        if (!raster) {
            for (const Erased& e : erased) {
                const int16_t b[4] = {e.x0, e.y0, e.x1, e.y1};
                mark(px_rect(b, 1));
            }
            sum_up();
        }
    }
    // After it: the pixels that changed and their tiles.
    void end()
    {
        if (!raster || marked.empty()) return;
        x_raster_sync(raster);
        GdiFlush();
        const int w = area.x1 - area.x0 + 1;
        for (int y = area.y0; y <= area.y1; y++) {
            const uint32_t* now = raster->bits + (size_t)y * raster->bits_width + area.x0;
            const uint32_t* was = &before[(size_t)(y - area.y0) * w];
            for (int x = 0; x < w; x++)
                if (now[x] != was[x]) {
                    changed.push_back(y * raster->bits_width + area.x0 + x);
                    mark({area.x0 + x - 1, y - 1, area.x0 + x + 1, y + 1});
                }
        }
        sum_up();
    }
    static void copy_out(XDrawableRec* d, const PxRect& r, std::vector<uint32_t>* out)
    {
        const int w = r.x1 - r.x0 + 1;
        out->resize((size_t)w * (size_t)(r.y1 - r.y0 + 1));
        for (int y = r.y0; y <= r.y1; y++)
            std::memcpy(&(*out)[(size_t)(y - r.y0) * w], d->bits + (size_t)y * d->bits_width + r.x0, sizeof(uint32_t) * w);
    }
    void mark(const PxRect& r)
    {
        const int a = std::max(floor_div(r.x0, TILE) - tx0, 0), b = std::min(floor_div(r.x1, TILE) - tx0, tw - 1);
        const int c = std::max(floor_div(r.y0, TILE) - ty0, 0), d = std::min(floor_div(r.y1, TILE) - ty0, th - 1);
        for (int ty = c; ty <= d; ty++)
            for (int tx = a; tx <= b; tx++) marked[(size_t)ty * tw + tx] = 1, any = true;
    }
    void sum_up()
    {
        sums.assign((size_t)(tw + 1) * (th + 1), 0);
        for (int ty = 0; ty < th; ty++)
            for (int tx = 0; tx < tw; tx++)
                sums[(size_t)(ty + 1) * (tw + 1) + tx + 1] = marked[(size_t)ty * tw + tx] + sums[(size_t)ty * (tw + 1) + tx + 1] +
                                                             sums[(size_t)(ty + 1) * (tw + 1) + tx] - sums[(size_t)ty * (tw + 1) + tx];
    }
    bool meets(const PxRect& r) const
    {
        const int a = std::max(floor_div(r.x0, TILE) - tx0, 0), b = std::min(floor_div(r.x1, TILE) - tx0, tw - 1);
        const int c = std::max(floor_div(r.y0, TILE) - ty0, 0), d = std::min(floor_div(r.y1, TILE) - ty0, th - 1);
        if (a > b || c > d) return false;
        const size_t W = (size_t)tw + 1;
        return sums[(d + 1) * W + b + 1] - sums[c * W + b + 1] - sums[(d + 1) * W + a] + sums[c * W + a] > 0;
    }
};

// Whether the image of a cache may have pixels where inside takes a point
// within one pixel of them: its segments, looked at every pixel along them
// (a pixel they draw lies within one pixel of them), and its arcs by their
// boxes.
template <class Inside>
bool ink_meets(const EntityNode* e, Inside inside)
{
    const uint16_t* c = ent_cache(e);
    int32_t len;
    for (int32_t pos = 0;; pos += len) {
        switch (scr_cache_item(c, e->cache_words, pos, &len)) {
        case SCR_ITEM_RUN: {
            const int16_t* p = (const int16_t*)(c + pos + 1);
            int x = view_cv_to_px_x(p[0]), y = view_cv_to_px_y(p[1]);
            if (inside(x, y)) return true;
            for (int k = 1; k < c[pos]; k++) {
                const int x1 = view_cv_to_px_x(p[2 * k]), y1 = view_cv_to_px_y(p[2 * k + 1]);
                const int steps = std::max(std::abs(x1 - x), std::abs(y1 - y));
                if (steps > 0) {
                    // 16.16 steps along the segment.
                    const int64_t dx = ((int64_t)(x1 - x) << 16) / steps, dy = ((int64_t)(y1 - y) << 16) / steps;
                    int64_t fx = ((int64_t)x << 16) + 0x8000, fy = ((int64_t)y << 16) + 0x8000;
                    for (int t = 1; t <= steps; t++) {
                        fx += dx, fy += dy;
                        if (inside((int)(fx >> 16), (int)(fy >> 16))) return true;
                    }
                }
                x = x1, y = y1;
            }
            break;
        }
        case SCR_ITEM_ARC: return true;   // taken by the node's box
        case SCR_ITEM_END: return false;
        default: break;
        }
    }
}

// The index's test of an image box against the tiles, with the canvas to
// pixel mapping in floating point (the box is grown by pixels enough for
// its rounding); it is asked about many boxes, so it is kept cheap.
struct BoxTest {
    const ErasedTiles* tiles;
    double kx, ky;
};

bool box_meets_tiles(const int16_t* box, const void* ctx)
{
    const BoxTest& t = *(const BoxTest*)ctx;
    const double x0 = (box[0] - view_cv_org[0]) * t.kx, x1 = (box[2] - view_cv_org[0]) * t.kx;
    const double y0 = (view_cv_org[1] - box[3]) * t.ky + view_px_h, y1 = (view_cv_org[1] - box[1]) * t.ky + view_px_h;
    // Truncation is within a pixel of floor and ceil: a pixel more each way
    // stands for them at less cost.
    return t.tiles->meets({(int)x0 - 4, (int)y0 - 4, (int)x1 + 4, (int)y1 + 4});
}

// A pixel no drawing gives (the pixmap's pixels are 0x00rrggbb).
constexpr uint32_t UNDRAWN = 0xFF000000u;

// On a raster pixmap, the pixels the erasing changed get the colour of the
// newest entity that draws them, or the background where none does.  They
// are hidden (UNDRAWN) while the versions that come back are drawn over all:
// those they draw are found at once.  The entities near the others are then
// offered newest first, each read where it drew them and its pixels taken
// back again, until every one has its colour.
struct PixelFinder {
    XDrawableRec* d = nullptr;
    const ErasedTiles* tiles = nullptr;
    std::vector<uint32_t> erased_colour, under;
    std::vector<uint8_t> found;
    std::vector<int32_t> xs;   // the column of each
    size_t left = 0;
    // Per pixel of the area (and one more each way), the pixels still to
    // find within one pixel of it: an entity whose ink passes only near
    // pixels found already is not replayed.
    std::vector<uint8_t> open;
    int ox0 = 0, oy0 = 0, ow = 0, oh = 0;

    void begin(const ErasedTiles& t)
    {
        d = t.raster, tiles = &t;
        const std::vector<int32_t>& changed = t.changed;
        erased_colour.resize(changed.size());
        for (size_t k = 0; k < changed.size(); k++) erased_colour[k] = d->bits[changed[k]], d->bits[changed[k]] = UNDRAWN;
        found.assign(changed.size(), 0);
        left = changed.size();
        xs.resize(changed.size());
        for (size_t k = 0; k < changed.size(); k++) xs[k] = changed[k] % d->bits_width;
        ox0 = t.area.x0 - 1, oy0 = t.area.y0 - 1, ow = t.area.x1 - t.area.x0 + 3, oh = t.area.y1 - t.area.y0 + 3;
        open.assign((size_t)ow * oh, 0);
        for (size_t k = 0; k < changed.size(); k++) count_open(k, 1);
    }
    void count_open(size_t k, int by)
    {
        const int W = d->bits_width, x = tiles->changed[k] % W - ox0, y = tiles->changed[k] / W - oy0;
        for (int v = y - 1; v <= y + 1; v++)
            for (int u = x - 1; u <= x + 1; u++) open[(size_t)v * ow + u] += by;
    }
    void take(size_t k)
    {
        found[k] = 1;
        left--;
        count_open(k, -1);
    }
    bool open_at(int x, int y) const
    {
        x -= ox0, y -= oy0;
        return x >= 0 && y >= 0 && x < ow && y < oh && open[(size_t)y * ow + x];
    }
    // The pixels drawn since they were hidden keep what was drawn.
    void take_drawn()
    {
        x_raster_sync(d);
        GdiFlush();
        for (size_t k = 0; k < tiles->changed.size(); k++)
            if (d->bits[tiles->changed[k]] != UNDRAWN) take(k);
    }
    void offer(EntityNode* e)
    {
        ent_undo_counts.offered++;
        const int W = d->bits_width;
        uint32_t* bits = d->bits;
        const std::vector<int32_t>& changed = tiles->changed;
        PxRect r = px_rect(e->px_box, 2);
        r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, W - 1), std::min(r.y1, d->bits_height - 1)};
        if (r.x0 > r.x1 || r.y0 > r.y1) return;
        // Is any pixel still to find near its ink and inside its image
        // box?  The changed pixels are in the order of their rows.
        const size_t k0 = std::lower_bound(changed.begin(), changed.end(), r.y0 * W) - changed.begin();
        const size_t k1 = std::lower_bound(changed.begin(), changed.end(), (r.y1 + 1) * W) - changed.begin();
        if (!ink_meets(e, [this](int x, int y) { return open_at(x, y); })) return;
        bool wanted = false;
        for (size_t k = k0; k < k1 && !wanted; k++) wanted = !found[k] && xs[k] >= r.x0 && xs[k] <= r.x1;
        if (!wanted) return;
        ent_undo_counts.replayed++;
        ErasedTiles::copy_out(d, r, &under);
        scr_cache_replay(SCR_REPLAY_OWN, e);
        x_raster_sync(d);
        GdiFlush();
        for (size_t k = k0; k < k1; k++) {
            if (found[k]) continue;
            const int32_t at = changed[k];
            const int x = xs[k], y = at / W;
            if (x < r.x0 || x > r.x1 || bits[at] == UNDRAWN) continue;
            take(k);
            under[(size_t)(y - r.y0) * (r.x1 - r.x0 + 1) + (x - r.x0)] = bits[at];
        }
        const int w = r.x1 - r.x0 + 1;
        for (int y = r.y0; y <= r.y1; y++)
            std::memcpy(bits + (size_t)y * W + r.x0, &under[(size_t)(y - r.y0) * w], sizeof(uint32_t) * w);
    }
    // What no entity draws is the background the erasing left.
    void end()
    {
        for (size_t k = 0; k < tiles->changed.size(); k++)
            if (!found[k]) d->bits[tiles->changed[k]] = erased_colour[k];
    }
};

bool offer_to_finder(EntityNode* e, void* ctx)
{
    PixelFinder* f = (PixelFinder*)ctx;
    if (!ent_is_head(e) && (e->state & ENT_ON_SCREEN)) f->offer(e);
    return f->left > 0;
}

// Erasing an image also erases the pixels it shared with other entities (the
// lines of a hatch end on its boundary, a line crossed another): the
// entities on the screen whose images meet the erased tiles draw them again,
// and only them (beyond the tiles an older entity would come over newer
// ones).  On a raster pixmap the finder takes the entities older than the
// order bound newest first, as many as its pixels need; elsewhere the
// entities are replayed oldest first, the drawable confined to the tiles.
// The pick index finds the entities near the boxes; a list walk where it
// cannot.
void redraw_under(const std::vector<Erased>& erased, const ErasedTiles& tiles, PixelFinder* finder, uint32_t below)
{
    if (erased.empty()) return;
    const bool clipped = !tiles.marked.empty();
    if (clipped && !tiles.any) return;   // nothing was erased that showed
    auto meets = [&](const EntityNode* e) {
        if (ent_is_head(e) || !(e->state & ENT_ON_SCREEN)) return false;
        if (clipped) return tiles.meets(px_rect(e->px_box, 3));
        for (const Erased& b : erased)
            if (!(e->px_box[2] < b.x0 || e->px_box[0] > b.x1 || e->px_box[3] < b.y0 || e->px_box[1] > b.y1)) return true;
        return false;
    };
    bool indexed = erased.size() <= 64;
    static std::vector<int16_t> boxes;   // four values each
    boxes.clear();
    const int16_t gx = (int16_t)(3 * view_cv_step_x / 65536 + 1), gy = (int16_t)(3 * view_cv_step_y / 65536 + 1);
    for (size_t k = 0; indexed && k < erased.size(); k++)
        boxes.insert(boxes.end(), {(int16_t)std::max(erased[k].x0 - gx, INT16_MIN), (int16_t)std::max(erased[k].y0 - gy, INT16_MIN),
                                   (int16_t)std::min(erased[k].x1 + gx, INT16_MAX), (int16_t)std::min(erased[k].y1 + gy, INT16_MAX)});
    const BoxTest test = {&tiles, 65536.0 / view_cv_step_x, 65536.0 / view_cv_step_y};
    if (finder) {
        if (!finder->left) return;
        if (indexed) {
            indexed = scr_cache_newest_meeting(boxes.data(), boxes.size() / 4, below,
                                               box_meets_tiles, &test, offer_to_finder, finder);
            ent_undo_counts.read = scr_cache_newest_read;
        }
        if (!indexed)
            for (EntityNode* e = ent_list_head; e && finder->left; e = e->older)
                if (e->order < below && meets(e)) finder->offer(e);
        return;
    }
    static std::vector<EntityNode*> under, some;
    under.clear();
    for (size_t k = 0; indexed && 4 * k < boxes.size(); k++) {
        indexed = scr_cache_meeting(&boxes[4 * k], &some, clipped ? box_meets_tiles : nullptr, &test);
        under.insert(under.end(), some.begin(), some.end());
    }
    if (indexed) {
        // By their order, read once.
        static std::vector<std::pair<uint32_t, EntityNode*>> by_order;
        by_order.clear();
        for (EntityNode* e : under)
            if (clipped ? !ent_is_head(e) && (e->state & ENT_ON_SCREEN) : meets(e)) by_order.push_back({e->order, e});
        under.clear();
        std::sort(by_order.begin(), by_order.end());
        for (size_t k = 0; k < by_order.size(); k++)
            if (!k || by_order[k].second != by_order[k - 1].second) under.push_back(by_order[k].second);
    } else {
        under.clear();
        for (EntityNode* e = ent_list_tail; e; e = e->newer)
            if (meets(e)) under.push_back(e);
    }
    if (under.empty() || (clipped && tiles.raster)) return;
    XDrawableRec* d = clipped ? scr_x_drawable : nullptr;
    if (d && !d->confine) {
        std::vector<XRectangleRec> rects;
        for (int ty = 0; ty < tiles.th; ty++)
            for (int tx = 0; tx < tiles.tw; tx++) {
                if (!tiles.marked[(size_t)ty * tiles.tw + tx]) continue;
                int run = tx;
                while (run + 1 < tiles.tw && tiles.marked[(size_t)ty * tiles.tw + run + 1]) run++;
                const int x = (tiles.tx0 + tx) * TILE, y = (tiles.ty0 + ty) * TILE;
                if (x >= -32768 && x <= 32767 && y >= -32768 && y <= 32767)
                    rects.push_back({(int16_t)x, (int16_t)y, (uint16_t)((run - tx + 1) * TILE), (uint16_t)TILE});
                tx = run;
            }
        NTConfineDrawable(d, rects.data(), (int)rects.size());
    } else {
        d = nullptr;
    }
    for (EntityNode* e : under) scr_cache_replay(SCR_REPLAY_OWN, e);
    if (d) {
        scr_line_flush(0, 0, 0);
        NTConfineDrawable(d, nullptr, -1);
    }
}

}  // namespace

void ent_undo_redo(int redo)
{
    if (ent_host.view_3d && ent_host.view_3d()) {
        if (ent_host.undo_3d) ent_host.undo_3d(redo);
        else ent_message(redo ? MSG(2818) : MSG(2817), 1);   // an empty 3D journal
        return;
    }
    int32_t i = ent_redo_count ? ent_undo_pos : ent_undo_step;
    if (redo) i++;
    for (;;) {
        if (!redo && i < 1) {
            ent_message(MSG(2817), 1);
            return;
        }
        if (redo && i > ent_undo_step) {
            ent_message(MSG(2818), 1);
            return;
        }
        mark_step(i);
        if (!leaving.empty() || !returning.empty()) break;
        i += redo ? 1 : -1;
    }
    ent_undo_moves++;
    ent_undo_pos = i;

    // Versions of the step leave the entity list, newest first, and what
    // their images lay over is drawn again ...
    std::vector<Erased> erased;
    for (EntityNode* n : leaving)
        if ((n->state & ENT_ON_SCREEN) && !ent_is_head(n)) erased.push_back({n->px_box[0], n->px_box[1], n->px_box[2], n->px_box[3]});
    ent_undo_counts = {};
    ErasedTiles tiles;
    tiles.begin(erased);
    for (EntityNode* n : leaving) {
        if (n->state & ENT_ON_SCREEN) scr_cache_drop(n);
        n->state = 0;
        ent_list_unlink(n);
        ent_list_push(ENT_LIST_UNDO, n);
    }
    tiles.end();
    ent_undo_counts.changed = (int64_t)tiles.changed.size();
    // On a raster pixmap the erased pixels that the versions coming back
    // draw are theirs, and only the others are looked for among the older
    // entities; elsewhere those are drawn again first.
    static PixelFinder finder;
    const bool finding = tiles.raster && !tiles.changed.empty();
    if (finding) finder.begin(tiles);
    else redraw_under(erased, tiles, nullptr, UINT32_MAX);
    // ... and the others come back, drawn in their own colours over all.
    uint8_t kept_colour = ent_true_colour;
    ent_true_colour = 1;
    uint32_t oldest_back = UINT32_MAX;
    for (EntityNode* n : returning) {
        n->state &= (uint16_t)~ENT_BACK_MARK;
        ent_list_unlink(n);
        ent_list_push(ENT_LIST_MAIN, n);
        oldest_back = std::min(oldest_back, n->order);
        ent_draw_visible(n);
    }
    ent_true_colour = kept_colour;
    if (finding) {
        finder.take_drawn();
        redraw_under(erased, tiles, &finder, oldest_back);
        finder.end();
    }

    // Undo and redo also step into and out of editing a block or group: the
    // open head nearest the tail wins, and the entities that came back lie
    // nearer the head than those that stayed, the first of them deepest.
    EntityNode* open = staying_open;
    for (size_t k = 0; !open && k < returning.size(); k++)
        if (open_head_kind(returning[k])) open = returning[k];
    blk_open_kind = open ? open_head_kind(open) : 0;
    blk_open_head = open;
    if (!redo) ent_undo_pos--;
    ent_redo_count = ent_undo_step - ent_undo_pos;
    if (ent_redo_count < 0) ent_redo_count = 0;
    drw_modified = 1;
}
