#include "mech/library/lib_repr.h"

#include "command/cmd_loop.h"

void lib_repr_dialog(int mode) { cmd_not_built(__func__, "(%d)", mode); }
