/*
 * Runs the pointer loops that let the user build up a selection of entities or pick a single one.
 * Both loops set inp_context, take a key from the macro player or from wait_key, turn it into a
 * search of the pick box, the entity list or a window, and test the entities found with
 * inp_kind_filter_ok. The multiple selection tags what a pass toggles with a step number, which a
 * step back uses to undo that pass. Callers set ent_sel_kinds and ent_sel_scope beforehand; both
 * loops clear them at the end, so no restriction outlives one call. A cancelled input leaves
 * sys_go_on 0.
 */
#include "command/inp_select.h"

#include <cctype>
#include <cstring>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "command/lev_dialogs.h"
#include "command/mac.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/asoc_links.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

// Bits: 1 answers -1 although a group was toggled, 2 is query mode, 4 is set here to have a
// message printed on the next pass, 8 takes the first link and toggles attributes only, 0x20
// refuses lines of a single segment. Cleared when the selection ends.
int inp_sel_options;
// Window mode 1 to 5 started by a click that hits nothing; 0 leaves the choice to
// sel_window_preset. Unlike inp_sel_options it is not cleared when the selection ends.
int inp_sel_click_window;
// While blk_open_kind is set, a click only redraws the entity instead of selecting it, unless this
// is set.
int inp_sel_closing_open;
uint8_t inp_sel_contour_draw;
// Called for E (variant 1) and F (variant 0) with the step number as tag, so that what it selects
// can be undone like any other pass.
void (*inp_sel_contour_hook)(int tag, int variant);
void (*inp_sel_draw_hook)(int choice);
uint8_t inp_sel_adding = 1;
// Number of the last pass that took something. It is also the sel_tag that the next step back
// looks for.
int inp_sel_step;
// Written only when inp_sel_window_only is set and the window was completed.
double inp_sel_last_window[4];
double inp_sector_segment[4];
// Counted from 1; 0 means that the last pick gave no sector.
int inp_sector_segment_index;
EntityNode* inp_sector_node;

enum { OWNER = 0x1906 };

// Kind letters: their kind bit and the message when none is under the cursor.
struct KindLetter {
    char letter;
    int32_t bit;
    int none_msg;
};
// The order matters: inp_pick_entity uses an entry's position here as the index into its own table
// of messages.
static const KindLetter kind_letters[] = {
    {'L', 0x2, MSG(259)},  {'P', 0x1, MSG(257)},  {'A', 0x4, MSG(260)},  {'S', 0x8, MSG(261)},
    {'^', 0x10, MSG(265)}, {'C', 0x20, MSG(262)}, {'N', 0x40, MSG(263)}, {'D', 0x80, MSG(264)},
};

// Expects an upper-case letter. The digit 0 stands for '^', which is how key 145, turned into '0'
// by wait_key, reaches bit 0x10.
static const KindLetter* kind_letter(int up)
{
    if (up == '0') up = '^';
    for (const KindLetter& k : kind_letters)
        if (k.letter == up) return &k;
    return nullptr;
}

// Zero means no restriction and becomes the low 15 bits. Bits 0x8000 and 0x10000 are not part of
// that default, so the code testing them reads ent_sel_kinds itself.
static int32_t kinds_allowed() { return ent_sel_kinds ? ent_sel_kinds : 0x7FFF; }

// A block or group head has no picture of its own: it is on the screen
// when an entity of its run is.
static bool run_on_screen(const EntityNode* head)
{
    // The members follow the head on the older chain and integer 1 of the head is their count; the
    // null test ends the walk if the chain is shorter.
    const EntityNode* m = head->older;
    for (int left = ent_int(head, 1); left > 0 && m; left--, m = m->older)
        if (m->state & ENT_ON_SCREEN) return true;
    return false;
}

// Answers 0 for null, for an entity that is off the screen, and for a member unless the filter has
// ENT_MEMBER.
int inp_kind_filter_ok(const EntityNode* n, int32_t filter)
{
    if (!n) return 0;
    if (!(n->state & ENT_ON_SCREEN) && !(ent_is_head(n) && run_on_screen(n))) return 0;
    int32_t kind = n->kind_mask;
    if ((kind & ENT_MEMBER) && !(filter & ENT_MEMBER)) return 0;
    // The low ten bits decide first. With filter 0x4002 a kind of 0x4004 is refused, since the
    // shared 0x4000 does not count once a low bit is asked for. With filter 0x4008 the same kind
    // passes, because bit 8 lets the whole masks be compared.
    if ((filter & 0x3FF) && (kind & filter & 0x3FF)) return 1;
    if (!(filter & 0x3FF) || (filter & 8)) return (kind & filter) != 0;
    return 0;
}

static bool preview_setting() { return (sys_settings[19] & 0x10) != 0; }

// The first entity under the pick box passing the filter.
static EntityNode* pick_filtered(int32_t filter)
{
    // The search reads its filter from a global, so the former one is put back afterwards.
    // Entities the search offers are still checked one by one, and null comes back when none
    // passes.
    int32_t kept = scr_pick_filter;
    scr_pick_filter = filter;
    EntityNode* n = nullptr;
    if (scr_pick_first(&n))
        while (n && !inp_kind_filter_ok(n, filter))
            if (!scr_pick_next(&n)) n = nullptr;
    scr_pick_filter = kept;
    return n;
}

// Toggles the whole group that the entity belongs to, tagging its members with step. Returns the
// group's id, or -1 when there are no options, no complete link or no group, and also after a
// successful toggle when option bit 1 is set.
int inp_pick_assoc_group(EntityNode* node, int step)
{
    if (!node || inp_sel_options == 0 || node->n_links < 4) return -1;
    // In query mode a member of a parameter group stands for its group even
    // when a geometry link comes first (unbinding and editing the group need
    // the group's id); an entity with geometry links alone goes by its first.
    // Taking block attributes goes by the first link, the attributes' own.
    int group = -1;
    if (inp_sel_options & 2) {
        group = asoc_binding_id(node);
    } else {
        const int16_t* links = ent_links(node);
        // A link is a tuple with its kind first and the group's id second; the bound i + 3 keeps
        // an incomplete tuple at the end from being read.
        for (int i = 0; i + 3 < node->n_links; i += ASOC_TUPLE)
            if (links[i] == ASOC_KIND_GROUP || (inp_sel_options & 8)) {
                group = links[i + 1];
                break;
            }
    }
    if (group < 0) return -1;
    EntityNode* m = nullptr;
    while (getbas(group, &m, OWNER)) {
        if ((inp_sel_options & 8) && !(inp_sel_options & 2) && (m->type & 0x7f) != ENT_ATTRIBUTE) continue;
        ent_select_toggle(1, m, step);
    }
    if (inp_sel_options & 2) inp_sel_options |= 4;
    return (inp_sel_options & 1) ? -1 : group;
}

// Takes out the entities whose tag is step and returns how many changed.
int inp_sel_undo_pass(int step)
{
    uint8_t kept = ent_select_mode;
    // Mode 0 is the removing state, the value inp_sel_adding has while entities are taken out;
    // without it the toggle would run in whatever mode the caller had.
    ent_select_mode = 0;
    int n = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older)
        if ((e->state & ENT_SELECTED) && e->sel_tag == step) n += ent_select_toggle(1, e, 0) != 0;
    ent_select_mode = kept;
    return n;
}

// Writes at most 8 letters with blanks plus "E F ", which is 20 characters and the terminator, so
// the callers' buffers of 40 are enough.
static void kind_letters_text(char* out, bool contours)
{
    int32_t k = kinds_allowed();
    out[0] = 0;
    for (const KindLetter& l : kind_letters)
        if (k & l.bit) {
            char t[3] = {l.letter, ' ', 0};
            strcat(out, t);
        }
    if (contours) strcat(out, "E F ");
}

void inp_prompt_select(const char* prompt)
{
    scr_prompt_clear();
    prompt_print(inp_sel_adding ? prompt : msg_text(MSG(247)));
    prompt_append(msg_text(MSG(248)));
    prompt_append(" ");
    char letters[40];
    // E and F are offered only where the main loop accepts them: while adding, and with 0x8000 set
    // explicitly.
    kind_letters_text(letters, inp_sel_adding && (ent_sel_kinds & 0x8000));
    prompt_append(letters);
    prompt_append(msg_text(MSG(249)));
    prompt_append(" ");
    prompt_append(msg_text((ent_sel_scope & 0x4000) ? MSG(250) : MSG(2830)));
    prompt_append(msg_text(MSG(1714)));
    prompt_new_line();
    prompt_print(msg_text(MSG(251)));
    scr_prompt_cursor_off();
}

void inp_prompt_pick(const char* prompt)
{
    scr_prompt_clear();
    prompt_print(prompt);
    prompt_append(msg_text(MSG(280)));
    prompt_append(" ");
    char letters[40];
    kind_letters_text(letters, false);
    prompt_append(letters);
    prompt_append(msg_text(MSG(281)));
    prompt_append(" ");
    prompt_print(msg_text(MSG(1714)));
    // Bit 4 of the scope is what makes inp_pick_entity accept the window letters, so they are
    // announced only then.
    if (ent_sel_scope & 4) {
        prompt_append(msg_text(MSG(282)));
        prompt_append(" ");
        prompt_print(msg_text(MSG(283)));
    }
    scr_prompt_cursor_off();
}

static bool any_entity(const EntityNode*) { return true; }

// Toggles every entity that the window mode takes inside rect and that
// wanted accepts.
static int toggle_window(const double* rect, int step, bool (*wanted)(const EntityNode*) = any_entity)
{
    int n = 0;
    EntityNode* e = nullptr;
    // The search starts from a null entity and goes on until it answers 0. An entity counts only
    // if its toggle reports a change.
    while (srd(1, ent_sel_kinds ? 2 : 0, rect, &e, OWNER))
        if (inp_kind_filter_ok(e, kinds_allowed() | (ent_sel_scope & 0x4000)) && wanted(e))
            n += ent_select_toggle(1, e, step) != 0;
    return n;
}

// The selection by an attribute (B colour, Y line type, V level, T entity
// type): the value chosen, then all of the drawing or a window.
static int attr_value;
// The key and value are file statics because toggle_window calls has_attr with the entity alone.
static int attr_key;
static bool has_attr(const EntityNode* e)
{
    switch (attr_key) {
    case 'B': return e->colour == attr_value;
    case 'Y': return e->line_type == attr_value;
    case 'V': return e->level == attr_value;
    default: return (e->type & ENT_TYPE_MASK) == attr_value;
    }
}

// A step back inside the choice: true (the flags cleared) to ask again.
static bool took_back()
{
    if (sys_go_on || !inp_back) return false;
    inp_back = 0, sys_go_on = 1;
    return true;
}

// The entities taken; -1 when the input is to end (Esc or a control key).
// A step back at the value leaves the selection going on; at the question
// or the window it goes back to the value.
static int take_by_attribute(int key, int step)
{
    static const int type_menu[] = {MSG(269), MSG(270), MSG(271), MSG(1552), MSG(1553),
                                    MSG(1554), MSG(1555), MSG(1556), MSG(1557)};
    for (;;) {
        int question;
        switch (key) {
        case 'B': attr_value = lev_choose_colour(), question = MSG(276); break;
        case 'Y': attr_value = lev_choose_linetype(), question = MSG(268); break;
        case 'V': attr_value = lev_choose(2), question = MSG(278); break;   // the index is the number
        // The menu answers with a digit character, so '3' becomes type 3.
        default: attr_value = ngmenu1(8, 1, type_menu) - '0', question = MSG(273); break;
        }
        // The menus return even when cancelled, so the value is used only after this test. A step
        // back here yields 0 entities, and the selection continues.
        if (!sys_go_on) return took_back() ? 0 : -1;
        attr_key = key;
        uint8_t all = 0;
        dlg_ask_yes_no(1, &all, msg_text(question));
        if (!sys_go_on) {
            // Going round again asks for the value anew; took_back has already cleared the flags
            // that would otherwise end the selection.
            if (took_back()) continue;
            return -1;
        }
        int32_t filter = kinds_allowed() | (ent_sel_scope & 0x4000);
        if (all) {
            int n = 0;
            // This way goes through the list itself, so hidden entities have to be excluded here.
            for (EntityNode* e = ent_list_head; e; e = e->older)
                if (!(e->type & ENT_HIDDEN) && inp_kind_filter_ok(e, filter) && has_attr(e))
                    n += ent_select_toggle(1, e, step) != 0;
            return n;
        }
        inp_ask_region_mode();
        if (!sys_go_on) {
            if (took_back()) continue;
            return -1;
        }
        double rect[4];
        int px[4];
        inp_get_rectangle(rect, px, 0, 0, 0, 0, 0);
        if (!sys_go_on) {
            if (took_back()) continue;
            return -1;
        }
        return toggle_window(rect, step, has_attr);
    }
}

// Lines or an arc drawn in the middle of selecting: the kind filter and
// the scope are cleared while the drawing runs, the adding state is kept,
// and the selection goes on however the drawing ended.
static void draw_among_selecting()
{
    static const int menu[] = {MSG(2788), MSG(2785), MSG(2786), MSG(2787)};
    int choice = ngmenu1(3, 1, menu);
    if (sys_go_on && choice >= '1' && choice <= '3') {
        int32_t kinds = ent_sel_kinds, scope = ent_sel_scope;
        uint8_t adding = inp_sel_adding;
        ent_sel_kinds = 0, ent_sel_scope = 0;
        // The hook gets 1, 2 or 3 for the menu's '1', '2' or '3'. It is called without a null
        // test, so the caller must have checked it.
        inp_sel_draw_hook(choice - '0');
        ent_sel_kinds = kinds, ent_sel_scope = scope;
        inp_sel_adding = adding;
    }
    // Clears whatever the menu or the drawing left behind; otherwise the loop would take it as the
    // end of the selection.
    sys_go_on = 1;
    inp_break = inp_back = inp_pending_key = 0;
}

// A window from the pointer position (or from a given first corner).
static int take_window(int mode, int step, bool from_click, int cx, int cy)
{
    double rect[4];
    int px[4];
    uint8_t kept_dir = inp_drag_direction;
    inp_region_mode = mode;
    // Mode 5 is not a region mode of its own: it is passed on as mode 2 with inp_drag_direction
    // set, and the flag gets its old value back after the rectangle.
    inp_drag_direction = mode == 5;
    if (mode == 5) inp_region_mode = 2;
    inp_get_rectangle(rect, px, 0, 0, from_click, cx, cy);
    inp_drag_direction = kept_dir;
    // -1 tells the loop that the input ended, which is different from 0, a completed window that
    // took nothing.
    if (!sys_go_on) return -1;
    if (inp_sel_window_only) memcpy(inp_sel_last_window, rect, sizeof rect);
    return toggle_window(rect, step);
}

// Tracks without the cursor constraint and step until a key or click (a
// click is a blank); the entity the pick preview highlighted; a menu item
// of a double quote and a letter gives the letter, at once or, with a
// third character "+", in place of the next printable key (the next click).
static int wait_key(int* px, int* py, EntityNode** highlighted)
{
    int kept_letter = 0;   // an item with a third character "+": the letter of the next printable key
    for (;;) {
        // Both settings are put back right after tracking, so they are off only while an entity is
        // being pointed at.
        int kept_mode = inp_cursor_mode;
        uint8_t kept_step = inp_step_on;
        inp_cursor_mode = 0, inp_step_on = 0;
        int key = 0;
        // The menu items are enabled according to inp_context, so the calling loop must have set
        // it to 3 or 4 before.
        inp_update_option_items(inp_context == 4 ? 4 : 3);
        inp_track_pointer(1, px, py, &key, 1);
        inp_update_option_items(0);
        inp_cursor_mode = kept_mode, inp_step_on = kept_step;
        *highlighted = inp_pick_preview ? inp_hilite_node : nullptr;
        inp_hilite_entity(0, nullptr, 0);
        inp_pick_preview = 0;
        // A menu text of "L (quote, letter) returns L at once. With "L+ the letter is kept, and
        // the next click, which arrives as a blank, returns L instead. The break flags raised by
        // the menu item are cleared so that it does not end the input.
        if (cmd_pending_text[0] == '"') {
            key = cmd_pending_text[1];
            bool later = key && cmd_pending_text[2] == '+';
            cmd_pending_text[0] = 0;
            inp_break = inp_key_ready = 0;
            sys_go_on = 1;
            if (later) {
                kept_letter = key;
                continue;
            }
        } else if (kept_letter && key >= 32 && key <= 126) {
            key = kept_letter;
        }
        return key == 145 ? '0' : key;
    }
}

// Ends the input and hands the key on in inp_pending_key, which holds one byte.
static void end_pending(int code) { sys_go_on = 0, inp_break = 1, inp_pending_key = (uint8_t)code; }

// Returns the id of the last group taken, or -1 when there was none or nothing is selected. A
// return of -1 is therefore no sign of a cancelled input; sys_go_on tells that.
int inp_select_entities(const char* prompt)
{
    int kept_context = inp_context;
    inp_context = 3;
    inp_sel_adding = 1;
    inp_sel_step = 0;
    int group = -1;
    bool show = true, switch_end = false;
    int last_adding = 1;
    sys_go_on = 1;
    for (;;) {
        // Removing makes no sense with nothing selected, so the loop falls back to adding and
        // shows the prompt again.
        if (ent_selected_count <= 0 && !inp_sel_adding) inp_sel_adding = 1, show = true;
        if (last_adding != inp_sel_adding) show = true;
        last_adding = inp_sel_adding;
        if (inp_sel_options & 4) {
            inp_sel_options &= ~4;
            prompt_print(msg_text(MSG(2476)));
        }
        if (show) inp_prompt_select(prompt);
        show = false;
        uint8_t select_mode = ent_select_mode;
        ent_select_mode = inp_sel_adding;
        int key = 0, px = 0, py = 0;
        EntityNode* highlighted = nullptr;
        bool ends_after = false;
        int played = 0;   // the macro player's answer
        if (inp_sel_window_only) {
            key = 'I';
            ends_after = true;
            evt_query_pointer(drawing_window, &px, &py);
            py = view_px_h - py;
        } else {
            if (mac_playing) played = mac_replay_selection(&px, &py, &key, &highlighted);
            // Only the answers 1 and 2 mean that the macro supplied the key; with any other the
            // user is asked.
            if (played != 1 && played != 2) {
                if (preview_setting())
                    inp_pick_preview = 1, inp_pick_filter = kinds_allowed() | (ent_sel_scope & 0x4000);
                key = wait_key(&px, &py, &highlighted);
            }
            if (mac_recording) {
                if (key >= 32 && key <= 126) mac_record_note(prompt, "", "");
                mac_record_selection(px, py, key);
            }
        }
        int up = key < 128 ? toupper(key) : key;
        // The pass works under the next number, but inp_sel_step moves on to it only if something
        // was taken. An empty window thus leaves no step to undo.
        int step = inp_sel_step + 1;
        int taken = 0;
        bool done = false;
        if (up == 13 || up == 10) {
            done = true;
        } else if (up == 27) {
            sys_go_on = 0, inp_break = 1, done = true;
        } else if (up == 127) {
            // With nothing left to undo, the step back leaves the selection and goes to the
            // caller.
            if (ent_selected_count <= 0 || inp_sel_step == 0) {
                sys_go_on = 0, inp_back = 1, done = true;
            } else if (!inp_sel_adding) {
                scr_beep();
            } else {
                // The tag must be used before the number is lowered: at step 3 the entities tagged
                // 3 are removed, and the next step back removes those tagged 2.
                inp_sel_undo_pass(inp_sel_step);
                inp_sel_step--;
                if (ent_selected_count <= 0) show = true;
            }
        } else if (up == ' ') {
            EntityNode* n = highlighted ? highlighted : pick_filtered(kinds_allowed() | (ent_sel_scope & 0x4000));
            // Four reals are two end points, a single segment. A line of two segments has six and
            // passes.
            if (n && (inp_sel_options & 0x20) && (n->type & 0x7f) == ENT_LINE && n->n_reals <= 4) {
                dlg_message(msg_text(MSG(2648)), 1);
            } else if (n) {
                int g = inp_pick_assoc_group(n, step);
                // With option bit 1 the group is toggled but -1 comes back, so an entity with
                // links counts as taken under any option.
                if (g >= 0 || (inp_sel_options && n->n_links >= 4)) group = g, taken = 1;
                else if (blk_open_kind && !inp_sel_closing_open) ent_redraw(n);
                else taken = ent_select_toggle(1, n, step) != 0;
            } else if (int preset = inp_sel_click_window ? inp_sel_click_window : sel_window_preset;
                       preset >= 1 && preset <= 5 && !mac_recording) {
                // A command's own window mode, else the user's selection
                // window setting (command 375, system.con).
                int t = take_window(preset, step, true, px, py);
                if (t < 0) done = true;
                else taken = t;
                show = true;
            } else {
                dlg_message(msg_text(MSG(256)), 1);
            }
        } else if (up == 'I' || up == 'O' || up == 'R' || up == 'U') {
            // Region modes of the four letters, the same as in inp_pick_entity.
            int mode = up == 'I' ? 2 : up == 'O' ? 4 : up == 'R' ? 1 : 3;
            int t = take_window(mode, step, false, 0, 0);
            if (t < 0) done = true;
            else taken = t;
            show = true;
            if (ends_after) done = true;
        } else if (const KindLetter* k = kind_letter(up)) {
            if (!(kinds_allowed() & k->bit)) {
                scr_beep();
            } else if (EntityNode* n = pick_filtered(k->bit | (ent_sel_scope & 0x4000))) {
                taken = ent_select_toggle(1, n, step) != 0;
            } else {
                dlg_message(msg_text(k->none_msg), 1);
            }
        } else if (up >= '1' && up <= '8') {
            // Digit 1 tests bit 1 of the entity's flags, 2 tests bit 2, 4 tests bit 8, and 8 tests
            // bit 0x80.
            int bit = 1 << (up - '1');
            for (EntityNode* e = ent_list_head; e; e = e->older)
                if ((e->flags & bit) && !(e->type & ENT_HIDDEN) &&
                    inp_kind_filter_ok(e, kinds_allowed() | (ent_sel_scope & 0x4000)))
                    taken += ent_select_toggle(1, e, step) != 0;
            if (!taken) dlg_message(msg_text(MSG(258)), 1);
        } else if (up == 'X') {
            if (inp_sel_adding && ent_selected_count <= 0) {
                scr_beep();
            } else {
                inp_sel_adding = !inp_sel_adding;
                if (inp_sel_contour_draw) {
                    // Bit 0x80 may be picked only while removing in this mode, so the filter
                    // changes with the direction.
                    if (inp_sel_adding) ent_sel_kinds &= ~0x80;
                    else ent_sel_kinds |= 0x80;
                    dlg_message(msg_text(MSG(2783)), 1);
                }
            }
        } else if (up == '+' || up == '-') {
            bool on = up == '+';
            // Beeps when the preview is already in the wanted state or may not be changed.
            if (inp_preview_blocked || preview_setting() == on) scr_beep();
            else if (on) sys_settings[19] |= 0x10;
            else sys_settings[19] &= (uint8_t)~0x10;
        } else if (mac_played_switch(played, key)) {
            // switch_end lets the selection survive the end of the input, which otherwise
            // unselects everything. Only callers that set 0x10000 get this.
            if (inp_switch_hit && (ent_sel_kinds & 0x10000)) switch_end = true;
            done = true;
        } else if (up < 32) {
            end_pending(up);
            done = true;
        } else if (up == 190 && inp_sel_contour_draw && inp_sel_draw_hook) {
            draw_among_selecting();
            show = true;
        } else if (up >= 128) {
            if (up == 190 && (ent_sel_kinds & 0x10000)) switch_end = true;
            inp_run_hot_key(up);
            if (!sys_go_on) done = true;
            show = true;
        } else if ((up == 'E' || up == 'F') && inp_sel_adding && (ent_sel_kinds & 0x8000) && inp_sel_contour_hook) {
            int before = ent_selected_count;
            inp_sel_contour_hook(step, up == 'E' ? 1 : 0);
            // The hook reports no number, so the growth of the selection is taken as the count; a
            // selection that shrank counts as 0.
            if (sys_go_on) taken = ent_selected_count > before ? ent_selected_count - before : 0;
            show = true;
        } else if (up == 'B' || up == 'Y' || up == 'V' || up == 'T') {
            int t = take_by_attribute(up, step);
            if (t < 0) done = true;
            else taken = t;
            show = true;
        } else if (up == 'Q') {
            // The query takes the group by the entity's first link of any kind.
            EntityNode* n = highlighted ? highlighted : pick_filtered(kinds_allowed() | (ent_sel_scope & 0x4000));
            if (!n) {
                dlg_message(msg_text(MSG(256)), 1);
            } else {
                int kept = inp_sel_options;
                // Query mode holds for this one call, so the group comes from asoc_binding_id. The
                // caller's options then return, keeping bit 4 if it was set so that the message
                // appears on the next pass.
                inp_sel_options = 2;
                int g = inp_pick_assoc_group(n, step);
                inp_sel_options = kept | (inp_sel_options & 4);
                if (g < 0) scr_beep();
                else group = g, taken = 1;
            }
        } else {
            scr_beep();
        }
        ent_select_mode = select_mode;
        if (taken > 0) inp_sel_step = step;
        // A break raised during the pass, for instance in a message, ends the selection. Any other
        // failure that did not set done is cancelled on the next line, and the loop goes on.
        if (inp_break && !done && !sys_go_on) done = true;
        if (!done && !sys_go_on) sys_go_on = 1;
        mac_confirm_stop(played);
        if (done) break;
    }
    win_set_pointer_shape(0);
    inp_pick_preview = 0;
    inp_sel_adding = 1;
    inp_context = kept_context;
    ent_true_colour = 1;
    ent_sel_kinds = 0, ent_sel_scope = 0, inp_sel_options = 0, inp_sel_closing_open = 0;
    inp_sel_contour_draw = 0;
    // A cancelled input leaves nothing selected, except after a switch that the caller asked for.
    if (!sys_go_on && ent_selected_count > 0 && !switch_end) ent_unselect_repaint();
    if (ent_selected_count <= 0) return -1;
    return group;
}

// Sets result to 1 with an entity, 2 with a window in rect, or 0 when the input ended. entity is
// written only for 1, so the caller must test result before using it.
void inp_pick_entity(const char* prompt, int preview_kind, uint8_t* prompt_flag, int* result, double* rect,
                     double* x, double* y, EntityNode** entity)
{
    int kept_context = inp_context;
    inp_context = 4;
    *result = 0;
    inp_picked_segment_index = 0;
    inp_sector_segment_index = 0;
    inp_sector_node = nullptr;
    sys_go_on = 1;
    for (;;) {
        if (prompt_flag && *prompt_flag) {
            inp_prompt_pick(prompt);
            *prompt_flag = 0;
        }
        if (preview_setting()) {
            // Preview 2 is used for preview_kind 1 and whenever sectors are being picked,
            // otherwise 1.
            inp_pick_preview = preview_kind == 1 || inp_sector_mode ? 2 : 1;
            inp_pick_filter = kinds_allowed() | (ent_sel_scope & 0x4000);
        }
        int px = 0, py = 0;
        EntityNode* highlighted = nullptr;
        // Cleared on each pass so that a sector found at an earlier position cannot be taken for
        // this click.
        inp_sector.first = nullptr;
        double given[2];   // the world point a macro gives
        int key = 0;
        int played = mac_playing ? mac_replay_pick(&px, &py, &key, &highlighted, &given[0], &given[1]) : 0;
        if (played != 1 && played != 2) key = wait_key(&px, &py, &highlighted);
        view_px_to_world(px, py, x, y);
        // A played pick uses the world point the macro gave, not the one converted from pixels,
        // except for the keys listed.
        if ((played == 1 || played == 2) && key != 27 && key != 127 && key != 10 && key != '*')
            *x = given[0], *y = given[1];
        if (mac_recording) {
            if (key >= 32 && key <= 126) mac_record_note(prompt, "", "");
            mac_record_pick(key, *x, *y);
        }
        mac_confirm_stop(played);
        if (mac_played_switch(played, key)) break;
        int up = key < 128 ? toupper(key) : key;
        EntityNode* n = nullptr;
        int none = 0;
        if (up == 13 || up == 10) {
            // Enter ends the pick only where the caller has prepared for it; the value 2 left in
            // the flag distinguishes this from a cancel.
            if (inp_drag_state) {
                inp_drag_state = 2, sys_go_on = 0;
                break;
            }
            if (inp_enter_ends == 1) {   // the caller takes Enter as the end of its picks
                inp_enter_ends = 2, sys_go_on = 0;
                break;
            }
            scr_beep();
            continue;
        }
        if (up == 27) { sys_go_on = 0, inp_break = 1; break; }
        if (up == 127) { sys_go_on = 0, inp_back = 1; break; }
        if (up < 32) { end_pending(up); break; }
        if (up >= 128) {
            inp_run_hot_key(up);
            if (!sys_go_on) break;
            // A hot key may have overwritten the prompt, so the flag has it shown again on the
            // next pass.
            if (prompt_flag) *prompt_flag = 1;
            continue;
        }
        if (up == ' ' && inp_sector_mode) {
            // The sector at the click (also one played back): the pointer's
            // sector between the two entities crossing under the box.
            int kept = inp_pick_preview;
            inp_pick_preview = 2;
            // The box is doubled for the search of the crossing and set back to the plain aperture
            // afterwards, as the ordinary pick below depends on it.
            inp_pick_box_at(px, py, 2 * inp_pick_aperture);
            inp_snap_intersection(px, py);
            inp_sector_erase();
            inp_hilite_entity(0, nullptr, 0);
            inp_pick_preview = (uint8_t)kept;
            inp_pick_box_at(px, py, inp_pick_aperture);
            // The search for a second entity has moved the picked segment
            // on: without a sector the entity is picked afresh at the click.
            highlighted = nullptr;
        }
        if (up == ' ' && inp_sector_mode && inp_sector.first) {
            // Both entities of the corner sector, picked at the sector point.
            EntityNode* a = inp_sector.first;
            // Segments count from 1 and neighbours share a point: segment 3 gives k = 2 and reals
            // 4 to 7.
            int k = inp_sector.first_segment > 0 ? inp_sector.first_segment - 1 : 0;
            if ((a->type & 0x7f) == ENT_LINE) {
                for (int i = 0; i < 4; i++) inp_sector_segment[i] = ent_real(a, 2 * k + i);
                inp_sector_segment_index = inp_sector.first_segment;
            } else {
                inp_sector_segment_index = 1;
            }
            inp_sector_node = a;
            *x = inp_sector.x, *y = inp_sector.y;
            // The second entity becomes the picked one, and its segment goes into scr_piece
            // because the copying of the segment below reads it from there.
            scr_piece = inp_sector.second_segment;
            n = inp_sector.second;
        } else if (up == ' ') {
            n = highlighted ? highlighted : pick_filtered(kinds_allowed() | (ent_sel_scope & 0x4000));
            none = MSG(288);
        } else if (const KindLetter* k = kind_letter(up)) {
            if (!(kinds_allowed() & k->bit)) {
                scr_beep();
                continue;
            }
            static const int pick_none[] = {MSG(290), MSG(289), MSG(291), MSG(292), MSG(296), MSG(293), MSG(294),
                                            MSG(295)};
            n = pick_filtered(k->bit | (ent_sel_scope & 0x4000));
            // Indexed by the letter's place in kind_letters: A is entry 2 and gives message 291.
            none = pick_none[k - kind_letters];
        } else if (strchr("IORU", up)) {
            if (!(ent_sel_scope & 4)) {
                scr_beep();
                continue;
            }
            int pixels[4];
            inp_region_mode = up == 'I' ? 2 : up == 'O' ? 4 : up == 'R' ? 1 : 3;
            inp_get_rectangle(rect, pixels, 0, 0, 0, 0, 0);
            if (!sys_go_on) break;
            *result = 2;
            break;
        } else {
            scr_beep();
            continue;
        }
        if (!n) {
            dlg_message(msg_text(none), 1);
            // The message itself can be broken off, which ends the pick; otherwise the user may
            // try again.
            if (inp_break) { sys_go_on = 0; break; }
            sys_go_on = 1;
            continue;
        }
        if ((n->type & 0x7f) == ENT_LINE) {
            // A piece of 0 is treated as the first segment for the coordinates, while the index is
            // stored as it stands.
            int k = scr_piece > 0 ? scr_piece - 1 : 0;
            for (int i = 0; i < 4; i++) inp_picked_segment[i] = ent_real(n, 2 * k + i);
            inp_picked_segment_index = scr_piece;
        }
        *entity = n;
        *result = 1;
        break;
    }
    inp_context = kept_context;
    win_set_pointer_shape(0);
    ent_sel_kinds = 0, ent_sel_scope = 0;
    inp_pick_preview = 0;
}
