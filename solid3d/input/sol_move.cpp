/*
 * Moves the selected solids by steps that can be cancelled until they are committed.
 * sol_move_collect builds a working list of entries, the steps change only those entries and the
 * placements of their solids, and then either sol_move_commit works the motion into the geometry
 * or sol_move_finish puts the start placements back. While a solid carries SOL_ED_HELD its points
 * stay as they were and its placement holds just the motion since the list was made; the entry
 * keeps the full placement in current. A step must begin with sol_move_begin_step, which sets this
 * state up and saves what one undo needs. The list is allocated with calloc and belongs to the
 * caller, as sol_apply_stored_positions shows by freeing it.
 */
#include "solid3d/input/sol_move.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"

// Set to 1 by sol_work_box once v3d_move_zmin and v3d_move_zmax hold a depth range; a list without
// any point to measure leaves all three as they were.
int v3d_move_zset;
StoredPosition* sol_stored_positions;
double v3d_move_zmin, v3d_move_zmax;

// TREE_MOVING is a mark used inside sol_move_collect and cleared before it succeeds. TREE_STAND_IN
// marks a copy that moves in place of a part, so that the pass over whole solids skips it.
// TREE_PART_DONE lives only during move_parts_alone.
enum { TREE_MOVING = 0x10000, TREE_REFERENCE_PART = 0x10, TREE_STAND_IN = 0x40, TREE_PART_DONE = 0x80 };

static Point3D sub(const Point3D& a, const Point3D& b) { return Point3D{a.x - b.x, a.y - b.y, a.z - b.z}; }

// Frame points 4..7 are the solid's movable frame: the origin, then the ends of its x, y and z
// axes. Without them the first frame point serves, and without any frame the zero point. The
// solid's own motion is applied last, so during a move the result follows the steps.
Point3D sol_move_origin(const SolidRecord* s)
{
    Point3D p = {0, 0, 0};
    if (s->frame_points && s->frame_point_count > 4) p = s->frame_points[4];
    else if (s->frame_points && s->frame_point_count > 0) p = s->frame_points[0];
    sol_xf_apply_own_point(s, &p.x, &p.y, &p.z);
    return p;
}

// Puts the movable frame (points 4..7) at the given point, parallel to the fixed frame in points
// 0..3. The point is measured against the frame as seen, and the coordinates found are then laid
// out in the kept frame, so that a motion still pending is not worked into the points twice.
void sol_move_set_origin(SolidRecord* s, const Point3D* point, MoveEntry* list, int count)
{
    if (!s->frame_points || s->frame_point_count < 8) return;
    // The frame as it is seen now (moved with the steps) and as it is kept
    // (without the motion the solid carries while it moves).
    Point3D seen[4], kept[4];
    memcpy(kept, s->frame_points, sizeof kept);
    const MoveEntry* e = nullptr;
    for (int i = 0; i < count && !e; i++)
        if (list[i].solid == s) e = &list[i];
    if (e) {
        memcpy(seen, e->frame, sizeof seen);
    } else {
        memcpy(seen, kept, sizeof seen);
        for (int k = 0; k < 4; k++) sol_xf_apply_own_point(s, &seen[k].x, &seen[k].y, &seen[k].z);
    }
    // For a mirrored solid the ends of the second and third axis change places before the frame is
    // built. The result is exchanged back below, so that points 4..7 keep the same order as points
    // 0..3.
    if (s->solid_flags & SOL_FL_MIRRORED) std::swap(seen[2], seen[3]), std::swap(kept[2], kept[3]);
    // The point's foot on each axis line gives its coordinate there.
    double c[3];
    // Each coordinate is the projection of the point on one axis. With the origin at (10,0,0), the
    // x end at (110,0,0) and the point at (35,5,0), a is (100,0,0), v is (25,5,0) and c[0] = 2500
    // / 100 = 25. An axis of no length gives 0, and values below the distance tolerance become
    // exactly 0.
    for (int j = 0; j < 3; j++) {
        Point3D a = sub(seen[j + 1], seen[0]), v = sub(*point, seen[0]);
        double len = sol_vec_length(a.x, a.y, a.z);
        c[j] = len > 0 ? (v.x * a.x + v.y * a.y + v.z * a.z) / len : 0;
        if (std::fabs(c[j]) < sol_tol_dist) c[j] = 0;
    }
    memcpy(s->profile_params.offset, c, sizeof c);
    const double L = sol_frame_axis_length();
    Transform3D frame;
    sol_xf_from_frame(kept, &frame, L);
    // In frame coordinates the new frame is the offset c and three points L further along each
    // axis. sol_xf_apply then takes all four through the kept frame.
    Point3D local[4] = {{c[0], c[1], c[2]}, {c[0] + L, c[1], c[2]}, {c[0], c[1] + L, c[2]}, {c[0], c[1], c[2] + L}};
    sol_xf_apply(local, &frame, 4);
    if (s->solid_flags & SOL_FL_MIRRORED) std::swap(local[2], local[3]);
    memcpy(&s->frame_points[4], local, sizeof local);
    if (s->axis_code && sol_host.axis_map) sol_host.axis_map(s, s->axis_code);
    sol_project(s);
    v3d_redraw(0, 0);
}

// ------------------------------------------------------------ the working list

static int first_point_link(const SolidRecord* s)
{
    // The first link with flag bit 1 set is the one whose point travels with the move; -1 means
    // there is none, also when the solid has no link array.
    for (int i = 0; s->links && i < s->link_count; i++)
        if (s->links[i].flags & 1) return i;
    return -1;
}

static void entry_init(MoveEntry* e, SolidRecord* s, SolidRecord* source)
{
    memset(e, 0, sizeof *e);
    e->start = e->current = e->step = e->step_own = s->placement;
    // The motion is kept as the picture of a frame with axes of length 100, which at the start
    // stands for no motion. sol_move_entry_rotate turns these points back into a transform with
    // the same 100, so both must change together.
    const double L = 100.0;
    Point3D m[4] = {{0, 0, 0}, {L, 0, 0}, {0, L, 0}, {0, 0, L}};
    memcpy(e->motion, m, sizeof m);
    memcpy(e->step_motion, m, sizeof m);
    for (int k = 0; k < 4; k++)
        e->frame[k] = s->frame_points && k < s->frame_point_count ? s->frame_points[k] : Point3D{0, 0, 0};
    memcpy(e->step_frame, e->frame, sizeof e->frame);
    e->solid = s;
    e->source = source;
    e->temp_a = (s->edit_flags & SOL_ED_TEMP_A) != 0;
    e->temp_b = (s->edit_flags & SOL_ED_TEMP_B) != 0;
    // The solid must not count as held yet; otherwise the first sol_move_begin_step would leave
    // its full placement in place instead of starting from the identity.
    s->edit_flags &= ~SOL_ED_HELD;
    e->is_root = s->id == s->root_id_work;
    const SolidRecord* l = source ? source : s;
    e->link_index = first_point_link(l);
    if (e->link_index >= 0) e->link_start = e->link_current = e->link_step = l->links[e->link_index].point;
}

// A stand-alone solid is a chain of one, so it is wholly selected as soon as it is selected
// itself. One unselected part anywhere in the chain makes the answer false.
static bool wholly_selected(SolidRecord* root)
{
    for (SolidRecord* p = root; p; p = p->next_part)
        if (p->selected == 0) return false;
    return true;
}

static bool merged_with_solid(const SolidGroup* g) { return (g->kind & GRP_MERGED) && g->merge && g->merge->result; }

// The parts of a part-library solid's alternative chains (its other
// levels), which move with it; written to out when given; their number.
static int variant_parts(SolidRecord* root, SolidRecord** out)
{
    // Called twice for the same solid: first with out null to learn the size, then to fill an
    // array of that size. Both calls walk the chains the same way, so the numbers agree as long as
    // the chains do not change in between.
    int n = 0;
    if (!root->variants) return 0;
    for (SolidRecord* head : root->variants->chain)
        for (SolidRecord* alt = head; alt; alt = alt->variants ? alt->variants->next : nullptr)
            for (SolidRecord* part = alt; part; part = part->next_part) {
                if (out) out[n] = part;
                n++;
            }
    return n;
}

static void fatal_shown(const char* text)
{
    // Shown and logged; the caller cancels the move.
    sys_log("%s\n", text);
    if (sol_host.message) sol_host.message(text, 0);
    else dlg_message(text, 0);
}

int sol_move_collect(MoveEntry** list, int* count, SolidRecord** reference, int choose_new, int quiet)
{
    *list = nullptr, *count = 0, *reference = nullptr;
    int selected = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) selected += s->selected != 0;
    SolidRecord* ref = nullptr;
    if (!choose_new)
        for (SolidRecord* s = sol_list_head; s && !ref; s = s->next)
            if (s->selected && (s->group_flags & SOL_GRP_MOVE_REFERENCE)) ref = s;
    // The tries run in order of preference, and the loop condition !ref makes each later one idle
    // once a reference is found: first a selected solid with parameter flag 2, then the root of a
    // combination of several parts that is wholly selected.
    for (SolidRecord* s = sol_list_head; s && !ref; s = s->next)
        if (s->selected && (s->param_flags & 2)) ref = s;
    for (SolidRecord* s = sol_list_head; s && !ref; s = s->next)
        if (s->root == s && s->next_part && s->selected && wholly_selected(s)) ref = s;
    // Otherwise the lowest selected number decides, but within classes: visible whole solids
    // first, then hidden ones, then parts. With a visible solid numbered 3, a hidden one numbered
    // 1 and a part numbered 2, the visible solid becomes the reference.
    if (!ref && choose_new) {
        SolidRecord *hidden_best = nullptr, *part_best = nullptr;
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (!s->selected) continue;
            bool part = s->combo_work && s->root != s && !(s->tree_flags & TREE_REFERENCE_PART);
            // best is a reference to one of the three pointers, so the comparison below updates
            // the candidate of the class this solid belongs to.
            SolidRecord*& best = part ? part_best : (s->state_flags & SOL_ST_HIDDEN) ? hidden_best : ref;
            if (!best || s->selected < best->selected) best = s;
        }
        // Parts alone are selected: one of them is the reference.
        if (!ref) ref = hidden_best ? hidden_best : part_best;
    } else if (!ref) {
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->selected && (s->group_flags & SOL_GRP_MOVE_REFERENCE)) ref = s;
    }
    if (!ref) {
        if (selected > 0) fatal_shown(msg_text(MSG(7530)));
        return -1;
    }
    ref->group_flags |= SOL_GRP_MOVE_REFERENCE;
    if (!quiet) ref->group_flags |= SOL_GRP_FRAME_SHOWN;

    int room = selected;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->selected && s->root == s && s->variants && wholly_selected(s)) room += variant_parts(s, nullptr);
    for (SolidGroup* g = grp_head; g; g = g->next) room += merged_with_solid(g);
    MoveEntry* entries = (MoveEntry*)calloc((size_t)(room > 0 ? room : 1), sizeof(MoveEntry));
    if (!entries) return -1;
    int n = 0, left_out = 0, copies = 0;
    // Parts of combinations that are not wholly selected move alone: the
    // parts of each such combination are shown by copies, a combination of
    // their own, that move in their place; the commit moves the parts and
    // evaluates their combination again.
    std::vector<SolidRecord*> parts;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->selected && s->combo_work != 0 && !wholly_selected(sol_root_of(s))) parts.push_back(s);
    // Each combination appears once here, in the order of its first selected part, so that all its
    // parts go to parts_stand_in in a single call and their copies form one combination.
    std::vector<SolidRecord*> roots;
    for (SolidRecord* part : parts)
        if (std::find(roots.begin(), roots.end(), sol_root_of(part)) == roots.end()) roots.push_back(sol_root_of(part));
    for (SolidRecord* root : roots) {
        std::vector<SolidRecord*> chain;
        for (SolidRecord* part : parts)
            if (sol_root_of(part) == root) chain.push_back(part);
        std::vector<SolidRecord*> made(chain.size(), nullptr);
        int rc = sol_host.parts_stand_in
                     ? sol_host.parts_stand_in(chain.data(), (int)chain.size(), made.data())
                     : 0;
        if (rc < 0) {
            // A damaged tree: the move does not start.
            fatal_shown(msg_text(rc == -3 ? MSG(7531) : MSG(7532)));
            for (int i = 0; i < n; i++) {
                SolidRecord *c = entries[i].solid, *source = entries[i].source;
                source->selected = c->selected;
                source->state_flags |= SOL_ST_SELECTED;
                if (ref == c) ref = source;
                sol_remove(c, 8);
            }
            free(entries);
            ref->group_flags &= ~(SOL_GRP_MOVE_REFERENCE | SOL_GRP_FRAME_SHOWN);
            return -1;
        }
        for (size_t i = 0; i < chain.size(); i++) {
            SolidRecord *part = chain[i], *c = made[i];
            if (!c) {
                left_out = 1;
                continue;
            }
            // The flags and the placement must be set before entry_init, which copies them:
            // SOL_ED_TEMP_A becomes temp_a, by which sol_move_finish knows that the copy has to be
            // removed, and the placement becomes the start of the move.
            c->edit_flags |= SOL_ED_TEMP_A;
            c->tree_flags |= TREE_STAND_IN;
            c->state_flags |= SOL_ST_SELECTED;
            c->selected = part->selected;
            c->placement = part->placement;
            entry_init(&entries[n++], c, part);
            if (ref == part) {
                ref->group_flags &= ~(SOL_GRP_MOVE_REFERENCE | SOL_GRP_FRAME_SHOWN);
                ref = c;
                ref->group_flags |= SOL_GRP_MOVE_REFERENCE | (quiet ? 0u : (uint32_t)SOL_GRP_FRAME_SHOWN);
            }
            part->selected = 0;
            part->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
            copies = 1;
        }
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!s->selected || (s->tree_flags & TREE_STAND_IN)) continue;
        if (s->combo_work != 0 && !wholly_selected(sol_root_of(s))) continue;
        // Alternative levels of a library solid get entries of their own next to the parts of the
        // active one; otherwise switching levels later would show the solid at its old place.
        entry_init(&entries[n++], s, nullptr);
        s->tree_flags |= TREE_MOVING;
        if (s->root == s && s->variants && wholly_selected(s)) {
            std::vector<SolidRecord*> alts((size_t)variant_parts(s, nullptr));
            variant_parts(s, alts.data());
            for (SolidRecord* part : alts)
                if (n < room) entry_init(&entries[n++], part, nullptr);
        }
    }
    // A merged group's merged solid goes with its members, so that it cuts
    // them where it did.
    for (SolidGroup* g = grp_head; g; g = g->next) {
        if (!merged_with_solid(g)) continue;
        SolidRecord* merged = g->merge->result;
        // The merged solid is entered at most once: TREE_MOVING is already set if it was selected
        // itself or was added for an earlier group.
        bool member_moves = false;
        for (GroupMember* m = g->members; m && !member_moves; m = m->next)
            member_moves = m->solid && (m->solid->tree_flags & TREE_MOVING);
        if (!member_moves || (merged->tree_flags & TREE_MOVING) || n >= room) continue;
        entry_init(&entries[n++], merged, nullptr);
        merged->tree_flags |= TREE_MOVING;
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->tree_flags &= ~TREE_MOVING;
    if (left_out) sol_beep();
    if (n == 0) {
        free(entries);
        ref->group_flags &= ~(SOL_GRP_MOVE_REFERENCE | SOL_GRP_FRAME_SHOWN);
        return -1;
    }
    *list = entries, *count = n, *reference = ref;
    if (!quiet) {
        if (copies) v3d_redraw(1, 0);
        else sol_draw_frame(ref);
        win_flush();
    }
    return copies;
}

// ------------------------------------------------------------ steps

void sol_move_begin_step(MoveEntry* list, int count)
{
    // Saves the state before the step, one level deep, for undo_last. In the first step the
    // placement changes its meaning: it becomes the identity and from then on collects the motion
    // alone, while later steps add to it. step_own therefore has to be saved before the placement
    // is reset.
    for (int i = 0; i < count; i++) {
        MoveEntry* e = &list[i];
        SolidRecord* s = e->solid;
        if (!s) continue;
        e->step = e->current;
        memcpy(e->step_motion, e->motion, sizeof e->motion);
        memcpy(e->step_frame, e->frame, sizeof e->frame);
        e->link_step = e->link_current;
        e->step_own = s->placement;
        e->was_held = (s->edit_flags & SOL_ED_HELD) != 0;
        if (!e->was_held) sol_xf_identity(&s->placement);
        s->edit_flags |= SOL_ED_HELD;
    }
}

// Adds the same vector to every form in which the entry keeps its position: the motion in the
// placement, the full placement, both sets of frame points and the link point. Leaving one out
// would make a later rotation, which rebuilds the transforms from the points, jump. A shift below
// the length tolerance in all three directions is ignored.
void sol_move_entry_shift(MoveEntry* e, double dx, double dy, double dz)
{
    if (std::fabs(dx) < geo_tol_len && std::fabs(dy) < geo_tol_len && std::fabs(dz) < geo_tol_len) return;
    SolidRecord* s = e->solid;
    s->placement.t.x += dx, s->placement.t.y += dy, s->placement.t.z += dz;
    e->current.t.x += dx, e->current.t.y += dy, e->current.t.z += dz;
    for (int k = 0; k < 4; k++) {
        e->motion[k].x += dx, e->motion[k].y += dy, e->motion[k].z += dz;
        e->frame[k].x += dx, e->frame[k].y += dy, e->frame[k].z += dz;
    }
    if (e->link_index != -1) e->link_current.x += dx, e->link_current.y += dy, e->link_current.z += dz;
    sol_project(s);
}

// Turns the stored points and derives both transforms from them again instead of multiplying
// matrices: current from the solid's frame, the placement from the motion frame. A shift made
// earlier is kept because it is already contained in the points.
void sol_move_entry_rotate(MoveEntry* e, const Transform3D* r)
{
    SolidRecord* s = e->solid;
    sol_xf_rotate_about_array(e->motion, r, 4);
    sol_xf_rotate_about_array(e->frame, r, 4);
    Point3D f[4] = {e->frame[0], e->frame[1], e->frame[2], e->frame[3]};
    // The exchange for a mirrored solid is made on the copy f, so that e->frame keeps its order
    // for the next step.
    if (s->solid_flags & SOL_FL_MIRRORED) std::swap(f[2], f[3]);
    sol_xf_from_frame(f, &e->current, sol_frame_axis_length());
    sol_xf_from_frame(e->motion, &s->placement, 100.0);
    if (e->link_index != -1) sol_xf_rotate_about(&e->link_current, r);
    sol_project(s);
}

// Brings the picture of one solid up to date after a step. SOL_DSP_KEEP_A is put back if
// sol_update_display dropped it; without that flag a pickable solid changes to blocked, which
// sol_move_finish takes off again.
void sol_move_refresh(SolidRecord* s)
{
    if (s->edit_flags & SOL_ED_REDUCED) return;
    sol_project(s);
    int keep = s->display_flags & SOL_DSP_KEEP_A;
    sol_update_display(s);
    s->display_flags |= keep;
    if (!(s->display_flags & SOL_DSP_KEEP_A) && (s->display_flags & SOL_DSP_PICKABLE))
        s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_BLOCKED;
}

// Measures the moving solids in projected coordinates, and enlarges the model extent if they have
// been moved beyond it. The extent never shrinks here.
void sol_work_box(MoveEntry* list, int count)
{
    bool seen = false;
    double zmin = 0, zmax = 0, xmin = 0, xmax = 0;
    // x and y share one range, since only the largest distance from zero matters. The points
    // (2,-5,1) and (8,3,-4) give xmin -5, xmax 8, zmin -4 and zmax 1, hence depth 4 and across 8
    // below.
    auto take = [&](const Point3D& p) {
        if (!seen) zmin = zmax = p.z, xmin = xmax = p.x, seen = true;
        zmin = std::fmin(zmin, p.z), zmax = std::fmax(zmax, p.z);
        xmin = std::fmin(xmin, std::fmin(p.x, p.y)), xmax = std::fmax(xmax, std::fmax(p.x, p.y));
    };
    for (int i = 0; i < count; i++) {
        const SolidRecord* s = list[i].solid;
        if (!s) continue;
        if (s->proj_vertices && s->vertex_marks)
            for (int k = 0; k < s->vertex_count; k++)
                if (s->vertex_marks[k] & 1) take(s->proj_vertices[k]);
        if (s->proj_frame_points)
            for (int k = 0; k < s->frame_point_count && k < 8; k++) take(s->proj_frame_points[k]);
    }
    if (!seen) return;
    v3d_move_zmin = zmin, v3d_move_zmax = zmax, v3d_move_zset = 1;
    double depth = std::fmax(std::fabs(zmin), zmax), across = std::fmax(std::fabs(xmin), xmax);
    // The model extent is kept in millimetres, so inch values are converted before the comparison.
    if (drw_is_inch()) depth *= 25.4, across *= 25.4;
    double kept = sol_model_extent;
    if (depth > sol_model_extent) sol_model_extent = depth;
    if (across > sol_model_extent) sol_model_extent = across;
    // From an extent of 150000 on, the integer scale falls as the model grows: 300000 gives 150000
    // / 300000 * 10000 = 5000. In an inch drawing the factor is 25.4 times larger, because its
    // coordinates are inches while the extent is millimetres.
    if (sol_model_extent != kept && sol_model_extent >= 150000)
        sol_int_scale = (int32_t)std::round(150000 / sol_model_extent * (drw_is_inch() ? 254000 : 10000));
}

// Exchanges the present state with the saved one, so a second undo brings the step back. The held
// flag is exchanged too: after undoing the very first step the solid is no longer held and has its
// full placement again, and a commit then finds nothing to move.
static void undo_last(MoveEntry* list, int count)
{
    for (int i = 0; i < count; i++) {
        MoveEntry* e = &list[i];
        SolidRecord* s = e->solid;
        if (!s) continue;
        std::swap(e->current, e->step);
        for (int k = 0; k < 4; k++) std::swap(e->motion[k], e->step_motion[k]), std::swap(e->frame[k], e->step_frame[k]);
        std::swap(e->link_current, e->link_step);
        std::swap(s->placement, e->step_own);
        bool held = (s->edit_flags & SOL_ED_HELD) != 0;
        s->edit_flags = (s->edit_flags & ~SOL_ED_HELD) | (e->was_held ? SOL_ED_HELD : 0);
        e->was_held = held;
        sol_project(s);
    }
}

// Carries out one complete step on the whole list. Returns 1, also when the step turned out to be
// no motion, and -1 only for a quiet alignment in which sol_rotation_between returned 2. For
// MOVE_SHIFT target->x is a distance along the axis, not a point; angles are in radians.
int sol_move_apply(int kind, MoveEntry* list, int count, SolidRecord* reference, const Point3D* target, double angle,
                   const Point3D* axis, const Point3D* face_normal, SolidRecord* axis_solid, int axis_letter, int quiet)
{
    // An undo must not begin a step, as that would overwrite the saved state it is about to bring
    // back.
    if (kind == MOVE_UNDO) {
        undo_last(list, count);
    } else {
        sol_move_begin_step(list, count);
        switch (kind) {
        case MOVE_TO_POINT: {
            // The vector is taken once before the loop, because the reference is usually in the
            // list itself and its origin changes as soon as its entry is shifted.
            Point3D d = sub(*target, sol_move_origin(reference));
            for (int i = 0; i < count; i++)
                if (list[i].solid) sol_move_entry_shift(&list[i], d.x, d.y, d.z);
            break;
        }
        case MOVE_SHIFT: {
            Point3D v = sub(axis[1], axis[0]);
            double len = sol_vec_length(v.x, v.y, v.z);
            if (len > 0) {
                // k scales the axis vector to the wanted distance: an axis from (0,0,0) to
                // (0,0,50) and a distance of 20 give k = 0.4 and a shift of (0,0,20). A negative
                // distance goes the other way; an axis of no length moves nothing.
                double k = target->x / len;
                for (int i = 0; i < count; i++)
                    if (list[i].solid) sol_move_entry_shift(&list[i], v.x * k, v.y * k, v.z * k);
            }
            break;
        }
        case MOVE_ROTATE:
            if (std::fabs(angle) > geo_tol_a360) {
                Transform3D r;
                sol_xf_axis_rotation(&r, axis, angle);
                for (int i = 0; i < count; i++)
                    if (list[i].solid) sol_move_entry_rotate(&list[i], &r);
            }
            break;
        case MOVE_ALIGN:
        case MOVE_ALIGN_FACE: {
            SolidRecord* as = axis_solid ? axis_solid : reference;
            Point3D o = sol_move_origin(as), q;
            if (kind == MOVE_ALIGN) {
                // Frame points 5, 6 and 7 are the ends of the x, y and z axes; any letter other
                // than y or z means x.
                int k = axis_letter == 'y' ? 6 : axis_letter == 'z' ? 7 : 5;
                q = as->frame_points && k < as->frame_point_count ? as->frame_points[k] : o;
                sol_xf_apply_own_point(as, &q.x, &q.y, &q.z);
            } else {
                q = Point3D{o.x + face_normal->x, o.y + face_normal->y, o.z + face_normal->z};
            }
            Point3D a = sub(q, o), b = sub(axis[1], axis[0]), dir;
            double turn = 0;
            int r = sol_rotation_between(&a, &b, &dir, &turn);
            if (r == -1 || r == 1 || std::fabs(turn) <= geo_tol_a360) break;
            if (r == 2) {
                // Here the entries are already held but carry no new motion, so the caller can go
                // on with another step; sol_apply_stored_positions makes a half turn about a
                // second axis instead.
                if (quiet) return -1;
                sol_message(MSG(4444), 0);
                if (!sys_go_on) break;
            }
            // The line of rotation runs through the origin of the solid being aligned, so that
            // origin stays where it is and only the direction changes.
            Point3D line[2] = {o, Point3D{o.x + dir.x, o.y + dir.y, o.z + dir.z}};
            Transform3D rot;
            sol_xf_axis_rotation(&rot, line, turn);
            for (int i = 0; i < count; i++)
                if (list[i].solid) sol_move_entry_rotate(&list[i], &rot);
            break;
        }
        default: break;
        }
    }
    for (int i = 0; i < count; i++)
        if (list[i].solid) sol_move_refresh(list[i].solid);
    sol_work_box(list, count);
    if (!quiet) v3d_redraw(0, 0);
    if (inp_back) inp_back = 0, sys_go_on = 1;
    return 1;
}

// The two _DRAG kinds only open a step; the calls that follow add their small motions to it
// without beginning another. One MOVE_UNDO therefore takes back the whole drag.
void sol_move_apply_drag(int drag, int kind, MoveEntry* list, int count, const Point3D* target, const Point3D* axis,
                         SolidRecord* reference, int marker, Point3D* point, const double* angles)
{
    if (kind == MOVE_SHIFT_DRAG || kind == MOVE_ROTATE_DRAG) {
        sol_move_begin_step(list, count);
    } else if (drag == 1 && (kind == MOVE_TO_POINT || kind == MOVE_ROTATE_BY)) {
        Point3D o = sol_move_origin(reference), to = *target;
        sol_drag_point(&to, &o, axis, angles);
        // Measured from the origin as it is now, so each call moves the solids only by what is
        // left to reach the dragged position.
        Point3D d = sub(to, o);
        for (int i = 0; i < count; i++)
            if (list[i].solid) sol_move_entry_shift(&list[i], d.x, d.y, d.z);
    } else if (drag == 2) {
        double angle = kind == MOVE_ROTATE_BY ? target->x : sol_drag_angle(point, target, axis, angles);
        if (std::fabs(angle) > geo_tol_a360) {
            Transform3D r;
            sol_xf_axis_rotation(&r, axis, angle);
            for (int i = 0; i < count; i++)
                if (list[i].solid) sol_move_entry_rotate(&list[i], &r);
            // The grip point turns with the solids, so the next call measures its angle from the
            // new position; the marker with the given number follows it on the screen.
            sol_xf_rotate_about(point, &r);
            for (Marker3D* m = v3d_markers; m; m = m->next)
                if (m->number == marker) {
                    m->world[0] = *point;
                    v3d_marker_project(m);
                }
        }
    }
    if (kind != MOVE_SHIFT_DRAG && kind != MOVE_ROTATE_DRAG)
        for (int i = 0; i < count; i++)
            if (list[i].solid) sol_move_refresh(list[i].solid);
    sol_work_box(list, count);
    if (kind != MOVE_SHIFT_DRAG && kind != MOVE_ROTATE_DRAG) v3d_redraw(0, 0);
}

// ------------------------------------------------------------ commit and cancel

void sol_move_link_restore(MoveEntry* e, SolidRecord* s, int current)
{
    if (e->link_index < 0 || e->link_index >= s->link_count || !s->links) return;
    s->links[e->link_index].point = current ? e->link_current : e->link_start;
}

// A copy of a solid where it stood before the move, made by the 3D
// operations; a stand-alone solid is copied here when they do not.
static SolidRecord* copy_at_start(MoveEntry* e, int copy_mode)
{
    SolidRecord* s = e->solid;
    if (sol_host.copy_solid) {
        // The copy stays where the solid stood; the solid itself keeps its
        // selection and marks and moves on.
        int32_t selected = s->selected, state = s->state_flags, display = s->display_flags, count = sol_selected_count;
        // copy_solid may change these fields of the original, so they are saved and written back;
        // of the group flags only the two lowest bits are restored.
        int32_t edit = s->edit_flags;
        uint32_t group = s->group_flags;
        SolidRecord* c = sol_host.copy_solid(s, 0, copy_mode == 2 ? 4 : 2);
        s->selected = selected, s->state_flags = state, s->display_flags = display, s->edit_flags = edit;
        s->group_flags = (s->group_flags & ~0x3u) | (group & 0x3u);
        sol_selected_count = count;
        // Each part of the copy loses the marks of the running move, above all SOL_ED_HELD, so
        // that the copy is not taken for a solid whose placement is only a motion.
        for (SolidRecord* p = c; p; p = p->next_part) {
            p->selected = 0;
            p->state_flags &= SOL_ST_HIDDEN;
            p->edit_flags &= ~(SOL_ED_HELD | SOL_ED_TEMP_A | SOL_ED_TEMP_B | SOL_ED_MOVE_A | SOL_ED_MOVE_B);
            p->group_flags &= ~(SOL_GRP_FRAME_SHOWN | SOL_GRP_MOVE_REFERENCE);
            p->display_flags &= ~(SOL_DSP_BLOCKED | SOL_DSP_KEEP_A | SOL_DSP_KEEP_B);
        }
        if (c) {
            sol_attr_copy(c, s);
            // The original's placement holds just the motion at this time, so the copy takes the
            // start placement from the entry. Its points are right as they are, because the commit
            // transforms the original only afterwards.
            c->placement = e->start;
            sol_project(c);
            sol_update_display(c);
        }
        return c;
    }
    // The copy made here covers neither combinations nor linked solids. For them there is a beep
    // and no copy, and the commit still moves the solid.
    if (s->combo_work != 0 || s->next_part || s->link_count > 0) {
        sol_beep();
        return nullptr;
    }
    SolidRecord* c = sol_record_new();
    if (!c) return nullptr;
    *c = *s;
    // After the structure copy both records point to the same arrays. Every pointer that is to
    // have its own contents is cleared first and filled below; a pointer added to SolidRecord
    // later needs the same treatment, or both solids would share its memory.
    c->next = c->prev = c->next_part = nullptr;
    c->root = c;
    c->groups = nullptr, c->variants = nullptr, c->attributes = nullptr, c->backtree_data = nullptr;
    c->rounding = nullptr, c->bool_work = nullptr, c->bool_pairs = nullptr, c->bool_loops = nullptr;
    c->links = nullptr, c->link_count = 0, c->edges = nullptr;
    c->vertices = nullptr, c->proj_vertices = nullptr, c->vertex_marks = nullptr, c->frame_points = nullptr;
    c->proj_frame_points = nullptr, c->surfaces = nullptr, c->faces = nullptr;
    c->path_codes = nullptr, c->path_points = nullptr;
    c->params = nullptr, c->contours = nullptr, c->profile_elems = nullptr;
    sol_copy_geometry(c, s, 0);
    if (s->params && s->param_count > 0) {
        c->params = (double*)malloc((size_t)s->param_count * sizeof(double));
        if (c->params) memcpy(c->params, s->params, (size_t)s->param_count * sizeof(double));
    }
    if (s->contours && s->contour_len > 0) {
        c->contours = (int32_t*)malloc((size_t)s->contour_len * sizeof(int32_t));
        if (c->contours) memcpy(c->contours, s->contours, (size_t)s->contour_len * sizeof(int32_t));
    }
    if (s->path_points && s->path_point_count > 0) {
        c->path_points = (double*)malloc((size_t)s->path_point_count * 2 * sizeof(double));
        if (c->path_points) memcpy(c->path_points, s->path_points, (size_t)s->path_point_count * 2 * sizeof(double));
        if (s->path_codes) {
            c->path_codes = (int16_t*)malloc((size_t)s->path_point_count * sizeof(int16_t));
            if (c->path_codes) memcpy(c->path_codes, s->path_codes, (size_t)s->path_point_count * sizeof(int16_t));
        }
    }
    prof_elems_copy(&c->profile_elems, s->profile_elems);
    ProfileElement* reversed = c->profile_elems;   // the copy runs backwards: turn it round
    c->profile_elems = nullptr;
    prof_elems_copy(&c->profile_elems, reversed);
    prof_elems_free(reversed);
    c->placement = e->start;
    c->edit_flags &= ~(SOL_ED_HELD | SOL_ED_TEMP_A | SOL_ED_TEMP_B | SOL_ED_MOVE_A | SOL_ED_MOVE_B);
    c->group_flags &= ~(SOL_GRP_FRAME_SHOWN | SOL_GRP_MOVE_REFERENCE);
    c->state_flags &= SOL_ST_HIDDEN;
    c->selected = 0;
    c->display_flags = 0;
    sol_insert(c, 1);
    c->root_id = c->root_id_work = c->id;
    sol_project(c);
    sol_update_display(c);
    return c;
}

// The placed solid is cut from or joined to the target.  The entries the
// Boolean needs to be taken back go into the open step; a Boolean that
// fails takes them out again and the solid with them.
static void combine_placed(MoveEntry* e, int combine, SolidRecord* target)
{
    SolidRecord* s = e->solid;
    if (!s || !target || !sol_host.combine) return;
    SolidRecord* target_root = sol_root_of(target);
    SolidRecord* root = sol_root_of(s);
    // The head of the undo list is remembered so that the entries made from here on can be counted
    // if the Boolean fails. They are recorded before the call because it changes both chains.
    const UndoStep3D* before = sol_undo_list;
    sol_undo_record(1, UNDO_PART_CHAIN, target_root);
    sol_undo_record(1, UNDO_COPY_GROUP, root);
    sol_undo_record(1, UNDO_PART_CHAIN, root);
    sol_undo_record(1, UNDO_LINKS, target_root);
    sol_undo_record(1, UNDO_LINKS, root);
    // combine counts from 1 while the hook counts from 0, and bit 0x400 is left out: 1 and 0x401
    // both become 0, 2 becomes 1. A result of 0 means success.
    if (sol_host.combine(target, s, (combine & ~0x400) - 1) == 0) return;
    int made = 0;
    for (const UndoStep3D* u = sol_undo_list; u && u != before; u = u->older) made++;
    if (made) sol_undo_record(4, made, nullptr);
    sol_remove(s, 0);
    // The record is gone, so the entry must not lead to it any more; the later loops skip entries
    // without a solid.
    e->solid = nullptr;
}

// The parts that moved alone: each combination whose parts moved takes
// their new placements and is evaluated again, all in the open step; one
// that cannot be evaluated gets its parts back where they were.  Returns
// false after such a failure.
static bool move_parts_alone(MoveEntry* list, int count)
{
    // Works one combination at a time: the first entry of a combination handles all its moved
    // parts, and TREE_PART_DONE makes their own turns idle. With parts A and B of one combination
    // and C of another, there are two evaluations, not three.
    bool ok = true;
    for (int i = 0; i < count; i++) {
        MoveEntry* e = &list[i];
        if (!e->source || !e->solid || !(e->solid->edit_flags & SOL_ED_HELD)) continue;
        if (e->source->tree_flags & TREE_PART_DONE) continue;
        const int32_t combo = e->source->combo;
        SolidRecord* root = sol_root_of(e->source);
        const uint8_t modified = drw_modified;
        const UndoStep3D* before = sol_undo_list;
        for (int k = 0; k < count; k++) {
            MoveEntry* f = &list[k];
            SolidRecord* part = f->source;
            if (!part || part->combo != combo || !f->solid || !(f->solid->edit_flags & SOL_ED_HELD)) continue;
            // The old placement goes into the undo step before it is overwritten. The part
            // receives the full placement from current, not the motion, because its points are not
            // transformed; the evaluation of the combination applies the new position.
            sol_undo_record(1, UNDO_PLACEMENT, part, &part->placement);
            part->placement = f->current;
            sol_move_link_restore(f, part, 1);
            part->tree_flags |= TREE_PART_DONE;
            if (sol_host.fillet_invalidate_refs) sol_host.fillet_invalidate_refs(1, 0, part);
            f->solid->edit_flags |= SOL_ED_MOVE_B;
        }
        if (root->solid_flags & SOL_FL_COPY_MEMBER) root->tree_flags |= SOL_TREE_REEVALUATE;
        if (sol_host.reevaluate && sol_host.reevaluate(root) == -1) {
            int made = 0;
            for (const UndoStep3D* u = sol_undo_list; u && u != before; u = u->older) made++;
            if (made) sol_undo_record(4, made, nullptr);
            // All parts of the combination go back to their start placements and link points
            // before the second evaluation, which then rebuilds the solid as it was. The modified
            // flag returns to its earlier value, and the other combinations still get their turn.
            for (int k = 0; k < count; k++) {
                MoveEntry* f = &list[k];
                SolidRecord* part = f->source;
                if (!part || part->combo != combo) continue;
                part->placement = f->start;
                sol_move_link_restore(f, part, 0);
                if (sol_host.fillet_invalidate_refs) sol_host.fillet_invalidate_refs(1, 0, part);
            }
            sol_host.reevaluate(root);
            drw_modified = modified;
            ok = false;
            continue;
        }
        if (root->group_flags & SOL_GRP_MEMBER) root->group_flags |= SOL_GRP_CHANGED;
        ent_undo_step++;
        drw_modified = 1;
    }
    // The marks are cleared only after all combinations are through, since the loop above relies
    // on them to recognise parts already handled.
    for (int i = 0; i < count; i++) {
        MoveEntry* e = &list[i];
        if (e->source) e->source->tree_flags &= ~(TREE_PART_DONE | SOL_TREE_REEVALUATE);
        if (e->solid) e->solid->edit_flags &= ~SOL_ED_MOVE_B;
    }
    return ok;
}

// Makes the motion permanent. Returns 1 if a copy was recorded in an open undo step, otherwise 0,
// also after a plain move. It opens no undo step itself. With copy_mode set the solids keep their
// selection and marks; with 0 they are cleared.
int sol_move_commit(int copy_mode, MoveEntry* list, int count, int combine, SolidRecord* target, int show)
{
    int result = 0;
    // The progress of the evaluations of the combinations whose parts moved.
    if (sol_host.progress_begin && sol_host.count_operands) {
        int total = 0;
        for (int i = 0; i < count; i++) {
            if (!list[i].source) continue;
            SolidRecord* root = sol_root_of(list[i].source);
            bool seen = false;
            // Several moved parts can belong to one combination, which is evaluated once, so its
            // operands count only at the first entry that leads to its root.
            for (int k = 0; k < i && !seen; k++) seen = list[k].source && sol_root_of(list[k].source) == root;
            if (!seen) total += sol_host.count_operands(root);
        }
        if (total) sol_host.progress_begin(total);
    }
    sol_model_box();
    for (int i = 0; i < count; i++) {
        MoveEntry* e = &list[i];
        SolidRecord* s = e->solid;
        if (!s || e->source) continue;
        bool held = (s->edit_flags & SOL_ED_HELD) != 0;
        // A merged solid goes with its members but is not copied: a copy
        // of it would belong to no group.
        if (copy_mode && held && !(s->edit_flags & SOL_ED_REDUCED) && (s->root == s || !s->root) &&
            !(s->solid_flags & SOL_AUXILIARY)) {
            // The copy has to be made before the transformation below, while the points still are
            // those from before the move.
            SolidRecord* c = copy_at_start(e, copy_mode);
            if (c) {
                c->edit_flags |= SOL_ED_MOVE_A;
                if (sol_undo_open) {
                    sol_undo_record(1, UNDO_CREATED, c);
                    result = 1;
                }
                c->edit_flags &= ~SOL_ED_MOVE_A;
            }
        }
        if (held) {
            sol_undo_record(1, UNDO_PART_PLACEMENT, s, &e->start);
            // rel is the motion alone. It is worked into the points, and only then does the
            // placement become the full one and the held flag go; in another order the motion
            // would be lost or applied twice. A reduced solid has just its frame points
            // transformed.
            Transform3D rel = s->placement;
            if (s->edit_flags & SOL_ED_REDUCED) {
                if (s->frame_points) sol_xf_apply(s->frame_points, &rel, s->frame_point_count);
            } else {
                sol_transform_by(s, &rel);
                if (sol_is_kind(s, SOL_ROUNDING_TOOL) && sol_host.fillet_transform) sol_host.fillet_transform(s, &rel);
            }
            s->placement = e->current;
            sol_move_link_restore(e, s, 1);
            s->edit_flags &= ~SOL_ED_HELD;
            drw_modified = 1;
            if (!(s->edit_flags & SOL_ED_REDUCED)) {
                sol_project(s);
                sol_update_display(s);
            }
        }
        if (!copy_mode) {
            s->display_flags &= ~SOL_DSP_KEEP_A;
            s->selected = 0;
            s->group_flags &= ~(SOL_GRP_FRAME_SHOWN | SOL_GRP_MOVE_REFERENCE);
            if (show) s->state_flags &= SOL_ST_HIDDEN;
        }
        // Only the low ten bits ask for a Boolean, so 0x400 alone does nothing. A solid is not
        // combined with a target from its own combination.
        if ((combine & 0x3ff) && target && sol_root_of(target) != sol_root_of(s))
            combine_placed(e, combine, target);
    }
    ent_undo_step++;
    bool parts_ok = move_parts_alone(list, count);
    if (sol_host.progress_begin) dlg_progress_update(0, 0);
    // The stand-ins of the parts have done their work.
    for (int i = 0; i < count; i++)
        if (list[i].source && list[i].solid) {
            sol_remove(list[i].solid, 8);
            list[i].solid = nullptr;
        }
    if (!copy_mode) sol_selected_count = 0;
    sol_model_box();
    if (show) {
        v3d_redraw(1, 0);
        if (!parts_ok) sol_message(MSG(4918), 0);
        if (inp_back) inp_back = 0, sys_go_on = 1;
    }
    return result;
}

// Ends a move without keeping it. With delete_all the solids of the list are removed; otherwise
// they return to their start and only the temporary ones go. The list itself stays with the
// caller.
int sol_move_finish(MoveEntry* list, int count, int redraw_mode, int delete_all)
{
    // The drawing is to count as changed no more than before the move, whatever the calls below do
    // to the flag.
    uint8_t modified = drw_modified;
    if (delete_all) {
        for (int i = 0; i < count; i++)
            if (list[i].solid) sol_remove(list[i].solid, 1), list[i].solid = nullptr;
        drw_modified = modified;
        v3d_redraw(0, 0);
        return 1;
    }
    for (int i = 0; i < count; i++) {
        MoveEntry* e = &list[i];
        SolidRecord* s = e->solid;
        if (!s) continue;
        if (e->temp_a || e->temp_b) {
            sol_remove(s, 1);
            e->solid = nullptr;
            continue;
        }
        // The points of a held solid were not touched by the steps, so the start placement and the
        // start link point are enough to bring it back.
        if (s->edit_flags & SOL_ED_HELD) {
            s->placement = e->start;
            sol_move_link_restore(e, s, 0);
        }
        s->edit_flags &= ~0xF;
        s->selected = 0;
        if (!(s->edit_flags & SOL_ED_REDUCED)) {
            s->group_flags &= ~(SOL_GRP_FRAME_SHOWN | SOL_GRP_MOVE_REFERENCE);
            s->state_flags &= SOL_ST_HIDDEN;
            s->display_flags &= ~(SOL_DSP_BLOCKED | SOL_DSP_KEEP_A | SOL_DSP_KEEP_B);
            sol_project(s);
        }
    }
    for (int i = 0; i < count; i++) {
        SolidRecord* s = list[i].solid;
        if (s && !(s->edit_flags & SOL_ED_REDUCED)) {
            sol_build_edge_list(s);
            sol_update_display(s);
        }
    }
    drw_modified = modified;
    // A redraw_mode of 0 draws nothing, as sol_apply_stored_positions wants it.
    if (redraw_mode == -1) v3d_redraw(0, 0);
    else if (redraw_mode == 1 || redraw_mode == -2) v3d_redraw(1, 0);
    return 1;
}

// Replays stored position steps on the current selection with a reference chosen afresh, quietly
// and as one move: all steps add up in the same list and a single commit follows. Entries of
// another kind or step kind are skipped.
void sol_apply_stored_positions()
{
    MoveEntry* list = nullptr;
    int count = 0;
    SolidRecord* ref = nullptr;
    if (sol_move_collect(&list, &count, &ref, 1, 1) < 0 || !ref) {
        free(list);
        return;
    }
    bool applied = false;
    for (StoredPosition* n = sol_stored_positions; n; n = n->next) {
        if (n->kind != 1) continue;
        if (n->step_kind == MOVE_TO_POINT) {
            // offset is the place where the reference's origin is to go, not a distance to add, so
            // the result does not depend on where the solids stood.
            sol_move_apply(MOVE_TO_POINT, list, count, ref, &n->offset, 0, nullptr, nullptr, nullptr, 0, 1);
            applied = true;
        } else if (n->step_kind == MOVE_ALIGN) {
            Point3D axis[2] = {n->axis[0], n->axis[1]};
            if (n->reverse) std::swap(axis[0], axis[1]);
            int letter = n->letters[0] ? n->letters[0] : 'x';
            if (sol_move_apply(MOVE_ALIGN, list, count, ref, nullptr, 0, axis, nullptr, ref, letter, 1) == -1) {
                // Opposite: half round the other axis given, or the next one.
                int turn = n->letters[1] ? n->letters[1] : letter == 'x' ? 'y' : letter == 'y' ? 'z' : 'x';
                // The half turn runs through the reference's origin along another of its own axes.
                // If only the letter x was given, turn is y and the axis end is frame point 5 + 1
                // = 6; z goes on to x.
                Point3D about[2] = {sol_move_origin(ref), ref->frame_points && ref->frame_point_count > 7
                                                               ? ref->frame_points[5 + (turn - 'x')]
                                                               : sol_move_origin(ref)};
                // Frame points are kept without the motion of the steps so far, so it is applied
                // to bring the end of the line to where the solid is now.
                sol_xf_apply_own_point(ref, &about[1].x, &about[1].y, &about[1].z);
                sol_move_apply(MOVE_ROTATE, list, count, ref, nullptr, 3.14159265358979323846, about, nullptr, nullptr,
                               0, 1);
            }
            applied = true;
        }
    }
    // Without any step that applies, nothing was moved, and sol_move_finish only clears the
    // selection and the marks that sol_move_collect set.
    if (applied) sol_move_commit(0, list, count, 0, nullptr, 0);
    else sol_move_finish(list, count, 0, 0);
    free(list);
}
