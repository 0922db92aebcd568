// Command 97: the data of entities picked one after the other, in a dialog
// (kind, colour, level, line type, selection groups, and a list of the
// geometry and texts of its kind); for an entity with associative links a
// second dialog lists the links and the attribute texts of the entities that
// share them.  Nothing in the drawing changes.
#pragma once
#include <string>
#include <vector>

struct EntityNode;
struct EntityRecord;
struct XDrawableRec;

void inq_entity_info();                 // command 97
void inq_entity_links(EntityNode* node);
// Mode 1 keeps the pair given; mode 0 exchanges cur_drawable and
// drawing_window with the pair kept.
void inq_swap_output(XDrawableRec* drawable, XDrawableRec* window, int mode);

// The list lines of an entity (its record and, for blocks with attributes,
// its node); piece is the 1-based segment picked on a polyline.
std::vector<std::string> inq_list_lines(const EntityRecord& e, EntityNode* node, int piece);
// The direction of a segment in degrees, 0 up to (not including) 360.
double inq_segment_direction(double dx, double dy);

// The texts of a symbol record (its name and second text), filled by the
// symbol commands above; null: symbols list no texts.
extern void (*inq_symbol_texts)(const EntityRecord* e, char* name, char* second);
