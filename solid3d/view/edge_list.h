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
    int16_t box[4];       // x0 y0 x1 y1 of its segments with state 1, while boxes_known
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
    // The pixel box of the drawn edges and the outlines' segments with state
    // 1, and those of the outlines, worked out by the first pick after the
    // display update (which clears boxes_known).
    uint8_t boxes_known;
    int16_t box[4];
};
