// partprog_tool: the part-program harness from a command line.
//
//   partprog_tool dump FILE
//   partprog_tool tmp0 FILE [options]
//   partprog_tool run PROGRAM.exe DIR [options]
//
// options: --mode 2|3, --values v,v,..., --codes c,c,..., --units 1|0|none.
// "tmp0" writes a current-layout "tmp0.fbw"; "run" writes it into DIR, runs
// the program there and prints the dump of its "tmp1.fbw" ("no output" when
// it left none).
#include "partprog/harness/pph_harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static int usage()
{
    fputs("usage: partprog_tool dump FILE\n"
          "       partprog_tool tmp0 FILE [options]\n"
          "       partprog_tool run PROGRAM.exe DIR [options]\n"
          "options: --mode 2|3 --values v,v,... --codes c,c,... --units 1|0|none\n",
          stderr);
    return 2;
}

static bool parse_list(const char* s, std::vector<double>* out)
{
    out->clear();
    while (*s) {
        char* end;
        double v = strtod(s, &end);
        if (end == s) return false;
        out->push_back(v);
        s = *end == ',' ? end + 1 : end;
        if (*end && *end != ',') return false;
    }
    return true;
}

static bool parse_options(int argc, char** argv, int from, PphInput* in)
{
    for (int i = from; i < argc; i += 2) {
        if (i + 1 >= argc) return false;
        const char* key = argv[i];
        const char* val = argv[i + 1];
        std::vector<double> list;
        if (!strcmp(key, "--mode")) {
            in->mode = atoi(val);
        } else if (!strcmp(key, "--values")) {
            if (!parse_list(val, &in->values)) return false;
        } else if (!strcmp(key, "--codes")) {
            if (!parse_list(val, &list)) return false;
            in->codes.clear();
            for (double v : list) in->codes.push_back((int32_t)v);
        } else if (!strcmp(key, "--units")) {
            in->with_units = strcmp(val, "none") != 0;
            in->units = atoi(val);
        } else {
            return false;
        }
    }
    return true;
}

int main(int argc, char** argv)
{
    if (argc >= 3 && !strcmp(argv[1], "dump")) {
        std::vector<uint8_t> bytes;
        if (!pph_read_file(argv[2], &bytes)) {
            fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        fputs(pph_dump_bytes(bytes).c_str(), stdout);
        return 0;
    }
    PphInput in;
    if (argc >= 3 && !strcmp(argv[1], "tmp0")) {
        if (!parse_options(argc, argv, 3, &in)) return usage();
        return pph_write_file(argv[2], pph_tmp0_bytes(in)) ? 0 : 1;
    }
    if (argc >= 4 && !strcmp(argv[1], "run")) {
        if (!parse_options(argc, argv, 4, &in)) return usage();
        std::vector<uint8_t> out;
        if (!pph_run_part(argv[2], argv[3], pph_tmp0_bytes(in), &out)) {
            puts("no output");
            return 1;
        }
        fputs(pph_dump_bytes(out).c_str(), stdout);
        return 0;
    }
    return usage();
}
