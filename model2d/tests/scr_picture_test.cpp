// A test drawing with every primitive of the 2D output, kept as a picture in
// the test's working directory ("primitives.bmp", "fonts.bmp") for a person
// to look at, and checked for ink where each primitive should be.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "model2d/dim_style.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_output.h"
#include "screen_fixture.h"

using namespace screen_test;

namespace {

struct Picture : ::testing::Test {
    void SetUp() override
    {
        open_area();
        reset_output();
        use_build_fonts();
    }
    void TearDown() override
    {
        scr_batch_end(1);
        scr_line_flush(0, 0, 0);
    }
};

static void label_text(double x, double y, const char* s)
{
    const double place[6] = {x, y, 7, 0, 0, 0.8};
    scr_set_pen(1, 1);
    scr_draw_text_at(1, s, place);
}

TEST_F(Picture, EveryPrimitive)
{
    scr_native_dash = 0;
    // Lines in colours 1..9.
    for (int c = 1; c <= 9; c++) {
        scr_set_pen(c, 1);
        const double p[4] = {20, 390 - 6.0 * c, 180, 390 - 6.0 * c};
        scr_polyline(2, p);
    }
    label_text(20, 322, "LINES");
    // Dashed line types 2..7.
    for (int t = 2; t <= 7; t++) {
        scr_set_pen(1, t);
        const double p[4] = {200, 390 - 9.0 * t, 380, 390 - 9.0 * t};
        scr_polyline(2, p);
    }
    label_text(200, 316, "LINE TYPES 2-7");
    // A batch of short segments in colours 2..4.
    scr_batch_enable = 1;
    scr_batch_end(0);
    for (int i = 0; i < 300; i++) {
        scr_set_pen(2 + i % 3, 1);
        double x = 400 + (i % 20) * 9, y = 385 - (i / 20) * 4;
        scr_move(x, y);
        scr_draw(x + 7, y - 3);
    }
    scr_batch_end(1);
    label_text(400, 316, "BATCH");
    // Arcs, a native circle, a dashed arc.
    scr_set_pen(4, 1);
    ArcGeom circle = {80, 250, 40, 0, 360};
    scr_draw_arc(&circle);
    ArcGeom arc = {80, 250, 25, 30, 300};
    scr_set_pen(2, 1);
    scr_draw_arc(&arc);
    ArcGeom dashed = {80, 250, 55, 200, 340};
    scr_set_pen(3, 4);
    scr_draw_arc(&dashed);
    label_text(30, 190, "ARCS");
    // Point marks, plus and star.
    scr_set_pen(1, 1);
    for (int i = 0; i < 5; i++) scr_draw_point(170 + 12.0 * i, 270);
    scr_set_pen(5, 1);
    scr_draw_plus(170, 240);
    scr_draw_star(200, 240);
    label_text(160, 215, "POINTS");
    // Pixel labels next to snapped points.
    scr_line_flush(0, 0, 0);
    const char labels[] = "1234@AELMPSX";
    for (int i = 0; labels[i]; i++) scr_draw_point_label(260 + 24 * i, 230, labels[i]);
    label_text(260, 215, "PIXEL LABELS");
    // Arrowheads of the five shapes and an arrow line shortened at both ends.
    scr_set_pen(6, 1);
    for (int k = 1; k <= 5; k++) {
        const double seg[4] = {40 + 60.0 * (k - 1), 150, 90 + 60.0 * (k - 1), 150};
        scr_segment(seg);
        scr_draw_arrowhead('0' + k, 1, seg, 8);
    }
    const double arrow_line[8] = {340, 130, 420, 170, 500, 130, 6, 6};
    scr_set_pen(7, 1);
    scr_draw_arrow_line(3, arrow_line, 101);
    int16_t kept = dim_arrow_style;
    dim_arrow_style = 4;
    ArcGeom dim_arc = {560, 140, 25, 20, 160};
    scr_arc_with_arrows(1, 0, &dim_arc, 6);
    dim_arrow_style = kept;
    label_text(40, 120, "ARROWHEADS 1-5");
    // Construction lines across the view.
    cons_horz_count = 1;
    cons_horz_list[0] = 105;
    cons_vert_count = 1;
    cons_vert_list[0] = 590;
    cons_angle1 = 10;
    cons_ang1_count = 1;
    cons_ang1_list[0] = 0;
    scr_select_colour = 8;
    scr_conslines_redraw();
    cons_horz_count = cons_vert_count = cons_ang1_count = 0;
    // Stroke text: upright, slanted, rotated.
    scr_set_pen(1, 1);
    const double t1[6] = {20, 60, 20, 0, 0, 1};
    scr_draw_text_at(1, "Quorlin 2D", t1);
    const double t2[6] = {250, 60, 20, 0, 15, 1};
    scr_draw_text_at(1, "slanted", t2);
    const double t3[6] = {450, 20, 16, 30, 0, 1};
    scr_draw_text_at(1, "rotated", t3);
    scr_line_flush(0, 0, 0);

    EXPECT_TRUE(save_bmp("primitives.bmp"));

    // Ink where each primitive went.
    EXPECT_GT(ink_count(20, row_of(388), 180, row_of(332)), 9 * 100);   // coloured lines
    EXPECT_TRUE(rgb_at(100, row_of(384)) == PALETTE[1] || rgb_at(100, row_of(384) + 1) == PALETTE[1]);
    EXPECT_GT(ink_count(200, row_of(375), 380, row_of(325)), 300);     // dashed
    EXPECT_GT(ink_count(400, row_of(388), 590, row_of(320)), 500);     // batch
    EXPECT_TRUE(inked_near(120, row_of(250), 1));                      // circle
    EXPECT_GT(ink_count(160, row_of(280), 230, row_of(260)), 30);      // points
    EXPECT_GT(ink_count(260, row_of(265), 560, row_of(230)), 150);     // labels
    EXPECT_GT(ink_count(30, row_of(160), 330, row_of(140)), 200);      // arrowheads
    EXPECT_TRUE(inked_near(300, row_of(105), 1));                      // construction line
    EXPECT_GT(ink_count(20, row_of(85), 240, row_of(55)), 300);        // text
}

// The Cyrillic font "azbuka" (font 6) writes the letters of code page 866
// (capitals 128..159, small letters 160..175 and 224..239, yo 240 and 241):
// each letter its own glyph, drawn where the letter stands, and Latin text
// in the same font stays Latin.  Kept as "azbuka.bmp".
TEST_F(Picture, CyrillicFontWritesTheAlphabetOfItsCodePage)
{
    std::string capitals, small;
    for (int c = 128; c < 160; c++) capitals += (char)c;
    for (int c = 160; c < 176; c++) small += (char)c;
    for (int c = 224; c < 240; c++) small += (char)c;
    small += "\xF0\xF1";
    const std::string lines[3] = {capitals, small, "Latin AaBbQq 0123"};
    int16_t head[4] = {3, 1, 0, 6};
    for (int i = 0; i < 3; i++) {
        head[2] = (int16_t)lines[i].size();
        double params[9] = {0, 0, 14, 0, 0, 1, 1, 8, 360 - 60.0 * i};
        scr_draw_text(SCR_TEXT_PLAIN, head, lines[i].c_str(), params, 1, 0);
        scr_line_flush(0, 0, 0);
    }
    EXPECT_TRUE(save_bmp("azbuka.bmp"));
    ASSERT_EQ(scr_font_current, 6);
    // Every letter has a glyph of its own: no two of the 66 are the same.
    std::set<std::vector<uint8_t>> shapes;
    for (const std::string& line : {capitals, small}) {
        for (char ch : line) {
            const uint8_t* g = scr_font_glyph((uint8_t)ch);
            ASSERT_NE(g, nullptr) << (int)(uint8_t)ch;
            int16_t len = (int16_t)(g[1] | g[2] << 8);
            shapes.insert(std::vector<uint8_t>(g + 3, g + len));
        }
    }
    EXPECT_EQ(shapes.size(), 66u);
    // Ink along each line, as far as its letters reach.
    for (int i = 0; i < 3; i++) {
        double y = 360 - 60.0 * i;
        for (int x = 8; x < (i < 2 ? 380 : 200); x += 60)
            EXPECT_GT(ink_count(x, row_of(y + 14), x + 60, row_of(y - 4)), 60) << "line " << i << " at " << x;
    }
    EXPECT_EQ(scr_font_glyph('A')[0], 'A');
    scr_load_font(0, "simplex");
    scr_font_current = 1;
}

TEST_F(Picture, EveryFont)
{
    static const char* names[8] = {"block", "simplex", "simplex1", "duplex", "triplex", "azbuka", "iduplex",
                                   "itriplex"};
    int16_t head[4] = {3, 1, 0, 0};
    for (int f = 1; f <= 8; f++) {
        char text[64];
        snprintf(text, sizeof text, "%s: AaBbQq 0123 +-=/ (Text)", names[f - 1]);
        head[2] = (int16_t)strlen(text);
        head[3] = (int16_t)f;
        double params[9] = {0, 0, 18, 0, 0, 1, 1, 10, 390 - 48.0 * f};
        scr_draw_text(SCR_TEXT_PLAIN, head, text, params, 1, 0);
        scr_line_flush(0, 0, 0);
        EXPECT_GT(ink_count(10, row_of(390 - 48.0 * f + 20), 590, row_of(390 - 48.0 * f - 6)), 400) << names[f - 1];
    }
    EXPECT_TRUE(save_bmp("fonts.bmp"));
    scr_load_font(0, "simplex");
    scr_font_current = 1;
}

}  // namespace
