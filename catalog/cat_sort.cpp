#include "catalog/cat_sort.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_collate.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

bool cat_read_int(const char* text, int32_t* out)
{
    errno = 0;
    char* end;
    long long v = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || v > INT_MAX || v < INT_MIN || v == INT_MAX) return false;
    *out = (int32_t)v;
    return true;
}

namespace {

int32_t int_of_real(double r)
{
    if (!(r == r)) return 0;
    if (r >= 2147483647.0) return INT_MAX;
    if (r <= -2147483648.0) return INT_MIN;
    return (int32_t)r;   // toward zero
}

// "%d" of a text, 0 when it holds no number (out of range: the nearest end).
int32_t int_of_text(const char* t)
{
    char* end;
    long long v = std::strtoll(t, &end, 10);
    if (end == t) return 0;
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int32_t)v;
}

double real_of_text(const char* t)
{
    double v;
    return std::sscanf(t, "%lf", &v) == 1 ? v : 0.0;
}

struct Tree {
    std::vector<SortNode> nodes;
    std::vector<int32_t> first_child, next_sibling;
};

// Compact keys of the nodes for the merges, one kind a key type; goes
// before: 1 when x (met first) goes before n ascending, the missing ones
// counting as the greatest, as cat_sort_compare decides it.
template <class V, V SortNode::*Field> struct ValueKey {
    V value;
    int32_t index;
    int32_t has_key;
    ValueKey(const SortNode& n, int32_t i) : value(n.*Field), index(i), has_key(n.has_key != 0) {}
    static int goes_before(const ValueKey& x, const ValueKey& n, int)
    {
        if (x.has_key != n.has_key) return x.has_key;
        return x.value < n.value;
    }
};
using IntegerKey = ValueKey<int32_t, &SortNode::integer>;
using RealKey = ValueKey<double, &SortNode::real>;

// The first 16 bytes of a text key in two integers that compare as the
// bytes do (a text key holds no zero byte: a shorter one is padded with
// zeros, and two equal padded keys are the same text).
struct TextKey {
    uint64_t high, low;
    const SortNode* node;
    int32_t number;
    int32_t index;
    int16_t has_key, number_ok;
    int16_t whole;   // the key fits in the 16 bytes
    TextKey(const SortNode& n, int32_t i)
        : high(0), low(0), node(&n), number(n.number), index(i), has_key(n.has_key != 0),
          number_ok(n.number_ok != 0), whole(n.text.size() < 16)
    {
        size_t m = n.text.size() < 16 ? n.text.size() : 16;
        for (size_t k = 0; k < m; k++) {
            uint64_t b = (uint8_t)n.text[k];
            if (k < 8) high |= b << (56 - 8 * k);
            else low |= b << (56 - 8 * (k - 8));
        }
    }
    static int goes_before(const TextKey& x, const TextKey& n, int numeric)
    {
        if (x.has_key != n.has_key) return x.has_key;
        if (numeric && x.number_ok && n.number_ok) return x.number < n.number;
        if (x.high != n.high) return x.high < n.high;
        if (x.low != n.low) return x.low < n.low;
        if (x.whole || n.whole) return x.whole;
        return cat_sort_compare(*x.node, *n.node, numeric);
    }
};

// Bottom-up merge sort of the siblings from first on, relinked in their new
// order: safe whatever the comparison says.  An item of the right half
// always came later in the list than one of the left half: the later one goes
// first when the earlier one does not go before it (the insertion of the
// later one among the sorted earlier ones decides it).
template <class Key> void sort_siblings(Tree& t, int32_t parent, int numeric, int desc)
{
    std::vector<Key> run, work;
    for (int32_t c = t.first_child[(size_t)parent]; c >= 0; c = t.next_sibling[(size_t)c])
        run.emplace_back(t.nodes[(size_t)c], c);
    work = run;
    for (size_t width = 1; width < run.size(); width *= 2) {
        for (size_t lo = 0; lo < run.size(); lo += 2 * width) {
            size_t mid = lo + width < run.size() ? lo + width : run.size();
            size_t hi = lo + 2 * width < run.size() ? lo + 2 * width : run.size();
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                work[k++] = (Key::goes_before(run[i], run[j], numeric) ^ desc) == 0 ? run[j++] : run[i++];
            while (i < mid) work[k++] = run[i++];
            while (j < hi) work[k++] = run[j++];
        }
        run.swap(work);
    }
    t.first_child[(size_t)parent] = run[0].index;
    for (size_t k = 0; k + 1 < run.size(); k++) t.next_sibling[(size_t)run[k].index] = run[k + 1].index;
    t.next_sibling[(size_t)run.back().index] = -1;
}


}   // namespace

int cat_sort_key_of(const char* item, const SortRequest& r, SortNode* node, const CollationTable* table)
{
    node->type = r.type;
    node->has_key = 0;
    node->number_ok = 0;
    const char* v = cat_find_value(item, r.name);
    if (!v) {
        node->text.assign(3, (char)CAT_MISSING_MARK);
        node->integer = INT_MAX;
        node->real = 1e38;
        return 0;
    }
    node->has_key = 1;
    int type = cat_value_type(v);
    const char* data = cat_value_data(v);
    if (r.type == 1) {
        if (type == 1) {
            node->text = data;
        } else {
            char buf[64];
            cat_value_text(v, buf, sizeof buf);
            node->text = buf;
        }
        if (r.numeric) {
            node->number_ok = cat_read_int(node->text.c_str(), &node->number);
        } else if (table) {
            std::vector<char> t(node->text.begin(), node->text.end());
            t.push_back(0);
            cat_collate_pattern(0, t.data(), table);
            node->text = t.data();
        }
    } else if (r.type == 2) {
        if (type == 1) {
            node->integer = int_of_text(data);
        } else if (type == 2) {
            node->integer = cat_word(data);
        } else if (type == 3) {
            node->integer = int_of_real(cat_real(data));
        } else {
            node->integer = 0;
        }
    } else if (r.type == 3) {
        node->real = type == 1 ? real_of_text(data) : type == 2 ? (double)cat_word(data)
                   : type == 3 ? cat_real(data) : 0.0;
    }
    return 1;
}

int cat_sort_compare(const SortNode& a, const SortNode& b, int numeric)
{
    if (a.type != b.type) return 1;
    if (a.type == 2) return a.integer < b.integer;
    if (a.type == 3) return a.real < b.real;
    if (a.type != 1) return 0;
    if (numeric && a.number_ok && b.number_ok) return a.number < b.number;
    const std::string& x = a.text;
    const std::string& y = b.text;
    size_t n = x.size() < y.size() ? x.size() : y.size();
    for (size_t i = 0; i < n; i++) {
        uint8_t p = (uint8_t)x[i], q = (uint8_t)y[i];
        if (p != q) return p < q;
    }
    return x.size() <= y.size();
}

void cat_sort_levels(int32_t count, char* items, const SortRequest& request, const CollationTable* table)
{
    if (count <= 1) return;
    Tree t;
    t.nodes.resize((size_t)count);
    t.first_child.assign((size_t)count + 1, -1);   // the last one: the top
    t.next_sibling.assign((size_t)count, -1);
    std::vector<int32_t> last_child((size_t)count + 1, -1);
    std::vector<int32_t> stack;   // open ancestors
    int32_t root = count;
    int32_t p = 0;
    for (int32_t i = 0; i < count; i++) {
        SortNode& n = t.nodes[(size_t)i];
        n.offset = p;
        n.length = cat_item_len(items + p);
        n.level = i == 0 ? 0 : cat_item_level(items + p);
        cat_sort_key_of(items + p, request, &n, table);
        p += n.length;
        while (!stack.empty() && t.nodes[(size_t)stack.back()].level >= n.level) stack.pop_back();
        int32_t parent = stack.empty() ? root : stack.back();
        if (last_child[(size_t)parent] < 0) t.first_child[(size_t)parent] = i;
        else t.next_sibling[(size_t)last_child[(size_t)parent]] = i;
        last_child[(size_t)parent] = i;
        stack.push_back(i);
    }
    int32_t used = p;
    int desc = request.descending ? 1 : 0;
    int numeric = request.numeric;
    // The merges work on compact copies of the keys, so that a long list of
    // siblings is sorted in sequential passes over memory.
    for (int32_t parent = 0; parent <= count; parent++) {
        int32_t c = t.first_child[(size_t)parent];
        if (c < 0 || t.next_sibling[(size_t)c] < 0) continue;
        if (request.type == 1) sort_siblings<TextKey>(t, parent, numeric, desc);
        else if (request.type == 2) sort_siblings<IntegerKey>(t, parent, numeric, desc);
        else if (request.type == 3) sort_siblings<RealKey>(t, parent, numeric, desc);
        else sort_siblings<IntegerKey>(t, parent, numeric, desc);
    }
    // The new block: each item followed by its subtree.  The items are
    // gathered in that order from all over the old block: each one is asked
    // for a few items ahead, so that the reads overlap.
    std::vector<int32_t> order;
    order.reserve((size_t)count);
    stack.clear();
    for (int32_t c = t.first_child[(size_t)root]; c >= 0;) {
        order.push_back(c);
        if (t.first_child[(size_t)c] >= 0) {
            stack.push_back(c);
            c = t.first_child[(size_t)c];
            continue;
        }
        c = t.next_sibling[(size_t)c];
        while (c < 0 && !stack.empty()) {
            c = t.next_sibling[(size_t)stack.back()];
            stack.pop_back();
        }
    }
    std::unique_ptr<char[]> out(new char[(size_t)used]);
    size_t at = 0;
    const size_t ahead = 8;
    for (size_t k = 0; k < order.size(); k++) {
        if (k + ahead < order.size()) {
            const SortNode& f = t.nodes[(size_t)order[k + ahead]];
            __builtin_prefetch(items + f.offset);
            __builtin_prefetch(items + f.offset + 64);
            __builtin_prefetch(items + f.offset + 128);
        }
        const SortNode& n = t.nodes[(size_t)order[k]];
        std::memcpy(out.get() + at, items + n.offset, (size_t)n.length);
        at += (size_t)n.length;
    }
    if (at == (size_t)used) std::memcpy(items, out.get(), (size_t)used);
}

const char* cat_type_name(int type)
{
    return type == 1 ? msg_text(MSG(4016)) : type == 2 ? msg_text(MSG(4017)) : type == 3 ? msg_text(MSG(4018)) : "?";
}

int cat_choose_attribute(const AttrDef* defs, int n_defs, char* name, size_t name_size, int32_t* type)
{
    char* list = nullptr;
    for (int i = 0; i < n_defs; i++) dlg_strlist_add(&list, i, defs[i].name);
    if (!list) dlg_strlist_add(&list, 0, " ");
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(4012)), 50, -1);
    dlg_add_row_break(&f);
    int i_list = dlg_add_choice_list(&f, list, "", 50, 10, 0, n_defs > 0 ? n_defs : 1, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int i_back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, 0, -1);
    int i_cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    int picked = 0;
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1) continue;
        if (value == -1) {
            if (!sys_go_on) mode = 0;
            continue;
        }
        if (item == i_back || item == i_cancel) {
            sys_go_on = 0;
            (item == i_cancel ? inp_break : inp_back) = 1;
            mode = 0;
        } else if (item == i_list && value >= 0 && value < n_defs) {
            std::snprintf(name, name_size, "%s", defs[value].name);
            *type = defs[value].flags & 0xFF;
            picked = 1;
            mode = 0;
        }
        if (mode && !sys_go_on) mode = 0;
    }
    free(list);
    return picked;
}

int cat_sort_dialog(int32_t count, char* items, const AttrDef* defs, int n_defs, SortRequest* r,
                    const CollationTable* table)
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(4005)), 40, -1);
    dlg_add_row_break(&f);
    int i_choose = -1;
    int i_name = cat_add_chooser(&f, MSG(4007), r->chosen ? r->name : msg_text(MSG(4006)), 40, &i_choose);
    dlg_add_row_break(&f);
    std::string type_line = std::string(msg_text(MSG(4015))) + " " + (r->chosen ? cat_type_name(r->type) : "?");
    int i_type = dlg_add_label(&f, type_line.c_str(), 40, -1);
    dlg_add_row_break(&f);
    int off = r->chosen ? 0 : DLG_F_DISABLED;
    int i_asc = dlg_add_button(&f, 2, "", msg_text(MSG(4008)), 0, 0, 2, 1,
                               off | (r->descending ? 0 : DLG_F_CHECKED), -1);
    int i_num = dlg_add_button(&f, 1, "", msg_text(MSG(4019)), 0, 0, 2, 2,
                               (r->chosen && r->type == 1 ? 0 : DLG_F_DISABLED) | (r->numeric ? DLG_F_CHECKED : 0), -1);
    dlg_add_row_break(&f);
    CatDialogEnd b = cat_dialog_end(&f, MSG(4011), off);
    int i_sort = b.ok;
    int sorted = 0;
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || cat_dialog_round(&mode, item, value, b)) continue;
        if (item == i_choose) {
            int32_t type = 0;
            char name[sizeof r->name];
            if (cat_choose_attribute(defs, n_defs, name, sizeof name, &type)) {
                std::snprintf(r->name, sizeof r->name, "%s", name);
                r->type = type;
                r->chosen = 1;
                dlg_add_label(&f, r->name, 40, i_name);
                type_line = std::string(msg_text(MSG(4015))) + " " + cat_type_name(type);
                dlg_add_label(&f, type_line.c_str(), 40, i_type);
                dlg_set_button(f, 0, i_sort);
                dlg_set_button(f, r->descending ? 0 : DLG_F_CHECKED, i_asc);
                dlg_set_button(f, type == 1 ? (r->numeric ? DLG_F_CHECKED : 0) : DLG_F_DISABLED, i_num);
            } else {
                cat_take_back();
                if (inp_break) mode = 0;
            }
        } else if (item == i_asc) {
            r->descending = !r->descending;
            dlg_set_button(f, r->descending ? 0 : DLG_F_CHECKED, i_asc);
        } else if (item == i_num) {
            r->numeric = !r->numeric;
            dlg_set_button(f, r->numeric ? DLG_F_CHECKED : 0, i_num);
        } else if (item == i_sort && r->chosen) {
            cat_sort_levels(count, items, *r, table);
            sorted = 1;
            mode = 0;
        }
        cat_dialog_round_end(&mode, item, b);
    }
    return sorted;
}
