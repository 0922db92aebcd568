// Walks over the entity list: each iterator returns the next entity on
// every call (1, the node through the in/out pointer) and 0 when the walk is
// over.  A caller passes on every call an owner id unique to its call site;
// the first call of a walk stores it, the call that returns 0 clears it.
//
// Owns ent_iter_state and the selection settings that sctmp and srd read.
// Promises:
//  - another call site continuing an unfinished walk of the same iterator
//    ends the program with the iterator's text (" - getb4 <stored> <caller>")
//    through sys_fatal_exit, kind 1; different iterators may nest;
//  - sctmp, sctmp_all, getbas, getb1, getb3, getb4, getb44, getb5 and getb6
//    move their cursor before they return, so the node returned may be
//    deleted; srd and getb2 move only at the next call;
//  - ent_iter_reset_all (the per-command reset) forgets every walk.
#pragma once
#include <cstdint>

struct EntityNode;

struct EntIterSlot {
    int32_t owner;        // 0: no walk under way
    EntityNode* cursor;
    int32_t remaining;
    uint8_t started;
    uint8_t last;
};

struct EntIterState {
    EntIterSlot sctmp, sctmp_all, srd, getbas, getb1, getb2, getb3, getb4, getb44, getb5, getb6;
};
extern EntIterState ent_iter_state;

// Selection settings, set by a command before it asks for a selection.
extern uint8_t ent_sel_members;   // sctmp returns the members of selected blocks and groups
extern int32_t ent_sel_scope;     // 0x400: window selection takes members instead of heads
extern int32_t ent_sel_kinds;     // kind filter of srd's filter mode 2
extern uint8_t ent_sel_hidden;    // hidden entities may be taken
extern int32_t inp_region_mode;   // window mode: 1 inside, 2 inside or crossing, 3 outside or crossing, 4 outside

int sctmp(int unselect, EntityNode** out, int owner);
int sctmp_all(int unselect, EntityNode** out, int owner);
// rect: xmin, ymin, xmax, ymax (world).
int srd(int heads, int filter_mode, const double* rect, EntityNode** out, int owner);
int getbas(int link_id, EntityNode** out, int owner);
int getb1(int heads, EntityNode** out, int owner);
int getb2(int direction, EntityNode** out, int owner);   // 0 oldest first, 1 newest first, -1 reset
int getb3(int head_flag, EntityNode** node, int owner);
int getb4(int head_flag, EntityNode** node, int owner);
int getb44(EntityNode** node, int owner);
int getb5(EntityNode** node, EntityNode* stop, int owner);
int getb6(EntityNode** node, EntityNode* stop, int owner);

// Forgets every walk under way and clears ent_walk_active.
void ent_iter_reset_all();
