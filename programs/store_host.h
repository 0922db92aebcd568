// The entity store's calls into the layers above it, as the program makes
// them: messages and dialogs, the drawing area, the per-command reset of the
// input state, the 3D view and the release at the end.
#pragma once

// Fills ent_host and the view's clearing of the drawing area.
void connect_entity_store();
