// Parametric primitives: solids whose profile is made from a few named
// dimensions.  This module keeps the table of the 19 primitive types (their
// parameters, checks, solid kinds and pictures), the values entered last
// (proposed again while the program runs) and the parameter dialogs.
//
// Promises: a dialog that closes with OK leaves every shown value valid for
// its type (at least 0.02 unless the parameter may be zero or negative, the
// sweep angle within 0.02..359.99, every pairwise check passed); Back and
// Cancel change no value.
#pragma once
#include <cstdint>

// PrimitiveType.
enum {
    PRIM_BOX = 0, PRIM_CYLINDER = 1, PRIM_RING_SWEEP = 2, PRIM_RECT_LOFT = 3, PRIM_PEG = 4, PRIM_TUBE = 5,
    PRIM_CONE_TUBE = 6, PRIM_PIN = 7, PRIM_PIN_FLARE = 8, PRIM_BLOCK = 9, PRIM_CONE = 10,
    PRIM_DRILL_HOLE = 11, PRIM_SLOT = 12, PRIM_FILLET_BAR = 13, PRIM_FILLET_RING = 14,
    PRIM_CHAMFER_BAR = 15, PRIM_CHAMFER_RING = 16, PRIM_SHAFT = 17, PRIM_HOLE = 18,
    PRIM_TYPE_COUNT = 19, PRIM_RECORD_COUNT = 80,
};

struct PrimitiveParam {
    char label[40];
    double value;
    uint8_t has_value;     // a value was entered: the field shows it
    uint8_t unsigned_ok;   // not held to the minimum
    uint8_t edit_hidden;   // bit 0: not offered when a solid is edited
    uint8_t edit_action;   // 1 an offset along the frame's x axis, 3 along z
};

// Fails when value[smaller] + 0.01 > value[larger].
struct PrimitiveCheck {
    int32_t smaller, larger;
};

struct PrimitiveParams {
    int32_t n_params;
    int32_t n_checks;
    int32_t type;
    int32_t solid_kind;
    char picture[180];
    PrimitiveParam* params;   // owned
    PrimitiveCheck* checks;   // owned, n_checks of them or null
};

// Option bits of the shaft (type 17) and the hole (type 18), kept in their
// last parameter "typ" as bits + 0.1.
enum {
    PRIM_SHAFT_CHAMFER_START = 1, PRIM_SHAFT_FILLET_START = 2, PRIM_SHAFT_CHAMFER_END = 4,
    PRIM_SHAFT_FILLET_END = 8,
    PRIM_HOLE_COUNTERSINK = 1, PRIM_HOLE_COUNTERBORE = 2, PRIM_HOLE_POINT = 4,
};

extern PrimitiveParam* prim_defaults;   // PRIM_RECORD_COUNT records

// Allocates and labels the table (all values empty); again empties it.
void prim_defaults_start();
// The first record of a type's run in prim_defaults.
int prim_first_record(int type);

// Fills params for a type from its run of the table; 0, or -1 for a type
// out of range (params zeroed).
int prim_params_init(PrimitiveParams* params, int type);
// Copies the values back into the type's run.
void prim_params_store(const PrimitiveParams* params, int type);
// Frees the records and checks of a run.
void prim_params_free(PrimitiveParams* params);
// The option bits of type 17 or 18 from "typ".
int prim_option_bits(const PrimitiveParams* params);

// The first pairwise check of the type that values (one for each parameter)
// fail (its index), or -1.
int prim_failed_check(const PrimitiveParams* params, const double* values);
// 1 when value v is valid for parameter index of the type.
int prim_value_valid(int type, int index, const PrimitiveParam* p, double v);

// The parameter dialog.  edit 0 creates, 1 or 2 edits an existing solid
// (2 focuses its profile button).  With report the change of the parameter
// with an edit action is given (0 and 0 below 0.001).  1 when the profile
// button closed the dialog, else 0; Back and Cancel clear sys_go_on and set
// inp_back or inp_break.
int prim_dialog(PrimitiveParams* params, int edit, int report, double* out_change, int* out_action);
int prim_dialog_shaft(PrimitiveParams* params, int edit, int report, double* out_change, int* out_action);
int prim_dialog_hole(PrimitiveParams* params, int edit, int report, double* out_change, int* out_action);

// The full path of a type's picture.
void prim_picture_path(const PrimitiveParams* params, char* out, int size);
