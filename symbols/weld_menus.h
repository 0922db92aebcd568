// The two picture menus of the welding symbol dialog: pictures divided into
// grids of cells, and index files (".glm") that say what a click on each
// cell does: choose a weld symbol for the side being edited (and switch the
// second menu to the supplementary symbols that fit it), choose a
// supplementary symbol, clear the side's symbols, or switch the menu to
// another index.
//
// Index file: a first line "picture;columns;rows", then lines
// "column;row;key;..." with the keys "L;index", "N" and
// "S;library;number[;index of the second menu]".  Names read are cut to
// their fields; an index of no columns or rows names no cell.
#pragma once
#include "symbols/weld_state.h"
#include "ui/dlg.h"

enum { WELD_MENU_NAME = 120 };

struct WeldMenu {
    char index[WELD_MENU_NAME];     // the index file, in the picture-menu directory
    char picture[WELD_MENU_NAME];   // its picture
    int columns, rows;
    int item;                       // the picture item of the dialog
};

// Both menus at their start: "weld1.glm" / "weld1.dwb" and "welda11.glm" /
// "welda11.dwb".
void weld_menus_start(WeldMenu menus[2]);
// The path of a file of the picture-menu directory.
void weld_menu_path(const char* name, char* out, size_t size);
// A click at (x, y) pixels into picture m (0 or 1) of the box w x h, for
// side (0 or 1).  0 when the dialog must close (the reason was shown).
int weld_menu_click(DialogForm** f, WeldMenu menus[2], int m, int x, int y, int w, int h, int side,
                    WeldSymbolState* s);
// The cell a click names: column and row from 1; 0 when the index has no
// columns or rows.
void weld_menu_cell(int x, int y, int w, int h, int columns, int rows, int* column, int* row);
