// Drawing previews: the 2D entities of a binary drawing file drawn into the
// current drawable without loading the drawing, for the picture items of
// dialogs and the pictures of graphic panels.
//
// Owns the remembered views below, which live for the whole run: each
// preview moves the last view to the previous one and stores its own fitted
// zoom rectangle as the last, so modes 2, 4 and 8 always refer to the preview
// shown just before.  A bad or cut file shows what was read before the fault
// and never more.
#pragma once
#include <cstdint>

#include "core/util_entity.h"

// A world rectangle, laid out as the view code's ViewWindow.
struct PreviewRect {
    double x0, y0, x1, y1;
};

enum PreviewMode {
    PREVIEW_SAVED = 0,     // the zoom saved in the file (also any value not listed)
    PREVIEW_SHEET = 1,
    PREVIEW_EXTENTS = 2,   // the extents of what the last preview drew
    PREVIEW_WINDOW = 4,    // preview_window inside the last view
    PREVIEW_PREVIOUS = 8,
};

extern PreviewRect preview_last_view;   // initially (0, 0)-(10, 10)
extern PreviewRect preview_prev_view;   // initially (0, 0)-(10, 10)
extern PreviewRect preview_extents;     // initially 0
extern double preview_window[4];        // fractions f0, f1, f2, f3; initially 0, 0, 1, 1

// The view code and screen output the preview goes through, and the command
// loop's panel state.  Installed by the display code; a null member does
// nothing (a null fit_zoom takes the request as the fitted rectangle).
struct PreviewDisplay {
    void (*zoom_extents)(int mode);                        // view_zoom_extents
    // view_normalise_rect of *request, then view_fit_aspect: *fitted gets
    // view_zoom_rect, which the display also keeps as view_zoom_saved.
    void (*fit_zoom)(PreviewRect* request, PreviewRect* fitted);
    void (*set_window)(const PreviewRect* window);          // view_window, view_canvas, mapping
    void (*set_pen)(int colour, int line_type);            // scr_set_pen
    void (*batch_end)(int mode);                           // scr_batch_end
    void (*track_extents)(int on);                         // scr_track_ext, scr_extents reset
    void (*tracked_extents)(PreviewRect* out);             // scr_extents
    void (*draw_entity)(const EntityRecord* record);       // ent_draw_record
    void (*flush)();                                       // scr_line_flush and the platform
    const uint8_t* panel_active;                           // &cmd_panel_active
    double* panel_factor;                                  // cmd_panel_factor, 2 doubles
    const double* tol_point;                               // &geo_tol_point
};
extern PreviewDisplay preview_display;

// Draws the drawing file name by mode.  -1 when the file is neither a drawing
// nor convertible into one, else 0 (drawn, or not readable).  "*" shows the
// current drawing, "**" it with the pages of the print preview.
int fio_preview_drawing(const char* name, int mode);
