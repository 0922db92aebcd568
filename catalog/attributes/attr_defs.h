// Attribute definitions ("stand.ams" in the user's configuration
// directory): the attributes solids, blocks and drawings carry into
// catalogues and parts lists, with their value type, role, outputs, column
// widths, alignment and separator; their loader, writer, list line and the
// editor of command 199 with the dialog of one definition.
#pragma once
#include <cstdint>
#include <string>

enum {
    ATTR_TEXT = 1, ATTR_INT = 2, ATTR_REAL = 3,
    ATTR_ROLE_NAME = 0x100, ATTR_ROLE_COUNT = 0x200, ATTR_ROLE_ITEM = 0x400, ATTR_ROLE_MARK = 0x800,
    ATTR_ROLE_MASS = 0x1000, ATTR_ROLE_AREA = 0x2000,
    ATTR_ROLE_BITS = 0x3F00,
    ATTR_DEFS_MAX = 126,
};

struct AttrDef {
    char name[80];
    int32_t flags;
    int32_t list_width;
    int32_t show_flags;    // 1 text output, 2 catalogue list, 4 line break after
    int32_t text_width;
    int32_t align_left;
    int32_t separator;
};

// A new definition: text, widths 20, no outputs, left-aligned, no separator.
AttrDef attr_def_new();
// Fills defs (ATTR_DEFS_MAX records) from the file; the count, 0 when the
// file is missing or cannot be opened.
int attr_defs_load(AttrDef* defs);
// Writes the file (count 0 deletes it): 0, or -1 with message 2551 shown
// and the previous file kept.
int attr_defs_write(const AttrDef* defs, int count);
// The visible list line of a definition (40 characters).
std::string attr_def_list_line(const AttrDef& d);
// The definition's dialog; own is its index in defs (-1 a new one).  1 when
// confirmed (the definition changed in place), else 0 with sys_go_on clear.
int attr_def_dialog(AttrDef* d, const AttrDef* defs, int count, int own);
// Command 199.
int attr_defs_edit_cmd();
