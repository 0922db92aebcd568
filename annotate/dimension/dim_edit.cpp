/*
 * Lets the user pick stored dimensions one after another and has the matching linear, radius or
 * diameter creator place them again. pick_dimension reduces the input flags to one result, and
 * fill_params turns the stored record into the parameters the creator runs with. One parameter
 * block lives through the whole command, so a chain reference in it can pass from one run to the
 * next. The counter run carries the state: 0 for single edits, 1 for the first dimension of a
 * sequence, 2 and up for those that follow.
 */
#include "annotate/dimension/dim_edit.h"

#include <cstring>
#include <memory>

#include "annotate/dimension/dim_entity.h"
#include "annotate/dimension/dim_linear.h"
#include "annotate/dimension/dim_radius.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"

namespace {

// The kind as the editor takes it: -9 and -10 count as -2 and -3; hidden
// and other kinds stay as they are (and are refused).
int edit_kind(int code) { return code == -9 || code == -10 ? code + 7 : code; }

// Fills the parameters from the stored dimension.
void fill_params(DimRegenParams* p, const EntityRecord& e, EntityNode* node, int kind)
{
    int len = e.n_text < 0 ? 0 : e.n_text > DIM_TEXT_MAX ? (int)DIM_TEXT_MAX : e.n_text;
    // The block is reused from run to run, so the text is zeroed first; otherwise the tail of a
    // longer earlier text would stay behind the new one.
    std::memset(p->text, 0, sizeof p->text);
    std::memcpy(p->text, e.text, (size_t)len);
    p->text_len = len;
    p->text_lines = e.ints[1] == 3 ? 3 : 1;
    int lines = p->text_lines;
    // The element reals begin behind the base points of the lines: at 7 + 2 = 9 with one line, at
    // 7 + 6 = 13 with three.
    int rp = 7 + 2 * lines, segs = 0;
    bool circle = false;
    // The last int is the kind code, so the walk stops before it. A polyline's point count takes
    // an int of its own, and rp has to advance over unused elements too, or later ones would be
    // read from the wrong reals.
    for (int k = 4; k < e.n_ints - 1; ++k) {
        int code = e.ints[k], count = 0;
        if (code == DIM_EL_POLYLINE && k + 1 < e.n_ints - 1) count = e.ints[++k];
        int n = ed_dim_element_reals(code, count);
        if (rp + n > e.n_reals) break;
        const double* r = e.reals + rp;
        // The start points of the first two segments are taken as the measured points. geom[2] and
        // geom[3] are not written here, which lets the chain reference survive into the next run.
        if (code == DIM_EL_SEGMENT && (kind == DIM_HORIZONTAL || kind == DIM_VERTICAL) && segs < 2) {
            p->geom[segs == 0 ? DIM_P1X : DIM_P2X] = r[0];
            p->geom[segs == 0 ? DIM_P1Y : DIM_P2Y] = r[1];
            ++segs;
        }
        if (code == DIM_EL_CIRCLE && !circle && (kind == DIM_RADIUS || kind == DIM_DIAMETER)) {
            p->geom[0] = r[0], p->geom[1] = r[1], p->geom[2] = r[2], p->geom[3] = 0, p->geom[4] = 360;
            circle = true;
        }
        rp += n;
    }
    p->colour = node->colour, p->line_type = node->line_type, p->level = node->level;
    p->node = node;
    // regenerate and text_mode at 1 together with a node make dim_store put the record back into
    // that node instead of adding an entity.
    p->regenerate = 1;
    p->own_colour = 1;
    p->text_mode = 1;
}

enum Pick { PICKED, SWITCHED, ENTER, BACK, LEAVE };

// Limits the selection to dimensions for this one pick and translates the input flags into a Pick.
// A pick that ends normally without an entity also comes back as ENTER.
Pick pick_dimension(int prompt, bool switch_allowed, bool enter_ends, EntityNode** node)
{
    int32_t kept = ent_sel_kinds;
    ent_sel_kinds = 1 << (ENT_DIMENSION - 1);
    inp_switch_allowed = switch_allowed ? 1 : 0;
    inp_enter_ends = enter_ends ? 1 : 0;
    int result = 0;
    double rect[4], px = 0, py = 0;
    uint8_t flag = 1;
    sys_go_on = 1;
    *node = nullptr;
    inp_pick_entity(msg_text(prompt), 0, &flag, &result, rect, &px, &py, node);
    ent_sel_kinds = kept;
    inp_switch_allowed = 0;
    Pick out;
    // The input reports Enter by turning inp_enter_ends from 1 to 2. This is tested first, so that
    // Enter wins whatever sys_go_on says.
    if (inp_enter_ends == 2) out = ENTER;
    else if (sys_go_on) out = result == 1 && *node ? PICKED : ENTER;
    else if (inp_switch_hit) out = SWITCHED;
    else if (inp_back && !inp_break) out = BACK;
    else out = LEAVE;
    inp_enter_ends = 0;
    inp_switch_hit = 0;
    // Any result but LEAVE clears the stop, so the caller can ask again at once.
    if (out != LEAVE) sys_go_on = 1, inp_back = 0;
    return out;
}

void refuse(int msg)
{
    dlg_message(msg_text(msg), 1);
    sys_go_on = 1;
    inp_back = 0;
}

}  // namespace

void dim_edit()
{
    // dim_store and the loop below both change ent_true_colour, so the caller's value is kept for
    // the end.
    uint8_t kept_true = ent_true_colour;
    std::unique_ptr<DimRegenParams> hold(new DimRegenParams());
    DimRegenParams* p = hold.get();
    std::memset(p, 0, sizeof *p);
    p->own_colour = 1;
    int run = 0, variant = 0;
    for (;;) {
        EntityNode* node = nullptr;
        Pick got;
        if (run == 0) {
            got = pick_dimension(MSG(2732), true, false, &node);
            if (got == SWITCHED) {
                static const int items[4] = {MSG(2738), MSG(2735), MSG(2736), MSG(2737)};
                sys_go_on = 1;
                int c = ngmenu1(3, 1, items);
                if (!sys_go_on) {
                    if (inp_break) break;
                    sys_go_on = 1, inp_back = 0;
                    continue;
                }
                c -= '0';
                // The menu answers with a digit character, and the first two choices are crossed:
                // '1' gives variant 2, '2' gives variant 1, '3' stays 3, and the rest give 0.
                variant = c == 1 ? 2 : c == 2 ? 1 : c == 3 ? 3 : 0;
                run = 1;
                continue;
            }
            if (got == ENTER || got == BACK) continue;
        } else if (run == 1) {
            got = pick_dimension(MSG(2734), false, false, &node);
            if (got == BACK) {
                // Going back to single edits drops the chain reference and its mode, so that the
                // next run does not continue the abandoned sequence.
                run = 0;
                p->geom[DIM_REFX] = p->geom[DIM_REFY] = 0;
                p->chain_mode = 0;
                continue;
            }
            if (got == ENTER) continue;
        } else {
            // From the second dimension on, Enter or a step back ends the sequence but not the
            // command.
            got = pick_dimension(MSG(2739), false, true, &node);
            if (got == ENTER || got == BACK) {
                run = 0;
                p->geom[DIM_REFX] = p->geom[DIM_REFY] = 0;
                p->chain_mode = 0;
                continue;
            }
        }
        if (got == LEAVE) break;
        EntityRecord e;
        ent_get(&e, node);
        int kind = edit_kind(e.n_ints > 0 ? e.ints[e.n_ints - 1] : 0);
        if (run == 1 && kind != DIM_HORIZONTAL && kind != DIM_VERTICAL) {
            refuse(MSG(2733));
            continue;
        }
        if (kind != DIM_HORIZONTAL && kind != DIM_VERTICAL && kind != DIM_RADIUS && kind != DIM_DIAMETER) {
            refuse(MSG(3426));
            continue;
        }
        // The old picture goes before the creator shows the new one. Both early exits below
        // therefore draw the entity again.
        scr_cache_replay(SCR_REPLAY_ERASE, node);
        fill_params(p, e, node, kind);
        p->run_count = run;
        dim_edit_back = 0;
        inp_break = 0;
        switch (kind) {
        case DIM_HORIZONTAL: dim_horizontal(variant, 8, p); break;
        case DIM_VERTICAL: dim_vertical(variant, 8, p); break;
        case DIM_RADIUS: dim_radius(8, p); break;
        default: dim_diameter(8, p); break;
        }
        ent_true_colour = 1;
        if (dim_edit_back) {
            // A step back at the position: the entity is shown again, and
            // the editor starts over with single edits.
            ent_draw_cache(node);
            sys_go_on = 1, inp_back = 0;
            run = 0;
            continue;
        }
        if (inp_break) {
            ent_draw_cache(node);
            break;
        }
        // Single edits stay at 0; a sequence counts 1, 2, 3, and the creator sees the number as
        // run_count.
        if (run) ++run;
    }
    ent_true_colour = kept_true;
}
