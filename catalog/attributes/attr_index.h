// Commands 426 and 427 and the key "E" of the solid selection: an index of
// the attribute names that occur on the solids with their distinct values,
// a value replaced by another on every solid that bears it, and the solids
// of one value picked or selected.
//
// Every entry is compared in the type of its name's node, converted as the
// index converts it: a text "12" under an integer name is the value 12, a
// text without a number 0; numbers under a text name are their "%d" or "%g"
// texts.  Replacing gives an entry the new value in its own type.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/attributes/attr_defs.h"

struct SolidAttribute;
struct SolidRecord;

// One attribute name of the index.
struct AttrNameNode {
    uint8_t type = 0;      // 0 text, 1 integer, 2 real
    uint8_t is_name = 0;   // the node stands for the solids' names
    int32_t def_flags = 0; // of the definition; 0x101 the name node; 0 no definition
    std::string name;
    std::vector<int32_t> integers;
    std::vector<double> reals;
    std::vector<std::string> texts;   // the values as shown
    int count() const { return (int)texts.size(); }
};

// One value of a node.
struct AttrValue {
    std::string text;
    int32_t integer = 0;
    double real = 0;
};

// The nodes that have values; empty when no name has one.
std::vector<AttrNameNode> attr_value_index(const AttrDef* defs, int count);
// The value of an entry in a node's type, as the index shows it (text) and
// joins it (numbers).
AttrValue attr_entry_value(const SolidAttribute& a, int type, int def_flags);
// Marks (edit_flags 0x80; with highlight state_flags 0x08; with chain every
// part along next_part) every solid one of whose entries has the name (in
// name mode: its name entry) and the value; the number of solids marked.
int attr_mark_by_value(const std::string& name, int name_mode, int type, const AttrValue& v, int highlight,
                       int chain);
// Gives the first entry of the name with the old value the new one, in the
// entry's own type; 1 when one was changed.
int attr_replace_in_list(SolidRecord* solid, const std::string& name, int name_mode, int type, int def_flags,
                         const AttrValue& old_value, const AttrValue& new_value);

void attr_replace_value_dialog(int node, std::vector<AttrNameNode>& nodes);
// 1 when a value was chosen and the solids bearing it were marked.
int attr_value_choice(int node, std::vector<AttrNameNode>& nodes, int* other_name, int* first_row);

// Command 426.
void attr_by_name_cmd();
// Command 427 (selection mode 0) and the key "E" of the solid selection (1).
void attr_select_cmd(int selection_mode);
