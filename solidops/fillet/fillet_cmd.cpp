// Commands 360 (round) and 361 (chamfer): edges of one combined solid
// picked in the 3D view, the size and colour asked for, the tool body built
// along the picked edges and joined to the solid by the Boolean; again and
// again until the user cancels.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command/cmd_loop.h"
#include "command/lev_dialogs.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_cmd.h"
#include "solidops/fillet/fillet.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

// Outlives the command, so the next round or chamfer starts from the size last accepted; both
// variants share it.
double fillet_last_size;
int32_t fillet_size_set;

namespace {

enum { KEY_ENTER = 13, KEY_LINE = 10, KEY_ESC = 27, KEY_SPACE = 32, KEY_DELETE = 127 };

void show(const char* text) { sol_host.message ? sol_host.message(text, 0) : (void)dlg_message(text, 0); }

}  // namespace

// Most codes put their reason behind a lead sentence chosen by variant; 3, 4, 5 and 9 use texts
// that stand without it. An unlisted code gives the lead alone. Long texts are cut to size.
void fillet_reason_text(char* out, int size, int variant, int code)
{
    const char* lead = msg_text(variant ? MSG(6620) : MSG(6619));
    auto with = [&](int m) { snprintf(out, (size_t)size, "%s %s", lead, msg_text(m)); };
    switch (code) {
    case 1: with(MSG(6625)); break;
    case 2: with(MSG(6626)); break;
    case 3: snprintf(out, (size_t)size, "%s", msg_text(MSG(6627))); break;
    case 4: snprintf(out, (size_t)size, "%s %s", msg_text(MSG(6628)), msg_text(MSG(6633))); break;
    case 5: snprintf(out, (size_t)size, "%s", msg_text(MSG(6629))); break;
    case 6: with(MSG(6630)); break;
    case 8: with(MSG(6636)); break;
    case 9: snprintf(out, (size_t)size, "%s", msg_text(MSG(6657))); break;
    default: snprintf(out, (size_t)size, "%s ", lead); break;
    }
}

// Returns 1 when nothing usable is under the pointer. The index is checked against the present
// edge list before it is used to fetch the two vertices.
int fillet_add_edge(FilletWork* work)
{
    SolidRecord* s = sol_hover.solid;
    if (!s || sol_hover.edge_index < 0 || !s->edges || sol_hover.edge_index >= s->edges->n_edges) return 1;
    const EdgePair& e = s->edges->edges[sol_hover.edge_index];
    return fillet_add_edge_at(work, s, e.from_vertex, e.to_vertex);
}

// Builds a separate mesh record holding the chain's points as a polyline, so that the picked edges
// can be highlighted without touching the target's own mesh. If memory runs out the chain stays
// picked but has no marker.
void fillet_chain_marker(FilletWork* work)
{
    FilletChain* c = work->last_chain;
    SolidRecord* t = work->target;
    if (!c || !t) return;
    SolidRecord* m = sol_record_new();
    if (!m) return;
    // A chain of n edges has n + 1 points: three edges need four.
    int n = 1;
    for (FilletChainNode* k = c->first_node; k; k = k->next) n++;
    m->vertices = (Point3D*)malloc(sizeof(Point3D) * (size_t)n);
    m->vertex_marks = (uint8_t*)malloc((size_t)n);
    m->faces = mesh_face_head_new();
    if (!m->vertices || !m->vertex_marks || !m->faces) {
        sol_free_geometry(m, 1);
        free(m);
        return;
    }
    int i = 0;
    // Each node gives its starting vertex and the last node adds its far end, so the nodes must be
    // linked in walking order with vertex_b of one meeting vertex_a of the next.
    for (FilletChainNode* k = c->first_node; k; k = k->next) m->vertices[i++] = t->vertices[k->vertex_a];
    m->vertices[i] = t->vertices[c->last_node->vertex_b];
    memset(m->vertex_marks, 1, (size_t)n);
    m->vertex_count = n;
    m->kind = SOL_KIND_MESH;
    m->colour = 1;
    m->edit_flags = 0;
    // The points are copied as the target stores them, so the marker needs the target's placement
    // to lie over the edges.
    m->placement = t->placement;
    if (t->frame_points && t->frame_point_count >= 8) {
        m->frame_points = (Point3D*)malloc(8 * sizeof(Point3D));
        if (m->frame_points) {
            memcpy(m->frame_points, t->frame_points, 8 * sizeof(Point3D));
            m->frame_point_count = 8;
        }
    }
    sol_insert(m, 1);
    m->root_id = m->id;
    m->root = m;
    // Marked, so that the draw shows it in the highlight pen.
    m->state_flags |= SOL_ST_PICKED_PART;
    sol_project(m);
    sol_build_edge_list(m);
    sol_update_display(m);
    v3d_draw_solid(m);
    c->marker = m;
}

// Runs until the picks are accepted or the user leaves. The caller learns which from the globals:
// sys_go_on still set means accepted chains, otherwise inp_break or inp_back tells the way out.
void fillet_pick_edges(FilletWork* work)
{
    // Matches neither 0 nor 1, so the first pass prints a prompt; later it is reprinted only when
    // the picks go from none to some or back.
    int shown_for = -1;
    for (;;) {
        int has = work->chain_count > 0 ? 1 : 0;
        if (has != shown_for) {
            scr_prompt_clear();
            prompt_print(msg_text(has ? (work->variant ? MSG(6624) : MSG(6623)) : (work->variant ? MSG(6622) : MSG(6621))));
            shown_for = has;
        }
        int x, y, key;
        v3d_get_pointer(&x, &y, &key, HOVER_EDGE);
        if (key == KEY_ENTER || key == KEY_LINE) {
            if (!work->chain_count) {
                sol_beep();
                continue;
            }
            // Chains that cannot be ordered do not end the picking; the user may delete some or
            // add others.
            if (fillet_order_chains(work) != 0) {
                show(msg_text(MSG(6632)));
                if (!sys_go_on) break;
                continue;
            }
            break;
        }
        if (key == KEY_ESC) {
            sys_go_on = 0;
            inp_break = 1;
            break;
        }
        if (key == KEY_SPACE) {
            if (!sol_hover.solid || sol_hover.edge_index < 0) {
                show(msg_text(MSG(4149)));
                if (!sys_go_on) break;
                continue;
            }
            int code = fillet_add_edge(work);
            // Cleared only after fillet_add_edge, which reads the hovered solid and edge.
            sol_hover_clear();
            if (code == 0) {
                fillet_chain_marker(work);
                work->chain_count++;
                // The first chain settles the target, so its display is altered here once and
                // restored when the last chain goes or the loop ends.
                if (work->chain_count == 1) {
                    work->target->display_flags |= SOL_DSP_SUPPRESS_B;
                    sol_suppress_selected(1);
                }
            } else {
                char text[400];
                // The listed codes have a reason text of their own; any other gets a beep as well,
                // since its message is only the lead.
                if (code != 1 && code != 2 && code != 3 && code != 4 && code != 5 && code != 6 && code != 8 &&
                    code != 9)
                    sol_beep();
                fillet_reason_text(text, sizeof text, work->variant, code);
                show(text);
                if (!sys_go_on) break;
            }
            continue;
        }
        // Takes back the newest chain. With nothing picked the same key means a step back out of
        // the command.
        if (key == KEY_DELETE) {
            if (!work->chain_count) {
                sys_go_on = 0;
                inp_back = 1;
                break;
            }
            FilletChain* last = work->last_chain;
            work->last_chain = last->prev;
            if (work->last_chain) work->last_chain->next = nullptr;
            else work->first_chain = nullptr;
            fillet_chain_free(last);
            work->chain_count--;
            // With no chains left the target is let go, so the next pick may be on another solid.
            // Its display flag has to be cleared before the pointer is.
            if (!work->chain_count) {
                sol_suppress_selected(0);
                if (work->target) work->target->display_flags &= ~SOL_DSP_SUPPRESS_B;
                fillet_drop_index(work);
                work->first_chain = work->last_chain = nullptr;
                work->flags = 0;
                work->target = nullptr;
            }
            v3d_redraw(1, 1);
            continue;
        }
        // Other control keys end the command too, but the key is kept in inp_pending_key for
        // whoever reads input next. Enter, line feed and Esc were dealt with above.
        if (key > 0 && key < 32) {
            sys_go_on = 0;
            inp_break = 1;
            inp_pending_key = (uint8_t)key;
            break;
        }
        if (key & 0x80) {
            cmd_run_hot_key(key);
            if (!sys_go_on) break;
            continue;
        }
        // A key of 0 is passed over silently.
        if (key) sol_beep();
    }
    // Reached from every way out of the loop. The markers stay when the picks are accepted, so
    // they are still visible behind the size dialog; fillet_cmd removes them after it.
    sol_suppress_selected(0);
    if (work->target) work->target->display_flags &= ~SOL_DSP_SUPPRESS_B;
    if (!sys_go_on) fillet_remove_markers(work);
}

// Reads the size off an existing solid of the wanted kind by letting the user pick one. Returns -1
// if the list has none, otherwise 0, even if the pick was cancelled and text is unchanged. text
// must hold 64 characters.
int fillet_take_size(char* text, int variant)
{
    int wanted = variant ? SOL_KIND_ROUNDING + 1 : SOL_KIND_ROUNDING;
    bool any = false;
    // Narrows the pick to the wanted kind by swapping PICKABLE for EXCLUDED on the others. Solids
    // that were not pickable get no mark, so give_back does not make them pickable.
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->kind == wanted) any = true;
        else if (s->display_flags & SOL_DSP_PICKABLE)
            s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_EXCLUDED;
    auto give_back = [] {
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->display_flags & SOL_DSP_EXCLUDED)
                s->display_flags = (s->display_flags & ~SOL_DSP_EXCLUDED) | SOL_DSP_PICKABLE;
    };
    // The flags are already swapped at this point, so this early return has to restore them as
    // well.
    if (!any) {
        give_back();
        return -1;
    }
    XDrawableRec *saved_drawable = nullptr, *saved_window = nullptr;
    // The dialogs are put away so the drawing can be picked in; the saved drawable and window go
    // back in the matching call below.
    dlg_hide_all(0, &saved_drawable, &saved_window);
    win_set_drawable(drawing_area_window);
    SolidRecord* s = nullptr;
    sol_pick(msg_text(variant ? MSG(6663) : MSG(6662)), &s, 0, 0);
    if (sys_go_on && s) snprintf(text, 64, "%g", s->profile_params.extent);
    give_back();
    scr_prompt_clear();
    dlg_hide_all(1, &saved_drawable, &saved_window);
    return 0;
}

// size and colour are written only when OK passes the check; on back or cancel the caller's values
// stand.
void fillet_size_dialog(int variant, double* size, int show_colour, int* colour)
{
    using namespace ed_input;
    char t[DLG_TEXT_SIZE];
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    snprintf(t, sizeof t, "%g", *size);
    int field = dlg_add_field(&f, msg_text(variant ? MSG(6136) : MSG(6135)), t, 22, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    // The row holds the colour button only where the colour is asked.
    const int row = show_colour ? 3 : 2;
    int measure = dlg_add_button(&f, 3, msg_text(MSG(4921)), "", 0, 0, row, 1, 0, -1);
    int take = dlg_add_button(&f, 3, msg_text(MSG(4927)), "", 0, 0, row, 2, 0, -1);
    // Colours outside 1 to 9 start as 1, so a target of colour 12 shows 1.
    int chosen = *colour >= 1 && *colour <= 9 ? *colour : 1;
    int colour_button = -1, sample = -1;
    if (show_colour) {
        colour_button = dlg_add_button(&f, 3, msg_text(variant ? MSG(6635) : MSG(6142)), "", 0, 0, 3, 3, 0, -1);
        sample = dlg_add_sample(&f, 1, chosen, -1);
        dlg_attach_label(&f, sample, colour_button);
    }
    DialogButtons b = add_ok_back_cancel(&f, 0);
    // Holds the last value that passed the check, apart from the caller's size until OK.
    double accepted = *size;
    char fired_text[DLG_TEXT_SIZE] = "";
    auto check = [&](int fired, int advance) {
        char text[DLG_TEXT_SIZE];
        // The text returned by dlg_run belongs to the item that fired, so it is passed on only if
        // that item was the size field.
        snprintf(text, sizeof text, "%s", fired == field ? fired_text : "");
        double v = accepted;
        int ok = dlg_check_real_field(f, fired, field, msg_text(variant ? MSG(6136) : MSG(6135)), &v,
                                      msg_text(MSG(4923)), text, 2 * geo_tol_coarse, 0, 1, advance, 1);
        if (ok) accepted = v;
        return ok;
    };
    auto set_field = [&](const char* text) { dlg_add_field(&f, nullptr, text, 0, 0, 0, 0, 0, field); };
    int run = 2, item, value;
    while (dlg_run(&run, f, &item, &value, fired_text)) {
        if (run != 1) continue;
        bool fired = value != -1;
        if (left_dialog(b, item, fired, &run)) continue;
        if (fired && item == colour_button) {
            int c = lev_choose_colour();
            if (sys_go_on && c > 0) {
                chosen = c;
                dlg_add_sample(&f, 1, c, sample);
            }
            // A cancelled colour choice or pick must end only itself, so the flags are reset and
            // the dialog carries on.
            sys_go_on = 1;
            inp_break = inp_back = 0;
        } else if (fired && item == measure) {
            char text[DLG_TEXT_SIZE] = "";
            dlg_pick_distance(text);
            if (sys_go_on && text[0]) set_field(text);
            sys_go_on = 1;
            inp_break = inp_back = 0;
        } else if (fired && item == take) {
            char text[DLG_TEXT_SIZE] = "";
            // -1 means there is no solid of this kind to take a size from, which gets a message; a
            // cancelled pick just leaves the field alone.
            if (fillet_take_size(text, variant) == -1) dlg_message(msg_text(MSG(6137)), 0);
            else if (sys_go_on && text[0]) set_field(text);
            sys_go_on = 1;
            inp_break = inp_back = 0;
        } else if (fired && item == field) {
            // A good value moves the focus on to OK; a bad one leaves it where it was.
            if (check(item, 0)) dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
        } else if (fired && item == b.ok) {
            if (check(item, 0) && sys_go_on) {
                *size = accepted;
                *colour = chosen;
                // The continue skips the cancel check, and the loop ends through dlg_run with run
                // at 0.
                run = 0;
                continue;
            }
            sys_go_on = 1;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}

// Each pass picks edges, asks for the size, builds the tool and joins it, on a fresh zeroed work
// record. The loop ends when sys_go_on is cleared; stepping back from the dialog sets it again and
// starts a new pick.
void fillet_cmd(int variant)
{
    // The first use in a session sets 0.25 for inch drawings and 5.0 otherwise; afterwards the
    // last accepted size is kept.
    if (!fillet_size_set) {
        fillet_last_size = drw_is_inch() ? 0.25 : 5.0;
        fillet_size_set = 1;
    }
    sys_go_on = 1;
    while (sys_go_on) {
        // Kept so that a pass which joins nothing does not leave the drawing marked as changed,
        // although markers were inserted and removed.
        int32_t modified = drw_modified;
        FilletWork* work = (FilletWork*)calloc(1, sizeof(FilletWork));
        if (!work) return;
        work->variant = variant;
        bool done = false;
        fillet_pick_edges(work);
        if (sys_go_on) {
            double size = fillet_last_size;
            int colour = work->target ? work->target->colour : 1;
            fillet_size_dialog(variant, &size, 1, &colour);
            // Done before the dialog's outcome is looked at, so the markers go on OK, back and
            // cancel alike.
            fillet_remove_markers(work);
            if (!sys_go_on && inp_back) {
                inp_back = 0;
                sys_go_on = 1;
            } else if (sys_go_on) {
                fillet_last_size = size;
                work->size = size;
                work->colour = colour;
                work->error = 0;
                fillet_end_faces(work);
                if (fillet_build_tool(work) == 0) {
                    fillet_store_geometry(work);
                    fillet_drop_index(work);
                    fillet_store_refs(work);
                    // The undo step is opened and the tool recorded as created before the Boolean
                    // runs, so both belong to the same step. sol_undo_open returns to 0 on success
                    // and failure alike.
                    sol_undo_step++;
                    sol_undo_open = sol_undo_step;
                    sol_undo_record(1, UNDO_CREATED, work->tool);
                    BoolToolWork bw = {work->flags, work->convexity, work->ref_point, work->tool, work->target};
                    if (bool_apply_tool(&bw) != 0) {
                        // Selects the fourth message and, being nonzero, leads to the tool being
                        // discarded below.
                        work->error = 3;
                        sol_undo_record(4, 0, nullptr);
                    } else {
                        done = true;
                        ent_undo_step++;
                    }
                    sol_undo_open = 0;
                }
                if (work->error) {
                    static const int messages[] = {0, MSG(6631), MSG(6656), MSG(6658), MSG(6659), MSG(6631)};
                    // Errors above 5 use entry 1, so 7 shows the same text as 1.
                    dlg_message(msg_text(messages[work->error <= 5 ? work->error : 1]), 0);
                    fillet_discard_tool(work);
                    if (!sys_go_on && inp_back) {
                        inp_back = 0;
                        sys_go_on = 1;
                    } else if (sys_go_on) {
                        inp_back = 0;
                    }
                }
            }
        }
        // Runs on every pass, including those where the index was already dropped after the build,
        // and before the work record that holds it is freed.
        fillet_drop_index(work);
        fillet_work_free(work);
        v3d_redraw(1, 1);
        if (!done) drw_modified = modified;
    }
}
