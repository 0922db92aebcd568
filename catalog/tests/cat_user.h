// The catalogue editors answered as a user answers them: on a thread of its
// own, the user waits for each dialog, clicks its buttons and list rows and
// types into its fields through posted input, and reads the dialog's items
// back through the engine's records while the command waits.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/dlg.h"

struct XDrawableRec;

struct Seen {
    XDrawableRec* window = nullptr;
    DialogForm* form = nullptr;
    explicit operator bool() const { return form != nullptr; }
};

// The newest dialog once count dialogs are open and the command waits in
// it; empty (with a fault noted) after 20 s.
Seen await(int count);
// The newest dialog once it has an item of that text (see item_of).
Seen await_with(const std::string& text);
// The newest dialog once its labels hold text (a message box).
Seen await_label(const std::string& text);
// Waits (at most 5 s) until test holds; its last answer.
bool eventually(const std::function<bool()>& test);
// Waits until the command has taken what was posted to the dialog.
void settle(const Seen& d);
// The item whose button caption or text, label text or field label is
// text; -1 when none.
int item_of(const Seen& d, const std::string& text);
std::string label(const Seen& d, int index);
// The rows of the dialog's choice list, without their mark bytes.
std::vector<std::string> rows(const Seen& d);
// All label texts, joined by blanks (a message box's text).
std::string labels(const Seen& d);
bool checked(const Seen& d, int index);

void click(const Seen& d, int index);
void press(const Seen& d, const std::string& caption);
void pick(const Seen& d, int row);
void type(const Seen& d, int field, const std::string& text, bool enter = true);
void key(const Seen& d, int c);

// Runs command on this thread while user acts on another; what the user
// leaves open is closed with Esc.
void with_user(const std::function<void()>& command, const std::function<void()>& user);
void fault(const std::string& what);
std::vector<std::string> take_faults();
