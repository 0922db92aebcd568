// The load the benchmarks ran under: their targets hold on a machine that
// others build on, so each run prints the host's load average beside its
// figures.  Under Wine the host's /proc is reached through drive Z:.
#pragma once
#include <windows.h>

#include <cstdio>

namespace bench {

// The host's 1, 5 and 15 minute load averages; false where the host does
// not give them.
inline bool load_average(double avg[3])
{
    FILE* f = std::fopen("Z:\\proc\\loadavg", "r");
    if (!f) return false;
    int got = std::fscanf(f, "%lf %lf %lf", &avg[0], &avg[1], &avg[2]);
    std::fclose(f);
    return got == 3;
}

// One line: the load average now and the processors this process may use.
inline void print_load(const char* when)
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    double avg[3];
    if (load_average(avg))
        std::printf("load average %s: %.2f %.2f %.2f (1, 5, 15 min) on %lu processors\n", when, avg[0], avg[1], avg[2],
                    (unsigned long)si.dwNumberOfProcessors);
    else
        std::printf("load average %s: not known, %lu processors\n", when, (unsigned long)si.dwNumberOfProcessors);
    std::fflush(stdout);
}

}  // namespace bench
