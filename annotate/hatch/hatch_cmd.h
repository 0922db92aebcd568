// The hatch command (plain or pattern hatching of picked contours, or of
// the contour around a point inside), the pattern preview dialog that the
// command and the pattern editor share, and the pattern editor.
//
// Owns the hatch settings below: they last for the program run and are set
// to the defaults for the drawing's units and scale at the first use and
// whenever the scale changes.  Promises: each hatch is one undo step; every
// way out of the command leaves the drawing without contour marks.
#pragma once
#include <cstdint>

struct EntityRecord;

extern double hatch_angle;            // plain hatching, degrees
extern double hatch_spacing;          // plain hatching, drawing units
extern double hatch_pattern_scale;    // pattern scale K
extern int32_t hatch_pattern_index;   // the pattern chosen last
extern uint8_t hatch_defaults_set;
extern double hatch_defaults_scale;   // the drawing scale the defaults were set for

// Sets the defaults when they are not set or the scale changed.
void hatch_apply_defaults();

// Angle and spacing of plain hatching typed on the prompt line (the spacing
// as a paper length); the switch key toggles *cross and asks again.  false
// when the user left (sys_go_on cleared).
bool hatch_ask_settings(int single_msg, int cross_msg, int small_msg, uint8_t* cross);

// variant 0 plain and picking, 1 plain from a point inside, 2 pattern and
// picking, 3 pattern from a point inside.  Returns 0.
int hatch_cmd(int variant);

// Hatches the boundary as the command does: both directions of a cross
// hatch (cross state 2) grouped under one block, or the two strip passes
// in section mode.
void hatch_fill_boundary(uint8_t* cross, EntityRecord* work, EntityRecord* boundary, const uint8_t* pattern,
                         double pattern_scale, int pattern_flag);

// mode 0: the hatch command's choice; -1: the editor's choice (the new
// pattern button gives index -1); -2: the editor's check of one pattern (OK
// gives index -1).  Back and Cancel clear sys_go_on and set inp_back or
// inp_break.
void hatch_preview(const uint8_t* table, int32_t length, int32_t* index, double* scale, int mode);

// The pattern editor (command 198): 0 when no table could be read, else 1.
int hatch_pattern_editor();
