// What the binary and the text drawing files share inside this folder.
#pragma once
#include <cstdint>

#include "core/util_entity.h"

struct EntityNode;

// Writing: the file's record of a node (head, integers, reals, links and,
// with_text, the text; only what is filled is written); 1 when the node's
// counts fit a chunk.
void dwb_take_record(EntityRecord* rec, const EntityNode* node, int with_text);
int dwb_counts_fit(const EntityNode* node);
// The safe file of a writer: 1 open; 0 with message 2617 (or 1450 when a
// file of that name exists).  The end clears the group marks, divides the
// paper lengths again and replaces the file: 1, or 0 with message 1450.
struct FileSafe;
int dwb_begin_write(FileSafe* out, const char* name);
int dwb_end_write(FileSafe* out, int ok, const char* name);
// The construction-line counts into the header (clamped to their
// rooms) and list k in file order (vertical, horizontal, two inclined).
void dwb_cons_counts_to_header();
const double* dwb_cons_list(int k);

// One entity chunk (head, integers, text, reals packed, links) through the
// block buffer.
void dwb_write_chunk(int fd, EntityRecord* rec);
// One entity in text form: the head line, the integers 8 to a line, the
// text bytes (a NUL as a line end), the reals 5 to a line, the links
// links_per_line to a line.
void dwa_write_record(const EntityRecord* rec, int links_per_line);
// The records of a whole-drawing write, oldest first, each filtered
// (file_entity_filter); the groups they name are marked (1 when any are).
// The walk stops once a write has failed.
int dwb_walk_drawing(void (*visit)(EntityRecord* rec, void* ctx), void* ctx);
// The records of a selection write: the selected entities in the order of
// the selection walk, a block or group head through its members from the
// last back and then the head; each filtered (file_entity_filter), its
// flags cut to the bits 0x8ff and moved by (dx, dy).  The groups the
// records name are marked; 1 when any are.  Once a write has failed the
// walk goes on without visiting.
int dwb_walk_selection(double dx, double dy, void (*visit)(EntityRecord* rec, void* ctx), void* ctx);

// Reading.
// The construction lists of the header's counts become the drawing's.
void dwb_take_cons(double* const lists[4]);
// n level records (name, colour, line type, number), or level "0" when n < 1.
void dwb_take_levels_begin();
void dwb_take_level(const char* name, int16_t colour, int16_t line_type, int16_t number);
void dwb_take_levels_end(int n);
// The 76 view values: zoom request, memories, spare values, state block;
// derives the zoom rectangle, the canvas and the mapping.
void dwb_take_view(const double* v);
// A free attribute (type word exactly 13) that has lost its links: no set
// of entities carries it any more, and it is not stored.  An attribute of a
// block carries the member bits and no links of its own.
inline int dwb_orphan_attribute(const EntityRecord* rec)
{
    return rec->type == ENT_ATTRIBUTE && rec->n_links == 0;
}
// The rules every read entity passes; 1 when it is to be stored.
// hidden is set when the entity is drawn only with its block.
int dwb_entity_rules(EntityRecord* rec, int mode, int* hidden);
// Header and value defaults after reading, the unit settings and the
// dimension layout (second default -0.166 for binary, -0.1666 for text).
void dwb_read_defaults(double layout_second);
// 1 when Esc was pressed (looked at on every 16th call, chunks counting
// them) while no macro plays or records.
int dwb_poll_esc(int64_t* chunks);
// The drawing area before the entities come: caches reset and the area
// cleared, messages 1792 and 1786 (the latter, unless always_esc_notice,
// only while no macro plays or records).  1 when the 2D view is shown: the
// entities read then record their pixel caches without drawing, and
// dwb_screen_done draws the view from them in one redraw (grid and
// construction lines with it), the same picture as every later redraw.
int dwb_prepare_screen(int always_esc_notice);
// The end of the entities: with shown 1 the view drawn from the caches
// (show 0, for a read broken off, only ends the recording).
void dwb_screen_done(int shown, int show);
// The end of a read: an interrupted read empties the drawing (message
// 1787); one stopped at damage loses its newest entity, is renamed and told
// (messages 1720 and 1721); dissolved blocks are told (3833).  Quiet: no
// message and nothing removed.  0 for an interrupted or damaged read, else 1.
int dwb_read_outcome(const char* name, int interrupted, int bad, int or_result, int quiet);
