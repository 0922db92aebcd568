// The DXF export's entity writers (POINT, LINE, POLYLINE, ARC, CIRCLE,
// TEXT, INSERT with ATTRIB, DIMENSION) and the ENTITIES section, where the
// kinds DXF has no form for refer to their block definitions by the names
// both sections count out in the same order.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/util_text.h"
#include "files/exchange/dxf_writer.h"
#include "files/exchange/exchange_elements.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"

namespace {

int clamp_count(int n, int max) { return n < 0 ? 0 : (n > max ? max : n); }

enum { TEXT_LINE_MAX = 200, OWNER_ATTRIBUTES = 33456, OWNER_SELECTION = 1 };

DxfOut& out() { return dxf_run->out; }

}  // namespace

// ------------------------------------------------------------ records

int dxf_int(const EntityRecord* e, int k)
{
    return k >= 0 && k < clamp_count(e->n_ints, ENT_MAX_INTS) ? e->ints[k] : 0;
}

double dxf_real(const EntityRecord* e, int k)
{
    return k >= 0 && k < clamp_count(e->n_reals, ENT_MAX_REALS) ? e->reals[k] : 0.0;
}

int dxf_reals_count(const EntityRecord* e) { return clamp_count(e->n_reals, ENT_MAX_REALS); }

int dxf_text_string(const EntityRecord* e, int i, char* out)
{
    int n = clamp_count(e->n_text, ENT_MAX_TEXT);
    int at = 0;
    for (int k = 0; k < i && at < n; k++) {
        while (at < n && e->text[at]) at++;
        at++;
    }
    out[0] = 0;
    if (at >= n) return 0;
    int end = at;
    while (end < n && e->text[end]) end++;
    std::memcpy(out, e->text + at, (size_t)(end - at));
    out[end - at] = 0;
    return 1;
}

void dxf_text_last(const EntityRecord* e, char* out)
{
    dxf_text_string(e, 0, out);
    for (int i = 1; i < ENT_MAX_TEXT; i++) {
        char next[ENT_MAX_TEXT + 1];
        if (!dxf_text_string(e, i, next) || next[0] == 0) break;
        std::memcpy(out, next, std::strlen(next) + 1);
    }
}

void dxf_read_node(EntityRecord* e, const EntityNode* n)
{
    ent_copy_head(e, n);
    e->colour = (int16_t)(e->colour & ~ENT_COLOUR_OPEN);
    e->n_ints = (int16_t)clamp_count(n->n_ints, ENT_MAX_INTS);
    e->n_text = (int16_t)clamp_count(n->n_text, ENT_MAX_TEXT);
    e->n_reals = (int16_t)clamp_count(n->n_reals, ENT_MAX_REALS);
    e->n_links = 0;
    std::memcpy(e->box, n->box, sizeof e->box);
    if (!ent_data_bytes(n)) {
        e->n_ints = e->n_text = e->n_reals = 0;
        return;
    }
    std::memcpy(e->ints, ent_data_bytes(n), 2 * (size_t)e->n_ints);
    std::memcpy(e->text, ent_data_bytes(n) + 2 * ent_text_off(n), (size_t)e->n_text);
    std::memcpy(e->reals, ent_data_bytes(n) + 2 * ent_reals_off(n), 8 * (size_t)e->n_reals);
}

void dxf_work_record(EntityRecord* w, const EntityRecord* from, int type)
{
    w->type = (int16_t)type;
    w->colour = from->colour;
    w->line_type = from->line_type;
    w->level = from->level;
    w->flags = 0;
    w->n_ints = w->n_text = w->n_reals = w->n_links = 0;
}

namespace {

enum { BLOCK_NAME_ROOM = 25 };

// The blanks of a text that stand around a '-' or an 'x' between two
// parts ("M10 x 40", "- 6006") left out.
std::string tight(const std::string& t)
{
    std::string out;
    for (size_t i = 0; i < t.size(); i++) {
        if (t[i] == ' ' && i + 2 < t.size() && (t[i + 1] == '-' || t[i + 1] == 'x') && t[i + 2] == ' ') {
            out += t[i + 1];
            i += 2;
            continue;
        }
        out += t[i];
    }
    return out;
}

bool all_caps(const std::string& w)
{
    for (char c : w)
        if (!(c >= 'A' && c <= 'Z')) return false;
    return !w.empty();
}

bool has_digit(const std::string& w) { return w.find_first_of("0123456789") != std::string::npos; }

}  // namespace

void dxf_block_name_shorten(char* name, int room)
{
    std::string t = name;
    if ((int)t.size() <= room) return;
    // A standard part is named "<what> <standard> - <size>...": what tells
    // the parts of one kind apart is the size and the standard, so those
    // stay whole and the words that describe the part give way first.
    size_t cut = t.find(" - ");
    std::string head = cut == std::string::npos ? t : t.substr(0, cut);
    std::string tail = cut == std::string::npos ? "" : tight(t.substr(cut + 3));
    if (cut == std::string::npos) {
        size_t blank = t.rfind(' ');
        if (blank != std::string::npos && has_digit(t.substr(blank + 1)))
            head = t.substr(0, blank), tail = t.substr(blank + 1);
    }
    if (tail.empty()) {
        name[room] = 0;
        return;
    }
    if ((int)tail.size() > room / 2) tail.resize((size_t)(room / 2));
    const int head_room = room - 1 - (int)tail.size();
    std::vector<std::string> words;
    for (size_t at = 0; at <= head.size();) {
        size_t end = head.find(' ', at);
        if (end == std::string::npos) end = head.size();
        if (end > at) words.push_back(head.substr(at, end - at));
        at = end + 1;
    }
    auto length = [&] {
        int n = words.empty() ? 0 : (int)words.size() - 1;
        for (const std::string& w : words) n += (int)w.size();
        return n;
    };
    // The longest describing word loses its last letter, again and again.
    while (length() > head_room) {
        std::string* longest = nullptr;
        for (std::string& w : words)
            if (!has_digit(w) && !all_caps(w) && w.size() > 1 && (!longest || w.size() > longest->size())) longest = &w;
        if (!longest) break;
        longest->pop_back();
    }
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    if ((int)out.size() > head_room) out.resize((size_t)(head_room > 0 ? head_room : 0));
    out += "-" + tail;
    std::snprintf(name, (size_t)room + 1, "%s", out.c_str());
}

// The formats passed in here are literals of this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void dxf_block_name(const EntityRecord* e, const char* format, int n, char* out)
{
    char base[ENT_MAX_TEXT + 1];
    dxf_text_string(e, 0, base);
    dxf_block_name_shorten(base, BLOCK_NAME_ROOM);
    for (int i = 0; base[i]; i++) {
        if (base[i] == '#') base[i] = 'K';
        else if (base[i] == ' ') base[i] = i == 0 ? 'S' : '_';
    }
    base[BLOCK_NAME_ROOM] = 0;
    std::snprintf(out, 64, format, base, n);
    util_to_display_cp(out);
    dxf_block_name_clean(out);
}
#pragma GCC diagnostic pop

// ------------------------------------------------------------ writers

// " 62" and "  6" of a record where they differ from its level's.
static void colour_and_ltype(const EntityRecord* e, const DxfRun::Layer& l, int with_ltype)
{
    if (e->colour != l.colour) out().int6(" 62", dxf_colour(e->colour));
    if (with_ltype && e->line_type != l.line_type) out().str("  6", dxf_ltype_name(e->line_type));
}

void dxf_entity_head(const char* type, const EntityRecord* e, int with_ltype)
{
    const DxfRun::Layer& l = dxf_run->layer_of(e->level);
    out().str("  0", type);
    out().str("  8", l.name);
    colour_and_ltype(e, l, with_ltype);
}

void dxf_write_point(const EntityRecord* e)
{
    dxf_entity_head("POINT", e, 0);
    out().point(" 10", " 20", dxf_real(e, 0), dxf_real(e, 1));
}

void dxf_write_line(const EntityRecord* e)
{
    DxfOut& o = out();
    int n = clamp_count(dxf_int(e, 0), dxf_reals_count(e) / 2);
    const double* p = e->reals;
    if (dxf_int(e, 1) != 0 && n >= 3) {
        dxf_entity_head("POLYLINE", e, 1);
        o.str(" 66", "    1");
        for (int i = 0; i < n; i++) {
            dxf_entity_head("VERTEX", e, 1);
            o.point(" 10", " 20", p[2 * i], p[2 * i + 1]);
        }
        o.str("  0", "SEQEND");
        o.str("  8", dxf_level_name(e->level));
        return;
    }
    for (int i = 0; i + 1 < n; i++) {
        dxf_entity_head("LINE", e, 1);
        o.point(" 10", " 20", p[2 * i], p[2 * i + 1]);
        o.point(" 11", " 21", p[2 * i + 2], p[2 * i + 3]);
    }
}

void dxf_write_arc(const EntityRecord* e)
{
    DxfOut& o = out();
    double a0 = dxf_real(e, 3), a1 = dxf_real(e, 4), s = a0, t = a1;
    // An arc given the other way round (end below start, the radius
    // negative) is the counter-clockwise arc from its end to its start; a
    // DXF radius is never negative.
    if (t < s) s = a1, t = a0;
    if (t > 360 + sol_tol_dist) t -= 360;
    int circle = std::fabs(a1 - a0 - 360) < geo_tol_coarse;
    dxf_entity_head(circle ? "CIRCLE" : "ARC", e, 1);
    o.point(" 10", " 20", dxf_real(e, 0), dxf_real(e, 1));
    o.real(" 40", std::fabs(dxf_real(e, 2)));
    if (!circle) {
        o.real(" 50", s);
        o.real(" 51", t);
    }
}

// One text line of font as a value of group 1: encoded, cut at 200
// characters (never inside an escape), a blank after every '^'; value
// holds 2 * 200 + 1 bytes.
static void text_encoded(const char* line, int font, char* value)
{
    char enc[TEXT_LINE_MAX + 8];
    dxf_text_encode_font(line, font, TEXT_LINE_MAX, enc);
    int k = 0;
    for (int i = 0; enc[i]; i++) {
        value[k++] = enc[i];
        if (enc[i] == '^') value[k++] = ' ';
    }
    value[k] = 0;
}

void dxf_write_text(const EntityRecord* e)
{
    DxfOut& o = out();
    int lines = dxf_int(e, 1);
    for (int k = 0; k < lines && 8 + 2 * k < dxf_reals_count(e); k++) {
        char line[ENT_MAX_TEXT + 1];
        if (!dxf_text_string(e, k, line)) break;
        dxf_entity_head("TEXT", e, 1);
        o.point(" 10", " 20", e->reals[7 + 2 * k], e->reals[8 + 2 * k]);
        o.real(" 40", dxf_real(e, 2));
        char value[2 * TEXT_LINE_MAX + 1];
        text_encoded(line, dxf_int(e, 3), value);
        o.str("  1", value);
        o.fixed(" 50", dxf_real(e, 3), 2);
        o.fixed(" 51", dxf_real(e, 4), 2);
        o.fixed(" 41", dxf_real(e, 5), 2);
        // The font's own style, so that readers keep the texts' fonts apart.
        const char* style = dxf_text_style(dxf_int(e, 3));
        if (style[0]) o.str("  7", style);
    }
}

void dxf_write_insert(const EntityRecord* e, EntityNode* node, const char* name)
{
    DxfOut& o = out();
    int type = (uint16_t)e->type;
    int kind = type & ENT_TYPE_MASK;
    int attributes = node && (type & 0xff) == ENT_BLOCK && dxf_int(e, 2) > 0;
    const DxfRun::Layer& l = dxf_run->layer_of(e->level);
    o.str("  0", "INSERT");
    o.str("  8", l.name);
    if (attributes) o.str(" 66", "     1");
    o.str("  2", name);
    colour_and_ltype(e, l, 1);
    // Blocks and groups sit at their insertion point; an anonymous block and
    // the other kinds hold their geometry where it lies.
    if ((kind == ENT_BLOCK && dxf_int(e, 3) != 1) || kind == ENT_GROUP)
        o.point(" 10", " 20", dxf_real(e, 0), dxf_real(e, 1));
    else
        o.fixed_point(" 10", " 20", 0, 0);
    if (!attributes) return;
    static EntityRecord a;
    EntityNode* n = node;
    while (getb44(&n, OWNER_ATTRIBUTES)) {
        dxf_read_node(&a, n);
        const DxfRun::Layer& al = dxf_run->layer_of(a.level);
        o.str("  0", "ATTRIB");
        o.str("  8", al.name);
        colour_and_ltype(&a, al, 1);
        o.point(" 10", " 20", dxf_real(&a, 7), dxf_real(&a, 8));
        o.real(" 40", dxf_real(&a, 2));
        char value[ENT_MAX_TEXT + 1], tag[ENT_MAX_TEXT + 1];
        dxf_text_string(&a, 0, value);
        dxf_text_last(&a, tag);
        util_to_display_cp(value);
        util_to_display_cp(tag);
        o.str("  1", value);
        o.str("  2", tag);
        o.str(" 70", dxf_int(&a, 4) == 1 ? "     0" : "     1");
    }
    o.str("  0", "SEQEND");
    o.str("  8", l.name);
}

int dxf_dim_kind(const EntityRecord* e)
{
    int k = dxf_int(e, clamp_count(e->n_ints, ENT_MAX_INTS) - 1);
    if (k < -16) k += 16;
    if (k <= -9 && k >= -11) k += 7;
    return k;
}

int dxf_dim_is_symbol(const EntityRecord* e) { return dxf_dim_kind(e) == DIM_KIND_ROUGHNESS; }

namespace {

// What a DIMENSION entity says of a dimension beside its "*D" block, for the
// readers that draw a dimension from its definition points: the DXF type
// (group 70), the rotation of a linear dimension (50), the point on the
// dimension line (10), the text's middle (11), the measured points (13, 14),
// the point on the circle or the second line's start (15) and the point on
// the dimension arc (16).
struct DimDefinition {
    int type = -1;   // -1: a kind of no DXF form
    double angle = 0;
    double p10[2] = {}, p11[2] = {}, p13[2] = {}, p14[2] = {}, p15[2] = {}, p16[2] = {};
    double leader = 0;   // radius and diameter: from the circle out to the text's end of the line
    bool has13 = false, has15 = false, has16 = false, has40 = false;
};

enum { DXF_DIM_ROTATED = 0, DXF_DIM_ALIGNED = 1, DXF_DIM_ANGULAR = 2, DXF_DIM_DIAMETER = 3, DXF_DIM_RADIUS = 4,
       DXF_DIM_OWN_BLOCK = 32 };

int dim_kind(const EntityRecord* e) { return dxf_dim_kind(e); }

void set_point(double* p, double x, double y) { p[0] = x, p[1] = y; }

// The foot of (x, y) on the line through a and b (a when they coincide).
void project(const double* a, const double* b, double x, double y, double* out)
{
    double dx = b[0] - a[0], dy = b[1] - a[1], len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - a[0]) * dx + (y - a[1]) * dy) / len2 : 0;
    set_point(out, a[0] + t * dx, a[1] + t * dy);
}

DimDefinition dim_definition(const EntityRecord* e)
{
    DimDefinition d;
    int texts = dxf_int(e, 1);
    const double *ext[2] = {}, *line = nullptr, *circle = nullptr, *picked = nullptr, *arc = nullptr;
    int n_ext = 0;
    // The angles at which the arrowheads of an angular dimension's arc
    // stand: the rays that bound the angle it measures.
    double tips[2] = {};
    int n_tips = 0;
    double on_circle[2] = {};
    double best = -1;
    int kind = dim_kind(e);
    // A linear dimension holds its two extension lines first; every segment
    // after them lies on the dimension line.
    exchange_dim_elements(e, 2 * texts + 7, [&](int code, const double* r, int) {
        switch (code) {
        case 1:
        case 13:
            if (n_ext < 2) ext[n_ext++] = r;
            else if (!line && code == 1) line = r;
            break;
        case 3:
        case 5:
            if (!line && n_ext == 2) line = r;
            break;
        case 10: if (!circle) circle = r; break;
        case 11: if (!picked) picked = r; break;
        case 6:
        case 7:
            if (n_tips < 2) tips[n_tips++] = code == 6 ? r[4] : r[3];
            if (!arc) arc = r;
            break;
        case 9: if (!arc) arc = r; break;
        default: break;
        }
    });
    // The dimension line of a radius or diameter reaches the circle where
    // its arrowhead stands.
    // Its farthest point from the centre is the text's end of the leader.
    double farthest = 0;
    if (circle) {
        exchange_dim_elements(e, 2 * texts + 7, [&](int code, const double* r, int) {
            if (code != 1 && code != 3 && code != 5) return;
            for (int k = 0; k < 2; k++) {
                double dx = r[2 * k] - circle[0], dy = r[2 * k + 1] - circle[1];
                double off = std::fabs(std::sqrt(dx * dx + dy * dy) - std::fabs(circle[2]));
                if (best < 0 || off < best) best = off, set_point(on_circle, r[2 * k], r[2 * k + 1]);
                farthest = std::fmax(farthest, std::sqrt(dx * dx + dy * dy));
            }
        });
    }
    switch (kind) {
    case -2:
    case -3:
    case -4:
        if (n_ext < 2) break;
        d.type = kind == -4 ? DXF_DIM_ALIGNED : DXF_DIM_ROTATED;
        d.angle = kind == -3 ? 90.0 : 0.0;
        set_point(d.p13, ext[0][0], ext[0][1]);
        set_point(d.p14, ext[1][0], ext[1][1]);
        d.has13 = true;
        if (line) project(line, line + 2, d.p14[0], d.p14[1], d.p10);
        else set_point(d.p10, ext[1][2], ext[1][3]);
        break;
    case -5:
    case -6: {
        if (!circle || best < 0) break;
        double dx = on_circle[0] - circle[0], dy = on_circle[1] - circle[1], len = std::sqrt(dx * dx + dy * dy);
        double r = std::fabs(circle[2]);
        if (len <= 0) break;
        set_point(d.p15, circle[0] + r * dx / len, circle[1] + r * dy / len);
        d.has15 = true;
        d.leader = farthest > r ? farthest - r : 0;
        d.has40 = true;
        if (kind == -5) {
            d.type = DXF_DIM_RADIUS;
            set_point(d.p10, circle[0], circle[1]);
        } else {
            d.type = DXF_DIM_DIAMETER;
            set_point(d.p10, 2 * circle[0] - d.p15[0], 2 * circle[1] - d.p15[1]);
        }
        break;
    }
    case -7: {
        if (!picked || !arc) break;
        d.type = DXF_DIM_ANGULAR;
        d.has13 = d.has15 = d.has16 = true;
        // The lines as the picks give them, the arc point on the arc.
        double a0 = arc[3], span = arc[4] - arc[3];
        set_point(d.p13, picked[0], picked[1]);
        set_point(d.p14, picked[2], picked[3]);
        set_point(d.p15, picked[4], picked[5]);
        set_point(d.p10, picked[6], picked[7]);
        if (n_tips == 2) {
            // The angle measured lies between the arrowheads, on the side
            // where they are less than half a turn apart.  A reader takes
            // it between the rays from the vertex through 14 and through
            // 10: those go along the arrowheads' rays, 13 and 15 at the
            // vertex, whichever of the four angles of the lines the
            // dimension measures.
            a0 = tips[0];
            span = std::fmod(tips[1] - tips[0], 360.0);
            if (span < 0) span += 360;
            if (span > 180) a0 = tips[1], span = 360 - span;
            const double rad = 0.017453292519943295, r = std::fabs(arc[2]);
            set_point(d.p13, arc[0], arc[1]);
            set_point(d.p14, arc[0] + r * std::cos(a0 * rad), arc[1] + r * std::sin(a0 * rad));
            set_point(d.p15, arc[0], arc[1]);
            set_point(d.p10, arc[0] + r * std::cos((a0 + span) * rad), arc[1] + r * std::sin((a0 + span) * rad));
        }
        double mid = (a0 + 0.5 * span) * 0.017453292519943295, r = std::fabs(arc[2]);
        set_point(d.p16, arc[0] + r * std::cos(mid), arc[1] + r * std::sin(mid));
        break;
    }
    default: break;
    }
    // The middle of the value line.
    char value[ENT_MAX_TEXT + 1];
    if (dxf_reals_count(e) > 8 && dxf_text_string(e, 0, value)) {
        double h = dxf_real(e, 2), w = scr_text_width(value, h, dxf_real(e, 5), dxf_int(e, 3));
        double a = dxf_real(e, 3) * 0.017453292519943295, c = std::cos(a), sn = std::sin(a);
        set_point(d.p11, e->reals[7] + 0.5 * w * c - 0.5 * h * sn, e->reals[8] + 0.5 * w * sn + 0.5 * h * c);
    }
    return d;
}

// The DIMENSION's text: the value line, and the two tolerance lines of a
// three-line text, upper then lower, in the stacked form that readers draw as a tolerance
// ("\S<upper>^<lower>;"), so that a reader that measures the dimension
// again still shows its tolerance.
void dim_text_value(const EntityRecord* e)
{
    char line[ENT_MAX_TEXT + 1];
    if (!dxf_text_string(e, 0, line)) return;
    int font = dxf_int(e, 3);
    char value[2 * TEXT_LINE_MAX + 1];
    text_encoded(line, font, value);
    std::string text = value;
    char upper[ENT_MAX_TEXT + 1], lower[ENT_MAX_TEXT + 1];
    if (dxf_int(e, 1) == 3 && dxf_text_string(e, 1, upper) && dxf_text_string(e, 2, lower) &&
        (upper[0] || lower[0])) {
        // The tolerance line that stands higher across the text (the lifts
        // of the settings decide which) is the upper one.
        double a = dxf_real(e, 3) * 0.017453292519943295;
        double up2 = -std::sin(a) * dxf_real(e, 9) + std::cos(a) * dxf_real(e, 10);
        double up3 = -std::sin(a) * dxf_real(e, 11) + std::cos(a) * dxf_real(e, 12);
        if (up3 > up2) std::swap(upper, lower);
        text += "\\S";
        text_encoded(upper, font, value);
        text += value;
        text += "^";
        text_encoded(lower, font, value);
        text += value;
        text += ";";
    }
    out().str("  1", text.c_str());
}

}  // namespace

void dxf_write_dimension(const EntityRecord* e, const char* name)
{
    DxfOut& o = out();
    const DxfRun::Layer& l = dxf_run->layer_of(e->level);
    o.str("  0", "DIMENSION");
    o.str("  8", l.name);
    o.str("  2", name);
    colour_and_ltype(e, l, 1);
    DimDefinition d = dim_definition(e);
    if (d.type < 0) {
        // No definition points to give: the block alone shows the dimension.
        static const char* const zero_points[8] = {" 10", " 20", " 11", " 21", " 13", " 23", " 14", " 24"};
        for (const char* code : zero_points) o.str(code, "0.0");
        return;
    }
    o.point(" 10", " 20", d.p10[0], d.p10[1]);
    o.point(" 11", " 21", d.p11[0], d.p11[1]);
    o.int6(" 70", d.type | DXF_DIM_OWN_BLOCK);
    dim_text_value(e);
    if (d.has13) {
        o.point(" 13", " 23", d.p13[0], d.p13[1]);
        o.point(" 14", " 24", d.p14[0], d.p14[1]);
    }
    if (d.has15) o.point(" 15", " 25", d.p15[0], d.p15[1]);
    if (d.has16) o.point(" 16", " 26", d.p16[0], d.p16[1]);
    if (d.has40) o.real(" 40", d.leader);
    if (d.type == DXF_DIM_ROTATED) o.fixed(" 50", d.angle, 2);
}

void dxf_write_entity(EntityRecord* e, DxfCounters* c, EntityNode* node)
{
    char name[64];
    switch ((uint16_t)e->type & ~ENT_HIDDEN) {
    case ENT_POINT: dxf_write_point(e); break;
    case ENT_LINE: dxf_write_line(e); break;
    case ENT_ARC: dxf_write_arc(e); break;
    case ENT_SYMBOL:
        e->colour = 32;   // the INSERT is drawn by block
        dxf_block_name(e, "%s_sym%d", c->symbol++, name);
        dxf_write_insert(e, node, name);
        break;
    case ENT_ARROW:
        std::snprintf(name, sizeof name, "arr_%d", c->arrow++);
        dxf_write_insert(e, node, name);
        break;
    case ENT_HATCH:
        std::snprintf(name, sizeof name, "*X%d", c->x++);
        dxf_write_insert(e, node, name);
        break;
    case ENT_TEXT: dxf_write_text(e); break;
    case ENT_DIMENSION:
        // A roughness symbol is kept as a dimension only inside the drawing:
        // other readers get the lines and the text it is drawn of, where a
        // DIMENSION would be measured again from its definition points.
        if (dxf_dim_is_symbol(e)) {
            dxf_write_dim_elems(e);
            break;
        }
        std::snprintf(name, sizeof name, "*D%d", c->dim++);
        dxf_write_dimension(e, name);
        break;
    case ENT_BLOCK:
        if (dxf_int(e, 3) == 1) std::snprintf(name, sizeof name, "*X%d", c->x++);
        else dxf_block_name(e, "%s_%d", c->block++, name);
        dxf_write_insert(e, node, name);
        break;
    case ENT_GROUP:
        dxf_block_name(e, "%s_lin%d", c->group++, name);
        dxf_write_insert(e, node, name);
        break;
    default: break;   // members are written inside their block definitions
    }
}

// ------------------------------------------------------------ the section

void dxf_write_entities(int mode, double, double)
{
    DxfCounters counters;
    static EntityRecord e;
    const int member_bits = ENT_BLOCK_MEMBER | ENT_GROUP_MEMBER | ENT_MEMBER;
    if (mode == 0) {
        for (EntityNode* n = ent_list_head; n; n = n->older) {
            if (n->type & member_bits) continue;
            dxf_read_node(&e, n);
            dxf_write_entity(&e, &counters, n);
        }
        return;
    }
    EntityNode* n = nullptr;
    while (sctmp(0, &n, OWNER_SELECTION)) {
        dxf_read_node(&e, n);
        dxf_write_entity(&e, &counters, n);
    }
}
