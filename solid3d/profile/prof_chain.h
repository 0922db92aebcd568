// The contour builder: lines and arcs chained into closed contours, checked,
// oriented and arranged into one outer contour with its holes, the axis or
// reference point of the solid, the matching of two profiles, and the
// contour array and element list made from the finished chains.
//
// Owns the chain records while a profile is built.  Promises: the builder
// returns either the chains (outer contour first) or -1 with no chains;
// every error it finds is shown (sol_message) before it returns, Esc during
// a point input returns without a message; the circle segment count is as
// it was after every call.
#pragma once
#include <cstdint>

#include "model2d/geo_kernel.h"
#include "solid3d/profile/prof_types.h"

// One element of a chain, or a sentinel.
struct ChainElement {
    Pt2 start, end;
    double geom[5];      // a line x1, y1, x2, y2, or an ArcGeom
    int32_t kind;        // 2 line, 3 arc
    int32_t used;
    int32_t n_poly;
    Pt2* poly;           // owned polygon approximation, made by the check
    ChainElement* next;
    ChainElement* prev;
};

struct ContourChain {
    int32_t clockwise;
    int32_t role;        // 1 outer, 0 inner, -1 merged into another chain
    int32_t closed;
    int32_t min_x, min_y, max_x, max_y;   // integer box
    Pt2 start, end;
    ChainElement* first;   // sentinel before the first element
    ChainElement* last;    // sentinel after the last element
    ContourChain* next;
    ContourChain* prev;
};

// Builder errors (the message of each in prof_error_message).
enum {
    PROF_ERR_CONTOURS = 1, PROF_ERR_OPEN = 2, PROF_ERR_OPEN_MANY = 3, PROF_ERR_CROSS = 4,
    PROF_ERR_NESTING = 5, PROF_ERR_SIDES = 6, PROF_ERR_THREE = 7, PROF_ERR_INNER_NESTED = 8,
    PROF_ERR_SHAPE = 9, PROF_ERR_ANGLES = 10, PROF_ERR_ON_AXIS = 11,
};
int prof_error_message(int error);

// The element records of the collecting step.
ChainElement prof_chain_line(double x1, double y1, double x2, double y2);
ChainElement prof_chain_arc(const ArcGeom* arc);   // a negative radius is normalised

// The builder over the currently selected entities (lines, polylines,
// arcs, also inside blocks and groups).
int prof_chain_contours(int kind, int* out_count, ContourChain** out_chains,
                        ProfileSolidParams* params, int pick_ref, int pick_dir, int interactive);
// The same over an array of element records; the array is left as it was.
int prof_chain_elements(int kind, const ChainElement* elems, int n, int* out_count,
                        ContourChain** out_chains, ProfileSolidParams* params, int pick_ref,
                        int pick_dir, int interactive);

// 0 when the second contour matches the first (the second may be reversed,
// both may start at another element), non-zero otherwise.
int prof_contours_match(int kind, ContourChain* first, ContourChain* second);

// The steps of the builder.
int prof_chain_check(ContourChain* chain);                 // 0 or PROF_ERR_CROSS
int prof_contours_arrange(ProfileSolidParams* params, ContourChain* chains, int count, int mode);
void prof_chain_min_corner(double* min_x, double* min_y, const ContourChain* chain);
int prof_seg_cross(const Seg2* a, const Seg2* b);          // 1 when they touch or cross
// 1 inside, 0 outside, -1 on the boundary of the closed ring of n points.
int prof_point_in_polygon(const Pt2* polygon, int n, const Pt2* point);
int prof_elems_same_shape(const ChainElement* a, const ChainElement* b);   // 1 same
void prof_chains_free(ContourChain* chains);
void prof_chain_reverse(ContourChain* chain);

// The contour array (n_words long) and the element list of the chains.
void prof_contours_from_chains(const ContourChain* chains, ProfileElement** out_elements,
                               int32_t** out_contours, int32_t* out_words);
