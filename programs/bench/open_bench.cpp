// Opening a drawing as the program opens it: the user interface started on
// the display, the benchmarks' drawing of n entities (mixed_drawing.h)
// written as ".dwb", read quietly (nothing drawn: the figure to compare
// with), and opened through file_open_cmd, the command's own path, timed to
// the last pixel of the first picture in the drawing area.  Per size: both
// times against their targets, the part of the picture, the working set
// with the drawing open, the first picture's pixels against a redraw from
// the pixel caches and against the same redraw with its lines drawn by GDI
// (both must be the same), the time of the first pick and the working set
// after it and after an undo and redo of one line, and the load average the
// run met.
//
//     open_bench [--keep] [count ...]     (default 100000 1000000)
//
// With --keep the drawing of the last size stays as "open_bench.dwb", for
// opening it in quorlin.exe.
//
// Fonts and messages are read from %QUORLIN_BINARY_DIR% (the build's
// generated fonts and language files).
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "files/bench/mixed_drawing.h"
#include "files/commands/file_cmds.h"
#include "files/formats/dwb_file.h"
#include "model2d/bench/bench_area.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/lev_table.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_font.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "programs/main_host.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"

namespace {

using bench::now_s;
using bench::Rng;

// The drawing area's pixels as they stand on the screen, row by row.
std::vector<uint32_t> area_pixels(int* w_out, int* h_out)
{
    win_flush();
    GdiFlush();
    HWND hwnd = drawing_area_window->hwnd;
    RECT r;
    GetClientRect(hwnd, &r);
    int w = r.right, h = r.bottom;
    HDC src = GetDC(hwnd), mem = CreateCompatibleDC(src);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, src, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> px((const uint32_t*)bits, (const uint32_t*)bits + (size_t)w * h);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(hwnd, src);
    *w_out = w;
    *h_out = h;
    return px;
}

// The picture has reached the screen: one pixel read back from the
// drawing area waits for everything drawn before it.
void settled()
{
    win_flush();
    GdiFlush();
    HDC dc = GetDC(drawing_area_window->hwnd);
    GetPixel(dc, 0, 0);
    ReleaseDC(drawing_area_window->hwnd, dc);
}

std::string load_average()
{
    double avg[3];
    if (!bench::load_average(avg)) return "not known";
    char out[64];
    std::snprintf(out, sizeof out, "%.2f %.2f %.2f", avg[0], avg[1], avg[2]);
    return out;
}

double working_set_mb()
{
    PROCESS_MEMORY_COUNTERS m = {};
    m.cb = sizeof m;
    GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m);
    return m.WorkingSetSize / 1e6;
}

void quiet_message(const char*) {}

bool keep_file;

int bench_size(long n)
{
    const char* name = "open_bench.dwb";
    bench::build_mixed_drawing(n);
    drw_modified = 0;
    if (!dwb_write(0, name, 0, 0)) {
        std::printf("the drawing of %ld entities could not be written\n", n);
        return 0;
    }
    drw_clear_model(0);
    ent_store_trim();
    WIN32_FILE_ATTRIBUTE_DATA fa = {};
    GetFileAttributesExA(name, GetFileExInfoStandard, &fa);
    double mb = fa.nFileSizeLow / 1e6 + fa.nFileSizeHigh * 4294.967296;

    double t0 = now_s();
    int ok = dwb_read(name, 1, -1, 0);
    double t_quiet = now_s() - t0;
    drw_clear_model(0);
    drw_modified = 0;
    settled();

    std::string load_before = load_average();
    std::snprintf(file_open_name, sizeof file_open_name, "%s", name);
    sys_go_on = 1;
    t0 = now_s();
    file_open_cmd(2);
    settled();
    double t_open = now_s() - t0;
    std::string load_after = load_average();
    double ws = working_set_mb();
    long stored = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older) stored++;

    int w, h;
    std::vector<uint32_t> first = area_pixels(&w, &h);
    t0 = now_s();
    view_redraw();
    settled();
    double t_redraw = now_s() - t0;
    std::vector<uint32_t> again = area_pixels(&w, &h);
    // The same redraw with every line drawn by GDI, as the program drew
    // them before the rasteriser took the lines of a frame.
    nt_raster_lines = 0;
    t0 = now_s();
    view_redraw();
    settled();
    double t_gdi = now_s() - t0;
    nt_raster_lines = 1;
    std::vector<uint32_t> by_gdi = area_pixels(&w, &h);
    long differ = 0, differ_gdi = 0, drawn = 0;
    for (size_t i = 0; i < first.size(); i++) {
        differ += first[i] != again[i];
        differ_gdi += first[i] != by_gdi[i];
        drawn += (first[i] & 0xFFFFFF) != (first[0] & 0xFFFFFF);
    }
    // The three copies of the area are the benchmark's own (4 MB each at
    // this size): they go before the working set is taken again.
    const long pixels = (long)first.size();
    std::vector<uint32_t>().swap(first);
    std::vector<uint32_t>().swap(again);
    std::vector<uint32_t>().swap(by_gdi);
    ok &= stored > n && differ == 0 && differ_gdi == 0;

    // The first pick in the drawing just opened, at the middle of the area
    // with the usual aperture of 4 pixels: it puts the drawing into the
    // pick index.
    double wx, wy;
    view_px_to_world(w / 2.0, h / 2.0, &wx, &wy);
    int32_t cx = view_world_to_cv_x(wx), cy = view_world_to_cv_y(wy);
    int32_t ax = (int32_t)(4 * view_cv_step_x / 65536.0), ay = (int32_t)(4 * view_cv_step_y / 65536.0);
    scr_pick_box[0] = cx - ax, scr_pick_box[1] = cy - ay, scr_pick_box[2] = cx + ax, scr_pick_box[3] = cy + ay;
    scr_pick_filter = 0xFFFF;
    EntityNode* hit = nullptr;
    double ws_unpicked = working_set_mb();
    t0 = now_s();
    scr_pick_first(&hit);
    double t_pick = now_s() - t0;
    double ws_picked = working_set_mb();
    // One undo and redo: a line drawn as a step of its own, taken back and
    // brought back again.
    ent_undo_step++;
    EntityRecord line = {};
    line.type = ENT_LINE;
    line.colour = 2;
    line.line_type = 1;
    line.n_ints = 1;
    line.ints[0] = 2;
    line.n_reals = 4;
    double c0[2], c1[2];
    view_px_to_world(w / 3.0, h / 3.0, &c0[0], &c0[1]);
    view_px_to_world(2 * w / 3.0, h / 2.0, &c1[0], &c1[1]);
    const double pts[4] = {c0[0], c0[1], c1[0], c1[1]};
    std::memcpy(line.reals, pts, sizeof pts);
    ent_add(1, 1, &line);
    ent_undo_redo(0);
    ent_undo_redo(1);
    settled();
    double ws_undone = working_set_mb();

    double limit = n >= 1000000 ? 1.0 : n >= 100000 ? 0.15 : 0;
    std::printf("%ld entities (%ld stored with the blocks' members), %.1f MB, area %d x %d pixels:\n", n, stored,
                mb, w, h);
    std::printf("  quiet read %.3f s; open and show %.3f s, %.1f x the quiet read (target at most 3: %s)", t_quiet,
                t_open, t_open / t_quiet, t_open <= 3 * t_quiet ? "met" : "NOT MET");
    if (limit > 0)
        std::printf(", at most %.2f s: %s", limit, t_open <= limit ? "met" : "NOT MET");
    std::printf("\n  of it the picture, as a redraw from the caches takes it, %.3f s", t_redraw);
    std::printf("\n  first picture against a redraw from the caches: %ld of %ld pixels differ (%ld drawn) (target 0: %s)\n",
                differ, pixels, drawn, differ == 0 && drawn > 0 ? "met" : "NOT MET");
    std::printf("  against the same redraw with its lines drawn by GDI (%.3f s): %ld pixels differ (target 0: %s)\n",
                t_gdi, differ_gdi, differ_gdi == 0 ? "met" : "NOT MET");
    std::printf("  working set with the drawing open %.0f MB", ws);
    if (n >= 1000000) std::printf(" (target at most 300 MB at 1,000,000 entities: %s)", ws <= 300 ? "met" : "NOT MET");
    std::printf("\n  the first pick %.3f s (%s), the working set %.0f MB before it and %.0f MB after it", t_pick,
                hit ? "a hit" : "NO HIT", ws_unpicked, ws_picked);
    std::printf(", %.0f MB after an undo and redo", ws_undone);
    if (n >= 1000000)
        std::printf(" (target at most 300 MB at 1,000,000 entities after the first pick and after the undo and redo: "
                    "%s)",
                    ws_picked <= 300 && ws_undone <= 300 ? "met" : "NOT MET");
    std::printf("\n  load average %s before the open, %s after it\n", load_before.c_str(), load_after.c_str());
    std::fflush(stdout);
    drw_clear_model(1);
    if (!keep_file) DeleteFileA(name);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep") == 0) keep_file = true;
        else sizes.push_back(std::atol(argv[i]));
    }
    if (sizes.empty()) sizes = {100000, 1000000};

    sys_error_log = std::fopen("errors", "w");
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    std::snprintf(sys_config_dir, SYS_DIR_SIZE, "%s\\cfg\\", cwd);
    CreateDirectoryA(sys_config_dir, nullptr);
    const char* bin = getenv("QUORLIN_BINARY_DIR");
    std::string root = bin ? bin : ".";
    msg_load_file((root + "\\lang\\estr.en").c_str());
    opt_nopalette = 1;
    connect_main_program();
    bench::load_fonts();
    std::snprintf(scr_font_names[0], sizeof scr_font_names[0], "simplex");
    ent_store_start();
    lev_reset();
    win_ui_start();
    file_formats_host.message = quiet_message;
    int ok = 1;
    for (long n : sizes) ok &= bench_size(n);
    return ok ? 0 : 1;
}
