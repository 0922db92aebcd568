// The size rows of the part-program suite (size_rows.txt) and the list of
// part programs the build makes (programs.txt in the build tree), read by
// the suite's test and its benchmark.
//
// A row is one line: the program's name, its values in index order, then
// "|" and its codes: one group per selection string, separated by "/",
// each a list of codes and ranges ("0-3", "0,2").  Lines starting with "#"
// and empty lines are comments.
#pragma once

#include "partprog/harness/pph_harness.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct PpsRow {
    std::string program;
    int line = 0;
    std::vector<double> values;
    std::vector<std::vector<int32_t>> codes;  // per selection string, the codes to run
};

inline std::string pps_env(const char* name)
{
    const char* v = getenv(name);
    return v ? v : ".";
}

// "0-3,5" into its codes; false on anything else.
inline bool pps_parse_codes(const std::string& group, std::vector<int32_t>* out)
{
    std::stringstream ss(group);
    std::string item;
    while (std::getline(ss, item, ',')) {
        size_t dash = item.find('-');
        char* end = nullptr;
        long a = strtol(item.c_str(), &end, 10);
        if (end == item.c_str()) return false;
        long b = a;
        if (dash != std::string::npos) {
            b = strtol(item.c_str() + dash + 1, &end, 10);
            if (b < a) return false;
        }
        if (*end != 0 && *end != ' ') return false;
        for (long c = a; c <= b; c++) out->push_back((int32_t)c);
    }
    return !out->empty();
}

// The rows of the text; *bad gets the first line that is not a row.
inline std::vector<PpsRow> pps_parse_rows(const std::string& text, std::string* bad)
{
    std::vector<PpsRow> rows;
    std::stringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        n++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        PpsRow row;
        row.line = n;
        size_t bar = line.find('|');
        std::stringstream head(line.substr(0, bar));
        head >> row.program;
        std::string v;
        bool ok = bar != std::string::npos;
        while (ok && head >> v) {
            char* end = nullptr;
            row.values.push_back(strtod(v.c_str(), &end));
            ok = *end == 0;
        }
        if (ok) {
            std::stringstream tail(line.substr(bar + 1));
            std::string group;
            while (ok && std::getline(tail, group, '/')) {
                std::string g;
                for (char ch : group)
                    if (ch != ' ' && ch != '\t') g += ch;
                std::vector<int32_t> codes;
                ok = pps_parse_codes(g, &codes);
                row.codes.push_back(codes);
            }
            ok = ok && !row.codes.empty();
        }
        if (!ok) {
            if (bad && bad->empty()) *bad = "line " + std::to_string(n) + ": " + line;
            continue;
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<PpsRow> pps_read_rows(std::string* bad)
{
    std::vector<uint8_t> b;
    std::string path = pps_env("QUORLIN_SOURCE_DIR") + "/partprog/suite/size_rows.txt";
    if (!pph_read_file(path, &b)) {
        *bad = "cannot read " + path;
        return {};
    }
    return pps_parse_rows(std::string(b.begin(), b.end()), bad);
}

// The programs the build makes: name -> Windows path of the .exe.
inline std::map<std::string, std::string> pps_built_programs()
{
    std::map<std::string, std::string> progs;
    std::vector<uint8_t> b;
    if (!pph_read_file(pps_env("QUORLIN_BINARY_DIR") + "/partprog/suite/programs.txt", &b)) return progs;
    std::stringstream ss(std::string(b.begin(), b.end()));
    std::string name, path;
    while (ss >> name >> path) progs[name] = path[0] == '/' ? "Z:" + path : path;
    return progs;
}

// Every combination of the row's codes, the first group varying slowest;
// with skip_first, the first selection string takes only its first code.
inline std::vector<std::vector<int32_t>> pps_code_combinations(const PpsRow& row, bool skip_first)
{
    std::vector<std::vector<int32_t>> out = {{}};
    for (size_t g = 0; g < row.codes.size(); g++) {
        std::vector<int32_t> group = row.codes[g];
        if (g == 0 && skip_first) group.resize(1);
        std::vector<std::vector<int32_t>> next;
        for (const std::vector<int32_t>& prefix : out)
            for (int32_t c : group) {
                std::vector<int32_t> v = prefix;
                v.push_back(c);
                next.push_back(v);
            }
        out = next;
    }
    return out;
}
