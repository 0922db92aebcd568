// Removing one associative binding (command 204): only linked entities can
// be picked; picking one selects every entity of its binding, which then
// loses the binding's tuples (attribute texts of it are deleted), one undo
// step each.  Repeats until Esc.
#pragma once

void asoc_unbind_cmd();

// Only linked entities can be picked from here until asoc_mark ends the
// marking (2 or 3): every other entity is marked and hidden from picks.
void ed_restrict_to_linked();
