// Input state and keys of quorlin: the flags through which every input
// reports how it ended, the command text of a menu choice that waits for the
// command loop, the one-byte key codes and their translation from key
// events.  The command loop above the user interface reads and clears the
// same flags; it is reached from here only through inp_command_loop.
//
// Owns the flags, texts and the record below.  Promises: a key event gives
// exactly one key code (0 for a key without one); the flags are plain bytes
// that any input may set and the command loop clears before every command.
//
// Key codes: 1..26 Ctrl+A..Z, 8 Backspace, 9 Tab, 13 Enter, 27 Esc, 32..126
// printable characters (the keypad's too), 127 step back (F12 and
// Ctrl+Backspace), 128..185 national letters, 186 a menu text beginning with
// "_", 187..196 F1..F10, 199 Home, 203..206 Left, Up, Right, Down, 207 End,
// 208 Page Down, 209 Page Up, 210 Insert, 211 Delete, 212..221 Shift+F1..F10
// (also F13..F22); Ctrl+F1..F8 give 195, 220, 196, 221, 199, 207, 211, 210.
#pragma once
#include <cstdint>

struct XEventRec;
struct XDrawableRec;

// How the running input ended.
extern uint8_t inp_break;          // Esc or an interrupting choice: the command stops
extern uint8_t inp_back;           // step back (1), or a dialog closed by its frame (2)
extern uint8_t inp_pending_key;    // control key 1..31 for the loop, or 64: run cmd_menu_text
extern uint8_t inp_key_ready;      // cmd_pending_text runs without new input
extern uint8_t inp_interrupted;    // the main window got a new size during the input
// A menu or panel choice (or a control key, or a new size of the main
// window) ended a box that has to be answered or read, and the box was
// shown again with the choice dropped: the command in progress ends once the
// backups are brought up to date.
extern uint8_t inp_interrupt_pending;
extern uint8_t inp_dialog_open;    // a message box, file dialog or panel is open: no hot keys
extern uint8_t inp_switch_allowed, inp_switch2_allowed;  // the input takes switch 1 / 2
extern uint8_t inp_switch_hit, inp_switch2_hit;          // that switch ended the input
extern int inp_context;            // kind of the running input (help topic)

// State of the graphic inputs of the command layer that the event routine
// and the status panel read.
extern uint8_t inp_point_active;   // point input waits: a left click gives "i", else a blank
extern uint8_t inp_drag_input;     // a placing command drags its targets
extern double inp_pointer_world[2];// world position of the pointer (coordinate readout)
extern double view_user_origin[2]; // typed absolute coordinates and the cursor step count from it
// Cursor step (counted from view_user_origin) and constraint: 0 off, 1 the
// axis of the larger displacement from inp_last_point, 2 horizontal, 3
// vertical; a negative mode is suspended and applies nothing.  The status
// panel shows them as "O", "H", "V" and "S".
extern uint8_t inp_step_on;
extern int inp_cursor_mode;
// The dy of the relative readout: 0 as it is, 1 its size (a distance from
// an axis), 2 inp_dy_radius in its place (a radius the input keeps).
extern int inp_dy_display;
extern double inp_dy_radius;
// The window the pointer tracking draws its crosshair and rubber band in
// (XOR figures), and the hook that draws them again, which takes them off
// when they are shown and puts them back when they were taken off: a
// repaint of that window takes them off first, so that the repaint does not
// draw over them and their next erase leaves no holes.
extern XDrawableRec* inp_cross_window;
extern void (*inp_figures_toggle)();
// The hook that takes the tracking's marks off the drawing area (the point
// label and the highlighted entity of the pick preview), for a picture
// saved under a window: a mark saved with it would come back with every
// repaint after the tracking has dropped it.
extern void (*inp_marks_off)();

// The command text of a menu, icon or panel choice waiting for the command
// loop or the running input; "+" a panel command, "~" a pop-up row, "_" a
// command to run at once.
enum { CMD_PENDING_SIZE = 256 };
extern char cmd_pending_text[CMD_PENDING_SIZE];

// Start-up state the command loop reads and clears at its start.
extern uint8_t cmd_startup_interrupted;  // a resize interrupted a start-up notice
extern uint8_t cmd_imenu_reloaded;       // the window changed: the first pass rebuilds it

extern int cmd_nested;                   // mode of the running nested command loop, 0 none
extern int mac_playing, mac_recording;   // a macro plays / is being recorded

// The key code of a key event (state: X_SHIFT_MASK, X_CONTROL_MASK); 0 for
// a key without one.  The release flag is not used.
int inp_translate_key(const XEventRec* event, int release, int state);
// 1 for text characters (32..126 and the national letters 128..185; with
// the Cyrillic font as the text font also its letters 224..241).
int inp_is_text_key(int code);
// Waits for the next key through evt_get_input and returns its code.
int inp_wait_key();
// Drains the waiting key presses; 1 when the last of them was code.
int inp_key_pressed(int code);

// The command loop as the inputs reach it.  A null member: hot keys run
// nothing, and quit only ends the running input.
struct InpCommandLoop {
    int (*run_hot_key)(int code);     // cmd_run_hot_key
    void (*quit_or_close)(int close); // cmd_quit_or_close
};
extern InpCommandLoop inp_command_loop;

// Set by the commands around their inputs.
extern uint8_t inp_enter_ends;   // 1: Enter without a point ends the sequence (then 2, sys_go_on cleared)
extern uint8_t inp_measuring;    // a drawing measurement runs for a typed value
extern int inp_track_flags;      // 1 while the pointer tracker runs; 2: a dynamic view change happened

// The last point and radius the drafting commands recorded: the reference of
// the relative and polar coordinate readout, and "Lx", "Ly", "Lr" of the
// expression evaluator.
extern double ed_last_x, ed_last_y, ed_last_radius;

// Runs the command bound to a key of 128 and above (or the pending "_" text
// for 186) in the middle of an input; returns 0.
int inp_run_hot_key(int code);
// The quit command (0) or close (1); returns when the user cancelled.
void inp_quit_or_close(int close);
