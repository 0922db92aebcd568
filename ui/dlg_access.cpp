// Item access between two turns of a dialog loop: values, flags, focus,
// the checks of typed numbers, columns, canvases, and hiding dialogs.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/drw_slots.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg_internal.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

int dlg_get_value(DialogForm* form, int32_t* out, char* text, int what, int index)
{
    DialogItem* it = dlg_item_at(form, index);
    if (!it) return -1;
    int base = what & ~DLG_WHAT_RESET;
    if (it->kind == DLG_PUSH && base == DLG_WHAT_STATE) {
        if (out) *out = it->state;
        if (what & DLG_WHAT_RESET) it->state = it->flags = 0;
        return 1;
    }
    if (dlg_is_list(it->kind) && base == DLG_WHAT_TOP) {
        if (out) *out = dlg_as<DlgList>(it)->top;
        return 1;
    }
    if (dlg_is_list(it->kind) && base == DLG_WHAT_POSITION) {
        if (out) *out = dlg_item_pos(form, it);
        return 1;
    }
    if (it->kind == DLG_FIELD && base == DLG_WHAT_TEXT) {
        if (text) strcpy(text, dlg_as<DlgField>(it)->text);
        return 1;
    }
    return -1;
}

void dlg_set_button(DialogForm* form, int flags, int index)
{
    DialogItem* it = dlg_item_at(form, index);
    if (!it || !dlg_is_button(it->kind)) return;
    dlg_add_button(&form, 0, nullptr, nullptr, 0, 0, 0, 0, flags, index);
}

void dlg_switch_radio(DialogForm* form, int new_index, int* current)
{
    dlg_set_button(form, 0, *current);
    *current = new_index;
    dlg_set_button(form, DLG_F_CHECKED, new_index);
}

static bool focusable(int kind) { return kind == DLG_PUSH || kind == DLG_FIELD; }

int dlg_set_item_flags(DialogForm* form, int index, int flags)
{
    DialogItem* it = dlg_item_at(form, index);
    if (!it) return -1;
    if ((it->flags & DLG_F_FOCUS) && !(flags & DLG_F_FOCUS)) it->flags |= DLG_F_LOST_FOCUS;
    if (flags & DLG_F_DISABLED) {
        flags &= ~DLG_F_FOCUS;
        it->flags &= ~DLG_F_FOCUS;
    } else {
        it->flags &= ~DLG_F_DISABLED;
    }
    if (!(flags & DLG_F_FOCUS)) it->flags &= ~DLG_F_FOCUS;
    it->flags |= flags | DLG_F_CHANGED;
    if (it->flags & DLG_F_FOCUS) {
        it->flags &= ~DLG_F_SELECTION;
        dlg_clear_focus_except(form, dlg_item_pos(form, it));
        if (it->kind == DLG_FIELD) dlg_as<DlgField>(it)->select_from = dlg_as<DlgField>(it)->select_to = 0;
    } else if (it->kind == DLG_FIELD) {
        dlg_as<DlgField>(it)->select_from = dlg_as<DlgField>(it)->select_to = -1;
    }
    return 1;
}

void dlg_clear_focus_except(DialogForm* form, int position)
{
    for (DialogItem* it = dlg_first_item(form); it; it = dlg_next_item(form, it)) {
        if (!focusable(it->kind) || dlg_item_pos(form, it) == position) continue;
        if (it->flags & DLG_F_FOCUS) {
            it->flags &= ~(DLG_F_FOCUS | DLG_F_SELECTION);
            it->flags |= DLG_F_LOST_FOCUS | DLG_F_CHANGED;
        } else if (it->kind == DLG_FIELD) {
            it->flags |= DLG_F_LOST_FOCUS | DLG_F_CHANGED;
        }
        if (it->kind == DLG_FIELD) dlg_as<DlgField>(it)->select_from = dlg_as<DlgField>(it)->select_to = -1;
    }
}

int dlg_default_item(DialogForm* form)
{
    int i = 0;
    for (DialogItem* it = dlg_first_item(form); it; it = dlg_next_item(form, it), i++)
        if (focusable(it->kind) && (it->flags & DLG_F_FOCUS)) return i;
    return -1;
}

int dlg_default_flag(DialogForm* form)
{
    return dlg_default_item(form) < 0 ? DLG_F_FOCUS : 0;
}

// Gives the focus to an item (the others lose it); a field that takes it
// has its whole text marked, so that what is typed next replaces the value
// instead of being appended to it.
static void take_focus(DialogForm* form, DialogItem* it)
{
    dlg_clear_focus_except(form, dlg_item_pos(form, it));
    it->flags = (it->flags & ~(DLG_F_LOST_FOCUS | DLG_F_SELECTION)) | DLG_F_FOCUS | DLG_F_CHANGED;
    if (it->kind == DLG_FIELD) dlg_as<DlgField>(it)->select_from = dlg_as<DlgField>(it)->select_to = 0;
}

int dlg_focus_next_field(DialogForm* form, int wrap)
{
    bool any = false;
    DialogItem* focused = nullptr;
    for (DialogItem* it = dlg_first_item(form); it; it = dlg_next_item(form, it)) {
        if (it->kind != DLG_FIELD) continue;
        if (!(it->flags & DLG_F_DISABLED)) any = true;
        if ((it->flags & DLG_F_FOCUS) && !focused) focused = it;
    }
    if (!any || !focused) return -1;
    // At most one round over the form: disabled fields are passed over.
    DialogItem* it = focused;
    for (int steps = 0; steps <= form->item_count; steps++) {
        it = dlg_next_item(form, it);
        if (!it) {
            if (!wrap) return -1;
            it = dlg_first_item(form);
        }
        if (it->kind != DLG_FIELD) continue;
        take_focus(form, it);
        if (!(it->flags & DLG_F_DISABLED)) return dlg_index_of(form, it);
    }
    return -1;
}

int dlg_focus_step(DialogForm* form, int forward)
{
    DialogItem* candidates[DLG_MAX_ITEMS];
    int n = 0, focused = -1, count = 0;
    for (DialogItem* it = dlg_first_item(form); it && count < DLG_MAX_ITEMS; it = dlg_next_item(form, it), count++) {
        if (!focusable(it->kind) || (it->flags & DLG_F_DISABLED)) continue;
        if ((it->flags & DLG_F_FOCUS) && focused < 0) focused = n;
        candidates[n++] = it;
    }
    if (!n) return -1;
    int next = focused < 0 ? 0 : forward ? (focused + 1) % n : (focused + n - 1) % n;
    take_focus(form, candidates[next]);
    dlg_show_modeless(form);
    return 0;
}

int dlg_check_cancel(int* mode, int fired, int back_index, int has_back)
{
    if (inp_back) {
        if (!(has_back && fired == back_index)) {
            if (fired == -1) *mode = 0;
            else {
                sys_go_on = 1;
                inp_back = 0;
            }
            return 1;
        }
    }
    if (!sys_go_on) *mode = 0;
    return 1;
}

int dlg_check_text_field(DialogForm* form, int fired, int field, const char* message, char* text, int advance)
{
    if (fired != field) dlg_get_value(form, nullptr, text, DLG_WHAT_TEXT, field);
    if (!text[0]) {
        dlg_message(message, 0);
        return 0;
    }
    if (advance && fired == field) dlg_focus_next_field(form, 1);
    return 1;
}

static bool plain_number(const char* s, bool real)
{
    if (!*s) return false;
    for (; *s; s++)
        if (!((*s >= '0' && *s <= '9') || (real && *s == '.'))) return false;
    return true;
}

static void rewrite_field(DialogForm* form, int field, const char* shown)
{
    dlg_add_field(&form, nullptr, shown, 0, 0, 0, 0, DLG_F_FOCUS, field);
}

// The common steps of the real and integer checks; value_text formats the
// value, parse reads it.
template <class T, class Parse, class Format>
static int check_number(DialogForm* form, int fired, int field, const char* name, T* out, const char* range_message,
                        char* text, T minimum, T maximum, int bounds, int advance, int restore, bool real,
                        Parse parse, Format format)
{
    char shown[64];
    if (fired != field) dlg_get_value(form, nullptr, text, DLG_WHAT_TEXT, field);
    T value;
    if (parse(text, &value, name) == 0) {
        bool refused = ((bounds & 1) && value < minimum) || ((bounds & 2) && value > maximum);
        if (refused) {
            dlg_message(range_message, 0);
        } else {
            *out = value;
            if (!plain_number(text, real)) {
                format(shown, value);
                rewrite_field(form, field, shown);
            }
            if (advance && fired == field) dlg_focus_next_field(form, 1);
            if (sys_go_on) return 1;
        }
    }
    if (restore) {
        format(shown, *out);
        rewrite_field(form, field, shown);
    }
    return 0;
}

int dlg_check_real_field(DialogForm* form, int fired, int field, const char* name, double* out,
                         const char* range_message, char* text, double minimum, double maximum, int bounds,
                         int advance, int restore)
{
    return check_number(form, fired, field, name, out, range_message, text, minimum, maximum, bounds, advance,
                        restore, true, dlg_parse_real,
                        [](char* s, double v) { snprintf(s, 64, "%g", v); });
}

int dlg_check_int_field(DialogForm* form, int fired, int field, const char* name, int32_t* out,
                        const char* range_message, char* text, int32_t minimum, int32_t maximum, int bounds,
                        int advance, int restore)
{
    return check_number(form, fired, field, name, out, range_message, text, minimum, maximum, bounds, advance,
                        restore, false, dlg_parse_int,
                        [](char* s, int32_t v) { snprintf(s, 64, "%d", (int)v); });
}

int dlg_link_list_field(DialogForm* form, int list_index, int field_index)
{
    DialogItem* list = dlg_item_at(form, list_index);
    DialogItem* field = dlg_item_at(form, field_index);
    if (!list || !field || list->kind != DLG_CHOICE_LIST || field->kind != DLG_FIELD) return -1;
    dlg_as<DlgChoiceList>(list)->linked_field = dlg_item_pos(form, field);
    return 0;
}

int dlg_find_registry_slot(int* slot, DialogForm* form)
{
    *slot = dlg_slot_of(form);
    return *slot;
}

static DlgColumnTable* column_table(DialogForm* form)
{
    if (!form->column_table) form->column_table = (DlgColumnTable*)calloc(1, 1024);
    return form->column_table;
}

void dlg_set_item_column(DialogForm* form, int index, int column)
{
    if (index < 0 || index > DLG_MAX_ITEMS || !dlg_item_at(form, index)) return;
    if (column < 0 || column >= DLG_COLUMNS) column = 0;
    DlgColumnTable* t = column_table(form);
    t->entry[index][0] = column;
    if (t->count < column + 1) t->count = column + 1;
}

void dlg_align_item_row(DialogForm* form, int index, int other_index)
{
    if (index < 0 || index > DLG_MAX_ITEMS || !dlg_item_at(form, index)) return;
    if (other_index < 0 || other_index > DLG_MAX_ITEMS) other_index = 0;
    column_table(form)->entry[index][1] = other_index + 1;
}

void dlg_set_form_flag(DialogForm* form, int which)
{
    if (which == 1 || which == 2) form->dialog_flags |= which;
}

// ------------------------------------------------------------ canvases

static DlgCanvas* selected_canvas;
static void* saved_context;
static DrwScreenSlot saved_screen;

void dlg_canvas_select(DialogForm* form, int mode, int index)
{
    DialogItem* it = dlg_item_at(form, index);
    if (!it || it->kind != DLG_CANVAS) return;
    DlgCanvas* c = dlg_as<DlgCanvas>(it);
    if (mode == 2) {
        if (c->child_window) XClearWindow(x_display, c->child_window);
        return;
    }
    if (mode == 1 && !selected_canvas && c->child_window) {
        scr_batch_end(1);
        scr_line_flush(0, 0, 0);
        saved_context = malloc(drw_slot_record_size);
        drw_slot_save_restore(saved_context, 0, 2);
        drw_slot_screen(&saved_screen, 0);
        ViewWindow main_view = view_zoom_rect;
        int32_t main_w = view_px_w;
        win_set_drawable(c->child_window);
        drawing_window = c->child_window;
        if (c->canvas_flags & 1) {
            // A view from the origin that keeps the main view's scale.
            double per_px = main_w > 0 ? (main_view.x1 - main_view.x0) / main_w : 1;
            view_zoom_req = {0, 0, per_px * c->width, per_px * c->height};
        }
        view_set_area(c->width - 1, c->height - 1);
        view_fit_aspect();
        ViewWindow v = view_zoom_rect;
        double w = v.x1 - v.x0, h = v.y1 - v.y0;
        view_canvas = {v.x0 - w / 2, v.y0 - h / 2, v.x1 + w / 2, v.y1 + h / 2};
        view_update_mapping();
        selected_canvas = c;
    } else if (mode == 0 && selected_canvas == c) {
        int slot = c->child_slot;
        if (slot > 0 && slot < win_registry_count && win_registry[slot].window == c->child_window) {
            WindowRecord& r = win_registry[slot];
            if (!r.has_back_buffer) {
                r.back_buffer = XCreatePixmap(x_display, r.window, r.width, r.height, pal_display_depth);
                r.has_back_buffer = 1;
            }
            XCopyArea(x_display, r.window, r.back_buffer, scr_gc, 0, 0, r.width, r.height, 0, 0);
        }
        scr_batch_end(1);
        scr_line_flush(0, 0, 0);
        drw_slot_save_restore(saved_context, 1, 2);
        drw_slot_screen(&saved_screen, 1);
        free(saved_context);
        saved_context = nullptr;
        selected_canvas = nullptr;
    }
}

// ------------------------------------------------------------ hiding dialogs

void dlg_hide_all(int show, XDrawableRec** saved_drawable, XDrawableRec** saved_drawing_window)
{
    if (!show) {
        scr_batch_end(1);
        scr_line_flush(0, 0, 0);
        win_flush();
        *saved_drawable = cur_drawable;
        *saved_drawing_window = drawing_window;
        for (int i = win_registry_count - 1; i >= 1; i--) {
            int k = win_registry[i].kind;
            if (k == WIN_KIND_CANVAS || k == WIN_KIND_DIALOG) XUnMapWindow(x_display, win_registry[i].window);
        }
        win_set_drawable(drawing_area_window);
        drawing_window = drawing_area_window;
        return;
    }
    for (int pass = 0; pass < 2; pass++)
        for (int i = 1; i < win_registry_count; i++) {
            int k = win_registry[i].kind;
            if (k == (pass ? WIN_KIND_CANVAS : WIN_KIND_DIALOG)) XMapWindow(x_display, win_registry[i].window);
        }
    for (int i = 1; i < win_registry_count; i++) {
        WindowRecord& r = win_registry[i];
        if (r.kind == WIN_KIND_DIALOG && r.object) {
            int mode = 5, item, value;
            char text[DLG_TEXT_SIZE];
            dlg_run(&mode, (DialogForm*)r.object, &item, &value, text);
        } else if (r.kind == WIN_KIND_CANVAS && r.has_back_buffer) {
            XCopyArea(x_display, r.back_buffer, r.window, scr_gc, 0, 0, r.width, r.height, 0, 0);
        }
    }
    win_set_drawable(*saved_drawable);
    drawing_window = *saved_drawing_window;
}

void dlg_map_window(DialogForm* form, XDrawableRec** saved_pair, int show)
{
    int slot = dlg_slot_of(form);
    if (slot < 0) return;
    XDrawableRec* w = win_registry[slot].window;
    if (!show) {
        saved_pair[0] = cur_drawable;
        saved_pair[1] = drawing_window;
        win_set_drawable(form->saved_drawable);
        drawing_window = form->saved_drawing_window;
        XUnMapWindow(x_display, w);
        return;
    }
    bool hidden = !IsWindowVisible(w->hwnd);
    XMapWindow(x_display, w);
    if (hidden) evt_flush_exposes(w);
    int mode = 5, item, value;
    char text[DLG_TEXT_SIZE];
    dlg_run(&mode, form, &item, &value, text);
    win_set_drawable(saved_pair[0]);
    drawing_window = saved_pair[1];
}
