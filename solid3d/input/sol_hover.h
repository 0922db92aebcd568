// Pointer input in the 3D view: v3d_get_pointer waits for a key or button
// and, while the pointer moves, keeps a highlight on what lies under it (a
// solid, an edge with its snap tag, or a face).  The hit tests read only the
// integer window pixels the display keeps in each solid's EdgeList.  On top
// of it: the pick of one solid, the pick of one face and the option items
// of the menus that send letters to a running 3D input.
//
// Owns sol_hover, v3d_pointer_px and the tag's saving pixmap.  Promises:
// highlights are drawn in exclusive-or and removed by drawing them again,
// never by a redraw; every input here removes its highlight before it
// returns, so the hover state is empty after every 3D input.
#pragma once
#include <cstdint>

#include "solid3d/mesh/sol_math.h"

struct SolidRecord;
struct MeshFace;
struct XGcRec;

struct HoverState {
    SolidRecord* solid;
    MeshFace* face;
    int32_t face_index;
    Point3D snap;        // snap point of the hovered edge (the root's vertex space)
    int32_t shown;
    int32_t edge_index;
    int32_t tag_x, tag_y;
    int32_t combo_id;
    uint8_t tag_letter;  // 'E', 'M' or 0
};
extern HoverState sol_hover;
extern int32_t v3d_pointer_px[2];   // last position of v3d_get_pointer, y from the bottom

// Kinds of hover.
enum { HOVER_EDGE_TAG = 0, HOVER_SOLID = 1, HOVER_EDGE = 2, HOVER_FACE = 3 };

// Pick size of the pointer in pixels.
int sol_pick_size();
// The context highlights are drawn in (exclusive-or).
XGcRec* sol_hilite_gc();

// Hit tests on window pixels (y down).
int v3d_seg_meets_rect(const int32_t* segment, const int32_t* rect);
int sol_edge_at_pixel(SolidRecord** solid, int x, int y, int snap_rule);
int sol_face_at_pixel(SolidRecord** solid, MeshFace** face, int x, int y);

void sol_hover_solid(int x, int y);
void sol_hover_edge(int x, int y, int no_tag);
void sol_hover_face(int x, int y);
void sol_hover_solid_mark(int keep);
// Actions 0 remove and clear, 1 draw, 2 the same edge at a new pointer
// position; kinds 0 edge with tag, 1 edge without tag, 2 face.
void sol_hover_mark(int action, int x, int y, int kind);
void sol_draw_edges_xor(SolidRecord* solid);
void v3d_draw_snap_tag(int x, int y, int letter, int show);
// Removes whatever highlight is shown and empties the hover state.
void sol_hover_clear();
// Empties the hover state without drawing (the screen is drawn anew).
void sol_hover_forget();

// Where v3d_get_pointer takes its events instead of the input routine
// when set (scripted input): the event kind, window pixels (y down) and
// the key code, 0 for a pointer move.
extern int (*v3d_input_source)(int* x, int* y, int* key);
// The warning beep of the 3D inputs, counted.
extern int sol_beep_count;
void sol_beep();

// Waits for a key; returns the event kind of the last event; x, y with y
// from the bottom of the drawing area.
int v3d_get_pointer(int* x, int* y, int* key, int kind);

// Kinds 0 the picked part, 1 single-part highlight, 2 the combination root.
void sol_pick(const char* text, SolidRecord** solid, int kind, int flags);
void sol_pick_prompt(const char* text);
MeshFace* sol_pick_face(double* normal, double* distance, int purpose);
void sol_face_prompt(int purpose);
// Kinds 0 all option items off, 1 the selection's '{' items, 2 the move
// tool's '}' items.
void sol_option_items(int kind, int options, int adding);

// The combination root of a solid (itself when it stands alone).
SolidRecord* sol_root_of(SolidRecord* solid);

// The merged results (auxiliary solids) that are not hidden made pickable
// for one input (on 1) and suppressed again after it (on 0); with on 0,
// picked is called first for each one that was picked, when not null.
void sol_aux_pickable(int on, void (*picked)(SolidRecord* solid));
