// The line ends of the drawing and the dimension style with the prefixes of
// dimension values.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"
#include "ui/cfgdlg.h"
#include "ui/cfgdlg_common.h"
#include "ui/inp_state.h"

// The drawing's scale; one that is no scale counts as 1.
static double drawing_scale()
{
    // The result is above zero and finite, so callers can divide by it. A NaN fails the test s > 0
    // and gives 1 as well.
    double s = drw_values[DRW_VAL_SCALE];
    return s > 0 && std::isfinite(s) ? s : 1.0;
}

static void dim_settings_units()
{
    // The hook is optional; without it nothing is done.
    if (cfgdlg_host.dim_settings_units) cfgdlg_host.dim_settings_units(0);
}

// The end-shape chooser: the shape, or the one given when there is none
// or it was left with Back or Cancel.
static int choose_end_shape(int shape)
{
    // Without a chooser the shape stays as it is. sys_go_on is tested after the call, because the
    // chooser may clear it, and a number outside 1 to 5 is dropped.
    if (!cfgdlg_host.choose_end_shape) return shape;
    int chosen = cfgdlg_host.choose_end_shape();
    return sys_go_on && chosen >= 1 && chosen <= 5 ? chosen : shape;
}

// Edits the line ends of the drawing, or with global 0 those the caller hands in; either pointer
// may be null, and the drawing's value is then shown. The code is split into an end choice and one
// shape, and put together again after OK. OK stores the result in the drawing in both cases, and
// with global 0 in the caller's variables too. Leaving in another way changes neither.
void cfgdlg_line_style(int16_t* code_io, double* sizes_io, int global)
{
    // The factor that turns millimetres into the drawing's unit: 1, or 1 / 25.4 for inches.
    double u = drw_header[DRW_HDR_UNITS] == 1 ? 1.0 : 1.0 / 25.4;
    double scale = drawing_scale();
    int code = global || !code_io ? drw_header[DRW_HDR_LINE_END] : *code_io;
    char text[16];
    snprintf(text, sizeof text, "%d", code);
    // The hundreds digit is the first end and the units digit the second. A single digit is padded
    // so that it is read as the second end: 4 becomes "004".
    if (strlen(text) == 1) snprintf(text, sizeof text, "00%d", code);
    auto shape_of = [](char c) { return c >= '1' && c <= '5' ? c - '0' : 0; };
    // text[1] is looked at first so that text[2] is not read past the end of a short text. 303
    // gives 3 and 3, 200 gives 2 and 0.
    int first = shape_of(text[0]), second = shape_of(text[1] ? text[2] : 0);
    // 1 is the first end, 2 the second, 3 both. With no shape at all the dialog starts with the
    // second end and shape 3. There is one shape for both ends, so 205 is shown as shape 2.
    int choice = first && second ? 3 : first ? 1 : second ? 2 : 2;
    int shape = first ? first : second ? second : 3;

    double sizes[2];
    for (int k = 0; k < 2; k++) {
        // The drawing keeps its sizes divided by the scale, while the caller's sizes are full ones
        // and are taken as they are.
        double s = global || !sizes_io ? (k ? drw_line_end_size2 : drw_line_end_size1) * scale : sizes_io[k];
        // Written with ! so that a NaN, which fails each comparison, also gets the default of 3
        // mm.
        if (!(s >= geo_tol_coarse) || !std::isfinite(s)) s = 3 * u;
        // The dialog works with 1.25 times the size, and the factor 0.8 after OK undoes it: 3 is
        // shown as 3.75 and stored as 3.
        sizes[k] = s * 1.25;
    }

    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    dlg_add_text(&f, cfg_msg(MSG(3982)), 50, -1);
    dlg_add_row_break(&f);
    int field[2];
    for (int k = 0; k < 2; k++) {
        char shown[32];
        snprintf(shown, sizeof shown, "%g", sizes[k]);
        // The size of an end that gets no shape cannot be entered; enable_fields keeps the same
        // rule when the choice changes.
        int disabled = (k == 1 && choice == 1) || (k == 0 && choice == 2) ? DLG_F_DISABLED : 0;
        field[k] = dlg_add_field(&f, cfg_msg(k ? MSG(3984) : MSG(3983)), shown, 20, 0, 2, k + 1, disabled, -1);
    }
    dlg_add_row_break(&f);
    dlg_add_text(&f, cfg_msg(MSG(3985)), 50, -1);
    dlg_add_row_break(&f);
    const char* ends[] = {cfg_msg(MSG(3986)), cfg_msg(MSG(3987)), cfg_msg(MSG(3988))};
    CfgRadios end_b = cfg_add_radios(&f, ends, 3, 3, choice - 1);
    dlg_add_row_break(&f);
    int chooser = dlg_add_button(&f, 3, cfg_msg(MSG(3989)), "", 0, 0, 1, 1, 0, -1);
    // The index returned here is handed back with each new shape, in place of the -1 of the first
    // call.
    int sample = dlg_add_sample(&f, 3, shape, -1);
    CfgButtons b = cfg_add_buttons(&f);

    auto enable_fields = [&] {
        dlg_set_item_flags(f, field[0], choice == 2 ? DLG_F_DISABLED : 0);
        dlg_set_item_flags(f, field[1], choice == 1 ? DLG_F_DISABLED : 0);
    };
    const int ranges[2] = {MSG(3990), MSG(3991)};
    auto check = [&](int k, int fired, const char* answer) {
        char t[DLG_TEXT_SIZE];
        snprintf(t, sizeof t, "%s", answer);
        return dlg_check_real_field(f, fired, field[k], cfg_msg(k ? MSG(3984) : MSG(3983)), &sizes[k],
                                    cfg_msg(ranges[k]), t, geo_tol_point, 10000, 3, 1, 0);
    };
    int current = end_b.item[choice - 1];
    bool ok = false;
    cfg_run(f, b.back, [&](int item, int, const char* answer, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (end_b.place(item) >= 0) {
            dlg_switch_radio(f, item, &current);
            choice = end_b.place(item) + 1;
            enable_fields();
        } else if (item == chooser) {
            shape = choose_end_shape(shape);
            dlg_add_sample(&f, 3, shape, sample);
        } else if (item == field[0] || item == field[1]) {
            // The comparison gives the field number, 0 or 1.
            check(item == field[1], item, answer);
        } else if (item == b.ok) {
            // Both sizes go through the check, whatever end is chosen; the second is not checked
            // when the first is refused.
            if (check(0, item, answer) && check(1, item, answer)) ok = true, *mode = 0;
        }
    });
    if (!ok || !sys_go_on) return;
    // The reverse of the split above: shape 3 gives 303 for both ends, 300 for the first and 3 for
    // the second.
    int stored = choice == 3 ? 101 * shape : choice == 1 ? 100 * shape : shape;
    drw_header[DRW_HDR_LINE_END] = stored;
    // With scale 2, a shown 3.75 is 3 in full and is stored as 1.5.
    drw_line_end_size1 = sizes[0] * 0.8 / scale;
    drw_line_end_size2 = sizes[1] * 0.8 / scale;
    if (!global) {
        if (code_io) *code_io = (int16_t)stored;
        if (sizes_io) sizes_io[0] = sizes[0] * 0.8, sizes_io[1] = sizes[1] * 0.8;
    }
    dim_settings_units();
}

// ------------------------------------------------------------ dimension style

void cfgdlg_dimension_style()
{
    // Points into the drawing's header. The words are read into locals here and written after OK,
    // so Back and Cancel leave them alone.
    int32_t* w = &drw_header[DRW_HDR_DIM_STYLE];   // words 24..30
    int shape = w[0] >= 1 && w[0] <= 5 ? w[0] : 3;
    // Kept as whole numbers: a switch that was not touched puts back the exact word, even when it
    // is neither 0 nor 1.
    int32_t w25 = w[1], w29 = w[5], w30 = w[6];
    // Some words count the other way round: t3149 and t3153 are on when their word is 0. The
    // writing below has to turn them in the same way.
    bool t3149 = w[5] == 0, t3150 = w[1] != 0, t3151 = (w[2] & 63) != 0, t3152 = (w[2] & 0x40) != 0;
    bool t3153 = w[3] == 0, t3172 = w[4] != 0;
    // The rows show radius, diameter and thread; the prefix table keeps the
    // diameter first, as "dwformat.con" and the value formatting read it.
    static const int slot[3] = {1, 0, 2};
    char texts[3][SHEET_NAME_MAX + 1];
    int flags[3];
    for (int k = 0; k < 3; k++) {
        // A length of 29 with the end mark keeps at most 28 characters of a prefix.
        snprintf(texts[k], 29, "%s", dim_prefix_texts[slot[k]]);
        // The flag is a place in a group of three buttons, so a larger one counts as 0.
        flags[k] = dim_prefix_flags[slot[k]] <= 2 ? dim_prefix_flags[slot[k]] : 0;
    }

    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    auto toggle = [&](int m, bool on, int extra = 0) {
        int i = dlg_add_button(&f, 1, "", cfg_msg(m), 0, 0, 1, 1, (on ? DLG_F_CHECKED : 0) | extra, -1);
        dlg_add_row_break(&f);
        return i;
    };
    // The calls add the items as they run, so their order here is the order of the rows.
    int b3149 = toggle(MSG(3149), t3149), b3150 = toggle(MSG(3150), t3150), b3151 = toggle(MSG(3151), t3151);
    int b3152 = toggle(MSG(3152), t3152), b3153 = toggle(MSG(3153), t3153), b3172 = toggle(MSG(3172), t3172);
    dlg_add_label(&f, cfg_msg(MSG(3154)), 45, -1);
    dlg_add_row_break(&f);
    // The radio buttons of word 30 in their order and the bit of each.
    static const int bit_msgs[6] = {MSG(3155), MSG(6647), MSG(3156), MSG(3157), MSG(3158), MSG(3159)};
    static const int bits[6] = {0, 0x10, 1, 2, 4, 8};
    int low = w30 & 0x1f;
    // One button can be marked though several bits may be set: 1, 2, 4, 8 are tried in this order,
    // then 0x10. A low part of 0x12 marks place 3, the button of bit 2.
    int checked = low & 1 ? 2 : low & 2 ? 3 : low & 4 ? 4 : low & 8 ? 5 : low & 0x10 ? 1 : 0;
    const char* bit_texts[6];
    for (int k = 0; k < 6; k++) bit_texts[k] = cfg_msg(bit_msgs[k]);
    CfgRadios bits_b = cfg_add_radios(&f, bit_texts, 6, 6, checked);
    dlg_add_row_break(&f);
    int b6648 = toggle(MSG(6648), (w30 & 0x20) != 0);
    // This switch can be used while 0x20 is set; its own bit is shown either way.
    int b6649 = toggle(MSG(6649), (w30 & 0x40) != 0, (w30 & 0x20) ? 0 : DLG_F_DISABLED);
    static const int labels[3] = {MSG(3160), MSG(3164), MSG(3168)};
    int field[3];
    for (int k = 0; k < 3; k++) field[k] = dlg_add_field(&f, cfg_msg(labels[k]), texts[k], 20, 0, 3, k + 1, 0, -1);
    static const int choices[3][3] = {
        {MSG(3161), MSG(3162), MSG(3163)}, {MSG(3165), MSG(3166), MSG(3167)}, {MSG(3165), MSG(3169), MSG(3170)}};
    int group[3];
    for (int k = 0; k < 3; k++) {
        dlg_add_row_break(&f);
        for (int c = 0; c < 3; c++) {
            int i = dlg_add_button(&f, 2, c == 0 ? cfg_msg(labels[k]) : "", cfg_msg(choices[k][c]), 0, 0, 3, c + 1,
                                   c == flags[k] ? DLG_F_CHECKED : 0, -1);
            // The index of the first button is enough as long as the three are added one after the
            // other. An item added between them would upset group[k] + flags[k] and item -
            // group[k] below.
            if (c == 0) group[k] = i;
        }
    }
    dlg_add_row_break(&f);
    int chooser = dlg_add_button(&f, 3, cfg_msg(MSG(3171)), "", 0, 0, 1, 1, 0, -1);
    int sample = dlg_add_sample(&f, 3, shape, -1);
    CfgButtons b = cfg_add_buttons(&f);

    int bits_now = bits_b.item[checked], group_now[3] = {group[0] + flags[0], group[1] + flags[1], group[2] + flags[2]};
    bool ok = false, touched25 = false, touched29 = false;
    cfg_run(f, b.back, [&](int item, int value, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        bool on = value != 0;
        if (item == b3149) t3149 = on, touched29 = true;
        else if (item == b3150) t3150 = on, touched25 = true;
        else if (item == b3151) t3151 = on;
        else if (item == b3152) t3152 = on;
        else if (item == b3153) t3153 = on;
        else if (item == b3172) t3172 = on;
        else if (int p = bits_b.place(item); p >= 0) {
            dlg_switch_radio(f, item, &bits_now);
            // Clears the five low bits before setting one, and keeps 0x20 and 0x40: 0x35 with
            // place 3 becomes 0x22.
            w30 = (w30 & ~0x1f) | bits[p];
        } else if (item == b6648) {
            w30 = on ? w30 | 0x20 : w30 & ~0x20;
            // The mark of the dependent switch is read first and set again with the new flags, so
            // turning 0x20 off and on does not lose it. Bit 0x40 in w30 is not touched either.
            DialogItem* it = dlg_item_at(f, b6649);
            int keep = it && it->state ? DLG_F_CHECKED : 0;
            dlg_set_button(f, on ? keep : DLG_F_DISABLED | keep, b6649);
        } else if (item == b6649) {
            w30 = on ? w30 | 0x40 : w30 & ~0x40;
        } else if (item == chooser) {
            if (cfgdlg_host.choose_end_shape) {
                int chosen = cfgdlg_host.choose_end_shape();
                // When the chooser was left with sys_go_on cleared, this dialog closes too, and
                // with ok still false nothing is stored.
                if (!sys_go_on) {
                    *mode = 0;
                    return;
                }
                if (chosen >= 1 && chosen <= 5) shape = chosen;
            }
            dlg_add_sample(&f, 3, shape, sample);
        } else if (item == b.ok) {
            ok = true;
            *mode = 0;
        } else {
            for (int k = 0; k < 3; k++)
                if (int p = item - group[k]; p >= 0 && p < 3) {
                    dlg_switch_radio(f, item, &group_now[k]);
                    flags[k] = p;
                }
        }
        // The prefixes are read from their fields once, on OK, while the form is still open.
        if (ok)
            for (int k = 0; k < 3; k++) {
                char t[DLG_TEXT_SIZE] = "";
                dlg_get_value(f, nullptr, t, DLG_WHAT_TEXT, field[k]);
                snprintf(texts[k], 29, "%s", t);
            }
    });
    if (!ok) return;
    w[0] = shape;
    if (cfgdlg_host.set_dim_end_shape) cfgdlg_host.set_dim_end_shape(shape);
    // The word is made new as 0 or 1 when its switch was touched, otherwise w29 still has the old
    // number.
    if (touched29) w29 = t3149 ? 0 : 1;
    if (touched25) w25 = t3150 ? 1 : 0;
    w[5] = w29;
    w[1] = w25;
    // Unlike words 25 and 29, this one is rebuilt from its two switches: a 5 in the low six bits
    // was shown as on and comes back as 63.
    w[2] = (t3151 ? 63 : 0) | (t3152 ? 0x40 : 0);
    w[3] = t3153 ? 0 : 63;
    w[4] = t3172 ? 63 : 0;
    w[6] = w30;
    for (int k = 0; k < 3; k++) {
        // slot leads back to the table's order: the first row, the radius, goes to place 1.
        dim_prefix_flags[slot[k]] = (uint8_t)flags[k];
        snprintf(dim_prefix_texts[slot[k]], sizeof dim_prefix_texts[slot[k]], "%s", texts[k]);
    }
    dim_settings_units();
    if (sys_go_on) con_write_dwformat();
}
