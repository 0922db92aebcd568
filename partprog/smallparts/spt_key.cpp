// Round-ended feather keys, plain or with counterbored holes.
#include "partprog/smallparts/spt_recipes.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

// Draws feather keys, plain or counterbored, as solids or as one 2D view picked by code.
// spt_feather_key loads the row into the statics and then branches on mode and key kind, so the
// static helpers work only after it has run. The hole positions and the two plan functions take
// their sizes as arguments instead, because the keyway program calls them without going through
// spt_feather_key.
int spt_hole_positions(double b, double L, double xs[SPT_MAX_HOLES])
{
    // The pitch that sets the first and last hole b from the ends: b = 10 and L = 50 give a step
    // of 30 and holes at 10 and 40, the next at 70 being past the end.
    double step = L - 2 * b;
    // A step of zero or less would never reach L, so a short key gets a single hole at b, or none
    // if b is not less than L. With b = 10 and L = 18 the one hole is at 10.
    if (!(step > 0)) {
        if (!(b < L)) return 0;
        xs[0] = b;
        return 1;
    }
    int n = 0;
    // The count limit keeps a very small step from writing past the array.
    for (double x = b; x < L && n < SPT_MAX_HOLES; x += step) xs[n++] = x;
    return n;
}

// Key width, height, chamfer and length, then counterbore diameter, through-hole diameter and
// counterbore depth.
static double b, h, c, L, D, d, t;

// ---------------------------------------------------------------- 3D

int spt_key_plan_contour(double width, double length)
{
    double r = width / 2;
    int plan = contour_begin();
    fst_carc(r, 0, r, 90, 270);
    fst_carc(length - r, 0, r, 90, -90);  // the right half circle
    fst_cpoly({r, r, length - r, r});
    fst_cpoly({r, -r, length - r, -r});
    contour_end();
    return plan;
}

// The 2D counterpart of spt_key_plan_contour: the same two straights and half circles drawn
// straight to the view. A change to the plan shape belongs in both.
void spt_key_plan_outline(double width, double length)
{
    double r = width / 2;
    fst_poly({r, r, length - r, r});
    fst_poly({r, -r, length - r, -r});
    fst_arc(r, 0, r, 90, 270);
    fst_arc(length - r, 0, r, 270, 450);
}

// The key extruded by h from its plan and stood up; returns the solid.
static int stand_up(int plan)
{
    // The plan is extruded along its normal, so the key has to be turned to bring its height
    // upright. solids() repeats these steps for the holed key and must stay in line with them.
    int key = fst_extrude(plan, h);
    solid_swap_axes(key, 'z', 'y');
    solid_place(key, 0, 0, -FST_HALF_PI, 0, 0, 0);
    return key;
}

// A plain key is a single solid. A holed key is built, turned, and cut by its bores, and then a
// second solid without holes is added under class 8.
static void solids(SptKeyHoles holes)
{
    set_solid_class(1);
    int plan = spt_key_plan_contour(b, L);
    if (holes == SPT_KEY_PLAIN) {
        stand_up(plan);
        return;
    }
    // A counterbored hole 0.1 longer than the key at each face.
    int bore = fst_contour_poly({-0.1, 0, -0.1, d / 2, h - t, d / 2, h - t, D / 2, h + 0.1, D / 2, h + 0.1, 0});
    int key = fst_extrude(plan, h);
    int n = holes == SPT_KEY_PITCHED ? 2 : 1;
    int hole[2];
    for (int i = 0; i < n; i++) hole[i] = fst_revolve(bore);
    solid_swap_axes(key, 'z', 'y');
    solid_place(key, 0, 0, -FST_HALF_PI, 0, 0, 0);
    // Two holes go b from each end, a single one at mid-length, where the second entry is not
    // used.
    const double at[2] = {n == 2 ? b : L / 2, L - b};
    for (int i = 0; i < n; i++) solid_place(hole[i], 0, 4.712388980384691, -FST_HALF_PI, at[i], 0, 0);
    // The holes are cut once key and bores are all in their final places.
    for (int i = 0; i < n; i++) solid_combine(0, key, hole[i]);
    // The envelope: the key without holes.
    set_solid_class(8);
    stand_up(spt_key_plan_contour(b, L));
}

// ---------------------------------------------------------------- 2D

static void hatch_pen_begin()
{
    // Opens a hatch that the caller must close with hatch_end() after drawing the boundary. The
    // spacing follows the key height h in every view, the end views included.
    set_pen(1, 1, 1);
    double spacing = 0;
    hatch_spacing_for_size(h, &spacing);
    hatch_begin(45, spacing);
}

// Traces one side of the hole from the top face: down the counterbore for the depth t, in along
// its shoulder, then down the through hole to the bottom.
static void left_wall(double x)
{
    fst_poly({x - D / 2, h, x - D / 2, h - t, x - d / 2, h - t, x - d / 2, 0});
}

static void right_wall(double x)
{
    fst_poly({x + D / 2, h, x + D / 2, h - t, x + d / 2, h - t, x + d / 2, 0});
}

static void hole_profile(double x)
{
    left_wall(x);
    right_wall(x);
    // Closes the shoulder across the through hole. The hatch boundaries use the two walls without
    // this line, since it spans the hole and borders no material.
    fst_poly({x - d / 2, h - t, x + d / 2, h - t});
}

// Side view of the plain key over the length len (the end view: len = b),
// chamfered at all four long edges, then the chamfer lines or the hatch.
static void chamfered_side(double len, int hatched)
{
    // Kept as one function because the section draws it twice, first as the visible outline and
    // then as the hatch boundary.
    auto outline = [&] {
        fst_poly({0, c, c, 0, len - c, 0, len, c});
        fst_poly({0, h - c, c, h, len - c, h, len, h - c});
        fst_poly({0, c, 0, h - c});
        fst_poly({len, c, len, h - c});
    };
    outline();
    // The sharp corners that the chamfers cut off; the one at the origin is not marked.
    fst_points({len, 0, len, h, 0, h});
    if (!hatched) {
        fst_poly({0, c, len, c});
        fst_poly({0, h - c, len, h - c});
        return;
    }
    hatch_pen_begin();
    outline();
    hatch_end();
}

static void plain_key_plan()
{
    fst_poly({b / 2, b / 2, L - b / 2, b / 2});
    fst_poly({b / 2, -b / 2, L - b / 2, -b / 2});
    // The chamfer's inner edge follows the outline at a distance c, with half circles of radius b
    // / 2 - c about the same centres.
    fst_poly({b / 2, b / 2 - c, L - b / 2, b / 2 - c});
    fst_poly({b / 2, -(b / 2 - c), L - b / 2, -(b / 2 - c)});
    fst_arc(b / 2, 0, b / 2, 90, 270);
    fst_arc(b / 2, 0, b / 2 - c, 90, 270);
    fst_arc(L - b / 2, 0, b / 2, 270, 450);
    fst_arc(L - b / 2, 0, b / 2 - c, 270, 450);
    out_point(L, 0);
}

static void plain_key_view()
{
    // Codes '0' and '1' are the long side, outside and in section; '3' and '4' are the same pair
    // for the end, with b in place of L.
    switch (part_sel_char(0)) {
    case '0': chamfered_side(L, 0); break;
    case '1': chamfered_side(L, 1); break;
    case '2': plain_key_plan(); break;
    case '3': chamfered_side(b, 0); break;
    case '4': chamfered_side(b, 1); break;
    default: break;
    }
}

// Uses the same codes as the plain key, with the holes added. The outside views show each hole
// with another pen, the sections draw it with the outline pen and leave it clear of the hatch.
static void holed_key_view(SptKeyHoles holes)
{
    double xs[SPT_MAX_HOLES];
    int n = 1;
    if (holes == SPT_KEY_PITCHED)
        n = spt_hole_positions(b, L, xs);
    else
        xs[0] = L / 2;
    char code = part_sel_char(0);
    switch (code) {
    case '0':
    case '1':
        fst_poly({0, c, c, 0, L - c, 0, L, c});
        fst_poly({0, c, 0, h, L, h, L, c});  // the upper corners square
        fst_points({L, 0, L, h, 0, h});
        if (code == '0') {
            fst_poly({0, c, L, c});
            // The top chamfer line stops short of the square corners; an arc of radius c about (b
            // / 2, h) carries it up from height h - c to the top face.
            fst_poly({b / 2, h - c, L - b / 2, h - c});
            fst_arc(b / 2, h, c, 180, 270);
            fst_arc(L - b / 2, h, c, 270, 360);
            set_pen(1, 1, 4);
            for (int i = 0; i < n; i++) hole_profile(xs[i]);
            return;
        }
        for (int i = 0; i < n; i++) hole_profile(xs[i]);
        hatch_pen_begin();
        if (holes == SPT_KEY_PITCHED) {
            // The boundary's solid ends assume holes at b and L - b.
            fst_poly({0, c, c, 0, b - d / 2, 0});
            fst_poly({0, c, 0, h, b - D / 2, h});
            // The right end mirrors the left one: with b = 10, d = 6 and L = 50 the bottom edge is
            // solid up to x = 7 and again from x = 43.
            fst_poly({L, c, L - c, 0, L - (b - d / 2), 0});
            fst_poly({L, c, L, h, L - (b - D / 2), h});
            fst_poly({b + D / 2, h, L - (b + D / 2), h});
            fst_poly({b + d / 2, 0, L - (b + d / 2), 0});
        } else {
            // With one hole there is no middle piece, only a solid part on each side.
            fst_poly({0, c, c, 0, L / 2 - d / 2, 0});
            fst_poly({0, c, 0, h, L / 2 - D / 2, h});
            fst_poly({L, c, L - c, 0, L / 2 + d / 2, 0});
            fst_poly({L, c, L, h, L / 2 + D / 2, h});
        }
        for (int i = 0; i < n; i++) {
            // The walls join the ends of the top and bottom edges drawn above, which closes each
            // piece of the boundary.
            left_wall(xs[i]);
            right_wall(xs[i]);
        }
        hatch_end();
        return;
    case '2': {
        spt_key_plan_outline(b, L);
        // The chamfer edges end on the outer half circles.
        double u = sqrt_clamped((b / 2) * (b / 2) - (b / 2 - c) * (b / 2 - c));
        // u is half the chord of the outer circle at the height of the chamfer edge: b = 10 and c
        // = 1 give sqrt(25 - 16) = 3, so the line starts at x = 2.
        fst_poly({b / 2 - u, b / 2 - c, L - (b / 2 - u), b / 2 - c});
        fst_poly({b / 2 - u, -(b / 2 - c), L - (b / 2 - u), -(b / 2 - c)});
        for (int i = 0; i < n; i++) {
            double x = xs[i];
            // Set again for each hole, because the axis lines below leave another pen in force.
            set_pen(7, 1, 1);
            fst_arc(x, 0, D / 2, 0, 360);
            fst_arc(x, 0, d / 2, 0, 360);
            set_pen(1, 1, 7);
            fst_poly({x - 0.6 * D, 0, x + 0.6 * D, 0});
            fst_poly({x, 0.6 * D, x, -0.6 * D});
        }
        out_point(L, 0);
        return;
    }
    case '3':
    case '4':
        fst_poly({0, c, c, 0, b - c, 0, b, c});
        fst_poly({0, h - c, c, h, b - c, h, b, h - c});
        fst_poly({0, c, 0, h - c});
        fst_poly({b, c, b, h - c});
        fst_points({b, 0, b, h, 0, h});
        if (code == '3') {
            fst_poly({0, c, b, c});
            fst_poly({0, h - c, b, h - c});
            set_pen(1, 1, 4);
            // Across the width the hole is always in the middle, whatever its place along the key.
            hole_profile(b / 2);
            return;
        }
        // Drawn before the hatch is opened, so that the hole edges get the outline pen.
        hole_profile(b / 2);
        hatch_pen_begin();
        fst_poly({0, c, c, 0, b / 2 - d / 2, 0});
        fst_poly({0, c, 0, h - c, c, h, b / 2 - D / 2, h});
        // Mirror image of the left half; the hole parts the section into two closed pieces.
        fst_poly({b, c, b - c, 0, b - (b / 2 - d / 2), 0});
        fst_poly({b, c, b, h - c, b - c, h, b - (b / 2 - D / 2), h});
        left_wall(b / 2);
        right_wall(b / 2);
        hatch_end();
        return;
    default:
        return;
    }
}

int spt_feather_key(SptKeyHoles holes)
{
    // The hole sizes are loaded for a plain key too, but nothing on its path reads them.
    b = part_dim(0);
    h = part_dim(1);
    c = part_dim(2);
    L = part_dim(3);
    D = part_dim(4);
    d = part_dim(5);
    t = part_dim(6);
    if (part_mode == 1) {
        solids(holes);
        return 0;
    }
    set_pen(7, 1, 1);
    if (holes == SPT_KEY_PLAIN)
        plain_key_view();
    else
        holed_key_view(holes);
    return 0;
}
