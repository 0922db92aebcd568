/*
 * Lays a welding symbol out as columns along a reference line from the knee and emits it piece by
 * piece. weld_build_symbol measures the texts first, adds the widths up into the column positions
 * X0 to X6, moves the whole row when it must run left of the knee, and only then draws, so the
 * positions must be final before the first emit. Items 0 to 5 go above the line and 6 to 11 below
 * it, sharing the same columns. Symbols come from library files through the global file preset; a
 * failure there stops further symbols but not the texts and lines.
 */
#include "symbols/weld_geometry.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "annotate/symbol/sym_lib.h"
#include "command/panel_menu.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_paths.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/scr_font.h"
#include "model2d/scr_mark.h"
#include "symbols/weld_service.h"

namespace {

bool filled(const WeldItem& it) { return it.text[0] != 0; }

// Keeps the measured width in the item's style, where wider reads it; an item that is not measured
// first gives wider an outdated width.
double width_of(WeldItem& it)
{
    const WeldTextStyle& t = it.style;
    it.style.text_width = scr_text_width(it.text, t.height, t.width_factor, t.font);
    return it.style.text_width;
}

// The wider of two texts by characters; a tie takes the lower one (j).
double wider(const WeldItem& i, const WeldItem& j)
{
    return strlen(i.text) > strlen(j.text) ? i.style.text_width : j.style.text_width;
}

WeldPen item_pen(const WeldTextStyle& t) { return {(int)t.colour, (int)t.line_type, (int)t.level}; }

// One library symbol of an item at p; false when it could not be placed.
bool place_symbol(const WeldItem& item, Pt2 p, bool lower, Pt2 origin, double scale)
{
    return weld_place_symbol(item.text, (int)item.style.value, p, lower, origin, scale, item_pen(item.style));
}

void text_at(double x, double y, const WeldItem& it) { weld_emit_text({x, y}, it); }

void line2(double x1, double y1, double x2, double y2, WeldPen pen)
{
    const Pt2 p[2] = {{x1, y1}, {x2, y2}};
    weld_emit_polyline(2, p, pen);
}

}  // namespace

bool weld_place_symbol(const char* file, int number, Pt2 p, bool lower, Pt2 origin, double scale, WeldPen pen)
{
    char path[(int)SYS_DIR_SIZE + 260];
    snprintf(path, sizeof path, "%s%s", sys_symbol_dir, file);
    // These globals hand the path to sym_choose_library in advance; a flag found cleared after
    // that call counts as failure to get the library.
    file_preset_active = 1;
    file_preset_kind = 1;
    if (!weld_file_exists(path)) return false;
    snprintf(file_preset_name, sizeof file_preset_name, "%s", path);
    sym_choose_library();
    if (!file_preset_active) {
        char text[400];
        msg_format(text, sizeof text, MSG(173), "s", path);
        weld_msg_box(text);
        return false;
    }
    sym_lib_read();
    scr_mark_set_origin(origin.x, origin.y);
    SymbolEntry* entry = nullptr;
    if (!sym_find(number, &entry) || !entry) {
        weld_msg_box(msg_text(MSG(1211)));
        return false;
    }
    // One static record serves all calls, so each symbol must be output before the next is placed.
    static EntityRecord e;
    sym_entry_to_record(entry, &e);
    // The mirror axis is the world's x axis, so this must come before the move to p: a symbol
    // already at y = 50 would land at y = -50.
    if (lower) {
        const Seg2 axis = {0, 0, 10, 0};
        ed_ent_mirror(0, &axis, &e, -1);
    }
    ed_ent_translate(&e, p.x, p.y);
    // Scaling about p after the move keeps the symbol's reference point on p.
    if (scale != 0) ed_ent_scale(&e, p.x, p.y, scale);
    e.colour = (int16_t)pen.colour;
    e.line_type = (int16_t)pen.line_type;
    e.level = (int16_t)pen.level;
    e.n_links = 0;
    weld_output(&e);
    return true;
}

int weld_build_symbol(WeldSymbolState s)
{
    WeldItem* it = s.items;
    const Pt2 p1 = s.point1, p2 = s.point2;
    const double h = it[0].style.height;
    const double E = s.gap_factor_x * h, F = s.gap_factor_y * h;
    // For the symbol item the style's height is a size factor and its slant an offset from the
    // line, both in text heights. Item 1 sets them for both sides, even when only the lower side
    // has a symbol.
    const double S = it[1].style.height, O = h * it[1].style.slant;
    // With h = 5 and S = 1 the column is 6 wide and the library scale is 1.
    const double B = 1.2 * h * S, sc = 0.2 * h * S;
    const bool right = p1.x <= p2.x;
    const bool staggered = s.knee_mark == 3;
    const bool offset_lower = staggered && weld_type3_option == 1;
    const bool zigzag = staggered && weld_type3_option == 0;

    // 1. Heights of the text rows and of the symbols.
    double yU = p2.y + F, yD = p2.y - F;
    // The rows as they stand before the shift below are kept, because the identification line
    // takes the place the text gives up. With p2.y = 100, F = 2.5 and dash_line 2, the line runs
    // at 102.5 and the upper text rises to 105.
    const double yU0 = yU, yD0 = yD;
    double ySU = p2.y + O, ySD = p2.y - O;
    if (s.dash_line == 2) {
        yU += F;
        ySU = p2.y + F + O;
    } else if (s.dash_line == 1) {
        yD -= F;
        ySD = p2.y - F - O;
    }
    // Texts are placed by their lower edge, so the lower row starts a full text height below its
    // top yD.
    const double yL = yD - h;

    // 2. Knee gap.
    const double g = s.knee_mark == 1 || s.knee_mark == 2 ? h : E;
    double X0 = p2.x + g;

    // 3. Pitch texts in parentheses (a long text is cut so both fit).
    for (int i : {5, 11}) {
        // An empty pitch stays empty; bare parentheses would count as filled and open the last
        // column.
        if (!filled(it[i])) continue;
        char b[WELD_ITEM_TEXT];
        // Three characters are held back for the two parentheses and the terminator. This runs
        // before the widths are taken so that the parentheses are measured too.
        snprintf(b, sizeof b, "(%.*s)", WELD_ITEM_TEXT - 3, it[i].text);
        memcpy(it[i].text, b, sizeof b);
    }

    // 4. Widths.
    for (int i : {0, 3, 4, 5, 12, 6, 9, 10, 11}) width_of(it[i]);
    // The text of a symbol item is its library file name, so its width is set, not measured.
    it[1].style.text_width = B;

    // 5. Positions along the row.
    double X1 = X0 + E + wider(it[0], it[6]);
    // Example without optional texts: p2.x = 0, E = 2, a main dimension 6 wide and B = 6 give X0 =
    // 2, X1 = 10 and X2 = 18, and X3 to X6 stay at 18.
    double X2 = X1 + E + B;
    // The lower symbol is drawn half a symbol further along, so the columns after it need that
    // much more room.
    if (offset_lower) X2 += B / 2;
    const bool counts = filled(it[3]) || filled(it[9]);
    // A column empty on both sides takes no room, not even its gap.
    double X3 = counts ? X2 + E + wider(it[3], it[9]) : X2;
    double X4 = counts ? X3 + E + it[12].style.text_width : X3;
    double X5 = filled(it[4]) || filled(it[10]) ? X4 + E + wider(it[4], it[10]) : X4;
    // Z remembers where the zigzag starts; the pitch column then moves on to leave room for it.
    double Z = X5;
    if (zigzag) X5 += E + h;
    double X6 = filled(it[5]) || filled(it[11]) ? X5 + E + wider(it[5], it[11]) : X5;

    // 6. A row left of the knee ends at the knee.
    const double G = X0 - p2.x;
    double L = p2.x;
    // The row is moved, not mirrored, so it still reads from left to right. With p2.x = 100, X0 =
    // 102 and X6 = 140 everything moves by -40: L = 60, X0 = 62 and X6 = 100.
    if (!right) {
        L = 2 * p2.x - X6;
        double d = p2.x - X6;
        for (double* x : {&X0, &X1, &X2, &X3, &X4, &X5, &X6, &Z}) *x += d;
    }
    const double Xf = right ? X6 : L + G;

    // 7. Arrow.
    const double a0 = s.arrow_size;
    double a = a0;
    double d = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // The knee circle takes its radius from the length left for the arrowhead.
    if (s.knee_mark == 1) d -= 0.4 * h;
    if (d < 0.1 * a0) d = 0.1 * a0;
    // On a short leg the head shrinks to 4/7 of the length: with size 3.5 and 3.5 of leg it
    // becomes 2. The limits of a tenth of the nominal size keep it from vanishing when both points
    // coincide.
    if (d < 1.75 * a) a = d * 4 / 7;
    if (a < 0.1 * a0) a = 0.1 * a0;
    const double angle = std::atan2(p2.y - p1.y, p2.x - p1.x);
    const Pt2 base = {p1.x + 1.1 * a * std::cos(angle), p1.y + 1.1 * a * std::sin(angle)};
    line2(base.x, base.y, p2.x, p2.y, s.line_pen);
    const Pt2 head[2] = {base, p1};
    weld_emit_arrow(2, head, {s.arrow_pen, a, s.arrow_shape});

    // 8. Main dimensions.
    text_at(X0, yU, it[0]);
    text_at(X0, yL, it[6]);

    // 9. Knee mark.
    if (s.knee_mark == 1) {
        weld_emit_arc({p2.x, p2.y, 0.4 * h, 0, 360}, s.circle_pen);
    } else if (s.knee_mark == 2) {
        line2(p2.x, p2.y, p2.x, p2.y + (s.gap_factor_y + 1.8) * h, s.pole_pen);
        // Only this function's copy of the record changes, so the caller's flag settings survive.
        s.flag_size = 0.7 * h;
        s.flag_shape = 4;
        const Pt2 flag[2] = {{p2.x, p2.y + 1.5 * h}, {p2.x + 0.875 * h, p2.y + 1.5 * h}};
        weld_emit_arrow(2, flag, {s.flag_pen, s.flag_size, s.flag_shape});
    } else if (zigzag) {
        const double w = it[0].style.width_factor;
        const double top = yU + h + 2 * F, bottom = yD - h - 2 * F;
        const Pt2 z[4] = {{Z, top}, {Z + h * w, top}, {Z + h * w - E, bottom}, {Z + 2 * h * w - E, bottom}};
        weld_emit_polyline(4, z, s.zigzag_pen);
    }

    // 10. Library symbols.
    bool failed = false;
    // Number 0 means that no symbol was chosen.
    auto number = [&](int i) { return (int)it[i].style.value != 0; };
    const double lower_x = offset_lower ? X1 + B / 2 : X1;
    const double lower_origin = offset_lower ? X2 + B / 2 : X2;
    if (number(1)) failed = !place_symbol(it[1], {X1, ySU}, false, {X2, ySU}, sc);
    // A supplementary symbol is drawn over its main symbol at the same point and never without it.
    if (!failed && number(1) && number(2)) failed = !place_symbol(it[2], {X1, ySU}, false, {X2, ySU}, sc);
    if (!failed && number(7))
        failed = !place_symbol(it[7], {lower_x, ySD}, true, {lower_origin, ySD}, sc);
    if (!failed && number(7) && number(8))
        failed = !place_symbol(it[8], {lower_x, ySD}, true, {lower_origin, ySD}, sc);

    // 11. The other texts.
    text_at(X2, yU, it[3]);
    text_at(X2, yL, it[9]);
    // Item 12 is one text shared by both sides, shown only beside a count that is present.
    if (filled(it[3])) text_at(X3, yU, it[12]);
    if (filled(it[9])) text_at(X3, yL, it[12]);
    text_at(X4, yU, it[4]);
    text_at(X4, yL, it[10]);
    text_at(X5, yU, it[5]);
    text_at(X5, yL, it[11]);

    // 12. Reference line.
    line2(X6, p2.y, right ? p2.x : L + G, p2.y, s.line_pen);

    // 13. Identification line.
    if (s.dash_line == 1 || s.dash_line == 2) {
        const double y = s.dash_line == 1 ? yD0 : yU0;
        const bool room = s.knee_mark == 1 || s.knee_mark == 2;
        if (right) line2(room ? X0 : p2.x, y, X6, y, s.dash_pen);
        else line2(L + G, y, room ? X6 - G : X6, y, s.dash_pen);
    }

    // 14. Tail.
    const double dir = right ? 1 : -1;
    // Draws the two tail strokes from the far end of the row at 45 degrees, reaching F + t above
    // and below the line.
    auto fork = [&](double t) {
        const Pt2 f[3] = {{Xf + dir * (F + t), p2.y + F + t}, {Xf, p2.y}, {Xf + dir * (F + t), p2.y - F - t}};
        weld_emit_polyline(3, f, s.line_pen);
    };
    if (s.tail_kind == 1 || s.tail_kind == 3) {
        WeldItem& tail = it[WELD_TAIL];
        const double t = tail.style.height / 2;
        const double w = width_of(tail);
        // Text runs rightwards from x, so on the left its whole width is subtracted as well.
        const double x = right ? Xf + F + t + E : Xf - F - t - E - w;
        text_at(x, p2.y - t, tail);
        fork(t);
        if (s.tail_kind == 3) {
            // The box starts at the tips of the fork and leaves the gap E on both sides of the
            // text.
            const double x0 = Xf + dir * (F + t), x1 = x0 + dir * (2 * E + w);
            const Pt2 box[5] = {{x0, p2.y - F - t}, {x1, p2.y - F - t}, {x1, p2.y + F + t}, {x0, p2.y + F + t},
                                {x0, p2.y - F - t}};
            weld_emit_polyline(5, box, s.tail_box_pen);
        }
    } else if (s.tail_kind == 2) {
        const double th = s.tail_style.height, pitch = (1 + s.gap_factor_y) * th;
        int n = 0, longest = 0;
        for (int i = 0; i < 5; ++i) {
            if (!s.tail_lines[i][0]) continue;
            ++n;
            if (strlen(s.tail_lines[i]) > strlen(s.tail_lines[longest])) longest = i;
        }
        WeldItem line{};
        line.style = s.tail_style;
        snprintf(line.text, sizeof line.text, "%s", s.tail_lines[longest]);
        const double wmax = width_of(line);
        // Height of n lines with n - 1 gaps between them: with th = 5, a gap factor of 0.5 and
        // three lines, 3 * 7.5 - 2.5 = 20.
        const double H = n * pitch - s.gap_factor_y * th;
        const double x = right ? Xf + F + H / 2 + E : Xf - F - H / 2 - E - wmax;
        double y = s.tail_lines[1][0] ? p2.y + H / 2 - th : p2.y - th / 2;
        for (int i = 0; i < 5; ++i) {
            // Empty lines after the first are closed up: they neither draw nor move y down.
            if (i > 0 && !s.tail_lines[i][0]) continue;
            if (i > 0) y -= pitch;
            snprintf(line.text, sizeof line.text, "%s", s.tail_lines[i]);
            text_at(x, y, line);
        }
        fork(H / 2);
    }
    return failed ? 0 : 1;
}
