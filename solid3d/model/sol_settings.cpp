/*
 * Runs the settings dialogs of the 3D view, the mesh and the move tool, and carries their results
 * into the global settings. Each dialog command builds a form and lets run drive it with a
 * callback that hears the items, keeping numbers and radio choices in locals meanwhile. After a
 * valid OK the globals are set, con_write_system saves them, and only then is the picture redrawn
 * or regenerated where a change calls for it. The final state of the check boxes is read from the
 * form after run has returned. Cancel leaves sys_go_on at 0, while end_step_back turns a step back
 * into a normal end.
 */
#include "solid3d/model/sol_settings.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/v3d_values.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_zbuf.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// Maps a row of the display dialog to its display mode: the second row, index 1, gives mode 3, and
// the third gives mode 1.
const int v3d_display_choice_modes[5] = {0, 3, 1, 2, 4};

namespace {

const char* msg(int n) { return msg_text(n); }

struct Buttons {
    // -1 stands for a button the form lacks; closes relies on it for Back.
    int ok = -1, back = -1, cancel = -1;
};

DialogForm* start(int text)
{
    DialogForm* f = dlg_new(msg(MSG(2852)));
    dlg_add_text(&f, msg(text), 50, -1);
    dlg_add_row_break(&f);
    return f;
}

Buttons buttons(DialogForm** f, bool with_back)
{
    Buttons b;
    // The count is also Cancel's place in the row: 3 after Back, 2 when there is no Back.
    int n = with_back ? 3 : 2;
    dlg_add_row_break(f);
    b.ok = dlg_add_button(f, 3, msg(MSG(2853)), "", 0, 0, n, 1, dlg_default_flag(*f), -1);
    if (with_back) b.back = dlg_add_button(f, 3, msg(MSG(2839)), "", 0, 0, n, 2, 0, -1);
    b.cancel = dlg_add_button(f, 3, msg(MSG(2837)), "", 0, 0, n, n, 0, -1);
    return b;
}

// Back and Cancel close the dialog and end the command as the user asked.
bool closes(const Buttons& b, int item, int* mode)
{
    if (item == b.cancel) {
        // sys_go_on = 0 stops the command, and inp_break or inp_back tells why; mode 0 makes the
        // next dlg_run end the loop.
        sys_go_on = 0, inp_break = 1, *mode = 0;
        return true;
    }
    if (item == b.back && b.back >= 0) {
        sys_go_on = 0, inp_back = 1, *mode = 0;
        return true;
    }
    return false;
}

bool checked(DialogForm* f, int item)
{
    DialogItem* it = dlg_item_at(f, item);
    return it && (it->flags & DLG_F_CHECKED);
}

int check_flag(bool on) { return on ? DLG_F_CHECKED : 0; }

// A run of number fields checked the same way: the one left, or all of
// them on OK; true when every checked one holds a valid value.
struct RealFields {
    int item[3];
    double value[3];
    int label[3];
    int n = 0;
    double lo, hi;
    int error;
    // With all false only the field that fired is checked, and an item that is no field of this
    // run passes as valid. The loop stops at the first bad field, so the fields after it are not
    // looked at.
    bool check(DialogForm* f, int fired, bool all, const char* text)
    {
        bool ok = true;
        for (int i = 0; i < n && ok; i++) {
            if (!all && fired != item[i]) continue;
            // A fresh copy for each field, so no check sees what an earlier one did to the buffer.
            char t[DLG_TEXT_SIZE];
            snprintf(t, sizeof t, "%s", text);
            ok = dlg_check_real_field(f, fired, item[i], msg(label[i]), &value[i], msg(error), t, lo, hi, 3, 1, 1) != 0;
        }
        return ok;
    }
};

struct IntFields {
    int item[2];
    int32_t value[2];
    int label[2];
    int n = 0;
    bool check(DialogForm* f, int fired, bool all, const char* text)
    {
        bool ok = true;
        for (int i = 0; i < n && ok; i++) {
            if (!all && fired != item[i]) continue;
            DialogItem* it = dlg_item_at(f, item[i]);
            // A greyed field counts as valid and keeps its value, so it cannot hold up OK.
            if (it && (it->flags & DLG_F_DISABLED)) continue;
            char t[DLG_TEXT_SIZE];
            snprintf(t, sizeof t, "%s", text);
            ok = dlg_check_int_field(f, fired, item[i], msg(label[i]), &value[i], msg(MSG(4334)), t, -1280, 1280, 3, 1,
                                     1) != 0;
        }
        return ok;
    }
};

int real_field(DialogForm** f, int label, double v, int row_count, int row_position)
{
    char s[64];
    // %g shows at most six significant digits, 0.12345678 as 0.123457.
    snprintf(s, sizeof s, "%g", v);
    return dlg_add_field(f, msg(label), s, 12, 0, row_count, row_position, 0, -1);
}

int int_field(DialogForm** f, int label, int v, int row_count, int row_position, bool enabled)
{
    char s[64];
    snprintf(s, sizeof s, "%d", v);
    return dlg_add_field(f, msg(label), s, 8, 0, row_count, row_position, enabled ? 0 : DLG_F_DISABLED, -1);
}

// Runs a dialog whose only work is its number fields and check boxes: fn
// hears every item; true when OK closed it with every field valid.
template <class Fn>
bool run(DialogForm* f, const Buttons& b, Fn fn)
{
    // The loop goes round until dlg_run returns 0. fn returning true means a valid OK; false
    // leaves the dialog open, as when a field is out of range. A sys_go_on cleared while fn runs
    // also ends the dialog.
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    bool stored = false;
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || value == -1) continue;
        if (closes(b, item, &mode)) continue;
        if (fn(item, value, text)) {
            stored = true;
            mode = 0;
        }
        if (!sys_go_on) mode = 0;
    }
    return stored;
}

// The common end of the dialogs: a step back is an ordinary end.
void end_step_back()
{
    // Only Back is undone. After Cancel inp_break is set, so sys_go_on stays 0 and the break
    // remains visible to the caller.
    if (!sys_go_on && inp_back && !inp_break) sys_go_on = 1, inp_back = 0;
}

// Rebuilds the 3D picture, visiting the 3D view when the 2D view is shown.
void in_3d(void (*work)())
{
    if (v3d_active) {
        work();
        return;
    }
    v3d_switch_view(3, 1, 0);
    work();
    v3d_switch_view(2, 1, 1);
}

void redraw_all() { v3d_redraw(2, 1); }
// sol_regen_all refuses while a solid is selected, held or holds a state; the new settings are
// then stored but the meshes stay as they were.
void regen_all() { sol_regen_all(0); }

}  // namespace

double v3d_contrast_of_slider(int value)
{
    double c = value * 0.01;
    // Keeps the contrast within 0.05 to 0.95: slider 3 gives 0.05, 50 gives 0.5 and 98 gives 0.95.
    return c < 0.05 ? 0.05 : c > 0.95 ? 0.95 : c;
}

int v3d_slider_of_contrast(double contrast)
{
    // Adding 0.5 rounds to the nearest step, since the cast cuts off: 0.29 * 100 is just under 29
    // in floating point and would become 28.
    int v = (int)(contrast * 100 + 0.5);
    return v < 0 ? 0 : v > 100 ? 100 : v;
}

// ------------------------------------------------------------ rotation steps and angles

namespace {

// A dialog of three real fields in lo..hi (error message 5853) over three
// stored values; stores them and writes "system.con" on a valid OK.
void three_reals(int text, const int* labels, double* stored_values, double lo, double hi)
{
    DialogForm* f = start(text);
    RealFields r;
    r.n = 3, r.lo = lo, r.hi = hi, r.error = MSG(5853);
    for (int i = 0; i < 3; i++) {
        r.label[i] = labels[i];
        r.value[i] = stored_values[i];
        r.item[i] = real_field(&f, labels[i], r.value[i], 3, i + 1);
    }
    Buttons b = buttons(&f, true);
    bool stored = run(f, b, [&](int item, int, const char* text) {
        // OK checks all three fields and closes on success; any other item checks at most the
        // field it belongs to and keeps the dialog open.
        if (item == b.ok) return r.check(f, item, true, text);
        r.check(f, item, false, text);
        return false;
    });
    if (stored) {
        for (int i = 0; i < 3; i++) stored_values[i] = r.value[i];
        con_write_system();
    }
    end_step_back();
}

}  // namespace

void v3d_cmd_step_settings()
{
    const int labels[3] = {MSG(6473), MSG(6474), MSG(6475)};
    // The lower limit of 0.001 refuses a zero or negative step.
    three_reals(MSG(6472), labels, v3d_rot_steps, 0.001, 180);
}

void v3d_cmd_axono_angles()
{
    const int labels[3] = {MSG(5851), MSG(5852), MSG(5857)};
    three_reals(MSG(5850), labels, v3d_axono_angles, -180, 180);
}

// ------------------------------------------------------------ tool windows and the move tool

void v3d_cmd_dialog_offsets()
{
    DialogForm* f = start(MSG(5854));
    int box = dlg_add_button(&f, 1, msg(MSG(5855)), "", 0, 0, 1, 1, check_flag(win_tool_beside), -1);
    dlg_add_row_break(&f);
    IntFields o;
    o.n = 2;
    o.label[0] = MSG(4332), o.label[1] = MSG(4333);
    o.value[0] = v3d_dlg_dx, o.value[1] = v3d_dlg_dy;
    for (int i = 0; i < 2; i++) o.item[i] = int_field(&f, o.label[i], o.value[i], 2, i + 1, win_tool_beside != 0);
    Buttons b = buttons(&f, true);
    bool stored = run(f, b, [&](int item, int, const char* text) {
        if (item == box) {
            // The offsets follow the box: ticking it frees both fields, clearing it greys them,
            // and IntFields::check then skips them.
            int flags = checked(f, box) ? 0 : DLG_F_DISABLED;
            for (int i = 0; i < 2; i++) dlg_set_item_flags(f, o.item[i], flags);
            return false;
        }
        if (item == b.ok) return o.check(f, item, true, text);
        o.check(f, item, false, text);
        return false;
    });
    if (stored) {
        win_tool_beside = checked(f, box);
        v3d_dlg_dx = o.value[0], v3d_dlg_dy = o.value[1];
        con_write_system();
    }
    end_step_back();
}

void sol_cmd_move_settings()
{
    DialogForm* f = start(MSG(4326));
    int like_last = dlg_add_button(&f, 1, msg(MSG(5910)), "", 0, 0, 1, 1, check_flag(sol_place_like_last), -1);
    dlg_add_row_break(&f);
    int drag = dlg_add_button(&f, 1, msg(MSG(4337)), "", 0, 0, 1, 1, check_flag(sol_move_drag_opt), -1);
    dlg_add_row_break(&f);
    int show = dlg_add_button(&f, 1, msg(MSG(4338)), "", 0, 0, 1, 1, check_flag(sol_move_show_opt), -1);
    dlg_add_row_break(&f);
    // Read once, since no box of this dialog changes it. When false, the offset fields are greyed
    // and the stored offsets are not written.
    bool panel = (sol_move_panel_opt & 3) != 0;
    IntFields o;
    o.n = 2;
    o.label[0] = MSG(4332), o.label[1] = MSG(4333);
    o.value[0] = sol_move_dlg_dx, o.value[1] = sol_move_dlg_dy;
    for (int i = 0; i < 2; i++) o.item[i] = int_field(&f, o.label[i], o.value[i], 2, i + 1, panel);
    Buttons b = buttons(&f, true);
    bool stored = run(f, b, [&](int item, int, const char* text) {
        if (item == b.ok) return o.check(f, item, true, text);
        o.check(f, item, false, text);
        return false;
    });
    if (stored) {
        sol_place_like_last = checked(f, like_last);
        sol_move_drag_opt = checked(f, drag);
        sol_move_show_opt = checked(f, show);
        if (panel) sol_move_dlg_dx = o.value[0], sol_move_dlg_dy = o.value[1];
        con_write_system();
    }
    end_step_back();
}

// ------------------------------------------------------------ display, precision, OpenGL

void v3d_cmd_display_settings()
{
    // A mode outside 0 to 4 would leave every radio button off and current at -1, so it becomes 3
    // first.
    if (v3d_display_mode < 0 || v3d_display_mode > 4) v3d_display_mode = 3;
    DialogForm* f = start(MSG(3660));
    const int choices[5] = {MSG(3661), MSG(4891), MSG(4892), MSG(4895), MSG(4896)};
    int radio[5], current = -1;
    for (int i = 0; i < 5; i++) {
        bool on = v3d_display_choice_modes[i] == v3d_display_mode;
        radio[i] = dlg_add_button(&f, 2, msg(choices[i]), "", 0, 0, 1, 1, check_flag(on), -1);
        if (on) current = radio[i];
        dlg_add_row_break(&f);
    }
    int by_root = dlg_add_button(&f, 1, msg(MSG(4893)), "", 0, 0, 1, 1, check_flag(v3d_colour_by_root), -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg(MSG(4145)), 50, -1);
    dlg_add_row_break(&f);
    int kind[2], kind_now = -1;
    for (int i = 0; i < 2; i++) {
        // Label i is message 4889 plus i, so the two texts must stay neighbours in the catalogue.
        kind[i] = dlg_add_button(&f, 2, msg(MSG(4889) + i), "", 0, 0, 2, i + 1, check_flag(v3d_edge_kind == i), -1);
        if (v3d_edge_kind == i) kind_now = kind[i];
    }
    Buttons b = buttons(&f, false);
    int mode = v3d_display_mode, edge = v3d_edge_kind;
    bool stored = run(f, b, [&](int item, int, const char*) {
        for (int i = 0; i < 5; i++)
            if (item == radio[i]) dlg_switch_radio(f, item, &current), mode = v3d_display_choice_modes[i];
        for (int i = 0; i < 2; i++)
            if (item == kind[i]) dlg_switch_radio(f, item, &kind_now), edge = i;
        return item == b.ok;
    });
    end_step_back();
    if (!stored) return;
    int root = checked(f, by_root);
    // Compared before the globals are overwritten; an OK without a change saves the settings but
    // draws nothing.
    bool changed = mode != v3d_display_mode || root != v3d_colour_by_root || edge != v3d_edge_kind;
    v3d_display_mode = mode, v3d_colour_by_root = root, v3d_edge_kind = edge;
    con_write_system();
    if (changed) in_3d(redraw_all);
}

void mesh_cmd_precision()
{
    DialogForm* f = start(MSG(4888));
    dlg_add_text(&f, msg(MSG(3666)), 50, -1);
    dlg_add_row_break(&f);
    int segs[2], segs_now;
    // Any segment count but 64 shows as the first choice, and OK stores 32 for it: a stored 48
    // becomes 32 and causes a regeneration.
    for (int i = 0; i < 2; i++)
        segs[i] = dlg_add_button(&f, 2, msg(MSG(4889) + i), "", 0, 0, 2, i + 1,
                                 check_flag((mesh_circle_segs == 64) == (i == 1)), -1);
    segs_now = segs[mesh_circle_segs == 64 ? 1 : 0];
    dlg_add_row_break(&f);
    // The box is the inverse of the setting: ticked means mesh_small_arcs is 0.
    int small = dlg_add_button(&f, 1, msg(MSG(4147)), "", 0, 0, 1, 1, check_flag(mesh_small_arcs == 0), -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg(MSG(3667)), 50, -1);
    dlg_add_row_break(&f);
    int shades[2], shades_now;
    for (int i = 0; i < 2; i++)
        shades[i] = dlg_add_button(&f, 2, msg(MSG(3668) + i), "", 0, 0, 2, i + 1, check_flag((v3d_shades32 != 0) == (i == 1)),
                                   -1);
    shades_now = shades[v3d_shades32 ? 1 : 0];
    dlg_add_row_break(&f);
    int slider = dlg_add_slider(&f, msg(MSG(3673)), 0, 100, v3d_slider_of_contrast(v3d_shade_contrast), 30, 0, 1, 1, 1,
                                1, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg(MSG(5862)), 50, -1);
    dlg_add_row_break(&f);
    IntFields o;
    o.n = 2;
    o.label[0] = MSG(5863), o.label[1] = MSG(5864);
    o.value[0] = mesh_dlg_dx, o.value[1] = mesh_dlg_dy;
    for (int i = 0; i < 2; i++) o.item[i] = int_field(&f, o.label[i], o.value[i], 2, i + 1, true);
    Buttons b = buttons(&f, false);
    int seg_count = mesh_circle_segs == 64 ? 64 : 32, shade32 = v3d_shades32 ? 1 : 0;
    // Starts from the stored value, not from the rounded slider place. With 0.333 the slider
    // stands at 33, yet an untouched slider still compares equal below and counts as no change.
    double contrast = v3d_shade_contrast;
    bool ok = run(f, b, [&](int item, int value, const char* text) {
        for (int i = 0; i < 2; i++) {
            if (item == segs[i]) dlg_switch_radio(f, item, &segs_now), seg_count = i ? 64 : 32;
            if (item == shades[i]) dlg_switch_radio(f, item, &shades_now), shade32 = i;
        }
        if (item == slider) contrast = v3d_contrast_of_slider(value);
        if (item == b.ok) return o.check(f, item, true, text);
        o.check(f, item, false, text);
        return false;
    });
    // Read before end_step_back, which may set sys_go_on back to 1.
    bool cancelled = !sys_go_on;
    end_step_back();
    if (cancelled) return;
    bool shading = shade32 != (v3d_shades32 ? 1 : 0) || contrast != v3d_shade_contrast;
    int small_arcs = checked(f, small) ? 0 : 1;
    bool regen = false;
    // ok can be false without a cancel, when dlg_run ended by itself. The mesh settings are then
    // left alone, but a changed shading choice is still stored.
    if (ok) {
        regen = seg_count != mesh_circle_segs || small_arcs != mesh_small_arcs;
        mesh_circle_segs = seg_count;
        mesh_small_arcs = small_arcs;
        mesh_dlg_dx = o.value[0], mesh_dlg_dy = o.value[1];
    }
    if (shading) {
        // The palette builds its shade ramps at start-up.
        sol_message(MSG(3672), 0);
        v3d_shades32 = shade32;
        v3d_shade_contrast = contrast;
    }
    if (ok || shading) con_write_system();
    if (regen) in_3d(regen_all);
}

void v3d_cmd_gl_settings()
{
    DialogForm* f = start(MSG(5345));
    auto box = [&](int label, bool on) {
        int i = dlg_add_button(&f, 1, msg(label), "", 0, 0, 1, 1, check_flag(on), -1);
        dlg_add_row_break(&f);
        return i;
    };
    int gl = box(MSG(5347), v3d_gl_flags & 1);
    int wire = box(MSG(5348), v3d_gl_flags & 2);
    int rot = box(MSG(5349), v3d_rot_shaded & 1);
    int rot2 = box(MSG(5350), v3d_rot_shaded & 2);
    int depth[2], depth_now, buffer[2], buffer_now;
    for (int i = 0; i < 2; i++)
        depth[i] = dlg_add_button(&f, 2, msg(MSG(5351) + i), "", 0, 0, 2, i + 1, check_flag(v3d_gl_depth32 == i), -1);
    depth_now = depth[v3d_gl_depth32 ? 1 : 0];
    dlg_add_row_break(&f);
    for (int i = 0; i < 2; i++)
        buffer[i] = dlg_add_button(&f, 2, msg(MSG(5353) + i), "", 0, 0, 2, i + 1, check_flag(v3d_gl_double_buffer == i),
                                   -1);
    buffer_now = buffer[v3d_gl_double_buffer ? 1 : 0];
    dlg_add_row_break(&f);
    int no_cache = box(MSG(5403), v3d_gl_no_cache);
    Buttons b = buttons(&f, false);
    int depth_v = v3d_gl_depth32 ? 1 : 0, buffer_v = v3d_gl_double_buffer ? 1 : 0;
    // Which boxes may be used follows the ones that are on.
    auto enable = [&]() {
        // wire needs gl on and rot off, rot needs gl, and rot2 needs both gl and rot. Each call
        // hands over the tick together with the greyed state, so a greyed box keeps its choice.
        bool on = checked(f, gl), r = checked(f, rot);
        dlg_set_item_flags(f, wire, (on && !r ? 0 : DLG_F_DISABLED) | check_flag(checked(f, wire)));
        dlg_set_item_flags(f, rot, (on ? 0 : DLG_F_DISABLED) | check_flag(r));
        dlg_set_item_flags(f, rot2, (on && r ? 0 : DLG_F_DISABLED) | check_flag(checked(f, rot2)));
        for (int i = 0; i < 2; i++) {
            dlg_set_item_flags(f, depth[i], (on ? 0 : DLG_F_DISABLED) | check_flag(depth_now == depth[i]));
            dlg_set_item_flags(f, buffer[i], (on ? 0 : DLG_F_DISABLED) | check_flag(buffer_now == buffer[i]));
        }
    };
    // The form was built with no box greyed, so the rule is applied once before the dialog runs.
    enable();
    bool stored = run(f, b, [&](int item, int, const char*) {
        for (int i = 0; i < 2; i++) {
            if (item == depth[i]) dlg_switch_radio(f, item, &depth_now), depth_v = i;
            if (item == buffer[i]) dlg_switch_radio(f, item, &buffer_now), buffer_v = i;
        }
        // Clearing wire ticks rot, and this has to come before enable, which reads rot: with gl
        // on, wire is then greyed and rot2 freed. Clearing rot later frees wire again.
        if (item == wire && !checked(f, wire)) dlg_set_item_flags(f, rot, DLG_F_CHECKED);
        if (item == gl || item == wire || item == rot) enable();
        return item == b.ok;
    });
    end_step_back();
    if (!stored) return;
    int flags = (checked(f, gl) ? 1 : 0) | (checked(f, wire) ? 2 : 0);
    // Greyed boxes count too: rot2 ticked but greyed still adds 2, so v3d_rot_shaded can be 2 with
    // rot off.
    int rot_v = (checked(f, rot) ? 1 : 0) | (checked(f, rot2) ? 2 : 0);
    // Both tests need the old globals, so they come before the assignments. Switching gl alone
    // sets context only; a new depth or buffer choice sets both.
    bool context = (flags & 1) != (v3d_gl_flags & 1) || buffer_v != v3d_gl_double_buffer || depth_v != v3d_gl_depth32;
    bool rebuild = buffer_v != v3d_gl_double_buffer || depth_v != v3d_gl_depth32;
    v3d_gl_flags = flags;
    v3d_rot_shaded = rot_v;
    v3d_gl_depth32 = depth_v;
    v3d_gl_double_buffer = buffer_v;
    v3d_gl_no_cache = checked(f, no_cache);
    con_write_system();
    if (x_display && x_display->screens[x_display->default_screen].depth < 15) sol_message(MSG(5355), 0);
    if (context) {
        v3d_gl_ready = 0;
        v3d_drop_image_cache(0);
        // v3d_active is read before the switch to 3D, to know whether to go back at the end.
        bool was_2d = !v3d_active;
        if (was_2d) v3d_switch_view(3, 1, 0);
        if (rebuild) win_ui_rebuild(3);
        else v3d_redraw(1, 1);
        if (was_2d) v3d_switch_view(2, 1, 0);
    }
    sol_message(MSG(6503), 0);
}

void v3d_cmd_toggle_mode()
{
    // Any mode but 0 goes to 0, and 0 goes to 1: from mode 3 two calls end in mode 1, not 3.
    v3d_display_mode = v3d_display_mode == 0 ? 1 : 0;
    con_write_system();
    in_3d(redraw_all);
}
