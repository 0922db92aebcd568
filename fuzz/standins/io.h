// The low-level file calls of the Windows run-time library, as the readers
// use them, on the POSIX calls of the native fuzzing build.
#pragma once
#include <fcntl.h>
#include <stdint.h>
#include <sys/stat.h>
#include <unistd.h>

// Maps the run-time library's underscored file calls onto their POSIX counterparts, so that the
// readers compile unchanged. Descriptors, flags and return values pass straight through, with -1
// for a failure.
#define _O_RDONLY O_RDONLY
#define _O_WRONLY O_WRONLY
#define _O_RDWR O_RDWR
#define _O_CREAT O_CREAT
#define _O_TRUNC O_TRUNC
#define _O_APPEND O_APPEND
#define _O_EXCL O_EXCL
// POSIX has no text mode: or-ing in 0 changes nothing, and line ends are never translated.
#define _O_BINARY 0
#define _O_TEXT 0
#define _S_IREAD S_IRUSR
#define _S_IWRITE S_IWUSR

inline int _open(const char* name, int flags, int mode = 0666) { return open(name, flags, mode); }
inline int _read(int fd, void* buf, unsigned n) { return (int)read(fd, buf, n); }
inline int _write(int fd, const void* buf, unsigned n) { return (int)write(fd, buf, n); }
inline int _close(int fd) { return close(fd); }
inline long long _lseeki64(int fd, long long at, int whence) { return lseek(fd, at, whence); }
inline long _lseek(int fd, long at, int whence) { return (long)lseek(fd, at, whence); }
inline int _unlink(const char* name) { return unlink(name); }
inline int _access(const char* name, int mode) { return access(name, mode); }
// Takes the size from fstat, so the file position does not move.
inline long _filelength(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 ? (long)st.st_size : -1L;
}
inline long long _filelengthi64(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 ? (long long)st.st_size : -1LL;
}
inline int _commit(int fd) { return fsync(fd); }
// A seek by 0 from the current position reports the offset without changing it.
inline long long _telli64(int fd) { return lseek(fd, 0, SEEK_CUR); }
inline intptr_t _get_osfhandle(int fd) { return fd; }
