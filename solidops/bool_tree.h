// Combined solids: the ids that tie the parts of a combination together, the
// construction links, the part chain, and the replay of the construction
// tree after edits, file reading and undo; taking a combination apart;
// marking and pruning of trees.
//
// Field names: the tree id of a part is SolidRecord.combo, the id of the
// combination as last evaluated combo_work, its root's id root_id_work, the
// own id of the tree root root_id; the work word op_word4, the chain index
// op_word1.  Link words: flags (the kind, 0x40 operand subtree), operand_id,
// word3 (0x1 the point is valid, 0x4 operand dropped), point, operand.
//
// Owns bool_progress_preset.  Promises: an evaluation resets the evaluated
// ids and the chain of every part of the tree and builds them again; a
// failed one leaves the parts reset for the caller to dissolve or restore;
// the changes a replay makes for good are recorded in the 3D undo journal.
#pragma once
#include <cstdint>

#include "solid3d/model/sol_record.h"

struct SolidGroup;

// Work word bits (op_word4).
enum {
    BW_QUEUED = 0x1, BW_RESOLVED = 0x4, BW_DISPLAY_DUE = 0x8, BW_MARKED = 0x10, BW_EVAL_FAILED = 0x800,
};
// tree_flags bits of the combined solids.
enum {
    BT_IN_ROOT_POOL = 0x1, BT_SPLIT_TOP = 0x10, BT_LEFT_ALONE = 0x20, BT_SCRATCH = 0x40000,
    BT_VANISHED = 0x80000,
};
// Link word bits.
enum { BL_SUBTREE = 0x40, BL_KIND_MASK = 0x3f, BL_POINT = 0x1, BL_DROPPED = 0x4 };

inline int32_t& bool_work_flags(SolidRecord* s) { return s->op_word4; }
inline int32_t& bool_scan_flags(SolidRecord* s) { return s->op_word6; }
inline int32_t& bool_chain_index(SolidRecord* s) { return s->op_word1; }

struct BoolEvalRequest {
    SolidRecord* part;
    int drop_display;
    int progress;
    int clear_scratch;
};

// A total for the next progress of an evaluation (0: none).
extern int bool_progress_preset;

// -1 failure, 1 success, 2 success after operands were dropped.
int bool_eval_tree(const BoolEvalRequest* request);
int bool_rebuild_solid(SolidRecord* part, int32_t tree_id, int dissolve_on_failure, int progress,
                       int sync_copies, int* out_merge_result);
void bool_rebuild_all(SolidRecord* stop_solid, SolidGroup* stop_group, int selected_only, int progress);
void bool_dissolve(SolidRecord* part);
// The selected parts of combinations cut out of their trees, what is left
// evaluated again (bool_delete.cpp); 1 when some combination could not be
// evaluated without them and stays whole, its parts marked state_flags
// 0x10 and unselected; *note_copies set when a root left standing alone was
// one of identical copies.
int bool_delete_parts(int* note_copies);
void bool_part_clear_links(SolidRecord* part, int clear_next, int reset_root);
int bool_count_operands(SolidRecord* part);
void bool_progress_begin(int n);
// Steps the progress of an evaluation by one Boolean; 1 when Stop was asked.
int bool_progress_tick();
void bool_progress_end();
void bool_resolve_links(SolidRecord* part);
SolidRecord* bool_find_solid_by_id(int32_t id);
void bool_append_chain(SolidRecord* chain, SolidRecord* tail_chain);
void bool_drop_display(SolidRecord* part, int32_t tree_id);
void bool_refresh_display();
// The display bits of the list left as a refresh leaves them, nothing drawn.
void bool_forget_display();
int bool_relink_chain(SolidRecord* part);
void bool_relink_variants(SolidRecord* part);
int bool_commit_tree(SolidRecord* root);
// Orders the part chain by evaluation order from node; -1 when a partner
// link has no operand.
int grp_chain_walk(SolidRecord* node);

// Marking and pruning.
void bool_mark_subtree(SolidRecord* part);
void bool_mark_subtree_ex(SolidRecord* part, int depth);
void bool_keep_unmarked_links(SolidRecord* part, int* out_bits, int depth);
void bool_split_off_unmarked(SolidRecord* part, int* out_bits, int32_t top_id, int32_t tree_id, int depth);
void bool_keep_marked_links(SolidRecord* part, int depth);
void bool_split_off_marked(SolidRecord* part, int32_t top_id, int32_t combo, int depth);

// Fills the entries of the solid modeller's host record that the combined
// solids and the interference check own.
void bool_host_install();


