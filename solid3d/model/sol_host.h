// Calls of the solid modeller into the services it does not own: the 3D
// operations, the catalogue's attributes and the part library above it, and,
// until their owners fill them, the 3D undo journal and the interactive
// point input; the message box and the markers of the 2D view may be
// redirected (the tests do).
//
// Owns sol_host.  Promises: every member may be null; a null member does
// nothing and answers as described (no groups, no attributes, no
// interference sets, no axis mapping, no undo entry, no point), the message
// and marker members when null call dlg_message and scr_mark_* themselves.
#pragma once
#include <cstdint>

struct SolidRecord;
struct Point3D;

// How a point input ended.
enum { SOL_INPUT_BREAK = 0, SOL_INPUT_POINT = 1, SOL_INPUT_BACK = 2 };

struct SolHost {
    // 3D operations.
    void (*free_work_lists)(SolidRecord* solid);             // bool_free_work_lists
    // Drops both interference sets when the solid is in one of them.
    void (*interf_forget)(SolidRecord* solid);
    void (*group_leave_all)(SolidRecord* solid, int mode, int flag);   // grp_solid_leave_all
    void (*free_rounding)(SolidRecord* solid);               // rounding record, arrays, faces
    // mass_slice_triangle: one triangle of a face to the slicing integration.
    void (*slice_triangle)(const Point3D* a, const Point3D* b, const Point3D* c,
                           const Point3D* triangle, void* accumulator);
    // Catalogue.
    void (*attr_free_list)(SolidRecord* solid);
    // Part library: lib_set_axis_map (solid, code, 0, 0).
    void (*axis_map)(SolidRecord* solid, int32_t code);
    // 3D undo journal: sol_undo_record (type, kind, solid).
    void (*undo_record)(int type, int kind, SolidRecord* solid);
    // In place of dlg_message: text, mode (0 box, 1 prompt line).
    void (*message)(const char* text, int mode);
    // In place of scr_mark_plus and scr_mark_delete.
    void (*mark_plus)(int id, double x, double y);
    void (*mark_delete)(int id);
    // Point input in the drawing plane under the prompt text; with rubber a
    // rubber-band line runs from (rx, ry).  Returns SOL_INPUT_POINT with the
    // point, SOL_INPUT_BACK for the step-back key, SOL_INPUT_BREAK for Esc
    // (the go-on flag cleared).  Null: SOL_INPUT_BREAK.
    int (*point_input)(const char* prompt, int rubber, double rx, double ry, double* x, double* y);
};
extern SolHost sol_host;

// Shows message number of the catalogue (dlg_message, or sol_host.message).
void sol_message(int number, int mode);
// A '+' marker at a point of the drawing and its removal.
void sol_mark_plus(int id, double x, double y);
void sol_mark_delete(int id);
