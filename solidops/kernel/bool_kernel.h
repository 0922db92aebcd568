// The Boolean kernel: the work records of one run (work faces and their
// loops, crossing events, intersection segments with their contact entries,
// intersection chains) and the phases that build and read them.
//
// Owns bool_tol_point_saved, bool_tol_coarse_saved and bool_tol_dist_saved.
// Promises: every record lives and dies within one run of the driver; the
// kernel shows no message and reports by return codes; a vertex index in any
// record indexes the one vertex pool of the result root; the kernel's face
// state is MeshFace.bool_state, never the renderers' byte.
#pragma once
#include <cstdint>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"

// The normal tolerances while a Boolean runs on the zero tolerance.
extern double bool_tol_point_saved, bool_tol_coarse_saved, bool_tol_dist_saved;

// Per pool vertex while a Boolean runs (SolidRecord.bool_work).
struct BoolWork {
    MeshFace** faces;
    int16_t capacity;
    int16_t count;
};

// Vertex marks of the pool.
enum {
    BV_IN_USE = 0x01, BV_REMOVED = 0x02, BV_VISITED = 0x04, BV_DISCARD = 0x08, BV_ON_CUT = 0x10,
    BV_MERGED_INTO = 0x20, BV_MERGED_AWAY = 0x40,
};

// MeshFace.bool_state.
enum { BF_ORDINARY = 0, BF_MADE = 1, BF_REPLACED = 2, BF_KEPT_NEW = 4, BF_FLOOD = 8 };

// Fields of SolidRecord the kernel uses under their work names.
inline int32_t& bool_pool_base(SolidRecord* s) { return s->op_word3; }
inline int32_t& bool_map_count(SolidRecord* s) { return s->op_word5; }

struct CutVertex;
struct LoopVertex;

struct LoopVertex {
    int32_t vertex;
    int32_t work_index;
    int16_t edge_tag;
    uint8_t vertex_byte;
    uint8_t flags;      // LV_*
    uint8_t flags2;
    uint8_t convexity;  // 0 unknown or spike, 1 convex, 2 reflex, 4 straight, 8 degenerate
    uint8_t side;       // 0 on the other plane, 1 above, 2 below
    CutVertex* cut;
    LoopVertex* next;
    LoopVertex* prev;
};
enum {
    LV_CHAIN_END = 0x01, LV_END_EDGE = 0x02, LV_END_VERTEX = 0x04, LV_OUTER = 0x08,
    LV_CONSUMED = 0x10, LV_INSERTED = 0x20, LV_FROM_NOTE = 0x40,
};

struct WorkPlane {
    Point3D n;
    double d;
};

struct CutVertex {
    int32_t vertex;
    int32_t work_index;
    const WorkPlane* plane;
    Point3D direction;
    int16_t edge_tag;
    uint8_t vertex_byte;
    uint8_t flags;       // CV_*
    uint8_t dir_flags;   // 0x01 direction valid
    LoopVertex* lv;
    CutVertex* next;
    CutVertex* prev;
};
enum { CV_END = 0x01, CV_LAST = 0x02, CV_ALONG = 0x04, CV_CONSUMED = 0x10, CV_REVERSED = 0x20 };

struct CutChain {
    uint8_t flags;       // CC_*
    CutVertex* first;
    CutVertex* last;
    CutChain* next;
    CutChain* prev;
};
enum { CC_CLOSED = 0x01, CC_ALONG = 0x02, CC_MIXED = 0x04, CC_PIECES = 0x08 };

struct CutNote {
    int32_t a, b, v;
};
struct EdgeClear {
    int32_t v, w;
};

struct WorkFace {
    uint8_t status;   // WS_*
    uint8_t kind;     // WK_*
    int16_t n_loops;
    int32_t n_notes;
    CutNote* notes;
    int32_t n_clears;
    EdgeClear* clears;
    LoopVertex** loops;
    LoopVertex* own_vertices;   // the loops' vertices made with the face, in its block
    int32_t n_own;
    int32_t box[6];
    CutChain* cut_chains;
    SolidRecord* owner;
    MeshFace* mesh;
    WorkPlane plane;
    // The row of the rotation taking the plane's normal onto +z, made when
    // first asked for (row_made) and kept: the plane and the tolerances stay
    // as they are while the face lives.
    double row[3];
    uint8_t row_made, row_have;
    WorkFace* next;
    struct WorkFaceBlock* block;   // the allocation it shares with faces of its set, or null
};
enum { WS_CUT = 1, WS_COORDS = 2, WS_KEEP_ALL = 4, WS_NOTES = 8 };
enum {
    WK_TANGENT_REF = 0x01, WK_TANGENT_EDGES = 0x02, WK_TOOL_40 = 0x04, WK_TOOL_80 = 0x08,
    WK_SEAM = 0x10, WK_CLEARS = 0x20, WK_DROP = 0x40,
};

struct BoolFaceSet {
    int32_t box[6];
    WorkFace* head;
};

struct EdgeContext {
    MeshFace* adjacent;
    int32_t first, second;
    int32_t side;
    int32_t valid;
    int32_t reflex;
    Point3D point;
};

struct CrossEvent {
    uint8_t side;       // 1 from A, 2 from B, 3 both
    uint8_t end_kind[2];
    LoopVertex* lv[2];
    uint8_t contact[2];
    int32_t vertex[2];
    EdgeContext ctx[2];
    Point3D point;
    CrossEvent* partner;
    CrossEvent* next;
    CrossEvent* prev;
};

// One face pair that gave a contact segment.
struct ContactEntry {
    LoopVertex* lv[4];      // start A, start B, end A, end B
    uint8_t end_kind[4];
    SolidRecord* owner[2];
    WorkFace* face[2];
    EdgeContext ctx[2];
};

// Indices of the four end slots.
enum { END_SA = 0, END_SB = 1, END_EA = 2, END_EB = 3 };

struct IsectSegment {
    ContactEntry* entries;   // contact segments only; grows as pairs are found
    int32_t n_entries;
    int32_t cap_entries;
    LoopVertex* lv[4];
    Point3D start, end;
    int32_t start_vertex, end_vertex;
    uint8_t flags;           // SG_*
    uint8_t known[4];
    uint8_t cuts[2];
    int32_t touch[4];        // first of A, first of B, second of A, second of B
    uint8_t end_kind[4];
    const WorkPlane* cut_plane[2];
    Point3D direction;
    SolidRecord* owner[2];
    int16_t surface[2];
    uint8_t along[2];
    WorkFace* face[2];
    WorkFace* adjacent;
    WorkFace* second;
    IsectSegment* next;
    IsectSegment* prev;
};
enum { SG_CONTACT = 0x01, SG_DISCARDED = 0x02, SG_TOOL_40 = 0x08, SG_DIRECTION = 0x20 };

struct IsectChain {
    int32_t closed;
    IsectSegment* first;
    IsectSegment* last;
    IsectChain* next;
    IsectChain* prev;
};

// --- polyhedron utilities
int bool_face_of_edge(int mode, MeshFace* face, int32_t first, int32_t second, MeshFace** out,
                      SolidRecord* solid);
// The index's list of the faces round vertex v of root, made whole first
// where the index left faces out; null without an index, for a vertex out of
// the pool, or out of memory.
const BoolWork* bool_faces_round(SolidRecord* root, int32_t v);
// The bytes of root's index array (its BoolWork entries) as its index made
// or last grew it; 0 without an index.  The setter records a new size.
size_t bool_work_room(const SolidRecord* root);
void bool_work_room_set(const SolidRecord* root, size_t bytes);
void bool_align_points(const Point3D* direction, Point3D* points, int count);
int bool_align_rotation_row(const Point3D* direction, double* out);
// The coordinate of p along a unit normal through the row (z when 0).
inline double bool_height(const double* row, int have_row, const Point3D* p)
{
    if (!have_row) return p->z;
    return row[0] * p->x + row[1] * p->y + row[2] * p->z;
}

// --- work faces and boxes
int bool_common_box(SolidRecord* a, SolidRecord* b, double* out);
int bool_build_face_set(BoolFaceSet* set, SolidRecord* operand, SolidRecord* root,
                        const double* box);
WorkFace* bool_work_face_new(MeshFace* face, int type, const int32_t* box, const Point3D* vertices);
// 0: the faces of a set each get an allocation of their own (for a guarding
// allocator, whose check wants every record apart).
extern int bool_work_face_batches;
void bool_face_set_release(BoolFaceSet* set, SolidRecord* root, int result);
void bool_work_face_free(WorkFace* face);
int bool_face_copy_kept(WorkFace* face, const uint8_t* marks);
int bool_edge_byte_clear(WorkFace* face, int32_t a, int32_t b);
void bool_face_mark_cut(WorkFace* face, SolidRecord* solid);
int32_t bool_vertex_add(const Point3D* p, SolidRecord* root);
void bool_edge_clear_note(WorkFace* face, int32_t a, int32_t b);
WorkFace* bool_find_work_face(BoolFaceSet* set, const MeshFace* face);
// Appends a face to a vertex's face list; 0, -1 out of memory.
int bool_vertex_face_add(SolidRecord* root, int32_t vertex, MeshFace* face);
// Room for n pool vertices in the vertex, mark and index arrays; 0, -1.
int bool_pool_reserve(SolidRecord* root, int32_t n);
// The entries those arrays have for n vertices: the power of two at or
// above n, at least 16.
int32_t bool_pool_room(int32_t n);

// --- face-face intersection
int bool_intersect_operands(int kind, int* repeat, BoolFaceSet* a, BoolFaceSet* b, SolidRecord* root);
int bool_intersect_faces(int ordinary, int kind, WorkFace* a, WorkFace* b, CrossEvent* events,
                         SolidRecord* root, IsectSegment* segments, IsectSegment* contacts);
int bool_plane_relation(const WorkPlane* a, const WorkPlane* b);
void bool_face_crossings(int side, WorkFace* f, WorkFace* p, CrossEvent* events, SolidRecord* root,
                         int axis);
void bool_loop_convexity(LoopVertex* start, const int* sign, const Point3D* vertices);
int bool_pair_events(int kind, WorkFace* a, WorkFace* b, CrossEvent* events, SolidRecord* root,
                     IsectSegment* segments, IsectSegment* contacts);
void bool_events_free(CrossEvent* head);
void bool_segments_free(IsectSegment* head);
int bool_edge_neighbour(uint8_t* byte, int32_t* out, WorkFace* face, int32_t v, int32_t w,
                        const Point3D* vertices);

// --- classification of contact segments
void bool_find_adjacent_faces(BoolFaceSet* a, BoolFaceSet* b, IsectSegment* contacts);
int bool_classify_contact(int kind, IsectSegment* record, BoolFaceSet* a, BoolFaceSet* b,
                          SolidRecord* root);
void bool_take_entries(int i, int j, IsectSegment* record);
int bool_normals_agree(const WorkFace* f, const WorkFace* g);

// --- cut chains
int bool_build_cut_chains(int kind, BoolFaceSet* a, BoolFaceSet* b, IsectChain* chains, SolidRecord* root,
                          int* repeat);
LoopVertex* bool_chain_loop_vertex(int32_t vertex, WorkFace* face, SolidRecord* root);
int bool_pinch_side(const IsectSegment* s, const IsectSegment* prev, const LoopVertex* l,
                    const Point3D* vertices);
void bool_record_chains(IsectChain* chains, SolidRecord* root);
// The runs of contact segments along the seams of a rounding tool replaced
// by the curves its fins give; 1 when a run was replaced, 0 (nothing done)
// when none was or a chain is open.
int bool_seam_faces(int kind, BoolFaceSet* a, BoolFaceSet* b, SolidRecord* root, IsectChain* chains);
void bool_cut_chains_free(WorkFace* face);

// --- face splitting and result faces
void bool_split_faces(int side, int kind, BoolFaceSet* set, SolidRecord* root, int* result);
// An outline a face's split leaves: a ring of loop vertices whose work
// indices are points of the face's plane coordinates.
struct OutLoop {
    uint8_t code;      // 0 hole, 1 outer, 2 and 4 islands, 8 island taking over
    uint8_t inner;
    uint8_t outer;
    uint8_t attached;
    uint8_t dropped;
    int32_t count;     // the loop and the holes after it that it bounds
    LoopVertex* ring;
    OutLoop* next;
};
// Writes an outer boundary and its holes as a new face after the source
// face (flip: its normal turned round); a boundary without holes that
// passes one vertex more than once is written as one face a piece.  0, -1
// out of memory.
int bool_write_face(OutLoop* l, MeshFace* src, uint8_t* marks, int flip, const Point3D* c);
// Where the result's faces round a vertex close in more than one fan (pieces
// that meet only at that point), each fan after the first is put on a copy of
// the vertex of its own, as where solids touch along a line.
void bool_split_pinched_vertices(SolidRecord* root);
// Vertices of the result that only rounding tells apart (one point reached
// along two edges) are given one position, so that every face through them
// is tessellated as through one point.
void bool_snap_copies(SolidRecord* root);

// --- chains
void bool_chain_segments(int kind, SolidRecord* root, IsectChain* chains, IsectSegment* segments,
                         IsectSegment* contacts, BoolFaceSet* a, BoolFaceSet* b);
void bool_reverse_segment(IsectSegment* s);
void bool_reverse_chain(IsectChain* c);
void bool_chains_free(IsectChain* head);
void bool_note_face_cut(int side, int32_t a, int32_t b, int32_t v, WorkFace* face, SolidRecord* root,
                        BoolFaceSet* set);

// What the last intersection phase left, for inspection: counts of the kept
// crossing and contact segments and of the chains (closed and open).
struct BoolPhaseStats {
    int crossing, contact, discarded, chains, closed;
    int codes[64];          // classification codes of the contact records, in order
    int n_codes;
};
extern BoolPhaseStats bool_last_phase;
// When set, the phase hands its chains to the caller (who frees them with
// bool_chains_free) instead of freeing them.
extern IsectChain* bool_phase_keep_chains;
