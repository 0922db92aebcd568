/*
 * Runs two commands on the attributes of solids. The review asks for its settings, walks the solid
 * list and opens the attribute dialog on each solid that attr_needs_values finds incomplete,
 * repeating until the solid is complete, marked as done or the command stops. The listing lets the
 * user pick solids and shows a summary of each, with further dialogs for the details. Both take
 * the name of the flag attribute from the definitions, highlight the solid through its state flags
 * while its dialog is open, and watch sys_go_on to know when to end.
 */
#include "catalog/attributes/attr_review.h"

#include <cstdio>
#include <cstring>

#include "catalog/attributes/attr_dialog.h"
#include "catalog/attributes/attr_list.h"
#include "catalog/attributes/cat_columns.h"
#include "catalog/attributes/cat_files.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_store.h"
#include "model2d/scr_output.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

// Both settings last from one review to the next. review_settings compares this one with the
// button positions 0 to 2, so the ATTR_CHECK_ values must match the order of its check_msgs.
int attr_review_check_mode = ATTR_CHECK_ANY;
// 0 puts the question of attr_ask_edit before each attribute dialog; 1 opens the dialog at once.
int attr_review_ask_mode = 0;

namespace {

bool hidden(const SolidRecord* s)
{
    return (s->state_flags & SOL_ST_HIDDEN) != 0;
}

// Follows next_part from the part given, so it must be handed the first part of the chain to reach
// all of them.
void mark_chain(SolidRecord* root, int bit, bool on)
{
    for (SolidRecord* p = root; p; p = p->next_part) {
        if (on) p->state_flags |= bit;
        else p->state_flags &= ~bit;
    }
}

// The facts of a solid's listing.
struct Listing {
    // An empty list or part text means the solid has none of that kind; the summary rows and the
    // disabled buttons of attr_list_solid both rest on this.
    std::vector<std::string> named, merged, attributes;
    std::string part;
    bool copies = false, definition = false, variants = false;
};

Listing listing_of(const SolidRecord* root, const std::string& flag_name)
{
    Listing l;
    for (const SolidAttribute* a = root->attributes; a; a = a->next) {
        AttributeFormField f = {};
        f.type = a->type;
        f.int_value = a->ivalue;
        f.real_value = a->rvalue;
        snprintf(f.text, sizeof f.text, "%s", a->text ? a->text : "");
        const char* name = (a->is_name & 1) ? msg_text(MSG(6593)) : a->name;
        // A name entry is shown under a catalog text instead of its own name, so it is kept out of
        // the comparison with the flag's name.
        int flags = !(a->is_name & 1) && flag_name == a->name ? ATTR_ROLE_MARK : 0;
        l.attributes.push_back(attr_row_text(name, attr_field_text(f).c_str(), flags, 25));
    }
    for (const GroupMembership* m = root->groups; m; m = m->next) {
        const SolidGroup* g = m->group;
        if (!g) continue;
        if (g->kind & GRP_NAMED) l.named.push_back(g->name);
        if (g->kind & GRP_COPIES) l.copies = true;
        // Each link group overwrites the one before, so the last one gives the part, as in
        // attr_link_part_name.
        if ((g->kind & GRP_LINK) && g->link) l.part = g->link->file_name;
        if (g->kind & GRP_PART) l.definition = true;
        if (g->kind & GRP_MERGED) l.merged.push_back(g->name);
    }
    l.variants = root->variants != nullptr;
    return l;
}

std::vector<std::string> summary_of(const Listing& l)
{
    const char* yes = msg_text(MSG(6595));
    auto row = [&](int m, bool present) { return attr_row_text(msg_text(m), present ? yes : "--", 0, 28); };
    // attr_list_solid acts on these rows by position: 0 named groups, 1 attributes, 2 part, 6
    // merged groups. Moving a row means changing the numbers there too.
    return {row(MSG(6594), !l.named.empty()), row(MSG(6596), !l.attributes.empty()), row(MSG(6597), !l.part.empty()),
            row(MSG(6598), l.definition), row(MSG(6599), l.copies), row(MSG(6600), l.variants),
            row(MSG(6601), !l.merged.empty())};
}

// The settings of the review; false when it is not to run.
bool review_settings(const ColumnSet& columns, bool have_columns, bool flag_defined, bool separate_name)
{
    // Hidden solids are skipped by the review, so the user is told before it starts that some
    // exist; auxiliary ones do not count.
    bool any_hidden = false;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (hidden(s) && !(s->solid_flags & SOL_AUXILIARY)) any_hidden = true;
    (void)columns;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(6573)), -1, -1);
    dlg_add_row_break(&f);
    int i_check[3], cur_check = -1;
    const int check_msgs[3] = {MSG(6574), MSG(6575), MSG(6576)};
    for (int k = 0; k < 3; k++) {
        i_check[k] = dlg_add_button(&f, 2, "", msg_text(check_msgs[k]), 0, 0, 3, k + 1,
                                    attr_review_check_mode == k ? DLG_F_CHECKED : 0, -1);
        if (attr_review_check_mode == k) cur_check = i_check[k];
    }
    dlg_add_row_break(&f);
    dlg_add_label(&f, msg_text(MSG(6578)), -1, -1);
    dlg_add_row_break(&f);
    int i_ask[2], cur_ask = -1;
    const int ask_msgs[2] = {MSG(6579), MSG(6580)};
    for (int k = 0; k < 2; k++) {
        i_ask[k] = dlg_add_button(&f, 2, "", msg_text(ask_msgs[k]), 0, 0, 2, k + 1,
                                  attr_review_ask_mode == k ? DLG_F_CHECKED : 0, -1);
        if (attr_review_ask_mode == k) cur_ask = i_ask[k];
    }
    dlg_add_row_break(&f);
    int i_clear = dlg_add_button(&f, 3, msg_text(MSG(6572)), "", 0, 0, 0, 0, 0, -1);
    dlg_add_row_break(&f);
    CatDialogEnd end = cat_dialog_end(&f, MSG(2853), DLG_F_FOCUS);
    bool start = false;
    // The choices are held in locals while the dialog runs and stored after it, however it ended,
    // so a cancelled dialog still keeps them.
    int check = attr_review_check_mode, ask = attr_review_ask_mode;
    cat_dialog_loop(f, end, [&](int item, int, const char*, int* mode) {
        for (int k = 0; k < 3; k++)
            if (item == i_check[k]) check = k, dlg_switch_radio(f, item, &cur_check);
        for (int k = 0; k < 2; k++)
            if (item == i_ask[k]) ask = k, dlg_switch_radio(f, item, &cur_ask);
        // Takes the done mark off every solid in the list, which lets the next review visit them
        // again. *mode is left alone, so the dialog stays open.
        if (item == i_clear) {
            bool any = false;
            for (SolidRecord* s = sol_list_head; s; s = s->next)
                if (s->solid_flags & SOL_FL_ATTR_MARK) {
                    s->solid_flags &= ~SOL_FL_ATTR_MARK;
                    any = true;
                }
            drw_modified = 1;
            if (!any) cat_show(MSG(6577));
        } else if (item == end.ok) {
            // Without columns there is nothing to check against: the message is shown and the
            // dialog stays open for another choice.
            if (check == ATTR_CHECK_COLUMNS && !have_columns) {
                cat_show(MSG(6582));
            } else {
                if (any_hidden) cat_show(MSG(6583));
                // sys_go_on is tested again after each message, so a stop during one leaves start
                // false and the review does not run.
                if (sys_go_on && check == ATTR_CHECK_COLUMNS && (!flag_defined || separate_name))
                    cat_show(MSG(6592));
                if (sys_go_on) {
                    start = true;
                    *mode = 0;
                }
            }
        }
    });
    attr_review_check_mode = check;
    attr_review_ask_mode = ask;
    return start && sys_go_on;
}

}   // namespace

// The last definition with the role wins. A count of 0 or less skips the loop and gives the
// fallback, and an empty fallback turns the call into a test for whether such a definition exists.
std::string attr_flag_attribute(const AttrDef* defs, int count, const std::string& fallback)
{
    std::string name = fallback;
    for (int i = 0; i < count; i++)
        if (defs[i].flags & ATTR_ROLE_MARK) name = defs[i].name;
    return name;
}

int attr_needs_values(const SolidRecord* solid, int check_mode, const ColumnSet& columns, const std::string& flag_name,
                      const std::string& name_label)
{
    // A solid without a list needs values in every mode; for ATTR_CHECK_ANY this is the whole
    // test, as a single entry of any sort satisfies it.
    if (!solid->attributes) return 1;
    bool named = false;
    for (const SolidAttribute* a = solid->attributes; a; a = a->next) named = named || (a->is_name & 1);
    if (check_mode == ATTR_CHECK_NAME) return named ? 0 : 1;
    if (check_mode != ATTR_CHECK_COLUMNS) return 0;
    bool flag_set = false;
    // The first text entry with the flag's name decides, even when its text does not begin with
    // "*N"; later ones are not looked at.
    for (const SolidAttribute* a = solid->attributes; a; a = a->next)
        if (a->type == SOL_ATTR_TEXT && !(a->is_name & 1) && flag_name == a->name) {
            flag_set = attr_is_star_n(a->text);
            break;
        }
    // Kind 1 is required on every solid, kind 2 while the flag is not set, kind 3 while it is.
    // With the flag at "*N", a missing kind 2 column is passed over and a missing kind 3 column
    // returns 1.
    for (int i = 0; i < columns.count(); i++) {
        int kind = columns.kinds[i];
        if (columns.names[i] == "<i>" || kind == 0) continue;
        std::string col = columns.names[i] == "<o>" ? flag_name : columns.names[i];
        // The name entry satisfies the column that bears the name's label. For other columns an
        // entry of that name is enough; its value is not examined, so an empty text counts as
        // present.
        bool present = col == name_label && named;
        for (const SolidAttribute* a = solid->attributes; a && !present; a = a->next)
            present = !(a->is_name & 1) && col == a->name;
        if (present) continue;
        if (kind == 1 || (kind == 2 && !flag_set) || (kind == 3 && flag_set)) return 1;
    }
    return 0;
}

// Returns 1 when the attribute dialog should open. 0 means either that the solid was marked as
// done or that the question ended without OK; the caller tells them apart by SOL_FL_ATTR_MARK and
// sys_go_on.
int attr_ask_edit(SolidRecord* solid, int ask_mode)
{
    if (ask_mode == 1) return 1;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(6584)), -1, -1);
    dlg_add_row_break(&f);
    int i_done = dlg_add_button(&f, 2, "", msg_text(MSG(6585)), 0, 0, 0, 0, 0, -1);
    bool done = false;
    dlg_add_row_break(&f);
    CatDialogEnd end = cat_dialog_end(&f, MSG(2853), DLG_F_FOCUS);
    int result = 0;
    cat_dialog_loop(f, end, [&](int item, int, const char*, int* mode) {
        if (item == i_done) {
            // The button is a single tick box, so its state is flipped here and then shown; the
            // solid is not touched until OK.
            done = !done;
            dlg_set_button(f, done ? DLG_F_CHECKED : 0, i_done);
        } else if (item == end.ok) {
            if (done) {
                solid->solid_flags |= SOL_FL_ATTR_MARK;
                drw_modified = 1;
            } else {
                result = 1;
            }
            *mode = 0;
        }
    });
    return result;
}

void attr_show_list(const std::vector<std::string>& lines, const char* title, int width, int rows)
{
    std::vector<char> list = attr_strlist(lines);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, title, -1, -1);
    dlg_add_row_break(&f);
    dlg_add_text_list(&f, list.data(), width, rows, 0, (int)lines.size(), 0, nullptr, -1);
    dlg_add_row_break(&f);
    CatDialogEnd end = cat_dialog_end(&f, MSG(2853), DLG_F_FOCUS);
    cat_dialog_loop(f, end, [&](int item, int, const char*, int* mode) {
        if (item == end.ok) *mode = 0;
    });
}

void attr_edit_each_cmd()
{
    if (!sol_list_head) return cat_show(MSG(6589));
    AttrDef defs[ATTR_DEFS_MAX];
    int n_defs = attr_defs_load(defs);
    if (n_defs <= 0) return cat_show(MSG(6514));
    std::string label;
    bool separate_name = attr_name_label(defs, n_defs, &label) != 0;
    std::string flag_name = attr_flag_attribute(defs, n_defs, msg_text(MSG(5709)));
    // Asked again with an empty fallback, because flag_name is filled from the catalog even when
    // no definition has the role.
    bool flag_defined = attr_flag_attribute(defs, n_defs, "").size() > 0;
    ColumnSet columns;
    bool have_columns = cat_columns_read(&columns, 1) != 0;
    // Each pass starts at the settings dialog; a step taken back during the review or its closing
    // message leads here again.
    for (;;) {
        if (!review_settings(columns, have_columns, flag_defined, separate_name)) return;
        int check = attr_review_check_mode;
        std::vector<std::string> header;
        // A fresh copy for each pass, since kinds may be set to 0 below while columns must stay as
        // read.
        ColumnSet cols = columns;
        if (check == ATTR_CHECK_COLUMNS) {
            for (int i = 0; i < cols.count(); i++) {
                // With no flag attribute defined, the "<o>" column cannot be demanded, so it is
                // dropped from the check and from the header.
                if (cols.names[i] == "<o>" && !flag_defined) cols.kinds[i] = 0;
                int kind = cols.kinds[i];
                if (kind == 0 || cols.names[i] == "<i>") continue;
                std::string name = cols.names[i] == "<o>" ? flag_name : cols.names[i];
                if (kind == 2) name += msg_text(MSG(6587));
                else if (kind == 3) name += msg_text(MSG(6588));
                header.push_back(name);
            }
            // When no column is left to demand, the pass checks for the name instead. Only the
            // local check changes, so the stored setting stays on columns.
            if (header.empty()) check = ATTR_CHECK_NAME;
        }
        if (check == ATTR_CHECK_NAME) header = {label};
        std::vector<char> head = attr_strlist(header);
        int reviewed = 0;
        bool any_hidden = false;
        for (SolidRecord* s = sol_list_head; s && sys_go_on; s = s->next) {
            if (hidden(s) && !(s->solid_flags & SOL_AUXILIARY)) any_hidden = true;
            // A solid marked as done in an earlier review is skipped too, until the settings
            // dialog clears the marks.
            if (hidden(s) || (s->solid_flags & SOL_AUXILIARY) || (s->solid_flags & SOL_FL_ATTR_MARK)) continue;
            // Of a linked solid only the root is reviewed, so its parts do not bring up the same
            // question again.
            if (s->link_count != 0 && s->root != s) continue;
            if (!attr_needs_values(s, check, cols, flag_name, label)) continue;
            reviewed++;
            mark_chain(s, SOL_ST_PICKED_PART, true);
            v3d_redraw(1, 0);
            // The test above has already found the solid incomplete, so the first round runs
            // unconditionally. A dialog closed with values still missing comes up again, unless
            // the solid was marked as done or sys_go_on fell.
            do {
                if (attr_ask_edit(s, attr_review_ask_mode)) attr_dialog(s, head.data(), (int)header.size());
                if (s->solid_flags & SOL_FL_ATTR_MARK) break;
            } while (sys_go_on && attr_needs_values(s, check, cols, flag_name, label));
            // Reached on every way out of the loop, a stop included, so no solid keeps the
            // highlight.
            mark_chain(s, SOL_ST_PICKED_PART, false);
            v3d_redraw(1, 0);
        }
        // Tested before the closing message, so that going back to the settings does not first
        // report that nothing was found.
        if (cat_take_back()) continue;
        if (reviewed == 0 && sys_go_on) {
            cat_show(any_hidden ? MSG(6591) : MSG(6590));
            if (cat_take_back()) continue;
        }
        return;
    }
}

void attr_list_solid(SolidRecord* root, const std::string& flag_name)
{
    Listing l = listing_of(root, flag_name);
    std::vector<std::string> rows = summary_of(l);
    std::vector<char> list = attr_strlist(rows);
    std::vector<std::string> part_lines;
    if (!l.part.empty()) part_lines.push_back(l.part);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    int i_list = dlg_add_choice_list(&f, list.data(), "", 35, 7, 0, (int)rows.size(), 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int i_part = dlg_add_button(&f, 3, msg_text(MSG(6609)), "", 0, 0, 4, 1, l.part.empty() ? DLG_F_DISABLED : 0, -1);
    int i_attr =
        dlg_add_button(&f, 3, msg_text(MSG(6602)), "", 0, 0, 4, 2, l.attributes.empty() ? DLG_F_DISABLED : 0, -1);
    int i_named = dlg_add_button(&f, 3, msg_text(MSG(6603)), "", 0, 0, 4, 3, l.named.empty() ? DLG_F_DISABLED : 0, -1);
    int i_merged =
        dlg_add_button(&f, 3, msg_text(MSG(6604)), "", 0, 0, 4, 4, l.merged.empty() ? DLG_F_DISABLED : 0, -1);
    dlg_add_row_break(&f);
    CatDialogEnd end = cat_dialog_end(&f, MSG(2853), DLG_F_FOCUS);
    cat_dialog_loop(f, end, [&](int item, int value, const char*, int* mode) {
        // Stays -1 for everything but the list, so a row and its button can share one branch below
        // without a button's value passing for a row number.
        int row = item == i_list ? value : -1;
        if ((row == 0 || item == i_named) && !l.named.empty()) attr_show_list(l.named, msg_text(MSG(6606)), 35, 6);
        else if ((row == 1 || item == i_attr) && !l.attributes.empty())
            attr_show_list(l.attributes, msg_text(MSG(6605)), 60, 8);
        else if ((row == 2 || item == i_part) && !l.part.empty()) attr_show_list(part_lines, msg_text(MSG(6610)), 65, 2);
        else if ((row == 6 || item == i_merged) && !l.merged.empty())
            attr_show_list(l.merged, msg_text(MSG(6607)), 35, 6);
        else if (item == end.ok) *mode = 0;
        else if (item == i_list) scr_beep();
    });
}

void attr_list_cmd()
{
    AttrDef defs[ATTR_DEFS_MAX];
    int n_defs = attr_defs_load(defs);
    // The number of definitions is not checked: with none the name stays "<o>", and the listing
    // still works.
    std::string flag_name = attr_flag_attribute(defs, n_defs, "<o>");
    while (sys_go_on) {
        SolidRecord* s = nullptr;
        sol_pick(msg_text(MSG(6608)), &s, 2, 0);
        if (!sys_go_on || !s) return;
        // A pick may land on any part, but the listing and the highlight work from the root.
        SolidRecord* root = s->root ? s->root : s;
        uint32_t kept_flags = root->group_flags;
        root->group_flags |= SOL_GRP_FRAME_SHOWN;
        mark_chain(root, SOL_ST_SELECTED, true);
        v3d_redraw(1, 0);
        attr_list_solid(root, flag_name);
        // Puts back just the frame bit as it was before the dialog; the other group flags keep
        // whatever value they have by now.
        root->group_flags = (root->group_flags & ~SOL_GRP_FRAME_SHOWN) | (kept_flags & SOL_GRP_FRAME_SHOWN);
        mark_chain(root, SOL_ST_SELECTED, false);
        v3d_redraw(1, 0);
    }
}
