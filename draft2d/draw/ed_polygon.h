// The regular polygon (command 5): n sides about a centre, sized by the
// radius of its inscribed or circumscribed circle, turned by a second point
// or fixed; stored as one closed polyline of n + 1 points, one undo step a
// polygon, repeated until Esc.  The settings live for the program run.
#pragma once
#include <cstdint>

struct EdPolygonSettings {
    int32_t sides;         // 3..45
    double size;           // a radius, see size_mode
    int32_t size_mode;     // 0 inscribed circle (centre to a side's middle), 1 circumscribed (to a corner)
    int32_t orientation;   // 0 by a second point, 1 corner on top (odd) / side at the bottom (even), 2 corner at the bottom
    uint8_t defaults_applied;
};
extern EdPolygonSettings ed_polygon_settings;

// The n + 1 corners (x, y pairs, the last repeating the first) of the
// polygon about (cx, cy); dir is the direction (radians) of the first
// corner for orientation 0.  Returns n + 1, or 0 for a count outside 3..45.
int ed_polygon_points(int sides, double size, int size_mode, int orientation, double cx, double cy, double dir,
                      double* xy);

// Edits the four settings in place: OK keeps sys_go_on, Cancel clears it
// and sets inp_break, Back clears it and sets inp_back.
void ed_polygon_dialog(int32_t* sides, double* size, int32_t* size_mode, int32_t* orientation);

void ed_polygon();   // 5
