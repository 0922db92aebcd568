// Horizontal and vertical dimensions: single, from a common base (type 1),
// chained (2) and running from one origin (3), placed with a preview until
// Enter accepts.  The same runs serve regeneration (params->regenerate),
// binding (asoc_param_mode) and the dimension editor (option 8).
//
// Promises: Esc stores nothing of the dimension in progress; every stored
// dimension is one undo step; a regenerating run asks for no input and
// makes exactly one dimension.
#pragma once
#include "annotate/dimension/dim_entity.h"

extern uint8_t dim_edit_back;   // an edit run was left with a step back at the position

// options: 1 diameter sign, 2 thread sign, 8 edit run, 16 hidden kind.
void dim_horizontal(int type, int options, DimRegenParams* params);
void dim_vertical(int type, int options, DimRegenParams* params);
// Aligned dimensions: the horizontal creator in a frame turned by the
// direction of the points, or by an entered angle (switch action at the
// first point); options 1 and 2 put the diameter or thread sign before the
// value, 16 stores the hidden kind.  Not regenerated: params is not used.
void dim_aligned(int type, int options, DimRegenParams* params);
