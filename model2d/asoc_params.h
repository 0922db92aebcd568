// The working parameter group: the figure a command builds, edits or
// solves.  Its equation array holds point classes, dimensions and
// variables; its value array the placements and the variables' values; its
// name array the dimension texts and the variable names.  The item table
// lists the members (lines, arcs, dimensions) with their present
// coordinates.  Dimension texts carry formulas over the group's variables,
// evaluated by the expression evaluator in parameter mode.
//
// Owns asoc_group_build, asoc_items, asoc_var_table and asoc_param_mode.
// Promises: every array grows before a record would reach its end; an
// equation id is read back from all five digit bytes of its name record;
// the variable table exists only while its capacity is above 0.
#pragma once
#include <cstdint>

struct EntityNode;
struct EntityRecord;

enum AsocCode {
    ASOC_X_CLASS = 1, ASOC_Y_CLASS = 2, ASOC_HDIM = 3, ASOC_VDIM = 4, ASOC_VARIABLE = 5, ASOC_RADIUS = 6,
    ASOC_DIAMETER = 7,
};
enum AsocItemKind { ASOC_ITEM_LINE = 2, ASOC_ITEM_ARC = 3, ASOC_ITEM_DIM = 8 };
enum { ASOC_END_START = 1, ASOC_END_END = 2, ASOC_END_CENTRE = 3 };
enum { ASOC_FORMULA_MAX = 24, ASOC_VAR_NAME = 32, ASOC_LIST_NAME = 30 };
// asoc_param_mode values.
enum { ASOC_MODE_STAGE = 1, ASOC_MODE_EVAL = 4 };

// 1 while a dimension creator runs in the dimensioning stage; the value 4
// added while a formula is evaluated (names are then the group's variables).
extern uint8_t asoc_param_mode;

struct AsocGroupBuild {
    EntityNode* first;          // newest entity when the work began
    int32_t next_item;
    int32_t id;
    int16_t* eq;
    int32_t eq_count, eq_capacity;
    double* values;
    int32_t value_count, value_capacity;
    char* names;
    int32_t name_bytes, name_capacity;
};
extern AsocGroupBuild asoc_group_build;
// 1 a value or formula was changed; 2 a variable was left without a value.
extern uint8_t asoc_group_changed;

struct AsocItem {
    double c[5];                // line x1 y1 x2 y2; arc centre x, y, radius, angles
    EntityNode* node;
    int32_t kind;               // AsocItemKind
    int32_t item;               // item number
    int16_t colour, line_type;
    int16_t pick[2];            // per point: ends that belong to it (1 start, 2 end)
    int16_t drawn[2];
    int16_t centre_mark;
    uint8_t count[4];           // determinations: line x1 y1 x2 y2; arc x y r
    int32_t* classes;           // (class id, axis, end bits) triples
    int32_t class_count, class_capacity;
};
extern AsocItem* asoc_items;
extern int32_t asoc_item_count, asoc_item_capacity;

struct AsocVariable {
    char name[ASOC_VAR_NAME];
    double value;               // 0.5 while not given
    int32_t set;
};
extern AsocVariable* asoc_var_table;
extern int32_t asoc_var_count, asoc_var_capacity;

// ---- formulas and variables ----

// The formula the text holds (at most 24 characters), "1" when none; the
// text has at least 25 bytes.
void asoc_formula_name(char* text);
// Mode 0 lists (30 bytes a name) the identifiers no table row has; modes 1
// and 2 register them (creating the table).
void asoc_formula_vars(int* count, char* list, const char* formula, int mode);
// 1 when a row was added; mode 1 also adds a variable equation for a name
// no equation of the group has.
int asoc_var_register(const char* name, int mode);
// The lines of the variable list, each NUL-ended, packed; out holds
// asoc_var_count * 64 bytes.
void asoc_var_list_lines(char* out);
void asoc_vars_free();
// Evaluates a formula over the group's variables: 1 and *value, 0 when it
// does not evaluate (the evaluator has said why).  text_out: the "%g" text
// (a test), or null for a value only.
int asoc_formula_eval(const char* formula, double* value, char* text_out);
// Test-then-create: 1 when the formula evaluates; its missing variables are
// then registered in mode 1; the table is as before when it fails.
int asoc_formula_test(const char* formula);
// Installs parameter mode into the evaluator's host.
void asoc_expr_install();

// ---- the working group ----
void asoc_group_begin(int id);      // a new group: 256 values, 64 doubles, 512 name bytes
void asoc_group_end();              // frees the working arrays
// Copies a stored row into the working group (capacities twice the counts,
// at least 256, 256 and 512); clears asoc_group_changed; 0, -1 no such row.
int asoc_group_load(int row);
// Stores the working group as a row (replace: the row with its id).
int asoc_group_save(int replace);
// Removes the row of a group id with its arrays (an unbound group); 1 when
// there was one.
int asoc_group_remove(int id);

// ---- equations ----
// Adds [id, len + 2, payload] (payload starts with the code), the values
// and a name record.  mode 2 replaces the records of id; otherwise the next
// id is taken.  The equation's id.
int asoc_eq_add(int len, int name_flag, int nvals, const int16_t* payload, const char* text,
                const double* values, int mode, int id);
// Position of the record of id in the equation array, -1 none.
int asoc_eq_pos(int id);
// part 0: the pairs before -1; 1: the ids after -1; 2: everything after the
// code.  *count -1 when no equation has the id.
void asoc_eq_part(int id, int part, int* count, int16_t* out);
int asoc_eq_code(int id);           // 0 none
// The value record of id (its values), null when none; *n the count.
double* asoc_eq_values(int id, int* n);
// The name record's text of id (24 bytes, NUL padded), null when none.
char* asoc_eq_name(int id);
// Removes an equation with its value and name records and what depends on
// it (see the group commands).
void asoc_eq_remove(int id);
// mode 1: by item number (a dimension's equation, or every equation
// referring to a geometry item); mode 0: the equation id.
void asoc_eq_remove_refs(int id, int reindex, int mode);
// Removes every variable that no dimension formula names.
void asoc_vars_prune();

// ---- items ----
void asoc_items_begin();            // an empty table of 256 items
void asoc_items_free();
AsocItem* asoc_item_add(int kind, EntityNode* node, int item);
AsocItem* asoc_item_find(int item);
void asoc_item_load(const EntityRecord* rec, EntityNode* node, int tuple_pos);
// A selected entity joins the group (a polyline as its segments); the
// number of items added.
int asoc_item_join(EntityNode* node);
// Removes the dimension item (by its equation id or its item number) and
// deletes its entity; 1 when nothing was found.
int asoc_remove_dim_item(int by_equation, int number);
// The class triples of every item, rebuilt from the point classes.
void asoc_items_rebuild_classes();

// ---- dimensions of the group ----
// Finds the item end nearest (within geo_tol_coarse) at x, y for point step
// (1, 2) of a dimension kind (1 horizontal, 2 vertical) and marks the ends
// that join it; 0 found (*item, *end set), -1 none.
int asoc_find_item_end(int step, double x, double y, int kind, int* item, int* end);
// Point state of the current dimension (found, class id) per point.
extern int32_t asoc_pick_state[5];
// The line the entered point was snapped to (null: none): only its ends
// are searched, and an end already marked for the point is taken off.
extern EntityNode* asoc_snapped_line;

// ---- marks of the picked ends ----
// The mark segments (x0 y0 x1 y1) of a line item's start and end.
void asoc_line_marks(const AsocItem* it, double start[4], double end[4]);
// Draws an arc item's centre mark (which 0) or its mark on the arc (1).
void asoc_arc_marks(int which, const AsocItem* it);
// mode 1 draws the marks of the ends (bits 1 start, 2 end; an arc's centre
// counts as 1, its driven mark as 4) for the points (bits 1 first, 2
// second) and notes them drawn; 0 erases them; -1 erases every drawn mark
// of every item; -2 also clears every pick and centre mark.
void asoc_mark_item(int mode, int end_bits, int point_bits, AsocItem* it);
// The marks of every item brought in line with its pick and centre marks.
void asoc_marks_follow();
// Every drawn mark shown again (an input may have drawn its line over it).
void asoc_marks_redraw();
// Adds the equations of a stored dimension: kind 1, 2 (the two picks, the
// placement and first point) or 4, 5 (the arc, its radius).
void asoc_build_dim_equations(const EntityRecord* dim, int kind, int dim_item, const int* pick1,
                              const int* pick2, double px, double x1, double py, double y1, double radius);
