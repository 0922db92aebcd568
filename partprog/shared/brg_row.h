// One row of an angular-contact ball bearing, the unit that the single
// angular-contact bearings are and that the bearing pairs are made of.
//
// A normal row spans 0 <= x <= B1: its outer ring is shouldered at the left
// face (x = 0) and open towards the right face, its inner ring shouldered at
// the right face and open towards the left; one row of balls runs between
// them at x = B1/2.  Its sizes follow from d and D alone.  This module holds
// the row's ring contours and its section view, the normal-row drawing,
// which can be written as it stands, shifted by the origin, or reflected in
// x = 0 and then shifted (the pairs' second rows and mirrored rows).
#pragma once

#include <cstdint>

struct BrgAngularRow {
    // inputs
    double d, D;   // bore and outside diameter
    double B1;     // width of the row
    double r;      // corner radius of the rings
    double a;      // x of the point mark on the axis
    double M1, M2; // diameters of the point marks on both faces
    // derived by brg_angular_row_sizes
    double Dw, Dpw;  // ball and pitch diameter
    double d1, D1;   // inner and outer ring shoulder diameters
    double w;        // half width of the raceway where the shoulders meet the ball
};

// Derives the row's sizes from its inputs; false when an input or a derived
// size has no value (the row is then not drawn or built).
bool brg_angular_row_sizes(BrgAngularRow* s);

// ---------------------------------------------------------------- 3D

// Class-1 contour of the row as one body: both faces recessed 0.1 B1 deep
// where the gap between the rings opens, then the outside, bore and corner
// arcs.  Returns its id.
int brg_angular_row_body(const BrgAngularRow* s);
// Class-4 contours of the inner ring, then of the outer ring, with the 45°
// chamfers of 0.75 r at the shoulder edges and the raceway arcs.
void brg_angular_row_rings(const BrgAngularRow* s, int* inner, int* outer);

// ---------------------------------------------------------------- 2D

// One element of the normal-row drawing: a polyline of two or three points,
// an arc (centre, radius, start, end), or a point mark.
enum BrgRowElemKind { BRG_ROW_POLY, BRG_ROW_ARC, BRG_ROW_POINT };

struct BrgRowElem {
    int32_t kind;
    int32_t n;     // points of a polyline
    double v[6];   // the points, the five arc values, or the point
};

// How an element is written: at its own coordinates, shifted by the origin,
// or reflected in x = 0 and then shifted by the origin.
enum BrgRowMode { BRG_ROW_AS_IS, BRG_ROW_AT_ORIGIN, BRG_ROW_MIRRORED };

struct BrgNormalRow {
    BrgRowElem outline[18];   // bore and outside lines, balls, shoulder and open-side lines, faces
    BrgRowElem corners[8];    // the corner arcs
    BrgRowElem hatch[4][6];   // outer ring above and below, inner ring above and below
    double hatch_angle[4];
    BrgRowElem marks[10];     // the point marks
    BrgRowElem faces[6];      // the face lines across the bore the section code chose
    int32_t face_count;
    BrgRowElem centres[4];    // ball centre lines
    double hatch_size;        // the size the row's hatch spacing is chosen for
};

// The elements of the drawing of row s with the face lines of section code
// faces ('0' to '8', see brg_face_lines); false when the raceway angle has
// no value (no ball).
bool brg_normal_row_build(const BrgAngularRow* s, char faces, BrgNormalRow* row);
// Writes one element.
void brg_row_emit(const BrgRowElem* e, int mode);
// Writes hatched area h of the row.
void brg_row_area(const BrgNormalRow* row, int h, double spacing, int mode);
// The whole normal-row drawing, with or without the point marks, in the
// pen set by the caller for its first elements; ends with pen (7, 1, 1).
void brg_normal_row_draw(const BrgNormalRow* row, bool with_marks, int mode);
