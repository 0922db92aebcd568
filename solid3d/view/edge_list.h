// The display edges of a solid: its drawn mesh edges grouped by surface
// record, their cached pixel ends, and the outlines of its plane faces.
//
// Promises: an EdgeList and every array it holds are owned by its solid and
// freed with sol_free_edge_list (model/sol_record.h).
#pragma once
#include <cstdint>

struct MeshFace;

struct SurfaceEdgeRange {
    int16_t end;      // one past the range's last edge
    uint8_t code;     // low byte of the surface record
    int16_t tag;      // first frame point of the circle
};

struct EdgePair {
    uint16_t from_vertex, to_vertex;
};

struct FaceOutline {
    MeshFace* face;
    int16_t n;
    uint8_t facing;       // 0 towards the viewer, 1 away, 2 edge-on
    int16_t* pixels;      // owned, 4 per boundary vertex
    uint8_t* states;      // owned, 1 per boundary vertex
};

struct EdgeList {
    int16_t n_surfaces;
    SurfaceEdgeRange* surfaces;   // owned
    int16_t n_edges;
    EdgePair* edges;              // owned
    int16_t* pixels;              // owned, 4 per edge
    uint8_t* flags;               // owned, 1 per edge
    int16_t n_faces;
    FaceOutline* faces;           // owned
};
