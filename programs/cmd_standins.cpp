#include "programs/cmd_standins.h"

#include <cstdio>

#include "annotate/text/text_place.h"
#include "command/cmd_loop.h"
#include "command/cmd_neighbours.h"
#include "core/con_reader.h"
#include "core/sys_start.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/view_map.h"
#include "programs/view3d_host.h"
#include "ui/ui_neighbours.h"
#include "ui/win_screen.h"

// Stand-ins for names other modules own: each definition here goes when
// its owner's module defines the name.


// ------------------------------------------------------------ command functions

