// The part programs' input file "tmp0.fbw", read from the working folder
// as a part program reads it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_file.h"
#include "partprog/runtime/part_internal.h"

// The run's allocator, as the part programs have it: zeroed blocks, and
// the out-of-memory flag set when one cannot be had.
int32_t part_out_of_memory = 0;
void* part_alloc(size_t n)
{
    void* p = calloc(1, n ? n : 1);
    if (!p) part_out_of_memory = 1;
    return p;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz_enter_folder("fuzz-part-"); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen("tmp0.fbw", "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (part_input_read()) {
        for (int i = 0; i < part_dim_count(); i++) (void)part_dim(i);
        for (int k = 0; k < part_sel_count; k++) (void)part_sel_str(k);
    }
    part_input_release();
    return 0;
}
