// The user of the drawing commands' dialogs in the tests: on a thread of its own it waits for the
// dialogs the command opens, reads their items and answers them with
// posted clicks and keys, as a person would.
#pragma once
#include <functional>
#include <string>

#include "ui/dlg.h"

struct XDrawableRec;

struct Shown {
    XDrawableRec* window = nullptr;
    DialogForm* form = nullptr;
};

// Waits (up to 20 s) until count dialogs are open; the newest.
Shown dialogs_open(int count);
// Waits (up to 20 s) until the newest dialog is one the predicate takes.
Shown dialog_where(const std::function<bool(DialogForm*)>& takes);
// Waits (up to 20 s) for a numbered pop-up menu, types the key into it and
// waits until it has closed.
void answer_popup(int key);
// Waits (up to 20 s) until the predicate holds; its last answer.
bool eventually(const std::function<bool()>& holds);

// Items of a form by kind and text: a field by its label, a push button by
// its caption, a check box or radio button by its text, a label or text by
// its start; -1 when none.
int item_of(DialogForm* form, int kind, const std::string& text);
std::string field_shown(DialogForm* form, const std::string& label);
std::string label_shown(DialogForm* form, int index);
// The texts of a form's labels and two-line texts, joined by blanks.
std::string form_text(DialogForm* form);

// Clicks the item (push, check or radio button, field).
void click_item(const Shown& d, int index);
void press(const Shown& d, const std::string& caption);
// Does act on the newest dialog once it is open and waits until the
// dialog has closed; press_and_wait_closed presses its button of that
// caption.
void act_and_wait_closed(const std::function<void(const Shown&)>& act);
void press_and_wait_closed(const std::string& caption);
// Clicks entry n of the form's choice list (shown without scrolling); a
// click picks when input_timing_choice1 is 2.
void pick_entry(const Shown& d, int n);
// Replaces a field's text and presses Enter in it.
void enter(const Shown& d, const std::string& label, const std::string& text);
