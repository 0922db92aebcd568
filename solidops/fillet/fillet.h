// Rounding and chamfering of solid edges.  A picked mesh edge grows into a
// chain of facet edges between the same two faces; the chains of one pick
// are joined into a path, cross-sections are laid along it and a tool body
// (kind 64 rounding, 65 chamfer) is built from them, which the Boolean takes
// away from the solid at convex edges and adds at concave ones.  The tool
// keeps the chains as edge references and its last mesh as a cache in its
// RoundingData, so every evaluation of the combination can find the edges
// again and rebuild the rounding, or take the cached mesh.
//
// Owns fillet_last_size and fillet_size_set.  Promises:
//  1. A FilletWork lives for one pass of the command or one rebuild; its
//     chains, nodes and sections are freed with it (fillet_work_free).
//  2. The vertex-face index of the target is built by the work only when
//     the target had none (flag FW_OWN_INDEX) and freed by the same work.
//  3. The visited mark FV_VISITED of the target's vertex marks is clear
//     whenever no walk runs.
//  4. The cache of a feature body is valid exactly when bit 0 of its
//     RoundingData flags is set; then its arrays hold the counts it names.
#pragma once
#include <cstdint>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"

// FilletWork.flags.
enum { FW_OWN_INDEX = 0x01, FW_CLOSED = 0x02, FW_ACCEPTED = 0x04 };
// FilletChain.start_flags, end_flags.
enum { FE_FREE = 0x01, FE_CORNER = 0x02, FE_PLANE = 0x04 };
// FilletChain.order_flags.
enum { FO_PLACED = 0x01, FO_REVERSED = 0x02 };
// FilletChainNode.flags.
enum { FN_SECTION_A = 0x01, FN_SECTION_B = 0x02 };
// The visited mark of a walk in the target's vertex marks.
enum { FV_VISITED = 0x02 };
// Chain kinds.
enum { FK_PLANES = 0, FK_CYLINDER = 1, FK_REVOLVED = 2, FK_OBLIQUE = 4, FK_NONE = 8 };
// The feature body's recompute mark in tree_flags.
enum { FILLET_RECOMPUTED = 0x40000 };
// The feature body's mirrored mark in solid_flags.
enum { FILLET_MIRRORED = 0x1000 };

struct FilletSection {
    Point3D corner;
    Point3D tangent1;
    Point3D tangent2;
    Point3D centre;
    double angle;
    Plane3D plane;
};

struct FilletChainNode {
    uint8_t flags;
    int32_t vertex_a, vertex_b;
    MeshFace* face1;
    MeshFace* face2;
    FilletSection* section_a;
    FilletSection* section_b;
    FilletChainNode* prev;
    FilletChainNode* next;
};

struct FilletChain {
    int32_t kind;
    double angle;
    Point3D centre;
    FilletChainNode* first_node;
    FilletChainNode* last_node;
    SolidRecord* marker;
    int32_t point_count;
    Point3D* points;
    int32_t section_size;
    int32_t section_count;
    MeshFace* faces;
    int32_t start_vertex, end_vertex;
    Plane3D start_plane, end_plane;
    uint8_t start_flags, end_flags;
    uint8_t order_flags;
    SolidRecord* part1;
    SolidRecord* part2;
    int32_t group1, group2;
    int32_t start_end_part, end_end_part;
    int32_t ordinal;
    int32_t search_part;
    int32_t search_group;
    FilletChain* next;
    FilletChain* prev;
};

struct FilletWork {
    uint8_t flags;
    int32_t convexity;
    Point3D ref_point;
    int32_t variant;
    double size;
    double step_angle;
    int32_t segments;
    int32_t colour;
    int32_t chain_count;
    int32_t tool_is_new;
    FilletChain* first_chain;
    FilletChain* last_chain;
    SolidRecord* target;
    SolidRecord* tool;
    int32_t error;   // the pass's error code (1 to 5)
};

// The edge references of a feature, as RoundingData keeps them: n_records
// items of ten words, aux3 the flags word (bit 0 a closed loop).
enum {
    FR_ORDINAL, FR_SEARCH_PART, FR_SEARCH_GROUP, FR_PART1, FR_GROUP1, FR_PART2, FR_GROUP2,
    FR_START_END_PART, FR_END_END_PART, FR_FREE_ENDS, FR_WORDS
};

extern double fillet_last_size;
extern int32_t fillet_size_set;

// ---- Edge classification, lines and planes.
int fillet_chain_kind(SolidRecord* target, MeshFace* f1, MeshFace* f2, Point3D* centre);
int fillet_edge_convexity(SolidRecord* target, MeshFace* f1, MeshFace* f2, int a, int b, double* angle);
int fillet_line_plane(Point3D* out, const Plane3D* plane, const Point3D* p, double dx, double dy, double dz);
int fillet_segment_plane(Point3D* out, const Plane3D* plane, const Point3D* p, const Point3D* q);
int fillet_segment_plane2(Point3D* out, const Plane3D* plane, const Point3D* p, const Point3D* q);
void fillet_edge_mid_plane(Point3D* mid, Plane3D* out, const Point3D* a, const Point3D* b);
void fillet_plane_through(Plane3D* out, const Point3D* p, const Point3D* q, const Point3D* r);

// ---- Loops, chains and the path.
int fillet_loop_neighbours(const MeshFace* f, int v, int* prev, int* next);
int fillet_loop_other_neighbour(int* out, const MeshFace* f, int v, int avoid);
int fillet_face_has_edge(const MeshFace* f, int v, int w);
int fillet_common_edge(const MeshFace* q, const MeshFace* r, int v, int* w);
int fillet_edge_faces(const BoolWork* index, MeshFace** f1, MeshFace** f2, int e1, int e2);
int fillet_walk_chain(uint8_t* marks, const BoolWork* index, int a, int b, int c, int d, MeshFace* face1,
                      MeshFace* face2, FilletChainNode** first, FilletChainNode** last, int part1, int part2,
                      int mode);
// Grows the edge (e1, e2) of the hovered (or given) solid into a chain.
int fillet_add_edge(FilletWork* work);
int fillet_add_edge_at(FilletWork* work, SolidRecord* solid, int e1, int e2);
int fillet_order_chains(FilletWork* work);
void fillet_chain_reverse(FilletChain* chain);
void fillet_end_faces(FilletWork* work);
int fillet_refind_chain(FilletWork* work, const int32_t* ref);
void fillet_chain_marker(FilletWork* work);
void fillet_pick_edges(FilletWork* work);
// The text of a refused pick's reason code.
void fillet_reason_text(char* out, int size, int variant, int code);
// Builds the target's vertex-face index for the work when it has none.
int fillet_index_target(FilletWork* work, SolidRecord* root);
void fillet_drop_index(FilletWork* work);

// ---- Cross-sections and the tool.
int fillet_build_tool(FilletWork* work);
void fillet_mark_corners(FilletWork* work);
int fillet_end_planes(FilletWork* work);
void fillet_align_chains(FilletWork* work);
void fillet_straight_sections(FilletWork* work, FilletChain* chain);
int fillet_curved_sections(FilletWork* work, FilletChain* chain);
int fillet_cylinder_section(FilletWork* work, FilletChain* chain, FilletChainNode* node, int at_b);
int fillet_revolved_section(FilletWork* work, FilletChain* chain, FilletChainNode* node, int at_b);
int fillet_straight_points(FilletWork* work, FilletChain* chain);
int fillet_curved_points(FilletWork* work, FilletChain* chain);
void fillet_section_points(FilletWork* work, FilletChain* chain, FilletChainNode* node, int first_index);
void fillet_offset_plane(const Point3D* normal, Plane3D* out, const Point3D* p, double x);
void fillet_face_plane_at(Plane3D* out, const MeshFace* face, const Point3D* p);
int fillet_three_planes(const Plane3D* a, const Plane3D* b, const Plane3D* c, Point3D* out);
int fillet_face_across(const BoolWork* index, const MeshFace* face, MeshFace** out, int v, int w);
int fillet_chain_faces(FilletWork* work, FilletChain* chain);
void fillet_cut_ends(FilletWork* work);
int fillet_assemble_tool(FilletWork* work);
void fillet_renumber_faces(MeshFace* list, const int32_t* map);
int fillet_edge_flag_at(const MeshFace* face, int v, int w);

// ---- The command.
void fillet_cmd(int variant);
void fillet_size_dialog(int variant, double* size, int show_colour, int* colour);
int fillet_take_size(char* text, int variant);
void fillet_work_free(FilletWork* work);
void fillet_chain_free(FilletChain* chain);
void fillet_remove_markers(FilletWork* work);
// Takes a new tool body of a pass that failed out of the model and frees it.
void fillet_discard_tool(FilletWork* work);

// ---- Feature data and rebuild.
void fillet_invalidate(SolidRecord* solid, int record_undo);
void fillet_transform(SolidRecord* tool, const Transform3D& xf);
int fillet_rebuild(int* open, Point3D* ref_point, SolidRecord* tool, SolidRecord* target);
int fillet_recompute(int* open, Point3D* ref_point, SolidRecord* tool, SolidRecord* target);
int fillet_find_chains(FilletWork* work, SolidRecord* tool);
void fillet_store_geometry(FilletWork* work);
void fillet_store_refs(FilletWork* work);
void fillet_edit(SolidRecord* tool);
SolidRecord* fillet_copy(SolidRecord* tool);
void fillet_take_geometry(SolidRecord* dst, SolidRecord* src);
void fillet_invalidate_refs(int record_undo, int mode, SolidRecord* part);
// Fills the solid modeller's hook entries of the rounding features.
void fillet_install();
