// The feature data of a rounding tool body: its edge references and the
// cache of its last mesh, kept up when the tool is edited, moved, copied or
// invalidated, and the rebuild that every evaluation of its combination
// runs.  The cache lives in the tool's RoundingData: flags bit 0 valid;
// n_points vertices with their marks, n_pairs surface records (code byte and
// frame word), n_points2 frame points, the faces; aux1 and aux2 the circle
// segments and the size-dependent option the cache was made with; n_records
// edge references of ten words, aux3 bit 0 a closed loop.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_undo.h"
#include "ui/inp_state.h"
#include "solidops/fillet/fillet.h"

namespace {

// Copies n elements into a block that the caller owns and frees. An empty or missing source gives
// null, and so does a failed malloc, so callers set their counts from the returned pointer and not
// from n. The copy is bytewise, so T must not own memory of its own.
template <typename T> T* copy_of(const T* from, int n)
{
    if (!from || n < 1) return nullptr;
    T* to = (T*)malloc(sizeof(T) * (size_t)n);
    if (to) memcpy(to, from, sizeof(T) * (size_t)n);
    return to;
}

bool is_feature(const SolidRecord* s) { return s && sol_is_kind(s, SOL_ROUNDING_TOOL); }

// Frees the cached mesh but leaves records, n_records and aux3 alone, because a later rebuild
// finds the edges again from them. Pointers and counts are reset so that a second call frees no
// array twice. Bit 0 of flags is left for the caller to clear.
void free_cache(RoundingData* g)
{
    free(g->points);
    free(g->point_bytes);
    free(g->pair_bytes);
    free(g->pair_words);
    free(g->points2);
    g->faces = mesh_faces_free(g->faces);
    g->points = g->points2 = nullptr;
    g->point_bytes = g->pair_bytes = nullptr;
    g->pair_words = nullptr;
    g->n_points = g->n_pairs = g->n_points2 = 0;
}

// The surface records of a solid as the cache keeps them.
void take_surfaces(RoundingData* g, const int32_t* surfaces, int n)
{
    // The count stays zero until both arrays are filled, so an early return leaves a cache that
    // claims no surface records.
    g->n_pairs = 0;
    if (!surfaces || n < 1) return;
    g->pair_bytes = (uint8_t*)malloc((size_t)n);
    g->pair_words = (int16_t*)malloc(sizeof(int16_t) * (size_t)n);
    if (!g->pair_bytes || !g->pair_words) return;
    for (int i = 0; i < n; i++) {
        // Each packed record is split in two here; fillet_rebuild joins the same two parts again
        // with mesh_surface_record.
        g->pair_bytes[i] = (uint8_t)mesh_surface_code(surfaces[i]);
        g->pair_words[i] = (int16_t)mesh_surface_tag(surfaces[i]);
    }
    g->n_pairs = n;
}

// Drops the tool's present mesh, not the cache in its rounding data. The pointers must be cleared,
// because fillet_rebuild can go on to fillet_assemble_tool, which frees some of the same arrays
// itself.
void free_mesh(SolidRecord* t)
{
    free(t->vertices);
    free(t->proj_vertices);
    free(t->frame_points);
    free(t->proj_frame_points);
    free(t->vertex_marks);
    free(t->surfaces);
    t->vertices = t->proj_vertices = t->frame_points = t->proj_frame_points = nullptr;
    t->vertex_marks = nullptr;
    t->surfaces = nullptr;
    t->faces = mesh_faces_free(t->faces);
    sol_free_edge_list(t);
    t->vertex_count = t->surface_count = t->frame_point_count = 0;
}

}  // namespace

// Throws the cached mesh away and keeps the edge references, so the next fillet_rebuild has to
// recompute from them. A tool without rounding data is accepted, and the undo entry is then still
// written if asked for.
void fillet_invalidate(SolidRecord* solid, int record_undo)
{
    if (!is_feature(solid)) return;
    RoundingData* g = solid->rounding;
    if (g && (g->flags & 1)) free_cache(g);
    if (record_undo) sol_undo_record(1, UNDO_ROUNDING, solid);
    if (g) g->flags &= ~1;
}

// Moves the cached mesh along with the tool, which saves a recompute after a move. Without a valid
// cache there is nothing to move, since the next rebuild starts from the edge references.
void fillet_transform(SolidRecord* tool, const Transform3D& xf)
{
    RoundingData* g = tool ? tool->rounding : nullptr;
    if (!g || !(g->flags & 1)) return;
    if (g->points) sol_xf_apply(g->points, &xf, g->n_points);
    if (g->points2) sol_xf_apply(g->points2, &xf, g->n_points2);
    // The list begins with a head record that stands for no face, so the walk starts at the one
    // after it.
    for (MeshFace* f = g->faces ? g->faces->next : nullptr; f; f = f->next) {
        const Point3D n = f->normal;
        const double* m = xf.m;
        // A normal is a direction, so just the nine matrix terms are applied and the shift is left
        // out.
        double c[3] = {m[0] * n.x + m[1] * n.y + m[2] * n.z, m[3] * n.x + m[4] * n.y + m[5] * n.z,
                       m[6] * n.x + m[7] * n.y + m[8] * n.z};
        // Rounding can push a component of a unit normal slightly past 1, for example to
        // 1.0000000002, which is cut back to 1.
        for (double& v : c) v = std::clamp(v, -1.0, 1.0);
        f->normal = {c[0], c[1], c[2]};
    }
}

// Saves the mesh that fillet_build_tool has just put into the tool, together with the two settings
// it was made with. It must run after a successful build, as it reads the tool's own arrays.
void fillet_store_geometry(FilletWork* work)
{
    SolidRecord* t = work->tool;
    if (work->tool_is_new || !t->rounding) {
        RoundingData* kept = t->rounding;
        t->rounding = (RoundingData*)calloc(1, sizeof(RoundingData));
        if (!t->rounding) {
            // When memory runs out the old data goes back in place, so the edge references are not
            // lost.
            t->rounding = kept;
            return;
        }
        if (kept) {
            t->rounding->records = kept->records;
            t->rounding->n_records = kept->n_records;
            t->rounding->aux3 = kept->aux3;
            kept->records = nullptr;
            // rounding_free takes a whole solid, so a temporary one carries the old data to it.
            // The references were detached just before, because the new data owns that array now.
            SolidRecord shell = {};
            shell.rounding = kept;
            rounding_free(&shell);
        }
    } else {
        fillet_invalidate(t, 0);
    }
    RoundingData* g = t->rounding;
    g->points = copy_of(t->vertices, t->vertex_count);
    g->point_bytes = copy_of(t->vertex_marks, t->vertex_count);
    // Vertices and marks count together: if either copy failed, the cache reports no points.
    g->n_points = g->points && g->point_bytes ? t->vertex_count : 0;
    take_surfaces(g, t->surfaces, t->surface_count);
    g->points2 = copy_of(t->frame_points, t->frame_point_count);
    g->n_points2 = g->points2 ? t->frame_point_count : 0;
    mesh_faces_copy_list(&g->faces, t->faces, t);
    g->aux1 = mesh_circle_segs;
    g->aux2 = mesh_small_arcs;
    g->flags = 1;
}

// Describes each chain by ids and group numbers instead of pointers, so that fillet_find_chains
// can look the edges up again in a later mesh. The faces of the chain's first node stand for the
// whole chain.
void fillet_store_refs(FilletWork* work)
{
    RoundingData* g = work->tool->rounding;
    if (!g) return;
    free(g->records);
    g->n_records = 0;
    g->aux3 = (work->flags & FW_CLOSED) ? 1 : 0;
    // Room for at least one record is requested, because calloc of zero bytes may return null and
    // would look like a failure.
    g->records = (int32_t*)calloc((size_t)(work->chain_count > 0 ? work->chain_count : 1), FR_WORDS * sizeof(int32_t));
    if (!g->records) return;
    FilletChain* c = work->first_chain;
    for (int i = 0; c && i < work->chain_count; i++, c = c->next) {
        int32_t* r = g->records + FR_WORDS * i;
        FilletChainNode* n = c->first_node;
        r[FR_ORDINAL] = c->ordinal;
        r[FR_SEARCH_PART] = c->search_part;
        r[FR_SEARCH_GROUP] = c->search_group;
        r[FR_PART1] = n->face1->owner ? n->face1->owner->id : 0;
        r[FR_GROUP1] = n->face1->group;
        r[FR_PART2] = n->face2->owner ? n->face2->owner->id : 0;
        r[FR_GROUP2] = n->face2->group;
        r[FR_START_END_PART] = c->start_end_part;
        r[FR_END_END_PART] = c->end_end_part;
        // The start sets 1 and the end sets 2, so a chain free at both ends stores 3.
        r[FR_FREE_ENDS] = ((c->start_flags & FE_FREE) ? 1 : 0) | ((c->end_flags & FE_FREE) ? 2 : 0);
    }
    g->n_records = work->chain_count;
}

// Turns the stored references back into chains and then puts them in order. Returns 0 when the
// ordering succeeds and 1 when it does not; a tool without references goes straight to the
// ordering step.
int fillet_find_chains(FilletWork* work, SolidRecord* tool)
{
    RoundingData* g = tool->rounding;
    for (int i = 0; g && g->records && i < g->n_records; i++) fillet_refind_chain(work, g->records + FR_WORDS * i);
    return fillet_order_chains(work) != 0 ? 1 : 0;
}

// Builds the tool's mesh from its edge references, size and colour, and refreshes the cache on
// success. The results open and ref_point are written just in that case.
int fillet_recompute(int* open, Point3D* ref_point, SolidRecord* tool, SolidRecord* target)
{
    FilletWork* w = (FilletWork*)calloc(1, sizeof(FilletWork));
    if (!w) return -1;
    w->variant = tool->kind == SOL_KIND_ROUNDING + 1 ? 1 : 0;
    w->size = tool->profile_params.extent;
    w->colour = tool->colour;
    w->target = sol_root_of(target);
    w->tool = tool;
    if (fillet_find_chains(w, tool) != 0) {
        w->error = 5;
    } else if (fillet_build_tool(w) == 0) {
        fillet_store_geometry(w);
        *open = (w->flags & FW_CLOSED) ? 0 : 1;
        *ref_point = w->ref_point;
    }
    int rc = 0;
    // Error 5 means the chains were not found or ordered; fillet_build_tool sets 1, 2 or 4. For
    // these the tool's geometry is dropped and the caller gets -1.
    if (w->error >= 1 && w->error <= 5) {
        sol_free_geometry(tool, 2);
        rc = -1;
    }
    fillet_work_free(w);
    return rc;
}

// Returns 0 when the mesh came from the cache, 1 when it was recomputed and -1 on failure. The
// cached path does not touch open or ref_point, so a caller must not read them as results after 0.
int fillet_rebuild(int* open, Point3D* ref_point, SolidRecord* tool, SolidRecord* target)
{
    if (!is_feature(tool) || !target) return -1;
    RoundingData* g = tool->rounding;
    // A cache made with other arc settings is out of date: if it was made with 32 circle segments
    // and the setting is now 64, it is dropped and the mesh recomputed.
    if (g && (g->aux1 != mesh_circle_segs || g->aux2 != mesh_small_arcs)) fillet_invalidate(tool, 0);
    free_mesh(tool);
    if (g && (g->flags & 1)) {
        tool->vertices = copy_of(g->points, g->n_points);
        tool->vertex_marks = copy_of(g->point_bytes, g->n_points);
        tool->vertex_count = tool->vertices && tool->vertex_marks ? g->n_points : 0;
        if (g->n_pairs > 0 && g->pair_bytes && g->pair_words) {
            tool->surfaces = (int32_t*)malloc(sizeof(int32_t) * (size_t)g->n_pairs);
            if (tool->surfaces) {
                for (int i = 0; i < g->n_pairs; i++) tool->surfaces[i] = mesh_surface_record(g->pair_bytes[i], g->pair_words[i]);
                tool->surface_count = g->n_pairs;
            }
        }
        tool->frame_points = copy_of(g->points2, g->n_points2);
        tool->frame_point_count = tool->frame_points ? g->n_points2 : 0;
        mesh_faces_copy_list(&tool->faces, g->faces, tool);
        if (!tool->faces) tool->faces = mesh_face_head_new();
        // The mirror is applied to the copy in the tool and not to the cache, so repeated rebuilds
        // each mirror once from the same starting mesh.
        if (tool->solid_flags & FILLET_MIRRORED) sol_frame_mirror(tool, 1);
        return 0;
    }
    if (fillet_recompute(open, ref_point, tool, target) != 0) {
        tool->solid_flags &= ~FILLET_MIRRORED;
        if (!tool->faces) tool->faces = mesh_face_head_new();
        return -1;
    }
    tool->tree_flags |= FILLET_RECOMPUTED;
    // The new mesh was made from the target as it stands now, so no mirroring is pending.
    tool->solid_flags &= ~FILLET_MIRRORED;
    return 1;
}

// The dialog works on copies, which are written back if sys_go_on is still set afterwards, so a
// cancelled dialog changes nothing. The cache must be dropped by hand here, because fillet_rebuild
// compares the arc settings but not the size.
void fillet_edit(SolidRecord* tool)
{
    if (!is_feature(tool)) return;
    double size = tool->profile_params.extent;
    int colour = tool->colour;
    fillet_size_dialog(tool->kind == SOL_KIND_ROUNDING + 1 ? 1 : 0, &size, 0, &colour);
    if (!sys_go_on) return;
    tool->profile_params.extent = size;
    tool->colour = colour;
    fillet_invalidate(tool, 0);
    drw_modified = 1;
    ent_undo_step++;
}

// Makes a new solid with its own copies of the cache and the edge references. If memory for the
// rounding data runs out, the record is still returned without them; null means that the source is
// no rounding tool or that no record could be made.
SolidRecord* fillet_copy(SolidRecord* tool)
{
    if (!is_feature(tool)) return nullptr;
    SolidRecord* c = sol_record_new();
    if (!c) return nullptr;
    c->kind = tool->kind;
    c->colour = tool->colour;
    c->profile_params = tool->profile_params;
    RoundingData* g = (RoundingData*)calloc(1, sizeof(RoundingData));
    if (!g) return c;
    c->rounding = g;
    const RoundingData* s = tool->rounding;
    if (!s) return c;
    g->flags = 1;
    // Without a valid source mesh the copy starts with bit 0 clear and is recomputed from its
    // references at its first rebuild.
    if (s->n_points < 1 || !(s->flags & 1)) {
        g->flags = 0;
    } else {
        g->points = copy_of(s->points, s->n_points);
        g->point_bytes = copy_of(s->point_bytes, s->n_points);
        g->n_points = g->points && g->point_bytes ? s->n_points : 0;
        if (!g->n_points) g->flags = 0;
        if (s->n_pairs > 0) {
            g->pair_bytes = copy_of(s->pair_bytes, s->n_pairs);
            g->pair_words = copy_of(s->pair_words, s->n_pairs);
            g->n_pairs = g->pair_bytes && g->pair_words ? s->n_pairs : 0;
        }
        g->points2 = copy_of(s->points2, s->n_points2);
        g->n_points2 = g->points2 ? s->n_points2 : 0;
        mesh_faces_copy_list(&g->faces, s->faces, c);
    }
    g->aux1 = s->aux1;
    g->aux2 = s->aux2;
    g->aux3 = s->aux3;
    g->records = copy_of(s->records, FR_WORDS * s->n_records);
    g->n_records = g->records ? s->n_records : 0;
    return c;
}

// Gives dst the mesh of src as its cache while dst keeps its own edge references. The cache of src
// is preferred; without a valid one its present mesh is used, marked with the present arc
// settings.
void fillet_take_geometry(SolidRecord* dst, SolidRecord* src)
{
    if (!is_feature(dst) || !src) return;
    fillet_invalidate(dst, 0);
    RoundingData* g = dst->rounding;
    if (!g) {
        g = dst->rounding = (RoundingData*)calloc(1, sizeof(RoundingData));
        if (!g) return;
    }
    const RoundingData* s = src->rounding;
    const bool cached = s && (s->flags & 1);
    int n = cached ? s->n_points : src->vertex_count;
    g->flags = 1;
    if (n < 1) {
        g->flags = 0;
        return;
    }
    g->points = copy_of(cached ? s->points : src->vertices, n);
    g->point_bytes = copy_of(cached ? s->point_bytes : src->vertex_marks, n);
    g->n_points = g->points && g->point_bytes ? n : 0;
    mesh_faces_copy_list(&g->faces, cached ? s->faces : src->faces, dst);
    g->aux1 = cached ? s->aux1 : mesh_circle_segs;
    g->aux2 = cached ? s->aux2 : mesh_small_arcs;
}

static bool refers_to(const SolidRecord* feature, int id)
{
    const RoundingData* g = feature->rounding;
    for (int i = 0; g && g->records && i < g->n_records; i++) {
        const int32_t* r = g->records + FR_WORDS * i;
        if (r[FR_PART1] == id || r[FR_PART2] == id) return true;
    }
    return false;
}

// Mode 0 drops the caches of the other tools in part's combination that refer to part. Mode 1
// ignores part and extends the selection to tools that refer to a selected solid.
void fillet_invalidate_refs(int record_undo, int mode, SolidRecord* part)
{
    if (mode == 0) {
        if (!part) return;
        for (SolidRecord* p = sol_root_of(part); p; p = p->next_part)
            if (p != part && is_feature(p) && refers_to(p, part->id)) fillet_invalidate(p, record_undo);
    } else if (mode == 1) {
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (!is_feature(s) || s->selected) continue;
            for (SolidRecord* p = sol_root_of(s); p; p = p->next_part)
                if (p != s && p->selected && refers_to(s, p->id)) {
                    s->selected = 1;
                    s->state_flags |= SOL_ST_SELECTED;
                    ++sol_selected_count;
                    // One selected reference is enough; stopping here keeps the tool from being
                    // counted twice.
                    break;
                }
        }
    }
}

static void host_transform(SolidRecord* tool, const Transform3D* xf) { fillet_transform(tool, *xf); }
// Invalidation through the host hook writes no undo entry.
static void host_invalidate(SolidRecord* s) { fillet_invalidate(s, 0); }
static void host_free(SolidRecord* s) { rounding_free(s); }

// Fills the host's hook table, so it has to run before anything calls through those entries.
void fillet_install()
{
    sol_host.fillet_edit = fillet_edit;
    sol_host.fillet_invalidate_refs = fillet_invalidate_refs;
    sol_host.fillet_transform = host_transform;
    sol_host.fillet_line_plane = fillet_line_plane;
    sol_host.rounding_invalidate = host_invalidate;
    sol_host.free_rounding = host_free;
}
