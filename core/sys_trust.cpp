/*
 * Decides whether a command line found in a configuration file may run. A file in one of the
 * program's own configuration folders passes by its place, and a byte-for-byte copy of a shipped
 * file passes by its content. For the rest the user's answer counts, asked through a hook and kept
 * in memory under a key of path and line. Accepting a line stores a yes without asking, and
 * forgetting empties the store, so the next check asks again.
 */
#include "core/sys_trust.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"

int (*sys_command_ask)(const char* path, const char* line);

namespace {

struct Answer {
    std::string key;
    // 1 runs the line, 0 refuses it; refusals are remembered too.
    int run;
};
std::vector<Answer> answers;

// The folder of path as a full path without its last separator, in lower
// case for comparing ("" when path is empty).
std::string folder_of(const char* path, bool is_folder)
{
    if (!path || !path[0]) return "";
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    // A result that does not fit makes GetFullPathNameA return the size needed, so n reaches
    // sizeof full and the path is used as given.
    std::string s = n > 0 && n < sizeof full ? full : path;
    for (char& c : s)
        c = c == '/' ? '\\' : (char)tolower((unsigned char)c);
    if (!is_folder) {
        size_t cut = s.find_last_of('\\');
        s = cut == std::string::npos ? "" : s.substr(0, cut);
    }
    while (s.size() > 3 && s.back() == '\\') s.pop_back();
    return s;
}

bool read_all(const char* path, std::string* out)
{
    FILE* f = path[0] ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
    // A read error also ends the loop above; out may then hold part of the file, so callers must
    // heed the result.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool is_absolute(const char* p)
{
    return p[0] == '\\' || p[0] == '/' || (p[0] && p[1] == ':');
}

// Line 41 of the installation's own "paths.con", expanded; empty when the
// installation gives none or names one relative to the working folder.
std::string installation_config_dir()
{
    if (!sys_lib_dir[0]) return "";
    std::string text;
    if (!read_all((std::string(sys_lib_dir) + "paths.con").c_str(), &text)) return "";
    int value_line = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t") == std::string::npos) continue;
        if (++value_line < 41) continue;
        char dir[SYS_DIR_SIZE];
        std::snprintf(dir, sizeof dir, "%s", line.c_str());
        if (con_expand_path(dir, 1) != 0 || !is_absolute(dir)) return "";
        return dir;
    }
    return "";
}

std::string key_of(const char* path, const char* line)
{
    char full[MAX_PATH];
    DWORD n = path[0] ? GetFullPathNameA(path, sizeof full, full, nullptr) : 0;
    std::string key = n > 0 && n < sizeof full ? full : path;
    for (char& c : key) c = (char)tolower((unsigned char)c);
    // The path is compared without case, the command line exactly: "Del x" and "del x" need
    // separate answers.
    return key + '\n' + line;
}

// The file is the installation's own copy: what lib\cfg ships under its name.
bool shipped_copy(const char* path)
{
    if (!sys_lib_dir[0]) return false;
    const char* base = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    std::string shipped = std::string(sys_lib_dir) + con_cfg_subdir + "\\" + base;
    std::string a, b;
    return read_all(path, &a) && read_all(shipped.c_str(), &b) && a == b;
}

} // namespace

int sys_config_is_own(const char* path)
{
    std::string folder = folder_of(path, false);
    if (folder.empty()) return 0;
    if (sys_lib_dir[0]) {
        std::string lib = folder_of(sys_lib_dir, true);
        std::string cfg = folder_of((std::string(sys_lib_dir) + con_cfg_subdir).c_str(), true);
        if (folder == lib || folder == cfg) return 1;
    }
    // A directory from the command line replaces the installation's; the two are never both
    // accepted.
    std::string own = sys_conf_path[0] ? std::string(sys_conf_path) : installation_config_dir();
    return !own.empty() && folder == folder_of(own.c_str(), true);
}

int sys_command_allowed(const char* path, const char* line)
{
    if (!path || !path[0] || !line || !line[0]) return 1;
    if (sys_config_is_own(path) || shipped_copy(path)) return 1;
    std::string key = key_of(path, line);
    for (const Answer& a : answers)
        if (a.key == key) return a.run;
    int run = 0;
    if (sys_command_ask) {
        run = sys_command_ask(path, line) ? 1 : 0;
    } else {
        // With no hook set the line is refused; as that answer is stored below, it is logged once,
        // not at each check.
        msg_log(MSG(8003), "ss", path, line);
    }
    answers.push_back({key, run});
    return run;
}

void sys_command_accept(const char* path, const char* line)
{
    if (!path || !line) return;
    std::string key = key_of(path, line);
    for (Answer& a : answers)
        if (a.key == key) {
            // Changed in place, because the lookup stops at the first match and would never reach
            // a second entry behind an earlier refusal.
            a.run = 1;
            return;
        }
    answers.push_back({key, 1});
}

void sys_command_forget() { answers.clear(); }
