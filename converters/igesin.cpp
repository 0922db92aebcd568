// igesin: converts an IGES file into a drawing file (".dwb") of the
// program, which the Open command and the conversion dialog start and then
// read.
//
//     igesin name            reads name.igs, writes name.dwb
//     igesin -o output input
//
// Read onto the XY plane, with the transformation matrices (124) applied:
// points (116), lines (110), circular arcs (100), copious data (106) as
// polylines, notes (212) as texts, composite curves (102) and subfigure
// instances (408 of 308) through their members; levels by number, colours
// to pens, line fonts to line types, the file's units (millimetres or
// inches).  What has no form in the drawing is counted by entity type in
// the file "err" and on the standard error; a file that is no IGES file
// writes no output, its reason in "err", and exit code 2.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "converters/convert_out.h"
#include "converters/iges_read.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"

namespace {

const double PI = 3.14159265358979323846;
enum { DEPTH_MAX = 16, NOTE_FIELDS = 12 };

class Mapper {
public:
    explicit Mapper(const IgesFile& f) : f_(f) {}
    void units();
    void run();
    std::string report() const;
    int millimetres = 1;

private:
    ConvXf matrix_of(const IgesEntry& e, int depth = 0) const;
    ConvHead head(const IgesEntry& e);
    void convert(const IgesEntry& e, const ConvXf& outer, int depth);
    double num(const IgesEntry& e, size_t k) const { return k < e.params.size() ? e.params[k].number() : 0; }
    long whole(const IgesEntry& e, size_t k) const { return k < e.params.size() ? e.params[k].integer() : 0; }
    const IgesFile& f_;
    double scale_ = 1;
    std::map<int, int> levels_;   // IGES level: the drawing's level number
    std::map<std::string, long> unmapped_;
    long stored_ = 0;
};

void Mapper::units()
{
    int flag = f_.global.size() > 13 ? (int)f_.global[13].integer() : 2;
    // Millimetres per unit of the unit flag.
    static const double per[12] = {0, 25.4, 1, 1, 304.8, 1609344.0, 1000, 1e6, 0.0254, 1e-3, 10, 2.54e-5};
    double mm = flag >= 1 && flag <= 11 ? per[flag] : 1;
    bool inch = flag == 1 || flag == 4 || flag == 5 || flag == 8 || flag == 11;
    millimetres = inch ? 0 : 1;
    scale_ = inch ? mm / 25.4 : mm;
}

ConvXf Mapper::matrix_of(const IgesEntry& e, int depth) const
{
    ConvXf xf;
    const IgesEntry* m = f_.at(e.matrix);
    if (!m || m->type != 124 || depth > DEPTH_MAX) return xf;
    // The 3 x 4 matrix, its third row dropped: the plane's view from +Z.
    xf.a = num(*m, 0), xf.b = num(*m, 1), xf.tx = num(*m, 3);
    xf.c = num(*m, 4), xf.d = num(*m, 5), xf.ty = num(*m, 7);
    return matrix_of(*m, depth + 1).after(xf);
}

ConvHead Mapper::head(const IgesEntry& e)
{
    ConvHead h;
    // The colour numbers 1..8: black, red, green, blue, yellow, magenta, cyan, white.
    static const int pens[9] = {1, 1, 2, 3, 4, 7, 6, 5, 1};
    if (e.colour >= 0) {
        h.colour = pens[e.colour <= 8 ? e.colour : 0];
    } else if (const IgesEntry* c = f_.at(-(long)e.colour); c && c->type == 314) {
        // The colour's percentages, kept to 0..100 as a damaged file may not.
        auto part = [&](size_t k) { double v = num(*c, k); return (long)((v < 0 ? 0 : v > 100 ? 100 : v) * 2.55); };
        long rgb = (part(0) << 16) | (part(1) << 8) | part(2);
        h.colour = conv_pen_of_rgb(rgb);
    }
    // Line fonts 1..5: solid, dashed, phantom, centre, dotted.
    static const int types[6] = {1, 1, 4, 6, 3, 2};
    h.line_type = e.line_font >= 0 && e.line_font <= 5 ? types[e.line_font] : 1;
    // The drawing's levels are numbered without gaps: each IGES level gets
    // the next number and its own number as its name.
    auto it = levels_.find(e.level);
    if (it == levels_.end()) {
        int number = e.level == 0 || lev_count() > 250 ? 0 : lev_count();
        if (number) lev_add(std::to_string(e.level).c_str(), 1, 1, (int16_t)number);
        it = levels_.emplace(e.level, number).first;
    }
    h.level = it->second;
    return h;
}

void Mapper::convert(const IgesEntry& e, const ConvXf& outer, int depth)
{
    if (depth > DEPTH_MAX) return;
    ConvXf xf = outer.after(matrix_of(e));
    auto pt = [&](double x, double y, double* ox, double* oy) { xf.apply(x, y, ox, oy); };
    switch (e.type) {
    case 116: {
        double x, y;
        pt(num(e, 0), num(e, 1), &x, &y);
        stored_ += conv_store_point(head(e), x, y);
        return;
    }
    case 110: {
        double p[4];
        pt(num(e, 0), num(e, 1), &p[0], &p[1]);
        pt(num(e, 3), num(e, 4), &p[2], &p[3]);
        stored_ += conv_store_lines(head(e), p, 2);
        return;
    }
    case 100: {
        double cx = num(e, 1), cy = num(e, 2), x1 = num(e, 3), y1 = num(e, 4), x2 = num(e, 5), y2 = num(e, 6);
        double r = std::hypot(x1 - cx, y1 - cy);
        if (!(r > 0)) return;
        double a0 = std::atan2(y1 - cy, x1 - cx) * 180 / PI, a1 = std::atan2(y2 - cy, x2 - cx) * 180 / PI;
        bool full = std::fabs(x1 - x2) < 1e-9 * r && std::fabs(y1 - y2) < 1e-9 * r;
        stored_ += conv_store_arc_xf(head(e), xf, cx, cy, r, a0, full ? a0 + 360 : a1);
        return;
    }
    case 106: {
        int ip = (int)whole(e, 0);
        long n = whole(e, 1);
        size_t first = ip == 1 ? 3 : 2, step = ip == 1 ? 2 : ip == 2 ? 3 : 6;
        if (ip < 1 || ip > 3 || n < 1 || e.form >= 200) break;
        std::vector<double> pts;
        for (long k = 0; k < n && first + step * (size_t)k + 1 < e.params.size(); k++) {
            double x, y;
            pt(num(e, first + step * (size_t)k), num(e, first + step * (size_t)k + 1), &x, &y);
            pts.push_back(x), pts.push_back(y);
        }
        if (e.form == 63 && pts.size() >= 4) pts.push_back(pts[0]), pts.push_back(pts[1]);
        if (pts.size() == 2) stored_ += conv_store_point(head(e), pts[0], pts[1]);
        else stored_ += conv_store_lines(head(e), pts.data(), pts.size() / 2);
        return;
    }
    case 212: {
        long n = whole(e, 0);
        std::vector<std::string> lines;
        std::vector<double> bases;
        double h = 0, angle = 0, slant = 0;
        for (long k = 0; k < n && 1 + NOTE_FIELDS * (size_t)(k + 1) <= e.params.size(); k++) {
            size_t at = 1 + NOTE_FIELDS * (size_t)k;
            if (k == 0) {
                h = num(e, at + 2);
                slant = num(e, at + 4) * 180 / PI - 90;
                angle = num(e, at + 5) * 180 / PI;
            }
            double x, y;
            pt(num(e, at + 8), num(e, at + 9), &x, &y);
            bases.push_back(x), bases.push_back(y);
            lines.push_back(e.params[at + 11].text);
        }
        double sx = std::hypot(xf.a, xf.c), rot = std::atan2(xf.c, xf.a) * 180 / PI;
        stored_ += conv_store_text(head(e), lines.data(), bases.data(), lines.size(), h * sx, angle + rot, slant, 1,
                                   1.5);
        return;
    }
    case 102:
        for (long k = 0; k < whole(e, 0) && (size_t)k + 1 < e.params.size(); k++)
            if (const IgesEntry* m = f_.at(whole(e, (size_t)k + 1))) convert(*m, xf, depth + 1);
        return;
    case 408: {
        const IgesEntry* def = f_.at(whole(e, 0));
        if (!def || def->type != 308) break;
        double s = e.params.size() > 4 ? num(e, 4) : 1;
        if (s == 0) s = 1;
        ConvXf place;
        place.a = place.d = s;
        place.tx = num(e, 1), place.ty = num(e, 2);
        ConvXf inner = xf.after(place);
        for (long k = 0; k < whole(*def, 2) && (size_t)k + 3 < def->params.size(); k++)
            if (const IgesEntry* m = f_.at(whole(*def, (size_t)k + 3))) convert(*m, inner, depth + 1);
        return;
    }
    case 124: case 308: case 314: case 402: case 406: case 0:
        return;   // matrices, definitions, colours, properties and null entries draw nothing themselves
    default:
        break;
    }
    unmapped_["IGES entity " + std::to_string(e.type) + (e.form ? " form " + std::to_string(e.form) : "")]++;
}

void Mapper::run()
{
    ConvXf top;
    top.a = top.d = scale_;
    for (const IgesEntry& e : f_.entries) {
        int sub = e.subordinate();
        if (e.blank() == 1 || sub == 1 || sub == 3) continue;   // hidden, or drawn through its parent
        convert(e, top, 0);
    }
}

std::string Mapper::report() const
{
    std::string out;
    for (const auto& [kind, n] : unmapped_) out += std::to_string(n) + " " + kind + " not converted\n";
    return out;
}

int usage()
{
    conv_report("usage: igesin name | igesin -o output input\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string input, output;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) output = argv[++i];
        else if (a.empty() || a[0] == '-' || !input.empty()) return usage();
        else input = a;
    }
    if (input.empty()) return usage();
    std::string igs = conv_has_extension(input, ".igs") || conv_has_extension(input, ".iges") ? input : input + ".igs";
    if (output.empty()) output = conv_strip_extension(igs) + ".dwb";
    std::ifstream in(igs, std::ios::binary);
    if (!in) {
        conv_report("igesin: " + igs + " cannot be read\n");
        return 2;
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    IgesFile file;
    std::string error;
    if (!iges_read(data.data(), data.size(), &file, &error)) {
        conv_report("igesin: " + igs + ": " + error + "\n");
        return 2;
    }
    conv_begin();
    Mapper m(file);
    m.units();
    m.run();
    drw_header[4] = m.millimetres;
    drw_header[DRW_HDR_LEV_COUNT] = lev_count();
    if (!conv_write(output, 0)) {
        conv_report("igesin: " + output + " cannot be written\n");
        return 3;
    }
    std::string report = m.report();
    if (!report.empty()) conv_report(report);
    return 0;
}
