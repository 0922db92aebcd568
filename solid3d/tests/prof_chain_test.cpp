/*
 * Feeds lines, arcs and stored entities to the contour builder and checks the chains, reverse
 * flags, axis points, prompts and messages that come out. ProfChain passes elements straight in
 * through run() and keeps the resulting chains and params, while StoredProfile stores entity
 * records, selects them and lets the builder collect its contours from there. A contour list
 * starts with a dummy node, so the first real contour is chains->next, and the elements of a
 * contour lie between two dummies, first and last. Interactive runs take their input from
 * posted(), which has to be filled before the call; prompts() and messages() record what the user
 * would have seen.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/util_entity.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/profile/prof_elems.h"
#include "profile_build.h"
#include "solid_fixture.h"

using namespace solid_test;

static const double PI = 3.14159265358979323846;

// Owns the chains of the latest run only. The next run() frees them, so pointers into an earlier
// result must not be used after it. params also lives on between runs: a test that needs known
// axis points or extent sets it again first.
struct ProfChain : Solids {
    ContourChain* chains = nullptr;
    int count = 0;
    ProfileSolidParams params = {};
    // The chains go before the base fixture is taken down. After a refused run the pointer is null
    // here, so prof_chains_free has to accept null.
    void TearDown() override
    {
        prof_chains_free(chains);
        Solids::TearDown();
    }
    // The kinds used here are 1 for a full revolution, 2 for an extrusion, 4 for a ruled solid and
    // 5 for a transition piece; 3 takes an axis like 1. Mind the order of the flags: interactive
    // comes first here but last in prof_chain_elements. Returns the builder's result, 0 for
    // success and -1 for a refusal.
    int run(int kind, const Elems& e, int interactive = 0, int pick_ref = 0, int pick_dir = 0)
    {
        prof_chains_free(chains);
        // Cleared before the call, so that a null pointer after a refusal shows that no chains
        // were handed out, and so that the old list is not freed twice.
        chains = nullptr;
        return prof_chain_elements(kind, e.data(), (int)e.size(), &count, &chains, &params, pick_ref,
                                   pick_dir, interactive);
    }
    std::string last_message() const { return messages().empty() ? "" : messages().back(); }
    // Counts the real elements of a contour by starting after the dummy first and stopping at the
    // dummy last; an empty contour gives 0.
    int elements(const ContourChain* c) const
    {
        int n = 0;
        for (ChainElement* e = c->first->next; e != c->last; e = e->next) n++;
        return n;
    }
};

TEST_F(ProfChain, FourSeparateLinesInAnyOrderAndDirection)
{
    std::vector<ChainElement> sides = {prof_chain_line(0, 0, 30, 0), prof_chain_line(30, 0, 30, 20),
                                       prof_chain_line(30, 20, 0, 20), prof_chain_line(0, 20, 0, 0)};
    // next_permutation visits all 24 orders only when it starts from the sorted one.
    std::vector<int> order = {0, 1, 2, 3};
    int tried = 0;
    do {
        for (int flips = 0; flips < 16; flips++) {
            Elems e;
            for (int k = 0; k < 4; k++) {
                ChainElement c = sides[order[k]];
                // Bit k turns the line at position k of this order, not side k of the rectangle.
                // With flips = 5 the first and third lines fed in have their ends swapped.
                if (flips & (1 << k)) c = prof_chain_line(c.end.x, c.end.y, c.start.x, c.start.y);
                e.push_back(c);
            }
            ASSERT_EQ(run(2, e), 0);
            ASSERT_EQ(count, 1);
            EXPECT_EQ(chains->next->closed, 1);
            EXPECT_EQ(elements(chains->next), 4);
            tried++;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    // Guards the loops themselves: 24 orders times 16 flip patterns make 384 runs.
    EXPECT_EQ(tried, 24 * 16);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ProfChain, LinesTipToTipAndOpenPolylinesAreJoined)
{
    Elems e = {prof_chain_line(0, 0, 10, 0), prof_chain_line(20, 0, 10, 0)};
    ASSERT_EQ(run(1, e), 0);
    ASSERT_EQ(count, 1);
    // Past the dummy first comes the line from 0 to 10, and after it the line given as 20 to 10.
    ChainElement* b = chains->next->first->next->next;
    EXPECT_EQ(b->start.x, 10);   // the second one reversed
    EXPECT_EQ(b->end.x, 20);
    // Two open halves of a rectangle, met end to end, in either direction.
    for (bool flip : {false, true}) {
        Elems h = {prof_chain_line(0, 0, 30, 0), prof_chain_line(30, 0, 30, 20), prof_chain_line(30, 20, 20, 20)};
        // far from the first half, so that the chaining cannot reach it: joined later
        std::vector<ChainElement> other = {prof_chain_line(20, 20, 0, 20), prof_chain_line(0, 20, 0, 0)};
        // Reversing the list and swapping the ends of each line keeps the same path but runs it
        // from (0, 0) to (20, 20). Both halves then start and end at the same points, so one of
        // them has to be turned round before they can be joined.
        if (flip) {
            std::reverse(other.begin(), other.end());
            for (auto& c : other) c = prof_chain_line(c.end.x, c.end.y, c.start.x, c.start.y);
        }
        h.insert(h.end(), other.begin(), other.end());
        ASSERT_EQ(run(2, h), 0);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(chains->next->closed, 1);
    }
}

TEST_F(ProfChain, ACircleAndItsOrientation)
{
    Elems e;
    // One arc from 0 to 360 degrees is a closed contour by itself, and its rising angles make it
    // counter-clockwise.
    add_circle(&e, 0, 0, 5);
    ASSERT_EQ(run(2, e), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(chains->next->closed, 1);
    EXPECT_EQ(chains->next->clockwise, 0);
}

TEST_F(ProfChain, ReverseFlagsOfClockwiseOuterAndHoleContours)
{
    // Bit 0 of an edge word says that the edge is run backwards. The outer contour has to end up
    // counter-clockwise and a hole clockwise, so a clockwise outer contour and a counter-clockwise
    // hole get the bit.
    struct Case {
        bool outer_ccw, hole_ccw;
        int outer_flag, hole_flag;
    } cases[] = {{true, true, 0, 1}, {false, true, 1, 1}, {true, false, 0, 0}, {false, false, 1, 0}};
    for (const Case& c : cases) {
        Elems e;
        add_polygon(&e, rect(0, 0, 40, 40, c.outer_ccw));
        add_polygon(&e, rect(10, 10, 20, 20, c.hole_ccw));
        params = params_for(2, 10);
        ASSERT_EQ(run(2, e), 0);
        ASSERT_EQ(count, 2);
        ProfileElement* elems = nullptr;
        int32_t* w = nullptr;
        int32_t words = 0;
        prof_contours_from_chains(chains, &elems, &w, &words);
        // Word 0 holds the number of contours. Each contour then has three header words, the third
        // being its first element id, followed by one word per edge. With four sides each, the
        // outer edges are w[4] to w[7], the header of the hole is w[8] to w[10] and its edges are
        // w[11] to w[14].
        ASSERT_EQ(words, prof_contour_words(2, 8));
        EXPECT_EQ(w[0], 2);
        EXPECT_EQ(w[3], 1);            // first id of the outer contour
        EXPECT_EQ(w[4 + 4 + 2], 5);    // first id of the hole
        for (int k = 0; k < 4; k++) EXPECT_EQ(w[4 + k] & 1, c.outer_flag);
        for (int k = 0; k < 4; k++) EXPECT_EQ(w[11 + k] & 1, c.hole_flag);
        EXPECT_TRUE(prof_contours_valid(w, words));
        // The element list and the word array belong to the caller and are released separately,
        // the list with prof_elems_free and the array with free. The chains stay with the fixture.
        prof_elems_free(elems);
        free(w);
    }
}

TEST_F(ProfChain, FlippedArcsAreStoredWithPositiveRadius)
{
    Elems e = {prof_chain_line(0, 0, 20, 0)};
    // Centre (10, 0) and radius 10, so the arc goes from (20, 0) over (10, 10) to (0, 0).
    ArcGeom a = {10, 0, 10, 0, 180};   // drawn counter-clockwise from (20, 0): the chain runs it back
    e.push_back(prof_chain_arc(&a));
    e[1] = prof_chain_arc(&a);
    ASSERT_EQ(run(2, e), 0);
    ProfileElement* elems = nullptr;
    int32_t* w = nullptr;
    int32_t words = 0;
    prof_contours_from_chains(chains, &elems, &w, &words);
    int flipped = 0;
    // Unlike the chains, this list has no dummy head: elems is already the first element.
    for (ProfileElement* p = elems; p; p = p->next)
        if (p->kind == PROF_ARC) {
            EXPECT_GT(p->arc->r, 0);
            EXPECT_LT(p->arc->a0, p->arc->a1);
        }
    for (int k = 0; k < 2; k++) flipped += (w[4 + k] & PROF_FLAG_ARC_FLIPPED) != 0;
    EXPECT_EQ(flipped, 0);   // line then arc: the arc keeps its own direction
    prof_elems_free(elems);
    free(w);
    // With the line now ending at (0, 0), the arc has to be run from there to (20, 0), against its
    // own angles. The stored arc keeps its rising angles and the edge word carries the turn.
    Elems r = {prof_chain_line(20, 0, 0, 0), prof_chain_arc(&a)};
    ASSERT_EQ(run(2, r), 0);
    prof_contours_from_chains(chains, &elems, &w, &words);
    flipped = 0;
    for (int k = 0; k < 2; k++) flipped += (w[4 + k] & PROF_FLAG_ARC_FLIPPED) != 0;
    EXPECT_EQ(flipped, 1);
    prof_elems_free(elems);
    free(w);
}

// The errors of the builder, each with its message.
TEST_F(ProfChain, ErrorTable)
{
    auto square = [](double x0, double y0, double s, bool ccw = true) {
        Elems e;
        add_polygon(&e, rect(x0, y0, x0 + s, y0 + s, ccw));
        return e;
    };
    // Puts the parts into one flat list without any separators; the builder has to find the
    // contours by itself.
    auto join = [](std::initializer_list<Elems> parts) {
        Elems e;
        for (const Elems& p : parts) e.insert(e.end(), p.begin(), p.end());
        return e;
    };
    Elems open = {prof_chain_line(0, 10, 10, 10), prof_chain_line(10, 10, 10, 20)};
    // Closed end to end, but the first and third lines cross at (5, 5).
    Elems bowtie = {prof_chain_line(0, 0, 10, 10), prof_chain_line(10, 10, 10, 0), prof_chain_line(10, 0, 0, 10),
                    prof_chain_line(0, 10, 0, 0)};
    // The small square has its left side on x = 0, the left side of the large one, without leaving
    // it.
    Elems touching = join({square(0, 0, 40), square(0, 10, 10)});
    Elems crossing = join({square(0, 0, 40), square(30, 10, 20)});
    Elems outside = join({square(0, 0, 40), square(100, 100, 10)});
    // With equal sizes neither square can hold the other, so this gives the same message as a hole
    // lying outside.
    Elems twin = join({square(0, 0, 40), square(50, 0, 40)});
    Elems nested = join({square(0, 0, 40), square(5, 5, 30), square(10, 10, 10)});
    // Reaches from y = -10 to y = 10, while params_for lays the axis along y = 0.
    Elems sides = square(0, -10, 20);
    Elems circle_rect;
    // The corners of the square are about 14.14 from the centre, inside the radius of 15. The
    // contours do not touch, so only the rule for transition pieces can refuse them.
    add_circle(&circle_rect, 20, 20, 15);
    Elems square_in = square(10, 10, 20);
    circle_rect.insert(circle_rect.end(), square_in.begin(), square_in.end());
    // Four lines, but the second leans from x = 10 to x = 12. The count of sides is right, so it
    // gets a different message from the triangle.
    Elems skew = {prof_chain_line(0, 0, 10, 0), prof_chain_line(10, 0, 12, 10), prof_chain_line(12, 10, 0, 10),
                  prof_chain_line(0, 10, 0, 0)};
    Elems triangle = {prof_chain_line(0, 0, 10, 0), prof_chain_line(10, 0, 5, 10), prof_chain_line(5, 10, 0, 0)};
    struct Case {
        const char* what;
        int kind;
        Elems elems;
        int message;
    } cases[] = {
        {"two contours for a full revolution", 1, join({square(0, 10, 40), square(10, 20, 10)}), 4686},
        {"an open contour for an extrusion", 2, open, 4687},
        {"an open contour among several", 3, join({square(0, 10, 40), open}), 4688},
        {"a contour crossing itself", 2, bowtie, 4689},
        {"a hole touching the outer contour", 2, touching, 4689},
        {"a hole crossing the outer contour", 2, crossing, 4689},
        {"a hole outside the outer contour", 2, outside, 4690},
        {"two contours of the same size", 2, twin, 4690},
        {"points on both sides of the axis", 1, sides, 4691},
        {"three contours for a ruled solid", 4, join({square(0, 0, 40), square(5, 5, 5), square(20, 20, 5)}), 4692},
        {"a hole inside a hole", 2, nested, 5837},
        {"a triangle for a transition piece", 5, triangle, 5873},
        {"a circle with a rectangle", 5, circle_rect, 5873},
        {"a skewed rectangle", 5, skew, 5874},
    };
    for (const Case& c : cases) {
        // Needed for the check below that each refusal gives exactly one message.
        messages().clear();
        params = params_for(c.kind, 10);
        EXPECT_EQ(run(c.kind, c.elems), -1) << c.what;
        EXPECT_EQ(chains, nullptr) << c.what;
        ASSERT_EQ(messages().size(), 1u) << c.what;
        EXPECT_EQ(messages()[0], msg_text(c.message)) << c.what;
    }
    // A rounded rectangle and a circle are accepted for a transition piece.
    Elems rounded = {prof_chain_line(5, 0, 25, 0)};
    // Each corner arc starts where the line before it ends and stops where the next one begins:
    // this one goes from (25, 0) to (30, 5). The outline is 30 by 20.
    ArcGeom c1 = {25, 5, 5, 270, 360};
    rounded.push_back(prof_chain_arc(&c1));
    rounded.push_back(prof_chain_line(30, 5, 30, 15));
    ArcGeom c2 = {25, 15, 5, 0, 90};
    rounded.push_back(prof_chain_arc(&c2));
    rounded.push_back(prof_chain_line(25, 20, 5, 20));
    ArcGeom c3 = {5, 15, 5, 90, 180};
    rounded.push_back(prof_chain_arc(&c3));
    rounded.push_back(prof_chain_line(0, 15, 0, 5));
    ArcGeom c4 = {5, 5, 5, 180, 270};
    rounded.push_back(prof_chain_arc(&c4));
    messages().clear();
    EXPECT_EQ(run(5, rounded), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ProfChain, AxisOfAnOpenContour)
{
    // Open along y = 0 between (30, 0) and (0, 0); the axis is laid through these two ends.
    Elems e = {prof_chain_line(30, 0, 30, 10), prof_chain_line(30, 10, 0, 10), prof_chain_line(0, 10, 0, 0)};
    ASSERT_EQ(run(1, e), 0);   // no picking: from the end with the smaller x
    EXPECT_EQ(params.ref_point.x, 0);
    EXPECT_EQ(params.dir_point.x, 30);
    // The contour was drawn from the end at x = 30, so the chain has been turned to begin where
    // the axis does.
    EXPECT_EQ(chains->next->start.x, 0);
    // Picked near the end at x = 30: the axis starts there.
    static std::vector<int> marks;
    // The lambdas below capture nothing and can reach marks only because it is static. A static
    // keeps its content if the test is repeated in one process, hence the clear.
    marks.clear();
    sol_host.mark_plus = [](int id, double, double) { marks.push_back(id); };
    sol_host.mark_delete = [](int id) { marks.push_back(-id); };
    // About 1.4 from the end at (30, 0) and 29 from the other, so the end at x = 30 is taken.
    posted().push_back({SOL_INPUT_POINT, 29, 1});
    ASSERT_EQ(run(1, e, 1, 1), 0);
    EXPECT_EQ(params.ref_point.x, 30);
    EXPECT_EQ(params.dir_point.x, 0);
    EXPECT_EQ(prompts().back(), msg_text(4116));
    // Both ends are marked while the user picks, and both marks are removed again; a removal is
    // recorded as the negative id.
    EXPECT_EQ(marks, (std::vector<int>{1, 2, -1, -2}));
    // Esc while picking: a silent failure.
    messages().clear();
    // The posted point was used up by the run before; with nothing left to read, the input counts
    // as Esc.
    EXPECT_EQ(run(1, e, 1, 1), -1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ProfChain, AxisPointsEnteredByTheUser)
{
    Elems e;
    add_polygon(&e, rect(0, 10, 30, 20));
    // Too close, then back from the second point, then a valid axis.
    posted() = {{SOL_INPUT_POINT, 0, 0},  {SOL_INPUT_POINT, 0.005, 0}, {SOL_INPUT_POINT, 1, 1},
                {SOL_INPUT_BACK, 0, 0},   {SOL_INPUT_POINT, 0, 0},     {SOL_INPUT_POINT, 50, 0}};
    ASSERT_EQ(run(1, e, 1), 0);
    EXPECT_EQ(params.ref_point.x, 0);
    EXPECT_EQ(params.dir_point.x, 50);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], msg_text(4694));
    // A second point too close to the first throws both away: after the message the first point is
    // asked for again, just as after a step back. The six inputs therefore give three pairs of
    // prompts.
    EXPECT_EQ(prompts(), (std::vector<std::string>{msg_text(3596), msg_text(3597), msg_text(3596),
                                                   msg_text(3597), msg_text(3596), msg_text(3597)}));
    // An axis through a corner of the contour.
    messages().clear();
    // The line y = 10 runs along the bottom side of the rectangle. No part of the contour lies
    // beyond the axis, yet touching it this way is refused with a message of its own.
    posted() = {{SOL_INPUT_POINT, 0, 10}, {SOL_INPUT_POINT, 50, 10}};
    EXPECT_EQ(run(1, e, 1), -1);
    EXPECT_EQ(messages().back(), msg_text(6006));
    // Esc at the first point.
    messages().clear();
    EXPECT_EQ(run(3, e, 1), -1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ProfChain, ReferencePointOfAnExtrusion)
{
    Elems e;
    add_polygon(&e, rect(5, 7, 30, 20));
    params = {};
    ASSERT_EQ(run(2, e, 1, 0), 0);   // the minimum corner
    EXPECT_EQ(params.ref_point.x, 5);
    EXPECT_EQ(params.ref_point.y, 7);
    // Without a direction pick, the second point is set 10 to the right of the reference point: 5
    // + 10.
    EXPECT_EQ(params.dir_point.x, 15);
    posted() = {{SOL_INPUT_POINT, 1, 2}, {SOL_INPUT_BACK, 0, 0}, {SOL_INPUT_POINT, 3, 4}, {SOL_INPUT_POINT, 3, 9}};
    ASSERT_EQ(run(2, e, 1, 1, 1), 0);
    EXPECT_EQ(params.ref_point.x, 3);
    EXPECT_EQ(params.dir_point.y, 9);
    // Only the second run shows up here, since the first had both pick flags at 0 and asked
    // nothing. Stepping back from the direction brings the reference prompt again, and (3, 4)
    // replaces (1, 2).
    EXPECT_EQ(prompts(), (std::vector<std::string>{msg_text(3677), msg_text(3595), msg_text(3677), msg_text(3595)}));
}

TEST_F(ProfChain, MatchingTwoProfiles)
{
    Elems a, b;
    add_polygon(&a, rect(0, 0, 40, 20));
    // The same shape drawn clockwise from another corner.
    add_polygon(&b, {{50, 30}, {50, 40}, {90, 40}, {90, 30}});
    int n = 0;
    ProfileSolidParams p = params_for(4, 10);
    // chains_of returns lists that the fixture does not hold, so this test frees all three itself.
    ContourChain* ca = chains_of(4, a, &p, &n);
    ContourChain* cb = chains_of(4, b, &p, &n);
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    // 0 means that the contours match. The heights are 20 and 10, so equal sizes are not required,
    // only sides that correspond.
    EXPECT_EQ(prof_contours_match(4, ca->next, cb->next), 0);
    EXPECT_EQ(ca->next->clockwise, cb->next->clockwise);
    // Only x is tested for the end; walking y in step relies on the match having ensured equal
    // element counts.
    for (ChainElement *x = ca->next->first->next, *y = cb->next->first->next; x != ca->next->last;
         x = x->next, y = y->next)
        EXPECT_TRUE(prof_elems_same_shape(x, y));
    EXPECT_NE(prof_contours_match(5, ca->next, cb->next), 0);   // equal counts refused
    Elems t = {prof_chain_line(0, 0, 10, 0), prof_chain_line(10, 0, 5, 10), prof_chain_line(5, 10, 0, 0)};
    ContourChain* ct = chains_of(4, t, &p, &n);
    // Kind 4 needs equal counts, and four sides cannot be paired with three.
    EXPECT_NE(prof_contours_match(4, ca->next, ct->next), 0);
    prof_chains_free(ca);
    prof_chains_free(cb);
    prof_chains_free(ct);
}

TEST_F(ProfChain, SegmentsAndPointsInPolygons)
{
    // c stops 0.00005 short of the start of a and must still count as touching, so the crossing
    // test has to work with a tolerance.
    Seg2 a = {0, 0, 10, 0}, b = {5, -5, 5, 5}, c = {-10, 0, -0.00005, 0}, d = {20, 1, 30, 1}, e = {5, 0, 15, 0};
    EXPECT_EQ(prof_seg_cross(&a, &b), 1);
    EXPECT_EQ(prof_seg_cross(&a, &c), 1);   // touching end to end
    EXPECT_EQ(prof_seg_cross(&a, &d), 0);
    EXPECT_EQ(prof_seg_cross(&e, &a), 1);   // overlapping on one line
    Pt2 sq[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The last point is outside but level with the bottom side: a ray from it towards the square
    // would run along that side and through two corners, where a simple count of crossings easily
    // goes wrong.
    Pt2 in = {5, 5}, out = {15, 5}, on = {10, 5}, level = {5, 10.5}, corner_height = {-5, 0};
    EXPECT_EQ(prof_point_in_polygon(sq, 4, &in), 1);
    EXPECT_EQ(prof_point_in_polygon(sq, 4, &out), 0);
    // A point on the boundary has its own result, -1, apart from 1 for inside and 0 for outside.
    EXPECT_EQ(prof_point_in_polygon(sq, 4, &on), -1);
    EXPECT_EQ(prof_point_in_polygon(sq, 4, &level), 0);
    EXPECT_EQ(prof_point_in_polygon(sq, 4, &corner_height), 0);
}

// Stored entities: lines, polylines, arcs, block and group members; texts
// and other entities are passed over.
struct StoredProfile : Solids {
    // Model 0 and the selection settings are global, so each test begins by resetting them after
    // the base fixture is up.
    void SetUp() override
    {
        Solids::SetUp();
        ent_host = {};
        ent_store_start();
        drw_clear_model(0);
        ent_sel_members = 0;
        ent_select_mode = 1;
    }
    void TearDown() override
    {
        drw_clear_model(0);
        Solids::TearDown();
    }
    // Builds a record by appending to each array and counting as it goes; the lists must fit the
    // arrays of the record. A non-empty text is stored with its closing zero, so "B" gives n_text
    // = 2, while an empty one gives 0.
    static EntityRecord record(int type, std::initializer_list<int> ints, std::initializer_list<double> reals,
                               const char* text = "")
    {
        EntityRecord r = {};
        r.type = (int16_t)type;
        r.colour = 1;
        r.line_type = 1;
        for (int i : ints) r.ints[r.n_ints++] = (int16_t)i;
        for (double v : reals) r.reals[r.n_reals++] = v;
        for (const char* t = text; *t; t++) r.text[r.n_text++] = *t;
        if (*text) r.text[r.n_text++] = 0;
        return r;
    }
    // Relies on ent_add putting the new entity at the head of the list. Members of a block or
    // group are stored with select false, so that they are reached through their owner and not a
    // second time by themselves.
    EntityNode* store(EntityRecord r, bool select = true)
    {
        EXPECT_EQ(ent_add(0, 1, &r), 0);
        if (select) ent_select_toggle(0, ent_list_head, 0);
        return ent_list_head;
    }
};

TEST_F(StoredProfile, ContoursFromStoredEntities)
{
    // An outline of a polyline and a line, a round hole as two arcs, a
    // square hole in a block, a triangle hole in a group, a text and a lone
    // point of a polyline.
    store(record(ENT_LINE, {3, 0}, {0, 0, 100, 0, 100, 60}));
    // Two segments from the first polyline and three from this one give the outer contour five
    // elements; its left side is split at (0, 30).
    store(record(ENT_LINE, {4, 0}, {100, 60, 0, 60, 0, 30, 0, 0}));
    store(record(ENT_ARC, {}, {20, 30, 8, 0, 180}));
    // The lower half of the circle, given with a negative radius and falling angles; it shares the
    // ends (28, 30) and (12, 30) with the upper half.
    store(record(ENT_ARC, {}, {20, 30, -8, 360, 180}));
    store(record(0x4802, {2, 0}, {40, 20, 50, 20}), false);
    store(record(0x4802, {3, 0}, {50, 20, 50, 30, 40, 30}), false);
    store(record(0x4802, {2, 0}, {40, 30, 40, 20}), false);
    store(record(ENT_BLOCK, {1, 3, 0, 1}, {0, 0}, "B"));
    store(record(0x5002, {4, 0}, {70, 20, 90, 20, 80, 40, 70, 20}), false);
    store(record(ENT_GROUP, {1, 1, 0, 1}, {0, 0}, "G"));
    store(record(ENT_TEXT, {1, 1, 0, 1}, {10, 10, 5}, "TEXT"));
    store(record(ENT_LINE, {1, 0}, {5, 5}));
    int count = 0;
    ContourChain* chains = nullptr;
    ProfileSolidParams p = params_for(2, 10);
    ASSERT_EQ(prof_chain_contours(2, &count, &chains, &p, 0, 0, 0), 0) << (messages().empty() ? "" : messages()[0]);
    EXPECT_EQ(count, 4);
    std::vector<int> sizes;
    for (ContourChain* c = chains->next; c; c = c->next) {
        int n = 0;
        for (ChainElement* e = c->first->next; e != c->last; e = e->next) n++;
        sizes.push_back(n);
        EXPECT_EQ(c->closed, 1);
    }
    EXPECT_EQ(sizes[0], 5);   // the outer contour first
    // Only the outer contour has a fixed place. The holes may come in any order, so their sizes
    // are sorted: two arcs, three sides, four sides.
    std::sort(sizes.begin() + 1, sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{5, 2, 3, 4}));
    ProfileElement* elems = nullptr;
    int32_t* w = nullptr;
    int32_t words = 0;
    prof_contours_from_chains(chains, &elems, &w, &words);
    // The elements and words do not depend on the chains, which can go before the solid is made.
    prof_chains_free(chains);
    // On success the solid takes over the element list, so only the word array is freed here.
    SolidRecord* s = sol_new_from_profile(elems, 2, 0, w, words, &p, 1);
    ASSERT_NE(s, nullptr);
    // The square hole takes 10 * 10 and the triangle, with base and height of 20, takes 200.
    double area = 100 * 60 - 100 - 200;
    // The round hole is a 32-gon of radius 8.
    area -= 16 * 64 * std::sin(2 * PI / 32);
    EXPECT_NEAR(volume_of(s), area * 10, 1e-6);
    free(w);
    free_solid(s);
}

TEST_F(StoredProfile, ElementsToAndFromEntities)
{
    EntityNode* poly = store(record(ENT_LINE, {3, 0}, {0, 0, 10, 0, 10, 5}), false);
    double reals[6];
    ent_get_reals(poly, reals, poly->n_reals);
    ProfileElement* e = nullptr;
    prof_elem_from_entity(poly->type, reals, poly->n_reals, &e);
    ASSERT_EQ(e->kind, PROF_POLYLINE);
    EXPECT_EQ(e->n_points, 3);
    EXPECT_EQ(e->points[2].y, 5);
    EntityRecord r = {};
    prof_elem_to_entity(&r, e);
    EXPECT_EQ(r.type, ENT_LINE);
    EXPECT_EQ(r.ints[0], 3);
    EXPECT_EQ(r.n_ints, 2);
    EXPECT_EQ(r.n_reals, 6);
    // r started out zeroed, so the colour is filled in by the conversion.
    EXPECT_EQ(r.colour, 1);
    // Scaling by 2 about (10, 0) takes x = 0 to 10 + (0 - 10) * 2 = -10.
    prof_elem_scale(e, 10, 0, 2);
    EXPECT_EQ(e->points[0].x, -10);
    prof_elems_free(e);
    EntityNode* text = store(record(ENT_TEXT, {1, 1, 0, 1}, {1, 1, 5}, "X"), false);
    double at[3];
    ent_get_reals(text, at, 3);
    // A text still yields an element, of kind 0, which has to be freed like the others. Turned
    // back into a record it leaves the type at 0 but still sets the line type.
    prof_elem_from_entity(text->type, at, text->n_reals, &e);
    EXPECT_EQ(e->kind, 0);
    EntityRecord empty = {};
    prof_elem_to_entity(&empty, e);
    EXPECT_EQ(empty.type, 0);
    EXPECT_EQ(empty.line_type, 1);
    prof_elems_free(e);
}
