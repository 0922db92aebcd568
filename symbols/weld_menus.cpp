/*
 * Turns a click on a menu picture into a change of the symbol record or of the menus themselves.
 * weld_menu_click opens the menu's index afresh, finds the clicked cell from the grid in its first
 * line, and scans the lines for that cell; a link or a new second menu is then loaded by
 * switch_menu. The text reader works through the global con_error and sys_go_on, so each load is
 * paired with an unload and both flags are set to 1 again afterwards.
 */
#include "symbols/weld_menus.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "symbols/weld_service.h"

namespace {

constexpr int PATH_SIZE = (int)SYS_DIR_SIZE + (int)WELD_MENU_NAME;

void cut(char* field, size_t size, const char* text) { snprintf(field, size, "%s", text); }

// Reads the first line of an open index: picture, columns, rows.
void read_head(int fd, WeldMenu* menu)
{
    char line[CON_LINE_SIZE], field[CON_LINE_SIZE];
    con_read_line(1, fd, line);
    int pos = 0;
    con_field_text(line, &pos, ';', field);
    cut(menu->picture, sizeof menu->picture, field);
    int32_t columns = 0, rows = 0;
    con_field_int(line, &pos, ';', &columns);
    con_field_int(line, &pos, ';', &rows);
    menu->columns = columns;
    menu->rows = rows;
}

// Reads the index of a menu whose name changed and shows its picture.
bool switch_menu(DialogForm** f, WeldMenu* menu, int m, int w, int h)
{
    // One buffer serves both files in turn: first the index, then the picture that the index
    // names.
    char path[PATH_SIZE];
    weld_menu_path(menu->index, path, sizeof path);
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        weld_msg_path(m == 0 ? MSG(6264) : MSG(6265), path, 2);
        return false;
    }
    con_load_text(1, fd, 16384);
    con_error = 0;
    sys_go_on = 1;
    read_head(fd, menu);
    con_load_text(0, fd, 0);
    _close(fd);
    sys_go_on = 1;
    con_error = 1;
    weld_menu_path(menu->picture, path, sizeof path);
    // The new picture is given the menu's existing item and the same box, so the cell arithmetic
    // of later clicks still fits it.
    if (dlg_add_picture(f, path, w, h, 1, 0, 24, menu->item) < 0) {
        weld_msg_path(m == 0 ? MSG(6266) : MSG(6267), path, 2);
        return false;
    }
    return true;
}

}  // namespace

void weld_menus_start(WeldMenu menus[2])
{
    memset(menus, 0, 2 * sizeof(WeldMenu));
    cut(menus[0].index, WELD_MENU_NAME, "weld1.glm");
    cut(menus[0].picture, WELD_MENU_NAME, "weld1.dwb");
    cut(menus[1].index, WELD_MENU_NAME, "welda11.glm");
    cut(menus[1].picture, WELD_MENU_NAME, "welda11.dwb");
    // No picture item exists yet. The grid sizes stay 0 as well, which does no harm because a
    // click reads them from the index itself.
    menus[0].item = menus[1].item = -1;
}

void weld_menu_path(const char* name, char* out, size_t size) { snprintf(out, size, "%s%s", sys_panel_dir1, name); }

// The cell size is kept as a fraction, so a box that does not divide evenly has no leftover strip.
// With w = 300 and 6 columns, x = 120 gives 120 / 50 = 2.4, cut to 2, hence column 3.
void weld_menu_cell(int x, int y, int w, int h, int columns, int rows, int* column, int* row)
{
    if (columns <= 0 || rows <= 0 || w <= 0 || h <= 0) {
        *column = *row = 0;
        return;
    }
    *column = (int)(x / ((double)w / columns)) + 1;
    *row = (int)(y / ((double)h / rows)) + 1;
}

int weld_menu_click(DialogForm** f, WeldMenu menus[2], int m, int x, int y, int w, int h, int side,
                    WeldSymbolState* s)
{
    WeldMenu* menu = &menus[m];
    char path[PATH_SIZE];
    weld_menu_path(menu->index, path, sizeof path);
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        weld_msg_path(m == 0 ? MSG(6264) : MSG(6265), path, 2);
        return 0;
    }
    con_load_text(1, fd, 16384);
    con_error = 0;
    sys_go_on = 1;
    // The head is read into a copy, leaving the menu's own picture name and grid as they are.
    WeldMenu head = *menu;
    read_head(fd, &head);
    int column, row;
    weld_menu_cell(x, y, w, h, head.columns, head.rows, &column, &row);

    enum { NONE, LINK, SECOND, CHOSEN } result = NONE;
    WeldItem* items = s->items + (side ? WELD_SIDE2 : 0);
    int32_t c = 0, r = 0;
    while (result == NONE) {
        char line[CON_LINE_SIZE], field[CON_LINE_SIZE];
        con_read_line(1, fd, line);
        // The end mark is set aside while the fields are parsed, so that a last line without a
        // line break is still evaluated, and is put back afterwards to end the loop.
        const uint8_t at_end = con_error;
        con_error = 0;
        int pos = 0;
        con_field_int(line, &pos, ';', &c);
        con_field_int(line, &pos, ';', &r);
        // Column 0 stands for no cell; without this test a line whose numbers are missing or 0
        // would match it.
        if (column > 0 && c == column && r == row) {
            con_field_text(line, &pos, ';', field);
            if (!strcmp(field, "L")) {
                con_field_text(line, &pos, ';', field);
                cut(menu->index, sizeof menu->index, field);
                result = LINK;
            } else if (!strcmp(field, "N") && m == 0) {
                // Clearing leaves result at NONE, so the scan goes on to the end of the index.
                items[WELD_SYMBOL].style.value = 0;
                items[WELD_SUPPLEMENT].style.value = 0;
            } else if (!strcmp(field, "S")) {
                WeldItem& target = items[m == 0 ? WELD_SYMBOL : WELD_SUPPLEMENT];
                con_field_text(line, &pos, ';', field);
                cut(target.text, sizeof target.text, field);
                // A missing number chooses no symbol.
                double number = 0;
                con_field_real(line, &pos, ';', &number);
                target.style.value = number;
                if (m == 0) {
                    // A supplement chosen for the previous weld symbol may not fit the new one, so
                    // it is dropped and the second menu changes with the symbol.
                    items[WELD_SUPPLEMENT].style.value = 0;
                    con_field_text(line, &pos, ';', field);
                    cut(menus[1].index, sizeof menus[1].index, field);
                    result = SECOND;
                } else {
                    result = CHOSEN;
                }
            }
        }
        con_error = at_end;
        if (at_end) break;
    }
    // The index is unloaded and closed before switch_menu runs, since that loads the next index
    // through the same reader.
    con_load_text(0, fd, 0);
    _close(fd);
    sys_go_on = 1;
    con_error = 1;
    int ok = 1;
    if (result == LINK) ok = switch_menu(f, menu, m, w, h);
    else if (result == SECOND) ok = switch_menu(f, &menus[1], 1, w, h);
    sys_go_on = 1;
    con_error = 1;
    return ok;
}
