// The screw joint: the tensile stress of a bolt under an axial force, taken
// directly or as a preloaded joint whose bolt takes its share of the working
// force on top of the preload.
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

// Used as a lower limit for values that must be greater than zero, and as the smallest step by
// which d2 must exceed d3.
const double TINY = 1e-10;

// The dialog's state and its reactions. build creates the items and keeps their numbers, handle
// compares c.item with them, and test moves a field's text into the matching number. The numbers
// are therefore only as fresh as the last test of their field, which is why the buttons test their
// inputs again before calculating.
struct ScrewJoint : CalcJointTable<ThreadRow> {
    double force = 0, sa = 0, d3 = 0, d2 = 0, c1 = 0, c2 = 0, k = 0, preload = 0;
    // These starting values must agree with the flags build gives the items: the simple mode
    // ticked, and d3 and d2 disabled because they come from a table.
    int simple = 1, table_used = 1, table_index = 0;

    // Item numbers returned by the dialog calls in build; they have no value before it has run.
    int f_force, f_sa, f_d3, f_d2, f_c1, f_c2, f_k, f_preload, f_verdict;
    int b_table, b_thread, b_preload, b_calc, b_back, b_cancel, x_simple, x_preloaded;
    int l_thread, l_name, l_bolt, l_stress, l_safety;

    ScrewJoint() : CalcJointTable(MSG(4524), MSG(4523), calc_screw_read_rows) {}
    // index counts from 0 into calc_screw_tables, as table_index does.
    int load(int index) { return load_file(calc_screw_tables[index]); }

    void build(CalcForm& c);
    void handle(CalcForm& c);
    void choose_table(CalcForm& c);
    void choose_thread(CalcForm& c);
    void set_mode(CalcForm& c, int to_simple);
    int test(CalcForm& c, int field);
    void after_pass(CalcForm& c, int field);
};

// Items are added in two runs, the left column first and then the right one, whose items are each
// passed to c.right. Some of those calls name a left item as partner, so that item must have been
// added before.
void ScrewJoint::build(CalcForm& c)
{
    DialogForm** fm = &c.form;
    char fname[SYS_DIR_SIZE];
    const int off = DLG_F_DISABLED;
    l_thread = calc_add_label(fm, msg_text(MSG(4484)), 20, -1);
    b_table = dlg_add_button(fm, 3, msg_text(MSG(4485)), "", 0, 0, 0, 0, 0, -1);
    f_force = dlg_add_field(fm, msg_text(MSG(4486)), "", 9, 0, 0, 0, DLG_F_FOCUS, -1);
    f_sa = dlg_add_field(fm, msg_text(MSG(4487)), "", 9, 0, 0, 0, 0, -1);
    f_d3 = dlg_add_field(fm, msg_text(MSG(4488)), "", 9, 0, 0, 0, off, -1);
    f_d2 = dlg_add_field(fm, msg_text(MSG(4489)), "", 9, 0, 0, 0, off, -1);
    b_thread = dlg_add_button(fm, 3, msg_text(MSG(4490)), "", 0, 0, 0, 0, 0, -1);
    f_c1 = dlg_add_field(fm, msg_text(MSG(4491)), "", 9, 0, 0, 0, off, -1);
    f_c2 = dlg_add_field(fm, msg_text(MSG(4492)), "", 9, 0, 0, 0, off, -1);
    dlg_add_row_break(fm);
    dlg_add_label(fm, msg_text(MSG(4494)), -1, -1);
    f_preload = dlg_add_field(fm, msg_text(MSG(4495)), "", 9, 0, 0, 0, off, -1);
    l_bolt = calc_add_label(fm, msg_text(MSG(4496)), 12, -1);
    x_simple = dlg_add_button(fm, 1, " ", msg_text(MSG(4497)), 0, 0, 2, 1, DLG_F_CHECKED, -1);
    x_preloaded = dlg_add_button(fm, 1, "", msg_text(MSG(4498)), 0, 0, 2, 2, 0, -1);
    b_preload = dlg_add_button(fm, 3, msg_text(MSG(4499)), "", 0, 0, 0, 0, off, -1);

    std::snprintf(fname, sizeof fname, "%sscrew.dwb", sys_data_dir);
    c.right(dlg_add_picture(fm, fname, 32, 13, 0, 1, 0, -1), b_table);
    l_name = dlg_add_label(fm, table_name, 35, -1);
    c.right(l_name);
    f_k = dlg_add_field(fm, msg_text(MSG(4493)), "", 9, 0, 0, 0, off, -1);
    c.right(f_k, f_c2);
    f_verdict = dlg_add_field(fm, "", "", 21, 0, 0, 0, off, -1);
    c.right(f_verdict, f_preload);
    l_stress = calc_add_label(fm, msg_text(MSG(4502)), 12, -1);
    c.right(l_stress, l_bolt);
    l_safety = calc_add_label(fm, msg_text(MSG(4503)), 12, -1);
    c.right(l_safety);
    b_calc = dlg_add_button(fm, 3, msg_text(MSG(4504)), "", 0, 0, 3, 1, 0, -1);
    b_back = dlg_add_button(fm, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    b_cancel = dlg_add_button(fm, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    c.right(b_calc);
    c.right(b_back);
    c.right(b_cancel);
}

// One field's test with its failure focus.  The residual clamping factor
// may be 0 (no clamping force left beyond the preload).
int ScrewJoint::test(CalcForm& c, int field)
{
    const char* fail = msg_text(MSG(4505));
    if (field == f_force) return calc_test_real(c, f_force, MSG(4506), &force, fail, TINY, 0, 1);
    if (field == f_sa) return calc_test_real(c, f_sa, MSG(4507), &sa, fail, TINY, 0, 1);
    if (field == f_d3)
        return calc_test_real(c, f_d3, MSG(4508), &d3, fail, TINY, 0, 1, table_used ? CALC_FOCUS_KEEP : -1);
    // The lower limit is built from the member d3, so d3 has to be tested first. With d3 = 8.160 a
    // d2 of 8.160 is below the limit and 9.026 is above it.
    if (field == f_d2) return calc_test_real(c, f_d2, MSG(4509), &d2, msg_text(MSG(4510)), d3 + TINY, 0, 1);
    if (field == f_c1) return calc_test_real(c, f_c1, MSG(4511), &c1, fail, TINY, 0, 1);
    if (field == f_c2) return calc_test_real(c, f_c2, MSG(4512), &c2, fail, TINY, 0, 1);
    if (field == f_k) return calc_test_real(c, f_k, MSG(4513), &k, fail, 0, 0, 1);
    if (field == f_preload) return calc_test_real(c, f_preload, MSG(4514), &preload, fail, TINY, 0, 1);
    return 1;
}

// Where the focus goes when a field passed its test after Enter in it.
void ScrewJoint::after_pass(CalcForm& c, int field)
{
    if (field == f_sa) c.focus(table_used ? b_thread : f_d3);
    else if (field == f_d2) c.focus(simple ? b_calc : f_c1);
    else if (field == f_c2) c.focus(f_k);
    else if (field == f_k) c.focus(b_preload);
    else if (field == f_preload) c.focus(b_calc);
}

void ScrewJoint::choose_table(CalcForm& c)
{
    if (calc_choose_table(MSG(4516), MSG_SPAN(4517, 4), 4, 35, 4, &table_index, table_name) == CALC_LIST_CANCEL) {
        c.close();
        return;
    }
    // A list entry with a hyphen in its text stands for typed dimensions: no file is read, d3 and
    // d2 open for input and the thread button is shut. A table whose name contains a hyphen would
    // take this branch too.
    if (std::strchr(table_name, '-')) {
        table_used = 0;
        c.enable(f_d3, true);
        c.enable(f_d2, true);
        c.enable(b_thread, false);
        c.set_label(l_thread, msg_text(MSG(4484)));
    } else {
        // The rows are loaded before table_used and the fields change, so a failed reload leaves
        // the input mode as it was.
        if (!reload(c, calc_screw_tables[table_index]))
            return;
        table_used = 1;
        // Diameters typed by hand or taken from the previous table must not be combined with the
        // new one, so both are emptied and a thread has to be picked again.
        for (int field : {f_d3, f_d2}) {
            c.empty_field(field);
            c.enable(field, false);
        }
        c.enable(b_thread, true);
    }
    c.focus(f_force);
    c.set_label(l_name, table_name);
}

void ScrewJoint::choose_thread(CalcForm& c)
{
    // Two spaces and at most 76 characters of the name make 78, which with the closing zero fits
    // the 80 bytes of an entry.
    int picked = calc_choose_row(MSG(4521), MSG(4522), count, 15,
                                 [&](int i, char* entry) { std::snprintf(entry, 80, "  %.76s", rows[i].name); });
    if (picked < 0)
        return;
    char v[200];
    std::snprintf(v, sizeof v, "%s %s %s", msg_text(MSG(4484)), msg_text(MSG(4515)), rows[picked].name);
    c.set_label(l_thread, v);
    // The diameters go into the fields and not into d3 and d2. Those are set when the calculation
    // tests the fields, so the result rests on the three decimals shown: 8.1596 in the table
    // counts as 8.160.
    std::snprintf(v, sizeof v, "%.3f", rows[picked].d3);
    c.set_field(f_d3, v);
    std::snprintf(v, sizeof v, "%.3f", rows[picked].d2);
    c.set_field(f_d2, v);
    c.focus(simple ? b_calc : f_c1);
}

// The two boxes behave as a pair, one ticked and the other cleared. The joint values are emptied
// on the way to simple mode only, so choosing preloaded again while in it keeps what was typed.
void ScrewJoint::set_mode(CalcForm& c, int to_simple)
{
    simple = to_simple;
    c.tick(x_simple, to_simple);
    c.tick(x_preloaded, !to_simple);
    for (int field : {f_c1, f_c2, f_k, f_preload}) {
        if (to_simple)
            c.empty_field(field);
        c.enable(field, !to_simple);
    }
    c.enable(b_preload, !to_simple);
    c.focus(f_force);
}

void ScrewJoint::handle(CalcForm& c)
{
    int e = c.item;
    char v[200];
    if (e == b_table) {
        choose_table(c);
    } else if (e == b_thread) {
        choose_thread(c);
    } else if (e == x_simple || e == x_preloaded) {
        set_mode(c, e == x_simple);
    } else if (e == f_force || e == f_sa || e == f_d3 || e == f_d2 || e == f_c1 || e == f_c2 || e == f_k ||
               e == f_preload) {
        if (test(c, e))
            after_pass(c, e);
    } else if (e == b_preload) {
        // The first failing field ends the pass, so no preload is worked out from a mixture of new
        // and old values.
        for (int field : {f_force, f_c1, f_c2, f_k})
            if (!test(c, field))
                return;
        // The result is a proposal: it is written to the field, and the calculation reads that
        // field again, so the user may replace it with another preload.
        preload = calc_screw_preload(force, c1, c2, k);
        std::snprintf(v, sizeof v, "%.3f", preload);
        c.set_field(f_preload, v);
        c.focus(b_calc);
    } else if (e == b_calc) {
        // d3 comes before d2 because the limit for d2 depends on it.
        for (int field : {f_force, f_sa, f_d3, f_d2})
            if (!test(c, field))
                return;
        // k is left out because it serves to find the preload; a preload typed directly needs no
        // k.
        if (!simple)
            for (int field : {f_c1, f_c2, f_preload})
                if (!test(c, field))
                    return;
        // In simple mode c1, c2 and preload have not been tested and may be left from an earlier
        // pass; simple is handed over along with them.
        double bolt = calc_screw_bolt_force(force, c1, c2, preload, simple);
        calc_label_plain(v, sizeof v, MSG(4496), bolt);
        c.set_label(l_bolt, v);
        // The last argument is true when the chosen table's name occurs in message 4517, the first
        // entry of the table list. It goes by the text and not by table_index, so the two texts
        // must stay in step.
        double ds = calc_screw_stress_diameter(d2, d3, std::strstr(msg_text(MSG(4517)), table_name) != nullptr);
        CalcCheck check = {l_stress, MSG(4502), l_safety, MSG(4503), f_verdict, MSG(4500), MSG(4501), 2};
        // The bolt force over the stress diameter gives the stress, which is compared with the
        // permissible sa typed by the user.
        calc_show_check(c, check, calc_screw_stress(bolt, ds), sa);
        c.focus(b_back);
    }
}

} // namespace

void calc_screw_joint()
{
    // A new object for each call, so inputs do not carry over from one use of the command to the
    // next.
    ScrewJoint s;
    calc_run_joint(s, MSG(4483), 0, MSG(4517));
}
