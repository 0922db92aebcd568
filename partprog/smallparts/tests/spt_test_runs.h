// Runs of the ring, section, bar and key programs in either unit, and the
// counts the tests compare.  Shared by the tests of partprog/smallparts and
// partprog/rings.
#pragma once

#include "partprog/fasteners/tests/fst_test_runs.h"

// One run with the units spelled out (1 millimetres, 0 inches).
inline std::vector<uint8_t> spt_run(const FstProgram& p, int mode, const std::vector<double>& values,
                                    const std::vector<int32_t>& codes, int units_mm)
{
    PphInput in;
    in.mode = mode;
    in.values = values;
    in.codes = codes;
    in.units = units_mm;
    bool exists = false;
    std::vector<uint8_t> out = fst_run_raw(p, pph_tmp0_bytes(in), &exists);
    EXPECT_TRUE(exists) << p.name << " left no tmp1.fbw: " << pph_last_failure();
    return out;
}

inline std::vector<std::string> spt_inch_lines(const FstProgram& p, const std::vector<double>& values,
                                               const std::vector<int32_t>& codes)
{
    return fst_lines(spt_run(p, 2, values, codes, 0));
}

// Record counts of a 2D run by type (index = type).
inline std::vector<int> spt_types(const FstProgram& p, const std::vector<double>& values,
                                  const std::vector<int32_t>& codes)
{
    return pph_count_types(fst_view(p, values, codes));
}

// Nodes of a 3D run by type (index = node type, 0..6).
inline std::vector<int> spt_node_types(const PphOutput3D& o)
{
    std::vector<int> n(7, 0);
    for (const PphNode& node : o.nodes)
        if (node.type >= 0 && node.type < 7) n[node.type]++;
    return n;
}

// The lines of a dump that start with prefix.
inline std::vector<std::string> spt_starting(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> v;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) v.push_back(l);
    return v;
}
