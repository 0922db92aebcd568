// pin07: ball.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

// Draws a ball centred on the origin, as a half circle given to spt_revolved_twice in mode 1 and
// as a full circle in 2D. Code '0' is the hatched section, code '1' the outline alone.
static double d;

static void contour()
{
    fst_carc(0, 0, d / 2, 0, 180);
}

int pin07_body()
{
    d = part_dim(0);
    if (part_mode == 1) {
        spt_revolved_twice(contour);
        return 0;
    }
    set_hatch_spacing(d);
    char code = part_sel_char(0);
    if (code == '0') {
        set_pen(1, 0, 1);
        hatch_begin(45, hatch_spacing);
        fst_circle(d / 2);
        hatch_end();
    }
    if (code == '0' || code == '1') {
        set_pen(7, 0, 1);
        fst_circle(d / 2);
    }
    // Any other code still gets its centre marks, without a circle.
    spt_centre_marks(d);
    return 0;
}

PART_PROGRAM(pin07_body)
