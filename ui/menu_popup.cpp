// The numbered pop-up choice: a small window of choices, a step-back row
// and a break row, answered with a digit key or a click; and ngmenu1, which
// builds its texts from message numbers.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/scr_font.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/dlg_macro.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"
#include "core/msg_format.h"
#include "core/util_text.h"

namespace {

// A function key's command, run in the middle of the wait.
int run_hot_key(int code) { return inp_run_hot_key(code); }

// What a pop-up's registry record keeps (its object, freed with the window).
struct PopupRows {
    // Rows in use in text: the kept choices first, then the step-back row and the break row, so
    // count - 2 is the index of the step-back row.
    int count;      // kept choices + 2
    int choices;    // n, all of them
    char text[MENU_POPUP_KEPT + 2][MENU_POPUP_TEXT];
};

// The choice count a pop-up handles: a row's answer is one character code.
enum { POPUP_CHOICES_MAX = 200 };

// Lays the rows out from the top and, when hits is given, stores the click rectangle of each. The
// opening draw passes a table to fill; a repaint passes null, as the record already has one.
void draw_rows(const PopupRows& p, int width, HitRect* hits)
{
    win_fill_box(0, 0, width, 32767);
    int baseline = char_ascent + 6;
    for (int i = 0; i < p.count; i++) {
        // The two closing rows are set apart by a dark and a light line, and the baseline drops
        // two pixels to make room for them.
        if (i == p.count - 2) {
            int y = baseline - char_ascent - 4;
            XDrawLine(x_display, cur_drawable, win_gc_dark, 0, y, width, y);
            XDrawLine(x_display, cur_drawable, win_gc_light, 0, y + 1, width, y + 1);
            baseline += 2;
        }
        char text[MENU_POPUP_TEXT];
        memcpy(text, p.text[i], sizeof text);
        util_draw_string_cp(x_display, cur_drawable, scr_gc_text, char_width, baseline, text, (int)strlen(text));
        if (hits) hits[i] = {2, baseline - char_ascent - 4, width - 3, baseline + char_descent + 4};
        baseline += char_height + 8;
    }
}

// Searches downwards, so the pop-up registered in the highest slot wins. Slot 0 is never looked
// at.
int newest_popup()
{
    for (int i = win_registry_count - 1; i >= 1; i--)
        if (win_registry[i].kind == WIN_KIND_POPUP) return i;
    return -1;
}

// The answer character of drawn row r: the two rows behind the kept
// choices always step back and break, however many choices there are.
int row_answer(const PopupRows& p, int r)
{
    int kept = p.count - 2;
    // With 3 choices, rows 0 to 2 give '1' to '3', step back gives '4' and break '5'. With 200
    // choices break gives 49 + 201 = 250, which still fits one byte.
    return '1' + (r < kept ? r : p.choices + (r - kept));
}

// Frames the pressed row, waits, then compares the row under the pointer with the pressed one. The
// result is 1 when the click leaves the menu as it was, and 0 once it has answered or ended the
// choice or the window is gone.
int popup_click(int slot, int x, int y, int)
{
    WindowRecord& r = win_registry[slot];
    if (r.covered) {
        scr_beep();
        return 1;
    }
    int row = win_hit_test(r.hit_table, r.hit_count, x, y);
    if (row < 0) return 1;
    // A copy, because the rectangle is needed again after the wait, when the record may no longer
    // be there.
    const int rect[4] = {r.hit_table[row].x1, r.hit_table[row].y1, r.hit_table[row].x2, r.hit_table[row].y2};
    dlg_draw_frame_state(rect, 1, r.window);
    // Kept in the record so that a repaint during the wait can draw the frame again.
    memcpy(r.framed_item, rect, sizeof rect);
    r.frame_state = 1;
    XDrawableRec* w = r.window;
    for (;;) {
        int px, py, key, win = (int)(intptr_t)w;
        int res = evt_get_input(10, &px, &py, &key, &win);
        if (res == 1 && key != 32) {
            if (!evt_key_interrupts(key)) break;
            continue;
        }
        if (res == 2) break;
        Sleep(4);
    }
    // Handling input may have changed the registry, so the slot is looked up afresh from the
    // window; r and slot must not be used from here on.
    int s = win_slot_of(w);
    if (s < 0) return 0;
    WindowRecord& rr = win_registry[s];
    rr.frame_state = 0;
    dlg_draw_frame_state(rect, 0, w);
    if (!sys_go_on) return 0;
    int px, py;
    evt_query_pointer(w, &px, &py);
    if (win_hit_test(rr.hit_table, rr.hit_count, px, py) == row) {
        const PopupRows& p = *(const PopupRows*)rr.object;
        // The answer travels as '~' plus one character; menu_popup_choice picks it up when its
        // wait returns Enter. Letting go on another row, or off the rows, counts as stepping back.
        cmd_pending_text[0] = '~';
        cmd_pending_text[1] = (char)row_answer(p, row);
        cmd_pending_text[2] = 0;
    } else {
        sys_go_on = 0;
        inp_back = 1;
    }
    return 0;
}

void popup_paint(int slot) { menu_popup_draw(1, 0, slot, nullptr); }

}   // namespace

// Mode 1 repaints the pop-up in slot arg from its stored rows and ignores n and texts. Any other
// mode opens a new window: arg then tells whether texts[0] is a title for the prompt line, and the
// choices are texts[1] to texts[n].
void menu_popup_draw(int mode, int n, int arg, const char* const* texts)
{
    XDrawableRec* kept = cur_drawable;
    if (mode == 1) {
        if (arg < 1 || arg >= win_registry_count) return;
        WindowRecord& r = win_registry[arg];
        if (!r.object) return;
        win_set_drawable(r.window);
        draw_rows(*(const PopupRows*)r.object, r.width, nullptr);
        if (r.frame_state) dlg_draw_frame_state(r.framed_item, 1, r.window);
        win_set_drawable(kept);
        return;
    }
    if (arg && texts[0]) {
        scr_prompt_clear();
        prompt_print(texts[0]);
        scr_prompt_cursor_on();
    }
    PopupRows* p = (PopupRows*)calloc(1, sizeof(PopupRows));
    int m = 0, kept_rows = 0;
    for (int i = 1; i <= n; i++) {
        const char* t = texts[i] ? texts[i] : "";
        int len = (int)strlen(t);
        // The width follows the longest full text, including choices beyond those kept, while a
        // stored row is cut to 58 characters.
        if (len > m) m = len;
        if (kept_rows < MENU_POPUP_KEPT) snprintf(p->text[kept_rows++], MENU_POPUP_TEXT - 1, "%.58s", t);
    }
    const char* extra[2] = {msg_text(MSG(2839)), msg_text(MSG(2840))};
    for (const char* t : extra) {
        int len = (int)strlen(t);
        if (len > m) m = len;
        snprintf(p->text[kept_rows++], MENU_POPUP_TEXT - 1, "%.58s", t);
    }
    p->count = kept_rows;
    p->choices = n;
    WindowPlacement d = {};
    d.title = msg_text(MSG(2841));
    d.width = (m + 2) * char_width;
    // Two closing rows of char_height + 8 plus 6 pixels: 2 above the first row, 2 for the
    // separator, 2 below. With 3 choices and a char_height of 16 this is 72 + 32 + 22 = 126.
    d.height = n * (char_height + 8) + 2 * char_height + 22;
    d.colour = pal_panel_colour;
    d.framed = 2;
    d.make_current = 1;
    d.flags = 1;
    d.save_under = 1;
    int slot = win_register_window(d);
    // Without a window no record takes over the rows, so they are freed here.
    if (slot < 0) {
        free(p);
        win_set_drawable(kept);
        return;
    }
    WindowRecord& r = win_registry[slot];
    r.kind = WIN_KIND_POPUP;
    r.object = p;
    win_mark_covered_dialogs();
    win_set_drawable(r.window);
    r.hit_table = (HitRect*)malloc(sizeof(HitRect) * p->count);
    r.hit_count = p->count;
    draw_rows(*p, r.width, r.hit_table);
    win_flush();
    win_set_drawable(kept);
}

// Returns '0' plus the number of the choice, so choice 12 comes back as character 60. Stepping
// back, breaking or another control key returns '1' with sys_go_on cleared, so the caller must
// test sys_go_on before using the answer.
int menu_popup_choice(int n, int has_title, const char* const* texts)
{
    if (n > POPUP_CHOICES_MAX) n = POPUP_CHOICES_MAX;
    if (n < 0) n = 0;
    int played = 0, answer = '1';
    bool answered = false;
    if (mac_playing) {
        int32_t ints[4] = {0, 0, 0, 0};
        played = dlg_mac_next_event(11, nullptr, ints);
        if (played >= 1) {
            int value = ints[0];
            if (!sys_go_on || value <= n + (has_title ? 1 : 0)) {
                answer = '0' + value;
                answered = true;
            } else {
                // A played value outside this menu stops the playback with a message; sys_go_on is
                // set again so that the user can answer in the pop-up instead.
                char text[400];
                msg_format(text, sizeof text, MSG(3557), "s", dlg_mac_file_name());
                dlg_mac_stop_playing();
                dlg_message(text, 0);
                sys_go_on = 1;
            }
        }
    }
    if (!answered) {
        menu_popup_draw(2, n, has_title, texts);
        int slot = newest_popup();
        XDrawableRec* window = slot > 0 ? win_registry[slot].window : nullptr;
        for (;;) {
            answer = '1';
            int x, y, key, w = 0;
            evt_get_input(13, &x, &y, &key, &w);
            // Tested before the choice keys, because '0' + n reaches 186 from n = 138 on and the
            // ranges would then overlap.
            if ((key >= 186 && key <= 196) || (key >= 212 && key <= 221)) {
                run_hot_key(key);
                if (sys_go_on) continue;
                break;
            }
            if (key == 13 || key == 10) {
                if (cmd_pending_text[0] == '~') {
                    // Read as unsigned, since answers above 127 would turn negative in a signed
                    // char. With n = 3, '4' gives r = 3, step back, and '5' gives r = 4, break.
                    // Enter with nothing pending keeps the default '1'.
                    int r = (unsigned char)cmd_pending_text[1] - '1';
                    cmd_pending_text[0] = 0;
                    sys_go_on = 1;
                    inp_back = 0;
                    if (r == n) sys_go_on = 0, inp_back = 1;
                    else if (r == n + 1) sys_go_on = 0, inp_break = 1;
                    else answer = '1' + r;
                }
                break;
            }
            if (key < 32) {
                sys_go_on = 0;
                if (key == 27) inp_break = 1;
                else inp_pending_key = (uint8_t)key;
                break;
            }
            if (key == 127) {
                sys_go_on = 0;
                inp_back = 1;
                break;
            }
            if (key >= '1' && key <= '0' + n) {
                answer = key;
                break;
            }
            scr_beep();
        }
        // Looked up by window, not by the old slot, as a hot key or click may have closed it or
        // moved the records.
        if (window && win_slot_of(window) > 0) win_close_window(window);
    }
    if (mac_recording) {
        int32_t ints[1] = {answer - '0'};
        dlg_mac_record_event(11, nullptr, ints, 1);
    }
    dlg_mac_confirm_stop(played);
    return answer;
}

// The first entry of numbers is the title when has_title is set, otherwise choice 1; without a
// title texts[0] stays null. The area is static, so the next call overwrites these texts, but an
// open pop-up draws from its own copies.
int ngmenu1(int n, int has_title, const int* numbers)
{
    if (n > NGMENU_MAX) sys_fatal_exit("ngmenu1 : buffer overflow", 1);
    static char area[NGMENU_AREA];
    const char* texts[NGMENU_MAX + 1] = {};
    int used = 0, first = has_title ? 0 : 1;
    for (int i = first; i <= n; i++) {
        const char* t = msg_text(numbers[i - first]);
        int room = NGMENU_AREA - used;
        int len = (int)strlen(t);
        // The texts share one area: a text that would pass its end is cut.
        if (len > room - 1) len = room > 0 ? room - 1 : 0;
        // Once the area is full, further texts point at its last byte, the terminator of the text
        // that filled it, and so read as empty.
        char* copy = area + (used < NGMENU_AREA ? used : NGMENU_AREA - 1);
        if (room > 0) {
            memcpy(copy, t, len);
            copy[len] = 0;
            used += len + 1;
        }
        texts[i] = copy;
    }
    return menu_popup_choice(n, has_title, texts);
}

// The stroke-font choice of the 2D display: a pop-up of the font names.
static int font_menu(int count, const char (*names)[SCR_FONT_NAME_SIZE])
{
    // Keeps the index within texts, which has one entry more than the limit because names count
    // from 0 and choices from 1.
    if (count > POPUP_CHOICES_MAX) count = POPUP_CHOICES_MAX;
    const char* texts[POPUP_CHOICES_MAX + 1] = {};
    for (int i = 0; i < count; i++) texts[i + 1] = names[i];
    return menu_popup_choice(count, 0, texts);
}

// Must run before a pop-up opens: painting and clicks reach this code through these tables, by the
// kind that menu_popup_draw puts in the record.
void menu_install_popup_hooks()
{
    evt_kind_painter[WIN_KIND_POPUP] = popup_paint;
    evt_kind_click[WIN_KIND_POPUP] = popup_click;
    scr_font_menu_hook = font_menu;
}
