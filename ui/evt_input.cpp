/*
 * Turns window events into the result, key code and position that a waiting command asks for.
 * evt_get_input takes events one by one, keeps track of the held buttons and passes keys and
 * clicks to the handlers of each window kind through evt_dispatch. Exposed rectangles collect in
 * win_registry until evt_redraw_windows paints those windows with the drawing contexts clipped to
 * them. A pan, zoom or rotation started by a button runs inside the waiting input and asks
 * evt_get_input again, with evt_dyn_mode telling the inner call what to do. Stops and steps back
 * travel beside the result in sys_go_on, inp_break and inp_back.
 */
#include "ui/evt_input.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/dlg_macro.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"
#include "core/msg_format.h"

// Indexed by logical button less one: 0 is the first, 1 the middle and 2 the right button.
int evt_button_held[3];
int evt_button1_down;
// 0 when nothing runs, 1 while a pan, zoom or rotation takes the events, 2 when it has ended but
// its buttons are still to be released.
int evt_dyn_mode;
// Set when Ctrl or Shift started the movement. No second button is then held, so the release of
// the first one ends it without passing through state 2.
int evt_dyn_by_modifier;
// A value of -1 makes the next pass of the input loop forget every held button.
int evt_drag_state;
int evt_prev_drag;
// The position reported last during a drag; mode 5 reports motion only when the pointer has left
// it.
int evt_drag_pos[2] = {-10, -10};
int evt_esc_seen;
int evt_esc_mark = -1;
int evt_over_panel;
int evt_choice_made;

void (*evt_kind_painter[EVT_KINDS])(int slot);
// The answer steers evt_get_input. 0 ends the input and goes back to the caller; a negative one
// lets the wait go on; a positive one does the same in mode 8, while the other modes that dispatch
// then take the click as a plain point.
int (*evt_kind_click[EVT_KINDS])(int slot, int x, int y, int code);
int (*evt_kind_key[EVT_KINDS])(int slot, int code);

// Events carry their window as a plain word; this turns it back into the pointer.
static XDrawableRec* as_window(intptr_t word) { return (XDrawableRec*)word; }

// ------------------------------------------------------------ queries and waits

int evt_query_pointer(XDrawableRec* window, int* x, int* y)
{
    // The position comes back relative to the given window; the root position and the button mask
    // are dropped.
    XDrawableRec *root, *child;
    int rx, ry;
    unsigned mask;
    XQueryPointer(x_display, window, &root, &child, &rx, &ry, x, y, &mask);
    return 1;
}

void evt_query_root_pointer(int* x, int* y)
{
    XDrawableRec *root, *child;
    int wx, wy;
    unsigned mask;
    XQueryPointer(x_display, nullptr, &root, &child, x, y, &wx, &wy, &mask);
}

void evt_tick_stamp(uint32_t* a, uint32_t* b)
{
    uint32_t t;
    win_tick_count(&t);
    *a = *b = t;
}

// Op 0 starts the clock, op 2 reads and restarts it, any other op just reads. The subtraction is
// unsigned, so it holds when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32 ms.
int evt_elapsed_ms(uint32_t* start, uint32_t* now, int op)
{
    uint32_t t;
    win_tick_count(&t);
    if (op == 0) {
        *start = *now = t;
        return 0;
    }
    int ms = (int)(t - *start);
    if (op == 2) *start = *now = t;
    return ms;
}

// Waits for the release as well, so that it does not reach the next input. The number returned is
// the physical button, not the logical one.
int evt_wait_button()
{
    XEventRec e;
    while (!XCheckTypedEvent(x_display, X_BUTTON_PRESS, &e)) Sleep(1);
    int button = (int)e.word[2];
    while (!XCheckTypedEvent(x_display, X_BUTTON_RELEASE, &e)) Sleep(1);
    return button;
}

// Takes events until a key is pressed and then until one is released; whatever else arrives
// meanwhile is dropped.
int evt_wait_keysym()
{
    XEventRec e;
    do XNextEvent(x_display, &e);
    while (e.word[0] != X_KEY_PRESS);
    int sym = (int)e.word[5];
    // Brings a negative symbol into the byte range, so -28 becomes 228; values from 0 to 255 stay
    // as they are.
    if (sym < 256) sym &= 0xff;
    do XNextEvent(x_display, &e);
    while (e.word[0] != X_KEY_RELEASE);
    return sym;
}

// Returns the code of the last press found, or 0 if there was none. Releases are translated too,
// which keeps the key state in step.
int evt_poll_keys()
{
    int last = 0;
    XEventRec e;
    // A check passes at most two window messages into the event ring, and a
    // press may wait behind others (the release of the key that started the
    // work): the checks go on while messages wait, within the ring's room.
    for (int checks = 0; checks < 40; checks++) {
        if (XCheckTypedEvent(x_display, X_KEY_PRESS, &e)) {
            last = inp_translate_key(&e, 0, (int)e.word[4]);
            while (XCheckTypedEvent(x_display, X_KEY_RELEASE, &e)) inp_translate_key(&e, 1, 0);
            continue;
        }
        MSG m;
        // Looks without removing: the message stays for the next check to pass on, and an empty
        // queue ends the polling.
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) break;
    }
    return last;
}

// Notices for other windows are taken from the queue and passed by. After 5000 waits of a
// millisecond it gives up, so a missing notice cannot hang the program.
void evt_wait_destroyed(XDrawableRec* window)
{
    XEventRec e;
    for (int spins = 0; spins < 5000; spins++) {
        if (XCheckTypedEvent(x_display, X_DESTROY_NOTIFY, &e)) {
            if (as_window(e.word[1]) == window) return;
            continue;
        }
        Sleep(1);
    }
}

// Stores an expose rectangle in its window's slot; false when the window is
// not registered.
static bool store_expose(const XEventRec& e)
{
    int slot = win_slot_of(as_window(e.word[1]));
    // The caller learns from false that there is nothing to repaint for this event.
    if (slot < 0) return false;
    WindowRecord& r = win_registry[slot];
    if (r.expose_count < 0) r.expose_count = 0;
    if (r.expose_count < WIN_EXPOSE_MAX) {
        int16_t* q = r.expose_rects[r.expose_count];
        q[0] = (int16_t)e.word[2];
        q[1] = (int16_t)e.word[3];
        q[2] = (int16_t)e.word[4];
        q[3] = (int16_t)e.word[5];
    }
    // Beyond the room the count still grows, so the repaint goes whole.
    if (r.expose_count <= WIN_EXPOSE_MAX) r.expose_count++;
    return true;
}

// Waits up to five seconds for the window's own expose and swallows it, so no repaint follows from
// it. Exposes of other windows that arrive first are stored and painted at the end.
int evt_flush_exposes(XDrawableRec* window)
{
    uint32_t start, now;
    evt_elapsed_ms(&start, &now, 0);
    bool stored = false;
    XEventRec e;
    while (evt_elapsed_ms(&start, &now, 1) < 5000) {
        if (!XCheckTypedEvent(x_display, X_EXPOSE, &e)) {
            Sleep(1);
            continue;
        }
        if (as_window(e.word[1]) == window) break;
        stored |= store_expose(e);
    }
    if (stored) evt_redraw_windows();
    return 0;
}

// ------------------------------------------------------------ repaint

static XGcRec** clip_gcs(int* count)
{
    // Static so that the pointer is good after the return; the next call fills the same array
    // again. The 14 named contexts and the two for dashes take 16 of the 17 places beyond the 256,
    // so further contexts soon need more room.
    static XGcRec* list[256 + 17];
    int n = 0;
    for (XGcRec* gc : win_gc_cell) list[n++] = gc;
    XGcRec* named[] = {scr_gc_text, win_gc_text_inverse, win_gc_menu_text, win_gc_text_b,
                       win_gc_colour34, win_gc_face, win_gc_light, win_gc_dark, scr_gc,
                       scr_gc_label, win_gc_xor_b, win_gc_mark, win_gc_xor_c, win_gc_hilite};
    for (XGcRec* gc : named) list[n++] = gc;
    if (!scr_native_dash) list[n++] = scr_gc_dash, list[n++] = scr_gc_dash_arc;
    *count = n;
    return list;
}

void evt_clip_to_exposed(int slot, int mode)
{
    int n;
    XGcRec** gcs = clip_gcs(&n);
    const WindowRecord& r = win_registry[slot];
    // Mode 1 clips while the count is below WIN_EXPOSE_MAX; from there on some rectangles may not
    // have been stored, so the mask comes off and the window is painted whole. Mode 0 removes the
    // clipping, any other mode sets it.
    bool clip = mode == 1 ? r.expose_count <= WIN_EXPOSE_MAX - 1 : mode != 0;
    XRectangleRec rects[WIN_EXPOSE_MAX];
    int count = r.expose_count < WIN_EXPOSE_MAX ? r.expose_count : WIN_EXPOSE_MAX;
    for (int i = 0; i < count; i++)
        rects[i] = {r.expose_rects[i][0], r.expose_rects[i][1], (uint16_t)r.expose_rects[i][2],
                    (uint16_t)r.expose_rects[i][3]};
    for (int i = 0; i < n; i++) {
        // A null context is passed by.
        if (!gcs[i]) continue;
        if (clip) XSetClipRectangles(x_display, gcs[i], 0, 0, rects, count, 0);
        else XSetClipMask(x_display, gcs[i], nullptr);
    }
}

static void paint_drawing_area(int slot)
{
    WindowRecord& r = win_registry[slot];
    if (progress_open && op_busy) return;
    // -1 asks for one repaint to be left out. It turns into 0 here, so the next one is done again.
    if (drawing_backing_valid == -1) {
        drawing_backing_valid = 0;
        return;
    }
    // The tracking's XOR figures come off before the picture is painted
    // under them and go back on after.
    bool figures = inp_figures_toggle && inp_cross_window == r.window;
    if (figures) inp_figures_toggle();
    // A valid back buffer is copied, which spares drawing the picture anew.
    if (r.has_back_buffer && drawing_backing_valid) {
        XCopyArea(x_display, r.back_buffer, r.window, scr_gc, 0, 0, r.width, r.height, 0, 0);
    } else if (evt_kind_painter[WIN_KIND_DRAWING]) {
        // The drawing's own redraw belongs to the 2D display; a painter
        // installed for kind 5 takes the expose rectangles from the slot.
        evt_kind_painter[WIN_KIND_DRAWING](slot);
    }
    if (figures) {
        // The painter may have made another drawable current, and the figures must go back onto
        // the window they were taken from.
        win_set_drawable(r.window);
        inp_figures_toggle();
    }
}

// For the status, prompt and menu bar windows an installed painter goes before the built-in one.
// The drawing has its own path, and a canvas with a back buffer is copied without asking a
// painter.
static void paint_slot(int slot)
{
    int kind = win_registry[slot].kind;
    switch (kind) {
    case WIN_KIND_STATUS:
        if (!evt_kind_painter[kind]) return win_status_panel(1);
        break;
    case WIN_KIND_PROMPT:
        if (!evt_kind_painter[kind]) return prompt_redraw();
        break;
    case WIN_KIND_DRAWING:
        return paint_drawing_area(slot);
    case WIN_KIND_MENU_BAR:
        if (!evt_kind_painter[kind]) {
            win_draw_bevel(0, 0, win_registry[slot].width - 1, win_registry[slot].height - 1, 1, 0);
            return;
        }
        break;
    case WIN_KIND_CANVAS:
        if (win_registry[slot].has_back_buffer) {
            const WindowRecord& r = win_registry[slot];
            XCopyArea(x_display, r.back_buffer, r.window, scr_gc, 0, 0, r.width, r.height, 0, 0);
            return;
        }
        break;
    default:
        break;
    }
    if (kind >= 0 && kind < EVT_KINDS && evt_kind_painter[kind]) evt_kind_painter[kind](slot);
}

void evt_redraw_windows()
{
    // Painters may change the current drawable and the drawing window. Both are put back, so a
    // repaint in the middle of a command does not redirect its output.
    XDrawableRec* kept = cur_drawable;
    XDrawableRec* kept_drawing = drawing_window;
    // Starts at 1, so the main window in slot 0 is not painted here.
    for (int slot = 1; slot < win_registry_count; slot++) {
        WindowRecord& r = win_registry[slot];
        if (r.expose_count <= 0) continue;
        evt_clip_to_exposed(slot, 1);
        win_set_drawable(r.window);
        paint_slot(slot);
        win_flush();
        evt_clip_to_exposed(slot, 0);
        // Cleared last, because both the clipping and the painters read the rectangles of the
        // slot.
        r.expose_count = 0;
    }
    drawing_window = kept_drawing;
    win_set_drawable(kept);
}

// ------------------------------------------------------------ dispatch

// The press of the key evt_get_input reported last, for evt_put_back_key.
static XEventRec last_key_press;
// 0 means that there is no press to put back.
static int last_key_code;

void evt_put_back_key(int code)
{
    // Only the key reported last can go back. Clearing the code first keeps the same press from
    // being put back twice.
    if (!code || code != last_key_code) return;
    last_key_code = 0;
    XPutBackEvent(x_display, &last_key_press);
}

// Returns 1 for a character the caller may use, such as 65. A control code stops the input and
// returns 0: 27 sets inp_break, 127 inp_back and any other is left in inp_pending_key.
int evt_key_interrupts(int code)
{
    if (code >= 32 && code != 127) return 1;
    sys_go_on = 0;
    if (code == 27) inp_break = 1;
    else if (code == 127) inp_back = 1;
    else inp_pending_key = (uint8_t)code;
    return 0;
}

// Searches from the end of the registry, so the dialog in the highest slot counts as the topmost.
// Slot 0 is not looked at, and -1 means there is none.
static int topmost_dialog()
{
    for (int i = win_registry_count - 1; i >= 1; i--)
        if (win_registry[i].kind == WIN_KIND_DIALOG) return i;
    return -1;
}

// Answers 0 when the code is to end the waiting input and 1 when no handler wants it; otherwise
// the handler of the window kind decides.
static int dispatch_key(int slot, int code)
{
    int kind = win_registry[slot].kind;
    bool has_key_handler = kind >= 0 && kind < EVT_KINDS && evt_kind_key[kind];
    if (code == 9 || code == -9) return has_key_handler ? evt_kind_key[kind](slot, code) : 1;
    // These codes go past the window's handler straight to whoever asked for input.
    if ((code >= 187 && code <= 196) || (code >= 212 && code <= 221)) return 0;
    // 13 and 8 are control codes too but belong to the window's handler, so they are left out of
    // the stopping ones.
    if (code == 127 || (code >= 0 && code < 32 && code != 13 && code != 8)) {
        sys_go_on = 0;
        if (code == 27) inp_break = 1;
        else if (code == 127) {
            // A 2 says that a dialog was closed by its frame. It must not be lowered to a plain
            // step back when the 127 of that closing comes through here.
            if (inp_back != 2) inp_back = 1;
        } else inp_pending_key = (uint8_t)code;
        return 0;
    }
    return has_key_handler ? evt_kind_key[kind](slot, code) : 1;
}

int evt_dispatch(XDrawableRec* window, int x, int y, int is_key, int code)
{
    // Handlers may draw in other windows; the caller's drawable is put back before the return.
    XDrawableRec* kept = cur_drawable;
    int slot = win_slot_of(window);
    int answer = 1;
    if (slot < 0) return 1;
    // The middle and right buttons arrive as 13 and 127 and are treated as the keys of those
    // codes, whatever the caller said.
    if (!is_key && (code == 13 || code == 127)) is_key = 1;
    if (is_key) {
        int kind = win_registry[slot].kind;
        // A key struck while the pointer is over the canvas or the drawing belongs to an open
        // dialog, if there is one.
        if (kind == WIN_KIND_CANVAS || kind == WIN_KIND_DRAWING) {
            int d = topmost_dialog();
            if (d > 0) slot = d;
        }
        // A covered window gets no keys; the 1 lets the wait go on.
        answer = win_registry[slot].covered ? 1 : dispatch_key(slot, code);
    } else {
        int kind = win_registry[slot].kind;
        if (kind >= 0 && kind < EVT_KINDS && evt_kind_click[kind]) answer = evt_kind_click[kind](slot, x, y, code);
    }
    if (cur_drawable != kept) win_set_drawable(kept);
    return answer;
}

// ------------------------------------------------------------ the input routine

enum { RESULT_NONE = 0, RESULT_KEY = 1, RESULT_RELEASE = 2, RESULT_MOTION = EVT_RESULT_MOTION };

// The table holds the physical number for each logical button. With 1, 3, 2 in it physical 3
// becomes logical 2; a number not in the table counts as the first button.
static int logical_button(int physical)
{
    for (int i = 0; i < evt_button_count && i < 3; i++)
        if (evt_button_table[i] == physical) return i + 1;
    return 1;
}

// The far edge itself is allowed, so x may equal view_px_w.
static void clamp_to_drawing(int* x, int* y)
{
    if (*x < 0) *x = 0;
    if (*x > view_px_w) *x = view_px_w;
    if (*y < 0) *y = 0;
    if (*y > view_px_h) *y = view_px_h;
}

// A "+" panel command in the pending text; true when one was taken.
static bool take_panel_command() { return menu_panel_command(); }

// The blocking wait while the pointer is over an icon panel: the queue is
// looked into between hover-hint steps.  1 an event in e; 2 the hint step
// chose a command (in cmd_pending_text); 3 it handed on a key (key, x, y).
static int wait_over_panels(XEventRec* e, int* x, int* y, int* key)
{
    const int mask = X_KEY_PRESS_MASK | X_KEY_RELEASE_MASK | X_BUTTON_PRESS_MASK | X_BUTTON_RELEASE_MASK |
                     X_ENTER_WINDOW_MASK | X_EXPOSURE_MASK | X_STRUCTURE_NOTIFY_MASK;
    for (;;) {
        if (XCheckMaskEvent(x_display, mask, e) || XCheckTypedEvent(x_display, X_CLIENT_MESSAGE, e)) return 1;
        int choice = 0, flag = 0;
        XDrawableRec* w = nullptr;
        int r = evt_icon_hint(&choice, &flag, 0, x, y, key, &w);
        if (r == 2 || r == 3) return r;
        // Once the pointer has left the panels no hint is due, so a plain blocking wait takes
        // over.
        if (!evt_pointer_over_panel()) {
            XNextEvent(x_display, e);
            return 1;
        }
        // Sleep until the next message or a short while for the hint time.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT);
    }
}

// While a macro is recorded, two Esc presses in a row offer to end the
// recording; its file then ends before the first of them.
static void macro_esc_step(bool esc)
{
    // Any other input between them breaks the pair, and the next Esc counts as a first one again.
    if (!esc) {
        evt_esc_seen = 0, evt_esc_mark = -1;
        return;
    }
    if (!evt_esc_seen) {
        evt_esc_seen = 1, evt_esc_mark = dlg_mac_buf_pos();
        return;
    }
    char text[400];
    msg_format(text, sizeof text, MSG(3553), "s", dlg_mac_file_name());
    // The second Esc may already have set the stop flags. They are set aside because the question
    // needs sys_go_on, and put back so that the Esc keeps its effect.
    uint8_t kept_go_on = sys_go_on, kept_break = inp_break, kept_back = inp_back, kept_key = inp_pending_key;
    int kept = mac_recording;
    // Recording is off during the question, so the answer does not get into the macro.
    mac_recording = 0;
    sys_go_on = 1;
    uint8_t yes = 1;
    dlg_ask_yes_no(1, &yes, text);
    // Must be read before the flags are put back, since sys_go_on still tells here whether the
    // question was broken off.
    bool stop = sys_go_on && yes;
    mac_recording = kept;
    sys_go_on = kept_go_on, inp_break = kept_break, inp_back = kept_back, inp_pending_key = kept_key;
    int mark = evt_esc_mark;
    evt_esc_seen = 0, evt_esc_mark = -1;
    if (stop) dlg_mac_record_end_at(mark);
}

// The pan, zoom and 3D rotation a button starts in the middle of any input:
// they take their events from this routine while evt_dyn_mode is 1 and end
// with the release of the button that started them (then, when a second
// button was held, with the release of all of them).
static void run_dynamic_mode(void (*run)(), int by_modifier)
{
    // Both must be set before run is called, because the inner evt_get_input reads them.
    evt_dyn_mode = 1;
    evt_dyn_by_modifier = by_modifier;
    run();
    // Still 1 means that the movement ended without the inner input seeing a release. When a
    // second button was used, state 2 then swallows the releases to come.
    if (evt_dyn_mode == 1) evt_dyn_mode = by_modifier ? 0 : 2;
}

static void run_dynamic(int zoom, int by_modifier)
{
    if (zoom) run_dynamic_mode([] { view_zoom_dynamic(0, 1); }, by_modifier);
    else run_dynamic_mode([] { view_pan_dynamic(1); }, by_modifier);
}

int evt_get_input(int mode, int* x, int* y, int* key, int* window)
{
    // Hints over the icon panels are offered in these three modes; elsewhere the panel flag is
    // cleared, so the wait takes its plain path.
    bool hints = evt_hint_mode && (mode == 1 || mode == 3 || mode == 4);
    if (hints && !evt_choice_made) evt_pointer_over_panel();
    else evt_over_panel = 0;
    *x = *y = *key = 0;
    // Mode 8 passes input to the windows' handlers, and 14 does the same but returns at once when
    // nothing waits. Mode 7 reports pointer and first button in whatever window, with 10 and 15
    // measuring in the window the caller names. Mode 5 is a drag, 3 and 4 follow the pointer in
    // the drawing, 9 in the main window.
    bool poll_once = false, given_window = false;
    if (mode == 14) mode = 8, poll_once = true;
    if (mode == 10 || mode == 15) mode = 7, given_window = true;
    bool motion = mode == 3 || mode == 4 || mode == 5 || mode == 7 || mode == 9 || mode == 12;
    int result = RESULT_NONE;
    bool done = false;
    // Static because the press may arrive in one call and the release in a later one.
    static int remembered = 0;   // code of the held middle or right button
    bool closed_by_frame = false;   // a dialog or pop-up closed by its frame
    bool repaint_esc = false;       // the Esc that hands a repaint to a view command

    // A drag input that follows another input waits for the release of the
    // button that answered the other one (a point clicked by its press), so
    // that the same press does not start the drag.
    bool release_first = false;
    if (mode == 5 && !evt_button_held[1] && !evt_button_held[2] && !(evt_dyn_mode && evt_dyn_by_modifier) &&
        evt_button1_down) {
        // After another drag the button still held simply carries on; after any other input its
        // release is awaited first.
        if (!evt_prev_drag) release_first = true;
        else evt_drag_state = 1;
    }

    while (!done) {
        if (evt_drag_state == -1) {
            evt_drag_state = 0;
            evt_button_held[0] = evt_button_held[1] = evt_button_held[2] = 0;
            evt_button1_down = 0;
        }
        XEventRec e;
        if (release_first && !evt_button1_down) release_first = false;
        // Motion modes poll so that they can report the pointer, but wait for an event while the
        // middle or right button is held. State 1 keeps polling and state 2 blocks in any mode:
        // mode 5 with no button held polls, and with the middle one held it waits.
        bool block = (evt_dyn_mode != 1 && (!motion || evt_button_held[1] || evt_button_held[2] || release_first)) ||
                     evt_dyn_mode == 2;
        bool got;
        if (block && !poll_once && hints && evt_over_panel) {
            int r = wait_over_panels(&e, x, y, key);
            got = true;
            if (r != 1) {
                // The hint step has filled in the answer and there is no event, so the type is
                // cleared and the switch below does nothing.
                e.word[0] = 0;
                result = RESULT_NONE;
                done = true;
            }
        } else if (block && !poll_once) {
            XNextEvent(x_display, &e);
            got = true;
        } else {
            got = XCheckMaskEvent(x_display, evt_event_mask | X_ENTER_WINDOW_MASK, &e) ||
                  XCheckTypedEvent(x_display, X_CLIENT_MESSAGE, &e);
        }
        if (!got) {
            // An empty queue answers as a key with code 0, by which the caller can tell it from
            // real input.
            if (poll_once) {
                cmd_pending_text[0] = 0;
                *key = 0, *x = *y = 0;
                return RESULT_KEY;
            }
            if (mode == 7) {
                // Tracking gets a position on every empty poll, measured in the caller's window or
                // else in the main one.
                XDrawableRec* w = given_window && window && *window ? (XDrawableRec*)(intptr_t)*window : main_window;
                evt_query_pointer(w, x, y);
                *key = 32;
                if (window && !given_window) *window = (int)(intptr_t)w;
                return RESULT_MOTION;
            }
            evt_query_pointer(mode == 9 ? main_window : drawing_window, x, y);
            // The running movement gets a report on each empty poll, moved or not; the short sleep
            // keeps it from taking the whole processor.
            if (evt_dyn_mode == 1) {
                evt_drag_pos[0] = *x, evt_drag_pos[1] = *y;
                *key = 105;
                Sleep(1);
                return RESULT_MOTION;
            }
            if (mode == 5 && evt_button_held[0]) {
                if (*x != evt_drag_pos[0] || *y != evt_drag_pos[1]) {
                    evt_drag_pos[0] = *x, evt_drag_pos[1] = *y;
                    *key = 105;
                    result = RESULT_MOTION;
                    // Leaves the loop and not the function, so the position is still limited to
                    // the drawing below.
                    break;
                }
                Sleep(1);
                continue;
            }
            // With the first button down the other tracking modes report nothing until it is
            // released.
            if (evt_button_held[0] && mode != 9 && mode != 12) {
                Sleep(1);
                continue;
            }
            // Pointer tracking asks again at once: while nothing moves it
            // waits for the next input (at most a few milliseconds) instead
            // of spinning.
            static int still[2] = {-1, -1};
            if ((mode == 3 || mode == 4) && *x == still[0] && *y == still[1]) x_wait_for_input(10);
            still[0] = *x, still[1] = *y;
            result = RESULT_NONE;
            break;
        }
        if (evt_dyn_mode == 1) {
            // A running pan or zoom takes keys as pointer reports and ends
            // with a button's release; everything else waits.
            int type = (int)e.word[0];
            if (type == X_KEY_PRESS || type == X_KEY_RELEASE) {
                inp_translate_key(&e, type == X_KEY_RELEASE, (int)e.word[4]);
                evt_query_pointer(drawing_window, x, y);
                evt_drag_pos[0] = *x, evt_drag_pos[1] = *y;
                *key = 105;
                return RESULT_MOTION;
            }
            if (type == X_BUTTON_RELEASE) {
                int b = logical_button((int)e.word[2]);
                evt_button_held[b - 1] = 0;
                if (b == 1) evt_button1_down = 0;
                evt_drag_state = 0;
                // Started by a key, the movement is over with this release. Started with a second
                // button, state 2 first waits until every button is up.
                evt_dyn_mode = evt_dyn_by_modifier ? 0 : 2;
                *key = 13;
                return RESULT_NONE;
            }
            // Further presses are just noted, so that the ending state knows which releases it
            // must wait for.
            if (type == X_BUTTON_PRESS) {
                int b = logical_button((int)e.word[2]);
                evt_button_held[b - 1] = 1;
                if (b == 1) evt_button1_down = 1;
            }
            continue;
        }
        switch ((int)e.word[0]) {
        case X_KEY_PRESS: {
            int code = inp_translate_key(&e, 0, (int)e.word[4]);
            // A key that gives no code does not end the wait.
            if (!code) break;
            int key_mods = (int)e.word[4] & (X_SHIFT_MASK | X_CONTROL_MASK);
            if (v3d_active && key_mods && code >= 203 && code <= 206 && v3d_hooks.rotate_step && mode != 8) {
                // Ctrl, Ctrl+Shift and Shift with an arrow key turn the 3D view.
                double step = key_mods == X_CONTROL_MASK ? v3d_rot_steps[0]
                              : key_mods == X_SHIFT_MASK ? v3d_rot_steps[2] : v3d_rot_steps[1];
                // Shift with code 205, for example, turns by plus v3d_rot_steps[2] with first
                // argument 1, while 203 turns the other way. The key is used up here and the
                // command goes on waiting.
                if (code == 203) v3d_hooks.rotate_step(1, -step);
                else if (code == 204) v3d_hooks.rotate_step(0, -step);
                else if (code == 205) v3d_hooks.rotate_step(1, step);
                else v3d_hooks.rotate_step(0, step);
                break;
            }
            *x = (int)e.word[2];
            *y = (int)e.word[3];
            if (mode == 8) {
                // Shift with Tab goes to the handlers as -9, while the caller still receives 9.
                int c = (code == 9 && (e.word[4] & X_SHIFT_MASK)) ? -9 : code;
                if (evt_dispatch(as_window(e.word[1]), *x, *y, 1, c) != 0) break;
            }
            // The event's position belongs to the window that had the key, but these modes want a
            // point in the drawing.
            if (mode >= 3 && mode <= 5) evt_query_pointer(drawing_window, x, y);
            *key = code;
            // Kept for evt_put_back_key, so just presses that are reported can be put back.
            last_key_press = e;
            last_key_code = code;
            result = RESULT_KEY;
            done = true;
            break;
        }
        case X_KEY_RELEASE:
            inp_translate_key(&e, 1, 0);
            break;
        case X_ENTER_NOTIFY:
            if (hints) {
                // After a choice the hints rest until the pointer was outside
                // the panels once.
                int over = evt_pointer_over_panel();
                if (evt_choice_made && !over) evt_choice_made = 0;
                if (evt_choice_made) evt_over_panel = 0;
            }
            break;
        case X_BUTTON_PRESS: {
            int b = logical_button((int)e.word[2]);
            XDrawableRec* w = as_window(e.word[3]);
            *x = (int)e.word[4];
            *y = (int)e.word[5];
            if (b == 1) {
                evt_button_held[0] = evt_button1_down = 1;
                // In the drawing Ctrl (or the right button held) pans and
                // Shift zooms, whatever input waits.
                int mods = (int)e.word[1] & (X_SHIFT_MASK | X_CONTROL_MASK);
                // Tested before pan and zoom, as the middle button held must win over a single
                // Ctrl or Shift.
                if (evt_dyn_mode == 0 && w == drawing_window && mode != 7 && mode != 12 && v3d_active &&
                    (evt_button_held[1] || mods == (X_SHIFT_MASK | X_CONTROL_MASK)) && v3d_hooks.rotate_dynamic2) {
                    // The first button with the middle one held, or with
                    // Ctrl+Shift, turns the 3D view about the screen axes.
                    run_dynamic_mode([] { v3d_hooks.rotate_dynamic2(1); }, !evt_button_held[1]);
                    // The middle button was used for turning, so its release must no longer count
                    // as 13.
                    if (!evt_dyn_by_modifier) remembered = 0;
                    break;
                }
                if (evt_dyn_mode == 0 && w == drawing_window && mode != 7 && mode != 12 &&
                    (evt_button_held[2] || mods == X_CONTROL_MASK || mods == X_SHIFT_MASK)) {
                    // Shift alone zooms. Ctrl pans, and so does the right button held, even with
                    // Shift down.
                    run_dynamic(mods == X_SHIFT_MASK && !evt_button_held[2], !evt_button_held[2]);
                    break;
                }
                if (w != drawing_window && mode != 7 && mode != 12) {
                    // The point modes take points in the drawing only, so a press elsewhere is
                    // ignored.
                    if (mode >= 3 && mode <= 5) break;
                    int a = evt_dispatch(w, *x, *y, 0, 32);
                    if (a < 0 || (a > 0 && mode == 8)) break;
                    if (a == 0) {
                        *key = 13;
                        result = RESULT_KEY;
                        done = true;
                        break;
                    }
                }
                *key = inp_point_active ? 105 : 32;
                // The drag starts from the press, so the first motion report needs a real move.
                if (mode == 5) evt_drag_pos[0] = *x, evt_drag_pos[1] = *y;
                if (mode == 7 && window) *window = (int)(intptr_t)w;
                result = RESULT_KEY;
                done = true;
            } else if (b == 2) {
                evt_button_held[1] = 1;
                // The middle and right buttons answer on release, not on press, because a press
                // may still become the start of a two-button movement.
                remembered = 13;
                // With the right button held the middle one turns the 3D view.
                if (evt_dyn_mode == 0 && evt_button_held[2] && w == drawing_window && mode != 7 && mode != 12 &&
                    v3d_active && v3d_hooks.rotate_dynamic) {
                    remembered = 0;
                    run_dynamic_mode([] { v3d_hooks.rotate_dynamic(1); }, 0);
                }
            } else {
                evt_button_held[2] = 1;
                remembered = 127;
                if (evt_dyn_mode == 0 && evt_button_held[1] && w == drawing_window && mode != 7 && mode != 12) {
                    // Both buttons now belong to the zoom, so neither release may be taken for 13
                    // or 127.
                    remembered = 0;
                    run_dynamic(1, 0);
                }
            }
            break;
        }
        case X_BUTTON_RELEASE: {
            int b = logical_button((int)e.word[2]);
            XDrawableRec* w = as_window(e.word[3]);
            evt_button_held[b - 1] = 0;
            if (b == 1) evt_button1_down = 0;
            evt_drag_state = 0;
            if (evt_dyn_mode == 2) {
                // The ending pan or zoom keeps its releases from the waiting input.
                if (!evt_button_held[0] && !evt_button_held[1] && !evt_button_held[2]) evt_dyn_mode = 0;
                remembered = 0;
                break;
            }
            if (b == 1) {
                // The first button has already answered with its press; tracking alone wants to
                // hear of the release as well.
                if (mode == 7) {
                    *x = (int)e.word[4], *y = (int)e.word[5], *key = 32;
                    if (window) *window = (int)(intptr_t)w;
                    result = RESULT_RELEASE;
                    done = true;
                }
                break;
            }
            int code = b == 2 ? 13 : 127;
            *x = (int)e.word[4];
            *y = (int)e.word[5];
            if (mode == 8) {
                // The release goes to the window as a key, and just the answer 0 ends the wait.
                // Over the drawing it has no effect in this mode.
                if (w != drawing_window && evt_dispatch(w, *x, *y, 1, code) == 0) {
                    *key = code;
                    result = RESULT_KEY;
                    done = true;
                }
                break;
            }
            // Counts if this button's press is the one remembered, so a release left over from a
            // movement gives nothing.
            if (remembered == code) {
                remembered = 0;
                *key = code;
                result = mode == 7 ? RESULT_RELEASE : RESULT_KEY;
                if (mode == 7 && window) *window = (int)(intptr_t)w;
                done = true;
            }
            break;
        }
        case X_EXPOSE: {
            // What a window that saved the area covers may have changed
            // meanwhile: the exposed part is drawn anew.
            if (drawing_backing_valid)
                for (int i = 1; i < win_registry_count; i++)
                    if (win_registry[i].backing_owner) {
                        drawing_backing_valid = 0;
                        break;
                    }
            // Takes all waiting exposes before painting, so each window is painted once with all
            // its rectangles.
            bool stored = store_expose(e);
            while (XCheckTypedEvent(x_display, X_EXPOSE, &e)) stored |= store_expose(e);
            int area = win_slot_of(drawing_window);
            if (stored && view_cmd_state == 1 && area >= 0 && win_registry[area].expose_count > 0) {
                // A view command that follows the pointer paints the area
                // itself; the other windows are repainted here.
                view_cmd_state = 3;
                // Cleared so that the repaint below leaves the drawing to the view command, which
                // learns from state 3 and the Esc that it has to paint.
                win_registry[area].expose_count = 0;
                evt_redraw_windows();
                *key = 27;
                result = RESULT_KEY;
                done = true;
                repaint_esc = true;
                break;
            }
            if (stored) {
                evt_redraw_windows();
                // Mode 12 returns after a repaint, so that its caller can put back what it had
                // drawn on top.
                if (mode == 12) return RESULT_NONE;
            }
            break;
        }
        case X_CONFIGURE_NOTIFY: {
            XEventRec later;
            while (XCheckTypedEvent(x_display, X_CONFIGURE_NOTIFY, &later)) e = later;
            int slot = win_slot_of(as_window(e.word[1]));
            if (slot == 0) {
                int w = (int)e.word[4], h = (int)e.word[5];
                // A main window that was merely moved keeps its size and is ignored. A new size is
                // noted and the input broken off with Esc, so that the running command ends first.
                if (w != win_registry[0].width || h != win_registry[0].height) {
                    win_new_width = w;
                    win_new_height = h;
                    sys_go_on = 0;
                    inp_interrupted = 1;
                    *key = 27;
                    result = RESULT_KEY;
                    done = true;
                }
            } else if (slot > 0) {
                WindowRecord& r = win_registry[slot];
                // The window has moved or changed size, so the saved picture of the drawing may no
                // longer match what is visible.
                drawing_backing_valid = 0;
                if (slot < v3d_cache_mark && v3d_hooks.drop_image_cache) v3d_hooks.drop_image_cache(0);
                // The distance is measured from the old place, so this must come before create_x
                // and create_y are updated below.
                if (r.move_tracking) {
                    r.move_dx = (int)e.word[2] - r.create_x;
                    r.move_dy = (int)e.word[3] - r.create_y;
                    r.move_tracking = 0;
                }
                if (r.framed && r.kind != WIN_KIND_ICON_PANEL) {
                    // A dialog the user moved opens there again at its depth
                    // while the command runs: the remembered place becomes
                    // where it now stands (the place it was given may lie
                    // off the screen, where the window was pushed back in).
                    // With position memory off the first one, the window's
                    // own placing, is passed by.
                    int depth = 0;
                    // Depth counts the framed windows in lower slots, icon panels apart: the first
                    // dialog has depth 0 and one opened from it depth 1.
                    for (int i = 1; i < slot; i++)
                        if (win_registry[i].framed && win_registry[i].kind != WIN_KIND_ICON_PANEL) depth++;
                    if (r.no_position_memory) r.no_position_memory = 0;
                    else if (depth < WIN_DLG_DEPTHS && dlg_pos_x[depth] != WIN_NO_POSITION)
                        dlg_pos_x[depth] = (int)e.word[2], dlg_pos_y[depth] = (int)e.word[3];
                }
                r.create_x = (int)e.word[2];
                r.create_y = (int)e.word[3];
            }
            break;
        }
        case X_CLIENT_MESSAGE: {
            int slot = win_slot_of(as_window(e.word[1]));
            if (slot < 0 || e.word[2] != 32) break;
            int kind = win_registry[slot].kind;
            if (slot == 0) {
                inp_quit_or_close(0);
                cmd_pending_text[0] = 0;
                *key = 27;
            } else if (kind == WIN_KIND_DIALOG || kind == WIN_KIND_POPUP) {
                cmd_pending_text[0] = 0;
                closed_by_frame = true;
                // 2 marks a closing by the frame as against the Back button; dispatch_key leaves
                // it as it is.
                if (kind == WIN_KIND_DIALOG) inp_back = 2;
                *key = 127;
                // The dialog's own dispatch takes the step back first.
                if (mode == 8) evt_dispatch(as_window(e.word[1]), 0, 0, 1, 127);
                // A caller that merely polls gets the closing as a full break and not as a step
                // back.
                if (poll_once) *key = 27, inp_break = 1;
            } else if (kind == WIN_KIND_ICON_PANEL && (win_registry[slot].panel_flags & 8)) {
                *key = 27;
                inp_break = 1;
                cmd_pending_text[0] = 0;
            } else {
                // Other icon panels just close, and the wait goes on.
                if (kind == WIN_KIND_ICON_PANEL) win_close_window(win_registry[slot].window);
                break;
            }
            if (mode == 7 && window) *window = (int)(intptr_t)e.word[1];
            result = RESULT_KEY;
            done = true;
            break;
        }
        default:
            break;
        }
        // A command from a panel is used up here, so the input that brought it is withdrawn and
        // the wait starts again.
        if (done && take_panel_command()) {
            done = false;
            *key = 0;
        }
    }

    if (mode != 7) {
        // Pending command text overrides the key. Text that begins with '_' gives 186; in mode 8
        // other text stops the input but leaves the key; elsewhere it arrives as Esc with
        // inp_key_ready set, unless it begins with '~'.
        if (cmd_pending_text[0] == '_') {
            *key = 186;
            result = RESULT_NONE;
        } else if (cmd_pending_text[0] && mode == 8) {
            sys_go_on = 0;
        } else if (cmd_pending_text[0] && cmd_pending_text[0] != '~') {
            sys_go_on = 0;
            inp_key_ready = 1;
            *key = 27;
            result = RESULT_NONE;
        }
        // Mode 7 is left out because its positions may belong to any window and not just to the
        // drawing.
        clamp_to_drawing(x, y);
    }
    // Tells the next call whether a button still held belongs to an earlier drag or to the click
    // that answered this input.
    evt_prev_drag = inp_drag_input;
    // Closing a dialog by its frame counts as an Esc, while the Esc made for a repaint does not,
    // since the user pressed no key for it.
    if (mac_recording == 1 && mode != 7 && mode != 9 && mode != 12 && *key && !repaint_esc) macro_esc_step(*key == 27 || closed_by_frame);
    return result;
}
