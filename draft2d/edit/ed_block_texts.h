// The head record of a block or group edited in place: its two texts
// (command 146) and a block's base point (command 133); and the mode menu
// that the lines input opens on the switch key.
#pragma once
#include <cstdint>

struct EntityNode;
struct EntityRecord;

// The first and second NUL-ended texts of the head's text array (each
// buffer at least 81 bytes; both always NUL-ended, at most 80 characters).
void ed_block_head_texts(const EntityRecord* head, char* first, char* second);
// Writes both texts into the head's text array (count: both lengths + 2).
void ed_block_set_texts(EntityRecord* head, const char* first, const char* second);

// A head whose members were stored anew deleted for good on its own (its
// undo copy was saved before).
void ed_block_drop_head(EntityNode* head);

void ed_edit_block_names();   // 146
void ed_block_base_point();   // 133

// mode gets 0 points as entered, 1 close the line, 2 perpendicular steps
// from the start angle (radians, in and out), 3 free points; choice 5 flips
// the separate-segments setting and gives 0.  sys_go_on 0 after Esc.
void ed_lines_mode_menu(uint8_t* mode, double* angle);
// The start angle offered for an incoming one (degrees): above 90 less 180.
double ed_lines_offered_angle(double deg);
