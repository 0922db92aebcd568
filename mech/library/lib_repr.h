// The 3D side of part insertion: the representation-level dialog and the
// insertion of a part program's solids into the 3D model.
#pragma once

struct AttributeForm;

// The representation-level dialog (mode 1 from the part dialog).
void lib_repr_dialog(int mode);
// The solids of "tmp1.fbw" into the 3D model.
void lib_import_3d(AttributeForm* form, int units, int placement);
