// sketra's drawing file included into the drawing being edited: turned and
// moved into the work file behind what it holds, then the whole drawing
// drawn; and the file checked as a drawing opened, with its header.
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
    // Twice: the second beside the first, at an angle.
    if (IncludeDrawing(name, 0, 0, 0) && IncludeDrawing(name, 250000, -125000, 30)) {
        fuzz_sketra_redraw();
    }
    NewWorkFile();
    std::string reason;
    (void)CheckDrawingFile(name, true, &reason);
    return 0;
}
