// Scripted pointer and key input of the 3D view for the tests: events at
// world points of the identity view over the window (-5, -5)-(25, 25) of
// v3d_fixture.h, 20 pixels a unit, handed out by scripted (install it as
// v3d_input_source); a script that runs out ends the input with Esc.
#pragma once
#include <cmath>
#include <deque>

#include "v3d_fixture.h"

namespace view_test {

inline int px_of(double x) { return (int)std::lround(20 * (x + 5)); }
inline int row_of(double y) { return H - (int)std::lround(20 * (y + 5)); }

struct Event {
    int x, y, key;
};
inline std::deque<Event>& events()
{
    static std::deque<Event> q;
    return q;
}
inline int scripted(int* x, int* y, int* key)
{
    if (events().empty()) {
        *key = 27;
        return 1;
    }
    Event e = events().front();
    events().pop_front();
    *x = e.x, *y = e.y, *key = e.key;
    return e.key ? 1 : 3;
}
inline void at(double wx, double wy, int key = 0) { events().push_back({px_of(wx), row_of(wy), key}); }
// The pointer moves there, then the key (a key alone at the same place
// finds no new hover).
inline void snap(double wx, double wy, int key)
{
    at(wx + 0.15, wy);
    at(wx, wy);
    at(wx, wy, key);
}
inline void key(int k) { events().push_back({5, 5, k}); }   // away from every solid

}  // namespace view_test
