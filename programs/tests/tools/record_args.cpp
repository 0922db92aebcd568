// Test helper: a stand-in for a windowed program the main program starts
// (a web browser): it appends its arguments, one line a run with the words
// separated by "|", to "started.txt" in its working directory and ends.
// It is a windowed program, as a browser is, so that no console opens.
//
//   record_args ARGUMENT...
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    FILE* f = std::fopen("started.txt", "ab");
    if (!f) return 1;
    for (int i = 1; i < __argc; ++i) std::fprintf(f, "%s%s", i > 1 ? "|" : "", __argv[i]);
    std::fprintf(f, "\n");
    std::fclose(f);
    return 0;
}
