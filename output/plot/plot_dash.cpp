// Software line types: the patterns of "dash.con", the conversion of the
// drawing into solid dash pieces before a plot, the arrowheads of split
// entities, and the preview on the screen.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <io.h>
#include <fcntl.h>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/dim_style.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_output.h"
#include "output/plot/plot.h"
#include "output/plot/plot_elements.h"
#include "ui/dlg.h"

// Eight patterns indexed by line type, of which 1 to 7 can be filled, or null when none are
// loaded. The block belongs to this pointer, and plot_dash_release frees it.
DashPattern* plot_dash_table;

// Marks the entities that plot_dash_split itself has hidden, so that undoing the split does not
// show those hidden before it.
enum { SPLIT_MARK = 0x0200 };

// Reads pairs of lines, a type number and then its lengths: "2" followed by "5;2.5" gives table[2]
// two lengths. table must have 8 entries. Returns 1 once the file opens: a bad line ends the
// reading, but the patterns before it stay.
int plot_dash_read(const char* path, DashPattern* table)
{
    memset(table, 0, sizeof(DashPattern) * 8);
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return 0;
    con_load_text(1, fd, -1);
    sys_go_on = 1;
    con_error = 0;
    con_line_no = 0;
    char line[CON_LINE_SIZE];
    for (;;) {
        con_read_line(1, fd, line);
        if (con_error) break;
        char* end;
        long type = strtol(line, &end, 10);
        if (end == line) break;
        con_read_line(1, fd, line);
        if (con_error) break;
        DashPattern p = {};
        int pos = 0;
        char field[CON_LINE_SIZE];
        bool bad = false;
        // Lengths beyond the 63rd are ignored; the array in dash_polyline relies on this limit.
        while (p.count < 63 && con_next_field(line, field, &pos, ';') == 0) {
            char* fe;
            double v = strtod(field, &fe);
            if (fe == field) {
                bad = true;
                break;
            }
            p.lengths[p.count++] = v;
        }
        // A pattern needs at least a dash and a gap.
        if (bad || p.count < 2) break;
        // One length out of range empties the pattern, which also ends this loop. Lines of that
        // type are then drawn solid, and reading goes on with the next pair.
        for (int k = 0; k < p.count; k++)
            if (!con_real_within(p.lengths[k], 0.1, DBL_MAX)) p.count = 0;
        // Other types are read and dropped, which keeps the pairs in step. If a type occurs twice,
        // the later pattern wins.
        if (type >= 1 && type <= 7) table[type] = p;
    }
    _close(fd);
    con_load_text(0, fd, 0);
    sys_go_on = 1;
    con_error = 0;
    con_line_no = 0;
    return 1;
}

// May be called without a table, since free accepts null and the pointer is cleared afterwards.
void plot_dash_release()
{
    free(plot_dash_table);
    plot_dash_table = nullptr;
    plot_dash_active = 0;
}

// The table from "dash.con", without a word when the file does not open: 1
// loaded.
static int dash_table_read()
{
    char path[SYS_DIR_SIZE];
    con_locate_file("dash.con", path, 1);
    DashPattern* t = (DashPattern*)calloc(8, sizeof(DashPattern));
    if (!t || !plot_dash_read(path, t)) {
        free(t);
        return 0;
    }
    // Replaces the pointer without freeing an old table, so callers make sure there is none:
    // plot_dash_load releases it first, and the preview tests for null.
    plot_dash_table = t;
    plot_dash_active = 1;
    return 1;
}

void plot_dash_load()
{
    plot_dash_release();
    // With the switch off this only releases the table. When the file is missing, the message is
    // given and the table stays null.
    if (plot_use_dash && !dash_table_read()) plot_say(MSG(4886));
}

// ---- conversion -----------------------------------------------------------------

namespace {

// Shared by the functions below: the converters fill out and emit reads it, while src is usually
// rec. Nothing here may be entered a second time while a conversion runs.
EntityRecord rec, out;   // the source and the record being stored
double dash_mult = 1;

// Where the converted records go: into the store (plot_dash_split), or into
// a list of pieces (plot_dash_collect, and the pieces of the entity being
// drawn in plot_draw_dashed).  The plot command's list holds the pieces as
// the store would have taken them.
PlotPieces* piece_list = nullptr;
bool pieces_as_stored = false;

// Each converter ends here with a finished record in out. Without a list it goes into the drawing;
// with one it is packed into bytes and the drawing stays untouched.
void emit()
{
    if (!piece_list) {
        ent_add(0, 2, &out);
        return;
    }
    if (pieces_as_stored) {
        // A piece the store would refuse is left out, and an inverted box, low side above high
        // side, is measured anew.
        if (ent_add_refusal(&out)) return;
        if (out.box[0] > out.box[2] || out.box[1] > out.box[3]) ent_measure(&out);
    }
    PlotPieces& l = *piece_list;
    // Only the used part of the arrays is kept: the head up to ints, then the ints, text and reals
    // without gaps. piece_get must read them in the same order.
    size_t head = offsetof(EntityRecord, ints), ni = sizeof(int16_t) * (size_t)out.n_ints,
           nt = (size_t)out.n_text, nr = sizeof(double) * (size_t)out.n_reals;
    const size_t chunk = (size_t)1 << PLOT_PIECE_CHUNK_BITS, need = head + ni + nt + nr;
    static_assert(offsetof(EntityRecord, ints) + sizeof(EntityRecord::ints) + sizeof(EntityRecord::text) +
                      sizeof(EntityRecord::reals) <= ((size_t)1 << PLOT_PIECE_CHUNK_BITS),
                  "a piece fits in a chunk");
    // A piece never spans two chunks. Each chunk reserves its full size at once and is not filled
    // beyond it, so appending does not move the pieces already there.
    if (l.chunks.empty() || l.chunks.back().size() + need > chunk) {
        l.chunks.emplace_back();
        l.chunks.back().reserve(chunk);
    }
    std::vector<uint8_t>& c = l.chunks.back();
    size_t at = c.size();
    // One number holds both places: the chunk index above PLOT_PIECE_CHUNK_BITS and the byte
    // offset below. Offset 40 in the third chunk is 2 << PLOT_PIECE_CHUNK_BITS | 40.
    l.starts.push_back((l.chunks.size() - 1) << PLOT_PIECE_CHUNK_BITS | at);
    c.resize(at + need);
    uint8_t* b = c.data() + at;
    memcpy(b, &out, head);
    memcpy(b + head, out.ints, ni);
    memcpy(b + head + ni, out.text, nt);
    memcpy(b + head + ni + nt, out.reals, nr);
}

// Piece k of the list back into a record.
void piece_get(const PlotPieces& l, size_t k, EntityRecord* e)
{
    const uint8_t* b = plot_piece_bytes(l, k);
    size_t head = offsetof(EntityRecord, ints);
    // The head comes first because it holds the counts that give the sizes of the rest. Copying by
    // bytes also avoids reading doubles at unaligned addresses.
    memcpy(e, b, head);
    size_t ni = sizeof(int16_t) * (size_t)e->n_ints, nt = (size_t)e->n_text, nr = sizeof(double) * (size_t)e->n_reals;
    memcpy(e->ints, b + head, ni);
    memcpy(e->text, b + head + ni, nt);
    if (nt < ENT_MAX_TEXT) e->text[nt] = 0;
    memcpy(e->reals, b + head + ni + nt, nr);
}

// Turns a pattern length in paper mm into drawing units. With multiplier 1 and scale 0.5, 5 mm
// gives 10, or about 0.394 in an inch drawing. A scale of 0 or less counts as 1.
double world_length(double paper_mm)
{
    double scale = drw_values[DRW_VAL_SCALE] > 0 ? drw_values[DRW_VAL_SCALE] : 1;
    double v = paper_mm * dash_mult / scale;
    return drw_is_inch() ? v / 25.4 : v;
}

void start_out(const EntityRecord& src, int type, int colour, int line_type)
{
    // Clears the head only; ints, text and reals still hold the previous record, so the caller
    // must set each count along with its data.
    memset(&out, 0, offsetof(EntityRecord, ints));
    out.type = (int16_t)type;
    out.colour = (int16_t)colour;
    out.line_type = (int16_t)line_type;
    out.level = 1;
    for (int i = 0; i < 4; i++) out.box[i] = src.box[i];
}

void store_polyline(const EntityRecord& src, int colour, int n, const double* pts)
{
    // A line with fewer than two points, or with more than a record can hold, gives no piece.
    if (n < 2 || n > ENT_MAX_REALS / 2) return;
    // Line type 1 marks the piece as solid, so it is not dashed again when drawn.
    start_out(src, ENT_LINE, colour, 1);
    out.n_ints = 2;
    out.ints[0] = (int16_t)n;
    out.ints[1] = 0;
    out.n_reals = (int16_t)(2 * n);
    memcpy(out.reals, pts, sizeof(double) * 2 * (size_t)n);
    emit();
}

// A polyline in the line type: dash pieces, or one solid copy.
void dash_polyline(const EntityRecord& src, int colour, int line_type, int n, const double* pts)
{
    // Only types 2 to 7 are dashed; type 1 is solid even if "dash.con" has a pattern for it.
    const DashPattern* p = line_type >= 2 && line_type <= 7 ? &plot_dash_table[line_type] : nullptr;
    double L[63];
    bool solid = !p || p->count == 0;
    if (!solid) {
        for (int k = 0; k < p->count; k++) {
            L[k] = world_length(p->lengths[k]);
            // The negated test catches NaN as well. One length too small or not finite makes the
            // whole line solid.
            if (!(L[k] > 0.00001) || !std::isfinite(L[k])) solid = true;
        }
    }
    if (solid) {
        store_polyline(src, colour, n, pts);
        return;
    }
    plot_dash_pieces(n, pts, p->count, L, [&](int m, const double* q) { store_polyline(src, colour, m, q); });
}

// Turns centre, radius and two angles in degrees into points and returns their number. pts must
// hold ENT_MAX_REALS doubles.
int arc_points(const double* a, double multiplier, double* pts)
{
    double cx = a[0], cy = a[1], r = a[2], a0 = a[3], a1 = a[4];
    // A negative radius means the same arc with its ends exchanged. The end angle is then raised
    // above the start: 350 to 10 becomes 350 to 370, an arc of 20 degrees.
    if (r < 0) {
        r = -r;
        double t = a0;
        a0 = a1, a1 = t;
    }
    while (a1 < a0) a1 += 360;
    double scale = drw_values[DRW_VAL_SCALE] > 0 ? drw_values[DRW_VAL_SCALE] : 1;
    double pr = r * multiplier * scale * (drw_is_inch() ? 25.4 : 1);
    // The smaller pr, the coarser the step, from 2 degrees above 200 to 12 at 0.51 or less. With
    // pr = 50 the step is 3, so a quarter circle gets 30 segments and 31 points.
    double step = pr > 200 ? 2 : pr > 5.1 ? 3 : pr > 4 ? 3.5 : pr > 3 ? 5.5 : pr > 1.5 ? 8 : pr > 0.51 ? 10 : 12;
    int n = (int)((a1 - a0) / step);
    if (n < 1) n = 1;
    // There is one point more than segments, and all of them must fit in the reals of one record.
    if (n > ENT_MAX_REALS / 2 - 1) n = ENT_MAX_REALS / 2 - 1;
    for (int i = 0; i <= n; i++) {
        double t = (a0 + i * (a1 - a0) / n) * 3.14159265358979323846 / 180;
        pts[2 * i] = cx + r * std::cos(t);
        pts[2 * i + 1] = cy + r * std::sin(t);
    }
    return n + 1;
}

// head must hold 4 ints. n_text counts the closing zero, and callers keep it within ENT_MAX_TEXT.
void text_copy(const EntityRecord& src, int colour, const int16_t* head, const char* text, int n_text,
               const double* reals, int n_reals)
{
    start_out(src, ENT_TEXT, colour, 1);
    out.n_ints = 4;
    memcpy(out.ints, head, 4 * sizeof(int16_t));
    out.n_text = (int16_t)n_text;
    memcpy(out.text, text, (size_t)n_text);
    out.n_reals = (int16_t)n_reals;
    memcpy(out.reals, reals, sizeof(double) * (size_t)n_reals);
    emit();
}

// An arrow line: whole when no end is shortened, else segment by segment.
void arrow_line(const EntityRecord& src, int colour, int line_type, int n, const double* pts, int code,
                double size0, double size1)
{
    char c0, c1;
    scr_arrow_codes(code, &c0, &c1);
    // Only the arrow code '1' shortens the line at its end. Other codes leave it whole, so the
    // pattern can run on through the corners.
    if (c0 != '1' && c1 != '1') {
        dash_polyline(src, colour, line_type, n, pts);
        return;
    }
    for (int i = 0; i + 1 < n; i++) {
        double seg[4] = {pts[2 * i], pts[2 * i + 1], pts[2 * i + 2], pts[2 * i + 3]};
        // Only the outer ends are cut: the first segment at its start, the last at its end. A
        // two-point arrow gets both cuts on its single segment.
        geo_shorten_segment(i == 0 && c0 == '1', i == n - 2 && c1 == '1', seg, size0, size1);
        dash_polyline(src, colour, line_type, 2, seg);
    }
}

void seg_pairs(const EntityRecord& src, int colour, int line_type, int n, const double* pts)
{
    // Points 0-1, 2-3 and so on are separate segments, each starting the pattern anew. An odd
    // point at the end is ignored.
    for (int k = 0; k + 1 < n; k += 2) dash_polyline(src, colour, line_type, 2, pts + 2 * k);
}

int text_nonblank(const char* s)
{
    for (; *s; s++)
        if (*s != ' ') return 1;
    return 0;
}

// Each element of the symbol brings its own colour and line type, which replace those of the
// entity. w[0] is the number of points for lines and segment pairs.
void convert_symbol(const EntityRecord& e)
{
    const char* text_end = e.text + e.n_text;
    plot_symbol_elements(e, [&](int code, const int16_t* w, int colour, int lt, const double* r, const char* str) {
        switch (code) {
        case 1: dash_polyline(e, colour, lt, w[0], r); break;
        case 2: {
            double pts[ENT_MAX_REALS];
            dash_polyline(e, colour, lt, arc_points(r, dash_mult, pts), pts);
            break;
        }
        case 3:
            if (text_nonblank(str)) {
                // place: x, y, height, angle, slant, width factor: as a text of one line
                int16_t head[4] = {0, 1, 0, (int16_t)w[0]};
                double reals[9] = {r[0], r[1], r[2], r[3], r[4], r[5], 0, r[0], r[1]};
                // str points into the entity's text, so the search for its end stops at the end of
                // that text even without a closing zero.
                int len = (int)strnlen(str, (size_t)(text_end - str));
                text_copy(e, colour, head, str, len + 1 < ENT_MAX_TEXT ? len + 1 : ENT_MAX_TEXT, reals, 9);
            }
            break;
        // The two arrow sizes follow the points: with 3 points they are r[6] and r[7].
        case 5: arrow_line(e, colour, lt, w[0], r, w[1], r[2 * w[0]], r[2 * w[0] + 1]); break;
        default: seg_pairs(e, colour, lt, w[0], r); break;
        }
    });
}

void dimension_text(const EntityRecord& e)
{
    if (e.n_ints < 4 || e.n_reals < 7) return;
    int lines = e.ints[1];
    // Each line needs an x and a y after the first 7 reals, so 11 reals allow 2 lines whatever the
    // count says.
    if (lines > (e.n_reals - 7) / 2) lines = (e.n_reals - 7) / 2;
    const char* s = e.text;
    const char* end = e.text + e.n_text;
    for (int i = 0; i < lines && s < end; i++) {
        int len = (int)strnlen(s, (size_t)(end - s));
        if (text_nonblank(s)) {
            int16_t head[4] = {e.ints[0], 1, e.ints[2], e.ints[3]};
            double reals[9];
            memcpy(reals, e.reals, 7 * sizeof(double));
            // The lines after the first are tolerance lines and have their height scaled.
            if (i >= 1) reals[2] *= dim_tol_size;
            reals[7] = e.reals[7 + 2 * i];
            reals[8] = e.reals[8 + 2 * i];
            text_copy(e, e.colour, head, s, len + 1 < ENT_MAX_TEXT ? len + 1 : ENT_MAX_TEXT, reals, 9);
        }
        // Blank lines are stepped over here as well, so that line i keeps the position stored for
        // it.
        s += len + 1;
    }
}

void convert_dimension(const EntityRecord& e)
{
    dimension_text(e);
    double a = e.reals[2];
    int shorten = dim_arrow_style == 1;
    int c = e.colour, lt = e.line_type;
    // Codes 1, 2 and 8 are plain lines and 9 a plain arc. Codes 3 to 7 carry arrowheads, and their
    // lines end short of the tip where the code below cuts them.
    plot_dimension_elements(e, [&](int code, const double* r, int n, int) {
        double pts[ENT_MAX_REALS];
        switch (code) {
        case 1: dash_polyline(e, c, lt, 2, r); break;
        case 2: dash_polyline(e, c, lt, 3, r); break;
        case 8: dash_polyline(e, c, lt, n, r); break;
        case 9: dash_polyline(e, c, lt, arc_points(r, dash_mult, pts), pts); break;
        case 3: case 4: case 5: {
            int np = code == 4 ? 3 : 2;
            memcpy(pts, r, sizeof(double) * 2 * (size_t)np);
            if (shorten) {
                // Code 5 has a head at both ends, codes 3 and 4 only at the last point. For the
                // three points of code 4, pts + 2 * (np - 2) is the segment from the second to the
                // third.
                if (code == 5) geo_shorten_segment(1, 0, pts, a, 0);
                geo_shorten_segment(0, 1, pts + 2 * (np - 2), 0, a);
            }
            dash_polyline(e, c, lt, np, pts);
            break;
        }
        case 6: case 7: {
            double arc[5] = {r[0], r[1], r[2], r[3], r[4]};
            // The arrow length as an angle on the arc: with a = 4 and a radius of 50, atan(5 / 50)
            // is about 5.7 degrees. A zero radius gets no cut. Code 6 loses it at the end angle,
            // code 7 at the start.
            double cut = std::fabs(r[2]) > 0 ? std::atan(1.25 * a / std::fabs(r[2])) * 180 / 3.14159265358979323846 : 0;
            if (code == 6) arc[4] -= cut;
            else arc[3] += cut;
            dash_polyline(e, c, lt, arc_points(arc, dash_mult, pts), pts);
            break;
        }
        default: break;
        }
    });
}

// Turns one entity into solid pieces, each handed to emit. The entity itself is not changed;
// hiding it is up to the caller.
void convert(const EntityRecord& e)
{
    switch (e.type & ENT_TYPE_MASK) {
    case ENT_LINE:
        dash_polyline(e, e.colour, e.line_type, e.n_reals / 2, e.reals);
        break;
    case ENT_ARC: {
        if (e.n_reals < 5) break;
        double pts[ENT_MAX_REALS];
        dash_polyline(e, e.colour, e.line_type, arc_points(e.reals, dash_mult, pts), pts);
        break;
    }
    case ENT_TEXT:
        start_out(e, ENT_TEXT, e.colour, 1);
        memcpy(&out, &e, sizeof out);
        // The copy becomes an independent text: the type loses its extra bits, and flags and links
        // are dropped.
        out.type = ENT_TEXT, out.level = 1, out.flags = 0, out.n_links = 0;
        emit();
        break;
    case ENT_ARROW:
        // The points and the two sizes after them must lie within the reals: 3 points need 8.
        if (e.n_ints >= 2 && e.ints[0] >= 2 && 2 * e.ints[0] + 2 <= e.n_reals)
            arrow_line(e, e.colour, e.line_type, e.ints[0], e.reals, e.ints[1], e.reals[2 * e.ints[0]],
                       e.reals[2 * e.ints[0] + 1]);
        break;
    case ENT_HATCH:
        if (e.n_ints >= 1) {
            int n = e.ints[0] < e.n_reals / 2 ? e.ints[0] : e.n_reals / 2;
            seg_pairs(e, e.colour, e.line_type, n, e.reals);
        }
        break;
    case ENT_SYMBOL: convert_symbol(e); break;
    case ENT_DIMENSION: convert_dimension(e); break;
    case ENT_ATTRIBUTE:
        // An attribute gives a piece only when ints[4] is set, and then as a text with the first
        // four ints.
        if (e.n_ints >= 5 && e.ints[4] != 0) {
            memcpy(&out, &e, sizeof out);
            out.type = ENT_TEXT, out.level = 1, out.flags = 0, out.n_links = 0, out.n_ints = 4;
            emit();
        }
        break;
    default: break;   // points, blocks, groups: nothing
    }
}

}   // namespace

// Mode 1 stores the pieces in the drawing and hides their sources; any other mode undoes this.
// *head carries the old list head from the first call to the second and must be passed back
// unchanged.
void plot_dash_split(int mode, EntityNode** head, double multiplier)
{
    if (mode == 1) {
        *head = nullptr;
        if (!plot_dash_table) return;
        dash_mult = multiplier > 0 && std::isfinite(multiplier) ? multiplier : 1;
        EntityNode* first = ent_list_head;
        *head = first;
        // Marks left from an earlier run are cleared before the first entity is converted, so the
        // undo finds only those of this run.
        for (EntityNode* n = first; n; n = n->older) n->flags &= ~SPLIT_MARK;
        // New pieces go in ahead of first, so this walk towards the older entities does not meet
        // them.
        for (EntityNode* n = first; n; n = n->older) {
            if (n->type & ENT_HIDDEN) continue;
            ent_get(&rec, n);
            convert(rec);
            n->type |= ENT_HIDDEN;
            n->flags |= SPLIT_MARK;
        }
        return;
    }
    // Everything ahead of the saved head was added by the split and is deleted. A null head, as
    // left when no table was loaded, deletes nothing.
    EntityNode* saved = *head;
    if (saved) {
        while (ent_list_head && ent_list_head != saved) ent_delete(ent_list_head, 1, 1);
    }
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if (n->flags & SPLIT_MARK) {
            n->type &= ~ENT_HIDDEN;
            n->flags &= ~SPLIT_MARK;
        }
    }
}

void plot_pieces_clear(PlotPieces* p)
{
    // The first chunk keeps its memory, since clear does not release it. plot_draw_dashed empties
    // its list once per entity and so reuses the block.
    if (p->chunks.size() > 1) p->chunks.resize(1);
    if (!p->chunks.empty()) p->chunks[0].clear();
    p->starts.clear();
}

// Fills pieces from the newest entity to the oldest, skipping hidden ones, and leaves the drawing
// as it is. Without a table the list is left empty.
void plot_dash_collect(double multiplier, PlotPieces* pieces)
{
    plot_pieces_clear(pieces);
    if (!plot_dash_table) return;
    // A multiplier that is zero, negative, infinite or NaN counts as 1, since it goes into each
    // pattern length.
    dash_mult = multiplier > 0 && std::isfinite(multiplier) ? multiplier : 1;
    piece_list = pieces;
    pieces_as_stored = true;
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if (n->type & ENT_HIDDEN) continue;
        ent_get(&rec, n);
        convert(rec);
    }
    // Both must be reset, or a later plot_dash_split would put its pieces into this list instead
    // of the drawing.
    pieces_as_stored = false;
    piece_list = nullptr;
}

void plot_piece_get(const PlotPieces& pieces, size_t k, EntityRecord* e)
{
    // piece_get fills only the used part of the arrays; clearing first leaves zeros in the rest
    // instead of data from an earlier piece.
    memset(e, 0, sizeof *e);
    piece_get(pieces, k, e);
}

// Draws only the arrowheads of an entity, because the pieces hold its lines and texts but no
// heads.
void plot_dash_parts(const EntityRecord* e)
{
    scr_set_pen(e->colour, 1);
    switch (e->type & ENT_TYPE_MASK) {
    case ENT_ARROW:
        if (e->n_ints >= 2 && e->ints[0] >= 2 && 2 * e->ints[0] + 2 <= e->n_reals) {
            int n = e->ints[0];
            char c0, c1;
            scr_arrow_codes(e->ints[1], &c0, &c1);
            if (c0 != '0') scr_draw_arrowhead(c0, 0, e->reals, e->reals[2 * n]);
            // The head at the end takes its direction from the last segment: with 4 points that
            // starts at reals + 4. A code of '0' draws no head.
            if (c1 != '0') scr_draw_arrowhead(c1, 1, e->reals + 2 * (n - 2), e->reals[2 * n + 1]);
        }
        break;
    case ENT_SYMBOL:
        plot_symbol_elements(*e, [&](int code, const int16_t* w, int colour, int, const double* r, const char*) {
            if (code != 5 || w[0] < 2) return;
            char c0, c1;
            scr_arrow_codes(w[1], &c0, &c1);
            scr_set_pen(colour, 1);
            if (c0 != '0') scr_draw_arrowhead(c0, 0, r, r[2 * w[0]]);
            if (c1 != '0') scr_draw_arrowhead(c1, 1, r + 2 * (w[0] - 2), r[2 * w[0] + 1]);
        });
        break;
    case ENT_DIMENSION: {
        if (e->n_reals < 3) break;
        double a = e->reals[2];
        // A style outside 1 to 5 is drawn as style 3.
        char shape = (char)('0' + (dim_arrow_style >= 1 && dim_arrow_style <= 5 ? dim_arrow_style : 3));
        plot_dimension_elements(*e, [&](int code, const double* r, int, int) {
            switch (code) {
            case 3: scr_draw_arrowhead(shape, 1, r, a); break;
            // Code 4 has three points and its head sits on the second segment, hence r + 2.
            case 4: scr_draw_arrowhead(shape, 1, r + 2, a); break;
            case 5:
                scr_draw_arrowhead(shape, 0, r, a);
                scr_draw_arrowhead(shape, 1, r, a);
                break;
            case 6: case 7: {
                ArcGeom g = {r[0], r[1], r[2], r[3], r[4]};
                scr_arc_arrowhead(code == 7, &g, a);
                break;
            }
            default: break;
            }
        });
        break;
    }
    default: break;
    }
}

// Draws the drawing as plot_dash_split leaves it: visible entities in full, and of those it hid
// only the arrowheads. Entities hidden before the split carry no mark and are left out.
void plot_draw_split(void (*adjust)(EntityRecord* e, void* context), void* context)
{
    scr_colour = -1;
    scr_linetype = -1;
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if (ent_is_head(n)) continue;
        if (!(n->type & ENT_HIDDEN)) {
            ent_get(&rec, n);
            // adjust works on the copy in rec, so it can change what is drawn without changing the
            // drawing.
            if (adjust) adjust(&rec, context);
            ent_draw_record(&rec);
        } else if (n->flags & SPLIT_MARK) {
            int t = n->type & ENT_TYPE_MASK;
            if (t == ENT_SYMBOL || t == ENT_ARROW || t == ENT_DIMENSION) {
                ent_get(&rec, n);
                if (adjust) adjust(&rec, context);
                plot_dash_parts(&rec);
            }
        }
    }
}

void plot_draw_dashed(double multiplier, void (*adjust)(EntityRecord* e, void* context), void* context)
{
    // Without patterns there is nothing to convert, and plot_draw_split draws the visible entities
    // as they are.
    if (!plot_dash_table) {
        plot_draw_split(adjust, context);
        return;
    }
    dash_mult = multiplier > 0 && std::isfinite(multiplier) ? multiplier : 1;
    scr_colour = -1;
    scr_linetype = -1;
    // The order of plot_dash_split and plot_draw_split: the pieces of the
    // oldest entity first, each entity's pieces newest first, then the
    // arrowheads of the entities from the newest on.
    EntityNode* oldest = ent_list_head;
    while (oldest && oldest->older) oldest = oldest->older;
    PlotPieces pieces;
    // Static like rec, so adjust must not call this function again.
    static EntityRecord piece;
    for (EntityNode* n = oldest; n; n = n->newer) {
        if (n->type & ENT_HIDDEN) continue;
        ent_get(&rec, n);
        plot_pieces_clear(&pieces);
        // Set only around the conversion, so adjust and the drawing calls run with emit back in
        // its normal state.
        piece_list = &pieces;
        convert(rec);
        piece_list = nullptr;
        // Counts down without going below zero in an unsigned type: three pieces are drawn as 2,
        // 1, 0.
        for (size_t k = pieces.starts.size(); k-- > 0;) {
            piece_get(pieces, k, &piece);
            if (adjust) adjust(&piece, context);
            ent_draw_record(&piece);
        }
    }
    // The heads need a walk of their own after the lines, and each entity is read again because
    // rec has been reused since.
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if (ent_is_head(n) || (n->type & ENT_HIDDEN)) continue;
        int t = n->type & ENT_TYPE_MASK;
        if (t == ENT_SYMBOL || t == ENT_ARROW || t == ENT_DIMENSION) {
            ent_get(&rec, n);
            if (adjust) adjust(&rec, context);
            plot_dash_parts(&rec);
        }
    }
}

void plot_dash_preview()
{
    // The picture is drawn again on every expose of its dialog: a missing
    // "dash.con" is told when the preview opens (prn_preview_dash_load), and
    // each entity's dashes exist only while it is drawn, since pieces stored
    // in the drawing would drop the redo steps.
    int loaded_here = !plot_dash_table && dash_table_read();
    // Drawing the preview must not make the drawing count as changed, so the flag is put back
    // afterwards.
    uint8_t modified = drw_modified;
    // The factor lengthens the pattern: at scale 1 in a mm drawing, a 3 mm dash becomes 5 units.
    plot_draw_dashed(5.0 / 3.0, nullptr, nullptr);
    drw_modified = modified;
    // Only a table loaded here is released; one that was there before still belongs to whoever
    // loaded it.
    if (loaded_here) plot_dash_release();
}
