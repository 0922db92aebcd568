// sketra's HP-GL import: plot files read into the drawing.
#include "fuzz/fuzz_file.h"
#include "sketra/exchange/read_hp.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"

// Each input is imported as a plot file into a work file of its own: NewWorkFile runs at the start
// and again after every import.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartDrawingModel();
    NewWorkFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".plt");
    if (!name) return 0;
    ResetPlotState();
    ImportHpgl(name);
    NewWorkFile();
    return 0;
}
