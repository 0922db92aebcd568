// The graphic panel files (".glm"): the panel read with its picture beside
// it, then a click on every cell of its grid (the region there made the
// preset of the command it starts), the panel freed again.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "command/panel_menu.h"
#include "core/sys_paths.h"
#include "fuzz/fuzz_file.h"

static void no_message(const char*) {}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (fuzz_enter_folder("fuzz-panels-") != 0) return 0;
    char here[SYS_DIR_SIZE];
    if (!getcwd(here, sizeof here - 2)) return 0;
    std::snprintf(sys_panel_dir1, sizeof sys_panel_dir1, "%s/", here);
    // The pictures a panel may name.
    for (const char* n : {"pic.dwb", "a.dwb", "tol1.dwb", "weld1.dwb", "welda11.dwb"}) {
        FILE* f = std::fopen(n, "wb");
        if (f) std::fclose(f);
    }
    panel_host = PanelHost{};
    panel_host.message = no_message;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen("p.glm", "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (cmd_load_panel("p.glm") == 1) {
        if (cmd_panel_cols < 1 || cmd_panel_cols > PANEL_GRID_MAX || cmd_panel_rows < 1 ||
            cmd_panel_rows > PANEL_GRID_MAX)
            std::abort();
        // A click in the middle of each cell of a 512 x 512 picture box.
        const int w = 512, h = 512;
        for (int c = 0; c < cmd_panel_cols && cmd_panel_region_count; c++)
            for (int r = 0; r < cmd_panel_rows && cmd_panel_region_count; r++)
                cmd_panel_cell((2 * c + 1) * w / (2 * cmd_panel_cols), (2 * r + 1) * h / (2 * cmd_panel_rows), w, h, 1, 1);
    }
    cmd_panel_free();
    return 0;
}

// ---- The folders of the panels and of what their regions start, as a new
// installation has them (the panels' own is set above).
char sys_panel_dir1[SYS_DIR_SIZE], sys_panel_dir2[SYS_DIR_SIZE];
char sys_panel_block_dir1[SYS_DIR_SIZE], sys_panel_block_dir2[SYS_DIR_SIZE];
char sys_panel_symbol_dir1[SYS_DIR_SIZE], sys_panel_symbol_dir2[SYS_DIR_SIZE];
char sys_panel_part_dir1[SYS_DIR_SIZE], sys_panel_part_dir2[SYS_DIR_SIZE];
char sys_block_dir[SYS_DIR_SIZE], sys_symbol_dir[SYS_DIR_SIZE], sys_part_dir[SYS_DIR_SIZE];

// The names of panels and pictures are the name checks' (not the file
// reader's) to refuse: every name is one here.
#include "core/util_fname.h"
int fio_check_glm_name(char*) { return 1; }
int fio_check_panel_name(char*) { return 1; }

// ---- The panel's dialog and the macros around it, never reached by the
// reader: each ends the run as a finding.
#include "command/mac.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

uint8_t inp_dialog_open = 0;
[[noreturn]] static void not_here() { std::abort(); }
DialogForm* dlg_new(const char*) { not_here(); }
int dlg_add_label(DialogForm**, const char*, int, int) { not_here(); }
int dlg_add_picture(DialogForm**, const char*, int, int, int, int, int, int) { not_here(); }
int dlg_add_row_break(DialogForm**) { not_here(); }
int dlg_close(DialogForm*) { not_here(); }
void dlg_set_form_flag(DialogForm*, int) { not_here(); }
int mac_next_event(int, char*, int16_t*, int*, double*) { not_here(); }
int mac_confirm_stop(int) { not_here(); }
void mac_record_event(int, int, const void*, const int16_t*, const int*, const double*) { not_here(); }
