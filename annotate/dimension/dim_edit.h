// The dimension editor (command 212): a picked horizontal, vertical, radius
// or diameter dimension is placed again by its own creator, keeping its
// measured points, its text and its links; a menu turns a series of linear
// dimensions into a chained, common-base or running sequence.
//
// Promises: an edited dimension replaces the stored entity in place; Esc
// inside a placement leaves the entity as it was, drawn again.
#pragma once

void dim_edit();
