// Entity display by type: the drawing switches that turn a stored entity
// (ent_draw_node) or a work copy (ent_draw_record) into output calls, and
// the redraws around them (which entities, which pen, whether their pixel
// caches are recorded).  All output goes through the routing of
// scr_output.h, so the same switches draw on the screen, record caches,
// measure extents, probe for window selection, plot and print.
//
// Keeps no state between calls.  Promises: the switches read no integer,
// text byte or real beyond the entity's own counts (element lists that run
// past them end there); a hidden entity is drawn only while output is off
// (measuring); a visible entity is one whose box meets view_canvas (strict),
// so a box not yet computed is never visible.
#pragma once
#include <cstdint>

struct EntityNode;
struct EntityRecord;
struct ScrJob;

extern uint8_t ent_select_mode;   // 1: ent_select_toggle selects, 0 unselects

void ent_draw_node(EntityNode* node, int set_pen);
void ent_draw_record(const EntityRecord* e);
// The pen ent_draw_record draws a record in (colour and line type).
void ent_set_record_pen(const EntityRecord* e);
int ent_visible(const EntityNode* node);
void ent_draw_visible(EntityNode* node);
void ent_draw_cache(EntityNode* node);
void ent_redraw(EntityNode* node);
void ent_redraw_all();
void ent_repaint_cached(EntityNode* node, int m);
int ent_select_toggle(int repaint, EntityNode* node, int tag);   // 1 selected, -1 unselected, 0 unchanged
void ent_head_set_attr(EntityRecord* e);
// Recording of a drawing read on the band workers (scr_cache_defer_begin):
// whether a job can record the record's cache once it is stored (a plain
// line, arc, hatch or text, whose font is made ready here); the node's
// cache and box on a job (the base of its cache in the job's words, -1
// when the job could not draw it); and the same on the main thread, as
// ent_add would have drawn the record.
int ent_job_takes(const EntityRecord* e);
int32_t ent_job_record(ScrJob* job, const EntityNode* node);
void ent_draw_deferred(EntityNode* node);
