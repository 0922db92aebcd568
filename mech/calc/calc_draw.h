// The drawing kit of the developments: lines, station circles, arcs, texts,
// an origin mark and position numbers placed on leaders, drawn straight into
// the current 2D drawing.  Every stored element is its own undo step; a
// preview is drawn in exclusive-or mode and not stored.  Sizes that are not
// geometry follow the current text height: the gap g is 0.4 x that height.
//
// Every element takes the current level; texts take the current font.
#pragma once

// The distance of two points in space.
double calc_dist3(double x1, double y1, double z1, double x2, double y2, double z2);

// A station circle (colour 7).
void calc_mark_circle(double cx, double cy, double r);
// An arc (colour 3) of centre (cx, cy) counter-clockwise from point a to the
// angle of point b; its radius the distance to a.
void calc_add_arc(double cx, double cy, double xa, double ya, double xb, double yb);
// A line; style "t" colour 3 solid, "c" colour 3 line type 5, "s" colour 7
// solid, any other colour 7 line type 5.
void calc_add_line(double x1, double y1, double x2, double y2, const char* style);
void calc_preview_line(double x1, double y1, double x2, double y2);
// A one-line text at (x, y): stored (colour 7) or only drawn (colour 6).
void calc_add_text(double x, double y, const char* text);
void calc_preview_text(double x, double y, const char* text);
// The axes of the listing's coordinates at (x, y): the zero lines and the
// arrows of x and y with their letters.
void calc_add_origin_mark(double x, double y);
// Lets the user place the label text for the anchor (x, y): a leader to a
// corner and a shelf under the text, moved by every point given, kept by
// Enter; Esc leaves nothing.
void calc_place_label(double x, double y, const char* text);

// The gap of the marks: 0.4 x the current text height.
double calc_gap();
