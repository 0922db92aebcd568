// The recipe of the turned pins.
#include "partprog/smallparts/spt_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

int spt_turned_pin(const SptTurnedPin* pin)
{
    if (part_mode == 1) {
        for (int i = 0; i < pin->n_classes; i++) {
            set_solid_class(pin->classes[i]);
            int c = contour_begin();
            double r = pin->r, L = pin->L;
            if (pin->cylinder && pin->classes[i] == 8) {
                // Cone points of 60° to the axis at both ends.
                double tip = r / tan(FST_PI / 3);
                fst_cpoly({-tip, 0, 0, r, L, r, L + tip, 0});
            } else if (pin->cylinder && pin->classes[i] == 1) {
                fst_cpoly({0, 0, 0, r, L, r, L, 0});
            } else {
                pin->contour(pin->classes[i]);
            }
            contour_end();
            fst_revolve(c);
        }
        return 0;
    }
    set_pen(7, 1, 1);
    out_point(0, 0);
    char code = part_sel_char(0);
    if (code == '0')
        pin->side_view();
    else if (code == '1' || pin->end_view_any_code)
        pin->end_view();
    return 0;
}
