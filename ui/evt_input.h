// The one input routine of quorlin (evt_get_input), its small waits and
// queries, and the repaint and input dispatch over the window registry.
//
// Owns the input state below (held buttons, dynamic mode, drag state) and
// the two per-kind hook tables through which the menus, dialogs, icon
// panels and pop-ups (built elsewhere) paint their windows and take their
// clicks.  Promises: every wait for user input of the program passes through
// evt_get_input; repaints happen inside it; a click or key that lands in a
// registered window of another kind than the drawing area reaches that
// kind's handler, never the waiting command directly.
#pragma once
#include <cstdint>

struct XDrawableRec;

extern int evt_button_held[3];
extern int evt_button1_down;
extern int evt_dyn_mode;
extern int evt_dyn_by_modifier;
extern int evt_drag_state;
extern int evt_prev_drag;
extern int evt_drag_pos[2];
extern int evt_esc_seen;
extern int evt_esc_mark;
extern int evt_over_panel;
extern int evt_choice_made;

// Painter and click handler of each window kind (0..9).  A null painter
// leaves the window as the system cleared it; a null click handler ignores
// clicks (answer 1).  A click handler answers as evt_dispatch does.
enum { EVT_KINDS = 10 };
extern void (*evt_kind_painter[EVT_KINDS])(int slot);
extern int (*evt_kind_click[EVT_KINDS])(int slot, int x, int y, int code);
// Key handler of each window kind: Tab (9) and Shift+Tab (-9), and every key
// that is not a function or control key; answers as evt_dispatch does (a
// null handler ignores the key).
extern int (*evt_kind_key[EVT_KINDS])(int slot, int code);

// evt_get_input's answer to a pointer motion while the left button drags.
enum { EVT_RESULT_MOTION = 3 };
int evt_get_input(int mode, int* x, int* y, int* key, int* window);
int evt_wait_button();
int evt_wait_keysym();
int evt_poll_keys();
void evt_wait_destroyed(XDrawableRec* window);
int evt_flush_exposes(XDrawableRec* window);
int evt_elapsed_ms(uint32_t* start, uint32_t* now, int op);
void evt_tick_stamp(uint32_t* a, uint32_t* b);
int evt_query_pointer(XDrawableRec* window, int* x, int* y);
void evt_query_root_pointer(int* x, int* y);

void evt_redraw_windows();
void evt_clip_to_exposed(int slot, int mode);
int evt_dispatch(XDrawableRec* window, int x, int y, int is_key, int code);
int evt_key_interrupts(int code);
// Hands the key last reported by evt_get_input back to the input, so that
// the next wait reports it again (a key that acknowledged a message on the
// prompt line starts what is typed next); nothing when code is not that key.
void evt_put_back_key(int code);
