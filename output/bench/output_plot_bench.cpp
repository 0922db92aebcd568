// Throughput of the plot file writer (not a timed test): n random lines and
// arcs on an A1 sheet (4 x 2 tiles), 30 % of them dashed, plotted without
// and with software line types.  Prints the seconds and bytes of each plot
// and the peak number and memory of the dash pieces.
//
//     output_plot_bench [entities]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <io.h>

#include "core/sys_settings.h"
#include "output/bench/bench_util.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/view_map.h"
#include "output/plot/plot.h"

int main(int argc, char** argv)
{
    int n = argc > 1 ? atoi(argv[1]) : 100000;
    ent_store_start();
    drw_values[DRW_VAL_SCALE] = 1;
    drw_values[DRW_VAL_SHEET_W] = 841;
    drw_values[DRW_VAL_SHEET_H] = 594;
    plot_linetype_len = 528;
    plot_centred_mode = 3;
    plot_settings_refresh();
    plot_host.message = [](const char* t) { fprintf(stderr, "%s\n", t); };
    plot_host.notice = [](const char*) {};
    srand(7);
    static EntityRecord e;
    auto rnd = [](double lo, double hi) { return lo + (hi - lo) * rand() / (double)RAND_MAX; };
    for (int i = 0; i < n; i++) {
        memset(&e, 0, offsetof(EntityRecord, ints));
        e.colour = (int16_t)(1 + i % 9);
        e.line_type = (int16_t)(i % 10 < 3 ? 2 + i % 6 : 1);
        e.level = 1;
        double x = rnd(5, 830), y = rnd(5, 585);
        if (i % 4 == 0) {
            double r = rnd(0.5, 8);
            e.type = ENT_ARC;
            e.n_reals = 5;
            e.reals[0] = x, e.reals[1] = y, e.reals[2] = r, e.reals[3] = rnd(0, 180), e.reals[4] = rnd(190, 360);
            e.box[0] = x - r, e.box[1] = y - r, e.box[2] = x + r, e.box[3] = y + r;
        } else {
            double x2 = x + rnd(-10, 10), y2 = y + rnd(-10, 10);
            e.type = ENT_LINE;
            e.n_ints = 2;
            e.ints[0] = 2;
            e.n_reals = 4;
            e.reals[0] = x, e.reals[1] = y, e.reals[2] = x2, e.reals[3] = y2;
            e.box[0] = x < x2 ? x : x2, e.box[1] = y < y2 ? y : y2;
            e.box[2] = x < x2 ? x2 : x, e.box[3] = y < y2 ? y2 : y;
        }
        ent_add(0, 2, &e);
    }
    double paper[2] = {841, 594};
    static const int16_t off[2] = {0, 0};
    double t0 = bench_now();
    plot_file_write("bench.plt", paper, 0, 0, 0, off, 1);
    double t1 = bench_now();
    printf("plot of %d entities without software line types: %.3f s, %ld bytes\n", n, t1 - t0,
           bench_file_size("bench.plt"));

    FILE* f = fopen("dash.con", "wb");
    fputs("2\r\n1;1\r\n3\r\n6;1;3;1\r\n4\r\n4;1\r\n5\r\n6;2\r\n6\r\n5;1;1;1;1;1\r\n7\r\n6;1;1;1\r\n", f);
    fclose(f);
    plot_dash_table = (DashPattern*)calloc(8, sizeof(DashPattern));
    plot_dash_read("dash.con", plot_dash_table);
    plot_dash_active = 1;
    int before = 0;
    for (EntityNode* p = ent_list_head; p; p = p->older) before++;
    double t2 = bench_now();
    EntityNode* head = nullptr;
    plot_dash_split(1, &head, 1);
    int pieces = 0;
    long bytes = 0;
    for (EntityNode* p = ent_list_head; p != head; p = p->older) {
        pieces++;
        bytes += (long)sizeof(EntityNode) + ent_data_size(p->n_ints, p->n_text, p->n_reals, p->n_links);
    }
    double t3 = bench_now();
    plot_file_write("bench_dash.plt", paper, 0, 0, 0, off, 1);
    double t4 = bench_now();
    plot_dash_split(0, &head, 1);
    plot_dash_release();
    int after = 0;
    for (EntityNode* p = ent_list_head; p; p = p->older) after++;
    printf("plot with software line types: split %.3f s, plot %.3f s, %ld bytes\n", t3 - t2, t4 - t3,
           bench_file_size("bench_dash.plt"));
    printf("dash pieces at the peak: %d, %.1f MB\n", pieces, bytes / 1048576.0);
    drw_clear_model(0);
    return after == before ? 0 : 1;
}
