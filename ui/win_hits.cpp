// Hit tables of the registered windows: the rectangles a click can land on.
#include <cstring>

#include "ui/dlg.h"
#include "ui/win_screen.h"

// Kinds whose windows answer clicks through a hit table.
static bool answers(int kind)
{
    return (kind >= WIN_KIND_MENU_BAR && kind <= WIN_KIND_CANVAS) ||
           (kind >= WIN_KIND_ICON_PANEL && kind <= WIN_KIND_POPUP);
}

// Copies hit_count rectangles without knowing the buffer's size, so the caller must provide room.
// On failure the result is -1 and count is 0.
int win_hit_table_get(XDrawableRec* window, HitRect* buffer, int* count)
{
    int slot = win_slot_of(window);
    *count = 0;
    if (slot < 0) return -1;
    const WindowRecord& r = win_registry[slot];
    if (!r.hit_count || !r.hit_table || !answers(r.kind)) return -1;
    memcpy(buffer, r.hit_table, sizeof(HitRect) * r.hit_count);
    *count = r.hit_count;
    return slot;
}

// Overwrites the rectangles in place; the stored hit_count decides how many are read from buffer,
// so the number can't change here.
void win_hit_table_put(XDrawableRec* window, const HitRect* buffer)
{
    int slot = win_slot_of(window);
    if (slot < 0) return;
    WindowRecord& r = win_registry[slot];
    if (!r.hit_count || !r.hit_table || r.kind == WIN_KIND_MENU_BAR) return;
    memcpy(r.hit_table, buffer, sizeof(HitRect) * r.hit_count);
}

// All four edges count as inside, so x = 20 hits a rectangle from 10 to 20. Where rectangles
// overlap, the lowest index wins.
int win_hit_test(const HitRect* table, int count, int x, int y)
{
    for (int i = 0; i < count; i++) {
        const HitRect& h = table[i];
        if (x >= h.x1 && x <= h.x2 && y >= h.y1 && y <= h.y2) return i;
    }
    return -1;
}
