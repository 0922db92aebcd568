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

// One run of program prog of family in mode 2 or 3; "tmp1.fbw" as bytes.
inline std::vector<uint8_t> bc_run(const char* family, const std::string& prog, int mode,
                                   const std::vector<double>& values, std::vector<int32_t> codes)
{
    PphInput in;
    in.mode = mode;
    in.values = values;
    in.codes = codes;
    std::string dir = pph_scratch_dir(prog.c_str());
    std::vector<uint8_t> out;
    EXPECT_TRUE(pph_run_part(pph_program_path(family, prog.c_str()), dir, pph_tmp0_bytes(in), &out))
        << prog << " left no tmp1.fbw: " << pph_last_failure();
    return out;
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
