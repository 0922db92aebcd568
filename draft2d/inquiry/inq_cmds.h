// Inquiries that measure in the drawing without changing it (the
// coordinates of a point, the distance and direction between two points, an
// angle), the display of the entities of one level, and the eight
// selection groups: bits 0 to 7 of every entity's flags word, saved with the
// drawing, into which entities are put, from which they are taken out, which
// are emptied and whose members are shown.
//
// Promises: every command repeats until Esc; a key wait (Esc included) is
// followed by repainting what was highlighted in its own colours; the group
// commands 99 to 101 mark the drawing as changed when they end.
#pragma once

struct EntityNode;

void inq_point_coords();   // command 94
void inq_distance();       // command 95
void inq_angle();          // command 96
void inq_level_show();     // command 98
void inq_group_add();      // command 99
void inq_group_remove();   // command 100
void inq_group_clear();    // command 101
void inq_group_show();     // command 102

// The flags-word bit of selection group n (1..8).
inline int inq_group_bit(int n) { return 1 << (n - 1); }
// The direction from (x1, y1) to (x2, y2) in degrees, -180 to 180.
double inq_direction_deg(double x1, double y1, double x2, double y2);
