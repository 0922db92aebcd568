// Command 373: the V-belt drive in its dialog over the tables of the data
// directory, with the small dialogs that take a type, a diameter or a pair
// of standard diameters from the tables and the list of the results.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "mech/calc/belts/belt_drive.h"
#include "mech/calc/calc_commands.h"
#include "mech/calc/calc_dlg.h"
#include "mech/calc/calc_result_header.h"
#include "ui/inp_state.h"

namespace {

// Lower limit for the power, speed, diameter and distance fields. These values must be above zero
// because n2 and d1 are later used as divisors.
const double TINY = 1e-10;

// One list of a choice dialog: its lines, the label over it (0 for none)
// and the list's own title.
struct BeltList {
    // May be null for an empty list; choose_from then passes an empty string instead.
    const char* entries;
    // Also the upper bound for an accepted pick, so it must match the array that the caller
    // indexes with the entry.
    int count;
    int title;
    int width, rows;
    int above;
};

// A choice dialog of one list, or two side by side: a pick gives the list
// (0 or 1) and the entry in *entry; -1 after Back or Cancel (Cancel leaves
// sys_go_on cleared and inp_break set).
int choose_from(int title, int label, const BeltList* lists, int count, int* entry)
{
    CalcForm c(msg_text(title));
    if (label)
        dlg_add_label(&c.form, msg_text(label), -1, -1);
    int above[2] = {-1, -1}, list[2] = {-1, -1};
    // Adds list k and records the control ids, which the placement calls and the event handler
    // below need. Here above[k] stays -1 when the list has no label.
    auto add_list = [&](int k) {
        const BeltList& l = lists[k];
        if (l.above)
            above[k] = dlg_add_label(&c.form, msg_text(l.above), -1, -1);
        list[k] = dlg_add_choice_list(&c.form, l.entries ? l.entries : "", l.title ? msg_text(l.title) : "", l.width,
                                      l.rows, 0, l.count, 0, 1, 1, -1);
    };
    add_list(0);
    dlg_add_row_break(&c.form);
    int back = dlg_add_button(&c.form, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    // The second column is placed against the ids of the first, so list 0, its label and Back must
    // already have been added.
    if (count > 1) {
        add_list(1);
        if (above[1] >= 0)
            c.right(above[1], above[0]);
        c.right(list[1], list[0]);
    }
    int cancel = dlg_add_button(&c.form, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    if (count > 1)
        c.right(cancel, back);
    // Stays -1 unless a list entry is picked, which is how the callers tell a choice from Back or
    // Cancel.
    int picked = -1;
    calc_dialog_loop(c, cancel, back, [&] {
        // The value is tested against the list's own count because the callers use the entry as an
        // array index without another test. An empty list can therefore never produce a pick.
        for (int k = 0; k < count; ++k)
            if (c.item == list[k] && c.value >= 0 && c.value < lists[k].count) {
                picked = k;
                *entry = c.value;
                c.close();
                return false;
            }
        return true;
    });
    return picked;
}

// The pairs of the two series in one dialog; a pick writes d1, d2, ratio.
void pick_pair_dialog(int count1, int count2, const char* lines1, const char* lines2, const DiameterPair* pairs1,
                      const DiameterPair* pairs2, double* d1, double* d2, double* ratio)
{
    // Fewer than ten pairs, including none, get a list 4 rows high; ten or more get 10 rows.
    BeltList lists[2] = {{lines1, count1, MSG(5644), 26, count1 < 10 ? 4 : 10, MSG(5643)},
                         {lines2, count2, MSG(5644), 26, count2 < 10 ? 4 : 10, MSG(5645)}};
    int entry = 0;
    int k = choose_from(MSG(5641), MSG(5642), lists, 2, &entry);
    // Without a pick the three outputs keep their old values. The callers rely on this when they
    // compare the diameters before and after the dialog.
    if (k < 0)
        return;
    const DiameterPair& p = (k == 0 ? pairs1 : pairs2)[entry];
    *d1 = p.d1;
    *d2 = p.d2;
    *ratio = p.ratio;
}

// Makes one text line per pair in the order of the array, so the entry picked in the list is also
// the index into pairs. The list is null for a count of zero, and the caller releases it with
// free.
char* pair_lines(const DiameterPair* pairs, int count)
{
    char* list = nullptr;
    for (int k = 0; k < count; ++k) {
        char line[80];
        std::snprintf(line, sizeof line, " %6.1f   %6.1f   %6.2f", pairs[k].d1, pairs[k].d2, pairs[k].ratio);
        dlg_strlist_add(&list, k, line);
    }
    return list;
}

// Proposals of both series made by make(series, out) into blocks of room
// pairs each, then the pair dialog; 0 when neither series gave one.
template <class Make>
int propose(const BeltTables* t, int room, Make make, double* d1, double* d2, double* ratio, bool always)
{
    // The extra element keeps the request above zero bytes when both series are empty and room is
    // 0. For a zero size calloc may return null, and the dialog would then be skipped.
    DiameterPair* pairs[2] = {(DiameterPair*)calloc(room + 1, sizeof(DiameterPair)),
                              (DiameterPair*)calloc(room + 1, sizeof(DiameterPair))};
    int n[2] = {0, 0};
    char* lines[2] = {nullptr, nullptr};
    // If either block is missing, both counts stay 0 and the function ends as if no pair had been
    // found. The clean-up below copes with this because free accepts null.
    if (pairs[0] && pairs[1]) {
        for (int s = 0; s < 2; ++s) {
            n[s] = make(&t->series[s], pairs[s]);
            lines[s] = pair_lines(pairs[s], n[s]);
        }
        // With always set the dialog opens even when both lists are empty; otherwise at least one
        // pair is needed.
        if (always || n[0] + n[1] > 0)
            pick_pair_dialog(n[0], n[1], lines[0], lines[1], pairs[0], pairs[1], d1, d2, ratio);
    }
    // Released only after the dialog, which reads the picked pair out of these blocks.
    for (int s = 0; s < 2; ++s) {
        std::free(pairs[s]);
        std::free(lines[s]);
    }
    return n[0] + n[1];
}

} // namespace

// Offers the type names and copies the picked one into name, which must have room for 256 bytes.
// Without a pick name is left as it was.
void calc_belt_pick_type_dialog(int count, char* name, const BeltType* types)
{
    char* list = nullptr;
    for (int k = 0; k < count; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "   %s", types[k].name);
        dlg_strlist_add(&list, k, line);
    }
    BeltList l = {list, count, 0, 7, 6, 0};
    int entry = 0;
    // With a single list the only pick result is 0; -1 means nothing was chosen.
    if (choose_from(MSG(5648), MSG(5649), &l, 1, &entry) == 0)
        std::snprintf(name, 256, "%s", types[entry].name);
    std::free(list);
}

// Shows both series side by side, series[0] first, and writes the picked value to *d. The pointer
// must lead to an array of two series; without a pick *d is unchanged.
void calc_belt_pick_diameter_dialog(double* d, const DiameterSeries* series)
{
    char* lines[2] = {nullptr, nullptr};
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < series[s].count; ++k) {
            char line[32];
            std::snprintf(line, sizeof line, " %6.1f", series[s].values[k]);
            dlg_strlist_add(&lines[s], k, line);
        }
    BeltList lists[2] = {{lines[0], series[0].count, MSG(5646), 8, 10, 0},
                         {lines[1], series[1].count, MSG(5647), 8, 10, 0}};
    int entry = 0;
    int s = choose_from(MSG(5641), MSG(5642), lists, 2, &entry);
    // The diameter comes from the series itself and not from the list text, so the rounding to one
    // decimal does not reach the calculation.
    if (s >= 0)
        *d = series[s].values[entry];
    std::free(lines[0]);
    std::free(lines[1]);
}

void calc_belt_propose_pairs(const BeltTables* t, double* d1, double* d2, double* ratio, double i,
                             const char* type_name)
{
    const BeltProfile* p = calc_belt_find_profile(t, type_name);
    // A type without a profile has no smallest diameter, so no entry of the series is left out.
    double d_min = p ? p->d_min : 0;
    // Each diameter of a series gives at most two pairs, the neighbours below and above the wanted
    // partner. For series of 20 and 25 values each block therefore holds 50 pairs.
    int room = 2 * (t->series[0].count > t->series[1].count ? t->series[0].count : t->series[1].count);
    propose(t, room, [&](const DiameterSeries* s, DiameterPair* out) { return calc_belt_pairs_for_ratio(out, s, d_min, i); },
            d1, d2, ratio, true);
}

// Takes the current diameters as input and overwrites them with the picked pair. The message
// appears only when neither series has a pair; closing the dialog without a pick gives no message
// and leaves the values alone.
void calc_belt_propose_nearest(const BeltTables* t, double* d1, double* d2, double* ratio)
{
    double a = *d1, b = *d2;
    // calc_belt_nearest_pairs makes at most four pairs per series, from two candidates for each
    // diameter.
    if (!propose(t, 4, [&](const DiameterSeries* s, DiameterPair* out) { return calc_belt_nearest_pairs(out, s, a, b); },
                 d1, d2, ratio, false))
        dlg_message(msg_text(MSG(5650)), 0);
}

void calc_belt_result_list(const char* lines, int count)
{
    CalcForm c(msg_text(MSG(5651)));
    dlg_add_text_list(&c.form, lines ? lines : "", 65, 20, 0, count, 0, nullptr, -1);
    dlg_add_row_break(&c.form);
    int back = dlg_add_button(&c.form, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int cancel = dlg_add_button(&c.form, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    // There is nothing to react to in the list, so the handler just lets the loop go on until one
    // of the two buttons ends it.
    calc_dialog_loop(c, cancel, back, [] { return true; });
}

namespace {

// State of the main dialog. build creates the controls, then handle runs for each event: it
// switches the options, tests the fields that the event needs and carries out the button. The
// numbers hold full precision while the fields show rounded text.
struct BeltDrive {
    // Borrowed: calc_belt_drive loads the tables and frees them after the dialog has ended.
    BeltTables* t;
    // Control ids, which have no value until build has run.
    int f_P, f_n1, f_n2, f_i, o_n2, o_i, f_type, b_chart, b_types;
    int f_d1, f_d2, o_d1, o_d2, o_pair, b_pairs, b_diameters, f_a, f_c2;
    int b_calc, b_save, b_back, b_cancel;
    // Zero stands for a value not yet entered. pair_ratio is the ratio for which the current pair
    // was proposed, zero before the first pick.
    double P = 0, n1 = 0, n2 = 0, i = 0, d1 = 0, d2 = 0, a = 0, c2 = 0, pair_ratio = 0;
    char type[DLG_TEXT_SIZE] = "";
    // The last type name that passed test_type or was taken from the chart or the list. It is what
    // the type field is refilled with.
    char accepted[256] = "";
    // ratio_mode 0 means n2 is entered and i derived, 1 the reverse. diameter_mode 0 means d1 is
    // given, 1 means d2 is given, and 2 means both come from a picked pair.
    int ratio_mode = 0, diameter_mode = 0;
    bool results_valid = false;
    BeltDriveResult last = {};

    // The ticks and disabled flags set here must agree with the initial modes, both 0: n2 and d1
    // can be entered, while i, d2 and the pair button are disabled. Save is disabled too, as there
    // are no results yet.
    void build(CalcForm& c)
    {
        DialogForm** f = &c.form;
        dlg_add_label(f, msg_text(MSG(5532)), -1, -1);
        f_P = dlg_add_field(f, msg_text(MSG(5533)), "", 11, 0, 4, 1, DLG_F_FOCUS, -1);
        f_n1 = dlg_add_field(f, msg_text(MSG(5534)), "", 11, 0, 4, 2, 0, -1);
        f_n2 = dlg_add_field(f, msg_text(MSG(5535)), "", 11, 0, 4, 3, 0, -1);
        f_i = dlg_add_field(f, msg_text(MSG(5536)), "", 11, 0, 4, 4, DLG_F_DISABLED, -1);
        o_n2 = dlg_add_button(f, 1, "       ", msg_text(MSG(5537)), 0, 0, 2, 1, DLG_F_CHECKED, -1);
        o_i = dlg_add_button(f, 1, "", msg_text(MSG(5538)), 0, 0, 2, 2, 0, -1);
        dlg_add_row_break(f);
        f_type = dlg_add_field(f, msg_text(MSG(5539)), "", 11, 0, 0, 0, 0, -1);
        b_chart = dlg_add_button(f, 3, msg_text(MSG(5540)), "", 0, 0, 2, 1, 0, -1);
        b_types = dlg_add_button(f, 3, msg_text(MSG(5541)), "", 0, 0, 2, 2, 0, -1);
        dlg_add_row_break(f);
        f_d1 = dlg_add_field(f, msg_text(MSG(5542)), "", 11, 0, 2, 1, 0, -1);
        f_d2 = dlg_add_field(f, msg_text(MSG(5543)), "", 11, 0, 2, 2, DLG_F_DISABLED, -1);
        o_d1 = dlg_add_button(f, 1, "  ", msg_text(MSG(5544)), 0, 0, 3, 1, DLG_F_CHECKED, -1);
        o_d2 = dlg_add_button(f, 1, "", msg_text(MSG(5545)), 0, 0, 3, 2, 0, -1);
        o_pair = dlg_add_button(f, 1, "", msg_text(MSG(5546)), 0, 0, 3, 3, 0, -1);
        b_pairs = dlg_add_button(f, 3, msg_text(MSG(5540)), "", 0, 0, 2, 1, DLG_F_DISABLED, -1);
        b_diameters = dlg_add_button(f, 3, msg_text(MSG(5541)), "", 0, 0, 2, 2, 0, -1);
        dlg_add_row_break(f);
        f_a = dlg_add_field(f, msg_text(MSG(5547)), "", 11, 0, 2, 1, 0, -1);
        f_c2 = dlg_add_field(f, msg_text(MSG(5548)), "", 11, 0, 2, 2, 0, -1);
        b_calc = dlg_add_button(f, 3, msg_text(MSG(5549)), "", 0, 0, 4, 1, 0, -1);
        b_save = dlg_add_button(f, 3, msg_text(MSG(5550)), "", 0, 0, 4, 2, DLG_F_DISABLED, -1);
        b_back = dlg_add_button(f, 3, msg_text(MSG(2839)), "", 0, 0, 4, 3, 0, -1);
        b_cancel = dlg_add_button(f, 3, msg_text(MSG(2837)), "", 0, 0, 4, 4, 0, -1);
    }

// The formats passed in here are literals of this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    void show(CalcForm& c, int field, const char* format, double v, bool on)
    {
        // The last argument names an existing field, where build passes -1 to add a new one. The
        // call therefore replaces the text and the enabled state of that field.
        char text[64];
        std::snprintf(text, sizeof text, format, v);
        dlg_add_field(&c.form, nullptr, text, 0, 0, 0, 0, on ? 0 : DLG_F_DISABLED, field);
    }
#pragma GCC diagnostic pop
    // Clears only the text on the screen. The stored number stays, so a caller that wants it gone
    // has to reset it as well.
    void empty(CalcForm& c, int field, bool on) { dlg_add_field(&c.form, nullptr, "", 0, 0, 0, 0, on ? 0 : DLG_F_DISABLED, field); }

    // A field read against its range; on a failure the focus goes to
    // fail_focus, on success (when it fired itself) to next.
    bool field(CalcForm& c, int f, int name, int range, double* v, double lo, double hi, int next, int fail_focus)
    {
        if (!calc_test_real(c, f, name, v, msg_text(range), lo, hi, 3, fail_focus))
            return false;
        // During Calculate several fields are tested in one pass, and those tests must not move
        // the focus.
        if (c.item == f && next >= 0)
            c.focus(next);
        return true;
    }

    bool test_type(CalcForm& c)
    {
        // c.text belongs to the control that fired, so it is copied only for the type field's own
        // event. For other events the stored name is tested.
        if (c.item == f_type)
            std::snprintf(type, sizeof type, "%s", c.text);
        if (!dlg_check_text_field(c.form, c.item, f_type, msg_text(MSG(5559)), type, 0)) {
            c.focus(f_type);
            return false;
        }
        if (calc_belt_find_type(t, type) < 0) {
            char text[400];
            int n = std::snprintf(text, sizeof text, "%s", msg_text(MSG(5560)));
            // snprintf returns the length it wanted to write, so n can pass the buffer size. The
            // loop condition then stops before sizeof text - n could wrap round to a huge size.
            for (int k = 0; k < t->type_count && n < (int)sizeof text; ++k)
                n += std::snprintf(text + n, sizeof text - n, " %s", t->types[k].name);
            dlg_message(text, 0);
            c.focus(f_type);
            return false;
        }
        std::snprintf(accepted, sizeof accepted, "%s", type);
        if (c.item == f_type)
            c.focus(diameter_mode == 0 ? f_d1 : diameter_mode == 1 ? f_d2 : b_pairs);
        return true;
    }

    // The field checks of the pass, in their order.
    bool checks(CalcForm& c)
    {
        // A field is tested on its own event and on the actions that use it: the chart needs P and
        // n1, the pairs also need the ratio data and the type, and Calculate needs everything. The
        // first failure ends the pass, so one message appears at a time.
        int e = c.item;
        bool calc = e == b_calc, pairs = e == b_pairs;
        if ((e == f_P || e == b_chart || pairs || calc) &&
            !field(c, f_P, MSG(5551), MSG(5552), &P, TINY, 999, f_n1, f_P))
            return false;
        if ((e == f_n1 || e == b_chart || pairs || calc) &&
            !field(c, f_n1, MSG(5553), MSG(5554), &n1, TINY, 999999, ratio_mode ? f_i : f_n2, f_n1))
            return false;
        if (e == f_n2 || ((pairs || calc) && ratio_mode == 0)) {
            if (!field(c, f_n2, MSG(5555), MSG(5554), &n2, TINY, 999999, f_type, f_n2))
                return false;
            // Only drives that keep or reduce the speed are accepted, so n1 = 1450 with n2 = 1500
            // is refused. The tests above zero let n2 be entered before n1. In ratio mode the
            // lower limit of 1 for i has the same effect.
            if (n1 > 0 && n2 > 0 && n1 < n2) {
                dlg_message(msg_text(MSG(5556)), 0);
                c.focus(f_n2);
                return false;
            }
        }
        if ((e == f_i || ((pairs || calc) && ratio_mode == 1)) &&
            !field(c, f_i, MSG(5557), MSG(5558), &i, 1, 999, f_type, f_i))
            return false;
        if ((e == f_type || pairs || calc) && !test_type(c))
            return false;
        // In pair mode the user cannot type into the diameter fields, so after a failure the focus
        // goes to the button that fills them.
        int d_fail = diameter_mode == 2 ? b_pairs : -1;
        // Calculate tests only the diameters that are given: d1 in mode 0, d2 in mode 1 and both
        // in mode 2. The missing one is derived later in standard_diameters.
        if ((e == f_d1 || (calc && diameter_mode != 1)) &&
            !field(c, f_d1, MSG(5561), MSG(5562), &d1, TINY, 9999, f_a, d_fail >= 0 ? d_fail : f_d1))
            return false;
        if ((e == f_d2 || (calc && diameter_mode != 0)) &&
            !field(c, f_d2, MSG(5563), MSG(5562), &d2, TINY, 9999, f_a, d_fail >= 0 ? d_fail : f_d2))
            return false;
        if ((e == f_a || calc) && !field(c, f_a, MSG(5547), MSG(5564), &a, TINY, 99999, f_c2, f_a))
            return false;
        if ((e == f_c2 || calc) && !field(c, f_c2, MSG(5565), MSG(5566), &c2, 1, 2, b_calc, f_c2))
            return false;
        // Events that match no test, such as the option buttons, Save and the list buttons for
        // types and diameters, arrive here directly.
        return true;
    }

    // Derives whichever of n2 and i was not entered. It must run after checks has accepted the
    // other one, which is the divisor. With n1 = 1450 and i = 2.5, n2 becomes 580; with n1 = 1450
    // and n2 = 725, i becomes 2.
    void dependent_speed(CalcForm& c)
    {
        if (ratio_mode == 1) {
            n2 = n1 / i;
            show(c, f_n2, "%.1f", n2, false);
        } else {
            i = n1 / n2;
            show(c, f_i, "%.3f", i, false);
        }
    }

    // The standard-diameter questions of diameter mode 0 (small pulley
    // given) or 1: false when the calculation stops.
    bool standard_diameters(CalcForm& c, double* i_a)
    {
        // Because i is at least 1, d1 is the smaller pulley. From d1 = 100 and i = 2.5 follows d2
        // = 250; with d2 given, the division gives d1.
        bool small_given = diameter_mode == 0;
        int given = small_given ? f_d1 : f_d2;
        if (small_given) {
            d2 = d1 * i;
            show(c, f_d2, "%.1f", d2, false);
        } else {
            d1 = d2 / i;
            show(c, f_d1, "%.1f", d1, false);
        }
        const BeltProfile* p = calc_belt_find_profile(t, type);
        // The limit applies to the small pulley even when the large one was entered. The focus
        // still goes to the given field, since the derived one is disabled.
        if (p && p->d_min > d1) {
            dlg_message(msg_text(MSG(5572)), 0);
            c.focus(given);
            return false;
        }
        int mark1 = calc_belt_standard_mark(t->series, d1), mark2 = calc_belt_standard_mark(t->series, d2);
        struct Question {
            int mark, wanted, message;
        };
        // Mark 0 is a diameter in neither series and mark 1 one found in series[1]; both lead to a
        // question, mark 2 to none. The mark 0 questions come first, and the swaps below put the
        // given diameter ahead of the derived one.
        Question q[4] = {{mark1, 0, MSG(5568)}, {mark2, 0, MSG(5569)}, {mark1, 1, MSG(5570)}, {mark2, 1, MSG(5571)}};
        if (!small_given) {
            std::swap(q[0], q[1]);
            std::swap(q[2], q[3]);
        }
        bool yes = false;
        // The first yes ends the questions and opens the proposals. If each question is answered
        // with no, the diameters stay and *i_a keeps the ratio set by the caller.
        for (int k = 0; k < 4 && !yes; ++k) {
            if (q[k].mark != q[k].wanted)
                continue;
            uint8_t answer = 1;
            dlg_ask_yes_no(1, &answer, msg_text(q[k].message));
            if (inp_back || !sys_go_on)
                return false;
            yes = answer != 0;
        }
        if (!yes)
            return true;
        double a1 = d1, a2 = d2, r = 0;
        calc_belt_propose_nearest(t, &d1, &d2, &r);
        // Unchanged diameters count as no choice, and the calculation stops.
        if (!sys_go_on || (d1 == a1 && d2 == a2))
            return false;
        show(c, f_d1, "%.1f", d1, small_given);
        show(c, f_d2, "%.1f", d2, !small_given);
        *i_a = d2 / d1;
        return true;
    }

    // Callback for calc_belt_compute; it needs no object, so the first argument is ignored. It
    // returns 1 for yes, 0 for no and -1 when the user backs out or cancels. Message 5577 is only
    // shown, with 0 as its normal result.
    static int ask(void*, int message)
    {
        if (message == MSG(5577)) {
            dlg_message(msg_text(message), 0);
            return inp_back || !sys_go_on ? -1 : 0;
        }
        uint8_t answer = 1;
        dlg_ask_yes_no(1, &answer, msg_text(message));
        if (inp_back || !sys_go_on)
            return -1;
        return answer ? 1 : 0;
    }

    void calculate(CalcForm& c)
    {
        dependent_speed(c);
        double i_a = i;
        // The pair was proposed for an earlier ratio, and the speeds or the ratio have changed
        // since. Comparing exactly works because unchanged input gives the same quotient again.
        if (diameter_mode == 2 && pair_ratio != 0 && pair_ratio != i) {
            dlg_message(msg_text(MSG(5567)), 0);
            empty(c, f_d1, false);
            empty(c, f_d2, false);
            // Zero fails the range test in checks, so Calculate cannot go on until diameters are
            // set again.
            d1 = d2 = 0;
            c.focus(b_pairs);
            return;
        }
        // A standard pair seldom meets the wanted ratio exactly: for i = 2.1 the pair 100 and 224
        // gives an actual ratio of 2.24.
        if (diameter_mode == 2)
            i_a = d2 / d1;
        else if (!standard_diameters(c, &i_a))
            return;
        // The pulleys would touch or overlap: with 100 and 250 the distance must exceed 175. The
        // test also keeps the argument of acos in calc_belt_wrap_angle within its range.
        if ((d1 + d2) / 2 >= a) {
            char text[300];
            std::snprintf(text, sizeof text, "%s %.2f %s", msg_text(MSG(5573)), (d1 + d2) / 2, msg_text(MSG(5574)));
            dlg_message(text, 0);
            c.focus(f_a);
            return;
        }
        BeltDriveResult r = {};
        r.P = P;
        r.n1 = n1;
        r.n2 = n2;
        r.i = i;
        r.a = a;
        r.c2 = c2;
        r.d1 = d1;
        r.d2 = d2;
        r.i_a = i_a;
        r.type = calc_belt_find_type(t, type);
        int stop = calc_belt_compute(t, &r, ask, nullptr);
        // A positive result is the number of a message to show; a negative one stops silently.
        if (stop > 0)
            dlg_message(msg_text(stop), 0);
        if (stop != 0)
            return;
        // Stored only after a complete run, so Save writes a finished set of values.
        last = r;
        char* lines = nullptr;
        int n = calc_belt_result_lines(t, last, &lines);
        calc_belt_result_list(lines, n);
        std::free(lines);
        results_valid = true;
    }

    void ratio_option(CalcForm& c, int mode)
    {
        // The ticks, the enabled field and the mode have to change together, because checks and
        // dependent_speed go by the mode alone.
        ratio_mode = mode;
        c.tick(o_n2, mode == 0);
        c.tick(o_i, mode == 1);
        empty(c, f_n2, mode == 0);
        empty(c, f_i, mode == 1);
        c.focus(mode == 0 ? f_n2 : f_i);
        dlg_show_modeless(c.form);
    }

    void diameter_option(CalcForm& c, int mode)
    {
        diameter_mode = mode;
        c.tick(o_d1, mode == 0);
        c.tick(o_d2, mode == 1);
        c.tick(o_pair, mode == 2);
        c.enable(b_pairs, mode == 2);
        c.enable(b_diameters, mode != 2);
        empty(c, f_d1, mode == 0);
        empty(c, f_d2, mode == 1);
        c.focus(mode == 0 ? f_d1 : mode == 1 ? f_d2 : b_pairs);
        // Diameters from the previous mode must not pass for new input; at zero they fail the
        // range test until entered or picked.
        d1 = d2 = 0;
        dlg_show_modeless(c.form);
    }

    bool handle(CalcForm& c)
    {
        int e = c.item;
        // Any event other than Calculate and Save may change the input, so the old results no
        // longer count and Save is disabled below.
        if (e != b_calc && e != b_save)
            results_valid = false;
        if (e == o_n2 || e == o_i)
            ratio_option(c, e == o_i);
        if (e == o_d1 || e == o_d2 || e == o_pair)
            diameter_option(c, e == o_d1 ? 0 : e == o_d2 ? 1 : 2);
        if (checks(c)) {
            if (e == b_chart) {
                c.focus(f_type);
                int k = calc_belt_chart_type(t, P, n1);
                if (t->type_count > 1 && k >= 0)
                    std::snprintf(accepted, sizeof accepted, "%s", t->types[k].name);
                dlg_add_field(&c.form, nullptr, accepted, 0, 0, 0, 0, DLG_F_FOCUS, f_type);
                dlg_show_modeless(c.form);
            } else if (e == b_types) {
                c.focus(f_type);
                calc_belt_pick_type_dialog(t->type_count, accepted, t->types);
                if (!sys_go_on)
                    return false;
                dlg_add_field(&c.form, nullptr, accepted, 0, 0, 0, 0, DLG_F_FOCUS, f_type);
            } else if (e == b_pairs) {
                // The proposals are made for i, which in speed mode has to be worked out from n1
                // and n2 first.
                dependent_speed(c);
                double a1 = d1, a2 = d2, r = 0;
                calc_belt_propose_pairs(t, &d1, &d2, &r, i, type);
                if (!sys_go_on)
                    return false;
                if (d1 != a1 && d2 != a2) {
                    show(c, f_d1, "%.1f", d1, false);
                    show(c, f_d2, "%.1f", d2, false);
                    c.focus(f_a);
                    // Keeps the wanted ratio and not the pair's own ratio r, because calculate
                    // compares it with i.
                    pair_ratio = i;
                }
            } else if (e == b_diameters) {
                // The button is disabled in pair mode, so only d1 or d2 can be the target here.
                int f = diameter_mode == 0 ? f_d1 : f_d2;
                double* d = diameter_mode == 0 ? &d1 : &d2;
                c.focus(f);
                calc_belt_pick_diameter_dialog(d, t->series);
                if (!sys_go_on)
                    return false;
                // Still zero when the dialog was closed without a pick and nothing had been
                // entered before.
                if (*d > 0) {
                    show(c, f, "%.1f", *d, true);
                    c.focus(f);
                }
            } else if (e == b_calc) {
                calculate(c);
                if (!sys_go_on)
                    return false;
            }
        }
        // Reached also when a test failed, so the button follows results_valid after such events
        // too.
        c.enable(b_save, results_valid);
        if (e == b_save && results_valid) {
            // A file that cannot be opened is reported with the texts "The
            // file" and "cannot be written" around its path: messages 5606 and
            // 5607 are the title and underline of the results file itself.
            CalcSaveTexts texts = {MSG(5604), MSG(5605), MSG(4874), MSG(4875)};
            calc_save_results(texts, [&](FILE* f, const char* a, const char* b, const char* c3, const char* date) {
                calc_belt_write_results(f, t, last, a, b, c3, date);
            });
            if (!sys_go_on && inp_break)
                return false;
        }
        return true;
    }
};

} // namespace

int calc_belt_drive()
{
    calc_start();
    char profiles[SYS_DIR_SIZE], lengths[SYS_DIR_SIZE], main[SYS_DIR_SIZE];
    calc_data_path(profiles, "023179.dat");
    calc_data_path(lengths, "023110.dat");
    calc_data_path(main, "023111.dat");
    BeltTables* t = (BeltTables*)calloc(1, sizeof(BeltTables));
    if (!t)
        return 1;
    // A status of 1 means the file was read; other values are turned into a message below.
    int ps = 1, ts = 1;
    calc_belt_read_profiles(profiles, t, &ps);
    calc_belt_read_tables(lengths, main, t, &ts);
    // The profiles are checked against the tables only when both reads succeeded; a mismatch is
    // reported as profile status -2.
    if (ps == 1 && ts == 1 && !calc_belt_check_profiles(t))
        ps = -2;
    const char *path = nullptr, *second = nullptr;
    int message = calc_belt_load_message(ps, ts, profiles, lengths, main, &path, &second);
    // With a load message the dialog is not opened, but the tables are still freed below.
    if (message) {
        char text[3 * SYS_DIR_SIZE];
        calc_belt_load_text(message, path, second, text, (int)sizeof text);
        dlg_message(text, 0);
    } else {
        BeltDrive d;
        d.t = t;
        CalcForm c(msg_text(MSG(5531)));
        d.build(c);
        calc_dialog_loop(c, d.b_cancel, d.b_back, [&] { return d.handle(c); });
    }
    // Frees what the tables own, then the block itself. The dialog object used the same pointer,
    // so this has to come after its loop.
    calc_belt_free_tables(t);
    std::free(t);
    return 1;
}
