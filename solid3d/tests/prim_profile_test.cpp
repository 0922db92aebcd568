// Primitives: the table of types and their remembered values, the value
// checks of the dialogs, the generated profiles (their entities, tags and
// corrections), the drawing parked and brought back, and every type's
// profile taken by the contour builder into a solid.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/dwb/tests/picture_check.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_edit.h"
#include "solid3d/profile/prim_cmds.h"
#include "solid3d/profile/prim_params.h"
#include "profile_build.h"
#include "solid_fixture.h"

using namespace solid_test;

namespace {

// Tangent of 30 degrees: a drill point of radius r is r * kTan30 long, so its flank stands 60
// degrees to the axis. Radius 5 gives a point about 2.887 long.
const double kTan30 = std::tan(3.14159265358979323846 / 6);

// Values for one primitive, held for the length of a scope. The list fills the values in table
// order and leaves the has_value marks alone; a shorter or empty list leaves the rest as
// prim_params_init set them. It must not be longer than the type's n_params, since the loop does
// not check.
struct Params {
    PrimitiveParams p;
    Params(int type, std::initializer_list<double> values)
    {
        // Has to come before the loop, which writes into the params array that this call sets up.
        prim_params_init(&p, type);
        int k = 0;
        for (double v : values) p.params[k++].value = v;
    }
    ~Params() { prim_params_free(&p); }
    double v(int k) const { return p.params[k].value; }
};

// One stored entity of a generated profile.
struct Ent {
    int type, tag;
    std::vector<double> reals;
};

// Puts an entity store and an empty drawing on top of the solids fixture. The base is set up first
// and torn down last, so the drawing is cleared while the base is still up. Tests that expect an
// empty entity list, or a type without remembered values, rely on this start.
struct Primitives : Solids {
    void SetUp() override
    {
        Solids::SetUp();
        ent_host = {};
        ent_store_start();
        drw_clear_model(0);
        prim_defaults_start();
    }
    void TearDown() override
    {
        drw_clear_model(0);
        Solids::TearDown();
    }
    // The temporary entities, oldest first.
    static std::vector<Ent> entities()
    {
        std::vector<Ent> out;
        // The list runs from the tail through the newer links, so the indices in the tests follow
        // the order in which the profile was made.
        for (EntityNode* n = ent_list_tail; n; n = n->newer) {
            // The type is masked so that it can be compared with ENT_LINE or ENT_POINT whatever
            // other bits the node carries. The vector gets its full size here because
            // ent_get_reals copies into it.
            Ent e{n->type & ENT_TYPE_MASK, n->sel_tag, std::vector<double>(n->n_reals)};
            ent_get_reals(n, e.reals.data(), n->n_reals);
            out.push_back(e);
        }
        return out;
    }
    // Makes the profile, copies its entities out and takes it down again, so the result stays
    // usable after the nodes have left the drawing. The parameters are not const: the generator
    // writes its corrections back into them, and the chamfer test reads them afterwards.
    static std::vector<Ent> profile_of(Params& p)
    {
        EXPECT_EQ(prim_make_profile(&p.p, 1), 0);
        std::vector<Ent> e = entities();
        prim_make_profile(nullptr, 0);
        return e;
    }
};

// Compares a line entity with a flat list of x, y pairs; a closed outline repeats its first point
// at the end. The size is asserted before the loop so that a short entity is not read past its
// end. A failed ASSERT leaves only this helper, and the calling test runs on.
void expect_points(const Ent& e, std::vector<double> xy)
{
    ASSERT_EQ(e.type, ENT_LINE);
    ASSERT_EQ(e.reals.size(), xy.size());
    for (size_t i = 0; i < xy.size(); i++) EXPECT_NEAR(e.reals[i], xy[i], 1e-9) << "coordinate " << i;
}

}  // namespace

TEST_F(Primitives, EveryTypeOwnsItsRunOfTheTable)
{
    // Index of each type's first record. A run ends where the next begins, so 0, 3, 5 give the
    // first type three values and the second two. The last run has no successor here, which is why
    // the hole's own count is used to reach the end: 73 + 7 = 80.
    const int first[PRIM_TYPE_COUNT] = {0, 3, 5, 9, 16, 19, 22, 26, 30, 34, 37, 40, 44, 48, 51, 56, 59, 64, 73};
    for (int t = 0; t < PRIM_TYPE_COUNT; t++) EXPECT_EQ(prim_first_record(t), first[t]) << "type " << t;
    Params hole(PRIM_HOLE, {});
    EXPECT_EQ(prim_first_record(PRIM_HOLE) + hole.p.n_params, PRIM_RECORD_COUNT);
    std::string labels;
    for (int k = 0; k < hole.p.n_params; k++) labels += std::string(hole.p.params[k].label) + " ";
    EXPECT_EQ(labels, "d l l1 a l2 d2 typ ");
    EXPECT_EQ(hole.p.params[2].edit_action, 1);
    EXPECT_EQ(hole.p.solid_kind, 1);
    EXPECT_STREQ(hole.p.picture, "v3_18.dwb");
    Params slot(PRIM_SLOT, {});
    EXPECT_EQ(slot.p.params[0].edit_action, 3);
    Params loft(PRIM_RECT_LOFT, {});
    EXPECT_EQ(loft.p.solid_kind, 4);
    // Values 5 and 6 of the loft may be zero or negative, as the value checks below show with -7
    // and 0; value 4 may not.
    EXPECT_TRUE(loft.p.params[5].unsigned_ok && loft.p.params[6].unsigned_ok && !loft.p.params[4].unsigned_ok);
    // The rings show the pictures of their bars and offer only their first
    // value when edited.
    Params ring(PRIM_FILLET_RING, {});
    EXPECT_STREQ(ring.p.picture, "v3_13.dwb");
    // Only bit 0 is tested here, while the first value must have no bit set at all.
    for (int k = 1; k < ring.p.n_params; k++) EXPECT_EQ(ring.p.params[k].edit_hidden & 1, 1);
    EXPECT_EQ(ring.p.params[0].edit_hidden, 0);
    Params sweep(PRIM_RING_SWEEP, {});
    ASSERT_EQ(sweep.p.n_checks, 2);
    // A check holds two indices into the values, not the values themselves: this one wants value 2
    // below value 1.
    EXPECT_EQ(sweep.p.checks[0].smaller, 2);
    EXPECT_EQ(sweep.p.checks[0].larger, 1);
}

TEST_F(Primitives, TheLastValuesAreProposedNextTime)
{
    {
        // This object is freed at the end of the block, so what the next box shows can come only
        // from the remembered table.
        Params box(PRIM_BOX, {});
        for (int k = 0; k < box.p.n_params; k++) EXPECT_FALSE(box.p.params[k].has_value);
        // Only the first value is marked as present. The others must come back without one, so
        // storing has to keep the mark for each value separately.
        box.p.params[0] = {"z", 12, 1, 0, 0, 0};
        prim_params_store(&box.p, PRIM_BOX);
    }
    Params again(PRIM_BOX, {});
    EXPECT_TRUE(again.p.params[0].has_value);
    EXPECT_EQ(again.v(0), 12);
    EXPECT_FALSE(again.p.params[1].has_value);
    // Values are remembered by type: what the box stored must not turn up in the cylinder.
    Params other(PRIM_CYLINDER, {});
    EXPECT_FALSE(other.p.params[0].has_value);
}

TEST_F(Primitives, ValuesAndPairwiseChecks)
{
    // The cases sit on both sides of the limits: the sweep angle passes at 0.02 and 359.99 but
    // fails at 0.01 and 360. A pin's chamfer may be 0, which means none. NAN compares false with
    // everything, so a test written only as "below the minimum" would let it through.
    struct Case {
        int type, index;
        double value;
        int valid;
    } cases[] = {
        {PRIM_RING_SWEEP, 0, 0.02, 1},  {PRIM_RING_SWEEP, 0, 359.99, 1}, {PRIM_RING_SWEEP, 0, 360, 0},
        {PRIM_RING_SWEEP, 0, 0.01, 0},  {PRIM_RECT_LOFT, 5, -7, 1},      {PRIM_RECT_LOFT, 6, 0, 1},
        {PRIM_RECT_LOFT, 4, 0.019, 0},  {PRIM_BOX, 1, 0.02, 1},          {PRIM_PIN, 2, 0, 1},
        {PRIM_BOX, 1, NAN, 0},
    };
    for (const Case& c : cases) {
        Params p(c.type, {});
        EXPECT_EQ(prim_value_valid(c.type, c.index, &p.p.params[c.index], c.value), c.valid)
            << "type " << c.type << " value " << c.index << " = " << c.value;
    }
    Params sweep(PRIM_RING_SWEEP, {});
    // The result is the index of the check that fails, or -1 if all hold. In the second set 10 <
    // 20 satisfies check 0, but value 1 equals value 3, both 20, so check 1 fails: equal values
    // are not enough.
    const double equal[] = {90, 20, 20, 100}, wide[] = {90, 20, 10, 20}, fine[] = {90, 20, 10, 100};
    EXPECT_EQ(prim_failed_check(&sweep.p, equal), 0);   // d2 = d1
    EXPECT_EQ(prim_failed_check(&sweep.p, wide), 1);    // d1 = d
    EXPECT_EQ(prim_failed_check(&sweep.p, fine), -1);
    Params pin(PRIM_PIN, {});
    // 9.995 is below the length 10, yet with the margin it comes to 10.005 and fails.
    const double close[] = {10, 8, 9.995, 0};
    EXPECT_EQ(prim_failed_check(&pin.p, close), 0);     // x1 + 0.01 > l
}

TEST_F(Primitives, ABoxIsACentredRectangleWithItsAxisPoints)
{
    Params box(PRIM_BOX, {30, 20, 10});
    std::vector<Ent> e = profile_of(box);
    ASSERT_EQ(e.size(), 3u);
    // The first value, 30, is the height and does not show in the outline. The sides 20 and 10 are
    // halved about the origin, giving x from -10 to 10 and y from -5 to 5.
    expect_points(e[0], {-10, -5, 10, -5, 10, 5, -10, 5, -10, -5});
    EXPECT_EQ(e[0].tag, 1);
    EXPECT_EQ(e[1].type, ENT_POINT);
    EXPECT_EQ(e[1].tag, 0);
    EXPECT_EQ(e[1].reals, (std::vector<double>{0, 0}));
    EXPECT_EQ(e[2].tag, 1);
    EXPECT_EQ(e[2].reals, (std::vector<double>{50, 0}));
    // Zeroed first, so the 30 found below must have been written by the call.
    ProfileSolidParams out = {};
    prim_profile_extent(&box.p, &out);
    EXPECT_EQ(out.extent, 30);
    // An inch drawing has its standard direction point at 2.
    set_inch();
    Params inch(PRIM_BOX, {1, 1, 1});
    std::vector<Ent> i = profile_of(inch);
    ASSERT_EQ(i.size(), 3u);
    EXPECT_EQ(i[2].reals, (std::vector<double>{2, 0}));
}

TEST_F(Primitives, ChamfersThatDoNotFitAreDroppedAndStoredAsZero)
{
    // Both chamfers fit the diameter but not the length together.
    Params pin(PRIM_PIN, {10, 20, 5, 5});
    std::vector<Ent> e = profile_of(pin);
    // With length 10 the chamfers 5 + 5 leave no straight part between them, so both go and a
    // plain half section remains. It is open, with both ends on the axis y = 0.
    expect_points(e[0], {0, 0, 0, 10, 10, 10, 10, 0});
    EXPECT_EQ(pin.v(2), 0);
    EXPECT_EQ(pin.v(3), 0);
    EXPECT_EQ(e.back().reals, (std::vector<double>{10, 0}));
    // One chamfer too deep for the radius goes alone.
    Params one(PRIM_PIN, {40, 10, 5, 1});
    e = profile_of(one);
    // The radius is 10 / 2 = 5, so a chamfer of 5 would use it up and is dropped. The other one
    // stays and cuts the corner from (39, 5) to (40, 4).
    expect_points(e[0], {0, 0, 0, 5, 39, 5, 40, 4, 40, 0});
    EXPECT_EQ(one.v(2), 0);
    EXPECT_EQ(one.v(3), 1);
    // The drill hole's chamfer must exceed 0.01.
    Params hole(PRIM_DRILL_HOLE, {20, 5, 10, 0.01});
    e = profile_of(hole);
    double E = 5 * kTan30;
    // The section starts at the tip: the point takes E in x up to radius 5, then the lengths 20
    // and 5 follow, ending at E + 25. The chamfer equals the limit 0.01 exactly and is therefore
    // dropped.
    expect_points(e[0], {0, 0, E, 5, E + 25, 5, E + 25, 0});
    EXPECT_EQ(hole.v(3), 0);
}

TEST_F(Primitives, TheHoleHasItsCountersinkCentredOnTheFaceAndItsPoint)
{
    // d 10, l 30, l1 5, countersink a 2, options countersink and point.
    Params hole(PRIM_HOLE, {10, 30, 5, 2, 0, 0, 5.1});
    std::vector<Ent> e = profile_of(hole);
    ASSERT_EQ(e.size(), 7u);   // five steps and the axis points
    double E = 5 * kTan30;
    // The countersink reaches a = 2 to each side of l1 = 5, so it runs from x = 3 to 7. At 45
    // degrees the radius changes by the same 4, which makes the wide part 5 + 4 = 9. Unlike the
    // pin, each step is a line entity of its own.
    expect_points(e[0], {0, 0, 0, 9});
    expect_points(e[1], {0, 9, 3, 9});
    expect_points(e[2], {3, 9, 7, 5});   // 45 degrees, its middle at l1
    EXPECT_NEAR((e[2].reals[0] + e[2].reals[2]) / 2, 5, 1e-12);
    expect_points(e[3], {7, 5, 35, 5});
    expect_points(e[4], {35, 5, 35 + E, 0});
    EXPECT_NEAR(std::atan2(5, E) * 180 / 3.14159265358979323846, 60, 1e-9);   // a 120-degree point
    // The second axis point lies at the tip, past the straight end at 5 + 30 = 35.
    EXPECT_NEAR(e[6].reals[0], 35 + E, 1e-12);
}

TEST_F(Primitives, TwoEqualRectanglesMakeAPrism)
{
    Params loft(PRIM_RECT_LOFT, {10, 40, 20, 40, 20, 0, 0});
    std::vector<Ent> e = profile_of(loft);
    ASSERT_EQ(e.size(), 4u);
    // The two outlines have the same coordinates, so the tag is what tells the first profile from
    // the second.
    EXPECT_EQ(e[0].tag, 1);
    EXPECT_EQ(e[1].tag, 2);
    EXPECT_EQ(e[0].reals, e[1].reals);
    expect_points(e[0], {-20, -10, 20, -10, 20, 10, -20, 10, -20, -10});
}

TEST_F(Primitives, ARingBelowItsLimitGivesNoProfileAndLeavesTheDrawing)
{
    EntityRecord r = {};
    r.type = ENT_LINE;
    r.colour = r.line_type = 1;
    r.n_ints = 2;
    r.ints[0] = 2;
    r.n_reals = 4;
    const double xy[4] = {0, 0, 10, 10};
    memcpy(r.reals, xy, sizeof xy);
    ASSERT_EQ(ent_add(0, 1, &r), 0);
    // Kept as a pointer: the checks below want this very node back, not an equal copy. The undo
    // step is read after ent_add so that the entity's own step is already counted.
    EntityNode* mine = ent_list_head;
    const int32_t step = ent_undo_step;
    Params ring(PRIM_CHAMFER_RING, {5, 5.02, 50, 90, 0});   // s = r1 - x below 0.03
    EXPECT_EQ(prim_make_profile(&ring.p, 1), -1);
    EXPECT_EQ(ent_list_head, mine);
    EXPECT_EQ(ent_undo_step, step);
    // A profile made and taken down leaves the same.
    Params box(PRIM_BOX, {1, 2, 3});
    ASSERT_EQ(prim_make_profile(&box.p, 1), 0);
    // While the profile exists, the user's entity is no longer the head of the list.
    EXPECT_NE(ent_list_head, mine);
    prim_make_profile(nullptr, 0);
    EXPECT_EQ(ent_list_head, mine);
    // Head and tail being the same node shows that no profile entity was left behind.
    EXPECT_EQ(ent_list_tail, mine);
    EXPECT_EQ(ent_undo_step, step);
}

// Takes each listed set of values all the way to a solid. The sweep and the loft have two
// contours, the others one. Types whose options or angles change the outline appear more than
// once.
TEST_F(Primitives, EveryTypeGivesASolid)
{
    struct Case {
        int type;
        std::vector<double> values;
        int contours;
    } cases[] = {
        {PRIM_BOX, {30, 20, 10}, 1},
        {PRIM_CYLINDER, {30, 20}, 1},
        {PRIM_RING_SWEEP, {90, 20, 10, 100}, 2},
        {PRIM_RECT_LOFT, {10, 40, 20, 20, 10, 3, -2}, 2},
        {PRIM_PEG, {5, 20, 8}, 1},
        {PRIM_TUBE, {40, 30, 20}, 1},
        {PRIM_CONE_TUBE, {40, 30, 20, 10}, 1},
        {PRIM_PIN, {40, 10, 1, 1}, 1},
        {PRIM_PIN_FLARE, {40, 10, 3, 1}, 1},
        {PRIM_BLOCK, {10, 30, 20}, 1},
        {PRIM_CONE, {40, 30, 10}, 1},
        {PRIM_DRILL_HOLE, {20, 5, 10, 1}, 1},
        {PRIM_SLOT, {5, 2, 30, 10}, 1},
        {PRIM_FILLET_BAR, {4, 3.14159265358979323846 / 2, 50}, 1},
        {PRIM_FILLET_RING, {2, 20, 180, 270, 0}, 1},
        {PRIM_FILLET_RING, {2, 20, 90, 180, 0}, 1},
        {PRIM_CHAMFER_BAR, {4, 3.14159265358979323846 / 2, 50}, 1},
        {PRIM_CHAMFER_RING, {2, 20, 180, 270, 0}, 1},
        {PRIM_SHAFT, {20, 60, 2, 1, 3, 2, 0, 0, 5.1}, 1},    // chamfers at both ends
        {PRIM_SHAFT, {20, 60, 0, 0, 0, 0, 2, 3, 10.1}, 1},   // fillets at both ends
        {PRIM_SHAFT, {20, 60, 0, 0, 0, 0, 0, 0, 0.1}, 1},
        {PRIM_HOLE, {10, 30, 5, 2, 0, 0, 5.1}, 1},
        {PRIM_HOLE, {10, 30, 5, 0, 8, 16, 2.1}, 1},
        {PRIM_HOLE, {10, 30, 5, 0, 0, 0, 0.1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        Params p(c.type, {});
        for (size_t k = 0; k < c.values.size(); k++) p.p.params[k].value = c.values[k];
        // Starts as true, so the check below passes only if the build itself clears it.
        bool retry = true;
        SolidRecord* s = prim_build_solid(&p.p, nullptr, &retry);
        ASSERT_NE(s, nullptr) << (messages().empty() ? "" : messages().back());
        EXPECT_FALSE(retry);
        EXPECT_EQ(s->kind, p.p.solid_kind);
        EXPECT_EQ(s->contours[0], c.contours);
        EXPECT_GT(s->vertex_count, 0);
        sol_remove(s, 3);
        EXPECT_EQ(ent_list_head, nullptr);   // the drawing is back (empty here)
    }
    // The streamed message is evaluated only when the check fails, so indexing the empty list does
    // no harm on success.
    EXPECT_TRUE(messages().empty()) << messages()[0];
}

TEST_F(Primitives, PlacedPrimitivesCarryTheirOffset)
{
    Params hole(PRIM_DRILL_HOLE, {20, 5, 10, 1});
    bool retry;
    SolidRecord* s = prim_build_solid(&hole.p, nullptr, &retry);
    ASSERT_NE(s, nullptr);
    ASSERT_GE(s->frame_point_count, 8);
    prim_place_on_solid(&hole.p, s);
    // Distance from the tip to the far end of the conical point plus the length: 20 + 5 * tan 30,
    // about 22.887. The frame, the stored offset and the attach point must all agree on it.
    double c = 20 + kTan30 * 10 / 2;
    EXPECT_NEAR(s->frame_points[4].x - s->frame_points[0].x, c, 1e-12);
    EXPECT_EQ(s->profile_params.offset[0], c);
    EXPECT_TRUE(s->edit_flags & SOL_ED_SECOND_FRAME);
    s->params = (double*)calloc(4, sizeof(double));
    s->param_count = 4;
    // The solid stores the type plus one. The steps below change only this number and keep the
    // four values, so each new answer comes from the type: the slot returns the first value, 20,
    // and the box gives code 0.
    s->primitive = PRIM_DRILL_HOLE + 1;
    const double values[4] = {20, 5, 10, 1};
    memcpy(s->params, values, sizeof values);
    int code;
    double value;
    prim_attach_point(s, &code, &value);
    EXPECT_EQ(code, 1);
    EXPECT_NEAR(value, c, 1e-12);
    s->primitive = PRIM_SLOT + 1;
    prim_attach_point(s, &code, &value);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(value, 20);
    s->primitive = PRIM_BOX + 1;
    prim_attach_point(s, &code, &value);
    EXPECT_EQ(code, 0);
    sol_remove(s, 3);
    char text[100];
    prim_base_prompt(PRIM_HOLE, text, sizeof text);
    EXPECT_EQ(std::string(text), msg_text(MSG(4926)));
    prim_base_prompt(PRIM_BOX, text, sizeof text);
    EXPECT_EQ(std::string(text), "");
}

TEST(PrimitivePictures, EachTypeHasADrawingAsItsPicture)
{
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    // Must stop the test here, because building a std::string from a null pointer is undefined.
    ASSERT_NE(bin, nullptr);
    for (int t = 0; t < PRIM_TYPE_COUNT; t++) {
        PrimitiveParams p;
        prim_params_init(&p, t);
        // The table gives a bare file name, which is looked up under vol3. Types may share a
        // picture, as the fillet ring does with its bar.
        expect_picture_drawing(std::string(bin) + "/vol3/" + p.picture);
        prim_params_free(&p);
    }
}

TEST_F(Primitives, AShiftAlongTheSolidsOwnAxisMovesItAndItsOffset)
{
    Params box(PRIM_BOX, {10, 20, 30});
    bool retry;
    SolidRecord* s = prim_build_solid(&box.p, nullptr, &retry);
    ASSERT_NE(s, nullptr);
    sol_xf_identity(&s->placement);
    s->placement.t = {1, 2, 3};
    // Axes count from 1, so axis 3 belongs to offset[2]. The placement moves against the shift, 3
    // - 10 = -7, while the offset grows by +10.
    sol_edit_shift(s, 3, 10);
    EXPECT_NEAR(s->placement.t.z, 3 - 10, 1e-12);
    EXPECT_NEAR(s->placement.t.x, 1, 1e-12);
    EXPECT_NEAR(s->profile_params.offset[2], 10, 1e-12);
    // Turned a quarter about z, its x axis points along y.
    ViewAngles quarter = {3.14159265358979323846 / 2, 0, 0, {0, 0, 0}};
    // Replaces the whole placement, including the earlier translation, so the distances below are
    // counted from zero.
    sol_xf_from_angles(&quarter, &s->placement);
    sol_edit_shift(s, 1, 4);
    // Only the size is compared here; which way the turn points the axis is left open. The offset
    // is kept in the solid's own axes, so it still grows in its first component.
    EXPECT_NEAR(std::fabs(s->placement.t.y), 4, 1e-9);
    EXPECT_NEAR(s->placement.t.x, 0, 1e-9);
    EXPECT_NEAR(s->profile_params.offset[0], 4, 1e-12);
    sol_edit_shift(s, 0, 5);   // no such axis: nothing moves
    EXPECT_NEAR(s->profile_params.offset[0], 4, 1e-12);
    sol_remove(s, 3);
}
