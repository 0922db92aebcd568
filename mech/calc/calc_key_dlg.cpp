// The parallel key joint: the minimum key length for a torque, the next
// standard length of the key table and the surface pressure on the keys.
#include <cstdio>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "mech/calc/calc_commands.h"
#include "mech/calc/calc_dlg.h"
#include "mech/calc/calc_joint.h"
#include "mech/calc/calc_table.h"

namespace {

// Used as the lower limit of the inputs that must be above zero, which keeps zero out of the
// divisors of the key formulas.
const double TINY = 1e-10;

// State of one run of the dialog. The numbers hold what was last taken from the fields, and d = 0
// means that no diameter has been entered yet. While table_used is set, b and h come from
// rows[row]; otherwise they are inputs of their own. The f_, b_ and l_ members are the item
// numbers given out by build, with which handle compares the item that was used.
struct KeyJoint : CalcJointTable<KeyRow> {
    double torque = 0, d = 0, pa = 0, b = 0, h = 0, length = 0;
    int32_t keys = 0;
    int table_used = 1, table_index = 0, row = -1;

    int f_torque, f_d, f_pa, f_b, f_h, f_keys, f_length, f_verdict;
    int b_table, b_length, b_standard, b_calc, b_back, b_cancel;
    int l_name, l_pressure, l_safety;

    KeyJoint() : CalcJointTable(MSG(4312), MSG(4311), calc_key_read_rows) {}
    int load(int index) { return load_file(calc_key_tables[index]); }

    void build(CalcForm& c);
    void handle(CalcForm& c);
    void choose_table(CalcForm& c);
    int test_d(CalcForm& c);
    int test_common(CalcForm& c, bool with_length);
    void show_row_values(CalcForm& c);
};

void KeyJoint::build(CalcForm& c)
{
    DialogForm** f = &c.form;
    char fname[SYS_DIR_SIZE];
    dlg_add_label(f, msg_text(MSG(4279)), -1, -1);
    b_table = dlg_add_button(f, 3, msg_text(MSG(4280)), "", 0, 0, 0, 0, 0, -1);
    f_torque = dlg_add_field(f, msg_text(MSG(4281)), "", 9, 0, 0, 0, DLG_F_FOCUS, -1);
    f_d = dlg_add_field(f, msg_text(MSG(4282)), "", 9, 0, 0, 0, 0, -1);
    f_pa = dlg_add_field(f, msg_text(MSG(4283)), "", 9, 0, 0, 0, 0, -1);
    // Width and height start disabled to agree with table_used = 1; choose_table changes the
    // fields and the flag together.
    f_b = dlg_add_field(f, msg_text(MSG(4284)), "", 9, 0, 0, 0, DLG_F_DISABLED, -1);
    f_h = dlg_add_field(f, msg_text(MSG(4285)), "", 9, 0, 0, 0, DLG_F_DISABLED, -1);
    f_keys = dlg_add_field(f, msg_text(MSG(4286)), "", 9, 0, 0, 0, 0, -1);
    dlg_add_row_break(f);
    int l_length = dlg_add_label(f, msg_text(MSG(4287)), -1, -1);
    f_length = dlg_add_field(f, msg_text(MSG(4288)), "", 9, 0, 0, 0, 0, -1);
    b_length = dlg_add_button(f, 3, msg_text(MSG(4289)), "", 0, 0, 2, 1, 0, -1);
    b_standard = dlg_add_button(f, 3, msg_text(MSG(4290)), "", 0, 0, 2, 2, 0, -1);

    std::snprintf(fname, sizeof fname, "%skey.dwb", sys_data_dir);
    c.right(dlg_add_picture(f, fname, 30, 12, 0, 1, 0, -1), b_table);
    l_name = dlg_add_label(f, table_name, 35, -1);
    c.right(l_name);
    l_pressure = calc_add_label(f, msg_text(MSG(4291)), 12, -1);
    c.right(l_pressure, l_length);
    f_verdict = dlg_add_field(f, "", "", 18, 0, 0, 0, DLG_F_DISABLED, -1);
    c.right(f_verdict, f_length);
    l_safety = calc_add_label(f, msg_text(MSG(4940)), 12, -1);
    c.right(l_safety);
    b_calc = dlg_add_button(f, 3, msg_text(MSG(4294)), "", 0, 0, 3, 1, 0, -1);
    b_back = dlg_add_button(f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    b_cancel = dlg_add_button(f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    c.right(b_calc);
    c.right(b_back);
    c.right(b_cancel);
}

// The fields show one decimal, but the calculation goes on with the full b and h of the row.
void KeyJoint::show_row_values(CalcForm& c)
{
    char v[32];
    std::snprintf(v, sizeof v, "%.1f", b);
    c.set_field(f_b, v);
    std::snprintf(v, sizeof v, "%.1f", h);
    c.set_field(f_h, v);
}

// The shaft diameter: above 0, or with a table within the table's range and
// in one of its rows, whose key section it takes.
int KeyJoint::test_d(CalcForm& c)
{
    const char* fail = msg_text(MSG(4295));
    if (!table_used)
        return calc_test_real(c, f_d, MSG(4297), &d, fail, TINY, 0, 1);
    // The message names the whole span of the table, from the first row's lower limit to the last
    // row's upper one, so the rows have to stand in ascending order.
    char range[200];
    std::snprintf(range, sizeof range, "%s (%s %.1f %s %.1f)", msg_text(MSG(4303)), msg_text(MSG(4304)),
                  rows[0].d_from, msg_text(MSG(4305)), rows[count - 1].d_to);
    // TINY is added because a row does not include its lower limit: with a table starting at 6, a
    // diameter of exactly 6 is refused here.
    if (!calc_test_real(c, f_d, MSG(4297), &d, range, rows[0].d_from + TINY, rows[count - 1].d_to, 3))
        return 0;
    // A diameter in a gap between two rows has no key: refused like one
    // outside the table.
    row = calc_key_row_for(rows, count, d);
    if (row < 0) {
        dlg_message(range, 0);
        c.focus(f_d);
        return 0;
    }
    b = rows[row].b;
    h = rows[row].h;
    show_row_values(c);
    return 1;
}

// T, d, pa, b and h (without a table), i and, when asked, L, in this order.
int KeyJoint::test_common(CalcForm& c, bool with_length)
{
    const char* fail = msg_text(MSG(4295));
    if (!calc_test_real(c, f_torque, MSG(4296), &torque, fail, TINY, 0, 1) || !test_d(c) ||
        !calc_test_real(c, f_pa, MSG(4298), &pa, fail, TINY, 0, 1))
        return 0;
    if (!table_used && (!calc_test_real(c, f_b, MSG(4299), &b, fail, TINY, 0, 1) ||
                        !calc_test_real(c, f_h, MSG(4300), &h, fail, TINY, 0, 1)))
        return 0;
    if (!calc_test_int(c, f_keys, MSG(4301), &keys, fail, 1))
        return 0;
    return !with_length || calc_test_real(c, f_length, MSG(4302), &length, fail, TINY, 0, 1);
}

void KeyJoint::choose_table(CalcForm& c)
{
    // The list offers four entries but calc_key_tables has three names. The entry without a file
    // must therefore carry a dash in its name, which is tested before table_index is used.
    if (calc_choose_table(MSG(4306), MSG_SPAN(4307, 4), 4, 35, 4, &table_index, table_name) == CALC_LIST_CANCEL) {
        c.close();
        return;
    }
    if (std::strchr(table_name, '-')) {
        table_used = 0;
        c.enable(f_b, true);
        c.enable(f_h, true);
        c.enable(b_standard, false);
        c.focus(f_torque);
    } else {
        // The file is loaded before any field is switched, so a table that cannot be loaded leaves
        // the fields and table_used as they were.
        if (!reload(c, calc_key_tables[table_index]))
            return;
        // Needed just on the way back from working without a table; between two tables the fields
        // are already in the right state.
        if (!table_used) {
            c.enable(f_b, false);
            c.enable(f_h, false);
            c.enable(b_standard, true);
            c.focus(f_torque);
        }
        table_used = 1;
    }
    c.set_label(l_name, table_name);
    // The section shown belongs to the former table, so an entered diameter is looked up again in
    // the new one. Before the first entry this is skipped, or the user would get a message about a
    // diameter not yet asked for.
    if (d != 0)
        test_d(c);
}

void KeyJoint::handle(CalcForm& c)
{
    const char* fail = msg_text(MSG(4295));
    char v[200];
    int e = c.item;
    if (e == b_table) {
        choose_table(c);
    } else if (e == f_torque) {
        calc_test_real(c, f_torque, MSG(4296), &torque, fail, TINY, 0, 1);
    } else if (e == f_d) {
        test_d(c);
    } else if (e == f_pa) {
        calc_test_real(c, f_pa, MSG(4298), &pa, fail, TINY, 0, 1);
    } else if (e == f_b) {
        calc_test_real(c, f_b, MSG(4299), &b, fail, TINY, 0, 1);
    } else if (e == f_h) {
        calc_test_real(c, f_h, MSG(4300), &h, fail, TINY, 0, 1);
    } else if (e == f_keys) {
        // Once the number of keys is accepted, all inputs for the minimum length have been passed,
        // and the focus moves to the button that computes it.
        if (calc_test_int(c, f_keys, MSG(4301), &keys, fail, 1))
            c.focus(b_length);
    } else if (e == f_length) {
        if (calc_test_real(c, f_length, MSG(4302), &length, fail, TINY, 0, 1))
            c.focus(b_calc);
    } else if (e == b_length) {
        // The length is the result here, so it is left out of the test and may still be empty.
        if (!test_common(c, false))
            return;
        length = calc_key_length(torque, d, pa, h, keys);
        // Three decimals show the result in full, since calc_key_length rounds to 0.001. That
        // matters because the later steps take the length from the field again.
        std::snprintf(v, sizeof v, "%.3f", length);
        c.set_field(f_length, v);
        c.focus(table_used ? b_standard : b_calc);
    } else if (e == b_standard) {
        // test_d comes first because it sets row for the diameter now in the field; the lookup
        // below indexes rows with it. The button is disabled without a table, where row has no
        // meaning.
        if (!test_d(c) || !calc_test_real(c, f_length, MSG(4302), &length, fail, TINY, 0, 1))
            return;
        double standard = 0, first = 0, last = 0;
        if (calc_key_standard_length(&rows[row], length, &standard, &first, &last)) {
            length = standard;
            std::snprintf(v, sizeof v, "%.1f", length);
            c.set_field(f_length, v);
            c.focus(b_calc);
        } else {
            // No standard length is long enough: the message gives the row's shortest and longest,
            // and the focus returns to the torque so that the inputs can be changed. The length
            // field keeps its value.
            std::snprintf(v, sizeof v, "%s (%.1f - %.1f)", msg_text(MSG(4313)), first, last);
            dlg_message(v, 0);
            c.focus(f_torque);
        }
    } else if (e == b_calc) {
        // Everything is tested again, since a field may have changed since the length was
        // computed. With T = 100, d = 20, h = 6, one key and a length of 36 the pressure is 400000
        // / 4320 = 92.6, which is compared with pa.
        if (!test_common(c, true))
            return;
        CalcCheck check = {l_pressure, MSG(4291), l_safety, MSG(4940), f_verdict, MSG(4292), MSG(4293), 2};
        calc_show_check(c, check, calc_key_pressure(torque, d, h, keys, length), pa);
        c.focus(b_back);
    }
}

} // namespace

void calc_key_joint()
{
    // The joint lives for this one call, so each start of the command begins with the defaults.
    // The last argument is the first message of the span offered by choose_table and so matches
    // table_index = 0.
    KeyJoint k;
    calc_run_joint(k, MSG(4278), 0, MSG(4307));
}
