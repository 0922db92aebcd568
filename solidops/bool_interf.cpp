// The interference check: which pairs of solids cut each other (their
// intersection curves shown as a wire solid), lie one inside the other, or
// are identical in one place.  Nothing of the model changes.
#include "solidops/bool_interf.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_store.h"
#include "model2d/scr_output.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_driver.h"
#include "solidops/bool_tree.h"
#include "solidops/kernel/bool_contact.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

// Checks pairs of solids for surfaces that cut, for one lying inside the other and for identical
// ones, then shows the findings until a dialog is closed. The two commands gather and prepare the
// operands and call bool_interf_pair for each first solid, which walks its partners through
// bool_interf_next_partner. Findings are appended to the arrays of bool_interf by
// bool_interf_record, and end_check shows them or reports that there are none. The picked sets
// stay in the same state, so the check can be repeated. Markers, highlights and the wire solid
// live just as long as bool_interf_show runs.
InterferenceState bool_interf;

namespace {

// Set by bool_interf_record for lists 0 to 2. bool_interf_pair clears it before the contact test
// and so learns afterwards whether this pair gave anything.
int recorded;
// Where the walk of bool_interf_next_partner stands: an index for type 0, the cursor below for the
// list types. There is one such place, so two walks cannot run interleaved.
int partner_pos;
SolidRecord* partner_cursor;

// True for the root of a combination and for a solid without links, so a combination counts once
// and not once per part.
bool whole(const SolidRecord* s) { return s->root_id == s->id || s->link_count == 0; }

// Appends one value. When memory runs out the value is dropped, and the array and its count stay
// as they were.
template <typename T> void push(T*& a, int32_t& n, const T& v)
{
    // The result goes to b first because a failed realloc leaves the old block valid, and a must
    // still point to it.
    T* b = (T*)realloc(a, sizeof(T) * (size_t)(n + 1));
    if (!b) return;
    a = b;
    a[n++] = v;
}

void clear_marks_of(SolidRecord* s) { bool_clear_marks(sol_root_of(s), 1); }

// The ray from p along axis (0 x, 1 y, 2 z) against the faces of a chain:
// 1 inside, 0 outside, -1 undecided (a boundary or on a face).
int ray_decides(const Point3D& p, int axis, SolidRecord* chain, const Point3D* vx, bool* on_face)
{
    // Distance to the nearest hit so far. best_where stays 0 if nothing is hit, which ends as
    // outside.
    double best = 1e38;
    int best_where = 0;
    Point3D best_normal = {0, 0, 0}, best_hit = p;
    // The plane code runs opposite to the axis: z gives 0, y gives 1, x gives 2.
    int plane = axis == 2 ? 0 : axis == 1 ? 1 : 2;
    for (SolidRecord* q = chain; q; q = q->next_part)
        for (MeshFace* f = q->faces ? q->faces->next : nullptr; f; f = f->next) {
            // The loop starts at faces->next because the first node is a list head and not a face.
            const Point3D& n = f->normal;
            double w = axis == 0 ? n.x : axis == 1 ? n.y : n.z;
            // The face is nearly parallel to the ray, and dividing by w would blow up.
            if (std::fabs(w) < 1e-12) continue;
            const Point3D& a = vx[f->vertex_index[0]];
            // With p at z 4 and a face at z 10 along axis 2, normal (0,0,1) gives h 6 and w 1,
            // normal (0,0,-1) gives h -6 and w -1. Both give t 6, so the face's orientation does
            // not matter here.
            double h = n.x * (a.x - p.x) + n.y * (a.y - p.y) + n.z * (a.z - p.z);
            double t = h / w;
            // Faces slightly behind p pass, so that a point lying on a face within the tolerance
            // is noticed from either side.
            if (t < -geo_tol_coarse) continue;
            // Skips faces beyond the nearest hit before the costlier point-in-face test.
            if (std::fabs(t) >= best) continue;
            Point3D hit = p;
            (axis == 0 ? hit.x : axis == 1 ? hit.y : hit.z) += t;
            int where = bool_point_in_face(f, vx, &hit, plane);
            if (where == 0) continue;
            // Must come before the test for negative t, or a face just behind p would not count as
            // touching.
            if (std::fabs(t) < geo_tol_coarse) *on_face = true;
            if (t < 0) continue;
            best = t;
            best_where = where;
            best_normal = n;
            best_hit = hit;
        }
    // A nearest hit on a face's boundary leaves open which neighbouring normal applies, so no side
    // is given.
    if (*on_face || best_where == -1) return -1;
    if (best_where != 1 || best < geo_tol_coarse) return 0;
    // The normal of the nearest face decides: if it points along the ray, the ray leaves the solid
    // there and p is inside; if against it, the ray enters and p is outside. This relies on
    // normals pointing out of the solid.
    return sol_vec_dir_sign_tol(best_normal.x, best_normal.y, best_normal.z, best_hit.x - p.x, best_hit.y - p.y,
                                best_hit.z - p.z) == 1
               ? 1
               : 0;
}

// Progress of a check over n pairs.
struct Progress {
    int on = 0, count = 0;
    // Up to threshold pairs no dialog opens and on stays 0, which turns step and end into no-ops.
    void begin(int n, int threshold)
    {
        if (n <= threshold) return;
        char text[128];
        msg_format(text, sizeof text, MSG(6690), "d", n);
        progress_total = n;
        // The step gets finer as the pairs grow: 12 pairs give 25, 60 give 5, 100 or more give 1.
        progress_step = n < 20 ? 25 : n < 50 ? 10 : n < 100 ? 5 : 1;
        op_busy = 1;   // the drawing area waits for the check's end
        dlg_progress_open(1, text);
        progress_total = n;
        on = 1;
    }
    // A nonzero result makes bool_interf_pair stop. Without a dialog it is 0, so a short check
    // runs to its end.
    int step() { return on ? dlg_progress_step(++count) : 0; }
    void end()
    {
        if (on) dlg_progress_update(0, 0), op_busy = 0;
        on = 0;
    }
};
Progress progress;

// Wire solids are left out, since they have no faces to check.
int count_whole()
{
    int n = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (whole(s) && s->kind != SOL_KIND_WIRE) n++;
    return n;
}

// Called for each operand before the first pair is checked; end_check refreshes the display again.
void prepare(SolidRecord* s)
{
    bool_resolve_links(s);
    bool_drop_display(s, 0);
}

}  // namespace

// Appends to the list chosen by number: 0 segments, 1 inside points, 2 identical points, any other
// the locators. Returns the new count of that list.
int bool_interf_record(const Point3D* a, const Point3D* b, int list, int32_t id)
{
    InterferenceState& st = bool_interf;
    switch (list) {
    case 0: {
        // n counts points, two per segment: with 3 segments it starts at 6, ends at 8 and gives 4
        // segments. A null b repeats a, which makes a segment of no length.
        int32_t n = st.segment_count * 2;
        push(st.segments, n, *a);
        push(st.segments, n, b ? *b : *a);
        st.segment_count = n / 2;
        recorded = 1;
        return st.segment_count;
    }
    case 1:
    case 2: {
        Point3D*& points = list == 1 ? st.inside : st.identical;
        int32_t*& ids = list == 1 ? st.inside_ids : st.identical_ids;
        int32_t& count = list == 1 ? st.inside_count : st.identical_count;
        // The point is pushed with a copy of the count, so that the id pushed next lands at the
        // same index; the second push advances the real count.
        int32_t n = count;
        push(points, n, *a);
        push(ids, count, id);
        recorded = 1;
        return count;
    }
    // Locators leave recorded alone, so by themselves they do not make a pair count as found.
    default: push(st.locators, st.locator_count, *a); return st.locator_count;
    }
}

// Whether two faces lie round one axis with the same radius: 0 no, 1 yes with normals not in the
// same direction, 2 yes with the same direction. The tests build on each other: axes, parallelism,
// distance of the axes, then radii.
int bool_interf_coaxial(const MeshFace* fa, const MeshFace* fb, const Point3D* pa, const Point3D* pb)
{
    // Gives up only when neither face has both bits of 0x22; one such face is enough to go on.
    if ((fa->flags & 0x22) != 0x22 && (fb->flags & 0x22) != 0x22) return 0;
    Point3D a1, a2, b1, b2;
    if (!sol_face_perp_axis(fa, &a1, &a2) || !sol_face_perp_axis(fb, &b1, &b2)) return 0;
    Point3D da = {a2.x - a1.x, a2.y - a1.y, a2.z - a1.z}, db = {b2.x - b1.x, b2.y - b1.y, b2.z - b1.z};
    double angle = 0;
    if (sol_vec_angle(da.x, da.y, da.z, db.x, db.y, db.z, &angle) != 0) return 0;
    // An angle near pi passes too, because two axes may be given in opposite directions along one
    // line.
    if (!(angle < 0.001 || std::fabs(angle - 3.14159265358979323846) < 0.001)) return 0;
    // distance between the parallel axis lines
    Point3D foot;
    sol_pt_project_line(&a1, &a2, &b1, &foot);
    double dx = b1.x - foot.x, dy = b1.y - foot.y, dz = b1.z - foot.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > bool_tol_point_saved) return 0;
    double ra = 0, rb = 0;
    // Both radii are measured about fa's axis, which holds for fb as well because the axes were
    // just found to coincide.
    if (sol_face_axis_radius(&ra, fa, &a1, &a2, pa) != 0 || sol_face_axis_radius(&rb, fb, &a1, &a2, pb) != 0) return 0;
    if (std::fabs(ra - rb) > bool_tol_coarse_saved) return 0;
    return sol_vec_dir_sign_tol(fa->normal.x, fa->normal.y, fa->normal.z, fb->normal.x, fb->normal.y, fb->normal.z) == 1
               ? 2
               : 1;
}

// Box of the vertices in use, minima in 0 to 2 and maxima in 3 to 5, padded by sol_tol_dist.
void bool_interf_box(SolidRecord* solid, double* box)
{
    SolidRecord* r = sol_root_of(solid);
    // Starts inside out, so the first vertex sets both ends. With no vertex in use it stays so,
    // and bool_interf_pair finds the common box empty.
    for (int k = 0; k < 3; k++) box[k] = 1e38, box[k + 3] = -1e38;
    for (int i = 0; i < r->vertex_count; i++) {
        // Bit 1 of the mark tells that a vertex is in use; without a mark array each vertex
        // counts.
        if (r->vertex_marks && !(r->vertex_marks[i] & 1)) continue;
        const double c[3] = {r->vertices[i].x, r->vertices[i].y, r->vertices[i].z};
        for (int k = 0; k < 3; k++) {
            if (c[k] < box[k]) box[k] = c[k];
            if (c[k] > box[k + 3]) box[k + 3] = c[k];
        }
    }
    // The padding lets solids that just touch still share a box: one ending at x 10 and one
    // starting at x 10 overlap by twice the tolerance.
    for (int k = 0; k < 3; k++) box[k] -= sol_tol_dist, box[k + 3] += sol_tol_dist;
}

// Compares vertices and faces index by index in their stored order. A copy in the same place
// matches; an equal shape whose vertices or faces are stored in another order does not.
int bool_interf_same_solid(SolidRecord* solid, SolidRecord* partner)
{
    SolidRecord* a = sol_root_of(solid);
    SolidRecord* b = sol_root_of(partner);
    if (a == b || a->vertex_count != b->vertex_count) return 0;
    int first = -1;
    for (int i = 0; i < a->vertex_count; i++) {
        int ua = a->vertex_marks ? a->vertex_marks[i] & 1 : 1, ub = b->vertex_marks ? b->vertex_marks[i] & 1 : 1;
        // A vertex used in just one of the two solids already makes them different.
        if (ua != ub) return 0;
        if (!ua) continue;
        const Point3D &p = a->vertices[i], &q = b->vertices[i];
        if (std::fabs(p.x - q.x) > geo_tol_point || std::fabs(p.y - q.y) > geo_tol_point ||
            std::fabs(p.z - q.z) > geo_tol_point)
            return 0;
        if (first < 0) first = i;
    }
    // No vertex is in use in either solid: they count as the same, but there is no point to
    // record.
    if (first < 0) return 1;
    SolidRecord *p = a, *q = b;
    // Walks both part chains in step and compares loop counts, vertex counts and normals of the
    // faces. The vertex indices of the loops are not compared.
    for (; p && q; p = p->next_part, q = q->next_part) {
        MeshFace* f = p->faces ? p->faces->next : nullptr;
        MeshFace* g = q->faces ? q->faces->next : nullptr;
        if ((f == nullptr) != (g == nullptr)) return 0;
        for (; f && g; f = f->next, g = g->next) {
            if (f->n_loops != g->n_loops || f->n_vertices != g->n_vertices) return 0;
            if (std::fabs(f->normal.x - g->normal.x) > sol_tol_dist || std::fabs(f->normal.y - g->normal.y) > sol_tol_dist ||
                std::fabs(f->normal.z - g->normal.z) > sol_tol_dist)
                return 0;
        }
        if (f || g) return 0;
    }
    if (p || q) return 0;
    // One finding per pair: the first vertex in use, under the id of solid's root.
    bool_interf_record(&a->vertices[first], nullptr, 2, a->id);
    return 1;
}

// Projects both solids on the line between their box centres and returns 1 when the two ranges
// leave a gap. 0 proves no contact, since a gap may exist in another direction.
int bool_interf_separated(SolidRecord* ra, SolidRecord* rb, const double* box_a, const double* box_b)
{
    // Difference of the box centres: x ranges 0 to 10 and 20 to 40 give (0 + 10 - 20 - 40) / 2 =
    // -25.
    Point3D d = {(box_a[0] + box_a[3] - box_b[0] - box_b[3]) / 2, (box_a[1] + box_a[4] - box_b[1] - box_b[4]) / 2,
                 (box_a[2] + box_a[5] - box_b[2] - box_b[5]) / 2};
    double row[3];
    int have = bool_align_rotation_row(&d, row);
    double amin = 1e38, amax = -1e38, bmin = 1e38, bmax = -1e38;
    for (int k = 0; k < 2; k++) {
        SolidRecord* r = k ? rb : ra;
        double &lo = k ? bmin : amin, &hi = k ? bmax : amax;
        for (int i = 0; i < r->vertex_count; i++) {
            if (r->vertex_marks && !(r->vertex_marks[i] & 1)) continue;
            double h = bool_height(row, have, &r->vertices[i]);
            if (h < lo) lo = h;
            if (h > hi) hi = h;
        }
    }
    // With ranges 0 to 10 and 10.5 to 20 and a tolerance of 0.001, 10.5 exceeds 10.001, so the
    // solids are separated.
    bool overlap = bmin <= amax + sol_tol_dist && bmax + sol_tol_dist >= amin;
    return overlap ? 0 : 1;
}

// Looks for a vertex of one solid inside the other and returns it with the id of the inner solid's
// root. It is meant for pairs whose surfaces do not cut, where one clearly placed vertex speaks
// for its whole solid.
int bool_interf_contact_point(SolidRecord* solid, SolidRecord* partner, Point3D* out, const double* box_a,
                              const double* box_b, int32_t* out_id)
{
    SolidRecord* ra = sol_root_of(solid);
    SolidRecord* rb = sol_root_of(partner);
    if (bool_interf_separated(ra, rb, box_a, box_b)) return 0;
    // Both roles are needed: a big cube's corner is outside the small cube within it, and only the
    // small cube's corner in the second round shows the containment.
    for (int role = 0; role < 2; role++) {
        SolidRecord* tested = role ? rb : ra;
        SolidRecord* other = role ? ra : rb;
        int tried = 0;
        // At most 67 vertices in use are tried per solid; unused ones do not count towards that.
        for (int i = 0; i < tested->vertex_count && tried < 67; i++) {
            if (tested->vertex_marks && !(tested->vertex_marks[i] & 1)) continue;
            tried++;
            const Point3D& p = tested->vertices[i];
            int decided = -1;
            // Another axis helps when the ray ran into an edge. It cannot help when the point
            // itself lies on a face, hence the break below.
            for (int axis = 2; axis >= 0 && decided < 0; axis--) {
                bool on_face = false;
                decided = ray_decides(p, axis, other, other->vertices, &on_face);
                if (on_face) break;
            }
            if (decided < 0) continue;
            if (decided == 1) {
                *out = p;
                *out_id = tested->id;
                return 1;
            }
            // The vertex is clearly outside, so this role is settled and further vertices are not
            // tried.
            break;
        }
    }
    return 0;
}

// Gives the next partner of solid, or returns 0 at the end. Counter 0 restarts the walk. Type 0
// takes the second picked set; the others follow the solid list by the scan flags that
// bool_interf_all_cmd sets.
int bool_interf_next_partner(int counter, SolidRecord** out, SolidRecord* solid, int type)
{
    if (counter == 0) {
        partner_pos = 0;
        partner_cursor = nullptr;
    }
    InterferenceState& st = bool_interf;
    switch (type) {
    case 0:
        if (partner_pos >= st.second_count) return 0;
        *out = st.second[partner_pos++];
        return 1;
    case 1: {
        // Starts behind solid in the list, so that of two candidates each pair is met once, from
        // the earlier one.
        SolidRecord* s = partner_cursor ? partner_cursor->next : solid->next;
        while (s && !(bool_scan_flags(s) & 0x4)) s = s->next;
        partner_cursor = s;
        if (!s) return 0;
        *out = s;
        return 1;
    }
    default: {
        SolidRecord* s = partner_cursor ? partner_cursor->next : sol_list_head;
        for (; s; s = s->next) {
            int32_t f = bool_scan_flags(s);
            // Type 2 takes the candidates that were not picked, type 3 the picked ones other than
            // solid. Run one after the other they cover all other candidates.
            if (type == 2 && (f & 0x4) && !(f & 0x200)) break;
            if (type == 3 && (f & 0x200) && s != solid) break;
        }
        partner_cursor = s;
        if (!s) return 0;
        *out = s;
        return 1;
    }
    }
}

// Checks solid against each partner of the given type. Returns 0 when the user stopped the check,
// otherwise 1.
int bool_interf_pair(SolidRecord* solid, int type)
{
    clear_marks_of(solid);
    double box_a[6], box_b[6];
    bool_interf_box(solid, box_a);
    SolidRecord* partner = nullptr;
    int counter = 0;
    int stopped = 0;
    while (!stopped && bool_interf_next_partner(counter++, &partner, solid, type)) {
        clear_marks_of(partner);
        bool_interf_box(partner, box_b);
        // Counted before the boxes are compared, so pairs rejected early also advance the
        // progress. After a stop the current pair is still finished.
        if (progress.step()) stopped = 1;
        double box[6];
        bool empty = false;
        for (int k = 0; k < 3; k++) {
            // The common box: x ranges 0 to 10 and 8 to 20 give 8 to 10. If one axis has no extent
            // the solids cannot meet.
            box[k] = std::max(box_a[k], box_b[k]);
            box[k + 3] = std::min(box_a[k + 3], box_b[k + 3]);
            if (box[k] >= box[k + 3]) empty = true;
        }
        if (empty) continue;
        SolidRecord* ra = sol_root_of(solid);
        SolidRecord* rb = sol_root_of(partner);
        if (ra->vertex_count == rb->vertex_count) {
            if (bool_interf_same_solid(solid, partner)) {
                if (recorded) bool_interf.found = 1;
                // Identical solids are fully reported by now; a contact test would find their
                // coinciding faces all over.
                continue;
            }
        }
        recorded = 0;
        int result = 0;
        BoolTolerances saved;
        // The contact test needs both solids' vertices in one array, so rb's join ra's pool. From
        // here on the path must reach bool_merge_pool, which takes this back.
        if (bool_share_pool(ra, rb) == 0) {
            bool_contact_own_vertices = bool_pool_base(rb);
            // The order matters: ra's index has to exist before rb's faces are entered into it.
            if (bool_index_faces(ra, nullptr) == 0 && bool_index_faces(rb, ra) == 0) {
                BoolFaceSet sa = {}, sb = {};
                // The run's tolerances apply just to building the face sets and the contact test,
                // and are put back before anything else is computed.
                bool_tolerances_swap(&saved);
                bool_build_face_set(&sa, ra, ra, box);
                bool_build_face_set(&sb, rb, ra, box);
                result = bool_contact_test(&sa, &sb, ra);
                bool_face_set_release(&sa, ra, 0);
                bool_face_set_release(&sb, ra, 0);
                bool_tolerances_restore(&saved);
            }
            bool_contact_own_vertices = 0;
            bool_free_work_lists(ra);
            // With 0 as first argument the pool is rolled back and not kept. This runs even if
            // indexing failed, so both solids own their vertices again.
            bool_merge_pool(0, ra, rb);
        }
        clear_marks_of(solid);
        clear_marks_of(partner);
        if (recorded) {
            bool_interf.found = 1;
            continue;
        }
        Point3D p;
        int32_t id = 0;
        // Containment is asked only when the surfaces gave no contact. It must follow the
        // roll-back, because it reads each root's own vertices and marks.
        if (result == 0 && bool_interf_contact_point(solid, partner, &p, box_a, box_b, &id)) {
            bool_interf_record(&p, nullptr, 1, id);
            if (recorded) bool_interf.found = 1;
        }
    }
    return stopped ? 0 : 1;
}

// Frees the arrays of pointers, not the solids. With valid at 0 a repeat of the check is refused
// until new sets are picked.
void bool_interf_clear_sets()
{
    InterferenceState& st = bool_interf;
    free(st.first);
    free(st.second);
    st.first = st.second = nullptr;
    st.first_count = st.second_count = 0;
    st.valid = 0;
}

void bool_interf_clear_results()
{
    InterferenceState& st = bool_interf;
    free(st.segments);
    free(st.inside);
    free(st.inside_ids);
    free(st.identical);
    free(st.identical_ids);
    free(st.locators);
    st.segments = st.inside = st.identical = st.locators = nullptr;
    st.inside_ids = st.identical_ids = nullptr;
    st.segment_count = st.inside_count = st.identical_count = st.locator_count = 0;
    st.found = 0;
}

// The sets hold bare pointers, so when one of their solids goes, both sets are dropped and not
// just the one entry.
void bool_interf_forget_solid(SolidRecord* solid)
{
    InterferenceState& st = bool_interf;
    for (int k = 0; k < st.first_count; k++)
        if (st.first[k] == solid) return bool_interf_clear_sets();
    for (int k = 0; k < st.second_count; k++)
        if (st.second[k] == solid) return bool_interf_clear_sets();
}

// Builds a solid that has only vertices and inserts it into the model. The caller takes it out
// again with sol_remove.
SolidRecord* bool_wire_solid_new(const Point3D* points, int count)
{
    SolidRecord* w = sol_record_new();
    if (!w) return nullptr;
    w->kind = SOL_KIND_WIRE;
    w->colour = 1;
    w->state_flags = SOL_ST_SELECTED;
    // Ones on the diagonal of the zeroed matrix make an identity placement.
    w->placement.m[0] = w->placement.m[4] = w->placement.m[8] = 1;
    w->frame_points = (Point3D*)calloc(8, sizeof(Point3D));
    w->frame_point_count = w->frame_points ? 8 : 0;
    if (w->frame_points) sol_frame_default(w->frame_points, w);
    // A lone list head with no face behind it, so loops starting at faces->next find nothing.
    w->faces = (MeshFace*)calloc(1, sizeof(MeshFace));
    w->vertices = count > 0 ? (Point3D*)malloc(sizeof(Point3D) * (size_t)count) : nullptr;
    w->vertex_marks = count > 0 ? (uint8_t*)malloc((size_t)count) : nullptr;
    // The count is set only when both arrays exist; otherwise the solid stays without vertices.
    if (w->vertices && w->vertex_marks) {
        memcpy(w->vertices, points, sizeof(Point3D) * (size_t)count);
        memset(w->vertex_marks, 1, (size_t)count);
        w->vertex_count = count;
    }
    sol_insert(w, 1);
    // The wire is its own root, so whole holds for it and count_whole leaves it out by its kind
    // alone.
    w->root_id = w->root_id_work = w->id;
    sol_project(w);
    sol_update_display(w);
    v3d_draw_solid(w);
    return w;
}

// Clears the old findings first, since recording only appends, and ends at the first pair run that
// was stopped.
int bool_interf_run(SolidRecord* const* first, int n_first, int type)
{
    InterferenceState& st = bool_interf;
    bool_interf_clear_results();
    int go = 1;
    for (int k = 0; k < n_first && go; k++) go = bool_interf_pair(first[k], type);
    (void)st;
    return go;
}

// A stopped check throws away its partial findings and says nothing. The progress dialog is closed
// before results or a message appear.
static void end_check(int go, int nothing_message)
{
    bool_refresh_display();
    progress.end();
    if (!go) {
        bool_interf_clear_results();
        return;
    }
    if (bool_interf.found) bool_interf_show(1);
    else sol_message(nothing_message, 0);
}

// Judged at the root: merged solids are refused, and hidden ones too unless they are auxiliary.
static bool refused(SolidRecord* s)
{
    SolidRecord* r = sol_root_of(s);
    return (r->solid_flags & SOL_FL_MERGED) || ((r->state_flags & SOL_ST_HIDDEN) && !(r->solid_flags & SOL_AUXILIARY));
}

// Without a selection hook it clears sys_go_on and returns -1, which callers treat as a cancel.
static int select_with(int message, int mode)
{
    if (!bool_pick_host.select) {
        sys_go_on = 0;
        return -1;
    }
    return bool_pick_host.select(msg_text(message), mode);
}

// Turns the selection into a list of roots and clears it. Two picked parts of one combination give
// one entry, and roots in besides are left out.
static std::vector<SolidRecord*> take_selected(const std::vector<SolidRecord*>& besides)
{
    std::vector<SolidRecord*> out;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!s->selected) continue;
        s->selected = 0;
        SolidRecord* r = sol_root_of(s);
        bool seen = false;
        for (SolidRecord* o : out) seen = seen || o == r;
        for (SolidRecord* o : besides) seen = seen || o == r;
        if (!seen) out.push_back(r);
    }
    sol_selected_count = 0;
    return out;
}

// Replaces a stored set. An empty list or a failed allocation leaves null with count 0, so the
// loops over the set do nothing.
static void store_set(SolidRecord**& a, int32_t& n, const std::vector<SolidRecord*>& v)
{
    free(a);
    a = v.empty() ? nullptr : (SolidRecord**)malloc(sizeof(SolidRecord*) * v.size());
    n = a ? (int32_t)v.size() : 0;
    for (int32_t k = 0; k < n; k++) a[k] = v[k];
}

// Checks a first picked set against a second; a nonzero again reuses the sets of the last run.
void bool_interf_cmd(int again)
{
    InterferenceState& st = bool_interf;
    sys_go_on = 1;
    if (!again) {
        int n = count_whole();
        if (n == 0) return sol_message(MSG(6694), 0);
        if (n == 1) return sol_message(MSG(6695), 0);
        for (;;) {
            int got = select_with(MSG(4658), 16);
            if (!sys_go_on || got < 0) return bool_interf_clear_sets();
            // Nothing picked: the sets of the previous check are still there, because they are
            // cleared only after this point.
            if (got == 0) return;
            bool_interf_clear_sets();
            st.valid = 1;
            std::vector<SolidRecord*> first = take_selected({});
            store_set(st.first, st.first_count, first);
            v3d_redraw(1, 0);
            got = select_with(MSG(4659), 16);
            if (!sys_go_on || got < 0) return bool_interf_clear_sets();
            // Passing the first set keeps a solid from being in both sets and being checked
            // against itself.
            std::vector<SolidRecord*> second = take_selected(first);
            store_set(st.second, st.second_count, second);
            v3d_redraw(1, 0);
            // An empty second set brings a message and starts the picking over from the first set.
            if (!second.empty()) break;
            sol_message(MSG(4661), 0);
            bool_interf_clear_sets();
        }
    } else if (!st.valid) {
        return sol_message(MSG(4660), 0);
    }
    // Tested on a repeat too, since the solids may have changed since they were picked. Nothing is
    // prepared until both sets pass.
    for (int k = 0; k < st.first_count; k++)
        if (refused(st.first[k])) return sol_message(MSG(6057), 0);
    for (int k = 0; k < st.second_count; k++)
        if (refused(st.second[k])) return sol_message(MSG(6057), 0);
    for (int k = 0; k < st.first_count; k++) prepare(st.first[k]);
    for (int k = 0; k < st.second_count; k++) prepare(st.second[k]);
    // Each first solid meets each second one: 3 and 4 solids give 12 pairs, above the threshold of
    // 10, so the progress dialog opens.
    int n = st.first_count * st.second_count;
    progress.begin(n, 10);
    std::vector<SolidRecord*> first(st.first, st.first + st.first_count);
    int go = bool_interf_run(first.data(), (int)first.size(), 0);
    end_check(go, MSG(4663));
}

// Checks solids of the whole model. Type 0 takes all usable ones, 1 all but the picked, 2 the
// picked against all others, 3 the picked among themselves.
void bool_interf_all_cmd(int type)
{
    sys_go_on = 1;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->solid_flags & SOL_FL_MERGED) return sol_message(MSG(6692), 0);
    int n = count_whole();
    if (n == 0) return sol_message(MSG(6694), 0);
    if (n == 1) return sol_message(MSG(6695), 0);
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if ((s->state_flags & SOL_ST_HIDDEN) && !(s->solid_flags & SOL_AUXILIARY)) {
            // Said once however many solids are hidden; the user can cancel here. Hidden solids
            // are then left out by usable.
            sol_message(MSG(6705), 0);
            if (!sys_go_on) return;
            break;
        }
    // Old selections go first, so that what is selected below comes from this prompt alone.
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->selected = 0;
    sol_selected_count = 0;
    if (type > 0) {
        static const int prompts[] = {0, MSG(6691), MSG(6704), MSG(6706)};
        int got = select_with(prompts[type], 18);
        if (!sys_go_on || got <= 0) return;
    }
    auto usable = [](SolidRecord* s) {
        return whole(s) && s->kind != SOL_KIND_WIRE && !(s->solid_flags & SOL_AUXILIARY) &&
               !(s->state_flags & SOL_ST_HIDDEN);
    };
    std::vector<SolidRecord*> cand;
    int selected = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        // Picking any part of a combination counts as picking its root, which is the one that
        // usable lets through.
        bool sel = s->selected || (sol_root_of(s)->selected);
        if (!usable(s)) continue;
        if (sel) selected++;
        bool take = type == 3 ? sel : (type == 2 ? true : !sel);
        if (!take) continue;
        // Flag 0x4 marks a candidate and 0x200 a picked one for type 2. They sit in the solids
        // themselves, so each way out from here on has to clear them.
        bool_scan_flags(s) |= 0x4;
        if (type == 2 && sel) bool_scan_flags(s) |= 0x200;
        cand.push_back(s);
    }
    if (type == 3 && cand.size() == 1) {
        for (SolidRecord* s = sol_list_head; s; s = s->next) s->selected = 0, bool_scan_flags(s) &= ~0x204;
        sol_selected_count = 0;
        return sol_message(MSG(6695), 0);
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->selected = 0;
    sol_selected_count = 0;
    for (SolidRecord* s : cand) prepare(s);
    int pairs = 0;
    std::vector<SolidRecord*> first;
    for (size_t i = 0; i < cand.size(); i++) {
        SolidRecord* s = cand[i];
        if (type == 2) {
            if (!(bool_scan_flags(s) & 0x200)) continue;
            first.push_back(s);
            // With 5 candidates of which 2 are picked, each picked one has 4 partners: 8 pairs, as
            // the passes of type 2 and 3 together visit.
            for (SolidRecord* o : cand) pairs += o != s ? 1 : 0;
        } else {
            first.push_back(s);
            // Four candidates give 3 + 2 + 1 + 0 = 6 pairs, matching the walk of type 1, which
            // looks only at later solids.
            pairs += (int)(cand.size() - i - 1);
        }
    }
    progress.begin(pairs, 10);
    // Also drops the sets picked in bool_interf_cmd, so a repeat of that command is refused after
    // this one.
    bool_interf_clear_sets();
    bool_interf_clear_results();
    int go = 1;
    for (SolidRecord* s : first) {
        if (!go) break;
        if (type == 2) {
            go = bool_interf_pair(s, 2);
            if (go) go = bool_interf_pair(s, 3);
        } else {
            go = bool_interf_pair(s, 1);
        }
    }
    end_check(go, MSG(6693));
    // Reached after a stop as well, because the loop above breaks and does not return.
    for (SolidRecord* s = sol_list_head; s; s = s->next) bool_scan_flags(s) &= ~0x204;
}

// A cross 100 pixels to each side at each point, drawn plain and then
// dashed in the highlight colour.
static void flash_crosses(const Point3D* points, int count)
{
    for (int pass = 0; pass < 2; pass++) {
        scr_set_pen(pass ? 11 : 0, pass ? 2 : 1);
        for (int k = 0; k < count; k++) {
            Point3D v = points[k];
            v3d_point_to_view(&v);
            int32_t px, py;
            // Points that have no pixel position are skipped.
            if (!v3d_pixel_round(v.x, v.y, &px, &py)) continue;
            // Turns the vertical direction over: in a view 600 pixels high, 100 becomes 500.
            py = view_px_h - py;
            scr_px_move(px - 100, py);
            scr_px_draw(px + 100, py);
            scr_px_move(px, py - 100);
            scr_px_draw(px, py + 100);
        }
        // Sends out the lines of this pass before the pen changes for the next.
        scr_line_flush(0, 0, 0);
    }
    scr_restore_colour();
}

// The result box: what was found, a button per category that flashes its
// points, and OK.
static void result_dialog(bool wire)
{
    InterferenceState& st = bool_interf;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(6687)), 60, -1);
    if (wire) dlg_add_text(&f, msg_text(MSG(6689)), 60, -1);
    if (st.inside_count) dlg_add_text(&f, msg_text(MSG(6688)), 60, -1);
    if (st.identical_count) dlg_add_text(&f, msg_text(MSG(6703)), 60, -1);
    dlg_add_row_break(&f);
    // A category without findings gets -2, which cannot match item, whose starting value is -1.
    int curves = wire ? dlg_add_button(&f, 2, "", msg_text(MSG(6707)), 0, 0, 1, 1, 0, -1) : -2;
    int inside = st.inside_count ? dlg_add_button(&f, 2, "", msg_text(MSG(6708)), 0, 0, 1, 1, 0, -1) : -2;
    int same = st.identical_count ? dlg_add_button(&f, 2, "", msg_text(MSG(6709)), 0, 0, 1, 1, 0, -1) : -2;
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 1, 1, DLG_F_FOCUS, -1);
    int run = 2, item = -1, value = -1;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, text)) {
        if (run != 1) continue;
        // Setting run to 0 and calling dlg_run once more lets the dialog end by itself, which ends
        // the loop.
        if (!sys_go_on || (item == ok && value != -1)) {
            run = 0;
            continue;
        }
        if (value == -1) continue;
        if (item == curves || item == inside || item == same) {
            dlg_set_button(f, 0, item);
            if (item == curves) flash_crosses(st.locators, st.locator_count);
            else if (item == inside) flash_crosses(st.inside, st.inside_count);
            else flash_crosses(st.identical, st.identical_count);
        }
    }
    // A cancel in the result box must not carry over into the command that follows.
    sys_go_on = 1;
    inp_break = inp_back = 0;
}

// Shows the findings through temporary changes to the model and view, and takes them back after
// the dialog closes.
void bool_interf_show(int beep)
{
    InterferenceState& st = bool_interf;
    if (!st.inside_count && !st.identical_count && !st.segment_count) return sol_message(MSG(6686), 0);
    // Kept because inserting and removing the wire solid may mark the drawing as modified, though
    // nothing of it changes in the end.
    uint8_t modified = drw_modified;
    std::vector<int> markers;
    // Sets the flags on each part from the root on, so the whole combination stands out and not
    // just the part with the recorded id.
    auto mark_solid = [](int32_t id) {
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->id == id)
                for (SolidRecord* p = sol_root_of(s); p; p = p->next_part) p->state_flags |= 0x29;
    };
    for (int k = 0; k < st.inside_count; k++) {
        if (bool_pick_host.marker) markers.push_back(bool_pick_host.marker(0, 1, &st.inside[k]));
        mark_solid(st.inside_ids[k]);
    }
    for (int k = 0; k < st.identical_count; k++) {
        if (bool_pick_host.marker) markers.push_back(bool_pick_host.marker(0, 4, &st.identical[k]));
        mark_solid(st.identical_ids[k]);
    }
    SolidRecord* wire = st.segment_count ? bool_wire_solid_new(st.segments, st.segment_count * 2) : nullptr;
    v3d_redraw(1, 0);
    if (beep) scr_beep();
    result_dialog(wire != nullptr);
    // Cleared only where all three bits are set; a solid that has just one or two of them keeps
    // them.
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if ((s->state_flags & 0x29) == 0x29) s->state_flags &= ~0x29;
    if (bool_pick_host.marker)
        for (int m : markers) bool_pick_host.marker(m, -1, nullptr);
    if (wire) sol_remove(wire, 1);
    v3d_redraw(1, 0);
    drw_modified = modified;
}

// A drawing's share of the 3D operations' state while another drawing is
// open: its interference state and its groups of solids.
struct InterferenceContext {
    InterferenceState state;
    SolidGroup* groups_head;   // the drawing's groups of solids
    SolidGroup* groups_tail;
    int32_t groups_last_number;
};

// Direction 0 moves the live state into a new record and returns it, or null without memory. Any
// other direction drops the live state and brings the record's back.
void* bool_interf_context(void* record, int direction)
{
    if (direction == 0) {
        InterferenceContext* c = (InterferenceContext*)calloc(1, sizeof(InterferenceContext));
        if (!c) return nullptr;
        c->state = bool_interf;
        // The arrays now belong to the record. The live state is emptied without freeing, or both
        // would point to the same memory.
        bool_interf = InterferenceState{};
        c->groups_head = grp_head;
        c->groups_tail = grp_tail;
        c->groups_last_number = grp_last_number;
        return c;
    }
    InterferenceContext* c = (InterferenceContext*)record;
    // The live arrays must be freed before they are overwritten. With a null record the state
    // simply stays empty.
    bool_interf_clear_sets();
    bool_interf_clear_results();
    if (c) {
        bool_interf = c->state;
        // Ownership goes back to the live state, so a later bool_interf_context_free finds nothing
        // to free twice.
        c->state = InterferenceState{};
        grp_head = c->groups_head;
        grp_tail = c->groups_tail;
        grp_last_number = c->groups_last_number;
    }
    return record;
}

void bool_interf_context_free(void* record)
{
    InterferenceContext* c = (InterferenceContext*)record;
    if (!c) return;
    // The clearing functions work on bool_interf alone, so the record's state takes its place for
    // a moment and the live one is put back after.
    InterferenceState live = bool_interf;
    bool_interf = c->state;
    bool_interf_clear_sets();
    bool_interf_clear_results();
    bool_interf = live;
    free(c);
}

// Drops sets and findings together, unlike bool_interf_forget_solid, which leaves the findings.
void bool_interf_forget()
{
    bool_interf_clear_sets();
    bool_interf_clear_results();
}
