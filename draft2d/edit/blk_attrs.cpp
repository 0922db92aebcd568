/*
 * Lets the user change and add the named values attached to blocks, groups and linked sets. The
 * command reads the chosen object's attributes into a vector of records and, in parallel, a byte
 * list that feeds the table dialog; blk_ask_attr_values edits both together, and then the old
 * attributes are replaced in the drawing. While editing, nothing is stored: attributes are shown
 * as marks numbered by their place in the vector. A hidden attribute carries ENT_COLOUR_OPEN in
 * its record, which store_attr turns into a 0 in ints[4].
 */
#include "draft2d/edit/blk_attrs.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/blk_make_cmd.h"
#include "draft2d/edit/ed_block_texts.h"
#include "draft2d/edit/ed_select.h"
#include "draft2d/edit/ed_text_edit.h"
#include "draft2d/edit/ed_transform.h"
#include "draft2d/edit/ed_unbind.h"
#include "model2d/asoc_links.h"
#include "model2d/blk_export.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"

using namespace ed_input;

namespace {

enum {
    DEFS_MAX = 126,
    KIND_INT = 0,
    KIND_REAL = 1,
    KIND_TEXT = 2,
    OWNER_ATTRS = 14101,
    OWNER_MEMBERS = 14102,
    OWNER_RUN = 14103,
};

// Names must match exactly, case included; the first of several equal ones is returned, nullptr
// for none.
const BlkAttrDef* find_def(const BlkAttrDef* defs, int n, const char* name)
{
    for (int i = 0; i < n; i++)
        if (std::strcmp(defs[i].name, name) == 0) return &defs[i];
    return nullptr;
}

// The name of a record (its second text).
std::string record_name(const EntityRecord& e)
{
    // The text holds value, zero byte, name, zero byte: 12 and POS take 7 bytes and the name
    // starts at offset 3. The lengths are bounded by n_text, so a text without a second part gives
    // an empty name.
    int a = (int)strnlen(e.text, (size_t)e.n_text);
    if (a + 1 >= e.n_text) return "";
    return std::string(e.text + a + 1, strnlen(e.text + a + 1, (size_t)(e.n_text - a - 1)));
}

std::string record_value(const EntityRecord& e) { return std::string(e.text, strnlen(e.text, (size_t)e.n_text)); }

// The value type: 0 integer, 1 real, 2 text; -1 when the choice ended.
int choose_kind()
{
    const int items[3] = {MSG(1279), MSG(1280), MSG(1281)};
    sys_go_on = 1;
    int c = ngmenu1(3, 0, items);
    if (!sys_go_on) return -1;
    // The menu's answer may be a number or the digit's character; both are folded to 1 to 3, and
    // anything else means text.
    if (c >= '1' && c <= '3') c -= '0';
    if (c == 1) return KIND_INT;
    if (c == 2) return KIND_REAL;
    return KIND_TEXT;
}

}  // namespace

bool blk_read_toggled(int msg_on, int msg_off, char* text, int* on, int* switched2)
{
    if (switched2) *switched2 = 0;
    for (;;) {
        scr_prompt_clear();
        prompt_append(msg_text(*on ? msg_on : msg_off));
        text[0] = 0;
        inp_switch_allowed = 1;
        inp_switch2_allowed = switched2 ? 1 : 0;
        sys_go_on = 1;
        prompt_read_text(0, text);
        inp_switch_allowed = inp_switch2_allowed = 0;
        // The switches are looked at before sys_go_on, so a switch is acted on whatever state the
        // reading left. The second one returns true with *switched2 set, and text is then not a
        // name to use.
        if (switched2 && took_switch2()) {
            *switched2 = 1;
            return true;
        }
        if (took_switch()) {
            *on = !*on;
            continue;
        }
        return sys_go_on != 0;
    }
}

// The definitions are loaded from slot 1 on, which leaves slot 0 for a name definition made here.
// If a loaded one already has the name flag 0x100, everything moves down a slot; otherwise slot 0
// is filled and the count grows by one. The array must therefore hold DEFS_MAX + 1 entries.
int blk_load_attr_defs(BlkAttrDef* defs)
{
    int n = blk_attr_defs_load ? blk_attr_defs_load(defs + 1) : 0;
    if (n < 0) n = 0;
    if (n > DEFS_MAX) n = DEFS_MAX;
    for (int i = 1; i <= n; i++)
        if (defs[i].flags & 0x100) {
            std::memmove(defs, defs + 1, sizeof *defs * (size_t)n);
            return n;
        }
    BlkAttrDef& d = defs[0];
    d = {};
    std::snprintf(d.name, sizeof d.name, "%s", msg_text(MSG(3)));
    d.flags = 0x101;
    d.width = 4;
    d.third = 1;
    d.width2 = 4;
    d.fifth = 1;
    return n + 1;
}

// The result points into defs or at a message text; blk_edit_attr_cmd copies it into a string of
// its own.
const char* blk_name_attr(const BlkAttrDef* defs, int n)
{
    for (int i = 0; i < n; i++)
        if (defs[i].flags & 0x100) return defs[i].name;
    return msg_text(MSG(3));
}

// Writes value and name into e, a number also in numeric form. Where both texts do not fit it
// returns false before e is touched, so the caller can ask again with the same record.
bool blk_attr_record(EntityRecord* e, const char* name, int kind, int high, int ivalue, double rvalue,
                     const char* text)
{
    char shown[BLK_ATTR_TEXT_MAX + 2];
    // The cast matches the 16-bit ints[6], so text and number agree: 40000 is kept as -25536 in
    // both.
    if (kind == KIND_INT) std::snprintf(shown, sizeof shown, "%d", (int16_t)ivalue);
    else if (kind == KIND_REAL) std::snprintf(shown, sizeof shown, "%g", rvalue);
    else std::snprintf(shown, sizeof shown, "%s", text);
    int a = (int)std::strlen(shown), b = (int)std::strlen(name);
    // The 2 counts both zero bytes. A value cut by snprintf is still longer than
    // BLK_ATTR_TEXT_MAX, so it is refused and not stored shortened.
    if (a + b + 2 > BLK_ATTR_TEXT_MAX || a + b + 2 > ENT_MAX_TEXT) return false;
    e->type = ENT_ATTRIBUTE;
    e->n_ints = 8;
    e->ints[1] = 1;
    e->ints[4] = 1;
    // Kind in the low three bits, definition flags in the high byte: a text that names its block
    // gives 0x102.
    e->ints[5] = (int16_t)((kind & 7) | (high & 0xFF00));
    e->ints[6] = (int16_t)(kind == KIND_INT ? ivalue : 0);
    e->ints[7] = -1;
    std::memcpy(e->text, shown, (size_t)a);
    e->text[a] = 0;
    std::memcpy(e->text + a + 1, name, (size_t)b);
    e->text[a + 1 + b] = 0;
    e->n_text = (int16_t)(a + b + 2);
    e->ints[2] = e->n_text;
    // reals[9] holds the real value, so ten reals have to be counted.
    if (e->n_reals < 10) e->n_reals = 10;
    e->reals[9] = kind == KIND_REAL ? rvalue : 0.0;
    return true;
}

void blk_show_attr_mark(const EntityRecord& e, int index)
{
    // The index is the record's place in the vector, so drawing again replaces that record's
    // earlier mark.
    scr_mark_delete(BLK_ATTR_MARK + index);
    scr_mark_set_origin(e.reals[0], e.reals[1]);
    scr_mark_begin(BLK_ATTR_MARK + index, 0);
    ent_draw_record(&e);
    scr_mark_end();
}

namespace {

// The attribute turned to an angle measured in the drawing, or scaled by
// the ratio of two distances measured there, about its position; false
// when Esc ended the input (a step back leaves it as it was).
bool turn_or_scale(EntityRecord* e)
{
    const int items[2] = {MSG(1325), MSG(1326)};
    sys_go_on = 1;
    int c = ngmenu1(2, 0, items);
    if (!sys_go_on) return resume() != 0;
    if (c >= '1' && c <= '2') c -= '0';
    const double x = e->reals[0], y = e->reals[1];
    if (c == 1) {
        double a = e->reals[3];
        sys_go_on = 1;
        inp_get_angle(&a);
        if (!sys_go_on) return resume() != 0;
        // The turn is the difference to the present angle, 30 to 45 turning by 15; the measured
        // angle is then written as it is.
        ed_ent_rotate(e, x, y, a - e->reals[3]);
        e->reals[3] = a;
    } else if (c == 2) {
        double now = 0, wanted = 0;
        sys_go_on = 1;
        inp_get_distance(msg_text(MSG(1328)), &now, 0);
        if (sys_go_on) inp_get_distance(msg_text(MSG(1329)), &wanted, 0);
        if (!sys_go_on) return resume() != 0;
        // A measured 20 and a wanted 50 scale by 2.5. A distance of practically 0 leaves the size
        // alone and avoids a division by zero.
        if (std::fabs(now) > 1e-12 && std::fabs(wanted) > 1e-12) ed_ent_scale(e, x, y, std::fabs(wanted / now));
    }
    return true;
}

}  // namespace

// Each entered point moves the attribute and the question comes again. The end of input with
// inp_drag_state at 2 accepts the place reached, another end gives up with 0. The switches open
// the text settings and the turn or scale menu, after which the lines are laid out anew and the
// ghost is redrawn.
int blk_place_attr(int, EntityRecord* e)
{
    if (ed_text_host.place_lines) ed_text_host.place_lines(e);
    auto ghost = [e] {
        scr_mark_delete(BLK_ATTR_GHOST);
        scr_mark_set_origin(e->reals[0], e->reals[1]);
        scr_mark_begin(BLK_ATTR_GHOST, 0);
        ent_draw_record(e);
        scr_mark_end();
    };
    ghost();
    // The ghost stands at the pointer while it moves.
    void (*kept_hook)(double, double) = inp_motion_hook;
    // A plain function pointer allows no captures, so the hook knows the ghost just by its number.
    // The previous hook is put back after the loop; leave the loop by break, as a return would
    // leave this one active.
    inp_motion_hook = [](double x, double y) { scr_mark_move_to(BLK_ATTR_GHOST, x, y); };
    int placed = 1;
    for (;;) {
        double x = e->reals[0], y = e->reals[1];
        inp_drag_state = 1;
        inp_switch_allowed = inp_switch2_allowed = 1;
        get_point(MSG(1324), 1, &x, &y);
        int drag = inp_drag_state;
        inp_drag_state = 0;
        inp_switch_allowed = inp_switch2_allowed = 0;
        if (took_switch2()) {
            if (!turn_or_scale(e)) {
                placed = 0;
                break;
            }
            if (ed_text_host.place_lines) ed_text_host.place_lines(e);
            ghost();
            continue;
        }
        if (took_switch()) {
            // The text settings of the attribute.
            if (ed_text_host.params_dialog) ed_text_host.params_dialog(0, e, 1);
            else scr_beep();
            if (!resume()) {
                placed = 0;
                break;
            }
            if (ed_text_host.place_lines) ed_text_host.place_lines(e);
            ghost();
            continue;
        }
        if (!sys_go_on) {
            if (drag == 2) sys_go_on = 1;
            else placed = 0;
            break;
        }
        ed_ent_translate(e, x - e->reals[0], y - e->reals[1]);
        ghost();
    }
    inp_motion_hook = kept_hook;
    scr_mark_delete(BLK_ATTR_GHOST);
    if (!placed) return 0;
    ent_head_set_attr(e);
    return 1;
}

namespace {

// Copied with memcpy because entries may start at any offset; past the end it gives 0, which
// list_put takes as the end of the list.
int32_t word_at(const std::vector<uint8_t>& b, size_t at)
{
    int32_t v = 0;
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The record's value in the editor list: the list's record of that name
// replaced (or the value appended when it has none).
void list_put(std::vector<uint8_t>* list, const EntityRecord& e)
{
    EntityRecord shown = e;
    if (shown.colour & ENT_COLOUR_OPEN) shown.ints[4] = 0;
    std::vector<uint8_t> one;
    blk_attr_value_record(&one, shown);
    const std::string name = (const char*)one.data() + ATTR_HEAD;
    // Each entry starts with its total size, and its name follows ATTR_HEAD bytes in. A size that
    // cannot hold a name or runs past the list stops the search, and the value is appended.
    for (size_t at = 0; at + ATTR_HEAD < list->size();) {
        const int32_t size = word_at(*list, at);
        if (size <= ATTR_HEAD || at + (size_t)size > list->size()) break;
        const char* p = (const char*)list->data() + at + ATTR_HEAD;
        // The zero byte must lie inside the entry before the name may be compared as a string.
        if (strnlen(p, (size_t)size - ATTR_HEAD) < (size_t)size - ATTR_HEAD && name == p) {
            list->erase(list->begin() + (long)at, list->begin() + (long)at + size);
            list->insert(list->begin() + (long)at, one.begin(), one.end());
            return;
        }
        at += (size_t)size;
    }
    list->insert(list->end(), one.begin(), one.end());
}

enum { TABLE_ENDED = -1, TABLE_DONE = 0, TABLE_CHOSEN = 1 };

// A name chosen in the table of the definitions with the values of the
// list: its rows are the definitions and the values no definition names,
// a shown attribute marked; with existing only the values of the list.
// TABLE_CHOSEN with the name (and *shown from the row's mark); TABLE_DONE
// when the user is done with the table (or it has no rows it can show);
// TABLE_ENDED after Esc.
int table_name(const BlkAttrDef* defs, int n_defs, const std::vector<uint8_t>& list, bool existing, char* name,
               int* shown)
{
    std::vector<AttrDefinition> table((size_t)n_defs);
    for (int i = 0; i < n_defs; i++) {
        table[(size_t)i] = {};
        std::memcpy(table[(size_t)i].name, defs[i].name, sizeof table[(size_t)i].name);
        table[(size_t)i].name[sizeof table[(size_t)i].name - 1] = 0;
        table[(size_t)i].type = defs[i].flags;
    }
    // The table walks its own copy: a name mode choice takes the chosen
    // value out of it, while the list keeps every value until it is asked.
    const int32_t capacity = (int32_t)list.size() + 4 > ATTR_LIST_MAX ? (int32_t)list.size() + 4 : ATTR_LIST_MAX;
    // Zeroed, with at least four bytes beyond the list, so a size word of 0 follows the last
    // entry.
    std::vector<char> values((size_t)capacity, 0);
    if (!list.empty()) std::memcpy(values.data(), list.data(), list.size());
    int32_t length = (int32_t)list.size();
    char work[256] = "";
    sys_go_on = 1;
    const int r = dlg_edit_table(table.data(), n_defs, values.data(), work, &length, existing ? 1 : 0x08, capacity);
    if (!sys_go_on) {
        // A step back alone returns to the name prompt and its flags are reset here; with
        // inp_break set the whole input ends.
        if (inp_break || !inp_back) return TABLE_ENDED;
        sys_go_on = 1;
        inp_back = 0;
        return TABLE_DONE;
    }
    // Row 0 (the name attribute, first of the definitions) is a choice too.
    if (r < 0 || !work[0]) return TABLE_DONE;
    std::snprintf(name, 80, "%s", work);
    if (!existing) *shown = (r & 0x400) ? 1 : 0;
    return TABLE_CHOSEN;
}

}  // namespace

// Each round takes a name, finds its kind, reads the value, places a new attribute and puts the
// result into both records and values. It returns 2 when the user is finished and 0 when the input
// was given up; after 0 the vectors may already hold entered values, so the caller has to discard
// them.
int blk_ask_attr_values(const char* title, std::vector<EntityRecord>* records, const BlkAttrDef* defs, int n_defs,
                        std::vector<uint8_t>* values, int flags, double x, double y)
{
    scr_prompt_clear();
    if (title && title[0]) {
        prompt_append(msg_text(MSG(2)));
        prompt_append(" ");
        prompt_print(title);
    }
    int hidden_placed = 0, shown = 1;
    bool table = n_defs > 0;
    // Values taken before the table was left with OK have been confirmed
    // there: Esc at the name prompt that follows keeps them.
    bool taken = false, confirmed = false;
    for (;;) {
        char name[PROMPT_EDIT_SIZE + 2];
        if (table) {
            const int t = table_name(defs, n_defs, *values, (flags & BLK_ASK_EXISTING) != 0, name, &shown);
            if (t == TABLE_ENDED) return 0;
            if (t == TABLE_DONE) {
                table = false;
                // Leaving the table leads to the name prompt, where a point ends the work. Values
                // taken so far now count as confirmed, so with BLK_ASK_KEEP_OK an Esc there
                // returns 2 as well.
                confirmed = taken;
                continue;
            }
        } else {
            int back_to_table = 0;
            if (!blk_read_toggled(MSG(1276), MSG(1277), name, &shown, n_defs > 0 ? &back_to_table : nullptr))
                return confirmed && inp_break && (flags & BLK_ASK_KEEP_OK) ? 2 : 0;
            if (back_to_table) {
                table = true;
                continue;
            }
        }
        if (name[0] == '.') return 2;
        if (!name[0]) continue;
        name[79] = 0;
        int index = -1;
        for (size_t i = 0; i < records->size(); i++)
            if (record_name((*records)[i]) == name) index = (int)i;
        if (index < 0 && (flags & BLK_ASK_EXISTING)) {
            scr_beep();
            continue;
        }
        const BlkAttrDef* d = find_def(defs, n_defs, name);
        int kind, high = 0;
        // The kind comes from the definition first, then from the record, and is asked when
        // neither knows the name. Definitions number the types differently: 2 is an integer, 3 a
        // real, the rest are text.
        if (d) {
            int t = d->flags & 0xFF;
            kind = t == 2 ? KIND_INT : t == 3 ? KIND_REAL : KIND_TEXT;
            high = d->flags & 0xFF00;
        } else if (index >= 0) {
            kind = (*records)[index].ints[5] & 7;
            high = (*records)[index].ints[5] & 0xFF00;
        } else {
            kind = choose_kind();
            if (kind < 0) {
                if (stepped_back()) continue;
                return 0;
            }
        }
        EntityRecord e;
        std::memset(&e, 0, sizeof e);
        if (index >= 0) {
            e = (*records)[index];
        } else {
            ent_head_set_attr(&e);
            e.n_reals = 10;
            e.reals[2] = 3.5, e.reals[5] = 1.0, e.reals[6] = 1.5;
            // The hook runs after the built-in sizes and may replace them; the position and the
            // header values are set after it and so hold.
            if (ed_text_host.template_defaults) ed_text_host.template_defaults(&e);
            e.ints[0] = (int16_t)drw_header[16];
            e.ints[3] = (int16_t)(drw_header[15] > 0 ? drw_header[15] : 1);
            e.reals[0] = x, e.reals[1] = y;
        }
        if (index >= 0 && !(flags & BLK_ASK_KEEP_JUST)) e.ints[0] = (int16_t)drw_header[16];
        // The value, asked again while its texts are too long.
        bool ended = false;
        for (;;) {
            scr_prompt_clear();
            prompt_append(msg_text(MSG(1282)));
            sys_go_on = 1;
            // An existing record offers its old value as the default.
            int iv = index >= 0 ? e.ints[6] : 0;
            double rv = index >= 0 ? e.reals[9] : 0.0;
            char text[PROMPT_EDIT_SIZE + 2] = "";
            if (kind == KIND_INT) prompt_read_int(index >= 0, 1, &iv);
            else if (kind == KIND_REAL) prompt_read_real(index >= 0, 1, &rv);
            else {
                if (index >= 0) std::snprintf(text, sizeof text, "%s", record_value(e).c_str());
                prompt_read_text(index >= 0 ? 1 : 0, text);
            }
            if (!sys_go_on) {
                ended = true;
                break;
            }
            if (blk_attr_record(&e, name, kind, high, iv, rv, text)) break;
            dlg_message(msg_text(MSG(1283)), 1);
            if (inp_break) {
                ended = true;
                break;
            }
        }
        if (ended) {
            if (stepped_back()) continue;
            return 0;
        }
        if (index >= 0) {
            scr_mark_delete(BLK_ATTR_MARK + index);
        } else if ((high & 0x100) && (flags & BLK_ASK_NAME_HEAD)) {
            // Its value names the block: it is never drawn.
        } else if (shown) {
            if (!blk_place_attr(0, &e)) {
                if (stepped_back()) continue;
                return 0;
            }
        } else {
            if (ed_text_host.place_lines) ed_text_host.place_lines(&e);
            double h = e.reals[2];
            // Hidden attributes stack below (x, y), 1.7 heights apart: at height 3.5 they stand 0,
            // 5.95 and 11.9 lower.
            ed_ent_translate(&e, x - e.reals[0], y - hidden_placed * 1.7 * h - e.reals[1]);
            e.colour = (int16_t)(e.colour | ENT_COLOUR_OPEN);
            hidden_placed++;
        }
        // The index has to be final before the mark is drawn, since it gives the mark its number.
        if (index < 0) {
            index = (int)records->size();
            records->push_back(e);
        } else {
            (*records)[index] = e;
        }
        list_put(values, e);
        blk_show_attr_mark(e, index);
        taken = true;
    }
}

namespace {

// How command 141 chooses its object, kept for its next use: 0 a pick of
// a head or of any bound entity, 1 a pick of a block or group, 2 a set
// selected among the linked entities.
int object_way = 0;

// The way chosen from the switch menu; false when Esc ended the menu.
bool choose_object_way()
{
    const int items[4] = {MSG(2521), MSG(2515), MSG(2516), MSG(2517)};
    sys_go_on = 1;
    int c = ngmenu1(3, 1, items);
    if (!sys_go_on) return false;
    if (c >= '1' && c <= '3') c -= '0';
    if (c >= 1 && c <= 3) object_way = c - 1;
    return true;
}

// A head that command 141 may edit (not one whose name starts with "#").
bool editable_head(EntityNode* n) { return !(n->n_text > 0 && ent_text(n)[0] == '#'); }

// The link id of a set selected among the linked entities only; -2 when
// the input ended (a switch leaves inp_switch_hit set).
int select_linked_set()
{
    // The selection settings are global: the options are saved and put back, the kinds return to
    // 0. sys_go_on is read before the selection is undone, so those calls cannot change the
    // answer.
    ed_restrict_to_linked();
    int kept_options = inp_sel_options;
    ent_sel_kinds = 0x00DF;
    ent_sel_scope = 0;
    inp_sel_options = 2;
    inp_switch_allowed = 1;
    sys_go_on = 1;
    int id = inp_select_entities(msg_text(MSG(2520)));
    inp_switch_allowed = 0;
    inp_sel_options = kept_options;
    ent_sel_kinds = 0;
    const bool ended = !sys_go_on;
    asoc_mark(3);
    ent_unselect_repaint();
    return ended ? -2 : id;
}

// The object of command 141: a block or group head, or a link id; false
// when the input ended.
bool pick_object(EntityNode** head, int* link_id)
{
    // One of the two results is set on success: the head for a block or group, the link id
    // otherwise. A refused pick asks again; a switch opens the menu of ways and then asks in the
    // new way.
    for (;;) {
        EntityNode* n = nullptr;
        double px, py;
        *head = nullptr;
        *link_id = -1;
        bool got;
        if (object_way == 2) {
            int id = select_linked_set();
            got = id != -2;
            if (got && id < 0) {
                if (!refuse(MSG(2522))) return false;
                continue;
            }
            if (got) {
                *link_id = id;
                return true;
            }
        } else {
            inp_switch_allowed = 1;
            got = ed_pick_raw(object_way == 1 ? MSG(2519) : MSG(2514), object_way == 1 ? 0x4800 : 0x48DF, 0x4000, &n,
                              &px, &py) != 0;
            inp_switch_allowed = 0;
        }
        if (!got) {
            if (!took_switch()) return false;
            if (!choose_object_way()) return false;
            continue;
        }
        n = blk_run_head(n);
        if (ent_is_head(n)) {
            if (!editable_head(n)) {
                if (!refuse(MSG(2522))) return false;
                continue;
            }
            *head = n;
            return true;
        }
        if (object_way == 1) {
            if (!refuse(MSG(1286))) return false;
            continue;
        }
        if (n->n_links >= 4) {
            *link_id = ent_links(n)[1];
            return true;
        }
        if (!refuse(MSG(2522))) return false;
    }
}

bool bound_attr(EntityNode* n, int id)
{
    // The type is compared whole, so attributes stored as block members do not match.
    return n->type == ENT_ATTRIBUTE && n->n_links >= 4 && ent_links(n)[1] == id;
}

void store_attr(EntityRecord e, int id)
{
    // e is a copy, so the caller's record keeps its hidden bit. An id from 0 up makes a linked
    // attribute, a negative one a block member.
    if (id >= 0) {
        e.n_links = 4;
        e.links[0] = 0, e.links[1] = (int16_t)id, e.links[2] = 2, e.links[3] = 0;
    } else {
        e.n_links = 0;
    }
    if (e.colour & ENT_COLOUR_OPEN) {
        e.colour = (int16_t)(e.colour & ~ENT_COLOUR_OPEN);
        e.ints[4] = 0;
    }
    e.type = (int16_t)(id >= 0 ? (int)ENT_ATTRIBUTE : (int)ENT_ATTRIBUTE | ENT_MEMBER | ENT_BLOCK_MEMBER);
    ent_add(id >= 0 ? 1 : 0, 1, &e);
}

// The block rebuilt with the new attributes; the one that names blocks
// gives the head its name.
void rebuild_block(EntityNode* head, const std::vector<EntityRecord>& records, const std::set<EntityNode*>& old,
                   const char* name_attr)
{
    ent_undo_save(head);
    for (EntityNode* a : old) {
        scr_cache_drop(a);
        a->flags = (int16_t)(a->flags | 0x400);
    }
    // The members are gathered before anything is added or deleted, so the walk does not meet a
    // changing list.
    std::vector<EntityNode*> run;
    EntityNode* n = head;
    while (getb3(0, &n, OWNER_RUN)) run.push_back(n);
    static EntityRecord rec, m;
    ent_get(&rec, head);
    int members = 0, attrs = 0;
    for (EntityNode* e : run) {
        if (old.count(e)) continue;
        ent_get(&m, e);
        ent_add(0, 2, &m);
        members++;
    }
    std::string name;
    int a0 = (int)strnlen(rec.text, (size_t)rec.n_text);
    std::string second = a0 + 1 < rec.n_text ? std::string(rec.text + a0 + 1) : std::string();
    bool renamed = false;
    for (const EntityRecord& r : records) {
        // The naming record becomes the head's text and is not stored as a member.
        if (record_name(r) == name_attr) {
            name = record_value(r);
            renamed = true;
            continue;
        }
        store_attr(r, -1);
        members++, attrs++;
        ent_draw_visible(ent_list_head);
    }
    if (renamed) {
        int a = (int)name.size() > 80 ? 80 : (int)name.size();
        std::memcpy(rec.text, name.data(), (size_t)a);
        rec.text[a] = 0;
        int len = a + 1;
        // A group has a second text after its name, which must move along with the new name's
        // length: AB and X take 5 bytes.
        if (rec.type == ENT_GROUP) {
            std::memcpy(rec.text + len, second.c_str(), second.size() + 1);
            len += (int)second.size() + 1;
        }
        rec.n_text = (int16_t)len;
    }
    // The first count includes the attributes: five other members and two attributes give 7 and 2.
    rec.ints[1] = (int16_t)members;
    rec.ints[2] = (int16_t)attrs;
    rec.colour = (int16_t)(rec.colour & ~ENT_COLOUR_OPEN);
    // The head goes in after its members and is then the newest entity, which is how it is found
    // in ent_list_head. The old members and head are deleted last, once their copies are stored.
    ent_add(0, 2, &rec);
    EntityNode* fresh = ent_list_head;
    for (EntityNode* e : run) ent_delete(e, 1, 1);
    ed_block_drop_head(head);
    ent_draw_visible(fresh);
}

}  // namespace

void blk_edit_attr_cmd()
{
    static BlkAttrDef defs[DEFS_MAX + 1];
    int n_defs = blk_load_attr_defs(defs);
    std::string name_attr = blk_name_attr(defs, n_defs);
    for (;;) {
        const int items[2] = {MSG(2512), MSG(2513)};
        sys_go_on = 1;
        int c = ngmenu1(2, 0, items);
        if (!sys_go_on) return;
        if (c >= '1' && c <= '2') c -= '0';
        const bool existing = c == 2;
        EntityNode* head = nullptr;
        int id = -1;
        if (!pick_object(&head, &id)) {
            if (stepped_back()) continue;
            return;
        }
        std::vector<EntityRecord> records;
        std::vector<uint8_t> list;   // the editor list: the value of each record
        std::set<EntityNode*> old;
        std::vector<EntityNode*> selected;
        // Takes one attribute into the edit: value to the list, record to the vector, node to old,
        // which later tells what to replace. A 0 in ints[4] becomes the hidden bit, the reverse of
        // store_attr.
        auto take = [&](EntityNode* a) {
            EntityRecord r;
            ent_get(&r, a);
            blk_attr_value_record(&list, r);
            if (!r.ints[4]) r.colour = (int16_t)(r.colour | ENT_COLOUR_OPEN);
            else scr_cache_drop(a);
            old.insert(a);
            records.push_back(r);
            blk_show_attr_mark(r, (int)records.size() - 1);
        };
        if (head) {
            EntityNode* a = head;
            while (getb44(&a, OWNER_ATTRS)) take(a);
            if (!existing) {
                // The head's name joins as one more hidden attribute, so it can be edited like the
                // others; rebuild_block reads it back from the records.
                EntityRecord p;
                std::memset(&p, 0, sizeof p);
                ent_head_set_attr(&p);
                p.n_reals = 10;
                p.reals[0] = ent_real(head, 0), p.reals[1] = ent_real(head, 1);
                p.reals[2] = 3.5, p.reals[5] = 1.0, p.reals[6] = 1.5;
                char nm[ENT_MAX_TEXT + 1];
                ent_text_first(nm, head);
                blk_attr_record(&p, name_attr.c_str(), KIND_TEXT, 0x100, 0, 0.0, nm);
                p.ints[4] = 0;
                p.colour = (int16_t)(p.colour | ENT_COLOUR_OPEN);
                blk_attr_value_record(&list, p);
                records.push_back(p);
            }
            ed_highlight(head, 1);
        } else {
            for (EntityNode* n = ent_list_head; n; n = n->older) {
                if (bound_attr(n, id)) take(n);
                else if (n->n_links >= 4 && ent_links(n)[1] == id) selected.push_back(n);
            }
            ent_true_colour = 0;
            for (EntityNode* n : selected) ent_redraw(n);
            ent_true_colour = 1;
        }
        double x = head ? ent_real(head, 0) : (records.empty() ? 0.0 : records[0].reals[0]);
        double y = head ? ent_real(head, 1) : (records.empty() ? 0.0 : records[0].reals[1]);
        int rc = blk_ask_attr_values("", &records, defs, n_defs, &list,
                                     BLK_ASK_KEEP_JUST | BLK_ASK_KEEP_OK | (existing ? BLK_ASK_EXISTING : 0), x, y);
        for (size_t i = 0; i < records.size() + 1; i++) scr_mark_delete(BLK_ATTR_MARK + (int)i);
        if (head) ed_highlight(head, 0);
        for (EntityNode* n : selected) ent_redraw(n);
        // Nothing was stored, so the old attributes are just drawn again.
        if (rc != 2) {
            for (EntityNode* a : old) ent_draw_visible(a);
            if (stepped_back()) continue;
            return;
        }
        // Esc that kept the confirmed values also ends the command.
        const bool esc = inp_break != 0;
        sys_go_on = 1;
        // Raising the step before and after the change makes it one undo step of its own.
        ++ent_undo_step;
        if (ent_redo_count) ent_undo_branch();
        if (head) {
            rebuild_block(head, records, old, name_attr.c_str());
        } else {
            for (EntityNode* a : old) ent_delete(a, 1, 0);
            for (const EntityRecord& r : records) store_attr(r, id);
        }
        ++ent_undo_step;
        drw_modified = 1;
        if (esc) {
            // sys_go_on was set for the storing; clearing it again passes the Esc on to the
            // caller.
            sys_go_on = 0;
            return;
        }
    }
}
