// Clean-up of drawings in which arcs or line pieces were drawn over each
// other (the typed words "elmo" and "elmc").  ed_merge_arcs adds one arc for
// every union of arcs of one circle that overlap or contain each other;
// ed_merge_lines adds, for every polyline a collinear piece of another
// polyline covers in part or whole, the polylines of what is left of it.
//
// Promises: the entities the new ones are made from stay in the drawing;
// every new entity is its own undo step; all work memory lives for one call;
// the Stop button of the line pass's progress window adds nothing.
#pragma once

struct EntityNode;

// Both work from first towards older entities, up to but not including stop
// (null: to the end of the list).
void ed_merge_arcs(EntityNode* first, EntityNode* stop);
void ed_merge_lines(EntityNode* first, EntityNode* stop);

// An angle in degrees brought into 0..360 (360 itself stays).
double ed_norm_angle(double a);

// The steps of the line pass, for its tests.
struct MergeSeg {
    double x1, y1, x2, y2;
};
// The direction (radians, 0..pi) and the intercept (x-intercept for steep
// segments, else y-intercept) of a segment's line.
void ed_merge_seg_key(const MergeSeg& s, double* dir, double* intercept);
// 0 the point lies off the segment, 2 it is an end exactly, 1 it lies on the
// segment within geo_tol_zero.
int ed_merge_on_seg(const MergeSeg& s, double px, double py);

// Installs both passes as the actions of the typed words.
void ed_merge_install();
