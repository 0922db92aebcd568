// The configuration files of the program's start: the same bytes read as
// "system.con", as a command file, as both key files, as a menu file and as
// an icon menu file; every table that was read is freed again.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_file.h"
#include "core/con_menus.h"
#include "core/con_tables.h"
#include "core/sys_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz_enter_folder("fuzz-config-"); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen("system.con", "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    con_read_system();

    CommandRecord* commands = nullptr;
    int32_t count = 0, bad_line = 0;
    if (con_read_command_file("system.con", &commands, &count, &bad_line) == CON_CMD_OK) std::free(commands);
    for (int fkeys = 0; fkeys <= 1; fkeys++) {
        KeyBinding* keys = nullptr;
        int32_t key_count = 0;
        con_read_key_file("system.con", fkeys, &keys, &key_count);
        std::free(keys);
    }
    char* area = nullptr;
    int32_t area_size = 0, line = 0;
    static char target[180];
    if (con_read_menu_file("system.con", &area, &area_size, &line, target) == CON_MENU_OK) std::free(area);
    if (con_read_imenu_file("system.con") == 0) con_write_imenu(4);
    return 0;
}
