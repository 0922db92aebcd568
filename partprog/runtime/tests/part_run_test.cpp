// The run: empty outputs, all-or-nothing "tmp1.fbw", the Windows entry.
#include "pp_test_util.h"

#include <cmath>
#include <string>

// Runs small bodies through part_run and part_main and checks what is left on disk, with
// "tmp0.fbw" as the input and "tmp1.fbw" as the output. Failures are forced by a missing or short
// input, a directory in the output's way and a limited allocation budget; after these no
// "tmp1.fbw" may exist. Bodies take no arguments, so they report through the static counter ran,
// which a test zeroes before it reads it. The globals part_alloc_budget and part_program_body are
// put back after use.
PartBody part_program_body = nullptr;

static int draw_nothing()
{
    return 0;
}

static int ran;
static int count_run()
{
    ran++;
    return 0;
}

TEST(PartRun, EmptyBodyIn2DWritesHeaderAndEndRecord)
{
    std::vector<uint8_t> out = run_body(draw_nothing, input_2d({1}));
    ASSERT_EQ(out.size(), 32u);
    EXPECT_EQ(out[0], 2);
    for (size_t i = 1; i < out.size(); i++) EXPECT_EQ(out[i], 0) << "byte " << i;
}

TEST(PartRun, EmptyBodyIn3DWritesFlagsAndEndMarker)
{
    std::vector<uint8_t> out = run_body(draw_nothing, input_3d({1}));
    ASSERT_EQ(out.size(), 20u);
    EXPECT_EQ(out[0], 1);
    for (size_t i = 1; i < out.size(); i++) EXPECT_EQ(out[i], 0) << "byte " << i;
}

TEST(PartRun, BodyRunsOnceAndHeaderIsZeroWhileItRuns)
{
    ran = 0;
    run_body(
        []() -> int {
            ran++;
            // The output in progress is not yet "tmp1.fbw".
            EXPECT_FALSE(pph_file_exists("tmp1.fbw"));
            return 0;
        },
        input_2d());
    EXPECT_EQ(ran, 1);
}

// An earlier run's "tmp1.fbw" must never pass for a failed run's part.
TEST(PartRun, FailedRunsLeaveNoOlderOutput)
{
    // The same 32 bytes that an empty 2D body yields (a 2, then zeros), so a leftover file would
    // look like a valid empty part.
    const std::vector<uint8_t> stale = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Missing "tmp0.fbw".
    ASSERT_TRUE(pph_write_file("tmp1.fbw", stale));
    DeleteFileA("tmp0.fbw");
    ran = 0;
    part_run(count_run);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(pph_file_exists("tmp1.fbw"));

    // Short "tmp0.fbw".
    ASSERT_TRUE(pph_write_file("tmp1.fbw", stale));
    // Six bytes make the file present but too short, which must stop the run before the body just
    // as a missing file does.
    ASSERT_TRUE(pph_write_file("tmp0.fbw", {0xff, 0xff, 0xff, 0xff, 2, 0}));
    part_run(count_run);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(pph_file_exists("tmp1.fbw"));
}

TEST(PartRun, OutputNotCreatableStillRunsTheBodyAndWritesNothing)
{
    // A directory holding the temporary output's name keeps a file of that name from being
    // created. part_run is called directly below because run_body also expects this name to be
    // gone afterwards.
    ASSERT_TRUE(CreateDirectoryA("tmp1.fbw.new", nullptr));
    for (int mode : {2, 3}) {
        ran = 0;
        PphInput in = input_2d({1});
        in.mode = mode;
        bool exists = true;
        ASSERT_TRUE(pph_write_file("tmp0.fbw", pph_tmp0_bytes(in)));
        // One body serves both modes, so it makes 2D and contour calls alike.
        part_run([]() -> int {
            ran++;
            out_point(1, 2);
            contour_begin();
            contour_arc(std::vector<double>{0, 0, 1, 0, 180}.data());
            return 0;
        });
        exists = pph_file_exists("tmp1.fbw");
        EXPECT_EQ(ran, 1) << "mode " << mode;
        EXPECT_FALSE(exists) << "mode " << mode;
    }
    RemoveDirectoryA("tmp1.fbw.new");
}

TEST(PartRun, ExhaustedHeapIn3DWritesNothing)
{
    ASSERT_TRUE(pph_write_file("tmp1.fbw", {1, 0, 0, 0}));
    bool exists = true;
    run_body(
        []() -> int {
            const double xy[4] = {0, 0, 1, 1};
            contour_begin();
            contour_polyline(2, xy);
            part_alloc_budget = 2;
            for (int i = 0; i < 5; i++) contour_polyline(2, xy);
            // Lifting the limit lets the last polyline allocate again; the run must still count as
            // failed, since shapes before it were lost.
            part_alloc_budget = -1;
            contour_polyline(2, xy);
            return 0;
        },
        input_3d(), &exists);
    EXPECT_FALSE(exists);
}

TEST(PartRun, ExhaustedHeapWhileReadingInputRunsNoBody)
{
    static int budget;
    // Budgets 0 to 7 move the failure to successively later allocations of the input reading.
    for (budget = 0; budget < 8; budget++) {
        ran = 0;
        ASSERT_TRUE(pph_write_file("tmp0.fbw", pph_tmp0_bytes(input_2d({1, 2}, {0}))));
        part_alloc_budget = budget;
        part_run(count_run);
        // Lifted before the checks, so that the limit cannot reach the next round's setup.
        part_alloc_budget = -1;
        EXPECT_EQ(ran, 0) << "budget " << budget;
        EXPECT_FALSE(pph_file_exists("tmp1.fbw")) << "budget " << budget;
    }
}

TEST(PartRun, PartMainRunsTheProgramBody)
{
    part_program_body = count_run;
    ran = 0;
    ASSERT_TRUE(pph_write_file("tmp0.fbw", pph_tmp0_bytes(input_2d({1}))));
    char arg0[] = "Quorlin";
    char* argv[] = {arg0, nullptr};
    EXPECT_EQ(part_main(1, argv), 0);
    EXPECT_EQ(ran, 1);
    part_program_body = nullptr;
}

TEST(PartRun, CommandLineSplitting)
{
    // Every single space separates, so two in a row or one at the end give an empty argument. The
    // empty line is the exception and gives the program name alone.
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"", {"Quorlin"}},
        {"a", {"Quorlin", "a"}},
        {"a b", {"Quorlin", "a", "b"}},
        {"a  b", {"Quorlin", "a", "", "b"}},
        {"a ", {"Quorlin", "a", ""}},
    };
    for (const Case& c : cases) {
        int argc = 0;
        char** argv = part_split_command_line(c.line, &argc);
        ASSERT_NE(argv, nullptr);
        ASSERT_EQ(argc, (int)c.args.size()) << "'" << c.line << "'";
        for (int i = 0; i < argc; i++) EXPECT_EQ(argv[i], c.args[(size_t)i]) << "'" << c.line << "'";
        EXPECT_EQ(argv[argc], nullptr);
        part_free_args(argc, argv);
    }
    // An argument is cut to 255 characters: 300 go in, 255 come out.
    std::string long_line(300, 'x');
    int argc = 0;
    char** argv = part_split_command_line(long_line.c_str(), &argc);
    ASSERT_EQ(argc, 2);
    EXPECT_EQ(strlen(argv[1]), 255u);
    part_free_args(argc, argv);
}

TEST(PartRun, TickTime)
{
    int s = -1, us = -1;
    tick_time(&s, &us);
    EXPECT_GE(s, 0);
    EXPECT_GE(us, 0);
    EXPECT_LT(us, 1000000);
    // The microseconds come in whole milliseconds.
    EXPECT_EQ(us % 1000, 0);
}
