// Entity display by type, pixel caches, cache picking and temporary marks,
// on real pixels of the off-screen drawing area.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/scr_output.h"
#include "store_fixture.h"

using namespace store_test;

namespace {

using Display = Store;
using Caches = Store;
using Picking = Store;
using Marks = Store;

// Pixel rectangle (rows from the top) of world rectangle x0..x1, y0..y1.
struct Area {
    int x0, y0, x1, y1;
};
inline Area around(double x0, double y0, double x1, double y1) { return {(int)x0, row_of(y1), (int)x1, row_of(y0)}; }

int count(const Area& a, uint32_t rgb) { return colour_count(a.x0, a.y0, a.x1, a.y1, rgb); }
int ink(const Area& a) { return ink_count(a.x0, a.y0, a.x1, a.y1); }

std::string text_of(std::initializer_list<const char*> strings)
{
    std::string t;
    for (const char* s : strings) t += std::string(s) + '\0';
    return t;
}

struct Kind {
    const char* what;
    std::function<EntityNode*()> build;   // stores the entity, returns the node to replay
    Area area;                            // where it is drawn
    int colour;                           // its own colour
    double pick_x, pick_y;                // a point on its drawing
};

// One entity of every type the display draws, each in its own place and colour.
std::vector<Kind> kinds()
{
    return {
        {"point", [] { return store(make(ENT_POINT, 2, {}, "", {40, 360})); }, around(30, 350, 50, 370), 2, 40, 360},
        {"polyline",
         [] { return store(make(ENT_LINE, 3, {3}, "", {80, 340, 160, 340, 160, 380})); },
         around(75, 335, 165, 385), 3, 120, 340},
        {"full circle (native arc)",
         [] { return store(make(ENT_ARC, 4, {}, "", {240, 350, 30, 0, 360})); },
         around(205, 315, 275, 385), 4, 270, 350},
        {"half arc",
         [] { return store(make(ENT_ARC, 5, {}, "", {340, 340, 30, 0, 180})); },
         around(305, 335, 375, 375), 5, 340, 370},
        {"symbol",
         [] {
             return store(make(ENT_SYMBOL, 6, {0, 0, 0, 1, 2, 0, 2, 0}, text_of({"S"}),
                               {420, 340, 410, 340, 470, 340, 440, 360, 15, 0, 360}));
         },
         around(405, 335, 475, 380), 6, 440, 340},
        {"arrow line",
         [] { return store(make(ENT_ARROW, 7, {2, 3}, "", {30, 260, 130, 260, 10, 10})); },
         around(25, 250, 135, 270), 7, 60, 260},
        {"hatch",
         [] { return store(make(ENT_HATCH, 8, {4}, "", {170, 250, 250, 250, 170, 270, 250, 270})); },
         around(165, 245, 255, 275), 8, 210, 270},
        {"text",
         [] {
             return store(make(ENT_TEXT, 10, {1, 1, 0, 1}, text_of({"EH"}),
                               {300, 250, 20, 0, 0, 1, 1.5, 300, 250}));
         },
         around(295, 245, 350, 275), 10, -1, -1},
        {"dimension",
         [] {
             return store(make(ENT_DIMENSION, 11, {1, 1, 0, 1, 1, -4}, text_of({"1"}),
                               {420, 265, 10, 0, 0, 1, 1.5, 420, 265, 400, 250, 480, 250}));
         },
         around(395, 245, 485, 280), 11, 460, 250},
        {"attribute",
         [] {
             return store(make(ENT_ATTRIBUTE, 14, {1, 1, 0, 1, 1}, text_of({"EH"}),
                               {40, 150, 20, 0, 0, 1, 1.5, 40, 150}));
         },
         around(35, 145, 90, 175), 14, -1, -1},
        {"attribute of an open block",
         [] {
             EntityNode* n = store(make(ENT_ATTRIBUTE, 14, {1, 1, 0, 1, 1}, text_of({"EH"}),
                                        {40, 150, 20, 0, 0, 1, 1.5, 40, 150}));
             n->type = ENT_ATTRIBUTE_OPEN;
             return n;
         },
         around(35, 145, 90, 175), 14, -1, -1},
        {"block",
         [] {
             EntityRecord m1 = make(0x4802, 2, {2}, "", {150, 150, 230, 150});
             EntityRecord m2 = make(0x4803, 2, {}, "", {190, 165, 12, 0, 360});
             store(m1);
             store(m2);
             EntityRecord head = make(ENT_BLOCK, 2, {1, 2, 0, 1}, text_of({"B"}), {150, 150});
             EXPECT_EQ(ent_add(1, 1, &head), 0);
             return ent_list_head;
         },
         around(145, 145, 235, 180), 2, 200, 150},
    };
}

TEST_F(Display, EveryTypeIsDrawnCachedReplayedInFiveModesErasedAndPicked)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.what);
        EntityNode* n = k.build();
        ASSERT_NE(n, nullptr);
        const uint32_t own = PALETTE[k.colour];
        int drawn = count(k.area, own);
        EXPECT_GT(drawn, 3);
        EXPECT_EQ(ink(k.area), drawn);
        if (!ent_is_head(n)) {
            EXPECT_TRUE(n->state & ENT_ON_SCREEN);
            EXPECT_EQ(ent_cache(n)[0] & 0xE0FF, 0xE000 | k.colour);
        } else {
            EXPECT_EQ(ent_cache(n), nullptr);
        }

        scr_cache_replay(SCR_REPLAY_ERASE, n);
        EXPECT_EQ(ink(k.area), 0);
        scr_cache_replay(SCR_REPLAY_OWN, n);
        EXPECT_EQ(count(k.area, own), drawn);
        scr_cache_replay(SCR_REPLAY_TEMP, n);
        EXPECT_EQ(count(k.area, PALETTE[TEMP_COLOUR]), drawn);
        scr_cache_replay(SCR_REPLAY_HIGHLIGHT, n);
        EXPECT_EQ(count(k.area, PALETTE[HIGHLIGHT]), drawn);
        scr_cache_replay(SCR_REPLAY_ERASE, n);
        scr_cache_replay(SCR_REPLAY_OWN, n);   // the highlight stays in the cache
        EXPECT_EQ(count(k.area, PALETTE[HIGHLIGHT]), drawn);
        scr_cache_replay(SCR_REPLAY_UNHIGHLIGHT, n);
        EXPECT_EQ(count(k.area, own), drawn);

        if (k.pick_x >= 0) {
            EntityNode* hit = pick_at(k.pick_x, k.pick_y);
            EXPECT_TRUE(hit == n || (ent_is_head(n) && hit && hit->newer && (hit->type & ENT_MEMBER)));
        }
        // Erased and forgotten: nothing is left on the screen or in the index.
        scr_cache_drop(n);
        EXPECT_EQ(ink(k.area), 0);
        if (k.pick_x >= 0) {
            EXPECT_EQ(pick_at(k.pick_x, k.pick_y), nullptr);
        }
        ent_draw_visible(n);
        EXPECT_EQ(count(k.area, own), drawn);
        ent_delete(n, 0, 1);
        EXPECT_EQ(ink(k.area), 0);
    }
    EXPECT_EQ(ent_list_head, nullptr);
}

TEST_F(Display, RedrawAllFromEntityDataInsideBatching)
{
    std::vector<Kind> all = kinds();
    for (const Kind& k : all) k.build();
    std::vector<int> drawn;
    for (const Kind& k : all) drawn.push_back(count(k.area, PALETTE[k.colour]));
    static int grids;
    grids = 0;
    ent_host.draw_grid = [] { grids++; };
    view_clear_area_hook = [] {
        XFillRectangle(area().display, area().pixmap, area().clear_gc, 0, 0, AREA_W, AREA_H);
    };
    scr_x_stats = {};
    ent_redraw_all();
    view_clear_area_hook = nullptr;
    EXPECT_EQ(grids, 1);
    EXPECT_GT(scr_x_stats.poly_batches, 0);
    // Batched segments leave out their end pixels: a few pixels fewer.
    for (size_t i = 0; i < all.size(); i++)
        EXPECT_NEAR(count(all[i].area, PALETTE[all[i].colour]), drawn[i], 2 + drawn[i] / 20) << all[i].what;
    for (EntityNode* n = ent_list_head; n; n = n->older) EXPECT_TRUE(ent_is_head(n) || (n->state & ENT_ON_SCREEN));
}

TEST_F(Display, HiddenDimensionsAttributesAndMultiColourSymbols)
{
    // A dimension of code -24 is drawn only in the parameter-group mode.
    EntityRecord dim = make(ENT_DIMENSION, 11, {1, 1, 0, 1, 1, -24}, text_of({"1"}),
                            {420, 265, 10, 0, 0, 1, 1.5, 420, 265, 400, 250, 480, 250});
    Area dim_area = around(395, 245, 485, 280);
    store(dim);
    EXPECT_EQ(ink(dim_area), 0);
    asoc_param_mode = 1;
    ent_draw_node(ent_list_head, 1);
    asoc_param_mode = 0;
    EXPECT_GT(count(dim_area, PALETTE[11]), 0);

    // An invisible attribute is not drawn, yet its box is measured.
    EntityRecord attr = make(ENT_ATTRIBUTE, 14, {1, 1, 0, 1, 0}, text_of({"EH"}), {40, 150, 20, 0, 0, 1, 1.5, 40, 150});
    EntityNode* a = store(attr);
    EXPECT_EQ(ink(around(35, 145, 90, 175)), 0);
    EXPECT_GT(a->box[2], 50);
    EXPECT_EQ(ent_int(a, 4), 0);

    // Multi-colour symbol: each element in its colour on the screen, only
    // the pass colour's elements on the plotter.
    EntityRecord sym = make(ENT_SYMBOL, 1, {0, 0, 0, 4, -1, 1, 2, 0, 2, 1, 1, 2, 0, 4, 1, 0}, text_of({"M"}),
                            {100, 50, 100, 50, 200, 50, 100, 80, 200, 80});
    store(sym);
    EXPECT_GT(count(around(110, 45, 190, 55), PALETTE[2]), 50);
    EXPECT_GT(count(around(110, 75, 190, 85), PALETTE[4]), 50);
    capture_plot();
    plot_pass_colour = 4;
    ent_draw_record(&sym);
    scr_to_screen = 1;
    ASSERT_FALSE(plot_steps().empty());
    for (const PlotStep& s : plot_steps()) EXPECT_NEAR(s.y, 80, 1e-9);
}

TEST_F(Display, AGroupDrawsANestedBlocksMembersOnceAndACircleReplaysAsOneArc)
{
    // Drawn in XOR: a member drawn twice would vanish again.
    store(make(0x4802, 3, {2}, "", {100, 100, 200, 100}));
    store(make(0x5000 | 0x80 | ENT_BLOCK, 3, {1, 1, 0, 1}, text_of({"N"}), {100, 100}));
    EntityNode* group = store(make(ENT_GROUP, 3, {0, 2, 0, 0}, text_of({"G"}), {}));
    Area a = around(110, 95, 190, 105);
    int drawn = count(a, PALETTE[3]);
    ASSERT_GT(drawn, 50);
    scr_set_draw_mode(0);
    ent_draw_node(group, 1);
    scr_set_draw_mode(1);
    EXPECT_EQ(ink(a), 0);

    EntityNode* circle = store(make(ENT_ARC, 4, {}, "", {400, 250, 40, 0, 360}));
    scr_x_stats = {};
    scr_cache_replay(SCR_REPLAY_OWN, circle);
    EXPECT_EQ(scr_x_stats.arcs, 1);
    EXPECT_EQ(scr_x_stats.lines + scr_x_stats.polylines + scr_x_stats.batch_segments, 0);
    EXPECT_EQ(pick_at(400, 290), circle);
}

TEST_F(Display, DrawModesAndTheViewReset)
{
    EntityRecord e = line(50, 100, 150, 100, 3);
    Area a = around(60, 95, 140, 105);
    ASSERT_EQ(ent_add(0, 1, &e), 0);   // measured only
    EXPECT_EQ(ink(a), 0);
    EXPECT_EQ(ent_cache(ent_list_head), nullptr);
    EXPECT_NEAR(ent_list_head->box[2], 150, 1e-9);
    ASSERT_EQ(ent_add(2, 0, &e), 0);   // drawn without a cache
    EXPECT_GT(count(a, PALETTE[3]), 50);
    EXPECT_EQ(ent_cache(ent_list_head), nullptr);
    EXPECT_FALSE(ent_visible(ent_list_head));
    EntityNode* cached = store(line(50, 200, 150, 200, 4));
    scr_mark_plus(3000, 300, 300);
    // A head's members are erased and drawn again with fresh caches.
    EntityRecord m = make(0x4802, 5, {2}, "", {300, 100, 400, 100});
    store(m);
    EntityNode* head = store(make(ENT_BLOCK, 5, {1, 1, 0, 1}, text_of({"B"}), {300, 100}));
    Area b = around(310, 95, 390, 105);
    int drawn = count(b, PALETTE[5]);
    head->older->colour = 6;
    ent_redraw(head);
    EXPECT_EQ(count(b, PALETTE[5]), 0);
    EXPECT_EQ(count(b, PALETTE[6]), drawn);
    // Freed without touching the screen.
    scr_cache_free(head);
    EXPECT_EQ(count(b, PALETTE[6]), drawn);
    EXPECT_EQ(ent_cache(head->older), nullptr);
    // A new canvas: every cache and every mark goes, nothing is erased.
    view_reset_caches(2);
    EXPECT_EQ(ent_cache(cached), nullptr);
    EXPECT_FALSE(cached->state & ENT_ON_SCREEN);
    EXPECT_EQ(scr_mark_list, nullptr);
    EXPECT_GT(count(around(60, 195, 140, 205), PALETTE[4]), 50);
    EXPECT_EQ(pick_at(100, 200), nullptr);
}

TEST_F(Caches, APointCachesExactlySixWords)
{
    EntityNode* p = store(make(ENT_POINT, 3, {}, "", {100, 200}));
    ASSERT_EQ(p->cache_words, 6);
    int16_t x = view_world_to_cv_x(100), y = view_world_to_cv_y(200);
    const uint16_t want[6] = {0xE103, 2, (uint16_t)x, (uint16_t)y, (uint16_t)x, (uint16_t)y};
    for (int i = 0; i < 6; i++) EXPECT_EQ(ent_cache(p)[i], want[i]) << i;
    EXPECT_EQ(p->px_box[0], x);
    EXPECT_EQ(p->px_box[3], y);
}

TEST_F(Caches, RecordingNeverNestsAndDisplayActions)
{
    EntityNode* a = store(line(50, 100, 150, 100, 3));
    EntityNode* b = store(line(50, 200, 150, 200, 4));
    scr_set_pen(3, 1);
    scr_cache_begin(a);
    scr_cache_begin(b);   // ignored
    EXPECT_EQ(scr_cache_ent, a);
    ent_draw_node(a, 0);
    scr_cache_end();
    scr_mark_begin(50, 0);
    scr_cache_begin(b);   // no cache while a mark records
    EXPECT_EQ(scr_cache_on, 0);
    scr_mark_end();
    scr_mark_delete(50);

    Area la = around(60, 95, 140, 105);
    int drawn = count(la, PALETTE[3]);
    scr_cache_apply(a, 0);   // erased, words kept
    EXPECT_EQ(ink(la), 0);
    EXPECT_FALSE(a->state & ENT_ON_SCREEN);
    EXPECT_NE(ent_cache(a), nullptr);
    EXPECT_EQ(pick_at(100, 100), nullptr);
    scr_cache_replay(SCR_REPLAY_HIGHLIGHT, a);   // not valid: nothing
    EXPECT_EQ(ink(la), 0);
    scr_cache_apply(a, 1);
    EXPECT_EQ(count(la, PALETTE[3]), drawn);
    scr_cache_replay(SCR_REPLAY_HIGHLIGHT, a);
    scr_cache_apply(a, 2);   // bits cleared without drawing
    EXPECT_EQ(count(la, PALETTE[HIGHLIGHT]), drawn);
    scr_cache_replay(SCR_REPLAY_OWN, a);
    EXPECT_EQ(count(la, PALETTE[3]), drawn);
    ent_true_colour = 0;
    scr_cache_apply(a, 3);   // drawn afresh in its own colour
    EXPECT_EQ(ent_true_colour, 0);
    EXPECT_EQ(count(la, PALETTE[3]), drawn);

    // Selection repaints from the cache.
    ent_true_colour = 0;
    EXPECT_EQ(ent_select_toggle(1, b, 5), 1);
    EXPECT_EQ(ent_select_toggle(1, b, 5), 0);
    Area lb = around(60, 195, 140, 205);
    EXPECT_GT(count(lb, PALETTE[HIGHLIGHT]), 50);
    ent_unselect_repaint();
    EXPECT_EQ(ent_true_colour, 1);
    EXPECT_GT(count(lb, PALETTE[4]), 50);
    ent_select_mode = 0;
    EXPECT_EQ(ent_select_toggle(1, b, 5), 0);
    EXPECT_EQ(ent_selected_count, 0);
}

TEST_F(Caches, ARecordingLongerThanTheBufferGrowsIt)
{
    std::vector<double> pts;
    for (int i = 0; i < 3000; i++) pts.insert(pts.end(), {10.0 + (i % 2) * 5, 10.0 + i * 0.1});
    EntityRecord e = {};
    e.type = ENT_LINE;
    e.colour = 2;
    e.line_type = 1;
    e.n_ints = 1;
    e.ints[0] = 255;
    // 255 points per record; the polyline is stored in pieces.
    for (int piece = 0; piece < 4; piece++) {
        e.n_reals = 510;
        for (int i = 0; i < 510; i++) e.reals[i] = pts[piece * 500 + i];
        EXPECT_EQ(ent_add(1, 1, &e), 0);
    }
    EXPECT_GT(ent_list_head->cache_words, 500);
    int32_t cap = scr_cache_cap;
    scr_cache_cap = 6000;   // as if a large entity had grown it
    drw_reset_transient();
    EXPECT_EQ(scr_cache_cap, 4080);
    scr_cache_cap = cap > 4080 ? 4080 : cap;
}

// Entities stored undrawn for the band workers get the cache and box that
// ent_add would have recorded; one whose font the table no longer names
// when the workers come to it is drawn on the main thread instead, to the
// same cache.
TEST_F(Caches, DeferredEntitiesGetTheCachesEntAddRecords)
{
    auto text = [](int font) {
        return make(ENT_TEXT, 4, {3, 1, 6, font}, std::string("Part 7\0", 7), {40, 50, 3.5, 20, 0, 1, 1, 40, 50});
    };
    const EntityRecord kinds[] = {line(10, 10, 300, 200, 2), make(ENT_ARC, 3, {}, "", {150, 120, 30, 10, 250}),
                                  text(2), text(3)};
    char kept_name[SCR_FONT_NAME_SIZE];
    std::snprintf(kept_name, sizeof kept_name, "%s", scr_font_names[1]);
    scr_x_figures_off = 1;
    ASSERT_EQ(scr_cache_defer_begin(), 1);
    std::vector<EntityNode*> deferred;
    for (EntityRecord e : kinds) {
        ASSERT_EQ(scr_cache_defer_takes(&e), 1);
        ASSERT_EQ(ent_add(0, 0, &e), 0);
        scr_cache_defer(ent_list_head);
        deferred.push_back(ent_list_head);
    }
    // Font 2 is neither loaded nor the one the table names any more.
    std::snprintf(scr_font_names[1], sizeof scr_font_names[1], "nosuch");
    scr_cache_defer_end();
    EXPECT_EQ(scr_cache_deferred, 3);
    for (size_t i = 0; i < deferred.size(); i++) {
        SCOPED_TRACE(i);
        EntityRecord e = kinds[i];
        ASSERT_EQ(ent_add(1, 1, &e), 0);
        const EntityNode* a = deferred[i];
        const EntityNode* b = ent_list_head;
        EXPECT_TRUE(a->state & ENT_ON_SCREEN);
        ASSERT_EQ(a->cache_words, b->cache_words);
        EXPECT_TRUE(std::equal(ent_cache(a), ent_cache(a) + a->cache_words, ent_cache(b)));
        EXPECT_TRUE(std::equal(a->px_box, a->px_box + 4, b->px_box));
        EXPECT_TRUE(std::equal(a->box, a->box + 4, b->box));
    }
    scr_x_figures_off = 0;
    std::snprintf(scr_font_names[1], sizeof scr_font_names[1], "%s", kept_name);
}

// A text whose lines do not all end within its bytes (a second line it
// names but does not hold) is drawn from its own bytes alone: whatever the
// record held past them, ent_add records the cache a redraw from the node
// records, the one of zeros past its bytes.
TEST_F(Caches, ATextReadsNothingPastItsBytes)
{
    auto text = [](const char* after) {
        EntityRecord e = make(ENT_TEXT, 4, {3, 2, 6, 3}, std::string("Part 7\0", 7),
                             {40, 50, 3.5, 0, 0, 1, 1, 40, 50, 40, 44});
        std::snprintf(e.text + 7, sizeof e.text - 7, "%s", after);
        return e;
    };
    std::vector<std::vector<uint16_t>> caches;
    for (const char* after : {"", "WXYZ", "Q"}) {
        EntityRecord e = text(after);
        ASSERT_EQ(ent_add(1, 1, &e), 0);
        const EntityNode* n = ent_list_head;
        caches.emplace_back(ent_cache(n), ent_cache(n) + n->cache_words);
        ent_redraw(ent_list_head);
        EXPECT_EQ(std::vector<uint16_t>(ent_cache(n), ent_cache(n) + n->cache_words), caches.back()) << after;
    }
    EXPECT_EQ(caches[1], caches[0]);
    EXPECT_EQ(caches[2], caches[0]);
}

// ---- picking ---------------------------------------------------------------------------

TEST_F(Picking, SegmentNumberOfAHitInAPolylineAlsoAfterAGap)
{
    // Third segment (200,100)-(300,100).
    EntityNode* l = store(make(ENT_LINE, 2, {5}, "", {50, 50, 100, 100, 200, 100, 300, 100, 350, 50}));
    EntityNode* hit = pick_at(250, 100);
    EXPECT_EQ(hit, l);
    EXPECT_EQ(scr_piece, 3);
    // The middle of this one lies far outside the canvas: a piece word gives
    // the segments after the gap their numbers.
    EntityNode* g = store(make(ENT_LINE, 4, {5}, "", {100, 300, 200, 300, 200, 5000, 300, 300, 400, 300}));
    EXPECT_EQ(pick_at(350, 300), g);
    EXPECT_EQ(scr_piece, 4);
    EXPECT_EQ(pick_at(150, 300), g);
    EXPECT_EQ(scr_piece, 1);
}

TEST_F(Picking, NextReturnsTheSameLineForALaterSegmentThenOlderEntities)
{
    EntityNode* older = store(line(190, 100, 210, 100, 3));
    // A hook whose first and fourth segments both pass through the box.
    EntityNode* z = store(make(ENT_LINE, 2, {5}, "", {180, 100, 220, 100, 220, 130, 201, 130, 201, 70}));
    pick_around(200, 100, 3);
    EntityNode* c = nullptr;
    ASSERT_EQ(scr_pick_first(&c), 1);
    EXPECT_EQ(c, z);
    EXPECT_EQ(scr_piece, 1);
    ASSERT_EQ(scr_pick_next(&c), 1);
    EXPECT_EQ(c, z);
    EXPECT_EQ(scr_piece, 4);
    ASSERT_EQ(scr_pick_next(&c), 1);
    EXPECT_EQ(c, older);
    EXPECT_EQ(scr_pick_next(&c), 0);
    EXPECT_EQ(c, nullptr);
}

TEST_F(Picking, SegmentTestOfTheRunItself)
{
    scr_pick_box[0] = 100, scr_pick_box[1] = 100, scr_pick_box[2] = 110, scr_pick_box[3] = 110;
    struct Run {
        const char* what;
        std::vector<int16_t> pts;
        int hit;
        int tested;
    };
    const Run runs[] = {
        {"inside", {102, 102, 108, 108}, 1, 1},
        {"crossing the left edge", {90, 105, 104, 105}, 1, 1},
        {"through the box diagonally", {90, 90, 120, 120}, 1, 1},
        {"passing the corner", {90, 112, 98, 120}, 0, 1},
        {"third segment crosses", {0, 0, 50, 0, 90, 95, 130, 115}, 1, 3},
        {"vertical past the right", {111, 0, 111, 200}, 0, 1},
        {"a single point", {105, 105}, 0, 0},
    };
    for (const Run& r : runs) {
        scr_pick_searching = 1;
        scr_piece = 0;
        EXPECT_EQ(scr_pick_run((int)r.pts.size() / 2, r.pts.data()), r.hit) << r.what;
        EXPECT_EQ(scr_pick_tested, r.tested) << r.what;
        EXPECT_EQ(scr_pick_searching, r.hit ? 0 : 1) << r.what;
    }
}

TEST_F(Picking, CentresFiltersAndTheEnclosingHead)
{
    EntityNode* circle = store(make(ENT_ARC, 4, {}, "", {300, 200, 40, 0, 360}));
    EXPECT_EQ(pick_at(300, 200), nullptr);
    scr_pick_centres = 1;
    EXPECT_EQ(pick_at(300, 200), circle);
    EXPECT_EQ(pick_at(340, 200), circle);
    scr_pick_filter = 0x2;   // lines only
    EXPECT_EQ(pick_at(340, 200), nullptr);
    scr_pick_filter = 0xFFFF;
    circle->pending |= ENT_PEND_DRAGGED;
    EXPECT_EQ(pick_at(340, 200), nullptr);
    circle->pending = 0;

    EntityRecord m = make(0x5002, 2, {2}, "", {100, 300, 200, 300});
    EntityNode* member = store(m);
    EntityNode* group = store(make(ENT_GROUP, 2, {0, 1, 0, 0}, text_of({"G"}), {}));
    scr_pick_filter = 0xFFFF & ~0x4000;
    EXPECT_EQ(pick_at(150, 300), nullptr);   // members need the filter's member bit
    scr_pick_filter = 0xFFFF;
    EXPECT_EQ(pick_at(150, 300), member);
    ent_sel_scope = 0x4000;
    EXPECT_EQ(pick_at(150, 300), group);
    ent_sel_scope = 0x400;   // heads only with integer 3 set
    EXPECT_EQ(pick_at(150, 300), member);
}

// The index answers exactly as the walk of the whole list, over a drawing
// whose order undo and redo have shuffled, a third of it stored while the
// index was held (as a drawing is read) with deletions meanwhile.
TEST_F(Picking, IndexReturnsWhatTheWalkReturns)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(0, 600), uy(0, 400), len(1, 120), r(1, 60);
    for (int i = 0; i < 1500; i++) {
        if (i == 500) scr_pick_index_hold();
        if (i > 500 && i < 1000 && i % 50 == 0) ent_delete(ent_list_head->older, 1, i % 100 == 0);
        if (i == 1000) scr_pick_index_release();
        ent_undo_step = 1 + i / 100;
        double x = ux(rng), y = uy(rng);
        int colour = 1 + i % 9;
        EntityRecord e;
        switch (i % 5) {
        case 0: e = make(ENT_ARC, colour, {}, "", {x, y, r(rng), 0, (i % 10) ? 360.0 : 200.0}); break;
        case 1: e = make(ENT_POINT, colour, {}, "", {x, y}); break;
        case 2: e = make(ENT_LINE, colour, {3}, "", {x, y, x + len(rng), y, x, y + len(rng)}); break;
        case 3: e = make(0x4802, colour, {2}, "", {x, y, x + 2000, y + 300}); break;   // leaves the canvas
        default: e = line(x, y, x + len(rng), y + len(rng) - 60, colour); break;
        }
        ent_add(1, 1, &e);
    }
    for (int i = 0; i < 4; i++) ent_undo_redo(0);
    ent_undo_redo(1);
    ent_undo_redo(1);
    for (int k = 0; k < 60; k++) ent_delete(ent_list_head->older->older, 1, k % 2);
    scr_pick_centres = 1;
    int hits = 0;
    for (int k = 0; k < 600; k++) {
        double x = ux(rng), y = uy(rng), s = k % 3 == 0 ? 0.5 : 4;
        scr_pick_filter = k % 4 == 0 ? 0x6 : (k % 4 == 1 ? 0x4006 : 0xFFFF);
        ent_sel_scope = k % 7 == 0 ? 0x4000 : 0;
        pick_around(x, y, s);
        // The whole chain of first and next picks, with the index and by walking.
        std::vector<std::pair<EntityNode*, int>> chains[2];
        for (int way = 0; way < 2; way++) {
            scr_pick_index_on = (uint8_t)(way == 0);
            EntityNode* c = nullptr;
            for (int more = scr_pick_first(&c); more; more = scr_pick_next(&c)) chains[way].push_back({c, scr_piece});
        }
        ASSERT_EQ(chains[0], chains[1]) << k;
        hits += !chains[0].empty();
    }
    EXPECT_GT(hits, 100);
    ent_sel_scope = 0;
}

// Newest first, the index hands exactly the nodes its search finds, below
// the order bound, and reads no further than it is taken: over a drawing
// stored partly while the index was held, with deletions, undo and redo,
// and older entities drawn again (out of the order their cells had).
TEST_F(Picking, IndexHandsTheNodesItFindsNewestFirst)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> ux(0, 600), uy(0, 400), len(1, 150);
    for (int i = 0; i < 2000; i++) {
        if (i == 300) scr_pick_index_hold();
        if (i == 700) scr_pick_index_release();
        if (i > 1000 && i % 40 == 0) ent_delete(ent_list_head->older, 1, i % 80 == 0);
        ent_undo_step = 1 + i / 100;
        double x = ux(rng), y = uy(rng);
        EntityRecord e = i % 7 == 0 ? make(ENT_ARC, 1 + i % 9, {}, "", {x, y, len(rng) / 3, 0, 360.0})
                                    : line(x, y, x + len(rng) - 75, y + len(rng) - 75, 1 + i % 9);
        ent_add(1, 1, &e);
    }
    for (int i = 0; i < 3; i++) ent_undo_redo(0);
    ent_undo_redo(1);
    int again = 0;
    for (EntityNode* n = ent_list_tail; n; n = n->newer)
        if (!ent_is_head(n) && (n->state & ENT_ON_SCREEN) && again++ % 9 == 0) {
            scr_cache_drop(n);
            ent_draw_visible(n);
        }
    auto newer = [](const EntityNode* a, const EntityNode* b) { return a->order > b->order; };
    struct Taken {
        std::vector<EntityNode*> nodes;
        size_t most;
    };
    auto take = [](EntityNode* n, void* ctx) {
        Taken* t = (Taken*)ctx;
        t->nodes.push_back(n);
        return t->nodes.size() < t->most;
    };
    // Then every cache recorded again, oldest first, as a redraw does.
    int compared = 0;
    for (int k = 0; k < 300; k++) {
        if (k == 150)
            for (EntityNode* n = ent_list_tail; n; n = n->newer)
                if (!ent_is_head(n) && (n->state & ENT_ON_SCREEN)) {
                    scr_cache_drop(n);
                    ent_draw_visible(n);
                }
        const double x = ux(rng), y = uy(rng), w = k % 4 ? 8 : 120;
        const int16_t box[4] = {(int16_t)view_world_to_cv_x(x), (int16_t)view_world_to_cv_y(y),
                                (int16_t)view_world_to_cv_x(x + w), (int16_t)view_world_to_cv_y(y + w / 2)};
        std::vector<EntityNode*> found;
        ASSERT_TRUE(scr_cache_meeting(box, &found));
        std::sort(found.begin(), found.end(), newer);
        const uint32_t below = k % 3 == 0 || found.empty() ? UINT32_MAX : found[found.size() / 3]->order;
        std::vector<EntityNode*> expected;
        for (EntityNode* n : found)
            if (n->order < below) expected.push_back(n);
        Taken all = {{}, SIZE_MAX};
        ASSERT_TRUE(scr_cache_newest_meeting(box, 1, below, nullptr, nullptr, take, &all));
        ASSERT_EQ(all.nodes, expected) << k;
        // Stopped after a few, it hands the newest of them.
        Taken few = {{}, 3};
        scr_cache_newest_meeting(box, 1, below, nullptr, nullptr, take, &few);
        expected.resize(std::min<size_t>(expected.size(), 3));
        ASSERT_EQ(few.nodes, expected) << k;
        compared += !expected.empty();
    }
    EXPECT_GT(compared, 150);
    // Two boxes that share cells hand each node once.
    const int16_t two[8] = {(int16_t)view_world_to_cv_x(100), (int16_t)view_world_to_cv_y(100),
                            (int16_t)view_world_to_cv_x(300), (int16_t)view_world_to_cv_y(200),
                            (int16_t)view_world_to_cv_x(250), (int16_t)view_world_to_cv_y(150),
                            (int16_t)view_world_to_cv_x(400), (int16_t)view_world_to_cv_y(300)};
    std::vector<EntityNode*> a, b;
    scr_cache_meeting(two, &a);
    scr_cache_meeting(two + 4, &b);
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end(), newer);
    a.erase(std::unique(a.begin(), a.end()), a.end());
    Taken both = {{}, SIZE_MAX};
    scr_cache_newest_meeting(two, 2, UINT32_MAX, nullptr, nullptr, take, &both);
    EXPECT_EQ(both.nodes, a);
    EXPECT_GT(a.size(), 50u);
    // Held, the index hands nothing: the caller walks the list.
    scr_pick_index_hold();
    Taken none = {{}, SIZE_MAX};
    EXPECT_FALSE(scr_cache_newest_meeting(two, 2, UINT32_MAX, nullptr, nullptr, take, &none));
    EXPECT_TRUE(none.nodes.empty());
    scr_pick_index_release();
}

// ---- temporary marks -----------------------------------------------------------------------

TEST_F(Marks, OriginOutsideTheCanvasAndMarksThatWaitToBeShown)
{
    scr_mark_set_origin(-5000, 10);
    EXPECT_EQ(scr_mark_origin[0], 16378);
    EXPECT_EQ(scr_mark_origin[1], 16378);

    Area a = around(240, 190, 360, 210);
    scr_set_draw_mode(0);
    scr_set_pen(2, 1);
    scr_draw_real = 0;
    scr_mark_begin(1500, 0);
    const double seg[4] = {250, 200, 350, 200};
    scr_segment(seg);
    scr_mark_end();
    scr_draw_real = 1;
    scr_set_draw_mode(1);
    EXPECT_EQ(ink(a), 0);
    EXPECT_EQ(scr_mark_show(1500, 1), 0);
    int shown = count(a, PALETTE[2]);
    EXPECT_GT(shown, 90);
    scr_mark_show(1500, 1);   // shown once only: a second XOR drawing would erase it
    EXPECT_EQ(count(a, PALETTE[2]), shown);
    scr_mark_show(1500, 0);
    EXPECT_EQ(ink(a), 0);
    EXPECT_EQ(scr_mark_show(4321, 1), 1);
    EXPECT_EQ(scr_mark_delete(4321), 1);

    // A second mark begun while one records adds to the first.
    scr_set_draw_mode(0);
    scr_mark_begin(1600, 10);
    scr_mark_begin(1601, 10);
    scr_segment(seg);
    scr_mark_end();
    scr_set_draw_mode(1);
    EXPECT_EQ(scr_mark_find(1601), nullptr);
    EXPECT_GT(count(a, PALETTE[2]), 90);
    scr_mark_delete(1600);
    EXPECT_EQ(ink(a), 0);
}

TEST_F(Marks, TurnedScaledAndMovedMarks)
{
    // A mark of one arm from its origin (300, 200) to (340, 200).
    scr_mark_set_origin(300, 200);
    scr_set_draw_mode(0);
    scr_set_pen(4, 1);
    scr_mark_begin(1700, 0);
    const double arm[4] = {300, 200, 340, 200};
    scr_segment(arm);
    scr_mark_end();
    scr_set_draw_mode(1);
    Area right = around(310, 198, 338, 202), up = around(298, 210, 302, 238), beyond = around(342, 198, 378, 202);
    EXPECT_GT(count(right, PALETTE[4]), 20);
    scr_mark_set_angle(1700, 90);
    EXPECT_EQ(ink(right), 0);
    EXPECT_GT(count(up, PALETTE[4]), 20);
    scr_mark_set_rot_scale(1700, 0, 2);
    EXPECT_EQ(ink(up), 0);
    EXPECT_GT(count(right, PALETTE[4]), 20);
    EXPECT_GT(count(beyond, PALETTE[4]), 20);
    scr_mark_place(1700, 0, 100, 100);
    EXPECT_EQ(ink(beyond), 0);
    EXPECT_GT(count(around(110, 98, 170, 102), PALETTE[4]), 40);
    scr_mark_clear_all();
    EXPECT_EQ(scr_mark_list, nullptr);
    EXPECT_EQ(ink(around(0, 0, 599, 399)), 0);

    // Recorded while entities are shown in the highlight colour: batched in
    // the XOR row of colour 13, and a second drawing erases it.
    ent_true_colour = 0;
    scr_mark_box(1900, 300, 200);
    Area box = around(290, 190, 310, 210);
    EXPECT_GT(count(box, PALETTE[HIGHLIGHT]), 20);
    ent_true_colour = 1;
    scr_mark_delete(1900);
    EXPECT_EQ(ink(box), 0);

    // The ready-made plus, scaled by 2: its arms are twice as long.
    scr_mark_plus(1800, 200, 300);
    Area tip = around(209, 299, 213, 301);
    EXPECT_EQ(ink(tip), 0);
    scr_mark_set_scale(1800, 2);
    EXPECT_GT(count(tip, PALETTE[HIGHLIGHT]), 0);
}

TEST_F(Marks, ClippedCanvasLinesEndOnTheCanvasEdge)
{
    // The canvas laid over the drawing area, so that its edges are on it.
    view_canvas = view_zoom_rect;
    view_update_mapping();
    scr_set_pen(3, 1);
    int32_t y = view_canvas_h / 2;
    scr_clip_draw(1, view_canvas_w / 2, y);
    scr_clip_draw(0, -20000, y);   // the end lies left of the canvas
    scr_line_flush(0, 0, 0);
    int row = view_cv_to_px_y(y);
    EXPECT_EQ(rgb_at(0, row), PALETTE[3]);
    EXPECT_EQ(rgb_at(AREA_W / 2 - 5, row), PALETTE[3]);
    scr_clip_draw(0, view_canvas_w + 5000, y + 10);   // from outside to outside: the crossing part
    scr_line_flush(0, 0, 0);
    EXPECT_EQ(rgb_at(AREA_W / 2, view_cv_to_px_y(y + 5)), PALETTE[3]);
    EXPECT_EQ(rgb_at(AREA_W - 1, view_cv_to_px_y(y + 10)), PALETTE[3]);
    ViewWindow w = {0, 0, AREA_W, AREA_H};
    view_canvas = {0, 0, 1, 1};
    view_dynamic_on = 1;
    view_set_window(&w);
    view_dynamic_on = 0;
}

}  // namespace
