// Drawing files built byte by byte for the reader tests, in either byte
// order, independently of the program's own writer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct DwbBuilder {
    bool big = false;
    std::vector<uint8_t> bytes;

    // One value of n bytes in the file's byte order.
    void raw(const void* p, int n)
    {
        const uint8_t* q = (const uint8_t*)p;
        for (int i = 0; i < n; ++i)
            bytes.push_back(big ? q[n - 1 - i] : q[i]);
    }
    void i16(int v) { int16_t s = (int16_t)v; raw(&s, 2); }
    void i32(int32_t v) { raw(&v, 4); }
    void f32(double v) { float f = (float)v; raw(&f, 4); }
    void f64(double v) { raw(&v, 8); }
    void text(const char* t, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            bytes.push_back((uint8_t)t[i]);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

struct TestDrawing {
    int16_t header[35] = {0, 0, 0, 1};   // one level record
    double values[35] = {};
    double zoom[4] = {0, 0, 100, 50};
    double window[4] = {-50, -25, 150, 75};
};

// Magic, header, values, construction lines (counts from the header), the
// level records and the view settings.
inline void put_drawing_head(DwbBuilder* b, const TestDrawing& d)
{
    b->i32(100146);
    for (int16_t h : d.header)
        b->i16(h);
    for (double v : d.values)
        b->f32(v);
    for (int k : {18, 19, 22, 23})
        for (int i = 0; i < d.header[k]; ++i)
            b->f64(i * 10.0);
    for (int i = 0; i < d.header[3]; ++i) {
        char name[20] = {};
        std::snprintf(name, sizeof name, "%d", i);
        b->text(name, 20);
        b->i16(1);
        b->i16(1);
        b->i16(i);
    }
    for (double z : d.zoom)
        b->f32(z);
    for (int i = 0; i < 32 + 8; ++i)
        b->f32(0);
    for (double w : d.window)
        b->f32(w);
    for (int i = 4; i < 32; ++i)
        b->f32(0);
}

// One chunk.  Reals: doubles for arcs, blocks, groups and lines with
// ints[1] != 1, float32 otherwise (dimensions are not built here).
inline void put_chunk(DwbBuilder* b, int type, const std::vector<int>& ints, const std::string& text,
                      const std::vector<double>& reals, const std::vector<int>& links = {})
{
    b->i16(type);
    b->i16(3);                      // colour
    b->i16(1);                      // line type
    b->i16(0);                      // level
    b->i16(0);                      // flags
    b->i16((int)ints.size());
    b->i16((int)text.size());
    b->i16((int)reals.size());
    b->i16((int)links.size());
    for (int v : ints)
        b->i16(v);
    b->text(text.data(), text.size());
    int t = type & 0x7F;
    bool doubles = t == 3 || t == 11 || t == 12 || (t == 2 && (ints.size() < 2 || ints[1] != 1));
    for (double r : reals)
        doubles ? b->f64(r) : b->f32(r);
    for (int v : links)
        b->i16(v);
}

inline void put_end_chunk(DwbBuilder* b)
{
    for (int i = 0; i < 9; ++i)
        b->i16(0);
}

inline void write_file(const char* name, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(name, "wb");
    if (!f)
        return;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
