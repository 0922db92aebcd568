/*
 * Runs the dialogs that edit, store and choose colour tables. They work on a caller's or local
 * copy of the slots; a moved slider also changes the colormap cell at once, so the screen previews
 * the edit before pal_commit_table makes it permanent. ColourRows and run_rows carry the rows and
 * sliders shared by the main and the icon colour dialog, and hand other items to the dialog's own
 * callback. Back and Cancel report through sys_go_on 0 with inp_back or inp_break, which callers
 * test after a nested dialog returns.
 */
#include "ui/pal_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/scr_output.h"
#include "ui/cfgdlg.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace {

// The caption of a colour row: the slot table's message, or "Pen k." for
// the pens (k 1..9) and the icon colours (k 1..9 of slots 30..38).
std::string row_caption(int slot)
{
    // A 0 selects the numbered pen caption. Slots 30..38 count from 1 again, so slot 33 is shown
    // as number 4.
    static const int caption[PAL_SLOTS] = {
        2918, 0,    0,    0,    0,    0,    0,    0,    0,    0,    2919, 2920, 2921,
        2922, 2923, 2924, 2925, 2926, 2927, 2928, 2929, 0,    4124, 4125, 4126, 4319,
        4320, 4321, 4322, 4323, 0,    0,    0,    0,    0,    0,    0,    0,    0,
    };
    if (caption[slot]) return cfg_msg(caption[slot]);
    char s[80];
    snprintf(s, sizeof s, "%s %d.", cfg_msg(MSG(2917)), slot >= 30 ? slot - 29 : slot);
    return s;
}

// The slot whose colour a row's swatch shows: slot 16's colour is held in
// the cell of slot 21.
int swatch_slot(int slot) { return slot == 16 ? 21 : slot; }

void show_slot(int slot, const PaletteEntry& c)
{
    // Changes the cell only. The caller's table is what gets stored, so the two have to be updated
    // together, as turn does.
    pal_set_cell(pal_cell_of_colour[swatch_slot(slot)], c.red, c.green, c.blue);
}

// The rows, the large swatch and the three sliders that edit one slot of
// a table at a time; shared by the colour settings dialog and its icon
// colours.
struct ColourRows {
    // The form and the table must be set before rows are added. The table is edited in place and
    // belongs to the caller. The dlg_add calls take the address of f and may change it, so the
    // form has to be reached through this member and not through an older copy.
    DialogForm* f = nullptr;
    PaletteEntry* table = nullptr;
    int n = 0;
    // Three parallel arrays indexed by place in the rows: the slot, its radio button's item number
    // and its swatch's item number. There is room for 29 rows, which the main dialog fills.
    int slots[29] = {}, radio[29] = {}, sample[29] = {};
    int selected = 0;       // place in the rows
    // Item numbers, -1 until add_editor has created the items.
    int caption = -1, canvas = -1, slider[3] = {-1, -1, -1};
    int canvas_w = 0, canvas_h = 0;

    // Finds the row of a radio button, or -1, which turn takes to mean that the item may be a
    // slider.
    int place_of(int item) const
    {
        for (int k = 0; k < n; k++)
            if (radio[k] == item) return k;
        return -1;
    }

    // count must not exceed 29. The first row starts checked, in step with selected being 0.
    void add_rows(const int* row_slots, int count, int per_line)
    {
        n = count;
        for (int k = 0; k < n; k++) {
            slots[k] = row_slots[k];
            int in_line = k % per_line, line_n = per_line;
            // The last line may be shorter. With 29 rows, 3 to a line, the line starting at place
            // 27 has 29 - 27 = 2 rows.
            if (k - in_line + per_line > n) line_n = n - (k - in_line);
            radio[k] = dlg_add_button(&f, 2, "", row_caption(slots[k]).c_str(), 0, 0, line_n, in_line + 1,
                                      k == 0 ? DLG_F_CHECKED : 0, -1);
            sample[k] = dlg_add_sample(&f, 1, swatch_slot(slots[k]), -1);
            dlg_attach_label(&f, sample[k], radio[k]);
            if (in_line == per_line - 1 || k == n - 1) dlg_add_row_break(&f);
        }
    }

    // Must follow add_rows, because the caption and the starting slider values come from the first
    // row's slot.
    void add_editor()
    {
        dlg_add_row_break(&f);
        caption = dlg_add_label(&f, row_caption(slots[0]).c_str(), 40, -1);
        dlg_add_row_break(&f);
        canvas_w = 30 * char_width, canvas_h = 2 * char_width;
        canvas = dlg_add_canvas(&f, canvas_w, canvas_h, 0, 0, 0, -1);
        dlg_add_row_break(&f);
        const PaletteEntry& c = table[slots[0]];
        const int values[3] = {c.red, c.green, c.blue};
        for (int i = 0; i < 3; i++) {
            slider[i] = dlg_add_slider(&f, cfg_msg(MSG(2930) + i), 0, 63, values[i], 20, 1, 1, 1, 1, 1, -1);
            dlg_add_row_break(&f);
        }
    }

    void paint()
    {
        const PaletteEntry& c = table[slots[selected]];
        // Drawing goes to cur_drawable, which is the canvas only between the two select calls. The
        // fill uses RGB bytes, four times the 0..63 value, so the large swatch needs no cell.
        dlg_canvas_select(f, 1, canvas);
        NTFillRectRGB(cur_drawable, 0, 0, canvas_w, canvas_h, 4 * c.red, 4 * c.green, 4 * c.blue);
        dlg_canvas_select(f, 0, canvas);
    }

    void take_sliders()
    {
        // Passing an existing item number instead of -1 makes the call reset that slider to the
        // selected slot's value without adding a new one.
        const PaletteEntry& c = table[slots[selected]];
        const int values[3] = {c.red, c.green, c.blue};
        for (int i = 0; i < 3; i++)
            dlg_add_slider(&f, cfg_msg(MSG(2930) + i), 0, 63, values[i], 20, 1, 1, 1, 1, 1, slider[i]);
    }

    // For a table replaced as a whole, by a loaded palette or the defaults. Both callers run
    // pal_show_table first, since the small swatches are drawn from the cells.
    void refresh_swatches()
    {
        for (int k = 0; k < n; k++) dlg_add_sample(&f, 1, swatch_slot(slots[k]), sample[k]);
        take_sliders();
        paint();
    }

    // A row, a slider or another item: true when the item was one of them.
    bool turn(int item, int value)
    {
        int k = place_of(item);
        if (k >= 0) {
            // A click on the row already selected is consumed but changes nothing.
            if (k != selected) {
                dlg_add_sample(&f, 1, swatch_slot(slots[selected]), sample[selected]);
                dlg_show_modeless(f);
                dlg_set_button(f, 0, radio[selected]);
                dlg_set_button(f, DLG_F_CHECKED, radio[k]);
                // From here on the new row counts: take_sliders and paint read the slot through
                // selected, so it has to change before they run.
                selected = k;
                take_sliders();
                dlg_add_label(&f, row_caption(slots[k]).c_str(), 40, caption);
                paint();
            }
            return true;
        }
        for (int i = 0; i < 3; i++) {
            if (item != slider[i]) continue;
            PaletteEntry& c = table[slots[selected]];
            // Keeps the table within 0..63 whatever the slider reports, the range the cells and
            // files rely on.
            int v = value < 0 ? 0 : value > 63 ? 63 : value;
            (i == 0 ? c.red : i == 1 ? c.green : c.blue) = v;
            show_slot(slots[selected], c);
            paint();
            return true;
        }
        return false;
    }
};

// Before the first pass the large swatch has no window: it is painted once
// the form is up.
template <class Turn> void run_rows(ColourRows& rows, int back, Turn turn)
{
    bool painted = false;
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, rows.f, &item, &value, text)) {
        if (!painted) rows.paint(), painted = true;
        // A value of -1 marks a pass on which no item fired; such a pass still reaches the cancel
        // check below.
        int fired = value == -1 ? -1 : item;
        // The rows see an item first, and the dialog's own callback gets only what they did not
        // use.
        if (fired != -1 && !rows.turn(item, value)) turn(item, value, text, &mode);
        // Skipped once a callback has set mode to 0, as the dialog is then already ending for its
        // own reason.
        if (mode != 0) dlg_check_cancel(&mode, fired, back, 1);
    }
}

}   // namespace

// Edits slots 30..38 directly in the caller's table. Only the check mark is held back in a local
// flag, which OK and Back hand to the caller and Cancel does not.
void pal_icon_colour_dialog(PaletteEntry* table, int* coloured_icons)
{
    ColourRows rows;
    rows.table = table;
    rows.f = dlg_new(cfg_msg(MSG(2916)));
    dlg_add_label(&rows.f, cfg_msg(MSG(2959)), 40, -1);
    dlg_add_row_break(&rows.f);
    const int slots[9] = {30, 31, 32, 33, 34, 35, 36, 37, 38};
    rows.add_rows(slots, 9, 3);
    rows.add_editor();
    int flag = *coloured_icons;
    int check = dlg_add_button(&rows.f, 1, "", cfg_msg(MSG(6103)), 0, 0, 1, 1, flag == 1 ? DLG_F_CHECKED : 0, -1);
    CfgButtons b = cfg_add_buttons(&rows.f);
    run_rows(rows, b.back, [&](int item, int, const char*, int* mode) {
        if (item == check) {
            // The state is read back from the form, because the event itself does not tell whether
            // the box is now checked.
            int32_t state = 0;
            dlg_get_value(rows.f, &state, nullptr, DLG_WHAT_STATE, check);
            flag = state ? 1 : 0;
        } else if (item == b.ok) {
            *coloured_icons = flag;
            *mode = 0;
        } else if (item == b.back) {
            *coloured_icons = flag;
            sys_go_on = 0, inp_back = 1, *mode = 0;
        } else if (item == b.cancel) {
            sys_go_on = 0, inp_break = 1, *mode = 0;
        }
    });
}

// Draws the cells as a 16 by 16 grid of 24-pixel squares, filling the 384-pixel canvas. Cell 140
// is in column 12 of row 8, so its corner is at 288, 192.
void pal_show_cells()
{
    DialogForm* f = dlg_new(cfg_msg(MSG(2916)));
    int canvas = dlg_add_canvas(&f, 384, 384, 0, 0, 0, -1);
    CfgButtons b = cfg_add_buttons(&f);
    bool painted = false;
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == b.ok) {
            *mode = 0;
            return;
        }
        // The canvas can be drawn only while the form runs, so the first callback that is not for
        // a button paints it, and later ones leave it alone.
        if (painted) return;
        painted = true;
        dlg_canvas_select(f, 1, canvas);
        for (int j = 0; j < pal_cells_in_use && j < PAL_CELLS; j++) {
            XSetForeground(x_display, scr_gc, pal_pixel_of_cell[j]);
            XFillRectangle(x_display, cur_drawable, scr_gc, 24 * (j % 16), 24 * (j / 16), 24, 24);
        }
        // scr_gc is shared with the rest of the drawing code, so its foreground returns to the
        // current colour's pixel after the loop has changed it.
        XSetForeground(x_display, scr_gc, pal_pixel_of_cell[pal_cell_of_colour[scr_gc_colour & 0xff] & 0xff]);
        dlg_canvas_select(f, 0, canvas);
    });
}

// Works on a copy and writes "cblocks.con" only after OK with at least one change. This happens
// independently of the colour dialog that opens it, so cancelling that one later does not take the
// part colours back.
void pal_part_colour_dialog()
{
    int16_t work[9];
    memcpy(work, pal_part_colours, sizeof work);
    DialogForm* f = dlg_new(cfg_msg(MSG(2916)));
    dlg_add_text(&f, cfg_msg(MSG(3448)), 60, -1);
    dlg_add_row_break(&f);
    int button[9], target[9];
    for (int k = 0; k < 9; k++) {
        char s[16];
        snprintf(s, sizeof s, "%d.", k + 1);
        button[k] = dlg_add_button(&f, 3, s, "", 0, 0, 1, 1, 0, -1);
        dlg_attach_label(&f, dlg_add_sample(&f, 1, k + 1, -1), button[k]);
        int becomes = dlg_add_label(&f, cfg_msg(MSG(3447)), -1, -1);
        target[k] = dlg_add_sample(&f, 1, work[k], -1);
        dlg_attach_label(&f, target[k], becomes);
        dlg_add_row_break(&f);
    }
    CfgButtons b = cfg_add_buttons(&f);
    bool changed = false, ok = false;
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == b.ok) {
            ok = true, *mode = 0;
            return;
        }
        for (int k = 0; k < 9; k++) {
            // The colour chooser is a hook in cfgdlg_host; as long as it is unset, the nine
            // buttons do nothing.
            if (item != button[k] || !cfgdlg_host.choose_colour) continue;
            int c = cfgdlg_host.choose_colour();
            // The chooser was left without a choice, so its return value must not be stored.
            if (!sys_go_on) return;
            work[k] = (int16_t)c;
            dlg_add_sample(&f, 1, c, target[k]);
            changed = true;
        }
    });
    if (!ok || !sys_go_on || !changed) return;
    memcpy(pal_part_colours, work, sizeof work);
    pal_write_cblocks();
}

// Returns -1 when no list could be read and 0 otherwise, even after Back or Cancel; the caller
// tells those from a choice by sys_go_on being 0. The table is written only when a palette is
// picked, and picking closes the dialog at once.
int pal_choose_palette(PaletteEntry* table)
{
    PaletteRecord* list = nullptr;
    int count = 0;
    if (pal_read_palettes(&list, &count) == -1) return -1;
    char* names = nullptr;
    int width = 0;
    for (int i = 0; i < count; i++) {
        dlg_strlist_add(&names, i, list[i].name);
        int w = (int)strlen(list[i].name);
        if (w > width) width = w;
    }
    // The list is as wide as its longest name, but stays between 40 and 60 characters.
    width = width < 40 ? 40 : width > 60 ? 60 : width;
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    dlg_add_label(&f, cfg_msg(MSG(6114)), -1, -1);
    dlg_add_row_break(&f);
    int choice = dlg_add_choice_list(&f, names, "", width, 8, 0, count, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int back = dlg_add_button(&f, 3, cfg_msg(MSG(2839)), "", 0, 0, 2, 1, 0, -1);
    int cancel = dlg_add_button(&f, 3, cfg_msg(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    cfg_run(f, back, [&](int item, int value, const char*, int* mode) {
        if (item == back) sys_go_on = 0, inp_back = 1, *mode = 0;
        else if (item == cancel) sys_go_on = 0, inp_break = 1, *mode = 0;
        else if (item == choice && value >= 0 && value < count) {
            // The 39 slots are the first 117 of the record's 150 numbers. Slot 21 comes along as
            // the zero pal_read_palettes leaves there.
            memcpy(table, list[value].colours, PAL_SLOTS * sizeof(PaletteEntry));
            *mode = 0;
        }
    });
    free(names);
    free(list);
    return 0;
}

namespace {

// The names of the list as choice-list entries; an empty list shows one
// entry of two blanks.
char* name_list(const PaletteRecord* list, int count)
{
    char* names = nullptr;
    for (int i = 0; i < count; i++) dlg_strlist_add(&names, i, list[i].name);
    // The list then still has an entry to show, although count is 0. The block returned is the
    // caller's to free.
    if (!names) dlg_strlist_add(&names, 0, "  ");
    return names;
}

// The last stored palette of exactly this name, -1 when none.
int last_named(const PaletteRecord* list, int count, const char* name)
{
    // Searching from the end means that, of several palettes with one name, the last is the one
    // replaced or deleted.
    for (int i = count - 1; i >= 0; i--)
        if (strcmp(list[i].name, name) == 0) return i;
    return -1;
}

}   // namespace

void pal_save_palette(const PaletteEntry* table)
{
    PaletteRecord* list = nullptr;
    int count = 0;
    // A missing or unreadable file is treated as an empty list, so the first palette can be stored
    // from nothing.
    if (pal_read_palettes(&list, &count) == -1) list = nullptr, count = 0;
    char* names = name_list(list, count);
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    dlg_add_label(&f, cfg_msg(MSG(6110)), -1, -1);
    dlg_add_row_break(&f);
    int choice = -1;
    if (count > 0) {
        choice = dlg_add_choice_list(&f, names, "", 45, 8, 0, count, 0, 1, 1, -1);
        dlg_add_row_break(&f);
    }
    int field = dlg_add_field(&f, cfg_msg(MSG(6111)), "", 30, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    int del = dlg_add_button(&f, 3, cfg_msg(MSG(6115)), "", 0, 0, 4, 1, count ? 0 : DLG_F_DISABLED, -1);
    int ok = dlg_add_button(&f, 3, cfg_msg(MSG(2853)), "", 0, 0, 4, 2, 0, -1);
    int back = dlg_add_button(&f, 3, cfg_msg(MSG(2839)), "", 0, 0, 4, 3, 0, -1);
    int cancel = dlg_add_button(&f, 3, cfg_msg(MSG(2837)), "", 0, 0, 4, 4, 0, -1);
    // Deletions happen in memory and reach the file only with STORE or REWRITE. REWRITE is OK
    // without a name while palettes remain; NOTHING, the result of Back and Cancel, drops the
    // deletions.
    enum { NOTHING, STORE, REWRITE } end = NOTHING;
    char name[DLG_TEXT_SIZE] = "", selected[DLG_TEXT_SIZE] = "";
    cfg_run(f, back, [&](int item, int value, const char* text, int* mode) {
        if (item == back) {
            sys_go_on = 0, inp_back = 1, *mode = 0;
        } else if (item == cancel) {
            sys_go_on = 0, inp_break = 1, *mode = 0;
        } else if (item == ok || item == field) {
            // The field's own event brings its text along, whereas for OK the text has to be
            // fetched from the form.
            if (item == field) snprintf(name, sizeof name, "%s", text);
            else dlg_get_value(f, nullptr, name, DLG_WHAT_TEXT, field);
            if (name[0]) end = STORE, *mode = 0;
            else if (item == ok && count > 0) end = REWRITE, *mode = 0;
            else dlg_message(cfg_msg(MSG(6112)), 0);
        } else if (item == choice && value >= 0 && value < count) {
            snprintf(selected, sizeof selected, "%s", list[value].name);
            // Picking a stored name puts it in the field, so that OK then overwrites that palette.
            dlg_add_field(&f, cfg_msg(MSG(6111)), selected, 30, 0, 1, 1, DLG_F_FOCUS, field);
        } else if (item == del) {
            int i = selected[0] ? last_named(list, count, selected) : -1;
            if (!selected[0]) {
                dlg_message(cfg_msg(MSG(6113)), 0);
                return;
            }
            if (i >= 0) {
                // Closes the gap in place: deleting entry 1 of 4 moves the 2 records behind it
                // down by one.
                memmove(list + i, list + i + 1, (count - i - 1) * sizeof *list);
                count--;
            }
            free(names);
            names = name_list(list, count);
            // An emptied list is shown with one blank entry. Clicks on it are ignored, because the
            // choice branch compares the value with count, which is 0.
            dlg_add_choice_list(&f, names, "", 45, 8, 0, count ? count : 1, 0, 1, 1, choice);
            selected[0] = 0;
            dlg_add_field(&f, cfg_msg(MSG(6111)), "", 30, 0, 1, 1, DLG_F_FOCUS, field);
            if (!count) dlg_set_item_flags(f, del, DLG_F_DISABLED);
        }
    });
    if (end == STORE) {
        // Cut before the search, so that a long name typed again matches the shortened form it was
        // stored under.
        name[80] = 0;
        int i = last_named(list, count, name);
        if (i < 0) {
            // With no list yet, realloc of a null pointer simply allocates. If it fails, the old
            // list stays valid and i stays below 0, so no colours are copied.
            PaletteRecord* grown = (PaletteRecord*)realloc(list, (count + 1) * sizeof *list);
            if (grown) {
                list = grown;
                i = count++;
                // Clears slot 21 and the numbers beyond the 39 slots, and leaves the name padded
                // with zeros.
                memset(&list[i], 0, sizeof list[i]);
                snprintf(list[i].name, sizeof list[i].name, "%s", name);
            }
        }
        if (i >= 0) memcpy(list[i].colours, table, PAL_SLOTS * sizeof(PaletteEntry));
    }
    if (end != NOTHING) pal_write_palettes(list, count);
    free(names);
    free(list);
}

void pal_colour_dialog()
{
    PaletteEntry work[PAL_SLOTS];
    // The sliders, loading and the icon dialog all work on this copy; pal_colours changes only in
    // the commit at the end.
    memcpy(work, pal_colours, sizeof work);
    int icons = pal_coloured_icons;
    ColourRows rows;
    rows.table = work;
    rows.f = dlg_new(cfg_msg(MSG(2916)));
    dlg_add_label(&rows.f, cfg_msg(MSG(2959)), 40, -1);
    dlg_add_row_break(&rows.f);
    // Pens 1..9 come first, then the background and the other slots. Slot 21 is left out because
    // it has no colour of its own, and slots 30..38 are edited in the icon dialog.
    const int slots[29] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0,  10, 11, 12, 13, 14,
                           15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29};
    rows.add_rows(slots, 29, 3);
    rows.add_editor();
    // A reference and not a copy, so that a form pointer changed by the dlg_add calls below is
    // also seen by rows and run_rows.
    DialogForm*& f = rows.f;
    int b_icons = dlg_add_button(&f, 3, cfg_msg(MSG(6102)), "", 0, 0, 3, 1, 0, -1);
    int b_cells = dlg_add_button(&f, 3, cfg_msg(MSG(3605)), "", 0, 0, 3, 2, 0, -1);
    int b_parts = dlg_add_button(&f, 3, cfg_msg(MSG(3444)), "", 0, 0, 3, 3, 0, -1);
    dlg_add_row_break(&f);
    int b_save = dlg_add_button(&f, 3, cfg_msg(MSG(6108)), "", 0, 0, 6, 1, 0, -1);
    int b_load = dlg_add_button(&f, 3, cfg_msg(MSG(6109)), "", 0, 0, 6, 2, 0, -1);
    int b_ok = dlg_add_button(&f, 3, cfg_msg(MSG(2853)), "", 0, 0, 6, 3, dlg_default_flag(f), -1);
    int b_default = dlg_add_button(&f, 3, cfg_msg(MSG(2933)), "", 0, 0, 6, 4, 0, -1);
    int b_back = dlg_add_button(&f, 3, cfg_msg(MSG(2839)), "", 0, 0, 6, 5, 0, -1);
    int b_cancel = dlg_add_button(&f, 3, cfg_msg(MSG(2837)), "", 0, 0, 6, 6, 0, -1);
    bool commit_it = false;
    run_rows(rows, b_back, [&](int item, int, const char*, int* mode) {
        if (item == b_parts) pal_part_colour_dialog();
        else if (item == b_cells) pal_show_cells();
        else if (item == b_icons) pal_icon_colour_dialog(work, &icons);
        else if (item == b_save) pal_save_palette(work);
        else if (item == b_load) {
            int r = pal_choose_palette(work);
            // -1 means there was no usable list; otherwise sys_go_on separates a picked palette
            // from Back or Cancel, which left work unchanged.
            if (r == -1) dlg_message(cfg_msg(MSG(6116)), 0);
            else if (sys_go_on) {
                // The cells come first, as refresh_swatches draws from them.
                pal_show_table(work);
                rows.refresh_swatches();
            }
        } else if (item == b_default) {
            pal_default_colours(work);
            pal_show_table(work);
            rows.refresh_swatches();
            // The defaults are not just previewed: this button closes the dialog and commits them
            // like OK.
            commit_it = true, *mode = 0;
        } else if (item == b_ok) {
            commit_it = true, *mode = 0;
        } else if (item == b_back) {
            sys_go_on = 0, inp_back = 1, *mode = 0;
        } else if (item == b_cancel) {
            sys_go_on = 0, inp_break = 1, *mode = 0;
        }
    });
    // A nested dialog may have left sys_go_on at 0, and then nothing is committed either.
    if (!commit_it || !sys_go_on) return;
    // Set ahead of the commit, so that the screen rebuild inside it meets the new value.
    pal_coloured_icons = icons;
    pal_commit_table(work);
}

// Applies a stored palette without the editing dialog. The table starts as a copy of the current
// colours, and a cancelled choice returns before any cell or file is touched.
void pal_apply_palette_cmd()
{
    PaletteEntry table[PAL_SLOTS];
    memcpy(table, pal_colours, sizeof table);
    int r = pal_choose_palette(table);
    if (r == -1) {
        if (sys_go_on) dlg_message(cfg_msg(MSG(6116)), 0);
        return;
    }
    if (!sys_go_on) return;
    pal_show_table(table);
    pal_commit_table(table);
}
