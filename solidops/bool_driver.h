// The Boolean driver's preparation of two operands: the marks, the common
// box, the tolerance swap, one shared vertex pool for both, the per-vertex
// face index and the face sets; and the roll-back that gives both operands
// back as they were when a run fails.
#pragma once
#include <utility>
#include <vector>

#include "solidops/kernel/bool_kernel.h"

void bool_clear_marks(SolidRecord* solid, int mask);
// The target root's vertices become the pool of both; -1 out of memory (nothing changed).
int bool_share_pool(SolidRecord* target_root, SolidRecord* tool);
void bool_shift_face_indices(int32_t offset, MeshFace* faces);
// Enters the faces of solid's part chain into the index of pool (null: the
// solid's own root, whose index is made first).
int bool_index_faces(SolidRecord* solid, SolidRecord* pool);
void bool_free_work_lists(SolidRecord* root);
// The index of a pass's operands (the tool's faces in the target's pool),
// which may leave out the target's faces away from the common box; -1 out
// of memory.
int bool_index_pass(SolidRecord* target, SolidRecord* tool, const double* box);
// By vertex below the pool's base, whether the faces round it are all in
// root's index: null when they are round every vertex (no pass's index that
// left out faces away from the box).
const uint8_t* bool_index_near(const SolidRecord* root);
void bool_sweep_faces(SolidRecord* chain, int to_zero, int to_delete);
void bool_merge_pool(int ok, SolidRecord* target_root, SolidRecord* tool);

// The vertex each tool vertex merged into a target vertex goes to, by the
// first pair of the target root's map that names it.
class BoolMergeMap {
public:
    explicit BoolMergeMap(SolidRecord* target_root);
    bool empty() const { return to_.empty(); }
    // The vertex v goes to, or -1 when v was not merged.
    int32_t find(int32_t v) const;

private:
    std::vector<std::pair<int32_t, int32_t>> to_;
};

// The tolerances of one run.
struct BoolTolerances {
    double point, coarse, dist;
};
void bool_tolerances_swap(BoolTolerances* saved);
void bool_tolerances_restore(const BoolTolerances* saved);

// One pass of preparation and intersection on a tool and a target (any
// parts of their combinations): steps up to the face sets and the
// intersection phase.  prepared is 0 when the padded boxes do not meet (then
// nothing was changed and the tolerances are not swapped).
struct BoolPass {
    SolidRecord* tool;
    SolidRecord* target;
    double box[6];
    BoolTolerances saved;
    BoolFaceSet tool_set, target_set;
    int prepared;
    int result;
    int curves;                // intersection chains the phase found, -1 before it ran
    int contacts;              // contact segments it found, kept or discarded
    int32_t* surface_counts;   // of the parts, tool chain then target chain
};
int bool_pass_intersect(BoolPass* pass, int kind, int feature, SolidRecord* tool, SolidRecord* target);
// Undoes a pass that is not carried on: faces made are deleted, faces marked
// restored, the pool shrinks back, the tolerances return.
void bool_pass_roll_back(BoolPass* pass);
