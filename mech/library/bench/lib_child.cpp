// Small stand-in part programs of the part command's tests and benchmark,
// one source built three ways (LIB_CHILD_KIND): 0 ends at once, 1 never
// ends, 2 copies "tmp1.fixture" (the file LIB_CHILD_FIXTURE names, when
// set) to "tmp1.fbw" when "tmp0.fbw" is there, as a part program answers
// its input.
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
#if LIB_CHILD_KIND == 1
    for (;;) Sleep(1000);
#elif LIB_CHILD_KIND == 2
    FILE* in = fopen("tmp0.fbw", "rb");
    if (!in) return 0;
    fclose(in);
    char fixture[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("LIB_CHILD_FIXTURE", fixture, sizeof fixture);
    CopyFileA(n > 0 && n < sizeof fixture ? fixture : "tmp1.fixture", "tmp1.fbw", FALSE);
#endif
    return 0;
}
