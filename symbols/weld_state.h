// The welding symbol record: everything one welding symbol is made of (the
// texts and library symbols of both sides of its reference line, the style
// of every text, the tail, the pens of its lines and its two placement
// points), its settings files ("weld.con" and the memory slots) and the
// resets that fill it with defaults, prepare previews and convert its
// lengths between millimetres, inches and the drawing scale.
//
// The record is plain data (no pointers) and is copied whole.  Promises:
//  - every text read from a file is cut to its field, NUL-terminated;
//  - a file is replaced only by a complete new file (the old one stays when
//    the write fails, which is said with message 1450 and the path);
//  - the writer's file reads back as the same record (texts of no letter or
//    digit read back empty; lengths in an inch drawing to the 3 decimals of
//    the millimetre values).
#pragma once
#include <cstdint>

#include "model2d/geo_kernel.h"

enum {
    WELD_ITEM_COUNT = 14,
    WELD_ITEM_TEXT = 104,     // bytes of an item's text (103 characters)
    WELD_TAIL_LINES = 10,
    WELD_TAIL_TEXT = 100,     // bytes of a tail line (99 characters)
    WELD_FILE_VALUES = 191,   // value lines of a settings file
};

// Item roles: side 1 (above the reference line) items 0..5, side 2 the same
// six roles at 6..11.
enum {
    WELD_SIZE = 0, WELD_SYMBOL = 1, WELD_SUPPLEMENT = 2, WELD_COUNT = 3, WELD_LENGTH = 4, WELD_PITCH = 5,
    WELD_SIDE2 = 6, WELD_SIGN = 12, WELD_TAIL = 13,
};

struct WeldPen {
    int32_t colour, line_type, level;
};

struct WeldTextStyle {
    double value;          // symbol items: number of the symbol in its library, 0 none
    double height;         // item 1: the size factor of the four symbols
    double slant;          // item 1: the vertical offset factor of the symbols
    double width_factor;
    int32_t font;
    double level, line_type, colour;
    double text_width;
};

struct WeldItem {
    char text[WELD_ITEM_TEXT];   // text items: the text; symbol items: the library file
    WeldTextStyle style;
};

struct WeldSymbolState {
    Pt2 point1;              // arrow tip
    Pt2 point2;              // knee: start of the reference line
    double gap_factor_x, gap_factor_y;
    WeldItem items[WELD_ITEM_COUNT];
    char tail_lines[WELD_TAIL_LINES][WELD_TAIL_TEXT];
    WeldTextStyle tail_style;
    int32_t tail_kind;       // 0 none, 1 process number, 2 tail lines, 3 boxed text
    int32_t knee_mark;       // 0 none, 1 all round, 2 field weld, 3 staggered
    int32_t dash_line;       // 0 none, 1 below, 2 above
    WeldPen arrow_pen;
    double arrow_size, arrow_shape;
    WeldPen line_pen, tail_box_pen, flag_pen;
    double flag_size, flag_shape;
    WeldPen pole_pen, circle_pen, zigzag_pen, dash_pen;
};

// Modes of weld_state_reset.
enum {
    WELD_RESET_DRAG = 1,      // every colour 10
    WELD_RESET_PREVIEW = 3,   // the sizes of a dialog preview
    WELD_RESET_DEFAULTS = 5,  // the whole record from the drawing's current settings
    WELD_RESET_CLEAR = 6,     // texts, symbols and choices cleared; styles and pens kept
    WELD_RESET_PENS = 7,      // pens and symbol attributes back to defaults
    WELD_RESET_STYLES = 8,    // text styles, gaps and pens back to defaults
    WELD_RESET_TO_INCH = 9,
    WELD_RESET_TO_MM = 10,
    WELD_RESET_TO_DRAWING = 11,   // paper sizes divided by the drawing scale
};

void weld_state_reset(WeldSymbolState* s, int mode);

double weld_mm_to_inch(double length);
// length x 25.4, rounded to 3 decimals.
double weld_inch_to_mm(double length);
// The value printed with that many decimals and read back.
double weld_round_decimals(double value, int decimals);

// Writes the record to path ("weld.con" in the configuration directory when
// path is empty or null).  1 written; 0 when the file could not be written
// (message 1450 with the path; the file and the record stay as they were).
// Afterwards item 12's text is "x".
int weld_settings_write(const char* path, WeldSymbolState* s);
// Reads the record from path (or the default): 1 when the file was opened,
// 0 when it cannot be (record unchanged).  sys_go_on 1 and con_error 1 after.
int weld_settings_read(const char* path, WeldSymbolState* s);
