/*
 * Changes a part library held in memory and turns its contents into the texts that fields and
 * lists show, and back again. The data cells lie in one flat table, row after row with one cell
 * per variable, so inserting or deleting a row or a variable must shift the table together with
 * the row names or the variable list. New and converted cells are built by a few small setters
 * that keep a cell's list, count, single value and text consistent. The name checks only return a
 * message number; the functions that store do not repeat them, so a caller checks first and stores
 * afterwards.
 */
#include "mech/library/lib_edit_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/util_text.h"
#include "mech/library/lib_write.h"
#include "ui/dlg.h"

namespace {

void put(char* field, size_t size, const char* text) { lib_copy_field(field, size, text); }
template <size_t N> void put(char (&field)[N], const char* text) { put(field, N, text); }

// Splits the variable types by what a cell holds: several values here, one number in has_single.
// PARTVAR_TEXT is in neither and is handled on its own wherever cells are read or converted.
bool has_list(int type) { return type == PARTVAR_CHOICE || type == PARTVAR_FOLLOWER || type == PARTVAR_OPTION; }
bool has_single(int type) { return type == PARTVAR_FIXED || type == PARTVAR_TYPED || type == PARTVAR_TYPED_3D; }

// Leaves a cell with list content only. The count repeats the size of the vector and is taken
// after the move, and the single value and text are reset so that nothing of an earlier type
// remains.
void set_list(PartCell& c, std::vector<double> values)
{
    c.values = std::move(values);
    c.count = (int32_t)c.values.size();
    c.value = 0;
    c.text[0] = 0;
}

void set_single(PartCell& c, double v)
{
    c.values.clear();
    c.values.shrink_to_fit();
    c.count = 0;
    c.value = v;
    c.text[0] = 0;
}

void set_text(PartCell& c, const char* text)
{
    c.values.clear();
    c.values.shrink_to_fit();
    c.count = 0;
    c.value = 0;
    put(c.text, LIB_CELL_TEXT_MAX + 1, text);
}

// Row names and cells must both be present before the table may be indexed; a library with only
// one of them counts as having no data.
bool has_table(const PartLibrary* lib) { return !lib->rows.empty() && !lib->table.empty(); }

// The list length of the first choice variable named name in row r; 1 when
// there is none.
int choice_length(const PartLibrary* lib, const char* name, int r)
{
    for (size_t j = 0; j < lib->vars.size(); j++)
        if (lib->vars[j].type == PARTVAR_CHOICE && strcmp(lib->vars[j].name, name) == 0) {
            int n = lib->cell(r, (int)j).count;
            // A count of zero is raised to 1, so a follower sized from this result always gets at
            // least one value.
            return n > 0 ? n : 1;
        }
    return 1;
}

}  // namespace

PartLibrary* lib_new_library(int inch)
{
    // The braces zero the plain fields. The caller owns the returned object.
    PartLibrary* lib = new PartLibrary{};
    lib->units = inch ? 1 : 0;
    return lib;
}

std::string lib_edit_base_name(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/') base = p + 1;
    char name[LIB_TEXT_SIZE];
    put(name, base);
    util_fix_noname(name);
    size_t n = strlen(name);
    // The length test keeps a name that is nothing but the ending: "bolt.pdt" becomes "bolt",
    // while ".pdt" stays whole instead of becoming empty.
    if (n > 4 && strcmp(name + n - 4, ".pdt") == 0) name[n - 4] = 0;
    return name;
}

void lib_edit_complete(PartLibrary* lib, const char* base)
{
    if (!lib->select_title[0]) put(lib->select_title, "--");
    if (!lib->program[0]) put(lib->program, base);
}

std::string lib_var_entry(const PartVar& v) { return std::string(v.desc) + " " + v.name; }

void lib_edit_fill_list(int kind, const PartLibrary* lib, int* count, char** list, int* widest)
{
    // The list pointer must be null or a list from an earlier call, because it is freed before
    // anything else happens.
    free(*list);
    *list = nullptr;
    std::vector<std::string> entries;
    switch (kind) {
    case 0:
        for (const PartRowName& r : lib->rows) entries.push_back(r.s);
        break;
    case 1:
        for (const PartVar& v : lib->vars) entries.push_back(lib_var_entry(v));
        break;
    case 2:
        for (const PartAttribute& a : lib->attributes)
            entries.push_back(std::string(a.name) + " : " + (a.kind == 1 ? "<" + std::string(a.ref) + ">" : a.value));
        break;
    default:
        for (const PartOptionList& g : lib->groups) entries.push_back(g.title);
        break;
    }
    *count = (int)entries.size();
    *widest = 0;
    if (entries.empty()) {
        // The blank entries are placeholders for display; the count stays 0, so a caller must go
        // by the count and not by the list to know whether something can be picked.
        for (int i = 0; i < 8; i++) dlg_strlist_add(list, i, "         ");
        return;
    }
    for (size_t i = 0; i < entries.size(); i++) {
        dlg_strlist_add(list, (int)i, entries[i].c_str());
        *widest = std::max(*widest, (int)entries[i].size());
    }
}

// ------------------------------------------------------------ rows

std::vector<int> lib_data_columns(const PartLibrary* lib)
{
    // The result holds variable indices, not column positions: with the types fixed, typed, text
    // it is 0, 2. Typed variables are skipped here although they do have cells in the table.
    std::vector<int> cols;
    for (size_t k = 0; k < lib->vars.size(); k++) {
        int t = lib->vars[k].type;
        if (t != PARTVAR_TYPED && t != PARTVAR_TYPED_3D) cols.push_back((int)k);
    }
    return cols;
}

void lib_edit_format_value(double v, char* out, int size)
{
    char t[400];
    lib_format_number(v, t);
    // Exponents must go because lib_edit_parse_list accepts digits, points and a leading minus
    // only. For 1e-07 the loop stops at seven decimals with 0.0000001; a large value such as 1e+20
    // already reads back with none. The limit of 340 decimals reaches below the smallest double.
    if (strchr(t, 'e') && std::isfinite(v)) {
        // Without exponent: the fewest decimals that still read back as v.
        for (int decimals = 0; decimals <= 340; decimals++) {
            snprintf(t, sizeof t, "%.*f", decimals, v);
            if (strtod(t, nullptr) == v) break;
        }
    }
    put(out, (size_t)size, t);
}

int lib_edit_cell_text(const PartLibrary* lib, int row, int var, char* out, int size)
{
    out[0] = 0;
    const PartCell& c = lib->cell(row, var);
    int type = lib->vars[(size_t)var].type;
    if (type == PARTVAR_TEXT) {
        put(out, (size_t)size, c.text);
        return 0;
    }
    char v[400];
    if (!has_list(type)) {
        lib_edit_format_value(c.value, v, sizeof v);
        put(out, (size_t)size, v);
        return 0;
    }
    std::string text;
    int left_out = 0;
    for (double x : c.values) {
        lib_edit_format_value(x, v, sizeof v);
        // Counts the separating blank before every value but the first. With 245 characters
        // present, a value of 5 would give 251 and is left out, while a later one of 3 gives 249
        // and is still added, since the loop goes on.
        size_t n = text.size() + (text.empty() ? 0 : 1) + strlen(v);
        if (n >= LIB_EDIT_LIST_TEXT) {
            left_out = 1;
            continue;
        }
        if (!text.empty()) text += ' ';
        text += v;
    }
    put(out, (size_t)size, text.c_str());
    return left_out;
}

// Reads words one by one, so "1,5 -2" gives 1.5 and -2. A second point, or a minus inside a word
// as in "1-2", ends the reading with 0; the output may then already hold earlier values and is to
// be used only when 1 is returned.
int lib_edit_parse_list(const char* text, std::vector<double>* out, int whole)
{
    out->clear();
    int pos = 0;
    char word[256];
    while (lib_next_word(text, &pos, word, sizeof word)) {
        int dots = 0;
        for (char* p = word; *p; p++) {
            if (*p == ',') *p = '.';
            if (*p == '.') {
                if (++dots > 1) return 0;
            } else if (*p == '-') {
                if (p != word) return 0;
            } else if (*p < '0' || *p > '9') {
                return 0;
            }
        }
        double v = 0;
        if (sscanf(word, "%lf", &v) != 1) v = 0;
        if (out->size() == out->capacity()) out->reserve(out->size() + 64);
        out->push_back(v);
        // Words after the first are not even checked in this mode.
        if (!whole) break;
    }
    out->shrink_to_fit();
    return out->empty() ? 0 : 1;
}

int lib_edit_check_row_name(const PartLibrary* lib, const char* text, int except_row, char* out)
{
    std::string name = lib_edit_trim(text, LIB_EDIT_ROW_NAME_MAX);
    // lib_edit_trim never removes the first character, so a field of blanks arrives here as a
    // single blank and has to be emptied to get the message for an empty name.
    if (name.size() == 1 && name[0] == ' ') name.clear();
    // The cut name is handed out before the checks, so it is set even when a message is returned.
    put(out, LIB_ROW_SIZE, name.c_str());
    if (name.empty()) return MSG(5467);
    if (name.find(' ') != std::string::npos) return MSG(5468);
    // With -1 no index matches the exception, so every row is compared.
    if (except_row != -2)
        for (size_t r = 0; r < lib->rows.size(); r++)
            if ((int)r != except_row && name == lib->rows[r].s) return MSG(5466);
    return 0;
}

int lib_row_insert(PartLibrary* lib, int after, const char* name, const LibRowValues& values)
{
    const size_t nv = lib->vars.size();
    // Without a usable table, leftovers of either part are dropped and the new row becomes row 0,
    // whatever position was asked for.
    if (!has_table(lib)) {
        lib->rows.clear();
        lib->table.clear();
        after = -1;
    }
    const int r = after + 1;
    PartRowName rn;
    put(rn.s, name);
    lib->rows.insert(lib->rows.begin() + r, rn);
    std::vector<PartCell> cells(nv);
    // Row r starts at cell r * nv: inserting after row 1 with 4 variables puts the four cells at
    // index 8. Empty cells go in first so that the row can be addressed when the next loop fills
    // it.
    lib->table.insert(lib->table.begin() + (ptrdiff_t)((size_t)r * nv), cells.begin(), cells.end());
    for (size_t k = 0; k < nv; k++) lib->cell(r, (int)k) = lib_new_cell(lib, lib->vars[k], r);
    // The given values come last and replace the defaults; the name is null because it was set
    // above.
    lib_row_store(lib, r, nullptr, values);
    return r;
}

void lib_row_store(PartLibrary* lib, int r, const char* name, const LibRowValues& values)
{
    if (name) put(lib->rows[(size_t)r].s, name);
    for (size_t i = 0; i < values.vars.size(); i++) {
        PartCell c = values.cells[i];
        // The count is derived from the list again, so the caller only has to fill the values.
        c.count = (int32_t)c.values.size();
        lib->cell(r, values.vars[i]) = std::move(c);
    }
}

void lib_row_delete(PartLibrary* lib, int r)
{
    const size_t nv = lib->vars.size();
    // The only row is removed whatever r is.
    if (lib->rows.size() <= 1) {
        lib->rows.clear();
        lib->table.clear();
        return;
    }
    lib->rows.erase(lib->rows.begin() + r);
    // Row names can exist without cells, and then there is nothing to cut. Otherwise row 1 of a
    // table with 3 variables takes out cells 3 to 5.
    if (!lib->table.empty())
        lib->table.erase(lib->table.begin() + (ptrdiff_t)((size_t)r * nv),
                         lib->table.begin() + (ptrdiff_t)((size_t)(r + 1) * nv));
}

// ------------------------------------------------------------ variables

PartCell lib_new_cell(const PartLibrary* lib, const PartVar& v, int r)
{
    PartCell c{};
    switch (v.type) {
    case PARTVAR_CHOICE: set_list(c, {1.0}); break;
    // A follower gets as many ones as its choice has values in this row: a choice with 3 values
    // gives 1 1 1.
    case PARTVAR_FOLLOWER: set_list(c, std::vector<double>((size_t)choice_length(lib, v.name2, r), 1.0)); break;
    case PARTVAR_OPTION: set_list(c, {1.0}); break;
    case PARTVAR_TEXT: set_text(c, "?"); break;
    default: set_single(c, 1.0); break;
    }
    return c;
}

void lib_var_retype(PartLibrary* lib, int k, int type, const char* name2)
{
    // Needs the variable's old type still in place and does not set the new one; lib_var_store
    // does that afterwards. Changes between single-value types, such as fixed to typed, match no
    // branch below and keep their number.
    int old = lib->vars[(size_t)k].type;
    if (old == type || !has_table(lib)) return;
    for (int r = 0; r < (int)lib->rows.size(); r++) {
        PartCell& c = lib->cell(r, k);
        int from = old;
        if (from == PARTVAR_TEXT) {
            // A text counts as a fixed value 0.
            set_single(c, 0);
            // Only the local type changes, so each row starts again from the old type. A text
            // turned into a choice thus becomes the list 0, and turned into a fixed value it stays
            // 0.
            from = PARTVAR_FIXED;
        }
        if (type == PARTVAR_TEXT) {
            set_text(c, "?");
        } else if ((type == PARTVAR_CHOICE || type == PARTVAR_OPTION) && has_single(from)) {
            // Only a fixed value is carried over: 5 becomes the choice list 5, but an option
            // starts at 1 whatever the number was.
            double v = type == PARTVAR_OPTION || from != PARTVAR_FIXED ? 1.0 : c.value;
            set_list(c, {v});
        } else if (has_single(type) && has_list(from)) {
            // Of a list only the first value survives: 4 6 becomes 4. An option's value is not
            // taken over as a number and gives 1.
            double v = from == PARTVAR_OPTION || c.values.empty() ? 1.0 : c.values[0];
            set_single(c, v);
        } else if (type == PARTVAR_FOLLOWER && has_single(from)) {
            // (A value typed by the user counts as 1, in 2D and in 3D.)
            double v = from == PARTVAR_FIXED ? c.value : 1.0;
            set_list(c, std::vector<double>((size_t)choice_length(lib, name2, r), v));
        }
    }
}

int lib_var_insert(PartLibrary* lib, int after, const PartVar& v)
{
    const size_t old_nv = lib->vars.size();
    const int k = old_nv == 0 ? 0 : after + 1;
    // The new table is built while the variable list is still the old one, because lib_new_cell
    // finds a follower's choice by pairing that list with the old columns. With 3 old variables
    // and k = 1, the new columns 0, 2 and 3 take the old columns 0, 1 and 2.
    if (has_table(lib)) {
        std::vector<PartCell> table;
        table.reserve(lib->rows.size() * (old_nv + 1));
        for (size_t r = 0; r < lib->rows.size(); r++)
            for (size_t j = 0; j <= old_nv; j++) {
                if ((int)j == k) table.push_back(lib_new_cell(lib, v, (int)r));
                else table.push_back(std::move(lib->table[r * old_nv + (j < (size_t)k ? j : j - 1)]));
            }
        lib->vars.insert(lib->vars.begin() + k, v);
        lib->table.swap(table);
    } else {
        lib->vars.insert(lib->vars.begin() + k, v);
    }
    return k;
}

void lib_var_store(PartLibrary* lib, int k, const PartVar& v)
{
    // Must run before the variable is overwritten, since the conversion compares the new type with
    // the stored one.
    lib_var_retype(lib, k, v.type, v.name2);
    PartVar& dst = lib->vars[(size_t)k];
    // The group link of the stored variable outlives the replacement; whatever v carries in these
    // two fields is ignored.
    int group = dst.group, items = dst.group_items;
    dst = v;
    if (v.type != PARTVAR_FOLLOWER && v.type != PARTVAR_OPTION) dst.name2[0] = 0;
    dst.group = group;
    dst.group_items = items;
}

void lib_var_delete(PartLibrary* lib, int k)
{
    const size_t nv = lib->vars.size();
    // Without variables a row has no cells, so the row names go as well.
    if (nv <= 1) {
        lib->vars.clear();
        lib->rows.clear();
        lib->table.clear();
        return;
    }
    // The cells are moved into a narrower table that skips column k in every row; the old cells
    // are not used again.
    if (has_table(lib)) {
        std::vector<PartCell> table;
        table.reserve(lib->rows.size() * (nv - 1));
        for (size_t r = 0; r < lib->rows.size(); r++)
            for (size_t j = 0; j < nv; j++)
                if ((int)j != k) table.push_back(std::move(lib->table[r * nv + j]));
        lib->table.swap(table);
    }
    lib->vars.erase(lib->vars.begin() + k);
}

int lib_edit_check_var_name(const PartLibrary* lib, const char* name, int except_var)
{
    for (size_t j = 0; j < lib->vars.size(); j++)
        if ((int)j != except_var && strcmp(lib->vars[j].name, name) == 0) return MSG(5475);
    return 0;
}

// ------------------------------------------------------------ attributes

int lib_attr_insert(PartLibrary* lib, int after, const PartAttribute& a)
{
    // The position asked for is ignored while there are no attributes, so an insert into an empty
    // list is always valid.
    int k = lib->attributes.empty() ? 0 : after + 1;
    lib->attributes.insert(lib->attributes.begin() + k, a);
    return k;
}

void lib_attr_delete(PartLibrary* lib, int k) { lib->attributes.erase(lib->attributes.begin() + k); }

int lib_edit_check_attr_name(const PartLibrary* lib, const char* name, int except)
{
    for (size_t j = 0; j < lib->attributes.size(); j++)
        if ((int)j != except && strcmp(lib->attributes[j].name, name) == 0) return MSG(5481);
    return 0;
}

// ------------------------------------------------------------ option groups

void lib_rename_group(PartLibrary* lib, int g, const char* title)
{
    PartOptionList& group = lib->groups[(size_t)g];
    // The old title is copied because the next step overwrites it, and the variables are matched
    // against it.
    std::string old = group.title;
    put(group.title, title);
    for (PartVar& v : lib->vars)
        if (v.type == PARTVAR_OPTION && old == v.name2) put(v.name2, group.title);
}

void lib_rename_item(PartLibrary* lib, int g, int i, const char* text)
{
    put(lib->groups[(size_t)g].items[(size_t)i].s, text);
}

// ------------------------------------------------------------ layout

PartDialogLayout lib_edit_layout_defaults() { return PartDialogLayout{{1, 32, 12, 1, 30, 6, 10, 18, 10, 10, 15, 1}}; }

void lib_edit_layout_set_back(PartDialogLayout* layout)
{
    // These sizes also stand in lib_edit_layout_defaults; a change to one belongs in both.
    if (layout->f[LAYOUT_PICTURE] == 0) {
        layout->f[LAYOUT_PICTURE_W] = 32;
        layout->f[LAYOUT_PICTURE_H] = 12;
    }
    if (layout->f[LAYOUT_SUMMARY] == 0) {
        layout->f[LAYOUT_SUMMARY_W] = 30;
        layout->f[LAYOUT_SUMMARY_ROWS] = 6;
    }
}

void lib_edit_layout_store(PartLibrary* lib, const PartDialogLayout& layout)
{
    // The layout is allocated once and then overwritten by copy, so the library keeps its own and
    // the caller's stays independent.
    if (!lib->layout) lib->layout = new PartDialogLayout{};
    *lib->layout = layout;
}

// ------------------------------------------------------------ texts of fields

std::string lib_edit_trim(const char* text, int max)
{
    // Cutting comes before trimming, so blanks that end up last through the cut are removed too.
    // Three blanks become one, and an empty text stays empty.
    std::string t(text, strnlen(text, (size_t)max));
    while (t.size() > 1 && t.back() == ' ') t.pop_back();
    return t;
}

// An empty text counts as blank as well.
bool lib_edit_blank(const char* text) { return strspn(text, " ") == strlen(text); }
