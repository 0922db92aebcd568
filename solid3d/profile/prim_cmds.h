// Primitive profiles and the commands that make and edit primitives.  A
// primitive's contours are generated as temporary 2D entities in an empty
// entity list (the user's drawing parked meanwhile) and taken by the profile
// driver like picked contours.
//
// Promises: the user's 2D drawing, its undo list and its zoom are back as
// they were when the profile is taken down; one command makes at most one
// primitive and one undo step takes it back; a cancelled placement leaves no
// undo step.
#pragma once
#include <cstdint>

struct PrimitiveParams;
struct ProfileSolidParams;
struct SolidRecord;

// build 1: parks the drawing's 2D lists and draws the type's profile and its
// two axis points; 0, or -1 when the values give no profile (nothing parked
// then).  build 0: deletes the temporary entities and brings the drawing
// back.  Corrections of the values (dropped chamfers) are written back.
int prim_make_profile(PrimitiveParams* params, int build);
// The solid of a primitive's values (not in the list): its profile drawn,
// taken by the profile driver with the placement values of base (zero when
// null) and taken down again.  Null when no solid came; when the values gave
// no profile, message 5299 was shown and *retry tells whether the dialog
// should come again.
SolidRecord* prim_build_solid(PrimitiveParams* params, const ProfileSolidParams* base, bool* retry);
// The profile's extent (length or angle) of the type.
void prim_profile_extent(const PrimitiveParams* params, ProfileSolidParams* out);
// The prompt asking for the solid a primitive goes on (empty when the type
// is not placed on a solid).
void prim_base_prompt(int type, char* text, int size);
// The second frame of a primitive placed on a solid, shifted by its offset.
void prim_place_on_solid(const PrimitiveParams* params, SolidRecord* solid);
// The offset that ties a primitive to the solid it sits on: code 1 along
// the frame's x axis, 3 along z, 0 none.
void prim_attach_point(const SolidRecord* solid, int* out_code, double* out_value);

// Commands 346, 347, 348, 349, 351, 352 and 356.
void prim_cmd_create(int type);
// Commands 350, 355 and 358: a primitive on a picked solid.
void prim_cmd_create_on(int type);
// The primitive dialog of the solid edit command: 1 when the user asked for
// its profile instead, -1 (out_cancel set) when the values made no profile,
// else 0 (out_cancel set when the user left).
int prim_edit(SolidRecord* solid, int edit_mode, double* out_change, int* out_action, int* out_cancel);
