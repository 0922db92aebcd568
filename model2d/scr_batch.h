// Segment batches and software dashes of screen output.
//
// Batching collects solid screen segments per colour, in pixels, and draws
// each colour's collection with one poly-polyline call of at most 501
// segments.  Software dashes step dashed lines pixel by pixel through the
// pattern of the line type where the system draws no dashed lines itself.
//
// Owns the 15 colour rows (row 0 XOR marks in colour 13, rows 1..14 colours
// 1..14), the dash patterns, the dash phase and the dash segment buffer.
// Promises: every stop of batching (scr_batch_end) flushes all rows and frees
// their buffers; the dash phase runs on across lines and restarts at 0
// whenever the dash segments are flushed (every new polyline, pen or mode
// change).
#pragma once
#include <cstdint>

struct SegBatch {
    int32_t* buffer;   // segments of x0, y0, x1, y1 pixels
    int32_t count;
    int32_t spare;
    int32_t allocated;
};

enum { SCR_BATCH_ROWS = 15, SCR_BATCH_FLUSH_ABOVE = 500, SCR_DASH_PATTERN_MAX = 128 };

extern SegBatch scr_batch_rows[SCR_BATCH_ROWS];
extern int32_t scr_batch_row;       // current row
extern int32_t scr_batch_kb;        // buffer size of a row in KB (8: 512 segments)
extern uint8_t scr_batch_enable;    // display setting: batching wanted
extern uint8_t scr_mark_batch;      // a mark is batched into row 0

// Software dash patterns of line types 0..7: 3 dash start, 1 inside, 5 dash
// end, 0 gap.
extern uint8_t scr_dash_patterns[8][SCR_DASH_PATTERN_MAX];
extern int32_t scr_dash_lengths[8];
extern int32_t scr_dash_phase;
extern int32_t scr_dash_count;      // collected dash segments
extern int32_t scr_dash_buf[];      // their pixels, x0 y0 x1 y1 each

void scr_build_dash_tables();
// Native dash list of line type t (lengths in pixels).
const char* scr_dash_list(int t, int* n);
void scr_dash_select(int t);

// The pixel tables of runs at the current mapping, x through the result
// and y through *of_y, indexed by a canvas value + 32768; null where a pixel
// of the mapping does not fit 16 bits.  The tables stay as they are until
// the mapping changes (read by the cache walk's workers meanwhile).
const int16_t* scr_batch_px16(const int16_t** of_y);
// The state batching would be in after a walk done elsewhere: n segments in
// row r, which held none, and the last pixel and mode of scr_batch_add.
void scr_batch_resume(int row, const int32_t* segments, int n);
void scr_batch_set_last(int32_t x, int32_t y, int mode);

void scr_batch_step(int32_t cx, int32_t cy, int mode);   // mode 0 move, 1 draw (canvas)
void scr_batch_add(int32_t cx, int32_t cy, int mode);
// A run of n canvas points (x, y words), moved to the first and drawn on to
// each later one: the same segments as scr_batch_add point by point.
void scr_batch_run(const uint16_t* points, int n);
void scr_batch_end(int flag);          // flush all rows; 0 then (re)starts batching
void scr_batch_flush_all(int flag);
void scr_batch_switch_row(int colour); // the pen's colour changed
void scr_batch_mark_start();           // batch an XOR mark into row 0

// Batches of the 3D view, in pixels: the single-context batch (which 0 or 1
// picks one of two contexts at each add), one batch per colour 0..19, and
// 256 span rows (one per shade) allocated on first use.
void scr_batch_gc_add(int which, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void scr_batch_gc_flush(int which);
void scr_batch_col_add(int colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void scr_batch_col_flush();
void scr_span_add(int row, int32_t x0, int32_t y, int32_t x1);
void scr_span_flush();

void scr_dash_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void scr_dash_add(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void scr_dash_flush();
