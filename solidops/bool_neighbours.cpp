// Stand-ins of the attribute services until their owners define them.
#include "solidops/bool_neighbours.h"

#include "model2d/ent_store.h"

