// Position labels (command 275): a leader from a point on a part to a label
// point, a mark at the leader's start and a text (usually a running item
// number) standing on a short shelf line, at the leader's end or inside a
// circle, made of ordinary lines, arcs and texts.  The look of the labels is
// kept in "dwformat.con" (lengths in paper millimetres); the next text is
// counted on after each label, and the next label point can be offered from
// the spacing of the last two.
//
// Promises: a label is stored only when its text was confirmed, each part as
// its own undo step; Esc at any input leaves nothing half placed.
#pragma once
#include <string>

struct EntityRecord;

enum { LABEL_MARK_ARROW = 1, LABEL_MARK_TICK = 2, LABEL_MARK_DOT = 3, LABEL_MARK_NONE = 4 };
enum { LABEL_SHELF = 1, LABEL_END = 2, LABEL_CIRCLE = 3 };

// The settings in working units: lengths in drawing units.
struct LabelLook {
    int mark, form, font, leader_colour, second_colour, text_colour;
    double shelf, circle, arrow, tick, dot, height, slant, gap, width;
};
// The saved settings with their lengths divided by x (drw_scale, times 25.4
// in an inch drawing), and back.
LabelLook sheet_label_look(double x);
void sheet_label_keep(const LabelLook& l, double x);
// The factor x of the current drawing.
double sheet_label_units();

// The records of one label from p1 to p2 with the text (empty: none); at
// most 6.  The text width is the caller's (the stroke fonts measure it).
int sheet_label_build(const LabelLook& l, double x1, double y1, double x2, double y2, const char* text,
                      double text_width, EntityRecord* out);
// The text of the next label: a whole number counts on by one, any other
// text stays.
std::string sheet_label_next_text(const std::string& text);

extern char sheet_label_text[81];   // the next label's text, "1" at program start

int sheet_position_label_cmd();     // command 275; returns 0
// Edits the label text settings in place; 1 after OK.
int sheet_label_text_dialog(int* font, double* height, double* slant, double* width, double* gap, int* colour);
