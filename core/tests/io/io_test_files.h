// Files of the reader and writer tests: real files in the test's own
// directory, opened the way the program opens them (CRT descriptors, no
// line-end translation).
#pragma once
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/sys_start.h"

inline std::string io_test_path(const char* name)
{
    const char* dir = getenv("QUORLIN_TEST_DIR");
    std::string path = dir && *dir ? dir : ".";
    return path + "/" + name;
}

inline void io_write_file(const char* name, const std::string& bytes)
{
    FILE* f = fopen(io_test_path(name).c_str(), "wb");
    if (!f)
        return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

inline std::string io_read_file(const char* name)
{
    std::string bytes;
    FILE* f = fopen(io_test_path(name).c_str(), "rb");
    if (!f)
        return bytes;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, got);
    fclose(f);
    return bytes;
}

inline int io_open_read(const char* name)
{
    return _open(io_test_path(name).c_str(), _O_RDONLY | _O_BINARY);
}

inline int io_open_write(const char* name)
{
    return _open(io_test_path(name).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                 _S_IREAD | _S_IWRITE);
}

// For death tests: the fatal exit logs its text to standard error, where the
// test matches it, and its error box is refused, so that the child ends with
// the exit code it chose instead of waiting for a person.
void io_prepare_fatal_exit();
