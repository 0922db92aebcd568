/*
 * Folds the visible items of a catalogue into groups and writes one item per group, with the
 * summed quantity, as a second archive. The command asks for a file name, then for the options,
 * builds the result into its own buffer, writes it and frees it. The build takes two keys and a
 * quantity from a visible item, finds or opens its group, and afterwards writes the groups in the
 * order they were first met. Groups refer to the source block by byte offset, so it must not
 * change meanwhile.
 */
#include "catalog/cat_summary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_files.h"
#include "core/con_reader.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_names.h"
#include "catalog/cat_records.h"
#include "catalog/cat_sort.h"
#include "core/msg_catalog.h"
#include "core/util_text.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

// Drops spaces and folds the case, so that "M 8 x 20" and "m8X20" give the same key.
void normalise(std::string* key)
{
    std::string out;
    for (char c : *key)
        if (c != ' ') out += c;
    util_change_case(out.data(), 1);
    *key = out;
}

// The first value whose flags carry bit (null without one).
const char* value_with(const char* item, int32_t bit, bool last)
{
    const char* found = nullptr;
    for (const char* v = cat_item_values(item); cat_value_len(v) > 0; v += cat_value_len(v))
        if (cat_word(v + 4) & bit) {
            found = v;
            if (!last) break;
        }
    return found;
}

struct Group {
    int32_t first;        // offset of its first item
    std::string second;   // the second key of that item
    int64_t total;
};

}   // namespace

// A heading, whose name begins with '*', is keyed by its naming value even when names were chosen.
// The compare mode acts on the naming value alone; a file name keeps its spaces in both modes.
std::string cat_summary_item_key(const char* item, int key_kind, int compare)
{
    const char* name = cat_item_name(item);
    if (key_kind == CAT_KEY_NAME && name[0] != '*') {
        // A drawing's name is a file name: D-100 and d-100 are one drawing.
        std::string key = name;
        util_change_case(key.data(), 1);
        return key;
    }
    std::string key;
    const char* v = value_with(item, ATTR_ROLE_NAME, false);
    if (v && cat_value_type(v) == 1) key = cat_value_data(v);
    if (compare == CAT_COMPARE_NORMAL) normalise(&key);
    return key;
}

std::string cat_summary_value_key(const std::string& attribute, const char* item, int compare)
{
    // An empty result means no second key, and the build lets that agree with any other second
    // key.
    if (attribute.empty()) return "";
    const char* v = cat_find_value(item, attribute.c_str());
    if (!v) return "";
    char t[1024];
    cat_value_text(v, t, sizeof t);
    std::string key = t;
    if (compare == CAT_COMPARE_NORMAL) normalise(&key);
    return key;
}

// A text counts only when it reads as a whole number of at least 1: "3" gives 3, while "0", "-2"
// and "abc" give 1. An integer is taken as it stands, and a real loses its fraction, so 2.7 counts
// as 2.
int32_t cat_summary_quantity(const char* item)
{
    const char* v = value_with(item, ATTR_ROLE_COUNT, true);
    if (!v) return 1;
    const char* d = cat_value_data(v);
    switch (cat_value_type(v)) {
    case 1: {
        int32_t n = 0;
        return cat_read_int(d, &n) && n >= 1 ? n : 1;
    }
    case 2: return cat_word(d);
    case 3: return (int32_t)cat_real(d);
    default: return 1;
    }
}

std::string cat_summary_name(const char* catalogue_name)
{
    std::string n = catalogue_name;
    // "house.arc" becomes "house_s.arc"; "house_s.arc" stays as it is and gains no second "_s".
    if (n.size() >= 4 && n.compare(n.size() - 4, 4, ".arc") == 0) n.resize(n.size() - 4);
    if (n.size() >= 2 && n.compare(n.size() - 2, 2, "_s") == 0) return n + ".arc";
    return n + "_s.arc";
}

int32_t cat_summary_build(int32_t count, const char* items, const AttrDef* defs, int n_defs,
                          const SummaryOptions& o, CatalogueBuffer* out)
{
    // Groups are looked up by their first key; among those with the same
    // first key the first one found that agrees in the second key wins.
    std::vector<Group> groups;
    // Holds indexes, not pointers, because groups moves its elements when it grows.
    std::unordered_map<std::string, std::vector<size_t>> by_key;
    int32_t p = 0;
    for (int32_t i = 0; i < count; i++, p += cat_item_len(items + p)) {
        const char* it = items + p;
        // A hidden item adds nothing, but the loop header still steps p over it.
        if (cat_item_flags(it) & CAT_HIDDEN) continue;
        std::string k1 = cat_summary_item_key(it, o.key_kind, o.compare);
        std::string k2 = cat_summary_value_key(o.key_attribute, it, o.compare);
        int32_t q = cat_summary_quantity(it);
        std::vector<size_t>& same = by_key[k1];
        bool found = false;
        // A group keeps the second key of its first item, so order matters. With one first key,
        // "red", "blue", "" make two groups, the last item joining "red"; "", "red", "blue" make
        // one.
        for (size_t g : same)
            if (k2.empty() || groups[g].second.empty() || groups[g].second == k2) {
                groups[g].total += q;
                found = true;
                break;
            }
        if (!found) {
            same.push_back(groups.size());
            groups.push_back(Group{p, k2, q});
        }
    }
    // The head for items without a quantity value of their own. These defaults stand only when no
    // definition has the count role; otherwise the first such definition replaces them.
    CatValueHead quantity;
    quantity.name = "#";
    quantity.flags = 0x201;
    {
        int32_t nums[5] = {4, 1, 4, 0, 0};
        std::memcpy(quantity.nums, nums, sizeof nums);
    }
    for (int k = 0; k < n_defs; k++)
        if (defs[k].flags & ATTR_ROLE_COUNT) {
            const AttrDef& d = defs[k];
            quantity.name = d.name;
            quantity.flags = d.flags;
            int32_t nums[5] = {d.list_width, d.show_flags, d.text_width, d.align_left, d.separator};
            std::memcpy(quantity.nums, nums, sizeof nums);
            break;
        }
    std::string body, values;
    for (const Group& g : groups) {
        const char* it = items + g.first;
        const int32_t total = (int32_t)g.total;
        values.clear();
        bool set = false;
        for (const char* v = cat_item_values(it); cat_value_len(v) > 0; v += cat_value_len(v)) {
            // The total goes in under the value's own head, so name, flags and position stay. The
            // flags lie at byte 4, the five numbers at bytes 8 to 24 in steps of 4.
            if (!set && (cat_word(v + 4) & ATTR_ROLE_COUNT)) {
                set = true;
                CatValueHead h;
                h.flags = cat_word(v + 4);
                for (int k = 0; k < 5; k++) h.nums[k] = cat_word(v + 8 + 4 * k);
                h.name = cat_value_name(v);
                char t[16];
                std::snprintf(t, sizeof t, "%d", total);
                cat_put_value_text(values, h, t);
            } else {
                values.append(v, (size_t)cat_value_len(v));
            }
        }
        if (!set) {
            char t[16];
            std::snprintf(t, sizeof t, "%d", total);
            cat_put_value_text(values, quantity, t);
        }
        body += cat_make_item(0, 0, cat_item_name(it), values);
    }
    cat_buffer_take(out, body, (int32_t)groups.size());
    return out->count;
}

int cat_summary_dialog(SummaryOptions* o, const AttrDef* defs, int n_defs)
{
    *o = SummaryOptions{};
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(5653)), 50, -1);
    // The buttons checked at the start must match the defaults just put into *o, since the options
    // change only when a button is pressed.
    int i_naming = dlg_add_button(&f, 2, "", msg_text(MSG(5654)), 0, 0, 2, 1, DLG_F_CHECKED, -1);
    int i_name = dlg_add_button(&f, 2, "", msg_text(MSG(5655)), 0, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(5656)), 50, -1);
    int i_normal = dlg_add_button(&f, 2, "", msg_text(MSG(5657)), 0, 0, 2, 1, DLG_F_CHECKED, -1);
    int i_exact = dlg_add_button(&f, 2, "", msg_text(MSG(5658)), 0, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(5731)), 40, -1);
    int i_choose = -1;
    int i_label = cat_add_chooser(&f, MSG(4007), msg_text(MSG(4006)), 25, &i_choose);
    dlg_add_row_break(&f);
    CatDialogEnd b = cat_dialog_end(&f);
    int cur_key = i_naming, cur_cmp = i_normal;
    int confirmed = 0;
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || cat_dialog_round(&mode, item, value, b)) continue;
        if (item == i_naming || item == i_name) {
            dlg_switch_radio(f, item, &cur_key);
            o->key_kind = item == i_name ? CAT_KEY_NAME : CAT_KEY_NAMING;
        } else if (item == i_normal || item == i_exact) {
            dlg_switch_radio(f, item, &cur_cmp);
            o->compare = item == i_exact ? CAT_COMPARE_EXACT : CAT_COMPARE_NORMAL;
        } else if (item == i_choose) {
            char name[CAT_NAME_SIZE];
            int32_t type = 0;
            if (cat_choose_attribute(defs, n_defs, name, sizeof name, &type)) {
                o->key_attribute = name;
                dlg_add_label(&f, name, 50, i_label);
            } else {
                // Leaving the chooser returns to this dialog with the earlier attribute kept; only
                // inp_break closes this dialog too.
                cat_take_back();
                if (inp_break) mode = 0;
            }
        } else if (item == b.ok) {
            confirmed = 1;
            mode = 0;
        }
        cat_dialog_round_end(&mode, item, b);
    }
    return confirmed;
}

void cat_summary_cmd(char* name, int32_t count, const char* items, const AttrDef* defs, int n_defs)
{
    const std::string kept = name;
    for (;;) {
        std::string offer = cat_summary_name(kept.c_str());
        char chosen[CAT_PATH_SIZE] = "";
        cat_choose_archive_name(offer.c_str(), chosen, 0);
        if (!sys_go_on) break;
        // The summary must not replace the catalogue it is made from, so its own name is refused
        // and the question comes again.
        if (!std::strcmp(chosen, kept.c_str())) {
            cat_show(MSG(4064));
            continue;
        }
        SummaryOptions o;
        if (!cat_summary_dialog(&o, defs, n_defs)) {
            // A step back from the options leads to the file name again; any other way out ends
            // the command with nothing written.
            if (cat_take_back()) continue;
            break;
        }
        CatalogueBuffer out;
        cat_summary_build(count, items, defs, n_defs, o, &out);
        cat_write(chosen, out.count, out.items, out.used);
        cat_buffer_free(&out);
        break;
    }
    std::snprintf(name, CAT_PATH_SIZE, "%s", kept.c_str());
}
