/*
 * Runs the dialogs that edit a PartLibrary in memory, and the command that selects a library file,
 * loads or creates the library, edits it and writes it back. lib_edit_dialog is the hub: it opens
 * the editors for rows, variables, attributes and the smaller settings, and uses their results to
 * refresh its own lists. The three record editors share RecordFrame, which turns button events
 * into calls of the editor's count, fill, store, insert and remove. Stored records go straight
 * into the library, so leaving an editor later does not undo them; the file itself is written at
 * the end of lib_edit_cmd, after a save. Nested dialogs signal a stopped command through the
 * shared flag sys_go_on, which callers test before they use a result.
 */
#include "mech/library/lib_edit.h"

#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_fname.h"
#include "mech/calc/calc_dlg.h"
#include "mech/library/lib_dialog.h"
#include "mech/library/lib_edit_ops.h"
#include "mech/library/lib_write.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

namespace {

const char* M(int n) { return msg_text(n); }

void say(int msg) { dlg_message(M(msg), 0); }

void say_text(int msg, const char* arg)
{
    char text[LIB_MSG_SIZE];
    msg_format(text, sizeof text, msg, "s*", arg);
    dlg_message(text, 0);
}

// The message of an empty field: the missing-text message and the field's name.
std::string missing(int label) { return std::string(M(MSG(5483))) + " " + M(label); }

// A destination known only by pointer needs its size spelled out here; the overload below takes
// the size from the array type, so an array field cannot be given a wrong bound.
void put(char* field, size_t size, const char* text) { lib_copy_field(field, size, text); }
template <size_t N> void put(char (&field)[N], const char* text) { put(field, N, text); }

// Count and position place the button in a row of equal buttons, with position starting at 1; both
// are 0 where no such row is wanted. The returned item number is what later events are compared
// with.
int push(CalcForm& c, int msg, int count, int position, int flags = 0)
{
    return dlg_add_button(&c.form, 3, M(msg), "", 0, 0, count, position, flags, -1);
}

int radio(CalcForm& c, const char* text, int count, int position, int flags)
{
    return dlg_add_button(&c.form, 2, "", text, 0, 0, count, position, flags, -1);
}

// The text of a field: the fired one's from the event, the others' read.
std::string text_of(CalcForm& c, int field)
{
    if (c.item == field) return c.text;
    // Preset to empty, so that a read that delivers nothing still gives a valid string.
    char t[DLG_TEXT_SIZE] = "";
    dlg_get_value(c.form, nullptr, t, DLG_WHAT_TEXT, field);
    return t;
}

// A text field that must not be empty: its text cut to max and without
// trailing blanks in out; false (message shown) when it is empty.
bool check_text(CalcForm& c, int field, const std::string& message, int max, std::string* out)
{
    // The check gets a writable local copy, and the result is cut from that same copy afterwards.
    // On failure out keeps its old value and the focus returns to the field at fault.
    char t[DLG_TEXT_SIZE];
    put(t, text_of(c, field).c_str());
    if (!dlg_check_text_field(c.form, c.item, field, message.c_str(), t, 0)) {
        c.focus(field);
        return false;
    }
    *out = lib_edit_trim(t, max);
    return true;
}

// A choice list's entries replaced.
void refill_list(CalcForm& c, int item, const char* entries, int count, const char* title)
{
    // The item number in the last argument makes this a replacement; the calls that create a list
    // pass -1 there.
    dlg_add_choice_list(&c.form, entries, title, 0, 0, 0, count, 0, 0, 0, item);
}

// Used for list widths: with the limits 30 and 40, a widest entry of 12 gives 30 and one of 50
// gives 40.
int clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// The turns of an editor's dialog: Cancel ends the command, Back closes
// only this dialog; every other event goes to handle.
template <class Handle>
void editor_loop(CalcForm& c, int cancel, int back, Handle handle)
{
    // The result tells the loop whether to go on. The handler may have closed the form itself, for
    // instance after a successful Store, so the state is read after it has run. Item -1 means that
    // no item fired, and the handler is not called for it.
    calc_dialog_loop(c, cancel, back, [&] {
        if (c.item != -1) handle();
        return c.is_open();
    });
}

// The frame the record editors share: the radio pair of what the store
// buttons do and the buttons that act on the records.
struct RecordFrame {
    // A reference to the form of the editor that owns this frame. An editor must therefore not be
    // copied: the copy's frame would still act on the first editor's form.
    CalcForm& c;
    // The variable pair holds the item number of the radio that is on, so it equals either edit or
    // make once add_pair has run.
    int edit = -1, make = -1, pair = -1;
    int units = -1, store = -1, insert = -1, del = -1, next = -1, prev = -1, back = -1, cancel = -1;

    explicit RecordFrame(CalcForm& form) : c(form) {}

    // With no records there is nothing to overwrite, so the pair starts on the new-record side.
    void add_pair(bool empty)
    {
        edit = radio(c, M(MSG(5454)), 2, 1, empty ? 0 : DLG_F_CHECKED);
        make = radio(c, M(MSG(5455)), 2, 2, empty ? DLG_F_CHECKED : 0);
        pair = empty ? make : edit;
    }
    // The two rows of buttons; with_units puts the units button first.
    void add_buttons(bool with_units)
    {
        // With the units button the row has four places and Store gets position 2; without it the
        // row has three and Store gets position 1.
        int n = with_units ? 4 : 3, at = 1;
        if (with_units) units = push(c, MSG(6448), n, at++);
        store = push(c, MSG(5456), n, at++);
        insert = push(c, MSG(5457), n, at++);
        del = push(c, MSG(5458), n, at++);
        dlg_add_row_break(&c.form);
        next = push(c, MSG(5459), 4, 1);
        prev = push(c, MSG(5460), 4, 2);
        back = push(c, MSG(2839), 4, 3);
        cancel = push(c, MSG(2837), 4, 4);
    }
    bool making() const { return pair == make; }
    // Switches the pair from code, where pair_event does it for the user. dlg_switch_radio is
    // given the address of pair, and the call is skipped when the wanted side is already on.
    void set_making(bool on)
    {
        int want = on ? make : edit;
        if (pair != want) dlg_switch_radio(c.form, want, &pair);
    }
    // The button the last field hands the focus to.
    void focus_store() { c.focus(making() ? insert : store); }
    // Next (+1) or previous (-1) record: false with its message at the end.
    bool step(int* current, int count, int dir)
    {
        // With 5 records and current at 4, a step of +1 gives 5 and is refused; from 0, a step of
        // -1 gives -1 and is refused as well. current changes after the test, so it stays a valid
        // index.
        int to = *current + dir;
        if (to < 0 || to >= count) {
            say(dir > 0 ? MSG(5461) : MSG(5462));
            return false;
        }
        *current = to;
        // The fields are about to show an existing record, so the pair returns to editing it
        // rather than making a new one.
        set_making(false);
        return true;
    }
    // Handles the pair; true when the item was one of it.
    bool pair_event()
    {
        if (c.item != edit && c.item != make) return false;
        dlg_switch_radio(c.form, c.item, &pair);
        return true;
    }
    // After storing into the current record: the next one is shown, or at
    // the last the pair switches to a new record.
    template <class Fill>
    void move_on(int* current, int count, Fill fill)
    {
        // With 3 records, storing record 1 moves to record 2 and fills the fields from it. Storing
        // record 2 leaves current and the entered text alone and switches to making, so the text
        // can serve as the start of a new record.
        if (*current >= count - 1) {
            set_making(true);
        } else {
            ++*current;
            fill();
        }
    }
    // The pair and the record buttons of editor e (its count, store,
    // insert, remove and fill): true when the item was one of them.
    template <class Editor>
    bool record_event(Editor& e, int* current)
    {
        const int item = c.item;
        if (pair_event()) return true;
        if (item == store) {
            // Store on an empty editor becomes an insert, because there is no current record to
            // overwrite.
            if (e.count() == 0) e.insert();
            else e.store();
        } else if (item == insert) {
            e.insert();
        } else if (item == del) {
            // remove works on the record at current and must not be called when there is none.
            if (e.count() == 0) scr_beep();
            else e.remove();
        } else if (item == next || item == prev) {
            // The count is tested first so that an empty editor does nothing here. After a refused
            // step the fields keep what the user has typed, since fill is not called.
            if (e.count() > 0 && step(current, e.count(), item == next ? 1 : -1)) e.fill();
        } else {
            // False passes the item on to the editor's own chain of tests.
            return false;
        }
        return true;
    }
};

// ------------------------------------------------------------ rows

struct RowField {
    std::string label;
    int width = 12;
    int state = 1;  // 0 hidden, 1 shown, 2 shown with the focus
    // Stays -1 for a hidden field, which never gets a dialog item; code that uses it first tests
    // that state is above 0.
    int item = -1;
    int var = -1;   // -1 the row name
};

// Edits the table one row at a time, with one field for the row name and one per data column. Mode
// 0 leads the user from field to field; mode 1 starts at the row name and mode 2 at column var,
// and both go to the store buttons after one field. Mode 3 shows column var alone and walks it
// down the existing rows.
struct RowEditor {
    PartLibrary* lib;
    int mode;
    int var;
    int current = 0;
    // Set by store, insert and remove, and read by lib_edit_rows once the dialog has ended.
    bool changed = false;
    // Set when lib_edit_cell_text returned true for a cell during the last fill. It lasts until
    // the next fill, and run prints a message after each event while it is set.
    bool left_out = false;
    std::vector<RowField> fields;
    CalcForm c;
    RecordFrame rf;
    int units_label = -1, name_label = -1;

    RowEditor(PartLibrary* l, int m, int v) : lib(l), mode(m), var(v), c(M(MSG(5426))), rf(c) {}

    // A library whose table is empty counts as having no rows, even if row names exist. The code
    // that reads cells is guarded by this count.
    int rows() const { return lib->table.empty() ? 0 : (int)lib->rows.size(); }
    int count() const { return rows(); }

    void show_units() { c.set_label(units_label, M(lib->units ? MSG(6453) : MSG(6452))); }

    void fill()
    {
        left_out = false;
        for (RowField& f : fields) {
            char text[DLG_TEXT_SIZE] = "";
            if (rows() > 0) {
                // The call stands on the left of the ||, so it is made for every column even after
                // left_out is already true; swapped round, the remaining texts would stay empty.
                if (f.var < 0) put(text, lib->rows[(size_t)current].s);
                else left_out = lib_edit_cell_text(lib, current, f.var, text, sizeof text) || left_out;
            }
            if (f.state > 0) c.set_field(f.item, text);
        }
        // The label exists in mode 3, where the row name has no field of its own and the user must
        // still see which row is being edited.
        if (name_label >= 0) c.set_label(name_label, rows() > 0 ? lib->rows[(size_t)current].s : " ");
    }

    // Checks field f; the row name against all rows when all_rows.
    bool check(const RowField& f, bool enter, bool all_rows, char* name, LibRowValues* values)
    {
        if (f.var < 0) {
            // A store names the current row as the exception, so that the row may keep its own
            // name; an insert passes -1, which matches no row.
            int except = mode == 3 ? -2 : all_rows ? -1 : current;
            // The result is 0 for an acceptable name and otherwise the number of the message to
            // show. The name to be stored is delivered in the name buffer.
            int msg = lib_edit_check_row_name(lib, text_of(c, f.item).c_str(), except, name);
            if (msg) {
                say(msg);
                c.focus(f.item);
                return false;
            }
            return true;
        }
        PartCell cell{};
        int type = lib->vars[(size_t)f.var].type;
        char buf[DLG_TEXT_SIZE];
        put(buf, text_of(c, f.item).c_str());
        if (type == PARTVAR_FIXED) {
            // The check starts from the value now in the cell, or from 0 when there is no row to
            // read it from.
            double v = rows() > 0 ? lib->cell(current, f.var).value : 0;
            if (!dlg_check_real_field(c.form, c.item, f.item, f.label.c_str(), &v, M(MSG(4923)), buf, 0, 0, 0, 0,
                                      0)) {
                c.focus(f.item);
                return false;
            }
            cell.value = v;
        } else if (type == PARTVAR_TEXT) {
            if (!dlg_check_text_field(c.form, c.item, f.item, f.label.c_str(), buf, 0)) {
                c.focus(f.item);
                return false;
            }
            put(cell.text, LIB_CELL_TEXT_MAX + 1, buf);
        } else {
            // The remaining column types hold a list of values, which is parsed from the text into
            // cell.values.
            if (!lib_edit_parse_list(buf, &cell.values, enter ? 0 : 1)) {
                say_text(MSG(5464), f.label.c_str());
                c.focus(f.item);
                return false;
            }
        }
        // enter passes null here, because it wants the field verified and has no use for the value
        // yet.
        if (values) {
            // vars and cells grow together: the cell at position i belongs to the column at
            // position i of vars. The row name is in neither, as it travels through name.
            values->vars.push_back(f.var);
            values->cells.push_back(std::move(cell));
        }
        return true;
    }

    // Hidden fields are neither checked nor collected, so in mode 3 values holds one column and
    // the rest of the row is not part of the store. The check stops at the first bad field; values
    // may then be partly filled, and the callers drop it.
    bool check_all(bool all_rows, char* name, LibRowValues* values)
    {
        for (const RowField& f : fields)
            if (f.state > 0 && !check(f, false, all_rows, name, values)) return false;
        return true;
    }

    void store()
    {
        char name[LIB_ROW_SIZE] = "";
        LibRowValues values;
        if (!check_all(false, name, &values)) return;
        // In mode 3 the name field is hidden and the local name is still empty, so null is passed
        // in its place.
        lib_row_store(lib, current, mode == 3 ? nullptr : name, values);
        changed = true;
        // Mode 3 cannot make new rows, so after the last one the dialog ends here instead of
        // letting move_on switch the pair to the disabled side.
        if (mode == 3 && current == rows() - 1) {
            say(MSG(5528));
            c.close();
            return;
        }
        rf.move_on(&current, rows(), [&] { fill(); });
    }

    void insert()
    {
        char name[LIB_ROW_SIZE] = "";
        LibRowValues values;
        if (!check_all(true, name, &values)) return;
        // The current row's index gives the place for the insert, or -1 when the table has no
        // rows. The returned index becomes current, so a series of inserts continues from the
        // newest row.
        current = lib_row_insert(lib, rows() > 0 ? current : -1, name, values);
        changed = true;
        // The pair stays on making and the fields show the row just inserted, so that the next row
        // can be entered by changing its text.
        rf.set_making(true);
        fill();
    }

    // Reached through record_event, which has already made sure that a row exists.
    void remove()
    {
        lib_row_delete(lib, current);
        changed = true;
        if (rows() == 0) {
            c.close();
            return;
        }
        // After deleting row 4 of 5, four rows are left and current moves to 3. A deletion further
        // up keeps the index.
        if (current >= rows()) current = rows() - 1;
        fill();
    }

    void enter(size_t i)
    {
        char name[LIB_ROW_SIZE];
        // Nothing is stored here: the field is verified and the focus moves on. The uniqueness of
        // a row name is judged by what the pair says will happen next, an insert or a store.
        if (!check(fields[i], true, rf.making(), name, nullptr)) return;
        // Mode 0 is for filling in whole rows, so it goes to the next field that is shown; after
        // the last one, and in the other modes, the focus goes to the store buttons.
        if (mode == 0) {
            size_t next = i + 1;
            while (next < fields.size() && fields[next].state == 0) next++;
            if (next < fields.size()) {
                c.focus(fields[next].item);
                return;
            }
        }
        rf.focus_store();
    }

    void build()
    {
        // fields[0] is the row name and the data columns follow in the order of cols. At least one
        // column is required, because mode 0 looks at fields[1]; lib_edit_rows turns away a
        // library without data columns before it gets here.
        const std::vector<int> cols = lib_data_columns(lib);
        const int total = 1 + (int)cols.size();
        RowField name;
        name.label = M(MSG(5465));
        fields.push_back(name);
        for (int k : cols) {
            const PartVar& v = lib->vars[(size_t)k];
            RowField f;
            f.var = k;
            f.label = std::string(v.desc) + " " + v.name;
            // A long label loses its beginning, so that the variable name at its end survives. A
            // label of 45 characters keeps its last 39, while one of exactly 40 is left whole.
            if (f.label.size() > 40) f.label = f.label.substr(f.label.size() - 39);
            switch (v.type) {
            case PARTVAR_CHOICE:
            // A lone column in mode 3 has room for 50. With 18 or more fields, the row name
            // included, the dialog is laid out in two halves, and these fields shrink from 24 to
            // 12.
            case PARTVAR_FOLLOWER: f.width = mode == 3 ? 50 : total >= 18 ? 12 : 24; break;
            case PARTVAR_TEXT: f.width = 16; break;
            default: f.width = 12; break;
            }
            fields.push_back(f);
        }
        for (RowField& f : fields) {
            // State 2 gives a field the initial focus: column var in modes 2 and 3, the row name
            // in mode 1, and the first data column in mode 0. Mode 3 hides all other fields, the
            // row name among them.
            if (mode == 3) f.state = f.var == var ? 2 : 0;
            else if (mode == 2) f.state = f.var == var ? 2 : 1;
            else if (mode == 1) f.state = f.var < 0 ? 2 : 1;
            else f.state = &f == &fields[1] ? 2 : 1;
            // An empty table overrides the mode: all fields are shown and the focus starts at the
            // name, since the first row has to be entered in full.
            if (rows() == 0) f.state = f.var < 0 ? 2 : 1;
        }

        units_label = dlg_add_label(&c.form, M(lib->units ? MSG(6453) : MSG(6452)), 60, -1);
        dlg_add_row_break(&c.form);
        if (mode == 3) name_label = dlg_add_label(&c.form, rows() ? lib->rows[(size_t)current].s : " ", 45, -1);
        // These pointers into fields hold because the vector has reached its final size; adding a
        // field after this point could leave them dangling.
        std::vector<RowField*> shown;
        for (RowField& f : fields)
            if (f.state > 0) shown.push_back(&f);
        // The number of fields in the left half. With 19 shown it is 10, so fields 10 to 18 are
        // placed to the right of fields 0 to 8. When the dialog is not split it equals the total,
        // and no field reaches the test below.
        const size_t first = mode != 3 && shown.size() >= 18 ? (shown.size() + 1) / 2 : shown.size();
        for (size_t i = 0; i < shown.size(); i++) {
            RowField& f = *shown[i];
            f.item = dlg_add_field(&c.form, f.label.c_str(), "", f.width, 0, 0, 0, f.state == 2 ? DLG_F_FOCUS : 0,
                                   -1);
            if (i >= first) c.right(f.item, shown[i - first]->item);
        }
        dlg_add_row_break(&c.form);
        rf.add_pair(rows() == 0);
        dlg_add_row_break(&c.form);
        rf.add_buttons(true);
        if (mode == 3) {
            // Mode 3 edits one column of existing rows, and a new row would need its name and the
            // other columns too.
            c.enable(rf.make, false);
            c.enable(rf.insert, false);
        }
        // The fields were created empty; this loads the current row into them, so it has to come
        // after the items exist.
        fill();
    }

    void run()
    {
        build();
        editor_loop(c, rf.cancel, rf.back, [&] {
            const int item = c.item;
            if (rf.record_event(*this, &current)) {
            } else if (item == rf.units) {
                // The units dialog works on a copy, and the library takes it over only if the
                // command was not stopped in that dialog.
                int32_t units = lib->units;
                lib_units_dialog(&units);
                if (sys_go_on) {
                    lib->units = units;
                    show_units();
                }
            } else {
                for (size_t i = 0; i < fields.size(); i++)
                    if (fields[i].state > 0 && fields[i].item == item) enter(i);
            }
            if (left_out) prompt_print(M(MSG(5450)));
        });
    }
};

// ------------------------------------------------------------ variables

const int kTypeMessages[7] = {MSG(5471), MSG(5472), MSG(5473), MSG(5520), MSG(5521), MSG(5740), MSG(5741)};

// Edits the variable definitions. The type and the second name are not typed into text fields, so
// they are kept in type and name2 while the dialog runs, and reach the library when a record is
// stored or inserted.
struct VarEditor {
    PartLibrary* lib;
    int current;
    // The value lib_edit_vars returns: 0 for no change, 1 for a change, 2 when a variable was
    // deleted while the library had rows and a table. It only ever rises, so a later store cannot
    // hide an earlier deletion.
    int result = 0;
    int type = PARTVAR_FIXED;
    char name2[LIB_TEXT_SIZE] = "";
    CalcForm c;
    RecordFrame rf;
    int name = -1, desc = -1, pick = -1, name2_label = -1;
    // Indexed by the variable type, as is kTypeMessages; the messages must therefore stand in the
    // order of the PARTVAR_ values, and a type must lie between 0 and 6.
    int types[7] = {};
    int type_item = -1;

    VarEditor(PartLibrary* l, int k) : lib(l), current(k), c(M(MSG(5426))), rf(c) {}

    int count() const { return (int)lib->vars.size(); }
    // A follower names a choice variable and an option names a group; lib_pick_second_name offers
    // the list that fits the type.
    bool needs_name2() const { return type == PARTVAR_FOLLOWER || type == PARTVAR_OPTION; }

    void show_type()
    {
        // Brings the radios, the pick button and the label in line with type and name2. It is
        // called after either has changed, whether through a loaded record, a new type or a pick.
        if (type_item != types[type]) dlg_switch_radio(c.form, types[type], &type_item);
        c.enable(pick, needs_name2() && count() > 0);
        c.set_label(name2_label, needs_name2() && name2[0] ? name2 : "?");
    }

    void fill()
    {
        // With no variables there is nothing to load, and the fields keep their text.
        if (count() == 0) return;
        const PartVar& v = lib->vars[(size_t)current];
        c.set_field(name, v.name);
        c.set_field(desc, v.desc);
        type = v.type;
        put(name2, v.name2);
        show_type();
    }

    // The record-wide checks: the name unused, a second name where needed.
    bool check_record(const std::string& n, bool inserting)
    {
        // For a store the current variable is the exception, so it may keep its name; for an
        // insert -1 excepts none.
        if (lib_edit_check_var_name(lib, n.c_str(), inserting ? -1 : current)) {
            say_text(MSG(5475), n.c_str());
            c.focus(name);
            return false;
        }
        // A question mark is what the label shows while no name is set, so a second name that
        // begins with one counts as unset.
        if (needs_name2() && (!name2[0] || name2[0] == '?')) {
            say(MSG(5524));
            return false;
        }
        return true;
    }

    bool check_all(bool inserting, PartVar* v)
    {
        std::string n, d;
        // The fields are checked before the record as a whole, and v is written after everything
        // has passed. The maximum length leaves one byte of the name array for the terminator.
        if (!check_text(c, name, M(MSG(5469)), LIB_NAME_SIZE - 1, &n)) return false;
        if (!check_text(c, desc, M(MSG(5470)), 119, &d)) return false;
        if (!check_record(n, inserting)) return false;
        *v = PartVar{};
        v->type = type;
        put(v->name, n.c_str());
        put(v->desc, d.c_str());
        // The member name2 may still hold a pick made for an earlier type. For types that do not
        // use it, the record keeps the empty second name of a fresh PartVar.
        if (needs_name2()) put(v->name2, name2);
        return true;
    }

    void store()
    {
        PartVar v;
        if (!check_all(false, &v)) return;
        lib_var_store(lib, current, v);
        // The maximum keeps a result of 2 from an earlier deletion.
        result = std::max(result, 1);
        rf.move_on(&current, count(), [&] { fill(); });
    }

    void insert()
    {
        PartVar v;
        if (!check_all(true, &v)) return;
        current = lib_var_insert(lib, count() > 0 ? current : -1, v);
        result = std::max(result, 1);
        rf.set_making(true);
        fill();
    }

    void remove()
    {
        // Tested before the deletion, which can itself leave the library without rows. The main
        // dialog uses the 2 to ask for confirmation before saving.
        if (!lib->rows.empty() && !lib->table.empty()) result = 2;
        lib_var_delete(lib, current);
        result = std::max(result, 1);
        if (count() == 0) {
            c.close();
            return;
        }
        if (current >= count()) current = count() - 1;
        fill();
    }

    void enter()
    {
        std::string n, d;
        if (c.item == name) {
            if (!check_text(c, name, M(MSG(5469)), LIB_NAME_SIZE - 1, &n)) return;
            if (!check_record(n, rf.making())) return;
            c.focus(desc);
        } else {
            // After the description, the name is checked again, as the user may have come here
            // without passing through it. A bad name takes the focus back to its own field.
            if (!check_text(c, desc, M(MSG(5470)), 119, &d)) return;
            if (!check_text(c, name, M(MSG(5469)), LIB_NAME_SIZE - 1, &n)) return;
            if (!check_record(n, rf.making())) return;
            rf.focus_store();
        }
    }

    void run()
    {
        // The caller passes -1 when no variable is selected; the editor then starts at the first
        // one.
        if (current < 0 || current >= count()) current = 0;
        const PartVar* v = count() > 0 ? &lib->vars[(size_t)current] : nullptr;
        if (v) {
            type = v->type;
            put(name2, v->name2);
        }
        name = dlg_add_field(&c.form, M(MSG(5469)), v ? v->name : "", 12, 0, 0, 0, DLG_F_FOCUS, -1);
        desc = dlg_add_field(&c.form, M(MSG(5470)), v ? v->desc : "", 24, 0, 0, 0, 0, -1);
        dlg_add_row_break(&c.form);
        for (int t = 0; t < 7; t++) types[t] = radio(c, M(kTypeMessages[t]), 0, 0, t == type ? DLG_F_CHECKED : 0);
        type_item = types[type];
        dlg_add_row_break(&c.form);
        pick = push(c, MSG(5522), 0, 0, needs_name2() && count() > 0 ? 0 : DLG_F_DISABLED);
        dlg_add_label(&c.form, M(MSG(5523)), -1, -1);
        name2_label = dlg_add_label(&c.form, needs_name2() && name2[0] ? name2 : "?", 15, -1);
        dlg_add_row_break(&c.form);
        rf.add_pair(count() == 0);
        dlg_add_row_break(&c.form);
        rf.add_buttons(false);
        editor_loop(c, rf.cancel, rf.back, [&] {
            const int item = c.item;
            // Nothing is left to do in this branch, as record_event has already carried the action
            // out.
            if (rf.record_event(*this, &current)) {
            } else if (item == name || item == desc) {
                enter();
            } else if (item == pick) {
                if (lib_pick_second_name(lib, name2, type)) show_type();
            } else {
                // A new type changes just the working state and the look of the dialog; the
                // variable in the library keeps its old type until Store.
                for (int t = 0; t < 7; t++)
                    if (item == types[t]) {
                        type = t;
                        show_type();
                    }
            }
        });
    }
};

// ------------------------------------------------------------ attributes

struct AttrEditor {
    // AttrEditor works like VarEditor, with two kinds of record: kind 0 holds a literal text in
    // value, and kind 1 holds the name of a variable in ref.
    PartLibrary* lib;
    int current;
    bool changed = false;
    int kind = 0;
    std::string ref;
    CalcForm c;
    RecordFrame rf;
    int name = -1, value = -1, ref_label = -1, literal = -1, reference = -1, kind_item = -1, vars = -1;
    // Owned by this editor and freed in its destructor, because the list is refilled from the same
    // entries during the whole run.
    char* var_entries = nullptr;
    int var_count = 0;

    AttrEditor(PartLibrary* l, int k) : lib(l), current(k), c(M(MSG(5426))), rf(c) {}
    ~AttrEditor() { free(var_entries); }

    int count() const { return (int)lib->attributes.size(); }

    void show_kind()
    {
        int want = kind == 1 ? reference : literal;
        if (kind_item != want) dlg_switch_radio(c.form, want, &kind_item);
        // The value field takes input for a literal alone; for a reference the label shows the
        // variable's name instead.
        c.enable(value, kind == 0);
        c.set_label(ref_label, kind == 1 && !ref.empty() ? ref.c_str() : " ");
    }

    void fill()
    {
        if (count() == 0) return;
        const PartAttribute& a = lib->attributes[(size_t)current];
        c.set_field(name, a.name);
        c.set_field(value, a.value);
        kind = a.kind;
        ref = a.kind == 1 ? a.ref : "";
        show_kind();
    }

    bool check_record(const std::string& n, bool inserting)
    {
        if (lib_edit_check_attr_name(lib, n.c_str(), inserting ? -1 : current)) {
            say_text(MSG(5481), n.c_str());
            c.focus(name);
            return false;
        }
        // A reference must name a variable that the library has at this moment, which also catches
        // one deleted since the attribute was stored.
        if (kind == 1 && lib_find_var(lib, ref.c_str()) < 0) {
            say(MSG(5482));
            return false;
        }
        return true;
    }

    bool check_all(bool inserting, PartAttribute* a)
    {
        std::string n, v;
        if (!check_text(c, name, missing(MSG(5476)), 119, &n)) return false;
        // For a reference the value field is disabled and may be empty, so it is not checked.
        if (kind == 0 && !check_text(c, value, missing(MSG(5477)), 119, &v)) return false;
        if (!check_record(n, inserting)) return false;
        *a = PartAttribute{};
        a->kind = kind;
        put(a->name, n.c_str());
        // One of ref and value is filled according to the kind; the other stays as the fresh
        // PartAttribute has it, so no text of the former kind lingers in the record.
        if (kind == 1) put(a->ref, ref.c_str());
        else put(a->value, v.c_str());
        return true;
    }

    void store()
    {
        PartAttribute at;
        if (!check_all(false, &at)) return;
        // The record is replaced as a whole, so a switch of kind also drops the old value or the
        // old reference.
        lib->attributes[(size_t)current] = at;
        changed = true;
        rf.move_on(&current, count(), [&] { fill(); });
    }

    void insert()
    {
        PartAttribute at;
        if (!check_all(true, &at)) return;
        current = lib_attr_insert(lib, count() > 0 ? current : -1, at);
        changed = true;
        rf.set_making(true);
        fill();
    }

    void remove()
    {
        lib_attr_delete(lib, current);
        changed = true;
        if (count() == 0) {
            lib->attributes.shrink_to_fit();
            c.close();
            return;
        }
        if (current >= count()) current = count() - 1;
        fill();
    }

    void enter()
    {
        std::string n, v;
        if (!check_text(c, name, missing(MSG(5476)), 119, &n)) return;
        if (c.item == value && !check_text(c, value, missing(MSG(5477)), 119, &v)) return;
        if (!check_record(n, rf.making())) return;
        // From the name of a literal the user still has to go through the value. A reference has
        // no value to type, so the focus goes straight to the store buttons.
        if (c.item == name && kind == 0) c.focus(value);
        else rf.focus_store();
    }

    void run()
    {
        if (current < 0 || current >= count()) current = 0;
        const PartAttribute* a = count() > 0 ? &lib->attributes[(size_t)current] : nullptr;
        if (a) {
            kind = a->kind;
            ref = a->kind == 1 ? a->ref : "";
        }
        name = dlg_add_field(&c.form, M(MSG(5476)), a ? a->name : "", 24, 0, 0, 0, DLG_F_FOCUS, -1);
        value = dlg_add_field(&c.form, M(MSG(5477)), a ? a->value : "", 24, 0, 0, 0, kind == 1 ? DLG_F_DISABLED : 0,
                              -1);
        dlg_add_label(&c.form, M(MSG(5478)), -1, -1);
        ref_label = dlg_add_label(&c.form, kind == 1 && !ref.empty() ? ref.c_str() : " ", 24, -1);
        dlg_add_row_break(&c.form);
        literal = radio(c, M(MSG(5479)), 2, 1, kind == 0 ? DLG_F_CHECKED : 0);
        reference = radio(c, M(MSG(5480)), 2, 2, kind == 1 ? DLG_F_CHECKED : 0);
        kind_item = kind == 1 ? reference : literal;
        int widest = 0;
        // Without variables the list is not created and vars stays -1, which the event test below
        // allows for.
        if (!lib->vars.empty()) {
            lib_edit_fill_list(1, lib, &var_count, &var_entries, &widest);
            vars = dlg_add_choice_list(&c.form, var_entries, M(MSG(5432)), clamp(widest, 30, 40), 8, 0, var_count, 0,
                                       0, 0, -1);
        }
        dlg_add_row_break(&c.form);
        rf.add_pair(count() == 0);
        dlg_add_row_break(&c.form);
        rf.add_buttons(false);
        editor_loop(c, rf.cancel, rf.back, [&] {
            const int item = c.item;
            if (rf.record_event(*this, &current)) {
            } else if (item == name || item == value) {
                enter();
            } else if (item == literal || item == reference) {
                kind = item == reference ? 1 : 0;
                show_kind();
            } else if (item == vars && vars >= 0) {
                // The list position is used directly as the index into lib->vars, so the entries
                // must stay one per variable and in the same order. For a literal a pick has no
                // meaning and just beeps.
                if (kind == 1 && c.value >= 0 && c.value < (int)lib->vars.size()) {
                    ref = lib->vars[(size_t)c.value].name;
                    show_kind();
                } else {
                    scr_beep();
                }
                refill_list(c, vars, var_entries, var_count, M(MSG(5432)));
            }
        });
    }
};

// A dialog of one text field, Store, Back and Cancel; check gives the text
// stored or false.  Store closes after a passing check.
template <class Check>
void field_dialog(int label, const char* text, int width, Check check)
{
    // The form lives here, so check receives it as an argument together with the field's item
    // number.
    CalcForm c(M(MSG(5426)));
    int field = dlg_add_field(&c.form, M(label), text, width, 0, 0, 0, DLG_F_FOCUS, -1);
    dlg_add_row_break(&c.form);
    int store = push(c, MSG(5456), 3, 1);
    int back = push(c, MSG(2839), 3, 2);
    int cancel = push(c, MSG(2837), 3, 3);
    editor_loop(c, cancel, back, [&] {
        // Leaving the field and pressing Store run the same check, and its third argument tells it
        // whether to write the text. After the field the focus goes to Store; a failing check
        // keeps the dialog open in both cases.
        if (c.item == field || c.item == store) {
            if (check(c, field, c.item == store)) {
                if (c.item == store) {
                    c.close();
                    return;
                }
                c.focus(store);
            }
        }
    });
}

}  // namespace

// ------------------------------------------------------------ record editors

int lib_edit_rows(PartLibrary* lib, int mode, int row, int var)
{
    // Returns 1 when rows were changed and the caller should refresh its row list. The tests below
    // run before the editor is built, since build relies on there being at least one data column.
    const std::vector<int> cols = lib_data_columns(lib);
    const bool var_ok = var >= 0 && var < (int)lib->vars.size();
    // Modes 2 and 3 are aimed at a single column, and variables of the typed kinds are refused as
    // that target.
    if ((mode == 2 || mode == 3) && var_ok &&
        (lib->vars[(size_t)var].type == PARTVAR_TYPED || lib->vars[(size_t)var].type == PARTVAR_TYPED_3D)) {
        say(MSG(5451));
        return 0;
    }
    if (cols.empty()) {
        say(MSG(5449));
        return 0;
    }
    if (cols.size() > LIB_EDIT_MAX_COLUMNS) {
        say(MSG(5453));
        return 0;
    }
    const int rows = lib->table.empty() ? 0 : (int)lib->rows.size();
    // Without rows, or without a valid variable for the modes that need one, the editor falls back
    // to whole rows. This is also why mode 3 starts with at least one row.
    if (rows == 0 || ((mode == 2 || mode == 3) && !var_ok)) mode = 0;
    RowEditor e(lib, mode, var);
    e.current = row >= 0 && row < rows ? row : 0;
    e.run();
    if (!e.changed) return 0;
    char msg[LIB_MSG_SIZE];
    if (lib_check_links(lib, msg)) {
        dlg_message(msg, 0);
        return 0;
    }
    return 1;
}

int lib_edit_vars(PartLibrary* lib, int var)
{
    VarEditor e(lib, var);
    e.run();
    return e.result;
}

int lib_pick_second_name(PartLibrary* lib, char* name2, int type)
{
    // Returns 1 with the chosen name in name2, or 0 with name2 untouched. The caller's buffer must
    // hold LIB_TEXT_SIZE bytes, since that is the size given to the copy.
    if (lib->vars.empty()) {
        say(MSG(5525));
        return 0;
    }
    const int kind = type == PARTVAR_OPTION ? 3 : 1;
    char* entries = nullptr;
    int count = 0, widest = 0;
    lib_edit_fill_list(kind, lib, &count, &entries, &widest);
    CalcForm c(M(MSG(5426)));
    const char* title = M(kind == 3 ? MSG(5742) : MSG(5527));
    // An empty list, possible when the library has no groups, is still drawn with 8 lines. The
    // range tests in the handler ignore picks there.
    int list = dlg_add_choice_list(&c.form, entries, title, clamp(widest, 20, 40), 8, 0, count > 0 ? count : 8, 0, 0, 0,
                                   -1);
    dlg_add_row_break(&c.form);
    int ok = push(c, MSG(2853), 3, 1);
    int back = push(c, MSG(2839), 3, 2);
    int cancel = push(c, MSG(2837), 3, 3);
    // The pick is held here and reaches name2 with OK, so Cancel and Back leave the old name in
    // place.
    std::string held;
    int result = 0;
    editor_loop(c, cancel, back, [&] {
        if (c.item == list) {
            // Cleared at each pick. If the user picks a choice variable and then one of another
            // type, held ends up empty and OK shows its message instead of taking the earlier
            // pick.
            held.clear();
            if (kind == 1 && c.value >= 0 && c.value < (int)lib->vars.size()) {
                if (lib->vars[(size_t)c.value].type == PARTVAR_CHOICE) held = lib->vars[(size_t)c.value].name;
            } else if (kind == 3 && c.value >= 0 && c.value < (int)lib->groups.size()) {
                held = lib->groups[(size_t)c.value].title;
            }
        } else if (c.item == ok) {
            if (held.empty()) {
                say(MSG(5526));
            } else {
                put(name2, LIB_TEXT_SIZE, held.c_str());
                result = 1;
                c.close();
                return;
            }
        }
    });
    free(entries);
    return result;
}

int lib_edit_attributes(PartLibrary* lib, int attribute)
{
    AttrEditor e(lib, attribute);
    e.run();
    return e.changed ? 1 : 0;
}

// ------------------------------------------------------------ small dialogs

void lib_name_dialog(PartLibrary* lib)
{
    // Edits the name template, the name mode with its separator, and the selection title. All of
    // it is held locally and written to the library together on Store.
    CalcForm c(M(MSG(5426)));
    dlg_add_label(&c.form, M(MSG(5485)), -1, -1);
    dlg_add_label(&c.form, M(MSG(5486)), -1, -1);
    dlg_add_label(&c.form, M(MSG(5487)), -1, -1);
    int templ = dlg_add_field(&c.form, M(MSG(5488)), lib->name_template, 27, 0, 0, 0, DLG_F_FOCUS, -1);
    dlg_add_row_break(&c.form);
    dlg_add_label(&c.form, M(MSG(5489)), -1, -1);
    // The library keeps the mode as a character: '1' and '2' mean modes 1 and 2, and anything else
    // is taken as 0. Store reverses this, writing mode 2 as '2' and mode 0 as a zero byte.
    int mode = lib->name_mode == '1' ? 1 : lib->name_mode == '2' ? 2 : 0;
    static const int kModes[3] = {MSG(5490), MSG(5491), MSG(5492)};
    int modes[3];
    for (int m = 0; m < 3; m++) modes[m] = radio(c, M(kModes[m]), 0, 0, m == mode ? DLG_F_CHECKED : 0);
    int mode_item = modes[mode];
    // The single separator character made into a string for the field; a zero separator gives an
    // empty one.
    const char sep[2] = {lib->separator, 0};
    int separator = dlg_add_field(&c.form, M(MSG(5493)), sep, 5, 0, 0, 0, mode == 0 ? DLG_F_DISABLED : 0, -1);
    dlg_add_row_break(&c.form);
    int title = dlg_add_field(&c.form, M(MSG(5494)), lib->select_title, 21, 0, 0, 0, 0, -1);
    dlg_add_row_break(&c.form);
    char* entries = nullptr;
    int count = 0, widest = 0, vars = -1;
    if (!lib->vars.empty()) {
        lib_edit_fill_list(1, lib, &count, &entries, &widest);
        vars = dlg_add_choice_list(&c.form, entries, M(MSG(5432)), clamp(widest, 35, 45), 6, 0, count, 0, 0, 0, -1);
    }
    int store = push(c, MSG(5456), 3, 1);
    int back = push(c, MSG(2839), 3, 2);
    int cancel = push(c, MSG(2837), 3, 3);

    // The trimmed texts of the last check. Store copies from these, so it depends on check(-1)
    // having gone through all the fields in use.
    std::string t, s, h;
    // The fields' checks in order; only fields up to `last` when given.
    auto check = [&](int last) {
        if (!check_text(c, templ, missing(MSG(5488)), 119, &t)) return false;
        if (lib_edit_blank(t.c_str())) {
            say(MSG(5495));
            c.focus(templ);
            return false;
        }
        // An event of one field checks that field and those before it. Store passes -1, which
        // matches no item, so the check runs to the end.
        if (last == templ) return true;
        // In mode 0 the separator field is disabled and not checked, so s may be empty or left
        // from another mode.
        if (mode != 0) {
            if (!check_text(c, separator, missing(MSG(5493)), 1, &s)) return false;
            if (s[0] == ' ') {
                say(MSG(5496));
                c.focus(separator);
                return false;
            }
        }
        if (last == separator) return true;
        if (!check_text(c, title, missing(MSG(5494)), LIB_ROW_SIZE, &h)) return false;
        if (lib_edit_blank(h.c_str())) {
            say(MSG(5497));
            c.focus(title);
            return false;
        }
        return true;
    };
    editor_loop(c, cancel, back, [&] {
        const int item = c.item;
        if (item == vars && vars >= 0) {
            // The variable list is here for reading: a pick changes nothing, so it beeps and the
            // list is put up again.
            scr_beep();
            refill_list(c, vars, entries, count, M(MSG(5432)));
        } else if (item == templ || item == separator || item == title) {
            if (check(item)) c.focus(store);
        } else if (item == store) {
            if (check(-1)) {
                put(lib->name_template, t.c_str());
                put(lib->select_title, h.c_str());
                lib->name_mode = mode == 0 ? 0 : (char)('0' + mode);
                // In mode 0 s was not checked, so the library keeps the separator it has.
                lib->separator = mode == 0 ? lib->separator : s[0];
                c.close();
                return;
            }
        } else {
            for (int m = 0; m < 3; m++)
                if (item == modes[m]) {
                    mode = m;
                    dlg_switch_radio(c.form, item, &mode_item);
                    c.enable(separator, m != 0);
                }
        }
    });
    free(entries);
}

void lib_rename_dialog(char* text)
{
    // text is both the initial value and the result, and must have room for LIB_TEXT_SIZE bytes.
    // It is overwritten on Store alone, so after Back or Cancel it still holds the old name.
    field_dialog(MSG(5501), text, 24, [&](CalcForm& c, int field, bool store) {
        std::string t;
        if (!check_text(c, field, M(MSG(5483)), 119, &t)) return false;
        if (lib_edit_blank(t.c_str())) {
            say(MSG(5483));
            c.focus(field);
            return false;
        }
        if (store) put(text, LIB_TEXT_SIZE, t.c_str());
        return true;
    });
}

void lib_option_items_dialog(PartLibrary* lib)
{
    // With no groups the dialog is not opened. The flags are set so that the calling dialog sees
    // neither a Back nor a stopped command and carries on.
    if (lib->groups.empty()) {
        say(MSG(5499));
        inp_back = 0;
        sys_go_on = 1;
        return;
    }
    struct Entry {
        int group, item;  // item -1: the title
    };
    // Leads from a list position back to the group and item. With a first group of two items and a
    // second of none, positions 0 to 3 map to {0,-1}, {0,0}, {0,1} and {1,-1}.
    std::vector<Entry> map;
    char* entries = nullptr;
    auto build = [&]() {
        free(entries);
        entries = nullptr;
        map.clear();
        for (size_t g = 0; g < lib->groups.size(); g++) {
            // The size of map before the push is the position of the new entry, so the text is
            // added first and the pair pushed after it; this keeps the two in step.
            dlg_strlist_add(&entries, (int)map.size(), lib->groups[g].title);
            map.push_back({(int)g, -1});
            for (size_t i = 0; i < lib->groups[g].items.size(); i++) {
                std::string t = std::string("    ") + lib->groups[g].items[i].s;
                dlg_strlist_add(&entries, (int)map.size(), t.c_str());
                map.push_back({(int)g, (int)i});
            }
        }
    };
    build();
    CalcForm c(M(MSG(5426)));
    int list = dlg_add_choice_list(&c.form, entries, M(MSG(5500)), 30, 8, 0, (int)map.size(), 0, 0, 0, -1);
    dlg_add_row_break(&c.form);
    int store = push(c, MSG(5456), 3, 1);
    int back = push(c, MSG(2839), 3, 2);
    int cancel = push(c, MSG(2837), 3, 3);
    editor_loop(c, cancel, back, [&] {
        // Store has nothing to write here, because each rename went into the library when it was
        // made.
        if (c.item == store) {
            c.close();
            return;
        }
        if (c.item == list && c.value >= 0 && c.value < (int)map.size()) {
            Entry e = map[(size_t)c.value];
            char text[LIB_TEXT_SIZE];
            put(text, e.item < 0 ? lib->groups[(size_t)e.group].title
                                 : lib->groups[(size_t)e.group].items[(size_t)e.item].s);
            lib_rename_dialog(text);
            // If the inner dialog was left without storing but the command goes on, text still
            // holds the old name and the rename repeats it.
            if (sys_go_on) {
                if (e.item < 0) lib_rename_group(lib, e.group, text);
                else lib_rename_item(lib, e.group, e.item, text);
            }
            // build frees the old entries and makes new ones with the changed name, so the list
            // has to be refilled right after it.
            build();
            refill_list(c, list, entries, (int)map.size(), M(MSG(5500)));
        }
    });
    free(entries);
}

void lib_layout_dialog(PartLibrary* lib)
{
    // A working copy of the library's layout, or of the defaults when it has none. The fields and
    // switches change this copy, and check_all hands it to the library.
    PartDialogLayout work = lib->layout ? *lib->layout : lib_edit_layout_defaults();
    lib_edit_layout_set_back(&work);
    // kFields, kLabels and items go together by index. The order matters: indexes 0 and 1 depend
    // on the picture switch and 2 and 3 on the summary switch, as enabled and the switch handler
    // assume.
    static const int kFields[9] = {LAYOUT_PICTURE_W, LAYOUT_PICTURE_H, LAYOUT_SUMMARY_W, LAYOUT_SUMMARY_ROWS,
                                   LAYOUT_LIST_ROWS, LAYOUT_ROWS_W, LAYOUT_VALUES1_W, LAYOUT_VALUES2_W,
                                   LAYOUT_FIELD_W};
    static const int kLabels[9] = {MSG(5502), MSG(5503), MSG(5504), MSG(5505), MSG(5506),
                                   MSG(5507), MSG(5508), MSG(5509), MSG(5732)};
    CalcForm c(M(MSG(5426)));
    int items[9];
    auto enabled = [&](int i) {
        if (i < 2) return work.f[LAYOUT_PICTURE] != 0;
        if (i < 4) return work.f[LAYOUT_SUMMARY] != 0;
        return true;
    };
    for (int i = 0; i < 9; i++) {
        char t[16];
        snprintf(t, sizeof t, "%d", (int)work.f[kFields[i]]);
        int flags = (i == 0 ? DLG_F_FOCUS : 0) | (enabled(i) ? 0 : DLG_F_DISABLED);
        items[i] = dlg_add_field(&c.form, M(kLabels[i]), t, 10, 0, 0, 0, flags, -1);
    }
    dlg_add_row_break(&c.form);
    static const int kSwitchFields[3] = {LAYOUT_PICTURE, LAYOUT_SUMMARY, LAYOUT_LABEL_MODE};
    static const int kSwitchLabels[3] = {MSG(5510), MSG(5511), MSG(5733)};
    int switches[3];
    for (int s = 0; s < 3; s++)
        switches[s] = radio(c, M(kSwitchLabels[s]), 0, 0, work.f[kSwitchFields[s]] ? DLG_F_CHECKED : 0);
    dlg_add_row_break(&c.form);
    int preview = push(c, MSG(5512), 4, 1);
    int store = push(c, MSG(5456), 4, 2);
    int back = push(c, MSG(2839), 4, 3);
    int cancel = push(c, MSG(2837), 4, 4);

    auto check = [&](int i) {
        // The check runs on a local value preset from the layout, so a rejected entry leaves work
        // as it was.
        int32_t v = work.f[kFields[i]];
        char buf[DLG_TEXT_SIZE];
        put(buf, text_of(c, items[i]).c_str());
        if (!dlg_check_int_field(c.form, c.item, items[i], M(kLabels[i]), &v, M(MSG(7450)), buf, 5, 100, 3, 0, 0)) {
            c.focus(items[i]);
            return false;
        }
        work.f[kFields[i]] = v;
        return true;
    };
    auto check_all = [&]() {
        // Fields that are switched off are not checked; their present sizes are kept in work and
        // stored with the rest.
        for (int i = 0; i < 9; i++)
            if (enabled(i) && !check(i)) return false;
        lib_edit_layout_set_back(&work);
        lib_edit_layout_store(lib, work);
        return true;
    };
    editor_loop(c, cancel, back, [&] {
        const int item = c.item;
        if (item == store) {
            if (check_all()) {
                c.close();
                return;
            }
        } else if (item == preview) {
            // The preview dialog reads its layout from the library, so the values are stored there
            // first. They stay in the library if the user then leaves with Back.
            if (check_all()) {
                // The preview needs real rows and variables to show; without them a message
                // appears instead.
                if (!lib->rows.empty() && !lib->table.empty() && !lib->vars.empty()) {
                    uint8_t* tmp0 = nullptr;
                    AttributeForm* form = nullptr;
                    int size = 0;
                    lib_part_dialog("test", lib, &tmp0, &form, &size, 0);
                    // The preview's results are released without being used. The library argument
                    // is null because lib is still being edited.
                    lib_free_library(nullptr, tmp0, form);
                    // Cancel or Back in the preview should end the preview alone, so the flags are
                    // reset before the loop of this dialog looks at them.
                    sys_go_on = 1;
                    inp_back = 0;
                    inp_break = 0;
                } else {
                    say(MSG(5513));
                }
            }
        } else {
            bool handled = false;
            for (int i = 0; i < 9 && !handled; i++)
                if (item == items[i]) {
                    handled = true;
                    if (check(i)) {
                        // Fields that are switched off are passed over: with the summary off, the
                        // focus goes from field 1 to field 4. After the last field it goes to
                        // Store.
                        int next = i + 1;
                        while (next < 9 && !enabled(next)) next++;
                        c.focus(next < 9 ? items[next] : store);
                    }
                }
            for (int s = 0; s < 3 && !handled; s++)
                if (item == switches[s]) {
                    handled = true;
                    // Though created like radios, these three are independent on/off switches, so
                    // each is toggled and ticked by itself instead of through dlg_switch_radio.
                    int on = work.f[kSwitchFields[s]] ? 0 : 1;
                    work.f[kSwitchFields[s]] = on;
                    c.tick(item, on != 0);
                    // The first two switches each govern a pair of fields: switch 0 has fields 0
                    // and 1, switch 1 has fields 2 and 3. The third governs none.
                    if (s < 2)
                        for (int i = 2 * s; i < 2 * s + 2; i++) c.enable(items[i], on != 0);
                }
        }
    });
}

void lib_program_dialog(PartLibrary* lib)
{
    field_dialog(MSG(5498), lib->program, 24, [&](CalcForm& c, int field, bool store) {
        std::string t;
        if (!check_text(c, field, missing(MSG(5488)), 119, &t)) return false;
        if (lib_edit_blank(t.c_str())) {
            say(MSG(5495));
            c.focus(field);
            return false;
        }
        // The library's program name changes on Store; when the field itself fires, the text is
        // just checked.
        if (store) put(lib->program, t.c_str());
        return true;
    });
}

void lib_units_dialog(int32_t* units)
{
    // Nonzero units mean inches and zero millimetres. The choice is kept in current and written
    // back as 1 or 0 on OK, so Cancel and Back leave the caller's value alone.
    CalcForm c(M(MSG(5426)));
    dlg_add_label(&c.form, M(MSG(6449)), -1, -1);
    int mm = radio(c, M(MSG(6450)), 2, 1, *units ? 0 : DLG_F_CHECKED);
    int inch = radio(c, M(MSG(6451)), 2, 2, *units ? DLG_F_CHECKED : 0);
    int current = *units ? inch : mm;
    dlg_add_row_break(&c.form);
    int ok = push(c, MSG(2853), 3, 1, DLG_F_FOCUS);
    int back = push(c, MSG(2839), 3, 2);
    int cancel = push(c, MSG(2837), 3, 3);
    while (c.turn()) {
        // Nothing fired in this turn, so the rest of the pass, end_pass included, is skipped.
        if (c.item == -1) continue;
        if (c.item == cancel) {
            c.cancel();
            break;
        }
        if (c.item == back) {
            c.back();
            break;
        }
        if (c.item == mm || c.item == inch) {
            dlg_switch_radio(c.form, c.item, &current);
        } else if (c.item == ok) {
            *units = current == inch ? 1 : 0;
            c.close();
            break;
        }
        c.end_pass(cancel);
    }
}

// ------------------------------------------------------------ main dialog

int lib_edit_dialog(PartLibrary* lib, const char* path)
{
    // Returns 1 when the user chose to save and the save was not withdrawn. Changes stay in lib in
    // either case, and the caller decides about the file.
    const std::string base = lib_edit_base_name(path);
    // A library without a program name gets the file's base name before any dialog opens, so the
    // program dialog already shows it.
    if (!lib->program[0]) put(lib->program, base.c_str());
    CalcForm c(M(MSG(5426)));
    dlg_add_label(&c.form, base.c_str(), -1, -1);

    struct Section {
        // One of the three lists of the main dialog: kind 0 for rows, 1 for variables, 2 for
        // attributes. The list is as wide as its widest entry plus extra, kept between lo and hi;
        // for the rows, 25 gives 26 and 50 gives 35. selected is -1 while nothing is chosen, a
        // value the editors accept.
        int kind, title, label_msg, lo, hi, extra;
        char* entries = nullptr;
        int count = 0, widest = 0, list = -1, label = -1, selected = -1;
    };
    Section sections[3] = {{0, MSG(5431), MSG(5433), 20, 35, 1},
                           {1, MSG(5432), MSG(5434), 20, 40, 0},
                           {2, MSG(5435), MSG(5436), 20, 35, 0}};
    auto fill = [&](Section& s, bool rebuild) {
        lib_edit_fill_list(s.kind, lib, &s.count, &s.entries, &s.widest);
        // An empty list is still drawn with 8 lines, so a pick can arrive for a line without an
        // entry.
        int shown = s.count > 0 ? s.count : 8;
        if (rebuild) refill_list(c, s.list, s.entries, shown, M(s.title));
        else
            s.list = dlg_add_choice_list(&c.form, s.entries, M(s.title), clamp(s.widest + s.extra, s.lo, s.hi), 8, 0,
                                         shown, 0, 3, (int)(&s - sections) + 1, -1);
    };
    for (Section& s : sections) fill(s, false);
    dlg_add_row_break(&c.form);
    for (Section& s : sections) {
        dlg_add_label(&c.form, M(s.label_msg), -1, -1);
        s.label = dlg_add_label(&c.form, M(MSG(5438)), 30, -1);
    }
    dlg_add_row_break(&c.form);
    dlg_add_label(&c.form, M(MSG(5437)), -1, -1);
    static const int kModes[4] = {MSG(5440), MSG(5441), MSG(5442), MSG(5452)};
    int modes[4];
    // Modes 2 and 3 work on a chosen variable and stay disabled until one is selected.
    for (int m = 0; m < 4; m++)
        modes[m] = radio(c, M(kModes[m]), 0, 0, m == 0 ? DLG_F_CHECKED : m >= 2 ? DLG_F_DISABLED : 0);
    int row_mode = 0, mode_item = modes[0];
    static const int kEditors[7] = {MSG(5443), MSG(5444), MSG(5445), MSG(5446), MSG(5447), MSG(5448), MSG(5484)};
    int editors[7];
    for (int i = 0; i < 7; i++) editors[i] = push(c, kEditors[i], 7, i + 1);
    dlg_add_row_break(&c.form);
    int save = push(c, MSG(5463), 3, 1);
    int back = push(c, MSG(2839), 3, 2);
    int cancel = push(c, MSG(2837), 3, 3);

    auto unselect = [&](Section& s) {
        s.selected = -1;
        c.set_label(s.label, M(MSG(5438)));
    };
    // Called after the variables have changed: the selection is gone, so row modes 2 and 3 lose
    // their target. If one of them is on, the mode goes back to 0 before they are disabled.
    auto disable_var_modes = [&]() {
        if (row_mode >= 2) {
            row_mode = 0;
            dlg_switch_radio(c.form, modes[0], &mode_item);
        }
        c.enable(modes[2], false);
        c.enable(modes[3], false);
    };
    // Stays set once a deletion has been reported, however many editors are opened afterwards,
    // because it matters when saving.
    bool column_deleted = false;
    int saving = 0;
    while (c.turn()) {
        const int item = c.item;
        if (item == -1) continue;
        if (item == cancel) {
            c.cancel();
            break;
        }
        if (item == back) {
            c.back();
            break;
        }
        if (item == save) {
            saving = 1;
            c.close();
            break;
        }
        bool handled = false;
        for (int m = 0; m < 4 && !handled; m++)
            if (item == modes[m]) {
                handled = true;
                row_mode = m;
                dlg_switch_radio(c.form, item, &mode_item);
            }
        for (Section& s : sections)
            if (!handled && item == s.list) {
                handled = true;
                // Catches a pick on one of the blank lines of an empty list, and any position
                // outside the entries.
                if (s.count == 0 || c.value < 0 || c.value >= s.count) {
                    scr_beep();
                    fill(s, true);
                    // This continues the loop over the sections, not the dialog loop. handled is
                    // already true, so the editor tests are skipped and end_pass still runs.
                    continue;
                }
                s.selected = c.value;
                c.set_label(s.label, dlg_strlist_entry(s.entries, s.count, c.value));
                if (s.kind == 1) {
                    c.enable(modes[2], true);
                    c.enable(modes[3], true);
                    c.tick(modes[row_mode], true);
                }
            }
        if (!handled) {
            if (item == editors[0]) {
                // Takes the selected row and variable, either of which may be -1. The row list is
                // refilled on a nonzero result, and the selection dropped, as its index may now
                // mean another row.
                if (lib_edit_rows(lib, row_mode, sections[0].selected, sections[1].selected)) {
                    fill(sections[0], true);
                    unselect(sections[0]);
                }
            } else if (item == editors[1]) {
                int r = lib_edit_vars(lib, sections[1].selected);
                if (r) {
                    fill(sections[1], true);
                    unselect(sections[1]);
                    disable_var_modes();
                    if (r == 2) column_deleted = true;
                    // Deleting variables can leave the library without rows, and then the row list
                    // and its selection are out of date too.
                    if (lib->rows.empty()) {
                        fill(sections[0], true);
                        unselect(sections[0]);
                    }
                }
            } else if (item == editors[2]) {
                if (lib_edit_attributes(lib, sections[2].selected)) {
                    fill(sections[2], true);
                    unselect(sections[2]);
                }
            } else if (item == editors[3]) {
                lib_name_dialog(lib);
            } else if (item == editors[4]) {
                lib_option_items_dialog(lib);
            } else if (item == editors[5]) {
                lib_layout_dialog(lib);
            } else if (item == editors[6]) {
                lib_program_dialog(lib);
            }
        }
        c.end_pass(cancel);
    }
    for (Section& s : sections) free(s.entries);
    // The question is asked once, when saving, if a variable was deleted while there was table
    // data. Any answer but yes, or a stopped command, withdraws the save.
    if (saving && column_deleted) {
        uint8_t answer = 0;
        dlg_ask_yes_no(0, &answer, M(MSG(5474)));
        if (answer != 1 || !sys_go_on) saving = 0;
    }
    if (saving) lib_edit_complete(lib, base.c_str());
    return saving;
}

void lib_edit_cmd()
{
    char path[260];
    PartLibrary* lib = nullptr;
    for (;;) {
        // The loop comes back here when the user declines to create a library, so the path is
        // emptied and sys_go_on set again for a new selection.
        path[0] = 0;
        sys_go_on = 1;
        dlg_file_select(16, path, M(MSG(5405)));
        if (!sys_go_on) return;
        if (!fio_check_part_name(path, 1)) {
            dlg_message(M(MSG(5406)), 1);
            return;
        }
        // Mode 4 asks for read access, and 0 means it is granted. A path that cannot be read, a
        // missing file included, leads to the question about a new library.
        if (_access(path, 4) == 0) {
            if (!lib_read_library(path, &lib, 0)) return;
            break;
        }
        char question[LIB_MSG_SIZE];
        msg_format(question, sizeof question, MSG(5514), "s", path);
        uint8_t answer = 0;
        dlg_ask_yes_no(1, &answer, question);
        if (answer == 1 && sys_go_on) {
            // A new library starts in the units of the current drawing.
            lib = lib_new_library(drw_is_inch());
            break;
        }
    }
    sys_go_on = 1;
    // The dialog must have returned 1 and the command must still be going; otherwise the file
    // stays as it was.
    if (lib_edit_dialog(lib, path) && sys_go_on) lib_write_library(path, lib);
    // The library is released whether it was written or not; the returns inside the loop above
    // leave before this point.
    lib_free_library(lib, nullptr, nullptr);
}
