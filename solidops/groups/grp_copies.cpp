// Identical copies: the copy group of a solid and its copies, the copying
// of one member's construction and geometry onto another in its own
// placement, and the replay of a Boolean, an edit or a deletion of parts
// made on one copy onto every other live copy; command 395 takes one solid
// out of its copy group.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_store.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/fillet/fillet.h"
#include "solidops/groups/grp_commands.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/grp_merged.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

// Lists s and the parts after it in next_part order. The position in this list is what matches a
// part of one copy with its counterpart in another, so identical copies must keep their parts in
// the same order.
std::vector<SolidRecord*> chain_of(SolidRecord* s)
{
    std::vector<SolidRecord*> out;
    for (SolidRecord* p = s; p; p = p->next_part) out.push_back(p);
    return out;
}

// Walks from s to the end of its chain, so parts ahead of s keep their bits; pass the root to
// reach the whole solid. A bit named in both masks ends up clear.
void set_copy_bits(SolidRecord* s, int32_t set, int32_t clear)
{
    for (SolidRecord* p = s; p; p = p->next_part) p->solid_flags = (p->solid_flags | set) & ~clear;
}

// Returns null for a null source, a count of zero or less, and a failed allocation alike, so
// callers must set the stored count to match. The copy is bytewise: pointers inside the elements,
// such as a link's operand, still lead to the source's solids.
template <class T>
T* copy_array(const T* src, int32_t n)
{
    if (!src || n <= 0) return nullptr;
    T* out = (T*)malloc(sizeof(T) * (size_t)n);
    if (out) memcpy(out, src, sizeof(T) * (size_t)n);
    return out;
}

bool is_rounding(const SolidRecord* s) { return sol_is_kind(s, SOL_ROUNDING_TOOL) != 0; }

// d takes the profile definition of s and is re-profiled from it, without
// its mesh; its primitive words, axis mapping and parameters follow s.
void take_profile(SolidRecord* d, SolidRecord* s)
{
    if (!s->contours || s->contour_len <= 0) return;
    int32_t* contours = copy_array(s->contours, s->contour_len);
    if (!contours) return;
    prof_elems_free(d->profile_elems);
    d->profile_elems = nullptr;
    // prof_elems_copy reverses: twice gives the source's order.
    ProfileElement* reversed = nullptr;
    prof_elems_copy(&reversed, s->profile_elems);
    prof_elems_copy(&d->profile_elems, reversed);
    prof_elems_free(reversed);
    // Re-profiling resets the record's words; the combination's survive.
    int32_t links = d->link_count, tree = (int32_t)d->tree_flags, display = d->display_flags;
    int32_t edit = d->edit_flags, pick = d->pick_flags, back = d->backtree_state;
    int32_t words[8] = {d->op_word1, d->op_word2, d->op_word3, d->op_word4, d->op_word5,
                        d->op_word6, d->op_word7, d->op_word8};
    int32_t n_vertices = d->vertex_count, n_frames = d->frame_point_count, n_surfaces = d->surface_count;
    Point3D* vertices = d->vertices;
    uint8_t* marks = d->vertex_marks;
    Point3D* frames = d->frame_points;
    int32_t* surfaces = d->surfaces;
    // The old arrays are taken off d so that they outlive the re-profiling. With result 0 they are
    // freed and the new ones stay; otherwise pointers and counts go back together and d keeps its
    // former geometry.
    d->vertices = nullptr, d->vertex_marks = nullptr, d->frame_points = nullptr, d->surfaces = nullptr;
    int rc = sol_reprofile(d, contours, s->contour_len, &s->profile_params, 0);
    free(contours);
    if (rc == 0) {
        free(vertices), free(marks), free(frames), free(surfaces);
    } else {
        d->vertices = vertices, d->vertex_marks = marks, d->frame_points = frames, d->surfaces = surfaces;
        d->vertex_count = n_vertices, d->frame_point_count = n_frames, d->surface_count = n_surfaces;
    }
    d->link_count = links, d->tree_flags = (uint32_t)tree, d->display_flags = display;
    d->edit_flags = edit, d->pick_flags = pick, d->backtree_state = back;
    d->op_word1 = words[0], d->op_word2 = words[1], d->op_word3 = words[2], d->op_word4 = words[3];
    d->op_word5 = words[4], d->op_word6 = words[5], d->op_word7 = words[6], d->op_word8 = words[7];
    d->primitive = s->primitive;
    d->param_flags = s->param_flags;
    d->kind_bits = s->kind_bits;
    d->axis_code = s->axis_code;
    free(d->params);
    d->params = copy_array(s->params, s->param_count);
    d->param_count = d->params ? s->param_count : 0;
}

// The frame points of s placed like d: by m (the inverse of the source
// root's placement) and then by xf (the destination root's).
void take_frames(SolidRecord* d, const SolidRecord* s, const Transform3D* m, const Transform3D* xf)
{
    if (!s->frame_points || s->frame_point_count <= 0) return;
    // The old points of d are given up only once the copy exists. With plain shifts, a source root
    // at x = 10 and a destination root at x = 50, a point at x = 12 goes to 2 by m and to 52 by
    // xf.
    Point3D* f = copy_array(s->frame_points, s->frame_point_count);
    if (!f) return;
    sol_xf_apply_two(f, m, xf, s->frame_point_count);
    free(d->frame_points);
    d->frame_points = f;
    d->frame_point_count = s->frame_point_count;
}

// Saves the chain in order, each entry holding its position as index. Using with_links gives the
// entries their own link arrays, which grp_free_saved_list frees; without it they keep the count
// alone. A failed allocation ends the list early, so it can be shorter than the chain.
PartSnapshot* snapshot_chain(SolidRecord* first, bool with_links)
{
    PartSnapshot* head = nullptr;
    PartSnapshot** to = &head;
    int index = 0;
    for (SolidRecord* p = first; p; p = p->next_part) {
        PartSnapshot* e = (PartSnapshot*)calloc(1, sizeof(PartSnapshot));
        if (!e) break;
        e->solid = p;
        e->link_count = p->link_count;
        if (with_links) e->links = copy_array(p->links, p->link_count);
        if (!e->links) e->link_count = with_links ? 0 : p->link_count;
        e->ids[0] = p->combo_work, e->ids[1] = p->combo, e->ids[2] = p->root_id_work, e->ids[3] = p->root_id;
        e->root = p->root;
        e->next_part = p->next_part;
        e->was_selected = p->selected;
        e->index = index++;
        *to = e;
        to = &e->next;
    }
    return head;
}

}  // namespace

// ---- Membership of the copy group

SolidGroup* grp_new_copy_group(SolidRecord* s)
{
    // The group has to be in the list, since grp_join_copy_group looks for it there before it lets
    // another solid join.
    if (!s) return nullptr;
    SolidGroup* g = grp_new();
    if (!g) return nullptr;
    std::strcpy(g->name, "Id");
    g->member_flags |= GRP_MF_COPIES_JOIN;
    g->kind |= GRP_COPIES;
    grp_link_in(g, 1);
    grp_add_solid(s, g, 0, 0, 1);
    set_copy_bits(s, SOL_FL_COPY_MEMBER, SOL_FL_COPIES_DONE);
    return g;
}

int grp_join_copy_group(SolidRecord* s, SolidGroup* g)
{
    if (!s || !g) return 0;
    for (SolidGroup* h = grp_head; h; h = h->next)
        if (h == g) {
            grp_add_solid(s, g, 0, 0, 1);
            set_copy_bits(s, SOL_FL_COPY_MEMBER, 0);
            break;
        }
    return 0;
}

// The bits are cleared even when no group is found, which lets grp_sync_copies tidy up a solid
// whose group is gone. Returns the group that s left, or null.
SolidGroup* grp_leave_copy_group(SolidRecord* s)
{
    if (!s) return nullptr;
    SolidGroup* g = grp_copy_group_of(s);
    set_copy_bits(s, 0, SOL_FL_COPY_MEMBER | SOL_FL_COPIES_DONE);
    if (g) grp_remove_solid(s, g);
    return g;
}

void grp_delete_copy_group(SolidGroup* g)
{
    if (!g) return;
    for (GroupMember* m = g->members; m; m = m->next)
        if (m->solid) set_copy_bits(m->solid, 0, SOL_FL_COPY_MEMBER | SOL_FL_COPIES_DONE);
    grp_delete(g);
}

void grp_clear_stale_copy_bits()
{
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!(s->solid_flags & SOL_FL_COPY_MEMBER)) continue;
        SolidRecord* r = sol_root_of(s);
        if (grp_copy_group_of(r)) continue;
        set_copy_bits(r, 0, SOL_FL_COPY_MEMBER);
        s->solid_flags &= ~SOL_FL_COPY_MEMBER;
        // The levels stored with that root, up and down.
        for (int way = 0; way < 2 && r->variants; ++way)
            for (SolidRecord* v = r->variants->chain[way]; v && v != r; v = v->variants ? v->variants->next : nullptr)
                set_copy_bits(v, 0, SOL_FL_COPY_MEMBER);
    }
}

// ---- Copying one member's construction onto another

int grp_copy_construction(SolidRecord* dst, SolidRecord* src, int mode)
{
    // dst and src must be different solids, as the vertices of dst are freed before those of src
    // are copied. Parts are paired by position up to the end of the shorter chain: definitions
    // first, then the vertex pool, the faces, and last the frames. A source without vertices gives
    // -1 and leaves dst untouched.
    if (!dst || !src || src->vertex_count == 0 || !src->vertices) return -1;
    std::vector<SolidRecord*> from = chain_of(src), to = chain_of(dst);
    size_t n = from.size() < to.size() ? from.size() : to.size();
    bool features = false, profiles = false;
    bool copies = (src->solid_flags & SOL_FL_COPY_MEMBER) != 0;
    for (size_t i = 0; i < n; ++i) {
        SolidRecord *s = from[i], *d = to[i];
        if (s->tree_flags & SOL_TREE_PROFILE_EDIT) {
            s->tree_flags |= GRP_TREE_REPROFILED;
            if (is_rounding(s)) {
                d->profile_params.extent = s->profile_params.extent;
                fillet_take_geometry(d, s);
                features = true;
            } else {
                take_profile(d, s);
                profiles = true;
            }
        } else if ((s->tree_flags & GRP_TREE_ROUNDING_NEW) && is_rounding(s)) {
            d->profile_params.extent = s->profile_params.extent;
            fillet_take_geometry(d, s);
            features = true;
        }
        free(d->surfaces);
        d->surfaces = copy_array(s->surfaces, s->surface_count);
        d->surface_count = d->surfaces ? s->surface_count : 0;
        // Membership is read from the source root and spread to both parts of the pair, so a part
        // that a Boolean has just added to the chain, as in grp_carry_over, gets the bit too.
        if (copies) {
            s->solid_flags |= SOL_FL_COPY_MEMBER;
            d->solid_flags |= SOL_FL_COPY_MEMBER;
        }
    }
    // The vertex pool is the root's: the source's, moved into place.
    Transform3D m;
    sol_xf_inverse(&src->placement, &m);
    // Taken by value because the last loop can rewrite the placement of dst itself in its first
    // round, while the parts after it still need the old one.
    const Transform3D xf = dst->placement;
    free(dst->vertices);
    free(dst->proj_vertices);
    free(dst->vertex_marks);
    dst->proj_vertices = nullptr;
    dst->vertices = copy_array(src->vertices, src->vertex_count);
    dst->vertex_marks = copy_array(src->vertex_marks, src->vertex_count);
    dst->vertex_count = dst->vertices ? src->vertex_count : 0;
    if (dst->vertices) sol_xf_apply_two(dst->vertices, &m, &xf, dst->vertex_count);
    for (size_t i = 0; i < n; ++i) {
        SolidRecord *s = from[i], *d = to[i];
        if (d != dst && (s->tree_flags & BT_IN_ROOT_POOL)) {
            // A part of a combination indexes the root's pool only.
            free(d->vertices);
            free(d->vertex_marks);
            free(d->proj_vertices);
            d->vertices = d->proj_vertices = nullptr;
            d->vertex_marks = nullptr;
            d->vertex_count = 0;
            d->tree_flags |= BT_IN_ROOT_POOL;
        }
        sol_free_edge_list(d);
        d->faces = mesh_faces_free(d->faces);
        mesh_faces_copy(1, d, s, &m, &xf);
        if (features && is_rounding(d)) {
            fillet_transform(d, m);
            fillet_transform(d, xf);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        SolidRecord *s = from[i], *d = to[i];
        if (is_rounding(s)) {
            take_frames(d, s, &m, &xf);
            sol_xf_identity(&d->placement);
        } else if (profiles || (mode & (GRP_CC_FRAMES | GRP_CC_FEATURE_POINTS))) {
            if (mode & (GRP_CC_FRAMES | GRP_CC_FEATURE_POINTS)) {
                // A part marked to keep its frame is passed over once: the mark is cleared here,
                // so the next call with these modes does take the frame points. An edited profile
                // takes them regardless.
                if ((s->tree_flags & GRP_TREE_KEEP_FRAME) && !(s->tree_flags & SOL_TREE_PROFILE_EDIT)) {
                    s->tree_flags &= ~GRP_TREE_KEEP_FRAME;
                } else {
                    take_frames(d, s, &m, &xf);
                    if (!(d->tree_flags & GRP_TREE_REPROFILED) && d->frame_point_count > 0)
                        sol_xf_from_frame_points(d);
                }
                if (mode & GRP_CC_FEATURE_POINTS)
                    for (int k = 0; k < s->link_count && k < d->link_count && s->links && d->links; ++k)
                        if (s->links[k].word3 & BL_POINT) {
                            Point3D p = s->links[k].point;
                            sol_xf_apply_two(&p, &m, &xf, 1);
                            d->links[k].point = p;
                        }
            } else if (s->tree_flags & SOL_TREE_PROFILE_EDIT) {
                take_frames(d, s, &m, &xf);
            }
        }
        s->tree_flags &= ~GRP_TREE_REPROFILED;
    }
    // An auxiliary solid counts as shown even with its hidden bit set. The root is projected ahead
    // of its parts because those in the root's pool have no vertices of their own. For a hidden
    // solid the bit is spread along the chain, which covers newly added parts.
    bool shown = !(dst->state_flags & SOL_ST_HIDDEN) || (dst->solid_flags & SOL_AUXILIARY);
    if (shown) sol_project(dst);
    for (SolidRecord* d : to) {
        if (shown) {
            if (d != dst) sol_project(d);
            sol_build_edge_list(d);
            sol_update_display(d);
        } else {
            d->state_flags |= SOL_ST_HIDDEN;
        }
    }
    if (dst->group_flags & SOL_GRP_MEMBER) dst->group_flags |= SOL_GRP_CHANGED;
    return 0;
}

// ---- Edits replayed on the copies

int grp_adopt_tree_parts(SolidRecord* root)
{
    // Ties the records that share the root's tree id back into one combination: operand pointers
    // are looked up from the stored ids, and root and work ids are set from the root. Parts marked
    // as resolved are skipped. Gives 0 for null, -1 without a tree id, otherwise the result of the
    // chain walk, where grp_sync_copies takes 1 as success.
    if (!root) return 0;
    int32_t t = root->combo;
    if (!t) return -1;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (s->combo != t || (bool_work_flags(s) & BW_RESOLVED)) continue;
        for (int k = 0; k < s->link_count && s->links; ++k)
            s->links[k].operand = bool_find_solid_by_id(s->links[k].operand_id);
        bool_work_flags(s) |= BW_RESOLVED;
        s->root = root;
        s->root_id_work = s->root_id = root->id;
        s->combo_work = t;
    }
    return grp_chain_walk(root);
}

int grp_sync_copies(SolidRecord* part)
{
    // The work is done from the root, whichever part is passed. The re-evaluate bit is used up
    // here: if it was set, the copies take frames and feature points as well. Without a copy group
    // the leftover bits are cleared and the result is -1.
    if (!part) return -1;
    SolidRecord* r = sol_root_of(part);
    bool placed = (r->tree_flags & SOL_TREE_REEVALUATE) != 0;
    r->tree_flags &= ~SOL_TREE_REEVALUATE;
    int mode = placed ? (GRP_CC_FRAMES | GRP_CC_FEATURE_POINTS) : 0;
    SolidGroup* g = grp_copy_group_of(r);
    if (!g) {
        grp_leave_copy_group(r);
        return -1;
    }
    for (GroupMember *e = g->members, *next; e; e = next) {
        next = e->next;   // a member that cannot follow leaves the group
        SolidRecord* m = e->solid;
        if (!m || m == r || (e->state & GRP_MEMBER_EXCLUDED)) continue;
        // A plain solid, or a combination whose parts are already chained, can be copied onto
        // directly. One with links but no next part must first get its chain back from the tree
        // ids; if that fails, it leaves the group and is dissolved.
        if (m->link_count == 0 || m->next_part) {
            grp_copy_construction(m, r, mode);
        } else if (grp_adopt_tree_parts(m) == 1) {
            grp_copy_construction(m, r, mode);
        } else {
            grp_leave_copy_group(m);
            bool_dissolve(m);
        }
    }
    return 0;
}

// ---- Booleans replayed on the copies

void grp_swap_snapshot(PartSnapshot* list)
{
    // Exchanges rather than assigns, so a second call with the same list undoes the first. The
    // order of ids must match snapshot_chain. Link arrays change owner with each call, and
    // grp_free_saved_list frees whichever set the list then holds.
    for (PartSnapshot* e = list; e; e = e->next) {
        SolidRecord* p = e->solid;
        if (!p) continue;
        std::swap(p->link_count, e->link_count);
        std::swap(p->links, e->links);
        std::swap(p->combo_work, e->ids[0]);
        std::swap(p->combo, e->ids[1]);
        std::swap(p->root_id_work, e->ids[2]);
        std::swap(p->root_id, e->ids[3]);
        std::swap(p->root, e->root);
        std::swap(p->next_part, e->next_part);
    }
}

void grp_free_saved_list(PartSnapshot* list)
{
    while (list) {
        PartSnapshot* next = list->next;
        free(list->links);
        free(list);
        list = next;
    }
}

int grp_carry_over(int phase, SolidRecord* target, SolidRecord* tool, PartSnapshot** saved, int feature,
                   const Point3D* point, int kind)
{
    // Phase 0 runs before the Boolean and saves the tool chain if either solid is an identical
    // copy. The later call takes the list over from saved and frees it on each way out. The result
    // is 1 throughout and says nothing of success.
    if (phase == 0) {
        if (saved) *saved = nullptr;
        if (!target || !tool || !saved) return 1;
        if (!((target->solid_flags | tool->solid_flags) & SOL_FL_COPY_MEMBER)) return 1;
        *saved = snapshot_chain(tool, true);
        return 1;
    }
    PartSnapshot* list = saved ? *saved : nullptr;
    if (saved) *saved = nullptr;
    if (!list) return 1;
    if (!target || !tool) {
        grp_free_saved_list(list);
        return 1;
    }
    // The tool is a part of the target now.
    sol_undo_record(1, UNDO_COPY_GROUP, tool);
    grp_leave_copy_group(tool);
    SolidGroup* g = (target->solid_flags & SOL_FL_COPY_MEMBER) ? grp_copy_group_of(target) : nullptr;
    if (!g) {
        grp_free_saved_list(list);
        return 1;
    }
    // bool_copy_solid must see the tool with its own links, ids and root, not as a part of the
    // target, so the earlier state is put back for the length of the loop.
    grp_swap_snapshot(list);   // the tool chain as before the Boolean
    for (GroupMember* e = g->members; e; e = e->next) {
        SolidRecord* m = e->solid;
        if (!m || m == target || (e->state & GRP_MEMBER_EXCLUDED)) continue;
        sol_undo_record(1, UNDO_PART_CHAIN, m);
        sol_undo_record(1, UNDO_LINKS, m);
        int32_t t;
        // A member that is already a combination keeps its tree id; a plain one becomes the root
        // of a new tree. With sol_next_combo at 10 it gets 11 and the counter moves on to 12.
        if (m->link_count) {
            t = m->combo;
        } else {
            t = sol_next_combo + 1;
            sol_next_combo += 2;
            m->combo_work = m->combo = t;
            m->root_id_work = m->root_id = m->id;
            m->root = m;
        }
        for (SolidRecord* p = m; p; p = p->next_part) p->tree_flags |= GRP_TREE_KEEP_FRAME;
        // New records are taken to sit ahead of the old list head, so the loop that stops at head
        // reaches what bool_copy_solid has just made and assigns it to the member's tree.
        SolidRecord* head = sol_list_head;
        SolidRecord* c = bool_copy_solid(tool, 0, 8);
        if (!c) continue;
        sol_attr_copy(c, tool);
        for (SolidRecord* s = sol_list_head; s && s != head; s = s->next) {
            sol_undo_record(1, UNDO_CREATED, s);
            s->combo_work = s->combo = t;
            s->root_id_work = s->root_id = m->id;
            s->root = m;
        }
        // The copied tool must be in the member's chain, with its links in place, before the
        // construction is copied: grp_copy_construction pairs parts by position and fills feature
        // points only into links that exist.
        bool_append_chain(m, c);
        bool_add_links(kind, feature, point, m, c);
        grp_copy_construction(m, target, GRP_CC_FRAMES | GRP_CC_FEATURE_POINTS | GRP_CC_CARRY);
        if (is_rounding(c)) {
            bool_copy_feature_ids(m, target);
            Transform3D inv;
            sol_xf_inverse(&target->placement, &inv);
            fillet_transform(c, inv);
            fillet_transform(c, m->placement);
        }
    }
    grp_swap_snapshot(list);   // back to the state after the Boolean
    grp_free_saved_list(list);
    return 1;
}

// ---- Deletions replayed on the copies

int grp_replicate_tree(int phase, int deleted_marks, SolidRecord* root, ReplicateState* state)
{
    // Phase 0 saves the chain before the deletion; a later phase carries the new tree over to the
    // other members, and phase 2 also takes the members out of the group. The list stays in
    // state->head and is not freed here. Its solids are read again later, so their records must
    // still exist then.
    if (!state) return 0;
    if (phase == 0) {
        state->head = nullptr;
        if (!root || !(root->solid_flags & SOL_FL_COPY_MEMBER)) return 0;
        PartSnapshot* list = snapshot_chain(root, false);
        int count = 0;
        for (PartSnapshot* e = list; e; e = e->next) {
            // The position is also written on the solid, so that a later phase can go from an
            // operand, next part or root pointer to the part at the same position in another copy.
            bool_chain_index(e->solid) = e->index;
            ++count;
        }
        if (list) {
            list->copy_group = grp_copy_group_of(root);
            list->counter = sol_next_combo;
            list->part_count = count;
        }
        state->head = list;
        return 0;
    }
    PartSnapshot* list = state->head;
    SolidGroup* g = list ? list->copy_group : nullptr;
    if (!list || !g || !root) return 0;
    bool in_list = false;
    for (SolidGroup* h = grp_head; h && !in_list; h = h->next) in_list = h == g;
    if (!in_list) return 0;
    int32_t b = list->counter, c = sol_next_combo;
    std::vector<PartSnapshot*> entries;
    for (PartSnapshot* e = list; e; e = e->next) entries.push_back(e);
    // Each live member's parts by position in the chain as it was saved.
    std::vector<std::vector<SolidRecord*>> followers;
    for (GroupMember *e = g->members, *next; e; e = next) {
        next = e->next;   // phase 2 takes the entry out
        SolidRecord* m = e->solid;
        bool excluded = (e->state & GRP_MEMBER_EXCLUDED) != 0;
        if (!m) continue;
        if (phase == 2) {
            sol_undo_record(1, UNDO_COPY_GROUP, m);
            grp_remove_solid(m, g);
        }
        if (m == root) {
            if (phase == 2)
                for (PartSnapshot* s : entries) s->solid->solid_flags &= ~(SOL_FL_COPY_MEMBER | SOL_FL_COPIES_DONE);
            continue;
        }
        if (excluded) continue;
        // Each member takes as many new tree ids as the change did.
        int32_t d = sol_next_combo;
        // b is the counter at phase 0, c the one after the change. With b = 20 and c = 24 the
        // first member has d = 24 and moves the counter to 28, the second has d = 28 and moves it
        // to 32, so their new ids do not overlap.
        sol_next_combo = c + d - b;
        sol_undo_record(1, UNDO_PART_CHAIN, m);
        // Listed before next_part is rewritten below, so positions still refer to the chain as it
        // was saved.
        std::vector<SolidRecord*> parts = chain_of(m);
        auto part_at = [&](int32_t index) -> SolidRecord* {
            return index >= 0 && (size_t)index < parts.size() ? parts[(size_t)index] : nullptr;
        };
        for (size_t i = 0; i < entries.size() && i < parts.size(); ++i) {
            SolidRecord *s = entries[i]->solid, *p = parts[i];
            sol_undo_record(1, UNDO_LINKS, p);
            if (deleted_marks && entries[i]->was_selected) {
                p->display_flags |= SOL_DSP_TO_DELETE;
            } else if (s->link_count && s->links) {
                OperandLink* links = copy_array(s->links, s->link_count);
                if (links) {
                    free(p->links);
                    p->links = links;
                    p->link_count = s->link_count;
                    for (int k = 0; k < p->link_count; ++k) {
                        // The copied link still points to the source's operand. The position
                        // stored on that solid leads to the member's own part: an operand at index
                        // 2 becomes parts[2], and the id follows.
                        SolidRecord* op = s->links[k].operand;
                        SolidRecord* mine = op ? part_at(bool_chain_index(op)) : nullptr;
                        p->links[k].operand = mine;
                        if (mine) p->links[k].operand_id = mine->id;
                    }
                }
                p->next_part = s->next_part ? part_at(bool_chain_index(s->next_part)) : nullptr;
                SolidRecord* new_root = s->root ? part_at(bool_chain_index(s->root)) : nullptr;
                p->root = new_root ? new_root : p;
                p->root_id_work = p->root_id = p->root->id;
                // Ids handed out since phase 0 are translated: with b = 20 and d = 24 the source's
                // 22 becomes 26. An id below 20 is older than the change, and the member keeps its
                // own.
                if (s->combo - b >= 0) p->combo_work = p->combo = s->combo - b + d;
            } else {
                free(p->links);
                p->links = nullptr;
                p->link_count = 0;
                p->next_part = nullptr;
                p->root = p;
                p->combo_work = p->combo = p->root_id_work = p->root_id = 0;
            }
            if (phase == 2) {
                p->solid_flags &= ~(SOL_FL_COPY_MEMBER | SOL_FL_COPIES_DONE);
                s->solid_flags &= ~(SOL_FL_COPY_MEMBER | SOL_FL_COPIES_DONE);
            }
        }
        followers.push_back(std::move(parts));
    }
    // A part that became a root of its own leaves the copy groups; every
    // new root of a member takes the shape of its source.
    for (const std::vector<SolidRecord*>& parts : followers)
        for (size_t i = 0; i < entries.size() && i < parts.size(); ++i) {
            // This pass waits until the members are relinked, because grp_copy_construction walks
            // next_part and would otherwise follow chains of the old tree.
            SolidRecord *s = entries[i]->solid, *p = parts[i];
            if ((deleted_marks && entries[i]->was_selected) || (s->display_flags & SOL_DSP_TO_DELETE)) continue;
            if (s != root && sol_root_of(s) == s) {
                grp_leave_copy_group(s);
                grp_leave_copy_group(p);
            }
            if (sol_root_of(p) == p) grp_copy_construction(p, s, 0);
        }
    return 0;
}

// ---- Picks on identical copies

void grp_expand_selection()
{
    // Gathers the picks made on several copies of one group onto a single member: it finds the
    // copies picked whole, works through their groups, and last clears its marks. Stale member
    // bits go first, as the search relies on that bit to recognise a copy.
    grp_clear_stale_copy_bits();
    for (SolidGroup* g = grp_head; g; g = g->next) g->state_flags &= ~GRP_PICK_HANDLED;
    if (sys_go_on && sol_selected_count) {
        bool any_whole = false;
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (!s->selected) continue;
            SolidRecord* r = sol_root_of(s);
            if (!(r->solid_flags & SOL_FL_COPY_MEMBER) || (r->display_flags & GRP_DSP_VISITED)) continue;
            r->display_flags |= GRP_DSP_VISITED;
            bool whole = true;
            for (SolidRecord* p = r; p && whole; p = p->next_part) whole = p->selected != 0;
            if (whole) {
                r->display_flags |= GRP_DSP_WHOLE;
                any_whole = true;
            }
        }
        for (SolidRecord* r = any_whole ? sol_list_head : nullptr; r; r = r->next) {
            if (!(r->display_flags & GRP_DSP_WHOLE) || (r->display_flags & GRP_DSP_IN_GROUP)) continue;
            SolidGroup* g = grp_copy_group_of(r);
            if (!g) continue;
            SolidRecord* marked = nullptr;
            for (GroupMember* e = g->members; e; e = e->next) {
                if (!e->solid) continue;
                e->solid->display_flags |= GRP_DSP_IN_GROUP;
                if (e->solid->display_flags & GRP_DSP_PICK_START) marked = e->solid;
            }
            if (!marked) continue;
            // The member with the pick-start mark is the target if it is picked whole; otherwise r
            // takes its place, which is known to be whole.
            if (!(marked->display_flags & GRP_DSP_WHOLE)) {
                marked->display_flags &= ~GRP_DSP_PICK_START;
                marked = r;
            }
            std::vector<SolidRecord*> target = chain_of(marked);
            for (GroupMember* e = g->members; e; e = e->next) {
                SolidRecord* m = e->solid;
                if (!m || m == marked || (e->state & GRP_MEMBER_EXCLUDED)) continue;
                size_t i = 0;
                for (SolidRecord* p = m; p; p = p->next_part, ++i) {
                    // A pick moves to the part at the same position. With two copies of three
                    // parts both picked whole, the count goes from 6 to 3, as the target's parts
                    // are already selected; a pick beyond the target's chain is dropped.
                    if (!p->selected) continue;
                    p->selected = 0;
                    --sol_selected_count;
                    if (i < target.size() && !target[i]->selected) {
                        target[i]->selected = 1;
                        ++sol_selected_count;
                    }
                }
            }
        }
    }
    // Runs even when nothing is selected, so the marks do not last into the next pick.
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (s->display_flags & GRP_DSP_UNPICKABLE) s->display_flags |= SOL_DSP_PICKABLE;
        s->display_flags &= ~(GRP_DSP_WHOLE | GRP_DSP_PICK_START | GRP_DSP_IN_GROUP | GRP_DSP_VISITED |
                              GRP_DSP_UNPICKABLE);
    }
}

// ---- Command 395

void grp_unlink_copy_cmd()
{
    // Each round keeps other solids from being picked, asks for one copy and, on yes, takes its
    // root out of the group. The excluded bit tells which solids lost their pickable bit and get
    // it back, which happens before the result is looked at, so no return skips it.
    sys_go_on = 1;
    while (sys_go_on) {
        // Only identical copies can be picked.
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (!(s->solid_flags & SOL_FL_COPY_MEMBER) && (s->display_flags & SOL_DSP_PICKABLE))
                s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_EXCLUDED;
        SolidRecord* picked = nullptr;
        int got = bool_pick_host.pick ? bool_pick_host.pick(msg_text(MSG(5977)), &picked) : 0;
        if (!bool_pick_host.pick) sys_go_on = 0;
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->display_flags & SOL_DSP_EXCLUDED)
                s->display_flags = (s->display_flags & ~SOL_DSP_EXCLUDED) | SOL_DSP_PICKABLE;
        if (got != 1 || !picked || !sys_go_on) return;
        SolidRecord* root = sol_root_of(picked);
        bool_highlight_combination(1, root);
        uint8_t yes = 1;
        dlg_ask_yes_no(1, &yes, msg_text(MSG(5978)));
        if (sys_go_on) bool_highlight_combination(0, root);
        else bool_highlight_clear(root);
        // Stepping back from the question returns to the pick; breaking it off in another way ends
        // the command.
        if (!sys_go_on) {
            if (!inp_back) return;
            inp_back = 0;
            sys_go_on = 1;
            continue;
        }
        if (yes) {
            // The undo step is opened and the membership recorded before the root leaves the
            // group, so that the record holds the earlier state; setting sol_undo_open to 0 closes
            // the step.
            sol_undo_open = ++sol_undo_step;
            sol_undo_record(1, UNDO_COPY_GROUP, root);
            grp_leave_copy_group(root);
            sol_undo_open = 0;
            drw_modified = 1;
            ent_undo_step++;
        }
        v3d_redraw(1, 0);
    }
}
