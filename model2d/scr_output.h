// Pen state and output routing of all 2D output.
//
// Every line, arc, point, mark and text stroke of a drawing goes through
// scr_set_pen, scr_move, scr_draw and scr_polyline.  Global switches decide
// where it lands: the screen (canvas coordinates, recorded into the pixel
// cache or mark being recorded, then drawn directly or through segment
// batches), the visibility probe, the raster printer or the plot file.
// Drawing code never knows which output is active.
//
// Owns PenState and the output switches.  Promises:
//  - the pen changes only through scr_set_pen and the setters here; the
//    first scr_set_pen and scr_set_draw_mode after start-up always reach the
//    graphics contexts (-1000 and 255 are never valid values);
//  - consecutive solid screen segments are collected into one pending
//    polyline, which goes out at the next move, pen or mode change, or when
//    SCR_PENDING_MAX points are reached;
//  - scr_polyline clips every segment to view_canvas, so canvas coordinates
//    it produces lie in 0..view_canvas_w and 0..view_canvas_h.
// The plot-file writer and the raster printer driver plug in through the
// seams ScrPlotOutput and ScrRasterOutput; pixel caches and temporary marks
// through ScrRecorder.  A job of the band workers that records pixel caches
// draws with a ScrJob of its own and never touches the state above.
#pragma once
#include <cstdint>

#include "model2d/geo_kernel.h"

// Byte 18 of sys_settings: the arc display bits; bit 0x8 of sys_patch_flags:
// solid lines drawn one by one.
enum { SYS_SET_ARC_DISPLAY = 18, ARC_NEVER_NATIVE = 0x1, ARC_NATIVE_15DEG = 0x2, PATCH_DIRECT_LINES = 0x8 };

// PenState.
extern int32_t scr_colour;     // current colour index; -1 forces a reselect
extern int32_t scr_linetype;   // 1..7
extern uint8_t scr_copy_mode;  // 1 copy, 0 XOR, 255 not yet set
extern int32_t scr_gc_colour;  // colour last set as foreground of the screen contexts

// Output switches.
extern uint8_t scr_clear_suppressed;   // while set, clearing the drawing area does nothing
extern uint8_t scr_to_screen;
extern uint8_t scr_draw_real;
extern uint8_t scr_probe_hit;
extern int32_t scr_raster_mode;     // 2: the printer draws arcs itself
extern uint8_t scr_output_on;
extern uint8_t scr_track_ext;
extern uint8_t scr_track_ext_next;
extern double scr_extents[4];       // xmin, ymin, xmax, ymax
extern uint8_t scr_piece_marks;
extern uint8_t scr_cache_on, scr_mark_on;
extern uint8_t scr_batching, scr_batch_solid;
extern uint8_t scr_beep_on;

// Colours chosen by the pen rules.
extern int32_t scr_select_colour;     // colours with bit 0x40
extern int32_t ent_highlight_colour;  // colours with bit 0x80; entities when not in true colour
extern uint8_t ent_true_colour;       // 1: own colours
extern uint8_t scr_temp_draw_on;      // a command draws a preview
// The pointer tracking of the graphic inputs shows its rubber line: output
// meanwhile draws in the temporary colour.
extern uint8_t inp_rubber_line_on;
extern int32_t scr_temp_colour;

// Screen pen.
enum { SCR_PENDING_MAX = 4096 };
extern int32_t scr_pen_px[2];         // x, y from the top
extern uint8_t scr_pen_fresh;
extern int16_t scr_pending_line[SCR_PENDING_MAX][2];
extern int32_t scr_pending_count;

// Pen-width emulation of raster printing: colour indexes 1..9.
struct ScrPenWidth {
    int16_t strokes;   // 0: no emulation
    double width_mm;
};
extern ScrPenWidth scr_pen_widths[9];
extern double scr_pen_scale;

// Dot raster of the raster printer.
extern int32_t scr_raster_w, scr_raster_h;

// Plot-file writer (null members: that output is not built in).
struct ScrPlotOutput {
    void (*pen)(int colour);
    void (*line_type)(int type);
    void (*move)(double x, double y);
    void (*draw)(double x, double y);
    void (*arrow_polygon)(int n, const double* pts);   // filled arrowheads (plot_dim_flags 0x1)
};
extern ScrPlotOutput scr_plot_out;
// The plot switches that the 2D output reads; the plot module sets them.
extern int32_t plot_output_mode;   // 0 plot file, 1 Windows printer, 2 and 3 a printer driver
extern int32_t plot_pass_colour;   // the colour the plot walk draws (multicolour symbols)
extern int32_t plot_dim_flags;     // 0x1 the mask pass: arrowheads go to arrow_polygon
extern int32_t plot_fine_fill;     // 1 while a laser job runs: fine spacing of filled arrowheads

// Raster printer driver: pen moves in printer dots, and arcs when
// scr_raster_mode is 2.
struct ScrRasterOutput {
    void (*move)(int32_t px, int32_t py);
    void (*draw)(int32_t px, int32_t py);
    void (*arc)(const ArcGeom* arc);
};
extern ScrRasterOutput scr_raster_out;

// Pixel-cache and mark recorder: pen words and canvas runs of what is drawn
// while scr_cache_on or scr_mark_on is set.
struct ScrRecorder {
    void (*pen_word)(uint16_t word);               // into the cache stream, else the mark stream
    void (*cache_point)(int16_t cx, int16_t cy, int start_run);
    void (*mark_point)(int16_t cx, int16_t cy, int start_run);
    void (*cache_word)(uint16_t word);             // piece words, arc and centre blocks
    void (*cache_box)(int16_t x0, int16_t y0, int16_t x1, int16_t y1);   // widen the pixel box (canvas)
    void (*cache_dot)(int16_t cx, int16_t cy);     // a point entity: the whole stream, then the cache ends
    void (*mark_dot)(int16_t cx, int16_t cy);      // a single-point item of the mark
};
extern ScrRecorder scr_recorder;

// The pixel caches a job of the band workers records, one after another in
// the job's own buffer (len the index of the last word written, -1 while it
// is empty): for each entity the words the main thread's recorder would
// write, and the pixel box of the one being recorded.
struct ScrCacheRecorder {
    uint16_t* words;
    int32_t len, cap;
    int32_t run_at;      // count word of the run being recorded; -1 none
    int16_t last_pt[2];
    uint8_t have_last;
    int16_t px_box[4];
};

// What such a job draws with in place of the main thread's PenState and
// output switches: screen output of one entity into its cache, figures off
// and its box measured, the view and settings of the main thread read as
// they stand.  scr_job_start sets the pen as unknown and the switches as an
// entity read from a file is drawn with.
struct ScrJob {
    int32_t colour, linetype;
    uint8_t recording;   // set by scr_job_cache_begin: pen changes are recorded
    uint8_t track_ext, track_ext_next, output_on, piece_marks, centre_blocks;
    double extents[4];
    ScrCacheRecorder rec;
};
void scr_job_start(ScrJob* job);
void scr_job_set_pen(ScrJob* job, int colour, int linetype);
int scr_job_polyline(ScrJob* job, int n, const double* pts);
void scr_job_move(ScrJob* job, double x, double y);
void scr_job_draw(ScrJob* job, double x, double y);
void scr_job_track_point(ScrJob* job, double x, double y);

// The colour index a pen of colour index c draws in.
inline int scr_pen_colour(int c)
{
    if (c < 0) return 1;
    if (c & 0x40) return scr_select_colour;
    if (c & 0x80) return ent_highlight_colour;
    if (c > 64) return 1;
    return c;
}
void scr_set_pen(int colour, int linetype);
void scr_restore_colour();
int scr_move(double x, double y);
int scr_draw(double x, double y);
int scr_polyline(int n, const double* pts);   // n points, x y pairs
int scr_segment(const double* pts);
void scr_cv_move(int32_t cx, int32_t cy);
void scr_cv_draw(int32_t cx, int32_t cy);
void scr_px_move(int32_t px, int32_t py);     // py from the bottom
void scr_px_draw(int32_t px, int32_t py);
void scr_line_flush(int mode, int32_t x, int32_t y);
void scr_set_colour(int index);
void scr_set_linetype(int type);
void scr_set_draw_mode(int mode);
void scr_set_line_width(int pixels);
void scr_wide_polyline(int n, const double* pts, double width, int strokes, int open);
int scr_pen_width_strokes(double* width);     // strokes of the current colour's entry; 0 none
void scr_beep();
void scr_track_point(double x, double y);     // widen scr_extents
