// The whole-file check of a binary drawing file, with its 3D section.
#include "files/dwb/dwb_check.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size);
    if (!name) return 0;
    DwbCheck check;
    dwb_check_file(name, -1, &check);
    return 0;
}
