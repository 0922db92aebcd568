// The entity store of the current drawing: every 2D entity is an EntityNode
// in one doubly linked list, newest first.  Commands fill an EntityRecord
// (core/util_entity.h) and hand it to ent_add, copy a node out with ent_get
// and write it back with ent_put; ent_delete moves a node to the undo list
// (ent_undo.h) or frees it.
//
// Owns EntityNode, the entity list, the undo list and the pending-edit list
// (their heads and tails), the store counters and the hook record EntHost.
// Promises:
//  - a node is in at most one of the three lists at any time (node->list
//    says which), and nodes are linked into the entity list at its head
//    only; node->order grows with every such link (and every link at the
//    head of the undo list), so along either list the orders fall from the
//    head to the tail (the pick index and undo rely on it; code that ever
//    relinks nodes in the middle calls ent_order_renumber);
//  - a node owns its data block and its pixel cache; freeing a node frees
//    both and takes it out of the pick index; nodes come from slabs of the
//    store, so that a walk along the list reads memory mostly in order, and
//    data blocks and caches too large for the node from chunks of the store
//    (an emptied store keeps its slabs until ent_store_trim, its chunks for
//    good);
//  - the data block holds the integers, the text padded to an even count,
//    the reals (8 bytes each, not 8-aligned: read them with ent_get_reals or
//    ent_real) and the link values, at the int16 offsets of the node;
//  - every change of the store sets drw_modified.
// Calls up into the user interface, the command loop and the 3D model go
// through ent_host; a null member does nothing (a message then goes to the
// error log).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/util_entity.h"

// Type word bits above the EntityType code.
enum {
    ENT_NESTED_HEAD = 0x80,      // a block or group head inside another block or group
    ENT_HIDDEN = 0x400,
    ENT_BLOCK_MEMBER = 0x800,
    ENT_GROUP_MEMBER = 0x1000,
    ENT_MEMBER = 0x4000,         // set together with 0x800 or 0x1000
    ENT_COLOUR_OPEN = 0x40,      // colour bit: the entity belongs to the block or group open for editing
    ENT_FLAG_OPEN_EDIT = 0x800,  // flags word: the same, for the editing commands
};

// Node state bits.
enum {
    ENT_ON_SCREEN = 0x0001,      // drawn with a valid pixel cache
    ENT_ASOC_MARK_A = 0x0004,
    ENT_ASOC_MARK_B = 0x0008,
    ENT_SELECTED = 0x0010,
    ENT_BACK_MARK = 0x4000,      // undo and redo: goes back to the entity list
    ENT_OUT_MARK = 0x8000,       // undo and redo: goes to the undo list
};

// Pending marks of a node.
enum {
    ENT_PEND_BIT1 = 0x01,
    ENT_PEND_INCLUDED = 0x02,
    ENT_PEND_CHOSEN = 0x04,
    ENT_PEND_DRAGGED = 0x08,     // set by the stretch commands while they drag: not picked
    ENT_PEND_CONTOUR = 0x10,     // an auxiliary line of the contour search
};

// Which list a node is in.
enum { ENT_LIST_NONE, ENT_LIST_MAIN, ENT_LIST_UNDO, ENT_LIST_PENDING };

// Small data blocks and caches (a line, a point) live inside the node, so
// that walks and replays touch one record per entity (a line's data is 36
// bytes, its cache six words); a larger one is a block of its own, whose
// address the node keeps in the same bytes.
enum { ENT_INLINE_DATA = 36, ENT_INLINE_CACHE = 6 };

// Where a node's data block is.
enum { ENT_DATA_NONE, ENT_DATA_INLINE, ENT_DATA_FAR };

// The node's bit fields share their word with the selection tag as GCC lays
// them out on every target (mingw's default layout gives the tag a word of
// its own).
#if defined(_WIN32) && defined(__GNUC__) && !defined(__clang__)
#define ENT_NODE_LAYOUT __attribute__((gcc_struct))
#else
#define ENT_NODE_LAYOUT
#endif

struct ENT_NODE_LAYOUT EntityNode {
    // Head: copy of the record's type word, colour, line type, level, flags
    // word and the counts (links at most ENT_MAX_LINKS: a byte holds them).
    int16_t type, colour, line_type, level, flags, n_ints, n_text, n_reals;
    int8_t n_links;
    uint8_t pending;          // ENT_PEND_* bits
    // What a replay of the caches reads of every node, in its first 48
    // bytes, with the cache of a short entity: a walk of a long list reads
    // one cache line a node.
    uint16_t state;
    int16_t px_box[4];        // canvas x0, y0, x1, y1 of the cached image
    int32_t cache_words;      // of the owned pixel cache; 0 when none (ent_cache)
    uint16_t cache_inline[ENT_INLINE_CACHE];
    int32_t kind_mask;
    double box[4];            // xmin, ymin, xmax, ymax; all 1e38 while not known
    EntityNode* older;
    EntityNode* newer;
    // Place in the pick index (cell -1 when not indexed, -2 while counted
    // into a held index; the index has fewer than 2^17 cells and a cell
    // fewer than 2^23 nodes), the list and where the data block is, with
    // the selection tag in one word.
    int64_t pick_cell : 18;
    int64_t pick_slot : 24;
    int64_t list : 3;         // ENT_LIST_*
    int64_t data_at : 3;      // ENT_DATA_*
    int16_t sel_tag;
    // The store's stamp of the last link at the head of the entity list
    // (the list is renumbered before the stamps run out).
    uint32_t order;
    int32_t created_step;
    int32_t deleted_step;     // -1 while current
    // The owned data block (ent_data_bytes), or the address of one: 4-aligned,
    // for the data's int16 fields (the reals are copied out, the address too).
    uint8_t data_inline[ENT_INLINE_DATA];
};
// A drawing holds a million nodes: laid out without holes.
static_assert(sizeof(void*) != 8 || (sizeof(EntityNode) == 152 && offsetof(EntityNode, box) == 48 &&
                                     offsetof(EntityNode, data_inline) == 116),
              "EntityNode has grown");

// The node's pixel cache, null when none.
inline const uint16_t* ent_cache(const EntityNode* n)
{
    if (n->cache_words <= 0) return nullptr;
    if (n->cache_words <= ENT_INLINE_CACHE) return n->cache_inline;
    const uint16_t* block;
    __builtin_memcpy(&block, n->cache_inline, sizeof block);
    return block;
}
inline uint16_t* ent_cache(EntityNode* n) { return const_cast<uint16_t*>(ent_cache((const EntityNode*)n)); }

// The node's data block, null when none.
inline const uint8_t* ent_data_bytes(const EntityNode* n)
{
    if (n->data_at == ENT_DATA_INLINE) return n->data_inline;
    if (n->data_at == ENT_DATA_NONE) return nullptr;
    const uint8_t* block;
    __builtin_memcpy(&block, n->data_inline, sizeof block);
    return block;
}
inline uint8_t* ent_data_bytes(EntityNode* n) { return const_cast<uint8_t*>(ent_data_bytes((const EntityNode*)n)); }

// Where the text, the reals and the links start in the data block, in int16
// units: they follow from the counts, so the node does not keep them.
inline int ent_text_off(const EntityNode* n) { return n->n_ints; }
inline int ent_reals_off(const EntityNode* n) { return n->n_ints + (n->n_text + 1) / 2; }
inline int ent_links_off(const EntityNode* n) { return ent_reals_off(n) + 4 * n->n_reals; }

// The entity list, newest first, and the undo list.
extern EntityNode* ent_list_head;
extern EntityNode* ent_list_tail;
extern EntityNode* ent_undo_head;
extern EntityNode* ent_undo_tail;
// Counts every link and unlink of a node on any list: a walk that keeps
// the nodes of a list between two walks knows the list unchanged while it
// and the list's ends stay the same.
extern uint64_t ent_list_changes;

extern int32_t ent_selected_count;
extern int32_t ent_undo_step;      // current undo step
extern int32_t ent_undo_pos;       // last step applied after undo or redo
extern int32_t ent_redo_count;     // steps that can be redone
extern int32_t ent_undo_moves;     // undo and redo operations done
extern uint8_t drw_modified;       // set by every change of the store
extern uint8_t ent_walk_active;    // a getb2, getb5 or getb6 walk runs
extern uint8_t drw_loading;        // a drawing file is being read
extern int32_t blk_open_kind;      // 0 none, 1 a block, 2 a group open for editing
extern EntityNode* blk_open_head;

// Calls into the layers above the drawing model, filled by the program.
struct EntHost {
    void (*message)(const char* text, int mode);   // 1 prompt line and one key; 0 a message dialog
    void (*clear_area)();                          // clear the drawing area to its background
    void (*close_dialogs)();                       // close every dialog above the fixed panels
    void (*draw_grid)();                           // the grid of the drawing area
    void (*draw_grid_area)(const double* world);   // the grid over a world rectangle x0, y0, x1, y1
    // The per-command reset of the input, tracking, dialog and 3D hover
    // state that the layers above own (run by drw_reset_transient).
    void (*reset_transient)();
    int (*view_3d)();                              // 1 while the 3D view is shown
    void (*undo_3d)(int redo);                     // undo or redo one 3D step
    void (*clear_3d)();                            // empty the 3D model
    void (*close_symbols)();                       // write and free the symbol library
    void (*release_ui)();                          // release the user interface at program end
    void (*release_above)();                       // level table and drawing slots at program end
};
extern EntHost ent_host;

// Installs the store's recorder of pixel caches and marks into the output
// routing and the view's cache and mark seams, then empties the entity and
// undo lists (start-up steps 14 and 19; tests call it before they store).
void ent_store_start();

// 0 stored as the new head; -1 refused; 1 or 2 when a block or group head's
// member run is broken (the head was dissolved again).
//   draw_mode: 0 no drawing, 1 draw and record the pixel cache, other
//   values draw without recording; box_mode: 0 leave the box unset, 1
//   compute it, 2 take the record's (computed when it is inverted).
int ent_add(int draw_mode, int box_mode, EntityRecord* e);
// Whether ent_add would refuse the record, tested before it stores or
// shows anything: 0 taken, else why (for ENT_REFUSED_COUNTS ent_add shows
// message 1526 and ends the command).
enum { ENT_REFUSED = 1, ENT_REFUSED_COUNTS = 2 };
int ent_add_refusal(const EntityRecord* e);
// The box ent_add computes for the record (box_mode 1), into e->box: the
// record drawn with the output off, nothing stored.
void ent_measure(EntityRecord* e);
void ent_get(EntityRecord* e, const EntityNode* node);   // null node: all zero
void ent_put(const EntityRecord* e, EntityNode* node);   // null node: nothing
// single: this node only (a head otherwise takes its run along); discard:
// free it instead of keeping it for undo.
void ent_delete(EntityNode* node, int single, int discard);

void ent_get_reals(const EntityNode* node, double* out, int n);
void ent_set_reals(EntityNode* node, const double* in, int n);
double ent_real(const EntityNode* node, int index);      // 0 outside the used reals
void ent_set_real(EntityNode* node, int index, double value);
int16_t* ent_links(EntityNode* node);
int16_t* ent_data(EntityNode* node);                     // the integers come first
int ent_int(const EntityNode* node, int index);          // 0 outside the used integers
const char* ent_text(const EntityNode* node);            // the text bytes in the data block
// Copies the text bytes and ends them with a NUL (buffer of ENT_MAX_TEXT + 1
// bytes); a text count outside 0..500 gives an empty string.
void ent_get_text(const EntityNode* node, char* buf);
void ent_text_first(char* buf, const EntityNode* node);  // buffer of ENT_MAX_TEXT + 1 bytes
void ent_text_last(char* buf, const EntityNode* node);   // at most 79 characters and a NUL

int ent_unselect_all();        // 1 when any were selected
int ent_unselect_repaint();
int ent_selection_forget();    // 1 when the count was positive

// Kind mask of an entity by its type word (selection filters).
int32_t ent_kind_mask(int type);
int ent_is_head(const EntityNode* node);   // type word exactly ENT_BLOCK or ENT_GROUP

// Copies the head fields a command may change in place (type word, colour,
// line type, level, flags word) between records and nodes.
template <class To, class From> inline void ent_copy_head(To* to, const From* from)
{
    to->type = from->type;
    to->colour = from->colour;
    to->line_type = from->line_type;
    to->level = from->level;
    to->flags = from->flags;
}

// List primitives of the store's modules.
void ent_list_push(int list, EntityNode* node);   // at the head of that list
void ent_list_unlink(EntityNode* node);           // out of whichever list holds it
void ent_order_renumber();
EntityNode* ent_node_new();                       // zeroed; fatal when out of memory
// Where new slabs of nodes come from when set (a converter fills it from a
// thread that has already touched their pages): a block of ent_slab_bytes()
// from std::malloc, or null to take one from std::malloc here.
extern void* (*ent_slab_source)();
size_t ent_slab_bytes();
// Gives back the node slabs that no node has been cut from since the store
// was last empty (an emptied store keeps its slabs for the next drawing).
void ent_store_trim();
// A data block of ent_data_size of the node's counts, zeroed, in place of
// the one it had; the store gives a block back by the counts it was made
// for, so the counts change only together with the block.
uint8_t* ent_data_alloc(EntityNode* node, int32_t bytes);
void ent_data_release(EntityNode* node);
// Room for a cache of words (> 0), kept or moved; the node's cache_words
// becomes words.
uint16_t* ent_cache_reserve(EntityNode* node, int32_t words);
void ent_cache_release(EntityNode* node);
EntityNode* ent_node_copy(const EntityNode* src); // head, box, kind, steps and data
// The pending-edit partner of a node (ent_model.h), kept beside the nodes
// since few have one at any time; null when none.
EntityNode* ent_twin(const EntityNode* node);
void ent_set_twin(EntityNode* node, EntityNode* twin);
void ent_node_free(EntityNode* node);             // with its data block and pixel cache
int32_t ent_data_size(int n_ints, int n_text, int n_reals, int n_links);
void ent_message(int number, int mode);           // through ent_host.message
[[noreturn]] void ent_out_of_memory();
