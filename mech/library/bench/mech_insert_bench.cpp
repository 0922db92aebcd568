// mech_insert_bench [RUNS]: what a standard part costs beyond starting its
// program.  Over RUNS runs each (200 when not given) it prints the mean time
// of a bare process start (a program that does nothing, through the part
// command's launcher) and of a whole insertion without the dialog: the input
// block written, the part program run, its result read into the template,
// one copy placed by posted input (a point and Enter, then Esc) and the
// files removed; for hexnut01 (front view) and for bearing2row02 in the view
// that draws most.  Each insertion's ratio to the bare start follows; the
// target is a ratio of at most 1.5.  Runs on the test program's screen.
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/attributes/attr_form.h"
#include "command/tests/inp_fixture.h"
#include "core/sys_paths.h"
#include "mech/library/lib_file.h"
#include "mech/library/lib_insert.h"
#include "mech/library/lib_run.h"
#include "mech/tests/lib_fixture.h"
#include "model2d/ent_model.h"
#include "model2d/scr_font.h"

namespace {

int g_runs = 200;

std::string bin_path(const std::string& rel)
{
    const char* top = getenv("QUORLIN_BINARY_DIR");
    std::string p = std::string(top && *top ? top : ".") + "\\" + rel;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

std::vector<uint8_t> tmp0_block(const std::vector<double>& values, int code)
{
    std::vector<uint8_t> b;
    auto i32 = [&](int32_t v) {
        for (int i = 0; i < 4; i++) b.push_back((uint8_t)((uint32_t)v >> (8 * i)));
    };
    i32(-1), i32(2), i32((int32_t)values.size()), i32(1);
    for (double v : values) {
        uint64_t u;
        memcpy(&u, &v, 8);
        for (int i = 0; i < 8; i++) b.push_back((uint8_t)(u >> (8 * i)));
    }
    i32(code), i32(1);
    return b;
}

double now_ms()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * (double)t.QuadPart / (double)f.QuadPart;
}

class InsertBench : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        lib_test_fonts(bin_path("fonts") + "\\");
        drw_header[DRW_HDR_UNITS] = 1;
    }
    // One whole insertion; the copies placed.
    int insert(const char* family, const char* program, const std::vector<uint8_t>& tmp0)
    {
        snprintf(sys_part_dir, sizeof sys_part_dir, "%s\\", bin_path(std::string("partprog\\") + family).c_str());
        PartLibrary lib{};
        snprintf(lib.program, sizeof lib.program, "%s", program);
        AttributeForm form{};
        snprintf(form.name, sizeof form.name, "%s", program);
        click(100, 50);
        ui_post(drawing_window, WM_CHAR, 13, 1);
        ui_post(drawing_window, WM_CHAR, 27, 1);
        sys_go_on = 1;
        inp_break = inp_back = 0;
        lib_run_request(&lib, tmp0.data(), (int)tmp0.size(), &form);
        int blocks = 0;
        for (EntityNode* n = ent_list_head; n; n = n->older) blocks += (n->type & ENT_TYPE_MASK) == ENT_BLOCK;
        return blocks;
    }
    // The part program alone: its input written, the run, its output removed.
    double program_once(const char* family, const char* program, const std::vector<uint8_t>& tmp0)
    {
        snprintf(sys_part_dir, sizeof sys_part_dir, "%s\\", bin_path(std::string("partprog\\") + family).c_str());
        char path[260];
        EXPECT_TRUE(lib_program_path(program, path, sizeof path));
        double t0 = now_ms();
        FILE* f = fopen("tmp0.fbw", "wb");
        if (f) fwrite(tmp0.data(), 1, tmp0.size(), f), fclose(f);
        EXPECT_EQ(lib_start_program(path), 0);
        _unlink("tmp0.fbw");
        _unlink("tmp1.fbw");
        return now_ms() - t0;
    }
    double insert_once(const char* family, const char* program, const std::vector<uint8_t>& tmp0)
    {
        double t0 = now_ms();
        int blocks = insert(family, program, tmp0);
        double t = now_ms() - t0;
        EXPECT_EQ(blocks, 1) << program;
        drw_clear_model(0);
        return t;
    }
};

TEST_F(InsertBench, Timings)
{
    const std::string idle = bin_path("mech\\lib_child_idle.exe");
    // bearing2row02's view that writes the most.
    const std::vector<double> bearing = {20, 52, 15, 1, 30, 45, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 26,
                                         0,  0,  0,  0, 25, 25, 42, 32, 5, 22, 5.5, 1.25, 13, 32, 38, 7, 5, 2, 0, 25, 0};
    int view = 0;
    long most = -1;
    snprintf(sys_part_dir, sizeof sys_part_dir, "%s\\", bin_path("partprog\\bearings2row").c_str());
    for (int code = 0; code <= 8; code++) {
        std::vector<uint8_t> b = tmp0_block(bearing, code);
        FILE* f = fopen("tmp0.fbw", "wb");
        ASSERT_NE(f, nullptr);
        fwrite(b.data(), 1, b.size(), f);
        fclose(f);
        char program[260];
        ASSERT_TRUE(lib_program_path("bearing2row02", program, sizeof program));
        ASSERT_EQ(lib_start_program(program), 0);
        FILE* out = fopen("tmp1.fbw", "rb");
        if (out) {
            fseek(out, 0, SEEK_END);
            long size = ftell(out);
            fclose(out);
            if (size > most) most = size, view = code;
        }
        _unlink("tmp0.fbw");
        _unlink("tmp1.fbw");
    }
    const std::vector<uint8_t> nut_in = tmp0_block({10, 8, 16, 8.376}, 0), big_in = tmp0_block(bearing, view);
    // The kinds take turns within every run, so that the load of the
    // machine weighs on all of them alike.
    double start = 0, nut = 0, big = 0, nut_alone = 0, big_alone = 0;
    for (int i = 0; i < g_runs; i++) {
        double t0 = now_ms();
        EXPECT_EQ(lib_start_program(idle.c_str()), 0);
        start += now_ms() - t0;
        nut += insert_once("fasteners", "hexnut01", nut_in);
        big += insert_once("bearings2row", "bearing2row02", big_in);
        nut_alone += program_once("fasteners", "hexnut01", nut_in);
        big_alone += program_once("bearings2row", "bearing2row02", big_in);
    }
    start /= g_runs, nut /= g_runs, big /= g_runs, nut_alone /= g_runs, big_alone /= g_runs;
    printf("runs %d\n", g_runs);
    printf("bare process start          %8.2f ms\n", start);
    printf("hexnut01 view 0 insertion   %8.2f ms  ratio %.2f  (the program alone %.2f ms)\n", nut, nut / start,
           nut_alone);
    printf("bearing2row02 view %d (%ld bytes) insertion %8.2f ms  ratio %.2f  (the program alone %.2f ms)\n", view,
           most, big, big / start, big_alone);
    printf("target: every ratio at most 1.5\n");
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1 && atoi(argv[1]) > 0) g_runs = atoi(argv[1]);
    return RUN_ALL_TESTS();
}
