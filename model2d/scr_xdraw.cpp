/*
 * Passes drawing requests and context settings to the windowing layer through one bound display,
 * drawable and set of graphics contexts. Figures look up their context with gc_of, which drops
 * output while figures are off or nothing is bound; setters use gc_exact, which accepts no
 * substitute. Arcs and segment batches are offered to the NTRaster calls first and fall back to
 * ordinary drawing when these return 0. scr_x_bind has to run before figures can appear.
 */
#include "model2d/scr_xdraw.h"

#include "ui/xlayer/xlayer.h"

XDisplayRec* scr_x_display;
XDrawableRec* scr_x_drawable;
XGcRec* scr_x_gcs[SCR_GC_COUNT];
ScrXStats scr_x_stats;
XGcRec* scr_x_pair_gcs[2];
XGcRec* scr_x_colour_gcs[SCR_X_BY_COLOUR];
XGcRec* scr_x_shade_gcs[SCR_X_SHADES];
uint8_t scr_x_figures_off;

enum { SEG_COUNTS_MAX = 1024 };
// Every polyline of a batch is one segment.
static uint32_t seg_counts[SEG_COUNTS_MAX];

// Copies the context pointers, so the caller's array need not outlive the call, but the contexts
// themselves must. An entry may be null.
void scr_x_bind(XDisplayRec* display, XDrawableRec* drawable, XGcRec* const gcs[SCR_GC_COUNT])
{
    scr_x_display = display;
    scr_x_drawable = drawable;
    for (int i = 0; i < SCR_GC_COUNT; i++) scr_x_gcs[i] = gcs[i];
    // The table is filled on the first bind only; its first element tells whether that has
    // happened.
    if (seg_counts[0] != 2)
        for (uint32_t& c : seg_counts) c = 2;
}

// Output before the windowing layer bound a drawable is dropped.
static XGcRec* gc_of(int gc)
{
    if (!scr_x_drawable || scr_x_figures_off || gc < 0 || gc >= SCR_GC_COUNT) return nullptr;
    // A context that was not supplied is replaced by the solid one, so the figure still appears,
    // though undashed.
    return scr_x_gcs[gc] ? scr_x_gcs[gc] : scr_x_gcs[SCR_GC_SOLID];
}

// Setters change only the context named: a missing dashed context must not
// turn the solid one dashed.
static XGcRec* gc_exact(int gc)
{
    // Unlike gc_of this ignores scr_x_figures_off, so colours and dashes stay up to date while
    // figures are off.
    return scr_x_drawable && gc >= 0 && gc < SCR_GC_COUNT ? scr_x_gcs[gc] : nullptr;
}

void scr_x_point(int gc, int32_t x, int32_t y)
{
    // Here and in the calls below the counter counts requests, including those dropped for want of
    // a context.
    scr_x_stats.points++;
    if (XGcRec* g = gc_of(gc)) XDrawPoint(scr_x_display, scr_x_drawable, g, x, y);
}

void scr_x_line(int gc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    scr_x_stats.lines++;
    if (XGcRec* g = gc_of(gc)) XDrawLine(scr_x_display, scr_x_drawable, g, x0, y0, x1, y1);
}

void scr_x_lines(int gc, const int16_t (*pts)[2], int n)
{
    scr_x_stats.polylines++;
    // The pairs are read in place as X points; the final 0 means that they are absolute, not
    // relative to the point before.
    if (XGcRec* g = gc_of(gc))
        XDrawLines(scr_x_display, scr_x_drawable, g, reinterpret_cast<const XPointRec*>(pts), n, 0);
}

void scr_x_arc(int gc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t a1, int32_t a2)
{
    scr_x_stats.arcs++;
    XGcRec* g = gc_of(gc);
    if (g && !NTRasterArc(scr_x_drawable, g, x, y, w, h, a1, a2))
        XDrawArc(scr_x_display, scr_x_drawable, g, x, y, w, h, a1, a2);
}

// Draws n separate segments of four values each: x0, y0, x1, y1. What the raster does not take
// goes out in pieces no longer than seg_counts, so 2500 segments become 1024, 1024 and 452.
static void poly_segments(XGcRec* g, const int32_t* segs, int n)
{
    scr_x_stats.poly_batches++;
    scr_x_stats.batch_segments += n;
    if (!g || !scr_x_drawable || n <= 0) return;
    if (NTRasterSegments(scr_x_drawable, g, segs, n)) return;
    NTSetPolyGC(scr_x_drawable, g);
    for (int done = 0; done < n; done += SEG_COUNTS_MAX) {
        int k = n - done < SEG_COUNTS_MAX ? n - done : SEG_COUNTS_MAX;
        NTPolyPolyline(segs + 4 * done, seg_counts, k);
    }
}

void scr_x_segments(int gc, const int32_t* segs, int n) { poly_segments(gc_of(gc), segs, n); }

// Returns 0 when there is no context to draw with; width and height are then left unset.
int scr_x_bands(int* width, int* height)
{
    XGcRec* g = gc_of(SCR_GC_SOLID);
    return g ? NTRasterBands(scr_x_drawable, g, width, height) : 0;
}

// A result of 0 can also mean that there is no context, not just a colour of that value.
uint32_t scr_x_sink_colour_now()
{
    XGcRec* g = gc_of(SCR_GC_SOLID);
    return g && scr_x_drawable ? NTRasterColour(scr_x_drawable, g) : 0;
}

// Returns 0 without calling fn when no context is available, so a caller can tell that nothing was
// drawn.
int scr_x_draw_bands(int count, void (*fn)(const void*, int, NTRasterSink*), const void* ctx, NTRasterPicture* into)
{
    XGcRec* g = gc_of(SCR_GC_SOLID);
    return g && NTRasterDrawBands(scr_x_drawable, g, count, fn, ctx, into);
}

NTRasterPicture* scr_x_picture_new() { return NTRasterPictureNew(); }

int scr_x_lay_picture(int count, const NTRasterPicture* picture)
{
    XGcRec* g = gc_of(SCR_GC_SOLID);
    return g && NTRasterLayPicture(scr_x_drawable, g, count, picture);
}

void scr_x_stamp_segments(NTRasterSink* sink, uint32_t* stamps, const NTRasterStamped* segments, int n)
{
    NTRasterStampSegments(sink, stamps, segments, n);
}

void scr_x_stamp_arc(NTRasterSink* sink, uint32_t* stamps, int32_t x, int32_t y, int32_t w, int32_t h, int32_t a1,
                     int32_t a2, uint32_t stamp)
{
    NTRasterStampArc(sink, stamps, x, y, w, h, a1, a2, stamp);
}

void scr_x_lay_stamps(NTRasterSink* sink, const uint32_t* stamps, const uint32_t* colours)
{
    NTRasterLayStamps(sink, stamps, colours);
}

int scr_x_lines_banded() { return NTRasterInFrame(scr_x_drawable); }

// No context is looked up, so jobs are handed on even while figures are off.
void scr_x_jobs(int count, void (*job)(void*, int), void* ctx) { NTRasterJobs(count, job, ctx); }

// Picks from the separate context tables for pairs, colours and shades. An unknown kind or an
// index out of range leaves the context null, and poly_segments then counts the batch but draws
// nothing.
void scr_x_segments_3d(int kind, int index, const int32_t* segs, int n)
{
    XGcRec* g = nullptr;
    if (kind == SCR_X_PAIR && index >= 0 && index < 2) g = scr_x_pair_gcs[index];
    else if (kind == SCR_X_COLOUR && index >= 0 && index < SCR_X_BY_COLOUR) g = scr_x_colour_gcs[index];
    else if (kind == SCR_X_SHADE && index >= 0 && index < SCR_X_SHADES) g = scr_x_shade_gcs[index];
    poly_segments(g, segs, n);
}

void scr_x_set_foreground(int gc, int32_t pixel)
{
    if (XGcRec* g = gc_exact(gc)) XSetForeground(scr_x_display, g, pixel);
}

void scr_x_set_function(int gc, int function)
{
    if (XGcRec* g = gc_exact(gc)) XSetFunction(scr_x_display, g, function);
}

void scr_x_set_dashes(int gc, const char* list, int n)
{
    // The 0 is the dash offset: the pattern starts at its first element.
    if (XGcRec* g = gc_exact(gc)) XSetDashes(scr_x_display, g, 0, list, n);
}

void scr_x_set_line_attributes(int gc, int width, int style, int cap, int join)
{
    if (XGcRec* g = gc_exact(gc)) XSetLineAttributes(scr_x_display, g, width, style, cap, join);
}

void scr_x_bell(int volume)
{
    // The bell needs only the display, so it sounds without a drawable.
    if (scr_x_display) XBell(scr_x_display, volume);
}
