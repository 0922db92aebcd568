// Files of the IGES export: unique work files beside a target, and the
// messages that name a file.
#pragma once

enum { IGES_PATH_SIZE = 260 };

// A new empty file beside target of a name no file had ("<target>.<tag><n>.tmp",
// made by exclusive create), its name in out (IGES_PATH_SIZE bytes).  0, or
// -1 when none could be made.
int iges_unique_beside(const char* target, const char* tag, char* out);
// Appends the whole file section to the open descriptor fd; 0, or -1 when a
// read or a write failed.
int iges_copy_to_fd(int fd, const char* section);
// Message box with message n formatted with a name (2617, 1450).
void iges_name_message(int n, const char* name);
