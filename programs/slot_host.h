// The calls of the open drawings, the help viewer's neighbours and the
// graphic panels into the rest of the program: the drawing files, the 3D
// view, the window title and the list chooser.
#pragma once

// Fills drw_slot_host and panel_host.
void connect_drawing_slots();
