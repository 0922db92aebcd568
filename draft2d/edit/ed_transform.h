// The transform kernels: every operation that moves, turns, resizes or
// mirrors drawing geometry changes one entity record in place through one of
// these (the copy, mirror and drag commands, the stretch, symbol and block
// insertion, the file readers and writers, plotting of rotated output, the
// conversion between millimetres and inches).  They know the layout of
// every entity type, the element lists of symbols, dimensions and code-10
// boundaries included, and they are the reference for which reals of an
// entity are points, angles and sizes.
//
// The kernels change only the integers and reals of the record (the mirror
// also its links when asked); they do not compute the box, touch the entity
// list, draw or record undo steps: the caller stores the result (ent_add or
// ent_put).  They allocate nothing, keep no state and leave sys_go_on as it
// was.  Counts and element lists are taken as stored, clamped to the
// record's capacities; a symbol element of an unknown kind ends the walk, a
// dimension element of an unknown kind is stepped over without reals, a
// code-10 list ends at the first kind other than 2 or 3.
#pragma once

#include "core/util_entity.h"

struct ArcGeom;
struct Seg2;

// Every point of the record moves by (dx, dy); returns the record.
EntityRecord* ed_ent_translate(EntityRecord* e, double dx, double dy);
// Every point turns about (cx, cy) by deg (degrees, counter-clockwise);
// angles grow by deg (not normalised, but for arcs); a horizontal or
// vertical dimension becomes an aligned one.  Returns the record.
EntityRecord* ed_ent_rotate(EntityRecord* e, double cx, double cy, double deg);
// Every point p becomes c + (p - c) * f; sizes (radii, heights, arrowheads,
// symbol and block scale factors) are multiplied by f.  Returns the record.
EntityRecord* ed_ent_scale(EntityRecord* e, double cx, double cy, double f);
// Every point p becomes F - k * (F - p), F its foot on the axis line: k = -1
// the mirror image, other values scale the distance from the axis.  With
// keep_geom_only the record's links are reduced to its kind-0 tuples.
// Texts and dimensions get justification 3 and read from their new start.
void ed_ent_mirror(int keep_geom_only, const Seg2* axis, EntityRecord* e, double k);

// The point rule for n points (x, y pairs).
void ed_mirror_pts(int n, double* pts, const Seg2* axis, double k);
// The arc rule: a full circle or a scale keeps the centre rule and
// multiplies the radius by k (a mirror gives the negative radius with the
// angles exchanged); a mirrored partial arc is rebuilt through its mirrored
// start, middle and end points.
void ed_mirror_arc(ArcGeom* arc, const Seg2* axis, double k);
// One text line of n characters with width factor w: its position and angle
// (degrees) are mirrored so that the line still reads from its start and
// never upside down.  The height is read, not changed: the caller multiplies
// it by |k| once per entity.
void ed_mirror_text(int n, double w, const double* height, double* pos, double* angle, const Seg2* axis,
                    double k);

// Plain rotations of a point (radians): about a centre counter-clockwise,
// and about the origin by minus the angle.
void dim_rotate_about(double* x, double* y, double angle, double cx, double cy);
void dim_rotate_cw(double* x, double* y, double angle);

// The reals a dimension element of that code takes (count: the point count
// after a code 8); 0 for a code outside the element table.
inline int ed_dim_element_reals(int code, int count)
{
    switch (code) {
    case 1: case 3: case 5: case 13: return 4;
    case 2: case 4: return 6;
    case 6: case 7: case 9: return 5;
    case 8: return 2 * count;
    case 10: return 3;
    case 11: return 8;
    case 12: return 1;
    case 14: case 15: return 2;
    default: return 0;
    }
}

// Walks the element list of a dimension, integers[4] up to the one before
// the kind, its reals from index first: visit(code, index of the code's
// integer, index of its first real, point count of a code 8 or 0).
template <class V> void ed_dim_walk(EntityRecord* e, int first, V visit)
{
    int last = (e->n_ints > ENT_MAX_INTS ? (int)ENT_MAX_INTS : (int)e->n_ints) - 1;
    int r = first;
    for (int i = 4; i < last; ++i) {
        int code = e->ints[i], count = 0, at = i;
        if (code == 8) {
            count = i + 1 < last && e->ints[i + 1] > 0 ? e->ints[i + 1] : 0;
            ++i;
        }
        visit(code, at, r, count);
        r += ed_dim_element_reals(code, count);
    }
}
