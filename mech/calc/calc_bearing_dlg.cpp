// The rolling bearing by life: a load spectrum of up to 99 steps, its
// equivalent load and revolutions, and the basic dynamic load rating a
// bearing needs for them.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "mech/calc/calc_bearing.h"
#include "mech/calc/calc_commands.h"
#include "mech/calc/calc_dlg.h"
#include "ui/inp_state.h"

namespace {

const double TINY = 1e-10;

// True when sys_go_on was cleared without a step back. By the time calc_bearing_life asks,
// settle_back has already turned a step back in the sub-dialog into a plain close, so only a
// cancel closes the main dialog too.
bool cancelled()
{
    return !sys_go_on && !inp_back;
}

// The end of a sub-dialog left by Back or a step back: a plain close.
void settle_back()
{
    if (inp_back) {
        sys_go_on = 1;
        inp_back = 0;
    }
}

// The three buttons of the small dialogs: the first with its own caption.
struct Buttons {
    int first, back, cancel;
};
// Slots are numbered through k, so without a first button Back takes slot 1 and Cancel slot 2, and
// the caller passes 2 slots instead of 3. A first_caption of 0 also sets first to -1 and gives
// Back the starting focus.
Buttons add_buttons(DialogForm** fm, int first_caption, int slots)
{
    Buttons b;
    int k = 1;
    b.first = first_caption ? dlg_add_button(fm, 3, msg_text(first_caption), "", 0, 0, slots, k++, 0, -1) : -1;
    b.back = dlg_add_button(fm, 3, msg_text(MSG(2839)), "", 0, 0, slots, k++, first_caption ? 0 : DLG_F_FOCUS, -1);
    b.cancel = dlg_add_button(fm, 3, msg_text(MSG(2837)), "", 0, 0, slots, k, 0, -1);
    return b;
}

} // namespace

// Returns 0 on every exit without a calculation; calc_bearing_life takes 0 as nothing to copy into
// its field.
double calc_bearing_revolutions_dialog()
{
    CalcForm c(msg_text(MSG(4644)));
    DialogForm** fm = &c.form;
    dlg_add_label(fm, msg_text(MSG(4645)), -1, -1);
    int f1 = dlg_add_field(fm, msg_text(MSG(4646)), "", 9, 0, 2, 1, DLG_F_FOCUS, -1);
    int f2 = dlg_add_field(fm, msg_text(MSG(4647)), "", 9, 0, 2, 2, 0, -1);
    dlg_add_row_break(fm);
    Buttons b = add_buttons(fm, MSG(4648), 3);
    double v1 = 0, v2 = 0, result = 0;
    // A rejected entry gets the focus back and the pass runs on to end_pass, so the dialog stays
    // open for a correction.
    auto check = [&](int field, int name, double* out) {
        if (dlg_check_real_field(c.form, c.item, field, msg_text(name), out, msg_text(MSG(4632)), c.text, TINY, 0, 1,
                                 0, 0))
            return true;
        c.focus(field);
        return false;
    };
    while (c.turn()) {
        int e = c.item;
        if (e == b.cancel) {
            c.cancel();
            return 0;
        }
        if (e == b.back) {
            c.close();
            return 0;
        }
        if (e == f1 && check(f1, MSG(4649), &v1))
            c.focus(f2);
        if (e == f2 && check(f2, MSG(4650), &v2))
            c.focus(b.first);
        // Both fields are read again because the button can be pressed without either of them
        // having fired. The && stops at the first bad entry, so the focus rests there and not on
        // the second field.
        if (e == b.first && check(f1, MSG(4649), &v1) && check(f2, MSG(4650), &v2)) {
            result = calc_bearing_revolutions(v1, v2);
            c.close();
            return result;
        }
        c.end_pass(b.cancel);
    }
    settle_back();
    return 0;
}

void calc_bearing_step_list(const double* q1, const double* q2, const double* revs, int count)
{
    char* list = nullptr;
    for (int j = 0; j < count; ++j) {
        char a[40], b[40], r[40], line[140];
        // Three right-aligned columns of 11 and two gaps of 2 make 37 characters, inside the 40
        // given to the text list below. A longer number widens its column and shifts the rest of
        // the row.
        std::snprintf(a, sizeof a, "%11.0f", q1[j]);
        std::snprintf(b, sizeof b, "%11.0f", q2[j]);
        std::snprintf(r, sizeof r, "%11.0f", revs[j]);
        std::snprintf(line, sizeof line, "%s  %s  %s", a, b, r);
        dlg_strlist_add(&list, j, line);
    }
    CalcForm c(msg_text(MSG(4651)));
    DialogForm** fm = &c.form;
    dlg_add_label(fm, msg_text(MSG(4652)), -1, -1);
    dlg_add_text_list(fm, list, 40, 10, 0, count, 0, nullptr, -1);
    dlg_add_row_break(fm);
    Buttons b = add_buttons(fm, 0, 2);
    // Both buttons break instead of returning, so settle_back runs and the list is freed on each
    // path.
    while (c.turn()) {
        if (c.item == b.cancel) {
            c.cancel();
            break;
        }
        if (c.item == b.back) {
            c.close();
            break;
        }
        c.end_pass(b.cancel);
    }
    settle_back();
    // The rows were built through this one pointer, which stays null for a count of 0; free
    // accepts that.
    std::free(list);
}

// One dialog carries the whole calculation. The variable step is both the index of the load step
// being typed and the number of steps committed, so slots 0 to step - 1 count and slot step is a
// draft.
int calc_bearing_life()
{
    calc_start();
    // p starts with the ball value to agree with x_ball, which is created checked.
    double k1 = 0, k2 = 0, k3 = 0, p = calc_bearing_p_ball, load = 0, total = 0;
    // The arrays are static and keep the numbers of the previous run, so they are zeroed before
    // each use.
    static double q1[BEARING_STEPS], q2[BEARING_STEPS], revs[BEARING_STEPS];
    for (int j = 0; j < BEARING_STEPS; ++j)
        q1[j] = q2[j] = revs[j] = 0;
    int step = 0;
    char v[200];

    CalcForm c(msg_text(MSG(4611)));
    DialogForm** fm = &c.form;
    dlg_add_label(fm, msg_text(MSG(4612)), -1, -1);
    int f_k1 = dlg_add_field(fm, msg_text(MSG(4613)), "", 11, 0, 3, 1, DLG_F_FOCUS, -1);
    int f_k2 = dlg_add_field(fm, msg_text(MSG(4614)), "", 11, 0, 3, 2, 0, -1);
    int f_k3 = dlg_add_field(fm, msg_text(MSG(4615)), "", 11, 0, 3, 3, 0, -1);
    int x_ball = dlg_add_button(fm, 1, "        ", msg_text(MSG(4616)), 0, 0, 2, 1, DLG_F_CHECKED, -1);
    int x_roller = dlg_add_button(fm, 1, "", msg_text(MSG(4617)), 0, 0, 2, 2, 0, -1);
    dlg_add_row_break(fm);
    std::snprintf(v, sizeof v, "%s  %d", msg_text(MSG(4618)), 1);
    int l_step = calc_add_label(fm, v, 5, -1);
    int f_q1 = dlg_add_field(fm, msg_text(MSG(4619)), "", 11, 0, 3, 1, 0, -1);
    int f_q2 = dlg_add_field(fm, msg_text(MSG(4620)), "", 11, 0, 3, 2, 0, -1);
    int f_r = dlg_add_field(fm, msg_text(MSG(4621)), "", 11, 0, 3, 3, 0, -1);
    int b_revs = dlg_add_button(fm, 3, msg_text(MSG(4622)), "", 0, 0, 0, 0, 0, -1);
    int b_next = dlg_add_button(fm, 3, msg_text(MSG(4623)), "", 0, 0, 4, 1, 0, -1);
    int b_new = dlg_add_button(fm, 3, msg_text(MSG(4624)), "", 0, 0, 4, 2, 0, -1);
    int b_list = dlg_add_button(fm, 3, msg_text(MSG(4625)), "", 0, 0, 4, 3, 0, -1);
    int b_equiv = dlg_add_button(fm, 3, msg_text(MSG(4626)), "", 0, 0, 4, 4, 0, -1);
    dlg_add_row_break(fm);
    dlg_add_label(fm, msg_text(MSG(4627)), -1, -1);
    int f_load = dlg_add_field(fm, msg_text(MSG(4628)), "", 11, 0, 2, 1, 0, -1);
    int f_total = dlg_add_field(fm, msg_text(MSG(4629)), "", 11, 0, 2, 2, 0, -1);
    int l_rating = calc_add_label(fm, msg_text(MSG(4630)), 12, -1);
    int b_rating = dlg_add_button(fm, 3, msg_text(MSG(4631)), "", 0, 0, 3, 1, 0, -1);
    int b_back = dlg_add_button(fm, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int b_cancel = dlg_add_button(fm, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);

    // A field read when it or one of the items fires; false stops the pass.
    auto check = [&](int field, int name, int error, double* out, int bounds, int also) {
        // A field that did not fire passes unread, so a chain of checks falls through to the one
        // concerned. When the item in also fires, the whole group is read in turn and the first
        // bad entry takes the focus.
        if (c.item != field && c.item != also)
            return true;
        if (dlg_check_real_field(c.form, c.item, field, msg_text(name), out, msg_text(error), c.text, TINY, 0,
                                 bounds, 1, 0))
            return true;
        c.focus(field);
        return false;
    };
    auto step_label = [&](int number) {
        std::snprintf(v, sizeof v, "%s  %d", msg_text(MSG(4618)), number);
        c.set_label(l_step, v);
    };
    auto empty_step = [&] {
        for (int field : {f_q1, f_q2, f_r})
            c.empty_field(field);
        c.focus(f_q1);
    };
    // Returning true ends the pass with the dialog still running; false is returned only after
    // c.close(), when a sub-dialog was cancelled.
    calc_dialog_loop(c, b_cancel, b_back, [&] {
        int e = c.item;
        if (e == x_ball || e == x_roller) {
            // Both boxes are set on each click, so exactly one stays ticked, even when the ticked
            // one is clicked again.
            c.tick(x_ball, e == x_ball);
            c.tick(x_roller, e == x_roller);
            p = e == x_ball ? calc_bearing_p_ball : calc_bearing_p_roller;
        }
        // The factors are read for b_equiv and the step's values for b_next. The latter go
        // straight into slot step, also when step stands at BEARING_MAX_STEPS, so BEARING_STEPS
        // must be larger than that limit.
        if (!check(f_k1, MSG(4633), MSG(4632), &k1, 1, b_equiv) || !check(f_k2, MSG(4634), MSG(4632), &k2, 0, b_equiv) ||
            !check(f_k3, MSG(4635), MSG(4632), &k3, 1, b_equiv) ||
            !check(f_q1, MSG(4636), MSG(4637), &q1[step], 0, b_next) ||
            !check(f_q2, MSG(4638), MSG(4637), &q2[step], 0, b_next) ||
            !check(f_r, MSG(4640), MSG(4632), &revs[step], 1, b_next))
            return true;
        if (e == b_revs) {
            double r = calc_bearing_revolutions_dialog();
            if (cancelled()) {
                c.close();
                return false;
            }
            // Only the field's text is set here. revs[step] follows when the field fires or b_next
            // is pressed, and then takes the rounded number shown.
            if (r != 0) {
                std::snprintf(v, sizeof v, "%.0f", r);
                c.set_field(f_r, v);
                c.focus(f_r);
            }
        }
        if (e == f_r)
            c.focus(b_next);
        if (e == b_next) {
            // One of the two loads may be 0, as with 0 and 500, but a step whose loads add up to 0
            // is refused and stays a draft.
            if (q1[step] + q2[step] > 0) {
                if (step >= BEARING_MAX_STEPS) {
                    dlg_message(msg_text(MSG(4641)), 0);
                } else {
                    // The label counts from 1 and step has not moved yet: after the first step,
                    // step is 0 and the label must read 2.
                    step_label(step + 2);
                    empty_step();
                    ++step;
                }
            } else {
                dlg_message(msg_text(MSG(4639)), 0);
                c.focus(f_q1);
            }
        }
        // Setting step to 0 is what drops the committed steps; the old numbers stay in the arrays
        // until they are overwritten.
        if (e == b_new) {
            step_label(1);
            empty_step();
            step = 0;
        }
        // The count passed is step, so the draft still in the fields is not listed.
        if (e == b_list && step > 0) {
            calc_bearing_step_list(q1, q2, revs, step);
            if (cancelled()) {
                c.close();
                return false;
            }
        }
        if (e == b_equiv) {
            if (step < 1) {
                dlg_message(msg_text(MSG(4945)), 0);
            } else if (calc_bearing_equivalent(q1, q2, revs, step, k1, k2, k3, p, &load, &total) != -1) {
                // A step whose load k1 k3 Q1 + k2 Q2 is not above 0 has no
                // equivalent load: the factors must change.
                dlg_message(msg_text(MSG(4639)), 0);
                c.focus(f_k2);
            } else {
                // The results go into editable fields, rounded to whole numbers.
                std::snprintf(v, sizeof v, "%.0f", load);
                c.set_field(f_load, v);
                std::snprintf(v, sizeof v, "%.0f", total);
                c.set_field(f_total, v);
                c.focus(f_load);
            }
        }
        // For b_rating both values are read back from the fields, so the rating follows the
        // rounded or hand-typed numbers and can be had without entering any load steps.
        if (!check(f_load, MSG(4642), MSG(4632), &load, 1, b_rating) ||
            !check(f_total, MSG(4643), MSG(4632), &total, 1, b_rating))
            return true;
        if (e == f_total)
            c.focus(b_rating);
        if (e == b_rating) {
            std::snprintf(v, sizeof v, "%s  %.2f", msg_text(MSG(4630)), calc_bearing_rating(load, total, p));
            c.set_label(l_rating, v);
            c.focus(b_back);
        }
        return true;
    });
    return 1;
}
