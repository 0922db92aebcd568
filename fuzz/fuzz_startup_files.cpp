// The start-up files of the configuration folder besides "system.con" and
// the command, key and menu files: the same bytes read as each of them (the
// colour, pen, printer, font, alias, code-page, paper-format, patch, window,
// key-code and panel files).  What was read must be what the program may
// show or use: every value within its range, every counted paper format
// of a size (a name may be empty, as the file gives it).
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/dwformat.h"
#include "core/layout_files.h"
#include "core/sys_defaults.h"
#include "core/sys_settings.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz_enter_folder("fuzz-startup-"); }

static void within(double v, double lo, double hi)
{
    if (!std::isfinite(v) || v < lo || v > hi) std::abort();
}

static void formats_ok(const SheetFormatList& list, double max)
{
    if (list.count < 0 || list.count > SHEET_FORMATS_MAX) std::abort();
    for (int k = 0; k < list.count; k++) {
        const SheetFormat& f = list.formats[k];
        within(f.width, 0.001, max);
        within(f.height, 0.001, max);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const names[] = {"shades.con", "vplt.con", "cplt.con", "lwprn.con", "llprn.con",
                                        "cblocks.con", "textcode.con", "wpen.con", "wfontdef.con",
                                        "dwformat.con", "aliasatt.con", "fonts.con", "patch.con",
                                        "windows.con", "kbdcodes.con", "flicons.con"};
    for (const char* n : names) {
        FILE* f = std::fopen(n, "wb");
        if (!f) return 0;
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    v3d_shades32 = 1;
    con_load_startup_files();
    char fonts[8][13] = {};
    con_read_font_list(fonts);
    con_read_patch();
    con_read_windows();
    con_read_kbdcodes();
    icon_windows_restore = 1;
    FloatingPanel panels[FLICONS_MAX];
    int count = con_read_flicons_list(panels);
    if (count < 0 || count > FLICONS_MAX) std::abort();

    formats_ok(sheet_formats_metric, 100000);
    formats_ok(sheet_formats_inch, 1000);
    within(sheet_border_metric, 0.0001, 100000);
    within(sheet_border_inch, 0.0001, 100);
    for (const PenWidth& p : plot_pen_widths) within(p.width, 0, 100);
    for (int16_t v : plot_pen_speeds) within(v, 0, 100);
    for (int16_t v : plot_colour_pens) within(v, 1, 8);
    within(font_large_height, 4, 40);
    within(font_small_height, 4, 40);
    return 0;
}

// The program's command line: no option given.
uint8_t opt_nopalette = 0;
