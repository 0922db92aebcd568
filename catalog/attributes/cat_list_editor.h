// The entry list editor the catalogue's four configuration editors share:
// one dialog with the entry list, a status line, the action buttons (insert,
// edit, move, delete and the editor's own), save, back and cancel; the
// pick-then-act states, the preselection by a click before a button, and
// the question on leaving a modified list.
//
// The editor owns the dialog and the list text; the client owns the
// entries and is asked for their lines, their dialog and their file.
#pragma once
#include <string>
#include <vector>

#include "ui/dlg.h"

class ListEditor;

// What one editor supplies.
class ListEditorClient {
public:
    virtual ~ListEditorClient() = default;
    virtual int count() const = 0;
    // The visible text of entry i (without the two mark bytes).
    virtual std::string line(int i) const = 0;
    // Entries the editor holds, and the message that refuses one more.
    virtual int capacity() const = 0;
    virtual int full_message() const = 0;
    // The dialog of a new entry (index -1, to go directly after entry
    // `after`, -1 for the first place) or of entry index.  Stores the
    // confirmed entry itself and returns true; false when not confirmed
    // (sys_go_on cleared, inp_back or inp_break telling how).
    virtual bool entry_dialog(ListEditor& ed, int index, int after) = 0;
    virtual void remove(int i) = 0;
    // Takes entry from out and puts it directly after entry after (indexes
    // of the list before the move).
    virtual void move(int from, int after) = 0;
    // Writes the file (a list without entries deletes it): 0, or -1 with
    // the editor's message shown.  on_leave: the question on leaving.
    virtual int save(ListEditor& ed, bool on_leave) = 0;
    // The editor's own items above the list.
    virtual void add_items_above(ListEditor&) {}
    // An item the editor does not know fired: true when the client took it.
    virtual bool own_item(ListEditor&, int /*item*/, int /*value*/, const char* /*text*/) { return false; }
    // Around every change of the entries (the template editor's preview).
    virtual void before_change() {}
    virtual void after_change() {}
    // Cancel pressed: false lets the editor close as usual; true when the
    // client has done what cancel means itself.
    virtual bool cancel(ListEditor&) { return false; }
};

enum ListAction { LIST_INSERT = 1, LIST_EDIT, LIST_MOVE, LIST_DELETE, LIST_OWN };

struct ListButton {
    ListAction action;
    int message;     // caption
    int row;         // 1 or 2: the row of action buttons
};

struct ListEditorLayout {
    int list_width = 60;
    int list_rows = 11;
    int status_width = 55;
    const char* list_title = "";
    std::vector<ListButton> buttons;
    // Insert appends at the end, again and again until the entry dialog is
    // left (the template list).
    bool insert_appends = false;
};

class ListEditor {
public:
    ListEditor(ListEditorClient& client, ListEditorLayout layout);
    // Builds and runs the dialog until it closes; then, when the list is
    // modified, asks question 2537 and saves on yes.
    void run();

    DialogForm* form = nullptr;
    bool modified = false;
    int state = 0;          // 0 idle, 1/2 move, 3 delete, 4 edit, 5 insert, -4/-5 dialog open
    int picked = -1;
    int preselected = -1;
    int cycles_since_click = 0;
    int pressed_button = -1;

    // Rebuilds the list lines (after a change by the client's own items).
    void refresh();
    void set_status(int message);
    // The list as shown: each line with its two mark bytes.
    const std::vector<std::string>& shown_lines() const { return lines_; }
    // The form's item of a button action (-1 when the editor has none).
    int item_of(ListAction a) const;

private:
    ListEditorClient& c_;
    ListEditorLayout lay_;
    int i_list_ = -1, i_status_ = -1, i_save_ = -1, i_back_ = -1, i_cancel_ = -1;
    std::vector<int> i_buttons_;
    std::vector<std::string> lines_;
    std::vector<char> list_text_;
    int selected_row_ = 0;

    void build();
    void idle();
    void press(int button_index);
    void release();
    void act(ListAction a, int row);
    void list_click(int row);
    void run_append();
    void leave();
};
