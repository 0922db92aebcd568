// A drawing file's 3D section alone read in place of the current model (as
// opening a part drawing's solids does): the section found behind the 2D
// part, checked, and its solids and groups built.
#include "files/formats/dwb_3d.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/model_fixture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_model_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".dwb");
    if (!name) return 0;
    fuzz_model_reset();
    dwb_load_3d_only(name);
    fuzz_model_reset();
    return 0;
}
