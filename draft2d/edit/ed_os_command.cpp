#include "draft2d/edit/ed_os_command.h"

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

int (*ed_os_runner)(const char* line) = win_run_command_line;

void ed_os_command()
{
    for (;;) {
        scr_prompt_clear();
        prompt_print(msg_text(MSG(1489)));
        char line[92] = "";
        prompt_read_text(64, line);
        if (!sys_go_on) return;
        // The exit status is the interpreter's business; the next line follows.
        if (ed_os_runner) ed_os_runner(line);
    }
}
