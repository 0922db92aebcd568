// The recipe of the turned pins: one side view or end view in 2D, one
// revolved contour per representation class in 3D.
#pragma once

#include <initializer_list>

struct SptTurnedPin {
    void (*side_view)();         // marker points and outline, code '0'
    void (*end_view)();          // circles about the origin
    int end_view_any_code;       // 1: every code but '0' draws the end view; 0: only '1'
    int n_classes;
    int classes[3];              // in output order
    void (*contour)(int cls);    // elements of the open contour of class cls
    // Cylindrical pins: classes 8 and 1 are the cone-pointed envelope and the
    // plain cylinder of radius r and length L, written here; contour() gets
    // only the other classes.
    int cylinder;
    double r, L;
};

// 3D: per class, set the class, one contour, its full revolution.  2D: the
// outline pen, a point at the origin, then the view the code asks for.
int spt_turned_pin(const SptTurnedPin* pin);

// Plain and split washers (d, s, D, dc).  The views read the values at
// part_dim(1) to part_dim(4), the places of the older "tmp0.fbw" layout;
// spt_washer_shift_layout moves the current layout's values there.
void spt_washer_shift_layout();
// Class 1: the revolved ring, with split, less a slit inclined 45° to the axis.
void spt_washer_solid(double d, double s, double D, int split);
// The view part_sel_char(0) asks for; split adds the slit to the side view.
void spt_washer_view(int split);

// Retaining rings.  One row of either ring; dims[2] is the lug height a of the
// shaft ring and the width c at the opening of the bore ring, dE (dims[7])
// is read by the shaft ring only.
struct SptRingSizes {
    double D0, s, a, c, b, d, m, e, dE, dh;
    double R0, r;  // D0 / 2 and d / 2
};
// Reads the row; in 2D mode also halves dims[0] and dims[4] in place, the
// radii the drawing works with.
void spt_ring_read(SptRingSizes* z);

// The front outline goes to the 2D drawing or, after
// spt_ring_to_contour(1), into the open contour.
void spt_ring_to_contour(int to_contour);
// The polyline, then the same with x negated (the ring's other side).
void spt_ring_poly_mx(std::initializer_list<double> xy);
void spt_ring_arc(double cx, double cy, double r, double a1, double a2);
// One outline class: the outline of cls extruded by the thickness s and
// turned so that the extrusion runs along the x axis.
void spt_ring_solid(int cls, void (*outline)(int cls), double s);
// Class 8: the revolved rectangle from radius ra to rb, m long.
void spt_ring_envelope(double m, double ra, double rb);
// The section's upper rectangle hatched at 45° with the spacing for r / 5.
void spt_ring_section_hatch(double r, std::initializer_list<double> upper);

// Channels with flanges tapered at m (the inner flange faces fall by m per
// unit length): the constants of one taper.  u_less_web: the taper's
// reference length is (b - s) / 2 instead of b / 2.
struct SptTaperedChannel {
    double m, K1, K2;
    int u_less_web;
    double A1, A2, A3, A4;  // toe arc end, toe arc start, root arc end, root arc start
};
// The section from h, b, s, t, r1, r2 (dims 0 to 5), e (8) and the length
// (9): the 2D view of part_sel_char(0) or the prism.
int spt_tapered_channel(const SptTaperedChannel* k);

// Rectangular bar B wide and H high: the centred 2D view of
// part_sel_char(0) (hatched for any code but '0', its spacing for B) or the
// prism of the given length with a corner at the origin.
int spt_rectangular_bar(double B, double H, double length);

// Rectangular hollow section B wide and H high, outer corner radius r, wall
// t: the 2D view of part_sel_char(0) (hatched for any code but '0', its
// spacing for B) or the prism of the given length.
int spt_hollow_section(double B, double H, double r, double t, double length);

// Thread and hole features: core diameters of the conventional thread
// drawing, lines across the axis, points on it, the end view.
constexpr double SPT_CORE_INTERNAL = 1.0824;  // D - 1.0824 P, a tapped hole
constexpr double SPT_CORE_EXTERNAL = 1.2268;  // D - 1.2268 P, a bolt
// The line from (x, y) to (x, -y).
void spt_across(double x, double y);
// Points (x, 0) for each listed x.
void spt_axis_points(std::initializer_list<double> xs);
// End view of a thread: full circles of the outline radii with pen
// (7, 1, 1), then the thin circle of thin_radius with pen (1, 1, 1), open
// from 275 to 355 degrees.
void spt_thread_end_view(std::initializer_list<double> outline_radii, double thin_radius);
// True when every value is finite: the features write nothing for sizes
// their formulas have no value for.
bool spt_all_finite(std::initializer_list<double> v);

// Rounded and domed pins and the ball, which draw in a manner of their own:
// code '0' the end view, '1' the side view.
// End view: the circle of radius d/2, its centre lines 0.6 d each side and
// the five marks at distance d on both axes.
void spt_round_end_view(double d);
// The centre lines and the five marks alone.
void spt_centre_marks(double d);
// Side view's axis: the centre line from -0.1 L to 1.1 L.
void spt_pin_axis(double L);
// 3D: the contour that contour() writes, revolved in class 8 and revolved
// again, without a new contour, in class 1.
void spt_revolved_twice(void (*contour)());

// Positions of fixing holes along a key or keyway of length L: b, then each
// previous position plus L - 2b while below L, at most SPT_MAX_HOLES.  A
// step that is not positive gives the one position b (none when b >= L).
// Returns the count.
constexpr int SPT_MAX_HOLES = 20;
int spt_hole_positions(double b, double L, double xs[SPT_MAX_HOLES]);

// Round-ended feather keys from b, h, c, L (dims 0 to 3) and, with holes,
// D, d, t (4 to 6): the view part_sel_char(0) asks for, or the solids.
enum SptKeyHoles {
    SPT_KEY_PLAIN,     // no holes, class 1 only
    SPT_KEY_PITCHED,   // holes at spt_hole_positions, two in 3D (b and L - b)
    SPT_KEY_CENTRED,   // one hole at L / 2
};
int spt_feather_key(SptKeyHoles holes);
// The plan of a round-ended key or keyway, width wide and length long from
// x = 0, centred on y = 0: its contour (the two half circles, then the two
// sides; returns the id), or its 2D outline (the sides, then the half
// circles).
int spt_key_plan_contour(double width, double length);
void spt_key_plan_outline(double width, double length);

// Sealing rings of rounded section (a rectangle closed by two half circles)
// from bore d to outside D, w wide, with the groove corner radius rg: the
// view part_sel_char(0) asks for (ring, section, groove in a shaft or a
// bore), or the revolved section.
int spt_sealing_ring(double d, double D, double w, double rg);
