/*
 * Decides which catalogue items are shown by testing their attribute values against a list of
 * conditions, and runs the two dialogs that edit that list. The main dialog works directly on the
 * caller's conditions, count and options, and opens the second dialog to fill or change a single
 * condition. Applying the filter first makes the collated key of the conditions, then walks the
 * items once and sets or clears CAT_HIDDEN in their flags. The item test relies on those keys, so
 * it has to run after they are made.
 */
#include "catalog/cat_filter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_collate.h"
#include "catalog/cat_sort.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_text.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

bool cat_filter_holds(const char* item, const FilterCondition& c, const CollationTable* table)
{
    // The value is fetched as a sort key, so text is compared in collated form. The pattern in
    // c.key must be in the same form, which cat_filter_apply sees to before it calls this.
    SortRequest r{};
    std::snprintf(r.name, sizeof r.name, "%s", c.name);
    r.type = c.type;
    r.numeric = c.type == 1 && c.as_number;
    SortNode n;
    int has = cat_sort_key_of(item, r, &n, table);
    switch (c.type) {
    case 1:
        if (!has) return false;
        // Text that does not read as an integer fails the condition. Both ends belong to the
        // range: 10 to 20 takes "10" and "20".
        if (c.as_number) {
            int32_t v;
            return cat_read_int(n.text.c_str(), &v) && v >= c.int_from && v <= c.int_to;
        }
        return util_wild_match2(n.text.c_str(), c.key.c_str()) != 0;
    case 2: return n.integer >= c.int_from && n.integer <= c.int_to;
    case 3: return n.real >= c.real_from && n.real <= c.real_to;
    default: return false;
    }
}

int cat_filter_apply(int apply, int32_t count, char* items, FilterCondition* conditions, int n_conditions,
                     int options, const CollationTable* table)
{
    int32_t p = 0;
    // Without a filter just the CAT_HIDDEN bit is cleared in the flags word at byte 8; the item's
    // other flags stay.
    if (!apply || n_conditions <= 0) {
        for (int32_t i = 0; i < count; i++, p += cat_item_len(items + p))
            cat_set_word(items + p + 8, cat_item_flags(items + p) & ~CAT_HIDDEN);
        return 1;
    }
    for (int k = 0; k < n_conditions; k++) {
        char pattern[sizeof conditions[k].text];
        // The pattern is collated in place, so a copy is used and text keeps what the user typed,
        // for the list row and for later editing.
        std::snprintf(pattern, sizeof pattern, "%s", conditions[k].text);
        cat_collate_pattern(1, pattern, table);
        conditions[k].key = pattern;
    }
    int32_t used = cat_item_offset(items, count);
    for (int32_t i = 0; i < count;) {
        char* it = items + p;
        bool held = false;
        // One condition that holds is enough, and the rest are then not tested.
        for (int k = 0; k < n_conditions && !held; k++) held = cat_filter_holds(it, conditions[k], table);
        bool pass = (options & CAT_FILTER_INVERT) ? !held : held;
        int32_t flags = cat_item_flags(it);
        int32_t next = p + cat_item_len(it);
        // Items are stored parent first, so an item has children exactly when the next one is
        // deeper. The test against used keeps the last item from looking past the end.
        bool children = next < used && cat_item_level(items + next) > cat_item_level(it);
        if (pass) {
            cat_set_word(it + 8, flags & ~CAT_HIDDEN);
        } else if (!children) {
            cat_set_word(it + 8, flags | CAT_HIDDEN);
        } else if (options & CAT_FILTER_GROUPS) {
            int32_t n;
            int at_end;
            // The group is passed over in one step: p moves to the end of the subtree and i on by
            // its n items. They are not tested, so a child that would pass is hidden along with
            // its group.
            p = cat_subtree_end(items, p, cat_item_level(it), used, &n, &at_end, CAT_HIDDEN);
            i += n;
            continue;
        } else {
            // The failing group stays visible so that children which pass still appear under it;
            // the walk goes on with its first child, tested on its own.
            cat_set_word(it + 8, flags & ~CAT_HIDDEN);
        }
        p = next;
        i++;
    }
    return 1;
}

namespace {

// Writes text over the row from the given column, cut to most characters. A row that is too short
// is first filled with spaces, which keeps the replace within it.
void put_at(std::string& row, size_t column, const std::string& text, size_t most)
{
    std::string t = text.substr(0, most);
    if (row.size() < column + t.size()) row.resize(column + t.size(), ' ');
    row.replace(column, t.size(), t);
}

std::string bounds(const FilterCondition& c)
{
    char buf[80];
    if (c.type == 3) std::snprintf(buf, sizeof buf, "%g - %g", c.real_from, c.real_to);
    else std::snprintf(buf, sizeof buf, "%d - %d", (int)c.int_from, (int)c.int_to);
    return buf;
}

}   // namespace

void cat_filter_row(const FilterCondition& c, char* out)
{
    // The parts start at 0, 14, 35 and 51 and take at most 12, 19, 15 and 4 characters, so none
    // runs into the next and the row ends at 55. A long name or range is cut in the row only; the
    // condition keeps it whole.
    std::string row(55, ' ');
    put_at(row, 0, cat_type_name(c.type), 12);
    put_at(row, 14, c.name, 19);
    put_at(row, 35, c.type == 1 && !c.as_number ? std::string(c.text) : bounds(c), 15);
    if (c.type == 1 && c.as_number) put_at(row, 51, msg_text(MSG(4054)), 4);
    row.resize(55, ' ');
    std::snprintf(out, 64, "%s", row.c_str());
}

int cat_filter_condition_dialog(int editing, int index, FilterCondition* conditions, const AttrDef* defs,
                                int n_defs)
{
    // Editing happens on a copy, so cancelling leaves conditions[index] as it was. For a new
    // condition the index is the first unused slot, which must exist in the array.
    FilterCondition c = conditions[index];
    if (!editing) c = FilterCondition{};
    char* list = nullptr;
    // Rows follow the order of defs, so the number of a picked row is an index into defs. With no
    // attributes a blank row fills the list, and the range check on value rejects a pick of it.
    for (int i = 0; i < n_defs; i++) dlg_strlist_add(&list, i, defs[i].name);
    if (!list) dlg_strlist_add(&list, 0, " ");
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(4038)), 50, -1);
    dlg_add_row_break(&f);
    int i_list = dlg_add_choice_list(&f, list, "", 50, 10, 0, n_defs > 0 ? n_defs : 1, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    // The lambdas read c when called, so they make the labels now and again after another
    // attribute is picked.
    auto name_line = [&] {
        return c.type ? std::string(msg_text(MSG(4037))) + " " + c.name : std::string(msg_text(MSG(4039)));
    };
    auto type_line = [&] { return std::string(msg_text(MSG(4015))) + " " + cat_type_name(c.type); };
    int i_name = dlg_add_label(&f, name_line().c_str(), 30, -1);
    dlg_add_row_break(&f);
    int i_type = dlg_add_label(&f, type_line().c_str(), 30, -1);
    dlg_add_row_break(&f);
    int i_num = dlg_add_button(&f, 1, "", msg_text(MSG(4040)), 0, 0, 1, 1,
                               (c.type == 1 ? 0 : DLG_F_DISABLED) | (c.as_number ? DLG_F_CHECKED : 0), -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(4041)), 50, -1);
    dlg_add_row_break(&f);
    char t_text[DLG_TEXT_SIZE] = "", t_from[DLG_TEXT_SIZE] = "", t_to[DLG_TEXT_SIZE] = "";
    if (editing && c.set) {
        if (c.type == 1 && !c.as_number) std::snprintf(t_text, sizeof t_text, "%s", c.text);
        else if (c.type == 3) {
            std::snprintf(t_from, sizeof t_from, "%g", c.real_from);
            std::snprintf(t_to, sizeof t_to, "%g", c.real_to);
        } else {
            std::snprintf(t_from, sizeof t_from, "%d", (int)c.int_from);
            std::snprintf(t_to, sizeof t_to, "%d", (int)c.int_to);
        }
    }
    int i_text = dlg_add_field(&f, msg_text(MSG(4042)), t_text, 20, 0, 1, 1, 0, -1);
    dlg_add_row_break(&f);
    int i_from = dlg_add_field(&f, msg_text(MSG(4043)), t_from, 20, 0, 1, 1, 0, -1);
    dlg_add_row_break(&f);
    int i_to = dlg_add_field(&f, msg_text(MSG(4044)), t_to, 20, 0, 1, 1, 0, -1);
    dlg_add_row_break(&f);
    CatDialogEnd b = cat_dialog_end(&f);
    // Opens one kind of input at a time: the pattern for plain text, the two bounds for numbers
    // and for text read as an integer, and nothing while no attribute is chosen.
    auto enable = [&] {
        bool text = c.type == 1 && !c.as_number;
        dlg_set_item_flags(f, i_text, text && c.type ? 0 : DLG_F_DISABLED);
        dlg_set_item_flags(f, i_from, !text && c.type ? 0 : DLG_F_DISABLED);
        dlg_set_item_flags(f, i_to, !text && c.type ? 0 : DLG_F_DISABLED);
    };
    enable();
    int done = 0;
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || cat_dialog_round(&mode, item, value, b)) continue;
        if (item == i_list && value >= 0 && value < n_defs) {
            // Another attribute may have another type, so the number option is reset and the three
            // fields are emptied. Passing an item's index instead of -1 refills that item in
            // place.
            std::snprintf(c.name, sizeof c.name, "%s", defs[value].name);
            c.type = defs[value].flags & 0xFF;
            c.as_number = 0;
            dlg_add_label(&f, name_line().c_str(), 30, i_name);
            dlg_add_label(&f, type_line().c_str(), 30, i_type);
            dlg_set_button(f, c.type == 1 ? 0 : DLG_F_DISABLED, i_num);
            for (int i : {i_text, i_from, i_to}) dlg_add_field(&f, nullptr, "", 0, 0, 0, 0, 0, i);
            enable();
        } else if (item == i_num) {
            c.as_number = !c.as_number;
            dlg_set_button(f, c.as_number ? DLG_F_CHECKED : 0, i_num);
            // Input from the pattern or upper bound field is handled like OK, while the lower
            // bound field just moves on to the next one.
            enable();
        } else if (item == b.ok || item == i_text || item == i_from || item == i_to) {
            if (!c.type) {
                cat_show(MSG(4036));
            } else if (item == i_from) {
                dlg_focus_next_field(f, 1);
            } else {
                dlg_get_value(f, nullptr, t_text, DLG_WHAT_TEXT, i_text);
                dlg_get_value(f, nullptr, t_from, DLG_WHAT_TEXT, i_from);
                dlg_get_value(f, nullptr, t_to, DLG_WHAT_TEXT, i_to);
                bool ok = false;
                if (c.type == 1 && !c.as_number) {
                    if (!t_text[0]) cat_show(MSG(4045));
                    else {
                        std::snprintf(c.text, sizeof c.text, "%s", t_text);
                        ok = true;
                    }
                } else if (c.type == 3) {
                    double a, z;
                    // The parsers return nonzero for a bad number, and the second field is then
                    // not parsed. Bounds in reverse order are refused, but equal ones are
                    // accepted: 5 to 5 takes exactly 5.
                    if (!dlg_parse_real(t_from, &a, msg_text(MSG(4046))) && !dlg_parse_real(t_to, &z, msg_text(MSG(4046)))) {
                        if (z < a) cat_show(MSG(4047));
                        else c.real_from = a, c.real_to = z, ok = true;
                    }
                } else {
                    int32_t a, z;
                    if (!dlg_parse_int(t_from, &a, msg_text(MSG(4046))) && !dlg_parse_int(t_to, &z, msg_text(MSG(4046)))) {
                        if (z < a) cat_show(MSG(4047));
                        else c.int_from = a, c.int_to = z, ok = true;
                    }
                }
                // Until now nothing has reached the caller. If ok is still false, the dialog stays
                // open with the input as typed.
                if (ok) {
                    c.set = 1;
                    conditions[index] = c;
                    done = 1;
                    mode = 0;
                }
            }
        }
        cat_dialog_round_end(&mode, item, b);
    }
    // The list was built here and belongs to this function; it is released only after the dialog
    // loop has ended.
    free(list);
    return done;
}

int cat_filter_dialog(int32_t count, char* items, const AttrDef* defs, int n_defs, FilterCondition* conds,
                      int* n_conds, int* options, const CollationTable* table)
{
    std::string rows;
    // Rows lie end to end, each with its zero byte, and the string's own terminator adds a second
    // zero after the last. An empty list gets one blank row, and a pick of it is turned away by
    // the test against *n_conds.
    auto build_rows = [&] {
        rows.clear();
        char row[64];
        for (int k = 0; k < *n_conds; k++) {
            cat_filter_row(conds[k], row);
            rows.append(row, std::strlen(row) + 1);
        }
        if (*n_conds == 0) rows.append(" \0", 2);
    };
    build_rows();
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(4024)), 40, -1);
    dlg_add_row_break(&f);
    int i_list = dlg_add_choice_list(&f, rows.data(), "", 56, 8, 0, *n_conds ? *n_conds : 1, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int i_status = dlg_add_label(&f, msg_text(MSG(4028)), 56, -1);
    dlg_add_row_break(&f);
    int i_add = dlg_add_button(&f, 3, msg_text(MSG(4025)), "", 0, 0, 3, 1, 0, -1);
    int i_change = dlg_add_button(&f, 3, msg_text(MSG(4026)), "", 0, 0, 3, 2, 0, -1);
    int i_delete = dlg_add_button(&f, 3, msg_text(MSG(4027)), "", 0, 0, 3, 3, 0, -1);
    dlg_add_row_break(&f);
    int i_groups = dlg_add_button(&f, 1, "", msg_text(MSG(4029)), 0, 0, 1, 1,
                                  (*options & CAT_FILTER_GROUPS) ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(4051)), 40, -1);
    dlg_add_row_break(&f);
    bool inverted = (*options & CAT_FILTER_INVERT) != 0;
    int i_show = dlg_add_button(&f, 2, "", msg_text(MSG(4052)), 0, 0, 2, 1, inverted ? 0 : DLG_F_CHECKED, -1);
    int i_hide = dlg_add_button(&f, 2, "", msg_text(MSG(4053)), 0, 0, 2, 2, inverted ? DLG_F_CHECKED : 0, -1);
    int cur_radio = inverted ? i_hide : i_show;
    dlg_add_row_break(&f);
    int i_all = dlg_add_button(&f, 3, msg_text(MSG(4030)), "", 0, 0, 2, 1, 0, -1);
    int i_pick = dlg_add_button(&f, 3, msg_text(MSG(4050)), "", 0, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    CatDialogEnd b = cat_dialog_end(&f, MSG(4031), *n_conds ? 0 : DLG_F_DISABLED);
    int i_filter = b.ok;
    int pending = 0;          // the button whose condition is picked next
    int32_t last_pick = -1;   // a row picked just before
    // Stays 0 if the dialog is closed without a choice. The items are then untouched, but
    // conditions and options already changed keep their changes.
    int result = 0;
    // Building the rows may move the string's storage, so the list is handed the address again
    // each time. The filter button is open only while there are conditions.
    auto refresh = [&] {
        build_rows();
        dlg_add_choice_list(&f, rows.data(), "", 56, 8, 0, *n_conds ? *n_conds : 1, 0, 1, 1, i_list);
        dlg_set_button(f, *n_conds ? 0 : DLG_F_DISABLED, i_filter);
    };
    // Serves both orders of use: a row picked before the button, or the button pressed before the
    // row. Both memories are cleared afterwards, because a deletion shifts the row numbers.
    auto act = [&](int button, int32_t k) {
        if (button == i_change) {
            cat_filter_condition_dialog(1, k, conds, defs, n_defs);
            cat_take_back();
        } else {
            // Closes the gap: of four conditions with k = 1, number 2 moves to 1 and 3 to 2, and
            // the count becomes 3.
            for (int m = k; m + 1 < *n_conds; m++) conds[m] = conds[m + 1];
            --*n_conds;
        }
        refresh();
        dlg_add_label(&f, msg_text(MSG(4028)), 56, i_status);
        pending = 0;
        last_pick = -1;
    };
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || cat_dialog_round(&mode, item, value, b)) continue;
        if (item == i_list) {
            if (value >= 0 && value < *n_conds) {
                if (pending) act(pending, value);
                else last_pick = value;
            }
        } else if (item == i_add) {
            // The limit is tested first because the new condition is written to slot *n_conds. The
            // count goes up only when it was completed, so a cancelled one leaves no empty row.
            if (*n_conds >= CAT_FILTER_MAX) {
                cat_show(MSG(4032));
            } else {
                if (cat_filter_condition_dialog(0, *n_conds, conds, defs, n_defs)) ++*n_conds;
                cat_take_back();
                refresh();
            }
        } else if (item == i_change || item == i_delete) {
            if (*n_conds == 0) {
                cat_show(MSG(4033));
            } else if (last_pick >= 0 && last_pick < *n_conds) {
                act(item, last_pick);
            } else {
                // No row is picked yet, so the button is remembered, the status line asks for a
                // row, and the next pick carries out the action.
                pending = item;
                dlg_add_label(&f, msg_text(item == i_change ? MSG(4034) : MSG(4035)), 56, i_status);
            }
        } else if (item == i_groups) {
            *options ^= CAT_FILTER_GROUPS;
            dlg_set_button(f, (*options & CAT_FILTER_GROUPS) ? DLG_F_CHECKED : 0, i_groups);
        } else if (item == i_show || item == i_hide) {
            *options = item == i_hide ? (*options | CAT_FILTER_INVERT) : (*options & ~CAT_FILTER_INVERT);
            dlg_switch_radio(f, item, &cur_radio);
        } else if (item == i_filter && *n_conds) {
            cat_filter_apply(1, count, items, conds, *n_conds, *options, table);
            result = 1;
            mode = 0;
        } else if (item == i_all) {
            // Passing 0 shows every item again but leaves the conditions in the list for another
            // run.
            cat_filter_apply(0, count, items, conds, *n_conds, *options, table);
            result = 1;
            mode = 0;
        } else if (item == i_pick) {
            // Nothing is hidden here; the result 2 leaves the picking of items to the caller.
            result = 2;
            mode = 0;
        }
        if (inp_break) mode = 0;
        cat_dialog_round_end(&mode, item, b);
    }
    return result;
}
