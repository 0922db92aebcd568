// Foreign files through the converter programs: each conversion runs in a
// folder of its own, made by exclusive create under the system's temporary
// folder, where the converter writes its drawing (or block file) and its
// report.  Nothing beside the foreign file and no "err" of the working
// directory is written or deleted; the drawing is read from there, and the
// folder goes when the conversion ends.
#include <windows.h>

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_unique.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_paths.h"
#include "files/commands/file_cmds.h"
#include "files/dwb/dwb_convert.h"
#include "files/formats/dwb_file.h"
#include "ui/dlg.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

namespace {

enum { KINDS_SHOWN = 40 };

bool put_path(char* out, const std::string& s)
{
    if (s.size() >= FILE_CONV_PATH)
        return false;
    std::memcpy(out, s.c_str(), s.size() + 1);
    return true;
}

std::string full_path(const char* name)
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(name, sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? std::string(full) : std::string(name);
}

std::vector<std::string> report_lines(const FileConversion* c)
{
    std::vector<std::string> lines;
    FILE* f = c->report[0] ? std::fopen(c->report, "rb") : nullptr;
    if (!f)
        return lines;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        std::string s = line;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        if (!s.empty())
            lines.push_back(s);
    }
    std::fclose(f);
    return lines;
}

// A refusal's reason as the user reads it: the converter's line without
// the program's name and the file's path in front of it.
std::string reason_of(std::string line, const std::string& input)
{
    for (const char* program : {"dxfin: ", "igesin: "})
        if (line.compare(0, std::strlen(program), program) == 0) {
            line = line.substr(std::strlen(program));
            break;
        }
    std::string path = input + ": ";
    if (line.size() > path.size() && _strnicmp(line.c_str(), path.c_str(), path.size()) == 0)
        line = line.substr(path.size());
    return line;
}

} // namespace

std::string file_base_name(const char* name)
{
    std::string s = name;
    size_t sep = s.find_last_of("\\/:");
    if (sep != std::string::npos)
        s = s.substr(sep + 1);
    size_t dot = s.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? s : s.substr(0, dot);
}

int file_conversion_begin(FileConversion* c)
{
    *c = FileConversion{};
    // The folder is made, not found: a name that exists already is passed
    // over, so the folder and all that is in it belong to this conversion.
    char head[FILE_UNIQUE_PATH];
    file_unique_temp_folder(head, sizeof head);
    std::strncat(head, "qcv", sizeof head - std::strlen(head) - 1);
    char dir[FILE_UNIQUE_PATH];
    if (!file_unique_make(head, "", FILE_UNIQUE_FOLDER, dir, sizeof dir, nullptr))
        return 0;
    if (put_path(c->dir, dir) && put_path(c->report, std::string(dir) + "\\err"))
        return 1;
    RemoveDirectoryA(dir);
    *c = FileConversion{};
    return 0;
}

void file_conversion_end(FileConversion* c)
{
    if (c->dir[0]) {
        WIN32_FIND_DATAA d;
        std::string dir = c->dir;
        HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &d);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA((dir + "\\" + d.cFileName).c_str());
            } while (FindNextFileA(h, &d));
            FindClose(h);
        }
        RemoveDirectoryA(c->dir);
    }
    *c = FileConversion{};
}

int file_convert_foreign(int kind, int block, const char* name, FileConversion* c)
{
    bool dxf = kind == 3;
    char program[100];
    sys_program_path(dxf ? "dxfin" : "igesin", program);
    if (!file_conversion_begin(c)) {
        dlg_message(msg_text(dxf ? MSG(1334) : MSG(3438)), 0);
        return 0;
    }
    std::string input = full_path(name);
    std::string output = std::string(c->dir) + "\\" + file_base_name(name) + (block ? ".bkb" : ".dwb");
    if (!put_path(c->input, input) || !put_path(c->output, output)) {
        dlg_message(msg_text(dxf ? MSG(1334) : MSG(3438)), 0);
        file_conversion_end(c);
        return 0;
    }
    scr_prompt_clear();
    prompt_print(msg_text(dxf ? MSG(1331) : MSG(3436)));
    scr_prompt_cursor_off();
    std::fflush(nullptr);
    const char* dxf_args[] = {program, "-o", c->output, "-e", c->report, "-s", c->input, nullptr};
    const char* block_args[] = {program, "-o", c->output, "-e", c->report, "-bc", "-s", c->input, nullptr};
    const char* iges_args[] = {program, "-o", c->output, "-e", c->report, c->input, nullptr};
    int code = file_run_program(program, block ? block_args : dxf ? dxf_args : iges_args);
    scr_prompt_clear();
    if (code == -1) {
        dlg_message(msg_text(block ? MSG(1332) : dxf ? MSG(1330) : MSG(3437)), 0);
        file_conversion_end(c);
        return 0;
    }
    // The folder is new: whatever drawing lies there, this run wrote it.
    bool sound = _access(c->output, 0) == 0 &&
                 (block ? file_binary_form(c->output) == 1 : dwb_file_check(c->output, -1, 1) == 1);
    if (!sound) {
        std::vector<std::string> lines = report_lines(c);
        if (lines.empty()) {
            dlg_message(msg_text(dxf ? MSG(1334) : MSG(3438)), 0);
        } else {
            char text[1400];
            msg_format(text, sizeof text, dxf ? MSG(7632) : MSG(7633), "s", reason_of(lines[0], input).c_str());
            std::fprintf(stderr, "%s\n", text);
            std::fflush(stderr);
            dlg_message(text, 0);
        }
        file_conversion_end(c);
        return 0;
    }
    return 1;
}

void file_conversion_report(const FileConversion* c, const char* name)
{
    std::vector<std::string> lines = report_lines(c);
    if (lines.empty())
        return;
    std::vector<std::string> shown;
    for (const std::string& line : lines) {
        // "N KIND not converted": the count and the kind in the user's words;
        // any other line of the report as the converter wrote it.
        long count = 0;
        int used = 0;
        static const char tail[] = " not converted";
        size_t t = line.size() > sizeof tail - 1 ? line.size() - (sizeof tail - 1) : 0;
        if (std::sscanf(line.c_str(), "%ld %n", &count, &used) == 1 && used > 0 && t > (size_t)used &&
            line.compare(t, std::string::npos, tail) == 0) {
            char text[300];
            msg_format(text, sizeof text, MSG(7631), "ds", (int)count, line.substr(used, t - used).c_str());
            shown.push_back(text);
        } else {
            shown.push_back(reason_of(line, c->input));
        }
        if ((int)shown.size() == KINDS_SHOWN)
            break;
    }
    char head[600];
    msg_format(head, sizeof head, MSG(7630), "s", name);
    std::vector<const char*> texts;
    for (const std::string& s : shown)
        texts.push_back(s.c_str());
    // The log keeps what was left out after the box is gone.
    std::fprintf(stderr, "%s\n", head);
    for (const std::string& s : shown)
        std::fprintf(stderr, "  %s\n", s.c_str());
    std::fflush(stderr);
    int rows = (int)texts.size() < 10 ? (int)texts.size() : 10;
    dlg_message_list_titled(msg_text(MSG(7634)), head, texts.data(), 60, rows, (int)texts.size());
}
