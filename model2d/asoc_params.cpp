/*
 * Holds one parameter group in work, as equation, value and name records in asoc_group_build,
 * beside a table of formula variables and a list of the member entities. A group is begun empty or
 * loaded as a copy from the group table, changed here, and written back by asoc_group_save. Picked
 * points set bits on the items, asoc_build_dim_equations turns those bits into class and dimension
 * records, and the marks on screen follow the same bits. Removing a record follows its references,
 * so classes and dimensions leave together. Adding and removing shift or move the arrays, so
 * positions and pointers into them are short-lived.
 */
#include "model2d/asoc_params.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/expr_eval.h"
#include "model2d/asoc_groups.h"
#include "model2d/asoc_links.h"
#include "model2d/asoc_text.h"
#include "model2d/scr_cache.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"

uint8_t asoc_param_mode;
// eq[0] is the next free record id; from eq[1] on lie records of id, length, code and payload, the
// length counting its own three head words too. values holds records of id, length and numbers.
// names holds fixed records with the id in five digit bytes and the text behind them. One id ties
// the three together.
AsocGroupBuild asoc_group_build;
uint8_t asoc_group_changed;
AsocItem* asoc_items;
int32_t asoc_item_count, asoc_item_capacity;
AsocVariable* asoc_var_table;
int32_t asoc_var_count, asoc_var_capacity;
// For point s (0 or 1), element 1 + 2s becomes 1 once an end was found, and element 2 + 2s holds
// the id of the class that end already belongs to, 0 when none. asoc_build_dim_equations uses up
// both and clears them.
int32_t asoc_pick_state[5];
// While set, asoc_find_item_end looks at this line's ends only.
EntityNode* asoc_snapped_line;

namespace {

// Enlarges an array by add elements and raises the caller's capacity. The block may move, so older
// pointers into it are void afterwards.
template <class T> T* grow(T* p, int32_t* capacity, int32_t add)
{
    T* q = (T*)std::realloc(p, sizeof(T) * (size_t)(*capacity + add));
    if (!q) ent_out_of_memory();
    // The new elements start as zeros, which the callers rely on: fresh counters, bits and class
    // pointers are not set one by one.
    std::memset(q + *capacity, 0, sizeof(T) * (size_t)add);
    *capacity += add;
    return q;
}

// Names found here are not taken as variables. The comparison is exact, so the same word in
// capitals counts as a variable.
const char* const FUNCTIONS[] = {"sin", "cos", "tan", "asin", "acos", "atan", "log",
                                 "ln",  "exp", "rtd", "dtr",  "sqr",  "sqrt"};

bool is_function(const char* name)
{
    for (const char* f : FUNCTIONS)
        if (!std::strcmp(f, name)) return true;
    return false;
}

int var_row(const char* name)
{
    for (int i = 0; i < asoc_var_count; ++i)
        if (!std::strcmp(asoc_var_table[i].name, name)) return i;
    return -1;
}

void vars_create()
{
    if (asoc_var_capacity > 0) return;
    asoc_var_table = grow<AsocVariable>(nullptr, &asoc_var_capacity, 64);
    asoc_var_count = 0;
}

// The id of a name record (all five digit bytes).
int name_id(const char* rec)
{
    // A five-digit id fills its field without a terminator, hence the limit of 5: the bytes 1, 2,
    // 0 give 12, and a field without a leading digit gives -1.
    int id = 0, any = 0;
    for (int k = 0; k < 5 && rec[k] >= '0' && rec[k] <= '9'; ++k) id = id * 10 + (rec[k] - '0'), any = 1;
    return any ? id : -1;
}

// Steps from record to record by the stored length, which includes the two head numbers. A length
// below 2 could not advance past the head, so the search ends there.
int value_pos(int id)
{
    AsocGroupBuild& g = asoc_group_build;
    for (int p = 0; p + 1 < g.value_count; p += (int)g.values[p + 1])
        if ((int)g.values[p] == id) return p;
        else if (g.values[p + 1] < 2) break;
    return -1;
}

int name_pos(int id)
{
    AsocGroupBuild& g = asoc_group_build;
    for (int p = 0; p + ASOC_NAME_RECORD <= g.name_bytes; p += ASOC_NAME_RECORD)
        if (name_id(g.names + p) == id) return p;
    return -1;
}

// Takes the id out of the three arrays, wherever it has a record, and closes the gaps. Other
// records that mention the id stay as they are, and the counter in eq[0] is not turned back.
// Removing an absent id does nothing.
void remove_records(int id)
{
    AsocGroupBuild& g = asoc_group_build;
    int p = asoc_eq_pos(id);
    if (p >= 0) {
        int len = g.eq[p + 1];
        std::memmove(g.eq + p, g.eq + p + len, sizeof(int16_t) * (size_t)(g.eq_count - p - len));
        g.eq_count -= len;
    }
    p = value_pos(id);
    if (p >= 0) {
        int len = (int)g.values[p + 1];
        std::memmove(g.values + p, g.values + p + len, sizeof(double) * (size_t)(g.value_count - p - len));
        g.value_count -= len;
    }
    p = name_pos(id);
    if (p >= 0) {
        std::memmove(g.names + p, g.names + p + ASOC_NAME_RECORD, (size_t)(g.name_bytes - p - ASOC_NAME_RECORD));
        g.name_bytes -= ASOC_NAME_RECORD;
    }
}

void item_drop_class(AsocItem* it, int class_id)
{
    int w = 0;
    // classes is a flat list of triples: class id, axis, end bit. The write index w never passes
    // k, so the list can be packed in place.
    for (int k = 0; k + 2 < it->class_count; k += 3)
        if (it->classes[k] != class_id) {
            it->classes[w] = it->classes[k], it->classes[w + 1] = it->classes[k + 1];
            it->classes[w + 2] = it->classes[k + 2];
            w += 3;
        }
    it->class_count = w;
}

void item_add_class(AsocItem* it, int class_id, int axis, int bits)
{
    // An end enters a class once per axis, however often it is picked.
    for (int k = 0; k + 2 < it->class_count; k += 3)
        if (it->classes[k] == class_id && it->classes[k + 1] == axis && it->classes[k + 2] == bits) return;
    if (it->class_capacity - it->class_count <= 16) it->classes = grow(it->classes, &it->class_capacity, 64);
    it->classes[it->class_count++] = class_id;
    it->classes[it->class_count++] = axis;
    it->classes[it->class_count++] = bits;
}

// The class an item end belongs to on an axis, 0 when none.
int item_class(const AsocItem* it, int axis, int bits)
{
    for (int k = 0; k + 2 < it->class_count; k += 3)
        if (it->classes[k + 1] == axis && it->classes[k + 2] == bits) return it->classes[k];
    return 0;
}

} // namespace

// ---- formulas and variables ----

void asoc_formula_name(char* text)
{
    // Cuts the text to its first run of formula characters, in place. The buffer must have
    // ASOC_FORMULA_MAX + 1 bytes, since this byte is written whatever the text's length.
    text[ASOC_FORMULA_MAX] = 0;
    int k = 0;
    while (k < 25 && text[k] && !asoc_formula_char((unsigned char)text[k])) ++k;
    // Without a formula character among the first 25 the text becomes the constant 1, so the
    // evaluator gets something to work on.
    if (k >= 25 || !text[k]) {
        std::strcpy(text, "1");
        return;
    }
    int n = 0;
    while (n < ASOC_FORMULA_MAX && text[k + n] && asoc_formula_char((unsigned char)text[k + n])) ++n;
    // The source and the target overlap when only a few characters are skipped, so this must be
    // memmove.
    std::memmove(text, text + k, (size_t)n);
    text[n] = 0;
}

// Finds the variable names in a formula. Modes 1 and 2 register the unknown ones; other modes
// append them to list at position *count, or only count them when list is null. Repeats are not
// filtered then: with an empty table, a+b*a counts 3. The caller sets *count beforehand.
void asoc_formula_vars(int* count, char* list, const char* formula, int mode)
{
    const char* p = formula;
    for (;;) {
        char c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            char name[ASOC_VAR_NAME] = {};
            int n = 0;
            // A name runs up to the next operator or bracket, digits included: a1+sin(b) gives a1,
            // then sin, which is skipped as a function, then b. Characters beyond the name buffer
            // are passed over but not kept.
            while (*p && !std::strchr("()*+-/^", *p)) {
                if (n < ASOC_VAR_NAME - 1) name[n++] = *p;
                ++p;
            }
            if (!is_function(name)) {
                if (mode == 1 || mode == 2) {
                    vars_create();
                    if (var_row(name) < 0) asoc_var_register(name, mode);
                } else if (var_row(name) < 0 && list) {
                    std::memset(list + ASOC_LIST_NAME * *count, 0, ASOC_LIST_NAME);
                    std::strncpy(list + ASOC_LIST_NAME * *count, name, ASOC_LIST_NAME - 1);
                    ++*count;
                } else if (var_row(name) < 0) {
                    ++*count;
                }
            }
            continue;
        }
        if (!c) break;
        ++p;
    }
}

// Adds a variable to the table unless it is there; returns 1 when added. A variable record the
// group already has supplies the value and the set flag. Without one, mode 1 also writes a new
// record into the group, while mode 2 leaves the group untouched, which asoc_formula_test needs
// for its trial.
int asoc_var_register(const char* name, int mode)
{
    if (mode == 0 || var_row(name) >= 0) return 0;
    vars_create();
    AsocGroupBuild& g = asoc_group_build;
    int found = -1;
    for (int p = 0; p + ASOC_NAME_RECORD <= g.name_bytes; p += ASOC_NAME_RECORD) {
        int id = name_id(g.names + p);
        if (asoc_eq_code(id) == ASOC_VARIABLE && !std::strncmp(g.names + p + 5, name, ASOC_FORMULA_MAX) &&
            std::strlen(name) <= ASOC_FORMULA_MAX) {
            found = id;
            break;
        }
    }
    if (asoc_var_capacity - asoc_var_count <= 4)
        asoc_var_table = grow(asoc_var_table, &asoc_var_capacity, 64);
    AsocVariable& v = asoc_var_table[asoc_var_count++];
    v = {};
    std::strncpy(v.name, name, ASOC_VAR_NAME - 1);
    v.value = 0.5;
    if (found >= 0) {
        int n = 0;
        double* val = asoc_eq_values(found, &n);
        if (val && n > 0) v.value = val[0];
        int16_t payload[4];
        int cnt = 0;
        asoc_eq_part(found, 2, &cnt, payload);
        v.set = cnt > 0 ? payload[0] : 0;
    } else if (mode == 1) {
        // The 0 is the set flag, read back as payload[0] when the group is opened again; the value
        // 0.5 is just a start.
        int16_t rec[2] = {ASOC_VARIABLE, 0};
        double half = 0.5;
        asoc_eq_add(2, 1, 1, rec, name, &half, 0, 0);
    }
    return 1;
}

// Writes one terminated line after another without gaps, so a reader steps over each terminator to
// reach the next. out needs up to 64 bytes per variable. A variable whose set flag is not 1 shows
// a question mark.
void asoc_var_list_lines(char* out)
{
    for (int i = 0; i < asoc_var_count; ++i) {
        const AsocVariable& v = asoc_var_table[i];
        char line[64];
        std::memset(line, ' ', sizeof line);
        size_t n = std::strlen(v.name);
        if (n > 20) n = 20;   // a longer name is overwritten from column 21 on
        std::memcpy(line, v.name, n);
        line[20] = ':';
        if (v.set == 1) std::snprintf(line + 22, sizeof line - 22, "%g", v.value);
        else std::strcpy(line + 22, "?");
        size_t len = std::strlen(line) + 1;
        std::memcpy(out, line, len);
        out += len;
    }
}

void asoc_vars_free()
{
    std::free(asoc_var_table);
    asoc_var_table = nullptr;
    asoc_var_count = asoc_var_capacity = 0;
}

int asoc_formula_eval(const char* formula, double* value, char* text_out)
{
    // The evaluator asks for our variables only while this bit is set; the former mode is put back
    // right after the call, before any result is judged.
    uint8_t kept = asoc_param_mode;
    asoc_param_mode = (uint8_t)(asoc_param_mode | ASOC_MODE_EVAL);
    char result[EXPR_RESULT_SIZE] = {};
    int ok = expr_eval_input(text_out ? 0 : 2, formula, result, -2, -2, 0);
    asoc_param_mode = kept;
    if (ok && !std::isfinite(expr_last_value)) ok = 0;   // a division by zero is no value
    // On failure *value keeps what the caller had in it, while text_out becomes empty.
    if (ok && value) *value = expr_last_value;
    if (text_out) std::strcpy(text_out, ok ? result : "");
    return ok;
}

int asoc_formula_test(const char* formula)
{
    int kept = asoc_var_count;
    int n = 0;
    // Mode 2 puts the unknown names into the table alone, so the formula can be tried without
    // changing the group.
    asoc_formula_vars(&n, nullptr, formula, 2);
    char text[EXPR_RESULT_SIZE];
    int ok = asoc_formula_eval(formula, nullptr, text);
    // Lowering the count forgets the trial names. They must go before mode 1 runs, because a name
    // still in the table would be skipped and get no record.
    asoc_var_count = kept;
    if (ok) asoc_formula_vars(&n, nullptr, formula, 1);
    return ok;
}

void asoc_expr_install()
{
    expr_host.param_mode = [] { return (asoc_param_mode & ASOC_MODE_EVAL) ? 1 : 0; };
    // A variable that is not set yet still answers with its start value, so a formula naming it
    // can be evaluated. An unknown name returns 0.
    expr_host.param_lookup = [](const char* name, double* value) {
        int r = var_row(name);
        if (r < 0) return 0;
        *value = asoc_var_table[r].value;
        return 1;
    };
}

// ---- the working group ----

void asoc_group_begin(int id)
{
    // Releases the group worked on before; what was not saved is lost.
    asoc_group_end();
    AsocGroupBuild& g = asoc_group_build;
    g.first = ent_list_head;
    g.id = id;
    g.next_item = 1;
    g.eq = grow<int16_t>(nullptr, &g.eq_capacity, 256);
    g.eq[0] = 0;
    // The id counter takes slot 0, so a group without equations has a count of 1.
    g.eq_count = 1;
    g.values = grow<double>(nullptr, &g.value_capacity, 64);
    g.names = grow<char>(nullptr, &g.name_capacity, 512);
}

void asoc_group_end()
{
    AsocGroupBuild& g = asoc_group_build;
    std::free(g.eq);
    std::free(g.values);
    std::free(g.names);
    // Clearing the pointers and counts lets this be called again, or on a group that was never
    // begun.
    g = {};
}

int asoc_group_load(int row)
{
    if (row < 0 || row >= asoc_group_count) return -1;
    const ParamGroup& r = asoc_group_table[row];
    // Comes after the row check, so a bad row number leaves the current group in place.
    asoc_group_end();
    AsocGroupBuild& g = asoc_group_build;
    g.first = ent_list_head;
    g.id = r.id;
    g.next_item = r.next_item;
    // Room for twice the stored size, but not below the least: 300 equation words get 600, 100 get
    // 256.
    auto cap = [](int n, int least) { return 2 * n > least ? 2 * n : least; };
    g.eq = grow<int16_t>(nullptr, &g.eq_capacity, cap(r.eq_count, 256));
    g.values = grow<double>(nullptr, &g.value_capacity, cap(r.value_count, 256));
    g.names = grow<char>(nullptr, &g.name_capacity, cap(r.name_bytes, 512));
    if (r.eq_count > 0) std::memcpy(g.eq, r.equations, sizeof(int16_t) * (size_t)r.eq_count);
    if (r.value_count > 0) std::memcpy(g.values, r.values, sizeof(double) * (size_t)r.value_count);
    if (r.name_bytes > 0) std::memcpy(g.names, r.names, (size_t)r.name_bytes);
    // A row stored without equations still needs its counter slot, which grow has left at 0.
    g.eq_count = r.eq_count > 0 ? r.eq_count : 1;
    g.value_count = r.value_count;
    g.name_bytes = r.name_bytes;
    asoc_group_changed = 0;
    return 0;
}

// The table receives its own copy, so the working group stays open and can be changed and saved
// again. The state word is stored as 0.
int asoc_group_save(int replace)
{
    AsocGroupBuild& g = asoc_group_build;
    ParamGroup row = {};
    // The row's fields are int16, so the counts and the id must stay at or below 32767.
    row.next_item = (int16_t)g.next_item;
    row.id = (int16_t)g.id;
    row.eq_count = (int16_t)g.eq_count;
    row.value_count = (int16_t)g.value_count;
    row.name_bytes = (int16_t)g.name_bytes;
    row.equations = g.eq;
    row.values = g.values;
    row.names = g.names;
    return asoc_group_store(&row, replace);
}

// Removes the first row with the id; 1 when there was one. Later rows move down, so row numbers
// held by a caller are off by one afterwards.
int asoc_group_remove(int id)
{
    int row = asoc_group_find(id);
    if (row < 0) return 0;
    ParamGroup* r = &asoc_group_table[row];
    std::free(r->equations);
    std::free(r->values);
    std::free(r->names);
    // The later rows move down one place; the store rebuilds its id index.
    ParamGroup* rows = asoc_group_table;
    int count = asoc_group_count;
    std::memmove(rows + row, rows + row + 1, sizeof(ParamGroup) * (size_t)(count - row - 1));
    // After the move the last slot still holds the array pointers of the row before it, or freed
    // ones, and must not keep them.
    rows[count - 1] = {};
    asoc_group_count = count - 1;
    asoc_groups_reindex();
    return 1;
}

// ---- equations ----

int asoc_eq_pos(int id)
{
    AsocGroupBuild& g = asoc_group_build;
    // The usual walk over the equations: start behind the counter, step by the length word, stop
    // at the end or at a length that cannot be a record.
    for (int p = 1; p + 2 < g.eq_count && g.eq[p + 1] >= 2; p += g.eq[p + 1])
        if (g.eq[p] == id) return p;
    return -1;
}

// Returns 0 for an unknown id, which callers use as the test whether a record exists.
int asoc_eq_code(int id)
{
    int p = asoc_eq_pos(id);
    return p < 0 ? 0 : asoc_group_build.eq[p + 2];
}

// Adds up to three records under one id. len counts the code and the payload, so the stored length
// is len + 2. Mode 2 first removes what id had and uses it again, without advancing the counter;
// other modes ignore id and take the next free one. payload and values must not point into the
// group's own arrays, which may move here.
int asoc_eq_add(int len, int name_flag, int nvals, const int16_t* payload, const char* text,
                const double* values, int mode, int id)
{
    AsocGroupBuild& g = asoc_group_build;
    if (mode == 2) {
        remove_records(id);
    } else {
        id = g.eq[0];
        g.eq[0] = (int16_t)(g.eq[0] + 1);
    }
    if (len > 0) {
        while (g.eq_count + len + 2 + 32 >= g.eq_capacity) g.eq = grow(g.eq, &g.eq_capacity, 256);
        g.eq[g.eq_count] = (int16_t)id;
        g.eq[g.eq_count + 1] = (int16_t)(len + 2);
        std::memcpy(g.eq + g.eq_count + 2, payload, sizeof(int16_t) * (size_t)len);
        g.eq_count += len + 2;
    }
    if (nvals > 0) {
        while (g.value_count + nvals + 2 + 16 >= g.value_capacity) g.values = grow(g.values, &g.value_capacity, 64);
        g.values[g.value_count] = id;
        g.values[g.value_count + 1] = nvals + 2;
        std::memcpy(g.values + g.value_count + 2, values, sizeof(double) * (size_t)nvals);
        g.value_count += nvals + 2;
    }
    if (name_flag) {
        while (g.name_bytes + 128 >= g.name_capacity) g.names = grow(g.names, &g.name_capacity, 512);
        char* r = g.names + g.name_bytes;
        std::memset(r, 0, ASOC_NAME_RECORD);
        char digits[8];
        std::snprintf(digits, sizeof digits, "%d", id);
        // Five digits fill the field completely; name_id reads them without a terminator.
        std::memcpy(r, digits, std::strlen(digits) > 5 ? 5 : std::strlen(digits));
        // Copies a fixed number of bytes whatever the text's length, so text must point to a
        // buffer at least that long.
        if (text) std::memcpy(r + 5, text, ASOC_FORMULA_MAX);
        g.name_bytes += ASOC_NAME_RECORD;
    }
    return id;
}

// Copies part of a payload: 0 what stands before the -1, 1 what stands behind it, other values the
// whole. For {4, 1, 7, 2, -1, 9} part 0 gives four values, part 1 gives {9}, part 2 gives six. An
// unknown id gives the count -1 and leaves out alone, so callers must check for below 0. out must
// have room for the part.
void asoc_eq_part(int id, int part, int* count, int16_t* out)
{
    int p = asoc_eq_pos(id);
    if (p < 0) {
        *count = -1;
        return;
    }
    const int16_t* e = asoc_group_build.eq + p;
    // The length word counts id, length and code too, hence the 3.
    int n = e[1] - 3;
    const int16_t* pay = e + 3;
    int sep = 0;
    while (sep < n && pay[sep] != -1) ++sep;
    int from = 0, to = n;
    if (part == 0) to = sep;
    else if (part == 1) from = sep < n ? sep + 1 : n;
    *count = to - from;
    if (out) std::memcpy(out, pay + from, sizeof(int16_t) * (size_t)(to - from));
}

// Points into the group's array, so a value can be changed in place. The pointer is void after the
// next record is added or removed.
double* asoc_eq_values(int id, int* n)
{
    int p = value_pos(id);
    if (p < 0) {
        *n = 0;
        return nullptr;
    }
    *n = (int)asoc_group_build.values[p + 1] - 2;
    return asoc_group_build.values + p + 2;
}

// A full name field has no terminator; copy ASOC_FORMULA_MAX bytes and end them yourself, as
// asoc_vars_prune does.
char* asoc_eq_name(int id)
{
    int p = name_pos(id);
    return p < 0 ? nullptr : asoc_group_build.names + p + 5;
}

// Removes an equation and what cannot stand without it. A class takes its dimensions along; a
// dimension leaves both its classes, and a class without dimensions goes too. The two cases call
// each other, and the check of the code ends the recursion once a record is gone.
void asoc_eq_remove(int id)
{
    int code = asoc_eq_code(id);
    if (!code) return;
    int16_t buf[1024];
    int n = 0;
    if (code == ASOC_X_CLASS || code == ASOC_Y_CLASS) {
        // Works on a copy of the list, since each removal shifts the equation array.
        asoc_eq_part(id, 1, &n, buf);
        for (int k = 0; k < n; ++k) {
            // Must come before the equation goes, because the item number is read from its
            // payload.
            asoc_remove_dim_item(1, buf[k]);
            asoc_eq_remove(buf[k]);   // may remove this class once it has no dimension left
        }
        remove_records(id);
        for (int i = 0; i < asoc_item_count; ++i) item_drop_class(&asoc_items[i], id);
        return;
    }
    if (code == ASOC_HDIM || code == ASOC_VDIM) {
        asoc_eq_part(id, 2, &n, buf);
        int classes[2] = {buf[0], buf[1]};
        remove_records(id);
        for (int c : classes) {
            int16_t cls[1024];
            int m = 0;
            asoc_eq_part(c, 2, &m, cls);
            // The class is already gone when its own removal led here.
            if (m < 0) continue;
            int w = 0, seen_sep = 0, attached = 0;
            for (int k = 0; k < m; ++k) {
                // Only behind the -1 are the numbers dimension ids; before it an item number may
                // happen to equal id. Taking 9 out of {4, 1, 7, 2, -1, 9, 12} leaves 12 attached;
                // taking 12 out next leaves none, and the class is dropped.
                if (seen_sep && cls[k] == id) continue;
                if (cls[k] == -1) seen_sep = 1;
                else if (seen_sep) ++attached;
                cls[w++] = cls[k];
            }
            if (!attached) {
                remove_records(c);
                for (int i = 0; i < asoc_item_count; ++i) item_drop_class(&asoc_items[i], c);
                continue;
            }
            int16_t rec[1025];
            rec[0] = (int16_t)asoc_eq_code(c);
            std::memcpy(rec + 1, cls, sizeof(int16_t) * (size_t)w);
            // Mode 2 keeps the class id, so the items and the other dimensions still refer to it;
            // the record moves to the end of the array.
            asoc_eq_add(w + 1, 0, 0, rec, nullptr, nullptr, 2, c);
        }
        return;
    }
    remove_records(id);
}

// Mode 0 takes id as an equation and removes it. Other modes take it as an item number: for a
// dimension item its one equation goes, for a line or arc the equations naming it go, with their
// dimension items.
void asoc_eq_remove_refs(int id, int reindex, int mode)
{
    (void)reindex;   // the solver index is built by each solve
    if (mode == 0) {
        asoc_eq_remove(id);
        return;
    }
    AsocItem* it = asoc_item_find(id);
    if (it && it->kind == ASOC_ITEM_DIM) {
        AsocGroupBuild& g = asoc_group_build;
        for (int p = 1; p + 2 < g.eq_count && g.eq[p + 1] >= 2; p += g.eq[p + 1]) {
            int code = g.eq[p + 2];
            // Offset 5 is the third payload value of a linear dimension, offset 4 the second of a
            // radius or diameter: there the dimension's own item number stands.
            if (((code == ASOC_HDIM || code == ASOC_VDIM) && g.eq[p + 5] == id) ||
                ((code == ASOC_RADIUS || code == ASOC_DIAMETER) && g.eq[p + 4] == id)) {
                asoc_eq_remove(g.eq[p]);
                return;
            }
        }
        return;
    }
    // A removal may take several records and shifts the rest, so the search starts again from the
    // front until nothing refers to the item.
    for (bool again = true; again;) {
        again = false;
        AsocGroupBuild& g = asoc_group_build;
        for (int p = 1; p + 2 < g.eq_count && g.eq[p + 1] >= 2; p += g.eq[p + 1]) {
            const int16_t* e = g.eq + p;
            int code = e[2], n = e[1] - 3;
            const int16_t* pay = e + 3;
            bool refers = false;
            if (code == ASOC_X_CLASS || code == ASOC_Y_CLASS) {
                // Looks at the item numbers alone, every second value; the end codes between them
                // could equal id by chance.
                for (int k = 0; k + 1 < n && pay[k] != -1; k += 2) refers |= pay[k] == id;
            } else if (code == ASOC_HDIM || code == ASOC_VDIM) {
                refers = n >= 7 && (pay[3] == id || pay[5] == id);
            } else if (code == ASOC_RADIUS || code == ASOC_DIAMETER) {
                // Position 1 is the dimension's item number and is left out; position 0 is the
                // picked arc and from 2 on stand the further arcs.
                for (int k = 2; k < n; ++k) refers |= pay[k] == id;
                refers |= n > 0 && pay[0] == id;
            }
            if (refers) {
                int eid = e[0];
                if (code == ASOC_RADIUS || code == ASOC_DIAMETER || code == ASOC_HDIM || code == ASOC_VDIM)
                    asoc_remove_dim_item(1, eid);
                asoc_eq_remove(eid);
                again = true;
                break;
            }
        }
    }
}

// Removes the variable records that no dimension formula names any more. The variable table itself
// is not changed.
void asoc_vars_prune()
{
    AsocGroupBuild& g = asoc_group_build;
    std::vector<int> vars;
    // The ids are collected first, because removing a record would upset the walk.
    for (int p = 1; p + 2 < g.eq_count && g.eq[p + 1] >= 2; p += g.eq[p + 1])
        if (g.eq[p + 2] == ASOC_VARIABLE) vars.push_back(g.eq[p]);
    // The names every dimension formula lists (an empty table lists them all).
    AsocVariable* kept_table = asoc_var_table;
    int32_t kept_count = asoc_var_count, kept_capacity = asoc_var_capacity;
    asoc_var_table = nullptr;
    asoc_var_count = asoc_var_capacity = 0;
    std::vector<char> used;
    int used_count = 0;
    for (int p = 1; p + 2 < g.eq_count && g.eq[p + 1] >= 2; p += g.eq[p + 1]) {
        int code = g.eq[p + 2];
        if (code != ASOC_HDIM && code != ASOC_VDIM && code != ASOC_RADIUS && code != ASOC_DIAMETER) continue;
        const char* name = asoc_eq_name(g.eq[p]);
        if (!name) continue;
        char f[32] = {};
        std::memcpy(f, name, ASOC_FORMULA_MAX);
        asoc_formula_name(f);
        int n = 0;
        asoc_formula_vars(&n, nullptr, f, 0);
        // The first pass counted the names, the second appends them behind those of earlier
        // formulas. The spare entry keeps data() from being null, which would turn the second pass
        // into another count.
        used.resize((size_t)(used_count + n) * ASOC_LIST_NAME + ASOC_LIST_NAME);
        n = used_count;
        asoc_formula_vars(&n, used.data(), f, 0);
        used_count = n;
    }
    // Mode 0 allocates no table, so the old one goes back without anything to free.
    asoc_var_table = kept_table;
    asoc_var_count = kept_count;
    asoc_var_capacity = kept_capacity;
    for (int id : vars) {
        const char* name = asoc_eq_name(id);
        bool named = false;
        for (int k = 0; name && k < used_count && !named; ++k)
            named = !std::strncmp(used.data() + k * ASOC_LIST_NAME, name, ASOC_FORMULA_MAX);
        if (!named) asoc_eq_remove_refs(id, 0, 0);
    }
}

// ---- items ----

void asoc_items_begin()
{
    asoc_items_free();
    asoc_items = grow<AsocItem>(nullptr, &asoc_item_capacity, 256);
}

void asoc_items_free()
{
    // Each item owns its class list, which must go before the array holding the pointers.
    for (int i = 0; i < asoc_item_count; ++i) std::free(asoc_items[i].classes);
    std::free(asoc_items);
    asoc_items = nullptr;
    asoc_item_count = asoc_item_capacity = 0;
}

// Appends an item and returns it. Growing may move the list, so the pointer, like any earlier one,
// holds only until the next add.
AsocItem* asoc_item_add(int kind, EntityNode* node, int item)
{
    int spare = kind == ASOC_ITEM_DIM ? 8 : 5;
    if (asoc_item_capacity - asoc_item_count <= spare) asoc_items = grow(asoc_items, &asoc_item_capacity, 256);
    AsocItem* it = &asoc_items[asoc_item_count++];
    *it = {};
    it->kind = kind;
    it->node = node;
    it->item = item;
    it->colour = it->line_type = 1;
    if (kind == ASOC_ITEM_DIM)
        for (double& c : it->c) c = 0.5;
    return it;
}

AsocItem* asoc_item_find(int item)
{
    for (int i = 0; i < asoc_item_count; ++i)
        if (asoc_items[i].item == item) return &asoc_items[i];
    return nullptr;
}

// tuple_pos is the start of the group tuple in the links; its fourth value is the item number.
// Lines take two end points, arcs the centre, radius and two angles in degrees. Any other type
// becomes a dimension item with the default coordinates.
void asoc_item_load(const EntityRecord* rec, EntityNode* node, int tuple_pos)
{
    int code = rec->type & ENT_TYPE_MASK;
    int kind = code == ENT_LINE ? ASOC_ITEM_LINE : code == ENT_ARC ? ASOC_ITEM_ARC : ASOC_ITEM_DIM;
    AsocItem* it = asoc_item_add(kind, node, rec->links[tuple_pos + 3]);
    if (kind == ASOC_ITEM_LINE)
        for (int k = 0; k < 4; ++k) it->c[k] = rec->reals[k];
    if (kind == ASOC_ITEM_ARC)
        for (int k = 0; k < 5; ++k) it->c[k] = rec->reals[k];
    it->colour = rec->colour;
    it->line_type = rec->line_type;
}

// Replaces an entity by one or more group members and returns how many. A line of 4 points becomes
// 3 two-point lines with an item number each: next_item goes from 5 to 8. The node passed in must
// not be used afterwards.
int asoc_item_join(EntityNode* node)
{
    AsocGroupBuild& g = asoc_group_build;
    EntityRecord* rec = new EntityRecord;
    // The data is read out before the deletion, as the new entities are built from it.
    ent_get(rec, node);
    int code = rec->type & ENT_TYPE_MASK;
    int added = 0;
    ent_delete(node, 1, 0);   // into the undo list
    auto store = [&](EntityRecord* e) {
        e->flags = 0;
        // The former links are dropped; the member carries its group tuple alone.
        e->n_links = 0;
        e->links[e->n_links++] = ASOC_KIND_GROUP;
        e->links[e->n_links++] = (int16_t)g.id;
        e->links[e->n_links++] = 2;
        e->links[e->n_links++] = (int16_t)g.next_item;
        int16_t keep = e->colour;
        // Shown in the highlight colour until the command draws the
        // members again.
        uint8_t own = ent_true_colour;
        ent_true_colour = 0;
        ent_add(1, 1, e);
        ent_true_colour = own;
        e->colour = keep;
        // The entity just added is the head of the list, and its only tuple starts at 0. The
        // colour is restored before this, since the item takes it from the record.
        asoc_item_load(e, ent_list_head, 0);
        ++g.next_item;
        ++added;
    };
    if (code == ENT_LINE && rec->n_ints > 0 && rec->ints[0] > 2) {
        int points = rec->ints[0];
        for (int k = 0; k + 1 < points; ++k) {
            EntityRecord* seg = new EntityRecord;
            *seg = {};
            ent_copy_head(seg, rec);
            seg->ints[0] = 2;
            seg->n_ints = 1;
            // Neighbouring segments share a point: segment 0 takes the reals 0 to 3, segment 1 the
            // reals 2 to 5.
            for (int j = 0; j < 4; ++j) seg->reals[j] = rec->reals[2 * k + j];
            seg->n_reals = 4;
            store(seg);
            delete seg;
        }
    } else {
        store(rec);
    }
    delete rec;
    return added;
}

// Removes a dimension item and its entity, found by item number or through its equation; 0 when
// removed, 1 when there was none. The equation stays, so a caller must remove it afterwards, not
// before.
int asoc_remove_dim_item(int by_equation, int number)
{
    int item = number;
    if (by_equation) {
        int16_t pay[64];
        int n = 0;
        asoc_eq_part(number, 2, &n, pay);
        int code = asoc_eq_code(number);
        if (n < 0) return 1;
        if ((code == ASOC_HDIM || code == ASOC_VDIM) && n >= 3) item = pay[2];
        else if ((code == ASOC_RADIUS || code == ASOC_DIAMETER) && n >= 2) item = pay[1];
        else return 1;
    }
    for (int i = 0; i < asoc_item_count; ++i) {
        AsocItem& it = asoc_items[i];
        if (it.item != item || it.kind != ASOC_ITEM_DIM) continue;
        if (it.node) ent_delete(it.node, 1, 0);
        std::free(it.classes);
        // Later items move down one place, so pointers and indices to them no longer fit.
        std::memmove(&asoc_items[i], &asoc_items[i + 1], sizeof(AsocItem) * (size_t)(asoc_item_count - i - 1));
        --asoc_item_count;
        return 0;
    }
    return 1;
}

// Derives the items' class lists anew from the class equations, which are the lasting data. Only
// the counts are reset; the lists keep their memory.
void asoc_items_rebuild_classes()
{
    for (int i = 0; i < asoc_item_count; ++i) asoc_items[i].class_count = 0;
    AsocGroupBuild& g = asoc_group_build;
    for (int p = 1; p + 2 < g.eq_count && g.eq[p + 1] >= 2; p += g.eq[p + 1]) {
        int code = g.eq[p + 2];
        if (code != ASOC_X_CLASS && code != ASOC_Y_CLASS) continue;
        const int16_t* pay = g.eq + p + 3;
        int n = g.eq[p + 1] - 3;
        // The pairs end at the -1. A line's end gets bit 2, its start and an arc's centre bit 1.
        // Items that are not in the list are skipped.
        for (int k = 0; k + 1 < n && pay[k] != -1; k += 2)
            if (AsocItem* it = asoc_item_find(pay[k]))
                item_add_class(it, g.eq[p], code, pay[k + 1] == ASOC_END_END ? 2 : 1);
    }
}

// ---- dimensions of the group ----

int asoc_find_item_end(int step, double x, double y, int kind, int* item, int* end)
{
    // Marks the ends lying at the picked point for the point s, and reports the first one found
    // through item and end; both are 0 and the result is -1 when there is none. The search goes on
    // after the first hit, since every end at the point must belong to the dimension.
    int s = step == 2 ? 1 : 0;
    int axis = kind == 2 ? 2 : 1;
    double tol = geo_tol_coarse;
    // The measured axis is always x: a vertical dimension turns by -90 degrees.
    auto along = [&](double px, double py) { return axis == 1 ? px - x : py - y; };
    auto across = [&](double px, double py) { return axis == 1 ? py - y : px - x; };
    auto near = [&](double px, double py) { return std::hypot(along(px, py), across(px, py)) <= tol; };
    int found = 0;
    *item = 0;
    *end = 0;
    EntityNode* snapped = asoc_snapped_line;
    for (int i = 0; i < asoc_item_count; ++i) {
        AsocItem& it = asoc_items[i];
        if (it.kind != ASOC_ITEM_LINE && it.kind != ASOC_ITEM_ARC) continue;
        if (snapped && it.node != snapped) continue;
        // A line offers both ends, an arc just its centre, held where a line has its start.
        for (int e = 1; e <= (it.kind == ASOC_ITEM_LINE ? 2 : 1); ++e) {
            double px = e == 1 ? it.c[0] : it.c[2], py = e == 1 ? it.c[1] : it.c[3];
            if (!near(px, py)) continue;
            if (!found) {
                *item = it.item;
                *end = it.kind == ASOC_ITEM_ARC ? ASOC_END_CENTRE : e;
            }
            found = 1;
            // A point snapped to a line again takes that line's end off.
            if (snapped && (it.pick[s] & e)) {
                // The end is still reported in item and end; only its bit goes.
                it.pick[s] = (int16_t)(it.pick[s] & ~e);
                continue;
            }
            int cls = item_class(&it, axis, e);
            if (cls) {
                // The end already belongs to a class on this axis. The class id is noted so that
                // the new dimension joins it, and the ends of the whole class are marked, not only
                // those at the point.
                asoc_pick_state[1 + 2 * s] = 1;
                asoc_pick_state[2 + 2 * s] = cls;
                for (int j = 0; j < asoc_item_count; ++j)
                    for (int b = 1; b <= 2; ++b)
                        if (item_class(&asoc_items[j], axis, b) == cls)
                            asoc_items[j].pick[s] = (int16_t)(asoc_items[j].pick[s] | b);
                continue;
            }
            it.pick[s] = (int16_t)(it.pick[s] | e);
            if (asoc_pick_state[1 + 2 * s] < 1) asoc_pick_state[1 + 2 * s] = 1;
            if (it.kind != ASOC_ITEM_LINE || snapped) continue;
            // A line across the measured axis: its other end shares the coordinate.
            int o = 3 - e;
            double ox = o == 1 ? it.c[0] : it.c[2], oy = o == 1 ? it.c[1] : it.c[3];
            // For a horizontal dimension picked at (10, 0), a line to (10, 50) has its other end
            // at the same x. That end joins, and so does each line end lying at (10, 50). A line
            // to (30, 50) stops here.
            if (std::fabs(along(ox, oy)) > tol) continue;
            it.pick[s] = (int16_t)(it.pick[s] | o);
            for (int j = 0; j < asoc_item_count; ++j) {
                AsocItem& jt = asoc_items[j];
                if (jt.kind != ASOC_ITEM_LINE) continue;
                for (int b = 1; b <= 2; ++b) {
                    double qx = b == 1 ? jt.c[0] : jt.c[2], qy = b == 1 ? jt.c[1] : jt.c[3];
                    if (std::hypot(qx - ox, qy - oy) <= tol) jt.pick[s] = (int16_t)(jt.pick[s] | b);
                }
            }
        }
    }
    // Every line end at the point itself shares it.
    if (found && !snapped)
        for (int j = 0; j < asoc_item_count; ++j) {
            AsocItem& jt = asoc_items[j];
            if (jt.kind != ASOC_ITEM_LINE) continue;
            for (int b = 1; b <= 2; ++b) {
                double qx = b == 1 ? jt.c[0] : jt.c[2], qy = b == 1 ? jt.c[1] : jt.c[3];
                if (near(qx, qy)) jt.pick[s] = (int16_t)(jt.pick[s] | b);
            }
        }
    return found ? 0 : -1;
}

// Turns the picked ends into records. A radius or diameter gives one equation; a linear dimension
// gives or extends a class for each point and then gets its own equation naming both. The pick
// state and the bits used are cleared, ready for the next dimension.
void asoc_build_dim_equations(const EntityRecord* dim, int kind, int dim_item, const int* pick1,
                              const int* pick2, double px, double x1, double py, double y1, double radius)
{
    AsocGroupBuild& g = asoc_group_build;
    char text[ASOC_FORMULA_MAX + 1] = {};
    std::memcpy(text, dim->text, (size_t)(dim->n_text < ASOC_FORMULA_MAX ? dim->n_text : ASOC_FORMULA_MAX));
    if (kind == 4 || kind == 5) {
        // Behind the code come the picked arc, the dimension's item, and then the arcs with
        // centre_mark set.
        std::vector<int16_t> rec = {(int16_t)(kind == 4 ? ASOC_RADIUS : ASOC_DIAMETER), (int16_t)pick1[0],
                                    (int16_t)dim_item};
        for (int i = 0; i < asoc_item_count; ++i)
            if (asoc_items[i].kind == ASOC_ITEM_ARC && asoc_items[i].centre_mark) {
                rec.push_back((int16_t)asoc_items[i].item);
                asoc_items[i].centre_mark = 0;
            }
        // The third value is the distance of the two points less the radius: offsets 3 and 4 with
        // radius 4.5 give 0.5.
        double v[3] = {px - x1, py - y1, std::hypot(px - x1, py - y1) - radius};
        asoc_eq_add((int)rec.size(), 1, 3, rec.data(), text, v, 0, 0);
        std::memset(asoc_pick_state, 0, sizeof asoc_pick_state);
        return;
    }
    int axis = kind == 2 ? ASOC_Y_CLASS : ASOC_X_CLASS;
    int cls[2];
    int next = g.eq[0];
    // Ids are handed out before any record is written, because the classes must name the
    // dimension. With the counter at 5 and no class known, the classes get 5 and 6 and the
    // dimension 7; if point 1 is in class 3, they are 3 and 5, and the dimension 6.
    for (int s = 0; s < 2; ++s) cls[s] = asoc_pick_state[2 + 2 * s] ? asoc_pick_state[2 + 2 * s] : next++;
    int dim_id = next;
    for (int s = 0; s < 2; ++s) {
        std::vector<int16_t> rec = {(int16_t)axis};
        for (int i = 0; i < asoc_item_count; ++i) {
            AsocItem& it = asoc_items[i];
            if (it.kind != ASOC_ITEM_LINE && it.kind != ASOC_ITEM_ARC) continue;
            for (int b = 1; b <= 2; ++b)
                if (it.pick[s] & b) {
                    if (it.kind == ASOC_ITEM_ARC && b == 2) continue;
                    int code = it.kind == ASOC_ITEM_ARC ? ASOC_END_CENTRE : b;
                    rec.push_back((int16_t)it.item);
                    rec.push_back((int16_t)code);
                    // The item learns its class at once, so a later pick of this end finds it.
                    item_add_class(&it, cls[s], axis, b);
                }
            it.pick[s] = 0;
        }
        bool existing = asoc_pick_state[2 + 2 * s] != 0 && asoc_eq_pos(cls[s]) >= 0;
        if (existing) {
            // The class keeps its pairs; the new dimension joins its list.
            int16_t old[1024];
            int n = 0;
            asoc_eq_part(cls[s], 2, &n, old);
            std::vector<int16_t> r2 = {(int16_t)axis};
            r2.insert(r2.end(), old, old + n);
            r2.push_back((int16_t)dim_id);
            asoc_eq_add((int)r2.size(), 0, 0, r2.data(), nullptr, nullptr, 2, cls[s]);
        } else {
            // Separates the item pairs from the dimension ids; asoc_eq_part and asoc_eq_remove
            // depend on it.
            rec.push_back(-1);
            rec.push_back((int16_t)dim_id);
            asoc_eq_add((int)rec.size(), 0, 0, rec.data(), nullptr, nullptr, 2, cls[s]);
        }
    }
    int16_t rec[8] = {(int16_t)(kind == 2 ? ASOC_VDIM : ASOC_HDIM), (int16_t)cls[0], (int16_t)cls[1],
                      (int16_t)dim_item, (int16_t)pick1[0], (int16_t)pick1[1], (int16_t)pick2[0],
                      (int16_t)pick2[1]};
    double v[2] = {px - x1, py - y1};
    asoc_eq_add(8, 1, 2, rec, text, v, 2, dim_id);
    // Mode 2 does not advance the counter, so the ids taken above are accounted for here.
    if (g.eq[0] <= dim_id) g.eq[0] = (int16_t)(dim_id + 1);
    std::memset(asoc_pick_state, 0, sizeof asoc_pick_state);
}

// ---- marks of the picked ends ----

namespace {

// One temporary mark per item, point and end: item position i, point s,
// end bit b (1, 2, 4).
enum { MARK_ITEM_BASE = 20000, MARK_ITEMS_MAX = 1400 };

// Each item has eight ids, four per point, with the bits 1, 2, 4 at offsets 0, 1, 2. Item 3,
// second point, bit 4 gives 20000 + 24 + 4 + 2 = 20030.
int mark_id(int index, int s, int bit) { return MARK_ITEM_BASE + 8 * index + 4 * s + (bit == 4 ? 2 : bit - 1); }

// Judges by the first word of the cached picture: it must set a pen with a colour, and that colour
// must be the highlight. An entity without a cache counts as not highlighted.
bool shown_highlighted(const EntityNode* n)
{
    if (!ent_cache(n) || n->cache_words < 1) return false;
    uint16_t w = ent_cache(n)[0];
    int c = w & 0xFF;
    return (w & SCR_PEN_WORD) && (w & SCR_PEN_COLOUR) &&
           ((c & SCR_COLOUR_HIGHLIGHT) || c == (ent_highlight_colour & 0xFF));
}

void draw_mark(int index, int s, int bit)
{
    const AsocItem& it = asoc_items[index];
    int id = mark_id(index, s, bit);
    scr_mark_delete(id);
    // Drawn over the line, not XOR: a line drawn again (as the pick preview
    // does) covers a mark, which the redraw of the marks then brings back.
    // The highlight colour; on a line shown in it (a line just joined) the
    // selection colour.
    scr_set_draw_mode(1);
    scr_set_pen(it.node && shown_highlighted(it.node) ? scr_select_colour : ent_highlight_colour, 1);
    scr_mark_begin(id, 0);
    if (it.kind == ASOC_ITEM_LINE) {
        double a[4], b[4];
        asoc_line_marks(&it, a, b);
        scr_segment(bit == 1 ? a : b);
    } else {
        asoc_arc_marks(bit == 4 ? 1 : 0, &it);
    }
    scr_mark_end();
    scr_restore_colour();
}

void redraw_marks(int index)
{
    for (int s = 0; s < 2; ++s)
        for (int bit = 1; bit <= 4; bit <<= 1)
            if (asoc_items[index].drawn[s] & bit) scr_mark_draw(1, scr_mark_find(mark_id(index, s, bit)));
}

} // namespace

// Gives a short stroke near each end of the line. With length 100 and a pick size of 2 they run
// from 8 to 16 and from 84 to 92. Below 16 pick sizes fractions are used instead, 0.2 to 0.3 and
// 0.7 to 0.8, so the strokes stay apart on a short line.
void asoc_line_marks(const AsocItem* it, double start[4], double end[4])
{
    double dx = it->c[2] - it->c[0], dy = it->c[3] - it->c[1];
    double len = std::hypot(dx, dy);
    double f[4];   // the marks' reaches as fractions of the length
    double p = view_pick_size;
    if (len >= 16 * p && len > 0) f[0] = 4 * p / len, f[1] = 8 * p / len;
    else f[0] = 0.2, f[1] = 0.3;
    f[2] = 1 - f[1], f[3] = 1 - f[0];
    double* out[2] = {start, end};
    for (int m = 0; m < 2; ++m) {
        out[m][0] = it->c[0] + f[2 * m] * dx, out[m][1] = it->c[1] + f[2 * m] * dy;
        out[m][2] = it->c[0] + f[2 * m + 1] * dx, out[m][3] = it->c[1] + f[2 * m + 1] * dy;
    }
}

void asoc_arc_marks(int which, const AsocItem* it)
{
    double cx = it->c[0], cy = it->c[1], r = std::fabs(it->c[2]), p = view_pick_size;
    // On a small arc the cross and the stroke would not be told apart, so either mark is one tick
    // at the centre.
    if (r <= 4 * p) {
        const double v[4] = {cx, cy - p, cx, cy + p};
        scr_segment(v);
        return;
    }
    if (which == 0) {
        const double h[4] = {cx - 3 * p, cy, cx + 3 * p, cy}, v[4] = {cx, cy - 3 * p, cx, cy + 3 * p};
        scr_segment(h);
        scr_segment(v);
        return;
    }
    // A stroke across the arc at the middle of its angular range.
    double span = it->c[4] - it->c[3];
    // An arc from 350 to 10 degrees gives -340, so 20, with its middle at 360. Equal angles count
    // as a full circle.
    if (span <= 0) span += 360;
    double m = (it->c[3] + span / 2) * std::acos(-1.0) / 180;
    double ux = std::cos(m), uy = std::sin(m);
    const double a[4] = {cx + (r - 2 * p) * ux, cy + (r - 2 * p) * uy, cx + (r + 2 * p) * ux, cy + (r + 2 * p) * uy};
    scr_segment(a);
}

// Mode 1 draws and mode 0 erases the marks chosen by end_bits and point_bits. Mode -1 erases the
// marks of all items, and -2 clears their picks as well; both ignore it, which may then be null.
// The drawn bits record what is on screen, so repeating a call does nothing.
void asoc_mark_item(int mode, int end_bits, int point_bits, AsocItem* it)
{
    if (mode < 0) {
        for (int i = 0; i < asoc_item_count; ++i) {
            asoc_mark_item(0, 7, 3, &asoc_items[i]);
            if (mode == -2) asoc_items[i].pick[0] = asoc_items[i].pick[1] = asoc_items[i].centre_mark = 0;
        }
        return;
    }
    // The item must be an element of asoc_items, as its place there forms the mark ids. Items from
    // MARK_ITEMS_MAX on get no marks, but their picks still count.
    int index = (int)(it - asoc_items);
    if (index < 0 || index >= asoc_item_count || index >= MARK_ITEMS_MAX) return;
    bool erased = false;
    for (int s = 0; s < 2; ++s) {
        if (!(point_bits & (1 << s))) continue;
        for (int bit = 1; bit <= 4; bit <<= 1) {
            if (!(end_bits & bit)) continue;
            bool drawn = (it->drawn[s] & bit) != 0;
            if (mode == 1 && !drawn) {
                draw_mark(index, s, bit);
                it->drawn[s] = (int16_t)(it->drawn[s] | bit);
            } else if (mode == 0 && drawn) {
                scr_mark_delete(mark_id(index, s, bit));
                it->drawn[s] = (int16_t)(it->drawn[s] & ~bit);
                erased = true;
            }
        }
    }
    // The item in its own pen where a mark was, with the marks it keeps.
    if (erased && it->node) {
        scr_cache_replay(SCR_REPLAY_OWN, it->node);
        redraw_marks(index);
    }
}

void asoc_marks_redraw()
{
    for (int i = 0; i < asoc_item_count && i < MARK_ITEMS_MAX; ++i) redraw_marks(i);
}

// Brings the drawn marks into line with the pick bits, touching only the differences: with bit 1
// wanted and bit 2 drawn, 2 is erased and 1 drawn. Call it after the picks have changed.
void asoc_marks_follow()
{
    for (int i = 0; i < asoc_item_count; ++i) {
        AsocItem* it = &asoc_items[i];
        if (it->kind != ASOC_ITEM_LINE && it->kind != ASOC_ITEM_ARC) continue;
        for (int s = 0; s < 2; ++s) {
            int want = it->pick[s] & 3;
            // An arc's centre is its first end; the driven mark rides on point 1.
            if (it->kind == ASOC_ITEM_ARC) want = (want ? 1 : 0) | (s == 0 && it->centre_mark ? 4 : 0);
            int have = it->drawn[s];
            // Erasing comes first, since it repaints the item, over which the new marks are then
            // drawn.
            asoc_mark_item(0, have & ~want, 1 << s, it);
            asoc_mark_item(1, want & ~have, 1 << s, it);
        }
    }
}
