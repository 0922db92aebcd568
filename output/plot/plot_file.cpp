// The plot file writer: the plot window on the paper, the header, the walk
// over the drawing tile by tile and pen by pen, the trailer, and the spool
// command that sends the file on.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/con_reader.h"
#include "core/file_safe.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "output/plot/plot.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

// Bits in the flags of a stored entity. DONE_MARK lives for one run of walk_passes; SPLIT_MARK
// tells plot_walk which hidden entities still need their arrowheads.
enum { DONE_MARK = 0x0100, SPLIT_MARK = 0x0200 };

// Null makes plot_walk go through the entity store; otherwise it goes through these pieces and
// uses the store just for the arrowheads.
const PlotPieces* plot_walk_pieces;

// A missing or negative scale counts as 1, so the callers can divide by the result.
static double drawing_scale() { return drw_values[DRW_VAL_SCALE] > 0 ? drw_values[DRW_VAL_SCALE] : 1; }

ViewWindow plot_window(const double* paper, int scale_choice, int area_choice)
{
    double s = drawing_scale();
    ViewWindow w = area_choice == 1 ? view_zoom_rect
                                    : ViewWindow{0, 0, drw_values[DRW_VAL_SHEET_W] / s, drw_values[DRW_VAL_SHEET_H] / s};
    double cx = (w.x0 + w.x1) / 2, cy = (w.y0 + w.y1) / 2;
    if (scale_choice == 0) {
        // The window keeps the centre of the area and takes its size from the paper: 420 by 297 at
        // scale 0.5 covers 840 by 594 drawing units, whatever the size of the area.
        return {cx - paper[0] / 2 / s, cy - paper[1] / 2 / s, cx + paper[0] / 2 / s, cy + paper[1] / 2 / s};
    }
    // q is the width that would give the area the paper's proportions. The shorter direction is
    // widened equally on both sides: an area of 100 by 100 on paper of 400 by 200 has q = 200 and
    // g = 50, and so becomes 200 by 100.
    double ww = w.x1 - w.x0, h = w.y1 - w.y0, q = h * paper[0] / paper[1];
    if (ww >= q) {
        double g = (ww * paper[1] / paper[0] - h) / 2;
        w.y0 -= g, w.y1 += g;
    } else {
        double g = (q - ww) / 2;
        w.x0 -= g, w.x1 += g;
    }
    return w;
}

double plot_dash_scale(const double* paper, int scale_choice, int area_choice)
{
    // At scale a dash needs no correction. When fitted, the factor is the window's width in
    // millimetres over the paper's: 840 on 420 gives 2.
    if (scale_choice == 0) return 1;
    ViewWindow w = plot_window(paper, 1, area_choice);
    double width = (w.x1 - w.x0) * (drw_is_inch() ? 25.4 : 1);
    return width / paper[0];
}

void plot_tile_grid(double sheet_w, double sheet_h, int* columns, int* rows)
{
    // One more column for each 250 of width and one more row for each 350 of height, within 4 by
    // 2. A sheet of 420 by 297 gives 2 by 1; one of 1189 by 841 would give 5 by 3 and is held at 4
    // by 2.
    int c = (int)(1 + 0.004 * sheet_w), r = (int)(1 + sheet_h / 350);
    *columns = c < 1 ? 1 : c > 4 ? 4 : c;
    *rows = r < 1 ? 1 : r > 2 ? 2 : r;
}

void plot_arc_steps(EntityRecord* e)
{
    // The centre, radius and angles in degrees are copied out first, because the points are
    // written over the same reals.
    double cx = e->reals[0], cy = e->reals[1], r = e->reals[2], a0 = e->reals[3], a1 = e->reals[4];
    // A negative radius means the arc with its two angles exchanged.
    if (r < 0) {
        r = -r;
        double t = a0;
        a0 = a1, a1 = t;
    }
    double step = 3;
    if (plot_at_scale) {
        double pr = r * drawing_scale() * (drw_is_inch() ? 25.4 : 1);
        // Small arcs on paper get coarser steps. A radius of 2 mm takes 8 degrees, so a quarter
        // circle has 11 chords and 12 points.
        step = pr > 5.1 ? 3 : pr > 4 ? 3.5 : pr > 3 ? 5.5 : pr > 1.5 ? 8 : pr > 0.51 ? 10 : 12;
    }
    int n = (int)((a1 - a0) / step);
    // An arc shorter than one step still gets one chord. A negative n leaves just the start point.
    if (n == 0) n = 1;
    int points = n > 0 ? n + 1 : 1;
    // The count is held to what the record's reals can take, and n follows it, so the last point
    // still falls on the end angle.
    if (points > ENT_MAX_REALS / 2) points = ENT_MAX_REALS / 2, n = points - 1;
    e->type = (int16_t)((e->type & ~ENT_TYPE_MASK) | ENT_LINE);
    e->n_ints = 2;
    e->ints[0] = (int16_t)points;
    e->ints[1] = 1;
    e->n_reals = (int16_t)(2 * points);
    e->reals[0] = cx + r * std::cos(a0 * 0.017453);
    e->reals[1] = cy + r * std::sin(a0 * 0.017453);
    for (int i = 1; i < points; i++) {
        // The sweep is divided by n and not walked in fixed steps, which puts the last point on a1
        // though the sweep is seldom a multiple of step.
        double t = (a0 + i * (a1 - a0) / n) * 0.017453;
        e->reals[2 * i] = cx + r * std::cos(t);
        e->reals[2 * i + 1] = cy + r * std::sin(t);
    }
}

int prn_is_port_name(const char* name)
{
    char s[16];
    size_t n = strlen(name);
    if (n >= sizeof s) return 0;
    // Lower case is made on a copy, with the closing zero included, so "LPT1:" and "lpt1" both
    // match. Names of 16 characters or more were turned away above, as they would not fit.
    for (size_t i = 0; i <= n; i++) s[i] = (char)(name[i] >= 'A' && name[i] <= 'Z' ? name[i] + 32 : name[i]);
    if (strcmp(s, "prn") == 0) return 1;
    if (n > 1 && s[n - 1] == ':') s[n - 1] = 0;
    static const char* const ports[] = {"lpt1", "lpt2", "com1", "com2", "com3", "com4"};
    for (const char* p : ports)
        if (strcmp(s, p) == 0) return 1;
    return 0;
}

static int multicolour(const EntityNode* n)
{
    return (n->type & ENT_TYPE_MASK) == ENT_SYMBOL && ent_int(n, 3) == 4 && ent_int(n, 4) == -1;
}

// One record serves the whole walk and each entity overwrites it, so nothing in it may be kept
// past the next one.
static EntityRecord walk_rec;

static void plot_record()
{
    // Arcs become chords in the copy, so the stored entity stays an arc. The test for five reals
    // covers what plot_arc_steps reads.
    if (!plot_dash_active && (walk_rec.type & ENT_TYPE_MASK) == ENT_ARC && walk_rec.n_reals >= 5)
        plot_arc_steps(&walk_rec);
    ent_draw_record(&walk_rec);
}

namespace {

// The entities of the walk from its first one on, newest first.
struct StoredRun {
    EntityNode* first;
    EntityNode* begin() const { return first; }
    static EntityNode* next(EntityNode* n) { return n->older; }
    static bool more(EntityNode* n) { return n != nullptr; }
    static int colour(EntityNode* n) { return n->colour; }
    static int multi(EntityNode* n) { return multicolour(n); }
    static bool passed(EntityNode* n) { return (n->type & ENT_HIDDEN) || ent_is_head(n); }
    static const double* box(EntityNode* n) { return n->box; }
    static bool done(EntityNode* n) { return n->flags & DONE_MARK; }
    static void plot(EntityNode* n)
    {
        ent_get(&walk_rec, n);
        plot_record();
        n->flags |= DONE_MARK;
    }
    void clear_done() const
    {
        for (EntityNode* n = first; n; n = n->older) n->flags &= ~DONE_MARK;
    }
};

// Dash pieces held apart, in the order the store would list them: the last
// one added first.  Pieces are lines and texts: none is a multicolour
// symbol, a head or hidden.
struct PieceRun {
    // Held by reference, so the pieces must outlive the run.
    const PlotPieces& pieces;
    std::vector<int16_t> colours;
    std::vector<double> boxes;
    std::vector<uint8_t> done_marks;
    explicit PieceRun(const PlotPieces& p) : pieces(p)
    {
        size_t n = p.starts.size();
        colours.resize(n);
        boxes.resize(4 * n);
        done_marks.assign(n, 0);
        for (size_t k = 0; k < n; k++) {
            const uint8_t* b = plot_piece_bytes(p, k);
            // Colour and box are taken out once, since each tile and pen asks for them again.
            // memcpy is used because the packed bytes need not be aligned for a double.
            memcpy(&colours[k], b + offsetof(EntityRecord, colour), sizeof(int16_t));
            memcpy(&boxes[4 * k], b + offsetof(EntityRecord, box), 4 * sizeof(double));
        }
    }
    // An item is the index plus one, so that 0 can mean the end: three pieces are visited as 3, 2,
    // 1. This is why the other methods use k - 1.
    size_t begin() const { return colours.size(); }
    static size_t next(size_t k) { return k - 1; }
    static bool more(size_t k) { return k > 0; }
    int colour(size_t k) const { return colours[k - 1]; }
    static int multi(size_t) { return 0; }
    static bool passed(size_t) { return false; }
    const double* box(size_t k) const { return &boxes[4 * (k - 1)]; }
    bool done(size_t k) const { return done_marks[k - 1] != 0; }
    void plot(size_t k)
    {
        plot_piece_get(pieces, k - 1, &walk_rec);
        plot_record();
        done_marks[k - 1] = 1;
    }
    void clear_done() { std::fill(done_marks.begin(), done_marks.end(), 0); }
};

// The tile and colour passes over a run of entities.
template <class Run> void walk_passes(Run& run, const ViewWindow& w)
{
    int columns, rows;
    plot_tile_grid(drw_values[DRW_VAL_SHEET_W], drw_values[DRW_VAL_SHEET_H], &columns, &rows);
    // The number of tiles follows the sheet, but their size follows the window, so they cover the
    // window exactly.
    double tw = (w.x1 - w.x0) / columns, th = (w.y1 - w.y0) / rows;
    run.clear_done();
    // A multicolour symbol is drawn once in each colour's pass of the first
    // tile it meets (the drawer draws only its elements of that colour).
    using Item = decltype(run.begin());
    std::unordered_map<Item, int> symbol_tile;
    int tile = 0;
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < columns; c++, tile++) {
            // Odd rows run backwards, so that the next row starts above the tile just finished:
            // four columns go 0 1 2 3, then 3 2 1 0.
            int col = r % 2 == 0 ? c : columns - 1 - c;
            double x0 = w.x0 + col * tw, x1 = x0 + tw, y0 = w.y0 + r * th, y1 = y0 + th;
            for (int k = 1; k <= 9; k++) {
                plot_pass_colour = k;
                for (Item n = run.begin(); run.more(n); n = run.next(n)) {
                    int multi = run.multi(n);
                    if (run.colour(n) != k && !multi) continue;
                    // The done mark keeps an entity that crosses several tiles from being plotted
                    // twice. It is not applied to multicolour symbols, which have to come back for
                    // each colour.
                    if ((!multi && run.done(n)) || run.passed(n)) continue;
                    const double* box = run.box(n);
                    if (!(box[0] < x1 && box[1] < y1 && box[2] > x0 && box[3] > y0)) continue;
                    if (multi) {
                        // emplace keeps the tile stored first: a symbol met in tile 0 still yields
                        // 0 when tile 1 tries it, and is skipped there.
                        auto at = symbol_tile.emplace(n, tile).first;
                        if (at->second != tile) continue;
                    }
                    run.plot(n);
                }
            }
        }
    }
    // Colour 10 comes after the nine pens in a single sweep with no tiles and no box test.
    plot_pass_colour = 10;
    for (Item n = run.begin(); run.more(n); n = run.next(n)) {
        int multi = run.multi(n);
        if (run.colour(n) != 10 && !multi) continue;
        if ((!multi && run.done(n)) || run.passed(n)) continue;
        run.plot(n);
    }
    run.clear_done();
}

}   // namespace

void plot_walk(EntityNode* first)
{
    const ViewWindow w = view_zoom_rect;
    if (plot_walk_pieces) {
        PieceRun pieces(*plot_walk_pieces);
        walk_passes(pieces, w);
    } else {
        StoredRun stored{first};
        walk_passes(stored, w);
    }
    if (plot_dash_active) {
        // The arrowheads of the split symbols, arrows and dimensions: in the
        // store, the hidden sources of its pieces; with the pieces held
        // apart, the entities they were made from.
        for (EntityNode* n = first; n; n = n->older) {
            int t = n->type & ENT_TYPE_MASK;
            bool split = plot_walk_pieces ? !(n->type & ENT_HIDDEN) : (n->type & ENT_HIDDEN) && (n->flags & SPLIT_MARK);
            if (split && (t == ENT_SYMBOL || t == ENT_ARROW || t == ENT_DIMENSION)) {
                ent_get(&walk_rec, n);
                plot_dash_parts(&walk_rec);
            }
        }
    }
}

// Writes to fio_out_fd, so it is for use while plot_file_write has the file open.
static void put(const char* s) { fio_text_puts(fio_out_fd, s); }

// The header bytes of "startpl.con": 1 when the file was there.
static int startpl_header()
{
    char path[SYS_DIR_SIZE];
    con_locate_file("startpl.con", path, 1);
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return 0;
    char buf[4096];
    int n;
    while ((n = _read(fd, buf, sizeof buf - 1)) > 0) {
        // Zero bytes go out as blanks. An existing but empty file still returns 1 and so
        // suppresses the built-in header.
        for (int i = 0; i < n; i++) fio_put_char(buf[i] ? buf[i] : ' ');
    }
    _close(fd);
    return 1;
}

// Returns 0 when no file could be opened. Once it is open the result is 1, even if the writing
// fails, which is told by a message.
int plot_file_write(const char* name, const double* paper, int rotate, int scale_choice, int area_choice,
                    const int16_t* filter, int to_file)
{
    int pcl = scr_raster_mode == 4;
    if (pcl) scr_raster_mode = 0;
    plot_to_paper = 0;
    plot_paper_size[0] = paper[0], plot_paper_size[1] = paper[1];
    int written = 0, failed = 0, spooled = 0;
    SpoolOutput out = {};
    {
        PlotOutputScope scope;
        ViewWindow w = plot_window(paper, scale_choice, area_choice);
        view_zoom_rect = w;
        view_canvas = w;
        // The line type length as a fraction of the paper's diagonal: 5 on paper of 400 by 300
        // gives 0.01.
        plot_lt_percent = plot_linetype_len / std::sqrt(paper[0] * paper[0] + paper[1] * paper[1]);
        plot_at_scale = scale_choice == 0;
        // Taken before the masks are built. They are added ahead of it in the list, so the walk
        // from first passes them by and the deletion loops know where to stop.
        EntityNode* first = ent_list_head;
        if (filter && filter[0]) plot_mask_build(filter);
        // Written beside the file of that name, which a failed write leaves
        // as it was.
        // A plot for the spool command goes to a file this run makes.
        spooled = !to_file && !pcl;
        if (spooled && spool_output_begin(&out, name)) name = out.name;
        FileSafe safe;
        // If no spool file could be made, out.name is empty and nothing is opened; the caller's
        // name must not be written to in its place.
        int fd = (!spooled || out.name[0]) && file_safe_open(&safe, name) ? safe.fd : -1;
        if (fd < 0) {
            plot_say(MSG(2617), name);
            spool_output_drop(&out);
            if (filter && filter[0]) while (ent_list_head && ent_list_head != first) ent_delete(ent_list_head, 1, 1);
            plot_to_paper = 0;
            return 0;
        }
        fio_out_fd = fd;
        fio_text_buffer(1);
        fio_write_err = FIO_ERR_SOFT;
        plot_file_active = 1;
        int dm = plot_dialect == PLOT_DIALECT_DMPL;
        // The "E" stands in a string of its own because a hex escape takes every hex digit that
        // follows, and E is one.
        if (pcl) put("\x1b" "E" "\x1b" "%0BIN;WU0;SP1;");
        else if (!startpl_header()) put(dm ? " ;:A H O ECN " : "\x1b.(;\x1b.I81;;17:\x1b.N;19:;IN;");
        plot_to_paper = 1;
        // Origin code 5 measures from the middle of the paper, so half its size comes off: with
        // width 420 and offset 0 the origin is -210.
        for (int i = 0; i < 2; i++)
            plot_paper_origin[i] = plot_origin_code == 5 ? plot_offset[i] - paper[i] / 2 : plot_offset[i];
        if (!dm && plot_ip_flag) {
            snprintf(fio_msg_buf, FIO_MSG_SIZE, "IP%d,%d,%d,%d;", plot_map_x(w.x0) - 1, plot_map_y(w.y0) - 1,
                     plot_map_x(w.x1) + 1, plot_map_y(w.y1) + 1);
            put(fio_msg_buf);
        }
        if (!pcl) {
            if (rotate && !dm) put("RO90;");
            put(dm ? "P0 " : "SP;");
        }
        // The window grows by 1/12000 on each side, 0.07 for a width of 840. The box test in
        // walk_passes is strict, so a line lying exactly on the edge would otherwise be left out.
        double gx = (w.x1 - w.x0) / 12000, gy = (w.y1 - w.y0) / 12000;
        view_canvas = {w.x0 - gx, w.y0 - gy, w.x1 + gx, w.y1 + gy};
        view_zoom_rect = view_canvas;
        plot_walk(first);
        put(pcl ? "\x1b%0A\x1b" "E" : dm ? "P0 U " : "PU;PA0,0;SP;");
        fio_text_newline(fd, 1);
        plot_file_active = 0;
        failed = fio_write_err == FIO_ERR_FAILED;
        fio_text_buffer(0);
        // The write result decides whether the new file is kept, and a failure in finishing counts
        // as a failed write too.
        if (!file_safe_finish(&safe, !failed)) failed = 1;
        fio_out_fd = -1;
        if (failed) plot_say(MSG(1450), name);
        if (filter && filter[0]) while (ent_list_head && ent_list_head != first) ent_delete(ent_list_head, 1, 1);
        written = 1;
    }
    // The file is handed on after the block above has finished and closed it. A failed one is
    // dropped instead of sent.
    if (spooled && !failed) {
        plot_notice(MSG(132));
        spool_output_to(&out, "plt.con", MSG(1941));
        inp_back = 1;
        sys_go_on = 0;
    } else if (spooled) {
        spool_output_drop(&out);
    }
    plot_to_paper = 0;
    return written;
}
