// Removing one associative binding (command 204): only linked entities can
// be picked; picking one selects every entity of its binding, which then
// loses the binding's tuples (attribute texts of it are deleted), one undo
// step each.  Repeats until Esc.
#pragma once

void asoc_unbind_cmd();
