// Recipes that several screw and nut programs share.  Each draws the whole
// part (2D view by part_sel_char(0), or the solids in 3D mode) from the
// values of the program's row.
#pragma once

#include <functional>

// Hex nut chamfered at 30° on both faces (the nut of hexnut01 and hexnut02).
int fst_hexnut_both_faces();
// The circles of a nut's top view inside its outline: the minor diameter d1,
// the bearing circle s, then in the thin pen 310° of the major diameter d
// with the gap between 200° and 250°.
void fst_nut_top_circles(double d, double s, double d1);

// Bolt with a square (FST_HEAD_SQUARE) or hexagon (FST_HEAD_HEX) head.
enum FstBoltHead { FST_HEAD_SQUARE = 0, FST_HEAD_HEX = 1 };
int fst_bolt(FstBoltHead head);

// The solids of a bolt or hexagon head screw, head from x = -k to 0, shank
// to L: classes 1 and 2 (plain; end chamfer and head corners cut at 30° or
// 25°) and the class-8 cylinder of diameter dh from -k/10 to L, first for a
// square head, last for a hexagon head.  A thread b longer than L - 0.1
// ends 0.1 short.  cross (hexagon heads only): a hole of diameter dx across
// the head at mid-height, cut from the head after it joined the shank.
struct FstBoltSolids {
    double d, L, b, k, s;
    double t;  // the 45° end chamfer
    double dh;
    int cross;
    double dx;
};
void fst_bolt_solids(FstBoltHead head, const FstBoltSolids& z);
// The shank of a bolt's side view, head side at x = 0: the outline with its
// 45° end chamfer t, the points on the axis at 0, L and -k, the thread end
// at L - X with the root lines at +-yr from there to L (from 0 when the
// thread X is as long as the shank), and the chamfer edge.
void fst_bolt_shank_view(double d, double L, double k, double t, double X, double yr);
// A hexagon head of height k seen across corners (width e across them), the
// top face at x = -k; and the view onto it, the hexagon with its flats
// horizontal and the circle s.  Pens are the caller's.
void fst_hex_head_side(double k, double e);
void fst_hex_head_top(double s, double e);

// Hexagon head screw threaded to three pitches from the head (hexscrew06),
// with cross_hole the hole through the head (hexscrew04).
int fst_hexscrew(int cross_hole);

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

// ---------------------------------------------------------------- sockets

// The socket hexagon of a view onto a socket, corners on the y axis at
// +-rc, flats at x = +-s/2.
void fst_socket_end_hexagon(double s, double rc);
// The hidden hexagon socket seen across its corners (rc the corner radius),
// opening at x0 and with its bottom at x0 + t: the edges to t/6 short of the
// bottom, with entry the curves at the opening, the bottom curves, and the
// cone of the bottom.  Pens are the caller's.
void fst_hidden_socket(double x0, double t, double rc, int entry);

// Classes 1, 2 and 4 of a part with a hexagon socket opening at x0 (depth t,
// e3 across the corners of the 3D socket): class 1 the body with a plain
// socket, class 2 with a 120° countersink, class 4 the socket ending in a
// cone.  body(cls) and socket() write the contours' pieces into the open
// contour; socket_last places the socket prism after the other cutters.
struct FstSocketSolids {
    double x0, t, e3;
    std::function<void(int cls)> body;
    std::function<void()> socket;
    int socket_last;
};
void fst_socket_classes(const FstSocketSolids& k);

// Socket head cap screw with a notched (FST_SOCKET_NOTCHED) or a plain
// (FST_SOCKET_PLAIN) hexagon socket.
enum FstCapSocket { FST_SOCKET_NOTCHED = 0, FST_SOCKET_PLAIN = 1 };
int fst_capscrew(FstCapSocket socket);

// Hexagon socket set screw: the row's d, L, z (2D socket-end chamfer), s, t,
// d3 at 0 to 5, and the point's own values at 8 and 9.
struct FstSocketSetScrew {
    double d, L, z, s, t, d3, x8, x9;
};
FstSocketSetScrew fst_socket_setscrew_row();
// What each point adds: where the threaded body of the 2D side view ends
// (x_end), the point's outline there as one polyline, the end of the thread
// root lines, and an optional short mark line across the axis at
// mark_x, mark_w long overall, drawn half as long; the 3D body contours of
// class 1 and of classes 2 and 4 after their socket end.
struct FstSetScrewPoint {
    double x_end;
    int n_side;
    double side[12];
    double x_root;
    int mark;
    double mark_x, mark_w;
    int n_tail1, n_tail2;
    double tail1[10], tail2[10];
};
int fst_socket_setscrew(const FstSocketSetScrew& z, const FstSetScrewPoint& p);

// ---------------------------------------------------------------- plugs

// Screw plug with a hexagon head on a thin or thick collar, an undercut and
// a short thread; FST_PLUG_PILOT ends in a pilot (screwplug01),
// FST_PLUG_RECESS in a recess in the end face (socketscrew02).
enum FstPlugEnd { FST_PLUG_PILOT = 0, FST_PLUG_RECESS = 1 };
int fst_screwplug(FstPlugEnd end);

// ---------------------------------------------------------------- eye plates

// Flat plates with an eye (hole dh in a disc D) at the origin, the plate
// towards -x and a leg bent down at 90°: FST_EYE_BAR (fastener04), its arm
// b wide and l to the leg's inner face, L overall; FST_EYE_PLATE_DRILLED
// (fastener05), its leg's outer face at a, the plate b wide beyond the eye.
enum FstEyePlate { FST_EYE_BAR = 0, FST_EYE_PLATE_DRILLED = 1 };
struct FstEyePlateSizes {
    double dh, D, b, t;
    double l;    // the leg's inner face from the eye's centre
    double leg;  // the leg's length below the plate
    double c;    // where the eye is trimmed
    double L;    // FST_EYE_BAR: overall length
    double a;    // FST_EYE_PLATE_DRILLED: the leg's outer face
};
// Class 1: the bent profile joined to a small seed solid and trimmed by the
// eye's hole, the trimmers of the kind and a box with the eye's disc taken
// out.
void fst_eye_plate_solids(FstEyePlate kind, const FstEyePlateSizes& z);
