// Dimensions of the drawing: the ENT_DIMENSION record with its value text
// and element list, the dimension settings, the parameter record through
// which regeneration, binding and editing re-run a creator, and the steps
// every creator shares (starting the record, formatting its value, editing
// its text, the placement menu, the text frame, storing).
//
// Record layout (an EntityRecord of type 8):
//   ints[0] justification (3 for linear dimensions), [1] text lines (1 or
//   3), [2] text bytes, [3] font, [4 .. n-2] element codes (code 8 is
//   followed by its point count), [n-1] the kind code (DimKind);
//   the value line, and with three lines the two tolerance lines, each
//   NUL-ended;
//   reals[0..1] text reference point, [2] text height (also the arrowhead
//   size), [3] text angle (degrees), [4] slant, [5] width factor, [6] line
//   spacing, [7 + 2i, 8 + 2i] base point of line i, then the reals of the
//   elements in their order.
//
// Owns the dimension settings below (the paper lengths are held in drawing
// units: paper length / drw_scale) and the parameter-group seams.
// Promises: no routine writes past the record's arrays; a value text is
// at most DIM_VALUE_MAX characters.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/util_entity.h"
#include "draft2d/edit/ed_transform.h"

struct EntityNode;

enum DimKind {
    DIM_HORIZONTAL = -2, DIM_VERTICAL = -3, DIM_ALIGNED = -4, DIM_RADIUS = -5, DIM_DIAMETER = -6,
    DIM_ANGULAR = -7, DIM_ROUGHNESS = -8, DIM_HIDDEN_SHIFT = 16,
};

enum DimElementCode {
    DIM_EL_SEGMENT = 1, DIM_EL_POLY3 = 2, DIM_EL_ARROW = 3, DIM_EL_POLY3_ARROW = 4, DIM_EL_ARROWS = 5,
    DIM_EL_ARC_END = 6, DIM_EL_ARC_START = 7, DIM_EL_POLYLINE = 8, DIM_EL_ARC = 9, DIM_EL_CIRCLE = 10,
    DIM_EL_DATA = 11, DIM_EL_VALUE = 12, DIM_EL_HIDDEN = 13, DIM_EL_POINT = 14, DIM_EL_POINT2 = 15,
};

enum { DIM_VALUE_MAX = 119, DIM_TEXT_MAX = ENT_MAX_TEXT };

// DrawingHeader fields of dimensions.
enum {
    DIM_HDR_DECIMALS = 6, DIM_HDR_ANGLES = 11, DIM_HDR_TOL_FACTORS = 12, DIM_HDR_FONT = 14,
    DIM_HDR_ARROWS = 24, DIM_HDR_POINT = 25, DIM_HDR_LEVEL_TEXTS = 26, DIM_HDR_NO_INNER = 27,
    DIM_HDR_IN_LINE = 28, DIM_HDR_NO_ZERO = 29, DIM_HDR_INCH = 30,
};

// Characters of the program's character set.
enum { DIM_CH_DEGREE = 248, DIM_CH_DIAMETER = 237, DIM_CH_PLUS_MINUS = 241 };

// Values of the current drawing: paper lengths divided by its scale.
extern double& dim_step;
extern double& dim_text_gap;
extern double& dim_ext_over;
extern double& dim_ext_gap;
extern double dim_value_factor;
extern uint8_t dim_factor_active;       // the value factor is in force
extern uint8_t dim_settings_changed;    // the settings dialog was left with OK
extern uint8_t dim_preview_on;          // a creator shows its preview

// The parameters with which a creator runs.  In geom, [0, 1] are the first
// point, [2, 3] the chain reference and [4, 5] the second point; a radius
// or diameter dimension keeps its circle (centre x, y, radius, start and
// end angle) in geom[0..4].
struct DimRegenParams {
    char text[DIM_TEXT_MAX];   // the lines, NUL-separated
    double geom[6];
    double offset[2];          // text position from the first point
    EntityNode* node;          // the entity the run replaces, or null
    int32_t regenerate;        // points, position and text from here, no input
    int32_t run_count;         // runs of the dimension editor
    uint8_t chain_mode;        // continuation mode belonging to the chain reference
    int32_t own_colour;
    int32_t text_len;          // bytes of text, the NULs counted
    int32_t text_lines;        // 1 or 3
    int16_t colour, line_type, level;
    uint8_t text_mode;         // 0 new text, only drawn; 1 text kept; 2 prefix and suffix kept
};
enum { DIM_P1X = 0, DIM_P1Y = 1, DIM_REFX = 2, DIM_REFY = 3, DIM_P2X = 4, DIM_P2Y = 5 };

// The working state of one run of a linear creator.
struct DimWorkRecord {
    // options
    uint8_t regenerate, edit_run, diameter, thread, hidden, type, running, ext_gap, in_line, no_inner,
        level_running;
    // continuation state
    uint8_t mode, ref_taken, back1, back2, origin, swapped;
    // input state
    uint8_t mark1, mark2, prompt_flag;
    // aligned dimensions: horizontal text, the entered direction in force,
    // running text turned over (moved across by flip_g)
    uint8_t level, angle_mode, flipped;
    double angle, flip_g;
    double x1, y1, x2, y2;        // the points, sorted
    double in_x1, in_y1, in_x2, in_y2;   // in their order of input
    double base_x, base_y, origin_x, origin_y, ref_x, ref_y;
    double pos_x, pos_y, last_x, last_y;
    double value, line_at, mark_x, mark_y;
    double frame[8];
    char prompt[160];
    EntityRecord rec, preview;
};

// The kind code as compared: -9..-11 as -2..-4, hidden codes as their kind,
// the sequence codes -22..-24 of the placement menu as -2..-4.
int dim_kind_of(int code);

// Starts the record (and clears the preview copy when given).
void dim_start_record(EntityRecord* rec, EntityRecord* preview);
// Appends an element (its code and reals); 0 when it does not fit.
int dim_add_element(EntityRecord* rec, int code, const double* reals, int n);
// The kind code last, the counts set.
void dim_end_record(EntityRecord* rec, int kind);

// The value text: kind 0 length, 1 angle (degrees), 2 diameter, 3 radius,
// 4 thread.  The record's whole text becomes the value line.
void dim_format_value(int kind, EntityRecord* rec, double value);
// Reads a new value text or tolerance lines for the record on the prompt
// line; flag: the caller's dim_preview_on.
void dim_edit_text(EntityRecord* rec, uint8_t* flag);
// The placement menu of a running creator.
void dim_place_menu(int kind, double angle, uint8_t* mode, double* ref_x, double* ref_y, uint8_t* variant,
                    uint8_t* origin, double* x1, double* y1, double* x2, double* y2);

// The plain rotations of a point, dim_rotate_cw and dim_rotate_about, come
// with the editing commands' transforms (draft2d/edit/ed_transform.h).
// The four corners of the text's rectangle (x, y pairs).
void dim_text_frame(const EntityRecord* rec, double* frame, int running);
void dim_rotate_record(EntityRecord* rec, double angle);

// The text of a regenerated record from the parameters (the new value line
// already in the record).
void dim_regen_text(const DimRegenParams* params, EntityRecord* rec);
// The stored text of an edit run (lines and count) from the parameters.
void dim_text_from_params(EntityRecord* rec, const DimRegenParams* params);
// Stores a finished dimension (new, replaced or only drawn).
void dim_store(DimRegenParams* params, EntityRecord* rec, int assoc_kind, int type);

// Steps the placing creators share.  The preview is a temporary marker
// (drawn, and erased, apart from the drawing).
void dim_show_preview(const EntityRecord* rec);
void dim_erase_preview();
// The end of a placement pass: the record is shown as the preview unless
// the pass was accepted; true when it was (the preview flag then cleared).
bool dim_pass_accepted(const EntityRecord* rec, bool accepted);
// Moves the text block (reference point and line base points) only.
void dim_move_text(EntityRecord* rec, double x, double y);
// Asks a text position: the point in (x, y) (the values passed in are the
// defaults), Enter accepting the shown preview, a switch action, a step
// back or Esc.  Enter ends the input only while dim_preview_on is set.
enum DimPosition { DIM_POS_POINT, DIM_POS_ACCEPT, DIM_POS_SWITCH, DIM_POS_SWITCH2, DIM_POS_BACK, DIM_POS_ESC };
int dim_ask_position(const char* prompt, int switch2, double* x, double* y);
// Appends a piece to a prompt of room bytes (cut where it is full).
void dim_prompt_add(char* prompt, size_t room, const char* piece);
// The first switch action at a position: the preview is erased and the
// text edited; 0 when the user left.
int dim_switch_edits_text(EntityRecord* rec);
// After the settings dialog of a placement: the header's arrowhead style is
// taken over and, when the settings changed, the value is formatted again
// (dim_format_value's kind) and offered for editing.  0 when the user left.
int dim_settings_taken(EntityRecord* rec, int kind, double value);

// The extent t0..t1 along the frame's x of a horizontal text: the record
// lies in a frame turned by angle (radians) from the world; margins of 0.2
// text heights included.
void dim_level_text_extent(EntityRecord* rec, double angle, double* t0, double* t1);

// Seams of the parameter groups (null-safe): the point pick and store of
// dimension binding (steps 1 to 4; 0 when the input ended), and the
// millimetre copy of the settings (mode 0 saves).
extern int (*dim_pick_point_hook)(int assoc_kind, int type, int step, double* x, double* y, EntityRecord* rec);
extern void (*dim_settings_units_hook)(int mode);
