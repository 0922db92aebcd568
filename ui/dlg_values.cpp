// Ready-made dialogs: the list chooser that may stay open between choices,
// one typed value, a read-only text list, one string of n, and the table of
// attribute values of a block, a drawing or a catalogue item.
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "core/util_fname.h"
#include "ui/dlg_macro.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

namespace {

// Built by the chooser whenever list_mode is 2 or less and left in place between calls, because a
// larger list_mode shows it again without new texts. It is freed before the next build and when a
// chooser ends with sys_go_on off.
char* chooser_list;          // the chooser's string list
// The chooser clears it on entry and sets it at a choice, if it is told to remember. The table
// copies it beforehand so that it can put it back.
int chooser_selection;       // remembered selection, shared with the table

// Item numbers as the dlg_add_button calls returned them; -1 stands for a button the form does not
// have.
struct Std {
    int ok = -1, back = -1, cancel = -1;
};

// Places the buttons as p of n in one row: with OK they stand at 1, 2 and 3 of 3, without it Back
// is 1 of 2 and Cancel 2 of 2. b.ok then stays -1.
Std add_std_buttons(DialogForm** f, bool ok)
{
    Std b;
    dlg_add_row_break(f);
    int n = ok ? 3 : 2, p = 1;
    if (ok) b.ok = dlg_add_button(f, 3, msg_text(MSG(2853)), "", 0, 0, n, p++, dlg_default_flag(*f), -1);
    b.back = dlg_add_button(f, 3, msg_text(MSG(2839)), "", 0, 0, n, p++, 0, -1);
    b.cancel = dlg_add_button(f, 3, msg_text(MSG(2837)), "", 0, 0, n, p++, 0, -1);
    return b;
}

// Cancel and step back as every dialog takes them; true when it closed.
bool ended(const Std& b, int item, bool fired, int* mode)
{
    // Cancel is tested before Back, so it wins even when inp_back is already set. In both cases
    // the zeroed mode is for the caller, who passes it to dlg_run once more to end the form.
    if ((fired && item == b.cancel) || item == DLG_ITEM_CANCEL) {
        sys_go_on = 0;
        inp_break = 1;
        *mode = 0;
        return true;
    }
    // inp_back counts here without any button of this form. A message or viewer opened from the
    // dialog that leaves it set would therefore close the dialog too, which is why the callers
    // clear it after a plain step back.
    if ((fired && item == b.back) || inp_back || item == DLG_ITEM_BACK) {
        sys_go_on = 0;
        inp_back = 1;
        *mode = 0;
        return true;
    }
    return false;
}

// Returns a string of its own, since the line buffer ends with the call. The c_str() taken from it
// holds until the end of the calling statement.
std::string format(int n, const char* a)
{
    char line[600];
    msg_format(line, sizeof line, n, "s*", a);
    return line;
}

}   // namespace

// ------------------------------------------------------------ the chooser

int dlg_pick_from_list(PickListRequest r)
{
    // Item numbers of the form left open. The refresh below hands them back in place of -1, so
    // that the header and list are replaced and not added again.
    struct Kept {
        int i_header = -1, i_list = -1, i_help = -1;
        Std b;
    };
    // Static because the form outlives the return after a choice. There is one set for all
    // callers, so it describes the form built last.
    static Kept kept;
    // Run mode 0 is the request to close. It returns before count, texts or header are looked at,
    // so a closing request may leave them null.
    if (*r.run_mode == 0) {
        if (*r.form) dlg_close(*r.form);
        *r.form = nullptr;
        chooser_selection = 0;
        return 0;
    }
    int count = r.count;
    // Up to 2 list_mode is a way of working and the rows come from texts; above 2 it is itself the
    // number of rows in the list kept from before, so 12 shows twelve rows. A null text becomes an
    // empty row, which keeps row numbers equal to the caller's indexes.
    if (r.list_mode <= 2) {
        free(chooser_list);
        chooser_list = nullptr;
        for (int i = 0; i < r.count; i++) dlg_strlist_add(&chooser_list, i, r.texts[i] ? r.texts[i] : "");
        if (r.keep_mode != 3) r.keep_mode = 0;
    } else {
        count = r.list_mode;
    }
    bool keeps = r.keep_mode == 3 || (r.list_mode == 1 && r.keep_value == 1);
    // The remembered row is read before it is cleared, so a call that ends without a choice leaves
    // 0 behind. The list may have shrunk meanwhile: a remembered 7 with count 5 starts at row 0.
    int start = keeps ? chooser_selection : 0;
    chooser_selection = 0;
    if (start < 0 || start >= count) start = 0;
    if (*r.run_mode == 2 || !*r.form) {
        DialogForm* f = dlg_new(msg_text(MSG(2852)));
        // Forgets the numbers of the previous form, so i_help is -1 again when this one gets no
        // help button.
        kept = Kept();
        kept.i_header = dlg_add_text(&f, r.header ? r.header : "", 40, -1);
        kept.i_list = dlg_add_choice_list(&f, chooser_list, "", 40, 10, start, count, 0, 1, 1, -1);
        // With list_mode 0 keep_mode has been cut to 3 or 0 above, so here it is 3 that brings the
        // help button.
        if (r.keep_mode && r.list_mode == 0) {
            dlg_add_row_break(&f);
            kept.i_help = dlg_add_button(&f, 3, msg_text(MSG(2912)), "", 0, 0, 1, 1, 0, -1);
        }
        // In list_mode 1 a choice leaves the form open, so the user needs OK to say that the
        // choosing is over.
        kept.b = add_std_buttons(&f, r.list_mode == 1);
        *r.form = f;
        *r.run_mode = 2;
    } else {
        // The open form is refreshed in place. In list_mode 1 the header stays as it was built and
        // the list alone is replaced.
        if (r.list_mode == 0 || r.list_mode == 2) dlg_add_text(r.form, r.header ? r.header : "", 40, kept.i_header);
        dlg_add_choice_list(r.form, chooser_list, "", 40, 10, start, count, 0, 1, 1, kept.i_list);
    }
    int item, value;
    char text[DLG_TEXT_SIZE];
    for (;;) {
        if (!dlg_run(r.run_mode, *r.form, &item, &value, text)) break;
        if (*r.run_mode != 1) continue;
        // A value of -1 means that the item was reported without being fired, for example while
        // the user moves about.
        bool fired = value != -1;
        if (ended(kept.b, item, fired, r.run_mode)) {
            // One more pass with the zeroed run mode lets the engine end the form before the
            // pointer to it is dropped.
            dlg_run(r.run_mode, *r.form, &item, &value, text);
            break;
        }
        if (fired && item == kept.b.ok) {
            *r.run_mode = 0;
            dlg_run(r.run_mode, *r.form, &item, &value, text);
            *r.form = nullptr;
            chooser_selection = 0;
            // -2 cannot be mistaken for a row number or for the 1 of a broken-off chooser.
            return -2;
        }
        if (fired && item == kept.i_help) {
            if (r.help_file) dlg_view_text_file(r.help_file, 0);
            // A step back out of the help viewer ends the viewer alone. If inp_back stayed set,
            // ended() would close the chooser on the next pass.
            if (!sys_go_on && inp_back && !inp_break) sys_go_on = 1, inp_back = 0;
            continue;
        }
        if (fired && item == kept.i_list) {
            if (keeps) chooser_selection = value;
            // In list_mode 2 a choice closes the form. Rows whose text begins with '>' cannot be
            // chosen: they bring a message and the list goes on.
            if (r.list_mode == 2) {
                if (text[0] == '>') {
                    dlg_message(msg_text(MSG(2968)), 0);
                    continue;
                }
                *r.run_mode = 0;
                dlg_run(r.run_mode, *r.form, &item, &value, text);
                *r.form = nullptr;
                chooser_selection = 0;
                return value;
            }
            return value;   // the form stays open for the caller
        }
        if (*r.run_mode) dlg_check_cancel(r.run_mode, item, kept.b.back, 1);
    }
    // Broken off or closed.
    *r.form = nullptr;
    chooser_selection = 0;
    // After a stop the string list goes as well; otherwise it is kept for a later call with a
    // list_mode above 2.
    if (!sys_go_on) {
        free(chooser_list);
        chooser_list = nullptr;
    }
    // Row 1 gives the same number, so a caller must look at sys_go_on or at the form pointer,
    // which is null here, to tell the two apart.
    return 1;
}

// ------------------------------------------------------------ one value

int dlg_enter_value(int type, int show_current, const char* prompt, char* text, int32_t* int_value,
                    double* real_value, int variant, int32_t* choice)
{
    // Type 1 asks for text, 2 for an integer and anything else for a real; variant 2 makes the
    // text a drawing name and variant 1 adds two radio buttons. The answer is 0 in every case, so
    // success shows in sys_go_on, and the caller's value is untouched when the user leaves.
    const char* label = type == 1 ? (variant == 2 ? "" : msg_text(MSG(2394)))
                                  : type == 2 ? msg_text(MSG(2395)) : msg_text(MSG(2396));
    // The caller's value is read just when show_current is set, so it may otherwise be unset. A
    // real is shown with six decimals: 2.5 appears as 2.500000.
    char current[256] = "";
    if (show_current) {
        if (type == 1) snprintf(current, sizeof current, "%s", text);
        else if (type == 2) snprintf(current, sizeof current, "%d", *int_value);
        else snprintf(current, sizeof current, "%f", *real_value);
    }
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, prompt ? prompt : "", 40, -1);
    if (variant == 2) dlg_add_text(&f, msg_text(MSG(2963)), 40, -1);
    int i_field = dlg_add_field(&f, label, current, 30, 0, 1, 1, DLG_F_FOCUS, -1);
    int i_r1 = -1, i_r2 = -1, radio = -1;
    if (variant == 1) {
        i_r1 = dlg_add_button(&f, 2, msg_text(MSG(2913)), msg_text(MSG(2914)), 0, 0, 2, 1, *choice ? DLG_F_CHECKED : 0, -1);
        i_r2 = dlg_add_button(&f, 2, "", msg_text(MSG(2915)), 0, 0, 2, 2, *choice ? 0 : DLG_F_CHECKED, -1);
        // Holds the item number of the button now checked; dlg_switch_radio gets its address with
        // each change.
        radio = *choice ? i_r1 : i_r2;
    }
    Std b = add_std_buttons(&f, true);
    int mode = 2, item, value;
    char reply[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, reply)) {
        if (mode != 1) continue;
        bool fired = value != -1;
        if (ended(b, item, fired, &mode)) continue;
        if (fired && (item == i_r1 || item == i_r2)) {
            *choice = item == i_r1 ? 1 : 0;
            dlg_switch_radio(f, item, &radio);
        } else if (fired && (item == b.ok || item == i_field)) {
            char t[DLG_TEXT_SIZE] = "";
            // OK and the field itself both confirm, so the text is fetched from the field by its
            // number and not taken from the reply of the item that fired.
            dlg_get_value(f, nullptr, t, DLG_WHAT_TEXT, i_field);
            if (!t[0]) {
                dlg_message(msg_text(MSG(2961)), 0);
                // Stepping back from the message returns to the empty field. Any other stop raised
                // there ends this dialog as well.
                if (!sys_go_on && inp_back && !inp_break) sys_go_on = 1, inp_back = 0;
                if (!sys_go_on) mode = 0;
                continue;
            }
            if (type == 1 && variant == 2) {
                char name[FIO_NAME_SIZE];
                // The check gets a copy that can be changed, and it is this copy that is handed
                // out if the name passes.
                snprintf(name, sizeof name, "%s", t);
                if (!fio_check_drawing_name(name, 1)) {
                    dlg_message(msg_text(MSG(1131)), 0);
                } else {
                    // The question is put when the file exists (0) and may be written (2).
                    // Otherwise yes keeps its 1 and the name is taken at once; a No leaves the
                    // dialog open for another name.
                    uint8_t yes = 1;
                    if (_access(name, 0) == 0 && _access(name, 2) == 0)
                        dlg_ask_yes_no(0, &yes, format(MSG(1132), name).c_str());
                    if (sys_go_on && yes) {
                        strcpy(text, name);
                        snprintf(file_open_name, sizeof file_open_name, "%s", name);
                        mode = 0;
                    }
                }
            } else if (type == 1) {
                strcpy(text, t);
                mode = 0;
            } else if (type == 2) {
                int32_t v;
                // The parsers answer nonzero on a bad number. The stop flags are then cleared so
                // that the user can correct the entry, unless inp_break asks to leave altogether.
                if (!dlg_parse_int(t, &v, prompt)) *int_value = v, mode = 0;
                else if (inp_break) mode = 0;
                else sys_go_on = 1, inp_back = 0;
            } else {
                double v;
                if (!dlg_parse_real(t, &v, prompt)) *real_value = v, mode = 0;
                else if (inp_break) mode = 0;
                else sys_go_on = 1, inp_back = 0;
            }
        }
        if (mode) dlg_check_cancel(&mode, item, b.back, 1);
    }
    return 0;
}

// ------------------------------------------------------------ a text list, one of n

void dlg_show_text_list(const char* const* lines, int count, const char* header, int width, int rows)
{
    char* list = nullptr;
    for (int i = 0; i < count; i++) dlg_strlist_add(&list, i, lines[i] ? lines[i] : "");
    // Taken once before the form is built, because it decides both which buttons are disabled and
    // whether the flags are reset at the end.
    bool macro = mac_playing || mac_recording;
    DialogForm* f = dlg_new(msg_text(MSG(2967)));
    dlg_add_label(&f, header ? header : "", 40, -1);
    dlg_add_text_list(&f, list, width, rows, 0, count, 0, nullptr, -1);
    dlg_add_row_break(&f);
    Std b;
    b.ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    b.back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, macro ? DLG_F_DISABLED : 0, -1);
    b.cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, macro ? DLG_F_DISABLED : 0, -1);
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1) continue;
        bool fired = value != -1;
        if (ended(b, item, fired, &mode)) continue;
        if (fired && item == b.ok) mode = 0;
        if (mode) dlg_check_cancel(&mode, item, b.back, 1);
    }
    free(list);
    // With a macro running, nothing done in this list may stop the command around it, so a stop
    // raised meanwhile is dropped and work goes on as after OK.
    if (macro) {
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = 0;
    }
}

// Returns the chosen index, or n when the user left without choosing; out is written just on a
// choice, and index then holds the chosen row.
int dlg_choose_string(char* out, const char* header, int n, const char* const* texts, int* index)
{
    char* list = nullptr;
    int longest = 0;
    for (int i = 0; i < n; i++) {
        const char* t = texts[i] ? texts[i] : "";
        dlg_strlist_add(&list, i, t);
        if ((int)strlen(t) > longest) longest = (int)strlen(t);
    }
    // Short lists get 6 rows, long ones 12: 3 texts give 6 rows, 8 give 8 and 20 give 12. The
    // width is the longest text plus one, at most 80.
    int rows = n <= 5 ? 6 : n > 12 ? 12 : n;
    int width = longest + 1 > 80 ? 80 : longest + 1;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, header ? header : "", 32, -1);
    // An index outside the list, such as -1 for none, starts at the first row.
    int start = *index >= 0 && *index < n ? *index : 0;
    int i_list = dlg_add_choice_list(&f, list, "", width, rows, start, n, 0, 1, 1, -1);
    Std b = add_std_buttons(&f, false);
    int mode = 2, item, value, chosen = n;
    char text[DLG_TEXT_SIZE];
    // The row the user stands on is kept after every pass and when the engine
    // ends the dialog (Back, Cancel, Esc): the caller opens the list there
    // again.
    auto keep_row = [&] {
        DialogItem* rows_item = dlg_item_at(f, i_list);
        if (rows_item && rows_item->state >= 0 && rows_item->state < n) *index = rows_item->state;
    };
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1) continue;
        keep_row();
        bool fired = value != -1;
        if (ended(b, item, fired, &mode)) continue;
        if (fired && item == i_list && value >= 0 && value < n) {
            *index = value;
            chosen = value;
            strcpy(out, texts[value] ? texts[value] : "");
            mode = 0;
        }
        if (mode) dlg_check_cancel(&mode, item, b.back, 1);
    }
    if (chosen == n) keep_row();
    free(list);
    return chosen;
}

// ------------------------------------------------------------ attribute values

namespace {

// Copies the bytes because records follow each other without padding, so a word may lie at an
// address that is not a multiple of four.
int32_t word(const char* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

// Offset and size count bytes in the caller's list, and name points into it. A reference is
// therefore good until the list is changed, after which walk must run again.
struct ValueRef {
    int offset, size;
    const char* name;
};

// The records of a packed list, walked by their sizes; a size below the
// record's head or past the list's length ends the walk.
std::vector<ValueRef> walk(const char* values, int32_t length)
{
    std::vector<ValueRef> out;
    for (int at = 0; at + 4 <= length;) {
        int32_t size = word(values + at);
        // A size of zero is the end mark. Without one the walk ends when fewer than four bytes
        // remain.
        if (size == 0) break;
        if (size < ATTR_HEAD + 1 || at + size > length) break;
        const char* name = values + at + ATTR_HEAD;
        // The name must end inside its own record; the strcmp and strlen calls on it elsewhere
        // rely on that.
        if (!memchr(name, 0, size - ATTR_HEAD)) break;
        out.push_back({at, size, name});
        at += size;
    }
    return out;
}

std::string value_text(const char* values, const ValueRef& v)
{
    int type = word(values + v.offset + 4) & 0xff;
    // The value begins right after the name's terminating zero, and left is what the record still
    // holds from there. A value too short for its type is shown as "--".
    const char* p = v.name + strlen(v.name) + 1;
    int left = v.size - (int)(p - (values + v.offset));
    char buf[256] = "--";
    if (type == 1 && left > 0) snprintf(buf, sizeof buf, "%.*s", (int)strnlen(p, left), p);
    else if (type == 2 && left >= 4) snprintf(buf, sizeof buf, "%d", word(p));
    else if (type == 3 && left >= 8) {
        double d;
        memcpy(&d, p, 8);
        snprintf(buf, sizeof buf, "%g", d);
    }
    return buf;
}

std::string table_row(const char* name, const std::string& value, bool marked)
{
    // 25 characters of name, two of separator and 53 of value make 80, plus the terminating zero.
    // Longer names and values are cut.
    char row[81];
    snprintf(row, sizeof row, "%-25.25s: %.53s", name, value.c_str());
    // The mark takes the last column of the name field, so the colon and the value stay in line
    // with the other rows.
    if (marked) row[24] = 'V';
    return row;
}

// Returns a pointer into refs, so the vector must not be changed while it is in use. With equal
// names the first record is the one found.
const ValueRef* find(const std::vector<ValueRef>& refs, const char* name)
{
    for (const ValueRef& r : refs)
        if (!strcmp(r.name, name)) return &r;
    return nullptr;
}

}   // namespace

int dlg_edit_table(const AttrDefinition* defs, int count, char* values, char* work, int32_t* length, int flags,
                   int32_t capacity)
{
    // The low byte chooses the work. Bits 0x08 or 0x10 mark; without them any bit but 0x20 picks a
    // name and removes its record; 0 or 0x20 alone edits values. So 0x01 removes, 0x09 marks and
    // 0x20 edits under another title.
    int low = flags & 0xff;
    bool marking = (low & 0x18) != 0;
    bool keep_state = (low & 0x10) != 0;
    int rest = low & ~(0x08 | 0x10 | 0x20);
    bool name_mode = rest != 0 && !marking;
    int title = name_mode ? MSG(2428) : (low & 0x20) ? MSG(2509) : marking ? MSG(2498) : MSG(2399);
    int keep_mode = marking ? 1 : (low == 0 || low == 1 || (low & 0x20)) ? 3 : 0;
    // Static because marking with bit 0x01 returns while the list is still open, and the next call
    // refreshes that form.
    static DialogForm* form;
    static int run_mode;
    // Saved here because the chooser clears it on entry; bit 0x10 asks for it to be put back.
    int saved_selection = chooser_selection;
    if (*length > capacity) *length = capacity;   // never read past the caller's buffer
    for (;;) {
        // Walked anew on every pass, since an edit rewrites the list and leaves the old references
        // pointing at moved bytes.
        std::vector<ValueRef> refs = walk(values, *length);
        // The rows and, for each, its definition (or a value no definition names).
        struct Row {
            std::string text;
            const AttrDefinition* def;
            const ValueRef* value;
        };
        std::vector<Row> rows;
        std::vector<AttrDefinition> extra;
        // The rows keep pointers to elements of extra, so it must not reallocate while it grows.
        // It gets at most one entry per record.
        extra.reserve(refs.size());
        if (name_mode) {
            if (refs.empty()) {
                dlg_message(msg_text(MSG(2435)), 0);
                return 0;
            }
            for (const ValueRef& r : refs) rows.push_back({table_row(r.name, value_text(values, r), false), nullptr, &r});
        } else {
            // Defined attributes come first and in the caller's order, so a chosen row below count
            // is also the index of its definition.
            for (int i = 0; i < count; i++) {
                const ValueRef* v = find(refs, defs[i].name);
                bool m = marking && v && word(values + v->offset + 12);
                rows.push_back({table_row(defs[i].name, v ? value_text(values, *v) : "--", m), &defs[i], v});
            }
            // Records that no definition names can be marked too. In editing they get no row but
            // stay in the list, because an edit touches a single record.
            if (marking)
                for (const ValueRef& r : refs) {
                    bool named = false;
                    for (int i = 0; i < count && !named; i++) named = !strcmp(defs[i].name, r.name);
                    if (named) continue;
                    AttrDefinition d = {};
                    snprintf(d.name, sizeof d.name, "%s", r.name);
                    d.type = word(values + r.offset + 4);
                    d.second = word(values + r.offset + 8);
                    d.display = (const int32_t*)(values + r.offset + 16);
                    extra.push_back(d);
                    rows.push_back({table_row(r.name, value_text(values, r), word(values + r.offset + 12) != 0),
                                    &extra.back(), &r});
                }
        }
        if (rows.empty() && marking) {
            dlg_message(msg_text(MSG(2435)), 0);
            sys_go_on = 0;
            inp_back = 1;
            return 0;
        }
        if (rows.empty() || rows.size() > ATTR_ROWS_MAX) return 0;
        std::vector<const char*> texts;
        for (const Row& r : rows) texts.push_back(r.text.c_str());
        // Without a form the chooser builds one; with one still open it refreshes the rows, so an
        // edited value shows at once.
        if (!form) run_mode = 2;
        else run_mode = 1;
        PickListRequest req = {&run_mode, &form, texts.data(), msg_text(title), (int)texts.size(), 1, 1, keep_mode, nullptr};
        int chosen = dlg_pick_from_list(req);
        if (chosen == -2) {
            sys_go_on = 0;
            inp_back = 1;
            return 1;
        }
        // The chooser's 1 could also be row 1, so the end is read from the flag and the form
        // pointer.
        if (!sys_go_on || !form) {
            form = nullptr;
            if (keep_state) chooser_selection = saved_selection;
            return 1;
        }
        if (chosen < 0 || chosen >= (int)rows.size()) continue;
        const Row& row = rows[chosen];
        if (name_mode) {
            // The name must be copied before the bytes move, because it points into the list. With
            // 104 bytes and a 30-byte record at 40, the 34 bytes behind it move down, the length
            // becomes 74 and bytes 70 to 73 are zeroed as the end mark.
            snprintf(work, 256, "%s", row.value->name);
            int at = row.value->offset, size = row.value->size;
            memmove(values + at, values + at + size, *length - at - size);
            *length -= size;
            if (*length >= 4) memset(values + *length - 4, 0, 4);
            run_mode = 0;
            dlg_pick_from_list(req);
            form = nullptr;
            return 1;
        }
        if (marking) {
            snprintf(work, 256, "%s", row.def->name);
            // Without bit 0x01 the list closes after one mark; with it the form stays open for the
            // next call.
            if (!(low & 0x01)) {
                run_mode = 0;
                dlg_pick_from_list(req);
                form = nullptr;
            }
            if (keep_state) chooser_selection = saved_selection;
            // Bit 0x400 reports that the record is already marked, so row 3 then gives 1027. Row
            // numbers must stay below 1024 for the caller to separate the two.
            return chosen | (row.value && word(values + row.value->offset + 12) ? 0x400 : 0);
        }
        // Edit the row's value.
        const AttrDefinition* d = row.def;
        int type = d->type & 0xff;
        char text[256] = "";
        int32_t iv = 0;
        double rv = 0;
        if (row.value) {
            std::string v = value_text(values, *row.value);
            snprintf(text, sizeof text, "%s", v.c_str());
            const char* p = row.value->name + strlen(row.value->name) + 1;
            // Numbers come from the record's bytes and not from the text, which %g rounds to six
            // significant digits.
            if (type == 2) iv = word(p);
            if (type == 3) memcpy(&rv, p, 8);
        }
        std::string name = d->name;
        if (type == 1 && (d->type & 0x400)) {
            dlg_message(msg_text(MSG(2502)), 0);
            if (!sys_go_on) break;
            // Asks again until the name passes as a drawing of kind 0. An empty path leaves the
            // loop with the old text in place.
            for (;;) {
                char path[260] = "";
                dlg_file_select(1, path, msg_text(MSG(2507)));
                if (!sys_go_on || !path[0]) break;
                char checked[FIO_NAME_SIZE];
                snprintf(checked, sizeof checked, "%s", path);
                if (!fio_check_drawing_name(checked, 0) || fio_drawing_kind != 0) {
                    dlg_message(msg_text(MSG(170)), 0);
                    if (!sys_go_on) break;
                    continue;
                }
                // The last dot counts as an extension if no backslash follows it: C:\a.b\part.x
                // loses its .x, while C:\a.b\part stays whole.
                char* dot = strrchr(checked, '.');
                if (dot && !strchr(dot, '\\')) *dot = 0;
                snprintf(text, sizeof text, "%s", checked);
                break;
            }
        } else {
            // Variant 0 builds no radio buttons, so the last argument merely fills the place of
            // the choice and is not written.
            dlg_enter_value(type == 2 ? 2 : type == 3 ? 3 : 1, row.value != nullptr, d->name, text, &iv, &rv, 0, &iv);
        }
        if (!sys_go_on) {
            // A step back from the value returns to the table with the list unchanged; any other
            // stop goes on to close the table.
            if (inp_back && !inp_break) {
                sys_go_on = 1;
                inp_back = 0;
                continue;
            }
            break;
        }
        // Texts are stored with their terminating zero. An integer under a three-letter name needs
        // ATTR_HEAD plus 4 for the name and 4 for the value.
        int vsize = type == 2 ? 4 : type == 3 ? 8 : (int)strlen(text) + 1;
        int size = ATTR_HEAD + (int)name.size() + 1 + vsize;
        if (size > ATTR_RECORD_MAX) {
            run_mode = 0;
            dlg_pick_from_list(req);
            form = nullptr;
            return -1;
        }
        std::vector<char> rec(size, 0);
        // The words at the head of a record: size, type, second and mark at bytes 0, 4, 8 and 12,
        // then three display words from 16. The reading code above uses the same offsets.
        int32_t head[7] = {size, d->type, d->second, 0, d->display ? d->display[0] : 0,
                           d->display ? d->display[1] : 0, d->display ? d->display[2] : 0};
        if (row.value) head[3] = word(values + row.value->offset + 12);
        memcpy(rec.data(), head, sizeof head);
        memcpy(rec.data() + ATTR_HEAD, name.c_str(), name.size() + 1);
        char* vp = rec.data() + ATTR_HEAD + name.size() + 1;
        if (type == 2) memcpy(vp, &iv, 4);
        else if (type == 3) memcpy(vp, &rv, 8);
        else memcpy(vp, text, strlen(text) + 1);
        // Replace the old record (the rest moved behind the new one) or append;
        // the list keeps its end mark.
        std::vector<char> list(values, values + *length);
        // The end of the last record, or 0 for an empty list; cutting there drops the old end
        // mark. Records of 40, 50 and 60 bytes whose second grows to 54 go from 150 to 100, then
        // to 154, and to 158 with the new mark.
        int end = 0;
        for (const ValueRef& r : refs) end = r.offset + r.size;
        list.resize(end);
        // The new record goes in at the old one's offset, so the order of the list survives an
        // edit; a first value for an attribute goes to the end.
        if (row.value) list.erase(list.begin() + row.value->offset, list.begin() + row.value->offset + row.value->size);
        int at = row.value ? row.value->offset : (int)list.size();
        list.insert(list.begin() + at, rec.begin(), rec.end());
        list.insert(list.end(), 4, 0);
        // Tested on the finished copy, so a list that has outgrown the buffer returns -1 with the
        // caller's values untouched.
        if ((int64_t)list.size() > capacity) {
            run_mode = 0;
            dlg_pick_from_list(req);
            form = nullptr;
            return -1;
        }
        memcpy(values, list.data(), list.size());
        *length = (int32_t)list.size();
    }
    // Reached by the breaks after a stop, when the table may still stand open. The null texts do
    // no harm, because run mode 0 returns before they are read.
    if (form) {
        run_mode = 0;
        PickListRequest close = {&run_mode, &form, nullptr, nullptr, 0, 3, 0, 0, nullptr};
        dlg_pick_from_list(close);
    }
    form = nullptr;
    return 1;
}
