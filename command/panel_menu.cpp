/*
 * Loads a panel description into a region table, shows its picture in a dialog and turns a click
 * into a file preset for the panel_host functions. cmd_run_panel drives this: cmd_load_panel fills
 * the table and switches the library directories, cmd_panel_text waits for the click, and
 * cmd_panel_cell finds the region. A cell that links to another panel sends the loop back to the
 * load with the dialog still open. Directories, macro flags and two drawing header values are
 * changed on the way and put back by cmd_run_panel.
 */
#include "command/panel_menu.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command/mac.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/util_fname.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

PanelRegion* cmd_panel_regions;
int cmd_panel_region_count;
int cmd_panel_cols, cmd_panel_rows;
char cmd_panel_picture[260];
uint8_t cmd_panel_active;
double cmd_panel_factor[2] = {1, 1};

uint8_t file_preset_active;
int file_preset_kind;
char file_preset_name[180];
int file_preset_value;

PanelHost panel_host;

namespace {

DialogForm* panel_form;
int panel_picture_item = -1, panel_back = -1, panel_cancel = -1;
int box_w = 400, box_h = 300;

// The three library directories a panel's insertion uses.
struct LibraryDirs {
    char block[SYS_DIR_SIZE], symbol[SYS_DIR_SIZE], part[SYS_DIR_SIZE];
};

void save_dirs(LibraryDirs* d)
{
    snprintf(d->block, sizeof d->block, "%s", sys_block_dir);
    snprintf(d->symbol, sizeof d->symbol, "%s", sys_symbol_dir);
    snprintf(d->part, sizeof d->part, "%s", sys_part_dir);
}

void restore_dirs(const LibraryDirs* d)
{
    snprintf(sys_block_dir, sizeof sys_block_dir, "%s", d->block);
    snprintf(sys_symbol_dir, sizeof sys_symbol_dir, "%s", d->symbol);
    snprintf(sys_part_dir, sizeof sys_part_dir, "%s", d->part);
}

void say(int message, const char* path, int line = 0)
{
    char text[600];
    msg_format(text, sizeof text, message, "sd*", path, line);
    if (panel_host.message) panel_host.message(text);
    else dlg_message(text, 0);
}

int kind_of(char letter)
{
    switch (letter) {
    case 'P': return PANEL_PART;
    case 'S': return PANEL_SYMBOL;
    case 'B': return PANEL_BLOCK;
    case 'L': return PANEL_LINK;
    default: return -1;
    }
}

void close_form()
{
    if (panel_form) dlg_close(panel_form);
    panel_form = nullptr;
}

// Reads the region lines: 0 at the end of the file, else the bad line's number.
int read_regions(int fd)
{
    // Starts at 0, so the table has to be empty on entry; cmd_load_panel frees it first.
    int capacity = 0;
    for (;;) {
        char line[CON_LINE_SIZE] = "";
        con_read_line(1, fd, line);
        if (con_error) return line[0] ? con_line_no + 1 : 0;
        int pos = 0;
        int32_t column = -1, row = -1, number = -1;
        char kind[CON_LINE_SIZE] = "", name[CON_LINE_SIZE] = "";
        // "2;1;S;screws;14" gives column 2, row 1, PANEL_SYMBOL, the name and number 14; the other
        // kinds have no number and get 0.
        con_field_int(line, &pos, ';', &column);
        con_field_int(line, &pos, ';', &row);
        con_field_text(line, &pos, ';', kind);
        con_field_text(line, &pos, ';', name);
        int k = kind[1] ? -1 : kind_of(kind[0]);
        if (k == PANEL_SYMBOL) con_field_int(line, &pos, ';', &number);
        else number = 0;
        bool bad = con_error || k < 0 || !name[0] || column < 1 || column > PANEL_GRID_MAX || row < 1 ||
                   row > PANEL_GRID_MAX || number < 0 || number > PANEL_NUMBER_MAX;
        // 0 would mean success to the caller, so a bad line is reported as 1 at least.
        if (bad) return con_line_no > 0 ? con_line_no : 1;
        if (cmd_panel_region_count >= capacity) {
            // With 4-byte ints a region takes 60 bytes, so the table grows by 8192 / 60 + 1 = 137
            // entries at a time.
            capacity += 8192 / (int)sizeof(PanelRegion) + 1;
            // When realloc fails, the old block still belongs to cmd_panel_regions, and the caller
            // frees it there.
            PanelRegion* grown = (PanelRegion*)realloc(cmd_panel_regions, (size_t)capacity * sizeof(PanelRegion));
            if (!grown) return con_line_no;
            cmd_panel_regions = grown;
        }
        PanelRegion& r = cmd_panel_regions[cmd_panel_region_count++];
        r = {};
        r.column = column, r.row = row, r.kind = k, r.number = number;
        snprintf(r.name, sizeof r.name, "%.*s", PANEL_NAME_MAX, name);
    }
}

void act_on_preset()
{
    switch (file_preset_kind) {
    case PANEL_PART:
        if (panel_host.run_part) panel_host.run_part();
        break;
    case PANEL_SYMBOL:
        if (panel_host.choose_symbol_library) panel_host.choose_symbol_library();
        // If the library step has cleared the preset, no symbol is inserted.
        if (file_preset_active && panel_host.insert_symbol) panel_host.insert_symbol();
        break;
    case PANEL_BLOCK:
        if (panel_host.insert_block) panel_host.insert_block(1);
        break;
    default: break;
    }
}

}   // namespace

void cmd_panel_free()
{
    free(cmd_panel_regions);
    // Pointer and count go together: with a count of 0 cmd_panel_cell looks at no entry.
    cmd_panel_regions = nullptr;
    cmd_panel_region_count = 0;
}

int cmd_load_panel(const char* given)
{
    cmd_panel_free();
    char name[SYS_DIR_SIZE];
    snprintf(name, sizeof name, "%s", given);
    if (!fio_check_glm_name(name)) {
        say(MSG(3353), "");
        return 0;
    }
    const char* dirs[2] = {sys_panel_dir1, sys_panel_dir2};
    int found = -1;
    std::string path;
    // The first directory with a readable file wins. The name is appended as it stands, so a
    // directory has to end in its separator.
    for (int i = 0; i < 2 && found < 0; i++) {
        if (!dirs[i][0]) continue;
        path = std::string(dirs[i]) + name;
        if (_access(path.c_str(), 4) == 0) found = i;
    }
    if (found < 0) {
        say(MSG(3393), name);
        return 0;
    }
    // A panel from the second directory uses the second set of libraries. The change stays even
    // when a later step fails, so the caller has to restore them.
    snprintf(sys_block_dir, sizeof sys_block_dir, "%s", found ? sys_panel_block_dir2 : sys_panel_block_dir1);
    snprintf(sys_symbol_dir, sizeof sys_symbol_dir, "%s", found ? sys_panel_symbol_dir2 : sys_panel_symbol_dir1);
    snprintf(sys_part_dir, sizeof sys_part_dir, "%s", found ? sys_panel_part_dir2 : sys_panel_part_dir1);
    int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        say(MSG(3393), name);
        return 0;
    }
    uint8_t go_on = sys_go_on;
    // The failures after this point put the caller's value back; success leaves 1.
    sys_go_on = 1;
    con_error = 0;
    con_line_no = 0;
    con_load_text(1, fd, 8192);
    char first[CON_LINE_SIZE] = "";
    con_read_line(1, fd, first);
    int pos = 0;
    char picture[CON_LINE_SIZE] = "";
    int32_t cols = 0, rows = 0;
    con_field_text(first, &pos, ';', picture);
    con_field_int(first, &pos, ';', &cols);
    con_field_int(first, &pos, ';', &rows);
    int bad_line = 0;
    bool header_ok = !con_error && cols >= 1 && cols <= PANEL_GRID_MAX && rows >= 1 && rows <= PANEL_GRID_MAX;
    std::string pic;
    if (!header_ok) {
        bad_line = con_line_no > 0 ? con_line_no : 1;
    } else {
        char checked[SYS_DIR_SIZE];
        // The picture is looked for only in the directory the panel came from.
        snprintf(checked, sizeof checked, "%s%s", dirs[found], picture);
        bool pic_ok = fio_check_panel_name(checked) && _access(checked, 4) == 0;
        if (!pic_ok) {
            con_load_text(0, fd, 0);
            _close(fd);
            sys_go_on = go_on;
            con_error = 0;
            say(MSG(3395), checked);
            return 0;
        }
        pic = checked;
        bad_line = read_regions(fd);
    }
    con_load_text(0, fd, 0);
    _close(fd);
    con_error = 0;
    if (bad_line) {
        sys_go_on = go_on;
        // Regions read before the bad line are dropped too, so a panel is loaded whole or not at
        // all.
        cmd_panel_free();
        say(MSG(3394), path.c_str(), bad_line);
        return 0;
    }
    cmd_panel_cols = cols;
    cmd_panel_rows = rows;
    snprintf(cmd_panel_picture, sizeof cmd_panel_picture, "%s", pic.c_str());
    sys_go_on = 1;
    return 1;
}

// Stretches the click's distance from the middle of the box by fx and fy, then cuts to a cell
// number from 1. In a 400 x 300 box with 4 columns, 3 rows and factors 1, x = 150 gives 2 - (2 -
// 1.5) + 1 = 2.5, so column 2; y = 250 gives 3.5, the third row from the bottom, so row 1.
void cmd_panel_scale(int w, int h, int x, int y, int nc, int nr, double fx, double fy, int* column, int* row)
{
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    double hc = nc / 2.0, hr = nr / 2.0;
    int c = (int)(hc - (hc - nc * (double)x / w) * fx + 1);
    int r = (int)(hr - (hr - nr * (double)y / h) * fy + 1);
    // Clicks beside the picture go to the nearest edge cell: with fx = 2, x = 50 in that box gives
    // 0, raised to 1.
    c = c < 1 ? 1 : c > nc ? nc : c;
    r = nr - r + 1;
    r = r < 1 ? 1 : r > nr ? nr : r;
    *column = c;
    *row = r;
}

int cmd_panel_cell(int x, int y, int w, int h, double fx, double fy)
{
    int column = 0, row = 0;
    // The click's y counts from the top, but cmd_panel_scale wants it from the bottom: 50 in a box
    // of 300 is passed as 250.
    cmd_panel_scale(w, h, x, h - y, cmd_panel_cols, cmd_panel_rows, fx, fy, &column, &row);
    for (int i = 0; i < cmd_panel_region_count; i++) {
        const PanelRegion& r = cmd_panel_regions[i];
        // When two regions name one cell, the first in the file wins.
        if (r.column != column || r.row != row) continue;
        // The values are copied before the table is freed, since r refers into it.
        snprintf(file_preset_name, sizeof file_preset_name, "%s", r.name);
        file_preset_value = r.number;
        file_preset_kind = r.kind;
        file_preset_active = 1;
        cmd_panel_free();
        return 0;
    }
    return 1;
}

void cmd_panel_text(int)
{
    int area_w = 500, area_h = 375;
    if (panel_host.area_size) panel_host.area_size(&area_w, &area_h);
    box_w = area_w * 8 / 10;
    box_h = area_h * 8 / 10;
    // The picture answers clicks.
    const int picture_flags = 8;
    // A linked panel comes into the dialog already shown: its picture is
    // replaced and the change drawn (showing the form again would open a
    // second window).
    int mode = panel_form ? 6 : 2;
    if (panel_form) {
        dlg_add_picture(&panel_form, cmd_panel_picture, box_w, box_h, 1, 0, picture_flags, panel_picture_item);
    } else {
        panel_form = dlg_new(msg_text(MSG(3396)));
        dlg_add_label(&panel_form, msg_text(MSG(1498)), 40, -1);
        dlg_add_row_break(&panel_form);
        panel_picture_item = dlg_add_picture(&panel_form, cmd_panel_picture, box_w, box_h, 1, 0, picture_flags, -1);
        dlg_add_row_break(&panel_form);
        panel_back = dlg_add_button(&panel_form, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
        panel_cancel = dlg_add_button(&panel_form, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
        dlg_set_form_flag(panel_form, 2);
    }
    uint8_t kept_open = inp_dialog_open;
    inp_dialog_open = 1;
    cmd_panel_active = 1;
    int item, value;
    char text[DLG_TEXT_SIZE];
    bool closed = false;
    // A replaced picture takes one pass of its own with mode 6; the loop then goes on with mode 1.
    if (mode == 6) {
        dlg_run(&mode, panel_form, &item, &value, text);
        mode = 1;
    }
    while (dlg_run(&mode, panel_form, &item, &value, text)) {
        // Such a pass is no choice and the wait goes on, unless inp_back is set, which ends the
        // dialog.
        if (mode != 1 || value == -1) {
            if (inp_back) {
                sys_go_on = 0;
                closed = true;
                break;
            }
            continue;
        }
        if (item == panel_back || item == DLG_ITEM_BACK) {
            sys_go_on = 0, inp_back = 1, closed = true;
            break;
        }
        if (item == panel_cancel || item == DLG_ITEM_CANCEL) {
            sys_go_on = 0, inp_break = 1, closed = true;
            break;
        }
        if (item == panel_picture_item) {
            // The click comes packed, x in the low 16 bits and y in the high ones: 0x00FA0096 is x
            // = 150, y = 250.
            int x = value & 0xffff, y = (value >> 16) & 0xffff;
            if (cmd_panel_cell(x, y, box_w, box_h, cmd_panel_factor[0], cmd_panel_factor[1]) != 0) {
                scr_beep();
                continue;
            }
            // A link leaves the form standing so that the next panel can put its picture into it.
            if (file_preset_kind != PANEL_LINK) closed = true;
            break;
        }
    }
    inp_dialog_open = kept_open;
    cmd_panel_active = 0;
    if (closed || !sys_go_on) close_form();
}

int cmd_run_panel(const char* given)
{
    LibraryDirs kept;
    // Taken once, before the first load, so that a chain of links still ends with the directories
    // the caller had.
    save_dirs(&kept);
    char name[PANEL_NAME_MAX + 1];
    snprintf(name, sizeof name, "%s", given);
    int loaded = 0;
    for (bool first = true;; first = false) {
        if (!cmd_load_panel(name)) {
            restore_dirs(&kept);
            break;
        }
        loaded = 1;
        // The panel is shown with line type and colour 1; the former values return before the
        // insertion runs.
        int32_t kept_type = drw_header[DRW_HDR_LINETYPE], kept_colour = drw_header[DRW_HDR_COLOUR];
        drw_header[DRW_HDR_LINETYPE] = 1;
        drw_header[DRW_HDR_COLOUR] = 1;
        int playing = mac_playing, recording = mac_recording;
        file_preset_active = 0;
        bool played = false;
        if (mac_playing) {
            char text[MAC_TEXT_OUT] = "";
            int ints[3] = {-1, 0, 0};
            int r = mac_next_event(MAC_GLIB, text, nullptr, ints, nullptr);
            if (r > 0) {
                played = true;
                file_preset_active = ints[0] >= 0;
                file_preset_kind = ints[0];
                file_preset_value = ints[1];
                snprintf(file_preset_name, sizeof file_preset_name, "%s", text);
                sys_go_on = file_preset_active ? 1 : 0;
            }
        }
        if (!played) {
            // The dialog runs with both macro flags off; the choice is recorded by the single
            // event below.
            mac_playing = mac_recording = 0;
            cmd_panel_text(0);
        }
        mac_playing = playing;
        mac_recording = recording;
        if (mac_recording) {
            int ints[3] = {file_preset_active ? 1 : 0, file_preset_active ? file_preset_kind : 0,
                           file_preset_active ? file_preset_value : 0};
            mac_record_event(MAC_GLIB, 0, file_preset_active ? file_preset_name : "", nullptr, ints, nullptr);
        }
        mac_confirm_stop(played ? 1 : 0);
        drw_header[DRW_HDR_LINETYPE] = kept_type;
        drw_header[DRW_HDR_COLOUR] = kept_colour;
        if (sys_go_on && file_preset_active) {
            if (file_preset_kind == PANEL_LINK) {
                snprintf(name, sizeof name, "%s", file_preset_name);
                file_preset_active = 0;
                restore_dirs(&kept);
                continue;
            }
            // The dialog goes before the insertion starts, but the directories come back only
            // after it, because the insertion uses the panel's libraries.
            close_form();
            act_on_preset();
        }
        (void)first;
        restore_dirs(&kept);
        break;
    }
    close_form();
    cmd_panel_free();
    // A preset left active would be taken by a later insertion command instead of asking.
    file_preset_active = 0;
    // Stays 1 when a linked panel fails to load after the first one was shown.
    return loaded;
}
