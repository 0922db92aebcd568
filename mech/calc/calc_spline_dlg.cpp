// The straight-sided spline joint: the minimum hub length for a torque, the
// flank pressure at a hub length and the torsion stress of the shaft.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "mech/calc/calc_commands.h"
#include "mech/calc/calc_dlg.h"
#include "mech/calc/calc_joint.h"
#include "mech/calc/calc_table.h"

namespace {

// Keeps limits strict: added to a lower limit or taken from an upper one, it shuts out the limit
// itself.
const double TINY = 1e-10;

// The dialog's state and its reactions. A size reaches the numbers by way of the form: choose_size
// writes a table row into the fields, and test reads d, D, f and n back from them. Typed and
// tabulated sizes thus pass the same checks before any calculation.
struct SplineJoint : CalcJointTable<SplineRow> {
    double torque = 0, pa = 0, ta = 0, d = 0, D = 0, f = 0, length = 0;
    int32_t n = 0;
    // series counts from 1, as the file names do, while the list in choose_series counts from 0.
    // table_used = 1 matches the size fields that build adds disabled.
    int table_used = 1, series = 1;

    int f_torque, f_pa, f_ta, f_d, f_D, f_f, f_n, f_length, f_verdict_p, f_verdict_t;
    int b_series, b_size, b_length, b_calc, b_back, b_cancel;
    int l_series, l_pressure, l_safety_p, l_torsion, l_safety_t;

    SplineJoint() : CalcJointTable(MSG(4437), MSG(4436), calc_spline_read_rows) {}
    // The series' file: the catalogue's base name, "_", the series number.
    static void file_of(char* name, int number) { std::snprintf(name, 64, "%s_%d.dat", msg_text(MSG(4429)), number); }
    // number is a series number from 1, so 2 loads the file whose name ends in _2.dat.
    int load(int number)
    {
        char name[64];
        file_of(name, number);
        return load_file(name);
    }

    void build(CalcForm& c);
    void handle(CalcForm& c);
    void choose_series(CalcForm& c);
    void choose_size(CalcForm& c);
    int test(CalcForm& c, int field);
    int test_all(CalcForm& c, bool for_result);
};

// The left column is added first. The right one refers back to its items through c.right, as with
// the length field and f_n, so those numbers must exist by then.
void SplineJoint::build(CalcForm& c)
{
    DialogForm** fm = &c.form;
    char fname[SYS_DIR_SIZE];
    dlg_add_label(fm, msg_text(MSG(4397)), -1, -1);
    l_series = dlg_add_label(fm, table_name, 9, -1);
    b_series = dlg_add_button(fm, 3, msg_text(MSG(4398)), "", 0, 0, 0, 0, 0, -1);
    dlg_attach_label(fm, l_series, b_series);
    f_torque = dlg_add_field(fm, msg_text(MSG(4399)), "", 9, 0, 0, 0, DLG_F_FOCUS, -1);
    f_pa = dlg_add_field(fm, msg_text(MSG(4400)), "", 9, 0, 0, 0, 0, -1);
    f_ta = dlg_add_field(fm, msg_text(MSG(4401)), "", 9, 0, 0, 0, 0, -1);
    f_d = dlg_add_field(fm, msg_text(MSG(4402)), "", 9, 0, 0, 0, DLG_F_DISABLED, -1);
    f_D = dlg_add_field(fm, msg_text(MSG(4403)), "", 9, 0, 0, 0, DLG_F_DISABLED, -1);
    f_f = dlg_add_field(fm, msg_text(MSG(4404)), "", 9, 0, 0, 0, DLG_F_DISABLED, -1);
    f_n = dlg_add_field(fm, msg_text(MSG(4405)), "", 9, 0, 0, 0, DLG_F_DISABLED, -1);
    b_size = dlg_add_button(fm, 3, msg_text(MSG(4406)), "", 0, 0, 0, 0, 0, -1);
    dlg_add_row_break(fm);
    int l_results = dlg_add_label(fm, msg_text(MSG(4407)), -1, -1);
    f_verdict_p = dlg_add_field(fm, "", "", 20, 0, 0, 0, DLG_F_DISABLED, -1);
    l_pressure = calc_add_label(fm, msg_text(MSG(4411)), 12, -1);
    l_safety_p = calc_add_label(fm, msg_text(MSG(4942)), 12, -1);
    b_calc = dlg_add_button(fm, 3, msg_text(MSG(4408)), "", 0, 0, 0, 0, 0, -1);

    std::snprintf(fname, sizeof fname, "%ssplineway.dwb", sys_data_dir);
    c.right(dlg_add_picture(fm, fname, 32, 13, 0, 1, 0, -1), l_series);
    f_length = dlg_add_field(fm, msg_text(MSG(4409)), "", 9, 0, 0, 0, 0, -1);
    c.right(f_length, f_n);
    b_length = dlg_add_button(fm, 3, msg_text(MSG(4410)), "", 0, 0, 0, 0, 0, -1);
    c.right(b_length, b_size);
    f_verdict_t = dlg_add_field(fm, "", "", 20, 0, 0, 0, DLG_F_DISABLED, -1);
    c.right(f_verdict_t, f_verdict_p);
    l_torsion = calc_add_label(fm, msg_text(MSG(4414)), 12, -1);
    c.right(l_torsion, l_pressure);
    l_safety_t = calc_add_label(fm, msg_text(MSG(4943)), 12, -1);
    c.right(l_safety_t, l_safety_p);
    b_back = dlg_add_button(fm, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, 0, -1);
    b_cancel = dlg_add_button(fm, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    c.right(b_back, b_calc);
    c.right(b_cancel);
    (void)l_results;
}

// One field's test; a failure puts the focus on the field, or for the
// size's fields while a table is used on the size button (d) or nowhere new.
int SplineJoint::test(CalcForm& c, int field)
{
    const char* fail = msg_text(MSG(4417));
    // With a table the size fields are disabled and cannot usefully take the focus after a
    // failure, so it is kept where it is.
    int keep = table_used ? CALC_FOCUS_KEEP : -1;
    if (field == f_torque) return calc_test_real(c, f_torque, MSG(4418), &torque, fail, TINY, 0, 1);
    if (field == f_pa) return calc_test_real(c, f_pa, MSG(4419), &pa, fail, TINY, 0, 1);
    if (field == f_ta) return calc_test_real(c, f_ta, MSG(4420), &ta, fail, TINY, 0, 1);
    // A missing d means that no size has been picked, so with a table the focus goes to the size
    // button.
    if (field == f_d) return calc_test_real(c, f_d, MSG(4421), &d, fail, TINY, 0, 1, table_used ? b_size : -1);
    if (field == f_D)
        return calc_test_real(c, f_D, MSG(4423), &D, msg_text(MSG(4422)), d + TINY, 0, 1, keep);
    // f must stay below (D - d) / 4, which keeps (D - d) / 2 - 2 f above zero. For d = 28 and D =
    // 34 the limit is 6 / 4 = 1.5, so 0.4 passes and 1.5 does not. Both diameters are read from
    // the members, so they must be tested before f.
    if (field == f_f)
        return calc_test_real(c, f_f, MSG(4425), &f, msg_text(MSG(4424)), TINY, (D - d) / 4 - TINY, 3, keep);
    if (field == f_n) return calc_test_int(c, f_n, MSG(4426), &n, fail, 1, keep);
    if (field == f_length) return calc_test_real(c, f_length, MSG(4427), &length, fail, TINY, 0, 1);
    return 1;
}

// The fields in their order: for the length T, pa, d, D, f, n; for the
// result also ta and L.
int SplineJoint::test_all(CalcForm& c, bool for_result)
{
    if (!test(c, f_torque) || !test(c, f_pa))
        return 0;
    if (for_result && !test(c, f_ta))
        return 0;
    if (!test(c, f_d) || !test(c, f_D) || !test(c, f_f) || !test(c, f_n))
        return 0;
    // The length is no condition for the length button, which is there to fill that field.
    return !for_result || test(c, f_length);
}

void SplineJoint::choose_series(CalcForm& c)
{
    // The list works with an index from 0: series 3 goes in as 2, and a returned 0 becomes series
    // 1 below.
    int index = series - 1;
    if (calc_choose_table(MSG(4428), MSG_SPAN(4430, 4), 4, 8, 4, &index, table_name) == CALC_LIST_CANCEL) {
        c.close();
        return;
    }
    series = index + 1;
    const int size_fields[] = {f_d, f_D, f_f, f_n};
    // As the text has a hyphen, this entry means a size typed by hand: the four fields open, the
    // size button closes and no file is read.
    if (std::strchr(table_name, '-')) {
        table_used = 0;
        for (int field : size_fields)
            c.enable(field, true);
        c.enable(b_size, false);
    } else {
        char name[64];
        file_of(name, series);
        // Loaded before table_used and the fields change; on failure the size fields keep their
        // state.
        if (!reload(c, name))
            return;
        table_used = 1;
        // The old size belongs to another series or was typed by hand, so it is emptied and a new
        // one must be picked from the rows just loaded.
        for (int field : size_fields) {
            c.empty_field(field);
            c.enable(field, false);
        }
        c.enable(b_size, true);
    }
    c.focus(f_torque);
    c.set_label(l_series, table_name);
}

void SplineJoint::choose_size(CalcForm& c)
{
    // An entry shows n, d and D in fixed widths so that the rows line up: 8, 32 and 36 give " 8 x
    // 32 x  36". picked is the index into rows.
    int picked = calc_choose_row(MSG(4434), MSG(4435), count, 15, [&](int i, char* entry) {
        std::snprintf(entry, 80, "%2d x %3.0f x %3.0f", (int)rows[i].n, rows[i].d, rows[i].D);
    });
    if (picked < 0)
        return;   // the dialog closes at the end of the pass
    const SplineRow& row = rows[picked];
    char v[32];
    // The fields take d and D without decimals and f with one. test reads these texts later, so
    // the calculation uses the rounded values shown and not the row itself.
    std::snprintf(v, sizeof v, "%.0f", row.d);
    c.set_field(f_d, v);
    std::snprintf(v, sizeof v, "%.0f", row.D);
    c.set_field(f_D, v);
    std::snprintf(v, sizeof v, "%.1f", row.f);
    c.set_field(f_f, v);
    std::snprintf(v, sizeof v, "%d", (int)row.n);
    c.set_field(f_n, v);
    // With the size complete, the hub length is the next thing to work out.
    c.focus(b_length);
}

void SplineJoint::handle(CalcForm& c)
{
    int e = c.item;
    char v[200];
    if (e == b_series) {
        choose_series(c);
    } else if (e == b_size) {
        choose_size(c);
    } else if (e == f_torque || e == f_pa || e == f_d || e == f_D || e == f_f) {
        // These fields are checked on Enter without choosing a next focus here; their results wait
        // in the members for the buttons.
        test(c, e);
    } else if (e == f_ta || e == f_n) {
        // After ta a table leads to the size button, while without one the focus is not moved.
        // After n, which is typed when no table is used, it goes to the length button.
        if (test(c, e) && (e == f_n || table_used))
            c.focus(table_used ? b_size : b_length);
    } else if (e == f_length) {
        if (test(c, e))
            c.focus(b_calc);
    } else if (e == b_length) {
        // Tested without ta and the length, which this step does not use; a length typed earlier
        // is overwritten.
        if (!test_all(c, false))
            return;
        length = calc_spline_length(torque, d, D, f, n, pa);
        // The calculation reads the length back from the field, so it works with these three
        // decimals, or with a longer hub the user types instead.
        std::snprintf(v, sizeof v, "%.3f", length);
        c.set_field(f_length, v);
        c.focus(b_calc);
    } else if (e == b_calc) {
        if (!test_all(c, true))
            return;
        // Two separate checks with their own labels and verdict fields: the flank pressure against
        // pa and the shaft's torsion against ta. One may hold while the other fails.
        CalcCheck pressure = {l_pressure, MSG(4411), l_safety_p, MSG(4942), f_verdict_p, MSG(4412), MSG(4413), 2};
        CalcCheck torsion = {l_torsion, MSG(4414), l_safety_t, MSG(4943), f_verdict_t, MSG(4415), MSG(4416), 3};
        calc_show_check(c, pressure, calc_spline_pressure(torque, d, D, f, n, length), pa);
        // The torsion depends on the torque and the smaller diameter d alone, so a longer hub
        // lowers no torsion stress.
        calc_show_check(c, torsion, calc_spline_torsion(torque, d), ta);
        c.focus(b_back);
    }
}

} // namespace

void calc_spline_joint()
{
    SplineJoint s;
    // The 1 agrees with the starting value of series, as the series files are numbered from 1.
    calc_run_joint(s, MSG(4396), 1, MSG(4430));
}
