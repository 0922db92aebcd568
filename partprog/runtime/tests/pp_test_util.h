// Helpers of the runtime tests: one run of a body in the test's directory.
#pragma once

#include "partprog/harness/pph_harness.h"
#include "partprog/runtime/part_runtime.h"

#include <gtest/gtest.h>

#include <windows.h>

inline PphInput input_2d(std::vector<double> values = {}, std::vector<int32_t> codes = {})
{
    PphInput in;
    in.mode = 2;
    in.values = values;
    in.codes = codes;
    return in;
}

inline PphInput input_3d(std::vector<double> values = {}, std::vector<int32_t> codes = {})
{
    PphInput in = input_2d(values, codes);
    in.mode = 3;
    return in;
}

// Writes tmp0 bytes, runs body, returns the bytes of "tmp1.fbw" (empty and
// *exists false when the run left none).
inline std::vector<uint8_t> run_bytes(PartBody body, const std::vector<uint8_t>& tmp0,
                                      bool* exists = nullptr)
{
    DeleteFileA("tmp1.fbw");
    EXPECT_TRUE(pph_write_file("tmp0.fbw", tmp0));
    part_run(body);
    std::vector<uint8_t> out;
    bool e = pph_read_file("tmp1.fbw", &out);
    if (exists) *exists = e;
    EXPECT_FALSE(pph_file_exists("tmp1.fbw.new")) << "temporary output left behind";
    return out;
}

inline std::vector<uint8_t> run_body(PartBody body, const PphInput& in, bool* exists = nullptr)
{
    return run_bytes(body, pph_tmp0_bytes(in), exists);
}

inline PphOutput2D run_2d(PartBody body, const PphInput& in = input_2d())
{
    PphOutput2D out;
    std::vector<uint8_t> bytes = run_body(body, in);
    EXPECT_TRUE(pph_decode_2d(bytes, &out)) << "undecodable 2D output";
    EXPECT_TRUE(pph_2d_accepted(bytes));
    return out;
}

inline PphOutput3D run_3d(PartBody body, const PphInput& in = input_3d())
{
    PphOutput3D out;
    EXPECT_TRUE(pph_decode_3d(run_body(body, in), &out)) << "undecodable 3D output";
    return out;
}
