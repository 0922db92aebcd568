// The few Windows names of the file readers (temporary paths, deleting,
// moving and the size of a file), on the POSIX calls of the native fuzzing
// build.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Lets the file readers build without Windows: file calls go to POSIX, while drawing, clock, event
// and thread calls return fixed answers. Results are turned into the Windows form, nonzero for
// success and 0 for failure in the file calls. A temporary file takes its folder from GetTempPathA
// and its name from GetTempFileNameA. CreateDirectoryA leaves its error code where GetLastError
// finds it.
typedef unsigned long DWORD;
typedef int BOOL;
#define MAX_PATH 260
#define MOVEFILE_REPLACE_EXISTING 0x1
#define MOVEFILE_WRITE_THROUGH 0x8

struct FILETIME {
    DWORD dwLowDateTime, dwHighDateTime;
};
struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh, nFileSizeLow;
};
enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard };

// Nothing is drawn here: there is no batch of drawing calls to flush.
inline BOOL GdiFlush() { return 1; }
inline BOOL DeleteFileA(const char* name) { return unlink(name) == 0; }
inline BOOL MoveFileA(const char* from, const char* to) { return std::rename(from, to) == 0; }
// The flags can be ignored because rename replaces an existing file anyway.
inline BOOL MoveFileExA(const char* from, const char* to, DWORD) { return std::rename(from, to) == 0; }
// TMPDIR when set (tools/fuzz.sh gives each target a folder of its own).
inline DWORD GetTempPathA(DWORD size, char* out)
{
    const char* dir = std::getenv("TMPDIR");
    if (!dir || !*dir) dir = "/tmp";
    // The 2 is for the slash and the closing null: "/tmp" needs a size of at least 6. A folder
    // that does not fit gives 0 and leaves the buffer untouched.
    if (std::strlen(dir) + 2 > size) return 0;
    std::snprintf(out, size, "%s/", dir);
    return (DWORD)std::strlen(out);
}
inline BOOL GetFileAttributesExA(const char* name, GET_FILEEX_INFO_LEVELS, void* out)
{
    struct stat st;
    if (stat(name, &st) != 0) return 0;
    WIN32_FILE_ATTRIBUTE_DATA* d = (WIN32_FILE_ATTRIBUTE_DATA*)out;
    d->dwFileAttributes = 0;
    // The size is split into two 32-bit halves: 5368709120 bytes give a high part of 1 and a low
    // part of 1073741824.
    d->nFileSizeHigh = (DWORD)((unsigned long long)st.st_size >> 32);
    d->nFileSizeLow = (DWORD)(st.st_size & 0xFFFFFFFFu);
    // Counts in units of 100 ns, as FILETIME does, but from the POSIX epoch: 2 s and 500 ns become
    // 20000005. Such times can be compared with each other.
    unsigned long long t = (unsigned long long)st.st_mtim.tv_sec * 10000000ull + st.st_mtim.tv_nsec / 100;
    d->ftLastWriteTime = {(DWORD)(t & 0xFFFFFFFFu), (DWORD)(t >> 32)};
    return 1;
}
inline unsigned GetTempFileNameA(const char* dir, const char* prefix, unsigned, char* out)
{
    // The folder must end in a slash, as GetTempPathA returns it, and the buffer must hold
    // MAX_PATH bytes. At most three characters of the prefix are used. mkstemp replaces the X's
    // and creates the file, which stays behind empty and so keeps the name taken.
    std::snprintf(out, MAX_PATH, "%s%.3sXXXXXX", dir, prefix);
    int fd = mkstemp(out);
    if (fd < 0) return 0;
    close(fd);
    return 1;
}

// Drawing: the device calls do nothing; a reader's drawing is measured by
// the sanitizers, not looked at.
typedef void* HANDLE;
typedef void* HDC;
typedef void* HGDIOBJ;
typedef void* HPEN;
typedef void* HBITMAP;
typedef unsigned long COLORREF;
struct POINT {
    long x, y;
};
#define BLACK_PEN 7
#define NULL_BRUSH 5
#define PS_SOLID 0
#define SRCCOPY 0x00CC0020
// The address of a static gives a handle that is never null, so callers that test their handles go
// on drawing. Nothing is allocated, hence the delete calls have nothing to free.
inline HGDIOBJ standin_handle() { static int h; return &h; }
inline HGDIOBJ GetStockObject(int) { return standin_handle(); }
inline HGDIOBJ SelectObject(HDC, HGDIOBJ) { return standin_handle(); }
inline BOOL DeleteObject(HGDIOBJ) { return 1; }
inline HPEN CreatePen(int, int, COLORREF) { return standin_handle(); }
inline HDC CreateCompatibleDC(HDC) { return standin_handle(); }
inline BOOL DeleteDC(HDC) { return 1; }
inline HBITMAP CreateCompatibleBitmap(HDC, int, int) { return standin_handle(); }
inline BOOL BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) { return 1; }
inline BOOL MoveToEx(HDC, int, int, POINT*) { return 1; }
inline BOOL LineTo(HDC, int, int) { return 1; }
inline BOOL Ellipse(HDC, int, int, int, int) { return 1; }
inline int SetROP2(HDC, int) { return 1; }
inline DWORD GetTickCount() { return 0; }
typedef unsigned long long ULONGLONG;
inline ULONGLONG GetTickCount64() { return 0; }
inline void Sleep(DWORD) {}
inline DWORD GetCurrentProcessId() { return (DWORD)getpid(); }
// Folders and full paths, for the names of a run's own.
#define ERROR_ALREADY_EXISTS 183
// Returning a reference to a static in an inline function gives all source files one shared
// variable without a definition elsewhere.
inline DWORD& standin_last_error()
{
    static DWORD e;
    return e;
}
inline DWORD GetLastError() { return standin_last_error(); }
inline BOOL CreateDirectoryA(const char* name, void*)
{
    if (mkdir(name, 0700) == 0) return 1;
    // An existing folder gets a code of its own, so that a caller can tell it from a real failure.
    // Success leaves the earlier code standing.
    standin_last_error() = errno == EEXIST ? ERROR_ALREADY_EXISTS : 5;
    return 0;
}
inline DWORD GetFullPathNameA(const char* name, DWORD size, char* out, char**)
{
    char here[MAX_PATH];
    int n = name[0] == '/' ? std::snprintf(out, size, "%s", name)
            : getcwd(here, sizeof here) ? std::snprintf(out, size, "%s/%s", here, name)
                                        : -1;
    // snprintf counts without the closing null, so a count equal to the size already means a cut
    // name: "/tmp/a.cad" has 10 characters and needs a size of 11.
    return n < 0 || (DWORD)n >= size ? 0 : (DWORD)n;
}
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_READONLY 0x1
inline DWORD GetFileAttributesA(const char* name)
{
    struct stat st;
    if (stat(name, &st) != 0) return INVALID_FILE_ATTRIBUTES;
    // An ordinary file gives 0, which is a valid answer; only INVALID_FILE_ATTRIBUTES means that
    // stat failed.
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
}

// The flushing behind a long write: no thread is had here, so the last
// flush does it all.
typedef long LONG;
#define WINAPI
#define INFINITE 0xFFFFFFFFul
#define FALSE 0
typedef DWORD (*LPTHREAD_START_ROUTINE)(void*);
inline HANDLE CreateEventA(void*, BOOL, BOOL, const char*) { return nullptr; }
// The null handle tells the caller that no thread was started, and the start routine is never
// called.
inline HANDLE CreateThread(void*, unsigned long, LPTHREAD_START_ROUTINE, void*, DWORD, DWORD*) { return nullptr; }
inline BOOL SetEvent(HANDLE) { return 1; }
// Returns 0 at once, the answer for a signalled object, so a wait never hangs on an event nobody
// sets.
inline DWORD WaitForSingleObject(HANDLE, DWORD) { return 0; }
inline BOOL CloseHandle(HANDLE) { return 1; }
inline BOOL FlushFileBuffers(HANDLE) { return 1; }
// Returns the old value whether or not it stored. With *p at 0, a call with exchange 1 and
// comparand 0 stores 1 and returns 0; the same call again returns 1 and changes nothing. Plain
// reads and writes do here, since CreateThread starts no thread.
inline LONG InterlockedCompareExchange(volatile LONG* p, LONG exchange, LONG comparand)
{
    LONG old = *p;
    if (old == comparand) *p = exchange;
    return old;
}
inline LONG InterlockedExchange(volatile LONG* p, LONG value)
{
    LONG old = *p;
    *p = value;
    return old;
}
