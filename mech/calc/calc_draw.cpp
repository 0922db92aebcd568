/*
 * Builds entity records for lines, arcs and texts and either stores them through weld_ent_add or
 * just draws them through weld_ent_draw. Each record begins with record_start and then gets its
 * coordinates from put_reals. calc_place_label uses both paths: it moves a preview while points
 * are asked for, then stores two lines and a text from the same LabelShape. The preview depends on
 * weld_draw_mode(0), in which drawing a shape a second time erases it, so the shape on the screen
 * has to be remembered exactly until it is erased.
 */
#include "mech/calc/calc_draw.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "annotate/text/text_place.h"
#include "command/inp_point.h"
#include "command/weld_ent.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_font.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"

namespace {

constexpr double RAD_TO_DEG = 57.29577951308232;

// Has to come before any other field is filled: the clearing sets n_reals to 0, where put_reals
// starts counting, and leaves zero in whatever the caller does not set.
void record_start(EntityRecord* e, int type, int colour, int line_type)
{
    std::memset(e, 0, sizeof *e);
    e->type = (int16_t)type;
    e->colour = (int16_t)colour;
    e->line_type = (int16_t)line_type;
    e->level = (int16_t)drw_header[DRW_HDR_LEVEL];
}

// Appends behind the reals already in the record; the caller keeps the total within the array.
void put_reals(EntityRecord* e, std::initializer_list<double> values)
{
    for (double v : values)
        e->reals[e->n_reals++] = v;
}

void line_record(EntityRecord* e, double x1, double y1, double x2, double y2, int colour, int line_type)
{
    record_start(e, ENT_LINE, colour, line_type);
    e->n_ints = 2;
    e->ints[0] = 2;
    e->ints[1] = 0;
    put_reals(e, {x1, y1, x2, y2});
}

void text_record(EntityRecord* e, double x, double y, const char* text, int colour)
{
    record_start(e, ENT_TEXT, colour, 1);
    int length = (int)std::strlen(text);
    // A text too long for the record is cut so that one byte remains for the closing zero. n_text
    // and ints[2] count that zero too: "X" has length 1 and is entered as 2.
    if (length > ENT_MAX_TEXT - 1)
        length = ENT_MAX_TEXT - 1;
    std::memcpy(e->text, text, length);
    e->text[length] = 0;
    e->n_text = (int16_t)(length + 1);
    e->n_ints = 5;
    e->ints[0] = 3;
    e->ints[1] = 1;
    e->ints[2] = (int16_t)(length + 1);
    e->ints[3] = (int16_t)drw_header[DRW_HDR_TEXT_FONT];
    e->ints[4] = -1;
    put_reals(e, {x, y, text_height, 0.0, 0.0, 1.0, text_spacing, x, y});
}

void preview(EntityRecord* e)
{
    ent_set_record_pen(e);
    weld_ent_draw(e);
}

// The shelf's end and the text's place for a corner of a label.
struct LabelShape {
    double cx, cy, ex, tx, ty;
};

// The shelf runs away from the anchor, so the leader does not cross the text. With x = 0, g = 1
// and w = 10, a corner at cx = 5 gives ex = 17 and tx = 6; a corner at cx = -5 gives ex = -17 and
// tx = -16, so the text ends at -6, one gap before the corner.
LabelShape label_shape(double x, double cx, double cy, double g, double w)
{
    LabelShape s{cx, cy, 0, 0, cy + g};
    if (cx >= x) {
        s.ex = cx + 2 * g + w;
        s.tx = cx + g;
    } else {
        s.ex = cx - 2 * g - w;
        s.tx = s.ex + g;
    }
    return s;
}

void preview_label(double x, double y, const LabelShape& s, const char* text)
{
    calc_preview_line(x, y, s.cx, s.cy);
    calc_preview_line(s.cx, s.cy, s.ex, s.cy);
    calc_preview_text(s.tx, s.ty, text);
}

bool same_view(const ViewWindow& a, const ViewWindow& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

} // namespace

double calc_gap() { return 0.4 * text_height; }

double calc_dist3(double x1, double y1, double z1, double x2, double y2, double z2)
{
    double dx = std::fabs(x2 - x1), dz = std::fabs(z2 - z1), dy = std::fabs(y2 - y1);
    return std::sqrt(dx * dx + dz * dz + dy * dy);
}

void calc_mark_circle(double cx, double cy, double r)
{
    EntityRecord e;
    record_start(&e, ENT_ARC, 7, 1);
    put_reals(&e, {cx, cy, r, 0.0, 360.0});
    weld_ent_add(&e);
}

void calc_add_arc(double cx, double cy, double xa, double ya, double xb, double yb)
{
    double r = std::hypot(xa - cx, ya - cy);
    double start = std::atan2(ya - cy, xa - cx) * RAD_TO_DEG;
    double end = std::atan2(yb - cy, xb - cx) * RAD_TO_DEG;
    if (start < 0)
        start += 360;
    if (end < 0)
        end += 360;
    // Keeps the sweep counter-clockwise when it passes 0 degrees: a start of 350 and an end of 10
    // are stored as 350 to 370. Equal angles stay equal and give an arc of no sweep, not a full
    // circle.
    if (start > end)
        end += 360;
    EntityRecord e;
    record_start(&e, ENT_ARC, 3, 1);
    put_reals(&e, {cx, cy, r, start, end});
    weld_ent_add(&e);
}

void calc_add_line(double x1, double y1, double x2, double y2, const char* style)
{
    // Just the first letter counts; a null or empty style falls through to colour 7 and line type
    // 5.
    char s = style ? style[0] : 0;
    int colour = s == 't' || s == 'c' ? 3 : 7;
    int line_type = s == 't' || s == 's' ? 1 : 5;
    EntityRecord e;
    line_record(&e, x1, y1, x2, y2, colour, line_type);
    weld_ent_add(&e);
}

void calc_preview_line(double x1, double y1, double x2, double y2)
{
    EntityRecord e;
    line_record(&e, x1, y1, x2, y2, 6, 1);
    preview(&e);
}

void calc_add_text(double x, double y, const char* text)
{
    EntityRecord e;
    text_record(&e, x, y, text, 7);
    weld_ent_add(&e);
}

void calc_preview_text(double x, double y, const char* text)
{
    EntityRecord e;
    text_record(&e, x, y, text, 6);
    preview(&e);
}

void calc_add_origin_mark(double x, double y)
{
    // All offsets are multiples of the gap, so the mark grows with the text height. At a height of
    // 2.5 the unit is 1 and the first line runs from 2.5 above the point to 22.5 below it.
    double u = calc_gap();
    calc_add_line(x, y + 2.5 * u, x, y - 22.5 * u, "s");
    calc_add_line(x, y - 20 * u, x + 20 * u, y - 20 * u, "s");
    calc_add_line(x + 15 * u, y - 18.5 * u, x + 20 * u, y - 20 * u, "s");
    calc_add_line(x + 15 * u, y - 21.5 * u, x + 20 * u, y - 20 * u, "s");
    calc_add_line(x + 2.5 * u, y, x - 22.5 * u, y, "s");
    calc_add_line(x - 20 * u, y, x - 20 * u, y + 20 * u, "s");
    calc_add_line(x - 18.5 * u, y + 15 * u, x - 20 * u, y + 20 * u, "s");
    calc_add_line(x - 21.5 * u, y + 15 * u, x - 20 * u, y + 20 * u, "s");
    calc_add_text(x + 7 * u, y - 25 * u, "X");
    calc_add_text(x - 23.5 * u, y + 7 * u, "Y");
    calc_add_text(x - 3.5 * u, y - 25 * u, "0");
    calc_add_text(x - 23.5 * u, y - 5 * u, "0");
}

void calc_place_label(double x, double y, const char* text)
{
    double g = calc_gap();
    double w = scr_text_width(text, text_height, 1.0, drw_header[DRW_HDR_TEXT_FONT]);
    // The first proposal puts the corner ten gaps right of and above the anchor, which makes the
    // shelf run to the right.
    LabelShape shown = label_shape(x, x + 10 * g, y + 10 * g, g, w);
    weld_draw_mode(0);
    preview_label(x, y, shown, text);
    inp_enter_ends = 1;
    uint8_t prompt_flag = 1;
    do {
        weld_draw_mode(1);
        ViewWindow before = view_zoom_rect;
        // The input starts from the corner now shown, not from the anchor.
        double px = shown.cx, py = shown.cy;
        inp_get_point(msg_text(MSG(3785)), 1, &prompt_flag, &px, &py);
        // When the input ended without going on, the shape stays as it was, so the label keeps the
        // last corner given.
        LabelShape next = sys_go_on ? label_shape(x, px, py, g, w) : shown;
        weld_draw_mode(0);
        // A zoom or pan during the input redrew the screen without the
        // preview: it is not drawn again to erase it.
        if (same_view(before, view_zoom_rect))
            preview_label(x, y, shown, text);
        preview_label(x, y, next, text);
        // From here on shown is again what stands on the screen; the next round and the erasing
        // after the loop both depend on it.
        shown = next;
    } while (sys_go_on == 1 && inp_enter_ends == 1);
    inp_enter_ends = 0;
    sys_go_on = 1;
    weld_draw_mode(1);
    // Nothing has been stored yet at this point, so a redraw of the view is enough to remove the
    // preview.
    if (inp_break || inp_pending_key) {
        view_redraw();
        return;
    }
    // The preview stays on the screen under the stored label: erase it.
    weld_draw_mode(0);
    preview_label(x, y, shown, text);
    weld_draw_mode(1);
    calc_add_line(x, y, shown.cx, shown.cy, "s");
    calc_add_line(shown.cx, shown.cy, shown.ex, shown.cy, "s");
    calc_add_text(shown.tx, shown.ty, text);
}
