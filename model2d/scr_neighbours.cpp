#include "model2d/scr_neighbours.h"


// Stand-ins for the neighbours' settings until their owners define them:
// each definition here goes when its owner's module defines the name.


