// The symbol drawing service: what the weld and tolerance symbol commands,
// and commands of other subsystems, use to talk to the user.
#pragma once

// A modal message box of text (wrapped in two lines at column 40) with one
// OK button, which has the focus.
void weld_msg_box(const char* text);
