// The contour search from a point inside a region: the user picks one line
// or arc of the boundary and a point of the region; the walk goes along the
// boundary from the foot of that point, turning at every node onto the
// element that keeps the point on the same side, until it is back where it
// began.  Each stretch between two nodes becomes a temporary piece (a
// two-point line or an arc), selected, so that the caller finds the contour
// as the selection.
//
// Owns the contour mark of the nodes (the ENT_PEND_CONTOUR bit: the
// two-point lines made from split polylines) and the set-aside state (flags
// 0x100 with type bit 0x400) while a search runs.  Promises: on every way
// out the tolerances geo_tol_near and geo_tol_end are back at their level-0
// values, every set-aside entity is shown again and every marked auxiliary
// line is gone; a failed attempt leaves no pieces.
#pragma once
#include <cstdint>

#include "model2d/geo_kernel.h"

struct EntityNode;

enum { CONTOUR_SEG = 2, CONTOUR_ARC = 3 };

// A line segment or an arc oriented for travel: an arc runs
// counter-clockwise from its start angle, or clockwise from its end angle
// when its radius is negative (the angles stay in ascending order).
struct ContourElement {
    uint8_t kind;   // CONTOUR_SEG or CONTOUR_ARC
    Seg2 seg;
    ArcGeom arc;
};

// The best continuation found at a node during one step.
struct ContourCandidate {
    ContourElement geom;   // starts at the node in the direction of travel
    Pt2 node;
    double distance;       // along the current element (degrees on an arc)
    double turn;           // 0..360 after the tangency snapping
    double raw_turn;
    double key;            // curvature: +-1/radius for an arc, 0 for a segment
    Pt2 far_end;
};

// The turn at p1 of a path from p0 to p2, degrees: 180 straight on, above
// 180 to the left, below to the right; 0 straight back.
void hatch_turn_angle(double* result, Pt2 p0, Pt2 p1, Pt2 p2);
// 1 when the candidate, left from the node, beats the step's best (which is
// then rewritten and *found set); side 1: the region lies to the left of
// the direction of travel.
int hatch_choose_branch(const ContourElement* current, const ContourElement* candidate, Pt2 node,
                        ContourCandidate* best, uint8_t* found, Pt2 current_point, int side);
// End contacts and overlaps of two elements that do not cross: *found 1
// with the node; an overlap trims the candidate to start where the current
// element ends.
void hatch_contact(const ContourElement* current, ContourElement* candidate, Pt2* node, uint8_t* found,
                   Pt2 current_point);
// xmin, ymin, xmax, ymax of an arc (a negative radius counts as positive).
void hatch_arc_box(const ArcGeom* arc, double* box);
void hatch_cand_end(const ContourCandidate* c, double* x, double* y);
// Deletes for good every entity carrying the contour mark.
void hatch_drop_flagged();
// The options of one search; both outputs start at 0.  mode: the search's
// mode word (stepwise mode cannot retry).
void hatch_contour_options(uint8_t* retry, uint8_t* level, int mode);
// The selection's contour option: variant 1 stepwise, 0 the whole contour
// at once; the pieces are selected with the tag.
void hatch_select_contour(int tag, int variant);

// One contour found without a user: from the element nearest the pick
// point and the point inside, in boundary mode, with automatic retry on or
// off (it must not come to a dead end that asks).  The pieces stay
// selected with tag 0; their count, or -1 when the point lies on the
// element or there is no element.
int hatch_contour_trace(double pick_x, double pick_y, double inside_x, double inside_y, int retry);

// The walk asks every element of the drawing instead of the box index
// (tests compare the two).
extern uint8_t hatch_contour_scan_all;
// Figures of the last search, for the benchmark: walk steps, attempts and
// candidates offered to the intersection tests.
struct HatchContourStats {
    int64_t steps, attempts, candidates;
};
extern HatchContourStats hatch_contour_stats;
