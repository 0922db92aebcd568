// Hatch patterns: the user's "hatch.con" read into a table, every pattern
// of the table taken to its families, and the table written back and read
// again.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "annotate/hatch/hatch_con.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz_enter_folder("fuzz-hatch-"); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen("hatch.con", "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    uint8_t* table = nullptr;
    int32_t length = hatch_con_read(&table);
    if (table) {
        int count = hatch_pattern_count(table);
        for (int i = 0; i < count; i++) {
            const uint8_t* p = hatch_pattern_at(table, length, i);
            if (!p) continue;
            std::vector<HatchFamily> families;
            hatch_pattern_parse(p, table + length, &families);
        }
        // The file keeps angles and lengths to its own digits: what was
        // written once reads back and writes again the same.
        uint8_t* once = nullptr;
        int32_t once_length = hatch_con_write(table) ? hatch_con_read(&once) : 0;
        if (once) {
            uint8_t* twice = nullptr;
            int32_t twice_length = hatch_con_write(once) ? hatch_con_read(&twice) : 0;
            if (twice_length != once_length || std::memcmp(once, twice, (size_t)once_length) != 0) std::abort();
            std::free(twice);
            std::free(once);
        }
        std::free(table);
    }
    return 0;
}
