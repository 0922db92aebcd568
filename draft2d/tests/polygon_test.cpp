// The regular polygon and showing hidden entities: the corner rule
// directly, then the commands on the real drawing window with the polygon
// dialog answered by a user on another thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "command/inp_point.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/draw/ed_polygon.h"
#include "draft2d/edit/ed_delete.h"
#include "command/tests/inp_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/view_map.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

const double kPi = 3.14159265358979323846;

std::string m(int n) { return msg_text(n); }

TEST(PolygonRules, CornersOfTheFixedOrientations)
{
    double xy[2 * 46];
    // Hexagon, inscribed size 25, orientation 1: corners at 25 / cos 30
    // degrees, the first at -60 degrees, the bottom side horizontal.
    ASSERT_EQ(ed_polygon_points(6, 25, 0, 1, 0, 0, 0, xy), 7);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(std::hypot(xy[2 * i], xy[2 * i + 1]), 28.86751345948129, 1e-9);
    EXPECT_NEAR(std::atan2(xy[1], xy[0]), -kPi / 3, 1e-12);
    EXPECT_NEAR(xy[1], xy[11], 1e-9);   // the last corner shares the first's y
    EXPECT_DOUBLE_EQ(xy[12], xy[0]);
    EXPECT_DOUBLE_EQ(xy[13], xy[1]);
    // Five sides, orientation 1: a corner straight above the centre.
    ASSERT_EQ(ed_polygon_points(5, 10, 1, 1, 3, 4, 0, xy), 6);
    EXPECT_NEAR(xy[0], 3, 1e-12);
    EXPECT_NEAR(xy[1], 14, 1e-12);
    // Orientation 2: a corner at the bottom; 0: the direction given.
    ed_polygon_points(4, 10, 1, 2, 0, 0, 0, xy);
    EXPECT_NEAR(xy[1], -10, 1e-12);
    ed_polygon_points(3, 10, 1, 0, 0, 0, kPi / 4, xy);
    EXPECT_NEAR(xy[0], xy[1], 1e-12);
    EXPECT_EQ(ed_polygon_points(2, 10, 1, 1, 0, 0, 0, xy), 0);
    EXPECT_EQ(ed_polygon_points(46, 10, 1, 1, 0, 0, 0, xy), 0);
}

bool prompt_shows(const std::string& text)
{
    for (const auto& line : prompt_lines)
        if (strstr(line, text.c_str())) return true;
    return false;
}

class Polygons : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        ent_undo_step = 0;
        ed_polygon_settings = {};
    }
    static int count_lines()
    {
        int n = 0;
        for (EntityNode* e = ent_list_head; e; e = e->older) n += (e->type & ENT_TYPE_MASK) == ENT_LINE;
        return n;
    }
};

TEST_F(Polygons, DialogRefusesSidesOutOfRangeAndStoresOnePolylineAPolygon)
{
    std::string sides_shown, size_shown, refused, unreadable;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            sides_shown = field_shown(d.form, m(3207));
            size_shown = field_shown(d.form, m(3208));
            enter(d, m(3207), "46");
            Shown box = dialog_where([](DialogForm* f) { return item_of(f, DLG_FIELD, m(3207)) < 0; });
            refused = form_text(box.form);
            long closed = win_closes_done;
            post_char(box.window, 13);
            // The box's closing takes what is queued meanwhile: the next
            // field is clicked once it is over.
            eventually([&] { return dlg_count() == 1 && win_closes_done > closed; });
            enter(d, m(3208), "2*");
            box = dialog_where([](DialogForm* f) { return item_of(f, DLG_FIELD, m(3207)) < 0; });
            unreadable = form_text(box.form);
            closed = win_closes_done;
            post_char(box.window, 13);
            eventually([&] { return dlg_count() == 1 && win_closes_done > closed; });
            enter(d, m(3207), "4");
            enter(d, m(3208), "10");
            press(d, m(3211));   // circumscribed: the size is the corner radius
            Sleep(50);
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
            // Input queued while the dialog closes is not the point input's:
            // the user clicks once the centre is asked for.
            eventually([] { return prompt_shows(m(361)); });
            click(200, 150);
            click(300, 150);
            key(27);
        });
        ed_polygon();
    }
    EXPECT_EQ(sides_shown, "6");
    EXPECT_EQ(size_shown, "25");
    EXPECT_NE(refused.find(m(3216)), std::string::npos) << refused;
    // The parse error names the field being read.
    EXPECT_NE(unreadable.find(m(3208)), std::string::npos) << unreadable;
    ASSERT_EQ(count_lines(), 2);
    EXPECT_EQ(ent_undo_step, 2);
    EXPECT_EQ(ent_int(ent_list_head, 0), 5);
    // A square about (300, 150), corner radius 10, side at the bottom.
    EXPECT_NEAR(ent_real(ent_list_head, 1), 150 - 10 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(ent_real(ent_list_head, 7), ent_real(ent_list_head, 1), 1e-9);
    EXPECT_EQ(ed_polygon_settings.sides, 4);
    EXPECT_EQ(ed_polygon_settings.size_mode, 1);
}

TEST_F(Polygons, ShowingHiddenEntitiesOfOneLevelOnly)
{
    lev_reset();
    lev_add("second", 2, 1, 1);
    double a[4] = {0, 0, 10, 0}, b[4] = {0, 5, 10, 5};
    drw_header[DRW_HDR_LEVEL] = 0;
    ed_input::store_polyline(a, 2);
    EntityNode* on0 = ent_list_head;
    drw_header[DRW_HDR_LEVEL] = 1;
    ed_input::store_polyline(b, 2);
    EntityNode* on1 = ent_list_head;
    drw_header[DRW_HDR_LEVEL] = 0;
    ++ent_undo_step;
    ed_set_hidden(on0, 1);
    ed_set_hidden(on1, 1);
    int step = ent_undo_step;
    int kept_timing = input_timing_choice1;
    input_timing_choice1 = 2;   // a click on a list row picks it
    {
        User user([&] {
            answer_popup('2');   // one level
            Shown list = dialogs_open(1);
            pick_entry(list, 1);
            Shown ask = dialog_where([](DialogForm* f) { return form_text(f).find(m(318)) != std::string::npos; });
            post_char(ask.window, 13);   // yes, the default
            eventually([] { return dlg_count() == 0; });
            // The level is chosen again: Esc ends the command.
            Shown again = dialog_where([](DialogForm* f) { return item_of(f, DLG_CHOICE_LIST, "") >= 0; });
            post_char(again.window, 27);
        });
        ed_unhide_entities();
    }
    input_timing_choice1 = kept_timing;
    EXPECT_TRUE(on0->type & ENT_HIDDEN);
    EXPECT_FALSE(on1->type & ENT_HIDDEN);
    EXPECT_EQ(ent_undo_step, step + 1);
    // Undo hides it again.
    ent_undo_redo(0);
    for (EntityNode* e = ent_list_head; e; e = e->older) EXPECT_TRUE(e->type & ENT_HIDDEN) << e->level;
}

}  // namespace
