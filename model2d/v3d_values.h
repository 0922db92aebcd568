// The plain values of the 3D view that the layers below the solid modeller
// read: whether the 3D view is shown, its requested and fitted windows and
// pixel scales, and whether the drawing area's OpenGL context is ready; and
// the calls those layers make up into the 3D view (the status painter's
// axis triad, the pen set-up's 3D colours).
//
// Owns v3d_hooks.  Promises: every hook may be null and then does nothing.
#pragma once
#include <cstdint>

extern int v3d_active;               // 1 while the drawing area shows the 3D view
extern double v3d_window[4];         // requested window x0, y0, x1, y1 (view plane)
extern double v3d_fit_window[4];     // the requested one widened to the area's aspect
extern double v3d_scale_x, v3d_scale_y;   // pixels per view-plane unit
extern int v3d_gl_ready;             // the drawing area's OpenGL context is made
extern int32_t v3d_image_w, v3d_image_h;   // size of the shaded image, the drawing area's
extern int v3d_cache_mark;           // registered windows when the cached image was taken; 0 none

struct V3dHooks {
    void (*show_buffer)(int mode);   // the status panel's 3D indicator
    void (*set_colours)();           // the 3D pens' foregrounds after a palette change
    void (*drop_image_cache)(int redraw);   // a window over the cached shaded image changed
    void (*refit_redraw)();          // the 3D view fitted again to a new drawing area and drawn whole
    // Arrow keys and pointer gestures in the 3D view.
    void (*rotate_step)(int axis, double degrees);
    int (*rotate_dynamic)(int nested);
    int (*rotate_dynamic2)(int nested);
};
extern V3dHooks v3d_hooks;
