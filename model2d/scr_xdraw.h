// The screen end of 2D output: the few X-style calls the display pipeline
// makes, on the drawable and graphics contexts of the drawing area.  All of
// the pipeline's windowing-layer calls go through here.
#pragma once
#include <cstdint>

enum ScrGc {
    SCR_GC_SOLID,      // scr_gc
    SCR_GC_DASH,       // scr_gc_dash (native dashes only)
    SCR_GC_ARC_DASH,   // scr_gc_arc_dash (native dashes only)
    SCR_GC_LABEL,      // scr_gc_label
    SCR_GC_COLOUR1,    // the colour-1 context of scr_gc_by_colour
    SCR_GC_COUNT
};

struct XDisplayRec;
struct XDrawableRec;
struct XGcRec;

// Where screen output goes: the display, the drawing area's drawable (the
// back buffer, a dialog canvas or an off-screen pixmap) and the contexts of
// 2D output, given by the windowing layer when it makes its screen contexts.
extern XDisplayRec* scr_x_display;
extern XDrawableRec* scr_x_drawable;
extern XGcRec* scr_x_gcs[SCR_GC_COUNT];
void scr_x_bind(XDisplayRec* display, XDrawableRec* drawable, XGcRec* const gcs[SCR_GC_COUNT]);
// While set, figures (points, lines, arcs, segments) are dropped and only
// the contexts follow the pen: a drawing read records its pixel caches
// without drawing, and its picture comes from them in one redraw.
extern uint8_t scr_x_figures_off;

// Contexts of the 3D view's batches: the two of the single-context batch,
// the 20 per-colour contexts (scr_gc_by_colour) and the 256 shade contexts of
// the span batch.  Null entries draw nothing.
enum { SCR_X_BY_COLOUR = 20, SCR_X_SHADES = 256 };
extern XGcRec* scr_x_pair_gcs[2];
extern XGcRec* scr_x_colour_gcs[SCR_X_BY_COLOUR];
extern XGcRec* scr_x_shade_gcs[SCR_X_SHADES];

// Figures of the solid context sorted into bands of the raster frame the
// drawable is in (see NTRasterDrawBands): the number of bands to draw, 0
// where there are no band workers or the rasteriser does not take the context; the
// context's current colour as a band sink takes it; count bands drawn by
// fn, done on return, into a picture kept for later frames where one is
// given; such a picture laid again; what fn hands its sink: stamped figures
// drawn into the caller's picture of stamps, then laid as pixels of the pens'
// colours (see NTRasterStampSegments).
struct NTRasterSink;
int scr_x_bands(int* width, int* height);
uint32_t scr_x_sink_colour_now();
struct NTRasterPicture;
int scr_x_draw_bands(int count, void (*fn)(const void* ctx, int band, NTRasterSink* sink), const void* ctx,
                     NTRasterPicture* into);
NTRasterPicture* scr_x_picture_new();
int scr_x_lay_picture(int count, const NTRasterPicture* picture);
struct NTRasterStamped;   // stamped figures of a band, as NTRasterStampSegments and its kin take them
void scr_x_stamp_segments(NTRasterSink* sink, uint32_t* stamps, const NTRasterStamped* segments, int n);
void scr_x_stamp_arc(NTRasterSink* sink, uint32_t* stamps, int32_t x, int32_t y, int32_t w, int32_t h, int32_t a1,
                     int32_t a2, uint32_t stamp);
void scr_x_lay_stamps(NTRasterSink* sink, const uint32_t* stamps, const uint32_t* colours);
int scr_x_lines_banded();   // points and lines go to the frame's rasteriser
void scr_x_jobs(int count, void (*job)(void* ctx, int index), void* ctx);

// Calls issued, for the batching and flushing tests and the benchmark.
struct ScrXStats {
    int64_t lines, polylines, points, arcs, poly_batches, batch_segments;
    int64_t banded;   // of the poly batches, lists the bands of a frame drew from the walk on the band workers
};
extern ScrXStats scr_x_stats;

void scr_x_point(int gc, int32_t x, int32_t y);
void scr_x_line(int gc, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void scr_x_lines(int gc, const int16_t (*pts)[2], int n);
void scr_x_arc(int gc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t a1, int32_t a2);
// n segments of four int32 (x0, y0, x1, y1) in one poly-polyline call.
void scr_x_segments(int gc, const int32_t* segs, int n);
// The same into one of the 3D contexts (kind 0 pair, 1 by colour, 2 shade).
enum { SCR_X_PAIR, SCR_X_COLOUR, SCR_X_SHADE };
void scr_x_segments_3d(int kind, int index, const int32_t* segs, int n);
void scr_x_set_foreground(int gc, int32_t pixel);
void scr_x_set_function(int gc, int function);
void scr_x_set_dashes(int gc, const char* list, int n);
void scr_x_set_line_attributes(int gc, int width, int style, int cap, int join);
void scr_x_bell(int volume);
