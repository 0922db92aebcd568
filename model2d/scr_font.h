// Stroke fonts and text drawing.
//
// Owns the one loaded ".fon" font (scr_font_buf, its length and number) and
// the font table.  Promises: scr_font_buf always holds a whole font file
// followed by 8 zero bytes once a font was loaded, so that a glyph walk
// never reads past it; texts are drawn through the output primitives (so
// they reach screen, caches, extents, plots and prints alike) with line
// type 1.
//
// File records, little-endian: uint8 code, int16 record length (0 ends the
// walk), uint8 advance (1/100 of the text height), int16 stroke bytes, then
// strokes of uint8 n and n (uint8 x, uint8 y) points.  Glyph units are 1/100
// of the text height; y is stored with 37 added (the baseline).
#pragma once
#include <cstdint>

enum { SCR_FONT_COUNT = 8, SCR_FONT_NAME_SIZE = 13, SCR_FONT_BASELINE = 37 };

extern uint8_t* scr_font_buf;
extern int32_t scr_font_size;      // file length, at most 65535
extern int32_t scr_font_current;   // number (1..8) of the font in the buffer
extern char scr_font_names[SCR_FONT_COUNT][SCR_FONT_NAME_SIZE];

// Text modes of scr_draw_text.
enum { SCR_TEXT_PLAIN = 4, SCR_TEXT_ENTITY = 7, SCR_TEXT_DIMENSION = 8, SCR_TEXT_ATTRIBUTE = 13,
       SCR_TEXT_STORE = 128 };

// Seam: stroke storing makes each stroke a polyline entity of that colour
// and level (null: strokes are dropped).
extern void (*scr_store_stroke_hook)(int n, const double* pts, int colour, int level);
// Seam: the numbered pop-up menu of scr_choose_font; returns the chosen key
// ('1' ...) and clears sys_go_on when broken off.
extern int (*scr_font_menu_hook)(int count, const char (*names)[SCR_FONT_NAME_SIZE]);

int scr_load_font(int fallback, const char* name);
// The code of a letter typed as a Unicode code point in the font of the
// table with that number, 0 when the font has no letter of its own there:
// the Cyrillic font "azbuka" keeps its letters on their code-page 866 codes
// (capitals 128..159, small letters 160..175 and 224..239, Yo 240 and 241).
int scr_font_letter_code(int font, unsigned letter);
// 1 when the font of that number is the Cyrillic one.
int scr_font_is_cyrillic(int font);
// Frees the fonts of the table kept from earlier texts (program end).
void scr_font_forget();
// Record of the character's glyph, or null.
const uint8_t* scr_font_glyph(int ch);
// head: TextHead (integers 0..3); params: TextParams (reals 0.., line starts from 7).
void scr_draw_text(int mode, const int16_t* head, const char* text, const double* params, int colour,
                   int level);
// Switches to the font as scr_draw_text does; 1 when its file was read (or
// kept), so that a job can draw in it (not another standing in for it).
int scr_font_ready(int font);
// Whether the font draws its small letters as its capitals (a font of block
// letters): 0 too when its file cannot be read.  The font in the buffer
// stays the one that was there.
int scr_font_capitals(int font);
// The text on a job of the band workers, in the font head[3] that
// scr_font_ready made ready (nothing is read or switched meanwhile); 0 when
// that font is not there.
struct ScrJob;
int scr_job_text(ScrJob* job, int mode, const int16_t* head, const char* text, const double* params);
// place: x, y, height, angle, slant, width factor.
void scr_draw_text_at(int font, const char* s, const double* place);
double scr_text_width(const char* s, double height, double width_factor, int font);
// The Unicode letter of a code of the Cyrillic font (0: none), the other
// way round from scr_font_letter_code.
unsigned scr_cyrillic_letter(unsigned char code);
void scr_choose_font(int* out);
