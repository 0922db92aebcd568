/*
 * Runs the calculation dialogs on top of the form engine and offers the list dialogs and result
 * lines built on it. A CalcForm owns one form: turn() brings in the next fired item, the caller
 * acts on it, and end_pass() settles the flags before the next turn. A mode of 0 means closed, and
 * form is then null. How a dialog ended travels in the globals sys_go_on, inp_break and inp_back,
 * so the order in which they are set, read and restored matters throughout.
 */
#include "mech/calc/calc_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "files/file_units.h"
#include "ui/inp_state.h"

int calc_add_label(DialogForm** form, const char* text, int room, int index)
{
    if (index >= 0)
        return dlg_add_label(form, text, -1, index);
    // The spare room lets a longer result replace the text later, since a replaced text is cut to
    // this width. A text of 30 characters with room 12 gets 42; one of 75 gets 79, not 87.
    int length = room < 0 ? -1 : (int)std::strlen(text) + room;
    if (length > 79)
        length = 79;
    return dlg_add_label(form, text, length, -1);
}

CalcForm::CalcForm(const char* title) : form(dlg_new(title)) {}

CalcForm::~CalcForm()
{
    // Covers callers that leave the scope with the window still up, for instance by an early
    // return.
    if (mode != 0)
        close();
}

bool CalcForm::turn()
{
    if (mode == 0)
        return false;
    // Both conditions are needed: a false result with mode still set is an ordinary turn, and the
    // form remains valid.
    if (!dlg_run(&mode, form, &item, &value, text) && mode == 0) {
        form = nullptr;   // closed and freed by the engine
        return false;
    }
    return true;
}

void CalcForm::close()
{
    if (mode == 0)
        return;
    mode = 0;
    // Locals take the engine's output so that item and value keep what fired last;
    // calc_dialog_loop() and its callers still compare item after the close.
    int i, v;
    dlg_run(&mode, form, &i, &v, text);
    form = nullptr;
}

void CalcForm::end_pass(int cancel_item)
{
    if (mode == 0)
        return;
    dlg_check_cancel(&mode, item, cancel_item, 1);
    if (mode == 0) {
        // The check has cleared mode, but close() returns at once on a mode of 0. Setting it back
        // lets the window be taken down and the form freed.
        mode = 1;
        close();
    }
}

void CalcForm::cancel()
{
    sys_go_on = 0;
    inp_break = 1;
    close();
}

void CalcForm::back()
{
    // In calc_dialog_loop() these flags are turned back right after the close; a caller that wants
    // the step to reach its command must set them again.
    sys_go_on = 0;
    inp_back = 1;
    close();
}

void CalcForm::focus(int index)
{
    DialogItem* it = mode != 0 && index >= 0 ? dlg_item_at(form, index) : nullptr;
    // An inactive item takes no focus (and is not made active by it).
    if (it && !(it->flags & DLG_F_DISABLED))
        dlg_set_item_flags(form, index, DLG_F_FOCUS | (it->flags & DLG_F_CHECKED));
}

void CalcForm::enable(int index, bool on)
{
    DialogItem* it = dlg_item_at(form, index);
    if (!it)
        return;
    // The new flags replace the old ones, so the tick is carried over by hand.
    int keep = it->flags & DLG_F_CHECKED;
    dlg_set_item_flags(form, index, (on ? 0 : DLG_F_DISABLED) | keep);
}

void CalcForm::set_field(int index, const char* field_text)
{
    DialogItem* it = dlg_item_at(form, index);
    if (!it)
        return;
    dlg_add_field(&form, nullptr, field_text, 0, 0, 0, 0, it->flags & (DLG_F_FOCUS | DLG_F_DISABLED), index);
}

void CalcForm::tick(int index, bool on)
{
    DialogItem* it = dlg_item_at(form, index);
    if (it)
        dlg_set_button(form, (on ? DLG_F_CHECKED : 0) | (it->flags & DLG_F_DISABLED), index);
}

void CalcForm::right(int index, int other)
{
    if (index < 0)
        return;
    dlg_set_item_column(form, index, 1);
    if (other >= 0)
        dlg_align_item_row(form, index, other);
}

void calc_start()
{
    // Comes first, so that the flags set below hold whatever the notice left in them.
    file_require_metric();
    sys_go_on = 1;
    inp_back = 0;
    con_error = 0;
}

void calc_after_dialog(bool not_cancel)
{
    // After Cancel the flags stand as they are, and the command sees them.
    if (inp_back && not_cancel) {
        inp_back = 0;
        sys_go_on = 1;
    }
}

void calc_label_plain(char* out, int size, int message, double value)
{
    std::snprintf(out, size, "%s %.3f", msg_text(message), value);
}

int calc_test_real(CalcForm& c, int field, int name, double* out, const char* fail, double minimum,
                   double maximum, int bounds, int focus_on)
{
    if (dlg_check_real_field(c.form, c.item, field, msg_text(name), out, fail, c.text, minimum, maximum, bounds, 0, 0))
        return 1;
    // An index of 0 or more names another item; any other negative value than CALC_FOCUS_KEEP
    // means the tested field.
    if (focus_on != CALC_FOCUS_KEEP)
        c.focus(focus_on >= 0 ? focus_on : field);
    return 0;
}

int calc_test_int(CalcForm& c, int field, int name, int32_t* out, const char* fail, int32_t minimum, int focus_on)
{
    // The bounds argument is 1, the minimum alone; the 0 in the place of the maximum is not a
    // limit.
    if (dlg_check_int_field(c.form, c.item, field, msg_text(name), out, fail, c.text, minimum, 0, 1, 0, 0))
        return 1;
    if (focus_on != CALC_FOCUS_KEEP)
        c.focus(focus_on >= 0 ? focus_on : field);
    return 0;
}

int calc_choose(const char* title, const char* label, const char* entries, int count, int width, int rows,
                int* picked, char* picked_text)
{
    CalcForm c(title);
    int list = dlg_add_choice_list(&c.form, entries, label, width, rows, 0, count, 0, 1, 1, -1);
    dlg_add_row_break(&c.form);
    int back = dlg_add_button(&c.form, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int cancel = dlg_add_button(&c.form, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    int result = CALC_LIST_BACK;
    // Kept for the ways out by Back or a pick. The Cancel button returns before the restore, so
    // its flags reach the caller.
    uint8_t go_on = sys_go_on;
    while (c.turn()) {
        if (c.item == cancel) {
            c.cancel();
            return CALC_LIST_CANCEL;
        }
        if (c.item == back) {
            c.close();
            break;
        }
        // A position outside the list counts as no pick, and the dialog stays open.
        if (c.item == list && c.value >= 0 && c.value < count) {
            *picked = c.value;
            if (picked_text)
                std::snprintf(picked_text, DLG_TEXT_SIZE, "%s", c.text);
            // Position and text are copied out before the close, which hands the text buffer to
            // the engine again.
            result = CALC_LIST_PICKED;
            c.close();
            break;
        }
        c.end_pass(cancel);
    }
    // The engine closed it: Esc cancels, a step back is a Back.
    if (!sys_go_on && inp_break)
        return CALC_LIST_CANCEL;
    // A cleared sys_go_on without a step back also counts as Cancel, so what goes on from here is
    // a Back or a pick.
    if (!sys_go_on && !inp_back)
        return CALC_LIST_CANCEL;
    sys_go_on = go_on;
    inp_back = 0;
    return result;
}

int calc_choose_messages(int title, int first, int count, int width, int rows, int* picked, char* picked_text)
{
    char* list = nullptr;
    for (int i = 0; i < count; ++i)
        dlg_strlist_add(&list, i, msg_text(first + i));
    int r = calc_choose(msg_text(title), "", list, count, width, rows, picked, picked_text);
    // The list must live until calc_choose() returns, as the dialog is fed from it.
    std::free(list);
    return r;
}

int calc_choose_table(int title, int first, int count, int width, int rows, int* index, char* name)
{
    // A local copy, so that Back and Cancel leave *index and name untouched.
    int picked = *index;
    char text[DLG_TEXT_SIZE];
    int r = calc_choose_messages(title, first, count, width, rows, &picked, text);
    if (r == CALC_LIST_PICKED) {
        *index = picked;
        std::snprintf(name, DLG_TEXT_SIZE, "%s", text);
    }
    return r;
}

int calc_choose_row_list(int title, int heading, const char* entries, int count, int width)
{
    int picked = 0;
    int r = calc_choose(msg_text(title), msg_text(heading), entries, count, width, 10, &picked, nullptr);
    if (r == CALC_LIST_CANCEL)
        return -1;
    // Back and a pick of the first row both give 0; the caller cannot tell them apart.
    return r == CALC_LIST_PICKED ? picked : 0;
}

void calc_show_check(CalcForm& c, const CalcCheck& k, double value, double allowed)
{
    char v[200];
    std::snprintf(v, sizeof v, k.decimals == 3 ? "%s %.3f MPa" : "%s %.2f MPa", msg_text(k.label_message), value);
    c.set_label(k.label, v);
    // A value of 80 against 120 allowed shows 1.500 and the ok verdict; 120 against 120 shows
    // 1.000 and is still ok. The value has to be above zero for the quotient to mean anything.
    calc_label_plain(v, sizeof v, k.safety_message, allowed / value);
    c.set_label(k.safety_label, v);
    c.set_field(k.verdict_field, msg_text(value <= allowed ? k.ok_message : k.bad_message));
}

void calc_table_failure(int message, const char* path, int mode)
{
    char line[300];
    std::snprintf(line, sizeof line, "%s %s", msg_text(message), path);
    dlg_message(line, mode);
}
