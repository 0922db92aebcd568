/*
 * Shows the dimension settings in a form and takes them over when OK is pressed. The form is
 * filled from the global values, and radio clicks change only local copies. OK reads the nine
 * fields again and, if all can be read, sets the globals and then writes the system settings. The
 * text and style buttons open dialogs of their own, whose effects do not wait for this OK.
 */
#include "annotate/dimension/dim_dialog.h"

#include <cmath>
#include <cstdio>

#include "annotate/dimension/dim_entity.h"
#include "annotate/text/text_dialog.h"
#include "annotate/text/text_place.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/dim_style.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/cfgdlg.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

// targets, labels and field share one index: 0 to 3 are lengths shown at paper scale, 4 to 7 plain
// numbers, and 8 the value factor, which has a lower limit.
enum { FIELDS = 9 };

// A sub-dialog's step back goes on in this dialog; its leave closes it.
bool sub_went_on(int* run)
{
    // sys_go_on cleared together with inp_back is a step back and is undone here; with inp_break
    // set it is a leave, and the flags stay for the caller.
    if (sys_go_on) return true;
    if (inp_back && !inp_break) {
        sys_go_on = 1, inp_back = 0;
        return true;
    }
    *run = 0;
    return false;
}

}  // namespace

void cfgdlg_dimension()
{
    // The draw mode is global, so it is noted here as 0 or 1 and put back at the end.
    int kept_mode = scr_copy_mode == 0 ? 0 : 1;
    scr_set_draw_mode(1);
    double s = text_paper_scale();
    double* const targets[FIELDS] = {&dim_text_gap, &dim_step, &dim_ext_over, &dim_ext_gap, &dim_tol_lift2,
                                     &dim_tol_lift3, &dim_tol_size, &dim_tol_gap, &dim_value_factor};
    static const int labels[FIELDS] = {MSG(3138), MSG(3139), MSG(3140), MSG(3141), MSG(4439),
                                       MSG(4440), MSG(4441), MSG(4442), MSG(2592)};
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    int field[FIELDS];
    for (int k = 0; k < FIELDS; ++k) {
        char t[64];
        // A length of 3.5 at scale 2 is shown as 7, and OK divides it by the same s.
        std::snprintf(t, sizeof t, "%g", k < 4 ? *targets[k] * s : *targets[k]);
        field[k] = dlg_add_field(&f, msg_text(labels[k]), t, 20, 0, 1, 1, k == 0 ? DLG_F_FOCUS : 0, -1);
    }
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(3142)), 45, -1);
    int decimals = drw_header[DIM_HDR_DECIMALS];
    // A stored number outside 0 to 5 is replaced, so that one button is checked and dec_current is
    // a real item.
    if (decimals < 0 || decimals > 5) decimals = 1;
    const char* dec_texts[6] = {msg_text(MSG(3143)), "1", "2", "3", "4", msg_text(MSG(3144))};
    int dec_radio[6], dec_current = -1;
    for (int k = 0; k < 6; ++k) {
        dec_radio[k] = dlg_add_button(&f, 2, "", dec_texts[k], 0, 0, 6, k + 1, k == decimals ? DLG_F_CHECKED : 0, -1);
        if (k == decimals) dec_current = dec_radio[k];
    }
    dlg_add_text(&f, msg_text(MSG(3145)), 45, -1);
    // The button index is 0 or 1 while the header holds 1 or 2; any header value but 1 selects the
    // second button.
    int angles = drw_header[DIM_HDR_ANGLES] == 1 ? 0 : 1;
    int ang_radio[2], ang_current = -1;
    for (int k = 0; k < 2; ++k) {
        ang_radio[k] = dlg_add_button(&f, 2, "", msg_text(k ? MSG(3147) : MSG(3146)), 0, 0, 2, k + 1,
                                      k == angles ? DLG_F_CHECKED : 0, -1);
        if (k == angles) ang_current = ang_radio[k];
    }
    dlg_add_row_break(&f);
    int b_text = dlg_add_button(&f, 3, msg_text(MSG(3992)), "", 0, 0, 2, 1, 0, -1);
    int b_style = dlg_add_button(&f, 3, msg_text(MSG(3148)), "", 0, 0, 2, 2, 0, -1);
    ed_input::DialogButtons b = ed_input::add_ok_back_cancel(&f, 0);

    int run = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, text)) {
        if (run != 1) continue;
        bool fired = value != -1;
        if (ed_input::left_dialog(b, item, fired, &run)) continue;
        // Leaving a field only checks its text and moves on; the number is dropped, since OK reads
        // the fields again.
        for (int k = 0; k < FIELDS; ++k)
            if (fired && item == field[k]) {
                double v;
                if (dlg_parse_real(text, &v, msg_text(labels[k])) == 0) dlg_focus_next_field(f, 0);
                else if (!sys_go_on && inp_back && !inp_break) sys_go_on = 1, inp_back = 0;
            }
        for (int k = 0; k < 6; ++k)
            if (fired && item == dec_radio[k]) dlg_switch_radio(f, item, &dec_current), decimals = k;
        for (int k = 0; k < 2; ++k)
            if (fired && item == ang_radio[k]) dlg_switch_radio(f, item, &ang_current), angles = k;
        if (fired && item == b_text) {
            text_params_dialog(3, nullptr, 2);
            sub_went_on(&run);
        } else if (fired && item == b_style) {
            cfgdlg_dimension_style();
            // The style dialog may have changed the header, so the arrow style in use is taken
            // from it again, with 3 for values outside 1 to 5.
            dim_arrow_style = (int16_t)(drw_header[DIM_HDR_ARROWS] >= 1 && drw_header[DIM_HDR_ARROWS] <= 5
                                            ? drw_header[DIM_HDR_ARROWS] : 3);
            sub_went_on(&run);
        } else if (fired && item == b.ok) {
            // The numbers are gathered in v first, so one unreadable field leaves all settings as
            // they were.
            double v[FIELDS];
            bool all = true;
            for (int k = 0; k < FIELDS && all; ++k) {
                char t[DLG_TEXT_SIZE] = "";
                int32_t unused = 0;
                dlg_get_value(f, &unused, t, DLG_WHAT_TEXT, field[k]);
                all = dlg_parse_real(t, &v[k], msg_text(labels[k])) == 0;
            }
            if (!all) {
                // Back from the error message keeps the dialog open.
                if (!sys_go_on && inp_back && !inp_break) sys_go_on = 1, inp_back = 0;
                else run = 0;
            } else {
                // A zero, negative or tiny factor would spoil the dimension values, so after a
                // message 1 is used.
                if (v[8] < geo_tol_coarse) {
                    dlg_message(msg_text(MSG(3424)), 0);
                    sys_go_on = 1, inp_back = 0;
                    v[8] = 1.0;
                }
                for (int k = 0; k < 4; ++k) *targets[k] = v[k] / s;
                for (int k = 4; k < FIELDS; ++k) *targets[k] = v[k];
                // A factor within the tolerance of 1 becomes exactly 1; at a tolerance of 0.01,
                // 1.004 does.
                if (std::fabs(dim_value_factor - 1.0) < geo_tol_coarse) dim_value_factor = 1.0;
                drw_header[DIM_HDR_DECIMALS] = decimals;
                drw_header[DIM_HDR_ANGLES] = angles ? 2 : 1;
                drw_header[DIM_HDR_TOL_FACTORS] = 1;
                con_write_system();
                // The hook is optional and runs after the new values are in place.
                if (dim_settings_units_hook) dim_settings_units_hook(0);
                dim_settings_changed = 1;
                run = 0;
            }
        }
        // Skipped once OK or a sub-dialog has closed the form.
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
    // A step back closes just this dialog, so the caller goes on; a break is passed on to it.
    if (!sys_go_on && inp_back && !inp_break) sys_go_on = 1, inp_back = 0;
    scr_set_draw_mode(kept_mode);
}
