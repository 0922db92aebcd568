// A hexagon nut's chamfers: the prism of the hexagon with its bore, cut at
// each end face by the solid of revolution that takes off its corners.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "solid3d/mesh/mesh_arcs.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/tests/profile_build.h"
#include "solidops/bool_run.h"
#include "solidops/tests/bool_figures.h"

namespace {

using bool_test::Figures;
using bool_test::figures;
using solid_test::Elems;
struct Chamfer : bool_test::Booleans {};

const double kPi = 3.14159265358979323846;

void place(SolidRecord* s, double about_y, double x)
{
    ViewAngles a = {0, about_y, 0, {x, 0, 0}};
    sol_xf_from_angles(&a, &s->placement);
    sol_apply_transform(s);
}

// The prism across flats s with a bore of diameter d, m long along x.
SolidRecord* hex_prism(double s, double d, double m)
{
    const double e = s / cos(kPi / 6), h = cos(kPi / 6) * e / 2;
    Elems el;
    solid_test::add_polygon(&el, {{-e / 2, 0}, {-e / 4, h}, {e / 4, h}, {e / 2, 0}, {e / 4, -h}, {-e / 4, -h}});
    solid_test::add_circle(&el, 0, 0, d / 2);
    SolidRecord* p = solid_test::build_solid(2, el, m);
    if (!p) return nullptr;
    sol_insert(p, 1);
    place(p, kPi / 2, 0);
    return p;
}

// The solid of revolution about x whose hollow cone takes the corners off
// at 30 degrees at an end face at x = 0: the face looking towards -x, or
// with upper the one looking towards +x; then moved by x.
SolidRecord* corner_cutter(double s, bool upper, double x)
{
    const double q = 1.01 * s, a = (q / 2) / tan(kPi / 3), ya = tan(kPi / 3) * a / 2;
    Elems el;
    if (upper)
        solid_test::add_polygon(&el, {{a / 2, 0}, {a / 2, ya}, {-a, q}, {2 * a, q}, {2 * a, 0}});
    else
        solid_test::add_polygon(&el, {{-2 * a, 0}, {-2 * a, q}, {a, q}, {-a / 2, ya}, {-a / 2, 0}});
    SolidRecord* c = solid_test::build_solid(1, el, 360);
    if (!c) return nullptr;
    sol_insert(c, 1);
    if (x != 0) place(c, 0, x);
    return c;
}

// Each end loses its six corners (one closed curve each) and nothing else: the result is closed,
// keeps the bore's one hole (V - E + F - inner loops = 0), loses as much at
// each end and less than a tenth of the prism, on both mesh settings.
TEST_F(Chamfer, BothEndsOfAHexagonNutAreChamfered)
{
    struct {
        double d, m, s;
    } rows[] = {{1.6, 1.3, 3.2}, {1.6, 1, 3.2}, {2, 1.6, 4}, {8, 6.8, 13}, {12, 6, 18}, {64, 32, 95}};
    for (int segs : {32, 64})
        for (auto& r : rows) {
            mesh_circle_segs = segs;
            SolidRecord* nut = hex_prism(r.s, r.d, r.m);
            ASSERT_NE(nut, nullptr);
            const double whole = figures(nut).volume;
            SolidRecord* low = corner_cutter(r.s, false, 0);
            SolidRecord* high = corner_cutter(r.s, true, r.m);
            ASSERT_TRUE(low && high);
            const std::string where = "s " + std::to_string(r.s) + " m " + std::to_string(r.m) + " segs " +
                                      std::to_string(segs);
            EXPECT_EQ(bool_run(0, 0, nullptr, BOOL_DIFFERENCE, low, nut), 1) << where;
            EXPECT_EQ(bool_last_phase.closed, 6) << where;
            const double one_end = whole - figures(nut).volume;
            EXPECT_EQ(bool_run(0, 0, nullptr, BOOL_DIFFERENCE, high, nut), 1) << where;
            EXPECT_EQ(bool_last_phase.closed, 6) << where;
            Figures g = figures(nut);
            EXPECT_TRUE(g.closed) << where;
            EXPECT_EQ(g.v - g.e + g.f - (g.loops - g.f), 0) << where;
            EXPECT_GT(one_end, 0) << where;
            EXPECT_NEAR(whole - g.volume, 2 * one_end, 1e-6 * whole) << where;
            EXPECT_LT(whole - g.volume, 0.1 * whole) << where;
            solid_test::free_all_solids();
        }
}

// A hexagon socket of across-flats s through a round bar of diameter d, m
// long along x.
SolidRecord* socket_bar(double d, double s, double m)
{
    const double e = s / cos(kPi / 6);
    Elems el;
    solid_test::add_circle(&el, 0, 0, d / 2);
    solid_test::add_polygon(&el, {{-e / 2, 0}, {-e / 4, s / 2}, {e / 4, s / 2}, {e / 2, 0}, {e / 4, -s / 2}, {-e / 4, -s / 2}});
    SolidRecord* p = solid_test::build_solid(2, el, m);
    if (!p) return nullptr;
    sol_insert(p, 1);
    place(p, kPi / 2, 0);
    return p;
}

// The 90 degree countersink whose circle in the end face at x = 0 is the
// socket's corner circle: the cone's mesh meets the socket's corners there
// (at two of them on 32 sides), and each curve touches the end face's
// hexagon at those corners and leaves again.
TEST_F(Chamfer, ACountersinkThroughTheCornersOfAHexagonSocket)
{
    for (int segs : {32, 64})
        for (double s : {1.5, 4.0, 17.0}) {
            mesh_circle_segs = segs;
            const double e = s / cos(kPi / 6), r = e / 2;
            SolidRecord* bar = socket_bar(2.2 * s, s, 1.5 * s);
            ASSERT_NE(bar, nullptr);
            const double whole = figures(bar).volume;
            Elems el;
            solid_test::add_polygon(&el, {{r, 0}, {0, r}, {-r, 2 * r}, {-r, 0}});
            SolidRecord* sink = solid_test::build_solid(1, el, 360);
            ASSERT_NE(sink, nullptr);
            sol_insert(sink, 1);
            const std::string where = "s " + std::to_string(s) + " segs " + std::to_string(segs);
            EXPECT_EQ(bool_run(0, 0, nullptr, BOOL_DIFFERENCE, sink, bar), 1) << where;
            Figures g = figures(bar);
            EXPECT_TRUE(g.closed) << where;
            EXPECT_EQ(g.v - g.e + g.f - (g.loops - g.f), 0) << where;
            EXPECT_GT(whole - g.volume, 0) << where;
            EXPECT_LT(whole - g.volume, 0.05 * whole) << where;
            solid_test::free_all_solids();
        }
}

}  // namespace
