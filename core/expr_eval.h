// The expression evaluator behind every typed number: 2*Lr+sqrt(12.5) and the
// like.  expr_parse turns a text into a flat token list, resolving names as
// it goes; expr_compute reduces the list (parentheses, powers, products,
// sums); expr_eval_input is what callers use.
//
// Owns expr_last_value (the "Lv" of the next expression) and the named-value
// rows.  Promises: a text longer than EXPR_TEXT_MAX characters, a name or
// number longer than EXPR_NAME_MAX, or more than EXPR_MAX_TOKENS tokens is a
// syntax error, never an overrun; an error changes nothing but the tokens,
// the result text and the prompt area.
#pragma once
#include <cstdint>

enum {
    EXPR_TEXT_MAX = 159,
    EXPR_NAME_MAX = 79,
    EXPR_MAX_TOKENS = 50,
    EXPR_RESULT_SIZE = 100,   // result_text of expr_eval_input
    EXPR_CARET_COLUMNS = 80,  // a caret at this column or beyond shows "??"
    EXPR_NAMED_COUNT = 7,
};

enum ExprTokenKind : uint8_t {
    EXPR_NUMBER = 0,
    EXPR_OPERATOR = 1,
    EXPR_OPEN = 2,
    EXPR_FUNCTION = 3,
    EXPR_CLOSE = 4,
    EXPR_NEGATION = 5,
};

struct ExprToken {
    uint8_t kind;    // ExprTokenKind
    uint8_t code;    // operator or parenthesis character, function code 1..13
    double value;    // EXPR_NUMBER only
};

struct ExprNamedValue {
    char name[16];
    double value;
};

// "Lx", "Ly", "Lz", "Ll", "Lr", "Lv", "La", refreshed from their sources by
// every parse outside parameter mode.
extern ExprNamedValue expr_named_values[EXPR_NAMED_COUNT];
extern double expr_last_value;

// What the evaluator reads from and shows through the modules above the core
// (drafting, point input, parameter groups, the prompt area).  They install
// their members at start-up; a null member reads as 0 or does nothing.
struct ExprHost {
    const double* last_x;          // ed_last_x
    const double* last_y;          // ed_last_y
    const double* last_distance;   // inp_last_distance
    const double* last_radius;     // ed_last_radius
    const double* last_angle;      // inp_last_angle
    // Parameter mode (a parameter group being solved): names are the group's
    // variables; lookup gives 1 and the value for the first exact match.
    int (*param_mode)();
    int (*param_lookup)(const char* name, double* value);
    // The prompt area.
    void (*prompt_print)(const char* text);
    void (*prompt_append)(const char* text);
    void (*prompt_clear_line)();
    void (*prompt_cursor_off)();   // scr_prompt_cursor_off
    void (*prompt_wait_key)();
    const char* (*prompt_line_text)();           // text of the current line
    void (*prompt_set_line_text)(const char* text);
    void (*prompt_line_back)();                  // current line index back by one
    void (*beep)();                              // scr_beep
};
extern ExprHost expr_host;

// -1 when text is well formed (tokens[*count_out] filled), else the error
// position: the index of the offending character, the length at the end, 0
// for an empty text, 1 for a binary operator first.  tokens holds
// EXPR_MAX_TOKENS entries.
int expr_parse(ExprToken* tokens, int* count_out, const char* text);

// 0 and the value, or the error code (1..8, 16) with *value_out 0.  The
// tokens are rewritten.
int expr_compute(ExprToken* tokens, int count, double* value_out);

// Evaluates text; 1 on success, 0 on any error.  mode 0 "%g", 1 "%d" of the
// value truncated toward zero, other values no text.  column: the prompt
// column where the text starts, -1 error on a new prompt line, -2 with line
// -2 silent syntax errors, -3 field mode (errors come back in result_text).
// line: the current prompt line (0..2) or -1 / -2.  beep 0: outside field
// and new-line mode an error only beeps.  result_text holds EXPR_RESULT_SIZE.
int expr_eval_input(int mode, const char* text, char* result_text, int column, int line, int beep);
