// The dimension settings dialog (command 105): the paper lengths of
// dimensions, the tolerance lines' factors, the value factor, the decimals
// and the angle format, with the buttons of the dimension text parameters
// and the dimension style.
//
// Promises: nothing is stored unless the dialog is left with OK and every
// field holds a number; OK sets dim_settings_changed.
#pragma once

void cfgdlg_dimension();
