// Whole-file check of a binary drawing file, run before a drawing is
// emptied to read one: the file is read through once and every count, size
// and number is checked, so that a damaged file is refused while the
// current drawing is still there.
#pragma once
#include <cstdint>

enum DwbCheckResult {
    DWB_CHECK_OK = 0,
    DWB_CHECK_NOT_DRAWING = 1,   // no drawing magic (old format or another file); or not readable
    DWB_CHECK_DAMAGED = 2,       // header, values, construction lines, levels, view, end, group table or 3D section
    DWB_CHECK_ENTITY = 3,        // an entity chunk is bad: good_chunks entities before it are sound
    DWB_CHECK_FOREIGN_3D = 4,    // a 3D section of an unknown version or head
};

struct DwbCheck {
    int result;                  // DwbCheckResult
    int swap;                    // 1: written big-endian
    int64_t good_chunks;         // entity chunks before the bad one (DWB_CHECK_ENTITY)
    int16_t end_chunk[9];        // the end chunk (result OK)
    int version_3d;              // the 3D section's version word, 0 without one
};

// Limits of the check: construction lines as dwb_cons_max, level count up to
// 255, entity chunks 255 ints, 511 text bytes, 511 reals, 63 link values,
// group rows with non-negative counts and whole name records, the 3D
// section as dwb_walk_3d checks it; every real finite, the scale above 0, no
// byte left over (but the newer section behind the 3D section of a part
// drawing an assembly wrote back).  swap -1 finds the byte order
// from the magic; 0 or 1 is taken as given (the magic then is not checked).
int dwb_check_file(const char* name, int swap, DwbCheck* out);
