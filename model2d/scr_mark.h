// Temporary marks: the transient figures of commands (a cross at a picked
// point, a box around a chosen point, a preview that follows the cursor,
// the user origin).  Each is a MarkFigure: a small image with a numeric id,
// recorded by ordinary output in canvas coordinates and later shown,
// hidden, moved, rotated, scaled or deleted by id without the command
// drawing anything again.  Most marks are drawn in XOR mode, so a second
// drawing erases them.
//
// Owns MarkFigure, scr_mark_list (newest first), the recording stream and
// scr_clip_draw.  Promises: the operations by id act on the newest mark with
// that id and return 1 (doing nothing) when there is none; a mark and a
// pixel cache are never recorded at the same time; a rotated mark is drawn
// clipped to the canvas, so no transform can overflow the canvas range.
#pragma once
#include <cstdint>

enum {
    MARK_SHOWN = 0x01,
    MARK_HIGHLIGHT = 0x04,    // recorded while entities were shown in the highlight colour
    MARK_TRANSFORMED = 0x08,
    MARK_COPY = 0x10,         // recorded in copy mode (otherwise XOR)
    MARK_DEFAULT_SIZE = 0x40,
    MARK_STREAM_DEFAULT = 4096,
};

struct MarkFigure {
    double rotation;          // radians
    double scale;
    MarkFigure* next;         // next older mark
    int32_t* words;           // owned stream
    int32_t origin_x, origin_y;
    int32_t offset_x, offset_y;
    int32_t word_count;       // index of the last word
    int16_t id;
    uint8_t flags;
};

extern MarkFigure* scr_mark_list;
extern int32_t* scr_mark_words;
extern int32_t scr_mark_len;      // index of the last word written
extern int32_t scr_mark_cap;      // capacity in words
extern int16_t scr_mark_origin[2];

void scr_mark_set_origin(double x, double y);
void scr_mark_begin(int id, int hint);
void scr_mark_end();
void scr_mark_draw(int mode, MarkFigure* mark);   // 0 erase, 1 own colours
int scr_mark_show(int id, int on);
int scr_mark_set_angle(int id, double degrees);
int scr_mark_set_scale(int id, double scale);
int scr_mark_set_rot_scale(int id, double degrees, double scale);
int scr_mark_move_to(int id, double x, double y);
int scr_mark_place(int id, double degrees, double x, double y);
int scr_mark_delete(int id);
void scr_mark_clear_all();
// Draws every shown exclusive-or mark once more: called in pairs around
// drawing that goes over marks (the hover highlight of an entity and its
// restoring), so that the marks are lifted off before it and laid on again
// after it, and erasing them later leaves what was drawn.
void scr_mark_toggle_xor();
void scr_mark_plus(int id, double x, double y);
void scr_mark_xcross(int id, double x, double y);
void scr_mark_box(int id, double x, double y);
void scr_clip_draw(int mode, int32_t x, int32_t y);   // mode 1 move, 0 draw (canvas)
MarkFigure* scr_mark_find(int id);

// The recorder's mark side (scr_recorder).
void scr_mark_record_point(int16_t x, int16_t y, int start_run);
void scr_mark_record_dot(int16_t x, int16_t y);
void scr_mark_record_word(uint16_t word);
// Frees every mark without erasing it (a new canvas, the view reset).
void scr_mark_forget_all();
// Every mark moved onto a new canvas: each canvas point c of its figure
// and its origin become trunc(s (c + offset - o) + 0.5), with ox for x and
// oy for y, the offset 0; a shown mark is drawn again.
void scr_mark_rescale_all(int32_t ox, int32_t oy, double s);
// Erases and frees every mark whose id lies outside first..last; the others
// stay in their order.
void scr_mark_free_outside(int first, int last);
