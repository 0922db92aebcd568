// Values for a primitive's dialog taken from the model: from a solid of the
// same primitive type the user picks, or as the distance of two 3D points.
//
// Promises: the highlights of the solids are what they were before; only a
// solid of the dialog's type can be picked.
#pragma once

struct PrimitiveParams;

// Parameter index of a picked solid of the same type, written into text as
// "%g" (also the last distance and expression value).  -1 when the model
// holds no solid of this type, 1 when a value was taken, 0 when not.
int prim_take_value(char* text, PrimitiveParams* params, int index);
// All values (and so the option bits of the shaft and hole) of a picked
// solid into values; -1, 1 or 0 as above.
int prim_take_values(PrimitiveParams* params, double* values);
// The distance of two 3D points the user gives, as "%g"; empty when left.
void sol_pick_distance_text(char* text);
