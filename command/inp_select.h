// Selection and picking: editing commands build a selection of entities
// with inp_select_entities, or take one entity with inp_pick_entity.  A
// click or the blank takes the entity under the cursor, letters take an
// entity of one kind, windows everything a mode takes inside a rectangle,
// digits a selection group; X switches between adding and removing and the
// step-back key undoes the last pass.
//
// Owns the selection options and state below (the command sets the options,
// the input clears them on exit).  Promises: the selection lives in the
// entity list (ENT_SELECTED, counted by ent_selected_count) and outlasts the
// input; Esc leaves nothing selected; every entity taken in a pass carries
// the pass's number, so a step back deselects exactly that pass.
#pragma once
#include <cstdint>

struct EntityNode;

extern int inp_sel_options;       // 1 groups give nothing, 2 query, 4 message 2476 next, 8 attributes, 0x20 no one-segment lines
// 1 while the selection closes the block or group open for editing: a click
// or the blank then toggles its entities and others as in any selection
// (otherwise, while one is open, the entity clicked is only redrawn).
extern int inp_sel_closing_open;
// A click on nothing: 1..4 a window mode, 5 the mode by drag direction; 0
// leaves it to sel_window_preset (0 there too: message 256).
extern int inp_sel_click_window;
extern uint8_t inp_sel_contour_draw;
extern uint8_t inp_sel_adding;
extern int inp_sel_step;
extern double inp_sel_last_window[4];
// A click on a corner sector (inp_sector_mode) takes both entities: the
// result is the second, the first is here with its segment (1 for an arc);
// inp_sector_node is null after any other pick.
extern double inp_sector_segment[4];
extern int inp_sector_segment_index;
extern EntityNode* inp_sector_node;
// The contour option of the selection (E stepwise: variant 1, F the whole
// contour: variant 0), offered while ent_sel_kinds carries 0x8000; it
// selects the contour's pieces with the tag.  Null: the letters beep.
extern void (*inp_sel_contour_hook)(int tag, int variant);
// The drawing among the selecting (the first switch key while
// inp_sel_contour_draw is set): 1 lines, 2 an arc by centre, 3 an arc by
// three points.  Null: the switch key runs as any hot key.
extern void (*inp_sel_draw_hook)(int choice);

// 1 when the node is drawn with a valid cache and passes the kind filter.
int inp_kind_filter_ok(const EntityNode* node, int32_t filter);
// Takes the node's associative group: the group number, or -1.
int inp_pick_assoc_group(EntityNode* node, int step);
// Deselects and repaints the entities tagged with the step; their count.
int inp_sel_undo_pass(int step);

void inp_prompt_select(const char* prompt);
void inp_prompt_pick(const char* prompt);
// -1 when nothing is selected at the end, else the last associative group
// taken (or -1); sys_go_on 0 when the command is to stop.
int inp_select_entities(const char* prompt);
// result: 0 nothing, 1 an entity (in *entity, its point in x, y), 2 a window
// (in rect).
void inp_pick_entity(const char* prompt, int preview_kind, uint8_t* prompt_flag, int* result, double* rect,
                     double* x, double* y, EntityNode** entity);
