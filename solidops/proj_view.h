// Projection of solids into 2D views: the chosen solids, as the 3D view
// shows them, become lines, polylines and arcs of the drawing.  Command 306
// draws what is visible (every edge split at the outlines of the faces in
// front of it), 312 draws every edge.  Straight edges are written at once;
// curved edges are gathered into chains per curve, joined end to end and
// written as recognised arcs or polylines; then the user places the view.
//
// Owns the work records of one projection.  Promises: faces, rings and
// chains live only during one projection; the solids get their display
// state back before the command asks for the next selection; an edge whose
// visibility cannot be decided is not drawn.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "model2d/geo_kernel.h"
#include "solid3d/mesh/sol_math.h"

struct SolidRecord;

// Edge flags of a ring vertex (the edge from it to the next vertex).
enum { PV_DRAW = 0x2, PV_CURVE_A = 0x4, PV_CURVE_B = 0x8, PV_MARK = 0x10 };
// States of a vertex during the hidden-line pass.
enum { PV_UNDECIDED = 0, PV_HIDDEN = 1, PV_VISIBLE = 2 };

struct ProjVertex {
    double x, y, z;        // view coordinates
    int16_t curve;         // curve number of the edge it starts
    uint8_t flags;
    uint8_t state;
    ProjVertex* next;
    ProjVertex* prev;
};

struct ProjFace {
    int16_t n_loops;
    int16_t orient;        // first loop: 1 counter-clockwise, 0 clockwise
    ProjVertex** loops;    // first vertex of each ring; [0] the outline
    int32_t box[4];        // grid box of the outline: min x, min y, max x, max y
    Point3D n;             // normal in view coordinates
    double d;              // n . p + d = 0
    SolidRecord* part;
    ProjFace* next;
};

// The curved edges of one curve of one part, as chains of 2D points.
struct ProjChain {
    std::deque<Pt2> pts;
    bool closed = false;
};
struct ProjGroup {
    int16_t curve;
    uint8_t kind;          // 3 when the first edge had PV_CURVE_B, else 2
    SolidRecord* part;
    std::vector<ProjChain> chains;
};
struct ProjChainSet {
    std::vector<ProjGroup> groups;
};

// Command 306 (plain 0) and 312 (plain 1).
void proj_to_2d_cmd(int plain);
// Clears the prompt area and shows the two messages of a step of the
// projection, without waiting.
void proj_prompt(int first, int second);

// While a projection runs only the selected solids are shown: the others
// lose their projected vertices and edge lists, and those shown are hidden
// for its duration (returned, to be shown again by proj_show_others).
std::vector<SolidRecord*> proj_hide_others();
void proj_show_others(const std::vector<SolidRecord*>& hidden);

// The faces of the selected solids in view coordinates (facing ones only
// unless plain), each mesh edge drawn from the first face that draws it.
ProjFace* proj_collect_faces(int plain);
void proj_free_faces(ProjFace* list);
// The hidden-line pass and the plain pass: the edges into entities and
// chains, the chains written.  The hidden pass returns 0 when the user
// stopped it (nothing written).
int proj_hidden_edges(ProjFace* list);
void proj_plain_edges(ProjFace* list);

// Face edges tested against drawn edges (past the grid boxes) so far.
extern int64_t proj_face_edge_tests;
// 1: face-edge pairs whose grid boxes do not meet are passed over (0 tests
// every pair, for comparisons).
extern int proj_box_reject;

// Pieces of the hidden-line test.
int proj_param_class(double x, double y, const ProjVertex* a, const ProjVertex* b, double t);
int proj_point_in_face(ProjVertex* p, const ProjFace* face, int mode, ProjVertex* work);
int proj_above_plane(const ProjVertex* p, const ProjFace* face);
void proj_loop_orient(ProjFace* face);

// Output: chains, edges, arcs and polylines as entities of the current
// colour, line type and level.
void proj_add_to_chain(SolidRecord* part, const ProjVertex* v, ProjChainSet* chains);
void proj_write_edge(const ProjVertex* v);
void proj_write_chains(ProjChainSet* chains);
void proj_fit_arcs(const Pt2* pts, int n);
void proj_write_polyline(const Pt2* pts, int n);

// Places the entities stored in front of old_head: 1 when the command
// goes on with a new selection, 0 when it ends.
int proj_place_view(struct EntityNode* old_head);
