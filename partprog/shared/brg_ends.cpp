// Bore lines at the side faces and envelopes with divided faces.
#include "partprog/shared/brg_ends.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

// Draws the bore lines and point marks at a bearing's side faces and builds the envelope whose
// faces are divided at given diameters. The functions do not depend on each other; brg_bore_lines
// leaves its pen set, while brg_axis_face_marks uses the current one.
void brg_bore_lines(char choice, double B, double d, double r)
{
    if (choice == '0') {
        set_pen(7, 0, 1);
        brg_line(0, d / 2 + r, 0, -(d / 2 + r));
        brg_line(B, d / 2 + r, B, -(d / 2 + r));
    } else if (choice == '1') {
        set_pen(7, 0, 1);
        brg_line_m(0, d / 2 + r, 0, d / 2);
        brg_line_m(B, d / 2 + r, B, d / 2);
    }
}

void brg_axis_face_marks(double B, std::initializer_list<double> diameters)
{
    out_point(0, 0);
    out_point(B, 0);
    for (double m : diameters) {
        out_point(0, m / 2);
        out_point(0, -m / 2);
        out_point(B, m / 2);
        out_point(B, -m / 2);
    }
}

void brg_envelope_stepped(double B, double D, double re, std::initializer_list<double> diameters)
{
    int c = contour_begin();
    brg_carc(re, D / 2 - re, re, 90, 180);
    brg_carc(B - re, D / 2 - re, re, 0, 90);
    for (double x : {0.0, B}) {
        // y carries the end of one piece into the start of the next, so the face has no gaps.
        // Diameters 40 and 60 with D = 80 and re = 1 give 0 to 20, 20 to 30 and 30 to 39; an empty
        // list gives one undivided line.
        double y = 0;
        for (double m : diameters) {
            brg_cline(x, y, x, m / 2);
            y = m / 2;
        }
        brg_cline(x, y, x, D / 2 - re);
    }
    brg_cline(re, D / 2, B - re, D / 2);
    contour_end();
    brg_revolve(c);
}
