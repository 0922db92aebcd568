// The level table of the current drawing: every entity lies on a level by
// its number, which is always the level's index in lev_table.  A level has a
// name and the default colour and line type that become current with it.
//
// Owns lev_table (room for LEV_TABLE_ROOM entries, at most LEV_MAX levels)
// and the level count and current level, colour and line type, which are
// the drawing header's fields DRW_HDR_LEV_COUNT, DRW_HDR_LEVEL,
// DRW_HDR_COLOUR and DRW_HDR_LINETYPE.
// Promises: level 0 exists after lev_reset; entries from the level count up
// are free; deleting a level renumbers the levels above it and every
// entity, undo version and pending copy that lies on them, so no entity is
// ever left on a level that does not exist.
#pragma once
#include <cstdint>

#include "model2d/geo_kernel.h"

enum { LEV_MAX = 255, LEV_TABLE_ROOM = 258, LEV_NAME_SIZE = 20, DRW_HDR_LEV_COUNT = 3 };

struct LevelEntry {
    char name[LEV_NAME_SIZE];   // NUL-terminated, at most 19 characters
    int16_t colour;             // 1..9
    int16_t line_type;          // 1..7
    int16_t number;             // equals the entry's index
};
extern LevelEntry* lev_table;

// Redraws the status panel's level line; filled by the user interface.
extern void (*lev_show_hook)();

// Empties every entry (start-up, before the first drawing).
void lev_table_clear();
int lev_count();

// Stores one level: 1 stored, 0 refused (LEV_MAX levels exist).  A negative
// number becomes the level count, one above 254 becomes 255; the name is
// cut to 19 characters, brought into the name case of the settings
// (1 lower, 2 and 3 upper) and its control characters become blanks.
int lev_add(const char* name, int16_t colour, int16_t line_type, int16_t number);
// Searches from the highest index down: nonzero and found 1 with the name
// (20 bytes) copied when a level has the number.
int lev_name_by_number(int* found, char* name, int number);
// One level "0", colour 1, line type 1, current.
void lev_reset();
// Makes the level current: its colour and line type become current.
void lev_make_current(int index);
// The index of the level of exactly that name; -1 when none.
int lev_find_name(const char* name);
// 1 when an entity of the entity list lies on the level.
int lev_in_use(int index);

// Deletes a level of the level dialog's delete mode: 929 for level 0, the
// current level or one out of range, 930 for a level some entity of the
// entity list lies on; 0 when deleted.  The levels above move down one
// place, the entities (and versions kept for undo, and pending copies) on
// them with them; undo versions on the deleted level go to level 0; the
// current index follows its level.
int lev_delete(int index);

// Renames an existing level and gives it a colour and line type (the name
// cut to 19 characters and kept as typed).
void lev_edit(int index, const char* name, int16_t colour, int16_t line_type);

// The executor's automatic level: when the option (lev_auto_level of the
// settings) is 1 and the index is
// below the level count, the level becomes current and the status panel's
// level line is redrawn.  Returns 0.
int lev_auto_select(int index);
