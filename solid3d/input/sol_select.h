// Selection of solids in the 3D view: sol_select lets the user point at
// solids and press keys (picks, all, windows, groups, attributes, the
// removing state, a step back with Delete), shows picked solids in the
// selection look at once and leaves the selection numbers in the solids;
// sctmp3 walks the selection afterwards.
//
// Owns sol_select_mode and the sctmp3 walk.  Promises: sol_select_mode is
// back at its entry value when sol_select returns; after a successful
// selection the numbers run 1..n from the newest solid and
// sol_selected_count is n; after Esc, Delete at the start or any other
// ending key nothing is selected; only one sctmp3 walk is open at a time
// (a second owner ends the program), and the per-command reset closes a
// walk a command left open.
#pragma once
#include <cstdint>

struct SolidRecord;

extern int32_t sol_select_mode;   // 0 combination, 1 part, 2 branch, 4 branch without own operands; + 8 copies

int sol_select(const char* text, int options, int start_mode, int flags);
// Takes one solid into the selection (adding 1) or out of it by the
// current sol_select_mode, as a pick does; batch leaves the drawing to the
// caller.
void sol_select_apply(int combo, SolidRecord* s, int adding, int batch, int step);
void sol_select_prompt(const char* text, int options, int adding, int have_selection);
void sol_select_highlight(SolidRecord* solid);
// Rules 1 inside or no visible edge (R), 2 inside or crossing (I), 3
// outside (U), 4 outside and not crossing (O); rect in pixels, y from the
// bottom of the drawing area.  Hit solids get pick_flags 0x20.
void sol_window_mark(const int32_t* rect, int rule);
// The box of a solid's visible edges in window pixels; 0 when it has none.
int sol_visible_box(const SolidRecord* solid, int32_t* box);

// Mask 1: no solid selected (sol_selected_count 0); 2: the move tool's
// reference marks cleared; 4: solids shown as picked parts go back to
// pickable and lose their selected state.
void sol_clear_marks(int mask);

// 1 with the next selected solid; with unselect it loses its selection.
int sctmp3(int unselect, SolidRecord** solid, int caller_id);
// Closes an open walk and empties the hover state (the per-command reset).
void sol_input_reset();

// The groups' answer (sol_host.named_or_attr): bit 1 a named group has a
// live member, bit 2 a stand-alone solid or a combination root carries
// attributes; 0 without the 3D operations.
int sol_any_named_or_attr();
// The branch mark of a part (pick_flags 0x10) by mode 2 or 4.
void sol_mark_branch(SolidRecord* part, int mode);
