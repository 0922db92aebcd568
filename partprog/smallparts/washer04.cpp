// washer04: square taper washer.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

// Models a square plate with a round hole, its top flat and its underside sloping from thickness
// h2 at x = -a / 2 to h1 at x = a / 2. The body fills these shared variables first, because the
// helpers read them instead of taking arguments. It then builds the solids or puts the helpers
// together into one of four views.
static double d, a, h1, h2, dc, k, hm;

// Thickness of the plate at abscissa x.
static double thickness(double x)
{
    // With a = 40, h1 = 6 and h2 = 4 the slope k is 0.05, so x = -20 gives 4, x = 10 gives 5.5 and
    // x = 20 gives 6.
    return k * (a / 2 + x) + h2;
}

static void outline()
{
    fst_poly({-a / 2, hm, a / 2, hm, a / 2, hm - h1, -a / 2, hm - h2, -a / 2, hm});
}

static void bore_lines()
{
    fst_poly({-d / 2, hm, -d / 2, hm - thickness(-d / 2)});
    fst_poly({d / 2, hm, d / 2, hm - thickness(d / 2)});
}

static void section_hatch()
{
    set_hatch_spacing(h1);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    fst_poly({-a / 2, hm, -d / 2, hm, -d / 2, hm - thickness(-d / 2), -a / 2, hm - h2, -a / 2, hm});
    fst_poly({a / 2, hm, d / 2, hm, d / 2, hm - thickness(d / 2), a / 2, hm - h1, a / 2, hm});
    hatch_end();
}

static void solids()
{
    set_solid_class(1);
    int c1 = fst_contour_poly({-a / 2, hm, a / 2, hm, a / 2, hm - h1, -a / 2, hm - h2, -a / 2, hm});
    int c2 = contour_begin();
    fst_carc(0, 0, d / 2, 0, 360);
    contour_end();
    // A core inside the hole cylinder: the plate is joined to it, then bored.
    int c3 = fst_contour_poly({0, 0, 0, d / 4, d / 4, d / 4, d / 4, 0});
    int plug = fst_revolve(c3);
    int plate = fst_extrude(c1, a);
    int hole = fst_extrude(c2, a);
    solid_place(plate, 0, 0, 0, 0, 0, -a / 2);
    solid_place(hole, 0, 0, -FST_HALF_PI, 0, -a / 2, 0);
    // Boring must come last, as it also removes the plug: for d = 12 no point of the plug is more
    // than 4.25 from the hole's axis, well within the radius 6.
    solid_combine(1, plug, plate);
    solid_combine(0, plate, hole);
}

int washer04_body()
{
    d = part_dim(0);
    a = part_dim(1);
    h1 = part_dim(2);
    h2 = part_dim(3);
    dc = part_dim(5);
    // A plate of no width has no slope; it is taken as flat.
    k = fst_div_or(h1 - h2, a, 0.0);
    // This equals thickness(0), which puts y = 0 on the underside at the hole's axis.
    hm = k * a / 2 + h2;
    if (part_mode == 1) {
        solids();
        return 0;
    }
    switch (part_sel_char(0)) {
    case '0':
        set_pen(7, 0, 1);
        outline();
        set_pen(1, 1, 4);
        bore_lines();
        break;
    case '1':
        set_pen(7, 0, 1);
        fst_circle(d / 2);
        fst_poly({a / 2, a / 2, a / 2, -a / 2, -a / 2, -a / 2, -a / 2, a / 2, a / 2, a / 2});
        break;
    case '2':
        set_pen(7, 0, 1);
        outline();
        bore_lines();
        section_hatch();
        break;
    case '3':
        set_pen(7, 0, 1);
        // Both halves stay open at dc / 2, so the faces between them are left undrawn.
        fst_poly({-dc / 2, hm, -a / 2, hm, -a / 2, hm - h2, -dc / 2, hm - thickness(-dc / 2)});
        fst_poly({dc / 2, hm, a / 2, hm, a / 2, hm - h1, dc / 2, hm - thickness(dc / 2)});
        bore_lines();
        section_hatch();
        break;
    default:
        break;
    }
    out_point(0, 0);
    out_point(0, hm);
    return 0;
}

PART_PROGRAM(washer04_body)
