// sketra's drawing file: the whole-file check, the reader behind it, and
// the redraw and plot of what it read.
#include <string>

#include "fuzz/fuzz_file.h"
#include "fuzz/sketra_fixture.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartDrawingModel();
    NewWorkFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".cad");
    if (!name) return 0;
    std::string reason;
    if (!CheckDrawingFile(name, true, &reason)) return 0;
    if (!OpenDrawing(name)) return 0;
    ApplyDrawingSettings();
    fuzz_sketra_redraw();
    NewWorkFile();
    return 0;
}
