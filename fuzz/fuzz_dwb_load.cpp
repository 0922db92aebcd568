// The binary drawing file read into the drawing: the entities stored into
// the model and drawn, the parameter groups, the solids built from the 3D
// section; then the same section merged into what was read.
#include "core/util_entity.h"
#include "files/formats/dwb_3d.h"
#include "files/formats/dwb_file.h"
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
    if (dwb_read(name, 0, -1, 0) == 1)
        dwb_merge_file(name, 0);
    fuzz_model_reset();
    return 0;
}
