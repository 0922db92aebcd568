// The view commands of the 2D drawing area: the redraws after an expose or
// a view change (from the pixel caches while the canvas is kept, with fresh
// caches when it was replaced), the zoom commands and the view memories,
// and the inch-fraction conversion of the dimension texts.
//
// Owns view_busy, view_memories, view_backbuffer and the expose rectangle.
// Calls up into the prompt, the inputs, the dialogs and the plotting go
// through view_host; a null member does nothing (an input hook that is null
// ends the input).
#pragma once
#include <cstdint>

#include "model2d/view_map.h"

// The pages of a print as its preview shows them: the world box of the
// picture, the lower-left corner (origin) and the upper-right corner (end)
// of the printed window, a page's width and height in world units, and the
// pages across and down.
struct ViewPageLayout {
    double extents[4];
    double origin[2], end[2];
    double page[2];
    int32_t across, down;
};

struct ViewHost {
    void (*beep)();
    void (*prompt_save)(int restore);           // 0 save, 1 restore
    void (*prompt_print)(const char* text);     // clears the prompt first
    void (*prompt_replace)(const char* text);   // replaces the current prompt line
    void (*message)(const char* text, int mode);   // 1 prompt line, 0 dialog
    int (*get_rectangle)(double* world);        // 1 with x0, y0, x1, y1; 0 input ended
    int (*get_point)(const char* prompt, double* x, double* y);   // 1 a point; 0 ended
    int (*read_reals)(const char* prompt, int n, double* values);  // 1 read; 0 ended
    int (*read_text)(const char* prompt, char* text);             // 1 read; 0 ended
    // The line editor, its measuring keys on: 1 with a text; 0 ended.
    int (*read_line)(const char* prompt, char* text);
    int (*menu)(int n, int has_title, const int* numbers);        // '1'.. or 0
    int (*take_back)();                         // 1 when a step back ended the input (cleared)
    int (*view_3d)();                           // 1 while the 3D view is shown
    void (*history_3d)(int direction);          // the 3D view history: 0 older, 1 newer
    // The 3D view's side: redraw (0 the command, -1 an expose), the window
    // set to x0, y0, x1, y1 of the view plane, drawn and kept in the
    // history, the extents of the projected solids (0 without any), and a
    // view memory stored (1) or recalled (0).
    void (*redraw_3d)(int mode);
    void (*window_3d)(const double* rect);
    int (*extents_3d)(double* rect);
    void (*memory_3d)(int n, int store);
    // The 3D view drawn whole: by OpenGL when it draws the view (1; 0 when
    // it does not), and as wireframes of all solids.
    int (*gl_3d)();
    void (*wire_3d)();
    void (*draw_grid)();
    void (*draw_grid_area)(const double* world);
    // The drawing confined to the rectangles of the running expose (on 1),
    // or free again (0); 1 when it was confined.
    int (*confine_exposed)(int on);
    void (*clear_area)();
    void (*clear_prompt_area)();
    void (*prompt_cursor_off)();                // hides the prompt line's text cursor
    void (*end_input)();                        // sys_go_on 0, inp_break 1
    void (*status_level)();                     // redraw the level line of the status panel
    // After a redraw: the snap label the pointer tracking shows is drawn
    // again and taken down with the highlight.
    void (*tracking_label)();
    void (*flush)();
    // A whole view's drawing goes into a frame of the rasteriser (null when
    // it cannot: the drawing area is not the target, or nothing may be
    // cleared), cleared to the background, and is shown by one copy.
    void* (*frame_begin)();
    void (*frame_end)();
    void* (*backbuffer_begin)();                // drawing goes into the back buffer
    void (*backbuffer_end)();                   // and is copied to the drawing area
    // The back buffer of the display setting: made (1) or freed (0).
    void* (*backbuffer_make)(int on, void* buffer);

    // Dynamic views.  dyn_event is the input routine in its drag mode:
    // pixels (rows from the top), the key; its result (3 a pointer report).
    int (*dyn_event)(int* x, int* y, int* key);
    void (*dyn_state)(int on);                  // 1: arrow, no previews, clicks as 105; 0: back
    void (*key_ends)(int key);                  // Esc, the step-back key or a control key ends the input
    void (*help)(int key);                      // 187 on the command, 188 on the prompt
    void (*drop_choice)();                      // a menu or panel choice that waits is dropped
    void (*figures)();                          // the running input's figures, toggled around a view change
    void (*rubber)(int on);                     // the running input's rubber line and circle off (0), on (1)
    // The 3D view's dynamic pan and zoom: the window set to x0, y0, x1, y1
    // of the view plane (finish 0: only set, the caller draws; bit 1 drawn
    // fully, bit 2 kept in the history); the
    // next mode asked by the switch key of the pan (1 rotation, 3 zoom; 0
    // goes on); and the 3D loop run from the 2D commands (2 pan, 3 zoom).
    void (*window_3d_set)(const double* rect, int finish);
    void (*dyn_choice)(int* mode);
    void (*dynamic_3d)(int kind);
    // Macros: record 0 takes a zoom record of the playback (1 when one came),
    // 1 records one; pause lets a playing macro pause between steps.
    int (*mac_zoom)(int record, double* rect, int* switched);
    void (*mac_pause)();
    // The overview dialog over the picture of the whole drawing: 1 with the
    // new view in rect (x0, y0, x1, y1).
    int (*overview)(double* rect);
    // The picture of a print's pages ("**"): the drawing drawn with the
    // plotter's software line types, and the pages the print preview keeps
    // (0 when it keeps none).
    void (*dash_preview)();
    int (*page_layout)(ViewPageLayout* out);
    void (*menu_bar)();                         // the menu bar again, when its state asks
    void (*context)(int number);                // the input context (help topic)
    // The zoom about a centre: a point with the switch action allowed and,
    // with enter_ends, Enter ending it; a real with the switch action
    // allowed; one key read after the prompt (0 when the input ended).
    // The first two give a ViewInput.
    int (*get_point_switch)(const char* prompt, int enter_ends, double* x, double* y);
    int (*read_real_switch)(const char* prompt, double* value);
    int (*read_key)(const char* prompt);
};
enum ViewInput { VIEW_IN_ENDED = 0, VIEW_IN_TAKEN = 1, VIEW_IN_ENTER = 2, VIEW_IN_SWITCH = 3 };
extern ViewHost view_host;

extern uint8_t view_busy;                 // 2 while a view command runs
// 1 while a view command follows the pointer: an expose of the drawing area
// then makes it 3 and ends the input with Esc, and the view command paints
// its own picture again instead of the drawing's.
extern uint8_t view_cmd_state;
extern ViewWindow view_memories[9];       // rows 1..8
extern void* view_backbuffer;             // the back buffer while the display setting is on
extern double view_expose_rect[4];        // world x0, y0, x1, y1 of the last expose
extern uint8_t drw_loaded;                // a drawing has been opened or made
extern ViewWindow view_preview_view;      // what the last picture of the whole drawing shows
extern uint8_t view_grid_suppressed;      // set while a dynamic pan redraws: no grid

int view_redraw();
int view_redraw_region();
void view_zoom_limits(int flag);
int view_rescale_redraw(int flag);
void view_redraw_any(int kind);
// view_set_window with the redraw of the view commands: cache replay while
// the canvas stays, fresh caches when it was replaced.
void view_set_and_redraw(ViewWindow* rect);

// The sheet's width and height in paper units and the drawing scale.
void view_sheet(double* width, double* height, double* scale);
// The extents of the visible entities; 0 without any (box untouched).
int view_entity_extents(double* box);
// rect about (cx, cy) of the requested rectangle's size divided by factor.
ViewWindow view_scaled_about(const ViewWindow& req, double cx, double cy, double factor);

void view_zoom_window();
void view_zoom_centre();
// Mode 0 the command, -1 the extents widened to 110 %; 1 the picture of the
// whole drawing ("*"), 2 the picture of a print's pages ("**").
void view_zoom_extents(int mode);
void view_zoom_sheet();
void view_zoom_previous();
void view_store_named();
void view_recall_named();
void view_zoom_typed(int mode);
void view_store_slot(int n);
void view_recall_slot(int n);

// Dynamic views: the pan (1) or the zoom (0) first, the switch key changing
// between them; the pan and zoom themselves, also started in the middle of
// any input (transparent), return 2 when the switch key asks for the other.
// In the 3D view they move the 3D window and return the next mode of the 3D
// loop the switch key chose (the pan 1 or 3, the zoom 1 or 2), else 0.
void view_dynamic_cmd(int pan_first);
int view_pan_dynamic(int transparent);
int view_zoom_dynamic(int centre, int transparent);
// One step of each: the requested rectangle moved by a pointer movement
// (pixel rows from the top) at the pixel size pw x ph, and zoomed about a
// centre by factor.
ViewWindow view_pan_step(const ViewWindow& req, int dx, int dy, double pw, double ph);
void view_overview_zoom();
void view_zoom_menu();

// The display settings of command 114 and how they are applied.
struct ViewDisplaySettings {
    int batching;       // per-colour segment batching
    int backbuffer;     // drawing through view_backbuffer
    int precision;      // 0, 1 (the user's step count) or 2
    int steps;          // the user's circle step count
};
ViewDisplaySettings view_display_current();
// Applies chosen over was (the settings when the dialog opened): back
// buffer, batching, precision and step count, saved with the system
// settings; a larger step count measures and draws every entity again in
// memory, another change of the precision regenerates the view.
void view_display_apply(const ViewDisplaySettings& was, const ViewDisplaySettings& chosen);
// Every entity's box measured again with the current steps, and the view
// drawn with fresh caches; the entity list and the undo history stay.
void view_rebuild_pixels();

// Inch fractions: mode 1 writes the text of *value millimetres with the
// given denominator; mode 0 is the interactive calculator (command 236).
int drw_inch_fraction(int mode, char* text, double* value, int denominator);
// "W", "N/D" or "W N/D" in inches to millimetres; 0 when the text is refused.
int drw_parse_inch_fraction(const char* text, double* mm);
