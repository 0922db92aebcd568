// The commands that edit the 3D settings of "system.con": rotation steps,
// axonometric angles, tool-window offsets, move-tool options, display mode,
// mesh precision and shading, the OpenGL options, and the wireframe toggle.
//
// Promises: a dialog stores nothing on Back or Cancel, stores its values
// only when every field is valid, and then writes "system.con"; a changed
// display or mesh setting rebuilds the 3D picture (through a short visit to
// the 3D view when the 2D view is shown).
#pragma once

void v3d_cmd_step_settings();
void v3d_cmd_axono_angles();
void v3d_cmd_dialog_offsets();
void sol_cmd_move_settings();
void v3d_cmd_display_settings();
void mesh_cmd_precision();
void v3d_cmd_gl_settings();
void v3d_cmd_toggle_mode();

// The contrast a slider position 0..100 stands for, inside the range the
// settings file reads back.
double v3d_contrast_of_slider(int value);
int v3d_slider_of_contrast(double contrast);
// The display mode of each of the five choices of the display settings.
extern const int v3d_display_choice_modes[5];
