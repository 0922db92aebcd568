// The single-row angular contact ball bearings.
#include "partprog/bearings/gen_angular_contact.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"
#include "partprog/shared/brg_row.h"

#include <cmath>

// Reads one ball row's dimensions, has brg_angular_row_sizes complete them and, by part_mode,
// either draws the section view or builds the solid. The model sets the classes in the order 8, 1,
// 4: envelope, body, then rings and balls. It returns 0 on each path, also when the sizes are
// refused.
int angular_contact_generate(const AngularContactEnvelope* env)
{
    // d, D, B, r, a (the mark on the axis), the two mark diameters.
    BrgAngularRow s = {};
    s.d = part_dim(0);
    s.D = part_dim(1);
    s.B1 = part_dim(2);
    s.r = part_dim(3);
    s.a = part_dim(4);
    s.M1 = part_dim(5);
    s.M2 = part_dim(6);
    if (!brg_angular_row_sizes(&s)) return 0;

    if (part_mode == 0) {
        BrgNormalRow row = {};
        if (!brg_normal_row_build(&s, part_sel_char(0), &row)) return 0;
        set_pen(7, 1, 1);
        brg_normal_row_draw(&row, true, BRG_ROW_AS_IS);
        return 0;
    }

    const double B = s.B1, D = s.D, d = s.d;
    const double r0 = part_dim(16);
    // Stands after the view's return, so a non-finite radius stops the model before its first
    // solid but leaves the view alone.
    if (env->split && !std::isfinite(r0)) return 0;
    int32_t n = 0;
    double step = 0;
    brg_element_count(s.Dpw, s.Dw, 25, &n, &step);

    set_solid_class(8);
    if (env->split)
        brg_envelope_split(B, D, r0, s.M1, s.M2);
    else
        brg_envelope_plain_lines_first(B, D, s.r);

    set_solid_class(1);
    brg_revolve(brg_angular_row_body(&s));

    set_solid_class(4);
    int inner = 0, outer = 0;
    brg_angular_row_rings(&s, &inner, &outer);
    int ball = contour_begin();
    brg_carc(0, 0, s.Dw / 2, 0, 180);
    contour_end();
    brg_revolve(inner);
    brg_revolve(outer);
    // The balls' centres lie at radius (D + d) / 4, 19.25 for d 25 and D 52.
    for (int i = 1; i <= n; i++)
        solid_place(brg_revolve(ball), 0, 0, 0, B / 2, cos(i * step) * (D + d) / 4, sin(i * step) * (D + d) / 4);
    return 0;
}
