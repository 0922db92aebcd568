// The files of the drawing export in the library folder: the same bytes
// read as the character map "dxfout0.dat" and as the three templates the
// export copies into its file, then the drawing exported with them.
#include <cstdio>

#include "files/exchange/dxf_export.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/model_fixture.h"
#include "model2d/drw_slots.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_model_start();
    return fuzz_enter_folder("fuzz-export-");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* n : {"dxfout0.dat", "dxfout0.txt", "dxfout1.txt", "dxfout2.txt"}) {
        FILE* f = std::fopen(n, "wb");
        if (!f) return 0;
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::snprintf(drw_file_name, sizeof drw_file_name, "%s", "out.dxf");
    dxf_export(0, 0, 0);
    std::remove("out.dxf");
    return 0;
}
