// The clock of the annotation benchmarks: milliseconds from the
// performance counter.
#pragma once
#include <windows.h>

inline double now_ms()
{
    static LARGE_INTEGER f = {};
    if (!f.QuadPart) QueryPerformanceFrequency(&f);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * (double)t.QuadPart / (double)f.QuadPart;
}
