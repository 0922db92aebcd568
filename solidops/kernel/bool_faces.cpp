// Work faces of the Boolean kernel: the common box of two operands, the face
// sets built against it, new pool vertices, and the changed copies of faces
// that keep their outline.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model2d/geo_kernel.h"
#include "solidops/kernel/bool_kernel.h"

double bool_tol_point_saved = 0.0, bool_tol_coarse_saved = 0.0, bool_tol_dist_saved = 0.0;

static int32_t to_grid(double v) { return (int32_t)(v * (double)sol_int_scale); }

int bool_common_box(SolidRecord* a, SolidRecord* b, double* out)
{
    double box[2][6];
    SolidRecord* ops[2] = {a->root ? a->root : a, b->root ? b->root : b};
    for (int k = 0; k < 2; k++) {
        double* bx = box[k];
        bx[0] = bx[1] = bx[2] = 1e38;
        bx[3] = bx[4] = bx[5] = -1e38;
        SolidRecord* s = ops[k];
        for (int i = 0; i < s->vertex_count; i++) {
            if (!s->vertex_marks || !(s->vertex_marks[i] & BV_IN_USE)) continue;
            const double c[3] = {s->vertices[i].x, s->vertices[i].y, s->vertices[i].z};
            for (int j = 0; j < 3; j++) {
                if (c[j] < bx[j]) bx[j] = c[j];
                if (c[j] > bx[j + 3]) bx[j + 3] = c[j];
            }
        }
        for (int j = 0; j < 3; j++) {
            bx[j] -= sol_tol_dist;
            bx[j + 3] += sol_tol_dist;
        }
    }
    int ok = 1;
    for (int j = 0; j < 3; j++) {
        out[j] = box[0][j] > box[1][j] ? box[0][j] : box[1][j];
        out[j + 3] = box[0][j + 3] < box[1][j + 3] ? box[0][j + 3] : box[1][j + 3];
        if (out[j] >= out[j + 3]) ok = 0;
    }
    return ok;
}

// The work faces of a set share blocks of room, each block given back with
// the last face in it: one allocation serves dozens of faces.
struct WorkFaceBlock {
    int live;
};

int bool_work_face_batches = 1;

namespace {

const size_t kBlockHead = (sizeof(WorkFaceBlock) + 15) & ~(size_t)15;
const size_t kBlockRoom = 16 * 1024;

struct WorkFaceBatch {
    WorkFaceBlock* block = nullptr;
    size_t used = 0;
};

// Blocks given back are kept for the next sets, up to kSpareBlocks: every
// Boolean makes and drops a few dozen, and a heap that the model has filled
// with other data takes ever longer to find room for them again.
const int kSpareBlocks = 256;
WorkFaceBlock* spare_blocks[kSpareBlocks];
int spare_count = 0;

void block_release(WorkFaceBlock* b)
{
    if (--b->live != 0) return;
    if (spare_count < kSpareBlocks) spare_blocks[spare_count++] = b;
    else free(b);
}

WorkFaceBlock* block_new()
{
    if (spare_count > 0) return spare_blocks[--spare_count];
    return (WorkFaceBlock*)malloc(kBlockHead + kBlockRoom);
}

// Zeroed room of the given size for a face: in the batch's block while it
// has room (a face too large for a block gets room of its own), with its
// block in *block; null when memory runs out.
void* face_room(WorkFaceBatch* batch, size_t bytes, WorkFaceBlock** block)
{
    *block = nullptr;
    bytes = (bytes + 15) & ~(size_t)15;
    if (!batch || !bool_work_face_batches || bytes > kBlockRoom / 8) return calloc(1, bytes);
    if (!batch->block || batch->used + bytes > kBlockRoom) {
        if (batch->block) block_release(batch->block);
        batch->block = block_new();
        batch->used = 0;
        if (!batch->block) return calloc(1, bytes);
        batch->block->live = 1;   // the batch's hold
    }
    void* p = (char*)batch->block + kBlockHead + batch->used;
    memset(p, 0, bytes);
    batch->used += bytes;
    batch->block->live++;
    *block = batch->block;
    return p;
}

}  // namespace

static WorkFace* work_face_new(MeshFace* face, int type, const int32_t* box, const Point3D* vertices,
                               WorkFaceBatch* batch);

int bool_build_face_set(BoolFaceSet* set, SolidRecord* operand, SolidRecord* root, const double* box)
{
    WorkFaceBatch batch;
    for (int j = 0; j < 3; j++) {
        set->box[j] = to_grid(box[j]) - 1;
        set->box[j + 3] = to_grid(box[j + 3]) + 1;
    }
    set->head = nullptr;
    SolidRecord* top = operand->root ? operand->root : operand;
    for (SolidRecord* part = top; part; part = part->next_part) {
        int type = sol_is_kind(part, SOL_ROUNDING_TOOL) ? 1 : 0;
        if (!part->faces) continue;
        for (MeshFace* f = part->faces->next; f; f = f->next) {
            if (f->bool_state == BF_REPLACED) continue;
            WorkFace* w = work_face_new(f, type, set->box, root->vertices, &batch);
            if (!w) continue;
            w->next = set->head;
            set->head = w;
        }
    }
    if (batch.block) block_release(batch.block);
    return 0;
}

WorkFace* bool_work_face_new(MeshFace* face, int type, const int32_t* box, const Point3D* vertices)
{
    return work_face_new(face, type, box, vertices, nullptr);
}

static WorkFace* work_face_new(MeshFace* face, int type, const int32_t* box, const Point3D* vertices,
                               WorkFaceBatch* batch)
{
    if (face->n_loops < 1 || face->n_vertices < 1) return nullptr;
    int outer = face->loop_sizes[0];
    const bool boxed = !(type == 2 || (type == 1 && (face->flags & 0x80)));
    // Most faces of a large operand lie off the box: an axis at a time, most
    // are left after the first; a face kept has its box from the three.
    double bx[6];
    for (int j = 0; j < 3; j++) {
        double lo = 1e38, hi = -1e38;
        for (int i = 0; i < outer; i++) {
            const Point3D& p = vertices[face->vertex_index[i]];
            const double c = j == 0 ? p.x : j == 1 ? p.y : p.z;
            if (c < lo) lo = c;
            if (c > hi) hi = c;
        }
        if (boxed && (to_grid(lo) - 1 > box[j + 3] || to_grid(hi) + 1 < box[j])) return nullptr;
        bx[j] = lo;
        bx[j + 3] = hi;
    }
    int32_t g[6];
    for (int j = 0; j < 3; j++) {
        g[j] = to_grid(bx[j]) - 1;
        g[j + 3] = to_grid(bx[j + 3]) + 1;
    }
    // The face, its loop heads and the vertices of its loops in one block;
    // vertices the phases insert later come one by one.
    int total = 0;
    for (int l = 0; l < face->n_loops; l++) total += face->loop_sizes[l] > 0 ? face->loop_sizes[l] : 0;
    const size_t heads = sizeof(LoopVertex*) * (size_t)face->n_loops;
    WorkFaceBlock* block;
    WorkFace* w = (WorkFace*)face_room(batch, sizeof(WorkFace) + heads + sizeof(LoopVertex) * (size_t)total, &block);
    if (!w) return nullptr;
    w->block = block;
    if (type == 1 || type == 2) {
        if (face->origin) w->kind |= WK_TANGENT_REF;
        if (face->flags & 0x80) w->kind |= WK_TOOL_80;
        else if (face->flags & 0x40) w->kind |= WK_TOOL_40;
    }
    w->n_loops = face->n_loops;
    w->mesh = face;
    w->owner = face->owner;
    w->loops = (LoopVertex**)(w + 1);
    w->own_vertices = (LoopVertex*)((char*)(w + 1) + heads);
    w->n_own = total;
    int at = 0;
    for (int l = 0; l < face->n_loops; l++) {
        LoopVertex* first = nullptr;
        LoopVertex* last = nullptr;
        for (int i = 0; i < face->loop_sizes[l]; i++, at++) {
            LoopVertex* v = &w->own_vertices[at];
            v->vertex = face->vertex_index[at];
            v->edge_tag = face->edge_surface[at];
            v->vertex_byte = face->edge_flags[at];
            v->flags = l == 0 ? LV_OUTER : 0;
            if ((w->kind & WK_TOOL_80) && (v->vertex_byte & 0x40)) w->kind |= WK_TANGENT_EDGES;
            if (!first) first = v;
            else {
                last->next = v;
                v->prev = last;
            }
            last = v;
        }
        if (first) {
            last->next = first;
            first->prev = last;
        }
        w->loops[l] = first;
    }
    memcpy(w->box, g, sizeof g);
    w->plane.n = face->normal;
    const Point3D& p0 = vertices[face->vertex_index[0]];
    w->plane.d = -(w->plane.n.x * p0.x + w->plane.n.y * p0.y + w->plane.n.z * p0.z);
    return w;
}

void bool_work_face_free(WorkFace* w)
{
    if (!w) return;
    for (int l = 0; l < w->n_loops; l++) {
        LoopVertex* first = w->loops ? w->loops[l] : nullptr;
        if (!first) continue;
        LoopVertex* v = first;
        do {
            LoopVertex* n = v->next;
            const uintptr_t at = (uintptr_t)v, own = (uintptr_t)w->own_vertices;
            if (at < own || at >= own + sizeof(LoopVertex) * (size_t)w->n_own) free(v);
            v = n;
        } while (v && v != first);
    }
    bool_cut_chains_free(w);
    free(w->notes);
    free(w->clears);
    if (w->block) block_release(w->block);
    else free(w);
}

void bool_face_set_release(BoolFaceSet* set, SolidRecord* root, int result)
{
    WorkFace* w = set->head;
    while (w) {
        WorkFace* n = w->next;
        if (result == 1) {
            int s = w->status;
            if (s == 0 && (w->kind & WK_CLEARS)) s = WS_NOTES;
            if (s == 8 || s == 12) bool_face_copy_kept(w, root->vertex_marks);
        }
        bool_work_face_free(w);
        w = n;
    }
    set->head = nullptr;
}

int bool_edge_byte_clear(WorkFace* w, int32_t a, int32_t b)
{
    for (int l = 0; l < w->n_loops; l++) {
        LoopVertex* first = w->loops[l];
        if (!first) continue;
        LoopVertex* v = first;
        do {
            if (v->vertex == a && v->next->vertex == b) {
                v->vertex_byte = 0;
                return 0;
            }
            if (v->vertex == b && v->next->vertex == a) {
                v->vertex_byte = 0;
                return 0;
            }
            v = v->next;
        } while (v != first);
    }
    return -1;
}

// The kept vertices of one loop.
static int kept_count(LoopVertex* first, const uint8_t* marks)
{
    int n = 0;
    if (!first) return 0;
    LoopVertex* v = first;
    do {
        if (!(marks[v->vertex] & BV_REMOVED)) n++;
        v = v->next;
    } while (v != first);
    return n;
}

int bool_face_copy_kept(WorkFace* w, const uint8_t* marks)
{
    if (w->kind & WK_CLEARS)
        for (int i = 0; i < w->n_clears; i++) bool_edge_byte_clear(w, w->clears[i].v, w->clears[i].w);
    MeshFace* src = w->mesh;
    if (src->bool_state == BF_REPLACED) return 0;
    // A loop of fewer than three kept vertices encloses nothing: a hole so
    // short is left out, an outer loop so short leaves no copy at all.
    int sizes[512];
    int n_loops = 0, total = 0;
    int* sz = w->n_loops <= 512 ? sizes : (int*)malloc(sizeof(int) * (size_t)w->n_loops);
    if (!sz) return -1;
    for (int l = 0; l < w->n_loops; l++) {
        int k = kept_count(w->loops[l], marks);
        if (l == 0 && k < 3) {
            if (sz != sizes) free(sz);
            src->bool_state = BF_REPLACED;
            return 0;
        }
        sz[l] = k;
        if (k >= 3) {
            n_loops++;
            total += k;
        }
    }
    MeshFace* f = mesh_face_new(total, n_loops);
    if (!f) {
        if (sz != sizes) free(sz);
        return -1;
    }
    if (src->origin) {
        f->origin = (FaceOrigin*)malloc(sizeof(FaceOrigin));
        if (f->origin) *f->origin = *src->origin;
    }
    f->next = src->next;
    src->next = f;
    src->bool_state = BF_REPLACED;
    f->bool_state = BF_KEPT_NEW;
    f->flags = (uint8_t)((src->flags & ~FACE_TESS_DONE) | FACE_TESS_TODO);
    f->axis_index = src->axis_index;
    f->group = src->group;
    f->owner = src->owner;
    f->normal = src->normal;
    f->plane_d = src->plane_d;
    int at = 0, lo = 0;
    for (int l = 0; l < w->n_loops; l++) {
        if (sz[l] < 3) continue;
        f->loop_sizes[lo++] = (int16_t)sz[l];
        LoopVertex* first = w->loops[l];
        LoopVertex* v = first;
        do {
            if (!(marks[v->vertex] & BV_REMOVED)) {
                f->vertex_index[at] = v->vertex;
                f->edge_flags[at] = (uint8_t)(v->vertex_byte | ((v->flags & LV_FROM_NOTE) ? 0x10 : 0));
                f->edge_surface[at] = v->edge_tag;
                at++;
            }
            v = v->next;
        } while (v != first);
    }
    if (sz != sizes) free(sz);
    return 0;
}

void bool_face_mark_cut(WorkFace* w, SolidRecord* solid)
{
    for (int l = 0; l < w->n_loops; l++) {
        LoopVertex* first = w->loops[l];
        if (!first) continue;
        LoopVertex* v = first;
        do {
            solid->vertex_marks[v->vertex] |= BV_ON_CUT;
            v = v->next;
        } while (v != first);
    }
}

// Arrays of the pool grow by steps: the room of n entries is the power of
// two at or above n (at least 16).
int32_t bool_pool_room(int32_t n)
{
    int32_t r = 16;
    while (r < n) r *= 2;
    return r;
}

int bool_pool_reserve(SolidRecord* root, int32_t n)
{
    int32_t room = bool_pool_room(n);
    Point3D* v = (Point3D*)realloc(root->vertices, sizeof(Point3D) * (size_t)room);
    if (!v) return -1;
    root->vertices = v;
    uint8_t* m = (uint8_t*)realloc(root->vertex_marks, (size_t)room);
    if (!m) return -1;
    root->vertex_marks = m;
    // The index array keeps the room it has: it may be a kept block larger
    // than the pool asks, and cut down to the pool's room it would have to
    // move when the pool grows again.
    const size_t work_bytes = sizeof(BoolWork) * (size_t)room;
    if (root->bool_work && work_bytes > bool_work_room(root)) {
        BoolWork* w = (BoolWork*)realloc(root->bool_work, work_bytes);
        if (!w) return -1;
        root->bool_work = w;
        bool_work_room_set(root, work_bytes);
    }
    return 0;
}

int32_t bool_vertex_add(const Point3D* p, SolidRecord* root)
{
    int32_t n = root->vertex_count;
    if (n + 1 > bool_pool_room(n) || n == 0 || n == bool_pool_room(n)) {
        if (bool_pool_reserve(root, n + 1) != 0) return -1;
    }
    root->vertices[n] = *p;
    root->vertex_marks[n] = BV_IN_USE;
    if (root->bool_work) {
        // Its face list is made when a face is entered.
        BoolWork& w = root->bool_work[n];
        w.faces = nullptr;
        w.capacity = 0;
        w.count = 0;
    }
    root->vertex_count = n + 1;
    return n;
}

int bool_vertex_face_add(SolidRecord* root, int32_t vertex, MeshFace* face)
{
    BoolWork& w = root->bool_work[vertex];
    // A list in the index's shared block (negative capacity) moves out when
    // it outgrows its room.
    const bool shared = w.capacity < 0;
    const int room = shared ? -w.capacity : w.capacity;
    if (w.count >= room || !w.faces) {
        int cap = room + 64;
        MeshFace** f = shared ? (MeshFace**)malloc(sizeof(MeshFace*) * (size_t)cap)
                              : (MeshFace**)realloc(w.faces, sizeof(MeshFace*) * (size_t)cap);
        if (!f) return -1;
        if (shared && w.count) memcpy(f, w.faces, sizeof(MeshFace*) * (size_t)w.count);
        w.faces = f;
        w.capacity = (int16_t)cap;
    }
    w.faces[w.count++] = face;
    return 0;
}

void bool_edge_clear_note(WorkFace* w, int32_t a, int32_t b)
{
    EdgeClear* c = (EdgeClear*)realloc(w->clears, sizeof(EdgeClear) * (size_t)(w->n_clears + 1));
    if (!c) return;
    w->clears = c;
    c[w->n_clears++] = EdgeClear{a, b};
    w->kind |= WK_CLEARS;
}

WorkFace* bool_find_work_face(BoolFaceSet* set, const MeshFace* face)
{
    if (!face) return nullptr;
    for (WorkFace* w = set->head; w; w = w->next)
        if (w->mesh == face) return w;
    return nullptr;
}
