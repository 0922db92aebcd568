// Checks shared by the bearing programs' tests: runs through the harness,
// finiteness, node counts, the classes the main program builds, and golden
// dumps kept in a family's tests/golden folder.
#pragma once

#include "partprog/harness/pph_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

// One run of program prog of family in mode 2 or 3 (units 1 millimetres,
// 0 inches); "tmp1.fbw" as bytes.
inline std::vector<uint8_t> bc_run(const char* family, const std::string& prog, int mode,
                                   const std::vector<double>& values, std::vector<int32_t> codes,
                                   int32_t units = 1)
{
    PphInput in;
    in.mode = mode;
    in.values = values;
    in.codes = codes;
    in.units = units;
    std::string dir = pph_scratch_dir(prog.c_str());
    std::vector<uint8_t> out;
    EXPECT_TRUE(pph_run_part(pph_program_path(family, prog.c_str()), dir, pph_tmp0_bytes(in), &out))
        << prog << " left no tmp1.fbw: " << pph_last_failure();
    return out;
}

// The same runs decoded: the 2D records, the 3D nodes.
inline PphOutput2D bc_view(const char* family, const std::string& prog, const std::vector<double>& values,
                           std::vector<int32_t> codes = {0}, int32_t units = 1)
{
    PphOutput2D o;
    EXPECT_TRUE(pph_decode_2d(bc_run(family, prog, 2, values, codes, units), &o)) << prog;
    return o;
}

inline PphOutput3D bc_model(const char* family, const std::string& prog, const std::vector<double>& values,
                            std::vector<int32_t> codes = {0})
{
    PphOutput3D o;
    EXPECT_TRUE(pph_decode_3d(bc_run(family, prog, 3, values, codes), &o)) << prog;
    return o;
}

// Whether a dump holds s, and how many times.
inline bool bc_has(const std::string& dump, const std::string& s)
{
    return dump.find(s) != std::string::npos;
}

inline int bc_count(const std::string& dump, const std::string& s)
{
    int n = 0;
    for (size_t at = dump.find(s); at != std::string::npos; at = dump.find(s, at + 1)) n++;
    return n;
}

inline bool bc_all_finite(const PphOutput2D& o)
{
    for (const auto& r : o.records)
        for (double v : r.reals)
            if (!std::isfinite(v)) return false;
    return true;
}

inline bool bc_all_finite(const PphOutput3D& o)
{
    for (const auto& n : o.nodes)
        for (double v : n.doubles)
            if (!std::isfinite(v)) return false;
    return true;
}

inline int bc_count_nodes(const PphOutput3D& o, int type)
{
    return (int)std::count_if(o.nodes.begin(), o.nodes.end(), [&](const PphNode& n) { return n.type == type; });
}

inline int bc_count_contours(const PphOutput3D& o)
{
    std::set<int> ids;
    for (const auto& n : o.nodes)
        if (n.type == 1 || n.type == 2) ids.insert(n.ints[0]);
    return (int)ids.size();
}

// Every class the flags word offers has a solid: the main program builds
// each offered class and refuses the part when one of them is empty.
inline bool bc_every_class_built(const PphOutput3D& o)
{
    std::set<int> with_solid;
    for (const auto& n : o.nodes)
        if (n.type == 3) with_solid.insert(n.cls);
    for (int c : {1, 2, 4, 8})
        if ((o.flags & c) && !with_solid.count(c)) return false;
    return true;
}

inline std::vector<std::string> bc_dump_lines(const PphOutput2D& o)
{
    std::vector<std::string> v;
    for (const auto& r : o.records) v.push_back(pph_dump_record(r));
    return v;
}

// got against partprog/<family>/tests/golden/<file>; on a difference this
// run's dump is left in the test directory.
inline void bc_expect_golden(const char* family, const std::string& file, const std::string& got)
{
    std::string src = getenv("QUORLIN_SOURCE_DIR") ? getenv("QUORLIN_SOURCE_DIR") : ".";
    std::vector<uint8_t> want;
    pph_read_file(src + "/partprog/" + family + "/tests/golden/" + file, &want);  // missing: empty
    std::string want_text(want.begin(), want.end());
    want_text.erase(std::remove(want_text.begin(), want_text.end(), '\r'), want_text.end());
    if (got != want_text) {
        std::string out = std::string(getenv("QUORLIN_TEST_DIR") ? getenv("QUORLIN_TEST_DIR") : ".") + "/" + file;
        pph_write_file(out, std::vector<uint8_t>(got.begin(), got.end()));
        ADD_FAILURE() << file << " differs; this run's dump is in " << out;
    }
}
