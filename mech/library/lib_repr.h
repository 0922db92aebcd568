// The representation levels of inserted parts: the preferred level and the
// switch of inserted parts between their stored levels.
#pragma once

// The representation-level dialog (mode 1 from the part dialog).
void lib_repr_dialog(int mode);
