// Cutting lines and arcs at an edge: command 46 splits every selected line
// and arc where the edge crosses it and keeps all pieces; command 47 trims,
// removing what lies on the side point's side of the edge.  The edge is the
// whole infinite line through two points or the whole circle of an arc.
#pragma once
#include <cstdint>

struct EntityNode;

// A straight edge: x1, y1, x2, y2 (arc 0); a circular one: centre x, y,
// radius, start and end angle (arc 1; the angles do not limit it).
struct CutEdge {
    double v[5];
    int arc;
};

// Cuts one stored entity (only a plain line or arc; others stay).  mode 0
// splits, 1 trims away the side of (sx, sy).  Every piece is stored (drawn,
// its extent computed) with the old entity's head and links; *emptied is 1
// when the entity was replaced by its pieces and the caller deletes it, 0
// when it stays.  sys_go_on is left set.
void ed_cut_entity(int mode, uint8_t* emptied, EntityNode* node, const CutEdge* edge, double sx, double sy);

// The command function of commands 46 (mode 0) and 47 (mode 1).
void ed_cut_at_edge(int mode);
