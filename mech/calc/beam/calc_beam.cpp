// Command 316 and its dialogs; see calc_beam.h.
#include "mech/calc/beam/calc_beam.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_paths.h"
#include "files/file_units.h"
#include "mech/calc/beam/beam_draw.h"
#include "mech/calc/beam/beam_lines.h"
#include "mech/calc/beam/beam_solve.h"
#include "mech/calc/calc_result_header.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

using namespace beam;


namespace {

// One dialog and its turns.
struct Form {
    // The live form, or null once dlg_run has taken it down. Both turn and close use null to tell
    // that there is nothing left to close.
    DialogForm* f;
    // mode starts at 2 for the first dlg_run, is 1 while the dialog runs, and is set to 0 to ask
    // for the end. item and value describe the last report, where value -1 means that nothing was
    // reported.
    int mode = 2, item = -1, value = -1;
    char text[DLG_TEXT_SIZE] = "";

    explicit Form(const char* title) : f(dlg_new(title)) {}
    // Every way out of a dialog function goes through here, so an early return or a loop left with
    // mode 0 still takes the window down.
    ~Form() { close(); }
    // Copying is barred because two owners of the same f would both close it.
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The next turn that reports an item; false once the dialog closed.
    bool turn()
    {
        for (;;) {
            if (mode == 0) return false;
            // When dlg_run itself ends the dialog, f is dropped here so that the destructor does
            // not run the form a second time. A mode set to 0 by the loop body is caught by the
            // test above instead; f is then still set and close finishes the job.
            if (!dlg_run(&mode, f, &item, &value, text) && mode == 0) {
                f = nullptr;
                return false;
            }
            // Turns without a report are swallowed here, so the loops over turn see real items
            // only.
            if (mode == 1 && value != -1) return true;
        }
    }
    // Ends a form that is still alive by running it once more with mode 0. The item and value of
    // that run go to locals, so the last reported item stays readable. A second call finds f null
    // and does nothing.
    void close()
    {
        if (!f) return;
        mode = 0;
        int i, v;
        dlg_run(&mode, f, &i, &v, text);
        f = nullptr;
    }
    // Gives the focus to an item and keeps its tick. The new flags replace the old ones entirely,
    // so a disabled item has to be left alone: writing FOCUS to it would drop DISABLED and open it
    // for input.
    void focus(int i)
    {
        DialogItem* it = dlg_item_at(f, i);
        if (it && !(it->flags & DLG_F_DISABLED)) dlg_set_item_flags(f, i, DLG_F_FOCUS | (it->flags & DLG_F_CHECKED));
    }
    // Takes the focus off an item by writing back every flag it may keep except FOCUS.
    void plain(int i)
    {
        DialogItem* it = dlg_item_at(f, i);
        if (it) dlg_set_item_flags(f, i, it->flags & (DLG_F_CHECKED | DLG_F_DISABLED));
    }
    // Switches an item on or off and keeps its tick. The focus flag is not carried over, so a
    // caller that wants the focus there must call focus afterwards, as the kind boxes of the edit
    // dialogs do.
    void enable(int i, bool on)
    {
        DialogItem* it = dlg_item_at(f, i);
        if (it) dlg_set_item_flags(f, i, (on ? 0 : DLG_F_DISABLED) | (it->flags & DLG_F_CHECKED));
    }
    // Sets or clears the tick and keeps the disabled state. The boxes do not exclude one another
    // by themselves here: callers go through the whole group and tick exactly one.
    void tick(int i, bool on)
    {
        DialogItem* it = dlg_item_at(f, i);
        if (it) dlg_set_button(f, (on ? DLG_F_CHECKED : 0) | (it->flags & DLG_F_DISABLED), i);
    }
    // Replaces the text of an existing field, and its label when one is given. Passing the item
    // number i as the last argument addresses that item, where the -1 used during set-up adds a
    // new one. Focus and disabled state are carried over.
    void set_field(int i, const char* t, const char* label = nullptr)
    {
        DialogItem* it = dlg_item_at(f, i);
        if (it) dlg_add_field(&f, label, t, 0, 0, 0, 0, it->flags & (DLG_F_FOCUS | DLG_F_DISABLED), i);
    }
    // Leaves by Cancel: sys_go_on stays 0 after this dialog has closed, so the end_pass of the
    // dialog around it closes that one too, up to the main dialog with its closing question.
    void cancel()
    {
        sys_go_on = 0;
        inp_break = 1;
        mode = 0;
    }
    // Leaves by Back: the dialog closes, but end_pass clears the two flags again, so only this one
    // level is left and the caller goes on.
    void back()
    {
        sys_go_on = 0;
        inp_back = 1;
        mode = 0;
    }
    // The end of a pass: a step back taken inside a sub-dialog is turned
    // back, a cleared sys_go_on closes.
    void end_pass(int cancel_item)
    {
        // For the dialog's own Back, mode is already 0 at this point, so resetting the flags does
        // not keep it open; it only hides the step from the caller. For a Back out of a nested
        // call, mode is still 1 and the dialog simply continues.
        if (item != cancel_item && inp_back) {
            inp_back = 0;
            sys_go_on = 1;
        } else if (!sys_go_on) {
            mode = 0;
        }
        dlg_check_cancel(&mode, item, cancel_item, 1);
    }
    // Checks one number field and stores it through out. name is the message number of the
    // quantity and range is the text for a value out of bounds. On refusal the focus returns to
    // the field, so callers only have to stop at the first false.
    bool real(int field, int name, double* out, const char* range, double lo, double hi, int bounds = 3,
              int advance = 0)
    {
        if (dlg_check_real_field(f, item, field, msg_text(name), out, range, text, lo, hi, bounds, advance, 0))
            return true;
        focus(field);
        return false;
    }
};

// out must hold 64 characters. The largest limit of the dialogs, 1e12, takes 17 characters with
// its three decimals, so it fits.
void fmt3(char* out, double v) { snprintf(out, 64, "%.3f", v); }

// "%s %.3f %s" of two messages round a value.
void around(char* out, int size, int first, double v, int second)
{
    snprintf(out, size, "%s %.3f %s", msg_text(first), v, msg_text(second));
}

// Until beam data has been accepted there is no length to draw against, so nothing happens before
// entered is set.
void draw_scheme(BeamTables* t, const BeamParams& p)
{
    if (p.entered) calc_beam_draw_scheme(t->sections, t->supports, t->loads, p);
}

// The progress window and Esc for the solution.
void progress_open(const char* text, int total)
{
    dlg_progress_open(1, text);
    progress_total = total;
    progress_step = 5;
}
// Turns whatever non-zero value dlg_progress_step gives into the 1 that BeamProgress asks for.
int progress_row(int done) { return dlg_progress_step(done) ? 1 : 0; }
int progress_esc()
{
    // The keyboard is looked at on every 256th call only, since the solver may ask very often:
    // calls 1 to 255 return 0 at once and call 256 tests for Esc. The counter runs on from one
    // solution to the next, so the first look of a later run can come sooner.
    static int calls;
    return (++calls & 255) == 0 && inp_key_pressed(27);
}
void progress_close()
{
    dlg_progress_update(0, 0);
}
const BeamProgress progress = {progress_open, progress_row, progress_esc, progress_close};

// The OK, Back and Cancel row of the edit dialogs.
void ok_back_cancel(Form& d, int* ok, int* back, int* cancel)
{
    *ok = dlg_add_button(&d.f, 3, msg_text(MSG(4751)), "", 0, 0, 3, 1, 0, -1);
    *back = dlg_add_button(&d.f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    *cancel = dlg_add_button(&d.f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
}

// Back or Cancel of a dialog: the flags set and the dialog closing.
bool left_with(Form& d, int back, int cancel)
{
    // The buttons and the window's own cancel and back codes are treated alike. The result tells
    // the caller to skip its field checks for this turn, so half-filled fields never hold up
    // leaving.
    if (d.item == cancel || d.item == DLG_ITEM_CANCEL) d.cancel();
    else if (d.item == back || d.item == DLG_ITEM_BACK) d.back();
    else return false;
    return true;
}


}  // namespace

// ------------------------------------------------------------ beam data

void calc_beam_data_dialog(BeamParams* p)
{
    Form d(msg_text(MSG(4741)));
    char v[7][64];
    // Length and stress limit stay blank until the data has been accepted once, which makes the
    // user supply them. The other fields show the values that calc_beam_init_params put in.
    if (p->entered) fmt3(v[0], p->length); else v[0][0] = 0;
    fmt3(v[1], p->e_modulus);
    fmt3(v[2], p->poisson);
    if (p->entered) fmt3(v[3], p->stress_limit); else v[3][0] = 0;
    snprintf(v[4], 64, "%d", p->element_count);
    snprintf(v[5], 64, "%d", p->piece_threshold);
    fmt3(v[6], p->piece_length);
    dlg_add_label(&d.f, msg_text(MSG(4742)), -1, -1);
    int field[7];
    // The labels are consecutive messages, so the order of v, of field and of the message numbers
    // has to stay the same.
    for (int i = 0; i < 7; ++i)
        field[i] = dlg_add_field(&d.f, msg_text(MSG_SPAN(4743, 7) + i), v[i], 11, 0, 7, i + 1, i == 0 ? DLG_F_FOCUS : 0, -1);
    int box4 = dlg_add_button(&d.f, 1, "              ", msg_text(MSG(5767)), 0, 0, 2, 1,
                              p->hypothesis == 0 ? DLG_F_CHECKED : 0, -1);
    int box3 = dlg_add_button(&d.f, 1, " ", msg_text(MSG(5768)), 0, 0, 2, 2, p->hypothesis == 1 ? DLG_F_CHECKED : 0, -1);
    int measure = dlg_add_button(&d.f, 3, msg_text(MSG(4750)), "", 0, 0, 1, 1, 0, -1);
    int ok, back, cancel;
    ok_back_cancel(d, &ok, &back, &cancel);
    // All input goes into this copy. Back, Cancel or a refused field leave *p as it was, and with
    // it the drawing and any valid results.
    BeamParams n = *p;
    const char* range = msg_text(MSG(4753));
    while (d.turn()) {
        if (!left_with(d, back, cancel)) {
            // The two hypothesis boxes act as a pair: the chosen one is ticked and the other
            // cleared on every click, even when the box was already on.
            if (d.item == box4 || d.item == box3) {
                n.hypothesis = d.item == box4 ? 0 : 1;
                d.tick(box4, n.hypothesis == 0);
                d.tick(box3, n.hypothesis == 1);
            }
            if (d.item == measure) {
                DialogItem* it = dlg_item_at(d.f, field[0]);
                // The measured distance goes into the length field, and only while that field has
                // the focus; otherwise the button does nothing.
                if (it && (it->flags & DLG_F_FOCUS)) {
                    char text[DLG_TEXT_SIZE] = "";
                    dlg_pick_distance(text);
                    // Breaking off the pick clears sys_go_on, in which case the old text is kept
                    // and end_pass decides whether this dialog goes on.
                    if (sys_go_on) d.set_field(field[0], text);
                }
            }
            bool all = d.item == ok;
            bool good = true;
            int32_t iv;
            // A field is checked when it was reported itself or when OK asks for all of them.
            // Since good is part of the test, the first refused field stops the chain and the user
            // sees a single message with the focus on that field.
            auto want = [&](int k) { return good && (all || d.item == field[k]); };
            // A field taken with Enter passes the focus on to the next one.
            if (want(0)) good = d.real(field[0], MSG(4752), &n.length, range, 1e-10, 1e12, 3, 1);
            if (want(1)) good = d.real(field[1], MSG(4754), &n.e_modulus, range, 1e-10, 1e12, 3, 1);
            if (want(2)) good = d.real(field[2], MSG(4755), &n.poisson, range, 1e-10, 1e12, 3, 1);
            if (want(3)) good = d.real(field[3], MSG(4756), &n.stress_limit, range, 1e-10, 1e12, 3, 1);
            if (want(4)) {
                good = dlg_check_int_field(d.f, d.item, field[4], msg_text(MSG(4757)), &iv, range, d.text, 1,
                                           BEAM_MAX_ELEMENTS, 3, 1, 0);
                // The count goes through iv and reaches n only when accepted, so a refused entry
                // leaves the earlier count in place.
                if (good) n.element_count = iv; else d.focus(field[4]);
            }
            if (want(5)) {
                good = dlg_check_int_field(d.f, d.item, field[5], msg_text(MSG(4758)), &iv, range, d.text, 1, 0, 1,
                                           1, 0);
                if (good) n.piece_threshold = iv; else d.focus(field[5]);
            }
            if (want(6)) {
                // The threshold above and this piece length are passed with bounds 1 and an upper
                // limit of 0, where the other fields pass 3 and a real limit: they have a lower
                // limit only.
                good = d.real(field[6], MSG(5769), &n.piece_length, range, 1e-10, 0, 1);
                if (good) d.focus(ok);
            }
            if (all && good) {
                // Runs on the copy before it is handed over, so *p receives the new numbers, the
                // derived shear modulus and the entered flag in one step.
                calc_beam_accept_data(&n);
                *p = n;
                d.mode = 0;
            }
        }
        d.end_pass(cancel);
    }
}

void calc_beam_picture_dialog()
{
    Form d(msg_text(MSG(4840)));
    char path[400];
    snprintf(path, sizeof path, "%sbeam.dwb", sys_data_dir);
    // The file is opened only to see whether it is there. Without it the dialog still appears,
    // with just its two buttons.
    FILE* f = fopen(path, "rb");
    if (f) {
        fclose(f);
        dlg_add_picture(&d.f, path, 40, 16, 1, 1, 0, -1);
        dlg_add_row_break(&d.f);
    }
    int back = dlg_add_button(&d.f, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int cancel = dlg_add_button(&d.f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    // There is no end_pass here, so after Back the flags are still set on return. The end_pass of
    // calc_beam clears them, because the item it sees is the picture box and not Cancel.
    while (d.turn()) {
        left_with(d, back, cancel);
        if (!sys_go_on) d.mode = 0;
    }
}

// Sets a diagram box to what the last solution can show: disabled without valid results or when
// its load class was not solved, otherwise with the given tick. Class 1 needs axial load, 2
// transverse load or a moment, 3 torque and no user section; class 0 needs valid results only. A
// disabled box loses its tick.
void calc_beam_box_state(BeamParams p, int checked, int item, int load_class)
{
    bool off = !p.results_valid;
    if (!off) {
        if (load_class == 1) off = !p.has_axial;
        else if (load_class == 2) off = !p.has_transverse && !p.has_moment;
        else if (load_class == 3) off = !p.has_torque || p.has_user_section;
    }
    dlg_set_button(p.form, off ? DLG_F_DISABLED : checked, item);
}

// ------------------------------------------------------------ tables

namespace {

// The entry being edited waits in the slot behind the others; it is put in
// order by carrying it through them.
template <class T, class Less>
int insert_parked(T* table, int others, T parked, Less less)
{
    // One pass is enough because the table is already sorted. With ends 100 and 300 and a parked
    // 200, index 0 stays, index 1 takes 200 and hands on 300, and 300 lands in slot 2, giving a
    // count of 3. An equal entry stays ahead of the parked one, as less is strict.
    for (int i = 0; i < others; ++i)
        if (less(parked, table[i])) {
            T displaced = table[i];
            table[i] = parked;
            parked = displaced;
        }
    // This writes to index others, so the table must have a free slot there. Callers compare
    // others with the limit first; when an entry is put back, the slot is the one that take_out
    // freed.
    table[others] = parked;
    return others + 1;
}

// Takes entry index out of the table (the ones behind it move up) and
// returns it; count is left for the caller.
template <class T>
T take_out(T* table, int count, int index)
{
    // index must lie inside the table; callers check it. After the move the last slot still holds
    // a copy of the old last entry, so only the first count - 1 entries count.
    T saved = table[index];
    for (int i = index; i + 1 < count; ++i) table[i] = table[i + 1];
    return saved;
}

bool section_less(const BeamSection& a, const BeamSection& b) { return a.end < b.end; }
bool support_less(const BeamSupport& a, const BeamSupport& b) { return a.position < b.position; }
bool load_less(const BeamLoad& a, const BeamLoad& b)
{
    // Several loads may share a position, so the kind decides the order there.
    return a.position < b.position || (a.position == b.position && a.kind < b.kind);
}

void limit_message(int first, int limit, int second)
{
    char text[300];
    snprintf(text, sizeof text, "%s %d %s", msg_text(first), limit, msg_text(second));
    dlg_message(text, 0);
}

// The measure button: a distance into the focused field among fields.
void measure_into(Form& d, const int* fields, int count)
{
    // The button carries no field of its own: the focus flag tells which of the given fields is
    // meant. Without a focused field among them, nothing is measured.
    for (int k = 0; k < count; ++k) {
        DialogItem* it = dlg_item_at(d.f, fields[k]);
        if (it && (it->flags & DLG_F_FOCUS)) {
            char text[DLG_TEXT_SIZE] = "";
            dlg_pick_distance(text);
            if (sys_go_on) d.set_field(fields[k], text);
            return;
        }
    }
}

// What sets the three table dialogs apart. count points into the BeamParams being edited, so a
// change made by edit shows through it at once. edit gets -1 for a new entry and keeps the count
// itself, while remove only closes the gap and leaves the count to list_dialog.
struct TableDialog {
    int title, label, width, rows;
    int* count;
    void (*edit)(BeamTables*, BeamParams*, int);
    int (*lines)(const BeamTables*, int, char**);
    void (*remove)(BeamTables*, int, int);
};

// Shows a table as a list with add, delete, edit and delete all. The line number of the list is
// used as the table index, so the lines must follow the table order. After each action the list is
// built again and put in the place of the old one.
void list_dialog(BeamTables* t, BeamParams* p, const TableDialog& k)
{
    char* lines = nullptr;
    int n = k.lines(t, *k.count, &lines);
    Form d(msg_text(k.title));
    dlg_add_label(&d.f, msg_text(k.label), -1, -1);
    int list = dlg_add_choice_list(&d.f, lines ? lines : "", "", k.width, k.rows, 0, n, 0, 1, 1, -1);
    dlg_add_row_break(&d.f);
    // An empty table starts on the add button and a filled one on Back, the same choice as is made
    // after each action below.
    int add = dlg_add_button(&d.f, 3, msg_text(MSG(4761)), "", 0, 0, 4, 1, *k.count ? 0 : DLG_F_FOCUS, -1);
    int del = dlg_add_button(&d.f, 3, msg_text(MSG(4762)), "", 0, 0, 4, 2, 0, -1);
    int edit = dlg_add_button(&d.f, 3, msg_text(MSG(4763)), "", 0, 0, 4, 3, 0, -1);
    int all = dlg_add_button(&d.f, 3, msg_text(MSG(4764)), "", 0, 0, 4, 4, 0, -1);
    int back = dlg_add_button(&d.f, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, *k.count ? DLG_F_FOCUS : 0, -1);
    int cancel = dlg_add_button(&d.f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    int selected = -1;
    while (d.turn()) {
        if (!left_with(d, back, cancel)) {
            bool ran = false;
            if (d.item == list) selected = d.value;
            if (d.item == add) {
                k.edit(t, p, -1);
                ran = true;
            } else if (d.item == del && *k.count > 0 && selected >= 0 && selected < *k.count) {
                k.remove(t, *k.count, selected);
                --*k.count;
                ran = true;
            } else if (d.item == edit && *k.count > 0 && selected >= 0 && selected < *k.count) {
                k.edit(t, p, selected);
                ran = true;
            } else if (d.item == all && *k.count > 0) {
                *k.count = 0;
                ran = true;
            }
            if (ran) {
                n = k.lines(t, *k.count, &lines);
                dlg_add_choice_list(&d.f, lines ? lines : "", "", k.width, k.rows, 0, n, 0, 1, 1, list);
                // Opening the edit dialog is enough to drop the results, even if it was left
                // without a change. The node array itself stays allocated until the next
                // calculation or the end of the command frees it.
                p->results_valid = 0;
            }
            if (d.item == add || d.item == del || d.item == edit || d.item == all) {
                d.focus(*k.count ? back : add);
                draw_scheme(t, *p);
                // An edit can move an entry to another place in the sorted table, so an old index
                // may now mean a different one; the user has to select again.
                selected = -1;
            }
        }
        d.end_pass(cancel);
    }
    free(lines);
}

int section_lines(const BeamTables* t, int n, char** l) { return calc_beam_section_lines(t->sections, n, l); }
int support_lines(const BeamTables* t, int n, char** l) { return calc_beam_support_lines(t->supports, n, l); }
int load_lines(const BeamTables* t, int n, char** l) { return calc_beam_load_lines(t->loads, n, l); }
// The removed entry that take_out returns is not needed here.
void remove_section(BeamTables* t, int n, int i) { take_out(t->sections, n, i); }
void remove_support(BeamTables* t, int n, int i) { take_out(t->supports, n, i); }
void remove_load(BeamTables* t, int n, int i) { take_out(t->loads, n, i); }

}  // namespace

void calc_beam_sections_dialog(BeamTables* t, BeamParams* p)
{
    list_dialog(t, p, {MSG(4759), MSG(4760), 60, 10, &p->section_count, calc_beam_section_edit, section_lines,
                       remove_section});
}
void calc_beam_supports_dialog(BeamTables* t, BeamParams* p)
{
    list_dialog(t, p, {MSG(4801), MSG(4802), 28, 10, &p->support_count, calc_beam_support_edit, support_lines,
                       remove_support});
}
void calc_beam_loads_dialog(BeamTables* t, BeamParams* p)
{
    list_dialog(t, p, {MSG(4819), MSG(4820), 60, 10, &p->load_count, calc_beam_load_edit, load_lines, remove_load});
}

// ------------------------------------------------------------ edit dialogs

namespace {

// The labels of a section kind's three dimensions and their name messages
// (0: the field is not used).
struct Shape {
    // A name of 0 marks a field as unused; its label is still shown, on a disabled field.
    int label[3], name[3];
};
// Indexed by the section kind, which is also the number of its box, so the rows must keep the
// order of the SECTION_ values.
const Shape shapes[6] = {
    {{4766, 4767, 4767}, {4783, 0, 0}},
    {{4775, 4776, 4767}, {4783, 4784, 0}},
    {{4777, 4767, 4767}, {4786, 0, 0}},
    {{4777, 4778, 4767}, {4787, 4788, 0}},
    {{4779, 4767, 4767}, {4790, 0, 0}},
    {{4780, 4781, 4782}, {4791, 4792, 4793}},
};

// Every message a shape names, so that the catalogue knows them.
const int shape_messages[] = {MSG(4766), MSG(4767), MSG(4775), MSG(4776), MSG(4777), MSG(4778), MSG(4779),
                              MSG(4780), MSG(4781), MSG(4782), MSG(4783), MSG(4784), MSG(4786), MSG(4787),
                              MSG(4788), MSG(4790), MSG(4791), MSG(4792), MSG(4793)};

}  // namespace

// Adds a section for index -1, or edits the one at index. An edited entry is first taken out of
// the table, so the comparisons run against the others only and the section may keep its own end.
// Either the new entry or the saved one is then put back in order.
void calc_beam_section_edit(BeamTables* t, BeamParams* p, int index)
{
    (void)shape_messages;
    BeamSection* s = t->sections;
    int others = p->section_count;
    BeamSection saved = {};
    // An index outside the table is handled like -1, as a new section.
    bool editing = index >= 0 && index < p->section_count;
    if (editing) {
        saved = take_out(s, p->section_count, index);
        others = p->section_count - 1;
    }
    // Apart from the kind, e starts empty even when editing: the old numbers go into the field
    // texts, and OK reads each used field back into e.
    BeamSection e = {};
    e.kind = editing ? saved.kind : SECTION_CIRCLE;
    Form d(msg_text(MSG(4765)));
    char v[4][64] = {"", "", "", ""};
    if (editing) fmt3(v[0], saved.dim1), fmt3(v[1], saved.dim2), fmt3(v[2], saved.dim3), fmt3(v[3], saved.end);
    const Shape* sh = &shapes[e.kind];
    int field[4];
    for (int k = 0; k < 3; ++k)
        field[k] = dlg_add_field(&d.f, msg_text(sh->label[k]), v[k], 11, 0, 4, k + 1,
                                 (sh->name[k] ? 0 : DLG_F_DISABLED) | (k == 0 ? DLG_F_FOCUS : 0), -1);
    field[3] = dlg_add_field(&d.f, msg_text(MSG(4768)), v[3], 11, 0, 4, 4, 0, -1);
    int box[6];
    for (int k = 0; k < 6; ++k)
        box[k] = dlg_add_button(&d.f, 2, "", msg_text(MSG_SPAN(5770, 6) + k), 3, k / 2 + 1, 2, k % 2 + 1,
                                k == e.kind ? DLG_F_CHECKED : 0, -1);
    int measure = dlg_add_button(&d.f, 3, msg_text(MSG(4750)), "", 0, 0, 1, 1, 0, -1);
    int ok, back, cancel;
    ok_back_cancel(d, &ok, &back, &cancel);
    // Undoes take_out when the dialog is left by Back or Cancel, which brings the count back to
    // its old value. For a new section nothing was taken out, so there is nothing to put back.
    auto restore = [&]() {
        if (editing) p->section_count = insert_parked(s, others, saved, section_less);
    };
    const char* range = msg_text(MSG(4753));
    while (d.turn()) {
        if (left_with(d, back, cancel)) {
            restore();
        } else {
            for (int k = 0; k < 6; ++k)
                if (d.item == box[k]) {
                    e.kind = k;
                    sh = &shapes[k];
                    for (int j = 0; j < 6; ++j) d.tick(box[j], j == k);
                    for (int j = 0; j < 3; ++j) {
                        // The dimension texts are cleared because the same field stands for
                        // another dimension in the new shape. The field of the section end is left
                        // as typed.
                        d.set_field(field[j], "", msg_text(sh->label[j]));
                        d.enable(field[j], sh->name[j] != 0);
                    }
                    d.focus(field[0]);
                }
            if (d.item == measure) measure_into(d, field, 4);
            bool all = d.item == ok, good = true;
            double* dims[3] = {&e.dim1, &e.dim2, &e.dim3};
            // Unused fields are skipped by their name of 0, so a blank disabled field cannot hold
            // up OK.
            for (int k = 0; k < 3 && good; ++k)
                if (sh->name[k] && (all || d.item == field[k]))
                    good = d.real(field[k], sh->name[k], dims[k], range, 1e-10, 1e12);
            // Shape rules that need two dimensions wait for OK, since a field reported by itself
            // leaves the other one possibly unread.
            if (good && all && e.kind == SECTION_RECTANGLE && e.dim1 == e.dim2) {
                dlg_message(msg_text(MSG(4785)), 0);
                d.focus(field[0]);
                good = false;
            }
            // dim2 must be strictly below half of dim1: with dim1 40, a dim2 of 19.9 passes and 20
            // is refused.
            if (good && all && e.kind == SECTION_TUBE && !(e.dim2 < e.dim1 * 0.5)) {
                dlg_message(msg_text(MSG(4789)), 0);
                d.focus(field[0]);
                good = false;
            }
            if (good && (all || d.item == field[3])) {
                e.end = 0;
                char err[300];
                around(err, sizeof err, MSG(4794), p->length, MSG(4795));
                // The end lies above 0 and may equal the beam length.
                good = d.real(field[3], MSG(4796), &e.end, err, 1e-10, p->length);
                // Ends must differ, since the end is what section_less orders the table by. s
                // holds only the other sections at this point.
                for (int i = 0; good && i < others; ++i)
                    if (s[i].end == e.end) {
                        around(err, sizeof err, MSG(4797), e.end, MSG(4798));
                        dlg_message(err, 0);
                        good = false;
                    }
                d.focus(good ? ok : field[3]);
            }
            if (all && good) {
                // Only adding can meet the limit. An edit freed a slot first, so others is then at
                // least one below it.
                if (others >= BEAM_MAX_SECTIONS) limit_message(MSG(4799), BEAM_MAX_SECTIONS, MSG(4800));
                else p->section_count = insert_parked(s, others, e, section_less);
                d.mode = 0;
            }
        }
        d.end_pass(cancel);
    }
}

// Adds or edits a support in the same way as calc_beam_section_edit, with the entry taken out
// during the edit and the table kept sorted by position.
void calc_beam_support_edit(BeamTables* t, BeamParams* p, int index)
{
    BeamSupport* s = t->supports;
    int others = p->support_count;
    BeamSupport saved = {};
    bool editing = index >= 0 && index < p->support_count;
    if (editing) {
        saved = take_out(s, p->support_count, index);
        others = p->support_count - 1;
    }
    BeamSupport e = {0, editing ? saved.kind : SUPPORT_ROLLER};
    Form d(msg_text(MSG(4803)));
    char v[64] = "";
    if (editing) fmt3(v, saved.position);
    int field = dlg_add_field(&d.f, msg_text(MSG(4804)), v, 11, 0, 1, 1, DLG_F_FOCUS, -1);
    int measure = dlg_add_button(&d.f, 3, msg_text(MSG(4750)), "", 0, 0, 1, 1, 0, -1);
    // Links the number of a box with its support kind. The order must match the run of messages
    // that label the boxes.
    const int kinds[4] = {SUPPORT_ROLLER, SUPPORT_PIN, SUPPORT_CLAMP, SUPPORT_TORSION};
    int box[4];
    for (int k = 0; k < 4; ++k)
        box[k] = dlg_add_button(&d.f, 2, "", msg_text(MSG_SPAN(4805, 4) + k), 0, 0, 4, k + 1,
                                kinds[k] == e.kind ? DLG_F_CHECKED : 0, -1);
    int ok, back, cancel;
    ok_back_cancel(d, &ok, &back, &cancel);
    auto restore = [&]() {
        if (editing) p->support_count = insert_parked(s, others, saved, support_less);
    };
    while (d.turn()) {
        if (left_with(d, back, cancel)) {
            restore();
        } else {
            for (int k = 0; k < 4; ++k)
                if (d.item == box[k]) {
                    e.kind = kinds[k];
                    for (int j = 0; j < 4; ++j) d.tick(box[j], j == k);
                }
            if (d.item == measure) measure_into(d, &field, 1);
            bool all = d.item == ok, good = true;
            if (all || d.item == field) {
                e.position = 0;
                char err[300];
                around(err, sizeof err, MSG(4809), p->length, MSG(4810));
                // Unlike a section end, a support may stand at 0, the start of the beam.
                good = d.real(field, MSG(4811), &e.position, err, 0, p->length);
                // Only one support may stand at a position, whatever its kind: with a roller at
                // 500, a torsion support at 500 is refused as well.
                for (int i = 0; good && i < others; ++i)
                    if (s[i].position == e.position) {
                        around(err, sizeof err, MSG(4812), e.position, MSG(4813));
                        dlg_message(err, 0);
                        good = false;
                    }
                d.focus(good ? ok : field);
            }
            if (all && good) {
                if (others >= BEAM_MAX_SUPPORTS) limit_message(MSG(4814), BEAM_MAX_SUPPORTS, MSG(4815));
                else p->support_count = insert_parked(s, others, e, support_less);
                d.mode = 0;
            }
        }
        d.end_pass(cancel);
    }
}

namespace {

// The value fields of a load kind: label, name, error message, range, and
// whether 0 is refused (label 0: the field is not used).
struct LoadField {
    // The code takes name 0, not the label, as the mark of an unused field; the label is shown in
    // either case.
    int label, name, error;
    double lo, hi;
    bool no_zero;
};
// Rows follow the load kind and columns the three fields, in step with load_value. The angle runs
// from -90 to 90 only, so the opposite direction is entered as a negative force. The two line-load
// intensities cannot be negative, but the extent can.
const LoadField load_fields[5][3] = {
    {{4822, 5745, 5746, -1e12, 1e12, true}, {4823, 5748, 5749, -90, 90, false}, {5781, 0, 0, 0, 0, false}},
    {{4830, 5750, 5746, -1e12, 1e12, false}, {4831, 5750, 5746, -1e12, 1e12, false}, {5781, 0, 0, 0, 0, false}},
    {{4832, 5751, 5746, -1e12, 1e12, true}, {5781, 0, 0, 0, 0, false}, {5781, 0, 0, 0, 0, false}},
    {{4833, 5752, 5746, -1e12, 1e12, true}, {5781, 0, 0, 0, 0, false}, {5781, 0, 0, 0, 0, false}},
    {{4834, 5753, 5754, 0, 1e12, false}, {4835, 5755, 5754, 0, 1e12, false}, {5744, 5756, 5746, -1e12, 1e12, true}},
};

// Returns the member of l that field k of a kind fills, or null for an unused field. Callers test
// the name in load_fields before they use the pointer, so the two tables must agree. The pointer
// lives only as long as l.
double* load_value(BeamLoad& l, int kind, int k)
{
    double* v[5][3] = {{&l.force, &l.angle, nullptr},
                       {&l.fx, &l.fy, nullptr},
                       {&l.moment, nullptr, nullptr},
                       {&l.torque, nullptr, nullptr},
                       {&l.q_uniform, &l.q_linear, &l.extent}};
    return v[kind][k];
}

}  // namespace

// Adds or edits a load in the same way as the other edit dialogs, but the kind decides which
// fields count, which loads may share a place and which derived values are filled in before the
// load enters the table.
void calc_beam_load_edit(BeamTables* t, BeamParams* p, int index)
{
    BeamLoad* s = t->loads;
    int others = p->load_count;
    BeamLoad saved = {};
    bool editing = index >= 0 && index < p->load_count;
    if (editing) {
        saved = take_out(s, p->load_count, index);
        others = p->load_count - 1;
    }
    BeamLoad e = {};
    e.kind = editing ? saved.kind : LOAD_FORCE_POLAR;
    Form d(msg_text(MSG(4821)));
    int field[4];
    for (int k = 0; k < 3; ++k) {
        const LoadField& lf = load_fields[e.kind][k];
        char v[64] = "";
        // The angle of a new polar force starts at 0, so a plain transverse or axial entry does
        // not need it typed; the same default returns when that kind is chosen again below.
        if (editing && lf.name) fmt3(v, *load_value(saved, e.kind, k));
        else if (!editing && e.kind == LOAD_FORCE_POLAR && k == 1) strcpy(v, "0");
        field[k] = dlg_add_field(&d.f, msg_text(lf.label), v, 11, 0, 4, k + 1,
                                 (lf.name ? 0 : DLG_F_DISABLED) | (k == 0 ? DLG_F_FOCUS : 0), -1);
    }
    char pv[64] = "";
    if (editing) fmt3(pv, saved.position);
    field[3] = dlg_add_field(&d.f, msg_text(MSG(4824)), pv, 11, 0, 4, 4, 0, -1);
    int measure = dlg_add_button(&d.f, 3, msg_text(MSG(4750)), "", 0, 0, 1, 1, 0, -1);
    // kind boxes: 0 and 2 in row 1, 1 and 3 in row 2, 4 in row 3
    const int row[5] = {1, 2, 1, 2, 3}, slot[5] = {1, 1, 2, 2, 1}, slots[5] = {2, 2, 2, 2, 1};
    // The boxes are created row by row, while box is indexed by kind. That lets the click test and
    // the messages use k as the kind directly.
    const int order[5] = {0, 2, 1, 3, 4};
    int box[5];
    for (int j = 0; j < 5; ++j) {
        int k = order[j];
        box[k] = dlg_add_button(&d.f, 2, "", msg_text(MSG_SPAN(5776, 5) + k), 3, row[k], slots[k], slot[k],
                                k == e.kind ? DLG_F_CHECKED : 0, -1);
    }
    int ok, back, cancel;
    ok_back_cancel(d, &ok, &back, &cancel);
    auto restore = [&]() {
        if (editing) p->load_count = insert_parked(s, others, saved, load_less);
    };
    while (d.turn()) {
        if (left_with(d, back, cancel)) {
            restore();
        } else {
            for (int k = 0; k < 5; ++k)
                if (d.item == box[k]) {
                    e.kind = k;
                    for (int j = 0; j < 5; ++j) d.tick(box[j], j == k);
                    for (int j = 0; j < 3; ++j) {
                        const LoadField& lf = load_fields[k][j];
                        d.set_field(field[j], k == 0 && j == 1 ? "0" : "", msg_text(lf.label));
                        d.enable(field[j], lf.name != 0);
                    }
                    d.focus(field[0]);
                }
            // Only the position takes a measured distance, so it is the single field handed over.
            if (d.item == measure) measure_into(d, &field[3], 1);
            bool all = d.item == ok, good = true;
            char err[300];
            for (int k = 0; k < 3 && good; ++k) {
                const LoadField& lf = load_fields[e.kind][k];
                if (!lf.name || !(all || d.item == field[k])) continue;
                double* out = load_value(e, e.kind, k);
                good = d.real(field[k], lf.name, out, msg_text(lf.error), lf.lo, lf.hi);
                // The range check cannot leave out the 0 in the middle of -1e12 to 1e12, so a zero
                // force, moment, torque or extent is refused separately.
                if (good && lf.no_zero && *out == 0) {
                    dlg_message(msg_text(MSG(5747)), 0);
                    d.focus(field[k]);
                    good = false;
                }
            }
            if (good && (all || d.item == field[3])) {
                e.position = 0;
                around(err, sizeof err, MSG(4809), p->length, MSG(4810));
                good = d.real(field[3], MSG(4836), &e.position, err, 0, p->length);
                for (int i = 0; good && i < others; ++i) {
                    const BeamLoad& o = s[i];
                    // Point loads clash when they have the same kind, or when both are forces,
                    // however entered. A force by components at 500 is refused beside a polar one
                    // at 500, while a moment at 500 is accepted. Line loads are left out here and
                    // compared by their extent further down.
                    bool clash = o.kind == e.kind || (o.kind <= LOAD_FORCE_XY && e.kind <= LOAD_FORCE_XY);
                    if (o.position == e.position && clash && e.kind != LOAD_LINE) {
                        around(err, sizeof err, MSG(4812), e.position, MSG(4837));
                        dlg_message(err, 0);
                        good = false;
                    }
                }
                d.focus(good ? ok : field[3]);
            }
            // Either component alone may be 0, so this can be judged only on OK, once both have
            // been read.
            if (all && good && e.kind == LOAD_FORCE_XY && e.fx == 0 && e.fy == 0) {
                dlg_message(msg_text(MSG(5757)), 0);
                d.focus(field[0]);
                good = false;
            }
            if (all && good && e.kind == LOAD_LINE) {
                if (e.q_uniform == 0 && e.q_linear == 0) {
                    dlg_message(msg_text(MSG(5758)), 0);
                    d.focus(field[0]);
                    good = false;
                }
                // The extent may be negative, so the covered stretch is worked out before it is
                // tested. The tests below rely on from being the lower end and to the upper one.
                calc_beam_line_ends(&e);
                if (good && (e.to > p->length || e.from < 0)) {
                    snprintf(err, sizeof err, "%s %.3f - %.3f %s", msg_text(MSG(5759)), e.from, e.to, msg_text(MSG(5760)));
                    dlg_message(err, 0);
                    d.focus(field[2]);
                    good = false;
                }
                // Both comparisons are strict, so line loads may touch: 0 to 100 and 100 to 200
                // pass, because 100 > 100 is false, while 0 to 100 and 90 to 200 are refused. The
                // stored loads have their from and to already, since each passed through here
                // before it was inserted.
                for (int i = 0; good && i < others; ++i)
                    if (s[i].kind == LOAD_LINE && s[i].from < e.to && s[i].to > e.from) {
                        snprintf(err, sizeof err, "%s %.3f - %.3f %s", msg_text(MSG(5761)), e.from, e.to,
                                 msg_text(MSG(5762)));
                        dlg_message(err, 0);
                        d.focus(field[2]);
                        good = false;
                    }
            }
            if (all && good) {
                // A force enters the table with both its components and its magnitude and angle,
                // whichever pair was typed, so later users need not look at the kind.
                if (e.kind == LOAD_FORCE_POLAR) calc_beam_force_components(&e);
                if (e.kind == LOAD_FORCE_XY) calc_beam_force_polar(&e);
                if (others >= BEAM_MAX_LOADS) limit_message(MSG(4838), BEAM_MAX_LOADS, MSG(4839));
                else p->load_count = insert_parked(s, others, e, load_less);
                d.mode = 0;
            }
        }
        d.end_pass(cancel);
    }
}

// ------------------------------------------------------------ results

void calc_beam_results_dialog(const BeamNode* nodes, BeamParams p)
{
    // One row for each button: the caption, the column heading, the four notes and the routine
    // that builds the lines. Row 0 must be the reactions, because the dialog is set up with that
    // listing.
    struct Listing {
        int button, head, notes[4];
        int (*build)(const BeamNode*, BeamParams, char**);
    } listings[4] = {
        {MSG(4844), MSG(5763), {MSG(5783), MSG(5784), MSG(5785), MSG(5786)}, calc_beam_reaction_lines},
        {MSG(4845), MSG(5764), {MSG(5787), MSG(5788), MSG(5789), MSG(5790)}, calc_beam_displacement_lines},
        {MSG(4846), MSG(5765), {MSG(5791), MSG(5792), MSG(5793), MSG(5794)}, calc_beam_force_lines},
        {MSG(4847), MSG(5766), {MSG(5795), MSG(5796), MSG(5797), MSG(5798)}, calc_beam_stress_lines},
    };
    char* lines = nullptr;
    int n = calc_beam_reaction_lines(nodes, p, &lines);
    Form d(msg_text(MSG(4710)));
    int title = dlg_add_label(&d.f, msg_text(MSG(4844)), 70, -1);
    int head = dlg_add_label(&d.f, msg_text(MSG(5763)), 70, -1);
    int list = dlg_add_choice_list(&d.f, lines ? lines : "", "", 71, 8, 0, n, 0, 1, 1, -1);
    dlg_add_row_break(&d.f);
    int button[4];
    for (int k = 0; k < 4; ++k)
        button[k] = dlg_add_button(&d.f, 3, msg_text(listings[k].button), "", 0, 0, 4, k + 1, 0, -1);
    int note[5];
    note[0] = dlg_add_label(&d.f, msg_text(MSG(5782)), 70, -1);
    for (int k = 0; k < 4; ++k) note[k + 1] = dlg_add_label(&d.f, msg_text(listings[0].notes[k]), 70, -1);
    int back = dlg_add_button(&d.f, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int cancel = dlg_add_button(&d.f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    while (d.turn()) {
        d.focus(back);
        if (!left_with(d, back, cancel)) {
            for (int k = 0; k < 4; ++k)
                if (d.item == button[k]) {
                    // The text of the previous listing belongs to this function and is released
                    // before the next is built. The list item gets its new text before the next
                    // turn runs.
                    free(lines);
                    lines = nullptr;
                    n = listings[k].build(nodes, p, &lines);
                    dlg_add_choice_list(&d.f, lines ? lines : "", "", 71, 8, 0, n, 0, 1, 1, list);
                    // Width 0 and the item number put the new text into the labels made above;
                    // their width of 70 was given when they were added.
                    dlg_add_label(&d.f, msg_text(listings[k].button), 0, title);
                    dlg_add_label(&d.f, msg_text(listings[k].head), 0, head);
                    for (int j = 0; j < 4; ++j) dlg_add_label(&d.f, msg_text(listings[k].notes[j]), 0, note[j + 1]);
                }
        }
        d.end_pass(cancel);
    }
    free(lines);
}

void calc_beam_save_results(const BeamNode* nodes, BeamParams p, const BeamSection* sections,
                            const BeamSupport* supports, const BeamLoad* loads)
{
    // The three texts are static and so keep their storage from one save to the next, while the
    // path is only needed during this call.
    static char first[256], second[256], third[256];
    char path[400];
    const CalcSaveTexts texts = {MSG(4848), MSG(4849), MSG(4874), MSG(4875)};
    FILE* f = calc_results_file_open(texts, path, first, second, third);
    // A null file ends the save without a further message here.
    if (!f) return;
    char date[32];
    calc_date_text(date);
    calc_beam_write_results(f, nodes, p, sections, supports, loads, first, second, third, date);
    // The result of closing counts as well: buffered output may fail only when it is flushed, so a
    // file is not taken as written before this.
    if (!calc_results_file_close(f)) calc_results_not_written(path);
}

// ------------------------------------------------------------ the command

namespace {

// The twelve diagram boxes: text message, load class, caption prefix, and
// which routine and kind draw them.
struct Box {
    // forces picks the routine: 1 for calc_beam_draw_forces and 0 for
    // calc_beam_draw_displacements. kind is the number within that routine, so it starts again at
    // 0 with the fifth row. load_class is the class that calc_beam_box_state tests.
    int text, load_class, prefix, forces, kind;
};
const Box boxes[12] = {
    {MSG(4715), 2, MSG(4739), 0, 0}, {MSG(4716), 1, MSG(4739), 0, 1}, {MSG(4717), 2, MSG(4739), 0, 2},
    {MSG(4718), 3, MSG(4739), 0, 3}, {MSG(4719), 2, MSG(4740), 1, 0}, {MSG(4720), 1, MSG(4740), 1, 1},
    {MSG(4721), 2, MSG(4740), 1, 2}, {MSG(4722), 3, MSG(4740), 1, 3}, {MSG(4723), 0, MSG(4740), 1, 4},
    {MSG(4724), 1, MSG(4740), 1, 5}, {MSG(4725), 2, MSG(4740), 1, 6}, {MSG(4726), 3, MSG(4740), 1, 7},
};

// Shortens the tables to what lies on a beam of the new length.
void cut_tables(BeamParams* p, const BeamTables* t)
{
    // Relies on the sort order: everything behind the first entry beyond the length lies beyond it
    // too. With ends 100, 250 and 400 and a length of 300, the count becomes 2, which also ends
    // the loop. An entry exactly at the length stays.
    for (int i = 0; i < p->section_count; ++i)
        if (t->sections[i].end > p->length) p->section_count = i;
    for (int i = 0; i < p->support_count; ++i)
        if (t->supports[i].position > p->length) p->support_count = i;
    for (int i = 0; i < p->load_count; ++i)
        if (t->loads[i].position > p->length) p->load_count = i;
}

// Calculate: the checks, then the solution.
void calculate(BeamParams* p, BeamTables* t)
{
    // The old nodes go first, so a failed check leaves no results of an earlier state behind.
    calc_beam_free_nodes(p, t);
    BeamCheck c = calc_beam_check(p, t->sections, t->supports, t->loads);
    char text[400];
    // This message needs numbers between its parts, so it is built here; the next one is prefixed
    // with the name of the field. All other messages are shown as they are.
    if (c.message == MSG(4729)) {
        snprintf(text, sizeof text, "%s %.3f %s %.3f %s", msg_text(MSG(4729)), c.end, msg_text(MSG(4730)), p->length,
                 msg_text(MSG(4731)));
        dlg_message(text, 0);
        return;
    }
    if (c.message == MSG(4753)) {
        snprintf(text, sizeof text, "%s: %s", msg_text(MSG(4757)), msg_text(MSG(4753)));
        dlg_message(text, 0);
        return;
    }
    if (c.message) {
        dlg_message(msg_text(c.message), 0);
        return;
    }
    // The notice does not stop the calculation; it is shown only after every check has passed.
    if (c.notice) dlg_message(msg_text(c.notice), 0);
    int r = calc_beam_solve(p, t, &progress);
    scr_prompt_clear();
    // A solution stopped by the user gets no message, since the user asked for it.
    if (r == BEAM_NO_MEMORY) dlg_message(msg_text(MSG(4738)), 0);
    else if (r == BEAM_NOT_FINITE) dlg_message(msg_text(MSG(4882)), 0);
}

// The question before the command ends; true lets it close.
bool confirm_end()
{
    // The question is a dialog too and works with the same global flags. The state that ended the
    // main dialog is set aside and cleared, so the question starts fresh and does not pick up a
    // waiting key or command text.
    uint8_t back = inp_back, brk = inp_break, go = sys_go_on, key = inp_pending_key;
    char pending[CMD_PENDING_SIZE];
    memcpy(pending, cmd_pending_text, sizeof pending);
    inp_pending_key = 0;
    inp_back = 0;
    inp_break = 0;
    cmd_pending_text[0] = 0;
    sys_go_on = 1;
    uint8_t answer = 1;
    dlg_ask_yes_no(1, &answer, msg_text(MSG(5799)));
    // Breaking off the question counts as yes. The saved flags are then put back, so whoever
    // called the command still sees the Cancel or Back and any pending input. After a no they stay
    // cleared with sys_go_on at 1, which lets the main loop run on.
    if (answer || !sys_go_on) {
        inp_back = back;
        inp_break = brk;
        sys_go_on = go;
        inp_pending_key = key;
        memcpy(cmd_pending_text, pending, sizeof pending);
        return true;
    }
    return false;
}

}  // namespace

int calc_beam()
{
    file_require_metric();
    BeamParams p;
    calc_beam_init_params(&p, char_height);
    // The tables must start zeroed: the first calculation calls calc_beam_free_nodes before any
    // node array has been built.
    BeamTables* t = (BeamTables*)calloc(1, sizeof(BeamTables));
    if (!t) {
        dlg_message(msg_text(MSG(4738)), 0);
        return 1;
    }
    sys_go_on = 1;
    inp_back = 0;
    con_error = 0;

    Form d(msg_text(MSG(4703)));
    dlg_add_label(&d.f, msg_text(MSG(4704)), -1, -1);
    int data = dlg_add_button(&d.f, 3, msg_text(MSG(4705)), "", 1, 1, 1, 1, DLG_F_FOCUS, -1);
    // These stay disabled until beam data has been accepted; the first four are enabled then, the
    // listing and save buttons only with valid results.
    int button[6];
    for (int k = 0; k < 6; ++k)
        button[k] = dlg_add_button(&d.f, 3, msg_text(MSG_SPAN(4706, 6) + k), "", 1, 1, 1, 1, DLG_F_DISABLED, -1);
    int sections = button[0], supports = button[1], loads = button[2], calc = button[3], listing = button[4],
        save = button[5];
    int back = dlg_add_button(&d.f, 3, msg_text(MSG(2839)), "", 1, 1, 2, 1, 0, -1);
    int cancel = dlg_add_button(&d.f, 3, msg_text(MSG(2837)), "", 1, 1, 2, 2, 0, -1);
    int caption = dlg_add_label(&d.f, msg_text(MSG(4712)), 50, -1);
    p.canvas_item = dlg_add_canvas(&d.f, p.canvas_width, p.canvas_height, 0, 0, 0, -1);
    int scheme = dlg_add_button(&d.f, 1, "", msg_text(MSG(4713)), 4, 1, 2, 1, DLG_F_CHECKED, -1);
    int picture = dlg_add_button(&d.f, 1, "", msg_text(MSG(4714)), 4, 1, 2, 2, 0, -1);
    int box[12];
    // Four boxes in a row, below the row of the scheme box: k = 5 gives row 3, place 2.
    for (int k = 0; k < 12; ++k)
        box[k] = dlg_add_button(&d.f, 1, "", msg_text(boxes[k].text), 4, k / 4 + 2, 4, k % 4 + 1, DLG_F_DISABLED, -1);
    // Counts on item numbers running without a gap in the order of creation, from the caption to
    // the last box. A new item added between them moves to this column as well.
    for (int i = caption; i <= box[11]; ++i) dlg_set_item_column(d.f, i, 1);
    dlg_set_form_flag(d.f, 2);

    while (d.turn()) {
        // The drawing and box routines get p by value and reach the window through p.form, so it
        // has to be set before any of them is called.
        p.form = d.f;
        int it = d.item;
        if (it == cancel || it == DLG_ITEM_CANCEL) {
            d.cancel();
        } else if (it == back || it == DLG_ITEM_BACK) {
            // Takes any item from the first button to the last diagram box. Back and Cancel have
            // numbers within this range too, which is why they are tested first.
            d.back();
        } else if (it >= data && it <= box[11]) {
            if (it == data) {
                d.focus(data);
                calc_beam_data_dialog(&p);
                if (p.entered) {
                    // A shorter beam must lose the entries beyond its end before the scheme is
                    // drawn.
                    cut_tables(&p, t);
                    draw_scheme(t, p);
                    for (int k = 0; k < 4; ++k) d.enable(button[k], true);
                    dlg_show_modeless(d.f);
                }
                // While the next table is still empty, the focus moves on to its button and so
                // leads through the input in order: data, sections, supports, loads.
                if (p.section_count == 0) d.focus(sections);
                else d.plain(data);
            }
            if (it == sections) {
                d.focus(sections);
                calc_beam_sections_dialog(t, &p);
                draw_scheme(t, p);
                if (p.support_count == 0) d.focus(supports); else d.plain(sections);
            }
            if (it == supports) {
                d.focus(supports);
                calc_beam_supports_dialog(t, &p);
                draw_scheme(t, p);
                if (p.load_count == 0) d.focus(loads); else d.plain(supports);
            }
            if (it == loads) {
                d.focus(loads);
                calc_beam_loads_dialog(t, &p);
                draw_scheme(t, p);
                d.plain(loads);
            }
            if (it == calc) {
                // Calculate is disabled for as long as the solution runs. calculate returns here
                // from all its exits, so the button always comes back.
                d.enable(calc, false);
                dlg_show_modeless(d.f);
                calculate(&p, t);
                d.enable(calc, true);
                dlg_show_modeless(d.f);
            }
            // Brought up to date after every item, as the dialogs above may have dropped the
            // results and a calculation may have made new ones.
            d.enable(listing, p.results_valid == 1);
            d.enable(save, p.results_valid == 1);
            // The test is repeated although the button may be disabled, because the nodes may be
            // used only while the results are valid.
            if (it == listing && p.results_valid) calc_beam_results_dialog(t->nodes, p);
            if (it == save && p.results_valid) calc_beam_save_results(t->nodes, p, t->sections, t->supports, t->loads);
            bool diagram = false;
            for (int k = 0; k < 12; ++k)
                if (it == box[k]) diagram = true;
            if (it == scheme || (it != picture && !diagram)) {
                d.tick(scheme, true);
                // Unticks all diagram boxes and sets afresh which of them can be chosen, since the
                // item just handled may have changed the results.
                for (int k = 0; k < 12; ++k) calc_beam_box_state(p, 0, box[k], boxes[k].load_class);
                dlg_add_label(&d.f, msg_text(MSG(4712)), 0, caption);
                if (p.entered && (!p.results_valid || it == scheme)) draw_scheme(t, p);
            }
            if (it == picture) {
                calc_beam_picture_dialog();
                // The picture box works as a push button: its tick is taken away once the picture
                // dialog has closed.
                d.tick(picture, false);
                dlg_show_modeless(d.f);
            }
            for (int k = 0; k < 12; ++k)
                if (it == box[k] && p.results_valid) {
                    d.tick(scheme, false);
                    // Goes through all twelve boxes so that only the chosen one is ticked and
                    // those of unsolved load classes remain disabled.
                    for (int j = 0; j < 12; ++j)
                        calc_beam_box_state(p, j == k ? DLG_F_CHECKED : 0, box[j], boxes[j].load_class);
                    char text[200];
                    snprintf(text, sizeof text, "%s %s", msg_text(boxes[k].prefix), msg_text(boxes[k].text));
                    dlg_add_label(&d.f, text, 0, caption);
                    if (boxes[k].forces) calc_beam_draw_forces(t->nodes, p, boxes[k].kind);
                    else calc_beam_draw_displacements(t->nodes, p, boxes[k].kind);
                }
        }
        d.end_pass(cancel);
        // The form is still alive here, since mode 0 takes effect only at the next turn. Setting
        // mode back to 1 after a no therefore continues the same dialog with all its data.
        if (d.mode == 0 && !confirm_end()) d.mode = 1;
    }
    // The node array hangs on t, so it has to be freed before t itself.
    calc_beam_free_nodes(&p, t);
    free(t);
    return 1;
}
