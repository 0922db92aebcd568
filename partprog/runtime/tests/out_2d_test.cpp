// 2D records: layout, hatched areas, arcs through three points, limits.
#include "pp_test_util.h"

#include <cmath>

// Runs small part bodies through the runtime and checks the 2D records that come out, as raw bytes
// for the record layout and through the decoder for the rest. The drawing calls share state: the
// pen, the origin and at most one open hatch. Between hatch_begin and hatch_end a polyline or arc
// joins the boundary of the area instead of becoming a record, and the area is written as one
// record when it ends, so call order decides the result. The bodies capture nothing, so values
// pass between a body and its test through statics.
static std::vector<int16_t> ints(std::initializer_list<int> v)
{
    std::vector<int16_t> r;
    for (int x : v) r.push_back((int16_t)x);
    return r;
}

TEST(Out2D, PolylineOfTwoPointsIs52Bytes)
{
    std::vector<uint8_t> out = run_body(
        []() -> int {
            // The arguments are colour, level and line type, while the head stores line type
            // before level. The values 3 and 2 differ so that a swap shows in the bytes.
            set_pen(7, 3, 2);
            const double xy[4] = {1, 2, 3, 4};
            out_polyline(2, xy);
            return 0;
        },
        input_2d());
    // The output has 16 bytes before the records and 16 after them. The record itself is a 16-byte
    // head, 2 integers of 2 bytes and 4 reals of 8 bytes: 16 + 4 + 32 = 52.
    ASSERT_EQ(out.size(), 16u + 52u + 16u);
    // Head: type 2, colour 7, line type 2, level 3, flags 0, 2 ints, 0 text, 4 reals.
    const uint8_t head[16] = {2, 0, 7, 0, 2, 0, 3, 0, 0, 0, 2, 0, 0, 0, 4, 0};
    EXPECT_EQ(0, memcmp(&out[16], head, 16));
    EXPECT_EQ(out[32], 2);  // point count
    EXPECT_EQ(out[34], 0);
    PphOutput2D o;
    ASSERT_TRUE(pph_decode_2d(out, &o));
    EXPECT_EQ(o.records[0].reals, (std::vector<double>{1, 2, 3, 4}));
}

TEST(Out2D, PointIs32BytesAndCarriesThePen)
{
    PphOutput2D o = run_2d([]() -> int {
        out_point(5, -6);
        return 0;
    });
    ASSERT_EQ(o.records.size(), 1u);
    EXPECT_EQ(pph_dump_record(o.records[0]), "point c1 t1 l1 (5, -6)");
    // A point carries no integers, so its size is the 16-byte head plus 2 reals of 8 bytes.
    EXPECT_EQ(run_body([]() -> int { out_point(0, 0); return 0; }, input_2d()).size(), 16u + 32u + 16u);
}

// The middle point picks which side of the circle is drawn; swapping the end points changes
// nothing. The end angle stays above the start angle, so an arc that passes through 0 degrees runs
// past 360, as in 270..450.
TEST(Out2D, ArcThroughThreePoints)
{
    struct Case {
        double pts[6];
        const char* dump;  // empty: nothing written
    } cases[] = {
        {{0, 0, 1, 1, 2, 0}, "arc c1 t1 l1 centre (1, 0) r 1 0..180"},
        {{2, 0, 1, 1, 0, 0}, "arc c1 t1 l1 centre (1, 0) r 1 0..180"},
        {{0, 0, 1, -1, 2, 0}, "arc c1 t1 l1 centre (1, 0) r 1 180..360"},
        {{1, 0, 0, 1, 1, 2}, "arc c1 t1 l1 centre (1, 1) r 1 90..270"},
        {{0, 1, 1, 0, 0, -1}, "arc c1 t1 l1 centre (0, 0) r 1 270..450"},
        {{0, 0, 1, 0, 2, 0.0001}, ""},  // nearly on one line
        {{0, 0, 1, 1, 0, 0}, ""},       // P1 = P3
        {{0, 0, 0, 0, 1, 1}, ""},       // P1 = P2
        {{0, 0, 1, 1, 2, 2}, ""},       // on one line
    };
    // The body cannot capture the loop variable, so the current case reaches it through this
    // static.
    static const double* pts;
    for (const Case& c : cases) {
        pts = c.pts;
        PphOutput2D o = run_2d([]() -> int {
            out_arc3p(pts);
            // Degenerate points add nothing inside a hatched area either.
            hatch_begin(0, 1);
            out_arc3p(pts);
            hatch_end();
            return 0;
        });
        // The hatch is written in every case. Good points add the plain arc in front of it,
        // degenerate ones leave the hatch as the only record.
        ASSERT_EQ(o.records.size(), *c.dump ? 2u : 1u) << c.dump;
        if (*c.dump) {
            EXPECT_EQ(pph_dump_record(o.records[0]), c.dump);
        }
        // A hatch has two leading integers and one closing integer, and an arc in the boundary
        // adds a single 3: {0, 0, 3, 0} against {0, 0, 0}.
        EXPECT_EQ(o.records.back().ints.size(), *c.dump ? 4u : 3u) << c.dump;
    }
}

TEST(Out2D, CircleFromThreePointsLeavesDegenerateOutputsAlone)
{
    double out[5] = {9, 9, 9, 9, 9};
    const double pts[6] = {0, 0, 1, 0, 2, 0.0001};
    circle_from_3_points(pts, out);
    // A radius of 0 is how the caller learns that there is no circle. The checked centre and angle
    // values keep the 9 they came in with.
    EXPECT_EQ(out[2], 0.0);
    EXPECT_EQ(out[0], 9.0);
    EXPECT_EQ(out[3], 9.0);
}

TEST(Out2D, HatchedAreaCollectsItsBoundary)
{
    PphOutput2D o = run_2d([]() -> int {
        set_pen(1, 0, 1);
        hatch_begin(45, 2.5);
        set_pen(7, 0, 1);  // for the records after the hatch
        const double five[10] = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
        out_polyline(5, five);
        const double arc[5] = {0, 0, 1, 0, 90};
        out_arc(arc);
        hatch_end();
        out_point(0, 0);
        return 0;
    });
    ASSERT_EQ(o.records.size(), 2u);
    const PphRecord& h = o.records[0];
    EXPECT_EQ(h.type, 10);
    // The hatch keeps the pen that was set at hatch_begin. The later change to colour 7 shows only
    // in the point that follows.
    EXPECT_EQ(h.colour, 1);
    // The polyline contributes the pair 2, 5 (its kind and point count) and the arc a lone 3,
    // between the two leading zeros and the closing one.
    EXPECT_EQ(h.ints, ints({0, 0, 2, 5, 3, 0}));
    // Angle and spacing, then 5 points of 2 values, then 5 arc values: 2 + 10 + 5 = 17, so the arc
    // occupies indexes 12 to 16.
    ASSERT_EQ(h.reals.size(), 17u);
    EXPECT_EQ(h.reals[0], 45);
    EXPECT_EQ(h.reals[1], 2.5);
    EXPECT_EQ(h.reals[12], 0);  // the arc follows the ten polyline values
    EXPECT_EQ(h.reals[16], 90);
    EXPECT_EQ(o.records[1].colour, 7);
}

TEST(Out2D, EmptyAndRestartedHatches)
{
    PphOutput2D o = run_2d([]() -> int {
        hatch_begin(10, 1);
        hatch_end();
        hatch_begin(20, 1);
        const double xy[4] = {0, 0, 1, 1};
        out_polyline(2, xy);
        hatch_begin(30, 1);  // drops the open one
        hatch_end();
        hatch_end();  // none open: nothing
        return 0;
    });
    // Only the hatches at 10 and 30 degrees are left. The one at 20 degrees disappears together
    // with its polyline, and the last hatch_end adds no record.
    ASSERT_EQ(o.records.size(), 2u);
    EXPECT_EQ(o.records[0].ints, ints({0, 0, 0}));
    EXPECT_EQ(o.records[0].reals, (std::vector<double>{10, 1}));
    EXPECT_EQ(o.records[1].reals, (std::vector<double>{30, 1}));
}

TEST(Out2D, RoundedRectangleAsHatchBoundary)
{
    PphOutput2D o = run_2d([]() -> int {
        hatch_begin(0, 1);
        // The corners come in descending order here and in ascending order below.
        out_rounded_rect(10, 0, 5, 0, 1);
        hatch_end();
        out_rounded_rect(0, 10, 0, 5, 1);
        return 0;
    });
    ASSERT_EQ(o.records.size(), 9u);
    // Four straight edges give four 2, 2 pairs and the four corner arcs give four 3s. Outside a
    // hatch the same shape becomes eight records, which with the hatch makes nine.
    EXPECT_EQ(o.records[0].ints, ints({0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 0}));
    // Each end of an edge is shortened by the corner radius: the left side from y 0 to 5 becomes 1
    // to 4.
    EXPECT_EQ(pph_dump_record(o.records[1]), "line c1 t1 l1 (0, 1) (0, 4)");
    EXPECT_EQ(pph_dump_record(o.records[5]), "arc c1 t1 l1 centre (1, 1) r 1 180..270");
    EXPECT_EQ(pph_dump_record(o.records[8]), "arc c1 t1 l1 centre (9, 1) r 1 270..360");
}

TEST(Out2D, TextIsCutAt64Characters)
{
    PphOutput2D o = run_2d([]() -> int {
        const double params[6] = {1, 2, 3.5, 90, 99, 0.8};
        out_text(params, std::string(70, 'A').c_str());
        return 0;
    });
    ASSERT_EQ(o.records.size(), 1u);
    const PphRecord& t = o.records[0];
    EXPECT_EQ(t.type, 7);
    // The 65 counts the 64 characters kept and the closing NUL.
    EXPECT_EQ(t.ints, ints({3, 1, 65, 1, -1}));
    EXPECT_EQ(t.text, std::string(64, 'A') + std::string(1, '\0'));
    // The fifth parameter, 99, is written as 0. The height-like 3.5 is followed later by 5.25,
    // which is 1.5 times as much, and the position 1, 2 appears again at the end.
    EXPECT_EQ(t.reals, (std::vector<double>{1, 2, 3.5, 90, 0, 0.8, 5.25, 1, 2}));
}

static int write_notes()
{
    out_note("plain");
    out_note_key("key");
    out_note_fields();
    return 0;
}

TEST(Out2D, NotesOnlyInTheOlderLayout)
{
    // With an input in the current layout, none of the three note calls writes a record.
    EXPECT_TRUE(run_2d(write_notes).records.empty());

    PphLegacyInput in;
    in.notes = {"first", "**" + std::string(90, 'k'), "a|b", "c|d"};
    PphOutput2D o;
    ASSERT_TRUE(pph_decode_2d(run_bytes(write_notes, pph_tmp0_legacy_bytes(in)), &o));
    ASSERT_EQ(o.records.size(), 4u);
    EXPECT_EQ(pph_dump_record(o.records[0]), "note \"plain\"");
    EXPECT_EQ(o.records[0].colour, 0);
    const PphRecord& key = o.records[1];
    EXPECT_EQ(key.type, -1);
    EXPECT_EQ(std::string(key.text.c_str()), "key; " + std::string(79, 'k'));
    // The length is that of "key", the separator "; ", the 79 characters kept from the 90 after
    // the asterisks, and the NUL: 3 + 2 + 79 + 1 = 85.
    EXPECT_EQ(key.ints, ints({3 + 2 + 79 + 1}));
    // out_note_fields writes one record for each input note that contains a '|', in input order;
    // "first" and the "**" note yield none.
    EXPECT_EQ(pph_dump_record(o.records[2]), "note-field \"a|b\"");
    EXPECT_EQ(pph_dump_record(o.records[3]), "note-field \"c|d\"");
}

TEST(Out2D, OriginVariants)
{
    // Static so that the arrays can still be inspected after the body has returned.
    static double poly[4], pts[6];
    PphOutput2D o = run_2d([]() -> int {
        set_origin(10, 20);
        const double xy[4] = {1, 2, 3, 4};
        memcpy(poly, xy, sizeof xy);
        out_polyline_at_origin(2, poly);
        const double arc[5] = {1, 1, 2, 0, 90};
        out_arc_at_origin(arc);
        const double p[6] = {0, 0, 1, 1, 2, 0};
        memcpy(pts, p, sizeof p);
        out_arc3p_at_origin(pts);
        return 0;
    });
    ASSERT_EQ(o.records.size(), 3u);
    EXPECT_EQ(pph_dump_record(o.records[0]), "line c1 t1 l1 (11, 22) (13, 24)");
    EXPECT_EQ(pph_dump_record(o.records[1]), "arc c1 t1 l1 centre (11, 21) r 2 0..90");
    EXPECT_EQ(pph_dump_record(o.records[2]), "arc c1 t1 l1 centre (11, 20) r 1 0..180");
    // The polyline variant shifts a copy, but the three-point arc variant moves the caller's array
    // itself. Calling it twice with the same array would therefore add the origin twice.
    EXPECT_EQ(poly[0], 1.0);  // unchanged
    EXPECT_EQ(pts[0], 10.0);  // left shifted
    EXPECT_EQ(pts[5], 20.0);
}

TEST(Out2D, OversizedElementsAreRefusedWhole)
{
    static int refused;
    PphOutput2D o = run_2d([]() -> int {
        static double xy[2 * 300];
        for (int i = 0; i < 600; i++) xy[i] = i;
        out_polyline(257, xy);  // too many points
        out_polyline(256, xy);  // the largest record
        hatch_begin(0, 1);
        out_polyline(200, xy);
        // This would bring the area to 2 + 400 + 200 = 602 reals. The 200 points already accepted
        // are lost with it.
        out_polyline(100, xy);  // outgrows the reals: the area is refused
        hatch_end();
        hatch_begin(0, 1);
        // One-point polylines use integers fastest: 2 + 400 + 1 integers against only 402 reals,
        // so the integer limit is the one that is hit.
        for (int i = 0; i < 200; i++) out_polyline(1, xy);  // outgrows the integers
        hatch_end();
        hatch_begin(0, 1);
        for (int i = 0; i < 126; i++) out_polyline(1, xy);  // 2 + 252 + 1 integers
        hatch_end();
        refused = part_refused_count;
        return 0;
    });
    ASSERT_EQ(o.records.size(), 2u);
    EXPECT_EQ(o.records[0].ints[0], 256);
    EXPECT_EQ(o.records[0].reals.size(), 512u);
    EXPECT_EQ(o.records[1].ints.size(), 255u);
    // One count each for the 257-point polyline and the two areas. An area counts once, however
    // many calls follow the one that overflowed it.
    EXPECT_EQ(refused, 3);
}

TEST(Out2D, NonFiniteRecordsAreRefused)
{
    PphOutput2D o = run_2d([]() -> int {
        const double bad[4] = {0, NAN, 1, 1};
        out_polyline(2, bad);
        const double arc[5] = {0, 0, INFINITY, 0, 90};
        out_arc(arc);
        hatch_begin(0, 1);
        out_polyline(2, bad);
        hatch_end();
        // The clamped root turns -1 into 0, so this point is finite and is written.
        out_point(sqrt_clamped(-1), 0);
        return 0;
    });
    ASSERT_EQ(o.records.size(), 1u);
    EXPECT_EQ(pph_dump_record(o.records[0]), "point c1 t1 l1 (0, 0)");
}

TEST(Out2D, OwnRecordsInsideAHatchAreRefused)
{
    PphOutput2D o = run_2d([]() -> int {
        hatch_begin(0, 1);
        const double xy[4] = {0, 0, 1, 1};
        out_polyline(2, xy);
        out_point(1, 1);
        const double params[6] = {0, 0, 1, 0, 0, 1};
        out_text(params, "x");
        hatch_end();
        return 0;
    });
    ASSERT_EQ(o.records.size(), 1u);
    // The polyline's 2, 2 pair is all the boundary holds. The refused point and text neither join
    // the area nor spoil it.
    EXPECT_EQ(o.records[0].ints, ints({0, 0, 2, 2, 0}));
}

TEST(Out2D, DrawingCallsWriteNothingIn3D)
{
    PphOutput3D o = run_3d([]() -> int {
        out_point(1, 1);
        const double xy[4] = {0, 0, 1, 1};
        out_polyline(2, xy);
        hatch_begin(0, 1);
        out_polyline(2, xy);
        hatch_end();
        return 0;
    });
    EXPECT_EQ(o.flags, 1);
    EXPECT_TRUE(o.nodes.empty());
}
