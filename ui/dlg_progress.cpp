// Dialogs that stay open while a command works: drawing their changes at
// once, closing every dialog between commands, and the progress window.
#include <cstring>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_output.h"
#include "ui/dlg_internal.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"

// Redraws open dialogs without waiting for an answer, closes them all between commands, and runs
// the one progress window. dlg_progress_open shows the window, dlg_progress_step turns work done
// into a percentage and passes on only those that reach the next threshold, and
// dlg_progress_update redraws and returns 1 when the operation should stop. progress_step has to
// be set before the opening, which copies it as the first threshold. While progress_open is set, a
// null progress_form means that the window has gone.
int32_t progress_open;
int32_t op_busy;
int32_t progress_total;
int32_t progress_step;
int32_t progress_next;
DialogForm* progress_form;
int32_t progress_bar_item;
int32_t progress_stop_item = -2;
int32_t progress_with_stop;
int32_t progress_place_flag;

// Leaves progress_open set on purpose: dlg_progress_update then finds an open progress without a
// form and reports a stop.
void dlg_forget_progress_form(DialogForm* form)
{
    if (form && form == progress_form) progress_form = nullptr;
}

void dlg_show_modeless(DialogForm* form)
{
    scr_batch_end(1);
    scr_line_flush(0, 0, 0);
    int slot = dlg_slot_of(form);
    if (slot < 0) return;
    XDrawableRec* kept = cur_drawable;
    win_set_drawable(win_registry[slot].window);
    // Mode 6 makes dlg_run draw and return without an input turn. dlg_run also changes the
    // drawable, hence the restore after it.
    int mode = 6, item, value;
    char text[DLG_TEXT_SIZE];
    dlg_run(&mode, form, &item, &value, text);
    win_set_drawable(kept);
    win_flush();
}

void dlg_close_all()
{
    // The table is searched afresh after each closing, since one dlg_close can take several
    // windows with it. The guard bounds the passes should a window stay registered.
    for (int guard = 0; guard < WIN_REGISTRY_MAX; guard++) {
        int found = -1;
        for (int i = win_registry_count - 1; i > 4; i--)
            if (win_registry[i].kind == WIN_KIND_DIALOG) {
                found = i;
                break;
            }
        if (found < 0) return;
        DialogForm* form = (DialogForm*)win_registry[found].object;
        if (form) dlg_close(form);
        else win_close_window(win_registry[found].window);
    }
}

static void clear_progress()
{
    progress_open = 0;
    progress_total = progress_step = progress_next = 0;
    progress_form = nullptr;
    progress_bar_item = 0;
    progress_stop_item = -2;
    progress_with_stop = 0;
    progress_place_flag = 0;
}

void dlg_progress_open(int with_stop, const char* text)
{
    if (mac_playing || mac_recording) return;
    progress_open = 1;
    DialogForm* f = dlg_new(msg_text(MSG(5841)));
    dlg_add_text(&f, text, 50, -1);
    int bar = dlg_add_progress(&f, 0, 37, -1);
    int stop = -2;
    if (with_stop) stop = dlg_add_button(&f, 3, msg_text(MSG(5840)), "", 0, 0, 1, 1, 0, -1);
    int mode = 2, item, value;
    char answer[DLG_TEXT_SIZE];
    // A window that could not open leaves the operation without one: it
    // goes on as one without a progress window (only a window closed under
    // the operation stops it).
    if (!dlg_run(&mode, f, &item, &value, answer)) {
        clear_progress();
        // dlg_run has freed the form and signalled a cancel; both flags are undone so that the
        // operation carries on.
        sys_go_on = 1, inp_break = 0;
        return;
    }
    progress_form = f;
    progress_bar_item = bar;
    progress_stop_item = stop;
    progress_with_stop = with_stop ? 1 : 0;
    progress_next = progress_step;
}

int dlg_progress_step(int step)
{
    if (!progress_open) return 0;
    // The product is taken in 64 bits: step 30000000 times 100 would overflow an int. Step 50 of
    // 200 gives 25; a total of 0 counts as 100.
    int percent = progress_total > 0 ? (int)((int64_t)step * 100 / progress_total) : 100;
    if (percent < progress_next) return 0;
    progress_next += progress_step;
    return dlg_progress_update(1, percent);
}

int dlg_progress_update(int mode, int percent)
{
    if (!progress_open) return 0;
    if (mode != 1) {
        if (progress_form) dlg_close(progress_form);
        clear_progress();
        return 0;
    }
    // The window was closed under the operation (Esc): it stays stopped.
    if (!progress_form) return 1;
    dlg_add_progress(&progress_form, percent, 37, progress_bar_item);
    // Mode 7 polls the input once for the stop button; mode 8 only draws.
    int run = progress_with_stop ? 7 : 8, item = -1, value = -1;
    char text[DLG_TEXT_SIZE];
    dlg_run(&run, progress_form, &item, &value, text);
    // Without a fired item dlg_run gives item 0 and value -1, so the value has to be tested as
    // well as the item.
    if (sys_go_on) return progress_with_stop && item == progress_stop_item && value != -1 ? 1 : 0;
    int stopped = inp_break ? 1 : 0;
    sys_go_on = 1;
    inp_break = inp_back = inp_pending_key = 0;
    con_error = 0;
    return stopped;
}
