// The colour files: the same bytes read as "rgb.con" and as the stored
// palettes "palette.con"; every colour read is within 0..63, and the
// palettes written again read back with their colours.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_file.h"
#include "ui/pal_colours.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz_enter_folder("fuzz-palettes-"); }

static void colours_ok(const PaletteEntry* t, int n)
{
    for (int k = 0; k < n; k++)
        for (int32_t v : {t[k].red, t[k].green, t[k].blue})
            if (v < 0 || v > 63) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* n : {"rgb.con", "palette.con"}) {
        FILE* f = std::fopen(n, "wb");
        if (!f) return 0;
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    PaletteEntry table[PAL_SLOTS] = {};
    pal_default_colours(table);
    pal_read_rgb_con("rgb.con", table);
    colours_ok(table, PAL_SLOTS);

    PaletteRecord* list = nullptr;
    int count = 0;
    if (pal_read_palettes(&list, &count) == 0 && list && count > 0) {
        for (int i = 0; i < count; i++) colours_ok((const PaletteEntry*)list[i].colours, PAL_SLOTS);
        // The colours come back as written (a name passes the code pages
        // both ways, which are not each other's inverse).  A palette without
        // a name, which only a damaged file holds, is written as an empty
        // line that reading passes over: such a list is not compared.
        bool named = true;
        for (int i = 0; i < count; i++) named = named && list[i].name[std::strspn(list[i].name, " \t\r")];
        if (named && pal_write_palettes(list, count) == 1) {
            PaletteRecord* again = nullptr;
            int again_count = 0;
            if (pal_read_palettes(&again, &again_count) != 0 || again_count != count) std::abort();
            for (int i = 0; i < count; i++)
                if (std::memcmp(again[i].colours, list[i].colours, sizeof list[i].colours)) std::abort();
            std::free(again);
        }
    }
    std::free(list);
    return 0;
}

// ---- The screen's colour cells and the rebuild after a colour change,
// never reached by the readers: each ends the run as a finding.
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

[[noreturn]] static void not_here() { std::abort(); }
XColormapRec* XCreateColormap(XDisplayRec*, XDrawableRec*, void*, int) { not_here(); }
void XFreeColormap(XDisplayRec*, XColormapRec*) { not_here(); }
void XQueryColor(XDisplayRec*, XColormapRec*, XColorRec*) { not_here(); }
int pal_set_cell(int, int, int, int) { not_here(); }
void win_make_cursor_bitmaps(int, int) { not_here(); }
void win_ui_rebuild(int) { not_here(); }
