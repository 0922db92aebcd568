// Rectangular bars and hollow sections with radiused corners.
#include "partprog/smallparts/spt_recipes.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_shape.h"

// Builds bar and hollow sections from straights and corner arcs collected in an SptShape. In mode
// 1 the shape has its lower left corner at the origin and goes to spt_prism with the length;
// otherwise it is centred on the origin and goes to spt_stock_view, and the length is not used.
int spt_hollow_section(double B, double H, double r, double t, double length)
{
    SptShape sh;
    if (part_mode == 1) {
        // The contour puts the lower left outer corner at the origin.
        sh.poly({0, r, 0, H - r}).poly({r, H, B - r, H}).poly({B, r, B, H - r}).poly({r, 0, B - r, 0});
        // Centre x, centre y, start and end angle of each corner. The inner arcs share these
        // centres with radius r - t, which keeps the wall t thick round the corner: r = 6 and t =
        // 4 leave an inner radius of 2. This needs r larger than t.
        const double corners[4][4] = {
            {r, r, 180, 270}, {r, H - r, 90, 180}, {B - r, H - r, 0, 90}, {B - r, r, 270, 360}};
        for (const auto& c : corners) sh.arc(c[0], c[1], r, c[2], c[3]);
        sh.poly({t, r, t, H - r}).poly({r, H - t, B - r, H - t});
        sh.poly({B - t, r, B - t, H - r}).poly({r, t, B - r, t});
        for (const auto& c : corners) sh.arc(c[0], c[1], r - t, c[2], c[3]);
        spt_prism(sh, length, 1);
        return 0;
    }
    double x = B / 2, y = H / 2;
    sh.poly({-x + r, -y, x - r, -y}).poly({-x + r, y, x - r, y});
    sh.poly({-x, -y + r, -x, y - r}).poly({x, -y + r, x, y - r});
    sh.poly({-x + r, -y + t, x - r, -y + t}).poly({-x + r, y - t, x - r, y - t});
    sh.poly({-x + t, -y + r, -x + t, y - r}).poly({x - t, -y + r, x - t, y - r});
    const double corners[4][4] = {{-x + r, -y + r, 180, 270},
                                  {x - r, y - r, 0, 90},
                                  {-x + r, y - r, 90, 180},
                                  {x - r, -y + r, 270, 360}};
    for (const auto& c : corners) sh.arc(c[0], c[1], r, c[2], c[3]).arc(c[0], c[1], r - t, c[2], c[3]);
    // The points are the centre and the four sharp corners, which lie outside the rounded outline.
    spt_stock_view(sh, {0, 0, x, y, -x, y, x, -y, -x, -y}, B);
    return 0;
}

int spt_rectangular_bar(double B, double H, double length)
{
    SptShape sh;
    if (part_mode == 1) {
        sh.poly({0, 0, 0, H, B, H, B, 0, 0, 0});  // a corner at the origin
        spt_prism(sh, length, 1);
        return 0;
    }
    // The path repeats its first point to close the rectangle.
    sh.poly({-B / 2, -H / 2, B / 2, -H / 2, B / 2, H / 2, -B / 2, H / 2, -B / 2, -H / 2});
    spt_stock_view(sh, {0, 0}, B);
    return 0;
}
