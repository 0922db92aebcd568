// The tolerance symbol record: everything one geometric tolerance frame,
// datum identifier or datum target is made of (the texts and library symbols
// of the frame's compartments, the two datum texts, the text style, the pens
// and terminators of every line group and the points of its last
// placement), its settings files ("tol.con" and the memory slots) and the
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

#include "symbols/weld_service.h"

enum {
    TOL_COLUMNS = 6,
    TOL_ROWS = 8,          // row 7 is never reset, written or read
    TOL_FILE_ROWS = 7,
    TOL_DRAWN_ROWS = 5,
    TOL_CELL_TEXT = 30,    // 29 characters
    TOL_CELL_FILE = 130,   // 129 characters
    TOL_LEADER_POINTS = 10,
    TOL_FILE_VALUES = 229,
};

enum { TOL_FRAME = 1, TOL_DATUM = 2, TOL_TARGET = 3 };

struct TolCell {
    char text[TOL_CELL_TEXT];
    char symbol_file[TOL_CELL_FILE];
    int32_t symbol_no;
    int32_t spare;
};

// pen, size, shape: the shape code of the arrow builder, or (frame_arrow)
// above 9 a datum triangle; datum_term 1.0 filled, 2.0 open triangle.
using TolArrowStyle = WeldArrowStyle;

struct TolFrameState {
    int32_t kind;
    int32_t leader_mode;
    double margin_v, margin_h;
    double anchor_x, anchor_y;
    double leader_x[TOL_LEADER_POINTS];
    double leader_y[TOL_LEADER_POINTS];
    double frame_x, frame_y;
    double leader_count;
    TolCell cells[TOL_COLUMNS][TOL_ROWS];
    TolCell datum_a, datum_b;
    double text_height, text_slant, text_width_factor;
    int32_t text_font, text_level, text_line_type, text_colour;
    double text_a_width;
    TolArrowStyle frame_arrow;
    WeldPen frame_leader_pen, frame_box_pen, frame_symbol_pen;
    TolArrowStyle datum_term;
    WeldPen datum_line_pen, datum_box_pen;
    TolArrowStyle target_arrow;
    WeldPen target_line_pen, target_circle_pen;
};

// Modes of tol_state_reset.
enum {
    TOL_RESET_DRAG = 1,        // every colour 10
    TOL_RESET_FROM_INCH = 3,   // in an inch drawing: the lengths to millimetres
    TOL_RESET_DEFAULTS = 5,
    TOL_RESET_LAYOUT = 7,      // margins, pens and terminators back to defaults
    TOL_RESET_TO_INCH = 9,
    TOL_RESET_TO_MM = 10,
    TOL_RESET_TO_DRAWING = 11, // lengths divided by the drawing scale
};

void tol_state_reset(TolFrameState* s, int mode);

// Writes the record to path ("tol.con" in the configuration directory when
// path is empty or null).  1 written; 0 when the file could not be written
// (message 1450 with the path; the file and the record stay as they were).
int tol_settings_write(const char* path, TolFrameState* s);
// Reads the record from path (or the default): 1 when the file was opened,
// 0 when it cannot be (record unchanged).  sys_go_on 1 and con_error 1 after.
int tol_settings_read(const char* path, TolFrameState* s);

// The nine memory slots "tolmem1.con" .. "tolmem9.con" over the record.
void tol_memory_dialog(TolFrameState* s);
