/*
 * Collects pixel segments in batches, so that many short lines go out in few calls, and cuts
 * dashed lines into segments. scr_batch_add and scr_batch_run turn canvas points into pixels, drop
 * steps that stay on one pixel and append the rest to the current row. A batch holding 501
 * segments is drawn before another goes in. scr_batch_flush_all draws and frees the colour rows
 * and can start batching again. The 3D batches at the end follow the same limit with stores of
 * their own.
 */
#include "model2d/scr_batch.h"

#include <cstdlib>
#include <cstring>

#include "core/sys_start.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"

SegBatch scr_batch_rows[SCR_BATCH_ROWS];
int32_t scr_batch_row = 1;
int32_t scr_batch_kb = 8;
uint8_t scr_batch_enable = 1;
uint8_t scr_mark_batch;

uint8_t scr_dash_patterns[8][SCR_DASH_PATTERN_MAX];
int32_t scr_dash_lengths[8];
int32_t scr_dash_phase;
int32_t scr_dash_count;

enum { MARK_ROW_COLOUR = 13, DASH_BUF_MAX = 512 };

int32_t scr_dash_buf[DASH_BUF_MAX * 4];

static int32_t batch_last[2];
static int batch_last_mode;
static const uint8_t* dash_pattern = scr_dash_patterns[1];
static int32_t dash_length;

// On/off runs of the line types, the same sequences as the native lists.
static const char DASH_LISTS[8][7] = {
    {16}, {16}, {2, 2}, {12, 2, 6, 2}, {8, 2}, {12, 4}, {10, 2, 2, 2, 2, 2}, {12, 2, 2, 2},
};

const char* scr_dash_list(int t, int* n)
{
    t &= 7;
    *n = (int)std::strlen(DASH_LISTS[t]);
    return DASH_LISTS[t];
}

void scr_build_dash_tables()
{
    std::memset(scr_dash_patterns, 0, sizeof scr_dash_patterns);
    scr_dash_lengths[0] = scr_dash_lengths[1] = 2;   // solid: never read
    for (int t = 2; t < 8; t++) {
        int len = 0, n;
        const char* runs = scr_dash_list(t, &n);
        for (int i = 0; i < n; i++) {
            int run = runs[i];
            for (int k = 0; k < run && len < SCR_DASH_PATTERN_MAX; k++, len++) {
                // The value 1 marks a pixel inside a dash, 2 its start and 4 its end, so the runs
                // 2, 2 become 3 5 0 0. An "on" run needs at least two pixels, since a single one
                // would get no end mark.
                uint8_t b = 0;
                if (i % 2 == 0) b = k == 0 ? 3 : (k == run - 1 ? 5 : 1);
                scr_dash_patterns[t][len] = b;
            }
        }
        scr_dash_lengths[t] = len;
    }
}

void scr_dash_select(int t)
{
    t &= 7;
    // Type 2 has length 0 only until the tables are built, so it serves as the sign that they are
    // missing. The dash phase is left as it was.
    if (scr_dash_lengths[2] == 0) scr_build_dash_tables();
    dash_pattern = scr_dash_patterns[t];
    dash_length = scr_dash_lengths[t];
}

static void row_alloc(SegBatch* row)
{
    if (row->allocated) return;
    size_t bytes = (size_t)(scr_batch_kb > 0 ? scr_batch_kb : 8) * 1024;
    // A segment takes 16 bytes and a row fills to 501 of them before it is drawn, so a
    // scr_batch_kb of 4 is raised from 4096 to 8016 bytes.
    if (bytes < (SCR_BATCH_FLUSH_ABOVE + 1) * 16) bytes = (SCR_BATCH_FLUSH_ABOVE + 1) * 16;
    row->buffer = (int32_t*)std::malloc(bytes);
    if (!row->buffer) sys_out_of_memory();
    row->count = 0;
    row->allocated = 1;
}

static void row_draw(SegBatch* row)
{
    if (row->count > 0) scr_x_segments(SCR_GC_SOLID, row->buffer, row->count);
    row->count = 0;
}

static inline void batch_push(int32_t px, int32_t py)
{
    // The row is picked before scr_set_pen, which may change scr_batch_row, so the segment still
    // lands in the row it was meant for.
    SegBatch* row = &scr_batch_rows[scr_batch_row];
    row_alloc(row);
    if (row->count > SCR_BATCH_FLUSH_ABOVE) {
        if (!scr_mark_batch) scr_set_pen(scr_batch_row, 1);
        row_draw(row);
    }
    int32_t* s = row->buffer + 4 * row->count++;
    s[0] = batch_last[0];
    s[1] = batch_last[1];
    s[2] = px;
    s[3] = py;
}

void scr_batch_add(int32_t cx, int32_t cy, int mode)
{
    int32_t px = view_cv_to_px_x(cx), py = view_cv_to_px_y(cy);
    // The first step after a move is kept even without movement, so that a tiny line leaves a dot.
    // A move to pixel (5, 5) followed by draws to (5, 5), (5, 5) and (6, 5) stores two segments,
    // the middle draw being dropped.
    if (mode == 1 && (px != batch_last[0] || py != batch_last[1] || batch_last_mode == 0 || scr_mark_batch))
        batch_push(px, py);
    batch_last[0] = px;
    batch_last[1] = py;
    batch_last_mode = mode;
}

// The pixel of every canvas value at the current mapping, as view_map.h's
// conversions give it, made again when the mapping changes: a run looks its
// points up instead of dividing.  Where every pixel fits 16 bits (any view
// not zoomed in past one pixel a canvas unit) the tables are of 16 bits, so
// that both stay in the processor's cache.
static int32_t px_of_x[65536], px_of_y[65536];
static int16_t px16_of_x[65536], px16_of_y[65536];
static int32_t table_org[2], table_step[2], table_h = -1;
static bool table_short;

static void tables_for_mapping()
{
    // These five values are the key of the tables; anything else that comes to affect the pixel
    // conversions must join them, or old pixels would be used. The stored steps start at 0, which
    // the callers turn away, so the first call builds the tables.
    if (table_org[0] == view_cv_org[0] && table_org[1] == view_cv_org[1] && table_step[0] == view_cv_step_x &&
        table_step[1] == view_cv_step_y && table_h == view_px_h)
        return;
    // The wide tables only where the short ones do not hold every pixel
    // (their memory is not touched otherwise).
    bool fits = true;
    for (int v = -32768; v < 32768 && fits; v++) {
        int32_t x = view_cv_to_px_x(v), y = view_cv_to_px_y(v);
        px16_of_x[v + 32768] = (int16_t)x;
        px16_of_y[v + 32768] = (int16_t)y;
        fits = x == (int16_t)x && y == (int16_t)y;
    }
    if (!fits)
        for (int v = -32768; v < 32768; v++) {
            px_of_x[v + 32768] = view_cv_to_px_x(v);
            px_of_y[v + 32768] = view_cv_to_px_y(v);
        }
    table_short = fits;
    table_org[0] = view_cv_org[0];
    table_org[1] = view_cv_org[1];
    table_step[0] = view_cv_step_x;
    table_step[1] = view_cv_step_y;
    table_h = view_px_h;
}

// As scr_batch_add point by point, with the row's buffer and the last pixel
// held in locals: the first step of a run is always kept, a later one only
// where it moves (every one in a mark batch).
template <typename T>
static void run_through(const T* tx, const T* ty, const uint16_t* p, int n)
{
    const int keep_all = scr_mark_batch;
    SegBatch* row = &scr_batch_rows[scr_batch_row];
    row_alloc(row);
    int32_t count = row->count;
    // The words hold signed canvas values, and the cast wraps the sum into the table: -1 is stored
    // as 65535, and adding 32768 gives 32767, the entry of -1.
    int32_t lx = tx[(uint16_t)(p[0] + 32768)], ly = ty[(uint16_t)(p[1] + 32768)];
    if (count + n - 1 <= SCR_BATCH_FLUSH_ABOVE + 1) {
        // The whole run fits the row without a flush: every step is
        // written and counted only where it is kept, with no branch.
        int32_t* s = row->buffer + 4 * count;
        for (int i = 1; i < n; i++) {
            int32_t px = tx[(uint16_t)(p[2 * i] + 32768)], py = ty[(uint16_t)(p[2 * i + 1] + 32768)];
            s[0] = lx;
            s[1] = ly;
            s[2] = px;
            s[3] = py;
            // A dropped segment is overwritten by the next one because s does not advance.
            // scr_mark_batch must be 0 or 1, as its value enters the step: a 2 would skip places
            // in the buffer.
            s += 4 * ((px != lx) | (py != ly) | (i == 1) | keep_all);
            lx = px;
            ly = py;
        }
        row->count = (int32_t)((s - row->buffer) / 4);
        batch_last[0] = lx;
        batch_last[1] = ly;
        // A run of one point is only a move, so the next drawn step is kept even on the same
        // pixel.
        batch_last_mode = n > 1;
        return;
    }
    for (int i = 1; i < n; i++) {
        int32_t px = tx[(uint16_t)(p[2 * i] + 32768)], py = ty[(uint16_t)(p[2 * i + 1] + 32768)];
        if (px != lx || py != ly || i == 1 || keep_all) {
            int32_t* s;
            if (count > SCR_BATCH_FLUSH_ABOVE) {
                // Drawing the full row may set another pen: the segment goes
                // into the row it was meant for, the next ones into the
                // current row.
                row->count = count;
                if (!keep_all) scr_set_pen(scr_batch_row, 1);
                row_draw(row);
                s = row->buffer + 4 * row->count++;
                row = &scr_batch_rows[scr_batch_row];
                row_alloc(row);
                // Where the row has not changed, this reads back 1, the segment just placed.
                count = row->count;
            } else {
                s = row->buffer + 4 * count++;
            }
            s[0] = lx;
            s[1] = ly;
            s[2] = px;
            s[3] = py;
        }
        lx = px;
        ly = py;
    }
    row->count = count;
    batch_last[0] = lx;
    batch_last[1] = ly;
    batch_last_mode = n > 1;
}

void scr_batch_run(const uint16_t* p, int n)
{
    if (view_cv_step_x <= 0 || view_cv_step_y <= 0) {
        for (int i = 0; i < n; i++) scr_batch_add((int16_t)p[2 * i], (int16_t)p[2 * i + 1], i > 0);
        return;
    }
    if (n < 1) return;
    tables_for_mapping();
    if (table_short) run_through(px16_of_x, px16_of_y, p, n);
    else run_through(px_of_x, px_of_y, p, n);
}

const int16_t* scr_batch_px16(const int16_t** of_y)
{
    *of_y = nullptr;
    if (view_cv_step_x <= 0 || view_cv_step_y <= 0) return nullptr;
    tables_for_mapping();
    if (!table_short) return nullptr;
    *of_y = px16_of_y;
    return px16_of_x;
}

// Writes from the start of the row without checking n, which must fit the buffer; 501 segments is
// the least it holds.
void scr_batch_resume(int row, const int32_t* segments, int n)
{
    SegBatch* r = &scr_batch_rows[row];
    row_alloc(r);
    std::memcpy(r->buffer, segments, 16 * (size_t)n);
    r->count = n;
}

void scr_batch_set_last(int32_t x, int32_t y, int mode)
{
    batch_last[0] = x;
    batch_last[1] = y;
    batch_last_mode = mode;
}

void scr_batch_step(int32_t cx, int32_t cy, int mode) { scr_batch_add(cx, cy, mode); }

// Row 0 is drawn without choosing a pen, since scr_batch_mark_start deals with the pen of marks. A
// nonzero flag, or batching disabled, leaves batching off afterwards; otherwise it restarts in the
// row of the current colour, or in row 1 for a colour without a row.
void scr_batch_flush_all(int flag)
{
    for (int r = 0; r < SCR_BATCH_ROWS; r++) {
        SegBatch* row = &scr_batch_rows[r];
        if (!row->allocated) continue;
        if (row->count > 0) {
            if (r > 0) scr_set_pen(r, 1);
            row_draw(row);
        }
        std::free(row->buffer);
        row->buffer = nullptr;
        row->allocated = 0;
    }
    scr_batching = 0;
    scr_mark_batch = 0;
    if (!scr_batch_enable || flag) return;
    if (scr_gc_colour >= 1 && scr_gc_colour <= 14) {
        scr_batch_row = scr_gc_colour;
    } else {
        scr_batch_row = 1;
        scr_colour = -1;
    }
    batch_last_mode = 0;
    scr_batching = 1;
}

void scr_batch_end(int flag) { scr_batch_flush_all(flag); }

// A colour outside 1..14 stops batching but draws nothing: the filled rows wait for the next
// scr_batch_flush_all. During a mark batch pen changes are ignored, so that row 0 stays current.
void scr_batch_switch_row(int colour)
{
    if (!scr_batching || scr_mark_batch) return;
    if (colour >= 1 && colour <= 14) scr_batch_row = colour;
    else scr_batching = 0;
}

void scr_batch_mark_start()
{
    scr_set_pen(MARK_ROW_COLOUR, 1);
    scr_batch_end(0);
    // These have to follow scr_batch_end, which clears the mark flag and picks a colour row. Marks
    // are batched even where scr_batch_enable is 0.
    scr_batch_row = 0;
    scr_mark_batch = 1;
    scr_batch_solid = 1;
    scr_batching = 1;
}

// Emptying a full buffer here leaves the phase alone, unlike scr_dash_flush, so the pattern runs
// on unbroken in the middle of a line.
void scr_dash_add(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (scr_dash_count > SCR_BATCH_FLUSH_ABOVE) {
        scr_x_segments(SCR_GC_SOLID, scr_dash_buf, scr_dash_count);
        scr_dash_count = 0;
    }
    int32_t* s = scr_dash_buf + 4 * scr_dash_count++;
    s[0] = x0;
    s[1] = y0;
    s[2] = x1;
    s[3] = y1;
}

void scr_dash_flush()
{
    if (scr_dash_count > 0) scr_x_segments(SCR_GC_SOLID, scr_dash_buf, scr_dash_count);
    scr_dash_count = 0;
    scr_dash_phase = 0;
}

// Steps along the longer axis, with err deciding when the shorter one moves too, and turns the
// pattern's start and end marks into segments. From (0, 0) to (6, 2) with pattern 3 5 0 0 and
// phase 0 it adds (0, 0)-(1, 0) and (4, 1)-(5, 2) and leaves the phase at 2.
void scr_dash_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (dash_length <= 0) {   // no pattern chosen yet: solid
        scr_x_line(SCR_GC_SOLID, x0, y0, x1, y1);
        return;
    }
    // The phase may come from a longer pattern selected before, and would then point past the end
    // of this one.
    if (scr_dash_phase >= dash_length) scr_dash_phase = 0;
    int inside = dash_pattern[scr_dash_phase] & 1;
    int32_t sx0 = x0, sy0 = y0;
    int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int32_t stx = x1 > x0 ? 1 : -1, sty = y1 > y0 ? 1 : -1;
    int32_t longer = dx > dy ? dx : dy, shorter = dx > dy ? dy : dx;
    int32_t err = longer / 2;
    int32_t x = x0, y = y0;
    // The last pixel takes no pattern step, so a following line that starts there does not count
    // the joint twice.
    for (int32_t i = 0; i < longer; i++) {
        uint8_t b = dash_pattern[scr_dash_phase];
        if (b & 4) {
            scr_dash_add(sx0, sy0, x, y);
            inside = 0;
        } else if (b & 2) {
            inside = 1;
            sx0 = x;
            sy0 = y;
        }
        if (++scr_dash_phase >= dash_length) scr_dash_phase = 0;
        err -= shorter;
        if (err < 0) {
            err += longer;
            if (dx > dy) y += sty;
            else x += stx;
        }
        if (dx > dy) x += stx;
        else y += sty;
    }
    // A dash still open is closed at the line's end; the next line picks it up again through the
    // phase.
    if (inside) scr_dash_add(sx0, sy0, x1, y1);
}

// ---- batches of the 3D view ----------------------------------------------------

enum { COL_BATCHES = 20, SPAN_ROWS = 256, FLAT_BATCH_MAX = 512 };

struct FlatBatch {
    int32_t segs[FLAT_BATCH_MAX * 4];
    int32_t count;
};

static FlatBatch gc_batch;
static FlatBatch col_batches[COL_BATCHES];
static SegBatch span_rows[SPAN_ROWS];

// Does not check for room: callers must empty the batch once it holds more than
// SCR_BATCH_FLUSH_ABOVE segments.
static void flat_append(FlatBatch* b, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    int32_t* s = b->segs + 4 * b->count++;
    s[0] = x0;
    s[1] = y0;
    s[2] = x1;
    s[3] = y1;
}

// The batch does not store which: everything collected is drawn with the value given at the flush,
// here that of the segment being added.
void scr_batch_gc_add(int which, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (gc_batch.count > SCR_BATCH_FLUSH_ABOVE) scr_batch_gc_flush(which);
    flat_append(&gc_batch, x0, y0, x1, y1);
}

void scr_batch_gc_flush(int which)
{
    if (gc_batch.count > 0) scr_x_segments_3d(SCR_X_PAIR, which, gc_batch.segs, gc_batch.count);
    gc_batch.count = 0;
}

void scr_batch_col_add(int colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (colour < 0 || colour >= COL_BATCHES) return;
    FlatBatch* b = &col_batches[colour];
    if (b->count > SCR_BATCH_FLUSH_ABOVE) {
        scr_x_segments_3d(SCR_X_COLOUR, colour, b->segs, b->count);
        b->count = 0;
    }
    flat_append(b, x0, y0, x1, y1);
}

void scr_batch_col_flush()
{
    for (int c = 0; c < COL_BATCHES; c++) {
        if (col_batches[c].count > 0) scr_x_segments_3d(SCR_X_COLOUR, c, col_batches[c].segs, col_batches[c].count);
        col_batches[c].count = 0;
    }
}

// Both ends belong to the span: 3 to 7 is stored as 3 to 8 and covers five pixels. Rows outside
// 0..255 are ignored.
void scr_span_add(int row, int32_t x0, int32_t y, int32_t x1)
{
    if (row < 0 || row >= SPAN_ROWS) return;
    SegBatch* r = &span_rows[row];
    row_alloc(r);
    if (r->count > SCR_BATCH_FLUSH_ABOVE) {
        scr_x_segments_3d(SCR_X_SHADE, row, r->buffer, r->count);
        r->count = 0;
    }
    // One past the end: poly-polylines leave out the last pixel.
    int32_t* s = r->buffer + 4 * r->count++;
    s[0] = x0;
    s[1] = y;
    s[2] = x1 + 1;
    s[3] = y;
}

// Clearing the whole row also resets its allocated mark, so the next scr_span_add gets a new
// buffer.
void scr_span_flush()
{
    for (int i = 0; i < SPAN_ROWS; i++) {
        SegBatch* r = &span_rows[i];
        if (!r->allocated) continue;
        if (r->count > 0) scr_x_segments_3d(SCR_X_SHADE, i, r->buffer, r->count);
        std::free(r->buffer);
        *r = {};
    }
}
