/*
 * Creates files and folders under names not yet in use, letting the create call itself decide
 * whether a name is free. file_unique_make tries numbered names until one is new,
 * file_unique_claim tries a single given name, and both open files through create_new.
 * file_unique_temp_folder only builds a path.
 */
#include "core/file_unique.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/sys_start.h"

namespace {

unsigned serial;

int file_mode() { return sys_file_mode ? sys_file_mode : (_S_IREAD | _S_IWRITE); }

// Opens name by exclusive create: the descriptor, or -1 with errno.
int create_new(const char* name)
{
    return _open(name, _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, file_mode());
}

} // namespace

int file_unique_make(const char* head, const char* tail, int kind, char* out, unsigned size, int* fd)
{
    if (fd) *fd = -1;
    unsigned long pid = GetCurrentProcessId();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Process 4660 with serial at 10 gives "1234_a" between head and tail; serial moves on
        // with each try, so a retry uses a new name.
        int len = std::snprintf(out, size, "%s%lx_%x%s", head, pid, ++serial, tail);
        if (len <= 0 || (unsigned)len >= size) break;
        if (kind == FILE_UNIQUE_FOLDER) {
            if (CreateDirectoryA(out, nullptr)) return 1;
            if (GetLastError() != ERROR_ALREADY_EXISTS) break;
            continue;
        }
        int h = create_new(out);
        if (h >= 0) {
            if (fd) *fd = h;
            else _close(h);
            return 1;
        }
        if (errno != EEXIST) break;
    }
    if (size) out[0] = 0;
    return 0;
}

void file_unique_temp_folder(char* out, unsigned size)
{
    char temp[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof temp, temp);
    // The 2 covers the separator that may be added and the closing zero.
    if (n == 0 || n >= sizeof temp || n + 2 > size) {
        std::snprintf(out, size, ".\\");
        return;
    }
    std::snprintf(out, size, "%s%s", temp, temp[n - 1] == '\\' || temp[n - 1] == '/' ? "" : "\\");
}

int file_unique_claim(const char* name, int* fd)
{
    if (fd) *fd = -1;
    int h = create_new(name);
    if (h < 0) return 0;
    if (fd) *fd = h;
    else _close(h);
    return 1;
}
