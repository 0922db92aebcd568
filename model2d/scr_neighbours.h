// Settings and tables of other subsystems that the 2D output reads.  Until
// their owners define them, scr_neighbours.cpp holds stand-in definitions
// with the start-up values, so that the display pipeline links and runs on
// its own; a stand-in is removed when its owner's module defines the name.
#pragma once
#include <cstdint>

#include "model2d/dim_style.h"

#include "model2d/blk_store.h"   // blk_compute_bbox for the store and the views

extern uint8_t sys_settings[];         // byte 18: arc display bits 0x1, 0x2
extern int32_t sys_patch_flags;        // 0x8: solid lines drawn one by one
extern uint8_t asoc_param_mode;        // parameter-group mode (model2d/asoc_params.h): hidden dimensions are drawn


enum { SYS_SET_ARC_DISPLAY = 18, ARC_NEVER_NATIVE = 0x1, ARC_NATIVE_15DEG = 0x2, PATCH_DIRECT_LINES = 0x8 };
