// The development commands: dialog, base point, pattern, listing and
// position numbers, over the plans of calc_develop.
#include "mech/calc/calc_develop_cmd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/file_safe.h"
#include "core/msg_catalog.h"
#include "files/file_units.h"
#include "mech/calc/calc_develop.h"
#include "mech/calc/calc_draw.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

void draw(const CalcDevelopment& dev)
{
    for (const CalcDevElement& e : dev.elements) {
        const double* v = e.v;
        switch (e.kind) {
        case CalcDevElement::ORIGIN: calc_add_origin_mark(v[0], v[1]); break;
        case CalcDevElement::CIRCLE: calc_mark_circle(v[0], v[1], v[2]); break;
        case CalcDevElement::ARC: calc_add_arc(v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case CalcDevElement::LINE: {
            // calc_add_line takes the style as a string, so the letter is given a terminator.
            char style[2] = {e.style, 0};
            calc_add_line(v[0], v[1], v[2], v[3], style);
            break;
        }
        }
    }
}

void write_listing(const char* name, const std::string& listing)
{
    // Text mode's line ends, written beside the old file and put in its
    // place only when whole.
    std::string text_form;
    // The text is written as raw bytes, so each carriage return has to be added here.
    for (char c : listing) {
        if (c == '\n') text_form += '\r';
        text_form += c;
    }
    // A failed write is only reported: the pattern is already drawn, and develop goes on to the
    // position numbers.
    if (!file_safe_write_all(name, text_form.data(), (unsigned)text_form.size())) {
        char text[CALC_FILE_NAME_SIZE + 100];
        std::snprintf(text, sizeof text, "%s%s", name, msg_text(MSG(3786)));
        dlg_message(text, 0);
    }
}

// One run of a development: ask(file, numbers) shows the dialog on the
// command's values, plan(x0, y0, g, out) computes the pattern from them.
template <class Ask, class Plan>
void develop(Ask ask, Plan plan)
{
    file_require_metric();
    // A break left over from earlier would otherwise end the run straight after the dialog.
    inp_break = 0;
    char file[CALC_FILE_NAME_SIZE] = "";
    int32_t numbers = 1;
    // Only a step back at the point prompt goes round again; any other path leaves the loop. The
    // file name and the numbers switch are declared outside it, so the dialog reopens with them.
    for (;;) {
        ask(file, &numbers);
        if (inp_break || inp_pending_key || inp_back || !sys_go_on)
            break;
        double x0 = 0, y0 = 0;
        uint8_t prompt_flag = 1;
        sys_go_on = 1;
        inp_get_point(msg_text(MSG(3689)), 1, &prompt_flag, &x0, &y0);
        if (inp_back && !inp_break && !inp_pending_key) {
            // A step back: the dialog again, with the values entered.
            inp_back = 0;
            // Both flags are reset before the dialog reopens, or the test after ask would end the
            // command.
            sys_go_on = 1;
            continue;
        }
        if (!sys_go_on || inp_break || inp_pending_key)
            break;
        CalcDevelopment dev;
        // The plan is computed only now, because the stations depend on the base point and the
        // gap.
        plan(x0, y0, calc_gap(), &dev);
        draw(dev);
        write_listing(file, dev.listing);
        if (numbers) {
            char number[16];
            for (const CalcDevLabel& l : dev.labels) {
                std::snprintf(number, sizeof number, "%d", l.number);
                calc_place_label(l.x, l.y, number);
                if (inp_break || inp_pending_key)
                    break;
                // A step back while placing one number does not end the loop; the flag is cleared
                // so that it does not carry into the next placement.
                inp_back = 0;
            }
        }
        break;
    }
    // These flags are reset however the run ended. inp_pending_key is left as it is, so a key that
    // interrupted the command is still pending afterwards.
    sys_go_on = 1;
    inp_break = 0;
    inp_back = 0;
}

} // namespace

void calc_develop_rro()
{
    // Both lambdas capture v by reference: the dialog fills it and the plan reads it. It lives
    // outside the loop in develop, which is how the entered values survive a step back.
    CalcRroValues v{};
    develop([&](char* file, int32_t* numbers) { calc_develop_rro_dialog(&v.a1, &v.a2, &v.f, &v.D, &v.L, &v.n, file, numbers); },
            [&](double x0, double y0, double g, CalcDevelopment* out) { calc_develop_rro_plan(v, x0, y0, g, out); });
}

void calc_develop_rkk()
{
    CalcRkkValues v{};
    develop(
        [&](char* file, int32_t* numbers) {
            // The two edges have separate station counts, n1 and n2, and the plan sizes its arrays
            // from them.
            calc_develop_rkk_dialog(&v.a1, &v.a2, &v.f, &v.b, &v.H, &v.A, &v.n1, &v.n2, file, numbers);
        },
        [&](double x0, double y0, double g, CalcDevelopment* out) { calc_develop_rkk_plan(v, x0, y0, g, out); });
}

void calc_develop_rrr()
{
    CalcRrrValues v{};
    develop([&](char* file, int32_t* numbers) { calc_develop_rrr_dialog(&v.a, &v.d, &v.D, &v.n, file, numbers); },
            [&](double x0, double y0, double g, CalcDevelopment* out) { calc_develop_rrr_plan(v, x0, y0, g, out); });
}

void calc_develop_rkr()
{
    CalcRkrValues v{};
    develop(
        [&](char* file, int32_t* numbers) {
            // The dialog also delivers the cone angle w, which the plan uses without computing it
            // again. It is passed between the file name and the numbers switch, unlike in the
            // other dialogs.
            calc_develop_rkr_dialog(&v.d1, &v.d2, &v.dp, &v.h, &v.e, &v.n, file, &v.w, numbers);
        },
        [&](double x0, double y0, double g, CalcDevelopment* out) { calc_develop_rkr_plan(v, x0, y0, g, out); });
}

void calc_develop_rrh()
{
    CalcRrhValues v{};
    develop(
        [&](char* file, int32_t* numbers) {
            // cx and cy place the circle's centre relative to corner K1 of the rectangle, so an
            // off-centre transition needs no special case.
            calc_develop_rrh_dialog(&v.A, &v.B, &v.cx, &v.cy, &v.H, &v.D, &v.n, file, numbers);
        },
        [&](double x0, double y0, double g, CalcDevelopment* out) { calc_develop_rrh_plan(v, x0, y0, g, out); });
}
