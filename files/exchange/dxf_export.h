// DXF export of the 2D drawing: an ASCII DXF file (format AC1009) of the
// whole drawing or of the selected entities, for other CAD programs.
//
// The file is the three templates of the library directory ("dxfout0.txt",
// "dxfout1.txt", "dxfout2.txt") with the drawing's HEADER variables, its
// layers (one for each level), a block definition for every entity DXF has
// no direct form for (symbols, arrow lines, hatches, dimensions, blocks,
// anonymous blocks and groups) and the ENTITIES section.
//
// Owns the export run and its work tables (colour and line type maps, the
// character map of texts from "dxfout0.dat" or built in, the layer name of
// every level), which exist only while dxf_export runs.  Promises: the
// output takes the place of the file of that name only when all of it was
// written (the safe replacement of the drawing files), so a failure keeps
// the previous file; the drawing, its name and its modified state stay as
// they are; no value is cut (long texts and values are written whole).
#pragma once
#include <cstdint>

struct EntityRecord;
struct EntityNode;

// Exports to the file named by drw_file_name.  Mode 0 the whole drawing,
// mode 1 the selected entities, each moved by (dx, dy) (the negated base
// point of a selection save).  1 written; 0 when the file cannot be created
// (message 2617), a template is missing (message 4349 with the path tried)
// or a write failed (message 1450); the previous file is kept then.
int dxf_export(int mode, double dx, double dy);

// The batch conversion: reads the drawing file source into a fresh drawing
// slot, exports it to target and returns to the drawing that was current.
// 1 when the source was read, 0 when it cannot be read or no slot is free.
int dxf_export_file(const char* source, const char* target);

// The file from its start to the first entry of the BLOCKS section: 1, or 0
// when a template is missing (the message is shown).  Only inside
// dxf_export.
int dxf_write_header_tables();
// The BLOCKS entries and the ENTITIES section's entities (mode, dx, dy as
// dxf_export).  Only inside dxf_export.
void dxf_write_blocks(int mode, double dx, double dy);
void dxf_write_entities(int mode, double dx, double dy);

// The mappings of one export (usable while dxf_export runs).  Colour codes
// 1..9 map to the DXF colours 7, 1, 3, 5, 4, 6, 2, 1, 5; 32 is 0 (by block),
// 64 is 256 (by layer), any other 7.  Line types 1..7 are CONTINUOUS, DOT,
// CENTER, DASHED, HIDDEN, PHANTOM, DASHDOT; 32 BYBLOCK, 64 BYLAYER, any
// other CONTINUOUS.
int dxf_colour(int colour);
const char* dxf_ltype_name(int line_type);

// The layer name of a level (the level table's entry of that number, entry
// 0 when none has it) into name (at least DXF_LAYER_NAME bytes), and
// whether colour and line type differ from the level's.
enum { DXF_LAYER_NAME = 40 };
void dxf_level_attrs(int level, char* name, uint8_t* colour_differs, uint8_t* ltype_differs, int colour,
                     int line_type);
// The layer name of a level; valid until the export ends.
const char* dxf_level_name(int level);

// Name cleaning, in place.  Layers: display code page, upper case, every
// character but 'A'..'Z' and '0'..'9' becomes '_'.  Blocks: 'a'..'z',
// 'A'..'Z', '0'..'9', '_' and '-' stay, '/' becomes '-', ';' before a
// blank or '_' becomes "--", every other character '_'.
void dxf_layer_name_clean(char* name);
void dxf_block_name_clean(char* name);

// A text for a TEXT entity: '%' becomes "%%%", 237 "%%c", 241 "%%p", 248
// "%%d", every other byte its entry in the character map.  out holds
// 3 * strlen(src) + 1 bytes.
void dxf_text_encode(const char* src, char* out);
// The same for a text in font (its number in the font list), at most room
// characters and never cut inside an escape: a font of block letters
// writes its small letters as the capitals it draws, and the Cyrillic font
// its letters as "\\U+0410" escapes, so that other readers show the letters
// drawn.  out holds 7 * strlen(src) + 1 bytes.
void dxf_text_encode_font(const char* src, int font, int room, char* out);
// The name of the text style of font, "" for STANDARD.
const char* dxf_text_style(int font);
