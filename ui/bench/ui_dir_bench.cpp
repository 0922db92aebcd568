// Time of one listing of the file selection dialog over a large directory:
// the files are made in a scratch directory of the working directory, then
// listed several times; prints the milliseconds per listing.
//
//     ui_dir_bench [files [listings]]     (default 20000 5)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/dlg_std.h"

int main(int argc, char** argv)
{
    int files = argc > 1 ? atoi(argv[1]) : 20000;
    int runs = argc > 2 ? atoi(argv[2]) : 5;
    if (files < 1 || runs < 1) return 2;
    std::string dir = "ui_dir_bench_files";
    CreateDirectoryA(dir.c_str(), nullptr);
    // Names in a scrambled order, so that the listing's order is not the sort.
    for (int i = 0; i < files; i++) {
        char name[64];
        snprintf(name, sizeof name, "%s\\f%08u.dwb", dir.c_str(), (unsigned)((i * 7919u) % 1000003u));
        HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return 1;
        CloseHandle(h);
    }
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    int listed = 0;
    QueryPerformanceCounter(&t0);
    for (int r = 0; r < runs; r++) {
        char *dirs, *names;
        int nd, nf;
        if (dlg_file_list_dir(dir.c_str(), "*.dwb", &dirs, &names, &nd, &nf, 1) != 1) return 1;
        listed = nf;
        free(dirs);
        free(names);
    }
    QueryPerformanceCounter(&t1);
    double ms = (double)(t1.QuadPart - t0.QuadPart) * 1000.0 / freq.QuadPart / runs;
    printf("%d files: %.1f ms per listing\n", listed, ms);
    return listed == files ? 0 : 1;
}
