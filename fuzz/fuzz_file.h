// The input of a fuzz target as a file: the readers take file names.  Each
// process writes its inputs to a file of its own, in TMPDIR when set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

inline const char* fuzz_input_file(const uint8_t* data, size_t size, const char* suffix = ".bin")
{
    static std::string name;
    const char* dir = std::getenv("TMPDIR");
    name = std::string(dir && *dir ? dir : "/tmp") + "/fuzz-input-" + std::to_string((long)getpid()) + suffix;
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return nullptr;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return name.c_str();
}

// A working folder of the process's own (in TMPDIR when set), made and
// entered: for the readers that take a fixed name in the working folder.
inline int fuzz_enter_folder(const char* prefix)
{
    const char* dir = std::getenv("TMPDIR");
    static std::string name;
    name = std::string(dir && *dir ? dir : "/tmp") + "/" + prefix + std::to_string((long)getpid());
    mkdir(name.c_str(), 0700);
    return chdir(name.c_str());
}
