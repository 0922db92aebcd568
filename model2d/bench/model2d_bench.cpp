// Throughput of the 2D display pipeline: random lines, arcs and texts drawn
// from world coordinates through the view transform, the pen, clipping,
// batching and the X-style layer into an off-screen pixmap.
//
//     model2d_bench [lines [arcs [texts]]]     (default 1000000 100000 100000)
//     model2d_bench purge [entities]           (default 100000)
//     model2d_bench export [blocks [sets]]     (default 10000 10000)
//
// The purge mode times the removal of orphaned attribute texts before a
// save: a fifth of the entities carry links, in ids shared by two entities
// each, and half of those ids are carried by attribute texts alone.
//
// The export mode times the parts list of the attributes (orphans purged,
// rows, items, the archive written to "bench_parts.arc"): blocks of a line
// and two attributes under 1000 names, and sets of a line and five
// attributes bound by one link id each.
//
// Fonts are read from %QUORLIN_BINARY_DIR%\fonts (the build's generated fonts).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_area.h"
#include "model2d/asoc_links.h"
#include "model2d/blk_export.h"
#include "model2d/blk_store.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_font.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"
#include "ui/xlayer/xlayer.h"

namespace {

// The default run builds one random scene, then replays it through three drawing functions that
// share a signature, first directly and then batched, and ends with a single batched redraw of
// everything. The purge and export modes branch off before any font or drawing area is opened and
// work on the entity store alone. Each of them empties the model, fills it with generated records,
// times the operation and compares the resulting count with one worked out from its input. A
// mismatch or a refused entity makes the process return 1, so these modes check results as well as
// speed.
enum { AREA_W = 1200, AREA_H = 800 };

using bench::now_s;
using bench::Rng;

struct Scene {
    // Flat, five doubles to a line with the colour stored as a double, so that the address of a
    // group can go to scr_polyline as two points.
    std::vector<double> lines;   // x0 y0 x1 y1 colour
    std::vector<ArcGeom> arcs;
    std::vector<double> texts;   // x y height angle
};

void make_scene(Scene* sc, long nl, long na, long nt)
{
    // One sequence feeds lines, arcs and texts in turn. Equal counts give an equal scene, but
    // changing the number of lines also changes every arc and text after them.
    Rng r;
    // A drawing of 1200 x 800 units; lines mostly short, as in real drawings.
    for (long i = 0; i < nl; i++) {
        double x = r.next() * 1200, y = r.next() * 800, len = 2 + r.next() * 60, a = r.next() * 6.283185307;
        // next() stays below 1, so the colour is 1 to 9 and never 0, the background.
        double c = 1 + (int)(r.next() * 9);
        // Only the start point is sure to lie inside the drawing. A line of up to 62 units may run
        // past the edge, which gives clipping some work.
        double v[5] = {x, y, x + len * std::cos(a), y + len * std::sin(a), c};
        sc->lines.insert(sc->lines.end(), v, v + 5);
    }
    for (long i = 0; i < na; i++) {
        ArcGeom g = {r.next() * 1200, r.next() * 800, 1 + r.next() * 30, 0, 360};
        // Odd arcs are open, with a sweep of 10 to 310 degrees; even ones stay full circles. The
        // end angle may pass 360: a start of 300 with a sweep of 160 ends at 460.
        if (i % 2) {
            g.a0 = r.next() * 360;
            g.a1 = g.a0 + 10 + r.next() * 300;
        }
        sc->arcs.push_back(g);
    }
    for (long i = 0; i < nt; i++) {
        // Braces evaluate left to right, which keeps the sequence the same with any compiler. Only
        // every fourth text takes a random number for its angle; the others lie flat.
        double v[4] = {r.next() * 1150, r.next() * 790, 2 + r.next() * 6, (i % 4 == 0) ? r.next() * 90 : 0};
        sc->texts.insert(sc->texts.end(), v, v + 4);
    }
}

void draw_lines(const Scene& sc)
{
    size_t n = sc.lines.size() / 5;
    for (size_t i = 0; i < n; i++) {
        const double* v = &sc.lines[5 * i];
        // The pen is set for each line, so the cost of frequent colour changes is part of the
        // lines figure. Arcs and texts set it once.
        scr_set_pen((int)v[4], 1);
        scr_polyline(2, v);
    }
    // Flushing here, not in main, keeps the cost of the flush inside the measured time.
    scr_line_flush(0, 0, 0);
}

void draw_arcs(const Scene& sc)
{
    scr_set_pen(4, 1);
    for (const ArcGeom& a : sc.arcs) scr_draw_arc(&a);
    scr_line_flush(0, 0, 0);
}

void draw_texts(const Scene& sc)
{
    static const char* words[4] = {"M12x1.5", "Shaft 40h6", "R25", "DIN 912"};
    scr_set_pen(1, 1);
    size_t n = sc.texts.size() / 4;
    for (size_t i = 0; i < n; i++) {
        const double* v = &sc.texts[4 * i];
        const double place[6] = {v[0], v[1], v[2], v[3], 0, 1};
        // The index matches the rule for angles in make_scene: texts 0, 4, 8 and so on are the
        // turned ones, and all of them read "M12x1.5".
        scr_draw_text_at(1, words[i % 4], place);
    }
    scr_line_flush(0, 0, 0);
}

int purge_bench(long n)
{
    ent_store_start();
    drw_clear_model(0);
    // For n = 100000 this gives 20000 linked entities in 10000 ids.
    long linked = n / 5, ids = linked / 2;
    // Ids are stored as int16_t, which ends at 32767. Above 300000 entities the cap makes the
    // linked share smaller than a fifth.
    if (ids > 30000) ids = 30000;
    EntityRecord e;
    long texts = 0;
    for (long i = 0; i < n; i++) {
        std::memset(&e, 0, sizeof e);
        e.colour = e.line_type = 1;
        // Neighbours share an id: entities 0 and 1 get id 1, 2 and 3 get id 2. Past the linked
        // part, 0 means no link.
        long id = i < 2 * ids ? i / 2 + 1 : 0;
        // In the lower half of the ids both carriers are texts, which makes them orphans. In the
        // upper half the even entity is a text and the odd one a line, so that text must survive.
        bool text = id && (id <= ids / 2 || i % 2 == 0);
        if (text) {
            e.type = ENT_ATTRIBUTE;
            const int16_t ints[5] = {3, 1, 2, 0, 1};
            std::memcpy(e.ints, ints, sizeof ints);
            e.n_ints = 5;
            e.text[0] = 'A';
            // The count includes the terminating zero left by memset.
            e.n_text = 2;
            const double r[9] = {double(i % 1000), double(i / 1000), 2, 1, 0, 0, 1, double(i % 1000), double(i / 1000)};
            std::memcpy(e.reals, r, sizeof r);
            e.n_reals = 9;
            ++texts;
        } else {
            e.type = ENT_LINE;
            e.n_ints = 2;
            e.ints[0] = 2;
            const double r[4] = {double(i % 1000), double(i / 1000), double(i % 1000) + 1, double(i / 1000) + 1};
            std::memcpy(e.reals, r, sizeof r);
            e.n_reals = 4;
        }
        if (id) {
            const int16_t t[4] = {0, (int16_t)id, 2, 0};
            std::memcpy(e.links, t, sizeof t);
            e.n_links = 4;
        }
        if (ent_add(0, 0, &e) != 0) {
            printf("purge: entity %ld refused\n", i);
            return 1;
        }
    }
    // Only the purge is timed, not the filling or the counting afterwards.
    double t0 = now_s();
    asoc_purge_orphans();
    double t = now_s() - t0;
    long left = 0;
    for (EntityNode* m = ent_list_head; m; m = m->older) left++;
    printf("purge: %ld entities, %ld linked in %ld ids, %ld attribute texts; %ld removed in %.1f ms\n", n,
           2 * ids, ids, texts, n - left, t * 1000.0);
    // Two texts for each id of the lower half: 10000 ids give 10000 removals. The division rounds
    // down just as in the test that chose the texts, so 5 ids give 4.
    long want = 2 * (ids / 2);
    drw_clear_model(0);
    if (n - left != want) {
        printf("purge: %ld texts should have gone\n", want);
        return 1;
    }
    return 0;
}

// An attribute text record: the value, the name, the kind word (0 integer,
// 2 text), at (x, y).
void bench_attr(EntityRecord* e, const char* value, const char* name, int kind, double x, double y)
{
    // Clearing the whole record also wipes links, type bits and values of an earlier use, so
    // callers must add theirs after this call.
    std::memset(e, 0, sizeof *e);
    e->type = ENT_ATTRIBUTE;
    e->colour = e->line_type = 1;
    const int16_t ints[8] = {0, 1, 0, 1, 1, (int16_t)kind, 0, -1};
    std::memcpy(e->ints, ints, sizeof ints);
    e->n_ints = 8;
    // Value and name lie one after the other, each with its own zero: "5" and "QTY" give a = 1, b
    // = 3 and n_text = 6. snprintf returns the length it wanted, not the length stored, so both
    // strings must fit whole or the offsets go wrong.
    int a = std::snprintf(e->text, ENT_MAX_TEXT, "%s", value);
    int b = std::snprintf(e->text + a + 1, (size_t)(ENT_MAX_TEXT - a - 1), "%s", name);
    e->n_text = (int16_t)(a + b + 2);
    const double r[10] = {x, y, 2.5, 0, 0, 1, 1.5, x, y, 0};
    std::memcpy(e->reals, r, sizeof r);
    e->n_reals = 10;
}

void bench_line(EntityRecord* e, double x, double y)
{
    std::memset(e, 0, sizeof *e);
    e->type = ENT_LINE;
    e->colour = e->line_type = 1;
    e->n_ints = 2;
    e->ints[0] = 2;
    const double r[4] = {x, y, x + 5, y};
    std::memcpy(e->reals, r, sizeof r);
    e->n_reals = 4;
}

int export_bench(long blocks, long sets)
{
    if (sets > 32000) sets = 32000;   // link ids are 16 bits
    ent_store_start();
    drw_clear_model(0);
    EntityRecord e;
    char v[32];
    for (long i = 0; i < blocks; i++) {
        const double x = double(i % 100) * 10, y = double(i / 100) * 10;
        bench_line(&e, x, y);
        // The member bits are added after bench_line, which overwrites the type. The three members
        // go into the store before their block record.
        e.type = (int16_t)(e.type | BLK_MEMBER_BITS);
        ent_add(0, 0, &e);
        std::snprintf(v, sizeof v, "%ld", i % 7 + 1);
        bench_attr(&e, v, "QTY", 0, x, y + 3);
        // The quantity is held twice, as text and as an integer: block 9 has "3" and 3.
        e.ints[6] = (int16_t)(i % 7 + 1);
        e.type = (int16_t)(e.type | BLK_MEMBER_BITS);
        ent_add(0, 0, &e);
        std::snprintf(v, sizeof v, "S%ld", i % 13);
        bench_attr(&e, v, "MAT", 2, x, y + 6);
        e.type = (int16_t)(e.type | BLK_MEMBER_BITS);
        ent_add(0, 0, &e);
        std::memset(&e, 0, sizeof e);
        e.type = ENT_BLOCK;
        e.colour = e.line_type = 1;
        const int16_t ints[8] = {1, 3, 2, 0, 0, 0, 0, 0};
        std::memcpy(e.ints, ints, sizeof ints);
        e.n_ints = 8;
        e.n_text = (int16_t)(std::snprintf(e.text, ENT_MAX_TEXT, "PART%ld", i % 1000) + 1);
        const double r[4] = {x, y, 0.0, 1.0};
        std::memcpy(e.reals, r, sizeof r);
        e.n_reals = 4;
        if (ent_add(0, 0, &e) != 0) {
            printf("export: block %ld refused\n", i);
            return 1;
        }
    }
    static const char* names[5] = {"NAME", "QTY", "MAT", "NORM", "MASS"};
    for (long i = 0; i < sets; i++) {
        const double x = double(i % 100) * 10, y = 2000 + double(i / 100) * 10;
        // Ids start at 1. The line carries the same id as its five attributes, so the purge does
        // not find them orphaned.
        const int16_t link[4] = {0, (int16_t)(i + 1), 2, 0};
        bench_line(&e, x, y);
        std::memcpy(e.links, link, sizeof link);
        e.n_links = 4;
        ent_add(0, 0, &e);
        for (int k = 0; k < 5; k++) {
            // QTY alone is an integer attribute. Set 100 gets QTY 1 and texts such as NAME3 and
            // MAT3.
            if (k == 1) std::snprintf(v, sizeof v, "%ld", i % 5 + 1);
            else std::snprintf(v, sizeof v, "%s%ld", names[k], i % 97);
            bench_attr(&e, v, names[k], k == 1 ? 0 : 2, x, y + 2 * k);
            if (k == 1) e.ints[6] = (int16_t)(i % 5 + 1);
            std::memcpy(e.links, link, sizeof link);
            e.n_links = 4;
            if (ent_add(0, 0, &e) != 0) {
                printf("export: set %ld refused\n", i);
                return 1;
            }
        }
    }
    long entities = 0;
    for (EntityNode* m = ent_list_head; m; m = m->older) entities++;
    // Four definitions for five attributes: MASS is stored with each set but not asked for in the
    // list.
    BlkAttrDef defs[4] = {};
    const char* dn[4] = {"NAME", "QTY", "MAT", "NORM"};
    const int df[4] = {0x101, 0x202, 1, 0x401};
    for (int i = 0; i < 4; i++) {
        std::snprintf(defs[i].name, sizeof defs[i].name, "%s", dn[i]);
        defs[i].flags = df[i];
        defs[i].width = defs[i].width2 = 20;
        defs[i].third = defs[i].fifth = 1;
        defs[i].separator = '|';
    }
    // The measured time covers the whole chain, including writing the file; each step after the
    // purge works on the result of the one before.
    double t0 = now_s();
    asoc_purge_orphans();
    std::vector<BlkExportRow> rows = blk_export_rows(defs, 4);
    int count = 0;
    std::vector<uint8_t> items = blk_export_items(rows, defs, 4, &count);
    int wrote = blk_write_archive("bench_parts.arc", items, count);
    double t = now_s() - t0;
    printf("export: %ld blocks, %ld sets of 5 attributes, %ld entities; %zu rows, %d items, %zu bytes\n", blocks,
           sets, entities, rows.size(), count, items.size() + 8);
    printf("export: %.3f s, %.0f entities per second\n", t, t > 0 ? entities / t : 0.0);
    std::remove("bench_parts.arc");
    drw_clear_model(0);
    // Blocks of one name count as one item even where their attributes differ: blocks 0 and 1000
    // are both PART0, with materials S0 and S12. Each set counts as its own item, so the defaults
    // give 1000 + 10000.
    const long want = (blocks < 1000 ? blocks : 1000) + sets;
    if (wrote != 0 || count != want) {
        printf("export: %ld items wanted, the archive %s\n", want, wrote ? "not written" : "written");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && !std::strcmp(argv[1], "export"))
        return export_bench(argc > 2 ? atol(argv[2]) : 10000, argc > 3 ? atol(argv[3]) : 10000);
    if (argc > 1 && !std::strcmp(argv[1], "purge")) return purge_bench(argc > 2 ? atol(argv[2]) : 100000);
    long nl = argc > 1 ? atol(argv[1]) : 1000000;
    // Arcs and texts follow the line count when not given: 500000 lines bring 50000 of each.
    long na = argc > 2 ? atol(argv[2]) : nl / 10;
    long nt = argc > 3 ? atol(argv[3]) : nl / 10;

    bench::load_fonts();
    bench::Area area = bench::open_area(AREA_W, AREA_H);
    XDisplayRec* d = area.display;
    XDrawableRec* pix = area.pixmap;
    XGcRec* clear = area.clear_gc;
    view_dynamic_on = 1;
    ViewWindow w = {0, 0, 1200, 800};
    view_set_window(&w);
    scr_set_circle_steps(100);
    scr_set_draw_mode(1);

    Scene sc;
    // Built once before any clock starts, so random numbers and trigonometry stay out of the
    // figures and both passes draw the same data.
    make_scene(&sc, nl, na, nt);
    printf("scene: %ld lines, %ld arcs (half full circles), %ld texts; area %d x %d pixels\n", nl, na, nt, AREA_W,
           AREA_H);

    struct Run {
        const char* name;
        void (*f)(const Scene&);
        long count;
    } runs[3] = {{"lines", draw_lines, nl}, {"arcs", draw_arcs, na}, {"texts", draw_texts, nt}};
    for (int batched = 0; batched < 2; batched++) {
        printf("%s output:\n", batched ? "batched (full redraw)" : "direct (pending polylines)");
        for (const Run& r : runs) {
            XFillRectangle(d, pix, clear, 0, 0, AREA_W, AREA_H);
            // Cleared before each run so that the printed call counts belong to that run alone.
            scr_x_stats = {};
            // Despite its name, the call with 0 opens batching and the call with 1 closes it;
            // drawing belongs between the two.
            if (batched) scr_batch_end(0);
            double t0 = now_s();
            r.f(sc);
            if (batched) scr_batch_end(1);
            // GDI may hold calls back in a queue. Without the flush the clock could stop before
            // they are carried out.
            GdiFlush();
            double t = now_s() - t0;
            printf("  %-6s %8.3f s  %10.0f strokes/s  (GDI calls: %lld lines, %lld polylines, %lld arcs, "
                   "%lld batches of %lld segments)\n",
                   r.name, t, t > 0 ? r.count / t : 0.0, (long long)scr_x_stats.lines,
                   (long long)scr_x_stats.polylines, (long long)scr_x_stats.arcs,
                   (long long)scr_x_stats.poly_batches, (long long)scr_x_stats.batch_segments);
        }
    }

    // One full redraw of everything, as the redraw command does it.
    XFillRectangle(d, pix, clear, 0, 0, AREA_W, AREA_H);
    double t0 = now_s();
    // All three kinds share one batch here, unlike the runs above, which open and close one for
    // each kind.
    scr_batch_end(0);
    draw_lines(sc);
    draw_arcs(sc);
    draw_texts(sc);
    scr_batch_end(1);
    GdiFlush();
    double t = now_s() - t0;
    printf("full redraw of the scene: %.3f s (%.0f strokes/s)\n", t, t > 0 ? (nl + na + nt) / t : 0.0);
    return 0;
}
