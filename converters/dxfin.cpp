// dxfin: converts a DXF file into a drawing file (".dwb") or a block file
// (".bkb") of the program, which the Open, Insert and conversion commands
// start and then read.
//
//     dxfin [-o output] [-p prototype] [-im | -mi | -ii] [-b | -bc]
//           [-d1 | -me10 | -versacad n] [-ncol] -s input
//
// The input is named with or without ".dxf"; without -o the output is the
// input's name with ".dwb" (".bkb" with -b or -bc).  Units: the file's
// $INSUNITS (else $MEASUREMENT) chooses a drawing in millimetres or inches;
// -im reads an inch file into millimetres, -mi a millimetre file into
// inches, -ii an inch file as inches.  -ncol gives every entity pen 1.
//
// What has no form in the drawing is counted by kind in the file "err" of
// the current directory and on the standard error; a file that is no DXF
// file (or is cut) writes no output, its reason in "err", and exit code 2.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "converters/dxf_map.h"
#include "converters/dxf_scan.h"
#include "core/con_reader.h"
#include "core/sys_paths.h"
#include "files/commands/file_cmds.h"
#include "files/formats/dwb_block.h"
#include "files/formats/dwb_file.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/view_map.h"

namespace {

void quiet_message(const char* text) { std::fprintf(stderr, "dxfin: %s\n", text); }

bool has_dxf_extension(const std::string& s)
{
    size_t dot = s.find_last_of('.');
    size_t sep = s.find_last_of("\\/");
    return dot != std::string::npos && (sep == std::string::npos || dot > sep) && _stricmp(s.c_str() + dot, ".dxf") == 0;
}

std::string strip_extension(const std::string& s)
{
    size_t dot = s.find_last_of('.');
    size_t sep = s.find_last_of("\\/");
    return dot != std::string::npos && (sep == std::string::npos || dot > sep) ? s.substr(0, dot) : s;
}

void write_err(const std::string& text)
{
    if (FILE* f = std::fopen("err", "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    std::fputs(text.c_str(), stderr);
}

int usage()
{
    write_err("usage: dxfin [-o output] [-p prototype] [-im|-mi|-ii] [-b|-bc] [-ncol] -s input\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    DxfMapOptions opt;
    std::string input, output, prototype;
    int block_file = 0;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "-s") input = value();
        else if (a == "-o") output = value();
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
    std::string dxf = has_dxf_extension(input) ? input : input + ".dxf";
    if (output.empty()) output = strip_extension(dxf) + (block_file ? ".bkb" : ".dwb");
    DeleteFileA("err");

    FILE* f = std::fopen(dxf.c_str(), "rb");
    if (!f) {
        write_err("dxfin: " + dxf + " cannot be read\n");
        return 2;
    }
    ent_store_start();
    file_formats_host.message = quiet_message;
    sys_go_on = 1;
    // The settings of a new drawing of the installation (sheet, scale, text
    // and dimension settings); the levels come from the file.
    sys_find_install();
    if (file_read_defaults() == -1) drw_values[1] = 1;
    lev_reset();
    if (!prototype.empty()) {
        // The settings of the prototype drawing; its entities are not taken.
        if (dwb_read(prototype.c_str(), 1, -1, 1) == 1) drw_clear_model(0);
        lev_reset();
    }

    DxfScanner scanner(f);
    DxfMapper mapper(opt);
    std::string error;
    int ok = dxf_read(&scanner, &mapper, &error);
    std::fclose(f);
    if (!ok) {
        write_err("dxfin: " + dxf + ": " + error + "\n");
        return 2;
    }
    mapper.finish();
    int written;
    if (block_file) {
        for (EntityNode* n = ent_list_tail; n; n = n->newer) ent_select_toggle(0, n, 0);
        written = file_block_write(0, output.c_str(), 0, 0);
    } else {
        written = dwb_write(0, output.c_str(), 0, 0);
    }
    if (!written) {
        write_err("dxfin: " + output + " cannot be written\n");
        return 3;
    }
    std::string report = mapper.report();
    if (!report.empty()) write_err(report);
    return 0;
}
