// The drawing kit of the developments on the real entity store and drawing
// window: what each routine stores, and the placing of a label by posted
// clicks and keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <cstring>
#include <vector>

#include "annotate/text/text_place.h"
#include "command/tests/inp_fixture.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/util_entity.h"
#include "mech/calc/calc_develop_cmd.h"
#include "mech/calc/calc_draw.h"
#include "mech/tests/calc_fixture.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_user.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

class CalcDraw : public ScreenInput {
protected:
    double saved_height = 0, saved_spacing = 0;

    void SetUp() override
    {
        ScreenInput::SetUp();
        // Texts are drawn in the stroke fonts of the build.
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s\\", build_path("fonts").c_str());
        inp_enter_ends = 0;
        saved_height = text_height;
        saved_spacing = text_spacing;
        text_height = 5;   // the gap g = 2
        text_spacing = 1.5;
        drw_header[DRW_HDR_LEVEL] = 3;
        drw_header[DRW_HDR_TEXT_FONT] = 1;
    }
    void TearDown() override
    {
        text_height = saved_height;
        text_spacing = saved_spacing;
        drw_header[DRW_HDR_LEVEL] = 0;
        sys_lib_dir[0] = 0;
        ScreenInput::TearDown();
    }
    // The stored entities, oldest first.
    static std::vector<EntityRecord> stored()
    {
        std::vector<EntityRecord> out;
        for (EntityNode* n = ent_list_head; n; n = n->older) {
            out.insert(out.begin(), EntityRecord{});
            ent_get(&out.front(), n);
        }
        return out;
    }
};

TEST_F(CalcDraw, ElementsAsStored)
{
    int step = ent_undo_step;
    calc_mark_circle(10, 20, 1.5);
    // 350 degrees to 10 degrees: counter-clockwise over zero.
    double r = 30, a = 350 * 3.14159265358979323846 / 180, b = 10 * 3.14159265358979323846 / 180;
    calc_add_arc(100, 100, 100 + r * std::cos(a), 100 + r * std::sin(a), 100 + 4 * std::cos(b), 100 + 4 * std::sin(b));
    calc_add_line(0, 0, 50, 0, "t");
    calc_add_line(0, 10, 50, 10, "c");
    calc_add_line(0, 20, 50, 20, "s");
    calc_add_line(0, 30, 50, 30, "x");
    calc_add_text(7, 8, "12");
    std::vector<EntityRecord> e = stored();
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(ent_undo_step, step + 7) << "every element its own undo step";
    for (const EntityRecord& r : e) {
        EXPECT_EQ(r.level, 3);
        EXPECT_EQ(r.flags, 0);
        EXPECT_EQ(r.n_links, 0);
    }

    EXPECT_EQ(e[0].type, ENT_ARC);
    EXPECT_EQ(e[0].colour, 7);
    ASSERT_EQ(e[0].n_reals, 5);
    EXPECT_EQ(std::vector<double>(e[0].reals, e[0].reals + 5), (std::vector<double>{10, 20, 1.5, 0, 360}));

    EXPECT_EQ(e[1].colour, 3);
    EXPECT_NEAR(e[1].reals[2], 30, 1e-9);
    EXPECT_NEAR(e[1].reals[3], 350, 1e-9);
    EXPECT_NEAR(e[1].reals[4], 370, 1e-9);

    struct Style { int colour, line_type; } styles[] = {{3, 1}, {3, 5}, {7, 1}, {7, 5}};
    for (int i = 0; i < 4; ++i) {
        const EntityRecord& l = e[2 + i];
        EXPECT_EQ(l.type, ENT_LINE) << i;
        EXPECT_EQ(l.colour, styles[i].colour) << i;
        EXPECT_EQ(l.line_type, styles[i].line_type) << i;
        EXPECT_EQ(l.ints[0], 2);
        EXPECT_EQ(l.ints[1], 0);
        EXPECT_EQ(l.reals[1], 10.0 * i);
    }

    const EntityRecord& t = e[6];
    EXPECT_EQ(t.type, ENT_TEXT);
    EXPECT_EQ(t.colour, 7);
    EXPECT_EQ(t.n_text, 3);
    EXPECT_STREQ(t.text, "12");
    ASSERT_GE(t.n_ints, 5);
    EXPECT_EQ(std::vector<int>(t.ints, t.ints + 5), (std::vector<int>{3, 1, 3, 1, -1}));
    ASSERT_EQ(t.n_reals, 9);
    EXPECT_EQ(std::vector<double>(t.reals, t.reals + 9), (std::vector<double>{7, 8, 5, 0, 0, 1, 1.5, 7, 8}));
}

TEST_F(CalcDraw, OriginMarkScalesWithTheTextHeight)
{
    calc_add_origin_mark(100, 200);
    std::vector<EntityRecord> e = stored();
    ASSERT_EQ(e.size(), 12u);
    double u = 2;
    // The zero line of x, the x arrow and its head.
    const double lines[][4] = {{100, 200 + 2.5 * u, 100, 200 - 22.5 * u},
                               {100, 200 - 20 * u, 100 + 20 * u, 200 - 20 * u},
                               {100 + 15 * u, 200 - 18.5 * u, 100 + 20 * u, 200 - 20 * u}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(e[i].reals[k], lines[i][k], 1e-12) << i << " " << k;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(e[i].type, ENT_LINE);
        EXPECT_EQ(e[i].colour, 7);
        EXPECT_EQ(e[i].line_type, 1);
    }
    const char* texts[] = {"X", "Y", "0", "0"};
    const double places[][2] = {{100 + 7 * u, 200 - 25 * u}, {100 - 23.5 * u, 200 + 7 * u},
                                {100 - 3.5 * u, 200 - 25 * u}, {100 - 23.5 * u, 200 - 5 * u}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(e[8 + i].text, texts[i]);
        EXPECT_NEAR(e[8 + i].reals[0], places[i][0], 1e-12);
        EXPECT_NEAR(e[8 + i].reals[1], places[i][1], 1e-12);
    }
}

TEST_F(CalcDraw, DistanceInSpace)
{
    EXPECT_DOUBLE_EQ(calc_dist3(0, 0, 0, 50, 20, 100), std::sqrt(12900.0));
    EXPECT_DOUBLE_EQ(calc_dist3(1, 2, 3, -2, -2, 3), 5);
}

// A label: leader from the anchor to the corner, the shelf under the text to
// the right (corner right of or above the anchor) or to the left.
TEST_F(CalcDraw, LabelPlacedByClicksEnterAndEsc)
{
    double g = 2, w = 0;
    // Enter at once: the first corner (x + 10g, y + 10g).
    key('\r');
    calc_place_label(200, 150, "7");
    std::vector<EntityRecord> e = stored();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(std::vector<double>(e[0].reals, e[0].reals + 4), (std::vector<double>{200, 150, 220, 170}));
    w = e[1].reals[2] - e[1].reals[0] - 2 * g;
    EXPECT_GT(w, 0);
    EXPECT_EQ(e[1].reals[1], 170);
    EXPECT_EQ(e[1].reals[3], 170);
    EXPECT_STREQ(e[2].text, "7");
    EXPECT_NEAR(e[2].reals[0], 220 + g, 1e-12);
    EXPECT_NEAR(e[2].reals[1], 170 + g, 1e-12);
    EXPECT_EQ(sys_go_on, 1);

    // Two clicks, the last one left of the anchor, then Enter.
    drw_clear_model(0);
    click(260, 200);
    click(120, 190);
    key('\r');
    calc_place_label(200, 150, "7");
    e = stored();
    ASSERT_EQ(e.size(), 3u);
    double cx = e[0].reals[2], cy = e[0].reals[3];
    EXPECT_NEAR(cx, 120, 1.5);
    EXPECT_NEAR(cy, 190, 1.5);
    EXPECT_NEAR(e[1].reals[2], cx - 2 * g - w, 1e-9) << "the shelf runs left";
    EXPECT_NEAR(e[2].reals[0], e[1].reals[2] + g, 1e-9);

    // Exactly above the anchor counts as right.
    drw_clear_model(0);
    click(200, 230);
    key('\r');
    calc_place_label(200, 150, "7");
    e = stored();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_NEAR(e[1].reals[2], e[0].reals[2] + 2 * g + w, 1e-9);

    // Esc after a click: nothing stored.
    drw_clear_model(0);
    click(260, 200);
    key(27);
    calc_place_label(200, 150, "7");
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(inp_break, 1);
}

} // namespace

// ------------------------------------------------------------ a whole command

// The command on the drawing window: the dialog answered by the dialog
// user, the base point clicked and the numbers kept with Enter once the
// command's prompt stands on the prompt line.
class DevelopCommand : public CalcDraw {
protected:
    std::map<std::string, std::string> seen;
    void note(const std::string& key, const std::string& value) { seen[key] = value; }
    void SetUp() override
    {
        CalcDraw::SetUp();
        calc_install_data("drawdata");
        std::remove("cmd.txt");
        forget_prompts();
    }
    // The prompt lines emptied, so that a prompt seen later is a new one.
    static void forget_prompts()
    {
        for (char* line : prompt_lines)
            line[0] = 0;
    }
    void TearDown() override
    {
        for (const std::string& f : take_user_faults())
            ADD_FAILURE() << "user: " << f;
        sys_data_dir[0] = 0;
        CalcDraw::TearDown();
    }
    static bool prompt_shows(int message)
    {
        return eventually([&] {
            for (const char* line : prompt_lines)
                if (std::strstr(line, msg_text(message)))
                    return true;
            return false;
        });
    }
    // The pipe of the listing test: D 100, L 200, a1 45, 4 divisions.
    static void accept_pipe(const char* file, bool numbers)
    {
        DialogSeen d = wait_dialog(msg(3681));
        for (auto [label, value] : {std::pair{3682, "45"}, {3683, "0"}, {3684, "0"}, {3685, "100"}, {3686, "200"},
                                    {3687, "4"}, {3688, file}})
            type(d, field_of(d, msg(label)), value);
        if (!numbers)
            ::click(d, button_of(d, msg(3754)));
        press(d, msg(2853));
        if (!prompt_shows(3689))
            user_fault("no base point asked");
    }
    static int count_type(const std::vector<EntityRecord>& e, int type)
    {
        int n = 0;
        for (const EntityRecord& r : e)
            n += (r.type & ENT_TYPE_MASK) == type;
        return n;
    }
};

TEST_F(DevelopCommand, PatternAndListingWithoutNumbers)
{
    run_with_user([] { calc_develop_rro(); },
                  [&] {
                      accept_pipe("cmd.txt", false);
                      click(150, 100);
                  });
    std::vector<EntityRecord> e = stored();
    // The origin mark (8 lines, 4 texts), a circle at both edges of each
    // station, the edges' 8 lines and the 2 sides.
    EXPECT_EQ(count_type(e, ENT_ARC), 10);
    EXPECT_EQ(count_type(e, ENT_LINE), 8 + 8 + 2);
    EXPECT_EQ(count_type(e, ENT_TEXT), 4);
    ASSERT_FALSE(e.empty());
    EXPECT_NEAR(e[0].reals[0], 150, 1.5) << "the origin mark at the base point";
    EXPECT_EQ(ui_file_text("cmd.txt"),
              "pozice      x         y      pozice      x         y\r\n"
              "   1        0.00      0.00      6        0.00    200.00\r\n"
              "   2       78.54     50.00      7       78.54    200.00\r\n"
              "   3      157.08    100.00      8      157.08    200.00\r\n"
              "   4      235.62     50.00      9      235.62    200.00\r\n"
              "   5      314.16      0.00     10      314.16    200.00\r\n");
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(inp_break, 0);
    EXPECT_EQ(inp_back, 0);
}

TEST_F(DevelopCommand, StepBackAtTheBasePointAndCancel)
{
    run_with_user([] { calc_develop_rro(); },
                  [&] {
                      accept_pipe("cmd.txt", true);
                      ui_key(VK_F12);   // the step-back key
                      DialogSeen d = wait_dialog(msg(3681));
                      note("L", field_text(d, field_of(d, msg(3686))));
                      note("numbers", checked(d, button_of(d, msg(3709))) ? "on" : "off");
                      press(d, msg(2837));
                  });
    EXPECT_EQ(seen["L"], "200.000");
    EXPECT_EQ(seen["numbers"], "on");
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(ui_file_text("cmd.txt"), "");
    EXPECT_EQ(inp_break, 0);
    EXPECT_EQ(sys_go_on, 1);

    // Esc at the base point: nothing drawn, nothing written.
    forget_prompts();
    run_with_user([] { calc_develop_rro(); },
                  [&] {
                      accept_pipe("cmd.txt", true);
                      key(27);
                  });
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(ui_file_text("cmd.txt"), "");
}

// A listing that cannot be created is said in a box; the pattern stays and
// the numbers are still placed.
TEST_F(DevelopCommand, UnwritableListingAndNumbers)
{
    run_with_user([] { calc_develop_rro(); },
                  [&] {
                      accept_pipe("nodir\\x.txt", true);
                      click(150, 100);
                      DialogSeen box = wait_dialog(msg(2852));
                      note("box", box_text(box));
                      key_char(box, 13);
                      if (!prompt_shows(3785))
                          user_fault("no number asked");
                      for (int i = 0; i < 10; ++i)
                          key('\r');
                  });
    EXPECT_EQ(seen["box"], std::string("nodir\\x.txt") + msg(3786));
    std::vector<EntityRecord> e = stored();
    EXPECT_EQ(count_type(e, ENT_ARC), 10);
    EXPECT_EQ(count_type(e, ENT_LINE), 18 + 2 * 10) << "a leader and a shelf a number";
    ASSERT_EQ(count_type(e, ENT_TEXT), 4 + 10);
    EXPECT_STREQ(e.back().text, "10");
    EXPECT_NEAR(e.back().reals[1], e[e.size() - 3].reals[1] + 20 + 2, 1e-9)
        << "the last number 10 g above its station, on its shelf";
}
