// Error and warning boxes of the windowing layer: shown with no owner window,
// brought to the foreground.
#pragma once

// Shows the text with the error icon and ends the program with exit code 1.
[[noreturn]] void win_fatal_box(const char* text);
// Shows the text with the warning icon and returns.
void win_warning_box(const char* text);
