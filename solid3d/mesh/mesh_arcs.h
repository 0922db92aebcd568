// How many segments a circle or an arc gets, which of its polygon points are
// marked for quarter and fine lines, where the points lie, and the chord
// deviation the primitives allow for.
//
// Reads mesh_circle_segs (the upper limit of every count), mesh_small_arcs
// and the unit of the drawing at every call; keeps no state.
#pragma once
#include <cstdint>

#include "model2d/geo_kernel.h"

// Reference radius of small arcs: 21 mm in the drawing's unit, 0 when the
// small-arc setting is off.
double mesh_small_arc_ref();
// Full-circle count of a circle of size against a reference size full.
int* mesh_circle_segments(int* out, double full, double size);
// Full-circle count for the arc's radius and the arc's own count (returned).
int mesh_arc_segments(const ArcGeom* arc, int* out_full, int* out_arc, double ref);
// Quarter step q and fine step s of a full-circle count; an N outside the
// table leaves both as they were.
void mesh_quarter_marks(int n, int* out_q, int* out_s);
// The steps of mesh_quarter_marks, with N / 4 and N / 16 (at least 1) for an
// N outside the table.
void mesh_mark_steps(int n, int* out_q, int* out_s);
// Polygon points of an arc: out_count = arc count + 1 points as x, y pairs
// into out_points, which holds 2 (mesh_circle_segs + 1) doubles; with marked,
// one mark byte per point into marks (bit 0 quarter, bit 1 fine).  flags bit
// 1 (the arc flipped) delivers them from the end to the start.
void mesh_arc_points(int flags, int* out_count, double* out_points, const ArcGeom* arc,
                     uint8_t* marks, double ref, int marked);
double mesh_chord_deviation(double r, int small_arcs);
