// Graphics contexts, fonts, pixmaps and the drawing calls.
//
// The GC cache: a GC is a value record with a version id; the pen, brush,
// colours and raster operation it implies are put into a drawable's DC only
// when that DC was last prepared for another GC version or for a call of
// another kind (see can_reuse).
#include "ui/xlayer/xlayer.h"

#include <windows.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Turns X drawing calls into GDI calls on a drawable's DC. Lines, polylines and points are first
// offered to the rasteriser; what it does not take goes through prepare, clip_begin, the GDI call
// and clip_end, with end_pixel adding the point that GDI leaves out. A changed GC gets a new id
// from renew, and prepare compares ids to see whether a DC's pen, brush and colours still fit.
// Code that changes such DC state outside prepare therefore has to clear cached_gc_id. Pens and
// brushes belong to the DC they are selected into and are deleted when replaced or when the pixmap
// is freed.
static_assert(sizeof(POINT) == 2 * sizeof(int32_t), "NTPolyPolyline points are 32-bit pairs");

// ------------------------------------------------------------ GCs

static void renew(XGcRec* gc)
{
    // The new id no longer matches the one stored in any drawable, so the next drawing call
    // prepares its DC again without the drawables having to be found.
    gc->prepared_op = X_OP_NONE;
    gc->id = x_next_id++;
}

// Of the values only the line style is read. Other mask bits are reported and ignored, and the GC
// is still created with the defaults. A dash_kind of 1 means solid lines, since prepare_line makes
// dashes only for 0.
XGcRec* XCreateGC(XDisplayRec*, XDrawableRec*, unsigned long mask, const XGcValuesRec* values)
{
    XGcRec* gc = (XGcRec*)calloc(1, sizeof(XGcRec));
    if (!gc) x_fatal("Out of memory. (XCreateGC[2]).\n", 0);
    gc->function = X_GX_COPY;
    gc->plane_mask = 15;
    gc->background = 1;
    gc->foreground = 0;
    gc->cap_style = 1;
    gc->graphics_exposures = 1;
    gc->dash_kind = 1;
    if ((mask & X_GC_LINE_STYLE) && values) gc->line_style = values->line_style;
    if (mask & ~(unsigned long)X_GC_LINE_STYLE) fputs("Not implemented GCvalue. (XCreateGC[3]).\n", stderr);
    renew(gc);
    return gc;
}

// Drawables prepared for this GC need no notice: ids count upwards, so a later GC does not match
// the old one. The font belongs to its own record and is left alone.
void XFreeGC(XDisplayRec*, XGcRec* gc)
{
    if (!gc) return;
    if (gc->has_clip && gc->clip_region) DeleteObject(gc->clip_region);
    free(gc->dash_list);
    free(gc);
}

// Changes only the record. The DC follows at the next drawing call, so several setters in a row
// cost a single preparation.
void XSetForeground(XDisplayRec*, XGcRec* gc, int pixel)
{
    gc->foreground = pixel;
    renew(gc);
}

void XSetBackground(XDisplayRec*, XGcRec* gc, int pixel)
{
    gc->background = pixel;
    renew(gc);
}

void XSetFunction(XDisplayRec*, XGcRec* gc, int function)
{
    gc->function = function;
    renew(gc);
}

void XSetGraphicsExposures(XDisplayRec*, XGcRec* gc, int flag)
{
    gc->graphics_exposures = flag;
    renew(gc);
}

// A width above 1 affects more than the pen: in XOR it also switches off the separate end pixel,
// see prepare_raster.
void XSetLineAttributes(XDisplayRec*, XGcRec* gc, int width, int style, int cap, int join)
{
    gc->line_width = width;
    gc->line_style = style;
    gc->cap_style = cap;
    gc->join_style = join;
    renew(gc);
}

// Keeps its own copy, so the caller may release the list. The count is held in one byte, so of 300
// entries only the first 255 are used. With an empty list, or when memory runs out, dash_count
// stays 0 and lines are solid.
void XSetDashes(XDisplayRec*, XGcRec* gc, int offset, const char* list, int count)
{
    gc->dash_offset = offset;
    gc->dash_kind = 0;
    free(gc->dash_list);
    gc->dash_list = nullptr;
    gc->dash_count = 0;
    if (count > 0) {
        gc->dash_list = (uint8_t*)malloc((size_t)count);
        if (!gc->dash_list) {
            fputs("Out of memory. XSetDashes[1]", stderr);
        } else {
            memcpy(gc->dash_list, list, (size_t)count);
            gc->dash_count = (uint8_t)(count > 255 ? 255 : count);
        }
    }
    renew(gc);
}

// Clears the handle as well as deleting it, so that a second call or XFreeGC does not delete the
// region again.
static void drop_clip(XGcRec* gc)
{
    if (gc->clip_region) DeleteObject(gc->clip_region);
    gc->clip_region = nullptr;
    gc->has_clip = 0;
}

// Builds the union of the rectangles in drawable coordinates, with the origin already added: x =
// 5, width 10 and origin 100 cover columns 105 to 114. A count of 0 leaves an empty region, which
// hides all XOR drawing with this GC.
void XSetClipRectangles(XDisplayRec*, XGcRec* gc, int x_origin, int y_origin,
                        const XRectangleRec* rects, int count, int)
{
    drop_clip(gc);
    gc->has_clip = 1;
    gc->clip_x = x_origin;
    gc->clip_y = y_origin;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    bool ok = region != nullptr;
    for (int i = 0; ok && i < count; ++i) {
        int x = rects[i].x + x_origin, y = rects[i].y + y_origin;
        HRGN r = CreateRectRgn(x, y, x + rects[i].width, y + rects[i].height);
        ok = r && CombineRgn(region, region, r, RGN_OR) != ERROR;
        // CombineRgn has copied the shape, so each single region can go at once.
        if (r) DeleteObject(r);
    }
    // After a failure the GC has no clip at all, rather than one covering only some of the
    // rectangles.
    if (!ok) {
        fputs("XSetClipRectangles[1] - Region not created\n", stderr);
        if (region) DeleteObject(region);
        region = nullptr;
        gc->has_clip = 0;
    }
    gc->clip_region = region;
    renew(gc);
}

// Only takes the clip off; the mask drawable is not read.
void XSetClipMask(XDisplayRec*, XGcRec* gc, XDrawableRec*)
{
    drop_clip(gc);
    gc->clip_x = gc->clip_y = 0;
    renew(gc);
}

void XSetFont(XDisplayRec*, XGcRec* gc, HFONT__** font_cell)
{
    gc->font = font_cell;
}

// ------------------------------------------------------------ preparing a DC

static uint32_t fg_colour(const XDrawableRec* d, const XGcRec* gc)
{
    return x_pixel_colour(d, gc->foreground);
}

static uint32_t bg_colour(const XDrawableRec* d, const XGcRec* gc)
{
    return x_pixel_colour(d, gc->background);
}

// The colour an XOR figure is drawn with.  An indexed device XORs cell
// numbers: over a pixel of cell d the figure shows cell fg ^ d, and the
// colour table lays its cells out so that this is the wanted colour over the
// backgrounds it draws on.  A true-colour device XORs RGB values, so the pen
// is chosen to give the same picture over the drawable's background: the
// colour of its background cell XOR the colour of cell fg ^ background.
// Elsewhere it is an RGB XOR with that same pen, still undone by a second
// drawing.
static uint32_t xor_colour(const XDrawableRec* d, const XGcRec* gc)
{
    if (d->palette_device) return fg_colour(d, gc);
    int b = d->background;
    // With background cell 1 white and foreground 2, the wanted colour is cell 2 ^ 1 = 3. If that
    // is red, the pen is 0xFFFFFF ^ 0x0000FF = 0xFFFF00. XORed over white it shows 0x0000FF, red,
    // and a second drawing gives white again. The mask drops the high byte, which is not part of
    // the colour.
    return (x_pixel_colour(d, b) ^ x_pixel_colour(d, gc->foreground ^ b)) & 0x00FFFFFFu;
}

// The new pen is selected first because GDI does not delete an object that is still selected. The
// DC then owns the pen, so the caller must not keep or share it. If the selection fails, old is
// null and nothing is deleted.
static void replace_pen(HDC dc, HPEN pen)
{
    HGDIOBJ old = SelectObject(dc, pen);
    if (old) DeleteObject(old);     // stock objects ignore the delete
}

static void replace_brush(HDC dc, HBRUSH brush)
{
    HGDIOBJ old = SelectObject(dc, brush);
    if (old) DeleteObject(old);
}

// The DC has to be prepared for this version of the GC and for a fitting kind of call. Line setup
// also serves points, because prepare_line runs prepare_raster. The reverse does not hold, since
// point setup selects no pen.
static bool can_reuse(const XDrawableRec* d, const XGcRec* gc, int op)
{
    if (d->cached_gc_id != gc->id) return false;
    int p = gc->prepared_op;
    bool line_state = p == X_OP_ARC || p == X_OP_LINE || p == X_OP_SEGMENTS;
    switch (op) {
    case X_OP_ARC:
    case X_OP_LINE: return line_state;
    case X_OP_POINT: return line_state || p == X_OP_POINT;
    case X_OP_TEXT:
    case X_OP_POLYGON:
    case X_OP_RECTANGLE: return p == op;
    default: return false;          // segments always prepare afresh
    }
}

// Raster operation and end-pixel rule of the line and point calls.  In XOR
// the end pixel is XORed like the rest of the figure (a brush of the XOR
// colour, used by PatBlt), so that drawing it twice restores the picture.
static void prepare_raster(XDrawableRec* d, XGcRec* gc)
{
    if (gc->function == X_GX_COPY) {
        SetROP2(d->dc, R2_COPYPEN);
        d->end_colour = fg_colour(d, gc);
        d->end_mode = X_END_SET;
    } else if (gc->function == X_GX_XOR) {
        SetROP2(d->dc, R2_XORPEN);
        d->end_colour = xor_colour(d, gc);
        // A wide pen's end cap already covers the end point.
        d->end_mode = gc->line_width > 1 ? X_END_NONE : X_END_XOR;
        // Needed even when the end mode is X_END_NONE: XDrawPoint then fills its single pixel with
        // this brush.
        replace_brush(d->dc, CreateSolidBrush(d->end_colour));
    } else {
        // Lines, arcs and points know only copy and XOR. Polygons and rectangles treat any
        // function other than XOR as copy.
        x_fatal("Invalid function\n", 0);
    }
}

static void prepare_line(XDrawableRec* d, XGcRec* gc)
{
    SetBkColor(d->dc, bg_colour(d, gc));
    prepare_raster(d, gc);
    uint32_t colour = gc->function == X_GX_XOR ? xor_colour(d, gc) : fg_colour(d, gc);
    HPEN pen = nullptr;
    if (gc->dash_kind == 0 && gc->dash_count > 0) {
        DWORD style[255];
        // Zero lengths are raised to 1, so a list of 4, 0 is drawn as 4, 1.
        for (int i = 0; i < gc->dash_count; ++i) style[i] = gc->dash_list[i] ? gc->dash_list[i] : 1;
        LOGBRUSH lb = {BS_SOLID, colour, 0};
        pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, gc->line_width > 0 ? gc->line_width : 1, &lb,
                           gc->dash_count, style);
    }
    // Serves plain solid lines and is also the fallback when the system refuses the dash pattern,
    // so the line is still drawn, only solid.
    if (!pen) pen = CreatePen(PS_SOLID, gc->line_width, colour);
    replace_pen(d->dc, pen);
}

// Brings the DC into the state the call needs and records what it was prepared for. The rasteriser
// sync comes before the reuse test, so it also happens when the DC needs no other work.
static void prepare(XDrawableRec* d, XGcRec* gc, int op)
{
    x_raster_sync(d);
    if (can_reuse(d, gc, op)) return;
    HDC dc = d->dc;
    switch (op) {
    case X_OP_ARC:
    case X_OP_LINE:
    case X_OP_SEGMENTS:
        prepare_line(d, gc);
        break;
    case X_OP_POINT:
        prepare_raster(d, gc);
        break;
    case X_OP_TEXT:
        SetBkColor(dc, bg_colour(d, gc));
        if (!gc->font || !*gc->font) x_fatal("Canot found font.\n", 0);
        // The previous font is not deleted, unlike a pen or brush: fonts belong to their font
        // records and may be in use in other DCs.
        SelectObject(dc, *gc->font);
        // Baseline alignment makes the y passed to XDrawString the baseline, as in X. The text
        // does not move the current position.
        SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
        SetTextColor(dc, fg_colour(d, gc));
        break;
    case X_OP_POLYGON: {
        bool x = gc->function == X_GX_XOR;
        uint32_t colour = x ? xor_colour(d, gc) : fg_colour(d, gc);
        SetBkColor(dc, bg_colour(d, gc));
        SetROP2(dc, x ? R2_XORPEN : R2_COPYPEN);
        // GDI draws the outline with the pen and the inside with the brush. Giving both one colour
        // makes the polygon a single solid figure; width 0 means one pixel.
        replace_pen(dc, CreatePen(PS_SOLID, 0, colour));
        replace_brush(dc, CreateSolidBrush(colour));
        break;
    }
    // PatBlt brings its own raster operation, so neither SetROP2 nor a pen is needed. For the same
    // reason can_reuse accepts this setup for rectangles only.
    case X_OP_RECTANGLE:
        // Both modes fill with a pattern blit of a solid brush: PATINVERT
        // covers exactly the pixels that one XOR line per row would.
        replace_brush(dc, CreateSolidBrush(gc->function == X_GX_XOR ? xor_colour(d, gc)
                                                                    : fg_colour(d, gc)));
        break;
    }
    gc->prepared_op = op;
    d->cached_gc_id = gc->id;
}

// A GC's clip rectangles bind only its XOR drawing; all other drawing goes
// unclipped, unless the drawable is confined.
static bool clip_begin(XDrawableRec* d, const XGcRec* gc)
{
    // The GC's region replaces the drawable's confinement for this call; the two are not
    // intersected. GDI works with a copy, so the region stays the property of the GC.
    if (gc->has_clip && gc->function == X_GX_XOR) {
        SelectClipRgn(d->dc, gc->clip_region);
        return true;
    }
    // A null confinement removes whatever clip was left in the DC. The return value tells clip_end
    // whether there is something to take off.
    SelectClipRgn(d->dc, d->confine);
    return d->confine != nullptr;
}

// Leaves the DC with no clip at all, even for a confined drawable. That works because the next
// clip_begin selects the confinement again.
static void clip_end(XDrawableRec* d, bool clipped)
{
    if (clipped) SelectClipRgn(d->dc, nullptr);
}

// Depends on prepare_raster having set end_mode and end_colour and, for XOR, having left the
// matching brush in the DC. With X_END_NONE it draws nothing.
static void end_pixel(XDrawableRec* d, int x, int y)
{
    if (d->end_mode == X_END_SET) SetPixel(d->dc, x, y, d->end_colour);
    else if (d->end_mode == X_END_XOR) PatBlt(d->dc, x, y, 1, 1, PATINVERT);
}

// ------------------------------------------------------------ drawing

// Inside a frame of the rasteriser a polyline (count points, relative after
// the first in mode 1) goes to its band workers as segments, with the end
// point X draws as a segment of one pixel: the pixels of Polyline and the
// end pixel, without waiting for the queue and calling GDI once a figure.
// 0 where the rasteriser does not take the GC (XOR, dashed, wide).
static int raster_polyline(XDrawableRec* d, XGcRec* gc, const XPointRec* points, int count, int mode)
{
    // The count has to be tested before points[0] is read. A result of 0 tells the caller to draw
    // with GDI instead.
    if (!NTRasterInFrame(d) || count <= 0) return 0;
    // Kept between calls to save an allocation per figure, which also means that only one thread
    // at a time may draw through here.
    static std::vector<int32_t> segs;
    // A polyline of count points has count - 1 segments, and the end pixel takes the remaining
    // place.
    segs.resize(4 * (size_t)count);
    int32_t x = points[0].x, y = points[0].y;
    int32_t* s = segs.data();
    for (int i = 1; i < count; ++i) {
        int32_t nx = points[i].x + (mode == 1 ? x : 0), ny = points[i].y + (mode == 1 ? y : 0);
        s[0] = x, s[1] = y, s[2] = nx, s[3] = ny;
        s += 4;
        x = nx;
        y = ny;
    }
    // In mode 1 the points (10,10), (5,0), (0,5) become (10,10)-(15,10), (15,10)-(15,15) and, for
    // the end pixel, (15,15)-(16,15). A single point gives only this last segment, which is how
    // XDrawPoint gets its pixel.
    s[0] = x, s[1] = y, s[2] = x + 1, s[3] = y;
    return NTRasterSegments(d, gc, segs.data(), count);
}

void XDrawLine(XDisplayRec*, XDrawableRec* d, XGcRec* gc, int x1, int y1, int x2, int y2)
{
    const XPointRec pts[2] = {{(int16_t)x1, (int16_t)y1}, {(int16_t)x2, (int16_t)y2}};
    // The rasteriser path takes 16-bit points, so it is used only if the casts lost nothing. An x
    // of 40000 would turn into -25536; such a line goes to GDI with its full coordinates.
    if (x1 == pts[0].x && y1 == pts[0].y && x2 == pts[1].x && y2 == pts[1].y && raster_polyline(d, gc, pts, 2, 0))
        return;
    prepare(d, gc, X_OP_LINE);
    bool c = clip_begin(d, gc);
    POINT p[2] = {{x1, y1}, {x2, y2}};
    Polyline(d->dc, p, 2);
    // GDI stops one pixel short of the last point, while X draws it.
    end_pixel(d, x2, y2);
    clip_end(d, c);
}

// X points widened to the system's, relative ones (mode 1) made absolute.
static POINT* widen_points(const XPointRec* points, int count, int mode, const char* fault)
{
    // The caller frees the array. The count must be positive, which both callers check beforehand.
    POINT* p = (POINT*)malloc(sizeof(POINT) * (size_t)count);
    if (!p) x_fatal(fault, 0);
    for (int i = 0; i < count; ++i) {
        p[i].x = points[i].x;
        p[i].y = points[i].y;
        // The previous point is already absolute, so a single forward pass adds up the offsets.
        // The first point is absolute in either mode.
        if (mode == 1 && i > 0) {
            p[i].x += p[i - 1].x;
            p[i].y += p[i - 1].y;
        }
    }
    return p;
}

void XDrawLines(XDisplayRec*, XDrawableRec* d, XGcRec* gc, const XPointRec* points, int count,
                int mode)
{
    // Also protects p[count - 1] below from an empty list.
    if (count <= 0 || raster_polyline(d, gc, points, count, mode)) return;
    prepare(d, gc, X_OP_LINE);
    POINT* p = widen_points(points, count, mode, "Out of memory. (XDrawLines[6])\n");
    bool c = clip_begin(d, gc);
    Polyline(d->dc, p, count);
    // For a list of one point Polyline draws nothing, and this call alone produces the dot.
    end_pixel(d, p[count - 1].x, p[count - 1].y);
    clip_end(d, c);
    free(p);
}

// Each segment is a figure of its own and gets its own end pixel. In XOR a point shared by two
// segments is therefore inverted twice and shows the background again.
void XDrawSegments(XDisplayRec*, XDrawableRec* d, XGcRec* gc, const XSegmentRec* segments,
                   int count)
{
    prepare(d, gc, X_OP_SEGMENTS);
    bool c = clip_begin(d, gc);
    for (int i = 0; i < count; ++i) {
        POINT p[2] = {{segments[i].x1, segments[i].y1}, {segments[i].x2, segments[i].y2}};
        Polyline(d->dc, p, 2);
        end_pixel(d, p[1].x, p[1].y);
    }
    clip_end(d, c);
}

void XDrawPoint(XDisplayRec*, XDrawableRec* d, XGcRec* gc, int x, int y)
{
    const XPointRec pt = {(int16_t)x, (int16_t)y};
    if (x == pt.x && y == pt.y && raster_polyline(d, gc, &pt, 1, 0)) return;
    prepare(d, gc, X_OP_POINT);
    bool c = clip_begin(d, gc);
    // A wide XOR pen has switched the end pixel off because its cap covers the line's end. A point
    // has no line, so it is drawn here regardless.
    if (d->end_mode == X_END_NONE) PatBlt(d->dc, x, y, 1, 1, PATINVERT);
    else end_pixel(d, x, y);
    clip_end(d, c);
}

// Angles are in 1/64 degree, counted counter-clockwise from three o'clock. The second is an
// extent, not an end angle.
void XDrawArc(XDisplayRec*, XDrawableRec* d, XGcRec* gc, int x, int y, int width, int height,
              int angle1, int angle2)
{
    prepare(d, gc, X_OP_ARC);
    // X's extent runs clockwise when negative: the same pixels as the
    // counter-clockwise arc from its far end.
    if (angle2 < 0) {
        // A start of 5760 (90 degrees) with an extent of -1920 becomes a start of 3840 and an
        // extent of 1920: the same span, from 60 to 90 degrees.
        angle1 += angle2;
        angle2 = -angle2;
    }
    const double k = 0.0002727076956241137;   // pi / 11520: 1/64 degree to radians
    int cx = x + (width + 1) / 2, cy = y + (height + 1) / 2;
    double a1 = angle1 * k, a2 = (angle1 + angle2) * k;
    // Arc needs only the directions of its ends, not points on the curve. Points 1000 pixels out
    // keep the rounding to whole pixels from turning those directions noticeably. The sine is
    // subtracted because y grows downwards.
    int xs = (int)lround(cx + 1000 * cos(a1)), ys = (int)lround(cy - 1000 * sin(a1));
    int xe = (int)lround(cx + 1000 * cos(a2)), ye = (int)lround(cy - 1000 * sin(a2));
    bool c = clip_begin(d, gc);
    SetArcDirection(d->dc, AD_COUNTERCLOCKWISE);
    // GDI leaves out the right and bottom edge of the box, whereas an X arc of width 10 spans 11
    // pixels, hence the + 1. A full circle of 23040 ends where it starts, which Arc draws as a
    // complete ellipse.
    Arc(d->dc, x, y, x + width + 1, y + height + 1, xs, ys, xe, ye);
    clip_end(d, c);
}

// Writes to the caller's buffer: zero bytes within the length are turned into spaces for good. The
// text must therefore be writable, and a string constant will not do.
void XDrawString(XDisplayRec*, XDrawableRec* d, XGcRec* gc, int x, int y, char* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (text[i] == '\0') text[i] = ' ';
    prepare(d, gc, X_OP_TEXT);
    bool c = clip_begin(d, gc);
    TextOutA(d->dc, x, y, text, length);
    clip_end(d, c);
}

void XFillPolygon(XDisplayRec*, XDrawableRec* d, XGcRec* gc, const XPointRec* points, int count,
                  int, int mode)
{
    // Tested before anything is allocated, since widen_points needs at least one point.
    if (count <= 0) return;
    prepare(d, gc, X_OP_POLYGON);
    POINT* p = widen_points(points, count, mode, "Out of memory. (XFillPolygon[1]).\n");
    bool c = clip_begin(d, gc);
    // With the alternate rule, areas enclosed an even number of times stay empty, so a figure that
    // crosses itself can have holes. Polygon closes the outline by itself.
    SetPolyFillMode(d->dc, ALTERNATE);
    Polygon(d->dc, p, count);
    clip_end(d, c);
    free(p);
}

void XFillRectangle(XDisplayRec*, XDrawableRec* d, XGcRec* gc, int x, int y, int width, int height)
{
    prepare(d, gc, X_OP_RECTANGLE);
    // PatBlt accepts negative sizes and would fill to the left or upwards, so they are turned away
    // here. The DC has been prepared by then, which does no harm to later calls.
    if (width <= 0 || height <= 0) return;
    bool c = clip_begin(d, gc);
    PatBlt(d->dc, x, y, width, height, gc->function == X_GX_XOR ? PATINVERT : PATCOPY);
    clip_end(d, c);
}

// Client size of a window, or the bitmap size of a pixmap.
static void drawable_size(const XDrawableRec* d, int* width, int* height)
{
    *width = *height = 0;
    // The size stays 0 x 0 if the query fails. A window's client rectangle starts at (0, 0), so
    // its right and bottom are the size.
    if (d->is_pixmap) {
        BITMAP bm = {};
        if (d->bitmap && GetObjectA(d->bitmap, sizeof bm, &bm)) {
            *width = bm.bmWidth;
            *height = bm.bmHeight;
        }
    } else {
        RECT r = {};
        if (GetClientRect(d->hwnd, &r)) {
            *width = r.right;
            *height = r.bottom;
        }
    }
}

void XClearArea(XDisplayRec*, XDrawableRec* window, int x, int y, int width, int height, int)
{
    x_raster_sync(window);
    int cw, ch;
    drawable_size(window, &cw, &ch);
    // A zero means the full client size, not the part that remains to the right of x. With x = 50
    // in a window 120 wide the rectangle ends at 170, and GDI cuts it off at the edge.
    if (width == 0) width = cw;
    if (height == 0) height = ch;
    // Clearing ignores any confinement. The clip stays off until the next drawing call selects it
    // again.
    SelectClipRgn(window->dc, nullptr);
    HBRUSH brush = CreateSolidBrush(x_pixel_colour(window, window->background));
    RECT r = {x, y, x + width, y + height};
    // FillRect takes the brush as an argument and leaves the selected one in place, so the GC
    // cache stays valid and the brush can be deleted right away.
    FillRect(window->dc, &r, brush);
    DeleteObject(brush);
}

void XClearWindow(XDisplayRec* display, XDrawableRec* window)
{
    XClearArea(display, window, 0, 0, 0, 0, 0);
}

// The GC is not used: the copy is always plain, without its clip or function. Both DCs lose their
// clip, but their pens, brushes and colours stay, so the cached preparation still holds.
void XCopyArea(XDisplayRec*, XDrawableRec* src, XDrawableRec* dst, XGcRec*, int src_x, int src_y,
               int width, int height, int dst_x, int dst_y)
{
    x_raster_sync(src);
    x_raster_sync(dst);
    SelectClipRgn(src->dc, nullptr);
    SelectClipRgn(dst->dc, nullptr);
    BitBlt(dst->dc, dst_x, dst_y, width, height, src->dc, src_x, src_y, SRCCOPY);
}

void XCopyPlane(XDisplayRec*, XDrawableRec* src, XDrawableRec* dst, XGcRec* gc, int src_x,
                int src_y, int width, int height, int dst_x, int dst_y, unsigned long)
{
    x_raster_sync(dst);
    SelectClipRgn(src->dc, nullptr);
    SelectClipRgn(dst->dc, nullptr);
    // A 1-bit source: its black bits (pixels drawn with a non-zero value)
    // take the text colour, its white bits the background colour.
    SetTextColor(dst->dc, fg_colour(dst, gc));
    SetBkColor(dst->dc, bg_colour(dst, gc));
    BitBlt(dst->dc, dst_x, dst_y, width, height, src->dc, src_x, src_y, SRCCOPY);
    gc->prepared_op = X_OP_NONE;
    // The destination's colours are no longer those of any prepared GC.
    dst->cached_gc_id = 0;
}

// The text is always empty and the length 0; the key is reported only as the symbol in word 5 of
// the event. The buffer and the symbol pointer may both be null.
int XLookupString(XEventRec* event, char* buffer, int size, intptr_t* keysym, void*)
{
    if (buffer && size > 0) buffer[0] = '\0';
    if (keysym) *keysym = event->word[5];
    return 0;
}

// ------------------------------------------------------------ Windows extensions

static HDC poly_dc;     // kept by NTSetPolyGC for NTPolyPolyline

// Prepares the DC once for a series of NTPolyPolyline calls. The clip is left in place on purpose,
// as those calls set none. Other drawing on the same drawable may change the pen or the clip, so
// call this again before going on with the series.
void NTSetPolyGC(XDrawableRec* d, XGcRec* gc)
{
    x_raster_sync(d);
    gc->prepared_op = X_OP_NONE;
    // prepare_line replaces the pen without recording it, so the cache has to forget the DC's
    // earlier state.
    d->cached_gc_id = 0;
    poly_dc = d->dc;
    prepare_line(d, gc);
    clip_begin(d, gc);
}

// Limits later unclipped drawing to the union of the rectangles. A negative count lifts the limit,
// whereas a count of 0 sets an empty region and hides that drawing altogether. GDI keeps a copy of
// a selected region, so the old handle can be deleted before the new one is selected.
void NTConfineDrawable(XDrawableRec* d, const XRectangleRec* rects, int count)
{
    if (!d) return;
    x_raster_sync(d);
    if (d->confine) DeleteObject(d->confine);
    d->confine = nullptr;
    if (count >= 0) {
        d->confine = CreateRectRgn(0, 0, 0, 0);
        for (int i = 0; d->confine && i < count; ++i) {
            HRGN r = CreateRectRgn(rects[i].x, rects[i].y, rects[i].x + rects[i].width, rects[i].y + rects[i].height);
            if (r) CombineRgn(d->confine, d->confine, r, RGN_OR), DeleteObject(r);
        }
    }
    SelectClipRgn(d->dc, d->confine);
}

void NTPolyPolyline(const int32_t* points, const uint32_t* counts, int count)
{
    // There is no DC before the first NTSetPolyGC, nor after its pixmap has been freed; the call
    // then does nothing.
    if (!poly_dc || count <= 0) return;
    // The counts give the number of points in each polyline, laid end to end in one array. No end
    // pixels are added here, so each polyline stops one pixel before its last point.
    PolyPolyline(poly_dc, (const POINT*)points, (const DWORD*)counts, (DWORD)count);
}

void NTFillRectRGB(XDrawableRec* d, int x, int y, int width, int height, int red, int green, int blue)
{
    x_raster_sync(d);
    // The brush selected below belongs to no GC. Without this a later rectangle could take the DC
    // as prepared and fill with the wrong colour.
    d->cached_gc_id = 0;
    SetROP2(d->dc, R2_COPYPEN);
    // Only the low 8 bits of each part count. Red 10, green 20, blue 30 gives 0x021E140A, a colour
    // that does not pass through the colormap.
    uint32_t colour = 0x02000000u | (uint32_t)(blue & 0xFF) << 16 | (uint32_t)(green & 0xFF) << 8 |
                      (uint32_t)(red & 0xFF);
    replace_brush(d->dc, CreateSolidBrush(colour));
    PatBlt(d->dc, x, y, width, height, PATCOPY);
}

// ------------------------------------------------------------ fonts

XFontRec* XLoadQueryFont(XDisplayRec*, const char* spec)
{
    // Fields that the description leaves out keep these values: "1 20 10" gives height 20, width
    // 10 and the default weight 1, which is semi-bold.
    int kind = 1, height = 18, width = 9, weight = 1, spare = 0;
    sscanf(spec ? spec : "", "%d %d %d %d %d", &kind, &height, &width, &weight, &spare);
    int w = weight == 0 ? FW_NORMAL : weight == 1 ? FW_SEMIBOLD : FW_BOLD;
    // Any other kind gets one fixed small font, whatever size and weight were read.
    if (kind != 1) {
        height = 13;
        width = 6;
        w = FW_NORMAL;
    }
    HFONT font = CreateFontA(height, width, 0, 0, w, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_CHARACTER_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             FIXED_PITCH, nullptr);
    if (!font) {
        fputs("Canot create font. (XLoadQueryFont[5]).\n", stderr);
        win_log_last_error();
        fputs("- Unknown font. (XLoadQueryFont[2]).\n", stderr);
        return nullptr;
    }
    // A temporary DC, needed only because text metrics can be read solely from a font selected
    // into one.
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!dc) {
        fputs("Canot get ScreenDC.\n", stderr);
        fputs("Canot create font. (XLoadQueryFont[5]).\n", stderr);
        DeleteObject(font);
        return nullptr;
    }
    TEXTMETRICA tm = {};
    HGDIOBJ old = SelectObject(dc, font);
    const char* fault = nullptr;
    if (!old) fault = "Canot select font.\nCanot create font. (XLoadQueryFont[6]).\n";
    else if (!GetTextMetricsA(dc, &tm)) fault = "Canot get metrics.\nCanot create font. (XLoadQueryFont[7]).\n";
    // The font has to leave the DC before either is deleted, so this comes before the error check
    // as well.
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    if (fault) {
        fputs(fault, stderr);
        DeleteObject(font);
        return nullptr;
    }
    XFontRec* f = (XFontRec*)calloc(1, sizeof(XFontRec));
    if (!f) {
        fputs("Out of memory. (XLoadQueryFont[1]).\n", stderr);
        DeleteObject(font);
        return nullptr;
    }
    // The handle lives in a cell of its own because a GC stores the cell's address, and prepare
    // reads the font through it at each text setup.
    f->handle_cell = (HFONT*)malloc(sizeof(HFONT));
    if (!f->handle_cell) x_fatal("Out of memory. (XLoadQueryFont[4]).\n", 0);
    *f->handle_cell = font;
    f->avg_width = (int16_t)tm.tmAveCharWidth;
    f->ascent = (int16_t)tm.tmAscent;
    f->descent = (int16_t)tm.tmDescent;
    return f;
}

// Frees the cell along with the font. A GC still pointing to it must be given another font before
// it draws text again.
void XUnloadFont(XDisplayRec*, HFONT__** font_cell)
{
    if (!font_cell) return;
    if (*font_cell && !DeleteObject(*font_cell)) x_fatal("Canot release font. (XUnloadFont[1])\n", 0);
    free(font_cell);
}

// ------------------------------------------------------------ pixmaps

// A raster pixmap's bitmap: 32 bits a pixel, rows top-down, its pixels in
// p->bits; null on an indexed display.
static HBITMAP raster_bitmap(XDrawableRec* p, HDC ref, int width, int height)
{
    // An indexed device needs pixels that are cell numbers, which 32-bit RGB cannot hold. The
    // caller then falls back to an ordinary compatible bitmap.
    if (GetDeviceCaps(ref, RASTERCAPS) & RC_PALETTE) return nullptr;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top row, so that y counts downwards in the memory as it
    // does in drawing.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(ref, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!b || !bits) {
        if (b) DeleteObject(b);
        return nullptr;
    }
    // The memory belongs to the bitmap and disappears with it. The pointer is set only on success,
    // so it stays null for pixmaps without direct pixel access.
    p->bits = (uint32_t*)bits;
    p->bits_width = width;
    p->bits_height = height;
    return b;
}

// Shared by the three public creators, which differ in depth, raster flag and the texts for each
// failing step. Failures end the program, so the result is not null.
static XDrawableRec* create_pixmap(XDrawableRec* drawable, int width, int height, int depth,
                                   const char* const faults[7], bool raster = false)
{
    XDrawableRec* p = (XDrawableRec*)calloc(1, sizeof(XDrawableRec));
    if (!p) x_fatal(faults[0], 0);
    p->is_pixmap = 1;
    // The background decides both what clearing paints and which pen colour XOR uses, so it is
    // taken over from the drawable.
    p->background = drawable ? drawable->background : 0;
    if (depth == 1) {
        p->bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    } else {
        p->colormap = nullptr;
        // The bitmap has to match the drawable or the screen. The pixmap's own new DC would not do
        // as reference: a fresh memory DC holds a 1-bit bitmap, and a compatible one would be
        // monochrome too.
        HDC ref = drawable ? drawable->dc : nullptr;
        HDC screen = ref ? nullptr : GetDC(nullptr);
        if (raster) p->bitmap = raster_bitmap(p, ref ? ref : screen, width, height);
        // Also reached when the raster bitmap could not be made; drawing then still works through
        // GDI.
        if (!p->bitmap) p->bitmap = CreateCompatibleBitmap(ref ? ref : screen, width, height);
        if (screen) ReleaseDC(nullptr, screen);
    }
    if (!p->bitmap) x_fatal(faults[1], 0);
    HDC display_dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!display_dc) {
        fputs("Canot get ScreenDC.\n", stderr);
        x_fatal(faults[2], 0);
    }
    p->dc = CreateCompatibleDC(display_dc);
    if (!p->dc) {
        fputs("Canot get pixmap DC.\n", stderr);
        x_fatal(faults[3], 0);
    }
    if (!DeleteDC(display_dc)) {
        fputs("Canot free ScreenDC.\n", stderr);
        x_fatal(faults[4], 0);
    }
    if (!SelectObject(p->dc, p->bitmap)) {
        fputs("Canot select pixmap into DC.\n", stderr);
        x_fatal(faults[5], 0);
    }
    p->palette_device = (GetDeviceCaps(p->dc, RASTERCAPS) & RC_PALETTE) != 0;
    p->cached_gc_id = 0;
    // Has to come after palette_device is set, because XSetWindowColormap reads it to decide on
    // selecting the palette. It returns early for pixmaps, before the steps that need a window.
    if (depth > 1 && drawable && drawable->colormap)
        XSetWindowColormap(nullptr, p, drawable->colormap);
    return p;
}

XDrawableRec* XCreatePixmap(XDisplayRec*, XDrawableRec* drawable, int width, int height, int depth)
{
    static const char* const faults[7] = {
        "Out of memory. (XCreatePixmap[3]).\n",       "Canot create bitmap. (XCreatePixmap[5]).\n",
        "Canot create bitmap. (XCreatePixmap[6]).\n", "Canot create bitmap. (XCreatePixmap[7]).\n",
        "Canot create bitmap. (XCreatePixmap[8]).\n", "Canot create bitmap. (XCreatePixmap[9]).\n",
        nullptr};
    return create_pixmap(drawable, width, height, depth, faults);
}

XDrawableRec* NTCreateRasterPixmap(XDisplayRec*, XDrawableRec* drawable, int width, int height)
{
    static const char* const faults[7] = {
        "Out of memory. (NTCreateRasterPixmap[3]).\n",       "Canot create bitmap. (NTCreateRasterPixmap[5]).\n",
        "Canot create bitmap. (NTCreateRasterPixmap[6]).\n", "Canot create bitmap. (NTCreateRasterPixmap[7]).\n",
        "Canot create bitmap. (NTCreateRasterPixmap[8]).\n", "Canot create bitmap. (NTCreateRasterPixmap[9]).\n",
        nullptr};
    return create_pixmap(drawable, width, height, 32, faults, true);
}

XDrawableRec* XCreateBitmapFromData(XDisplayRec*, XDrawableRec* drawable, const char*, int width,
                                    int height)
{
    static const char* const faults[7] = {
        "Out of memory. (XCreateBitmapFromData[3]).\n",
        "Canot create bitmap. (XCreateBitmapFromData[5]).\n",
        "Canot create bitmap. (XCreateBitmapFromData[6]).\n",
        "Canot create bitmap. (XCreateBitmapFromData[7]).\n",
        "Canot create bitmap. (XCreateBitmapFromData[8]).\n",
        "Canot create bitmap. (XCreateBitmapFromData[9]).\n",
        nullptr};
    return create_pixmap(drawable, width, height, 1, faults);
}

// The order matters: the rasteriser is ended, pen and brush are taken out, then the DC goes and
// the bitmap last. No drawing call may use the pixmap afterwards.
void XFreePixmap(XDisplayRec*, XDrawableRec* pixmap)
{
    if (!pixmap) return;
    NTRasterEnd(pixmap);
    // Otherwise a later NTPolyPolyline would draw with the handle of a deleted DC.
    if (poly_dc == pixmap->dc) poly_dc = nullptr;
    // The pens and brushes the GC cache left in the DC go with it.
    HGDIOBJ pen = SelectObject(pixmap->dc, GetStockObject(BLACK_PEN));
    HGDIOBJ brush = SelectObject(pixmap->dc, GetStockObject(WHITE_BRUSH));
    if (!DeleteDC(pixmap->dc)) x_fatal("Canot release DC. (XFreePixmap[5])\n", 0);
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
    // The bitmap was selected into the DC until DeleteDC, and GDI does not delete a selected
    // bitmap.
    if (!DeleteObject(pixmap->bitmap)) {
        char line[80];
        snprintf(line, sizeof line, "-- Canot delete pixmap(%llu). (XFreePixmap[3])\n",
                 (unsigned long long)(uintptr_t)pixmap);
        x_fatal(line, 0);
    }
    free(pixmap);
}
