// What the dialog tests share: a user on another thread who answers the
// dialogs the program shows, turns of dlg_run, and pictures of windows.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ui/dlg.h"

struct XDrawableRec;

// The number of dialog windows open now.
int dlg_count();
// The newest dialog window and its form (null when none).
XDrawableRec* newest_dialog();
DialogForm* newest_form();

// Posts to a window: a character, a virtual key (Shift held when shift),
// a click of the left button at (x, y), or its press or release alone.
void post_char(XDrawableRec* w, int c);
void post_key(XDrawableRec* w, unsigned vk);
void post_click(XDrawableRec* w, int x, int y);
void post_press(XDrawableRec* w, int x, int y);
void post_release(XDrawableRec* w, int x, int y);
void post_close(XDrawableRec* w);
void post_text(XDrawableRec* w, const char* text);

// A user on another thread, answering what the program shows; the
// destructor waits until the user is done.
class User {
public:
    explicit User(std::function<void()> body) : thread_(body) {}
    ~User() { thread_.join(); }

private:
    std::thread thread_;
};
// For the user: waits until count dialogs are open and gives the newest.
XDrawableRec* wait_dialogs(int count);

struct Turn {
    int result, item, value, mode;
    std::string text;
};
// One call of dlg_run with the mode given.
Turn dlg_turn(DialogForm* form, int mode = 1);

// The pixels of a window's client area (0x00RRGGBB, row by row from the
// top), also written as a BMP file when path is given.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[(size_t)y * width + x]; }
};
Picture capture(XDrawableRec* w, const char* path = nullptr);
// The colour a GC draws with on the screen (0x00RRGGBB).
uint32_t gc_colour(struct XGcRec* gc);

// What is wrong with a dialog's layout as the window shows it: items whose
// rectangles (texts, labels, boxes, buttons, pictures, lists) overlap, and
// items that reach past the window's client area; one line each, empty
// when the layout is sound.
std::string dlg_layout_faults(XDrawableRec* w, DialogForm* form);
