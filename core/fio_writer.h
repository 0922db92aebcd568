// Buffered output of text files and buffered binary block input and output.
//
// Owns the text writer (one 8 KB buffer, one text file at a time) and the
// block buffer (one binary file at a time); the two are independent.
// Promises:
//  - every text line ends with CR LF; the file is always the exact
//    concatenation of what was appended and what was written directly, and
//    the text buffer never holds more than FIO_TEXT_SIZE - 1 bytes;
//  - a failed write with fio_write_err 0 ends the program (message 43, or 44
//    for the block buffer); in soft mode (1) it sets fio_write_err to 2, after
//    which nothing more is written and buffered bytes are dropped, until the
//    caller (or fio_text_buffer 0) resets it;
//  - a failed read of the block buffer ends the program (message 44); a short
//    refill (the end of the file) is accepted.
#pragma once
#include <cstdint>
#include <cstring>

enum {
    FIO_TEXT_SIZE = 8192,      // the text buffer
    FIO_TEXT_ROOM = 8190,      // an append that would pass this flushes first
    FIO_TABBED_MAX = 160,      // expanded text of fio_write_tabbed
    FIO_MSG_LINE_MAX = 159,    // message text of con_write_msg_line
    FIO_MSG_SIZE = 256,        // fio_msg_buf
};

// Error policy shared by the text writer and the block buffer.
enum {
    FIO_ERR_FATAL = 0,   // a failed write ends the program
    FIO_ERR_SOFT = 1,    // a failed write is recorded
    FIO_ERR_FAILED = 2,  // a write failed in soft mode; later writes skipped
};

// Text writer.
extern int32_t fio_out_fd;        // descriptor of the text file; set by the caller
extern char* fio_text_buf;        // FIO_TEXT_SIZE bytes; null while closed
extern int32_t fio_text_len;      // bytes held in the buffer
extern uint8_t fio_write_err;     // FIO_ERR_*
extern int32_t fio_int_col;       // integers so far on the current column line
extern int32_t fio_real_col;      // reals so far on the current column line
extern int32_t fio_line_pending;  // set by the drawing-file writers

// Block buffer.
extern uint8_t fio_blk_active;    // 1 while open
extern char* fio_blk_buf;
extern int32_t fio_blk_size;
extern int32_t fio_blk_fill;      // writing: bytes waiting; reading: next unread byte

extern char fio_msg_buf[FIO_MSG_SIZE];  // scratch for the fatal texts

// Test hook: when positive, counts the write calls to a file down and fails
// the one that brings it to 0 (a full disk at that write); 0 is off.
extern int32_t fio_test_fail_write;

// Mode 1 allocates the text buffer (opening twice ends the program); mode 0
// frees it without flushing and ends soft mode.
void fio_text_buffer(int mode);
// Appends c; the character 0 appends CR LF.
void fio_put_char(char c);
// Appends text; flushes to fd when the buffer must make room.
void fio_text_puts(int fd, const char* text);
// flag 0: appends CR LF.  flag 1: flushes to fd, then writes CR LF to fd.
void fio_text_newline(int fd, int flag);
// Appends text with every tab replaced by CR LF (expanded at most 160 bytes).
void fio_write_tabbed(int fd, const char* text);
// Writes the buffer to fio_out_fd and empties it.
void fio_flush_text();
// text and CR LF, to fio_out_fd.
void con_write_line(const char* text);
// A text as a line of its own that con_read_line gives back (con_text_line),
// and CR LF, to fio_out_fd.
void con_write_text_line(const char* text);
// Message n and CR LF, to fio_out_fd.
void con_write_msg_line(int n);
// value as the next of n integer / real columns of a line, to fio_out_fd.
void fio_write_int_col(int n, int32_t value);
void fio_write_real_col(int n, double value);
// End a column line that holds at least one value.
void fio_end_int_cols();
void fio_end_real_cols();
// While fio_line_pending is above 0: CR LF straight to fio_out_fd, and the
// counter back to 0.
void fio_end_line_direct();

// mode 1 open / 0 close; direction 1 reading / 0 writing.  Opening for
// writing switches to soft mode; closing after writing writes what is left.
void fio_block_buffer(int mode, int direction, int fd, int32_t size);
// Writing: n bytes into the buffer, here when they fit in it; the rest of
// the rules (the buffer written first when full, a block larger than the
// buffer straight to fd, nothing after a failed write) in
// fio_write_block_through.
void fio_write_block_through(int fd, const void* data, int32_t n);
inline void fio_write_block(int fd, const void* data, int32_t n)
{
    if (n > 0 && fio_blk_active && fio_write_err != FIO_ERR_FAILED && fio_blk_fill + n <= fio_blk_size) {
        std::memcpy(fio_blk_buf + fio_blk_fill, data, (size_t)n);
        fio_blk_fill += n;
        return;
    }
    fio_write_block_through(fd, data, n);
}
void fio_read_block(int fd, void* data, int32_t n);
// Reading: the next n unread bytes, contiguous in the buffer (refilled
// first when they are not all in it), without taking them: the caller adds
// what it took to fio_blk_fill.  Null while the buffer is closed or when n
// is more than it holds.  Bytes past the end of the file are not the
// file's: the caller knows how many are left.
const char* fio_read_window(int fd, int32_t n);
