// Repeated transformed copies of a selection (commands 54, 56, 58 and 64):
// shifted, turned, scaled and laid out as an array.  The parameters are read
// once and shown as temporary marks; the selection is then asked again and
// again, and every selected entity goes to the copy engine.  With a count
// of 0 the selection is transformed in place.  Each selection is one undo
// step.
//
// Also the helpers the transform commands share: their selection and the
// marks of their parameters.
#pragma once
#include <vector>

struct EntityNode;
struct EntityRecord;

// Settings kept while the program runs.
extern int ed_copy_count;         // copies of command 54
extern int ed_rot_copy_count;     // copies of command 56
extern int ed_scale_copy_count;   // copies of command 58
extern double ed_copy_angle;      // angle of command 56, degrees
extern int ed_array_count1, ed_array_count2;   // copies along the two vectors of command 64
extern int ed_array_ready;        // the array counts were set on the first use

// mode 1 translate by (a, b); 2 rotate about (a, b) by c degrees; 3 scale
// about (a, b) by c; 4 array with column step (a, b) and row step (c, d),
// count copies a row and rows further rows.  Copy k is the entity
// transformed k times; count 0 (not mode 4) transforms it in place and
// deletes the source for undo.  A block or group goes member by member.
void ed_copy_engine(int mode, int count, int rows, double a, double b, double c, double d, EntityNode* node);

void ed_copy_translate();   // 54
void ed_copy_rotate();      // 56
void ed_copy_scale();       // 58
void ed_copy_array();       // 64

// Shared by the transform commands.
// The selection of a transform: scope 0x4000, the kind filter given,
// groups taken whole; sys_go_on 0 when it ended.
void ed_transform_select(int msg, int kinds);
// The marks of the parameters, in the temporary colour, in XOR.
void ed_mark_arrow(int id, double x0, double y0, double x1, double y1);
void ed_mark_box(int id, double x, double y);
double ed_view_width();
// The box (xmin, ymin, xmax, ymax) of a record as its drawing reaches,
// measured without output.
void ed_measure_record(const EntityRecord* e, double* box);
// The selected entities, each unselected (owner: the caller's walk id).
std::vector<EntityNode*> ed_take_selection(int owner);
// The members of a block or group and then its head (a plain entity: itself).
std::vector<EntityNode*> ed_members_and_head(EntityNode* node, int owner);
