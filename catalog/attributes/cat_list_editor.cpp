/*
 * Drives a list dialog as a small state machine: an action button sets the state, and the next
 * click on a list row carries that action out on the client's entries. The run loop passes each
 * fired item to the row handler, the button handler or the client, and the two handlers share the
 * state, the picked row and the preselected row. After a change the shown lines are rebuilt from
 * the client. Building must come first, since it fills in the item numbers the loop compares; the
 * question about unsaved changes comes last, when the form is gone.
 */
#include "catalog/attributes/cat_list_editor.h"

#include "catalog/attributes/cat_files.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "ui/inp_state.h"

ListEditor::ListEditor(ListEditorClient& client, ListEditorLayout layout) : c_(client), lay_(std::move(layout)) {}

// i_buttons_ runs parallel to the layout's buttons, so an index found in one reads the other; this
// holds once build has filled it. If two buttons share an action, the first one wins.
int ListEditor::item_of(ListAction a) const
{
    for (size_t k = 0; k < lay_.buttons.size(); k++)
        if (lay_.buttons[k].action == a) return i_buttons_[k];
    return -1;
}

void ListEditor::set_status(int message)
{
    // Passing the label's own item number replaces its text in place. The test makes the call a
    // no-op before build and after run has dropped the form.
    if (form && i_status_ >= 0) dlg_add_label(&form, msg_text(message), lay_.status_width, i_status_);
}

void ListEditor::refresh()
{
    lines_.clear();
    int n = c_.count();
    for (int i = 0; i < n; i++) {
        std::string l;
        // The first mark byte is 2 for the entry being moved and 1 otherwise. Callers must
        // therefore set state and picked before they call refresh.
        l += (char)(state == 2 && i == picked ? 2 : 1);
        l += (char)1;
        l += c_.line(i);
        lines_.push_back(l);
    }
    // The blank line is not an entry: list_click checks a row against count(), not against the
    // lines shown.
    if (n == 0) lines_.push_back("    ");
    list_text_.clear();
    // Lines are laid back to back, each with its closing zero (hence size + 1): "ab" and "c" take
    // five bytes.
    for (const std::string& l : lines_) list_text_.insert(list_text_.end(), l.c_str(), l.c_str() + l.size() + 1);
    if (!form) return;
    // build calls this once before the list item exists, just to prepare the text.
    if (i_list_ < 0) return;
    DlgList* l = reinterpret_cast<DlgList*>(dlg_item_at(form, i_list_));
    // The scroll position is taken from the present item before it is replaced, so the list does
    // not jump to its top after a change.
    int top = l ? l->top : 0;
    dlg_add_choice_list(&form, list_text_.data(), lay_.list_title, lay_.list_width, lay_.list_rows, top,
                        (int)lines_.size(), 3, 1, 1, i_list_);
}

void ListEditor::build()
{
    form = dlg_new(msg_text(MSG(2852)));
    dlg_set_form_flag(form, 1);   // a step back returns to idle, the dialog stays
    c_.add_items_above(*this);
    refresh();
    i_list_ = dlg_add_choice_list(&form, list_text_.data(), lay_.list_title, lay_.list_width, lay_.list_rows, 0,
                                  (int)lines_.size(), 3, 1, 1, -1);
    dlg_add_row_break(&form);
    i_status_ = dlg_add_label(&form, msg_text(MSG(2995)), lay_.status_width, -1);
    dlg_add_row_break(&form);
    // In the order of the layout, row by row.
    i_buttons_.assign(lay_.buttons.size(), -1);
    for (int row = 1; row <= 2; row++) {
        int in_row = 0, pos = 0;
        // Counted beforehand, because each button is added with the number of buttons in its row
        // as well as its own place there.
        for (const ListButton& b : lay_.buttons) in_row += b.row == row;
        if (!in_row) continue;
        for (size_t k = 0; k < lay_.buttons.size(); k++) {
            if (lay_.buttons[k].row != row) continue;
            i_buttons_[k] = dlg_add_button(&form, 3, msg_text(lay_.buttons[k].message), "", 0, 0, in_row, ++pos, 0, -1);
        }
        dlg_add_row_break(&form);
    }
    i_save_ = dlg_add_button(&form, 3, msg_text(MSG(3004)), "", 0, 0, 3, 1, 0, -1);
    i_back_ = dlg_add_button(&form, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    i_cancel_ = dlg_add_button(&form, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
}

void ListEditor::release()
{
    if (pressed_button >= 0 && form) dlg_set_button(form, 0, i_buttons_[pressed_button]);
    pressed_button = -1;
}

void ListEditor::press(int k)
{
    release();
    pressed_button = k;
    dlg_set_button(form, DLG_F_CHECKED, i_buttons_[k]);
}

void ListEditor::idle()
{
    // Kept before state is cleared: the rebuild below is needed only to take the mark off a picked
    // row.
    bool marked = state == 2;
    state = 0;
    picked = -1;
    release();
    set_status(MSG(2995));
    if (marked) refresh();
}

void ListEditor::list_click(int row)
{
    int n = c_.count();
    if (row < 0 || row >= n) row = -1;
    selected_row_ = row < 0 ? 0 : row;
    switch (state) {
    case 0:
        // Only remembered here. run adds 1 at the end of this round, so a button in the very next
        // round finds 1 and act uses the row; a round later it finds 2 and the click no longer
        // counts.
        preselected = row;
        cycles_since_click = 0;
        break;
    case 1:
        if (row < 0) break;
        picked = row;
        state = 2;
        set_status(MSG(2581));
        refresh();
        break;
    case 2:
        if (row < 0) break;
        // Putting an entry after itself or after its predecessor changes nothing: with entry 3
        // picked, rows 3 and 2 are skipped and the list stays unmodified.
        if (row != picked && row != picked - 1) {
            c_.before_change();
            c_.move(picked, row);
            c_.after_change();
            modified = true;
        }
        picked = -1;
        state = 1;
        set_status(MSG(2580));
        refresh();
        break;
    case 3:
        if (row < 0) break;
        c_.before_change();
        c_.remove(row);
        c_.after_change();
        modified = true;
        refresh();
        if (c_.count() == 0) idle();
        break;
    case 4:
        if (row < 0) break;
        // A negative state means the entry dialog is open, and list clicks then do nothing. It
        // turns positive again only while sys_go_on holds; otherwise run goes idle or closes.
        state = -4;
        set_status(MSG(3064));
        dlg_show_modeless(form);
        if (c_.entry_dialog(*this, row, -1)) {
            modified = true;
            refresh();
        }
        if (sys_go_on) {
            state = 4;
            set_status(MSG(2574));
        }
        break;
    case 5:
        // Row -1 is accepted only for an empty list, where it stands for the first place.
        if (row < 0 && n > 0) break;
        if (n >= c_.capacity()) {
            cat_show(c_.full_message());
            break;
        }
        state = -5;
        set_status(MSG(3064));
        dlg_show_modeless(form);
        if (c_.entry_dialog(*this, -1, row)) {
            modified = true;
            refresh();
        }
        if (sys_go_on) {
            state = 5;
            set_status(MSG(2573));
        }
        break;
    default:
        break;
    }
}

void ListEditor::run_append()
{
    int k = -1;
    for (size_t i = 0; i < lay_.buttons.size(); i++)
        if (lay_.buttons[i].action == LIST_INSERT) k = (int)i;
    press(k);
    set_status(MSG(2573));
    state = -5;
    for (;;) {
        if (c_.count() >= c_.capacity()) {
            cat_show(c_.full_message());
            break;
        }
        dlg_show_modeless(form);
        // count() - 1 is the last entry, or -1 in an empty list, so each new entry lands at the
        // end.
        if (!c_.entry_dialog(*this, -1, c_.count() - 1)) break;
        modified = true;
        refresh();
    }
    if (sys_go_on) idle();
}

void ListEditor::act(ListAction a, int k)
{
    int n = c_.count();
    bool pre = preselected >= 0 && preselected < n && cycles_since_click == 1;
    int row = pre ? preselected : -1;
    // A preselection serves one button press at most, whether or not the action uses it.
    preselected = -1;
    if (state == 2) idle();
    switch (a) {
    case LIST_INSERT:
        if (lay_.insert_appends) {
            run_append();
            return;
        }
        if (n >= c_.capacity()) {
            cat_show(c_.full_message());
            return;
        }
        press(k);
        set_status(MSG(2573));
        state = 5;
        // With no entry or just one the place is not asked for: the new entry goes first, or after
        // entry 0.
        if (n < 2) list_click(n == 1 ? 0 : -1);
        else if (pre) list_click(row);
        break;
    case LIST_EDIT:
        if (n == 0) {
            cat_show(MSG(2538));
            return;
        }
        press(k);
        set_status(MSG(2574));
        state = 4;
        if (pre) list_click(row);
        break;
    case LIST_MOVE:
        if (n < 2) {
            cat_show(MSG(3063));
            return;
        }
        press(k);
        set_status(MSG(2580));
        state = 1;
        if (pre) list_click(row);
        break;
    case LIST_DELETE:
        if (n == 0) {
            cat_show(MSG(2538));
            return;
        }
        press(k);
        set_status(MSG(2582));
        state = 3;
        if (pre) list_click(row);
        break;
    default:
        break;
    }
}

void ListEditor::run()
{
    build();
    int mode = 2, item = -1, value = -1;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, form, &item, &value, text)) {
        if (mode != 1) continue;
        bool fired = value != -1;
        int fired_item = fired ? item : -1;
        if (fired) {
            size_t k = 0;
            while (k < i_buttons_.size() && i_buttons_[k] != item) k++;
            if (item == i_list_) {
                list_click(value);
            } else if (k < i_buttons_.size()) {
                if (lay_.buttons[k].action == LIST_OWN) {
                    idle();
                    c_.own_item(*this, item, value, text);
                } else {
                    act(lay_.buttons[k].action, (int)k);
                }
            } else if (item == i_save_) {
                if (c_.save(*this, false) == 0) modified = false;
            } else if (item == i_back_) {
                idle();
            } else if (item == i_cancel_) {
                if (!c_.cancel(*this)) {
                    // These flags make the test below end the loop, and leave puts them back after
                    // its question.
                    inp_break = 1;
                    sys_go_on = 0;
                }
            } else if (item >= 0) {
                c_.own_item(*this, item, value, text);
            }
        }
        // A step back is used up here and only ends the current action; any other stop closes the
        // dialog.
        if (inp_back) {
            inp_back = 0;
            sys_go_on = 1;
            idle();
        } else if (!sys_go_on) {
            mode = 0;
        }
        if (mode) dlg_check_cancel(&mode, fired_item, i_back_, 1);
        cycles_since_click++;
    }
    form = nullptr;
    leave();
}

void ListEditor::leave()
{
    if (!modified) return;
    // Cancel arrives here with sys_go_on off, so the flags are set aside to let the question run,
    // then restored for the caller. If the question itself is broken off, its own flags stand and
    // nothing is saved.
    uint8_t go_on = sys_go_on, brk = inp_break, back = inp_back, key = inp_pending_key;
    inp_break = inp_back = inp_pending_key = 0;
    sys_go_on = 1;
    uint8_t yes = 1;
    dlg_ask_yes_no(1, &yes, msg_text(MSG(2537)));
    if (!sys_go_on) return;
    if (yes && c_.save(*this, true) == 0) modified = false;
    sys_go_on = go_on;
    inp_break = brk;
    inp_back = back;
    inp_pending_key = key;
}
