// Display, colormap, colour, cursor and atom calls.
#include "ui/xlayer/tests/x_fixture.h"

#include <gtest/gtest.h>
#include <cstring>

using DisplayTest = XLayerTest;

TEST_F(DisplayTest, OpenDisplayDescribesTheDesktop)
{
    EXPECT_STREQ(dpy->vendor, "Microsoft Windows");
    EXPECT_EQ(dpy->default_screen, 0);
    XScreenRec* s = dpy->screens;
    // Even on a true colour desktop the display answers as an indexed one, so callers can work
    // with colour cells.
    EXPECT_GE(s->depth, 8);
    EXPECT_EQ(*s->visual, X_PSEUDO_COLOR);
    // The desktop is stood for by a null root, which is why tests here pass null as the parent
    // window.
    EXPECT_EQ(s->root, nullptr);
    EXPECT_EQ(s->screen_count, 1);
    EXPECT_GT(s->width, 0);
    EXPECT_LT(s->width, GetSystemMetrics(SM_CXMAXIMIZED));
    EXPECT_GE(x_next_id, 1);
}

TEST_F(DisplayTest, StoreColorKeepsTheHighBytesAsAPaletteRelativeColour)
{
    XColormapRec* c = XCreateColormap(dpy, nullptr, nullptr, 0);
    EXPECT_EQ(c->cells[7], 0x00FFFFFFu);   // fresh cells are plain white
    XColorRec col = {};
    col.pixel = 255;
    // The high byte of each 16-bit component is kept and the low byte dropped, not rounded: 0x12FF
    // becomes 0x12. The cell is laid out as 0x02BBGGRR, where the leading 02 is the PALETTERGB
    // mark, so these values give 0x02AB3412.
    col.red = 0x12FF;
    col.green = 0x3400;
    col.blue = 0xAB01;
    XStoreColor(dpy, c, &col);
    EXPECT_EQ(c->cells[255], 0x02AB3412u);
    XFreeColormap(dpy, c);
}

TEST_F(DisplayTest, StoreColorBeyondTheLastCellIsFatal)
{
    // The statement runs in a child process, so the exit does not end the test run and the child's
    // colormap needs no freeing. Pixel 256 is the first one past the cells 0 to 255.
    EXPECT_EXIT(
        {
            XColormapRec* c = XCreateColormap(dpy, nullptr, nullptr, 0);
            XColorRec col = {};
            col.pixel = 256;
            XStoreColor(dpy, c, &col);
        },
        ::testing::ExitedWithCode(255), "Invalid pixel\\. \\(XStoreColor\\[2\\]\\)");
}

TEST_F(DisplayTest, QueryColorIsBlackOnlyForPixelZero)
{
    const struct { uint32_t pixel; uint16_t want; } cases[] = {{0, 0}, {1, 0xFFFF}, {128, 0xFFFF}, {255, 0xFFFF}};
    for (const auto& k : cases) {
        XColorRec col = {};
        col.pixel = k.pixel;
        // A value that is neither black nor white shows that the call really writes all three
        // components.
        col.red = col.green = col.blue = 0x1234;
        XQueryColor(dpy, cmap, &col);
        EXPECT_EQ(col.red, k.want) << k.pixel;
        EXPECT_EQ(col.green, k.want) << k.pixel;
        EXPECT_EQ(col.blue, k.want) << k.pixel;
    }
}

TEST_F(DisplayTest, VisualClassesAndAtomsAnswerAndLogAsX)
{
    testing::internal::CaptureStderr();
    // Class 3 is accepted and 5 refused, both without a message; class 4 below is refused with
    // one.
    EXPECT_EQ(XMatchVisualInfo(dpy, 0, 8, 3, nullptr), 1);
    EXPECT_EQ(XMatchVisualInfo(dpy, 0, 8, 5, nullptr), 0);
    std::string quiet = testing::internal::GetCapturedStderr();
    EXPECT_EQ(quiet, "");

    testing::internal::CaptureStderr();
    EXPECT_EQ(XMatchVisualInfo(dpy, 0, 8, 4, nullptr), 0);
    // Atom names are matched with their case. The known name logs nothing, so the compared text
    // holds one line for the class and one for the lower case name.
    EXPECT_EQ(XInternAtom(dpy, "WM_DELETE_WINDOW", 0), 1);
    EXPECT_EQ(XInternAtom(dpy, "wm_delete_window", 0), 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "Invalid class. (XMatchVisualInfo[1]).\n--- Neznamy atom XInternAtom[1]\n");
}

// The cursor's picture: 'B' black, 'W' white, '.' transparent.
static std::vector<std::string> cursor_picture(HCURSOR c, int* hot_x, int* hot_y)
{
    // GetIconInfo hands out copies of the bitmaps, which the caller has to delete, as done at the
    // end.
    ICONINFO ii = {};
    EXPECT_TRUE(GetIconInfo(c, &ii));
    *hot_x = (int)ii.xHotspot;
    *hot_y = (int)ii.yHotspot;
    // A monochrome cursor keeps AND over XOR in one 32 x 64 bitmap.
    uint8_t bits[32 * 64 / 8] = {};
    BITMAP bm = {};
    GetObjectA(ii.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    GetBitmapBits(ii.hbmMask, sizeof bits, bits);
    std::vector<std::string> rows(32, std::string(32, '.'));
    int stride = bm.bmWidthBytes;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The leftmost pixel is the highest bit of its byte: x = 10 is byte 1, mask 0x20. The
            // XOR half starts 32 rows further down.
            bool a = bits[y * stride + x / 8] & (0x80 >> (x & 7));
            bool xo = bits[(y + 32) * stride + x / 8] & (0x80 >> (x & 7));
            // Both bits set would invert the screen. That shows as '~', which the black and white
            // counts do not include.
            rows[y][x] = a ? (xo ? '~' : '.') : (xo ? 'W' : 'B');
        }
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    return rows;
}

TEST_F(DisplayTest, CursorPicturesFollowTheShapeTable)
{
    const struct { int id; int hot_x, hot_y; int side; } boxes[] = {
        {1025, 16, 15, 3}, {1026, 16, 15, 3}, {1027, 17, 16, 5},
        {1028, 15, 15, 7}, {1029, 15, 17, 9}, {1031, 15, 17, 9},
    };
    for (const auto& b : boxes) {
        int hx, hy;
        std::vector<std::string> pic = cursor_picture(x_cursor_of_id(b.id), &hx, &hy);
        EXPECT_EQ(hx, b.hot_x) << b.id;
        EXPECT_EQ(hy, b.hot_y) << b.id;
        // The box is centred on the hot spot: side 7 at 15 reaches 3 each way, from 12 to 18.
        int h = b.side / 2, x0 = hx - h, y0 = hy - h, x1 = x0 + b.side - 1, y1 = y0 + b.side - 1;
        int black = 0, white = 0;
        for (const std::string& r : pic)
            for (char ch : r) black += ch == 'B', white += ch == 'W';
        // An outline of side n has 4 * (n - 1) pixels, and the ring around it has side n + 2,
        // hence 4 * (n + 1). For side 3 that is 8 black and 16 white.
        EXPECT_EQ(black, 4 * (b.side - 1)) << b.id;         // the outline only
        EXPECT_EQ(white, 4 * (b.side + 1)) << b.id;         // the ring just outside it
        EXPECT_EQ(pic[y0][x0], 'B') << b.id;
        EXPECT_EQ(pic[y1][x1], 'B') << b.id;
        EXPECT_EQ(pic[y0 - 1][x0 - 1], 'W') << b.id;
        if (b.side > 3) {
            EXPECT_EQ(pic[hy][hx], '.') << b.id;   // hollow inside
        }
    }

    int hx, hy;
    std::vector<std::string> plus = cursor_picture(x_cursor_of_id(X_CURSOR_PLUS), &hx, &hy);
    EXPECT_EQ(hx, 16);
    EXPECT_EQ(hy, 15);
    // The bar covers columns 11 to 21, five on each side of the hot spot, with a white pixel
    // beyond each end.
    EXPECT_EQ(plus[15].substr(11, 11), std::string(11, 'B'));
    EXPECT_EQ(plus[15][10], 'W');
    EXPECT_EQ(plus[15][22], 'W');
    EXPECT_EQ(plus[14][12], 'W');
    EXPECT_EQ(plus[10][16], 'B');
    EXPECT_EQ(plus[20][16], 'B');
    EXPECT_EQ(plus[9][16], 'W');

    // This cursor is wholly transparent yet still has a hot spot, so it hides the pointer.
    std::vector<std::string> empty = cursor_picture(x_cursor_of_id(1024), &hx, &hy);
    EXPECT_EQ(hx, 15);
    EXPECT_EQ(hy, 15);
    for (const std::string& r : empty) EXPECT_EQ(r, std::string(32, '.'));

    // LoadCursor returns a shared system handle, so handles can be compared directly and must not
    // be destroyed.
    HCURSOR arrow = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    EXPECT_EQ(x_cursor_of_id(1032), arrow);
    EXPECT_EQ(x_cursor_of_id(X_CURSOR_LEFT_PTR), arrow);
    EXPECT_EQ(x_cursor_of_id(1027), x_cursor_of_id(1027));   // built once
}

TEST_F(DisplayTest, DefineCursorInstallsTheShapeOnTheWindowsClass)
{
    XWindowAttrRec a = {};
    XDrawableRec* w = XCreateWindow(dpy, nullptr, 10, 10, 50, 40, 0, 0, X_INPUT_OUTPUT, nullptr, 0, &a);
    XDefineCursor(dpy, w, 1028);
    // The cursor is set on the window class, so windows of the same class share the change.
    EXPECT_EQ((HCURSOR)GetClassLongPtrA(w->hwnd, GCLP_HCURSOR), x_cursor_of_id(1028));
    // 94 gives the stock arrow, which must replace the earlier shape.
    XDefineCursor(dpy, w, 94);
    EXPECT_EQ((HCURSOR)GetClassLongPtrA(w->hwnd, GCLP_HCURSOR), LoadCursorA(nullptr, (LPCSTR)IDC_ARROW));
    XDestroyWindow(dpy, w);
}

TEST_F(DisplayTest, ColourStoredAfterAttachmentShowsInLaterDrawing)
{
    XColormapRec* c = XCreateColormap(dpy, nullptr, nullptr, 0);
    XColorRec col = {};
    col.pixel = 9;
    col.red = 0x1000;
    XStoreColor(dpy, c, &col);
    XDrawableRec* p = XCreatePixmap(dpy, nullptr, 8, 8, dpy->screens->depth);
    // Attaching the colormap is what this test relies on to have a palette, so the entry is read
    // after this call.
    XSetWindowColormap(dpy, p, c);
    ASSERT_NE(c->palette, nullptr);
    PALETTEENTRY before = {};
    GetPaletteEntries(c->palette, 9, 1, &before);

    // The cell changes after the palette was made. The palette entry keeps its old red, while
    // drawing takes the new cell value.
    col.red = 0xC800;
    col.green = 0x3200;
    XStoreColor(dpy, c, &col);
    PALETTEENTRY after = {};
    GetPaletteEntries(c->palette, 9, 1, &after);
    EXPECT_EQ(after.peRed, before.peRed);                  // the palette stays as built

    XGcRec* gc = XCreateGC(dpy, p, 0, nullptr);
    XSetForeground(dpy, gc, 9);
    XFillRectangle(dpy, p, gc, 0, 0, 8, 8);
    EXPECT_EQ(pix(p, 3, 3), t_rgb(0xC8, 0x32, 0));          // the cell as it is now
    XFreeGC(dpy, gc);
    XFreePixmap(dpy, p);
    XFreeColormap(dpy, c);
}
