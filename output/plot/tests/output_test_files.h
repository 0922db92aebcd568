// What the plot and print tests share: the messages the output code said,
// and whole files written and read back.
#pragma once
#include <fstream>
#include <io.h>
#include <sstream>
#include <string>
#include <vector>

namespace output_test {

inline std::vector<std::string>& said()
{
    static std::vector<std::string> v;
    return v;
}

inline std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void put_file(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

inline bool exists(const std::string& path) { return _access(path.c_str(), 0) == 0; }

inline int count_of(const std::string& s, const std::string& what)
{
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
    return n;
}

}   // namespace output_test
