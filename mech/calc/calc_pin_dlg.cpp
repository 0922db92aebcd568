// The cross pin joint: surface pressure in the bore and shear of the pin
// under a transverse force.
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

// Lower limit of all five inputs: a zero is refused, so the divisions by s and d have a divisor
// above zero.
const double TINY = 1e-10;

// State of one run of the dialog. A table row is a bare diameter, so a choice from the table just
// fills the field f_d, and d gets its value when that field is tested. table_used tells whether
// the diameter is picked from the list or typed.
struct PinJoint : CalcJointTable<double> {
    double force = 0, pa = 0, ta = 0, d = 0, s = 0;
    int table_used = 1, table_index = 0;

    int f_force, f_pa, f_ta, f_d, f_s, f_verdict_p, f_verdict_t;
    int b_table, b_diameter, b_calc, b_back, b_cancel;
    int l_name, l_pressure, l_safety_p, l_shear, l_safety_t;

    PinJoint() : CalcJointTable(MSG(4481), MSG(4480), calc_pin_read_rows) {}
    int load(int index) { return load_file(calc_pin_tables[index]); }

    void build(CalcForm& c);
    void handle(CalcForm& c);
    void choose_table(CalcForm& c);
    void choose_diameter(CalcForm& c);
    int test(CalcForm& c, int field);
};

void PinJoint::build(CalcForm& c)
{
    DialogForm** fm = &c.form;
    char fname[SYS_DIR_SIZE];
    dlg_add_label(fm, msg_text(MSG(4449)), -1, -1);
    b_table = dlg_add_button(fm, 3, msg_text(MSG(4450)), "", 0, 0, 0, 0, 0, -1);
    f_force = dlg_add_field(fm, msg_text(MSG(4451)), "", 9, 0, 0, 0, DLG_F_FOCUS, -1);
    f_pa = dlg_add_field(fm, msg_text(MSG(4452)), "", 9, 0, 0, 0, 0, -1);
    f_ta = dlg_add_field(fm, msg_text(MSG(4453)), "", 9, 0, 0, 0, 0, -1);
    // Disabled at the start to agree with table_used = 1; choose_table frees it when no table is
    // used.
    f_d = dlg_add_field(fm, msg_text(MSG(4454)), "", 9, 0, 0, 0, DLG_F_DISABLED, -1);
    f_s = dlg_add_field(fm, msg_text(MSG(4455)), "", 9, 0, 0, 0, 0, -1);
    b_diameter = dlg_add_button(fm, 3, msg_text(MSG(4456)), "", 0, 0, 0, 0, 0, -1);
    dlg_add_row_break(fm);
    dlg_add_label(fm, msg_text(MSG(4457)), -1, -1);
    f_verdict_p = dlg_add_field(fm, "", "", 18, 0, 0, 0, DLG_F_DISABLED, -1);
    l_pressure = calc_add_label(fm, msg_text(MSG(4459)), 12, -1);
    l_safety_p = calc_add_label(fm, msg_text(MSG(4460)), 12, -1);
    b_calc = dlg_add_button(fm, 3, msg_text(MSG(4458)), "", 0, 0, 0, 0, 0, -1);

    std::snprintf(fname, sizeof fname, "%spin.dwb", sys_data_dir);
    c.right(dlg_add_picture(fm, fname, 32, 13, 0, 1, 0, -1), b_table);
    l_name = dlg_add_label(fm, table_name, 35, -1);
    c.right(l_name);
    f_verdict_t = dlg_add_field(fm, "", "", 18, 0, 0, 0, DLG_F_DISABLED, -1);
    c.right(f_verdict_t, f_verdict_p);
    l_shear = calc_add_label(fm, msg_text(MSG(4463)), 12, -1);
    c.right(l_shear, l_pressure);
    l_safety_t = calc_add_label(fm, msg_text(MSG(4464)), 12, -1);
    c.right(l_safety_t, l_safety_p);
    b_back = dlg_add_button(fm, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, 0, -1);
    b_cancel = dlg_add_button(fm, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    c.right(b_back, b_calc);
    c.right(b_cancel);
}

// One place for the test of each input, shared by leaving a field and by the calculation, so both
// apply the same limits. An item that is not one of the five inputs counts as passed.
int PinJoint::test(CalcForm& c, int field)
{
    const char* fail = msg_text(MSG(4465));
    if (field == f_force) return calc_test_real(c, f_force, MSG(4466), &force, fail, TINY, 0, 1);
    if (field == f_pa) return calc_test_real(c, f_pa, MSG(4467), &pa, fail, TINY, 0, 1);
    if (field == f_ta) return calc_test_real(c, f_ta, MSG(4468), &ta, fail, TINY, 0, 1);
    // With a table the field itself is disabled, so the call also names the button through which a
    // diameter can be picked.
    if (field == f_d) return calc_test_real(c, f_d, MSG(4469), &d, fail, TINY, 0, 1, table_used ? b_diameter : -1);
    if (field == f_s) return calc_test_real(c, f_s, MSG(4470), &s, fail, TINY, 0, 1);
    return 1;
}

void PinJoint::choose_table(CalcForm& c)
{
    // Six entries stand against five names in calc_pin_tables, so the entry without a file must
    // have a dash in its name: it is caught below before table_index reaches the array.
    if (calc_choose_table(MSG(4471), MSG_SPAN(4472, 6), 6, 35, 6, &table_index, table_name) == CALC_LIST_CANCEL) {
        c.close();
        return;
    }
    if (std::strchr(table_name, '-')) {
        table_used = 0;
        c.enable(f_d, true);
        c.enable(b_diameter, false);
    } else {
        // Loading comes before the changes to the fields, so after a failure the diameter and the
        // state of the controls remain.
        if (!reload(c, calc_pin_tables[table_index]))
            return;
        table_used = 1;
        // A diameter from the former table need not exist in the new one, so the user has to pick
        // again.
        c.empty_field(f_d);
        c.enable(f_d, false);
        c.enable(b_diameter, true);
    }
    c.focus(f_force);
    c.set_label(l_name, table_name);
}

void PinJoint::choose_diameter(CalcForm& c)
{
    // The entries follow the order of rows, so the index picked is also the row's index. Each
    // entry is limited to 80 characters, closing zero included.
    int picked = calc_choose_row(MSG(4478), MSG(4479), count, 6,
                                 [&](int i, char* entry) { std::snprintf(entry, 80, "%5.1f", rows[i]); });
    // A negative result means that nothing was picked; the field then keeps the diameter it had.
    if (picked < 0)
        return;
    char v[32];
    std::snprintf(v, sizeof v, "%.1f", rows[picked]);
    // Just the text is set here. The calculation reads it back through test, so the diameter used
    // is the one shown, with one decimal.
    c.set_field(f_d, v);
    c.focus(b_calc);
}

void PinJoint::handle(CalcForm& c)
{
    int e = c.item;
    if (e == b_table) {
        choose_table(c);
    } else if (e == b_diameter) {
        choose_diameter(c);
    } else if (e == f_force || e == f_pa || e == f_ta || e == f_d) {
        test(c, e);
    } else if (e == f_s) {
        // The next step depends on the mode: with a table the diameter still has to be picked,
        // otherwise it has been typed and the calculation can follow.
        if (test(c, e))
            c.focus(table_used ? b_diameter : b_calc);
    } else if (e == b_calc) {
        // The members are refreshed from all five fields before anything is computed, and the
        // first refusal ends the step with the former results still shown.
        for (int field : {f_force, f_pa, f_ta, f_d, f_s})
            if (!test(c, field))
                return;
        CalcCheck pressure = {l_pressure, MSG(4459), l_safety_p, MSG(4460), f_verdict_p, MSG(4461), MSG(4462), 2};
        CalcCheck shear = {l_shear, MSG(4463), l_safety_t, MSG(4464), f_verdict_t, MSG(4461), MSG(4462), 2};
        // Both checks use the same force and diameter but have their own limits and verdicts. For
        // a force of 1000, s = 10 and d = 5 the pressure is 1000 / 50 = 20 against pa, and the
        // shear 4000 / (pi * 25) = 50.9 against ta.
        calc_show_check(c, pressure, calc_pin_pressure(force, s, d), pa);
        calc_show_check(c, shear, calc_pin_shear(force, d), ta);
        c.focus(b_back);
    }
}

} // namespace

void calc_pin_joint()
{
    // A new object for each call, so no input is carried over from an earlier run. The message
    // passed last is the first entry of the table list, in step with table_index = 0.
    PinJoint p;
    calc_run_joint(p, MSG(4448), 0, MSG(4472));
}
