// dxfin: converts a DXF file (the text or the binary form) into a drawing
// file (".dwb") or a block file (".bkb") of the program, which the Open,
// Insert and conversion commands start and then read.
//
//     dxfin [-o output] [-e report] [-p prototype] [-im | -mi | -ii] [-b | -bc]
//           [-d1 | -me10 | -versacad n] [-ncol] -s input
//
// The input is named with or without ".dxf"; without -o the output is the
// input's name with ".dwb" (".bkb" with -b or -bc).  Units: the file's
// $INSUNITS (else $MEASUREMENT) chooses a drawing in millimetres or inches;
// -im reads an inch file into millimetres, -mi a millimetre file into
// inches, -ii an inch file as inches.  -ncol gives every entity pen 1.
//
// What has no form in the drawing is counted by kind in the report, the
// file "err" of the current directory unless -e names another, and on the
// standard error; a file that is no DXF file (or is cut) writes no output,
// its reason in the report, and exit code 2.
#include <cstdio>
#include <cstring>
#include <string>

#include "converters/convert_out.h"
#include "converters/dxf_map.h"
#include "converters/dxf_scan.h"
#include "core/sys_defaults.h"
#include "files/formats/dwb_file.h"
#include "model2d/ent_model.h"
#include "model2d/lev_table.h"
#include "model2d/scr_font.h"

namespace {

int usage()
{
    conv_report("usage: dxfin [-o output] [-e report] [-p prototype] [-im|-mi|-ii] [-b|-bc] [-ncol] -s input\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    DxfMapOptions opt;
    std::string input, output, prototype;
    int block_file = 0;
    for (int i = 1; i + 1 < argc; i++)
        if (std::string(argv[i]) == "-e") conv_report_to(argv[i + 1]);
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "-s") input = value();
        else if (a == "-o") output = value();
        else if (a == "-e") value();
        else if (a == "-p") prototype = value();
        else if (a == "-im") opt.units = DXF_UNITS_INCH_TO_MM;
        else if (a == "-mi") opt.units = DXF_UNITS_MM_TO_INCH;
        else if (a == "-ii") opt.units = DXF_UNITS_INCH;
        else if (a == "-b" || a == "-bc") block_file = 1;
        else if (a == "-ncol") opt.no_colours = 1;
        else if (a == "-versacad") value();   // dialects of older writers read as plain DXF
        else if (a == "-d1" || a == "-me10" || a.empty()) {}
        else if (input.empty() && a[0] != '-') input = a;
        else return usage();
    }
    if (input.empty()) return usage();
    std::string dxf = conv_has_extension(input, ".dxf") ? input : input + ".dxf";
    if (output.empty()) output = conv_strip_extension(dxf) + (block_file ? ".bkb" : ".dwb");

    ConvInput in;
    if (!in.open(dxf)) {
        conv_report("dxfin: " + dxf + " cannot be read\n");
        return 2;
    }
    conv_begin();
    // Text styles name the fonts of the program's font list.
    con_default_font_list(scr_font_names);
    if (!prototype.empty()) {
        // The settings of the prototype drawing; its entities are not taken.
        if (dwb_read(prototype.c_str(), 1, -1, 1) == 1) drw_clear_model(0);
        lev_reset();
    }

    DxfScanner scanner(in.data(), in.size());
    DxfMapper mapper(opt);
    std::string error;
    conv_store_ahead(1);
    int ok = dxf_read_ahead(&scanner, &mapper, &error);
    conv_store_ahead(0);
    if (!ok) {
        conv_report("dxfin: " + dxf + ": " + error + "\n");
        return 2;
    }
    mapper.finish();
    int written = conv_write(output, block_file);
    if (!written) {
        conv_report("dxfin: " + output + " cannot be written\n");
        return 3;
    }
    std::string report = mapper.report();
    if (!report.empty()) conv_report(report);
    return 0;
}
