// The plain picking of solids in the 3D view that the combined-solid
// commands use while the 3D input offers none of its own: a click takes the
// pickable solid whose drawn edges pass nearest to the pointer.
#include <cmath>
#include <cstdlib>

#include "command/inp_select.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_cmd.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

namespace {

double segment_distance(double px, double py, double ax, double ay, double bx, double by)
{
    double ex = bx - ax, ey = by - ay, len2 = ex * ex + ey * ey;
    double s = len2 > 0 ? ((px - ax) * ex + (py - ay) * ey) / len2 : 0;
    s = s < 0 ? 0 : s > 1 ? 1 : s;
    double dx = ax + ex * s - px, dy = ay + ey * s - py;
    return std::sqrt(dx * dx + dy * dy);
}

// The pickable solid nearest to the pixel (y from the top), within reach.
SolidRecord* solid_at(int px, int py, double reach)
{
    SolidRecord* best = nullptr;
    double best_d = reach;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!(s->display_flags & SOL_DSP_PICKABLE) || (s->state_flags & SOL_ST_HIDDEN)) continue;
        SolidRecord* r = s->root ? s->root : s;
        if (!s->edges || !r->proj_vertices) continue;
        for (int i = 0; i < s->edges->n_edges; i++) {
            const EdgePair& e = s->edges->edges[i];
            if (e.from_vertex >= r->vertex_count || e.to_vertex >= r->vertex_count) continue;
            const Point3D& a = r->proj_vertices[e.from_vertex];
            const Point3D& b = r->proj_vertices[e.to_vertex];
            int32_t ax, ay, bx, by;
            if (!v3d_pixel_round(a.x, a.y, &ax, &ay) || !v3d_pixel_round(b.x, b.y, &bx, &by)) continue;
            double d = segment_distance(px, py, ax, ay, bx, by);
            if (d < best_d) {
                best_d = d;
                best = s;
            }
        }
    }
    return best;
}

// One click or key: 1 a click at (px, py) (y from the top), 0 Esc, 2 Enter.
int wait_click(const char* prompt, int* px, int* py)
{
    scr_prompt_clear();
    prompt_print(prompt);
    for (;;) {
        int x = 0, y = 0, key = 0;
        int button = inp_track_pointer(1, &x, &y, &key, 1);
        if (key == 27 || inp_break || !sys_go_on) {
            sys_go_on = 0;
            return 0;
        }
        if (key == 13) return 2;
        if (button || key == 'i') {
            *px = x;
            *py = view_px_h - y;
            return 1;
        }
    }
}

int pick(const char* prompt, SolidRecord** out)
{
    for (;;) {
        int px, py;
        int got = wait_click(prompt, &px, &py);
        if (got != 1) return 0;
        SolidRecord* s = solid_at(px, py, 4.0 * inp_pick_aperture() + 2);
        if (s) {
            *out = s;
            return 1;
        }
        scr_beep();
    }
}

int select(const char* prompt, int)
{
    int n = 0;
    for (;;) {
        int px, py;
        int got = wait_click(prompt, &px, &py);
        if (got == 0) return -1;
        if (got == 2) return n;
        SolidRecord* s = solid_at(px, py, 4.0 * inp_pick_aperture() + 2);
        if (!s) continue;
        SolidRecord* r = s->root ? s->root : s;
        int on = r->selected ? 0 : 1;
        for (SolidRecord* p = r; p; p = p->next_part) p->selected = on;
        n += on ? 1 : -1;
        sol_selected_count = n;
    }
}

}  // namespace

void bool_pick_install()
{
    if (!bool_pick_host.pick) bool_pick_host.pick = pick;
    if (!bool_pick_host.select) bool_pick_host.select = select;
}
