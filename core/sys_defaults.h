// Start-up defaults and the small start-up configuration files: the values
// every module starts with, set once before the message catalogue and the
// user interface are loaded, and the code-page tables of "textcode.con".
//
// Owns the tables below (filled from their ".con" files, or built in when a
// file is missing).  Promises: every table holds a value in its range after
// sys_set_defaults; no file here produces a message; the code-page tables
// are filled (cp_output_active 1) before the catalogue is loaded.
#pragma once
#include <cstdint>

struct PenValue {        // one pen of the raster printer drivers
    int16_t value;
    double real;
};
struct PenWidth {        // one plotter pen and its width
    int32_t pen;
    double width;
};
struct AttrAlias {       // a part attribute and the name it is handed on as
    char name[160];
    char replacement[160];
};

extern int32_t pal_shaded_colours[4];     // "shades.con"
extern int16_t pal_part_colours[9];       // "cblocks.con": the colour pen k of a standard part becomes
extern int32_t pal_shade_map[10];
extern int16_t plot_pen_speeds[8];        // "vplt.con"
extern int16_t plot_colour_pens[9];       // "cplt.con"
extern PenValue prn_matrix_pen_table[9];  // "lwprn.con"
extern PenValue prn_laser_pen_table[9];   // "llprn.con"
extern PenWidth plot_pen_widths[10];      // "wpen.con"
extern int font_large_height, font_large_width, font_large_weight, font_large_spare;  // "wfontdef.con"
extern int font_small_height, font_small_width, font_small_weight, font_small_spare;
extern AttrAlias* part_attr_aliases;      // "aliasatt.con"
extern int32_t part_attr_alias_count;
extern uint8_t evt_button_table[3];       // mouse buttons, replaced by "system.con"
extern int evt_button_count;
extern double scr_fixed_sin[51], scr_fixed_cos[51];   // k * 7.2 degrees

// Set by the program, run by con_load_startup_files: the colour-slot roles
// the start-up begins with (the colour set-up replaces them) and the
// reading of the web-browser settings at its end.  None: skipped.
extern void (*con_start_roles_hook)();
extern void (*con_read_browser_hook)();

// The start-up defaults and files (start-up step 12).
void sys_set_defaults();
// The start-up files alone, in their order ("system.con" first).
void con_load_startup_files();
// Fills the code-page tables from "textcode.con", or from the built-in
// pairs when it does not open.
void con_read_textcode();
// The font list of "fonts.con" into names (8 names of up to 12 characters),
// the built-in list when the file is missing.
void con_read_font_list(char (*names)[13]);
// The shipped font list, which stands where there is no "fonts.con".
void con_default_font_list(char (*names)[13]);
// The stroke-font table that "fonts.con" fills at start-up (the program
// points it at the display's table; none: the list is not read).
extern char (*con_font_table)[13];
// The part colours of "cblocks.con" into colours[9] (1 to 9 when missing).
void con_read_part_colours(int16_t* colours);
