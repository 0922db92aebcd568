// The section reader of the IGES converter "igesin", over input held in
// memory; every value of every entry is taken as the converter takes it,
// and every pointer is followed through the file's own lookup.
#include <cstddef>
#include <cstdint>

#include "converters/iges_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IgesFile file;
    std::string error;
    if (!iges_read((const char*)data, size, &file, &error)) return 0;
    double sum = 0;
    for (const IgesValue& v : file.global) sum += v.number();
    for (const IgesEntry& e : file.entries) {
        for (const IgesValue& v : e.params) {
            sum += v.number();
            if (const IgesEntry* p = file.at(v.integer())) sum += p->type;
        }
        if (const IgesEntry* m = file.at(e.matrix)) sum += (double)m->params.size();
        sum += e.blank() + e.subordinate();
    }
    volatile double kept = sum;
    (void)kept;
    return 0;
}
