// The steel sections (section01 to section06), run as the main program runs them.
#include "partprog/smallparts/tests/spt_test_runs.h"
#include "partprog/suite/pps_checks.h"

// Runs the six section programs on fixed table rows and checks the bytes they return in three
// ways: as decoded records, as dumped text lines and byte for byte. A case table drives the loops:
// its entry names the program and holds the counts and hatch spacing expected, while row_for
// supplies the sizes. Mode 2 gives the drawing and mode 3 the solid. In the drawing, code 0 is the
// plain outline with its points and code 1 adds one hatch as the last record; the solid is the
// same for both codes.
static FstProgram prog(const char* name)
{
    return FstProgram{"smallparts", name};
}

// Rows of the sections' tables, each 1000 long.
static std::vector<double> row_for(const std::string& p)
{
    if (p == "section01") return {50, 6, 6, 3, 1.5, 13.9, 0, 0, 1000};               // T 50
    if (p == "section02") return {100, 50, 6, 8.5, 8.5, 4.5, 0, 0, 15.5, 1000};      // U 100
    // Equal to the section02 row, so a difference between the two drawings in WorkedRows cannot
    // come from the sizes.
    if (p == "section03") return {100, 50, 6, 8.5, 8.5, 4.5, 0, 0, 15.5, 1000};
    if (p == "section04") return {200, 100, 5.6, 8.5, 12, 0, 0, 1000};              // I 200
    if (p == "section05") return {50, 50, 5, 7, 1.4, 1.4, 0, 0, 1000};               // L 50 x 5
    // Reached by section06 and by any name not tested above, so a further program needs its own
    // line before this one.
    return {100, 55, 4.5, 7.5, 10, 0, 0, 1000};                                      // U 100, parallel
}

// The drawing writes one record per edge, but the solid joins a run of straight edges into one
// element, so contour can be smaller than outline. For section04 the 16 edges become 9 pieces; its
// top flange alone is one line of six points.
struct SectionCase {
    const char* prog;
    int outline, points;  // records of the plain view
    const char* spacing;  // of the hatch, millimetres
    int contour;          // pieces of the 3D contour
};
static const SectionCase k_sections[] = {
    {"section01", 14, 3, "spacing 2.5", 14}, {"section02", 12, 3, "spacing 5", 12},
    {"section03", 12, 3, "spacing 5", 12},   {"section04", 16, 2, "spacing 10", 9},
    {"section05", 8, 3, "spacing 5", 7},     {"section06", 10, 2, "spacing 5.5", 5},
};

TEST(Sections, PlainViewThenOneHatch)
{
    for (const SectionCase& c : k_sections) {
        PphOutput2D plain = fst_view(prog(c.prog), row_for(c.prog), {0});
        std::vector<int> t = pph_count_types(plain);
        // Record types 1, 2, 3 and 10 are point, line, arc and hatch, so the outline is the sum of
        // lines and arcs.
        EXPECT_EQ(t[2] + t[3], c.outline) << c.prog;
        EXPECT_EQ(t[1], c.points) << c.prog;
        EXPECT_EQ(t[10], 0) << c.prog;
        // Packs three small numbers into one: 711 is colour 7, level 1, line type 1.
        for (const PphRecord& r : plain.records) EXPECT_EQ(r.colour * 100 + r.level * 10 + r.line_type, 711);
        PphOutput2D hatched = fst_view(prog(c.prog), row_for(c.prog), {1});
        // The lines below take the last record as the hatch, so a wrong count stops the test here.
        ASSERT_EQ(hatched.records.size(), plain.records.size() + 1) << c.prog;
        const PphRecord& h = hatched.records.back();
        ASSERT_EQ(h.type, 10);
        EXPECT_EQ(h.colour * 100 + h.level * 10 + h.line_type, 111);
        std::vector<std::string> lines = fst_lines(fst_run(prog(c.prog), 2, row_for(c.prog), {1}));
        EXPECT_TRUE(fst_has(lines, "hatch c1 t1 l1 angle 45 " + std::string(c.spacing))) << c.prog;
        // The hatch boundary closes, and (but for the T-section) is the outline.
        EXPECT_EQ(pps_hatch_loose_end(h), "") << c.prog;
        std::vector<PphNode> pieces = pps_hatch_pieces(h);
        ASSERT_EQ((int)pieces.size(), c.outline) << c.prog;
        int differ = 0;
        // Piece i can be compared with record i because the outline comes first in the drawing and
        // the points follow it. The comparison adds 0 or 1, so differ counts the unequal edges.
        for (int i = 0; i < c.outline; i++) differ += pieces[i].doubles != plain.records[i].reals;
        EXPECT_EQ(differ, std::string(c.prog) == "section01" ? 4 : 0) << c.prog;
        for (int code : {2, 7}) {
            std::vector<std::string> none = fst_view_lines(prog(c.prog), row_for(c.prog), {code});
            EXPECT_TRUE(none.empty()) << c.prog << " code " << code;
        }
    }
}

TEST(Sections, ExtrudedContourThatCloses)
{
    for (const SectionCase& c : k_sections) {
        std::vector<uint8_t> b = fst_run(prog(c.prog), 3, row_for(c.prog), {0});
        std::vector<std::string> faults;
        pps_check_3d(b, &faults);
        EXPECT_TRUE(faults.empty()) << c.prog << ": " << (faults.empty() ? "" : faults[0]);
        PphOutput3D o;
        ASSERT_TRUE(pph_decode_3d(b, &o));
        // The flags are the sum of the class numbers in use, so 1 means class 1 alone.
        EXPECT_EQ(o.flags, 1) << c.prog;
        std::vector<int> n = spt_node_types(o);
        // Node types are numbered apart from the 2D records: 1 and 2 are contour lines and arcs, 3
        // is the solid.
        EXPECT_EQ(n[1] + n[2], c.contour) << c.prog;
        EXPECT_EQ(n[3], 1) << c.prog;
        EXPECT_EQ(o.nodes[0].type, 3);
        EXPECT_EQ(o.nodes[0].ints[1], 2);
        // The extrusion length, which is the last value of every row.
        EXPECT_EQ(o.nodes[0].doubles[0], 1000);
        EXPECT_EQ(fst_run(prog(c.prog), 3, row_for(c.prog), {1}), b) << c.prog;
        // The 2D outline closes as well.
        PphOutput2D v = fst_view(prog(c.prog), row_for(c.prog), {1});
        EXPECT_EQ(pps_hatch_loose_end(v.records.back()), "") << c.prog;
    }
}

TEST(Sections, WorkedRows)
{
    std::vector<std::string> angle = fst_view_lines(prog("section05"), row_for("section05"), {0});
    ASSERT_EQ(angle.size(), 11u);
    EXPECT_EQ(angle[8], "point c7 t1 l1 (50, 0)");
    EXPECT_EQ(angle[9], "point c7 t1 l1 (0, 50)");
    EXPECT_EQ(angle[10], "point c7 t1 l1 (14, 14)");  // ten times the centroid distances
    // The inner fillet is centred at thickness plus radius on both axes: 5 + 7 = 12.
    EXPECT_EQ(angle[7], "arc c7 t1 l1 centre (12, 12) r 7 180..270");
    // The I-section: centred in 2D, its corner at the origin in 3D.
    PphOutput2D i2 = fst_view(prog("section04"), row_for("section04"), {1});
    // 16 edges, 2 points and the hatch.
    EXPECT_EQ(i2.records.size(), 19u);
    std::vector<std::string> i3 = fst_model_lines(prog("section04"), row_for("section04"));
    // The flange runs in to where the fillet starts: 100/2 - 5.6/2 - 12 = 35.2.
    EXPECT_EQ(i3.back(), "class 1 contour 1 line (0, 0) (0, 8.5) (35.2, 8.5)");
    EXPECT_TRUE(fst_has(i3, "class 1 contour 1 line (35.2, 191.5) (0, 191.5) (0, 200) (100, 200) (100, 191.5) "
                            "(64.8, 191.5)"));
    std::vector<std::string> i2l = fst_view_lines(prog("section04"), row_for("section04"), {0});
    EXPECT_EQ(i2l[0], "line c7 t1 l1 (50, 100) (-50, 100)");
    // The web and fillet give 4.5 + 10 = 14.5, the flange face 100 - 7.5 = 92.5.
    EXPECT_EQ(fst_model_lines(prog("section06"), row_for("section06")).back(),
              "class 1 contour 1 line (0, 0) (0, 100) (55, 100) (55, 92.5) (14.5, 92.5)");
    // The two tapered channels differ in their constants only.
    std::vector<std::string> u8 = fst_view_lines(prog("section02"), row_for("section02"), {0});
    std::vector<std::string> u10 = fst_view_lines(prog("section03"), row_for("section03"), {0});
    // The arc ends square to the sloping flange face: 90 - atan(0.08) = 85.426079 degrees here,
    // and 90 - atan(0.1) = 84.289407 below.
    EXPECT_EQ(u8[5], "arc c7 t1 l1 centre (45.5, -47.654353) r 4.5 0..85.426079");
    EXPECT_EQ(u10[5], "arc c7 t1 l1 centre (45.5, -47.772411) r 4.5 0..84.289407");
    EXPECT_EQ(u8[14], "point c7 t1 l1 (15.5, 0)");
    // The T-section's first point stands half the width above the flange face.
    std::vector<std::string> t = fst_view_lines(prog("section01"), row_for("section01"), {0});
    EXPECT_EQ(t[14], "point c7 t1 l1 (0, 25)");
    EXPECT_EQ(t[16], "point c7 t1 l1 (0, -13.9)");
}

TEST(Sections, InchesChangeOnlyTheSpacing)
{
    for (const SectionCase& c : k_sections) {
        std::vector<std::string> mm = fst_view_lines(prog(c.prog), row_for(c.prog), {1});
        std::vector<std::string> inch = spt_inch_lines(prog(c.prog), row_for(c.prog), {1});
        ASSERT_EQ(mm.size(), inch.size());
        // Only the line that starts with "hatch" may differ. The boundary lines dumped for the
        // hatch go through the equal branch, so its geometry must stay in millimetres too.
        for (size_t i = 0; i < mm.size(); i++)
            if (mm[i].rfind("hatch", 0) != 0) EXPECT_EQ(mm[i], inch[i]) << c.prog;
            else EXPECT_NE(mm[i], inch[i]) << c.prog;
    }
}

TEST(Sections, GoldenDumps)
{
    fst_expect_golden("smallparts", fst_run(prog("section01"), 2, row_for("section01"), {1}), "section01_2d.txt");
    fst_expect_golden("smallparts", fst_run(prog("section02"), 3, row_for("section02")), "section02_3d.txt");
}
