/*
 * Manages the life of solid records: creation, the doubly linked list of live solids, and release
 * in stages. sol_remove takes a solid out of that list and hands it to sol_free_geometry, whose
 * mode decides how much goes. Mode 0 journals the deletion and parks the stripped record in the
 * deleted list, so that an undo can bring it back; a full release also frees parameters, links and
 * variants, and then the record itself. Variant chains come back into sol_remove part by part.
 */
#include "solid3d/model/sol_record.h"

#include <cstdlib>
#include <cstring>

#include "model2d/ent_store.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_undo.h"

SolidRecord* sol_list_head;
SolidRecord* sol_list_tail;
SolidRecord* sol_deleted_head;
SolidRecord* sol_deleted_tail;
int32_t sol_next_id = 1;
int32_t sol_next_combo = 1;
EntityNode* sol_profile_ents_head;
EntityNode* sol_profile_ents_tail;
int32_t sol_profiles_converted;
int32_t sol_selected_count;

SolidRecord* sol_record_new()
{
    SolidRecord* s = (SolidRecord*)calloc(1, sizeof(SolidRecord));
    // A new record is its own root until links make it part of a combination.
    if (s) s->root = s;
    return s;
}

void sol_insert(SolidRecord* solid, int give_id)
{
    solid->prev = nullptr;
    solid->next = sol_list_head;
    if (sol_list_head) sol_list_head->prev = solid;
    else sol_list_tail = solid;
    sol_list_head = solid;
    // An undone deletion passes 0 here and keeps its old id, so that links naming the solid by id
    // still find it.
    if (give_id) solid->id = sol_next_id++;
    drw_modified = 1;
}

// The ends move only when they point at this record, so a call for a record outside the list, with
// null neighbours, changes nothing.
static void unlink_from_list(SolidRecord* s)
{
    if (s->prev) s->prev->next = s->next;
    else if (sol_list_head == s) sol_list_head = s->next;
    if (s->next) s->next->prev = s->prev;
    else if (sol_list_tail == s) sol_list_tail = s->prev;
    s->next = s->prev = nullptr;
}

// The bit of value 2 in mode means that the solid is not to be unlinked: 3 frees fully like 1, but
// leaves the list alone. An auxiliary solid is refused and keeps everything.
int sol_remove(SolidRecord* solid, int mode)
{
    if (!solid || (solid->solid_flags & SOL_AUXILIARY)) return 0;
    // Reducing keeps the solid where it is.
    if (!(mode & 2) && mode != 4) unlink_from_list(solid);
    mode &= ~2;
    if (sol_host.interf_forget) sol_host.interf_forget(solid);
    if (mode == 0 || mode == 4) {
        sol_free_geometry(solid, mode);
    } else {
        sol_free_geometry(solid, mode == 8 ? 8 : 1);
        free(solid);
    }
    drw_modified = 1;
    return 0;
}

void sol_free_bool_loops(SolidRecord* solid)
{
    BoolLoop* n = solid->bool_loops;
    while (n) {
        BoolLoop* next = n->next;
        free(n->vertices);
        free(n);
        n = next;
    }
    solid->bool_loops = nullptr;
}

// Frees an owned array and zeroes its pointer and its count.
template <typename T> static void drop(T*& array, int32_t* count = nullptr)
{
    free(array);
    array = nullptr;
    if (count) *count = 0;
}

// Modes 2 and 4 stop after the geometry, 0 parks the record for undo, and other values release the
// rest as well. The record itself is left to the caller.
int sol_free_geometry(SolidRecord* s, int mode)
{
    if (mode == 4) s->edit_flags |= SOL_ED_REDUCED;
    // The face lists of a vertex index are found by the vertices: they go
    // while the count is known.
    if (sol_host.free_work_lists) sol_host.free_work_lists(s);
    drop(s->path_points, &s->path_point_count);
    drop(s->path_codes, &s->element_count);
    drop(s->vertex_marks);
    drop(s->vertices, &s->vertex_count);
    drop(s->proj_vertices);
    if (mode == 4) {
        // A reduced solid keeps its first 8 frame points: 20 are cut to 8, while 6 stay 6. If
        // realloc fails the larger block stays, which the count of 8 still fits.
        if (s->frame_point_count > 8) {
            Point3D* cut = (Point3D*)realloc(s->frame_points, 8 * sizeof(Point3D));
            if (cut) s->frame_points = cut;
            s->frame_point_count = 8;
        }
    } else {
        drop(s->frame_points, &s->frame_point_count);
    }
    drop(s->proj_frame_points);
    drop(s->surfaces, &s->surface_count);
    drop(s->bool_pairs);
    s->faces = mesh_faces_free(s->faces);
    sol_free_edge_list(s);
    sol_free_bool_loops(s);
    if (mode == 2 || mode == 4) return 0;

    if (mode == 0) {
        // Journaled before parking: recording frees undone entries, and an undone deletion of this
        // same solid would destroy it if it were already in the deleted list.
        sol_undo_record(1, UNDO_DELETED, s);
        s->prev = nullptr;
        s->next = sol_deleted_head;
        if (sol_deleted_head) sol_deleted_head->prev = s;
        else sol_deleted_tail = s;
        sol_deleted_head = s;
        if (sol_host.group_leave_all) sol_host.group_leave_all(s, 0, 1);
        else grp_solid_leave_all(s, 0, 1);
        return 0;
    }
    if (mode == 8) {
        drop(s->variants);
    } else {
        sol_free_variants(s);
    }
    if (sol_host.group_leave_all) sol_host.group_leave_all(s, 1, 0);
    else grp_solid_leave_all(s, 1, 0);
    drop(s->params);
    drop(s->links);
    if (s->backtree_state != 0) sol_backtree_drop(s, 0);
    s->link_count = 0;
    prof_elems_free(s->profile_elems);
    s->profile_elems = nullptr;
    drop(s->contours);
    if (sol_host.attr_free_list) sol_host.attr_free_list(s);
    else sol_attr_free(s);
    if (sol_is_kind(s, SOL_ROUNDING_TOOL) && sol_host.free_rounding) sol_host.free_rounding(s);
    else rounding_free(s);
    return 0;
}

void sol_free_variants(SolidRecord* s)
{
    SolidVariants* v = s->variants;
    if (v) {
        for (int c = 0; c < 2; c++) {
            SolidRecord* alt = v->chain[c];
            while (alt) {
                // The next link lives inside the variants block, so it is read before the block is
                // freed. Clearing alt->variants then keeps sol_remove from walking the chain a
                // second time.
                SolidRecord* following = alt->variants ? alt->variants->next : nullptr;
                free(alt->variants);
                alt->variants = nullptr;
                alt->solid_flags &= ~SOL_FL_VARIANT_BITS;
                SolidRecord* part = alt;
                while (part) {
                    SolidRecord* next_part = part->next_part;
                    // The chain owns its parts, auxiliary ones too (a part
                    // read with that flag would be kept and lost).
                    part->solid_flags &= ~SOL_AUXILIARY;
                    sol_remove(part, 3);   // the parts of a chain are not in the solid list
                    part = next_part;
                }
                alt = following;
            }
        }
        free(v);
    }
    s->variants = nullptr;
    s->solid_flags &= ~SOL_FL_VARIANT_BITS;
}

int sol_is_kind(const SolidRecord* s, int cls)
{
    int k = s->kind;
    switch (cls) {
    case SOL_NO_PROFILE: return k == SOL_KIND_MESH || (k >= 64 && k <= 67);
    case SOL_ROUNDING_TOOL: return k >= 64 && k <= 67;
    case SOL_MESH_ONLY: return k == SOL_KIND_MESH || k == SOL_KIND_WIRE;
    default: return 0;
    }
}

// If allocation fails the old head is returned, so the list stays whole but lacks the new link.
SolidLink* sol_link_new(SolidLink* next, SolidRecord* solid, int32_t value)
{
    SolidLink* n = (SolidLink*)calloc(1, sizeof(SolidLink));
    if (!n) return next;
    n->value = value;
    n->solid = solid;
    n->next = next;
    return n;
}

SolidLink* sol_link_free_all(SolidLink* head)
{
    while (head) {
        SolidLink* next = head->next;
        free(head);
        head = next;
    }
    return nullptr;
}

void sol_backtree_drop(SolidRecord* part, int flags)
{
    BacktreeState* b = part->backtree_data;
    if (part->backtree_state == 1 && b) {
        // The journal copies the saved links, so this must come before they are freed.
        if (flags & 4) sol_undo_record(1, UNDO_BACKTREE_LINKS, part);
        free(b->links);
        free(b);
        part->backtree_data = nullptr;
    } else if (part->backtree_state == 2 && b) {
        free(b->vertices);
        free(b->frames);
        free(b->link_points);
        free(b->normals);
        free(b);
        part->backtree_data = nullptr;
    }
    part->backtree_state = 0;
}
