// The symbol drawing service: what the weld and tolerance symbol commands
// (and the seam marks) use to ask for points, to build their entities and to
// talk to the user.  Five builders turn a shape and its pen into one entity
// record and store it, only draw it or drop it, as weld_add_mode says, so a
// symbol is previewed and stored by the same code.  The picking, storing and
// reading of single entities lives with the command layer (command/weld_ent.h)
// because commands below this layer use it too.
#pragma once
#include <cstdint>

#include "command/weld_ent.h"
#include "model2d/geo_kernel.h"
#include "symbols/weld_state.h"

// 1: the builders store (each entity its own undo step); 0: they only draw;
// any other value: they do neither.  0 at start; every caller sets it.
extern int32_t weld_add_mode;

// An arrowhead: its pen, size and shape code (decimal digits: start shape,
// end shape; one digit the end only), the shape held as a real.
struct WeldArrowStyle {
    WeldPen pen;
    double size;
    double shape;
};

// One point with the prompt shown at once; the outcome in the input flags.
void weld_get_point(const char* prompt, double* x, double* y);
// One point asked with sys_go_on 1, inp_break 1, inp_back 0 and
// inp_enter_ends 1 set first; how the input ended.  Enter gives the
// position of the pointer at that moment.
enum { WELD_POINT, WELD_POINT_BACK, WELD_POINT_ENDED, WELD_POINT_ENTER, WELD_POINT_OTHER };
int weld_point_outcome(const char* prompt, double* x, double* y);
void weld_rubber_line(int on);
void weld_rubber_circle(int on);
void weld_set_rubber_centre(double x, double y);

// Builders; at most 255 points for a polyline and 254 for an arrow line.
void weld_emit_polyline(int count, const Pt2* pts, WeldPen pen);
void weld_emit_arrow(int count, const Pt2* pts, WeldArrowStyle style);
void weld_emit_arc(ArcGeom arc, WeldPen pen);
// In colour 10 when only drawing, else in the drawing's current pen.
void weld_emit_arc_current(ArcGeom arc);
// The item's text as a one-line text standing at p.
void weld_emit_text(Pt2 p, const WeldItem& item);
// Stores, draws or drops a finished record as weld_add_mode says.
void weld_output(EntityRecord* e);

// A modal message box of text (wrapped in two lines at column 40) with one
// OK button, which has the focus.
void weld_msg_box(const char* text);
// 1 when the file can be read; else message 6264 with the path and 0.
int weld_file_exists(const char* path);
// Shows "<message>  ><path><" (gap blanks between them) in the message box.
void weld_msg_path(int msg, const char* path, int gap);
