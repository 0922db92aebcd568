// A user at the program's dialogs, on a thread of its own: it waits for the
// dialogs a command opens, finds their items by the texts a person reads,
// clicks and types through posted input (each input waited for until the
// command has taken it), and reads labels, fields and lists back through
// the dialog engine's records while the command waits for input.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/dlg.h"

struct XDrawableRec;

struct DialogSeen {
    XDrawableRec* window = nullptr;
    DialogForm* form = nullptr;
    explicit operator bool() const { return form != nullptr; }
};

// Waiting for a dialog; each gives the newest dialog once the command waits
// for input in it, and is empty (with a fault noted) after 20 s.
// The dialog whose title is title (the text of a message or a plain text).
DialogSeen wait_dialog(const std::string& title);
// The same for a dialog opened over another one of the same title.
DialogSeen wait_dialog_over(const DialogSeen& below, const std::string& title);
// The newest once count dialogs are open.
DialogSeen await_dialogs(int count);
// The newest once it has an item of that text (see item_of).
DialogSeen await_item(const std::string& text);
// The newest once its texts hold text (a message box, see box_text).
DialogSeen await_box(const std::string& text);
// The number of dialog windows open now.
int dialogs_open();
// Waits (at most 5 s) until test holds; its last answer.
bool eventually(const std::function<bool()>& test);
// Waits until the command has handled everything posted to the dialog.
void settle(const DialogSeen& d);

// Items by their texts, -1 when there is none: any item whose push-button
// caption, check or radio button text, field label or label text is text;
// a field by its label; a button by its caption (push buttons) or text
// (check boxes, radio buttons); a label by the start of its text.
int item_of(const DialogSeen& d, const std::string& text);
int field_of(const DialogSeen& d, const std::string& label);
int button_of(const DialogSeen& d, const std::string& caption);
int label_of(const DialogSeen& d, const std::string& start);
std::string label_text(const DialogSeen& d, int index);
std::string field_text(const DialogSeen& d, int index);
// A field's text once it differs from old (the command fills it after a
// dialog over this one has closed); old itself after 5 s.
std::string field_text_changed(const DialogSeen& d, int index, const std::string& old);
bool checked(const DialogSeen& d, int index);
bool item_disabled(const DialogSeen& d, int index);
bool item_focused(const DialogSeen& d, int index);
// The entries of the first text or choice list of the dialog, as stored.
std::vector<std::string> list_entries(const DialogSeen& d);
// The rows of the dialog's choice list (which: its number, 0 the first),
// without their mark bytes.
std::vector<std::string> rows(const DialogSeen& d, int which = 0);
// The texts of the labels and two-line texts, joined by blanks (a message
// box's text).
std::string box_text(const DialogSeen& d);

void click(const DialogSeen& d, int index);
void press(const DialogSeen& d, const std::string& caption);
// Replaces a field's text; with enter the field fires.
void type(const DialogSeen& d, int field, const std::string& text, bool enter = true);
void key_char(const DialogSeen& d, int c);
// Picks entry e of the dialog's choice list number which (scrolling to it
// first).
void pick(const DialogSeen& d, int entry, int which = 0);

// Runs command on this thread while user acts on another; afterwards every
// dialog the user left open is closed with Esc.
void run_with_user(const std::function<void()>& command, const std::function<void()>& user);

// What went wrong on the user's side (items or dialogs not found), taken
// by the test on its own thread.
void user_fault(const std::string& what);
std::vector<std::string> take_user_faults();

// The text of message n.
std::string msg(int n);
