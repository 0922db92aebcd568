/*
 * Cuts a closed boundary with evenly spaced parallel lines and stores, draws or sums the stretches
 * inside it. For each family of lines the boundary is turned so the lines run along x, flat edges
 * lying on a line are noted, and crossings are collected in a sorted buffer and paired by line. A
 * line left with an odd point makes the crossings run a second time with that line moved slightly.
 * Plain stretches go to the record writer as they are found, while pattern dashes are held back
 * until the last family has succeeded. One scale, spacing, tolerance and set of moved lines is
 * shared by the whole call.
 */
#include "annotate/hatch/hatch_fill.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <set>

#include "annotate/hatch/hatch_con.h"
#include "annotate/hatch/hatch_section.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/prompt.h"

int64_t hatch_points_moved;
uint8_t hatch_plain_insertion;

namespace {

const double kPi = 3.14159265358979323846;
const double kDeg = kPi / 180.0;
// Scaled coordinates stay this far inside the int32 range, so that the
// snapping arithmetic never wraps.
const double kScaledLimit = 2.0e9;

void overflow_message()
{
    scr_prompt_clear();
    dlg_message(msg_text(MSG(1051)), 0);
    scr_prompt_cursor_off();
}

// Capacity rule shared by both buffers: false when it may not grow.
bool grow(int32_t count, int32_t* capacity)
{
    // Growth starts while 64 values are still free, so an insertion, which adds two, fits after a
    // true result. From 8192 the capacity doubles four times to 131072, and there the buffer
    // counts as full once it holds more than 131008 values.
    if (count <= *capacity - 64) return true;
    if ((int64_t)*capacity * 2 > HATCH_BUFFER_MAX) return false;
    *capacity *= 2;
    return true;
}

// The arc member chooses which of the other two is valid. For an arc pts stays empty, and a
// polyline may have no points at all.
struct Element {
    bool arc;
    std::vector<double> pts;   // polyline x, y pairs
    double a[5];               // arc cx, cy, r, a0, a1 (degrees)
};

// The boundary's elements in list order.
std::vector<Element> boundary_elements(const EntityRecord* b)
{
    std::vector<Element> out;
    // The counts come from the record, so they are capped at the array sizes before they serve as
    // loop limits.
    int ni = b->n_ints > ENT_MAX_INTS ? (int)ENT_MAX_INTS : (int)b->n_ints;
    int nr = b->n_reals > ENT_MAX_REALS ? (int)ENT_MAX_REALS : (int)b->n_reals;
    // Both arrays have two leading values that are not elements; reals[0] and reals[1] are the
    // angle and spacing of plain mode. Ints 2, 3, 3 from index 2 on mean a polyline of three
    // points in reals[2] to reals[7], then an arc in reals[8] to reals[12].
    int i = 2, r = 2;
    while (i < ni) {
        int code = b->ints[i];
        if (code == 2) {
            int n = i + 1 < ni ? b->ints[i + 1] : 0;
            // A count that is negative or runs past the reals ends the list, and the elements read
            // before it are still used.
            if (n < 0 || r + 2 * n > nr) break;
            Element e{false, std::vector<double>(b->reals + r, b->reals + r + 2 * n), {}};
            out.push_back(std::move(e));
            i += 2, r += 2 * n;
        } else if (code == 3) {
            if (r + 5 > nr) break;
            Element e{true, {}, {}};
            std::memcpy(e.a, b->reals + r, sizeof e.a);
            out.push_back(std::move(e));
            i += 1, r += 5;
        } else {
            // The length of an element with another code is unknown, so nothing after it can be
            // located.
            break;
        }
    }
    return out;
}

// The elements turned about the origin by minus the angle (through the
// transform kernels, as records).
std::vector<Element> turned(const std::vector<Element>& src, double angle, EntityRecord* tmp)
{
    // Without a turn the coordinates are passed on unchanged, free of rounding from a rotation.
    if (angle == 0.0) return src;
    std::vector<Element> out = src;
    for (Element& e : out) {
        // Clears just the fields ahead of ints; the ints and reals that matter are filled in below
        // for each element.
        std::memset(tmp, 0, offsetof(EntityRecord, ints));
        if (e.arc) {
            tmp->type = ENT_ARC, tmp->n_reals = 5;
            std::memcpy(tmp->reals, e.a, sizeof e.a);
            ed_ent_rotate(tmp, 0, 0, -angle);
            std::memcpy(e.a, tmp->reals, sizeof e.a);
        } else if (!e.pts.empty()) {   // a polyline of no points stays as it is
            int n = (int)e.pts.size() / 2;
            tmp->type = ENT_LINE, tmp->n_ints = 2, tmp->ints[0] = (int16_t)n, tmp->n_reals = (int16_t)(2 * n);
            std::memcpy(tmp->reals, e.pts.data(), e.pts.size() * sizeof(double));
            ed_ent_rotate(tmp, 0, 0, -angle);
            std::memcpy(e.pts.data(), tmp->reals, e.pts.size() * sizeof(double));
        }
    }
    return out;
}

// The plain sorted insertion as a buffer, for the comparison mode.
struct FlatBuffer {
    // Held as a malloc'ed block because hatch_seg_insert enlarges it with realloc and may replace
    // the pointer.
    int32_t* data = nullptr;
    int32_t count = 0, capacity = HATCH_BUFFER_START;
    FlatBuffer() { data = (int32_t*)std::malloc(sizeof(int32_t) * capacity); }
    ~FlatBuffer() { std::free(data); }
    bool insert(double x, double y, int32_t c, double S)
    {
        hatch_seg_insert(&capacity, x, y, &data, &count, c, S);
        // hatch_seg_insert returns nothing, so con_error is the sign that the point was refused.
        // An error set earlier also makes this false.
        return !con_error;
    }
    void clear() { count = 0; }
    void flatten(std::vector<int32_t>* out) const { out->assign(data, data + count); }
};

struct Family {
    double angle;
    std::vector<HatchLineDef> defs;   // empty in plain mode
};

// One call's numbers and buffers.
struct Fill {
    // S turns drawing units into buffer integers, K is the line spacing and t the tolerance for
    // heights. With S = 500 and K = 2, lines lie 1000 integers apart and t is 2/499, about 0.004.
    double S, K, t;
    // Snap distance in scaled integers, a fifth of the spacing when S is 500: 200 against 1000 for
    // K = 2.
    int32_t c;
    // Scaled heights at which a line is shifted before it is cut. They hold for the whole call,
    // and once the set is full further heights are ignored.
    std::set<int32_t> coincide;
    bool stop = false;    // the buffer may grow no further
    HatchLineBuffer lines;
    FlatBuffer flat;
    std::vector<int32_t> pts;

    void add_coincide(int32_t y)
    {
        if (coincide.size() < HATCH_COINCIDE_MAX) coincide.insert(y);
    }
    double moved(double P, double dir) const
    {
        if (coincide.empty()) return P;
        // The shift is about 10 integers for K = 2 and S = 500, far below the snap distance of
        // 200, so a crossing taken at the shifted height still joins the row of its line.
        return coincide.count((int32_t)(S * P)) ? P + dir * 5 * t : P;
    }
    void insert(double x, double y)
    {
        if (stop) return;
        bool ok = hatch_plain_insertion ? flat.insert(x, y, c, S) : lines.insert(x, y, c, S);
        if (!ok) stop = true;
    }
    double line_at(int64_t i) const { return K * (double)i + 1.5 * t; }

    void prepass(const std::vector<Element>& els)
    {
        for (const Element& e : els) {
            if (e.arc) continue;
            for (size_t k = 0; k + 3 < e.pts.size(); k += 2) {
                double y0 = e.pts[k + 1], y1 = e.pts[k + 3];
                // Concerns edges that are flat within t. segment() gets no crossing from them, so
                // a line running along one would depend on the neighbouring edges alone.
                if (std::fabs(y1 - y0) > t) continue;
                // Z is the line numbered by the spacing that holds y0. The next one up is tested
                // too, since an edge just under a multiple of K may lie close to it.
                double Z = K * std::floor(y0 / K) + 1.5 * t;
                for (double z : {Z, Z + K})
                    if (std::fabs(y0 - z) <= t || std::fabs(y1 - z) <= t) {
                        add_coincide((int32_t)(S * y0));
                        add_coincide((int32_t)(S * y1));
                    }
            }
        }
    }

    void segment(double x0, double y0, double x1, double y1)
    {
        if (y0 > y1) std::swap(x0, x1), std::swap(y0, y1);
        // Flat edges give no crossings, which also keeps the division below away from zero.
        if (y1 - y0 <= t) return;
        for (int64_t i = (int64_t)std::floor(y0 / K); !stop; ++i) {
            double P = line_at(i);
            if (P > y1) break;
            double Pm = moved(P, 1);
            if (Pm >= y0 && Pm <= y1) insert(x0 + (Pm - y0) * (x1 - x0) / (y1 - y0), Pm);
        }
    }

    // Handles a piece from angle h to e on which y only rises or only falls, so a line meets it at
    // most once. arc() makes the cuts at the top and bottom points that guarantee this.
    void arc_piece(const double* a, double h, double e)
    {
        double cx = a[0], cy = a[1], r = a[2];
        double er = e * kDeg;
        // The end angle may exceed a full turn, while the angles found through asin lie between
        // -90 and 270 degrees. An end of 400 degrees becomes 40 and can be compared with them.
        if (er >= 3.5 * kPi) er -= 4 * kPi;
        else if (er >= 1.5 * kPi) er -= 2 * kPi;
        double yh = cy + r * std::sin(h * kDeg), ye = cy + r * std::sin(er);
        bool rising = h < 90 || (h >= 270 && h < 450) || h >= 630;
        // A shifted line can pass the top or bottom of the circle, where asin would have no value.
        auto clamp = [](double v) { return v < -1 ? -1.0 : v > 1 ? 1.0 : v; };
        if (rising) {
            int64_t i = (int64_t)std::floor(yh / K);
            if (line_at(i) < yh) ++i;
            for (; !stop; ++i) {
                double P = line_at(i);
                if (P > ye) break;
                double al = std::asin(clamp((moved(P, 1) - cy) / r));
                // Only x is taken at the shifted height; the point is entered at the line's own
                // height P.
                if (std::fabs(std::cos(al)) >= sol_tol_dist || al >= er) insert(cx + r * std::cos(al), P);
            }
        } else {
            int64_t i = (int64_t)std::ceil(yh / K);
            if (line_at(i) > yh) --i;
            for (; !stop; --i) {
                double P = line_at(i);
                if (P < ye) break;
                // On the falling side the angle is mirrored into the left half of the circle, and
                // the shift goes downwards, again in the direction of travel.
                double al = kPi - std::asin(clamp((moved(P, -1) - cy) / r));
                if (std::fabs(std::cos(al)) >= geo_tol_point || al >= er) insert(cx + r * std::cos(al), P);
            }
        }
    }

    void arc(const double* src)
    {
        ArcGeom g = {src[0], src[1], src[2], src[3], src[4]};
        g = geo_arc_positive(&g);
        // Written as a negated comparison so that a radius that is not a number is refused as well
        // as zero or less.
        if (!(g.r > 0)) return;
        double a[5] = {g.cx, g.cy, g.r, g.a0, g.a1};
        double a0 = a[3], a1 = a[4];
        // Brings the start into 0 to 360 with the end after it: 350 to 10 becomes 350 to 370.
        // Equal angles leave no sweep and give no points.
        if (a1 < a0) a1 += 360;
        if (a0 < 0) a0 += 360, a1 += 360;
        else if (a0 > 360) a0 -= 360, a1 -= 360;
        double h = a0;
        // Cuts the sweep at the highest and lowest points of the circle. An arc from 30 to 300
        // becomes 30 to 90 rising, 90 to 270 falling and 270 to 300 rising.
        for (double b : {90.0, 270.0, 450.0, 630.0}) {
            if (b <= h) continue;
            if (b >= a1) break;
            arc_piece(a, h, b);
            h = b;
        }
        if (a1 > h) arc_piece(a, h, a1);
    }

    // The crossings of every element, newest element first.
    void crossings(const std::vector<Element>& els)
    {
        lines.clear();
        flat.clear();
        // The order matters because the first crossing on a line fixes the row height to which
        // later ones snap.
        for (size_t k = els.size(); k-- > 0 && !stop;) {
            const Element& e = els[k];
            if (e.arc) arc(e.a);
            else
                for (size_t p = 0; p + 3 < e.pts.size(); p += 2) segment(e.pts[p], e.pts[p + 1], e.pts[p + 2], e.pts[p + 3]);
        }
        if (hatch_plain_insertion) flat.flatten(&pts);
        else lines.flatten(&pts);
    }

    // Pairs on one line form a stretch; an odd point is dropped (and its
    // line noted to be moved).  true when the pass found an odd line.
    // The points (line, x) in pairs on their lines: a point without a
    // partner on its line is dropped, or, when the pair before it lies on
    // its line, takes the place of that pair's second point.  One pass (a
    // boundary that is not closed leaves most points without a partner).
    bool parity()
    {
        bool faulty = false;
        const size_t n = pts.size() / 2;
        size_t out = 0;   // points kept, all in pairs
        for (size_t r = 0; r < n;) {
            if (r + 1 < n && pts[2 * r] == pts[2 * r + 2]) {
                // out never passes r, so packing the pairs in place overwrites only points already
                // read.
                for (size_t k = 0; k < 4; ++k) pts[2 * out + k] = pts[2 * r + k];
                out += 2, r += 2;
                continue;
            }
            if (r + 1 >= n) break;   // the last point alone
            add_coincide(pts[2 * r]);
            faulty = true;
            // If a line holds x = 9, 5, 2 and other lines follow, the pair 9, 5 is kept first and
            // the lone 2 then widens it to 9, 2.
            if (out > 0 && pts[2 * out - 2] == pts[2 * r]) pts[2 * out - 1] = pts[2 * r + 1];
            ++r;
        }
        pts.resize(2 * out);
        return faulty;
    }
};

// Collects the finished records of one call and hands them on.
struct Output {
    int store, draw, bbox;
    EntityRecord* rec;
    int records = 0;
    int64_t points = 0;
    double angle = 0;   // plain mode: turned back by this before handing on

    void start() { rec->ints[0] = 0, rec->n_reals = 0; }
    void add(double x, double y)
    {
        int n = rec->ints[0];
        rec->reals[2 * n] = x, rec->reals[2 * n + 1] = y;
        rec->ints[0] = (int16_t)(n + 1);
        rec->n_reals = (int16_t)(2 * (n + 1));
        ++points;
        // A full record is handed on at once, so the next point finds room at index 0.
        if (n + 1 == HATCH_RECORD_POINTS) flush();
    }
    void flush()
    {
        if (rec->ints[0] <= 0) return;
        // Turns the record itself, so after the call it holds drawing coordinates; the block head
        // is later placed from them.
        if (angle != 0.0) ed_ent_rotate(rec, 0, 0, angle);
        rec->n_links = 0;
        if (hatch_section_mode == 1) hatch_section_collect(rec->ints[0], rec->reals);
        else if (store && ent_add(draw, bbox, rec) != 0) --records;   // refused: lost
        else if (!store) scr_draw_seg_pairs(rec->ints[0], rec->reals);
        ++records;
        start();
    }
};

int line_index(double y, double K, int L)
{
    if (L <= 1) return 0;
    double q = y / (K * L);
    // Finds the place of the line in a repeating cycle of L definitions, in steps of 1/1024 so
    // that a height slightly short by rounding still counts for its own line. With K = 2 and L =
    // 3, y = 4.006 gives 2051 >> 10 = 2; line -1 at y = -1.994 also gives 2, so the cycle
    // continues below zero.
    int f = (int)(int64_t)(std::fabs(q - std::floor(q)) * L * 1024 + 0.49) >> 10;
    return f >= L ? L - 1 : f;
}

// The dashes of one stretch along x at height y by a line definition;
// each drawn piece goes to out as x0, y, x1, y.
void dashes(const HatchLineDef& d, double K, double x0, double x1, double y, std::vector<double>* out)
{
    auto piece = [&](double a, double b) {
        out->insert(out->end(), {a, y, b, y});
    };
    if (x0 > x1) std::swap(x0, x1);
    int n = d.n;
    double p = 0;
    for (int v = 0; v < n; ++v) p += K * std::fabs(d.values[v]);
    // A period this short could not be stepped through, so the stretch is drawn solid. This also
    // covers a definition without values.
    if (!(p > 0.001)) {
        piece(x0, x1);
        return;
    }
    auto len = [&](int e) { return K * std::fabs(d.values[e % n]); };
    // Periods are counted from x = 0 of the turned drawing and not from the stretch, so dashes
    // line up between neighbouring stretches. Lengths 3 and 1 with K = 1 and a non-zero m, over 5
    // to 10, start at 4 and give the pieces 5 to 7 and 8 to 10.
    double pos = std::floor(x0 / p) * p;
    int e = 0;
    while (pos + 0.001 < x0) pos += len(e), ++e;
    // The element that holds x0; a stretch that starts on a period's start
    // begins with a piece of no length of the element before it.
    e = e > 0 ? (e - 1) % n : n - 1;
    auto drawn = [&](int el) { return (el % 2 == 0) == (d.m != 0); };
    double a = x0, b = pos + 0.001 >= x1 ? x1 : pos;
    for (int guard = 0; guard < 100000000; ++guard) {
        if (drawn(e) && b - a > 0.001) piece(a, b);
        // A remainder of at most 0.01 is left undrawn, and the stretch counts as finished.
        if (std::fabs(b - x1) <= 0.01 || b >= x1) break;
        e = (e + 1) % n;
        pos += len(e);
        a = b;
        b = pos > x1 - 0.001 ? x1 : pos;
    }
}

}  // namespace

bool HatchLineBuffer::insert(double x, double y, int32_t c, double S)
{
    // Once set, overflow stays set, as clear() does not reset it.
    if (overflow) return false;
    if (!grow(count, &capacity)) {
        overflow = true;
        return false;
    }
    int32_t X = (int32_t)(S * x), Y = (int32_t)(S * y);
    if (c == 0) c = 1;
    // Finds the lowest row not more than c under Y and takes over its height if it is also not
    // more than c above. With c = 200 a crossing at 1003 joins a row at 1000.
    auto it = lines.lower_bound(Y - c);
    if (it != lines.end() && std::abs(it->first - Y) <= c) Y = it->first;
    std::vector<int32_t>& row = lines[Y];
    size_t at = 0;
    while (at < row.size() && row[at] >= X - 2) ++at;
    // Less than 2 integers apart is the same point, as when two edges share a corner on the line.
    // It is a success, but the count stays.
    if (at > 0 && std::abs(row[at - 1] - X) < 2) {
        X = row[at - 1];
        return true;
    }
    hatch_points_moved += (int64_t)(row.size() - at);
    row.insert(row.begin() + at, X);
    count += 2;
    return true;
}

void HatchLineBuffer::clear()
{
    lines.clear();
    count = 0;
}

void HatchLineBuffer::flatten(std::vector<int32_t>* out) const
{
    out->clear();
    out->reserve(count);
    for (const auto& [y, xs] : lines)
        for (int32_t x : xs) out->push_back(y), out->push_back(x);
}

void hatch_seg_insert(int32_t* capacity, double x, double y, int32_t** buffer, int32_t* count, int32_t c, double S)
{
    if (con_error) return;
    if (*count > *capacity - 64) {
        int32_t next = *capacity * 2;
        // When realloc fails the old block and capacity stay as they were, so the caller still
        // owns a valid buffer to free.
        int32_t* grown = next <= HATCH_BUFFER_MAX ? (int32_t*)std::realloc(*buffer, sizeof(int32_t) * next) : nullptr;
        if (!grown) {
            overflow_message();
            con_error = 1;
            sys_go_on = 0;
            return;
        }
        *buffer = grown, *capacity = next;
    }
    // Read after the growth step, since realloc may have moved the block.
    int32_t* b = *buffer;
    int32_t X = (int32_t)(S * x), Y = (int32_t)(S * y);
    if (c == 0) c = 1;
    // Searches back from the end for the first point not more than c below Y, the linear
    // counterpart of the map lookup in HatchLineBuffer::insert; the two must snap alike.
    int32_t i = *count;
    while (i >= 2 && b[i - 2] >= Y - c) i -= 2;
    if (i < *count && std::abs(b[i] - Y) <= c) Y = b[i];
    int32_t at = i;
    while (at < *count && b[at] == Y && b[at + 1] >= X - 2) at += 2;
    if (at > 0 && b[at - 2] == Y && std::abs(b[at - 1] - X) < 2) return;   // the same point
    hatch_points_moved += *count - at;
    std::memmove(b + at + 2, b + at, sizeof(int32_t) * (*count - at));
    b[at] = Y, b[at + 1] = X;
    *count += 2;
}

// Must run straight after the last member is stored, because the head refers to the newest records
// by number alone. Gives -1 when there is no memory for the record.
int hatch_store_group(int colour, int line_type, int level, int members, double x, double y)
{
    EntityRecord* rec = (EntityRecord*)std::calloc(1, sizeof(EntityRecord));
    if (!rec) return -1;
    rec->type = ENT_BLOCK;
    rec->colour = (int16_t)colour, rec->line_type = (int16_t)line_type, rec->level = (int16_t)level;
    rec->n_ints = 8;
    rec->ints[0] = 1, rec->ints[1] = (int16_t)members, rec->ints[3] = 1;
    rec->n_text = 4;
    std::memcpy(rec->text, "#X\0\0", 4);
    rec->n_reals = 4;
    rec->reals[0] = x, rec->reals[1] = y, rec->reals[2] = 0.0, rec->reals[3] = 1.0;
    int r = ent_add(0, 1, rec);
    std::free(rec);
    return r;
}

void hatch_fill_lines(int mode, int store, int draw, int bbox, EntityRecord* work, const EntityRecord* boundary,
                      const uint8_t* pattern, double scale, int pattern_flag)
{
    hatch_points_moved = 0;
    if (!boundary) return;
    // The families and the spacing.
    std::vector<Family> families;
    double K;
    if (pattern_flag) {
        if (!pattern) return;
        std::vector<HatchFamily> fams;
        if (hatch_pattern_parse(pattern, nullptr, &fams) < 0) return;
        // More than one family, several lines in a family, or a drawn line with dashes makes the
        // pattern complex and triples its smallest spacing.
        bool complex = fams.size() > 1;
        for (const HatchFamily& f : fams) {
            Family g{f.angle, std::vector<HatchLineDef>(f.lines, f.lines + f.count)};
            if (f.count > 1) complex = true;
            for (const HatchLineDef& d : g.defs)
                if (d.drawn && d.n > 1) complex = true;
            families.push_back(std::move(g));
        }
        double W = mode == 2 && work ? work->reals[1] - work->reals[0] : view_zoom_rect.x1 - view_zoom_rect.x0;
        // Limits a simple pattern to about 5000 lines across the width: for a width of 1000 the
        // spacing is at least 0.2, or 0.6 if complex.
        double least = 0.0002 * std::fabs(W) * (complex ? 3 : 1);
        K = scale < least ? least : scale;
    } else {
        families.push_back(Family{boundary->reals[0], {}});
        K = boundary->reals[1];
    }
    // A spacing past the scaled range leaves no two lines in the drawing
    // (and no snapping tolerance 100 K in an integer): nothing is hatched.
    if (!(K > 0) || !(K < kScaledLimit / 100)) return;
    Fill f;
    f.S = 500;
    // Very fine section strips need a larger scale, or neighbouring lines would fall on nearly the
    // same integer. 3 / K keeps them 3 integers apart, with a snap distance of 1.
    if (!pattern_flag && hatch_section_mode == 1 && K < 0.006) f.S = 3 / K;
    f.K = K;
    f.t = K / (f.S - 1);
    f.c = (int32_t)(100 * K);
    if (f.c == 0) f.c = 1;

    EntityRecord* rec = (EntityRecord*)std::calloc(1, sizeof(EntityRecord));
    EntityRecord* tmp = (EntityRecord*)std::calloc(1, sizeof(EntityRecord));
    if (!rec || !tmp) {
        std::free(rec), std::free(tmp);
        return;
    }
    scr_set_pen(boundary->colour, boundary->line_type);
    rec->type = ENT_HATCH, rec->colour = boundary->colour, rec->line_type = boundary->line_type;
    rec->level = boundary->level, rec->n_ints = 1;
    Output out{store, draw, bbox, rec};
    out.start();

    const std::vector<Element> source = boundary_elements(boundary);
    // Filled over all families and written out after the loop, so that a later family that
    // overflows leaves nothing stored from the earlier ones.
    std::vector<double> dash;   // pattern mode: x0, y0, x1, y1 in drawing coordinates
    bool failed = false;
    for (const Family& fam : families) {
        std::vector<Element> els = turned(source, fam.angle, tmp);
        // Scaled coordinates must stay integers; and every line across the
        // boundary takes two points at least, so more lines than the buffer
        // holds pairs of cannot be hatched (found at once, not after them).
        double far = 0, low = HUGE_VAL, high = -HUGE_VAL;
        for (const Element& e : els) {
            if (e.arc) {
                far = std::max({far, std::fabs(e.a[0]) + std::fabs(e.a[2]), std::fabs(e.a[1]) + std::fabs(e.a[2])});
                low = std::min(low, e.a[1] - std::fabs(e.a[2])), high = std::max(high, e.a[1] + std::fabs(e.a[2]));
            }
            for (double v : e.pts) far = std::max(far, std::fabs(v));
            for (size_t k = 1; k < e.pts.size(); k += 2) low = std::min(low, e.pts[k]), high = std::max(high, e.pts[k]);
        }
        // With S = 500 coordinates may reach 4,000,000. Without elements low stays above high and
        // the line count is not tested.
        if (!std::isfinite(far) || far * f.S > kScaledLimit || far / K > kScaledLimit ||
            (high > low && (high - low) / K > HATCH_BUFFER_MAX / 4)) {   // 2 int32 a point
            overflow_message();
            failed = true;
            break;
        }
        // Flat edges must be known before the first cut. If parity() then finds odd lines, it has
        // noted them, and the second cut takes them shifted; points still unpaired after that are
        // dropped.
        f.prepass(els);
        f.crossings(els);
        if (!f.stop && f.parity()) {
            f.crossings(els);
            f.parity();
        }
        if (f.stop) {
            if (!hatch_plain_insertion) overflow_message();   // else shown by the insertion
            failed = true;
            break;
        }
        std::vector<int32_t>& pts = f.pts;
        if (mode == 1) {
            bool odd = false;
            for (size_t a = 0; a < pts.size();) {
                size_t b = a;
                while (b < pts.size() && pts[b] == pts[a]) b += 2;
                // Reverses the x values of every second line, so that the strokes run back and
                // forth: 9, 6, 4, 1 becomes 1, 4, 6, 9. The heights are equal and the pairs still
                // cover the same stretches.
                if (odd)
                    for (size_t l = a, r = b - 2; l < r; l += 2, r -= 2) std::swap(pts[l + 1], pts[r + 1]);
                odd = !odd;
                a = b;
            }
        }
        if (!pattern_flag) {
            out.angle = fam.angle;
            for (size_t k = 0; k + 1 < pts.size(); k += 2) out.add(pts[k + 1] / f.S, pts[k] / f.S);
            continue;
        }
        double rho = fam.angle * kDeg;
        int L = (int)fam.defs.size();
        std::vector<double> pieces;
        for (size_t k = 0; k + 3 < pts.size(); k += 4) {
            double y = pts[k] / f.S, x0 = pts[k + 1] / f.S, x1 = pts[k + 3] / f.S;
            const HatchLineDef& d = fam.defs[line_index(y, K, L)];
            // A line that is not drawn still takes its place in the cycle, leaving a gap of its
            // spacing.
            if (!d.drawn) continue;
            pieces.clear();
            if (d.n == 1) pieces.insert(pieces.end(), {x0, y, x1, y});
            else dashes(d, K, x0, x1, y, &pieces);
            for (size_t q = 0; q + 1 < pieces.size(); q += 2) {
                double px = pieces[q], py = pieces[q + 1];
                if (rho != 0.0) dim_rotate_cw(&px, &py, -rho);
                dash.push_back(px), dash.push_back(py);
            }
        }
    }
    if (failed) {
        sys_go_on = 0;
    } else {
        if (pattern_flag) {
            out.angle = 0;
            for (size_t k = 0; k + 1 < dash.size(); k += 2) out.add(dash[k], dash[k + 1]);
        }
        out.flush();
        // Counts coordinates, not points: 124 points make 248 values and stay ungrouped, while 125
        // get a block head even though they fit one record.
        if (store == 1 && hatch_section_mode != 1 && out.points * 2 > HATCH_RECORD_POINTS && out.records > 0) {
            // The last record handed on still holds its points: its first
            // point places the block head.
            double fx = rec->reals[0], fy = rec->reals[1];
            hatch_store_group(boundary->colour, boundary->line_type, boundary->level, out.records, fx, fy);
        }
    }
    // The flat insertion reports a full buffer through con_error, which would make
    // hatch_seg_insert ignore all points of later calls.
    if (hatch_plain_insertion && f.stop) con_error = 0;
    hatch_points_moved += f.lines.count;
    std::free(rec);
    std::free(tmp);
}
