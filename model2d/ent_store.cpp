#include "model2d/ent_store.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_model.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"

EntityNode* ent_list_head;
EntityNode* ent_list_tail;
EntityNode* ent_undo_head;
EntityNode* ent_undo_tail;

int32_t ent_selected_count;
int32_t ent_undo_step;
int32_t ent_undo_pos;
int32_t ent_redo_count;
int32_t ent_undo_moves;
uint8_t drw_modified;
uint8_t ent_walk_active;
uint8_t drw_loading;
int32_t blk_open_kind;
EntityNode* blk_open_head;

EntHost ent_host;

static uint32_t order_counter;
uint64_t ent_list_changes;

enum { OWNER_DELETE_RUN = 101 };
static const double COORD_LIMIT = 1e10;
static const double BOX_UNSET = 1e38;

// ---- nodes and lists ----------------------------------------------------------

void ent_out_of_memory()
{
    sys_out_of_memory();
}

void ent_message(int number, int mode)
{
    const char* text = msg_text(number);
    if (ent_host.message) ent_host.message(text, mode);
    else sys_log("%s\n", text);
}

// Nodes are cut from slabs in address order; freed nodes wait on a free
// list for the next one.  When the last node goes, the slabs stay for the
// next drawing (their pages are already the process's) until
// ent_store_trim gives back those it has not reached.
namespace {
enum { SLAB_NODES = 4096 };
// In the order they are cut from.  The table is never destroyed: the slabs
// an emptied store keeps stay reachable through it until the process ends,
// after the static destructors too (a leak check at exit sees them).
std::vector<EntityNode*>& slabs = *new std::vector<EntityNode*>;
size_t slabs_cut;                 // slabs[slabs_cut - 1] is the one being cut
int slab_used = SLAB_NODES;       // nodes cut from it
EntityNode* free_nodes;
int64_t live_nodes;
}  // namespace

// Pending-edit partners: few nodes have one at a time, so they stand beside
// the nodes; a node leaves the table when it is freed or cut anew.
namespace {
std::unordered_map<const EntityNode*, EntityNode*> twins;
}

EntityNode* ent_twin(const EntityNode* n)
{
    if (twins.empty() || !n) return nullptr;
    auto it = twins.find(n);
    return it == twins.end() ? nullptr : it->second;
}

void ent_set_twin(EntityNode* n, EntityNode* twin)
{
    if (!n) return;
    if (twin) twins[n] = twin;
    else if (!twins.empty()) twins.erase(n);
}

void* (*ent_slab_source)();

size_t ent_slab_bytes() { return sizeof(EntityNode) * SLAB_NODES; }

EntityNode* ent_node_new()
{
    EntityNode* n = free_nodes;
    if (n) {
        free_nodes = n->older;
    } else {
        if (slab_used == SLAB_NODES) {
            if (slabs_cut == slabs.size()) {
                EntityNode* slab = ent_slab_source ? (EntityNode*)ent_slab_source() : nullptr;
                if (!slab) slab = (EntityNode*)std::malloc(sizeof(EntityNode) * SLAB_NODES);
                if (!slab) ent_out_of_memory();
                slabs.push_back(slab);
            }
            ++slabs_cut;
            slab_used = 0;
        }
        n = &slabs[slabs_cut - 1][slab_used++];
    }
    std::memset((void*)n, 0, sizeof *n);
    ent_set_twin(n, nullptr);
    n->deleted_step = -1;
    n->pick_cell = -1;
    live_nodes++;
    return n;
}

// Data blocks and pixel caches too large for their node but not larger than
// PIECE_MAX bytes are pieces cut from chunks, by sizes in steps of 8 bytes,
// without a heap block's head and rounding; a freed piece waits on the free
// list of its size.  The size of a piece is never stored: the node's counts
// give its data block's, cache_words its cache's, and both are those the
// piece was cut for until it is given back.  Like the slabs of nodes, the
// chunks stay when the last node goes and are cut again from the first;
// ent_store_trim keeps them too, as the heap kept the blocks they replace:
// the heap gives the pages of freed chunks back, and the next drawing read
// would take every page of its chunks in again.
namespace {
enum { PIECE_STEP = 8, PIECE_MAX = 2048, CHUNK_BYTES = 256 * 1024 };
std::vector<uint8_t*>& chunks = *new std::vector<uint8_t*>;
size_t chunks_cut;                // chunks[chunks_cut - 1] is the one being cut
size_t chunk_used = CHUNK_BYTES;  // bytes cut from it
void* free_pieces[PIECE_MAX / PIECE_STEP + 1];

int piece_sizes(int32_t bytes) { return (bytes + PIECE_STEP - 1) / PIECE_STEP; }

void* piece_new(int32_t bytes)
{
    if (bytes > PIECE_MAX) {
        void* block = std::malloc((size_t)bytes);
        if (!block) ent_out_of_memory();
        return block;
    }
    int k = piece_sizes(bytes);
    if (void* p = free_pieces[k]) {
        std::memcpy(&free_pieces[k], p, sizeof p);
        return p;
    }
    size_t size = (size_t)k * PIECE_STEP;
    if (chunk_used + size > CHUNK_BYTES) {
        if (chunks_cut == chunks.size()) {
            uint8_t* chunk = (uint8_t*)std::malloc(CHUNK_BYTES);
            if (!chunk) ent_out_of_memory();
            chunks.push_back(chunk);
        }
        ++chunks_cut;
        chunk_used = 0;
    }
    void* p = chunks[chunks_cut - 1] + chunk_used;
    chunk_used += size;
    return p;
}

void piece_free(void* p, int32_t bytes)
{
    if (!p) return;
    if (bytes > PIECE_MAX) {
        std::free(p);
        return;
    }
    int k = piece_sizes(bytes);
    std::memcpy(p, &free_pieces[k], sizeof p);
    free_pieces[k] = p;
}

// Both sizes on the same free list (or both heap blocks, resized in place).
bool piece_same(int32_t a, int32_t b)
{
    return (a > PIECE_MAX && b > PIECE_MAX) || (a <= PIECE_MAX && b <= PIECE_MAX && piece_sizes(a) == piece_sizes(b));
}
}  // namespace

static void node_give_back(EntityNode* n)
{
    n->older = free_nodes;
    free_nodes = n;
    if (--live_nodes == 0) {
        ent_undo_journal_empty();
        // Every piece has been given back with its node.
        free_nodes = nullptr;
        slabs_cut = 0;
        slab_used = SLAB_NODES;
        std::memset(free_pieces, 0, sizeof free_pieces);
        chunks_cut = 0;
        chunk_used = CHUNK_BYTES;
    }
}

void ent_store_trim()
{
    for (size_t k = slabs_cut; k < slabs.size(); ++k) std::free(slabs[k]);
    slabs.resize(slabs_cut);
}

// The bytes of a data block of ent_data_size that the layout uses: that
// size has one more when the text count is even, which the block need not
// hold (a line's 36 bytes then fit in the node).
static int32_t data_used(int32_t size) { return size & ~1; }

static int32_t node_data_size(const EntityNode* n)
{
    return ent_data_size(n->n_ints, n->n_text, n->n_reals, n->n_links);
}

uint8_t* ent_data_alloc(EntityNode* n, int32_t bytes)
{
    ent_data_release(n);
    bytes = data_used(bytes);
    if (bytes <= ENT_INLINE_DATA) {
        std::memset(n->data_inline, 0, sizeof n->data_inline);
        n->data_at = ENT_DATA_INLINE;
        return n->data_inline;
    }
    uint8_t* block = (uint8_t*)piece_new(bytes);
    std::memset(block, 0, (size_t)bytes);
    std::memcpy(n->data_inline, &block, sizeof block);
    n->data_at = ENT_DATA_FAR;
    return block;
}

void ent_data_release(EntityNode* n)
{
    if (n->data_at == ENT_DATA_FAR) piece_free(ent_data_bytes(n), data_used(node_data_size(n)));
    n->data_at = ENT_DATA_NONE;
}

uint16_t* ent_cache_reserve(EntityNode* n, int32_t words)
{
    const int32_t had = n->cache_words;
    uint16_t* block = had > ENT_INLINE_CACHE ? ent_cache(n) : nullptr;
    if (words <= ENT_INLINE_CACHE) {
        // The first words of a block that shrinks to fit are kept.
        if (block) std::memcpy(n->cache_inline, block, 2 * (size_t)words);
        piece_free(block, 2 * had);
        n->cache_words = words;
        return n->cache_inline;
    }
    if (block && had > PIECE_MAX / 2 && words > PIECE_MAX / 2) {
        uint16_t* c = (uint16_t*)std::realloc(block, 2 * (size_t)words);
        if (!c) ent_out_of_memory();
        block = c;
    } else if (!block || !piece_same(2 * had, 2 * words)) {
        uint16_t* c = (uint16_t*)piece_new(2 * words);
        int32_t kept = had < words ? had : words;
        if (kept > 0) std::memcpy(c, block ? block : n->cache_inline, 2 * (size_t)kept);
        piece_free(block, 2 * had);
        block = c;
    }
    std::memcpy(n->cache_inline, &block, sizeof block);
    n->cache_words = words;
    return block;
}

void ent_cache_release(EntityNode* n)
{
    if (n->cache_words > ENT_INLINE_CACHE) piece_free(ent_cache(n), 2 * n->cache_words);
    n->cache_words = 0;
}

int32_t ent_data_size(int n_ints, int n_text, int n_reals, int n_links)
{
    return n_text + 2 * (n_ints + 4 * n_reals + n_links) + 1;
}

EntityNode* ent_node_copy(const EntityNode* src)
{
    EntityNode* c = ent_node_new();
    ent_copy_head(c, src);
    c->n_ints = src->n_ints;
    c->n_text = src->n_text;
    c->n_reals = src->n_reals;
    c->n_links = src->n_links;
    std::memcpy(c->box, src->box, sizeof c->box);
    c->kind_mask = src->kind_mask;
    c->created_step = src->created_step;
    ent_undo_note(c, c->created_step);
    int32_t size = node_data_size(src);
    std::memcpy(ent_data_alloc(c, size), ent_data_bytes(src), (size_t)data_used(size));
    return c;
}

void ent_node_free(EntityNode* n)
{
    if (!n) return;
    scr_pick_index_remove(n);
    ent_cache_release(n);
    ent_data_release(n);
    ent_set_twin(n, nullptr);
    // A freed node is in no list and carries no step, whatever still notes it.
    n->list = ENT_LIST_NONE;
    n->created_step = n->deleted_step = INT32_MIN;
    node_give_back(n);
}

static EntityNode** head_of(int list)
{
    switch (list) {
    case ENT_LIST_MAIN: return &ent_list_head;
    case ENT_LIST_UNDO: return &ent_undo_head;
    case ENT_LIST_PENDING: return &ent_pending_head;
    default: return nullptr;
    }
}

static EntityNode** tail_of(int list)
{
    switch (list) {
    case ENT_LIST_MAIN: return &ent_list_tail;
    case ENT_LIST_UNDO: return &ent_undo_tail;
    case ENT_LIST_PENDING: return &ent_pending_tail;
    default: return nullptr;
    }
}

void ent_list_push(int list, EntityNode* n)
{
    EntityNode** head = head_of(list);
    EntityNode** tail = tail_of(list);
    if (!head || !n) return;
    if (n->list != ENT_LIST_NONE) ent_list_unlink(n);
    ent_list_changes++;
    n->newer = nullptr;
    n->older = *head;
    if (*head) (*head)->newer = n;
    *head = n;
    if (!*tail) *tail = n;
    n->list = (uint8_t)list;
    if (list == ENT_LIST_MAIN || list == ENT_LIST_UNDO) {
        if (order_counter == UINT32_MAX) ent_order_renumber();   // gives the head the highest
        else n->order = ++order_counter;
        scr_pick_index_reordered(n);
    }
}

void ent_list_unlink(EntityNode* n)
{
    if (!n) return;
    EntityNode** head = head_of(n->list);
    EntityNode** tail = tail_of(n->list);
    if (!head) return;
    ent_list_changes++;
    if (n->newer) n->newer->older = n->older;
    else *head = n->older;
    if (n->older) n->older->newer = n->newer;
    else *tail = n->newer;
    n->older = n->newer = nullptr;
    n->list = ENT_LIST_NONE;
}

void ent_order_renumber()
{
    uint32_t k = 0, u = 0;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) n->order = ++k;
    for (EntityNode* n = ent_undo_tail; n; n = n->newer) n->order = ++u;
    order_counter = k > u ? k : u;
    scr_pick_index_reordered_all();
}

// ---- kinds ------------------------------------------------------------------

int32_t ent_kind_mask(int type)
{
    int code = type & ENT_TYPE_MASK;
    int32_t k = 0;
    if (code >= 1 && code <= 10) k = 1 << (code - 1);
    else if (code == ENT_BLOCK) k = 0x4800;
    else if (code == ENT_GROUP) k = 0x5000;
    else if (code == ENT_ATTRIBUTE) k = 0x40;
    else if (code == 63) k = 1 << 30;
    if (type & ENT_MEMBER) {
        if (type & ENT_BLOCK_MEMBER) k |= 0x4800;
        else if (type & ENT_GROUP_MEMBER) k |= 0x5000;
    }
    return k;
}

int ent_is_head(const EntityNode* n) { return n && (n->type == ENT_BLOCK || n->type == ENT_GROUP); }

// ---- ent_add ----------------------------------------------------------------

static int code_stored(int code) { return (code >= 1 && code <= 8) || (code >= 10 && code <= 13) || code == 63; }

static int text_blank(const EntityRecord* e)
{
    int n = e->n_text > (int)ENT_MAX_TEXT ? (int)ENT_MAX_TEXT : (int)e->n_text;
    for (int i = 0; i < n; i++)
        if ((uint8_t)e->text[i] > 32) return 0;
    return 1;
}

static int counts_fit(const EntityRecord* e)
{
    return e->n_ints >= 0 && e->n_ints < ENT_MAX_INTS && e->n_text >= 0 && e->n_text < ENT_MAX_TEXT &&
           e->n_reals >= 0 && e->n_reals < ENT_MAX_REALS && e->n_links >= 0 && e->n_links < ENT_MAX_LINKS;
}

static int clamp_count(int v, int max)
{
    if (v < 0) return 0;
    return v > max ? max : v;
}

// A new data block for the node from the record's arrays, at the record's
// counts (already held within the record).
static void copy_in(EntityNode* n, const EntityRecord* e, int n_ints, int n_text, int n_reals, int n_links)
{
    ent_data_release(n);   // by the counts it was made for
    n->n_ints = (int16_t)n_ints;
    n->n_text = (int16_t)n_text;
    n->n_reals = (int16_t)n_reals;
    n->n_links = (int16_t)n_links;
    ent_data_alloc(n, node_data_size(n));
    std::memcpy(ent_data_bytes(n), e->ints, 2 * (size_t)n_ints);
    std::memcpy(ent_data_bytes(n) + 2 * ent_text_off(n), e->text, (size_t)n_text);
    std::memcpy(ent_data_bytes(n) + 2 * ent_reals_off(n), e->reals, 8 * (size_t)n_reals);
    std::memcpy(ent_data_bytes(n) + 2 * ent_links_off(n), e->links, 2 * (size_t)n_links);
}

int ent_add_refusal(const EntityRecord* e)
{
    const int type = e->type;
    const int code = type & ENT_TYPE_MASK;
    // 1. Degenerate lines and arcs (members, whose type words carry flag
    // bits, are not tested).
    if (type == ENT_LINE && e->n_reals == 4 &&
        geo_dist(e->reals[0], e->reals[1], e->reals[2], e->reals[3]) < geo_tol_point)
        return ENT_REFUSED;
    if (type == ENT_ARC && std::fabs(e->reals[4] - e->reals[3]) < geo_tol_a360) return ENT_REFUSED;
    // 3., 4. Type code and blank texts.
    if (!code_stored(code) || (type == ENT_TEXT && (e->n_text <= 0 || text_blank(e)))) return ENT_REFUSED;
    // 8. The first point within range.
    if (e->n_reals > 0 && (std::fabs(e->reals[0]) > COORD_LIMIT || std::fabs(e->reals[1]) > COORD_LIMIT))
        return ENT_REFUSED;
    // 9. Counts beyond the record (or below zero).
    if (!counts_fit(e)) return ENT_REFUSED_COUNTS;
    // No used real may be anything but a finite number: a NaN would pass
    // every range test above and poison boxes, caches and files.
    for (int i = 0; i < e->n_reals; i++)
        if (!std::isfinite(e->reals[i])) return ENT_REFUSED;
    return 0;
}

void ent_measure(EntityRecord* e)
{
    const int16_t flags = e->flags, colour = e->colour;
    e->flags = (int16_t)(e->flags & ~ENT_FLAG_OPEN_EDIT);
    e->colour = (int16_t)(e->colour & ~ENT_COLOUR_OPEN);
    scr_extents[0] = scr_extents[1] = BOX_UNSET;
    scr_extents[2] = scr_extents[3] = -BOX_UNSET;
    scr_track_ext = 1;
    scr_track_ext_next = 0;
    scr_output_on = 0;
    // An invisible attribute is measured as if it were visible.
    const int hidden_attr = (e->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE && e->n_ints >= 5 && e->ints[4] == 0;
    if (hidden_attr) e->ints[4] = 1;
    ent_draw_record(e);
    if (hidden_attr) e->ints[4] = 0;
    scr_output_on = 1;
    std::memcpy(e->box, scr_extents, sizeof e->box);
    scr_track_ext = 0;
    scr_track_ext_next = 0;
    e->flags = flags;
    e->colour = colour;
}

int ent_add(int draw_mode, int box_mode, EntityRecord* e)
{
    const int type = e->type;
    const int code = type & ENT_TYPE_MASK;
    if (int refused = ent_add_refusal(e)) {
        if (refused == ENT_REFUSED_COUNTS) {
            ent_message(MSG(1526), 0);
            sys_go_on = 0;
        }
        return -1;
    }

    // 2. The marks of the block or group open for editing stay off while
    // the entity is measured and drawn.
    const int16_t kept_flag = (int16_t)(e->flags & ENT_FLAG_OPEN_EDIT);
    const int16_t kept_colour = (int16_t)(e->colour & ENT_COLOUR_OPEN);
    e->flags = (int16_t)(e->flags & ~ENT_FLAG_OPEN_EDIT);
    e->colour = (int16_t)(e->colour & ~ENT_COLOUR_OPEN);
    auto restore = [&](EntityNode* n) {
        e->flags = (int16_t)(e->flags | kept_flag);
        e->colour = (int16_t)(e->colour | kept_colour);
        if (n) {
            n->flags = (int16_t)(n->flags | kept_flag);
            n->colour = (int16_t)(n->colour | kept_colour);
        }
    };
    // 5. Arcs in their normal form.
    if (code == ENT_ARC && e->n_reals >= 5) {
        ArcGeom a = {e->reals[0], e->reals[1], e->reals[2], e->reals[3], e->reals[4]};
        geo_arc_norm(&a);
        e->reals[2] = a.r;
        e->reals[3] = a.a0;
        e->reals[4] = a.a1;
    }
    // 6.
    if (box_mode == 2 && (e->box[0] > e->box[2] || e->box[1] > e->box[3])) box_mode = 1;
    // 7. Heads and hidden entities are never shown here; an invisible
    // attribute is measured as if it were visible.
    if (code == ENT_BLOCK || code == ENT_GROUP || (type & ENT_HIDDEN)) draw_mode = 0;
    int attr_shown_for_box = 0;
    if (code == ENT_ATTRIBUTE && e->n_ints >= 5 && e->ints[4] == 0 && box_mode == 1) {
        attr_shown_for_box = 1;
        draw_mode = 0;
    }

    // 10.
    if (ent_redo_count) ent_undo_branch();

    // 11., 12.
    EntityNode* n = ent_node_new();
    ent_copy_head(n, e);
    copy_in(n, e, e->n_ints, e->n_text, e->n_reals, e->n_links);
    ent_undo_stamp_created(n);
    n->kind_mask = ent_kind_mask(type);
    ent_list_push(ENT_LIST_MAIN, n);

    // 13.
    const int low = type & 0xFF;
    const int head = low == ENT_BLOCK || low == ENT_GROUP;
    if (!head && (box_mode == 1 || draw_mode != 0)) {
        if (box_mode == 1) {
            scr_extents[0] = scr_extents[1] = BOX_UNSET;
            scr_extents[2] = scr_extents[3] = -BOX_UNSET;
            scr_track_ext = 1;
            scr_track_ext_next = 0;
        }
        if (draw_mode == 0) scr_output_on = 0;
        if (attr_shown_for_box) e->ints[4] = 1;
        if (draw_mode == 1) {
            // The entity's own pen opens the cache, so its first word is
            // the pen it is drawn in.
            ent_set_record_pen(e);
            scr_cache_begin(n);
        }
        ent_draw_record(e);
        if (draw_mode == 1) scr_cache_end();
        if (attr_shown_for_box) e->ints[4] = 0;
        scr_output_on = 1;
        if (box_mode == 1) {
            std::memcpy(n->box, scr_extents, sizeof n->box);
            scr_track_ext = 0;
            scr_track_ext_next = 0;
        }
    }
    // 14.
    if (box_mode == 2) std::memcpy(n->box, e->box, sizeof n->box);
    else if (box_mode == 0 && !head) n->box[0] = n->box[1] = n->box[2] = n->box[3] = BOX_UNSET;
    // 15.
    if (head) {
        int r = blk_compute_bbox(n);
        if (r != 0) {
            restore(nullptr);
            drw_modified = 1;
            return r;
        }
    }
    // 16.
    restore(n);
    drw_modified = 1;
    return 0;
}

// ---- copies in and out ----------------------------------------------------------

void ent_get(EntityRecord* e, const EntityNode* n)
{
    std::memset(e, 0, sizeof *e);
    if (!n) return;
    ent_copy_head(e, n);
    e->n_ints = n->n_ints;
    e->n_text = n->n_text;
    e->n_reals = n->n_reals;
    e->n_links = n->n_links;
    std::memcpy(e->box, n->box, sizeof e->box);
    if (!ent_data_bytes(n)) return;
    std::memcpy(e->ints, ent_data_bytes(n), 2 * (size_t)clamp_count(n->n_ints, ENT_MAX_INTS));
    std::memcpy(e->text, ent_data_bytes(n) + 2 * ent_text_off(n), (size_t)clamp_count(n->n_text, ENT_MAX_TEXT));
    std::memcpy(e->reals, ent_data_bytes(n) + 2 * ent_reals_off(n), 8 * (size_t)clamp_count(n->n_reals, ENT_MAX_REALS));
    std::memcpy(e->links, ent_data_bytes(n) + 2 * ent_links_off(n), 2 * (size_t)clamp_count(n->n_links, ENT_MAX_LINKS));
}

void ent_put(const EntityRecord* e, EntityNode* n)
{
    if (!n) return;
    // Counts are taken as they come, but never beyond what the record holds.
    copy_in(n, e, clamp_count(e->n_ints, ENT_MAX_INTS), clamp_count(e->n_text, ENT_MAX_TEXT),
            clamp_count(e->n_reals, ENT_MAX_REALS), clamp_count(e->n_links, ENT_MAX_LINKS));
    ent_copy_head(n, e);
    std::memcpy(n->box, e->box, sizeof n->box);
}

// ---- ent_delete ---------------------------------------------------------------

void ent_delete(EntityNode* n, int single, int discard)
{
    if (!n) return;
    if (ent_redo_count) ent_undo_branch();
    if (ent_is_head(n) && !single && !ent_walk_active) {
        EntityNode* m = n;
        while (getb4(1, &m, OWNER_DELETE_RUN)) ent_delete(m, 1, discard);
        drw_modified = 1;
        return;
    }
    // Only a node of the entity list can be taken out of it.
    if (n->list != ENT_LIST_MAIN) return;
    if (n->state & ENT_ON_SCREEN) scr_cache_drop(n);
    n->state = 0;
    ent_list_unlink(n);
    if (discard) {
        ent_node_free(n);
    } else {
        ent_undo_stamp_deleted(n);
        ent_list_push(ENT_LIST_UNDO, n);
    }
    drw_modified = 1;
}

// ---- accessors ------------------------------------------------------------------

void ent_get_reals(const EntityNode* n, double* out, int count)
{
    if (!n || count <= 0) return;
    int k = count < n->n_reals ? count : n->n_reals;
    std::memcpy(out, ent_data_bytes(n) + 2 * ent_reals_off(n), 8 * (size_t)k);
    for (int i = k; i < count; i++) out[i] = 0;
}

void ent_set_reals(EntityNode* n, const double* in, int count)
{
    if (!n || count <= 0) return;
    int k = count < n->n_reals ? count : n->n_reals;
    std::memcpy(ent_data_bytes(n) + 2 * ent_reals_off(n), in, 8 * (size_t)k);
}

double ent_real(const EntityNode* n, int index)
{
    if (!n || index < 0 || index >= n->n_reals) return 0;
    double v;
    std::memcpy(&v, ent_data_bytes(n) + 2 * ent_reals_off(n) + 8 * index, 8);
    return v;
}

void ent_set_real(EntityNode* n, int index, double value)
{
    if (!n || index < 0 || index >= n->n_reals) return;
    std::memcpy(ent_data_bytes(n) + 2 * ent_reals_off(n) + 8 * index, &value, 8);
}

int16_t* ent_links(EntityNode* n) { return n ? (int16_t*)(ent_data_bytes(n) + 2 * ent_links_off(n)) : nullptr; }
int16_t* ent_data(EntityNode* n) { return n ? (int16_t*)ent_data_bytes(n) : nullptr; }

int ent_int(const EntityNode* n, int index)
{
    if (!n || index < 0 || index >= n->n_ints) return 0;
    return ((const int16_t*)ent_data_bytes(n))[index];
}

const char* ent_text(const EntityNode* n) { return n ? (const char*)ent_data_bytes(n) + 2 * ent_text_off(n) : ""; }

void ent_get_text(const EntityNode* n, char* buf)
{
    buf[0] = '\0';
    if (!n || n->n_text < 0 || n->n_text > 500) return;
    std::memcpy(buf, ent_text(n), (size_t)n->n_text);
    buf[n->n_text] = '\0';
}

void ent_text_first(char* buf, const EntityNode* n)
{
    buf[0] = '\0';
    if (!n || n->n_text <= 0) return;
    const char* t = ent_text(n);
    int len = clamp_count(n->n_text, ENT_MAX_TEXT);
    int i = 0;
    while (i < len && t[i]) {
        buf[i] = t[i];
        i++;
    }
    buf[i] = '\0';
}

void ent_text_last(char* buf, const EntityNode* n)
{
    buf[0] = '\0';
    if (!n || n->n_text <= 0) return;
    const char* t = ent_text(n);
    int len = clamp_count(n->n_text, ENT_MAX_TEXT);
    // The final NUL ends the text; the string wanted follows the NUL before it.
    int end = len - 1;
    while (end >= 0 && t[end]) end--;   // the final NUL (the last byte when the text ends properly)
    if (end < 0) return;
    int start = end - 1;
    while (start >= 0 && t[start]) start--;
    if (start < 0) return;   // one string only
    int k = 0;
    for (int i = start + 1; i < end && k < 79; i++) buf[k++] = t[i];
    buf[k] = '\0';
}

// ---- selection ------------------------------------------------------------------

static int unselect(int repaint)
{
    int had = ent_selected_count > 0;
    int cleared = 0;
    if (repaint) ent_true_colour = 1;
    for (EntityNode* n = ent_list_head; n && cleared < ent_selected_count; n = n->older) {
        if (!(n->state & ENT_SELECTED)) continue;
        n->state &= (uint16_t)~ENT_SELECTED;
        n->sel_tag = 0;
        cleared++;
        if (repaint) ent_repaint_cached(n, ent_true_colour);
    }
    ent_selected_count = 0;
    return had;
}

int ent_unselect_all() { return unselect(0); }
int ent_unselect_repaint() { return unselect(1); }

int ent_selection_forget()
{
    int had = ent_selected_count > 0;
    ent_selected_count = 0;
    return had;
}

void ent_store_start()
{
    scr_cache_install();
    drw_clear_model(8);
}
