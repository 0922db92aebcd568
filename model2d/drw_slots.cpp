/*
 * Keeps several drawings open by swapping one set of globals with heap records, one per slot.
 * Opening, switching and closing go through drw_slot_op, which autosaves, does the work and then
 * updates the window title and the previous name. The 2D state moves through
 * drw_slot_save_restore, one list of copies used in both directions, and the 3D state through host
 * hooks. Globals must be saved before they are reset or overwritten, and drw_slot_current must
 * name the old slot until its 3D state is saved. The current slot's record is out of date until
 * the next save.
 */
#include "model2d/drw_slots.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"
#include "model2d/asoc_groups.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"

DrwSlotHost drw_slot_host;

char drw_file_name[DRW_NAME_SIZE];
char drw_prev_name[DRW_NAME_SIZE];
DrawingSlot* drw_slots[DRW_SLOT_MAX];
void* drw_slot_contexts[DRW_SLOT_MAX];
int drw_slot_current;
int drw_slot_last;
int drw_slot_pending = -1;
int cmd_switch_mode;

const int drw_slot_record_size = sizeof(DrawingSlot);

namespace {

template <class T> void copy_value(T& saved, T& global, int direction)
{
    if (direction == 0) saved = global;
    else global = saved;
}

template <class T, size_t N> void copy_array(T (&saved)[N], T* global, int direction)
{
    // The byte count comes from the record's array, because global is a bare pointer; the global
    // array must have room for at least N elements.
    if (direction == 0) memcpy(saved, global, sizeof saved);
    else memcpy(global, saved, sizeof saved);
}

void copy_lists(DrawingSlot* s, int direction)
{
    // The end pointers move and the nodes stay where they are. The undo journal is reset after a
    // save as well as after a restore.
    copy_value(s->list_head, ent_list_head, direction);
    copy_value(s->list_tail, ent_list_tail, direction);
    copy_value(s->undo_head, ent_undo_head, direction);
    copy_value(s->undo_tail, ent_undo_tail, direction);
    ent_undo_journal_reset();
}

DrawingSlot* new_slot_record()
{
    DrawingSlot* s = (DrawingSlot*)calloc(1, sizeof(DrawingSlot));
    if (!s) ent_out_of_memory();
    return s;
}

void* new_context_record()
{
    int size = drw_slot_host.context_3d_size ? drw_slot_host.context_3d_size() : 0;
    // At least one byte is asked for, so a host that gives no size still gets a non-null context.
    void* c = calloc(1, size > 0 ? (size_t)size : 1);
    if (!c) ent_out_of_memory();
    return c;
}

void free_context(void* c)
{
    if (drw_slot_host.context_3d_free) drw_slot_host.context_3d_free(c);
    else free(c);
}

void context_3d(int slot, int direction)
{
    if (drw_slot_host.context_3d && drw_slot_contexts[slot]) drw_slot_host.context_3d(drw_slot_contexts[slot], direction);
}

void model_3d_reset(int new_undo)
{
    if (drw_slot_host.model_3d_reset) drw_slot_host.model_3d_reset(new_undo);
}

int view_3d_shown() { return drw_slot_host.view_3d_shown ? drw_slot_host.view_3d_shown() : 0; }

void autosave()
{
    if (drw_slot_host.autosave) drw_slot_host.autosave(drw_file_name);
}

void finish(int operation)
{
    // After an open the current drawing is still empty, so it is not autosaved, and drw_prev_name
    // keeps the name open_slot copied from it.
    if (operation != 0 && operation != 8) autosave();
    if (drw_slot_host.set_title) drw_slot_host.set_title(drw_file_name);
    if (operation == 1 || operation == 2 || operation == 4)
        snprintf(drw_prev_name, sizeof drw_prev_name, "%s", drw_file_name);
}

void redraw(int rebuild)
{
    if (drw_slot_host.redraw) drw_slot_host.redraw(rebuild);
}

void free_all_records()
{
    // The loop covers unused places too: free accepts null, and a host's context_3d_free is called
    // with null for them.
    for (int i = 0; i < DRW_SLOT_MAX; i++) {
        free(drw_slots[i]);
        free_context(drw_slot_contexts[i]);
        drw_slots[i] = nullptr;
        drw_slot_contexts[i] = nullptr;
    }
    drw_slot_current = drw_slot_last = 0;
}

void open_slot(int operation)
{
    // Places run from 0 to 31, so with drw_slot_last at 31 nothing is opened.
    if (drw_slot_last >= DRW_SLOT_MAX - 1) return;
    if (operation == 0 && drw_slot_host.reset_caches) drw_slot_host.reset_caches();
    // A single open drawing has no record. The first open creates record 0 for it, saves it there,
    // and the new drawing becomes slot 1.
    if (drw_slot_last == 0 && !drw_slots[0]) {
        drw_slots[0] = new_slot_record();
        drw_slot_contexts[0] = new_context_record();
        drw_slot_current = 0;
    }
    drw_slot_save_restore(drw_slots[drw_slot_current], 0, 1);
    context_3d(drw_slot_current, 0);
    int slot = ++drw_slot_last;
    drw_slots[slot] = new_slot_record();
    drw_slot_contexts[slot] = new_context_record();
    // Must follow the saving of the old drawing's 3D state, which this call empties.
    model_3d_reset(1);
    snprintf(drw_file_name, sizeof drw_file_name, "%s", drw_prev_name);
    drw_slot_current = slot;
    // These pointers are dropped without freeing anything, because the record saved above now
    // holds the lists and the group table.
    ent_list_head = ent_list_tail = ent_undo_head = ent_undo_tail = nullptr;
    asoc_group_table = nullptr;
    asoc_group_count = asoc_group_capacity = 0;
}

void switch_slot(int slot, int leave_3d)
{
    if (drw_slot_host.reset_caches) drw_slot_host.reset_caches();
    // Units and 3D state of the drawing being left are read now, because the restore below
    // replaces the globals; they are compared later for links_arrive and switch_view.
    int inch_left = drw_is_inch();
    int shown_3d_left = view_3d_shown();
    if (drw_slot_host.links_leave) drw_slot_host.links_leave();
    drw_slot_save_restore(drw_slots[drw_slot_current], 0, 1);
    drw_slot_save_restore(drw_slots[slot], 1, 1);
    // The 2D globals already belong to the new drawing, but drw_slot_current still names the old
    // slot, so the 3D state goes into the old context before the reset.
    context_3d(drw_slot_current, 0);
    model_3d_reset(0);
    context_3d(slot, 1);
    if (drw_slot_host.links_arrive) drw_slot_host.links_arrive(drw_is_inch() == inch_left);
    drw_slot_current = slot;
    bool left_3d = false;
    if (leave_3d && view_3d_shown()) {
        if (drw_slot_host.leave_3d) drw_slot_host.leave_3d();
        left_3d = true;
    }
    // Read again because leave_3d may just have changed it; switch_view is called when the result
    // differs from the drawing that was left.
    int shown_3d = view_3d_shown();
    if (shown_3d != shown_3d_left && drw_slot_host.switch_view) drw_slot_host.switch_view(4);
    redraw(left_3d ? 1 : 0);
}

void close_slot(int operation, int slot)
{
    // The closing drawing must be emptied while the globals still hold its lists; the restore on
    // the next line overwrites those pointers.
    drw_clear_model(0);
    drw_slot_save_restore(drw_slots[slot], 1, 1);
    model_3d_reset(0);
    context_3d(slot, 1);
    int closed = drw_slot_current;
    // From two drawings down to one: the globals now hold the remaining drawing, so both records
    // are freed and the indexes return to 0.
    if (drw_slot_last == 1) {
        free_all_records();
    } else {
        // The freed slot's records go; those above it move down one place.
        free(drw_slots[closed]);
        free_context(drw_slot_contexts[closed]);
        for (int i = closed; i < drw_slot_last; i++) {
            drw_slots[i] = drw_slots[i + 1];
            drw_slot_contexts[i] = drw_slot_contexts[i + 1];
        }
        drw_slots[drw_slot_last] = nullptr;
        drw_slot_contexts[drw_slot_last] = nullptr;
        drw_slot_last--;
        // The target may have moved down with the others. Closing 1 to go to 3 puts record 3 in
        // place 2, so the current index becomes 2; going to 0 instead leaves it at 0.
        drw_slot_current = closed < slot ? slot - 1 : slot;
    }
    if (operation == 2) redraw(0);
    else if (view_3d_shown() && drw_slot_host.switch_view) drw_slot_host.switch_view(4);
}

}   // namespace

void drw_slot_save_restore(void* record, int direction, int scope)
{
    DrawingSlot* s = (DrawingSlot*)record;
    if (!s) return;
    if (direction == 0) {
        snprintf(s->file_name, sizeof s->file_name, "%s", drw_file_name);
    }
    if (scope != 2) {
        copy_value(s->undo_moves, ent_undo_moves, direction);
        copy_value(s->undo_step, ent_undo_step, direction);
        copy_value(s->undo_pos, ent_undo_pos, direction);
        copy_value(s->redo_count, ent_redo_count, direction);
        copy_lists(s, direction);
    }
    copy_array(s->cons_vert, cons_vert_list, direction);
    copy_array(s->cons_horz, cons_horz_list, direction);
    copy_array(s->cons_ang1, cons_ang1_list, direction);
    copy_array(s->cons_ang2, cons_ang2_list, direction);
    copy_value(s->cons_counts[0], cons_vert_count, direction);
    copy_value(s->cons_counts[1], cons_horz_count, direction);
    copy_value(s->cons_counts[2], cons_ang1_count, direction);
    copy_value(s->cons_counts[3], cons_ang2_count, direction);
    copy_array(s->settings, drw_values, direction);
    copy_array(s->header, drw_header, direction);
    copy_array(s->memories, view_memories, direction);
    copy_value(s->zoom_rect, view_zoom_rect, direction);
    copy_value(s->zoom_prev, view_zoom_prev, direction);
    copy_value(s->zoom_req, view_zoom_req, direction);
    copy_value(s->zoom_copy, view_zoom_copy, direction);
    copy_array(s->cv_corners, view_cv_corners, direction);
    copy_array(s->extents, scr_extents, direction);
    copy_value(s->canvas, view_canvas, direction);
    copy_value(s->canvas_old, view_canvas_old, direction);
    copy_value(s->max_ratio, view_max_ratio, direction);
    copy_value(s->px_size, view_px_size, direction);
    copy_value(s->pick_size, view_pick_size, direction);
    copy_value(s->px_per_cv_x, view_px_per_cv_x, direction);
    copy_value(s->px_per_cv_y, view_px_per_cv_y, direction);
    copy_value(s->canvas_w, view_canvas_w, direction);
    copy_value(s->canvas_h, view_canvas_h, direction);
    copy_value(s->cv_step_x, view_cv_step_x, direction);
    copy_value(s->cv_step_y, view_cv_step_y, direction);
    copy_array(s->cv_org, view_cv_org, direction);
    // The global is one byte and the record's field is four, so the value passes through a local.
    // On a save the global gets its own value back.
    int32_t modified = drw_modified;
    copy_value(s->modified, modified, direction);
    drw_modified = (uint8_t)modified;
    if (scope != 2) {
        // The pointer and the counts are copied, not the groups, so record and globals refer to
        // the same table after a save. The level table below is copied entry by entry.
        copy_value(s->group_table, asoc_group_table, direction);
        copy_value(s->group_count, asoc_group_count, direction);
        copy_value(s->group_capacity, asoc_group_capacity, direction);
    }
    if (scope == 1) {
        if (lev_table) copy_array(s->levels, lev_table, direction);
    } else if (direction == 0) {
        // A preview or canvas draws with its own pen; the pen comes back.
        s->pen_colour = scr_colour;
        s->pen_linetype = scr_linetype;
    } else if (s->pen_colour >= 0) {
        // A negative saved colour leaves the present pen alone.
        scr_set_pen(s->pen_colour, s->pen_linetype);
    }
    if (direction == 1) {
        snprintf(drw_file_name, sizeof drw_file_name, "%s", s->file_name);
        // Called last, so that the hook finds the restored header, values and file name in place.
        if (drw_slot_host.settings_for_units) drw_slot_host.settings_for_units();
    }
}

void drw_slot_op(int operation, int slot, int leave_3d)
{
    bool opening = operation == 0 || operation == 8;
    if (!opening) {
        // With one drawing open drw_slot_last is 0, so switching and closing end here, before the
        // autosave.
        if (slot < 0 || slot > drw_slot_last || drw_slot_last == 0 || !drw_slots[slot]) return;
        if (operation == 1 && slot == drw_slot_current) return;
    }
    autosave();
    if (opening) open_slot(operation);
    else if (operation == 1) switch_slot(slot, leave_3d);
    else if (operation == 2 || operation == 4) {
        // For a close, slot is the drawing to go to, so it must differ from the current one, which
        // is the one closed.
        if (slot == drw_slot_current) return;
        close_slot(operation, slot);
    } else return;
    finish(operation);
}

void drw_slot_switch_lists(int slot)
{
    if (drw_slot_last == 0 || slot < 0 || slot > drw_slot_last || !drw_slots[slot]) return;
    // Undo counters, levels and views stay as they are. Calling again with the former index puts
    // the first drawing's lists back.
    copy_lists(drw_slots[drw_slot_current], 0);
    drw_slot_current = slot;
    copy_lists(drw_slots[slot], 1);
}

void drw_slot_line(char* out, int size, int slot)
{
    bool current = slot == drw_slot_current;
    const DrawingSlot* s = drw_slots[slot];
    // The current slot reads the globals, as its record holds the state of the last save. A
    // changed current drawing gives "> *name", an unchanged other one three spaces and the name.
    int modified = current ? drw_modified : (s ? s->modified : 0);
    const char* name = current ? drw_file_name : (s ? s->file_name : "");
    snprintf(out, (size_t)size, "%c %c%s", current ? '>' : ' ', modified ? '*' : ' ', name);
}

// The list of the given slots (-1 ends it): the chosen position, -1 none.
static int pick(const int* slots, int count)
{
    if (!drw_slot_host.pick_from_list || count <= 0) return -1;
    // A line needs three markers, up to 255 name characters and the final zero, 259 bytes of the
    // 260 given.
    char(*text)[DRW_NAME_SIZE + 4] = (char(*)[DRW_NAME_SIZE + 4])calloc((size_t)count, DRW_NAME_SIZE + 4);
    const char** lines = (const char**)calloc((size_t)count, sizeof(char*));
    if (!text || !lines) ent_out_of_memory();
    for (int i = 0; i < count; i++) {
        drw_slot_line(text[i], DRW_NAME_SIZE + 4, slots[i]);
        lines[i] = text[i];
    }
    int chosen = drw_slot_host.pick_from_list(MSG(2827), lines, count);
    free(lines);
    free(text);
    return chosen >= 0 && chosen < count ? chosen : -1;
}

int drw_list_slots()
{
    // With two drawings open the other one is returned at once, without showing a list.
    if (drw_slot_last == 1) return drw_slot_current == 0 ? 1 : 0;
    int slots[DRW_SLOT_MAX], n = 0;
    for (int i = 0; i <= drw_slot_last; i++) slots[n++] = i;
    int chosen = pick(slots, n);
    return chosen < 0 ? -1 : slots[chosen];
}

int drw_choose_slot()
{
    if (drw_slot_last == 1) return drw_slot_current == 0 ? 1 : 0;
    int slots[DRW_SLOT_MAX], n = 0;
    for (int i = 0; i <= drw_slot_last; i++)
        if (i != drw_slot_current) slots[n++] = i;
    int chosen = pick(slots, n);
    if (chosen >= 0) return slots[chosen];
    if (drw_slot_host.beep) drw_slot_host.beep();
    if (drw_slot_host.end_input) drw_slot_host.end_input();
    // 0 is also a valid slot index, so the return value alone does not tell a cancelled choice
    // from slot 0.
    return 0;
}

void drw_switch_cmd()
{
    // Blocks a second call of the command while the list of the first is still open.
    static bool running = false;
    int leave_3d = 0;
    if (cmd_switch_mode == 256) {
        cmd_switch_mode = 1;
        leave_3d = 1;
    }
    if (running || drw_slot_last == 0 || cmd_switch_mode == -8) {
        if (drw_slot_host.beep) drw_slot_host.beep();
        return;
    }
    running = true;
    int slot = drw_list_slots();
    if (slot >= 0) {
        // Mode -1 just notes the slot, and drw_switch_pending makes the switch once the command
        // has ended.
        if (cmd_switch_mode == -1) drw_slot_pending = slot;
        else drw_slot_op(1, slot, leave_3d);
        if (cmd_switch_mode != 0) {
            cmd_switch_mode = 2;
            if (drw_slot_host.end_input) drw_slot_host.end_input();
        }
    }
    running = false;
    if (drw_slot_host.warn_duplicate_names) drw_slot_host.warn_duplicate_names();
}

void drw_switch_pending()
{
    // drw_slot_op checks the index again, so one that is out of range by now does nothing.
    if (drw_slot_pending != -1) drw_slot_op(1, drw_slot_pending, 0);
    drw_slot_pending = -1;
    cmd_switch_mode = 0;
}
