// The OpenGL shaded display: flat-shaded triangles of every front face over
// a depth buffer, the face edges lifted towards the viewer, the edges of
// solids drawn as wire over the shaded view, then the overlays in a flat
// projection; and the OpenGL wireframe.
//
// Owns the colour lookups and the depth range.  Promises: a context that
// cannot be made clears bit 0 of v3d_gl_flags and tells the user once, and
// the software renderer draws instead; the colours are the software
// renderer's shade tables, so both renderers give the same picture; what
// OpenGL draws (the view, the wireframe, the overlays) is drawn off the
// screen and reaches the window's picture read back.
#pragma once

struct SolidRecord;
struct Marker3D;

extern int v3d_gl_double_buffer_used;   // 0: the picture is drawn off the screen, with no back buffer
// The shaded triangles of the last picture left out as covering no pixel
// centre; test hook: v3d_gl_all_triangles 1 sends those to OpenGL too.
extern long v3d_gl_left_out;
extern int v3d_gl_all_triangles;

// 1 when the drawing area has (or can make) a current context.
int v3d_gl_usable();
// 1 when OpenGL also draws the wireframe, single solids, markers and
// reference frames (bits 0 and 1 of v3d_gl_flags) and has a context.
int v3d_gl_draws_lines();
// The shaded view; 0 when OpenGL could not draw (the caller then renders
// in software).
int v3d_gl_draw_all(int keep_copy, int edges);
void v3d_gl_draw_wire();
void v3d_gl_draw_solid(SolidRecord* solid);
void v3d_gl_overlay_begin();
void v3d_gl_overlays();
void v3d_gl_clear_colour();
void v3d_gl_depth_range(double* out);
// The lift of the face edges towards the viewer, in view units.
double v3d_gl_edge_lift();

// The lines of a pass: a solid's visible edges, its reference frame, a
// marker (inside an open GL_LINES pair, or gathered by an overlay pass);
// and one marker or frame on its own as an overlay pass.
void v3d_gl_edge_lines(SolidRecord* solid);
void v3d_gl_frame_lines(SolidRecord* solid);
void v3d_gl_marker_lines(const Marker3D* marker);
void v3d_gl_marker(const Marker3D* marker);
void v3d_gl_frame(SolidRecord* solid);

const unsigned char* v3d_gl_shade_rgb(int colour, double x);
const unsigned char* v3d_gl_edge_rgb(int colour);
const unsigned char* v3d_gl_mid_rgb(int colour);
const unsigned char* v3d_palette_rgb(int index);

// Reads the drawing area's picture back (bottom row first, RGB): what the
// cached copy of the view is made from where the window holds none.
int v3d_gl_read_pixels(unsigned char* rgb, int width, int height);
// The cached copy of the view from the OpenGL picture.
void v3d_take_image_copy_gl();
