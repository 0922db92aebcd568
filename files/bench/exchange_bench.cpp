// Throughput of the exchange exports: drawings of n top-level entities
// (80 % two-point lines, 10 % arcs, 8 % one-line texts, 1 % hatches of 20
// segments, 1 % blocks of 10 lines and a nested block of 5 lines) written
// as DXF (dxf_export) and as IGES (iges_export).  Per size and format: the
// file's MB, the seconds and MB/s; at the end t(largest) / t(smallest) of
// each format.  The DXF file of the largest size stays as
// "exchange_bench.dxf" for the reader that exchange_bench.py runs after it.
//
//     exchange_bench [count ...]     (default 100000 1000000)
//
// Fonts are read from %QUORLIN_BINARY_DIR%\fonts, the DXF templates from
// %QUORLIN_BINARY_DIR%\dxf and the IGES settings from
// %QUORLIN_BINARY_DIR%\cfg (copied into the working folder).
#include "model2d/bench/bench_area.h"
#include "files/bench/mixed_drawing.h"
#include "model2d/bench/bench_load.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "files/exchange/dxf_export.h"
#include "files/exchange/iges_export.h"
#include "files/formats/dwb_file.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/view_cmds.h"
#include "ui/inp_state.h"

namespace {

using bench::now_s;
using bench::Rng;

double file_mb(const char* name)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(name, GetFileExInfoStandard, &d)) return 0;
    return ((double)d.nFileSizeHigh * 4294967296.0 + d.nFileSizeLow) / 1e6;
}

void quiet_message(const char*) {}
void quiet_box(const char*) {}

struct Figures {
    double mb = 0, s = 0, cpu = 0;
};

// Seconds of processor time this process has had: beside the clock, it
// tells what the machine's load took from a figure.
double cpu_s()
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    auto s = [](const FILETIME& t) { return (((uint64_t)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7; };
    return s(kernel) + s(user);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};
    bench::print_load("at the start");
    bench::Area area = bench::open_area(1200, 800);
    (void)area;
    bench::load_fonts();
    const char* bin = getenv("QUORLIN_BINARY_DIR");
    std::string root = bin ? bin : ".";
    snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s\\dxf\\", root.c_str());
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    snprintf(sys_config_dir, sizeof sys_config_dir, "%s\\", cwd);
    CopyFileA((root + "\\cfg\\igesout.con").c_str(), "igesout.con", FALSE);
    msg_load_file((root + "\\lang\\estr.en").c_str());
    ent_store_start();
    lev_reset();
    file_formats_host.message = quiet_message;
    iges_host.msg_box = quiet_box;
    mac_playing = 1;   // no progress window: the program has no screen here
    sys_go_on = 1;
    view_zoom_req = {0, 0, 1050, 750};
    view_set_window(&view_zoom_req);
    std::printf("%10s %8s %8s %9s %8s %8s %9s\n", "entities", "DXF MB", "DXF s", "DXF MB/s", "IGES MB", "IGES s",
                "IGES MB/s");
    std::vector<Figures> dxf, iges;
    int ok = 1;
    for (long n : sizes) {
        bench::build_mixed_drawing(n);
        Figures d, g;
        snprintf(drw_file_name, sizeof drw_file_name, "exchange_bench.dxf");
        double t0 = now_s(), c0 = cpu_s();
        ok &= dxf_export(0, 0, 0);
        d.s = now_s() - t0;
        d.cpu = cpu_s() - c0;
        d.mb = file_mb("exchange_bench.dxf");
        t0 = now_s();
        ok &= iges_export("exchange_bench.igs");
        g.s = now_s() - t0;
        g.mb = file_mb("exchange_bench.igs");
        std::printf("%10ld %8.1f %8.3f %9.1f %8.1f %8.3f %9.1f\n", n, d.mb, d.s, d.mb / d.s, g.mb, g.s, g.mb / g.s);
        std::fflush(stdout);
        dxf.push_back(d);
        iges.push_back(g);
    }
    if (sizes.size() > 1) {
        std::printf("t(%ld) / t(%ld): DXF %.2f, IGES %.2f\n", sizes.back(), sizes.front(),
                    dxf.back().s / dxf.front().s, iges.back().s / iges.front().s);
    }
    double rate = dxf.back().mb / dxf.back().s;
    std::printf("DXF write %.1f MB/s (%.3f s, of which the processor %.3f s)", rate, dxf.back().s, dxf.back().cpu);
    if (sizes.back() >= 1000000)
        std::printf("   (target at least 150 MB/s at 1,000,000 entities: %s)", rate >= 150 ? "met" : "NOT MET");
    std::printf("\n");
    bench::print_load("at the end");
    drw_clear_model(0);
    return ok ? 0 : 1;
}
