// The mesh of a solid: faces with their loops, per-vertex edge bits and
// surfaces, the stored tessellation of a face, surface records and the face
// copy and free routines.
//
// Promises: a face list starts with a sentinel head (a zeroed face that is no
// face); a face of at most 4 vertices and 2 loops holds its four arrays inside
// its record, a larger one owns separate allocations; a face is freed only by
// mesh_face_free (its record may lie in a batch's shared allocation); the
// triangles of a face are owned by it and valid only while its flags hold 0x10
// without 0x08.
#pragma once
#include <cstdint>

#include "solid3d/mesh/sol_math.h"

struct SolidRecord;
struct Transform3D;

// Face flags.
enum {
    FACE_PLANE = 0x01,        // plane face: side of a straight sweep, cap, flat face of a revolution
    FACE_CURVED = 0x02,       // side face of a revolution or swept from arc points
    FACE_SWEPT = 0x04,        // side face between two stations of a sweep
    FACE_TESS_TODO = 0x08,    // with 0x10: needs the general tessellator
    FACE_TESS_DONE = 0x10,    // alone: triangles holds the tessellation
    FACE_TESS_BITS = 0x18,
    FACE_RULED = 0x20,        // with 0x02: a cylinder or cone whose axis axis_index gives
};

// Edge flags (the edge from a vertex to the next of its loop).
enum {
    EDGE_DRAWN = 0x01,
    EDGE_QUARTER = 0x02,
    EDGE_FINE = 0x04,
    EDGE_GROUP_MARK = 0x08,
    EDGE_SWEEP_A = 0x20,
    EDGE_SWEEP_B = 0x40,
    EDGE_SWEEP_C = 0x80,
};

// Primitive codes of a stored tessellation.
enum {
    TRI_TRIANGLES = 1, TRI_STRIP = 2, TRI_FAN = 3, TRI_POLYGON = 4, TRI_QUADS = 5,
    TRI_QUAD_STRIP = 6, TRI_OTHER = 7,
};

enum { SURF_CIRCLE = 1 };
// A surface record: code in the low byte, the first of its frame points in
// the high half.
inline int32_t mesh_surface_record(int code, int frame_index)
{
    return (int32_t)((uint32_t)(code & 0xff) | ((uint32_t)(uint16_t)frame_index << 16));
}
inline int mesh_surface_code(int32_t rec) { return rec & 0xff; }
inline int mesh_surface_tag(int32_t rec) { return (int16_t)((uint32_t)rec >> 16); }

// The faces of edge-rounding tool bodies name where they came from.
struct FaceOrigin {
    int32_t solid_a;
    int16_t value_a;
    int32_t solid_b;
    int16_t value_b;
};

enum { FACE_INLINE_VERTICES = 4, FACE_INLINE_LOOPS = 2 };

struct MeshFace {
    Point3D normal;          // unit, out of the material
    double plane_d;          // work value of the 3D operations
    uint8_t drawn;           // work byte of the renderers
    uint8_t flags;
    int16_t n_loops;
    int16_t n_vertices;
    int16_t axis_index;      // first of two frame points on the axis of its surface
    int16_t group;           // profile element the face was swept from
    uint8_t bool_state;      // work state of the 3D operations' Boolean; kept through redraws
    FaceOrigin* origin;      // owned; rounding tool bodies only
    int32_t* triangles;      // owned FaceTriangles: [0] length, runs {code, index..., -1}, 0
    SolidRecord* owner;
    uint8_t* edge_flags;     // per vertex
    int16_t* loop_sizes;     // per loop
    int32_t* vertex_index;   // per vertex, into the root's vertices
    int16_t* edge_surface;   // per vertex, 1-based surface record, 0 none
    MeshFace* next;
    // Room for the arrays of a small face.
    int32_t in_vertex_index[FACE_INLINE_VERTICES];
    int16_t in_edge_surface[FACE_INLINE_VERTICES];
    int16_t in_loop_sizes[FACE_INLINE_LOOPS];
    uint8_t in_edge_flags[FACE_INLINE_VERTICES];
    struct MeshFaceBlock* block;   // the allocation it shares with faces of its batch, or null
};

// 1 when the face keeps its arrays inside its record.
inline int mesh_face_inline(const MeshFace* f)
{
    return f->n_vertices <= FACE_INLINE_VERTICES && f->n_loops <= FACE_INLINE_LOOPS;
}

// A zeroed face with room for n_vertices and n_loops (loop sizes unset);
// null when memory runs out.
MeshFace* mesh_face_new(int n_vertices, int n_loops);
// A sentinel head for a new face list.
MeshFace* mesh_face_head_new();
// Faces made one after another (those of one generated mesh) from room for
// count faces in one allocation: each is freed as any other face, the room
// with the last of them; past its room the batch makes faces of their own.
struct MeshFaceBatch {
    struct MeshFaceBlock* block = nullptr;
    int used = 0, room = 0;
};
// 0: a batch gives every face an allocation of its own (for a guarding
// allocator, whose check wants every record apart).
extern int mesh_face_batches;
void mesh_face_batch_start(MeshFaceBatch* batch, int count);
MeshFace* mesh_face_batch_new(MeshFaceBatch* batch, int n_vertices, int n_loops);
// Ends the batch; room no face took is given back with the faces.
void mesh_face_batch_end(MeshFaceBatch* batch);
MeshFace* mesh_face_copy(MeshFace* face);
void mesh_face_free(MeshFace* face);
MeshFace* mesh_faces_free(MeshFace* list);    // returns null
// The destination gets a copy of the source's face list; with rotate every
// copied normal is turned by a, then by b.
void mesh_faces_copy(int rotate, SolidRecord* dst, const SolidRecord* src, const Transform3D* a,
                     const Transform3D* b);
void mesh_faces_copy_list(MeshFace** out, const MeshFace* list, SolidRecord* owner);

// Turns every loop of the face so that the outer (first) loop runs
// counter-clockwise about the normal and every further loop clockwise; a
// turned loop keeps each edge's flags and surface.
void mesh_face_orient(MeshFace* face, const Point3D* vertices);
