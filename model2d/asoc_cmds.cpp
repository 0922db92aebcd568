#include "model2d/asoc_cmds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_settings.h"
#include "model2d/asoc_groups.h"
#include "model2d/asoc_links.h"
#include "model2d/asoc_params.h"
#include "model2d/asoc_solve.h"
#include "model2d/blk_store.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"

AsocUiHost asoc_ui_host;

namespace {

enum { ASOC_END_SEARCH = 0x4 };   // settings byte 18: the end search of the point pick

// The picks of the dimension being bound.
struct Picks {
    int pick[2][2];
    double p[2][2];
    double place[2];
    int chain_pick[2];
    double chain[2];
    int chain_count;
    EntityNode* arc;
    int back_state;     // the last call ended by a step back on its second point
    int backs_in_row;
};
Picks picks;

int32_t kinds_of(std::initializer_list<int> types)
{
    int32_t m = 0;
    for (int t : types) m |= ent_kind_mask(t);
    return m;
}

void say(int number)
{
    if (ent_host.message) ent_host.message(msg_text(number), 0);
}

// The group tuple of a node: its position among the link values, -1 none.
int tuple_of(EntityNode* n, int id)
{
    const int16_t* v = ent_links(n);
    for (int k = 0; k + 3 < n->n_links; k += ASOC_TUPLE)
        if (v[k] == ASOC_KIND_GROUP && v[k + 1] == id) return k;
    return -1;
}

bool in_group(EntityNode* n) { return tuple_of(n, asoc_group_build.id) >= 0; }

// Marks (state 0x04) every entity the predicate refuses and hides it.
template <class F> void restrict_to(F keep)
{
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        if (keep(n)) n->state = (uint16_t)(n->state & ~ENT_ASOC_MARK_A);
        else n->state = (uint16_t)(n->state | ENT_ASOC_MARK_A);
    }
    asoc_mark(1);
    asoc_view_active = 1;
}

bool has_group_tuple(EntityNode* n)
{
    const int16_t* v = ent_links(n);
    for (int k = 0; k + 3 < n->n_links; k += ASOC_TUPLE)
        if (v[k] == ASOC_KIND_GROUP) return true;
    return false;
}

std::vector<EntityNode*> take_selection()
{
    std::vector<EntityNode*> out;
    for (EntityNode* n = ent_list_tail; n; n = n->newer)
        if (n->state & ENT_SELECTED) out.push_back(n);
    ent_unselect_repaint();
    return out;
}

// The members of group id, oldest first, as items.
void load_members(int id)
{
    EntityRecord* rec = new EntityRecord;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        int t = tuple_of(n, id);
        if (t < 0) continue;
        ent_get(rec, n);
        asoc_item_load(rec, n, t);
    }
    delete rec;
}

void drop_group_everywhere(int id)
{
    for (EntityNode* n = ent_list_tail; n; n = n->newer)
        if (tuple_of(n, id) >= 0) {
            asoc_links_drop_id(id, n);
            ent_redraw(n);
        }
}

void free_work()
{
    asoc_eq_index_free();
    asoc_vars_free();
    asoc_items_free();
    asoc_group_end();
}

// The members drawn again in their own colours, their caches recorded
// anew: the dimensions re-created in place were drawn in the highlight
// colour, and a redraw of the view shows what the caches hold.
// The group's dimensions the user hid, by item number (at most 256): the
// regeneration shows every dimension, so these are hidden again after it.
std::vector<int> hidden_dimensions()
{
    std::vector<int> items;
    for (int i = 0; i < asoc_item_count && items.size() < 256; ++i)
        if (EntityNode* n = asoc_items[i].node)
            if ((n->type & ENT_TYPE_MASK) == ENT_DIMENSION && (n->type & ENT_HIDDEN)) items.push_back(asoc_items[i].item);
    return items;
}

void hide_again(const std::vector<int>& items)
{
    for (int item : items)
        if (AsocItem* a = asoc_item_find(item))
            if (EntityNode* n = a->node; n && n->list == ENT_LIST_MAIN) {
                n->type = (int16_t)(n->type | ENT_HIDDEN);
                scr_cache_drop(n);
            }
}

void draw_members_again()
{
    for (int i = 0; i < asoc_item_count; ++i)
        if (EntityNode* n = asoc_items[i].node) {
            scr_cache_drop(n);
            ent_draw_visible(n);
        }
}

void redraw_view()
{
    if (asoc_ui_host.redraw_view) asoc_ui_host.redraw_view();
}

int stage_choice(char* text)
{
    if (!asoc_ui_host.stage_key) {
        sys_go_on = 0;
        return 27;
    }
    return asoc_ui_host.stage_key(msg_text(MSG(3088)), text, 32);
}

// Takes a dimension item out of the working group with its equation and
// deletes its entity.
void remove_dimension(int item)
{
    asoc_eq_remove_refs(item, 1, 1);
    asoc_remove_dim_item(0, item);
}

// Removes one dimension the user picks from the working group.
void remove_picked_dimension()
{
    for (;;) {
        double x, y;
        EntityNode* n = asoc_ui_host.pick ? asoc_ui_host.pick(msg_text(MSG(2717)), kinds_of({ENT_DIMENSION}), &x, &y)
                                          : nullptr;
        if (!n) return;
        int t = tuple_of(n, asoc_group_build.id);
        if (t < 0) {
            say(MSG(2693));
            continue;
        }
        remove_dimension(ent_links(n)[t + 3]);
        return;
    }
}

// Stores the dimension the creator finished: tuple, equations, item.
void store_dimension(int kind, EntityRecord* rec)
{
    AsocGroupBuild& g = asoc_group_build;
    ent_add(1, 1, rec);
    EntityNode* node = ent_list_head;
    int item = g.next_item++;
    int16_t tuple[4] = {ASOC_KIND_GROUP, (int16_t)g.id, 2, (int16_t)item};
    asoc_links_append(ASOC_TUPLE, tuple, node);
    double radius = 0;
    if ((kind == 4 || kind == 5) && picks.arc) {
        picks.p[0][0] = ent_real(picks.arc, 0);
        picks.p[0][1] = ent_real(picks.arc, 1);
        radius = ent_real(picks.arc, 2);
        int t = tuple_of(picks.arc, g.id);
        picks.pick[0][0] = t >= 0 ? ent_links(picks.arc)[t + 3] : 0;
        picks.pick[0][1] = ASOC_END_CENTRE;
    }
    asoc_build_dim_equations(rec, kind, item, picks.pick[0], picks.pick[1], picks.place[0], picks.p[0][0],
                             picks.place[1], picks.p[0][1], radius);
    asoc_mark_item(-1, 0, 0, nullptr);
    asoc_item_add(ASOC_ITEM_DIM, node, item);
    picks.arc = nullptr;
}

// Commands 203 and 213: the group whose member the user picks, only group
// members pickable.  The row, -1 when no row has the id (said), or
// GROUP_ENDED.
enum { GROUP_ENDED = -2 };
int choose_group(int prompt, int* id)
{
    restrict_to(has_group_tuple);
    sys_go_on = 1;
    if (!asoc_ui_host.select) return GROUP_ENDED;
    *id = asoc_ui_host.select(msg_text(prompt), kinds_of({ENT_LINE, ENT_ARC, ENT_DIMENSION}), 2);
    if (!sys_go_on) {
        ent_unselect_repaint();
        return GROUP_ENDED;
    }
    take_selection();
    int row = asoc_group_find(*id);
    if (row < 0) {
        say(MSG(2682));
        asoc_mark(2);
    }
    return row;
}

// The parameter dialog's status line, shown at once.
void show_status(int number)
{
    if (asoc_ui_host.param_status) asoc_ui_host.param_status(msg_text(number));
}

// A dimension of the group picked for the parameter dialog and its fixed
// value (fixed) or its new formula asked; a step back on the question, or a
// formula that does not evaluate, picks again.  The dialog's status line
// says what the pick is for meanwhile.
void pick_for_dialog(bool fixed)
{
    show_status(fixed ? MSG(3133) : MSG(3132));
    for (;;) {
        double x, y;
        EntityNode* n = asoc_ui_host.pick ? asoc_ui_host.pick(msg_text(fixed ? MSG(2707) : MSG(2716)),
                                                              kinds_of({ENT_DIMENSION}), &x, &y)
                                          : nullptr;
        if (!n) return;
        int t = tuple_of(n, asoc_group_build.id);
        int eq = t >= 0 ? asoc_eq_find(-1, ent_links(n)[t + 3], 0) : -1;
        if (eq < 0) continue;
        if (fixed) {
            double v = 0;
            int got = asoc_ui_host.enter_value ? asoc_ui_host.enter_value(msg_text(MSG(2714)), &v) : 0;
            if (got < 0) continue;
            if (got == 0 || !std::isfinite(v)) return;
            int k = 0;
            while (k < asoc_override_count && asoc_dim_overrides[k].id != eq) ++k;
            if (k < 64) {
                asoc_dim_overrides[k] = {v, n, eq};
                if (k == asoc_override_count) ++asoc_override_count;
            }
            return;
        }
        char text[ASOC_FORMULA_MAX + 1] = {};
        if (char* name = asoc_eq_name(eq)) std::memcpy(text, name, ASOC_FORMULA_MAX);
        int got = asoc_ui_host.enter_text ? asoc_ui_host.enter_text(msg_text(MSG(2719)), text, ASOC_FORMULA_MAX) : 0;
        if (got < 0) continue;
        if (got == 0) return;
        char f[ASOC_FORMULA_MAX + 1] = {};
        std::strncpy(f, text, ASOC_FORMULA_MAX);
        asoc_formula_name(f);
        if (!asoc_formula_test(f)) {
            say(MSG(2720));
            continue;
        }
        if (char* name = asoc_eq_name(eq)) {
            std::memset(name, 0, ASOC_FORMULA_MAX);
            std::strncpy(name, text, ASOC_FORMULA_MAX);
        }
        asoc_eq_index_build();
        asoc_group_changed = 1;
        return;
    }
}

} // namespace

int asoc_pick_point(int kind, int type, int step, double* x, double* y, EntityRecord* rec)
{
    if (step == 4) {
        if (rec) store_dimension(kind, rec);
        return 1;
    }
    if (step == 3) {
        // A step back at the placement point leaves the same state as one on
        // the second point: the point picked again replaces the last one of
        // the series, with the end search on.
        if (asoc_ui_host.took_step_back && asoc_ui_host.took_step_back()) {
            picks.back_state = 1;
            ++picks.backs_in_row;
            return 1;
        }
        picks.place[0] = *x;
        picks.place[1] = *y;
        return 1;
    }
    int s = step == 2 ? 1 : 0;
    uint8_t& setting = sys_settings[SYS_SET_ARC_DISPLAY];
    int on = (setting & ASOC_END_SEARCH) != 0;
    if (kind == 4 || kind == 5) {
        // The arc of the dimension, and every arc it drives marked at its
        // centre: with the end search on, arcs are picked until Enter.
        int result = 1;
        for (;;) {
            int prompt = kind == 4 ? (on ? MSG(2722) : MSG(2721)) : (on ? MSG(2724) : MSG(2723));
            int options = ASOC_PT_SWITCH | (picks.arc && on ? ASOC_PT_ACCEPT : 0);
            double px = 0, py = 0;
            EntityNode* n = nullptr;
            int r = asoc_ui_host.pick_switch
                        ? asoc_ui_host.pick_switch(msg_text(prompt), kinds_of({ENT_ARC}), options, &px, &py, &n)
                        : ASOC_POINT_ENDED;
            if (r == ASOC_POINT_SWITCH) {
                on = !on;
                continue;
            }
            if (r == ASOC_POINT_ACCEPT) break;
            if (r != ASOC_POINT_GOT) {
                // Nothing of the abandoned dimension stays: neither its arc
                // nor the centre marks.
                asoc_mark_item(-2, 0, 0, nullptr);
                std::memset(asoc_pick_state, 0, sizeof asoc_pick_state);
                picks.arc = nullptr;
                result = 0;
                break;
            }
            int t = tuple_of(n, asoc_group_build.id);
            if (t >= 0)
                if (AsocItem* it = asoc_item_find(ent_links(n)[t + 3])) {
                    it->centre_mark = (int16_t)!it->centre_mark;
                    asoc_marks_follow();
                }
            if (!picks.arc) picks.arc = n, *x = px, *y = py;
            if (!on) break;
        }
        if (result && rec) ent_get(rec, picks.arc);   // the creator takes its circle from the arc
        setting = (uint8_t)(on ? setting | ASOC_END_SEARCH : setting & ~ASOC_END_SEARCH);
        return result;
    }
    // A call after a step back on the second point searches ends whatever
    // the mode; a second step back in a row starts the marks afresh.
    bool forced = false;
    if (picks.back_state) {
        picks.back_state = 0;
        if (picks.chain_count > 0) --picks.chain_count;
        if (picks.backs_in_row >= 2) asoc_mark_item(-2, 0, 0, nullptr);
        forced = !on;
        on = 1;
    } else {
        picks.backs_in_row = 0;
    }
    if (type == 0 && s == 0) picks.chain_count = 0;
    if (s == 1 && type != 0 && picks.chain_count > 1) {
        // The series' saved point is this dimension's first: its ends are
        // found again, in the class its last dimension gave them.
        picks.p[0][0] = picks.chain[0], picks.p[0][1] = picks.chain[1];
        int item, end;
        if (asoc_find_item_end(1, picks.chain[0], picks.chain[1], kind, &item, &end) == 0) asoc_marks_follow();
        picks.pick[0][0] = picks.chain_pick[0], picks.pick[0][1] = picks.chain_pick[1];
    }
    int prompts[2][2][2] = {{{MSG(2657), MSG(2658)}, {MSG(2659), MSG(2660)}},
                            {{MSG(2661), MSG(2662)}, {MSG(2663), MSG(2664)}}};
    bool found = false;   // an end was found for this point
    int result = 1;
    for (;;) {
        int options = ASOC_PT_SWITCH | (found && on ? ASOC_PT_ACCEPT : 0);
        EntityNode* line = nullptr;
        double px = 0, py = 0;
        int r = asoc_ui_host.get_point
                    ? asoc_ui_host.get_point(msg_text(prompts[kind == 2 ? 1 : 0][s][on]), options, &px, &py, &line)
                    : ASOC_POINT_ENDED;
        asoc_marks_redraw();
        if (r == ASOC_POINT_SWITCH) {
            on = !on;
            forced = false;
            continue;
        }
        if (r == ASOC_POINT_ACCEPT) break;
        if (r != ASOC_POINT_GOT) {
            if (s == 1 && type != 0 && picks.chain_count > 1) {
                // The series ends here.
                asoc_mark_item(-2, 0, 0, nullptr);
                std::memset(asoc_pick_state, 0, sizeof asoc_pick_state);
                picks.chain_count = 0;
                if (asoc_ui_host.end_input) asoc_ui_host.end_input();
            } else if (r == ASOC_POINT_BACK && s == 1) {
                picks.back_state = 1;
                ++picks.backs_in_row;
            } else {
                asoc_mark_item(-2, 0, 0, nullptr);
                std::memset(asoc_pick_state, 0, sizeof asoc_pick_state);
            }
            result = 0;
            break;
        }
        asoc_snapped_line = line;
        int item = 0, end = 0;
        int hit = asoc_find_item_end(step, px, py, kind, &item, &end);
        asoc_snapped_line = nullptr;
        asoc_marks_follow();
        if (hit != 0) {
            say(MSG(2681));
            continue;
        }
        if (!found) {
            found = true;
            picks.pick[s][0] = item, picks.pick[s][1] = end;
            picks.p[s][0] = px, picks.p[s][1] = py;
            if (type != 0) {
                ++picks.chain_count;
                if (type == 2 || picks.chain_count == 1) {
                    picks.chain[0] = px, picks.chain[1] = py;
                    picks.chain_pick[0] = item, picks.chain_pick[1] = end;
                }
            }
        }
        // With the end search on, further points add (or, snapped to a
        // line, take off) ends until Enter accepts them.
        if (!on) break;
    }
    if (forced) on = 0;
    setting = (uint8_t)(on ? setting | ASOC_END_SEARCH : setting & ~ASOC_END_SEARCH);
    if (result) *x = picks.p[s][0], *y = picks.p[s][1];
    return result;
}

int asoc_dim_stage()
{
    asoc_view_active = 1;
    asoc_mark(1);
    if (asoc_ui_host.icon_bar) asoc_ui_host.icon_bar(1);
    int store = 0, last = -1;
    for (;;) {
        char text[32] = {};
        sys_go_on = 1;
        int key = stage_choice(text);
        int choice = -1;
        if (key == ASOC_KEY_MENU && text[0] == '$') choice = std::atoi(text + 1);
        // A hot key runs its command; the step-back key (or a hot key's
        // step back) repeats the last choice, and with none it asks how to
        // end the stage.
        if (choice < 0 && key > 128 && key != ASOC_KEY_MENU && sys_go_on) {
            if (asoc_ui_host.hot_key) asoc_ui_host.hot_key(key);
            if (sys_go_on) continue;
            if (asoc_ui_host.took_step_back && asoc_ui_host.took_step_back()) key = 127;
        }
        if (key == 127 && choice < 0) {
            if (last < 0) sys_go_on = 0;
            else choice = last, sys_go_on = 1;
        }
        if (choice >= 0 && choice <= 8) last = choice;
        // How to end the stage: 0 it goes on, else store says whether the
        // group is kept.
        auto ask_end = [&store] {
            int r = asoc_ui_host.end_dialog ? asoc_ui_host.end_dialog() : 2;
            store = r == 1;
            return r != 0;
        };
        if (choice < 0 && (key < 32 || !sys_go_on)) {
            if (!ask_end()) continue;
            break;
        }
        if (choice >= 0 && choice <= 7) {
            asoc_param_mode = ASOC_MODE_STAGE;
            if (asoc_ui_host.run_dimension) asoc_ui_host.run_dimension(choice);
            asoc_param_mode = 0;
            // Nothing of this dimension or series carries over to the next
            // choice, however its input ended.
            asoc_mark_item(-2, 0, 0, nullptr);
            std::memset(asoc_pick_state, 0, sizeof asoc_pick_state);
            picks.chain_count = 0;
            picks.back_state = picks.backs_in_row = 0;
            picks.arc = nullptr;
        } else if (choice == 8) {
            remove_picked_dimension();
        } else if (choice == 9) {
            if (asoc_solve_check(0, 0, -1) == 0) {
                store = 1;
                break;
            }
            say(MSG(2712));
            // The message cancelled: how to end is asked again.
            if (!sys_go_on && ask_end()) break;
        } else if (choice == 10) {
            break;
        } else if (asoc_ui_host.beep) {
            asoc_ui_host.beep();
        }
    }
    if (asoc_ui_host.icon_bar) asoc_ui_host.icon_bar(0);
    sys_go_on = 1;
    return store;
}

int asoc_param_dialog(int fixed_item, int fixed_end)
{
    bool solved = false;
    for (;;) {
        std::vector<char> buf((size_t)(asoc_var_count + 1) * 64);
        asoc_var_list_lines(buf.data());
        std::vector<const char*> lines;
        for (const char* p = buf.data(); (int)lines.size() < asoc_var_count; p += std::strlen(p) + 1)
            lines.push_back(p);
        int r = asoc_ui_host.param_dialog
                    ? asoc_ui_host.param_dialog(lines.data(), (int)lines.size(), msg_text(MSG(3090)))
                    : ASOC_DLG_CANCEL;
        if (r >= 0 && r < asoc_var_count) {
            asoc_group_changed = 1;
            char prompt[96];
            msg_format(prompt, sizeof prompt, MSG(2708), "s", asoc_var_table[r].name);
            double v = asoc_var_table[r].value;
            if (asoc_ui_host.enter_value && asoc_ui_host.enter_value(prompt, &v) == 1 && std::isfinite(v)) {
                asoc_var_table[r].value = v;
                asoc_var_table[r].set = 1;
            }
            continue;
        }
        if (r == ASOC_DLG_FIXED || r == ASOC_DLG_FORMULA) {
            pick_for_dialog(r == ASOC_DLG_FIXED);
            continue;
        }
        if (r == ASOC_DLG_MOVE) {
            show_status(MSG(3178));
            if (asoc_ui_host.edit_dimension) asoc_ui_host.edit_dimension();
            asoc_regen(4);
            continue;
        }
        if (r == ASOC_DLG_APPLY || r == ASOC_DLG_OK) {
            bool unset = false;
            for (int i = 0; i < asoc_var_count; ++i) unset |= asoc_var_table[i].set == 0;
            if (unset) {
                say(MSG(3137));
                continue;
            }
            int ok = asoc_solve_all(fixed_item, fixed_end) == 0;
            asoc_override_count = 0;
            if (!ok) {
                say(MSG(2715));
                continue;
            }
            solved = true;
            if (r == ASOC_DLG_OK) break;
            asoc_regen(3);
            asoc_regen(1);
            continue;
        }
        sys_go_on = 0;   // Cancel
        break;
    }
    if (asoc_ui_host.param_close) asoc_ui_host.param_close();
    for (int i = 0; i < asoc_var_count; ++i)
        if (asoc_var_table[i].set == 0) asoc_group_changed = 2;
    if (solved) {
        asoc_regen(3);
        asoc_regen(1);
    }
    asoc_override_count = 0;
    sys_go_on = 1;
    return 1;
}

void asoc_bind_cmd()
{
    for (;;) {
        for (EntityNode* n = ent_list_tail; n; n = n->newer)
            n->state = (uint16_t)(n->state & ~(ENT_ASOC_MARK_A | ENT_ASOC_MARK_B));
        sys_go_on = 1;
        if (!asoc_ui_host.select) break;
        asoc_ui_host.select(msg_text(MSG(2473)), kinds_of({ENT_LINE, ENT_ARC}), 0x21);
        ++ent_undo_step;
        if (!sys_go_on) {
            ent_unselect_repaint();
            break;
        }
        std::vector<EntityNode*> chosen = take_selection();
        if (chosen.empty()) continue;
        int id = drw_header[DRW_HDR_LAST_ID] + 1;
        asoc_group_begin(id);
        asoc_items_begin();
        for (EntityNode* n = ent_list_tail; n; n = n->newer) n->state = (uint16_t)(n->state | ENT_ASOC_MARK_A);
        int joined = 0;
        for (EntityNode* n : chosen) {
            int code = n->type & ENT_TYPE_MASK;
            if (code == ENT_LINE || code == ENT_ARC) joined += asoc_item_join(n);
        }
        int store = joined > 0 ? asoc_dim_stage() : 0;
        asoc_mark(2);
        if (store) {
            ++drw_header[DRW_HDR_LAST_ID];
            asoc_group_save(0);
            drw_modified = 1;
            draw_members_again();
        } else {
            drop_group_everywhere(id);
            ++ent_undo_step;
        }
        free_work();
        redraw_view();
    }
    asoc_view_active = 0;
}

void asoc_edit_group_cmd()
{
    enum { FIXED_END_MARK = 32222 };
    for (;;) {
        int id = 0, row = choose_group(MSG(2478), &id);
        if (row == GROUP_ENDED) break;
        if (row < 0) continue;
        restrict_to([id](EntityNode* n) { return tuple_of(n, id) >= 0; });
        // The line whose nearer end stays fixed, marked by a box until the
        // next pick or the end of the command.
        int fixed_item = 0, fixed_end = 0;
        scr_mark_delete(FIXED_END_MARK);
        for (;;) {
            double x = 0, y = 0;
            EntityNode* n = asoc_ui_host.pick ? asoc_ui_host.pick(msg_text(MSG(2683)), kinds_of({ENT_LINE}), &x, &y)
                                              : nullptr;
            if (!n) break;
            int t = tuple_of(n, id);
            if (t < 0 || (n->type & ENT_TYPE_MASK) != ENT_LINE) {
                say(MSG(2693));
                continue;
            }
            fixed_item = ent_links(n)[t + 3];
            double d1 = std::hypot(ent_real(n, 0) - x, ent_real(n, 1) - y);
            double d2 = std::hypot(ent_real(n, 2) - x, ent_real(n, 3) - y);
            fixed_end = d1 < d2 ? ASOC_END_START : ASOC_END_END;
            int k = fixed_end == ASOC_END_START ? 0 : 2;
            scr_mark_box(FIXED_END_MARK, ent_real(n, k), ent_real(n, k + 1));
            break;
        }
        if (!fixed_item) {
            asoc_mark(2);
            continue;
        }
        asoc_items_begin();
        load_members(id);
        const std::vector<int> hidden = hidden_dimensions();
        asoc_group_load(row);
        asoc_vars_free();
        asoc_items_rebuild_classes();
        if (asoc_eq_index_build() > 0 && asoc_solve_check(fixed_item, fixed_end, 0) == 0) {
            asoc_regen(4);
            asoc_param_dialog(fixed_item, fixed_end);
            if (asoc_group_changed != 2) asoc_regen(5);
        }
        // Given values go into their variable equations.
        for (int i = 0; i < asoc_var_count; ++i) {
            if (asoc_var_table[i].set != 1) continue;
            AsocGroupBuild& g = asoc_group_build;
            for (int p = 0; p + ASOC_NAME_RECORD <= g.name_bytes; p += ASOC_NAME_RECORD) {
                int eid = std::atoi(std::string(g.names + p, 5).c_str());
                if (asoc_eq_code(eid) != ASOC_VARIABLE || std::strcmp(g.names + p + 5, asoc_var_table[i].name)) continue;
                int n = 0;
                if (double* v = asoc_eq_values(eid, &n)) v[0] = asoc_var_table[i].value;
                int16_t rec[2] = {ASOC_VARIABLE, 1};
                double value = asoc_var_table[i].value;
                char name[ASOC_FORMULA_MAX + 1] = {};
                std::memcpy(name, g.names + p + 5, ASOC_FORMULA_MAX);
                asoc_eq_add(2, 1, 1, rec, name, &value, 2, eid);
                break;
            }
        }
        if (asoc_group_changed) {
            asoc_group_save(1);
            asoc_group_changed = 0;
            drw_modified = 1;
        }
        asoc_vars_prune();
        draw_members_again();
        hide_again(hidden);
        free_work();
        asoc_mark(2);
        redraw_view();
    }
    scr_mark_delete(FIXED_END_MARK);
    asoc_view_active = 0;
}

void asoc_bind_dialog_cmd()
{
    for (;;) {
        int id = 0, row = choose_group(MSG(2781), &id);
        if (row == GROUP_ENDED) break;
        if (row < 0) continue;
        asoc_mark(2);
        // The members selected; the user adds lines and arcs (drawing them
        // among the selecting if need be) and removes members, dimensions
        // too once X has switched to removing.
        std::vector<EntityNode*> old_members;
        std::vector<int16_t> old_items;
        for (EntityNode* n = ent_list_tail; n; n = n->newer)
            if (tuple_of(n, id) >= 0) {
                old_members.push_back(n);
                old_items.push_back(ent_links(n)[tuple_of(n, id) + 3]);
                if (!(n->type & ENT_HIDDEN)) ent_select_toggle(1, n, 0);
            }
        asoc_ui_host.select(msg_text(MSG(2782)), kinds_of({ENT_LINE, ENT_ARC}), ASOC_SEL_DRAW);
        if (!sys_go_on) {
            ent_unselect_repaint();
            // A step back chooses the group again.
            if (asoc_ui_host.took_step_back && asoc_ui_host.took_step_back()) continue;
            break;
        }
        std::vector<EntityNode*> chosen = take_selection();
        asoc_items_begin();
        asoc_group_load(row);
        AsocGroupBuild& g = asoc_group_build;
        std::vector<EntityNode*> removed;
        EntityRecord* rec = new EntityRecord;
        std::vector<int> removed_dims;
        for (EntityNode* n : old_members) {
            bool kept = (n->type & ENT_HIDDEN) != 0;   // a hidden dimension was not offered
            for (EntityNode* c : chosen) kept |= c == n;
            ent_get(rec, n);
            asoc_item_load(rec, n, tuple_of(n, id));
            if (kept) continue;
            if ((n->type & ENT_TYPE_MASK) == ENT_DIMENSION) removed_dims.push_back(ent_links(n)[tuple_of(n, id) + 3]);
            else removed.push_back(n);
        }
        delete rec;
        const std::vector<int> hidden = hidden_dimensions();
        for (EntityNode* c : chosen)
            if (tuple_of(c, id) < 0) asoc_item_join(c);
        asoc_items_rebuild_classes();
        // A dimension taken out is deleted; geometry taken out leaves the
        // group and stays in the drawing.
        for (int item : removed_dims) remove_dimension(item);
        for (EntityNode* n : removed) {
            int t = tuple_of(n, id);
            int item = ent_links(n)[t + 3];
            asoc_eq_remove_refs(item, 1, 1);
            for (int i = 0; i < asoc_item_count; ++i)
                if (asoc_items[i].item == item) {
                    std::free(asoc_items[i].classes);
                    std::memmove(&asoc_items[i], &asoc_items[i + 1],
                                 sizeof(AsocItem) * (size_t)(asoc_item_count - i - 1));
                    --asoc_item_count;
                    break;
                }
            asoc_links_drop_id(id, n);
            ent_redraw(n);
        }
        asoc_vars_prune();
        asoc_eq_index_build();
        asoc_regen(4);
        bool any = false;
        for (int i = 0; i < asoc_item_count; ++i) any |= asoc_items[i].kind != ASOC_ITEM_DIM;
        int store = any ? asoc_dim_stage() : 1;
        asoc_mark(2);
        if (store) {
            asoc_group_save(1);
            drw_modified = 1;
        } else {
            // Back to the members as they were: the old ones carry their
            // tuple once more, every other entity loses it.
            for (EntityNode* n = ent_list_tail; n; n = n->newer)
                if (tuple_of(n, id) >= 0) asoc_links_drop_id(id, n);
            for (size_t k = 0; k < old_members.size(); ++k) {
                EntityNode* n = old_members[k];
                if (n->list != ENT_LIST_MAIN) continue;
                int16_t tuple[4] = {ASOC_KIND_GROUP, (int16_t)id, 2, old_items[k]};
                asoc_links_append(ASOC_TUPLE, tuple, n);
            }
            (void)g;
            ++ent_undo_step;
        }
        draw_members_again();
        hide_again(hidden);
        free_work();
        redraw_view();
    }
    asoc_mark(3);
}
