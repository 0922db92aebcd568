/*
 * Shows the text parameters as a form, checks them and writes them back on OK. The values come
 * from a record, from the text settings or from the dimension text settings, and pass through one
 * array indexed by Value that the form edits. Justification and font are chosen in sub-dialogs,
 * whose step back returns to the form while a break closes it. Nothing is written to the record or
 * the settings before OK has found every shown field valid, and callers learn of a cancel from the
 * shared input flags, not from the return value.
 */
#include "annotate/text/text_dialog.h"

#include <cstdio>
#include <cstring>

#include "annotate/text/text_place.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

// May be null. It is called with 0 after OK, once the new settings are in place.
void (*text_settings_units_hook)(int mode);

namespace {

// The order is fixed by the record: value k is loaded from reals[2 + k]. The rows of kRules follow
// the same order, so a new value has to be added in both.
enum Value { HEIGHT, ANGLE, SLANT, WIDTH, SPACING, VALUES };

// Label, error message and range of each value.
struct FieldRule {
    int label, error;
    double minimum, maximum;
};
// The angle limits lie slightly outside the round numbers, so 360 and 30 themselves are accepted.
const FieldRule kRules[VALUES] = {
    {MSG(3956), MSG(3977), 0.001, 10000.0},
    {MSG(3957), MSG(3978), -360.001, 360.001},
    {MSG(3958), MSG(3979), -30.001, 30.001},
    {MSG(3959), MSG(3980), 0.001, 1000.0},
    {MSG(3960), MSG(3981), 0.001, 1000.0},
};

const char* justify_name(int code)
{
    // A code outside 1 to 9 gives an empty label instead of an unrelated message.
    return code >= 1 && code <= 9 ? msg_text(MSG_SPAN(3963, 9) + code - 1) : "";
}

const char* font_name(int font)
{
    return font >= 1 && font <= SCR_FONT_COUNT ? scr_font_names[font - 1] : "";
}

// The step back or break of a sub-choice: a step back is swallowed, a
// break closes the main dialog as Cancel does.  1 when it goes on.
bool sub_choice_went_on(int* mode)
{
    if (sys_go_on) return true;
    // With both flags set the break wins.
    if (inp_back && !inp_break) {
        sys_go_on = 1;
        inp_back = 0;
        return true;
    }
    sys_go_on = 0;
    inp_break = 1;
    *mode = 0;
    return false;
}

}  // namespace

void text_justify_dialog(int* code)
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3976)), 40, -1);
    // Indexed by justification code, so entry 0 stays unused.
    int radio[10] = {};
    int chosen = *code >= 1 && *code <= 9 ? *code : 0;
    int selected = -1;
    for (int r = 1; r <= 3; ++r) {
        dlg_add_row_break(&f);
        for (int c = 1; c <= 3; ++c) {
            // Codes run down the columns while the form is filled row by row. Row 1 shows 1, 4 and
            // 7, and row 3 in column 2 gives 3 * 1 + 3 = 6.
            int k = 3 * (c - 1) + r;
            radio[k] = dlg_add_button(&f, 2, "", justify_name(k), 0, 0, 3, c, k == chosen ? DLG_F_CHECKED : 0, -1);
            if (k == chosen) selected = radio[k];
        }
    }
    ed_input::DialogButtons b = ed_input::add_ok_back_cancel(&f, DLG_F_FOCUS);
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1) continue;
        bool fired = value != -1;
        if (ed_input::left_dialog(b, item, fired, &mode)) continue;
        for (int k = 1; k <= 9; ++k)
            if (fired && item == radio[k]) {
                dlg_switch_radio(f, item, &selected);
                chosen = k;
            }
        if (fired && item == b.ok) {
            // The caller's code changes only here. Leaving by another way, or pressing OK with no
            // button chosen, keeps the old value.
            if (chosen) *code = chosen;
            mode = 0;
        }
        if (mode) dlg_check_cancel(&mode, item, b.back, 1);
    }
}

// mode tells where the values come from: 0 the record, 1 the text settings, 2 the dimension text
// settings. variant selects the fields: 1 and 4 add angle and justification, 3 drops the spacing
// and works on dimension text, and 4 adds three check boxes. 12 and 13 are turned into 4 and 3.
int text_params_dialog(int variant, EntityRecord* rec, int mode)
{
    PromptSave saved;
    prompt_save_restore(&saved, 0);
    int asked = variant;
    int mask = 0;
    if (variant == 13) variant = 3;
    if (variant == 12) variant = 4, mask = 7;
    // Without a record the text settings are edited instead, and mode 1 then forces variant 1.
    if (mode == 0 && !rec) mode = 1;
    if (mode == 1) variant = 1;
    if (mode == 2) variant = 3;
    bool dim = variant == 3 || mode == 2;

    double v[VALUES];
    int justify, font;
    if (mode == 0) {
        for (int k = 0; k < VALUES; ++k) v[k] = rec->reals[2 + k];
        justify = rec->ints[0];
        font = rec->ints[3];
    } else if (mode == 1) {
        v[HEIGHT] = text_height, v[ANGLE] = text_angle, v[SLANT] = text_slant;
        v[WIDTH] = text_width_factor, v[SPACING] = text_spacing;
        justify = drw_header[DRW_HDR_TEXT_JUSTIFY];
        font = drw_header[DRW_HDR_TEXT_FONT];
    } else {
        v[HEIGHT] = dim_text_height, v[ANGLE] = 0.0, v[SLANT] = dim_text_slant;
        v[WIDTH] = dim_text_width_factor, v[SPACING] = text_spacing;
        justify = 3;
        font = drw_header[DRW_HDR_DIM_FONT];
    }
    // The form shows the height multiplied by the paper scale, and OK divides it again. A stored
    // 2.5 at scale 2 is shown and range-checked as 5 and goes back as 2.5.
    v[HEIGHT] *= text_paper_scale();

    bool shown[VALUES] = {true, variant == 1 || variant == 4, true, true, variant != 3};
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(dim ? MSG(3954) : MSG(3955)), 40, -1);
    int field[VALUES];
    int last_field = -1;
    for (int k = 0; k < VALUES; ++k) {
        // -1 marks a value that is not shown. It is neither checked nor edited and keeps what was
        // loaded.
        field[k] = -1;
        if (!shown[k]) continue;
        char t[64];
        std::snprintf(t, sizeof t, "%g", v[k]);
        field[k] = dlg_add_field(&f, msg_text(kRules[k].label), t, 20, 0, 1, 1, last_field < 0 ? DLG_F_FOCUS : 0, -1);
        last_field = k;
    }
    dlg_add_row_break(&f);
    int b_justify = -1, l_justify = -1;
    if (variant == 1 || variant == 4) {
        b_justify = dlg_add_button(&f, 3, msg_text(MSG(3961)), "", 0, 0, 1, 1, 0, -1);
        l_justify = dlg_add_label(&f, justify_name(justify), 30, -1);
        dlg_attach_label(&f, l_justify, b_justify);
        dlg_add_row_break(&f);
    }
    int b_font = dlg_add_button(&f, 3, msg_text(MSG(3962)), "", 0, 0, 1, 1, 0, -1);
    int l_font = dlg_add_label(&f, font_name(font), 30, -1);
    dlg_attach_label(&f, l_font, b_font);
    int toggle[3] = {-1, -1, -1};
    if (variant == 4) {
        dlg_add_row_break(&f);
        dlg_add_text(&f, msg_text(MSG(3972)), 40, -1);
        for (int k = 0; k < 3; ++k)
            toggle[k] = dlg_add_button(&f, 1, "", msg_text(MSG_SPAN(3973, 3) + k), 0, 0, 1, 1, DLG_F_CHECKED, -1);
    }
    ed_input::DialogButtons b = ed_input::add_ok_back_cancel(&f, 0);

    // Reads and checks the field of value k; 1 when valid.
    char text[DLG_TEXT_SIZE];
    // text belongs to the item that fired, so another field is checked with an empty string.
    // advance moves the focus on after a valid entry, from the last field to OK.
    auto check = [&](int k, int fired, bool advance) {
        char t[DLG_TEXT_SIZE] = "";
        if (fired == field[k]) std::snprintf(t, sizeof t, "%s", text);
        const FieldRule& r = kRules[k];
        int good = dlg_check_real_field(f, fired, field[k], msg_text(r.label), &v[k], msg_text(r.error), t,
                                        r.minimum, r.maximum, 3, advance && k != last_field, 0);
        if (good && advance && k == last_field) dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
        return good;
    };

    bool confirmed = false;
    int run = 2, item, value;
    while (dlg_run(&run, f, &item, &value, text)) {
        if (run != 1) continue;
        bool fired = value != -1;
        if (ed_input::left_dialog(b, item, fired, &run)) continue;
        if (fired && item == b_justify) {
            int code = justify;
            text_justify_dialog(&code);
            if (sub_choice_went_on(&run)) {
                justify = code;
                dlg_add_label(&f, justify_name(justify), 30, l_justify);
            }
            continue;
        }
        if (fired && item == b_font) {
            int chosen = font;
            scr_choose_font(&chosen);
            if (sub_choice_went_on(&run)) {
                font = chosen;
                dlg_add_label(&f, font_name(font), 30, l_font);
            }
            continue;
        }
        // Check box k is bit k of the mask: with the first and third on, the mask is 1 + 4 = 5.
        for (int k = 0; k < 3; ++k)
            if (fired && item == toggle[k]) mask = value ? mask | (1 << k) : mask & ~(1 << k);
        for (int k = 0; k < VALUES; ++k)
            if (fired && field[k] >= 0 && item == field[k]) check(k, item, true);
        if (fired && item == b.ok) {
            bool all = true;
            // Stops at the first field that fails, and the form then stays open.
            for (int k = 0; k < VALUES && all && sys_go_on; ++k)
                if (field[k] >= 0) all = check(k, item, false);
            if (all && sys_go_on) confirmed = true, run = 0;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }

    if (confirmed) {
        double h = v[HEIGHT] / text_paper_scale();
        // A record gets its values here, and the settings below are updated as well, so later
        // texts start from the same values. Dimension text leaves angle and spacing alone, since
        // it does not offer them.
        if (mode == 0) {
            rec->reals[2] = h;
            rec->reals[4] = v[SLANT];
            rec->reals[5] = v[WIDTH];
            rec->ints[0] = (int16_t)justify;
            rec->ints[3] = (int16_t)font;
            if (!dim) {
                rec->reals[3] = v[ANGLE];
                rec->reals[6] = v[SPACING];
            }
        }
        if (dim) {
            dim_text_height = h;
            drw_header[DRW_HDR_DIM_FONT] = font;
            dim_text_slant = v[SLANT];
            dim_text_width_factor = v[WIDTH];
        } else {
            text_height = h;
            text_angle = v[ANGLE];
            text_slant = v[SLANT];
            text_width_factor = v[WIDTH];
            text_spacing = v[SPACING];
            drw_header[DRW_HDR_TEXT_JUSTIFY] = justify;
            drw_header[DRW_HDR_TEXT_FONT] = font;
        }
        if (text_settings_units_hook) text_settings_units_hook(0);
    }
    prompt_save_restore(&saved, 1);
    if (variant == 4 && inp_back && mask == 0) sys_go_on = 1, inp_back = 0;
    // Only a call with variant 12 gets the check boxes back. Others get 1 even after a cancel.
    return asked == 12 ? mask : 1;
}
