// The lubrication groove of a ring's outside diameter with one radial hole
// through its middle, as the roller and needle bearings have it.
//
// The groove is a circular arc below the outside radius yo: its chord, the
// groove width w, lies on y = yo, centred at x = xc, and the arc's half
// angle phi is atan2(w/3, w/2) (atan(2/3) for every w > 0).  The hole, of
// width h, runs radially through the arc's lowest point; its walls meet the
// arc at the height yh, at the half angle beta seen from the arc's centre.
#pragma once

struct BrgGrooveHole {
    double xc, yo, w, h;  // the groove's middle, outside radius, width; the hole's width
    double phi;           // half angle of the groove arc, radians
    double R;             // radius of the groove arc
    double yc;            // height of its centre (at x = xc), above yo
    double beta;          // half angle of the hole's opening in the arc, radians
    double yh;            // height where each hole wall meets the arc
    double phi_deg, beta_deg;
};

// Fills g; false when a size has no value: no groove (w = 0), or a hole
// wider than the arc's diameter (h > 2 R).
bool brg_groove_hole(double xc, double yo, double w, double h, BrgGrooveHole* g);

// The whole groove arc, 270 - phi to 270 + phi (2D).
void brg_groove_arc(const BrgGrooveHole* g);
// Its mirror image below the axis: centre (xc, -yc), 90 - phi to 90 + phi.
void brg_groove_arc_lower(const BrgGrooveHole* g);
// The groove arc cut by the hole: from the groove's left edge to the left
// wall (270 - phi to 270 - beta), and from the right wall to the right edge
// (270 + beta to 270 + phi).
void brg_groove_arc_left(const BrgGrooveHole* g);
void brg_groove_arc_right(const BrgGrooveHole* g);
// The whole groove arc as a piece of the open contour (3D).
void brg_groove_contour_arc(const BrgGrooveHole* g);
