// The option items of the menus: which are enabled for each kind of input,
// set directly and seen while point input waits on the real drawing window.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "command/tests/cmd_fixture.h"
#include "command/tests/inp_fixture.h"
#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

const char* const kMenu =
    "Options;10\n"
    "End;-;2;>L\n"
    "End next;-;2;>L+\n"
    "Preview on;-;2;>+\n"
    "Preview off;-;2;>-\n"
    "Sticky end;-;2;`L\n"
    "Sticky off;-;2;`0\n"
    "Side;-;2;?L\n"
    "Remove;-;2;\"X\n"
    "Arcs;-;2;\"A\n"
    "Inside;-;2;\"I\n"
    "Tools;2\n"
    "Redraw;-;2;redraw\n"
    "Grey;-;4;>J\n";

class OptionItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        cmd_load_language_tables();
        kept_area = menu_area_2d, kept_size = menu_area_2d_size;
        kept_3d = menu_area_3d, kept_3d_size = menu_area_3d_size;
        char path[MAX_PATH];
        GetTempPathA(sizeof path, path);
        file = std::string(path) + "inp_options_menu.en";
        FILE* f = fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        fputs(kMenu, f);
        fclose(f);
        int32_t line = 0;
        char target[400];
        ASSERT_EQ(con_read_menu_file(file.c_str(), &area, &size, &line, target), CON_MENU_OK) << line;
        menu_area_2d = area, menu_area_2d_size = size;
        menu_area_3d = nullptr, menu_area_3d_size = 0;
        sys_settings[19] &= (uint8_t)~0x10;
        inp_preview_blocked = 0;
        inp_sticky_option = 0;
        ent_sel_kinds = 0, ent_sel_scope = 0;
        ent_store_start();
        drw_clear_model(0);
    }
    void TearDown() override
    {
        menu_area_2d = kept_area, menu_area_2d_size = kept_size;
        menu_area_3d = kept_3d, menu_area_3d_size = kept_3d_size;
        free(area);
        remove(file.c_str());
        inp_sticky_option = 0;
        ent_sel_kinds = 0, ent_sel_scope = 0;
        drw_clear_model(0);
    }
    // The enabled flag of the item whose command text is text; -1 when absent.
    int enabled(const char* text) const
    {
        for (int32_t b = 0; b < size; b += menu_get_int(area, b + MENU_BLOCK_SIZE)) {
            int32_t item = b + menu_get_int(area, b + MENU_BLOCK_FIRST);
            for (int32_t k = menu_get_int(area, b + MENU_BLOCK_COUNT); k > 0; k--) {
                const char* label = area + item + MENU_ITEM_LABEL;
                if (strcmp(label + strlen(label) + 1, text) == 0) return menu_get_int(area, item + MENU_ITEM_ENABLED);
                item += menu_get_int(area, item + MENU_ITEM_SIZE);
            }
        }
        return -1;
    }
    std::string flags() const
    {
        static const char* const texts[] = {">L", ">L+", ">+", ">-", "`L", "`0", "?L", "\"X", "\"A", "\"I"};
        std::string s;
        for (const char* t : texts) s += (char)('0' + enabled(t));
        return s;
    }
    char* area = nullptr;
    int32_t size = 0;
    char *kept_area = nullptr, *kept_3d = nullptr;
    int32_t kept_size = 0, kept_3d_size = 0;
    std::string file;
};

TEST_F(OptionItems, EachKindOfInputEnablesItsOwnItems)
{
    // Flags of >L >L+ >+ >- `L `0 ?L "X "A "I, in that order.
    inp_update_option_items(1);
    EXPECT_EQ(flags(), "1110100000");
    inp_sticky_option = 'L';
    sys_settings[19] |= 0x10;
    inp_update_option_items(1);
    EXPECT_EQ(flags(), "1101110000");
    inp_preview_blocked = 1;
    inp_update_option_items(1);
    EXPECT_EQ(flags(), "0000000000");
    inp_preview_blocked = 0;
    sys_settings[19] &= (uint8_t)~0x10;

    inp_update_option_items(2);
    EXPECT_EQ(flags(), "0000001000");

    // Selection: X only with something selected, A with arcs in the filter,
    // other letters always; the single pick's I only with the inside scope.
    inp_update_option_items(3);
    EXPECT_EQ(flags(), "0000000001");
    ent_sel_kinds = 4;
    EntityRecord e = {};
    e.type = ENT_LINE, e.colour = 1, e.line_type = 1;
    e.ints[e.n_ints++] = 2;
    for (double v : {0.0, 0.0, 10.0, 0.0}) e.reals[e.n_reals++] = v;
    ASSERT_EQ(ent_add(1, 1, &e), 0);
    ent_list_head->flags |= ENT_SELECTED;
    ent_selected_count = 1;
    inp_update_option_items(3);
    EXPECT_EQ(flags(), "0000000111");
    inp_update_option_items(4);
    EXPECT_EQ(flags(), "0000000010");
    ent_sel_scope = 4;
    inp_update_option_items(4);
    EXPECT_EQ(flags(), "0000000011");
    ent_list_head->flags &= ~ENT_SELECTED;
    ent_selected_count = 0;

    // Kind 0 disables every option item; commands and greyed items stay.
    inp_update_option_items(0);
    EXPECT_EQ(flags(), "0000000000");
    EXPECT_EQ(enabled("redraw"), 1);
    EXPECT_EQ(enabled(">J"), 0);
}

TEST_F(OptionItems, PointInputEnablesItsItemsOnlyWhileItWaits)
{
    std::atomic<int> seen{-1};
    std::thread user([&] {
        for (int i = 0; i < 3000 && seen < 0; i++) {
            if (inp_point_active && enabled(">L") == 1) seen = enabled("?L") == 0 ? 1 : 0;
            Sleep(2);
        }
        ui_post(drawing_window, WM_CHAR, 'j', 1);
    });
    uint8_t flag = 1;
    double x = 0, y = 0;
    inp_get_point("Point:", 1, &flag, &x, &y);
    user.join();
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(flags(), "0000000000");
}

// ------------------------------------------------------------ options that pick

class AskingOptions : public ScreenInput {
protected:
    void from(double x, double y) { inp_last_point[0] = x, inp_last_point[1] = y; }
};

TEST_F(AskingOptions, PerpendicularFootAndTheCirclePointTowardTheLastPoint)
{
    line(100, 50, 100, 250);
    arc(300, 150, 40);
    double x = 0, y = 0;
    from(50, 150);
    key('#');
    click(100, 210);
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 150, 1e-9);
    EXPECT_EQ(inp_last_point[1], y);

    from(300, 260);
    key('6');
    click(340, 150);
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 300, 1e-9);
    EXPECT_NEAR(y, 190, 1e-9);

    // Esc at the pick ends the point input.
    key('#');
    key(27);
    get_point(&x, &y);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
}

TEST_F(AskingOptions, TangentPointFromOutsideAndTheMessageFromInside)
{
    arc(300, 150, 40);
    double x = 0, y = 0;
    from(300, 250);
    key('t');
    click(340, 150);   // the right-hand tangent point is the nearer one
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(std::hypot(x - 300, y - 150), 40, 1e-9);
    EXPECT_NEAR((x - 300) * (x - 300) + (y - 150) * (y - 250), 0, 1e-6);   // radius across the tangent
    EXPECT_GT(x, 300);

    // From inside: message 220 waits for a key, then the input starts again.
    from(310, 150);
    key('t');
    click(340, 150);
    key(' ');
    click(20, 30);
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 20, 1);
    EXPECT_NEAR(y, 30, 1);
}

TEST_F(AskingOptions, DirectionFromTheLastPointMeetsALineOrAnArc)
{
    line(100, 50, 100, 250);
    arc(300, 150, 40, 90, 270);   // the left half
    double x = 0, y = 0;
    from(50, 150);
    key('b');
    ui_type("0\r");
    click(100, 220);
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 150, 1e-9);
    EXPECT_EQ(inp_last_angle, 0);

    // Through the arc's circle twice, on the arc once: its left crossing.
    from(200, 150);
    key('b');
    ui_type("0\r");
    click(260, 150);
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 260, 1e-9);
    EXPECT_NEAR(y, 150, 1e-9);

    // Pointing away from the line: message 218, then a click.
    from(50, 150);
    key('b');
    ui_type("180\r");
    click(100, 220);
    key(' ');
    click(20, 30);
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 20, 1);
}

TEST_F(AskingOptions, IntersectionOfTwoPicksAndDistanceAlongALine)
{
    line(100, 50, 100, 250);
    line(50, 150, 250, 150);
    double x = 0, y = 0;
    key('f');
    click(100, 220);
    click(220, 150);
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 150, 1e-9);

    // The end nearer the cursor is the base; the distance runs toward the
    // other end.
    point_at(240, 151);
    key('g');
    ui_type("30\r");
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x, 220, 1e-9);
    EXPECT_NEAR(y, 150, 1e-9);

    // No line under the cursor: message 226, then a click.
    point_at(300, 300);
    key('g');
    key(' ');
    click(20, 30);
    get_point(&x, &y);
    ASSERT_EQ(sys_go_on, 1);
    EXPECT_NEAR(y, 30, 1);
}

}  // namespace
