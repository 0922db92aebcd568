#include "command/inp_grid.h"

#include <algorithm>
#include <cmath>

#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/pal_colours.h"

int32_t& view_grid_on = drw_header[DRW_HDR_GRID];
double* const view_grid_fine = drw_values + DRW_VAL_GRID_FINE;
double* const view_grid_coarse = drw_values + DRW_VAL_GRID_COARSE;
uint16_t& view_grid_colour = scr_grid_colour;

namespace {

// Nodes per axis of a view this wide, for a step; a step that is no number
// or not positive counts as too many.
double steps_in(double width, double step)
{
    if (!(step > 0) || !std::isfinite(step)) return 1e30;
    return width / step;
}

// Calls put(px, py) (pixels, rows from the top) for every node of the grid
// of steps sx, sy inside the world rectangle.
template <class Put>
void each_node(const ViewWindow& area, double sx, double sy, Put put)
{
    double i0 = std::ceil(area.x0 / sx), i1 = std::floor(area.x1 / sx);
    double j0 = std::ceil(area.y0 / sy), j1 = std::floor(area.y1 / sy);
    for (double j = j0; j <= j1; j += 1) {
        int32_t py = view_cv_to_px_y(view_world_to_cv_y(j * sy));
        for (double i = i0; i <= i1; i += 1) put(view_cv_to_px_x(view_world_to_cv_x(i * sx)), py);
    }
}

void draw_over(ViewWindow area)
{
    if (!view_grid_on || view_grid_suppressed) return;
    // Only what is visible: the area cut to the view.
    area.x0 = std::max(area.x0, view_zoom_rect.x0), area.x1 = std::min(area.x1, view_zoom_rect.x1);
    area.y0 = std::max(area.y0, view_zoom_rect.y0), area.y1 = std::min(area.y1, view_zoom_rect.y1);
    if (!(area.x0 <= area.x1) || !(area.y0 <= area.y1)) return;
    double w = view_zoom_copy.x1 - view_zoom_copy.x0, h = view_zoom_copy.y1 - view_zoom_copy.y0;
    scr_set_draw_mode(1);
    scr_set_colour(view_grid_colour);
    const double* f = view_grid_fine;
    if (steps_in(w, f[0]) < 160 && steps_in(h, f[1]) < 102)
        each_node(area, f[0], f[1], [](int32_t x, int32_t y) { scr_x_point(SCR_GC_SOLID, x, y); });
    const double* c = view_grid_coarse;
    if (steps_in(w, c[0]) < 16 && steps_in(h, c[1]) < 10)
        each_node(area, c[0], c[1], [](int32_t x, int32_t y) {
            scr_x_point(SCR_GC_SOLID, x - 1, y);
            scr_x_point(SCR_GC_SOLID, x + 1, y);
            scr_x_point(SCR_GC_SOLID, x, y - 1);
            scr_x_point(SCR_GC_SOLID, x, y + 1);
        });
}

}  // namespace

void inp_draw_grid()
{
    draw_over(view_zoom_rect);
}

void inp_draw_grid_area(const double* world)
{
    ViewWindow a = {std::min(world[0], world[2]), std::min(world[1], world[3]), std::max(world[0], world[2]),
                    std::max(world[1], world[3])};
    draw_over(a);
}
