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

EntityRecord work;

void start(int type, int colour)
{
    std::memset(&work, 0, 64);
    work.type = (int16_t)type;
    work.colour = (int16_t)colour;
    work.line_type = 1;
}

void line(double x, double y, double dx, double dy, int bits, int colour)
{
    start(ENT_LINE | bits, colour);
    work.n_ints = 2;
    work.ints[0] = 2;
    work.n_reals = 4;
    work.reals[0] = x, work.reals[1] = y, work.reals[2] = x + dx, work.reals[3] = y + dy;
    ent_add(0, 1, &work);
}

void head(int type, int members, double x, double y, const char* name)
{
    start(type, 1);
    work.n_ints = 4;
    work.ints[1] = (int16_t)members;
    size_t n = std::strlen(name);
    std::memcpy(work.text, name, n + 1);
    work.n_text = (int16_t)((n + 2) & ~1u);
    work.n_reals = 2;
    work.reals[0] = x, work.reals[1] = y;
    ent_add(0, 1, &work);
}

void build_drawing(long n)
{
    drw_clear_model(0);
    Rng r;
    const int member = ENT_BLOCK_MEMBER | ENT_MEMBER;
    for (long i = 0; i < n; ++i) {
        int colour = 1 + (int)(r.next() * 9);
        double x = r.next() * 1000, y = r.next() * 700;
        int kind = (int)(i % 100);
        if (kind < 80) {
            line(x, y, 1 + r.next() * 50, r.next() * 50, 0, colour);
        } else if (kind < 90) {
            start(ENT_ARC, colour);
            work.n_reals = 5;
            work.reals[0] = x, work.reals[1] = y, work.reals[2] = 1 + r.next() * 20;
            work.reals[3] = 0, work.reals[4] = 90 + r.next() * 260;
            ent_add(0, 1, &work);
        } else if (kind < 98) {
            start(ENT_TEXT, colour);
            work.n_ints = 4;
            work.ints[1] = 1;
            work.ints[3] = 1;
            std::memcpy(work.text, "Part 42", 8);
            work.n_text = 8;
            work.n_reals = 9;
            work.reals[0] = x, work.reals[1] = y, work.reals[2] = 3.5, work.reals[5] = 1;
            work.reals[7] = x, work.reals[8] = y;
            ent_add(0, 1, &work);
        } else if (kind == 98) {
            start(ENT_HATCH, colour);
            work.n_ints = 1;
            work.ints[0] = 40;
            work.n_reals = 80;
            for (int k = 0; k < 20; k++) {
                work.reals[4 * k] = x, work.reals[4 * k + 1] = y + k;
                work.reals[4 * k + 2] = x + 30, work.reals[4 * k + 3] = y + k;
            }
            ent_add(0, 1, &work);
        } else {
            // Members first (older), then the heads: the outer block holds 10
            // lines and a nested block of 5.
            for (int k = 0; k < 5; k++) line(x + k, y, 3, 3, member, colour);
            head(ENT_BLOCK | ENT_NESTED_HEAD | member, 5, x, y, "inner");
            for (int k = 0; k < 10; k++) line(x, y + k, 10, 0, member, colour);
            head(ENT_BLOCK, 16, x, y, "frame");
        }
    }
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
        build_drawing(n);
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
