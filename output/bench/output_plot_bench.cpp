// Throughput of the plot file writer (not a timed test): n random lines and
// arcs on an A1 sheet (4 x 2 tiles), 30 % of them dashed, plotted without
// and with software line types, the dash pieces once in the store and once
// held apart as the plot command holds them (the two plot files must be the
// same).  Prints the seconds and bytes of each plot and the peak number and
// memory of the dash pieces.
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
    bench_random_drawing(n, 841, 594, 4, false, true);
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
    int after = 0;
    for (EntityNode* p = ent_list_head; p; p = p->older) after++;
    printf("plot with software line types: split %.3f s, plot %.3f s, %ld bytes\n", t3 - t2, t4 - t3,
           bench_file_size("bench_dash.plt"));
    printf("dash pieces at the peak: %d, %.1f MB\n", pieces, bytes / 1048576.0);

    double t5 = bench_now();
    PlotPieces held;
    plot_dash_collect(1, &held);
    double t6 = bench_now();
    plot_walk_pieces = &held;
    plot_file_write("bench_held.plt", paper, 0, 0, 0, off, 1);
    plot_walk_pieces = nullptr;
    double t7 = bench_now();
    printf("plot with the pieces held apart: collect %.3f s, plot %.3f s, %ld bytes; %zu pieces, %.1f MB\n", t6 - t5,
           t7 - t6, bench_file_size("bench_held.plt"), held.starts.size(),
           ((held.chunks.size() << PLOT_PIECE_CHUNK_BITS) + held.starts.capacity() * sizeof(size_t)) / 1048576.0);
    int same = bench_files_equal("bench_dash.plt", "bench_held.plt");
    if (!same) printf("the plot with the pieces held apart differs from the one with them stored\n");
    plot_dash_release();
    drw_clear_model(0);
    return after == before && same ? 0 : 1;
}
