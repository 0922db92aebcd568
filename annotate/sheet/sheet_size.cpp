/*
 * Finds the name of a paper format by its size and asks for numbers within a range in a dialog.
 * Both exported dialogs go through values_dialog, which gathers the numbers in a local array and
 * copies them to the caller once all have passed, so Back, Cancel or a wrong entry leaves the
 * caller's values as they were.
 */
#include "annotate/sheet/sheet_size.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

const SheetFormatList& formats_of(int inch) { return inch ? sheet_formats_inch : sheet_formats_metric; }

} // namespace

// Width and height are not exchanged in the search: a format listed as 210 by 297 is not found for
// 297 by 210. out must hold SHEET_NAME_MAX + 1 bytes.
void file_format_name(double w, double h, char* out, int inch)
{
    const SheetFormatList& list = formats_of(inch);
    for (int k = 0; k < list.count; ++k)
        if (std::fabs(list.formats[k].width - w) < 0.001 && std::fabs(list.formats[k].height - h) < 0.001) {
            std::snprintf(out, SHEET_NAME_MAX + 1, "%s", list.formats[k].name);
            return;
        }
    std::snprintf(out, SHEET_NAME_MAX + 1, "%s", msg_text(MSG(6382)));
}

namespace {

// Fields of one value each, checked against min and max; 1 when OK took all.
int values_dialog(double* values, const char* const* labels, const char* title, int count, double min, double max)
{
    // The arrays below hold 32 entries; values past that are neither shown nor changed.
    if (count > 32)
        count = 32;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    if (title)
        dlg_add_text(&f, title, 60, -1);
    int fields[32];
    for (int k = 0; k < count; ++k) {
        char text[40];
        std::snprintf(text, sizeof text, "%g", values[k]);
        dlg_add_row_break(&f);
        fields[k] = dlg_add_field(&f, labels ? labels[k] : "", text, 20, 0, 0, 0, 0, -1);
    }
    CfgButtons b = cfg_add_buttons(&f);
    double got[32];
    auto check = [&](int k, const char* text) {
        char* end;
        double x = std::strtod(text, &end);
        // The whole text has to be a finite number, so "12x", an empty field and "inf" are
        // refused, while min and max themselves pass.
        if (end == text || *end || !std::isfinite(x) || x < min || x > max) {
            char t[200];
            msg_format(t, sizeof t, MSG(7292), "ff", min, max);
            dlg_message(t, 0);
            // Cleared so that a refused number keeps the dialog open for a correction.
            sys_go_on = 1, inp_back = inp_break = 0;
            return false;
        }
        got[k] = x;
        return true;
    };
    int taken = 0;
    char text[DLG_TEXT_SIZE];
    int32_t v;
    cfg_run(f, b.back, [&](int item, int, const char* t, int* mode) {
        if (cfg_back_or_cancel(b, item, mode))
            return;
        // A field that fires is checked alone and passes the focus on; OK reads every field again.
        for (int k = 0; k < count; ++k)
            if (item == fields[k]) {
                if (check(k, t))
                    dlg_focus_next_field(f, 0);
                return;
            }
        if (item == b.ok) {
            for (int k = 0; k < count; ++k) {
                dlg_get_value(f, &v, text, DLG_WHAT_TEXT, fields[k]);
                if (!check(k, text))
                    return;
            }
            std::memcpy(values, got, sizeof(double) * (size_t)count);
            taken = 1;
            *mode = 0;
        }
    });
    return taken;
}

} // namespace

int file_sheet_size_dialog(double* values, const char* const* labels, const char* title, int count, double min,
                           double max, int check_flags)
{
    (void)check_flags;
    return values_dialog(values, labels, title, count, min, max);
}

int file_scale_value_dialog(double* value, const char* prompt, double min, double max, int check_flags)
{
    (void)check_flags;
    const char* labels[1] = {prompt};
    return values_dialog(value, labels, nullptr, 1, min, max);
}
