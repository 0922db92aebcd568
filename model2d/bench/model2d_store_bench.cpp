// Throughput of the entity store and its pixel caches: a drawing of short
// lines (80 %), arcs (10 %, half of them full circles) and one-line texts
// (10 %, 3 to 8 characters) stored through ent_add (drawn, cached, measured)
// into a 1200 x 800 off-screen drawing area with the view on the whole
// drawing; then the redraw from entity data, the redraw from the pixel
// caches, the floor of the same pixels sent straight to the windowing
// layer, picking, undo and redo, and the memory an entity takes.  The
// cached redraw walks the caches on the band workers, or lays the picture
// of the last walk again where what it read has not changed; both pictures
// are compared with that of the walk on the main thread.  The load average of
// the machine is told with the figures: the targets hold on a loaded one.
//
//     model2d_store_bench [count ...]     (default 100000 200000 500000 1000000)
//
// Fonts are read from %QUORLIN_BINARY_DIR%\fonts (the build's generated fonts).
#include "bench_area.h"

#include <psapi.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_font.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"

namespace {

constexpr int AREA_W = 1200, AREA_H = 800, APERTURE_PX = 4, PICKS = 1000;

using bench::now_s;
using bench::Rng;

size_t process_bytes()
{
    PROCESS_MEMORY_COUNTERS m = {};
    m.cb = sizeof m;
    GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m);
    return m.PagefileUsage;   // the private bytes (Wine leaves PrivateUsage 0)
}

bench::Area area;
XDisplayRec* dpy;
XDrawableRec* pix;
XGcRec* const* gcs;

void clear_area() { area.clear(); }

EntityRecord work;

void make_entity(Rng& r, long i)
{
    std::memset(&work, 0, sizeof work);
    work.colour = (int16_t)(1 + (int)(r.next() * 9));
    work.line_type = 1;
    double x = r.next() * AREA_W, y = r.next() * AREA_H;
    int kind = (int)(i % 10);
    if (kind < 8) {
        double len = 2 + r.next() * 60, a = r.next() * 6.283185307;
        work.type = ENT_LINE;
        work.n_ints = 1;
        work.ints[0] = 2;
        work.n_reals = 4;
        work.reals[0] = x;
        work.reals[1] = y;
        work.reals[2] = x + len * std::cos(a);
        work.reals[3] = y + len * std::sin(a);
    } else if (kind == 8) {
        work.type = ENT_ARC;
        work.n_reals = 5;
        work.reals[0] = x;
        work.reals[1] = y;
        work.reals[2] = 1 + r.next() * 30;
        work.reals[3] = 0;
        work.reals[4] = 360;
        if ((i / 10) % 2) {
            work.reals[3] = r.next() * 360;
            work.reals[4] = work.reals[3] + 10 + r.next() * 300;
        }
    } else {
        static const char letters[] = "ABCDEFGHKLMNPRSTUVWXZ0123456789";
        int n = 3 + (int)(r.next() * 6);
        work.type = ENT_TEXT;
        for (int k = 0; k < n; k++) work.text[k] = letters[(int)(r.next() * (sizeof letters - 1))];
        work.text[n] = '\0';
        work.n_text = (int16_t)(n + 1);
        work.n_ints = 4;
        work.ints[0] = 1;
        work.ints[1] = 1;
        work.ints[3] = 1;
        double h = 2 + r.next() * 6;
        const double params[9] = {x, y, h, 0, 0, 1, 1.5, x, y};
        work.n_reals = 9;
        std::memcpy(work.reals, params, sizeof params);
    }
}

int cached_in_view(const EntityNode* n)
{
    const int16_t* b = n->px_box;
    return (n->state & ENT_ON_SCREEN) && !ent_is_head(n) && b[2] >= view_cv_corners[0] && b[0] <= view_cv_corners[2] &&
           b[3] >= view_cv_corners[1] && b[1] <= view_cv_corners[3];
}

// The walk of the view redraw: every valid cache in the view, oldest to
// newest, inside batching, in a frame of the rasteriser as the program
// draws a view.
double last_wait_s;   // of the last cached redraw: waiting for the rasteriser's bands

double cached_redraw(int lines_only)
{
    clear_area();
    GdiFlush();
    double wait0 = nt_raster_wait_s;
    double t0 = now_s();
    NTRasterBegin(pix);
    scr_batch_end(0);
    scr_cache_replay_list(view_cv_corners, nullptr, lines_only ? ENT_LINE : -1);
    scr_batch_end(1);
    NTRasterEnd(pix);
    GdiFlush();
    last_wait_s = nt_raster_wait_s - wait0;
    return now_s() - t0;
}

// The program's own redraw of a view that kept its canvas (command 224,
// a pan or zoom inside the canvas): view_redraw in a frame as the program
// opens one for the drawing area, starting from the background.
void* frame_begin()
{
    clear_area();
    NTRasterBegin(pix);
    return pix;
}
void frame_end() { NTRasterEnd(pix); }

double view_redraw_s()
{
    GdiFlush();
    double t0 = now_s();
    view_redraw();
    GdiFlush();
    return now_s() - t0;
}

// Pixels that differ between view_redraw and the cached redraw.
long view_agreement()
{
    cached_redraw(0);
    std::vector<uint32_t> cached(pix->bits, pix->bits + AREA_W * AREA_H);
    view_redraw_s();
    long n = 0;
    for (size_t i = 0; i < cached.size(); i++) n += cached[i] != pix->bits[i];
    return n;
}

// The floor: the same pixel segments, per colour, 500 to a call, and the
// same native arcs.
struct Floor {
    std::vector<int32_t> segs[16];
    struct Arc {
        int colour;
        int32_t x, y, w, a1, a2;
    };
    std::vector<Arc> arcs;
};

void collect_floor(Floor* f, int lines_only)
{
    for (auto& s : f->segs) s.clear();
    f->arcs.clear();
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        if (lines_only && (n->type & ENT_TYPE_MASK) != ENT_LINE) continue;
        if (!cached_in_view(n)) continue;
        const uint16_t* c = ent_cache(n);
        int colour = 1;
        for (int32_t pos = 0; pos < n->cache_words;) {
            uint16_t w = c[pos];
            if (w & SCR_PEN_WORD) {
                if (w & SCR_PEN_COLOUR) colour = w & 0x0F;
                pos++;
            } else if ((w & 0xF800) == 0) {
                int32_t lx = view_cv_to_px_x((int16_t)c[pos + 1]), ly = view_cv_to_px_y((int16_t)c[pos + 2]);
                for (int i = 1; i < w; i++) {
                    int32_t x = view_cv_to_px_x((int16_t)c[pos + 1 + 2 * i]), y = view_cv_to_px_y((int16_t)c[pos + 2 + 2 * i]);
                    if (x != lx || y != ly || i == 1) f->segs[colour].insert(f->segs[colour].end(), {lx, ly, x, y});
                    lx = x;
                    ly = y;
                }
                pos += 1 + 2 * w;
            } else if ((w & 0xFC00) == SCR_PIECE_WORD) {
                pos++;
            } else if (w == SCR_ARC_BLOCK) {
                int32_t left = view_cv_to_px_x((int16_t)c[pos + 1]), top = view_cv_to_px_y((int16_t)c[pos + 2]);
                int32_t d = view_cv_to_px_x((int16_t)c[pos + 3]) - left;
                f->arcs.push_back({colour, left, top, d > 0 ? d : 1, (int16_t)c[pos + 5], (int16_t)c[pos + 6]});
                pos += 7;
                if (c[pos] == SCR_CENTRE_BLOCK) pos += 5;
                if ((c[pos] & 0xF800) == 0) pos += 1 + 2 * c[pos];
            } else if (w == SCR_CENTRE_BLOCK) {
                pos += 5;
            } else {
                break;
            }
        }
    }
}

double floor_redraw(const Floor& f)
{
    static uint32_t counts[SCR_BATCH_FLUSH_ABOVE];
    for (uint32_t& c : counts) c = 2;
    clear_area();
    GdiFlush();
    double t0 = now_s();
    for (int c = 1; c < 16; c++) {
        const std::vector<int32_t>& s = f.segs[c];
        int n = (int)s.size() / 4;
        if (!n) continue;
        XSetForeground(dpy, gcs[SCR_GC_SOLID], c);
        for (int done = 0; done < n; done += SCR_BATCH_FLUSH_ABOVE) {
            int k = n - done < SCR_BATCH_FLUSH_ABOVE ? n - done : SCR_BATCH_FLUSH_ABOVE;
            NTSetPolyGC(pix, gcs[SCR_GC_SOLID]);
            NTPolyPolyline(s.data() + 4 * done, counts, k);
        }
    }
    int colour = -1;
    for (const Floor::Arc& a : f.arcs) {
        if (a.colour != colour) XSetForeground(dpy, gcs[SCR_GC_SOLID], colour = a.colour);
        XDrawArc(dpy, pix, gcs[SCR_GC_SOLID], a.x, a.y, a.w, a.w, a.a1, a.a2);
    }
    GdiFlush();
    return now_s() - t0;
}

// Pixels that differ between the cached redraws on the band workers (one
// that walks the caches, the next that keeps its walk) and the one walked
// on the main thread.
long walk_agreement(int lines_only)
{
    cached_redraw(lines_only);
    std::vector<uint32_t> walked(pix->bits, pix->bits + AREA_W * AREA_H);
    cached_redraw(lines_only);
    std::vector<uint32_t> kept(pix->bits, pix->bits + AREA_W * AREA_H);
    scr_cache_walk_on = 0;
    cached_redraw(lines_only);
    scr_cache_walk_on = 1;
    long n = 0;
    for (size_t i = 0; i < walked.size(); i++) n += (walked[i] != pix->bits[i]) + (kept[i] != pix->bits[i]);
    return n;
}

// The pictures of the rasteriser and of GDI (the same walk with the
// rasteriser off): pixels that differ, and pixels of either picture with no
// pixel of their colour within one pixel in the other.
struct Agreement {
    long differing, strays;
};

long strays(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    long n = 0;
    for (int y = 0; y < AREA_H; y++)
        for (int x = 0; x < AREA_W; x++) {
            uint32_t c = a[(size_t)y * AREA_W + x];
            if (c == b[(size_t)y * AREA_W + x]) continue;
            bool found = false;
            for (int v = y - 1; v <= y + 1 && !found; v++)
                for (int u = x - 1; u <= x + 1 && !found; u++)
                    found = u >= 0 && v >= 0 && u < AREA_W && v < AREA_H && b[(size_t)v * AREA_W + u] == c;
            n += !found;
        }
    return n;
}

Agreement agreement(int lines_only)
{
    std::vector<uint32_t> ours(pix->bits, pix->bits + AREA_W * AREA_H);
    cached_redraw(lines_only);
    ours.assign(pix->bits, pix->bits + AREA_W * AREA_H);
    nt_raster_on = 0;
    cached_redraw(lines_only);
    nt_raster_on = 1;
    std::vector<uint32_t> gdi(pix->bits, pix->bits + AREA_W * AREA_H);
    Agreement a = {0, strays(ours, gdi) + strays(gdi, ours)};
    for (size_t i = 0; i < ours.size(); i++) a.differing += ours[i] != gdi[i];
    return a;
}

// A redraw that must rasterise: the view panned by a few pixels and back,
// each time, so that no redraw finds the walk of the one before.  The
// median of six, the stages of the slowest walk, and the pixels of both
// views against the walk on the main thread.
struct Panned {
    double median_s, best_s;
    ScrCacheWalkTimes stages;
    long differing;
};

Panned panned_redraws()
{
    ViewWindow home = view_zoom_req, moved = home;
    const double dx = 7 * view_px_size, dy = 5 * view_px_size;
    moved.x0 += dx, moved.x1 += dx, moved.y0 += dy, moved.y1 += dy;
    Panned p = {};
    std::vector<double> t;
    double worst = 0;
    for (int k = 0; k < 6; k++) {
        ViewWindow v = k % 2 ? home : moved;
        view_set_window(&v);
        double s = cached_redraw(0);
        if (s > worst) worst = s, p.stages = scr_cache_walk_times;
        t.push_back(s);
    }
    std::sort(t.begin(), t.end());
    p.median_s = (t[2] + t[3]) / 2;
    p.best_s = t[0];
    view_set_window(&moved);
    p.differing = walk_agreement(0);
    view_set_window(&home);
    p.differing += walk_agreement(0);
    return p;
}

struct Pick {
    double mean_ms, worst_ms;
    int hits;
};

Pick picks()
{
    Rng r;
    r.s = 12345;
    double step_x = view_cv_step_x / 65536.0, step_y = view_cv_step_y / 65536.0;
    Pick p = {0, 0, 0};
    scr_pick_filter = 0xFFFF;
    for (int i = 0; i < PICKS; i++) {
        double px = r.next() * AREA_W, py = r.next() * AREA_H;
        double wx, wy;
        view_px_to_world(px, py, &wx, &wy);
        int32_t cx = view_world_to_cv_x(wx), cy = view_world_to_cv_y(wy);
        scr_pick_box[0] = cx - (int32_t)(APERTURE_PX * step_x);
        scr_pick_box[1] = cy - (int32_t)(APERTURE_PX * step_y);
        scr_pick_box[2] = cx + (int32_t)(APERTURE_PX * step_x);
        scr_pick_box[3] = cy + (int32_t)(APERTURE_PX * step_y);
        EntityNode* hit = nullptr;
        double t0 = now_s();
        scr_pick_first(&hit);
        double t = (now_s() - t0) * 1000;
        p.mean_ms += t / PICKS;
        if (t > p.worst_ms) p.worst_ms = t;
        p.hits += hit != nullptr;
    }
    return p;
}

// Undo and redo of one step: the median times of three of each, and the
// pixels that differ after the first of each from a full redraw of the same
// state from the caches, entity by entity as the store draws them.
struct UndoRedo {
    double undo_ms, redo_ms;
    long undo_differing, redo_differing;
    EntUndoCounts undo_counts, redo_counts;   // of the first of each
};

long against_full_redraw()
{
    GdiFlush();
    std::vector<uint32_t> shown(pix->bits, pix->bits + AREA_W * AREA_H);
    clear_area();
    scr_cache_replay_list(view_cv_corners, nullptr, -1);
    GdiFlush();
    long n = 0;
    for (size_t i = 0; i < shown.size(); i++) n += shown[i] != pix->bits[i];
    return n;
}

double timed_undo_redo(int redo)
{
    double t0 = now_s();
    ent_undo_redo(redo);
    GdiFlush();
    return (now_s() - t0) * 1000;
}

UndoRedo undo_and_redo()
{
    UndoRedo u = {};
    double undo[3], redo[3];
    against_full_redraw();   // the picture of the state before
    for (int k = 0; k < 3; k++) {
        undo[k] = timed_undo_redo(0);
        if (k == 0) u.undo_counts = ent_undo_counts, u.undo_differing = against_full_redraw();
        redo[k] = timed_undo_redo(1);
        if (k == 0) u.redo_counts = ent_undo_counts, u.redo_differing = against_full_redraw();
    }
    std::sort(undo, undo + 3);
    std::sort(redo, redo + 3);
    u.undo_ms = undo[1];
    u.redo_ms = redo[1];
    return u;
}

struct Result;
void undo_redo(Result* res);

struct Result {
    long n;
    double store_s, redraw_s, cached_s, cached_lines_s, floor_s, floor_lines_s, cached_wait_s, one_core_s;
    double view_s, first_view_s, walked_s, load;
    long walk_lines, walk_scene, view_differing, view_banded;
    Panned panned;
    Pick pick;
    UndoRedo newest, middle;
    double bytes_store, bytes_process, bytes_walk;
    long segments_cached, segments_floor, arcs_cached, arcs_floor;
    Agreement lines, scene;
};

// The newest entity: a line drawn as the last step.  An edit of one entity
// in the middle of the drawing: its colour changed in place, as the colour
// command changes it (the old version saved for undo, the image drawn
// again).
void undo_redo(Result* res)
{
    ent_undo_step++;
    EntityRecord l = {};
    l.type = ENT_LINE;
    l.colour = 2;
    l.line_type = 1;
    l.n_ints = 1;
    l.ints[0] = 2;
    l.n_reals = 4;
    const double pts[4] = {100, 100, 300, 200};
    std::memcpy(l.reals, pts, sizeof pts);
    ent_add(1, 1, &l);
    res->newest = undo_and_redo();

    EntityNode* mid = ent_list_head;
    for (long k = 0; mid && k < res->n / 2; k++) mid = mid->older;
    while (mid && (ent_is_head(mid) || !(mid->state & ENT_ON_SCREEN))) mid = mid->older;
    if (!mid) return;
    ent_undo_step++;
    EntityRecord old;
    ent_get(&old, mid);
    mid->colour = (int16_t)(1 + old.colour % 9);
    ent_undo_record_change(mid, &old);
    scr_cache_apply(mid, 3);
    res->middle = undo_and_redo();
}

Result run(long count)
{
    Result res = {};
    res.n = count;
    drw_clear_model(0);
    view_dynamic_on = 1;
    ViewWindow w = {0, 0, AREA_W, AREA_H};
    view_set_window(&w);
    clear_area();
    scr_set_draw_mode(1);
    Rng r;
    size_t mem0 = process_bytes();
    double t0 = now_s();
    ent_undo_step = 1;
    for (long i = 0; i < count; i++) {
        make_entity(r, i);
        ent_add(1, 1, &work);
    }
    GdiFlush();
    res.store_s = now_s() - t0;
    size_t mem1 = process_bytes();
    res.bytes_process = (double)(mem1 - mem0) / count;
    double bytes = 0;
    for (EntityNode* n = ent_list_head; n; n = n->older)
        bytes += sizeof(EntityNode) + ent_data_size(n->n_ints, n->n_text, n->n_reals, n->n_links) + 2.0 * n->cache_words + 16;
    res.bytes_store = bytes / count;

    t0 = now_s();
    NTRasterBegin(pix);
    ent_redraw_all();
    NTRasterEnd(pix);
    GdiFlush();
    res.redraw_s = now_s() - t0;

    // The best of three runs each: the machine is shared.
    Floor all_f, lines_f;
    collect_floor(&all_f, 0);
    collect_floor(&lines_f, 1);
    res.cached_s = res.walked_s = res.cached_lines_s = res.floor_s = res.floor_lines_s = res.view_s = 1e9;
    for (int k = 0; k < 3; k++) {
        double v = view_redraw_s();
        if (k == 0) res.first_view_s = v, res.bytes_walk = (double)scr_cache_walk_bytes() / count;
        res.view_s = std::min(res.view_s, v);
        // A redraw of the view just drawn keeps the walk of the caches that
        // drew it; the first after another view's (the lines alone) walks
        // them again, and so does the program's view redraw of the next
        // round.
        double t = cached_redraw(0);
        if (t < res.cached_s) res.cached_s = t, res.cached_wait_s = last_wait_s;
        res.floor_s = std::min(res.floor_s, floor_redraw(all_f));
        res.cached_lines_s = std::min(res.cached_lines_s, cached_redraw(1));
        res.floor_lines_s = std::min(res.floor_lines_s, floor_redraw(lines_f));
        res.walked_s = std::min(res.walked_s, cached_redraw(0));
        cached_redraw(1);
    }
    scr_x_stats = {};
    cached_redraw(0);
    res.segments_cached = scr_x_stats.batch_segments;
    res.segments_floor = 0;
    for (const auto& v : all_f.segs) res.segments_floor += (long)v.size() / 4;
    res.arcs_floor = (long)all_f.arcs.size();
    res.arcs_cached = scr_x_stats.arcs;

    scr_cache_walk_on = 0;
    res.one_core_s = cached_redraw(0);
    scr_cache_walk_on = 1;
    scr_x_stats = {};
    view_redraw_s();
    res.view_banded = scr_x_stats.banded;
    res.view_differing = view_agreement();
    res.walk_lines = walk_agreement(1);
    res.walk_scene = walk_agreement(0);
    res.panned = panned_redraws();
    res.lines = agreement(1);
    res.scene = agreement(0);
    res.pick = picks();
    undo_redo(&res);
    res.load = bench::load_average();
    return res;
}

void message(const char* text, int) { printf("  message: %s\n", text); }

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    for (int i = 1; i < argc; i++) sizes.push_back(atol(argv[i]));
    if (sizes.empty()) sizes = {100000, 200000, 500000, 1000000};

    bench::load_fonts();
    area = bench::open_area(AREA_W, AREA_H);
    dpy = area.display;
    pix = area.pixmap;
    gcs = area.gcs;
    ent_store_start();
    ent_host.message = message;
    view_clear_area_hook = clear_area;
    view_host.frame_begin = frame_begin;
    view_host.frame_end = frame_end;

    printf("load average %.2f at the start\n", bench::load_average());
    printf("drawing of 80 %% short lines, 10 %% arcs (half full circles), 10 %% texts of 3-8 characters;"
           " area %d x %d pixels, pick aperture %d pixels\n",
           AREA_W, AREA_H, APERTURE_PX);
    std::vector<Result> all;
    all.reserve(sizes.size());
    for (long n : sizes) {
        all.push_back(run(n));
        const Result& r = all.back();
        printf("%ld entities:\n", r.n);
        printf("  store (ent_add, drawn and cached)  %8.3f s  %10.0f entities/s  %6.3f us each\n", r.store_s,
               r.n / r.store_s, 1e6 * r.store_s / r.n);
        printf("  redraw from entity data            %8.3f s  %6.3f us each\n", r.redraw_s, 1e6 * r.redraw_s / r.n);
        printf("  redraw from the pixel caches       %8.3f s  floor %8.3f s  ratio %.2f  (walked on one core %.3f s)\n",
               r.cached_s, r.floor_s, r.cached_s / r.floor_s, r.one_core_s);
        printf("  (segments %ld and %ld, native arcs %ld and %ld; %.3f s of the redraw waiting for the bands; a redraw "
               "of the view just drawn checks the caches and lays the picture of the last walk again, the first after "
               "another view's walks the caches and draws: %.3f s)\n",
               r.segments_cached, r.segments_floor, r.arcs_cached, r.arcs_floor, r.cached_wait_s, r.walked_s);
        printf("  the same for the lines alone       %8.3f s  floor %8.3f s  ratio %.2f\n", r.cached_lines_s,
               r.floor_lines_s, r.cached_lines_s / r.floor_lines_s);
        printf("  cached redraws a second %.1f (target at least 30: %s), %.1f x faster than the floor (target at least "
               "20: %s), at load %.2f\n",
               1 / r.cached_s, 1 / r.cached_s >= 30 ? "met" : "NOT MET", r.floor_s / r.cached_s,
               r.floor_s / r.cached_s >= 20 ? "met" : "NOT MET", r.load);
        const Panned& pr = r.panned;
        printf("  rasterising redraws (a pan to and fro, each walking the caches and drawing) a second %.1f (target at "
               "least 30: %s), median %.3f s, best %.3f s, %.1f x faster than the floor (target at least 20: %s), at "
               "load %.2f; %ld pixels differ from the walk on one core (target 0: %s)\n",
               1 / pr.median_s, 1 / pr.median_s >= 30 ? "met" : "NOT MET", pr.median_s, pr.best_s,
               r.floor_s / pr.median_s, r.floor_s / pr.median_s >= 20 ? "met" : "NOT MET", r.load, pr.differing,
               pr.differing == 0 ? "met" : "NOT MET");
        printf("  (of the slowest: the walk counting %.3f s, %.3f s of the workers' time; the moments of the full rows "
               "%.3f s; the join %.3f s; the bands' drawing %.3f s, %.3f s of the workers' time)\n",
               pr.stages.walk_s, pr.stages.walk_cpu_s, pr.stages.order_s, pr.stages.join_s, pr.stages.draw_s,
               pr.stages.draw_cpu_s);
        printf("  the program's view redraw (view_redraw) %.3f s, %.1f a second, the first after the store %.3f s (%ld "
               "lists drawn by the bands); %ld pixels differ from the cached redraw (target 0: %s)\n",
               r.view_s, 1 / r.view_s, r.first_view_s, r.view_banded, r.view_differing, r.view_differing == 0 ? "met" : "NOT MET");
        printf("  against the walk on one core: lines alone %ld pixels differ, whole scene %ld (target 0: %s)\n",
               r.walk_lines, r.walk_scene, r.walk_lines == 0 && r.walk_scene == 0 ? "met" : "NOT MET");
        printf("  against GDI: lines alone %ld pixels differ (target 0: %s); whole scene %ld pixels differ, %ld with "
               "no pixel of their colour within one pixel (target 0: %s)\n",
               r.lines.differing, r.lines.differing == 0 ? "met" : "NOT MET", r.scene.differing, r.scene.strays,
               r.scene.strays == 0 ? "met" : "NOT MET");
        printf("  pick (%d positions)              mean %.4f ms  worst %.4f ms  (%d hits)\n", PICKS, r.pick.mean_ms,
               r.pick.worst_ms, r.pick.hits);
        auto undo_row = [&](const char* what, const UndoRedo& u) {
            printf("  undo of %s %.2f ms, redo %.2f ms", what, u.undo_ms, u.redo_ms);
            if (r.n >= 1000000)
                printf(" (target each at most 5 ms at 1,000,000 entities: %s, at load %.2f)",
                       u.undo_ms <= 5 && u.redo_ms <= 5 ? "met" : "NOT MET", r.load);
            printf("; pixels that differ from a full redraw after the undo %ld, after the redo %ld (target 0: %s)\n",
                   u.undo_differing, u.redo_differing, u.undo_differing == 0 && u.redo_differing == 0 ? "met" : "NOT MET");
            const EntUndoCounts& a = u.undo_counts;
            const EntUndoCounts& b = u.redo_counts;
            printf("    (undo: %lld erased pixels to mend, %lld index entries read, %lld entities offered, %lld replayed;"
                   " redo: %lld, %lld, %lld, %lld)\n",
                   (long long)a.changed, (long long)a.read, (long long)a.offered, (long long)a.replayed,
                   (long long)b.changed, (long long)b.read, (long long)b.offered, (long long)b.replayed);
        };
        undo_row("the newest line", r.newest);
        undo_row("a colour change of one entity in the middle", r.middle);
        printf("  bytes per entity the walk on the band workers keeps for the next redraw: %.0f\n", r.bytes_walk);
        if (&r == &all.front())
            printf("  bytes per entity: %.0f held by the store, %.0f of process memory\n", r.bytes_store,
                   r.bytes_process);
        else   // later runs reuse the memory of the earlier ones
            printf("  bytes per entity: %.0f held by the store\n", r.bytes_store);
        fflush(stdout);
    }
    if (all.size() > 1) {
        const Result& a = all.front();
        const Result& b = all.back();
        printf("per-entity cost at %ld against %ld: store %.2f x, redraw from data %.2f x, from caches %.2f x\n", b.n, a.n,
               (b.store_s / b.n) / (a.store_s / a.n), (b.redraw_s / b.n) / (a.redraw_s / a.n),
               (b.cached_s / b.n) / (a.cached_s / a.n));
    }
    // Undo and redo follow the change, not the drawing: at 1,000,000
    // entities each takes at most twice what it takes at 100,000.
    const Result* small = nullptr;
    const Result* large = nullptr;
    for (const Result& r : all) {
        if (r.n == 100000) small = &r;
        if (r.n == 1000000) large = &r;
    }
    if (small && large) {
        const double q[4] = {large->newest.undo_ms / small->newest.undo_ms, large->newest.redo_ms / small->newest.redo_ms,
                             large->middle.undo_ms / small->middle.undo_ms, large->middle.redo_ms / small->middle.redo_ms};
        printf("undo and redo at 1,000,000 entities against 100,000: newest line %.2f x and %.2f x, edit in the middle "
               "%.2f x and %.2f x (target each at most 2: %s), at load %.2f\n",
               q[0], q[1], q[2], q[3], std::max(std::max(q[0], q[1]), std::max(q[2], q[3])) <= 2 ? "met" : "NOT MET",
               large->load);
    }
    drw_clear_model(0);
    // A picture of the walk on the band workers that is not the main
    // thread's is a fault, not a figure short of its target.
    for (const Result& r : all)
        if (r.walk_lines || r.walk_scene || r.view_differing || r.panned.differing) return 1;
    return 0;
}
