// The helical spring commands: a spring sized from two working forces and
// the stroke between them; the stresses and a force limit (command 299) or
// the deflections and lengths (command 300).  Each command keeps its inputs
// and options from one run to the next while the program runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "mech/calc/calc_commands.h"
#include "mech/calc/calc_dlg.h"
#include "mech/calc/calc_spring.h"
#include "mech/calc/calc_table.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

namespace {

// One such record lives as long as the program for each of the two commands. The dialog writes
// straight into it, so accepted inputs and options are there again at the next run.
struct SpringCommand {
    SpringInputs in;
    // 0 when the coil diameter is typed, 1 when it is computed; the coil field takes input only at
    // 0.
    int coil_d_mode;
    // Has an effect in the stress command alone: the other dialog has no box for it and asks for
    // the lengths instead.
    int force_limit_on;
};
// Both commands begin with copies of the same start values; after that, a change made in one does
// not reach the other.
SpringCommand stress_command = {calc_spring_start, 0, 0};
SpringCommand length_command = {calc_spring_start, 0, 0};

// The form with the two buttons of the spring's small dialogs under what
// add put into it; closes on 3792 (with inp_back as back_result) and on
// 3793.  Returns the picked list entry, or -1.
template <class Add>
int small_dialog(const char* title, bool back_steps_back, Add add)
{
    CalcForm c(title);
    int list = add(&c.form);
    dlg_add_row_break(&c.form);
    int back = dlg_add_button(&c.form, 3, msg_text(MSG(3792)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int cancel = dlg_add_button(&c.form, 3, msg_text(MSG(3793)), "", 0, 0, 2, 2, 0, -1);
    // Both flags are preset so that what they say after the loop comes from this dialog and not
    // from a state left by the caller.
    inp_back = 0;
    sys_go_on = 1;
    int picked = -1;
    while (c.turn()) {
        if (c.item == -1)
            continue;
        if (c.item == back) {
            inp_back = 1;
            break;
        }
        if (c.item == cancel) {
            sys_go_on = 0;
            break;
        }
        // add returns -1 when the form has no pick list, and list >= 0 keeps that case out. A
        // negative c.value is no pick either, so the dialog stays open.
        if (list >= 0 && c.item == list && c.value >= 0) {
            picked = c.value;
            break;
        }
    }
    c.close();
    if (picked >= 0)
        return picked;
    if (inp_back) {
        // Back: the calculation goes on.
        inp_back = back_steps_back ? 1 : 0;
        // With back_steps_back, Back leaves inp_back 1 and sys_go_on 0, while Cancel leaves both
        // 0, so a caller can tell the two apart. Without it, Back leaves inp_back 0 and sys_go_on
        // 1, as if the box had just been read and closed.
        sys_go_on = back_steps_back ? 0 : 1;
    } else {
        sys_go_on = 0;
    }
    return -1;
}

} // namespace

// The text list is for reading: the lambda returns -1, so no click in it counts as a pick, and
// Back lets the calling dialog go on. Cancel leaves sys_go_on 0, which the caller has to heed.
void calc_spring_show_list(const char* lines, int width, int rows, int first, int count, const char* title)
{
    small_dialog(title, false, [&](DialogForm** fm) {
        dlg_add_text_list(fm, lines, width, rows, first, count, 0, nullptr, -1);
        return -1;
    });
}

void calc_spring_message(const char* title, const char* text)
{
    char head[64];
    // At most 58 bytes of the title, the colon and the closing null take 60 of the 64 bytes, so a
    // long title is cut but the colon stays.
    std::snprintf(head, sizeof head, "%.58s:", title);
    small_dialog(title, false, [&](DialogForm** fm) {
        dlg_add_label(fm, head, -1, -1);
        dlg_add_text(fm, text, 60, -1);
        return -1;
    });
}

// On 1 the caller owns *rows and frees it with calc_table_free. On 0 the user has already seen a
// message, and *rows is null and *count 0.
int calc_spring_read_diameters(double** rows, int* count, const char* name)
{
    char path[SYS_DIR_SIZE], text[200];
    // The result needs no test here: a path that is too long comes back empty, and calc_table_load
    // reports an empty path as CALC_TABLE_NO_FILE.
    calc_data_path(path, name);
    int status = calc_table_load(path, calc_read_reals, rows, count);
    if (status == CALC_TABLE_OK)
        return 1;
    if (status == CALC_TABLE_NO_MEMORY)
        std::snprintf(text, sizeof text, "%s", msg_text(MSG(4274)));
    else
        msg_format(text, sizeof text, status == CALC_TABLE_NO_FILE ? MSG(4273) : MSG(4275), "s", name);
    calc_spring_message(msg_text(MSG(4272)), text);
    return 0;
}

// Needs count of at least 1, because rows[0] is returned when nothing was picked; a table that
// calc_table_load accepted has at least one row. The returned number does not tell a pick from
// Back or Cancel, so the caller must look at inp_back and sys_go_on before using it.
double calc_spring_choose_diameter(const double* rows, int count, int visible, const char* title, const char* label)
{
    char* list = nullptr;
    for (int i = 0; i < count; ++i) {
        char entry[40];
        // The six digits of %g are for display; the value returned is taken from rows by index and
        // keeps its full precision.
        std::snprintf(entry, sizeof entry, "%g", rows[i]);
        dlg_strlist_add(&list, i, entry);
    }
    int picked = small_dialog(title, true, [&](DialogForm** fm) {
        return dlg_add_choice_list(fm, list, label, 30, visible, 0, count, 0, 1, 1, -1);
    });
    std::free(list);
    return picked >= 0 && picked < count ? rows[picked] : rows[0];
}

namespace {

// The spring dialog of one command; lengths: command 300.
void spring_command(SpringCommand& s, bool lengths)
{
    calc_start();
    int title = lengths ? MSG(4249) : MSG(4229);
    CalcForm c(msg_text(title));
    DialogForm** fm = &c.form;
    char fname[SYS_DIR_SIZE], v[64];
    std::snprintf(fname, sizeof fname, "%s%s", sys_data_dir, lengths ? "ext_spring.dwb" : "ten_spring.dwb");
    int picture = dlg_add_picture(fm, fname, 35, 29, 0, 1, 0, -1);
    if (picture >= 0)
        dlg_set_item_column(c.form, picture, 1);

    struct Input {
        int label;
        double* value;
    };
    // The order here is the order of the fields on the form. There are ten entries, the size of
    // field and target below, so a new input needs both arrays enlarged.
    Input inputs[] = {{MSG(4230), &s.in.force2},      {MSG(4231), &s.in.force1},    {MSG(4232), &s.in.tau_perm},
                      {MSG(4233), &s.in.safety},      {MSG(4237), &s.in.stroke},    {MSG(4238), &s.in.shear_mod},
                      {MSG(4239), &s.in.extra_coils}, {MSG(4248), &s.in.end_corr},  {MSG(4235), &s.in.coil_d},
                      {MSG(4234), &s.in.wire_d}};
    int field[10], fields = 0, f_coil = -1, f_wire = -1;
    double* target[10];
    for (const Input& in : inputs) {
        if (in.label == MSG(4248) && !lengths)
            continue;
        std::snprintf(v, sizeof v, "%g", *in.value);
        field[fields] = dlg_add_field(fm, msg_text(in.label), v, 10, 0, 0, 0, 0, -1);
        target[fields] = in.value;
        // The two fields are found by the address of their value, not by position: the coil
        // diameter is at index 8 in command 300 but at 7 in command 299, where the end correction
        // is skipped.
        if (in.value == &s.in.coil_d) f_coil = field[fields];
        if (in.value == &s.in.wire_d) f_wire = field[fields];
        ++fields;
    }
    int b_wire = dlg_add_button(fm, 3, msg_text(MSG(4276)), "", 0, 0, 0, 0, 0, -1);
    dlg_add_label(fm, msg_text(MSG(4241)), -1, -1);
    int r_given = dlg_add_button(fm, 2, "", msg_text(MSG(4242)), 0, 0, 2, 1, 0, -1);
    int r_computed = dlg_add_button(fm, 2, "", msg_text(MSG(4243)), 0, 0, 2, 2, 0, -1);
    int x_limit = -1;
    if (!lengths) {
        dlg_add_label(fm, " ", -1, -1);
        x_limit = dlg_add_button(fm, 2, "", msg_text(MSG(4247)), 0, 0, 0, 0, 0, -1);
    }
    dlg_add_row_break(fm);
    int b_calc = dlg_add_button(fm, 3, msg_text(MSG(4246)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    int b_back = dlg_add_button(fm, 3, msg_text(MSG(3792)), "", 0, 0, 3, 2, 0, -1);
    int b_cancel = dlg_add_button(fm, 3, msg_text(MSG(3793)), "", 0, 0, 3, 3, 0, -1);

    // Ticks and enabling follow s, so the options kept from the last run show correctly as soon as
    // the dialog opens.
    auto refresh = [&] {
        c.tick(r_given, s.coil_d_mode == 0);
        c.tick(r_computed, s.coil_d_mode == 1);
        if (x_limit >= 0)
            c.tick(x_limit, s.force_limit_on != 0);
        c.enable(f_wire, true);
        c.enable(f_coil, s.coil_d_mode == 0);
    };
    refresh();
    while (c.turn()) {
        int e = c.item;
        // Both buttons leave before the fields are read, so text changed since the last reading is
        // dropped. Cancel also sets inp_break.
        if (e == b_back || e == b_cancel) {
            if (e == b_cancel) {
                sys_go_on = 0;
                inp_break = 1;
            }
            c.close();
            break;
        }
        bool read_ok = e != -1;
        // Reading stops at the first field that does not parse. Fields before it are already
        // stored in s, those after it keep their old values, and the fired item is not acted on.
        for (int i = 0; i < fields && read_ok; ++i) {
            char text[DLG_TEXT_SIZE];
            dlg_get_value(c.form, nullptr, text, DLG_WHAT_TEXT, field[i]);
            double value;
            if (dlg_parse_real(text, &value, msg_text(MSG(4249))) != 0)
                read_ok = false;
            else
                *target[i] = value;
        }
        if (read_ok) {
            if (e == b_wire) {
                double* rows = nullptr;
                int count = 0;
                if (calc_spring_read_diameters(&rows, &count, "spring_diam.dat")) {
                    double d = calc_spring_choose_diameter(rows, count, 10, msg_text(MSG(4249)), msg_text(MSG(4277)));
                    // Back in the diameter list: the flags are put back so that this dialog goes
                    // on, and the wire diameter stays as it was.
                    if (inp_back && !sys_go_on) {
                        sys_go_on = 1;
                        inp_back = 0;
                    } else if (sys_go_on) {
                        // Cancel in the list changes nothing; the
                        // dialog closes at the end of the pass.
                        s.in.wire_d = d;
                        std::snprintf(v, sizeof v, "%g", d);
                        c.set_field(f_wire, v);
                    }
                    calc_table_free(&rows, &count);
                }
            }
            // e is not -1 here because read_ok would be false, so the -1 that x_limit holds in
            // command 300 cannot match.
            if (e == x_limit)
                s.force_limit_on = !s.force_limit_on;
            if (e == r_given || e == r_computed)
                s.coil_d_mode = e == r_computed;
            if (e == b_calc) {
                SpringResult r;
                int extras = lengths ? SPRING_LENGTHS : s.force_limit_on ? SPRING_FORCE_LIMIT : 0;
                calc_spring_compute(&s.in, s.coil_d_mode, extras, &r);
                // A computed coil diameter has to go into its field as well: the next pass reads
                // all fields back into s.in and would otherwise restore the old number.
                if (r.valid && r.coil_computed) {
                    std::snprintf(v, sizeof v, "%g", s.in.coil_d);
                    c.set_field(f_coil, v);
                }
                char lines[SPRING_MAX_LINES][SPRING_LINE_SIZE];
                int n = calc_spring_result_lines(&r, lines);
                char* list = nullptr;
                // The list is made as wide as its longest line: lines of 20, 34 and 28 bytes give
                // 34.
                int width = 0;
                for (int i = 0; i < n; ++i) {
                    dlg_strlist_add(&list, i, lines[i]);
                    int len = (int)std::strlen(lines[i]);
                    if (len > width)
                        width = len;
                }
                calc_spring_show_list(list, width, 20, 0, n, msg_text(title));
                std::free(list);
            }
        }
        refresh();
        // Focus moves on only after an entry in a field, and only if the whole form could be read.
        if (read_ok)
            for (int i = 0; i < fields; ++i)
                if (e == field[i]) {
                    dlg_focus_next_field(c.form, 1);
                    break;
                }
        c.end_pass(b_back);
    }
}

} // namespace

void calc_spring_ten()
{
    spring_command(stress_command, false);
}

void calc_spring_ext()
{
    spring_command(length_command, true);
}
