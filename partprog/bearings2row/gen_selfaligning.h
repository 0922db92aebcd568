// The double-row self-aligning ball bearing: two rows of balls in two
// grooves of the inner ring and on one spherical raceway of the outer ring,
// centred on the axis at x = B/2.  Shared by the programs with cylindrical
// and tapered bore and by the bearing on an adapter sleeve, which adds its
// washer, nut and sleeve around these pieces.
#pragma once

#include "partprog/shared/brg_draw.h"

#include <cstdint>

enum SaEnvelope {
    SA_ENVELOPE_SPLIT = 0,        // radius ra (input 14), faces divided at M1 and M2
    SA_ENVELOPE_LINES_FIRST = 1,  // ring corner radius, undivided faces
    SA_ENVELOPE_ARCS_FIRST = 2,   // the same, the corner arcs written first
};

struct SaMember {
    int32_t tapered;       // bore tapered 1 in 12, widest at x = 0
    int32_t envelope;      // SaEnvelope
};

struct SaSizes {
    double d, D, B, r, M1, M2;
    double Dpw, Dw, d1;
    double sr, xb;         // distance of the rows and x of row 1 (2D)
    double w;              // half-width of a groove at the shoulder d1/2
    double beta_2d, beta_3d;
    double Rs, gamma;      // spherical raceway radius, end angle (degrees)
    double hs, hs_2d;      // where the raceway meets the side faces
    double k, kr;          // taper rise over the bore line; stub start above d/2
    int32_t z;             // balls per row (3D)
    double step;
};

// Sizes from d (input d_index), D, B, r, M1, M2 (inputs 1 to 5) and the series
// code: input 6, or code 1 when series_index is -1.  False when the series
// code is not 1 to 4 or the inputs give no bearing (a size without value).
bool sa_sizes(int tapered, int d_index, int series_index, SaSizes* s);

// 3D contours, each opened and closed; their ids are returned.
int sa_simplified_contour(const SaSizes* s);
int sa_inner_ring_contour(const SaSizes* s);
int sa_outer_ring_contour(const SaSizes* s);

// 2D: the bearing's outline, raceway, rings' hatched sections, marks and
// bore (everything before the bore-edge lines).
void sa_bearing_view(const SaSizes* s, int tapered);
// The bore-edge lines of a section code at both side faces.
void sa_face_lines(const SaSizes* s, BrgFaceLines f);
void sa_centre_lines(const SaSizes* s);

// The whole generator of the self-aligning bearing programs; returns 0.
int sa_generate(const SaMember* m);
