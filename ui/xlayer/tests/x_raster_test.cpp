// The rasteriser of raster pixmaps against GDI: the same figures drawn both
// ways into two raster pixmaps and compared pixel by pixel.
#include "ui/xlayer/tests/x_fixture.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <vector>

class RasterTest : public XLayerTest {
protected:
    enum { W = 120, H = 100 };
    XDrawableRec* ours = nullptr;
    XDrawableRec* gdi = nullptr;
    XGcRec* gc = nullptr;

    XDrawableRec* raster_pixmap()
    {
        XDrawableRec* p = NTCreateRasterPixmap(dpy, nullptr, W, H);
        XSetWindowColormap(dpy, p, cmap);
        p->background = T_BLACK;
        XClearArea(dpy, p, 0, 0, 0, 0, 0);
        return p;
    }
    void SetUp() override
    {
        XLayerTest::SetUp();
        ours = raster_pixmap();
        gdi = raster_pixmap();
        gc = XCreateGC(dpy, ours, 0, nullptr);
        XSetForeground(dpy, gc, T_RED);
    }
    void TearDown() override
    {
        nt_raster_on = 1;
        XFreeGC(dpy, gc);
        XFreePixmap(dpy, ours);
        XFreePixmap(dpy, gdi);
    }
    void clear()
    {
        XClearArea(dpy, ours, 0, 0, 0, 0, 0);
        XClearArea(dpy, gdi, 0, 0, 0, 0, 0);
        GdiFlush();
    }
    // The segments drawn by the rasteriser into ours and by the batched
    // poly-polyline into gdi.
    void segments(const std::vector<int32_t>& s)
    {
        int n = (int)s.size() / 4;
        ASSERT_EQ(NTRasterSegments(ours, gc, s.data(), n), 1);
        std::vector<uint32_t> counts(n, 2);
        nt_raster_on = 0;
        EXPECT_EQ(NTRasterSegments(gdi, gc, s.data(), n), 0);
        NTSetPolyGC(gdi, gc);
        NTPolyPolyline(s.data(), counts.data(), n);
        nt_raster_on = 1;
        GdiFlush();
    }
    int differing() const
    {
        int n = 0;
        for (int i = 0; i < W * H; i++) n += ours->bits[i] != gdi->bits[i];
        return n;
    }
};

TEST_F(RasterTest, ARasterPixmapHoldsItsPixelsAndTakesOnlySolidCopyLines)
{
    ASSERT_NE(ours->bits, nullptr);
    EXPECT_EQ(ours->bits_width, W);
    EXPECT_EQ(ours->bits_height, H);
    int32_t s[4] = {0, 0, 10, 0};
    XSetFunction(dpy, gc, X_GX_XOR);
    EXPECT_EQ(NTRasterSegments(ours, gc, s, 1), 0);
    XSetFunction(dpy, gc, X_GX_COPY);
    const char dash[2] = {2, 2};
    XSetDashes(dpy, gc, 0, dash, 2);
    EXPECT_EQ(NTRasterSegments(ours, gc, s, 1), 0);
    XDrawableRec* plain = colour_pixmap(8, 8);
    XGcRec* g = XCreateGC(dpy, plain, 0, nullptr);
    EXPECT_EQ(NTRasterSegments(plain, g, s, 1), 0);
    XFreeGC(dpy, g);
    XFreePixmap(dpy, plain);
}

TEST_F(RasterTest, LinesInEveryDirectionGiveTheSamePixelsAsGdi)
{
    // From two centres (one on a pixel, one where ties fall) to every point
    // of a square around it, both ways round.
    for (int cx : {60, 61}) {
        for (int dir = 0; dir < 2; dir++) {
            for (int r : {7, 40}) {
                std::vector<int32_t> s;
                for (int i = -r; i <= r; i++) {
                    int ends[4][2] = {{cx + i, 50 - r}, {cx + i, 50 + r}, {cx - r, 50 + i}, {cx + r, 50 + i}};
                    for (auto& e : ends) {
                        clear();
                        std::vector<int32_t> one = dir ? std::vector<int32_t>{e[0], e[1], cx, 50}
                                                       : std::vector<int32_t>{cx, 50, e[0], e[1]};
                        segments(one);
                        ASSERT_EQ(differing(), 0) << one[0] << "," << one[1] << " to " << one[2] << "," << one[3];
                    }
                }
            }
        }
    }
}

TEST_F(RasterTest, LinesCrossingTheBordersAreClippedAsGdiClipsThem)
{
    clear();
    std::vector<int32_t> s = {-30, -20, 150, 130, -5, 50, 125, 51, 60, -40, 61, 140, 119, 99, 119, 99,
                              -10, -10, -1, -30, 200, 10, 130, 90, 0, 99, 119, 0, 10, 10, 10, 10};
    segments(s);
    EXPECT_EQ(differing(), 0);
    // Lines of every slope from far outside, one at a time.
    uint32_t seed = 5;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (uint32_t)n);
    };
    for (int i = 0; i < 2000; i++) {
        clear();
        std::vector<int32_t> one = {rnd(3 * W) - W, rnd(3 * H) - H, rnd(3 * W) - W, rnd(3 * H) - H};
        segments(one);
        ASSERT_EQ(differing(), 0) << one[0] << "," << one[1] << " to " << one[2] << "," << one[3];
    }
}

// Every pixel of one picture has a pixel of the other at most one pixel
// away (in x and y), both ways.
static int strays(const uint32_t* a, const uint32_t* b, int w, int h)
{
    int n = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!a[y * w + x]) continue;
            bool found = false;
            for (int v = y - 1; v <= y + 1 && !found; v++)
                for (int u = x - 1; u <= x + 1 && !found; u++)
                    found = u >= 0 && v >= 0 && u < w && v < h && b[v * w + u] == a[y * w + x];
            n += !found;
        }
    return n;
}

// Arcs of diameter 8 or more and at least 4 pixels long: GDI's smaller ones
// follow rules of their own (nothing at all, or a whole circle where both
// ends fall on one point), and so do its arcs cut by the pixmap's edges.
TEST_F(RasterTest, ArcsLieWithinOnePixelOfGdisArcs)
{
    const struct { int x, y, d, a1, a2; } arcs[] = {
        {40, 30, 20, 0, 360 * 64},    {10, 5, 90, 0, 360 * 64},     {30, 20, 41, 45 * 64, 90 * 64},
        {30, 20, 41, 300 * 64, 120 * 64}, {30, 20, 40, 90 * 64, -135 * 64}, {-40, -30, 150, 10 * 64, 200 * 64},
        {60, 50, 40, 359 * 64, 12 * 64},
    };
    // A point of an arc and an empty one are left to GDI.
    EXPECT_EQ(NTRasterArc(ours, gc, 50, 40, 0, 0, 0, 360 * 64), 0);
    EXPECT_EQ(NTRasterArc(ours, gc, 50, 40, 10, 10, 0, 0), 0);
    for (const auto& a : arcs) {
        clear();
        ASSERT_EQ(NTRasterArc(ours, gc, a.x, a.y, a.d, a.d, a.a1, a.a2), 1);
        nt_raster_on = 0;
        EXPECT_EQ(NTRasterArc(gdi, gc, a.x, a.y, a.d, a.d, a.a1, a.a2), 0);
        XDrawArc(dpy, gdi, gc, a.x, a.y, a.d, a.d, a.a1, a.a2);
        nt_raster_on = 1;
        GdiFlush();
        EXPECT_EQ(strays(ours->bits, gdi->bits, W, H), 0) << a.x << " " << a.y << " " << a.d << " " << a.a1 << " " << a.a2;
        EXPECT_EQ(strays(gdi->bits, ours->bits, W, H), 0) << a.x << " " << a.y << " " << a.d << " " << a.a1 << " " << a.a2;
    }
}


TEST_F(RasterTest, RandomArcsLieWithinOnePixelOfGdisArcs)
{
    uint32_t seed = 12345;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (uint32_t)n);
    };
    int tried = 0;
    for (int i = 0; i < 1500; i++) {
        int d = 8 + rnd(60), x = 1 + rnd(W - d - 2), y = 1 + rnd(H - d - 2);
        if (y + d >= H - 1) continue;
        int a1 = rnd(360 * 64), a2 = i % 3 ? 640 + rnd(300 * 64) : 360 * 64;
        if (a2 / 64.0 * 3.14159 / 180 * d / 2 < 4) continue;
        tried++;
        clear();
        ASSERT_EQ(NTRasterArc(ours, gc, x, y, d, d, a1, a2), 1);
        nt_raster_on = 0;
        XDrawArc(dpy, gdi, gc, x, y, d, d, a1, a2);
        nt_raster_on = 1;
        GdiFlush();
        ASSERT_EQ(strays(ours->bits, gdi->bits, W, H), 0) << x << " " << y << " " << d << " " << a1 << " " << a2;
        ASSERT_EQ(strays(gdi->bits, ours->bits, W, H), 0) << x << " " << y << " " << d << " " << a1 << " " << a2;
    }
    EXPECT_GT(tried, 500);
}

// In a frame the band workers give the pixels of drawing each figure at
// once, also where GDI draws between them and where figures overlap.
TEST_F(RasterTest, AFrameGivesThePixelsOfDrawingEachFigureAtOnce)
{
    uint32_t seed = 99;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (uint32_t)n);
    };
    std::vector<int32_t> segs;
    for (int i = 0; i < 3000; i++) {
        bool longer = i % 10 == 0;
        int x = rnd(W + 60) - 30, y = rnd(H + 60) - 30;
        int r = longer ? 400 : 12;
        segs.insert(segs.end(), {x, y, x + rnd(2 * r) - r, y + rnd(2 * r) - r});
    }
    XGcRec* fill = XCreateGC(dpy, ours, 0, nullptr);
    XSetForeground(dpy, fill, T_GREEN);
    auto draw = [&](XDrawableRec* p) {
        for (int part = 0; part < 3; part++) {
            XSetForeground(dpy, gc, part == 1 ? T_BLUE : T_RED);
            ASSERT_EQ(NTRasterSegments(p, gc, segs.data() + 4000 * part, 1000), 1);
            ASSERT_EQ(NTRasterArc(p, gc, 10 + 20 * part, 10, 50, 50, 0, 360 * 64), 1);
            ASSERT_EQ(NTRasterArc(p, gc, 5, 20 * part, 70, 40, 30 * 64, 200 * 64), 1);
            XFillRectangle(dpy, p, fill, 20 + 30 * part, 30, 25, 25);
        }
    };
    clear();
    draw(gdi);   // at once: no frame is open
    NTRasterBegin(ours);
    draw(ours);
    NTRasterEnd(ours);
    EXPECT_EQ(differing(), 0);
    XFreeGC(dpy, fill);
}

// Whole circles are GDI's own pixels at every size, also where the pixmap's
// edges cut them: at odd sizes the circle passes exactly half-way between
// pixels at some steps and leaves one pixel out.
TEST_F(RasterTest, WholeCirclesGiveGdisPixels)
{
    const int S = 420;
    XDrawableRec* a = NTCreateRasterPixmap(dpy, nullptr, S, S);
    XDrawableRec* b = NTCreateRasterPixmap(dpy, nullptr, S, S);
    for (XDrawableRec* p : {a, b}) {
        XSetWindowColormap(dpy, p, cmap);
        p->background = T_BLACK;
    }
    auto differing = [&] {
        int n = 0;
        for (int i = 0; i < S * S; i++) n += a->bits[i] != b->bits[i];
        return n;
    };
    for (int d = 1; d <= 400; d++) {
        const int at[][2] = {{5, 5}, {-d / 2, 7}, {S - d / 3, S - d / 2}};
        for (const auto& xy : at) {
            if (d < 8 && xy[0] != 5) continue;
            XClearArea(dpy, a, 0, 0, 0, 0, 0);
            XClearArea(dpy, b, 0, 0, 0, 0, 0);
            GdiFlush();
            ASSERT_EQ(NTRasterArc(a, gc, xy[0], xy[1], d, d, 0, 360 * 64), 1);
            nt_raster_on = 0;
            XDrawArc(dpy, b, gc, xy[0], xy[1], d, d, 0, 360 * 64);
            nt_raster_on = 1;
            GdiFlush();
            ASSERT_EQ(differing(), 0) << "diameter " << d << " at " << xy[0] << " " << xy[1];
        }
    }
    XFreePixmap(dpy, a);
    XFreePixmap(dpy, b);
}

// In a frame polylines, lines and points go to the band workers: the pixels
// are GDI's, Polyline's with the end point X draws, in both point modes,
// across the borders and where figures of two colours overlap; an XOR line
// among them still goes through GDI.
TEST_F(RasterTest, PolylinesLinesAndPointsInAFrameGiveGdisPixels)
{
    uint32_t seed = 7;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (uint32_t)n);
    };
    std::vector<std::vector<XPointRec>> lines;
    for (int i = 0; i < 400; i++) {
        std::vector<XPointRec> p(1 + rnd(6));
        for (XPointRec& q : p) q = {(int16_t)(rnd(W + 40) - 20), (int16_t)(rnd(H + 40) - 20)};
        if (i % 7 == 0) p.push_back(p[0]);   // closed
        lines.push_back(p);
    }
    XGcRec* x = XCreateGC(dpy, ours, 0, nullptr);
    XSetFunction(dpy, x, X_GX_XOR);
    XSetForeground(dpy, x, T_GREEN);
    auto draw = [&](XDrawableRec* d) {
        for (size_t i = 0; i < lines.size(); i++) {
            const std::vector<XPointRec>& p = lines[i];
            XSetForeground(dpy, gc, i % 3 ? T_RED : T_BLUE);
            if (i % 5 == 0) {
                // Relative points: each after the first from the one before.
                std::vector<XPointRec> rel = p;
                for (size_t k = rel.size() - 1; k > 0; k--)
                    rel[k] = {(int16_t)(p[k].x - p[k - 1].x), (int16_t)(p[k].y - p[k - 1].y)};
                XDrawLines(dpy, d, gc, rel.data(), (int)rel.size(), 1);
            } else if (p.size() == 2) {
                XDrawLine(dpy, d, gc, p[0].x, p[0].y, p[1].x, p[1].y);
            } else if (p.size() == 1) {
                XDrawPoint(dpy, d, gc, p[0].x, p[0].y);
            } else {
                XDrawLines(dpy, d, gc, p.data(), (int)p.size(), 0);
            }
            if (i % 50 == 0) XDrawLine(dpy, d, x, 0, (int)i % H, W - 1, H - 1 - (int)i % H);
        }
    };
    clear();
    nt_raster_on = 0;
    draw(gdi);
    nt_raster_on = 1;
    GdiFlush();
    NTRasterBegin(ours);
    EXPECT_EQ(NTRasterInFrame(ours), 1);
    draw(ours);
    NTRasterEnd(ours);
    EXPECT_EQ(NTRasterInFrame(ours), 0);
    EXPECT_EQ(differing(), 0);
    XFreeGC(dpy, x);
}

// Segments handed to the bands' sinks give the pixels of the same segments
// drawn at once, whatever the number of bands and in either of the sinks'
// forms (16-bit ends, or four bytes for those of a few pixels that start
// inside): short ones of every shape (drawn from a table of their steps)
// and long, horizontal and vertical ones, on and beside the bands' edges
// and the pixmap's.  A few at a time, so that one segment's pixels do not
// hide another's.
TEST_F(RasterTest, BandsGiveThePixelsOfTheSegmentsDrawnAtOnce)
{
    uint32_t seed = 7;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (uint32_t)n);
    };
    NTRasterPicture* picture = NTRasterPictureNew();
    const int counts[] = {1, 3, 7};
    for (int round = 0; round < 600; round++) {
        const int count = counts[round % 3];
        std::vector<int16_t> segs;
        for (int i = 0; i < 12; i++) {
            // Starts on a band's edge, a row either side or anywhere, and on
            // the pixmap's edges or beyond them.
            int edge = H * rnd(count + 1) / count, y = rnd(3) ? edge + rnd(4) - 2 : rnd(H + 4) - 2;
            int x = rnd(4) ? rnd(W + 4) - 2 : (rnd(2) ? rnd(3) - 1 : W - 2 + rnd(3));
            int r = rnd(8) ? 10 : 150;
            int dx = rnd(2 * r + 1) - r, dy = rnd(2 * r + 1) - r;
            if (rnd(6) == 0) dy = 0;
            if (rnd(6) == 0) dx = 0;
            segs.insert(segs.end(), {(int16_t)x, (int16_t)y, (int16_t)(x + dx), (int16_t)(y + dy)});
        }
        std::vector<int32_t> wide(segs.begin(), segs.end());
        struct Forms {
            std::vector<int16_t> longer;
            std::vector<uint32_t> shorter;
        } forms;
        for (size_t i = 0; i < segs.size(); i += 4) {
            int x0 = segs[i], y0 = segs[i + 1], dx = segs[i + 2] - x0 + 8, dy = segs[i + 3] - y0 + 8;
            if (x0 >= 0 && y0 >= 0 && dx >= 0 && dx < 16 && dy >= 0 && dy < 16)
                forms.shorter.push_back((uint32_t)x0 | (uint32_t)y0 << 12 | (uint32_t)dx << 24 | (uint32_t)dy << 28);
            else
                forms.longer.insert(forms.longer.end(), segs.begin() + (long)i, segs.begin() + (long)i + 4);
        }
        clear();
        ASSERT_EQ(NTRasterSegments(gdi, gc, wide.data(), (int)wide.size() / 4), 1);   // outside a frame: at once
        for (int form = 0; form < 2; form++) {
            XClearArea(dpy, ours, 0, 0, 0, 0, 0);
            GdiFlush();
            NTRasterBegin(ours);
            int width = 0, height = 0;
            if (NTRasterBands(ours, gc, &width, &height) == 0) {   // no band workers on this machine
                NTRasterEnd(ours);
                NTRasterPictureFree(picture);
                GTEST_SKIP();
            }
            auto as_16 = [](const void* ctx, int, NTRasterSink* sink) {
                const std::vector<int16_t>& s = *static_cast<const std::vector<int16_t>*>(ctx);
                NTRasterSinkSegments16(sink, s.data(), (int)s.size() / 4);
            };
            auto as_forms = [](const void* ctx, int, NTRasterSink* sink) {
                const Forms& f = *static_cast<const Forms*>(ctx);
                NTRasterSinkShortSegments(sink, f.shorter.data(), (int)f.shorter.size());
                NTRasterSinkSegments16(sink, f.longer.data(), (int)f.longer.size() / 4);
            };
            NTRasterPicture* into = round % 2 ? picture : nullptr;
            ASSERT_EQ(form ? NTRasterDrawBands(ours, gc, count, as_forms, &forms, into)
                           : NTRasterDrawBands(ours, gc, count, as_16, &segs, into),
                      1);
            NTRasterEnd(ours);
            ASSERT_EQ(differing(), 0) << count << " bands, round " << round << (form ? ", four-byte form" : "");
        }
    }
    NTRasterPictureFree(picture);
}

// Stamped figures, drawn into bands in any order, give the pixels of the
// same figures drawn one by one in the order of their stamps: segments
// short and long across the bands' edges and the pixmap's, arcs and whole
// circles, in three colours, on stamps that tie only within a colour.
TEST_F(RasterTest, StampedFiguresGiveThePixelsOfDrawingThemInTheOrderOfTheirStamps)
{
    uint32_t seed = 11;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (uint32_t)n);
    };
    const unsigned long pens[4] = {0, T_RED, T_GREEN, T_BLUE};
    struct Fig {
        bool arc;
        int v[6];
        uint32_t stamp;
    };
    struct Frame {
        std::vector<Fig> figs;
        std::vector<uint32_t> stamps;
        uint32_t colours[16];
        int count;
    } f;
    f.stamps.assign(W * H, 0);
    const int counts[] = {1, 3, 7};
    for (int round = 0; round < 300; round++) {
        f.count = counts[round % 3];
        f.figs.clear();
        for (int i = 0; i < 16; i++) {
            const int pen = 1 + rnd(3);
            // Stamps tie only where the pens are the same.
            const uint32_t stamp = (uint32_t)(1 + rnd(6)) << 8 | (uint32_t)pen << 4 | (uint32_t)pen;
            int edge = H * rnd(f.count + 1) / f.count, y = rnd(3) ? edge + rnd(4) - 2 : rnd(H + 4) - 2;
            int x = rnd(4) ? rnd(W + 4) - 2 : (rnd(2) ? rnd(3) - 1 : W - 2 + rnd(3));
            if (rnd(5) == 0) {
                const int d = 1 + rnd(40), a1 = rnd(360) * 64, a2 = rnd(2) ? 360 * 64 : (10 + rnd(300)) * 64;
                f.figs.push_back({true, {x - d / 2, y - d / 2, d, d, a1, a2}, stamp});
            } else {
                int r = rnd(8) ? 10 : 150;
                int dx = rnd(2 * r + 1) - r, dy = rnd(2 * r + 1) - r;
                if (rnd(6) == 0) dy = 0;
                if (rnd(6) == 0) dx = 0;
                f.figs.push_back({false, {x, y, x + dx, y + dy}, stamp});
            }
        }
        // One by one, in the order of their stamps.
        std::vector<Fig> sorted = f.figs;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Fig& a, const Fig& b) { return a.stamp < b.stamp; });
        clear();
        for (const Fig& g : sorted) {
            XSetForeground(dpy, gc, pens[g.stamp & 15]);
            if (g.arc) ASSERT_EQ(NTRasterArc(gdi, gc, g.v[0], g.v[1], g.v[2], g.v[3], g.v[4], g.v[5]), 1);
            else ASSERT_EQ(NTRasterSegments(gdi, gc, g.v, 1), 1);
        }
        for (int pen = 1; pen < 4; pen++) {
            XSetForeground(dpy, gc, pens[pen]);
            f.colours[pen] = NTRasterColour(ours, gc);
        }
        NTRasterBegin(ours);
        int width = 0, height = 0;
        if (NTRasterBands(ours, gc, &width, &height) == 0) {   // no band workers on this machine
            NTRasterEnd(ours);
            GTEST_SKIP();
        }
        auto draw = [](const void* ctx, int band, NTRasterSink* sink) {
            Frame& f = *static_cast<Frame*>(const_cast<void*>(ctx));
            std::fill(f.stamps.begin() + W * (H * band / f.count), f.stamps.begin() + W * (H * (band + 1) / f.count),
                      0u);
            for (const Fig& g : f.figs) {
                if (g.arc) {
                    NTRasterStampArc(sink, f.stamps.data(), g.v[0], g.v[1], g.v[2], g.v[3], g.v[4], g.v[5], g.stamp);
                } else {
                    const NTRasterStamped s = {(int16_t)g.v[0], (int16_t)g.v[1], (int16_t)g.v[2], (int16_t)g.v[3], g.stamp};
                    NTRasterStampSegments(sink, f.stamps.data(), &s, 1);
                }
            }
            NTRasterLayStamps(sink, f.stamps.data(), f.colours);
        };
        ASSERT_EQ(NTRasterDrawBands(ours, gc, f.count, draw, &f, nullptr), 1);
        NTRasterEnd(ours);
        ASSERT_EQ(differing(), 0) << f.count << " bands, round " << round;
    }
}

// A band numbers up to 255 colours in its picture of a byte a pixel (the
// GC's, which it starts in, and 254 more); with more it lays what it drew so far over the pixmap first.  Either way the
// pixels are those of the segments drawn one by one, each in a frame of its
// own, and a picture that holds all its band drew is laid again in a later
// frame as it was drawn (one that does not is refused).  The colours are
// the rasteriser's own, more than a colormap holds.
TEST_F(RasterTest, BandsOfMoreColoursThanAPictureNumbersGiveThePixelsOfEachDrawnAlone)
{
    struct Seg {
        uint32_t colour;
        int16_t s[4];
    };
    auto draw = [](const void* ctx, int, NTRasterSink* sink) {
        const std::vector<Seg>& segs = *static_cast<const std::vector<Seg>*>(ctx);
        for (const Seg& g : segs) {
            NTRasterSinkColour(sink, g.colour);
            NTRasterSinkSegments16(sink, g.s, 1);
        }
    };
    auto frame = [&](XDrawableRec* d, const std::vector<Seg>& segs, NTRasterPicture* into) {
        NTRasterBegin(d);
        int width = 0, height = 0;
        bool banded = NTRasterBands(d, gc, &width, &height) > 0;
        if (banded) EXPECT_EQ(NTRasterDrawBands(d, gc, 2, draw, &segs, into), 1);
        NTRasterEnd(d);
        return banded;
    };
    NTRasterPicture* picture = NTRasterPictureNew();
    for (int colours : {40, 254, 255, 700}) {
        // Rows of short lines across one another: each colour covers some
        // of an earlier one's pixels.
        std::vector<Seg> segs;
        clear();
        for (int i = 0; i < 1400; i++) {
            int x = i * 7 % (W - 20), y = i * 13 % H;
            uint32_t colour = ((uint32_t)(i % colours) * 2654435761u >> 8 & 0xFFFFFF) | 1;
            segs.push_back({colour, {(int16_t)x, (int16_t)y, (int16_t)(x + 19), (int16_t)((y + i % 5) % H)}});
            if (!frame(gdi, {segs.back()}, nullptr)) {
                NTRasterPictureFree(picture);
                GTEST_SKIP() << "no band workers on this machine";
            }
        }
        frame(ours, segs, picture);
        ASSERT_EQ(differing(), 0) << colours << " colours";
        XClearArea(dpy, ours, 0, 0, 0, 0, 0);
        GdiFlush();
        NTRasterBegin(ours);
        const int laid = NTRasterLayPicture(ours, gc, 2, picture);
        NTRasterEnd(ours);
        EXPECT_EQ(laid, colours <= 254 ? 1 : 0) << colours << " colours";
        if (laid) EXPECT_EQ(differing(), 0) << colours << " colours, laid again";
    }
    NTRasterPictureFree(picture);
}

// Rounds of jobs given to the band workers one right after another, some
// jobs slower than others: each job of each round runs once and the round
// ends when all have, also when a worker comes late for a round while the
// next is being given out.
TEST(RasterJobs, EachJobOfRoundsInQuickSuccessionRunsOnce)
{
    struct Round {
        int count = 0;
        std::atomic<int> runs[9];
        std::atomic<int> strays{0};
    };
    static Round round;
    for (int r = 0; r < 40000; r++) {
        round.count = 1 + r % 9;
        for (std::atomic<int>& n : round.runs) n = 0;
        NTRasterJobs(round.count, [](void* ctx, int i) {
            Round* k = static_cast<Round*>(ctx);
            if (i < 0 || i >= k->count) {
                k->strays++;
                return;
            }
            k->runs[i]++;
            for (volatile int spin = 0; spin < (i % 3) * 200; spin = spin + 1) {}
        }, &round);
        for (int i = 0; i < round.count; i++) ASSERT_EQ(round.runs[i].load(), 1) << "round " << r << ", job " << i;
        ASSERT_EQ(round.strays.load(), 0) << "round " << r;
    }
}
