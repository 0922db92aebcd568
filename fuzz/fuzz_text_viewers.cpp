// The files of the text viewer and of the help viewer: the same bytes made
// into lines as the text viewer takes them and as the help takes its
// manual (with its pictures, found beside it); in the manual a topic looked
// for by its marker and by a link, and a text searched for forward and back.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "command/help_viewer.h"
#include "core/sys_paths.h"
#include "fuzz/fuzz_file.h"
#include "ui/dlg_std.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (fuzz_enter_folder("fuzz-help-") != 0) return 0;
    char here[SYS_DIR_SIZE];
    if (getcwd(here, sizeof here - 2)) std::snprintf(sys_help_dir, sizeof sys_help_dir, "%s/", here);
    FILE* f = std::fopen("pic.dwb", "wb");
    if (f) std::fclose(f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".txt");
    if (!name) return 0;
    int count = 0, width = 0, flags = 0, length = 0;
    char* lines = dlg_load_text_lines(name, &count, &width, &flags, 524288, 2, 0, &length);
    std::free(lines);

    flags = 1;
    char* text = dlg_load_text_lines(name, &count, &width, &flags, -1, 8, 1, &length);
    if (!text) return 0;
    if (count < 0 || length < 0) std::abort();
    int line = 0;
    help_find_topic(text, 2, "##O 12", &line, length);
    help_find_topic(text, 1, "topic", &line, length);
    for (int direction : {1, 0})
        for (int scope : {0, 1, 2}) {
            HelpSearch s;
            s.direction = direction;
            s.scope = scope;
            s.position = direction ? 0 : length;
            std::snprintf(s.text, sizeof s.text, "%s", "the");
            help_find_text(text, &s, length);
        }
    std::free(text);
    return 0;
}

// ---- The viewers' windows, dialogs and drawing around the two readers,
// never reached here: each function ends the run as a finding.
#include "command/cmd_loop.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

char sys_help_dir[SYS_DIR_SIZE];
int cmd_current = 0, inp_context = 0;
uint8_t inp_pending_key = 0;
int32_t pal_display_depth = 8;
uint16_t pal_panel_colour = 0;
XDrawableRec *main_window = nullptr, *drawing_window = nullptr;
XGcRec *scr_gc = nullptr, *scr_gc_dash = nullptr, *scr_gc_dash_arc = nullptr;
DlgSearchMark dlg_search_marks[2] = {{-1, 0, 0}, {-1, 0, 0}};
DlgStdHost dlg_std_host;

[[noreturn]] static void not_here() { std::abort(); }
void XFreeGC(XDisplayRec*, XGcRec*) { not_here(); }
CfgButtons cfg_add_buttons(DialogForm**, const char*) { not_here(); }
CfgRadios cfg_add_radios(DialogForm**, const char* const*, int, int, int) { not_here(); }
bool cfg_back_or_cancel(const CfgButtons&, int, int*) { not_here(); }
int dlg_add_field(DialogForm**, const char*, const char*, int, int, int, int, int, int) { not_here(); }
int dlg_add_label(DialogForm**, const char*, int, int) { not_here(); }
int dlg_add_row_break(DialogForm**) { not_here(); }
int dlg_add_text_list(DialogForm**, const char*, int, int, int, int, int, char*, int) { not_here(); }
int dlg_check_cancel(int*, int, int, int) { not_here(); }
int dlg_get_value(DialogForm*, int32_t*, char*, int, int) { not_here(); }
DialogForm* dlg_new(const char*) { not_here(); }
void dlg_set_form_flag(DialogForm*, int) { not_here(); }
int dlg_set_item_flags(DialogForm*, int, int) { not_here(); }
void dlg_switch_radio(DialogForm*, int, int*) { not_here(); }
void drw_slot_screen(DrwScreenSlot*, int) { not_here(); }
int prompt_save_restore(PromptSave*, int) { not_here(); }
void win_set_drawable(XDrawableRec*) { not_here(); }
