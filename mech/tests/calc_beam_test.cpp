// The beam solution headless: the closed forms of simple beams, the checks of
// Calculate, the mesh, the band elimination against the full one, stopping
// and the faults a solution reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "mech/calc/beam/beam_solve.h"

using namespace beam;

namespace {

// Builds small beams through helpers that append to the section, support and load tables, solves
// them, and compares the nodes with hand formulas or with a second solver. A test fills the
// tables, lets the check accept them and prepare the line loads, then solves and looks nodes up by
// position. Each solution replaces the nodes in the shared tables, so values needed later have to
// be copied first. Lengths are in mm and forces in N; moments and torques are entered in N*m but
// held in N*mm at the nodes, while moment results come back in N*m. Other tests call the load,
// section and check functions directly.
class Beam : public ::testing::Test {
protected:
    BeamParams p;
    BeamTables* t = new BeamTables();

    void SetUp() override
    {
        calc_beam_init_params(&p, 16);
        p.length = 1000;
        calc_beam_accept_data(&p);
    }
    void TearDown() override
    {
        calc_beam_free_nodes(&p, t);
        delete t;
    }
    // The end position comes before d2 and d3 so that sections with one dimension can leave those
    // out. It is measured from the start of the beam, not from the previous section.
    void section(int kind, double d1, double end, double d2 = 0, double d3 = 0)
    {
        t->sections[p.section_count++] = {d1, d2, d3, end, kind};
    }
    void support(double x, int kind) { t->supports[p.support_count++] = {x, kind}; }
    BeamLoad& load(int kind, double x)
    {
        BeamLoad& l = t->loads[p.load_count++];
        // Tests that set the counts back to 0 use the same slots again, so old values must be
        // cleared. The returned reference lets the caller fill in the fields its kind needs.
        l = {};
        l.kind = kind;
        l.position = x;
        return l;
    }
    // Angle 0 acts across the beam and 90 along it.
    void force(double x, double f, double angle = 0)
    {
        BeamLoad& l = load(LOAD_FORCE_POLAR, x);
        l.force = f;
        l.angle = angle;
        calc_beam_force_components(&l);
    }
    // The load starts at x and runs over the extent; a negative extent reaches to the left. The
    // loads are given in N per metre, so 1000 over 1000 mm is 1000 N in all.
    void line(double x, double extent, double qu, double ql = 0)
    {
        BeamLoad& l = load(LOAD_LINE, x);
        l.extent = extent;
        l.q_uniform = qu;
        l.q_linear = ql;
        calc_beam_line_ends(&l);
    }
    int solve(int solver = BEAM_SOLVER_BAND)
    {
        BeamCheck c = calc_beam_check(&p, t->sections, t->supports, t->loads);
        // Not only a test of the input: the check also sets the piece count of each line load,
        // which the solution works with.
        EXPECT_EQ(c.message, 0);
        return calc_beam_solve(&p, t, nullptr, solver);
    }
    const BeamNode& at(double x)
    {
        for (int i = 0; i < p.node_count; ++i)
            if (t->nodes[i].x == x) return t->nodes[i];
        ADD_FAILURE() << "no node at " << x;
        return t->nodes[0];
    }
};

TEST_F(Beam, DefaultsAreTheDataDialogs)
{
    BeamParams q;
    calc_beam_init_params(&q, 20);
    EXPECT_EQ(q.e_modulus, 210000);
    EXPECT_EQ(q.poisson, 0.3);
    EXPECT_EQ(q.element_count, 100);
    EXPECT_EQ(q.piece_threshold, 10);
    EXPECT_EQ(q.canvas_width, 630);
    EXPECT_EQ(q.canvas_height, 220);
    // These two read p, which SetUp gave a length of 1000 before accepting the data. G follows
    // from E / (2 (1 + nu)) = 210000 / 2.6, and the scale is 0.43.
    EXPECT_NEAR(p.g_modulus, 80769.231, 1e-3);
    EXPECT_DOUBLE_EQ(p.scale, (510 - 80) / 1000.0);
}

TEST_F(Beam, SimplySupportedCentralForceMatchesTheClosedForms)
{
    section(SECTION_CIRCLE, 40, 1000);
    support(0, SUPPORT_PIN);
    support(1000, SUPPORT_ROLLER);
    force(500, 1000);
    ASSERT_EQ(solve(), BEAM_SOLVED);
    EXPECT_EQ(p.results_valid, 1);
    EXPECT_EQ(p.node_count, 101);
    // pi x 40^4 / 64. With W = I / 20 = 6283.19 the moment of 250000 N*mm gives the stress of
    // 39.789 below.
    EXPECT_NEAR(t->nodes[1].inertia, 125663.706, 1e-3);
    EXPECT_NEAR(at(500).deflection, 0.78946, 1e-5);  // P L^3 / 48 E I
    EXPECT_NEAR(fabs(at(0).slope), 0.0023684, 1e-7);  // P L^2 / 16 E I
    EXPECT_NEAR(at(0).react_transverse, 500, 1e-6);
    EXPECT_NEAR(at(1000).react_transverse, 500, 1e-6);
    EXPECT_NEAR(at(500).moment_left, 250.000, 1e-6);  // P L / 4, N*m
    EXPECT_NEAR(at(500).moment_right, 250.000, 1e-6);
    EXPECT_NEAR(fabs(at(500).stress_bend_left), 39.789, 1e-3);  // M / W
    EXPECT_NEAR(at(500).stress_eq_left, 39.789, 1e-3);
    // An exact comparison: a supported displacement is zero itself, not a small remainder of the
    // solution.
    EXPECT_EQ(at(0).deflection, 0);
}

// At the largest element count the elements are 0.01 mm long and the
// bending system is ill-conditioned like the fourth power of their number:
// the solution still gives the closed forms to the last digits, and the
// moments, differences over those short elements, to well within 1e-9.
TEST_F(Beam, LargestElementCountKeepsTheClosedForms)
{
    p.element_count = BEAM_MAX_ELEMENTS;
    section(SECTION_CIRCLE, 40, 1000);
    support(0, SUPPORT_PIN);
    support(1000, SUPPORT_ROLLER);
    force(500, 1000);
    ASSERT_EQ(solve(), BEAM_SOLVED);
    ASSERT_EQ(p.node_count, BEAM_MAX_ELEMENTS + 1);
    double ei = 210000 * (3.141592653589793 * pow(40, 4) / 64);
    double w = 1000 * 1e9 / (48 * ei);
    EXPECT_NEAR(at(500).deflection, w, 1e-9 * w);
    EXPECT_NEAR(at(250).deflection, w * 11 / 16, 1e-9 * w);  // P x (3 L^2 - 4 x^2) / 48 E I
    // P L^2 is 1000 x 1e6 = 1e9, so this tolerance is 1e-9 of the slope like the ones around it.
    EXPECT_NEAR(fabs(at(0).slope), 1000 * 1e6 / (16 * ei), 1e-9 * 1e9 / (16 * ei));
    EXPECT_NEAR(at(0).react_transverse, 500, 1e-9);
    EXPECT_NEAR(at(500).moment_left, 250, 250e-9);
    EXPECT_NEAR(at(250).moment_right, 125, 125e-9);
    EXPECT_NEAR(at(500).shear_left, 500, 500e-9);
}

TEST_F(Beam, TwoBasicElementsOnPins)
{
    p.element_count = 2;
    section(SECTION_CIRCLE, 40, 1000);
    support(0, SUPPORT_PIN);
    support(1000, SUPPORT_PIN);
    BeamLoad& f = load(LOAD_FORCE_XY, 500);
    // This kind takes the components directly, so no conversion from amount and angle is needed.
    f.fy = 1000;
    ASSERT_EQ(solve(), BEAM_SOLVED);
    ASSERT_EQ(p.node_count, 3);
    const BeamNode* n = t->nodes;
    EXPECT_NEAR(n[0].react_transverse, 500, 1e-9);
    EXPECT_NEAR(n[2].react_transverse, 500, 1e-9);
    EXPECT_GT(n[1].deflection, 0);
    EXPECT_NEAR(n[0].shear_right, 500, 1e-9);
    EXPECT_NEAR(n[1].shear_left, 500, 1e-9);
    // The shear force is the sum of the transverse forces to the left: 500 from the pin, then 500
    // - 1000 = -500 behind the load. The moment has no jump there because no moment is applied.
    EXPECT_NEAR(n[1].shear_right, -500, 1e-9);
    EXPECT_NEAR(n[1].moment_left, 250, 1e-9);
    EXPECT_NEAR(n[1].moment_right, 250, 1e-9);
}

TEST_F(Beam, CantileverUnderLineLoad)
{
    p.piece_length = 10;
    section(SECTION_CIRCLE, 40, 1000);
    support(0, SUPPORT_CLAMP);
    line(0, 1000, 1000);
    // The check is called apart from the solution so that its piece count can be seen: 1000 mm in
    // pieces of 10 mm gives 100.
    BeamCheck c = calc_beam_check(&p, t->sections, t->supports, t->loads);
    EXPECT_EQ(c.message, 0);
    EXPECT_EQ(t->loads[0].pieces, 100);
    ASSERT_EQ(calc_beam_solve(&p, t, nullptr), BEAM_SOLVED);
    EXPECT_NEAR(at(0).react_transverse, 1000, 1e-4);
    EXPECT_NEAR(at(0).react_moment, -500.000, 1e-4);  // q L^2 / 2
    EXPECT_NEAR(at(1000).deflection, 4.7367, 1e-4);  // q L^4 / 8 E I = 4.7368 with lumped pieces
}

TEST_F(Beam, ClampedShaftInTorsion)
{
    section(SECTION_CIRCLE, 40, 1000);
    support(0, SUPPORT_CLAMP);
    load(LOAD_TORQUE, 1000).torque = 100;
    ASSERT_EQ(solve(), BEAM_SOLVED);
    EXPECT_NEAR(at(1000).twist, 0.0049262, 1e-7);  // T L / G Ip
    EXPECT_NEAR(fabs(at(500).stress_tors_left), 7.958, 1e-3);
    // The default hypothesis takes twice the shear stress, 2 x 7.958, and hypothesis 1 takes the
    // square root of 3 times it, 13.783. The value is computed with the solution, so a change of
    // hypothesis needs a new one.
    EXPECT_NEAR(at(500).stress_eq_left, 15.915, 1e-3);
    EXPECT_NEAR(fabs(at(0).react_torque), 100, 1e-9);
    p.hypothesis = 1;
    ASSERT_EQ(solve(), BEAM_SOLVED);
    EXPECT_NEAR(at(500).stress_eq_left, 13.783, 1e-3);
}

// A hexagonal shaft twisted by 100 N m: the shear stress of the hand
// formula tau = T / (0.188 s^3), s across flats, and the twist T L / (G It)
// with It = 0.115 s^4.
TEST_F(Beam, HexagonalShaftInTorsionGivesTheHandFormula)
{
    for (double s : {20.0, 30.0}) {
        // Back to empty tables, otherwise the second width would be added behind the first beam.
        p.section_count = p.support_count = p.load_count = 0;
        section(SECTION_HEXAGON, s, 1000);
        support(0, SUPPORT_CLAMP);
        load(LOAD_TORQUE, 1000).torque = 100;
        ASSERT_EQ(solve(), BEAM_SOLVED) << s;
        EXPECT_NEAR(fabs(at(500).stress_tors_left), 100e3 / (0.188 * s * s * s), 1e-6) << s;
    }
}

TEST_F(Beam, AxialForceOnAPin)
{
    section(SECTION_SQUARE, 20, 1000);
    support(0, SUPPORT_PIN);
    support(1000, SUPPORT_ROLLER);
    force(1000, 4000, 90);  // along the beam
    ASSERT_EQ(solve(), BEAM_SOLVED);
    EXPECT_EQ(p.has_axial, 1);
    // The cosine of 90 degrees is not exactly zero in floating point, yet that remainder must not
    // count as a transverse load.
    EXPECT_EQ(p.has_transverse, 0);
    EXPECT_NEAR(at(1000).displ_axial, 4000.0 * 1000 / (210000 * 400), 1e-12);  // F L / E A
    // The roller does not hold the beam lengthwise, so the pin takes all 4000 N. The stress is
    // 4000 / (20 x 20) = 10.
    EXPECT_NEAR(at(0).react_axial, -4000, 1e-6);
    EXPECT_NEAR(at(500).stress_axial_left, 10, 1e-9);
}

// The band elimination gives what the full one gives, for every system and
// for sections that change along the beam.
TEST_F(Beam, BandSolverMatchesTheFullElimination)
{
    section(SECTION_TUBE, 40, 300, 5);
    section(SECTION_RECTANGLE, 30, 650, 20);
    section(SECTION_HEXAGON, 36, 1000);
    support(0, SUPPORT_CLAMP);
    support(400, SUPPORT_ROLLER);
    support(1000, SUPPORT_TORSION);
    force(200, 800, 30);
    load(LOAD_MOMENT, 700).moment = 40;
    load(LOAD_TORQUE, 500).torque = -60;
    line(900, -250, 500, 2000);
    ASSERT_EQ(solve(BEAM_SOLVER_FULL), BEAM_SOLVED);
    // A copy, because the next solution replaces the nodes.
    std::vector<BeamNode> full(t->nodes, t->nodes + p.node_count);
    ASSERT_EQ(solve(BEAM_SOLVER_BAND), BEAM_SOLVED);
    ASSERT_EQ((int)full.size(), p.node_count);
    // The full elimination works in double precision, the band one in
    // quadruple.  Already over these 350 nodes double precision keeps the
    // displacements and reactions to some 1e-6 only and the shear forces,
    // third derivatives of the deflection, to some 1e-4; the band solution
    // holds the statics exactly: every shear force is the sum of the
    // transverse forces to its left.
    double worst = 0;
    for (int i = 0; i < p.node_count; ++i) {
        const double* a = &t->nodes[i].fx;
        const double* b = &full[i].fx;
        // Walks through the node as a row of doubles from fx to x, so members placed between these
        // two must stay doubles. Differences are relative for values above 1 and absolute below,
        // which keeps values near zero from blowing up the ratio.
        for (int k = 0; &a[k] <= &t->nodes[i].x; ++k)
            worst = std::max(worst, fabs(a[k] - b[k]) / std::max(1.0, fabs(b[k])));
    }
    EXPECT_LT(worst, 1e-3);
    double sum = 0, off = 0;
    for (int i = 0; i < p.node_count; ++i) {
        const BeamNode& n = t->nodes[i];
        // Before a node's own forces are added the sum is its left shear force, afterwards its
        // right one. The first node has no left side and the last no right side. Over the whole
        // beam the sum must return to zero, which is the balance of loads and reactions.
        if (i > 0) off = std::max(off, fabs(n.shear_left - sum));
        sum += n.react_transverse - n.fy;
        if (i + 1 < p.node_count) off = std::max(off, fabs(n.shear_right - sum));
    }
    EXPECT_LT(off, 1e-9);
    EXPECT_LT(fabs(sum), 1e-9);
    // Two solutions full of zeros would agree as well, so torsion and the middle support must
    // really take part.
    EXPECT_NE(at(700).twist, 0);
    EXPECT_NE(at(400).react_transverse, 0);
}

TEST_F(Beam, MeshJoinsNodesAtTheSamePlace)
{
    p.element_count = 4;  // nodes at 0, 250, 500, 750, 1000
    section(SECTION_CIRCLE, 40, 250);
    section(SECTION_CIRCLE, 30, 1000);
    support(0, SUPPORT_PIN);
    support(600, SUPPORT_ROLLER);
    force(600, 100);
    force(500, 50);
    load(LOAD_MOMENT, 500).moment = 2;
    ASSERT_EQ(solve(), BEAM_SOLVED);
    // The section end at 250 and the loads at 500 fall on mesh points, and the force at 600 shares
    // the node of the support.
    ASSERT_EQ(p.node_count, 6);  // only the support at 600 is new
    EXPECT_EQ(at(600).support, SUPPORT_ROLLER);
    EXPECT_EQ(at(600).mesh_point, 0);
    EXPECT_EQ(at(600).fy, 100);
    EXPECT_EQ(at(500).mesh_point, 1);
    EXPECT_EQ(at(500).fy, 50);
    EXPECT_EQ(at(500).moment, 2000);  // N*mm
    // A node on a section boundary takes the section that ends there, so 250 still has diameter
    // 40. The factor is pi / 64.
    EXPECT_NEAR(at(250).inertia, pow(40, 4) * 0.04908738521234052, 1e-6);  // end not below x
    EXPECT_NEAR(at(500).inertia, pow(30, 4) * 0.04908738521234052, 1e-6);
    // Two nodes at one place would leave an element of zero length between them.
    for (int i = 1; i < p.node_count; ++i) EXPECT_LT(t->nodes[i - 1].x, t->nodes[i].x);
}

TEST_F(Beam, LinePiecesAndLoads)
{
    // Longer loads get the extent divided by the piece length, rounded up, whatever the sign:
    // 200.5 gives 201. The last case has a quotient of 1e22, far beyond an int, so the count stops
    // just above the node limit and can still be refused.
    EXPECT_EQ(calc_beam_line_pieces(10, 10, 1.0), 11);   // not longer than threshold x length
    EXPECT_EQ(calc_beam_line_pieces(-200, 10, 1.0), 200);
    EXPECT_EQ(calc_beam_line_pieces(200.5, 10, 1.0), 201);
    EXPECT_EQ(calc_beam_line_pieces(1e12, 10, 1e-10), BEAM_MAX_NODES + 1);
    // A load reaching to the left: 300 to 500, its linear part full at 300.
    p.piece_threshold = 1;
    p.piece_length = 100;
    section(SECTION_CIRCLE, 40, 1000);
    support(0, SUPPORT_PIN);
    support(1000, SUPPORT_ROLLER);
    line(500, -200, 0, 1000);
    EXPECT_EQ(t->loads[0].from, 300);
    EXPECT_EQ(t->loads[0].to, 500);
    ASSERT_EQ(solve(), BEAM_SOLVED);
    // Two pieces of 100 mm put their forces at their middles, 350 and 450. The linear part falls
    // from 1000 N/m at 300 to zero at 500, so it is 750 N/m at 350, or 75 N over 0.1 m.
    EXPECT_NEAR(at(350).fy, 100 * 0.75, 1e-12);
    EXPECT_NEAR(at(450).fy, 100 * 0.25, 1e-12);
    EXPECT_NEAR(at(0).react_transverse + at(1000).react_transverse, 100, 1e-7);
}

TEST_F(Beam, ForceDirections)
{
    BeamLoad l = {};
    l.fx = -3;
    l.fy = -4;
    calc_beam_force_polar(&l);
    EXPECT_DOUBLE_EQ(l.force, -5);
    // The force keeps the sign of fy, and the angle is 36.87 - 360 degrees. Putting them back
    // gives fx = -5 x sin = -3 and fy = -5 x cos = -4. Without fx the angle is plainly 0 and the
    // force is fy.
    EXPECT_NEAR(l.angle, -323.13, 0.005);
    l.fx = 0;
    l.fy = -4;
    calc_beam_force_polar(&l);
    EXPECT_EQ(l.force, -4);
    EXPECT_EQ(l.angle, 0);
    struct { double angle, fx, fy; } cases[] = {{0, 0, 10}, {90, 10, 0}, {-90, -10, 0}, {30, 5, 8.660254}};
    for (auto c : cases) {
        l.force = 10;
        l.angle = c.angle;
        calc_beam_force_components(&l);
        EXPECT_NEAR(l.fx, c.fx, 1e-6) << c.angle;
        EXPECT_NEAR(l.fy, c.fy, 1e-6) << c.angle;
    }
}

TEST_F(Beam, SectionValues)
{
    BeamNode n = {};
    calc_beam_section_values({10, 0, 0, 1, SECTION_HEXAGON}, &n);
    EXPECT_NEAR(n.torsion_modulus, 188.0, 1e-9);
    EXPECT_NEAR(n.area, 86.6025, 1e-4);
    calc_beam_section_values({20, 10, 0, 1, SECTION_RECTANGLE}, &n);
    // d2 is the height in the plane of bending and enters with its cube, d1 is the width. The
    // torsion modulus below is a^2 b^2 / (3 a + 1.8 b), with a = 20 as the longer side.
    EXPECT_NEAR(n.inertia, 1000.0 * 20 / 12, 1e-9);
    EXPECT_NEAR(n.torsion_modulus, 400.0 * 100 / (18 + 60), 1e-9);
    calc_beam_section_values({40, 5, 0, 1, SECTION_TUBE}, &n);
    // The second dimension of a tube is its wall, so the bore is 40 - 2 x 5 = 30.
    EXPECT_NEAR(n.area, (1600 - 900) * 0.7853981633974483, 1e-9);
    // For a user section the three dimensions are the inertia, the modulus and the area
    // themselves. They say nothing about torsion, so the torsion constant is 0.
    calc_beam_section_values({1000, 100, 50, 1, SECTION_USER}, &n);
    EXPECT_EQ(n.inertia, 1000);
    EXPECT_EQ(n.modulus, 100);
    EXPECT_EQ(n.area, 50);
    EXPECT_EQ(n.torsion_const, 0);
}

TEST_F(Beam, ChecksOfCalculate)
{
    struct Case {
        const char* what;
        // A 0 ends the list of supports, which stand at 0, 400 and 800.
        int kinds[3];
        int load;
        int user;
        int message;
    } cases[] = {
        {"single pin", {SUPPORT_PIN, 0, 0}, LOAD_FORCE_POLAR, 0, 4733},
        {"two rollers", {SUPPORT_ROLLER, SUPPORT_ROLLER, 0}, LOAD_FORCE_POLAR, 0, 4734},
        {"pin and torsion support", {SUPPORT_PIN, SUPPORT_TORSION, 0}, LOAD_FORCE_POLAR, 0, 4734},
        {"two pins", {SUPPORT_PIN, SUPPORT_PIN, 0}, LOAD_FORCE_POLAR, 0, 0},
        {"pin and roller", {SUPPORT_PIN, SUPPORT_ROLLER, 0}, LOAD_FORCE_POLAR, 0, 0},
        {"torque on rollers and pins", {SUPPORT_PIN, SUPPORT_ROLLER, 0}, LOAD_TORQUE, 0, 4736},
        {"torque on a torsion support", {SUPPORT_TORSION, 0, 0}, LOAD_TORQUE, 0, 0},
        {"torque, user section", {SUPPORT_CLAMP, 0, 0}, LOAD_TORQUE, 1, 0},
    };
    for (const Case& c : cases) {
        p.section_count = p.support_count = p.load_count = 0;
        section(c.user ? SECTION_USER : SECTION_CIRCLE, 1000, 1000, 100, 50);
        for (int k = 0; k < 3 && c.kinds[k]; ++k) support(k * 400, c.kinds[k]);
        BeamLoad& l = load(c.load, 700);
        // Both values are set in every case, and the kind of the load decides which one counts: a
        // torque needs no transverse support in spite of fy.
        l.fy = 10;
        l.torque = 10;
        BeamCheck r = calc_beam_check(&p, t->sections, t->supports, t->loads);
        EXPECT_EQ(r.message, c.message) << c.what;
        // The notice comes with message 0, so it informs without refusing the calculation.
        EXPECT_EQ(r.notice, c.user ? 4737 : 0) << c.what;
    }
    // From here the input grows by one item at a time, and each check reports the next thing that
    // is lacking: sections, a last section reaching the full length, supports, loads.
    p.section_count = p.support_count = p.load_count = 0;
    EXPECT_EQ(calc_beam_check(&p, t->sections, t->supports, t->loads).message, 4728);
    section(SECTION_CIRCLE, 40, 900);
    BeamCheck r = calc_beam_check(&p, t->sections, t->supports, t->loads);
    EXPECT_EQ(r.message, 4729);
    EXPECT_EQ(r.end, 900);
    t->sections[0].end = 1000;
    EXPECT_EQ(calc_beam_check(&p, t->sections, t->supports, t->loads).message, 4732);
    support(0, SUPPORT_CLAMP);
    EXPECT_EQ(calc_beam_check(&p, t->sections, t->supports, t->loads).message, 4735);
    force(10, 5);
    EXPECT_EQ(calc_beam_check(&p, t->sections, t->supports, t->loads).message, 0);
    p.element_count = BEAM_MAX_ELEMENTS + 1;
    EXPECT_EQ(calc_beam_check(&p, t->sections, t->supports, t->loads).message, 4753);
    // a mesh that would pass the node limit is refused before anything is allocated
    p.element_count = BEAM_MAX_ELEMENTS;
    p.piece_length = 0.01;
    line(0, 1000, 100);
    EXPECT_EQ(calc_beam_check(&p, t->sections, t->supports, t->loads).message, 4738);
    // The solution is called in spite of the refusal and has to guard the node limit on its own.
    EXPECT_EQ(calc_beam_solve(&p, t, nullptr), BEAM_NO_MEMORY);
    EXPECT_EQ(t->nodes, nullptr);
}

TEST_F(Beam, TorquesOnlyWithAUserSectionGiveValidZeroResults)
{
    section(SECTION_USER, 1000, 1000, 100, 50);
    support(0, SUPPORT_CLAMP);
    load(LOAD_TORQUE, 1000).torque = 100;
    BeamCheck c = calc_beam_check(&p, t->sections, t->supports, t->loads);
    EXPECT_EQ(c.message, 0);
    EXPECT_EQ(c.notice, 4737);
    // Without a torsion constant there is no stiffness to solve with, so torsion is left out. The
    // results still count as valid, and even the clamp shows no reaction torque.
    ASSERT_EQ(calc_beam_solve(&p, t, nullptr), BEAM_SOLVED);
    EXPECT_EQ(p.results_valid, 1);
    for (int i = 0; i < p.node_count; ++i) {
        EXPECT_EQ(t->nodes[i].twist, 0);
        EXPECT_EQ(t->nodes[i].stress_eq_left, 0);
        EXPECT_EQ(t->nodes[i].react_torque, 0);
    }
}

// A held system that is still singular reaches no valid results.
TEST_F(Beam, SingularSystemLeavesNoResults)
{
    section(SECTION_CIRCLE, 40, 1000);
    support(0, SUPPORT_PIN);
    force(500, 1000);
    // A single pin leaves the beam free to turn. The verdict of the check is passed over here, so
    // that the solver itself meets the singular system and must free its nodes.
    calc_beam_check(&p, t->sections, t->supports, t->loads);
    EXPECT_EQ(calc_beam_solve(&p, t, nullptr), BEAM_NOT_FINITE);
    EXPECT_EQ(p.results_valid, 0);
    EXPECT_EQ(t->nodes, nullptr);
}

// The progress callback is a plain function without a context argument, so the counter and its
// limit are kept outside the fixture. Each use has to set both first.
int steps_seen, stop_at;
int count_step(int done)
{
    ++steps_seen;
    return done >= stop_at;
}
int esc_now() { return 1; }

TEST_F(Beam, StoppedSolutionFreesTheNodes)
{
    section(SECTION_CIRCLE, 40, 1000);
    support(0, SUPPORT_PIN);
    support(1000, SUPPORT_ROLLER);
    force(500, 1000);
    BeamProgress stop = {nullptr, count_step, nullptr, nullptr};
    for (int solver : {BEAM_SOLVER_BAND, BEAM_SOLVER_FULL}) {
        steps_seen = 0;
        stop_at = 20;
        calc_beam_check(&p, t->sections, t->supports, t->loads);
        EXPECT_EQ(calc_beam_solve(&p, t, &stop, solver), BEAM_STOPPED);
        // Exactly 20 calls show that the elimination ends at the first request to stop and does
        // not run on to a later step.
        EXPECT_EQ(steps_seen, 20);
        EXPECT_EQ(t->nodes, nullptr);
        EXPECT_EQ(p.results_valid, 0);
    }
    BeamProgress esc = {nullptr, nullptr, esc_now, nullptr};
    EXPECT_EQ(calc_beam_solve(&p, t, &esc), BEAM_STOPPED);
    // A limit that is never reached: the same tables must still give a full solution after the
    // stopped ones.
    stop_at = 1 << 30;
    steps_seen = 0;
    EXPECT_EQ(calc_beam_solve(&p, t, &stop), BEAM_SOLVED);
    // Deflection and slope at 101 nodes make 202 unknowns, and the two supports fix one deflection
    // each, so 200 rows are left and 199 steps are reported. There is only a transverse load, so
    // no other system adds steps.
    EXPECT_EQ(steps_seen, 2 * 101 - 2 - 1);  // rows of the free unknowns, less one
}

}  // namespace
