// Retaining rings: one outline for the drawing and the contour, the
// extruded ring per class and the envelope.
#include "partprog/smallparts/spt_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

static int s_to_contour = 0;

void spt_ring_read(SptRingSizes* z)
{
    z->D0 = part_dim(0);
    z->s = part_dim(1);
    z->a = z->c = part_dim(2);
    z->b = part_dim(3);
    z->d = part_dim(4);
    z->m = part_dim(5);
    z->e = part_dim(6);
    z->dE = part_dim(7);
    z->dh = part_dim(8);
    z->R0 = z->D0 / 2;
    z->r = z->d / 2;
    if (part_mode == 1) return;
    part_set_dim(0, z->R0);
    part_set_dim(4, z->r);
}

void spt_ring_to_contour(int to_contour)
{
    s_to_contour = to_contour;
}

void spt_ring_poly_mx(std::initializer_list<double> xy)
{
    if (!s_to_contour) {
        fst_poly_mx(xy);
        return;
    }
    double p[32];
    int n = 0;
    for (double v : xy)
        if (n < 32) p[n++] = v;
    contour_polyline(n / 2, p);
    mirror_x(n / 2, p);
    contour_polyline(n / 2, p);
}

void spt_ring_arc(double cx, double cy, double r, double a1, double a2)
{
    if (s_to_contour)
        fst_carc(cx, cy, r, a1, a2);
    else
        fst_arc(cx, cy, r, a1, a2);
}

void spt_ring_solid(int cls, void (*outline)(int cls), double s)
{
    set_solid_class(cls);
    int c = contour_begin();
    spt_ring_to_contour(1);
    outline(cls);
    spt_ring_to_contour(0);
    contour_end();
    int ring = fst_extrude(c, s);
    solid_place(ring, 0, FST_HALF_PI, 0, 0, 0, 0);
    solid_swap_axes(ring, 'z', 'x');
}

void spt_ring_envelope(double m, double ra, double rb)
{
    set_solid_class(8);
    fst_revolve(fst_contour_poly({0, ra, 0, rb, m, rb, m, ra, 0, ra}));
}

void spt_ring_section_hatch(double r, std::initializer_list<double> upper)
{
    set_pen(1, 1, 1);
    double spacing = 0;
    hatch_spacing_for_size(r / 5, &spacing);
    hatch_begin(45, spacing);
    fst_poly(upper);
    hatch_end();
    set_pen(7, 1, 1);
}
