#include "mech/library/lib_import3d.h"

#include <io.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "catalog/attributes/attr_form.h"
#include "catalog/attributes/attr_list.h"
#include "mech/library/lib_insert.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "mech/library/lib_place3d.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "solid3d/input/sol_move_tool.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/profile/prof_solid.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_tree.h"
#include "solidops/fillet/fillet.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/grp_merged.h"
#include "ui/pal_colours.h"

int lib_repr_level = 1;

// ------------------------------------------------------------ reading

namespace {

// The smallest counts a record of each kind needs: ints, reals.
const int32_t least_ints[7] = {0, 2, 1, 4, 1, 3, 3};
const int32_t least_reals[7] = {0, 0, 5, 1, 6, 0, 0};

struct Bytes {
    const uint8_t* p;
    size_t left;
    bool take(void* out, size_t n)
    {
        if (n > left) return false;
        memcpy(out, p, n);
        p += n;
        left -= n;
        return true;
    }
};

int32_t le32(const uint8_t* b) { return (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24); }

double le64(const uint8_t* b)
{
    uint64_t u = 0;
    for (int i = 7; i >= 0; i--) u = u << 8 | b[i];
    double d;
    memcpy(&d, &u, 8);
    return d;
}

// One record's arrays from the bytes; false when the counts do not fit.
bool read_arrays(Bytes* in, PartNode3D* n)
{
    if (n->n_reals > 0) {
        if ((size_t)n->n_reals > in->left / 8) return false;
        n->reals = (double*)malloc(8 * (size_t)n->n_reals);
        if (!n->reals) return false;
        for (int32_t i = 0; i < n->n_reals; i++, in->p += 8, in->left -= 8) n->reals[i] = le64(in->p);
    }
    if (n->n_ints > 0) {
        if ((size_t)n->n_ints > in->left / 4) return false;
        n->ints = (int32_t*)malloc(4 * (size_t)n->n_ints);
        if (!n->ints) return false;
        for (int32_t i = 0; i < n->n_ints; i++, in->p += 4, in->left -= 4) n->ints[i] = le32(in->p);
    }
    return true;
}

// A polyline record must hold the points it counts.
bool record_fits(const PartNode3D* n)
{
    if (n->n_ints < least_ints[n->kind] || n->n_reals < least_reals[n->kind]) return false;
    if (n->kind == LIB3D_POLYLINE) return n->ints[1] >= 0 && n->ints[1] <= n->n_reals / 2;
    return true;
}

}  // namespace

void lib_nodes_free(PartNode3D* n)
{
    while (n) {
        PartNode3D* next = n->next;
        free(n->reals);
        free(n->ints);
        free(n);
        n = next;
    }
}

int lib_read_tmp1_3d(const char* path, int32_t* level_flags, PartNode3D** out)
{
    *out = nullptr;
    *level_flags = 0;
    FILE* f = fopen(path, "rb");
    if (!f) return MSG(1252);
    std::vector<uint8_t> data;
    uint8_t chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + got);
    fclose(f);
    Bytes in = {data.data(), data.size()};
    uint8_t word[4];
    if (!in.take(word, 4)) return MSG(1253);
    int32_t flags = le32(word);
    PartNode3D* list = nullptr;
    for (;;) {
        uint8_t head[16];
        if (!in.take(head, 16)) break;
        int32_t kind = le32(head);
        if (kind == LIB3D_END) {
            *level_flags = flags;
            *out = list;
            return 0;
        }
        PartNode3D* n = (PartNode3D*)calloc(1, sizeof(PartNode3D));
        if (!n) break;
        n->kind = kind;
        n->level = le32(head + 4);
        n->n_reals = le32(head + 8);
        n->n_ints = le32(head + 12);
        // The part program writes its newest record first.
        n->next = list;
        list = n;
        if (kind < 0 || kind > 6 || n->n_reals < 0 || n->n_ints < 0 || !read_arrays(&in, n) || !record_fits(n))
            break;
    }
    lib_nodes_free(list);
    return MSG(1253);
}

int lib_choose_level(int32_t flags)
{
    if ((lib_repr_level == 1 || lib_repr_level == 2 || lib_repr_level == 4) && (flags & lib_repr_level))
        return lib_repr_level;
    for (int level : {4, 2, 1})
        if (flags & level) return level;
    return 0;
}

// ------------------------------------------------------------ building

namespace {

int level_bit(int level) { return level == 1 ? 4 : level == 2 ? 8 : level == 4 ? 16 : 32; }

// The solids newer than stop, newest first.
std::vector<SolidRecord*> solids_since(SolidRecord* stop)
{
    std::vector<SolidRecord*> v;
    for (SolidRecord* s = sol_list_head; s && s != stop; s = s->next) v.push_back(s);
    return v;
}

void add_temporary(EntityRecord* e, int marked)
{
    e->colour = 1;
    e->line_type = 1;
    e->level = 1;
    if (ent_add(0, 1, e) == 0 && ent_list_head) ent_list_head->sel_tag = (int16_t)marked;
}

// One element of a part program's contour: an arc, or a polyline's points.
struct ContourPiece {
    bool arc;
    ArcGeom a;
    std::vector<double> xy;
};

// Two arcs of a contour that cross each other inside both, as two raceway
// grooves drawn closer than their width: each keeps its part outside the
// other's circle, up to the crossing point, and a polyline that ran
// between the two ends cut away goes with them.
void trim_crossing_arcs(std::vector<ContourPiece>* pieces)
{
    std::vector<Pt2> cut;
    auto inside = [](const ArcGeom& a, double x, double y) {
        double ex, ey;
        for (int which = 0; which < 2; which++) {
            geo_arc_end_pt(&a, &ex, &ey, which);
            if (std::hypot(x - ex, y - ey) < geo_tol_coarse) return false;
        }
        const double t = hatch_arc_angle(&a, x, y);
        return t > a.a0 && t < a.a1;
    };
    for (size_t i = 0; i < pieces->size(); i++)
        for (size_t j = i + 1; j < pieces->size(); j++) {
            if (!(*pieces)[i].arc || !(*pieces)[j].arc) continue;
            ArcGeom &a = (*pieces)[i].a, &b = (*pieces)[j].a;
            if (a.r <= 0 || b.r <= 0) continue;
            double x[2], y[2];
            if (geo_isect_circ_circ2(&a, &b, &x[0], &y[0], &x[1], &y[1]) != 0) continue;
            for (int k = 0; k < 2; k++) {
                if (!inside(a, x[k], y[k]) || !inside(b, x[k], y[k])) continue;
                for (ArcGeom* arc : {&a, &b}) {
                    const ArcGeom& other = arc == &a ? b : a;
                    double ex, ey;
                    geo_arc_end_pt(arc, &ex, &ey, 0);
                    const int which = std::hypot(ex - other.cx, ey - other.cy) < other.r ? 0 : 1;
                    geo_arc_end_pt(arc, &ex, &ey, which);
                    cut.push_back({ex, ey});
                    geo_arc_set_end(arc, x[k], y[k], which);
                }
                break;
            }
        }
    auto was_cut = [&](double x, double y) {
        for (const Pt2& p : cut)
            if (std::hypot(x - p.x, y - p.y) < geo_tol_coarse) return true;
        return false;
    };
    for (size_t i = pieces->size(); i-- > 0;) {
        const std::vector<double>& xy = (*pieces)[i].xy;
        const size_t k = xy.size();
        if (k >= 4 && was_cut(xy[0], xy[1]) && was_cut(xy[k - 2], xy[k - 1])) pieces->erase(pieces->begin() + i);
    }
}

// The contour entities of number; the number added.  A point that the
// profile's chaining could not tell from the one before it is left out
// (a step shorter than that would join either way and tangle the
// contour); the polyline's last point stays, in place of the one before
// it, so that it still meets the next element.  A polyline longer than
// one entity holds goes in pieces that share their end points.
int add_contour(const PartNode3D* nodes, int32_t number)
{
    std::vector<ContourPiece> pieces;
    for (const PartNode3D* n = nodes; n; n = n->next) {
        if ((n->kind != LIB3D_POLYLINE && n->kind != LIB3D_ARC) || n->ints[0] != number) continue;
        ContourPiece p = {n->kind == LIB3D_ARC, {}, {}};
        if (p.arc) {
            p.a = {n->reals[0], n->reals[1], n->reals[2], n->reals[3], n->reals[4]};
            pieces.push_back(p);
            continue;
        }
        for (int32_t i = 0; i < n->ints[1]; i++) {
            const double x = n->reals[2 * i], y = n->reals[2 * i + 1];
            const size_t k = p.xy.size();
            if (k && std::hypot(x - p.xy[k - 2], y - p.xy[k - 1]) < geo_tol_coarse) {
                if (i + 1 < n->ints[1] || k < 4) continue;
                p.xy.resize(k - 2);
            }
            p.xy.push_back(x);
            p.xy.push_back(y);
        }
        pieces.push_back(p);
    }
    trim_crossing_arcs(&pieces);
    int added = 0;
    EntityRecord e;
    for (const ContourPiece& p : pieces) {
        if (p.arc) {
            memset(&e, 0, sizeof e);
            e.type = ENT_ARC;
            e.n_reals = 5;
            memcpy(e.reals, &p.a.cx, 5 * sizeof(double));
            add_temporary(&e, 1);
            added++;
            continue;
        }
        const int32_t points = (int32_t)p.xy.size() / 2, per = ENT_MAX_REALS / 2 - 1;
        for (int32_t from = 0; from + 1 < points; from += per - 1) {
            const int32_t count = points - from < per ? points - from : per;
            memset(&e, 0, sizeof e);
            e.type = ENT_LINE;
            e.n_ints = 2;
            e.ints[0] = (int16_t)count;
            e.n_reals = (int16_t)(2 * count);
            memcpy(e.reals, p.xy.data() + 2 * from, 2 * count * sizeof(double));
            add_temporary(&e, 1);
            added++;
        }
    }
    return added;
}

// The solid of one kind-3 record, inserted into the solid list; null when
// no profile came of its contour.
SolidRecord* build_solid(const PartNode3D* nodes, const PartNode3D* n)
{
    const int kind = n->ints[1];
    if (kind < 1 || kind > 7) return nullptr;
    ProfileSolidParams pp;
    memset(&pp, 0, sizeof pp);
    pp.extent = n->reals[0];
    const uint8_t kept_modified = drw_modified;
    dwb_stash_2d_lists(1);
    ProfileElement* elements = nullptr;
    int32_t* contours = nullptr;
    int32_t words = 0, kind6 = 0;
    if (add_contour(nodes, n->ints[2]) > 0) {
        EntityRecord e;
        memset(&e, 0, sizeof e);
        e.type = ENT_POINT;
        e.n_reals = 2;
        add_temporary(&e, 0);
        e.reals[0] = sol_frame_axis_length();
        add_temporary(&e, 1);
        prof_build_solid(0, kind, &elements, &contours, &words, &pp, &kind6, 2);
    }
    while (ent_list_head) ent_delete(ent_list_head, 1, 1);
    dwb_stash_2d_lists(0);
    drw_modified = kept_modified;
    // The part program draws its contours in the part's own frame, the axis
    // along x through the origin.  A solid of revolution takes its axis from
    // the contour's edge on it, and the solid is built relative to that
    // edge's first point: where the axis lies on x, the origin and x stand
    // for it, so that the solid, and every later regeneration of it, stays
    // where the contour was drawn.
    if (std::fabs(pp.ref_point.y) <= geo_tol_point && std::fabs(pp.dir_point.y) <= geo_tol_point &&
        std::fabs(pp.dir_point.x - pp.ref_point.x) > geo_tol_point) {
        pp.ref_point = {0, 0};
        pp.dir_point = {sol_frame_axis_length(), 0};
    }
    SolidRecord* s = nullptr;
    if (contours && sys_go_on) s = sol_new_from_profile(elements, kind, kind6, contours, words, &pp, 1);
    free(contours);
    if (!s) {
        prof_elems_free(elements);
        return nullptr;
    }
    const int32_t colour = n->ints[3];
    s->colour = colour >= 1 && colour <= 9 ? pal_part_colours[colour - 1] : 1;
    ViewAngles zero = {};
    sol_xf_from_angles(&zero, &s->placement);
    sol_insert(s, 1);
    return s;
}

// The built solid numbered number at level; the last one in the list.
SolidRecord* solid_numbered(PartNode3D* nodes, int level, int32_t number)
{
    SolidRecord* found = nullptr;
    for (PartNode3D* n = nodes; n; n = n->next)
        if (n->kind == LIB3D_SOLID && n->level == level && (n->flags & 1) && n->ints[0] == number) found = n->solid;
    return found;
}

// The Boolean of a level as it is built: a stored level is not shown.
int combine(BoolRequest request, bool shown)
{
    return shown ? bool_combine_pair(request) : bool_combine_unshown(request);
}

// Placements, axis mappings and Booleans of the level; 0, or -1 after a
// Boolean that could not be done.
int combine_level(PartNode3D* nodes, int level, bool shown)
{
    for (PartNode3D* r = nodes; r; r = r->next) {
        if (r->kind != LIB3D_PLACE || r->level != level) continue;
        for (PartNode3D* n = nodes; n; n = n->next) {
            if (n->kind != LIB3D_SOLID || n->level != level || !(n->flags & 1) || (n->flags & 2)) continue;
            if (n->ints[0] != r->ints[0]) continue;
            ViewAngles a = {r->reals[0], r->reals[1], r->reals[2], {r->reals[3], r->reals[4], r->reals[5]}};
            sol_xf_from_angles(&a, &n->solid->placement);
            sol_apply_transform(n->solid);
            n->flags |= 2;
        }
    }
    for (PartNode3D* r = nodes; r; r = r->next) {
        if (r->kind != LIB3D_AXES || r->level != level) continue;
        for (PartNode3D* n = nodes; n; n = n->next)
            if (n->kind == LIB3D_SOLID && n->level == level && (n->flags & 1) && n->ints[0] == r->ints[0])
                lib_set_axis_map(n->solid, 0, r->ints[1], r->ints[2]);
    }
    bool failed = false;
    for (PartNode3D* r = nodes; r; r = r->next) {
        if (r->kind != LIB3D_BOOLEAN || r->level != level) continue;
        SolidRecord* target = solid_numbered(nodes, level, r->ints[1]);
        SolidRecord* tool = solid_numbered(nodes, level, r->ints[2]);
        if (!target || !tool || target == tool || combine({target, tool, r->ints[0]}, shown) == -1) failed = true;
    }
    if (!failed) return 0;
    sol_message(MSG(5946), 0);
    return -1;
}

// The new solids must form one solid: one plain solid, or the parts of one
// combination; several plain solids are joined into the oldest.  0, or -1
// after its message.
int make_one(SolidRecord* stop, bool shown)
{
    std::vector<SolidRecord*> made = solids_since(stop);
    size_t plain = 0, parts = 0, tops = 0;
    for (SolidRecord* s : made) {
        if (s->root_id == 0) plain++;
        else parts++;
        if (s->root_id != 0 && s->root_id == s->id) tops++;
    }
    if (made.size() == 1 && plain == 1) return 0;
    if (parts == made.size() && tops == 1) return 0;
    if (plain == made.size()) {
        SolidRecord* oldest = made.back();
        for (size_t i = made.size() - 1; i-- > 0;)
            if (combine({oldest, made[i], 4}, shown) == -1) {
                sol_message(MSG(5946), 0);
                return -1;
            }
        return 0;
    }
    sol_message(MSG(5981), 0);
    return -1;
}

void remove_since(SolidRecord* stop)
{
    for (SolidRecord* s : solids_since(stop)) sol_remove(s, 1);
}

// The parts of a stored level: reduced to their frame points.
void reduce_chain(SolidRecord* root)
{
    for (SolidRecord* p = root; p; p = p->next_part) sol_free_geometry(p, 4);
}

// Frees a stored level that is in no list.
void free_chain(SolidRecord* root)
{
    free(root->variants);
    root->variants = nullptr;
    while (root) {
        SolidRecord* next = root->next_part;
        sol_remove(root, 3);
        root = next;
    }
}

// One pass: the solids of level built, placed and combined into one, drawn
// when shown.  The root, or null (nothing made, or the level failed:
// *failed set and its solids removed).
SolidRecord* run_pass(PartNode3D* nodes, int level, bool shown, bool* failed)
{
    SolidRecord* stop = sol_list_head;
    bool made = false, good = true;
    for (PartNode3D* n = nodes; n; n = n->next) {
        if (n->kind != LIB3D_SOLID || n->level != level) continue;
        n->solid = build_solid(nodes, n);
        if (n->solid) n->flags |= 1, made = true;
        else good = false;
    }
    if (good && !made) return nullptr;
    if (good && sys_go_on && combine_level(nodes, level, shown) == 0 && make_one(stop, shown) == 0) {
        SolidRecord* root = nullptr;
        for (SolidRecord* s : solids_since(stop))
            if (s->root == s) root = s;
        if (root) {
            root->solid_flags |= level_bit(level);
            return root;
        }
    }
    remove_since(stop);
    *failed = true;
    return nullptr;
}

template <typename F> void each_part(SolidRecord* root, F f)
{
    for (SolidRecord* p = root; p; p = p->next_part) f(p);
}

void scale_part(SolidRecord* root, double factor, bool stored)
{
    each_part(root, [&](SolidRecord* p) {
        dwb_scale_solid(factor, p);
        if (stored) {
            sol_regen(p);
            sol_free_geometry(p, 4);
        }
    });
}

// The roots of the levels built, in level order, linked to result.
void link_levels(SolidRecord* result, SolidRecord* const* roots, int count)
{
    int at = 0;
    while (roots[at] != result) at++;
    if (count == 1) {
        result->solid_flags &= ~SOL_FL_VARIANT_BITS;
        return;
    }
    result->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    for (int way = 0; way < 2; way++) {
        SolidRecord* prev = nullptr;
        for (int i = way == 0 ? at + 1 : at - 1; i >= 0 && i < count; i += way == 0 ? 1 : -1) {
            roots[i]->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
            if (prev) prev->variants->next = roots[i];
            else if (result->variants) result->variants->chain[way] = roots[i];
            prev = roots[i];
        }
    }
}

void place_interactive(SolidRecord* result, SolidRecord* stop)
{
    if (sol_place_like_last && sol_last_place_valid) lib_place_part(result, &sol_last_placement, sol_last_offset);
    each_part(result, [](SolidRecord* p) {
        sol_update_display(p);
        p->state_flags |= SOL_ST_SELECTED;
        sol_draw_edges(p, 0);
    });
    sol_selected_count = 1;
    const int moved = sol_move_interactive(MSG(3657), 0, 0, nullptr);
    std::vector<SolidRecord*> made = solids_since(stop);
    for (size_t i = made.size(); i-- > 0;) {
        SolidRecord* s = made[i];
        if (s->root == s) {
            sol_undo_open = ++sol_undo_step;
            each_part(s, [](SolidRecord* p) { sol_undo_record(1, UNDO_CREATED, p); });
        }
        s->selected = 0;
    }
    sol_selected_count = 0;
    sol_undo_open = 0;
    if (moved) {
        lib_placement_of(result, &sol_last_placement);
        memset(sol_last_offset, 0, sizeof sol_last_offset);
        sol_last_place_valid = 1;
    }
}

// The targets of a replacement: every selected solid once with its
// identical copies that are not excluded, in the order they were taken.
// The caller frees the list (sol_link_free_all).
SolidLink* replacement_targets()
{
    SolidLink* targets = nullptr;
    SolidLink** tail = &targets;
    auto take = [&](SolidRecord* s) {
        for (SolidLink* t = targets; t; t = t->next)
            if (t->solid == s) return;
        if (SolidLink* n = sol_link_new(nullptr, s, 0)) {
            *tail = n;
            tail = &n->next;
        }
    };
    SolidRecord* s = nullptr;
    while (sctmp3(1, &s, 1260)) {
        if (s->root != s && s->link_count > 0) continue;
        take(s);
        if (SolidGroup* g = grp_copy_group_of(s))
            for (GroupMember* m = g->members; m; m = m->next)
                if (m->solid && !(m->state & GRP_MEMBER_EXCLUDED)) take(m->solid);
    }
    return targets;
}

// The number of solids replaced.
int place_replacing(SolidRecord* result)
{
    each_part(result, [](SolidRecord* p) {
        p->state_flags |= SOL_ST_HIDDEN | SOL_ST_HIDDEN_REPLACE;
        p->display_flags &= ~SOL_DSP_PICKABLE;
    });
    sol_clear_marks(1);
    sol_select(msg_text(MSG(6685)), 16, 0, 0);
    int replaced = 0;
    if (sys_go_on && sol_selected_count > 0) {
        SolidLink* targets = replacement_targets();
        sol_undo_open = ++sol_undo_step;
        for (SolidLink* t = targets; t; t = t->next) {
            SolidRecord* target = t->solid;
            SolidRecord* copy = bool_copy_solid(result, 0, 64);
            if (!copy) continue;
            attr_copy_list(copy, result);
            // The copy stands at the result's level, its stored levels with it.
            copy->solid_flags = (copy->solid_flags & ~SOL_FL_VARIANT_BITS) | (result->solid_flags & SOL_FL_VARIANT_BITS);
            lib_place_like(copy, target);
            SolidRecord* chain = target;
            while (chain) {
                SolidRecord* next = chain->next_part;
                sol_remove(chain, 0);
                chain = next;
            }
            each_part(copy, [](SolidRecord* p) {
                sol_undo_record(1, UNDO_CREATED, p);
                p->state_flags &= ~(SOL_ST_HIDDEN | SOL_ST_HIDDEN_REPLACE);
                sol_update_display(p);
            });
            drw_modified = 1;
            replaced++;
        }
        ent_undo_step++;
        sol_undo_open = 0;
        sol_link_free_all(targets);
    }
    sol_clear_marks(1);
    each_part(result, [](SolidRecord* p) { p->state_flags &= ~(SOL_ST_HIDDEN | SOL_ST_HIDDEN_REPLACE); });
    std::vector<SolidRecord*> parts;
    each_part(result, [&](SolidRecord* p) { parts.push_back(p); });
    for (SolidRecord* p : parts) sol_remove(p, 1);
    if (replaced) v3d_redraw(1, 1);
    return replaced;
}

}  // namespace

SolidRecord* lib_build_3d_part(PartNode3D* nodes, int32_t level_flags, AttributeForm* form, int units,
                               int placement)
{
    sol_model_box();
    // Building the part changes the model on the way; an insertion that
    // leaves it as it was leaves the drawing as saved, too.
    const uint8_t kept_modified = drw_modified;
    const int chosen = lib_choose_level(level_flags);
    if (!chosen) {
        sol_message(MSG(5947), 0);
        return nullptr;
    }
    const int32_t kept_open = sol_undo_open;
    sol_undo_open = 0;
    SolidRecord* const stop = sol_list_head;
    SolidRecord* roots[4] = {};
    int count = 0;
    SolidRecord* result = nullptr;
    bool failed = false;
    for (int level : {1, 2, 4, 8}) {
        if (failed) break;
        const bool parked = level != chosen;
        SolidRecord *head = sol_list_head, *tail = sol_list_tail;
        SolidRecord *dhead = sol_deleted_head, *dtail = sol_deleted_tail;
        const int32_t open = sol_undo_open;
        if (parked) sol_list_head = sol_list_tail = sol_deleted_head = sol_deleted_tail = nullptr;
        SolidRecord* root = run_pass(nodes, level, !parked, &failed);
        if (root) roots[count++] = root;
        if (root && !parked) result = root;
        if (parked) {
            // A stored level lies in no list: its parts are its chain.
            for (SolidRecord *s = sol_list_head, *next; s; s = next) next = s->next, s->next = s->prev = nullptr;
            if (root) reduce_chain(root);
            while (sol_deleted_head) {
                SolidRecord* s = sol_deleted_head;
                sol_deleted_head = s->next;
                sol_remove(s, 3);
            }
            sol_list_head = head, sol_list_tail = tail;
            sol_deleted_head = dhead, sol_deleted_tail = dtail;
            sol_undo_open = open;
        }
    }
    if (!result || failed || !sys_go_on) {
        sol_message(MSG(5947), 0);
        for (int i = 0; i < count; i++)
            if (roots[i] != result) free_chain(roots[i]);
        remove_since(stop);
        sol_undo_open = kept_open;
        drw_modified = kept_modified;
        return nullptr;
    }
    link_levels(result, roots, count);
    each_part(result, [](SolidRecord* p) { p->selected = 1; });
    for (int i = 0; i < count; i++) roots[i]->param_flags |= LIB_ROOT_CHANGED;
    const int inch = drw_is_inch();
    if ((units == 1) != (inch == 1)) {
        const double factor = units == 1 ? 25.4 : 1 / 25.4;
        for (int way = 0; way < 2 && result->variants; way++)
            for (SolidRecord* v = result->variants->chain[way]; v; v = v->variants ? v->variants->next : nullptr)
                scale_part(v, factor, true);
        scale_part(result, factor, false);
        each_part(result, [](SolidRecord* p) { sol_regen(p); });
        if (result->link_count > 0) {
            BoolEvalRequest r = {result, 1, 0, 1};
            bool_eval_tree(&r);
        }
        if (!placement) each_part(result, [](SolidRecord* p) { p->selected = 1; });
    }
    // The values of a part program arrive as texts.
    if (form) attr_form_to_list(form, result, 0);
    sol_undo_open = kept_open;
    if (placement) {
        if (!place_replacing(result)) drw_modified = kept_modified;
        return nullptr;
    }
    place_interactive(result, stop);
    return result;
}

void lib_import_3d(AttributeForm* form, int units, int placement)
{
    int32_t flags = 0;
    PartNode3D* nodes = nullptr;
    const int err = lib_read_tmp1_3d(lib_result_path, &flags, &nodes);
    if (err) {
        sol_message(err, 0);
        sys_go_on = 0;
        _unlink(lib_result_path);
        return;
    }
    sys_go_on = 1;
    lib_build_3d_part(nodes, flags, form, units, placement);
    lib_nodes_free(nodes);
    _unlink(lib_result_path);
}
