/*
 * Carries a conversion from the bytes of the input file to the drawing or block file at the end.
 * conv_begin comes first, since it starts the entity store and loads the settings; the storing
 * functions then mostly fill one shared record, work, and hand it to ent_add, and conv_write saves
 * the result. That shared record and the global store tie storing to one thread at a time. The
 * optional helper thread only prepares memory and passes it over under a mutex. The spline
 * functions store nothing: they return point lists.
 */
#include "converters/convert_out.h"

#include <windows.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "annotate/hatch/hatch_fill.h"
#include "core/con_reader.h"
#include "core/sys_paths.h"
#include "files/commands/file_cmds.h"
#include "files/formats/dwb_block.h"
#include "files/formats/dwb_file.h"
#include "model2d/ent_draw.h"
#include "model2d/blk_store.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/view_map.h"

namespace {

void to_stderr(const char* text) { std::fprintf(stderr, "%s\n", text); }

// A dot counts only behind the last separator: "dir/x.dxf" gives 5, while "a.b/c" has no extension
// and gives npos.
size_t extension_at(const std::string& s)
{
    size_t dot = s.find_last_of('.');
    size_t sep = s.find_last_of("\\/");
    return dot != std::string::npos && (sep == std::string::npos || dot > sep) ? dot : std::string::npos;
}

}  // namespace

ConvInput::~ConvInput()
{
    // mapping_ is set only together with a view, so it tells whether data_ is a view to unmap or
    // points at memory that needs no release here.
    if (mapping_) {
        UnmapViewOfFile(data_);
        CloseHandle(mapping_);
    }
    if (file_) CloseHandle(file_);
}

bool ConvInput::open(const std::string& path)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    // Kept at once, so that the destructor closes the file after any of the failure returns below.
    file_ = f;
    LARGE_INTEGER n;
    if (!GetFileSizeEx(f, &n) || n.QuadPart < 0) return false;
    size_ = (size_t)n.QuadPart;
    // Windows cannot map a file of no bytes. It still counts as read, with data_ left at the empty
    // string.
    if (size_ == 0) return true;
    if (HANDLE m = CreateFileMappingA(f, nullptr, PAGE_READONLY, 0, 0, nullptr)) {
        if (const void* at = MapViewOfFile(m, FILE_MAP_READ, 0, 0, 0)) {
            mapping_ = m;
            data_ = (const char*)at;
            return true;
        }
        CloseHandle(m);
    }
    // No room for the view: the bytes read into memory of our own.
    read_.resize(size_);
    size_t got = 0;
    while (got < size_) {
        // ReadFile counts in 32 bits, hence pieces of at most 1 GiB: a file of 2.5 GiB takes at
        // least three. A read of 0 bytes before the full size means the file became shorter, and
        // fails instead of looping forever.
        DWORD part = size_ - got > (1u << 30) ? (1u << 30) : (DWORD)(size_ - got), read = 0;
        if (!ReadFile(f, read_.data() + got, part, &read, nullptr) || read == 0) return false;
        got += read;
    }
    data_ = read_.data();
    return true;
}

namespace {

std::string report_path = "err";

}  // namespace

void conv_report_to(const std::string& path)
{
    if (!path.empty()) report_path = path;
}

void conv_report(const std::string& text)
{
    if (FILE* f = std::fopen(report_path.c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    std::fputs(text.c_str(), stderr);
}

namespace {

// Whether the drawing has settings of a unit: without a default drawing
// they are all 0 and no unit's.
bool settings_of_a_unit = false;

}  // namespace

void conv_begin()
{
    // Removes the report of an earlier run. A path given to conv_report_to has to be set before
    // this call, or the file deleted is the default one.
    DeleteFileA(report_path.c_str());
    ent_store_start();
    file_formats_host.message = to_stderr;
    sys_go_on = 1;
    sys_find_install();
    // The settings of a new drawing and the hatch patterns are read where
    // the installation keeps them: a configuration folder of the current
    // directory would get copies of them written into it.
    if (sys_lib_dir[0]) {
        char cfg[SYS_DIR_SIZE];
        int n = std::snprintf(cfg, sizeof cfg, "%s%s%s", sys_lib_dir, con_cfg_subdir, sys_dir_sep);
        // snprintf returns the length it needed, so a result of sizeof cfg or more means a cut
        // path, which is treated as a missing folder.
        DWORD a = n > 0 && n < (int)sizeof cfg ? GetFileAttributesA(cfg) : INVALID_FILE_ATTRIBUTES;
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) std::memcpy(sys_config_dir, cfg, n + 1);
    }
    settings_of_a_unit = file_read_defaults() != -1;
    if (!settings_of_a_unit) drw_values[1] = 1;
    lev_reset();
}

void conv_set_units(int millimetres)
{
    // The conversion is given the old unit, so the header changes only afterwards. A second call
    // with the same unit converts nothing, because the header already matches.
    if (settings_of_a_unit && drw_header[DRW_HDR_UNITS] != millimetres) file_convert_settings(drw_header[DRW_HDR_UNITS]);
    drw_header[DRW_HDR_UNITS] = millimetres;
}

namespace {

// The first touch of a page costs the system's fault and its zeroing: the
// slabs' pages are touched here, a few slabs ahead of the store.
struct SlabsAhead {
    enum { AHEAD = 16 };
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<void*> ready;
    bool stop = false;

    // The lock is dropped around malloc and memset so that take() does not wait for the page
    // touching. A stop set meanwhile is noticed at the next wait, after one last slab has been
    // queued; conv_store_ahead frees it.
    void run()
    {
        size_t bytes = ent_slab_bytes();
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stop || ready.size() < AHEAD; });
            if (stop) return;
            lock.unlock();
            void* slab = std::malloc(bytes);
            if (slab) std::memset(slab, 0, bytes);
            lock.lock();
            if (!slab) return;   // the store asks malloc itself, and says so if it fails too
            ready.push_back(slab);
        }
    }
    // Does not wait for a slab: an empty queue gives null at once. A slab handed out belongs to
    // the caller, and the notify lets the thread refill the queue to AHEAD.
    void* take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (ready.empty()) return nullptr;
        void* slab = ready.front();
        ready.pop_front();
        changed.notify_all();
        return slab;
    }
};

SlabsAhead* slabs_ahead;

}  // namespace

void conv_store_ahead(int on)
{
    if (on && !slabs_ahead) {
        slabs_ahead = new SlabsAhead;
        // The thread reads the global pointer, so the object has to be in place before the thread
        // starts.
        slabs_ahead->thread = std::thread([] { slabs_ahead->run(); });
        ent_slab_source = [] { return slabs_ahead->take(); };
    } else if (!on && slabs_ahead) {
        // The order matters: the store must stop asking before the object goes, and the thread
        // must be joined before the queue is emptied, as it may still add a slab. Slabs already
        // taken are not touched here.
        ent_slab_source = nullptr;
        {
            std::lock_guard<std::mutex> lock(slabs_ahead->mutex);
            slabs_ahead->stop = true;
            slabs_ahead->changed.notify_all();
        }
        slabs_ahead->thread.join();
        for (void* slab : slabs_ahead->ready) std::free(slab);
        delete slabs_ahead;
        slabs_ahead = nullptr;
    }
}

void* conv_room_ahead() { return slabs_ahead ? slabs_ahead->take() : nullptr; }

size_t conv_room_bytes() { return ent_slab_bytes(); }

int conv_write(const std::string& output, int block_file)
{
    if (!block_file) return dwb_write(0, output.c_str(), 0, 0);
    // The block file is written from the selection, so every entity is selected first, from the
    // tail along the newer links.
    for (EntityNode* n = ent_list_tail; n; n = n->newer) ent_select_toggle(0, n, 0);
    return file_block_write(0, output.c_str(), 0, 0);
}

int conv_has_extension(const std::string& name, const char* ext)
{
    size_t at = extension_at(name);
    // The comparison starts at the dot, so ext has to include it: ".dxf" matches "PLAN.DXF", "dxf"
    // matches nothing.
    return at != std::string::npos && _stricmp(name.c_str() + at, ext) == 0;
}

std::string conv_strip_extension(const std::string& name)
{
    size_t at = extension_at(name);
    return at == std::string::npos ? name : name.substr(0, at);
}

namespace {

enum { LINE_POINTS_MAX = 255, TEXT_LINE_MAX = 200 };

EntityRecord work;

void put_head(const ConvHead& h, int type)
{
    // Clears only what lies before ints. The arrays keep the values of the previous record, so
    // each storing function must set its counts and every slot those counts cover.
    std::memset(&work, 0, offsetof(EntityRecord, ints));
    work.type = (int16_t)(type | h.bits);
    work.colour = (int16_t)h.colour;
    work.line_type = (int16_t)h.line_type;
    work.level = (int16_t)h.level;
}

long store() { return ent_add(0, 0, &work) >= 0 ? 1 : 0; }

}  // namespace

double conv_norm_deg(double a)
{
    // fmod keeps the sign of its argument, hence the added turn: -30 gives 330, 750 gives 30.
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}

long conv_store_lines(const ConvHead& h, const double* pts, size_t n)
{
    long stored = 0;
    // The step is one less than a full run, so the last point of a run is also the first of the
    // next. 300 points give one record of points 0 to 253 plus 254, and one of the 46 points from
    // 254 on. Fewer than two points store nothing.
    for (size_t from = 0; from + 1 < n; from += LINE_POINTS_MAX - 1) {
        size_t count = n - from < (size_t)LINE_POINTS_MAX ? n - from : (size_t)LINE_POINTS_MAX;
        put_head(h, ENT_LINE);
        work.n_ints = 2;
        work.ints[0] = (int16_t)count;
        work.ints[1] = count > 2 ? 2 : 0;   // a polyline of double points; a line alone
        work.n_reals = (int16_t)(2 * count);
        std::memcpy(work.reals, pts + 2 * from, 2 * count * sizeof(double));
        stored += store();
    }
    return stored;
}

long conv_store_arc(const ConvHead& h, double cx, double cy, double r, double a0, double a1)
{
    put_head(h, ENT_ARC);
    work.n_reals = 5;
    work.reals[0] = cx, work.reals[1] = cy, work.reals[2] = r;
    if (a1 - a0 >= 360 - 1e-9) {
        work.reals[3] = 0, work.reals[4] = 360;
    } else {
        // The end angle is stored as start plus span and may pass 360: 350 to 10 becomes 350 to
        // 370. Equal angles give span 0, which is taken as a full circle.
        double span = conv_norm_deg(a1 - a0);
        if (span == 0) span = 360;
        work.reals[3] = conv_norm_deg(a0);
        work.reals[4] = work.reals[3] + span;
    }
    return store();
}

long conv_store_hatch(const ConvHead& h, const double* pts, size_t n)
{
    // As many segments as the program's own hatch records hold: the store
    // takes fewer than ENT_MAX_REALS reals a record.
    const size_t per = HATCH_RECORD_POINTS / 2;
    long stored = 0;
    for (size_t from = 0; from < n; from += per) {
        size_t count = n - from < per ? n - from : per;
        put_head(h, ENT_HATCH);
        work.n_ints = 1;
        // Counted in points, two a segment, with four reals a segment: 10 segments give 20 and 40.
        // The segments are separate, so records share no ends.
        work.ints[0] = (int16_t)(2 * count);
        work.n_reals = (int16_t)(4 * count);
        std::memcpy(work.reals, pts + 4 * from, 4 * count * sizeof(double));
        stored += store();
    }
    return stored;
}

long conv_store_point(const ConvHead& h, double x, double y)
{
    put_head(h, ENT_POINT);
    work.n_reals = 2;
    work.reals[0] = x, work.reals[1] = y;
    return store();
}

namespace {

// The text record of lines in work: its count of lines kept (0 none).
size_t put_text(const ConvHead& h, int type, const std::string* lines, const double* bases, size_t n,
                double height, double angle, double slant, double width, double pitch)
{
    // Written as a negation so that a height that is not a number is refused as well.
    if (n == 0 || !(height > 0)) return 0;
    put_head(h, type);
    size_t bytes = 0, kept = 0;
    // Line i fills reals 7 + 2i and 8 + 2i, so the bound keeps the final count of reals below
    // ENT_MAX_REALS.
    for (size_t i = 0; i < n && 9 + 2 * i < ENT_MAX_REALS; i++) {
        std::string l = lines[i].substr(0, TEXT_LINE_MAX);
        // The first line that does not fit ends the text; later ones are dropped even if shorter.
        // Each line is kept with its null: "AB" and "C" take 5 bytes.
        if (bytes + l.size() + 1 > ENT_MAX_TEXT - 1) break;
        std::memcpy(work.text + bytes, l.c_str(), l.size() + 1);
        bytes += l.size() + 1;
        work.reals[7 + 2 * i] = bases[2 * i];
        work.reals[8 + 2 * i] = bases[2 * i + 1];
        kept++;
    }
    if (kept == 0) return 0;
    work.n_ints = 5;
    work.ints[0] = 3;   // the reference point at the left end of the last base line
    work.ints[1] = (int16_t)kept;
    work.ints[2] = (int16_t)bytes;
    work.ints[3] = (int16_t)h.font;
    work.ints[4] = -1;
    work.n_text = (int16_t)bytes;
    work.n_reals = (int16_t)(7 + 2 * kept);
    // Taken from the last line kept, not the last one given. With two lines kept these are reals 9
    // and 10.
    work.reals[0] = work.reals[7 + 2 * (kept - 1)];
    work.reals[1] = work.reals[8 + 2 * (kept - 1)];
    work.reals[2] = height;
    work.reals[3] = conv_norm_deg(angle);
    work.reals[4] = slant;
    work.reals[5] = width > 0 ? width : 1;
    work.reals[6] = pitch;
    return kept;
}

}  // namespace

long conv_store_text(const ConvHead& h, const std::string* lines, const double* bases, size_t n, double height,
                     double angle, double slant, double width, double pitch)
{
    return put_text(h, ENT_TEXT, lines, bases, n, height, angle, slant, width, pitch) ? store() : 0;
}

long conv_store_attribute(const ConvHead& h, const std::string& value, const std::string& tag, double x, double y,
                          double height, double angle, double slant, double width, int visible)
{
    // The value line, then the name after it in the text area.
    std::string v = value.substr(0, TEXT_LINE_MAX), name = tag.substr(0, TEXT_LINE_MAX);
    double base[2] = {x, y};
    // A missing height becomes 1 here, since put_text would otherwise refuse the attribute and the
    // block would lose it.
    if (!put_text(h, ENT_ATTRIBUTE, &v, base, 1, height > 0 ? height : 1, angle, slant, width, 5.0 / 3.0)) return 0;
    // n_text still counts the value alone, so it is the offset for the name. Value "12" and name
    // "NO" give 3, then 6, and ints[2] has to follow the new total.
    std::memcpy(work.text + work.n_text, name.c_str(), name.size() + 1);
    work.n_text = (int16_t)(work.n_text + name.size() + 1);
    work.n_ints = 8;
    work.ints[2] = work.n_text;
    work.ints[4] = (int16_t)(visible ? 1 : 0);
    work.ints[5] = 2;   // a text value
    work.ints[6] = 0;
    work.ints[7] = -1;
    work.n_reals = 10;
    work.reals[9] = 0;
    return store();
}

long conv_store_record(const ConvHead& h, EntityRecord* r)
{
    // Changes the caller's record: its own type bits give way to those of the head, while its
    // geometry and counts stay.
    r->type = (int16_t)((r->type & ENT_TYPE_MASK) | h.bits);
    r->colour = (int16_t)h.colour;
    r->line_type = (int16_t)h.line_type;
    r->level = (int16_t)h.level;
    return ent_add(0, 0, r) >= 0 ? 1 : 0;
}

long conv_store_block_head(const ConvHead& h, const std::string& name, double x, double y, long members, long attrs)
{
    ConvHead top = h;
    // put_head would add h.bits to the type; a nested head takes its own pair of bits instead, so
    // they are cleared in a copy.
    top.bits = 0;
    put_head(top, ENT_BLOCK | (h.bits ? (int)ENT_NESTED_HEAD | (int)BLK_MEMBER_BITS : 0));
    work.n_ints = 8;
    std::memset(work.ints, 0, 8 * sizeof work.ints[0]);
    work.ints[0] = 1;   // the base point alone
    // Stored in 16 bits, so the caller must keep the members within CONV_BLOCK_MEMBERS_MAX.
    work.ints[1] = (int16_t)members;
    work.ints[2] = (int16_t)attrs;
    std::string n = name.substr(0, 80);
    std::memcpy(work.text, n.c_str(), n.size() + 1);
    work.n_text = (int16_t)(n.size() + 1);
    work.n_reals = 4;
    work.reals[0] = x, work.reals[1] = y, work.reals[2] = 0, work.reals[3] = 1;
    return store();
}

long conv_store_arc_xf(const ConvHead& h, const ConvXf& x, double cx, double cy, double r, double a0, double a1)
{
    const double PI = 3.14159265358979323846;
    const int ARC_STEPS = 64;
    // sx and sy are the lengths the map gives to the unit vectors of x and y; a negative det means
    // that it mirrors.
    double sx = std::hypot(x.a, x.c), sy = std::hypot(x.b, x.d), det = x.a * x.d - x.b * x.c;
    // Decided before the angles are reduced, because 0 to 360 would become 0 to 0.
    bool full = std::fabs(a1 - a0) >= 360 - 1e-9;
    a0 = conv_norm_deg(a0);
    a1 = full ? a0 + 360 : conv_norm_deg(a1);
    if (a1 <= a0) a1 += 360;
    // Circles survive only if both axes are scaled alike and stay perpendicular; the second test
    // catches a shear. With a = 2 and d = 1 the lengths are 2 and 1, so a polyline follows.
    if (std::fabs(sx - sy) > 1e-9 * (sx + sy) || std::fabs(x.a * x.b + x.c * x.d) > 1e-9 * (sx * sy)) {
        // Scaled unevenly: an ellipse, as a fine polyline.
        int steps = (int)std::ceil((double)ARC_STEPS * (a1 - a0) / 360);
        std::vector<double> pts;
        // Runs up to steps itself, so both ends are included: a quarter turn has 16 steps and 17
        // points.
        for (int k = 0; k <= steps; k++) {
            double t = (a0 + (a1 - a0) * k / steps) * PI / 180, px, py;
            x.apply(cx + r * std::cos(t), cy + r * std::sin(t), &px, &py);
            pts.push_back(px), pts.push_back(py);
        }
        return conv_store_lines(h, pts.data(), pts.size() / 2);
    }
    double rot = std::atan2(x.c, x.a) * 180 / PI, px, py;
    x.apply(cx, cy, &px, &py);
    // A mirror takes angle t to rot - t, so the ends change places to keep the arc
    // counter-clockwise. With a = 1, d = -1 and rot 0, the arc 0 to 90 becomes -90 to 0, stored as
    // 270 to 360.
    if (det < 0) {   // mirrored: the arc runs the other way
        double s = rot - a1, t = rot - a0;
        a0 = s, a1 = t;
    } else {
        a0 += rot, a1 += rot;
    }
    return full ? conv_store_arc(h, px, py, r * sx, 0, 360) : conv_store_arc(h, px, py, r * sx, a0, a1);
}

int conv_pen_of_rgb(long rgb)
{
    static const long PEN_RGB[8] = {0, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00};
    int best = 1;
    double best_d = 1e30;
    for (int p = 1; p <= 7; p++) {
        double dr = ((rgb >> 16) & 255) - ((PEN_RGB[p] >> 16) & 255);
        double dg = ((rgb >> 8) & 255) - ((PEN_RGB[p] >> 8) & 255);
        double db = (rgb & 255) - (PEN_RGB[p] & 255);
        double d = dr * dr + dg * dg + db * db;
        // Strictly less, so the lower pen wins a tie: black is equally far from pens 2, 3 and 4
        // and gets 2.
        if (d < best_d) best_d = d, best = p;
    }
    return best;
}

std::vector<double> conv_nurbs_points(int degree, const std::vector<double>& knots, const std::vector<double>& ctrl,
                                      const std::vector<double>& weights, double lo, double hi, int steps)
{
    size_t n = ctrl.size() / 2, p = (size_t)degree;
    std::vector<double> pts;
    // Lists that do not fit together give an empty result. The checks also keep every index below
    // inside its vector.
    if (degree < 1 || n <= p || weights.size() != n || knots.size() != n + p + 1 || steps < 1) return pts;
    std::vector<double> dx(p + 1), dy(p + 1), dw(p + 1);
    for (int k = 0; k <= steps; k++) {
        double t = lo + (hi - lo) * k / steps;
        // Finds the knot interval that holds t. It stops at n - 1, so the end parameter uses the
        // last interval: for degree 2, three points and knots 0 0 0 1 1 1, span stays 2 even at t
        // = 1.
        size_t span = p;
        while (span + 1 < n && knots[span + 1] <= t) span++;
        for (size_t j = 0; j <= p; j++) {
            size_t i = span - p + j;
            dw[j] = weights[i];
            // Coordinates are carried multiplied by their weight, so the blending below is linear;
            // the division by the blended weight comes last.
            dx[j] = ctrl[2 * i] * weights[i];
            dy[j] = ctrl[2 * i + 1] * weights[i];
        }
        // j runs downwards because each entry needs the value that j - 1 had in the previous
        // round. Where knots coincide den is 0, and a = 0 avoids the division.
        for (size_t r = 1; r <= p; r++)
            for (size_t j = p; j >= r; j--) {
                size_t i = span - p + j;
                double den = knots[i + p + 1 - r] - knots[i];
                double a = den > 0 ? (t - knots[i]) / den : 0;
                dx[j] = (1 - a) * dx[j - 1] + a * dx[j];
                dy[j] = (1 - a) * dy[j - 1] + a * dy[j];
                dw[j] = (1 - a) * dw[j - 1] + a * dw[j];
            }
        double w = dw[p] != 0 ? dw[p] : 1;
        pts.push_back(dx[p] / w), pts.push_back(dy[p] / w);
    }
    return pts;
}

std::vector<double> conv_fit_points(const std::vector<double>& fit, int steps)
{
    std::vector<double> x, y, t;
    for (size_t i = 0; i + 1 < fit.size(); i += 2) {
        double d = x.empty() ? 0 : std::hypot(fit[i] - x.back(), fit[i + 1] - y.back());
        // A repeated point would make a span of length 0, by which the system below divides.
        // Points (0,0), (3,4), (3,4), (3,10) leave three, at t = 0, 5 and 11.
        if (!x.empty() && !(d > 0)) continue;
        x.push_back(fit[i]), y.push_back(fit[i + 1]), t.push_back(t.empty() ? 0 : t.back() + d);
    }
    size_t n = x.size();
    std::vector<double> pts;
    if (n < 3 || steps < 1) {
        for (size_t i = 0; i < n; i++) pts.push_back(x[i]), pts.push_back(y[i]);
        return pts;
    }
    // The second derivatives at the points, 0 at both ends: the tridiagonal
    // system solved forward and back, for x and y at once.
    std::vector<double> mx(n, 0), my(n, 0), c(n, 0);
    for (size_t i = 1; i + 1 < n; i++) {
        double h0 = t[i] - t[i - 1], h1 = t[i + 1] - t[i];
        // The zeros at index 0 let the first row go through the same formula. m stays positive
        // because every span is longer than 0 and c stays below 1.
        double m = 2 * (h0 + h1) - h0 * c[i - 1];
        c[i] = h1 / m;
        mx[i] = (6 * ((x[i + 1] - x[i]) / h1 - (x[i] - x[i - 1]) / h0) - h0 * mx[i - 1]) / m;
        my[i] = (6 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0) - h0 * my[i - 1]) / m;
    }
    // Starts at the last inner point, whose right neighbour is the end with second derivative 0.
    for (size_t i = n - 2; i > 0; i--) mx[i] -= c[i] * mx[i + 1], my[i] -= c[i] * my[i + 1];
    pts.push_back(x[0]), pts.push_back(y[0]);
    for (size_t i = 0; i + 1 < n; i++) {
        double h = t[i + 1] - t[i];
        // k starts at 1 because the start of a span is already in the list: four points with 8
        // steps give 25. At k = steps the cubic terms vanish, so the curve meets the fit point.
        for (int k = 1; k <= steps; k++) {
            double b = (double)k / steps, a = 1 - b;
            double w = h * h / 6;
            pts.push_back(a * x[i] + b * x[i + 1] + ((a * a * a - a) * mx[i] + (b * b * b - b) * mx[i + 1]) * w);
            pts.push_back(a * y[i] + b * y[i + 1] + ((a * a * a - a) * my[i] + (b * b * b - b) * my[i + 1]) * w);
        }
    }
    return pts;
}
