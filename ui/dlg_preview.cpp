// Pictures kept as pixmaps: the screen's 2D drawing GCs made on a pixmap,
// and a drawing file drawn into the current drawable with the view its
// construction lines frame.
#include <cstdlib>
#include <cstring>

#include "core/con_menus.h"
#include "core/util_entity.h"
#include "core/util_pack.h"
#include "files/dwb/dwb_convert.h"
#include "files/dwb/dwb_layout.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/pal_cells.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/menus.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// Lends the screen's 2D output to a pixmap for a while and draws a drawing file into whatever
// drawable is current. The GCs, the colour tables and the view are globals, so the calls form a
// bracket: scr_pixmap_begin saves them, scr_pixmap_target makes new GCs and aims the output at the
// pixmap, scr_pixmap_release frees those GCs and puts the saved ones back, and scr_pixmap_end
// restores the rest. dlg_read_preview is the drawing step between target and release.
void scr_pixmap_gcs(XDrawableRec* d)
{
    scr_gc = XCreateGC(x_display, d, 0, nullptr);
    XSetForeground(x_display, scr_gc, 0);
    XSetBackground(x_display, scr_gc, 1);
    XSetFunction(x_display, scr_gc, X_GX_COPY);
    XSetGraphicsExposures(x_display, scr_gc, 0);
    scr_gc_dash = win_make_dash_gc(d, 1);
    scr_gc_dash_arc = win_make_dash_gc(d, 0);
}

// Must run before scr_pixmap_target, which overwrites the three GC globals without freeing them:
// this record then holds the only copies. The context block allocated here is freed in
// scr_pixmap_end.
void scr_pixmap_begin(PixmapDrawing* k)
{
    k->context = malloc(drw_slot_record_size);
    drw_slot_save_restore(k->context, 0, 0);
    drw_slot_screen(&k->screen, 0);
    k->gc = scr_gc, k->dash = scr_gc_dash, k->dash_arc = scr_gc_dash_arc;
    memcpy(k->cells, pal_cell_of_colour, sizeof k->cells);
    memcpy(k->pixels, pal_pixel_of_cell, sizeof k->pixels);
}

void scr_pixmap_target(XDrawableRec* pixmap, int w, int h, int fill_pixel)
{
    scr_pixmap_gcs(pixmap);
    XSetForeground(x_display, scr_gc, fill_pixel);
    XFillRectangle(x_display, pixmap, scr_gc, 0, 0, w, h);
    win_set_drawable(pixmap);
    drawing_window = pixmap;
    // The area is given by its last pixel: a pixmap of 300 by 200 passes 299 and 199.
    view_set_area(w - 1, h - 1);
}

// Frees whatever the GC globals hold, so it needs a scr_pixmap_target before it; without one it
// would free the screen's own contexts.
void scr_pixmap_release(PixmapDrawing* k)
{
    XFreeGC(x_display, scr_gc);
    XFreeGC(x_display, scr_gc_dash);
    XFreeGC(x_display, scr_gc_dash_arc);
    scr_gc = k->gc, scr_gc_dash = k->dash, scr_gc_dash_arc = k->dash_arc;
    // The 2D output leaves the freed contexts at once: restoring the
    // drawing's pen in scr_pixmap_end sets the screen's, not them.
    win_set_drawable(k->screen.cur_drawable);
}

void scr_pixmap_end(PixmapDrawing* k)
{
    memcpy(pal_cell_of_colour, k->cells, sizeof k->cells);
    memcpy(pal_pixel_of_cell, k->pixels, sizeof k->pixels);
    drw_slot_save_restore(k->context, 1, 0);
    drw_slot_screen(&k->screen, 1);
    free(k->context);
}

// Returns 0 if the file cannot be opened, -1 if converting an old file gives -1, otherwise 1, even
// when nothing could be drawn.
int dlg_read_preview(const char* name, int fit)
{
    DwbReader r;
    if (!dwb_open_read(&r, name)) return 0;
    int32_t stored = 0;
    if (!dwb_read_magic(&r, &stored)) {
        dwb_close_read(&r);
        if (file_convert_old(1, 1, name) == -1) return -1;
        if (!dwb_open_read(&r, name)) return 1;
        if (!dwb_read_magic(&r, &stored)) {
            dwb_close_read(&r);
            return 1;
        }
    }
    scr_set_pen(2, 2);
    scr_set_pen(1, 1);
    int32_t header[DWB_HEADER_WORDS] = {};
    double values[DWB_VALUE_COUNT] = {};
    double xs[100], ys[100];
    int nx = 0, ny = 0;
    // A sheet whose counts are out of range shows what was read before them.
    bool ok = dwb_read_header(&r, header) && dwb_read_values(&r, values) &&
              dwb_read_conslines(&r, header, xs, &nx, ys, &ny) && dwb_skip_levels(&r, header) &&
              dwb_skip(&r, 16 + 128 + 32 + 128);
    if (ok) {
        // Used on an axis without construction lines. With x positions 50 and 250 and no y
        // positions the frame is x 50 to 250, y 0 to 307.
        ViewWindow frame = {0, 0, 430, 307};
        if (nx) {
            frame.x0 = frame.x1 = xs[0];
            for (int i = 1; i < nx; i++) frame.x0 = xs[i] < frame.x0 ? xs[i] : frame.x0, frame.x1 = xs[i] > frame.x1 ? xs[i] : frame.x1;
        }
        if (ny) {
            frame.y0 = frame.y1 = ys[0];
            for (int i = 1; i < ny; i++) frame.y0 = ys[i] < frame.y0 ? ys[i] : frame.y0, frame.y1 = ys[i] > frame.y1 ? ys[i] : frame.y1;
        }
        view_zoom_rect = frame;
        if (fit) {
            view_zoom_req = frame;
            view_fit_aspect();
        }
        // Read from view_zoom_rect, not frame, so that the result of view_fit_aspect counts. The
        // canvas gets half the size more on each side: x 100 to 300 gives 0 to 400.
        double w = view_zoom_rect.x1 - view_zoom_rect.x0, h = view_zoom_rect.y1 - view_zoom_rect.y0;
        view_canvas = {view_zoom_rect.x0 - w / 2, view_zoom_rect.y0 - h / 2, view_zoom_rect.x1 + w / 2,
                       view_zoom_rect.y1 + h / 2};
        view_zoom_copy = view_zoom_rect;
        view_update_mapping();
        static unsigned char scratch[FIO_COORDS_SCRATCH];
        static EntityRecord rec;
        while (dwb_read_chunk(&r, scratch, &rec) > 0)
            if (!(rec.type & 0x400)) ent_draw_record(&rec);
    }
    dwb_close_read(&r);
    // Pending output has to leave before the return, because dlg_render_picture frees the contexts
    // right after it.
    scr_line_flush(0, 0, 0);
    scr_batch_end(1);
    win_flush();
    return 1;
}
