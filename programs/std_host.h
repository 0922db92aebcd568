// The standard dialogs' calls into the layers above the user interface:
// point input, the rubber line and pointer tracking of the inputs, the
// measured distance, the pictures of the menus, the open-file request of
// the command loop, the catalogue, the 3D view and the open drawings.
#pragma once

void connect_standard_dialogs();

// One of the open drawings (the current one or another slot) has this file
// name; names are compared without regard to case, as the system does.
int std_drawing_is_open(const char* name);
// The open-file request the preview leaves: the name the open command
// works on, and the request for the command loop.
void std_open_request(int request, const char* name);
