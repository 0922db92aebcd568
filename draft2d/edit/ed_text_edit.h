// Editing stored texts and the texts of dimensions: the lines of a text
// (34), texts moved by whole lines (35), stretched along their lines (36),
// a dimension's text edited (38), a text dragged (39), texts turned into
// polylines (304); texts lined up on a vertical (161) and text parameters
// applied to selected texts and dimensions (37).  Every changed text is
// placed again about its reference point and stored as one undo step.
#pragma once
#include <cstdint>

struct EntityRecord;

// The text services of the annotation layer, filled by the program (null
// members do nothing).
struct EdTextHost {
    void (*place_lines)(EntityRecord* e);                        // text_place_lines
    void (*edit_dim_text)(EntityRecord* e, uint8_t* flag);       // dim_edit_text
    int (*params_dialog)(int variant, EntityRecord* e, int mode);  // text_params_dialog
    // The size settings of new texts into reals 2..6 (height, angle, slant,
    // width factor, spacing); a width factor outside 0.05..20 becomes 1
    // first, in the setting.
    void (*template_defaults)(EntityRecord* e);
};
extern EdTextHost ed_text_host;

// Stores a polyline of n points (2n reals) in that colour and level, line
// type 1, drawn: the ent_add result.
int ed_add_polyline(int n, const double* pts, int colour, int level);

// The text placed again about its old reference point (x0, y0).
void ed_replace_text(EntityRecord* e, double x0, double y0);
// The width of line i of a text (0 when it has no such line).
double ed_text_line_width(const EntityRecord* e, int line);
// Command 161's rule on one horizontal text: column 0 left ends, 1 centres,
// 2 right ends; the record is lined up on x (its y stays).
void ed_align_text(EntityRecord* e, int column, double x);
// Command 37's justification rule on a text: the reference point for code h
// of a text whose lines stay where they are.
void ed_justify_reference(const EntityRecord* e, int h, double* x, double* y);

void ed_edit_text_lines();   // 34
void ed_shift_text_lines();  // 35
void ed_scale_text();        // 36
void ed_text_params_cmd();   // 37
void ed_edit_dim_text();     // 38
void ed_move_text();         // 39
void ed_align_texts();       // 161
void ed_text_to_lines();     // 304
