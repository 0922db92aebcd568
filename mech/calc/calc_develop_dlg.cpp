// The input dialogs of the developments: a column of fields, the switch of
// the position numbers, the scheme picture of the piece and OK, Back and
// Cancel.  Enter in a field tests that field alone; OK tests and stores
// every field in turn and stays open at the first that fails.
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "mech/calc/calc_develop.h"
#include "mech/calc/calc_develop_cmd.h"
#include "mech/calc/calc_dlg.h"
#include "model2d/drw_slots.h"
#include "ui/inp_state.h"

namespace {

// A refusal by a field's own rule: the message, and the field that gets
// the focus (-1 the field itself).
struct Refusal {
    // Zero means the value passes, so a rule with nothing to object to can return an empty
    // Refusal.
    int message = 0;
    int focus = -1;
};

// One row of the form together with the tests its text must pass. The kind tells build() and
// test() what target points to: a double for 'r', an int32_t for 'i', a buffer of
// CALC_FILE_NAME_SIZE bytes for 'f'. The two must agree, because target is cast without a check.
// The target belongs to the caller and has to outlive the dialog.
struct DevField {
    int label;
    char kind;   // 'r' real, 'i' integer, 'f' the listing file's name
    void* target;
    double low;  // the range: low <= v (low_in) or low < v, and v < high
    bool low_in;
    double high;
    // Message numbers: empty is shown for a blank field, range for a value outside low and high,
    // and name is handed to the number parser.
    int empty, name, range;
    // Further rules on the value that passed its range; accept: OK was
    // pressed (rules of the whole form apply only then).
    std::function<Refusal(double value, bool accept)> rule;
};

DevField real_field(int label, double* v, double low, bool low_in, double high, int empty, int name, int range)
{
    return {label, 'r', v, low, low_in, high, empty, name, range, nullptr};
}
DevField int_field(int label, int32_t* v, int low, int empty, int name, int range)
{
    // The upper bound is excluded, so an integer field takes low to 999.
    return {label, 'i', v, (double)low, true, 1000, empty, name, range, nullptr};
}
DevField file_field(char* name)
{
    // The range and its messages stay zero because test() returns for kind 'f' before it parses or
    // compares anything.
    return {MSG(3688), 'f', name, 0, false, 0, MSG(3708), 0, 0, nullptr};
}

// Used as an excluded upper bound: 999999.999 passes, 1000000 is refused.
constexpr double BIG = 1000000;

// Existing means here that the file can be opened for reading; nothing in it is read or changed.
bool file_exists(const char* name)
{
    FILE* f = std::fopen(name, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// An empty string counts as blank too. Only spaces are skipped, so a tab makes the text non-blank.
bool blank(const char* s)
{
    for (; *s; ++s)
        if (*s != ' ')
            return false;
    return true;
}

// One development dialog from construction to close. The constructor builds the form, run() turns
// it, handle() answers each fired item and test() judges one field. fields_ and items_ run in
// parallel: items_[i] is the form item of fields_[i], and Refusal::focus is an index into the same
// order.
class DevDialog {
public:
    DevDialog(int title, const char* picture, std::vector<DevField> fields, int32_t* numbers)
        : c_(msg_text(title)), fields_(std::move(fields)), numbers_(numbers)
    {
        build(picture);
    }

    // Runs the dialog; after_accept runs once every field passed on OK.
    void run(const std::function<void()>& after_accept)
    {
        // The flags are set before the first turn so that a step back left over from an earlier
        // dialog is not taken for this one's.
        sys_go_on = 1;
        inp_back = 0;
        calc_dialog_loop(c_, b_cancel_, b_back_, [&] { return handle(after_accept); });
        // Back keeps its step back for the command, which then ends.
        if (c_.item == b_back_) {
            // The loop ends in calc_after_dialog(), which clears inp_back and sets sys_go_on again
            // for any item but Cancel, the Back button included. Both flags are therefore set once
            // more here; without this the command would go on as after OK.
            sys_go_on = 0;
            inp_back = 1;
        }
    }

private:
    CalcForm c_;
    std::vector<DevField> fields_;
    std::vector<int> items_;
    int32_t* numbers_;
    int x_on_ = -1, x_off_ = -1, b_ok_ = -1, b_back_ = -1, b_cancel_ = -1;

    // Finds the buffer by kind, not by position. build() uses the result at once, so each list of
    // fields must hold a file field.
    char* file_name() const
    {
        for (const DevField& f : fields_)
            if (f.kind == 'f')
                return (char*)f.target;
        return nullptr;
    }

    void build(const char* picture)
    {
        DialogForm** fm = &c_.form;
        // The file name doubles as the mark of a first use: while it is empty the stored numbers
        // are not shown, since they may hold nothing the user entered. The switch has to be set
        // before the radio buttons are added, because their ticks are read from it.
        bool fresh = file_name()[0] == 0;
        if (fresh)
            *numbers_ = 1;
        for (size_t i = 0; i < fields_.size(); ++i) {
            const DevField& f = fields_[i];
            char shown[300] = "";
            if (!fresh) {
                if (f.kind == 'r')
                    std::snprintf(shown, sizeof shown, "%.3f", *(double*)f.target);
                else if (f.kind == 'i')
                    std::snprintf(shown, sizeof shown, "%d", (int)*(int32_t*)f.target);
                else
                    std::snprintf(shown, sizeof shown, "%s", (char*)f.target);
            }
            // Added in the order of fields_, which keeps the two lists parallel; the first field
            // starts with the focus.
            items_.push_back(dlg_add_field(fm, msg_text(f.label), shown, 14, 0, 0, 0, i == 0 ? DLG_F_FOCUS : 0, -1));
        }
        x_on_ = dlg_add_button(fm, 1, "", msg_text(MSG(3709)), 0, 0, 2, 1, *numbers_ ? DLG_F_CHECKED : 0, -1);
        x_off_ = dlg_add_button(fm, 1, "", msg_text(MSG(3754)), 0, 0, 2, 2, *numbers_ ? 0 : DLG_F_CHECKED, -1);
        // The 16 extra bytes hold the picture's name and the NUL; "rkk.dwb" needs 8 of them.
        char path[SYS_DIR_SIZE + 16];
        std::snprintf(path, sizeof path, "%s%s", sys_data_dir, picture);
        // The picture goes into the second column, level with the first field.
        c_.right(dlg_add_picture(fm, path, 40, 17, 0, 1, 0, -1), items_[0]);
        dlg_add_row_break(fm);
        b_ok_ = dlg_add_button(fm, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, 0, -1);
        b_back_ = dlg_add_button(fm, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
        b_cancel_ = dlg_add_button(fm, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    }

    // Tests field i; on accept a value that passes is stored at once.
    bool test(size_t i, bool accept)
    {
        const DevField& f = fields_[i];
        char text[DLG_TEXT_SIZE];
        dlg_get_value(c_.form, nullptr, text, DLG_WHAT_TEXT, items_[i]);
        if (blank(text)) {
            dlg_message(msg_text(f.empty), 0);
            return false;
        }
        if (f.kind == 'f') {
            if (accept) {
                // The question comes on OK alone, not on Enter in the field. The file field stands
                // last in each form, so by then the other fields have passed; answering no keeps
                // the dialog open with the focus on the name.
                if (file_exists(text) && !calc_confirm_dialog(msg_text(MSG(3783)), msg_text(MSG(3784))))
                    return false;
                std::snprintf((char*)f.target, CALC_FILE_NAME_SIZE, "%s", text);
            }
            return true;
        }
        double value;
        if (f.kind == 'r') {
            if (dlg_parse_real(text, &value, msg_text(f.name)) != 0)
                return false;
        } else {
            int32_t n;
            if (dlg_parse_int(text, &n, msg_text(f.name)) != 0)
                return false;
            // A double holds every int32_t exactly, so integers share the range test and the rules
            // with the reals.
            value = n;
        }
        // Written as the negation of "inside", so a value that compares false with everything is
        // refused too. With low 0 and high 90, an angle of 0 passes when low_in is set and 90 does
        // not.
        if (!((f.low_in ? value >= f.low : value > f.low) && value < f.high)) {
            dlg_message(msg_text(f.range), 0);
            return false;
        }
        // The rule sees the new value as its argument, because target still holds the old one at
        // this point. Other fields it must read through their own targets.
        if (f.rule) {
            Refusal r = f.rule(value, accept);
            if (r.message) {
                dlg_message(msg_text(r.message), 0);
                if (r.focus >= 0) {
                    c_.focus(items_[r.focus]);
                    refused_elsewhere_ = true;
                }
                return false;
            }
        }
        // Storing field by field lets the rules of later fields read the earlier ones. The values
        // stored before a refusal stay stored.
        if (accept) {
            if (f.kind == 'r')
                *(double*)f.target = value;
            else
                *(int32_t*)f.target = (int32_t)value;
        }
        return true;
    }
    // Set when a rule has moved the focus to another field, so that handle() does not pull it back
    // to the field under test.
    bool refused_elsewhere_ = false;

    bool handle(const std::function<void()>& after_accept)
    {
        int e = c_.item;
        // The switch is written at once and does not wait for OK. Both buttons are ticked anew so
        // that exactly one shows as chosen.
        if (e == x_on_ || e == x_off_) {
            *numbers_ = e == x_on_ ? 1 : 0;
            c_.tick(x_on_, *numbers_ == 1);
            c_.tick(x_off_, *numbers_ == 0);
            return true;
        }
        for (size_t i = 0; i < items_.size(); ++i) {
            if (e != items_[i])
                continue;
            // Enter tests without storing and moves on to the next field, or to OK after the last
            // one; a refused value keeps the focus where it is.
            if (test(i, false))
                c_.focus(i + 1 < items_.size() ? items_[i + 1] : b_ok_);
            else
                c_.focus(items_[i]);
            return true;
        }
        if (e == b_ok_) {
            // The order of the fields matters here: a rule that compares with another field relies
            // on that field having been stored earlier in this loop.
            for (size_t i = 0; i < items_.size(); ++i) {
                refused_elsewhere_ = false;
                if (!test(i, true)) {
                    if (!refused_elsewhere_)
                        c_.focus(items_[i]);
                    return true;
                }
            }
            // Runs after the last field is stored and before the form closes, so it may adjust the
            // stored values as a whole.
            if (after_accept)
                after_accept();
            c_.close();
            return false;
        }
        return true;
    }
};

// The divisions of the branch pieces: even.
Refusal even(double n, bool) { return {((int)n % 2) ? MSG(3742) : 0, -1}; }

} // namespace

int calc_confirm_dialog(const char* title, const char* question)
{
    // The answer is the button pressed; a dialog closed without one answers
    // no and leaves the flags of the dialog below it as they were.
    uint8_t go_on = sys_go_on, brk = inp_break, back = inp_back, key = inp_pending_key;
    CalcForm c(title);
    dlg_add_text(&c.form, question, 40, -1);
    dlg_add_row_break(&c.form);
    int yes = dlg_add_button(&c.form, 3, msg_text(MSG(3629)), "", 0, 0, 2, 1, 0, -1);
    int no = dlg_add_button(&c.form, 3, msg_text(MSG(3630)), "", 0, 0, 2, 2, DLG_F_FOCUS, -1);
    int answer = 0;
    while (c.turn()) {
        if (c.item == yes || c.item == no) {
            answer = c.item == yes;
            break;
        }
        // The engine may clear sys_go_on, as Esc does, while the form still counts as open; the
        // answer then stays no.
        if (!sys_go_on)
            break;
    }
    c.close();
    // Restored after the close. The dialog below goes on to its end_pass() with these flags, and a
    // cleared sys_go_on from here would close it as well.
    sys_go_on = go_on;
    inp_break = brk;
    inp_back = back;
    inp_pending_key = key;
    return answer;
}

void calc_develop_rro_dialog(double* a1, double* a2, double* f, double* D, double* L, int32_t* n, char* file,
                             int32_t* numbers)
{
    DevDialog d(MSG(3681), "rro.dwb",
                {real_field(MSG(3682), a1, 0, true, 90, MSG(3690), MSG(3691), MSG(3692)),
                 real_field(MSG(3683), a2, 0, true, 90, MSG(3693), MSG(3694), MSG(3695)),
                 real_field(MSG(3684), f, 0, true, 360, MSG(3696), MSG(3697), MSG(3698)),
                 real_field(MSG(3685), D, 0, false, BIG, MSG(3699), MSG(3700), MSG(3701)),
                 real_field(MSG(3686), L, 0, false, BIG, MSG(3702), MSG(3703), MSG(3704)),
                 int_field(MSG(3687), n, 1, MSG(3705), MSG(3706), MSG(3707)), file_field(file)},
                numbers);
    // No rule links these fields, so each is judged by its own range alone.
    d.run(nullptr);
}

void calc_develop_rkk_dialog(double* a1, double* a2, double* f, double* b, double* H, double* A, int32_t* n1,
                             int32_t* n2, char* file, int32_t* numbers)
{
    DevField apex = real_field(MSG(3711), b, 0, false, 180, MSG(3716), MSG(3717), MSG(3718));
    // A cut steeper than the cone's side (a + b/2 reaching 90 degrees)
    // meets no generatrix of the far side: refused with the cut's message.
    apex.rule = [a1, a2](double v, bool accept) -> Refusal {
        // On Enter a1 and a2 may still hold values from before this form was filled in, so the
        // comparison waits for OK.
        if (!accept)
            return {};
        // With a cut of 60 degrees an apex angle of 50 gives 85 and passes, while 60 gives 90 and
        // is refused. The focus indices 0 and 1 are the places of a1 and a2 in the list below and
        // must follow any change of its order.
        if (*a1 + v / 2 >= 90)
            return {MSG(3692), 0};
        if (*a2 + v / 2 >= 90)
            return {MSG(3695), 1};
        return {};
    };
    DevDialog d(MSG(3710), "rkk.dwb",
                {real_field(MSG(3682), a1, 0, true, 90, MSG(3690), MSG(3691), MSG(3692)),
                 real_field(MSG(3683), a2, 0, true, 90, MSG(3693), MSG(3694), MSG(3695)),
                 real_field(MSG(3684), f, 0, true, 360, MSG(3696), MSG(3697), MSG(3698)), apex,
                 real_field(MSG(3712), H, 0, false, BIG, MSG(3719), MSG(3720), MSG(3721)),
                 real_field(MSG(3713), A, 0, false, BIG, MSG(3722), MSG(3723), MSG(3724)),
                 int_field(MSG(3714), n1, 1, MSG(3725), MSG(3726), MSG(3727)),
                 int_field(MSG(3715), n2, 1, MSG(3728), MSG(3729), MSG(3730)), file_field(file)},
                numbers);
    d.run(nullptr);
}

void calc_develop_rrr_dialog(double* a, double* d, double* D, int32_t* n, char* file, int32_t* numbers)
{
    DevField main_pipe = real_field(MSG(3733), D, 0, false, BIG, MSG(3738), MSG(3739), MSG(3740));
    // Needs *d stored first, so that field stands before this one. Equal values pass here and are
    // dealt with after OK.
    main_pipe.rule = [d](double v, bool accept) -> Refusal { return {accept && v < *d ? MSG(3741) : 0, -1}; };
    DevField divisions = int_field(MSG(3687), n, 2, MSG(3705), MSG(3706), MSG(3707));
    // Needs no other field, so it holds on Enter as well: 7 is refused at once, 8 passes.
    divisions.rule = even;
    DevDialog dlg(MSG(3731), "rrr.dwb",
                  {real_field(MSG(3682), a, 0, false, 180, MSG(3690), MSG(3691), MSG(3734)),
                   real_field(MSG(3732), d, 0, false, BIG, MSG(3735), MSG(3736), MSG(3737)), main_pipe, divisions,
                   file_field(file)},
                  numbers);
    // Equal diameters meet in a curve with a corner: the branch is made a
    // hair thinner.
    dlg.run([d, D] {
        // From 100 and 100 the branch becomes 99.9999. The dialog shows it with three decimals as
        // 100.000 when opened again, so repeated use does not shrink it further.
        if (*D == *d)
            *d -= 0.0001;
    });
}

void calc_develop_rkr_dialog(double* d1, double* d2, double* dp, double* h, double* e, int32_t* n, char* file,
                             double* w, int32_t* numbers)
{
    DevField large = real_field(MSG(3733), d2, 0, false, BIG, MSG(3738), MSG(3739), MSG(3740));
    // Strictly larger: equal values are refused, unlike in the branch on a pipe.
    large.rule = [d1](double v, bool accept) -> Refusal { return {accept && !(v > *d1) ? MSG(3746) : 0, -1}; };
    DevField height = real_field(MSG(3686), e, 0, false, BIG, MSG(3702), MSG(3703), MSG(3704));
    height.rule = [d1, d2, dp, h, w](double v, bool accept) -> Refusal {
        if (!accept)
            return {};
        *w = calc_cone_angle(*d1, *d2, *h);
        // The angle is computed from the three values stored earlier in the same OK, and v stands
        // in for *e, which is not stored yet. *w is written even when the fit is then refused, and
        // is computed anew on the next OK.
        return {calc_branch_fits_cone(*d2, *dp, v, *w) ? 0 : MSG(3753), -1};
    };
    DevField divisions = int_field(MSG(3687), n, 2, MSG(3705), MSG(3706), MSG(3707));
    divisions.rule = even;
    DevDialog dlg(MSG(3743), "rkr.dwb",
                  {real_field(MSG(3732), d1, 0, false, BIG, MSG(3735), MSG(3736), MSG(3737)), large,
                   real_field(MSG(3744), dp, 0, false, BIG, MSG(3747), MSG(3748), MSG(3749)),
                   real_field(MSG(3745), h, 0, false, BIG, MSG(3750), MSG(3751), MSG(3752)), height, divisions,
                   file_field(file)},
                  numbers);
    dlg.run(nullptr);
}

void calc_develop_rrh_dialog(double* A, double* B, double* cx, double* cy, double* H, double* D, int32_t* n,
                             char* file, int32_t* numbers)
{
    DevField centre_x = real_field(MSG(3758), cx, 0, false, BIG, MSG(3768), MSG(3769), MSG(3770));
    // The centre may lie on the far edge but not beyond it: with *A at 500, 500 passes and 500.5
    // is refused.
    centre_x.rule = [A](double v, bool accept) -> Refusal { return {accept && v > *A ? MSG(3771) : 0, -1}; };
    DevField centre_y = real_field(MSG(3759), cy, 0, false, BIG, MSG(3772), MSG(3773), MSG(3774));
    centre_y.rule = [B](double v, bool accept) -> Refusal { return {accept && v > *B ? MSG(3775) : 0, -1}; };
    DevField divisions = int_field(MSG(3687), n, 4, MSG(3705), MSG(3706), MSG(3707));
    // Divisions must be a multiple of 4, tested on Enter too: 6 leaves 2 and is refused, 12
    // passes. With the range this allows 4 to 996.
    divisions.rule = [](double v, bool) -> Refusal { return {((int)v % 4) ? MSG(3782) : 0, -1}; };
    DevDialog dlg(MSG(3755), "rrh.dwb",
                  {real_field(MSG(3756), A, 0, false, BIG, MSG(3762), MSG(3763), MSG(3764)),
                   real_field(MSG(3757), B, 0, false, BIG, MSG(3765), MSG(3766), MSG(3767)), centre_x, centre_y,
                   real_field(MSG(3760), H, 0, false, BIG, MSG(3776), MSG(3777), MSG(3778)),
                   real_field(MSG(3761), D, 0, false, BIG, MSG(3779), MSG(3780), MSG(3781)), divisions,
                   file_field(file)},
                  numbers);
    dlg.run(nullptr);
}
