/*
 * Keeps the drawing's levels in one fixed array and their count and current values in drw_header,
 * so the functions share state through those two. Adding and resetting write entries by number.
 * Deleting first refuses, then renumbers the entity, undo and pending lists, then closes the gap
 * in the table and corrects the current index, so that index, number and entity levels stay equal
 * throughout.
 */
#include "model2d/lev_table.h"

#include <cstring>

#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_fname.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"

static LevelEntry lev_entries[LEV_TABLE_ROOM];
LevelEntry* lev_table = lev_entries;
void (*lev_show_hook)();

void lev_table_clear()
{
    memset(lev_table, 0, sizeof(LevelEntry) * LEV_TABLE_ROOM);
    drw_header[DRW_HDR_LEV_COUNT] = 0;
}

int lev_count() { return drw_header[DRW_HDR_LEV_COUNT]; }

// Cuts to 19 characters; control characters become blanks.
static void copy_name(char* out, const char* name)
{
    // Zeroing all 20 bytes ends the name and leaves no stale bytes for lev_name_by_number, which
    // copies the whole field.
    memset(out, 0, LEV_NAME_SIZE);
    if (!name) return;
    size_t n = strnlen(name, LEV_NAME_SIZE - 1);
    memcpy(out, name, n);
    for (int i = 0; out[i]; i++)
        if ((unsigned char)out[i] < 32) out[i] = ' ';
}

int lev_add(const char* name, int16_t colour, int16_t line_type, int16_t number)
{
    int count = lev_count();
    if (count >= LEV_MAX) return 0;
    // A negative number appends: with levels 0 to 2 present it becomes 3.
    if (number < 0) number = (int16_t)count;
    if (number > 254) number = 255;
    char cut[LEV_NAME_SIZE];
    memset(cut, 0, sizeof cut);
    if (name) memcpy(cut, name, strnlen(name, LEV_NAME_SIZE - 1));
    if (name_case_mode == 1) util_lower_name(1, cut);
    else if (name_case_mode == 2 || name_case_mode == 3) util_lower_name(2, cut);
    LevelEntry& e = lev_table[number];
    copy_name(e.name, cut);
    e.colour = colour;
    e.line_type = line_type;
    e.number = number;
    drw_header[DRW_HDR_LEV_COUNT] = count + 1;
    return 1;
}

int lev_name_by_number(int* found, char* name, int number)
{
    // On no match neither output is written, so the caller must preset found.
    for (int i = lev_count() - 1; i >= 0; i--) {
        if (lev_table[i].number != number) continue;
        if (found) *found = 1;
        if (name) memcpy(name, lev_table[i].name, LEV_NAME_SIZE);
        return 1;
    }
    return 0;
}

void lev_make_current(int index)
{
    drw_header[DRW_HDR_LINETYPE] = lev_table[index].line_type;
    drw_header[DRW_HDR_COLOUR] = lev_table[index].colour;
    drw_header[DRW_HDR_LEVEL] = index;
}

void lev_reset()
{
    drw_header[DRW_HDR_LEV_COUNT] = 0;
    lev_add("0", 1, 1, 0);
    drw_header[DRW_HDR_LINETYPE] = 1;
    drw_header[DRW_HDR_COLOUR] = 1;
    drw_header[DRW_HDR_LEVEL] = 0;
}

int lev_find_name(const char* name)
{
    // Case matters, and of two equal names the lower index is returned.
    for (int i = 0; i < lev_count(); i++)
        if (strncmp(lev_table[i].name, name, LEV_NAME_SIZE) == 0) return i;
    return -1;
}

int lev_in_use(int index)
{
    // Undo versions and pending copies are not searched, so they do not keep a level from being
    // deleted.
    for (EntityNode* n = ent_list_head; n; n = n->older)
        if (n->level == index) return 1;
    return 0;
}

// Entities above the deleted level move down with their level; versions on
// it (only undo versions and pending copies can be) go to level 0.
static void renumber_list(EntityNode* head, int index)
{
    // With level 3 deleted, an entity on 5 goes to 4, one on 3 to 0, and one on 2 stays.
    for (EntityNode* n = head; n; n = n->older) {
        if (n->level > index) n->level--;
        else if (n->level == index) n->level = 0;
    }
}

int lev_delete(int index)
{
    // Both refusals come before the first change, so a refused call leaves table and lists as they
    // were.
    int count = lev_count();
    if (index <= 0 || index >= count || index == drw_header[DRW_HDR_LEVEL]) return MSG(929);
    if (lev_in_use(index)) return MSG(930);
    renumber_list(ent_list_head, index);
    renumber_list(ent_undo_head, index);
    renumber_list(ent_pending_head, index);
    for (int i = index; i + 1 < count; i++) {
        lev_table[i] = lev_table[i + 1];
        // The entry copied down still carries its old number, one too high.
        lev_table[i].number = (int16_t)i;
    }
    memset(&lev_table[count - 1], 0, sizeof(LevelEntry));
    drw_header[DRW_HDR_LEV_COUNT] = count - 1;
    // The current colour and line type stay valid, since the current level itself cannot be the
    // deleted one.
    if (drw_header[DRW_HDR_LEVEL] > index) drw_header[DRW_HDR_LEVEL]--;
    drw_modified = 1;
    return 0;
}

void lev_edit(int index, const char* name, int16_t colour, int16_t line_type)
{
    if (index < 0 || index >= lev_count()) return;
    copy_name(lev_table[index].name, name);
    lev_table[index].colour = colour;
    lev_table[index].line_type = line_type;
}

int lev_auto_select(int index)
{
    if (lev_auto_level != 1 || index < 0 || index >= lev_count()) return 0;
    lev_make_current(index);
    if (lev_show_hook) lev_show_hook();
    return 0;
}
