// Moving an entity record: the kernel that the text commands, the text and
// attribute editing and the dimension creators call after they placed a
// record about the view's centre.
#pragma once

struct EntityRecord;

// Moves every coordinate of the record by (dx, dy): points, polyline,
// arrow and hatch points, arc centres, a text's or attribute's reference
// point and line base points.  0 moved; -1 for a kind whose coordinates it
// does not know (symbols, dimensions, boundaries, heads), left unchanged.
int ed_ent_translate(EntityRecord* e, double dx, double dy);
