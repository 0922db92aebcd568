// The main program: fills the start-up steps that belong to the layers above
// the core, then hands the command text to the start-up sequence.
#include "core/sys_start.h"
#include "model2d/scr_font.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

#include <windows.h>

static void load_default_font() { scr_load_font(0, "simplex"); }

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev_instance, LPSTR cmd_text, int show)
{
    sys_start_steps.reset_events = win_event_queue_reset;
    sys_start_steps.load_fonts = load_default_font;
    sys_start_steps.start_screen = win_ui_start;
    win_entry(instance, prev_instance, cmd_text, show);
}
