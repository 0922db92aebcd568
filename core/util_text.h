// Small text routines shared by the prompt area, the dialogs, the file code
// and the exporters: case folding that knows the national letters, file-name
// normalising, code-page translation, typed accent escapes and wildcard
// matching.  Texts inside the program hold national letters in the
// Kamenicky code page (the Czech and Slovak DOS code page).
//
// Owns the three code-page tables and their switch (filled from
// "textcode.con" at start-up; identity until then) and the screen-text seam
// below.  Promises: no routine here writes past a text it was given, and the
// fixed buffers (UTIL_TEXT_SIZE) are never overrun: longer texts are refused
// or cut as each routine says.
#pragma once
#include <cstdint>
#include <string>

enum {
    UTIL_TEXT_SIZE = 256,     // the translated copy and the escape result
    UTIL_FITTED_MAX = 158,    // longest line util_draw_fitted_text draws
};

// Internal code page to the screen font, to output files and from the
// keyboard; cp_output_active selects whether the output table is applied.
extern uint8_t cp_display_table[256];
extern uint8_t cp_output_table[256];
extern uint8_t cp_input_table[256];
extern uint8_t cp_output_active;

// The windowing layer's text output as the routines below reach it.  The
// layer fills it when the screen is up; while draw_string is null nothing is
// drawn (the routines still translate, cut and answer).  The pointers are
// read at every call, so they follow cur_drawable as it is switched.
struct UtilTextScreen {
    void (*draw_string)(void* display, void* drawable, void* gc, int x, int y,
                        const char* text, int length);   // XDrawString
    void* const* display;    // &x_display
    void* const* drawable;   // &cur_drawable
    void* const* gc_text;    // &scr_gc_text
    const int* char_width;   // pixels of one character cell of the screen font
    const int* prompt_width; // pixels of the prompt area window
};
extern UtilTextScreen util_text_screen;

// Draws one line at pixel x, baseline y of the current drawable, trailing
// blanks dropped and cut to the prompt width.  0 without drawing for a text
// longer than UTIL_FITTED_MAX characters, else 1.
int util_draw_fitted_text(int x, int y, const char* text);

// In place: flag 1 lower case, any other value upper case, national letters
// included.
void util_change_case(char* text, int flag);

// A printf line of the program's own format (a literal: the compiler checks
// the values against it), at most 1023 characters.
std::string util_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lower-cases the path in place, then writes its first "noname" as "NONAME";
// returns a pointer to that word inside the path, or nullptr when there is none.
char* util_fix_noname(char* path);

// Turns every '/' into '\' and then applies util_fix_noname.
void util_norm_path(char* path);

// Replaces every byte by its entry in cp_display_table.
void util_to_display_cp(char* text);
// The signs of the internal code page (diameter 237, plus-minus 241,
// degree 248) and their Latin-1 codes (216, 177, 176), the form in which
// exchange files that know no escape for them carry them: the Latin-1 code
// of an internal sign, else 0; the internal sign of a Latin-1 code, else 0.
int util_sign_to_latin1(int c);
int util_sign_from_latin1(int c);

// Draws the first length bytes (at most 255) of a copy translated for output
// when cp_output_active is set; text itself is not changed.
void util_draw_string_cp(void* display, void* drawable, void* gc, int x, int y,
                         const char* text, int length);

// Replaces the typed escapes "~x" and "`x" by their national letters and
// signs, in place; a text of 255 characters or more is emptied.
void util_expand_accents(char* text);

// 1 when the whole name matches the pattern ('*', '?', "[a-z]", "[!...]"),
// else 0.  util_wild_match compares range ends as signed bytes (a range
// reaching into the national letters from below is no range: the file
// dialog's rule), util_wild_match2 as unsigned bytes (the catalogue search).
int util_wild_match(const char* name, const char* pattern);
int util_wild_match2(const char* name, const char* pattern);
