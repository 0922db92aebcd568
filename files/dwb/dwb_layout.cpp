/*
 * Takes a binary drawing apart in file order, with bounds checks on the bytes left and on the
 * counts that size fixed arrays. dwb_read_magic sets the swap flag that the later number reads
 * obey, and the header words give the lengths of the lists and levels. Bytes leave the file
 * through dwb_take or take_view, or directly from the buffer in dwb_read_chunk, and remaining must
 * move in step with them. The buffer position fio_blk_fill is shared state outside the reader, so
 * walks of two files must not be interleaved.
 */
#include "files/dwb/dwb_layout.h"

#include <fcntl.h>
#include <io.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/fio_writer.h"
#include "core/util_pack.h"

// Entry k of both arrays describes the same list. Callers size their local arrays with these
// numbers written out, so a larger limit here needs larger arrays there.
const int dwb_cons_max[4] = {100, 100, 30, 30};
const int dwb_cons_words[4] = {DWB_H_CONS_VERT, DWB_H_CONS_HORZ, DWB_H_CONS_ANG1, DWB_H_CONS_ANG2};

int dwb_open_read(DwbReader* r, const char* name)
{
    *r = {};
    // Set before the open, so that dwb_close_read does nothing after a failed one.
    r->fd = -1;
    int fd = _open(name, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return 0;
    int64_t length = _lseeki64(fd, 0, SEEK_END);
    _lseeki64(fd, 0, SEEK_SET);
    if (length < 0)
        length = 0;
    // A 5000-byte file asks for a buffer of 6024 bytes; from 130048 bytes on the size stays at
    // DWB_BUFFER_MAX.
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

int dwb_take_refill(DwbReader* r, void* data, int32_t n)
{
    // An empty take succeeds even on a truncated reader, so a list with count 0 is no error.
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
    // A full table of 255 levels is 6630 bytes, taken as 4096 and then 2534. If a later part
    // fails, the earlier ones stay taken.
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
    // util_swap32 turns the word round in place as well as returning it, so this test comes last
    // and stored is set beforehand.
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

// Reads the lists into throwaway arrays, so that skipping applies the same count checks and sets
// the same flags as reading.
int dwb_skip_conslines(DwbReader* r, const int32_t* header)
{
    double xs[100], ys[100];
    int nx, ny;
    return dwb_read_conslines(r, header, xs, &nx, ys, &ny);
}

int dwb_read_conslines(DwbReader* r, const int32_t* header, double* xs, int* nx, double* ys, int* ny)
{
    double ang1[30], ang2[30];
    double* lists[4] = {xs, ys, ang1, ang2};
    *nx = *ny = 0;
    if (!dwb_read_cons_lists(r, header, lists))
        return 0;
    *nx = header[DWB_H_CONS_VERT];
    *ny = header[DWB_H_CONS_HORZ];
    return 1;
}

int dwb_skip_levels(DwbReader* r, const int32_t* header)
{
    int32_t n = header[DWB_H_LEVEL_COUNT];
    if (n > DWB_LEVEL_MAX) {
        r->bad = 1;
        return 0;
    }
    // A negative count is treated like 0: nothing is skipped and the call succeeds.
    return n <= 0 || dwb_skip(r, (int64_t)DWB_LEVEL_BYTES * n);
}

void dwb_swap_i16(int16_t* v, int n)
{
    for (int i = 0; i < n; ++i)
        util_swap16((uint16_t*)&v[i]);
}

void dwb_swap_i32(int32_t* v, int n)
{
    for (int i = 0; i < n; ++i)
        util_swap32((uint32_t*)&v[i]);
}

void dwb_swap_f64(double* v, int n)
{
    for (int i = 0; i < n; ++i)
        util_swap64(&v[i]);
}

int dwb_chunk_head(EntityRecord* rec, const int16_t* head)
{
    // Only what a chunk fills is cleared: the head, the box and the first
    // integers, which the packing rule reads even beyond the count.
    std::memset(rec, 0, offsetof(EntityRecord, ints) + 8 * sizeof(int16_t));
    rec->type = head[0];
    rec->colour = head[1];
    rec->line_type = head[2];
    rec->level = head[3];
    rec->flags = head[4];
    rec->n_ints = head[5];
    rec->n_text = head[6];
    rec->n_reals = head[7];
    rec->n_links = head[8];
    // Tested before the counts, because the end chunk uses its head words for other things, such
    // as the marks dwb_check.cpp reads from colour and line type.
    if (rec->type == 0)
        return 0;
    if (rec->n_ints < 0 || rec->n_ints > ENT_MAX_INTS - 1 || rec->n_text < 0 ||
        rec->n_text > ENT_MAX_TEXT - 1 || rec->n_reals < 0 || rec->n_reals > ENT_MAX_REALS - 1 ||
        rec->n_links < 0 || rec->n_links > ENT_MAX_LINKS - 1)
        return -1;
    return 1;
}

namespace {

// n bytes taken from the file: where the block buffer holds them, or spare
// (room for n) filled when the buffer cannot show them whole; null, nothing
// taken and truncated set, when fewer are left.
const uint8_t* take_view(DwbReader* r, int32_t n, void* spare)
{
    // Callers take null as failure, so an empty part returns spare. The bytes returned hold only
    // until the next take, which may overwrite them.
    if (n <= 0)
        return (const uint8_t*)spare;
    if (r->truncated || n > r->remaining) {
        r->truncated = 1;
        return nullptr;
    }
    r->remaining -= n;
    // The window only shows the bytes; the fill position is moved by hand below.
    const char* p = fio_read_window(r->fd, n);
    if (!p) {
        fio_read_block(r->fd, spare, n);
        return (const uint8_t*)spare;
    }
    fio_blk_fill += n;
    return (const uint8_t*)p;
}

// n int16 from the bytes at p into out, swapped when the file is.
void put_shorts(int16_t* out, const uint8_t* p, int n, int swap)
{
    // Copied bytewise through memcpy because p may be odd: the links follow a text of any length.
    for (int i = 0; i < n; ++i, p += 2) {
        uint16_t u;
        std::memcpy(&u, p, 2);
        out[i] = (int16_t)(swap ? __builtin_bswap16(u) : u);
    }
}

// The arrays of an entity chunk after its head from the bytes at p, of
// which have are the file's: the bytes they took, or -1 when the chunk
// needs more than have (nothing past have is read).
int32_t chunk_arrays(const uint8_t* p, int32_t have, EntityRecord* rec, int swap)
{
    int32_t at = 2 * rec->n_ints;
    if (at + rec->n_text > have)
        return -1;
    put_shorts(rec->ints, p, rec->n_ints, swap);
    std::memcpy(rec->text, p + at, (size_t)rec->n_text);
    at += rec->n_text;
    // The layout depends on the integers, so they must be in rec before it is asked for. With 3
    // integers, 5 text bytes, a 24-byte coordinate block and 2 links, the chunk takes 6 + 5 + 24 +
    // 4 = 39 bytes.
    FioCoordsLayout layout = fio_coords_layout(rec);
    if (at + layout.size + 2 * rec->n_links > have)
        return -1;
    fio_unpack_coords(&layout, p + at, rec, swap);
    at += layout.size;
    put_shorts(rec->links, p + at, rec->n_links, swap);
    return at + 2 * rec->n_links;
}

} // namespace

int dwb_read_chunk(DwbReader* r, void* scratch, EntityRecord* rec)
{
    const uint8_t* p = take_view(r, DWB_CHUNK_HEAD_BYTES, scratch);
    if (!p) {
        std::memset(rec, 0, offsetof(EntityRecord, ints) + 8 * sizeof(int16_t));
        return -1;
    }
    int16_t head[9];
    put_shorts(head, p, 9, r->swap);
    int kind = dwb_chunk_head(rec, head);
    if (kind <= 0) {
        if (kind < 0)
            r->bad = 1;
        return kind;
    }
    // The whole chunk where the block buffer holds it: at most every real a
    // double with the widest filler.
    int64_t most = 2 * rec->n_ints + rec->n_text + 8 * rec->n_reals + 48 + 2 * rec->n_links;
    // most is an upper bound: 2 integers and 4 reals alone give 4 + 32 + 48 = 84. Near the end of
    // the file only what remains is asked for, and chunk_arrays decides whether that is enough.
    int32_t have = (int32_t)(most < r->remaining ? most : r->remaining);
    const char* window = r->truncated ? nullptr : fio_read_window(r->fd, have);
    if (window) {
        // Nothing has been taken yet, so on -1 the part-by-part reading below starts again at the
        // integers. On success only the used bytes are taken, since the next chunk begins right
        // behind them.
        int32_t used = chunk_arrays((const uint8_t*)window, have, rec, r->swap);
        if (used >= 0) {
            fio_blk_fill += used;
            r->remaining -= used;
            return 1;
        }
    }
    // A chunk cut by the end of the file, part by part as far as it goes.
    if (!(p = take_view(r, 2 * rec->n_ints, scratch)))
        return -1;
    put_shorts(rec->ints, p, rec->n_ints, r->swap);
    if (!(p = take_view(r, rec->n_text, scratch)))
        return -1;
    std::memcpy(rec->text, p, (size_t)rec->n_text);
    FioCoordsLayout layout = fio_coords_layout(rec);
    if (!(p = take_view(r, layout.size, scratch)))
        return -1;
    fio_unpack_coords(&layout, p, rec, r->swap);
    if (!(p = take_view(r, 2 * rec->n_links, scratch)))
        return -1;
    put_shorts(rec->links, p, rec->n_links, r->swap);
    return 1;
}

int dwb_read_level(DwbReader* r, char* name, int16_t* colour, int16_t* line_type, int16_t* number)
{
    int16_t words[3];
    std::memset(name, 0, 21);
    if (!dwb_take(r, name, 20) || !dwb_take_i16(r, words, 3))
        return 0;
    *colour = words[0];
    *line_type = words[1];
    *number = words[2];
    return 1;
}

int dwb_read_cons_lists(DwbReader* r, const int32_t* header, double* lists[4])
{
    for (int k = 0; k < 4; ++k) {
        int32_t n = header[dwb_cons_words[k]];
        // Checked before the take, since lists[k] has room for dwb_cons_max[k] numbers and no
        // more.
        if (n < 0 || n > dwb_cons_max[k]) {
            r->bad = 1;
            return 0;
        }
        if (!dwb_take_f64(r, lists[k], n))
            return 0;
    }
    return 1;
}

int dwb_read_view(DwbReader* r, double* values)
{
    uint32_t words[DWB_VIEW_VALUES];
    if (!dwb_take(r, words, sizeof words))
        return 0;
    fio_pack_doubles(words, values, DWB_VIEW_VALUES, -1, -1, 0, r->swap);
    return 1;
}

int dwb_read_group_head(DwbReader* r, DwbGroupHead* head)
{
    int16_t words[5];
    *head = {};
    if (!dwb_take_i16(r, words, 5))
        return 0;
    head->id = words[0];
    head->n_items = words[1];
    head->n_name_bytes = words[2];
    head->n_values = words[3];
    head->state = words[4];
    // Names come in records of 30 bytes: 60 passes, 45 is refused. An item count of 0 passes too,
    // and the caller must stop there.
    if (head->n_items < 0 || head->n_name_bytes < 0 || head->n_values < 0 || head->n_name_bytes % 30 != 0) {
        r->bad = 1;
        return 0;
    }
    return 1;
}

// Relies on a head that dwb_read_group_head accepted and on arrays sized from it; the first part
// that fails ends the read.
int dwb_read_group_body(DwbReader* r, const DwbGroupHead* head, int16_t* items, char* names, double* values)
{
    return dwb_take_i16(r, items, head->n_items) && dwb_take(r, names, head->n_name_bytes) &&
           dwb_take_f64(r, values, head->n_values);
}

int dwb_reals_finite(const EntityRecord* rec)
{
    for (int i = 0; i < rec->n_reals; ++i)
        if (!std::isfinite(rec->reals[i]))
            return 0;
    return 1;
}
