/*
 * Checks 3D placement and vector routines by feeding them small hand-worked inputs and comparing
 * matrices, points, angles and return codes with known results. The pure geometry cases build a
 * transform from view angles, an axis or a frame, then push points through it and look at where
 * they land. The drag cases chain two calls, since the angles worked out for an axis are an input
 * to the drag routines. The ModelBox cases instead insert solids and read back shared state,
 * namely the model extent, the integer scale and the display flags. Failure cases preload outputs
 * with odd values such as 7 or 9, which shows whether a call wrote to them.
 */
#include <cmath>
#include <cstdlib>

#include "model2d/view_map.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid_fixture.h"

using namespace solid_test;

static const double PI = 3.14159265358979323846;

// Takes the point by value, so the caller's point survives the in-place transform and can be
// compared afterwards.
static Point3D apply(const Transform3D& xf, Point3D p)
{
    sol_xf_apply(&p, &xf, 1);
    return p;
}

// A tolerance of 0 demands equality, which the tests use where a value must be copied or left
// alone rather than computed.
static void expect_point(Point3D p, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

TEST(SolMath, AnglesTurnCounterClockwiseAboutEachAxis)
{
    Transform3D xf;
    // The three angles are the turns about z, y and x in that order, in radians, followed by the
    // translation.
    ViewAngles z90 = {PI / 2, 0, 0, {0, 0, 0}};
    sol_xf_from_angles(&z90, &xf);
    expect_point(apply(xf, {1, 0, 0}), 0, 1, 0);
    ViewAngles x90 = {0, 0, PI / 2, {0, 0, 0}};
    sol_xf_from_angles(&x90, &xf);
    expect_point(apply(xf, {0, 1, 0}), 0, 0, 1);
    ViewAngles y90 = {0, PI / 2, 0, {0, 0, 0}};
    sol_xf_from_angles(&y90, &xf);
    expect_point(apply(xf, {0, 0, 1}), 1, 0, 0);
    // z first, then y, then x.
    ViewAngles all = {PI / 2, PI / 2, 0, {0, 0, 0}};
    sol_xf_from_angles(&all, &xf);
    // The z turn takes x to y, which the y turn leaves alone. Below, y goes to -x and then to +z;
    // turning about y first would give other results.
    expect_point(apply(xf, {1, 0, 0}), 0, 1, 0);
    expect_point(apply(xf, {0, 1, 0}), 0, 0, 1);
}

TEST(SolMath, TinyAnglesGiveExactlyTheIdentityWithTheTranslation)
{
    // The sine of 0.5e-4 is about 5e-5, so the exact comparison below passes only if angles this
    // small are treated as zero. The translation must still come through.
    for (double a : {0.0, 0.5e-4}) {
        ViewAngles v = {a, -a, a, {1, 2, 3}};
        Transform3D xf;
        sol_xf_from_angles(&v, &xf);
        const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int i = 0; i < 9; i++) EXPECT_EQ(xf.m[i], id[i]);
        expect_point(xf.t, 1, 2, 3, 0);
    }
}

TEST(SolMath, InverseUndoesAPlacementAndKeepsASingularOne)
{
    ViewAngles v = {0.3, -0.7, 1.1, {5, -6, 7}};
    Transform3D xf, inv;
    sol_xf_from_angles(&v, &xf);
    sol_xf_inverse(&xf, &inv);
    Point3D p = {1.5, -2, 3};
    Point3D q = apply(xf, p);
    // The inverse goes with sol_xf_apply_shifted, not sol_xf_apply; this pairing is what brings q
    // back to p.
    sol_xf_apply_shifted(&q, &inv, 1);
    expect_point(q, p.x, p.y, p.z, 1e-12);

    // The second row is twice the first, so the determinant is 0 and no inverse exists. The result
    // is then the input itself, matrix and translation alike.
    Transform3D sing = {{1, 2, 3, 2, 4, 6, 0, 0, 1}, {1, 2, 3}};
    sol_xf_inverse(&sing, &inv);
    for (int i = 0; i < 9; i++) EXPECT_EQ(inv.m[i], sing.m[i]);
    expect_point(inv.t, 1, 2, 3, 0);   // not negated
}

TEST(SolMath, RotatedNormalsStayWithinOne)
{
    // The entries overshoot 1 by 2e-10, as accumulated rounding might. A plain product would give
    // 1.0000000002 and fail the exact checks, so the components have to be limited to the range -1
    // to 1.
    Transform3D xf = {{1.0000000002, 0, 0, 0, 1, 0, 0, 0, -1.0000000002}, {0, 0, 0}};
    Point3D n = {1, 0, 1};
    sol_xf_rotate_normal(&n, &xf);
    EXPECT_EQ(n.x, 1.0);
    EXPECT_EQ(n.z, -1.0);
    Point3D p = {1, 2, 3};
    // A count of zero or below must leave the point untouched.
    sol_xf_apply(&p, &xf, 0);
    sol_xf_apply(&p, &xf, -3);
    expect_point(p, 1, 2, 3, 0);
}

TEST(SolMath, CrossAnglesAndFeet)
{
    Point3D a = {1, 2, 3}, b = {2, 4, 6}, c;
    // Parallel vectors report -1, yet the zero product is still written to c.
    EXPECT_EQ(sol_vec_cross(&a, &b, &c), -1);
    expect_point(c, 0, 0, 0);
    Point3D x = {1, 0, 0}, y = {0, 1, 0};
    EXPECT_EQ(sol_vec_cross(&x, &y, &c), 0);
    expect_point(c, 0, 0, 1);

    double angle = 7;
    EXPECT_EQ(sol_vec_angle(1, 2, 3, 1, 2, 3, &angle), 0);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(sol_vec_angle(1, 2, 3, -1, -2, -3, &angle), 0);
    EXPECT_EQ(angle, PI);
    // Set again so that the next check can tell that a zero-length vector leaves the output alone.
    angle = 7;
    EXPECT_EQ(sol_vec_angle(0, 0, 0, 1, 0, 0, &angle), -1);
    EXPECT_EQ(angle, 7);
    // The result is a code, not the sign of the dot product: 1 for an acute angle, 0 for an obtuse
    // one and -1 for perpendicular vectors.
    EXPECT_EQ(sol_vec_dir_sign(1, 0, 0, 1, 1, 0), 1);
    EXPECT_EQ(sol_vec_dir_sign(1, 0, 0, -1, 1, 0), 0);
    EXPECT_EQ(sol_vec_dir_sign(1, 0, 0, 0, 1, 0), -1);

    Point3D p = {3, 4, 5}, f;
    // Both line points coincide, so there is no direction to project on and the foot is the point
    // itself.
    sol_pt_project_line(&a, &a, &p, &f);
    expect_point(f, 3, 4, 5, 0);
    Point3D q = {0, 0, 0}, r = {10, 0, 0}, s = {0, 0, 0};
    sol_pt_project_line(&q, &r, &s, &f);
    expect_point(f, 0, 0, 0, 0);
    Point3D t = {15, 3, 0};
    sol_pt_project_line(&q, &r, &t, &f);   // not clamped to the segment
    expect_point(f, 15, 0, 0, 1e-12);
}

TEST(SolMath, ThreePlanesAndASingularSet)
{
    // A plane is a normal and an offset d with normal . p + d = 0. The normal need not be of unit
    // length: 2y - 4 = 0 gives y = 2, and z + 3 = 0 gives z = -3.
    Plane3D px = {{1, 0, 0}, -1}, py = {{0, 2, 0}, -4}, pz = {{0, 0, 1}, 3};
    Point3D out = {9, 9, 9};
    EXPECT_EQ(sol_three_planes_point(&px, &py, &pz, &out), 0);
    expect_point(out, 1, 2, -3);
    // Parallel to px, so the three planes share no single point and out must keep its 9s.
    Plane3D px2 = {{2, 0, 0}, 5};
    out = {9, 9, 9};
    EXPECT_EQ(sol_three_planes_point(&px, &px2, &pz, &out), -1);
    expect_point(out, 9, 9, 9, 0);
    EXPECT_EQ(sol_det3(1, 2, 3, 4, 5, 6, 7, 8, 10), -3);
}

struct ModelBox : Solids {};

// A solid with one in-use vertex at x and no frame.
static SolidRecord* point_solid(double x, uint8_t mark = 1)
{
    SolidRecord* s = sol_record_new();
    s->vertex_count = 1;
    s->vertices = (Point3D*)malloc(sizeof(Point3D));
    s->vertices[0] = {x, 0, 0};
    s->vertex_marks = (uint8_t*)malloc(1);
    s->vertex_marks[0] = mark;
    sol_insert(s, 1);
    return s;
}

TEST_F(ModelBox, ExtentAndIntegerScale)
{
    sol_model_box();
    EXPECT_EQ(sol_model_extent, 150000.0);
    EXPECT_EQ(sol_int_scale, 10000);
    set_inch();
    sol_model_box();
    // 25.4 times the millimetre scale of 10000.
    EXPECT_EQ(sol_int_scale, 254000);
    set_mm();
    // The extent uses the absolute coordinate. At 300000, twice 150000, the scale halves from
    // 10000 to 5000.
    point_solid(-300000);
    sol_model_box();
    EXPECT_EQ(sol_model_extent, 300000.0);
    EXPECT_EQ(sol_int_scale, 5000);
    set_inch();   // 300000 inch is 7620000 mm
    sol_model_box();
    EXPECT_EQ(sol_int_scale, (int32_t)(150000 / 7620000.0 * 254000));
    set_mm();
}

TEST_F(ModelBox, VerticesNotInUseDoNotCount)
{
    point_solid(500000, 0);
    point_solid(1000);
    // Counting the unused vertex would give an extent of 500000 and a scale of 3000. An extent
    // below 150000 is reported as it is but does not raise the scale above 10000.
    sol_model_box();
    EXPECT_EQ(sol_model_extent, 1000.0);
    EXPECT_EQ(sol_int_scale, 10000);
}

TEST(SolXform, AxisRotationsFramesAndTranspose)
{
    Point3D axis[2] = {{1, 1, 0}, {1, 1, 5}};
    Transform3D r;
    sol_xf_axis_rotation(&r, axis, PI / 2);
    // Relative to the axis at (1, 1) the point is (1, 0), which a quarter turn takes to (0, 1),
    // hence (1, 2, 0).
    Point3D p = {2, 1, 0};
    sol_xf_rotate_about(&p, &r);
    expect_point(p, 1, 2, 0);
    Point3D dir = {0, 0, 3};
    sol_xf_axis_angle(&r, &dir, PI);
    expect_point(r.t, 0, 0, 0, 0);
    Point3D q = {1, 0, 0};
    sol_xf_rotate_points(&q, &r, 1);
    expect_point(q, -1, 0, 0);

    Transform3D in = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 1, 1}}, tr;
    sol_xf_transpose(&tr, &in);
    // Matrices are stored by rows, so element 1 comes from element 3 and element 6 from element 2.
    // The translation is dropped, not carried over.
    EXPECT_EQ(tr.m[1], 4);
    EXPECT_EQ(tr.m[6], 3);
    expect_point(tr.t, 0, 0, 0, 0);

    // The origin, then the tips of the x, y and z axes, each 50 away. Dividing by that length
    // gives x = (0, 1, 0) and y = (-1, 0, 0), so (0, 1, 0) lands at 10 - 1 = 9.
    Point3D frame[4] = {{10, 0, 0}, {10, 50, 0}, {-40, 0, 0}, {10, 0, 50}};
    Transform3D f;
    sol_xf_from_frame(frame, &f, 50);
    expect_point(apply(f, {1, 0, 0}), 10, 1, 0);
    expect_point(apply(f, {0, 1, 0}), 9, 0, 0);
}

TEST(SolXform, RotationBetweenDirections)
{
    Point3D axis;
    double angle = -1;
    Point3D x = {1, 0, 0}, y = {0, 2, 0}, nx = {-3, 0, 0}, zero = {0, 0, 0};
    // Return codes: -1 for a zero vector, 1 for the same direction, 0 for a general turn and 2 for
    // opposite directions.
    EXPECT_EQ(sol_rotation_between(&x, &zero, &axis, &angle), -1);
    EXPECT_EQ(sol_rotation_between(&x, &x, &axis, &angle), 1);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(sol_rotation_between(&x, &y, &axis, &angle), 0);
    EXPECT_NEAR(angle, PI / 2, 1e-12);
    EXPECT_GT(axis.z, 0);
    EXPECT_EQ(sol_rotation_between(&x, &nx, &axis, &angle), 2);
    EXPECT_EQ(angle, PI);
    // Any perpendicular axis serves for a half turn, so only the right angle to x is checked, not
    // a particular axis.
    EXPECT_NEAR(axis.x * x.x + axis.y * x.y + axis.z * x.z, 0, 1e-12);   // perpendicular
}

TEST(SolXform, DirectionAnglesSnapToQuarterTurns)
{
    // about_z is the heading in the xy plane and tilt the angle from +z, so a vertical direction
    // has heading 0. In the last case the true heading is about 1e-4 and has to snap to 0.
    struct Case {
        Point3D end;
        double about_z, tilt;
    } cases[] = {
        {{1, 0, 0}, 0, PI / 2},          {{0, 1, 0}, PI / 2, PI / 2}, {{0, -1, 0}, -PI / 2, PI / 2},
        {{0, 0, 1}, 0, 0},               {{0, 0, -1}, 0, PI},         {{-1, 0, 0}, PI, PI / 2},
        {{1, 1, std::sqrt(2.0)}, PI / 4, PI / 4},   {{1, 0.0001, 0}, 0, PI / 2},
    };
    for (const Case& c : cases) {
        Point3D axis[2] = {{2, 3, 4}, {2 + c.end.x, 3 + c.end.y, 4 + c.end.z}};
        double a[2] = {9, 9};
        sol_dir_angles(a, axis);
        EXPECT_NEAR(a[0], c.about_z, 1e-12) << c.end.x << " " << c.end.y << " " << c.end.z;
        EXPECT_NEAR(a[1], c.tilt, 1e-12) << c.end.x << " " << c.end.y << " " << c.end.z;
    }
    // An axis of no length still writes both angles, as zeros.
    Point3D same[2] = {{1, 1, 1}, {1, 1, 1}};
    double a[2] = {9, 9};
    sol_dir_angles(a, same);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 0);
}

// The turn of a drag about an axis: from the drag point to the target,
// right-handed about the axis' direction, whatever their places along it.
TEST(SolXform, DragAngleOfATargetRoundTheAxis)
{
    // r3 for the axis along (1, 1, 1); s = sin 60 degrees.
    const double r3 = std::sqrt(3.0), s = std::sqrt(0.75);
    struct Case {
        const char* what;
        Point3D axis[2];
        Point3D point, target;
        double angle;
    } cases[] = {
        {"z: a quarter turn", {{0, 0, 0}, {0, 0, 5}}, {10, 0, 3}, {0, 4, -2}, PI / 2},
        {"z: back a quarter", {{0, 0, 0}, {0, 0, 5}}, {10, 0, 3}, {0, -4, 0}, -PI / 2},
        {"z: an eighth", {{0, 0, 0}, {0, 0, 5}}, {10, 0, 3}, {3, 3, 8}, PI / 4},
        {"z: half a turn", {{0, 0, 0}, {0, 0, 5}}, {10, 0, 0}, {-1, 0, 0}, PI},
        {"z: from a point off the x axis", {{0, 0, 0}, {0, 0, 5}}, {0, 2, 0}, {-2, 0, 0}, PI / 2},
        {"z: the target on the axis", {{0, 0, 0}, {0, 0, 5}}, {10, 0, 3}, {0, 0, 9}, 0},
        {"z: the point on the axis", {{0, 0, 0}, {0, 0, 5}}, {0, 0, 3}, {0, 4, 0}, 0},
        {"-z off the origin", {{5, 5, 0}, {5, 5, -1}}, {6, 5, 0}, {5, 6, 0}, -PI / 2},
        {"x", {{0, 0, 0}, {2, 0, 0}}, {0, 1, 0}, {7, 0, 1}, PI / 2},
        {"y", {{1, 0, 1}, {1, 3, 1}}, {1, 0, 2}, {2, 0, 1}, PI / 2},
        {"tilted", {{1, 2, 3}, {2, 3, 4}}, {2, 1, 3}, {1 + 1 / r3, 2 + 1 / r3, 3 - 2 / r3}, PI / 2},
        {"tilted, the target further along", {{1, 2, 3}, {2, 3, 4}}, {2, 1, 3},
         {3 + 1 / r3, 4 + 1 / r3, 5 - 2 / r3}, PI / 2},
        {"tilted towards -y", {{0, 0, 0}, {1, -2, 2}}, {2, 1, 0}, {2 / 3.0, -4 / 3.0, -5 / 3.0}, -PI / 2},
        {"tilted towards -y, two thirds round", {{0, 0, 0}, {1, -2, 2}}, {2, 1, 0},
         {-1 + 2 * s / 3, -0.5 - 4 * s / 3, -5 * s / 3}, -2 * PI / 3},
    };
    for (const Case& c : cases) {
        double angles[2];
        sol_dir_angles(angles, c.axis);
        // In the first tilted case the point is (1, -1, 0) from the axis. Crossing the unit axis
        // (1, 1, 1) / r3 with that gives (1, 1, -2) / r3, the target's offset, hence a quarter
        // turn. A point or target on the axis has no direction around it and gives 0.
        EXPECT_NEAR(sol_drag_angle(&c.point, &c.target, c.axis, angles), c.angle, 1e-12) << c.what;
    }
}

// A drag along an axis keeps only the target's place along it, on the line
// through the origin.
TEST(SolXform, DragPointFollowsTheTargetAlongTheAxisOnly)
{
    struct Case {
        const char* what;
        Point3D axis[2];
        Point3D origin, target, moved;
    } cases[] = {
        {"z", {{9, 9, 0}, {9, 9, 1}}, {1, 2, 3}, {7, 8, 9}, {1, 2, 9}},
        {"-x", {{0, 5, 5}, {-4, 5, 5}}, {1, 2, 3}, {-6, 8, 0}, {-6, 2, 3}},
        {"tilted", {{1, 2, 3}, {2, 3, 4}}, {4, 0, 1}, {4 + 2 + 5, 0 + 2 - 5, 1 + 2}, {6, 2, 3}},
        {"across the axis", {{1, 2, 3}, {2, 3, 4}}, {4, 0, 1}, {4 + 1, 0 + 1, 1 - 2}, {4, 0, 1}},
    };
    for (const Case& c : cases) {
        double angles[2];
        sol_dir_angles(angles, c.axis);
        // The point goes in as the target and comes out as the moved position. In the tilted case
        // the offset from the origin is (2, 2, 2) along the axis plus (5, -5, 0) across it; only
        // the first part stays, giving (6, 2, 3).
        Point3D p = c.target;
        sol_drag_point(&p, &c.origin, c.axis, angles);
        EXPECT_NEAR(p.x, c.moved.x, 1e-12) << c.what;
        EXPECT_NEAR(p.y, c.moved.y, 1e-12) << c.what;
        EXPECT_NEAR(p.z, c.moved.z, 1e-12) << c.what;
    }
}

TEST_F(ModelBox, SuppressingAndRestoringPickableCombinations)
{
    SolidRecord* root = point_solid(1);
    SolidRecord* part = point_solid(2);
    SolidRecord* alone = point_solid(3);
    SolidRecord* held = point_solid(4);
    root->link_count = 1;
    root->next_part = part;
    part->root = root;
    part->link_count = 1;
    root->display_flags = part->display_flags = alone->display_flags = SOL_DSP_PICKABLE;
    // Already carries a suppress flag before the call, so it must stay pickable while the others
    // are suppressed.
    held->display_flags = SOL_DSP_PICKABLE | SOL_DSP_SUPPRESS_B;
    sol_suppress_selected(1);
    for (SolidRecord* s : {root, part, alone}) {
        // Equality under this mask checks two things at once: the pickable bit is gone and both
        // bits of 0x8004 are set.
        EXPECT_EQ(s->display_flags & (SOL_DSP_PICKABLE | 0x8004), 0x8004);
        EXPECT_TRUE(s->solid_flags & SOL_FL_SUPPRESSED);
    }
    EXPECT_EQ(held->display_flags & SOL_DSP_PICKABLE, SOL_DSP_PICKABLE);
    sol_suppress_selected(0);
    for (SolidRecord* s : {root, part, alone}) {
        EXPECT_EQ(s->display_flags & (SOL_DSP_PICKABLE | 0x8004), SOL_DSP_PICKABLE);
        EXPECT_FALSE(s->solid_flags & SOL_FL_SUPPRESSED);
    }
    // Restoring also clears the flag that was set by hand, not only those from the call above.
    EXPECT_EQ(held->display_flags & SOL_DSP_SUPPRESS_B, 0);
}

TEST(SolXform, PixelsOfTheViewPlane)
{
    v3d_fit_window[0] = -10;
    v3d_fit_window[1] = 5;
    v3d_scale_x = 2;
    v3d_scale_y = 4;
    // The view height is shared state, so it is saved here and put back at the end.
    int32_t keep = view_px_h, col, row;
    view_px_h = 600;
    v3d_to_pixel(0, 5, &col, &row);
    // (0 + 10) * 2 = 20. Rows count down from the view height, so the window's lower edge at y = 5
    // is row 600.
    EXPECT_EQ(col, 20);
    EXPECT_EQ(row, 600);
    v3d_to_pixel(-10.2, 6.1, &col, &row);
    EXPECT_EQ(col, 0);   // trunc(-0.4 + 0.5)
    // 600 - 1.1 * 4 = 595.6, which rounds to 596.
    EXPECT_EQ(row, 596);
    view_px_h = keep;
}
