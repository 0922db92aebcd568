// The raster printers of definition files: the page is recorded as line
// segments with their pens and, at its end, rasterised band by band into
// cells, turned into the printer's bit layout and sent between the control
// strings of the definition file.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <io.h>

#include "core/msg_catalog.h"
#include "output/print/prn_raster.h"
#include "ui/dlg.h"

// Turns pen moves into printer bytes while holding a single band of cells. r_open reads the
// definition and start_doc creates the RasterBandState that the page slots share through
// driver_data; r_move, r_pen and r_line only collect segments, so nothing is drawn before
// end_page. There prn_band_next clears the cells, draws the segments that touch the band and steps
// on, and prn_band_bytes packs the result for the driver type. The slots need the order open,
// document, page, lines, end of page, end of document; page slots return at once while no band
// state exists.
int prn_raster_band_height(int type)
{
    switch (type) {
    case PRN_DRIVER_ROWS: return 32;
    case PRN_DRIVER_COL8: return 8;
    case PRN_DRIVER_COL24: return 24;
    case PRN_DRIVER_COL8X2: return 16;
    case PRN_DRIVER_COL24X2: return 48;
    }
    return 0;
}

// ---- the band rasteriser ------------------------------------------------------

void prn_band_plot(int x, int y, const RasterCell& colour, RasterBandState* s)
{
    // Clipping here lets shapes run past the page edge or into a neighbouring band, which draws
    // its own share in its turn. The lower bound is the full band height, matching the size of
    // cells.
    if (x < 0 || x >= s->width || y < s->band_top || y >= s->band_top + s->band_height) return;
    s->cells[(size_t)(y - s->band_top) * (size_t)s->width + (size_t)x] = colour;
}

static void run_x(int x0, int x1, int y, const RasterCell& c, RasterBandState* s)
{
    for (int x = x0; x <= x1; x++) prn_band_plot(x, y, c, s);
}

static void run_y(int x, int y0, int y1, const RasterCell& c, RasterBandState* s)
{
    for (int y = y0; y <= y1; y++) prn_band_plot(x, y, c, s);
}

// Puts the pen's shape at one step of a line. Widths 3, 5 and more are hollow: the stamps of
// neighbouring steps fill the line's body, and prn_band_dot closes its ends. An even width has no
// middle cell and reaches one further left and up, so width 4 covers x - 2 to x + 1.
void prn_band_stamp(int x, int y, int w, const RasterCell& c, RasterBandState* s)
{
    switch (w < 1 ? 1 : w) {
    case 1: prn_band_plot(x, y, c, s); return;
    case 2:
        run_x(x - 1, x, y - 1, c, s);
        run_x(x - 1, x, y, c, s);
        return;
    case 3:
        run_x(x - 1, x + 1, y - 1, c, s);
        prn_band_plot(x - 1, y, c, s);
        prn_band_plot(x + 1, y, c, s);
        run_x(x - 1, x + 1, y + 1, c, s);
        return;
    case 4:
        run_x(x - 1, x, y - 2, c, s);
        run_x(x - 2, x + 1, y - 1, c, s);
        run_x(x - 2, x + 1, y, c, s);
        run_x(x - 1, x, y + 1, c, s);
        return;
    case 5:
        run_x(x - 1, x + 1, y - 2, c, s);
        for (int d : {-2, -1, 1, 2}) prn_band_plot(x + d, y - 1, c, s);
        prn_band_plot(x - 2, y, c, s);
        prn_band_plot(x + 2, y, c, s);
        for (int d : {-2, -1, 1, 2}) prn_band_plot(x + d, y + 1, c, s);
        run_x(x - 1, x + 1, y + 2, c, s);
        return;
    }
    // A circle outline of the pen's diameter.
    int u = w - 1, r2 = u * u / 4, even = w % 2 == 0;
    for (int k = 0; k < u / 2.0; k++) {
        // For w = 6, u is 5 and r2 is 6; k = 0 gives sv = 2 and s1 = 3, so the outline spans y - 3
        // to y + 2, six cells.
        int sv = (int)std::floor(std::sqrt((double)std::abs(r2 - k * k)));
        int k1 = even ? k + 1 : k, s1 = even ? sv + 1 : sv;
        const int pts[8][2] = {{x + k, y + sv},  {x + k, y - s1},  {x - k1, y + sv}, {x - k1, y - s1},
                               {x + sv, y + k},  {x + sv, y - k1}, {x - s1, y + k},  {x - s1, y - k1}};
        for (const auto& p : pts) prn_band_plot(p[0], p[1], c, s);
        if (sv != 0) {
            prn_band_plot(x + k, y + sv - 1, c, s);
            prn_band_plot(x + k, y - s1 + 1, c, s);
            prn_band_plot(x - k1, y + sv - 1, c, s);
            prn_band_plot(x - k1, y - s1 + 1, c, s);
        }
        if (k != 0) {
            prn_band_plot(x + sv, y + k - 1, c, s);
            prn_band_plot(x + sv, y - k1 + 1, c, s);
            prn_band_plot(x - s1, y + k - 1, c, s);
            prn_band_plot(x - s1, y - k1 + 1, c, s);
        }
    }
}

// Fills a line end or a lone point. Positive kinds are pen widths; -1 to -4 leave out the upper
// left, upper right, lower left or lower right corner.
void prn_band_dot(int x, int y, int kind, const RasterCell& c, RasterBandState* s)
{
    if (kind >= -4 && kind <= -1) {
        // The 3 x 3 square without one corner.
        int cx = kind == -1 || kind == -3 ? x - 1 : x + 1;
        int cy = kind == -1 || kind == -2 ? y - 1 : y + 1;
        for (int j = y - 1; j <= y + 1; j++)
            for (int i = x - 1; i <= x + 1; i++)
                if (i != cx || j != cy) prn_band_plot(i, j, c, s);
        return;
    }
    if (kind == 2 || kind == 4) {
        prn_band_stamp(x, y, kind, c, s);
        return;
    }
    if (kind == 5) {
        prn_band_plot(x, y - 1, c, s);
        run_x(x - 1, x + 1, y, c, s);
        prn_band_plot(x, y + 1, c, s);
        return;
    }
    if (kind != 3 && kind < 6) {
        prn_band_plot(x, y, c, s);
        return;
    }
    // A filled disc.
    int u = kind - 1, h = u / 2, r2 = u * u / 4;
    // Kind 6 gives r2 = 6, and t = 0 and 1 both have sv = 2: rows y - 2 to y + 1 run from x - 3 to
    // x + 2, and the columns add the caps above and below.
    for (int t = 0; t < h; t++) {
        int sv = (int)std::floor(std::sqrt((double)std::abs(r2 - t * t)));
        if (kind % 2) {
            run_x(x - sv, x + sv, y + t, c, s);
            run_x(x - sv, x + sv, y - t, c, s);
            run_y(x + t, y - sv, y + sv, c, s);
            run_y(x - t, y - sv, y + sv, c, s);
        } else {
            run_x(x - sv - 1, x + sv, y + t, c, s);
            run_x(x - sv - 1, x + sv, y - t - 1, c, s);
            run_y(x + t, y - sv - 1, y + sv, c, s);
            run_y(x - t - 1, y - sv - 1, y + sv, c, s);
        }
    }
}

int prn_band_touches(const RasterSegment* g, const RasterBandState* s)
{
    // Half the width, rounded up: width 3 gives 2. The test uses band_end, so prn_band_next must
    // have set it; a box that just meets the edge counts, as plotting clips.
    int e = (g->width + 1) / 2;
    return !(std::min(g->x1, g->x2) - e > s->width || std::max(g->x1, g->x2) + e < 0 ||
             std::min(g->y1, g->y2) - e > s->band_end || std::max(g->y1, g->y2) + e < s->band_top);
}

// Walks the whole segment again in each band it touches, so the slope rounds the same on both
// sides of a band edge. The ends must be ordered as prn_band_record leaves them: the loops run
// upwards along the major axis and would skip the body of a reversed segment.
void prn_band_segment(const RasterSegment* g, RasterBandState* s)
{
    const RasterCell c = {g->red, g->green, g->blue, g->pen};
    int w = g->width, h = (w + 2) / 2;
    int x1 = g->x1, y1 = g->y1, x2 = g->x2, y2 = g->y2;
    if (x1 == x2 && y1 == y2) {
        prn_band_dot(x1, y1, w, c, s);
        return;
    }
    int dx = x2 - x1, dy = y2 - y1;
    bool flat = std::abs(dx) >= std::abs(dy);
    // Dividing by the longer side keeps m between -1 and 1. A point would give 0 / 0 here, which
    // is why it has left already.
    double m = flat ? (double)dy / dx : (double)dx / dy;
    int start = w, end = w;
    // A slanted line three wide swaps its plus-shaped end dots for squares with a corner missing.
    if (w == 3 && m != 0) {
        if (m > 0) start = -1, end = -4;
        else start = -2, end = flat ? -1 : -3;
    }
    prn_band_dot(x1, y1, start, c, s);
    prn_band_dot(x2, y2, end, c, s);
    int top = s->band_top, bottom = s->band_top + s->band_height;
    if (flat) {
        // The half makes the cut to int round to the nearest row from 0 up: from (0, 0) to (4, 2)
        // x = 1, 2, 3 give y = 1.0, 1.5, 2.0, so rows 1, 1 and 2.
        double y = y1 + 0.5;
        for (int x = x1 + 1; x <= x2 - 1; x++) {
            y += m;
            if (x + h >= 0 && x - h < s->width && top <= y + h && y - h < bottom) prn_band_stamp(x, (int)y, w, c, s);
        }
    } else {
        double x = x1 + 0.5;
        for (int y = y1 + 1; y <= y2 - 1; y++) {
            x += m;
            if (y + h >= top && y - h < bottom && x + h >= 0 && x - h < s->width) prn_band_stamp((int)x, y, w, c, s);
        }
    }
}

// Draws the next band, or returns 0 once band_top has reached rows. The caller sets band_top to 0
// and sizes the cells first; a band height of 0 would never advance. With 100 rows and height 32
// the bands start at 0, 32, 64 and 96.
int prn_band_next(RasterBandState* s)
{
    if (s->band_top >= s->rows) return 0;
    std::fill(s->cells.begin(), s->cells.end(), RasterCell{});
    s->band_end = std::min(s->rows, s->band_top + s->band_height);
    // The list is drawn in recorded order, so the later segment wins where two cross.
    for (int32_t k = 0; k < s->segment_count; k++)
        if (prn_band_touches(&s->segment(k), s)) prn_band_segment(&s->segment(k), s);
    // Moved on only now, as the drawing takes band_top for the first row of cells.
    s->band_top = s->band_end;
    return 1;
}

void prn_band_record(RasterBandState* s, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (s->segment_count >= s->segment_capacity) {
        // The block size must match the divisor in RasterBandState::segment.
        s->segment_capacity += 2000;
        s->segments.emplace_back(2000);
    }
    // Stored along the major axis, increasing.
    bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    // A tie counts as flat, as in prn_band_segment. A line from (9, 1) to (2, 3) is stored from x
    // = 2 to x = 9.
    if ((steep && y1 > y2) || (!steep && x1 >= x2)) std::swap(x1, x2), std::swap(y1, y2);
    s->segment(s->segment_count++) = {x1, y1, x2, y2, s->pen_width, s->red, s->green, s->blue, s->pen};
}

// A place past the last column or row reads as blank, which pads the last byte of a row. The
// colour sum alone decides, so the colours all print alike.
static bool dot_at(const RasterBandState* s, int x, int row)
{
    if (x >= s->width || row >= s->band_height) return false;
    const RasterCell& c = s->cells[(size_t)row * (size_t)s->width + (size_t)x];
    return c.red + c.green + c.blue != 0;
}

void prn_band_bytes(const RasterBandState* s, int type, int row, int pass, std::string* out)
{
    if (type == PRN_DRIVER_ROWS) {
        // Width 10 gives 2 bytes: dot 0 is the high bit of the first, and dots 10 to 15 are
        // padding.
        int n = (s->width + 7) / 8;
        for (int k = 0; k < n; k++) {
            uint8_t b = 0;
            for (int bit = 0; bit < 8; bit++)
                if (dot_at(s, k * 8 + bit, row)) b |= (uint8_t)(0x80 >> bit);
            *out += (char)b;
        }
        return;
    }
    // Column bytes: groups of eight pins, each pin every step rows apart.
    int groups = type == PRN_DRIVER_COL24 || type == PRN_DRIVER_COL24X2 ? 3 : 1;
    // The two-pass types interleave rows: in pass 2 of COL24X2, group 1 and bit 3 read row 1 * 8 *
    // 2 + 1 + 3 * 2 = 23.
    int step = type == PRN_DRIVER_COL8X2 || type == PRN_DRIVER_COL24X2 ? 2 : 1;
    int first = step == 2 && pass == 2 ? 1 : 0;
    for (int x = 0; x < s->width; x++) {
        for (int g = 0; g < groups; g++) {
            uint8_t b = 0;
            for (int bit = 0; bit < 8; bit++)
                if (dot_at(s, x, g * 8 * step + first + bit * step)) b |= (uint8_t)(0x80 >> bit);
            *out += (char)b;
        }
    }
}

// ---- the slots ------------------------------------------------------------------

namespace {

RasterDriverData* data_of(PrintDriverContext* c) { return (RasterDriverData*)c->driver_data; }

// driver_data and the definition come from calloc and the band from new, so each is freed its own
// way. The cleared pointer makes a second call do nothing.
void release(PrintDriverContext* c)
{
    RasterDriverData* d = data_of(c);
    if (!d) return;
    if (d->definition) {
        prn_def_free(d->definition);
        free(d->definition);
    }
    delete d->band;
    free(d);
    c->driver_data = nullptr;
}

// Returns decoded bytes for end_page to repeat in each band; a string that does not decode counts
// as empty. send hands its string undecoded to prn_send_control.
std::string control(PrintDriverContext* c, int code)
{
    std::string s, bytes;
    prn_def_control_string(&s, code, c->option_bytes, c->option_length, data_of(c)->definition);
    if (!prn_escape_decode(s, &bytes)) bytes.clear();
    return bytes;
}

void send(PrintDriverContext* c, int code)
{
    std::string s;
    prn_def_control_string(&s, code, c->option_bytes, c->option_length, data_of(c)->definition);
    prn_send_control(c->output_fd, s);
}

int r_open(PrintDriverContext* c)
{
    // Released first, so a failed read leaves driver_data null.
    release(c);
    RasterDriverData* d = (RasterDriverData*)calloc(1, sizeof(RasterDriverData));
    PrnDefinition* def = (PrnDefinition*)calloc(1, sizeof(PrnDefinition));
    if (!d || !def || !prn_def_read(c->definition_fd, def)) {
        free(d);
        free(def);
        return 0;
    }
    d->definition = def;
    c->driver_data = d;
    return 1;
}

int r_setup(PrintDriverContext* c)
{
    return prn_def_options_dialog(&c->option_bytes, &c->option_length, data_of(c)->definition);
}

int start_doc(PrintDriverContext* c, int type, double w, double h)
{
    RasterDriverData* d = data_of(c);
    // Set before prn_def_geometry, which is handed the definition.
    d->definition->doc_w = w;
    d->definition->doc_h = h;
    if (!d->band) d->band = new RasterBandState();
    RasterBandState* s = d->band;
    int32_t pw, ph, dw, dh, rx, ry;
    prn_def_geometry(c->option_bytes, c->option_length, d->definition, &pw, &ph, &dw, &dh, &rx, &ry);
    s->width = dw > 0 ? dw : 0;
    s->rows = dh > 0 ? dh : 0;
    s->last_x = s->last_y = 0;
    s->pen_width = s->red = s->green = s->blue = s->pen = 0;
    s->segment_count = s->segment_capacity = 0;
    s->segments.clear();
    s->cells.clear();
    s->band_height = prn_raster_band_height(type);
    s->band_top = s->band_end = 0;
    send(c, 1);
    return 1;
}

// op_busy stays set from the first end_page through later pages and is cleared here.
int r_end_doc(PrintDriverContext* c)
{
    send(c, 6);
    RasterDriverData* d = data_of(c);
    delete d->band;
    d->band = nullptr;
    dlg_progress_update(0, 0);
    op_busy = 0;
    return 1;
}

int r_abort_doc(PrintDriverContext*) { return 0; }

void r_start_page(PrintDriverContext* c)
{
    RasterBandState* s = data_of(c)->band;
    if (!s) return;
    s->cells.assign((size_t)s->band_height * (size_t)s->width, RasterCell{});
    s->segments.clear();
    s->segment_count = s->segment_capacity = 0;
    send(c, 2);
}

void end_page(PrintDriverContext* c, int type)
{
    RasterBandState* s = data_of(c)->band;
    if (!s) return;
    // end_page gives the cells back when it finishes, so a page ended without a new start gets
    // them again here; prn_band_next fills the vector but does not size it.
    if (s->cells.size() != (size_t)s->band_height * (size_t)s->width)
        s->cells.assign((size_t)s->band_height * (size_t)s->width, RasterCell{});
    s->band_top = 0;
    // Rounded up for a partly used last band: 100 rows at height 32 give 131 / 32 = 4.
    int bands = s->band_height > 0 ? (s->rows + s->band_height - 1) / s->band_height : 0;
    progress_total = bands;
    progress_step = 5;
    op_busy = 1;   // the drawing area waits while the page is printed
    dlg_progress_open(0, msg_text(MSG(6361)));
    const std::string before = control(c, 3), after = control(c, 4), between = control(c, 7);
    std::string out;
    int done = 0;
    while (prn_band_next(s)) {
        dlg_progress_step(++done);
        out.clear();
        if (type == PRN_DRIVER_ROWS) {
            for (int r = 0; r < s->band_height; r++) {
                out += before;
                prn_band_bytes(s, type, r, 0, &out);
                out += after;
            }
        } else if (type == PRN_DRIVER_COL8 || type == PRN_DRIVER_COL24) {
            out += before;
            prn_band_bytes(s, type, 0, 0, &out);
            out += after;
        } else {
            // Even rows go first, and the start string is sent again before the odd ones.
            out += before;
            prn_band_bytes(s, type, 0, 1, &out);
            out += between;
            out += before;
            prn_band_bytes(s, type, 0, 2, &out);
            out += after;
        }
        if (c->output_fd >= 0 && !out.empty()) _write(c->output_fd, out.data(), (unsigned)out.size());
    }
    s->segments.clear();
    s->cells.clear();
    s->cells.shrink_to_fit();
    s->segment_count = s->segment_capacity = 0;
    send(c, 5);
}

void r_move(PrintDriverContext* c, int32_t x, int32_t y)
{
    RasterBandState* s = data_of(c)->band;
    if (s) s->last_x = x, s->last_y = y;
}

void r_line(PrintDriverContext* c, int32_t x, int32_t y)
{
    RasterBandState* s = data_of(c)->band;
    if (!s) return;
    prn_band_record(s, s->last_x, s->last_y, x, y);
    s->last_x = x, s->last_y = y;
}

void r_pen(PrintDriverContext* c, int32_t width, int red, int green, int blue, int pen)
{
    RasterBandState* s = data_of(c)->band;
    if (!s) return;
    // Black prints too: it is kept as a colour whose sum is not 0.
    if (red == 0 && green == 0 && blue == 0) red = green = blue = 255;
    s->pen_width = width, s->red = red, s->green = green, s->blue = blue, s->pen = pen;
}

// Needs an opened definition but no document; the dot counts are dropped.
void r_extents(PrintDriverContext* c, int32_t* dpi_x, int32_t* dpi_y, int32_t* w, int32_t* h, int32_t* pen_flag)
{
    int32_t dw, dh;
    prn_def_geometry(c->option_bytes, c->option_length, data_of(c)->definition, w, h, &dw, &dh, dpi_x, dpi_y);
    *pen_flag = 0;
}

// The slot signature has no driver type, so the template argument carries it.
template <int T> int start_doc_t(PrintDriverContext* c, double w, double h) { return start_doc(c, T, w, h); }
template <int T> void end_page_t(PrintDriverContext* c) { end_page(c, T); }

template <int T> PrintDriver slots()
{
    return {r_open, r_setup, start_doc_t<T>, r_end_doc, r_abort_doc, r_start_page,
            end_page_t<T>, r_move, r_line, r_pen, r_extents};
}

}   // namespace

PrintDriver prn_raster_driver(int type)
{
    switch (type) {
    case PRN_DRIVER_ROWS: return slots<PRN_DRIVER_ROWS>();
    case PRN_DRIVER_COL8: return slots<PRN_DRIVER_COL8>();
    case PRN_DRIVER_COL24: return slots<PRN_DRIVER_COL24>();
    case PRN_DRIVER_COL8X2: return slots<PRN_DRIVER_COL8X2>();
    case PRN_DRIVER_COL24X2: return slots<PRN_DRIVER_COL24X2>();
    }
    return PrintDriver{};
}

void prn_raster_release(PrintDriverContext* c) { release(c); }
