// The IGES entities written for each kind of drawing entity: points, lines
// and arcs as 116, 110 and 100; texts as 212 notes; arrow lines, hatches,
// symbols and dimensions taken apart into these; hatches and blocks as
// subfigure definitions (308) with their instances (408) where the settings
// say so.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_entity.h"
#include "core/util_text.h"
#include "files/exchange/exchange_elements.h"
#include "files/exchange/iges_export.h"
#include "files/exchange/iges_writer.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/dim_style.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"

namespace {

// Radians in one degree.
const double DEG = 0.017453292519943295;

void add(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
// One call adds at most 1023 characters and cuts the rest. Texts of open length are therefore
// appended directly, as hollerith does. The attribute on the declaration lets the compiler check
// the arguments against the format.
void add(std::string& s, const char* format, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    s += buf;
}

// Writes the byte count, H and the text: "hatch" becomes 5Hhatch. The text must already be in its
// final code page, because the count has to match the bytes written.
void hollerith(std::string& s, const char* text) { add(s, "%dH", (int)strlen(text)), s += text; }

// Brings a count from a record into 0..max before it is used as an index: with a max of 5, 7 gives
// 5 and -3 gives 0.
int count_in(int v, int max) { return v < 0 ? 0 : (v > max ? max : v); }

// The i-th NUL-ended string of a record's text area (empty past its end).
std::string text_string(const EntityRecord* e, int i)
{
    int n = count_in(e->n_text, ENT_MAX_TEXT);
    int at = 0;
    // Empty strings count too: in "A", "", "B" the string with i = 2 is "B". The last string may
    // lack its NUL, as the search stops at n.
    for (int k = 0; k < i && at < n; k++) {
        while (at < n && e->text[at]) at++;
        at++;
    }
    if (at >= n) return "";
    int end = at;
    while (end < n && e->text[end]) end++;
    return std::string(e->text + at, end - at);
}

struct V2 {
    double x, y;
};
// Turns u by a radians, counter-clockwise for a positive angle.
V2 rot(V2 u, double a) { return {u.x * cos(a) - u.y * sin(a), u.x * sin(a) + u.y * cos(a)}; }
V2 unit(V2 from, V2 to)
{
    double dx = to.x - from.x, dy = to.y - from.y, l = std::sqrt(dx * dx + dy * dy);
    // Coinciding points have no direction; the x axis is taken instead of dividing by zero.
    return l > 0 ? V2{dx / l, dy / l} : V2{1, 0};
}

// One arrowhead at tip, opening along u (the direction into the line).  The
// base centre goes to *base.
void arrowhead(IgesWriter& w, const IgesPen& pen, int kind, double size, V2 tip, V2 u, V2* base,
               IgesMembers* list)
{
    // The head is a long from tip to base centre, and its sides open by 10 degrees to either side
    // of u. Dividing by the cosine makes L the side length that gives this depth: size 4 gives a =
    // 5, L = 5.08 and a base centre 5 from the tip.
    double a = 1.25 * size;
    double L = a / cos(0.1745329251994329478);
    // Half the length of the oblique stroke of kind 5, measured along 45 degrees: size 4 gives
    // 2.83.
    double T = 0.4 * a / cos(0.785398163397448279);
    V2 r1 = rot(u, 10 * DEG), r2 = rot(u, -10 * DEG);
    V2 b1 = {tip.x + L * r1.x, tip.y + L * r1.y}, b2 = {tip.x + L * r2.x, tip.y + L * r2.y};
    V2 bc = {(b1.x + b2.x) / 2, (b1.y + b2.y) / 2};
    *base = bc;
    // Kind 3 gets the two sides alone; kinds 1, 2 and 4 are closed by the base below. A kind
    // outside 1..5 draws nothing, yet *base is set all the same.
    if (kind >= 1 && kind <= 4) {
        double v[6] = {b1.x, b1.y, tip.x, tip.y, b2.x, b2.y};
        iges_write_lines(w, pen, 3, v, list);
    }
    if (kind == 1 || kind == 2 || kind == 4) {
        double v[4] = {b1.x, b1.y, b2.x, b2.y};
        iges_write_lines(w, pen, 2, v, list);
    }
    // One stroke through the tip, at 135 and 315 degrees to u.
    if (kind == 5) {
        V2 t1 = rot(u, 135 * DEG), t2 = rot(u, 315 * DEG);
        double v[4] = {tip.x + T * t1.x, tip.y + T * t1.y, tip.x + T * t2.x, tip.y + T * t2.y};
        iges_write_lines(w, pen, 2, v, list);
    }
    // Kind 4 is filled by drawing smaller triangles inside the outline, shrinking towards g, a
    // point on the axis a quarter of the way from base to tip. Size 16 gives L = 20.3 and W =
    // 5.08, hence five triangles with f from 0.20 to 0.98; when W is 1 or less only the outline is
    // drawn.
    if (kind == 4) {
        double W = L / 4;
        V2 g = {bc.x + 0.25 * (tip.x - bc.x), bc.y + 0.25 * (tip.y - bc.y)};
        for (int s = 1; s < W; s++) {
            double f = s / W;
            auto in = [&](V2 p) { return V2{p.x + f * (g.x - p.x), p.y + f * (g.y - p.y)}; };
            V2 t = in(tip), c1 = in(b1), c2 = in(b2);
            // The tip is repeated at the end so that three segments close the triangle.
            double v[8] = {t.x, t.y, c1.x, c1.y, c2.x, c2.y, t.x, t.y};
            iges_write_lines(w, pen, 4, v, list);
        }
    }
}

}  // namespace

// ------------------------------------------------------------ single entities

IgesPen iges_pen_of(const EntityRecord* e, int status)
{
    // Only the low six bits are the colour number: 0x42 is taken as 2. The line weight is looked
    // up by this colour too.
    int colour = e->colour & 0x3F;
    return {iges_line_font(e->line_type), e->level, iges_line_weight(colour), iges_colour(colour), status};
}

int iges_write_point(IgesWriter& w, const IgesPen& pen, double x, double y, IgesMembers* list)
{
    // The writers build their parameters in the one string w.params, so each clears it first and
    // hands it to iges_emit before another writer is called.
    w.params.clear();
    add(w.params, "116,%f,%f,0.0,0,0,0,0;", x, y);
    iges_emit(w, 116, pen, "POINT   ", 2, w.params, list);
    return 1;
}

// Writes n - 1 separate lines through n points. Returns 1, or -2 when a zero-length segment was
// passed over, or -1 when the member list is full; -1 wins if both happen, and the lines written
// before it remain.
int iges_write_lines(IgesWriter& w, const IgesPen& pen, int n, const double* pts, IgesMembers* list)
{
    int result = 1, zero = 0;
    for (int i = 1; i < n; i++) {
        // Checked before each segment, and only when the caller keeps a list.
        if (list && list->count > IGES_LIST_LIMIT) {
            iges_msg_box(msg_text(MSG(6821)));
            result = -1;
            break;
        }
        const double* a = pts + 2 * (i - 1);
        const double* b = pts + 2 * i;
        if (a[0] == b[0] && a[1] == b[1]) {
            zero = 1;   // nothing to draw: this segment alone is passed over
            continue;
        }
        w.params.clear();
        add(w.params, "110,%f,%f,0.0,%f,%f,0.0,0,0,0;", a[0], a[1], b[0], b[1]);
        iges_emit(w, 110, pen, "   LINE1", 2, w.params, list);
    }
    return result == 1 && zero ? -2 : result;
}

// An arc is centre x, centre y, radius, start angle and end angle, the angles in degrees. Centre
// 0,0, radius 5 and angles 0 and 90 give the ends 5,0 and 0,5.
static void arc_points(const double* arc, double* sx, double* sy, double* ex, double* ey)
{
    double cx = arc[0], cy = arc[1], r = arc[2];
    *sx = cx + r * cos(arc[3] * DEG);
    *sy = cy + r * sin(arc[3] * DEG);
    *ex = cx + r * cos(arc[4] * DEG);
    *ey = cy + r * sin(arc[4] * DEG);
}

int iges_write_arc(IgesWriter& w, const IgesPen& pen, const double* arc, IgesMembers* list)
{
    double sx, sy, ex, ey;
    arc_points(arc, &sx, &sy, &ex, &ey);
    w.params.clear();
    // The order is the depth, the centre, the start point and the end point; the radius is not
    // written, as it follows from these.
    add(w.params, "100,0.,%f,%f,%f,%f,%f,%f,0,0,0,0;", arc[0], arc[1], sx, sy, ex, ey);
    iges_emit(w, 100, pen, "  CIRCLE", 3, w.params, list);
    return 1;
}

// Converts in place, one byte for one byte, so the length stays the same. Run it once per text,
// since a second pass would convert codes already converted.
void iges_text_out(char* text)
{
    for (unsigned char* p = (unsigned char*)text; *p; p++) {
        // The signs keep their Latin-1 codes, which the readers of IGES
        // notes turn back into the signs; the display code page would write
        // them as letters.
        int sign = util_sign_to_latin1(*p);
        *p = (unsigned char)(sign ? sign : cp_display_table[*p]);
    }
}

// The 212 of n lines: line k's text, place (reals[7 + 2k], reals[8 + 2k]),
// height and measuring font.
static int write_note(IgesWriter& w, const IgesPen& pen, const std::string* lines, int n, const double* r,
                      const double* heights, int font, IgesMembers* list)
{
    // Notes take a fixed font and weight; level, colour and status stay those of the entity.
    IgesPen p = pen;
    p.font = 1;
    p.weight = 200;
    w.params.clear();
    add(w.params, "212,%d,", n);
    for (int k = 0; k < n; k++) {
        char text[ENT_MAX_TEXT + 1];
        snprintf(text, sizeof text, "%s", lines[k].c_str());
        double h = heights[k];
        // Measured before iges_text_out, because the width belongs to the program's own character
        // codes and not to the converted ones.
        double width = scr_text_width(text, h, r[5], font);
        iges_text_out(text);
        add(w.params, "%d,", (int)strlen(text));
        add(w.params, "%f,%f,", width, h);
        add(w.params, "1,");
        // The slant is counted from the base line, so upright text with r[4] = 0 is written as
        // 1.570796; the next value is the rotation of the text.
        add(w.params, "%f,", (r[4] + 90) * DEG);
        add(w.params, "%f,", r[3] * DEG);
        add(w.params, "%d,%d,", 0, 0);
        add(w.params, "%f,%f,", r[7 + 2 * k], r[8 + 2 * k]);
        add(w.params, "%f,", 0.0);
        hollerith(w.params, text);
        w.params += ",";
    }
    w.params += "0,0,0;";
    iges_emit(w, 212, p, "TEXT    ", 7, w.params, list);
    return 1;
}

int iges_write_text(IgesWriter& w, const IgesPen& pen, EntityRecord* e, IgesMembers* list, int dimension)
{
    int nr = count_in(e->n_reals, ENT_MAX_REALS);
    // A text needs its seven leading reals; without them nothing is written and the result is
    // still 1.
    if (nr < 7) return 1;
    // Two reals per line follow the first seven, so 11 reals allow two lines whatever ints[1]
    // says.
    int n = count_in(e->ints[1], (nr - 7) / 2);
    // At least one element, so that data() has storage to point to when there are no lines.
    std::vector<std::string> lines(n > 0 ? n : 1);
    std::vector<double> heights(n > 0 ? n : 1);
    double first = e->reals[2];
    for (int k = 0; k < n; k++) {
        lines[k] = text_string(e, k);
        // Later lines of a dimension are set in the tolerance height. The change stays in the
        // record, so a caller that needs the first height must read it beforehand, as
        // iges_write_dimension does.
        if (dimension && k > 0) e->reals[2] = first * dim_tol_size;
        heights[k] = e->reals[2];
    }
    return write_note(w, pen, lines.data(), n, e->reals, heights.data(), e->ints[3], dimension ? nullptr : list);
}

// def_de is the directory number of the definition. The callers here write the definition straight
// after the instance and pass w.de + 2, as each entity takes two directory numbers.
int iges_write_instance(IgesWriter& w, const IgesPen& pen, int def_de, double x, double y, double scale,
                        IgesMembers* list)
{
    w.params.clear();
    add(w.params, "408,%d,%f,%f,%f,%f,0,0,0;", def_de, x, y, 0.0, scale);
    iges_emit(w, 408, pen, "   BLOCK", 11, w.params, list);
    return 1;
}

// members holds the directory numbers of the parts, and depth tells how many levels of subfigures
// lie inside, 0 for none.
int iges_write_subfigure(IgesWriter& w, const IgesPen& pen, int depth, const char* name, int count,
                         const int32_t* members, IgesMembers* list)
{
    char shown[ENT_MAX_TEXT + 1];
    snprintf(shown, sizeof shown, "%s", name);
    // Converted in a local copy, and before hollerith counts the bytes.
    util_to_display_cp(shown);
    w.params.clear();
    add(w.params, "308,%d,", depth);
    hollerith(w.params, shown);
    add(w.params, ",%d", count);
    for (int i = 0; i < count; i++) add(w.params, ",%d", (int)members[i]);
    w.params += ";";
    iges_emit(w, 308, pen, "   BLOCK", 11, w.params, list);
    return 1;
}

// ------------------------------------------------------------ compound writers

int iges_write_arrow(IgesWriter& w, const IgesPen& pen, int n, const double* pts, int code, double s0, double s1,
                     IgesMembers* list)
{
    if (n < 2) return 1;
    (void)list;   // arrow parts never enter the caller's list
    IgesMembers own;
    // A copy, because the ends of the line may be drawn back to the heads while the directions
    // still come from pts.
    std::vector<double> p(pts, pts + 2 * n);
    // The hundreds give the head at the start and the rest the one at the end: 103 is kind 1 at
    // the start and kind 3 at the end.
    int kinds[2] = {code / 100, code % 100};
    double sizes[2] = {s0, s1};
    for (int end = 0; end < 2; end++) {
        int at = end == 0 ? 0 : n - 1, toward = end == 0 ? 1 : n - 2;
        V2 tip = {pts[2 * at], pts[2 * at + 1]};
        V2 u = unit(tip, {pts[2 * toward], pts[2 * toward + 1]});
        V2 base;
        arrowhead(w, pen, kinds[end], sizes[end], tip, u, &base, &own);
        // Behind a head of kind 1 the line stops at the base, so it does not run through the open
        // triangle. A line from 0,0 to 20,0 with code 101 and size 4 is drawn from 5,0 to 15,0.
        if (kinds[end] == 1) {
            p[2 * at] = base.x;
            p[2 * at + 1] = base.y;
        }
    }
    return iges_write_lines(w, pen, n, p.data(), &own);
}

int iges_write_arc_arrow(IgesWriter& w, const IgesPen& pen, const double* arc, int code, double size)
{
    double sx, sy, ex, ey;
    arc_points(arc, &sx, &sy, &ex, &ey);
    IgesPen p = pen;
    // The arc itself goes out with status 0 and enters no list; the heads keep the pen's status.
    p.status = 0;
    w.params.clear();
    add(w.params, "100,0.0,%f,%f,%f,%f,%f,%f,0,0,0,0;", arc[0], arc[1], sx, sy, ex, ey);
    iges_emit(w, 100, p, "CIRCLE  ", 3, w.params, nullptr);
    // With a negative radius the point for an angle lies on the opposite side of the centre, so
    // the direction of travel along the arc turns round too.
    double sg = arc[2] < 0 ? -1 : 1;
    double a0 = arc[3] * DEG, a1 = arc[4] * DEG;
    IgesMembers own;
    V2 base;
    // Along the tangent, into the arc: forwards at the start, backwards at the end.
    arrowhead(w, pen, code / 100, size, {sx, sy}, {-sg * sin(a0), sg * cos(a0)}, &base, &own);
    // The base centre is not used here: the arc is written at full length under both heads.
    arrowhead(w, pen, code % 100, size, {ex, ey}, {sg * sin(a1), -sg * cos(a1)}, &base, &own);
    return 1;
}

int iges_write_segments(IgesWriter& w, const IgesPen& pen, const EntityRecord* e, IgesMembers* list)
{
    // Points are taken in pairs, each pair one stroke, and a last odd point is ignored: 5 points
    // give 2 strokes.
    int n = count_in(e->ints[0], count_in(e->n_reals, ENT_MAX_REALS) / 2);
    for (int i = 0; i + 1 < n; i += 2) iges_write_lines(w, pen, 2, e->reals + 2 * i, list);
    return 1;
}

int iges_write_dim_text(IgesWriter& w, const IgesPen& pen, EntityRecord* e)
{
    return iges_write_text(w, pen, e, nullptr, 1);
}

int iges_write_dimension(IgesWriter& w, const IgesPen& pen, EntityRecord* e, IgesMembers* list)
{
    // Read before the text is written, because iges_write_text leaves the smaller tolerance height
    // in reals[2] when there are several lines.
    double size = e->reals[2];
    iges_write_dim_text(w, pen, e);
    int texts = e->ints[1];
    // The element reals begin after the seven leading ones and two per text: at 9, 11 or 13 for
    // one, two or three texts. Other counts start at 9.
    int rp = (texts >= 1 && texts <= 3) ? 2 * texts + 7 : 9;
    // The drawing's arrowhead kind. Used plainly it stands for the end, times 100 for the start
    // and times 101 for both: 3 gives 3, 300 and 303.
    int k = drw_header[24];
    exchange_dim_elements(e, rp, [&](int code, const double* r, int n) {
        switch (code) {
        case 1: iges_write_lines(w, pen, 2, r, list); break;
        case 2: iges_write_lines(w, pen, 3, r, list); break;
        case 3: iges_write_arrow(w, pen, 2, r, k, size, size, list); break;
        case 4: iges_write_arrow(w, pen, 3, r, k * 101, size, size, list); break;
        case 5: iges_write_arrow(w, pen, 2, r, k * 101, size, size, list); break;
        case 6: iges_write_arc_arrow(w, pen, r, k, size); break;
        case 7: iges_write_arc_arrow(w, pen, r, k * 100, size); break;
        case 8: iges_write_lines(w, pen, n, r, list); break;
        case 9: iges_write_arc(w, pen, r, list); break;
        // Codes 10 to 15 draw nothing, but exchange_dim_elements has already allowed for their
        // reals, so the following elements stay in step.
        default: break;
        }
    });
    return 1;
}

int iges_write_symbol(IgesWriter& w, const IgesPen& pen, EntityRecord* e, IgesMembers* list)
{
    int ni = count_in(e->n_ints, ENT_MAX_INTS), nr = count_in(e->n_reals, ENT_MAX_REALS);
    int nt = count_in(e->n_text, ENT_MAX_TEXT);
    // The element reals follow two per unit of ints[0] and two more; the element codes start at
    // ints[3].
    int rp = 2 * e->ints[0] + 2;
    if (rp < 0) return 1;
    // The element texts follow the symbol's name.
    int tp = 0;
    while (tp < nt && e->text[tp]) tp++;
    if (tp < nt) tp++;
    // Font, level and colour come from the drawing's current settings rather than from the symbol;
    // weight and status remain those of the given pen.
    IgesPen base = pen;
    base.font = iges_line_font(drw_header[DRW_HDR_LINETYPE]);
    base.level = drw_header[DRW_HDR_LEVEL];
    base.colour = iges_colour(drw_header[DRW_HDR_COLOUR]);
    int own = 0;
    int k = 3;
    while (k < ni) {
        int code = e->ints[k++];
        if (code == 0) break;
        w.steps++;
        int ops;
        switch (code) {
        case 1: case 5: ops = 2; break;
        case 2: ops = 0; break;
        case 3: case 4: case 6: case 10: ops = 1; break;
        default: ops = 0; break;   // no form: the next element follows the kind
        }
        // An element whose operands run past the integers ends the symbol.
        if (k + ops > ni) break;
        const int16_t* op = e->ints + k;
        k += ops;
        if (code == 4) {
            // Code 4 with -1, as its operand or as the integer after it, switches to elements that
            // carry their own colour and font. It lasts for the rest of the symbol.
            if (op[0] == -1) own = 1;
            else if (k < ni && e->ints[k] == -1) own = 1, k++;
            continue;
        }
        if (code == 10) {
            int skip = op[0] > 0 ? op[0] : 0;
            // Skips bytes of the text area, stopping at its end: with nt = 20 and tp = 15 a skip
            // of 10 leaves tp at 20.
            tp = nt - tp > skip ? tp + skip : nt;
            continue;
        }
        if (code != 1 && code != 2 && code != 3 && code != 5 && code != 6) continue;
        IgesPen p = base;
        // The two integers come after the element's operands and are used as they stand. They have
        // to be stepped over, or the next code would be read from the wrong place.
        if (own) {
            if (k + 2 > ni) break;
            p.colour = e->ints[k];
            p.font = e->ints[k + 1];
            k += 2;
        }
        // The reals each element takes: two per point, and for code 5 two more for the sizes of
        // its heads.
        int need;
        switch (code) {
        case 1: need = 2 * op[0]; break;
        case 2: need = 5; break;
        case 3: need = 6; break;
        case 5: need = 2 * op[0] + 2; break;
        default: need = 2 * op[0]; break;
        }
        // A negative point count or reals beyond the record end the symbol before anything is
        // read.
        if (need < 0 || rp + need > nr) break;
        const double* r = e->reals + rp;
        rp += need;
        switch (code) {
        case 1: iges_write_lines(w, p, op[0], r, list); break;
        case 2: iges_write_arc(w, p, r, list); break;
        case 3: {
            int end = tp;
            while (end < nt && e->text[end]) end++;
            std::string line(e->text + tp, end - tp);
            // The next text element starts behind this string's NUL, so the strings are used up in
            // the order of the elements.
            tp = end < nt ? end + 1 : nt;
            // Rebuilds the layout write_note reads from a text record: the six element reals, a
            // filler it does not read and the place of the line, which is the element's own point.
            double place[9] = {r[0], r[1], r[2], r[3], r[4], r[5], 1.0, r[0], r[1]};
            double h = r[2];
            write_note(w, p, &line, 1, place, &h, 3, list);
            break;
        }
        // The head sizes follow the points: with three points they are r[6] and r[7].
        case 5: iges_write_arrow(w, p, op[0], r, op[1], r[2 * op[0]], r[2 * op[0] + 1], list); break;
        default: {
            for (int i = 0; i + 1 < op[0]; i += 2) iges_write_lines(w, p, 2, r + 2 * i, list);
            break;
        }
        }
    }
    return 1;
}

// ------------------------------------------------------------ dispatch and blocks

namespace {

// A member or top-level entity of one of the simple kinds (points, lines,
// arcs, texts, dimensions; hatches as segments where with_hatch).
void write_simple(IgesWriter& w, EntityRecord* e, const IgesPen& pen, IgesMembers* list, int with_hatch)
{
    // Kinds without a case, such as symbols, arrow lines and block heads, write nothing here.
    switch (e->type & ENT_TYPE_MASK) {
    case ENT_POINT: iges_write_point(w, pen, e->reals[0], e->reals[1], list); break;
    case ENT_LINE: iges_write_lines(w, pen, count_in(e->ints[0], count_in(e->n_reals, ENT_MAX_REALS) / 2), e->reals,
                                    list); break;
    case ENT_ARC: iges_write_arc(w, pen, e->reals, list); break;
    case ENT_TEXT: iges_write_text(w, pen, e, list, 0); break;
    case ENT_DIMENSION: iges_write_dimension(w, pen, e, list); break;
    case ENT_HATCH:
        if (with_hatch) iges_write_segments(w, pen, e, list);
        break;
    default: break;
    }
}

void write_hatch_subfigure(IgesWriter& w, const EntityRecord* e, int blank)
{
    IgesPen pen = iges_pen_of(e, iges_status_of(blank, "010000"));
    int n = count_in(e->ints[0], count_in(e->n_reals, ENT_MAX_REALS) / 2);
    // The DE numbers the written segments will take (zero-length pairs are
    // not written and not listed).
    std::vector<int32_t> members;
    // The instance takes w.de, the definition w.de + 2 and the first segment w.de + 4. Starting at
    // 11 these are 11, 13 and 15, so the member numbers are known before the segments are written.
    int next = w.de + 4;
    for (int i = 0; i + 1 < n; i += 2) {
        const double* r = e->reals + 2 * i;
        // This must stay the same test as in iges_write_lines; otherwise the listed numbers would
        // drift from those of the segments.
        if (r[0] == r[2] && r[1] == r[3]) continue;
        members.push_back(next);
        next += 2;
    }
    iges_write_instance(w, pen, w.de + 2, 0, 0, 1.0, nullptr);
    iges_write_subfigure(w, pen, 0, "hatch", (int)members.size(), members.data(), nullptr);
    // No list is passed, as the members have been listed above.
    for (int i = 0; i + 1 < n; i += 2) iges_write_lines(w, pen, 2, e->reals + 2 * i, nullptr);
}

// Steps from a block's head along the older links, for at most left records. All members are read
// into the same m, so one is valid only until the next call.
struct MemberWalk {
    IgesWriter& w;
    const EntityNode* node;
    int left;
    EntityRecord* m;
    // The next member into m; false after the last.
    bool next()
    {
        if (left <= 0 || !node) return false;
        node = node->older;
        // The chain may end before the stated count; the walk then stops there.
        if (!node) return false;
        left--;
        w.steps++;
        ent_get(m, node);
        iges_report_entity(w, m);
        return true;
    }
};

void write_block(IgesWriter& w, EntityRecord* head, const EntityNode* node, int blank)
{
    // Mode 1 writes the members as single entities, mode 2 gathers them flat into subfigures, and
    // mode 3 keeps nested blocks as nested subfigures. Any other mode writes nothing.
    int mode = w.s->kinds.entry[(int)IGES_MODE_BASE + (int)ENT_BLOCK];
    IgesPen head_pen = iges_pen_of(head, 0);
    std::string name = text_string(head, 0);
    EntityRecord* m = new EntityRecord;
    MemberWalk walk{w, node, head->ints[1], m};
    if (mode == 1) {
        int status = iges_status_of(blank, "000000");
        IgesMembers list;
        while (walk.next()) {
            m->type = (int16_t)(m->type & ENT_TYPE_MASK);
            // Emptied for each member, so the list limit applies to one member and not to the
            // whole block.
            list.clear();
            write_simple(w, m, iges_pen_of(m, status), &list, 0);
        }
    } else if (mode == 2) {
        IgesMembers* list = new IgesMembers;
        int status = iges_status("00010200");
        // Closes the collected members into a subfigure: an instance, then its definition at the
        // next directory number. The members have been written already, so the list holds their
        // final numbers.
        auto chunk = [&]() {
            IgesPen p = head_pen;
            p.status = 0;
            iges_write_instance(w, p, w.de + 2, 0, 0, 1.0, nullptr);
            p.status = iges_status("00000201");
            iges_write_subfigure(w, p, 0, name.c_str(), list->count, list->de, nullptr);
            list->clear();
        };
        while (walk.next()) {
            // Tested between members, so one member is never split over two subfigures, though its
            // parts can take a list past the chunk size.
            if (list->count >= IGES_BLOCK_CHUNK) chunk();
            m->type = (int16_t)(m->type & ENT_TYPE_MASK);
            write_simple(w, m, iges_pen_of(m, status), list, 1);
        }
        // The remainder; a block that yielded no entities gets no subfigure in this mode.
        if (list->count > 0) chunk();
        delete list;
    } else if (mode == 3) {
        // One list per block; a nested block's entry in its enclosing list
        // refers to the nested list until its 408 is written.
        struct Open {
            int list;
            int left;
        };
        std::vector<IgesMembers*> lists;
        std::vector<int> list_blank;
        lists.push_back(new IgesMembers);
        list_blank.push_back(blank);
        std::vector<Open> stack = {{0, head->ints[1]}};
        int status = iges_status_of(blank, "010201");
        while (walk.next()) {
            while (stack.size() > 1 && stack.back().left <= 0) stack.pop_back();
            int into = stack.back().list;
            // A block's count covers the records of the blocks nested in it as well, so each
            // record read counts down at all open levels.
            for (Open& o : stack) o.left--;
            int code = m->type & ENT_TYPE_MASK;
            // Read before the flags are masked off the type below.
            int m_blank = (m->type & ENT_HIDDEN) ? 1 : 0;
            if (code == ENT_BLOCK) {
                int j = into;   // past the room for lists: written into the enclosing one
                if ((int)lists.size() < IGES_NEST_LISTS) {
                    j = (int)lists.size();
                    lists.push_back(new IgesMembers);
                    list_blank.push_back(m_blank);
                    // A placeholder for the nested instance: list 1 is entered as -2. It is below
                    // 0, so it cannot be taken for a directory number.
                    lists[into]->add(-(j + 1));
                }
                // Pushed after the countdown above, so the nested block starts with its full
                // count.
                stack.push_back({j, m->ints[1]});
                continue;
            }
            m->type = (int16_t)(m->type & ENT_TYPE_MASK);
            write_simple(w, m, iges_pen_of(m, status), lists[into], 1);
        }
        std::vector<int> instance_de(lists.size(), 0), depth(lists.size(), 0);
        // A nested list has a higher index than the one enclosing it. Going backwards, its
        // instance number and depth are known when the enclosing list refers to it.
        for (int j = (int)lists.size() - 1; j >= 0; j--) {
            IgesMembers* l = lists[j];
            int d = 0;
            for (int i = 0; i < l->count; i++) {
                if (l->de[i] < 0) {
                    // Undoes the placeholder: -2 leads to list 1.
                    int ref = -l->de[i] - 1;
                    // One more than the deepest subfigure inside; a list without nested blocks has
                    // depth 0.
                    if (depth[ref] + 1 > d) d = depth[ref] + 1;
                    l->de[i] = instance_de[ref];
                }
            }
            depth[j] = d;
            IgesPen p = head_pen;
            p.status = iges_status_of(list_blank[j], j == 0 ? "000001" : "010201");
            // Taken before the instance is written, since writing it moves w.de on.
            instance_de[j] = w.de;
            iges_write_instance(w, p, w.de + 2, 0, 0, 1.0, nullptr);
            p.status = iges_status_of(list_blank[j], "000201");
            iges_write_subfigure(w, p, d, "BLOCK", l->count, l->de, nullptr);
        }
        for (IgesMembers* l : lists) delete l;
    }
    delete m;
}

}  // namespace

void iges_write_entity(IgesWriter& w, EntityRecord* e, const EntityNode* node, int blank)
{
    // Widened without sign, so that a flag in the top bit does not spread into the higher bits.
    int type = (uint16_t)e->type;
    // Members are not written on their own; write_block reaches those of a block by walking from
    // its head.
    if (type & (ENT_BLOCK_MEMBER | ENT_GROUP_MEMBER | ENT_MEMBER)) return;
    int code = type & ENT_TYPE_MASK;
    // The upper bound matters because the entries from IGES_MODE_BASE on hold modes, not enable
    // flags.
    if (code < 1 || code >= IGES_MODE_BASE || w.s->kinds.entry[code] != 1) return;
    int status = iges_status_of(blank, "000000");
    IgesPen pen = iges_pen_of(e, status);
    static IgesMembers top;   // emptied before each top-level entity
    top.clear();
    IgesMembers* list = &top;
    switch (code) {
    case ENT_POINT: case ENT_LINE: case ENT_ARC: case ENT_TEXT: case ENT_DIMENSION:
        write_simple(w, e, pen, list, 0);
        break;
    case ENT_SYMBOL: iges_write_symbol(w, pen, e, list); break;
    case ENT_ARROW: {
        // Two reals are set aside for the head sizes behind the points: 8 reals allow three
        // points, with the sizes in reals[6] and reals[7].
        int n = count_in(e->ints[0], (count_in(e->n_reals, ENT_MAX_REALS) - 2) / 2);
        iges_write_arrow(w, pen, n, e->reals, e->ints[1], e->reals[2 * n], e->reals[2 * n + 1], list);
        break;
    }
    case ENT_HATCH:
        // Mode 2 gathers the hatch into a subfigure with one instance; otherwise its strokes go
        // out as separate lines.
        if (w.s->kinds.entry[(int)IGES_MODE_BASE + (int)ENT_HATCH] == 2) write_hatch_subfigure(w, e, blank);
        else iges_write_segments(w, pen, e, list);
        break;
    case ENT_BLOCK: write_block(w, e, node, blank); break;
    default: break;
    }
}
