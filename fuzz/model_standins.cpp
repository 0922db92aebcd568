// The drawing model of the fuzz targets (model_fixture.h) and the names of
// the layers above it that the model and its readers call.
#include "fuzz/model_fixture.h"

#include "core/con_reader.h"
#include "files/formats/dwb_3d.h"
#include "model2d/asoc_groups.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_font.h"
#include "solid3d/model/sol_context.h"

#include <cstdio>

// Brings the drawing model up for the fuzz targets and gives plain answers to the settings,
// dialog, display and drawing calls around it. A target calls fuzz_model_start once; that sets up
// the fonts, the 3D state and the entity store and ends in fuzz_model_reset, which then serves
// between inputs. Most of the other functions do nothing or return a fixed value, so a reader runs
// on without a screen or a user. win_fatal_box aborts instead, and NTRasterJobs does run its jobs.
void fuzz_model_start()
{
    sys_go_on = 1;
    const char* names[SCR_FONT_COUNT] = {"block", "simplex", "simplex1", "duplex", "triplex", "azbuka", "iduplex", "itriplex"};
    for (int i = 0; i < SCR_FONT_COUNT; i++) std::snprintf(scr_font_names[i], sizeof scr_font_names[i], "%s", names[i]);
    scr_load_font(0, "simplex");
    scr_font_current = 1;
    // The 3D model as the program starts it: sizes, state, a fresh journal.
    dwb_init_3d_sizes();
    sol_state_init();
    sol_model_reset(1, 1);
    ent_store_start();
    // Ending in the reset gives the first input the same starting state as the later ones, level
    // "0" included.
    fuzz_model_reset();
}

// Drops what an input left in the model without repeating the start: no font is loaded again. The
// level table is reset before level "0" is added; the other way round the reset would come after
// the one level a new drawing needs.
void fuzz_model_reset()
{
    drw_clear_model(0);
    asoc_groups_free();
    dwb_3d_reset();
    lev_reset();
    lev_add("0", 1, 1, 0);
}

// ---- The program's start and settings: as a new installation has them.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "core/layout_files.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "core/util_fname.h"

uint8_t opt_noasoc = 0, opt_noblock = 0;
int sys_flags = 0, sys_menu_version = 0, sys_upgrade_version = 0, sys_version_number = 0;
// Weak: the target of the start-up files has the layout files' own.
__attribute__((weak)) int sys_patch_flags = 0;
int scr_native_dash = 0;
FILE* sys_error_log = nullptr;
int name_case_mode = 0;
uint8_t fio_drawing_kind = 0;
char* msg_text_buf = nullptr;
// No message catalogue is loaded: both pointers are null and the count is 0, so code must look at
// msg_count before it follows an offset.
int32_t* msg_offsets = nullptr;
int32_t msg_count = 0;
char con_path_buf[SYS_DIR_SIZE];
char sys_icon_dir[SYS_DIR_SIZE];
char sys_catalogue_dir[SYS_DIR_SIZE];

void sys_log(const char*, ...) {}
// The language number is ignored and the pattern itself becomes the name. The buffer must hold
// SYS_DIR_SIZE bytes; a longer pattern is cut to fit.
void msg_lang_file(char* out, const char* pattern, int) { std::snprintf(out, SYS_DIR_SIZE, "%s", pattern); }
// Hands back the caller's own pointer, with no folder put in front and no copy made, so the result
// lives only as long as the name passed in.
const char* con_user_path(const char* name) { return name; }
void util_lower_name(int, char*) {}
int fio_check_drawing_name(char*, int) { return 1; }

// ---- The user interface: nobody at the keyboard, nothing on a screen.
#include "annotate/symbol/sym_lib.h"
#include "command/mac.h"
#include "solid3d/model/sol_edit.h"
#include "solid3d/profile/prim_cmds.h"
#include "solid3d/view/v3d_gl.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

int mac_playing = 0, mac_recording = 0;
int char_width = 8, char_height = 16, char_ascent = 12;
int panel_width = 0;
int drawing_backing_valid = 0;
int win_registry_count = 0;
// Weak: the target of the colour files has the palette's own.
__attribute__((weak)) int32_t pal_shade_cells[320];
__attribute__((weak)) int32_t pal_shade_mid_cell[10];
XGcRec* scr_gc_by_colour[20];
XGcRec* scr_gc_text;
XGcRec *win_gc_axis_a, *win_gc_axis_b, *win_gc_axis_c, *win_gc_face;
XDrawableRec* status_window;
XDisplayRec* x_display;
uint8_t sym_lib_open = 0, sym_lib_changed = 0;

uint8_t inp_break = 0, inp_back = 0;

// No macro plays: a read has no step to pause at.
void mac_step_pause() {}
uint8_t inp_switch_allowed = 0, inp_switch_hit = 0;

// A dialog is closed at once, as by its frame.
int dlg_add_button(DialogForm**, int, const char*, const char*, int, int, int, int, int, int) { return 0; }
int dlg_default_flag(DialogForm*) { return 0; }
// No field is filled in and the out parameters are left alone, so the caller goes on with the
// values it had put there. The mark of the closed dialog is inp_back, set to 2 before the return.
int dlg_run(int*, DialogForm*, int*, int*, char*)
{
    inp_back = 2;
    return 0;
}
int dlg_message_list(const char*, const char* const*, int, int, int) { return 0; }
int dlg_message_lines(int, const char* const*) { return 0; }
void dlg_show_text_list(const char* const*, int, const char*, int, int) {}
int dlg_progress_update(int, int) { return 0; }
int evt_elapsed_ms(uint32_t*, uint32_t*, int) { return 0; }
void scr_prompt_cursor_off() {}
int win_clear_drawing() { return 0; }
void win_flush() {}
// A fatal error must not return to the reader. The text goes to stderr first, so that the report
// of the aborted run shows which error it was.
void win_fatal_box(const char* text)
{
    std::fprintf(stderr, "fatal: %s\n", text);
    std::abort();
}
int sym_lib_write() { return 0; }

// The 3D view draws in software only; no view is switched to.
int v3d_gl_usable() { return 0; }
int v3d_gl_draw_all(int, int) { return 0; }
void v3d_gl_draw_wire() {}
void v3d_gl_overlays() {}
int v3d_gl_draws_lines() { return 0; }
void v3d_gl_marker(const Marker3D*) {}
void v3d_gl_frame(SolidRecord*) {}
void v3d_gl_draw_solid(SolidRecord*) {}
int v3d_switch_view(int, int, int) { return 0; }

// The X layer draws nothing.
void XBell(XDisplayRec*, int) {}
void XSetForeground(XDisplayRec*, XGcRec*, int) {}
void XSetFunction(XDisplayRec*, XGcRec*, int) {}
void XSetLineAttributes(XDisplayRec*, XGcRec*, int, int, int, int) {}
void XSetDashes(XDisplayRec*, XGcRec*, int, const char*, int) {}
void XDrawPoint(XDisplayRec*, XDrawableRec*, XGcRec*, int, int) {}
int NTRasterInFrame(const XDrawableRec*) { return 0; }
void XDrawLine(XDisplayRec*, XDrawableRec*, XGcRec*, int, int, int, int) {}
void XDrawLines(XDisplayRec*, XDrawableRec*, XGcRec*, const XPointRec*, int, int) {}
void XDrawArc(XDisplayRec*, XDrawableRec*, XGcRec*, int, int, int, int, int, int) {}
void XDrawString(XDisplayRec*, XDrawableRec*, XGcRec*, int, int, char*, int) {}
void XFillRectangle(XDisplayRec*, XDrawableRec*, XGcRec*, int, int, int, int) {}
void NTConfineDrawable(XDrawableRec*, const XRectangleRec*, int) {}
void XCopyArea(XDisplayRec*, XDrawableRec*, XDrawableRec*, XGcRec*, int, int, int, int, int, int) {}
// There is never a pixmap: callers get null, and XFreePixmap has nothing to release.
XDrawableRec* XCreatePixmap(XDisplayRec*, XDrawableRec*, int, int, int) { return nullptr; }
void XFreePixmap(XDisplayRec*, XDrawableRec*) {}
void NTSetPolyGC(XDrawableRec*, XGcRec*) {}
void NTPolyPolyline(const int32_t*, const uint32_t*, int) {}
int nt_raster_on = 1;
int NTRasterSegments(XDrawableRec*, XGcRec*, const int32_t*, int) { return 0; }
int NTRasterArc(XDrawableRec*, XGcRec*, int, int, int, int, int, int) { return 0; }
void NTRasterBegin(XDrawableRec*) {}
void NTRasterEnd(XDrawableRec*) {}
int NTRasterBands(XDrawableRec*, XGcRec*, int*, int*) { return 0; }
int NTRasterDrawBands(XDrawableRec*, XGcRec*, int, NTRasterBandFn, const void*, NTRasterPicture*) { return 0; }
// No picture is allocated, so NTRasterPictureFree can be empty without leaking anything.
NTRasterPicture* NTRasterPictureNew() { return nullptr; }
void NTRasterPictureFree(NTRasterPicture*) {}
int NTRasterLayPicture(XDrawableRec*, XGcRec*, int, const NTRasterPicture*) { return 0; }
uint32_t NTRasterColour(XDrawableRec*, XGcRec*) { return 0; }
void NTRasterSinkColour(NTRasterSink*, uint32_t) {}
void NTRasterSinkArc(NTRasterSink*, int, int, int, int, int, int) {}
void NTRasterSinkSegments16(NTRasterSink*, const int16_t*, int) {}
void NTRasterSinkShortSegments(NTRasterSink*, const uint32_t*, int) {}
void NTRasterStampSegments(NTRasterSink*, uint32_t*, const NTRasterStamped*, int) {}
void NTRasterStampArc(NTRasterSink*, uint32_t*, int, int, int, int, int, int, uint32_t) {}
void NTRasterLayStamps(NTRasterSink*, const uint32_t*, const uint32_t*) {}
// Runs the jobs one after another on the calling thread, and all are done when it returns. A count
// of 3 calls job with 0, 1 and 2; a count of 0 or less calls nothing. The work inside the jobs is
// thus still exercised, in the same order on every run.
void NTRasterJobs(int count, void (*job)(void*, int), void* ctx)
{
    for (int i = 0; i < count; ++i) job(ctx, i);
}
void x_raster_sync(XDrawableRec*) {}

// Commands the readers never reach (weak: the target of the catalogue's
// files has the readers' own).
#include "catalog/attributes/cat_columns.h"
// A target that links the real reader gets that one, since a strong definition wins over a weak
// one; elsewhere the columns are left unfilled and 0 is returned.
__attribute__((weak)) int cat_columns_read(ColumnSet*, int) { return 0; }
#include "catalog/attributes/cat_template.h"
// A scale of 1 leaves lengths unchanged when multiplied or divided by it.
__attribute__((weak)) double cat_sheet_scale() { return 1; }
// Only the code is written; the coordinates keep what the caller had in them.
void prim_attach_point(const SolidRecord*, int* code, double*) { *code = 0; }
void sol_edit_shift(SolidRecord*, int, double) {}
