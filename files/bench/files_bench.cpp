// Throughput of the drawing files: mixed drawings (lines of float and of
// double points 70 %, arcs 10 %, one-line texts 10 %, dimensions 10 %)
// written as ".dwb", read back quietly (nothing drawn) and opened drawn into
// a 1200 x 800 off-screen drawing area, and written and read as ".dwa".
// Per size: the file's MB and each step's MB/s, the peak memory of the
// process, the seconds of each step and of the whole-file check alone (the
// quiet read includes its own check), and at the end t(largest) /
// t(smallest) of the binary steps.  Then models of solids (extrusions of 8
// profile elements, two groups, half of them in two-operand combinations,
// ids above 131,072): the 3D section's write and load MB/s (the 2D view
// shown, nothing regenerated; the write without the disk flush of the safe
// save, which is timed on its own; the load takes the whole-file check made
// before it, as opening a drawing does, and the check is timed on its own)
// and t(largest) / t(smallest).
//
//     files_bench [count ...] [--solids count ...]
//         (default 100000 300000 1000000, solids 2000 20000)
//
// Fonts are read from %QUORLIN_BINARY_DIR%\fonts (the build's generated fonts).
#include "model2d/bench/bench_area.h"
#include "model2d/bench/bench_load.h"

#include <psapi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/con_reader.h"
#include "files/formats/dwa_file.h"
#include "files/formats/dwb_file.h"
#include "core/file_safe.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/view_cmds.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"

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

// One extrusion of an octagon of 8 polyline elements at x.
SolidRecord* octagon_extrusion(double x, int32_t id)
{
    SolidRecord* s = sol_record_new();
    s->kind = SOL_KIND_EXTRUDE;
    s->colour = 1 + id % 7;
    s->placement.m[0] = s->placement.m[4] = s->placement.m[8] = 1;
    s->profile_params.dir_point = {10, 0};
    s->profile_params.extent = 8;
    s->contour_len = 1 + 3 + 8;
    s->contours = (int32_t*)calloc((size_t)s->contour_len, sizeof(int32_t));
    s->contours[0] = 1;
    s->contours[1] = 1;
    s->contours[2] = 8;
    s->contours[3] = 1;
    s->contour_count = 1;
    for (int k = 0; k < 8; ++k) {
        ProfileElement* e = (ProfileElement*)calloc(1, sizeof(ProfileElement));
        e->kind = PROF_POLYLINE;
        e->id = k + 1;
        e->n_points = 2;
        e->points = (Pt2*)malloc(2 * sizeof(Pt2));
        for (int j = 0; j < 2; ++j) {
            double a = (k + j) * 3.14159265358979 / 4;
            e->points[j] = {x + 5 * std::cos(a), 5 * std::sin(a)};
        }
        e->next = s->profile_elems;
        s->profile_elems = e;
    }
    s->id = id;
    sol_insert(s, 0);
    return s;
}

void link_part(SolidRecord* part, SolidRecord* root, SolidRecord* operand, int32_t combo)
{
    part->links = (OperandLink*)calloc(1, sizeof(OperandLink));
    part->link_count = 1;
    part->links[0].flags = 2 | 0x40;
    part->links[0].operand_id = operand->id;
    part->links[0].operand = operand;
    part->combo = combo;
    part->root = root;
    part->root_id = root->id;
}

void build_solids(long n)
{
    sol_model_clear();
    grp_free_all();
    SolidGroup* groups[2];
    for (int g = 0; g < 2; ++g) {
        groups[g] = grp_new();
        std::snprintf(groups[g]->name, sizeof groups[g]->name, "Group %d", g + 1);
        groups[g]->kind = GRP_NAMED;
        groups[g]->number = g + 1;
        grp_link_in(groups[g], 0);
    }
    grp_last_number = 2;
    for (long i = 0; i + 1 < n; i += 2) {
        int32_t id = 131072 + 3 * (int32_t)i;
        SolidRecord* a = octagon_extrusion(12.0 * (double)i, id);
        SolidRecord* b = octagon_extrusion(12.0 * (double)i + 6, id + 1);
        grp_add_solid(a, groups[(i / 2) % 2], 0, 0, 1);
        if ((i / 2) % 2 == 0) {
            // A root and its tool.
            link_part(a, a, b, (int32_t)i + 1);
            link_part(b, a, a, (int32_t)i + 1);
            a->next_part = b;
        }
    }
    sol_next_id = 131072 + 3 * (int32_t)n + 1;
}

// Writes and loads the models of the sizes; 0 when a file failed.
int bench_solids(const std::vector<long>& sizes)
{
    std::printf("\n%10s %8s %10s %10s\n", "solids", "MB", "write", "load");
    std::printf("%10s %8s %10s %10s\n", "", "", "MB/s", "MB/s");
    double first_write = 0, first_load = 0, last_write = 0, last_load = 0;
    const char* dwb = "files_bench_3d.dwb";
    for (size_t k = 0; k < sizes.size(); ++k) {
        long n = sizes[k];
        drw_clear_model(0);
        build_solids(n);
        double t0 = now_s();
        int ok = dwb_write(0, dwb, 0, 0);
        double t_save = now_s() - t0;
        // The write is the writer's own time: the disk flush of the safe
        // save, which the disk and every other writer to it decide, is
        // shown on its own.
        double t_flush = file_safe_flush_seconds, t_write = t_save - t_flush;
        double mb = file_mb(dwb);
        sol_model_clear();
        grp_free_all();
        // As File > Open does: the whole-file check is kept for the read,
        // which does not repeat it.
        t0 = now_s();
        ok &= dwb_file_check_for_read(dwb, -1, 1, 1);
        double t_check = now_s() - t0;
        t0 = now_s();
        ok &= dwb_read(dwb, 1, -1, 0);
        double t_load = now_s() - t0;
        long loaded = 0;
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            ++loaded;
        if (!ok || loaded != n) {
            std::printf("a 3D section failed at %ld solids (%ld loaded)\n", n, loaded);
            return 0;
        }
        std::printf("%10ld %8.1f %10.1f %10.1f   (%.3f s, %.3f s; the check alone %.3f s; the disk flush %.3f s, "
                    "the save with it %.1f MB/s)\n",
                    n, mb, mb / t_write, mb / t_load, t_write, t_load, t_check, t_flush, mb / t_save);
        std::printf("%10s write and load at least 150 MB/s: %s (the save with its disk flush: %s)\n", "",
                    mb / t_write >= 150 && mb / t_load >= 150 ? "met" : "NOT MET", mb / t_save >= 150 ? "met" : "NOT MET");
        if (k == 0) {
            first_write = t_write;
            first_load = t_load;
        }
        last_write = t_write;
        last_load = t_load;
        DeleteFileA(dwb);
    }
    if (sizes.size() > 1)
        std::printf("t(%ld) / t(%ld): section write %.1f, load %.1f\n", sizes.back(), sizes.front(),
                    last_write / first_write, last_load / first_load);
    sol_model_clear();
    grp_free_all();
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes, solids;
    bool solid_sizes = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--solids") == 0)
            solid_sizes = true;
        else
            (solid_sizes ? solids : sizes).push_back(std::atol(argv[i]));
    }
    if (sizes.empty())
        sizes = {100000, 300000, 1000000};
    if (solids.empty())
        solids = {2000, 20000};
    bench::print_load("at the start");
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
        std::printf("%10s quiet read %.1f MB/s (target at least 150 MB/s: %s)\n", "", mb / t_quiet,
                    mb / t_quiet >= 150 ? "met" : "NOT MET");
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
    if (!bench_solids(solids))
        return 1;
    bench::print_load("at the end");
    drw_clear_model(0);
    return 0;
}
