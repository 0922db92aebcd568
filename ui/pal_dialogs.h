// The colour dialogs: the colour settings dialog (command 116) with its
// sub-dialogs for the icon colours, the colour cells and the part colours,
// the stored palettes (choose, store, delete) and command 415, which applies
// a stored palette.
//
// Promises: a dialog left with Cancel changes neither pal_colours nor a
// colour file (a previewed cell keeps its colour until the next colour
// set-up); OK and the default colours commit the table, which writes
// "rgb.con", rebuilds the screen and ends the running command.
#pragma once

struct PaletteEntry;

void pal_colour_dialog();
void pal_apply_palette_cmd();
// -1 when no stored palette can be read (no dialog shown); else 0, with the
// chosen palette's colours in table when one was chosen.
int pal_choose_palette(PaletteEntry* table);
void pal_save_palette(const PaletteEntry* table);
void pal_icon_colour_dialog(PaletteEntry* table, int* coloured_icons);
void pal_show_cells();
void pal_part_colour_dialog();
