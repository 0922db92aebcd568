// Commands 125 and 126: lines for the operating system's command
// interpreter, typed one after the other on the prompt line until Esc.
// Each typed line is handed unchanged to the interpreter that COMSPEC
// names, without a console window of its own (win_run_command_line), and the
// command waits until it has ended; a macro that plays supplies the lines
// as the user's own.
#pragma once

void ed_os_command();

// How a line is run: win_run_command_line unless a test
// puts its own in (it gets the line and returns the exit status).
extern int (*ed_os_runner)(const char* line);
