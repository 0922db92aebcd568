// Commands 362 (spur and helical gear pair) and 363 (straight bevel gear
// pair): one dialog each over the geometry of gear_pair.h.  Both take the
// module, the pressure angle and two of z1, z2 and the ratio (or a pair from
// the ratio table), keep the third consistent, list the results after every
// Calculate, write the exchange file "gear1.tmp" or "gear2.tmp" and save a
// results file on request.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

#include <fcntl.h>
#include <io.h>

#include "core/con_reader.h"
#include "core/file_unique.h"
#include "core/msg_format.h"
#include "core/msg_catalog.h"
#include "mech/calc/calc_commands.h"
#include "mech/calc/calc_dlg.h"
#include "mech/calc/calc_result_header.h"
#include "mech/calc/gears/gear_dlg.h"
#include "mech/calc/gears/gear_lines.h"
#include "mech/calc/gears/gear_pair.h"
#include "ui/inp_state.h"

namespace {

// Lower limit for the module, which must be above zero.
const double TINY = 1e-10;

// The messages that differ between the two dialogs.
struct PairTexts {
    int m_name, m_range, alpha_name, alpha_range, z1_name, z_range, z_order, z2_name, ratio_name, ratio_range,
        ratio_small;
};

// What both dialogs share: the module, the pressure angle, the teeth and
// ratio fields with their input set, the two table buttons.
struct PairDialog {
    // Has to be filled before the dialog runs, as the field tests take their message numbers from
    // it.
    PairTexts t;
    int f_m, b_module, f_alpha, f_z1, f_z2, f_ratio, b_ratio;
    // Option k stands for input set k + 1; set_of and choose_set rely on that shift.
    int o_set[4];
    int b_calc, b_save, b_back, b_cancel;
    // ratio carries a sign: negative for an internal pair, positive for an external one. 0 means
    // not known yet.
    double m = 0, alpha = 20, ratio = 0;
    // 0 means not entered or just cleared; derive and teeth_in_order treat it as missing.
    int32_t z1 = 0, z2 = 0;
    // 1: z1 and z2 are typed and the ratio follows. 2: z1 and the ratio give z2. 3: z2 and the
    // ratio give z1. 4: all three come from the ratio table.
    int input_set = 1;
    int internal = 0;
    // Set to true at the start of each pass and cleared by the first failed test; the later tests,
    // derive, Calculate and Save then do nothing in that pass.
    bool inputs_ok = true;
    int label_cells = 0;

    // The entry fields stand under each other with their boxes at one x,
    // buttons and other groups between them: every label takes the room of
    // the longest one the dialog shows, those it changes to included.
    void measure(std::initializer_list<int> labels)
    {
        for (int label : labels)
            label_cells = std::max(label_cells, (int)std::strlen(msg_text(label)));
    }
    int field(DialogForm** f, int label, const char* text, int flags)
    {
        return dlg_add_field(f, msg_text(label), text, 11, 0, label_cells, -1, flags, -1);
    }

// The formats passed in here are literals of this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    void show_real(CalcForm& c, int field, const char* format, double v)
    {
        char text[64];
        std::snprintf(text, sizeof text, format, v);
        c.set_field(field, text);
    }
#pragma GCC diagnostic pop
    void show_int(CalcForm& c, int field, int v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%d", v);
        c.set_field(field, text);
    }
    // A range of 0 stands for no message and is passed on as an empty text.
    bool test_real(CalcForm& c, int field, int name, double* v, int range, double lo, double hi, int bounds)
    {
        return calc_test_real(c, field, name, v, range ? msg_text(range) : "", lo, hi, bounds) != 0;
    }
    bool test_teeth(CalcForm& c, int field, int name, int32_t* v)
    {
        if (dlg_check_int_field(c.form, c.item, field, msg_text(name), v, msg_text(t.z_range), c.text, 7, 1000000, 3,
                                0, 0))
            return true;
        c.focus(field);
        return false;
    }
    // z2 not below z1 (its magnitude: an internal gear's z2 is negative).
    bool teeth_in_order(CalcForm& c, int field)
    {
        // Equal counts pass: 20 and 20 is accepted, 20 and 18 is not. While either count is still
        // 0 there is nothing to compare, so the first one can be entered alone.
        if (z1 != 0 && z2 != 0 && std::abs(z2) < z1) {
            dlg_message(msg_text(t.z_order), 0);
            c.focus(field);
            return false;
        }
        return true;
    }
    bool test_ratio(CalcForm& c)
    {
        if (!test_real(c, f_ratio, t.ratio_name, &ratio, t.ratio_range, 0, 0, 0))
            return false;
        // The magnitude is tested, so -2.5 is accepted for an internal pair. This is the same rule
        // as z2 not below z1, put in terms of the ratio.
        if (std::fabs(ratio) < 1) {
            dlg_message(msg_text(t.ratio_small), 0);
            c.focus(f_ratio);
            return false;
        }
        return true;
    }
    // Rounds to the nearest whole tooth, halves upward: 42.5 gives 43 and 42.4 gives 42.
    static int half_up(double v) { return (int)std::floor(v + 0.5); }
    double signed_ratio(double r) const { return internal ? -std::fabs(r) : std::fabs(r); }

    // Steps common to both commands for the fired item e; next_after_teeth
    // is where the focus goes after the last teeth or ratio field.
    void test_inputs(CalcForm& c, int e, int next_after_teeth)
    {
        bool calc = e == b_calc;
        if (e == f_m || calc)
            inputs_ok = test_real(c, f_m, t.m_name, &m, t.m_range, TINY, 0, 1);
        if (e == b_module) {
            // v starts as the current module. If the chooser leaves it alone, the same value is
            // written back, or nothing happens while no module has been entered yet.
            double v = m;
            calc_gear_module_choose(&v);
            if (v > 0) {
                m = v;
                show_real(c, f_m, "%.3f", m);
                c.focus(f_m);
            }
        }
        if (inputs_ok && (e == f_alpha || calc)) {
            // Accepts pressure angles from 10 to 50. In set 4 the focus then skips the disabled
            // teeth fields and goes to the table button.
            inputs_ok = test_real(c, f_alpha, t.alpha_name, &alpha, t.alpha_range, 10, 50, 3);
            if (inputs_ok && input_set == 4 && e == f_alpha)
                c.focus(b_ratio);
        }
        // Set 3 derives z1, so Calculate does not test it there. Set 4 does test it: the field is
        // disabled, but it holds the number that the ratio table put in.
        if (inputs_ok && (e == f_z1 || (calc && input_set != 3)))
            inputs_ok = test_teeth(c, f_z1, t.z1_name, &z1) && teeth_in_order(c, f_z1);
        // Set 2 is the one that derives z2. The order test runs again here because z1 may have
        // been entered first, while z2 was still 0.
        if (inputs_ok && (e == f_z2 || (calc && input_set != 2))) {
            inputs_ok = test_teeth(c, f_z2, t.z2_name, &z2) && teeth_in_order(c, f_z2);
            if (inputs_ok && input_set == 1 && e == f_z2)
                c.focus(next_after_teeth);
        }
        // Set 1 derives the ratio. In the other sets Calculate reads it back from the field, where
        // it stands with three decimals if the program wrote it.
        if (inputs_ok && (e == f_ratio || (calc && input_set != 1))) {
            inputs_ok = test_ratio(c);
            if (inputs_ok && e == f_ratio)
                c.focus(next_after_teeth);
        }
        if (e == b_ratio) {
            double r = ratio;
            // Copies in plain int for the chooser; the members change only if the ratio that comes
            // back has a magnitude of at least 1.
            int a = z1, b = z2;
            calc_gear_ratio_choose(&r, &a, &b);
            if (std::fabs(r) >= 1) {
                // The sign follows the chosen gearing, whatever sign the table's ratio has.
                ratio = signed_ratio(r);
                z1 = a;
                z2 = b;
                show_int(c, f_z1, z1);
                show_int(c, f_z2, z2);
                show_real(c, f_ratio, "%.3f", ratio);
                c.focus(next_after_teeth);
            }
        }
    }
    // The third of z1, z2 and ratio out of the other two.
    void derive(CalcForm& c, bool signs)
    {
        if (!inputs_ok)
            return;
        if (input_set == 1 && z1 > 0 && z2 != 0) {
            // 20 and 50 teeth give 2.5, or -2.5 for an internal pair.
            ratio = signed_ratio((double)std::abs(z2) / z1);
        } else if (input_set == 2 && z1 > 0 && ratio != 0) {
            // z1 = 17 and a ratio of 2.5 give 42.5, so z2 becomes 43 and the ratio shown
            // afterwards is 43 / 17 = 2.529.
            z2 = half_up(std::fabs(ratio * z1));
            // With signs, the sign typed with the ratio selects the gearing. This has to come
            // before signed_ratio below, which takes the sign from internal.
            if (signs)
                internal = ratio < 0;
            show_int(c, f_z2, z2);
            ratio = signed_ratio((double)z2 / z1);
        } else if (input_set == 3 && z2 != 0 && ratio != 0) {
            // z2 = 50 and a ratio of 3 give 16.67, so z1 becomes 17 and the ratio 50 / 17 = 2.941.
            double q = z2 / ratio;
            if (std::fabs(q) >= 1) {
                z1 = half_up(std::fabs(q));
                if (signs)
                    internal = ratio < 0;
            } else {
                // The ratio asks for less than one tooth, as 10 teeth at a ratio of 40 do (0.25).
                // z1 is then held at 1 and the ratio falls to z2, here 10.
                ratio = z2;
                z1 = 1;
            }
            show_int(c, f_z1, z1);
            ratio = signed_ratio((double)std::abs(z2) / z1);
        } else if (input_set == 4 && z1 != 0 && z2 != 0 && ratio != 0) {
            // The table's ratio keeps its magnitude and is not computed again from the teeth; only
            // its sign is brought in line with the gearing.
            ratio = signed_ratio(ratio);
        } else {
            // A value is still missing, so the ratio field is left as it is rather than
            // overwritten with 0.
            return;
        }
        show_real(c, f_ratio, "%.3f", ratio);
    }
    // An input-set option: the teeth and ratio fields emptied and enabled
    // by the set.
    void choose_set(CalcForm& c, int set)
    {
        input_set = set;
        for (int k = 0; k < 4; ++k)
            c.tick(o_set[k], k + 1 == set);
        c.empty_field(f_z1);
        c.empty_field(f_z2);
        c.empty_field(f_ratio);
        // The numbers are cleared together with their fields; otherwise derive would go on
        // computing from values the form no longer shows.
        z1 = z2 = 0;
        ratio = 0;
        // The field that a set derives is disabled. Set 4 disables all three and leaves the table
        // button as the way in.
        c.enable(f_z1, set == 1 || set == 2);
        c.enable(f_z2, set == 1 || set == 3);
        c.enable(f_ratio, set == 2 || set == 3);
        c.enable(b_ratio, set == 4);
        c.focus(f_m);
    }
    int set_of(int e) const
    {
        // Gives 1 to 4 for an option of the input set and 0 for other items, so the result also
        // serves as a yes or no.
        for (int k = 0; k < 4; ++k)
            if (e == o_set[k])
                return k + 1;
        return 0;
    }
};

// A notice of the geometry in a box.
void show_notice(void*, const GearNotice& n)
{
    char text[400];
    switch (n.kind) {
    case GEAR_NOTICE_SHIFT:
        // With v1 = 0.1 and v2 = 0.25 the message is followed by [0.10 < 0.25].
        std::snprintf(text, sizeof text, "%s [%.2f < %.2f]", msg_text(n.msg), n.v1, n.v2);
        break;
    case GEAR_NOTICE_LIMIT:
        // v1 is a whole number carried in a real, so it is printed without decimals; a msg2 of 0
        // stands for no second text.
        std::snprintf(text, sizeof text, "%s %d %s", msg_text(n.msg), (int)n.v1, n.msg2 ? msg_text(n.msg2) : "");
        break;
    case GEAR_NOTICE_LINES:
        std::snprintf(text, sizeof text, "%s\n%s", msg_text(n.msg), n.msg2 ? msg_text(n.msg2) : "");
        break;
    default:
        std::snprintf(text, sizeof text, "%s", msg_text(n.msg));
        break;
    }
    dlg_message(text, 0);
}

// How a pair's calculation is shown: its listing, the message whose length
// gives the view its width, and its exchange file with the writer of it.
template <class Result>
struct ResultOutput {
    // Returns the number of lines and hands over a list that show_results frees with std::free.
    int (*lines_of)(const Result&, char**);
    int width_msg;
    const char* exchange;
    void (*write)(FILE*, const Result&);
};

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string file_bytes(const char* name)
{
    std::string s;
    if (FILE* f = std::fopen(name, "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

// The listing of a calculation in the results view (focus on Back) and its
// exchange file in the current directory; an exchange file that cannot be
// written is left out without a word.
template <class Result>
void show_results(CalcForm& c, int b_back, const Result& r, const ResultOutput<Result>& out)
{
    c.focus(b_back);
    char* lines = nullptr;
    int n = out.lines_of(r, &lines);
    // The view takes its width from the length of one message line, not from the longest result
    // line.
    calc_gear_results_view(lines, n, (int)std::strlen(msg_text(out.width_msg)));
    std::free(lines);
    // The file is this run's to write: made new, or holding just what this
    // run wrote there last.  One of that name that was there before, or was
    // changed since (the user's own, or another program's), is left alone.
    static std::map<std::string, std::string> written;
    int fd;
    // The first attempt succeeds only if the name is still free. After that the file exists, so
    // the next Calculate takes the branch below and compares contents.
    if (!file_unique_claim(out.exchange, &fd)) {
        auto last = written.find(out.exchange);
        // The file is truncated only if its bytes are still those this run wrote last; one changed
        // byte is enough to leave it alone.
        if (last != written.end() && file_bytes(out.exchange) == last->second)
            fd = _open(out.exchange, _O_WRONLY | _O_TRUNC | _O_BINARY);
        if (fd < 0) {
            // The message appears only when a file of that name is there. If the name could not be
            // created for another reason, the function returns silently.
            if (_access(out.exchange, 0) == 0) {
                char text[200];
                msg_format(text, sizeof text, MSG(8002), "s", out.exchange);
                dlg_message(text, 0);
            }
            return;
        }
    }
    // The descriptor is switched to text mode, so each newline the writer puts out is stored as CR
    // LF, also when the file was reopened in binary mode above.
    _setmode(fd, _O_TEXT);
    FILE* f = _fdopen(fd, "wt");
    if (!f) {
        // No stream took over the descriptor, so it is closed here; otherwise fclose closes it
        // together with the stream.
        _close(fd);
        return;
    }
    out.write(f, r);
    std::fclose(f);
    // Read back only after fclose, when the buffer is on disk. The binary reading includes the CR
    // of each line end, so it can be compared byte for byte at the next Calculate.
    written[out.exchange] = file_bytes(out.exchange);
}

// ------------------------------------------------------------ gear pair

struct GearPair : PairDialog {
    int f_beta, b_helix, f_shift1, f_shift2;
    int o_external, o_internal, o_shift[5], o_limit[2];
    double beta = 0, x1 = 0, x2 = 0, a_req = 0;
    // Mode 1 takes x1 and x2 from the two shift fields, mode 4 takes a_req from the first; in the
    // other modes both fields are disabled and not read.
    int shift_mode = 0, limit_kind = 0;
    // True while last belongs to the inputs on the form; Save is enabled and works only then.
    bool results_valid = false;
    GearPairResult last = {};

    void build(CalcForm& c)
    {
        DialogForm** f = &c.form;
        // Includes the labels that choose_shift puts on the two shift fields later, so the boxes
        // stay in line when the mode changes.
        measure({MSG(4971), MSG(4973), MSG(4974), MSG(4975), MSG(4976), MSG(4978), MSG(4980), MSG(5128), MSG(5129),
                 MSG(5130)});
        int l_first = dlg_add_label(f, msg_text(MSG(4970)), -1, -1);
        f_m = field(f, MSG(4971), "", DLG_F_FOCUS);
        b_module = dlg_add_button(f, 3, msg_text(MSG(4972)), "", 0, 0, 1, 1, 0, -1);
        f_alpha = field(f, MSG(4973), "20", 0);
        f_z1 = field(f, MSG(4974), "", 0);
        f_z2 = field(f, MSG(4975), "", 0);
        f_ratio = field(f, MSG(4976), "", DLG_F_DISABLED);
        b_ratio = dlg_add_button(f, 3, msg_text(MSG(4977)), "", 0, 0, 1, 1, DLG_F_DISABLED, -1);
        f_beta = field(f, MSG(4978), "0", 0);
        b_helix = dlg_add_button(f, 3, msg_text(MSG(4979)), "", 0, 0, 1, 1, 0, -1);
        f_shift1 = field(f, MSG(4980), "", DLG_F_DISABLED);
        f_shift2 = field(f, MSG(4980), "", DLG_F_DISABLED);
        dlg_add_row_break(f);
        b_calc = dlg_add_button(f, 3, msg_text(MSG(4981)), "", 0, 0, 4, 1, 0, -1);
        b_save = dlg_add_button(f, 3, msg_text(MSG(4982)), "", 0, 0, 4, 2, DLG_F_DISABLED, -1);
        b_back = dlg_add_button(f, 3, msg_text(MSG(2839)), "", 0, 0, 4, 3, 0, -1);
        b_cancel = dlg_add_button(f, 3, msg_text(MSG(2837)), "", 0, 0, 4, 4, 0, -1);
        c.right(dlg_add_label(f, msg_text(MSG(4983)), -1, -1), l_first);
        o_external = dlg_add_button(f, 1, "", msg_text(MSG(4984)), 0, 0, 1, 1, DLG_F_CHECKED, -1);
        c.right(o_external);
        o_internal = dlg_add_button(f, 1, "", msg_text(MSG(4985)), 0, 0, 1, 1, 0, -1);
        c.right(o_internal);
        c.right(dlg_add_label(f, msg_text(MSG(4986)), -1, -1), f_alpha);
        // The four option texts have consecutive message numbers, so k selects both the text and
        // the input set. The first is ticked, matching input_set = 1.
        for (int k = 0; k < 4; ++k) {
            o_set[k] = dlg_add_button(f, 1, "", msg_text(MSG_SPAN(4987, 4) + k), 0, 0, 1, 1, k == 0 ? DLG_F_CHECKED : 0, -1);
            c.right(o_set[k]);
        }
        c.right(dlg_add_label(f, msg_text(MSG(4991)), -1, -1), b_ratio);
        for (int k = 0; k < 5; ++k) {
            o_shift[k] = dlg_add_button(f, 1, "", msg_text(MSG_SPAN(4992, 5) + k), 0, 0, 1, 1, k == 0 ? DLG_F_CHECKED : 0, -1);
            c.right(o_shift[k]);
        }
        c.right(dlg_add_label(f, msg_text(MSG(4997)), -1, -1), f_shift2);
        for (int k = 0; k < 2; ++k) {
            o_limit[k] = dlg_add_button(f, 1, "", msg_text(MSG_SPAN(4998, 2) + k), 0, 0, 1, 1, k == 0 ? DLG_F_CHECKED : 0, -1);
            c.right(o_limit[k]);
        }
    }

    void relabel(CalcForm& c, int field, int label, bool on)
    {
        // The last argument is the number of an existing field instead of the -1 used for new
        // ones, so the field is changed in place. It gets the new label and an empty text.
        dlg_add_field(&c.form, msg_text(label), "", 0, 0, 0, 0, on ? 0 : DLG_F_DISABLED, field);
    }

    // The first shift field serves two purposes: x1 in mode 1 and a_req in mode 4. relabel empties
    // it on each change, so a number typed for one purpose is not read as the other.
    void choose_shift(CalcForm& c, int mode)
    {
        shift_mode = mode;
        for (int k = 0; k < 5; ++k)
            c.tick(o_shift[k], k == mode);
        relabel(c, f_shift1, mode == 1 ? MSG(5128) : mode == 4 ? MSG(5130) : MSG(4980), mode == 1 || mode == 4);
        relabel(c, f_shift2, mode == 1 ? MSG(5129) : MSG(4980), mode == 1);
        c.focus(mode == 1 || mode == 4 ? f_shift1 : f_m);
        dlg_show_modeless(c.form);
    }

    void show_gearing(CalcForm& c)
    {
        // In sets 2 and 3 the sign of the typed ratio decides the gearing in derive, so the two
        // options then only show it and cannot be clicked.
        bool selectable = input_set == 1 || input_set == 4;
        dlg_set_button(c.form, (internal ? 0 : DLG_F_CHECKED) | (selectable ? 0 : DLG_F_DISABLED), o_external);
        dlg_set_button(c.form, (internal ? DLG_F_CHECKED : 0) | (selectable ? 0 : DLG_F_DISABLED), o_internal);
    }

    void calculate(CalcForm& c)
    {
        GearPairInput in;
        in.m = m;
        in.alpha = alpha;
        in.beta = beta;
        in.z1 = z1;
        // The geometry takes the z2 of an internal gear as negative, while the dialog keeps it
        // positive: 50 teeth at a ratio of -2.5 are passed as -50.
        in.z2 = ratio < 0 ? -std::abs(z2) : std::abs(z2);
        in.ratio = ratio;
        in.internal = internal;
        in.shift_mode = shift_mode;
        in.limit_kind = limit_kind;
        in.x1 = x1;
        in.x2 = x2;
        in.a_req = a_req;
        last = calc_gear_pair_geometry(in, show_notice, nullptr);
        show_results(c, b_back, last, ResultOutput<GearPairResult>{calc_gear_pair_lines, MSG(5049), "gear1.tmp",
                                                                   calc_gear1_write});
        results_valid = true;
    }

    // The order of a pass matters: fields are tested, the third value is derived, the remaining
    // inputs are tested, and only then are Calculate and Save served. Options come after that and
    // take effect in the next pass. The result is false when the command is to end.
    bool handle(CalcForm& c)
    {
        int e = c.item;
        inputs_ok = true;
        // The items that can change a result. An input added to the form belongs in this list too,
        // or Save would go on offering results of older inputs.
        bool input_item = e == f_m || e == b_module || e == f_alpha || e == f_z1 || e == f_z2 || e == f_ratio ||
                          e == b_ratio || e == f_beta || e == b_helix || e == f_shift1 || e == f_shift2 ||
                          e == o_external || e == o_internal || set_of(e) || e == o_limit[0] || e == o_limit[1];
        for (int k = 0; k < 5; ++k)
            input_item = input_item || e == o_shift[k];
        test_inputs(c, e, f_beta);
        if (!sys_go_on)
            return false;
        derive(c, true);
        // derive may have changed internal through the sign of the ratio, so the two options are
        // shown again.
        show_gearing(c);
        bool calc = e == b_calc;
        // An internal pair needs a tooth difference above the limit for this pressure angle; a
        // difference equal to the limit is refused as well. The test needs z1 and z2 after derive
        // has completed them.
        if (inputs_ok && calc && internal && std::abs(z2) - z1 <= calc_gear_internal_limit(alpha)) {
            dlg_message(msg_text(MSG(5967)), 0);
            c.focus(f_z2);
            inputs_ok = false;
        }
        if (inputs_ok && (e == f_beta || calc)) {
            // Accepts helix angles from 0 to 60. The focus goes to Calculate unless the shift mode
            // still has fields to fill in.
            inputs_ok = test_real(c, f_beta, MSG(5011), &beta, MSG(5012), 0, 60, 3);
            if (inputs_ok && e == f_beta && shift_mode != 1 && shift_mode != 4)
                c.focus(b_calc);
        }
        if (inputs_ok && shift_mode == 4 && (e == f_shift1 || calc)) {
            inputs_ok = test_real(c, f_shift1, MSG(5013), &a_req, MSG(5009), 0, 0, 0);
            // Written as a negation so that a NaN would be refused too.
            if (inputs_ok && !(a_req > 0)) {
                dlg_message(msg_text(MSG(5001)), 0);
                c.focus(f_shift1);
                inputs_ok = false;
            }
            if (inputs_ok) {
                // The user types a positive value and the geometry gets it negative for an
                // internal pair. test_real has just read the field afresh, so the sign cannot be
                // turned twice.
                if (internal)
                    a_req = -a_req;
                if (e == f_shift1)
                    c.focus(b_calc);
            }
        }
        if (inputs_ok && shift_mode == 1) {
            if (e == f_shift1 || calc) {
                // The shift values have no range and no range message, so negative ones are
                // accepted.
                inputs_ok = test_real(c, f_shift1, MSG(5014), &x1, 0, 0, 0, 0);
                if (inputs_ok && e == f_shift1)
                    c.focus(f_shift2);
            }
            if (inputs_ok && (e == f_shift2 || calc)) {
                inputs_ok = test_real(c, f_shift2, MSG(5015), &x2, 0, 0, 0, 0);
                if (inputs_ok && e == f_shift2)
                    c.focus(b_calc);
            }
        }
        if (e == b_helix) {
            double v = beta;
            calc_gear_helix_choose(&v);
            if (!sys_go_on)
                return false;
            // An angle of 0 or below is not taken over, so beta and its field stay as they were.
            if (v > 0) {
                beta = v;
                show_real(c, f_beta, "%.1f", beta);
                c.focus(f_beta);
            }
        }
        if (calc && inputs_ok) {
            calculate(c);
            // Cancel in the results view or in a message of the calculation ends the whole
            // command, not just that window.
            if (!sys_go_on)
                return false;
        }
        if (e == b_save && inputs_ok && results_valid) {
            CalcSaveTexts texts = {MSG(5090), MSG(5091), MSG(5126), MSG(5127)};
            calc_save_results(texts, [&](FILE* f, const char* a, const char* b, const char* c3, const char* date) {
                // Writes the stored result rather than computing again, so the saved file agrees
                // with the listing the user saw.
                calc_gear_pair_write_results(f, last, a, b, c3, date);
            });
            // Both flags are needed to end the command here; a save dialog left with sys_go_on 0
            // alone does not make handle return false.
            if (!sys_go_on && inp_break)
                return false;
        }
        // This comes after derive, so the sign of the ratio follows in the next pass. Calculate is
        // still right, because its own pass derives before it computes.
        if (e == o_external || e == o_internal) {
            internal = e == o_internal;
            show_gearing(c);
        }
        if (int set = set_of(e)) {
            choose_set(c, set);
            show_gearing(c);
        }
        for (int k = 0; k < 5; ++k)
            if (e == o_shift[k])
                choose_shift(c, k);
        if (e == o_limit[0] || e == o_limit[1]) {
            limit_kind = e == o_limit[1];
            c.tick(o_limit[0], limit_kind == 0);
            c.tick(o_limit[1], limit_kind == 1);
        }
        // Calculate is not an input item, so the true that calculate has just set survives this
        // line.
        if (input_item)
            results_valid = false;
        c.enable(b_save, results_valid);
        return true;
    }
};

// ------------------------------------------------------------ bevel gear pair

struct BevelPair : PairDialog {
    int o_shift[2], o_limit[2];
    // Uses the mode numbers of the other dialog, of which only 0 and 2 occur here.
    int shift_mode = 0, limit_kind = 0;
    bool results_valid = false;
    BevelPairResult last = {};

    void build(CalcForm& c)
    {
        DialogForm** f = &c.form;
        measure({MSG(5156), MSG(5158), MSG(5159), MSG(5160), MSG(5161)});
        dlg_add_label(f, msg_text(MSG(5155)), -1, -1);
        f_m = field(f, MSG(5156), "", DLG_F_FOCUS);
        b_module = dlg_add_button(f, 3, msg_text(MSG(5157)), "", 0, 0, 1, 1, 0, -1);
        f_alpha = field(f, MSG(5158), "20", 0);
        f_z1 = field(f, MSG(5159), "", 0);
        f_z2 = field(f, MSG(5160), "", 0);
        f_ratio = field(f, MSG(5161), "", DLG_F_DISABLED);
        b_ratio = dlg_add_button(f, 3, msg_text(MSG(5162)), "", 0, 0, 1, 1, DLG_F_DISABLED, -1);
        dlg_add_row_break(f);
        b_calc = dlg_add_button(f, 3, msg_text(MSG(5171)), "", 0, 0, 4, 1, 0, -1);
        b_save = dlg_add_button(f, 3, msg_text(MSG(5172)), "", 0, 0, 4, 2, DLG_F_DISABLED, -1);
        b_back = dlg_add_button(f, 3, msg_text(MSG(2839)), "", 0, 0, 4, 3, 0, -1);
        b_cancel = dlg_add_button(f, 3, msg_text(MSG(2837)), "", 0, 0, 4, 4, 0, -1);
        c.right(dlg_add_label(f, msg_text(MSG(4986)), -1, -1), f_m);
        for (int k = 0; k < 4; ++k) {
            o_set[k] = dlg_add_button(f, 1, "", msg_text(MSG_SPAN(5163, 4) + k), 0, 0, 1, 1, k == 0 ? DLG_F_CHECKED : 0, -1);
            c.right(o_set[k]);
        }
        c.right(dlg_add_label(f, msg_text(MSG(4991)), -1, -1), f_z1);
        // The first and the third of the five shift texts of the gear pair, in step with the modes
        // 0 and 2.
        const int shift_text[2] = {MSG(4992), MSG(4994)};
        for (int k = 0; k < 2; ++k) {
            o_shift[k] = dlg_add_button(f, 1, "", msg_text(shift_text[k]), 0, 0, 1, 1, k == 0 ? DLG_F_CHECKED : 0, -1);
            c.right(o_shift[k]);
        }
        c.right(dlg_add_label(f, msg_text(MSG(4997)), -1, -1), f_ratio);
        for (int k = 0; k < 2; ++k) {
            o_limit[k] = dlg_add_button(f, 1, "", msg_text(MSG_SPAN(5169, 2) + k), 0, 0, 1, 1, k == 0 ? DLG_F_CHECKED : 0, -1);
            c.right(o_limit[k]);
        }
    }

    bool handle(CalcForm& c)
    {
        int e = c.item;
        inputs_ok = true;
        // The set is changed before the tests here. The values are then 0, so derive finds nothing
        // to compute in this pass and the emptied fields stay empty.
        if (int set = set_of(e))
            choose_set(c, set);
        // No fields follow the teeth and the ratio, so the focus goes straight to Calculate.
        test_inputs(c, e, b_calc);
        if (!sys_go_on)
            return false;
        // Without signs, a ratio typed as -2.5 does not select internal gearing; it is turned into
        // a positive one.
        derive(c, false);
        if (e == o_shift[0] || e == o_shift[1]) {
            shift_mode = e == o_shift[1] ? 2 : 0;
            c.tick(o_shift[0], shift_mode == 0);
            c.tick(o_shift[1], shift_mode == 2);
            c.focus(f_m);
        }
        if (e == o_limit[0] || e == o_limit[1]) {
            limit_kind = e == o_limit[1];
            c.tick(o_limit[0], limit_kind == 0);
            c.tick(o_limit[1], limit_kind == 1);
        }
        bool input_item = e == f_m || e == b_module || e == f_alpha || e == f_z1 || e == f_z2 || e == f_ratio ||
                          e == b_ratio || set_of(e) || e == o_shift[0] || e == o_shift[1] || e == o_limit[0] ||
                          e == o_limit[1];
        // Cleared before Calculate is served, so a calculation refused for a bad input leaves
        // results_valid as it was, while a changed input has already cleared it.
        if (input_item)
            results_valid = false;
        if (e == b_calc && inputs_ok) {
            BevelPairInput in;
            in.m = m;
            in.alpha = alpha;
            in.z1 = z1;
            in.z2 = z2;
            in.ratio = ratio;
            in.shift_mode = shift_mode;
            in.limit_kind = limit_kind;
            last = calc_bevel_pair_geometry(in, show_notice, nullptr);
            show_results(c, b_back, last, ResultOutput<BevelPairResult>{calc_bevel_pair_lines, MSG(5208),
                                                                        "gear2.tmp", calc_gear2_write});
            // Set before the test of sys_go_on and whether or not the exchange file could be
            // written; Save depends on last alone.
            results_valid = true;
            if (!sys_go_on)
                return false;
        }
        c.enable(b_save, results_valid);
        if (e == b_save && inputs_ok && results_valid) {
            CalcSaveTexts texts = {MSG(5246), MSG(5247), MSG(5277), MSG(5278)};
            calc_save_results(texts, [&](FILE* f, const char* a, const char* b, const char* c3, const char* date) {
                calc_bevel_pair_write_results(f, last, a, b, c3, date);
            });
            if (!sys_go_on && inp_break)
                return false;
        }
        return true;
    }
};

// Pair has to offer build, handle, b_cancel and b_back, and its texts must be set beforehand.
// build must come before the loop, because the loop is given the button numbers that build stores.
template <class Pair>
void run_pair(Pair& p, int title)
{
    calc_start();
    CalcForm c(msg_text(title));
    p.build(c);
    calc_dialog_loop(c, p.b_cancel, p.b_back, [&] { return p.handle(c); });
}

} // namespace

void calc_gear_pair()
{
    // A new object for each run, so the dialog opens with its defaults and keeps no inputs from
    // the last time.
    GearPair p;
    // The values go in by position, in the member order of PairTexts.
    p.t = {MSG(5000), MSG(5001), MSG(5002), MSG(5003), MSG(5004), MSG(5005), MSG(5006), MSG(5007),
           MSG(5008), MSG(5009), MSG(5010)};
    run_pair(p, MSG(4969));
}

void calc_gear_pair2()
{
    BevelPair p;
    p.t = {MSG(5173), MSG(5174), MSG(5175), MSG(5176), MSG(5177), MSG(5178), MSG(5179), MSG(5180),
           MSG(5181), MSG(5182), MSG(5183)};
    run_pair(p, MSG(5154));
}
