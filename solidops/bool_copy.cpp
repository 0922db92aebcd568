// Copying solids and combinations: one solid, a whole combination with its
// construction tree, or one part of it; the mode chooses what the copy
// shares with its source.
#include "solidops/bool_copy.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_tree.h"
#include "solidops/fillet/fillet.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/grp_merged.h"

namespace {

// The copy is bitwise, so pointers inside the elements still lead to the source's objects. Null
// comes back for a null source, a count of zero or less, and a failed allocation alike.
template <typename T> T* dup(const T* src, int n)
{
    if (!src || n <= 0) return nullptr;
    T* d = (T*)malloc(sizeof(T) * (size_t)n);
    if (d) memcpy(d, src, sizeof(T) * (size_t)n);
    return d;
}

// Modes 32 and 64 get the same flags; they part only in bool_copy_solid, which copies the variants
// for 64. An unlisted mode yields 0, which leaves the source's selection and state untouched.
int flags_of_mode(int mode)
{
    switch (mode) {
    case 1: return CF_STATE | CF_SELECT | CF_SECOND_EDIT | CF_NO_MESH;
    case 2: return CF_STATE | CF_SELECT;
    case 4: return CF_STATE | CF_SELECT | CF_IDENTICAL;
    case 8: return CF_STATE | CF_SELECT | CF_SAME_TREE;
    case 16: return CF_BARE;
    case 32:
    case 64: return CF_NO_GROUPS;
    default: return 0;
    }
}

}  // namespace

// Tries three ways in turn: fillet_copy for kinds 64 to 67, a rebuild from the profile for other
// kinds with contours, and a blank record filled field by field when neither gave a solid.
// Whatever the way, the shared fields are then set from the source. With linked set, the links
// still point at the source's operands until bool_copy_parts redirects them.
SolidRecord* bool_copy_part(SolidRecord* part, int linked, int flags)
{
    SolidRecord* c = nullptr;
    bool tool = part->kind >= 64 && part->kind <= 67;
    if (tool) c = fillet_copy(part);
    if (!c && part->contours && part->contour_len > 0 && !tool) {
        ProfileElement* elems = nullptr;
        prof_elems_copy(&elems, part->profile_elems);
        c = sol_new_from_profile(elems, part->kind, part->kind_bits, part->contours, part->contour_len,
                                 &part->profile_params, 0);
        // The element list was copied for the new solid, so when none was made it has to be
        // released here.
        if (!c) prof_elems_free(elems);
    }
    if (!c) {
        c = sol_record_new();
        if (!c) return nullptr;
        c->kind = part->kind;
        c->profile_params = part->profile_params;
        c->contours = dup(part->contours, part->contour_len);
        // A failed copy of the contours sets the length to 0, so that it never describes an array
        // that is not there.
        c->contour_len = c->contours ? part->contour_len : 0;
        c->contour_count = part->contour_count;
        c->element_count = part->element_count;
        if (part->profile_elems) prof_elems_copy(&c->profile_elems, part->profile_elems);
    }
    c->colour = part->colour;
    c->state_flags = part->state_flags;
    c->primitive = part->primitive;
    c->param_count = part->param_count;
    c->param_flags = part->param_flags;
    c->kind_bits = part->kind_bits;
    c->axis_code = part->axis_code;
    // A record made by one of the first two ways may already hold parameters; they are dropped
    // before the source's take their place.
    free(c->params);
    c->params = dup(part->params, part->param_count);
    c->placement = part->placement;
    // Only the reduced bit is taken from the source; the other edit bits stay as the new record
    // has them. The member bit in the next line is handled the same way.
    c->edit_flags = (c->edit_flags & ~SOL_ED_REDUCED) | (part->edit_flags & SOL_ED_REDUCED);
    c->group_flags = (c->group_flags & ~SOL_GRP_MEMBER) | (part->group_flags & SOL_GRP_MEMBER);
    c->tree_flags = part->tree_flags & BT_IN_ROOT_POOL;
    if (flags & (CF_IDENTICAL | CF_SAME_TREE | CF_BARE))
        c->solid_flags = (c->solid_flags & ~SOL_FL_VARIANT_BITS) | (part->solid_flags & SOL_FL_VARIANT_BITS);
    // CF_NO_MESH wins over CF_SAME_TREE when both are set.
    int geo = (flags & CF_NO_MESH) ? 3 : (flags & CF_SAME_TREE) ? 1 : 0;
    sol_copy_geometry(c, part, geo);
    if (part->solid_flags & SOL_FL_MIRRORED) {
        c->solid_flags |= SOL_FL_MIRRORED;
    }
    sol_insert(c, 0);
    if (flags & (CF_IDENTICAL | CF_SAME_TREE)) c->solid_flags |= SOL_FL_COPY_MEMBER;
    // Every copy gets an id of its own, even inside the same construction tree, so references by
    // id have to be translated afterwards.
    c->id = sol_next_id++;
    if (linked && part->link_count) {
        // The counter is read but not advanced, so that all linked parts of one combination get
        // the same number; bool_copy_parts moves it on before and after the run.
        c->combo = c->combo_work = sol_next_combo;
        c->link_count = part->link_count;
        c->links = dup(part->links, part->link_count);
    } else {
        c->combo = c->combo_work = c->root_id = c->root_id_work = 0;
    }
    if (!(part->edit_flags & SOL_ED_REDUCED) && !(flags & CF_NO_GROUPS)) grp_copy_memberships(c, part, flags);
    return c;
}

// With CF_STATE or CF_SELECT this is a hand-over and not a copy: the source loses the state or
// selection that the copy receives. Without CF_STATE the copy takes just the hidden bit and the
// source's state stays. A reduced copy is left alone altogether.
void bool_copy_display_state(SolidRecord* c, SolidRecord* s, int flags)
{
    if (c->edit_flags & SOL_ED_REDUCED) return;
    if (!(flags & CF_NO_MESH)) {
        // The root is projected before the part, and once only when the part is itself the root.
        SolidRecord* r = sol_root_of(c);
        sol_project(r);
        if (r != c) sol_project(c);
        sol_update_display(c);
    }
    if (flags & CF_STATE) {
        if (s->display_flags & SOL_DSP_KEEP_A) c->display_flags |= SOL_DSP_KEEP_A;
        else c->display_flags = (c->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_BLOCKED;
        c->group_flags = (c->group_flags & ~0x3u) | (s->group_flags & 0x3u);
        s->group_flags &= ~0x3u;
        s->display_flags &= ~SOL_DSP_KEEP_A;
        s->edit_flags &= ~(SOL_ED_TEMP_A | SOL_ED_TEMP_B);
        c->edit_flags |= (flags & CF_SECOND_EDIT) ? SOL_ED_TEMP_B : SOL_ED_TEMP_A;
        // This must read the source's state before it is cut down to the hidden bit below. A
        // source that was merely a picked part makes a copy that counts as fully selected.
        if (s->state_flags & (SOL_ST_SELECTED | SOL_ST_PICKED_PART))
            c->state_flags = (c->state_flags | SOL_ST_SELECTED) & ~SOL_ST_PICKED_PART;
        s->state_flags &= SOL_ST_HIDDEN;
    } else {
        c->state_flags = s->state_flags & SOL_ST_HIDDEN;
    }
    if (flags & CF_SELECT) {
        // The counter follows both changes: a selected source hands its place over and the total
        // stays, say, 3, while an unselected source still gives a selected copy and the total
        // becomes 4.
        if (!c->selected) sol_selected_count++;
        c->selected = 1;
        if (s->selected) sol_selected_count--;
        s->selected = 0;
    }
}

// A solid without links is copied alone. Otherwise the whole chain is copied part by part, and
// then the roots, chain order and links of the copies are set to point at each other. The result
// is all or nothing: null leaves no partial combination behind.
SolidRecord* bool_copy_parts(SolidRecord* solid, int flags)
{
    if (!solid->link_count) {
        SolidRecord* c = bool_copy_part(solid, 0, flags);
        if (c && !(flags & CF_SAME_TREE)) bool_copy_display_state(c, solid, flags);
        return c;
    }
    SolidRecord* root = sol_root_of(solid);
    std::vector<SolidRecord*> chain;
    for (SolidRecord* p = root; p; p = p->next_part) chain.push_back(p);
    // Links are matched to the copies by operand pointer further down, so the pointers are first
    // looked up from the stored ids. BW_RESOLVED spares parts where this was done before.
    for (SolidRecord* p : chain) {
        if (bool_work_flags(p) & BW_RESOLVED) continue;
        for (int i = 0; i < p->link_count; i++)
            for (SolidRecord* q : chain)
                if (q->id == p->links[i].operand_id) p->links[i].operand = q;
        bool_work_flags(p) |= BW_RESOLVED;
    }
    bool has_tree = root->combo != 0;
    bool same_tree = (flags & CF_SAME_TREE) && has_tree;
    // A new tree needs a number not yet in use: with the counter at 7 the linked parts get 8, and
    // in an ordinary copy the increment at the end leaves 9 for the next one. Inside the same tree
    // the copies take the source's number instead.
    if (!same_tree) sol_next_combo++;
    std::vector<SolidRecord*> copies;
    SolidRecord* new_root = nullptr;
    for (SolidRecord* p : chain) {
        SolidRecord* c = bool_copy_part(p, 1, flags);
        if (!c) break;
        if (same_tree) c->combo = c->combo_work = p->combo_work ? p->combo_work : p->combo;
        copies.push_back(c);
        // The first part whose root id is its own id marks the root; later matches do not replace
        // it.
        if (p->root_id_work == p->id || p->root_id == p->id) new_root = new_root ? new_root : c;
    }
    if (copies.size() != chain.size()) {
        // One part failed, so the copies made so far, already inserted, are taken out again.
        for (SolidRecord* c : copies) sol_remove(c, 1);
        return nullptr;
    }
    if (!new_root) new_root = copies[0];
    for (size_t k = 0; k < copies.size(); k++) {
        SolidRecord* c = copies[k];
        c->root_id_work = c->root_id = new_root->id;
        c->root = new_root;
        c->next_part = k + 1 < copies.size() ? copies[k + 1] : nullptr;
        for (int i = 0; i < c->link_count; i++) {
            SolidRecord* to = nullptr;
            // Chain and copies run in step, so the position of the source operand gives its copy.
            // An operand outside the chain leaves a null link with id 0.
            for (size_t j = 0; j < chain.size(); j++)
                if (chain[j] == c->links[i].operand) to = copies[j];
            c->links[i].operand = to;
            c->links[i].operand_id = to ? to->id : 0;
        }
        bool_work_flags(c) |= BW_RESOLVED;
    }
    // The root must lead its chain.
    if (new_root != copies[0]) {
        SolidRecord* before = nullptr;
        for (SolidRecord* c : copies)
            if (c->next_part == new_root) before = c;
        // Unhooks the root and puts it in front: copies A, B, C with root B become B, A, C.
        if (before) before->next_part = new_root->next_part;
        new_root->next_part = copies[0];
    }
    // Pairs by the vectors and not by next_part, so moving the root to the front does not disturb
    // it.
    if (!(flags & (CF_SAME_TREE | CF_BARE)))
        for (size_t k = 0; k < copies.size(); k++) bool_copy_display_state(copies[k], chain[k], flags);
    if (!((flags & (CF_SAME_TREE | CF_BARE)) && has_tree)) sol_next_combo++;
    return new_root;
}

namespace {

// The part chains of a solid as a copy repeats them: the variants of its
// root in the first direction, then in the second, then the root's own
// chain.  Each chain is tagged with its direction and place (the root's
// chain with direction 2), so that a copy made without the variants pairs
// its chain with the source's chain and not with a variant's.
struct ChainAt {
    int direction, place;
    SolidRecord* first;
};

// A variant without a variants block ends its direction, as the link to the next one is kept in
// that block.
void chains_in_copy_order(SolidRecord* solid, std::vector<ChainAt>* out)
{
    SolidRecord* root = sol_root_of(solid);
    for (int d = 0; root->variants && d < 2; d++) {
        int place = 0;
        for (SolidRecord* v = root->variants->chain[d]; v; v = v->variants ? v->variants->next : nullptr)
            out->push_back({d, place++, v});
    }
    out->push_back({2, 0, root});
}

struct IdPair {
    int32_t from, to;
};

// An id that is not in the map comes back unchanged, so references to solids outside the copy
// survive: with 12 to 40 in the map, 12 gives 40 and 9 stays 9.
int32_t mapped(const std::vector<IdPair>& map, int32_t id)
{
    for (const IdPair& m : map)
        if (m.from == id) return m.to;
    return id;
}

// The list head carries no face of its own, so the walk starts behind it. Faces without an origin
// have nothing to translate.
void relink_faces(MeshFace* head, const std::vector<IdPair>& map)
{
    for (MeshFace* f = head ? head->next : nullptr; f; f = f->next)
        if (f->origin) {
            f->origin->solid_a = mapped(map, f->origin->solid_a);
            f->origin->solid_b = mapped(map, f->origin->solid_b);
        }
}

// The solid ids a rounding tool body refers to: the parts of its edge
// references and the origins of its faces, cached and current.
void relink_rounding(SolidRecord* tool, const std::vector<IdPair>& map)
{
    if (RoundingData* g = tool->rounding) {
        for (int32_t r = 0; g->records && r < g->n_records; r++)
            for (int k : {FR_SEARCH_PART, FR_PART1, FR_PART2, FR_START_END_PART, FR_END_END_PART})
                g->records[FR_WORDS * r + k] = mapped(map, g->records[FR_WORDS * r + k]);
        relink_faces(g->faces, map);
    }
    relink_faces(tool->faces, map);
}

}  // namespace

// Builds a map from source ids to copy ids and applies it to each rounding tool in the copy.
// Returns 1 when at least one was renumbered, 0 when there was nothing to do. The variants must
// already be attached to the copy, or their parts are missing from the map.
int bool_copy_feature_ids(SolidRecord* copy, SolidRecord* source)
{
    // A copied rounding still names the source's parts: it would round the
    // source's edges, or none once the copy is evaluated again.
    if (!copy || !source) return 0;
    std::vector<ChainAt> from, to;
    chains_in_copy_order(source, &from);
    chains_in_copy_order(copy, &to);
    bool rounded = false;
    for (const ChainAt& c : from)
        for (SolidRecord* p = c.first; p; p = p->next_part) rounded |= sol_is_kind(p, SOL_ROUNDING_TOOL) != 0;
    if (!rounded) return 0;
    // Chains pair by direction and place, their parts by position.
    std::vector<IdPair> map;
    for (const ChainAt& a : from)
        for (const ChainAt& b : to) {
            // A source with one variant has the chains (0,0) and (2,0), a copy made without it
            // just (2,0); the tags pair the two root chains, where pairing by order would match
            // the variant with the copy's root.
            if (a.direction != b.direction || a.place != b.place) continue;
            for (SolidRecord *p = a.first, *q = b.first; p && q; p = p->next_part, q = q->next_part)
                if (p != q) map.push_back({p->id, q->id});
        }
    bool renumbered = false;
    for (const ChainAt& c : to)
        for (SolidRecord* p = c.first; p; p = p->next_part)
            if (sol_is_kind(p, SOL_ROUNDING_TOOL)) {
                relink_rounding(p, map);
                renumbered = true;
            }
    return renumbered ? 1 : 0;
}

// Each variant is copied by bool_copy_solid in mode 16, which accepts reduced solids and does not
// copy variants itself, so the recursion stops there. A failed copy ends its direction, and the
// variants made before it stay.
void bool_copy_variants(SolidRecord* copy, SolidRecord* source)
{
    if (!source->variants) return;
    // Copying inserts into the global solid list. The list and the undo state are set aside here
    // and put back at the end, so that the variants are reached through the copy and do not appear
    // as solids of their own.
    SolidRecord* head = sol_list_head;
    SolidRecord* tail = sol_list_tail;
    int32_t open = sol_undo_open;
    sol_undo_open = 0;
    free(copy->variants);
    copy->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    for (int d = 0; d < 2 && copy->variants; d++) {
        SolidRecord* prev = nullptr;
        for (SolidRecord* v = source->variants->chain[d]; v; v = v->variants ? v->variants->next : nullptr) {
            sol_list_head = sol_list_tail = nullptr;
            SolidRecord* vc = bool_copy_solid(v, 0, 16);
            if (!vc) break;
            vc->next = vc->prev = nullptr;
            // Each copied variant needs this block, since the link to the one after it is stored
            // there.
            vc->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
            if (prev && prev->variants) prev->variants->next = vc;
            else copy->variants->chain[d] = vc;
            prev = vc;
            if (!v->variants) break;
        }
    }
    sol_list_head = head;
    sol_list_tail = tail;
    sol_undo_open = open;
}

SolidRecord* bool_copy_solid(SolidRecord* solid, int variant, int mode)
{
    if (!solid) return nullptr;
    if (mode != 16 && (solid->edit_flags & SOL_ED_REDUCED)) return nullptr;
    int flags = flags_of_mode(mode);
    if (mode == 4 && !(solid->solid_flags & SOL_FL_COPY_MEMBER)) grp_new_copy_group(solid);
    SolidRecord* c = nullptr;
    if (!solid->link_count) {
        c = bool_copy_parts(solid, flags);
    } else if (variant == 2 || variant == 1) {
        // With its links hidden the part looks stand-alone to bool_copy_parts, which then copies
        // it and not its combination. They are put back before the result is tested, so a failed
        // copy leaves the source whole.
        int32_t count = solid->link_count;
        OperandLink* links = solid->links;
        solid->link_count = 0;
        solid->links = nullptr;
        c = bool_copy_parts(solid, variant == 2 ? flags | CF_NO_MESH : flags);
        solid->link_count = count;
        solid->links = links;
        if (c && variant == 2) {
            // The part no longer shares a root's vertex pool, and the bit has to go before the
            // regeneration that gives it its own geometry; the mesh was left out of the copy for
            // that reason.
            c->tree_flags &= ~BT_IN_ROOT_POOL;
            sol_regen(c);
            sol_project(c);
            sol_update_display(c);
            c->combo = c->combo_work = c->root_id = c->root_id_work = 0;
        } else if (c) {
            c->link_count = count;
            free(c->links);
            // These links keep the source's operand pointers and ids, so the copy refers to the
            // same operands as the part it came from.
            c->links = dup(links, count);
            c->root_id_work = c->root_id = solid->root_id;
            c->combo = c->combo_work = solid->combo_work;
        }
    } else {
        c = bool_copy_parts(solid, flags);
    }
    if (!c) return nullptr;
    // Variants come before the feature ids, because the id map also covers the variants' parts.
    if ((mode == 2 || mode == 4 || mode == 64) && solid->variants) bool_copy_variants(c, solid);
    if (variant == 0 && mode != 8) bool_copy_feature_ids(c, solid);
    return c;
}
