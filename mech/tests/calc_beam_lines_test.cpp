// The beam's texts: value columns, entry lines, the four listings and the
// results file, read back as a user would see them.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc_fixture.h"
#include "mech/calc/beam/beam_lines.h"
#include "mech/calc/beam/beam_solve.h"
#include "ui/dlg.h"

using namespace beam;

namespace {

// Solves a small two-section beam and compares the text made from it character by character with
// the expected columns. The fixture fills the parameters and tables by hand, runs the check and
// then the solution, and the node listings and the results file are made from the nodes that this
// leaves in the tables. Entry lines need no solution, since they come from the input tables alone.
// Each listing is handed over as one allocated string list, which is unpacked here by index and
// released with free.
std::vector<std::string> entries(const char* list, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(dlg_strlist_entry(list, count, i));
    return out;
}

std::string column(double v, int mode)
{
    char text[64] = "";
    calc_fmt_value(v, text, mode);
    return text;
}

TEST(BeamText, ValueColumns)
{
    // Mode 0 leaves a value blank when it rounds to 0.000, mode 1 prints the zero, and mode -1
    // blanks the column even for 5. A small negative value must lose its sign: -0.0004 shows as
    // 0.000 and not as -0.000.
    EXPECT_EQ(column(0.0004, 0), std::string(11, ' '));
    EXPECT_EQ(column(0.0004, 1), "      0.000");
    EXPECT_EQ(column(-0.0004, 1), "      0.000");
    EXPECT_EQ(column(0.0004, -1), std::string(11, ' '));
    EXPECT_EQ(column(5, -1), std::string(11, ' '));
    EXPECT_EQ(column(-0.001, 0), "     -0.001");
    EXPECT_EQ(column(999999.999, 1), " 999999.999");
    // Fixed notation would need 11 characters for 1000000.000 and leave no blank before it, so the
    // format changes to an exponent here, while 999999.999 still fits.
    EXPECT_EQ(column(1000000.0, 1), " 1.0000e+06");
    char fill[80];
    calc_fill_chars(fill, '-', 71);
    EXPECT_EQ(std::string(fill), std::string(71, '-'));
    // The buffer still holds 71 dashes, so a count of 0 has to write the terminator itself.
    calc_fill_chars(fill, '*', 0);
    EXPECT_EQ(fill[0], 0);
}

// A 1000 mm beam with a section change at 600, a pin and a roller at its ends, a force at 500 and
// a moment at 700. The tables live on the heap, and the listing pointer belongs to the fixture,
// which frees whatever a test leaves in it.
class BeamLines : public CalcTest {
protected:
    BeamParams p;
    BeamTables* t = new BeamTables();
    char* list = nullptr;

    void SetUp() override
    {
        CalcTest::SetUp();
        calc_beam_init_params(&p, 16);
        p.length = 1000;
        p.stress_limit = 120;
        calc_beam_accept_data(&p);
        t->sections[0] = {40, 0, 0, 600, SECTION_CIRCLE};
        t->sections[1] = {30, 20, 0, 1000, SECTION_RECTANGLE};
        t->supports[0] = {0, SUPPORT_PIN};
        t->supports[1] = {1000, SUPPORT_ROLLER};
        BeamLoad& f = t->loads[0];
        f = {};
        f.kind = LOAD_FORCE_POLAR;
        f.force = 1000;
        f.position = 500;
        // The force is entered as amount and angle; this derives the fx and fy components from
        // them.
        calc_beam_force_components(&f);
        BeamLoad& m = t->loads[1];
        m = {};
        m.kind = LOAD_MOMENT;
        m.moment = 12.5;
        m.position = 700;
        p.section_count = 2;
        p.support_count = 2;
        p.load_count = 2;
    }
    void TearDown() override
    {
        free(list);
        // The nodes hang on the tables, so they go before the tables are deleted.
        calc_beam_free_nodes(&p, t);
        delete t;
        CalcTest::TearDown();
    }
    void solve()
    {
        // The check comes first because it also prepares the loads for the solution, such as the
        // number of pieces of a line load.
        ASSERT_EQ(calc_beam_check(&p, t->sections, t->supports, t->loads).message, 0);
        ASSERT_EQ(calc_beam_solve(&p, t, nullptr), BEAM_SOLVED);
    }
    std::string save(const char* date)
    {
        std::string path = scratch_path("beam_results.txt");
        FILE* f = fopen(path.c_str(), "wt");
        EXPECT_NE(f, nullptr);
        // ASSERT cannot be used in a function that returns a value, so a failed open gives an
        // empty string, which the caller asserts against.
        if (!f) return "";
        calc_beam_write_results(f, t->nodes, p, t->sections, t->supports, t->loads, "Gear shaft", "Part 7",
                                "Designer A", date);
        fclose(f);
        // Binary mode keeps the CR of each line, which the results test looks for.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(BeamLines, EntryLines)
{
    // This third load is passed by an explicit count and stays outside p.load_count, so it appears
    // in no solution.
    t->loads[2] = {};
    t->loads[2].kind = LOAD_LINE;
    t->loads[2].q_uniform = 100;
    t->loads[2].q_linear = 50;
    t->loads[2].extent = -200;
    t->loads[2].position = 900;
    EXPECT_EQ(calc_beam_section_lines(t->sections, 2, &list), 2);
    EXPECT_EQ(entries(list, 2), (std::vector<std::string>{"     600.000   CIR   40.00",
                                                          "    1000.000   REC   30.00 x 20.00"}));
    EXPECT_EQ(calc_beam_support_lines(t->supports, 2, &list), 2);
    EXPECT_EQ(entries(list, 2), (std::vector<std::string>{"        0.000   Pin", "     1000.000   Roller"}));
    EXPECT_EQ(calc_beam_load_lines(t->loads, 3, &list), 3);
    EXPECT_EQ(entries(list, 3), (std::vector<std::string>{"     500.000     F,a   1000.00 , 0.00",
                                                          "     700.000      Mb   12.50",
                                                          "     900.000       q   100.00 , 50.00 , -200.00"}));
}

TEST_F(BeamLines, ListingsHaveALineForEveryNodeAndSide)
{
    p.element_count = 100;
    solve();
    // Elements of 10 mm put a mesh point under the section end and both loads, so no extra nodes
    // arise and node 50 lies at x = 500.
    ASSERT_EQ(p.node_count, 101);
    EXPECT_EQ(calc_beam_reaction_lines(t->nodes, p, &list), 2);
    std::vector<std::string> r = entries(list, 2);
    EXPECT_EQ(r[0].substr(0, 13), "        0.000");
    // Resetting the pointer after each free keeps TearDown from freeing the same list again, and
    // lets the last check show that a listing without nodes leaves it null.
    free(list);
    list = nullptr;
    EXPECT_EQ(calc_beam_displacement_lines(t->nodes, p, &list), 101);
    // no axial load: the axial column stays blank, the bending columns show
    std::string mid = dlg_strlist_entry(list, 101, 50);
    EXPECT_EQ(mid.substr(2, 11), "    500.000");
    EXPECT_EQ(mid.substr(13, 14), std::string(14, ' '));
    EXPECT_NE(mid.substr(27, 11), std::string(11, ' '));
    free(list);
    list = nullptr;
    // The first node has only a right side and the last only a left one, while the 99 between have
    // both. With a dash line after each right side that makes 2 + 99 x 3 + 1 = 300 lines.
    EXPECT_EQ(calc_beam_force_lines(t->nodes, p, &list), 300);
    std::vector<std::string> f = entries(list, 300);
    EXPECT_EQ(f[1], std::string(71, '-'));
    EXPECT_EQ(f[0].size(), 69u);  // 2 + 11 + 4 x (3 + 11)
    free(list);
    list = nullptr;
    EXPECT_EQ(calc_beam_stress_lines(t->nodes, p, &list), 300);
    free(list);
    list = nullptr;
    EXPECT_EQ(calc_beam_reaction_lines(nullptr, p, &list), 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(BeamLines, ResultsFileWrittenTwiceDiffersOnlyInTheDate)
{
    solve();
    std::string a = save("Wed Mar 10 14:05:09 1999");
    std::string b = save("Thu Mar 11 09:00:00 1999");
    ASSERT_FALSE(a.empty());
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    std::vector<std::string> lines;
    int differ = 0;
    // a text file: lines end in CR LF
    while (std::getline(sa, la) && std::getline(sb, lb)) {
        EXPECT_EQ(la.back(), '\r');
        la.pop_back();
        lb.pop_back();
        lines.push_back(la);
        if (la != lb) {
            ++differ;
            EXPECT_EQ(la.rfind("Date:  ", 0), 0u) << la;
        }
    }
    EXPECT_EQ(differ, 1);
    // Both dates have the same length, so equal sizes also rule out extra lines at the end of one
    // file, where the loop above would already have stopped.
    EXPECT_EQ(a.size(), b.size());
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[0], "Project:  Gear shaft");
    EXPECT_EQ(lines[1], "Part:  Part 7");
    EXPECT_EQ(lines[2], "Designer:  Designer A");
    EXPECT_EQ(lines[3], "Date:  Wed Mar 10 14:05:09 1999");
    EXPECT_EQ(lines[6], "BEAM CALCULATION");
    EXPECT_EQ(lines[9], " Beam data");
    EXPECT_EQ(lines[10], std::string(strlen("Beam data") + 2, '*'));
    // Compares whole lines, so a wrong blank or column width fails as well as a wrong value.
    auto has = [&](const std::string& s) {
        for (const std::string& l : lines)
            if (l == s) return true;
        return false;
    };
    EXPECT_TRUE(has(std::string(msg_text(4856)) + " : 1000.000"));
    EXPECT_TRUE(has(std::string(msg_text(4859)) + " : 120.000"));
    EXPECT_TRUE(has("     600.000   CIR   40.00"));
    EXPECT_TRUE(has("        0.000   Pin"));
    EXPECT_TRUE(has(" Stresses"));
    EXPECT_TRUE(has(std::string(msg_text(4867))));
    EXPECT_TRUE(has(std::string(strlen(msg_text(4867)) + 3, '-')));
    EXPECT_TRUE(has(std::string(strlen(msg_text(4861)) + 2, '-')));
    // a dash line behind every right side of the force and stress lines, and
    // under the heads of 69 characters of three listings
    int dashes = 0;
    for (const std::string& l : lines)
        if (l == std::string(71, '-')) ++dashes;
    EXPECT_EQ(dashes, 2 * (p.node_count - 1) + 3);
}

}  // namespace
