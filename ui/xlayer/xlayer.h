// The X-style windowing layer: display, colormaps, cursors, graphics
// contexts, fonts, pixmaps, drawing, windows and the event ring, written
// over the Win32 window, GDI and message functions.
//
// The rest of the program talks to this layer as if to an X server: every
// call takes the display record first, event types, masks, key symbols,
// modifier bits, cursor-font shapes, visual classes and GC functions carry
// X's numbers.  Additions of our own bear the prefix NT.
//
// Owns: the records below, the GC version counter x_next_id, the event ring
// x_event_ring and the one window procedure of every window class it
// registers.
// Promises:
//  - Faults are one line each on standard error (the error log "errors");
//    the fatal ones end the program with exit status 255 right after it.
//  - Pixel values are colormap cells 0..255; a drawable without colormap
//    shows pixel 0 white and any other pixel black.
//  - XOR drawing is exactly reversible on every display: drawing a figure a
//    second time with the same GC restores every pixel it touched, end
//    pixels included.  On an indexed (palette) device the XOR works on the
//    cell numbers.  On a true-colour device it works on RGB values, with a
//    pen chosen so that over the drawable's background pixel b the figure
//    shows the colour of cell (foreground ^ b), just as the indexed device
//    would show it there.
//  - On a true-colour device the colormap's palette is built once as on an
//    indexed one but never selected or realized: colours are the cells' RGB
//    values, so a cell stored after the first attachment shows in everything
//    drawn later with its pixel.
//  - The event ring holds at most 99 events; a full ring drops new events.
//    Events are appended only while a pump or wait dispatches messages on
//    the thread that owns the windows, so the ring needs no lock.
#pragma once
#include <cstdint>

struct HWND__;
struct HDC__;
struct HBITMAP__;
struct HPALETTE__;
struct HRGN__;
struct HFONT__;

// ------------------------------------------------------------ X numbers

// Event types.
enum {
    X_KEY_PRESS = 2,
    X_KEY_RELEASE = 3,
    X_BUTTON_PRESS = 4,
    X_BUTTON_RELEASE = 5,
    X_ENTER_NOTIFY = 7,
    X_EXPOSE = 12,
    X_DESTROY_NOTIFY = 17,
    X_CONFIGURE_NOTIFY = 22,
    X_CLIENT_MESSAGE = 33,
};

// Event mask bits.
enum {
    X_KEY_PRESS_MASK = 0x1,
    X_KEY_RELEASE_MASK = 0x2,
    X_BUTTON_PRESS_MASK = 0x4,
    X_BUTTON_RELEASE_MASK = 0x8,
    X_ENTER_WINDOW_MASK = 0x10,
    X_EXPOSURE_MASK = 0x8000,
    X_STRUCTURE_NOTIFY_MASK = 0x20000,
};

// Modifier and button state bits of key and button events.
enum {
    X_SHIFT_MASK = 0x1,
    X_CONTROL_MASK = 0x4,
    X_BUTTON1_MASK = 0x100,
    X_BUTTON2_MASK = 0x200,
    X_BUTTON3_MASK = 0x400,
};

// Key symbols of the special keys.
enum {
    X_KEY_HOME = 0xFF50,
    X_KEY_LEFT = 0xFF51,
    X_KEY_UP = 0xFF52,
    X_KEY_RIGHT = 0xFF53,
    X_KEY_DOWN = 0xFF54,
    X_KEY_PAGE_UP = 0xFF55,
    X_KEY_PAGE_DOWN = 0xFF56,
    X_KEY_END = 0xFF57,
    X_KEY_INSERT = 0xFF63,
    X_KEY_F1 = 0xFFBE,          // F1..F12 follow in order up to 0xFFC9
    X_KEY_F12 = 0xFFC9,
    X_KEY_SHIFT_L = 0xFFE1,
    X_KEY_CONTROL_L = 0xFFE3,
    X_KEY_DELETE = 0xFFFF,
    // A character typed that the window's code page has no byte for comes
    // as this plus its Unicode code point (X's form of such key symbols).
    X_KEY_UNICODE = 0x01000000,
};

// GC functions, window class, visual classes, GC value bits, size-hint
// flags, cursor-font shapes and the one atom.
enum {
    X_GX_COPY = 3,
    X_GX_XOR = 6,
    X_INPUT_OUTPUT = 1,
    X_PSEUDO_COLOR = 3,
    X_DIRECT_COLOR = 5,
    X_GC_LINE_STYLE = 0x20,
    X_US_POSITION = 1,
    X_US_SIZE = 2,
    X_P_POSITION = 4,
    X_P_SIZE = 8,
    X_P_MIN_SIZE = 16,
    X_P_MAX_SIZE = 32,
    X_CURSOR_LEFT_PTR = 68,
    X_CURSOR_PLUS = 90,
    X_CURSOR_RIGHT_PTR = 94,
    X_CURSOR_OWN = 1024,        // 1024 + n: the program's own pointers
    X_ATOM_WM_DELETE_WINDOW = 1,
};

// ------------------------------------------------------------ records

struct XDrawableRec;
struct XColormapRec;

struct XScreenRec {
    int depth;                      // bits per pixel of the desktop
    XDrawableRec* root;             // null: windows with a null parent are top-level
    int* visual;                    // one int holding the visual class 3
    int width;                      // usable screen size in pixels
    int height;
    int spare_a;
    int spare_b;
    XColormapRec* default_colormap; // null
    int screen_count;               // 1
    int spare_c;
};

struct XDisplayRec {
    XScreenRec* screens;
    int default_screen;             // always 0
    char* vendor;                   // 18 bytes, "Microsoft Windows"
};

struct XColormapRec {
    uint32_t cells[256];            // Windows colour of each pixel; 0x02bbggrr once stored
    HPALETTE__* palette;            // built at the first XSetWindowColormap
};

struct XColorRec {
    uint32_t pixel;                 // 0..255
    uint16_t red, green, blue;      // only the high bytes count
    uint8_t flags;                  // not read by the layer
};

struct XDrawableRec {
    XColormapRec* colormap;
    HWND__* hwnd;                   // null for pixmaps
    int is_pixmap;
    HBITMAP__* bitmap;              // null for windows
    HDC__* dc;                      // the window's own DC, or the pixmap's memory DC
    int event_mask;
    int background;                 // background pixel
    int min_width, min_height;      // minimum outer size hint; 0 = none
    int max_width, max_height;      // stored only
    char class_name[80];            // the window's private class; empty for pixmaps
    int cached_gc_id;               // GC version prepared in dc; 0 = none
    int attr_flags;                 // creation flags, bit 0 popup owned by the parent
    int palette_device;             // 1 when dc is an indexed (palette) device
    uint32_t end_colour;            // end-pixel colour of the prepared state
    int end_mode;                   // how end pixels are drawn: X_END_SET, X_END_XOR, X_END_NONE
    uint32_t* bits;                 // a raster pixmap's pixels (0x00rrggbb, rows top-down), else null
    int bits_width, bits_height;
    HRGN__* confine;                // NTConfineDrawable's region, null when not confined
    uint32_t serial;                // order of creation among the windows
};

enum { X_END_SET = 0, X_END_XOR = 1, X_END_NONE = 2 };

struct XGcRec {
    int function;                   // 3 copy, 6 xor
    int plane_mask;
    int background;
    int foreground;
    int line_width;                 // 0 = thinnest
    int line_style;
    int cap_style;
    int join_style;
    HFONT__** font;                 // the font's handle cell
    int graphics_exposures;
    int clip_x, clip_y;
    HRGN__* clip_region;
    int dash_offset;
    uint8_t dash_count;
    uint8_t* dash_list;             // owned by the GC
    int has_clip;
    int dash_kind;                  // 1 solid, 0 the dash list
    int id;                         // version, renewed by every setter but XSetFont
    int prepared_op;                // X_OP_* of the call that last prepared a DC for it
};

struct XFontRec {
    HFONT__** handle_cell;          // given to XSetFont and XUnloadFont
    int16_t avg_width;
    int16_t ascent;
    int16_t descent;
};

// The values of XCreateGC, in X's order; only line_style is honoured.
struct XGcValuesRec {
    int function, plane_mask, foreground, background;
    int line_width, line_style, cap_style, join_style;
};

// Creation attributes of XCreateWindow: only the first word is read.
struct XWindowAttrRec {
    int background_pixel;
};

struct XSizeHintsRec {
    int flags;                      // X_P_POSITION, X_P_SIZE, X_P_MIN_SIZE, X_P_MAX_SIZE
    int x, y, width, height;
    int min_width, min_height;
    int max_width, max_height;
};

struct XPointRec { int16_t x, y; };
struct XSegmentRec { int16_t x1, y1, x2, y2; };
struct XRectangleRec { int16_t x, y; uint16_t width, height; };

// One event: word 0 the type, the others by type ("window" is the
// XDrawableRec* of the window; the words are pointer-sized so that it fits):
//   2 KeyPress        window, x, y, state, key symbol or character
//   3 KeyRelease      window, x, y, 0, key symbol (0 for other keys)
//   4 ButtonPress     state, button (1 left, 2 middle, 3 right), window, x, y
//   5 ButtonRelease   the same
//   7 EnterNotify     nothing
//  12 Expose          window, x, y, width, height
//  17 DestroyNotify   window (already freed: compare, never follow)
//  22 ConfigureNotify window, outer screen x, y, client width, height
//  33 ClientMessage   window, 32, 1 (the atom of "WM_DELETE_WINDOW")
// Key and button positions are client coordinates of the window.
struct XEventRec {
    intptr_t word[8];
};

// Operation codes of the GC cache (prepared_op).
enum {
    X_OP_NONE = 0,
    X_OP_ARC = 1,
    X_OP_TEXT = 2,
    X_OP_LINE = 3,
    X_OP_POINT = 4,
    X_OP_SEGMENTS = 5,
    X_OP_POLYGON = 7,
    X_OP_RECTANGLE = 8,
};

// ------------------------------------------------------------ display (x_display.cpp)

extern XDisplayRec* x_display;      // the program's one display; never read by the layer
extern int x_next_id;               // version counter of GCs

XDisplayRec* XOpenDisplay(const char* name);
void XCloseDisplay(XDisplayRec* display);
int XMatchVisualInfo(XDisplayRec* display, int screen, int depth, int visual_class, void* info);

XColormapRec* XCreateColormap(XDisplayRec* display, XDrawableRec* window, void* visual, int alloc);
void XFreeColormap(XDisplayRec* display, XColormapRec* colormap);
void XStoreColor(XDisplayRec* display, XColormapRec* colormap, const XColorRec* color);
void XQueryColor(XDisplayRec* display, XColormapRec* colormap, XColorRec* color);
void XSetWindowColormap(XDisplayRec* display, XDrawableRec* drawable, XColormapRec* colormap);

int XCreateFontCursor(XDisplayRec* display, int shape);
void XDefineCursor(XDisplayRec* display, XDrawableRec* window, int cursor);
int XInternAtom(XDisplayRec* display, const char* name, int only_if_exists);
void XBell(XDisplayRec* display, int percent);

void win_tick_count(uint32_t* out);
void win_log_last_error();

// The Windows colour of a pixel on a drawable: its colormap's cell, or the
// white/black rule of drawables without colormap.
uint32_t x_pixel_colour(const XDrawableRec* drawable, int pixel);
// The system cursor of a cursor id (built from the program's own pictures
// for the ids that have one, else the system arrow); shared, never freed.
struct HICON__* x_cursor_of_id(int cursor);
// Waits until the rasteriser's queued figures on the drawable are drawn.
void x_raster_sync(XDrawableRec* drawable);
// Ends the program after a fatal fault: the line is written, then exit 255.
[[noreturn]] void x_fatal(const char* line, int with_system_text);

// ------------------------------------------------------------ drawing (x_draw.cpp)

XGcRec* XCreateGC(XDisplayRec* display, XDrawableRec* drawable, unsigned long mask,
                  const XGcValuesRec* values);
void XFreeGC(XDisplayRec* display, XGcRec* gc);
void XSetForeground(XDisplayRec* display, XGcRec* gc, int pixel);
void XSetBackground(XDisplayRec* display, XGcRec* gc, int pixel);
void XSetFunction(XDisplayRec* display, XGcRec* gc, int function);
void XSetGraphicsExposures(XDisplayRec* display, XGcRec* gc, int flag);
void XSetLineAttributes(XDisplayRec* display, XGcRec* gc, int width, int style, int cap, int join);
void XSetDashes(XDisplayRec* display, XGcRec* gc, int offset, const char* list, int count);
void XSetClipRectangles(XDisplayRec* display, XGcRec* gc, int x_origin, int y_origin,
                        const XRectangleRec* rects, int count, int ordering);
void XSetClipMask(XDisplayRec* display, XGcRec* gc, XDrawableRec* pixmap);
void XSetFont(XDisplayRec* display, XGcRec* gc, HFONT__** font_cell);

XFontRec* XLoadQueryFont(XDisplayRec* display, const char* spec);
void XUnloadFont(XDisplayRec* display, HFONT__** font_cell);

XDrawableRec* XCreatePixmap(XDisplayRec* display, XDrawableRec* drawable, int width, int height,
                            int depth);
XDrawableRec* XCreateBitmapFromData(XDisplayRec* display, XDrawableRec* drawable, const char* data,
                                    int width, int height);
void XFreePixmap(XDisplayRec* display, XDrawableRec* pixmap);

void XDrawLine(XDisplayRec* display, XDrawableRec* d, XGcRec* gc, int x1, int y1, int x2, int y2);
void XDrawLines(XDisplayRec* display, XDrawableRec* d, XGcRec* gc, const XPointRec* points,
                int count, int mode);
void XDrawSegments(XDisplayRec* display, XDrawableRec* d, XGcRec* gc,
                   const XSegmentRec* segments, int count);
void XDrawPoint(XDisplayRec* display, XDrawableRec* d, XGcRec* gc, int x, int y);
void XDrawArc(XDisplayRec* display, XDrawableRec* d, XGcRec* gc, int x, int y, int width,
              int height, int angle1, int angle2);
void XDrawString(XDisplayRec* display, XDrawableRec* d, XGcRec* gc, int x, int y, char* text,
                 int length);
void XFillPolygon(XDisplayRec* display, XDrawableRec* d, XGcRec* gc, const XPointRec* points,
                  int count, int shape, int mode);
void XFillRectangle(XDisplayRec* display, XDrawableRec* d, XGcRec* gc, int x, int y, int width,
                    int height);
void XClearArea(XDisplayRec* display, XDrawableRec* window, int x, int y, int width, int height,
                int exposures);
void XClearWindow(XDisplayRec* display, XDrawableRec* window);
void XCopyArea(XDisplayRec* display, XDrawableRec* src, XDrawableRec* dst, XGcRec* gc, int src_x,
               int src_y, int width, int height, int dst_x, int dst_y);
void XCopyPlane(XDisplayRec* display, XDrawableRec* src, XDrawableRec* dst, XGcRec* gc, int src_x,
                int src_y, int width, int height, int dst_x, int dst_y, unsigned long plane);
int XLookupString(XEventRec* event, char* buffer, int size, intptr_t* keysym, void* status);

// Polylines in one request: NTSetPolyGC prepares the drawable's DC with the
// GC and keeps it for the following NTPolyPolyline calls, which draw count
// polylines of counts[i] points each from points (x, y pairs, 32-bit), with
// no end pixels added.
void NTSetPolyGC(XDrawableRec* drawable, XGcRec* gc);
void NTPolyPolyline(const int32_t* points, const uint32_t* counts, int count);
// Every drawing into the drawable, copy mode too (which the clip rectangles
// of a GC leave alone), stays inside the rectangles until the call with a
// count below 0.  An XOR GC with clip rectangles keeps its own.
void NTConfineDrawable(XDrawableRec* drawable, const XRectangleRec* rects, int count);
// A rectangle in an explicit colour (bytes 0..255), copy mode, bypassing
// colormap and GC (the colour swatches of the colour dialogs).
// Raster pixmaps: a 32-bit device-independent bitmap whose solid copy-mode
// lines and arcs the layer draws into its pixels itself, everything else
// through GDI as on any pixmap (XOR marks, dashes, fills, fonts).  On an
// indexed display it is an ordinary pixmap.  The segments x0 y0 x1 y1 go
// without their end pixels, as the poly-polyline draws them; arcs take
// XDrawArc's values.  Both return 0 where the rasteriser does not draw (not
// a raster pixmap, a GC in XOR, dashed or wide, nt_raster_on 0): the caller
// draws through GDI then.
XDrawableRec* NTCreateRasterPixmap(XDisplayRec* display, XDrawableRec* drawable, int width, int height);
int NTRasterSegments(XDrawableRec* drawable, XGcRec* gc, const int32_t* segments, int count);
int NTRasterArc(XDrawableRec* drawable, XGcRec* gc, int x, int y, int width, int height, int angle1,
                int angle2);
extern int nt_raster_on;            // 1: the rasteriser draws what it takes (0 for comparisons)
// A frame of a raster pixmap: from NTRasterBegin to NTRasterEnd its figures
// are drawn by band workers on several cores, in the order they came, and
// any other drawing on it (or a copy from it) waits for them; the pixels
// are complete after NTRasterEnd.  One frame is open at a time.
void NTRasterBegin(XDrawableRec* pixmap);
void NTRasterEnd(XDrawableRec* pixmap);
// 1 while pixmap's frame is open and the rasteriser takes its polylines,
// lines and points (XDrawLines, XDrawLine, XDrawPoint) as segments.
int NTRasterInFrame(const XDrawableRec* pixmap);
extern int nt_raster_lines;         // 1: it does (0 for comparisons: they go through GDI)
extern double nt_raster_wait_s;     // seconds the caller has waited for the band workers, summed
// Figures sorted by the caller into bands of a frame.  NTRasterBands: the
// number of bands worth sorting the GC's figures into for a frame on the
// pixmap (one a band worker and one the caller's), 0 where it has no
// workers (no frame, a GC the rasteriser does not take); width and
// height receive the pixmap's size.  NTRasterDrawBands draws what the frame
// queued so far, then count bands (band i the rows height * i / count to
// height * (i + 1) / count - 1), each by a call fn(ctx, band, sink) on the
// band workers or the caller, all done on return: fn hands its band's
// figures to the sink (segments of 16-bit x0 y0 x1 y1 without end pixels,
// arcs as XDrawArc takes them), starting in the GC's colour and changing it
// to colours NTRasterColour gave.  With a picture, the bands draw into it
// (cleared first) and it is then laid over the pixmap: NTRasterLayPicture
// lays it again in a later frame of a pixmap of its size, with the pixels
// the same drawing would give (0 where it cannot).
struct NTRasterSink;
struct NTRasterPicture;
typedef void (*NTRasterBandFn)(const void* ctx, int band, NTRasterSink* sink);
int NTRasterBands(XDrawableRec* pixmap, XGcRec* gc, int* width, int* height);
int NTRasterDrawBands(XDrawableRec* pixmap, XGcRec* gc, int count, NTRasterBandFn fn, const void* ctx,
                      NTRasterPicture* into);
NTRasterPicture* NTRasterPictureNew();
void NTRasterPictureFree(NTRasterPicture* picture);
int NTRasterLayPicture(XDrawableRec* pixmap, XGcRec* gc, int count, const NTRasterPicture* picture);
uint32_t NTRasterColour(XDrawableRec* pixmap, XGcRec* gc);   // of the GC's foreground
void NTRasterSinkColour(NTRasterSink* sink, uint32_t colour);
void NTRasterSinkArc(NTRasterSink* sink, int x, int y, int width, int height, int angle1, int angle2);
void NTRasterSinkSegments16(NTRasterSink* sink, const int16_t* segments, int count);
// Segments of four bytes: x0 (bits 0-11), y0 (12-23), x1 - x0 + 8 (24-27)
// and y1 - y0 + 8 (28-31).
void NTRasterSinkShortSegments(NTRasterSink* sink, const uint32_t* segments, int count);
// Figures of a band drawn in any order with the pixels of drawing them in
// the order of their stamps: each pixel of a figure keeps the higher of its
// stamp and the one it holds, in the caller's picture of stamps (a 32-bit
// word a pixel of the frame, 0 where nothing is drawn; the band's rows
// cleared by the caller).  NTRasterLayStamps hands the band's stamped pixels
// to the sink, each in the colour of its stamp's low four bits in colours.
struct NTRasterStamped {
    int16_t x0, y0, x1, y1;   // without the end pixel
    uint32_t stamp;
};
void NTRasterStampSegments(NTRasterSink* sink, uint32_t* stamps, const NTRasterStamped* segments, int count);
void NTRasterStampArc(NTRasterSink* sink, uint32_t* stamps, int x, int y, int width, int height, int angle1,
                      int angle2, uint32_t stamp);
void NTRasterLayStamps(NTRasterSink* sink, const uint32_t* stamps, const uint32_t* colours);
// Jobs 0 to count - 1 run on the band workers and the caller together,
// all done on return: they may read the program's state but write only
// their own memory.
void NTRasterJobs(int count, void (*job)(void* ctx, int index), void* ctx);

void NTFillRectRGB(XDrawableRec* drawable, int x, int y, int width, int height, int red, int green,
                   int blue);

// ------------------------------------------------------------ windows and events (x_window.cpp)

enum { X_EVENT_RING_SIZE = 100 };
extern XEventRec x_event_ring[X_EVENT_RING_SIZE];
extern int x_event_head;            // oldest event
extern int x_event_tail;            // next free slot

XDrawableRec* XCreateWindow(XDisplayRec* display, XDrawableRec* parent, int x, int y, int width,
                            int height, int border, int depth, int window_class, void* visual,
                            int flags, const XWindowAttrRec* attributes);
void XDestroyWindow(XDisplayRec* display, XDrawableRec* window);
void XMapWindow(XDisplayRec* display, XDrawableRec* window);
void XUnMapWindow(XDisplayRec* display, XDrawableRec* window);
void XSetStandardProperties(XDisplayRec* display, XDrawableRec* window, const char* name,
                            const char* icon_name, XDrawableRec* icon_pixmap, char** argv,
                            int argc, const XSizeHintsRec* hints);
void NTSetWname(XDrawableRec* window, const char* text);
// What the window system adds around the client area of a parentless window
// (kind 0 the application window, 1 a framed tool window): the widths of its
// frame on each side, the title bar included at the top.
void NTFrameExtent(int kind, int* left, int* top, int* right, int* bottom);
void XSetTransientForHint(XDisplayRec* display, XDrawableRec* window, XDrawableRec* owner);
int XSetWMProtocols(XDisplayRec* display, XDrawableRec* window, int* atoms, int count);
void XSelectInput(XDisplayRec* display, XDrawableRec* window, int mask);
void XGetGeometry(XDisplayRec* display, XDrawableRec* drawable, XDrawableRec** root, int* x,
                  int* y, int* width, int* height, int* border, int* depth);
int XQueryPointer(XDisplayRec* display, XDrawableRec* window, XDrawableRec** root,
                  XDrawableRec** child, int* root_x, int* root_y, int* win_x, int* win_y,
                  unsigned* mask);

void XNextEvent(XDisplayRec* display, XEventRec* event);
int XCheckMaskEvent(XDisplayRec* display, int mask, XEventRec* event);
int XCheckTypedEvent(XDisplayRec* display, int type, XEventRec* event);
// Puts an event back at the head of the queue: the next read takes it
// first.  A full queue drops it.
void XPutBackEvent(XDisplayRec* display, XEventRec* event);
// Waits at most ms milliseconds for input (a window message or a queued
// event); returns at once when some is there.
void x_wait_for_input(int ms);

void win_event_queue_reset();
intptr_t __stdcall win_window_proc(HWND__* hwnd, unsigned message, uintptr_t wparam,
                                   intptr_t lparam);
int win_translate_message(HWND__* hwnd, unsigned message, uintptr_t wparam, intptr_t lparam,
                          XEventRec* event);
int win_event_put(const XEventRec* event);
int win_event_take(XEventRec* event);
int win_event_wait(XEventRec* event);
int win_event_find(int type, int* slot);
int __stdcall win_invalidate_proc(HWND__* hwnd, intptr_t param);
int __stdcall win_invalidate_tree_proc(HWND__* hwnd, intptr_t param);

// What the window procedure does when the system asks whether the session
// may end: the command loop installs its quit command here (cmd_quit_or_close
// with 0, which ends the program when the user agrees; when it returns the
// hook leaves inp_break and inp_back cleared).  Until the command loop is
// built the hook is null and the request is simply refused.
extern void (*win_session_end_hook)();

// ------------------------------------------------------------ OpenGL (x_gl.cpp)

// Makes a new rendering context current that draws the window's picture off
// the screen: into a framebuffer object on a window of the layer's own that
// is never shown (the window given gets no pixel format, so that GDI output
// into it keeps reaching the screen); what is drawn reaches the window read
// back (NTPutImageRGB).  0 done; 1 no pixel format could be set, 2 no
// context, 3 the context could not be made current, 4 no framebuffer
// objects (the drawing stays with GDI then).
int win_gl_attach(XDisplayRec* display, XDrawableRec* window, int colour_bits, int depth_option, int double_buffer);
// Sizes the off-screen picture (kept when the size is the same) and makes it
// the buffer drawn and read; 0 when it cannot be drawn into.
int win_gl_picture_size(int width, int height);
// Shows what the context drew: its off-screen picture, read back and put
// into the drawable whole.
void win_gl_swap(XDisplayRec* display, XDrawableRec* drawable);
// Puts an RGB picture (rows bottom first, 3 bytes a pixel) into a pixmap.
void NTPutImageRGB(XDrawableRec* pixmap, const unsigned char* rgb, int width, int height);
// The pixels of rgb that differ from before (both RGB, bottom row first)
// put onto the drawable with the picture's top-left corner at (x, y); the
// others keep what the drawable shows.
void NTPutImageRGBChanged(XDrawableRec* drawable, int x, int y, const unsigned char* rgb,
                          const unsigned char* before, int width, int height);
