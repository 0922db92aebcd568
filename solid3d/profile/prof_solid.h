// Solids made from closed 2D contours: the seven profile commands, the
// driver that turns picked or generated contours into a solid's profile,
// the dialog of the twisted and helical sweep, and the first placing of a
// new solid.
//
// Owns the values proposed again at the next command (while the program
// runs) and the switch that places a new solid like the last one moved.
// Promises: one command makes at most one solid and one undo step takes it
// back; Esc at any question ends the command without a solid; the profile
// handed out belongs to the caller.
#pragma once
#include <cstdint>

#include "solid3d/profile/prof_types.h"

struct SolidRecord;

extern double prof_last_length;         // kinds 2, 4, 5, 6
extern double prof_last_angle;          // kinds 3, 7
extern double prof_last_kind6_angle;
extern double prof_last_kind6_length;
extern int32_t prof_kind6_mode;
extern int32_t prof_inch_defaults_done;
extern int sol_place_like_last;   // kept in "system.con"

// Commands 257, 258, 277, 278, 389, 391, 392: kinds 1 to 7.
void sol_cmd_from_profile(int kind);
// Mode 0 a primitive's tagged entities, 1 entities the user picks
// (interactive 1) or re-selects (0), 2 a part import's tagged entities
// (quiet).  1 when the user did not leave; the elements and the contour
// array (out_words long) are set when contours came back, else null.
int prof_build_solid(int interactive, int kind, ProfileElement** out_elements, int32_t** out_contours,
                     int32_t* out_words, ProfileSolidParams* params, int32_t* kind6_mode, int mode);
// Length, angle and second length of the sweep and its mode (0 helix with
// the profile across the path, 1 helix with the profile upright, 2 twist).
void prof_kind6_dialog(int editable, ProfileSolidParams* params, int32_t* mode);
// Places a new solid, inserts it (undo entry with bit 0x400 of undo_flags)
// and hands it to the move tool.
void sol_place_new(SolidRecord* solid, int undo_flags, SolidRecord* base);
// One undo step for the solids inserted since newest was the newest (none
// when nothing was inserted).
void sol_undo_new_since(SolidRecord* newest);
