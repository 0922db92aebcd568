// The colour table of 39 slots, the 256 cells of the program's colormap
// built from it, the shading ramps of the pen colours, the role variables,
// and the colour files "rgb.con", "palette.con" and "cblocks.con".
//
// Owns pal_colours, fills the cell tables of model2d/pal_cells.h,
// the derived byte tables and the role variables.  Promises: after every
// pal_setup_colours each slot 0..38 maps to its fixed cell, every cell holds
// the colour of the layout, and pal_pixel_of_cell is the identity; values are
// always 0..63.  A failed write of a colour file is reported on the error log
// with its path and never undoes the colours in memory.
#pragma once
#include <cstdint>

#include "core/sys_defaults.h"   // pal_part_colours
#include "model2d/pal_cells.h"

struct XColormapRec;

struct PaletteEntry {
    int32_t red, green, blue;
};

enum {
    PAL_SLOTS = 39,
    PAL_FILE_SLOTS = 38,       // colour lines of rgb.con: slot 21 is never stored
    PAL_CELLS = 256,
    PAL_RECORD_COLOURS = 150,  // int32 colours of a PaletteRecord
    PAL_NAME_SIZE = 160,
    PAL_MAX_PALETTES = 512,
};

struct PaletteRecord {
    int32_t colours[PAL_RECORD_COLOURS];   // slots 0..38 as red, green, blue
    char name[PAL_NAME_SIZE];
};

extern PaletteEntry pal_colours[PAL_SLOTS];
extern int pal_colour_count;
extern XColormapRec* pal_colormap;
extern XColormapRec* pal_second_colormap;   // the screen's colormap beside the own one
extern int32_t pal_first_shared_cell;       // cells from here go to the second colormap too
extern uint8_t pal_colour_mode;          // 1 shared cells, 2 own colormap
extern int32_t pal_cells_in_use;
extern int32_t pal_system_cell_count;
extern int32_t pal_display_depth;
extern int32_t pal_palette_mode;         // 0..2, from windows.con
extern uint8_t pal_direct_cells;         // pal_set_cell writes cells directly
extern int32_t pal_shade_cells[320];
extern int32_t pal_shade_mid_cell[10];
extern uint8_t pal_shade_rgb[2048];
extern uint8_t pal_colour_rgb[256];
extern const int pal_palette_record_size;  // 760
// Cell colours as the last set-up computed them (0..63 each).
extern PaletteEntry pal_cell_colours[PAL_CELLS];

// Role variables: the slot each role is drawn in.
extern uint16_t pal_xor_colour, scr_grid_colour, pal_panel_colour, pal_text_b_colour;
extern uint16_t pal_panel_text_colour, pal_xor_mark_colour, pal_menu_text_colour;
extern uint16_t pal_bevel_colour_a, pal_bevel_colour_b, pal_cursor_colour;
extern uint16_t pal_help_colour_a, pal_help_colour_b, pal_help_colour_c;
extern uint16_t pal_axis_colour_a, pal_axis_colour_b, pal_axis_colour_c;
extern uint16_t pal_3d_colour_a, pal_3d_colour_b;

// The colour set-up: first 1 at the start of the user interface (makes the
// colormap), 0 after a colour change.  Fatal on a screen below 8 bits (2833)
// and without enough cells (2836).
void pal_setup_colours(int first);
// The colour-slot roles the start-up files begin with, before the colours
// are set up.
void pal_set_start_roles();
void pal_default_colours(PaletteEntry* table);
// Reads "rgb.con" into table: 1 read (slots 30..38 copied from 1..9 when the
// file ends after slot 29), 0 missing or too short (table untouched).
int pal_read_rgb_con(const char* path, PaletteEntry* table);
// Writes table as "rgb.con" in the user configuration directory; 1 written,
// 0 failed (reported with the path on the error log).
int pal_write_rgb_con(const PaletteEntry* table);
// Puts every slot of table into its cell.
void pal_show_table(const PaletteEntry* table);
// Commits table: pal_colours, rgb.con, rebuild of the screen.
void pal_commit_table(const PaletteEntry* table);
// Stored palettes: the list (allocated) and its count, or -1.
int pal_read_palettes(PaletteRecord** list, int* count);
int pal_write_palettes(const PaletteRecord* list, int count);
int pal_write_cblocks();
