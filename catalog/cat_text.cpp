/*
 * Writes a catalogue as lines of text and reads such lines back into items, both steered by the
 * same column set. Export turns each item into one line, field by field, and collects reports on
 * missing and cut values, which are shown after the file is written. Import reads the whole file,
 * splits its lines into fields, gives each column a role and builds new items in a fresh buffer,
 * which replaces the caller's block only when it holds at least one item. The quoting on export
 * and the field reader on import are two halves of one format and must change together.
 */
#include "catalog/cat_text.h"

#include <io.h>

#include <cstdio>
#include <cstring>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_columns.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_records.h"
#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_paths.h"
#include "core/util_text.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"

namespace {

// "txt" and ".txt" both give ".txt"; an empty setting stays empty, so no lone dot is added to
// names.
std::string extension_text(const ColumnSet& set)
{
    if (set.extension.empty()) return "";
    return set.extension[0] == '.' ? set.extension : "." + set.extension;
}

// The name with the extension text behind it unless it ends in it already.
std::string with_extension(const std::string& name, const std::string& ext)
{
    // Only the part from the last dot is compared, and another ending is kept: with ".txt",
    // "parts.v2" becomes "parts.v2.txt" while "parts.txt" stays.
    size_t dot = name.find_last_of('.');
    std::string own = dot == std::string::npos ? "" : name.substr(dot);
    return own == ext ? name : name + ext;
}

std::string display_name(const char* name)
{
    // Keeps the end of a long name, so the result has at most 38 characters with the dots.
    size_t n = std::strlen(name);
    return n > 35 ? "..." + std::string(name + n - 35) : std::string(name);
}

// The '#' matters only in the first field, because the import skips a line by its first character.
// With the quote in front, that line is read as data.
bool needs_quotes(const std::string& field, char sep, bool first)
{
    return field.find(sep) != std::string::npos || field.find('"') != std::string::npos ||
           (first && !field.empty() && field[0] == '#');
}

std::string quoted(const std::string& field)
{
    std::string out = "\"";
    for (char c : field) {
        // An inner quote is written twice, so the text 5"x comes out as "5""x".
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

const AttrDef* def_named(const AttrDef* defs, int n_defs, const std::string& name)
{
    for (int k = 0; k < n_defs; k++)
        if (name == defs[k].name) return &defs[k];
    return nullptr;
}

// The field text of a column: false when the item has no such value (an
// empty text counts as none).  The column of the attribute that names the
// item gives a drawing item's name when the item has no value of it.
bool field_text(const char* item, const std::string& column, const AttrDef* def, std::string* out)
{
    if (column == "<i>") {
        *out = std::to_string(cat_item_level(item));
        return true;
    }
    if (column == "<o>") {
        *out = cat_item_name(item)[0] == '*' ? "0" : "1";
        return true;
    }
    // The name stands in only when the value is absent altogether; a value with empty text counts
    // as missing. Names that begin with '*' or '_' are left out, since the import makes those
    // itself from the naming value.
    const char* v = cat_find_value(item, column.c_str());
    const char* name = cat_item_name(item);
    if (!v && def && (def->flags & ATTR_ROLE_ITEM) && name[0] != '*' && name[0] != '_' && name[0]) {
        *out = name;
        return true;
    }
    if (!v) return false;
    const char* d = cat_value_data(v);
    if (cat_value_type(v) == 1) {
        *out = d;
        return !out->empty();
    } else {
        char t[64];
        cat_value_text(v, t, sizeof t);
        *out = t;
    }
    return true;
}

// Kind 1 reports a missing value for every item, 2 for items that are not headings, 3 for headings
// alone; other kinds report nothing.
bool kind_reports(int kind, bool heading)
{
    return kind == 1 || (kind == 2 && !heading) || (kind == 3 && heading);
}

void report(std::vector<std::string>* lines, const std::string& column, const std::string& item)
{
    if (lines) lines->push_back(column + " : " + item);
}

void show_reports(int title, const std::vector<std::string>& lines)
{
    if (lines.empty()) return;
    // These pointers lead into the strings of lines, which must stay unchanged until the list is
    // closed.
    std::vector<const char*> p;
    size_t width = 0;
    for (const std::string& l : lines) {
        p.push_back(l.c_str());
        width = std::max(width, l.size());
    }
    dlg_message_list(msg_text(title), p.data(), (int)std::min<size_t>(width, 80), 8, (int)p.size());
}

// Takes the next separated field at *pos: false when the line ended
// before it (*more cleared by a field that ends the line).
bool next_field(const std::string& line, size_t* pos, bool* more, char sep, std::string* out)
{
    // Clearing comes before the test, so the columns a short line lacks read as empty and do not
    // keep the text of the line before.
    out->clear();
    if (!*more) return false;
    size_t p = *pos;
    // A quote opens a quoted field only at the field's start; further in, it is plain text.
    // Inside, two quotes give one and a single quote closes, so "a;b";c yields a;b and then c.
    // Without a closing quote the field runs to the end of the line.
    if (p < line.size() && line[p] == '"') {
        for (p++; p < line.size(); p++) {
            if (line[p] == '"') {
                if (p + 1 < line.size() && line[p + 1] == '"') {
                    *out += '"';
                    p++;
                    continue;
                }
                p++;
                break;
            }
            *out += line[p];
        }
    }
    // Unquoted text, or what stands between a closing quote and the separator.
    while (p < line.size() && line[p] != sep) *out += line[p++];
    *more = p < line.size();
    *pos = p + 1;
    return true;
}

std::string msg_with_int(int n, int value)
{
    char line[300];
    msg_format(line, sizeof line, n, "d", value);
    return line;
}

}   // namespace

namespace {

// The case mode, then the code page.
void finish_line(const ColumnSet& set, std::string* line)
{
    // The case is changed before the bytes are converted, while they are still in the program's
    // own code page. Other case modes and code pages leave the line as it is.
    if (set.letter_case == 1 || set.letter_case == 2) util_change_case(line->data(), set.letter_case == 1 ? 1 : 2);
    if (set.code_page == 0) {
        util_to_display_cp(line->data());
    } else if (set.code_page == 1) {
        // The cast keeps the index in 0 to 255; a signed char above 127 would index before the
        // table.
        for (char& ch : *line) ch = (char)cp_output_table[(uint8_t)ch];
    }
}

}   // namespace

std::string cat_export_header(const ColumnSet& set)
{
    const size_t w = set.line_width > 0 ? (size_t)set.line_width : 0;
    std::string line = "#";
    for (const std::string& col : set.names) {
        if (set.split_mode == 1) {
            line += col;
            line += set.separator;
        } else {
            // With a width of 10, "Material" gets two spaces behind it, and a longer name is cut
            // to 10 characters.
            std::string cell = col.substr(0, w);
            line += cell + std::string(w - cell.size(), ' ');
        }
    }
    finish_line(set, &line);
    return line;
}

void cat_export_lines(const ColumnSet& set, int32_t count, const char* items, std::vector<std::string>* lines,
                      std::vector<std::string>* missing, std::vector<std::string>* cut, const AttrDef* defs,
                      int n_defs, std::vector<std::string>* skipped)
{
    const int w = set.line_width > 0 ? set.line_width : 0;
    // Looked up once for the whole run and parallel to set.names; an entry is null for a column
    // without a definition, such as "<i>".
    std::vector<const AttrDef*> column_defs;
    for (const std::string& col : set.names) column_defs.push_back(def_named(defs, n_defs, col));
    int32_t p = 0;
    std::string line, f;
    for (int32_t i = 0; i < count; i++, p += cat_item_len(items + p)) {
        const char* it = items + p;
        const bool heading = cat_item_name(it)[0] == '*';
        std::string shown;
        line.clear();
        for (int c = 0; c < set.count(); c++) {
            const std::string& col = set.names[(size_t)c];
            if (field_text(it, col, column_defs[(size_t)c], &f)) {
                if (set.split_mode == 1) {
                    line += needs_quotes(f, set.separator, c == 0) ? quoted(f) : f;
                    line += set.separator;
                } else {
                    // The cut must come before the padding: w minus the field's size is unsigned
                    // and would wrap to a huge count if the field were still longer than w.
                    if ((int)f.size() > w) {
                        if (shown.empty()) shown = display_name(cat_item_name(it));
                        report(cut, col, shown);
                        f.resize((size_t)w);
                    }
                    line += f;
                    line.append((size_t)w - f.size(), ' ');
                }
            } else {
                // A missing value still takes its place in the line, as a bare separator or w
                // spaces, so that the columns behind it do not shift.
                if (set.split_mode == 1) line += set.separator;
                else line.append((size_t)w, ' ');
                if (kind_reports(set.kinds[(size_t)c], heading)) {
                    if (shown.empty()) shown = display_name(cat_item_name(it));
                    report(missing, col, shown);
                }
            }
        }
        finish_line(set, &line);
        // Fixed-width lines have no quoting to protect a leading '#'. The line is written all the
        // same, and the item is only named in the report.
        if (set.split_mode != 1 && !line.empty() && line[0] == '#') {
            if (shown.empty()) shown = display_name(cat_item_name(it));
            if (skipped) skipped->push_back(shown);
        }
        lines->push_back(line);
    }
}

int cat_export_write(const char* path, const std::vector<std::string>& lines)
{
    // The lines go to the output that cat_text_begin sets up, so it has to succeed first; the
    // result of cat_text_end decides whether the export counts as written.
    if (cat_text_begin(path) != 0) return -1;
    for (const std::string& l : lines) con_write_line(l.c_str());
    fio_text_newline(fio_out_fd, 0);
    return cat_text_end(path);
}

int cat_export_text(const char* catalogue_name, int32_t count, const char* items, const AttrDef* defs, int n_defs)
{
    ColumnSet set;
    if (!cat_columns_read(&set, 0) || set.count() == 0) return 0;
    const std::string ext = extension_text(set);
    char name[DLG_FILE_PATH_MAX + 8];
    {
        char base[DLG_FILE_PATH_MAX + 1];
        std::snprintf(base, sizeof base, "%s%s", sys_catalogue_dir, cat_after_backslash(catalogue_name));
        util_fix_noname(base);
        size_t n = std::strlen(base);
        // Takes the catalogue's ending off before the text ending goes on: with ".txt",
        // "house.arc" is offered as "house.txt".
        if (n > 4 && !std::strcmp(base + n - 4, ".arc")) base[n - 4] = 0;
        std::snprintf(name, DLG_FILE_PATH_MAX + 1, "%s%s", base, ext.c_str());
    }
    for (;;) {
        size_t n = std::strlen(name);
        // The extension is laid behind the name's terminating zero, as "house.txt", zero, ".txt",
        // and the dialog gets both through one pointer. It is set again each round because the
        // name's length may have changed. With the longest name, 7 bytes remain for it, its own
        // zero included.
        std::snprintf(name + n + 1, sizeof name - n - 1, "%s", ext.c_str());
        dlg_file_select(18, name, msg_text(MSG(5698)));
        if (!sys_go_on) return 0;
        std::snprintf(name, DLG_FILE_PATH_MAX + 1, "%s", with_extension(name, ext).c_str());
        // An existing file needs a yes and must be writable; failing either, the file is asked for
        // again. Leaving the question ends the export.
        if (_access(name, 0) == 0) {
            uint8_t yes = 0;
            dlg_ask_yes_no(0, &yes, cat_msg(MSG(5515), name).c_str());
            if (!sys_go_on) return 0;
            if (!yes) continue;
            if (_access(name, 2) != 0) {
                cat_show_path(MSG(1341), name);
                continue;
            }
        }
        break;
    }
    std::vector<std::string> lines, missing, cut, skipped;
    cat_export_lines(set, count, items, &lines, &missing, &cut, defs, n_defs, &skipped);
    // The header goes in after the item lines are made, so it is not counted among the items or
    // their reports.
    lines.insert(lines.begin(), cat_export_header(set));
    if (cat_export_write(name, lines) != 0) {
        cat_show_path(MSG(5699), name);
        return 0;
    }
    show_reports(MSG(5700), missing);
    show_reports(MSG(5701), cut);
    show_reports(MSG(7760), skipped);
    return 0;
}

int cat_import_file(const char* path, const ColumnSet& set, const AttrDef* defs, int n_defs, CatalogueBuffer* out,
                    std::vector<std::string>* reports)
{
    // Binary mode keeps the bytes as they are, which is why a '\r' before the line end is removed
    // by hand below. A file that cannot be opened leaves out untouched.
    FILE* file = std::fopen(path, "rb");
    if (!file) return -1;
    std::string text;
    {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) text.append(buf, n);
        std::fclose(file);
    }
    // The value heads of the columns, made once.
    const int nc = set.count();
    std::vector<CatValueHead> heads((size_t)nc);
    std::vector<int> role((size_t)nc, 0);   // 0 a value, 1 "<i>", 2 "<o>", 3 skipped, 4 the item's name
    for (int c = 0; c < nc; c++) {
        const std::string& col = set.names[(size_t)c];
        CatValueHead& h = heads[(size_t)c];
        h.name = col;
        const AttrDef* d = nullptr;
        for (int k = 0; k < n_defs && !d; k++)
            if (col == defs[k].name) d = &defs[k];
        // The head is filled for this role as well, because a heading stores the field as an
        // ordinary value.
        if (d && (d->flags & ATTR_ROLE_ITEM)) role[(size_t)c] = 4;
        // A definition goes before the bracket test, so a column whose name begins with '<' is an
        // ordinary value if it is defined, and is skipped if it is neither defined nor "<i>" or
        // "<o>".
        if (d) {
            h.flags = d->flags;
            int32_t nums[5] = {d->list_width, d->show_flags, d->text_width, d->align_left, d->separator};
            std::memcpy(h.nums, nums, sizeof nums);
        } else if (!col.empty() && col[0] == '<') {
            role[(size_t)c] = col == "<i>" ? 1 : col == "<o>" ? 2 : 3;
        }
    }
    std::string body;
    int32_t made = 0;

    const int w = set.line_width > 0 ? set.line_width : 0;
    int line_no = 0;
    std::vector<std::string> fields((size_t)nc);
    std::string scratch;
    for (size_t at = 0; at < text.size();) {
        // The last line may lack its newline; it then ends with the text, and at passes the size
        // and stops the loop.
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // Skipped lines are counted too, so the number in a report is the line's number in the
        // file.
        line_no++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (set.code_page == 1)
            for (char& ch : line) ch = (char)cp_input_table[(uint8_t)ch];
        bool short_line = false;
        if (set.split_mode == 1) {
            size_t pos = 0;
            bool more = true;
            for (int c = 0; c < nc; c++)
                if (!next_field(line, &pos, &more, set.separator, &fields[(size_t)c])) short_line = true;
        } else if ((int64_t)line.size() < (int64_t)nc * w) {
            // A fixed-width line must cover all columns or none of it is used: with 3 columns of
            // 10, a line of 29 characters gives only empty fields. It is reported, and an item is
            // still made from it.
            short_line = true;
            for (std::string& f : fields) f.clear();
        } else {
            for (int c = 0; c < nc; c++) {
                std::string f = line.substr((size_t)c * w, (size_t)w);
                while (!f.empty() && f.back() == ' ') f.pop_back();
                fields[(size_t)c] = f;
            }
        }
        if (short_line && reports) reports->push_back(msg_with_int(MSG(5714), line_no));
        // These hold when the file has no such columns or their fields are empty: a drawing at
        // level 0.
        int32_t level = 0, drawing = 1;
        std::string naming, item_name;
        std::string values;
        for (int c = 0; c < nc; c++) {
            const std::string& f = fields[(size_t)c];
            if (f.empty()) continue;
            int r = role[(size_t)c];
            if (r == 1 || r == 2) {
                // Text that is no number becomes -1, and anything but 1 counts as 0 in both
                // columns: level 0, or a heading.
                int32_t v = -1;
                if (std::sscanf(f.c_str(), "%d", &v) != 1) v = -1;
                if (r == 1) level = v == 1 ? 1 : 0;
                else drawing = v == 1 ? 1 : 0;
                continue;
            }
            if (r == 3) continue;
            if (r == 4) {
                // Held back until the whole line is read, because the "<o>" column, which decides
                // whether this is a name or a value, may come later.
                item_name = f;
                continue;
            }
            if (heads[(size_t)c].flags & ATTR_ROLE_NAME) naming = f;
            cat_put_value_text(values, heads[(size_t)c], f.c_str());
        }
        // A child needs a parent: the first item stands at level 0.
        if (made == 0) level = 0;
        // A drawing with a name field of "D-100" gets just that name. Without one, a naming value
        // "Bolt" gives "_Bolt", and for a heading "*Bolt" whatever the name field holds.
        std::string name = drawing && !item_name.empty() ? item_name : std::string(drawing ? "_" : "*") + naming;
        if (!drawing && !item_name.empty()) {
            // A heading keeps what stood in the column as a value.
            for (int c = 0; c < nc; c++)
                if (role[(size_t)c] == 4 && !fields[(size_t)c].empty())
                    cat_put_value_text(values, heads[(size_t)c], fields[(size_t)c].c_str());
        }
        std::string item = cat_make_item(level, 0, name.c_str(), values);
        // Works on the item's own bytes, so it must come before body takes its copy.
        cat_item_merge(item.data(), nullptr, defs, n_defs);
        body += item;
        made++;
    }
    cat_buffer_take(out, body, made);
    return made;
}

int cat_import_text(const char* /*catalogue_name*/, int32_t* count, int32_t* used, int32_t* capacity, char** items,
                    const AttrDef* defs, int n_defs)
{
    ColumnSet set;
    if (!cat_columns_read(&set, 0) || set.count() == 0) return 0;
    const std::string ext = extension_text(set);
    char name[DLG_FILE_PATH_MAX + 8] = "";
    CatalogueBuffer fresh;
    std::vector<std::string> reports;
    int made;
    for (;;) {
        // The same layout as in the export, but with an empty name: a zero, then the extension. It
        // is rebuilt each round because the last choice has overwritten it.
        name[0] = 0;
        std::snprintf(name + 1, sizeof name - 1, "%s", ext.c_str());
        dlg_file_select(19, name, msg_text(MSG(5710)));
        if (!sys_go_on) return 0;
        std::snprintf(name, DLG_FILE_PATH_MAX + 1, "%s", with_extension(name, ext).c_str());
        reports.clear();
        made = cat_import_file(name, set, defs, n_defs, &fresh, &reports);
        if (made >= 0) break;
        cat_show_path(MSG(5711), name);
    }
    show_reports(MSG(5712), reports);
    // A file without items leaves the open catalogue alone.
    if (made <= 0) {
        cat_buffer_free(&fresh);
        return 0;
    }
    // The old block goes only now that the new one is complete. The caller owns the new block from
    // here on, so fresh must not be freed as well, and all four outputs have to change together.
    std::free(*items);
    *items = fresh.items;
    *count = fresh.count;
    *used = fresh.used;
    *capacity = fresh.capacity;
    return 1;
}
