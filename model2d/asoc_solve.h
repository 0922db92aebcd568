// Solving a parameter group: from one fixed line end the x coordinates
// spread through the horizontal dimensions from point class to point class,
// the y coordinates through the vertical ones, and every radius or diameter
// sets the radius of the arcs it drives.  A check first proves that every
// coordinate is determined exactly once; regeneration then rewrites the
// members and re-creates the dimensions through the creators above.
//
// Owns the solver index (one row per equation id), the formula list, the
// override table and the hook record of the dimension creators.  Promises:
// a failed check or solve leaves the entities unchanged; a rewritten line or
// arc gets its bounding box computed anew.
#pragma once
#include <cstdint>

struct EntityNode;

struct AsocEquationState {
    int32_t pos;          // of the record in the equation array, -1 none
    int32_t name_off;     // of its name text, -1 none
    int32_t value_index;  // of its value record, -1 none
    double value;         // 1e38 while unsolved
    uint8_t solved;
};
extern AsocEquationState* asoc_eq_state;
extern int32_t asoc_eq_state_count;

struct AsocOverride {
    double value;
    EntityNode* dim;
    int32_t id;
};
extern AsocOverride asoc_dim_overrides[64];
extern int32_t asoc_override_count;

// The dimension creators, filled by the program (null: nothing re-created).
// code 3 horizontal, 4 vertical, 6 radius, 7 diameter; p1, p2 the measured
// points (a radius: the centre, and p2[0] the radius); place the placement
// point; text the parts, NUL-separated (parts 1 to 3, len up to the end
// mark); node the dimension it replaces or null.  The new entity.
struct AsocDimHost {
    EntityNode* (*recreate)(int code, const double* p1, const double* p2, const double* place,
                            const char* text, int len, int parts, EntityNode* node);
    void (*message)(int number, const char* arg);   // a message with an optional "%s" argument
};
extern AsocDimHost asoc_dim_host;

// The equation id count (0: no equations); the index, formulas and an empty
// override table.
int asoc_eq_index_build();
void asoc_eq_index_free();
// The class holding the item end on axis (1, 2); axis -1: the dimension
// equation of dimension item `item`.  -1 none.
int asoc_eq_find(int axis, int item, int end);
// 1 x, 2 y, 3 radii; counting 1 only counts determinations.  -1 on failure.
int asoc_solve_axis(int what, int fixed_item, int fixed_end, int counting);
int asoc_propagate(int axis, int class_id, int counting, int* depth);
// mode 0 with the fixed end given; -1 from the dimensioning stage (the
// start of the first line).  -1 with its message on failure.
int asoc_solve_check(int fixed_item, int fixed_end, int mode);
// Solves all three from the fixed end; -1 when one fails (nothing changed).
int asoc_solve_all(int fixed_item, int fixed_end);
// 1 rewrite the members and re-create the dimensions; 3 erase; 4 re-create
// the dimensions from their present placement; 5 from the stored offsets.
void asoc_regen(int mode);
void asoc_dim_recreate(int mode, EntityNode* dim, int eq_id, int item_pos);
