// The centre of rotation moved to the model's middle and the frames of the
// spin, on an off-screen drawing area: the picture stays where it is, a
// later rotation turns about the new centre, a spin frame turns about the
// screen's axes.
#include <cmath>

#include "solid3d/model/sol_view_cmds.h"
#include "profile_build.h"
#include "v3d_fixture.h"

using namespace solid_test;
using namespace view_test;

namespace {

struct ViewCommands : View {};

Point3D in_view(Point3D p)
{
    v3d_point_to_view(&p);
    return p;
}

// Its view-plane point minus the window's corner: where it shows.
Point3D on_screen(const Point3D& p)
{
    Point3D v = in_view(p);
    return {v.x - v3d_window[0], v.y - v3d_window[1], 0};
}

TEST_F(ViewCommands, CentringOnTheModelKeepsThePictureAndTurnsAboutTheMiddle)
{
    Elems e;
    add_polygon(&e, rect(40, 10, 60, 30));
    SolidRecord* s = build_solid(SOL_KIND_EXTRUDE, e, 10);
    ASSERT_NE(s, nullptr);
    sol_insert(s, 1);
    ViewAngles turned = {0.3, 0.5, -0.2, {0, 0, 0}};
    sol_xf_from_angles(&turned, &v3d_view_xf);
    v3d_project_all();
    double box[6];
    ASSERT_TRUE(v3d_world_extents(box));
    const Point3D middle = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
    const Point3D corner = {box[0], box[1], box[2]};
    Point3D before = on_screen(corner);
    const ViewHistoryEntry* kept = v3d_history;
    v3d_cmd_centre_model();
    Point3D after = on_screen(corner);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    EXPECT_NEAR(v3d_view_xf.t.x, -middle.x, 1e-12);
    EXPECT_NEAR(v3d_view_xf.t.z, -middle.z, 1e-12);
    EXPECT_NE(v3d_history, kept);   // the view went into the history
    // A turn keeps the middle where it shows.
    Point3D centre_before = on_screen(middle);
    const double steps[2] = {25, -10};
    v3d_spin_frame(steps);
    Point3D centre_after = on_screen(middle);
    EXPECT_NEAR(centre_after.x, centre_before.x, 1e-9);
    EXPECT_NEAR(centre_after.y, centre_before.y, 1e-9);
}

TEST_F(ViewCommands, ASpinFrameTurnsAboutTheScreensAxes)
{
    ViewAngles turned = {0.7, -0.4, 1.1, {0, 0, 0}};
    sol_xf_from_angles(&turned, &v3d_view_xf);
    v3d_view_xf.t = {0, 0, 0};
    // The world points that show on the screen's x and y axes.
    Transform3D inverse;
    sol_xf_inverse(&v3d_view_xf, &inverse);
    Point3D on_x = {1, 0, 0}, on_y = {0, 1, 0};
    sol_xf_rotate_points(&on_x, &inverse, 1);
    sol_xf_rotate_points(&on_y, &inverse, 1);
    const double about_vertical[2] = {40, 0};
    v3d_spin_frame(about_vertical);
    Point3D x = in_view(on_x), y = in_view(on_y);
    EXPECT_NEAR(y.x, 0, 1e-12);   // the vertical axis stays
    EXPECT_NEAR(y.y, 1, 1e-12);
    EXPECT_NEAR(x.y, 0, 1e-12);   // the horizontal one turns in the plane of x and depth
    EXPECT_NEAR(x.x, std::cos(40 * 0.017453292519943295), 1e-12);
    const double about_horizontal[2] = {0, -40};
    v3d_spin_frame(about_horizontal);
    Point3D x2 = in_view(on_x);
    EXPECT_NEAR(x2.x, x.x, 1e-12);
}

}  // namespace
