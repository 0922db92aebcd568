// Command 444: the IGES export settings in a dialog with its sub-dialogs.
// Every sub-dialog edits a copy and stores it only on its OK button.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "files/exchange/iges_export.h"
#include "files/exchange/iges_file.h"
#include "files/exchange/iges_settings.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"

namespace {

// OK, Back and Cancel in one row, by their message numbers.
struct Ending {
    // ok stays -1 in a row built without an OK button, such as the one numbered_choice asks for.
    int ok = -1, back = -1, cancel = -1;
};

// An ok_msg of 0 leaves the OK button out, and the row is then divided in two instead of three:
// Back takes place 1 of 2 and Cancel 2 of 2, where with OK they take 2 and 3 of 3.
Ending add_ending(DialogForm** f, int ok_msg, int back_msg, int cancel_msg)
{
    Ending e;
    dlg_add_row_break(f);
    int n = ok_msg ? 3 : 2, at = 1;
    if (ok_msg) e.ok = dlg_add_button(f, 3, msg_text(ok_msg), "", 0, 0, n, at++, 0, -1);
    e.back = dlg_add_button(f, 3, msg_text(back_msg), "", 0, 0, n, at++, 0, -1);
    e.cancel = dlg_add_button(f, 3, msg_text(cancel_msg), "", 0, 0, n, at, 0, -1);
    return e;
}

// The two endings differ in their messages alone; table_ending serves map_rows_dialog and the
// width prompt, std_ending the remaining sub-dialogs.
Ending std_ending(DialogForm** f) { return add_ending(f, MSG(6160), MSG(6200), MSG(6161)); }
Ending table_ending(DialogForm** f) { return add_ending(f, MSG(2853), MSG(2839), MSG(2837)); }

// Back and Cancel: true when the dialog ends by them.
bool ended(const Ending& e, int item, int value, int* mode)
{
    // A value of -1 means that the item was not fired, so its index alone must not end the dialog.
    bool fired = value != -1;
    if (fired && item == e.cancel) {
        // inp_break stays set after the form has closed. sub_cancelled reads it in the dialog
        // above, which closes in turn, and so the cancel climbs to the top of the command.
        sys_go_on = 0, inp_break = 1, *mode = 0;
        return true;
    }
    // inp_back can also be set without the Back button having fired; both cases end the dialog in
    // the same way.
    if ((fired && item == e.back) || inp_back) {
        sys_go_on = 0, inp_back = 1, *mode = 0;
        return true;
    }
    return false;
}

// Runs a form: turn is called with each fired item; it returns true to
// close.  The form closes on Back and Cancel too.
template <class Turn> void run_form(DialogForm* f, const Ending& e, Turn turn)
{
    int mode = 2, item, value;
    char reply[DLG_TEXT_SIZE];
    // Set before the loop because a 0 left here would close the form at the first item for which
    // turn returns false.
    sys_go_on = 1;
    while (dlg_run(&mode, f, &item, &value, reply)) {
        // Other modes carry no event for this loop, so item and value are read in mode 1 only.
        if (mode != 1) continue;
        if (ended(e, item, value, &mode)) continue;
        // Nothing fired and no item is named: dlg_check_cancel is given the Back button's index
        // and may change mode itself.
        if (value == -1 && item < 0) {
            dlg_check_cancel(&mode, item, e.back, 1);
            continue;
        }
        // A turn that returns false still closes the form if sys_go_on is 0 afterwards. Handlers
        // that show a message and want the form to stay open therefore set sys_go_on back to 1.
        if (turn(item, value, reply)) mode = 0;
        else if (!sys_go_on) mode = 0;
    }
}

// After a sub-dialog: true when it was cancelled (the whole command stops),
// else the input state is made ready for this dialog again.
bool sub_cancelled()
{
    // The flag is left set on purpose of the chain: the next dialog up makes the same test after
    // its own sub-dialog.
    if (inp_break) return true;
    // Back ends the sub-dialog alone. If inp_back stayed set, ended would take the next event of
    // the calling dialog for a Back and close that one as well.
    sys_go_on = 1, inp_back = 0;
    return false;
}

// The position of item among the n indices of a row of buttons, or -1.
int which(const int* indices, int n, int item)
{
    for (int i = 0; i < n; i++)
        if (indices[i] == item) return i;
    return -1;
}

// Copies at most size - 1 bytes and ends the result with a NUL, so a 256-byte field keeps 255
// bytes of a longer text. size must be at least 1, because size - 1 is unsigned and would wrap.
void copy_text(char* out, size_t size, const char* text)
{
    size_t n = strlen(text);
    if (n > size - 1) n = size - 1;
    memcpy(out, text, n);
    out[n] = 0;
}

// A chooser of numbered buttons from first_number, each with its name; the
// index chosen (0..count-1), or -1.
int numbered_choice(int text_msg, int count, int first_number, int first_name)
{
    // first_number affects the captions only; the result is the index from 0. Back and Cancel
    // leave it at -1 and leave their input flags set, for the sub_cancelled test that
    // map_rows_dialog makes after edit returns.
    DialogForm* f = dlg_new(msg_text(MSG(2841)));
    dlg_add_text(&f, msg_text(text_msg), 46, -1);
    // Room for ten choices, which count must not exceed; the callers pass 9 and 6.
    int button[10];
    for (int i = 0; i < count; i++) {
        dlg_add_row_break(&f);
        char caption[8];
        snprintf(caption, sizeof caption, "%d.", first_number + i);
        button[i] = dlg_add_button(&f, 3, caption, "", 0, 0, 1, 1, i == 0 ? DLG_F_FOCUS : 0, -1);
        dlg_attach_label(&f, dlg_add_label(&f, msg_text(first_name + i), -1, -1), button[i]);
    }
    // No OK button: pressing a numbered button is the choice and closes the form.
    Ending e = add_ending(&f, 0, MSG(2839), MSG(2837));
    int chosen = -1;
    run_form(f, e, [&](int item, int, const char*) {
        chosen = which(button, count, item);
        return chosen >= 0;
    });
    return chosen;
}

// The rows of the map dialogs: a button "k.", a sample, a label and a value
// text; edit(k) changes row k and returns its new value text.
template <class Text, class Edit>
bool map_rows_dialog(int text_msg, int rows, int sample_mode, int label_msg, Text text_of, Edit edit)
{
    // Returns true only when OK ended the dialog. Edits go into the caller's copy through edit,
    // and the caller stores that copy on true, so Back and Cancel drop all rows changed here.
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(text_msg), 50, -1);
    // Nine rows at most; row k, counted from 1, sits at index k - 1 in both arrays.
    int button[9], shown[9];
    for (int k = 1; k <= rows; k++) {
        dlg_add_row_break(&f);
        char caption[8];
        snprintf(caption, sizeof caption, "%d.", k);
        button[k - 1] = dlg_add_button(&f, 3, caption, "", 0, 0, 1, 1, 0, -1);
        // Beside the button: the sample, the label and the value.
        int sample = dlg_add_sample(&f, sample_mode, k, -1);
        dlg_attach_label(&f, sample, button[k - 1]);
        int label = dlg_add_label(&f, msg_text(label_msg), -1, -1);
        dlg_attach_label(&f, label, sample);
        // The index of the value label is kept so that its text can be replaced after an edit.
        shown[k - 1] = dlg_add_label(&f, text_of(k).c_str(), 30, -1);
        dlg_attach_label(&f, shown[k - 1], label);
    }
    Ending e = table_ending(&f);
    bool stored = false;
    run_form(f, e, [&](int item, int, const char*) {
        if (item == e.ok) {
            stored = true;
            return true;
        }
        // which gives -1 for an item that is no row button, so k becomes 0 and the test below
        // skips it; the first button gives k = 1.
        int k = which(button, rows, item) + 1;
        if (k > 0) {
            std::string t = edit(k);
            // Asked before the label is touched: on a cancel the form closes with stored still
            // false. A Back in the sub-dialog passes through here and shows the row's unchanged
            // text again.
            if (sub_cancelled()) return true;
            // The last argument names the existing label, where -1 would add a new one.
            dlg_add_label(&f, t.c_str(), 0, shown[k - 1]);
        }
        return false;
    });
    return stored;
}

}  // namespace

// An empty text gives 1 as well. "-1.5" gives 0 at its first digit, while "--" gives 1.
int iges_text_has_no_alnum(const char* text)
{
    // The cast matters for bytes above 127: plain char may be negative, which isalnum does not
    // accept.
    for (const char* p = text; *p; p++)
        if (isalnum((unsigned char)*p)) return 0;
    return 1;
}

void iges_start_text_dialog(IgesMapTables* m)
{
    DialogForm* f = dlg_new(msg_text(MSG(6152)));
    dlg_add_text(&f, msg_text(MSG(6739)), 60, -1);
    dlg_add_row_break(&f);
    // The field starts with the stored text; m->start_text itself is written only on OK.
    int field = dlg_add_field(&f, "", m->start_text, 60, 0, 1, 1, DLG_F_FOCUS, -1);
    Ending e = std_ending(&f);
    run_form(f, e, [&](int item, int, const char*) {
        // Finishing the field does not close the dialog; it only acts on the OK button, and the
        // text is read from the form when OK fires.
        if (item == field) {
            dlg_set_button(f, 6, e.ok);
            return false;
        }
        if (item != e.ok) return false;
        char text[DLG_TEXT_SIZE] = "";
        int32_t unused = 0;
        dlg_get_value(f, &unused, text, DLG_WHAT_TEXT, field);
        // 256 is the capacity of start_text that this call relies on, NUL included; a longer entry
        // is cut.
        copy_text(m->start_text, 256, text);
        return true;
    });
}

namespace {

// The 23 fields of the Global dialog: label message and the value.
struct GlobalField {
    int label;
    int kind;   // 0 text, 1 integer, 2 real
    // The byte offset of the member lets field_value and store_field handle texts, integers and
    // reals in one loop; size is used for texts only and is 0 otherwise.
    size_t off;
    int size;
};
// The kind has to match the member's type, since the accessors cast by it: GI needs an int32_t and
// GR a double. A mismatch would still compile and read or write the wrong bytes.
#define GT(m, f) {m, 0, offsetof(IgesGlobalParams, f), (int)sizeof(IgesGlobalParams::f)}
#define GI(m, f) {m, 1, offsetof(IgesGlobalParams, f), 0}
#define GR(m, f) {m, 2, offsetof(IgesGlobalParams, f), 0}
// The order is that of the fields on the form, and iges_global_dialog splits it after the
// thirteenth. The units parameters are not in the table, as the dialog only displays them. A new
// row needs the 23 and the column split changed too.
const GlobalField global_fields[23] = {
    GT(6747, param_delim), GT(6748, record_delim), GT(6749, sender_id), GT(6750, file_name),
    GT(6751, native_system), GT(6752, preproc_version), GI(6753, int_bits), GI(6754, single_power),
    GI(6755, single_digits), GI(6756, double_power), GI(6757, double_digits), GT(6758, receiver_id),
    GR(6759, model_scale), GI(6762, weight_grads), GR(6763, max_weight), GT(6764, gen_date),
    GR(6765, min_resolution), GR(6766, max_coord), GT(6767, author), GT(6768, organization),
    GI(6769, version_flag), GI(6770, drafting_std), GT(6771, model_date),
};
#undef GT
#undef GI
#undef GR

// Reals are shown with %g, that is with six significant digits: 0.001 appears as 0.001 and 1234567
// as 1.23457e+06.
std::string field_value(const IgesGlobalParams* g, const GlobalField& gf)
{
    const char* p = (const char*)g + gf.off;
    char buf[64];
    if (gf.kind == 0) return p;
    if (gf.kind == 1) snprintf(buf, sizeof buf, "%d", *(const int32_t*)p);
    else snprintf(buf, sizeof buf, "%g", *(const double*)p);
    return buf;
}

// Numbers follow atoi and atof: "12x" stores 12 and a text that does not begin with a number
// stores 0. Texts are cut to the member's own size.
void store_field(IgesGlobalParams* g, const GlobalField& gf, const char* text)
{
    char* p = (char*)g + gf.off;
    if (gf.kind == 0) copy_text(p, gf.size, text);
    else if (gf.kind == 1) *(int32_t*)p = (int32_t)atoi(text);
    else *(double*)p = atof(text);
}

}  // namespace

void iges_global_dialog(IgesGlobalParams* g)
{
    DialogForm* f = dlg_new(msg_text(MSG(6152)));
    dlg_add_text(&f, msg_text(MSG(6746)), 60, -1);
    int index[23];
    // G1 to G13 in the left column, G16 to G25 in the right one.
    dlg_add_row_break(&f);
    for (int i = 0; i < 23; i++) {
        const GlobalField& gf = global_fields[i];
        // n is the number of fields in the column and at the place within it: i = 12 is place 13
        // of 13, i = 13 is place 1 of 10 and i = 22 is place 10 of 10.
        int n = i < 13 ? 13 : 10, at = i < 13 ? i + 1 : i - 12;
        index[i] = dlg_add_field(&f, msg_text(gf.label), field_value(g, gf).c_str(), 14, 0, n, at,
                                 i == 0 ? DLG_F_FOCUS : 0, -1);
        if (i >= 13) dlg_set_item_column(f, index[i], 1);
    }
    dlg_add_row_break(&f);
    // Flags above 2 step back by one in the message span, so flags 1, 2, 3 and 4 show entries 1,
    // 2, 2 and 3 counted from its start.
    int units = g->units_flag > 2 ? MSG_SPAN(6805, 12) + g->units_flag - 1 : MSG_SPAN(6805, 12) + g->units_flag;
    std::string units_text = std::string(msg_text(MSG(6816))) + " " + msg_text(units);
    dlg_add_label(&f, units_text.c_str(), -1, -1);
    Ending e = std_ending(&f);
    run_form(f, e, [&](int item, int, const char*) {
        char text[DLG_TEXT_SIZE] = "";
        int32_t unused = 0;
        for (int i = 0; i < 23; i++) {
            // A finished field is checked at once, and the focus moves on only when its text holds
            // a letter or digit.
            if (item != index[i]) continue;
            dlg_get_value(f, &unused, text, DLG_WHAT_TEXT, item);
            if (iges_text_has_no_alnum(text)) iges_msg_box(msg_text(MSG(6201)));
            else dlg_focus_next_field(f, 1);
            // Keeps the form open, because run_form would close it on a false return with
            // sys_go_on at 0.
            sys_go_on = 1;
            return false;
        }
        if (item != e.ok) return false;
        // All fields go into a copy first: if the fifth is refused, the four already converted are
        // dropped and *g stays as it was.
        IgesGlobalParams copy = *g;
        for (int i = 0; i < 23; i++) {
            dlg_get_value(f, &unused, text, DLG_WHAT_TEXT, index[i]);
            // Checked again on OK, since a field that was never entered has not passed the check
            // above.
            if (iges_text_has_no_alnum(text)) {
                iges_msg_box(msg_text(MSG(6201)));
                sys_go_on = 1;
                return false;
            }
            store_field(&copy, global_fields[i], text);
        }
        *g = copy;
        return true;
    });
}

// mode may be null, as for the entity types, and then only the check box is shown. Both targets
// are written on OK alone. An *enable other than 1 counts as off and is stored as 0.
void iges_kind_option_dialog(int32_t* enable, int32_t* mode, int kind)
{
    DialogForm* f = dlg_new(msg_text(MSG(6152)));
    dlg_add_text(&f, msg_text(MSG(6776)), 50, -1);
    dlg_add_row_break(&f);
    int check = dlg_add_button(&f, 1, "", msg_text(MSG(6818)), 0, 0, 1, 1, *enable == 1 ? DLG_F_CHECKED : 0, -1);
    int on = *enable == 1, chosen_mode = mode ? *mode : 0;
    // The radio indices stay -1 for kinds without a choice of mode, which is why the handler tests
    // item >= 0 before comparing.
    int r1 = -1, r2 = -1, current = -1;
    if (mode && (kind == 6 || kind == 11)) {
        dlg_add_row_break(&f);
        dlg_add_text(&f, msg_text(MSG(6898)), 50, -1);
        dlg_add_row_break(&f);
        r1 = dlg_add_button(&f, 2, "", msg_text(MSG(6899)), 0, 0, 1, 1, *mode == 1 ? DLG_F_CHECKED : 0, -1);
        dlg_add_row_break(&f);
        r2 = dlg_add_button(&f, 2, "", msg_text(kind == 6 ? MSG(6902) : MSG(6900)), 0, 0, 1, 1,
                            *mode == 2 ? DLG_F_CHECKED : 0, -1);
        // With a mode other than 1 or 2 neither radio is marked and current is -1.
        current = *mode == 1 ? r1 : *mode == 2 ? r2 : -1;
    }
    Ending e = std_ending(&f);
    run_form(f, e, [&](int item, int, const char*) {
        if (item == check) {
            on = !on;
            return false;
        }
        if (item >= 0 && (item == r1 || item == r2)) {
            // dlg_switch_radio needs the button that was on before; with none marked, the new one
            // is merely remembered.
            if (current >= 0) dlg_switch_radio(f, item, &current);
            else current = item;
            chosen_mode = item == r1 ? 1 : 2;
            return false;
        }
        if (item != e.ok) return false;
        *enable = on ? 1 : 0;
        // chosen_mode began as *mode, so OK without touching a radio keeps the old mode, even one
        // such as 3 that has no button here.
        if (mode) *mode = chosen_mode;
        return true;
    });
}

void iges_kinds_dialog(IgesKindOptions* k)
{
    // Maps the form's rows to entity kinds; the ninth row is kind 11, as 9 and 10 are not offered.
    static const int kinds[9] = {1, 2, 3, 4, 5, 6, 7, 8, 11};
    DialogForm* f = dlg_new(msg_text(MSG(6152)));
    dlg_add_text(&f, msg_text(MSG(6776)), 50, -1);
    int button[9];
    for (int i = 0; i < 9; i++) {
        dlg_add_row_break(&f);
        button[i] = dlg_add_button(&f, 3, msg_text(MSG_SPAN(6777, 9) + i), "", 0, 0, 1, 1, 0, -1);
    }
    Ending e = std_ending(&f);
    // The sub-dialogs' OK buttons store into this copy, so even a confirmed option is lost when
    // this dialog ends by Back or Cancel.
    IgesKindOptions copy = *k;
    run_form(f, e, [&](int item, int, const char*) {
        if (item == e.ok) {
            *k = copy;
            return true;
        }
        int i = which(button, 9, item);
        if (i >= 0) {
            int kind = kinds[i];
            // One array holds both settings of a kind: the enable flag at kind and its mode at
            // IGES_MODE_BASE + kind.
            iges_kind_option_dialog(&copy.entry[kind], &copy.entry[IGES_MODE_BASE + kind], kind);
            if (sub_cancelled()) return true;
        }
        return false;
    });
}

void iges_types_dialog(IgesTypeTable* t)
{
    IgesTypeTable* copy = new IgesTypeTable(*t);
    char* list = nullptr;
    int shown[IGES_TYPE_COUNT], n = 0;
    for (int i = 0; i < IGES_TYPE_COUNT; i++) {
        const IgesTypeEntry& e = copy->type[i];
        // Entries left out make list rows and table indices differ, so shown keeps the table index
        // of each row: if only entries 0 and 2 pass, row 1 leads to entry 2. The number in the
        // caption is still that of the type.
        if (e.listed != 1 || e.offered != 1) continue;
        char row[IGES_TYPE_NAME + 16];
        snprintf(row, sizeof row, "%d. %s", IGES_TYPE_FIRST + i, e.name);
        dlg_strlist_add(&list, n, row);
        shown[n++] = i;
    }
    DialogForm* f = dlg_new(msg_text(MSG(6152)));
    dlg_add_text(&f, msg_text(MSG(6820)), 60, -1);
    dlg_add_row_break(&f);
    int i_list = dlg_add_choice_list(&f, list ? list : "", "", 60, 5, 0, n, 0, 1, 1, -1);
    Ending e = std_ending(&f);
    run_form(f, e, [&](int item, int value, const char*) {
        if (item == e.ok) {
            *t = *copy;
            return true;
        }
        // value is the row chosen in the list; the bounds keep the lookup in shown valid, also for
        // an empty list.
        if (item == i_list && value >= 0 && value < n) {
            iges_kind_option_dialog(&copy->type[shown[value]].enabled, nullptr, 0);
            if (sub_cancelled()) return true;
        }
        return false;
    });
    // The list text stays allocated until the form has finished running.
    free(list);
    delete copy;
}

void iges_colour_dialog(IgesMapTables* m)
{
    IgesMapTables copy = *m;
    // Reads the copy at each call, so the same lambda gives the text at the start and the new one
    // after a change.
    auto name = [&](int k) { return std::string(msg_text(MSG_SPAN(6787, 9) + copy.colour_rows[k - 1][1])); };
    bool ok = map_rows_dialog(MSG(6743), 9, 1, MSG(6796), name, [&](int k) {
        int c = numbered_choice(MSG(2893), 9, 1, MSG_SPAN(6787, 9));
        if (c >= 0) copy.colour_rows[k - 1][1] = c;   // choice "1." is IGES colour 0
        return name(k);
    });
    if (ok) *m = copy;
}

void iges_linefont_dialog(IgesMapTables* m)
{
    IgesMapTables copy = *m;
    auto name = [&](int k) { return std::string(msg_text(MSG_SPAN(6797, 6) + copy.linefont_rows[k - 1][1])); };
    bool ok = map_rows_dialog(MSG(6744), 7, 2, MSG(6796), name, [&](int k) {
        int c = numbered_choice(MSG(2894), 6, 0, MSG_SPAN(6797, 6));
        // The captions start at 0 here, so the number on the button equals the stored font; -1,
        // from Back or Cancel, leaves the row alone.
        if (c >= 0) copy.linefont_rows[k - 1][1] = c;
        return name(k);
    });
    if (ok) *m = copy;
}

void iges_weight_dialog(IgesMapTables* m)
{
    IgesMapTables copy = *m;
    auto text = [&](int k) {
        char buf[32];
        // Two decimals are shown, and the prompt opens with this text: a width of 0.254 appears as
        // 0.25.
        snprintf(buf, sizeof buf, "%.2f", copy.weight_rows[k - 1].width);
        return std::string(buf);
    };
    bool ok = map_rows_dialog(MSG(6804), 9, 1, MSG(6803), text, [&](int k) {
        DialogForm* f = dlg_new(msg_text(MSG(2841)));
        dlg_add_text(&f, msg_text(MSG(6805)), 40, -1);
        dlg_add_row_break(&f);
        int field = dlg_add_field(&f, "", text(k).c_str(), 14, 0, 1, 1, DLG_F_FOCUS, -1);
        Ending e = table_ending(&f);
        run_form(f, e, [&](int item, int, const char*) {
            // Finishing the field accepts the width just as OK does.
            if (item != e.ok && item != field) return false;
            char t[DLG_TEXT_SIZE] = "";
            int32_t unused = 0;
            dlg_get_value(f, &unused, t, DLG_WHAT_TEXT, field);
            double v = 0;
            // Text that is no number keeps the prompt open and the row unchanged.
            if (dlg_parse_real(t, &v, msg_text(MSG(6805))) != 0) {
                sys_go_on = 1;
                return false;
            }
            copy.weight_rows[k - 1].width = v;
            return true;
        });
        return text(k);
    });
    if (ok) *m = copy;
}

void iges_settings_cmd()
{
    IgesOutSettings* s = new IgesOutSettings;
    char name[IGES_PATH_SIZE] = "";
    iges_settings_locate(name);
    // Without readable settings the command ends before any form is built.
    if (iges_settings_read(name, s) != 0) {
        iges_msg_box(msg_text(MSG(6823)));
        delete s;
        return;
    }
    DialogForm* f = dlg_new(msg_text(MSG(6152)));
    dlg_add_text(&f, msg_text(MSG(6738)), 50, -1);
    // The order has to match the cases of the switch below, which works on the button's position.
    static const int buttons[7] = {MSG(6740), MSG(6742), MSG(6743), MSG(6744), MSG(6804), MSG(6776), MSG(6820)};
    int button[7];
    for (int i = 0; i < 7; i++) {
        dlg_add_row_break(&f);
        button[i] = dlg_add_button(&f, 3, msg_text(buttons[i]), "", 0, 0, 1, 1, 0, -1);
    }
    dlg_add_row_break(&f);
    int report = dlg_add_button(&f, 1, "", msg_text(MSG(6883)), 0, 0, 1, 1,
                                s->maps.report == 1 ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(6903)), 50, -1);
    dlg_add_row_break(&f);
    int load = dlg_add_button(&f, 3, msg_text(MSG(6772)), "", 0, 0, 2, 1, 0, -1);
    int save = dlg_add_button(&f, 3, msg_text(MSG(6773)), "", 0, 0, 2, 2, 0, -1);
    Ending e = add_ending(&f, MSG(6904), MSG(6200), MSG(6161));
    run_form(f, e, [&](int item, int, const char*) {
        if (item == e.ok) {
            // The sub-dialogs change s in memory only; the file is written here or by the save
            // button.
            if (name[0]) iges_settings_write(name, s);
            return true;
        }
        if (item == report) {
            s->maps.report = s->maps.report == 1 ? 0 : 1;
            return false;
        }
        if (item == load || item == save) {
            char chosen[IGES_PATH_SIZE] = "";
            dlg_file_select(0, chosen, msg_text(MSG(6881)));
            // Must be taken before sub_cancelled, which sets sys_go_on to 1 and would hide that
            // the selection was given up.
            bool picked = sys_go_on && chosen[0];
            if (sub_cancelled()) return true;
            // A cancelled selection keeps the name remembered before.
            if (!picked) return false;
            // The chosen file becomes the remembered one, so a later OK writes to it, after a load
            // as well as after a save.
            copy_text(name, sizeof name, chosen);
            if (item == save) {
                iges_settings_write(name, s);
            } else if (iges_settings_read(name, s) != 0) {
                iges_msg_box(msg_text(MSG(6882)));
                // A failed load returns to the file found by iges_settings_locate and reads s from
                // it again.
                iges_settings_locate(name);
                if (iges_settings_read(name, s) != 0) iges_msg_box(msg_text(MSG(6823)));
            }
            // Puts the check box in again at its own index, so that it shows the report setting
            // just loaded.
            dlg_add_button(&f, 1, "", msg_text(MSG(6883)), 0, 0, 1, 1, s->maps.report == 1 ? DLG_F_CHECKED : 0,
                           report);
            return false;
        }
        int sub = which(button, 7, item);
        if (sub >= 0) {
            switch (sub) {
            case 0: iges_start_text_dialog(&s->maps); break;
            case 1: iges_global_dialog(&s->global); break;
            case 2: iges_colour_dialog(&s->maps); break;
            case 3: iges_linefont_dialog(&s->maps); break;
            case 4: iges_weight_dialog(&s->maps); break;
            case 5: iges_kinds_dialog(&s->kinds); break;
            default: iges_types_dialog(&s->types); break;
            }
            if (sub_cancelled()) return true;
        }
        return false;
    });
    delete s;
}
