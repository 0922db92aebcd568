// Symbols: one ENT_SYMBOL entity holding a small drawing of polylines, arcs,
// text lines, arrow lines and hatch segments with a name, an optional second
// text, base points, a scale and an angle.  Made from selected entities into
// the current library (command 136) or into the drawing (138), inserted from
// the library turned and scaled (137), listed, renamed and deleted (416).
//
// Record: ints[0] base points h, ints[1] text bytes, ints[2] n_ints + 1,
// ints[3..4] the attribute marker (4, -1: every element carries its colour
// and line type; 4, 1: the elements take the symbol's), then the elements,
// ended by 0; text: the name, then the element strings in element order;
// reals[0 .. 2h-1] base points, reals[2h] scale, reals[2h+1] angle, then the
// element data.
#pragma once
#include <vector>

#include "core/util_entity.h"

extern double sym_insert_scale;

void sym_define(int library);    // 136 (1) and 138 (0)
void sym_insert();               // 137
void sym_delete_list();          // 416

// The list of the loaded symbols; *row the row to preselect and the row
// chosen.  The chosen symbol's number, or 1 when cancelled; without a
// library it beeps and returns 1 when sys_go_on is clear, else 0.
int sym_choose_symbol(int* row);
// The edit dialog of one symbol: 1 when it was deleted or its texts changed.
int sym_edit_symbol(int number);
// Name and second text (each at least ENT_MAX_TEXT + 1 bytes; empty when absent).
void sym_record_texts(const EntityRecord* e, char* name, char* second);
void sym_set_texts(EntityRecord* e, const char* name, const char* second);

// Builds a symbol record: points are the base points (x, y pairs, at least
// one), sources the entities in selection order.  library: points and
// sources are taken relative to the first base point; own_colours: the
// elements keep their colour and line type; second: the second text (null:
// none asked).  The head is left to the caller.  0 built, -1 the record is
// full.
int sym_build_record(EntityRecord* out, const std::vector<double>& points, const std::vector<EntityRecord>& sources,
                     int library, int own_colours, const char* name, const char* second);
