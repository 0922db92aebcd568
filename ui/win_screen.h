// The screen of quorlin: user-interface start-up, rebuild and shutdown, the
// screen GC set and the area geometry (win_screen.cpp); the window registry,
// the main window and the four fixed areas (win_registry.cpp); the main
// window title and the bevel frames (win_title.cpp).
//
// Owns the screen state below, the GC set, the registry and the title.
// Promises: registry entries 0 main window, 1 menu bar, 2 status panel,
// 3 prompt area, 4 drawing area exist from the start-up to the shutdown (a
// rebuild makes 1..4 again in that order); the registry never holds more than
// WIN_REGISTRY_MAX entries (a further window is refused with a log line); the
// GC set and the font are made again by every rebuild, so other modules read
// the globals at every use and never keep copies.
#pragma once
#include <cstdint>

struct XDisplayRec;
struct XDrawableRec;
struct XGcRec;
struct XFontRec;

// ------------------------------------------------------------ start-up (win_screen.cpp)

extern int screen_width, screen_height;
extern int main_width, main_height;
extern XFontRec* screen_font;
extern int char_width, char_height;
extern int char_pitch, char_ascent, char_descent, char_height2;
extern int char_width_a, char_width_b, char_width_c;
extern int icon_size;
extern int evt_event_mask;
extern int win_cursor_left, win_cursor_right, win_cursor_plus;
extern int win_pointer_shape;
extern int win_new_width, win_new_height;   // size recorded by the input routine

// Area geometry in main-window client pixels.
extern int menu_bar_height;
extern int panel_width, status_height;
extern int drawing_width, drawing_height;
extern int prompt_area_height;

extern XDrawableRec* cur_drawable;

// The screen GC set.
extern XGcRec* win_gc_cell[256];
extern XGcRec* scr_gc_by_colour[20];
extern XGcRec *win_gc_xor_a, *win_gc_axis_a, *win_gc_axis_b, *win_gc_axis_c;
extern XGcRec *win_gc_axis_wide_a, *win_gc_axis_wide_b, *win_gc_axis_wide_c;
extern XGcRec *scr_gc, *win_gc_hilite, *win_gc_mark, *win_gc_xor_c, *scr_gc_text;
extern XGcRec *win_gc_text_inverse, *win_gc_menu_text, *win_gc_text_b;
extern XGcRec *win_gc_help_a, *win_gc_help_b, *win_gc_help_c;
extern XGcRec *win_gc_face, *win_gc_light, *win_gc_dark, *win_gc_colour34;
extern XGcRec *scr_gc_label, *win_gc_xor_b, *scr_gc_dash, *scr_gc_dash_arc;

// Line types 0..7.
struct LineTypeTables {
    uint8_t dash[8][8];
    uint8_t dash_count[8];
    uint8_t steps[8][128];
    uint8_t step_count[8];
    uint32_t print_pattern[8];
    uint32_t print_first_bit[8];
};
extern LineTypeTables win_linetypes;

void win_ui_start();
void win_ui_rebuild(int mode);
void win_ui_shutdown();
void win_open_display();
// Main window size from the usable screen size and the windows.con margins:
// 0, or the message number 2832 when the screen is below 760 x 540.
int win_main_size(int screen_w, int screen_h, int* width, int* height);
void win_load_screen_font(XFontRec** out);
void win_screen_gcs(int mode);
// Whether the screen's drawing contexts are there (from the set-up of the
// main window to its closing): only then can a window be drawn.
bool win_screen_ready();
// A dashed GC of the 2D drawing on a drawable (line type 2 on the native
// dashes; with line_attributes also the patch.con line attributes).
XGcRec* win_make_dash_gc(XDrawableRec* drawable, int line_attributes);
void win_layout_areas();
void win_linetype_defaults();
void win_draw_emblem(int target, int x, int y, int scale, int colour);
// The emblem's one-bit pixmap (made by win_draw_emblem target 0), or null.
XDrawableRec* win_emblem_picture();
void win_init_cursors();
void win_set_pointer_shape(int shape);
// The program's pointer pictures after a change of the colours (kind 0) or
// of the crosshair size (kind 1, half the size in size): the drawing area's
// pointer of the current shape is given again, so that it shows at once.
void win_make_cursor_bitmaps(int kind, int size);
int win_set_main_cursor(int n);
int win_clear_drawing();
int pal_set_cell(int n, int red, int green, int blue);
int pal_alloc_cell(int n, int red, int green, int blue);
// Makes d the current drawable and tells the 2D output about it.
void win_set_drawable(XDrawableRec* d);

// The drawing-area size and the drawable kept around previews and canvases
// (with the drawing context of drw_slot_save_restore, scope 0 or 2):
// direction 0 copies the globals into the record, 1 the record back.
struct DrwScreenSlot {
    int32_t px_w, px_h;
    double aspect, aspect_inv;
    XDrawableRec* drawing_window;
    XDrawableRec* cur_drawable;
};
void drw_slot_screen(DrwScreenSlot* record, int direction);

// ------------------------------------------------------------ registry (win_registry.cpp)

enum { WIN_REGISTRY_MAX = 64, WIN_EXPOSE_MAX = 18 };

enum WinKind {
    WIN_KIND_MENU_BAR = 0, WIN_KIND_PULLDOWN = 1, WIN_KIND_STATUS = 2, WIN_KIND_DIALOG = 3,
    WIN_KIND_CANVAS = 4, WIN_KIND_DRAWING = 5, WIN_KIND_PROMPT = 6, WIN_KIND_ICON_PANEL = 7,
    WIN_KIND_HINT = 8, WIN_KIND_POPUP = 9,
};

struct HitRect {
    int32_t x1, y1, x2, y2;
};

struct WindowRecord {
    int16_t expose_rects[WIN_EXPOSE_MAX][4];
    XDrawableRec* window;
    XDrawableRec* back_buffer;
    HitRect* hit_table;
    void* object;
    int focus_item;
    void* aux;
    int framed_item[4];
    void* icon_groups;
    int icon_count, icon_columns;
    int hit_count;
    int covered;
    int kind;
    int panel_flags;
    int place_x, place_y;
    int create_x, create_y;
    int width, height;
    int move_dx, move_dy;
    int frame_state;
    int expose_count;
    int backing_owner;
    int panel_index, panel_creation;
    uint8_t saved_position, bar_flag, framed, has_back_buffer, no_position_memory, move_tracking;
};

struct WindowPlacement {
    const char* title;
    int x, y;
    int width, height;
    int colour;
    int framed;
    int make_current;
    int flags;
    int parent;
    int save_under;
};

enum { WIN_DLG_DEPTHS = 32, WIN_NO_POSITION = 0x10000 };

extern WindowRecord win_registry[WIN_REGISTRY_MAX];
extern int win_registry_count;
extern int dlg_pos_x[WIN_DLG_DEPTHS], dlg_pos_y[WIN_DLG_DEPTHS];
extern uint8_t dlg_beside_pointer;
extern XDrawableRec *main_window, *drawing_window, *prompt_window;
extern XDrawableRec *menu_bar_window, *status_window, *drawing_area_window;
extern int drawing_backing_valid;
extern int win_delete_atom;

// Index of the new entry, or -1 when the registry is full (nothing opened).
int win_register_window(WindowPlacement description);
void win_close_window(XDrawableRec* window);
// Windows whose closing is over, the repaint pass after it included: input
// queued before that pass has ended is the pass's, so whoever types from
// another thread (the tests' users) waits for this count to move on.
extern volatile long win_closes_done;
void win_mark_covered_dialogs();
void win_create_main_window();
// Moves a parentless window of kind 0 (the main window) or 1 (a framed tool
// window) of that client size so that it lies wholly on the screen, frame and
// title bar included: (x, y) is where its frame's top left corner goes.
void win_keep_on_screen(int kind, int width, int height, int* x, int* y);
void win_apply_hints(const char* title, int fixed, int width, int height, int x, int y,
                     XDrawableRec* window);
void win_create_menu_bar(int mode);
// Readout of the status panel: 1 absolute, 2 relative, 3 polar coordinates.
extern int win_coord_mode;
void win_create_status_panel(int mode);
void win_create_prompt_area(int mode);
void win_create_drawing_area();
// Registry slot of a window, -1 when it is not registered.
int win_slot_of(const XDrawableRec* window);
// Runs one command line through the command interpreter (COMSPEC, else
// "cmd.exe") and waits for it to end; the result is its exit
// status, -1 when it could not be started.  The interpreter gets no console
// window of its own: one would take the keyboard from the main window and,
// when it closed, leave it with no window at all.
int win_run_command_line(const char* line);

// ------------------------------------------------------------ title and bevels (win_title.cpp)

extern char win_title_shown[128];
extern char win_name_shown[260];

void win_set_title(const char* path);
void win_update_title();
void win_draw_bevel(int x1, int y1, int x2, int y2, int flags, int raised);
void win_draw_bevel_in(int x1, int y1, int x2, int y2, int flags, int raised, XDrawableRec* d);
void win_draw_bevel_rect(const int* rect, int flags, int raised);
void win_draw_bevel_rect_in(const int* rect, int flags, int raised, XDrawableRec* d);
void win_fill_box(int x1, int y1, int x2, int y2);
void win_flush();
// Puts what was drawn on the screen now, for a text shown before long work
// that takes no window messages: the window system may otherwise keep
// drawing back until the program next waits for input.
void win_show_now();
