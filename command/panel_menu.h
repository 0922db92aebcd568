// Graphic panels: a picture drawing shown in a dialog and divided into a
// grid of cells, each naming a part library file, a symbol of a symbol
// library, a block file or another panel.  "@name" typed as a command opens
// panel name; a click on a cell leaves its file as the file preset that the
// insertion command then uses instead of asking; a cell of another panel
// opens that panel in the same dialog.  Panel choices are recorded in and
// played from macros ("Glib" records).
//
// Owns the region table, the grid, the panel dialog while it is open and
// the file preset.  The users of a preset (the part library, the symbol
// insertion, the block insertion) are reached through panel_host; a null
// member does nothing.
#pragma once
#include <cstdint>

enum { PANEL_NAME_MAX = 43, PANEL_GRID_MAX = 256, PANEL_NUMBER_MAX = 16384 };
enum { PANEL_PART = 0, PANEL_SYMBOL = 1, PANEL_BLOCK = 2, PANEL_LINK = 3 };

struct PanelRegion {
    int column, row, kind, number;
    char name[PANEL_NAME_MAX + 1];
};

extern PanelRegion* cmd_panel_regions;
extern int cmd_panel_region_count;
extern int cmd_panel_cols, cmd_panel_rows;
extern char cmd_panel_picture[260];
// Set while the panel dialog shows its picture: the drawing preview then
// measures the picture's lines and leaves in cmd_panel_factor how much more
// than them the picture box shows across and up (1, 1 until a picture was
// drawn), which the click on a cell is scaled by.
extern uint8_t cmd_panel_active;
extern double cmd_panel_factor[2];

extern uint8_t file_preset_active;
extern int file_preset_kind;
extern char file_preset_name[180];   // a whole path (the symbol commands preset one)
extern int file_preset_value;

struct PanelHost {
    void (*run_part)();            // the part library with the preset file
    void (*choose_symbol_library)();
    void (*insert_symbol)();
    void (*insert_block)(int mode);
    // The drawing area's size in pixels, for the picture box (80 % of it).
    void (*area_size)(int* width, int* height);
    // The messages of a panel that cannot be loaded; null shows a box.
    void (*message)(const char* text);
};
extern PanelHost panel_host;

// 1 when a panel was loaded (the command text is then kept for repetition).
int cmd_run_panel(const char* name);
// 1 loaded (sys_go_on set); 0 after its message.
int cmd_load_panel(const char* name);
void cmd_panel_free();
// Shows the panel and waits for a click (mode 0).
void cmd_panel_text(int mode);
// A click at (x, y) pixels in the picture box of w x h (y from the top):
// 0 with the preset made when a region is there, 1 otherwise.
int cmd_panel_cell(int x, int y, int w, int h, double fx, double fy);
// The column and row (from the top) of a click x, y (y from the bottom) in
// a box of w x h whose picture shows fx, fy times the picture's size.
void cmd_panel_scale(int w, int h, int x, int y, int cols, int rows, double fx, double fy, int* column, int* row);
