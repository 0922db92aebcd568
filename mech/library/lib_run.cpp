/*
 * Turns a library's part into drawing geometry by way of an outside program. lib_run_part settles
 * which library to read and loops over reading, dialog and request; lib_run_request writes the
 * request file, launches the program and has its result inserted. The two programs talk through
 * files alone. Control also runs through globals: sys_go_on and inp_back decide whether the dialog
 * opens again, and lib_result_path is pointed at the result before the insertion.
 */
#include "mech/library/lib_run.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/attributes/attr_form.h"
#include "command/panel_menu.h"
#include "core/con_reader.h"
#include "core/file_unique.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_process.h"
#include "core/sys_start.h"
#include "core/util_fname.h"
#include "core/util_text.h"
#include "mech/library/lib_dialog.h"
#include "mech/library/lib_file.h"
#include "mech/library/lib_insert.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

unsigned lib_part_timeout_ms = 10000;

namespace {

const char kTmp0[] = "tmp0.fbw";
const char kTmp1[] = "tmp1.fbw";
enum { PATH_SIZE = 260 };

void show(const char* text) { dlg_message(text, 0); }

void show_number(int msg, int value)
{
    char text[LIB_MSG_SIZE];
    msg_format(text, sizeof text, msg, "d*", value);
    show(text);
}

void show_text(int msg, const char* value)
{
    char text[LIB_MSG_SIZE];
    msg_format(text, sizeof text, msg, "s*", value);
    show(text);
}

}  // namespace

// On a refusal out is left empty, so size must be at least 1. Directory and name are joined with
// nothing between them, so sys_part_dir has to end in a separator: "c:\parts\" and "gear" give
// "c:\parts\gear.exe".
int lib_program_path(const char* name, char* out, int size)
{
    out[0] = 0;
    if (!name[0] || strpbrk(name, "\\/:") || strstr(name, "..")) return 0;
    char path[PATH_SIZE];
    int n = snprintf(path, sizeof path, "%s%s", sys_part_dir, name);
    if (n < 0 || n >= (int)sizeof path) return 0;
    util_norm_path(path);
    size_t len = strlen(path);
    if (!(len > 4 && strcmp(path + len - 4, ".exe") == 0)) {
        // Four more characters and the closing NUL must fit: a length of 255 just fills the 260
        // bytes, 256 is refused.
        if (len + 4 >= sizeof path) return 0;
        strcat(path, ".exe");
    }
    if ((int)strlen(path) >= size) return 0;
    strcpy(out, path);
    return 1;
}

int lib_start_program(const char* program, const char* folder)
{
    // The command line is the program's path alone, quoted so that blanks
    // in it name no other program.
    char line[PATH_SIZE + 3];
    snprintf(line, sizeof line, "\"%s\"", program);
    // A start that Wine lost is tried again (see sys_start_process):
    // "tmp0.fbw" is then still unread and no "tmp1.fbw" written.
    HANDLE process;
    if (!sys_start_process(program, line, 0, 0, &process, folder)) return -1;
    int result = 0;
    // A wait that fails counts as a timeout too. The exit code is not read, so 0 says that the
    // program ended, not that it succeeded.
    if (WaitForSingleObject(process, lib_part_timeout_ms) != WAIT_OBJECT_0) {
        TerminateProcess(process, 1);
        // TerminateProcess returns before the process is gone; this wait gives it time to release
        // its files, which lib_run_request deletes next.
        WaitForSingleObject(process, 5000);
        result = -2;
    }
    CloseHandle(process);
    return result;
}

void lib_run_request(const PartLibrary* lib, const uint8_t* tmp0, int size, AttributeForm* form)
{
    // The part program reads and writes its files by their fixed names in
    // its working directory: a folder of this pass's own.
    char head[FILE_UNIQUE_PATH], folder[FILE_UNIQUE_PATH];
    file_unique_temp_folder(head, sizeof head);
    strncat(head, "qpp", sizeof head - strlen(head) - 1);
    bool made = file_unique_make(head, "", FILE_UNIQUE_FOLDER, folder, sizeof folder, nullptr);
    // The output path takes the folder's length plus 10: a backslash, eight characters and the
    // NUL. A folder without that room is given up while it is still empty.
    if (made && strlen(folder) + sizeof kTmp1 + 1 >= sizeof lib_result_path) {
        RemoveDirectoryA(folder);
        made = false;
    }
    char input[FILE_UNIQUE_PATH] = "", output[sizeof lib_result_path] = "", pending[FILE_UNIQUE_PATH] = "";
    if (made) {
        snprintf(input, sizeof input, "%s\\%s", folder, kTmp0);
        snprintf(output, sizeof output, "%s\\%s", folder, kTmp1);
        snprintf(pending, sizeof pending, "%s.new", output);
    }
    int fd = made ? _open(input, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, sys_file_mode) : -1;
    // A short write counts as a failure, so the program is not started on half a request.
    bool written = fd >= 0 && _write(fd, tmp0, (unsigned)size) == size;
    if (fd >= 0) _close(fd);
    if (!written) {
        show(msg_text(MSG(5407)));
    } else {
        char program[PATH_SIZE];
        int started = -1;
        if (!lib_program_path(lib->program, program, sizeof program)) {
            show_text(MSG(5408), lib->program);
        } else if (_access(program, 0) != 0) {
            show_text(MSG(5408), program);
        } else {
            // The program runs elsewhere: its path must not depend on where.
            char full[PATH_SIZE];
            DWORD n = GetFullPathNameA(program, sizeof full, full, nullptr);
            started = lib_start_program(n > 0 && n < sizeof full ? full : program, folder);
        }
        if (started != 0) {
            show_number(MSG(1246), started);
        } else {
            // lib_insert_2d is given no path: the global names this pass's output for the length
            // of the call and is put back after it.
            char kept[sizeof lib_result_path];
            snprintf(kept, sizeof kept, "%s", lib_result_path);
            snprintf(lib_result_path, sizeof lib_result_path, "%s", output);
            lib_insert_2d(form, lib->units, lib->placement);
            snprintf(lib_result_path, sizeof lib_result_path, "%s", kept);
        }
    }
    if (made) {
        // Only what a part program makes there: its input, its result and
        // the result while it was being written.
        for (const char* name : {input, output, pending}) _unlink(name);
        // Windows removes a folder only when it is empty, hence the files go first.
        RemoveDirectoryA(folder);
    }
}

void lib_run_part(const char* given)
{
    char name[PATH_SIZE] = "";
    sys_go_on = 1;
    if (given) {
        snprintf(name, sizeof name, "%s", given);
    } else if (file_preset_active) {
        snprintf(name, sizeof name, "%s", file_preset_name);
        for (char* p = name; *p; p++)
            if (*p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');
        if (char* dot = strrchr(name, '.')) *dot = 0;
        file_preset_active = 0;
    } else {
        dlg_file_select(16, name, msg_text(MSG(5405)));
        if (!sys_go_on) return;
    }
    if (!fio_check_part_name(name, 1)) {
        dlg_message(msg_text(MSG(5406)), 1);
        return;
    }
    if (_access(name, 0) != 0) {
        show_text(MSG(1226), name);
        return;
    }
    if (_access(name, 4) != 0) {
        show_text(MSG(1227), name);
        return;
    }
    bool again;
    do {
        again = false;
        PartLibrary* lib = nullptr;
        uint8_t* tmp0 = nullptr;
        AttributeForm* form = nullptr;
        int size = 0;
        int confirmed = 0;
        if (lib_read_library(name, &lib, 1)) confirmed = lib_part_dialog(name, lib, &tmp0, &form, &size, 1);
        if (sys_go_on && confirmed) {
            lib_run_request(lib, tmp0, size, form);
            // A step back during the request reopens the dialog. Both flags are reset first: a
            // sys_go_on of 0 would end the loop, and an inp_back left at 1 would still be set in
            // the next pass.
            if (inp_back) {
                sys_go_on = 1;
                inp_back = 0;
                again = true;
            }
        }
        // Reached in every pass, with null pointers when the read gave nothing; the next pass
        // reads the library anew.
        lib_free_library(lib, tmp0, form);
    } while (again && sys_go_on);
}
