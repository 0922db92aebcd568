// The 3D section of a binary drawing file, read piece by piece in file
// order: the section head, the model header, the 3D view block, the groups,
// the stored views, the solids with what each owns (profile, links,
// elements, rounding data, alternative part chains, attributes) and the end
// record.  One walk serves the whole-file check (no sink: every count,
// name, kind and real is checked and nothing is kept) and the readers that
// build the model (a sink takes each piece as it is read).
//
// Promises: no piece reaches a sink before its counts were checked against
// the bytes left and its own limits and every real in it is finite; a
// section that is cut or damaged anywhere is DWB_SEC_DAMAGED, one of an
// unknown version or head DWB_SEC_REFUSED, and the walk stops there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DwbReader;

enum { DWB_SEC_OK = 1, DWB_SEC_DAMAGED = 0, DWB_SEC_REFUSED = -1 };
enum { DWB_SEC_VERSION = 8, DWB_SEC_OLDEST = 2, DWB_SEC_HEAD_MAX = 32 };

// Byte offsets of the words of a stored solid head, as int32 indexes.
enum {
    DWB_SH_KIND = 0, DWB_SH_GROUP_FLAGS = 2, DWB_SH_STATE = 3, DWB_SH_CONTOUR_LEN = 4,
    DWB_SH_ELEMENTS = 5, DWB_SH_LINKS = 13, DWB_SH_GROUPS = 18, DWB_SH_PARAMS = 24,
    DWB_SH_SOLID_FLAGS = 28,
};
enum { DWB_SF_CHAINS = 0x2, DWB_SF_ATTRIBUTES = 0x400 };

struct Dwb3dGroup {
    int32_t number;
    char name[120];        // NUL-terminated
    uint8_t member_flags, kind;
    // kinds 0x04 and 0x08
    int32_t link_first;
    std::string part_name;
    std::vector<std::string> assemblies;
    // kind 0x10
    int32_t merge_id, merge_state, merge_flags;
    double merge_views[2][16];
};

struct Dwb3dElement {
    int32_t kind, id;
    int16_t info1, n_ctrl, n_poly, info2;   // curve
    double arc[5];
    std::vector<double> points;             // x, y pairs: polyline, or control then polygon points
};

struct Dwb3dLink {
    int32_t flags, operand_id, third;
    double point[3];
};

struct Dwb3dFace {
    double normal[3];
    uint8_t byte32, flags, has_origin;
    int16_t n_vertices, n_loops, surface, group;
    int32_t origin_a, origin_b;
    int16_t origin_va, origin_vb;
    std::vector<uint8_t> vertex_bytes;
    std::vector<int16_t> loop_sizes;
    std::vector<int32_t> vertex_index;
    std::vector<int16_t> edge_surface;
};

struct Dwb3dRounding {
    int32_t flags, n_points, n_pairs, n_points2, aux1, aux2;
    std::vector<double> points;             // 3 a point
    std::vector<uint8_t> point_bytes;
    std::vector<Dwb3dFace> faces;
    std::vector<uint8_t> pair_bytes;
    std::vector<int16_t> pair_words;
    std::vector<double> points2;
    int32_t n_records, aux3;
    std::vector<int32_t> records;           // 10 a record
};

struct Dwb3dAttr {
    int16_t type, is_name;
    std::string name, text;
    int32_t ivalue;
    double rvalue;
};

// A 2D entity of the profiles that versions 2 to 7 build their solids from.
struct Dwb3dProfileEntity {
    int16_t type;
    int32_t id;
    std::vector<double> reals;
};

// Versions 2 to 7 come in the form of version 8: the head widened and
// cleared as version 8 keeps it, 10 profile values, links with their third
// word (0 before version 4), no elements (they are built from the profile
// entities) and no rounding data.
struct Dwb3dSolid {
    int32_t head[32];
    double placement[12];
    double profile[10];
    std::vector<int32_t> groups;
    std::vector<double> params;
    int32_t ids[3];
    std::vector<Dwb3dLink> links;
    std::vector<int32_t> contours;
    int n_elements;
    std::vector<Dwb3dElement> elements;     // the first n_elements, in file order
    int has_rounding;
    Dwb3dRounding rounding;
};

// What a reader does with the pieces; every member may be null.  part is 0
// for a solid of the model, 1 for a part of an alternative chain of the
// solid before it; alternative() ends one alternative of that solid.
struct Dwb3dSink {
    void* ctx;
    void (*head)(void* ctx, const int16_t head[3], const int32_t header[32], const double view[32]);
    void (*group)(void* ctx, const Dwb3dGroup* group);
    void (*slots)(void* ctx, const double slots[128]);
    void (*profile_entity)(void* ctx, const Dwb3dProfileEntity* entity);
    void (*solid)(void* ctx, const Dwb3dSolid* solid, int part);
    void (*alternative)(void* ctx);
    void (*attribute)(void* ctx, const Dwb3dAttr* attr);
    void (*end)(void* ctx, const int32_t end[32]);
};

// Walks the section at r's place to its end record (versions 2 to 4: to the
// solid head of kind 0).  DWB_SEC_OK, DWB_SEC_DAMAGED or DWB_SEC_REFUSED (see
// above: a version outside 2..8, or a head word above 32 in versions 5 to
// 8); version gets the head's version word when the head could be read.
// Versions 2 to 4 have no groups, versions 2 and 3 no stored views.
int dwb_walk_3d(DwbReader* r, const Dwb3dSink* sink, int* version);
