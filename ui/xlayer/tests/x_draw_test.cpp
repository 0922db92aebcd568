// Drawing on pixmaps, checked on the pixels read back: end pixels, XOR,
// clipping, the GC cache, fonts and the plane and area copies.
#include "ui/xlayer/tests/x_fixture.h"

#include <gtest/gtest.h>
#include <cstring>
#include <functional>

class DrawTest : public XLayerTest {
protected:
    XDrawableRec* p = nullptr;
    XGcRec* gc = nullptr;
    enum { W = 24, H = 16 };

    void SetUp() override
    {
        // The base class has to run first, since the pixmap and the GC are made on its display.
        XLayerTest::SetUp();
        p = colour_pixmap(W, H);
        gc = XCreateGC(dpy, p, 0, nullptr);
        XSetForeground(dpy, gc, T_RED);
        XSetBackground(dpy, gc, T_BLACK);
    }
    void TearDown() override
    {
        XFreeGC(dpy, gc);
        XFreePixmap(dpy, p);
    }
    // A picture that is not uniform, so that XOR errors cannot hide.
    void stripes()
    {
        // A GC of its own lets the picture be drawn in copy mode even when the test has already
        // switched gc to XOR.
        XGcRec* g = XCreateGC(dpy, p, 0, nullptr);
        for (int x = 0; x < W; ++x) {
            XSetForeground(dpy, g, x % 3 == 0 ? T_WHITE : x % 3 == 1 ? T_BLUE : T_GREY);
            XDrawLine(dpy, p, g, x, 0, x, H - 1);
        }
        XFreeGC(dpy, g);
    }
    uint32_t red = t_rgb(255, 0, 0);
};

// GDI leaves out the last pixel of a line while X includes it, so the layer has to add it. Drawing
// in both directions and a line of one point show that the end is not missed or put on the wrong
// side.
TEST_F(DrawTest, LinesIncludeBothEndPixels)
{
    const struct { int x1, y1, x2, y2; const char* row0; } cases[] = {
        {0, 0, 10, 0, "###########............."},
        {10, 0, 0, 0, "###########............."},
        {3, 0, 3, 0, "...#...................."},
    };
    for (const auto& k : cases) {
        // Zero width and height clear from the given corner to the far edges, as in X, so each
        // case starts on an empty pixmap.
        XClearArea(dpy, p, 0, 0, 0, 0, 0);
        XDrawLine(dpy, p, gc, k.x1, k.y1, k.x2, k.y2);
        EXPECT_EQ(row(p, 0, W, red), k.row0) << k.x1 << "," << k.x2;
        EXPECT_EQ(row(p, 1, W, red), std::string(W, '.'));
    }
    XClearArea(dpy, p, 0, 0, 0, 0, 0);
    XDrawLine(dpy, p, gc, 5, 2, 5, 9);
    for (int y = 0; y < H; ++y) EXPECT_EQ(pix(p, 5, y) == red, y >= 2 && y <= 9) << y;

    XClearArea(dpy, p, 0, 0, 0, 0, 0);
    // The end pixel belongs to the last point only: (6, 8) is set and (6, 9) is not.
    XPointRec pts[3] = {{0, 4}, {6, 4}, {6, 8}};
    XDrawLines(dpy, p, gc, pts, 3, 0);
    EXPECT_EQ(row(p, 4, W, red), "#######.................");
    EXPECT_EQ(pix(p, 6, 8), red);
    EXPECT_EQ(pix(p, 6, 9), 0u);

    XClearArea(dpy, p, 0, 0, 0, 0, 0);
    // Unlike a polyline, every segment has its own end pixel: columns 0 to 2 and 20 to 22.
    XSegmentRec segs[2] = {{0, 1, 2, 1}, {20, 1, 22, 1}};
    XDrawSegments(dpy, p, gc, segs, 2);
    EXPECT_EQ(row(p, 1, W, red), "###.................###.");
}

// Each figure drawn twice in XOR over a striped picture must leave it as it
// was, end pixels and single points included.
TEST_F(DrawTest, XorFiguresDrawnTwiceRestoreThePicture)
{
    XPointRec tri[3] = {{2, 2}, {15, 4}, {6, 13}};
    // The corners between the pieces are the hard part: a pixel hit twice within one figure would
    // cancel itself.
    XPointRec zig[4] = {{0, 0}, {9, 9}, {18, 0}, {18, 12}};
    // The second segment is a single point.
    XSegmentRec segs[2] = {{1, 14, 20, 14}, {4, 1, 4, 1}};
    const struct { const char* name; std::function<void()> draw; } figures[] = {
        {"line", [&] { XDrawLine(dpy, p, gc, 1, 3, 17, 11); }},
        {"short line", [&] { XDrawLine(dpy, p, gc, 7, 7, 7, 7); }},
        {"lines", [&] { XDrawLines(dpy, p, gc, zig, 4, 0); }},
        {"segments", [&] { XDrawSegments(dpy, p, gc, segs, 2); }},
        {"point", [&] { XDrawPoint(dpy, p, gc, 5, 5); }},
        {"arc", [&] { XDrawArc(dpy, p, gc, 2, 2, 12, 10, 0, 360 * 64); }},
        {"rectangle", [&] { XFillRectangle(dpy, p, gc, 3, 2, 9, 7); }},
        {"polygon", [&] { XFillPolygon(dpy, p, gc, tri, 3, 0, 0); }},
        {"wide line", [&] {
             // The width is set inside the figure and put back to 0, so that the next one is drawn
             // thin again.
             XSetLineAttributes(dpy, gc, 3, 0, 1, 0);
             XDrawLine(dpy, p, gc, 2, 8, 20, 8);
             XSetLineAttributes(dpy, gc, 0, 0, 1, 0);
         }},
        {"dashed line", [&] {
             // The string is a list of two lengths, 3 and 2. This figure comes last, so the dashes
             // need not be undone.
             XSetDashes(dpy, gc, 0, "\3\2", 2);
             XDrawLine(dpy, p, gc, 0, 6, 23, 6);
         }},
    };
    XSetFunction(dpy, gc, X_GX_XOR);
    stripes();
    const std::vector<uint32_t> before = pixels(p, W, H);
    for (const auto& f : figures) {
        f.draw();
        // Without this check a figure that draws nothing would pass the restore test.
        EXPECT_NE(pixels(p, W, H), before) << f.name << " drew nothing";
        f.draw();
        EXPECT_EQ(pixels(p, W, H), before) << f.name;
    }
}

// Over the drawable's background an XOR figure shows the cell an indexed
// display would show there: foreground cell XOR background cell.
TEST_F(DrawTest, XorOverTheBackgroundShowsTheCellOfForegroundXorBackground)
{
    // Red over blue must come out yellow because the cell numbers are combined. Combining the RGB
    // values would give magenta.
    const uint32_t yellow = t_rgb(255, 255, 0);
    XSetFunction(dpy, gc, X_GX_XOR);
    XSetBackground(dpy, gc, T_WHITE);           // the GC's own background plays no part
    // The expected colour is worked out from the drawable's background, so the field is set and
    // the pixmap cleared to it before drawing.
    p->background = T_BLUE;
    XClearArea(dpy, p, 0, 0, 0, 0, 0);
    XDrawLine(dpy, p, gc, 0, 3, 10, 3);
    EXPECT_EQ(row(p, 3, W, yellow), "###########.............");
    XFillRectangle(dpy, p, gc, 0, 6, 4, 2);
    EXPECT_EQ(row(p, 6, W, yellow), "####....................");
    EXPECT_EQ(row(p, 7, W, yellow), "####....................");
    EXPECT_EQ(row(p, 8, W, yellow), std::string(W, '.'));
    XDrawPoint(dpy, p, gc, 20, 10);
    EXPECT_EQ(pix(p, 20, 10), yellow);

    // Over the usual black background the figure shows its own colour.
    XDrawableRec* q = colour_pixmap(4, 4, T_BLACK);
    XDrawLine(dpy, q, gc, 0, 1, 3, 1);
    EXPECT_EQ(row(q, 1, 4, red), "####");
    XFreePixmap(dpy, q);
}

// A zero width or height must leave every pixel alone; one stray row or column would show on the
// stripes.
TEST_F(DrawTest, EmptyXorRectanglesDrawNothing)
{
    XSetFunction(dpy, gc, X_GX_XOR);
    stripes();
    const std::vector<uint32_t> before = pixels(p, W, H);
    XFillRectangle(dpy, p, gc, 2, 2, 10, 0);
    XFillRectangle(dpy, p, gc, 2, 2, 0, 10);
    EXPECT_EQ(pixels(p, W, H), before);
}

// The clip belongs to the GC, and its origin is added to the rectangle: 2 + 1 gives column 3, and
// a width of 4 ends at column 6.
TEST_F(DrawTest, ClipRectanglesBindOnlyXorDrawing)
{
    XRectangleRec r = {2, 0, 4, 16};
    XSetClipRectangles(dpy, gc, 1, 0, &r, 1, 0);   // columns 3..6
    XDrawLine(dpy, p, gc, 0, 1, 20, 1);
    EXPECT_EQ(row(p, 1, W, red), "#####################...");   // copy mode: not clipped

    XSetFunction(dpy, gc, X_GX_XOR);
    XDrawLine(dpy, p, gc, 0, 3, 20, 3);
    EXPECT_EQ(row(p, 3, W, red), "...####.................");
    XFillRectangle(dpy, p, gc, 0, 5, 20, 1);
    EXPECT_EQ(row(p, 5, W, red), "...####.................");

    // An empty list is a clip that lets nothing through. It differs from a null mask, which
    // removes the clip, as the last step shows.
    XSetClipRectangles(dpy, gc, 0, 0, nullptr, 0, 0);  // nothing may be drawn
    const std::vector<uint32_t> before = pixels(p, W, H);
    XDrawLine(dpy, p, gc, 0, 8, 20, 8);
    XDrawPoint(dpy, p, gc, 4, 9);
    XFillRectangle(dpy, p, gc, 0, 10, 20, 3);
    EXPECT_EQ(pixels(p, W, H), before);

    XSetClipMask(dpy, gc, nullptr);
    XDrawLine(dpy, p, gc, 0, 8, 3, 8);
    EXPECT_EQ(row(p, 8, W, red), "####....................");
}

// A confined drawable takes copy drawing of every kind, batches too, only
// inside its rectangles; an XOR GC's own clip still binds it.
TEST_F(DrawTest, AConfinedDrawableTakesCopyDrawingOnlyInsideItsRectangles)
{
    const XRectangleRec r[2] = {{2, 0, 3, 16}, {10, 0, 2, 16}};   // columns 2..4 and 10..11
    NTConfineDrawable(p, r, 2);
    XDrawLine(dpy, p, gc, 0, 1, 20, 1);
    EXPECT_EQ(row(p, 1, W, red), "..###.....##............");
    XFillRectangle(dpy, p, gc, 0, 3, 20, 1);
    EXPECT_EQ(row(p, 3, W, red), "..###.....##............");
    // Batches take their GC from this call, not from an argument, so it has to come before
    // NTPolyPolyline.
    NTSetPolyGC(p, gc);
    int32_t pts[] = {0, 5, 20, 5};
    uint32_t counts[] = {2};
    NTPolyPolyline(pts, counts, 1);
    EXPECT_EQ(row(p, 5, W, red), "..###.....##............");

    // The GC's clip takes the place of the confinement in XOR mode and is not combined with it:
    // columns 5 to 9 lie outside the drawable's rectangles and are still drawn.
    XRectangleRec own = {3, 0, 9, 16};   // columns 3..11
    XSetClipRectangles(dpy, gc, 0, 0, &own, 1, 0);
    XSetFunction(dpy, gc, X_GX_XOR);
    XDrawLine(dpy, p, gc, 0, 7, 20, 7);
    EXPECT_EQ(row(p, 7, W, red), "...#########............");
    // Copy mode must be back before the last line, or it would not show that the confinement is
    // gone.
    XSetFunction(dpy, gc, X_GX_COPY);
    XSetClipMask(dpy, gc, nullptr);

    // A count of -1 lifts the confinement.
    NTConfineDrawable(p, nullptr, -1);
    XDrawLine(dpy, p, gc, 0, 9, 20, 9);
    EXPECT_EQ(row(p, 9, W, red), "#####################...");
}

TEST_F(DrawTest, TheGcCacheMakesAPenOnlyForANewGcVersion)
{
    XDrawLine(dpy, p, gc, 0, 0, 5, 0);
    // The pen stays selected in the drawable's DC after drawing, so an unchanged handle shows that
    // lines and arcs reuse what was prepared.
    HGDIOBJ first = GetCurrentObject(p->dc, OBJ_PEN);
    int id = gc->id;
    XDrawLine(dpy, p, gc, 0, 1, 5, 1);
    XDrawArc(dpy, p, gc, 0, 0, 6, 6, 0, 90 * 64);
    EXPECT_EQ(GetCurrentObject(p->dc, OBJ_PEN), first);
    EXPECT_EQ(p->cached_gc_id, id);

    XSetFont(dpy, gc, nullptr);                  // no new version
    EXPECT_EQ(gc->id, id);
    // A new foreground gives the GC a new id. The drawable compares ids to know whether its
    // prepared pen is still good.
    XSetForeground(dpy, gc, T_GREEN);
    EXPECT_NE(gc->id, id);
    XDrawLine(dpy, p, gc, 0, 2, 5, 2);
    EXPECT_NE(GetCurrentObject(p->dc, OBJ_PEN), first);
    EXPECT_EQ(pix(p, 5, 2), t_rgb(0, 255, 0));   // end pixel of the new version

    // Another GC in between makes the first prepare again.
    XGcRec* other = XCreateGC(dpy, p, 0, nullptr);
    XSetForeground(dpy, other, T_BLUE);
    XDrawLine(dpy, p, other, 0, 3, 5, 3);
    XDrawLine(dpy, p, gc, 0, 4, 5, 4);
    // A drawable remembers one GC at a time. If the first were not prepared again, this row would
    // come out blue.
    EXPECT_EQ(row(p, 4, W, t_rgb(0, 255, 0)), "######..................");
    XFreeGC(dpy, other);
}

TEST_F(DrawTest, AGcThatIsNeitherCopyNorXorCannotDrawLines)
{
    XSetFunction(dpy, gc, 5);
    XPointRec sq[4] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
    XFillPolygon(dpy, p, gc, sq, 4, 0, 0);
    EXPECT_EQ(pix(p, 3, 3), red);                // polygons fill in copy mode
    // Line drawing needs a function it knows and ends the process otherwise. The polygon above
    // ignores the function.
    EXPECT_EXIT(XDrawLine(dpy, p, gc, 0, 0, 5, 0), ::testing::ExitedWithCode(255), "Invalid function");
}

TEST_F(DrawTest, ArcsRunCounterClockwiseAndNegativeExtentsClockwise)
{
    // Pixels of each quadrant around the centre (7, 7) of the box 0..14:
    // 0 upper right, 1 upper left, 2 lower left, 3 lower right.
    auto quadrants = [&] {
        std::string q;
        for (int k = 0; k < 4; ++k) {
            int n = 0;
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 15; ++x) {
                    // The centre row and column belong to no quadrant. Arcs that end on an axis
                    // touch them, and counting them would mark a neighbour.
                    if (x == 7 || y == 7 || pix(p, x, y) != red) continue;
                    bool right = x > 7, upper = y < 7;
                    n += k == 0 ? right && upper : k == 1 ? !right && upper : k == 2 ? !right && !upper : right && !upper;
                }
            q += n > 0 ? '#' : '.';
        }
        // The check also clears the pixmap, so the next arc is counted alone.
        XClearArea(dpy, p, 0, 0, 0, 0, 0);
        return q;
    };
    // Angles are in 64ths of a degree. The second one is an extent, not an end angle: from 90 over
    // 180 ends at 270.
    const struct { int a1, a2; const char* want; } cases[] = {
        {0, 90 * 64, "#..."},          // three to twelve o'clock
        {90 * 64, 180 * 64, ".##."},   // twelve to six, over nine
        {0, -90 * 64, "...#"},         // three to six, clockwise
        {0, 360 * 64, "####"},
    };
    for (const auto& k : cases) {
        XDrawArc(dpy, p, gc, 0, 0, 13, 13, k.a1, k.a2);
        EXPECT_EQ(quadrants(), k.want) << k.a1 << " " << k.a2;
    }
}

TEST_F(DrawTest, FontSpecsAskForTheirSizesAndWeights)
{
    // After the leading 1 come height, width and a weight code, where 2 gives 700 and 0 gives 400.
    // Values left out fall back to defaults: "1 14" keeps width 9 and weight 600. With 7 in front
    // the other numbers are ignored and the result equals that of "2".
    const struct { const char* spec; int height, width, weight; } cases[] = {
        {"", 18, 9, 600}, {"2", 13, 6, 400}, {"1 20 10 2", 20, 10, 700},
        {"1 16 8 0", 16, 8, 400}, {"1 14", 14, 9, 600}, {"7 30 15 2", 13, 6, 400},
    };
    for (const auto& k : cases) {
        XFontRec* f = XLoadQueryFont(dpy, k.spec);
        ASSERT_NE(f, nullptr) << k.spec;
        LOGFONTA lf = {};
        ASSERT_TRUE(GetObjectA(*f->handle_cell, sizeof lf, &lf));
        EXPECT_EQ(lf.lfHeight, k.height) << k.spec;
        EXPECT_EQ(lf.lfWidth, k.width) << k.spec;
        EXPECT_EQ(lf.lfWeight, k.weight) << k.spec;
        // The two lowest bits hold the pitch; the rest is the font family.
        EXPECT_EQ(lf.lfPitchAndFamily & 3, FIXED_PITCH) << k.spec;
        EXPECT_GT(f->ascent, 0);
        EXPECT_GT(f->avg_width, 0);
        // The font and its record are released separately: XUnloadFont takes the handle cell, and
        // the record itself is freed with free.
        XUnloadFont(dpy, f->handle_cell);
        free(f);
    }
}

TEST_F(DrawTest, StringsShowNulBytesAsBlanks)
{
    XFontRec* f = XLoadQueryFont(dpy, "");
    ASSERT_NE(f, nullptr);
    XSetFont(dpy, gc, f->handle_cell);
    XSetForeground(dpy, gc, T_WHITE);
    XSetBackground(dpy, gc, T_BLUE);
    // The blank is written into the caller's buffer, so the text must be writable. The length is
    // passed because a NUL does not end the string.
    char text[3] = {'H', '\0', 'H'};
    XDrawString(dpy, p, gc, 0, 14, text, 3);
    EXPECT_EQ(text[1], ' ');
    // The character cells are filled with the background colour.
    int white = 0, blue = 0;
    for (uint32_t c : pixels(p, W, H)) white += c == t_rgb(255, 255, 255), blue += c == t_rgb(0, 0, 255);
    // The limits are loose because the exact glyph shapes depend on the fonts installed.
    EXPECT_GT(white, 4);
    EXPECT_GT(blue, 20);
    // The GC lets go of the font before the font is unloaded.
    XSetFont(dpy, gc, nullptr);
    XUnloadFont(dpy, f->handle_cell);
    free(f);
    XGcRec* bare = XCreateGC(dpy, p, 0, nullptr);
    EXPECT_EXIT(XDrawString(dpy, p, bare, 0, 14, text, 3), ::testing::ExitedWithCode(255), "Canot found font");
    XFreeGC(dpy, bare);
}

TEST_F(DrawTest, CopyPlaneColoursSetBitsInForegroundAndClearBitsInBackground)
{
    // With no data given, the bitmap's content is not relied on; the fill below sets it.
    XDrawableRec* bits = XCreateBitmapFromData(dpy, p, nullptr, 8, 2);
    EXPECT_EQ(bits->colormap, nullptr);
    XGcRec* bgc = XCreateGC(dpy, bits, 0, nullptr);
    XSetForeground(dpy, bgc, 0);
    XFillRectangle(dpy, bits, bgc, 0, 0, 8, 2);   // pixel 0: white bits
    XSetForeground(dpy, bgc, 1);
    XDrawLine(dpy, bits, bgc, 2, 0, 4, 0);        // pixel 1: black bits
    XSetFunction(dpy, bgc, X_GX_XOR);
    // Bits 0 to 7 are set, then 6 and 7 cleared again, leaving 0 to 5. Copied to column 10 they
    // are green at 10 to 15, and the cleared ones blue at 16 and 17.
    XDrawLine(dpy, bits, bgc, 0, 1, 7, 1);        // XOR of pixel 1 sets every bit
    XDrawLine(dpy, bits, bgc, 6, 1, 7, 1);        // and a second time clears them again
    XSetForeground(dpy, gc, T_GREEN);
    XSetBackground(dpy, gc, T_BLUE);
    XCopyPlane(dpy, bits, p, gc, 0, 0, 8, 2, 10, 5, 1);
    EXPECT_EQ(row(p, 5, W, t_rgb(0, 255, 0)), "............###.........");
    EXPECT_EQ(row(p, 6, W, t_rgb(0, 255, 0)), "..........######........");
    EXPECT_EQ(row(p, 6, W, t_rgb(0, 0, 255)), "................##......");
    // The copy leaves the GC marked as not prepared, so later drawing has to set it up again.
    EXPECT_EQ(gc->prepared_op, X_OP_NONE);
    XFreeGC(dpy, bgc);
    XFreePixmap(dpy, bits);
}

TEST_F(DrawTest, CopyAreaAndGeometryOfPixmaps)
{
    XDrawLine(dpy, p, gc, 0, 0, 3, 0);
    XDrawableRec* q = colour_pixmap(10, 6, T_WHITE);
    // Four pixels land on columns 5 to 8 of row 2; the rest of the target keeps its white.
    XCopyArea(dpy, p, q, gc, 0, 0, 4, 1, 5, 2);
    EXPECT_EQ(row(q, 2, 10, red), ".....####.");
    EXPECT_EQ(pix(q, 0, 0), t_rgb(255, 255, 255));

    XDrawableRec* root;
    int x, y, w, h, border, depth;
    XGetGeometry(dpy, q, &root, &x, &y, &w, &h, &border, &depth);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(border, 0);
    EXPECT_EQ(depth, dpy->screens->depth);
    XFreePixmap(dpy, q);
}

TEST_F(DrawTest, WindowsExtensionsDrawExplicitColoursAndBatches)
{
    // Corner (1, 1) with size 3 by 2 covers columns 1 to 3 and rows 1 to 2.
    NTFillRectRGB(p, 1, 1, 3, 2, 10, 20, 30);
    EXPECT_EQ(pix(p, 3, 2), t_rgb(10, 20, 30));
    EXPECT_EQ(pix(p, 4, 2), 0u);
    // Filling with an explicit colour bypasses the GC, so the cached id is reset and the next GC
    // drawing prepares again.
    EXPECT_EQ(p->cached_gc_id, 0);

    NTSetPolyGC(p, gc);
    // Points are flat x, y pairs for all lines in a row, and counts tells how many points each
    // line takes: 2 + 2 points use the 8 numbers.
    int32_t pts[] = {0, 8, 5, 8, 10, 10, 10, 14};
    uint32_t counts[] = {2, 2};
    NTPolyPolyline(pts, counts, 2);
    // Batches keep the GDI rule, unlike XDrawLine: a line from 0 to 5 sets columns 0 to 4.
    EXPECT_EQ(row(p, 8, W, red), "#####...................");   // no end pixel
    EXPECT_EQ(pix(p, 10, 13), red);
    EXPECT_NE(pix(p, 10, 14), red);
}
