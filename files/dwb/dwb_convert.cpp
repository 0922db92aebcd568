#include "files/dwb/dwb_convert.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_process.h"
#include "core/util_pack.h"
#include "files/dwb/dwb_layout.h"

void (*file_convert_notice)(int message);

namespace {

enum { MSG_CONVERTING = MSG(536), MSG_CONVERT_FAILED = MSG(172) };

// First four bytes of the file, read directly; false when it has fewer.
bool first_word(const char* name, uint32_t* word)
{
    int fd = _open(name, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return false;
    bool ok = _read(fd, word, 4) == 4;
    _close(fd);
    return ok;
}

// One argument in the quoting that the child's command-line splitting
// undoes: blanks and tabs inside quotes, backslashes doubled only before a
// quote, quotes escaped.
void append_quoted(std::string* line, const char* arg)
{
    std::string a = arg;
    if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
        *line += a;
        return;
    }
    *line += '"';
    size_t slashes = 0;
    for (char c : a) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        if (c == '"') {
            line->append(2 * slashes + 1, '\\');
        } else {
            line->append(slashes, '\\');
        }
        slashes = 0;
        *line += c;
    }
    line->append(2 * slashes, '\\');
    *line += '"';
}

} // namespace

int file_search_path(const char* program, std::string* found)
{
    char path[8192];
    DWORD n = GetEnvironmentVariableA("PATH", path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return 0;
    std::string name = program;
    if (name.size() < 4 || _stricmp(name.c_str() + name.size() - 4, ".exe") != 0)
        name += ".exe";
    for (const char* at = path; *at;) {
        const char* end = std::strchr(at, ';');
        std::string dir = end ? std::string(at, end) : std::string(at);
        at = end ? end + 1 : at + dir.size();
        // Entries that name the current directory are passed over.
        if (dir.empty() || dir == "." || dir == ".\\")
            continue;
        std::string full = dir + (dir.back() == '\\' || dir.back() == '/' ? "" : "\\") + name;
        DWORD a = GetFileAttributesA(full.c_str());
        if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) {
            *found = full;
            return 1;
        }
    }
    return 0;
}

int file_run_program(const char* program, const char* const* argv)
{
    // The converters are the installation's own, named by their full path:
    // a bare name (a converter the installation lacks) starts nothing.
    if (!program || !std::strpbrk(program, "\\/:"))
        return -1;
    return file_start_program(program, argv, 1);
}

int file_start_program(const char* program, const char* const* argv, int wait)
{
    std::string line;
    for (int i = 0; argv[i]; ++i) {
        if (i)
            line += ' ';
        append_quoted(&line, argv[i]);
    }
    // The program is named exactly; only a bare name without a directory is
    // looked up, in the directories of the search path alone: a program of
    // that name lying in the current directory is never started.
    std::string found;
    const char* image = program;
    if (!std::strchr(program, '\\') && !std::strchr(program, '/') && !std::strchr(program, ':')) {
        if (!file_search_path(program, &found))
            return -1;
        image = found.c_str();
    }
    // A converter the program waits for runs without a console window of its
    // own: such a window would take the keyboard, and Esc pressed to stop a
    // run of conversions would never reach the program.
    DWORD how = wait ? CREATE_NO_WINDOW : 0;
    HANDLE process;
    if (!sys_start_process(image, line.data(), how, 0, &process))
        return -1;
    DWORD code = 0;
    if (wait) {
        WaitForSingleObject(process, INFINITE);
        GetExitCodeProcess(process, &code);
    }
    CloseHandle(process);
    return (int)code;
}

int file_convert_old(int quiet, int kind, const char* name)
{
    if (kind != 1)
        return 1;
    uint32_t word = 0;
    if (first_word(name, &word)) {
        if (word == (uint32_t)DWB_MAGIC || util_swap32(&word) == (uint32_t)DWB_MAGIC)
            return 1;
    }
    char program[100];
    sys_program_path("cdr", program);
    if (!quiet && file_convert_notice)
        file_convert_notice(MSG_CONVERTING);
    std::fflush(nullptr);
    const char* argv[] = {program, name, "-nc", nullptr};
    file_run_program(program, argv);
    if (first_word(name, &word) && word == (uint32_t)DWB_MAGIC)
        return 1;
    if (!quiet && file_convert_notice)
        file_convert_notice(MSG_CONVERT_FAILED);
    return -1;
}
