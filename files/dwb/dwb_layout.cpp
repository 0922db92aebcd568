#include "files/dwb/dwb_layout.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>

#include "core/fio_writer.h"
#include "core/util_pack.h"

const int dwb_cons_max[4] = {100, 100, 30, 30};
const int dwb_cons_words[4] = {DWB_H_CONS_VERT, DWB_H_CONS_HORZ, DWB_H_CONS_ANG1, DWB_H_CONS_ANG2};

int dwb_open_read(DwbReader* r, const char* name)
{
    *r = {};
    r->fd = -1;
    int fd = _open(name, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return 0;
    int64_t length = _lseeki64(fd, 0, SEEK_END);
    _lseeki64(fd, 0, SEEK_SET);
    if (length < 0)
        length = 0;
    int64_t size = length + DWB_BUFFER_SLACK;
    if (size > DWB_BUFFER_MAX)
        size = DWB_BUFFER_MAX;
    r->fd = fd;
    r->remaining = length;
    fio_block_buffer(1, 1, fd, (int32_t)size);
    return 1;
}

void dwb_close_read(DwbReader* r)
{
    if (r->fd < 0)
        return;
    fio_block_buffer(0, 1, r->fd, 0);
    _close(r->fd);
    r->fd = -1;
}

int dwb_take(DwbReader* r, void* data, int32_t n)
{
    if (n <= 0)
        return 1;
    if (r->truncated || n > r->remaining) {
        r->truncated = 1;
        return 0;
    }
    fio_read_block(r->fd, data, n);
    r->remaining -= n;
    return 1;
}

int dwb_skip(DwbReader* r, int64_t n)
{
    char sink[4096];
    while (n > 0) {
        int32_t part = n > (int64_t)sizeof sink ? (int32_t)sizeof sink : (int32_t)n;
        if (!dwb_take(r, sink, part))
            return 0;
        n -= part;
    }
    return 1;
}

int dwb_read_magic(DwbReader* r, int32_t* stored)
{
    uint32_t word = 0;
    *stored = 0;
    if (!dwb_take(r, &word, 4))
        return 0;
    *stored = (int32_t)word;
    if (word == (uint32_t)DWB_MAGIC) {
        r->swap = 0;
        return 1;
    }
    if (util_swap32(&word) == (uint32_t)DWB_MAGIC) {
        r->swap = 1;
        return 1;
    }
    return 0;
}

int dwb_read_header(DwbReader* r, int32_t* header)
{
    int16_t words[DWB_HEADER_WORDS];
    if (!dwb_take(r, words, sizeof words))
        return 0;
    fio_pack_shorts(words, header, DWB_HEADER_WORDS, 0, r->swap);
    return 1;
}

int dwb_read_values(DwbReader* r, double* values)
{
    uint32_t words[DWB_VALUE_COUNT];
    if (!dwb_take(r, words, sizeof words))
        return 0;
    fio_pack_doubles(words, values, DWB_VALUE_COUNT, -1, -1, 0, r->swap);
    return 1;
}

int dwb_skip_conslines(DwbReader* r, const int32_t* header)
{
    double xs[100], ys[100];
    int nx, ny;
    return dwb_read_conslines(r, header, xs, &nx, ys, &ny);
}

int dwb_read_conslines(DwbReader* r, const int32_t* header, double* xs, int* nx, double* ys, int* ny)
{
    *nx = *ny = 0;
    for (int k = 0; k < 4; ++k) {
        int32_t n = header[dwb_cons_words[k]];
        if (n < 0 || n > dwb_cons_max[k]) {
            r->bad = 1;
            return 0;
        }
        double* out = k == 0 ? xs : k == 1 ? ys : nullptr;
        if (!out) {
            if (!dwb_skip(r, 8 * (int64_t)n))
                return 0;
            continue;
        }
        if (!dwb_take(r, out, 8 * n))
            return 0;
        if (r->swap)
            for (int i = 0; i < n; ++i)
                util_swap64(&out[i]);
        *(k == 0 ? nx : ny) = n;
    }
    return 1;
}

int dwb_skip_levels(DwbReader* r, const int32_t* header)
{
    int32_t n = header[DWB_H_LEVEL_COUNT];
    if (n > DWB_LEVEL_MAX) {
        r->bad = 1;
        return 0;
    }
    return n <= 0 || dwb_skip(r, (int64_t)DWB_LEVEL_BYTES * n);
}

namespace {

int take_shorts(DwbReader* r, int16_t* out, int n)
{
    if (!dwb_take(r, out, 2 * n))
        return 0;
    if (r->swap)
        for (int i = 0; i < n; ++i)
            util_swap16((uint16_t*)&out[i]);
    return 1;
}

} // namespace

int dwb_read_chunk(DwbReader* r, void* scratch, EntityRecord* rec)
{
    std::memset(rec, 0, sizeof *rec);
    int16_t head[9];
    if (!take_shorts(r, head, 9))
        return -1;
    rec->type = head[0];
    rec->colour = head[1];
    rec->line_type = head[2];
    rec->level = head[3];
    rec->flags = head[4];
    rec->n_ints = head[5];
    rec->n_text = head[6];
    rec->n_reals = head[7];
    rec->n_links = head[8];
    if (rec->type == 0)
        return 0;
    if (rec->n_ints < 0 || rec->n_ints > ENT_MAX_INTS - 1 || rec->n_text < 0 ||
        rec->n_text > ENT_MAX_TEXT - 1 || rec->n_reals < 0 || rec->n_reals > ENT_MAX_REALS - 1 ||
        rec->n_links < 0 || rec->n_links > ENT_MAX_LINKS - 1) {
        r->bad = 1;
        return -1;
    }
    if (!take_shorts(r, rec->ints, rec->n_ints) || !dwb_take(r, rec->text, rec->n_text))
        return -1;
    int32_t size = fio_coords_size(rec);
    if (size > r->remaining) {
        r->truncated = 1;
        return -1;
    }
    fio_read_coords(scratch, rec, r->fd, r->swap);
    r->remaining -= size;
    if (!take_shorts(r, rec->links, rec->n_links))
        return -1;
    return 1;
}
