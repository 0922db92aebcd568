/*
 * Collects the distinct values of every attribute in the model and lets the user work from a value
 * back to the solids that carry it. The index is a list of name nodes, each with its values
 * converted to one type. The dialogs choose a node and then a value, and attr_mark_by_value finds
 * the solids by converting their attributes in the same way. The result travels in the mark bit of
 * the solids, which whoever asked for the marking must consume and clear. One command replaces a
 * value in all solids that have it; the other selects those solids and opens the attribute dialog
 * on one of them. The index is a snapshot, so both commands build it again after a change.
 */
#include "catalog/attributes/attr_index.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/attributes/attr_dialog.h"
#include "catalog/attributes/attr_list.h"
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
#include "ui/prompt.h"

namespace {

// While the solids of one value are picked from, each pickable solid keeps
// its pickable bit here and is blocked; the matching ones are pickable.
enum { DSP_PICKABLE_SAVED = 0x8000 };

// Unlike the test of the catalogue export, this one lets auxiliary solids in. Of a linked set only
// the root is read, so its values come from one list.
bool indexed(const SolidRecord* s)
{
    return s->attributes && !(s->state_flags & SOL_ST_HIDDEN) && (s->link_count == 0 || s->root == s);
}

// Numbers are compared by value and not by their shown text. Reals must be exactly equal, so
// 1.0000001 and 1.0000002 are two values although "%g" shows both as 1.
bool same_value(const AttrValue& a, const AttrValue& b, int type)
{
    if (type == SOL_ATTR_INTEGER) return a.integer == b.integer;
    if (type == SOL_ATTR_REAL) return a.real == b.real;
    return a.text == b.text;
}

// The name entry is recognised by its bit alone, and in the other mode it never matches, even if
// an ordinary attribute has the same name text.
bool entry_matches(const SolidAttribute& a, const std::string& name, int name_mode)
{
    return name_mode ? (a.is_name & 1) != 0 : !(a.is_name & 1) && name == a.name;
}

std::vector<std::string> node_names(const std::vector<AttrNameNode>& nodes)
{
    std::vector<std::string> n;
    for (const AttrNameNode& d : nodes) n.push_back(d.name);
    return n;
}

// Clears the marks and the highlight on the whole list, not just on the matching solids, since
// marking with chain also reaches their further parts.
void clear_marks()
{
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        s->edit_flags &= ~SOL_ED_ATTR_MARK;
        s->state_flags &= ~SOL_ST_PICKED_PART;
    }
}

// The index must be below n.count(). The number lists run parallel to texts but are filled only
// for the node's own type, so the type has to be checked before they are read.
AttrValue node_value(const AttrNameNode& n, int i)
{
    AttrValue v;
    v.text = n.texts[i];
    if (n.type == SOL_ATTR_INTEGER) v.integer = n.integers[i];
    if (n.type == SOL_ATTR_REAL) v.real = n.reals[i];
    return v;
}

// A list of names to choose from (label message); the index chosen, or -1
// when the dialog was left.
int choose_name(int label, const std::vector<AttrNameNode>& nodes, int* selected)
{
    // The selected index is both input and output: a negative one starts the list at row 0, and it
    // is overwritten only when a row is clicked.
    std::vector<char> list = attr_strlist(node_names(nodes));
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(label), -1, -1);
    dlg_add_row_break(&f);
    int i_list = dlg_add_choice_list(&f, list.data(), "", 50, 10, *selected > 0 ? *selected : 0, (int)nodes.size(), 0,
                                     1, 1, -1);
    dlg_add_row_break(&f);
    CatDialogEnd end;
    // There is no OK button here; a click on a row chooses it and closes the dialog.
    end.ok = -1;
    end.back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    end.cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    int chosen = -1;
    cat_dialog_loop(f, end, [&](int item, int value, const char*, int* mode) {
        if (item == i_list && value >= 0 && value < (int)nodes.size()) {
            chosen = *selected = value;
            *mode = 0;
        }
    });
    return chosen;
}

}   // namespace

// ------------------------------------------------------------ the index

AttrValue attr_entry_value(const SolidAttribute& a, int type, int def_flags)
{
    // Converts to the type asked for, not the type the entry is stored in, so entries of mixed
    // types can be compared. As an integer, a stored real 2.9 gives 2, the text "12mm" gives 12,
    // and a missing or unreadable text gives 0. The shown text is made from the converted number,
    // so it always agrees with it.
    AttrValue v;
    char t[64];
    if (type == SOL_ATTR_INTEGER) {
        if (a.type == SOL_ATTR_INTEGER) v.integer = a.ivalue;
        else if (a.type == SOL_ATTR_REAL) v.integer = (int32_t)a.rvalue;
        else if (!a.text || sscanf(a.text, "%d", &v.integer) != 1) v.integer = 0;
        snprintf(t, sizeof t, "%d", v.integer);
        v.text = t;
    } else if (type == SOL_ATTR_REAL) {
        if (a.type == SOL_ATTR_INTEGER) v.real = a.ivalue;
        else if (a.type == SOL_ATTR_REAL) v.real = a.rvalue;
        else if (!a.text || sscanf(a.text, "%lf", &v.real) != 1) v.real = 0;
        snprintf(t, sizeof t, "%g", v.real);
        v.text = t;
    } else {
        if (a.type == SOL_ATTR_INTEGER) snprintf(t, sizeof t, "%d", a.ivalue), v.text = t;
        else if (a.type == SOL_ATTR_REAL) snprintf(t, sizeof t, "%g", a.rvalue), v.text = t;
        else v.text = a.text ? a.text : "";
        // A flag attribute is reduced to two values: exactly "*N", and everything else, including
        // an empty text. The text returned is then a message for display and not the stored text.
        if (def_flags & ATTR_ROLE_MARK) {
            bool set = v.text == "*N";
            v.text = msg_text(set ? MSG(6551) : MSG(6550));
            if (set) v.text += " (*N)";
        }
    }
    return v;
}

// The order of the nodes is fixed: a separate name node first if no definition holds the name,
// then the definitions, then undefined attributes as they are met. Values stand in the order in
// which they are first found.
std::vector<AttrNameNode> attr_value_index(const AttrDef* defs, int count)
{
    std::vector<AttrNameNode> nodes;
    std::string label;
    if (attr_name_label(defs, count, &label)) {
        AttrNameNode n;
        n.def_flags = 0x101;
        n.is_name = 1;
        n.name = label;
        nodes.push_back(n);
    }
    for (int i = 0; i < count; i++) {
        AttrNameNode n;
        // Definition types count from 1 and attribute types from 0, so 3 becomes 2, a real.
        // Anything outside the three types is treated as text.
        int t = (defs[i].flags & 0xFF) - 1;
        n.type = (uint8_t)(t >= 0 && t <= 2 ? t : 0);
        n.def_flags = defs[i].flags;
        n.name = defs[i].name;
        nodes.push_back(n);
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!indexed(s)) continue;
        for (const SolidAttribute* a = s->attributes; a; a = a->next) {
            // The name entry is filed under the label, whatever its own name field says.
            std::string name = (a->is_name & 1) ? label : a->name;
            AttrNameNode* node = nullptr;
            for (AttrNameNode& n : nodes)
                if (n.name == name) {
                    node = &n;
                    break;
                }
            if (!node) {
                AttrNameNode n;
                // For an attribute without a definition the first entry met sets the type, and
                // later entries are converted to it. If that first one is an integer, a later real
                // 2.9 is listed as 2.
                n.type = a->type <= SOL_ATTR_REAL ? a->type : (uint8_t)SOL_ATTR_TEXT;
                n.name = name;
                nodes.push_back(n);
                // Adding a node may move the others, so the pointer is taken anew and is not kept
                // for the next attribute.
                node = &nodes.back();
            }
            // The node's flags must go in as well, or flag attributes would be listed by their raw
            // text.
            AttrValue v = attr_entry_value(*a, node->type, node->def_flags);
            bool known = false;
            for (int k = 0; k < node->count() && !known; k++) known = same_value(node_value(*node, k), v, node->type);
            if (known) continue;
            node->texts.push_back(v.text);
            if (node->type == SOL_ATTR_INTEGER) node->integers.push_back(v.integer);
            if (node->type == SOL_ATTR_REAL) node->reals.push_back(v.real);
        }
    }
    // Nodes without values are dropped, so each node returned has at least one value, and an empty
    // result means that no indexed solid has an attribute.
    std::vector<AttrNameNode> kept;
    for (AttrNameNode& n : nodes)
        if (n.count() > 0) kept.push_back(n);
    return kept;
}

// Marks are added to whatever is already set, so the caller must start with cleared marks and
// clear them afterwards. The whole solid list is searched, hidden solids and members of linked
// sets included. With chain, the parts that follow a matching solid are marked too, but the result
// counts only the matches.
int attr_mark_by_value(const std::string& name, int name_mode, int type, const AttrValue& v, int highlight,
                       int chain)
{
    // The name node lists the names as texts.
    if (name_mode) type = SOL_ATTR_TEXT;
    // The flags of the definition are needed because the values of a flag attribute were indexed
    // as display messages; without them the comparison would see the raw text and miss.
    int def_flags = 0;
    AttrDef defs[ATTR_DEFS_MAX];
    int n_defs = attr_defs_load(defs);
    for (int i = 0; i < n_defs && !name_mode; i++)
        if (name == defs[i].name) def_flags = defs[i].flags;
    int marked = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        bool hit = false;
        for (const SolidAttribute* a = s->attributes; a && !hit; a = a->next)
            hit = entry_matches(*a, name, name_mode) && same_value(attr_entry_value(*a, type, def_flags), v, type);
        if (!hit) continue;
        marked++;
        for (SolidRecord* p = s; p; p = chain ? p->next_part : nullptr) {
            p->edit_flags |= SOL_ED_ATTR_MARK;
            if (highlight) p->state_flags |= SOL_ST_PICKED_PART;
        }
    }
    return marked;
}

// Changes only the first entry that matches both name and old value, and returns 1 if it did. type
// and def_flags must be those the old value was indexed with, otherwise nothing compares equal.
int attr_replace_in_list(SolidRecord* solid, const std::string& name, int name_mode, int type, int def_flags,
                         const AttrValue& old_value, const AttrValue& new_value)
{
    if (name_mode) type = SOL_ATTR_TEXT;
    for (SolidAttribute* a = solid->attributes; a; a = a->next) {
        if (!entry_matches(*a, name, name_mode)) continue;
        if (!same_value(attr_entry_value(*a, type, def_flags), old_value, type)) continue;
        // A numeric entry keeps its own storage type when the node is numeric: a new real 2.9
        // written to an integer entry is stored as 2. Every other combination is stored as text,
        // so a text entry "12" under an integer node becomes the text "15".
        if (type != SOL_ATTR_TEXT && a->type == SOL_ATTR_INTEGER) {
            a->ivalue = type == SOL_ATTR_INTEGER ? new_value.integer : (int32_t)new_value.real;
        } else if (type != SOL_ATTR_TEXT && a->type == SOL_ATTR_REAL) {
            a->rvalue = type == SOL_ATTR_INTEGER ? new_value.integer : new_value.real;
        } else {
            // The copy is made before the old text is freed, so a failed allocation leaves the
            // entry as it was. The list owns the text as malloc memory.
            char* t = strdup(new_value.text.c_str());
            if (!t) return 0;
            free(a->text);
            a->text = t;
            a->type = SOL_ATTR_TEXT;
            a->ivalue = 0, a->rvalue = 0;
        }
        return 1;
    }
    return 0;
}

// ------------------------------------------------------------ command 426

void attr_replace_value_dialog(int node, std::vector<AttrNameNode>& nodes)
{
    // This refers into the caller's vector, so the nodes must not be rebuilt until this dialog has
    // returned.
    AttrNameNode& n = nodes[node];
    if (n.def_flags & ATTR_ROLE_ITEM) return cat_show(MSG(6555));
    if (n.def_flags & ATTR_ROLE_COUNT) return cat_show(MSG(6556));
    if (n.def_flags & ATTR_ROLE_MARK) return cat_show(MSG(6558));
    // A mass or area attribute only brings a message; the replacement goes on unless the user
    // stops there. The three roles above end it.
    if (n.def_flags & (ATTR_ROLE_MASS | ATTR_ROLE_AREA)) {
        cat_show(MSG(6557));
        if (!sys_go_on) return;
    }
    int name_mode = (n.def_flags & ATTR_ROLE_NAME) ? 1 : 0;
    int type = name_mode ? SOL_ATTR_TEXT : n.type;
    std::vector<char> list = attr_strlist(n.texts);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, cat_msg(MSG(6559), n.name.c_str()).c_str(), -1, -1);
    dlg_add_row_break(&f);
    int i_list = dlg_add_choice_list(&f, list.data(), msg_text(MSG(6560)), 45, 8, 0, n.count(), 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int i_old_label = dlg_add_label(&f, msg_text(MSG(6561)), -1, -1);
    int i_old = dlg_add_label(&f, "?", 30, -1);
    dlg_attach_label(&f, i_old, i_old_label);
    // The field, the show button and OK start disabled, because all of them need an old value,
    // which only a click in the list provides.
    int i_field = dlg_add_field(&f, msg_text(MSG(6562)), "", 30, 0, 0, 0, DLG_F_DISABLED, -1);
    dlg_add_row_break(&f);
    int i_show = dlg_add_button(&f, 3, msg_text(MSG(6563)), "", 0, 0, 0, 0, DLG_F_DISABLED, -1);
    dlg_add_row_break(&f);
    CatDialogEnd end = cat_dialog_end(&f, MSG(2853), DLG_F_DISABLED);
    AttrValue old_value, new_value;
    int chosen = -1, replace = 0;
    cat_dialog_loop(f, end, [&](int item, int value, const char* text, int* mode) {
        if (item == i_list && value >= 0 && value < n.count()) {
            chosen = value;
            old_value = node_value(n, value);
            // The item number as last argument replaces that item in place, where -1 adds a new
            // one. The old value is put into the field as a starting point.
            dlg_add_label(&f, old_value.text.c_str(), 30, i_old);
            dlg_add_field(&f, msg_text(MSG(6562)), old_value.text.c_str(), 30, 0, 0, 0, 0, i_field);
            dlg_set_item_flags(f, i_field, 0);
            dlg_set_button(f, 0, i_show);
            dlg_set_button(f, 0, end.ok);
        } else if (item == i_show && chosen >= 0) {
            XDrawableRec *saved_drawable = nullptr, *saved_window = nullptr;
            // The dialog is hidden while the matching solids are highlighted with all their parts.
            // The highlight is cleared before the second redraw, so the view and the marks are
            // clean when the dialog returns.
            dlg_hide_all(0, &saved_drawable, &saved_window);
            attr_mark_by_value(n.name, name_mode, type, old_value, 1, 1);
            v3d_redraw(1, 0);
            cat_show(MSG(6564));
            clear_marks();
            v3d_redraw(1, 0);
            dlg_hide_all(1, &saved_drawable, &saved_window);
        } else if (chosen >= 0) {
            char entered[DLG_TEXT_SIZE];
            AttrValue v;
            // A result of 0 means that the text was refused or not yet confirmed, and the dialog
            // stays open.
            if (!attr_entry_round(f, item, i_field, end.ok, text, type, entered, &v.integer, &v.real)) return;
            char t[64];
            // A number's text is made again from its value, so an entered "007" is stored as "7"
            // in entries that hold text.
            if (type == SOL_ATTR_INTEGER) snprintf(t, sizeof t, "%d", v.integer), v.text = t;
            else if (type == SOL_ATTR_REAL) snprintf(t, sizeof t, "%g", v.real), v.text = t;
            else v.text = entered;
            new_value = v;
            replace = 1;
            *mode = 0;
        }
    });
    if (!replace) return;
    // Marked without chain this time: only solids whose own list holds the old value are to be
    // changed.
    attr_mark_by_value(n.name, name_mode, type, old_value, 0, 0);
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!(s->edit_flags & SOL_ED_ATTR_MARK)) continue;
        s->edit_flags &= ~SOL_ED_ATTR_MARK;
        // The drawing counts as modified only if an entry was really changed. The flags are 0 for
        // the name, as in attr_mark_by_value.
        if (attr_replace_in_list(s, n.name, name_mode, type, name_mode ? 0 : n.def_flags, old_value, new_value))
            drw_modified = 1;
    }
}

void attr_by_name_cmd()
{
    scr_prompt_clear();
    AttrDef defs[ATTR_DEFS_MAX];
    int n_defs = attr_defs_load(defs);
    if (n_defs <= 0) return cat_show(MSG(6514));
    std::vector<AttrNameNode> nodes = attr_value_index(defs, n_defs);
    if (nodes.empty()) return cat_show(MSG(6553));
    std::vector<char> list = attr_strlist(node_names(nodes));
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(6554)), -1, -1);
    dlg_add_row_break(&f);
    int i_list = dlg_add_choice_list(&f, list.data(), "", 50, 10, 0, (int)nodes.size(), 0, 1, 1, -1);
    dlg_add_row_break(&f);
    CatDialogEnd end;
    // No OK button: each click on a row opens the replacement dialog, and this list stays open
    // behind it until the user leaves.
    end.ok = -1;
    end.back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    end.cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    cat_dialog_loop(f, end, [&](int item, int value, const char*, int* mode) {
        if (item == i_list && value >= 0 && value < (int)nodes.size()) {
            attr_replace_value_dialog(value, nodes);
            if (sys_go_on) {
                // A replacement can add, merge or remove values, and a name may vanish from the
                // index. Rows and nodes correspond by position, so the list is refreshed together
                // with the nodes.
                nodes = attr_value_index(defs, n_defs);
                if (nodes.empty()) {
                    cat_show(MSG(6553));
                    *mode = 0;
                    return;
                }
                list = attr_strlist(node_names(nodes));
                DlgList* l = reinterpret_cast<DlgList*>(dlg_item_at(f, i_list));
                // The list item is replaced in place and keeps its scroll position.
                dlg_add_choice_list(&f, list.data(), "", 50, 10, l ? l->top : 0, (int)nodes.size(), 0, 1, 1, i_list);
            }
        }
    });
}

// ------------------------------------------------------------ command 427

int attr_value_choice(int node, std::vector<AttrNameNode>& nodes, int* other_name, int* first_row)
{
    // Returns 1 when a value was confirmed; the solids that have it are then marked, and the
    // caller has to clear the marks. On 0, other_name tells whether the user asked for another
    // attribute or simply left.
    AttrNameNode& n = nodes[node];
    if (n.def_flags & ATTR_ROLE_COUNT) {
        cat_show(MSG(6556));
        return 0;
    }
    int name_mode = (n.def_flags & ATTR_ROLE_NAME) ? 1 : 0;
    int type = name_mode ? SOL_ATTR_TEXT : n.type;
    // The remembered scroll position is limited to the present list with its 8 visible rows: 20
    // values allow at most row 12, and 5 values give row 0.
    int top = std::max(0, std::min(*first_row, n.count() - 8));
    std::vector<char> list = attr_strlist(n.texts);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(6570)), -1, -1);
    dlg_add_label(&f, n.name.c_str(), -1, -1);
    dlg_add_row_break(&f);
    int i_list = dlg_add_choice_list(&f, list.data(), "", 45, 8, top, n.count(), 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int i_label = dlg_add_label(&f, msg_text(MSG(6569)), -1, -1);
    int i_value = dlg_add_label(&f, "?", 30, -1);
    dlg_attach_label(&f, i_value, i_label);
    dlg_add_row_break(&f);
    int i_other = dlg_add_button(&f, 3, msg_text(MSG(6568)), "", 0, 0, 0, 0, 0, -1);
    dlg_add_row_break(&f);
    CatDialogEnd end = cat_dialog_end(&f, MSG(2853), DLG_F_DISABLED);
    AttrValue v;
    int chosen = -1, result = 0;
    cat_dialog_loop(f, end, [&](int item, int value, const char*, int* mode) {
        // Saved on every event, before any branch can close the dialog, so the position is there
        // for the next call.
        if (DlgList* l = reinterpret_cast<DlgList*>(dlg_item_at(f, i_list))) *first_row = l->top;
        if (item == i_list && value >= 0 && value < n.count()) {
            chosen = value;
            v = node_value(n, value);
            dlg_add_label(&f, v.text.c_str(), 30, i_value);
            dlg_set_button(f, DLG_F_FOCUS, end.ok);
        } else if (item == i_other) {
            *other_name = 1;
            *mode = 0;
        } else if (item == end.ok && chosen >= 0) {
            // Without chain only the matching solids themselves are marked; attr_select_cmd
            // extends this to their parts.
            attr_mark_by_value(n.name, name_mode, type, v, 0, 0);
            result = 1;
            *mode = 0;
        }
    });
    return result;
}

void attr_select_cmd(int selection_mode)
{
    scr_prompt_clear();
    AttrDef defs[ATTR_DEFS_MAX];
    int n_defs = attr_defs_load(defs);
    if (n_defs <= 0) return cat_show(MSG(6514));
    // These survive between calls, so the command opens again on the attribute and row used last.
    // The name is kept beside the index because the index alone loses its meaning when nodes come
    // or go.
    static int current = -1, names_before = 0, first_row = 0;
    static std::string current_name;
    bool first_pass = true;
    for (;;) {
        std::vector<AttrNameNode> nodes = attr_value_index(defs, n_defs);
        if (nodes.empty()) return cat_show(MSG(6553));
        int name_node = 0;
        for (int i = 0; i < (int)nodes.size(); i++)
            if (nodes[i].def_flags & ATTR_ROLE_NAME) {
                name_node = i;
                break;
            }
        if (first_pass && current < 0) current = name_node;
        // A different number of nodes means that positions may have shifted, so the attribute is
        // looked up by name. If it is gone, the name node is used.
        if ((int)nodes.size() != names_before || current >= (int)nodes.size()) {
            current = name_node;
            for (int i = 0; i < (int)nodes.size(); i++)
                if (nodes[i].name == current_name) current = i;
        }
        first_pass = false;
        names_before = (int)nodes.size();
        int other = 0, chosen = attr_value_choice(current, nodes, &other, &first_row);
        // Runs as long as the user asks for another attribute. choose_name stores the pick in
        // current, and the row restarts at 0 because it belonged to the previous attribute's
        // values.
        while (other && !chosen && sys_go_on) {
            other = 0;
            int picked = choose_name(MSG(6565), nodes, &current);
            if (picked < 0) break;
            first_row = 0;
            chosen = attr_value_choice(picked, nodes, &other, &first_row);
            // If cat_take_back() reports true after the value dialog ended without a choice, the
            // list of names opens again instead of the command ending.
            if (!chosen && cat_take_back()) other = 1;
        }
        if (current >= 0 && current < (int)nodes.size()) current_name = nodes[current].name;
        // In selection mode the marks are left set for the caller, and the picking below is
        // skipped.
        if (chosen && !selection_mode) {
            // First all pickable solids are blocked, then the matching ones are opened again. Only
            // solids with the saved bit are reopened, so one that was not pickable before does not
            // become so here.
            for (SolidRecord* s = sol_list_head; s; s = s->next)
                if (s->display_flags & SOL_DSP_PICKABLE)
                    s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_BLOCKED | DSP_PICKABLE_SAVED;
            SolidRecord* only = nullptr;
            int marked = 0;
            for (SolidRecord* s = sol_list_head; s; s = s->next) {
                if (!(s->edit_flags & SOL_ED_ATTR_MARK)) continue;
                // The mark is consumed here, so that the next pass of the loop starts without
                // marks.
                s->edit_flags &= ~SOL_ED_ATTR_MARK;
                marked++;
                only = s;
                for (SolidRecord* p = s; p; p = p->next_part) {
                    p->state_flags |= SOL_ST_PICKED_PART;
                    if (p->display_flags & DSP_PICKABLE_SAVED)
                        p->display_flags = (p->display_flags & ~SOL_DSP_BLOCKED) | SOL_DSP_PICKABLE;
                }
            }
            v3d_redraw(1, 0);
            // With a single match there is nothing to pick, so a yes/no question replaces the
            // picking.
            if (marked == 1) {
                uint8_t yes = 0;
                dlg_ask_yes_no(1, &yes, msg_text(MSG(6567)));
                // The dialog works on the root of a linked set; a solid without a root stands for
                // itself.
                if (sys_go_on && yes) attr_dialog(only->root ? only->root : only, nullptr, 0);
            } else if (marked > 1) {
                SolidRecord* s = nullptr;
                sol_pick(msg_text(MSG(6566)), &s, 2, 0);
                if (sys_go_on && s) attr_dialog(s->root ? s->root : s, nullptr, 0);
            }
            // Undoes the blocking and the highlight. Every path from the blocking above must come
            // through here: a return in between would leave the solids unpickable.
            for (SolidRecord* s = sol_list_head; s; s = s->next) {
                s->state_flags &= ~SOL_ST_PICKED_PART;
                if (s->display_flags & DSP_PICKABLE_SAVED)
                    s->display_flags = (s->display_flags & ~(SOL_DSP_BLOCKED | DSP_PICKABLE_SAVED)) | SOL_DSP_PICKABLE;
                s->display_flags &= ~SOL_DSP_BLOCKED;
            }
            v3d_redraw(1, 0);
            cat_take_back();
        }
        // Otherwise the loop goes round with a fresh index, since the attribute dialog may have
        // changed the values.
        if (selection_mode || !sys_go_on) return;
    }
}
