// Throughput of the drawing files: mixed drawings (lines of float and of
// double points 70 %, arcs 10 %, one-line texts 10 %, dimensions 10 %)
// written as ".dwb", read back quietly (nothing drawn) and opened drawn into
// a 1200 x 800 off-screen drawing area, and written and read as ".dwa".
// Per size: the file's MB and each step's MB/s, the peak memory of the
// process, the seconds of each step and of the whole-file check alone (the
// quiet read includes its own check), and at the end t(largest) /
// t(smallest) of the binary steps.
//
//     files_bench [count ...]     (default 100000 300000 1000000)
//
// Fonts are read from %QUORLIN_BINARY_DIR%\fonts (the build's generated fonts).
#include "model2d/bench/bench_area.h"

#include <psapi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/con_reader.h"
#include "files/formats/dwa_file.h"
#include "files/formats/dwb_file.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/view_cmds.h"

namespace {

using bench::now_s;
using bench::Rng;

size_t peak_bytes()
{
    PROCESS_MEMORY_COUNTERS m = {};
    m.cb = sizeof m;
    GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m);
    return m.PeakPagefileUsage;
}

double file_mb(const char* name)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(name, GetFileExInfoStandard, &d))
        return 0;
    return ((double)d.nFileSizeHigh * 4294967296.0 + d.nFileSizeLow) / 1e6;
}

EntityRecord work;

void build_drawing(long n)
{
    drw_clear_model(0);
    Rng r;
    for (long i = 0; i < n; ++i) {
        std::memset(&work, 0, 64);
        work.colour = (int16_t)(1 + (int)(r.next() * 9));
        work.line_type = 1;
        double x = r.next() * 1000, y = r.next() * 700;
        int kind = (int)(i % 10);
        if (kind < 7) {
            work.type = ENT_LINE;
            work.n_ints = 2;
            work.ints[0] = 2;
            work.ints[1] = kind < 4 ? 1 : 2;   // float32 or double points
            work.n_reals = 4;
            work.reals[0] = x;
            work.reals[1] = y;
            work.reals[2] = x + r.next() * 50;
            work.reals[3] = y + r.next() * 50;
        } else if (kind == 7) {
            work.type = ENT_ARC;
            work.n_reals = 5;
            work.reals[0] = x;
            work.reals[1] = y;
            work.reals[2] = 1 + r.next() * 20;
            work.reals[3] = 0;
            work.reals[4] = 90 + r.next() * 270;
        } else if (kind == 8) {
            work.type = ENT_TEXT;
            work.n_ints = 1;
            work.ints[0] = 1;
            std::memcpy(work.text, "Part 42", 7);
            work.n_text = 7;
            work.n_reals = 4;
            work.reals[0] = x;
            work.reals[1] = y;
            work.reals[2] = 3.5;
        } else {
            work.type = ENT_DIMENSION;
            const int16_t ints[7] = {8, 3, 0, 0, 0, 1, -10};
            std::memcpy(work.ints, ints, sizeof ints);
            work.n_ints = 7;
            work.n_reals = 20;
            for (int k = 0; k < 20; ++k)
                work.reals[k] = x + k;
        }
        ent_add(0, 1, &work);
    }
}

void quiet_message(const char*) {}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atol(argv[i]));
    if (sizes.empty())
        sizes = {100000, 300000, 1000000};
    bench::Area area = bench::open_area(1200, 800);
    bench::load_fonts();
    ent_store_start();
    lev_reset();
    file_formats_host.message = quiet_message;
    sys_go_on = 1;
    view_zoom_req = {0, 0, 1050, 750};
    view_set_window(&view_zoom_req);
    std::printf("%10s %8s %10s %10s %10s %10s %10s %9s\n", "entities", "MB", "write", "quiet", "drawn",
                "dwa write", "dwa read", "peak MB");
    std::printf("%10s %8s %10s %10s %10s %10s %10s %9s\n", "", "", "MB/s", "MB/s", "MB/s", "MB/s", "MB/s", "");
    double first_write = 0, first_read = 0, last_write = 0, last_read = 0;
    for (size_t s = 0; s < sizes.size(); ++s) {
        long n = sizes[s];
        build_drawing(n);
        const char* dwb = "files_bench.dwb";
        const char* dwa = "files_bench.dwa";
        double t0 = now_s();
        int ok = dwb_write(0, dwb, 0, 0);
        double t_write = now_s() - t0;
        double mb = file_mb(dwb);
        drw_clear_model(0);
        t0 = now_s();
        ok &= dwb_file_check(dwb, -1, 1);
        double t_check = now_s() - t0;
        t0 = now_s();
        ok &= dwb_read(dwb, 1, -1, 0);
        double t_quiet = now_s() - t0;
        drw_clear_model(0);
        area.clear();
        t0 = now_s();
        ok &= dwb_read(dwb, 0, -1, 0);
        double t_drawn = now_s() - t0;
        t0 = now_s();
        ok &= dwa_write(0, dwa, 0, 0);
        double t_dwa_write = now_s() - t0;
        double mb_dwa = file_mb(dwa);
        drw_clear_model(0);
        t0 = now_s();
        ok &= dwa_read(dwa);
        double t_dwa_read = now_s() - t0;
        if (!ok) {
            std::printf("a drawing file failed at %ld entities\n", n);
            return 1;
        }
        std::printf("%10ld %8.1f %10.1f %10.1f %10.1f %10.1f %10.1f %9.1f\n", n, mb, mb / t_write, mb / t_quiet,
                    mb / t_drawn, mb_dwa / t_dwa_write, mb_dwa / t_dwa_read, peak_bytes() / 1e6);
        std::printf("%10s %8.1f %10.3f %10.3f %10.3f %10.3f %10.3f   (.dwa MB, seconds; the check alone %.3f s)\n",
                    "", mb_dwa, t_write, t_quiet, t_drawn, t_dwa_write, t_dwa_read, t_check);
        if (s == 0) {
            first_write = t_write;
            first_read = t_quiet;
        }
        last_write = t_write;
        last_read = t_quiet;
        DeleteFileA(dwb);
        DeleteFileA(dwa);
    }
    if (sizes.size() > 1)
        std::printf("t(%ld) / t(%ld): write %.1f, quiet read %.1f\n", sizes.back(), sizes.front(),
                    last_write / first_write, last_read / first_read);
    drw_clear_model(0);
    return 0;
}
