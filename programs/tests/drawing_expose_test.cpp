// What an expose of the drawing area repaints: the entities in the union
// of its rectangles, one pixel wider on each side inside the area, or in
// the whole area when more than 16 rectangles came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/tests/view_wiring.h"

namespace {

class DrawingExpose : public ViewWiring {
protected:
    void TearDown() override
    {
        win_registry[4].expose_count = 0;
        ViewWiring::TearDown();
    }
};

struct Rect {
    int x, y, w, h;   // pixels, rows from the top
};

TEST_F(DrawingExpose, RepaintsTheUnionOneWiderOrTheWholeAreaAboveSixteenRectangles)
{
    ASSERT_GT(view_px_w, 200);
    ASSERT_GT(view_px_h, 150);
    const int W = view_px_w, H = view_px_h;
    std::vector<Rect> sixteen, seventeen, many;
    for (int i = 0; i < 19; i++) {
        Rect r = {40 + 6 * i, 30 + 2 * i, 4, 3};
        if (i < 16) sixteen.push_back(r);
        if (i < 17) seventeen.push_back(r);
        many.push_back(r);
    }
    struct Case {
        const char* what;
        std::vector<Rect> rects;
        int x0, y0, x1, y1;   // the pixel box wanted, rows from the top
    } cases[] = {
        {"one inside", {{100, 50, 20, 10}}, 99, 49, 121, 61},
        {"two: their union", {{100, 50, 20, 10}, {60, 80, 5, 5}}, 59, 49, 121, 86},
        {"at the top left corner", {{0, 0, 30, 20}}, 0, 0, 31, 21},
        {"at the bottom right corner", {{W - 30, H - 20, 30, 20}}, W - 31, H - 21, W, H},
        {"sixteen", sixteen, 39, 29, 40 + 6 * 15 + 4 + 1, 30 + 2 * 15 + 3 + 1},
        {"seventeen: the whole area", seventeen, 0, 0, W, H},
        {"more than the slot holds: the whole area", many, 0, 0, W, H},
    };
    for (const Case& c : cases) {
        WindowRecord& area = win_registry[4];
        int n = 0;
        for (const Rect& r : c.rects) {
            if (n < WIN_EXPOSE_MAX) {
                area.expose_rects[n][0] = (int16_t)r.x, area.expose_rects[n][1] = (int16_t)r.y;
                area.expose_rects[n][2] = (int16_t)r.w, area.expose_rects[n][3] = (int16_t)r.h;
            }
            n++;
        }
        // The slot counts one past its room when more came.
        area.expose_count = n <= WIN_EXPOSE_MAX ? n : WIN_EXPOSE_MAX + 1;
        for (double& v : view_expose_rect) v = -1e9;
        evt_kind_painter[WIN_KIND_DRAWING](4);
        // One drawing unit a pixel from (0, 0), y up from the bottom row.
        EXPECT_NEAR(view_expose_rect[0], c.x0, 1e-6) << c.what;
        EXPECT_NEAR(view_expose_rect[1], H - c.y1, 1e-6) << c.what;
        EXPECT_NEAR(view_expose_rect[2], c.x1, 1e-6) << c.what;
        EXPECT_NEAR(view_expose_rect[3], H - c.y0, 1e-6) << c.what;
    }
}

}  // namespace
