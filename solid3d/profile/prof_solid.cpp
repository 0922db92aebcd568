/*
 * Turns closed contours into a solid and places it. The command fills the parameters from the
 * values of the last run, and the driver loops through picking contours, asking for length or
 * angle and, for kind 6, a trial mesh, until it has a profile or the user leaves. The record built
 * from that profile is inserted, handed to the move tool and then entered in the undo list.
 * Leaving is signalled through sys_go_on, while inp_back and inp_break tell a step back from a
 * real break, so both must be read before sys_go_on is set again.
 */
#include "solid3d/profile/prof_solid.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/geo_kernel.h"
#include "solid3d/input/sol_move_tool.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/profile/prof_pick.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

// Proposed at the next command. They are overwritten after the profile has come back complete, so
// a command that was left keeps the earlier values.
double prof_last_length = 50.0;
double prof_last_angle = 90.0;
double prof_last_kind6_angle = 360.0;
double prof_last_kind6_length = 50.0;
int32_t prof_kind6_mode;
int32_t prof_inch_defaults_done;

// KIND6_MODE_BITS masks the sweep mode out of a record's kind_bits; the OP2 bits are read from
// op_word2 of the trial record.
enum { KIND6_MODE_BITS = 3, KIND6_TWIST = 2, OP2_BAD_ANGLE = 0x20, OP2_TOO_LARGE = 0x40 };

// Kind 1 is in neither class and asks for nothing. Kind 6 counts as a length kind because its
// extent is remembered as a length; its angle travels separately in kind6_angle.
static bool is_length_kind(int kind) { return kind == 2 || kind == 4 || kind == 5 || kind == 6; }
static bool is_angle_kind(int kind) { return kind == 3 || kind == 7; }
static bool two_profiles(int kind) { return kind == 4 || kind == 5 || kind == 7; }

// ------------------------------------------------------------ the kind-6 dialog

void prof_kind6_dialog(int editable, ProfileSolidParams* params, int32_t* mode)
{
    using namespace ed_input;
    // A mode outside 0 to 2 would index past radio[], so it falls back to 0.
    int chosen = *mode >= 0 && *mode <= 2 ? *mode : 0;
    // Edits are made on this copy; params and mode are written after all checks pass, so leaving
    // the dialog changes neither.
    double values[3] = {params->extent, params->kind6_angle, params->kind6_length};
    char t[DLG_TEXT_SIZE];
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(5930)), 50, -1);
    int radio[3];
    for (int k = 0; k < 3; k++)
        radio[k] = dlg_add_button(&f, 2, "", msg_text(MSG_SPAN(5931, 3) + k), 0, 0, 1, 1,
                                  (editable && k == chosen ? DLG_F_CHECKED : 0) | (editable ? 0 : DLG_F_DISABLED),
                                  -1);
    int radio_on = radio[chosen];
    dlg_add_row_break(&f);
    int field[3];
    for (int k = 0; k < 3; k++) {
        std::snprintf(t, sizeof t, "%g", values[k]);
        int flags = k == 0 ? DLG_F_FOCUS : 0;
        if (k == 2 && chosen == KIND6_TWIST) flags |= DLG_F_DISABLED;
        field[k] = dlg_add_field(&f, msg_text(MSG_SPAN(5934, 3) + k), t, 20, 0, 1, 1, flags, -1);
    }
    DialogButtons b = add_ok_back_cancel(&f, 0);

    char fired_text[DLG_TEXT_SIZE];
    // Checks one field; 1 when its value was taken.
    auto take = [&](int k, int fired, int advance) {
        static const int range[3] = {MSG(5937), MSG(5938), MSG(5939)};
        char text[DLG_TEXT_SIZE];
        if (fired == field[k]) std::snprintf(text, sizeof text, "%s", fired_text);
        double v = values[k];
        int bounds = k == 1 ? 0 : 1;
        int ok = dlg_check_real_field(f, fired, field[k], msg_text(MSG_SPAN(5934, 3) + k), &v, msg_text(range[k]),
                                      text, 0.01, 0, bounds, advance, 1);
        // An infinite value can satisfy a lower limit, so it is refused here with the same range
        // message.
        if (ok && !std::isfinite(v)) {
            dlg_message(msg_text(range[k]), 0);
            ok = 0;
        }
        if (ok) values[k] = v;
        return ok;
    };

    int run = 2, item, value;
    while (dlg_run(&run, f, &item, &value, fired_text)) {
        if (run != 1) continue;
        bool fired = value != -1;
        if (left_dialog(b, item, fired, &run)) continue;
        for (int k = 0; k < 3; k++)
            if (fired && item == radio[k] && editable) {
                dlg_switch_radio(f, item, &radio_on);
                chosen = k;
                dlg_set_item_flags(f, field[2], k == KIND6_TWIST ? DLG_F_DISABLED : 0);
            }
        for (int k = 0; k < 3; k++)
            if (fired && item == field[k]) take(k, item, 1);
        if (fired && item == b.ok && sys_go_on) {
            // The chain stops at the first field refused, or once sys_go_on is cleared, so later
            // fields are not checked and the dialog stays open for a correction.
            bool all = take(0, item, 0) && sys_go_on && take(1, item, 0) && sys_go_on;
            // In twist mode the second length is disabled: it is neither checked nor stored, and
            // params keeps its earlier kind6_length.
            if (all && chosen != KIND6_TWIST) all = take(2, item, 0) && sys_go_on;
            if (all) {
                params->extent = values[0];
                params->kind6_angle = values[1];
                if (chosen != KIND6_TWIST) params->kind6_length = values[2];
                *mode = chosen;
                run = 0;
                continue;
            }
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}

// ------------------------------------------------------------ the driver

// The length or angle of the kind; 1 taken, 0 the user left or stepped back.
static int ask_extent(int kind, ProfileSolidParams* params, int32_t* kind6_mode)
{
    using namespace ed_input;
    if (kind == 6) {
        prof_kind6_dialog(1, params, kind6_mode);
        return sys_go_on ? 1 : 0;
    }
    if (!is_length_kind(kind) && !is_angle_kind(kind)) return 1;
    for (;;) {
        // Each round starts again from params->extent, so a refused entry does not reach params.
        double v = params->extent;
        read_reals(is_angle_kind(kind) ? MSG(3626) : MSG(3606), 1, &v);
        if (!sys_go_on) return 0;
        // The comparisons are negated so that NaN, for which every comparison is false, counts as
        // bad. For an angle 359.99 passes and 360 is refused; a length needs the extra test
        // because infinity passes v >= 0.0001.
        bool bad = is_angle_kind(kind) ? !(v >= 0.01 && v <= 359.99) : !(v >= 0.0001) || !std::isfinite(v);
        if (!bad) {
            params->extent = v;
            return 1;
        }
        if (!refuse(is_angle_kind(kind) ? MSG(3625) : MSG(3624))) return 0;
    }
}

// The trial mesh of a sweep: 0 when it can be made, else the message.
static int kind6_trial(const ProfileElement* elements, const int32_t* contours, int32_t words,
                       const ProfileSolidParams* params, int32_t mode)
{
    // The trial record takes over the element list it is given, so it gets a copy and the caller's
    // elements survive for the real build. If no record comes back, the copy still belongs to this
    // function.
    ProfileElement* copy = nullptr;
    prof_elems_copy(&copy, elements);
    SolidRecord* trial = sol_new_from_profile(copy, 6, mode, contours, words, params, 1);
    if (!trial) {
        prof_elems_free(copy);
        return 0;
    }
    int message = 0;
    if (trial->op_word2 & OP2_BAD_ANGLE) message = MSG(5938);
    else if (trial->op_word2 & OP2_TOO_LARGE) message = MSG(5939);
    sol_remove(trial, 3);
    return message;
}

// Each pass of the loop is one complete attempt: pick, ask, convert, try. Going round again is
// limited to mode 1, where a user can pick afresh; the other modes return after the first attempt.
int prof_build_solid(int interactive, int kind, ProfileElement** out_elements, int32_t** out_contours,
                     int32_t* out_words, ProfileSolidParams* params, int32_t* kind6_mode, int mode)
{
    *out_elements = nullptr;
    *out_contours = nullptr;
    *out_words = 0;
    int tag = mode == 1 ? 0 : 1;
    int quiet = mode == 2 ? 1 : 0;
    for (;;) {
        // The picking works on a copy, and just the two points are taken over from it once
        // contours have come back. An abandoned selection leaves the caller's parameters alone.
        ProfileSolidParams work = *params;
        ContourChain* chains = nullptr;
        int count = 0;
        int got = two_profiles(kind) ? prof_pick_two_profiles(interactive, kind, &work, &chains, &count, tag, quiet)
                                     : prof_pick_contours(interactive, kind, &work, &chains, &count, 0, tag, quiet);
        if (!got || !sys_go_on || !chains) {
            prof_chains_free(chains);
            return sys_go_on ? 1 : 0;
        }
        params->ref_point = work.ref_point;
        params->dir_point = work.dir_point;
        if (mode == 1 && !ask_extent(kind, params, kind6_mode)) {
            prof_chains_free(chains);
            // A step back from the length question returns to the selection. Both flags must be
            // reset first: with sys_go_on still 0 the next selection would end the command at
            // once.
            if (inp_back && !inp_break) {
                inp_back = 0;
                sys_go_on = 1;
                continue;
            }
            return 0;
        }
        prof_contours_from_chains(chains, out_elements, out_contours, out_words);
        prof_chains_free(chains);
        if (!*out_contours) return sys_go_on ? 1 : 0;
        if (kind == 6) {
            int message = kind6_trial(*out_elements, *out_contours, *out_words, params, *kind6_mode);
            if (message) {
                sol_message(message, 0);
                // The outputs are freed and set to null before leaving or retrying, since the
                // caller frees whatever it finds in them.
                prof_elems_free(*out_elements);
                free(*out_contours);
                *out_elements = nullptr;
                *out_contours = nullptr;
                *out_words = 0;
                // The user picks again after a failed trial, and the values just entered are still
                // in params to be proposed.
                if (mode != 1 || inp_break) return 0;
                sys_go_on = 1;
                continue;
            }
        }
        return sys_go_on ? 1 : 0;
    }
}

// ------------------------------------------------------------ placing

void sol_place_new(SolidRecord* s, int undo_flags, SolidRecord* base)
{
    // Modes 0 and 1, the helices, carry their second length as the shift along the first axis.
    // Frame points 4 to 7 move by the same amount, which must happen before the second frame is
    // used below.
    if (s->kind == SOL_KIND_TWIST && (s->kind_bits & KIND6_MODE_BITS) <= 1) {
        s->profile_params.offset[0] = s->profile_params.kind6_length;
        for (int i = 4; i < 8 && i < s->frame_point_count; i++) s->frame_points[i].x += s->profile_params.kind6_length;
    }
    sol_clear_marks(1);
    bool like_last = sol_place_like_last && sol_last_place_valid && s->frame_point_count >= 4;
    // The correction below changes sol_last_placement in place, so its shift is kept for the case
    // that the move is abandoned.
    Point3D kept_t = sol_last_placement.t;
    double kept_offset[3];
    memcpy(kept_offset, sol_last_offset, sizeof kept_offset);
    if (like_last) {
        Point3D frame[4];
        memcpy(frame, s->frame_points, sizeof frame);
        sol_xf_apply(frame, &sol_last_placement, 4);
        for (int k = 0; k < 3; k++) {
            // Makes up for a different shift along each frame axis. If the last solid had 50 on an
            // axis and this one has 30, d is 20 and the placement moves 20 along that axis, whose
            // direction is taken from the frame already turned by the last placement.
            double d = sol_last_offset[k] - s->profile_params.offset[k];
            if (std::fabs(d) <= 0.001) continue;
            Point3D u = {frame[k + 1].x - frame[0].x, frame[k + 1].y - frame[0].y, frame[k + 1].z - frame[0].z};
            double len = sol_vec_length(u.x, u.y, u.z);
            // An axis of zero length has no direction and would divide by zero.
            if (!(len > 0)) continue;
            sol_last_placement.t.x += d * u.x / len;
            sol_last_placement.t.y += d * u.y / len;
            sol_last_placement.t.z += d * u.z / len;
        }
        s->placement = sol_last_placement;
    } else {
        // At the centre of the view.
        ViewAngles zero = {};
        sol_xf_from_angles(&zero, &s->placement);
        s->placement.t = Point3D{-v3d_view_xf.t.x, -v3d_view_xf.t.y, -v3d_view_xf.t.z};
        // Moves the solid back by the distance between its two frames, so that point 4 lands where
        // point 0 would have been. Clearing the flag keeps the shift from being applied twice.
        if ((s->edit_flags & SOL_ED_SECOND_FRAME) && s->frame_point_count >= 8) {
            s->edit_flags &= ~SOL_ED_SECOND_FRAME;
            s->placement.t.x -= s->frame_points[4].x - s->frame_points[0].x;
            s->placement.t.y -= s->frame_points[4].y - s->frame_points[0].y;
            s->placement.t.z -= s->frame_points[4].z - s->frame_points[0].z;
        }
    }
    sol_insert(s, 1);
    if (undo_flags & 0x400) sol_undo_record(1, UNDO_CREATED, s);
    s->state_flags |= SOL_ST_SELECTED;
    s->selected = 1;
    sol_selected_count = 1;
    sol_apply_transform(s);
    sol_project(s);
    sol_model_box();
    sol_draw_edges(s, 0);
    int moved = sol_move_interactive(MSG(3657), 1, undo_flags, base);
    if (moved) {
        sol_last_place_valid = 1;
        // Read from the head of the list and not from s, because the move tool may have added
        // copies in front of it.
        sol_last_placement = sol_list_head->placement;
        memcpy(sol_last_offset, sol_list_head->profile_params.offset, sizeof sol_last_offset);
    } else if (like_last) {
        sol_last_placement.t = kept_t;
        memcpy(sol_last_offset, kept_offset, sizeof kept_offset);
    }
}

// ------------------------------------------------------------ the command

void sol_cmd_from_profile(int kind)
{
    if (kind < 1 || kind > 7) return;
    sol_model_box();
    // Done at the first command only, so that lengths entered later are not replaced by 2 again.
    if (!prof_inch_defaults_done) {
        if (drw_is_inch()) prof_last_length = prof_last_kind6_length = 2.0;
        prof_inch_defaults_done = 1;
    }
    ProfileSolidParams params;
    memset(&params, 0, sizeof params);
    if (is_length_kind(kind)) params.extent = prof_last_length;
    if (is_angle_kind(kind)) params.extent = prof_last_angle;
    if (kind == 6) {
        params.kind6_angle = prof_last_kind6_angle;
        params.kind6_length = prof_last_kind6_length;
    }
    ProfileElement* elements = nullptr;
    int32_t* contours = nullptr;
    int32_t words = 0;
    sys_go_on = 1;
    int go_on = prof_build_solid(1, kind, &elements, &contours, &words, &params, &prof_kind6_mode, 1);
    // Success without contours is possible, so both are tested; the elements may be set even then
    // and are freed too.
    if (!go_on || !contours) {
        prof_elems_free(elements);
        free(contours);
        return;
    }
    if (is_length_kind(kind)) prof_last_length = params.extent;
    if (is_angle_kind(kind)) prof_last_angle = params.extent;
    if (kind == 6) {
        prof_last_kind6_angle = params.kind6_angle;
        prof_last_kind6_length = params.kind6_length;
    }
    // On success the elements belong to the solid, on failure they are still to be freed here. The
    // contour array stays with this function in both cases.
    SolidRecord* s = sol_new_from_profile(elements, kind, prof_kind6_mode, contours, words, &params, 1);
    free(contours);
    if (!s) {
        prof_elems_free(elements);
        return;
    }
    v3d_switch_view(3, 3, 1);
    // The quiet switch leaves the status panel alone: the 2D readout it still
    // shows gives way to the 3D view's indicator.
    v3d_show_buffer(2);
    // The new solid is placed in the 3D view, not over the 2D picture it
    // came from: the view is drawn first with the solids it already holds.
    v3d_redraw(1, 1);
    // Taken before the insertion, because it marks where the new solids end. The placing gets 0 as
    // undo flags, so the entries are written once, by sol_undo_new_since.
    SolidRecord* newest = sol_list_head;
    sol_place_new(s, 0, nullptr);
    sol_undo_new_since(newest);
    v3d_redraw(1, 1);
}

void sol_undo_new_since(SolidRecord* newest)
{
    // One undo step takes back the new solid and the copies made while it
    // was placed.
    if (sol_list_head == newest) return;
    sol_undo_step++;
    sol_undo_open = sol_undo_step;
    SolidRecord* oldest_new = nullptr;
    // New solids stand at the head of the list, so this walk ends on the oldest of them. The
    // second loop runs back through prev and records them in the order they were inserted. A null
    // newest means that the list was empty, and the whole list is then new.
    for (SolidRecord* t = sol_list_head; t && t != newest; t = t->next) oldest_new = t;
    for (SolidRecord* t = oldest_new; t; t = t->prev) sol_undo_record(1, UNDO_CREATED, t);
    sol_undo_open = 0;
}
