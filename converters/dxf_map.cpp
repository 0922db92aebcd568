#include "converters/dxf_map.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "converters/convert_out.h"
#include "annotate/dimension/dim_entity.h"
#include "annotate/dimension/dim_radius.h"
#include "annotate/hatch/hatch_con.h"
#include "annotate/text/text_place.h"
#include "core/util_fname.h"
#include "model2d/blk_store.h"
#include "model2d/ent_store.h"
#include "model2d/scr_font.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"

namespace {

const double PI = 3.14159265358979323846;
// FIT_STEPS: the points of each span of a curve through fit points.
enum { CURVE_STEPS = 64, FIT_STEPS = 16, INSERT_DEPTH_MAX = 16, ARRAY_MAX = 10000, STORED_MAX = 5000000,
       HATCH_LINES_MAX = 4000, HATCH_SEGMENTS_MAX = 200000 };

// The pens 1..7 and the DXF colours the export gives them.
const int PEN_ACI[8] = {0, 7, 1, 3, 5, 4, 6, 2};

std::string upper(std::string s)
{
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = (char)(ch - 'a' + 'A');
    return s;
}

// A flat entity seen from below (its extrusion -Z) has its x mirrored.
void seen_from_below(const DxfItem& e, DxfXf* xf)
{
    if (e.real(230, 1) < 0) xf->a = -xf->a, xf->c = -xf->c;
}

// The direction (degrees) that a direction of the entity's plane takes
// through the map, mirrored ones too.
double turned(const DxfXf& xf, double degrees)
{
    double r = degrees * PI / 180, dx = std::cos(r), dy = std::sin(r);
    return std::atan2(xf.c * dx + xf.d * dy, xf.a * dx + xf.b * dy) * 180 / PI;
}

// Millimetres per unit of a $INSUNITS value; 0 for none or unknown.
double mm_per_unit(int u)
{
    switch (u) {
    case 1: return 25.4;
    case 2: return 304.8;
    case 3: return 1609344.0;
    case 4: return 1;
    case 5: return 10;
    case 6: return 1000;
    case 8: return 2.54e-5;
    case 9: return 0.0254;
    case 10: return 914.4;
    case 13: return 1e-3;
    case 14: return 100;
    default: return 0;
    }
}

bool imperial(int u) { return u == 1 || u == 2 || u == 3 || u == 8 || u == 9 || u == 10; }

// The DXF UTF-8 of newer files and the \U+ escapes, as single bytes: the
// letters the font has codes of its own for at those codes, else the
// characters up to 255 as they are (the others become '?').
void put_code_point(std::string& out, unsigned long cp, int font)
{
    if (int code = cp < 0x10000 ? scr_font_letter_code(font, (unsigned)cp) : 0) out += (char)code;
    else out += cp < 256 ? (char)cp : '?';
}

std::string decode_unicode(const std::string& s, int font)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char ch = (unsigned char)s[i];
        if (ch == '\\' && i + 6 < s.size() + 1 && s.compare(i, 3, "\\U+") == 0 && i + 7 <= s.size()) {
            unsigned long cp = std::strtoul(s.substr(i + 3, 4).c_str(), nullptr, 16);
            put_code_point(out, cp, font);
            i += 7;
        } else if (ch >= 0xC2 && ch <= 0xDF && i + 1 < s.size() && ((unsigned char)s[i + 1] & 0xC0) == 0x80) {
            put_code_point(out, ((ch & 0x1Ful) << 6) | ((unsigned char)s[i + 1] & 0x3F), font);
            i += 2;
        } else if (ch >= 0xE0 && ch <= 0xEF && i + 2 < s.size() && ((unsigned char)s[i + 1] & 0xC0) == 0x80) {
            out += '?';
            i += 3;
        } else {
            out += (char)ch;
            i++;
        }
    }
    return out;
}

}  // namespace

int dxf_pen_of_aci(int aci)
{
    aci = std::abs(aci);
    for (int p = 1; p <= 7; p++)
        if (PEN_ACI[p] == aci) return p;
    if (aci >= 10 && aci <= 249) {
        // The colour wheel: 24 hues of 15 degrees, five shades each.
        double hue = ((aci - 10) / 10) * 15.0 * PI / 180;
        long r = (long)(127.5 + 127.5 * std::cos(hue));
        long g = (long)(127.5 + 127.5 * std::cos(hue - 2 * PI / 3));
        long b = (long)(127.5 + 127.5 * std::cos(hue + 2 * PI / 3));
        return conv_pen_of_rgb((r << 16) | (g << 8) | b);
    }
    return 1;   // the greys
}

int dxf_line_type_of(const std::string& name)
{
    static const char* const names[8] = {"", "CONTINUOUS", "DOT", "CENTER", "DASHED", "HIDDEN", "PHANTOM", "DASHDOT"};
    std::string u = upper(name);
    // An external reference's line type: its own name after the prefix.
    size_t bar = u.find_last_of('|');
    if (bar != std::string::npos) u.erase(0, bar + 1);
    size_t bound = u.rfind("$0$");
    if (bound != std::string::npos) u.erase(0, bound + 3);
    for (int i = 1; i <= 7; i++)
        if (u == names[i]) return i;
    for (int i = 2; i <= 7; i++)   // DASHED2, CENTERX2 and the like
        if (u.compare(0, std::strlen(names[i]), names[i]) == 0) return i;
    if (u == "BORDER" || u == "DIVIDE") return 7;
    if (u.empty() || u == "BYLAYER" || u == "BYBLOCK") return 0;
    return 1;
}

int dxf_line_type_of_pattern(const std::vector<double>& elements, const std::string& name)
{
    enum { CONTINUOUS = 1, DOT = 2, CENTER = 3, DASHED = 4, HIDDEN = 5, PHANTOM = 6, DASHDOT = 7 };
    double period = 0, longest = 0;
    bool gaps = false;
    for (double v : elements) {
        period += std::fabs(v);
        if (v < 0) gaps = true;
        else longest = std::fmax(longest, v);
    }
    if (!gaps || !(period > 0)) return CONTINUOUS;
    // Dots: drawn elements of next to no length against the period.
    if (longest <= 0.05 * period) return DOT;
    // The long dashes (at least half the longest) and the short ones between
    // them, dots where they are a tenth of the longest or less.
    int longs = 0, shorts = 0;
    double short_max = 0;
    for (double v : elements) {
        if (v < 0) continue;
        if (v >= longest / 2) longs++;
        else shorts++, short_max = std::fmax(short_max, v);
    }
    if (shorts == 0) {
        // The program's two dashed types differ in the length of their
        // dashes on the screen, which a pattern's proportions do not tell:
        // the name does.
        return upper(name).find("HIDDEN") != std::string::npos ? HIDDEN : DASHED;
    }
    if (shorts >= 2 * longs) return PHANTOM;
    return short_max <= 0.1 * longest ? DASHDOT : CENTER;
}

DxfTextPlace dxf_text_place(int horizontal, int vertical, double x0, double y0, double x1, double y1, double angle,
                            double height, double width, double w)
{
    DxfTextPlace p{x0, y0, angle, height, width};
    if (horizontal == 0 && vertical == 0) return p;
    double dx = x1 - x0, dy = y1 - y0, dist = std::hypot(dx, dy), written = w * width;
    if (horizontal == 3 || horizontal == 5) {
        // ALIGNED (the whole text scaled) and FIT (only its width) fill the
        // stretch between their two points.
        if (!(dist > 0) || !(written > 0)) return p;
        p.angle = std::atan2(dy, dx) * 180 / PI;
        if (horizontal == 3) p.height = height * dist / written;
        else p.width = width * dist / written;
        return p;
    }
    double a = angle * PI / 180, ux = std::cos(a), uy = std::sin(a);
    double along = horizontal == 1 || horizontal == 4 ? written / 2 : horizontal == 2 ? written : 0;
    double up = horizontal == 4 || vertical == 2 ? height / 2 : vertical == 3 ? height : 0;
    p.x = x1 - ux * along + uy * up;
    p.y = y1 - uy * along - ux * up;
    return p;
}

namespace {

// A decoded text with its %% codes as the program's characters.
std::string percent_codes(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '%' && i + 2 < s.size() && s[i + 1] == '%') {
            char k = (char)(s[i + 2] | 0x20);
            if (k == 'c') out += (char)237;
            else if (k == 'p') out += (char)241;
            else if (k == 'd') out += (char)248;
            else if (s[i + 2] == '%') out += '%';
            else if (s[i + 2] >= '0' && s[i + 2] <= '9') {
                int n = 0;
                size_t j = i + 2;
                while (j < s.size() && j < i + 5 && s[j] >= '0' && s[j] <= '9') n = n * 10 + (s[j++] - '0');
                out += (char)(n & 255);
                i = j - 1;
                continue;
            }
            i += 2;   // %%u, %%o: underline and overline are dropped
            continue;
        }
        out += s[i] == '^' && i + 1 < s.size() && s[i + 1] == ' ' ? (i++, '^') : s[i];
    }
    // Control characters draw nothing, and a NUL would end the text line
    // early: a tab is a space, the others go.
    size_t kept = 0;
    for (char ch : out)
        if ((unsigned char)ch >= 32 || ch == '\t') out[kept++] = ch == '\t' ? ' ' : ch;
    out.resize(kept);
    return out;
}

}  // namespace

std::string dxf_text_plain(const std::string& value, int font)
{
    return percent_codes(decode_unicode(value, font));
}

std::vector<std::string> dxf_mtext_plain(const std::string& value, int font)
{
    // Caret notation first: "^J" a new line, "^I" a tab (a space here),
    // "^ " the caret itself; control characters with no mark are dropped.
    // A stacked fraction (\S...;) keeps its caret, which divides it.
    std::string carets;
    for (size_t i = 0; i < value.size(); i++) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            size_t end = value[i + 1] == 'S' ? value.find(';', i) : i + 1;
            if (end == std::string::npos) end = value.size() - 1;
            carets.append(value, i, end - i + 1);
            i = end;
            continue;
        }
        if (value[i] != '^' || i + 1 >= value.size()) {
            carets += value[i];
            continue;
        }
        int ch = (((unsigned char)value[++i] - 64) % 126 + 126) % 126;
        if (ch == '\n') carets += "\\P";
        else if (ch == '\t') carets += ' ';
        else if (ch >= 32) carets += (char)ch;
    }
    std::string s = decode_unicode(carets, font);
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < s.size(); i++) {
        char ch = s[i];
        if (ch == '{' || ch == '}') continue;
        if (ch != '\\' || i + 1 >= s.size()) {
            lines.back() += ch;
            continue;
        }
        char k = s[++i];
        switch (k) {
        case 'P': lines.emplace_back(); break;
        case '~': lines.back() += ' '; break;
        case '\\': case '{': case '}': lines.back() += k; break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
        case 'S': {   // stacked fraction a^b;  shown as a/b
            size_t end = s.find(';', i);
            std::string f = s.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            for (char& c : f)
                if (c == '^' || c == '#') c = '/';
            lines.back() += f;
            i = end == std::string::npos ? s.size() : end;
            break;
        }
        default: {   // \f...;  \H...;  \C...;  and the other codes with a value
            size_t end = s.find(';', i);
            i = end == std::string::npos ? s.size() : end;
            break;
        }
        }
    }
    for (std::string& l : lines) l = percent_codes(l);
    return lines;
}

// ------------------------------------------------------------ header and tables

void DxfMapper::header(const std::string& name, const std::vector<DxfPair>& pairs)
{
    if (pairs.empty()) return;
    if (name == "$INSUNITS") insunits_ = (int)dxf_number(pairs[0].value, -1);
    else if (name == "$MEASUREMENT") measurement_ = (int)dxf_number(pairs[0].value, -1);
    else if (name == "$TEXTSIZE") text_size_ = dxf_number(pairs[0].value);
    else if (name == "$EXTMIN" || name == "$EXTMAX")
        for (const DxfPair& p : pairs)
            if (p.code == 10 || p.code == 20) extents_[(name == "$EXTMAX" ? 2 : 0) + (p.code == 20)] = dxf_number(p.value);
}

void DxfMapper::settle_units()
{
    if (settled_) return;
    settled_ = true;
    double per = mm_per_unit(insunits_);
    bool inch_file = per != 0 ? imperial(insunits_) : measurement_ == 0;
    if (per == 0) per = inch_file ? 25.4 : 1;
    switch (opt_.units) {
    case DXF_UNITS_INCH_TO_MM: millimetres_ = 1, scale_ = 25.4; break;
    case DXF_UNITS_MM_TO_INCH: millimetres_ = 0, scale_ = 1 / 25.4; break;
    case DXF_UNITS_INCH: millimetres_ = 0, scale_ = 1; break;
    default:
        millimetres_ = inch_file ? 0 : 1;
        scale_ = millimetres_ ? per : per / 25.4;
    }
}

int DxfMapper::level_of(std::string_view name)
{
    auto it = layers_.find(name);
    if (it != layers_.end()) return it->second.number;
    DxfItem none;
    none.pairs.push_back({2, name});
    table_entry("LAYER", none);
    return layers_.find(name)->second.number;
}

int DxfMapper::line_type_named(std::string_view name)
{
    std::string u = upper(std::string(name));
    if (u == "BYLAYER" || u == "BYBLOCK" || u.empty()) return 0;
    auto it = ltypes_.find(u);
    return it != ltypes_.end() ? it->second : dxf_line_type_of(u);
}

namespace {

// A level name as the level table keeps it: cut, in the case of names.
std::string as_level_name(const std::string& name)
{
    char cut[LEV_NAME_SIZE] = {};
    std::memcpy(cut, name.data(), std::min(name.size(), (size_t)LEV_NAME_SIZE - 1));
    if (name_case_mode == 1) util_lower_name(1, cut);
    else if (name_case_mode == 2 || name_case_mode == 3) util_lower_name(2, cut);
    return cut;
}

}  // namespace

std::string DxfMapper::level_name(const std::string& layer)
{
    const size_t room = LEV_NAME_SIZE - 1, head = 6;
    auto unused = [](const std::string& n) { return lev_find_name(as_level_name(n).c_str()) < 0; };
    if (layer.size() <= room && unused(layer)) return layer;
    // Long names often share a long start (an external reference's): the
    // start, a mark, and the end, which tells them apart; a number in the
    // mark where that is taken too.
    for (int k = 0;; k++) {
        std::string mark = k ? "~" + std::to_string(k) : "~";
        std::string n;
        if (layer.size() > room) n = layer.substr(0, head) + mark + layer.substr(layer.size() - (room - head - mark.size()));
        else if (k) n = layer.substr(0, std::min(layer.size(), room - mark.size())) + mark;
        else continue;
        if (unused(n) || k > 300) return n;
    }
}

// The font of the font list a text style stands for: the one of the style's
// name (as the export names the style of each font: capitals, '_' for
// what is neither letter nor digit) or of its font file's name; 0 none.
int DxfMapper::font_of_style(const std::string& name, const std::string& file)
{
    std::string base = upper(file.substr(0, file.rfind('.')));
    for (int font = 1; font <= SCR_FONT_COUNT; font++) {
        std::string own = upper(scr_font_names[font - 1]);
        if (own.empty()) continue;
        for (char& ch : own)
            if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) ch = '_';
        if (own == name || upper(scr_font_names[font - 1]) == base) return font;
    }
    return 0;
}

int DxfMapper::text_font(const DxfItem& e)
{
    auto it = style_fonts_.find(upper(e.text(7, "STANDARD")));
    return it != style_fonts_.end() ? it->second : 1;
}

void DxfMapper::table_entry(const std::string& table, const DxfItem& entry)
{
    if (table == "LTYPE") {
        std::vector<double> elements;
        for (const DxfPair& p : entry.pairs)
            if (p.code == 49) elements.push_back(dxf_number(p.value));
        std::string name = entry.text(2);
        ltypes_[upper(name)] = dxf_line_type_of_pattern(elements, name);
        return;
    }
    if (table == "STYLE") {
        std::string name = upper(entry.text(2));
        style_heights_[name] = entry.real(40);
        if (int font = font_of_style(name, entry.text(3))) style_fonts_[name] = font;
        return;
    }
    if (table == "BLOCK_RECORD") {
        if (const DxfPair* h = entry.find(5)) block_of_handle_[upper(std::string(h->value))] = entry.text(2);
        return;
    }
    if (table != "LAYER") return;
    std::string name = entry.text(2, "0");
    if (layers_.count(name)) return;
    Layer l;
    l.number = name == "0" ? 0 : next_level_ <= 250 ? next_level_++ : 0;
    l.colour = entry.find(420) ? conv_pen_of_rgb(entry.integer(420)) : dxf_pen_of_aci((int)entry.integer(62, 7));
    if (opt_.no_colours) l.colour = 1;
    l.line_type = line_type_named(entry.view(6, "CONTINUOUS"));
    if (l.line_type == 0) l.line_type = 1;
    layers_[name] = l;
    if (l.number == 0 && name != "0") return;   // past the room of levels: on level 0
    int at = name == "0" ? lev_find_name("0") : -1;
    if (at >= 0) {
        lev_table[at].colour = (int16_t)l.colour;
        lev_table[at].line_type = (int16_t)l.line_type;
    } else {
        lev_add(level_name(name).c_str(), (int16_t)l.colour, (int16_t)l.line_type, (int16_t)l.number);
    }
}

std::string_view DxfMapper::keep_text(std::string_view text)
{
    enum { ROOM = 1 << 20 };
    if (text.size() > room_left_) {
        size_t n = text.size() > ROOM ? text.size() : (size_t)ROOM;
        room_.emplace_back(new char[n]);
        room_at_ = room_.back().get();
        room_left_ = n;
    }
    std::memcpy(room_at_, text.data(), text.size());
    std::string_view kept(room_at_, text.size());
    room_at_ += text.size();
    room_left_ -= text.size();
    return kept;
}

void DxfMapper::keep(const DxfItem& e, size_t records)
{
    enum { CHUNK = 1 << 15 };
    BlockEntry& at = block_entries_.emplace_back();
    if (!last_type_ || *last_type_ != e.type) last_type_ = &*types_.insert(e.type).first;
    at.type = last_type_;
    size_t n = e.pairs.size();
    if (n > pairs_left_) {
        // Room already touched where the store's thread has some: the pages
        // are not faulted in here, on the mapping's own time.
        size_t bytes = conv_room_bytes();
        void* room = n * sizeof(KeptPair) <= bytes ? conv_room_ahead() : nullptr;
        if (!room) {
            bytes = (n > CHUNK ? n : (size_t)CHUNK) * sizeof(KeptPair);
            room = std::malloc(bytes);
            if (!room) throw std::bad_alloc();
        }
        pair_chunks_.emplace_back(room);
        pairs_at_ = (KeptPair*)room;
        pairs_left_ = bytes / sizeof(KeptPair);
    }
    at.pairs = pairs_at_;
    at.count = n;
    at.records = records;
    for (size_t k = 0; k < n; k++) {
        std::string_view v = values_last ? e.pairs[k].value : keep_text(e.pairs[k].value);
        new (pairs_at_ + k) KeptPair{e.pairs[k].code, (uint32_t)v.size(), v.data(), e.indexed_number(k)};
    }
    pairs_at_ += n;
    pairs_left_ -= n;
    open_->end = block_entries_.size();
}

size_t DxfMapper::take(size_t i, DxfItem* out)
{
    auto fill = [&](const BlockEntry& from, DxfItem* to) {
        to->type = *from.type;
        to->pairs.resize(from.count);
        numbers_.resize(from.count);
        for (size_t k = 0; k < from.count; k++) {
            const KeptPair& p = from.pairs[k];
            to->pairs[k] = {p.code, std::string_view(p.data, p.size)};
            numbers_[k] = p.number;
        }
        to->index(numbers_.data());
    };
    const BlockEntry& e = block_entries_[i];
    fill(e, out);
    out->children.resize(e.records);
    for (size_t k = 0; k < e.records; k++) {
        fill(block_entries_[i + 1 + k], &out->children[k]);
        out->children[k].children.clear();
    }
    return i + 1 + e.records;
}

void DxfMapper::block_begin(const DxfItem& block)
{
    if (const DxfPair* owner = block.find(330)) block_of_handle_.emplace(upper(std::string(owner->value)), block.text(2));
    Block& b = blocks_[block.text(2)];
    b = Block();
    b.base_x = block.real(10);
    b.base_y = block.real(20);
    b.first = b.end = block_entries_.size();
    open_ = &b;
}

void DxfMapper::block_end() { open_ = nullptr; }

void DxfMapper::entity(const DxfItem& e)
{
    if (open_) {
        keep(e, e.children.size());
        for (const DxfItem& r : e.children) keep(r, 0);
        return;
    }
    settle_units();
    if (e.integer(67) == 1) {   // paper space: the layouts are not part of the drawing
        skip("paper space " + e.type);
        return;
    }
    Context c;
    c.xf.a = c.xf.d = scale_;
    convert(e, c);
}

// ------------------------------------------------------------ entities

DxfMapper::Layer& DxfMapper::layer_named(std::string_view name)
{
    // Entities come in runs on one layer: the last one found is asked first.
    if (last_layer_ && *last_layer_name_ == name) return *last_layer_;
    level_of(name);
    auto it = layers_.find(name);
    last_layer_name_ = &it->first;
    last_layer_ = &it->second;
    return it->second;
}

int DxfMapper::pen_of_aci(int aci)
{
    unsigned char& pen = aci_pens_[aci & 255];
    if (!pen) pen = (unsigned char)dxf_pen_of_aci(aci & 255);
    return pen;
}

ConvHead DxfMapper::head(const DxfItem& e, const Context& c)
{
    static const std::string_view layer_zero = "0";
    const DxfPair* lp = e.find(8);
    std::string_view layer = lp ? lp->value : layer_zero;
    const Layer& l = layer_named(layer);
    int level = l.number, colour = l.colour, line_type = l.line_type;
    if (c.level >= 0 && layer == layer_zero) {
        level = c.level;
        colour = c.colour;
        line_type = c.line_type;
    }
    long aci = e.integer(62, 256);
    if (e.find(420)) colour = conv_pen_of_rgb(e.integer(420));
    else if (aci == 0) colour = c.colour;
    else if (aci > 0 && aci < 256) colour = pen_of_aci((int)aci);
    if (const DxfPair* ltp = e.find(6)) {
        if (upper(std::string(ltp->value)) == "BYBLOCK") line_type = c.line_type;
        else if (int t = line_type_named(ltp->value)) line_type = t;
    }
    ConvHead h;
    h.colour = opt_.no_colours ? 1 : colour;
    h.line_type = line_type;
    h.level = level;
    h.bits = c.bits;
    return h;
}

void DxfMapper::lines(const DxfItem& e, const Context& c, const std::vector<double>& pts)
{
    lines(e, c, pts.data(), pts.size());
}

void DxfMapper::lines(const DxfItem& e, const Context& c, const double* pts, size_t n)
{
    scratch_.resize(n);
    double* at = scratch_.data();
    for (size_t k = 0; k + 1 < n; k += 2) c.xf.apply(pts[k], pts[k + 1], &at[k], &at[k + 1]);
    long got = conv_store_lines(head(e, c), at, n / 2);
    stored_ += got;
    // The drawing takes no line shorter than its point tolerance (outside
    // a block) and no point out of its range: said in the report.
    size_t points = n / 2;
    if (points >= 2 && got < (long)((points - 2) / (255 - 1) + 1)) {
        bool tiny = points == 2 && std::hypot(at[2] - at[0], at[3] - at[1]) < geo_tol_point;
        skip(e.type + (tiny ? " shorter than the drawing's point tolerance" : " out of the drawing's range"));
    }
}

void DxfMapper::arc(const DxfItem& e, const Context& c, double cx, double cy, double r, double a0, double a1)
{
    long got = conv_store_arc_xf(head(e, c), c.xf, cx, cy, r, a0, a1);
    stored_ += got;
    if (!got) skip(e.type + " out of the drawing's range or of no length");
}

void DxfMapper::polyline(const DxfItem& e, const Context& c, const std::vector<double>& pts,
                         const std::vector<double>& bulges, bool closed, const std::vector<double>& widths)
{
    size_t n = pts.size() / 2;
    if (n == 0) return;
    std::vector<double> run;
    auto flush = [&]() {
        if (run.size() >= 4) lines(e, c, run);
        run.clear();
    };
    size_t segments = closed ? n : n - 1;
    if (n == 1) return;
    for (size_t i = 0; i < segments; i++) {
        size_t j = (i + 1) % n;
        double x1 = pts[2 * i], y1 = pts[2 * i + 1], x2 = pts[2 * j], y2 = pts[2 * j + 1];
        double b = i < bulges.size() ? bulges[i] : 0;
        double len = std::hypot(x2 - x1, y2 - y1);
        double w0 = 2 * i + 1 < widths.size() ? widths[2 * i] : 0, w1 = 2 * i + 1 < widths.size() ? widths[2 * i + 1] : 0;
        if ((w0 > 0 || w1 > 0) && len > 0) {
            flush();
            wide_segment(e, c, &pts[2 * i], &pts[2 * j], b, w0, w1);
            continue;
        }
        if (std::fabs(b) < 1e-12 || len == 0) {
            if (run.empty()) run.push_back(x1), run.push_back(y1);
            run.push_back(x2), run.push_back(y2);
            continue;
        }
        flush();
        double k = (1 - b * b) / (4 * b);
        double cx = (x1 + x2) / 2 - (y2 - y1) * k, cy = (y1 + y2) / 2 + (x2 - x1) * k;
        double r = len * (1 + b * b) / (4 * std::fabs(b));
        double s = std::atan2(y1 - cy, x1 - cx) * 180 / PI, t = std::atan2(y2 - cy, x2 - cx) * 180 / PI;
        if (b > 0) arc(e, c, cx, cy, r, s, t);
        else arc(e, c, cx, cy, r, t, s);
    }
    flush();
}

// A segment of a wide polyline as the outline of its band: the width runs
// from w0 to w1 along it, across a straight segment or an arc (bulge).
void DxfMapper::wide_segment(const DxfItem& e, const Context& c, const double* p1, const double* p2, double bulge,
                             double w0, double w1)
{
    // Points along the centre line with their left normals.
    std::vector<double> centre, normal;
    if (std::fabs(bulge) < 1e-12) {
        double dx = p2[0] - p1[0], dy = p2[1] - p1[1], len = std::hypot(dx, dy);
        centre = {p1[0], p1[1], p2[0], p2[1]};
        normal = {-dy / len, dx / len, -dy / len, dx / len};
    } else {
        double x1 = p1[0], y1 = p1[1], x2 = p2[0], y2 = p2[1];
        double k = (1 - bulge * bulge) / (4 * bulge);
        double cx = (x1 + x2) / 2 - (y2 - y1) * k, cy = (y1 + y2) / 2 + (x2 - x1) * k;
        double r = std::hypot(x1 - cx, y1 - cy), a0 = std::atan2(y1 - cy, x1 - cx);
        double sweep = 4 * std::atan(bulge);   // signed: counter-clockwise when positive
        int steps = (int)std::ceil((double)CURVE_STEPS * std::fabs(sweep) / (2 * PI));
        if (steps < 2) steps = 2;
        for (int s = 0; s <= steps; s++) {
            double a = a0 + sweep * s / steps, ux = std::cos(a), uy = std::sin(a);
            centre.push_back(cx + r * ux), centre.push_back(cy + r * uy);
            // Left of the direction of travel: inwards on a counter-clockwise arc.
            double side = sweep > 0 ? -1 : 1;
            normal.push_back(side * ux), normal.push_back(side * uy);
        }
    }
    size_t m = centre.size() / 2;
    std::vector<double> outline;
    auto put = [&](size_t s, double side) {
        double h = side * (w0 + (w1 - w0) * (double)s / (double)(m - 1)) / 2;
        double x = centre[2 * s] + normal[2 * s] * h, y = centre[2 * s + 1] + normal[2 * s + 1] * h;
        size_t k = outline.size();
        if (k >= 2 && outline[k - 2] == x && outline[k - 1] == y) return;   // a pointed end
        outline.push_back(x), outline.push_back(y);
    };
    for (size_t s = 0; s < m; s++) put(s, 1);
    for (size_t s = m; s-- > 0;) put(s, -1);
    put(0, 1);
    lines(e, c, outline);
}

void DxfMapper::text(const DxfItem& e, const Context& c, double x, double y, double h, double angle, double width,
                     double slant, const std::string* lines_in, size_t n, int attach)
{
    while (n > 1 && lines_in[n - 1].empty()) n--;
    if (n == 0) return;
    if (!(h > 0)) {
        skip(e.type + " of no height");
        return;
    }
    const DxfXf& xf = c.xf;
    double sx = std::hypot(xf.a, xf.c);
    double pitch = 5.0 / 3.0;
    // The first line's base point in the file's plane: an MTEXT hangs from
    // its attachment point, a TEXT starts at its own.
    double up = 0;
    int row = attach > 0 ? (attach - 1) / 3 : -1;
    double block_h = (double)(n - 1) * pitch * h + h;
    if (row == 0) up = -h;
    else if (row == 1) up = block_h / 2 - h;
    else if (row == 2) up = (double)(n - 1) * pitch * h;
    double ar = angle * PI / 180;
    double ux = -std::sin(ar), uy = std::cos(ar);   // up the text
    std::vector<double>& bases = bases_;
    bases.resize(2 * n);
    for (size_t i = 0; i < n; i++) {
        double off = up - (double)i * pitch * h;
        xf.apply(x + ux * off, y + uy * off, &bases[2 * i], &bases[2 * i + 1]);
    }
    ConvHead hd = head(e, c);
    hd.font = text_font(e);
    long got = conv_store_text(hd, lines_in, bases.data(), n, h * sx, turned(xf, angle), slant, width, pitch);
    stored_ += got;
    if (got) return;
    // A blank text is nothing lost.
    for (size_t i = 0; i < n; i++)
        for (char ch : lines_in[i])
            if ((unsigned char)ch > 32) {
                skip(e.type + " out of the drawing's range");
                return;
            }
}

double DxfMapper::text_height(const DxfItem& e)
{
    double h = e.real(40);
    if (h > 0) return h;
    // No height of its own: its style's fixed height, else the drawing's
    // text size, else 2.5 mm (0.1 inch).
    auto it = style_heights_.find(upper(e.text(7, "STANDARD")));
    if (it != style_heights_.end() && it->second > 0) return it->second;
    if (text_size_ > 0) return text_size_;
    settle_units();
    return (millimetres_ ? 2.5 : 0.1) / scale_;
}

DxfTextPlace DxfMapper::text_place(const DxfItem& e, const std::string& value)
{
    // The vertical alignment is group 73 of a TEXT, 74 of an attribute.
    int horizontal = (int)e.integer(72), vertical = (int)e.integer(e.type == "TEXT" ? 73 : 74);
    double h = text_height(e), width = e.real(41, 1);
    if (!(width > 0)) width = 1;
    DxfTextPlace p{e.real(10), e.real(20), e.real(50), h, width};
    if ((horizontal == 0 && vertical == 0) || !e.find(11) || !(h > 0)) return p;
    double w = scr_text_width(value.c_str(), h, 1, text_font(e));
    return dxf_text_place(horizontal, vertical, p.x, p.y, e.real(11), e.real(21), p.angle, h, width, w);
}

void DxfMapper::ellipse(const DxfItem& e, const Context& c)
{
    double cx = e.real(10), cy = e.real(20), mx = e.real(11), my = e.real(21), ratio = e.real(40, 1);
    double t0 = e.real(41, 0), t1 = e.real(42, 2 * PI);
    if (t1 <= t0) t1 += 2 * PI;
    if (!(t1 - t0 <= 2 * PI)) t1 = t0 + 2 * PI;   // a damaged file's span: one turn
    int steps = (int)std::ceil((double)CURVE_STEPS * (t1 - t0) / (2 * PI));
    if (steps < 2) steps = 2;
    std::vector<double> pts;
    for (int k = 0; k <= steps; k++) {
        double t = t0 + (t1 - t0) * k / steps, u = std::cos(t), v = std::sin(t) * ratio;
        pts.push_back(cx + u * mx - v * my), pts.push_back(cy + u * my + v * mx);
    }
    lines(e, c, pts);
}

namespace {

// The pairs of an entity read in their order, as HATCH needs: its groups
// repeat with other meanings in each part.
struct Cursor {
    const std::vector<DxfPair>& p;
    size_t i = 0;
    bool at(int code) const { return i < p.size() && p[i].code == code; }
    double real(int code, double fallback = 0)
    {
        if (!at(code)) return fallback;
        return dxf_number(p[i++].value, fallback);
    }
    long integer(int code, long fallback = 0) { return (long)real(code, (double)fallback); }
    // Moves to the next group of this code; false at the end.
    bool seek(int code)
    {
        while (i < p.size() && p[i].code != code) i++;
        return i < p.size();
    }
};

void arc_points(std::vector<double>& out, double cx, double cy, double rx, double ry, double rot, double a0,
                double a1, bool ccw)
{
    if (!ccw) std::swap(a0, a1);
    // At most one turn, whatever angles a damaged file gives.
    a0 = std::fmod(a0, 2 * PI), a1 = std::fmod(a1, 2 * PI);
    if (!std::isfinite(a0) || !std::isfinite(a1)) return;
    if (a1 <= a0) a1 += 2 * PI;
    int steps = (int)std::ceil((double)CURVE_STEPS * (a1 - a0) / (2 * PI));
    if (steps < 2) steps = 2;
    double cr = std::cos(rot), sr = std::sin(rot);
    std::vector<double> pts;
    for (int k = 0; k <= steps; k++) {
        double t = a0 + (a1 - a0) * k / steps, u = rx * std::cos(t), v = ry * std::sin(t);
        pts.push_back(cx + u * cr - v * sr), pts.push_back(cy + u * sr + v * cr);
    }
    if (!ccw)
        for (size_t k = pts.size(); k >= 2; k -= 2) out.push_back(pts[k - 2]), out.push_back(pts[k - 1]);
    else
        out.insert(out.end(), pts.begin(), pts.end());
}

// The edges of a boundary path joined into one loop.  Writers give them in
// any order and either direction: each next edge is the one that starts
// (or, turned round, ends) where the loop has got to, else the next unused
// one across the gap.  Shared ends are taken once.
void chain_edges(std::vector<std::vector<double>>& pieces, std::vector<double>* poly)
{
    const double tol = 1e-6;
    auto meets = [&](double x, double y, double u, double v) {
        return std::fabs(x - u) <= tol * std::fmax(1, std::fabs(x)) && std::fabs(y - v) <= tol * std::fmax(1, std::fabs(y));
    };
    std::vector<char> used(pieces.size(), 0);
    for (size_t taken = 0; taken < pieces.size(); taken++) {
        size_t pick = pieces.size();
        bool turn = false;
        size_t n = poly->size();
        if (n >= 2) {
            double x = (*poly)[n - 2], y = (*poly)[n - 1];
            for (size_t k = 0; k < pieces.size() && pick == pieces.size(); k++) {
                if (used[k]) continue;
                const std::vector<double>& a = pieces[k];
                if (meets(a[0], a[1], x, y)) pick = k;
                else if (meets(a[a.size() - 2], a[a.size() - 1], x, y)) pick = k, turn = true;
            }
        }
        if (pick == pieces.size())
            for (size_t k = 0; k < pieces.size() && pick == pieces.size(); k++)
                if (!used[k]) pick = k;
        used[pick] = 1;
        std::vector<double>& a = pieces[pick];
        if (turn)
            for (size_t i = 0, j = a.size() - 2; i < j; i += 2, j -= 2) std::swap(a[i], a[j]), std::swap(a[i + 1], a[j + 1]);
        size_t from = n >= 2 && meets((*poly)[n - 2], (*poly)[n - 1], a[0], a[1]) ? 2 : 0;
        poly->insert(poly->end(), a.begin() + (long)from, a.end());
    }
}

// One boundary path of a HATCH as a closed polygon; false past its end.
bool hatch_path(Cursor& in, std::vector<double>* poly)
{
    if (!in.seek(92)) return false;
    long flags = in.integer(92);
    poly->clear();
    if (flags & 2) {   // a polyline, with bulges
        in.seek(72);
        bool bulged = in.integer(72) != 0;
        in.integer(73);
        long n = in.integer(93);
        std::vector<double> pts, bulges;
        for (long k = 0; k < n && in.at(10); k++) {
            double x = in.real(10), y = in.real(20);
            pts.push_back(x), pts.push_back(y);
            bulges.push_back(bulged ? in.real(42) : 0);
        }
        size_t m = pts.size() / 2;
        for (size_t k = 0; k < m; k++) {
            size_t j = (k + 1) % m;
            double x1 = pts[2 * k], y1 = pts[2 * k + 1], x2 = pts[2 * j], y2 = pts[2 * j + 1], b = bulges[k];
            poly->push_back(x1), poly->push_back(y1);
            if (std::fabs(b) < 1e-12) continue;
            double q = (1 - b * b) / (4 * b), cx = (x1 + x2) / 2 - (y2 - y1) * q, cy = (y1 + y2) / 2 + (x2 - x1) * q;
            double r = std::hypot(x1 - cx, y1 - cy);
            std::vector<double> a;
            arc_points(a, cx, cy, r, r, 0, std::atan2(y1 - cy, x1 - cx), std::atan2(y2 - cy, x2 - cx), b > 0);
            poly->insert(poly->end(), a.begin() + 2, a.end() - 2);
        }
        return true;
    }
    long edges = in.integer(93);
    std::vector<std::vector<double>> pieces;
    for (long k = 0; k < edges; k++) {
        if (!in.at(72)) break;
        long kind = in.integer(72);
        std::vector<double> a;
        if (kind == 1) {
            double x1 = in.real(10), y1 = in.real(20), x2 = in.real(11), y2 = in.real(21);
            a = {x1, y1, x2, y2};
        } else if (kind == 2) {
            double cx = in.real(10), cy = in.real(20), r = in.real(40), s = in.real(50), t = in.real(51);
            bool ccw = in.integer(73, 1) != 0;
            // Clockwise arcs give their angles turned about the X axis.
            if (!ccw) s = -s, t = -t;
            arc_points(a, cx, cy, r, r, 0, s * PI / 180, t * PI / 180, ccw);
        } else if (kind == 3) {
            double cx = in.real(10), cy = in.real(20), mx = in.real(11), my = in.real(21), ratio = in.real(40, 1);
            double s = in.real(50), t = in.real(51);
            bool ccw = in.integer(73, 1) != 0;
            if (!ccw) s = -s, t = -t;
            double rx = std::hypot(mx, my);
            arc_points(a, cx, cy, rx, rx * ratio, std::atan2(my, mx), s * PI / 180, t * PI / 180, ccw);
        } else if (kind == 4) {
            // A spline edge by its control points (or fit points), close
            // enough for the lines' ends.
            in.integer(94), in.integer(73), in.integer(74);
            long knots = in.integer(95), ctrl = in.integer(96);
            for (long q = 0; q < knots && in.at(40); q++) in.real(40);
            for (long q = 0; q < ctrl && in.at(10); q++) {
                double x = in.real(10), y = in.real(20);
                a.push_back(x), a.push_back(y);
                in.real(42);
            }
            long fit = in.at(97) ? in.integer(97) : 0;
            std::vector<double> fits;
            for (long q = 0; q < fit && in.at(11); q++) {
                double x = in.real(11), y = in.real(21);
                fits.push_back(x), fits.push_back(y);
            }
            if (fits.size() >= 4) a = fits;
            while (in.at(12) || in.at(22) || in.at(13) || in.at(23)) in.i++;
        } else {
            break;
        }
        if (a.size() >= 2) pieces.push_back(std::move(a));
    }
    chain_edges(pieces, poly);
    return true;
}

// The hatch patterns of the program by their names, in the order of the
// shipped "hatch.con" (unit 0: the HATCH's scale is the pattern's), and the
// common DXF patterns that draw the same lines, each line family spaced one
// unit of the program's pattern: 3.175 at a HATCH scale of 1.  They serve a
// HATCH that names its pattern without giving its lines.
struct NamedPattern {
    const char* name;
    int index;
    double unit;
};
const NamedPattern NAMED_PATTERNS[] = {
    {"GENERAL", 0, 0}, {"ADJACENT", 1, 0}, {"CROSS", 2, 0}, {"PAIRS", 3, 0}, {"LINE-DASH", 4, 0},
    {"HORIZONTAL", 5, 0}, {"VERTICAL", 6, 0}, {"GRID", 7, 0}, {"WIDE", 8, 0}, {"DASHED", 9, 0},
    {"CROSS-WIDE", 10, 0}, {"ANSI31", 0, 3.175}, {"ANSI37", 2, 3.175}, {"LINE", 5, 3.175}, {"NET", 7, 3.175},
};

struct HatchLines {
    double angle, bx, by, ox, oy;
    std::vector<double> dashes;   // dashes positive, gaps negative; none: continuous
};

// The line families of a program pattern at a scale (the length of its
// unit) and angle (radians): its line definitions taken in turn across
// each family's line positions, one unit apart, from the origin.
void pattern_lines(const unsigned char* data, double unit, double angle, std::vector<HatchLines>* out)
{
    std::vector<HatchFamily> families;
    if (hatch_pattern_parse(data, nullptr, &families) < 0) return;
    for (const HatchFamily& f : families) {
        if (f.count <= 0) continue;
        double a = f.angle * PI / 180 + angle, nx = -std::sin(a), ny = std::cos(a);
        for (int j = 0; j < f.count; j++) {
            const HatchLineDef& d = f.lines[j];
            if (!d.drawn) continue;
            HatchLines h;
            h.angle = a;
            h.bx = nx * unit * j, h.by = ny * unit * j;
            h.ox = nx * unit * f.count, h.oy = ny * unit * f.count;
            if (d.n > 1)
                for (int k = 0; k < d.n && k < HATCH_MAX_VALUES; k++)
                    h.dashes.push_back(((k % 2 == 0) == (d.m != 0) ? 1 : -1) * d.values[k] * unit);
            out->push_back(h);
        }
    }
}

}  // namespace

// The data of the program's pattern a HATCH names and the length of its
// unit at a HATCH scale of 1 (0: the scale itself); null when it names none
// or "hatch.con" cannot be read.
const unsigned char* DxfMapper::program_pattern(const std::string& name, double* unit)
{
    std::string key = upper(name);
    for (const NamedPattern& p : NAMED_PATTERNS) {
        if (key != p.name) continue;
        if (patterns_state_ == 0) {
            uint8_t* table = nullptr;
            int32_t length = hatch_con_read(&table, 1);
            patterns_state_ = length > 0 ? 1 : -1;
            if (length > 0) patterns_.assign(table, table + length);
            std::free(table);
        }
        if (patterns_state_ < 0) return nullptr;
        *unit = p.unit;
        return hatch_pattern_at(patterns_.data(), (int32_t)patterns_.size(), p.index);
    }
    return nullptr;
}

// The hatch lines of a HATCH inside its boundary paths (the even-odd rule,
// as the file's islands nest): each line family of its pattern as the file
// gives it, already turned and scaled, with its dashes and dots; without
// lines of its own, the program's pattern its name names; a solid fill as
// close lines at 45 degrees.  The lines are stored; the boundary itself is
// not drawn, as a HATCH shows none.
void DxfMapper::hatch(const DxfItem& e, const Context& c)
{
    Cursor in{e.pairs};
    std::vector<std::vector<double>> paths;
    if (in.seek(91)) {
        long n = in.integer(91);
        std::vector<double> poly;
        for (long k = 0; k < n && hatch_path(in, &poly); k++)
            if (poly.size() >= 6) paths.push_back(poly);
    }
    if (paths.empty()) {
        skip("HATCH without a boundary");
        return;
    }
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const auto& p : paths)
        for (size_t k = 0; k + 1 < p.size(); k += 2)
            for (int q = 0; q < 2; q++) lo[q] = std::fmin(lo[q], p[k + q]), hi[q] = std::fmax(hi[q], p[k + q]);
    using Family = HatchLines;
    std::vector<Family> families;
    bool solid = e.integer(70) == 1;
    // The file's own pattern lines, already turned and scaled.
    if (!solid && in.seek(78)) {
        long n = in.integer(78);
        for (long k = 0; k < n && in.at(53); k++) {
            Family f;
            f.angle = in.real(53) * PI / 180;
            f.bx = in.real(43), f.by = in.real(44), f.ox = in.real(45), f.oy = in.real(46);
            long dashes = in.integer(79);
            for (long q = 0; q < dashes && in.at(49); q++) f.dashes.push_back(in.real(49));
            families.push_back(f);
        }
    }
    double unit = 1;
    const unsigned char* named = solid || !families.empty() ? nullptr : program_pattern(e.text(2), &unit);
    if (named) {
        // Without lines of its own: the program's pattern of its name, at
        // the HATCH's scale and angle.
        double scale = std::fabs(e.real(41, 1));
        if (!(scale > 0)) scale = 1;
        pattern_lines(named, unit > 0 ? unit * scale : scale, e.real(52) * PI / 180, &families);
    }
    if (families.empty()) {
        // A solid fill (or a pattern of no lines): close lines at 45 degrees,
        // a fine pitch of the drawing, coarser where the area is large.
        // The lines across the box at 45 degrees stay within the count a
        // fill may have.
        double sx = std::hypot(c.xf.a, c.xf.c);
        double across = (hi[0] - lo[0] + hi[1] - lo[1]) / std::sqrt(2.0);
        double pitch = std::fmax((millimetres_ ? 0.5 : 0.02) / sx, across / (double)(HATCH_LINES_MAX - 2));
        Family f;
        f.angle = PI / 4, f.bx = lo[0], f.by = lo[1];
        f.ox = -pitch * std::sin(f.angle), f.oy = pitch * std::cos(f.angle);
        families.push_back(f);
    }
    // A dot of a pattern (a dash of no length) as a dash about a pen wide.
    const double dot = (millimetres_ ? 0.2 : 0.008) / std::hypot(c.xf.a, c.xf.c);
    std::vector<double> segs, at;
    for (const Family& f : families) {
        double dx = std::cos(f.angle), dy = std::sin(f.angle), nx = -dy, ny = dx;
        double step = f.ox * nx + f.oy * ny, shift = f.ox * dx + f.oy * dy;
        if (!(std::fabs(step) > 1e-12)) continue;
        // The lines that cross the boundary's box.
        double vmin = 1e300, vmax = -1e300;
        for (double x : {lo[0], hi[0]})
            for (double y : {lo[1], hi[1]}) {
                double v = (x - f.bx) * nx + (y - f.by) * ny;
                vmin = std::fmin(vmin, v), vmax = std::fmax(vmax, v);
            }
        double k0 = std::ceil(std::fmin(vmin / step, vmax / step)), k1 = std::floor(std::fmax(vmin / step, vmax / step));
        if (!std::isfinite(k0) || !std::isfinite(k1) || k1 - k0 > (double)HATCH_SEGMENTS_MAX) {
            skip("HATCH of lines too close");
            continue;
        }
        double period = 0;
        for (double d : f.dashes) period += std::fabs(d);
        for (double k = k0; k <= k1; k++) {
            double px = f.bx + k * f.ox, py = f.by + k * f.oy;
            at.clear();
            for (const auto& p : paths) {
                size_t m = p.size() / 2;
                for (size_t i = 0; i < m; i++) {
                    size_t j = (i + 1) % m;
                    double va = (p[2 * i] - px) * nx + (p[2 * i + 1] - py) * ny;
                    double vb = (p[2 * j] - px) * nx + (p[2 * j + 1] - py) * ny;
                    if ((va > 0) == (vb > 0)) continue;
                    double s = va / (va - vb);
                    double x = p[2 * i] + (p[2 * j] - p[2 * i]) * s, y = p[2 * i + 1] + (p[2 * j + 1] - p[2 * i + 1]) * s;
                    at.push_back((x - px) * dx + (y - py) * dy);
                }
            }
            std::sort(at.begin(), at.end());
            for (size_t i = 0; i + 1 < at.size(); i += 2) {
                double t0 = at[i], t1 = at[i + 1];
                auto put = [&](double a, double b) {
                    if (b - a <= 1e-12) return;
                    segs.push_back(px + a * dx), segs.push_back(py + a * dy);
                    segs.push_back(px + b * dx), segs.push_back(py + b * dy);
                };
                if (period <= 1e-12) {
                    put(t0, t1);
                    continue;
                }
                // The dashes run from the family's base, shifted along the
                // line by each line's offset.
                double origin = k * shift;
                double from = origin + std::floor((t0 - origin) / period) * period;
                for (double s = from; s < t1 && segs.size() < 4 * (size_t)HATCH_SEGMENTS_MAX;) {
                    for (double d : f.dashes) {
                        double len = std::fabs(d);
                        if (d > 0) put(std::fmax(s, t0), std::fmin(s + len, t1));
                        else if (d == 0 && s >= t0) put(s, std::fmin(s + std::fmin(period / 20, dot), t1));
                        s += len;
                    }
                }
            }
            if (segs.size() >= 4 * (size_t)HATCH_SEGMENTS_MAX) break;
        }
        if (segs.size() >= 4 * (size_t)HATCH_SEGMENTS_MAX) {
            skip("HATCH lines past " + std::to_string((long)HATCH_SEGMENTS_MAX));
            break;
        }
    }
    if (segs.empty()) return;
    std::vector<double> placed(segs.size());
    for (size_t k = 0; k + 1 < segs.size(); k += 2) c.xf.apply(segs[k], segs[k + 1], &placed[k], &placed[k + 1]);
    stored_ += conv_store_hatch(head(e, c), placed.data(), placed.size() / 4);
}

void DxfMapper::spline(const DxfItem& e, const Context& c)
{
    std::vector<double> knots, weights, ctrl, fit;
    for (const DxfPair& p : e.pairs) {
        double v = dxf_number(p.value);
        switch (p.code) {
        case 40: knots.push_back(v); break;
        case 41: weights.push_back(v); break;
        case 10: ctrl.push_back(v), ctrl.push_back(0); break;
        case 20: if (!ctrl.empty()) ctrl.back() = v; break;
        case 11: fit.push_back(v), fit.push_back(0); break;
        case 21: if (!fit.empty()) fit.back() = v; break;
        default: break;
        }
    }
    size_t n = ctrl.size() / 2;
    int degree = (int)e.integer(71, 3);
    if (n < 2 || degree < 1 || knots.size() != n + (size_t)degree + 1) {
        // Without a usable control polygon the curve runs through its fit
        // points.
        if (fit.size() >= 4) lines(e, c, conv_fit_points(fit, FIT_STEPS));
        else skip(e.type + " without points");
        return;
    }
    if (weights.size() != n) weights.assign(n, 1.0);
    // Over the knots' valid span, a fine polyline.
    int steps = CURVE_STEPS * (int)(n - (size_t)degree > 0 ? n - (size_t)degree : 1);
    if (steps > 4096) steps = 4096;
    lines(e, c, conv_nurbs_points(degree, knots, ctrl, weights, knots[(size_t)degree], knots[n], steps));
}

void DxfMapper::insert(const DxfItem& e, const Context& c)
{
    auto it = blocks_.find(e.text(2));
    if (it == blocks_.end()) {
        skip("INSERT of a missing block");
        return;
    }
    if (c.depth >= INSERT_DEPTH_MAX) {
        skip("INSERT nested too deep");
        return;
    }
    // Blocks that insert each other in arrays multiply: past this many
    // entities the file is taken for a bomb rather than a drawing.
    if (stored_ >= STORED_MAX) {
        skip("INSERT past " + std::to_string((long)STORED_MAX) + " entities");
        return;
    }
    const Block& b = it->second;
    double sx = e.real(41, 1), sy = e.real(42, 1), rot = e.real(50) * PI / 180;
    if (sx == 0) sx = 1;
    if (sy == 0) sy = 1;
    long cols = e.integer(70, 1), rows = e.integer(71, 1);
    if (cols < 1) cols = 1;
    if (rows < 1) rows = 1;
    if (cols * rows > ARRAY_MAX) cols = rows = 1;
    double dx = e.real(44), dy = e.real(45);
    double mirror = e.real(230, 1) < 0 ? -1 : 1;
    Context inner;
    ConvHead probe = head(e, c);
    inner.level = probe.level;
    inner.colour = probe.colour;
    inner.line_type = probe.line_type;
    inner.depth = c.depth + 1;
    // A named block stays a block of the drawing, each copy of an array its
    // own; the anonymous ones (the pictures of dimensions, hatches and the
    // like) are only their entities.
    const std::string& name = it->first;
    bool as_block = !name.empty() && name[0] != '*';
    if (as_block) inner.bits = BLK_MEMBER_BITS;
    else inner.bits = c.bits;
    double cs = std::cos(rot), sn = std::sin(rot);
    DxfItem item;   // each entity of the block in turn
    for (long row = 0; row < rows; row++)
        for (long col = 0; col < cols; col++) {
            // Local: scale, turn, then move to the insertion point (the
            // array's steps run along the turned axes).
            double ox = e.real(10) + cs * col * dx - sn * row * dy, oy = e.real(20) + sn * col * dx + cs * row * dy;
            DxfXf m;
            m.a = cs * sx, m.b = -sn * sy, m.c = sn * sx, m.d = cs * sy;
            m.tx = ox - (m.a * b.base_x + m.b * b.base_y);
            m.ty = oy - (m.c * b.base_x + m.d * b.base_y);
            if (mirror < 0) m.a = -m.a, m.b = -m.b, m.tx = -m.tx;
            inner.xf = c.xf.after(m);
            long before = stored_, attrs = 0;
            for (size_t i = b.first; i < b.end && stored_ < STORED_MAX;) {
                i = take(i, &item);
                convert(item, inner);
            }
            // The file places the attributes of the first copy; each other
            // copy of an array has them moved by its step, mirrored as the
            // copy is where the insert is seen from below.
            double shift[2] = {mirror * (ox - e.real(10)), oy - e.real(20)};
            if (!as_block) {
                attributes(e, c, inner, nullptr, shift);
                continue;
            }
            attributes(e, c, inner, &attrs, shift);
            long members = stored_ - before;
            if (members > CONV_BLOCK_MEMBERS_MAX) {
                skip("block of more than " + std::to_string((long)CONV_BLOCK_MEMBERS_MAX) + " entities");
                continue;   // its entities stay, as loose ones
            }
            double px, py;
            c.xf.apply(mirror < 0 ? -ox : ox, oy, &px, &py);
            ConvHead h = probe;
            stored_ += conv_store_block_head(h, name, px, py, members, attrs);
        }
}

// The attribute values of an INSERT stand where the file puts them, in the
// plane the INSERT lies in: as attributes of its block (attrs counts them),
// else as texts.  A constant attribute of the block (ATTDEF flag 2) has no
// ATTRIB: its default is its value in every insert, placed with the
// block's entities.
void DxfMapper::attributes(const DxfItem& e, const Context& c, const Context& inner, long* attrs, const double* shift)
{
    auto put = [&](const DxfItem& a, const Context& at) {
        bool visible = !(a.integer(70) & 1);
        if (!attrs) {
            if (visible) convert(a, at);
            return;
        }
        DxfXf xf = at.xf;
        seen_from_below(a, &xf);
        ConvHead hd = head(a, at);
        hd.font = text_font(a);
        std::string value = dxf_text_plain(a.text(1), hd.font);
        DxfTextPlace p = text_place(a, value);
        double sx = std::hypot(xf.a, xf.c);
        double px, py;
        xf.apply(p.x, p.y, &px, &py);
        long n = conv_store_attribute(hd, value, dxf_text_plain(a.text(2)), px, py, p.height * sx,
                                      turned(xf, p.angle), a.real(51), p.width, visible);
        stored_ += n;
        *attrs += n;
    };
    Context outer = c;
    outer.bits = inner.bits;
    DxfXf step;
    step.tx = shift[0], step.ty = shift[1];
    outer.xf = c.xf.after(step);
    for (const DxfItem& a : e.children)
        if (a.type == "ATTRIB") put(a, outer);
    auto it = blocks_.find(e.view(2));
    if (it == blocks_.end()) return;
    DxfItem item;
    for (size_t i = it->second.first; i < it->second.end;) {
        i = take(i, &item);
        if (item.type != "ATTDEF" || !(item.integer(70) & 2)) continue;
        item.type = "ATTRIB";   // as a text where the block is only its entities
        put(item, inner);
    }
}

namespace {

// The dimension text: the block's own (what the file shows), else the
// file's override with "<>" standing for the measured value, else that
// value as the drawing's settings write it.
std::string dim_value_text(const std::string& shown, const std::string& override_text, int kind, double value)
{
    static EntityRecord r;
    std::memset(&r, 0, offsetof(EntityRecord, ints));
    dim_format_value(kind, &r, value);
    std::string measured(r.text, strnlen(r.text, (size_t)DIM_VALUE_MAX));
    if (!shown.empty()) return shown;
    std::string o = dxf_mtext_plain(override_text)[0];
    if (o.empty()) return measured;
    size_t at = o.find("<>");
    return at == std::string::npos ? o : o.substr(0, at) + measured + o.substr(at + 2);
}

void set_value(EntityRecord* r, const std::string& value)
{
    std::string v = value.substr(0, DIM_VALUE_MAX);
    std::memcpy(r->text, v.c_str(), v.size() + 1);
    r->n_text = (int16_t)(v.size() + 1);
    r->ints[1] = 1;
    r->ints[2] = r->n_text;
}

void add_segment(EntityRecord* r, int code, const double* a, const double* b)
{
    double s[4] = {a[0], a[1], b[0], b[1]};
    dim_add_element(r, code, s, 4);
}

}  // namespace

// Linear (rotated, horizontal, vertical, aligned), radius and diameter
// DIMENSIONs as dimensions of the program, built from their definition
// points as its own creators build them; false for the other kinds and for
// a dimension a block mirrors or scales unevenly (its block then shows it).
bool DxfMapper::dimension(const DxfItem& e, const Context& c)
{
    const DxfXf& x = c.xf;
    double sx = std::hypot(x.a, x.c), sy = std::hypot(x.b, x.d), det = x.a * x.d - x.b * x.c;
    if (det <= 0 || std::fabs(sx - sy) > 1e-9 * (sx + sy) || std::fabs(x.a * x.b + x.c * x.d) > 1e-9 * sx * sy)
        return false;
    if (e.real(230, 1) < 0) return false;
    int type = (int)(e.integer(70) & 7);
    if (type != 0 && type != 1 && type != 3 && type != 4) return false;
    auto at = [&](int code, double* p) { x.apply(e.real(code), e.real(code + 10), &p[0], &p[1]); };
    double rot = std::atan2(x.c, x.a);
    // The height and words of the value as the dimension's block shows them.
    std::string shown;
    double h = 0;
    auto bl = blocks_.find(e.text(2));
    DxfItem item;
    if (bl != blocks_.end())
        for (size_t i = bl->second.first; i < bl->second.end;) {
            i = take(i, &item);
            if (item.type == "TEXT") shown = dxf_text_plain(item.text(1));
            else if (item.type == "MTEXT") shown = dxf_mtext_plain(item.text(1))[0];
            else continue;
            h = item.real(40) * sx;
            break;
        }
    if (!(h > 0)) h = dim_text_height;
    if (!(h > 0)) return false;

    static EntityRecord r;
    double keep_height = dim_text_height;
    dim_text_height = h;
    dim_start_record(&r, nullptr);
    double text_mid[2];
    at(11, text_mid);
    bool have_mid = e.find(11) != nullptr;
    int kind;
    if (type == 0 || type == 1) {
        double p13[2], p14[2], p10[2];
        at(13, p13), at(14, p14), at(10, p10);
        double a = type == 1 ? std::atan2(p14[1] - p13[1], p14[0] - p13[0]) : e.real(50) * PI / 180 + rot;
        double ux = std::cos(a), uy = std::sin(a);
        if (std::fabs(ux) < 1e-12 && std::fabs(uy) < 1e-12) ux = 1;
        // The feet of the measured points on the dimension line.
        auto foot = [&](const double* p, double* f) {
            double t = (p[0] - p10[0]) * ux + (p[1] - p10[1]) * uy;
            f[0] = p10[0] + t * ux, f[1] = p10[1] + t * uy;
        };
        double f1[2], f2[2];
        foot(p13, f1), foot(p14, f2);
        double value = std::fabs((p14[0] - p13[0]) * ux + (p14[1] - p13[1]) * uy);
        if (value < 1e-12) {
            dim_text_height = keep_height;
            return false;
        }
        double deg = conv_norm_deg(a * 180 / PI);
        bool horizontal = std::fabs(deg) < 1e-6 || std::fabs(deg - 180) < 1e-6 || std::fabs(deg - 360) < 1e-6;
        bool vertical = std::fabs(deg - 90) < 1e-6 || std::fabs(deg - 270) < 1e-6;
        kind = type == 0 && horizontal ? DIM_HORIZONTAL : type == 0 && vertical ? DIM_VERTICAL : DIM_ALIGNED;
        if (type == 1 && horizontal) kind = DIM_HORIZONTAL;
        // Texts read from below or from the right, as the creators turn them.
        double text_deg = deg > 90 + 1e-6 && deg <= 270 + 1e-6 ? deg - 180 : deg;
        set_value(&r, dim_value_text(shown, e.text(1), 0, value));
        r.reals[3] = conv_norm_deg(text_deg);
        // Extension lines from the points over the dimension line, then the
        // line with its two arrowheads.
        for (int k = 0; k < 2; k++) {
            const double* p = k ? p14 : p13;
            const double* f = k ? f2 : f1;
            double dx = f[0] - p[0], dy = f[1] - p[1], len = std::hypot(dx, dy), e2[2];
            if (len > 1e-12) e2[0] = f[0] + dx / len * dim_ext_over, e2[1] = f[1] + dy / len * dim_ext_over;
            else e2[0] = f[0] - uy * dim_ext_over, e2[1] = f[1] + ux * dim_ext_over;
            add_segment(&r, DIM_EL_SEGMENT, p, e2);
        }
        add_segment(&r, DIM_EL_ARROWS, f1, f2);
        dim_end_record(&r, kind);
        if (!have_mid) {
            // Above the middle of the line.
            double nx = -std::sin(text_deg * PI / 180), ny = std::cos(text_deg * PI / 180);
            text_mid[0] = (f1[0] + f2[0]) / 2 + nx * (dim_text_gap + h / 2);
            text_mid[1] = (f1[1] + f2[1]) / 2 + ny * (dim_text_gap + h / 2);
        }
        double w = scr_text_width(r.text, h, r.reals[5], r.ints[3]);
        double ta = r.reals[3] * PI / 180, cx = std::cos(ta), cy = std::sin(ta);
        double bx = text_mid[0] - cx * w / 2 + cy * h / 2, by = text_mid[1] - cy * w / 2 - cx * h / 2;
        r.reals[0] = r.reals[7] = bx;
        r.reals[1] = r.reals[8] = by;
    } else {
        // Radius: 10 the centre, 15 on the circle; diameter: 15 and 10 the
        // ends of the diameter.
        double p10[2], p15[2];
        at(10, p10), at(15, p15);
        bool diameter = type == 3;
        double cx = diameter ? (p10[0] + p15[0]) / 2 : p10[0], cy = diameter ? (p10[1] + p15[1]) / 2 : p10[1];
        double rad = std::hypot(p15[0] - cx, p15[1] - cy);
        if (!(rad > 1e-12)) {
            dim_text_height = keep_height;
            return false;
        }
        kind = diameter ? DIM_DIAMETER : DIM_RADIUS;
        set_value(&r, dim_value_text(shown, e.text(1), diameter ? 2 : 3, diameter ? 2 * rad : rad));
        text_place_lines(&r);
        if (!have_mid) text_mid[0] = p15[0], text_mid[1] = p15[1];
        double circle[5] = {cx, cy, rad, 0, 360}, angle = 0;
        dim_radius_build(&r, circle, text_mid[0], text_mid[1], diameter ? 1 : 0, &angle);
    }
    dim_text_height = keep_height;
    stored_ += conv_store_record(head(e, c), &r);
    return true;
}

void DxfMapper::convert(const DxfItem& e, const Context& c0)
{
    Context c = c0;
    if (e.type != "INSERT") seen_from_below(e, &c.xf);
    const std::string& t = e.type;
    if (t == "LINE") {
        double p[4] = {e.real(10), e.real(20), e.real(11), e.real(21)};
        lines(e, c, p, 4);
    } else if (t == "POINT") {
        double px, py;
        c.xf.apply(e.real(10), e.real(20), &px, &py);
        long got = conv_store_point(head(e, c), px, py);
        stored_ += got;
        if (!got) skip("POINT out of the drawing's range");
    } else if (t == "CIRCLE") {
        arc(e, c, e.real(10), e.real(20), e.real(40), 0, 360);
    } else if (t == "ARC") {
        arc(e, c, e.real(10), e.real(20), e.real(40), e.real(50), e.real(51));
    } else if (t == "LWPOLYLINE") {
        std::vector<double> pts, bulges, widths;
        double constant = e.real(43);
        for (const DxfPair& p : e.pairs) {
            if (p.code == 10) {
                pts.push_back(dxf_number(p.value)), pts.push_back(0), bulges.push_back(0);
                widths.push_back(constant), widths.push_back(constant);
            } else if (p.code == 20 && !pts.empty()) {
                pts.back() = dxf_number(p.value);
            } else if (p.code == 42 && !bulges.empty()) {
                bulges.back() = dxf_number(p.value);
            } else if ((p.code == 40 || p.code == 41) && !widths.empty()) {
                widths[widths.size() - (p.code == 40 ? 2 : 1)] = dxf_number(p.value);
            }
        }
        polyline(e, c, pts, bulges, e.integer(70) & 1, widths);
    } else if (t == "POLYLINE") {
        long flags = e.integer(70);
        if (flags & (16 | 64)) {
            skip("POLYLINE mesh");
            return;
        }
        std::vector<double> pts, bulges, widths;
        double w0 = e.real(40), w1 = e.real(41);
        for (const DxfItem& v : e.children) {
            if (v.type != "VERTEX" || (v.integer(70) & 16)) continue;   // spline frame points
            pts.push_back(v.real(10)), pts.push_back(v.real(20)), bulges.push_back(v.real(42));
            widths.push_back(v.real(40, w0)), widths.push_back(v.real(41, w1));
        }
        polyline(e, c, pts, bulges, flags & 1, widths);
    } else if (t == "TEXT" || t == "ATTRIB") {
        std::string value = dxf_text_plain(e.text(1), text_font(e));
        DxfTextPlace p = text_place(e, value);
        text(e, c, p.x, p.y, p.height, p.angle, p.width, e.real(51), &value, 1, 0);
    } else if (t == "MTEXT") {
        std::string value;
        for (const DxfPair& p : e.pairs)
            if (p.code == 3) value += p.value;
        value += e.text(1);
        double angle = e.real(50);
        if (e.find(11)) angle = std::atan2(e.real(21), e.real(11)) * 180 / PI;
        std::vector<std::string> lines = dxf_mtext_plain(value, text_font(e));
        text(e, c, e.real(10), e.real(20), text_height(e), angle, 1, 0, lines.data(), lines.size(),
             (int)e.integer(71, 1));
    } else if (t == "INSERT") {
        insert(e, c0);
    } else if (t == "DIMENSION") {
        if (dimension(e, c0)) return;
        // Its picture is the anonymous block it names, drawn where it lies.
        if (blocks_.count(e.text(2))) {
            DxfItem at;
            at.type = "INSERT";
            at.pairs = {{2, e.view(2)}, {8, e.view(8, "0")}};
            if (const DxfPair* p = e.find(62)) at.pairs.push_back(*p);
            insert(at, c0);
        } else {
            skip("DIMENSION without its block");
        }
    } else if (t == "ELLIPSE") {
        ellipse(e, c);
    } else if (t == "HATCH") {
        hatch(e, c);
    } else if (t == "SPLINE") {
        spline(e, c);
    } else if (t == "SOLID" || t == "TRACE" || t == "3DFACE") {
        // The outline: corners 1, 2, 4, 3 for the filled kinds (their third
        // and fourth corners are given crosswise), 1 to 4 for a face.
        double p[8] = {e.real(10), e.real(20), e.real(11), e.real(21), e.real(12), e.real(22), e.real(13, e.real(12)),
                       e.real(23, e.real(22))};
        bool face = t == "3DFACE";
        std::vector<double> pts = face ? std::vector<double>{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]}
                                       : std::vector<double>{p[0], p[1], p[2], p[3], p[6], p[7], p[4], p[5]};
        if (pts[4] == pts[6] && pts[5] == pts[7]) pts.resize(6);   // a triangle
        pts.push_back(pts[0]), pts.push_back(pts[1]);
        lines(e, c, pts);
    } else if (t == "LEADER") {
        std::vector<double> pts;
        for (const DxfPair& p : e.pairs) {
            if (p.code == 10) pts.push_back(dxf_number(p.value)), pts.push_back(0);
            else if (p.code == 20 && !pts.empty()) pts.back() = dxf_number(p.value);
        }
        lines(e, c, pts);
    } else if (t == "MULTILEADER" || t == "MLEADER") {
        multileader(e, c);
    } else if (t == "MLINE") {
        mline(e, c);
    } else if (t == "WIPEOUT") {
        wipeout(e, c);
    } else if (t == "XLINE" || t == "RAY") {
        endless(e, c);
    } else if (t == "HELIX") {
        // Its curve is the spline before its own groups, which reuse the
        // spline's codes.
        DxfItem curve;
        curve.type = t;
        for (const DxfPair& p : e.pairs) {
            if (p.code == 100 && p.value == "AcDbHelix") break;
            curve.pairs.push_back(p);
        }
        curve.index();
        spline(curve, c);
    } else if (t == "ACAD_TABLE") {
        // Its picture is its anonymous block, moved to its insertion point.
        std::string name = e.text(2);
        if (blocks_.count(name)) insert_named(e, c0, name, e.real(10), e.real(20), 1, 1, 0);
        else skip("ACAD_TABLE without its block");
    } else if (t == "ATTDEF" || t == "SEQEND" || t == "VIEWPORT") {
        // Definitions of attributes (their values come with each INSERT) and
        // the layout windows draw nothing of their own.
    } else {
        skip(t);
    }
}

// ------------------------------------------------------------ kinds drawn through others

void DxfMapper::insert_named(const DxfItem& e, const Context& c, const std::string& name, double x, double y,
                             double sx, double sy, double degrees)
{
    std::string values[6] = {name, std::to_string(x), std::to_string(y), std::to_string(sx), std::to_string(sy),
                             std::to_string(degrees)};
    DxfItem at;
    at.type = "INSERT";
    at.pairs = {{2, values[0]}, {8, e.view(8, "0")}, {10, values[1]}, {20, values[2]},
                {41, values[3]}, {42, values[4]}, {50, values[5]}};
    if (const DxfPair* p = e.find(62)) at.pairs.push_back(*p);
    if (const DxfPair* p = e.find(420)) at.pairs.push_back(*p);
    at.index();
    insert(at, c);
}

// A MULTILEADER: each leader line from its arrowhead through its vertices to
// the content's landing (and the dogleg), and its MTEXT or its block.  Its
// groups mean different things in its nested parts ("CONTEXT_DATA{",
// "LEADER{", "LEADER_LINE{"), so they are read in order.
void DxfMapper::multileader(const DxfItem& e, const Context& c)
{
    struct Leader {
        double last[2] = {0, 0}, dog[2] = {0, 0}, dog_length = 0;
        bool has_last = false;
        std::vector<std::vector<double>> lines;
    };
    std::vector<Leader> leaders;
    std::string text, block_handle;
    double text_at[2] = {0, 0}, text_dir[2] = {1, 0}, text_h = 0, arrow = 0;
    double block_at[2] = {0, 0}, block_scale[2] = {1, 1}, block_turn = 0;
    int part = 0, content = 0, align = 1, leader_type = 1, dogleg = 1;
    for (const DxfPair& p : e.pairs) {
        double v = dxf_number(p.value);
        if (p.code == 300 && p.value == "CONTEXT_DATA{") part = 1;
        else if (p.code == 302 && p.value == "LEADER{") part = 2, leaders.emplace_back();
        else if (p.code == 304 && p.value == "LEADER_LINE{" && part == 2) part = 3, leaders.back().lines.emplace_back();
        else if (p.code == 305 && part == 3) part = 2;
        else if (p.code == 303 && part == 2) part = 1;
        else if (p.code == 301 && part == 1) part = 0;
        else if (part == 3) {
            std::vector<double>& l = leaders.back().lines.back();
            if (p.code == 10) l.push_back(v), l.push_back(0);
            else if (p.code == 20 && !l.empty()) l.back() = v;
        } else if (part == 2) {
            Leader& l = leaders.back();
            if (p.code == 10) l.last[0] = v, l.has_last = true;
            else if (p.code == 20) l.last[1] = v;
            else if (p.code == 11) l.dog[0] = v;
            else if (p.code == 21) l.dog[1] = v;
            else if (p.code == 40) l.dog_length = v;
        } else if (part == 1) {
            // 290: an MTEXT follows, 296: a block.
            if (p.code == 290 && v != 0) content = 1;
            else if (p.code == 296 && v != 0) content = 2;
            else if (p.code == 41) text_h = v;
            else if (p.code == 140) arrow = v;
            else if (content == 1 && p.code == 304) text = std::string(p.value);
            else if (content == 1 && p.code == 12) text_at[0] = v;
            else if (content == 1 && p.code == 22) text_at[1] = v;
            else if (content == 1 && p.code == 13) text_dir[0] = v;
            else if (content == 1 && p.code == 23) text_dir[1] = v;
            else if (content == 1 && p.code == 171) align = (int)v;
            else if (content == 2 && p.code == 341) block_handle = upper(std::string(p.value));
            else if (content == 2 && p.code == 15) block_at[0] = v;
            else if (content == 2 && p.code == 25) block_at[1] = v;
            else if (content == 2 && p.code == 16) block_scale[0] = v;
            else if (content == 2 && p.code == 26) block_scale[1] = v;
            else if (content == 2 && p.code == 46) block_turn = v;
        } else {
            if (p.code == 170) leader_type = (int)v;
            else if (p.code == 291) dogleg = (int)v;
            else if (p.code == 42 && !(arrow > 0)) arrow = v;
            else if (p.code == 344 && block_handle.empty()) block_handle = upper(std::string(p.value));
        }
    }
    long before = stored_;
    for (const Leader& l : leaders)
        for (std::vector<double> pts : l.lines) {
            if (leader_type == 0) break;   // leaders not shown
            if (l.has_last) pts.push_back(l.last[0]), pts.push_back(l.last[1]);
            // A spline leader is the curve through its vertices and the
            // landing, the dogleg straight on from there.
            if (leader_type == 2) pts = conv_fit_points(pts, FIT_STEPS);
            double dl = std::hypot(l.dog[0], l.dog[1]);
            if (l.has_last && dogleg && l.dog_length > 0 && dl > 0)
                pts.push_back(l.last[0] + l.dog[0] / dl * l.dog_length), pts.push_back(l.last[1] + l.dog[1] / dl * l.dog_length);
            if (pts.size() < 4) continue;
            lines(e, c, pts);
            // The arrowhead: a closed triangle with its tip at the first
            // vertex, along the first segment.
            double dx = pts[0] - pts[2], dy = pts[1] - pts[3], d = std::hypot(dx, dy);
            if (arrow > 0 && d > 0) {
                double ux = dx / d, uy = dy / d, bx = pts[0] - ux * arrow, by = pts[1] - uy * arrow, w = arrow / 6;
                double tri[8] = {pts[0], pts[1], bx - uy * w, by + ux * w, bx + uy * w, by - ux * w, pts[0], pts[1]};
                lines(e, c, tri, 8);
            }
        }
    if (!text.empty()) {
        std::vector<std::string> rows = dxf_mtext_plain(text);
        double angle = std::atan2(text_dir[1], text_dir[0]) * 180 / PI;
        int attach = align == 2 ? 2 : align == 3 ? 3 : 1;
        this->text(e, c, text_at[0], text_at[1], text_h > 0 ? text_h : 2.5, angle, 1, 0, rows.data(), rows.size(), attach);
    }
    if (!block_handle.empty()) {
        auto it = block_of_handle_.find(block_handle);
        if (it != block_of_handle_.end() && blocks_.count(it->second))
            insert_named(e, c, it->second, block_at[0], block_at[1], block_scale[0], block_scale[1],
                         block_turn * 180 / PI);
        else
            skip("MULTILEADER block not found");
    }
    if (stored_ == before && leaders.empty() && text.empty()) skip("MULTILEADER without leaders or content");
}

// An MLINE: each of its elements a polyline through the vertices, offset
// along each vertex's miter by the element's first parameter.
void DxfMapper::mline(const DxfItem& e, const Context& c)
{
    Cursor in{e.pairs};
    if (!in.seek(72)) {
        skip("MLINE without vertices");
        return;
    }
    long vertices = in.integer(72), elements = in.integer(73);
    if (vertices < 2 || elements < 1 || elements > 64) {
        skip("MLINE without vertices");
        return;
    }
    std::vector<std::vector<double>> paths((size_t)elements);
    for (long v = 0; v < vertices && in.seek(11); v++) {
        double x = in.real(11), y = in.real(21);
        in.real(31);
        in.seek(13);
        double mx = in.real(13), my = in.real(23);
        for (long k = 0; k < elements && in.seek(74); k++) {
            long n = in.integer(74);
            double offset = in.at(41) ? in.real(41) : 0;
            for (long q = 1; q < n && in.at(41); q++) in.real(41);
            paths[(size_t)k].push_back(x + mx * offset), paths[(size_t)k].push_back(y + my * offset);
            long fills = in.at(75) ? in.integer(75) : 0;
            for (long q = 0; q < fills && in.at(42); q++) in.real(42);
        }
    }
    bool closed = e.integer(71) & 2;
    for (std::vector<double>& p : paths) {
        if (p.size() < 4) continue;
        if (closed) p.push_back(p[0]), p.push_back(p[1]);
        lines(e, c, p);
    }
}

// A WIPEOUT by its outline: its clip boundary in the frame of its pixel
// vectors (from the top left corner), a rectangle by two corners, else the
// whole frame.
void DxfMapper::wipeout(const DxfItem& e, const Context& c)
{
    double ox = e.real(10), oy = e.real(20), ux = e.real(11), uy = e.real(21), vx = e.real(12), vy = e.real(22);
    double w = e.real(13, 1), h = e.real(23, 1);
    std::vector<double> clip;
    for (const DxfPair& p : e.pairs) {
        if (p.code == 14) clip.push_back(dxf_number(p.value)), clip.push_back(0);
        else if (p.code == 24 && !clip.empty()) clip.back() = dxf_number(p.value);
    }
    if (clip.size() < 4) clip = {-0.5, -0.5, w - 0.5, h - 0.5};
    if (clip.size() == 4) clip = {clip[0], clip[1], clip[2], clip[1], clip[2], clip[3], clip[0], clip[3]};
    std::vector<double> pts;
    for (size_t k = 0; k + 1 < clip.size(); k += 2) {
        double px = clip[k] + 0.5, py = h - clip[k + 1] - 0.5;
        pts.push_back(ox + ux * px + vx * py), pts.push_back(oy + uy * px + vy * py);
    }
    if (pts[0] != pts[pts.size() - 2] || pts[1] != pts.back()) pts.push_back(pts[0]), pts.push_back(pts[1]);
    lines(e, c, pts);
}

// An XLINE (both ways) or RAY (from its point on) as the piece inside the
// drawing's extents: those the file gives, else those of all the rest.
void DxfMapper::endless(const DxfItem& e, const Context& c)
{
    double x, y, dx, dy;
    c.xf.apply(e.real(10), e.real(20), &x, &y);
    double ux = e.real(11), uy = e.real(21);
    dx = c.xf.a * ux + c.xf.b * uy, dy = c.xf.c * ux + c.xf.d * uy;
    if (!(std::hypot(dx, dy) > 0)) {
        skip(e.type + " without a direction");
        return;
    }
    bool ray = e.type == "RAY";
    if (extents_[0] <= extents_[2] && extents_[1] <= extents_[3] && std::fabs(extents_[2] - extents_[0]) < 1e20 &&
        std::fabs(extents_[3] - extents_[1]) < 1e20) {
        store_endless(head(e, c), x, y, dx, dy, ray, e.type);
    } else if (c.bits == 0) {
        endless_.push_back({head(e, c), x, y, dx, dy, ray, e.type});
    } else {
        skip(e.type + " in a block of a file without extents");
    }
}

void DxfMapper::store_endless(const ConvHead& h, double x, double y, double dx, double dy, bool ray,
                              const std::string& kind)
{
    // The box, in drawing units, holds the line's own point too; a box of
    // no size gets one.
    double box[4] = {extents_[0] * scale_, extents_[1] * scale_, extents_[2] * scale_, extents_[3] * scale_};
    if (!(box[0] <= box[2]) || !(box[1] <= box[3])) box[0] = box[2] = x, box[1] = box[3] = y;
    box[0] = std::fmin(box[0], x), box[1] = std::fmin(box[1], y);
    box[2] = std::fmax(box[2], x), box[3] = std::fmax(box[3], y);
    // A margin of a twentieth all round, so that a ray from the edge of
    // the drawing outwards still shows a piece.
    double pad = std::fmax(box[2] - box[0], box[3] - box[1]);
    if (!(pad > 0)) pad = millimetres_ ? 100 : 4;
    box[0] -= pad / 20, box[1] -= pad / 20, box[2] += pad / 20, box[3] += pad / 20;
    // The parameters where the line enters and leaves the box.
    double lo = ray ? 0 : -1e300, hi = 1e300;
    for (int axis = 0; axis < 2; axis++) {
        double p = axis ? y : x, d = axis ? dy : dx, a = box[axis], b = box[axis + 2];
        if (std::fabs(d) < 1e-300) continue;
        double t0 = (a - p) / d, t1 = (b - p) / d;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::fmax(lo, t0), hi = std::fmin(hi, t1);
    }
    if (!(hi > lo)) {
        skip(kind + " outside the drawing");
        return;
    }
    double pts[4] = {x + dx * lo, y + dy * lo, x + dx * hi, y + dy * hi};
    long got = conv_store_lines(h, pts, 2);
    stored_ += got;
    if (!got) skip(kind + " outside the drawing");
}

void DxfMapper::finish()
{
    if (!endless_.empty()) {
        // The extents of everything else, in file units.
        double box[4] = {1e300, 1e300, -1e300, -1e300};
        static EntityRecord r;
        for (EntityNode* n = ent_list_tail; n; n = n->newer) {
            ent_get(&r, n);
            ent_measure(&r);
            if (!(r.box[0] <= r.box[2]) || std::fabs(r.box[0]) > 1e30) continue;
            box[0] = std::fmin(box[0], r.box[0]), box[1] = std::fmin(box[1], r.box[1]);
            box[2] = std::fmax(box[2], r.box[2]), box[3] = std::fmax(box[3], r.box[3]);
        }
        for (int k = 0; k < 4; k++) extents_[k] = box[0] <= box[2] ? box[k] / scale_ : 0;
        for (const Endless& x : endless_) store_endless(x.h, x.x, x.y, x.dx, x.dy, x.ray, x.kind);
        endless_.clear();
    }
    settle_units();
    conv_set_units(millimetres_);
    drw_header[DRW_HDR_LEV_COUNT] = lev_count();
}

std::string DxfMapper::report() const
{
    std::string out;
    for (const auto& [kind, n] : unmapped_) {
        char line[160];
        std::snprintf(line, sizeof line, "%ld %s not converted\n", n, kind.c_str());
        out += line;
    }
    return out;
}
