/*
 * Holds the 3D view's shared values, both scales starting at 1.
 */
#include "model2d/v3d_values.h"

int v3d_active;
double v3d_window[4];
double v3d_fit_window[4];
double v3d_scale_x = 1, v3d_scale_y = 1;
int v3d_gl_ready;
int32_t v3d_image_w, v3d_image_h;
int v3d_cache_mark;
V3dHooks v3d_hooks;
