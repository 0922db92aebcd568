// The 3D view: the view transform and the projection of solids into view
// coordinates, the pixel mappings, the requested and fitted 3D window, the
// history of views, the 3D markers, reference frames and the status-panel
// indicator, the edge lists with the wireframe drawing, the redraw entry
// points, and the switch between the 2D and the 3D view.
//
// Owns v3d_view_xf, v3d_history, v3d_markers, v3d_clear_first,
// v3d_partial and the 3D pens' colours.  Promises: every pixel is computed
// in double and tested against the 16-bit range before it is converted, so
// a far vertex never wraps; nothing here writes through a missing projected
// array; a hidden or reduced solid is never projected.
#pragma once
#include <cmath>
#include <cstdint>

#include "model2d/v3d_values.h"
#include "model2d/view_map.h"
#include "solid3d/mesh/sol_xform.h"

struct SolidRecord;
struct MeshFace;

extern Transform3D v3d_view_xf;   // q = m (p + t); t is the negated view centre
extern int v3d_edge_kind;         // curved surfaces drawn with fine lines (1) or quarter lines (0); kept in "system.con"
extern int v3d_clear_first;
extern int v3d_partial;           // a partial render waits

// ------------------------------------------------------------ projection and pixels

void sol_project(SolidRecord* solid);
void sol_project_placed(SolidRecord* solid);
void v3d_project_all();
void v3d_point_to_view(Point3D* p);
// The rounding and the truncating pixel mapping of a view-plane point; 1
// when both values fit in 16 bits (the pixel is written only then).  In
// line: the wireframe maps every vertex it draws.
inline bool v3d_fits16(double v) { return v >= -32768.0 && v <= 32767.0; }
inline int v3d_pixel_round(double x, double y, int32_t* px, int32_t* py)
{
    double cx = std::trunc((x - v3d_fit_window[0]) * v3d_scale_x + 0.5);
    double cy = (double)view_px_h - std::trunc((y - v3d_fit_window[1]) * v3d_scale_y + 0.5);
    if (!v3d_fits16(cx) || !v3d_fits16(cy)) return 0;
    *px = (int32_t)cx;
    *py = (int32_t)cy;
    return 1;
}
inline int v3d_pixel_trunc(double x, double y, int32_t* px, int32_t* py)
{
    double cx = std::trunc((x - v3d_fit_window[0]) * v3d_scale_x);
    double cy = std::trunc((double)view_px_h - (y - v3d_fit_window[1]) * v3d_scale_y);
    if (!v3d_fits16(cx) || !v3d_fits16(cy)) return 0;
    *px = (int32_t)cx;
    *py = (int32_t)cy;
    return 1;
}
int v3d_projected_extents(double* rect);
int v3d_world_extents(double* box);

// ------------------------------------------------------------ window and history

struct ViewHistoryEntry {
    Transform3D xf;
    double window[4];
    ViewHistoryEntry* newer;
    ViewHistoryEntry* older;
};
extern ViewHistoryEntry* v3d_history;

void v3d_set_window(double x0, double y0, double x1, double y1);
void v3d_history_push(int type);
void v3d_cmd_history(int direction);
void v3d_redraw(int mode, int update_display);

// ------------------------------------------------------------ markers, frames, indicator

struct Marker3D {
    int32_t count;   // 1 or 2 points
    int32_t type;    // 1 point, 2 direction arrow, 3 segment, 4 upward arrow
    Point3D world[2];
    Point3D proj[2];
    Marker3D* next;
    int32_t number;   // unique in the list (v3d_marker)
};
extern Marker3D* v3d_markers;

void v3d_marker_project(Marker3D* marker);
void v3d_marker_draw(const Marker3D* marker);
void v3d_marker_rect(const Marker3D* marker, int32_t* rect);
void sol_draw_frame(SolidRecord* solid);
void v3d_show_buffer(int mode);

// ------------------------------------------------------------ edge lists and wireframe

int sol_build_edge_list(SolidRecord* solid);
int sol_build_wire_edges(SolidRecord* solid);
void sol_alloc_edge_pixels(SolidRecord* solid);
void sol_update_display(SolidRecord* solid);
int sol_draw_edges(SolidRecord* solid, int batched);
void v3d_draw_solid(SolidRecord* solid);
void v3d_draw_all_wire();
MeshFace* sol_face_of_edge(SolidRecord* solid, int n);
void v3d_set_colours();

// ------------------------------------------------------------ 2D and 3D

// Targets 2 (2D), 3 (3D), 4 (re-apply after a drawing switch), -1 (reset
// the 3D view); modes 0, 1, 2 (no drawing), 3 (quiet), -1 (no indicator).
int v3d_switch_view(int target, int mode, int update_menu);
int v3d_menu_switch(int kind);
