// Showing hidden entities again (command 33): all of the drawing or of one
// level, at once or by windows; every pass is one undo step.
#include <cstring>
#include <vector>

#include "command/inp_measure.h"
#include "command/lev_dialogs.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/edit/ed_delete.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"

namespace {

enum { OWNER_SHOW_ALL = 3301, OWNER_SHOW_WINDOW = 3302 };
enum Outcome { SHOWN, BACK, END };

bool wanted(const EntityNode* n, int level)
{
    return (n->type & ENT_HIDDEN) && (level < 0 || n->level == level);
}

void show_nodes(const std::vector<EntityNode*>& nodes, int level)
{
    for (EntityNode* n : nodes)
        if (wanted(n, level)) ed_set_hidden(n, 0);
}

Outcome after_input()
{
    if (inp_back && !inp_break) {
        inp_back = 0;
        sys_go_on = 1;
        return BACK;
    }
    return END;
}

// Every hidden entity of the level (-1: of any level) shown at once.
void show_all(int level)
{
    drw_modified = 1;
    ++ent_undo_step;
    std::vector<EntityNode*> nodes;
    EntityNode* n = nullptr;
    while (getb2(1, &n, OWNER_SHOW_ALL)) nodes.push_back(n);
    show_nodes(nodes, level);
}

// Window by window until Esc; Delete steps back.
Outcome show_by_windows(int level)
{
    drw_modified = 1;
    sys_go_on = 1;
    inp_ask_region_mode();
    if (!sys_go_on) return after_input();
    for (;;) {
        double rect[4];
        int pixels[4];
        inp_get_rectangle(rect, pixels, 0, 0, 0, 0, 0);
        if (!sys_go_on) return after_input();
        ++ent_undo_step;
        std::vector<EntityNode*> nodes;
        EntityNode* n = nullptr;
        ent_sel_hidden = 1;
        while (srd(1, 0, rect, &n, OWNER_SHOW_WINDOW)) nodes.push_back(n);
        ent_sel_hidden = 0;
        show_nodes(nodes, level);
    }
}

// The question for the drawing or a level, then the action answered.
Outcome ask_and_show(int level)
{
    uint8_t yes = 1;
    sys_go_on = 1;
    dlg_ask_yes_no(1, &yes, msg_text(level < 0 ? MSG(319) : MSG(318)));
    if (!sys_go_on) return after_input();
    if (yes) {
        show_all(level);
        return SHOWN;
    }
    return show_by_windows(level);
}

// The level chosen from the list of levels; -1 when the choice was left.
int choose_level()
{
    sys_go_on = 1;
    int level = lev_choose(2);
    return sys_go_on ? level : -1;
}

}  // namespace

void ed_unhide_entities()
{
    for (;;) {
        static const int items[] = {MSG(315), MSG(316)};
        sys_go_on = 1;
        int choice = ngmenu1(2, 0, items) - '0';
        if (!sys_go_on) return;
        if (choice == 1) {
            if (ask_and_show(-1) == END) return;
            continue;
        }
        if (choice != 2) continue;
        for (;;) {
            int level = choose_level();
            if (level < 0) {
                if (after_input() == BACK) break;
                return;
            }
            if (ask_and_show(level) == END) return;
        }
    }
}
