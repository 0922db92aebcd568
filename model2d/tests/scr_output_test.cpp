#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/sys_settings.h"
#include "model2d/dim_style.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_output.h"
#include "screen_fixture.h"

using namespace screen_test;

namespace {

struct Screen : ::testing::Test {
    void SetUp() override
    {
        open_area();
        reset_output();
    }
    void TearDown() override
    {
        scr_batch_end(1);
        scr_line_flush(0, 0, 0);
        scr_dash_flush();
        scr_to_screen = 1;
        scr_plot_out = {};
    }
};

using View = Screen;
using Pen = Screen;
using Batches = Screen;
using Arcs = Screen;
using Arrows = Screen;
using Text = Screen;

TEST_F(View, PixelsFarOutsideAreClamped)
{
    EXPECT_EQ(view_world_to_px_x(1e12), 524288);
    EXPECT_EQ(view_world_to_px_x(-1e12), -524288);
    EXPECT_EQ(view_world_to_px_y(-1e300), -524288);
    EXPECT_EQ(view_world_to_px_x(300), 300);
    double x, y;
    view_px_to_world(150, 100, &x, &y);
    EXPECT_DOUBLE_EQ(x, 150);
    EXPECT_DOUBLE_EQ(y, 100);
    // The canvas origin is pixel column 0 and row px_h.
    EXPECT_EQ(view_cv_to_px_x(view_cv_org[0]), 0);
    EXPECT_EQ(view_cv_to_px_y(view_cv_org[1]), AREA_H);
}

TEST_F(View, CanvasPointsPastTheCanvasAreHeld)
{
    // An arc's centre far outside the canvas (a large radius, a far
    // corner) is held to the canvas range, never wrapped.
    struct Case {
        double world;
        int16_t x, y;
    } cases[] = {
        {1e12, 32767, 32767}, {-1e12, -32768, -32768}, {1e300, 32767, 32767},
        {view_canvas.x0 + 10 * (view_canvas.x1 - view_canvas.x0), 32767, 32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view_world_to_cv_x(c.world), c.x) << c.world;
        EXPECT_EQ(view_world_to_cv_y(c.world), c.y) << c.world;
    }
    EXPECT_EQ(view_world_to_cv_x(std::nan("")), 0);
    EXPECT_EQ(view_world_to_cv_x(view_canvas.x0), 0);
    EXPECT_EQ(view_world_to_cv_x(view_canvas.x1), (int16_t)view_canvas_w);
}

TEST_F(View, CanvasIsKeptOrReplaced)
{
    // The reset view (0,0)-(600,400) lies outside the 420 x 297 sheet: the
    // canvas is twice the view, centred on it.
    EXPECT_DOUBLE_EQ(view_canvas.x0, -300);
    EXPECT_DOUBLE_EQ(view_canvas.x1, 900);
    ViewWindow cv = view_canvas;

    // Zoom in by 2 inside the canvas: kept, new origin and steps.
    int16_t org = view_cv_org[0];
    int32_t step = view_cv_step_x;
    ViewWindow w = {150, 100, 450, 300};
    view_canvas_kept = 1;
    view_set_window(&w);
    EXPECT_EQ(view_canvas_kept, 1);
    EXPECT_EQ(std::memcmp(&cv, &view_canvas, sizeof cv), 0);
    EXPECT_NE(view_cv_org[0], org);
    EXPECT_LT(view_cv_step_x, step);
    EXPECT_NEAR(view_px_size, 0.5, 1e-12);

    // Beyond the ratio view_max_ratio - 0.001: replaced.
    ViewWindow tiny = {299, 199, 301, 200};
    view_set_window(&tiny);
    EXPECT_EQ(view_canvas_kept, 0);
    EXPECT_NE(view_canvas.x1, cv.x1);

    // A zoom equal to the canvas (ratio 1) replaces it too.
    ViewWindow same = view_canvas;
    view_canvas_kept = 1;
    view_set_window(&same);
    EXPECT_EQ(view_canvas_kept, 0);

    // A zoom inside the aspect-fitted sheet makes the sheet the canvas.
    ViewWindow in_sheet = {100, 100, 200, 150};
    view_set_window(&in_sheet);
    // The sheet 420 x 297 is widened in x to the area's aspect 1.5.
    EXPECT_NEAR(view_canvas.y0, -geo_tol_point, 1e-9);
    EXPECT_NEAR(view_canvas.y1, 297 + geo_tol_point, 1e-9);
    EXPECT_NEAR(view_canvas.x1 - view_canvas.x0, 1.5 * (297 + 2 * geo_tol_point), 1e-9);
    EXPECT_NEAR(view_canvas.x0 + view_canvas.x1, 420, 1e-9);
}

TEST_F(View, RectanglesAreNormalised)
{
    ViewWindow r = {10, 20, 0, 0};
    view_normalise_rect(&r);
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.x1, 10);
    ViewWindow z = {5, 5, 5, 5};
    view_normalise_rect(&z);
    EXPECT_NEAR(z.x1 - z.x0, sol_tol_dist, 1e-15);
    EXPECT_NEAR(z.y0 + z.y1, 10, 1e-12);
    int32_t kept = drw_header[DRW_HDR_UNITS];
    drw_header[DRW_HDR_UNITS] = 1;
    ViewWindow big = {0, 0, 2e8, 10};
    view_normalise_rect(&big);
    EXPECT_DOUBLE_EQ(big.x1 - big.x0, 1e8);
    EXPECT_DOUBLE_EQ(big.y1 - big.y0, 1e8);
    drw_header[DRW_HDR_UNITS] = 0;
    ViewWindow big_in = {0, 0, 2e8, 10};
    view_normalise_rect(&big_in);
    EXPECT_DOUBLE_EQ(big_in.x1 - big_in.x0, 5e6);
    drw_header[DRW_HDR_UNITS] = kept;
}

TEST_F(Screen, LinesReachThePixels)
{
    const double pts[6] = {100, 100, 300, 100, 300, 200};
    scr_polyline(3, pts);
    scr_line_flush(0, 0, 0);
    EXPECT_EQ(scr_x_stats.polylines, 1);   // one XDrawLines for the whole run
    for (int x = 110; x < 290; x += 20) EXPECT_TRUE(inked_near(x, row_of(100))) << x;
    for (int y = 110; y < 190; y += 20) EXPECT_TRUE(inked_near(300, row_of(y))) << y;
    EXPECT_FALSE(inked_near(200, row_of(150), 3));
    EXPECT_EQ(rgb_at(200, row_of(100)) == 0xFFFFFF ? rgb_at(200, row_of(100) + 1) : rgb_at(200, row_of(100)),
              PALETTE[1]);
}

TEST_F(Screen, ClippedPolylineStartsWithMove)
{
    capture_plot();   // clipping is the same for every output
    ViewWindow c = view_canvas;
    const double pts[8] = {c.x0 - 100, 0, c.x1 + 100, 0, c.x1 + 200, 100, c.x1 - 10, 100};
    scr_polyline(4, pts);
    const std::vector<PlotStep>& s = plot_steps();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].draw, 0);
    EXPECT_DOUBLE_EQ(s[0].x, c.x0);
    EXPECT_EQ(s[1].draw, 1);
    EXPECT_DOUBLE_EQ(s[1].x, c.x1);
    EXPECT_EQ(s[2].draw, 0);   // the third segment starts outside
    EXPECT_DOUBLE_EQ(s[2].x, c.x1);
    EXPECT_EQ(s[3].draw, 1);
    EXPECT_DOUBLE_EQ(s[3].x, c.x1 - 10);
}

TEST_F(Screen, ZeroLengthDrawSetsOnePixel)
{
    scr_cv_move(16000, 16000);
    scr_cv_draw(16000, 16000);
    scr_cv_draw(16000, 16000);
    EXPECT_EQ(scr_x_stats.points, 1);
    int x = view_cv_to_px_x(16000), y = view_cv_to_px_y(16000);
    EXPECT_TRUE(inked(x, y));
    EXPECT_EQ(ink_count(x - 3, y - 3, x + 3, y + 3), 1);
}

TEST_F(Screen, ProbeReportsCanvasHits)
{
    scr_draw_real = 0;
    scr_probe_hit = 0;
    ViewWindow c = view_canvas;
    const double out[4] = {c.x1 + 1, 0, c.x1 + 5, 10};
    scr_polyline(2, out);
    EXPECT_EQ(scr_probe_hit, 0);
    scr_move(c.x1, c.y0);   // exactly on the edge
    EXPECT_EQ(scr_probe_hit, 1);
    scr_draw_real = 1;
    EXPECT_EQ(scr_x_stats.lines + scr_x_stats.polylines, 0);
}

TEST_F(Pen, ColourAndLineTypeRules)
{
    scr_select_colour = 11;
    ent_highlight_colour = 13;
    struct Case {
        int colour, linetype, want_colour, want_type;
    } cases[] = {{200, 1, 11, 1}, {0x80 | 3, 1, 13, 1}, {65, 1, 11, 1}, {-3, 1, 1, 1},
                 {5, 0, 5, 1},    {5, 8, 5, 1},         {6, 3, 6, 3},  {0x100 | 5, 1, 1, 1}};
    for (const Case& c : cases) {
        scr_set_pen(c.colour, c.linetype);
        EXPECT_EQ(scr_colour, c.want_colour) << c.colour;
        EXPECT_EQ(scr_linetype, c.want_type) << c.linetype;
        EXPECT_EQ(scr_gc_colour, c.want_colour);
    }
}

static std::vector<uint16_t> g_words;

TEST_F(Pen, RecordsOnePenWordPerChange)
{
    g_words.clear();
    scr_recorder.pen_word = [](uint16_t w) { g_words.push_back(w); };
    scr_cache_on = 1;
    scr_set_pen(4, 1);
    scr_set_pen(4, 1);
    scr_set_pen(4, 3);
    scr_set_pen(7, 2);
    scr_cache_on = 0;
    ASSERT_EQ(g_words.size(), 3u);
    EXPECT_EQ(g_words[0], 0xC004);
    EXPECT_EQ(g_words[1], 0xA300);
    EXPECT_EQ(g_words[2], 0xE207);
}

TEST_F(Pen, XorDrawingIsUndoneBySecondPass)
{
    scr_set_draw_mode(0);
    const double pts[4] = {50, 50, 250, 150};
    scr_polyline(2, pts);
    scr_line_flush(0, 0, 0);
    EXPECT_GT(ink_count(0, 0, AREA_W - 1, AREA_H - 1), 150);
    scr_polyline(2, pts);
    scr_line_flush(0, 0, 0);
    EXPECT_EQ(ink_count(0, 0, AREA_W - 1, AREA_H - 1), 0);
    scr_set_draw_mode(1);
}

TEST_F(Batches, SoftwareDashesOfType2)
{
    scr_native_dash = 0;
    scr_set_pen(1, 2);
    scr_dash_flush();
    scr_px_move(0, 100);
    scr_px_draw(9, 100);
    ASSERT_EQ(scr_dash_count, 3);
    const int32_t want[3][2] = {{0, 1}, {4, 5}, {8, 9}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(scr_dash_buf[4 * i], want[i][0]);
        EXPECT_EQ(scr_dash_buf[4 * i + 2], want[i][1]);
    }
    // The next line continues the pattern; a move restarts it.
    // From phase 1: the dash end at 9 closes at once, the next starts at 12.
    scr_px_draw(13, 100);
    EXPECT_EQ(scr_dash_count, 5);
    EXPECT_EQ(scr_dash_buf[12], 9);
    EXPECT_EQ(scr_dash_buf[14], 9);
    EXPECT_EQ(scr_dash_buf[16], 12);
    scr_px_move(0, 50);
    EXPECT_EQ(scr_dash_count, 0);
    EXPECT_EQ(scr_dash_phase, 0);
    // Dashes without end pixels on real pixels: 0, 4, 8 and 12 inked.
    int row = AREA_H - 100;
    for (int x = 0; x <= 13; x++) EXPECT_EQ(inked(x, row), x % 4 == 0) << x;
}

TEST_F(Batches, DashedLineTypesOnScreen)
{
    scr_native_dash = 0;
    for (int t = 2; t <= 7; t++) {
        scr_set_pen(1, t);
        double y = 40.0 * t;
        const double pts[4] = {20, y, 520, y};
        scr_polyline(2, pts);
        scr_line_flush(0, 0, 0);
        int row = row_of(y), on = 0, runs = 0;
        bool prev = false;
        for (int x = 25; x < 515; x++) {
            bool ink = inked_near(x, row, 0) || inked(x, row + 1) || inked(x, row - 1);
            on += ink;
            runs += ink && !prev;
            prev = ink;
        }
        EXPECT_GT(runs, 15) << "type " << t;   // broken into dashes
        EXPECT_GT(on, 100) << "type " << t;    // dashes drawn without end pixels
    }
}

TEST_F(Batches, ColourRowFlushesAt502ndSegment)
{
    scr_batch_enable = 1;
    scr_set_pen(3, 1);
    scr_batch_end(0);
    ASSERT_EQ(scr_batching, 1);
    scr_set_pen(3, 1);
    EXPECT_EQ(scr_batch_row, 3);
    for (int i = 0; i < 1000; i++) {
        double x = 10 + (i % 50) * 10, y = 10 + (i / 50) * 15;
        scr_move(x, y);
        scr_draw(x + 6, y + 6);
        if (i == 500) {
            EXPECT_EQ(scr_x_stats.poly_batches, 0);
        }
        if (i == 501) {
            EXPECT_EQ(scr_x_stats.poly_batches, 1);
        }
    }
    EXPECT_EQ(scr_x_stats.lines + scr_x_stats.polylines, 0);
    scr_batch_end(1);
    EXPECT_EQ(scr_batching, 0);
    EXPECT_EQ(scr_x_stats.batch_segments, 1000);
    EXPECT_EQ(scr_batch_rows[3].allocated, 0);
    EXPECT_TRUE(inked_near(13, row_of(13)));
    EXPECT_EQ(rgb_at(13, row_of(13)) == 0xFFFFFF ? PALETTE[3] : rgb_at(13, row_of(13)), PALETTE[3]);
}

// A run converts its canvas points as scr_batch_add does one by one, at
// zooms whose steps divide nothing evenly and on either side of the origin.
TEST_F(Batches, ARunGivesTheSegmentsOfItsPointsOneByOne)
{
    scr_batch_enable = 1;
    const ViewWindow views[] = {{0, 0, AREA_W, AREA_H}, {-37.3, 11.9, 412.77, 301.3}, {1e4, -5e3, 1e4 + 3.1, -5e3 + 2.2}};
    for (const ViewWindow& v : views) {
        ViewWindow w = v;
        view_dynamic_on = 1;
        view_set_window(&w);
        view_dynamic_on = 0;
        std::vector<uint16_t> run;
        uint32_t seed = 7;
        for (int i = 0; i < 600; i++) {
            seed = seed * 1103515245u + 12345u;
            run.push_back((uint16_t)(int16_t)((int)(seed >> 12) % 65536 - 32768));
        }
        // Repeated points: no segment for a draw to the pixel drawn last.
        run[6] = run[4];
        run[7] = run[5];
        std::vector<int32_t> segs[2];
        for (int way = 0; way < 2; way++) {
            scr_set_pen(3, 1);
            scr_batch_end(0);
            ASSERT_EQ(scr_batching, 1);
            if (way) {
                scr_batch_run(run.data(), 300);
            } else {
                for (int i = 0; i < 300; i++) scr_batch_add((int16_t)run[2 * i], (int16_t)run[2 * i + 1], i > 0);
            }
            const SegBatch& row = scr_batch_rows[3];
            segs[way].assign(row.buffer, row.buffer + 4 * row.count);
            scr_batch_end(1);
        }
        EXPECT_EQ(segs[0].size(), 4u * 298);
        EXPECT_EQ(segs[0], segs[1]) << v.x0;
    }
}

TEST_F(Batches, OtherColourStopsBatching)
{
    scr_batch_enable = 1;
    scr_set_pen(2, 1);
    scr_batch_end(0);
    scr_move(10, 10);
    scr_draw(50, 10);
    scr_move(10, 10);
    scr_draw(10, 10);   // a zero-length draw after a move: one-pixel segment
    EXPECT_EQ(scr_batch_rows[2].count, 2);
    scr_draw(10, 10);   // and after a draw to the same pixel nothing
    EXPECT_EQ(scr_batch_rows[2].count, 2);
    scr_set_pen(20, 1);
    EXPECT_EQ(scr_batching, 0);
    scr_move(10, 30);
    scr_draw(50, 30);
    scr_line_flush(0, 0, 0);
    EXPECT_EQ(scr_x_stats.lines, 1);
    scr_batch_end(1);
}

TEST_F(Arcs, TablePointsOfArcAcrossZero)
{
    scr_set_circle_steps(10);
    EXPECT_EQ(scr_circle_steps, 50);
    scr_set_circle_steps(1000);
    EXPECT_EQ(scr_circle_steps, 250);
    scr_set_circle_steps(50);
    capture_plot();
    ArcGeom a = {0, 0, 100, 350, 380};
    scr_draw_arc(&a);
    std::vector<double> angles;
    for (const PlotStep& s : plot_steps()) {
        double d = std::atan2(s.y, s.x) * 180 / std::acos(-1.0);
        angles.push_back(d < -1e-9 ? d + 360 : (d < 0 ? 0 : d));
    }
    const double want[6] = {350, 352.8, 0, 7.2, 14.4, 20};
    ASSERT_EQ(angles.size(), 6u);
    for (int i = 0; i < 6; i++) EXPECT_NEAR(angles[i], want[i], 1e-9) << i;
    // Angles of a damaged drawing far beyond any turn: drawn within a turn.
    for (ArcGeom wild : {ArcGeom{0, 0, 100, -2.36e37, 10}, ArcGeom{0, 0, 100, 3e9 + 10, 3e9 + 40},
                         ArcGeom{0, 0, 100, 10, std::nan("")}}) {
        capture_plot();
        scr_draw_arc(&wild);
        EXPECT_GT(plot_steps().size(), 1u);
        EXPECT_LE(plot_steps().size(), 52u);
    }
}

TEST_F(Arcs, NativeOrPolylineOnScreen)
{
    ArcGeom circle = {300, 200, 80, 0, 360};
    scr_draw_arc(&circle);
    EXPECT_EQ(scr_x_stats.arcs, 1);   // a full circle inside the canvas: native
    ArcGeom huge = {300, 200, 5000, 0, 360};
    scr_draw_arc(&huge);
    EXPECT_EQ(scr_x_stats.arcs, 1);   // larger than the canvas: clipped polyline
    ArcGeom arc20 = {300, 200, 50, 10, 30};
    sys_settings[SYS_SET_ARC_DISPLAY] = ARC_NATIVE_15DEG;
    scr_draw_arc(&arc20);
    EXPECT_EQ(scr_x_stats.arcs, 2);
    ArcGeom arc10 = {300, 200, 50, 10, 20};
    scr_draw_arc(&arc10);
    EXPECT_EQ(scr_x_stats.arcs, 2);
    sys_settings[SYS_SET_ARC_DISPLAY] = 0;
    scr_line_flush(0, 0, 0);
    for (int k = 0; k < 8; k++) {
        double t = k * std::acos(-1.0) / 4;
        EXPECT_TRUE(inked_near((int)(300 + 80 * std::cos(t)), row_of(200 + 80 * std::sin(t)), 2)) << k;
    }
    EXPECT_FALSE(inked_near(300, row_of(200), 10));
}

TEST_F(Arcs, PointsPlusAndLabels)
{
    scr_draw_point(100, 100);
    int px = view_cv_to_px_x(view_world_to_cv_x(100)), py = view_cv_to_px_y(view_world_to_cv_y(100));
    EXPECT_TRUE(inked(px - 3, py));
    EXPECT_TRUE(inked(px, py - 3));
    EXPECT_TRUE(inked(px + 3, py));
    EXPECT_TRUE(inked(px, py + 3));
    EXPECT_FALSE(inked(px, py));
    // Closer to the canvas edge than two pixels: not drawn.
    int before = ink_count(0, 0, AREA_W - 1, AREA_H - 1);
    scr_draw_point(view_canvas.x0 + 0.5 * view_px_size, 100);
    EXPECT_EQ(ink_count(0, 0, AREA_W - 1, AREA_H - 1), before);

    scr_draw_plus(200, 100);
    scr_draw_star(300, 100);
    scr_line_flush(0, 0, 0);
    EXPECT_TRUE(inked_near(205, row_of(100), 1));
    EXPECT_TRUE(inked_near(304, row_of(104), 1));

    // A label to the upper right of a point in the open; near the right
    // edge it goes to the left.
    scr_draw_point_label(100, 200, 'S');
    EXPECT_GT(ink_count(105, row_of(200 + 40), 115, row_of(200 + 25)), 10);
    scr_draw_point_label(AREA_W - 10, 200, 'A');
    EXPECT_GT(ink_count(AREA_W - 20, row_of(200 + 40), AREA_W - 12, row_of(200 + 25)), 10);
    // Drawn again in XOR, the label goes.
    int with = ink_count(90, row_of(250), 130, row_of(190));
    scr_draw_point_label(100, 200, 'S');
    EXPECT_LT(ink_count(90, row_of(250), 130, row_of(190)), with);
}

TEST_F(Arrows, ArrowLineCodes)
{
    char s, e;
    scr_arrow_codes(3, &s, &e);
    EXPECT_EQ(s, '0');
    EXPECT_EQ(e, '3');
    scr_arrow_codes(303, &s, &e);
    EXPECT_EQ(s, '3');
    EXPECT_EQ(e, '3');
    scr_arrow_codes(12, &s, &e);
    EXPECT_EQ(s, '1');
    EXPECT_EQ(e, '3');

    // Code 101: both ends shortened by 1.25 times their sizes, closed triangles.
    capture_plot();
    const double line[6] = {0, 0, 100, 0, 4, 8};
    scr_draw_arrow_line(2, line, 101);
    const std::vector<PlotStep>& st = plot_steps();
    ASSERT_GE(st.size(), 2u + 4 + 4);
    EXPECT_DOUBLE_EQ(st[0].x, 5);
    EXPECT_DOUBLE_EQ(st[1].x, 90);
    // End triangle: tip at (100, 0), base at 100 - 10.
    EXPECT_DOUBLE_EQ(st[2].x, 90);
    EXPECT_NEAR(std::fabs(st[2].y), 0.176 * 10, 1e-12);
    EXPECT_DOUBLE_EQ(st[3].x, 100);
    EXPECT_NEAR(st[5].x, 90, 1e-12);
    // Start triangle: tip at the origin.
    EXPECT_NEAR(st[7].x, 0, 1e-12);
}

TEST_F(Arrows, FilledHeadTriangleLimits)
{
    std::vector<int> sizes;
    scr_polyline(0, nullptr);
    // On the screen at most 9 triangles; in a plot at most 62.
    static int points;
    capture_plot();
    scr_to_screen = 1;   // the screen spacing, drawn through the plot seam below
    scr_draw_real = 0;
    points = 0;
    scr_plot_out.arrow_polygon = [](int n, const double*) { points = n; };
    plot_dim_flags = 1;
    const double seg[4] = {0, 0, 300, 0};
    scr_draw_arrowhead('4', 1, seg, 200);
    EXPECT_EQ(points, 9 * 4);
    scr_to_screen = 0;
    plot_output_mode = 1;
    scr_draw_arrowhead('4', 1, seg, 200);
    EXPECT_EQ(points, 62 * 4);
    // An arrow of a damaged drawing, longer than any drawing: the most.
    scr_draw_arrowhead('4', 1, seg, 2.2e20);
    EXPECT_EQ(points, 62 * 4);
    plot_output_mode = 0;
    plot_dim_flags = 0;
    scr_draw_real = 1;
    // An unknown code is the open V.
    scr_plot_out.arrow_polygon = nullptr;
    plot_steps().clear();
    scr_draw_arrowhead('7', 1, seg, 4);
    EXPECT_EQ(plot_steps().size(), 3u);
}

TEST_F(Arrows, ArcArrowShortenedByAngle)
{
    capture_plot();
    int16_t kept = dim_arrow_style;
    dim_arrow_style = 1;
    ArcGeom a = {0, 0, 10, 0, 90};
    scr_arc_with_arrows(0, 1, &a, 2);
    double last = -1;
    // The arc ends at 90 - atan(2.5 / 10) degrees, before the triangle begins.
    for (size_t i = 0; i < plot_steps().size(); i++) {
        const PlotStep& s = plot_steps()[i];
        if (i + 1 < plot_steps().size() && plot_steps()[i + 1].draw == 0) {
            last = std::atan2(s.y, s.x) * 180 / std::acos(-1.0);
            break;
        }
    }
    EXPECT_NEAR(last, 90 - std::atan(2.5 / 10) * 180 / std::acos(-1.0), 1e-9);
    dim_arrow_style = kept;
}

TEST_F(Arrows, ConstructionLinesSpanTheView)
{
    capture_plot();
    cons_vert_count = 1;
    cons_vert_list[0] = 123;
    cons_horz_count = 1;
    cons_horz_list[0] = 45;
    cons_angle1 = 45;
    cons_ang1_count = 1;
    cons_ang1_list[0] = -10;
    scr_conslines_redraw();
    const std::vector<PlotStep>& s = plot_steps();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_DOUBLE_EQ(s[0].x, view_zoom_rect.x0);
    EXPECT_DOUBLE_EQ(s[1].x, view_zoom_rect.x1);
    EXPECT_DOUBLE_EQ(s[2].y, view_zoom_rect.y0);
    EXPECT_DOUBLE_EQ(s[3].y, view_zoom_rect.y1);
    EXPECT_DOUBLE_EQ(s[2].x, 123);
    EXPECT_NEAR(s[4].y, view_zoom_rect.x0 - 10, 1e-9);
    EXPECT_NEAR(s[5].y, view_zoom_rect.x1 - 10, 1e-9);
    cons_vert_count = cons_horz_count = cons_ang1_count = 0;
}

TEST_F(Text, FontsLoadAndMeasure)
{
    use_build_fonts();
    EXPECT_DOUBLE_EQ(scr_text_width("", 5, 1, 1), 1.0);
    const uint8_t* g = scr_font_glyph('A');
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g[0], 'A');
    EXPECT_EQ(scr_font_glyph(200), nullptr);
    // A character without glyph advances by height times width factor.
    double w1 = scr_text_width("A", 10, 1, 1);
    double w2 = scr_text_width("A\xC8", 10, 1, 1);
    EXPECT_NEAR(w2 - w1, 10, 1e-12);
    EXPECT_NEAR(scr_text_width("AAAA", 10, 0.5, 1), 2 * w1, 1e-9);
    // Every font of the list that ships loads and has the capitals.
    for (int f = 1; f <= 8; f++) {
        scr_text_width("X", 1, 1, f);
        EXPECT_NE(scr_font_glyph('Q'), nullptr) << f;
        // The signs of dimension texts: diameter, plus-minus, degree.
        for (int sign : {237, 241, 248}) EXPECT_NE(scr_font_glyph(sign), nullptr) << f << " " << sign;
    }
    scr_load_font(0, "simplex");
    scr_font_current = 1;
}

TEST_F(Text, DimensionSignsAreDrawnWhereTheyBelong)
{
    use_build_fonts();
    // Height 40 from the baseline y = 150: the degree sign sits at the top
    // of the capitals, the diameter sign spans them, plus-minus lies between.
    struct Case {
        const char* text;
        int top, bottom;   // ink expected from y bottom to y top, none below bottom
    } cases[] = {{"\xF8", 190, 172}, {"\xED", 190, 150}, {"\xF1", 185, 152}};
    for (const Case& c : cases) {
        reset_output();
        const double place[6] = {50, 150, 40, 0, 0, 1};
        scr_draw_text_at(1, c.text, place);
        scr_line_flush(0, 0, 0);
        EXPECT_GT(ink_count(45, row_of(c.top + 2), 100, row_of(c.bottom)), 10) << (int)(uint8_t)c.text[0];
        EXPECT_EQ(ink_count(45, row_of(c.bottom - 3), 100, row_of(140)), 0) << (int)(uint8_t)c.text[0];
    }
}

TEST_F(Text, StrokeTextOnScreen)
{
    use_build_fonts();
    const double place[6] = {50, 150, 40, 0, 0, 1};
    scr_draw_text_at(1, "HELLO", place);
    scr_line_flush(0, 0, 0);
    // The capitals fill the band from the baseline to one height above it.
    int band = ink_count(50, row_of(190), 300, row_of(150));
    EXPECT_GT(band, 300);
    EXPECT_EQ(ink_count(50, row_of(260), 300, row_of(200)), 0);
    // 'H': two verticals at its left and right.
    EXPECT_TRUE(inked_near(50 + 8, row_of(170), 2));

    // A glyph reaching over the canvas edge is left out on the screen.
    ScrXStats before = scr_x_stats;
    const double edge[6] = {view_canvas.x1 - 20, 150, 40, 0, 0, 1};
    scr_draw_text_at(1, "H", edge);
    scr_line_flush(0, 0, 0);
    EXPECT_EQ(scr_x_stats.lines + scr_x_stats.polylines, before.lines + before.polylines);
    // ... but drawn in a plot.
    capture_plot();
    scr_draw_text_at(1, "H", edge);
    EXPECT_GT(plot_steps().size(), 2u);
}

TEST_F(Text, SlantRotationAndSecondLine)
{
    use_build_fonts();
    capture_plot();
    // A slant of 15 degrees moves baseline points by 0.37 h tan 15.
    const double upright[6] = {0, 0, 10, 0, 0, 1};
    const double slanted[6] = {0, 0, 10, 0, 15, 1};
    scr_draw_text_at(1, "L", upright);
    std::vector<PlotStep> a = plot_steps();
    plot_steps().clear();
    scr_draw_text_at(1, "L", slanted);
    std::vector<PlotStep> b = plot_steps();
    ASSERT_EQ(a.size(), b.size());
    double t = std::tan(15 * std::acos(-1.0) / 180);
    for (size_t i = 0; i < a.size(); i++) {
        double gr = a[i].y / 0.1 + 37;   // stored y byte
        EXPECT_NEAR(b[i].x - a[i].x, gr * t * 0.1, 1e-9);
    }
    // 0.005 degrees counts as unrotated, 0.01 as rotated.
    plot_steps().clear();
    const double tiny[6] = {0, 0, 10, 0.005, 0, 1};
    scr_draw_text_at(1, "L", tiny);
    EXPECT_DOUBLE_EQ(plot_steps()[0].x, a[0].x);
    plot_steps().clear();
    const double rot[6] = {0, 0, 10, 0.01, 0, 1};
    scr_draw_text_at(1, "L", rot);
    EXPECT_NE(plot_steps()[0].x, a[0].x);

    // Dimension texts: the second line at dim_tol_size of the height.
    double kept = dim_tol_size;
    dim_tol_size = 0.7;
    int16_t head[4] = {3, 2, 2, 1};
    const char text[4] = {'L', 0, 'L', 0};
    double params[11] = {0, 0, 10, 0, 0, 1, 1, 0, 0, 0, 100};
    plot_steps().clear();
    scr_draw_text(SCR_TEXT_DIMENSION, head, text, params, 1, 0);
    std::vector<PlotStep> d = plot_steps();
    ASSERT_EQ(d.size(), 2 * a.size());
    for (size_t i = 0; i < a.size(); i++) {
        EXPECT_NEAR(d[i].x, a[i].x, 1e-9);
        EXPECT_NEAR(d[a.size() + i].x, 0.7 * a[i].x, 1e-9);
        EXPECT_NEAR(d[a.size() + i].y - 100, 0.7 * a[i].y, 1e-9);
    }
    dim_tol_size = kept;
}

}  // namespace

namespace {

struct RasterStep {
    int draw;
    int32_t x, y;
};
static std::vector<RasterStep> g_raster;

TEST_F(Pen, PenWidthEmulationOfRasterPrinting)
{
    // A closed square with colour 1 drawn with two strokes of 0.5 mm: the
    // square and outlines at 0.5 and 1.0 mm on each side, joined at every
    // corner including the closing one.
    g_raster.clear();
    scr_raster_out.move = [](int32_t x, int32_t y) { g_raster.push_back({0, x, y}); };
    scr_raster_out.draw = [](int32_t x, int32_t y) { g_raster.push_back({1, x, y}); };
    scr_raster_w = AREA_W + 1;   // one dot per drawing unit
    scr_raster_h = AREA_H + 1;
    scr_pen_widths[0] = {2, 5.0};   // 5 units, to stay on whole dots
    scr_to_screen = 0;
    scr_raster_mode = 1;
    int32_t kept = drw_header[DRW_HDR_UNITS];
    drw_header[DRW_HDR_UNITS] = 1;
    scr_set_pen(1, 1);
    const double sq[10] = {100, 100, 200, 100, 200, 200, 100, 200, 100, 100};
    EXPECT_EQ(scr_polyline(5, sq), 0);
    // Pass 1: per side two joins, +, itself, -; pass 2 the same without itself.
    EXPECT_EQ(g_raster.size(), 2u * (4 * 5 + 4 * 4));
    // Bottom side: normal up (+) and down (-); top side the other way round.
    for (int want : {90, 95, 100, 105, 110, 190, 195, 200, 205, 210}) {
        bool found = false;
        for (const RasterStep& st : g_raster) found |= (st.y == want || st.y == want - 1) && st.x >= 100 && st.x <= 200;   // dots truncate
        EXPECT_TRUE(found) << want;
    }
    // The closing join reaches the first segment's shifted start.
    bool closing = false;
    for (size_t i = 1; i < g_raster.size(); i++)
        closing |= g_raster[i].draw && g_raster[i].x == 100 && g_raster[i].y == 105 && g_raster[i - 1].x == 105 &&
                   g_raster[i - 1].y == 100;
    EXPECT_TRUE(closing);
    scr_pen_widths[0] = {};
    scr_raster_mode = 0;
    scr_raster_out = {};
    drw_header[DRW_HDR_UNITS] = kept;
}

TEST_F(Text, MissingFontFallsBackToSimplex)
{
    use_build_fonts();
    snprintf(scr_font_names[2], sizeof scr_font_names[2], "nosuchfnt");
    double w_simplex = scr_text_width("WIDTH", 10, 1, 1);
    scr_font_current = 1;
    scr_text_width("W", 10, 1, 4);   // duplex, with its own widths
    EXPECT_EQ(scr_font_current, 4);
    double w_fallback = scr_text_width("WIDTH", 10, 1, 3);   // missing: simplex again
    EXPECT_EQ(scr_font_current, 3);
    EXPECT_DOUBLE_EQ(w_fallback, w_simplex);
    // With font 1 loaded a missing font keeps it.
    scr_load_font(0, "simplex");
    scr_font_current = 1;
    EXPECT_EQ(scr_load_font(1, "nosuchfnt"), 0);
    EXPECT_NE(scr_font_glyph('A'), nullptr);
    snprintf(scr_font_names[2], sizeof scr_font_names[2], "simplex1");
}

// A font read once stays with the program: texts that switch between two
// fonts do not read the files again, so a text in a font whose file went
// away meanwhile keeps its own glyphs.
TEST_F(Text, FontsReadOnceAreKeptAcrossSwitches)
{
    use_build_fonts();
    char kept_config[sizeof sys_config_dir];
    snprintf(kept_config, sizeof kept_config, "%s", sys_config_dir);
    snprintf(sys_config_dir, sizeof sys_config_dir, "%s", ".\\");
    std::string duplex = std::string(sys_lib_dir) + "duplex.fon";
    ASSERT_TRUE(CopyFileA(duplex.c_str(), "kepttest.fon", FALSE));
    snprintf(scr_font_names[4], sizeof scr_font_names[4], "kepttest");
    double w_simplex = scr_text_width("WIDTH", 10, 1, 2);
    double w_copy = scr_text_width("WIDTH", 10, 1, 5);
    EXPECT_NE(w_copy, w_simplex);
    EXPECT_DOUBLE_EQ(scr_text_width("WIDTH", 10, 1, 2), w_simplex);
    ASSERT_TRUE(DeleteFileA("kepttest.fon"));
    EXPECT_DOUBLE_EQ(scr_text_width("WIDTH", 10, 1, 5), w_copy);
    EXPECT_EQ(scr_font_current, 5);
    EXPECT_DOUBLE_EQ(scr_text_width("WIDTH", 10, 1, 2), w_simplex);
    snprintf(scr_font_names[4], sizeof scr_font_names[4], "triplex");
    snprintf(sys_config_dir, sizeof sys_config_dir, "%s", kept_config);
}

TEST_F(Batches, SpanBatchIncludesLastPixel)
{
    XGcRec* shade = area().gcs[SCR_GC_SOLID];
    scr_x_shade_gcs[7] = shade;
    for (int y = 10; y < 20; y++) scr_span_add(7, 30, y, 40);
    scr_span_add(8, 30, 5, 40);   // a row without context draws nothing
    scr_span_flush();
    EXPECT_TRUE(inked(30, 15));
    EXPECT_TRUE(inked(40, 15));
    EXPECT_FALSE(inked(41, 15));
    EXPECT_FALSE(inked(35, 5));
    scr_x_shade_gcs[7] = nullptr;
}

}  // namespace
