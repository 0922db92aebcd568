/*
 * Changes the colour, line type or level of existing entities. Each command nests two loops: the
 * outer one fetches the new value, the inner one applies it to one selection after another, and a
 * step back returns from the inner to the outer. Each selection is one undo step. Colour and line
 * type can change single members of a block or group, while a level change spreads from a chosen
 * member to its head's whole run.
 */
#include "draft2d/edit/ed_attr_change.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "command/inp_select.h"
#include "command/lev_dialogs.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_select.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/lev_table.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

enum { OWNER_PASS2 = 4301, OWNER_PASS3 = 4302, OWNER_MEMBERS = 4303, OWNER_LEVEL = 4201, OWNER_LEVEL_RUN = 4202 };
enum { TEMP_MARK = 0x400 };

void clear_marks()
{
    for (EntityNode* n = ent_list_head; n; n = n->older) n->flags = (int16_t)(n->flags & ~TEMP_MARK);
}

bool is_head_type(int type) { return (type & ENT_TYPE_MASK) == ENT_BLOCK || (type & ENT_TYPE_MASK) == ENT_GROUP; }

// The value set, recorded for undo; redrawn when draw.
void set_one(EntityNode* n, int what, int value, bool set, bool draw)
{
    // The old state must be copied before the assignment, as the undo record is made from it. With
    // set false the entity is recorded although its value stays.
    EntityRecord old;
    ent_copy_head(&old, n);
    if (set) {
        if (what == 0) n->colour = (int16_t)ed_colour_value(value, n->flags);
        else n->line_type = (int16_t)value;
    }
    ent_undo_record_change(n, &old);
    if (draw) ent_redraw(n);
}

// Colour (what 0) or line type (1) on the selections until Esc.
void change_loop(int what, int special)
{
    clear_marks();
    for (;;) {
        int value;
        sys_go_on = 1;
        if (what == 0) value = special ? ed_special_colour_dialog() : lev_choose_colour();
        else value = lev_choose_linetype();
        if (!sys_go_on) break;
        char prompt[200];
        std::snprintf(prompt, sizeof prompt, "%s %d ", msg_text(what == 0 ? MSG(303) : MSG(311)), value);
        for (;;) {
            if (!ed_select_text(prompt, what == 0 ? 0x40FF : 0x4037, 0x400)) break;
            // Shared state, switched on only while a selection is processed and put back to 0
            // before the next one is asked for.
            ent_sel_members = 1;
            ++ent_undo_step;
            drw_modified = 1;
            // Pass 1: the heads of members chosen one by one.
            for (EntityNode* n = ent_list_head; n; n = n->older)
                if ((n->state & ENT_SELECTED) && (n->type & ENT_MEMBER))
                    if (EntityNode* h = ed_head_of(n)) h->flags = (int16_t)(h->flags | TEMP_MARK);
            // Pass 2: those heads and all their members; only the chosen change.
            std::vector<EntityNode*> heads;
            // The mark is a single bit, so a head is listed once however many of its members were
            // chosen.
            for (EntityNode* n = ent_list_head; n; n = n->older)
                if (is_head_type(n->type) && (n->flags & TEMP_MARK)) heads.push_back(n);
            for (EntityNode* h : heads) {
                h->flags = (int16_t)(h->flags & ~TEMP_MARK);
                std::vector<EntityNode*> run;
                EntityNode* m = h;
                while (getb4(1, &m, OWNER_PASS2)) run.push_back(m);
                // The whole run goes into the undo step, but only chosen members take the value
                // and are redrawn: with two chosen out of five, five are recorded and two change.
                for (EntityNode* e : run) {
                    bool sel = (e->state & ENT_SELECTED) != 0;
                    set_one(e, what, value, sel, sel);
                }
            }
            // Pass 3: the rest of the selection.
            for (EntityNode* n : ed_selection(1, OWNER_PASS3)) {
                if (n->type & ENT_MEMBER) continue;
                // A block taken whole passes the value to its members and its head stays as it is.
                // Other entities that get this far, group heads included, take the value
                // themselves.
                if ((n->type & ~ENT_HIDDEN) == ENT_BLOCK) {
                    std::vector<EntityNode*> members;
                    EntityNode* m = n;
                    while (getb3(0, &m, OWNER_MEMBERS)) members.push_back(m);
                    for (EntityNode* e : members)
                        if (e != n) set_one(e, what, value, true, true);
                    continue;
                }
                set_one(n, what, value, true, true);
            }
            ent_sel_members = 0;
        }
        ent_sel_members = 0;
        if (ed_input::stepped_back()) continue;
        break;
    }
    clear_marks();
}

}  // namespace

// A new colour replaces the whole colour word, so the open bit has to be added again here; without
// it an entity opened for editing would lose that marking.
int ed_colour_value(int colour, int flags) { return (flags & ENT_FLAG_OPEN_EDIT) ? (colour | ENT_COLOUR_OPEN) : colour; }

// Offers the colours 25, 26 and 27, so the second button returns 26. After back or cancel it still
// returns 25: callers must test sys_go_on before using the value, as change_loop does.
int ed_special_colour_dialog()
{
    DialogForm* f = dlg_new(msg_text(MSG(2841)));
    dlg_add_text(&f, msg_text(MSG(2893)), 46, -1);
    static const int labels[3] = {MSG(6650), MSG(6651), MSG(6652)};
    int button[3];
    for (int i = 0; i < 3; i++) {
        dlg_add_row_break(&f);
        button[i] = dlg_add_button(&f, 3, msg_text(labels[i]), "", 0, 0, 1, 1, i == 0 ? DLG_F_FOCUS : 0, -1);
        dlg_attach_label(&f, dlg_add_sample(&f, 1, 25 + i, -1), button[i]);
    }
    dlg_add_row_break(&f);
    int back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    int mode = 2, item, value, chosen = 25;
    char reply[DLG_TEXT_SIZE];
    sys_go_on = 1;
    // The loop runs until dlg_run returns 0; setting mode to 0 is how a branch asks it to finish.
    while (dlg_run(&mode, f, &item, &value, reply)) {
        if (mode != 1 || value == -1) continue;
        if (item == cancel || item == DLG_ITEM_CANCEL) {
            sys_go_on = 0, inp_break = 1, mode = 0;
            continue;
        }
        if (item == back || item == DLG_ITEM_BACK || inp_back) {
            sys_go_on = 0, inp_back = 1, mode = 0;
            continue;
        }
        for (int i = 0; i < 3; i++)
            if (item == button[i]) chosen = 25 + i, mode = 0;
    }
    return chosen;
}

void ed_change_colour(int mode) { change_loop(0, mode); }

void ed_change_linetype() { change_loop(1, 0); }

void ed_change_level()
{
    for (;;) {
        // The reference: a picked entity or a level of the list.
        int level, colour, line_type;
        // The switch to the level list is allowed for this pick only, not for the selections that
        // follow.
        inp_switch_allowed = 1;
        EntityNode* ref = nullptr;
        double px, py;
        int picked = ed_pick(MSG(305), 0x50F7, 0, &ref, &px, &py);
        inp_switch_allowed = 0;
        if (!picked && ed_input::took_switch()) {
            int index = lev_choose(2);
            if (!sys_go_on) {
                if (ed_input::stepped_back()) continue;
                break;
            }
            if (index < 0 || index >= lev_count()) continue;
            level = index;
            colour = lev_table[index].colour;
            line_type = lev_table[index].line_type;
        } else if (!picked) {
            break;
        } else {
            level = ref->level;
            // Only the low four bits are taken over, so a colour word of 0x23 gives 3.
            colour = ref->colour & 0xF;
            line_type = ref->line_type & 0xF;
        }
        char prompt[200];
        std::snprintf(prompt, sizeof prompt, "%s %d", msg_text(MSG(307)), level);
        for (;;) {
            if (!ed_select_text(prompt, 0x58FF, 0x4000)) break;
            ++ent_undo_step;
            drw_modified = 1;
            // Level, colour and line type change under one undo record, so the copy comes before
            // the first of the three assignments.
            auto set = [&](EntityNode* n, bool draw) {
                EntityRecord old;
                ent_copy_head(&old, n);
                n->level = (int16_t)level;
                n->colour = (int16_t)colour;
                n->line_type = (int16_t)line_type;
                ent_undo_record_change(n, &old);
                if (draw) ent_redraw(n);
            };
            // Holds what this selection has already handled. If three members of one block are
            // chosen, the first stands for the head and the whole run is set; the other two lead
            // to the same head and are skipped, so nothing is recorded twice.
            std::vector<EntityNode*> done;
            for (EntityNode* n : ed_selection(1, OWNER_LEVEL)) {
                // Blocks and groups go whole: a member taken stands for its head.
                if (n->type & ENT_MEMBER) {
                    EntityNode* h = ed_head_of(n);
                    if (h) n = h;
                }
                if (std::find(done.begin(), done.end(), n) != done.end()) continue;
                done.push_back(n);
                // The head is set without a redraw, then its members with one; the test against n
                // keeps the head from being set again when the walk returns it.
                if (ent_is_head(n)) {
                    set(n, false);
                    std::vector<EntityNode*> run;
                    EntityNode* m = n;
                    while (getb4(0, &m, OWNER_LEVEL_RUN)) run.push_back(m);
                    for (EntityNode* e : run)
                        if (e != n) set(e, true);
                } else {
                    set(n, true);
                }
            }
        }
        // A step back asks for a new reference; any other end of the selection leaves the command.
        if (ed_input::stepped_back()) continue;
        break;
    }
}
