// Throughput of raster printing (not a timed test): n random entities on an
// A0 sheet (841 x 1189 mm; 80 % lines, 10 % arcs, 10 % texts) printed at
// 300 dots an inch (a) as PCL raster rows into a file, upright and turned,
// and (b) through the row driver of the shipped PCL definition file on an
// A0 page.  Prints the bands, seconds and bytes of each print and the peak
// working set against the one of the loaded drawing.
//
//     output_raster_bench [entities]
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <io.h>
#include <string>

#include "core/sys_defaults.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "output/bench/bench_util.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "model2d/view_map.h"
#include "output/plot/plot.h"
#include "output/plot/prn_print.h"
#include "output/print/prn.h"
#include "output/print/prn_raster.h"
#include "ui/inp_state.h"

static std::string slurp(const char* name)
{
    std::string s;
    FILE* f = fopen(name, "rb");
    if (!f) return s;
    char buf[65536];
    size_t k;
    while ((k = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, k);
    fclose(f);
    return s;
}

static double peak_mb()
{
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PeakWorkingSetSize / 1048576.0;
}

static double working_mb()
{
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.WorkingSetSize / 1048576.0;
}

int main(int argc, char** argv)
{
    int n = argc > 1 ? atoi(argv[1]) : 100000;
    // The fonts and definition files of the build tree, beside this program.
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string dir = exe;
    dir.resize(dir.find_last_of('\\') + 1);
    std::string build = dir + "..\\";
    snprintf(sys_lib_dir, sizeof sys_lib_dir, "%sfonts\\", build.c_str());
    scr_load_font(0, "simplex");
    scr_font_current = 1;
    mac_playing = 1;   // no progress window
    ent_store_start();
    drw_header[DRW_HDR_UNITS] = 1;
    drw_values[DRW_VAL_SCALE] = 1;
    drw_values[DRW_VAL_SHEET_W] = 841;
    drw_values[DRW_VAL_SHEET_H] = 1189;
    plot_host.message = [](const char* t) { fprintf(stderr, "%s\n", t); };
    plot_host.notice = [](const char*) {};
    bench_random_drawing(n, 841, 1189, 10, true, false);
    double loaded = working_mb();
    printf("drawing of %d entities loaded: %.1f MB working set\n", n, loaded);

    // (a) PCL raster rows, upright and turned.
    prn_laser_dpi = 300;
    prn_laser_width = 841;
    prn_laser_height = 1189;
    prn_laser_factor = 1;
    prn_laser_option = 1;
    PclPlan plan = prn_pcl_plan(841.0 * 1189 / 1189.202, 1189, 300);
    int same = 1;
    for (int turned = 0; turned < 2; turned++) {
        const char* name = turned ? "bench_turned.las" : "bench.las";
        double t0 = bench_now();
        prn_pcl_print(0, 0, 841, 1189, turned, 1, name, 0);
        double t1 = bench_now();
        printf("PCL raster%s: %d bands of %d rows of %d bytes, %.3f s, %ld bytes\n", turned ? ", turned" : "",
               plan.bands, plan.band_rows, plan.row_bytes, t1 - t0, bench_file_size(name));
        if (n <= 10000) {
            // Passing over the entities outside a band changes no byte.
            prn_raster_cull = 0;
            prn_pcl_print(0, 0, 841, 1189, turned, 1, "bench_all.las", 0);
            prn_raster_cull = 1;
            bool equal = slurp(name) == slurp("bench_all.las");
            printf("  the same bytes without passing over entities: %s\n", equal ? "yes" : "NO");
            same = same && equal;
        }
    }

    // (b) The row driver of the shipped PCL definition at 300 dots an inch.
    static PrinterDef p;
    p.driver_type = PRN_DRIVER_ROWS;
    snprintf(p.definition_file, sizeof p.definition_file, "%s..\\data\\lib\\cfg\\printers\\pclrast.def",
             build.c_str());
    const char* src = std::getenv("QUORLIN_SOURCE_DIR");
    if (src) snprintf(p.definition_file, sizeof p.definition_file, "%s\\data\\lib\\cfg\\printers\\pclrast.def", src);
    p.to_file = 1;
    p.context.printer = &p;
    if (!prn_open_printer(&p)) {
        fprintf(stderr, "pclrast.def cannot be read: %s\n", p.definition_file);
        return 1;
    }
    PrnDefinition* def = ((RasterDriverData*)p.context.driver_data)->definition;
    std::vector<PrnOption> options = prn_options_decode(nullptr, 0, def);
    for (PrnOption& o : options)
        if (def->items[o.item].type == PRN_ITEM_CHOICE)
            for (int k = 0; k < def->item_count; k++)
                if (def->items[k].group == def->items[o.item].group && def->items[k].x_value == 300) o.chosen = k;
    std::vector<uint8_t> bytes = prn_options_encode(options, def);
    p.context.option_bytes = (uint8_t*)malloc(bytes.size());
    memcpy(p.context.option_bytes, bytes.data(), bytes.size());
    p.context.option_length = (int32_t)bytes.size();
    snprintf(prn_out_name, sizeof prn_out_name, "bench.prn");
    double t0 = bench_now();
    prn_start_doc(841 / 25.4, 1189 / 25.4);
    int32_t dpi_x, dpi_y, w, h, pen_flag;
    prn_get_extents(&dpi_x, &dpi_y, &w, &h, &pen_flag);
    PrnLayout L{};
    L.window = {0, 0, 841, 1189};
    L.page[0] = 841, L.page[1] = 1189;
    L.used[0] = 841, L.used[1] = 1189;
    L.across = L.down = 1;
    L.multiplier = 1;
    prn_print_pages(2, L, dpi_x, dpi_y, 841 / 25.4 * dpi_x, 1189 / 25.4 * dpi_y, pen_flag);
    prn_end_doc();
    double t1 = bench_now();
    int rows = (int)(1189 / 25.4 * dpi_y);
    printf("PCL definition driver: %d bands of 32 rows at %d dots an inch, %.3f s, %ld bytes\n",
           (rows + 31) / 32, dpi_y, t1 - t0, bench_file_size("bench.prn"));
    double above = peak_mb() - loaded;
    bool dashes = GetFileAttributesA("dash.con") != INVALID_FILE_ATTRIBUTES;
    printf("peak working set %.1f MB, %.1f MB above the loaded drawing (%s \"dash.con\"; target at most 32 MB: %s)\n",
           peak_mb(), above, dashes ? "with" : "without", above <= 32 ? "met" : "NOT MET");
    drw_clear_model(0);
    return same ? 0 : 1;
}
