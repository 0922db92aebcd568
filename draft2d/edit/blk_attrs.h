// Block attributes: the input of attribute values (names and values on the
// prompt line, types from the attribute definitions), the placement of one
// attribute text, and command 141, which edits the attributes of a block or
// of a set of entities bound by a link id.
#pragma once
#include <cstdint>
#include <vector>

#include "core/util_entity.h"

struct BlkAttrDef;

enum {
    BLK_ATTR_MARK = 32600,      // + index: an attribute record not yet stored
    BLK_ATTR_GHOST = 32701,     // the attribute being placed
    BLK_ATTR_TEXT_MAX = 429,    // bytes of an attribute's two texts
    BLK_ASK_KEEP_JUST = 0x20,   // a replaced record keeps its justification
    BLK_ASK_EXISTING = 0x40,    // only names of records already given
    BLK_ASK_NAME_HEAD = 0x80,   // the name attribute names the block: not placed
    BLK_ASK_KEEP_OK = 0x100,    // Esc at the name prompt after OK in the table keeps the values
};

// The definitions with the built-in name attribute (flags 0x101) in front
// when none of them names blocks; at most 126 + 1 (defs holds 127).
int blk_load_attr_defs(BlkAttrDef* defs);
// The definition's name that names blocks (defs from blk_load_attr_defs).
const char* blk_name_attr(const BlkAttrDef* defs, int n);

// A text read on the prompt line under one of two messages, the switch
// key toggling *on (1 msg_on, 0 msg_off); false when the input ended.
// With switched2, the second switch action ends the reading too: true with
// *switched2 set.
bool blk_read_toggled(int msg_on, int msg_off, char* text, int* on, int* switched2 = nullptr);

// Asks attributes one by one until Esc (0) or a name beginning with "." (2):
// each is appended to records, or replaces the record of the same name;
// shown ones are placed by the user, hidden ones (colour bit 0x40) stacked
// from (x, y) downwards 1.7 heights apart.  Each record is shown as marker
// BLK_ATTR_MARK + its index until the caller stores it.
// Names are chosen first in the table of the definitions with the values of
// the editor list (values: value records, blk_attr_value_record), marked
// rows are shown attributes; with BLK_ASK_EXISTING the table offers only the
// names the list holds.  When the user is done with the table, names are
// typed on the prompt line; the second switch action returns to the table.
// The list keeps the value of every record asked.  With BLK_ASK_KEEP_OK,
// values the user confirmed by leaving the table with OK are kept (2) when
// Esc ends the name prompt that follows.
int blk_ask_attr_values(const char* title, std::vector<EntityRecord>* records, const BlkAttrDef* defs, int n_defs,
                        std::vector<uint8_t>* values, int flags, double x, double y);
// The attribute record with its texts, kind word and value (kind: 0
// integer, 1 real, 2 text; high: bits 8..15 of its definition's flags);
// false when its texts would be too long.
bool blk_attr_record(EntityRecord* e, const char* name, int kind, int high, int ivalue, double rvalue,
                     const char* text);
// Places the record with the pointer: 1 placed, 0 cancelled.
int blk_place_attr(int from_record, EntityRecord* e);
void blk_show_attr_mark(const EntityRecord& e, int index);

void blk_edit_attr_cmd();   // 141
