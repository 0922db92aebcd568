// The main program: fills the start-up steps and the command loop's services
// that belong to the layers above the core, then hands the command text to
// the start-up sequence, which ends in the command loop.
#include "programs/main_host.h"
#include "core/sys_start.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev_instance, LPSTR cmd_text, int show)
{
    connect_main_program();
    win_entry(instance, prev_instance, cmd_text, show);
}
