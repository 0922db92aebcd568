// Frame states, check squares and the painting and scrolling of dialog
// lists: plain rows, level rows with their line sample, rich help-text rows
// with highlights and links, and marked rows.
#include <cstdio>
#include <cstring>

#include "core/con_menus.h"
#include "core/util_text.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_output.h"
#include "ui/dlg_internal.h"
#include "ui/dlg_macro.h"
#include "ui/dlg_std.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// ------------------------------------------------------------ frame states

void dlg_draw_frame_code(const int* r, int code)
{
    // The low five bits pick the look: 0 flat, 1 and 2 the two variants that differ in the last
    // bevel argument. Higher bits are passed on in the bevel's style argument, so code 33 gives
    // state 1 with s = 32 and calls with 33 and 1. A state above 2 draws nothing.
    int state = code & 31;
    if (code < 32) {
        if (state == 0) win_draw_bevel(r[0], r[1], r[2], r[3], 0, 0);
        else if (state == 1) win_draw_bevel(r[0], r[1], r[2], r[3], 1, 1);
        else if (state == 2) win_draw_bevel(r[0], r[1], r[2], r[3], 1, 0);
        return;
    }
    int s = code & ~31;
    if (state == 0) win_draw_bevel(r[0], r[1], r[2], r[3], s, 0);
    else if (state == 1) win_draw_bevel(r[0], r[1], r[2], r[3], s + 1, 1);
    else if (state == 2) win_draw_bevel(r[0], r[1], r[2], r[3], s + 1, 0);
}

void dlg_draw_frame_state(const int* rect, int code, XDrawableRec* window)
{
    // The current drawable is shared by the drawing calls, so it is put back at the end and the
    // caller can go on painting where it was.
    XDrawableRec* kept = cur_drawable;
    if (window) win_set_drawable(window);
    if (code < 3 || code >= 32) dlg_draw_frame_code(rect, code);
    win_set_drawable(kept);
}

void dlg_check_square(int x, int y, int* rect)
{
    // x is where the label text starts and y its baseline. The square is 10 pixels wide and ends
    // one character cell before the text, centred on the cell height. With cells 8 by 16, ascent
    // 12, x = 100 and y = 50 it becomes 82, 41, 92, 51.
    rect[0] = x - char_width - 10;
    rect[1] = y + (char_height - 10) / 2 - char_ascent;
    rect[2] = x - char_width;
    rect[3] = rect[1] + 10;
}

void dlg_draw_outline(const int* r, int on, XDrawableRec* window)
{
    XDrawableRec* kept = cur_drawable;
    if (window) win_set_drawable(window);
    dlg_rect_outline({r[0], r[1], r[2], r[3]}, on ? win_gc_light : win_gc_face);
    win_set_drawable(kept);
}

int dlg_label_extent(int right, const char* text, int x)
{
    // Finds the pixel edge of the label without its blanks, two pixels clear of the text. For "
    // AB " at x = 100 with 8-pixel cells, last is 3 and the right edge 100 + 32 + 2 = 134, while
    // first is 2 and the left edge 100 + 16 - 2 = 114. A blank label gives -1 on the left, so
    // callers must test for it.
    int n = (int)strlen(text), first = -1, last = -1;
    for (int i = 0; i < n; i++)
        if (text[i] != ' ') {
            if (first < 0) first = i;
            last = i;
        }
    if (right) return first < 0 ? x - char_width + 2 : x + (last + 1) * char_width + 2;
    return first < 0 ? -1 : x + first * char_width - 2;
}

void dlg_list_clip(int on, int x, int y, int width, int rows)
{
    // These contexts are shared with the rest of the interface. A call with on set must be
    // followed by one with on = 0, or later drawing elsewhere stays clipped to this list.
    XGcRec* gcs[] = {scr_gc_text, win_gc_text_inverse, win_gc_menu_text, win_gc_text_b, win_gc_help_a,
                     win_gc_help_c, win_gc_face};
    XRectangleRec r = {(int16_t)(x + 2), (int16_t)(y + 2), (uint16_t)(char_width * (width + 1) - 2),
                       (uint16_t)(rows * (char_height + 6) + 8)};
    for (XGcRec* gc : gcs) {
        if (!gc) continue;
        if (on) XSetClipRectangles(x_display, gc, 0, 0, &r, 1, 0);
        else XSetClipMask(x_display, gc, nullptr);
    }
}

// ------------------------------------------------------------ geometry

DlgListGeom dlg_list_geom(const DlgList* l)
{
    DlgListGeom g;
    // The same limit and the same width and height formulas stand in dlg_draw_list. They must
    // change together, or the scroll bar no longer lines up with the frame. With 8-pixel cells and
    // width 40, text_w is 328 + 4 + 4 = 336 and the bar starts at x + 342.
    int width = l->width > 250 ? 250 : l->width;
    g.x = l->h.x;
    g.y = l->h.y;
    g.row_h = char_height + 6;
    g.text_w = (width + 1) * char_width + char_width / 2 + 4;
    g.height = l->rows * g.row_h + 8;
    g.bar_x = g.x + g.text_w + 6;
    return g;
}

void dlg_list_thumb(int* top, int* bottom, int track_top, int track_bottom, const DlgList* l)
{
    // The arrows take 12 pixels at each end. For a track of 0 to 224, 10 rows of 50 entries and
    // top = 20, the length is 200, half is 20 and the centre 12 + 20 + 0.5 * 160 = 112, so the
    // thumb runs from 92 to 132.
    int t0 = track_top + 12, t1 = track_bottom - 12;
    int length = t1 - t0;
    // When everything fits, the thumb fills the track. This return also keeps entry_count - rows
    // above zero for the division below.
    if (l->rows >= l->entry_count || length <= 0) {
        *top = t0;
        *bottom = t1;
        return;
    }
    int half = (int)((double)l->rows / l->entry_count * length / 2);
    // A long list still gets a thumb of about 10 pixels to grab; the next line shrinks it again if
    // the track itself is shorter than that.
    if (half < 5) half = 5;
    if (2 * half > length) half = length / 2;
    int centre = t0 + half + (int)((double)l->top / (l->entry_count - l->rows) * (length - 2 * half));
    *top = centre - half;
    *bottom = centre + half;
    // Holds the thumb inside the track even when top lies beyond the last full page.
    if (*top < t0) *top = t0;
    if (*bottom > t1) *bottom = t1;
}

void dlg_scroll_hits(const DlgList* l, HitRect* hits)
{
    if (!hits || l->hit_id < 0) return;
    DlgListGeom g = dlg_list_geom(l);
    int bottom = g.y + g.height, bx = g.bar_x;
    int t0, t1;
    dlg_list_thumb(&t0, &t1, g.y, bottom, l);
    int id = l->hit_id;
    // Five consecutive ids belong to the bar: thumb, up arrow, down arrow, the area above the
    // thumb and the area below it. The last two depend on the thumb, so this has to run again
    // after each move. With the thumb at the very top, the area above it gets a bottom smaller
    // than its top and is empty.
    hits[id] = {bx, t0, bx + 10, t1};
    hits[id + 1] = {bx, g.y, bx + 10, g.y + 11};
    hits[id + 2] = {bx, bottom - 11, bx + 10, bottom};
    hits[id + 3] = {bx, g.y + 12, bx + 10, t0 - 1};
    hits[id + 4] = {bx, t1 + 1, bx + 10, bottom - 12};
}

static void arrow(int x0, int y0, int x1, int y1, bool up)
{
    win_draw_bevel(x0, y0, x1, y1, 1, 1);
    int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    XPointRec p[3];
    if (up) p[0] = {(int16_t)mx, (int16_t)(my - 2)}, p[1] = {(int16_t)(mx - 3), (int16_t)(my + 2)}, p[2] = {(int16_t)(mx + 3), (int16_t)(my + 2)};
    else p[0] = {(int16_t)mx, (int16_t)(my + 2)}, p[1] = {(int16_t)(mx - 3), (int16_t)(my - 2)}, p[2] = {(int16_t)(mx + 3), (int16_t)(my - 2)};
    XFillPolygon(x_display, cur_drawable, scr_gc_text, p, 3, 0, 0);
}

static void draw_thumb(const DlgList* l, int t0, int t1)
{
    DlgListGeom g = dlg_list_geom(l);
    dlg_fill(g.bar_x + 2, t0 + 2, g.bar_x + 8, t1 - 2, win_gc_face);
    win_draw_bevel(g.bar_x, t0, g.bar_x + 10, t1, 1, 1);
}

void dlg_draw_scroll_bar(DlgList* l, HitRect* hits)
{
    DlgListGeom g = dlg_list_geom(l);
    int bottom = g.y + g.height, bx = g.bar_x;
    // Painted from back to front: face, sunken track, arrows, then the thumb, which lies over the
    // track.
    dlg_fill(bx, g.y, bx + 10, bottom, win_gc_face);
    win_draw_bevel(bx, g.y + 12, bx + 10, bottom - 12, 1, 0);
    arrow(bx, g.y, bx + 10, g.y + 11, true);
    arrow(bx, bottom - 11, bx + 10, bottom, false);
    int t0, t1;
    dlg_list_thumb(&t0, &t1, g.y, bottom, l);
    draw_thumb(l, t0, t1);
    dlg_scroll_hits(l, hits);
}

// ------------------------------------------------------------ rows

namespace {
// The list being painted: the rich-row painter completes links that run
// over two rows from the neighbouring entries.
struct PaintContext {
    const char* entries = nullptr;
    // entry is the index in the whole list, not the row on screen. dlg_draw_list sets it before
    // each row, and links and search marks depend on it.
    int count = 0, entry = -1;
    HitRect* hits = nullptr;
    int hit_start = 0;
};
PaintContext paint;
}   // namespace

void dlg_draw_marked_line(const char* text, int x, int baseline)
{
    // The first two bytes are marks and are not shown. Each is read only if the one before it is
    // not the terminator, so empty and one-byte rows are fine.
    uint8_t m1 = text[0] ? (uint8_t)text[0] : 0;
    uint8_t m2 = m1 && text[1] ? (uint8_t)text[1] : 0;
    const char* rest = m1 ? (m2 ? text + 2 : text + 1) : text;
    char row[258];
    // The leading blank keeps the first column free for the "#" drawn below. Bytes 1, 2, "A" give
    // " A" in the normal colour with "#" in the highlight colour before it; a first byte of 2
    // colours the whole row and needs no "#".
    snprintf(row, sizeof row, " %s", rest);
    XGcRec* gc = m1 == 2 ? win_gc_text_b : scr_gc_text;
    dlg_text(x, baseline, row, -1, gc);
    if (m1 != 2 && m2 == 2) dlg_text(x, baseline, "#", 1, win_gc_text_b);
}

// The link text that ends a row (a start without an end), or null.
static const char* open_link_tail(const char* text)
{
    const char* open = nullptr;
    for (const char* p = text; *p; p++) {
        // The bytes 22 14 open a link and 14 22 close it. The extra step past the second byte
        // matters: in 22 14 22 the last two bytes would otherwise be read as a close.
        if (p[0] == 22 && p[1] == 14) open = p + 2, p++;
        else if (p[0] == 14 && p[1] == 22) open = nullptr, p++;
    }
    return open;
}

// Text of a link up to its end marker (or the row's end), at most max chars.
static void link_text(const char* p, char* out, int max)
{
    // Control bytes are dropped and do not count towards max. out needs room for max + 1 bytes;
    // the callers pass 79 for buffers of 80.
    int n = 0;
    for (; *p && n < max; p++) {
        if (p[0] == 14 && p[1] == 22) break;
        if ((uint8_t)*p >= 32) out[n++] = *p;
    }
    out[n] = 0;
}

// An entry of -1 means the slot is empty; first and last are columns, both included.
DlgSearchMark dlg_search_marks[2] = {{-1, 0, 0}, {-1, 0, 0}};

// The search marks of the entry painted now: a line in the highlight colour
// one pixel below the character cells, under the columns shown.
static void draw_search_marks(int x, int baseline, int offset)
{
    for (DlgSearchMark& m : dlg_search_marks) {
        if (m.entry < 0 || m.entry != paint.entry) continue;
        int first = m.first - offset, last = m.last - offset;
        // A mark is good for one painting and is used up even if it lies left of the visible part,
        // so it must be set again before another repaint that should show it.
        m.entry = -1;
        if (last < 0) continue;
        // With offset 5, a mark over columns 3 to 8 becomes -2 to 3 and is drawn under columns 0
        // to 3.
        if (first < 0) first = 0;
        int y = baseline + (char_height - char_ascent) + 1;
        XDrawLine(x_display, cur_drawable, win_gc_text_b, x + first * char_width, y, x + (last + 1) * char_width - 1,
                  y);
    }
}

void dlg_draw_rich_line(DialogItem* item, const char* text, int x, int baseline, int offset)
{
    if (text[0] == '#' && text[1] == '$' && text[2]) {
        // A band of a help text's picture, rendered once.
        int number = -1, row = 0;
        if (sscanf(text + 2, "%d %d", &number, &row) == 2 && number >= 0 && number < dlg_text_picture_count) {
            TextPicture* p = &dlg_text_pictures[number];
            if (!p->rendered) dlg_render_picture(p);
            // The band is as tall as a list row, and baseline - char_ascent - 3 is the row_top
            // that dlg_draw_list computes, so a band fills its row exactly.
            if (p->pixmap && row >= 0 && row < p->height)
                XCopyArea(x_display, p->pixmap, cur_drawable, scr_gc, 0, row, p->width, char_height + 6,
                          x + char_width, baseline - char_ascent - 3);
        }
        return;
    }
    if (text[0] == '#' && text[1] == '#' && text[2]) return;   // shown empty
    // Links are recorded only for a text list. For another item, or none, the row is still painted
    // in its colours.
    DlgTextList* t = item && item->kind == DLG_TEXT_LIST ? dlg_as<DlgTextList>(item) : nullptr;
    enum { NORMAL, HIGHLIGHT, LINK, FOURTH } state = NORMAL;
    XGcRec* colours[4] = {scr_gc_text, win_gc_text_b, win_gc_help_a, win_gc_help_c};
    // A link carried over from the row before: its first part is there.
    char carried[80] = "";
    // If the first link or highlight marker in the row is a link end, the row begins inside a link
    // opened on the row before, and painting must start in the link colour.
    bool first_marker_is_end = false;
    for (const char* p = text; *p; p++) {
        if (p[0] == 22 && (p[1] == 14 || p[1] == 2)) break;
        if (p[0] == 14 && p[1] == 22) {
            first_marker_is_end = true;
            break;
        }
    }
    if (first_marker_is_end) {
        state = LINK;
        const char* prev = paint.entry > 0 ? dlg_strlist_entry(paint.entries, paint.count, paint.entry - 1) : nullptr;
        const char* tail = prev ? open_link_tail(prev) : nullptr;
        if (tail) link_text(tail, carried, 79);
    }
    int cx = x, skip = offset;
    const char* p = text;
    while (*p) {
        // Markers take no column. The cast keeps characters above 127 from counting as control
        // bytes where char is signed.
        if ((uint8_t)*p < 32) {
            // The marker 22 2 starts a highlight, 22 14 a link, and 19 switches the fourth colour
            // on and off. Other control bytes fall back to normal and are stepped over singly, so
            // the loop always advances.
            if (p[0] == 22 && p[1] == 2) state = HIGHLIGHT, p += 2;
            else if (p[0] == 22 && p[1] == 14) state = LINK, carried[0] = 0, p += 2;
            else if (p[0] == 19) state = state == FOURTH ? NORMAL : FOURTH, p++;
            else if (p[0] == 14 && p[1] == 22) state = NORMAL, p += 2;
            else state = NORMAL, p++;
            continue;
        }
        const char* run = p;
        while (*p && (uint8_t)*p >= 32) p++;
        int n = (int)(p - run);
        // The offset is taken from visible characters across runs. With offset 5 and the runs
        // "abc" and "defg", the first vanishes, skip falls to 2, and "fg" is drawn at x because cx
        // has not moved.
        if (skip > 0) {
            int s = skip < n ? skip : n;
            run += s;
            n -= s;
            skip -= s;
        }
        if (n <= 0) continue;
        dlg_text(cx, baseline, run, n, colours[state]);
        // The limit of 40 matches the hit slots that dlg_draw_list clears, and link_count starts
        // at 0 there. Link k uses hit slot hit_start + 1 + k and the 80 bytes of text_out from 80
        // * k.
        if (state == LINK && t && t->link_count < 40) {
            int k = t->link_count++;
            if (paint.hits)
                paint.hits[paint.hit_start + 1 + k] = {cx - 1, baseline - char_ascent - 1, cx + n * char_width + 1,
                                                        baseline + char_height - char_ascent};
            if (t->text_out) {
                char whole[160];
                char rest[80];
                link_text(run, rest, 79);
                // Both halves of a split link should lead to the same text. If one row ends in an
                // open link "foo" and the next starts with "bar" and an end marker, the first row
                // appends "bar" from below and the second puts the carried "foo" in front, so each
                // stores "foobar".
                snprintf(whole, sizeof whole, "%s%s", carried, rest);
                // A link going on to the next row takes that row's part too.
                if (!*p || !(p[0] == 14 && p[1] == 22)) {
                    bool ends_here = false;
                    for (const char* q = p; *q && !ends_here; q++) ends_here = q[0] == 14 && q[1] == 22;
                    const char* next = dlg_strlist_entry(paint.entries, paint.count, paint.entry + 1);
                    if (!ends_here && next) {
                        char more[80];
                        link_text(next, more, 79);
                        strncat(whole, more, sizeof whole - strlen(whole) - 1);
                    }
                }
                snprintf(t->text_out + 80 * k, 80, "%s", whole);
            }
        }
        cx += n * char_width;
    }
    // Picture rows and rows starting with "##" have returned before this and get no marks.
    draw_search_marks(x, baseline, offset);
}

static void level_sample(int baseline, int right, int entry)
{
    if (!lev_table || entry < 0 || entry > 254) return;
    const LevelEntry& lv = lev_table[entry];
    XGcRec* gc = win_gc_cell[pal_cell_of_colour[lv.colour & 0xff] & 0xff];
    int y = baseline - char_ascent + char_height / 2;
    int x0 = right - 8 * char_width, x1 = right - 2 * char_width;
    // A line type outside 1 to 7 is shown like type 1, a continuous line; this also keeps the
    // index into the step tables in range.
    int type = lv.line_type < 1 || lv.line_type > 7 ? 1 : lv.line_type;
    int n = win_linetypes.step_count[type];
    int lines = char_height > 16 ? 2 : 1;
    for (int k = 0; k < lines; k++) {
        if (type == 1 || n <= 2) {
            dlg_line(x0, y + k, x1, y + k, gc);
            continue;
        }
        int start = -1;
        // Walks the sample pixel by pixel while i cycles through the pattern. A nonzero step opens
        // a stroke, a zero ends it on the pixel before, and a 5 ends it on its own pixel. For
        // steps 1 1 1 0 from x0 = 100, the strokes are 100 to 102, 104 to 106 and so on; reaching
        // x1 closes a stroke still open.
        for (int x = x0, i = 0; x <= x1; x++, i = (i + 1) % n) {
            uint8_t s = win_linetypes.steps[type][i];
            if (s && start < 0) start = x;
            if ((s == 5 || !s || x == x1) && start >= 0) {
                dlg_line(start, y + k, s ? x : x - 1, y + k, gc);
                start = -1;
            }
        }
    }
}

// A row's text cut so that width characters remain visible besides the
// control characters it holds.
static void cut_visible(char* row, int width)
{
    // The cut falls on the first visible character too many, so control bytes right after the last
    // one kept survive. A link's end marker at the edge is therefore not lost.
    int visible = 0;
    for (char* p = row; *p; p++) {
        if ((uint8_t)*p < 32) continue;
        if (++visible > width) {
            *p = 0;
            return;
        }
    }
}

// Whether a list of marked rows is repainted in part: only the rows whose
// marks changed are painted, over the rows as the list shows them.
static bool partial_marks(int row_kind)
{
    // The host may supply no hide_rows pointer, hence the test before reading it.
    return row_kind == 3 && dlg_macro_host.hide_rows && *dlg_macro_host.hide_rows;
}

void dlg_draw_list_row(int text_x, int baseline, const char* text, int entry, int row, int clear_x, int row_top,
                       int clear_width, int row_height, int mode, int row_kind, DialogItem* item, int last_row,
                       int offset)
{
    // Two marks of 1 mean an unchanged row. Its old pixels stay valid because dlg_draw_list leaves
    // out clearing the inside under the same condition.
    if (partial_marks(row_kind) && text[0] == 1 && text[1] == 1) return;
    int low = mode & 15;
    // In modes 2 and 3 the inside has not been cleared, so each row wipes its own band. The row
    // painted first, row 0 going down or last_row going up, is wiped one pixel further at both
    // edges.
    if (low == 2 || low == 3) {
        int top = row_top + (row == 0 || (low == 3 && row == last_row) ? 0 : 1);
        int extra = (low == 2 && row == 0) || (low == 3 && row == last_row) ? 1 : 0;
        dlg_fill(clear_x, top, clear_x + clear_width - 1, row_top + row_height - 1 + extra, win_gc_face);
    }
    char cut[256];
    snprintf(cut, sizeof cut, "%s", text);
    int width = item ? dlg_as<DlgList>(item)->width : 80;
    // Rich rows carry markers, so a cut by bytes as for plain rows would lose visible text.
    if (row_kind == 2 || (mode & 0x10)) cut_visible(cut, width);
    if (row_kind == 1) {
        level_sample(baseline, clear_x + clear_width, entry);
        cut[width < 255 ? width : 255] = 0;
        dlg_text(text_x, baseline, cut, -1, scr_gc_text);
    } else if (row_kind == 2) {
        dlg_draw_rich_line(item, cut, text_x, baseline, offset);
    } else if (row_kind == 3) {
        dlg_draw_marked_line(cut, text_x, baseline);
    } else {
        cut[width < 255 ? width : 255] = 0;
        dlg_text(text_x, baseline, cut, -1, scr_gc_text);
    }
}

void dlg_draw_list(int frame, int mode, int selected, int offset, int first, int count, int row_kind, int width,
                   int rows, int x, int y, const char* entries, HitRect* hits, int hit_start, DialogItem* item)
{
    // Keeps row[width] further down inside its 256 bytes.
    if (width > 250) width = 250;
    // A selected of -2 asks for a hit rectangle per row and means that nothing is selected.
    bool fill_rows = selected == -2;
    if (fill_rows) selected = -1;
    // The low bits of mode choose the repaint: 0 draws over what is there, 1 clears the inside
    // first, 2 paints rows downwards and 3 upwards, each clearing itself. The bit 0x10 leaves the
    // clipping alone.
    int low = mode & 15;
    bool clip = !(mode & 0x10);
    if (clip) dlg_list_clip(1, x, y, width, rows);
    int h = char_height + 6;
    int text_w = (width + 1) * char_width + char_width / 2 + 4;
    int height = rows * h + 8;
    if ((low == 0 || low == 1) && frame) {
        win_draw_bevel(x, y, x + text_w - 1, y + height - 1, 1, 0);
    }
    // A partial repaint keeps the rows it leaves out: clearing the inside
    // would leave them blank.
    if (low == 1 && !partial_marks(row_kind)) dlg_fill(x + 2, y + 2, x + text_w - 3, y + height - 3, win_gc_face);
    if (fill_rows && hits)
        for (int j = 0; j < rows; j++)
            hits[hit_start + j] = {x + 4, y + 3 + j * h, x + (width + 1) * char_width + char_width / 2, y + 3 + (j + 1) * h};
    DlgTextList* rich = row_kind == 2 && item && item->kind == DLG_TEXT_LIST ? dlg_as<DlgTextList>(item) : nullptr;
    if (rich) {
        rich->link_count = 0;
        // Empties all 40 link slots first, so that places where links stood before the repaint no
        // longer respond.
        if (hits)
            for (int k = 0; k < 40; k++) hits[hit_start + 1 + k] = {0, 0, -1, -1};
    }
    paint = {entries, first + count, -1, hits, hit_start};
    // Entries from the first visible one, while any remain.
    const char* p = entries;
    // Entries are strings packed one after another, each with its terminator, so reaching an entry
    // means walking over those before it.
    for (int i = 0; p && i < first && i < count; i++) p += strlen(p) + 1;
    int shown = count - first < rows ? count - first : rows;
    if (shown < 0) shown = 0;
    // The strings can only be walked forwards, so their starts are collected here; mode 3 then
    // needs them from last to first.
    const char* texts[256];
    for (int j = 0; j < shown && j < 256; j++) {
        texts[j] = p;
        p += strlen(p) + 1;
    }
    int clear_x = x + 2, clear_w = text_w - 4;
    for (int k = 0; k < shown; k++) {
        int j = low == 3 ? shown - 1 - k : k;
        int baseline = y + char_ascent + 6 + j * h;
        int row_top = y + 3 + j * h;
        int entry = first + j;
        // Must be set before the row is drawn, since the rich-row painter looks up its neighbours
        // and search marks by it.
        paint.entry = entry;
        char row[256];
        snprintf(row, sizeof row, "%s", texts[j]);
        int text_x = x + 2 + char_width / 2;
        if (row_kind >= 1 && row_kind <= 3) {
            dlg_draw_list_row(text_x, baseline, row, entry, j, clear_x, row_top, clear_w, h, mode, row_kind, item,
                              shown - 1, offset);
        } else {
            if (low == 2 || low == 3) {
                int top = row_top + (j == 0 ? 0 : 1);
                dlg_fill(clear_x, top, clear_x + clear_w - 1, row_top + h - 1 + (j == 0 ? 1 : 0), win_gc_face);
            }
            row[width] = 0;
            dlg_text(text_x, baseline, row, -1, scr_gc_text);
        }
        // selected is a list index, so the bevel follows its entry when the list scrolls and is
        // left out when the entry is not in view.
        if (entry == selected)
            win_draw_bevel(x + 4, baseline - char_ascent - 3, x + text_w - 3,
                           baseline + char_height - char_ascent + 3, 1, 1);
    }
    if (clip) dlg_list_clip(0, x, y, width, rows);
    win_flush();
}

// ------------------------------------------------------------ scrolling

namespace {
struct Drag {
    bool on = false;
    // Only compared with the list being scrolled, so a drag begun on one list cannot move another.
    const DlgList* list = nullptr;
    int grab;          // pointer offset into the thumb
    // travel is how many pixels the thumb can move, the track length less the thumb's own. It is 0
    // when all entries fit, and dragging then does nothing.
    int track_top, track_bottom, travel;
};
Drag drag;
}   // namespace

static void repaint_rows(DlgList* l, HitRect* hits, int mode)
{
    DlgListGeom g = dlg_list_geom(l);
    int selected = l->h.kind == DLG_CHOICE_LIST ? l->h.state : -1;
    // A negative id means that the rows have no hit slots, so the table is withheld.
    int start = l->first_row_id;
    dlg_draw_list(1, mode, selected, 0, l->top, l->entry_count, l->mode & 3, l->width, l->rows, g.x, g.y,
                  l->entries, start < 0 ? nullptr : hits, start < 0 ? 0 : start, &l->h);
}

int dlg_list_scroll(int code, HitRect* hits, DlgList* l, int pointer_y)
{
    // Tested before the flag bit is masked off, because -1 has that bit set too.
    if (code == -1) {
        drag.on = false;
        return 0;
    }
    int op = code & ~0x20;
    bool always = (code & 0x20) != 0;
    DlgListGeom g = dlg_list_geom(l);
    int bottom = g.y + g.height;
    int t0, t1;
    dlg_list_thumb(&t0, &t1, g.y, bottom, l);
    if (op == 0) {
        // Remembers where in the thumb the pointer took hold, so the thumb does not jump to it.
        // With the thumb at 92 to 132 in a track of 12 to 212 and the pointer at 100, grab is 8
        // and travel 160.
        drag = {true, l, pointer_y - t0, g.y + 12, bottom - 12, (bottom - 12) - (g.y + 12) - (t1 - t0)};
        return 0;
    }
    // A list that fits has nothing to scroll; the bit 0x20 lets a repaint through all the same.
    if (!always && l->rows >= l->entry_count) return 0;
    int top = l->top, max_top = l->entry_count - l->rows;
    if (max_top < 0) max_top = 0;
    switch (op) {
    case 1: top = top > 0 ? top - 1 : 0; break;
    case 2: if (top + l->rows < l->entry_count) top++; break;
    case 9: top = top - l->rows > 0 ? top - l->rows : 0; break;
    case 10:
        if (top + l->rows < l->entry_count) top += l->rows;
        // The last page stays full: with 50 entries, 10 rows and top = 35, a page down gives 45
        // and is pulled back to 40.
        if (top > max_top) top = max_top;
        break;
    case 3: {
        if (!drag.on || drag.list != l || drag.travel <= 0) return 0;
        int thumb_top = pointer_y - drag.grab;
        if (thumb_top < drag.track_top) thumb_top = drag.track_top;
        if (thumb_top > drag.track_top + drag.travel) thumb_top = drag.track_top + drag.travel;
        // Maps the thumb's place to a row. In the example above, with max_top 40 and the pointer
        // at 140, thumb_top is 132 and top is 120 / 160 * 40 + 0.49, cut to 30.
        top = (int)((double)(thumb_top - drag.track_top) / drag.travel * max_top + 0.49);
        if (top > max_top) top = max_top;
        if (top < 0) top = 0;
        // Pointer moves too small to reach another row end here without a repaint, which avoids
        // needless flicker.
        if (top == l->top) return 0;
        break;
    }
    case 4: break;
    default: return 0;
    }
    bool moved = top != l->top;
    if (!moved && op != 4) return 0;
    int mode = op == 4 ? 1 : top < l->top ? 2 : 3;
    // Must be stored before the repaint and before the new thumb is computed, as both read it. t0
    // and t1 still hold the old thumb, which is wiped below.
    l->top = top;
    repaint_rows(l, hits, mode);
    // The thumb moves to the new place; the page areas follow its edges.
    dlg_fill(g.bar_x + 1, t0, g.bar_x + 9, t1, win_gc_face);
    win_draw_bevel(g.bar_x, g.y + 12, g.bar_x + 10, bottom - 12, 1, 0);
    int n0, n1;
    dlg_list_thumb(&n0, &n1, g.y, bottom, l);
    draw_thumb(l, n0, n1);
    dlg_scroll_hits(l, hits);
    win_flush();
    return moved ? 1 : 0;
}

// ------------------------------------------------------------ a list item

void dlg_draw_list_item(DialogForm*, int slot, DlgList* l, bool full)
{
    HitRect* hits = slot > 0 ? win_registry[slot].hit_table : nullptr;
    // A list without scroll bar ids passes no hit table on, for its rows either.
    if (l->hit_id < 0) hits = nullptr;
    DlgListGeom g = dlg_list_geom(l);
    int flags = l->h.flags;
    if (l->h.kind == DLG_CHOICE_LIST) {
        DlgChoiceList* c = dlg_as<DlgChoiceList>(&l->h);
        int n = (int)strlen(c->title);
        // A shorter title would leave the end of the old one standing, so the old length is
        // blanked first.
        if (c->drawn_title_length > n) dlg_blank(g.x, c->title_y, c->drawn_title_length);
        if (n) dlg_text(g.x, c->title_y, c->title, n, dlg_text_gc(&l->h));
        c->drawn_title_length = n;
    } else {
        dlg_as<DlgTextList>(&l->h)->list_slot = slot;
    }
    int selected = l->h.kind == DLG_CHOICE_LIST ? l->h.state : -1;
    int row_kind = l->mode & 3;
    int start = l->first_row_id < 0 ? 0 : l->first_row_id;
    // The order decides when several flags are set: a reset repaints list and bar, a new child
    // only the inside without frame or bar, and a moved list goes through the scroll code unless a
    // full repaint is due.
    if (flags & DLG_F_RESET) {
        dlg_draw_list(1, 1, selected, 0, l->top, l->entry_count, row_kind, l->width, l->rows, g.x, g.y, l->entries,
                      hits, start, &l->h);
        dlg_draw_scroll_bar(l, hits);
    } else if (flags & DLG_F_NEW_CHILD) {
        dlg_draw_list(0, 1, selected, 0, l->top, l->entry_count, row_kind, l->width, l->rows, g.x, g.y, l->entries,
                      hits, start, &l->h);
    } else if ((flags & DLG_F_LIST_MOVED) && !full) {
        // Code 4 repaints at the present top, and 0x20 is needed so that a list short enough to
        // fit is repainted too.
        dlg_list_scroll(4 | 0x20, hits, l, 0);
    } else {
        // A full repaint uses mode 0, which does not clear the inside; otherwise mode 1 clears old
        // rows first.
        dlg_draw_list(1, full ? 0 : 1, selected, 0, l->top, l->entry_count, row_kind, l->width, l->rows, g.x, g.y,
                      l->entries, hits, start, &l->h);
        dlg_draw_scroll_bar(l, hits);
    }
}
