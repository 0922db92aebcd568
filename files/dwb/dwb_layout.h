// Reading side of the binary drawing file (".dwb"): the magic number, the
// drawing header and values, the construction lines, the level records, the
// view settings, the entity chunks, the end chunk, the parameter-group table
// and the 3D section, taken in file order through the block buffer.  The
// drawing reader, its whole-file check and the previews walk a file with it.
//
// A DwbReader counts the bytes left in the file: a read that would pass the
// end takes nothing and marks the reader truncated, so a cut file ends a walk
// at its end.  Every count read from the file is checked against the array
// it describes before anything is copied.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/fio_writer.h"
#include "core/util_entity.h"

enum {
    DWB_MAGIC = 100146,
    DWB_HEADER_WORDS = 35,
    DWB_VALUE_COUNT = 35,
    DWB_LEVEL_BYTES = 26,
    DWB_LEVEL_MAX = 255,
    DWB_VIEW_BYTES = 304,
    DWB_CHUNK_HEAD_BYTES = 18,
    DWB_VIEW_VALUES = 76,          // the view settings: 4 + 32 + 8 + 32 float32
    DWB_GROUP_HEAD_BYTES = 10,
    DWB_BUFFER_MAX = 131072,
    DWB_BUFFER_SLACK = 1024,
};

// Header words with a role in the file.
enum {
    DWB_H_LEVEL_COUNT = 3,
    DWB_H_CONS_VERT = 18,
    DWB_H_CONS_HORZ = 19,
    DWB_H_CONS_ANG1 = 22,
    DWB_H_CONS_ANG2 = 23,
};

// Room of the construction-line lists, in the order of the file.
extern const int dwb_cons_max[4];     // 100, 100, 30, 30
extern const int dwb_cons_words[4];   // header words 18, 19, 22, 23

struct DwbReader {
    int fd;
    int swap;            // 1: the file was written big-endian
    int64_t remaining;   // bytes of the file not yet taken
    uint8_t truncated;   // a read wanted more than was left
    uint8_t bad;         // a count was outside its array
};

// Opens name for reading with the block buffer (the file's length plus
// DWB_BUFFER_SLACK, at most DWB_BUFFER_MAX).  0 when it cannot be opened.
int dwb_open_read(DwbReader* r, const char* name);
void dwb_close_read(DwbReader* r);

// n bytes into data; 0 (nothing taken, truncated set) when fewer are left.
// Most takes are a few bytes the block buffer already holds: those are
// copied here, the rest go through dwb_take_refill.
int dwb_take_refill(DwbReader* r, void* data, int32_t n);
inline int dwb_take(DwbReader* r, void* data, int32_t n)
{
    if (n > 0 && n <= r->remaining && !r->truncated && fio_blk_active && fio_blk_fill + n <= fio_blk_size) {
        std::memcpy(data, fio_blk_buf + fio_blk_fill, (size_t)n);
        fio_blk_fill += n;
        r->remaining -= n;
        return 1;
    }
    return dwb_take_refill(r, data, n);
}
int dwb_skip(DwbReader* r, int64_t n);
// n numbers, each swapped at its width when the file is byte-swapped.
void dwb_swap_i16(int16_t* v, int n);
void dwb_swap_i32(int32_t* v, int n);
void dwb_swap_f64(double* v, int n);
inline int dwb_take_i16(DwbReader* r, int16_t* out, int n)
{
    if (!dwb_take(r, out, 2 * n))
        return 0;
    if (r->swap)
        dwb_swap_i16(out, n);
    return 1;
}
inline int dwb_take_i32(DwbReader* r, int32_t* out, int n)
{
    if (!dwb_take(r, out, 4 * n))
        return 0;
    if (r->swap)
        dwb_swap_i32(out, n);
    return 1;
}
inline int dwb_take_f64(DwbReader* r, double* out, int n)
{
    if (!dwb_take(r, out, 8 * n))
        return 0;
    if (r->swap)
        dwb_swap_f64(out, n);
    return 1;
}

// The magic as stored: 1 and swap 0 for dwb_magic, 1 and swap 1 for its
// byte-swapped form, 0 for anything else.
int dwb_read_magic(DwbReader* r, int32_t* stored);

// Header (each word sign-extended) and the float32 drawing values.
int dwb_read_header(DwbReader* r, int32_t* header);
int dwb_read_values(DwbReader* r, double* values);

// Construction-line arrays and level records, skipped; 0 for a count
// outside its room (bad set) or a truncated file.
int dwb_skip_conslines(DwbReader* r, const int32_t* header);
int dwb_skip_levels(DwbReader* r, const int32_t* header);
// The construction lines in place of dwb_skip_conslines: the x positions of
// the vertical lines into xs and the y positions of the horizontal ones into
// ys (room dwb_cons_max each, counts out), the two angle lists skipped.
int dwb_read_conslines(DwbReader* r, const int32_t* header, double* xs, int* nx, double* ys, int* ny);

// The nine head words of a chunk into rec (head, box and first 8 integers
// cleared first): 0 the end chunk, 1 an entity, -1 a count outside its array.
int dwb_chunk_head(EntityRecord* rec, const int16_t* head);

// Next entity chunk into rec (its head, box and first 8 integers cleared
// first; the arrays beyond their counts keep what they held).  1 an entity, 0 the end chunk
// (rec holds its head), -1 a bad or truncated chunk.  scratch holds
// FIO_COORDS_SCRATCH bytes.
int dwb_read_chunk(DwbReader* r, void* scratch, EntityRecord* rec);

// Level record: 20 name bytes (not necessarily NUL-terminated here: name has
// 21 bytes and ends with a NUL), colour, line type and number.
int dwb_read_level(DwbReader* r, char* name, int16_t* colour, int16_t* line_type, int16_t* number);

// All four construction-line arrays (room dwb_cons_max[k] each), swapped.
int dwb_read_cons_lists(DwbReader* r, const int32_t* header, double* lists[4]);

// The 304-byte view settings, widened: the zoom request (4), the view
// memories (32), the spare values (8), the view state block (32).
int dwb_read_view(DwbReader* r, double* values);

// Parameter-group table, binary form: the 10-byte head of a row (id, item
// count, name bytes, value count, state), then its arrays.  A head with an
// item count of 0 ends the table.  The head is bad (bad set, 0) when a count
// is negative or the name bytes are not a multiple of 30.
struct DwbGroupHead {
    int16_t id, n_items, n_name_bytes, n_values, state;
};
int dwb_read_group_head(DwbReader* r, DwbGroupHead* head);
// items: n_items int16, names: n_name_bytes bytes, values: n_values doubles.
int dwb_read_group_body(DwbReader* r, const DwbGroupHead* head, int16_t* items, char* names,
                        double* values);

// 1 when every real of the record is a finite number.
int dwb_reals_finite(const EntityRecord* rec);
