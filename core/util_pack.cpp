#include "core/util_pack.h"

#include <cstring>

#include "core/fio_writer.h"

namespace {

// Which values of a real array are stored as doubles: up to two runs.
struct DoubleRuns {
    int start[2];
    int count[2];
};

bool in_runs(const DoubleRuns& r, int i)
{
    for (int k = 0; k < 2; ++k)
        if (i >= r.start[k] && i < r.start[k] + r.count[k])
            return true;
    return false;
}

void reverse_bytes(unsigned char* p, int n)
{
    for (int a = 0, b = n - 1; a < b; ++a, --b) {
        unsigned char t = p[a];
        p[a] = p[b];
        p[b] = t;
    }
}

// Packs or unpacks count values at the byte stream bytes; returns the bytes
// used.
int pack_runs(unsigned char* bytes, double* values, int count, const DoubleRuns& runs,
              int direction, int swap)
{
    int at = 0;
    for (int i = 0; i < count; ++i) {
        if (in_runs(runs, i)) {
            if (direction) {
                std::memcpy(bytes + at, &values[i], 8);
            } else {
                unsigned char b[8];
                std::memcpy(b, bytes + at, 8);
                if (swap)
                    reverse_bytes(b, 8);
                std::memcpy(&values[i], b, 8);
            }
            at += 8;
        } else {
            if (direction) {
                float f = (float)values[i];
                std::memcpy(bytes + at, &f, 4);
            } else {
                unsigned char b[4];
                std::memcpy(b, bytes + at, 4);
                if (swap)
                    reverse_bytes(b, 4);
                float f;
                std::memcpy(&f, b, 4);
                values[i] = f;
            }
            at += 4;
        }
    }
    return at;
}

DoubleRuns runs_of(int first, int second)
{
    DoubleRuns r = {};
    if (first >= 0) {
        r.start[0] = first;
        r.count[0] = 2;
        r.start[1] = second;
        r.count[1] = 2;
    } else if (!(first == -1 && second == -1)) {
        r.start[0] = -first;
        r.count[0] = second;
    }
    return r;
}

// The width rule of an entity's reals.  The dimension kinds -9..-11 store
// values 0..D-2 as float32, skip value D-1 and store the rest as doubles
// (split); every other kind is one pass over the array with filler after it.
struct CoordsLayout {
    DoubleRuns runs;
    bool split;
    int d;          // D of the dimension kinds
    int filler;     // bytes after the values
};

CoordsLayout layout_of(const EntityRecord* rec)
{
    CoordsLayout l = {};
    int type = rec->type & ENT_TYPE_MASK;
    int n = rec->n_reals;
    int c = rec->ints[1];
    switch (type) {
    case ENT_LINE:
        if (c != 1)
            l.runs.count[0] = n;
        break;
    case ENT_ARC:
    case ENT_BLOCK:
    case ENT_GROUP:
        l.runs.count[0] = n;
        break;
    case ENT_DIMENSION: {
        int ni = rec->n_ints;
        if (ni > ENT_MAX_INTS)
            ni = ENT_MAX_INTS;
        int code = ni > 0 ? rec->ints[ni - 1] : 0;
        int d = c == 3 ? 13 : 9;
        l.d = d;
        if (code >= -11 && code <= -9) {
            l.split = true;
        } else if (code >= -4 && code <= -2) {
            l.runs = runs_of(d, d + 4);
        } else if ((code == -5 || code == -6) && rec->ints[4] == 10) {
            l.runs = runs_of(-d, 3);
            l.filler = 12;
        } else if (code == -7 && rec->ints[4] == 11) {
            l.runs = runs_of(-d, 4);
            l.filler = 48;
        }
        break;
    }
    default:
        break;
    }
    return l;
}

int clamp_count(int n)
{
    return n < 0 ? 0 : n > ENT_MAX_REALS ? ENT_MAX_REALS : n;
}

// Value counts of the two passes of a split record.
void split_counts(const CoordsLayout& l, int n, int* floats, int* doubles)
{
    *floats = n < l.d - 1 ? n : l.d - 1;
    *doubles = n > l.d ? n - l.d : 0;
}

} // namespace

void fio_pack_doubles(uint32_t* words, double* values, int count, int first, int second,
                      int direction, int swap)
{
    if (count <= 0)
        return;
    pack_runs((unsigned char*)words, values, count, runs_of(first, second), direction,
              direction ? 0 : swap);
}

namespace {

// Bytes of n values stored by the layout l.
int32_t layout_size(const CoordsLayout& l, int n)
{
    if (l.split) {
        int floats, doubles;
        split_counts(l, n, &floats, &doubles);
        return 4 * floats + 8 * doubles;
    }
    int size = 0;
    for (int i = 0; i < n; ++i)
        size += in_runs(l.runs, i) ? 8 : 4;
    return size + l.filler;
}

} // namespace

int32_t fio_coords_size(const EntityRecord* record)
{
    return layout_size(layout_of(record), clamp_count(record->n_reals));
}

void fio_read_coords(void* scratch, EntityRecord* record, int fd, int swap)
{
    CoordsLayout l = layout_of(record);
    int n = clamp_count(record->n_reals);
    unsigned char* bytes = (unsigned char*)scratch;
    fio_read_block(fd, bytes, layout_size(l, n));
    if (l.split) {
        int floats, doubles;
        split_counts(l, n, &floats, &doubles);
        DoubleRuns none = {};
        DoubleRuns all = {{0, 0}, {doubles, 0}};
        int at = pack_runs(bytes, record->reals, floats, none, 0, swap);
        pack_runs(bytes + at, record->reals + l.d, doubles, all, 0, swap);
        return;
    }
    pack_runs(bytes, record->reals, n, l.runs, 0, swap);
}

void fio_write_coords(void* scratch, const EntityRecord* record, int fd)
{
    CoordsLayout l = layout_of(record);
    int n = clamp_count(record->n_reals);
    unsigned char* bytes = (unsigned char*)scratch;
    double* reals = const_cast<double*>(record->reals);   // packing only reads them
    int size;
    if (l.split) {
        int floats, doubles;
        split_counts(l, n, &floats, &doubles);
        DoubleRuns none = {};
        DoubleRuns all = {{0, 0}, {doubles, 0}};
        size = pack_runs(bytes, reals, floats, none, 1, 0);
        size += pack_runs(bytes + size, reals + l.d, doubles, all, 1, 0);
    } else {
        size = pack_runs(bytes, reals, n, l.runs, 1, 0);
        std::memset(bytes + size, 0, (size_t)l.filler);
        size += l.filler;
    }
    fio_write_block(fd, bytes, size);
}

void fio_pack_shorts(int16_t* shorts, int32_t* ints, int count, int direction, int swap)
{
    for (int i = 0; i < count; ++i) {
        if (direction) {
            shorts[i] = (int16_t)(uint16_t)(uint32_t)ints[i];
        } else {
            if (swap)
                util_swap16((uint16_t*)&shorts[i]);
            ints[i] = shorts[i];
        }
    }
}

uint32_t util_swap32(uint32_t* word)
{
    reverse_bytes((unsigned char*)word, 4);
    return *word;
}

void util_swap16(uint16_t* half)
{
    reverse_bytes((unsigned char*)half, 2);
}

void util_swap64(double* value)
{
    reverse_bytes((unsigned char*)value, 8);
}

namespace {

// Element by element in the direction asked: callers shift elements within
// one array and choose the direction that copies each before it is overwritten.
template <typename T>
void move_elements(T* dst, const T* src, int count, int backward)
{
    if (count <= 0)
        return;
    if (backward) {
        for (int i = count - 1; i >= 0; --i)
            dst[i] = src[i];
    } else {
        for (int i = 0; i < count; ++i)
            dst[i] = src[i];
    }
}

} // namespace

void util_move_bytes(void* dst, const void* src, int count, int backward)
{
    move_elements((unsigned char*)dst, (const unsigned char*)src, count, backward);
}

void util_move_shorts(int16_t* dst, const int16_t* src, int count, int backward)
{
    move_elements(dst, src, count, backward);
}

void util_move_ints(int32_t* dst, const int32_t* src, int count, int backward)
{
    move_elements(dst, src, count, backward);
}

void util_move_doubles(double* dst, const double* src, int count, int backward)
{
    move_elements(dst, src, count, backward);
}
