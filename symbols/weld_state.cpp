/*
 * Fills, converts, saves and loads the record of one welding symbol. A single template, walk,
 * passes the values in file order to either the writer or the reader, so both share one layout.
 * Files hold lengths in millimetres; in an inch drawing the write and read functions convert
 * around the walk by calling weld_state_reset. The resets change the record in place, and several
 * take their values from the drawing's current settings, which must be up to date by then.
 */
#include "symbols/weld_state.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "annotate/text/text_place.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "model2d/view_map.h"
#include "symbols/sym_settings.h"

namespace {

// The symbol and supplement roles of both sides: 1 and 2, and the same with WELD_SIDE2 added, 7
// and 8.
bool is_symbol_item(int i) { return i == 1 || i == 2 || i == 7 || i == 8; }

// The drawing's current text settings (height, slant, width factor, font)
// into a style; the symbol items' height and slant are their factors.
void style_defaults(WeldTextStyle* t, bool symbol)
{
    t->height = symbol ? 1.0 : text_height;
    t->slant = symbol ? 0.0 : text_slant;
    t->width_factor = text_width_factor;
    t->font = drw_header[DRW_HDR_TEXT_FONT];
    t->level = drw_header[DRW_HDR_LEVEL];
    t->line_type = drw_header[DRW_HDR_LINETYPE];
    t->colour = drw_header[DRW_HDR_COLOUR];
}

// Only the arrow's colour differs between callers: 1 for the full defaults, 7 for the pens and
// styles resets. The flag's size and shape are left alone, so a caller that clears the record has
// to carry them over itself.
void pens_defaults(WeldSymbolState* s, int arrow_colour)
{
    s->arrow_pen = {arrow_colour, 1, 3};
    s->arrow_size = 5.0;
    s->arrow_shape = 4.0;
    s->line_pen = {1, 1, 3};
    s->tail_box_pen = {1, 1, 3};
    s->flag_pen = {7, 1, 3};
    s->pole_pen = {1, 1, 3};
    s->circle_pen = {1, 1, 3};
    s->zigzag_pen = {7, 1, 3};
    s->dash_pen = {1, 4, 3};
}

// The fourteen lengths that unit and scale conversions change.
template <class F> void each_length(WeldSymbolState* s, F f)
{
    static const int items[] = {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13};
    for (int i : items) f(s->items[i].style.height);
    f(s->tail_style.height);
    f(s->arrow_size);
}

void set_text(char* field, size_t size, const char* t) { snprintf(field, size, "%s", t); }

void style_values(WeldTextStyle& t, auto& v)
{
    // v is the settings writer or the reader. The fields go in by non-const reference because the
    // reader stores into them. Their order and kind (real or integer) are part of the file format.
    v.real(t.value);
    v.real(t.height);
    v.real(t.slant);
    v.real(t.width_factor);
    v.integer(t.font);
    v.real(t.level);
    v.real(t.line_type);
    v.real(t.colour);
    v.real(t.text_width);
}

void pen_values(WeldPen& p, auto& v)
{
    v.integer(p.colour);
    v.integer(p.line_type);
    v.integer(p.level);
}

// The 191 values of a weld settings file in their order.
void walk(WeldSymbolState& s, auto& v)
{
    // All twelve texts come first, then all twelve styles; side 1 with i 2 is item 8. The values
    // add up to 12 + 108 for these, 2 gaps, 9 for the sign, 10 for the tail item, 19 for the tail
    // lines and their style, 28 for the pens with arrow and flag sizes and shapes, and 3 choices:
    // 191. Inserting or moving one shifts every later value of the files already written.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 6; ++i) {
            v.comment(MSG_SPAN(6209, 6) + i);
            v.text(s.items[side * 6 + i].text, WELD_ITEM_TEXT);
        }
        if (side == 0) v.comment(MSG(6215));
    }
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 6; ++i) {
            v.comment(MSG_SPAN(6209, 6) + i);
            style_values(s.items[side * 6 + i].style, v);
        }
    v.real(s.gap_factor_x);
    v.real(s.gap_factor_y);
    v.comment(MSG(6221));
    // Only the style of the sign is in the file. Its text is not, nor are the two placement
    // points, so a read leaves those as the record had them.
    style_values(s.items[WELD_SIGN].style, v);
    v.comment(MSG(6222));
    v.text(s.items[WELD_TAIL].text, WELD_ITEM_TEXT);
    style_values(s.items[WELD_TAIL].style, v);
    v.comment(MSG(6223));
    for (auto& line : s.tail_lines) v.text(line, WELD_TAIL_TEXT);
    style_values(s.tail_style, v);
    v.comment(MSG(6224));
    pen_values(s.arrow_pen, v);
    v.real(s.arrow_size);
    v.real(s.arrow_shape);
    v.comment(MSG(6225));
    pen_values(s.line_pen, v);
    v.comment(MSG(6226));
    pen_values(s.tail_box_pen, v);
    v.comment(MSG(6227));
    pen_values(s.flag_pen, v);
    v.real(s.flag_size);
    v.real(s.flag_shape);
    WeldPen* pens[] = {&s.pole_pen, &s.circle_pen, &s.zigzag_pen, &s.dash_pen};
    for (int i = 0; i < 4; ++i) {
        v.comment(MSG_SPAN(6228, 4) + i);
        pen_values(*pens[i], v);
    }
    int32_t* choices[] = {&s.tail_kind, &s.knee_mark, &s.dash_line};
    for (int i = 0; i < 3; ++i) {
        v.comment(MSG_SPAN(6216, 3) + i);
        v.integer(*choices[i]);
    }
}

const char* default_path(const char* path)
{
    return path && path[0] ? path : con_user_path("weld.con");
}

}  // namespace

double weld_round_decimals(double value, int decimals)
{
    // The largest double has 309 digits before the point, so the buffer holds any value at the 3
    // decimals used here. Printing and reading back follow the same locale, so the decimal sign
    // agrees.
    char out[400];
    snprintf(out, sizeof out, "%.*f", decimals, value);
    return strtod(out, nullptr);
}

double weld_mm_to_inch(double length) { return length * 0.03937007874015748; }
// Rounding on the way back removes the error of the unrounded inch value: 5 mm becomes about
// 0.19685 inch and returns as exactly 5, so repeated conversions do not drift.
double weld_inch_to_mm(double length) { return weld_round_decimals(length * 25.4, 3); }

void weld_state_reset(WeldSymbolState* s, int mode)
{
    switch (mode) {
    case WELD_RESET_DRAG:
        for (auto& it : s->items) it.style.colour = 10.0;
        s->tail_style.colour = 10.0;
        for (WeldPen* p : {&s->arrow_pen, &s->line_pen, &s->tail_box_pen, &s->flag_pen, &s->pole_pen,
                           &s->circle_pen, &s->zigzag_pen, &s->dash_pen})
            p->colour = 10;
        break;
    case WELD_RESET_PREVIEW: {
        // Read before the loop below sets this height to 4. The tail is scaled by the same factor
        // that brings the size text to 4: a size of 2.5 gives 1.6, and a tail height of 5 becomes
        // 8.
        double h0 = s->items[WELD_SIZE].style.height;
        // A record without a size text height keeps its tail heights.
        double k = h0 != 0 && std::isfinite(h0) ? 4.0 / h0 : 1.0;
        double tail = s->tail_style.height * k;
        // The tail item takes the height of the tail lines, not a scaled height of its own.
        s->items[WELD_TAIL].style.height = tail;
        s->tail_style.height = tail;
        for (int i : {0, 3, 4, 5, 6, 9, 10, 11, 12}) s->items[i].style.height = 4.0;
        s->arrow_size = 4.0;
        set_text(s->items[WELD_SIGN].text, WELD_ITEM_TEXT, "x");
        break;
    }
    case WELD_RESET_DEFAULTS: {
        // The text widths and the flag's size and shape have no default to return to, so they are
        // saved across the memset. The last element is for the tail style.
        double kept[WELD_ITEM_COUNT + 1];
        for (int i = 0; i < WELD_ITEM_COUNT; ++i) kept[i] = s->items[i].style.text_width;
        kept[WELD_ITEM_COUNT] = s->tail_style.text_width;
        double flag_size = s->flag_size, flag_shape = s->flag_shape;
        memset(s, 0, sizeof *s);
        for (int i = 0; i < WELD_ITEM_COUNT; ++i) {
            style_defaults(&s->items[i].style, is_symbol_item(i));
            s->items[i].style.text_width = kept[i];
        }
        style_defaults(&s->tail_style, false);
        s->tail_style.text_width = kept[WELD_ITEM_COUNT];
        set_text(s->items[WELD_SIGN].text, WELD_ITEM_TEXT, "x");
        s->gap_factor_x = s->gap_factor_y = 0.2;
        pens_defaults(s, 1);
        s->flag_size = flag_size;
        s->flag_shape = flag_shape;
        break;
    }
    case WELD_RESET_CLEAR:
        s->point1 = s->point2 = {0, 0};
        for (auto& it : s->items) {
            it.text[0] = 0;
            // For a symbol item the value is its number in the library, so 0 removes the symbol
            // while the rest of its style stays.
            it.style.value = 0;
        }
        set_text(s->items[WELD_SIGN].text, WELD_ITEM_TEXT, "x");
        s->tail_style.value = 0;
        for (auto& line : s->tail_lines) line[0] = 0;
        s->tail_kind = s->knee_mark = s->dash_line = 0;
        break;
    case WELD_RESET_PENS:
        s->point1 = s->point2 = {0, 0};
        // Only the four symbol items take the drawing's attributes; the text items keep theirs.
        for (int i : {1, 2, 7, 8}) {
            s->items[i].style.level = drw_header[DRW_HDR_LEVEL];
            s->items[i].style.line_type = drw_header[DRW_HDR_LINETYPE];
            s->items[i].style.colour = drw_header[DRW_HDR_COLOUR];
        }
        pens_defaults(s, 7);
        break;
    case WELD_RESET_STYLES:
        s->gap_factor_x = s->gap_factor_y = 0.2;
        set_text(s->items[WELD_SIGN].text, WELD_ITEM_TEXT, "x");
        // Without a memset, the items' values and text widths survive, as do the texts other than
        // the sign, the points and the choices.
        for (int i = 0; i < WELD_ITEM_COUNT; ++i) style_defaults(&s->items[i].style, is_symbol_item(i));
        style_defaults(&s->tail_style, false);
        pens_defaults(s, 7);
        break;
    case WELD_RESET_TO_INCH:
        s->items[WELD_SYMBOL].style.slant = 0;
        each_length(s, [](double& v) { v = weld_mm_to_inch(v); });
        break;
    case WELD_RESET_TO_MM:
        s->items[WELD_SYMBOL].style.slant = 0;
        each_length(s, [](double& v) { v = weld_inch_to_mm(v); });
        break;
    case WELD_RESET_TO_DRAWING: {
        double scale = text_paper_scale();
        each_length(s, [scale](double& v) { v /= scale; });
        break;
    }
    default:
        break;
    }
}

int weld_settings_write(const char* path, WeldSymbolState* s)
{
    const char* target = default_path(path);
    bool inch = drw_is_inch();
    // All conversion happens on a copy, so a failed write returns with the caller's record
    // untouched.
    WeldSymbolState copy = *s;
    if (inch) weld_state_reset(&copy, WELD_RESET_TO_MM);
    SymSettingsWriter w(MSG(6324));
    SymSettingsOut out{w};
    walk(copy, out);
    if (!w.write(target)) return 0;
    // Going back from the rounded millimetres gives the caller the lengths a later read would
    // give: 0.12345 inch is written as 3.136 and becomes about 0.123465.
    if (inch) weld_state_reset(&copy, WELD_RESET_TO_INCH);
    set_text(copy.items[WELD_SIGN].text, WELD_ITEM_TEXT, "x");
    *s = copy;
    return 1;
}

int weld_settings_read(const char* path, WeldSymbolState* s)
{
    SymSettingsReader r(default_path(path));
    if (!r.ok()) return 0;
    // The values go straight into the caller's record, with no copy to fall back on. The
    // conversion to inches has to wait until the walk has replaced the lengths, or it would change
    // the old ones.
    walk(*s, r);
    if (drw_is_inch()) weld_state_reset(s, WELD_RESET_TO_INCH);
    return 1;
}
