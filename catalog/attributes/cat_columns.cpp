/*
 * Reads and writes the catalogue column file and runs the dialogs that edit it. The command loads
 * the attribute definitions and the file into a list client, and the list editor then works
 * through that client for its rows, entry dialog, header items and saving. Names and kinds are
 * parallel vectors, so an insert, erase or move has to touch both at the same index. Reader and
 * writer share a fixed line order: code page, letter case, extension, split mode, separator, line
 * width, then the columns. A change on one side needs the same change on the other.
 */
#include "catalog/attributes/cat_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/attributes/cat_list_editor.h"
#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

// Header values outside their range fall back to a default instead of failing the read. The result
// is assigned only at the very end, so after a 0 the caller's set is as it was.
int cat_columns_read(ColumnSet* out, int quiet)
{
    CatReaderSave saved;
    con_locate_file(cat_columns_file, con_path_buf, 1);
    char path[SYS_DIR_SIZE];
    // con_path_buf is a global that cat_read_begin fills too; the copy keeps the path for the
    // messages below.
    snprintf(path, sizeof path, "%s", con_path_buf);
    int fd = cat_read_path(path, 8192, &saved);
    if (fd < 0) {
        if (!quiet) cat_show_path(MSG(5665), path);
        return 0;
    }
    ColumnSet s;
    char line[CON_LINE_SIZE], field[CON_LINE_SIZE];
    int pos;
    // Each call consumes one line, so the order of the calls is the order of the file.
    auto next_int = [&](int32_t* v) {
        con_read_line(1, fd, line);
        pos = 0;
        con_field_int(line, &pos, ';', v);
    };
    next_int(&s.code_page);
    if (s.code_page < 0 || s.code_page > 2) s.code_page = 0;
    next_int(&s.letter_case);
    if (s.letter_case < 0 || s.letter_case > 2) s.letter_case = 0;
    con_read_line(1, fd, line);
    snprintf(field, sizeof field, "%s", con_error ? "" : con_line_text(line));
    field[40] = 0;
    // The writer puts "*" where there is no extension, so a leading '*' reads back as empty.
    s.extension = field[0] == '*' ? "" : field;
    next_int(&s.split_mode);
    if (s.split_mode < 0 || s.split_mode > 1) s.split_mode = 1;
    con_read_line(1, fd, line);
    // The separator line as con_text_line writes it; a line ";" alone is the
    // separator ';' itself, as files have always had it.
    s.separator = line[0] == ';' && line[1] ? line[1] : line[0];
    // A file split by a separator carries 0 here, which is kept and later shown as an empty width
    // field.
    next_int(&s.line_width);
    if (s.line_width < 0) s.line_width = 1;
    // An error already raised in the header skips the loop, and one raised while a column is read
    // leaves before the push, so a half-read column is not added.
    while (!con_error) {
        con_read_line(1, fd, line);
        pos = 0;
        const char* text = con_line_text(line);
        con_field_text(text, &pos, ';', field);
        // A kind the field reader leaves unset stays -1 and becomes 0 in the range check below.
        int32_t kind = -1;
        con_field_int(text, &pos, ';', &kind);
        if (con_error) break;
        if (kind < 0 || kind > 3) kind = 0;
        field[CAT_NAME_MAX] = 0;
        s.names.push_back(field);
        s.kinds.push_back(kind);
    }
    // This clears con_error, so the tests of it have to come before this call.
    cat_read_end(fd, saved);
    // The quiet flag has no effect here: a file that exists but yields no column is reported to
    // the user in either case.
    if (s.names.empty()) {
        cat_show_path(MSG(5666), path);
        return 0;
    }
    *out = s;
    return 1;
}

// With code page 1, letter case 0, no extension and separator '|' the header holds the values 1,
// 0, *, 1, | and 0; a column A of kind 2 follows as "A;2". A failed start and a failed end both
// reach the message at the bottom.
int cat_columns_write(const ColumnSet& s, int second_comment)
{
    char path[SYS_DIR_SIZE];
    snprintf(path, sizeof path, "%s", con_user_path(cat_columns_file));
    // The reader refuses a file without columns, so an empty set is stored as no file at all.
    if (s.names.empty()) return cat_remove_file(path);
    if (cat_text_begin(path) == 0) {
        con_write_msg_line(MSG(5675));
        con_write_msg_line(second_comment == 5676 ? MSG(5676) : MSG(5691));
        for (int n = MSG_SPAN(5677, 4); n <= 5680; n++) con_write_msg_line(n);
        con_write_line("#");
        con_write_msg_line(MSG(5681));
        fio_text_newline(fio_out_fd, 0);
        con_write_fmt("%d", s.code_page);
        con_write_fmt("%d", s.letter_case);
        con_write_text_line(s.extension.empty() ? "*" : s.extension.c_str());
        con_write_line(s.split_mode ? "1" : "0");
        // The reader takes a separator line and a width line in both modes, so the unused one gets
        // a filler: 0 for the width here, N for the separator in the other branch.
        if (s.split_mode) {
            // A lone ';' reads as the separator ';' itself.
            char sep[2] = {s.separator, 0};
            if (s.separator == ';') con_write_line(sep);
            else con_write_text_line(sep);
            con_write_line("0");
        } else {
            con_write_line("N");
            con_write_fmt("%d", s.line_width);
        }
        fio_text_newline(fio_out_fd, 0);
        for (int i = 0; i < s.count(); i++)
            con_write_text_line((s.names[i] + ";" + std::to_string(s.kinds[i])).c_str());
        fio_text_newline(fio_out_fd, 0);
        if (cat_text_end(path) == 0) return 0;
    }
    cat_show_path(MSG(5674), path);
    return -1;
}

namespace {

// Only the display changes; the set and the file keep the bracketed form.
std::string shown_name(const std::string& name)
{
    if (name == "<i>") return msg_text(MSG(5689));
    if (name == "<o>") return msg_text(MSG(5709));
    return name;
}

}   // namespace

// The name is padded or cut to 40 characters, so the kinds line up in one column: "WIDTH" gets 35
// blanks of padding, then a blank and the kind.
std::string cat_column_list_line(const std::string& name, int kind)
{
    char line[64];
    snprintf(line, sizeof line, "%-40.40s %d", shown_name(name).c_str(), kind);
    return line;
}

// ------------------------------------------------------------ one column

namespace {

// Edits copies of the name and kind and hands them back only when OK passes its checks, so leaving
// by Back or Cancel changes nothing for the caller.
int column_dialog(std::string* name, int32_t* kind, const AttrDef* defs, int count)
{
    std::vector<char> list;
    int width = 40;
    for (int i = 0; i < count; i++) {
        // The + 1 takes the terminating NUL along, which separates the list entries: A and BC
        // become A, NUL, B, C, NUL.
        list.insert(list.end(), defs[i].name, defs[i].name + strlen(defs[i].name) + 1);
        width = std::max(width, (int)strlen(defs[i].name));
    }
    if (width > 60) width = 60;
    std::string nm = *name;
    int32_t k = *kind;
    auto current = [&]() { return nm.empty() ? std::string("?") : shown_name(nm); };
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    int i_label = dlg_add_label(&f, msg_text(MSG(5688)), -1, -1);
    int i_name = dlg_add_label(&f, current().c_str(), 35, -1);
    dlg_attach_label(&f, i_name, i_label);
    dlg_add_row_break(&f);
    int i_list = dlg_add_choice_list(&f, list.data(), msg_text(MSG(5684)), width, 8, 0, count, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int i_in = dlg_add_button(&f, 3, msg_text(MSG(5685)), "", 0, 0, 2, 1, 0, -1);
    int i_out = dlg_add_button(&f, 3, msg_text(MSG(5708)), "", 0, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    // The index in this array is the kind that gets stored, so the order matters: kind 0 shows
    // message 5687 and kind 1 shows 5686.
    const int kind_msgs[4] = {MSG(5687), MSG(5686), MSG(5706), MSG(5707)};
    int i_kind[4], cur = -1;
    for (int j = 0; j < 4; j++) {
        i_kind[j] = dlg_add_button(&f, 2, "", msg_text(kind_msgs[j]), 0, 0, 4, j + 1, j == k ? DLG_F_CHECKED : 0, -1);
        if (j == k) cur = i_kind[j];
    }
    dlg_add_row_break(&f);
    CatDialogEnd end = cat_dialog_end(&f);
    int confirmed = 0, mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || cat_dialog_round(&mode, item, value, end)) continue;
        bool renamed = false;
        if (item == i_list && value >= 0 && value < count) {
            nm = defs[value].name, renamed = true;
        } else if (item == i_in) {
            nm = "<i>", renamed = true;
        } else if (item == i_out) {
            nm = "<o>", renamed = true;
        } else if (item == end.ok) {
            // A name borne by two definitions is ambiguous, so it is refused and cleared: with
            // definitions A, B, A, choosing A counts 2. A count of 0 passes, which lets through
            // "<i>", "<o>" and a name from the file that has no definition now.
            int bearers = 0;
            for (int i = 0; i < count; i++) bearers += nm == defs[i].name;
            if (nm.empty()) {
                cat_show(MSG(5690));
            } else if (bearers > 1) {
                cat_show(MSG(5697));
                nm.clear(), renamed = true;
            } else {
                *name = nm;
                *kind = k;
                confirmed = 1;
                mode = 0;
            }
        } else {
            for (int j = 0; j < 4; j++)
                if (item == i_kind[j]) k = j, dlg_switch_radio(f, item, &cur);
        }
        // Passing i_name instead of -1 addresses the label already in the form, so the shown name
        // follows the choice.
        if (renamed) dlg_add_label(&f, current().c_str(), 35, i_name);
        cat_dialog_round_end(&mode, item, end);
    }
    return confirmed;
}

// An empty extension passes. '*' has to be refused because the file uses it as the mark for none.
bool bad_extension(const char* e)
{
    return strpbrk(e, " */<=>?@[\\]") != nullptr;
}

// Holds the set being edited and answers the list editor's calls. Radio buttons and list changes
// go into the set at once, while text typed into the three fields stays in the form until
// header_step takes it over.
class ColumnsClient : public ListEditorClient {
public:
    ColumnSet set;
    std::vector<AttrDef> defs;
    int i_case[3] = {-1, -1, -1}, i_split[2] = {-1, -1}, i_sep = -1, i_width = -1, i_ext = -1;
    int cur_case = -1, cur_split = -1;

    int count() const override { return set.count(); }
    std::string line(int i) const override { return cat_column_list_line(set.names[i], set.kinds[i]); }
    // A file of more columns than the editor's list is edited whole.
    int capacity() const override { return std::max((int)CAT_COLUMNS_MAX, loaded); }
    // Set by the command after the read: a file of 300 columns gives a capacity of 300, one of 10
    // leaves it at 256.
    int loaded = 0;
    int full_message() const override { return MSG(2586); }
    // A negative index means a new column, inserted behind position after; with after at -1 it
    // becomes the first. False leaves the set untouched.
    bool entry_dialog(ListEditor&, int index, int after) override
    {
        std::string nm = index >= 0 ? set.names[index] : "";
        int32_t k = index >= 0 ? set.kinds[index] : 0;
        if (!column_dialog(&nm, &k, defs.data(), (int)defs.size())) return false;
        if (index >= 0) {
            set.names[index] = nm, set.kinds[index] = k;
        } else {
            set.names.insert(set.names.begin() + (after + 1), nm);
            set.kinds.insert(set.kinds.begin() + (after + 1), k);
        }
        return true;
    }
    void remove(int i) override
    {
        set.names.erase(set.names.begin() + i);
        set.kinds.erase(set.kinds.begin() + i);
    }
    void move(int from, int after) override
    {
        std::string n = set.names[from];
        int32_t k = set.kinds[from];
        remove(from);
        // Removing the entry shifts those behind it down by one. In A B C D E, moving 1 after 3
        // removes B and inserts at 3, giving A C D B E; moving 3 after 0 inserts at 1, giving A D
        // B C E.
        int at = after < from ? after + 1 : after;
        set.names.insert(set.names.begin() + at, n);
        set.kinds.insert(set.kinds.begin() + at, k);
    }
    // On leaving, the set is written as it stands, without taking the text fields; the save button
    // goes through their checks first.
    int save(ListEditor& ed, bool on_leave) override
    {
        if (on_leave) return cat_columns_write(set, MSG(5676));
        return header_step(ed, true, true, true) ? 0 : -1;
    }
    void add_items_above(ListEditor& ed) override
    {
        // The add calls take the address of the form pointer, so working through ed.form itself
        // keeps the editor's pointer current.
        DialogForm** f = &ed.form;
        dlg_add_label(f, msg_text(MSG(5702)), -1, -1);
        dlg_add_row_break(f);
        const int case_msgs[3] = {MSG(5703), MSG(5704), MSG(5705)};
        for (int j = 0; j < 3; j++) {
            i_case[j] = dlg_add_button(f, 2, "", msg_text(case_msgs[j]), 0, 0, 3, j + 1,
                                       set.letter_case == j ? DLG_F_CHECKED : 0, -1);
            if (set.letter_case == j) cur_case = i_case[j];
        }
        dlg_add_row_break(f);
        i_split[0] = dlg_add_button(f, 2, "", msg_text(MSG(5670)), 0, 0, 2, 1, set.split_mode == 0 ? DLG_F_CHECKED : 0, -1);
        i_split[1] = dlg_add_button(f, 2, "", msg_text(MSG(5669)), 0, 0, 2, 2, set.split_mode == 1 ? DLG_F_CHECKED : 0, -1);
        cur_split = i_split[set.split_mode ? 1 : 0];
        dlg_add_row_break(f);
        // Both fields are in the form in either mode and the unused one is disabled, so own_item
        // can switch between them without rebuilding the dialog.
        i_sep = dlg_add_field(f, msg_text(MSG(5671)), sep_text().c_str(), 6, 0, 3, 1, set.split_mode ? 0 : DLG_F_DISABLED, -1);
        i_width = dlg_add_field(f, msg_text(MSG(5672)), width_text().c_str(), 6, 0, 3, 2,
                                set.split_mode ? DLG_F_DISABLED : 0, -1);
        i_ext = dlg_add_field(f, msg_text(MSG(5673)), set.extension.c_str(), 6, 0, 3, 3, 0, -1);
        dlg_add_row_break(f);
    }
    bool own_item(ListEditor& ed, int item, int, const char*) override
    {
        for (int j = 0; j < 3; j++)
            if (item == i_case[j]) {
                set.letter_case = j;
                dlg_switch_radio(ed.form, item, &cur_case);
                ed.modified = true;
                return true;
            }
        for (int j = 0; j < 2; j++)
            if (item == i_split[j]) {
                set.split_mode = j;
                dlg_switch_radio(ed.form, item, &cur_split);
                dlg_set_item_flags(ed.form, i_width, j ? DLG_F_DISABLED : 0);
                dlg_set_item_flags(ed.form, i_sep, j ? 0 : DLG_F_DISABLED);
                ed.modified = true;
                return true;
            }
        if (item == i_ext || item == i_sep || item == i_width) {
            // A field that fires is checked and the whole set written at once, which is why a
            // success clears the modified mark.
            if (header_step(ed, item == i_ext, item == i_sep, item == i_width)) ed.modified = false;
            return true;
        }
        return false;
    }
    bool cancel(ListEditor& ed) override
    {
        form_ = ed.form;
        // Text typed but not yet taken over counts as a change too, so it is compared with what
        // the set would show.
        if (field(i_ext) != set.extension || field(i_sep) != sep_text() || field(i_width) != width_text())
            ed.modified = true;
        if (ed.modified) {
            uint8_t yes = 1;
            dlg_ask_yes_no(1, &yes, msg_text(MSG(2537)));
            // sys_go_on is cleared when the question was left unanswered. A step back returns to
            // the editor; a break goes on to leave without saving.
            if (!sys_go_on) {
                if (cat_take_back()) {
                    return true;   // a step back keeps the editor open
                }
            } else if (yes) {
                header_step(ed, true, true, true);
            }
        }
        ed.modified = false;   // the question is not asked again
        sys_go_on = 0;
        inp_break = 1;
        return true;
    }

private:
    DialogForm* form_ = nullptr;
    std::string field(int i) const
    {
        char t[DLG_TEXT_SIZE] = "";
        if (form_) dlg_get_value(form_, nullptr, t, DLG_WHAT_TEXT, i);
        return t;
    }
    std::string sep_text() const { return set.split_mode ? std::string(1, set.separator) : ""; }
    std::string width_text() const { return set.line_width ? std::to_string(set.line_width) : ""; }

    // The checks of the header fields and the write: true when written.
    bool header_step(ListEditor& ed, bool ext, bool sep, bool width)
    {
        form_ = ed.form;
        // With all three flags this is a full save; with one, only that field is taken. The width
        // is the exception: it is checked in every call while split_mode is 0.
        bool save_all = ext && sep && width;
        if (ext || save_all) {
            std::string e = field(i_ext);
            if (bad_extension(e.c_str()) || e.size() > 40) {
                cat_show(MSG(5696));
                return false;
            }
            set.extension = e;
        }
        if (sep || save_all) {
            std::string t = field(i_sep);
            char c = t.empty() ? 0 : t[0];
            if (set.split_mode == 1) {
                // Only the first character counts, so "||" gives '|'. 'N' is the filler written
                // for fixed width, and the comparison with '!' turns away an empty field, blanks
                // and control characters.
                if (c == 'N' || c < '!' || c == '#') {
                    cat_show(MSG(5682));
                    return false;
                }
                set.separator = c;
            }
        }
        if (set.split_mode == 0) {
            std::string t = field(i_width);
            int32_t v;
            if (dlg_parse_int(t.c_str(), &v, msg_text(MSG(5672))) != 0 || v < 4 || v > 1000) {
                // When the number dialog itself has cleared sys_go_on, no second message follows.
                if (sys_go_on) cat_show(MSG(5683));
                return false;
            }
            set.line_width = v;
            // Writes the parsed number back into the field, so that the comparison in cancel finds
            // the same text. The call may change the form pointer, hence the new copy in form_.
            dlg_add_field(&ed.form, nullptr, std::to_string(v).c_str(), 0, 0, 0, 0, 0, i_width);
            form_ = ed.form;
        }
        return cat_columns_write(set, MSG(5691)) == 0;
    }
};

}   // namespace

int cat_columns_edit_cmd()
{
    ColumnsClient c;
    // The loader fills a plain array, so room for the maximum is made first and cut to the real
    // count afterwards.
    c.defs.resize(ATTR_DEFS_MAX);
    int n = attr_defs_load(c.defs.data());
    if (n == 0) {
        cat_show(MSG(5667));
        return 0;
    }
    c.defs.resize(n);
    ColumnSet s;
    // Without a usable file the editor starts from the defaults of ColumnSet: separator '|', code
    // page 1 and no columns.
    if (cat_columns_read(&s, 1)) {
        c.set = s;
        c.loaded = s.count();
    }
    ListEditorLayout lay;
    lay.list_width = 45;
    lay.list_rows = 8;
    lay.status_width = 45;
    lay.list_title = msg_text(MSG(5668));
    lay.buttons = {{LIST_INSERT, MSG(2532), 1}, {LIST_EDIT, MSG(2533), 1}, {LIST_MOVE, MSG(2552), 1},
                   {LIST_DELETE, MSG(2534), 1}};
    ListEditor ed(c, lay);
    ed.run();
    return 1;
}
