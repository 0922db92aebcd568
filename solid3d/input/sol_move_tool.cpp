/*
 * Runs the interactive moving of the selected solids, the command loop around it, and a command
 * that turns the view to look along a picked face's normal. The move loop reads one key at a time,
 * turns it into a step kind with a target, axis or angle, and hands that to sol_move_apply, or to
 * sol_move_apply_drag while a drag runs. The working state sits in one Tool on the stack, while
 * axes, distance and angle are file-level and outlive a call. Nested prompts report cancelling
 * through sys_go_on, inp_back and inp_break, which must be tested before any value they read is
 * used.
 */
#include "solid3d/input/sol_move_tool.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "command/inp_point.h"
#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "model2d/view_map.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_move.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/input/sol_point.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_zbuf.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

// The axes last used for turning, shifting and aligning. They keep their values between calls, so
// a capital T or R can use one again without new input.
Point3D sol_move_rot_axis[2], sol_move_shift_axis[2], sol_move_align_axis[2];
// Each flag says whether the axis of the same name has been given yet. Until then the keys that
// repeat it only show a message.
static uint8_t rot_defined, shift_defined, align_defined;
// Also the defaults offered at the next distance or angle prompt, since read_real reads into them
// directly. The angle is in degrees and is converted only when a step is made.
double sol_move_distance = 10.0, sol_move_angle = 90.0;
static double move_coords[3];
static int first_run_done;

static const double PI = 3.14159265358979323846;

// ------------------------------------------------------------ prompt

void sol_move_prompt(const char* text, int copy_mode, int star_allowed)
{
    // The first line: the caller's text and the mode; the second: the keys.
    scr_prompt_clear();
    prompt_append(text);
    prompt_append(" - ");
    prompt_print(msg_text(copy_mode == 1 ? MSG(4176) : copy_mode == 2 ? MSG(5975) : MSG(4177)));
    prompt_append(msg_text(MSG(4148)));
    prompt_append(" OEMCBKPG@ ");
    prompt_append(msg_text(MSG(4221)));
    prompt_append(" tTxXyYzZ ");
    prompt_append(msg_text(MSG(4222)));
    prompt_append(" rRuUvVwW., ");
    prompt_append(msg_text(MSG(4223)));
    prompt_append(" hij ");
    prompt_append(msg_text(MSG(4224)));
    prompt_append(" A=<>nN");
    prompt_append(star_allowed ? " +-*/ " : " +- ");
    scr_prompt_cursor_off();
}

// ------------------------------------------------------------ axes

static Point3D frame_point(const SolidRecord* s, int k)
{
    // A solid without this frame point gets 0,0,0 in its own coordinates, so a caller that needs a
    // real point has to check frame_point_count first.
    Point3D p = s->frame_points && k < s->frame_point_count ? s->frame_points[k] : Point3D{0, 0, 0};
    // During a move the mesh and frame stay where they were and only the placement changes, so the
    // point must pass through it to match what is on screen.
    sol_xf_apply_own_point(s, &p.x, &p.y, &p.z);
    return p;
}

int sol_face_axis(const MeshFace* f, Point3D* axis, const SolidRecord* s)
{
    // Without a given solid the face's owner supplies the frame points.
    if (!s) s = f->owner;
    int k = f->axis_index;
    // The axis takes two neighbouring points, so k + 1 must exist as well. The test uses the index
    // as stored, before the next line changes it.
    if (!s || k < 0 || k + 1 >= s->frame_point_count) return -1;
    // Indexes 1 and 2 share the axis of index 0: a face with index 2 gets frame points 0 and 1,
    // while one with index 3 gets points 3 and 4.
    if (k == 1 || k == 2) k = 0;
    axis[0] = frame_point(s, k);
    axis[1] = frame_point(s, k + 1);
    return 0;
}

int sol_get_axis(Point3D* axis, SolidRecord* solid, int mode)
{
    // Modes 0 to 2 differ only in their prompts (shift, rotation, alignment): two points are
    // entered. Modes 3 and 4 take the axis from a picked edge, and 'x' to 'z' take a frame axis of
    // the given solid. The result is 1 only when both points of the axis are set.
    if (mode >= 0 && mode <= 2) {
        static const int first[3] = {MSG(4183), MSG(4200), MSG(4216)};
        static const int second[3] = {MSG(4184), MSG(4201), MSG(4217)};
        sol_input_point(msg_text(first[mode]), &axis[0].x, &axis[0].y, &axis[0].z);
        if (!sys_go_on) return 0;
        // The first point stays marked while the second is entered. The marker is removed before
        // the cancel test, so it goes away on either outcome.
        int m = v3d_marker(0, 1, 1, &axis[0]);
        sol_input_point(msg_text(second[mode]), &axis[1].x, &axis[1].y, &axis[1].z);
        v3d_marker(m, 0, 0, nullptr);
        return sys_go_on ? 1 : 0;
    }
    if (mode == 3 || mode == 4) {
        SolidRecord* s = nullptr;
        sol_pick(msg_text(mode == 3 ? MSG(5858) : MSG(5860)), &s, 1, 0);
        if (!sys_go_on || !s) return 0;
        // sol_pick returns only the solid; the edge comes from the hover state, so it must be read
        // before anything else changes that.
        MeshFace* f = sol_face_of_edge(s, sol_hover.edge_index);
        if (!f || !(f->flags & 0x02) || sol_face_axis(f, axis, s) != 0) {
            sol_message(MSG(5859), 0);
            return 0;
        }
        return 1;
    }
    if (mode >= 'x' && mode <= 'z' && solid) {
        // Frame point 4 is the origin and 5, 6, 7 lie on the x, y and z axes: 'y' gives points 4
        // and 6.
        axis[0] = frame_point(solid, 4);
        axis[1] = frame_point(solid, 5 + (mode - 'x'));
        return 1;
    }
    return 0;
}

// ------------------------------------------------------------ drag

int sol_move_drag_target(int x, int y, const Point3D* axis, Point3D* target)
{
    Point3D a = axis[0], b = axis[1];
    v3d_point_to_view(&a);
    v3d_point_to_view(&b);
    double dx = b.x - a.x, dy = b.y - a.y, L = std::hypot(dx, dy);
    // An axis seen end-on has almost no length in the view, so the pointer cannot be matched to a
    // place on it. Returning 0 here also keeps the division by L * L below away from zero.
    if (L < geo_tol_coarse || !(v3d_scale_x > 0) || !(v3d_scale_y > 0)) return 0;
    double px = v3d_fit_window[0] + x / v3d_scale_x, py = v3d_fit_window[1] + y / v3d_scale_y;
    // The pointer is dropped at a right angle onto the axis as seen, and t is the fraction of the
    // way from its first to its second point. The same t is then used in space: for an axis from
    // 0,0,0 to 10,0,0, t = 0.5 gives 5,0,0. It is not clamped, so the target may lie beyond either
    // end.
    double t = ((px - a.x) * dx + (py - a.y) * dy) / (L * L);
    *target = Point3D{axis[0].x + t * (axis[1].x - axis[0].x), axis[0].y + t * (axis[1].y - axis[0].y),
                      axis[0].z + t * (axis[1].z - axis[0].z)};
    return 1;
}

// ------------------------------------------------------------ the tool

void sol_move_show(int bits)
{
    // Bit 1 shows the moving solids, and without it they are blocked. Bit 2 blocks the others, and
    // bit 4 releases them again. Moving solids are told apart by their selected mark, so this must
    // run while the selection still stands.
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        bool moving = s->selected != 0;
        if (moving && (bits & 1)) {
            s->display_flags &= ~SOL_DSP_KEEP_B;
            sol_update_display(s);
            s->display_flags |= SOL_DSP_KEEP_A;
        } else if (moving) {
            if (s->display_flags & SOL_DSP_PICKABLE) s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_BLOCKED;
            s->display_flags &= ~SOL_DSP_KEEP_A;
        } else if (bits & 2) {
            // KEEP_B is set only on solids that were pickable and are blocked here. Bit 4 looks
            // for that mark, so solids that were already not pickable are left as they were.
            if (s->display_flags & SOL_DSP_PICKABLE)
                s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_BLOCKED | SOL_DSP_KEEP_B;
            s->display_flags &= ~SOL_DSP_KEEP_A;
        } else if ((bits & 4) && (s->display_flags & SOL_DSP_KEEP_B)) {
            s->display_flags &= ~(SOL_DSP_KEEP_B | SOL_DSP_BLOCKED);
            sol_update_display(s);
            s->display_flags |= SOL_DSP_KEEP_A;
        }
    }
}

namespace {

// The state of one run of the tool. The list comes from sol_move_collect, is released with free,
// and is replaced after each commit that makes copies.
struct Tool {
    MoveEntry* list = nullptr;
    int count = 0;
    SolidRecord* reference = nullptr;
    int copy_mode = 0;
    bool star_allowed = false;
    // Cleared after a commit with copies, so a second Enter beeps until another step has been made
    // and does not commit the same place twice.
    bool enter_ok = true;
    // -2 before the first step, -1 after a commit with copies, 0 after a plain commit, 1 after a
    // step, 2 after that step was undone. The '=' key is refused for values of 0 and below;
    // otherwise it switches between 1 and 2.
    int steps = -2;
    int drag = 0;                 // 0 none, 1 shift, 2 rotate
    Point3D drag_axis[2];
    Point3D drag_point;
    int drag_marker = 0, axis_marker = 0;
    int last_dy = 0, last_py = 0;
    bool have_last = false;
    // A point given by a snap during a drag: the drag steps wait until the
    // pointer is 10 pixels away from where it was.
    bool anchor_set = false;
    int anchor_x = 0, anchor_y = 0;
};

double read_real(int msg, double* value)
{
    scr_prompt_clear();
    prompt_append(msg_text(msg));
    // Set before reading so that the caller can tell a cancelled prompt by sys_go_on being 0
    // afterwards.
    sys_go_on = 1;
    prompt_read_real(1, 1, value);
    return *value;
}

SolidRecord* pick_combination(int msg)
{
    SolidRecord* s = nullptr;
    sol_pick(msg_text(msg), &s, 2, 0);
    // Null means either cancelled or nothing picked; callers that treat the two differently look
    // at sys_go_on too.
    return sys_go_on ? s : nullptr;
}

// A step of the running drag, the axis taken as view angles.
void drag_step(Tool& t, int kind, const Point3D* target)
{
    double angles[2];
    sol_dir_angles(angles, t.drag_axis);
    // Drags reported as picks move the solids with the button held: each
    // step is drawn anew, not over the cached picture of where they were.
    if (sol_move_drag_opt && v3d_display_mode >= 1 && v3d_display_mode <= 4) v3d_drop_image_cache(0);
    sol_move_apply_drag(t.drag, kind, t.list, t.count, target, t.drag_axis, t.reference, t.drag_marker, &t.drag_point,
                        angles);
}

void end_drag(Tool& t)
{
    // A marker number of 0 stands for no marker. A shift drag has only the axis marker, so each
    // one is tested by itself.
    if (t.drag_marker) v3d_marker(t.drag_marker, 0, 0, nullptr);
    if (t.axis_marker) v3d_marker(t.axis_marker, 0, 0, nullptr);
    t.drag_marker = t.axis_marker = 0;
    t.drag = 0;
    t.have_last = false;
    t.anchor_set = false;
    v3d_drop_image_cache(0);
    v3d_redraw(0, 0);
}

// A key while a drag runs: Enter ends the drag and is used up; the point
// keys and the hot keys of codes 129..255 keep it; any other key, one with
// a digit prefix too, ends it and is then handled as usual.  1 when the key
// is used up.
int sol_move_drag_key(Tool& t, int key)
{
    if (key == 13 || key == 10) {
        end_drag(t);
        return 1;
    }
    // The lower bound matters because strchr also finds the terminating zero of the string.
    // Prefixed keys lie above 255 and so never keep the drag: 768 + 'x' = 888 ends the running
    // drag, and the tool then starts a new one.
    bool keeps = (key > 0 && key < 128 && strchr(" @BbCcDdEeGgKkMmOoPp", key)) || (key >= 129 && key <= 255);
    if (!keeps) end_drag(t);
    return 0;
}

// Shift and rotation axes chosen by the letter keys; 1 with the axis.
int axis_for(Tool& t, int letter, Point3D* axis, int kind)
{
    // 3 is MOVE_ROTATE; any other kind uses the shift axis and its flag. The references below let
    // one body serve both sets of letters.
    bool rotate = kind == 3;
    Point3D* remembered = rotate ? sol_move_rot_axis : sol_move_shift_axis;
    uint8_t& defined = rotate ? rot_defined : shift_defined;
    int upper = (letter == 'T' || letter == 'R');
    if (letter == 'T' || letter == 'R') {
        if (!defined) {
            sol_message(rotate ? MSG(4202) : MSG(4189), 0);
            return 0;
        }
        axis[0] = remembered[0], axis[1] = remembered[1];
        return 1;
    }
    // The small letter asks for two new points and writes them straight into the remembered axis.
    if (letter == 't' || letter == 'r') {
        if (!sol_get_axis(remembered, nullptr, rotate ? 1 : 0)) return 0;
        defined = 1;
        axis[0] = remembered[0], axis[1] = remembered[1];
        return 1;
    }
    (void)upper;
    int which = -1;
    SolidRecord* s = t.reference;
    const char* upper_letters = rotate ? "UVW" : "XYZ";
    const char* lower_letters = rotate ? "uvw" : "xyz";
    // Capitals take the frame axis of a solid picked now, small letters that of the reference. 'V'
    // for a rotation gives which = 1, so sol_get_axis is called with 'y'.
    if (const char* p = strchr(upper_letters, letter)) {
        which = (int)(p - upper_letters);
        static const int shift_msgs[3] = {MSG(4185), MSG(4186), MSG(4187)};
        static const int rot_msgs[3] = {MSG(4196), MSG(4197), MSG(4198)};
        s = pick_combination(rotate ? rot_msgs[which] : shift_msgs[which]);
        if (!s) return 0;
    } else if (const char* q = strchr(lower_letters, letter)) {
        which = (int)(q - lower_letters);
    } else {
        return 0;
    }
    if (!sol_get_axis(axis, s, 'x' + which)) return 0;
    // An axis taken from a frame is remembered as well, so T or R repeats it as it lay at this
    // moment, even after the solid has moved on.
    remembered[0] = axis[0], remembered[1] = axis[1];
    defined = 1;
    return 1;
}

// The tool's icon panel beside the drawing area (created, no caption, its
// closing means Esc, beside the drawing area); the window, or null.
XDrawableRec* open_panel()
{
    for (int p = 0; p < icon_panel_count; p++) {
        if (strcmp(icon_panels[p].name, "move3d") != 0) continue;
        int before = win_registry_count;
        menu_icon_panel(2 | 8 | 32 | 64, p, 0, 0, 0);
        // The new window is found as the last registry entry, and only if the registry has grown;
        // otherwise the panel did not open and the tool runs without it.
        return win_registry_count > before ? win_registry[win_registry_count - 1].window : nullptr;
    }
    return nullptr;
}

}  // namespace

int sol_move_interactive(int message, int created, int combine, SolidRecord* target)
{
    Tool t;
    int left_out = sol_move_collect(&t.list, &t.count, &t.reference, 1, 0);
    // Nothing can be moved without a reference solid, so the marks and selection flags are cleared
    // and 0 is returned before any input state has been changed.
    if (left_out < 0 || !t.reference) {
        sol_clear_marks(1);
        for (SolidRecord* s = sol_list_head; s; s = s->next) s->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
        return 0;
    }
    // Joining the copy group with '*' is open only if combine has no bit other than 0x400 and no
    // part of a combination was left out.
    t.star_allowed = (combine & ~0x400) == 0 && left_out == 0;
    sol_move_show(sol_move_show_opt);
    // The starting values are set once per program run: 1 instead of 10 as the distance in an inch
    // drawing. Later calls offer whatever was used last.
    if (!first_run_done) {
        first_run_done = 1;
        if (drw_is_inch()) sol_move_distance = 1.0;
        memset(move_coords, 0, sizeof move_coords);
    }
    int kept_context = inp_context;
    inp_context = 107;
    inp_set_cursor_kind(2);
    XDrawableRec* panel = (sol_move_panel_opt & 3) ? open_panel() : nullptr;
    Point3D target_point = sol_move_origin(t.reference);
    int committed = 0;
    const char* text = msg_text(message);
    sys_go_on = 1;
    // After a drag step at the pointer the prompt stands as it was: it is
    // not printed again with every step of the drag.
    bool drag_pick = false;
    for (;;) {
        v3d_clear_first = 0;
        inp_set_cursor_kind(2);
        if (!drag_pick) sol_move_prompt(text, t.copy_mode, t.star_allowed);
        drag_pick = false;
        int x, y, key;
        uint8_t kept_drag = inp_drag_input;
        // Raised only around this one key read and put back at once, so the prompts opened by the
        // keys below do not see drag input.
        if (t.drag && sol_move_drag_opt) inp_drag_input = 1;
        v3d_get_key(&x, &y, &key);
        inp_drag_input = kept_drag;
        int kind = MOVE_NONE;
        Point3D axis[2] = {};
        double angle = 0;
        int align_letter = 0;
        Point3D face_normal = {0, 0, 0};
        SolidRecord* axis_solid = nullptr;
        bool own_delete = false;
        // A digit prefix: '1' 512, '2' 256, '3' 384, '4' 768, '5' 1024, '6' 1536.
        int base = key >= 2048 ? 0 : key >= 1536 ? 1536 : key >= 1024 ? 1024 : key >= 768 ? 768 : key >= 512 ? 512
                 : key >= 384 ? 384 : key >= 256 ? 256 : 0;
        int letter = key - base;
        // This comes before the Enter test, so the first Enter during a drag only ends the drag
        // and a second one commits.
        if (t.drag && sol_move_drag_key(t, key)) continue;
        if (base == 0 && (letter == 13 || letter == 10)) {
            if (!t.enter_ok) {
                sol_beep();
                continue;
            }
            int made = sol_move_commit(t.copy_mode, t.list, t.count, combine, target, 1);
            (void)made;
            committed = 1;
            if (!t.copy_mode) {
                t.steps = 0;
                break;
            }
            // With copies the tool goes on: the old list is given up and a new one collected for
            // the next copy. The pointer is cleared first, so that if collecting fails the
            // clean-up after the loop does not meet the freed list.
            free(t.list);
            t.list = nullptr;
            t.count = 0;
            SolidRecord* ref = nullptr;
            if (sol_move_collect(&t.list, &t.count, &ref, 0, 0) < 0 || !ref) break;
            t.reference = ref;
            t.steps = -1;
            t.enter_ok = false;
            target_point = sol_move_origin(t.reference);
            continue;
        }
        if (base == 0 && letter == 27) {
            sys_go_on = 0, inp_break = 1;
            break;
        }
        if (base == 0 && letter == 127) {
            // inp_back tells the caller to return to its previous prompt; sol_cmd_move answers it
            // by asking for the selection again.
            sys_go_on = 0, inp_back = 1;
            own_delete = true;
            break;
        }
        if (base == 0) {
            int snap = 0;
            switch (letter) {
            case ' ': snap = ' '; break;
            case 'O': case 'o': snap = 'o'; break;
            case 'E': case 'e': snap = 'e'; break;
            case 'M': case 'm': snap = 'm'; break;
            case 'C': case 'c': snap = 'c'; break;
            case '@': snap = '@'; break;
            default: break;
            }
            // During a drag a blank means a step at the pointer, unless an edge is under it; then
            // it snaps like the other point keys.
            if (snap == ' ' && t.drag && !(sol_hover.solid && sol_hover.edge_index >= 0)) {
                // A drag step at the pointer.
                drag_pick = true;
                if (t.anchor_set) {
                    // Both distances must be under 10 to keep waiting: after a snap at 100,100 the
                    // pointer at 109,95 does nothing, and at 110,100 the drag goes on.
                    if (std::abs(x - t.anchor_x) < 10 && std::abs(y - t.anchor_y) < 10) continue;
                    t.anchor_set = false;
                }
                if (t.drag == 1) {
                    Point3D p;
                    if (sol_move_drag_target(x, y, t.drag_axis, &p)) {
                        target_point = p;
                        drag_step(t, MOVE_TO_POINT, &p);
                        t.steps = 1, t.enter_ok = true;
                    }
                } else {
                    int dy = y - t.last_py;
                    // One pixel of vertical travel is one degree, and a move counts only if it
                    // runs the same way as the one before. With last_py 205 and last_dy 5, a
                    // pointer at 210 turns by 5 degrees, 207 is only recorded as -3, and 204 then
                    // turns by -3. This swallows a single jerk backwards.
                    if (t.have_last && dy != 0 && (dy > 0) == (t.last_dy > 0)) {
                        Point3D turn = {dy * PI / 180, 0, 0};
                        drag_step(t, MOVE_ROTATE_BY, &turn);
                        t.steps = 1, t.enter_ok = true;
                    }
                    if (t.have_last) t.last_dy = dy;
                    t.last_py = y, t.have_last = true;
                }
                continue;
            }
            if (snap) {
                if (!sol_hover.solid || sol_hover.edge_index < 0) {
                    sol_message(MSG(4149), 1);
                    continue;
                }
                Point3D p;
                bool ok;
                if (snap == ' ' && sol_hover.tag_letter) {
                    p = sol_hover.snap;
                    // The stored snap point is in the solid's own coordinates and must be carried
                    // to where the solid is shown now.
                    sol_xf_apply_own_point(sol_hover.solid, &p.x, &p.y, &p.z);
                    ok = true;
                } else {
                    // The snap routine is given y counted from the other edge of the view, hence
                    // the subtraction. A blank without a tagged point snaps like 'o'.
                    ok = sol_snap_feature(snap == ' ' ? 'o' : snap, &p.x, &p.y, &p.z, x, view_px_h - y) != 0;
                }
                sol_hover_mark(0, 0, 0, 0);
                if (!ok) {
                    sol_message(MSG(4150), 1);
                    continue;
                }
                target_point = p;
                kind = MOVE_TO_POINT;
                // The pointer rarely sits exactly where the snapped point puts the solids, so
                // without this anchor the next small movement would pull them off it again.
                if (t.drag) t.anchor_set = true, t.anchor_x = x, t.anchor_y = y;
            } else if (strchr("BbDdGgKkPp", letter) && letter) {
                int up = toupper(letter);
                Point3D p;
                if (up == 'K') {
                    scr_prompt_clear();
                    prompt_append(msg_text(MSG(4154)));
                    sys_go_on = 1;
                    // The three coordinates typed last are the defaults, as they are kept in
                    // move_coords.
                    prompt_read_real(1, 3, move_coords);
                    if (sys_go_on) p = Point3D{move_coords[0], move_coords[1], move_coords[2]};
                } else {
                    // Only 'D' is given the last target point, as the point to start from.
                    sol_point_construct(up, &p.x, &p.y, &p.z, &sol_move_distance, up == 'D' ? &target_point : nullptr);
                }
                if (sys_go_on) {
                    target_point = p;
                    kind = MOVE_TO_POINT;
                }
            } else if (strchr("TtXYZxyz", letter) && letter) {
                if (axis_for(t, letter, axis, MOVE_SHIFT)) {
                    double len = std::hypot(axis[1].x - axis[0].x, std::hypot(axis[1].y - axis[0].y, axis[1].z - axis[0].z));
                    // With a remembered distance of 0 the length of the axis is offered instead:
                    // an axis from 0,0,0 to 3,4,0 offers 5.
                    if (letter == 't' || letter == 'T') sol_move_distance = sol_move_distance != 0 ? sol_move_distance : len;
                    int m = v3d_marker(0, 1, 2, axis);
                    read_real(letter == 't' || letter == 'T' ? MSG(4190) : MSG(4188), &sol_move_distance);
                    v3d_marker(m, 0, 0, nullptr);
                    if (sys_go_on) {
                        target_point = Point3D{sol_move_distance, 0, 0};
                        kind = MOVE_SHIFT;
                    }
                }
            } else if (strchr("RrUVWuvw", letter) && letter) {
                if (axis_for(t, letter, axis, MOVE_ROTATE)) {
                    int m = v3d_marker(0, 1, 2, axis);
                    read_real(MSG(4199), &sol_move_angle);
                    v3d_marker(m, 0, 0, nullptr);
                    if (sys_go_on) {
                        angle = sol_move_angle * PI / 180;
                        kind = MOVE_ROTATE;
                    }
                }
            } else if (letter == 'A' || letter == 'a') {
                SolidRecord* s = pick_combination(letter == 'A' ? MSG(4191) : MSG(4192));
                if (s) {
                    if (letter == 'A') s->group_flags |= SOL_GRP_FRAME_SHOWN;
                    else s->group_flags &= ~SOL_GRP_FRAME_SHOWN;
                    v3d_redraw(0, 0);
                }
            } else if (letter == 'N') {
                if (t.count < 2) {
                    sol_message(MSG(4194), 0);
                } else {
                    // Only the moving solids can be picked meanwhile.
                    sol_move_show(1 | 2);
                    SolidRecord* s = pick_combination(MSG(4162));
                    sol_move_show(4 | sol_move_show_opt);
                    // The reference must be one of the moving solids, and the selected mark is
                    // what proves it. The frame and reference flags then pass from the old solid
                    // to the new one, so that only one carries them.
                    if (s && s->selected) {
                        t.reference->group_flags &= ~(SOL_GRP_FRAME_SHOWN | SOL_GRP_MOVE_REFERENCE);
                        s->group_flags |= SOL_GRP_FRAME_SHOWN | SOL_GRP_MOVE_REFERENCE;
                        t.reference = s;
                        target_point = sol_move_origin(s);
                        v3d_redraw(0, 0);
                    } else if (sys_go_on) {
                        sol_beep();
                    }
                }
            } else if (letter == 'n') {
                Point3D p;
                sol_input_point(msg_text(MSG(4193)), &p.x, &p.y, &p.z);
                if (sys_go_on) {
                    sol_move_set_origin(t.reference, &p, t.list, t.count);
                    // The target is read back from the reference, so it starts from the origin as
                    // it is now.
                    target_point = sol_move_origin(t.reference);
                }
            } else if (letter == '+' || letter == '-' || letter == '*' || letter == '/') {
                if (letter == '+') t.copy_mode = 1;
                else if (letter == '-') t.copy_mode = 0;
                else if (letter == '*' && t.star_allowed) t.copy_mode = 2;
                else sol_beep();
            } else if (letter == '<' || letter == '>') {
                sol_move_show_opt = letter == '>' ? 1 : 0;
                sol_move_show(sol_move_show_opt);
            } else if (letter == '=') {
                if (t.steps == -2 || t.steps == -1 || t.steps == 0) sol_beep();
                else kind = MOVE_UNDO;
            } else if (letter > 0 && letter < 32) {
                // Enter and Esc were handled above, so this is some other control key: it ends the
                // tool and is left in inp_pending_key for whoever reads next.
                sys_go_on = 0, inp_break = 1, inp_pending_key = (uint8_t)letter;
                break;
            } else if (letter >= 128) {
                inp_run_hot_key(letter);
                if (!sys_go_on) {
                    if (t.drag) end_drag(t);
                    break;
                }
            } else {
                sol_beep();
            }
        } else if (base == 512 || base == 256 || base == 384) {
            // The prefix names the reference axis to be turned: '1' x, '2' y, '3' z. The letter
            // then says where the direction comes from.
            int frame_letter = base == 512 ? 'x' : base == 256 ? 'y' : 'z';
            if (letter == 'R') {
                if (!align_defined) sol_message(MSG(4218), 0);
                else axis[0] = sol_move_align_axis[0], axis[1] = sol_move_align_axis[1], kind = MOVE_ALIGN;
            } else if (letter == 'r') {
                if (sol_get_axis(sol_move_align_axis, nullptr, 2)) align_defined = 1, axis[0] = sol_move_align_axis[0],
                                                                   axis[1] = sol_move_align_axis[1], kind = MOVE_ALIGN;
            } else if (letter == 'U' || letter == 'V' || letter == 'W') {
                static const int msgs[3] = {MSG(4213), MSG(4214), MSG(4215)};
                SolidRecord* s = pick_combination(msgs[letter - 'U']);
                if (s && sol_get_axis(sol_move_align_axis, s, 'x' + (letter - 'U')))
                    align_defined = 1, axis[0] = sol_move_align_axis[0], axis[1] = sol_move_align_axis[1], kind = MOVE_ALIGN;
            } else if (letter == 'P' || letter == 'p') {
                double n[3], d;
                // Each prefix has two purposes, the capital taking the even one: '1' gives 2 for P
                // and 1 for p, '3' gives 6 and 5.
                int purpose = (base == 512 ? 2 : base == 256 ? 4 : 6) - (letter == 'p' ? 1 : 0);
                if (sol_pick_face(n, &d, purpose)) {
                    double sign = letter == 'P' ? -1 : 1;
                    axis[0] = Point3D{0, 0, 0};
                    axis[1] = Point3D{sign * n[0], sign * n[1], sign * n[2]};
                    kind = MOVE_ALIGN;
                }
            } else {
                sol_beep();
            }
            // An axis has two senses, so the user chooses one, and the second choice swaps the
            // ends. A picked face skips this, because P or p has already set the sign.
            if (kind == MOVE_ALIGN && (letter == 'R' || letter == 'r' || (letter >= 'U' && letter <= 'W'))) {
                static const int items[2] = {MSG(4219), MSG(4220)};
                int choice = ngmenu1(2, 0, items);
                if (!sys_go_on) kind = MOVE_NONE;
                else if (choice == '2') std::swap(axis[0], axis[1]);
            }
            align_letter = frame_letter;
            axis_solid = t.reference;
        } else if (base == 768 && strchr("TtXYZxyz", letter)) {
            // Any earlier drag was ended by sol_move_drag_key, so its markers are gone before
            // drag_axis and the marker numbers are written again.
            if (axis_for(t, letter, t.drag_axis, MOVE_SHIFT)) {
                t.drag = 1;
                t.axis_marker = v3d_marker(0, 1, 3, t.drag_axis);
                // Without a target this only begins the step. All later movements of the drag add
                // to it, so they are undone together.
                drag_step(t, MOVE_SHIFT_DRAG, nullptr);
            }
        } else if (base == 1024 && strchr("RrUVWuvw", letter)) {
            if (axis_for(t, letter, t.drag_axis, MOVE_ROTATE)) {
                Point3D p;
                // The drag point lies on the moving solids: only they can be snapped meanwhile.
                sol_move_show(1 | 2);
                sol_input_point(msg_text(MSG(4336)), &p.x, &p.y, &p.z);
                // The others are released before the cancel test, or a cancelled point would leave
                // them blocked.
                sol_move_show(4 | sol_move_show_opt);
                if (sys_go_on) {
                    t.drag = 2;
                    t.drag_point = p;
                    t.have_last = false;
                    t.axis_marker = v3d_marker(0, 1, 3, t.drag_axis);
                    t.drag_marker = v3d_marker(0, 1, 1, &p);
                    drag_step(t, MOVE_ROTATE_DRAG, nullptr);
                }
            }
        } else if (base == 1536 && letter == 'e') {
            // Both frame axes of the reference along those of a picked solid.
            SolidRecord* s = pick_combination(MSG(6504));
            // The axes need frame points 4 and up; with fewer than 8, missing ones would come out
            // as 0,0,0 and give a false direction.
            if (s && s->frame_point_count < 8) {
                sol_beep();
            } else if (s) {
                Point3D x_axis[2], y_axis[2];
                sol_get_axis(x_axis, s, 'x');
                sol_get_axis(y_axis, s, 'y');
                sol_move_apply(MOVE_ALIGN, t.list, t.count, t.reference, nullptr, 0, x_axis, nullptr, t.reference, 'x', 1);
                sol_move_apply(MOVE_ALIGN, t.list, t.count, t.reference, nullptr, 0, y_axis, nullptr, t.reference, 'y', 1);
                v3d_redraw(0, 0);
                // These steps went straight to sol_move_apply and leave kind at MOVE_NONE, so the
                // common bookkeeping at the end of the loop is skipped and has to be done here.
                t.steps = 1, t.enter_ok = true;
                target_point = sol_move_origin(t.reference);
            }
        } else if (base == 1536 && (letter == 'P' || letter == 'p')) {
            // A face of the moving solids turned to face a picked face.
            double n0[3], n1[3], d;
            MeshFace* first = sol_pick_face(n0, &d, 9);
            if (first && sys_go_on && sol_pick_face(n1, &d, letter == 'P' ? 8 : 7)) {
                double sign = letter == 'P' ? -1 : 1;
                // The moving face as it is seen now: turned by the motion so far.
                const SolidRecord* o = first->owner;
                const double* m = o ? o->placement.m : nullptr;
                // A normal is a direction, so only the nine turning terms of the placement are
                // used and not its offset. With rows 0,-1,0 and 1,0,0 and 0,0,1 the normal 1,0,0
                // becomes 0,1,0.
                face_normal = m && (o->edit_flags & SOL_ED_HELD)
                                  ? Point3D{m[0] * n0[0] + m[1] * n0[1] + m[2] * n0[2], m[3] * n0[0] + m[4] * n0[1] + m[5] * n0[2],
                                            m[6] * n0[0] + m[7] * n0[1] + m[8] * n0[2]}
                                  : Point3D{n0[0], n0[1], n0[2]};
                axis[0] = Point3D{0, 0, 0};
                axis[1] = Point3D{sign * n1[0], sign * n1[1], sign * n1[2]};
                axis_solid = t.reference;
                kind = MOVE_ALIGN_FACE;
            }
        } else if (base == 1536 && (letter == 'd' || letter == 'r')) {
            // These two keys only store an axis taken from a picked edge and move nothing; a later
            // R, or a prefixed R for alignment, uses it.
            Point3D* dest = letter == 'd' ? sol_move_align_axis : sol_move_rot_axis;
            if (sol_get_axis(dest, nullptr, letter == 'd' ? 4 : 3)) (letter == 'd' ? align_defined : rot_defined) = 1;
        } else {
            sol_beep();
        }
        // Stepping back out of a nested prompt drops that input and returns to the tool's own
        // prompt. It must come before the apply below, so that no half-given step is carried out.
        if (inp_back && !own_delete) {
            inp_back = 0, sys_go_on = 1;
            v3d_redraw(0, 0);
            continue;
        }
        if (!sys_go_on) {
            // Only a real break leaves the tool; any other cancelled prompt just returns to the
            // key loop.
            if (inp_break) break;
            sys_go_on = 1;
            continue;
        }
        if (kind == MOVE_TO_POINT && t.drag) {
            // A point given while a drag runs: the solids follow it along or about the drag's axis.
            drag_step(t, kind, &target_point);
            t.steps = 1, t.enter_ok = true;
        } else if (kind != MOVE_NONE) {
            sol_move_apply(kind, t.list, t.count, t.reference, &target_point, angle, axis, &face_normal, axis_solid,
                           align_letter, 0);
            if (kind == MOVE_UNDO) {
                t.steps = t.steps == 1 ? 2 : 1;
            } else {
                t.steps = 1;
            }
            t.enter_ok = true;
            // After a shift target_point holds a distance and not a place, so it is replaced by
            // the reference's origin before 'D' can use it.
            target_point = kind == MOVE_SHIFT ? sol_move_origin(t.reference) : target_point;
        }
    }
    if (t.drag) end_drag(t);
    // Solids hidden during the move are shown again here, before the loop below clears the
    // selected marks this call depends on.
    sol_move_show(1);
    sol_hover_clear();
    // Solids that were created for this move are deleted if nothing was ever committed.
    if (t.list) sol_move_finish(t.list, t.count, -1, created && !committed);
    free(t.list);
    inp_context = kept_context;
    inp_set_cursor_kind(0);
    // The user may have closed the panel meanwhile, so the window is looked up before it is
    // closed.
    if (panel && win_slot_of(panel) >= 0) win_close_window(panel);
    v3d_clear_first = 1;
    v3d_move_zset = 0;
    bool any = false;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        any = any || (s->group_flags & SOL_GRP_FRAME_SHOWN);
        s->group_flags &= ~(SOL_GRP_FRAME_SHOWN | SOL_GRP_MOVE_REFERENCE);
        s->selected = 0;
        s->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
    }
    sol_selected_count = 0;
    v3d_redraw(1, 0);
    (void)any;
    // 1 once any commit was made, even if the tool was later left with Esc after placing copies.
    return committed;
}

// ------------------------------------------------------------ commands

void sol_cmd_move()
{
    int mode = 0;
    for (;;) {
        sol_clear_marks(1);
        // The mode returned goes in again at the next round, so the selection opens the way it was
        // last used.
        mode = sol_select(msg_text(MSG(3656)), 31, mode, 6);
        if (!sys_go_on) {
            if (inp_back) {
                inp_back = 0;
                sys_go_on = 1;
                continue;
            }
            break;
        }
        if (sol_selected_count == 0) continue;
        sol_undo_step++;
        // The undo step stays open just for the time of the move, so everything committed in one
        // run, several copies included, falls under the same step number.
        sol_undo_open = sol_undo_step;
        v3d_clear_first = 0;
        sol_move_interactive(MSG(3657), 0, 0, nullptr);
        sol_undo_open = 0;
        v3d_clear_first = 1;
        // Going back returns to the selection and a break ends the command. After a normal commit
        // sys_go_on is still 1, and the loop asks for the next solids.
        if (!sys_go_on && inp_back) {
            inp_back = 0;
            sys_go_on = 1;
            continue;
        }
        if (!sys_go_on) break;
    }
    sol_model_box();
}

void v3d_cmd_face_normal()
{
    PromptSave saved;
    prompt_save_restore(&saved, 0);
    // Auxiliary solids can be picked only for this one pick; this and the prompt are put back
    // before the cancel test.
    sol_aux_pickable(1, nullptr);
    double n[3] = {0, 0, 0}, d = 0;
    MeshFace* f = sol_pick_face(n, &d, 10);
    sol_aux_pickable(0, nullptr);
    prompt_save_restore(&saved, 1);
    if (!sys_go_on || !f) return;
    Point3D a = {n[0], n[1], n[2]}, b = {0, 0, 1}, dir;
    double turn = 0;
    // Finds the turn that brings the face normal onto the view's z axis. On -1 the view has not
    // been touched yet and stays as it is.
    int r = sol_rotation_between(&a, &b, &dir, &turn);
    // The calls below set the whole view transform, so its offset is kept aside and put back
    // afterwards; only the turning changes.
    Point3D t = v3d_view_xf.t;
    if (r == -1) {
        sol_message(MSG(5847), 0);
        return;
    }
    if (r == 0) {
        sol_xf_axis_angle(&v3d_view_xf, &dir, turn);
    } else if (r == 1) {
        sol_xf_identity(&v3d_view_xf);
    } else {
        // For a normal pointing straight away no single turning axis follows from the two
        // directions, so y is taken: half a turn about it carries 0,0,-1 to 0,0,1.
        Point3D y = {0, 1, 0};
        sol_xf_axis_angle(&v3d_view_xf, &y, PI);
    }
    v3d_view_xf.t = t;
    v3d_project_all();
    v3d_redraw(1, 1);
    v3d_show_buffer(1);
    v3d_history_push(1);
}
