// Attribute texts bound to ordinary entities without a block: command 205
// asks attribute values for a selection and binds the texts and the
// entities under a new link id (tuple {0, id, 2, 0}); command 208 moves a
// binding to another set of entities, deleting the attribute texts that are
// not chosen again (their undo copies keep them).
#pragma once
#include <vector>

#include "core/util_entity.h"

// The attribute input: asks attributes one by one and appends their
// attribute texts (type 13) to records, placed from (x, y) downwards, each
// shown as temporary marker 32600 + its index; 2 when the input was ended
// with a name beginning with ".", 0 after Esc.  The program may put the
// block commands' input here; the default reads names and values on the
// prompt line.
extern int (*ed_attr_values)(const char* prompt, std::vector<EntityRecord>* records, int mode, double x, double y);
int ed_attr_values_prompt(const char* prompt, std::vector<EntityRecord>* records, int mode, double x, double y);

void ed_attach_attributes();   // 205
void ed_rebind_attributes();   // 208
