// Command functions of the dispatch table whose owners are not built yet,
// and the services of the layers above the command loop that the program
// hands to it.  Each stand-in goes when its owner defines the name: a
// command function says on the prompt line that it is not built yet.
#pragma once
#include <cstdint>

#include "model2d/view_cmds.h"

struct EntityRecord;

// The command functions.
