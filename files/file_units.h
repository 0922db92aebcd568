// The drawing's unit as the commands that work in millimetres only see it.
#pragma once

// When the current drawing is in inches, tells the user (message 6454, in a
// box) that the command works in millimetres and returns 1; the input flags
// and the reader's error flag are as they were before the box.  0 for a
// drawing in millimetres, with nothing shown.  The caller goes on either way.
int file_require_metric();
