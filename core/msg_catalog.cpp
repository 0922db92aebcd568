#include "core/msg_catalog.h"

// Filled by the catalogue loader; until it has run every message is empty.
const char* msg_text(int) { return ""; }
