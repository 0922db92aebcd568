/*
 * Keeps the text of the message window in an array of lines and paints each change with Xlib, so a
 * repaint needs nothing but the array and the position. New text goes through one routine that
 * blanks the cursor cell, draws, stores and moves the cursor; printing, single characters and
 * restoring a saved prompt are built on it. prompt_x, prompt_y and prompt_line_index describe one
 * place and have to move together. Without a window the drawing is skipped but the text is still
 * stored. The last part hands these operations to the expression evaluator as function pointers.
 */
#include <cstdio>
#include <cstring>

#include "core/expr_eval.h"
#include "core/util_text.h"
#include "model2d/scr_output.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

char prompt_lines[PROMPT_LINES][PROMPT_LINE_SIZE];
int prompt_line_index;
int prompt_x, prompt_y;
uint8_t prompt_cursor_shown;
uint8_t prompt_hold_cell;
int prompt_editing;
int prompt_left, prompt_top, prompt_line_height, prompt_width, prompt_height;

// prompt_top is the baseline of the first line, not its upper edge. A font 8 wide and 16 high
// gives left 8, baselines 18, 35 and 52, and a height of 60.
void prompt_set_geometry()
{
    prompt_left = char_width;
    prompt_top = char_height + 2;
    prompt_line_height = char_height + 1;
    prompt_width = drawing_width;
    prompt_height = 3 * char_height + 12;
}

// Runs with the prompt window as the current drawable.
struct PromptDrawable {
    XDrawableRec* kept;
    bool ok;
    // kept is read before the switch, so these objects can nest: an inner one finds prompt_window
    // current and changes nothing, and the outer one puts the caller's drawable back.
    PromptDrawable() : kept(cur_drawable), ok(prompt_window && x_display)
    {
        if (ok && cur_drawable != prompt_window) win_set_drawable(prompt_window);
    }
    ~PromptDrawable()
    {
        if (ok && cur_drawable != kept) win_set_drawable(kept);
    }
};

static void fill_face(int x, int y, int w, int h)
{
    // Xlib takes the width and height as unsigned, so a negative size from a narrow window would
    // turn into a huge one.
    if (w > 0 && h > 0) XFillRectangle(x_display, prompt_window, win_gc_face, x, y, w, h);
}

void prompt_draw_cursor()
{
    PromptDrawable pd;
    if (!pd.ok) return;
    int y = prompt_y + char_descent;
    XDrawLine(x_display, prompt_window, scr_gc_text, prompt_x, y - 2, prompt_x + char_width - 1, y - 2);
    XDrawLine(x_display, prompt_window, scr_gc_text, prompt_x, y - 1, prompt_x + char_width - 1, y - 1);
    win_flush();
}

void prompt_draw_cell()
{
    // Set while the line editor runs, because prompt_x and prompt_y do not follow the editor's
    // cursor.
    if (prompt_hold_cell) return;
    PromptDrawable pd;
    if (!pd.ok) return;
    fill_face(prompt_x, prompt_y - char_ascent, char_width, char_height);
    win_flush();
}

void scr_prompt_cursor_on()
{
    prompt_draw_cursor();
    prompt_cursor_shown = 1;
}

void scr_prompt_cursor_off()
{
    prompt_draw_cell();
    win_flush();
    prompt_cursor_shown = 0;
}

void scr_prompt_clear()
{
    memset(prompt_lines, 0, sizeof prompt_lines);
    prompt_x = prompt_left;
    prompt_y = prompt_top;
    prompt_line_index = 0;
    PromptDrawable pd;
    if (pd.ok) fill_face(2, 2, prompt_width - 4, prompt_height - 4);
    prompt_draw_cursor();
    prompt_cursor_shown = 1;
}

void prompt_append(const char* text)
{
    if (prompt_line_index < PROMPT_LINES) {
        char* line = prompt_lines[prompt_line_index];
        size_t have = strlen(line), add = strlen(text);
        // With 145 characters stored, 4 more fit; 5 more are refused and neither the line nor the
        // position changes.
        if (have + add <= PROMPT_LINE_MAX) {
            prompt_draw_cell();
            {
                PromptDrawable pd;
                if (pd.ok) util_draw_fitted_text(prompt_x, prompt_y, text);
            }
            memcpy(line + have, text, add + 1);
            prompt_x += (int)add * char_width;
            prompt_draw_cursor();
        }
    }
    win_flush();
}

void prompt_new_line()
{
    prompt_draw_cell();
    // On the third line the position stays where it is, so later text continues that line.
    if (prompt_line_index < 2) {
        prompt_x = prompt_left;
        prompt_y += prompt_line_height;
        prompt_line_index++;
        prompt_draw_cursor();
    }
    win_flush();
}

void prompt_print(const char* text)
{
    prompt_append(text);
    prompt_new_line();
}

void prompt_put_char(int ch)
{
    char text[2] = {(char)ch, 0};
    prompt_append(text);
}

void prompt_echo_char(int ch) { prompt_put_char(ch); }

void prompt_erase_char()
{
    if (prompt_line_index >= PROMPT_LINES) return;
    char* line = prompt_lines[prompt_line_index];
    size_t n = strlen(line);
    if (!n) return;
    // The first call blanks the cursor; after the step back the second blanks the erased
    // character.
    prompt_draw_cell();
    if (n < 128) line[n - 1] = 0;
    prompt_x -= char_width;
    prompt_draw_cell();
    prompt_draw_cursor();
    win_flush();
}

void prompt_clear_line()
{
    if (prompt_line_index >= PROMPT_LINES) return;
    {
        PromptDrawable pd;
        scr_set_draw_mode(1);
        if (pd.ok) fill_face(2, prompt_y - char_ascent, prompt_width - 4, char_height);
    }
    prompt_x = prompt_left;
    prompt_lines[prompt_line_index][0] = 0;
    prompt_draw_cursor();
    win_flush();
}

int prompt_save_restore(PromptSave* s, int restore)
{
    if (!restore) {
        memcpy(s->lines, prompt_lines, sizeof prompt_lines);
        s->x = prompt_x;
        s->y = prompt_y;
        s->line_index = prompt_line_index;
        s->cursor_shown = prompt_cursor_shown;
        return prompt_line_index;
    }
    scr_prompt_clear();
    // The lines are replayed instead of copied, because replaying also paints them.
    for (int i = 0; i < s->line_index && i < PROMPT_LINES; i++) prompt_print(s->lines[i]);
    if (s->line_index < PROMPT_LINES) prompt_append(s->lines[s->line_index]);
    prompt_x = s->x;
    prompt_y = s->y;
    prompt_line_index = s->line_index;
    // Clearing and appending both leave the cursor drawn, so just the hidden state needs work.
    if (!s->cursor_shown) scr_prompt_cursor_off();
    return prompt_line_index;
}

void prompt_redraw()
{
    PromptDrawable pd;
    if (!pd.ok) return;
    win_draw_bevel(0, 0, prompt_width - 1, prompt_area_height - 1, 1, 0);
    for (int i = 0; i <= prompt_line_index && i < PROMPT_LINES; i++)
        util_draw_fitted_text(prompt_left, prompt_top + i * prompt_line_height, prompt_lines[i]);
    if (prompt_editing) prompt_line_cursor(prompt_cursor_column, prompt_cursor_baseline);
    else if (prompt_cursor_shown) prompt_draw_cursor();
    else prompt_draw_cell();
}

void scr_beep_prompt() { scr_beep(); }

// ------------------------------------------------------------ evaluator host

static const char* line_text()
{
    return prompt_line_index < PROMPT_LINES ? prompt_lines[prompt_line_index] : "";
}

static void set_line_text(const char* text)
{
    // Cuts the text at 149 characters and changes the stored line alone; the window and prompt_x
    // stay as they are.
    if (prompt_line_index < PROMPT_LINES)
        snprintf(prompt_lines[prompt_line_index], PROMPT_LINE_SIZE, "%.*s", PROMPT_LINE_MAX, text);
}

static void line_back()
{
    if (prompt_line_index > 0) prompt_line_index--, prompt_y -= prompt_line_height;
}


void prompt_install_expr_host()
{
    // Addresses are handed over, so the evaluator sees later changes of the last point without a
    // new installation.
    expr_host.last_x = &ed_last_x;
    expr_host.last_y = &ed_last_y;
    expr_host.last_radius = &ed_last_radius;
    expr_host.prompt_print = prompt_print;
    expr_host.prompt_append = prompt_append;
    expr_host.prompt_clear_line = prompt_clear_line;
    expr_host.prompt_cursor_off = scr_prompt_cursor_off;
    expr_host.prompt_wait_key = prompt_wait_key;
    expr_host.prompt_line_text = line_text;
    expr_host.prompt_set_line_text = set_line_text;
    expr_host.prompt_line_back = line_back;
    expr_host.beep = scr_beep_prompt;
}
