// Running the screw, nut, washer, pin and ring programs as the main program
// runs them, and reading back what they wrote.  Shared by the tests of
// partprog/fasteners and partprog/smallparts.
#pragma once

#include "partprog/harness/pph_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

struct FstProgram {
    const char* family;  // folder below partprog/
    const char* name;
};

// Raw "tmp1.fbw" of one run; *exists tells whether the program left one.
inline std::vector<uint8_t> fst_run_raw(const FstProgram& p, const std::vector<uint8_t>& tmp0,
                                        bool* exists = nullptr)
{
    std::string dir = pph_scratch_dir(p.name);
    std::vector<uint8_t> out;
    bool ok = pph_run_part(pph_program_path(p.family, p.name), dir, tmp0, &out);
    if (exists) *exists = ok;
    return out;
}

// codes empty: the main program wrote no selection codes (sel[0] is "0").
inline std::vector<uint8_t> fst_run(const FstProgram& p, int mode, const std::vector<double>& values,
                                    const std::vector<int32_t>& codes = {0})
{
    PphInput in;
    in.mode = mode;
    in.values = values;
    in.codes = codes;
    bool exists = false;
    std::vector<uint8_t> out = fst_run_raw(p, pph_tmp0_bytes(in), &exists);
    EXPECT_TRUE(exists) << p.name << " left no tmp1.fbw: " << pph_last_failure();
    return out;
}

inline PphOutput2D fst_view(const FstProgram& p, const std::vector<double>& values,
                            const std::vector<int32_t>& codes = {0})
{
    PphOutput2D o;
    std::vector<uint8_t> b = fst_run(p, 2, values, codes);
    EXPECT_TRUE(pph_decode_2d(b, &o)) << p.name;
    return o;
}

inline PphOutput3D fst_model(const FstProgram& p, const std::vector<double>& values,
                             const std::vector<int32_t>& codes = {0})
{
    PphOutput3D o;
    EXPECT_TRUE(pph_decode_3d(fst_run(p, 3, values, codes), &o)) << p.name;
    return o;
}

// The dump of a run, one line a record or node, without the header line.
inline std::vector<std::string> fst_lines(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> v;
    std::string text = pph_dump_bytes(bytes), line;
    for (char ch : text) {
        if (ch == '\n') {
            v.push_back(line);
            line.clear();
        } else if (ch != '\r') {
            line += ch;
        }
    }
    if (!v.empty()) v.erase(v.begin());
    return v;
}

inline std::vector<std::string> fst_view_lines(const FstProgram& p, const std::vector<double>& values,
                                               const std::vector<int32_t>& codes = {0})
{
    return fst_lines(fst_run(p, 2, values, codes));
}

inline std::vector<std::string> fst_model_lines(const FstProgram& p, const std::vector<double>& values)
{
    return fst_lines(fst_run(p, 3, values));
}

// "(x, y)" as the dumps write a point.
inline std::string fst_pt(double x, double y)
{
    std::string s = "(";
    s += pph_num(x);
    s += ", ";
    s += pph_num(y);
    s += ")";
    return s;
}

// The combinations of a 3D run in the order of the calls (the file holds
// them newest first), each "class op target tool".
inline std::vector<std::string> fst_combines(const PphOutput3D& o)
{
    std::vector<std::string> v;
    for (auto it = o.nodes.rbegin(); it != o.nodes.rend(); ++it)
        if (it->type == 6)
            v.push_back(std::to_string(it->cls) + " " + std::to_string(it->ints[0]) + " " +
                        std::to_string(it->ints[1]) + " " + std::to_string(it->ints[2]));
    return v;
}

inline bool fst_has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline bool fst_all_finite(const std::vector<uint8_t>& bytes)
{
    PphOutput2D o2;
    PphOutput3D o3;
    if (pph_2d_accepted(bytes) && pph_decode_2d(bytes, &o2)) {
        for (const auto& r : o2.records)
            for (double v : r.reals)
                if (!std::isfinite(v)) return false;
        return true;
    }
    if (!pph_decode_3d(bytes, &o3)) return false;
    for (const auto& n : o3.nodes)
        for (double v : n.doubles)
            if (!std::isfinite(v)) return false;
    return true;
}

// Compares the dump of a run with a golden file of the family's tests;
// on a difference this run's dump is left in the test directory.
inline void fst_expect_golden(const char* family, const std::vector<uint8_t>& bytes, const char* file)
{
    std::string got = pph_dump_bytes(bytes);
    std::string src = getenv("QUORLIN_SOURCE_DIR") ? getenv("QUORLIN_SOURCE_DIR") : ".";
    std::vector<uint8_t> want;
    pph_read_file(src + "/partprog/" + family + "/tests/golden/" + file, &want);  // missing: empty
    std::string want_text(want.begin(), want.end());
    want_text.erase(std::remove(want_text.begin(), want_text.end(), '\r'), want_text.end());
    if (got != want_text) {
        std::string out =
            std::string(getenv("QUORLIN_TEST_DIR") ? getenv("QUORLIN_TEST_DIR") : ".") + "/" + file;
        pph_write_file(out, std::vector<uint8_t>(got.begin(), got.end()));
        ADD_FAILURE() << file << " differs; this run's dump is in " << out;
    }
}

// A row cut to its first n values (0: all zeros) is a degenerate part,
// written as computed: the program still answers, in 3D and in the views
// 0 to 2, with finite numbers only.  further: the codes after the view code.
inline void fst_expect_short_rows_finite(const FstProgram& p, const std::vector<double>& full,
                                         const std::vector<int32_t>& further)
{
    for (size_t n : {0u, 4u}) {
        std::vector<double> row(full.begin(), full.begin() + std::min(n, full.size()));
        std::vector<int32_t> codes = {0};
        codes.insert(codes.end(), further.begin(), further.end());
        EXPECT_TRUE(fst_all_finite(fst_run(p, 3, row, codes))) << p.name << " n " << n;
        for (int code : {0, 1, 2}) {
            codes[0] = code;
            EXPECT_TRUE(fst_all_finite(fst_run(p, 2, row, codes))) << p.name << " n " << n << " code " << code;
        }
    }
}

// One golden dump of a family's tests: the run of prog in mode with codes
// over its row, against tests/golden/file.
struct FstGolden {
    const char* prog;
    int mode;
    std::vector<int32_t> codes;
    const char* file;
};

inline void fst_expect_goldens(const char* family, const std::vector<FstGolden>& cases,
                               const std::function<std::vector<double>(const std::string&)>& row_for)
{
    for (const FstGolden& c : cases)
        fst_expect_golden(family, fst_run(FstProgram{family, c.prog}, c.mode, row_for(c.prog), c.codes), c.file);
}
