// The options dialog of a printer definition file: switches, choices and
// texts of the printer, kept as its option bytes.
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "output/print/prn.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

// The choice among the items of a group: 1 chosen (o->chosen set), 0 Back,
// -1 Cancel.
static int choice_dialog(PrnOption* o, const PrnDefinition* def)
{
    // o->item is the first item of its group, so row k of the list stands for item first + k.
    int first = o->item, n = 0;
    char* labels = nullptr;
    while (first + n < def->item_count && def->items[first + n].group == def->items[first].group) {
        dlg_strlist_add(&labels, n, def->items[first + n].label);
        n++;
    }
    DialogForm* f = dlg_new(msg_text(MSG(6362)));
    int l_list = dlg_add_choice_list(&f, labels ? labels : "", def->items[first].group_title, 31, 8, 0, n, 0, 0, 0, -1);
    // OK starts disabled and is enabled by a pick in the list, so the dialog cannot be confirmed
    // without one.
    CfgButtons b = prn_add_closing_row(&f, MSG(2853), DLG_F_DISABLED);
    int picked = -1, result = 0;
    cfg_run(f, b.back, [&](int item, int value, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == l_list && value >= 0 && value < n) {
            picked = first + value;
            dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
        } else if (item == b.ok && picked >= 0) {
            // The entry changes here and nowhere else in this dialog, so leaving by Back or Cancel
            // keeps the earlier choice.
            o->chosen = picked;
            result = 1;
            *mode = 0;
        }
    });
    free(labels);
    if (result) return 1;
    // Both ways out leave result at 0; inp_break is what tells Cancel from Back.
    return inp_break ? -1 : 0;
}

// Adds the confirm, Back and Cancel buttons on a row of their own and returns their item numbers
// for the caller to compare with. go is the message number of the confirm label, and go_flags
// applies to that button alone.
CfgButtons prn_add_closing_row(DialogForm** f, int go, int go_flags)
{
    CfgButtons b;
    dlg_add_row_break(f);
    b.ok = dlg_add_button(f, 3, msg_text(go), "", 0, 0, 3, 1, go_flags, -1);
    b.back = dlg_add_button(f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    b.cancel = dlg_add_button(f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    return b;
}

// Edits a decoded copy of the options, and only OK encodes it back into *bytes, so Back and Cancel
// leave the stored bytes alone. Returns 0 after a cancel and otherwise 1, also when there is no
// definition or nothing to set.
int prn_def_options_dialog(uint8_t** bytes, int32_t* length, const PrnDefinition* def)
{
    if (!def) return 1;
    std::vector<PrnOption> list = prn_options_decode(*bytes, *length, def);
    // The entries shown: each switch, each choice group and each text.
    std::vector<int> shown;   // indices into list
    char* titles = nullptr;
    int switches = 0, choices = 0, texts = 0;
    for (int i = 0; i < def->item_count; i++) {
        const PrnDefItem& it = def->items[i];
        bool first = i == 0 || def->items[i - 1].group != it.group;
        // A choice group gets one row, through its first item, and fixed items get none.
        if (!(it.type == PRN_ITEM_SWITCH || it.type == PRN_ITEM_TEXT || (it.type == PRN_ITEM_CHOICE && first))) continue;
        int at = -1;
        for (size_t k = 0; k < list.size(); k++)
            if (list[k].item == i) at = (int)k;
        // Stored bytes may lack an entry for an item. It gets the same default that
        // prn_options_decode gives when there are no bytes.
        if (at < 0) {
            list.push_back({i, it.type == PRN_ITEM_SWITCH ? 0 : -1, it.type == PRN_ITEM_CHOICE ? i : -1,
                            it.type == PRN_ITEM_TEXT ? it.label : ""});
            at = (int)list.size() - 1;
        }
        // Titles and shown grow together, so the row number in the list box is also the index into
        // shown.
        dlg_strlist_add(&titles, (int)shown.size(), it.group_title);
        // Keeps an index rather than a pointer, because a later push_back may move the list's
        // storage.
        shown.push_back(at);
        if (it.type == PRN_ITEM_SWITCH) switches++;
        else if (it.type == PRN_ITEM_CHOICE) choices++;
        else texts++;
    }
    if (shown.empty()) {
        dlg_message(msg_text(MSG(6512)), 0);
        sys_go_on = 1, inp_break = inp_back = 0;
        return 1;
    }
    auto type_of = [&](int s) { return def->items[list[shown[s]].item].type; };
    auto chosen_label = [&](int s) {
        // The index may come straight from stored bytes, so it is checked before it is used on the
        // items.
        int c = list[shown[s]].chosen;
        return c >= 0 && c < def->item_count ? def->items[c].label : "";
    };
    // With a single choice group there is nothing to select between: the list box is left out, row
    // 0 is current from the start and the choose button is enabled at once.
    bool only_choice = shown.size() == 1 && choices == 1;
    int current = only_choice ? 0 : -1;
    DialogForm* f = dlg_new(msg_text(MSG(6362)));
    // Controls that are not built keep the number -1, which the code below tests before it touches
    // them.
    int l_list = -1, f_value = -1, r_on = -1, r_off = -1, b_choose = -1;
    if (!only_choice)
        l_list = dlg_add_choice_list(&f, titles, msg_text(MSG(6364)), 31, 8, 0, (int)shown.size(), 0, 0, 0, -1);
    if (choices || texts)
        f_value = dlg_add_field(&f, msg_text(MSG(6365)), only_choice ? chosen_label(0) : "", 20, 0, 0, 0,
                                DLG_F_DISABLED, -1);
    if (switches) {
        r_on = dlg_add_button(&f, 2, "", msg_text(MSG(6366)), 2, 1, 0, 0, DLG_F_DISABLED, -1);
        r_off = dlg_add_button(&f, 2, "", msg_text(MSG(6367)), 2, 2, 0, 0, DLG_F_DISABLED, -1);
    }
    if (choices)
        b_choose = dlg_add_button(&f, 3, only_choice ? def->items[list[shown[0]].item].group_title : msg_text(MSG(6368)),
                                  "", 0, 0, 0, 0, only_choice ? 0 : DLG_F_DISABLED, -1);
    CfgButtons row = prn_add_closing_row(&f, MSG(2853), DLG_F_FOCUS);
    int b_ok = row.ok, b_back = row.back, b_cancel = row.cancel;
    int mode = 2, item, value, result = 1;
    char text[DLG_TEXT_SIZE], field[DLG_TEXT_SIZE];
    int32_t v;
    auto set_radios = [&](int state) {
        // A state other than 1 shows as off, just as prn_options_encode stores it.
        dlg_set_button(f, state == 1 ? DLG_F_CHECKED : 0, r_on);
        dlg_set_button(f, state == 1 ? 0 : DLG_F_CHECKED, r_off);
    };
    auto show_field = [&](const char* t, bool edit) {
        // Names the existing field by its number, where the first build passed -1.
        dlg_add_field(&f, msg_text(MSG(6365)), t, 20, 0, 0, 0, 0, f_value);
        dlg_set_item_flags(f, f_value, edit ? 0 : DLG_F_DISABLED);
    };
    while (dlg_run(&mode, f, &item, &value, text)) {
        int fired = value == -1 ? -1 : item;
        // Fetches the typed text before the event is handled, while current still names the old
        // row. If this came later, picking another row or pressing OK would lose the last edit.
        if (current >= 0 && type_of(current) == PRN_ITEM_TEXT && f_value >= 0) {
            dlg_get_value(f, &v, field, DLG_WHAT_TEXT, f_value);
            list[shown[current]].text = field;
        }
        if (fired == -1) {
        } else if (item == b_cancel) {
            sys_go_on = 0, inp_break = 1, mode = 0, result = 0;
        } else if (item == b_back) {
            mode = 0;
        } else if (item == b_ok) {
            std::vector<uint8_t> out = prn_options_encode(list, def);
            // An empty result is stored as a null pointer with length 0, which decodes as the
            // defaults.
            uint8_t* copy = out.empty() ? nullptr : (uint8_t*)malloc(out.size());
            if (copy) memcpy(copy, out.data(), out.size());
            // The old bytes are released with free, so the caller must hand in malloc memory or
            // null.
            free(*bytes);
            *bytes = copy;
            *length = copy ? (int32_t)out.size() : 0;
            // Saving comes after the new pointer and length are in place.
            prn_save_printers(1);
            mode = 0;
        } else if (item == l_list && value >= 0 && value < (int)shown.size()) {
            current = value;
            // The reference stays valid because the list no longer grows once the dialog is
            // running.
            PrnOption& o = list[shown[current]];
            int t = type_of(current);
            if (t == PRN_ITEM_SWITCH) {
                if (f_value >= 0) show_field("", false);
                if (b_choose >= 0) dlg_set_item_flags(f, b_choose, DLG_F_DISABLED);
                dlg_set_item_flags(f, r_on, 0);
                dlg_set_item_flags(f, r_off, 0);
                set_radios(o.state);
            } else {
                // The two radio buttons are built together, so testing one covers both.
                if (r_on >= 0) {
                    dlg_set_item_flags(f, r_on, DLG_F_DISABLED);
                    dlg_set_item_flags(f, r_off, DLG_F_DISABLED);
                }
                if (t == PRN_ITEM_CHOICE) {
                    // A choice is shown read-only; it is changed through the choose button.
                    show_field(chosen_label(current), false);
                    dlg_set_item_flags(f, b_choose, 0);
                } else {
                    show_field(o.text.c_str(), true);
                    if (b_choose >= 0) dlg_set_item_flags(f, b_choose, DLG_F_DISABLED);
                }
            }
        } else if ((item == r_on || item == r_off) && current >= 0 && type_of(current) == PRN_ITEM_SWITCH) {
            list[shown[current]].state = item == r_on ? 1 : 0;
            set_radios(list[shown[current]].state);
        } else if (item == b_choose && current >= 0 && type_of(current) == PRN_ITEM_CHOICE) {
            int r = choice_dialog(&list[shown[current]], def);
            // Cancel in the inner dialog closes this one too, with result 0.
            if (r < 0) {
                mode = 0, result = 0;
            } else {
                // After OK or Back in the inner dialog the input flags are reset so that this
                // dialog carries on.
                sys_go_on = 1, inp_back = 0;
                show_field(chosen_label(current), false);
            }
        }
        if (mode != 0) dlg_check_cancel(&mode, fired, b_back, 1);
    }
    free(titles);
    // A break that was raised while the dialog ran counts as a cancel. It has to be read before
    // the next line clears it.
    if (inp_break) result = 0;
    sys_go_on = 1, inp_break = inp_back = 0;
    return result;
}
