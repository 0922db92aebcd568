// The picture of the print preview ("**") on the program's own wiring of
// the view commands: the drawing with the plotter's software line types of
// "dash.con" and the frames of the pages over it, caught as plot strokes;
// the drawing, its modified flag and its redo steps as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "files/dwb/dwb_preview.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "output/plot/plot.h"
#include "output/plot/prn_print.h"
#include "programs/tests/view_wiring.h"

namespace {

// One stroke of the plot output: the pen it was drawn with and its ends.
struct Stroke {
    int pen;
    double x0, y0, x1, y1;
};

std::vector<Stroke> strokes;
int pen_now;
double pen_at[2];

class PrintPreview : public ViewWiring {
protected:
    void SetUp() override
    {
        ViewWiring::SetUp();
        dash_file = std::string(ui_config_dir()) + "dash.con";
        // Line type 4: dashes of 6 mm and gaps of 3 mm on the paper, 10 and 5
        // drawing units in the preview (5/3 of the paper at scale 1).
        FILE* f = std::fopen(dash_file.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("# test\r\n4\r\n6;3\r\n", f);
        std::fclose(f);
        drw_values[DRW_VAL_SCALE] = 1;
        strokes.clear();
        pen_now = 0;
        scr_plot_out = {};
        scr_plot_out.pen = [](int colour) { pen_now = colour; };
        scr_plot_out.move = [](double x, double y) { pen_at[0] = x, pen_at[1] = y; };
        scr_plot_out.draw = [](double x, double y) {
            strokes.push_back({pen_now, pen_at[0], pen_at[1], x, y});
            pen_at[0] = x, pen_at[1] = y;
        };
    }
    void TearDown() override
    {
        scr_to_screen = 1;
        scr_plot_out = {};
        scr_colour = -1;
        std::remove(dash_file.c_str());
        ViewWiring::TearDown();
    }
    // The picture drawn as its dialog draws it, into the plot strokes.
    void draw_picture()
    {
        strokes.clear();
        scr_colour = -1;
        scr_to_screen = 0;
        EXPECT_EQ(fio_preview_drawing("**", 0), 0);
        scr_line_flush(0, 0, 0);
        scr_to_screen = 1;
    }
    std::string dash_file;
};

EntityRecord line_of(double x0, double y0, double x1, double y1, int line_type)
{
    EntityRecord e = {};
    e.type = ENT_LINE;
    e.colour = 2;
    e.line_type = (int16_t)line_type;
    e.level = 1;
    e.n_ints = 2;
    e.ints[0] = 2;
    e.n_reals = 4;
    e.reals[0] = x0, e.reals[1] = y0, e.reals[2] = x1, e.reals[3] = y1;
    return e;
}

TEST_F(PrintPreview, DashesOfThePlotterAndTheFramesOfThePages)
{
    // Three pages across and two down over a window of 250 x 120 from
    // (10, 20): the last column and the last row end at the window's edge.
    PrnLayout L{};
    L.window = {10, 20, 260, 140};
    L.page[0] = 100, L.page[1] = 80;
    L.across = 3, L.down = 2;
    L.multiplier = 1;
    ent_undo_step = 1;
    EntityRecord dashed = line_of(20, 60, 120, 60, 4);
    ASSERT_EQ(ent_add(0, 1, &dashed), 0);
    ent_undo_step = 2;
    EntityRecord solid = line_of(20, 100, 120, 100, 1);
    ASSERT_EQ(ent_add(0, 1, &solid), 0);
    EntityRecord undone = line_of(30, 30, 40, 40, 1);
    ent_undo_step = 3;
    ASSERT_EQ(ent_add(0, 1, &undone), 0);
    ent_undo_redo(0);
    ASSERT_EQ(ent_redo_count, 1);
    const EntityNode* head = ent_list_head;

    const ViewWindow view = view_zoom_rect;
    prn_preview_store(L);
    for (uint8_t modified : {0, 1}) {
        drw_modified = modified;
        draw_picture();
        EXPECT_EQ(drw_modified, modified);
        EXPECT_EQ(ent_list_head, head);
        EXPECT_EQ(ent_redo_count, 1);
        EXPECT_FALSE(plot_dash_table);
    }
    int entities = 0;
    for (const EntityNode* n = ent_list_head; n; n = n->older) entities++;
    EXPECT_EQ(entities, 2);

    // The dashed line in pieces of 10 with gaps of 5: 20-30, 35-45 ... 110-120.
    std::vector<Stroke> dashes, solids, frames;
    for (const Stroke& s : strokes) {
        if (s.pen == 13) frames.push_back(s);
        else if (s.y0 == 60) dashes.push_back(s);
        else if (s.y0 == 100) solids.push_back(s);
    }
    ASSERT_EQ(dashes.size(), 7u);
    std::sort(dashes.begin(), dashes.end(),
              [](const Stroke& a, const Stroke& b) { return std::fmin(a.x0, a.x1) < std::fmin(b.x0, b.x1); });
    for (size_t k = 0; k < dashes.size(); k++) {
        EXPECT_EQ(dashes[k].pen, 2);
        EXPECT_NEAR(std::fmin(dashes[k].x0, dashes[k].x1), 20 + 15.0 * k, 1e-9) << k;
        EXPECT_NEAR(std::fabs(dashes[k].x1 - dashes[k].x0), 10, 1e-9) << k;
    }
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_NEAR(std::fabs(solids[0].x1 - solids[0].x0), 100, 1e-9);

    // Four sides a page, each page a hair inside its own rectangle.
    ASSERT_EQ(frames.size(), 24u);
    struct Page {
        double x0, y0, x1, y1;
    } pages[6] = {{10, 20, 110, 100},  {110, 20, 210, 100},  {210, 20, 260, 100},
                  {10, 100, 110, 140}, {110, 100, 210, 140}, {210, 100, 260, 140}};
    for (int k = 0; k < 6; k++) {
        const Page& p = pages[k];
        double gx = (p.x1 - p.x0) * 0.00001, gy = (p.y1 - p.y0) * 0.00001;
        const double corners[5][2] = {{p.x0 + gx, p.y0 + gy}, {p.x1 - gx, p.y0 + gy}, {p.x1 - gx, p.y1 - gy},
                                      {p.x0 + gx, p.y1 - gy}, {p.x0 + gx, p.y0 + gy}};
        for (int side = 0; side < 4; side++) {
            const Stroke& s = frames[4 * k + side];
            EXPECT_NEAR(s.x0, corners[side][0], 1e-9) << k << " " << side;
            EXPECT_NEAR(s.y0, corners[side][1], 1e-9) << k << " " << side;
            EXPECT_NEAR(s.x1, corners[side + 1][0], 1e-9) << k << " " << side;
            EXPECT_NEAR(s.y1, corners[side + 1][1], 1e-9) << k << " " << side;
        }
    }
    // The frames come after the drawing.
    EXPECT_EQ(strokes.back().pen, 13);
    EXPECT_NE(strokes.front().pen, 13);

    // The picture shows the drawing, the view and the window, 2.5 % wider
    // on each side, fitted to the picture's aspect about its middle.
    const double* e = prn_preview_pages.extents;
    double x0 = std::fmin(10, view.x0), x1 = std::fmax(260, view.x1);
    EXPECT_NEAR(e[0], x0 - (x1 - x0) * 0.025, 1e-9);
    EXPECT_NEAR(e[2], x1 + (x1 - x0) * 0.025, 1e-9);
    EXPECT_NEAR((view_preview_view.x0 + view_preview_view.x1) / 2, (e[0] + e[2]) / 2, 1e-6);
    EXPECT_NEAR((view_preview_view.y0 + view_preview_view.y1) / 2, (e[1] + e[3]) / 2, 1e-6);
    EXPECT_GE(view_preview_view.x1 - view_preview_view.x0, e[2] - e[0] - 1e-6);
    EXPECT_GE(view_preview_view.y1 - view_preview_view.y0, e[3] - e[1] - 1e-6);
    ent_undo_redo(1);
    EXPECT_EQ(ent_redo_count, 0);
}

}  // namespace
