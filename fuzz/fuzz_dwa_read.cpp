// The text drawing file read into the drawing: the whole-file check, then
// the entities stored into the model and drawn; and the same text read as
// the default drawing, which has no first line.
#include <cstdio>

#include "files/formats/dwa_file.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/model_fixture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_model_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".dwa");
    if (!name) return 0;
    fuzz_model_reset();
    if (dwa_file_check(name, 1) == 1)
        dwa_read(name);
    fuzz_model_reset();
    // "defdr.con" in the working folder (each run has a folder of its own).
    std::rename(name, "defdr.con");
    if (dwa_file_check("defdr.con", 1) == 1)
        dwa_read("defdr.con");
    fuzz_model_reset();
    return 0;
}
