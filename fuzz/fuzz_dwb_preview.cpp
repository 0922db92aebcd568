// The drawing preview the file dialogs show: the drawing file read through
// the shared reader and every entity handed to the display; then the same
// file as a graphic panel's picture (the panel path measures the lines and
// sets the panel's factors), in each of the zoom modes.
#include <cmath>
#include <cstdlib>

#include "core/util_entity.h"
#include "files/dwb/dwb_preview.h"
#include "fuzz/fuzz_file.h"

static void take_entity(const EntityRecord*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".dwb");
    if (!name) return 0;
    preview_display = PreviewDisplay{};
    preview_display.draw_entity = take_entity;
    fio_preview_drawing(name, 0);

    static const int modes[] = {PREVIEW_SAVED, PREVIEW_SHEET, PREVIEW_EXTENTS, PREVIEW_WINDOW, PREVIEW_PREVIOUS};
    static const uint8_t panel = 1;
    static const double tol = 1e-6;
    double factors[2] = {0, 0};
    preview_display.panel_active = &panel;
    preview_display.panel_factor = factors;
    preview_display.tol_point = &tol;
    fio_preview_drawing(name, modes[size % 5]);
    preview_display = PreviewDisplay{};
    return 0;
}
