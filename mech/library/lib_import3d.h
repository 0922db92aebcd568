// The insertion of a part program's solids into the 3D model: the records of
// "tmp1.fbw" built into solids at every representation level offered, the
// preferred one placed, the others stored as variants of the placed root.
#pragma once

struct AttributeForm;

// The solids of "tmp1.fbw" into the 3D model.
void lib_import_3d(AttributeForm* form, int units, int placement);
