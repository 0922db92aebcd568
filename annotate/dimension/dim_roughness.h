// Surface-roughness symbols (command 30): the V-shaped sign with its value
// above it, standing on a line, an arc or a dimension's extension line
// (which may be lengthened for it), or placed freely.  The symbol is a
// dimension record of its own kind (-8): its value is the dimension text,
// its strokes are dimension elements.
//
// Owns the value and the variant (they live for the program run).
// Promises: each stored symbol (with its lengthened extension line) is one
// undo step; Esc stores nothing of the symbol in progress.
#pragma once
#include "annotate/dimension/dim_entity.h"

extern char sym_rough_value[32];
extern uint8_t sym_rough_not_basic, sym_rough_no_circle;

void sym_roughness();
// The dialog of the value and the variant; 1 when left with OK (the flags
// and the value then changed), else 0 with sys_go_on cleared.
int sym_roughness_dialog(uint8_t* not_basic, uint8_t* no_circle, char* value, EntityRecord* work);

// The symbol with its tip at (x, y), for the command and its tests: near
// (far = 0) or far side, turned by angle (radians); free symbols are scaled
// by 1.6; level puts the text horizontal.
void sym_roughness_build(EntityRecord* rec, double x, double y, double angle, int far, int free, int level);
// The carrier line of a picked dimension (the extension line nearer to
// the point, into s); 0 when its kind cannot carry a symbol.
int sym_roughness_carrier(EntityNode* node, double px, double py, double* s);
// The tip (foot of the point), the turning (radians) and the side of a
// symbol on the line s for the position point.
void sym_roughness_on_line(const double* s, double qx, double qy, double* tx, double* ty, double* a, int* far);
