/*
 * Draws entities, from list nodes or from records, through the scr_ output routines. Both sources
 * are turned into a DrawView, and draw_view then chooses the output calls by type, so the two
 * share their drawing code. Above that sit the cached drawing, redrawing and repainting of nodes,
 * which walk a head's members with getb4, and the selection, which repaints from the cache.
 * ent_job_record repeats the record path for a worker's job, so a change to how lines, arcs,
 * hatches or texts are drawn has to be made there too. Counts are clamped before data is read.
 */
#include "model2d/ent_draw.h"

#include <cstring>

#include "core/util_entity.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/ent_elements.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_font.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"

// The direction in which ent_select_toggle works: nonzero selects, 0 deselects.
uint8_t ent_select_mode = 1;

enum {
    // Each iterator loop here passes its own number. Loops may run inside one another: the one in
    // ent_redraw calls ent_draw_cache, which has a loop of its own.
    OWNER_DRAW_HEAD = 301,
    OWNER_VISIBLE_HEAD = 302,
    OWNER_CACHE_HEAD = 303,
    OWNER_REDRAW_HEAD = 304,
    OWNER_REDRAW_ALL = 305,
    OWNER_REPAINT_HEAD = 306,
    REAL_PAD = 16,        // zero reals after the used ones
    DIM_MIN_CODE = -16,   // dimensions with a lower code are drawn only in the parameter mode
};

// One entity as the switch reads it: a record in place, or a node's data
// copied out (the reals are not aligned in the data block).
struct DrawView {
    int type, colour, line_type, level;
    // The pointers are borrowed from the record, the node or the caller's buffers, so a view must
    // not outlive them.
    const int16_t* ints;
    int n_ints;
    const char* text;
    int n_text;
    const double* reals;
    int n_reals;
    // Selects the pen and plotting rules of records. ent_job_record also sets it for a view made
    // from a node.
    int from_record;
};

static int count_in(int v, int max)
{
    // Holds a stored count to 0..max: with max 10, -3 gives 0 and 12 gives 10, so a bad count
    // cannot lead past the arrays.
    if (v < 0) return 0;
    return v > max ? max : v;
}

template <class P> static void view_pen_to(const DrawView& v, P set_pen)
{
    // The setter is a parameter so that screen and job follow the same rules. Points use line type
    // 1. Texts and dimensions keep their own type just as nodes in true colours, while attributes
    // keep it from a record or in true colours and fall back to 1 for a highlighted node.
    int code = v.type & ENT_TYPE_MASK;
    int c = ent_true_colour == 1 ? v.colour : ent_highlight_colour;
    int t = v.line_type;
    if (code == ENT_POINT) t = 1;
    else if (code == ENT_TEXT || code == ENT_DIMENSION) t = v.from_record || ent_true_colour != 1 ? 1 : v.line_type;
    else if (code == ENT_ATTRIBUTE || code == ENT_ATTRIBUTE_OPEN) t = v.from_record || ent_true_colour == 1 ? v.line_type : 1;
    set_pen(c, t);
}

static void view_pen(const DrawView& v) { view_pen_to(v, scr_set_pen); }

// Text of a text, dimension or attribute; its line count is held to the
// line starts the reals have.
static int text_head(const DrawView& v, int16_t head[4])
{
    for (int i = 0; i < 4; i++) head[i] = i < v.n_ints ? v.ints[i] : 0;
    // Seven reals come first, then two for each line. With 11 reals there is room for two lines,
    // so a count of 5 is cut to 2. Under seven reals the result is 0 and nothing is drawn.
    int max_lines = v.n_reals > 7 ? (v.n_reals - 7) / 2 : 0;
    if (head[1] > max_lines) head[1] = (int16_t)max_lines;
    return v.n_reals >= 7;
}

static void draw_text(const DrawView& v)
{
    int16_t head[4];
    if (text_head(v, head)) scr_draw_text(v.type, head, v.text, v.reals, v.colour, v.level);
}

static ArcGeom arc_at(const double* r) { return {r[0], r[1], r[2], r[3], r[4]}; }

static void draw_symbol(const DrawView& v, int set_pen)
{
    const int16_t* in = v.ints;
    int ni = v.n_ints;
    // This pair of values marks a symbol whose elements bring their own pens, so no common pen is
    // set before the walk.
    int multi = ni > 4 && in[3] == 4 && in[4] == -1;
    if (set_pen && !multi) view_pen(v);
    int keep_pen = multi && (v.colour & 0x80);
    // When such a record goes to an output other than the screen, elements whose colour is not
    // plot_pass_colour are left out, and the rest use their own colour even if highlighting is on.
    int pass_filter = multi && v.from_record && !scr_to_screen;
    ent_symbol_elements(in, ni, v.reals, v.n_reals, v.text, v.n_text,
                        [&](int code, const int16_t* w, const int16_t* pen, const double* r, const char* str) {
        if (pen) {
            if (pass_filter && pen[0] != plot_pass_colour) return;
            // Bit 0x80 of the symbol's colour keeps the pen that was set before, whatever the
            // element asks for.
            if (!keep_pen) scr_set_pen(pass_filter || ent_true_colour == 1 ? pen[0] : ent_highlight_colour, pen[1]);
        }
        switch (code) {
        case 1: scr_polyline(w[0], r); break;
        case 2: {
            ArcGeom a = arc_at(r);
            scr_draw_arc(&a);
            break;
        }
        case 3: scr_draw_text_at(w[0], str, r); break;
        case 5: scr_draw_arrow_line(w[0], r, w[1]); break;
        default: scr_draw_seg_pairs(w[0], r); break;
        }
    });
}

static void draw_dimension(const DrawView& v, int set_pen)
{
    if (v.n_ints < 1) return;
    // The last integer is the dimension's code; the element codes stand between it and the four
    // text integers, which is why the loop runs from 4 to n_ints - 2.
    int dim_code = v.ints[v.n_ints - 1];
    if (dim_code < DIM_MIN_CODE && !asoc_param_mode) return;
    int plot_pass = v.from_record && (plot_dim_flags & 0x2);
    if (set_pen && !plot_pass) view_pen(v);
    draw_text(v);
    if (v.n_ints < 2) return;
    // The elements' reals follow the text's: with two text lines they start at 7 + 4 = 11.
    int rp = 2 * v.ints[1] + 7;
    if (rp < 0 || v.n_reals < 3) return;
    double a = v.reals[2];
    int handled = 0;
    for (int k = 4; k < v.n_ints - 1; k++) {
        int code = v.ints[k];
        int need, n = 0;
        switch (code) {
        case 1: case 3: case 5: case 13: need = 4; break;
        case 2: case 4: need = 6; break;
        case 6: case 7: case 9: need = 5; break;
        case 8:
            if (k + 1 >= v.n_ints - 1) return;
            // Code 8 is followed by its point count, taken here so that the loop does not read it
            // as a code. A count of 3 uses 6 reals; a negative one makes need negative and ends
            // the drawing.
            n = v.ints[++k];
            need = 2 * n;
            break;
        case 10: need = 3; break;
        case 11: need = 8; break;
        case 12: need = 1; break;
        case 14: case 15: need = 2; break;
        // An unknown code uses no reals. Codes 10 to 15 draw nothing, but their reals must still
        // be stepped over or later elements would read the wrong ones.
        default: need = 0; break;
        }
        if (need < 0 || rp + need > v.n_reals) return;
        const double* r = v.reals + rp;
        // For text of two lines and the codes 1, 8 with count 3, then 5, rp goes 11, 15, 21, 25.
        rp += need;
        if (!(plot_pass && code == 1)) {
            switch (code) {
            case 1: scr_segment(r); break;
            case 2: scr_polyline(3, r); break;
            case 3: scr_polyline_arrows(0, 1, 2, r, a); break;
            case 4: scr_polyline_arrows(0, 1, 3, r, a); break;
            case 5: scr_polyline_arrows(1, 1, 2, r, a); break;
            case 6: case 7: {
                ArcGeom g = arc_at(r);
                scr_arc_with_arrows(code == 7, code == 6, &g, a);
                break;
            }
            case 8: scr_polyline(n, r); break;
            case 9: {
                ArcGeom g = arc_at(r);
                scr_draw_arc(&g);
                break;
            }
            default: break;
            }
        }
        // In the plot pass code 1 is skipped among the first two elements. After the second,
        // whatever its code, the flag is cleared, so a segment from the third on is drawn.
        if (plot_pass && handled >= 1) {
            plot_dim_flags &= ~0x2;
            plot_pass = 0;
        }
        handled++;
    }
}

static void draw_view(const DrawView& v, int set_pen)
{
    switch (v.type & 0xFF) {
    case ENT_POINT:
        if (set_pen) view_pen(v);
        if (v.n_reals >= 2) scr_draw_point(v.reals[0], v.reals[1]);
        break;
    case ENT_LINE:
        if (set_pen) view_pen(v);
        // Set around this one call and cleared at once, so that other polylines are drawn without
        // it; scr_centre_blocks is handled the same way for arcs.
        scr_piece_marks = 1;
        scr_polyline(v.n_reals / 2, v.reals);
        scr_piece_marks = 0;
        break;
    case ENT_ARC:
        if (set_pen) view_pen(v);
        if (v.n_reals >= 5) {
            ArcGeom a = arc_at(v.reals);
            scr_centre_blocks = 1;
            scr_draw_arc(&a);
            scr_centre_blocks = 0;
        }
        break;
    case ENT_SYMBOL: draw_symbol(v, set_pen); break;
    case ENT_ARROW:
        if (set_pen) view_pen(v);
        // The points are followed by two more reals: 3 points need 8. An arrow with fewer reals or
        // under two points is not drawn.
        if (v.n_ints >= 2 && v.ints[0] >= 2 && 2 * v.ints[0] + 2 <= v.n_reals)
            scr_draw_arrow_line(v.ints[0], v.reals, v.ints[1]);
        break;
    case ENT_HATCH:
        if (set_pen) view_pen(v);
        if (v.n_ints >= 1) scr_draw_seg_pairs(count_in(v.ints[0], v.n_reals / 2), v.reals);
        break;
    case ENT_TEXT:
        if (set_pen) view_pen(v);
        draw_text(v);
        break;
    case ENT_DIMENSION: draw_dimension(v, set_pen); break;
    case ENT_ATTRIBUTE:
    case ENT_ATTRIBUTE_OPEN: // an attribute of the open block shows as it did inside it
        // The fifth integer switches the attribute's display; at 0 nothing is drawn and the pen
        // stays unchanged.
        if (v.n_ints >= 5 && v.ints[4] != 0) {
            if (set_pen) view_pen(v);
            draw_text(v);
        }
        break;
    default: break;
    }
}

// Whether an entity of the code draws text.
static bool draws_text(int code)
{
    return code == ENT_TEXT || code == ENT_DIMENSION || code == ENT_ATTRIBUTE || code == ENT_ATTRIBUTE_OPEN ||
           code == ENT_SYMBOL;
}

// A text's bytes as the drawing reads them: its own, then zeros, so that a
// text whose lines do not all end within its bytes reads nothing beyond
// them, from the node as from the record it was stored from.
static const char* padded_text(char* to, const void* from, int n)
{
    std::memcpy(to, from, (size_t)n);
    // n is at most ENT_MAX_TEXT, clamped by the callers, so at least eight zeros follow the text.
    std::memset(to + n, 0, (size_t)ENT_MAX_TEXT + 8 - (size_t)n);
    return to;
}

// A node's data as the switch reads it: the reals copied out aligned and
// padded with zeros, the text ended by zeros (reals and text are the
// caller's buffers of ENT_MAX_REALS + REAL_PAD and ENT_MAX_TEXT + 8).
static DrawView node_view(const EntityNode* node, double* reals, char* text)
{
    int nr = count_in(node->n_reals, ENT_MAX_REALS);
    // The offsets count 16-bit units, hence the factor 2. The copy is needed because the reals may
    // lie at an address unfit for a double.
    std::memcpy(reals, ent_data_bytes(node) + 2 * ent_reals_off(node), 8 * (size_t)nr);
    for (int i = nr; i < nr + REAL_PAD; i++) reals[i] = 0;
    DrawView v = {node->type, node->colour, node->line_type, node->level, (const int16_t*)ent_data_bytes(node),
                  count_in(node->n_ints, ENT_MAX_INTS), "", 0, reals, nr, 0};
    // Other types keep the empty text and a length of 0, which saves filling the text buffer.
    if (draws_text(node->type & ENT_TYPE_MASK)) {
        v.n_text = count_in(node->n_text, ENT_MAX_TEXT);
        v.text = padded_text(text, ent_data_bytes(node) + 2 * ent_text_off(node), v.n_text);
    }
    return v;
}

void ent_draw_node(EntityNode* node, int set_pen)
{
    if (!node) return;
    // Hidden entities are left out just while output is on; with it off they pass through the
    // drawing code.
    if ((node->type & ENT_HIDDEN) && scr_output_on) return;
    int low = node->type & 0xFF;
    if (low == ENT_BLOCK || low == ENT_GROUP) {
        EntityNode* m = node;
        while (getb4(0, &m, OWNER_DRAW_HEAD))
            if ((m->type & ENT_TYPE_MASK) != ENT_BLOCK && (m->type & ENT_TYPE_MASK) != ENT_GROUP)
                ent_draw_node(m, set_pen);
        scr_line_flush(0, 0, 0);
        return;
    }
    double reals[(int)ENT_MAX_REALS + (int)REAL_PAD];
    char text[ENT_MAX_TEXT + 8];
    draw_view(node_view(node, reals, text), set_pen);
    scr_line_flush(0, 0, 0);
}

static DrawView record_view(const EntityRecord* e)
{
    return {e->type, e->colour, e->line_type, e->level, e->ints, count_in(e->n_ints, ENT_MAX_INTS), e->text,
            count_in(e->n_text, ENT_MAX_TEXT), e->reals, count_in(e->n_reals, ENT_MAX_REALS), 1};
}

void ent_draw_record(const EntityRecord* e)
{
    if ((e->type & ENT_HIDDEN) && scr_output_on) return;
    int low = e->type & 0xFF;
    // A head's record does not carry its members, so there is nothing to draw from it.
    if (low == ENT_BLOCK || low == ENT_GROUP) return;
    DrawView v = record_view(e);
    char text[ENT_MAX_TEXT + 8];
    // The view points at the record's own text, so it is redirected to a zero-ended copy; the
    // record stays untouched.
    if (draws_text(e->type & ENT_TYPE_MASK)) v.text = padded_text(text, e->text, v.n_text);
    draw_view(v, 1);
    scr_line_flush(0, 0, 0);
}

void ent_set_record_pen(const EntityRecord* e) { view_pen(record_view(e)); }

// ---- recording on the band workers ------------------------------------------
//
// What a job records of a node is what ent_add records of the record it
// was stored from: the record's pen rules, its colour without the mark of
// the block open for editing, its box measured on the way.

int ent_job_takes(const EntityRecord* e)
{
    if (e->type & ENT_HIDDEN) return 0;
    switch (e->type & 0xFF) {
    case ENT_LINE:
    case ENT_ARC:
    case ENT_HATCH: return 1;
    case ENT_TEXT: {
        int16_t head[4];
        // A text with under seven reals draws nothing, so a job can take it whatever its font;
        // ent_job_record then records no text for it.
        if (!text_head(record_view(e), head)) return 1;
        // The fourth integer is the font number, and a font that is not ready keeps the text out
        // of the jobs.
        return head[3] >= 1 && head[3] <= SCR_FONT_COUNT && scr_font_ready(head[3]);
    }
    default: return 0;
    }
}

int32_t ent_job_record(ScrJob* job, const EntityNode* node)
{
    double reals[(int)ENT_MAX_REALS + (int)REAL_PAD];
    char text[ENT_MAX_TEXT + 8];
    DrawView v = node_view(node, reals, text);
    v.colour &= ~ENT_COLOUR_OPEN;
    // The view came from a node, but must use the record pen rules, which give a text line type 1.
    v.from_record = 1;
    auto pen = [job](int c, int t) { scr_job_set_pen(job, c, t); };
    scr_job_start(job);
    view_pen_to(v, pen);
    int32_t base = scr_job_cache_begin(job);
    // The pen is set before and again after the cache begins, the same order as in
    // ent_draw_deferred, where ent_draw_record sets it a second time.
    view_pen_to(v, pen);
    switch (v.type & 0xFF) {
    case ENT_LINE:
        job->piece_marks = 1;
        scr_job_polyline(job, v.n_reals / 2, v.reals);
        job->piece_marks = 0;
        break;
    case ENT_ARC:
        if (v.n_reals >= 5) {
            ArcGeom a = arc_at(v.reals);
            job->centre_blocks = 1;
            scr_job_arc(job, &a);
            job->centre_blocks = 0;
        }
        break;
    case ENT_HATCH:
        if (v.n_ints >= 1) {
            int n = count_in(v.ints[0], v.n_reals / 2);
            // Points are taken in pairs: with n = 5 the segments are 0-1 and 2-3, and the unpaired
            // fifth point is dropped.
            for (int i = 0; i + 1 < n; i += 2) scr_job_polyline(job, 2, v.reals + 2 * i);
        }
        break;
    case ENT_TEXT: {
        int16_t head[4];
        // -1 tells the caller that the job could not record the text; otherwise the result is the
        // base from scr_job_cache_begin.
        if (text_head(v, head) && !scr_job_text(job, v.type, head, v.text, v.reals)) return -1;
        break;
    }
    default: return -1;
    }
    return base;
}

void ent_draw_deferred(EntityNode* node)
{
    // Static, so the record is shared between calls: the function must not run on two threads at
    // once.
    static EntityRecord e;
    ent_get(&e, node);
    e.colour = (int16_t)(e.colour & ~ENT_COLOUR_OPEN);
    // The box starts inside out, so that the first point drawn sets both ends. If nothing is drawn
    // it stays so, and ent_visible then gives 0 for the node.
    scr_extents[0] = scr_extents[1] = 1e38;
    scr_extents[2] = scr_extents[3] = -1e38;
    scr_track_ext = 1;
    scr_track_ext_next = 0;
    ent_set_record_pen(&e);
    scr_cache_begin(node);
    ent_draw_record(&e);
    scr_cache_end();
    // The box measured while drawing becomes the node's own; scr_extents is left holding it.
    std::memcpy(node->box, scr_extents, sizeof node->box);
    scr_track_ext = 0;
    scr_track_ext_next = 0;
}

int ent_visible(const EntityNode* n)
{
    // The box is ordered x min, y min, x max, y max. The tests are strict: a box starting at x =
    // 100 is not visible on a canvas that ends at 100.
    return n->box[2] > view_canvas.x0 && n->box[0] < view_canvas.x1 && n->box[3] > view_canvas.y0 &&
           n->box[1] < view_canvas.y1;
}

static int is_head_code(const EntityNode* n)
{
    int code = n->type & ENT_TYPE_MASK;
    return code == ENT_BLOCK || code == ENT_GROUP;
}

// Pen of a member drawn with its cache: points (and, for the visible
// drawing, texts) in line type 1.
static void cached_draw(EntityNode* n, int visible_rule)
{
    int code = n->type & ENT_TYPE_MASK;
    int t = n->line_type;
    if (visible_rule && (code == ENT_POINT || code == ENT_TEXT)) t = 1;
    // The pen is set here, before the cache begins, and ent_draw_node is then called with set_pen
    // 0 so that it does not apply its own pen rules.
    scr_set_pen(ent_true_colour == 1 ? n->colour : ent_highlight_colour, t);
    if (is_head_code(n)) return;
    scr_cache_begin(n);
    ent_draw_node(n, 0);
    scr_cache_end();
}

static void each_member(EntityNode* head, int owner, void (*f)(EntityNode*, int), int arg)
{
    EntityNode* m = head;
    while (getb4(0, &m, owner)) f(m, arg);
}

void ent_draw_visible(EntityNode* n)
{
    // For a head the box and hidden bit of the head alone decide; the members' boxes are not
    // tested.
    if (!n || !ent_visible(n) || (n->type & ENT_HIDDEN)) return;
    if (ent_is_head(n)) each_member(n, OWNER_VISIBLE_HEAD, cached_draw, 1);
    else cached_draw(n, 1);
}

void ent_draw_cache(EntityNode* n)
{
    // Tests neither visibility nor the hidden bit, so a caller that cares must do so first, as
    // ent_redraw_all does.
    if (!n) return;
    if (ent_is_head(n)) each_member(n, OWNER_CACHE_HEAD, cached_draw, 0);
    else cached_draw(n, 0);
}

static void drop_and_draw(EntityNode* n, int)
{
    // The old cache has to go before the new drawing is recorded.
    scr_cache_drop(n);
    ent_draw_cache(n);
}

void ent_redraw(EntityNode* n)
{
    if (!n || !ent_visible(n)) return;
    if (ent_is_head(n)) each_member(n, OWNER_REDRAW_HEAD, drop_and_draw, 0);
    else drop_and_draw(n, 0);
}

void ent_redraw_all()
{
    view_reset_caches(1);
    // Grid and construction lines are drawn before the entities.
    if (ent_host.draw_grid) ent_host.draw_grid();
    scr_conslines_redraw();
    scr_batch_end(0);
    EntityNode* n = nullptr;
    while (getb2(0, &n, OWNER_REDRAW_ALL))
        if (!is_head_code(n) && !(n->type & ENT_HIDDEN) && ent_visible(n)) ent_draw_cache(n);
    scr_batch_end(1);
}

static void replay_member(EntityNode* m, int mode)
{
    // Entities without the on-screen bit are left out of the replay, and so are heads, which have
    // no picture of their own.
    if (!is_head_code(m) && (m->state & ENT_ON_SCREEN)) scr_cache_replay(mode, m);
}

void ent_repaint_cached(EntityNode* n, int m)
{
    if (!n) return;
    // The argument is shifted by 3 into the replay mode: selecting passes 0 and replays in mode 3,
    // deselecting passes 1 and replays in mode 4.
    if (ent_is_head(n)) each_member(n, OWNER_REPAINT_HEAD, replay_member, m + 3);
    else replay_member(n, m + 3);
}

int ent_select_toggle(int repaint, EntityNode* n, int tag)
{
    if (!n) return 0;
    // Works in the direction of ent_select_mode alone. Selecting an entity that is already
    // selected returns 0 and leaves count and tag as they were, so it is not counted twice.
    int selected = (n->state & ENT_SELECTED) != 0;
    // A selected entity is shown in the highlight colour and an unselected
    // one in its own, whatever colours the rest of the drawing is shown in.
    if (ent_select_mode && !selected) {
        ent_selected_count++;
        n->state |= ENT_SELECTED;
        n->sel_tag = (int16_t)tag;
        if (repaint) ent_repaint_cached(n, 0);
        return 1;
    }
    if (!ent_select_mode && selected) {
        // The count stops at 0 even if it no longer matched the selected bits.
        if (ent_selected_count > 0) ent_selected_count--;
        n->state &= (uint16_t)~ENT_SELECTED;
        n->sel_tag = 0;
        if (repaint) ent_repaint_cached(n, 1);
        return -1;
    }
    return 0;
}

void ent_head_set_attr(EntityRecord* e)
{
    // The head takes the drawing's current colour, line type and level, cut to 16 bits; its type,
    // integers and reals are left to the caller.
    e->colour = (int16_t)drw_header[DRW_HDR_COLOUR];
    e->line_type = (int16_t)drw_header[DRW_HDR_LINETYPE];
    e->level = (int16_t)drw_header[DRW_HDR_LEVEL];
    e->flags = 0;
}
