#include "mech/library/lib_repr.h"

#include "command/cmd_loop.h"

void lib_repr_dialog(int mode) { cmd_not_built(__func__, "(%d)", mode); }

void lib_import_3d(AttributeForm*, int units, int placement)
{
    cmd_not_built(__func__, "(form, %d, %d)", units, placement);
}
