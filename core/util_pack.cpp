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

void set_runs(FioCoordsLayout* l, const DoubleRuns& r)
{
    for (int k = 0; k < 2; ++k) {
        l->start[k] = r.start[k];
        l->count[k] = r.count[k];
    }
}

// Value counts of the two passes of a split record.
void split_counts(const FioCoordsLayout& l, int* floats, int* doubles)
{
    *floats = l.n < l.d - 1 ? l.n : l.d - 1;
    *doubles = l.n > l.d ? l.n - l.d : 0;
}

} // namespace

FioCoordsLayout fio_coords_layout(const EntityRecord* rec)
{
    FioCoordsLayout l = {};
    int type = rec->type & ENT_TYPE_MASK;
    int n = rec->n_reals;
    int c = rec->ints[1];
    switch (type) {
    case ENT_LINE:
        if (c != 1)
            l.count[0] = n;
        break;
    case ENT_ARC:
    case ENT_BLOCK:
    case ENT_GROUP:
        l.count[0] = n;
        break;
    case ENT_DIMENSION: {
        int ni = rec->n_ints;
        if (ni > ENT_MAX_INTS)
            ni = ENT_MAX_INTS;
        int code = ni > 0 ? rec->ints[ni - 1] : 0;
        int d = c == 3 ? 13 : 9;
        l.d = d;
        if (code >= -11 && code <= -9) {
            l.split = 1;
        } else if (code >= -4 && code <= -2) {
            set_runs(&l, runs_of(d, d + 4));
        } else if ((code == -5 || code == -6) && rec->ints[4] == 10) {
            set_runs(&l, runs_of(-d, 3));
            l.filler = 12;
        } else if (code == -7 && rec->ints[4] == 11) {
            set_runs(&l, runs_of(-d, 4));
            l.filler = 48;
        }
        break;
    }
    default:
        break;
    }
    l.n = n < 0 ? 0 : n > ENT_MAX_REALS ? ENT_MAX_REALS : n;
    if (l.split) {
        split_counts(l, &l.floats, &l.doubles);
        l.size = 4 * l.floats + 8 * l.doubles;
    } else {
        int doubles = 0;
        for (int k = 0; k < 2; ++k) {
            int from = l.start[k], to = l.start[k] + l.count[k];
            if (to > l.n)
                to = l.n;
            if (to > from)
                doubles += to - from;
        }
        l.size = 4 * l.n + 4 * doubles + l.filler;
    }
    return l;
}

void fio_pack_doubles(uint32_t* words, double* values, int count, int first, int second,
                      int direction, int swap)
{
    if (count <= 0)
        return;
    pack_runs((unsigned char*)words, values, count, runs_of(first, second), direction,
              direction ? 0 : swap);
}

namespace {

DoubleRuns runs_in(const FioCoordsLayout& l)
{
    return {{l.start[0], l.start[1]}, {l.count[0], l.count[1]}};
}

// Values from..to - 1 of the stored widths, from the bytes at p; returns
// the bytes after them.
const unsigned char* take_floats(const unsigned char* p, double* values, int from, int to, int swap)
{
    for (int i = from; i < to; ++i, p += 4) {
        uint32_t u;
        std::memcpy(&u, p, 4);
        if (swap)
            u = __builtin_bswap32(u);
        float f;
        std::memcpy(&f, &u, 4);
        values[i] = f;
    }
    return p;
}

const unsigned char* take_doubles(const unsigned char* p, double* values, int from, int to, int swap)
{
    if (!swap) {
        if (to > from)
            std::memcpy(values + from, p, 8 * (size_t)(to - from));
        return p + 8 * (to > from ? to - from : 0);
    }
    for (int i = from; i < to; ++i, p += 8) {
        uint64_t u;
        std::memcpy(&u, p, 8);
        u = __builtin_bswap64(u);
        std::memcpy(&values[i], &u, 8);
    }
    return p;
}

} // namespace

int32_t fio_coords_size(const EntityRecord* record)
{
    return fio_coords_layout(record).size;
}

void fio_unpack_coords(const FioCoordsLayout* l, const void* bytes, EntityRecord* record, int swap)
{
    const unsigned char* p = (const unsigned char*)bytes;
    double* v = record->reals;
    if (l->split) {
        p = take_floats(p, v, 0, l->floats, swap);
        take_doubles(p, v + l->d, 0, l->doubles, swap);
        if (l->n >= l->d)
            v[l->d - 1] = 0;   // the value the packing does not store
        return;
    }
    // The runs of doubles lie in order and apart (the width rule's own).
    int i = 0;
    for (int k = 0; k < 2; ++k) {
        int from = l->start[k], to = l->start[k] + l->count[k];
        if (to > l->n)
            to = l->n;
        if (l->count[k] <= 0 || from < i || to <= from)
            continue;
        p = take_floats(p, v, i, from, swap);
        p = take_doubles(p, v, from, to, swap);
        i = to;
    }
    take_floats(p, v, i, l->n, swap);
}

void fio_read_coords(void* scratch, EntityRecord* record, int fd, int swap)
{
    FioCoordsLayout l = fio_coords_layout(record);
    fio_read_block(fd, scratch, l.size);
    fio_unpack_coords(&l, scratch, record, swap);
}

void fio_write_coords(void* scratch, const EntityRecord* record, int fd)
{
    FioCoordsLayout l = fio_coords_layout(record);
    int n = l.n;
    unsigned char* bytes = (unsigned char*)scratch;
    double* reals = const_cast<double*>(record->reals);   // packing only reads them
    int size;
    if (l.split) {
        DoubleRuns none = {};
        DoubleRuns all = {{0, 0}, {l.doubles, 0}};
        size = pack_runs(bytes, reals, l.floats, none, 1, 0);
        size += pack_runs(bytes + size, reals + l.d, l.doubles, all, 1, 0);
    } else {
        size = pack_runs(bytes, reals, n, runs_in(l), 1, 0);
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
    // Where no element is overwritten before it is read, in the direction
    // asked, the copy is a plain move (a catalogue insert shifts megabytes).
    const uintptr_t d = (uintptr_t)dst, s = (uintptr_t)src;
    if (backward ? d >= s : d <= s) {
        std::memmove(dst, src, sizeof(T) * (size_t)count);
        return;
    }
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
