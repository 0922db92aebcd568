// sys_fatal_exit: the end of the program on an unrecoverable error.
#include "core/sys_start.h"
#include "ui/xlayer/win_boxes.h"

#include <cstdlib>

void sys_fatal_exit(const char* text, int kind)
{
    int k = kind & 0xff;
    if (k <= 3) {
        fprintf(stderr, "%s\n\n", text);
        fflush(stderr);
        win_fatal_box(text);
    }
    fprintf(stderr, "%s\n\n", text);
    fflush(stderr);
    exit(k);
}
