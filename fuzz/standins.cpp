// The functions of the layers above the readers that the readers call,
// as the fuzz targets need them: messages are dropped, a fatal exit aborts
// (a finding).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "catalog/attributes/cat_files.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "ui/dlg.h"

// A text of the catalogue reads as a comment line, as those the writers put
// at the head of their files do: a file written here reads back as it would
// in the program.
const char* msg_text(int n)
{
    static char text[32];
    std::snprintf(text, sizeof text, "# message %d", n);
    return text;
}

// The error log is not kept (weak: the model's stand-ins drop it too).
__attribute__((weak)) void sys_log(const char*, ...) {}

void sys_fatal_exit(const char* text, int)
{
    std::fprintf(stderr, "fatal exit: %s\n", text);
    std::abort();
}

void sys_fatal_message(int, const char* fallback, int kind) { sys_fatal_exit(fallback, kind); }
void sys_out_of_memory() { sys_fatal_exit("Out of memory", 1); }

int dlg_message(const char*, int) { return 0; }

// Writing catalogue files is no part of reading them (weak: the target of
// the text import has the catalogue's own file services).
__attribute__((weak)) int cat_binary_replace(const char*, const void*, int32_t, const void*, int32_t) { return -1; }
__attribute__((weak)) void cat_show_path(int, const char*) {}

#include "core/con_reader.h"
#include "core/sys_paths.h"
#include "files/dwb/dwb_convert.h"

// Weak, like con_error below: the targets that read configuration files
// have the reader's own.
__attribute__((weak)) uint8_t sys_go_on = 1;

// Names as given: the fuzz targets read the files they wrote; the library
// files the program ships (the fonts) are found in the build's folder.
void con_locate_file(const char* name, char* out, int)
{
#ifdef FUZZ_LIB_DIR
    if (!std::strchr(name, '/') && access(name, R_OK) != 0) {
        std::snprintf(out, SYS_DIR_SIZE, "%s/%s", FUZZ_LIB_DIR, name);
        return;
    }
#endif
    std::snprintf(out, SYS_DIR_SIZE, "%s", name);
}

// No old-format converter is run.
int file_convert_old(int, int, const char*) { return -1; }

#include "command/panel_menu.h"
#include "core/util_fname.h"
#include "ui/dlg_std.h"
#include "ui/prompt.h"

__attribute__((weak)) uint8_t con_error = 0;
int sys_file_mode = 0644;
// Weak: the target of the graphic panels has the panel menu's own.
__attribute__((weak)) uint8_t file_preset_active = 0;
__attribute__((weak)) char file_preset_name[180];

// Nobody answers: no question is taken, no file chosen, every name is one.
int dlg_ask_yes_no(int, uint8_t* answer, const char*)
{
    if (answer) *answer = 0;
    return 0;
}
int dlg_file_select(int, char*, const char*) { return 0; }
int fio_check_symbol_name(char*, int) { return 1; }
void scr_prompt_clear() {}
void prompt_print(const char*) {}
