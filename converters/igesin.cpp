// igesin: converts an IGES file into a drawing file (".dwb") of the
// program, which the Open command and the conversion dialog start and then
// read.
//
//     igesin name            reads name.igs, writes name.dwb
//     igesin -o output [-e report] input
//
// What is read and how: converters/iges_map.h.  What has no form in the
// drawing is counted by entity type in the report ("err" of the current
// directory unless -e names another) and on the standard error; a file that
// is no IGES file writes no output, its reason in the report, and exit
// code 2.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "converters/convert_out.h"
#include "converters/iges_map.h"
#include "converters/iges_read.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"

namespace {

int usage()
{
    conv_report("usage: igesin name | igesin -o output [-e report] input\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string input, output;
    for (int i = 1; i + 1 < argc; i++)
        if (std::string(argv[i]) == "-e") conv_report_to(argv[i + 1]);
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) output = argv[++i];
        else if (a == "-e" && i + 1 < argc) ++i;
        else if (a.empty() || a[0] == '-' || !input.empty()) return usage();
        else input = a;
    }
    if (input.empty()) return usage();
    std::string igs = conv_has_extension(input, ".igs") || conv_has_extension(input, ".iges") ? input : input + ".igs";
    if (output.empty()) output = conv_strip_extension(igs) + ".dwb";
    std::ifstream in(igs, std::ios::binary);
    if (!in) {
        conv_report("igesin: " + igs + " cannot be read\n");
        return 2;
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    IgesFile file;
    std::string error;
    if (!iges_read(data.data(), data.size(), &file, &error)) {
        conv_report("igesin: " + igs + ": " + error + "\n");
        return 2;
    }
    conv_begin();
    IgesMapper m(file);
    m.units();
    m.run();
    conv_set_units(m.millimetres);
    drw_header[DRW_HDR_LEV_COUNT] = lev_count();
    if (!conv_write(output, 0)) {
        conv_report("igesin: " + output + " cannot be written\n");
        return 3;
    }
    std::string report = m.report();
    if (!report.empty()) conv_report(report);
    return 0;
}
