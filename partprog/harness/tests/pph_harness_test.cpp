// The harness itself: the bytes it writes, its decoders on bad files, dumps.
#include "partprog/harness/pph_harness.h"

#include <gtest/gtest.h>

TEST(Harness, CurrentLayoutBytes)
{
    PphInput in;
    in.mode = 3;
    in.values = {1.5};
    in.codes = {2};
    std::vector<uint8_t> b = pph_tmp0_bytes(in);
    // Four leading ints and the units field make 20 bytes, the value 8 and the code 4.
    ASSERT_EQ(b.size(), 20u + 8u + 4u);
    const uint8_t head[16] = {0xff, 0xff, 0xff, 0xff, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(0, memcmp(b.data(), head, 16));
    // The code follows the 16-byte head and one 8-byte value, hence offset 24.
    EXPECT_EQ(b[24 + 0], 2);
    EXPECT_EQ(b[28], 1);  // units
    in.with_units = false;
    EXPECT_EQ(pph_tmp0_bytes(in).size(), 28u);
}

TEST(Harness, LegacyLayoutBytes)
{
    PphLegacyInput in;
    in.ints1 = {5};
    in.texts2 = {"ab"};
    in.sels = {"1"};
    std::vector<uint8_t> b = pph_tmp0_legacy_bytes(in);
    // 5 counts, one int, 3 counts, "ab\0", "1\0".
    ASSERT_EQ(b.size(), 20u + 4u + 12u + 3u + 2u);
    EXPECT_EQ(b[0], 1);
    // The fourth of the five leading counts, that of sels, at 3 * 4 = 12.
    EXPECT_EQ(b[12], 1);
    EXPECT_EQ(b[20], 5);
    // The second group's counts start at 24, after the single int, so its text count is at 28 and
    // its first string at 36.
    EXPECT_EQ(b[28], 1);  // T2
    EXPECT_EQ(std::string((const char*)&b[36]), "ab");
}

static void append(std::vector<uint8_t>* b, const uint8_t* p, size_t n)
{
    for (size_t i = 0; i < n; i++) b->push_back(p[i]);
}

static std::vector<uint8_t> sample_2d()
{
    std::vector<uint8_t> b(16, 0);
    b[0] = 2;
    // Type 1, colour 7, line type 1, level and flags 0, no ints, no text and 2 reals, each low
    // byte first.
    const uint8_t head[16] = {1, 0, 7, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0};
    append(&b, head, 16);
    // The negative zero checks that the dump prints a plain 0.
    double xy[2] = {14, -0.0};
    for (double v : xy) {
        uint8_t d[8];
        memcpy(d, &v, 8);
        append(&b, d, 8);
    }
    // Sixteen zero bytes are the end record, which brings the sample to 64 bytes.
    for (int i = 0; i < 16; i++) b.push_back(0);
    return b;
}

TEST(Harness, DecodesAndDumps2D)
{
    std::vector<uint8_t> b = sample_2d();
    EXPECT_TRUE(pph_2d_accepted(b));
    EXPECT_EQ(pph_dump_bytes(b), "2d header 2\npoint c7 t1 l0 (14, 0)\n");
    // Every truncation and trailing garbage is malformed, never a crash.
    for (size_t n = 0; n < b.size(); n++) {
        PphOutput2D o;
        EXPECT_FALSE(pph_decode_2d(std::vector<uint8_t>(b.begin(), b.begin() + (long)n), &o)) << n;
    }
    // A single byte after the end record is enough to make the file malformed.
    b.push_back(0);
    PphOutput2D o;
    EXPECT_FALSE(pph_decode_2d(b, &o));
}

TEST(Harness, DecodesAndDumps3D)
{
    // Flags 5, then a node of type 6 and class 4 with no doubles and the three ints 1, 2, 3.
    std::vector<uint8_t> b = {5, 0, 0, 0, 6, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0,
                              1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    for (int i = 0; i < 16; i++) b.push_back(0);
    EXPECT_EQ(pph_dump_bytes(b), "3d flags 5\nclass 4 combine op 1 target 2 tool 3\n");
    // Cuts into the last count of the end node, so that node can no longer be read.
    b.resize(b.size() - 1);
    EXPECT_EQ(pph_dump_bytes(b), "malformed\n");
}

TEST(Harness, NumberFormat)
{
    EXPECT_EQ(pph_num(-0.0), "0");
    EXPECT_EQ(pph_num(16.75), "16.75");
    // The seventh decimal is rounded away, not kept.
    EXPECT_EQ(pph_num(2.9732137), "2.973214");
    EXPECT_EQ(pph_num(-0.0000001), "0");
    EXPECT_EQ(pph_num(360), "360");
}

TEST(Harness, MissingProgramDoesNotRun)
{
    std::string dir = pph_scratch_dir("missing");
    std::vector<uint8_t> out;
    EXPECT_EQ(pph_run_program(dir + "/no-such-program.exe", dir), -1);
    // The empty input is still written as an empty tmp0.fbw, so the failure comes from the start
    // of the program.
    EXPECT_FALSE(pph_run_part(dir + "/no-such-program.exe", dir, {}, &out));
}
