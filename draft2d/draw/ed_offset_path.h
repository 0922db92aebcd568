// The offset path (command 178): a path through up to 31 entered points,
// drawn as an optional centre line with one or two pairs of parallel
// outlines at fixed distances on both sides; at the corners the outlines
// meet at the intersection of their lines and, when wanted, are filleted by
// arcs concentric with a fillet of the bend radius on the centre line.
//
// The four segment routines below also serve others: the side test decides
// the branch at a node of the contour search of hatching.
#pragma once
#include <cstdint>

struct Seg2;
struct ArcGeom;

// The settings, kept for the program run (not in drawings); the defaults
// follow the unit flag of the drawing current at the first call.
struct OffsetPathSettings {
    double bend_radius;
    double distance[2];
    int32_t count;            // 1 the first distance only, 2 both
    int32_t arcs;             // fillet arcs at the corners
    int32_t centre_line;      // draw the centre line
    int32_t overhang;         // overhang at the open ends of the centre line
    int32_t own_attributes;   // the centre line's own colour, line type and level
    int32_t close;            // Enter closes the path
    int32_t colour, line_type, level;
    uint8_t defaults_applied;
};
extern OffsetPathSettings ed_path_settings;

// dst = src shifted by the distance, to its left for side 0, else to its
// right.  Returns dst.
Seg2* ed_seg_offset(Seg2* dst, const Seg2* src, double distance, int side);
// 1 when the two lines meet: the end of the first and the start of the
// second are set to the intersection.  0 for parallel lines, both kept.
int ed_seg_join(Seg2* first, Seg2* second);
// 1 with the arc between the tangent points and both segments trimmed to
// them; 0 with the arc all zero and the segments kept.
int ed_seg_fillet(Seg2* first, Seg2* second, ArcGeom* arc, double radius);
// 1 when the end of the second segment lies strictly left of the directed
// line of the first; 0 to the right, straight ahead or for a zero-length
// second segment.
int ed_seg_turns_left(const Seg2* first, const Seg2* second);

// Edits the settings in place.  first 1: the offset count may be chosen.
// OK keeps sys_go_on, Cancel clears it and sets inp_break, Back clears it
// and sets inp_back.
void ed_offset_path_dialog(int first, int32_t* count, int32_t* colour, int32_t* line_type, int32_t* level,
                           int32_t* centre_line, int32_t* overhang, int32_t* own_attributes, int32_t* arcs,
                           int32_t* close, double* bend_radius, double* distances);

// One finished path of n points stored with the settings (closed when the
// last point lies on the first); one undo step.  The command's storing
// step, open to tests.
void ed_offset_path_store(const double* xy, int n);

int ed_offset_path();   // 178
