// The preparation of a Boolean: both operands on one vertex pool with a face
// index per vertex, their face sets against the common box, the intersection
// phase, and the roll-back of a run that fails.
#include "solidops/bool_driver.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "model2d/geo_kernel.h"
#include "solid3d/input/sol_hover.h"

void bool_clear_marks(SolidRecord* solid, int mask)
{
    if (!solid->vertex_marks) return;
    for (int i = 0; i < solid->vertex_count; i++) solid->vertex_marks[i] &= (uint8_t)mask;
}

void bool_shift_face_indices(int32_t offset, MeshFace* faces)
{
    for (MeshFace* f = faces ? faces->next : nullptr; f; f = f->next) {
        for (int i = 0; i < f->n_vertices; i++) f->vertex_index[i] += offset;
        if ((f->flags & FACE_TESS_DONE) && f->triangles && f->triangles[0] > 0) {
            // runs {code, index..., -1}, ended by 0
            int32_t* t = f->triangles;
            int32_t n = t[0];
            int i = 1;
            while (i < n && t[i] != 0) {
                i++;   // code
                while (i < n && t[i] != -1) t[i++] += offset;
                i++;
            }
        }
    }
}

static void shift_chain(SolidRecord* root, int32_t offset)
{
    for (SolidRecord* p = root; p; p = p->next_part) bool_shift_face_indices(offset, p->faces);
}

int bool_share_pool(SolidRecord* target_root, SolidRecord* tool)
{
    SolidRecord* tr = sol_root_of(tool);
    free(target_root->bool_pairs);
    target_root->bool_pairs = nullptr;
    bool_map_count(target_root) = 0;
    int32_t base = target_root->vertex_count;
    bool_pool_base(target_root) = base;
    if (bool_pool_reserve(target_root, base + tr->vertex_count) != 0) return -1;
    if (tr->vertex_count > 0) {
        memcpy(target_root->vertices + base, tr->vertices, sizeof(Point3D) * (size_t)tr->vertex_count);
        memcpy(target_root->vertex_marks + base, tr->vertex_marks, (size_t)tr->vertex_count);
    }
    target_root->vertex_count = base + tr->vertex_count;
    bool_pool_base(tr) = base;
    shift_chain(tr, base);
    bool_clear_marks(target_root, ~(BV_DISCARD | BV_ON_CUT));
    return 0;
}

// The face lists of a pool's index share blocks, laid out by the number of
// faces at each vertex when the faces are entered; a list that outgrows its
// room moves to a block of its own (BoolWork.capacity above 0; a list in a
// shared block has its room as a negative capacity).
struct IndexBlocks {
    MeshFace** first = nullptr;   // of the pool's own faces
    size_t first_size = 0;
    size_t work_size = 0;         // of the pool's BoolWork array
    std::vector<MeshFace**> more; // of the faces entered after them
};
static std::unordered_map<const SolidRecord*, IndexBlocks> index_blocks;

// The largest block of each kind given back, kept for the next index: a
// run makes and drops several indexes of much the same size, and a
// combination's grow with every Boolean.  A new block has the room of the
// power of two at or above the size asked for (*room), so that the next
// ones fit into it: big blocks made and dropped one after the other would
// leave the heap ever more holes to search.
struct SpareBlock {
    void* block = nullptr;
    size_t size = 0;
    void* take(size_t n, size_t* room)
    {
        if (block && size >= n) {
            void* b = block;
            *room = size;
            block = nullptr;
            return b;
        }
        size_t r = 64;
        while (r < n) r *= 2;
        *room = r;
        return malloc(r);
    }
    void give(void* b, size_t n)
    {
        if (!b) return;
        if (block && size >= n) {
            free(b);
            return;
        }
        free(block);
        block = b;
        size = n;
    }
};
static SpareBlock spare_work, spare_faces;

template <typename Fn> static void each_indexed_corner(SolidRecord* top, int32_t n_vertices, Fn fn)
{
    for (SolidRecord* p = top; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
            if (f->bool_state == BF_REPLACED) continue;
            for (int i = 0; i < f->n_vertices; i++) {
                int32_t v = f->vertex_index[i];
                if (v >= 0 && v < n_vertices) fn(v, f);
            }
        }
}

// Room in a shared block for the corners at every vertex whose list cannot
// take them (the kept faces of the chain from top); false out of memory.
static bool make_room(SolidRecord* pool, SolidRecord* top)
{
    const int32_t n = pool->vertex_count;
    static std::vector<int32_t> need, touched;
    need.assign((size_t)n, 0);
    touched.clear();
    each_indexed_corner(top, n, [&](int32_t v, MeshFace*) {
        if (need[(size_t)v]++ == 0) touched.push_back(v);
    });
    size_t extra = 0;
    auto grown = [&](int32_t v) {
        const BoolWork& w = pool->bool_work[v];
        const int room = w.capacity < 0 ? -w.capacity : w.capacity;
        const int want = w.count + need[(size_t)v];
        return want > room && want <= INT16_MAX ? want : 0;
    };
    for (int32_t v : touched) extra += (size_t)grown(v);
    if (!extra) return true;
    MeshFace** block = (MeshFace**)malloc(sizeof(MeshFace*) * extra);
    if (!block) return false;
    index_blocks[pool].more.push_back(block);
    for (int32_t v : touched) {
        const int want = grown(v);
        if (!want) continue;
        BoolWork& w = pool->bool_work[v];
        if (w.count) memcpy(block, w.faces, sizeof(MeshFace*) * (size_t)w.count);
        if (w.capacity > 0) free(w.faces);
        w.faces = block;
        w.capacity = (int16_t)-want;
        block += want;
    }
    return true;
}

// The index a pass makes of its operands may leave out the target's faces
// that have no corner near the operands' common box: the faces round a vertex
// near it are all there, in the order a whole index has them; the faces round
// the target's vertices further out are seldom looked up (at an edge or a
// contact being followed there), and the index is made whole the first time
// one is.
struct PassIndex {
    SolidRecord* root = nullptr;   // the target of a partial index, else null
    int32_t base = 0;              // the target's own vertices lie below it
    std::vector<uint8_t> near;     // by vertex below base: its faces all in the index
    std::vector<MeshFace*> faces;  // the target's faces and the tool's as the pass began
};
static PassIndex pass_index;

// Enters face f into the list of vertex v: in the list's room in the shared
// block while it has room, else in a list of its own; false out of memory.
static bool enter_face(SolidRecord* pool, int32_t v, MeshFace* f)
{
    BoolWork& w = pool->bool_work[v];
    if (w.capacity < 0 && w.count < -w.capacity) {
        w.faces[w.count++] = f;
        return true;
    }
    return bool_vertex_face_add(pool, v, f) == 0;
}

// The index of pool over the faces given, in their order, the vertex marks
// left as they are; -1 out of memory.  The faces are walked twice, to count
// the corners at each vertex and then to enter them.  The pool's arrays are
// given their room first when reserve is set (they may move then).
static int index_of(SolidRecord* pool, const std::vector<MeshFace*>& faces, bool reserve)
{
    const int32_t n = pool->vertex_count;
    bool_free_work_lists(pool);
    if (reserve && bool_pool_reserve(pool, n) != 0) return -1;
    size_t work_size = 0;
    pool->bool_work = (BoolWork*)spare_work.take(sizeof(BoolWork) * (size_t)bool_pool_room(n), &work_size);
    if (!pool->bool_work) return -1;
    auto each_corner = [&faces, n](auto fn) {
        for (MeshFace* f : faces)
            for (int i = 0; i < f->n_vertices; i++) {
                const int32_t v = f->vertex_index[i];
                if (v >= 0 && v < n) fn(v, f);
            }
    };
    static std::vector<int32_t> counts;
    counts.assign((size_t)n, 0);
    int32_t* count = counts.data();
    size_t total = 0;
    each_corner([&](int32_t v, MeshFace*) {
        if (count[v] < INT16_MAX) count[v]++, total++;
    });
    size_t first_size = 0;
    MeshFace** block = total ? (MeshFace**)spare_faces.take(sizeof(MeshFace*) * total, &first_size) : nullptr;
    if (total && !block) {
        free(pool->bool_work);
        pool->bool_work = nullptr;
        return -1;
    }
    IndexBlocks& blocks = index_blocks[pool];
    free(blocks.first);
    for (MeshFace** b : blocks.more) free(b);
    blocks = IndexBlocks{};
    blocks.first = block;
    blocks.first_size = first_size;
    blocks.work_size = work_size;
    MeshFace** at = block;
    for (int32_t i = 0; i < n; i++) {
        BoolWork& w = pool->bool_work[i];
        w.count = 0;
        w.faces = count[i] ? at : nullptr;
        w.capacity = (int16_t)-count[i];
        at += count[i];
    }
    bool failed = false;
    each_corner([&](int32_t v, MeshFace* f) {
        if (!failed && !enter_face(pool, v, f)) failed = true;
    });
    return failed ? -1 : 0;
}

int bool_index_faces(SolidRecord* solid, SolidRecord* pool)
{
    SolidRecord* top = sol_root_of(solid);
    if (!pool) {
        static std::vector<MeshFace*> faces;
        faces.clear();
        for (SolidRecord* p = top; p; p = p->next_part)
            for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next)
                if (f->bool_state != BF_REPLACED) faces.push_back(f);
        const int32_t n = top->vertex_count;
        if (index_of(top, faces, true) != 0) return -1;
        uint8_t* marks = top->vertex_marks;
        for (int32_t i = 0; i < n; i++) marks[i] &= (uint8_t)~BV_IN_USE;
        for (MeshFace* f : faces)
            for (int i = 0; i < f->n_vertices; i++) {
                const int32_t v = f->vertex_index[i];
                if (v >= 0 && v < n) marks[v] |= BV_IN_USE;
            }
        return 0;
    }
    // The tool's faces into the target's pool: the lists they join are made
    // room for.
    const int32_t n = pool->vertex_count;
    if (pool->bool_work && !make_room(pool, top)) return -1;
    uint8_t* marks = pool->vertex_marks;
    bool failed = false;
    each_indexed_corner(top, n, [&](int32_t v, MeshFace* f) {
        if (failed) return;
        if (!enter_face(pool, v, f)) failed = true;
        else marks[v] |= BV_IN_USE;
    });
    return failed ? -1 : 0;
}

// The whole index of a partial one: over every face the pass began with.
// The pool's arrays have their room (the pass reserved it) and stay where
// they are: the pass's steps hold them.
static int make_whole()
{
    SolidRecord* root = pass_index.root;
    pass_index.root = nullptr;
    return index_of(root, pass_index.faces, false);
}

int bool_index_pass(SolidRecord* target, SolidRecord* tool, const double* box)
{
    SolidRecord* tr = sol_root_of(target);
    const int32_t n = tr->vertex_count, base = bool_pool_base(tr);
    // One partial index at a time: another's is made whole.
    if (pass_index.root && pass_index.root != tr && make_whole() != 0) return -1;
    bool_free_work_lists(tr);
    if (base < 0 || base > n) {
        if (bool_index_faces(tr, nullptr) != 0 || bool_index_faces(tool, tr) != 0) return -1;
        return 0;
    }
    // Near: within the box widened by a tenth of its size each way.
    double lo[3], hi[3];
    for (int j = 0; j < 3; j++) {
        const double wide = (box[j + 3] - box[j]) / 10;
        lo[j] = box[j] - wide;
        hi[j] = box[j + 3] + wide;
    }
    pass_index.near.resize((size_t)base);
    const Point3D* vx = tr->vertices;
    for (int32_t i = 0; i < base; i++)
        pass_index.near[(size_t)i] = vx[i].x >= lo[0] && vx[i].x <= hi[0] && vx[i].y >= lo[1] && vx[i].y <= hi[1] &&
                                     vx[i].z >= lo[2] && vx[i].z <= hi[2];
    // The marks of the vertices in use as a whole index sets them.
    uint8_t* m = tr->vertex_marks;
    for (int32_t i = 0; i < n; i++) m[i] &= (uint8_t)~BV_IN_USE;
    static std::vector<MeshFace*> kept;
    kept.clear();
    pass_index.faces.clear();
    bool whole = false;
    SolidRecord* chains[2] = {tr, sol_root_of(tool)};
    for (int c = 0; c < 2; c++)
        for (SolidRecord* p = chains[c]; p; p = p->next_part)
            for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
                if (f->bool_state == BF_REPLACED) continue;
                pass_index.faces.push_back(f);
                bool keep = c == 1;
                for (int i = 0; i < f->n_vertices; i++) {
                    const int32_t v = f->vertex_index[i];
                    if (v < 0 || v >= n) continue;
                    m[v] |= BV_IN_USE;
                    if (v >= base) {
                        // A target's face on the tool's vertices: the index is whole.
                        if (c == 0) whole = true;
                        keep = true;
                    } else if (pass_index.near[(size_t)v]) {
                        keep = true;
                    }
                }
                if (keep) kept.push_back(f);
            }
    if (whole) return index_of(tr, pass_index.faces, true);
    if (index_of(tr, kept, true) != 0) return -1;
    pass_index.root = tr;
    pass_index.base = base;
    return 0;
}

const BoolWork* bool_faces_round(SolidRecord* root, int32_t v)
{
    if (pass_index.root == root && v >= 0 && v < pass_index.base && !pass_index.near[(size_t)v] && make_whole() != 0)
        return nullptr;
    return root->bool_work && v >= 0 && v < root->vertex_count ? &root->bool_work[v] : nullptr;
}

const uint8_t* bool_index_near(const SolidRecord* root)
{
    return pass_index.root == root ? pass_index.near.data() : nullptr;
}

size_t bool_work_room(const SolidRecord* root)
{
    auto at = index_blocks.find(root);
    return at != index_blocks.end() ? at->second.work_size : 0;
}

void bool_work_room_set(const SolidRecord* root, size_t bytes)
{
    auto at = index_blocks.find(root);
    if (at != index_blocks.end()) at->second.work_size = bytes;
}

void bool_free_work_lists(SolidRecord* root)
{
    if (pass_index.root == root) pass_index.root = nullptr;
    if (!root->bool_work) return;
    for (int i = 0; i < root->vertex_count; i++)
        if (root->bool_work[i].capacity > 0) free(root->bool_work[i].faces);
    auto blocks = index_blocks.find(root);
    if (blocks == index_blocks.end()) {
        free(root->bool_work);
    } else {
        spare_work.give(root->bool_work, blocks->second.work_size);
        spare_faces.give(blocks->second.first, blocks->second.first_size);
        for (MeshFace** b : blocks->second.more) free(b);
        index_blocks.erase(blocks);
    }
    root->bool_work = nullptr;
}

void bool_sweep_faces(SolidRecord* chain, int to_zero, int to_delete)
{
    for (SolidRecord* p = sol_root_of(chain); p; p = p->next_part) {
        if (!p->faces) continue;
        MeshFace* prev = p->faces;
        for (MeshFace* f = prev->next; f;) {
            MeshFace* n = f->next;
            if (f->bool_state == BF_KEPT_NEW) f->bool_state = BF_MADE;
            if (f->bool_state == to_zero) f->bool_state = BF_ORDINARY;
            if (f->bool_state == to_delete) {
                prev->next = n;
                mesh_face_free(f);
            } else prev = f;
            f = n;
        }
    }
}

static void shrink_pool(SolidRecord* root, int32_t n)
{
    root->vertex_count = n;
    if (n > 0) {
        Point3D* v = (Point3D*)realloc(root->vertices, sizeof(Point3D) * (size_t)n);
        if (v) root->vertices = v;
        uint8_t* m = (uint8_t*)realloc(root->vertex_marks, (size_t)n);
        if (m) root->vertex_marks = m;
    }
}

void bool_merge_pool(int ok, SolidRecord* target_root, SolidRecord* tool)
{
    SolidRecord* tr = sol_root_of(tool);
    target_root->tree_flags &= ~0x1u;
    if (ok) {
        if (!target_root->combo) target_root->combo = sol_next_combo++;
        target_root->combo_work = target_root->combo;
        const BoolMergeMap merged(target_root);
        for (SolidRecord* p = tr; p; p = p->next_part) {
            if (!merged.empty())
                for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
                    if (f->bool_state == BF_REPLACED) continue;
                    for (int i = 0; i < f->n_vertices; i++) {
                        int32_t to = merged.find(f->vertex_index[i]);
                        if (to >= 0) f->vertex_index[i] = to;
                    }
                }
            if (!(p->tree_flags & 0x1u) && p != target_root) {
                free(p->vertices);
                free(p->vertex_marks);
                bool_free_work_lists(p);
                p->vertices = nullptr;
                p->vertex_marks = nullptr;
                p->tree_flags |= 0x1u;
                p->vertex_count = 0;
            }
        }
        SolidRecord* chains[2] = {tr, target_root};
        for (SolidRecord* c : chains)
            for (SolidRecord* p = c; p; p = p->next_part) {
                p->root = target_root;
                p->combo = p->combo_work = target_root->combo_work;
                p->root_id_work = p->root_id = target_root->id;
                bool_pool_base(p) = 0;
            }
    } else {
        bool_free_work_lists(target_root);
        shrink_pool(target_root, bool_pool_base(target_root));
        shift_chain(tr, -bool_pool_base(tr));
        for (SolidRecord* p = tr; p; p = p->next_part) bool_pool_base(p) = 0;
        bool_pool_base(tr) = 0;
    }
    free(target_root->bool_pairs);
    target_root->bool_pairs = nullptr;
    bool_map_count(target_root) = 0;
    bool_pool_base(target_root) = 0;
    target_root->root = target_root;
}

BoolMergeMap::BoolMergeMap(SolidRecord* target_root)
{
    const int32_t n = target_root->bool_pairs ? bool_map_count(target_root) : 0;
    for (int32_t k = 0; k < n; k++) to_.push_back({target_root->bool_pairs[2 * k], target_root->bool_pairs[2 * k + 1]});
    // By vertex, the earlier pair first.
    std::stable_sort(to_.begin(), to_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

int32_t BoolMergeMap::find(int32_t v) const
{
    auto at = std::lower_bound(to_.begin(), to_.end(), v, [](const auto& p, int32_t x) { return p.first < x; });
    return at != to_.end() && at->first == v ? at->second : -1;
}

void bool_tolerances_swap(BoolTolerances* saved)
{
    saved->point = geo_tol_point;
    saved->coarse = geo_tol_coarse;
    saved->dist = sol_tol_dist;
    bool_tol_point_saved = geo_tol_point;
    bool_tol_coarse_saved = geo_tol_coarse;
    bool_tol_dist_saved = sol_tol_dist;
    geo_tol_point = geo_tol_coarse = sol_tol_dist = geo_tol_zero;
}

void bool_tolerances_restore(const BoolTolerances* saved)
{
    geo_tol_point = saved->point;
    geo_tol_coarse = saved->coarse;
    sol_tol_dist = saved->dist;
}

int bool_pass_intersect(BoolPass* pass, int kind, int feature, SolidRecord* tool, SolidRecord* target)
{
    memset(pass, 0, sizeof *pass);
    pass->curves = -1;
    pass->tool = sol_root_of(tool);
    pass->target = sol_root_of(target);
    SolidRecord* tr = pass->target;
    bool_clear_marks(tr, 1);
    bool_clear_marks(pass->tool, 1);
    if (!bool_common_box(pass->target, pass->tool, pass->box)) return 0;
    bool_tolerances_swap(&pass->saved);
    pass->prepared = 1;
    int parts = 0;
    SolidRecord* ends[2] = {pass->tool, tr};
    for (SolidRecord* c : ends)
        for (SolidRecord* p = c; p; p = p->next_part) parts++;
    pass->surface_counts = (int32_t*)malloc(sizeof(int32_t) * (size_t)(parts ? parts : 1));
    if (!pass->surface_counts) return 1;
    parts = 0;
    for (SolidRecord* c : ends)
        for (SolidRecord* p = c; p; p = p->next_part) pass->surface_counts[parts++] = p->surface_count;
    if (bool_share_pool(tr, pass->tool) != 0) {
        pass->result = 0;
        return 1;
    }
    if (bool_index_pass(tr, pass->tool, pass->box) != 0) {
        pass->result = 0;
        return 1;
    }
    bool_build_face_set(&pass->tool_set, pass->tool, tr, pass->box);
    bool_build_face_set(&pass->target_set, tr, tr, pass->box);
    int repeat = feature;
    pass->result = bool_intersect_operands(kind, &repeat, &pass->tool_set, &pass->target_set, tr);
    pass->curves = bool_last_phase.chains;
    pass->contacts = bool_last_phase.contact + bool_last_phase.discarded;
    return 1;
}

void bool_pass_roll_back(BoolPass* pass)
{
    if (!pass->prepared) return;
    SolidRecord* tr = pass->target;
    bool_face_set_release(&pass->tool_set, tr, 0);
    bool_face_set_release(&pass->target_set, tr, 0);
    bool_sweep_faces(tr, 2, 1);
    bool_sweep_faces(pass->tool, 2, 1);
    bool_merge_pool(0, tr, pass->tool);
    bool_clear_marks(tr, 1);
    // Surface records the cut edges added go again.
    if (pass->surface_counts) {
        int parts = 0;
        SolidRecord* ends[2] = {pass->tool, tr};
        for (SolidRecord* c : ends)
            for (SolidRecord* p = c; p; p = p->next_part) {
                int32_t n = pass->surface_counts[parts++];
                if (p->surface_count > n) p->surface_count = n;
            }
        free(pass->surface_counts);
        pass->surface_counts = nullptr;
    }
    bool_tolerances_restore(&pass->saved);
    pass->prepared = 0;
}
