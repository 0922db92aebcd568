/*
 * Runs the form in which a user picks a size row, values and options of a part library, and turns
 * the picks into a binary input block and a named attribute form. The state calls hold the picks
 * in a PartDialogState and know nothing of the form; the dialog loop translates form events into
 * those calls and then redraws the lists from the state. lib_state_start must come first, since it
 * sizes the per-variable and per-group arrays that the other calls index. Choosing a row comes
 * before choosing a value, because the value lists belong to the row. The result builders read the
 * state alone, and the loop calls them after a confirmation that passed lib_state_complete.
 */
#include "mech/library/lib_dialog.h"

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

#include "catalog/attributes/attr_form.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "mech/calc/calc_dlg.h"
#include "mech/library/lib_repr.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "ui/dlg.h"

namespace {

// Copies at most size - 1 characters and always terminates, so longer text is cut silently. size
// must be at least 1, and text must not overlap field because of the memcpy.
void put(char* field, size_t size, const char* text)
{
    size_t n = strnlen(text, size - 1);
    memcpy(field, text, n);
    field[n] = 0;
}

// Adds text after what out already holds, cutting it at the end of the buffer. With size 8 and 5
// characters present, put gets 3 bytes: two more characters and the terminator. A full buffer is
// left as it is.
void append(char* out, int size, const char* text)
{
    size_t have = strlen(out);
    if (have + 1 >= (size_t)size) return;
    put(out + have, (size_t)size - have, text);
}

// Tells whether a variable takes an 8-byte slot in the input block. lib_build_tmp0 uses it both to
// count and to write, so the size and the contents agree.
bool in_tmp0(int type) { return type != PARTVAR_OPTION && type != PARTVAR_TEXT; }

// The first follower variable that names choice variable var, -1 when none.
int follower_of(const PartLibrary* lib, int var)
{
    for (size_t j = 0; j < lib->vars.size(); j++)
        if (lib->vars[j].type == PARTVAR_FOLLOWER && strcmp(lib->vars[j].name2, lib->vars[(size_t)var].name) == 0)
            return (int)j;
    return -1;
}

// Writes the low byte first whatever the host's byte order: 258 becomes 02 01 00 00. The unsigned
// copy makes the shifts well defined for negative values; -1 gives four FF bytes.
void put_i32(uint8_t* p, int32_t v)
{
    uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; i++) p[i] = (uint8_t)(u >> (8 * i));
}

void put_f64(uint8_t* p, double v)
{
    uint64_t u;
    // Copying the bits avoids reading a double through an integer pointer and keeps the value
    // exact.
    memcpy(&u, &v, 8);
    for (int i = 0; i < 8; i++) p[i] = (uint8_t)(u >> (8 * i));
}

}  // namespace

// ------------------------------------------------------------ the choices

void lib_state_start(PartDialogState* s, PartLibrary* lib, int in_3d)
{
    s->lib = lib;
    s->in_3d = in_3d;
    s->row = -1;
    s->work.assign(lib->vars.size(), PartWorkValue{});
    for (size_t k = 0; k < lib->vars.size(); k++) {
        const PartVar& v = lib->vars[k];
        PartWorkValue& w = s->work[k];
        put(w.desc, sizeof w.desc, v.desc);
        put(w.name, sizeof w.name, v.name);
        // -2 cannot be mistaken for -1, which the event loop takes as "the form was shown".
        w.item = -2;
        // These variables count as filled from the start: an option has its group's first item,
        // and a 3D-only value gets no entry field in 2D, so lib_state_complete could otherwise
        // never succeed.
        w.has_value = v.type == PARTVAR_OPTION || (v.type == PARTVAR_TYPED_3D && !in_3d) ? 1 : 0;
    }
    s->chosen.assign(lib->groups.size(), 0);
    s->allowed.clear();
    // Until a row is chosen every item of every group is allowed.
    for (const PartOptionList& g : lib->groups) s->allowed.emplace_back(g.items.size(), (char)1);
}

// Applies a row to each variable by type. Typed values are not touched and so survive a change of
// row. An index out of range or an empty table leaves the state, including an earlier row,
// unchanged.
void lib_state_choose_row(PartDialogState* s, int r)
{
    PartLibrary* lib = s->lib;
    if (r < 0 || r >= (int)lib->rows.size() || lib->table.empty()) return;
    s->row = r;
    for (size_t k = 0; k < lib->vars.size(); k++) {
        const PartVar& v = lib->vars[k];
        const PartCell& c = lib->cell(r, (int)k);
        PartWorkValue& w = s->work[k];
        switch (v.type) {
        case PARTVAR_TEXT:
            put(w.text, sizeof w.text, c.text);
            w.value = 0;
            w.has_value = 1;
            break;
        case PARTVAR_OPTION: {
            if (v.group < 0 || v.group >= (int)lib->groups.size()) break;
            std::vector<char>& allowed = s->allowed[(size_t)v.group];
            std::fill(allowed.begin(), allowed.end(), (char)0);
            bool first = true;
            // The cell lists item numbers from 1, while chosen and allowed count from 0. Values
            // {3, 1} allow items 2 and 0 and choose 2, because the first listed value becomes the
            // default. A number outside the group falls back to item 0. An empty list allows
            // nothing and leaves the earlier choice.
            for (double x : c.values) {
                int i = (int)(x - 1);
                if (i < 0 || i >= (int)allowed.size()) i = 0;
                if (!allowed.empty()) allowed[(size_t)i] = 1;
                if (first) s->chosen[(size_t)v.group] = i;
                first = false;
            }
            break;
        }
        case PARTVAR_FIXED:
            w.value = c.value;
            w.has_value = 1;
            break;
        case PARTVAR_CHOICE: {
            int f = follower_of(lib, (int)k);
            // A choice with a follower is cleared on every row change, even when the new row lists
            // the same number. The follower's value is taken by position in the row's lists, and
            // that position may mean something else in the new row.
            if (f >= 0) {
                w.has_value = 0;
                s->work[(size_t)f].has_value = 0;
            } else if (w.has_value) {
                bool found = false;
                // Exact comparison works here because lib_state_choose_value copies the value
                // unchanged from such a list.
                for (double x : c.values) found = found || x == w.value;
                if (!found) w.has_value = 0;
            }
            break;
        }
        default:
            break;
        }
    }
}

// Every check comes before the first write, so a return of 0 leaves the state as it was. The
// choice and its follower are set together and stay a matching pair.
int lib_state_choose_value(PartDialogState* s, int var, int k)
{
    PartLibrary* lib = s->lib;
    if (s->row < 0 || var < 0 || var >= (int)lib->vars.size()) return 0;
    const PartCell& c = lib->cell(s->row, var);
    if (k < 0 || k >= (int)c.values.size()) return 0;
    s->work[(size_t)var].value = c.values[(size_t)k];
    s->work[(size_t)var].has_value = 1;
    int f = follower_of(lib, var);
    if (f >= 0) {
        const PartCell& fc = lib->cell(s->row, f);
        // The follower takes the entry at the same position. With choices {10, 20, 30} and
        // follower values {1, 2}, k = 1 gives 2, while k = 2 is past the end and gives the first
        // entry, 1. An empty follower list gives 0.
        double v = k < (int)fc.values.size() ? fc.values[(size_t)k] : fc.values.empty() ? 0.0 : fc.values[0];
        s->work[(size_t)f].value = v;
        s->work[(size_t)f].has_value = 1;
    }
    return 1;
}

void lib_state_set_typed(PartDialogState* s, int var, double v)
{
    if (var < 0 || var >= (int)s->work.size()) return;
    s->work[(size_t)var].value = v;
    s->work[(size_t)var].has_value = 1;
}

// The item index is taken as given. The dialog derives it from the group's own range of buttons,
// which keeps it between 0 and the item count less one.
void lib_state_choose_option(PartDialogState* s, int g, int i)
{
    if (g >= 0 && g < (int)s->chosen.size()) s->chosen[(size_t)g] = i;
}

int lib_state_complete(const PartDialogState* s)
{
    // The row is tested separately because a library of options and typed values alone could have
    // all its values without one.
    if (s->row < 0) return 0;
    for (const PartWorkValue& w : s->work)
        if (!w.has_value) return 0;
    return 1;
}

// var must be a valid index. has_value is not consulted, so a number that was never set reads as
// "0"; callers that care test it first, as lib_state_summary_line does.
void lib_state_value_text(const PartDialogState* s, int var, char* out, int size)
{
    const PartVar& v = s->lib->vars[(size_t)var];
    const PartWorkValue& w = s->work[(size_t)var];
    if (v.type == PARTVAR_TEXT) {
        put(out, (size_t)size, w.text);
    } else if (v.type == PARTVAR_OPTION) {
        out[0] = 0;
        if (v.group >= 0 && v.group < (int)s->lib->groups.size()) {
            const PartOptionList& g = s->lib->groups[(size_t)v.group];
            int i = s->chosen[(size_t)v.group];
            if (i >= 0 && i < (int)g.items.size()) put(out, (size_t)size, g.items[(size_t)i].s);
        }
    } else {
        // "%g" keeps six significant digits and drops trailing zeros: 12.50 shows as "12.5" and
        // 1234567 as "1.23457e+06". The input block gets the full double instead.
        snprintf(out, (size_t)size, "%g", w.value);
    }
}

void lib_state_summary_line(const PartDialogState* s, int var, char* out, int size)
{
    const PartWorkValue& w = s->work[(size_t)var];
    snprintf(out, (size_t)size, "%s %s", w.desc, w.name);
    if (!w.has_value) {
        append(out, size, " ?");
        return;
    }
    char value[LIB_TEXT_SIZE];
    lib_state_value_text(s, var, value, sizeof value);
    append(out, size, " ");
    append(out, size, value);
}

// ------------------------------------------------------------ the results

uint8_t* lib_build_tmp0(const PartDialogState* s, int* size)
{
    const PartLibrary* lib = s->lib;
    int n = 0;
    for (const PartVar& v : lib->vars) n += in_tmp0(v.type) ? 1 : 0;
    const int m = (int)lib->groups.size();
    *size = 20 + 8 * n + 4 * m;
    uint8_t* b = (uint8_t*)calloc(1, (size_t)*size);
    if (!b) return nullptr;
    put_i32(b, -1);
    put_i32(b + 4, s->in_3d ? 3 : 2);
    put_i32(b + 8, n);
    put_i32(b + 12, m);
    uint8_t* p = b + 16;
    for (size_t k = 0; k < lib->vars.size(); k++) {
        int type = lib->vars[k].type;
        if (!in_tmp0(type)) continue;
        // A 3D-only value is written as 0 in 2D rather than left out, so the slots after it keep
        // their positions.
        put_f64(p, type == PARTVAR_TYPED_3D && !s->in_3d ? 0.0 : s->work[k].value);
        p += 8;
    }
    for (int g = 0; g < m; g++, p += 4) put_i32(p, s->chosen[(size_t)g]);
    // The loop has moved p past the last choice, so this fills the final four bytes. The flag is
    // inverted: units 0 is stored as 1, anything else as 0.
    put_i32(p, lib->units == 0 ? 1 : 0);
    return b;
}

// Copies the template and replaces "<>" by the row part and "<name>" by that variable's value.
// With row part "M8" and D equal to 8, "<D>x<>" becomes "8xM8". A result too long for out is cut.
void lib_expand_name(const PartDialogState* s, char* out, int size)
{
    const PartLibrary* lib = s->lib;
    out[0] = 0;
    // The row part of the name.
    char row[LIB_ROW_SIZE] = "";
    if (s->row >= 0) {
        const char* name = lib->rows[(size_t)s->row].s;
        // A zero separator means none is set. It must not reach strchr or strrchr, which would
        // find the terminating zero, and last + 1 would then point past the string.
        const char* first = lib->separator ? strchr(name, lib->separator) : nullptr;
        const char* last = lib->separator ? strrchr(name, lib->separator) : nullptr;
        // For the name "M8-20-A" with separator '-', mode '1' keeps "M8", mode '2' keeps "A", and
        // any other mode keeps the whole name. The whole name is also used when the separator does
        // not occur.
        if (lib->name_mode == '1' && first)
            put(row, (size_t)(first - name) + 1 < sizeof row ? (size_t)(first - name) + 1 : sizeof row, name);
        else if (lib->name_mode == '2' && last)
            put(row, sizeof row, last + 1);
        else
            put(row, sizeof row, name);
    }
    const char* t = lib->name_template;
    char one[2] = {0, 0};
    while (*t) {
        // This test has to come before the one for '<' alone, which would read "<>" as a variable
        // with an empty name.
        if (t[0] == '<' && t[1] == '>') {
            append(out, size, row);
            t += 2;
        } else if (t[0] == '<') {
            const char* end = strchr(t + 1, '>');
            // Without a closing '>' the rest of the template is taken as the name, and t then
            // lands on the terminator, which ends the loop.
            size_t n = end ? (size_t)(end - t - 1) : strlen(t + 1);
            char name[LIB_TEXT_SIZE];
            put(name, n + 1 < sizeof name ? n + 1 : sizeof name, t + 1);
            int var = lib_find_var(lib, name);
            // A name that matches no variable adds nothing; the brackets and the name vanish from
            // the result.
            if (var >= 0) {
                char value[LIB_TEXT_SIZE];
                lib_state_value_text(s, var, value, sizeof value);
                append(out, size, value);
            }
            t = end ? end + 1 : t + 1 + n;
        } else {
            one[0] = *t++;
            append(out, size, one);
        }
    }
}

// The caller owns the returned form, which is made with new. A library with attributes but no
// template still gets a form, with an empty name.
AttributeForm* lib_build_form(const PartDialogState* s)
{
    const PartLibrary* lib = s->lib;
    if (!lib->name_template[0] && lib->attributes.empty()) return nullptr;
    AttributeForm* form = new AttributeForm{};
    lib_expand_name(s, form->name, sizeof form->name);
    for (const PartAttribute& a : lib->attributes) {
        AttributeFormField f{};
        const char* name = a.name;
        // The first alias that matches exactly replaces the attribute's name; without a match the
        // library's own name is kept.
        for (int i = 0; i < part_attr_alias_count; i++)
            if (strcmp(part_attr_aliases[i].name, a.name) == 0) {
                name = part_attr_aliases[i].replacement;
                break;
            }
        put(f.name, sizeof f.name, name);
        // Kind 1 takes its text from the variable named by ref, formatted as in the name template.
        // If there is no such variable the field is still added, with its initial text.
        if (a.kind == 1) {
            int var = lib_find_var(lib, a.ref);
            if (var >= 0) lib_state_value_text(s, var, f.text, sizeof f.text);
        } else {
            put(f.text, sizeof f.text, a.value);
        }
        form->fields.push_back(f);
    }
    return form;
}

// ------------------------------------------------------------ the dialog

namespace {

// The radio buttons of one option group as a run of item numbers. Only the first is stored, so
// build must add a group's buttons one after another with nothing between them; the item index is
// then the item number less first.
struct GroupItems {
    int first = -1;   // first radio button, -1 when the group is not shown
    int count = 0;
    int current = -1; // the button item ticked now
};

// The form's item numbers and the memory behind its lists. Items that were not created stay -1,
// which no handled event can equal, since the loop skips -1 at once.
struct PartDialog {
    PartDialogState st;
    CalcForm* c = nullptr;
    int rows_list = -1;
    int value_list[2] = {-1, -1};
    // Runs parallel to value_list: slot 0 or 1 ties a list to the variable it sets.
    int choice_var[2] = {-1, -1};
    std::vector<int> fields;     // variables with an entry field
    std::vector<GroupItems> groups;
    int summary = -1, summary_width = 0;
    int ok = -1, ok3d = -1, repr = -1, back = -1, cancel = -1;
    // The lists' entries: the dialog shows them from these blocks.
    char* value_entries[2] = {nullptr, nullptr};
    char* row_entries = nullptr;
    char* summary_entries = nullptr;
    int blank_width = 1;
};

// A library's layout wins whenever there is one, even where its entry is 0; the fallback serves
// only libraries without a layout.
int layout_or(const PartLibrary* lib, int field, int fallback)
{
    return lib->layout ? lib->layout->f[field] : fallback;
}

std::string cut(const char* text, size_t n) { return std::string(text, strnlen(text, n)); }

// The summary list's lines, each cut to its last width characters.
char* summary_lines(const PartDialog& d, int width, int* count)
{
    char* list = nullptr;
    *count = 0;
    for (size_t k = 0; k < d.st.lib->vars.size(); k++) {
        int type = d.st.lib->vars[k].type;
        if (type == PARTVAR_OPTION || (type == PARTVAR_TYPED_3D && !d.st.in_3d)) continue;
        char line[2 * LIB_TEXT_SIZE + 64];
        lib_state_summary_line(&d.st, (int)k, line, sizeof line);
        size_t n = strlen(line);
        // The end of the line is kept because the value stands there. With width 10 a line of 14
        // characters is shown from its fifth.
        const char* shown = width > 0 && n > (size_t)width ? line + n - (size_t)width : line;
        dlg_strlist_add(&list, *count, shown);
        (*count)++;
    }
    // With no lines the list still gets one empty entry, so the pointer is not null, while *count
    // stays 0.
    if (!list) dlg_strlist_add(&list, 0, "");
    return list;
}

// Measured once, while the form is built, when most lines still end in " ?". The 10 extra
// characters leave room for values chosen later; longer lines are cut by summary_lines.
int summary_width(const PartDialog& d)
{
    int longest = 0;
    for (size_t k = 0; k < d.st.lib->vars.size(); k++) {
        char line[2 * LIB_TEXT_SIZE + 64];
        lib_state_summary_line(&d.st, (int)k, line, sizeof line);
        longest = std::max(longest, (int)strlen(line));
    }
    return layout_or(d.st.lib, LAYOUT_SUMMARY_W, longest + 10);
}

void rebuild_summary(PartDialog& d)
{
    if (d.summary < 0) return;
    int32_t top = 0;
    // The first visible line is read back and passed on again, so that a rebuild does not scroll
    // the list to its start.
    dlg_get_value(d.c->form, &top, nullptr, DLG_WHAT_TOP, d.summary);
    int count;
    char* list = summary_lines(d, d.summary_width, &count);
    dlg_add_text_list(&d.c->form, list, d.summary_width, layout_or(d.st.lib, LAYOUT_SUMMARY_ROWS, 6), top, count,
                      0, nullptr, d.summary);
    // The old block is freed only after the form has been given the new one, since the form shows
    // its entries from that memory.
    free(d.summary_entries);
    d.summary_entries = list;
}

// Needs a chosen row, which the event loop checks. Entries are added in the order of the cell's
// values, so the index the list reports can go straight to lib_state_choose_value.
void fill_value_list(PartDialog& d, int which)
{
    int var = d.choice_var[which];
    const PartCell& c = d.st.lib->cell(d.st.row, var);
    char* list = nullptr;
    int n = 0;
    for (double v : c.values) {
        char t[64];
        snprintf(t, sizeof t, "%g", v);
        dlg_strlist_add(&list, n++, t);
    }
    dlg_add_choice_list(&d.c->form, list, cut(d.st.lib->vars[(size_t)var].desc, 20).c_str(), 0, 0, 0, n, 0, 0, 0,
                        d.value_list[which]);
    free(d.value_entries[which]);
    d.value_entries[which] = list;
}

// The radio buttons of the option groups as the choices allow them.
void show_options(PartDialog& d)
{
    for (size_t g = 0; g < d.groups.size(); g++) {
        GroupItems& gi = d.groups[g];
        if (gi.first < 0) continue;
        for (int i = 0; i < gi.count; i++) {
            bool on = d.st.allowed[g][(size_t)i] != 0;
            bool ticked = d.st.chosen[g] == i;
            dlg_set_button(d.c->form, (on ? 0 : DLG_F_DISABLED) | (ticked ? DLG_F_CHECKED : 0), gi.first + i);
        }
        gi.current = gi.first + d.st.chosen[g];
    }
}

// Creates the form and records the item numbers the event loop compares against. The state must
// already be started, as the 3D flag decides which fields, groups and buttons exist.
void build(PartDialog& d, const char* path)
{
    PartLibrary* lib = d.st.lib;
    int nchoice = 0;
    for (size_t k = 0; k < lib->vars.size() && nchoice < 2; k++)
        if (lib->vars[k].type == PARTVAR_CHOICE) d.choice_var[nchoice++] = (int)k;

    // The picture needs both the layout's consent, given by default, and a readable file (mode 4
    // tests read access). The result also steers how the summary is placed below.
    bool picture = (!lib->layout || lib->layout->f[LAYOUT_PICTURE] != 0) && _access(lib->picture, 4) == 0;

    // Title: the file name without directory and three-letter extension.
    const char* base = path;
    // The colon counts as a separator too, so "C:bolt.lib" gives "bolt.lib", which then loses its
    // extension and becomes "bolt".
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    std::string title = base;
    if (title.size() > 4 && title[title.size() - 4] == '.') title.resize(title.size() - 4);
    if (title.size() > 60) title.resize(60);
    d.c = new CalcForm(title.c_str());
    DialogForm** f = &d.c->form;

    const int visible = layout_or(lib, LAYOUT_LIST_ROWS, 10);
    // The row list.
    {
        // The title gets less room when value lists stand beside the row list.
        size_t title_max = nchoice ? 20 : 39;
        std::string t = cut(lib->select_title, title_max);
        int longest = 0;
        char* list = nullptr;
        for (size_t i = 0; i < lib->rows.size(); i++) {
            dlg_strlist_add(&list, (int)i, lib->rows[i].s);
            longest = std::max(longest, (int)strlen(lib->rows[i].s));
        }
        int width = layout_or(lib, LAYOUT_ROWS_W, std::max(longest + 1, (int)t.size() - 1));
        d.rows_list = dlg_add_choice_list(f, list, t.c_str(), width, visible, 0, (int)lib->rows.size(), 0,
                                          nchoice + 1, 1, -1);
        d.row_entries = list;
    }
    // The value lists: ten blank entries as wide as the widest value.
    int widest = 0;
    // (A library read without its checks, as the editor previews it, may
    // have no table yet.)
    const int table_rows = lib->table.empty() ? 0 : (int)lib->rows.size();
    // The widest value over all rows is measured because the lists are created before any row is
    // chosen. If "12.5" is the longest, the blanks are 5 characters wide.
    for (int which = 0; which < nchoice; which++)
        for (int r = 0; r < table_rows; r++)
            for (double v : lib->cell(r, d.choice_var[which]).values) {
                char t[64];
                widest = std::max(widest, snprintf(t, sizeof t, "%g", v));
            }
    d.blank_width = widest + 1;
    std::string blank((size_t)d.blank_width, ' ');
    for (int which = 0; which < nchoice; which++) {
        char* list = nullptr;
        for (int i = 0; i < 10; i++) dlg_strlist_add(&list, i, blank.c_str());
        d.value_entries[which] = list;
        const PartVar& v = lib->vars[(size_t)d.choice_var[which]];
        std::string t = cut(v.desc, 20);
        int width = layout_or(lib, which == 0 ? LAYOUT_VALUES1_W : LAYOUT_VALUES2_W,
                              std::max(d.blank_width, (int)strlen(v.desc) - 1));
        d.value_list[which] = dlg_add_choice_list(f, list, t.c_str(), width, visible, 0, 10, 0, nchoice + 1,
                                                  which + 2, -1);
        d.st.work[(size_t)d.choice_var[which]].item = d.value_list[which];
    }
    // Entry fields.
    const int field_width = layout_or(lib, LAYOUT_FIELD_W, 15);
    const int label_mode = layout_or(lib, LAYOUT_LABEL_MODE, 1);
    for (size_t k = 0; k < lib->vars.size(); k++) {
        int type = lib->vars[k].type;
        // The same condition as in lib_state_start: a 3D-only value without a field here is the
        // one marked as filled there.
        if (!(type == PARTVAR_TYPED || (type == PARTVAR_TYPED_3D && d.st.in_3d))) continue;
        int item;
        if (label_mode == 1) {
            item = dlg_add_field(f, cut(lib->vars[k].desc, 39).c_str(), "", field_width, 0, 0, 0, 0, -1);
        } else {
            dlg_add_label(f, cut(lib->vars[k].desc, 79).c_str(), -1, -1);
            item = dlg_add_field(f, "", "", field_width, 0, 0, 0, 0, -1);
        }
        d.st.work[k].item = item;
        d.fields.push_back((int)k);
    }
    // Option groups.
    d.groups.assign(lib->groups.size(), GroupItems{});
    for (size_t g = 0; g < lib->groups.size(); g++) {
        const PartOptionList& og = lib->groups[g];
        // Groups with this flag bit are not shown in 3D. Their first stays -1, which the later
        // loops test, but their choice still follows the row and goes into the input block.
        if ((og.flags & 1) && d.st.in_3d) continue;
        dlg_add_label(f, og.title, -1, -1);
        GroupItems& gi = d.groups[g];
        gi.count = (int)og.items.size();
        for (int i = 0; i < gi.count; i++) {
            // The first button starts ticked to agree with the state, where every group starts at
            // item 0.
            int b = dlg_add_button(f, 2, "", og.items[(size_t)i].s, 0, 0, 0, 0, i == 0 ? DLG_F_CHECKED : 0, -1);
            if (i == 0) gi.first = b, gi.current = b;
        }
    }
    // The summary.
    int picture_width = 40;
    if (!lib->layout || lib->layout->f[LAYOUT_SUMMARY] != 0) {
        d.summary_width = summary_width(d);
        picture_width = std::max(40, d.summary_width);
        if (!picture) dlg_add_row_break(f);
        int count;
        char* list = summary_lines(d, d.summary_width, &count);
        d.summary = dlg_add_text_list(f, list, d.summary_width, layout_or(lib, LAYOUT_SUMMARY_ROWS, 6), 0, count,
                                      0, nullptr, -1);
        d.summary_entries = list;
        if (!picture) dlg_add_row_break(f);
        if (picture) dlg_set_item_column(d.c->form, d.summary, 1);
    }
    // Buttons.
    dlg_add_row_break(f);
    // In 3D there are two confirming buttons and no back button; in 2D one confirming button and a
    // back button. Buttons not made keep the number -1.
    if (d.st.in_3d) {
        d.ok3d = dlg_add_button(f, 3, msg_text(MSG(6683)), "", 0, 0, 0, 0, 0, -1);
        dlg_add_row_break(f);
        d.ok = dlg_add_button(f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, 0, -1);
        d.repr = dlg_add_button(f, 3, msg_text(MSG(5990)), "", 0, 0, 3, 2, 0, -1);
    } else {
        d.ok = dlg_add_button(f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, 0, -1);
        d.back = dlg_add_button(f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    }
    d.cancel = dlg_add_button(f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    // The picture beside the lists.
    if (picture) {
        int w = lib->layout ? lib->layout->f[LAYOUT_PICTURE_W] : picture_width;
        int h = lib->layout ? lib->layout->f[LAYOUT_PICTURE_H] : 15;
        int item = dlg_add_picture(f, lib->picture, w, h, 0, 1, 0, -1);
        if (item >= 0) {
            dlg_set_item_column(d.c->form, item, 1);
            if (d.summary >= 0) dlg_align_item_row(d.c->form, d.summary, item);
        }
    }
}

// Every entry field read in order; false at the first one that fails.
bool check_fields(PartDialog& d)
{
    for (int k : d.fields) {
        PartWorkValue& w = d.st.work[(size_t)k];
        double v = w.value;
        if (!dlg_check_real_field(d.c->form, d.c->item, w.item, w.desc, &v, msg_text(MSG(4923)), d.c->text, 0, 0, 0,
                                  0, 0))
            return false;
        lib_state_set_typed(&d.st, k, v);
    }
    return true;
}

}  // namespace

int lib_part_dialog(const char* path, PartLibrary* lib, uint8_t** tmp0, AttributeForm** form, int* tmp0_size,
                    int run)
{
    int choices = 0;
    for (const PartVar& v : lib->vars) choices += v.type == PARTVAR_CHOICE ? 1 : 0;
    // The form has just two value lists, so a library with more choice variables is refused before
    // anything is created.
    if (choices > 2) {
        dlg_message(msg_text(MSG(5427)), 0);
        return 0;
    }
    PartDialog d;
    // The view is read once here; the form and the input block both use this copy even if the view
    // changes meanwhile.
    lib_state_start(&d.st, lib, v3d_active ? 1 : 0);
    build(d, path);
    int confirmed = 0;
    while (d.c->turn()) {
        const int item = d.c->item;
        if (item == -1) continue;  // the form was shown
        // The preview ends here, before any event can change the state or confirm.
        if (!run) {
            d.c->close();
            break;
        }
        if (item == d.cancel) {
            d.c->cancel();
            break;
        }
        if (item == d.back && d.back >= 0) {
            d.c->back();
            break;
        }
        if (item == d.rows_list) {
            lib_state_choose_row(&d.st, d.c->value);
            // The row test matters when the choice was rejected and no row has been set yet:
            // fill_value_list would otherwise read a cell of row -1.
            for (int which = 0; which < 2; which++)
                if (d.choice_var[which] >= 0 && d.st.row >= 0) fill_value_list(d, which);
            show_options(d);
            rebuild_summary(d);
        } else if (item == d.value_list[0] || item == d.value_list[1]) {
            int which = item == d.value_list[0] ? 0 : 1;
            // Text of spaces only, or none, is one of the placeholder entries shown before a row
            // is chosen. It is refused with a beep and leaves the state alone.
            bool blank = strspn(d.c->text, " ") == strlen(d.c->text);
            if (blank || !lib_state_choose_value(&d.st, d.choice_var[which], d.c->value))
                scr_beep();
            rebuild_summary(d);
        } else if (item == d.summary) {
            // The summary is for display only, so a click merely restores it and beeps.
            rebuild_summary(d);
            scr_beep();
        } else {
            bool is_field = false;
            for (int k : d.fields) is_field = is_field || d.st.work[(size_t)k].item == item;
            bool button = item == d.ok || item == d.ok3d;
            if (button || is_field) {
                // The fields are read before the completeness test because this is what marks
                // typed variables as having a value.
                bool valid = check_fields(d);
                if (valid && button) {
                    if (lib_state_complete(&d.st)) {
                        lib->placement = item == d.ok3d ? 1 : 0;
                        confirmed = 1;
                        d.c->close();
                        break;
                    }
                    dlg_message(msg_text(MSG(5429)), 0);
                } else if (valid) {
                    rebuild_summary(d);
                }
            } else if (item == d.repr && d.repr >= 0) {
                lib_repr_dialog(1);
            } else {
                for (size_t g = 0; g < d.groups.size(); g++) {
                    GroupItems& gi = d.groups[g];
                    if (gi.first >= 0 && item >= gi.first && item < gi.first + gi.count) {
                        lib_state_choose_option(&d.st, (int)g, item - gi.first);
                        dlg_switch_radio(d.c->form, item, &gi.current);
                    }
                }
            }
        }
        // The handlers above may have closed the form, so this is checked before it is used again.
        if (!d.c->is_open()) break;
        dlg_set_button(d.c->form, lib_state_complete(&d.st) ? DLG_F_FOCUS : 0, d.ok);
        dlg_show_modeless(d.c->form);
        d.c->end_pass(d.cancel);
    }
    // Both results come from the state and are built while it still exists. Without a confirmation
    // the output pointers are not written.
    if (confirmed) {
        *tmp0 = lib_build_tmp0(&d.st, tmp0_size);
        *form = lib_build_form(&d.st);
    }
    // The form goes first, as its lists show their entries from the blocks freed next.
    delete d.c;
    free(d.value_entries[0]);
    free(d.value_entries[1]);
    free(d.row_entries);
    free(d.summary_entries);
    // *tmp0 is read only after a confirmation, so the caller need not set it beforehand. A
    // confirmed dialog still returns 0 when the block could not be allocated.
    return confirmed && *tmp0 ? 1 : 0;
}
