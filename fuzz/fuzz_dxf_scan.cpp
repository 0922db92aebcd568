// The group-code scanner and the entity assembly of the DXF reader "dxfin",
// over input held in memory; every number of every item is taken as the
// converter takes it, and read again with the items assembled ahead on a
// thread of their own, which must hand the sink the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "converters/dxf_scan.h"

namespace {

struct Sink : DxfSink {
    double sum = 0;
    void take(const DxfItem& e)
    {
        for (const DxfPair& p : e.pairs) sum += dxf_number(p.value);
        sum += (double)e.integer(70) + e.real(10) + (double)e.text(2).size();
        for (const DxfItem& c : e.children) take(c);
    }
    void header(const std::string& name, const std::vector<DxfPair>& pairs) override
    {
        sum += (double)name.size() + (double)pairs.size();
    }
    void table_entry(const std::string&, const DxfItem& entry) override { take(entry); }
    void block_begin(const DxfItem& block) override { take(block); }
    void entity(const DxfItem& e) override { take(e); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DxfScanner scanner((const char*)data, size);
    Sink sink;
    std::string error;
    int result = dxf_read(&scanner, &sink, &error);
    // Read again with the items assembled on a thread ahead of the sink:
    // the sink must be handed the same.
    DxfScanner again((const char*)data, size);
    Sink ahead;
    std::string error_ahead;
    int result_ahead = dxf_read_ahead(&again, &ahead, &error_ahead);
    if (result != result_ahead || error != error_ahead || !(sink.sum == ahead.sum || sink.sum != sink.sum))
        std::abort();
    return 0;
}
