// The inputs the drawing commands share: typed values after a catalogue
// prompt, fresh point inputs, and how a refused value or a step back is
// taken back before the command asks again.
#pragma once

struct DialogForm;
struct EntityNode;

namespace ed_input {

void ask(int msg);
void read_reals(int msg, int n, double* v);
void read_ints(int msg, int n, int* v);
void get_point(int msg, int kind, double* x, double* y);
// One entity picked (scope 0, the kind filter given): the pick's result,
// 0 nothing, 1 an entity in *node picked at (x, y), 2 a window; sys_go_on
// 0 when the input ended.
int pick_entity(int msg, int kinds, EntityNode** node, double* x, double* y);
int took_switch();
int took_switch2();
// After an option (a dialog, a measurement) opened from an input: 0 when
// Esc ended it; else a step back is taken back and the input goes on (1).
int resume();
int refuse(int msg);
int stepped_back();
// Preview marks drawn in exclusive-or in the colour given: an arc (angles
// in degrees, 0 to 360 the full circle) about (cx, cy) in line type 1 with
// room for 110 words, a segment with room for 6.
void mark_arc(int id, double cx, double cy, double r, double a0, double a1, int colour);
void mark_segment(int id, double x0, double y0, double x1, double y1, int colour, int line_type = 1);
// A record with the current attributes and the given reals stored as the
// new head; 0 stored, -1 refused.
int store(int type, const double* reals, int n);
// A polyline of n points (x, y pairs) with the current attributes, stored
// and drawn as the new head; 0 stored, -1 refused.
int store_polyline(const double* xy, int n);

// The row of the settings dialogs: OK (ok_flags), Back and Cancel after a
// row break.
struct DialogButtons {
    int ok, back, cancel;
};
DialogButtons add_ok_back_cancel(DialogForm** form, int ok_flags);
// Back and Cancel (or the dialog left by its frame or keys) as every
// settings dialog takes them: sys_go_on cleared with inp_back or
// inp_break, the dialog closed (*run 0); true when it closed.
bool left_dialog(const DialogButtons& b, int item, bool fired, int* run);
// The next item the user acted on in a settings dialog run from *run 2:
// true with the item, whether it fired and the fired text (DLG_TEXT_SIZE);
// Back and Cancel are taken as left_dialog takes them; false when the
// dialog has closed.
bool next_item(DialogForm* f, const DialogButtons& b, int* run, int* item, bool* fired, char* text);
// A field's text: the fired text when the field fired, else its contents;
// false (message 2961 shown) when it is empty.
bool field_text(DialogForm* f, int field, int fired, const char* fired_text, char* text);

}  // namespace ed_input
