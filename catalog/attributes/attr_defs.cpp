/*
 * Keeps the user's attribute definitions as a text file with two lines for each, a name and six
 * numbers, and lets the user edit them. The edit command loads the file into a DefsClient, whose
 * vector the list editor shows and changes through the client's methods; one definition is edited
 * as a copy in its own dialog, and saving writes the whole vector again. Loader and writer must
 * agree on the order of the six numbers. Reading relies on the shared con_error and on a reader
 * state that is saved at the begin and handed back at the end.
 */
#include "catalog/attributes/attr_defs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "catalog/attributes/cat_files.h"
#include "catalog/attributes/cat_list_editor.h"
#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

AttrDef attr_def_new()
{
    AttrDef d = {};
    d.flags = ATTR_TEXT;
    d.list_width = 20;
    d.text_width = 20;
    d.align_left = 1;
    return d;
}

// Reads pairs of lines until the reader reports an error or ATTR_DEFS_MAX is reached; a pair that
// breaks off is not counted. Numbers out of range are replaced, not refused, so they do not cost
// the definition.
int attr_defs_load(AttrDef* defs)
{
    CatReaderSave saved;
    int fd = cat_read_begin(attr_defs_file, 8192, &saved);
    if (fd < 0) return 0;
    int count = 0;
    int32_t v[6] = {0, 0, 0, 0, 0, 0};
    char line[CON_LINE_SIZE], work[CON_LINE_SIZE];
    while (count < ATTR_DEFS_MAX) {
        int pos = 0;
        con_read_line(1, fd, line);
        con_field_text(line, &pos, ';', work);
        if (con_error) break;
        con_read_line(1, fd, line);
        pos = 0;
        for (int k = 0; k < 6; k++) con_field_int(line, &pos, ';', &v[k]);
        if (con_error) break;
        AttrDef d = {};
        char name[CON_LINE_SIZE];
        snprintf(name, sizeof name, "%s", cat_after_backslash(work));
        cat_trim_right(name);
        cat_copy_name(d.name, name);
        d.flags = v[0];
        d.show_flags = v[1];
        d.list_width = v[2];
        d.text_width = v[3];
        d.align_left = v[4];
        d.separator = v[5];
        int low = d.flags & 0xff;
        // A type byte outside 1..3 becomes text while the role bits stay: 0x105 turns into 0x101.
        if (low == 0 || low > 3) d.flags = (d.flags & ~0xff) | 1;
        // The cast makes a negative number large, so it too is cut to its type byte: 0x4102
        // becomes 2, and -1, already 0xFFFFFF01 here, becomes 1.
        if ((uint32_t)d.flags > 0x3FFF) d.flags &= 0xff;
        // A width outside 1..160 falls to 3 and not to the nearer limit: 200 becomes 3.
        if (d.list_width < 1 || d.list_width > 160) d.list_width = 3;
        if (d.text_width < 1 || d.text_width > 160) d.text_width = 3;
        if (d.show_flags < 0 || d.show_flags > 8) d.show_flags = 0;
        if (d.align_left < 0 || d.align_left > 1) d.align_left = 0;
        if (d.separator < 0 || d.separator > 255) d.separator = 0;
        defs[count++] = d;
    }
    cat_read_end(fd, saved);
    return count;
}

// A failed begin and a failed end both fall through to the message and -1, so 0 after writing
// means that the end succeeded as well.
int attr_defs_write(const AttrDef* defs, int count)
{
    const char* user = con_user_path(attr_defs_file);
    char path[SYS_DIR_SIZE];
    snprintf(path, sizeof path, "%s", user);
    if (count <= 0) return cat_remove_file(path);
    if (cat_text_begin(path) == 0) {
        for (int n = MSG_SPAN(4359, 8); n <= 4366; n++) con_write_msg_line(n);
        fio_text_newline(fio_out_fd, 0);
        for (int i = 0; i < count; i++) {
            const AttrDef& d = defs[i];
            con_write_line(d.name);
            // The order is that of v[0] to v[5] in attr_defs_load, not that of the struct, where
            // list_width stands before show_flags. A new definition is written as 1;0;20;20;1;0.
            con_write_fmt("%d;%d;%d;%d;%d;%d", d.flags, d.show_flags, d.list_width, d.text_width, d.align_left,
                          d.separator);
            fio_text_newline(fio_out_fd, 0);
        }
        if (cat_text_end(path) == 0) return 0;
    }
    cat_show_path(MSG(2551), path);
    return -1;
}

namespace {

// One role of an attribute; letter is its sign in the list line.
struct Role {
    int bit;
    char letter;
    int message;
};
const Role roles[] = {
    {ATTR_ROLE_NAME, 'N', MSG(3075)}, {ATTR_ROLE_COUNT, '#', MSG(3076)}, {ATTR_ROLE_ITEM, 'F', MSG(3077)},
    {ATTR_ROLE_MASS, 'M', MSG(6524)}, {ATTR_ROLE_AREA, 'S', MSG(6525)}, {ATTR_ROLE_MARK, 'O', MSG(6549)},
};

// Roles whose value is text. The dialog keeps the rule both ways: choosing such a role sets the
// type to text, and choosing another type drops the role.
bool forces_text(int bit)
{
    return bit == ATTR_ROLE_NAME || bit == ATTR_ROLE_ITEM || bit == ATTR_ROLE_MARK;
}

}   // namespace

std::string attr_def_list_line(const AttrDef& d)
{
    char line[64];
    int type = d.flags & 0xff;
    // The whole role field is compared with each single bit, so no role, or several at once such
    // as 0x300, shows a blank.
    char role = ' ';
    for (const Role& r : roles)
        if ((d.flags & ATTR_ROLE_BITS) == r.bit) role = r.letter;
    // A code that is not printable ASCII, 0 included, shows as a blank so that the line keeps its
    // length.
    char sep = d.separator >= 32 && d.separator <= 126 ? (char)d.separator : ' ';
    snprintf(line, sizeof line, "%-20.20s %c%c%4d%4d  %c%c%c %c %c", d.name,
             type == ATTR_REAL ? 'R' : type == ATTR_INT ? 'I' : 'T', role, d.list_width, d.text_width,
             d.show_flags & 1 ? 'F' : ' ', d.show_flags & 2 ? 'D' : ' ', d.show_flags & 4 ? 'N' : ' ',
             d.align_left ? 'L' : 'R', sep);
    return line;
}

// ------------------------------------------------------------ one definition

namespace {

// own is skipped so that a definition may keep its name; -1 matches no index, so a new one is
// compared with all. Case counts.
bool name_taken(const char* name, const AttrDef* defs, int count, int own)
{
    for (int i = 0; i < count; i++)
        if (i != own && !strcmp(defs[i].name, name)) return true;
    return false;
}

// 0 when the name may be used, else the message shown.
int check_name(const char* name, const AttrDef* defs, int count, int own)
{
    if (name_taken(name, defs, count, own)) return MSG(2577);
    if (!cat_name_line_ok(name)) return MSG(3087);
    return 0;
}

}   // namespace

// Edits the copy w and writes *d only when OK has accepted the fields, so leaving in another way
// changes nothing. Type, role, outputs, alignment and separator go into w as their buttons fire;
// the name and the widths stay in the form until OK reads them.
int attr_def_dialog(AttrDef* d, const AttrDef* defs, int count, int own)
{
    AttrDef w = *d;
    char num[16];
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(3065)), -1, -1);
    dlg_add_row_break(&f);
    int i_name = dlg_add_field(&f, msg_text(MSG(3066)), w.name, 25, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    snprintf(num, sizeof num, "%d", w.list_width);
    int i_lw = dlg_add_field(&f, msg_text(MSG(3067)), num, 25, 0, 1, 1, 0, -1);
    dlg_add_row_break(&f);
    snprintf(num, sizeof num, "%d", w.text_width);
    int i_tw = dlg_add_field(&f, msg_text(MSG(3068)), num, 25, 0, 1, 1, 0, -1);
    dlg_add_row_break(&f);
    // Type.
    dlg_add_label(&f, msg_text(MSG(3069)), -1, -1);
    dlg_add_row_break(&f);
    int low = w.flags & 0x7f;
    int type = low == 3 ? 3 : low == 2 ? 2 : 1;
    int i_type[3];
    for (int k = 0; k < 3; k++)
        i_type[k] = dlg_add_button(&f, 2, "", msg_text(MSG_SPAN(3070, 3) + k), 0, 0, 3, k + 1,
                                   type == k + 1 ? DLG_F_CHECKED : 0, -1);
    int cur_type = i_type[type - 1];
    dlg_add_row_break(&f);
    // Role: none, name, count, item (three rows of two), mass, area, mark.
    dlg_add_label(&f, msg_text(MSG(3073)), -1, -1);
    dlg_add_row_break(&f);
    // When several role bits are set, the first in this order is shown; with none, preset stays 0
    // and matches role_bits[0], the button for no role. Either way cur_role ends up at the checked
    // button.
    int preset = 0;
    for (int bit : {ATTR_ROLE_NAME, ATTR_ROLE_COUNT, ATTR_ROLE_ITEM, ATTR_ROLE_MASS, ATTR_ROLE_AREA, ATTR_ROLE_MARK})
        if (!preset && (w.flags & bit)) preset = bit;
    const int role_bits[7] = {0, ATTR_ROLE_NAME, ATTR_ROLE_COUNT, ATTR_ROLE_ITEM, ATTR_ROLE_MASS, ATTR_ROLE_AREA,
                              ATTR_ROLE_MARK};
    const int role_msgs[7] = {MSG(3074), MSG(3075), MSG(3076), MSG(3077), MSG(6524), MSG(6525), MSG(6549)};
    int i_role[7];
    int cur_role = -1;
    for (int k = 0; k < 7; k++) {
        int in_row = k == 6 ? 1 : 2, pos = k == 6 ? 1 : k % 2 + 1;
        i_role[k] = dlg_add_button(&f, 2, "", msg_text(role_msgs[k]), 0, 0, in_row, pos,
                                   role_bits[k] == preset ? DLG_F_CHECKED : 0, -1);
        if (role_bits[k] == preset) cur_role = i_role[k];
        if (k % 2 == 1 || k == 6) dlg_add_row_break(&f);
    }
    // Outputs.
    dlg_add_label(&f, msg_text(MSG(3078)), -1, -1);
    dlg_add_row_break(&f);
    int i_list = dlg_add_button(&f, 1, "", msg_text(MSG(3079)), 0, 0, 3, 1, w.show_flags & 2 ? DLG_F_CHECKED : 0, -1);
    int i_text = dlg_add_button(&f, 1, "", msg_text(MSG(3080)), 0, 0, 3, 2, w.show_flags & 1 ? DLG_F_CHECKED : 0, -1);
    int i_break = dlg_add_button(&f, 1, "", msg_text(MSG(3081)), 0, 0, 3, 3, w.show_flags & 4 ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    // Alignment.
    dlg_add_label(&f, msg_text(MSG(3082)), -1, -1);
    dlg_add_row_break(&f);
    int i_left = dlg_add_button(&f, 2, "", msg_text(MSG(3083)), 0, 0, 2, 1, w.align_left ? DLG_F_CHECKED : 0, -1);
    int i_right = dlg_add_button(&f, 2, "", msg_text(MSG(3084)), 0, 0, 2, 2, w.align_left ? 0 : DLG_F_CHECKED, -1);
    int cur_align = w.align_left ? i_left : i_right;
    dlg_add_row_break(&f);
    // Separator.
    dlg_add_label(&f, msg_text(MSG(3085)), -1, -1);
    dlg_add_row_break(&f);
    // Another separator shows as none but stays in w until a separator button is pressed.
    int sep = w.separator == 124 ? 124 : w.separator == 59 ? 59 : 0;
    int i_sep[3];
    const int sep_values[3] = {0, 124, 59};
    const char* sep_texts[3] = {msg_text(MSG(3086)), "|", ";"};
    int cur_sep = -1;
    for (int k = 0; k < 3; k++) {
        i_sep[k] = dlg_add_button(&f, 2, "", sep_texts[k], 0, 0, 3, k + 1, sep == sep_values[k] ? DLG_F_CHECKED : 0, -1);
        if (sep == sep_values[k]) cur_sep = i_sep[k];
    }
    dlg_add_row_break(&f);
    CatDialogEnd end = cat_dialog_end(&f);

    int confirmed = 0;
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        // The handlers below run only for mode 1, and not in rounds that cat_dialog_round has
        // dealt with; those skip cat_dialog_round_end as well.
        if (mode != 1 || cat_dialog_round(&mode, item, value, end)) continue;
        if (item == i_type[0] || item == i_type[1] || item == i_type[2]) {
            int t = item == i_type[0] ? 1 : item == i_type[1] ? 2 : 3;
            w.flags = (w.flags & ~3) | t;
            dlg_switch_radio(f, item, &cur_type);
            // Name, item and mark need text, so a number type takes them away and the buttons go
            // back to no role; count, mass and area stay.
            if (t != 1 && (w.flags & (ATTR_ROLE_NAME | ATTR_ROLE_ITEM | ATTR_ROLE_MARK))) {
                w.flags &= ~(ATTR_ROLE_NAME | ATTR_ROLE_ITEM | ATTR_ROLE_MARK);
                for (int k = 1; k < 7; k++) dlg_set_button(f, 0, i_role[k]);
                dlg_set_button(f, DLG_F_CHECKED, i_role[0]);
                cur_role = i_role[0];
            }
        } else if (std::find(i_role, i_role + 7, item) != i_role + 7) {
            int k = (int)(std::find(i_role, i_role + 7, item) - i_role);
            // The whole field is replaced, so a press leaves at most one role, even if the file
            // held several.
            w.flags = (w.flags & ~ATTR_ROLE_BITS) | role_bits[k];
            if (cur_role >= 0) dlg_set_button(f, 0, cur_role);
            dlg_set_button(f, DLG_F_CHECKED, item);
            cur_role = item;
            if (forces_text(role_bits[k])) {
                w.flags = (w.flags & ~3) | 1;
                dlg_set_button(f, 0, i_type[1]);
                dlg_set_button(f, 0, i_type[2]);
                dlg_set_button(f, DLG_F_CHECKED, i_type[0]);
                cur_type = i_type[0];
            }
        } else if (item == i_list) {
            w.show_flags ^= 2;
            dlg_set_button(f, w.show_flags & 2 ? DLG_F_CHECKED : 0, i_list);
        } else if (item == i_text) {
            w.show_flags ^= 1;
            // A line break is not kept without text output: show_flags 5 becomes 4 by the toggle
            // and then 0.
            if (!(w.show_flags & 1)) w.show_flags &= ~4;
            dlg_set_button(f, w.show_flags & 1 ? DLG_F_CHECKED : 0, i_text);
            dlg_set_button(f, w.show_flags & 4 ? DLG_F_CHECKED : 0, i_break);
        } else if (item == i_break) {
            if (w.show_flags & 1) w.show_flags ^= 4;
            else w.show_flags &= ~4;
            dlg_set_button(f, w.show_flags & 4 ? DLG_F_CHECKED : 0, i_break);
        } else if (item == i_left || item == i_right) {
            w.align_left = item == i_left;
            dlg_switch_radio(f, item, &cur_align);
        } else if (item == i_sep[0] || item == i_sep[1] || item == i_sep[2]) {
            int k = item == i_sep[0] ? 0 : item == i_sep[1] ? 1 : 2;
            w.separator = sep_values[k];
            dlg_switch_radio(f, item, &cur_sep);
        } else if (item == i_name) {
            int m = check_name(text, defs, count, own);
            if (m) cat_show(m);
            else dlg_focus_next_field(f, 1);
        } else if (item == i_lw || item == i_tw) {
            int32_t v;
            DlgField* fl = reinterpret_cast<DlgField*>(dlg_item_at(f, item));
            if (!dlg_parse_int(text, &v, fl ? fl->label : "")) dlg_focus_next_field(f, 1);
        } else if (item == end.ok) {
            char name[DLG_TEXT_SIZE], lw[DLG_TEXT_SIZE], tw[DLG_TEXT_SIZE];
            dlg_get_value(f, nullptr, name, DLG_WHAT_TEXT, i_name);
            dlg_get_value(f, nullptr, lw, DLG_WHAT_TEXT, i_lw);
            dlg_get_value(f, nullptr, tw, DLG_WHAT_TEXT, i_tw);
            int32_t a, b;
            // The checks run one after another, so one press shows one message. Nothing goes into
            // w before the name and both widths have passed, and a and b are both set once the
            // last branch is reached.
            int m = name_taken(name, defs, count, own) ? MSG(2577) : 0;
            if (m) {
                cat_show(m);
            } else if (dlg_parse_int(lw, &a, msg_text(MSG(3067))) || dlg_parse_int(tw, &b, msg_text(MSG(3068)))) {
                // the parser has shown why
            } else if ((m = check_name(name, defs, count, own)) != 0) {
                cat_show(m);
            } else {
                cat_copy_name(w.name, name);
                w.list_width = a;
                w.text_width = b;
                *d = w;
                confirmed = 1;
                mode = 0;
            }
        }
        cat_dialog_round_end(&mode, item, end);
    }
    return confirmed;
}

// ------------------------------------------------------------ command 199

namespace {

// Holds the definitions while the list editor runs. Positions are indexes into defs, and an
// insertion or a move names the entry it comes after, with -1 for the front.
class DefsClient : public ListEditorClient {
public:
    std::vector<AttrDef> defs;
    int count() const override { return (int)defs.size(); }
    std::string line(int i) const override { return attr_def_list_line(defs[i]); }
    int capacity() const override { return ATTR_DEFS_MAX; }
    int full_message() const override { return MSG(2583); }
    bool entry_dialog(ListEditor&, int index, int after) override
    {
        AttrDef d = index >= 0 ? defs[index] : attr_def_new();
        if (!attr_def_dialog(&d, defs.data(), (int)defs.size(), index)) return false;
        if (index >= 0) defs[index] = d;
        else defs.insert(defs.begin() + (after + 1), d);
        return true;
    }
    void remove(int i) override { defs.erase(defs.begin() + i); }
    void move(int from, int after) override
    {
        AttrDef d = defs[from];
        defs.erase(defs.begin() + from);
        // after counts in the list before the removal. In A B C D, moving 1 after 3 erases B and
        // inserts at 3, giving A C D B; moving 3 after 0 inserts at 1, giving A D B C.
        int at = after < from ? after + 1 : after;
        defs.insert(defs.begin() + at, d);
    }
    int save(ListEditor&, bool) override { return attr_defs_write(defs.data(), (int)defs.size()); }
    void add_items_above(ListEditor& ed) override
    {
        dlg_add_label(&ed.form, msg_text(MSG(6544)), -1, -1);
        dlg_add_row_break(&ed.form);
        legend.clear();
        for (int n = MSG_SPAN(6531, 13); n <= 6543; n++) {
            const char* t = msg_text(n);
            legend.insert(legend.end(), t, t + strlen(t) + 1);
        }
        dlg_add_text_list(&ed.form, legend.data(), 60, 8, 0, 13, 0, nullptr, -1);
        dlg_add_row_break(&ed.form);
    }

private:
    // A member and not a local, so the pointer handed to the form stays valid after
    // add_items_above returns. The thirteen legend lines lie in it one after another, each with
    // its NUL.
    std::vector<char> legend;
};

}   // namespace

int attr_defs_edit_cmd()
{
    DefsClient c;
    // attr_defs_load may fill ATTR_DEFS_MAX records, so the buffer has the full size and the first
    // n are taken over; n is 0 for a missing file, which starts an empty list.
    std::vector<AttrDef> all(ATTR_DEFS_MAX);
    int n = attr_defs_load(all.data());
    c.defs.assign(all.begin(), all.begin() + n);
    ListEditorLayout lay;
    lay.list_width = 60;
    lay.list_rows = 11;
    lay.buttons = {{LIST_INSERT, MSG(2532), 1}, {LIST_EDIT, MSG(2533), 1}, {LIST_MOVE, MSG(2552), 1},
                   {LIST_DELETE, MSG(2534), 1}};
    ListEditor ed(c, lay);
    ed.run();
    return 1;
}
