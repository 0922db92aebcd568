// The records that carry a profile into a solid: its elements, its contour
// array and its placement values.
//
// Promises: a contour array holds 1 + 3 x contours + elements words:
// [0] the contour count, then per contour {closed, n_elements, first_id} and
// one flag word per element; an element list is owned by its solid, newest
// first, and its elements are found by id.
#pragma once
#include <cstdint>

#include "model2d/geo_kernel.h"

enum { PROF_POLYLINE = 2, PROF_ARC = 3, PROF_CURVE = 14 };

// Element flag words of a contour array.
enum {
    PROF_FLAG_REVERSE = 0x1,       // first contour clockwise, or a later one counter-clockwise
    PROF_FLAG_ARC_FLIPPED = 0x2,   // an arc run from its end angle to its start angle
};

struct ProfileElement {
    int32_t id;        // 1-based
    int32_t kind;      // PROF_POLYLINE, PROF_ARC, PROF_CURVE
    int16_t n_points;  // polyline
    Pt2* points;       // owned
    ArcGeom* arc;      // owned; radius >= 0 for elements made from contours
    int16_t curve_info1, n_ctrl, n_poly, curve_info2;
    Pt2* ctrl;         // owned
    Pt2* poly;         // owned
    ProfileElement* next;
};

// Ten doubles, copied into the solid.
struct ProfileSolidParams {
    Pt2 ref_point;     // reference point, or the first point of a revolution's axis
    Pt2 dir_point;     // direction point, or the second axis point
    double extent;     // length, or angle in degrees
    double offset[3];  // shift of a primitive placed on another solid
    double kind6_angle, kind6_length;
};

// Words of a contour array of n_contours and n_elements.
inline int32_t prof_contour_words(int n_contours, int n_elements)
{
    return 1 + 3 * n_contours + n_elements;
}
