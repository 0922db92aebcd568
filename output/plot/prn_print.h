// Printing the drawing as vectors: the print command (the Windows printer or
// a printer of "prns.def"), its dialog, the page layout and the pages of a
// drawing larger than the paper, the preview, and the printer pens.
//
// Promises: printing never changes the drawing (its scale, sheet, entities
// and modified flag are as before); every way out of the command ends or
// aborts the printer document it started.
#pragma once
#include <cstdint>

#include "model2d/view_cmds.h"
#include "model2d/view_map.h"

// Device widths of pens 1..9 for the printer in use (filled per print).
extern int32_t prn_pen_device[10];
extern int32_t prn_print_counter;

// What the print dialog and the layout decide.
struct PrnLayout {
    ViewWindow window;   // the world window to print
    double page[2];      // page size in world units
    double used[2];      // used part of the paper per page, drawing units
    int rotate;
    int across, down;
    double multiplier;   // dash multiplier
};

// The drawing values the print works with (local copies).
struct PrnDrawing {
    double scale;
    double sheet[2];
};

void prn_print_cmd(int mode);
int prn_print_dialog(double* paper, PrnLayout* out, double factor, int pen_flag, PrnDrawing* d);
int prn_page_layout(int area, int scale_mode, double* paper, double* print, double factor, PrnLayout* out,
                    int preview, PrnDrawing* d);
int prn_pages_dialog(int across, int down, int preview);
// Test hook: the choice of the pages dialog without showing it.
extern int (*prn_pages_answer)(int across, int down);
// Steps through the pages of a layout on the open document (mode 0 and 1
// the Windows printer, 2 the chosen printer's driver), the drawing split
// into dashes and drawn with the printer pens; the drawing and the view are
// as before afterwards.  The document stays open.
void prn_print_pages(int mode, const PrnLayout& layout, int dpi_x, int dpi_y, int dots_w, int dots_h, int pen_flag);
// The preview's dialog over the picture "**" of the pages of layout.
int prn_print_preview(const PrnLayout& layout);
// The software line types of the picture "**", read when the preview opens
// and kept until it closes, so that its exposes never read "dash.con"
// again: 1 loaded here (the preview releases them), 0 already loaded or
// "dash.con" missing (message 4886, once).
int prn_preview_dash_load();
// What the picture "**" shows: the box of the visible entities, the current
// view and the printed window, widened by 2.5 % on each side, and the pages
// of the layout.  The preview stores it before its dialog shows; it stays
// until the next preview.
extern ViewPageLayout prn_preview_pages;
void prn_preview_store(const PrnLayout& layout);
// 1 with the pages kept, 0 before the first preview.
int prn_preview_layout(ViewPageLayout* out);
int prn_format_choice(double* size, int inch);
// The device width of a pen of width mm at the mean resolution.
int32_t prn_pen_dots(double mm, int dpi_x, int dpi_y);
// The document name of a drawing file name and print counter.
void prn_document_name(const char* file, int counter, char* out, int size);

void prn_pen_widths_cmd();
int prn_pen_width_dialog();
int prn_pen_colour_dialog();
int prn_pen_width_entry(double* width, int pen);
// The label of a pen width (mm) in the display unit, or the thinnest line's.
void prn_pen_width_text(double mm, int inch, char* out, int size);
// Writes "wpen.con" from the pens: 0, or -1 (logged; the pens in memory stay).
int prn_write_pens();
