// dlg_run, the one entry through which every dialog is shown, answered
// turn by turn, redrawn and closed; the close steps; finding a form's
// window.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/sys_start.h"
#include "ui/dlg_internal.h"
#include "ui/dlg_macro.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// Runs every dialog through dlg_run, whose mode picks the step: 2 opens, 1 takes one input turn, 7
// polls, 8 only draws, 4 redraws, 5 redraws everything and 0 closes. A turn draws the form, gets
// input from a playing macro or from evt_get_input, and lets take_answer report the first item
// marked as fired. The window registry ties a form to its window, and dlg_slot_of is asked again
// after steps that can close windows. Closing an open form, or failing to open one, frees it.
// dlg_last_kind and dlg_track_mode carry a canvas drag from one turn to the next.
int32_t dlg_last_kind;
int32_t dlg_track_mode;
int32_t dlg_last_item_pos;
int dlg_overwrite;

// ------------------------------------------------------------ the form's window

int dlg_slot_of(DialogForm* form)
{
    // Searched from the newest window down; slot 0 is not looked at. The form's memory is touched
    // only when it is found, which lets dlg_run ask after a hot key whether the form is still
    // open.
    for (int i = win_registry_count - 1; i >= 1; i--)
        if (win_registry[i].kind == WIN_KIND_DIALOG && win_registry[i].object == form) {
            form->window_slot = i;
            return i;
        }
    return -1;
}

// Maps a dialog's window, or the child window of one of its pictures, to the form. For a child the
// dialog is sought in lower slots only, as the child is registered after it. Null if the slot is
// out of range or belongs to neither.
DialogForm* dlg_form_of_slot(int slot)
{
    if (slot < 1 || slot >= win_registry_count) return nullptr;
    const WindowRecord& r = win_registry[slot];
    if (r.kind == WIN_KIND_DIALOG) return (DialogForm*)r.object;
    if (r.kind != WIN_KIND_CANVAS || !r.object) return nullptr;
    // A child window of a picture or canvas: its form must be shown.
    for (int i = slot - 1; i >= 1; i--)
        if (win_registry[i].kind == WIN_KIND_DIALOG && win_registry[i].object == r.object) return (DialogForm*)r.object;
    return nullptr;
}

// Call after a form's block has been reallocated. The old address comes as a number because it is
// only compared, never followed.
void dlg_form_moved(uintptr_t old_block, DialogForm* new_block)
{
    for (int i = 1; i < win_registry_count; i++) {
        WindowRecord& r = win_registry[i];
        if ((r.kind == WIN_KIND_DIALOG || r.kind == WIN_KIND_CANVAS) && (uintptr_t)r.object == old_block)
            r.object = new_block;
    }
    if ((uintptr_t)progress_form == old_block) progress_form = new_block;
}

// Called at each dlg_run; storing the same handlers again changes nothing.
void dlg_install_hooks()
{
    evt_kind_painter[WIN_KIND_DIALOG] = dlg_on_paint;
    evt_kind_click[WIN_KIND_DIALOG] = dlg_on_click;
    evt_kind_click[WIN_KIND_CANVAS] = dlg_on_child_click;
    evt_kind_key[WIN_KIND_DIALOG] = dlg_on_key;
}

void dlg_on_paint(int slot)
{
    DialogForm* form = dlg_form_of_slot(slot);
    if (!form) return;
    // Mode 5 redraws the whole form and reads no input, and it keeps the window's focus_item,
    // which the other drawing modes reset.
    int mode = 5, item, value;
    char text[DLG_TEXT_SIZE];
    dlg_run(&mode, form, &item, &value, text);
}

// ------------------------------------------------------------ showing

// The field holding the focus when a form first shows has its whole text
// marked, as one that takes the focus later has: typing replaces the value
// the command proposes.
static void mark_focused_field(DialogForm* form)
{
    for (DialogItem* it = dlg_first_item(form); it; it = dlg_next_item(form, it)) {
        if (it->kind != DLG_FIELD || !(it->flags & DLG_F_FOCUS)) continue;
        DlgField* f = dlg_as<DlgField>(it);
        // Only a field without a selection is marked; one that already has a range keeps it.
        if (f->select_from < 0) f->select_from = f->select_to = 0;
    }
}

// Returns the slot, or -1 when no window could be had; the form then still belongs to the caller,
// and dlg_run frees it.
static int show_form(DialogForm* form)
{
    static HitRect hits[DLG_MAX_HITS];
    // Without the screen's drawing contexts (a program that never set up its
    // main window, or one that is closing or rebuilding it) a window would
    // be drawn with contexts that are not there.
    if (!win_screen_ready()) return -1;
    mark_focused_field(form);
    DlgLayout layout = {hits, 0, 0, 0};
    dlg_layout_form(form, &layout);
    // Taken before win_register_window, which is asked to make the new window current.
    // dlg_close_steps goes back to these two.
    form->saved_drawable = cur_drawable;
    form->saved_drawing_window = drawing_window;
    WindowPlacement d = {};
    d.title = form->title;
    d.width = layout.width;
    d.height = layout.height;
    d.colour = pal_panel_colour;
    d.framed = 2;
    d.make_current = 1;
    d.flags = progress_place_flag ? 0x106 : 1;
    d.parent = 0;
    d.save_under = 1;
    int slot = win_register_window(d);
    // The request counts for one window, and is used up even if that window failed to open.
    dlg_beside_pointer = 0;
    if (slot < 0) return -1;
    WindowRecord& r = win_registry[slot];
    r.kind = WIN_KIND_DIALOG;
    r.object = form;
    r.focus_item = -1;
    if (layout.hit_count) {
        // The window needs its own copy: hits is static and is overwritten when the next dialog is
        // laid out.
        r.hit_table = (HitRect*)malloc(sizeof(HitRect) * layout.hit_count);
        memcpy(r.hit_table, hits, sizeof(HitRect) * layout.hit_count);
        r.hit_count = layout.hit_count;
    }
    form->window_slot = slot;
    win_mark_covered_dialogs();
    // The box takes the keyboard: what is typed goes to the newest dialog.
    SetForegroundWindow(r.window->hwnd);
    SetFocus(r.window->hwnd);
    win_set_drawable(r.window);
    dlg_draw_form(form, slot, true);
    return slot;
}

// ------------------------------------------------------------ closing

void dlg_close_steps(DialogForm* form)
{
    int slot = dlg_slot_of(form);
    if (slot < 0) return;
    // The items drop their child windows first, so that none keeps a pointer to a window closed
    // below.
    for (DialogItem* it = dlg_first_item(form); it; it = dlg_next_item(form, it))
        if (it->kind == DLG_PICTURE || it->kind == DLG_CANVAS) dlg_as<DlgPicture>(it)->child_window = nullptr;
    for (int i = win_registry_count - 1; i >= slot && i >= 1; i--)
        if (win_registry[i].kind == WIN_KIND_CANVAS) win_close_window(win_registry[i].window);
    // Looked up again, since windows have been closed since the first search.
    slot = dlg_slot_of(form);
    // Dialogs opened after this one lose their windows too, newest first. Only the form passed in
    // is freed here.
    for (int i = win_registry_count - 1; slot > 0 && i >= slot; i--) {
        if (win_registry[i].kind != WIN_KIND_DIALOG) continue;
        DialogForm* closing = (DialogForm*)win_registry[i].object;
        if (closing) dlg_forget_progress_form(closing);
        win_close_window(win_registry[i].window);
    }
    // The saved drawables may have closed meanwhile (a dialog closed out of
    // order): the drawing area takes their place.
    XDrawableRec* d = form->saved_drawable;
    XDrawableRec* w = form->saved_drawing_window;
    bool d_alive = d && (d->is_pixmap || win_slot_of(d) >= 0);
    bool w_alive = w && win_slot_of(w) >= 0;
    win_set_drawable(d_alive ? d : drawing_area_window);
    drawing_window = w_alive ? w : drawing_area_window;
    dlg_forget_progress_form(form);
    free(form->column_table);
    free(form);
    dlg_last_kind = 0;
    dlg_track_mode = 0;
}

int dlg_close(DialogForm* form)
{
    // Frees the form if it has a window, so the caller's pointer is dead afterwards. A form that
    // is not shown is left as it is.
    int mode = 0, item, value;
    char text[DLG_TEXT_SIZE];
    dlg_run(&mode, form, &item, &value, text);
    return 0;
}

// ------------------------------------------------------------ one turn

static bool is_hot_key(int key) { return key == 186 || (key >= 187 && key <= 196) || (key >= 212 && key <= 221); }

// The first fired item of the form answers; false when none fired.
static bool take_answer(DialogForm* form, int* item, int* value, char* text)
{
    // Gives one answer per turn. Other fired items keep their mark and answer in later turns, in
    // the order of the form.
    int i = 0;
    for (DialogItem* it = dlg_first_item(form); it && i < DLG_MAX_ITEMS; it = dlg_next_item(form, it), i++) {
        if (!(it->flags & DLG_F_FIRED)) continue;
        it->flags &= ~DLG_F_FIRED;
        *item = i;
        *value = it->state;
        // A push button springs back only after its state has been copied to the value.
        if (it->kind == DLG_PUSH) it->state = 0;
        if (it->kind == DLG_CHOICE_LIST) {
            const DlgList* l = dlg_as<DlgList>(it);
            const char* e = dlg_strlist_entry(l->entries, l->entry_count, it->state);
            snprintf(text, DLG_TEXT_SIZE, "%s", e ? e : "");
        }
        if (it->kind == DLG_FIELD) {
            DlgField* f = dlg_as<DlgField>(it);
            snprintf(text, DLG_TEXT_SIZE, "%s", f->text);
            // Once the field has answered its marking is dropped, and DLG_F_CHANGED notes that its
            // look differs.
            if (f->select_from != -1 || (f->h.flags & DLG_F_SELECTION)) {
                f->select_from = f->select_to = -1;
                f->h.flags = (f->h.flags & ~DLG_F_SELECTION) | DLG_F_CHANGED;
            }
        }
        dlg_last_item_pos = dlg_item_pos(form, it);
        dlg_last_kind = it->kind;
        dlg_track_mode = 0;
        if (it->kind == DLG_CANVAS) {
            // Kind 9 tells the next dlg_run to keep the drag state and try dlg_continue_drag
            // before it waits for input.
            bool tracks = (dlg_as<DlgCanvas>(it)->canvas_flags & 0x10) != 0;
            dlg_last_kind = tracks ? 9 : 0;
            dlg_track_mode = tracks ? 1 : 0;
        }
        return true;
    }
    *item = 0;
    *value = -1;
    // Item 0 is a real item as well, so callers have to test the value for -1.
    dlg_last_kind = 0;
    return false;
}

// Returns 1 while the dialog goes on and 0 once it has ended. Callers start with mode 2 and loop
// while the result is 1; setting the mode to 0 makes the next call close the form. The text buffer
// must hold DLG_TEXT_SIZE bytes.
int dlg_run(int* mode, DialogForm* form, int* item, int* value, char* text)
{
    if (!form) sys_fatal_exit("Internal error p1_1", 1);
    dlg_install_hooks();
    text[0] = 0;
    int m = *mode;
    // Modes 7 and 8 become 1 and mode 5 becomes 4; these flags keep the difference. The mode
    // handed back is the folded one, so a caller that polls sets 7 again before each call, as
    // dlg_progress_update does.
    bool no_input = m == 8, poll = m == 7, all = m == 5;
    if (m == 7 || m == 8) m = 1;
    if (m == 5) m = 4;
    if (m == 1 && dlg_last_kind != 9) {
        evt_drag_state = -1;
        inp_drag_input = 0;
    }
    int flags = form->dialog_flags;

    if (m == 0) {
        *item = *value = -1;
        if (dlg_slot_of(form) < 0) return 0;
        dlg_close_steps(form);
        *mode = 0;
        return 0;
    }
    if (m == 2) {
        *item = *value = -1;
        if (show_form(form) < 0) {
            // No window for it (the registry is full, or there is no screen
            // to draw it on): the dialog ends as cancelled, so that the
            // command stops instead of waiting.
            free(form->column_table);
            free(form);
            sys_go_on = 0;
            inp_break = 1;
            *mode = 0;
            return 0;
        }
        *mode = 1;
        return 1;
    }
    int slot = dlg_slot_of(form);
    // The window was closed between two turns. The caller's loop ends, with item and value left
    // unset.
    if (slot < 0) return 0;
    WindowRecord& r = win_registry[slot];
    win_set_drawable(r.window);
    // A plain repaint must not lose the item in focus, so modes 4 and 5 keep it.
    if (m != 4) r.focus_item = -1;
    dlg_draw_form(form, slot, all);
    if (m != 1) {
        *mode = m;
        return 1;
    }
    *mode = 1;
    if (no_input) {
        *item = 0;
        *value = -1;
        return 1;
    }

    // One input turn.
    int played = 0;
    bool macro_answer = false;
    // A poll does not use up macro records. A result of 1 is an answer, 4 and 5 are a recorded
    // cancel and step back; after other results the user is asked.
    if (mac_playing && !poll) {
        played = dlg_play_answer(form, item, value, text);
        macro_answer = played == 1;
        if (macro_answer) dlg_draw_form(form, slot, false);
    }
    if (!macro_answer && played != 4 && played != 5) {
        *item = *value = -1;
        text[0] = 0;
        int x, y, key, window = 0;
        if (poll) {
            evt_get_input(14, &x, &y, &key, &window);
        } else if (!(dlg_last_kind == 9 && dlg_continue_drag(form))) {
            // Hot keys are carried out on the drawing's window and the wait goes on. The command
            // run may close this very form, which is why its slot is checked before anything else
            // is done with it.
            for (;;) {
                evt_get_input(8, &x, &y, &key, &window);
                if (!is_hot_key(key)) break;
                XDrawableRec* kept = cur_drawable;
                win_set_drawable(drawing_window);
                inp_run_hot_key(key);
                if (dlg_slot_of(form) < 0) return dlg_mac_confirm_stop(played), 0;
                win_set_drawable(kept);
                if (!sys_go_on) break;
            }
        }
    }

    int result = 1;
    if (sys_go_on && !macro_answer) {
        bool fired = take_answer(form, item, value, text);
        if (fired && !poll) dlg_record_answer(form, *item, *value, text);
    } else if ((flags & 2) && !sys_go_on) {
        *item = inp_back == 1 ? DLG_ITEM_BACK : DLG_ITEM_CANCEL;
        *value = 0;
        text[0] = 0;
        if (!poll) dlg_record_answer(form, *item, 0, text);
    } else if (inp_back == 1 && (flags & 1)) {
        *item = -1;
        *value = 0;
        text[0] = 0;
        if (!poll) dlg_record_answer(form, *item, 0, text);
    } else if (sys_go_on && !inp_back) {
        // The macro's answer stands.
    } else {
        if (inp_back) inp_back = 1;
        dlg_last_kind = dlg_track_mode = 0;
        *item = *value = -1;
        text[0] = 0;
        if (!poll && mac_recording == 1) dlg_mac_record_break(10);
        // The form may already have been closed during the input, so it is closed only if it still
        // has a slot.
        if (dlg_slot_of(form) >= 0) dlg_close_steps(form);
        *mode = 0;
        result = 0;
    }
    dlg_mac_confirm_stop(played);
    return result;
}
