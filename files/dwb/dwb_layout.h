// Reading side of the binary drawing file (".dwb"): the magic number, the
// drawing header and values, the construction lines, the level records, the
// view settings and the entity chunks, taken in file order through the block
// buffer.  The drawing reader and the previews walk a file with it.
//
// A DwbReader counts the bytes left in the file: a read that would pass the
// end takes nothing and marks the reader truncated, so a cut file ends a walk
// at its end.  Every count read from the file is checked against the array
// it describes before anything is copied.
#pragma once
#include <cstdint>

#include "core/util_entity.h"

enum {
    DWB_MAGIC = 100146,
    DWB_HEADER_WORDS = 35,
    DWB_VALUE_COUNT = 35,
    DWB_LEVEL_BYTES = 26,
    DWB_LEVEL_MAX = 255,
    DWB_VIEW_BYTES = 304,
    DWB_CHUNK_HEAD_BYTES = 18,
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
int dwb_take(DwbReader* r, void* data, int32_t n);
int dwb_skip(DwbReader* r, int64_t n);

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

// Next entity chunk into rec (cleared first).  1 an entity, 0 the end chunk
// (rec holds its head), -1 a bad or truncated chunk.  scratch holds
// FIO_COORDS_SCRATCH bytes.
int dwb_read_chunk(DwbReader* r, void* scratch, EntityRecord* rec);
