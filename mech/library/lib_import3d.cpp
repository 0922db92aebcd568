#include "mech/library/lib_import3d.h"

#include "command/cmd_loop.h"

void lib_import_3d(AttributeForm*, int units, int placement)
{
    cmd_not_built(__func__, "(form, %d, %d)", units, placement);
}
