// The 3D section of the binary drawing file: the model header with the id
// counters and the assembly state, the 3D view, the groups of solids, the
// eight stored views and every solid with what it owns that is not rebuilt
// from the rest (placement, profile, primitive values, group numbers,
// construction links, ids, rounding data, alternative part chains and
// attributes).  Meshes, projections and edge lists are rebuilt after reading.
//
// Promises: the writer writes only version 8; a section is checked whole
// (dwb_walk_3d) before a model is emptied for it, and a reader that meets
// damage all the same stops there without a crash; after every read the
// ids are renumbered (dense after loading, above those in use after
// merging) and the merged groups are bound to their result solids.
#pragma once
#include <cstdint>

struct DwbReader;
struct SolidGroup;
struct SolidRecord;

// The assembly-link operations the section calls; every member may be null.
struct Dwb3dLinkHost {
    void (*save_parts)();                                          // link_save_parts
    void (*reload_all)(int flags, const char* name, SolidGroup* group_stop);
    void (*reload_one)(DwbReader* r, int swap, SolidGroup* group_stop);
    void (*adopt_loaded)(SolidGroup* group_stop, const char* name);
    // A link group as read from the file name: its part drawing name is
    // checked as a typed one is.
    void (*name_read)(SolidGroup* group, const char* name);
};
extern Dwb3dLinkHost dwb_3d_link_host;

// Back to the values of a new model: no solid, no group, the model header 0,
// the identity view, no stored views.
void dwb_3d_reset();

// The end record's int32 at byte 120: what follows the section.  A part
// drawing's first section ends in 0 (saved as a drawing), DWB_END_NEW_PART
// (written new from an assembly's solid) or, once an assembly rewrote its
// part, DWB_END_REWRITTEN: the rewritten section follows; a rewritten
// section ends in 0, or DWB_END_TRAILING_BLOCK when a trailing block follows.
enum { DWB_END_REWRITTEN = 1, DWB_END_TRAILING_BLOCK = 2, DWB_END_NEW_PART = 255 };

// Writes the section at the block buffer's place.  selected_only 1 writes
// only the selected solids; backup keeps group_flags bit 0x8 and writes no
// linked part back; link_part writes only the groups marked for write-back
// and the solids of part definitions, its value going into the end record.
// Returns 0.
int dwb_write_3d(int fd, int selected_only, int backup, int link_part);

// Reads the section at r's place: merge 0 loads it into the emptied model,
// 1 merges it into the current one.  link_read 1: the part-file read of the
// assembly links (nothing marked, no message, no regeneration).  Load: 0, or
// 1024 when the 3D view is shown and a stored solid is hidden, -1 for a
// refused version (message 4901 unless link_read), -1 for damage (message
// 1720 unless link_read).  Merge: 0, or -1 when nothing was merged (-3 when
// link_read).  The caller closes the file.
int dwb_read_3d(const char* name, DwbReader* r, int merge, int link_read);

// Renumbers the groups newer than group_stop and the solids newer than
// solid_stop (null: all), new numbers from the bases + 1; progress 1 shows
// message 6665 while more than 500 solids are renumbered.
void dwb_renumber(SolidGroup* group_stop, SolidRecord* solid_stop, int32_t group_base, int32_t id_base,
                  int32_t combo_base, int progress);
// Binds merged groups to their result solids: mode 0 after loading (all
// groups), 1 after merging (the groups newer than group_stop are dropped
// with their result solids).
void dwb_merged_bind(int mode, SolidGroup* group_stop);

// Reads over the 2D part of an open drawing file (the magic not yet read)
// to its 3D section; has_3d 1 when one follows.  1 when the file is in
// inches, else 0; -1 when the 2D part is damaged.
int dwb_skip_2d_part(DwbReader* r, int* has_3d, int swap);
// Merges the 3D section of the drawing file name into the current model
// after checking the file whole: 0 merged; -1 nothing merged or refused
// (message 1720 or 4901 with the name for a damaged or unknown file).
int dwb_merge_file(const char* name, int link_read);
// Replaces the 3D model by that of the drawing file name; a file that cannot
// be read, is not a drawing or is damaged keeps the model and shows message
// 1720 with the name.  Returns 0.
int dwb_load_3d_only(const char* name);
