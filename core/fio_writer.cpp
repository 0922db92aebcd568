// The text writer (8 KB buffer, CR LF line ends, column rows) and the block
// buffer of the binary files, with their shared write-error policy.
#include "core/fio_writer.h"

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"

int32_t fio_out_fd = -1;
char* fio_text_buf;
int32_t fio_text_len;
uint8_t fio_write_err;
int32_t fio_int_col;
int32_t fio_real_col;
int32_t fio_line_pending;

uint8_t fio_blk_active;
char* fio_blk_buf;
int32_t fio_blk_size;
int32_t fio_blk_fill;

char fio_msg_buf[FIO_MSG_SIZE];
int32_t fio_test_fail_write;

enum { MSG_WRITE_FAILED = MSG(43), MSG_BLOCK_FAILED = MSG(44) };

[[noreturn]] static void fio_fatal_msg(int n)
{
    snprintf(fio_msg_buf, sizeof fio_msg_buf, "%s", msg_text(n));
    sys_fatal_exit(fio_msg_buf, 1);
}

// One write call under the error policy: skipped after a recorded failure,
// fatal (message msg) or recorded when short.
static void fio_write_checked(int fd, const char* data, int32_t n, int msg)
{
    if (fio_write_err == FIO_ERR_FAILED)
        return;
    int failing = fio_test_fail_write > 0 && --fio_test_fail_write == 0;
    if (!failing && _write(fd, data, (unsigned)n) == n)
        return;
    if (fio_write_err == FIO_ERR_FATAL)
        fio_fatal_msg(msg);
    fio_write_err = FIO_ERR_FAILED;
}

static void fio_flush_to(int fd)
{
    if (fio_text_len > 0)
        fio_write_checked(fd, fio_text_buf, fio_text_len, MSG_WRITE_FAILED);
    fio_text_len = 0;
}

// The room rule: a line end counts as one byte here and adds two, so the
// buffer never holds more than FIO_TEXT_SIZE - 1 bytes.
static void fio_make_room(int fd, int32_t k)
{
    if (fio_text_len + k > FIO_TEXT_ROOM)
        fio_flush_to(fd);
}

static void fio_append(int fd, const char* text, int32_t k)
{
    fio_make_room(fd, k);
    memcpy(fio_text_buf + fio_text_len, text, (size_t)k);
    fio_text_len += k;
}

static void fio_append_line_end(int fd)
{
    fio_make_room(fd, 1);
    fio_text_buf[fio_text_len++] = '\r';
    fio_text_buf[fio_text_len++] = '\n';
}

void fio_text_buffer(int mode)
{
    if (mode == 1) {
        if (fio_text_buf)
            sys_fatal_exit("*** Quorlin error - open text file 2", 1);
        fio_text_buf = (char*)malloc(FIO_TEXT_SIZE);
        if (!fio_text_buf)
            sys_fatal_exit(" *** not swap space", 1);
        fio_text_len = 0;
    } else if (mode == 0) {
        free(fio_text_buf);
        fio_text_buf = nullptr;
        fio_text_len = 0;
        fio_write_err = FIO_ERR_FATAL;
    }
}

void fio_put_char(char c)
{
    if (c == 0) {
        fio_append_line_end(fio_out_fd);
        return;
    }
    if (fio_text_len > FIO_TEXT_ROOM)
        fio_flush_to(fio_out_fd);
    fio_text_buf[fio_text_len++] = c;
}

void fio_text_puts(int fd, const char* text)
{
    int32_t k = (int32_t)strlen(text);
    fio_make_room(fd, k);
    if (k > FIO_TEXT_ROOM)
        fio_write_checked(fd, text, k, MSG_WRITE_FAILED);
    else
        fio_append(fd, text, k);
}

void fio_text_newline(int fd, int flag)
{
    if (flag == 0) {
        fio_append_line_end(fd);
        return;
    }
    fio_flush_to(fd);
    fio_write_checked(fd, "\r\n", 2, MSG_WRITE_FAILED);
}

void fio_write_tabbed(int fd, const char* text)
{
    char lines[FIO_TABBED_MAX];
    int32_t k = 0;
    for (const char* p = text; *p; p++) {
        int32_t need = *p == '\t' ? 2 : 1;
        if (k + need > FIO_TABBED_MAX)
            break;
        if (*p == '\t') {
            lines[k++] = '\r';
            lines[k++] = '\n';
        } else {
            lines[k++] = *p;
        }
    }
    fio_append(fd, lines, k);
}

void fio_flush_text()
{
    fio_flush_to(fio_out_fd);
}

void con_write_line(const char* text)
{
    fio_text_puts(fio_out_fd, text);
    fio_append_line_end(fio_out_fd);
}

void con_write_text_line(const char* text)
{
    char line[CON_LINE_SIZE + 8];
    con_text_line(text, line, sizeof line);
    con_write_line(line);
}

void con_write_msg_line(int n)
{
    const char* text = msg_text(n);
    fio_append(fio_out_fd, text, (int32_t)strnlen(text, FIO_MSG_LINE_MAX));
    fio_append_line_end(fio_out_fd);
}

// One value of a column row; *col counts the values of the row so far.
static void fio_column_value(int n, int32_t* col, const char* first, const char* next)
{
    ++*col;
    const char* text = *col % n == 1 ? first : next;
    fio_append(fio_out_fd, text, (int32_t)strlen(text));
    if (*col % n == 0) {
        fio_append_line_end(fio_out_fd);
        *col = 0;
    }
}

void fio_write_int_col(int n, int32_t value)
{
    char first[16], next[16];
    snprintf(first, sizeof first, "%d", (int)value);
    snprintf(next, sizeof next, " %d", (int)value);
    fio_column_value(n, &fio_int_col, first, next);
}

void fio_write_real_col(int n, double value)
{
    // Column files carry no exponents: their readers take digits and one
    // '.' only.  "%f" of the largest double needs about 320 bytes.
    char first[400], next[400];
    snprintf(first, sizeof first, "%g", value);
    if (strchr(first, 'e'))
        snprintf(first, sizeof first, "%f", value);
    snprintf(next, sizeof next, " %s", first);
    fio_column_value(n, &fio_real_col, first, next);
}

static void fio_end_cols(int32_t* col)
{
    if (*col > 0) {
        fio_append_line_end(fio_out_fd);
        *col = 0;
    }
}

void fio_end_int_cols()
{
    fio_end_cols(&fio_int_col);
}

void fio_end_real_cols()
{
    fio_end_cols(&fio_real_col);
}

void fio_end_line_direct()
{
    if (fio_line_pending <= 0)
        return;
    fio_write_checked(fio_out_fd, "\r\n", 2, MSG_WRITE_FAILED);
    fio_line_pending = 0;
}

void fio_block_buffer(int mode, int direction, int fd, int32_t size)
{
    if (mode == 1) {
        if (fio_blk_active)
            sys_fatal_exit("*** Quorlin error - open file 0", 1);
        if (fd == -1)
            sys_fatal_exit("*** Quorlin error - open file 1", 1);
        fio_blk_buf = (char*)malloc(size > 0 ? (size_t)size : 1);
        if (!fio_blk_buf)
            sys_fatal_exit(" *** not swap space", 1);
        fio_blk_size = size > 0 ? size : 0;
        fio_blk_active = 1;
        if (direction == 1) {
            fio_blk_fill = fio_blk_size;
        } else {
            fio_blk_fill = 0;
            fio_write_err = FIO_ERR_SOFT;
        }
        return;
    }
    if (!fio_blk_active)
        return;
    // Closed first, so that the last bytes go straight to the descriptor.
    fio_blk_active = 0;
    if (direction == 0)
        fio_write_block(fd, fio_blk_buf, fio_blk_fill);
    free(fio_blk_buf);
    fio_blk_buf = nullptr;
    fio_blk_fill = 0;
}

void fio_write_block_through(int fd, const void* data, int32_t n)
{
    if (fio_write_err == FIO_ERR_FAILED || n <= 0)
        return;
    if (!fio_blk_active) {
        fio_write_checked(fd, (const char*)data, n, MSG_WRITE_FAILED);
        return;
    }
    if (fio_blk_fill + n > fio_blk_size) {
        fio_write_checked(fd, fio_blk_buf, fio_blk_fill, MSG_BLOCK_FAILED);
        fio_blk_fill = 0;
    }
    if (n > fio_blk_size) {
        // A block the buffer cannot hold goes out on its own, in order.
        fio_write_checked(fd, (const char*)data, n, MSG_BLOCK_FAILED);
        return;
    }
    memcpy(fio_blk_buf + fio_blk_fill, data, (size_t)n);
    fio_blk_fill += n;
}

// Reading: the unread tail moved to the front and the rest of the buffer
// filled from the file.  A short read is the end of the file; the file's
// own structure keeps callers from reading past it.
static void fio_refill(int fd)
{
    int32_t tail = fio_blk_size - fio_blk_fill;
    if (tail < 0)
        tail = 0;
    memmove(fio_blk_buf, fio_blk_buf + fio_blk_fill, (size_t)tail);
    if (_read(fd, fio_blk_buf + tail, (unsigned)(fio_blk_size - tail)) < 0)
        fio_fatal_msg(MSG_BLOCK_FAILED);
    fio_blk_fill = 0;
}

void fio_read_block(int fd, void* data, int32_t n)
{
    if (n <= 0)
        return;
    if (!fio_blk_active) {
        if (_read(fd, data, (unsigned)n) != n)
            fio_fatal_msg(MSG_BLOCK_FAILED);
        return;
    }
    if (fio_blk_fill + n > fio_blk_size) {
        if (n > fio_blk_size) {
            // A block the buffer cannot hold: its unread tail, then the rest
            // straight from the file, leaving the buffer empty.
            int32_t tail = fio_blk_size - fio_blk_fill;
            if (tail < 0)
                tail = 0;
            memcpy(data, fio_blk_buf + fio_blk_fill, (size_t)tail);
            if (_read(fd, (char*)data + tail, (unsigned)(n - tail)) < 0)
                fio_fatal_msg(MSG_BLOCK_FAILED);
            fio_blk_fill = fio_blk_size;
            return;
        }
        fio_refill(fd);
    }
    memcpy(data, fio_blk_buf + fio_blk_fill, (size_t)n);
    fio_blk_fill += n;
}

const char* fio_read_window(int fd, int32_t n)
{
    if (!fio_blk_active || n > fio_blk_size)
        return nullptr;
    if (fio_blk_fill + n > fio_blk_size)
        fio_refill(fd);
    return fio_blk_buf + fio_blk_fill;
}
