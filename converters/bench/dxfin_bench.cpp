// Throughput of the DXF reader by stage, over one DXF file: the scanner of
// group codes alone, the reader's assembly of items into a sink that keeps
// nothing, the mapping into the entity store, and the drawing file
// written; each in MB/s of the DXF file, then the whole conversion.
//
//     dxfin_bench file.dxf [output.dwb [lines]]   (lines: the store alone)
//
// The settings of a new drawing come from the installation (as dxfin reads
// them).  The file "exchange_bench.dxf" of files/bench/exchange_bench is
// the one the figures in the reports are of: one million entities of our
// own export.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "converters/convert_out.h"
#include "converters/dxf_map.h"
#include "converters/dxf_scan.h"
#include "files/formats/dwb_file.h"
#include "model2d/ent_model.h"
#include "model2d/lev_table.h"

namespace {

double now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart / (double)f.QuadPart;
}

struct Nothing : DxfSink {
    long items = 0;
    bool numbers = false;
    double sum = 0;
    void entity(const DxfItem& e) override
    {
        items++;
        if (numbers)
            for (const DxfPair& p : e.pairs)
                if (p.code >= 10 && p.code < 60) sum += dxf_number(p.value);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: dxfin_bench file.dxf [output.dwb]\n");
        return 1;
    }
    std::string out = argc > 2 ? argv[2] : "dxfin_bench.dwb";
    FILE* f = std::fopen(argv[1], "rb");
    if (!f) return 2;
    std::fseek(f, 0, SEEK_END);
    double mb = (double)std::ftell(f) / 1e6;
    std::fclose(f);
    auto rate = [&](const char* what, double seconds) {
        std::printf("%-28s %8.3f s %8.1f MB/s\n", what, seconds, mb / seconds);
    };
    std::printf("%s: %.1f MB\n", argv[1], mb);

    // Each stage maps the file afresh, as dxfin does.
    double t0 = now();
    long pairs = 0;
    {
        ConvInput in;
        in.open(argv[1]);
        DxfScanner s(in.data(), in.size());
        DxfPair p;
        while (s.next(&p)) pairs++;
    }
    rate("scan (group codes)", now() - t0);

    t0 = now();
    Nothing sink;
    {
        ConvInput in;
        in.open(argv[1]);
        DxfScanner s(in.data(), in.size());
        std::string error;
        dxf_read(&s, &sink, &error);
    }
    rate("read (items)", now() - t0);

    t0 = now();
    Nothing numbers;
    numbers.numbers = true;
    {
        ConvInput in;
        in.open(argv[1]);
        DxfScanner s(in.data(), in.size());
        std::string error;
        dxf_read(&s, &numbers, &error);
    }
    rate("read and its numbers", now() - t0);

    if (argc > 3) {
        // The store alone in fresh memory: as many lines as the file gives.
        conv_begin();
        t0 = now();
        ConvHead h;
        for (long k = 0; k < std::atol(argv[3]); k++) {
            double pts[4] = {(double)k, 0, (double)k, 1};
            conv_store_lines(h, pts, 2);
        }
        std::printf("%-28s %8.3f s\n", "storing lines in fresh memory", now() - t0);
        return 0;
    }
    double whole = now();
    conv_begin();
    t0 = now();
    DxfMapOptions opt;
    DxfMapper mapper(opt);
    {
        ConvInput in;
        in.open(argv[1]);
        DxfScanner s(in.data(), in.size());
        std::string error;
        conv_store_ahead(1);
        dxf_read_ahead(&s, &mapper, &error);
        conv_store_ahead(0);
    }
    mapper.finish();
    double read_map = now() - t0;
    rate("read and map (store)", read_map);
    t0 = now();
    conv_write(out, 0);
    rate("write the drawing", now() - t0);
    rate("whole conversion", now() - whole);
    std::printf("%ld pairs, %ld entities, %ld stored\n", pairs, sink.items, mapper.stored());
    // The store's own share: as many two-point lines stored alone (in the
    // store's slabs already taken from the system).
    conv_begin();
    t0 = now();
    ConvHead h;
    for (long k = 0; k < mapper.stored(); k++) {
        double pts[4] = {(double)k, 0, (double)k, 1};
        conv_store_lines(h, pts, 2);
    }
    std::printf("%-28s %8.3f s\n", "storing as many lines alone", now() - t0);
    return 0;
}
