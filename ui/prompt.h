// The prompt area: the three-line message window under the drawing area
// (prompt_area.cpp), typed input on its lines (prompt_input.cpp), its line
// editor (prompt_edit.cpp); and the status panel beside the drawing area
// (win_status.cpp).
//
// Owns the prompt text, position and cursor state below.  Promises: a line
// never holds 150 characters or more (longer text is dropped whole); every
// drawing operation restores the current drawable; the stored lines always
// match what a repaint shows, the line editor's state included.
#pragma once
#include <cstdint>

struct XDrawableRec;

enum { PROMPT_LINES = 3, PROMPT_LINE_SIZE = 256, PROMPT_LINE_MAX = 149, PROMPT_EDIT_SIZE = 80 };

extern char prompt_lines[PROMPT_LINES][PROMPT_LINE_SIZE];
extern int prompt_line_index;
extern int prompt_x, prompt_y;
extern uint8_t prompt_cursor_shown;
extern uint8_t prompt_hold_cell;
extern int prompt_editing;
extern int prompt_left, prompt_top, prompt_line_height, prompt_width, prompt_height;
extern uint8_t prompt_overwrite;
extern uint8_t prompt_text_measure;
// Shift+F1..F4 (212..215) in a typed number: a value measured in the
// drawing by the point input of the command layer, which fills the hook
// (1 with the value, 0 when cancelled); while null the keys beep.
extern int (*prompt_measure_hook)(int key, double* value, int real);

struct PromptSave {
    char lines[PROMPT_LINES][PROMPT_LINE_SIZE];
    int32_t x, y, line_index, cursor_shown;
};

// Geometry from the screen font and the drawing area's width.
void prompt_set_geometry();
// Installs the prompt operations into the expression evaluator's host.
void prompt_install_expr_host();

void scr_prompt_clear();
void scr_prompt_cursor_on();
void scr_prompt_cursor_off();
void prompt_append(const char* text);
void prompt_print(const char* text);
void prompt_new_line();
void prompt_put_char(int ch);
void prompt_echo_char(int ch);
void prompt_erase_char();
void prompt_clear_line();
void prompt_draw_cell();
void prompt_draw_cursor();
int prompt_save_restore(PromptSave* record, int restore);
void prompt_redraw();
void scr_beep_prompt();

// Typed input.
void prompt_read_int(uint8_t show_defaults, int n, int* values);
void prompt_read_real(uint8_t show_defaults, int n, double* values);
// Whether the last number input was answered by Enter with nothing typed
// (the defaults taken as they stand); 0 after a macro's answer.
extern uint8_t prompt_enter_alone;
int prompt_read_text(int flags, char* text);
void prompt_read_key(int mode, uint8_t* ch);
void prompt_wait_key();

// Line editor.
void prompt_line_edit(char* buffer, char* text, int unused);
void prompt_line_cursor(int column, int baseline);
extern int prompt_cursor_column, prompt_cursor_baseline;

// Status panel.
void win_status_panel(int mode);
void win_show_layer();
void win_show_coords(int mode);
