// What the dialog engine's own files share: item casts, the form's window
// and hit table, text drawing in the screen font, and the steps one file
// runs for another.  Not for callers of the toolkit (they use ui/dlg.h).
#pragma once
#include <cstdint>

#include "ui/dlg.h"

struct WindowRecord;
struct XGcRec;

template <class T> inline T* dlg_as(DialogItem* item) { return reinterpret_cast<T*>(item); }
template <class T> inline const T* dlg_as(const DialogItem* item) { return reinterpret_cast<const T*>(item); }

inline bool dlg_is_button(int kind) { return kind >= DLG_CHECK && kind <= DLG_PUSH; }
inline bool dlg_is_list(int kind) { return kind == DLG_TEXT_LIST || kind == DLG_CHOICE_LIST; }
// Kinds that answer in macros (counted by the active numbers).
inline bool dlg_is_answerable(int kind)
{
    return dlg_is_button(kind) || kind == DLG_CHOICE_LIST || kind == DLG_SLIDER || kind == DLG_FIELD;
}

// The registry slot showing the form (also stored in window_slot), -1 none.
int dlg_slot_of(DialogForm* form);
// The form of a registry slot of kind 3 (or of a kind-4 child), null when
// the slot is not one of the engine's.
DialogForm* dlg_form_of_slot(int slot);

// Text in the screen font at a baseline, through the display code page;
// length -1 takes the whole text.
void dlg_text(int x, int baseline, const char* text, int length, XGcRec* gc);
// Blanks over n cells at a baseline.
void dlg_blank(int x, int baseline, int n);
// The text colour of an item: disabled items are drawn inactive.
XGcRec* dlg_text_gc(const DialogItem* item);
void dlg_line(int x0, int y0, int x1, int y1, XGcRec* gc);
void dlg_rect_outline(const DlgBox& b, XGcRec* gc);
void dlg_fill(int x0, int y0, int x1, int y1, XGcRec* gc);   // inclusive corners

// Layout of a form being shown (mode 2): positions, hit table, window size.
struct DlgLayout {
    HitRect* hits;    // DLG_MAX_HITS rectangles
    int hit_count;
    int width, height;
};
void dlg_layout_form(DialogForm* form, DlgLayout* out);

// The drawing pass: every item (all) or the changed ones.
void dlg_draw_form(DialogForm* form, int slot, bool all);
void dlg_draw_item(DialogForm* form, int slot, DialogItem* item, bool all);
// A list item's painting by its flags (full: the whole list).
void dlg_draw_list_item(DialogForm* form, int slot, DlgList* list, bool full);
void dlg_draw_button_state(DlgButton* b, int pressed);
// The list scroll bar: arrows, track and thumb; the rectangles of its five
// parts in the hit table (dlg_scroll_hits only computes them).
void dlg_draw_scroll_bar(DlgList* list, HitRect* hits);
void dlg_scroll_hits(const DlgList* list, HitRect* hits);
// Pixel geometry of a list: frame, text area, scroll bar.
struct DlgListGeom {
    int x, y;             // frame's top-left corner
    int text_w, height;   // frame size
    int bar_x;            // scroll bar's left edge (10 pixels wide)
    int row_h;
};
DlgListGeom dlg_list_geom(const DlgList* list);

// Close steps of a form (mode 0 and closing turns).
void dlg_close_steps(DialogForm* form);

// The engine's click, key and paint handlers for the input routine.
int dlg_on_click(int slot, int x, int y, int code);
int dlg_on_child_click(int slot, int x, int y, int code);
int dlg_on_key(int slot, int code);
void dlg_on_paint(int slot);

// A slider drag or canvas tracking that continues into this turn: true
// when it produced an answer (the item fired).
bool dlg_continue_drag(DialogForm* form);

// The last click on a window with a hit table, for double clicks.
extern int dlg_click_x, dlg_click_y;
extern uint32_t dlg_click_ticks;

// The form the progress window or the boxes closed last: the close steps
// clear progress_form through this.
void dlg_forget_progress_form(DialogForm* form);
// Keeps the registry's and the progress window's pointers when an adder
// moved the block.
void dlg_form_moved(uintptr_t old_block, DialogForm* new_block);
