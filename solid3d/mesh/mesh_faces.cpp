/*
 * Creates, copies, frees and orients the face records of a mesh. Storage is decided in one place
 * from the two counts: small faces use arrays inside the record, larger ones four allocations, and
 * the free routine tells them apart by where vertex_index points. The record is either an
 * allocation of its own or a slot in a batch block, which a live count keeps until the batch has
 * ended and its last face is freed. A copy goes through the same storage step, so it shares no
 * arrays with its source.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_record.h"

// Points the four arrays at the record's own room or at new allocations.
static int face_arrays(MeshFace* f, int n_vertices, int n_loops)
{
    // The counts go in first because mesh_face_inline reads them from the record: 4 vertices with
    // 2 loops fit inside, while 4 with 3, or 5 with 1, take the allocations.
    f->n_vertices = (int16_t)n_vertices;
    f->n_loops = (int16_t)n_loops;
    if (mesh_face_inline(f)) {
        f->vertex_index = f->in_vertex_index;
        f->edge_surface = f->in_edge_surface;
        f->loop_sizes = f->in_loop_sizes;
        f->edge_flags = f->in_edge_flags;
        return 1;
    }
    // At least one element is requested, so a null pointer means that memory ran out and not that
    // a count was zero.
    size_t nv = n_vertices > 0 ? (size_t)n_vertices : 1;
    size_t nl = n_loops > 0 ? (size_t)n_loops : 1;
    f->vertex_index = (int32_t*)calloc(nv, sizeof(int32_t));
    f->edge_surface = (int16_t*)calloc(nv, sizeof(int16_t));
    f->loop_sizes = (int16_t*)calloc(nl, sizeof(int16_t));
    f->edge_flags = (uint8_t*)calloc(nv, 1);
    if (!f->vertex_index || !f->edge_surface || !f->loop_sizes || !f->edge_flags) {
        free(f->vertex_index);
        free(f->edge_surface);
        free(f->loop_sizes);
        free(f->edge_flags);
        return 0;
    }
    return 1;
}

MeshFace* mesh_face_new(int n_vertices, int n_loops)
{
    MeshFace* f = (MeshFace*)calloc(1, sizeof(MeshFace));
    if (!f) return nullptr;
    if (!face_arrays(f, n_vertices, n_loops)) {
        free(f);
        return nullptr;
    }
    return f;
}

// The room of a batch: this header, then its faces.
struct MeshFaceBlock {
    // The alignment pads the header to a multiple of what MeshFace needs, so that the faces can
    // start directly behind it.
    alignas(MeshFace) int live;   // faces handed out and not freed, and 1 while the batch is open
};

static MeshFace* block_faces(MeshFaceBlock* b) { return reinterpret_cast<MeshFace*>(b + 1); }

static void block_release(MeshFaceBlock* b)
{
    if (--b->live == 0) free(b);
}

int mesh_face_batches = 1;

void mesh_face_batch_start(MeshFaceBatch* batch, int count)
{
    *batch = MeshFaceBatch();
    if (count < 2 || !mesh_face_batches) return;
    size_t bytes = sizeof(MeshFaceBlock) + (size_t)count * sizeof(MeshFace);
    batch->block = (MeshFaceBlock*)calloc(1, bytes);
    if (!batch->block) return;
    // The batch's own hold: freeing its faces early cannot bring the count to zero while room is
    // still being handed out.
    batch->block->live = 1;
    batch->room = count;
}

MeshFace* mesh_face_batch_new(MeshFaceBatch* batch, int n_vertices, int n_loops)
{
    if (!batch->block || batch->used >= batch->room) return mesh_face_new(n_vertices, n_loops);
    MeshFace* f = block_faces(batch->block) + batch->used++;
    // A slot whose arrays cannot be allocated is used up but not counted in live, so the count can
    // still reach zero.
    if (!face_arrays(f, n_vertices, n_loops)) return nullptr;
    f->block = batch->block;
    batch->block->live++;
    return f;
}

void mesh_face_batch_end(MeshFaceBatch* batch)
{
    if (batch->block) block_release(batch->block);
    *batch = MeshFaceBatch();
}

MeshFace* mesh_face_head_new()
{
    return mesh_face_new(0, 0);
}

void mesh_face_free(MeshFace* f)
{
    if (!f) return;
    if (f->vertex_index != f->in_vertex_index) {
        free(f->vertex_index);
        free(f->edge_surface);
        free(f->loop_sizes);
        free(f->edge_flags);
    }
    free(f->triangles);
    free(f->origin);
    if (f->block) block_release(f->block);
    else free(f);
}

MeshFace* mesh_faces_free(MeshFace* list)
{
    while (list) {
        MeshFace* next = list->next;
        mesh_face_free(list);
        list = next;
    }
    return nullptr;
}

MeshFace* mesh_face_copy(MeshFace* src)
{
    // calloc leaves next, block, plane_d and bool_state zero: the copy is in no list, and
    // mesh_face_free releases it by itself.
    MeshFace* f = (MeshFace*)calloc(1, sizeof(MeshFace));
    if (!f) return nullptr;
    f->normal = src->normal;
    f->drawn = src->drawn;
    f->flags = src->flags;
    f->axis_index = src->axis_index;
    f->group = src->group;
    f->owner = src->owner;
    if (!face_arrays(f, src->n_vertices, src->n_loops)) {
        free(f);
        return nullptr;
    }
    int nv = src->n_vertices, nl = src->n_loops;
    if (nv > 0) {
        memcpy(f->vertex_index, src->vertex_index, (size_t)nv * sizeof(int32_t));
        memcpy(f->edge_surface, src->edge_surface, (size_t)nv * sizeof(int16_t));
        memcpy(f->edge_flags, src->edge_flags, (size_t)nv);
    }
    if (nl > 0) memcpy(f->loop_sizes, src->loop_sizes, (size_t)nl * sizeof(int16_t));
    // Stored triangles are copied by the length in their first element. Without them the done bit
    // is cleared in the source as well, which is why src is not const: a face at 0x18 with no
    // triangles leaves both records at 0x08.
    if ((src->flags & FACE_TESS_DONE) && src->triangles && src->triangles[0] > 0) {
        size_t n = (size_t)src->triangles[0];
        f->triangles = (int32_t*)malloc(n * sizeof(int32_t));
        if (f->triangles) memcpy(f->triangles, src->triangles, n * sizeof(int32_t));
        else f->flags = (uint8_t)(f->flags & ~FACE_TESS_BITS);
    } else {
        src->flags = (uint8_t)(src->flags & ~FACE_TESS_DONE);
        f->flags = (uint8_t)(f->flags & ~FACE_TESS_DONE);
    }
    if (src->origin) {
        f->origin = (FaceOrigin*)malloc(sizeof(FaceOrigin));
        if (f->origin) *f->origin = *src->origin;
    }
    return f;
}

void mesh_faces_copy_list(MeshFace** out, const MeshFace* list, SolidRecord* owner)
{
    *out = nullptr;
    if (!list) return;
    MeshFace* head = mesh_face_head_new();
    if (!head) return;
    head->owner = owner;
    MeshFace* tail = head;
    // The source's head is skipped, as the copy has its own; a copy that fails ends the new list
    // at the faces made so far.
    for (const MeshFace* f = list->next; f; f = f->next) {
        MeshFace* c = mesh_face_copy(const_cast<MeshFace*>(f));
        if (!c) break;
        c->owner = owner;
        tail->next = c;
        tail = c;
    }
    *out = head;
}

void mesh_faces_copy(int rotate, SolidRecord* dst, const SolidRecord* src, const Transform3D* a,
                     const Transform3D* b)
{
    // The pointer in dst is overwritten, so a list it still held must have been dealt with before.
    mesh_faces_copy_list(&dst->faces, src->faces, dst);
    if (!rotate || !dst->faces) return;
    for (MeshFace* f = dst->faces->next; f; f = f->next) {
        if (a) sol_xf_rotate_normal(&f->normal, a);
        if (b) sol_xf_rotate_normal(&f->normal, b);
    }
}

// Twice the area vector of one loop (Newell).
static Point3D loop_area(const int32_t* idx, int n, const Point3D* v)
{
    // For the unit square (0,0), (1,0), (1,1), (0,1) the z terms are 0, 0, 2 and 0, so s is (0, 0,
    // 2): it points to the side from which the loop runs counter-clockwise.
    Point3D s = {0, 0, 0};
    for (int i = 0; i < n; i++) {
        const Point3D& p = v[idx[i]];
        const Point3D& q = v[idx[(i + 1) % n]];
        s.x += (p.y - q.y) * (p.z + q.z);
        s.y += (p.z - q.z) * (p.x + q.x);
        s.z += (p.x - q.x) * (p.y + q.y);
    }
    return s;
}

void mesh_face_orient(MeshFace* f, const Point3D* v)
{
    int start = 0;
    for (int l = 0; l < f->n_loops; l++) {
        int n = f->loop_sizes[l];
        // A loop too short to have an area, or one reaching past the vertex arrays, stays as it
        // is; start still moves on so that later loops are found at their own offset.
        if (n < 3 || start + n > f->n_vertices) {
            start += n > 0 ? n : 0;
            continue;
        }
        Point3D a = loop_area(f->vertex_index + start, n, v);
        double side = a.x * f->normal.x + a.y * f->normal.y + a.z * f->normal.z;
        bool want_positive = l == 0;
        if ((want_positive && side < 0) || (!want_positive && side > 0)) {
            int32_t* vi = f->vertex_index + start;
            uint8_t* ef = f->edge_flags + start;
            int16_t* es = f->edge_surface + start;
            // The edge from new vertex k to k + 1 is the old edge that
            // started at old vertex n - 2 - k.
            enum { SMALL = 8 };   // most faces: no allocation
            int32_t small_vi[SMALL];
            uint8_t small_ef[SMALL];
            int16_t small_es[SMALL];
            std::vector<int32_t> big_vi;
            std::vector<uint8_t> big_ef;
            std::vector<int16_t> big_es;
            int32_t* ovi = small_vi;
            uint8_t* oef = small_ef;
            int16_t* oes = small_es;
            if (n > SMALL) {
                big_vi.resize((size_t)n), big_ef.resize((size_t)n), big_es.resize((size_t)n);
                ovi = big_vi.data(), oef = big_ef.data(), oes = big_es.data();
            }
            std::copy(vi, vi + n, ovi);
            std::copy(ef, ef + n, oef);
            std::copy(es, es + n, oes);
            for (int k = 0; k < n; k++) {
                // Four vertices 0 1 2 3 become 3 2 1 0; the new edge from 3 to 2 takes old edge 2,
                // and for k = 3 the index -1 wraps to old edge 3, the closing one.
                int e = ((n - 2 - k) % n + n) % n;
                vi[k] = ovi[n - 1 - k];
                ef[k] = oef[e];
                es[k] = oes[e];
            }
        }
        start += n;
    }
}
