// The plot module in-process: the primitives' instructions, the plotter
// files, dash pieces, masks, the walk and the writer.  Every plot file the
// writer tests make is kept in plots/ with the size hp2xx must report for it
// (plots/<name>.size), which hp2xx_check.py checks at true size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <io.h>
#include <sstream>
#include <string>
#include <vector>

#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/file_safe.h"
#include "core/sys_trust.h"
#include "model2d/tests/store_fixture.h"
#include "output/plot/plot.h"
#include "output/plot/prn_print.h"
#include "output/plot/tests/output_test_files.h"
#include "ui/inp_state.h"

using namespace store_test;
using namespace output_test;

namespace {


struct Plot : Store {
    void SetUp() override
    {
        Store::SetUp();
        CreateDirectoryA("cfg", nullptr);
        CreateDirectoryA("plots", nullptr);
        snprintf(sys_config_dir, sizeof sys_config_dir, ".\\cfg\\");
        const char* src = std::getenv("QUORLIN_SOURCE_DIR");
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s\\data\\lib\\", src ? src : ".");
        for (const char* f : {"plt.con", "dash.con", "plotters.con", "startpl.con", "vplt.con", "cplt.con"})
            _unlink((std::string("cfg\\") + f).c_str());
        plot_host.message = [](const char* t) { said().push_back(t); };
        plot_host.notice = [](const char*) {};
        said().clear();
        drw_values[DRW_VAL_SCALE] = 1;
        drw_values[DRW_VAL_SHEET_W] = 297;
        drw_values[DRW_VAL_SHEET_H] = 210;
        plot_dialect = 0;
        plot_ip_flag = 0;
        plot_linetype_len = 528;
        plot_centred_mode = 3;
        plot_offset_x = plot_offset_y = 0;
        plot_paper_width = plot_paper_height = 0;
        plot_use_dash = 0;
        for (int k = 0; k < 8; k++) plot_pen_speeds[k] = 0;
        for (int k = 0; k < 9; k++) plot_colour_pens[k] = (int16_t)(k < 8 ? k + 1 : 1);
        plot_settings_refresh();
        plot_dash_release();
    }
    void TearDown() override
    {
        plot_dash_release();
        plot_host = {};
        Store::TearDown();
    }
    // Plots to plots/name.plt and returns the file.
    std::string plot(const char* name, int rotate = 0, int scale = 0, int area = 0, double pw = 297,
                     double ph = 210)
    {
        std::string path = std::string("plots\\") + name + ".plt";
        double paper[2] = {pw, ph};
        static const int16_t off[2] = {0, 0};
        EXPECT_EQ(plot_file_write(path.c_str(), paper, rotate, scale, area, off, 1), 1);
        return slurp(path);
    }
    void expect_size(const char* name, double w, double h)
    {
        char text[64];
        snprintf(text, sizeof text, "%.3f %.3f\n", w, h);
        put_file(std::string("plots\\") + name + ".size", text);
    }
};

const std::string HPGL_HEAD = "\x1b.(;\x1b.I81;;17:\x1b.N;19:;IN;";

}   // namespace

TEST_F(Plot, HeadersAndTrailersByLanguage)
{
    store(line(10, 10, 50, 10));
    std::string f = plot("head_hpgl");
    ASSERT_GE(f.size(), 25u);
    EXPECT_EQ(f.substr(0, 25), HPGL_HEAD);
    EXPECT_EQ(f[0], '\x1b');
    EXPECT_EQ(f[4], '\x1b');
    EXPECT_EQ(f[14], '\x1b');
    EXPECT_EQ(f.substr(f.size() - 14), "PU;PA0,0;SP;\r\n");
    expect_size("head_hpgl", 40, 0);

    plot_dialect = PLOT_DIALECT_DMPL;
    plot_ip_flag = 1;
    f = plot("head_dmpl", 1);
    EXPECT_EQ(f.substr(0, 13), " ;:A H O ECN ");
    EXPECT_EQ(f.substr(f.size() - 7), "P0 U \r\n");
    EXPECT_EQ(f.find("RO90;"), std::string::npos);
    EXPECT_EQ(f.find("IP"), std::string::npos);
    _unlink("plots\\head_dmpl.plt");   // not HP-GL: hp2xx does not read it

    plot_dialect = 0;
    f = plot("head_rotated", 1);
    EXPECT_NE(f.find("IP"), std::string::npos);
    EXPECT_NE(f.find("RO90;SP;"), std::string::npos);
    _unlink("plots\\head_rotated.plt");

    put_file("cfg\\startpl.con", "ABC;");
    plot_ip_flag = 0;
    f = plot("head_startpl");
    EXPECT_EQ(f.substr(0, 7), "ABC;SP;");
    _unlink("plots\\head_startpl.plt");
}

TEST_F(Plot, PensLineTypesAndSpeeds)
{
    EntityRecord e = line(10, 10, 60, 10, 9);
    e.line_type = 4;
    store(e);
    std::string f = plot("pen9_lt4");
    EXPECT_NE(f.find("LT3,2.17736;"), std::string::npos) << f;   // 1.5 x 528 / diagonal of A4
    EXPECT_NE(f.find("PU;SP1;"), std::string::npos);
    EXPECT_EQ(f.find("VS"), std::string::npos);
    expect_size("pen9_lt4", 50, 0);

    plot_pen_speeds[0] = 20;
    f = plot("pen_speed");
    EXPECT_NE(f.find("PU;SP1;VS20;"), std::string::npos);
    _unlink("plots\\pen_speed.plt");

    // Colours outside 1..9 take pen 1; DM/PL selects pens and speeds in its own words.
    plot_dialect = PLOT_DIALECT_DMPL;
    plot_file_active = 0;   // the primitives alone write nothing outside a plot
    plot_pen(0);
    EXPECT_EQ(scr_colour, 0);
}

TEST_F(Plot, InstructionTableOfTheLineTypes)
{
    struct Case { int type; const char* hpgl; const char* dmpl; } cases[] = {
        {1, "LT;", "L0 "}, {2, "LT2,0.725787;", "L2 "}, {3, "LT5,3.62894;", "L9 "}, {4, "LT3,2.17736;", "L5 "},
        {5, "LT3,3.62894;", "L6 "}, {6, "LT6,3.62894;", "L8 "}, {7, "LT4,3.62894;", "L7 "}, {9, "LT;", "L0 "},
    };
    plot_lt_percent = 528 / std::sqrt(297.0 * 297 + 210 * 210);
    for (int dialect : {0, 1}) {
        plot_dialect = (uint8_t)dialect;
        for (const Case& c : cases) {
            fio_text_buffer(1);
            plot_file_active = 1;
            plot_line_type(c.type);
            std::string got(fio_text_buf, (size_t)fio_text_len);
            plot_dash_active = 1;   // software line types: nothing
            plot_line_type(c.type);
            plot_dash_active = 0;
            plot_file_active = 0;
            EXPECT_EQ(got, dialect ? c.dmpl : c.hpgl) << c.type;
            EXPECT_EQ(std::string(fio_text_buf, (size_t)fio_text_len), got);
            fio_text_len = 0;
            fio_text_buffer(0);
        }
    }
}

TEST_F(Plot, PaperMappingAndTrueSize)
{
    // A4 at scale 1, a 100 x 50 rectangle: 4000 x 2000 plotter units (the
    // 1/12000 widening takes less than a unit off).
    store(make(ENT_LINE, 1, {5, 0}, "", {20, 20, 120, 20, 120, 70, 20, 70, 20, 20}));
    std::string f = plot("rect_a4");
    EXPECT_NE(f.find("PU;PA800,800;PD4800,800;PD4800,2800;PD800,2800;PD800,800;"), std::string::npos) << f;
    expect_size("rect_a4", 100, 50);

    // Centred origin: the paper's centre is the plotter's origin.
    plot_centred_mode = 5;
    plot_settings_refresh();
    f = plot("rect_centred");
    EXPECT_NE(f.find("PU;PA-5139,-3399;PD-1139,-3399;"), std::string::npos) << f;
    expect_size("rect_centred", 100, 50);
    plot_to_paper = 0;
    view_zoom_rect = {0, 0, 100, 100};
    EXPECT_EQ(plot_map_x(50), 16000);   // half the default range of 32000
    plot_paper_width = 50;              // below 100: the default range
    plot_settings_refresh();
    EXPECT_EQ(plot_range[0], 32000);
    plot_output_mode = 1;
    prn_device_w = 1000, prn_device_h = 500;
    EXPECT_EQ(plot_map_y(0), 499);
    EXPECT_EQ(plot_map_y(100), -1);
    plot_output_mode = 0;
}

TEST_F(Plot, FittedTurnedAndViewWindows)
{
    // A drawing in a 200 x 100 box, fitted on A4: widened to the paper.
    double paper[2] = {297, 210};
    drw_values[DRW_VAL_SHEET_W] = 200, drw_values[DRW_VAL_SHEET_H] = 100;
    ViewWindow w = plot_window(paper, 1, 0);
    EXPECT_NEAR(w.x1 - w.x0, 200, 1e-9);
    EXPECT_NEAR((w.y1 - w.y0) / (w.x1 - w.x0), 210.0 / 297, 1e-9);
    EXPECT_NEAR(plot_dash_scale(paper, 1, 0), 200.0 / 297, 1e-9);
    EXPECT_EQ(plot_dash_scale(paper, 0, 0), 1);
    // At scale 2, the window is the paper's size over 2 about the sheet's centre.
    drw_values[DRW_VAL_SCALE] = 2;
    w = plot_window(paper, 0, 0);
    EXPECT_NEAR(w.x1 - w.x0, 148.5, 1e-9);
    EXPECT_NEAR(w.x0 + w.x1, 100, 1e-9);   // about the centre of the sheet of 100 x 50
    view_zoom_rect = {10, 10, 30, 20};
    w = plot_window(paper, 1, 1);
    EXPECT_NEAR(w.x0, 10, 1e-9);
    EXPECT_NEAR(w.x1, 30, 1e-9);
}

// Lines of every line type and colour, arcs, an arrow, a hatch, a text,
// a multicolour symbol and a dimension, all written into the store.
static void store_every_kind()
{
    for (int c = 1; c <= 9; c++) {
        EntityRecord e = line(10, 10 + 10 * c, 100, 10 + 10 * c, c);
        e.line_type = (int16_t)(c <= 7 ? c : 1 + c % 7);
        store(e);
    }
    store(make(ENT_ARC, 2, {}, "", {150, 60, 30, 0, 270}));
    store(make(ENT_ARROW, 3, {3, 11}, "", {120, 150, 200, 150, 200, 190, 3, 3}));
    store(make(ENT_HATCH, 4, {4}, "", {120, 10, 200, 10, 120, 20, 200, 20}));
    store(make(ENT_TEXT, 5, {0, 1, 0, 1}, std::string("PLOT\0", 5), {210, 150, 7, 0, 0, 1, 0, 210, 150}));
    // A multicolour symbol: a polyline of colour 6 and an arc of colour 7.
    store(make(ENT_SYMBOL, 1, {1, 0, 0, 4, -1, 1, 2, 0, 6, 1, 2, 7, 3}, std::string("S\0", 2),
               {0, 0, 0, 0, 230, 20, 280, 60, 255, 40, 10, 0, 360}));
    // A dimension: text, two extension lines (code 1) and a line with both arrowheads (code 5).
    store(make(ENT_DIMENSION, 8, {0, 1, 0, 1, 1, 1, 5, 30}, std::string("100\0", 4),
               {0, 0, 3.5, 0, 0, 1, 0, 60, 195, 10, 180, 10, 200, 110, 180, 110, 200, 10, 190, 110, 190}));
}

static const char* const TEST_DASHES =
    "2\r\n1;1\r\n3\r\n6;1;3;1\r\n4\r\n4;1\r\n5\r\n6;2\r\n6\r\n5;1;1;1;1;1\r\n7\r\n6;1;1;1\r\n";

TEST_F(Plot, EveryEntityTypeLineTypeAndColour)
{
    store_every_kind();
    std::string f = plot("all_at_scale");
    EXPECT_NE(f.find("SP6;"), std::string::npos);   // the symbol's elements in their own colours
    EXPECT_NE(f.find("SP7;"), std::string::npos);
    for (int p = 1; p <= 8; p++) EXPECT_NE(f.find("SP" + std::to_string(p) + ";"), std::string::npos) << p;
    for (const char* lt : {"LT;", "LT2,", "LT5,", "LT3,", "LT6,", "LT4,"}) EXPECT_NE(f.find(lt), std::string::npos) << lt;
    expect_size("all_at_scale", 269.98, 189.97);
    plot("all_fitted", 0, 1);
    expect_size("all_fitted", 269.98, 189.97);
    plot("all_turned", 1, 0);
    expect_size("all_turned", 189.97, 269.98);   // turned by the plotter
    view_zoom_rect = {0, 0, 150, 100};
    plot("all_view", 0, 1, 1);
    expect_size("all_view", -1, -1);

    // With software line types no LT at all, and the store is as it was.
    put_file("cfg\\dash.con", TEST_DASHES);
    plot_use_dash = 1;
    plot_dash_load();
    ASSERT_EQ(plot_dash_active, 1);
    int before = list_length(ent_list_head);
    drw_modified = 0;
    EntityNode* head = nullptr;
    plot_dash_split(1, &head, 1);
    EXPECT_GT(list_length(ent_list_head), before);
    f = plot("all_dashed");
    plot_dash_split(0, &head, 1);
    EXPECT_EQ(list_length(ent_list_head), before);
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        EXPECT_EQ(n->type & 0x400, 0);
        EXPECT_EQ(n->flags & 0x0300, 0);
    }
    EXPECT_EQ(f.find("LT"), std::string::npos);
    expect_size("all_dashed", 269.98, 189.97);
}

// The plot command keeps its dash pieces out of the store: its plot file is
// the one the pieces stored in the drawing give, byte for byte, and the
// drawing, its modified flag and a pending redo step are left as they were.
TEST_F(Plot, PlotCommandPlotsTheStoredPiecesWithoutStoringThem)
{
    drw_values[DRW_VAL_SHEET_W] = 841, drw_values[DRW_VAL_SHEET_H] = 594;   // 4 x 2 tiles
    store_every_kind();
    // Pieces the store would not take as they come: the dash of 0.0005 at
    // the end of a polyline (too short a line), the copy of a visible
    // attribute whose value is blank, and the pieces of a dashed line whose
    // own box is inverted (it measured nothing when it was stored), which
    // the store measures.
    EntityRecord tail = make(ENT_LINE, 2, {3, 0}, "", {300, 40, 310, 40, 310.0005, 40});   // 4;1: a dash from 310
    tail.line_type = 4;
    store(tail);
    store(make(ENT_ATTRIBUTE, 5, {0, 1, 0, 1, 1}, std::string("  \0", 3), {300, 80, 5, 0, 0, 1, 0, 300, 80}));
    EntityRecord unmeasured = line(320, 100, 420, 160, 3);
    unmeasured.line_type = 2;
    EntityNode* u = store(unmeasured);
    u->box[0] = u->box[1] = 1e38;
    u->box[2] = u->box[3] = -1e38;
    put_file("cfg\\dash.con", TEST_DASHES);
    plot_use_dash = 1;
    struct Case { const char* name; int rotate, scale, area; double pw, ph; } cases[] = {
        {"command_at_scale", 0, 0, 0, 841, 594},
        {"command_fitted", 0, 1, 0, 297, 210},   // the dashes shorter by the paper's ratio
        {"command_turned", 1, 0, 0, 841, 594},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A line drawn and undone: a redo step waits.
        ent_undo_step++;
        store(line(10, 300, 400, 300, 1));
        ent_undo_redo(0);
        ASSERT_EQ(ent_redo_count, 1);
        std::vector<EntityNode*> nodes;
        for (EntityNode* n = ent_list_head; n; n = n->older) nodes.push_back(n);
        for (uint8_t modified : {0, 1}) {
            drw_modified = modified;
            std::string path = std::string("plots\\") + c.name + ".plt";
            double paper[2] = {c.pw, c.ph};
            ASSERT_EQ(plot_drawing_write(path.c_str(), paper, c.rotate, c.scale, c.area, 1), 1);
            EXPECT_EQ(drw_modified, modified);
            EXPECT_EQ(ent_redo_count, 1);
            EXPECT_FALSE(plot_dash_table);
            std::vector<EntityNode*> after;
            for (EntityNode* n = ent_list_head; n; n = n->older) {
                after.push_back(n);
                EXPECT_EQ(n->flags & 0x0300, 0);
            }
            EXPECT_EQ(after, nodes);
        }
        std::string held = slurp(std::string("plots\\") + c.name + ".plt");
        expect_size(c.name, -1, -1);
        EXPECT_EQ(held.find("LT"), std::string::npos);
        // The redo step still brings the line back, and undo takes it again.
        ent_undo_redo(1);
        EXPECT_EQ(list_length(ent_list_head), (int)nodes.size() + 1);
        ent_undo_redo(0);
        // The same plot with the pieces in the store.
        plot_dash_load();
        EntityNode* head = nullptr;
        double paper[2] = {c.pw, c.ph};
        plot_dash_split(1, &head, plot_dash_scale(paper, c.scale, c.area));
        static const int16_t off[2] = {0, 0};
        ASSERT_EQ(plot_file_write("stored.plt", paper, c.rotate, c.scale, c.area, off, 1), 1);
        plot_dash_split(0, &head, 1);
        plot_dash_release();
        std::string stored = slurp("stored.plt");
        EXPECT_GT(stored.size(), 2000u);
        EXPECT_TRUE(held == stored) << held.size() << " bytes against " << stored.size();
    }
}

TEST_F(Plot, DashPiecesAndPatternFile)
{
    // 5;2 in a metric drawing at scale 1: a 12 mm line is 0-5 and 7-12.
    std::vector<std::vector<double>> pieces;
    auto collect = [&](int n, const double* p) { pieces.emplace_back(p, p + 2 * n); };
    double L[2] = {5, 2};
    double seg[4] = {0, 0, 12, 0};
    plot_dash_pieces(2, seg, 2, L, collect);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], (std::vector<double>{0, 0, 5, 0}));
    EXPECT_EQ(pieces[1], (std::vector<double>{7, 0, 12, 0}));
    // A dash running over a corner goes on around it in the same piece.
    pieces.clear();
    double corner[6] = {0, 0, 3, 0, 3, 10};
    plot_dash_pieces(3, corner, 2, L, collect);
    ASSERT_GE(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], (std::vector<double>{0, 0, 3, 0, 3, 2}));

    // Through the file and the store.
    put_file("cfg\\dash.con", "# test\r\n4\r\n5;2\r\n2\r\n0.05;1\r\n5\r\n1;inf\r\n3\r\n7\r\n6\r\n1;1\r\n");
    plot_use_dash = 1;
    plot_dash_load();
    ASSERT_TRUE(plot_dash_table);
    EXPECT_EQ(plot_dash_table[4].count, 2);
    EXPECT_EQ(plot_dash_table[2].count, 0);   // a length below 0.1: solid
    EXPECT_EQ(plot_dash_table[5].count, 0);   // a length that is not finite: solid
    EXPECT_EQ(plot_dash_table[6].count, 0);   // after the single number nothing is read
    EntityRecord e = line(0, 0, 12, 0);
    e.line_type = 4;
    store(e);
    EntityNode* head = nullptr;
    plot_dash_split(1, &head, 1);
    ASSERT_EQ(list_length(ent_list_head), 3);
    EXPECT_EQ(ent_real(ent_list_head, 0), 7);
    EXPECT_EQ(ent_real(ent_list_head->older, 2), 5);
    EXPECT_TRUE(head->type & 0x400);
    plot_dash_split(0, &head, 1);
    EXPECT_EQ(list_length(ent_list_head), 1);

    // An arrow line "101" (both ends shape 1) loses 1.25 x size at both ends before it is split.
    plot_dash_release();
    put_file("cfg\\dash.con", "4\r\n100;1\r\n");
    plot_dash_load();
    drw_clear_model(0);
    EntityRecord a = make(ENT_ARROW, 1, {2, 101}, "", {0, 0, 40, 0, 2, 4});
    a.line_type = 4;
    store(a);
    plot_dash_split(1, &head, 1);
    ASSERT_EQ(list_length(ent_list_head), 2);
    EXPECT_DOUBLE_EQ(ent_real(ent_list_head, 0), 2.5);
    EXPECT_DOUBLE_EQ(ent_real(ent_list_head, 2), 35);
    plot_dash_split(0, &head, 1);

    // A missing file says so and leaves the table absent.
    _unlink("cfg\\dash.con");
    snprintf(sys_lib_dir, sizeof sys_lib_dir, ".\\nolib\\");
    plot_dash_load();
    EXPECT_FALSE(plot_dash_table);
    ASSERT_EQ(said().size(), 1u);
}

TEST_F(Plot, PreviewKeepsTheModifiedFlag)
{
    EntityRecord e = line(0, 0, 50, 0);
    e.line_type = 2;
    store(e);
    for (uint8_t m : {0, 1}) {
        drw_modified = m;
        plot_dash_preview();
        EXPECT_EQ(drw_modified, m);
        EXPECT_EQ(list_length(ent_list_head), 1);
        EXPECT_FALSE(plot_dash_table);
    }
}

// The preview's picture is drawn on every expose of its dialog: a missing
// "dash.con" is told once, when the preview opens, and the picture keeps
// the table the preview read.
TEST_F(Plot, MissingDashFileToldOnceWhenThePreviewOpens)
{
    EntityRecord e = line(0, 0, 50, 0);
    e.line_type = 2;
    store(e);
    snprintf(sys_lib_dir, sizeof sys_lib_dir, ".\\nolib\\");
    for (int expose = 0; expose < 3; expose++) plot_dash_preview();
    EXPECT_TRUE(said().empty());
    EXPECT_EQ(prn_preview_dash_load(), 0);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0], msg_text(MSG(4886)));
    EXPECT_EQ(plot_use_dash, 0);
    for (int expose = 0; expose < 3; expose++) plot_dash_preview();
    EXPECT_EQ(said().size(), 1u);
    EXPECT_EQ(list_length(ent_list_head), 1);

    put_file("cfg\\dash.con", "2\r\n5;2\r\n");
    EXPECT_EQ(prn_preview_dash_load(), 1);
    DashPattern* kept = plot_dash_table;
    plot_dash_preview();
    EXPECT_EQ(plot_dash_table, kept);
    EXPECT_EQ(prn_preview_dash_load(), 0);   // already there: the preview's own
    EXPECT_EQ(said().size(), 1u);
}

TEST_F(Plot, DashArcSteps)
{
    // The plotted radius (radius x multiplier x scale) picks the step; above
    // 200 mm it is 2 degrees, finer than the plot writer's.
    put_file("cfg\\dash.con", "4\r\n5;2\r\n");
    plot_use_dash = 1;
    plot_dash_load();
    ASSERT_TRUE(plot_dash_table);
    struct Case { double r, m, scale, sweep; int points; } cases[] = {
        {250, 1, 1, 90, 46}, {150, 5.0 / 3.0, 1, 90, 46}, {100, 1, 2, 90, 31}, {5.2, 1, 1, 90, 31},
        {4.5, 1, 1, 90, 26}, {3.5, 1, 1, 90, 17}, {2, 1, 1, 90, 12}, {1, 1, 1, 90, 10},
        {0.5, 1, 1, 90, 8}, {0.5, 1, 1, 1, 2}, {250, 1, 1, 300, 151},
    };
    for (const Case& c : cases) {
        drw_clear_model(0);
        drw_values[DRW_VAL_SCALE] = c.scale;
        store(make(ENT_ARC, 1, {}, "", {10, 20, c.r, 30, 30 + c.sweep}));
        EntityNode* head = nullptr;
        plot_dash_split(1, &head, c.m);
        ASSERT_EQ(list_length(ent_list_head), 2) << c.r;
        EntityRecord got;
        ent_get(&got, ent_list_head);
        EXPECT_EQ(got.type & ENT_TYPE_MASK, ENT_LINE) << c.r;
        EXPECT_EQ(got.ints[0], c.points) << c.r << " " << c.m << " " << c.scale;
        EXPECT_EQ(got.ints[1], 0) << c.r;
        const double pi = 3.14159265358979323846, a0 = 30 * pi / 180, a1 = (30 + c.sweep) * pi / 180;
        EXPECT_NEAR(got.reals[0], 10 + c.r * std::cos(a0), 1e-9) << c.r;
        EXPECT_NEAR(got.reals[1], 20 + c.r * std::sin(a0), 1e-9) << c.r;
        EXPECT_NEAR(got.reals[2 * c.points - 2], 10 + c.r * std::cos(a1), 1e-9) << c.r;
        EXPECT_NEAR(got.reals[2 * c.points - 1], 20 + c.r * std::sin(a1), 1e-9) << c.r;
        plot_dash_split(0, &head, c.m);
    }
}

TEST_F(Plot, ArcStepsAndTiles)
{
    struct Case { double r; int at_scale; double step; } cases[] = {
        {5.1, 1, 3.5}, {5.2, 1, 3}, {4.5, 1, 3.5}, {3.5, 1, 5.5}, {2, 1, 8}, {1, 1, 10}, {0.5, 1, 12}, {0.5, 0, 3},
    };
    for (const Case& c : cases) {
        EntityRecord e = make(ENT_ARC, 1, {}, "", {0, 0, c.r, 0, 90});
        plot_at_scale = c.at_scale;
        plot_arc_steps(&e);
        EXPECT_EQ(e.ints[0], (int)(90 / c.step) + 1) << c.r;
        EXPECT_EQ(e.ints[1], 1);
        EXPECT_NEAR(e.reals[2 * e.ints[0] - 1], c.r, 1e-3);
    }
    struct Tile { double w, h; int cols, rows; } tiles[] = {
        {250, 100, 2, 1}, {1000, 100, 4, 1}, {100, 349, 1, 1}, {100, 350, 1, 2}, {0, 0, 1, 1}, {5000, 5000, 4, 2},
    };
    for (const Tile& t : tiles) {
        int c, r;
        plot_tile_grid(t.w, t.h, &c, &r);
        EXPECT_EQ(c, t.cols) << t.w;
        EXPECT_EQ(r, t.rows) << t.h;
    }
}

TEST_F(Plot, WalkPlotsEachEntityOnceByColour)
{
    // A wide sheet of 4 tiles: an entity across tiles is drawn once, in the
    // pass of its colour; colour 0 and colours above 10 are not drawn.
    drw_values[DRW_VAL_SHEET_W] = 1000;
    drw_values[DRW_VAL_SHEET_H] = 400;
    store(line(10, 10, 990, 390, 2));
    store(line(20, 20, 30, 20, 1));
    store(line(40, 20, 50, 20, 0));
    store(line(60, 20, 70, 20, 11));
    std::string f = plot("walk", 0, 0, 0, 1000, 400);
    EXPECT_EQ(count_of(f, "PD"), 2);
    EXPECT_LT(f.find("SP1;"), f.find("SP2;"));
    expect_size("walk", 979.84, 379.94);   // less 1/6000 of the window
    for (EntityNode* n = ent_list_head; n; n = n->older) EXPECT_EQ(n->flags & 0x100, 0);
}

TEST_F(Plot, MasksOnlyWithTheFilterOn)
{
    EntityRecord t = make(ENT_TEXT, 1, {0, 1, 0, 1}, std::string("AB\0", 3), {20, 20, 5, 0, 0, 1, 0, 20, 20});
    t.level = 1;
    store(t);
    store(make(ENT_ARROW, 1, {2, 3}, "", {10, 50, 60, 50, 3, 3}));
    int before = list_length(ent_list_head);
    int masks = 0;
    static const int16_t on[3] = {1, 1, 1};
    view_zoom_rect = {0, 0, 297, 210};
    plot_dim_flags = 0;
    plot_out_install();
    plot_mask_build(on);
    for (EntityNode* n = ent_list_head; n; n = n->older) masks += (n->type & 0x7F) == 63;
    EXPECT_EQ(masks, 2);   // the text's line and the arrowhead
    EXPECT_EQ(plot_dim_flags & PLOT_MASK_PASS, 0);
    double shortseg[4] = {0, 0, 2.2, 0};
    plot_segment_mask(shortseg);
    EXPECT_EQ(list_length(ent_list_head), before + 2);
    // The writer removes them again; with the list off it makes none.
    while (list_length(ent_list_head) > before) ent_delete(ent_list_head, 1, 1);
    double paper[2] = {297, 210};
    EXPECT_EQ(plot_file_write("plots\\masks.plt", paper, 0, 0, 0, on, 1), 1);
    EXPECT_EQ(list_length(ent_list_head), before);
    _unlink("plots\\masks.plt");
}

// The two extension lines that start a linear or angular dimension are left
// unmasked; the same first two lines of another kind of dimension mask.
TEST_F(Plot, OnlyLinearAndAngularDimensionsLeaveTheirFirstTwoLinesUnmasked)
{
    static const int16_t on[3] = {1, 1, 1};
    view_zoom_rect = {0, 0, 297, 210};
    plot_out_install();
    auto masks_of = [&](int16_t kind) {
        while (ent_list_head) ent_delete(ent_list_head, 1, 1);
        // Text, two lines of code 1 and a line with both arrowheads (code 5).
        store(make(ENT_DIMENSION, 8, {0, 1, 0, 1, 1, 1, 5, kind}, std::string("100\0", 4),
                   {0, 0, 3.5, 0, 0, 1, 0, 60, 195, 10, 180, 10, 200, 110, 180, 110, 200, 10, 190, 110, 190}));
        plot_dim_flags = 0;
        plot_mask_build(on);
        int masks = 0;
        for (EntityNode* n = ent_list_head; n; n = n->older) masks += (n->type & 0x7F) == 63;
        return masks;
    };
    struct Case {
        int16_t kind;
        bool lines_unmasked;
    } cases[] = {{-2, true}, {-3, true}, {-4, true}, {-7, true},
                 {-5, false}, {-6, false}, {-8, false}};
    int linear = masks_of(-2);
    EXPECT_GT(linear, 0);
    for (const Case& c : cases) EXPECT_EQ(masks_of(c.kind), linear + (c.lines_unmasked ? 0 : 2)) << c.kind;
}

TEST_F(Plot, ScopeRestoresTheScreenState)
{
    view_zoom_rect = {1, 2, 3, 4};
    view_canvas = {0, 0, 9, 9};
    scr_to_screen = 1;
    drw_modified = 0;
    ent_true_colour = 0;
    {
        PlotOutputScope s;
        EXPECT_EQ(scr_to_screen, 0);
        EXPECT_EQ(scr_colour, -1);
        view_zoom_rect = {5, 5, 6, 6};
        view_canvas = {5, 5, 6, 6};
        drw_modified = 1;
        scr_colour = 3;
    }
    EXPECT_EQ(view_zoom_rect.x0, 1);
    EXPECT_EQ(view_canvas.x1, 9);
    EXPECT_EQ(scr_to_screen, 1);
    EXPECT_EQ(drw_modified, 0);
    EXPECT_EQ(scr_colour, -1);
    EXPECT_EQ(scr_linetype, -1);
    EXPECT_EQ(ent_true_colour, 0);
}

TEST_F(Plot, PlotterListFile)
{
    put_file("cfg\\p.con", "# plotters\r\n3\r\nSix;16000;11000;1;2.5;-3\r\nCentred;100;200;0;0;0;1;1;400\r\nT;1;2;1;0;0\r\n");
    PlotterEntry* list = nullptr;
    int bad = 0;
    ASSERT_EQ(plot_read_plotters("cfg\\p.con", &list, &bad), 3);
    EXPECT_STREQ(list[0].name, "Six");
    EXPECT_EQ(list[0].dialect, 0);
    EXPECT_EQ(list[0].ip_flag, 0);
    EXPECT_EQ(list[0].lt_length, 528);
    EXPECT_EQ(list[0].offset_y, -3);
    plot_take_entry(list[1], 1);
    EXPECT_EQ(plot_centred_mode, 5);
    EXPECT_EQ(plot_origin_code, 5);
    EXPECT_EQ(plot_dialect, 1);
    EXPECT_EQ(plot_linetype_len, 400);
    plot_take_entry(list[0], 0);
    EXPECT_EQ(plot_origin_code, 3);
    free(list);
    put_file("cfg\\p.con", "2\r\nGood;1;2;1;0;0\r\nShort;1;2;1\r\n");
    EXPECT_EQ(plot_read_plotters("cfg\\p.con", &list, &bad), 0);
    EXPECT_EQ(bad, 3);
    EXPECT_FALSE(list);
    // The shipped list reads whole.
    char path[SYS_DIR_SIZE];
    con_locate_file("plotters.con", path, 1);
    EXPECT_EQ(plot_read_plotters(path, &list, &bad), 7);
    EXPECT_EQ(bad, 0);
    free(list);
}

TEST_F(Plot, PlotterOffsetsOutsideThePaperDialogsRangeAreRefused)
{
    // The paper dialog takes offsets of -1000 to 1000 mm: the list refuses
    // others, as it refuses a missing offset, and names the line.
    struct {
        const char* offsets;
        int read;
    } cases[] = {{"1000;-1000", 1}, {"0;0", 1}, {"1000.5;0", 0}, {"0;-1e9", 0}, {"nan;0", 0}, {"0;inf", 0},
                 {"1e308;1e308", 0}};
    for (auto& c : cases) {
        put_file("cfg\\p.con", std::string("1\r\nP;16000;11000;1;") + c.offsets + "\r\n");
        PlotterEntry* list = nullptr;
        int bad = 0;
        EXPECT_EQ(plot_read_plotters("cfg\\p.con", &list, &bad), c.read) << c.offsets;
        EXPECT_EQ(bad, c.read ? 0 : 2) << c.offsets;
        free(list);
    }
}

TEST_F(Plot, SpoolCommandAndItsFile)
{
    EXPECT_EQ(spool_command_line("copy %s lpt1", "tmp.plt"), "copy tmp.plt lpt1");
    // The first %s alone is replaced, literally; other % stay as typed.
    EXPECT_EQ(spool_command_line("x %d %s %s", "a%sb"), "x %d \"a%sb\" %s");
    EXPECT_EQ(spool_command_line("lp %s", "my plot.plt"), "lp \"my plot.plt\"");
    EXPECT_EQ(spool_command_line("a&b %s", "x&y.plt"), "a&b \"x&y.plt\"");

    // Written back with its comment lines, read whole.
    ASSERT_EQ(plot_write_spool("copy %s lpt1;x"), 0);
    std::string c;
    ASSERT_EQ(plot_read_spool(&c), 1);
    EXPECT_EQ(c, "copy %s lpt1;x");
    std::string file = slurp("cfg\\plt.con");
    EXPECT_EQ(file.substr(0, 1), "#");
    // A failed replacement keeps the previous file.
    file_safe_test_fail = FILE_SAFE_FAIL_REPLACE;
    EXPECT_EQ(plot_write_spool("other %s"), -1);
    EXPECT_EQ(slurp("cfg\\plt.con"), file);

    // A plot through a copying spool command, and one without plt.con.
    store(line(10, 10, 60, 60));
    double paper[2] = {297, 210};
    static const int16_t off[2] = {0, 0};
    _unlink("spooled.plt");
    ASSERT_EQ(plot_write_spool("copy /b %s spooled.plt"), 0);
    _unlink("tmp.plt");
    EXPECT_EQ(plot_file_write("tmp.plt", paper, 0, 0, 0, off, 0), 1);
    EXPECT_EQ(inp_back, 1);
    EXPECT_TRUE(exists("spooled.plt"));
    EXPECT_NE(slurp("spooled.plt").find("PA"), std::string::npos);
    EXPECT_FALSE(exists("tmp.plt")) << "made by this run for the command, removed after it";
    sys_go_on = 1, inp_back = 0;
    _unlink("cfg\\plt.con");
    snprintf(sys_lib_dir, sizeof sys_lib_dir, ".\\nolib\\");
    EXPECT_EQ(plot_file_write("tmp.plt", paper, 0, 0, 0, off, 0), 1);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0], msg_text(MSG(1941)));
    EXPECT_FALSE(exists("tmp.plt"));
    sys_go_on = 1, inp_back = 0;
}

// A "tmp.plt" of the user's in the working folder stays byte for byte: the
// plot goes to a name of this run's own that the command is given; a command
// that reads "tmp.plt" itself is not run.
TEST_F(Plot, TheUsersOwnTmpPltStaysAsItIs)
{
    store(line(10, 10, 60, 60));
    double paper[2] = {297, 210};
    static const int16_t off[2] = {0, 0};
    put_file("tmp.plt", "the user's own\r\n");
    _unlink("spooled.plt");
    ASSERT_EQ(plot_write_spool("copy /b %s spooled.plt"), 0);
    EXPECT_EQ(plot_file_write("tmp.plt", paper, 0, 0, 0, off, 0), 1);
    EXPECT_EQ(slurp("tmp.plt"), "the user's own\r\n");
    EXPECT_NE(slurp("spooled.plt").find("PA"), std::string::npos) << "the command got the plot";
    EXPECT_EQ(said().size(), 0u);
    sys_go_on = 1, inp_back = 0;
    _unlink("spooled.plt");
    ASSERT_EQ(plot_write_spool("copy /b tmp.plt spooled.plt"), 0);
    EXPECT_EQ(plot_file_write("tmp.plt", paper, 0, 0, 0, off, 0), 1);
    EXPECT_EQ(slurp("tmp.plt"), "the user's own\r\n");
    EXPECT_FALSE(exists("spooled.plt"));
    ASSERT_EQ(said().size(), 1u);
    char text[200];
    snprintf(text, sizeof text, msg_text(MSG(8001)), "tmp.plt");
    EXPECT_EQ(said()[0], text);
    sys_go_on = 1, inp_back = 0;
    _unlink("tmp.plt");
}

// A "plt.con" the working folder brought along (not the user's own, not the
// installation's copy): its command is shown first, and No runs nothing.
TEST_F(Plot, ACraftedSpoolCommandIsAskedAndNoRunsNothing)
{
    store(line(10, 10, 60, 60));
    double paper[2] = {297, 210};
    static const int16_t off[2] = {0, 0};
    put_file("cfg\\plt.con", "copy /b %s spooled.plt\r\n");
    static std::vector<std::string> asked;
    asked.clear();
    sys_command_forget();
    sys_command_ask = [](const char*, const char* line) {
        asked.push_back(line);
        return 0;
    };
    _unlink("spooled.plt");
    _unlink("tmp.plt");
    EXPECT_EQ(plot_file_write("tmp.plt", paper, 0, 0, 0, off, 0), 1);
    EXPECT_EQ(asked, std::vector<std::string>{"copy /b %s spooled.plt"});
    EXPECT_FALSE(exists("spooled.plt"));
    EXPECT_FALSE(exists("tmp.plt"));
    sys_command_ask = nullptr;
    sys_command_forget();
    sys_go_on = 1, inp_back = 0;
}

// A plot file written to a name the user gave that fails part way (a write,
// or putting it in place) keeps the file that was there and says so.
TEST_F(Plot, AFailedPlotFileLeavesTheOldFile)
{
    store(line(10, 10, 60, 60));
    double paper[2] = {297, 210};
    static const int16_t off[2] = {0, 0};
    const std::string old_plot = "IN;SP1;PA0,0;the user's plot";
    for (int how : {1, 2}) {
        SCOPED_TRACE(how);
        std::ofstream("kept.plt", std::ios::binary) << old_plot;
        said().clear();
        if (how == 1) fio_test_fail_write = 1;
        else file_safe_test_fail = FILE_SAFE_FAIL_REPLACE;
        plot_file_write("kept.plt", paper, 0, 0, 0, off, 1);
        fio_test_fail_write = 0;
        file_safe_test_fail = 0;
        EXPECT_EQ(slurp("kept.plt"), old_plot);
        ASSERT_EQ(said().size(), 1u);
        EXPECT_NE(said()[0].find("kept.plt"), std::string::npos) << said()[0];
        sys_go_on = 1, inp_back = 0;
    }
    EXPECT_EQ(plot_file_write("kept.plt", paper, 0, 0, 0, off, 1), 1);
    EXPECT_NE(slurp("kept.plt"), old_plot) << "written whole, the plot takes its place";
}

TEST_F(Plot, PenFilesAndPortNames)
{
    int16_t speeds[8] = {0, 5, 0, 0, 0, 0, 0, 100};
    ASSERT_EQ(plot_write_speeds(speeds), 0);
    std::string s = slurp("cfg\\vplt.con");
    EXPECT_NE(s.find("\r\n1;0\r\n2;5\r\n"), std::string::npos);
    EXPECT_NE(s.find("8;100\r\n"), std::string::npos);
    int16_t pens[9] = {1, 2, 3, 4, 5, 6, 7, 8, 1};
    ASSERT_EQ(plot_write_pen_map(pens), 0);
    EXPECT_NE(slurp("cfg\\cplt.con").find("9;1\r\n"), std::string::npos);

    struct Port { const char* name; int port; } ports[] = {
        {"LPT1:", 1}, {"com3", 1}, {"prn", 1}, {"prn:", 0}, {"lpt3", 0}, {"x.plt", 0}, {":", 0}, {"COM4", 1},
    };
    for (const Port& p : ports) EXPECT_EQ(prn_is_port_name(p.name), p.port) << p.name;
}

TEST_F(Plot, FileThatCannotBeCreated)
{
    double paper[2] = {297, 210};
    static const int16_t off[2] = {0, 0};
    view_zoom_rect = {3, 3, 4, 4};
    EXPECT_EQ(plot_file_write("nodir\\x\\a.plt", paper, 0, 0, 0, off, 1), 0);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(view_zoom_rect.x0, 3);
    EXPECT_EQ(scr_to_screen, 1);
    EXPECT_EQ(plot_to_paper, 0);
}

TEST_F(Plot, DashConversionOfAnnotationRecords)
{
    put_file("cfg\\dash.con", "4\r\n5;2\r\n");
    plot_use_dash = 1;
    plot_dash_load();
    ASSERT_TRUE(plot_dash_table);
    // A dimension of two text lines, an extension line of line type 4 (12 mm:
    // two dashes) and one of 2.2 mm, and an arrow line element.
    EntityRecord d = make(ENT_DIMENSION, 3, {0, 2, 0, 1, 1, 1, 5, 30}, std::string("100\0+0.1\0", 9),
                          {0, 0, 3.5, 0, 0, 1, 0, 40, 60, 40, 55, 0, 0, 0, 12, 20, 0, 20, 2.2, 0, 30, 50, 30});
    d.line_type = 4;
    store(d);
    // A symbol of one colour: a text element, a blank text element and a polyline.
    store(make(ENT_SYMBOL, 2, {1, 0, 0, 3, 1, 3, 1, 1, 2, 0}, std::string("S\0AB\0  \0", 9),
               {0, 0, 0, 0, 100, 100, 5, 0, 0, 1, 100, 110, 5, 0, 0, 1, 100, 90, 150, 90}));
    EntityNode* head = nullptr;
    plot_dash_split(1, &head, 1);
    int texts = 0, lines = 0;
    double small_text = 0;
    for (EntityNode* n = ent_list_head; n != head; n = n->older) {
        if ((n->type & 0x7F) == ENT_TEXT) {
            texts++;
            if (ent_real(n, 2) < 3.5) small_text = ent_real(n, 2);
            EXPECT_EQ(n->level, 1);
        }
        if ((n->type & 0x7F) == ENT_LINE) lines++;
        EXPECT_EQ(n->line_type, 1);
    }
    EXPECT_EQ(texts, 3);                 // two dimension lines and the symbol's non-blank text
    EXPECT_GT(small_text, 0);            // the second dimension line at its smaller height
    EXPECT_GE(lines, 2 + 1 + 1 + 1);     // the dashes, the short line, the arrow line, the polyline
    for (EntityNode* n = head; n; n = n->older) EXPECT_TRUE(n->type & 0x400);
    // The arrowheads of the split dimension are drawn apart, into the plot.
    std::string f = plot("dimension_dashed");
    EXPECT_EQ(f.find("LT"), std::string::npos);
    expect_size("dimension_dashed", -1, -1);
    plot_dash_split(0, &head, 1);
    for (EntityNode* n = ent_list_head; n; n = n->older) EXPECT_EQ(n->type & 0x400, 0);
}
