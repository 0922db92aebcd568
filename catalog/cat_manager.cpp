/*
 * Runs the catalogue manager's dialog, in which the items of one catalogue are listed, picked and
 * changed. One Manager object holds the item buffer, the rows built from it, the form and the
 * action waiting for a pick. A button usually arms an action through set_pending; a later pick in
 * the list is turned from a row into an item index and handed to that action. Actions that alter
 * the buffer end in changed(), which sets the modified state and rebuilds the rows, so pointers
 * into the buffer must be fetched again afterwards. Esc and breaks travel through the shared
 * globals sys_go_on, inp_back and inp_break, which run_dialog reads after the action to decide
 * whether the dialog stays open.
 */
#include "catalog/cat_manager.h"

#include <io.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_files.h"
#include "catalog/attributes/cat_inf.h"
#include "catalog/attributes/cat_tlist.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_collate.h"
#include "catalog/cat_exchange.h"
#include "catalog/cat_filter.h"
#include "catalog/cat_lines.h"
#include "catalog/cat_replace.h"
#include "catalog/cat_sort.h"
#include "catalog/cat_summary.h"
#include "catalog/cat_text.h"
#include "command/cmd_loop.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_settings.h"
#include "core/util_fname.h"
#include "core/util_pack.h"
#include "core/util_text.h"
#include "model2d/drw_slots.h"
#include "model2d/view_map.h"
#include "ui/cfgdlg.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/menus.h"

// Set to 1 by the first dialog cycle. From then on choose_file reopens cat_mgr_last_file without
// asking, and cat_manager_cmd starts on cat_mgr_last_row.
int32_t cat_mgr_last_valid = 0;
int32_t cat_mgr_last_row = 0;
char cat_mgr_last_file[CAT_PATH_SIZE] = "";

int cat_manager_visible_rows(int area_width) { return area_width >= 1080 ? 25 : 15; }

// Keeps the top row between 0 and n_rows - 15. With 100 rows a selection of 90 gives 85, while 40
// stays 40; with 10 rows a selection of 3 first becomes -5 and then 0.
int32_t cat_manager_first_row(int32_t selected, int32_t n_rows)
{
    if (selected >= n_rows - 14) selected = n_rows - 15;
    return selected < 0 ? 0 : selected;
}

namespace {

// What the next pick in the list will do. Moving and changing levels need two picks, so they have
// two states each: the first stores pick1, the second acts and arms the first state again.
enum Action {
    A_NONE, A_OPEN, A_OPEN2, A_VIEW, A_DESCRIBE, A_DELETE, A_MOVE1, A_MOVE2, A_ADD, A_ADD_POS, A_CHANGE, A_SHOW,
    A_EDIT, A_LEVEL1, A_LEVEL2, A_SERVICES, A_WRITE_PART, A_INSERT_AT, A_TEXT_PART, A_HIDE, A_TOOLS,
};

// The buttons in the order of the form, with their captions.
enum Button {
    B_DELETE, B_MOVE, B_ADD, B_CHANGE, B_LEVELS, B_TOOLS, B_OPEN, B_SHOW, B_EDIT, B_SORT, B_FILTER, B_SETTINGS,
    B_OTHER, B_SERVICES, B_SAVE, B_BACK, B_CLOSE, B_COUNT,
};
// Indexed by Button, so the captions must stay in the order of that enum.
const int button_msg[B_COUNT] = {MSG(2997), MSG(2998), MSG(2999), MSG(3000), MSG(3506), MSG(4060),
                                 MSG(2996), MSG(3001), MSG(3002), MSG(4003), MSG(4048), MSG(4085),
                                 MSG(4055), MSG(3012), MSG(3004), MSG(2839), MSG(2837)};
// The form row of a button, counted from 1. build_form starts a new row where the number changes,
// so the buttons of a row must stand together, and their number must agree with the counts table
// there.
const int row_of_button[B_COUNT] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3};

// The state of one run of the command. It outlives the form: after a rebuild or a change of
// catalogue a new form is built around the same object. It owns rows, add_list, the item buffer
// and the collation table.
struct Manager {
    int mode = 0;
    char file[CAT_PATH_SIZE] = "";
    CatalogueBuffer b;
    // Nonzero while the buffer holds changes that have been neither written nor given up.
    int modified = 0;
    AttrDef defs[ATTR_DEFS_MAX];
    int n_defs = 0;
    char* rows = nullptr;
    int32_t n_rows = 0;
    int visible = 15;
    // Null while no dialog is up; the helpers that touch the form test it, so they may also be
    // called after run_dialog has ended.
    DialogForm* f = nullptr;
    int dmode = 0;
    // Indices of the items in the form, handed back to the dlg_add calls to replace a label or the
    // list in place.
    int i_name = -1, i_list = -1, i_status = -1;
    int i_button[B_COUNT] = {};
    Action pending = A_NONE;
    int pending_button = -1;
    int32_t pick1 = -1;            // item index of the first pick
    int32_t remembered = -1;       // row picked with nothing pending, for one cycle
    // 0 in the cycle of the pick, 1 in the cycle after it; a button takes the remembered row only
    // at 1.
    int32_t remembered_age = 0;
    CollationTable* collation = nullptr;
    ReplaceRequest requests[3];
    SortRequest sort = {};
    FilterCondition conditions[CAT_FILTER_MAX] = {};
    int n_conditions = 0, filter_options = 0;
    bool auto_add = false;
    int change_entry = 0;          // 5716 or 5718 once chosen: kept for further picks
    char insert_file[CAT_PATH_SIZE] = "";
    // The add waiting for its position.
    std::string add_name;
    std::string add_values;        // with the zero word
    char* add_list = nullptr;
    int32_t add_list_count = 0;
    bool add_dir = false;
    bool add_automatic = false;    // the armed add of modes 1 and 2: ends once placed
    bool close = false;            // the dialog is to close after this cycle
    bool restart = false;          // button 4055: choose another catalogue afterwards
    bool rebuild = false;          // the list width changed: create the dialog again
    // A key that closed the dialog or left the save question is kept in kept_key, and
    // cat_manager_cmd hands it on when the command ends.
    bool held_key = false;
    uint8_t kept_key = 0;
    // True while the name label shows the star, so that run_dialog does not set it again.
    bool label_star = false;
};

// A given text takes the place of message n. False means either No or Esc; callers that must tell
// them apart look at sys_go_on, which is zero after Esc.
bool yes_no(int n, int def, const char* text = nullptr)
{
    uint8_t yes = 0;
    dlg_ask_yes_no(def, &yes, text ? text : msg_text(n));
    return sys_go_on && yes;
}

// The menu answers with a digit character, so taking off '0' gives the entry's position from 1:
// '3' becomes 3. The longest menu here has nine entries, which still fits one digit.
int menu(std::initializer_list<int> entries)
{
    std::vector<int> e(entries);
    return ngmenu1((int)e.size(), 0, e.data()) - '0';
}

void set_status(Manager& m, int n)
{
    if (m.f) dlg_add_label(&m.f, msg_text(n), 65, m.i_status);
}

void set_name_label(Manager& m, bool star)
{
    m.label_star = star;
    std::string t = std::string(m.file) + (star ? "*" : "");
    if (m.f) dlg_add_label(&m.f, t.c_str(), 60, m.i_name);
}

// Fetch this anew after the list item has been replaced; refresh does so because the form is
// passed by address and may have moved.
DlgChoiceList* list_of(Manager& m)
{
    return m.f ? reinterpret_cast<DlgChoiceList*>(dlg_item_at(m.f, m.i_list)) : nullptr;
}

// Takes the modes listed for cat_list_marks. An action marks its rows before it asks anything, so
// the user sees what the question is about.
void marks(Manager& m, int32_t first, int32_t last, int how)
{
    cat_list_marks(first, last, how, m.f, m.visible, m.rows, m.i_list, m.b.count, m.b.items);
}

void clear_marks(Manager& m) { marks(m, -1, -1, 0); }

void highlight(Manager& m, int button, bool on)
{
    if (button >= 0 && m.f) dlg_set_button(m.f, on ? DLG_F_FOCUS : 0, m.i_button[button]);
}

// Returns to the state with nothing armed and frees a directory list that was never placed. The
// highlight goes first because it needs the old pending_button. Row marks are left alone; an
// action that stops early calls clear_marks itself.
void cancel_pending(Manager& m)
{
    highlight(m, m.pending_button, false);
    m.pending = A_NONE;
    m.pending_button = -1;
    m.pick1 = -1;
    m.change_entry = 0;
    m.add_automatic = false;
    free(m.add_list);
    m.add_list = nullptr;
    set_status(m, MSG(2995));
}

// Leaves pick1 as it is, so the two-pick actions can store their first item before arming the
// second state.
void set_pending(Manager& m, Action a, int button, int status)
{
    if (m.pending_button != button) highlight(m, m.pending_button, false);
    m.pending = a;
    m.pending_button = button;
    highlight(m, button, true);
    set_status(m, status);
}

// The rows anew; the first visible row kept (at most rows - 15).
void refresh(Manager& m, bool lower_selection = false)
{
    DlgChoiceList* c = list_of(m);
    // Read before the list item is replaced below, since the position and selection live in that
    // item.
    int32_t top = c ? c->l.top : 0, sel = c ? c->l.h.state : -1;
    free(m.rows);
    m.rows = cat_list_rows(&m.n_rows, m.b.count, m.b.items, m.defs, m.n_defs);
    // When 100 rows shrink to 40, a top row of 60 becomes 25; with fewer than 15 rows the next
    // line brings it to 0.
    if (top > m.n_rows - 15) top = m.n_rows - 15;
    if (top < 0) top = 0;
    if (!m.f) return;
    // An empty list still shows one blank row, hence the count of 1 when n_rows is 0.
    dlg_add_choice_list(&m.f, m.rows, "", cat_view_width, m.visible, top, m.n_rows ? m.n_rows : 1, 3, 1, 1, m.i_list);
    c = list_of(m);
    if (c) {
        // Used after hiding or filtering, where rows vanish: the selection is held to the same
        // limit as the top row.
        if (lower_selection && sel > m.n_rows - 15) sel = m.n_rows - 15;
        // A selection past the end moves to the last row, or to row 0 of the blank list; -1 stays
        // as no selection.
        if (sel >= (m.n_rows ? m.n_rows : 1)) sel = (m.n_rows ? m.n_rows : 1) - 1;
        c->l.h.state = sel < -1 ? -1 : sel;
    }
}

// An action ends either here, with freshly built rows, or in clear_marks when nothing was altered.
void changed(Manager& m, bool lower_selection = false)
{
    m.modified = 1;
    refresh(m, lower_selection);
}

bool needs_items(Manager& m)
{
    if (m.b.count > 0) return true;
    cat_show(MSG(2397));
    return false;
}

// Writes the catalogue under name: true when written (the modified state
// cleared); a failed write keeps it modified.
bool save_as(Manager& m, const char* name)
{
    if (cat_write(name, m.b.count, m.b.items, m.b.used) != 0) return false;
    m.modified = 0;
    // The closing of mode 2 passes m.file itself as the name. The comparison keeps snprintf from
    // copying the array onto itself, which the C library leaves undefined.
    if (std::strcmp(name, m.file)) std::snprintf(m.file, sizeof m.file, "%s", name);
    set_name_label(m, false);
    return true;
}

// The save question: 1 saved or declined, 0 Esc in the question (or in the
// name dialog), -1 the write failed.  same_ok as for the name dialog.
int save_question(Manager& m, int same_ok)
{
    // With sys_go_on still set the answer was No, which counts as settled and gives 1; otherwise
    // the question was left with Esc. A declined save does not clear the modified state here.
    if (!yes_no(MSG(1405), 1)) return sys_go_on ? 1 : 0;
    char chosen[CAT_PATH_SIZE] = "";
    cat_choose_archive_name(m.file, chosen, same_ok);
    if (!sys_go_on) return 0;
    return save_as(m, chosen) ? 1 : -1;
}

// The item values as the table dialog takes them; the definitions as its rows.
struct Table {
    // Each row's display points into the display vector. Moving a Table keeps these pointers
    // valid, copying one would leave the copy pointing into the original.
    std::vector<AttrDefinition> rows;
    std::vector<int32_t> display;
};
Table table_of(const Manager& m)
{
    Table t;
    // Sized in full before any pointer is taken, because growing the vector later would move its
    // storage. Definition 2 owns the elements 6 to 8.
    t.display.resize((size_t)m.n_defs * 3);
    for (int i = 0; i < m.n_defs; i++) {
        const AttrDef& d = m.defs[i];
        t.display[(size_t)i * 3] = d.text_width;
        t.display[(size_t)i * 3 + 1] = d.align_left;
        t.display[(size_t)i * 3 + 2] = d.separator;
    }
    for (int i = 0; i < m.n_defs; i++) {
        AttrDefinition a = {};
        std::snprintf(a.name, sizeof a.name, "%s", m.defs[i].name);
        a.type = m.defs[i].flags;
        a.second = m.defs[i].list_width;
        a.display = &t.display[(size_t)i * 3];
        t.rows.push_back(a);
    }
    return t;
}

// Edits the value list (with its zero word) in the table: true when the
// values may be taken.  A result of 0 (too many rows) or -1 (the values do
// not fit the table's list, before or after the edit) leaves them as they
// were and says why; an empty list in the edit of present values (flag 1)
// the table has refused with its own message.
bool edit_values(Manager& m, std::string* values, int flags)
{
    // A list that holds nothing but its closing zero word counts as empty, as does one shorter
    // than that word.
    bool empty = values->size() < 4 || cat_word(values->data()) == 0;
    Table t = table_of(m);
    std::vector<char> list(ATTR_LIST_MAX, 0), work(ATTR_LIST_MAX, 0);
    int32_t length = (int32_t)values->size();
    int r = -1;
    // A list longer than the table's room is not passed on at all; r stays -1 and the message for
    // values that do not fit appears.
    if (values->size() <= list.size()) {
        std::memcpy(list.data(), values->data(), values->size());
        r = dlg_edit_table(t.rows.data(), m.n_defs, list.data(), work.data(), &length, flags);
    }
    if (r == 0 && (flags & 1) && empty) return false;
    if (r <= 0) {
        // After Esc sys_go_on is zero, so it is raised for the message and then put back; the
        // caller still has to see how the table was left.
        bool go = sys_go_on;
        sys_go_on = 1;
        cat_show(r == 0 ? MSG(7470) : MSG(7471));
        sys_go_on = go;
        return false;
    }
    // The result keeps at least its zero word, because make_item drops the last four bytes before
    // it appends its own.
    if (length < 4) length = 4;
    values->assign(list.data(), (size_t)length);
    return true;
}

// Runs from the first value to the end of the item, so the closing zero word is included, the form
// make_item expects.
std::string values_of(const char* item)
{
    const char* v = cat_item_values(item);
    return std::string(v, (size_t)(item + cat_item_len(item) - v));
}

// The pointer leads into the buffer and holds until an item is inserted, replaced or deleted.
// Actions that rewrite an item therefore work on copies.
const char* item_at(Manager& m, int32_t index) { return m.b.items + cat_item_offset(m.b.items, index); }

// The picked item as the actions that rewrite it take it: its level, its
// name and its value list with the zero word.
void extract(Manager& m, int32_t index, int32_t* level, std::string* name, std::string* values)
{
    // The whole item's length is an upper bound for its name, so this room suffices.
    std::vector<char> n((size_t)cat_item_len(item_at(m, index)) + 1);
    int32_t len = 0;
    // The first call has no room for values and yields their length; the second, with the string
    // sized to it, fetches them.
    cat_item_extract(level, n.data(), n.size(), &len, nullptr, 0, m.b.items, index);
    values->assign((size_t)len, 0);
    cat_item_extract(level, n.data(), n.size(), &len, values->data(), values->size(), m.b.items, index);
    name->assign(n.data());
}

// The new item of a name and a value list (with its zero word).
std::string make_item(int32_t level, const std::string& name, const std::string& values_with_zero)
{
    // The zero word is taken off here and written again at the end, so the item closes with
    // exactly one.
    std::string v = values_with_zero.size() >= 4 ? values_with_zero.substr(0, values_with_zero.size() - 4) : "";
    std::string item;
    // Item header: length, level, flags. The length is known only at the end and is patched in by
    // the last step. Flags start at 0, so a caller that wants to keep them must set them again, as
    // replace_directory does.
    int32_t head[3] = {0, level, 0};
    item.append((const char*)head, 12);
    item.append(name.c_str(), name.size() + 1);
    item += v;
    int32_t zero = 0;
    item.append((const char*)&zero, 4);
    // Counts the whole item: level 1, name "AB" and no values give 12 + 3 + 4 = 19 bytes.
    cat_set_word(&item[0], (int32_t)item.size());
    return item;
}

// Cut at the first '.' of the file part: a dot in a directory name stays.
std::string cut_at_first_dot(const std::string& s)
{
    // For "c:\lib.v2\bolt.m8.dwb" the search starts after the last backslash and the result is
    // "c:\lib.v2\bolt".
    size_t slash = s.find_last_of("\\:");
    size_t d = s.find('.', slash == std::string::npos ? 0 : slash + 1);
    return d == std::string::npos ? s : s.substr(0, d);
}

// ------------------------------------------------------------ item actions

bool drawing_item(const char* name)
{
    // Names that begin with '*' or '_' cannot be opened, viewed or described; each kind has its
    // own message.
    if (name[0] == '*') {
        cat_show(MSG(2404));
        return false;
    }
    if (name[0] == '_') {
        cat_show(MSG(5720));
        return false;
    }
    return true;
}

void act_open(Manager& m, int32_t index, int request)
{
    char name[CAT_PATH_SIZE];
    // Copied, since the name check takes a writable buffer and the item in the catalogue must not
    // be altered by it.
    std::snprintf(name, sizeof name, "%s", cat_item_name(item_at(m, index)));
    if (!drawing_item(name)) return;
    fio_check_drawing_name(name, 1);
    if (dlg_std_host.open_request) dlg_std_host.open_request(request, name);
    else cmd_open_request = (uint8_t)request;
    // Ends the dialog cycle. The value 96 tells end_of_cycle that an open request is the cause, so
    // it does not turn the end into a break.
    sys_go_on = 0;
    con_error = 96;
}

void act_view(Manager& m, int32_t index)
{
    const char* name = cat_item_name(item_at(m, index));
    if (!drawing_item(name)) return;
    dlg_drawing_preview(name, 1 | 0x80);
}

void act_describe(Manager& m, int32_t index)
{
    const char* name = cat_item_name(item_at(m, index));
    if (!drawing_item(name)) return;
    std::string inf = name;
    size_t dot = inf.find_last_of('.');
    // Drops an extension only from the last part of the path: "bolt.dwb" gives "bolt.inf", while
    // "c:\a.b\bolt" keeps its dot and gives "c:\a.b\bolt.inf". The test of the character before
    // the dot leaves "..\bolt" whole. Unlike cut_at_first_dot, this cuts at the last dot.
    if (dot != std::string::npos && dot > 0 && inf[dot - 1] != '.' && inf.find_first_of("\\", dot) == std::string::npos)
        inf.resize(dot);
    inf += ".inf";
    // Mode 4 asks for read permission; a missing file fails here too.
    if (_access(inf.c_str(), 4) != 0) {
        cat_show_path(MSG(2508), inf.c_str());
        return;
    }
    char path[CAT_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", name);
    cat_inf_edit_file(path, 1);
}

void act_delete(Manager& m, int32_t index)
{
    marks(m, index, index, 1);
    if (yes_no(MSG(3005), 0)) {
        cat_delete_subtree(index, &m.b);
        changed(m);
    } else {
        clear_marks(m);
    }
    // Deletion stays armed so that several items can be removed one after another; an empty
    // catalogue has nothing left to pick.
    if (m.b.count == 0) cancel_pending(m);
}

void act_move(Manager& m, int32_t index)
{
    // The first pick only stores and flags the subtree to be moved. The second pick names the
    // target and opens the menu.
    if (m.pending == A_MOVE1) {
        m.pick1 = index;
        marks(m, index, index, 4);
        set_pending(m, A_MOVE2, B_MOVE, MSG(1397));
        return;
    }
    marks(m, index, index, 1);
    set_status(m, MSG(2995));
    int c = menu({MSG(4056), MSG(4057), MSG(4058), MSG(4059)});
    bool done = false;
    if (sys_go_on && c >= 1 && c <= 4) {
        // The four menu entries combine two choices: entries 2 and 4 set the first argument,
        // entries 3 and 4 pass 1 instead of 0. Entry 3, for example, calls with 0 and 1.
        int r = cat_move_subtree(c == 2 || c == 4, m.pick1, index, c <= 2 ? 0 : 1, &m.b, nullptr);
        if (r == -2) cat_show(MSG(1410));
        else if (r == 0) changed(m), done = true;
    }
    if (!done) clear_marks(m);
    m.pick1 = -1;
    if (sys_go_on || inp_back) set_pending(m, A_MOVE1, B_MOVE, MSG(1398));
}

void insert_added(Manager& m, int32_t index, int how)
{
    if (m.add_dir) {
        const char* p = m.add_list;
        // The names lie one after another, each closed by a zero byte, so the next one starts at
        // the length plus 1.
        for (int32_t k = 0; p && k < m.add_list_count; k++, p += std::strlen(p) + 1) {
            std::string item = make_item(0, cut_at_first_dot(p), std::string(4, '\0'));
            // In an empty catalogue there is no item to place against, so the first name goes in
            // with 2; how applies from then on.
            cat_insert_item(item.data(), index, m.b.count == 0 ? 2 : how, &m.b);
        }
        free(m.add_list);
        m.add_list = nullptr;
    } else {
        std::string item = make_item(0, cut_at_first_dot(m.add_name), m.add_values);
        cat_item_merge(item.data(), nullptr, m.defs, m.n_defs);
        cat_insert_item(item.data(), index, how, &m.b);
    }
    changed(m);
}

// The add questions; loops while items go straight into an empty catalogue.
void start_add(Manager& m)
{
    for (;;) {
        // Read once per round and then cleared below, so the drawing is added automatically a
        // single time and later rounds ask for a name.
        bool automatic = m.auto_add;
        char name[CAT_PATH_SIZE + 16] = "";
        int dir = 0;
        if (automatic) {
            m.auto_add = false;
            std::snprintf(name, CAT_PATH_SIZE, "%s", drw_file_name);
        } else {
            set_pending(m, A_ADD, B_ADD, MSG(3009));
            dir = cat_choose_item_name(name, 1);
            if (!sys_go_on) {
                // A step back with Esc disarms the add. Any other way out leaves sys_go_on zero,
                // and run_dialog goes on to end_of_cycle.
                if (cat_take_back()) cancel_pending(m);
                return;
            }
        }
        m.add_dir = dir == 1;
        m.add_values.assign(4, '\0');
        free(m.add_list);
        m.add_list = nullptr;
        if (m.add_dir) {
            // For a directory the name buffer carries no text but a four-byte count followed by
            // the pointer to the name list. memcpy is used because the pointer lies at offset 4,
            // where it need not be aligned.
            std::memcpy(&m.add_list_count, name, 4);
            std::memcpy(&m.add_list, name + 4, sizeof(char*));
        } else {
            m.add_name = name;
            if (m.n_defs > 0) {
                // The result is not needed: a refused edit leaves add_values as the bare zero
                // word, and the item is added without values.
                edit_values(m, &m.add_values, 0);
                // A step back out of the value table does not give up the add; other ways of
                // leaving do.
                if (!sys_go_on && !cat_take_back()) return;
                sys_go_on = 1;
                inp_back = 0;
            } else {
                cat_show(MSG(2398));
            }
        }
        // With items present the add waits for a pick that gives its position, and act_add_pos
        // finishes it. A row remembered earlier is dropped so that it cannot serve a later button.
        if (m.b.count > 0) {
            set_pending(m, A_ADD_POS, B_ADD, m.add_dir ? MSG(3524) : MSG(1396));
            m.add_automatic = automatic;
            m.remembered = -1;
            return;
        }
        // The first item of an empty catalogue needs no position. A manual add then goes round
        // again, and the next item will wait for a pick.
        insert_added(m, 0, 2);
        if (automatic) {
            cancel_pending(m);
            if (m.mode == 2) dlg_set_button(m.f, DLG_F_FOCUS, m.i_button[B_CLOSE]);
            return;
        }
    }
}

void act_add_pos(Manager& m, int32_t index)
{
    marks(m, index, index, 1);
    int c = menu({MSG(1403), MSG(1404), MSG(3512)});
    if (!sys_go_on) {
        // After a step back the add stays armed, so another row can be picked for it.
        if (cat_take_back()) clear_marks(m);
        return;
    }
    if (c < 1 || c > 3) {
        clear_marks(m);
        return;
    }
    bool automatic = m.add_automatic;
    m.add_automatic = false;
    // Menu entries 1 to 3 become the placements 0 to 2.
    insert_added(m, index, c - 1);
    if (automatic) {
        cancel_pending(m);
        if (m.mode == 2) dlg_set_button(m.f, DLG_F_FOCUS, m.i_button[B_CLOSE]);
        return;
    }
    set_status(m, MSG(3009));
    // A manual add continues with the next item until the user leaves the name question.
    start_add(m);
}

void rename_description(const std::string& old_name, const std::string& new_name)
{
    std::string a = cut_at_first_dot(old_name) + ".inf", z = cut_at_first_dot(new_name) + ".inf";
    // Nothing to do when the names differ only after the first dot, or when there is no
    // description file that can be read and written.
    if (a == z || _access(a.c_str(), 6) != 0) return;
    char text[700];
    msg_format(text, sizeof text, MSG(2481), "ss", a.c_str(), z.c_str());
    if (yes_no(0, 0, text)) std::rename(a.c_str(), z.c_str());
}

void act_change(Manager& m, int32_t index)
{
    std::string old_name, values;
    int32_t level;
    // Name and values are copied out first, because replacing the item below changes the buffer
    // they came from.
    extract(m, index, &level, &old_name, &values);
    marks(m, index, index, 2);
    set_status(m, MSG(3009));
    int entry = m.change_entry;
    // Entries 5716 and 5718 stay chosen for further picks, so the menu does not come up again
    // until the button is pressed anew or the action is cancelled.
    if (!entry) {
        int c = menu({MSG(3010), MSG(3011), MSG(5716), MSG(5718)});
        if (!sys_go_on || c < 1 || c > 4) {
            if (cat_take_back()) set_status(m, MSG(2401));
            clear_marks(m);
            return;
        }
        static const int entries[4] = {MSG(3010), MSG(3011), MSG(5716), MSG(5718)};
        entry = entries[c - 1];
        if (entry == MSG(5716) || entry == MSG(5718)) m.change_entry = entry;
    }
    std::string new_name = old_name;
    bool ok = true;
    if (entry == MSG(3011)) {
        if (m.n_defs == 0) {
            cat_show(MSG(2398));
            ok = false;
        } else {
            ok = edit_values(m, &values, 1);
            // cat_take_back stands first so that the Esc is taken back even when the edit was
            // refused.
            if (!sys_go_on) ok = cat_take_back() && ok;
        }
    } else {
        char name[CAT_PATH_SIZE + 16];
        std::snprintf(name, CAT_PATH_SIZE, "%s", old_name.c_str());
        cat_choose_item_name(name, entry == MSG(3010) ? 0 : entry == MSG(5716) ? 2 : 3);
        ok = sys_go_on != 0;
        if (!ok) cat_take_back();
        new_name = name;
    }
    if (ok) {
        // A closing ".dwb" is not stored: "bolt.dwb" becomes "bolt". The comparison is
        // case-sensitive, and a name of just ".dwb" stays as it is.
        if (new_name.size() > 4 && new_name.compare(new_name.size() - 4, 4, ".dwb") == 0)
            new_name.resize(new_name.size() - 4);
        std::string item = make_item(level, new_name, values);
        cat_item_merge(item.data(), nullptr, m.defs, m.n_defs);
        if (cat_replace_item(item.data(), index, &m.b) != 0) {
            cat_show(MSG(1409));
            ok = false;
        } else {
            // The description file follows only once the item itself has been replaced under its
            // new name.
            if (new_name != old_name) rename_description(old_name, new_name);
            changed(m);
        }
    }
    if (!ok) clear_marks(m);
    if (sys_go_on) set_status(m, MSG(2401));
}

void act_show(Manager& m, int32_t index)
{
    const char* it = item_at(m, index);
    marks(m, index, index, 2);
    const char* name = cat_item_name(it);
    std::vector<std::string> lines;
    lines.push_back(name[0] == '*' ? cat_msg(MSG(2424), name + 1) : cat_msg(MSG(2423), name));
    // The closing zero word reads as a value of length 0 and ends the walk; each value's length
    // leads to the next one.
    for (const char* v = cat_item_values(it); cat_value_len(v) > 0; v += cat_value_len(v)) {
        char t[1024];
        cat_value_text(v, t, sizeof t);
        lines.push_back(std::string(cat_value_name(v)) + " : " + t);
    }
    size_t width = 30;
    // These pointers lead into the strings of lines, which must not be changed until the list
    // dialog has returned.
    std::vector<const char*> p;
    for (const std::string& l : lines) {
        p.push_back(l.c_str());
        if (l.size() > width) width = l.size();
    }
    // The window is 30 to 60 characters wide, whatever the longest line needs.
    if (width > 60) width = 60;
    dlg_show_text_list(p.data(), (int)p.size(), msg_text(MSG(3014)), (int)width, 10);
    clear_marks(m);
}

void act_edit(Manager& m, int32_t index)
{
    std::string name, values;
    int32_t level;
    extract(m, index, &level, &name, &values);
    marks(m, index, index, 2);
    bool ok = edit_values(m, &values, 1);
    // Leaving the table ends only this edit. The dialog goes on with the action still armed.
    if (!sys_go_on) {
        sys_go_on = 1;
        inp_back = 0;
    }
    if (ok) {
        std::string item = make_item(level, cut_at_first_dot(name), values);
        if (cat_replace_item(item.data(), index, &m.b) != 0) cat_show(MSG(1409)), ok = false;
        else changed(m);
    }
    if (!ok) clear_marks(m);
}

void act_levels(Manager& m, int32_t index)
{
    if (m.pending == A_LEVEL1) {
        m.pick1 = index;
        marks(m, index, index, 8);
        set_pending(m, A_LEVEL2, B_LEVELS, MSG(3510));
        return;
    }
    // The two picks may come in either order: 9 and then 4 give the range 4 to 9.
    int32_t a = m.pick1 < index ? m.pick1 : index, z = m.pick1 < index ? index : m.pick1;
    marks(m, a, z, 8);
    int c = menu({MSG(3507), MSG(3508)});
    bool done = false;
    if (sys_go_on && (c == 1 || c == 2)) {
        // A nonzero result means that the shift was refused; the message is shown and the marks
        // are cleared.
        if (cat_shift_levels(c == 2, a, z, m.b.items, m.b.count) != 0) cat_show(MSG(3511));
        else changed(m), done = true;
    }
    if (!done) clear_marks(m);
    m.pick1 = -1;
    if (sys_go_on || inp_back) set_pending(m, A_LEVEL1, B_LEVELS, MSG(3509));
}

void act_hide(Manager& m, int32_t index)
{
    int32_t p = cat_item_offset(m.b.items, index);
    int32_t level = cat_item_level(m.b.items + p);
    for (int32_t i = index; i < m.b.count; i++, p += cat_item_len(m.b.items + p)) {
        char* it = m.b.items + p;
        // The subtree ends at the first later item whose level is not deeper. With levels 1, 2, 3,
        // 2, 1 a pick of the first hides four items and leaves the fifth. The test on i keeps the
        // picked item from ending the loop itself.
        if (i > index && cat_item_level(it) <= level) break;
        cat_set_word(it + 8, cat_item_flags(it) | CAT_HIDDEN);
    }
    changed(m, true);
    // Once no row is visible, further picks could not name an item, so the action is ended.
    if (m.n_rows == 0) cancel_pending(m);
}

// ------------------------------------------------------------ services

// The picked item's subtree as a catalogue file of its own.
void act_write_part(Manager& m, int32_t index)
{
    marks(m, index, index, 1);
    set_status(m, MSG(2995));
    int32_t p = cat_item_offset(m.b.items, index);
    // The level of the picked item is taken off all levels of the part, so the new file starts at
    // 0: levels 2, 3, 3 are written as 0, 1, 1.
    int32_t base = cat_item_level(m.b.items + p);
    int32_t n = 0;
    int at_end = 0;
    int32_t end = cat_subtree_end(m.b.items, p, base, m.b.used, &n, &at_end, 2);
    char name[CAT_PATH_SIZE] = "";
    cat_choose_archive_name("", name, 0);
    if (sys_go_on) {
        std::string body;
        int32_t count = 0;
        for (int32_t q = p; q < end; q += cat_item_len(m.b.items + q), count++) {
            // A copy is altered, which leaves the levels and flags in the open catalogue as they
            // are.
            std::string it(m.b.items + q, (size_t)cat_item_len(m.b.items + q));
            cat_set_word(&it[4], cat_item_level(it.data()) - base);
            // The low eight flag bits are not written to the file: 0x105 becomes 0x100.
            cat_set_word(&it[8], cat_item_flags(it.data()) & ~0xFF);
            body += it;
        }
        // The file begins with the magic word and the number of items, the word catalogue_file
        // looks for.
        int32_t head[2] = {CAT_MAGIC, count};
        if (cat_binary_replace(name, head, 8, body.data(), (int32_t)body.size()) != 0) cat_show_path(MSG(2617), name);
    }
    clear_marks(m);
    set_status(m, MSG(2429));
}

void act_text_part(Manager& m, int32_t index)
{
    marks(m, index, index, 3);
    char name[DLG_TEXT_SIZE] = "";
    for (;;) {
        int32_t iv = 0;
        double rv = 0;
        dlg_enter_value(1, 0, msg_text(MSG(2430)), name, &iv, &rv, 0, &iv);
        if (!sys_go_on || !name[0]) break;
        // An existing file must be writable (mode 2) and its replacement confirmed; otherwise the
        // name is asked for again.
        if (_access(name, 0) == 0) {
            if (_access(name, 2) != 0) {
                cat_show(MSG(2431));
                continue;
            }
            if (!yes_no(0, 0, cat_msg(MSG(2432), name).c_str())) {
                // No returns to the name question, Esc leaves the action without writing.
                if (!sys_go_on) break;
                continue;
            }
        }
        cat_write_text(index, m.b.count, m.b.items, name, m.defs, m.n_defs);
        break;
    }
    cat_take_back();
    clear_marks(m);
}

// 1 when the file begins as a catalogue file in either order.
bool catalogue_file(const char* name)
{
    FILE* f = std::fopen(name, "rb");
    if (!f) return false;
    uint32_t w = 0;
    bool ok = std::fread(&w, 4, 1, f) == 1;
    std::fclose(f);
    if (!ok) return false;
    if (w == CAT_MAGIC) return true;
    // A file written in the other byte order carries the magic word reversed, so it is compared a
    // second time after swapping. A file shorter than four bytes has already been turned down.
    util_swap32(&w);
    return w == CAT_MAGIC;
}

void act_insert_at(Manager& m, int32_t index)
{
    marks(m, index, index, 4);
    int c = menu({MSG(1407), MSG(1408)});
    if (!sys_go_on || (c != 1 && c != 2)) {
        cat_take_back();
        clear_marks(m);
        return;
    }
    // Here '@' and the file name replace the 0 or 1 of act_move, and the source index is 0, since
    // the items come from insert_file and not from a pick.
    int r = cat_move_subtree(c == 2, 0, index, '@', &m.b, m.insert_file);
    if (r == -2) cat_show(MSG(1410));
    if (r == 0) changed(m);
    else clear_marks(m);
}

void service_insert(Manager& m)
{
    for (;;) {
        char name[CAT_PATH_SIZE + 8] = "";
        dlg_file_select(7, name, msg_text(MSG(2120)));
        if (!sys_go_on) return;
        if (!catalogue_file(name)) {
            cat_show(MSG(2377));
            continue;
        }
        // Kept in the Manager because the position is picked in a later dialog cycle, long after
        // this function has returned.
        std::snprintf(m.insert_file, sizeof m.insert_file, "%s", name);
        break;
    }
    // An empty catalogue offers no row to pick, so the file goes in at once.
    if (m.b.count == 0) {
        if (cat_move_subtree(0, 0, 0, '@', &m.b, m.insert_file) == 0) changed(m);
        cancel_pending(m);
        return;
    }
    set_pending(m, A_INSERT_AT, B_SERVICES, MSG(3020));
}

// The template list for the description exchange, or false after its message.
bool template_list(std::vector<TemplateLink>* links, int* n)
{
    // The reader gets a bare pointer, so the full room must exist before the call.
    links->assign(CAT_TLIST_ROOM, TemplateLink{});
    *n = cat_template_list_read(links->data());
    if (*n == -1) cat_show(MSG(2482));
    if (*n == -2) cat_show(MSG(2483));
    return *n >= 0;
}

void service_write_descriptions(Manager& m)
{
    std::vector<TemplateLink> links;
    int n;
    if (!template_list(&links, &n)) return;
    std::string message;
    std::vector<std::string> failed;
    int longest = 0;
    int r = cat_write_descriptions(&message, links.data(), n, m.b, &failed, &longest);
    // Failed items are listed first, whatever r says; the single message appears only when that
    // list is empty.
    if (!failed.empty()) {
        std::vector<const char*> p;
        for (const std::string& s : failed) p.push_back(s.c_str());
        dlg_message_list(msg_text(MSG(1411)), p.data(), longest, 8, (int)p.size());
    } else if (r == -1) {
        dlg_message(message.c_str(), 0);
    } else {
        cat_show(MSG(3015));
    }
}

void service_read_descriptions(Manager& m)
{
    std::vector<TemplateLink> links;
    int n;
    if (!template_list(&links, &n)) return;
    std::string message;
    if (cat_read_descriptions(m.defs, m.n_defs, &message, links.data(), n, &m.b) == -1) {
        dlg_message(message.c_str(), 0);
        return;
    }
    changed(m);
    cat_show(MSG(3513));
}

void service_import(Manager& m)
{
    if (m.modified) {
        // The import receives the addresses of the buffer's own fields, so unsaved changes are
        // settled first. Going on is allowed after saving or declining, not after Esc or a failed
        // write.
        int r = save_question(m, 0);
        if (r == 0 || r == -1) return;
    }
    if (cat_import_text(m.file, &m.b.count, &m.b.used, &m.b.capacity, &m.b.items, m.defs, m.n_defs)) changed(m);
}

void services(Manager& m)
{
    set_pending(m, A_SERVICES, B_SERVICES, MSG(3013));
    int c = menu({MSG(2383), MSG(2384), MSG(4063), MSG(2385), MSG(2479), MSG(2480), MSG(2684), MSG(2685),
                  MSG(6117)});
    if (!sys_go_on) {
        if (cat_take_back()) cancel_pending(m);
        return;
    }
    // Menu positions from 1. Writing a part or a text, the summary, the export and the printed
    // list need items; inserting, importing and the two description services also start on an
    // empty catalogue.
    bool items_needed = c == 1 || c == 3 || c == 4 || c == 7 || c == 9;
    if (items_needed && !needs_items(m)) {
        cancel_pending(m);
        return;
    }
    // These three return with their own state set. The others run at once, and the cancel_pending
    // below would disarm a pending pick.
    switch (c) {
    case 1: set_pending(m, A_WRITE_PART, B_SERVICES, MSG(2429)); return;
    case 2: service_insert(m); return;
    case 4: set_pending(m, A_TEXT_PART, B_SERVICES, MSG(2434)); return;
    default: break;
    }
    cancel_pending(m);
    switch (c) {
    case 3: cat_summary_cmd(m.file, m.b.count, m.b.items, m.defs, m.n_defs); break;
    case 5: service_write_descriptions(m); break;
    case 6: service_read_descriptions(m); break;
    case 7: cat_export_text(m.file, m.b.count, m.b.items, m.defs, m.n_defs); break;
    case 8: service_import(m); break;
    case 9: cat_print_list(m.b.count, m.b.items, m.defs, m.n_defs); break;
    default: break;
    }
    // An Esc inside a service is taken back here so that it does not also end the manager.
    cat_take_back();
}

void replace_directory(Manager& m)
{
    char from[CAT_PATH_SIZE] = "", to[CAT_PATH_SIZE] = "";
    cat_dir_pair_dialog(from, to);
    if (!sys_go_on) return;
    // The directories as the names in the buffer are kept; the new one in
    // the case typed, the old one found whatever its case.
    cat_norm_name(from);
    cat_norm_name(to);
    bool any = false;
    int32_t p = 0;
    for (int32_t i = 0; i < m.b.count; i++, p += cat_item_len(m.b.items + p)) {
        const char* it = m.b.items + p;
        // A copy, because the replacement below may move the buffer. For the same reason the loop
        // step reads the length through m.b.items again and so steps over the new item.
        std::string name = cat_item_name(it);
        size_t slash = name.find_last_of('\\');
        // The directory must match in full, up to the last backslash: "c:\lib\" has 7 characters
        // and matches "c:\lib\bolt", but not "c:\lib\m8\nut", where the directory part is 10 long.
        if (slash == std::string::npos || slash + 1 != std::strlen(from) || strncasecmp(name.c_str(), from, slash + 1))
            continue;
        std::string item = make_item(cat_item_level(it), std::string(to) + name.substr(slash + 1), values_of(it));
        // make_item sets the flags to 0, so the old ones are carried over to keep hidden items
        // hidden.
        cat_set_word(&item[8], cat_item_flags(it));
        if (cat_replace_item(item.data(), i, &m.b) != 0) {
            cat_show(MSG(1409));
            // Stops at the first item that cannot be replaced; those done before stay changed and
            // are still reported through any.
            break;
        }
        any = true;
    }
    if (any) changed(m);
}

void tools(Manager& m)
{
    set_pending(m, A_TOOLS, B_TOOLS, MSG(3515));
    int c = menu({MSG(3514), MSG(4061), MSG(4062), MSG(5659)});
    if (!sys_go_on) {
        if (cat_take_back()) cancel_pending(m);
        return;
    }
    cancel_pending(m);
    if (c == 1) {
        replace_directory(m);
    } else if (c >= 2 && c <= 4) {
        if (m.n_defs == 0) {
            cat_show(MSG(4013));
        } else {
            // Each of the three dialogs has its own request, kept in the Manager between calls.
            int r = c == 2 ? cat_replace_value_dialog(&m.b, m.defs, m.n_defs, &m.requests[0])
                  : c == 3 ? cat_delete_values_dialog(&m.b, m.defs, m.n_defs, &m.requests[1])
                           : cat_rename_values_dialog(&m.b, m.defs, m.n_defs, &m.requests[2]);
            if (r) changed(m);
        }
    }
    cat_take_back();
}

void sort_or_filter(Manager& m, bool filter)
{
    if (!needs_items(m)) return;
    if (m.n_defs == 0) {
        cat_show(MSG(4013));
        return;
    }
    // Loaded at the first sort or filter and kept until the command ends.
    if (!m.collation) cat_collation_load(&m.collation);
    if (!sys_go_on) return;
    // A_NONE arms nothing; the call is made for the highlight and the status line while the dialog
    // is open.
    set_pending(m, A_NONE, filter ? B_FILTER : B_SORT, MSG(4004));
    if (!filter) {
        int r = cat_sort_dialog(m.b.count, m.b.items, m.defs, m.n_defs, &m.sort, m.collation);
        cancel_pending(m);
        if (r) changed(m);
    } else {
        int r = cat_filter_dialog(m.b.count, m.b.items, m.defs, m.n_defs, m.conditions, &m.n_conditions,
                                  &m.filter_options, m.collation);
        cancel_pending(m);
        if (r == 1) changed(m, true);
        // With this answer the filter dialog changes nothing itself: the user hides items by
        // picking them in the list.
        if (r == 2) set_pending(m, A_HIDE, B_FILTER, MSG(4049));
    }
    cat_take_back();
}

void listing_settings(Manager& m)
{
    int width = cat_view_width;
    cfgdlg_catalogue_view();
    if (!sys_go_on) return;
    // Full paths imply that names are shown; cat_manager_cmd applies the same rule at its start.
    if (cat_view_opt2) cat_view_opt3 = 1;
    refresh(m);
    // The form was laid out for the old width. The dialog closes with rebuild set, which makes
    // cat_manager_cmd run it again on the same catalogue without a save question.
    if (cat_view_width != width) {
        m.rebuild = true;
        m.close = true;
    }
}

void save_button(Manager& m)
{
    if (!needs_items(m)) return;
    char chosen[CAT_PATH_SIZE] = "";
    cat_choose_archive_name(m.file, chosen, 1);
    if (!sys_go_on) return;
    save_as(m, chosen);
}

// ------------------------------------------------------------ the dialog

void pick(Manager& m, int32_t row)
{
    // In these states no action is waiting for a row, so the pick is kept for a button in the next
    // cycle.
    if (m.pending == A_NONE || m.pending == A_ADD || m.pending == A_SERVICES || m.pending == A_TOOLS) {
        m.remembered = row;
        m.remembered_age = 0;
        return;
    }
    if (m.b.count == 0 || m.n_rows == 0) return;
    // Rows and items are counted differently, since hidden items have no row; the actions work on
    // the item index.
    int32_t index = cat_row_to_index(m.b.items, row, m.b.count);
    if (index < 0 || index >= m.b.count) return;
    switch (m.pending) {
    case A_OPEN: act_open(m, index, 1); break;
    case A_OPEN2: act_open(m, index, 2); break;
    case A_VIEW: act_view(m, index); break;
    case A_DESCRIBE: act_describe(m, index); break;
    case A_DELETE: act_delete(m, index); break;
    case A_MOVE1: case A_MOVE2: act_move(m, index); break;
    case A_ADD_POS: act_add_pos(m, index); break;
    case A_CHANGE: act_change(m, index); break;
    case A_SHOW: act_show(m, index); break;
    case A_EDIT: act_edit(m, index); break;
    case A_LEVEL1: case A_LEVEL2: act_levels(m, index); break;
    case A_WRITE_PART: act_write_part(m, index); break;
    case A_INSERT_AT: act_insert_at(m, index); break;
    case A_TEXT_PART: act_text_part(m, index); break;
    case A_HIDE: act_hide(m, index); break;
    default: break;
    }
}

// A button that starts a list action: pending, or at once on the row
// picked in the cycle before.
void start_list_action(Manager& m, Action a, int button, int status, bool items_needed)
{
    if (items_needed && !needs_items(m)) return;
    // Pressing the button anew brings back the menu of act_change.
    m.change_entry = 0;
    set_pending(m, a, button, status);
    // Lets the user pick first and press afterwards: row 12 picked in one cycle and Delete pressed
    // in the next acts on row 12 at once.
    if (m.remembered >= 0 && m.remembered_age == 1) {
        int32_t row = m.remembered;
        m.remembered = -1;
        pick(m, row);
    }
}

// The closing steps: true when the dialog closes.
bool closing(Manager& m)
{
    if (m.modified) {
        if (m.mode == 2) {
            // Mode 2 writes under the catalogue's own name without a question; a failed write
            // keeps the dialog open.
            if (!save_as(m, m.file)) return false;
        } else {
            int r = save_question(m, 1);
            if (r == 0) {
                if (inp_back && !inp_break) {
                    cat_take_back();
                    cancel_pending(m);
                    return false;
                }
                // The question was left by something other than a step back. Its key is kept for
                // the end of the command and the stop is cleared, so the dialog stays open.
                m.held_key = m.held_key || inp_pending_key;
                if (inp_pending_key) m.kept_key = inp_pending_key;
                inp_pending_key = 0;
                sys_go_on = 1;
                inp_break = 0;
                cancel_pending(m);
                return false;
            }
            if (r == -1) return false;
        }
    }
    if (cat_take_back()) return false;
    if (m.mode != 2) {
        // Outside mode 2 closing also stops whatever called the manager. A change of catalogue
        // clears these values again in cat_manager_cmd.
        sys_go_on = 0;
        inp_break = 1;
    }
    // Saved or declined, the changes are settled, so end_of_run does not ask a second time.
    m.modified = 0;
    return true;
}

void button(Manager& m, int b)
{
    // Back, Close and the choice of another catalogue do not arrive here; run_dialog handles them
    // before it calls this.
    switch (b) {
    case B_DELETE: start_list_action(m, A_DELETE, b, MSG(1390), true); break;
    case B_MOVE: start_list_action(m, A_MOVE1, b, MSG(1398), true); break;
    case B_ADD: start_add(m); break;
    // Changing, showing and editing do not ask for items first; on an empty catalogue pick simply
    // returns.
    case B_CHANGE: start_list_action(m, A_CHANGE, b, MSG(2401), false); break;
    case B_LEVELS: start_list_action(m, A_LEVEL1, b, MSG(3509), true); break;
    case B_TOOLS:
        if (needs_items(m)) tools(m);
        break;
    case B_OPEN: {
        if (!needs_items(m)) break;
        int c = menu({MSG(1387), MSG(3502), MSG(1629), MSG(1630)});
        if (!sys_go_on) {
            if (cat_take_back()) cancel_pending(m);
            break;
        }
        // Both tables follow the menu order, so entry c uses element c - 1.
        static const Action a[4] = {A_OPEN, A_OPEN2, A_VIEW, A_DESCRIBE};
        static const int st[4] = {MSG(1389), MSG(3503), MSG(1401), MSG(3504)};
        if (c >= 1 && c <= 4) start_list_action(m, a[c - 1], b, st[c - 1], true);
        break;
    }
    case B_SHOW: start_list_action(m, A_SHOW, b, MSG(2422), false); break;
    case B_EDIT: start_list_action(m, A_EDIT, b, MSG(2425), false); break;
    case B_SORT: sort_or_filter(m, false); break;
    case B_FILTER: sort_or_filter(m, true); break;
    case B_SETTINGS: listing_settings(m); break;
    case B_SERVICES: services(m); break;
    case B_SAVE: save_button(m); break;
    default: break;
    }
}

void build_form(Manager& m, int32_t selected)
{
    free(m.rows);
    m.rows = cat_list_rows(&m.n_rows, m.b.count, m.b.items, m.defs, m.n_defs);
    std::snprintf(cat_mgr_last_file, sizeof cat_mgr_last_file, "%s", m.file);
    int32_t first = cat_manager_first_row(selected, m.n_rows);
    m.f = dlg_new(msg_text(MSG(2994)));
    m.i_name = dlg_add_label(&m.f, m.file, 60, -1);
    dlg_add_row_break(&m.f);
    m.i_list = dlg_add_choice_list(&m.f, m.rows, "", cat_view_width, m.visible, first, m.n_rows ? m.n_rows : 1, 3, 1,
                                   1, -1);
    // A remembered row beyond the present list, as after opening a shorter catalogue, gives way to
    // the first visible row.
    if (DlgChoiceList* c = list_of(m)) c->l.h.state = selected < (m.n_rows ? m.n_rows : 1) ? selected : first;
    dlg_add_row_break(&m.f);
    m.i_status = dlg_add_label(&m.f, msg_text(MSG(2995)), 65, -1);
    dlg_add_row_break(&m.f);
    // Buttons in form rows 1 to 3, element 0 being unused. at counts the position within the row:
    // B_OPEN opens row 2 as button 1 of 5.
    int counts[4] = {0, 6, 5, 6};
    int at[4] = {0, 0, 0, 0};
    for (int k = 0; k < B_COUNT; k++) {
        int row = row_of_button[k];
        if (k > 0 && row != row_of_button[k - 1]) dlg_add_row_break(&m.f);
        int caption = k == B_CLOSE && m.mode == 2 ? MSG(4087) : button_msg[k];
        m.i_button[k] = dlg_add_button(&m.f, 3, msg_text(caption), "", 0, 0, counts[row], ++at[row], 0, -1);
    }
    dlg_set_form_flag(m.f, 2);
    m.pending = A_NONE;
    m.pending_button = -1;
    m.label_star = false;
}

int button_of(const Manager& m, int item)
{
    for (int k = 0; k < B_COUNT; k++)
        if (m.i_button[k] == item) return k;
    return -1;
}

// The save question of a cycle ended by Esc in an action or an open
// request: true when the dialog closes.
bool end_of_cycle(Manager& m)
{
    if (!m.modified) return true;
    // The save question may overwrite both. They are put back afterwards so that an open request
    // survives it.
    const int kept_error = con_error;
    const uint8_t kept_request = cmd_open_request;
    m.modified = 0;
    sys_go_on = 1;
    inp_break = inp_back = 0;
    inp_pending_key = 0;
    int r = save_question(m, 0);
    // A failed write also drops the open request, because carrying it out would leave the unsaved
    // catalogue behind.
    if (r == -1) {
        // Not written: the catalogue stays changed and the dialog open.
        m.modified = 1;
        sys_go_on = 1;
        con_error = 0;
        cmd_open_request = 0;
        cancel_pending(m);
        return false;
    }
    if (r == 0 && inp_back && !inp_break) {
        cat_take_back();
        cancel_pending(m);
        return false;
    }
    con_error = kept_error;
    cmd_open_request = kept_request;
    sys_go_on = 0;
    // An end not caused by act_open counts as a break.
    if (kept_error != 96) inp_break = 1;
    return true;
}

void run_dialog(Manager& m, int32_t selected)
{
    build_form(m, selected);
    int item, value;
    char text[DLG_TEXT_SIZE];
    m.dmode = 2;
    m.close = false;
    while (dlg_run(&m.dmode, m.f, &item, &value, text)) {
        // Taken before the action runs. Together with label_star it finds the cycle in which the
        // catalogue first changed, when the star is added to the name.
        const bool began_unchanged = m.modified == 0;
        const bool remembered_before = m.remembered >= 0;
        // A row remembered in an earlier cycle has age 1 now. A new pick in this cycle sets the
        // age back to 0 and so survives the clearing below.
        m.remembered_age = remembered_before ? 1 : 0;
        bool closes = false;
        if (item == DLG_ITEM_CANCEL) {
            // Cancel is treated as the Close button, so it passes through the same save question;
            // its key is kept for the caller.
            if (inp_pending_key) m.held_key = true, m.kept_key = inp_pending_key;
            inp_pending_key = 0;
            sys_go_on = 1;
            inp_back = inp_break = 0;
            item = m.i_button[B_CLOSE];
        } else if (item == DLG_ITEM_BACK) {
            inp_back = 0;
            sys_go_on = 1;
            item = m.i_button[B_BACK];
        }
        // Stored in each cycle, so a rebuilt form or the next call of the command starts on the
        // same row.
        if (DlgChoiceList* c = list_of(m))
            if (c->l.h.state >= 0) cat_mgr_last_row = c->l.h.state;
        if (item == m.i_list && value >= 0) cat_mgr_last_row = value;
        cat_mgr_last_valid = 1;
        int b = button_of(m, item);
        // A button pressed between two picks gives up the first, so its marks go. This must happen
        // before the button changes the pending action.
        if (b >= 0 && (m.pending == A_MOVE2 || m.pending == A_LEVEL2 || m.pending == A_CHANGE))
            clear_marks(m);
        // A cycle without an item or value. The automatic add starts here, when the form is
        // already up to show its status and marks.
        if (item == -1 && value == -1) {
            if (m.auto_add) start_add(m);
        } else if (b == B_CLOSE || b == B_OTHER) {
            if (closing(m)) {
                closes = true;
                if (b == B_OTHER) m.restart = true;
            }
        } else if (inp_back || b == B_BACK) {
            if (inp_back) cat_take_back();
            cancel_pending(m);
        } else if (item == m.i_list) {
            pick(m, value);
        } else if (b >= 0) {
            button(m, b);
        }
        // A remembered row serves one cycle; if no button used it, it is dropped.
        if (m.remembered >= 0 && remembered_before && m.remembered_age == 1) m.remembered = -1;
        // An action left by a step back is disarmed while the dialog stays open. This comes before
        // the next test, which treats a remaining stop as the end of the dialog.
        if (!closes && inp_back && sys_go_on == 0 && !inp_break) {
            cat_take_back();
            cancel_pending(m);
        }
        if (!closes && !sys_go_on) closes = end_of_cycle(m);
        if (!closes && m.close) closes = true;
        if (!closes && began_unchanged && m.modified && !m.label_star) set_name_label(m, true);
        // Tells the next dlg_run to finish, which ends the loop.
        if (closes) m.dmode = 0;
    }
    // The form is gone after the loop. cancel_pending and the other helpers test this pointer and
    // skip their dialog calls.
    m.f = nullptr;
}

// The end of a run that closed while changed (not for a rebuild).
void end_of_run(Manager& m)
{
    if (!m.modified || m.rebuild) return;
    // The key, the Esc state, the pending command text and sys_go_on are set aside so that the
    // question starts from a clear state.
    const uint8_t back = inp_back, key = inp_pending_key;
    char text[CMD_PENDING_SIZE];
    std::snprintf(text, sizeof text, "%s", cmd_pending_text);
    const int go = sys_go_on;
    inp_back = inp_pending_key = 0;
    cmd_pending_text[0] = 0;
    sys_go_on = 1;
    int r = save_question(m, 0);
    if (r == -1) {
        // Not written: the dialog comes back with the catalogue still changed.
        m.rebuild = true;
        sys_go_on = 1;
        return;
    }
    // Text entered during the question wins over the text set aside before it.
    if (cmd_pending_text[0]) {
        sys_go_on = 0;
        return;
    }
    std::snprintf(cmd_pending_text, sizeof cmd_pending_text, "%s", text);
    if (text[0]) {
        sys_go_on = 0;
        return;
    }
    // In the same way a key or Esc from the question is kept; the earlier state returns only when
    // there is none.
    if (inp_pending_key || inp_back) {
        sys_go_on = 0;
        return;
    }
    sys_go_on = go;
    inp_pending_key = key;
    inp_back = back;
}

// The catalogue file: false when the user left.
bool choose_file(Manager& m, bool ask)
{
    // After a first failed attempt the file dialog is shown. Without this an unusable last file
    // would be tried again endlessly.
    bool refused = false;
    for (;;) {
        char name[CAT_PATH_SIZE + 8] = "";
        if (cat_mgr_last_valid == 1 && !ask && !refused) {
            std::snprintf(name, CAT_PATH_SIZE, "%s", cat_mgr_last_file);
        } else {
            std::snprintf(name, CAT_PATH_SIZE, "%s", cat_mgr_last_file);
            // Puts a second zero byte after the name; the eight extra bytes leave room for it even
            // at full length.
            name[std::strlen(name) + 1] = 0;
            dlg_file_select(7, name, msg_text(MSG(2120)));
            if (!sys_go_on) return false;
        }
        refused = true;
        if (!name[0] || !fio_check_archive_name(name)) continue;
        if (_access(name, 0) == 0) {
            // Mode 6 asks for both reading and writing, since the catalogue is saved under this
            // name later.
            if (_access(name, 6) != 0) {
                cat_show_path(MSG(1341), name);
                continue;
            }
            // Read into a local buffer first, so a failed read leaves m.b untouched. On success
            // the old contents are freed and m.b takes over the new ones.
            CatalogueBuffer b;
            if (cat_read(name, &b) != 0) {
                cat_take_back();
                continue;
            }
            cat_buffer_free(&m.b);
            m.b = b;
        } else {
            // A name without a file starts an empty catalogue; nothing is written to disk until it
            // is saved.
            cat_buffer_free(&m.b);
            cat_buffer_new(&m.b);
        }
        std::snprintf(m.file, sizeof m.file, "%s", name);
        return true;
    }
}

}   // namespace

// Chooses a catalogue, runs its dialog and repeats both when another catalogue is wanted. Any mode
// but 0 first adds the current drawing to the catalogue; mode 2 also saves on closing without a
// question and returns without a stop.
void cat_manager_cmd(int mode)
{
    Manager* mp = new Manager;
    Manager& m = *mp;
    m.mode = mode;
    m.visible = cat_manager_visible_rows(view_px_w);
    if (cat_view_opt2) cat_view_opt3 = 1;
    m.n_defs = attr_defs_load(m.defs);
    // The automatic add uses the drawing's name as the item name, so a drawing still called NONAME
    // must be given one first.
    if (mode != 0 && std::strstr(drw_file_name, "NONAME")) {
        char name[DLG_TEXT_SIZE];
        std::snprintf(name, sizeof name, "%s", drw_file_name);
        int32_t iv = 0;
        double rv = 0;
        dlg_enter_value(1, 1, msg_text(MSG(2962)), name, &iv, &rv, 0, &iv);
        if (!sys_go_on) {
            delete mp;
            return;
        }
        std::snprintf(drw_file_name, sizeof drw_file_name, "%s", name);
    }
    bool ask = false;
    for (;;) {
        m.auto_add = mode != 0;
        if (!choose_file(m, ask)) break;
        m.modified = 0;
        m.restart = false;
        int32_t selected = cat_mgr_last_valid ? cat_mgr_last_row : 0;
        // Runs again for the same catalogue after a change of the list width or a failed write at
        // the end; the buffer and its modified state are kept.
        for (;;) {
            m.rebuild = false;
            run_dialog(m, selected);
            end_of_run(m);
            if (!m.rebuild) break;
            selected = cat_mgr_last_row;
            sys_go_on = 1;
        }
        // No form exists at this point, so this resets the pending state and frees a directory
        // list that was never placed.
        cancel_pending(m);
        if (!m.restart) break;
        // Without this choose_file would take the last file again. The stop set by closing is
        // cleared for the new round.
        ask = true;
        sys_go_on = 1;
        con_error = 0;
        inp_pending_key = 0;
        inp_back = 0;
        inp_break = 0;
    }
    free(m.rows);
    cat_buffer_free(&m.b);
    cat_collation_free(&m.collation);
    // Hands the key back last, after the dialogs that would have consumed it, and with sys_go_on
    // at zero.
    if (m.held_key) {
        inp_pending_key = m.kept_key;
        sys_go_on = 0;
    }
    delete mp;
}
