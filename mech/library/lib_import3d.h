// The insertion of a part program's solids into the 3D model: the records of
// "tmp1.fbw" built into solids at every representation level offered, the
// preferred one placed, the others stored as levels of the placed root.
//
// Owns lib_repr_level and the records read from the file (freed when the
// insertion ends).  Promises: a file that is missing, malformed or cut
// short builds nothing; a level that fails removes every solid of the
// insertion; "tmp1.fbw" is deleted after every insertion.
//
// Stored levels hang off the placed root's `variants`: chain[0] runs up the
// levels built above it (the next higher first), chain[1] down the levels
// below it (the next lower first); each stored root's own record names the
// following one in its direction by `next`.  The level of a root is its bit
// of SOL_FL_VARIANT_BITS (4 level 1, 8 level 2, 16 level 4, 32 level 8); a
// part built at a single level carries neither the bits nor the record.
#pragma once
#include <cstdint>

struct AttributeForm;
struct SolidRecord;

// The preferred level: 1, 2 or 4 (1 at start).
extern int lib_repr_level;

// Record kinds of the file.
enum {
    LIB3D_END = 0, LIB3D_POLYLINE = 1, LIB3D_ARC = 2, LIB3D_SOLID = 3, LIB3D_PLACE = 4, LIB3D_AXES = 5,
    LIB3D_BOOLEAN = 6,
};

// One record of the file; the list runs in the order the part program made
// the records.
struct PartNode3D {
    int32_t kind, level, n_reals, n_ints;
    double* reals;     // owned, null when none
    int32_t* ints;     // owned, null when none
    int32_t flags;     // 1 its solid was made, 2 its placement was applied
    SolidRecord* solid;
    PartNode3D* next;
};

// The records of path with the level flags; 0, or the message number (1252
// no file, 1253 a file that is malformed or ends before its end record,
// nothing returned then).
int lib_read_tmp1_3d(const char* path, int32_t* level_flags, PartNode3D** out);
void lib_nodes_free(PartNode3D* nodes);

// The level built into the model for the flags (1, 2 or 4), 0 when the flags
// offer none of them.
int lib_choose_level(int32_t level_flags);

// The solids of "tmp1.fbw" into the 3D model (units 1: the library is in
// inches; placement 1: replace selected solids instead of placing).
void lib_import_3d(AttributeForm* form, int units, int placement);

// Builds the part of the records, then places it (interactive or by
// replacement).  The placed root, or null when nothing stays in the model.
SolidRecord* lib_build_3d_part(PartNode3D* nodes, int32_t level_flags, AttributeForm* form, int units,
                               int placement);
