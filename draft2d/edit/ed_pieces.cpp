#include "draft2d/edit/ed_pieces.h"

#include <cmath>
#include <cstring>

#include "command/inp_measure.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/edit/ed_select.h"
#include "model2d/asoc_links.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"

int ed_pick_one(int msg, int32_t kinds, EntityNode** node, double* px, double* py)
{
    for (;;) {
        if (!ed_pick_raw(msg, kinds & 0x3FF, kinds & ED_KIND_MEMBERS, node, px, py)) return 0;
        int code = (*node)->type & ENT_TYPE_MASK;
        if (code == ENT_LINE && !(kinds & ED_KIND_LINES)) continue;
        if (code == ENT_ARC && !(kinds & ED_KIND_ARCS)) continue;
        if (code != ENT_LINE && code != ENT_ARC) continue;
        if (((*node)->type & ENT_MEMBER) && !(kinds & ED_KIND_MEMBERS)) continue;
        if (code == ENT_LINE && inp_picked_segment_index < 1) {
            // A one-point line has no segment.
            if (ent_int(*node, 0) < 2) continue;
            inp_picked_segment_index = 1;
            for (int i = 0; i < 4; ++i) inp_picked_segment[i] = ent_real(*node, i);
        }
        return 1;
    }
}

double ed_deg_of(double cx, double cy, double x, double y)
{
    if (x == cx && y == cy) return 0.0;
    return std::atan2(y - cy, x - cx) * 180.0 / 3.14159265358979323846;
}

void ed_piece_head(EntityRecord* e, const EntityNode* node, int links)
{
    e->n_ints = e->n_text = e->n_reals = 0;
    e->n_links = 0;
    e->type = ENT_LINE;
    e->colour = e->line_type = 1;
    e->level = e->flags = 0;
    if (!node) return;
    ent_copy_head(e, node);
    e->type = (int16_t)(node->type & ~(ENT_HIDDEN));
    if (links) asoc_links_get(e, node);
}

void ed_piece_line(EntityRecord* e, const double* xy, int n, int poly_flag)
{
    e->type = (int16_t)((e->type & ~ENT_TYPE_MASK) | ENT_LINE);
    e->n_ints = 2;
    e->ints[0] = (int16_t)n;
    e->ints[1] = (int16_t)poly_flag;
    e->n_text = 0;
    e->n_reals = (int16_t)(2 * n);
    if (xy != e->reals) std::memmove(e->reals, xy, sizeof(double) * 2 * (size_t)n);
}

void ed_piece_arc(EntityRecord* e, double cx, double cy, double r, double a0, double a1)
{
    e->type = (int16_t)((e->type & ~ENT_TYPE_MASK) | ENT_ARC);
    e->n_ints = e->n_text = 0;
    e->n_reals = 5;
    e->reals[0] = cx;
    e->reals[1] = cy;
    e->reals[2] = r;
    e->reals[3] = a0;
    e->reals[4] = a1;
}

int ed_store_piece(EntityRecord* e)
{
    int code = e->type & ENT_TYPE_MASK;
    if (code == ENT_LINE) {
        if (e->n_reals < 4) return 0;
        if (e->n_reals == 4 && geo_dist(e->reals[0], e->reals[1], e->reals[2], e->reals[3]) < geo_tol_point)
            return 0;
    }
    if (code == ENT_ARC && std::fabs(e->reals[4] - e->reals[3]) < geo_tol_a360) return 0;
    return ent_add(1, 1, e) == 0;
}

int ed_arc_piece_hold(int full, double a0, double a1, int* held_count, double* held)
{
    bool at_start = std::fabs(a0) < geo_tol_a360, at_end = std::fabs(a1 - 360.0) < geo_tol_a360;
    if (!full || (!at_start && !at_end)) return 0;
    if (*held_count >= 4) return 1;
    if (at_start) {
        held[(*held_count)++] = a1;
        held[(*held_count)++] = a0;
    } else {
        held[(*held_count)++] = a0;
        held[(*held_count)++] = a1;
    }
    return 1;
}

int ed_arc_pieces_join(int held_count, const double* held, double* a0, double* a1)
{
    if (held_count < 2) return 0;
    if (held_count < 4) {
        // One piece alone keeps its own angles.
        *a0 = std::fabs(held[1]) < geo_tol_a360 ? held[1] : held[0];
        *a1 = std::fabs(held[1]) < geo_tol_a360 ? held[0] : held[1];
        return 1;
    }
    double s, e;
    if (std::fabs(held[1]) < geo_tol_a360) {
        s = held[2];
        e = held[0] + 360.0;
    } else {
        s = held[0];
        e = held[2] + 360.0;
    }
    if (e - s < 180.0) geo_swap_d(&s, &e);
    if (s > e) s -= 360.0;
    if (s < 0.0) {
        s += 360.0;
        e += 360.0;
    }
    *a0 = s;
    *a1 = e;
    return 1;
}

void ed_store_arc_piece(int full, EntityRecord* arc, int* held_count, double* held)
{
    if (!ed_arc_piece_hold(full, arc->reals[3], arc->reals[4], held_count, held)) ed_store_piece(arc);
}

static void mark_figure(int id, const double* v, int colour, int arc, int copy = 0)
{
    scr_set_draw_mode(copy ? 1 : 0);
    scr_mark_set_origin(v[0], v[1]);
    scr_set_pen(colour, 1);
    scr_mark_begin(id, 12);
    if (arc) {
        ArcGeom a = {v[0], v[1], v[2], v[3], v[4]};
        scr_draw_arc(&a);
    } else {
        scr_segment(v);
    }
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

void ed_mark_segment(int id, const double* seg, int colour) { mark_figure(id, seg, colour, 0); }
void ed_mark_arc(int id, const double* arc, int colour) { mark_figure(id, arc, colour, 1); }
void ed_mark_picked(int id, const double* v, int arc) { mark_figure(id, v, scr_temp_colour, arc, 1); }
