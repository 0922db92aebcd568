// What clicks and keys do to a shown form: the input routine's dispatch
// hands them here by window kind (3 dialogs, 4 their picture and canvas
// windows).  Buttons are followed while the mouse button is held, lists
// select and scroll, sliders drag, entry fields take the focus, the cursor
// and typed keys.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "core/util_text.h"
#include "model2d/scr_output.h"
#include "ui/dlg_internal.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// Turns clicks and keys on a shown form into changes of its item records. A click handler looks up
// the hit rectangle under the point and the item that owns its id, then runs a loop for that kind
// which polls next_pointer until the button is released or a key breaks in. The outcome stays in
// the item's state and its DLG_F_FIRED flag; an answer of 1 means nothing was fired. Place and
// time of the last click are shared so that double clicks can be told, and dlg_continue_drag
// carries on a drag over several calls. Keys go to the focused item, with the field editor at the
// end.
int dlg_click_x = -1000, dlg_click_y = -1000;
uint32_t dlg_click_ticks;

// The entry of the choice list clicked last (for double clicks), and the
// pointer's column during a slider drag.
static const void* last_choice_list;
// -1 matches no entry, so the first click on a list cannot count as a repeat.
static int last_choice_entry = -1;
static int slider_pointer_x;

// ------------------------------------------------------------ hit ids

DialogItem* dlg_item_by_hit_id(DialogForm* form, int id, int* kind, int* part, int* position)
{
    int count = 0;
    for (DialogItem* it = dlg_first_item(form); it && count < DLG_MAX_ITEMS; it = dlg_next_item(form, it), count++) {
        int first = -1, last = -1;
        bool list = false;
        switch (it->kind) {
        case DLG_CHECK: case DLG_RADIO: case DLG_PUSH: first = last = dlg_as<DlgButton>(it)->hit_id; break;
        case DLG_SLIDER: first = last = dlg_as<DlgSlider>(it)->hit_id; break;
        case DLG_FIELD: first = last = dlg_as<DlgField>(it)->hit_id; break;
        case DLG_TEXT_LIST: case DLG_CHOICE_LIST:
            first = dlg_as<DlgList>(it)->hit_id;
            last = dlg_as<DlgList>(it)->last_row_id;
            list = true;
            break;
        // The other kinds carry no hit ids of their own and are passed over.
        default: continue;
        }
        if (first < 0 || id < first || id > last) continue;
        // A disabled item swallows the click: the search ends here and does not go on to later
        // items.
        if (it->flags & DLG_F_DISABLED) return nullptr;
        int p = 0;
        if (list) {
            DlgList* l = dlg_as<DlgList>(it);
            // Ids below the first row's belong to the scroll parts, counted from 0; rows count
            // from 5. With hit_id 10 and first_row_id 15, id 12 is part 2 and id 17 is part 7, the
            // third visible row.
            if (id < l->first_row_id) p = id - l->hit_id;
            else if (it->kind == DLG_CHOICE_LIST || l->mode == 2) p = 5 + id - l->first_row_id;
            else return nullptr;
        }
        *kind = it->kind;
        *part = p;
        *position = dlg_item_pos(form, it);
        return it;
    }
    return nullptr;
}

// ------------------------------------------------------------ following the pointer

namespace {

enum Follow { F_NONE, F_PRESS, F_RELEASE, F_MOTION, F_KEY };

struct Pointer {
    Follow what;
    int x, y, key;
};

// The next thing the held button does: its release, a motion report (the
// pointer relative to the dialog window), or a key that ends the following
// (printable keys change nothing meanwhile; the others set the input flags
// as evt_key_interrupts does).
Pointer next_pointer(XDrawableRec* window)
{
    for (;;) {
        int x, y, key, w = (int)(intptr_t)window;
        int res = evt_get_input(7, &x, &y, &key, &w);
        Pointer p = {F_NONE, 0, 0, key};
        if (res == 2 && key == 32) {
            // If the release was reported for another window, its coordinates do not fit this one,
            // so the pointer is asked for again relative to the dialog.
            if (w != (int)(intptr_t)window) evt_query_pointer(window, &x, &y);
            p = {F_RELEASE, x, y, key};
        } else if (res == 1 && key != 32 && key != 105) {
            // A key for which this answers true is swallowed and the wait goes on; any other key
            // ends the following.
            if (evt_key_interrupts(key)) continue;
            p = {F_KEY, x, y, key};
        } else if (res == 1) {
            // Another press while following carries no position; the loops that call this pass
            // over it.
            p.what = F_PRESS;
        } else {
            evt_query_pointer(window, &p.x, &p.y);
            p.what = F_MOTION;
            // Also ends the following when the button is up but no release event came through.
            if (!evt_button1_down) p.what = F_RELEASE;
        }
        return p;
    }
}

// The item of the form under a point of its window.
DialogItem* item_at(DialogForm* form, int slot, int x, int y, int* kind, int* part)
{
    const WindowRecord& r = win_registry[slot];
    // The hit table belongs to the window, so x and y must be relative to it.
    int id = win_hit_test(r.hit_table, r.hit_count, x, y);
    if (id < 0) return nullptr;
    int pos;
    return dlg_item_by_hit_id(form, id, kind, part, &pos);
}

// Draws the whole form again through dlg_run. What that call reports about items is thrown away,
// and the current drawable is put back afterwards because the callers go on drawing.
void redraw_form(DialogForm* form)
{
    int mode = 4, item, value;
    char text[DLG_TEXT_SIZE];
    XDrawableRec* kept = cur_drawable;
    dlg_run(&mode, form, &item, &value, text);
    win_set_drawable(kept);
}

void focus_frame(DlgButton* b, bool on)
{
    if (b->h.kind == DLG_PUSH) return;
    // The frame lies two pixels outside the box on each side; push buttons have none.
    int rect[4] = {b->box.x0 - 2, b->box.y0 - 2, b->box.x1 + 2, b->box.y1 + 2};
    dlg_draw_outline(rect, on, nullptr);
}

void press(DlgButton* b, bool on)
{
    // follow_button passes null while the pointer is over no button.
    if (!b) return;
    dlg_draw_button_state(b, on ? 1 : 0);
    focus_frame(b, on);
}

// Fires a button as its release does: check boxes and radio buttons toggle.
void fire_button(DlgButton* b)
{
    if (b->h.kind != DLG_PUSH) {
        // Flag and state change together, since drawing and callers may look at either. Only this
        // button is touched: a radio button does not clear its neighbours here.
        if (b->h.flags & DLG_F_CHECKED) {
            b->h.flags &= ~DLG_F_CHECKED;
            b->h.state = 0;
        } else {
            b->h.flags |= DLG_F_CHECKED;
            b->h.state = 1;
        }
        b->h.flags |= DLG_F_CHANGED;
    } else {
        b->h.state = 1;
    }
    b->h.flags |= DLG_F_FIRED;
}

int follow_button(DialogForm* form, int slot, DlgButton* b)
{
    XDrawableRec* window = win_registry[slot].window;
    DlgButton* pressed = b;
    press(pressed, true);
    for (;;) {
        Pointer p = next_pointer(window);
        // A key cancels: the button is shown up again and nothing fires.
        if (p.what == F_KEY) {
            press(pressed, false);
            return 0;
        }
        if (p.what != F_RELEASE && p.what != F_MOTION) continue;
        int kind, part;
        DialogItem* under = item_at(form, slot, p.x, p.y, &kind, &part);
        // Any enabled button under the pointer counts, not just the one first pressed, so sliding
        // onto a neighbour and letting go there fires the neighbour.
        DlgButton* over = under && dlg_is_button(kind) ? dlg_as<DlgButton>(under) : nullptr;
        if (p.what == F_RELEASE) {
            press(pressed, false);
            // Letting go away from all buttons is the way to back out of a press.
            if (!over) return 1;
            fire_button(over);
            dlg_draw_button_state(over, 0);
            return 0;
        }
        // The pressed look follows the pointer. Either side may be null, when it leaves a button
        // for empty ground or comes back.
        if (over != pressed) {
            press(pressed, false);
            pressed = over;
            press(pressed, true);
        } else {
            Sleep(1);
        }
    }
}

// ------------------------------------------------------------ lists

void draw_choice_rows(DlgChoiceList* c, int slot, int mode)
{
    DlgListGeom g = dlg_list_geom(&c->l);
    HitRect* hits = win_registry[slot].hit_table;
    // The hit table is handed over only if the rows have ids; without them there are no rectangles
    // to keep in step.
    dlg_draw_list(1, mode, c->l.h.state, 0, c->l.top, c->l.entry_count, c->l.mode & 3, c->l.width, c->l.rows, g.x,
                  g.y, c->l.entries, c->l.first_row_id >= 0 ? hits : nullptr,
                  c->l.first_row_id >= 0 ? c->l.first_row_id : 0, &c->l.h);
}

int click_choice_row(DialogForm* form, int slot, DlgChoiceList* c, int row, int x, int y)
{
    XDrawableRec* window = win_registry[slot].window;
    auto select_row = [&](int r) {
        // Rows count from the top of the visible part: with top 20, row 3 is entry 23. Rows below
        // the last entry are ignored, and so is the entry already selected, which saves drawing it
        // again.
        int entry = c->l.top + r;
        if (entry < 0 || entry >= c->l.entry_count || entry == c->l.h.state) return;
        c->l.h.state = entry;
        draw_choice_rows(c, slot, 1);
    };
    select_row(row);
    for (;;) {
        Pointer p = next_pointer(window);
        if (p.what == F_KEY) return 0;
        if (p.what == F_RELEASE) break;
        if (p.what != F_MOTION) continue;
        int kind, part;
        DialogItem* under = item_at(form, slot, p.x, p.y, &kind, &part);
        // Dragging selects only over rows of this same list; its scroll parts and other items
        // leave the selection alone.
        if (under == &c->l.h && part >= 5) select_row(part - 5);
        else Sleep(1);
    }
    // A click on an empty row of a list without a selection ends here, before it can be remembered
    // as a first click.
    if (c->l.h.state < 0) return 1;
    uint32_t now;
    win_tick_count(&now);
    bool same = last_choice_list == c && last_choice_entry == c->l.h.state;
    last_choice_list = c;
    last_choice_entry = c->l.h.state;
    // dlg_click_x, dlg_click_y and the ticks still describe the previous click, because
    // dlg_on_click stores the new one only after this returns. Both clicks must lie within 3
    // pixels and input_delay2 of each other, on the same entry of the same list. The unsigned
    // difference also holds when the tick counter wraps.
    bool twice = same && abs(x - dlg_click_x) <= 3 && abs(y - dlg_click_y) <= 3 &&
                 (int)(now - dlg_click_ticks) <= input_delay2;
    int confirm = input_timing_choice1;
    // Setting 2 confirms on every click, setting 1 only for lists with name_mode 0; otherwise a
    // double click is needed.
    if (confirm == 2 || (confirm == 1 && c->name_mode == 0) || twice) {
        c->l.h.flags |= DLG_F_FIRED;
        return 0;
    }
    // Without a confirmation the entry is still copied into the linked field, cut to 255
    // characters, and the form is drawn again to show it.
    if (c->linked_field) {
        DialogItem* f = dlg_item_at_pos(form, c->linked_field);
        const char* entry = dlg_strlist_entry(c->l.entries, c->l.entry_count, c->l.h.state);
        if (f && f->kind == DLG_FIELD && entry) {
            snprintf(dlg_as<DlgField>(f)->text, 256, "%s", entry);
            f->flags |= DLG_F_CHANGED;
            redraw_form(form);
        }
    }
    return 1;
}

int click_scroll(int slot, DlgList* l, int part, int y)
{
    XDrawableRec* window = win_registry[slot].window;
    HitRect* hits = win_registry[slot].hit_table;
    // Part 0 is dragged: operation 0 begins, 3 follows each motion and -1 finishes. The finish
    // runs for a key as well as for a release, so a drag is never left open.
    if (part == 0) {
        dlg_list_scroll(0, hits, l, y);
        for (;;) {
            Pointer p = next_pointer(window);
            if (p.what == F_KEY) break;
            if (p.what == F_RELEASE) break;
            if (p.what == F_MOTION && !dlg_list_scroll(3, hits, l, p.y)) Sleep(1);
        }
        dlg_list_scroll(-1, hits, l, 0);
        return 1;
    }
    static const int codes[5] = {0, 1, 2, 9, 10};
    // The first step comes at once with the press. Repeats wait input_delay1, or 300 if that is
    // not set, and then 50 between steps for as long as the button is held.
    dlg_list_scroll(codes[part], hits, l, y);
    uint32_t start, now;
    evt_elapsed_ms(&start, &now, 0);
    int wait = input_delay1 > 0 ? input_delay1 : 300;
    for (;;) {
        Pointer p = next_pointer(window);
        if (p.what == F_KEY) return 0;
        if (p.what == F_RELEASE) return 1;
        if (evt_elapsed_ms(&start, &now, 1) >= wait) {
            dlg_list_scroll(codes[part], hits, l, y);
            evt_elapsed_ms(&start, &now, 2);
            wait = 50;
        } else {
            Sleep(1);
        }
    }
}

// ------------------------------------------------------------ sliders and fields

int click_slider(int slot, DlgSlider* s, int x)
{
    XDrawableRec* window = win_registry[slot].window;
    for (;;) {
        Pointer p = next_pointer(window);
        if (p.what == F_KEY) return 0;
        if (p.what == F_RELEASE) return 1;
        if (p.what != F_MOTION || p.x == x) {
            Sleep(1);
            continue;
        }
        // The first sideways motion ends this loop. The slider is moved by the distance from the
        // press, and the column is kept so that dlg_continue_drag measures the next move from
        // there.
        dlg_slider_draw(s, nullptr, p.x - x, 0);
        slider_pointer_x = p.x;
        return 0;
    }
}

int field_column(const DlgField* f, int x)
{
    // The text starts half a cell and 2 pixels into the field. With field_x 100 and char_width 8
    // it begins at 106, so x 131 falls in column 3. A scroll of 5 makes that 8, and a text of 6
    // characters limits it to 6.
    int c = (x - (f->field_x + char_width / 2 + 2)) / (char_width > 0 ? char_width : 1);
    if (c < 0) c = 0;
    int vis = f->width - 2;
    if (c > vis) c = vis;
    int len = (int)strlen(f->text);
    c += f->scroll;
    return c > len ? len : c;
}

int click_field(DialogForm* form, int slot, DlgField* f, int x, int y)
{
    bool had_focus = (f->h.flags & DLG_F_FOCUS) != 0;
    uint32_t now;
    win_tick_count(&now);
    // The time is kept per field, so clicks on two neighbouring fields never pair up. A stored 0
    // means the field has not been clicked yet.
    bool twice = abs(x - dlg_click_x) <= 3 && abs(y - dlg_click_y) <= 3 &&
                 (int)(now - f->click_ticks[0]) <= input_delay2 && f->click_ticks[0];
    f->click_ticks[0] = f->click_ticks[1] = now;
    if (!had_focus) {
        // The others lose the focus first, then this field takes it and drops any mark of having
        // lost it.
        dlg_clear_focus_except(form, dlg_item_pos(form, &f->h));
        f->h.flags = (f->h.flags & ~DLG_F_LOST_FOCUS) | DLG_F_FOCUS | DLG_F_CHANGED;
    }
    f->cursor = field_column(f, x);
    f->select_from = f->select_to = -1;
    f->h.flags &= ~DLG_F_SELECTION;
    if (twice) {
        // A double click marks the whole text, written as 0 to 0.
        f->select_from = f->select_to = 0;
        f->h.flags |= DLG_F_SELECTION;
    }
    f->h.flags |= DLG_F_CHANGED;
    redraw_form(form);
    XDrawableRec* window = win_registry[slot].window;
    // The end of the mark that stays fixed while the pointer moves. With the anchor at 5 and the
    // pointer at column 2 the mark runs from 2 to 5.
    int anchor = f->cursor;
    for (;;) {
        Pointer p = next_pointer(window);
        if (p.what == F_KEY) return 0;
        if (p.what == F_RELEASE) return 1;
        if (p.what != F_MOTION) continue;
        int c = field_column(f, p.x);
        if (c == f->cursor) {
            Sleep(1);
            continue;
        }
        f->cursor = c;
        f->select_from = c < anchor ? c : anchor;
        f->select_to = c < anchor ? anchor : c;
        // Back at the anchor the mark would be empty. It becomes -1, because 0 to 0 would mean the
        // whole text.
        if (f->select_from == f->select_to) f->select_from = f->select_to = -1;
        else f->h.flags |= DLG_F_SELECTION;
        // Only the field is drawn while dragging, not the whole form, and it is flushed at once so
        // that the mark keeps up with the pointer.
        dlg_field_draw(f, 0, 0, 0);
        win_flush();
    }
}

}   // namespace

// ------------------------------------------------------------ the handlers

int dlg_on_click(int slot, int x, int y, int)
{
    DialogForm* form = dlg_form_of_slot(slot);
    if (!form) return 1;
    WindowRecord& r = win_registry[slot];
    // A covered dialog takes no clicks; it beeps and its items stay as they are.
    if (r.covered) {
        scr_beep();
        return 1;
    }
    int answer = 1;
    int kind, part;
    DialogItem* it = item_at(form, slot, x, y, &kind, &part);
    if (it) {
        XDrawableRec* kept = cur_drawable;
        // The loops below draw as they go, so the dialog's window must be current for them; the
        // former drawable returns afterwards.
        win_set_drawable(r.window);
        switch (kind) {
        case DLG_CHECK: case DLG_RADIO: case DLG_PUSH: answer = follow_button(form, slot, dlg_as<DlgButton>(it)); break;
        case DLG_TEXT_LIST:
            if (part >= 5) {
                // A text list reports the visible row counted from 0, not the entry. A reader must
                // add the list's top, unlike with a choice list, whose state is the entry itself.
                it->state = part - 5;
                it->flags |= DLG_F_FIRED;
                answer = 0;
            } else {
                answer = click_scroll(slot, dlg_as<DlgList>(it), part, y);
            }
            break;
        case DLG_CHOICE_LIST:
            answer = part >= 5 ? click_choice_row(form, slot, dlg_as<DlgChoiceList>(it), part - 5, x, y)
                               : click_scroll(slot, dlg_as<DlgList>(it), part, y);
            break;
        case DLG_SLIDER: answer = click_slider(slot, dlg_as<DlgSlider>(it), x); break;
        case DLG_FIELD: answer = click_field(form, slot, dlg_as<DlgField>(it), x, y); break;
        default: break;
        }
        win_set_drawable(kept);
    }
    // Stored last, because the double click tests in the handlers above compare with the click
    // before this one.
    dlg_click_x = x;
    dlg_click_y = y;
    win_tick_count(&dlg_click_ticks);
    return answer;
}

int dlg_on_child_click(int slot, int x, int y, int)
{
    DialogForm* form = dlg_form_of_slot(slot);
    if (!form) return 1;
    WindowRecord& r = win_registry[slot];
    int dialog = dlg_slot_of(form);
    // The dialog's own slot is asked here, since the clicked window is its child.
    if (dialog < 0 || win_registry[dialog].covered) return 1;
    if (win_hit_test(r.hit_table, r.hit_count, x, y) < 0) return 1;
    // For a child window focus_item holds the index of the picture or canvas it shows.
    DialogItem* it = dlg_item_at(form, r.focus_item);
    if (!it || (it->kind != DLG_PICTURE && it->kind != DLG_CANVAS) || (it->flags & DLG_F_DISABLED)) return 1;
    // Packs x into the low and y into the high 16 bits: x 3 and y 2 give 131075. Going through
    // uint16_t keeps a negative x from spilling into y.
    it->state = (int32_t)((uint32_t)(uint16_t)x | (uint32_t)(uint16_t)y << 16);
    it->flags |= DLG_F_FIRED;
    dlg_click_x = x;
    dlg_click_y = y;
    return 0;
}

int dlg_on_key(int slot, int code)
{
    DialogForm* form = dlg_form_of_slot(slot);
    if (!form) return 1;
    XDrawableRec* kept = cur_drawable;
    win_set_drawable(win_registry[slot].window);
    int answer = 1;
    if (code == 9 || code == -9) {
        // Code 9 steps the focus forwards and -9 backwards.
        dlg_focus_step(form, code == 9);
        win_set_drawable(kept);
        return 1;
    }
    if (code == 204 || code == 206 || code == 208 || code == 209) {
        DlgList* last = nullptr;
        int count = 0;
        // These codes scroll the last list in the form, wherever the focus is. Without a list they
        // fall through to the focused item.
        for (DialogItem* it = dlg_first_item(form); it && count < DLG_MAX_ITEMS; it = dlg_next_item(form, it), count++)
            if (dlg_is_list(it->kind)) last = dlg_as<DlgList>(it);
        if (last) {
            // The scroll moves the thumb's rectangles in a copy of the
            // window's hit table, which then replaces the window's.
            static HitRect hits[DLG_MAX_HITS];
            int n = 0, op = code == 204 ? 1 : code == 206 ? 2 : code == 208 ? 10 : 9;
            XDrawableRec* window = win_registry[slot].window;
            // If the table is too large for the copy or cannot be fetched, the scroll works on the
            // window's own table instead.
            bool copied = win_registry[slot].hit_count <= DLG_MAX_HITS && win_hit_table_get(window, hits, &n) >= 0;
            dlg_list_scroll(op, copied ? hits : win_registry[slot].hit_table, last, 0);
            win_flush();
            dlg_list_scroll(-1, nullptr, last, 0);
            if (copied) win_hit_table_put(window, hits);
            win_set_drawable(kept);
            return 1;
        }
    }
    int count = 0;
    for (DialogItem* it = dlg_first_item(form); it && count < DLG_MAX_ITEMS; it = dlg_next_item(form, it), count++) {
        // Only push buttons and fields take keys, and the first focused one ends the search.
        if (!(it->flags & DLG_F_FOCUS) || (it->kind != DLG_PUSH && it->kind != DLG_FIELD)) continue;
        // Return fires the item, a field as well as a button, and is the one key that gives answer
        // 0.
        if (code == 13) {
            it->flags |= DLG_F_FIRED;
            it->state = 1;
            answer = 0;
        } else if (it->kind == DLG_FIELD) {
            dlg_field_edit_key(dlg_as<DlgField>(it), code);
        }
        break;
    }
    win_set_drawable(kept);
    return answer;
}

// ------------------------------------------------------------ continuing drags

bool dlg_continue_drag(DialogForm* form)
{
    // The item is remembered by position, as the form may have moved between two calls.
    DialogItem* it = dlg_item_at_pos(form, dlg_last_item_pos);
    int slot = dlg_slot_of(form);
    if (!it || slot < 0) {
        dlg_last_kind = 0;
        return false;
    }
    if (dlg_track_mode == 0 && it->kind == DLG_SLIDER) {
        DlgSlider* s = dlg_as<DlgSlider>(it);
        XDrawableRec* window = win_registry[slot].window;
        // The reach of the pointer in pixels. With track_x 50, length 10 and char_width 8 it runs
        // from 52 to 132; motion outside is ignored, and the slider stays where it was.
        int lo = s->track_x + 2, hi = s->track_x + s->length * char_width + 2;
        for (;;) {
            Pointer p = next_pointer(window);
            if (p.what != F_MOTION) break;
            if (p.x == slider_pointer_x || p.x < lo || p.x > hi) {
                Sleep(1);
                continue;
            }
            win_set_drawable(window);
            dlg_slider_draw(s, nullptr, p.x - slider_pointer_x, 0);
            slider_pointer_x = p.x;
            // Each call hands back a single move, so the caller can react to every value before
            // calling again. When the drag ends, dlg_last_kind is cleared and the answer is false.
            return true;
        }
        dlg_last_kind = 0;
        return false;
    }
    if (dlg_track_mode == 1 && it->kind == DLG_CANVAS) {
        DlgCanvas* c = dlg_as<DlgCanvas>(it);
        if (!c->child_window) return false;
        // Unpacks the last reported point; the casts to int16_t bring back negative coordinates.
        int lx = (int16_t)(it->state & 0xffff), ly = (int16_t)((uint32_t)it->state >> 16);
        for (;;) {
            Pointer p = next_pointer(c->child_window);
            if (p.what == F_RELEASE && !evt_button1_down) {
                // Tracking goes on without a button: only a real event ends it.
                evt_query_pointer(c->child_window, &p.x, &p.y);
                p.what = F_MOTION;
            }
            if (p.what != F_MOTION) break;
            // A canvas reports only when the pointer enters another cell of 8 by 8 pixels. From x
            // 10, moving to 14 stays in cell 1 and is passed over, while 17 is in cell 2 and is
            // reported.
            bool same_cell = p.x / 8 == lx / 8 && p.y / 8 == ly / 8;
            bool inside = p.x >= 0 && p.x < c->width && p.y >= 0 && p.y < c->height;
            if (same_cell || !inside) {
                Sleep(1);
                continue;
            }
            it->state = (int32_t)((uint32_t)(uint16_t)p.x | (uint32_t)(uint16_t)p.y << 16);
            it->flags |= DLG_F_FIRED;
            return true;
        }
        dlg_last_kind = 0;
        return false;
    }
    dlg_last_kind = 0;
    return false;
}

// ------------------------------------------------------------ the field editor

static int accent_held;   // a grave accent or tilde waiting for its letter

// Three cases share the two fields: -1 and -1 for no mark, 0 and 0 for the whole text, and from
// below to for a part of it.
static bool has_mark(const DlgField* f)
{
    return (f->select_from == 0 && f->select_to == 0) || (f->select_from >= 0 && f->select_from < f->select_to);
}

static void drop_mark(DlgField* f)
{
    f->select_from = f->select_to = -1;
    f->h.flags &= ~DLG_F_SELECTION;
}

static void delete_mark(DlgField* f)
{
    int len = (int)strlen(f->text);
    if (f->select_from == 0 && f->select_to == 0) {
        f->text[0] = 0;
        f->cursor = f->scroll = 0;
    } else {
        int a = f->select_from, b = f->select_to > len ? len : f->select_to;
        // Moves the rest down together with its NUL. In "abcdef" a mark from 2 to 4 moves three
        // bytes, leaving "abef" with the cursor at 2.
        if (a < b) memmove(f->text + a, f->text + b, len - b + 1);
        f->cursor = a;
        if (f->scroll > a) f->scroll = a;
    }
    drop_mark(f);
}

static void keep_cursor_visible(DlgField* f)
{
    int vis = f->width - 2 > 0 ? f->width - 2 : 1;
    if (f->cursor < f->scroll) f->scroll = f->cursor;
    // Scrolls just far enough. With a width of 12 ten cells are visible, so cursor 15 at scroll 3
    // is 12 cells in and the scroll becomes 5.
    if (f->cursor - f->scroll > vis) f->scroll = f->cursor - vis;
}

static void type_char(DlgField* f, char c)
{
    int len = (int)strlen(f->text);
    // Overwriting needs a character to replace; at the end of the text it turns into inserting.
    if (dlg_overwrite && f->cursor < len) {
        f->text[f->cursor++] = c;
    } else {
        // A full field drops the typed character without a sign and leaves the cursor where it is.
        if (len >= DLG_FIELD_KEEP) return;
        memmove(f->text + f->cursor + 1, f->text + f->cursor, len - f->cursor + 1);
        f->text[f->cursor++] = c;
    }
    keep_cursor_visible(f);
}

int dlg_field_edit_key(DlgField* f, int key)
{
    int len = (int)strlen(f->text);
    // Sets a cursor of -1, as a new field has it, or one beyond the text to the end before it is
    // used as an index.
    if (f->cursor < 0 || f->cursor > len) f->cursor = len;
    int vis = f->width - 2 > 0 ? f->width - 2 : 1;
    switch (key) {
    case 8:
        // A mark is deleted as a whole. If the cursor stands at the left edge of scrolled text,
        // the key only scrolls back by up to 2, so that the next press deletes something visible.
        if (has_mark(f)) delete_mark(f);
        else if (f->cursor == f->scroll && f->scroll > 0) f->scroll = f->scroll > 2 ? f->scroll - 2 : 0;
        else if (f->cursor > 0) {
            memmove(f->text + f->cursor - 1, f->text + f->cursor, len - f->cursor + 1);
            f->cursor--;
        }
        break;
    case 199:
        drop_mark(f);
        f->cursor = f->scroll = 0;
        break;
    case 203:
        drop_mark(f);
        if (f->cursor > 0) f->cursor--;
        keep_cursor_visible(f);
        break;
    case 205:
        drop_mark(f);
        if (f->cursor < len) f->cursor++;
        keep_cursor_visible(f);
        break;
    case 207:
        drop_mark(f);
        f->cursor = len;
        // Leaves four free cells behind the end where the width allows: a text of 40 with 20
        // visible cells scrolls to 24.
        if (len > vis) f->scroll = len - (vis - 4 > 0 ? vis - 4 : 0);
        else f->scroll = 0;
        break;
    // The mode is shared by all fields, not kept per field.
    case 210: dlg_overwrite = !dlg_overwrite; break;
    case 211:
        if (has_mark(f)) delete_mark(f);
        else if (f->cursor < len) {
            memmove(f->text + f->cursor, f->text + f->cursor + 1, len - f->cursor);
            if (f->cursor - f->scroll >= vis && len - 1 > f->scroll + vis) f->scroll += 2;
        }
        break;
    case 204: case 206: break;
    default: {
        if (!inp_is_text_key(key)) break;
        if (has_mark(f)) delete_mark(f);
        // The held accent and the letter are tried as a pair. If they combine into one character,
        // that is typed; otherwise the letter goes in alone and the accent is lost.
        if (accent_held) {
            char pair[3] = {(char)accent_held, (char)key, 0};
            accent_held = 0;
            util_expand_accents(pair);
            type_char(f, strlen(pair) == 1 ? pair[0] : (char)key);
        } else if (key == '`' || key == '~') {
            // Nothing is typed yet; the accent waits for the next text key, and the cursor keys in
            // between do not clear it.
            accent_held = key;
        } else {
            type_char(f, (char)key);
        }
        break;
    }
    }
    // Drawn after every key, also one that changed nothing, so no branch above has to do it.
    dlg_field_draw(f, 0, 0, 0);
    win_flush();
    return 0;
}
