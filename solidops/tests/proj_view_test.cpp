/*
 * Projects selected solids into 2D drawing entities and compares what lands in the entity store
 * with outlines worked out by hand. The fixture sets the view rotation, builds and selects shapes,
 * runs the plain or the hidden-edge pass and reads the entities back. The view and the store are
 * global, so both are reset around each test, and a test that projects twice has to restart the
 * store in between. The last test feeds point chains straight to proj_fit_arcs, without solids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_entity.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/tests/solid_fixture.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/proj_view.h"
#include "solidops/tests/bool_shapes.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

using namespace solid_test;

namespace {

// Holds copies of the numbers, so a result stays usable after the store is restarted for a second
// projection.
struct Written {
    int type;
    std::vector<double> reals;
};

struct Projection : Solids {
    void SetUp() override
    {
        Solids::SetUp();
        ent_store_start();
        saved_view = v3d_view_xf;
        // The identity rotation: view x and y are the model's x and y, and a larger z lies nearer
        // the viewer.
        view({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    }
    void TearDown() override
    {
        v3d_view_xf = saved_view;
        ent_store_start();
        Solids::TearDown();
    }
    // Rows of the view rotation; the view centre at the origin.
    static void view(Point3D x, Point3D y, Point3D z)
    {
        const Point3D r[3] = {x, y, z};
        for (int i = 0; i < 3; i++) {
            // Rows are scaled to length one, so a test can pass {1, 1, 1} and get 0.577 in each
            // place. They must already be perpendicular to each other, and none may be zero, as
            // the length is a divisor.
            double l = std::sqrt(r[i].x * r[i].x + r[i].y * r[i].y + r[i].z * r[i].z);
            v3d_view_xf.m[3 * i] = r[i].x / l, v3d_view_xf.m[3 * i + 1] = r[i].y / l;
            v3d_view_xf.m[3 * i + 2] = r[i].z / l;
        }
        v3d_view_xf.t = {0, 0, 0};
    }
    static SolidRecord* chosen(const bool_test::Shape& s)
    {
        SolidRecord* r = bool_test::solid_of(s);
        r->selected = 1;
        return r;
    }
    // Collects the faces, lets one pass write its edges to the store and frees the faces before
    // reading back. The whole store is returned, including entities from before the call.
    static std::vector<Written> project(int plain)
    {
        ProjFace* faces = proj_collect_faces(plain);
        if (plain) proj_plain_edges(faces);
        else EXPECT_EQ(proj_hidden_edges(faces), 1);
        proj_free_faces(faces);
        std::vector<Written> out;
        // Runs from the newest entity to the oldest, so results come in reverse order of writing;
        // tests that compare whole lists sort them first.
        for (EntityNode* n = ent_list_head; n; n = n->older) {
            EntityRecord e;
            ent_get(&e, n);
            // The mask drops the top bit of the type byte, leaving the value that is compared with
            // ENT_LINE and ENT_ARC.
            out.push_back({e.type & 0x7f, std::vector<double>(e.reals, e.reals + e.n_reals)});
        }
        return out;
    }
    Transform3D saved_view;
};

int count_of(const std::vector<Written>& w, int type)
{
    return (int)std::count_if(w.begin(), w.end(), [type](const Written& e) { return e.type == type; });
}

// A segment as (x0, y0, x1, y1) with its ends in order, rounded.
std::vector<double> seg(const Written& e)
{
    // Takes only the first two points, so the entity must hold at least four numbers. Rounding to
    // 1e-6 permits exact comparison, adding 0.0 turns a negative zero into zero, and the swap
    // makes direction irrelevant: (10, 0, 0, 0) becomes (0, 0, 10, 0).
    std::vector<double> s = e.reals;
    for (double& v : s) v = std::round(v * 1e6) / 1e6 + 0.0;
    if (std::make_pair(s[2], s[3]) < std::make_pair(s[0], s[1])) std::swap(s[0], s[2]), std::swap(s[1], s[3]);
    return s;
}

TEST_F(Projection, CubeAlongASpaceDiagonalShowsNineEdgesAndAllTwelvePlain)
{
    // The corner (10, 10, 10) points at the viewer. The three edges meeting at the opposite corner
    // (0, 0, 0) are covered, which leaves 9 of 12.
    view({1, -1, 0}, {1, 1, -2}, {1, 1, 1});
    chosen(bool_test::box(0, 0, 0, 10, 10, 10));
    std::vector<Written> hidden = project(0);
    EXPECT_EQ(count_of(hidden, ENT_LINE), 9);
    EXPECT_EQ((int)hidden.size(), 9);
    // Without the restart the second result would also hold the first 9 lines, 21 in all.
    ent_store_start();
    std::vector<Written> plain = project(1);
    EXPECT_EQ(count_of(plain, ENT_LINE), 12);
    EXPECT_EQ((int)plain.size(), 12);
}

// While a projection runs only the chosen solids are shown; the others come
// back afterwards, and a solid the user had hidden stays hidden.
TEST_F(Projection, OnlyTheChosenSolidsAreShownWhileTheProjectionRuns)
{
    SolidRecord* a = chosen(bool_test::box(0, 0, 0, 10, 10, 10));
    a->state_flags |= SOL_ST_SELECTED;
    SolidRecord* b = bool_test::solid_of(bool_test::box(20, 0, 0, 30, 10, 10));
    SolidRecord* c = bool_test::solid_of(bool_test::box(40, 0, 0, 50, 10, 10));
    c->state_flags |= SOL_ST_HIDDEN;
    // All three are projected first, so that the null pointers found on b below show that hiding
    // released its data.
    for (SolidRecord* s : {a, b, c}) sol_project(s);
    std::vector<SolidRecord*> hidden = proj_hide_others();
    // c was hidden already and is therefore not in the list; that is how proj_show_others leaves
    // it hidden.
    EXPECT_EQ(hidden, std::vector<SolidRecord*>{b});
    EXPECT_TRUE(b->state_flags & SOL_ST_HIDDEN);
    EXPECT_EQ(b->proj_vertices, nullptr);
    EXPECT_EQ(b->edges, nullptr);
    EXPECT_FALSE(a->state_flags & (SOL_ST_HIDDEN | SOL_ST_SELECTED));
    EXPECT_NE(a->proj_vertices, nullptr);
    proj_show_others(hidden);
    EXPECT_FALSE(b->state_flags & SOL_ST_HIDDEN);
    EXPECT_NE(b->proj_vertices, nullptr);
    EXPECT_TRUE(c->state_flags & SOL_ST_HIDDEN);
}

// The hidden pass ends by showing that the view is being written; the plain
// pass shows nothing of its own.
TEST_F(Projection, TheHiddenPassShowsTheWritingOfTheViewInThePromptArea)
{
    chosen(bool_test::box(0, 0, 0, 10, 10, 10));
    scr_prompt_clear();
    project(0);
    EXPECT_STREQ(prompt_lines[0], msg_text(MSG(4653)));
    EXPECT_STREQ(prompt_lines[1], msg_text(MSG(4883)));
    ent_store_start();
    scr_prompt_clear();
    project(1);
    EXPECT_STREQ(prompt_lines[0], "");
}

TEST_F(Projection, RearBoxIsCutAtTheFrontBoxOutline)
{
    chosen(bool_test::box(0, 0, 0, 10, 10, 10));
    chosen(bool_test::box(5, 5, -20, 15, 15, -10));
    std::vector<Written> w = project(0);
    // In view the rear box covers 5 to 15 both ways and the front one 0 to 10. The front square
    // gives 4 lines. The rear one keeps its top and right edges whole, while its left and bottom
    // edges start only at 10, where they leave the front box: 4 more.
    ASSERT_EQ((int)w.size(), 8);
    std::vector<std::vector<double>> got;
    for (const Written& e : w) {
        ASSERT_EQ(e.type, ENT_LINE);
        got.push_back(seg(e));
    }
    std::sort(got.begin(), got.end());
    std::vector<std::vector<double>> want = {
        {0, 0, 0, 10},   {0, 0, 10, 0},   {0, 10, 10, 10}, {10, 0, 10, 10},
        {5, 15, 15, 15}, {15, 5, 15, 15}, {5, 10, 5, 15},  {10, 5, 15, 5},
    };
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

TEST_F(Projection, HoleInTheFrontFaceLetsTheRearEdgesShowThrough)
{
    // A frame (a square plate with a square hole) in front of a box whose
    // outline lies wholly behind the plate: only the part of the box's
    // outline inside the hole shows.
    bool_test::Shape plate;
    // Vertices 0 to 3 are the outer corners and 4 to 7 the hole's, both at z = 0; adding 8 gives
    // the same corner at z = -1.
    plate.v = {{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 30, 0}, {10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0},
               {0, 0, -1}, {30, 0, -1}, {30, 30, -1}, {0, 30, -1}, {10, 10, -1}, {20, 10, -1}, {20, 20, -1},
               {10, 20, -1}};
    // The second loop of the first two faces is the hole and runs against the outer loop. Loops
    // and normals pair up by index, and the normals of the last four faces point into the hole,
    // away from the material.
    plate.loops = {{{0, 1, 2, 3}, {4, 7, 6, 5}}, {{8, 11, 10, 9}, {12, 13, 14, 15}},
                   {{0, 8, 9, 1}},  {{1, 9, 10, 2}},  {{2, 10, 11, 3}},  {{3, 11, 8, 0}},
                   {{4, 5, 13, 12}}, {{5, 6, 14, 13}}, {{6, 7, 15, 14}}, {{7, 4, 12, 15}}};
    plate.n = {{0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0},
               {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    chosen(plate);
    chosen(bool_test::box(12, 12, -10, 18, 25, -5));
    std::vector<Written> w = project(0);
    std::vector<std::vector<double>> got;
    for (const Written& e : w) got.push_back(seg(e));
    // The plate's 8 edges; the box's bottom edge and its two sides up to
    // the hole's top edge.
    std::vector<std::vector<double>> box_part = {{12, 12, 18, 12}, {12, 12, 12, 20}, {18, 12, 18, 20}};
    // The box spans 12 to 18 by 12 to 25 and the hole 10 to 20, so the sides stop at y = 20 and
    // the top edge at y = 25 stays behind the plate.
    for (const auto& s : box_part) EXPECT_NE(std::find(got.begin(), got.end(), s), got.end()) << s[0] << "," << s[1];
    EXPECT_EQ((int)w.size(), 11);
}

TEST_F(Projection, CylinderFromTheSideShowsItsOutlineAsSilhouettes)
{
    view({1, 0, 0}, {0, 0, 1}, {0, -1, 0});   // looking along +y
    chosen(bool_test::cylinder(0, 0, 10, 0, 20, 32));
    std::vector<Written> w = project(0);
    // The two outline lines of the side, the caps seen edge-on.
    int vertical = 0;
    // View y is the model's z here, so the caps are horizontal lines at 0 and 20. Asking for equal
    // x at both ends and a distance of 10 from the axis leaves only the outline.
    for (const Written& e : w)
        if (e.type == ENT_LINE && e.reals.size() == 4 && std::fabs(e.reals[0] - e.reals[2]) < 1e-9 &&
            std::fabs(std::fabs(e.reals[0]) - 10) < 1e-9)
            vertical++;
    EXPECT_EQ(vertical, 2);
}

TEST_F(Projection, ArcsPolylinesAndLinesFromPointChains)
{
    struct Case {
        const char* name;
        std::vector<Pt2> pts;
        std::vector<int> types;   // entity types written, oldest first
        std::vector<int> points;  // point count of each line entity
    };
    std::vector<Pt2> circle, zigzag;
    // Runs to 32 inclusive: the 33rd point repeats the first within rounding, which closes the
    // chain.
    for (int i = 0; i <= 32; i++) {
        double a = 2 * 3.14159265358979323846 * i / 32;
        circle.push_back({10 * std::cos(a), 10 * std::sin(a)});
    }
    // The height alternates between 0 and 1, so no three neighbours lie on one line and all 300
    // points have to be kept. They come out as 249 + 52 = 301, the shared point counted twice.
    for (int i = 0; i < 300; i++) zigzag.push_back({(double)i, (double)(i % 2)});
    std::vector<Case> cases = {
        {"closed 32-gon", circle, {ENT_ARC}, {}},
        {"four points", {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, {ENT_LINE}, {4}},
        {"three collinear", {{0, 0}, {2, 2}, {1, 1}}, {ENT_LINE}, {2}},
        {"300 points", zigzag, {ENT_LINE, ENT_LINE}, {249, 52}},
    };
    for (const Case& k : cases) {
        ent_store_start();
        proj_fit_arcs(k.pts.data(), (int)k.pts.size());
        std::vector<EntityRecord> got;
        // From the oldest entity on, the opposite of project(), because the expected types and the
        // shared end point depend on the order of writing.
        for (EntityNode* n = ent_list_tail; n; n = n->newer) {
            got.emplace_back();
            ent_get(&got.back(), n);
        }
        ASSERT_EQ(got.size(), k.types.size()) << k.name;
        size_t line = 0;
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].type & 0x7f, k.types[i]) << k.name;
            // The index into points moves on only at line entities, so arcs take no entry there.
            if (k.types[i] == ENT_LINE) EXPECT_EQ(got[i].ints[0], k.points[line++]) << k.name;
        }
        if (std::string(k.name) == "closed 32-gon") {
            EXPECT_NEAR(got[0].reals[0], 0, 1e-9);
            EXPECT_NEAR(got[0].reals[1], 0, 1e-9);
            EXPECT_NEAR(got[0].reals[2], 10, 1e-9);
            EXPECT_EQ(got[0].reals[3], 0);
            EXPECT_EQ(got[0].reals[4], 360);
        }
        if (std::string(k.name) == "300 points") {
            // The pieces share their end point.
            EXPECT_EQ(got[0].reals[2 * 248], got[1].reals[0]);
            // The second piece holds points 248 to 299, so its last one, at index 51, has x = 299.
            EXPECT_EQ(got[1].reals[2 * 51], 299);
        }
        // The last point given, (1, 1), lies between the other two; the line must span the
        // extremes (0, 0) and (2, 2), not first to last.
        if (std::string(k.name) == "three collinear") {
            EXPECT_EQ(got[0].ints[1], 0);
            const double want[4] = {0, 0, 2, 2};
            for (int i = 0; i < 4; i++) EXPECT_NEAR(got[0].reals[i], want[i], 1e-12);
        }
    }
}

}  // namespace
