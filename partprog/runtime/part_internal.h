// Shared pieces of the runtime's modules; bodies include part_runtime.h only.
#pragma once

#include "partprog/runtime/part_runtime.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Set when an allocation failed: the run then writes nothing more.
extern int32_t part_out_of_memory;

// Zeroed heap block of n bytes; null (and part_out_of_memory set) when the
// heap or the test budget is exhausted.
void* part_alloc(size_t n);

// Counts and logs one refused record or node.
void part_refuse(const char* what);

// The output file of this run, written under a temporary name and renamed to
// "tmp1.fbw" by part_output_commit.  Null when it could not be created.
FILE* part_output_begin();
void part_output_commit(FILE* f);
// Closes and removes an output that must not become "tmp1.fbw".
void part_output_abandon(FILE* f);

// The open 2D output (null in 3D mode or when not creatable).
extern FILE* out_file;

// Reads "tmp0.fbw" into the inputs; 0 when it is missing or bad (the body is
// then not run).  part_input_release frees what it allocated.
int part_input_read();
void part_input_release();

// Initial state of each module, set at the start of every run.
void out_2d_reset();
void nodes_reset();
void nodes_free();
void geom_reset();

// Finite check of a run of doubles.
bool part_all_finite(const double* v, int n);

// Little-endian field writers into a byte buffer; each returns the next free
// position.
inline uint8_t* le_put_i16(uint8_t* p, int16_t v)
{
    uint16_t u = (uint16_t)v;
    p[0] = (uint8_t)(u & 0xff);
    p[1] = (uint8_t)(u >> 8);
    return p + 2;
}

inline uint8_t* le_put_i32(uint8_t* p, int32_t v)
{
    uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; i++) p[i] = (uint8_t)(u >> (8 * i));
    return p + 4;
}

inline uint8_t* le_put_f64(uint8_t* p, double v)
{
    uint64_t u;
    memcpy(&u, &v, 8);
    for (int i = 0; i < 8; i++) p[i] = (uint8_t)(u >> (8 * i));
    return p + 8;
}

inline int32_t le_get_i32(const uint8_t* p)
{
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) |
                     ((uint32_t)p[3] << 24));
}

inline double le_get_f64(const uint8_t* p)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; i++) u |= (uint64_t)p[i] << (8 * i);
    double v;
    memcpy(&v, &u, 8);
    return v;
}
