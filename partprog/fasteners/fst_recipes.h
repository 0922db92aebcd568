// Recipes that several screw and nut programs share.  Each draws the whole
// part (2D view by part_sel_char(0), or the solids in 3D mode) from the
// values of the program's row.
#pragma once

// Hex nut chamfered at 30° on both faces (the nut of hexnut01 and hexnut02).
int fst_hexnut_both_faces();
// The circles of a nut's top view inside its outline: the minor diameter d1,
// the bearing circle s, then in the thin pen 310° of the major diameter d
// with the gap between 200° and 250°.
void fst_nut_top_circles(double d, double s, double d1);

// Bolt with a square (FST_HEAD_SQUARE) or hexagon (FST_HEAD_HEX) head.
enum FstBoltHead { FST_HEAD_SQUARE = 0, FST_HEAD_HEX = 1 };
int fst_bolt(FstBoltHead head);

// Slotted screw with a head: FST_SLOT_HALF_SPHERE (a half sphere of the head
// diameter) or FST_SLOT_CYLINDER, with the effective thread length b2 the
// program's own thread-length rules gave.
enum FstSlotHead { FST_SLOT_HALF_SPHERE = 0, FST_SLOT_CYLINDER = 1 };
int fst_slotscrew_headed(FstSlotHead head, double b2);

// The slot of every slotted screw, cut in the open class: the cutter contour
// (one rectangle W across and n wide), the revolved body from body_contour,
// the cutter extruded 1.1 t and turned onto -x to end at x = xs, and the
// cut.  Returns the body's solid id.
int fst_slotted_body(int body_contour, double W, double n, double t, double xs);

// One row of a slotted set screw: d, L, c (chamfer at the slotted end),
// n (slot width), t (slot depth), d3 (thread root) at 0 to 5, and the
// point's own values at 8 and 9 (z and dp of the dog point, dt of the cone
// point, dz of the cup point).
struct FstSetScrew {
    double d, L, c, n, t, d3, x8, x9;
};

// The whole set screw.  3D: classes 1 and 2, each the body contour that
// contour(cls, z) writes into the open contour, revolved, the slot cut.
// 2D: code '1' the end view from the slotted end; code '0' side(z), then the
// outline pen and the point (L, 0).
int fst_setscrew(void (*contour)(int cls, const FstSetScrew& z), void (*side)(const FstSetScrew& z));
// The outline polyline that opens every side view: the slot and the
// chamfered slotted end around the n_mid points of the far end.
void fst_setscrew_outline(const FstSetScrew& z, int n_mid, const double* mid);
