// The corner commands' pick cycle: the two entities with their keep
// switches, the sizes with their remembered defaults, and the resolution of
// the corner before it is built and stored.
#include <cmath>
#include <cstring>
#include <utility>

#include "command/inp_measure.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_corner.h"
#include "draft2d/edit/ed_pieces.h"
#include "model2d/ent_store.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/inp_state.h"

using namespace ed_input;

namespace {

enum { PICK_FIRST, PICK_FIRST_KEPT, PICK_SECOND, PICK_SECOND_KEPT };

const int kPrompts[3][4] = {{MSG(2789), MSG(2790), MSG(2791), MSG(2792)},
                            {MSG(2797), MSG(2798), MSG(2799), MSG(2800)},
                            {MSG(2802), MSG(2803), MSG(2804), MSG(2805)}};

int chamfer_variant;

enum Outcome { TAKEN, RESTART, ENDED };

// The picked sides are shown as marks in the temporary colour, as the
// editing commands show a picked edge, from the pick until the corner is
// built or the picks start again.
enum { MARK_SIDE_FIRST = 32005 };

void mark_side(int which, const CornerSide& s)
{
    if (s.is_arc) {
        double a[5] = {s.arc.cx, s.arc.cy, s.arc.r, s.arc.a0, s.arc.a1};
        ed_mark_picked(MARK_SIDE_FIRST + which, a, 1);
    } else {
        double v[4] = {s.seg.x1, s.seg.y1, s.seg.x2, s.seg.y2};
        ed_mark_picked(MARK_SIDE_FIRST + which, v, 0);
    }
}

// The marks go and the picked entities are drawn whole again: the pick
// preview may have drawn over a mark meanwhile.
void unmark_sides(CornerRequest* rq)
{
    for (int k = 0; k < 2; ++k) {
        if (scr_mark_delete(MARK_SIDE_FIRST + k) != 0) continue;
        EntityNode* n = rq->s[k].node;
        if (n && n->list == ENT_LIST_MAIN) scr_cache_replay(SCR_REPLAY_OWN, n);
    }
}

// The side of an entity picked at (px, py): a line by its segment, an arc.
void take_side(CornerSide* s, EntityNode* node, double px, double py, const double* seg, int seg_no)
{
    s->node = node;
    s->px = px, s->py = py;
    s->is_arc = (node->type & ENT_TYPE_MASK) == ENT_ARC;
    if (s->is_arc) {
        double r[5];
        ent_get_reals(node, r, 5);
        s->arc = {r[0], r[1], r[2], r[3], r[4]};
        s->seg_no = 1;
    } else {
        s->seg = {seg[0], seg[1], seg[2], seg[3]};
        s->seg_no = seg_no;
    }
}

// One entity with its keep switch; the first pick tries the corner sector
// first, which takes both entities (other filled, *both set).
Outcome pick_side(int mode, int which, CornerSide* s, CornerSide* other = nullptr, bool* both = nullptr)
{
    const int* prompts = kPrompts[mode == 1 ? 0 : mode == 2 ? 1 : 2];
    int32_t kinds = mode == 2 ? ED_KIND_LINES : ED_KIND_LINES | ED_KIND_ARCS;
    bool sector = other != nullptr;
    for (;;) {
        int msg = prompts[2 * which + (s->keep ? 1 : 0)];
        EntityNode* node = nullptr;
        double px = 0, py = 0;
        inp_switch_allowed = 1;
        inp_sector_mode = sector ? 1 : 0;
        int ok = ed_pick_one(msg, kinds, &node, &px, &py);
        inp_sector_mode = 0;
        inp_switch_allowed = 0;
        if (took_switch()) {
            s->keep ^= 1;
            sector = false;
            continue;
        }
        if (!ok) return stepped_back() ? RESTART : ENDED;
        EntityNode* first = sector ? inp_sector_node : nullptr;
        if (first && (first->type & ENT_TYPE_MASK) != ENT_LINE && (first->type & ENT_TYPE_MASK) != ENT_ARC) first = nullptr;
        if (first && mode == 2 && (first->type & ENT_TYPE_MASK) != ENT_LINE) first = nullptr;
        take_side(s, node, px, py, inp_picked_segment, inp_picked_segment_index);
        if (first) {
            take_side(other, first, px, py, inp_sector_segment, inp_sector_segment_index);
            *both = true;
        }
        return TAKEN;
    }
}

bool size_ok(double v) { return std::isfinite(v) && v >= sol_tol_dist && v <= 100000.0; }

Outcome ask_sizes(int mode, CornerRequest* rq)
{
    bool two_arcs = rq->s[0].is_arc && rq->s[1].is_arc;
    for (;;) {
        double v[2] = {rq->sizes[0], rq->sizes[1]};
        int msg;
        if (mode == 1) msg = !two_arcs ? MSG(2806) : rq->variant ? MSG(2807) : MSG(2808);
        else msg = rq->variant ? MSG(2810) : MSG(2809);
        inp_switch_allowed = (mode == 2 || two_arcs) ? 1 : 0;
        read_reals(msg, mode == 1 ? 1 : 2, v);
        inp_switch_allowed = 0;
        if (took_switch()) {
            rq->variant ^= 1;
            continue;
        }
        if (!sys_go_on) return stepped_back() ? RESTART : ENDED;
        bool ok = size_ok(v[0]);
        if (mode == 2) ok = ok && (rq->variant ? std::isfinite(v[1]) && v[1] >= -360.0 && v[1] <= 360.0 : size_ok(v[1]));
        if (!ok) {
            if (!refuse(MSG(3995))) return ENDED;
            continue;
        }
        rq->sizes[0] = v[0];
        if (mode == 2) rq->sizes[1] = v[1];
        return TAKEN;
    }
}

}  // namespace

static int corner_pick(int mode, CornerRequest* rq)
{
    for (;;) {
        unmark_sides(rq);
        sys_go_on = 1;
        for (CornerSide& s : rq->s) s.keep = 0, s.node = nullptr;
        bool both = false;
        Outcome o = pick_side(mode, 0, &rq->s[0], &rq->s[1], &both);
        if (o == ENDED) return sys_go_on = 0, 0;
        if (o == RESTART) continue;
        mark_side(0, rq->s[0]);
        if (both) mark_side(1, rq->s[1]);
        else o = pick_side(mode, 1, &rq->s[1]);
        if (o == ENDED) return sys_go_on = 0, 0;
        if (o == RESTART) continue;
        if (!both) {
            // The pick's own preview may have drawn over the first mark.
            if (scr_mark_delete(MARK_SIDE_FIRST) == 0) mark_side(0, rq->s[0]);
            mark_side(1, rq->s[1]);
        }
        if (mode != 3) {
            o = ask_sizes(mode, rq);
            if (o == ENDED) return sys_go_on = 0, 0;
            if (o == RESTART) continue;
        }
        if (mode == 3 && rq->s[0].keep && rq->s[1].keep && !rq->s[0].is_arc && !rq->s[1].is_arc) {
            if (!refuse(MSG(2813))) return sys_go_on = 0, 0;
            continue;
        }
        if (rq->s[0].is_arc && !rq->s[1].is_arc) std::swap(rq->s[0], rq->s[1]);
        sys_go_on = 1;
        // The marks lie over the sides: they go before the corner replaces them.
        unmark_sides(rq);
        return ed_corner_sides(rq, mode == 1 ? rq->sizes[0] : 0.0) ? 1 : 0;
    }
}

int ed_corner_pick(int mode, CornerRequest* rq)
{
    int crossing = corner_pick(mode, rq);
    unmark_sides(rq);
    return crossing;
}

void ed_corner(int mode)
{
    static bool sized = false;
    if (!sized) {
        double v = drw_header[DRW_HDR_UNITS] != 0 ? 1.0 : 0.1;
        ed_fillet_sizes[0] = ed_fillet_sizes[1] = ed_chamfer_sizes[0] = ed_chamfer_sizes[1] = v;
        sized = true;
    }
    const int fail = mode == 1 ? MSG(2812) : mode == 2 ? MSG(2811) : MSG(2813);
    double* store = mode == 1 ? ed_fillet_sizes : ed_chamfer_sizes;
    ++ent_undo_step;
    for (;;) {
        CornerRequest rq;
        std::memset(&rq, 0, sizeof rq);
        if (mode != 3) rq.sizes[0] = store[0], rq.sizes[1] = store[1];
        if (mode == 2) rq.variant = chamfer_variant;
        int crossing = ed_corner_pick(mode, &rq);
        if (!sys_go_on) return;
        if (mode != 3) store[0] = rq.sizes[0], store[1] = rq.sizes[1];
        if (mode == 2) chamfer_variant = rq.variant;
        int built = crossing && (mode == 2 ? ed_corner_chamfer(&rq) : ed_corner_fillet(&rq, mode));
        if (!built) {
            if (!refuse(fail)) return;
            continue;
        }
        ed_corner_store(mode == 1 ? 1 : mode == 2 ? 2 : 3, &rq);
    }
}
