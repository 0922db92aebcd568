// The rasteriser of raster pixmaps: solid copy-mode lines and arcs drawn
// straight into the pixmap's 32-bit pixels, with the pixels the GDI calls
// of the same figures give (lines and whole circles exactly, other arcs
// within one pixel), at a fraction of their cost.
//
// Outside a frame every figure is drawn at once.  Inside one (NTRasterBegin
// to NTRasterEnd) the figures are queued in chunks, and band workers, one a
// horizontal band of the pixmap, draw each chunk in the order it came, so
// the pixels are those of drawing them one by one; any GDI drawing on the
// pixmap waits for the queue first (x_raster_sync).  The program stays
// single-threaded: the workers touch nothing but the pixmap's pixels.
#include "ui/xlayer/xlayer.h"

#include <windows.h>
#include <emmintrin.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <memory>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <type_traits>
#include <thread>
#include <vector>

int nt_raster_on = 1;
int nt_raster_lines = 1;
double nt_raster_wait_s;

namespace {

bool takes(const XDrawableRec* d, const XGcRec* gc)
{
    // A confined drawable's clip is GDI's to apply.
    return nt_raster_on && d && d->bits && !d->confine && gc && gc->function == X_GX_COPY &&
           gc->line_width <= 1 && !(gc->dash_kind == 0 && gc->dash_count > 0);
}

// The GC's foreground as the pixmap stores it (0x00rrggbb).
uint32_t raster_colour(const XDrawableRec* d, const XGcRec* gc)
{
    uint32_t c = x_pixel_colour(d, gc->foreground);
    return (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

// The pixels a figure may set: the pixmap's, rows row0 to row1 - 1 of them,
// a band's picture of a byte a pixel (see NTRasterSink), or a band's
// picture of stamps, where a figure's pixel keeps the higher of its stamp
// and the one there (see NTRasterStamped).
template <typename Pixel, bool Highest = false>
struct TargetOf {
    Pixel* bits;
    int w, h;
    int row0, row1;
    Pixel colour;   // or stamp
    bool inside(int x, int y) const { return (unsigned)x < (unsigned)w && y >= row0 && y < row1; }
    static void store(Pixel* p, Pixel v)
    {
        if (Highest) *p = *p > v ? *p : v;
        else *p = v;
    }
    // The n pixels at offsets off from p (some of them the same pixel):
    // with stamps, all read before any is written, so that a pixel met twice
    // does not wait for its first write.
    template <int n>
    static void store_all(Pixel* p, const int32_t* off, Pixel v)
    {
        if (Highest) {
            Pixel was[n];
            for (int q = 0; q < n; q++) was[q] = p[off[q]];
            for (int q = 0; q < n; q++) p[off[q]] = was[q] > v ? was[q] : v;
        } else {
            for (int q = 0; q < n; q++) p[off[q]] = v;
        }
    }
    void put(int x, int y) const { store(bits + (size_t)y * (size_t)w + (size_t)x, colour); }
};
using Target = TargetOf<uint32_t>;
using ByteTarget = TargetOf<uint8_t>;
using StampTarget = TargetOf<uint32_t, true>;

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

// The steps first to last (of 0 to major - 1) of a line from (x0, y0),
// stepping sm along the major axis and sn along the minor one, whose pixels
// lie inside the target; false where none does.  After i steps the line has
// taken k(i) = floor((2 minor i + major - tie) / (2 major)) minor steps (tie
// 1 where a tie waits, see line()), which rises with i: the steps inside the
// band of the minor axis are those whose k(i) lies in its range.
template <typename T>
bool steps_inside(const T& t, bool x_major, int x0, int y0, int sm, int sn, int64_t major, int64_t minor, int tie,
                  int64_t* first, int64_t* last)
{
    int m0 = x_major ? x0 : y0, n0 = x_major ? y0 : x0;
    int a0 = x_major ? 0 : t.row0, a1 = x_major ? t.w - 1 : t.row1 - 1;
    int b0 = x_major ? t.row0 : 0, b1 = x_major ? t.row1 - 1 : t.w - 1;
    *first = 0, *last = major - 1;
    if (sm > 0) *first = std::max<int64_t>(*first, a0 - m0), *last = std::min<int64_t>(*last, a1 - m0);
    else *first = std::max<int64_t>(*first, m0 - a1), *last = std::min<int64_t>(*last, m0 - a0);
    int64_t kmin = sn > 0 ? b0 - n0 : n0 - b1, kmax = sn > 0 ? b1 - n0 : n0 - b0;
    int64_t c = major - tie;
    if (minor == 0) {
        if (kmin > 0 || kmax < 0) return false;
    } else {
        *first = std::max<int64_t>(*first, ceil_div(2 * major * kmin - c, 2 * minor));
        *last = std::min<int64_t>(*last, floor_div(2 * major * (kmax + 1) - c - 1, 2 * minor));
    }
    return *first <= *last;
}

// A line from (x0, y0) towards (x1, y1) without its end pixel, stepping
// along the major axis.  Where the error term is exactly half a pixel the
// minor step is taken as GDI takes it: at once when the minor axis runs
// towards smaller values, one pixel later when it runs towards larger
// ones (so a line and its reverse can differ there, as they do in GDI).
// A line that leaves the target starts at its first step inside (see
// steps_inside).
template <typename T>
void line(const T& t, int x0, int y0, int x1, int y1)
{
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    bool x_major = dx >= dy;
    int major = x_major ? dx : dy, minor = x_major ? dy : dx;
    if (major == 0) return;
    bool wait = (x_major ? sy : sx) > 0;
    int minx = std::min(x0, x1), maxx = std::max(x0, x1), miny = std::min(y0, y1), maxy = std::max(y0, y1);
    if (maxx < 0 || minx >= t.w || maxy < t.row0 || miny >= t.row1) return;
    int64_t err = 2 * (int64_t)minor - major;
    const int64_t add_step = 2 * (int64_t)minor - 2 * (int64_t)major, add_stay = 2 * (int64_t)minor;
    const ptrdiff_t w = t.w;
    ptrdiff_t step_major = x_major ? sx : sy * w, step_minor = x_major ? sy * w : sx;
    int64_t first = 0, last = major - 1;
    if (minx < 0 || maxx >= t.w || miny < t.row0 || maxy >= t.row1) {
        int m0 = x_major ? x0 : y0, n0 = x_major ? y0 : x0, sm = x_major ? sx : sy, sn = x_major ? sy : sx;
        if (!steps_inside(t, x_major, x0, y0, sm, sn, major, minor, wait ? 1 : 0, &first, &last)) return;
        int64_t c = major - (wait ? 1 : 0);
        int64_t k = floor_div(2 * (int64_t)minor * first + c, 2 * (int64_t)major);
        err += 2 * (int64_t)minor * first - 2 * (int64_t)major * k;
        int m = (int)(m0 + sm * first), n = (int)(n0 + sn * k);
        x0 = x_major ? m : n;
        y0 = x_major ? n : m;
    }
    // The minor step is taken where err > 0, or err == 0 without a wait;
    // chosen by masks, as a branch on err is mispredicted half the time.
    auto* p = t.bits + (ptrdiff_t)y0 * w + x0;
    const int64_t take_from = wait ? 1 : 0, add_more = add_step - add_stay;
    const auto colour = t.colour;
    for (int64_t i = first; i <= last; i++) {
        t.store(p, colour);
        int64_t take = -(int64_t)(err >= take_from);
        p += step_major + (step_minor & (ptrdiff_t)take);
        err += add_stay + (add_more & take);
    }
}

// A whole circle of diameter d in the square at (x, y), by its eighth: for
// every pixel step a along one axis from the centre the nearest b on the
// circle, mirrored into the other seven.  Centre and offsets are half-way
// between pixels when d is odd.  The pixels are GDI's: where the circle
// passes exactly half-way between two pixels the inner one is taken, and
// an odd circle leaves out the pixel where it starts and ends, on the
// right just below the centre.
template <typename T>
void circle(const T& t, int x, int y, int d)
{
    bool inside = x >= 0 && y >= t.row0 && x + d < t.w && y + d < t.row1;
    if (d == 1) {   // three pixels of the four in its square
        const int pts[3][2] = {{x, y}, {x + 1, y}, {x, y + 1}};
        for (const auto& p : pts)
            if (inside || t.inside(p[0], p[1])) t.put(p[0], p[1]);
        return;
    }
    // With r = d / 2 and h = 0.5 where d is odd (0 else), the step a = h + j
    // has b = h + m, m = ceil(sqrt(r * r - a * a) - h - 0.5): the least m
    // with (2 m + 2 h + 1)^2 >= d * d - (2 a)^2, in whole numbers (where
    // the root is not a whole number it lies far from every boundary of the
    // ceiling).  m only falls as j rises.  The centre less h and plus h lie
    // on pixels, lo and hi from the square's corner.
    const int odd = d & 1, e = odd + 1, lo = (d - odd) / 2, hi = (d + odd) / 2;
    const int64_t dd = (int64_t)d * d;
    int64_t m = (d + 3) / 2;
    for (int j = 0; odd + 2 * j <= d; j++) {
        const int64_t a2 = odd + 2 * (int64_t)j, n = dd - a2 * a2;
        for (int64_t q = 2 * (m - 1) + e; q >= 0 && q * q >= n; q -= 2) m--;
        if (m < j) break;
        const int mb = (int)m;
        const int xs[4] = {x + lo - mb, x + lo - j, x + hi + j, x + hi + mb};
        const int ys[4] = {y + lo - mb, y + lo - j, y + hi + j, y + hi + mb};
        const int pts[8][2] = {{xs[2], ys[0]}, {xs[1], ys[0]}, {xs[2], ys[3]}, {xs[1], ys[3]},
                               {xs[3], ys[1]}, {xs[3], ys[2]}, {xs[0], ys[1]}, {xs[0], ys[2]}};
        for (int i = 0; i < 8; i++) {
            if (i == 5 && j == 0 && odd) continue;   // the start of an odd circle
            if (inside || t.inside(pts[i][0], pts[i][1])) t.put(pts[i][0], pts[i][1]);
        }
    }
}

// The nearest pixel of a coordinate of the drawing's range (halves may go
// either way).
inline int round_px(double v) { return (int)(v + 0.5 + 1073741824.0) - 1073741824; }

// An arc as NTRasterArc takes it, its extent counter-clockwise and below a
// whole turn unless full.
template <typename T>
void arc(const T& t, int x, int y, int width, int height, int angle1, int angle2, bool full)
{
    const double k = 0.0002727076956241137;   // pi / 11520: 1/64 degree to radians
    double rx = width / 2.0, ry = height / 2.0, cx = x + rx, cy = y + ry;
    double r = rx > ry ? rx : ry;
    double a1 = angle1 * k, span = angle2 * k;
    // An open arc ends a pixel and a half short, as GDI's ends where its
    // last whole point lies and leaves that point out.
    if (!full) span -= std::fmin(span, 1.5 / r);
    // Points about a pixel apart, turned from one to the next by a fixed
    // rotation; of three pixels in a row the middle one goes where the
    // outer two touch, so the arc is one pixel thin.
    int steps = (int)std::ceil(span * (r + 0.5)) + 1;
    if (steps > 1 << 20) steps = 1 << 20;
    double step = span / steps, cs = std::cos(step), sn = std::sin(step);
    double ux = std::cos(a1), uy = std::sin(a1);
    bool have_pending = false;
    int kept_x = INT32_MIN, kept_y = INT32_MIN, pend_x = 0, pend_y = 0;
    auto plot = [&](int px, int py) {
        if (t.inside(px, py)) t.put(px, py);
    };
    for (int i = 0; i <= steps; i++) {
        int px = round_px(cx + rx * ux), py = round_px(cy - ry * uy);
        double turned = ux * cs - uy * sn;
        uy = ux * sn + uy * cs;
        ux = turned;
        if (kept_x == INT32_MIN) {
            plot(px, py);
            kept_x = px;
            kept_y = py;
            continue;
        }
        if (have_pending ? (px == pend_x && py == pend_y) : (px == kept_x && py == kept_y)) continue;
        if (have_pending && std::abs(px - kept_x) <= 1 && std::abs(py - kept_y) <= 1) {
            pend_x = px;
            pend_y = py;
            continue;
        }
        if (have_pending) {
            plot(pend_x, pend_y);
            kept_x = pend_x;
            kept_y = pend_y;
        }
        pend_x = px;
        pend_y = py;
        have_pending = true;
    }
    if (have_pending) plot(pend_x, pend_y);
}

// A band that a figure's square misses (with a pixel to spare for
// rounding) has nothing of it to draw.
template <typename T>
void circle_in(const T& t, int x, int y, int d)
{
    if (y - 1 < t.row1 && y + d + 1 >= t.row0) circle(t, x, y, d);
}

template <typename T>
void arc_in(const T& t, int x, int y, int width, int height, int angle1, int angle2, bool full)
{
    if (y - 1 < t.row1 && y + height + 1 >= t.row0) arc(t, x, y, width, height, angle1, angle2, full);
}

// An arc as X gives it, its extent made counter-clockwise and at most a
// whole turn; false where there is nothing to draw.
struct ArcFigure {
    int angle1, angle2;
    bool full, circle;
};

bool arc_figure(int width, int height, int angle1, int angle2, ArcFigure* f)
{
    if (angle2 == 0 || width <= 0 || height <= 0) return false;
    if (angle2 < 0) {
        angle1 += angle2;
        angle2 = -angle2;
    }
    f->full = angle2 >= 360 * 64;
    if (f->full) angle2 = 360 * 64;
    f->angle1 = angle1;
    f->angle2 = angle2;
    f->circle = f->full && width == height;
    return true;
}

// ---- the queue of a frame and its band workers

enum { CMD_SEGMENTS, CMD_CIRCLE, CMD_ARC, CHUNK_WORDS = 1 << 17, RING = 4 };

struct Chunk {
    uint32_t* bits;
    int w, h;
    // Commands (kind, colour, then their values, each padded to a whole
    // number of four words): room for CHUNK_WORDS, made when first filled,
    // used words up to `used`.
    std::unique_ptr<int32_t[]> words;
    size_t used = 0;
};

// The segments of one command, x0 y0 x1 y1 each, drawn into the rows of t:
// those that miss the rows altogether are passed over here, where it costs
// least.
void segments(const Target& t, const int32_t* s, int n)
{
    for (int i = 0; i < n; i++, s += 4) {
        int y0 = s[1], y1 = s[3];
        if ((y0 < t.row0 && y1 < t.row0) || (y0 >= t.row1 && y1 >= t.row1)) continue;
        line(t, s[0], y0, s[2], y1);
    }
}

}  // namespace

// What a banded figure list hands its band's figures to.  A band draws them
// into a picture of a byte a pixel, 0 where no figure set the pixel, else
// the number of its colour in the band's own table: a quarter of the
// pixmap's bytes, for the picture a walk keeps from one frame to the next.
// The picture is laid over the pixmap at the end, and before that when a
// colour more than the table holds comes.
struct NTRasterSink {
    ByteTarget t;
    uint32_t* table;   // the colours of the numbers 1 to used
    int used;
    Target out;        // the pixmap's pixels of the band
    bool laid_early;
};

namespace {

// Lines of a major extent below LONGEST are stepped by k(i), the minor
// steps taken after i steps: k(i) = floor((2 minor i + major - tie) /
// (2 major)) (see line()), found for every i by a multiplication with the
// reciprocal of 2 major rather than by carrying the error term from step to
// step, so the steps do not wait for one another.  With n = 2 minor i +
// major - tie below 2^26 and 2 major below 2^14, r = ceil(2^40 / (2 major))
// gives floor(n r / 2^40) = floor(n / (2 major)) exactly: the excess of r
// over 2^40 / (2 major), times n, stays below 2^40 / (2 major).
enum { LONGEST = 1 << 12 };

const uint64_t* reciprocals()
{
    static const std::vector<uint64_t> r = [] {
        std::vector<uint64_t> v(LONGEST);
        for (uint64_t major = 1; major < LONGEST; major++) v[major] = ((1ull << 40) + 2 * major - 1) / (2 * major);
        return v;
    }();
    return r.data();
}

struct Steps {
    int major, minor, tie;
    bool x_major;
    int sx, sy;
};

Steps steps_of(int x0, int y0, int x1, int y1)
{
    Steps s;
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    s.sx = x1 < x0 ? -1 : 1;
    s.sy = y1 < y0 ? -1 : 1;
    s.x_major = dx >= dy;
    s.major = s.x_major ? dx : dy;
    s.minor = s.x_major ? dy : dx;
    s.tie = (s.x_major ? s.sy : s.sx) > 0 ? 1 : 0;
    return s;
}

// Steps first to last of a line whose pixels there lie inside the target,
// as line() steps it.
template <typename T>
void line_inside(const T& t, const uint64_t* recip, int x0, int y0, const Steps& s, int first, int last)
{
    const ptrdiff_t w = t.w;
    const ptrdiff_t step_major = s.x_major ? s.sx : s.sy * w, step_minor = s.x_major ? s.sy * w : s.sx;
    auto* p = t.bits + (ptrdiff_t)y0 * w + x0;
    const auto colour = t.colour;
    const uint64_t r = recip[s.major];
    const uint64_t add = 2 * (uint64_t)s.minor;
    uint64_t n = (uint64_t)(s.major - s.tie) + add * (uint64_t)first;
    int i = first;
    for (; i + 1 <= last; i += 2, n += 2 * add) {
        ptrdiff_t k0 = (ptrdiff_t)((n * r) >> 40), k1 = (ptrdiff_t)(((n + add) * r) >> 40);
        t.store(p + i * step_major + k0 * step_minor, colour);
        t.store(p + (i + 1) * step_major + k1 * step_minor, colour);
    }
    if (i <= last) t.store(p + i * step_major + (ptrdiff_t)((n * r) >> 40) * step_minor, colour);
}

// A pixel's address, or the spare pixel's where it is not to be set: chosen
// by masks, as a branch on the shapes of small segments is mispredicted.
template <typename Pixel>
inline Pixel* either(bool set, Pixel* pixel, Pixel* spare)
{
    uintptr_t m = -(uintptr_t)set;
    return (Pixel*)(((uintptr_t)pixel & m) | ((uintptr_t)spare & ~m));
}

// A line that leaves the target: its steps inside, as steps_inside finds
// them.
template <typename T>
void line_cut(const T& t, const uint64_t* recip, int x0, int y0, const Steps& s)
{
    int64_t first, last;
    const int sm = s.x_major ? s.sx : s.sy, sn = s.x_major ? s.sy : s.sx;
    if (steps_inside(t, s.x_major, x0, y0, sm, sn, s.major, s.minor, s.tie, &first, &last))
        line_inside(t, recip, x0, y0, s, (int)first, (int)last);
}

}  // namespace

namespace {

// The pixels of every segment of a major extent of 1 to SHORT_MOST inside
// a target of width w, as line() steps them: offsets from the first pixel,
// by (dx, dy), padded with the last pixel to SHORT_MOST (setting a pixel of
// the segment twice changes nothing).  Segments of up to SHORT_FEW steps
// keep theirs in the first SHORT_FEW.  One table a frame's width, made by
// the caller before the bands draw.
enum { SHORT_MOST = 8, SHORT_FEW = 4, SHORT_SIDE = 2 * SHORT_MOST + 1 };

enum { SHORT_NONE = SHORT_SIDE * SHORT_SIDE };   // every pixel the first: of a segment not drawn from the table

struct ShortSteps {
    int w = -1;
    int32_t off[SHORT_NONE + 1][SHORT_MOST];
};

ShortSteps short_steps;

void make_short_steps(int w)
{
    ShortSteps& t = short_steps;
    if (t.w == w) return;
    const uint64_t* recip = reciprocals();
    std::fill(t.off[SHORT_NONE], t.off[SHORT_NONE] + SHORT_MOST, 0);
    for (int dy = -SHORT_MOST; dy <= SHORT_MOST; dy++)
        for (int dx = -SHORT_MOST; dx <= SHORT_MOST; dx++) {
            int32_t* off = t.off[(dy + SHORT_MOST) * SHORT_SIDE + dx + SHORT_MOST];
            std::fill(off, off + SHORT_MOST, 0);
            Steps st = steps_of(0, 0, dx, dy);
            uint64_t n = (uint64_t)(st.major - st.tie);
            for (int i = 0; i < st.major; i++, n += 2 * (uint64_t)st.minor) {
                int k = (int)((n * recip[st.major]) >> 40);
                int x = st.x_major ? i * st.sx : k * st.sx, y = st.x_major ? k * st.sy : i * st.sy;
                std::fill(off + i, off + SHORT_MOST, y * w + x);
            }
        }
    t.w = w;
}

}  // namespace

namespace {

// Most segments of small texts and arcs are a few pixels long: those that
// lie inside the target are drawn without a branch from the table of
// short steps, the others gathered and drawn after them (the segments of
// one call share their colour, so their order does not change the pixels).
// `at(i, v)` gives segment i as x0 y0 x1 y1.
template <typename T, typename At>
void target_segments(const T& t, int n, At at)
{
    using Pixel = typename std::remove_reference<decltype(*t.bits)>::type;
    const unsigned w = (unsigned)t.w, rows = (unsigned)(t.row1 - t.row0);
    Pixel* const bits = t.bits;
    Pixel spare[1] = {};
    const uint64_t* recip = reciprocals();
    const ShortSteps& table = short_steps;
    enum { GATHER = 256 };
    uint16_t longer[GATHER], middle[GATHER];
    for (int done = 0; done < n; done += GATHER) {
        const int k = std::min<int>(GATHER, n - done);
        int m = 0, mid = 0;
        for (int i = 0; i < k; i++) {
            int v[4];
            const Pixel colour = at(done + i, v);
            int x0 = v[0], y0 = v[1], x1 = v[2], y1 = v[3], dx = x1 - x0, dy = y1 - y0;
            int major = std::max(std::abs(dx), std::abs(dy));
            bool inside = ((unsigned)x0 < w) & ((unsigned)x1 < w) & ((unsigned)(y0 - t.row0) < rows) &
                          ((unsigned)(y1 - t.row0) < rows);
            bool few = inside & ((unsigned)(major - 1) < SHORT_FEW);
            bool most = inside & ((unsigned)(major - SHORT_FEW - 1) < SHORT_MOST - SHORT_FEW);
            // Chosen by masks: a branch on the shape is mispredicted.
            const int shape = (dy + SHORT_MOST) * SHORT_SIDE + dx + SHORT_MOST, f = -(int)few;
            const int32_t* off = table.off[(shape & f) | (SHORT_NONE & ~f)];
            Pixel* p = either(few, bits + (size_t)(y0 * (int)w + x0), spare);
            t.template store_all<SHORT_FEW>(p, off, colour);
            middle[mid] = (uint16_t)i;
            mid += most;
            longer[m] = (uint16_t)i;
            m += (!inside & (major > 0)) | (major > SHORT_MOST);
        }
        for (int j = 0; j < mid; j++) {
            int v[4];
            const Pixel colour = at(done + middle[j], v);
            const int32_t* off = table.off[(v[3] - v[1] + SHORT_MOST) * SHORT_SIDE + v[2] - v[0] + SHORT_MOST];
            Pixel* p = bits + (size_t)(v[1] * (int)w + v[0]);
            t.template store_all<SHORT_MOST>(p, off, colour);
        }
        for (int j = 0; j < m; j++) {
            int v[4];
            T one = t;   // in the segment's colour or stamp
            one.colour = at(done + longer[j], v);
            int x0 = v[0], y0 = v[1], x1 = v[2], y1 = v[3];
            if ((y0 < t.row0 && y1 < t.row0) || (y0 >= t.row1 && y1 >= t.row1)) continue;
            Steps st = steps_of(x0, y0, x1, y1);
            if (st.major >= LONGEST)
                line(one, x0, y0, x1, y1);
            else if ((unsigned)x0 < w && (unsigned)x1 < w && (unsigned)(y0 - t.row0) < rows &&
                     (unsigned)(y1 - t.row0) < rows)
                line_inside(one, recip, x0, y0, st, 0, st.major - 1);
            else if ((unsigned)x0 < w && (unsigned)x1 < w && !st.x_major) {
                // Steps down the rows: the band's rows give its steps.
                int first = st.sy > 0 ? t.row0 - y0 : y0 - (t.row1 - 1);
                int last = st.sy > 0 ? t.row1 - 1 - y0 : y0 - t.row0;
                line_inside(one, recip, x0, y0, st, std::max(first, 0), std::min(last, st.major - 1));
            } else {
                line_cut(one, recip, x0, y0, st);
            }
        }
    }
}

}  // namespace

void NTRasterSinkSegments16(NTRasterSink* sink, const int16_t* s, int n)
{
    const uint8_t colour = sink->t.colour;
    target_segments(sink->t, n, [s, colour](int i, int* v) {
        const int16_t* g = s + 4 * (size_t)i;
        v[0] = g[0], v[1] = g[1], v[2] = g[2], v[3] = g[3];
        return colour;
    });
}

void NTRasterSinkShortSegments(NTRasterSink* sink, const uint32_t* s, int n)
{
    const uint8_t colour = sink->t.colour;
    target_segments(sink->t, n, [s, colour](int i, int* v) {
        uint32_t g = s[i];
        v[0] = (int)(g & 0xFFF);
        v[1] = (int)(g >> 12 & 0xFFF);
        v[2] = v[0] + (int)(g >> 24 & 15) - 8;
        v[3] = v[1] + (int)(g >> 28) - 8;
        return colour;
    });
}

namespace {

StampTarget stamp_target(const NTRasterSink* sink, uint32_t* stamps)
{
    const ByteTarget& b = sink->t;
    return {stamps, b.w, b.h, b.row0, b.row1, 0};
}

}  // namespace

void NTRasterStampSegments(NTRasterSink* sink, uint32_t* stamps, const NTRasterStamped* s, int n)
{
    target_segments(stamp_target(sink, stamps), n, [s](int i, int* v) {
        const NTRasterStamped& g = s[i];
        v[0] = g.x0, v[1] = g.y0, v[2] = g.x1, v[3] = g.y1;
        return g.stamp;
    });
}

void NTRasterStampArc(NTRasterSink* sink, uint32_t* stamps, int x, int y, int width, int height, int angle1,
                      int angle2, uint32_t stamp)
{
    ArcFigure f;
    if (!arc_figure(width, height, angle1, angle2, &f)) return;
    StampTarget t = stamp_target(sink, stamps);
    t.colour = stamp;
    if (f.circle) circle_in(t, x, y, width);
    else arc_in(t, x, y, width, height, f.angle1, f.angle2, f.full);
}

void NTRasterLayStamps(NTRasterSink* sink, const uint32_t* stamps, const uint32_t* colours)
{
    uint8_t number[16];
    for (int c = 0; c < 16; c++) {
        NTRasterSinkColour(sink, colours[c]);
        number[c] = sink->t.colour;
    }
    const ByteTarget& b = sink->t;
    const size_t from = (size_t)b.row0 * (size_t)b.w, to = (size_t)b.row1 * (size_t)b.w;
    for (size_t i = from; i < to; i++)
        if (stamps[i]) b.bits[i] = number[stamps[i] & 15];
}

namespace {

void run_chunk(const Chunk& c, int row0, int row1)
{
    Target t = {c.bits, c.w, c.h, row0, row1, 0};
    const int32_t* p = c.words.get();
    const int32_t* end = p + c.used;
    while (p < end) {
        int kind = p[0];
        t.colour = (uint32_t)p[1];
        if (kind == CMD_SEGMENTS) {
            segments(t, p + 4, p[2]);
            p += 4 + 4 * p[2];
        } else if (kind == CMD_CIRCLE) {
            circle_in(t, p[2], p[3], p[4]);
            p += 8;
        } else {
            arc_in(t, p[2], p[3], p[4], p[5], p[6], p[7], p[8] != 0);
            p += 12;
        }
    }
}

// n segments of four words into a chunk.  The chunk is read next by the
// band workers on other cores, so the words go past this core's cache:
// writing them there first would cost more than the copy itself.  Commands
// are whole multiples of four words, so a chunk's segments lie on 16 bytes.
void copy_segments(int32_t* to, const int32_t* from, int n)
{
    if (((uintptr_t)to & 15) != 0) {
        std::copy(from, from + 4 * n, to);
        return;
    }
    for (int i = 0; i < n; i++)
        _mm_stream_si128((__m128i*)(to + 4 * i), _mm_loadu_si128((const __m128i*)(from + 4 * i)));
}

// The time from its making to its end is added to nt_raster_wait_s.
struct Waiting {
    LARGE_INTEGER t0;
    Waiting() { QueryPerformanceCounter(&t0); }
    ~Waiting()
    {
        LARGE_INTEGER t1, f;
        QueryPerformanceCounter(&t1);
        QueryPerformanceFrequency(&f);
        nt_raster_wait_s += (double)(t1.QuadPart - t0.QuadPart) / (double)f.QuadPart;
    }
};

class Bands {
public:
    ~Bands()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        work_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    // Workers started on first use, one a core the process may run on but
    // one, which stays the program's own (the program feeds the workers
    // and is slowed most by sharing a core); at most eight, none on a
    // machine of one or two cores.
    bool start()
    {
        if (started_) return !threads_.empty();
        started_ = true;
        unsigned n = std::thread::hardware_concurrency();
        if (n <= 2) return false;
        n = std::min(n - 1, 8u);
        next_.assign(n, 0);
        for (unsigned i = 0; i < n; i++) threads_.emplace_back([this, i] { work(i); });
        return true;
    }
    // The chunk given up to the workers, its words swapped for the empty
    // ones of a finished chunk.
    void submit(Chunk& c)
    {
        _mm_sfence();   // the streamed words are in memory before a worker looks
        std::unique_lock<std::mutex> l(m_);
        if (submitted_ - completed() >= RING) {
            Waiting timed;
            done_.wait(l, [&] { return submitted_ - completed() < RING; });
        }
        Chunk& slot = ring_[submitted_ % RING];
        slot.bits = c.bits;
        slot.w = c.w;
        slot.h = c.h;
        slot.words.swap(c.words);
        slot.used = c.used;
        c.used = 0;
        submitted_++;
        l.unlock();
        work_.notify_all();
    }
    int count() const { return (int)threads_.size(); }
    // Jobs 0 to count - 1 of job, taken one by one by the workers and the
    // caller, done on return.
    void run_jobs(int count, void (*job)(void*, int), void* ctx)
    {
        {
            std::lock_guard<std::mutex> l(m_);
            job_ = job;
            job_ctx_ = ctx;
            job_left_ = count;
            job_round_++;
            // Published last, the count and the first job in one word: a
            // worker late for the round before takes a job only of this
            // one, and only one this round has.
            job_next_ = (uint64_t)(uint32_t)count << 32;
        }
        work_.notify_all();
        take_jobs();
        std::unique_lock<std::mutex> l(m_, std::defer_lock);
        if (job_left_ > 0) {
            Waiting timed;
            for (int k = 0; k < LOOKS && job_left_ > 0; k++) _mm_pause();
            l.lock();
            done_.wait(l, [&] { return job_left_ == 0; });
        } else {
            l.lock();
        }
        job_ = nullptr;
    }
    void wait_all()
    {
        std::unique_lock<std::mutex> l(m_);
        if (completed() == submitted_) return;
        Waiting timed;
        done_.wait(l, [&] { return completed() == submitted_; });
    }

private:
    uint64_t completed() const
    {
        uint64_t c = submitted_;
        for (uint64_t n : next_) c = std::min(c, n);
        return c;
    }
    // The jobs of the round that are left, taken one by one: job_next_
    // holds the round's count in its high half and the next job in its low.
    // The jobs one worker takes are of one round (the round cannot end
    // while one of them is not counted done).
    void take_jobs()
    {
        int done = 0;
        uint64_t v = job_next_.load();
        while ((uint32_t)v < (uint32_t)(v >> 32)) {
            if (!job_next_.compare_exchange_weak(v, v + 1)) continue;
            job_(job_ctx_, (int)(uint32_t)v);
            done++;
            v = job_next_.load();
        }
        if (done && (job_left_ -= done) == 0) {
            std::lock_guard<std::mutex> l(m_);
            done_.notify_all();
        }
    }
    // Rounds of jobs come one after another while a frame is drawn, a
    // fraction of a millisecond apart, and waking a thread that sleeps takes
    // about as long (longer on a busy machine): a worker, and the caller
    // waiting for the workers to end, looks again and again for about a
    // millisecond (LOOKS pauses) before it sleeps.
    enum { LOOKS = 1 << 15 };
    void look_a_while(unsigned band, uint64_t round) const
    {
        for (int k = 0; k < LOOKS && job_round_ == round && next_[band] >= submitted_; k++) _mm_pause();
    }
    void work(unsigned band)
    {
        uint64_t round = 0;
        for (;;) {
            look_a_while(band, round);
            std::unique_lock<std::mutex> l(m_);
            work_.wait(l, [&] { return stop_ || next_[band] < submitted_ || (job_ && job_round_ != round); });
            if (job_ && job_round_ != round) {
                round = job_round_;
                l.unlock();
                take_jobs();
                continue;
            }
            if (next_[band] >= submitted_) return;
            const Chunk& c = ring_[next_[band] % RING];
            l.unlock();
            int n = (int)next_.size();
            run_chunk(c, (int)((int64_t)c.h * band / n), (int)((int64_t)c.h * (band + 1) / n));
            l.lock();
            next_[band]++;
            l.unlock();
            done_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable work_, done_;
    std::vector<std::thread> threads_;
    std::vector<uint64_t> next_;   // per worker: the next chunk to draw
    Chunk ring_[RING];
    std::atomic<uint64_t> submitted_{0};
    bool started_ = false, stop_ = false;
    void (*job_)(void*, int) = nullptr;
    void* job_ctx_ = nullptr;
    std::atomic<uint64_t> job_round_{0}, job_next_{0};
    std::atomic<int> job_left_{0};
};

Bands& bands()
{
    static Bands b;
    return b;
}

// The open frame: its pixmap and the chunk being filled.
XDrawableRec* frame_of;
Chunk filling;

void flush_frame()
{
    if (filling.used) bands().submit(filling);
    bands().wait_all();
}

// Room for a command of n words in the chunk being filled (submitted when
// full); the words to fill, or null outside a frame.
int32_t* queue(XDrawableRec* d, size_t n)
{
    if (d != frame_of) return nullptr;
    if (filling.used + n > CHUNK_WORDS && filling.used) {
        bands().submit(filling);
        filling.bits = d->bits;
        filling.w = d->bits_width;
        filling.h = d->bits_height;
    }
    if (!filling.words) filling.words.reset(new int32_t[CHUNK_WORDS]);
    size_t at = filling.used;
    filling.used += n;
    return filling.words.get() + at;
}

Target whole(const XDrawableRec* d, uint32_t colour)
{
    return {d->bits, d->bits_width, d->bits_height, 0, d->bits_height, colour};
}

}  // namespace

void x_raster_sync(XDrawableRec* d)
{
    if (d && d == frame_of) flush_frame();
}

void NTRasterBegin(XDrawableRec* d)
{
    if (frame_of) NTRasterEnd(frame_of);
    if (!d || !d->bits || !bands().start()) return;
    GdiFlush();
    frame_of = d;
    filling.bits = d->bits;
    filling.w = d->bits_width;
    filling.h = d->bits_height;
}

int NTRasterInFrame(const XDrawableRec* d) { return nt_raster_lines && d && d == frame_of; }

void NTRasterEnd(XDrawableRec* d)
{
    if (!d || d != frame_of) return;
    flush_frame();
    frame_of = nullptr;
}

int NTRasterSegments(XDrawableRec* d, XGcRec* gc, const int32_t* segments, int count)
{
    if (!takes(d, gc)) return 0;
    uint32_t colour = raster_colour(d, gc);
    if (d == frame_of) {
        // In pieces that fit a chunk.
        const int most = (CHUNK_WORDS - 4) / 4;
        for (int done = 0; done < count; done += most) {
            int n = std::min(count - done, most);
            int32_t* w = queue(d, 4 + 4 * (size_t)n);
            w[0] = CMD_SEGMENTS;
            w[1] = (int32_t)colour;
            w[2] = n;   // w[3] is left free: the segments start on 16 bytes
            copy_segments(w + 4, segments + 4 * done, n);
        }
        return 1;
    }
    GdiFlush();   // what GDI drew before lies under these pixels
    Target t = whole(d, colour);
    for (int i = 0; i < count; i++, segments += 4) line(t, segments[0], segments[1], segments[2], segments[3]);
    return 1;
}

int NTRasterArc(XDrawableRec* d, XGcRec* gc, int x, int y, int width, int height, int angle1, int angle2)
{
    ArcFigure f;
    if (!takes(d, gc) || !arc_figure(width, height, angle1, angle2, &f)) return 0;
    uint32_t colour = raster_colour(d, gc);
    if (d == frame_of) {
        int32_t* w = queue(d, f.circle ? 8 : 12);
        w[0] = f.circle ? CMD_CIRCLE : CMD_ARC;
        w[1] = (int32_t)colour;
        const int32_t v[7] = {x, y, width, height, f.angle1, f.angle2, f.full};
        if (f.circle) w[2] = x, w[3] = y, w[4] = width;
        else std::copy(v, v + 7, w + 2);
        return 1;
    }
    GdiFlush();
    Target t = whole(d, colour);
    if (f.circle) circle(t, x, y, width);
    else arc(t, x, y, width, height, f.angle1, f.angle2, f.full);
    return 1;
}

int NTRasterBands(XDrawableRec* d, XGcRec* gc, int* width, int* height)
{
    if (!d || d != frame_of || !takes(d, gc)) return 0;
    *width = d->bits_width;
    *height = d->bits_height;
    // The caller draws a band of its own beside the workers.
    return bands().count() + 1;
}

uint32_t NTRasterColour(XDrawableRec* d, XGcRec* gc) { return raster_colour(d, gc); }

// A picture of what bands drew, kept from one frame to the next: a byte a
// pixel and a table of colours a band, as the bands' sinks drew them (see
// NTRasterSink).
struct NTRasterPicture {
    std::vector<uint8_t> px;
    std::vector<uint32_t> tables;   // 256 a band
    std::vector<uint8_t> laid_early;
    int w = 0, h = 0, bands = 0;
    bool whole = false;             // holds every pixel its bands drew
};

namespace {

struct BandJobs {
    Target t;
    int bands;
    NTRasterBandFn fn;
    const void* ctx;
    NTRasterPicture* into;
    const NTRasterPicture* laid;
};

// The rows of a band of a picture laid over the target's.
void lay_rows(const uint8_t* px, const uint32_t* table, const Target& t)
{
    const size_t from = (size_t)t.row0 * (size_t)t.w, to = (size_t)t.row1 * (size_t)t.w;
    for (size_t i = from; i < to; i++)
        if (px[i]) t.bits[i] = table[px[i]];
}

// A sink's band laid over the pixmap, and its table and pixels emptied.
void lay_early(NTRasterSink* sink)
{
    const ByteTarget& b = sink->t;
    lay_rows(b.bits, sink->table, sink->out);
    std::fill(b.bits + (size_t)b.row0 * (size_t)b.w, b.bits + (size_t)b.row1 * (size_t)b.w, 0);
    sink->used = 0;
    sink->laid_early = true;
}

void band_job(void* ctx, int band)
{
    const BandJobs& j = *static_cast<const BandJobs*>(ctx);
    Target t = j.t;
    t.row0 = (int)((int64_t)t.h * band / j.bands);
    t.row1 = (int)((int64_t)t.h * (band + 1) / j.bands);
    if (j.laid) {
        lay_rows(j.laid->px.data(), j.laid->tables.data() + 256 * (size_t)band, t);
        return;
    }
    NTRasterPicture& p = *j.into;
    NTRasterSink sink = {{p.px.data(), t.w, t.h, t.row0, t.row1, 0}, p.tables.data() + 256 * (size_t)band, 0, t,
                         false};
    std::fill(sink.t.bits + (size_t)t.row0 * (size_t)t.w, sink.t.bits + (size_t)t.row1 * (size_t)t.w, 0);
    NTRasterSinkColour(&sink, t.colour);
    j.fn(j.ctx, band, &sink);
    lay_rows(sink.t.bits, sink.table, t);
    p.laid_early[(size_t)band] = sink.laid_early;
}

// The picture of a frame drawn without one kept.
NTRasterPicture scratch;

}  // namespace

NTRasterPicture* NTRasterPictureNew() { return new NTRasterPicture; }
void NTRasterPictureFree(NTRasterPicture* p) { delete p; }

int NTRasterDrawBands(XDrawableRec* d, XGcRec* gc, int count, NTRasterBandFn fn, const void* ctx, NTRasterPicture* into)
{
    if (!d || d != frame_of || !takes(d, gc) || count < 1) return 0;
    flush_frame();
    NTRasterPicture* p = into ? into : &scratch;
    p->w = d->bits_width;
    p->h = d->bits_height;
    p->bands = count;
    p->px.resize((size_t)p->w * (size_t)p->h);
    p->tables.resize(256 * (size_t)count);
    p->laid_early.assign((size_t)count, 0);
    make_short_steps(d->bits_width);
    BandJobs j = {whole(d, raster_colour(d, gc)), count, fn, ctx, p, nullptr};
    bands().run_jobs(count, band_job, &j);
    p->whole = std::find(p->laid_early.begin(), p->laid_early.end(), 1) == p->laid_early.end();
    return 1;
}

int NTRasterLayPicture(XDrawableRec* d, XGcRec* gc, int count, const NTRasterPicture* p)
{
    if (!d || d != frame_of || !takes(d, gc) || count < 1 || !p || !p->whole || p->w != d->bits_width ||
        p->h != d->bits_height)
        return 0;
    flush_frame();
    // In the picture's own bands, whose tables its pixels number.
    BandJobs j = {whole(d, 0), p->bands, nullptr, nullptr, nullptr, p};
    bands().run_jobs(p->bands, band_job, &j);
    return 1;
}

void NTRasterSinkColour(NTRasterSink* sink, uint32_t colour)
{
    int k = 1;
    while (k <= sink->used && sink->table[k] != colour) k++;
    if (k > sink->used) {
        if (sink->used == 255) lay_early(sink), k = 1;
        sink->table[k] = colour;
        sink->used = k;
    }
    sink->t.colour = (uint8_t)k;
}

void NTRasterSinkArc(NTRasterSink* sink, int x, int y, int width, int height, int angle1, int angle2)
{
    ArcFigure f;
    if (!arc_figure(width, height, angle1, angle2, &f)) return;
    if (f.circle) circle_in(sink->t, x, y, width);
    else arc_in(sink->t, x, y, width, height, f.angle1, f.angle2, f.full);
}

void NTRasterJobs(int count, void (*job)(void* ctx, int index), void* ctx)
{
    if (count <= 0) return;
    if (!bands().start()) {
        for (int i = 0; i < count; i++) job(ctx, i);
        return;
    }
    bands().run_jobs(count, job, ctx);
}
