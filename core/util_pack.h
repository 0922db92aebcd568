// Byte order and the packing of drawing records: which reals of an entity are
// stored as float32 and which as doubles, the converters between the stored
// form and the doubles in memory, 16-bit integer packing, byte swapping and
// the element moves.  Writers store little-endian and never swap; a reader
// that found the magic number byte-swapped passes swap and every value is
// swapped at its own width as it is taken in.
#pragma once
#include <cstdint>

#include "core/util_entity.h"

enum {
    // Bytes of packed words fio_read_coords / fio_write_coords may need for
    // ENT_MAX_REALS reals: every value a double plus the widest filler.
    FIO_COORDS_SCRATCH = 8 * ENT_MAX_REALS + 64,
};

// Direction 1 packs count doubles into 32-bit words; 0 unpacks words into
// doubles, swapping each value when swap is non-zero.  first/second describe
// which values are doubles: -1/-1 none; first >= 0: values first, first + 1,
// second and second + 1; first < 0: second values from index -first.
void fio_pack_doubles(uint32_t* words, double* values, int count, int first, int second,
                      int direction, int swap);

// The width rule of a record's reals, worked out from its type, counts and
// integers.  The dimension kinds -9..-11 are split: values 0..d-2 float32,
// value d-1 not stored, values d.. doubles.  Every other kind is one pass
// over the values, those in the runs start[k] .. start[k] + count[k] - 1
// doubles and the rest float32, with filler bytes after them.
struct FioCoordsLayout {
    int start[2], count[2];
    int split, d, filler;
    int n;                 // the values (n_reals held to 0..ENT_MAX_REALS)
    int floats, doubles;   // of a split record
    int32_t size;          // bytes in the file, filler included
};
FioCoordsLayout fio_coords_layout(const EntityRecord* record);

// Bytes the reals of record take in a file, by the width rule of its type
// (filler included).
int32_t fio_coords_size(const EntityRecord* record);

// The reals of record from the layout's size of stored bytes, each value
// swapped at its width when swap is set; a value the packing does not
// store reads 0, values past the count are left as they are.
void fio_unpack_coords(const FioCoordsLayout* layout, const void* bytes, EntityRecord* record, int swap);

// Reads / writes the reals of a record whose head and integers are known,
// through the block buffer.  scratch holds FIO_COORDS_SCRATCH bytes.
void fio_read_coords(void* scratch, EntityRecord* record, int fd, int swap);
void fio_write_coords(void* scratch, const EntityRecord* record, int fd);

// Direction non-zero: the low 16 bits of each int into shorts.  Direction 0:
// each short (its bytes exchanged first when swap is set, in place) widened
// with its sign into ints.
void fio_pack_shorts(int16_t* shorts, int32_t* ints, int count, int direction, int swap);

// Byte reversal in place; util_swap32 also returns the swapped value.
uint32_t util_swap32(uint32_t* word);
void util_swap16(uint16_t* half);
void util_swap64(double* value);

// Copy count elements; backward non-zero copies from the last element down,
// so elements can be shifted either way within one array.  count <= 0: none.
void util_move_bytes(void* dst, const void* src, int count, int backward);
void util_move_shorts(int16_t* dst, const int16_t* src, int count, int backward);
void util_move_ints(int32_t* dst, const int32_t* src, int count, int backward);
void util_move_doubles(double* dst, const double* src, int count, int backward);
