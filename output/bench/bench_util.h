// What the output benchmarks share: a clock in seconds and file sizes.
#pragma once
#include <windows.h>

#include <cstdio>

inline double bench_now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart / (double)f.QuadPart;
}

inline long bench_file_size(const char* name)
{
    FILE* f = fopen(name, "rb");
    if (!f) return -1;
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fclose(f);
    return n;
}
