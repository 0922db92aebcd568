// mech_insert_bench [RUNS]: what a standard part costs beyond starting its
// program.  Over RUNS runs each (200 when not given) it prints the mean time
// of a bare process start (a program that does nothing, through the part
// command's launcher) and of a whole insertion without the dialog: the input
// block written, the part program run, its result read into the template,
// one copy placed by posted input (a point and Enter, then Esc) and the
// files removed; for hexnut01 (front view) and for bearing2row02 in the view
// that draws most.  Each insertion's ratio to the bare start follows; the
// target is a ratio of at most 1.5.  Runs on the test program's screen.
//
// mech_insert_bench RUNS RUNS_3D BEARINGS: beside them, over RUNS_3D runs
// (50 when not given), the mean time of ballbearing10 with 25 balls
// inserted into the 3D model (its three levels built, the move tool
// confirmed at once), with a hash of its meshes and of its stored levels
// (the same in every run), and of the same part inserted in 2D; then, with
// 20 and with BEARINGS such bearings (500 when not given), the time of a
// switch of every part (command 393, action 1) to level 4 and of the one
// back to level 1.  Targets: the 3D insertion at most 3 x the 2D one; the
// switch to level 4 at most 200 ms a bearing, and a bearing at BEARINGS at
// most 10 % dearer than one at 20.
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
#include "model2d/v3d_values.h"
#include "mech/library/lib_import3d.h"
#include "mech/library/lib_place3d.h"
#include "mech/library/lib_repr.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_tree.h"

namespace {

int g_runs = 200;
int g_runs_3d = 50;
int g_bearings = 500;

std::string bin_path(const std::string& rel)
{
    const char* top = getenv("QUORLIN_BINARY_DIR");
    std::string p = std::string(top && *top ? top : ".") + "\\" + rel;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// The part's input block; mode 3 asks for the solids of the 3D view.
std::vector<uint8_t> tmp0_block(const std::vector<double>& values, int code, int mode = 2)
{
    std::vector<uint8_t> b;
    auto i32 = [&](int32_t v) {
        for (int i = 0; i < 4; i++) b.push_back((uint8_t)((uint32_t)v >> (8 * i)));
    };
    i32(-1), i32(mode), i32((int32_t)values.size()), i32(1);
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

// The move tool of a 3D insertion answered with Enter, then Esc: the part
// stays where it was built.
int g_answers = 0;
int confirm_at_once(int* x, int* y, int* key)
{
    *x = *y = 5;
    *key = g_answers++ == 0 ? 13 : 27;
    return 1;
}

void clear_solids()
{
    sol_undo_record(3, 0, nullptr);
    while (sol_list_head) sol_remove(sol_list_head, 1);
    sol_undo_free_deleted();
    grp_free_all();
}

// A hash of a chain's meshes (pool positions, each face's normal, loops,
// corners and edge bytes): equal results of the insertion give equal hashes.
uint64_t chain_hash(const SolidRecord* root, uint64_t h)
{
    auto add = [&h](const void* p, size_t n) {
        for (size_t i = 0; i < n; i++) h = (h ^ ((const uint8_t*)p)[i]) * 0x100000001B3ull;
    };
    add(&root->vertex_count, sizeof root->vertex_count);
    if (root->vertices) add(root->vertices, sizeof(Point3D) * (size_t)root->vertex_count);
    for (const SolidRecord* p = root; p; p = p->next_part)
        for (const MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
            add(&f->normal, sizeof f->normal);
            add(&f->n_loops, sizeof f->n_loops);
            add(f->loop_sizes, sizeof(int16_t) * (size_t)f->n_loops);
            add(f->vertex_index, sizeof(int32_t) * (size_t)f->n_vertices);
            add(f->edge_flags, (size_t)f->n_vertices);
        }
    return h;
}

// The hash of a root and of every stored level's chains.
uint64_t part_hash(const SolidRecord* root)
{
    uint64_t h = chain_hash(root, 0xCBF29CE484222325ull);
    for (int c = 0; c < 2 && root->variants; c++)
        for (const SolidRecord* alt = root->variants->chain[c]; alt; alt = alt->variants ? alt->variants->next : nullptr)
            h = chain_hash(alt, h);
    return h;
}

int roots_with_levels()
{
    int n = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) n += s->root == s && s->variants != nullptr;
    return n;
}

class InsertBench3D : public InsertBench {
protected:
    void SetUp() override
    {
        InsertBench::SetUp();
        bool_host_install();
        lib_place_install();
        lib_repr_host_install();
        sol_int_scale = 10000;
        lib_repr_level = 1;
        clear_solids();
    }
    void TearDown() override
    {
        v3d_input_source = nullptr;
        v3d_active = 0;
        clear_solids();
        InsertBench::TearDown();
    }
    // One insertion into the 3D model; the roots in the model with stored
    // levels afterwards.
    int insert_3d(const std::vector<uint8_t>& tmp0)
    {
        snprintf(sys_part_dir, sizeof sys_part_dir, "%s\\", bin_path("partprog\\ballbearings2").c_str());
        PartLibrary lib{};
        snprintf(lib.program, sizeof lib.program, "ballbearing10");
        AttributeForm form{};
        snprintf(form.name, sizeof form.name, "ballbearing10");
        v3d_active = 1;
        v3d_input_source = confirm_at_once;
        g_answers = 0;
        sys_go_on = 1;
        inp_break = inp_back = 0;
        lib_run_request(&lib, tmp0.data(), (int)tmp0.size(), &form);
        v3d_input_source = nullptr;
        v3d_active = 0;
        return roots_with_levels();
    }
    // count bearings, one inserted and the others copies of it with its
    // levels, switched to level 4 and back to level 1: the two times in took.
    void switch_twice(const std::vector<uint8_t>& tmp0, int count, double* took)
    {
        clear_solids();
        ASSERT_EQ(insert_3d(tmp0), 1);
        SolidRecord* first = sol_list_head->root;
        for (int i = 1; i < count; i++) ASSERT_NE(bool_copy_solid(first, 0, 64), nullptr);
        ASSERT_EQ(roots_with_levels(), count);
        for (int i = 0; i < 2; i++) {
            sys_go_on = 1;
            double t0 = now_ms();
            lib_switch_variants(1, i == 0 ? 2 : 0);
            took[i] = now_ms() - t0;
            // Copies keep no level bits of their own root: the level 4 roots
            // are counted.
            int at_4 = 0;
            for (SolidRecord* s = sol_list_head; s; s = s->next)
                at_4 += s->root == s && (s->solid_flags & SOL_FL_VARIANT_BITS) == 16;
            EXPECT_EQ(at_4, i == 0 ? count : 0) << "switch " << i;
            EXPECT_EQ(roots_with_levels(), count) << "switch " << i;
        }
        clear_solids();
    }
};

TEST_F(InsertBench3D, Timings)
{
    // A thin section: 25 balls, the most the program places.
    const std::vector<double> thin = {100, 125, 16, 1, 104.625, 120.375, 0, 0, 0, 0, 0, 0,
                                      107.4, 117.6, 0.5, 122.6, 130.7, 1.35, 1.12, 3.3};
    const std::vector<uint8_t> in = tmp0_block(thin, 0), in_3d = tmp0_block(thin, 0, 3);
    double flat = 0, solid = 0;
    uint64_t hash = 0;
    for (int i = 0; i < g_runs_3d; i++) {
        flat += insert_once("ballbearings2", "ballbearing10", in);
        double t0 = now_ms();
        int roots = insert_3d(in_3d);
        solid += now_ms() - t0;
        ASSERT_EQ(roots, 1) << "run " << i;
        SolidRecord* root = sol_list_head->root;
        EXPECT_EQ(root->solid_flags & SOL_FL_VARIANT_BITS, 4);
        if (i == 0) hash = part_hash(root);
        else EXPECT_EQ(part_hash(root), hash) << "run " << i;
        clear_solids();
    }
    const double per_2d = flat / g_runs_3d, per_3d = solid / g_runs_3d;
    printf("ballbearing10, 25 balls, runs %d, part hash %016llx\n", g_runs_3d, (unsigned long long)hash);
    printf("  2D insertion              %8.2f ms\n", per_2d);
    printf("  3D insertion, 3 levels    %8.2f ms  ratio %.2f  (target: at most 3: %s)\n", per_3d, per_3d / per_2d,
           per_3d <= 3 * per_2d ? "met" : "NOT met");

    // The switch at 20 bearings (fewer when fewer are asked for) and at
    // BEARINGS: its cost a bearing must not grow with the model.
    const int few = g_bearings < 20 ? g_bearings : 20;
    double at_few[2], at_many[2];
    switch_twice(in_3d, few, at_few);
    switch_twice(in_3d, g_bearings, at_many);
    for (int k = 0; k < 2; k++) {
        const int count = k == 0 ? few : g_bearings;
        const double* t = k == 0 ? at_few : at_many;
        printf("switch of all parts (393, action 1), %3d bearings: to level 4 %9.2f ms (%7.2f ms a bearing), "
               "back to level 1 %8.2f ms (%6.2f ms a bearing)\n",
               count, t[0], t[0] / count, t[1], t[1] / count);
    }
    // The cost a bearing must not grow with the model: at most a tenth more
    // at BEARINGS, about the spread of one switch between runs.  A cheaper
    // bearing in the larger model meets it.
    const double per_few = at_few[0] / few, per_many = at_many[0] / g_bearings, growth = per_many / per_few;
    printf("  to level 4 a bearing at %d / at %d: %.2f  (target: at most 200 ms a bearing, and at %d at most "
           "10 %% above its cost at %d: %s)\n",
           g_bearings, few, growth, g_bearings, few,
           per_few <= 200 && per_many <= 200 && growth <= 1.1 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1 && atoi(argv[1]) > 0) g_runs = atoi(argv[1]);
    if (argc > 2 && atoi(argv[2]) > 0) g_runs_3d = atoi(argv[2]);
    if (argc > 3 && atoi(argv[3]) > 0) g_bearings = atoi(argv[3]);
    return RUN_ALL_TESTS();
}
