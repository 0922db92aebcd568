/*
 * Mirrors copies of the selected solids across a plane the user picks; the originals stay where
 * they are. The command asks for the kind of plane, obtains the plane, then alternates selection
 * and mirroring until the input is left. A plane is every p with n·p + d = 0, where n may have any
 * length. Cancel and Back travel through globals: sys_go_on falls to 0 and inp_break or inp_back
 * tells which, so a caller that resumes must reset them. New solids are taken to stand at the
 * front of sol_list_head, so a saved head marks where additions end.
 */
#include "solid3d/input/sol_mirror.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "model2d/ent_store.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/input/sol_point.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

// Index 0 to 3 of the last plane kind accepted, offered as the preset next time; the kind handed
// to callers is one higher.
int32_t sol_mirror_plane_kind;

namespace {

// Reads frame point k through the solid's own transform. An index beyond the frame, or a missing
// frame, starts from the origin instead of reading outside the array.
Point3D frame_point(const SolidRecord* s, int k)
{
    Point3D p = s->frame_points && k < s->frame_point_count ? s->frame_points[k] : Point3D{0, 0, 0};
    sol_xf_apply_own_point(s, &p.x, &p.y, &p.z);
    return p;
}

Point3D sub(const Point3D& a, const Point3D& b) { return Point3D{a.x - b.x, a.y - b.y, a.z - b.z}; }

// Closes the form the way the dialogs of the 3D commands do.
void close_form(DialogForm* f, int* run)
{
    // A form that has already ended must not be run again; otherwise run is set to 0 and one last
    // dlg_run lets the dialog finish.
    if (!*run) return;
    *run = 0;
    int i, v;
    char t[DLG_TEXT_SIZE];
    dlg_run(run, f, &i, &v, t);
}

// Radio choices of messages under a text; the buttons given (2839 Back,
// 2837 Cancel, 2853 OK).  The index chosen, or -1 when left (the flags as
// the protocol says).
int choose(int text, const int* choices, int n, int preset, bool with_ok, bool with_back)
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(text), 50, -1);
    dlg_add_row_break(&f);
    // There is room for four choices, so n must not exceed 4.
    int radio[4], on = 0;
    for (int k = 0; k < n; k++) {
        radio[k] = dlg_add_button(&f, 2, msg_text(choices[k]), "", n, k + 1, 0, 0, k == preset ? DLG_F_CHECKED : 0, -1);
        if (k == preset) on = radio[k];
    }
    dlg_add_row_break(&f);
    // A button left out gets -2, an id meant to match no item, so the comparisons below need no
    // extra tests.
    int ok = with_ok ? dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1) : -2;
    int back = with_back ? dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, 0, -1) : -2;
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    int chosen = preset, run = 2, item, value;
    char t[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, t)) {
        if (run != 1 || value == -1) continue;
        if (item == cancel || item == back) {
            // Callers see only -1; the global flags tell them whether to abandon the command or go
            // one step back.
            sys_go_on = 0;
            (item == cancel ? inp_break : inp_back) = 1;
            close_form(f, &run);
            return -1;
        }
        // A click on a radio button both chooses and closes the form; OK is needed only to accept
        // the preset as it stands.
        for (int k = 0; k < n; k++)
            if (item == radio[k]) {
                dlg_switch_radio(f, radio[k], &on);
                chosen = k;
                close_form(f, &run);
                return chosen;
            }
        if (item == ok) {
            close_form(f, &run);
            return chosen;
        }
    }
    return sys_go_on ? chosen : -1;
}

// The plane through a picked part's frame (of the part, or of its root).
bool frame_plane(Plane3D* plane, int kind)
{
    for (;;) {
        SolidRecord* s = nullptr;
        sol_pick(msg_text(kind == 1 ? MSG(6667) : MSG(6678)), &s, kind == 1 ? 1 : 0, 0);
        if (!sys_go_on || !s) return false;
        if (kind == 2) s = sol_root_of(s);
        // Points 4 to 7 span the three planes, so a solid with fewer than eight frame points is
        // refused with a beep and the pick starts over.
        if (!s->frame_points || s->frame_point_count < 8) {
            sol_beep();
            continue;
        }
        s->group_flags |= SOL_GRP_FRAME_SHOWN;
        v3d_redraw(1, 0);
        int which = sol_choose_frame_plane();
        // The frame display is switched off before the answer is examined, so it disappears on
        // every way out, Cancel and Back included.
        s->group_flags &= ~SOL_GRP_FRAME_SHOWN;
        v3d_redraw(1, 0);
        if (which < 0) {
            if (inp_back && !inp_break) {
                inp_back = 0, sys_go_on = 1;
                continue;   // picks again
            }
            return false;
        }
        // Point 4 is the common corner. Each choice takes the edge to one of the other three
        // points as normal and the remaining two points to span the plane: '1' has normal f7 - f4
        // and spans f5 and f6.
        Point3D f4 = frame_point(s, 4), f5 = frame_point(s, 5), f6 = frame_point(s, 6), f7 = frame_point(s, 7);
        Point3D a, b;
        if (which == '1') plane->n = sub(f7, f4), a = f5, b = f6;
        else if (which == '2') plane->n = sub(f6, f4), a = f5, b = f7;
        else plane->n = sub(f5, f4), a = f6, b = f7;
        // Chosen so that n·f4 + d = 0. The normal keeps its length, which sol_mirror_points
        // divides out.
        plane->d = -(plane->n.x * f4.x + plane->n.y * f4.y + plane->n.z * f4.z);
        sol_new_plane_solid(nullptr, &f4, &a, &b);
        return true;
    }
}

// Takes normal and distance straight from the face pick, so both must follow the n·p + d = 0 form.
// The face itself supplies the outline of the plane solid.
bool face_plane(Plane3D* plane)
{
    double n[3], d;
    MeshFace* f = sol_pick_face(n, &d, 11);
    if (!f || !sys_go_on) return false;
    plane->n = Point3D{n[0], n[1], n[2]};
    plane->d = d;
    sol_new_plane_solid(f, nullptr, nullptr, nullptr);
    return true;
}

bool point_plane(Plane3D* plane)
{
    // Each turn asks for three points. Back at the third point returns to the second, while Back
    // at the first or second leaves with inp_back still set, so the command asks for the kind of
    // plane again.
    for (;;) {
        Point3D p[3];
        sol_input_point(msg_text(MSG(6679)), &p[0].x, &p[0].y, &p[0].z);
        if (!sys_go_on) return false;
        int m0 = v3d_marker(0, 1, 1, &p[0]), m1 = 0;
        bool again = false;
        for (;;) {
            sol_input_point(msg_text(MSG(6680)), &p[1].x, &p[1].y, &p[1].z);
            if (!sys_go_on) break;
            m1 = v3d_marker(0, 1, 1, &p[1]);
            sol_input_point(msg_text(MSG(6681)), &p[2].x, &p[2].y, &p[2].z);
            if (!sys_go_on && inp_back && !inp_break) {
                // A step back asks the second point again.
                v3d_marker(m1, 0, 0, nullptr);
                // Zero records that this marker is gone; otherwise the cleanup after the loop
                // would remove it twice if the second point is then abandoned.
                m1 = 0;
                inp_back = 0, sys_go_on = 1;
                continue;
            }
            break;
        }
        if (m1) v3d_marker(m1, 0, 0, nullptr);
        v3d_marker(m0, 0, 0, nullptr);
        if (!sys_go_on) return false;
        Point3D n;
        // Without a usable normal the third point is marked while the message shows, then all
        // three points are asked again, unless the message left sys_go_on at 0.
        if (sol_plane_normal(&p[0], &p[1], &p[2], &n) == -1) {
            int m2 = v3d_marker(0, 1, 1, &p[2]);
            sol_message(MSG(6682), 0);
            v3d_marker(m2, 0, 0, nullptr);
            again = sys_go_on != 0;
        }
        if (again) continue;
        if (!sys_go_on) return false;
        plane->n = n;
        plane->d = -(n.x * p[0].x + n.y * p[0].y + n.z * p[0].z);
        sol_new_plane_solid(nullptr, &p[0], &p[1], &p[2]);
        return true;
    }
}

}  // namespace

int sol_choose_plane_kind(int* kind)
{
    static const int choices[4] = {MSG(6673), MSG(6674), MSG(6675), MSG(6676)};
    int k = choose(MSG(6672), choices, 4, sol_mirror_plane_kind, true, false);
    if (k < 0) return 0;
    sol_mirror_plane_kind = k;
    *kind = k + 1;
    return 1;
}

int sol_choose_frame_plane()
{
    static const int choices[3] = {MSG(6668), MSG(6669), MSG(6670)};
    int k = choose(MSG(6677), choices, 3, 0, false, true);
    // Returns the characters '1' to '3', not numbers, or -1 when left; frame_plane compares
    // against these characters.
    return k < 0 ? -1 : '1' + k;
}

// Builds a mesh solid whose vertices are a closed outline and inserts it into the solid list. With
// a face the outline is its first loop and the points may be null; without one all three points
// are required. Returns null if no record could be made.
SolidRecord* sol_new_plane_solid(const MeshFace* face, const Point3D* p0, const Point3D* p1, const Point3D* p2)
{
    SolidRecord* w = sol_record_new();
    if (!w) return nullptr;
    w->placement.m[0] = w->placement.m[4] = w->placement.m[8] = 1;
    sol_insert(w, 1);
    w->root_id_work = w->root_id = w->id;
    w->kind = SOL_KIND_MESH;
    w->colour = 1;
    w->state_flags = SOL_ST_SELECTED;
    w->root = w;
    w->frame_points = (Point3D*)calloc(8, sizeof(Point3D));
    w->frame_point_count = w->frame_points ? 8 : 0;
    if (w->frame_points) sol_frame_default(w->frame_points, w);
    w->faces = mesh_face_head_new();
    Point3D pts[64];
    int n = 0;
    if (face) {
        const SolidRecord* root = face->owner ? sol_root_of(face->owner) : nullptr;
        // Stopping at 63 corners leaves the last of the 64 places for the closing point.
        for (int k = 0; root && root->vertices && k < face->n_vertices && n < 63; k++) {
            int v = face->vertex_index[k];
            if (v < 0) break;   // the end of the first loop
            pts[n++] = root->vertices[v];
        }
        if (n > 0) pts[n] = pts[0], n++;
    } else {
        pts[0] = *p0, pts[1] = *p1;
        // The fourth corner completes a parallelogram: p0 (0,0,0), p1 (2,0,0) and p2 (0,3,0) give
        // (2,3,0). Repeating p0 at the end closes the outline.
        pts[2] = Point3D{p1->x + p2->x - p0->x, p1->y + p2->y - p0->y, p1->z + p2->z - p0->z};
        pts[3] = *p2, pts[4] = *p0;
        n = 5;
    }
    // At least one element is requested, since malloc of zero bytes may return null and would look
    // like a failure.
    w->vertices = (Point3D*)malloc(sizeof(Point3D) * (size_t)(n > 0 ? n : 1));
    w->vertex_marks = (uint8_t*)malloc((size_t)(n > 0 ? n : 1));
    if (w->vertices && w->vertex_marks) {
        memcpy(w->vertices, pts, sizeof(Point3D) * (size_t)n);
        memset(w->vertex_marks, 1, (size_t)n);
        w->vertex_count = n;
    }
    sol_project(w);
    sol_build_edge_list(w);
    sol_update_display(w);
    v3d_draw_solid(w);
    return w;
}

void sol_mirror_points(Point3D* p, const Plane3D* plane, int count)
{
    const Point3D& n = plane->n;
    double nn = n.x * n.x + n.y * n.y + n.z * n.z;
    // A zero normal defines no plane, so the points stay untouched; the negated test also catches
    // NaN.
    if (!(nn > 0)) return;
    for (int k = 0; k < count; k++) {
        // Twice the way to the plane along its normal.
        double t = 2 * (n.x * p[k].x + n.y * p[k].y + n.z * p[k].z + plane->d) / nn;
        p[k].x -= t * n.x, p[k].y -= t * n.y, p[k].z -= t * n.z;
    }
}

// Mirrors one part's defining data only: frame, placement, mirrored flag, twist angle and link
// points. Its geometry is stale until sol_regen has run, which sol_mirror_selected does
// afterwards.
void sol_mirror_part(SolidRecord* s, const Plane3D* plane)
{
    const double L = sol_frame_axis_length();
    if (s->frame_points && s->frame_point_count >= 4) {
        // The placement is derived anew from the mirrored frame points, so the two stay in step.
        sol_mirror_points(s->frame_points, plane, 4);
        sol_xf_from_frame(s->frame_points, &s->placement, L);
    }
    // Toggled, not set, so mirroring a part a second time clears the flag again.
    s->solid_flags ^= SOL_FL_MIRRORED;
    if (s->kind == SOL_KIND_TWIST) s->profile_params.kind6_angle = -s->profile_params.kind6_angle;
    // The motion of the mirror as a transform of the points it carries.
    Point3D f[4] = {{0, 0, 0}, {L, 0, 0}, {0, L, 0}, {0, 0, L}};
    // The origin and the axis ends are reflected to describe the motion. For the plane x = 5 the
    // origin lands on (10,0,0) and (L,0,0) on (10 - L,0,0).
    sol_mirror_points(f, plane, 4);
    Transform3D m;
    sol_xf_from_frame(f, &m, L);
    for (int i = 0; s->links && i < s->link_count; i++)
        if (s->links[i].flags & 1) sol_xf_apply(&s->links[i].point, &m, 1);
    if (sol_is_kind(s, SOL_ROUNDING_TOOL) && sol_host.fillet_transform) sol_host.fillet_transform(s, &m);
}

// Copies the selected combinations and mirrors the copies. Returns 1 when done; if a re-evaluation
// fails, it removes the copies and returns 0.
int sol_mirror_selected(const Plane3D* plane)
{
    // Whole combinations go: a part selected takes its root; no auxiliary
    // solid nor plane or wire solid is mirrored.
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->selected) sol_root_of(s)->edit_flags |= SOL_ED_MIRROR_ROOT;
    // The mark was set on the roots in a separate pass, so several selected parts of one
    // combination lead to a single copy. Selection is rewritten here and the mark cleared for its
    // second use below.
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        bool root = (s->edit_flags & SOL_ED_MIRROR_ROOT) != 0;
        s->edit_flags &= ~SOL_ED_MIRROR_ROOT;
        s->selected = root && !(s->solid_flags & SOL_AUXILIARY) && !sol_is_kind(s, SOL_MESH_ONLY) ? 1 : 0;
    }
    // Taken before any copying; on failure everything in front of this solid is removed. Plane
    // solids shown earlier lie behind it and survive.
    SolidRecord* head = sol_list_head;
    int inserts = 0;
    bool attributes = false;
    std::vector<SolidRecord*> roots;
    // The roots are gathered first because copying inserts into the very list being walked.
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->selected) roots.push_back(s);
    for (SolidRecord* r : roots) {
        for (SolidRecord* p = r; p; p = p->next_part) p->state_flags &= ~SOL_ST_SELECTED;
        SolidRecord* before = sol_list_head;
        SolidRecord* c = sol_host.copy_solid ? sol_host.copy_solid(r, 0, 64) : nullptr;
        // A root that yields no copy is skipped and the others go on.
        if (!c) continue;
        if (sol_host.attr_copy_list) sol_host.attr_copy_list(c, r);
        // One copy may add several records, so everything in front of the former head is recorded
        // as created, and counted for the failure path.
        for (SolidRecord* n = sol_list_head; n && n != before; n = n->next) {
            sol_undo_record(1, UNDO_CREATED, n);
            inserts++;
        }
        SolidRecord* cr = sol_root_of(c);
        cr->edit_flags |= SOL_ED_MIRROR_ROOT;
        attributes = attributes || (cr->solid_flags & SOL_FL_ATTRIBUTES);
    }
    // From here on selected means the new copies; the originals lose their selection.
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        s->selected = (s->edit_flags & SOL_ED_MIRROR_ROOT) ? 1 : 0;
        s->edit_flags &= ~SOL_ED_MIRROR_ROOT;
    }
    int total = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->selected)
            for (SolidRecord* p = s; p; p = p->next_part) total += p->link_count > 0;
    if (sol_host.progress_begin) sol_host.progress_begin(total);
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!s->selected) continue;
        for (SolidRecord* p = s; p; p = p->next_part) {
            sol_mirror_part(p, plane);
            if (p->variants)   // the part library's alternative chains go with it
                for (SolidRecord* alt : p->variants->chain)
                    for (SolidRecord* q = alt; q; q = q->next_part) sol_mirror_part(q, plane);
        }
    }
    // All parts of a combination are regenerated before it is re-evaluated as a whole. A lone
    // solid without links needs only its display updated. The first failure ends the loop, and a
    // missing reevaluate hook counts as success.
    bool ok = true;
    for (SolidRecord* s = sol_list_head; s && ok; s = s->next) {
        if (!s->selected) continue;
        for (SolidRecord* p = s; p; p = p->next_part) sol_regen(p);
        if (s->link_count > 0 || s->next_part) ok = !sol_host.reevaluate || sol_host.reevaluate(s) != -1;
        else sol_update_display(s);
    }
    if (sol_host.progress_begin) dlg_progress_update(0, 0);
    if (!ok) {
        const uint8_t modified = drw_modified;
        sol_message(MSG(6671), 0);
        if (inserts) sol_undo_record(4, inserts, nullptr);
        while (sol_list_head && sol_list_head != head) sol_remove(sol_list_head, 1);
        // The copies came and went, so the drawing's modified state is put back to what it was
        // before the message and the removals.
        drw_modified = modified;
        return 0;
    }
    drw_modified = 1;
    ent_undo_step++;
    if (attributes) dlg_info_lines(msg_text(MSG(6714)), msg_text(MSG(6715)));
    return 1;
}

// Returns 1 with the plane filled in, or 0 when the input was left or the kind is unknown. Kinds
// are 1 part frame, 2 root frame, 3 face, 4 three points.
int sol_mirror_plane(Plane3D* plane, int kind)
{
    switch (kind) {
    case 1:
    case 2: return frame_plane(plane, kind) ? 1 : 0;
    case 3: return face_plane(plane) ? 1 : 0;
    case 4: return point_plane(plane) ? 1 : 0;
    default: return 0;
    }
}

void sol_cmd_mirror()
{
    sys_go_on = 1;
    SolidRecord* head = sol_list_head;
    for (;;) {
        int kind = 0;
        if (!sol_choose_plane_kind(&kind)) break;
        Plane3D plane = {};
        if (sol_mirror_plane(&plane, kind)) {
            int mode = 0;
            // The same plane serves any number of selections, each mirrored as its own undo step;
            // the selection mode carries over to the next round. Only leaving the selection ends
            // the loop.
            for (;;) {
                sol_clear_marks(1);
                mode = sol_select(msg_text(MSG(6666)), 18, mode, 6);
                if (!sys_go_on) break;
                if (sol_selected_count == 0) continue;
                sol_undo_step++;
                sol_undo_open = sol_undo_step;
                v3d_clear_first = 0;
                sol_mirror_selected(&plane);
                sol_undo_open = 0;
                v3d_clear_first = 1;
                sol_clear_marks(1);
                v3d_redraw(1, 1);
            }
            break;
        }
        // Back during the plane input returns to the choice of kind; anything else ends the
        // command.
        if (!(inp_back && !inp_break)) break;
        inp_back = 0, sys_go_on = 1;   // the kind again
    }
    // The plane solids shown meanwhile go.
    const uint8_t modified = drw_modified;
    bool removed = false;
    for (SolidRecord* s = sol_list_head; s && s != head;) {
        // Read before the removal, after which s may no longer be used.
        SolidRecord* next = s->next;
        // Mirrored copies also stand in front of the old head, so the kind test is what spares
        // them.
        if (sol_is_kind(s, SOL_MESH_ONLY)) {
            sol_remove(s, 1);
            removed = true;
        }
        s = next;
    }
    // Plane solids are only a display aid, so removing them must not change whether the drawing
    // counts as modified.
    drw_modified = modified;
    if (removed) v3d_redraw(1, 1);
}
