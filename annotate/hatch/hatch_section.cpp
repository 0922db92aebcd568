/*
 * Turns two perpendicular sets of strips cut through a contour into its area, centroid, moments of
 * inertia and section moduli. The horizontal flag decides which list hatch_section_collect fills,
 * so both passes have to run before hatch_section_sums. The functions share the global
 * hatch_section, whose width must be set by then.
 */
#include "annotate/hatch/hatch_section.h"

#include <cmath>

HatchSectionState hatch_section;

void hatch_section_clear()
{
    hatch_section.horz.clear();
    hatch_section.horz.shrink_to_fit();
    hatch_section.vert.clear();
    hatch_section.vert.shrink_to_fit();
    HatchSectionState& s = hatch_section;
    s.mode = 0, s.strip_choice = 0, s.perimeter = 0, s.width = 0, s.horizontal = 0;
    // The box starts inside out, so the first point taken in by minimum and maximum sets all four
    // sides.
    s.box[0] = s.box[1] = 1e38, s.box[2] = s.box[3] = -1e38;
    s.area = s.xc = s.yc = s.ix = s.iy = s.wx = s.wy = 0;
}

double hatch_section_strip_width()
{
    static const double factor[5] = {0.01, 0.005, 0.002, 0.001, 0.0005};
    int c = hatch_section.strip_choice >= 0 && hatch_section.strip_choice <= 4 ? hatch_section.strip_choice : 0;
    double w = hatch_section.box[2] - hatch_section.box[0], h = hatch_section.box[3] - hatch_section.box[1];
    // A 200 x 80 contour with choice 1 gives 200 * 0.005 = 1; a choice outside 0..4 counts as 0.
    return (w > h ? w : h) * factor[c];
}

void hatch_section_collect(int count, const double* points)
{
    std::vector<double>& list = hatch_section.horizontal ? hatch_section.horz : hatch_section.vert;
    // An odd last point is dropped: 5 points give 2 segments, 8 numbers.
    size_t segs = (size_t)(count / 2);
    // Grown in large steps, so that a fine cut does not copy the list often.
    if (list.capacity() / 4 < segs + list.size() / 4 + 32) list.reserve(list.size() + 4 * (segs + 4128));
    for (size_t k = 0; k < segs * 4; ++k) list.push_back(points[k]);
}

int hatch_section_sums()
{
    HatchSectionState& s = hatch_section;
    if (s.horz.empty() || s.vert.empty()) return -1;
    double w = s.width;
    double ah = 0, my = 0, av = 0, mx = 0;
    for (size_t k = 0; k + 3 < s.horz.size(); k += 4) {
        double len = std::fabs(s.horz[k + 2] - s.horz[k]);
        ah += w * len, my += w * len * s.horz[k + 1];
    }
    for (size_t k = 0; k + 3 < s.vert.size(); k += 4) {
        double len = std::fabs(s.vert[k + 3] - s.vert[k + 1]);
        av += w * len, mx += w * len * s.vert[k];
    }
    if (ah <= 0 || av <= 0) return -1;
    s.yc = my / ah, s.xc = mx / av;
    // Both passes estimate the same area; the result is their mean.
    s.area = (ah + av) / 2;
    double ix = 0, iy = 0, ey = 0, ex = 0;
    for (size_t k = 0; k + 3 < s.horz.size(); k += 4) {
        double d = s.horz[k + 1] - s.yc;
        ix += w * d * d * std::fabs(s.horz[k + 2] - s.horz[k]);
        if (std::fabs(d) > ey) ey = std::fabs(d);
    }
    for (size_t k = 0; k + 3 < s.vert.size(); k += 4) {
        double d = s.vert[k] - s.xc;
        iy += w * d * d * std::fabs(s.vert[k + 3] - s.vert[k + 1]);
        if (std::fabs(d) > ex) ex = std::fabs(d);
    }
    s.ix = ix, s.iy = iy;
    // The modulus divides by the distance of the farthest strip; with every strip on the centroid
    // it is 0.
    s.wx = ey > 0 ? ix / ey : 0;
    s.wy = ex > 0 ? iy / ex : 0;
    return 0;
}
