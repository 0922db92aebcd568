// Part libraries (".pdt"): read with the part command's checks and without
// them (the editor's read), each library freed again.
#include "fuzz/fuzz_file.h"
#include "mech/library/lib_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".pdt");
    if (!name) return 0;
    for (int checks = 0; checks <= 1; checks++) {
        PartLibrary* lib = nullptr;
        static char msg[LIB_MSG_SIZE];
        if (lib_read_library_quiet(name, &lib, checks, msg) == 0 && lib) {
            for (int r = 0; r < (int)lib->rows.size() && !lib->table.empty(); r++)
                for (int v = 0; v < (int)lib->vars.size(); v++) (void)lib->cell(r, v).count;
            lib_free_library(lib, nullptr, nullptr);
        }
    }
    return 0;
}
