// The section-properties command: the region named like a hatch contour is
// cut into thin horizontal and vertical strips whose sums give the area,
// the centroid, the second moments and the section moduli.
#include <cmath>
#include <cstdio>

#include "annotate/hatch/hatch_boundary.h"
#include "annotate/hatch/hatch_cmd.h"
#include "annotate/hatch/hatch_section.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

namespace {

enum { STRIPS_START = 4096, CONS_LIST_FULL = 98 };

// The formats passed in here are literals of this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void add_lines(DialogForm** f, const char* const* formats, const double* values, int n)
{
    // Each format must take exactly one double, matched by index with its value.
    for (int k = 0; k < n; ++k) {
        char t[80];
        std::snprintf(t, sizeof t, formats[k], values[k]);
        dlg_add_text(f, t, 40, -1);
    }
}
#pragma GCC diagnostic pop

// A construction line through the centroid unless one is there.
void centroid_lines()
{
    // The counts are taken before anything is added. If either list is beyond its limit neither
    // line is drawn, even when just the other list would grow.
    int nv = cons_vert_count, nh = cons_horz_count;
    if (nv > CONS_LIST_FULL || nh > CONS_LIST_FULL) {
        dlg_message(msg_text(MSG(5825)), 0);
        return;
    }
    double xc = hatch_section.xc, yc = hatch_section.yc;
    bool vert = true, horz = true;
    for (int i = 0; i < nv; ++i)
        if (std::fabs(cons_vert_list[i] - xc) <= geo_tol_point) vert = false;
    for (int i = 0; i < nh; ++i)
        if (std::fabs(cons_horz_list[i] - yc) <= geo_tol_point) horz = false;
    scr_set_pen(scr_select_colour, 2);
    if (vert && nv < CONS_VERT_MAX) {
        cons_vert_list[cons_vert_count++] = xc;
        scr_consline_vert(xc);
        // Also tells hatch_section_props_cmd that the drawing really changed, since it clears this
        // flag before showing the results.
        drw_modified = 1;
    } else {
        dlg_message(msg_text(MSG(5826)), 0);
    }
    if (horz && nh < CONS_HORZ_MAX) {
        cons_horz_list[cons_horz_count++] = yc;
        scr_consline_horz(yc);
        drw_modified = 1;
    } else {
        dlg_message(msg_text(MSG(5827)), 0);
    }
    scr_set_pen(drw_header[DRW_HDR_COLOUR], drw_header[DRW_HDR_LINETYPE]);
    sys_go_on = 1, inp_back = 0, inp_break = 0;
}

// Runs a dialog with OK, Back and Cancel added; on_item gets every other
// item fired.  OK closes it with sys_go_on kept.
template <class F> void run_dialog(DialogForm** f, F on_item)
{
    // The three buttons are added here, after the caller's own items, so callers must have built
    // the rest of the form before.
    ed_input::DialogButtons b = ed_input::add_ok_back_cancel(f, DLG_F_FOCUS);
    int run = 2, item, value;
    char text[DLG_TEXT_SIZE];
    sys_go_on = 1;
    while (dlg_run(&run, *f, &item, &value, text)) {
        if (run != 1) continue;
        // A value of -1 marks an item that was reported without being fired, so it neither closes
        // the dialog nor reaches on_item.
        bool fired = value != -1;
        if (ed_input::left_dialog(b, item, fired, &run)) continue;
        if (fired && item == b.ok) run = 0;
        else if (fired) on_item(item);
        // Skipped after OK, which has set run to 0 and must leave sys_go_on as it is.
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}

}  // namespace

void hatch_section_strips_dialog(int* kind, int* choice)
{
    // Both values are input and output; anything out of range falls back to the first choice.
    if (*kind < 0 || *kind > 1) *kind = 0;
    if (*choice < 0 || *choice > 4) *choice = 0;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(5812)), 45, -1);
    int kinds[2], kind_now = -1;
    for (int k = 0; k < 2; ++k) {
        kinds[k] = dlg_add_button(&f, 2, "", msg_text(k ? MSG(5814) : MSG(5813)), 0, 0, 2, k + 1,
                                  k == *kind ? DLG_F_CHECKED : 0, -1);
        if (k == *kind) kind_now = kinds[k];
    }
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(5815)), 45, -1);
    static const char* const strips[5] = {"1 ", "0.5 ", "0.2 ", "0.1", "0.05"};
    int radios[5], radio_now = -1;
    for (int k = 0; k < 5; ++k) {
        radios[k] = dlg_add_button(&f, 2, "", strips[k], 0, 0, 5, k + 1, k == *choice ? DLG_F_CHECKED : 0, -1);
        if (k == *choice) radio_now = radios[k];
    }
    run_dialog(&f, [&](int item) {
        // The choice is written at the click and not at OK, so it also remains after the dialog is
        // left another way.
        for (int k = 0; k < 2; ++k)
            if (item == kinds[k]) dlg_switch_radio(f, item, &kind_now), *kind = k;
        for (int k = 0; k < 5; ++k)
            if (item == radios[k]) dlg_switch_radio(f, item, &radio_now), *choice = k;
    });
}

void hatch_section_results(int picked)
{
    const HatchSectionState& s = hatch_section;
    bool inch = drw_is_inch();
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    // Each quantity in the drawing's unit first, then in the two others.
    const struct {
        const char* format[3];
        double factor[3];
    } area_rows[2] = {{{"mm^2   : %g", "inch^2 : %g", "ft^2   : %g"}, {1, 0.0015500031000062, 0.000010763910416709723}},
                      {{"inch^2 : %g", "ft^2   : %g", "mm^2   : %g"}, {1, 0.006944444444444444, 645.16}}},
      length_rows[2] = {{{"mm     : %g", "inch   : %g", "ft     : %g"}, {1, 0.03937007874015748, 0.0032808398950131237}},
                        {{"inch   : %g", "ft     : %g", "mm     : %g"}, {1, 0.08333333333333333, 25.4}}};
    auto three = [&](const auto& row, double v) {
        const double values[3] = {v * row.factor[0], v * row.factor[1], v * row.factor[2]};
        add_lines(&f, row.format, values, 3);
    };
    dlg_add_text(&f, msg_text(MSG(5816)), 40, -1);
    three(area_rows[inch], s.area);
    // For a picked region a message stands in place of the perimeter.
    if (picked) {
        dlg_add_text(&f, msg_text(MSG(5833)), 40, -1);
    } else {
        dlg_add_text(&f, msg_text(MSG(5823)), 40, -1);
        three(length_rows[inch], s.perimeter);
    }
    const char* len = inch ? "inch   : %g" : "mm   : %g";
    const char* mom = inch ? "inch^4 : %g" : "mm^4 : %g";
    const char* mod = inch ? "inch^3 : %g" : "mm^3 : %g";
    const struct {
        int label;
        const char* format;
        double value;
    } rows[6] = {{MSG(5817), len, s.xc}, {MSG(5818), len, s.yc}, {MSG(5819), mom, s.ix},
                 {MSG(5820), mom, s.iy}, {MSG(5821), mod, s.wx}, {MSG(5822), mod, s.wy}};
    for (const auto& r : rows) {
        dlg_add_text(&f, msg_text(r.label), 40, -1);
        add_lines(&f, &r.format, &r.value, 1);
    }
    dlg_add_row_break(&f);
    int lines = dlg_add_button(&f, 3, msg_text(MSG(5824)), "", 0, 0, 1, 1, 0, -1);
    // Adding the centroid lines does not end the dialog, so the results stay on show.
    run_dialog(&f, [&](int item) {
        if (item == lines) centroid_lines();
    });
}

void hatch_section_props_cmd()
{
    hatch_section_clear();
    // Must be set before hatch_cmd runs: in this mode the hatch generator passes its points to the
    // section sums and neither stores nor draws them.
    hatch_section_mode = 1;
    hatch_section.horz.reserve(4 * STRIPS_START);
    hatch_section.vert.reserve(4 * STRIPS_START);
    // Kept so that a command that only measures can put the modified flag back at the end.
    uint8_t kept_modified = drw_modified;
    bool lines_added = false;
    // Static, so the next use of the command opens with the choices made last.
    static int kind = 0, choice = 0;
    for (;;) {
        sys_go_on = 1, inp_back = 0, inp_break = 0;
        hatch_section_strips_dialog(&kind, &choice);
        if (!sys_go_on) break;
        bool to_dialog = false;
        // Measures one contour after another with the same strips. A failed or abandoned contour
        // returns to the strips dialog, and a break from the results ends the command.
        for (;;) {
            hatch_section.horz.clear(), hatch_section.vert.clear();
            hatch_section.perimeter = 0;
            // The box starts inside out, so the first point taken into it replaces all four
            // limits.
            hatch_section.box[0] = hatch_section.box[1] = 1e38;
            hatch_section.box[2] = hatch_section.box[3] = -1e38;
            hatch_section.strip_choice = choice;
            sys_go_on = 1, inp_back = 0, inp_break = 0;
            hatch_cmd(kind == 0 ? 1 : 0);
            scr_prompt_clear();
            if (hatch_section.horz.empty() && hatch_section.vert.empty() && !sys_go_on) {
                to_dialog = true;   // Back or Esc during the contour
                break;
            }
            // A negative result means there are no properties to show; the user gets a message and
            // may choose other strips.
            if (hatch_section_sums() < 0) {
                dlg_message(msg_text(MSG(5828)), 0);
                to_dialog = true;
                break;
            }
            uint8_t before = drw_modified;
            // Cleared for the time of the dialog to learn whether centroid lines were added there;
            // the earlier state is merged back afterwards.
            drw_modified = 0;
            hatch_section_results(kind);
            if (drw_modified) lines_added = true;
            drw_modified = (uint8_t)(drw_modified | before);
            if (!sys_go_on && inp_break) break;
        }
        if (!to_dialog) break;
    }
    hatch_section_clear();
    if (!lines_added) drw_modified = kept_modified;
    sys_go_on = 1;
}
