// The drawing preview the file dialogs show: the drawing file read through
// the shared reader and every entity handed to the display.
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
    return 0;
}
