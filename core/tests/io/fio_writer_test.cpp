// The text writer and the block buffer over real files.
#include "core/fio_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/msg_catalog.h"
#include "core/tests/io/io_test_files.h"

namespace {

// One text file written as every ".con" writer writes it.
class TextWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        fio_out_fd = io_open_write("writer.con");
        ASSERT_GE(fio_out_fd, 0);
        fio_text_buffer(1);
        fio_write_err = FIO_ERR_FATAL;
        fio_int_col = 0;
        fio_real_col = 0;
        fio_line_pending = 0;
    }

    void TearDown() override
    {
        if (fio_out_fd >= 0)
            _close(fio_out_fd);
        fio_out_fd = -1;
        fio_text_buffer(0);
    }

    // The usual end of a text file; returns what reached it.
    std::string finish()
    {
        fio_text_newline(fio_out_fd, 1);
        _close(fio_out_fd);
        fio_out_fd = -1;
        fio_text_buffer(0);
        return io_read_file("writer.con");
    }

    // Bytes on disk so far, the buffer not counted.
    static long on_disk() { return _filelength(fio_out_fd); }
};

TEST_F(TextWriter, ConFileWithCommentsAndValueLines)
{
    con_write_msg_line(0);
    con_write_line("1;2;3.5");
    fio_text_newline(fio_out_fd, 0);
    fio_put_char('x');
    fio_put_char(0);
    fio_text_puts(fio_out_fd, "tail");
    std::string want = std::string(msg_text(0)).substr(0, FIO_MSG_LINE_MAX) +
                       "\r\n1;2;3.5\r\n\r\nx\r\ntail\r\n";
    EXPECT_EQ(finish(), want);
}

TEST_F(TextWriter, TabbedTextBecomesLines)
{
    fio_write_tabbed(fio_out_fd, "  9\t$DIMLFAC\t 40\t0.5000\t");
    // The expansion stops at 160 bytes.
    fio_write_tabbed(fio_out_fd, std::string(200, 't').c_str());
    fio_flush_text();
    EXPECT_EQ(finish(), "  9\r\n$DIMLFAC\r\n 40\r\n0.5000\r\n" + std::string(160, 't') + "\r\n");
}

TEST_F(TextWriter, ColumnRows)
{
    for (int v = 1; v <= 5; v++)
        fio_write_int_col(4, v * 10 - 30);
    fio_end_int_cols();
    fio_end_int_cols();  // nothing pending: no empty line
    const double reals[] = {0.00001, 1234567.0, 2.5, -1e-7, 1e20, 0.0, -3.0, 1e-5};
    for (double r : reals)
        fio_write_real_col(5, r);
    fio_end_real_cols();
    for (int v = 0; v < 8; v++)
        fio_write_int_col(8, v);
    fio_end_int_cols();
    EXPECT_EQ(finish(),
              "-20 -10 0 10\r\n20\r\n"
              "0.000010 1234567.000000 2.5 -0.000000 100000000000000000000.000000\r\n"
              "0 -3 0.000010\r\n"
              "0 1 2 3 4 5 6 7\r\n"
              "\r\n");
}

TEST_F(TextWriter, LongTextGoesStraightToTheFile)
{
    std::string big(8191, 'a');
    fio_text_puts(fio_out_fd, big.c_str());
    EXPECT_EQ(fio_text_len, 0);
    EXPECT_EQ(on_disk(), 8191);
    fio_text_puts(fio_out_fd, "b");
    EXPECT_EQ(fio_text_len, 1);

    // 8190 bytes still fit an empty buffer.
    fio_flush_text();
    std::string fits(8190, 'c');
    fio_text_puts(fio_out_fd, fits.c_str());
    EXPECT_EQ(fio_text_len, 8190);
    EXPECT_EQ(on_disk(), 8192);
    EXPECT_EQ(finish(), big + "b" + fits + "\r\n");
}

TEST_F(TextWriter, RoomRuleOfSingleCharactersAndLineEnds)
{
    fio_text_puts(fio_out_fd, std::string(8190, 'a').c_str());
    fio_put_char('x');  // 8190 held: still room for one
    EXPECT_EQ(fio_text_len, 8191);
    fio_put_char('y');
    EXPECT_EQ(fio_text_len, 1);
    EXPECT_EQ(on_disk(), 8191);

    fio_flush_text();
    fio_text_puts(fio_out_fd, std::string(8190, 'b').c_str());
    fio_put_char(0);  // a line end would pass 8191: flushed first
    EXPECT_EQ(fio_text_len, 2);
    fio_text_puts(fio_out_fd, std::string(8189, 'c').c_str());
    fio_text_newline(fio_out_fd, 0);
    EXPECT_EQ(fio_text_len, 8191);
}

TEST_F(TextWriter, ManyFlushesKeepTheOrder)
{
    std::string want;
    for (int i = 0; i < 3000; i++) {
        std::string line(i % 97, (char)('a' + i % 26));
        switch (i % 5) {
        case 0:
            con_write_line(line.c_str());
            want += line + "\r\n";
            break;
        case 1:
            fio_text_puts(fio_out_fd, line.c_str());
            fio_put_char(0);
            want += line + "\r\n";
            break;
        case 2:
            fio_write_tabbed(fio_out_fd, (line.substr(0, 40) + "\t").c_str());
            want += line.substr(0, 40) + "\r\n";
            break;
        case 3:
            fio_text_puts(fio_out_fd, line.c_str());
            fio_text_newline(fio_out_fd, i % 7 == 0);
            want += line + "\r\n";
            break;
        default:
            fio_put_char('#');
            fio_line_pending = i % 3;
            if (fio_line_pending) {
                // Straight to the file, behind what the buffer holds.
                fio_flush_text();
                fio_end_line_direct();
                want += "#\r\n";
                EXPECT_EQ(fio_line_pending, 0);
            } else {
                fio_end_line_direct();
                fio_put_char(0);
                want += "#\r\n";
            }
        }
        ASSERT_LE(fio_text_len, FIO_TEXT_SIZE - 1);
    }
    EXPECT_EQ(finish(), want + "\r\n");
}

TEST_F(TextWriter, DirectLineEndBypassesTheBuffer)
{
    fio_text_puts(fio_out_fd, "abc");
    fio_line_pending = 2;
    fio_end_line_direct();
    EXPECT_EQ(fio_line_pending, 0);
    fio_end_line_direct();
    EXPECT_EQ(finish(), "\r\nabc\r\n");
}

TEST_F(TextWriter, ClosingWithoutFlushLosesTheBuffer)
{
    con_write_line("lost");
    fio_text_buffer(0);
    fio_text_buffer(1);
    fio_flush_text();
    EXPECT_EQ(io_read_file("writer.con"), "");
}

TEST_F(TextWriter, SoftModeRecordsAFailedWriteAndSkipsTheRest)
{
    io_write_file("readonly.con", "keep");
    int ro = io_open_read("readonly.con");
    ASSERT_GE(ro, 0);
    int good = fio_out_fd;
    fio_out_fd = ro;
    fio_write_err = FIO_ERR_SOFT;
    con_write_line("never");
    fio_text_newline(fio_out_fd, 1);
    EXPECT_EQ(fio_write_err, FIO_ERR_FAILED);
    EXPECT_EQ(fio_text_len, 0);

    // Later writes reach no file, even a writable one.
    fio_out_fd = good;
    con_write_line("skipped");
    fio_flush_text();
    fio_line_pending = 1;
    fio_end_line_direct();
    fio_text_newline(fio_out_fd, 1);
    EXPECT_EQ(fio_write_err, FIO_ERR_FAILED);
    _close(ro);
    EXPECT_EQ(io_read_file("readonly.con"), "keep");
    EXPECT_EQ(finish(), "");
    // Closing the text buffer ends soft mode.
    EXPECT_EQ(fio_write_err, FIO_ERR_FATAL);
}

TEST(TextWriterDeathTest, FailedWriteIsFatalOutsideSoftMode)
{
    io_write_file("readonly.con", "keep");
    EXPECT_EXIT(
        {
            io_prepare_fatal_exit();
            fio_out_fd = io_open_read("readonly.con");
            fio_text_buffer(1);
            fio_write_err = FIO_ERR_FATAL;
            con_write_line("x");
            fio_text_newline(fio_out_fd, 1);
            fprintf(stderr, "went on\n");
            exit(9);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            io_prepare_fatal_exit();
            fio_text_buffer(1);
            fio_text_buffer(1);
        },
        ::testing::ExitedWithCode(1), "\\*\\*\\* Quorlin error - open text file 2");
}

// ---------------------------------------------------------------- blocks

class BlockBuffer : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (fio_blk_active)
            fio_block_buffer(0, 1, 0, 0);
        fio_write_err = FIO_ERR_FATAL;
    }

    // The bytes of block i of the pattern files.
    static std::string block(int i, int n)
    {
        std::string b(n, 0);
        for (int k = 0; k < n; k++)
            b[k] = (char)(i * 31 + k * 7);
        return b;
    }
};

TEST_F(BlockBuffer, WritesBlocksInOrderInSoftMode)
{
    struct {
        int32_t size;
        int n;
        int count;
    } cases[] = {{65536, 100, 1000}, {64, 24, 50}, {16, 40, 5}, {100, 100, 7}};
    for (auto c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << " block " << c.n);
        int fd = io_open_write("blocks.dwb");
        ASSERT_GE(fd, 0);
        fio_block_buffer(1, 0, fd, c.size);
        EXPECT_EQ(fio_write_err, FIO_ERR_SOFT);
        std::string want;
        for (int i = 0; i < c.count; i++) {
            std::string b = block(i, c.n);
            fio_write_block(fd, b.data(), c.n);
            want += b;
        }
        fio_block_buffer(0, 0, fd, 0);
        EXPECT_EQ(fio_blk_active, 0);
        EXPECT_EQ(fio_write_err, FIO_ERR_SOFT);
        _close(fd);
        EXPECT_EQ(io_read_file("blocks.dwb"), want);
        fio_write_err = FIO_ERR_FATAL;
    }
}

TEST_F(BlockBuffer, FailedWriteIsRecordedAndLaterBlocksSkipped)
{
    io_write_file("readonly.dwb", "keep");
    int fd = io_open_read("readonly.dwb");
    ASSERT_GE(fd, 0);
    fio_block_buffer(1, 0, fd, 4096);
    std::string b = block(1, 1000);
    for (int i = 0; i < 70; i++)
        fio_write_block(fd, b.data(), 1000);
    EXPECT_EQ(fio_write_err, FIO_ERR_FAILED);
    fio_block_buffer(0, 0, fd, 0);
    EXPECT_EQ(fio_write_err, FIO_ERR_FAILED);
    EXPECT_EQ(fio_blk_active, 0);
    _close(fd);
    EXPECT_EQ(io_read_file("readonly.dwb"), "keep");
}

TEST_F(BlockBuffer, ShortFileThroughALargeBuffer)
{
    std::string file;
    for (int i = 0; i < 10; i++)
        file += block(i, 10);
    io_write_file("short.dwb", file);
    int fd = io_open_read("short.dwb");
    ASSERT_GE(fd, 0);
    fio_block_buffer(1, 1, fd, 65536);
    EXPECT_EQ(fio_blk_fill, 65536);
    char got[10];
    for (int i = 0; i < 10; i++) {
        fio_read_block(fd, got, 10);
        EXPECT_EQ(std::string(got, 10), block(i, 10));
    }
    // One read took the whole file.
    EXPECT_EQ(_tell(fd), 100);
    fio_block_buffer(0, 1, fd, 0);
    EXPECT_EQ(fio_blk_active, 0);
    EXPECT_EQ(fio_blk_buf, nullptr);
    _close(fd);
}

TEST_F(BlockBuffer, ReadsAcrossRefillsAndUnbufferedBlocks)
{
    struct {
        int32_t size;
        int n;
    } cases[] = {{64, 24}, {64, 64}, {100, 7}, {16, 40}};
    for (auto c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << " block " << c.n);
        std::string file;
        for (int i = 0; i < 40; i++)
            file += block(i, c.n);
        io_write_file("refill.dwb", file);
        int fd = io_open_read("refill.dwb");
        ASSERT_GE(fd, 0);
        fio_block_buffer(1, 1, fd, c.size);
        std::string got(c.n, 0);
        for (int i = 0; i < 40; i++) {
            fio_read_block(fd, got.data(), c.n);
            ASSERT_EQ(got, block(i, c.n)) << "block " << i;
        }
        fio_block_buffer(0, 1, fd, 0);
        // Without the buffer blocks come straight from the file.
        _lseek(fd, c.n, SEEK_SET);
        fio_read_block(fd, got.data(), c.n);
        EXPECT_EQ(got, block(1, c.n));
        _close(fd);
    }
}

TEST(BlockBufferDeathTest, FatalOpensAndReads)
{
    io_write_file("tiny.dwb", "0123456789");
    EXPECT_EXIT((io_prepare_fatal_exit(), fio_block_buffer(1, 1, -1, 64)),
                ::testing::ExitedWithCode(1), "\\*\\*\\* Quorlin error - open file 1");
    EXPECT_EXIT(
        {
            io_prepare_fatal_exit();
            int fd = io_open_read("tiny.dwb");
            fio_block_buffer(1, 1, fd, 64);
            fio_block_buffer(1, 1, fd, 64);
        },
        ::testing::ExitedWithCode(1), "\\*\\*\\* Quorlin error - open file 0");
    // A short unbuffered read.
    EXPECT_EXIT(
        {
            io_prepare_fatal_exit();
            int fd = io_open_read("tiny.dwb");
            char b[20];
            fio_read_block(fd, b, 20);
            exit(9);
        },
        ::testing::ExitedWithCode(1), "");
    // A failed refill.
    EXPECT_EXIT(
        {
            io_prepare_fatal_exit();
            int fd = io_open_write("unreadable.dwb");
            fio_block_buffer(1, 1, fd, 64);
            char b[8];
            fio_read_block(fd, b, 8);
            exit(9);
        },
        ::testing::ExitedWithCode(1), "");
    // A failed block write outside soft mode.
    EXPECT_EXIT(
        {
            io_prepare_fatal_exit();
            int fd = io_open_read("tiny.dwb");
            fio_block_buffer(1, 0, fd, 16);
            fio_write_err = FIO_ERR_FATAL;
            char b[10] = {};
            fio_write_block(fd, b, 10);
            fio_write_block(fd, b, 10);
            exit(9);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
