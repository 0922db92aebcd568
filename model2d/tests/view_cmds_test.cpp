// The view commands on the off-screen drawing area: which redraw path a view
// change takes, the rectangles of the zoom commands, the view memories, the
// progress of a full redraw and the inch-fraction texts.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "model2d/asoc_links.h"
#include "model2d/pal_cells.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_arrow.h"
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
        view_host.get_point_switch = [](const char* p, int, double* x, double* y) {
            return view_host.get_point(p, x, y);
        };
        view_host.read_real_switch = [](const char* p, double* v) { return view_host.read_reals(p, 1, v); };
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

// The world point of a mark's origin on the current canvas.
static void mark_origin_world(const MarkFigure* m, double* x, double* y)
{
    *x = view_canvas.x0 + (m->origin_x + m->offset_x) / (double)view_canvas_w * (view_canvas.x1 - view_canvas.x0);
    *y = view_canvas.y0 + (m->origin_y + m->offset_y) / (double)view_canvas_h * (view_canvas.y1 - view_canvas.y0);
}

// A zoom that replaces the canvas during an input keeps the temporary marks
// on their drawing points: a plus at (150, 100) and a box moved to (450, 300)
// are moved onto the new canvas and the plus, in view, is drawn again; a
// second full redraw moves nothing.
TEST_F(ViewCmds, MarksFollowTheCanvasAZoomReplaces)
{
    store(line(100, 50, 200, 50));
    scr_mark_plus(40, 150, 100);
    scr_mark_box(41, 0, 0);
    scr_mark_move_to(41, 450, 300);
    struct Case {
        int id;
        double x, y;
    } cases[] = {{40, 150, 100}, {41, 450, 300}};
    double unit = (view_canvas.x1 - view_canvas.x0) / view_canvas_w;   // one canvas unit before
    ViewWindow before = view_canvas;
    ViewWindow close = {140, 90, 160, 90 + 20.0 * AREA_H / AREA_W};  // 30 pixels a unit
    view_set_and_redraw(&close);
    ASSERT_NE(memcmp(&view_canvas, &before, sizeof before), 0) << "the canvas is not replaced";
    for (int round = 0; round < 2; round++) {
        for (const Case& c : cases) {
            const MarkFigure* m = scr_mark_find(c.id);
            ASSERT_NE(m, nullptr);
            double x, y;
            mark_origin_world(m, &x, &y);
            EXPECT_NEAR(x, c.x, 2 * unit) << c.id << " round " << round;
            EXPECT_NEAR(y, c.y, 2 * unit) << c.id << " round " << round;
            EXPECT_EQ(m->offset_x, 0);
        }
        view_rescale_redraw(0);
    }
    // The plus, its arms thirty times as long, crosses at pixel (300, 100).
    for (int d : {-60, -30, 30, 60}) {
        EXPECT_TRUE(inked_near(300 + d, 100)) << d;
        EXPECT_TRUE(inked_near(300, 100 + d)) << d;
    }
}

// While a command restricts picking to linked entities, the others stay on
// the screen through a redraw and an expose, and stay out of picking.
TEST_F(ViewCmds, EntitiesHiddenFromPickingAreRedrawnAndStayHidden)
{
    EntityNode* a = store(line(100, 100, 200, 100));
    a->state |= ENT_ASOC_MARK_A;
    asoc_view_active = 1;
    asoc_mark(1);
    for (int expose = 0; expose < 2; expose++) {
        XFillRectangle(area().display, area().pixmap, area().clear_gc, 0, 0, AREA_W, AREA_H);
        if (expose) {
            view_expose_rect[0] = 50, view_expose_rect[1] = 50, view_expose_rect[2] = 250, view_expose_rect[3] = 150;
            view_redraw_region();
        } else {
            view_redraw();
        }
        EXPECT_TRUE(inked_near(150, row_of(100))) << expose;
        EXPECT_FALSE(a->state & ENT_ON_SCREEN) << expose;
        EXPECT_TRUE(a->state & ENT_ASOC_MARK_B) << expose;
    }
    asoc_mark(2);
    EXPECT_TRUE(a->state & ENT_ON_SCREEN);
}

// Regenerating ends the marking: the entities hidden from picking are
// shown and pickable again, and a later redraw keeps them so.
TEST_F(ViewCmds, RegeneratingTakesTheLinkMarksDown)
{
    uint8_t kept_loaded = drw_loaded;
    drw_loaded = 1;
    EntityNode* a = store(line(100, 100, 200, 100));
    a->state |= ENT_ASOC_MARK_A;
    asoc_view_active = 1;
    asoc_mark(1);
    ASSERT_FALSE(a->state & ENT_ON_SCREEN);
    view_zoom_limits(0);
    EXPECT_EQ(asoc_view_active, 0);
    EXPECT_FALSE(a->state & (ENT_ASOC_MARK_A | ENT_ASOC_MARK_B));
    view_redraw();
    EXPECT_TRUE(a->state & ENT_ON_SCREEN);
    drw_loaded = kept_loaded;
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

// A construction line crosses the whole area: an expose that cannot keep
// it inside the exposed rectangles replays every entity over it, one that
// can replays only those of the rectangle.
TEST_F(ViewCmds, ExposeWithConstructionLinesReplaysAllOnlyWhereTheyCannotBeConfined)
{
    static std::string confines;
    store(line(100, 100, 200, 100));
    store(line(400, 300, 500, 300));
    cons_horz_list[0] = 200;
    cons_horz_count = 1;
    for (bool can : {false, true}) {
        confines.clear();
        view_host.confine_exposed = can ? +[](int on) { return confines += on ? "on " : "off ", on; } : nullptr;
        XFillRectangle(area().display, area().pixmap, area().clear_gc, 0, 0, AREA_W, AREA_H);
        view_expose_rect[0] = 50, view_expose_rect[1] = 50, view_expose_rect[2] = 250, view_expose_rect[3] = 150;
        view_redraw_region();
        EXPECT_TRUE(inked_near(150, row_of(100))) << can;
        EXPECT_EQ(inked_near(450, row_of(300)), !can) << can;
        EXPECT_EQ(confines, can ? "on off " : "") << can;
    }
    cons_horz_count = 0;
}

// A raster pixmap of the drawing area that the view redraw draws into, in
// a frame of the rasteriser as the program opens one.
static XDrawableRec* banded_frame()
{
    static XDrawableRec* frame;
    if (!frame) {
        frame = NTCreateRasterPixmap(area().display, nullptr, AREA_W, AREA_H);
        XSetWindowColormap(area().display, frame, area().colormap);
    }
    view_host.frame_begin = []() -> void* {
        XFillRectangle(area().display, frame, area().clear_gc, 0, 0, AREA_W, AREA_H);
        scr_x_bind(area().display, frame, area().gcs);
        NTRasterBegin(frame);
        return frame;
    };
    view_host.frame_end = [] {
        NTRasterEnd(frame);
        scr_x_bind(area().display, area().pixmap, area().gcs);
    };
    return frame;
}

// The view redrawn with the walk on the band workers (pictures[1]) and on
// the main thread (pictures[0]).
static void redraw_both_ways(const XDrawableRec* frame, std::vector<uint32_t>* pictures)
{
    for (int on : {1, 0}) {
        scr_cache_walk_on = (uint8_t)on;
        view_redraw();
        pictures[on].assign(frame->bits, frame->bits + AREA_W * AREA_H);
    }
    scr_cache_walk_on = 1;
}

// Numbers from 0 to 1, the same in every run.
struct Sequence {
    uint32_t seed;
    double operator()()
    {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    }
};

// The view redraw replays the caches batched, as the program does after a
// pan or zoom that kept the canvas: in a frame of the rasteriser a long
// list is walked on the band workers, each colour's segments drawn in lists
// and none alone, with the pixels of the same batched walk on the main
// thread.
TEST_F(ViewCmds, ViewRedrawReplaysTheCachesBatchedOnTheBandWorkers)
{
    XDrawableRec* frame = banded_frame();
    Sequence next = {7};
    // Lines, and arcs among them, some whole circles drawn at once.
    for (int i = 0; i < 40000; i++) {
        double x = next() * AREA_W, y = next() * AREA_H, a = next() * 6.283185307, len = 2 + next() * 30;
        EntityRecord e = line(x, y, x + len * std::cos(a), y + len * std::sin(a), 1 + i % 6);
        if (i % 20 == 9) e = make(ENT_ARC, 1 + i % 7, {}, "", {x, y, len / 2, 0, 360});
        if (i % 20 == 19) e = make(ENT_ARC, 1 + i % 7, {}, "", {x, y, len / 2, a * 57.3, a * 57.3 + 300});
        ASSERT_EQ(ent_add(1, 1, &e), 0);
    }
    std::vector<uint32_t> pictures[2];
    for (int on : {1, 0}) {
        scr_cache_walk_on = (uint8_t)on;
        scr_x_stats = {};
        view_redraw();
        EXPECT_EQ(scr_x_stats.lines + scr_x_stats.polylines, 0) << on;
        EXPECT_GT(scr_x_stats.poly_batches, 0) << on;
        EXPECT_EQ(scr_x_stats.banded > 0, on == 1) << on;
        pictures[on].assign(frame->bits, frame->bits + AREA_W * AREA_H);
    }
    scr_cache_walk_on = 1;
    EXPECT_TRUE(pictures[0] == pictures[1]);
    long inked = 0;
    for (uint32_t p : pictures[1]) inked += (p & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(inked, AREA_W * AREA_H / 4);

    // A redraw that would walk what the last walk read lays the picture
    // its figures drew (or draws them again in other colours) without
    // walking; any change to what it reads walks again.  The newest lines
    // are changed: nothing is drawn over them.
    auto newest_line = [](int skip) {
        EntityNode* n = ent_list_head;
        for (; n; n = n->older)
            if ((n->type & ENT_TYPE_MASK) == ENT_LINE && skip-- == 0) break;
        return n;
    };
    struct Change {
        const char* name;
        void (*apply)(EntityNode* n);
        int walks;
    } changes[] = {
        {"nothing", [](EntityNode*) {}, 0},
        {"recoloured in its cache",
         [](EntityNode* n) {
             EntityRecord e = {};
             ent_get(&e, n);
             e.colour = (int16_t)(e.colour % 6 + 1);
             ent_put(&e, n);
             scr_cache_apply(n, 3);
         },
         1},
        {"taken off the screen", [](EntityNode* n) { scr_cache_apply(n, 0); }, 1},
        {"erased", [](EntityNode* n) { ent_delete(n, 1, 1); }, 1},
        {"nothing again", [](EntityNode*) {}, 0},
        // The same walk in other pixels: its picture is drawn again.
        {"two colours' pixels swapped",
         [](EntityNode*) { std::swap(pal_pixel_of_cell[pal_cell_of_colour[2]], pal_pixel_of_cell[pal_cell_of_colour[3]]); },
         0},
        {"nothing after the swap", [](EntityNode*) {}, 0},
    };
    for (int k = 0; k < (int)(sizeof changes / sizeof changes[0]); k++) {
        const Change& c = changes[k];
        EntityNode* n = newest_line(k);
        ASSERT_TRUE(n) << c.name;
        c.apply(n);
        uint64_t walks = scr_cache_walks;
        redraw_both_ways(frame, pictures);
        EXPECT_EQ(scr_cache_walks - walks, (uint64_t)c.walks) << c.name;
        EXPECT_TRUE(pictures[0] == pictures[1]) << c.name;
    }
    std::swap(pal_pixel_of_cell[pal_cell_of_colour[2]], pal_pixel_of_cell[pal_cell_of_colour[3]]);
}

// Every kind of figure the band workers draw gives the pixels of the walk
// on the main thread: segments of a few pixels (kept in four bytes) and
// long ones, horizontal and vertical ones, all cut by the bands' edges and
// the window's, texts, arcs, highlighted lines, and dashed lines among
// solid ones (which keep the walk on the main thread).  In a view of many
// more lines than pixels most nodes are passed over as covered, among them
// those of two pens seldom met: one whose only full row is drawn long after
// its first segments, over newer lines, and one whose segments all stay in
// its row at the end.
TEST_F(ViewCmds, TheBandWorkersDrawEveryKindOfFigureAsTheMainThread)
{
    XDrawableRec* frame = banded_frame();
    Sequence next = {11};
    struct Kind {
        const char* name;
        int highlighted, dashed;   // every so many
        double shortest, longest;  // 0 and 0: a text
        int axis;                  // 1 horizontal and vertical
        int colours = 7;           // of the pens 1 to 7, one entity a pen in turn
        int count = 34000;
        bool seldom = false;       // pens 8 and 9 every 150th and 997th entity
    } kinds[] = {
        {"short lines", 0, 0, 0.5, 7, 0},      {"long lines", 0, 0, 20, 500, 0},
        {"horizontal and vertical", 0, 0, 1, 1300, 1}, {"texts", 0, 0, 0, 0, 0},
        {"highlighted lines", 3, 0, 1, 60, 0}, {"dashed among solid lines", 0, 50, 1, 60, 0},
        {"short lines of one pen", 0, 0, 0.5, 7, 0, 1},
        {"many more lines than pixels, two pens seldom", 0, 0, 20, 60, 0, 3, 120000, true},
    };
    for (const Kind& k : kinds) {
        drw_clear_model(0);
        for (int i = 0; i < k.count; i++) {
            double x = next() * (AREA_W + 40) - 20, y = next() * (AREA_H + 40) - 20, a = next() * 6.283185307;
            double len = k.shortest + next() * (k.longest - k.shortest);
            const int pen = k.seldom && i % 150 == 0 ? 8 : k.seldom && i % 997 == 0 ? 9 : 1 + i % k.colours;
            EntityRecord e = line(x, y, x + len * std::cos(a), y + len * std::sin(a), pen);
            if (k.axis) e = i % 2 ? line(x, y, x + len - 650, y, pen) : line(x, y, x, y + len - 650, pen);
            if (k.longest == 0) {
                e = make(ENT_TEXT, pen, {1, 1, 0, 1}, "A7W", {x, y, 2 + next() * 6, 0, 0, 1, 1.5, x, y});
                e.text[e.n_text++] = 0;
            }
            if (k.dashed && i % k.dashed == 0) e.line_type = 2;
            EntityNode* n = store(e);
            ASSERT_TRUE(n) << k.name;
            if (k.highlighted && i % k.highlighted == 0) scr_cache_apply(n, SCR_REPLAY_HIGHLIGHT);
        }
        std::vector<uint32_t> pictures[2];
        uint64_t walks = scr_cache_walks;
        redraw_both_ways(frame, pictures);
        EXPECT_EQ(scr_cache_walks - walks, 1u) << k.name;
        long inked = 0;
        for (uint32_t p : pictures[1]) inked += (p & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(inked, AREA_W * AREA_H / 20) << k.name;
        EXPECT_TRUE(pictures[0] == pictures[1]) << k.name;
    }
}

// The 3D view drawn whole: OpenGL, when it draws the view, does it alone;
// otherwise the wireframes are drawn over a cleared area, or into the back
// buffer, which starts filled and is then copied out.
TEST_F(ViewCmds, TheThreeDViewIsDrawnByOpenGLOrAsWireframes)
{
    static std::string calls;
    static int gl_draws;
    view_host.clear_area = [] { calls += "clear "; };
    view_host.gl_3d = [] { return calls += "gl ", gl_draws; };
    view_host.wire_3d = [] { calls += "wire "; };
    view_host.backbuffer_begin = []() -> void* { return calls += "fill ", &calls; };
    view_host.backbuffer_end = [] { calls += "copy "; };
    void* kept_buffer = view_backbuffer;
    struct Case {
        int gl;
        bool buffer;
        const char* drawn;
    } cases[] = {
        {1, false, "gl "},
        {1, true, "gl "},
        {0, false, "gl clear wire "},
        {0, true, "gl fill wire copy "},
    };
    for (const Case& c : cases) {
        calls.clear();
        gl_draws = c.gl;
        view_backbuffer = c.buffer ? &calls : nullptr;
        view_redraw_any(1);
        EXPECT_EQ(calls, c.drawn) << c.gl << " " << c.buffer;
    }
    view_backbuffer = kept_buffer;
}

// Regenerating the drawing (233) shows the sheet, takes the crosshair
// setting as the pick aperture and turns the rubber line off; before any
// drawing was opened it only clears.
TEST_F(ViewCmds, RegeneratingTakesTheApertureSettingAndTheSheet)
{
    static int rubber_off;
    view_host.rubber = [](int on) { rubber_off += on == 0; };
    uint8_t kept_loaded = drw_loaded;
    int kept_setting = cursor_size, kept_aperture = inp_pick_aperture;
    for (uint8_t loaded : {0, 1}) {
        drw_loaded = loaded;
        rubber_off = clears = 0;
        cursor_size = 6, inp_pick_aperture = 2;
        ViewWindow before = view_zoom_req;
        view_zoom_limits(0);
        EXPECT_EQ(clears, 1) << (int)loaded;
        EXPECT_EQ(inp_pick_aperture, loaded ? 6 : 2) << (int)loaded;
        EXPECT_EQ(rubber_off, loaded) << (int)loaded;
        if (loaded)
            expect_req(0, 0, drw_values[DRW_VAL_SHEET_W] / drw_values[DRW_VAL_SCALE],
                       drw_values[DRW_VAL_SHEET_H] / drw_values[DRW_VAL_SCALE]);
        else
            expect_req(before.x0, before.y0, before.x1, before.y1);
    }
    drw_loaded = kept_loaded;
    cursor_size = kept_setting, inp_pick_aperture = kept_aperture;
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

    // The line's box, widened to a square, with a margin of 5 % on each side.
    store(line(10, 20, 50, 20));
    view_zoom_extents(0);
    expect_req(8, -2, 52, 42);

    EntityNode* hidden = store(line(500, 500, 600, 500));
    hidden->type |= ENT_HIDDEN;
    view_zoom_extents(0);
    expect_req(8, -2, 52, 42);

    // Attributes count by their visible flag (integer 4), wherever they lie:
    // a hidden one in the view is left out, a shown one outside it counts.
    for (int shown : {0, 1}) {
        EntityRecord r = shown ? line(-500, 20, -400, 20) : line(20, 30, 45, 30);
        r.n_ints = 5;
        r.ints[4] = (int16_t)shown;
        store(r)->type = ENT_ATTRIBUTE;
    }
    view_zoom_extents(0);
    // The extents -500..50 widened by a twentieth of 550 on each side.
    expect_req(-527.5, 20 - 302.5, 77.5, 20 + 302.5);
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

// ------------------------------------------------------------ dynamic views

namespace {

struct Event {
    int result, x, y, key;
};
std::vector<Event> events;   // what the input routine reports, in order
size_t next_event;
int ended_by;                // the key that ended the input through key_ends

void script(std::vector<Event> e)
{
    events = std::move(e);
    next_event = 0;
    view_host.dyn_event = [](int* x, int* y, int* key) {
        // Past the script the user presses Esc.
        Event e = next_event < events.size() ? events[next_event++] : Event{1, 0, 0, 27};
        *x = e.x, *y = e.y, *key = e.key;
        return e.result;
    };
    ended_by = 0;
    view_host.key_ends = [](int key) {
        ended_by = key;
        sys_go_on = 0;
    };
}

}  // namespace

// 600 pixels across 60 units: a tenth of a unit a pixel.
TEST_F(ViewCmds, ADragMovesTheViewAgainstThePointerAndZoomPreviousGoesBack)
{
    ViewWindow start = {0, 0, 60, 40};
    view_set_window(&start);
    struct Case {
        std::vector<Event> events;
        double dx, dy;
        int ended_by, go_on;
    } cases[] = {
        // 10 pixels right: the view 1 unit left.
        {{{3, 100, 100, 105}, {3, 110, 100, 105}, {0, 0, 0, 0}, {1, 0, 0, 13}}, -1, 0, 0, 1},
        // Two drags, down 20 pixels in all (the view 2 units up), Esc ends.
        {{{3, 50, 50, 105}, {3, 50, 60, 105}, {0, 0, 0, 0}, {1, 0, 0, 105}, {3, 10, 10, 105}, {3, 10, 20, 105},
          {0, 0, 0, 0}, {1, 0, 0, 27}},
         0, 2, 27, 0},
        // A click (105) and a key are no drag; the step-back key ends.
        {{{1, 0, 0, 105}, {1, 0, 0, 'x'}, {1, 0, 0, 127}}, 0, 0, 127, 0},
    };
    for (const Case& c : cases) {
        view_set_window(&start);
        sys_go_on = 1;
        script(c.events);
        view_dynamic_cmd(1);
        expect_req(c.dx, c.dy, 60 + c.dx, 40 + c.dy);
        EXPECT_EQ(ended_by, c.ended_by);
        EXPECT_EQ(view_busy, 0);
        EXPECT_EQ(view_dynamic_on, 0);
        sys_go_on = 1;
        view_zoom_previous();
        expect_req(0, 0, 60, 40);
    }
}

// Each motion down zooms in by 1.1 however far it went, up by 0.9; a motion
// across only does nothing.
TEST_F(ViewCmds, EachMotionOfTheDynamicZoomIsOneStep)
{
    ViewWindow start = {0, 0, 60, 40};
    view_set_window(&start);
    sys_go_on = 1;
    script({{3, 100, 100, 105}, {3, 100, 101, 105}, {3, 100, 300, 105}, {3, 140, 300, 105}, {3, 140, 302, 105},
            {0, 0, 0, 0}, {1, 0, 0, 13}});
    view_zoom_dynamic(1, 0);
    double w = 60 / (1.1 * 1.1 * 1.1), h = 40 / (1.1 * 1.1 * 1.1);
    expect_req(30 - w / 2, 20 - h / 2, 30 + w / 2, 20 + h / 2);

    view_set_window(&start);
    script({{3, 100, 100, 105}, {3, 100, 90, 105}, {0, 0, 0, 0}, {1, 0, 0, 13}});
    view_zoom_dynamic(1, 0);
    expect_req(30 - 60 / 0.9 / 2, 20 - 40 / 0.9 / 2, 30 + 60 / 0.9 / 2, 20 + 40 / 0.9 / 2);
}

// The switch key changes from the pan to the zoom, which starts at the view
// centre without asking; 245 then returns to the view before the pan.
TEST_F(ViewCmds, TheSwitchKeyAlternatesPanAndZoom)
{
    ViewWindow start = {0, 0, 60, 40};
    view_set_window(&start);
    static int asked;
    asked = 0;
    view_host.get_point = [](const char*, double*, double*) { return asked++, 0; };
    sys_go_on = 1;
    script({{3, 0, 0, 105}, {3, 10, 0, 105}, {0, 0, 0, 0}, {1, 0, 0, 190}, {3, 0, 0, 105}, {3, 0, 5, 105},
            {0, 0, 0, 0}, {1, 0, 0, 13}});
    prompts.clear();
    view_dynamic_cmd(1);
    EXPECT_EQ(asked, 0);
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), std::string(msg_text(MSG(2260)))), prompts.end());
    double w = 60 / 1.1, h = 40 / 1.1;
    expect_req(29 - w / 2, 20 - h / 2, 29 + w / 2, 20 + h / 2);
    EXPECT_EQ(sys_go_on, 1);
    view_zoom_previous();
    expect_req(0, 0, 60, 40);
}

// Started in the middle of another view command, the pan runs, ends with the
// release of its button (result 0) and gives the busy state back; a busy
// view refuses a pan of its own.
TEST_F(ViewCmds, ATransparentPanEndsWithTheReleaseAndKeepsTheBusyState)
{
    ViewWindow start = {0, 0, 60, 40};
    view_set_window(&start);
    static int toggles;
    toggles = 0;
    view_host.figures = [] { toggles++; };
    view_busy = 2;
    sys_go_on = 1;
    script({{3, 20, 20, 105}, {3, 20, 20, 105}, {3, 30, 20, 105}, {0, 0, 0, 13}, {1, 0, 0, 27}});
    EXPECT_EQ(view_pan_dynamic(1), 1);
    expect_req(-1, 0, 59, 40);
    EXPECT_EQ(view_busy, 2);
    EXPECT_EQ(toggles, 2);   // the input's figures off and on again
    EXPECT_EQ(next_event, 4u);
    EXPECT_EQ(sys_go_on, 1);

    static int beeps;
    beeps = 0;
    view_host.beep = [] { beeps++; };
    EXPECT_EQ(view_pan_dynamic(0), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(view_busy, 2);
    view_busy = 0;
}

// Recording takes one zoom record with the final rectangle; playing takes
// the rectangle from the record without any interaction.
TEST_F(ViewCmds, MacrosKeepOnlyTheFinalRectangleOfAPan)
{
    ViewWindow start = {0, 0, 60, 40};
    view_set_window(&start);
    static std::vector<std::vector<double>> recorded;
    static std::vector<double> playback;
    recorded.clear();
    playback.clear();
    view_host.mac_zoom = [](int record, double* r, int* switched) {
        if (record) {
            recorded.push_back({r[0], r[1], r[2], r[3], (double)*switched});
            return 1;
        }
        if (playback.empty()) return 0;
        for (int i = 0; i < 4; i++) r[i] = playback[i];
        *switched = 0;
        playback.clear();
        return 1;
    };
    sys_go_on = 1;
    script({{3, 0, 0, 105}, {3, 10, 0, 105}, {3, 20, 0, 105}, {0, 0, 0, 0}, {1, 0, 0, 13}});
    view_dynamic_cmd(1);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::vector<double>{-2, 0, 58, 40, 0}));

    view_set_window(&start);
    playback = {5, 5, 35, 25};
    script({});
    view_dynamic_cmd(1);
    EXPECT_EQ(next_event, 0u);
    expect_req(5, 5, 35, 25);
}

// A larger step count draws every entity again in memory: the boxes are
// measured anew, the caches recorded again, the undo history kept, and no
// file is written.
TEST_F(ViewCmds, FinerCirclesRebuildTheDrawingInMemory)
{
    DeleteFileA("tmp.dwb");
    // The settings are saved into a configuration directory of the test's own.
    char kept_config[SYS_DIR_SIZE];
    snprintf(kept_config, sizeof kept_config, "%s", sys_config_dir);
    CreateDirectoryA("view_cfg", nullptr);
    snprintf(sys_config_dir, sizeof sys_config_dir, "%s", "view_cfg\\");
    uint8_t kept_options = draw_options;
    EntityNode* c = store(make(ENT_ARC, 1, {1}, "", {200, 200, 50, 0, 360}));
    int steps_before = scr_circle_steps;
    int undo_before = ent_undo_step;
    EntityNode* head_before = ent_list_head;
    c->box[0] = c->box[1] = c->box[2] = c->box[3] = 0;   // as if measured wrongly
    c->state &= ~ENT_ON_SCREEN;
    ViewDisplaySettings was = view_display_current(), now = was;
    now.precision = 1;
    now.steps = 200;
    view_display_apply(was, now);
    EXPECT_EQ(scr_circle_steps, 200);
    EXPECT_EQ(draw_options & 3, 1);
    EXPECT_EQ(ent_list_head, head_before);
    EXPECT_EQ(ent_undo_step, undo_before);
    EXPECT_NEAR(c->box[0], 150, 1.5);
    EXPECT_NEAR(c->box[2], 250, 1.5);
    EXPECT_TRUE(c->state & ENT_ON_SCREEN);
    EXPECT_EQ(GetFileAttributesA("tmp.dwb"), INVALID_FILE_ATTRIBUTES);
    // Too many steps are held to 250; back to the standard precision: 50.
    now.steps = 260;
    view_display_apply(view_display_current(), now);
    EXPECT_EQ(scr_circle_steps, 250);
    ViewDisplaySettings standard = view_display_current();
    standard.precision = 0;
    view_display_apply(view_display_current(), standard);
    EXPECT_EQ(scr_circle_steps, 50);
    EXPECT_EQ(draw_options & 3, 0);
    EXPECT_NE(GetFileAttributesA("view_cfg\\system.con"), INVALID_FILE_ATTRIBUTES);
    scr_set_circle_steps(steps_before);
    draw_options = kept_options;
    snprintf(sys_config_dir, sizeof sys_config_dir, "%s", kept_config);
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
