/*
 * Runs the mirror command as a loop over numbered steps: axis, keep or replace, factor, selection.
 * Stepping back returns to the step before, and any other end of input leaves the loop. After a
 * selection is stored the loop stays at the last step, so further selections use the same axis and
 * factor. ed_mirror_entity does the storing for one selected node and can be called without the
 * dialogue.
 */
#include "draft2d/edit/ed_mirror.h"

#include <cstring>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_copy.h"
#include "draft2d/edit/ed_pieces.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"

using namespace ed_input;

int ed_mirror_keep = 1;

namespace {

enum { OWNER_SELECTION = 6101, OWNER_MEMBERS = 6102, MARK_AXIS = 32005 };

// The axis from two points; 0 when the input ended.
int axis_from_points(Seg2* axis)
{
    for (;;) {
        double a[2], b[2];
        get_point(MSG(871), 1, &a[0], &a[1]);
        if (!sys_go_on) return 0;
        for (;;) {
            // The hold is off only while the second point is asked for. It is put back before
            // sys_go_on is tested, so each way out leaves it as it was.
            uint8_t kept_hold = inp_constraint_hold;
            inp_constraint_hold = 0;
            scr_set_ref_point(a[0], a[1]);
            inp_last_point[0] = a[0], inp_last_point[1] = a[1];
            inp_rubber_line(1);
            get_point(MSG(872), 1, &b[0], &b[1]);
            inp_rubber_line(0);
            inp_constraint_hold = kept_hold;
            if (!sys_go_on) break;
            // Two points this close give the axis no usable direction. The first point is kept,
            // and only the second is asked for again.
            if (geo_dist_sq(a[0], a[1], b[0], b[1]) < geo_tol_point) {
                scr_beep();
                if (!refuse(MSG(873))) return 0;
                continue;
            }
            *axis = {a[0], a[1], b[0], b[1]};
            return 1;
        }
        // Stepping back from the second point asks for the first again; any other end gives up the
        // axis.
        if (!stepped_back()) return 0;
    }
}

}  // namespace

int ed_mirror_factor_ok(double k)
{
    // A factor near 0 would flatten the entities onto the axis, and 1 would leave them where they
    // are. NaN fails the comparisons here and the range test below, so it is refused too.
    if (k > -0.01 && k < 0.01) return 0;
    if (k == 1.0) return 0;
    return k >= -1000 && k <= 1000;
}

void ed_mirror_entity(int keep, const Seg2* axis, EntityNode* node, double k)
{
    if (!node) return;
    // One shared record, filled anew for each member, so the function must not be entered again
    // while it runs.
    static EntityRecord work;
    std::vector<EntityNode*> run = ed_members_and_head(node, OWNER_MEMBERS);
    bool block = ent_is_head(node);
    for (size_t i = 0; i < run.size(); ++i) {
        ent_get(&work, run[i]);
        ed_ent_mirror(keep, axis, &work, k);
        bool head = block && i + 1 == run.size();
        if (head) ent_add(0, 0, &work);
        else ent_add(1, 1, &work);
    }
    // Deleted only after the loop, which still reads the members from the drawing.
    if (!keep) ent_delete(node, 0, 0);
}

void ed_mirror()
{
    Seg2 axis = {0, 0, 0, 0};
    double factor = -1.0;
    int step = 0;
    while (step >= 0) {
        if (step == 0) {
            scr_mark_delete(MARK_AXIS);
            EntityNode* line = nullptr;
            double px, py;
            inp_switch_allowed = 1;
            int picked = ed_pick_one(MSG(1757), ED_KIND_LINES, &line, &px, &py);
            inp_switch_allowed = 0;
            if (took_switch()) {
                if (!axis_from_points(&axis)) break;
            } else if (!picked) {
                break;
            } else {
                // The axis is the segment that was hit, not the point picked on it.
                axis = {inp_picked_segment[0], inp_picked_segment[1], inp_picked_segment[2], inp_picked_segment[3]};
            }
            double seg[4] = {axis.x1, axis.y1, axis.x2, axis.y2};
            ed_mark_segment(MARK_AXIS, seg, scr_temp_colour);
            step = 1;
        } else if (step == 1) {
            // Offers the last accepted answer, which outlives the command. The factor below is
            // offered as -1 each time.
            int v = ed_mirror_keep;
            read_ints(MSG(874), 1, &v);
            if (!sys_go_on) {
                step = stepped_back() ? 0 : -1;
                continue;
            }
            if (v != 0 && v != 1) {
                if (!refuse(MSG(875))) break;
                continue;
            }
            ed_mirror_keep = v;
            step = 2;
        } else if (step == 2) {
            double v = -1.0;
            read_reals(MSG(876), 1, &v);
            if (!sys_go_on) {
                step = stepped_back() ? 1 : -1;
                continue;
            }
            if (!ed_mirror_factor_ok(v)) {
                if (!refuse(MSG(877))) break;
                continue;
            }
            factor = v;
            step = 3;
        } else {
            ed_transform_select(MSG(878), factor == -1.0 ? 0x58FF : 0x487F);
            if (!sys_go_on) {
                step = stepped_back() ? 2 : -1;
                continue;
            }
            std::vector<EntityNode*> nodes = ed_take_selection(OWNER_SELECTION);
            // An empty selection asks again before the undo step is counted, so it leaves no empty
            // step behind.
            if (nodes.empty()) continue;
            ++ent_undo_step;
            // The axis mark is put back over what is drawn.
            scr_mark_show(MARK_AXIS, 0);
            for (EntityNode* n : nodes) {
                // Only kept sources are repainted; replaced ones are deleted by the call below.
                if (ed_mirror_keep) ent_repaint_cached(n, 1);
                ed_mirror_entity(ed_mirror_keep, &axis, n, factor);
            }
            scr_mark_show(MARK_AXIS, 1);
        }
    }
    // Every way out of the loop comes through here, so the axis mark does not outlive the command.
    scr_mark_delete(MARK_AXIS);
    ent_true_colour = 1;
}
