#include "core/util_pack.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/fio_writer.h"

namespace {

EntityRecord line_record(int c, int n)
{
    EntityRecord r = {};
    r.type = ENT_LINE;
    r.n_ints = 2;
    r.ints[1] = (int16_t)c;
    r.n_reals = (int16_t)n;
    for (int i = 0; i < n; ++i)
        r.reals[i] = 0.1 * (i + 1);
    return r;
}

EntityRecord dimension(int code, int c, int n, int int4 = 0)
{
    EntityRecord r = {};
    r.type = ENT_DIMENSION;
    r.n_ints = 6;
    r.ints[1] = (int16_t)c;
    r.ints[4] = (int16_t)int4;
    r.ints[5] = (int16_t)code;
    r.n_reals = (int16_t)n;
    for (int i = 0; i < n; ++i)
        r.reals[i] = 1.0 / 3.0 + i;
    return r;
}

// Writes the record's reals to a file and reads them back into a copy
// whose reals are cleared; gives the file's bytes too.
EntityRecord round_trip(const EntityRecord& rec, std::vector<unsigned char>* file_bytes)
{
    const char* name = "coords.bin";
    int fd = _open(name, _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY, 0600);
    static unsigned char scratch[FIO_COORDS_SCRATCH];
    fio_block_buffer(1, 0, fd, 4096);
    fio_write_coords(scratch, &rec, fd);
    fio_block_buffer(0, 0, fd, 0);
    fio_write_err = 0;
    _close(fd);
    fd = _open(name, _O_RDONLY | _O_BINARY);
    long size = _lseek(fd, 0, SEEK_END);
    _lseek(fd, 0, SEEK_SET);
    file_bytes->resize((size_t)size);
    _read(fd, file_bytes->data(), (unsigned)size);
    _lseek(fd, 0, SEEK_SET);
    EntityRecord back = rec;
    std::memset(back.reals, 0, sizeof back.reals);
    fio_block_buffer(1, 1, fd, 4096);
    fio_read_coords(scratch, &back, fd, 0);
    fio_block_buffer(0, 1, fd, 0);
    _close(fd);
    return back;
}

TEST(UtilPack, WidthRuleByteCounts)
{
    struct Case {
        EntityRecord rec;
        int bytes;
    } cases[] = {
        {line_record(1, 3), 12},
        {line_record(0, 3), 24},
        {dimension(-2, 3, 20), 96},
        {dimension(-3, 0, 20), 96},
        {dimension(-5, 0, 20, 10), 4 * 20 + 24},
        {dimension(-5, 0, 20, 9), 4 * 20},
        {dimension(-7, 0, 20, 11), 4 * 20 + 64},
        {dimension(-9, 0, 20), 4 * 8 + 8 * 11},
        {dimension(-10, 3, 20), 4 * 12 + 8 * 7},
        {dimension(-1, 0, 20), 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fio_coords_size(&c.rec), c.bytes) << c.rec.ints[5];
    EntityRecord arc = {};
    arc.type = ENT_ARC | 0x800;
    arc.n_reals = 5;
    EXPECT_EQ(fio_coords_size(&arc), 40);
    EntityRecord text = arc;
    text.type = ENT_TEXT;
    EXPECT_EQ(fio_coords_size(&text), 20);
}

TEST(UtilPack, FullPrecisionValuesOfAStretchDimension)
{
    for (int c : {3, 0}) {
        EntityRecord rec = dimension(-2, c, 20);
        std::vector<unsigned char> file;
        EntityRecord back = round_trip(rec, &file);
        ASSERT_EQ((int)file.size(), 96);
        int d = c == 3 ? 13 : 9;
        for (int i = 0; i < 20; ++i) {
            bool full = i == d || i == d + 1 || i == d + 4 || i == d + 5;
            if (full)
                EXPECT_EQ(back.reals[i], rec.reals[i]) << i;
            else
                EXPECT_EQ(back.reals[i], (double)(float)rec.reals[i]) << i;
        }
    }
}

TEST(UtilPack, Float32RoundsAndDoublesAreExact)
{
    std::vector<unsigned char> file;
    EntityRecord back = round_trip(line_record(1, 3), &file);
    EXPECT_EQ(back.reals[0], 0.100000001490116119384765625);
    char text[32];
    std::snprintf(text, sizeof text, "%.15f", back.reals[0]);
    EXPECT_STREQ(text, "0.100000001490116");
    back = round_trip(line_record(0, 3), &file);
    EXPECT_EQ(back.reals[0], 0.1);
}

TEST(UtilPack, SplitDimensionSkipsOneValue)
{
    EntityRecord rec = dimension(-9, 0, 12);
    std::vector<unsigned char> file;
    EntityRecord back = round_trip(rec, &file);
    EXPECT_EQ((int)file.size(), 4 * 8 + 8 * 3);
    EXPECT_EQ(back.reals[8], 0.0);     // value D - 1 is not stored
    EXPECT_EQ(back.reals[9], rec.reals[9]);
    EXPECT_EQ(back.reals[7], (double)(float)rec.reals[7]);
    // Fewer reals than the rule needs must not run off the record.
    EntityRecord few = dimension(-9, 0, 3);
    EXPECT_EQ(fio_coords_size(&few), 12);
}

TEST(UtilPack, FillerBytesAreZeroAndSkipped)
{
    EntityRecord rec = dimension(-7, 0, 14, 11);
    std::vector<unsigned char> file;
    EntityRecord back = round_trip(rec, &file);
    ASSERT_EQ((int)file.size(), 4 * 14 + 64);
    for (size_t i = file.size() - 48; i < file.size(); ++i)
        EXPECT_EQ(file[i], 0) << i;
    for (int i = 9; i < 13; ++i)
        EXPECT_EQ(back.reals[i], rec.reals[i]);
    EXPECT_EQ(back.reals[13], (double)(float)rec.reals[13]);
}

TEST(UtilPack, SwappedStoredFormReadsTheSameValues)
{
    double values[6] = {1.5, -2.25, 1e10 / 3, 0.1, 7, -8};
    uint32_t little[8], big[8];
    fio_pack_doubles(little, values, 6, 2, 4, 1, 0);   // values 2, 3, 4, 5 doubles
    // The big-endian twin: every value reversed at its own width.
    unsigned char* l = (unsigned char*)little;
    unsigned char* b = (unsigned char*)big;
    int widths[6] = {4, 4, 8, 8, 8, 8};
    int at = 0;
    for (int w : widths) {
        for (int k = 0; k < w; ++k)
            b[at + k] = l[at + w - 1 - k];
        at += w;
    }
    double a[6], c[6];
    fio_pack_doubles(little, a, 6, 2, 4, 0, 0);
    fio_pack_doubles(big, c, 6, 2, 4, 0, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a[i], c[i]) << i;
    EXPECT_EQ(a[2], values[2]);
    EXPECT_EQ(a[0], 1.5);

    double runs[5] = {1, 2, 3, 4, 5};
    uint32_t w[8];
    fio_pack_doubles(w, runs, 5, -1, 3, 1, 0);    // values 1, 2, 3 doubles
    double out[5];
    fio_pack_doubles(w, out, 5, -1, 3, 0, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[i], runs[i]);
    EXPECT_EQ(w[0], 0x3F800000u);                  // 1.0f
}

TEST(UtilPack, BigEndianRecordsReadThroughTheSwap)
{
    // Each record's little-endian file, every value reversed at its own
    // width, read with swap set, gives the same reals.
    struct Case {
        EntityRecord rec;
        std::vector<int> widths;   // bytes of each stored value, in file order
    } cases[] = {
        {dimension(-9, 0, 12), {4, 4, 4, 4, 4, 4, 4, 4, 8, 8, 8}},
        {dimension(-5, 0, 14, 10), {4, 4, 4, 4, 4, 4, 4, 4, 4, 8, 8, 8, 4, 4}},
        {line_record(0, 2), {8, 8}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> file;
        EntityRecord little = round_trip(c.rec, &file);
        std::vector<unsigned char> big = file;
        size_t at = 0;
        for (int w : c.widths) {
            for (int k = 0; k < w; ++k)
                big[at + k] = file[at + w - 1 - k];
            at += w;
        }
        FILE* f = std::fopen("coords_be.bin", "wb");
        std::fwrite(big.data(), 1, big.size(), f);
        std::fclose(f);
        int fd = _open("coords_be.bin", _O_RDONLY | _O_BINARY);
        EntityRecord back = c.rec;
        std::memset(back.reals, 0, sizeof back.reals);
        static unsigned char scratch[FIO_COORDS_SCRATCH];
        fio_block_buffer(1, 1, fd, 4096);
        fio_read_coords(scratch, &back, fd, 1);
        fio_block_buffer(0, 1, fd, 0);
        _close(fd);
        EXPECT_EQ(std::memcmp(back.reals, little.reals, sizeof back.reals), 0) << c.rec.ints[5];
    }
}

TEST(UtilPack, ShortsAndSwaps)
{
    int32_t ints[3] = {70000, -2, 0x7FFF};
    int16_t shorts[3];
    fio_pack_shorts(shorts, ints, 3, 1, 0);
    EXPECT_EQ(shorts[0], (int16_t)(70000 & 0xFFFF));
    int32_t back[3];
    fio_pack_shorts(shorts, back, 3, 0, 0);
    EXPECT_EQ(back[1], -2);
    int16_t swapped[1] = {(int16_t)0xFEFF};         // -2 written big-endian
    fio_pack_shorts(swapped, back, 1, 0, 1);
    EXPECT_EQ(back[0], -2);

    uint32_t word = 0x32870100;
    EXPECT_EQ(util_swap32(&word), 0x00018732u);
    EXPECT_EQ(word, 100146u);
    uint16_t half = 0x1234;
    util_swap16(&half);
    EXPECT_EQ(half, 0x3412);
    double v = 0.1, s = v;
    util_swap64(&s);
    EXPECT_NE(std::memcmp(&s, &v, 8), 0);
    util_swap64(&s);
    EXPECT_EQ(s, 0.1);
}

TEST(UtilPack, MovesInEitherDirection)
{
    int32_t a[5] = {1, 2, 3, 4, 5};
    util_move_ints(a + 1, a, 3, 1);
    EXPECT_EQ(std::vector<int32_t>(a, a + 5), (std::vector<int32_t>{1, 1, 2, 3, 5}));
    int32_t b[5] = {1, 2, 3, 4, 5};
    util_move_ints(b, b + 1, 3, 0);
    EXPECT_EQ(std::vector<int32_t>(b, b + 5), (std::vector<int32_t>{2, 3, 4, 4, 5}));
    util_move_ints(b, b + 1, 0, 0);
    util_move_ints(b, b + 1, -4, 1);
    EXPECT_EQ(b[0], 2);
    double d[3] = {1, 2, 3};
    util_move_doubles(d + 1, d, 2, 1);
    EXPECT_EQ(d[2], 2.0);
    int16_t s[3] = {1, 2, 3};
    util_move_shorts(s, s + 1, 2, 0);
    EXPECT_EQ(s[1], 3);
    char c[4] = "abc";
    util_move_bytes(c + 1, c, 2, 1);
    EXPECT_STREQ(c, "aab");
}

// A copy in the direction that reads what it has just written repeats the
// first element read, element by element; the other ways are plain moves.
TEST(UtilPack, MovesElementByElementInTheDirectionAsked)
{
    struct Case {
        int dst, src, count, backward;
        const char* after;
    } cases[] = {
        {1, 0, 4, 0, "aaaaaf"},   // upward from the first: the first element runs on
        {0, 1, 4, 1, "eeeeef"},   // downward from the last: the last element runs on
        {1, 0, 4, 1, "aabcdf"},
        {0, 1, 4, 0, "bcdeef"},
        {0, 3, 2, 0, "decdef"},   // apart: either direction
        {3, 0, 2, 1, "abcabf"},
    };
    for (const Case& k : cases) {
        char t[7] = "abcdef";
        util_move_bytes(t + k.dst, t + k.src, k.count, k.backward);
        EXPECT_STREQ(t, k.after) << k.dst << " " << k.src << " " << k.backward;
        int32_t w[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
        util_move_ints(w + k.dst, w + k.src, k.count, k.backward);
        EXPECT_EQ(std::string(w, w + 6), k.after) << k.dst << " " << k.src << " " << k.backward;
    }
}

} // namespace
