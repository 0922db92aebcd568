// The dragged transforms: an image of the selection follows the pointer and
// every confirmation (Enter) places a transformed set, replacing the
// selected entities or adding copies beside them.  Command 55 moves,
// 57 rotates, 59 scales and 60 moves and rotates in one step.  Each
// placement is one undo step (command 60: one step an entity).
#pragma once

void ed_move();          // 55
void ed_rotate();        // 57
void ed_scale();         // 59
void ed_move_rotate();   // 60
