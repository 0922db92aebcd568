#include "command/cmd_neighbours.h"

#include <cstdio>
#include <cstring>

#include "command/cmd_loop.h"
#include "core/con_reader.h"
#include "core/sys_start.h"
#include "ui/inp_state.h"
#include "ui/ui_neighbours.h"

// Stand-ins for names other modules own: each definition here goes when
// its owner's module defines the name.

