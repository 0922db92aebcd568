// The drawing's unit-dependent settings: the tolerances of its unit system
// and the millimetre copy of the dimension and text settings that every
// drawing starts with in its own units.
#pragma once

// The six tolerances for the unit flag (header word 4: 1 millimetres, 0
// inches).
void file_set_tolerances();

// Mode 0 stores the current dimension and text settings into
// dim_settings_saved (lengths at paper size in millimetres); mode 1 loads
// them into the drawing in its units; any other mode loads them unscaled.
// After loading, the caller divides the lengths by the scale
// (drw_scale_units 0).
void file_dim_settings_units(int mode);

// Header word 24 and the arrowhead style in use of a drawing being read:
// the style saved in "dwformat.con" (3 when it is not 1..5), so that the
// drawing's old dimensions and its new ones get the same arrowheads.
void file_take_saved_arrow_style();
