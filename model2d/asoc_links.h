// Associative links: the link tuples an entity carries at the end of its data
// block.  A tuple is four int16 values: kind (0 a link shared by an
// attribute text and the entities it describes, 1 membership in a parameter
// group), id, the value 2, and the member's item number (kind 1) or 0.  Link
// ids and group ids come from one counter of the drawing,
// drw_header[DRW_HDR_LAST_ID].
//
// Owns the tuple housekeeping (copy out, id offset on merging, keep only
// links, append, drop by id), the temporary marking that restricts picking
// to linked entities (asoc_mark, asoc_view_active) and the removal of
// orphaned attribute texts.  Promises: no entity ever gets 64 link values or
// more from here (the store refuses such a count); a link count stays a
// multiple of 4.
#pragma once
#include <cstdint>

struct EntityNode;
struct EntityRecord;

enum { DRW_HDR_LAST_ID = 5, ASOC_TUPLE = 4, ASOC_MAX_VALUES = 60 };
enum { ASOC_KIND_LINK = 0, ASOC_KIND_GROUP = 1 };

struct LinkTuple {
    int16_t kind, id, a, b;
};

extern int32_t asoc_max_id;       // the largest id met by asoc_links_offset
extern uint8_t asoc_view_active;  // picking is restricted to linked entities

// Copies the node's link count and values into the record (no node: the
// record's count becomes 0); the number of bytes copied.
int asoc_links_get(EntityRecord* e, const EntityNode* node);
// An entity of a merged drawing: asoc_max_id follows its ids, then every
// tuple id (links and group memberships alike) gets the id offset, the low
// 16 bits of the drawing's counter.
void asoc_links_offset(EntityRecord* e);
// Without keep_all only the kind-0 tuples remain, in their order.
void asoc_links_keep_geom(int keep_all, EntityRecord* e);
// Appends count values to the stored entity's links; nothing for block and
// group heads and members, nor when the entity would reach 64 values.
void asoc_links_append(int count, const int16_t* values, EntityNode* node);
// An attribute text is deleted at once (freed); any other entity loses
// every tuple with that id, in place.
void asoc_links_drop_id(int id, EntityNode* node);
// The binding a picked entity stands for: the group id of its first kind-1
// tuple, else the id of its first tuple; -1 without links.
int asoc_binding_id(const EntityNode* node);
// 1 when the node carries a tuple with that id.
int asoc_has_id(const EntityNode* node, int id);

// Marking: 1 hide the marked entities from picking, 0 show them before a
// redraw (the mark stays), 2 end, 3 end and repaint what was hidden.
void asoc_mark(int mode);
// Deletes every attribute text one of whose ids no other kind of entity
// carries.  Not an undo step.
void asoc_purge_orphans();
