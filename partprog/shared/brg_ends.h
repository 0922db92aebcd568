// The side faces of a bearing or ring section: the lines that close the
// bore at the faces in the 2D views, and class-8 envelopes whose faces are
// divided at given diameters from the axis outwards.
#pragma once

#include <initializer_list>

// Bore lines of a face-closing choice, in pen (7, 0, 1): '0' one line
// across the bore at each face, from the upper to the lower corner arc
// ((x, d/2 + r) to (x, -(d/2 + r))); '1' at each face the short line from
// the corner arc down to the bore, (x, d/2 + r) to (x, d/2), and its mirror
// image; the face x = 0 first, then x = B.  Any other choice draws nothing
// and sets no pen.
void brg_bore_lines(char choice, double B, double d, double r);

// Point marks on the axis at both faces, (0, 0) and (B, 0), then for each
// of the given diameters m the marks (0, m/2), (0, -m/2), (B, m/2) and
// (B, -m/2).
void brg_axis_face_marks(double B, std::initializer_list<double> diameters);

// Class-8 envelope, a solid disk of diameter D and width B with outer
// corners of radius re: the two corner arcs, then the face x = 0 from the
// axis up in pieces divided at each of the given diameters (ascending), the
// face x = B the same way, and the outside line.  One contour, one solid.
void brg_envelope_stepped(double B, double D, double re, std::initializer_list<double> diameters);
