// Outline element lists and the views and prisms of the prismatic small parts.
#include "partprog/smallparts/spt_shape.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

SptShape& SptShape::poly(std::initializer_list<double> xy)
{
    return poly_n((int)xy.size() / 2, xy.begin());
}

SptShape& SptShape::poly_n(int n_points, const double* xy)
{
    if (n == SPT_SHAPE_MAX_ELEMENTS) return *this;
    SptElement& el = e[n++];
    el.is_arc = 0;
    el.n = n_points < SPT_SHAPE_MAX_POINTS ? n_points : SPT_SHAPE_MAX_POINTS;
    for (int k = 0; k < 2 * el.n; k++) el.v[k] = xy[k];
    return *this;
}

SptShape& SptShape::arc(double cx, double cy, double r, double a1, double a2)
{
    if (n == SPT_SHAPE_MAX_ELEMENTS) return *this;
    SptElement& el = e[n++];
    el.is_arc = 1;
    el.n = 0;
    el.v[0] = cx;
    el.v[1] = cy;
    el.v[2] = r;
    el.v[3] = a1;
    el.v[4] = a2;
    return *this;
}

void spt_shape_draw(const SptShape& s)
{
    for (int i = 0; i < s.n; i++) {
        if (s.e[i].is_arc)
            out_arc(s.e[i].v);
        else
            out_polyline(s.e[i].n, s.e[i].v);
    }
}

void spt_shape_contour(const SptShape& s)
{
    for (int i = 0; i < s.n; i++) {
        if (s.e[i].is_arc)
            contour_arc(s.e[i].v);
        else
            contour_polyline(s.e[i].n, s.e[i].v);
    }
}

void spt_section_view(const SptShape& outline, std::initializer_list<double> points,
                      const SptShape& boundary, double hatch_size)
{
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    if (code != '0' && code != '1') return;
    spt_shape_draw(outline);
    fst_points(points);
    if (code != '1') return;
    set_pen(1, 1, 1);
    double spacing = 0;
    hatch_spacing_for_size(hatch_size, &spacing);
    hatch_begin(45, spacing);
    spt_shape_draw(boundary);
    hatch_end();
}

void spt_stock_view(const SptShape& outline, std::initializer_list<double> points,
                    double hatch_size)
{
    set_pen(7, 1, 1);
    fst_points(points);
    spt_shape_draw(outline);
    if (part_sel_char(0) == '0') return;
    set_pen(1, 0, 1);
    double spacing = 0;
    hatch_spacing_for_size(hatch_size, &spacing);
    hatch_begin(45, spacing);
    spt_shape_draw(outline);
    hatch_end();
}

int spt_prism(const SptShape& contour, double length, int set_class)
{
    if (set_class) set_solid_class(1);
    int c = contour_begin();
    spt_shape_contour(contour);
    contour_end();
    return fst_extrude(c, length);
}
