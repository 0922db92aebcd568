// A user at the calculation dialogs, on a thread of its own: it finds items
// by their texts, clicks and types as a person does (messages sent to the
// dialog windows, each waited for), and reads the labels, fields and lists
// back through the dialog engine's records while the command waits for
// input.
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

// The newest dialog once it has the title (the text of a message or a plain
// text) and the command waits for input in it; empty after 20 s.
DialogSeen wait_dialog(const std::string& title);
// The same for a dialog opened over another one of the same title.
DialogSeen wait_dialog_over(const DialogSeen& below, const std::string& title);
// The number of dialog windows open now.
int dialogs_open();
// Waits until the command has handled everything sent so far.
void settle(const DialogSeen& d);

// Items by their texts: a field by its label, a button by its caption (push
// buttons) or text (check boxes, radio buttons), a label by the start of
// its text; -1 when there is none.
int field_of(const DialogSeen& d, const std::string& label);
int button_of(const DialogSeen& d, const std::string& caption);
int label_of(const DialogSeen& d, const std::string& start);
std::string label_text(const DialogSeen& d, int index);
std::string field_text(const DialogSeen& d, int index);
// A field's text once it differs from old (the command fills it after a
// dialog over this one has closed); old itself after 5 s.
std::string field_text_changed(const DialogSeen& d, int index, const std::string& old);
bool item_disabled(const DialogSeen& d, int index);
bool item_focused(const DialogSeen& d, int index);
// The entries of the first list of the dialog.
std::vector<std::string> list_entries(const DialogSeen& d);
// The texts of a message box's lines.
std::string box_text(const DialogSeen& d);

void click(const DialogSeen& d, int index);
void press(const DialogSeen& d, const std::string& caption);
// Replaces a field's text; with enter the field fires.
void type(const DialogSeen& d, int field, const std::string& text, bool enter = true);
void key_char(const DialogSeen& d, int c);
// Picks entry e of the dialog's choice list (scrolling to it first).
void pick(const DialogSeen& d, int entry);

// Runs command on this thread while user acts on another; afterwards every
// dialog the user left open is closed with Esc.
void run_with_user(const std::function<void()>& command, const std::function<void()>& user);

// What went wrong on the user's side (items or dialogs not found), taken
// by the test on its own thread.
void user_fault(const std::string& what);
std::vector<std::string> take_user_faults();

// The text of message n.
std::string msg(int n);
