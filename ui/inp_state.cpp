/*
 * Defines the shared input state and turns a key event into one key code. inp_translate_key
 * reduces the event to a key symbol, treats symbols 1..254 as characters and looks the others up
 * in the key tables, where Shift and Ctrl then pick other codes. The waiting and polling functions
 * take their codes from the event routine. The last two functions forward to inp_command_loop and
 * have a fallback for a null member.
 */
#include "ui/inp_state.h"

#include <windows.h>

#include "core/con_reader.h"
#include "core/layout_files.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "ui/evt_input.h"
#include "ui/xlayer/xlayer.h"

uint8_t inp_break;
uint8_t inp_enter_ends;
uint8_t inp_measuring;
int inp_track_flags;
double ed_last_x;
double ed_last_y;
double ed_last_radius;
uint8_t inp_back;
uint8_t inp_pending_key;
uint8_t inp_key_ready;
uint8_t inp_interrupted;
uint8_t inp_interrupt_pending;
uint8_t inp_dialog_open;
uint8_t inp_switch_allowed;
uint8_t inp_switch2_allowed;
uint8_t inp_switch_hit;
uint8_t inp_switch2_hit;
int inp_context;
uint8_t inp_point_active;
uint8_t inp_drag_input;
XDrawableRec* inp_cross_window;
void (*inp_figures_toggle)();
void (*inp_marks_off)();
double inp_pointer_world[2];
double view_user_origin[2];
uint8_t inp_step_on;
int inp_cursor_mode;
int inp_dy_display;
double inp_dy_radius;
char cmd_pending_text[CMD_PENDING_SIZE];
uint8_t cmd_startup_interrupted;
uint8_t cmd_imenu_reloaded;
int cmd_nested;
int mac_playing;
int mac_recording;
InpCommandLoop inp_command_loop;

enum { KEY_BACKSPACE = 8, KEY_STEP_BACK = 127, KEY_F1 = 187, KEY_F8 = 194, KEY_F10 = 196,
       SHIFT_F1 = 212, FIRST_MODIFIER_CODE = 256 };

int inp_translate_key(const XEventRec* event, int, int state)
{
    XEventRec e = *event;
    char text[10];
    intptr_t sym = 0;
    XLookupString(&e, text, sizeof text, &sym, nullptr);
    int code = 0;
    if (sym >= X_KEY_UNICODE && sym <= X_KEY_UNICODE + 0x10FFFF) {
        // A Cyrillic letter goes to the current text font's code for it when
        // that font has one; otherwise the window's code page decides, as
        // for any other character.
        unsigned letter = (unsigned)(sym - X_KEY_UNICODE);
        code = scr_font_letter_code(drw_header[DRW_HDR_TEXT_FONT], letter);
        if (code) return code;
        wchar_t w = (wchar_t)letter;
        char b = 0;
        // Exactly one byte has to come back. It then replaces the symbol, so a converted letter
        // goes on through the character branch below like a plain key.
        if (WideCharToMultiByte(CP_ACP, 0, &w, 1, &b, 1, nullptr, nullptr) != 1) return 0;
        sym = (uint8_t)b;
    }
    if (sym >= 1 && sym <= 254) {
        code = (int)sym;
        if (code > 127 && cp_output_active) {
            for (int i = 0; i < 256; i++)
                if (cp_output_table[i] == code) {
                    // The index is the code wanted: the output table is searched backwards. A
                    // character that is not in the table keeps its value.
                    code = i;
                    break;
                }
        } else if ((state & X_CONTROL_MASK) && ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))) {
            // Setting bit 0x20 folds the case first: 'C' is 67, becomes 99, and 99 - 97 + 1 gives
            // 3, the same as for 'c'.
            code = (code | 0x20) - 'a' + 1;
        }
    } else {
        for (int i = 0; i < INP_KEYS; i++) {
            if (inp_keysym_table[i] != sym || inp_keycode_table[i] >= 255) continue;
            code = inp_keycode_table[i];
            break;
        }
        if (code >= FIRST_MODIFIER_CODE) code = 0;
        // The offset is 212 - 187 = 25, so F3 (189) becomes 214. This comes before the Ctrl step,
        // so with both modifiers held the code is already above KEY_F8 and the Ctrl table leaves
        // it alone.
        if ((state & X_SHIFT_MASK) && code >= KEY_F1 && code <= KEY_F10) code += SHIFT_F1 - KEY_F1;
        if (state & X_CONTROL_MASK) {
            static const int ctrl_f[8] = {195, 220, 196, 221, 199, 207, 211, 210};
            if (code == KEY_BACKSPACE) code = KEY_STEP_BACK;
            else if (code >= KEY_F1 && code <= KEY_F8) code = ctrl_f[code - KEY_F1];
        }
    }
    if (sys_lang == 2 && code == 173) code = 126;
    return code;
}

// The Cyrillic font's letters past the national ones (its small letters
// 224..239 and Yo 240, 241) are text while it is the current text font; no
// other key gives those codes.
int inp_is_text_key(int code)
{
    return (code >= 32 && code <= 126) || (code >= 128 && code <= 185) ||
           (code >= 224 && code <= 241 && scr_font_is_cyrillic(drw_header[DRW_HDR_TEXT_FONT]));
}

int inp_wait_key()
{
    int x, y, key, window = 0;
    evt_get_input(1, &x, &y, &key, &window);
    return key & 0xff;
}

int inp_key_pressed(int code)
{
    int last = evt_poll_keys();
    // Zero means that no key was waiting, so asking for code 0 gives 0 too.
    return last != 0 && last == code;
}

int inp_run_hot_key(int code) { return inp_command_loop.run_hot_key ? inp_command_loop.run_hot_key(code) : 0; }

void inp_quit_or_close(int close)
{
    if (inp_command_loop.quit_or_close) inp_command_loop.quit_or_close(close);
    else sys_go_on = 0;
}
