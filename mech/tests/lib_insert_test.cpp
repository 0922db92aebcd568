// 2D insertion of part results and the running of part programs: the reader
// of "tmp1.fbw", the block a placement stores, the attribute entities, the
// placement rules, the launcher and the insertion driven by posted input.
#include <io.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/attributes/attr_form.h"
#include "command/tests/inp_fixture.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_process.h"
#include "mech/library/lib_file.h"
#include "mech/library/lib_insert.h"
#include "mech/library/lib_run.h"
#include "mech/tests/calc_fixture.h"
#include "mech/tests/lib_fixture.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_mark.h"
#include "annotate/text/text_place.h"
#include "model2d/scr_font.h"
#include "command/inp_measure.h"
#include "ui/pal_colours.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/dlg_user.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "command/cmd_loop.h"

#include <thread>

namespace {

std::vector<EntityNode*> entities()
{
    std::vector<EntityNode*> out;
    for (EntityNode* n = ent_list_head; n; n = n->older) out.push_back(n);
    return out;
}

// The keys of the newest pop-up menu once it shows; waits until it closed.
void answer_popup(int key)
{
    auto newest = [] {
        for (int i = win_registry_count - 1; i >= 1; --i)
            if (win_registry[i].kind == WIN_KIND_POPUP) return win_registry[i].window;
        return (XDrawableRec*)nullptr;
    };
    eventually([&] { return newest() != nullptr; });
    Sleep(20);
    if (XDrawableRec* w = newest()) post_char(w, key);
    eventually([&] { return newest() == nullptr; });
    Sleep(50);
}

std::string node_text(const EntityNode* n) { return std::string(ent_text(n), (size_t)n->n_text); }

class LibInsert : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        // Texts are drawn in the stroke fonts of the build.
        lib_test_fonts(build_path("fonts") + "\\");
        text_height = 3.5, text_angle = 0, text_slant = 0, text_width_factor = 1, text_spacing = 1.7;
        for (int i = 0; i < 9; i++) kept_colours[i] = pal_part_colours[i], pal_part_colours[i] = (int16_t)(20 + i);
        kept_units = drw_header[DRW_HDR_UNITS];
        drw_header[DRW_HDR_UNITS] = 1;  // millimetres
        drw_header[DRW_HDR_LEVEL] = 4;
        _unlink("tmp0.fbw");
        _unlink("tmp1.fbw");
    }
    void TearDown() override
    {
        for (int i = 0; i < 9; i++) pal_part_colours[i] = kept_colours[i];
        drw_header[DRW_HDR_UNITS] = kept_units;
        drw_header[DRW_HDR_LEVEL] = 0;
        lib_part_timeout_ms = 10000;
        sys_test_lost_starts = 0;
        sys_part_dir[0] = 0;
        sys_lib_dir[0] = 0;
        for (const std::string& f : take_user_faults()) ADD_FAILURE() << "user: " << f;
        ScreenInput::TearDown();
    }
    static void write(const char* name, const std::string& bytes)
    {
        FILE* f = fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    static bool exists(const char* name) { return _access(name, 0) == 0; }
    static std::string slurp(const char* name)
    {
        std::string s;
        if (FILE* f = fopen(name, "rb")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
            fclose(f);
        }
        return s;
    }
    static void enter() { ui_post(drawing_window, WM_CHAR, 13, 1); }
    static void esc() { ui_post(drawing_window, WM_CHAR, 27, 1); }
    int16_t kept_colours[9];
    int32_t kept_units = 1;
};

TEST_F(LibInsert, ReadsTheRecordsOfAPart)
{
    write("tmp1.fbw", tmp1_part());
    std::vector<EntityRecord> t;
    ASSERT_EQ(lib_read_tmp1_2d("tmp1.fbw", &t), 0);
    ASSERT_EQ(t.size(), 5u) << "the note record is dropped";
    const int types[5] = {ENT_POINT, ENT_LINE, ENT_ARC, ENT_TEXT, ENT_HATCH_BOUNDARY};
    for (int i = 0; i < 5; i++) EXPECT_EQ(t[(size_t)i].type, types[i]) << i;
    EXPECT_EQ(t[1].colour, 22) << "pen 3 takes the third part colour";
    EXPECT_EQ(t[2].colour, 12) << "colour 12 is kept";
    EXPECT_EQ(t[1].line_type, 1) << "line type 0 is 1";
    EXPECT_EQ(t[1].n_reals, 6);
    EXPECT_EQ(t[1].reals[4], 10);
    EXPECT_STREQ(t[3].text, "M10");
    EXPECT_EQ(t[4].reals[0], 45);
}

TEST_F(LibInsert, RefusesFilesThatAreNotACompleteOutput)
{
    std::vector<EntityRecord> t;
    EXPECT_EQ(lib_read_tmp1_2d("tmp1.fbw", &t), 1252);
    std::string good = tmp1_part();
    std::string unfinished = good;
    unfinished[0] = 0;  // the runtime's header before the output was complete
    std::string drive = good;
    drive[8] = 1;
    Tmp1Writer big;
    big.record(2, 1, 1, {300, 0}, "", std::vector<double>(600, 1.0));
    big.end();
    Tmp1Writer many;
    many.record(3, 1, 1, std::vector<int>(256, 0), "", {0, 0, 1, 0, 90});
    many.end();
    Tmp1Writer negative;
    negative.record(2, 1, 1, {}, "", {});
    negative.bytes[16 + 14] = 0xFF, negative.bytes[16 + 15] = 0xFF;  // real count -1
    negative.end();
    // A hatch whose corner is not a number (its fill would never end).
    Tmp1Writer nan_corner;
    nan_corner.record(10, 7, 1, {0, 0, 2, 5, 0}, "", {45, 1, 20, 0, std::nan(""), 0, 30, 10, 20, 10, 20, 0});
    nan_corner.end();
    Tmp1Writer infinite;
    infinite.record(2, 1, 1, {2, 0}, "", {0, 0, HUGE_VAL, 1});
    infinite.end();
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"shorter than 20 bytes", good.substr(0, 19)},
        {"header not finished", unfinished},
        {"header bytes 8-9 not zero", drive},
        {"ends before its end record", good.substr(0, good.size() - 16)},
        {"ends inside a record", good.substr(0, 16 + 16 + 8)},
        {"600 reals", big.str()},
        {"256 integers", many.str()},
        {"a negative count", negative.str()},
        {"a value that is not a number", nan_corner.str()},
        {"an infinite value", infinite.str()},
    };
    for (const Case& c : cases) {
        write("tmp1.fbw", c.bytes);
        EXPECT_EQ(lib_read_tmp1_2d("tmp1.fbw", &t), 1253) << c.what;
        EXPECT_TRUE(t.empty()) << c.what;
    }
}

TEST_F(LibInsert, LongestPolylineIsStoredAsTwo)
{
    Tmp1Writer w;
    std::vector<double> xy;
    for (int i = 0; i < 256; i++) xy.push_back(i), xy.push_back(i % 2);
    w.record(2, 1, 1, {256, 0}, "", xy);
    w.end();
    write("tmp1.fbw", w.str());
    std::vector<EntityRecord> t;
    ASSERT_EQ(lib_read_tmp1_2d("tmp1.fbw", &t), 0);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_LT(t[0].n_reals, ENT_MAX_REALS);
    EXPECT_LT(t[1].n_reals, ENT_MAX_REALS);
    EXPECT_EQ(t[0].n_reals / 2 + t[1].n_reals / 2, 257) << "one point shared";
    EXPECT_EQ(t[0].ints[0], t[0].n_reals / 2);
    EXPECT_EQ(t[0].reals[t[0].n_reals - 2], t[1].reals[0]);
    EXPECT_EQ(t[1].reals[t[1].n_reals - 2], 255);
    LibPlacement pl;
    ent_undo_step++;
    EXPECT_EQ(lib_place_block(t, pl, 0, 0, nullptr), 2) << "both halves are stored";
}

TEST_F(LibInsert, BlockOfOnePlacement)
{
    write("tmp1.fbw", tmp1_part());
    std::vector<EntityRecord> t;
    ASSERT_EQ(lib_read_tmp1_2d("tmp1.fbw", &t), 0);
    AttributeForm form{};
    strcpy(form.name, "Nut M10");
    AttributeFormField f{};
    strcpy(f.name, "Length"), strcpy(f.text, "8  ");
    form.fields.push_back(f);
    strcpy(f.name, "Material"), strcpy(f.text, "");
    form.fields.push_back(f);
    LibPlacement pl;
    ent_undo_step++;
    ASSERT_EQ(lib_place_block(t, pl, 100, 50, &form), 6);
    std::vector<EntityNode*> all = entities();
    ASSERT_EQ(all.size(), 7u);
    EntityNode* b = all[0];
    ASSERT_EQ(b->type & ENT_TYPE_MASK, ENT_BLOCK);
    const int ints[5] = {2, 6, 2, 0, 0};
    ASSERT_EQ(b->n_ints, 5);
    for (int i = 0; i < 5; i++) EXPECT_EQ(ent_int(b, i), ints[i]) << i;
    ASSERT_EQ(b->n_reals, 6);
    const double reals[6] = {100, 50, 105, 50, 0.0, 1.0};
    for (int i = 0; i < 6; i++) EXPECT_EQ(ent_real(b, i), reals[i]) << i;
    EXPECT_EQ(node_text(b), std::string("Nut M10\0", 9));
    EXPECT_EQ(b->level, 4);
    // The members follow the head: lines, arcs, texts and hatch lines on
    // the current level, then the attributes.
    int lines = 0, arcs = 0, texts = 0, hatches = 0, attrs = 0;
    for (size_t i = 1; i < all.size(); i++) {
        EntityNode* m = all[i];
        EXPECT_TRUE(m->type & ENT_BLOCK_MEMBER) << i;
        EXPECT_EQ(m->level, 4) << i;
        switch (m->type & ENT_TYPE_MASK) {
        case ENT_LINE:
            lines++;
            EXPECT_EQ(ent_real(m, 4), 110);
            break;
        case ENT_ARC:
            arcs++;
            EXPECT_EQ(ent_real(m, 0), 100);
            break;
        case ENT_TEXT: texts++; break;
        case ENT_HATCH: hatches++; break;
        case ENT_ATTRIBUTE: attrs++; break;
        default: ADD_FAILURE() << "type " << m->type;
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(hatches, 1);
    EXPECT_EQ(attrs, 2);
    // Attributes stack down from the insertion point, trailing blanks cut.
    EntityNode* a0 = all[2];
    EntityNode* a1 = all[1];
    EXPECT_EQ(node_text(a0), std::string("8\0008\0Length\0", 11));
    EXPECT_EQ(ent_real(a0, 0), 100);
    EXPECT_EQ(ent_real(a0, 1), 50);
    EXPECT_DOUBLE_EQ(ent_real(a1, 8), 50 - ent_real(a1, 2) * ent_real(a1, 6));
}

TEST_F(LibInsert, LongHatchCountsEveryEntity)
{
    // A square of 400 hatched at a spacing of 1: more than 248 segments.
    Tmp1Writer w;
    w.record(10, 1, 1, {0, 0, 2, 5, 0}, "", {0, 1, 0, 0.5, 400, 0.5, 400, 399.5, 0, 399.5, 0, 0.5});
    w.end();
    write("tmp1.fbw", w.str());
    std::vector<EntityRecord> t;
    ASSERT_EQ(lib_read_tmp1_2d("tmp1.fbw", &t), 0);
    LibPlacement pl;
    ent_undo_step++;
    int members = lib_place_block(t, pl, 0, 0, nullptr);
    std::vector<EntityNode*> all = entities();
    ASSERT_GT(all.size(), 3u);
    EXPECT_EQ(members, (int)all.size() - 1);
    EXPECT_EQ(ent_int(all[0], 1), members);
    for (size_t i = 1; i < all.size(); i++) EXPECT_EQ(all[i]->type & ENT_TYPE_MASK, ENT_HATCH);
}

TEST_F(LibInsert, AttributeOfAnEmptyValue)
{
    drw_header[DRW_HDR_TEXT_FONT] = 3;
    EntityRecord e{};
    lib_make_attribute(&e, "Material", "   ");
    EXPECT_EQ(e.type, ENT_ATTRIBUTE);
    ASSERT_EQ(e.n_ints, 7);
    const int ints[7] = {3, 1, 3, 3, 0, 2, -1};
    for (int i = 0; i < 7; i++) EXPECT_EQ(e.ints[i], ints[i]) << i;
    EXPECT_EQ(std::string(e.text, (size_t)e.n_text), std::string("\0\0Material\0", 11));
    EXPECT_EQ(e.n_reals, 9);
    EXPECT_EQ(e.reals[5], 1.0);
    EXPECT_EQ(e.line_type, 1);
    drw_header[DRW_HDR_TEXT_FONT] = 0;
}

TEST_F(LibInsert, PlacementRules)
{
    // Units: an inch library in a millimetre drawing and the other way.
    EXPECT_EQ(lib_unit_factor(1), 25.4);
    EXPECT_EQ(lib_unit_factor(0), 1.0);
    drw_header[DRW_HDR_UNITS] = 0;
    EXPECT_DOUBLE_EQ(lib_unit_factor(0), 1 / 25.4);
    EXPECT_EQ(lib_unit_factor(1), 1.0);
    drw_header[DRW_HDR_UNITS] = 1;
    // Alignment: segment direction (plus 90 across), turned to the side.
    struct Align {
        double seg[4];
        int side, across;
        double angle;
    } aligns[] = {
        {{100, 0, 0, 0}, INP_SIDE_RIGHT, 0, 0},     {{100, 0, 0, 0}, INP_SIDE_LEFT, 0, 180},
        {{0, 0, 10, 10}, INP_SIDE_LEFT, 0, -135},   {{0, 0, 10, 10}, INP_SIDE_DOWN, 0, -135},
        {{0, 0, 10, 10}, INP_SIDE_UP, 0, 45},       {{0, 0, 10, 0}, INP_SIDE_UP, 1, 90},
        {{0, 0, 10, 0}, INP_SIDE_DOWN, 1, -90},     {{0, 10, 0, 0}, INP_SIDE_RIGHT, 1, 0},
    };
    for (const Align& a : aligns) {
        double got = lib_align_angle(a.seg, a.side, a.across);
        EXPECT_DOUBLE_EQ(got, a.angle) << a.seg[2] << " side " << a.side;
        if (a.side == INP_SIDE_RIGHT) {
            EXPECT_TRUE(got > -90 && got < 90);
        }
    }
    // Re-anchoring under rotation and scale: the picked point of the part
    // lands on the next given point.
    for (double angle : {0.0, 30.0, -120.0})
        for (double scale : {1.0, 2.5}) {
            LibPlacement pl;
            pl.offset[0] = 3, pl.offset[1] = -2;
            pl.angle = angle, pl.rotate = 1;
            pl.scale = scale, pl.scaled = 1;
            // The part shown at the given point (40, 10); a point of it picked.
            const double px = 40 + pl.offset[0], py = 10 + pl.offset[1];
            EntityRecord q{};
            q.type = ENT_POINT, q.n_reals = 2, q.reals[0] = 7, q.reals[1] = 4;  // a point of the template
            lib_place_record(&q, pl, px, py);
            lib_reanchor(&pl, px, py, q.reals[0], q.reals[1]);
            // The same template point placed for the next given point.
            EntityRecord r{};
            r.type = ENT_POINT, r.n_reals = 2, r.reals[0] = 7, r.reals[1] = 4;
            lib_place_record(&r, pl, -15 + pl.offset[0], 60 + pl.offset[1]);
            EXPECT_NEAR(r.reals[0], -15, 1e-9) << angle << " " << scale;
            EXPECT_NEAR(r.reals[1], 60, 1e-9) << angle << " " << scale;
        }
}

TEST_F(LibInsert, ProgramPaths)
{
    strcpy(sys_part_dir, "Z:\\Parts\\");
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"bearing", "z:\\parts\\bearing.exe"},   {"bearing.exe", "z:\\parts\\bearing.exe"},
        {"BEARING.EXE", "z:\\parts\\bearing.exe"}, {"noname1", "z:\\parts\\NONAME1.exe"},
        {"..\\evil", ""}, {"sub/prog", ""}, {"c:prog", ""}, {"a..b", ""}, {"", ""},
    };
    for (const Case& c : cases) {
        char out[260];
        EXPECT_EQ(lib_program_path(c.name, out, sizeof out), c.path[0] ? 1 : 0) << c.name;
        EXPECT_STREQ(out, c.path) << c.name;
    }
}

TEST_F(LibInsert, LauncherWaitsAndEndsAHangingProgram)
{
    const std::string bin = build_path("mech/");
    EXPECT_EQ(lib_start_program((bin + "lib_child_idle.exe").c_str()), 0);
    EXPECT_EQ(lib_start_program((bin + "lib_child_none.exe").c_str()), -1);
    lib_part_timeout_ms = 500;
    DWORD t0 = GetTickCount();
    EXPECT_EQ(lib_start_program((bin + "lib_child_hang.exe").c_str()), -2);
    EXPECT_LT(GetTickCount() - t0, 5000u);
}

// Starts that die before the program runs are made again, up to four in
// all; the stand-in answers "tmp0.fbw" with "tmp1.fbw", so a run shows.
TEST_F(LibInsert, LauncherStartsAgainWhatDiedBeforeTheProgramRan)
{
    const std::string program = build_path("mech/") + "lib_child_copy.exe";
    write("tmp1.fixture", tmp1_part());
    struct Case {
        int lost, result;
        bool ran;
    } cases[] = {{1, 0, true}, {3, 0, true}, {4, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lost);
        write("tmp0.fbw", "request");
        _unlink("tmp1.fbw");
        sys_test_lost_starts = c.lost;
        EXPECT_EQ(lib_start_program(program.c_str()), c.result);
        EXPECT_EQ(sys_test_lost_starts, 0);
        EXPECT_EQ(exists("tmp1.fbw"), c.ran);
    }
    _unlink("tmp0.fbw");
    _unlink("tmp1.fbw");
    _unlink("tmp1.fixture");
}

// A request whose program is missing, hangs or names a directory: the
// messages, nothing inserted, no "tmp0.fbw" left.
TEST_F(LibInsert, FailedRunsInsertNothing)
{
    std::string dir = build_path("mech/");
    for (char& c : dir)
        if (c == '/') c = '\\';
    snprintf(sys_part_dir, sizeof sys_part_dir, "%s", dir.c_str());
    lib_part_timeout_ms = 500;
    PartLibrary lib{};
    const uint8_t tmp0[20] = {0xFF, 0xFF, 0xFF, 0xFF, 2};
    std::string path = dir + "none.exe";
    for (char& c : path) c = (char)tolower((unsigned char)c);
    char missing[300];
    snprintf(missing, sizeof missing, msg_text(5408), path.c_str());
    char named[300];
    snprintf(named, sizeof named, msg_text(5408), "..\\lib_child_idle");
    char minus1[100], minus2[100];
    snprintf(minus1, sizeof minus1, msg_text(1246), -1);
    snprintf(minus2, sizeof minus2, msg_text(1246), -2);
    struct Case {
        const char* program;
        std::vector<std::string> boxes;
    } cases[] = {
        {"none", {missing, minus1}},
        {"..\\lib_child_idle", {named, minus1}},
        {"lib_child_hang", {minus2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        write("tmp1.fbw", "the user's own");  // or left by an earlier run
        strcpy(lib.program, c.program);
        run_with_user([&] { lib_run_request(&lib, tmp0, 20, nullptr); },
                      [&] {
                          for (const std::string& text : c.boxes) {
                              DialogSeen box = await_box(text);
                              if (!box) return;
                              press(box, msg_text(2853));
                          }
                      });
        EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
        EXPECT_FALSE(exists("tmp0.fbw"));
        EXPECT_EQ(slurp("tmp1.fbw"), "the user's own") << "a file of the current directory is not this run's";
        EXPECT_EQ(ent_list_head, nullptr);
    }
}

// An inch part in a millimetre drawing: 25.4 times as large unasked; the
// scale entry of the switch menu offers the user's scale 1 and applies 25.4
// times the value typed.
TEST_F(LibInsert, InchPartInAMillimetreDrawing)
{
    InpCommandLoop kept = inp_command_loop;
    inp_command_loop.run_hot_key = [](int code) {
        if (code == 196) cmd_input_switch();
        return 0;
    };
    lib_insert_scale = 1.0;
    const double want[2] = {100 + 10 * 25.4, 100 + 10 * 25.4 * 2};
    for (int scaled = 0; scaled < 2; scaled++) {
        SCOPED_TRACE(scaled ? "the scale entry" : "unasked");
        drw_clear_model(0);
        write("tmp1.fbw", tmp1_part());
        std::string prompt;
        std::thread user([&] {
            click(100, 50);
            if (scaled) {
                eventually([] { return scr_mark_find(LIB_MARKER_ID) != nullptr; });
                ui_key(VK_F10);
                answer_popup('2');
                eventually([&] { return strstr(prompt_lines[0], "[") != nullptr; });
                prompt = prompt_lines[0];
                ui_type("2\r");
                Sleep(100);
            }
            enter();
            esc();
        });
        sys_go_on = 1;
        lib_insert_2d(nullptr, 1, 0);
        user.join();
        EntityNode* line = nullptr;
        for (EntityNode* n : entities())
            if ((n->type & ENT_TYPE_MASK) == ENT_LINE) line = n;
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(ent_real(line, 2), want[scaled], 1e-9);
        if (scaled) {
            EXPECT_NE(prompt.find("[1]"), std::string::npos) << prompt;
        }
        EXPECT_DOUBLE_EQ(lib_insert_scale, scaled ? 2.0 : 1.0) << "the user's scale, kept without the unit factor";
    }
    lib_insert_scale = 1.0;
    inp_command_loop = kept;
}

// Re-anchoring: the second switch, a point where the part shows, its corner
// (10, 10) picked; the next point puts that corner there.
TEST_F(LibInsert, ReanchoredOnACorner)
{
    InpCommandLoop kept = inp_command_loop;
    inp_command_loop.run_hot_key = [](int code) {
        if (code == 196) cmd_input_switch2();  // the second switch on this test's key
        return 0;
    };
    write("tmp1.fbw", tmp1_part());
    std::thread user([] {
        ui_key(VK_F10);
        click(200, 100);
        click(210, 110);
        click(300, 100);
        enter();
        esc();
    });
    sys_go_on = 1;
    lib_insert_2d(nullptr, 0, 0);
    user.join();
    inp_command_loop = kept;
    std::vector<EntityNode*> heads, lines;
    for (EntityNode* n : entities()) {
        if ((n->type & ENT_TYPE_MASK) == ENT_BLOCK) heads.push_back(n);
        if ((n->type & ENT_TYPE_MASK) == ENT_LINE) lines.push_back(n);
    }
    ASSERT_EQ(heads.size(), 1u) << "the block shown for the pick is gone";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(ent_real(lines[0], 4), 300);
    EXPECT_EQ(ent_real(lines[0], 5), 100);
    EXPECT_EQ(ent_real(heads[0], 0), 290);
    EXPECT_EQ(ent_real(heads[0], 1), 90);
}

// The whole road headless: the stand-in program hands over a fixture, a
// click shows the part, Enter places it, a second click and Enter place
// another, Esc ends; undo takes the copies back one by one.
TEST_F(LibInsert, PlacedByPointsAndEnter)
{
    std::string dir = build_path("mech/");
    for (char& c : dir)
        if (c == '/') c = '\\';
    snprintf(sys_part_dir, sizeof sys_part_dir, "%s", dir.c_str());
    write("tmp1.fixture", tmp1_part());
    char fixture[MAX_PATH];
    GetFullPathNameA("tmp1.fixture", sizeof fixture, fixture, nullptr);
    SetEnvironmentVariableA("LIB_CHILD_FIXTURE", fixture);
    // The user's own files of the part programs' names stay as they are.
    write("tmp0.fbw", "user 0");
    write("tmp1.fbw", "user 1");
    PartLibrary lib{};
    strcpy(lib.program, "lib_child_copy");
    const uint8_t tmp0[20] = {0xFF, 0xFF, 0xFF, 0xFF, 2};
    AttributeForm form{};
    strcpy(form.name, "Part");
    AttributeFormField f{};
    strcpy(f.name, "Size"), strcpy(f.text, "M10");
    form.fields.push_back(f);
    const int step = ent_undo_step;
    click(100, 50);
    enter();
    click(200, 80);
    enter();
    esc();
    sys_go_on = 1;
    lib_run_request(&lib, tmp0, 20, &form);
    std::vector<EntityNode*> heads;
    for (EntityNode* n : entities())
        if ((n->type & ENT_TYPE_MASK) == ENT_BLOCK) heads.push_back(n);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(ent_real(heads[0], 0), 200);
    EXPECT_EQ(ent_real(heads[0], 1), 80);
    EXPECT_EQ(ent_real(heads[1], 0), 100);
    EXPECT_EQ(ent_real(heads[1], 1), 50);
    EXPECT_EQ(ent_int(heads[0], 1), 5);
    EXPECT_EQ(ent_undo_step, step + 2) << "one undo step a copy";
    EXPECT_EQ(slurp("tmp0.fbw"), "user 0");
    EXPECT_EQ(slurp("tmp1.fbw"), "user 1");
    SetEnvironmentVariableA("LIB_CHILD_FIXTURE", nullptr);
    EXPECT_EQ(scr_mark_find(LIB_MARKER_ID), nullptr);
    ent_undo_redo(0);
    heads.clear();
    for (EntityNode* n : entities())
        if ((n->type & ENT_TYPE_MASK) == ENT_BLOCK) heads.push_back(n);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(ent_real(heads[0], 0), 100);
}

}  // namespace
