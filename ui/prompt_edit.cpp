/*
 * Edits one text in place on the third prompt line, with the insert or overwrite label on the
 * second. Each key changes a separate buffer, the text is redrawn from the first changed column,
 * and the buffer is copied to prompt_lines[2] so that a repaint shows the current state. The
 * caller's text is replaced only when the edit is accepted; other endings clear sys_go_on and
 * leave it alone. The input context and drawable are put back at the end, while the prompt
 * position returns no lower than the second line.
 */
#include <cstdio>
#include <cstring>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_text.h"
#include "model2d/asoc_params.h"
#include "model2d/scr_output.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// Not reset when an edit starts, so the mode chosen with key 210 carries over to the next one.
uint8_t prompt_overwrite;
// A column of -1 means that no cursor is drawn and there is nothing to erase.
int prompt_cursor_column = -1, prompt_cursor_baseline = -1;

// 79 characters and the terminator fill PROMPT_EDIT_SIZE. An offered text is cut to 78, so there
// is room to insert at least one more.
enum { EDIT_TEXT_MAX = 79, EDIT_OFFER_MAX = 78, LABEL_LEN = 5 };

static int third_baseline() { return prompt_top + 2 * prompt_line_height; }
static int second_baseline() { return prompt_top + prompt_line_height; }

static void fill_face(int x, int y, int w, int h)
{
    if (prompt_window && w > 0 && h > 0) XFillRectangle(x_display, prompt_window, win_gc_face, x, y, w, h);
}

void prompt_line_cursor(int column, int baseline)
{
    if (!prompt_window) return;
    if (prompt_cursor_column >= 0) {
        // Text starts one cell in from the window edge, hence the + 1: with cells 8 wide, column 3
        // is at x = 32.
        int x = (prompt_cursor_column + 1) * char_width, y = prompt_cursor_baseline + char_descent;
        XDrawLine(x_display, prompt_window, win_gc_face, x, y, x + char_width - 1, y);
        XDrawLine(x_display, prompt_window, win_gc_face, x, y + 1, x + char_width - 1, y + 1);
    }
    prompt_cursor_column = column;
    prompt_cursor_baseline = baseline;
    if (column < 0) return;
    int x = (column + 1) * char_width, y = baseline + char_descent;
    XDrawLine(x_display, prompt_window, scr_gc_text, x, y, x + char_width - 1, y);
    XDrawLine(x_display, prompt_window, scr_gc_text, x, y + 1, x + char_width - 1, y + 1);
    win_flush();
}

static void clear_below_first()
{
    // Starts a little below the first baseline to spare the descenders of the first line: baseline
    // 18 and height 16 give 23.
    int top = prompt_top + char_height / 4 + 1;
    fill_face(2, top, prompt_width - 4, prompt_area_height - 2 - top);
}

static void draw_label()
{
    const char* label = prompt_overwrite ? "Over " : "Ins  ";
    int y = second_baseline();
    fill_face(2, y - char_ascent, prompt_width - 4, char_height);
    util_draw_fitted_text(prompt_left, y, label);
    util_draw_fitted_text(7 * char_width, y, msg_text(MSG(1747)));
    // The label's 5 characters and a space, counted from cell 1, put the message in cell 7, where
    // it was drawn above. The precision keeps the stored line within 149 characters.
    snprintf(prompt_lines[1], PROMPT_LINE_SIZE, "%s %.*s", label, (int)PROMPT_LINE_MAX - (int)LABEL_LEN - 1,
             msg_text(MSG(1747)));
}

// Redraws the text from column from on (blanking one cell past its end).
static void draw_text(const char* buf, int from)
{
    int y = third_baseline(), len = (int)strlen(buf);
    int x = (from + 1) * char_width;
    fill_face(x, y - char_ascent, (len - from + 1) * char_width, char_height);
    if (from < len) util_draw_fitted_text(x, y, buf + from);
}

static void draw_all(const char* buf, int cursor)
{
    draw_label();
    draw_text(buf, 0);
    prompt_cursor_column = -1;
    prompt_line_cursor(cursor, third_baseline());
}

void prompt_line_edit(char* buf, char* text, int)
{
    XDrawableRec* kept = cur_drawable;
    int kept_context = inp_context, kept_index = prompt_line_index;
    int kept_x = prompt_x, kept_y = prompt_y;
    inp_context = 18;
    // These two stop prompt_draw_cell from blanking a cell under the editor and make prompt_redraw
    // use the editor's cursor.
    prompt_hold_cell = 1;
    prompt_editing = 1;
    prompt_line_index = 2;
    win_set_drawable(prompt_window);
    clear_below_first();

    memset(buf, 0, PROMPT_EDIT_SIZE);
    snprintf(buf, EDIT_OFFER_MAX + 1, "%s", text);
    int len = (int)strlen(buf), w = len;
    // With asoc_param_mode set, a text key pressed first replaces the whole offer; any other first
    // key keeps it for editing.
    bool replace_first = asoc_param_mode != 0, first_key = true;
    int previous = 0;
    draw_all(buf, w);
    snprintf(prompt_lines[2], PROMPT_LINE_SIZE, "%s", buf);

    sys_go_on = 1;
    bool accepted = false;
    while (sys_go_on && !accepted) {
        int k = inp_wait_key();
        bool text_key = inp_is_text_key(k) != 0;
        if (!text_key) replace_first = false;
        switch (k) {
        case 8:
            if (w == 0) { scr_beep(); break; }
            // The count includes the terminator: in "abcd" with w = 2, three bytes move down one
            // place and leave "acd".
            memmove(buf + w - 1, buf + w, (size_t)(len - w + 1));
            len--, w--;
            draw_text(buf, w);
            break;
        case 10: case 13:
            // Enter as the very first key can end the read without accepting the text; the value 2
            // records that this happened.
            if (inp_enter_ends == 1 && first_key) {
                inp_enter_ends = 2;
                sys_go_on = 0;
            } else {
                accepted = true;
            }
            break;
        case 27: sys_go_on = 0, inp_break = 1; break;
        case 127: sys_go_on = 0, inp_back = 1; break;
        case 199: w = 0; break;
        case 203: if (w == 0) scr_beep(); else w--; break;
        case 205: if (w >= len) scr_beep(); else w++; break;
        case 207: w = len; break;
        case 210:
            prompt_overwrite = !prompt_overwrite;
            draw_label();
            break;
        case 211:
            if (w >= len) { scr_beep(); break; }
            memmove(buf + w, buf + w + 1, (size_t)(len - w));
            len--;
            draw_text(buf, w);
            break;
        default:
            if (k < 32) {
                // An unhandled control key ends the edit and is left in inp_pending_key.
                inp_break = 1, sys_go_on = 0, inp_pending_key = (uint8_t)k;
                break;
            }
            if (!text_key) {
                clear_below_first();
                inp_run_hot_key(k);
                draw_all(buf, w);
                break;
            }
            // Checking buf[w - 1] makes sure the escape character still stands just before the
            // cursor. The combined letter replaces it, so len and w do not change.
            if ((previous == '`' || previous == '~') && w > 0 && buf[w - 1] == previous) {
                char pair[4] = {(char)previous, (char)k, 0, 0};
                util_expand_accents(pair);
                if (pair[0] && !pair[1] && pair[0] != previous) {
                    buf[w - 1] = pair[0];
                    draw_text(buf, w - 1);
                    previous = 0;
                    break;
                }
            }
            if (replace_first) {
                // The old text is blanked at its full length here, since draw_text clears only as
                // far as the new, shorter one.
                fill_face(char_width, third_baseline() - char_ascent, (len + 1) * char_width, char_height);
                buf[0] = 0;
                len = w = 0;
                replace_first = false;
            }
            int from = w;
            // At the end of the text overwriting has nothing to replace and falls through to
            // inserting. A full line of 79 can still be overwritten.
            if (prompt_overwrite && w < len) {
                buf[w] = (char)k;
            } else if (len >= EDIT_TEXT_MAX) {
                scr_beep();
                break;
            } else {
                memmove(buf + w + 1, buf + w, (size_t)(len - w + 1));
                buf[w] = (char)k;
                len++;
            }
            w++;
            draw_text(buf, from);
            previous = k;
            break;
        }
        first_key = false;
        snprintf(prompt_lines[2], PROMPT_LINE_SIZE, "%s", buf);
        if (prompt_cursor_column != w) prompt_line_cursor(w, third_baseline());
    }
    if (sys_go_on) {
        buf[EDIT_TEXT_MAX] = 0;
        // The caller's text needs room for 80 bytes.
        strcpy(text, buf);
        if (inp_enter_ends == 1) inp_enter_ends = 0;
    }
    prompt_hold_cell = 0;
    clear_below_first();
    prompt_line_cursor(-1, 0);
    prompt_editing = 0;
    prompt_lines[1][0] = prompt_lines[2][0] = 0;
    // The editor has used up the second and third lines. A prompt on the first line gets its exact
    // place back; one further down resumes at the start of the second.
    prompt_line_index = kept_index < 1 ? kept_index : 1;
    prompt_x = kept_index < 1 ? kept_x : prompt_left;
    prompt_y = kept_index < 1 ? kept_y : second_baseline();
    if (kept_index >= 1) prompt_lines[1][0] = 0;
    inp_context = kept_context;
    win_set_drawable(kept);
}
