/*
 * Checks how solid records are made from a list of profile elements and an array of contour words,
 * how they are rebuilt in place, and how their frame points are set. A helper writes the elements
 * and words by hand, so that a test can spoil a single word before handing both to
 * sol_new_from_profile. The last argument of that call decides whether faces are generated or only
 * the path is built. One further test covers the growing arrays of the mesh.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "solid3d/input/sol_move_xf.h"
#include "solid3d/mesh/sol_create.h"
#include "profile_build.h"
#include "solid_fixture.h"

using namespace solid_test;

struct SolCreate : Solids {};

// One closed contour of the given lines as elements 1..n.
static ProfileElement* line_elements(const std::vector<Seg2>& lines, std::vector<int32_t>* contours)
{
    ProfileElement* list = nullptr;
    // The contour count comes first, the element count third and the first element id fourth,
    // followed by one zero per element: four lines give {1, 1, 4, 1, 0, 0, 0, 0}.
    contours->assign({1, 1, (int32_t)lines.size(), 1});
    for (size_t i = 0; i < lines.size(); i++) {
        ProfileElement* e = (ProfileElement*)calloc(1, sizeof(ProfileElement));
        e->id = (int32_t)i + 1;
        e->kind = PROF_POLYLINE;
        e->n_points = 2;
        e->points = (Pt2*)malloc(2 * sizeof(Pt2));
        e->points[0] = {lines[i].x1, lines[i].y1};
        e->points[1] = {lines[i].x2, lines[i].y2};
        // Each element goes in front, so the list runs from id n down to 1. The path must
        // therefore follow the ids, not the list order.
        e->next = list;
        list = e;
        contours->push_back(0);
    }
    return list;
}

static const std::vector<Seg2> square = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}};

TEST_F(SolCreate, APathAtTheOriginIsCopiedUnchanged)
{
    std::vector<int32_t> c;
    ProfileElement* e = line_elements(square, &c);
    ProfileSolidParams p = params_for(2, 5);
    SolidRecord* s = sol_new_from_profile(e, 2, 0, c.data(), (int32_t)c.size(), &p, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contour_len, (int32_t)c.size());
    EXPECT_EQ(s->contour_count, 1);
    EXPECT_EQ(memcmp(s->contours, c.data(), c.size() * sizeof(int32_t)), 0);
    // Each line gives x1, y1, x2, y2, so four lines make 16 numbers.
    ASSERT_EQ(s->path_point_count, 16);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(s->path_points[4 * i], square[i].x1);
        EXPECT_EQ(s->path_points[4 * i + 3], square[i].y2);
    }
    EXPECT_EQ(s->path_codes[0], 1);
    EXPECT_EQ(s->path_codes[1], 1);   // closed
    EXPECT_EQ(s->path_codes[2], 4);
    // Only the low byte is compared: 2 for a side along the local x axis, 1 for a side
    // perpendicular to it.
    EXPECT_EQ(s->path_codes[3] & 0xff, 2);
    EXPECT_EQ(s->path_codes[4] & 0xff, 1);   // the vertical side
    EXPECT_EQ(s->faces, nullptr);            // not generated
    free_solid(s);
}

TEST_F(SolCreate, ATurnedFrameGivesOtherCodes)
{
    std::vector<int32_t> c;
    ProfileElement* e = line_elements(square, &c);
    ProfileSolidParams p = params_for(2, 5);
    // With x running up, the local y axis points left, so (0, 0) becomes (0, 10). The distance of
    // 20 to the direction point does not scale the path.
    p.ref_point = {10, 0};
    p.dir_point = {10, 20};   // the local x axis runs up the drawing
    SolidRecord* s = sol_new_from_profile(e, 2, 0, c.data(), (int32_t)c.size(), &p, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->path_codes[3] & 0xff, 1);   // the bottom side is now perpendicular
    EXPECT_EQ(s->path_codes[4] & 0xff, 2);
    EXPECT_NEAR(s->path_points[0], 0, 1e-12);   // (0, 0) is 10 to the left of the reference point
    EXPECT_NEAR(s->path_points[1], 10, 1e-12);
    // Four sides and two caps; the turned frame leaves the volume at 100 * 5.
    EXPECT_EQ(face_count(s), 6);
    EXPECT_NEAR(volume_of(s), 500, 1e-9);
    free_solid(s);
}

TEST_F(SolCreate, InconsistentContoursMakeNoSolid)
{
    std::vector<int32_t> c;
    ProfileElement* e = line_elements(square, &c);
    ProfileSolidParams p = params_for(2, 5);
    // The counts must use up the array exactly. Nine elements would need 4 + 9 = 13 words where 8
    // are given, and four elements leave the ninth word over.
    struct Case {
        const char* what;
        std::vector<int32_t> words;
    } cases[] = {
        {"more elements than words", {1, 1, 9, 1, 0, 0, 0, 0}},
        {"a negative element count", {1, 1, -2, 1}},
        {"more contours than words", {3, 1, 4, 1, 0, 0, 0, 0}},
        {"words after the last contour", {1, 1, 4, 1, 0, 0, 0, 0, 7}},
        {"no words", {}},
    };
    for (const Case& k : cases) {
        // data() of an empty vector need not be null, so the null case is passed explicitly.
        const int32_t* w = k.words.empty() ? nullptr : k.words.data();
        EXPECT_EQ(prof_contours_valid(w, (int32_t)k.words.size()), 0) << k.what;
        EXPECT_EQ(sol_new_from_profile(e, 2, 0, w, (int32_t)k.words.size(), &p, 1), nullptr) << k.what;
    }
    // The elements are still the caller's; a good array makes the solid.
    SolidRecord* s = sol_new_from_profile(e, 2, 0, c.data(), (int32_t)c.size(), &p, 1);
    ASSERT_NE(s, nullptr);
    sol_insert(s, 1);
    int id = s->id, vertices = s->vertex_count;
    for (const Case& k : cases) {
        const int32_t* w = k.words.empty() ? nullptr : k.words.data();
        // A refused rebuild must leave the solid as it was, which the id, vertex count and
        // contours show afterwards.
        EXPECT_EQ(sol_reprofile(s, w, (int32_t)k.words.size(), &p, 1), -1) << k.what;
    }
    EXPECT_EQ(s->id, id);
    EXPECT_EQ(s->vertex_count, vertices);
    EXPECT_NE(s->contours, nullptr);
}

TEST_F(SolCreate, AMissingElementIdBuildsNoPath)
{
    std::vector<int32_t> c;
    ProfileElement* e = line_elements(square, &c);
    // The ids run from 1 to 4, so 40 is not found. The array itself is well formed, so a record is
    // still made, but without contours, path or faces.
    c[3] = 40;   // the first id
    ProfileSolidParams p = params_for(2, 5);
    SolidRecord* s = sol_new_from_profile(e, 2, 0, c.data(), (int32_t)c.size(), &p, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contour_len, 0);
    EXPECT_EQ(s->contours, nullptr);
    EXPECT_EQ(s->path_codes, nullptr);
    EXPECT_EQ(s->faces, nullptr);
    free_solid(s);
}

TEST_F(SolCreate, ReprofileKeepsTheSolidsIdentity)
{
    Elems a;
    add_polygon(&a, rect(0, 0, 10, 10));
    SolidRecord* older = build_solid(2, a, 5);
    SolidRecord* s = build_solid(2, a, 5);
    // Neighbours on both sides show whether the rebuilt solid keeps its place in the list.
    SolidRecord* newer = build_solid(2, a, 5);
    sol_insert(older, 1);
    sol_insert(s, 1);
    sol_insert(newer, 1);
    s->colour = 7;
    s->group_flags = 0xFF;
    s->links = (OperandLink*)calloc(1, sizeof(OperandLink));
    s->link_count = 1;
    // A made-up address, used only for comparing; it is cleared at the end so that no cleanup
    // follows it.
    SolidAttribute* attrs = (SolidAttribute*)0x1234;
    s->attributes = attrs;
    s->placement.t = {4, 5, 6};
    s->edit_flags = SOL_ED_REDUCED | SOL_ED_HELD;
    s->display_flags = 0x3;
    int id = s->id;
    int step = ent_undo_step;
    Elems b;
    add_polygon(&b, rect(0, 0, 20, 10));
    ProfileSolidParams p = params_for(2, 3);
    int count = 0;
    ContourChain* chains = chains_of(2, b, &p, &count);
    ProfileElement* elems = nullptr;
    int32_t* w = nullptr;
    int32_t words = 0;
    prof_contours_from_chains(chains, &elems, &w, &words);
    prof_chains_free(chains);
    // sol_reprofile is given only words, so the elements they name must already hang on the
    // record.
    prof_elems_free(s->profile_elems);   // the edit brings the new elements along
    s->profile_elems = elems;
    ASSERT_EQ(sol_reprofile(s, w, words, &p, 1), 0);
    // The words can be freed here because the record does not hold on to the caller's array.
    free(w);
    EXPECT_EQ(ent_undo_step, step + 1);
    EXPECT_EQ(s->id, id);
    EXPECT_EQ(s->colour, 7);
    // 0xFF becomes 0x3C: the two lowest and two highest bits are cleared, the middle four stay.
    EXPECT_EQ(s->group_flags, 0x3Cu);
    EXPECT_EQ(s->link_count, 1);
    EXPECT_EQ(s->attributes, attrs);
    EXPECT_EQ(s->placement.t.y, 5);
    EXPECT_EQ(s->edit_flags, 0);
    EXPECT_EQ(s->display_flags, 0);
    EXPECT_EQ(older->prev, s);
    EXPECT_EQ(newer->next, s);
    // The new profile of 20 by 10 with height 3 replaces the old volume of 500.
    EXPECT_NEAR(volume_of(s), 600, 1e-9);
    s->attributes = nullptr;
}

TEST_F(SolCreate, FramesByUnitAndOffset)
{
    SolidRecord* s = sol_record_new();
    // Two groups of four points, each an origin and its x, y and z axis ends. The second group
    // carries the profile offset.
    Point3D f[8];
    sol_frame_default(f, s);
    EXPECT_EQ(f[1].x, 50);
    EXPECT_EQ(f[3].z, 50);
    set_inch();
    s->profile_params.offset[0] = 5;
    sol_frame_default(f, s);
    EXPECT_EQ(f[2].y, 2);
    EXPECT_EQ(f[4].x, 5);
    // Offset 5 plus the inch axis length 2; in millimetres the length is 50, which gives 55 below.
    EXPECT_EQ(f[5].x, 7);
    set_mm();
    s->placement = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 100}};
    sol_frame_init(s);
    EXPECT_EQ(s->frame_point_count, 8);
    EXPECT_EQ(s->frame_points[0].z, 100);
    EXPECT_EQ(s->frame_points[5].x, 55);
    sol_xf_from_frame_points(s);
    EXPECT_EQ(s->placement.m[0], 1);
    EXPECT_EQ(s->placement.t.z, 100);
    s->solid_flags = SOL_FL_MIRRORED;
    sol_frame_mirror(s, 1);
    // The y axis ends lay at z 100 before mirroring and now stand one axis length higher.
    EXPECT_EQ(s->frame_points[2].z, 150);
    EXPECT_EQ(s->frame_points[6].z, 150);
    sol_remove(s, 3);
}

TEST_F(SolCreate, AppendingGrowsAsFarAsNeeded)
{
    double* a = nullptr;
    int count = 0, cap = 0;
    std::vector<double> src(1000, 2.5);
    ASSERT_EQ(mesh_append_doubles(&a, &count, 3, &cap, src.data()), 0);
    // A single append far larger than the capacity left by the first one, so the array must grow
    // by what is asked for.
    ASSERT_EQ(mesh_append_doubles(&a, &count, 1000, &cap, src.data()), 0);
    EXPECT_EQ(count, 1003);
    EXPECT_GE(cap, 1007);
    EXPECT_EQ(a[1002], 2.5);
    free(a);
}
