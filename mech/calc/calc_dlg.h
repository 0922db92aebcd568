// What the calculation dialogs share: the result labels, one dialog's loop
// state, the field tests of the joint calculations and the list dialogs that
// choose a table or a row.
//
// Every dialog here runs on the engine's protocol: the first turn shows the
// form, later turns report the item that fired; Cancel clears sys_go_on and
// sets inp_break, Back clears sys_go_on and sets inp_back.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "mech/calc/calc_table.h"
#include "ui/dlg.h"

// A result label: a label as long as the text plus room characters (at most
// 79), the text's own length for room -1; with an index, that label's text
// replaced, cut to the width it was made with.
int calc_add_label(DialogForm** form, const char* text, int room, int index);

// One dialog and its turns.
struct CalcForm {
    DialogForm* form = nullptr;
    int mode = 2;
    int item = -1, value = -1;
    char text[DLG_TEXT_SIZE] = "";

    explicit CalcForm(const char* title);
    ~CalcForm();
    CalcForm(const CalcForm&) = delete;
    CalcForm& operator=(const CalcForm&) = delete;

    // The next turn (the first shows the form): false once the dialog is
    // closed, by the engine (Esc, step back) or by close().
    bool turn();
    bool is_open() const { return mode != 0; }
    // Closes the window and frees the form.
    void close();
    // The end of a pass: a step back taken by an item other than cancel is
    // turned back; a cleared sys_go_on closes the dialog.
    void end_pass(int cancel);
    // Cancel and Back buttons: the flags and the close.
    void cancel();
    void back();

    void focus(int index);
    // Fields and buttons made active or inactive (an inactive item loses the
    // focus).
    void enable(int index, bool on);
    // A field's text replaced, its focus and activity kept.
    void set_field(int index, const char* text);
    void empty_field(int index) { set_field(index, ""); }
    // A label's text replaced (cut to its width).
    void set_label(int index, const char* text) { calc_add_label(&form, text, 0, index); }
    // A check box or radio button ticked or not.
    void tick(int index, bool on);
    // Puts item into the second column on the row of other (-1: the next
    // row of the column).
    void right(int index, int other = -1);
};

// A step back left set by an item other than Cancel is turned back.
void calc_after_dialog(bool not_cancel);

// The loop of a calculation dialog: Cancel and Back close it, any other
// fired item goes to handle, which returns false when the calculation ends
// at once; every other pass ends by end_pass.  A step back taken inside the
// dialog does not step out of the command.
template <class Handle>
void calc_dialog_loop(CalcForm& c, int cancel, int back, Handle handle)
{
    while (c.turn()) {
        if (c.item == cancel) {
            c.cancel();
            break;
        }
        if (c.item == back) {
            c.back();
            break;
        }
        if (!handle())
            break;
        c.end_pass(cancel);
    }
    calc_after_dialog(c.item != cancel);
}
// "%s %.3f" of a message and a value, the text of a result label.
void calc_label_plain(char* out, int size, int message, double value);

// The field tests of the joint calculations: the text read as an expression
// (its own message when it is none), the value held to its bounds (bit 1 the
// minimum, bit 2 the maximum) with fail shown when outside.  A failure puts
// the focus on focus_on (the field itself for -1).  1 when the value was
// taken and the calculation may go on.  CALC_FOCUS_KEEP leaves the focus
// where it is.
enum { CALC_FOCUS_KEEP = -2 };
int calc_test_real(CalcForm& c, int field, int name, double* out, const char* fail, double minimum,
                   double maximum, int bounds, int focus_on = -1);
int calc_test_int(CalcForm& c, int field, int name, int32_t* out, const char* fail, int32_t minimum,
                  int focus_on = -1);

// How a list dialog ended.
enum { CALC_LIST_CANCEL = -1, CALC_LIST_BACK = 0, CALC_LIST_PICKED = 1 };

// A list dialog: the title, a choice list of count entries (label empty for
// none, width and visible rows in characters) and the buttons Back (the
// default) and Cancel.  A pick stores the entry's position in *picked (and
// its text in picked_text, 256 bytes, when given).  Cancel clears sys_go_on
// and sets inp_break; Back returns with the flags as they were.
int calc_choose(const char* title, const char* label, const char* entries, int count, int width, int rows,
                int* picked, char* picked_text);

// A choice of entries that are messages first .. first + count - 1.
int calc_choose_messages(int title, int first, int count, int width, int rows, int* picked, char* picked_text);

// The choice of a table of a calculation: a pick makes its entry the table
// (*index, and its text name, DLG_TEXT_SIZE bytes); Back keeps the one in
// use.  Returns how the list ended.
int calc_choose_table(int title, int first, int count, int width, int rows, int* index, char* name);

// The choice of a row of a table: count entries, entry(i, out) writing
// entry i (80 bytes).  The picked row, the first row after Back, or -1 after
// Cancel.
template <class Entry>
int calc_choose_row(int title, int heading, int count, int width, Entry entry);
int calc_choose_row_list(int title, int heading, const char* entries, int count, int width);

// A result against its allowed value: the value's label ("%s %.2f MPa", or
// with three decimals), the safety allowed / value ("%s %.3f") and the
// verdict field, ok when the value does not exceed the allowed one.
struct CalcCheck {
    int label, label_message;
    int safety_label, safety_message;
    int verdict_field, ok_message, bad_message;
    int decimals;   // of the value: 2 or 3
};
void calc_show_check(CalcForm& c, const CalcCheck& k, double value, double allowed);

template <class Entry>
int calc_choose_row(int title, int heading, int count, int width, Entry entry)
{
    char* list = nullptr;
    for (int i = 0; i < count; ++i) {
        char text[80];
        entry(i, text);
        dlg_strlist_add(&list, i, text);
    }
    int picked = calc_choose_row_list(title, heading, list, count, width);
    std::free(list);
    return picked;
}

// The table a joint calculation works with: its rows as read from path,
// its name in the dialog, and whether a table chosen later could not be
// read (the calculation then ends).
template <class Row>
struct CalcJointTable {
    Row* rows = nullptr;
    int count = 0;
    char path[SYS_DIR_SIZE] = "";
    char table_name[DLG_TEXT_SIZE] = "";
    bool ended = false;
    int open_message, read_message;   // the file cannot be opened / read
    void (*reader)(int, Row*, int);

    CalcJointTable(int open, int read, void (*rows_reader)(int, Row*, int))
        : open_message(open), read_message(read), reader(rows_reader) {}
    ~CalcJointTable() { calc_table_free(&rows, &count); }
    CalcJointTable(const CalcJointTable&) = delete;
    CalcJointTable& operator=(const CalcJointTable&) = delete;

    // The table of the data directory named name, in place of the rows
    // read before.
    int load_file(const char* name)
    {
        calc_table_free(&rows, &count);
        calc_data_path(path, name);
        return calc_table_load(path, reader, &rows, &count);
    }
    int failure_message(int status) const { return status == CALC_TABLE_NO_FILE ? open_message : read_message; }
    // A table chosen in the dialog: false after its failure was shown in a
    // box, the dialog closed and the calculation ended.
    bool reload(struct CalcForm& c, const char* name);
};

// A table that cannot be read: "%s %s" of the message and the path, in the
// prompt line (mode 1) or in a box (mode 0).
void calc_table_failure(int message, const char* path, int mode);

// The notice of an inch drawing, then the flags: go on, no step back, no
// reading error.
void calc_start();

// A joint calculation over its tables: the notice of an inch drawing, the
// flags a calculation starts with, the first table (table number first,
// named by message name) read, or its failure said in the prompt line; then
// the dialog built and run.  Joint gives table_name, path, load(number),
// failure_message(status), build, handle, ended and its Back and Cancel.
template <class Joint>
void calc_run_joint(Joint& j, int title, int first, int name)
{
    calc_start();
    std::snprintf(j.table_name, DLG_TEXT_SIZE, "%s", msg_text(name));
    int status = j.load(first);
    if (status != 0) {
        calc_table_failure(j.failure_message(status), j.path, 1);
        return;
    }
    CalcForm c(msg_text(title));
    j.build(c);
    calc_dialog_loop(c, j.b_cancel, j.b_back, [&] {
        j.handle(c);
        return !j.ended;
    });
}

template <class Row>
bool CalcJointTable<Row>::reload(CalcForm& c, const char* name)
{
    int status = load_file(name);
    if (status == CALC_TABLE_OK)
        return true;
    calc_table_failure(failure_message(status), path, 0);
    ended = true;
    c.close();
    return false;
}
