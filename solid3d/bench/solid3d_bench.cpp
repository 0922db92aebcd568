// Throughput of the solid modeller: meshing and tessellating a model of
// revolved and extruded solids on a grid, the heap it takes, how the time
// grows with the model, the contour builder on large outlines, and the 3D
// inputs on the model in a 1200 x 800 view: hover updates at random
// pointer positions, a window selection over the whole area and one move
// step of every solid; then the display of the model in a window of that
// size, each figure against its target: the wireframe's display update, its
// drawing beside the bare drawing of the same lines, regenerating every
// solid beside the meshing, the shaded view by OpenGL and by the z-buffer,
// and a repaint from the cached copy.
//
//   solid3d_bench [columns rows]     (default 40 25: 1,000 solids)
#include <windows.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <GL/gl.h>

#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/bench/bench_load.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_xdraw.h"
#include "model2d/v3d_values.h"
#include "model2d/view_map.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_move.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/v3d_gl.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_zbuf.h"
#include "solid3d/tests/profile_build.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

using namespace solid_test;

static const double PI = 3.14159265358979323846;

enum { VIEW_W = 1200, VIEW_H = 800 };

static double now()
{
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)freq.QuadPart;
}

// Bytes in use on the C heap.
static long long heap_in_use()
{
    _HEAPINFO info;
    info._pentry = nullptr;
    long long used = 0;
    while (_heapwalk(&info) == _HEAPOK)
        if (info._useflag == _USEDENTRY) used += (long long)info._size;
    return used;
}

// A fingerprint of a picture, to tell at a glance that a faster path drew
// the same pixels.
static uint64_t fnv1a(const unsigned char* p, size_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The fingerprint of the window's pixels.
static uint64_t window_hash(XDrawableRec* w)
{
    HDC src = w->dc, mem = CreateCompatibleDC(src);
    HBITMAP bmp = CreateCompatibleBitmap(src, VIEW_W, VIEW_H);
    HGDIOBJ old = SelectObject(mem, bmp);
    GdiFlush();
    BitBlt(mem, 0, 0, VIEW_W, VIEW_H, src, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = VIEW_W;
    bi.biHeight = -VIEW_H;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    std::vector<unsigned char> bgr((size_t)((VIEW_W * 3 + 3) & ~3) * VIEW_H);
    GetDIBits(mem, bmp, 0, VIEW_H, bgr.data(), (BITMAPINFO*)&bi, DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);
    return fnv1a(bgr.data(), bgr.size());
}

static const char* verdict(bool met) { return met ? "met" : "NOT met"; }

struct Template {
    int kind;
    double extent;
    ProfileSolidParams params;
    ProfileElement* elems;
    std::vector<int32_t> contours;
};

static Template make_template(int kind, const Elems& e, double extent)
{
    Template t;
    t.kind = kind;
    t.extent = extent;
    t.params = params_for(kind, extent);
    int count = 0;
    ContourChain* chains = chains_of(kind, e, &t.params, &count);
    int32_t* w = nullptr;
    int32_t words = 0;
    prof_contours_from_chains(chains, &t.elems, &w, &words);
    prof_chains_free(chains);
    t.contours.assign(w, w + words);
    free(w);
    return t;
}

// An octagon of radius 4 centred 10 from the axis (no side perpendicular to it).
static Elems octagon()
{
    std::vector<Pt2> p;
    for (int k = 0; k < 8; k++) p.push_back({4 * std::cos(k * PI / 4), 10 + 4 * std::sin(k * PI / 4)});
    Elems e;
    add_polygon(&e, p);
    return e;
}

// A toothed outline of n lines.
static Elems toothed(int n)
{
    std::vector<Pt2> p;
    for (int k = 0; k < n; k++) {
        double a = 2 * PI * k / n, r = k % 2 ? 9.0 : 10.0;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    Elems e;
    add_polygon(&e, p);
    return e;
}

struct Run {
    double seconds;
    long long triangles;
    long long bytes;
};

// Meshes and tessellates cols x rows solids (the two kinds in turn), placed
// on a grid, into the solid list; the list is emptied afterwards unless
// keep.
static Run run_model(const Template* kinds, int cols, int rows, bool keep = false)
{
    long long heap0 = heap_in_use();
    double t0 = now();
    for (int i = 0; i < cols * rows; i++) {
        const Template& t = kinds[i % 2];
        ProfileElement* elems = nullptr;
        prof_elems_copy(&elems, t.elems);
        SolidRecord* s = sol_new_from_profile(elems, t.kind, 0, t.contours.data(), (int32_t)t.contours.size(),
                                              &t.params, 1);
        if (!s) continue;
        ViewAngles a = {0, 0, 0, {50.0 * (i % cols), 50.0 * (i / cols), 0}};
        sol_xf_from_angles(&a, &s->placement);
        sol_apply_transform(s);
        mesh_tessellate_all(s);
        sol_insert(s, 1);
    }
    double t1 = now();
    Run r = {t1 - t0, 0, heap_in_use() - heap0};
    for (SolidRecord* s = sol_list_head; s; s = s->next) r.triangles += (long long)triangles_of(s).size() / 3;
    if (!keep)
        while (sol_list_head) sol_remove(sol_list_head, 1);
    return r;
}

struct Timing {
    double sum = 0, worst = 0;
    int n = 0;
    void add(double t) { sum += t, worst = std::max(worst, t), n++; }
    double mean_ms() const { return n ? 1000 * sum / n : 0; }
};

// The model seen obliquely, fitted into the view.
static void view_whole_model()
{
    view_set_area(VIEW_W, VIEW_H);
    ViewAngles a = {0.5, -0.9, 0.3, {0, 0, 0}};
    sol_xf_from_angles(&a, &v3d_view_xf);
    v3d_project_all();
    double r[4];
    if (v3d_projected_extents(r)) v3d_set_window(r[0], r[1], r[2], r[3]);
    v3d_project_all();
}

// The 3D inputs on the model of cols x rows solids in a 1200 x 800 view.
static void bench_inputs(const Template* kinds, int cols, int rows)
{
    run_model(kinds, cols, rows, true);
    view_whole_model();
    v3d_redraw(1, 1);
    std::mt19937 rng(74);
    Timing solid, edge, face;
    int hits = 0;
    for (int i = 0; i < 1000; i++) {
        int x = (int)(rng() % VIEW_W), y = (int)(rng() % VIEW_H);
        double t0 = now();
        sol_hover_solid(x, y);
        double t1 = now();
        hits += sol_hover.solid != nullptr;
        sol_hover_clear();
        double t2 = now();
        sol_hover_edge(x, y, 0);
        double t3 = now();
        sol_hover_clear();
        double t4 = now();
        sol_hover_face(x, y);
        double t5 = now();
        sol_hover_clear();
        solid.add(t1 - t0), edge.add(t3 - t2), face.add(t5 - t4);
    }
    std::printf("hover at 1000 pointer positions (%d on a solid), ms mean/worst: solid %.3f/%.3f, edge %.3f/%.3f, "
                "face %.3f/%.3f (target face mean under 5 ms: %s)\n",
                hits, solid.mean_ms(), 1000 * solid.worst, edge.mean_ms(), 1000 * edge.worst, face.mean_ms(),
                1000 * face.worst, verdict(face.mean_ms() < 5));
    int32_t whole[4] = {0, 0, VIEW_W, VIEW_H};
    double t0 = now();
    sol_window_mark(whole, 2);
    double t1 = now();
    int marked = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        marked += (s->pick_flags & 0x20) != 0;
        s->pick_flags &= ~0x20;
        s->selected = 1;
    }
    sol_selected_count = marked;
    MoveEntry* list = nullptr;
    int count = 0;
    SolidRecord* ref = nullptr;
    double t2 = 0, t3 = 0;
    if (sol_move_collect(&list, &count, &ref, 1, 1) >= 0 && ref) {
        Point3D to = sol_move_origin(ref);
        to.x += 25;
        t2 = now();
        sol_move_apply(MOVE_TO_POINT, list, count, ref, &to, 0, nullptr, nullptr, nullptr, 0, 0);
        t3 = now();
        sol_move_finish(list, count, 0, 0);
    }
    free(list);
    std::printf("window selection over the whole area: %.1f ms (%d solids); one move step of %d solids: %.1f ms\n",
                1000 * (t1 - t0), marked, count, 1000 * (t3 - t2));
    while (sol_list_head) sol_remove(sol_list_head, 1);
}

// ------------------------------------------------------------ the display

// The best of n runs of fn, in seconds.
template <class Fn> static double best_of(int n, Fn fn)
{
    double best = 1e30;
    for (int i = 0; i < n; i++) {
        double t0 = now();
        fn();
        best = std::min(best, now() - t0);
    }
    return best;
}


// A context drawing in one grey of its own colour cell.
static XGcRec* grey_gc(XDisplayRec* d, XDrawableRec* w, XColormapRec* map, int cell)
{
    XColorRec c = {};
    c.pixel = (uint32_t)cell;
    c.red = c.green = c.blue = (uint16_t)(257 * (40 + (cell * 7) % 200));
    XStoreColor(d, map, &c);
    XGcValuesRec v = {};
    XGcRec* g = XCreateGC(d, w, 0x20, &v);
    XSetForeground(d, g, cell);
    return g;
}

// The drawn lines of every solid's edge list, as the display update left
// their pixel ends, sent to the window in batches as large as the drawing's:
// what drawing the wireframe cannot do with less.
static void bare_lines(std::vector<int32_t>* segs)
{
    const uint8_t drawn = 0x01;   // the edge flag of an edge with pixel ends
    segs->clear();
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        EdgeList* e = s->edges;
        if (!e || !e->pixels) continue;
        for (int i = 0; i < e->n_edges; i++)
            if (e->flags[i] & drawn)
                for (int k = 0; k < 4; k++) segs->push_back(e->pixels[4 * i + k]);
    }
}

static void bench_display(const Template* kinds, int cols, int rows, double meshing)
{
    run_model(kinds, cols, rows, true);
    if (!win_instance) win_instance = GetModuleHandleA(nullptr);
    XDisplayRec* d = XOpenDisplay(nullptr);
    XWindowAttrRec attr = {0};
    XDrawableRec* w = d ? XCreateWindow(d, nullptr, 0, 0, VIEW_W, VIEW_H, 0, 0, X_INPUT_OUTPUT, nullptr, 0, &attr)
                        : nullptr;
    if (!w) {
        std::printf("display: no window could be opened\n");
        while (sol_list_head) sol_remove(sol_list_head, 1);
        return;
    }
    XMapWindow(d, w);
    XColormapRec* map = XCreateColormap(d, w, nullptr, 0);
    XSetWindowColormap(d, w, map);
    XGcRec* clear = grey_gc(d, w, map, 0);
    XGcRec* gcs[SCR_GC_COUNT] = {clear, clear, clear, clear, clear};
    scr_x_bind(d, w, gcs);
    for (int i = 0; i < SCR_X_BY_COLOUR; i++) scr_x_colour_gcs[i] = grey_gc(d, w, map, 1 + i);
    for (int i = 1; i < SCR_X_SHADES; i++) scr_x_shade_gcs[i] = grey_gc(d, w, map, i);
    x_display = d;
    drawing_area_window = w;
    view_whole_model();
    v3d_active = 1;
    v3d_display_mode = 0;
    v3d_gl_flags = 0;
    auto blank = [&] { XFillRectangle(d, w, clear, 0, 0, VIEW_W, VIEW_H); };

    // Wireframe: the display update of every solid (edge lists and their
    // pixel ends), then the drawing, beside the bare drawing of its lines.
    double update = best_of(3, [] {
        for (SolidRecord* s = sol_list_head; s; s = s->next) sol_free_edge_list(s);
        for (SolidRecord* s = sol_list_head; s; s = s->next) sol_update_display(s);
    });
    // The drawing and its bare lines in turn, so that both meet the same
    // load of the machine: the best of five of each.
    auto draw_wire = [&] {
        blank();
        v3d_draw_all_wire();
        win_flush();
    };
    draw_wire();
    uint64_t wire_picture = window_hash(w);
    std::vector<int32_t> segs;
    bare_lines(&segs);
    int n_lines = (int)segs.size() / 4;
    auto draw_bare = [&] {
        blank();
        for (int at = 0; at < n_lines; at += SCR_BATCH_FLUSH_ABOVE)
            scr_x_segments_3d(SCR_X_COLOUR, 2, segs.data() + 4 * at, std::min((int)SCR_BATCH_FLUSH_ABOVE, n_lines - at));
        win_flush();
    };
    double wire = 1e30, floor = 1e30;
    for (int k = 0; k < 5; k++) {
        wire = std::min(wire, best_of(1, draw_wire));
        floor = std::min(floor, best_of(1, draw_bare));
    }
    std::printf("wireframe display update: %.1f ms (target under 100 ms: %s)\n", 1000 * update, verdict(update < 0.1));
    std::printf("wireframe drawing of %d lines: %.1f ms, the bare lines %.1f ms, %.2f x (target 1.25 x at most: %s), "
                "picture %016llx\n",
                n_lines, 1000 * wire, 1000 * floor, wire / std::max(floor, 1e-9), verdict(wire <= 1.25 * floor),
                (unsigned long long)wire_picture);

    // Regenerating every solid from its construction, beside the meshing.
    double regen = best_of(1, [] { sol_regen_all(0); });
    std::printf("sol_regen_all: %.3f s, meshing %.3f s, %.2f x (target 1.2 x at most: %s)\n", regen, meshing,
                regen / std::max(meshing, 1e-9), verdict(regen <= 1.2 * meshing));

    // Shaded: the z-buffer render and show, a repaint from the cached copy,
    // and OpenGL.
    v3d_display_mode = 3;
    v3d_clear_first = 1;
    double zbuf = best_of(3, [&] {
        blank();
        v3d_sw_render();
        v3d_sw_show(1);
        win_flush();
    });
    uint64_t zbuf_picture = window_hash(w);
    v3d_image_state = 2;
    v3d_sw_show(0);
    bool cached = v3d_image_state == 5;
    double repaint = best_of(5, [] {
        v3d_sw_show(0);
        win_flush();
    });
    v3d_drop_image_cache(0);
    std::printf("z-buffer render and show: %.1f ms, %.1f frames/s (target 2 at least: %s), picture %016llx\n",
                1000 * zbuf, 1 / zbuf, verdict(1 / zbuf >= 2), (unsigned long long)zbuf_picture);
    std::printf("repaint from the cached copy: %.1f ms%s (target under 20 ms: %s)\n", 1000 * repaint,
                cached ? "" : " (no copy was taken)", verdict(cached && repaint < 0.02));
    // Colours of their own for the palette and the shades (no palette is
    // read here), so that the picture shows every face's shade.
    for (size_t i = 0; i < sizeof pal_colour_rgb; i++) pal_colour_rgb[i] = (uint8_t)(40 + i * 37 % 200);
    for (size_t i = 0; i < sizeof pal_shade_rgb; i++) pal_shade_rgb[i] = (uint8_t)(30 + i * 53 % 220);
    v3d_gl_flags = 1;
    v3d_gl_ready = 0;
    v3d_gl_no_cache = 1;
    v3d_gl_double_buffer = 0;
    double gl = 0;
    if (v3d_gl_draw_all(0, 1)) {
        gl = best_of(3, [] {
            v3d_gl_draw_all(0, 1);
            glFinish();
        });
        std::vector<unsigned char> rgb((size_t)(VIEW_W + 1) * (VIEW_H + 1) * 3);
        v3d_gl_read_pixels(rgb.data(), VIEW_W + 1, VIEW_H + 1);
        std::printf("OpenGL shaded drawing: %.1f ms, %.1f frames/s (target 10 at least: %s), picture %016llx\n",
                    1000 * gl, 1 / gl, verdict(1 / gl >= 10), (unsigned long long)fnv1a(rgb.data(), rgb.size()));
    } else {
        std::printf("OpenGL shaded drawing: no OpenGL context on this display\n");
    }
    v3d_gl_flags = 0;
    v3d_display_mode = 0;
    v3d_active = 0;
    while (sol_list_head) sol_remove(sol_list_head, 1);
}

static double time_builder(const Elems& e, int kind, int* count)
{
    ProfileSolidParams p = params_for(kind, 10);
    double t0 = now();
    ContourChain* chains = chains_of(kind, e, &p, count);
    double t = now() - t0;
    if (!chains) *count = -1;
    prof_chains_free(chains);
    return t;
}

int main(int argc, char** argv)
{
    int cols = argc > 2 ? std::atoi(argv[1]) : 40;
    int rows = argc > 2 ? std::atoi(argv[2]) : 25;
    if (cols < 1 || rows < 1) return 2;
    bench::print_load("at the start");
    mesh_circle_segs = 64;
    mesh_small_arcs = 0;
    Template kinds[2] = {make_template(1, octagon(), 0), make_template(2, toothed(250), 10)};

    // Each size the best of three runs, so that both meet the same heap.
    int n = cols * rows, n_small = std::max(1, n / 10);
    Run full = {1e30, 0, 0}, small = {1e30, 0, 0};
    for (int rep = 0; rep < 3; rep++) {
        Run r = run_model(kinds, n_small, 1);
        if (r.seconds < small.seconds) small = r;
        r = run_model(kinds, cols, rows);
        if (r.seconds < full.seconds) full = r;
    }
    std::printf("model: %d solids (%d revolved octagons, %d extruded toothed outlines), %lld triangles\n", n,
                (n + 1) / 2, n / 2, full.triangles);
    std::printf("meshing and tessellation (best of 3): %.3f s, %.0f triangles/s (target under 0.5 s: %s)\n",
                full.seconds, full.triangles / std::max(full.seconds, 1e-9), verdict(full.seconds < 0.5));
    std::printf("heap: %lld bytes, %.1f bytes per triangle\n", full.bytes,
                (double)full.bytes / std::max(1LL, full.triangles));
    std::printf("t(%d)/t(%d): %.2f\n", n, n_small, full.seconds / std::max(small.seconds, 1e-9));

    // The contour builder: a 2,000-line outline given in random order and
    // direction, and a plate with 200 round holes.
    std::mt19937 rng(69);
    Elems outline = toothed(2000);
    std::shuffle(outline.begin(), outline.end(), rng);
    for (ChainElement& e : outline)
        if (rng() & 1) e = prof_chain_line(e.end.x, e.end.y, e.start.x, e.start.y);
    int c1 = 0, c2 = 0;
    double b1 = time_builder(outline, 2, &c1);
    Elems plate;
    add_polygon(&plate, rect(0, 0, 410, 210));
    for (int i = 0; i < 200; i++) add_circle(&plate, 10 + 20.0 * (i % 20) + 5, 10 + 20.0 * (i / 20) + 5, 6);
    double b2 = time_builder(plate, 2, &c2);
    std::printf("contour builder: 2000-line outline %.1f ms (%d contour), plate with 200 holes %.1f ms (%d contours)\n",
                b1 * 1000, c1, b2 * 1000, c2);
    bench_inputs(kinds, cols, rows);
    bench_display(kinds, cols, rows, full.seconds);
    bench::print_load("at the end");
    return c1 == 1 && c2 == 201 && full.triangles > 0 ? 0 : 1;
}
