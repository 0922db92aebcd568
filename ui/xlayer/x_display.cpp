// Display, screen, colormaps, colours, cursors, atoms, the bell and the
// layer's small Win32 service wrappers.
#include "ui/xlayer/xlayer.h"
#include "core/win_boxes.h"
#include "core/sys_start.h"

#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Builds the display record from the system's metrics and supplies colours, pointer shapes and
// error exits to the rest of the layer. Colours go into a colormap's cells through XStoreColor and
// come out through x_pixel_colour, which serves the drawing calls and the window background.
// XSetWindowColormap turns the cells into a palette once per colormap, so the cells should be
// filled before it is first attached. Cursors travel as plain numbers until XDefineCursor has
// x_cursor_of_id draw the picture and cache the handle. Failures go to stderr, and those the
// program cannot go on from end it in x_fatal.
XDisplayRec* x_display;
// The next GC version number. XOpenDisplay starts it at 1, which leaves 0 free to mean that a
// drawable's DC is prepared for no GC.
int x_next_id;

// Does not return, so callers use a checked pointer or handle straight after the test. Pass a
// non-zero second argument only where the failed call sets the thread's last error.
void x_fatal(const char* line, int with_system_text)
{
    fputs(line, stderr);
    if (with_system_text) win_log_last_error();
    fflush(stderr);
    exit(255);
}

void win_log_last_error()
{
    DWORD code = GetLastError();
    char* text = nullptr;
    // The system allocates the text, which is why it is released with LocalFree below. Inserts are
    // ignored because no arguments are passed for placeholders such as %1.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                             (LPSTR)&text, 0, nullptr);
    if (n && text) fputs(text, stderr);
    if (text) LocalFree(text);
}

// The count is in milliseconds and wraps to 0 after about 49.7 days. Subtracting two values as
// unsigned numbers still gives the right span across one wrap.
void win_tick_count(uint32_t* out)
{
    *out = GetTickCount();
}

// ------------------------------------------------------------ display

XDisplayRec* XOpenDisplay(const char*)
{
    // Each later failure frees what has been allocated up to that point and returns null, so the
    // caller gets a complete display or none.
    XDisplayRec* d = (XDisplayRec*)calloc(1, sizeof(XDisplayRec));
    if (!d) {
        fputs("Out of memory. (XOpenDisplay[1]).\n", stderr);
        return nullptr;
    }
    x_next_id = 1;
    d->default_screen = 0;

    OSVERSIONINFOA v = {};
    v.dwOSVersionInfoSize = sizeof v;
    // Stays at 4 if the version query fails, so the metrics below then take the branch for newer
    // systems.
    int major = 4;
    if (GetVersionExA(&v)) {
        if (v.dwPlatformId == VER_PLATFORM_WIN32s) win_fatal_box("Quorlin canot run on Win32s.");
        major = (int)v.dwMajorVersion;
    } else {
        win_warning_box("Canot get Windows version.");
    }

    // 17 characters and the terminating zero.
    d->vendor = (char*)calloc(18, 1);
    if (!d->vendor) {
        fputs("Out of memory. (XOpenDisplay[3]).\n", stderr);
        free(d);
        return nullptr;
    }
    strcpy(d->vendor, "Microsoft Windows");

    XScreenRec* s = (XScreenRec*)calloc(1, sizeof(XScreenRec));
    if (!s) {
        fputs("Out of memory. (XOpenDisplay[2]).\n", stderr);
        free(d->vendor);
        free(d);
        return nullptr;
    }
    HWND desk = GetDesktopWindow();
    HDC ddc = GetDC(desk);
    // Colour depth is bits per pixel times planes: 32 x 1 gives 32, and an old 1-bit, 4-plane
    // device gives 4.
    s->depth = GetDeviceCaps(ddc, BITSPIXEL) * GetDeviceCaps(ddc, PLANES);
    ReleaseDC(desk, ddc);
    int w = major >= 4 ? GetSystemMetrics(SM_CXMAXIMIZED) : GetSystemMetrics(SM_CXSCREEN);
    int h = major >= 4 ? GetSystemMetrics(SM_CYMAXIMIZED) : GetSystemMetrics(SM_CYSCREEN);
    // A maximized window hangs over the screen by its frame on both sides, so the frame is taken
    // off twice: 1936 with a frame of 8 gives 1920.
    s->width = w - 2 * GetSystemMetrics(SM_CXFRAME);
    s->height = h - 2 * GetSystemMetrics(SM_CYFRAME);
    // The screen is never larger than the work area: some window systems
    // count the title bar into the maximized size, and windows placed by
    // that size would reach below the screen's bottom edge.
    RECT work;
    if (major >= 4 && SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        if (s->width > work.right - work.left) s->width = work.right - work.left;
        if (s->height > work.bottom - work.top) s->height = work.bottom - work.top;
    }
    s->root = nullptr;
    s->default_colormap = nullptr;
    s->screen_count = 1;

    s->visual = (int*)malloc(sizeof(int));
    if (!s->visual) {
        fputs("Out of memory. (XOpenDisplay[4]).\n", stderr);
        free(s);
        free(d->vendor);
        free(d);
        return nullptr;
    }
    *s->visual = X_PSEUDO_COLOR;
    d->screens = s;
    return d;
}

void XCloseDisplay(XDisplayRec* display)
{
    if (!display) return;
    // The visual is reached through the screen record and has to be freed before it. A null screen
    // record is harmless to the free that follows.
    if (display->screens) free(display->screens->visual);
    free(display->screens);
    free(display->vendor);
    free(display);
}

int XMatchVisualInfo(XDisplayRec*, int, int, int visual_class, void*)
{
    // The program draws through its own 256-cell colormap on every display;
    // on a true-colour device the cells are simply shown as RGB.
    if (visual_class == X_PSEUDO_COLOR) return 1;
    // Direct colour is turned down silently, while other unsupported classes also leave a message.
    if (visual_class != X_DIRECT_COLOR) fputs("Invalid class. (XMatchVisualInfo[1]).\n", stderr);
    return 0;
}

// ------------------------------------------------------------ colormaps

XColormapRec* XCreateColormap(XDisplayRec*, XDrawableRec*, void*, int)
{
    XColormapRec* c = (XColormapRec*)calloc(1, sizeof(XColormapRec));
    if (!c) x_fatal("Out of memory. (XCreateColormap[3]).\n", 0);
    // Cells that are never stored show as white. They are plain RGB values, without the high byte
    // 2 that XStoreColor adds.
    for (uint32_t& cell : c->cells) cell = 0x00FFFFFF;
    return c;
}

// Drawables that still point to this colormap are not told. They have to be destroyed or given
// another one first.
void XFreeColormap(XDisplayRec*, XColormapRec* colormap)
{
    if (!colormap) return;
    if (colormap->palette) DeleteObject(colormap->palette);
    free(colormap);
}

// Packs a cell as Windows wants it, red in the lowest byte, keeping the upper 8 of each 16 bits:
// red 0xFFFF, green 0x8000, blue 0 becomes 0x020080FF. The high byte 2 marks a palette-relative
// RGB value. A palette already made from the colormap is not changed.
void XStoreColor(XDisplayRec*, XColormapRec* colormap, const XColorRec* color)
{
    if (color->pixel > 255) x_fatal("Invalid pixel. (XStoreColor[2])\n", 0);
    colormap->cells[color->pixel] = 0x02000000u | (uint32_t)(color->blue >> 8) << 16 |
                                    (uint32_t)(color->green >> 8) << 8 | (uint32_t)(color->red >> 8);
}

void XQueryColor(XDisplayRec*, XColormapRec*, XColorRec* color)
{
    uint16_t v = color->pixel ? 0xFFFF : 0;
    color->red = color->green = color->blue = v;
}

// The mask keeps any pixel value, including the result of an XOR, within the 256 cells. Without a
// colormap 0 is white and anything else black, which is what XCopyPlane expects of a 1-bit source.
uint32_t x_pixel_colour(const XDrawableRec* drawable, int pixel)
{
    if (drawable && drawable->colormap) return drawable->colormap->cells[pixel & 0xFF];
    return pixel ? 0x02000000u : 0x02FFFFFFu;
}

// The colormap must not be null. The drawable only borrows it, and the palette belongs to the
// colormap, so several drawables can share both.
void XSetWindowColormap(XDisplayRec*, XDrawableRec* drawable, XColormapRec* colormap)
{
    drawable->colormap = colormap;
    if (!colormap->palette) {
        // LOGPALETTE already contains one entry, hence room for only 255 more.
        LOGPALETTE* lp = (LOGPALETTE*)malloc(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
        if (!lp) x_fatal("Out of memory. (XSetWindowColormap[8])\n", 0);
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        for (int i = 0; i < 256; ++i) {
            uint32_t c = colormap->cells[i];
            lp->palPalEntry[i].peRed = (BYTE)(c & 0xFF);
            lp->palPalEntry[i].peGreen = (BYTE)(c >> 8 & 0xFF);
            lp->palPalEntry[i].peBlue = (BYTE)(c >> 16 & 0xFF);
            lp->palPalEntry[i].peFlags = 0;
        }
        colormap->palette = CreatePalette(lp);
        free(lp);
        if (!colormap->palette) x_fatal("Canot set palette. (XSetWindowColormap[5])\n", 1);
    }
    // A true-colour device has no palette to realize: the cells reach it as
    // RGB values at every drawing call.
    if (drawable->palette_device) {
        // The palette that was selected before belongs to its own colormap
        // (or is the stock one), which frees it.
        if (!SelectPalette(drawable->dc, colormap->palette, FALSE))
            x_fatal("Canot select palette. (XSetWindowColormap[6])\n", 1);
        if (RealizePalette(drawable->dc) == GDI_ERROR)
            x_fatal("Canot realize palette. (XSetWindowColormap[7])\n", 1);
    }
    // A pixmap has no window class or update region, so the background steps are for windows
    // alone.
    if (drawable->is_pixmap) return;

    HBRUSH brush = CreateSolidBrush(x_pixel_colour(drawable, drawable->background));
    // A null result below can mean either failure or that no brush was set before. Clearing the
    // error first lets the two be told apart.
    SetLastError(0);
    // The class takes over the new brush, so it is not deleted here on success. The setting
    // belongs to the window class and affects every window of that class.
    HBRUSH old = (HBRUSH)SetClassLongPtrA(drawable->hwnd, GCLP_HBRBACKGROUND, (LONG_PTR)brush);
    if (!old && GetLastError()) {
        DeleteObject(brush);
        x_fatal("Canot set background pixel. (XSetWindowColormap[3])\n", 1);
    }
    if ((uintptr_t)old > COLOR_MENUBAR + 1) DeleteObject(old);   // not a system colour
    if (!InvalidateRect(drawable->hwnd, nullptr, TRUE))
        fputs("-- Canot redraw window (XSetWindowColormap[4])\n", stderr);
}

// ------------------------------------------------------------ cursors

// The program's own pointer pictures: 32 x 32, black strokes edged in white
// on a transparent ground.
enum { CUR_PLUS, CUR_EMPTY, CUR_BOX3, CUR_BOX5, CUR_BOX7, CUR_BOX9, CUR_COUNT };

// The hot spot is also the centre of the drawing. Sizes are odd, so that the figure reaches
// equally far to both sides.
struct CursorPicture {
    int kind;       // 0 plus, 1 empty, 2 box
    int size;       // plus arm span or box side, pixels
    int hot_x, hot_y;
};

// The order has to match the CUR_ constants, which index it. Strokes are drawn without bounds
// checks, so the hot spot plus or minus half the size, and one more pixel for the white edge, must
// stay within 0 to 31.
static const CursorPicture cursor_pictures[CUR_COUNT] = {
    {0, 11, 16, 15}, {1, 0, 15, 15}, {2, 3, 16, 15},
    {2, 5, 17, 16},  {2, 7, 15, 15}, {2, 9, 15, 17},
};

static HCURSOR cursor_cache[CUR_COUNT];

// Several ids share a picture, so the cache is kept per picture. An unknown id gives -1, which the
// caller turns into the system arrow.
static int picture_of_id(int id)
{
    switch (id) {
    case X_CURSOR_PLUS: return CUR_PLUS;
    case 1024: return CUR_EMPTY;
    case 1025: case 1026: return CUR_BOX3;
    case 1027: return CUR_BOX5;
    case 1028: return CUR_BOX7;
    case 1029: case 1030: case 1031: return CUR_BOX9;
    default: return -1;
    }
}

// Cell values of the picture grid.
enum { PIX_CLEAR, PIX_BLACK, PIX_WHITE };

static void build_picture(const CursorPicture* p, uint8_t grid[32][32])
{
    memset(grid, PIX_CLEAR, 32 * 32);
    int half = p->size / 2;
    if (p->kind == 0) {
        for (int i = -half; i <= half; ++i) {
            // Size 11 gives half = 5, so with the hot spot at (16, 15) the strokes cover columns
            // 11 to 21 and rows 10 to 20.
            grid[p->hot_y][p->hot_x + i] = PIX_BLACK;
            grid[p->hot_y + i][p->hot_x] = PIX_BLACK;
        }
        // Edge every stroke pixel in white on all sides, so the plus shows
        // on dark and light drawings alike.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Only clear cells change, and only black neighbours count. White cells set
                // earlier in the same pass therefore do not spread the edge any further.
                if (grid[y][x] != PIX_CLEAR) continue;
                for (int dy = -1; dy <= 1 && grid[y][x] == PIX_CLEAR; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int yy = y + dy, xx = x + dx;
                        if (yy >= 0 && yy < 32 && xx >= 0 && xx < 32 && grid[yy][xx] == PIX_BLACK) {
                            grid[y][x] = PIX_WHITE;
                            break;
                        }
                    }
            }
    } else if (p->kind == 2) {
        // Size 5 around (17, 16) gives half = 2, a black outline from (15, 14) to (19, 18) and a
        // white ring one pixel outside it. The inside stays transparent.
        int x0 = p->hot_x - half, y0 = p->hot_y - half, x1 = x0 + p->size - 1, y1 = y0 + p->size - 1;
        for (int y = y0 - 1; y <= y1 + 1; ++y)
            for (int x = x0 - 1; x <= x1 + 1; ++x) {
                bool outer = y == y0 - 1 || y == y1 + 1 || x == x0 - 1 || x == x1 + 1;
                bool line = !outer && (y == y0 || y == y1 || x == x0 || x == x1);
                if (outer) grid[y][x] = PIX_WHITE;
                else if (line) grid[y][x] = PIX_BLACK;
            }
    }
}

// The handle stays with the cache, so callers must not destroy it. If creation fails the arrow is
// returned and the entry stays null, so the next call tries again.
HCURSOR x_cursor_of_id(int cursor)
{
    int k = picture_of_id(cursor);
    if (k < 0) return LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    if (cursor_cache[k]) return cursor_cache[k];
    uint8_t grid[32][32];
    build_picture(&cursor_pictures[k], grid);
    // Monochrome cursor masks: AND 1 / XOR 0 transparent, 0/0 black, 0/1 white.
    uint8_t and_mask[128], xor_mask[128];
    memset(and_mask, 0xFF, sizeof and_mask);
    memset(xor_mask, 0, sizeof xor_mask);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The leftmost pixel sits in the highest bit and a row takes 4 bytes: x = 10 falls in
            // byte 1 of its row, with bit 0x80 >> 2 = 0x20.
            uint8_t bit = (uint8_t)(0x80 >> (x & 7));
            if (grid[y][x] == PIX_CLEAR) continue;
            and_mask[y * 4 + x / 8] &= (uint8_t)~bit;
            if (grid[y][x] == PIX_WHITE) xor_mask[y * 4 + x / 8] |= bit;
        }
    const CursorPicture* p = &cursor_pictures[k];
    cursor_cache[k] = CreateCursor(win_instance, p->hot_x, p->hot_y, 32, 32, and_mask, xor_mask);
    if (!cursor_cache[k]) return LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    return cursor_cache[k];
}

// The shape number itself serves as the cursor, so there is nothing to allocate or free.
int XCreateFontCursor(XDisplayRec*, int shape)
{
    return shape;
}

void XDefineCursor(XDisplayRec*, XDrawableRec* window, int cursor)
{
    if (!window || !window->hwnd) return;
    // The cursor is set on the window class, so other windows of the same class show it too.
    SetClassLongPtrA(window->hwnd, GCLP_HCURSOR, (LONG_PTR)x_cursor_of_id(cursor));
    // Moving the pointer onto itself makes the system show the new shape now.
    POINT p;
    if (GetCursorPos(&p)) SetCursorPos(p.x, p.y);
}

// Knows a single name. Any other gives 0 and a message.
int XInternAtom(XDisplayRec*, const char* name, int)
{
    if (strcmp(name, "WM_DELETE_WINDOW") == 0) return X_ATOM_WM_DELETE_WINDOW;
    fputs("--- Neznamy atom XInternAtom[1]\n", stderr);
    return 0;
}

void XBell(XDisplayRec*, int)
{
    MessageBeep(0xFFFFFFFF);
}
