/*
 * Collects three points one stage at a time, with a marker for each of the first two, and turns
 * them into one ENT_ARC record. The centre, radius and angles come from geo_arc_3pts; the result
 * also goes into the shared last-radius and last-angle values that the commands in ed_circle.cpp
 * offer as defaults.
 */
#include "draft2d/draw/ed_arc3p.h"

#include <cmath>
#include <cstring>

#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_circle.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_pieces.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/inp_state.h"

double arc_last_end = 360.0;

using namespace ed_input;

void ed_arc_3points(int full)
{
    Pt2 p[3];
    int stage = 0;
    for (;;) {
        scr_set_pen(scr_temp_colour, 1);
        const int prompts[3] = {MSG(966), MSG(967), MSG(968)};
        get_point(prompts[stage], 1, &p[stage].x, &p[stage].y);
        // The second marker goes as soon as the third input returns, before its outcome is tested,
        // so stepping back to stage 1 finds it already gone.
        if (stage == 2) scr_mark_delete(32006);
        if (!sys_go_on) {
            if (ed_cmd_standalone && stepped_back()) {
                if (stage == 1) scr_mark_delete(32005);
                if (stage > 0) --stage;
                continue;
            }
            if (stage > 0) scr_mark_delete(32005);
            return;
        }
        inp_last_point[0] = p[stage].x, inp_last_point[1] = p[stage].y;
        if (stage < 2) {
            scr_mark_plus(stage == 0 ? 32005 : 32006, p[stage].x, p[stage].y);
            ++stage;
            continue;
        }
        scr_mark_delete(32005);
        stage = 0;
        ArcGeom a;
        if (!ed_reported([&] { geo_arc_3pts(p, &a); })) {
            if (!refuse(MSG(969))) return;
            if (!ed_cmd_standalone) return;
            continue;
        }
        a = geo_arc_positive(&a);
        // A full circle ignores the computed angles; an arc keeps them with its end above its
        // start.
        if (full) a.a0 = 0.0, a.a1 = 360.0;
        else ed_arc_normalise(&a.a0, &a.a1, 0.0);
        inp_last_length = a.r;
        inp_last_angle = a.a0;
        arc_last_end = a.a1;
        inp_last_radius = a.r;
        ed_last_arc_start = a.a0;
        ed_last_arc_end = a.a1;
        EntityRecord e;
        std::memset(&e, 0, sizeof e);
        e.type = ENT_ARC;
        ent_head_set_attr(&e);
        if (!ed_cmd_standalone) e.line_type = 1;
        e.flags = 0;
        e.n_reals = 5;
        const double r[5] = {a.cx, a.cy, a.r, a.a0, a.a1};
        std::memcpy(e.reals, r, sizeof r);
        // Raised before ent_add so that the new record falls into its own undo step.
        if (ed_cmd_standalone) ++ent_undo_step;
        ent_add(1, 1, &e);
        if (!ed_cmd_standalone) return;
    }
}
