// The grid over the input tests' drawing window (1 drawing unit a pixel):
// how many pixels it sets for its steps, the limits beyond which it is too
// fine to draw, and the area variant of an expose.
#include <cmath>

#include "command/inp_grid.h"
#include "command/tests/inp_fixture.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_cmds.h"

namespace {

class Grid : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        was_on = view_grid_on;
        for (int k = 0; k < 2; ++k) fine[k] = view_grid_fine[k], coarse[k] = view_grid_coarse[k];
    }
    void TearDown() override
    {
        view_grid_on = was_on;
        for (int k = 0; k < 2; ++k) view_grid_fine[k] = fine[k], view_grid_coarse[k] = coarse[k];
        view_grid_suppressed = 0;
        ScreenInput::TearDown();
    }
    static int64_t points(void (*draw)())
    {
        scr_x_stats = {};
        draw();
        return scr_x_stats.points;
    }
    // Nodes of step s in [a, b].
    static int64_t nodes(double a, double b, double s) { return (int64_t)(std::floor(b / s) - std::ceil(a / s) + 1); }
    int32_t was_on;
    double fine[2], coarse[2];
};

TEST_F(Grid, DotsAtTheFineNodesCrossesAtTheCoarseOnesNothingWhenTooFine)
{
    const ViewWindow& v = view_zoom_rect;
    double w = view_zoom_copy.x1 - view_zoom_copy.x0;
    struct Case {
        int on;
        double fine_x, coarse_x;   // y steps so large that one row of nodes lies in the view
        int64_t expected;
    } cases[] = {
        {0, 10, 1e5, 0},                                            // grid off
        {1, 10, 1e5, nodes(v.x0, v.x1, 10) + 4},                    // one coarse node: four pixels
        {1, w / 159.5, 1e5, nodes(v.x0, v.x1, w / 159.5) + 4},      // 159.5 fine steps: still drawn
        {1, w / 160, 1e5, 4},                                       // 160 fine steps: too fine
        {1, 1e5, w / 15.5, 1 + 4 * nodes(v.x0, v.x1, w / 15.5)},    // 15.5 coarse steps: drawn
        {1, 1e5, w / 16, 1},                                        // 16 coarse steps: too fine
    };
    for (const Case& c : cases) {
        view_grid_on = c.on;
        view_grid_fine[0] = c.fine_x, view_grid_fine[1] = 1e5;
        view_grid_coarse[0] = c.coarse_x, view_grid_coarse[1] = 1e5;
        EXPECT_EQ(points(inp_draw_grid), c.expected) << "fine " << c.fine_x << " coarse " << c.coarse_x;
    }
    // A pan drag draws no grid.
    view_grid_on = 1;
    view_grid_fine[0] = 10;
    view_grid_suppressed = 1;
    EXPECT_EQ(points(inp_draw_grid), 0);
}

TEST_F(Grid, AnExposeDrawsOnlyTheNodesOfItsAreaInsideTheView)
{
    view_grid_on = 1;
    view_grid_fine[0] = view_grid_fine[1] = 10;
    view_grid_coarse[0] = view_grid_coarse[1] = 1e5;
    static const double area[4] = {55, 60, 5, 21};   // corners in any order
    scr_x_stats = {};
    inp_draw_grid_area(area);
    EXPECT_EQ(scr_x_stats.points, 5 * 4) << "x 10..50, y 30..60";
    // Reaching beyond the view: only what is visible.
    const double beyond[4] = {-100, -100, 15, 15};
    scr_x_stats = {};
    inp_draw_grid_area(beyond);
    EXPECT_EQ(scr_x_stats.points, 2 * 2 + 4) << "x 0, 10 and y 0, 10, the coarse node at the origin";
}

}  // namespace
