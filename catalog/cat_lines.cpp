/*
 * Turns catalogue items into lines of text for the dialog list, for a text file and for a printed
 * list. One routine builds the line in all three cases, choosing between fixed columns and running
 * values by the mode and the view settings. List rows carry two mark bytes in front of the text,
 * and the marking code changes these bytes in the finished rows and redraws the list. That works
 * only while the rows still match the visible items one for one, in the same order. The file and
 * print routines open an output, write line by line and close it, also when sys_go_on stops them
 * early.
 */
#include "catalog/cat_lines.h"

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/cat_buffer.h"
#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "ui/dlg.h"
#include "ui/dlg_macro.h"
#include "ui/inp_state.h"

// Raised only around the redraw in cat_list_marks, where dlg_macro_host is given its address; 0 at
// other times.
uint8_t cat_hide_rows;

namespace {

enum {
    LIST_COLUMNS_LIMIT = 158,
    FILE_COLUMNS_LIMIT = 384,
    RUNNING_LIMIT = 180,
    CELL_MAX = 178,
    NAME_FIELD_MAX = 79,
    PRINT_LINE_MAX = 254,
    TEXT_LINE_MAX = 511,
};

std::string name_column(const char* item, int has_children)
{
    const char* name = cat_item_name(item);
    if (!cat_view_opt2) name = cat_after_backslash(name);
    std::string shown = has_children ? std::string("|") + name : std::string(name);
    int level = cat_item_level(item);
    if (level < 0) level = 0;
    int w = cat_view_rows;
    // Indentation takes two columns a level but must leave four for the name: with w = 20, level
    // 10 would need 24, so it is drawn as level 8 with 16 spaces. A w below 4 can give a negative
    // level, hence the second test.
    if (w > 0 && w < 2 * level + 4) level = (w - 4) / 2;
    if (level < 0) level = 0;
    if (level > 250) level = 250;
    std::string field(2 * (size_t)level, ' ');
    field += shown;
    if (field.size() > NAME_FIELD_MAX) field.resize(NAME_FIELD_MAX);
    size_t n = field.size();
    if (w < 0) {
        if (n < 23) field.resize(24, '.');
    } else if (w > 0) {
        // Both branches end at w + 1 characters, cut with '@' or filled with dots, so whatever
        // follows lines up. With w = 10, "BOLT" at level 1 becomes two spaces, the name and five
        // dots.
        if (n > (size_t)w) {
            field.resize((size_t)w);
            field += '@';
        } else {
            field.resize((size_t)w + 1, '.');
        }
    }
    return field + "..";
}

// The cut applies to text values; numbers are formatted into the small buffer and returned whole.
std::string value_text(const char* v, size_t cut)
{
    char buf[64];
    if (cat_value_type(v) == 1) {
        std::string t = cat_value_data(v);
        if (t.size() > cut) t.resize(cut);
        return t;
    }
    cat_value_text(v, buf, sizeof buf);
    return buf;
}

const AttrDef* def_of(const char* name, const AttrDef* defs, int n)
{
    for (int i = 0; i < n; i++)
        if (!std::strcmp(defs[i].name, name)) return &defs[i];
    return nullptr;
}

// A '@' counts as blank too, since a column cut to nothing but spaces still carries that mark.
bool blank_line(const std::string& s)
{
    for (char c : s)
        if (c != ' ' && c != '@') return false;
    return true;
}

// Has the item at offset p children (the next item deeper)?
bool has_children_at(const char* items, int32_t p, int32_t used)
{
    int32_t next = p + cat_item_len(items + p);
    return next < used && cat_item_level(items + next) > cat_item_level(items + p);
}

int32_t used_of(const char* items, int32_t count) { return cat_item_offset(items, count); }

}   // namespace

std::string cat_item_line(const char* item, const AttrDef* defs, int n_defs, int text_mode, int has_children)
{
    std::string line;
    const bool file = text_mode == CAT_LINE_FILE;
    // A file line is laid out in columns whatever the view settings say; the list and the print
    // follow cat_view_opt1.
    bool columns = file || cat_view_opt1;
    size_t limit = file ? FILE_COLUMNS_LIMIT : columns ? LIST_COLUMNS_LIMIT : RUNNING_LIMIT;
    if (!file && cat_view_opt3) line = name_column(item, has_children);
    // The last four bytes of an item are the zero word that closes its values.
    const char* end = item + cat_item_len(item) - 4;
    if (!columns && text_mode == CAT_LINE_PRINT) {
        // Every listed column in its place, an empty value as an empty
        // field: the n-th field of every row is the same attribute.
        for (int k = 0; k < n_defs; k++) {
            if (!(defs[k].show_flags & 2)) continue;
            const char* v = cat_find_value(item, defs[k].name);
            std::string t = (v ? value_text(v, RUNNING_LIMIT) : std::string()) + "; ";
            if (line.size() + t.size() <= PRINT_LINE_MAX) line += t;
        }
        return line;
    }
    if (!columns) {
        for (const char* v = cat_item_values(item); v < end && cat_value_len(v) > 0; v += cat_value_len(v)) {
            const AttrDef* d = def_of(cat_value_name(v), defs, n_defs);
            if (!d || !(d->show_flags & 2)) continue;
            std::string t = value_text(v, RUNNING_LIMIT) + "; ";
            // A value that does not fit is left out whole and the loop goes on, so a shorter one
            // after it may still be added. Values come in the item's own order here, not in that
            // of defs.
            if (line.size() + t.size() < RUNNING_LIMIT) line += t;
        }
        return line;
    }
    // The show flags hold separate bits for the two outputs, so an attribute can appear in the
    // file, in the list, in both or in neither.
    int bit = file ? 1 : 2;
    for (int k = 0; k < n_defs; k++) {
        const AttrDef& d = defs[k];
        if (!(d.show_flags & bit)) continue;
        int w = file ? d.text_width : d.list_width;
        // The width comes from the definition, so it is brought into 0 to CELL_MAX before it is
        // used as a size.
        if (w > CELL_MAX) w = CELL_MAX;
        if (w < 0) w = 0;
        std::string cell((size_t)w, ' ');
        bool cut = false;
        if (const char* v = cat_find_value(item, d.name)) {
            std::string t = value_text(v, CELL_MAX);
            if (t.size() > (size_t)w) {
                t.resize((size_t)w);
                cut = true;
            }
            size_t pad = (size_t)w - t.size();
            // With width 6 and align_left 0, the value 42 becomes four spaces and "42". A missing
            // value leaves the cell blank, so later columns keep their place.
            cell = d.align_left == 0 ? std::string(pad, ' ') + t : t + std::string(pad, ' ');
        }
        // Each cell gets one more character: in a file the separator if it is printable, otherwise
        // a space; in the list '@' when the value was cut.
        if (file) cell += d.separator >= 33 && d.separator <= 126 ? (char)d.separator : ' ';
        else cell += cut ? '@' : ' ';
        if (line.size() + cell.size() < limit) line += cell;
        // This byte stands for a line break after the column; cat_write_text splits the line
        // there.
        if (file && (d.show_flags & 4)) line += '\1';
    }
    // Without the name column, an item with no values to show would be an empty row, so its name
    // stands in for them.
    if (!file && !cat_view_opt3 && blank_line(line)) {
        std::string name = cat_item_name(item);
        if (name.size() > 80) name.resize(80);
        line = "? " + name;
    }
    return line;
}

void cat_item_line(char* out, const char* item, const AttrDef* defs, int n_defs, int text_mode, int has_children)
{
    std::snprintf(out, CAT_LINE_SIZE, "%s", cat_item_line(item, defs, n_defs, text_mode, has_children).c_str());
}

char* cat_list_rows(int32_t* rows, int32_t count, const char* items, const AttrDef* defs, int n_defs)
{
    char* out = nullptr;
    *rows = 0;
    // At least one character is kept, so that line.back() below has something to overwrite.
    size_t width = cat_view_width > 1 ? (size_t)cat_view_width - 1 : 1;
    int32_t used = used_of(items, count);
    int32_t p = 0;
    std::string row;
    for (int32_t i = 0; i < count && sys_go_on; i++, p += cat_item_len(items + p)) {
        const char* it = items + p;
        int32_t flags = cat_item_flags(it);
        if (flags & CAT_HIDDEN) continue;
        std::string line = cat_item_line(it, defs, n_defs, 0, has_children_at(items, p, used));
        if (line.size() > width) {
            line.resize(width);
            line.back() = '@';
        }
        int low = flags & 0xFF;
        // The two mark bytes are 2 for marked and 1 for unmarked. Neither may be 0, because a zero
        // byte would end the row's string.
        row.assign(1, (char)(low == 1 || low == 4 ? 2 : 1));
        row += (char)(low == 2 ? 2 : 1);
        row += line;
        dlg_strlist_add_big(&out, *rows > 0, row.c_str());
        ++*rows;
    }
    // The dialog still gets a row to show when nothing is visible, but *rows stays 0, so the
    // caller can tell it from an item.
    if (*rows == 0) dlg_strlist_add_big(&out, 0, "\1\1 ");
    return out;
}

namespace {
// The list selection seen at the last marking call, or -1 once a clearing call has used it.
int32_t remembered_selection = -1;
}

void cat_list_marks(int32_t first, int32_t last, int mode, DialogForm* form, int visible_rows, char* row_list,
                    int list_index, int32_t count, char* items)
{
    // Rows of the listed items with their levels.
    std::vector<int32_t> level_of;
    std::vector<int32_t> offset_of;
    int32_t first_row = -1, last_row = -1;
    if (items) {
        level_of.reserve((size_t)count);
        int32_t p = 0;
        for (int32_t i = 0; i < count; i++, p += cat_item_len(items + p)) {
            // Hidden items are left out just as in cat_list_rows, so an index in level_of is also
            // a row number. If first or last is hidden, its row stays -1.
            if (cat_item_flags(items + p) & CAT_HIDDEN) continue;
            if (i == first) first_row = (int32_t)level_of.size();
            if (i == last) last_row = (int32_t)level_of.size();
            level_of.push_back(cat_item_level(items + p));
            offset_of.push_back(p);
        }
    }
    int32_t n_rows = (int32_t)level_of.size();
    std::vector<char*> row;
    row.reserve((size_t)n_rows);
    // The rows are strings laid end to end. Stopping at n_rows keeps the walk from running past
    // the last of them.
    for (char* r = row_list; row_list && (int32_t)row.size() < n_rows; r += std::strlen(r) + 1) row.push_back(r);
    int32_t L = first_row >= 0 ? level_of[(size_t)first_row] : 0;

    // The list's selection (its state) and its first visible row.
    int32_t sel = -1, top = 0;
    DlgChoiceList* c = form && list_index >= 0 ? reinterpret_cast<DlgChoiceList*>(dlg_item_at(form, list_index))
                                               : nullptr;
    if (c) sel = c->l.h.state, top = c->l.top;
    bool changed = false;
    if (mode == 0) {
        // Clearing compares the selection with the one remembered when the marks were set, then
        // forgets it.
        changed = sel != remembered_selection;
        remembered_selection = -1;
    } else {
        remembered_selection = sel;
    }

    auto mark = [&](int32_t r, int which) {
        if (r >= 0 && r < n_rows && row[(size_t)r][0]) row[(size_t)r][which] = 2;
    };
    if (mode == 0) {
        int32_t p = 0;
        for (int32_t i = 0; items && i < count; i++, p += cat_item_len(items + p))
            cat_set_word(items + p + 8, cat_item_flags(items + p) & ~0xFF);
        // Clearing goes in two steps: a marked 2 becomes 3, and a 3 left from an earlier clearing
        // becomes 1.
        for (char* r : row)
            for (int k = 0; k < 2 && r[k]; k++) r[k] = r[k] == 2 ? 3 : r[k] == 3 ? 1 : r[k];
    } else {
        std::vector<bool> marked((size_t)n_rows, false);
        auto set = [&](int32_t r, int which) {
            mark(r, which);
            if (r >= 0 && r < n_rows) marked[(size_t)r] = true;
        };
        if (first_row >= 0) {
            // Modes 1 and 4 mark the item and its subtree, in the first or second byte. Mode 3
            // marks items of the same level from here down to the next shallower one, mode 2 this
            // item alone, and mode 8 every row from first to last. With levels 1, 2, 2, 1, 0, mode
            // 3 on the first row marks rows 0 and 3.
            if (mode == 1 || mode == 4) {
                set(first_row, mode == 1 ? 0 : 1);
                for (int32_t r = first_row + 1; r < n_rows && level_of[(size_t)r] > L; r++) set(r, mode == 1 ? 0 : 1);
            } else if (mode == 3) {
                for (int32_t r = first_row; r < n_rows && level_of[(size_t)r] >= L; r++)
                    if (level_of[(size_t)r] == L) set(r, 0);
            } else if (mode == 2) {
                set(first_row, 1);
            } else if (mode == 8 && last_row >= first_row) {
                for (int32_t r = first_row; r <= last_row; r++) set(r, 0);
            }
        }
        // Rows still at 3 from the last clearing and not marked this time go back to unmarked.
        // Mode 8 leaves them as they are.
        if (mode >= 1 && mode <= 4)
            for (int32_t r = 0; r < n_rows; r++) {
                char* t = row[(size_t)r];
                if (!marked[(size_t)r] && t[0] && (t[0] == 3 || t[1] == 3)) t[0] = t[1] = 1;
            }
    }
    if (!c) return;
    dlg_macro_host.hide_rows = &cat_hide_rows;
    cat_hide_rows = !(mode == 0 && changed);
    char title[40];
    // The title is copied first, because c points into the very list item that the next call fills
    // again. Passing top keeps the list scrolled where it was.
    std::snprintf(title, sizeof title, "%s", c->title);
    dlg_add_choice_list(&form, row_list, title, 0, visible_rows, top, n_rows ? n_rows : 1, 3, 1, 1, list_index);
    dlg_show_modeless(form);
    cat_hide_rows = 0;
}

int cat_write_text(int32_t first, int32_t end, const char* items, const char* file_name, const AttrDef* defs,
                   int n_defs)
{
    if (cat_text_begin(file_name) != 0) {
        cat_show_path(MSG(2617), file_name);
        return -1;
    }
    // A negative first selects nothing: the loop does not run, and the file is opened and closed
    // without a line.
    if (first < 0) first = end;
    int32_t p = first < end ? cat_item_offset(items, first) : 0;
    int32_t v = first < end ? cat_item_level(items + p) : 0;
    for (int32_t i = first; i < end && sys_go_on; i++, p += cat_item_len(items + p)) {
        const char* it = items + p;
        int32_t level = cat_item_level(it);
        // Writes only items on the level of the first. A shallower item ends the group, while
        // deeper and hidden ones are skipped: with levels 1, 2, 2, 1, 0 the first and fourth are
        // written.
        if (level < v) break;
        if (level != v || (cat_item_flags(it) & CAT_HIDDEN)) continue;
        std::string line = cat_item_line(it, defs, n_defs, 1, 0);
        if (line.size() > TEXT_LINE_MAX) line.resize(TEXT_LINE_MAX);
        size_t at = 0;
        for (;;) {
            size_t brk = line.find('\1', at);
            if (brk == std::string::npos) {
                // A break at the very end adds no empty line, but two breaks in a row do give one
                // in between.
                if (at < line.size()) con_write_line(line.substr(at).c_str());
                break;
            }
            con_write_line(line.substr(at, brk - at).c_str());
            at = brk + 1;
        }
    }
    if (cat_text_close(file_name) != 0) {
        cat_show_path(MSG(2617), file_name);
        return -1;
    }
    return 0;
}

int cat_print_list_to(const char* path, int32_t count, const char* items, const AttrDef* defs, int n_defs)
{
    if (cat_text_begin(path) != 0) {
        cat_show_path(MSG(2617), path);
        return -1;
    }
    int32_t used = used_of(items, count);
    int32_t p = 0;
    for (int32_t i = 0; i < count && sys_go_on; i++, p += cat_item_len(items + p)) {
        const char* it = items + p;
        if (cat_item_flags(it) & CAT_HIDDEN) continue;
        std::string line = cat_item_line(it, defs, n_defs, CAT_LINE_PRINT, has_children_at(items, p, used));
        if (line.size() > PRINT_LINE_MAX) {
            line.resize(PRINT_LINE_MAX);
            line.back() = '@';
        }
        // The conversion works in place on this copy of the line, so the item's own text is not
        // affected.
        util_to_display_cp(line.data());
        con_write_line(line.c_str());
    }
    fio_text_newline(fio_out_fd, 0);
    if (cat_text_end(path) != 0) {
        cat_show_path(MSG(2617), path);
        return -1;
    }
    return 0;
}

int cat_print_list(int32_t count, const char* items, const AttrDef* defs, int n_defs)
{
    // Declared outside the loop, so the form comes back with the typed name when the user declines
    // to overwrite a file.
    char name[256] = "";
    for (;;) {
        DialogForm* f = dlg_new(msg_text(MSG(2852)));
        dlg_add_label(&f, msg_text(MSG(6118)), -1, -1);
        int i_name = dlg_add_field(&f, "", name, 30, 0, 0, 0, 2, -1);
        dlg_add_row_break(&f);
        CatDialogEnd b = cat_dialog_end(&f);
        int mode = 2, item = 0, value = 0;
        char text[512];
        bool ok = false;
        while (dlg_run(&mode, f, &item, &value, text)) {
            if (cat_dialog_round(&mode, item, value, b)) continue;
            if (item == i_name) {
                dlg_set_item_flags(f, b.ok, 2);
            } else if (item == b.ok) {
                dlg_get_value(f, nullptr, name, DLG_WHAT_TEXT, i_name);
                // Trimming comes before the test, so a name of spaces alone is refused as empty.
                cat_trim_right(name);
                if (!name[0]) {
                    cat_show(MSG(6121));
                } else {
                    ok = true;
                    mode = 0;
                }
            }
            cat_dialog_round_end(&mode, item, b);
        }
        if (!ok) return 0;
        if (_access(name, 0) == 0) {
            uint8_t yes = 0;
            dlg_ask_yes_no(0, &yes, cat_msg(MSG(2432), name).c_str());
            // When the program is stopping, the answer is not used; without this test the loop
            // would open the form again.
            if (!sys_go_on) return 0;
            if (!yes) continue;
        }
        return cat_print_list_to(name, count, items, defs, n_defs) == 0 ? 1 : 0;
    }
}
