/*
 * Turns the 3D view by changing v3d_view_xf, the rotation and translation shared with projection
 * and drawing, then projects the solids, redraws and pushes a history entry. Fixed turns and the
 * standard views do this in one go, while rotate_loop applies many small drag turns, shows them as
 * they happen and pushes one entry at its end. Result codes link the interactive commands: 2 asks
 * for panning, 3 for zooming, 1 or 4 for rotation, and v3d_cmd_dynamic follows them until one
 * returns 0 or sys_go_on drops. Dialogs and loops report Esc and Back through sys_go_on, inp_break
 * and inp_back. View memories copy the transform together with its window.
 */
#include "solid3d/view/v3d_cmds.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "command/help_viewer.h"
#include "command/mac.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/v3d_values.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_cmds.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_zbuf.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"
#include "core/msg_format.h"

// Read by v3d_drag_turn alone here; v3d_rotate_settings rewrites it on OK when it shows the axis
// boxes.
int v3d_rot_axis[3] = {1, 1, 0};
// Set by the two rotation entry points, so that v3d_cmd_dynamic can return to the variant last
// used after a pan or zoom.
int v3d_rot_variant;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 0.017453292519943295;

const char* msg(int n) { return msg_text(n); }

// Row-major 3 by 3 product a b. The result is built in r first, so out may be the same array as a
// or b; v3d_turn_view relies on this.
void mat_mul(const double* a, const double* b, double* out)
{
    double r[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    memcpy(out, r, sizeof r);
}

// The end of every command that changed the view.
void view_changed(int push)
{
    v3d_project_all();
    v3d_redraw(1, 1);
    v3d_show_buffer(1);
    if (push) v3d_history_push(1);
}

// Axis 0, 1 or 2 is screen x, y or the viewing axis, because v3d_turn_view multiplies from the
// left. Any other value would give a zero direction.
void turn_about(int axis, double radians)
{
    Point3D dir = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
    Transform3D m;
    sol_xf_axis_angle(&m, &dir, radians);
    v3d_turn_view(&m);
}

// A step of a dynamic rotation: the picture follows at once.
void show_step()
{
    v3d_project_all();
    v3d_redraw(1, 0);
    v3d_show_buffer(1);
}

// One slider step is 1/300 of sensitivity: 0.25 gives 75, while 0.5 gives 150 and is shown as 100.
int clamp_slider(double sensitivity)
{
    int v = (int)std::trunc(sensitivity * 300);
    return v < 1 ? 1 : v > 100 ? 100 : v;
}

// Inverse of clamp_slider: 75 gives 0.25. Slider values 1 to 100 yield about 0.0033 to 0.333, so
// the two limits act only on values from outside that range.
double sensitivity_of(int slider)
{
    double s = slider / 300.0;
    return s < 0.001 ? 0.001 : s > 0.6 ? 0.6 : s;
}

// Ends a dialog loop by zeroing its run variable. Cancel is told from Back by inp_break against
// inp_back; both clear sys_go_on.
void back_or_cancel(int item, int back, int cancel, int* mode)
{
    if (item == cancel) sys_go_on = 0, inp_break = 1, *mode = 0;
    else if (item == back) sys_go_on = 0, inp_back = 1, *mode = 0;
}

void ok_back_cancel(DialogForm** f, int* ok, int* back, int* cancel)
{
    *ok = dlg_add_button(f, 3, msg(MSG(2853)), "", 0, 0, 3, 1, dlg_default_flag(*f), -1);
    *back = dlg_add_button(f, 3, msg(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    *cancel = dlg_add_button(f, 3, msg(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
}

bool checked(DialogForm* f, int item)
{
    DialogItem* it = dlg_item_at(f, item);
    return it && (it->flags & DLG_F_CHECKED);
}

// The layout must match what rotate_loop reads on playback: nine rotation values, then the
// translation in 9 to 11, with the result code as the one integer.
void record_view(int result)
{
    double reals[12];
    memcpy(reals, v3d_view_xf.m, 9 * sizeof(double));
    reals[9] = v3d_view_xf.t.x, reals[10] = v3d_view_xf.t.y, reals[11] = v3d_view_xf.t.z;
    int ints[1] = {result};
    mac_record_event(MAC_TRANSF, 12, nullptr, nullptr, ints, reals);
}

// The two lines of the rotation's prompt, each on a line of its own: the
// prompt area starts empty (the saved prompt comes back at the end), since
// a third line takes all later text on itself.
void rotation_prompt()
{
    scr_prompt_clear();
    prompt_print(msg(MSG(3603)));
    prompt_print(msg(MSG(3604)));
}

// The rotation both variants share: set-up, keys, drags, macro and end.
int rotate_loop(int nested, int variant)
{
    v3d_drop_image_cache(1);
    // Put back at the end, since the loop draws into the drawing area whatever the caller had set.
    XDrawableRec* kept_drawable = scr_x_drawable;
    win_set_drawable(drawing_area_window);
    PromptSave prompt;
    if (!nested) {
        prompt_save_restore(&prompt, 0);
        rotation_prompt();
    }
    // Unless bit 0 of v3d_rot_shaded is set, the rotation is shown in display mode 0. The caller's
    // mode is kept for the settings dialog and restored before the final redraw.
    int kept_mode = v3d_display_mode;
    if (!(v3d_rot_shaded & 1) && v3d_display_mode != 0) v3d_display_mode = 0;
    win_set_pointer_shape(0);
    // Scales the turn of variant 0 by the fitted window's width: sensitivity 0.1 and width 300
    // give k = 15, so a drag step along an axis turns by atan(15 / 300), about 2.9 degrees.
    double k = 0.5 * v3d_rot_sensitivity * (v3d_fit_window[2] - v3d_fit_window[0]);
    bool changed = false, replayed = false;
    int result = 0;

    // A replayed event holds the finished view, not the drags, so it replaces the transform and
    // the input loop is skipped. If no such event is accepted, the interactive loop runs instead.
    if (mac_playing) {
        int ints[4] = {0};
        double reals[12] = {0};
        int r = mac_confirm_stop(mac_next_event(MAC_TRANSF, nullptr, nullptr, ints, reals));
        if (r == 1) {
            memcpy(v3d_view_xf.m, reals, 9 * sizeof(double));
            v3d_view_xf.t = {reals[9], reals[10], reals[11]};
            // A code outside 0 to 3 counts as a plain end.
            result = ints[0] >= 0 && ints[0] <= 3 ? ints[0] : 0;
            replayed = changed = true;
        }
    }
    // Recording is off during the loop; the whole rotation goes into the macro as one event with
    // the final view, written by record_view after the flag is restored.
    int kept_recording = mac_recording;
    mac_recording = 0;
    bool running = !replayed;
    // Its drags follow one another without waiting for a release.
    uint8_t kept_drag = inp_drag_input;
    inp_drag_input = 1;
    while (running && sys_go_on) {
        int x, y, key, window = 0;
        int r = evt_get_input(5, &x, &y, &key, &window);
        if (r == 0 && key == 0) {
            x_wait_for_input(10);
            continue;
        }
        // This key drops the pending text and cancels the stop it may have raised, so the rotation
        // carries on.
        if (key == 186) {
            cmd_pending_text[0] = 0;
            sys_go_on = 1;
            inp_break = 0;
            scr_beep_prompt();
            continue;
        }
        if (key == 105 && r != 3) continue;
        // From here the inner loop owns the input until something other than a drag position (3)
        // arrives. That last input is used up here and does not reach the key switch.
        if (r == 3 || (r == 1 && key == 32)) {
            int px = x, py = y, dr;
            for (;;) {
                dr = evt_get_input(5, &x, &y, &key, &window);
                if (dr != 3) break;
                if (x == px && y == py) continue;
                // The step runs from the previous position, not from where the drag began, so the
                // small turns accumulate in v3d_view_xf.
                bool turned = variant == 0 ? v3d_drag_turn(px, py, x, y, k) : v3d_drag_turn2(px, py, x, y);
                if (turned) {
                    show_step();
                    changed = true;
                }
                px = x, py = y;
            }
            // A nested rotation lasts for one drag; a command of its own waits for the next.
            if (dr == 0 && nested) running = false;
            continue;
        }
        switch (key) {
        // Nothing restores the transform here, so the turns made so far stay and are still pushed
        // to the history below.
        case 27: sys_go_on = 0, inp_break = 1; break;
        case 127: sys_go_on = 0, inp_back = 1; break;
        case 13: case 10: running = false; break;
        // The dialog stores accepted axis switches itself; ax, ay and az are just working copies.
        // It gets kept_mode because v3d_display_mode may be lowered to 0 at this point.
        case 190: {
            int ax = v3d_rot_axis[0], ay = v3d_rot_axis[1], az = v3d_rot_axis[2], res = 0;
            v3d_rotate_settings(&res, kept_mode, &ax, &ay, &az, variant == 0);
            if (res == 2 || res == 3) {
                result = res;
                running = false;
            } else {
                // The dialog may have changed the sensitivity, on which k depends.
                k = 0.5 * v3d_rot_sensitivity * (v3d_fit_window[2] - v3d_fit_window[0]);
                if (res == 4) changed = true;
            }
            break;
        }
        case 187: case 188:
            help_context(key == 187 ? 0 : 1);
            if (!nested) rotation_prompt();
            break;
        default:
            // Codes from 32 up that have no case merely beep. Other control codes end the rotation
            // and are left in inp_pending_key.
            if (key >= 32) scr_beep_prompt();
            else if (key > 0) sys_go_on = 0, inp_pending_key = (uint8_t)key;
            break;
        }
    }
    inp_drag_input = kept_drag;
    win_set_pointer_shape(1);
    mac_recording = kept_recording;
    // Playback skipped show_step, so the replayed view is drawn here, before the display mode is
    // restored.
    if (replayed) {
        v3d_project_all();
        v3d_redraw(1, 1);
        v3d_show_buffer(1);
    }
    if (mac_recording) record_view(result);
    if (!replayed) mac_confirm_stop(1);
    mac_step_pause();
    v3d_display_mode = kept_mode;
    // Shows the final view in the restored mode. A switch to panning or zooming, or a replay,
    // skips this unless that mode is 0.
    if ((!replayed && result == 0) || v3d_display_mode == 0) {
        v3d_project_all();
        v3d_redraw(v3d_display_mode == 0 ? 2 : 1, 1);
    }
    if (!nested) prompt_save_restore(&prompt, 1);
    // One entry for the whole rotation, however many drags it took.
    if (changed) v3d_history_push(1);
    win_set_drawable(kept_drawable ? kept_drawable : drawing_area_window);
    // Keeps the loop in v3d_cmd_dynamic alive so that the requested pan or zoom starts.
    if (result == 2 || result == 3) sys_go_on = 1;
    return result;
}

}  // namespace

// ------------------------------------------------------------ turns

void v3d_turn_view(const Transform3D* m) { mat_mul(m->m, v3d_view_xf.m, v3d_view_xf.m); }

// Sets the rotation outright instead of adding to the current one. The translation is kept except
// for view 0, which clears it; 3 has no case and so gives zero angles with the translation kept.
// View 7 takes its angles, in degrees, from v3d_axono_angles.
void v3d_standard_view(int v)
{
    ViewAngles a = {0, 0, 0, v3d_view_xf.t};
    switch (v) {
    case 0: a.t = {0, 0, 0}; break;
    case 1: a.about_y = kPi / 2; break;
    case 2: a.about_y = -kPi / 2; break;
    case 4: a.about_y = kPi; break;
    case 5: a.about_x = kPi / 2; break;
    case 6: a.about_x = -kPi / 2; break;
    case 7:
        a.about_z = v3d_axono_angles[0] * kPi / 180;
        a.about_y = v3d_axono_angles[1] * kPi / 180;
        a.about_x = v3d_axono_angles[2] * kPi / 180;
        break;
    default: break;
    }
    sol_xf_from_angles(&a, &v3d_view_xf);
    view_changed(1);
}

// Axis 1 turns about screen y, any other value about screen x.
void v3d_rotate_step(int axis, double degrees)
{
    turn_about(axis == 1 ? 1 : 0, degrees * kPi / 180);
    view_changed(1);
}

// Returns radians for a motion of n pixels of either sign. With sensitivity 0.1 the step is 2
// degrees; when proportional, n = 10 gives the factor 0.2 * 10 = 2 and so 4 degrees.
double v3d_rotate_step_angle(int n)
{
    double f = v3d_rot_proportional ? 0.2 * std::abs(n) : 1.0;
    return v3d_rot_sensitivity * f * 20 * kPi / 180;
}

int v3d_drag_turn(int px, int py, int x, int y, double k)
{
    // Also keeps len below from being zero.
    if (x == px && y == py) return 0;
    // Only the direction of the motion counts: the sine and cosine of its
    // angle, exact along the axes.
    double ddy = 10.0 * (y - py), ddx = 10.0 * (px - x), len = std::hypot(ddx, ddy);
    // The factor 10 cancels out. A drag straight to the right gives sin_t = 0 and cos_t = -1,
    // hence no turn about x and +atan(k / 300) about y if that axis is on.
    double sin_t = ddy / len, cos_t = ddx / len;
    ViewAngles a = {0, 0, 0, {0, 0, 0}};
    if (v3d_rot_axis[0]) a.about_x = std::atan(k * sin_t / 300);
    if (v3d_rot_axis[1]) a.about_y = -std::atan(k * cos_t / 300);
    if (v3d_rot_axis[2]) a.about_z = -std::atan(k * cos_t / 300);
    // Happens when the motion has no part along an enabled axis, such as a vertical drag with only
    // y switched on; the caller then skips the redraw.
    if (a.about_x == 0 && a.about_y == 0 && a.about_z == 0) return 0;
    Transform3D m;
    sol_xf_from_angles(&a, &m);
    v3d_turn_view(&m);
    return 1;
}

// Turns about one screen axis per step, chosen by the larger part of the motion; a tie goes to y.
// For dx = 3, dy = -8 it turns about x by minus the step angle for 8.
int v3d_drag_turn2(int px, int py, int x, int y)
{
    int dx = x - px, dy = y - py;
    if (dx == 0 && dy == 0) return 0;
    if (std::abs(dy) > std::abs(dx)) turn_about(0, (dy > 0 ? 1 : -1) * v3d_rotate_step_angle(dy));
    else turn_about(1, (dx > 0 ? 1 : -1) * v3d_rotate_step_angle(px - x));
    return 1;
}

int v3d_rotate_dynamic(int nested)
{
    v3d_rot_variant = 0;
    return rotate_loop(nested, 0);
}

int v3d_rotate_dynamic2(int nested)
{
    v3d_rot_variant = 1;
    return rotate_loop(nested, 1);
}

// Runs the chosen command, then whichever one its result asks for. v3d_clear_first is forced on
// meanwhile and put back afterwards; the return value is 0 in every case.
int v3d_cmd_dynamic(int kind)
{
    int kept_clear = v3d_clear_first;
    v3d_clear_first = 1;
    v3d_partial = 0;
    int r = 0;
    switch (kind) {
    case 1: r = v3d_rotate_dynamic(0); break;
    case 2: r = view_pan_dynamic(0); break;
    case 3: r = view_zoom_dynamic(0, 0); break;
    case 4: r = v3d_rotate_dynamic2(0); break;
    default: break;
    }
    while (sys_go_on && r >= 1 && r <= 4) {
        // Codes 1 and 4 both resume the variant used last.
        if (r == 1 || r == 4) r = v3d_rot_variant ? v3d_rotate_dynamic2(0) : v3d_rotate_dynamic(0);
        else if (r == 2) r = view_pan_dynamic(0);
        else r = view_zoom_dynamic(0, 0);
    }
    v3d_clear_first = kept_clear;
    return 0;
}

// ------------------------------------------------------------ dialogs

void v3d_rotate_settings(int* result, int mode, int* ax, int* ay, int* az, int axis_boxes)
{
    *result = 0;
    DialogForm* f = dlg_new(msg(MSG(2852)));
    dlg_add_text(&f, msg(MSG(4170)), 50, -1);
    dlg_add_row_break(&f);
    int slider = dlg_add_slider(&f, "", 1, 100, clamp_slider(v3d_rot_sensitivity), 30, 0, 1, 1, 1, 1, -1);
    // Stays -1 without axis boxes; the boxes are read back under the same condition.
    int box[3] = {-1, -1, -1};
    if (axis_boxes) {
        int* v[3] = {ax, ay, az};
        for (int i = 0; i < 3; i++) {
            dlg_add_row_break(&f);
            box[i] = dlg_add_button(&f, 1, msg(MSG(4172) + i), "", 0, 0, 1, 1, *v[i] ? DLG_F_CHECKED : 0, -1);
        }
    }
    dlg_add_row_break(&f);
    int whole = dlg_add_button(&f, 3, msg(MSG(4171)), "", 0, 0, 2, 1, 0, -1);
    int reset = dlg_add_button(&f, 3, msg(MSG(4175)), "", 0, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    int pan = dlg_add_button(&f, 3, msg(MSG(4166)), "", 0, 0, 2, 1, 0, -1);
    int zoom = dlg_add_button(&f, 3, msg(MSG(4169)), "", 0, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    int ok, back, cancel;
    ok_back_cancel(&f, &ok, &back, &cancel);
    // Starts at the current setting, so OK works without the slider having been moved.
    int slider_value = clamp_slider(v3d_rot_sensitivity);
    int run = 2, item, value, action = 0;
    char text[DLG_TEXT_SIZE];
    bool kept_go_on = sys_go_on;
    while (dlg_run(&run, f, &item, &value, text)) {
        if (run != 1 || value == -1) continue;
        if (item == slider) slider_value = value;
        if (item == back) run = 0;
        if (item == cancel) sys_go_on = 0, inp_break = 1, run = 0;
        if (item == pan || item == zoom) *result = item == pan ? 2 : 3, run = 0;
        // Noted here and carried out after the dialog loop. Like pan and zoom, these buttons leave
        // without storing the slider or the boxes, which only OK does.
        if (item == whole || item == reset) action = item == whole ? 1 : 2, run = 0;
        if (item == ok) {
            v3d_rot_sensitivity = sensitivity_of(slider_value);
            if (axis_boxes) {
                *ax = v3d_rot_axis[0] = checked(f, box[0]);
                *ay = v3d_rot_axis[1] = checked(f, box[1]);
                *az = v3d_rot_axis[2] = checked(f, box[2]);
            }
            run = 0;
        }
    }
    // Back closes just the dialog: the stop is undone and the rotation goes on. Cancel sets
    // inp_break and so passes through.
    if (inp_back && !inp_break) sys_go_on = kept_go_on, inp_back = 0;
    if (action == 1) {
        // Draws the view once in the caller's display mode, then returns to the mode used for
        // turning. Result 4 makes rotate_loop count the view as changed.
        int shown = v3d_display_mode;
        v3d_display_mode = mode;
        v3d_project_all();
        v3d_redraw(1, 1);
        v3d_display_mode = shown;
        *result = 4;
    } else if (action == 2) {
        // Zero angles undo the rotation; the translation is carried over.
        ViewAngles a = {0, 0, 0, v3d_view_xf.t};
        sol_xf_from_angles(&a, &v3d_view_xf);
        v3d_project_all();
        v3d_redraw(1, 1);
        *result = 4;
    }
}

void v3d_cmd_rotate_speed()
{
    DialogForm* f = dlg_new(msg(MSG(2852)));
    dlg_add_text(&f, msg(MSG(4170)), 50, -1);
    dlg_add_row_break(&f);
    int slider = dlg_add_slider(&f, "", 1, 100, clamp_slider(v3d_rot_sensitivity), 30, 0, 1, 1, 1, 1, -1);
    dlg_add_row_break(&f);
    int prop = dlg_add_button(&f, 1, msg(MSG(5343)), "", 0, 0, 1, 1, v3d_rot_proportional ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    int ok, back, cancel;
    ok_back_cancel(&f, &ok, &back, &cancel);
    int slider_value = clamp_slider(v3d_rot_sensitivity);
    int run = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, text)) {
        if (run != 1 || value == -1) continue;
        if (item == slider) slider_value = value;
        if (item == prop) v3d_rot_proportional = checked(f, prop);
        back_or_cancel(item, back, cancel, &run);
        if (item == ok) {
            v3d_rot_sensitivity = sensitivity_of(slider_value);
            con_write_system();
            run = 0;
        }
    }
    // Back ends this command normally for the caller, while Cancel leaves its stop in force.
    if (!sys_go_on && inp_back && !inp_break) sys_go_on = 1, inp_back = 0;
}

void v3d_cmd_view_preset()
{
    static const int entries[9] = {MSG(3608), MSG(3610), MSG(3611), MSG(3612), MSG(3613),
                                   MSG(3614), MSG(3615), MSG(3616), MSG(3617)};
    // The menu answers with the digit of the choice.
    int choice = ngmenu1(9, 0, entries) - '0';
    // Also rejects an answer that is not a digit from 1 to 9. Choice 1 is the dynamic rotation; 2
    // to 9 map to standard views 0 to 7.
    if (choice < 1 || choice > 9 || !sys_go_on) return;
    if (choice == 1) v3d_cmd_dynamic(1);
    else v3d_standard_view(choice - 2);
}

// ------------------------------------------------------------ the drawing area's view commands

void v3d_cmd_redraw(int mode)
{
    if (mode == -1) {
        v3d_redraw(-1, 0);
        return;
    }
    // With bit 0 set, the cached picture is dropped first so that the redraw cannot reuse it.
    if (v3d_gl_flags & 1) v3d_drop_image_cache(0);
    v3d_redraw(0, 0);
}

void v3d_cmd_window(const double* rect)
{
    // The cached picture shows the old window. The rotation is unchanged, so the solids are not
    // projected again.
    v3d_drop_image_cache(0);
    v3d_set_window(rect[0], rect[1], rect[2], rect[3]);
    v3d_redraw(1, 1);
    v3d_history_push(1);
}

// The memories count as valid only once the drawing's stored-views bit is
// set; the first use in a drawing without it clears all eight.
static_assert(sizeof(V3dStoredView) == 16 * sizeof(double), "a memory is sixteen doubles");

// Expects n from 1 to 8; both callers check it first.
static V3dStoredView* memory(int n)
{
    if (!(dwb_3d_head[6] & 1)) {
        memset(v3d_stored_views, 0, sizeof v3d_stored_views);
        dwb_3d_head[6] |= 1;
    }
    return &v3d_stored_views[n - 1];
}

void v3d_store_slot(int n)
{
    if (n < 1 || n > 8) return;
    // Must come before the copy: the first use clears all the memories and would wipe a view
    // already stored.
    V3dStoredView* v = memory(n);
    v->xf = v3d_view_xf;
    memcpy(v->window, v3d_window, sizeof v->window);
}

int v3d_recall_slot(int n)
{
    if (n < 1 || n > 8) return 0;
    V3dStoredView* v = memory(n);
    // Walks the memory as sixteen doubles, twelve of the transform and four of the window, as the
    // assertion above ensures. A cleared memory sums to 0, while a rotation alone contributes at
    // least 3, since each of its rows has length 1.
    const double* d = &v->xf.m[0];
    double sum = 0;
    for (int i = 0; i < 16; i++) sum += std::fabs(d[i]);
    if (sum < 0.01) {
        char text[256];
        msg_format(text, sizeof text, MSG(4932), "d", n);
        dlg_message(text, 0);
        return 0;
    }
    v3d_view_xf = v->xf;
    v3d_drop_image_cache(0);
    v3d_set_window(v->window[0], v->window[1], v->window[2], v->window[3]);
    v3d_project_all();
    v3d_redraw(1, 1);
    v3d_show_buffer(1);
    v3d_history_push(1);
    return 1;
}
