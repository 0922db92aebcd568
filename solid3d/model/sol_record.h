// The solid store: every solid, and every part of a solid combined by the 3D
// operations, is one SolidRecord in the solid list of the drawing; removed
// solids wait in the deleted-solid list for 3D undo.
//
// Owns the two lists, sol_next_id, sol_next_combo, the profile-entity list
// and the solid link nodes.  Promises: solids enter the list only through
// sol_insert and leave it only through sol_remove; a record owns everything
// its pointers hold except next, prev, next_part, root and the operand solids
// of its links; derived data (mesh, projections, edges, paths) can be freed
// and rebuilt from the stored data at any time; an auxiliary solid
// (SOL_AUXILIARY) is never removed.  The services of the 3D operations,
// catalogue and part library go through sol_host (sol_host.h).
#pragma once
#include <cstdint>

#include "model2d/geo_kernel.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/profile/prof_types.h"

struct MeshFace;
struct EdgeList;
struct GroupMembership;   // of the 3D operations
struct SolidAttribute;    // of the catalogue
struct RoundingData;      // of the 3D operations
struct BoolWork;          // of the 3D operations
struct EntityNode;

// SolidKind.
enum {
    SOL_KIND_REVOLVE = 1, SOL_KIND_EXTRUDE = 2, SOL_KIND_REVOLVE_PART = 3, SOL_KIND_RULED = 4,
    SOL_KIND_TRANSITION = 5, SOL_KIND_TWIST = 6, SOL_KIND_BLEND = 7,
    SOL_KIND_MESH = 32, SOL_KIND_WIRE = 33, SOL_KIND_ROUNDING = 64,   // 64..67
};

// Kind classes of sol_is_kind.
enum { SOL_NO_PROFILE = 0, SOL_ROUNDING_TOOL = 1, SOL_MESH_ONLY = 2 };

// group_flags.  SOL_GRP_CHANGE_READ: the SOL_GRP_CHANGED mark came with the
// drawing file, not from an edit made in this run; it is never saved.
enum {
    SOL_GRP_FRAME_SHOWN = 0x01, SOL_GRP_MOVE_REFERENCE = 0x02, SOL_GRP_MEMBER = 0x04,
    SOL_GRP_CHANGED = 0x08, SOL_GRP_PART_DEFINITION = 0x10, SOL_GRP_NOT_SAVED = 0x20,
    SOL_GRP_KEPT_ON_REPROFILE = 0x3C, SOL_GRP_CHANGE_READ = 0x40,
};
// state_flags.
enum {
    SOL_ST_SELECTED = 0x01, SOL_ST_HIDDEN = 0x02, SOL_ST_HIDDEN_REPLACE = 0x04,
    SOL_ST_PICKED_PART = 0x08, SOL_ST_EVAL_FAILED = 0x10,
};
// display_flags.
enum {
    SOL_DSP_EDGES_BUILT = 0x01, SOL_DSP_PICKABLE = 0x02, SOL_DSP_BLOCKED = 0x04,
    SOL_DSP_KEEP_A = 0x08, SOL_DSP_KEEP_B = 0x10, SOL_DSP_LOW_BITS = 0x1F,
    SOL_DSP_EXCLUDED = 0x20, SOL_DSP_TO_DELETE = 0x2000, SOL_DSP_SUPPRESS_A = 0x8000,
    SOL_DSP_SUPPRESS_B = 0x10000,
};
// edit_flags.
enum {
    SOL_ED_TEMP_A = 0x01, SOL_ED_TEMP_B = 0x02, SOL_ED_HELD = 0x04, SOL_ED_SECOND_FRAME = 0x08,
    SOL_ED_REDUCED = 0x10, SOL_ED_MOVE_A = 0x20, SOL_ED_MOVE_B = 0x40, SOL_ED_ATTR_MARK = 0x80,
    SOL_ED_MIRROR_ROOT = 0x100,
};
// solid_flags.
enum {
    SOL_FL_COPY_MEMBER = 0x0001, SOL_FL_COPIES_DONE = 0x0002, SOL_FL_VARIANT_BITS = 0x003C,
    SOL_FL_SHADED_EDGES = 0x0040, SOL_FL_SUPPRESSED = 0x0080, SOL_AUXILIARY = 0x0100,
    SOL_FL_MERGED = 0x0200, SOL_FL_ATTRIBUTES = 0x0400, SOL_FL_ATTR_MARK = 0x0800,
    SOL_FL_MIRRORED = 0x1000,
};
// tree_flags.
enum { SOL_TREE_STATE_TAKEN = 0x0002, SOL_TREE_PROFILE_EDIT = 0x1000, SOL_TREE_REEVALUATE = 0x2000 };

// One construction link of a combined part; the point lies at bytes 16..39.
struct OperandLink {
    int32_t flags;     // low 6 bits the link kind; 0x40 operand is a solid part; 0x01 carries a point
    int32_t operand_id;
    int32_t word3;
    int32_t spare;
    Point3D point;
    struct SolidRecord* operand;
};

// An intersection loop of the Boolean operations.
struct BoolLoop {
    uint8_t flags;       // 0x01 left out on a repeat pass
    int16_t count;
    int32_t* vertices;   // owned
    BoolLoop* next;
};

// Alternative part chains of a part-library solid: a solid's own record
// holds the first alternative of each chain; each alternative's root has a
// record whose next names the following alternative of its chain.
struct SolidVariants {
    struct SolidRecord* chain[2];
    struct SolidRecord* next;
};

// State saved around an edit of a combination.
struct BacktreeState {
    int32_t kind;                 // 1 links, 2 geometry
    // kind 1
    uint16_t link_count;
    OperandLink* links;
    int32_t combo, root_id;
    // kind 2
    int32_t vertex_count;
    Point3D* vertices;
    int32_t frame_count;
    Point3D* frames;
    int32_t point_count;
    Point3D* link_points;
    int32_t normal_count;
    Point3D* normals;
};

struct SolidRecord {
    int32_t kind;
    int32_t colour;
    uint32_t group_flags;
    int32_t state_flags;
    int32_t contour_len;
    int32_t element_count;
    int32_t path_point_count;
    int32_t vertex_count;
    int32_t surface_count;
    int32_t frame_point_count;
    int32_t contour_count;
    int32_t op_word1;
    int32_t display_flags;
    int32_t link_count;
    uint32_t tree_flags;
    int32_t pick_flags;
    int32_t op_word2;
    int32_t edit_flags;
    int32_t group_count;
    int32_t op_word3;
    int32_t op_word4;
    int32_t op_word5;
    int32_t backtree_state;
    int32_t primitive;
    int32_t param_count;
    int32_t param_flags;
    int32_t kind_bits;
    int32_t axis_code;
    int32_t solid_flags;
    int32_t op_word6, op_word7, op_word8;
    Transform3D placement;
    ProfileSolidParams profile_params;
    double* params;
    SolidRecord* next;        // older
    SolidRecord* prev;        // newer
    SolidRecord* next_part;
    SolidRecord* root;
    GroupMembership* groups;
    SolidVariants* variants;
    SolidAttribute* attributes;
    BacktreeState* backtree_data;
    RoundingData* rounding;
    int32_t selected;
    int32_t id;
    int32_t combo_work;
    int32_t combo;
    int32_t root_id_work;
    int32_t root_id;
    Point3D* vertices;
    Point3D* proj_vertices;
    BoolWork* bool_work;
    int32_t* bool_pairs;
    uint8_t* vertex_marks;
    Point3D* frame_points;
    Point3D* proj_frame_points;
    int32_t* surfaces;
    int16_t* path_codes;
    double* path_points;
    MeshFace* faces;
    BoolLoop* bool_loops;
    OperandLink* links;
    EdgeList* edges;
    int32_t* contours;
    ProfileElement* profile_elems;
};

// A node of a list that collects solids for a later pass.
struct SolidLink {
    int32_t value;
    SolidRecord* solid;
    SolidLink* next;
};

extern SolidRecord* sol_list_head;      // newest
extern SolidRecord* sol_list_tail;      // oldest
extern SolidRecord* sol_deleted_head;   // most recently deleted
extern SolidRecord* sol_deleted_tail;
extern int32_t sol_next_id;
extern int32_t sol_next_combo;
extern EntityNode* sol_profile_ents_head;
extern EntityNode* sol_profile_ents_tail;
extern int32_t sol_profiles_converted;
extern int32_t sol_selected_count;

// A zeroed record whose root is itself; null when memory runs out.
SolidRecord* sol_record_new();
void sol_insert(SolidRecord* solid, int give_id);
// Modes: 0 to the deleted-solid list (undo), 4 reduce in place, 8 free but
// only the variant record, 1 free everything; + 2: not in the solid list.
int sol_remove(SolidRecord* solid, int mode);
// 2 derived data; 4 derived data and reduced; 0 derived data, then to the
// deleted-solid list; 8 and 1 everything.
int sol_free_geometry(SolidRecord* solid, int mode);
void sol_free_variants(SolidRecord* solid);
int sol_is_kind(const SolidRecord* solid, int cls);
SolidLink* sol_link_new(SolidLink* next, SolidRecord* solid, int32_t value);
SolidLink* sol_link_free_all(SolidLink* head);

// Frees a part's construction-tree state; flags bit 2 first records the
// dropped link state for undo.
void sol_backtree_drop(SolidRecord* part, int flags);

// The owned geometry routines shared by the copy, undo and edit code.
// flags bit 0: no vertices; bit 1: no faces.
void sol_copy_geometry(SolidRecord* dst, const SolidRecord* src, int flags);
void prof_elems_copy(ProfileElement** out, const ProfileElement* list);   // reversed order
void prof_elems_free(ProfileElement* list);
// A zeroed element whose points (room for n_points, the count left 0) lie
// in the record's own allocation, freed with it by prof_elems_free; null
// when memory runs out.  An element's points may also be an allocation of
// their own, as every element had before.
ProfileElement* prof_elem_new(int n_points);
void sol_free_bool_loops(SolidRecord* solid);
void sol_free_edge_list(SolidRecord* solid);
