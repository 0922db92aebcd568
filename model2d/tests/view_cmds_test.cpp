// The view commands on the off-screen drawing area: which redraw path a view
// change takes, the rectangles of the zoom commands, the view memories, the
// progress of a full redraw and the inch-fraction texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model2d/view_cmds.h"
#include "store_fixture.h"

using namespace store_test;

namespace {

std::vector<std::string> prompts;
std::vector<double> typed;        // reals handed to read_reals, in order
double point_x, point_y;
int clears;

struct ViewCmds : Store {
    void SetUp() override
    {
        Store::SetUp();
        view_host = {};
        view_busy = 0;
        prompts.clear();
        typed.clear();
        clears = 0;
        view_host.message = [](const char* text, int) { prompts.push_back(text); };
        view_host.prompt_replace = [](const char* text) { prompts.push_back(text); };
        view_host.prompt_print = [](const char* text) { prompts.push_back(text); };
        view_host.clear_area = [] {
            clears++;
            XFillRectangle(area().display, area().pixmap, area().clear_gc, 0, 0, AREA_W, AREA_H);
        };
        view_host.get_point = [](const char*, double* x, double* y) {
            *x = point_x;
            *y = point_y;
            return 1;
        };
        view_host.read_reals = [](const char*, int n, double* v) {
            if ((int)typed.size() < n) return 0;
            for (int i = 0; i < n; i++) v[i] = typed[i];
            typed.erase(typed.begin(), typed.begin() + n);
            return 1;
        };
    }
    void TearDown() override
    {
        view_host = {};
        view_dynamic_on = 0;
        Store::TearDown();
    }
    static void expect_req(double x0, double y0, double x1, double y1)
    {
        EXPECT_NEAR(view_zoom_req.x0, x0, 1e-9);
        EXPECT_NEAR(view_zoom_req.y0, y0, 1e-9);
        EXPECT_NEAR(view_zoom_req.x1, x1, 1e-9);
        EXPECT_NEAR(view_zoom_req.y1, y1, 1e-9);
    }
};

// A pan inside the canvas replays the caches recorded for it; a zoom far out
// replaces the canvas and records every cache again.
TEST_F(ViewCmds, CanvasKeptReplaysCachesAndReplacedCanvasRecordsThemAgain)
{
    EntityNode* a = store(line(100, 100, 200, 100));
    EntityNode* b = store(line(300, 50, 300, 150, 2));
    int16_t box_a[4], box_b[4];
    memcpy(box_a, a->px_box, sizeof box_a);
    memcpy(box_b, b->px_box, sizeof box_b);

    ViewWindow pan = {20, 0, 20 + AREA_W, AREA_H};
    view_set_and_redraw(&pan);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(memcmp(box_a, a->px_box, sizeof box_a), 0);
    EXPECT_EQ(memcmp(box_b, b->px_box, sizeof box_b), 0);
    EXPECT_EQ(view_canvas_kept, 0);
    // The line moved 20 pixels left with the view.
    EXPECT_TRUE(inked_near(150 - 20, row_of(100)));
    EXPECT_FALSE(inked_near(190, row_of(100)));

    ViewWindow wide = {-50000, -50000, 50000, 50000};
    view_set_and_redraw(&wide);
    EXPECT_NE(memcmp(box_a, a->px_box, sizeof box_a), 0);
    EXPECT_TRUE(a->state & ENT_ON_SCREEN);
    EXPECT_TRUE(b->state & ENT_ON_SCREEN);
}

// An expose replays only the entities whose box meets the exposed rectangle.
TEST_F(ViewCmds, ExposeRepaintsEntitiesInTheRectangleOnly)
{
    store(line(100, 100, 200, 100));
    store(line(400, 300, 500, 300));
    XFillRectangle(area().display, area().pixmap, area().clear_gc, 0, 0, AREA_W, AREA_H);
    view_expose_rect[0] = 50, view_expose_rect[1] = 50, view_expose_rect[2] = 250, view_expose_rect[3] = 150;
    view_redraw_region();
    EXPECT_EQ(clears, 0);
    EXPECT_TRUE(inked_near(150, row_of(100)));
    EXPECT_FALSE(inked_near(450, row_of(300)));
    view_redraw();
    EXPECT_TRUE(inked_near(450, row_of(300)));
}

TEST_F(ViewCmds, ZoomAboutCentreRefusesSmallFactorsAndAsksAgain)
{
    ViewWindow w = {0, 0, 100, 60};
    view_set_window(&w);
    point_x = 40, point_y = 30;
    typed = {0.01, 2};
    view_zoom_centre();
    expect_req(15, 15, 65, 45);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], msg_text(MSG(385)));
    EXPECT_EQ(view_busy, 0);
}

TEST_F(ViewCmds, PreviousViewSwapsTheLastTwoViews)
{
    ViewWindow a = {0, 0, 100, 60}, b = {10, 10, 50, 40};
    view_set_window(&a);
    view_set_and_redraw(&b);
    view_zoom_previous();
    expect_req(0, 0, 100, 60);
    view_zoom_previous();
    expect_req(10, 10, 50, 40);
}

TEST_F(ViewCmds, ExtentsOfOneHorizontalLineAreSquareAndAnEmptyDrawingKeepsTheView)
{
    ViewWindow a = {0, 0, 100, 60};
    view_set_window(&a);
    view_zoom_extents(0);
    expect_req(0, 0, 100, 60);

    store(line(10, 20, 50, 20));
    view_zoom_extents(0);
    expect_req(10, 0, 50, 40);

    EntityNode* hidden = store(line(500, 500, 600, 500));
    hidden->type |= ENT_HIDDEN;
    view_zoom_extents(0);
    expect_req(10, 0, 50, 40);
}

TEST_F(ViewCmds, StoredViewsComeBackAndBusyViewsOnlyBeep)
{
    ViewWindow a = {5, 5, 105, 65}, b = {0, 0, 300, 200};
    view_set_window(&a);
    view_store_slot(3);
    view_set_window(&b);
    view_recall_slot(3);
    expect_req(5, 5, 105, 65);
    view_recall_slot(5);   // never stored: the view stays
    expect_req(5, 5, 105, 65);

    static int beeps;
    beeps = 0;
    view_host.beep = [] { beeps++; };
    view_busy = 2;
    view_zoom_previous();
    view_zoom_sheet();
    view_zoom_typed(0);
    EXPECT_EQ(beeps, 3);
    expect_req(5, 5, 105, 65);
}

TEST_F(ViewCmds, TypedRectangleRefusesInvertedOnes)
{
    typed = {10, 10, 5, 20, 1, 2, 31, 22};
    view_zoom_typed(0);
    expect_req(1, 2, 31, 22);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], msg_text(MSG(208)));
}

// With the dynamic views on, a full redraw reports its progress.
TEST_F(ViewCmds, RescaleRedrawReportsProgressInTenths)
{
    view_rescale_redraw(0);
    view_dynamic_on = 1;
    prompts.clear();
    view_rescale_redraw(0);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], std::string(msg_text(MSG(2692))) + "0 %");

    for (int i = 0; i < 10; i++) store(line(10, 10 + i * 5, 100, 10 + i * 5));
    prompts.clear();
    view_rescale_redraw(0);
    std::vector<std::string> want = {std::string(msg_text(MSG(2692))) + "0 %"};
    for (int p = 10; p <= 90; p += 10) want.push_back(std::to_string(p) + " %");
    EXPECT_EQ(prompts, want);
    for (EntityNode* n = ent_list_head; n; n = n->older) EXPECT_TRUE(n->state & ENT_ON_SCREEN);
}

TEST(InchFraction, MillimetresToText)
{
    struct Case {
        double mm;
        int den;
        const char* text;
    } cases[] = {
        {25.4, 128, "1"},       {38.1, 128, "1 1/2"}, {0.79375, 128, "1/32"}, {-1.5875, 128, "-1/16"},
        {25.39, 128, "1"},      {0, 128, "0"},        {-38.1, 128, "-1 1/2"}, {50.8 + 25.4 / 64, 64, "2 1/64"},
    };
    for (const Case& c : cases) {
        char text[64] = "";
        double v = c.mm;
        EXPECT_EQ(drw_inch_fraction(1, text, &v, c.den), 1);
        EXPECT_STREQ(text, c.text) << c.mm;
    }
}

TEST(InchFraction, TextsToMillimetres)
{
    double mm = 0;
    EXPECT_TRUE(drw_parse_inch_fraction("1 1/2", &mm));
    EXPECT_NEAR(mm, 38.1, 1e-9);
    EXPECT_TRUE(drw_parse_inch_fraction("3/4", &mm));
    EXPECT_NEAR(mm, 19.05, 1e-9);
    EXPECT_TRUE(drw_parse_inch_fraction("2", &mm));
    EXPECT_NEAR(mm, 50.8, 1e-9);
    for (const char* bad : {"3/0", "1  1/2", "1/2/3", "/2", "1 2", "a/2", "", "1/", "1 /2"})
        EXPECT_FALSE(drw_parse_inch_fraction(bad, &mm)) << '"' << bad << '"';
}

}  // namespace
