/*
 * Runs the commands that measure points, distances and angles, show the entities of a level and
 * edit eight selection groups kept as bits in the flags of entities. Each command is a loop
 * steered by shared input state: sys_go_on tells whether the last input succeeded, inp_back and
 * inp_break how it ended, so sys_go_on is set to 1 before an input and tested after it. Showing
 * goes through highlight(), which collects top-level nodes and repaints them with ent_true_colour
 * 0, and own_colours(), which repaints nodes with 1 to undo that.
 */
#include "draft2d/inquiry/inq_cmds.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "command/lev_dialogs.h"
#include "command/weld_ent.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"

using namespace ed_input;

namespace {

const double kPi = 3.14159265358979323846;
enum { OWNER_LEVEL = 9401, OWNER_GROUP = 9402, OWNER_ADD = 9403, OWNER_CLEAR = 9404 };
enum { KINDS_ALL = 0x58FF, PICK_MEMBERS = 0x4000 };

// Titles and items of the four group menus: title first, then groups 1..8.
const int kAddMenu[9] = {MSG(791), MSG(792), MSG(793), MSG(1586), MSG(1587), MSG(1588), MSG(1589), MSG(1590), MSG(1591)};
const int kRemoveMenu[9] = {MSG(796),  MSG(797),  MSG(798),  MSG(1592), MSG(1593),
                            MSG(1594), MSG(1595), MSG(1596), MSG(1597)};
const int kClearMenu[9] = {MSG(802),  MSG(803),  MSG(804),  MSG(1598), MSG(1599),
                           MSG(1600), MSG(1601), MSG(1602), MSG(1603)};
const int kShowMenu[9] = {MSG(807),  MSG(808),  MSG(809),  MSG(1604), MSG(1605),
                          MSG(1606), MSG(1607), MSG(1608), MSG(1609)};

// The group chosen in a group menu, 0 when the menu was left.
int choose_group(const int* menu)
{
    // A 0 left by an earlier input would look like a left menu in the test below, so the state is
    // reset first.
    sys_go_on = 1;
    int key = ngmenu1(8, 1, menu);
    // Any key outside '1' to '8' counts as leaving the menu, and sys_go_on is cleared to say so;
    // '3' returns 3.
    if (!sys_go_on || key < '1' || key > '8') {
        sys_go_on = 0;
        return 0;
    }
    return key - '0';
}

// A message on the prompt line with a key wait.
void prompt_message(int msg) { dlg_message(msg_text(msg), 1); }

// A prompt with a blank and the group digit appended.
std::string group_prompt(int msg, int n)
{
    char t[200];
    std::snprintf(t, sizeof t, "%s %d", msg_text(msg), n);
    return t;
}

bool is_top_level(const EntityNode* n) { return !(n->type & ENT_MEMBER); }

// The top-level entities that the predicate takes, repainted in the
// highlight colour.
template <class Take> std::vector<EntityNode*> highlight(int owner, Take take)
{
    // The walk over the entities is complete before the first repaint. The returned list lets the
    // caller undo the colours without a second walk.
    std::vector<EntityNode*> got;
    EntityNode* n = nullptr;
    while (getb1(1, &n, owner))
        if (is_top_level(n) && take(n)) got.push_back(n);
    ent_true_colour = 0;
    for (EntityNode* e : got) ent_repaint_cached(e, ent_true_colour);
    ent_true_colour = 1;
    return got;
}

void own_colours(const std::vector<EntityNode*>& nodes)
{
    ent_true_colour = 1;
    for (EntityNode* e : nodes) ent_repaint_cached(e, ent_true_colour);
}

// A key wait in the cleared prompt area; the highlighted entities go back to
// their own colours whatever the key.
void wait_then_restore(const std::vector<EntityNode*>& nodes)
{
    scr_prompt_clear();
    prompt_wait_key();
    own_colours(nodes);
}

// Esc ends the command; any other end of an input (Delete, a key for the
// command loop) asks again.
bool ended_by_esc() { return inp_break || inp_pending_key; }

// Clearing inp_back keeps a Delete pressed at a key wait from being taken for a step back in the
// next round. With esc true the state stays as it is.
void go_on_after(bool esc)
{
    if (esc) return;
    sys_go_on = 1;
    inp_back = 0;
}

} // namespace

// atan2 keeps the sign of the direction: from (0, 0) to (1, 1) gives 45, to (0, -2) gives -90.
// inq_segment_direction() counts 0 to 360 instead.
double inq_direction_deg(double x1, double y1, double x2, double y2)
{
    return std::atan2(y2 - y1, x2 - x1) * 180.0 / kPi;
}

// The switch key during the pick toggles between coordinates relative to the user origin and
// absolute ones; the mode lasts until the command ends and starts as relative.
void inq_point_coords()
{
    int relative = 1;
    for (;;) {
        double x = 0, y = 0;
        // The switch is allowed for this pick alone; it is turned off before anything else can
        // take input.
        inp_switch_allowed = 1;
        get_point(relative ? MSG(745) : MSG(746), 1, &x, &y);
        inp_switch_allowed = 0;
        if (took_switch()) {
            relative = !relative;
            continue;
        }
        if (!sys_go_on) {
            if (stepped_back()) continue;
            return;
        }
        scr_mark_plus(32000, x, y);
        char text[200];
        // With the user origin at (100, 50), the point (130, 90) is reported as 30 and 40 here and
        // as 130 and 90 in the other mode.
        if (relative)
            msg_format(text, sizeof text, MSG(747), "ff", x - view_user_origin[0], y - view_user_origin[1]);
        else
            msg_format(text, sizeof text, MSG(748), "ff", x, y);
        sys_go_on = 1;
        dlg_message(text, 1);
        scr_mark_delete(32000);
        if (ended_by_esc()) return;
        go_on_after(false);
    }
}

void inq_distance()
{
    for (;;) {
        double x1 = 0, y1 = 0;
        get_point(MSG(750), 1, &x1, &y1);
        if (!sys_go_on) {
            if (stepped_back()) continue;
            return;
        }
        scr_mark_box(32005, x1, y1);
        double x2 = 0, y2 = 0;
        // The first point becomes the reference point, the anchor of the rubber line and the last
        // point before the second input starts.
        scr_set_ref_point(x1, y1);
        inp_rubber_line(1);
        inp_last_point[0] = x1, inp_last_point[1] = y1;
        uint8_t flag = 1;
        inp_point_state = 0;
        sys_go_on = 1;
        inp_get_point(msg_text(MSG(751)), 1, &flag, &x2, &y2);
        // The rubber line goes off before the result is tested, so every way out of the input
        // leaves it off.
        inp_rubber_line(0);
        if (!sys_go_on) {
            // The box of the first point must go on this path too; a step back then asks for the
            // first point again.
            scr_mark_delete(32005);
            if (stepped_back()) continue;
            return;
        }
        scr_mark_plus(32006, x2, y2);
        scr_prompt_clear();
        char line[200];
        // From (0, 0) to (3, 4) this line gets 5 and about 53.13 degrees, and the next one 3 and
        // 4.
        msg_format(line, sizeof line, MSG(752), "ff", std::hypot(x2 - x1, y2 - y1), inq_direction_deg(x1, y1, x2, y2));
        prompt_print(line);
        prompt_new_line();
        msg_format(line, sizeof line, MSG(753), "ff", x2 - x1, y2 - y1);
        prompt_append(line);
        sys_go_on = 1;
        prompt_wait_key();
        scr_prompt_cursor_off();
        scr_mark_delete(32005);
        scr_mark_delete(32006);
        if (ended_by_esc()) return;
        go_on_after(false);
    }
}

void inq_angle()
{
    for (;;) {
        scr_prompt_clear();
        double a = 0;
        sys_go_on = 1;
        inp_get_angle(&a);
        if (!sys_go_on) {
            if (stepped_back()) continue;
            return;
        }
        char text[200];
        msg_format(text, sizeof text, MSG(755), "f", a);
        scr_prompt_clear();
        prompt_print(text);
        prompt_wait_key();
        if (ended_by_esc()) return;
        go_on_after(false);
    }
}

void inq_level_show()
{
    for (;;) {
        sys_go_on = 1;
        int level = lev_choose(2);
        if (!sys_go_on) return;
        // Hidden entities are left out, so a level holding nothing else is reported as empty.
        auto shown = highlight(OWNER_LEVEL, [&](EntityNode* n) { return !(n->type & ENT_HIDDEN) && n->level == level; });
        if (shown.empty()) {
            dlg_message(msg_text(MSG(813)), 0);
            if (inp_break) return;
            go_on_after(false);
            continue;
        }
        wait_then_restore(shown);
        if (ended_by_esc()) return;
        go_on_after(false);
    }
}

// The inner loop keeps adding selections to the same group until a selection ends with sys_go_on
// 0. A step back then returns to the menu, and Esc leaves the command.
void inq_group_add()
{
    for (;;) {
        int g = choose_group(kAddMenu);
        if (!g) break;
        std::string prompt = group_prompt(MSG(794), g);
        for (;;) {
            ent_sel_scope = PICK_MEMBERS;
            ent_sel_kinds = KINDS_ALL;
            sys_go_on = 1;
            inp_select_entities(prompt.c_str());
            // The selection filters are shared state, so they are put back to 0 after each
            // selection.
            ent_sel_kinds = 0;
            ent_sel_scope = 0;
            // The result is remembered because sys_go_on is forced to 1 for the walk below.
            // Entities already selected are added even when the selection itself ended with 0.
            bool go = sys_go_on != 0;
            if (ent_selected_count > 0) {
                sys_go_on = 1;
                ent_true_colour = 1;
                EntityNode* n = nullptr;
                while (sctmp(1, &n, OWNER_ADD)) {
                    // The OR leaves the other groups alone and makes adding twice harmless: group
                    // 3 is bit 4, so flags 1 become 5.
                    n->flags = (int16_t)(n->flags | inq_group_bit(g));
                    ent_repaint_cached(n, ent_true_colour);
                }
            } else {
                ent_unselect_repaint();
            }
            if (!go) {
                sys_go_on = 0;
                break;
            }
        }
        if (inp_break) break;
        if (stepped_back()) continue;
        break;
    }
    inp_enter_ends = 0;
    ent_true_colour = 1;
    drw_modified = 1;
}

// Shows the members, then takes out one picked entity at a time. An entity taken out returns to
// its own colour at once, so the ones still highlighted show what the group holds.
void inq_group_remove()
{
    for (;;) {
        int g = choose_group(kRemoveMenu);
        if (!g) break;
        int bit = inq_group_bit(g);
        auto members = highlight(OWNER_GROUP, [&](EntityNode* n) { return (n->flags & bit) != 0; });
        if (members.empty()) {
            prompt_message(MSG(799));
            if (ended_by_esc()) break;
            go_on_after(false);
            continue;
        }
        std::string prompt = group_prompt(MSG(800), g);
        // highlight() has set this back to 1; it is 0 again during the picks, apart from the
        // repaint of an entity taken out.
        ent_true_colour = 0;
        for (;;) {
            double x = 0, y = 0;
            EntityNode* n = nullptr;
            if (!weld_ent_pick(prompt.c_str(), &x, &y, &n, nullptr, PICK_MEMBERS, KINDS_ALL, 0)) break;
            if (n->flags & bit) {
                n->flags = (int16_t)(n->flags & ~bit);
                ent_true_colour = 1;
                ent_repaint_cached(n, ent_true_colour);
                ent_true_colour = 0;
            } else {
                scr_beep();
            }
        }
        // The members that are left go back to their own colours.
        std::vector<EntityNode*> left;
        // Entities taken out were repainted when picked, so the ones that still carry the bit are
        // collected.
        for (EntityNode* n : members)
            if (n->flags & bit) left.push_back(n);
        own_colours(left);
        if (inp_break) break;
        if (stepped_back()) continue;
        break;
    }
    ent_true_colour = 1;
    drw_modified = 1;
}

// Empties the chosen group in one pass without asking, hidden entities included, and returns to
// the menu. Nothing was highlighted, so no colours need restoring.
void inq_group_clear()
{
    for (;;) {
        int g = choose_group(kClearMenu);
        if (!g) break;
        int bit = inq_group_bit(g), had = 0;
        EntityNode* n = nullptr;
        while (getb1(1, &n, OWNER_CLEAR))
            if (is_top_level(n) && (n->flags & bit)) {
                n->flags = (int16_t)(n->flags & ~bit);
                ++had;
            }
        if (!had) {
            prompt_message(MSG(805));
            if (ended_by_esc()) break;
        }
        go_on_after(false);
    }
    // Set on every way out, even when the menu was left without a choice.
    drw_modified = 1;
}

// Hidden members are skipped here, unlike in inq_group_remove(), so a group with hidden members
// alone gets the message for an empty one.
void inq_group_show()
{
    for (;;) {
        int g = choose_group(kShowMenu);
        if (!g) return;
        int bit = inq_group_bit(g);
        auto members = highlight(OWNER_GROUP, [&](EntityNode* n) { return !(n->type & ENT_HIDDEN) && (n->flags & bit); });
        if (members.empty()) {
            prompt_message(MSG(810));
            if (ended_by_esc()) return;
            go_on_after(false);
            continue;
        }
        wait_then_restore(members);
        if (ended_by_esc()) return;
        go_on_after(false);
    }
}
