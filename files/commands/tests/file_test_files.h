// Small file helpers of the file command tests: an environment value (the
// current directory when unset), a file's bytes, a file written whole.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace file_test {

inline std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : ".";
}

inline std::string bytes_of(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void put(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

} // namespace file_test
