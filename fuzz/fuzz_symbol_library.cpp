// Symbol libraries: the file image read into the list, each entry taken to
// a record, and the list written back to an image and read again.
#include <cstdlib>

#include "annotate/symbol/sym_lib.h"
#include "core/util_entity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (sym_lib_parse(data, (long)size) == 1) {
        for (int n = 1; n <= sym_lib_count() && n < 64; n++) {
            SymbolEntry* e = nullptr;
            static EntityRecord record;
            if (sym_find(n, &e) && e) sym_entry_to_record(e, &record);
        }
        uint8_t* image = nullptr;
        long length = 0;
        sym_lib_image(&image, &length);
        if (image && sym_lib_parse(image, length) != 1) std::abort();   // what was written reads back
    }
    sym_lib_close();
    return 0;
}
