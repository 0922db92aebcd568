// The view commands' calls into the prompt, the inputs and the dialogs, and
// the drawing area's painter: an expose repaints from the pixel caches.
#pragma once

void connect_view_commands();
