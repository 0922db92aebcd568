// The 3D view on the test's real screen: a kernel-made solid shown as
// wireframe in the drawing area (pixels read back, a screenshot kept), the
// 3D menus and back, and 3D undo, redo and the previous view through the
// dispatch table, each answered in its message box.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "command/cmd_loop.h"
#include "command/tests/cmd_fixture.h"
#include "core/con_reader.h"
#include "core/con_menus.h"
#include "core/msg_catalog.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/view_map.h"
#include "programs/cmd_table.h"
#include "programs/store_host.h"
#include "programs/view3d_host.h"
#include "programs/view_host.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/v3d_view.h"
#include "ui/inp_state.h"
#include "ui/dlg.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace {

// The text of the first label of the newest dialog, "" without one.
std::string newest_dialog_text(XDrawableRec** window)
{
    for (int s = win_registry_count - 1; s > 4; s--) {
        const WindowRecord& r = win_registry[s];
        if (r.kind != WIN_KIND_DIALOG) continue;
        for (DialogItem* i = dlg_first_item((DialogForm*)r.object); i; i = dlg_next_item((DialogForm*)r.object, i))
            if (i->kind == DLG_LABEL || i->kind == DLG_TEXT) {
                *window = r.window;
                return i->kind == DLG_LABEL ? ((DlgLabel*)i)->text : ((DlgText*)i)->line1;
            }
    }
    return "";
}

// Runs a command by number while a user waits for a box holding text and
// closes it with Esc; whether the box came.
bool box_of(int number, const char* text)
{
    std::atomic<bool> done{false}, seen{false};
    std::thread user([&] {
        // A box that never comes ends the command after a while all the same.
        for (int waited = 0; !done; waited += 2) {
            XDrawableRec* w = nullptr;
            std::string shown = newest_dialog_text(&w);
            if (shown.find(text) != std::string::npos || waited > 20000) {
                seen = seen || shown.find(text) != std::string::npos;
                ui_post(w ? w : prompt_window, WM_CHAR, 27, 1);
                Sleep(50);
            }
            Sleep(2);
        }
    });
    char line[] = "";
    cmd_dispatch(number, line);
    done = true;
    user.join();
    sys_go_on = 1;
    inp_break = 0;
    return seen;
}

uint32_t area_pixel(int x, int y)
{
    HDC dc = GetDC(drawing_area_window->hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(drawing_area_window->hwnd, dc);
    return c & 0xFFFFFF;
}

struct Screen3d : ::testing::Test {
    void SetUp() override
    {
        cmd_load_language_tables();
        cmd_host.run = cmd_table_run;
        connect_entity_store();
        connect_view_commands();
        connect_3d_view();
        ent_store_start();
        drw_clear_model(0);
        view_zoom_req = {0, 0, 450, 300};
        sol_drawing_started();
        sys_go_on = 1;
    }
    void TearDown() override
    {
        if (v3d_active) v3d_switch_view(2, 1, 1);
        drw_clear_model(0);
        ent_host = {};
        cmd_host = CmdHost{};
        sys_go_on = 1;
    }
};

}  // namespace

TEST_F(Screen3d, WireframeSolidAndThe3DMenus)
{
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(0, 0, 80, 60));
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 40);
    ASSERT_NE(s, nullptr);
    s->colour = 1;
    sol_insert(s, 1);
    // Turned so that the block shows its depth.
    ViewAngles turn = {0.5, 0.4, 0.3, {-40, -30, -20}};
    sol_xf_from_angles(&turn, &v3d_view_xf);
    v3d_view_xf.t = {-40, -30, -20};
    v3d_set_window(-100, -80, 100, 80);

    // (The test's screen has no menu files: the menu bar stays as it is.)
    EXPECT_EQ(v3d_switch_view(3, 1, 0), 1);
    EXPECT_EQ(v3d_active, 1);
    win_flush();
    ui_capture_main_window("wireframe.bmp");

    // Ink of the solid's pen along each edge in the middle, background in
    // the middle of the block's projection.
    ASSERT_NE(s->edges, nullptr);
    uint32_t background = area_pixel(2, 2);
    int inked = 0;
    for (int i = 0; i < s->edges->n_edges; i++) {
        const Point3D& a = s->proj_vertices[s->edges->edges[i].from_vertex];
        const Point3D& b = s->proj_vertices[s->edges->edges[i].to_vertex];
        int32_t x0, y0, x1, y1;
        ASSERT_TRUE(v3d_pixel_trunc(a.x, a.y, &x0, &y0));
        ASSERT_TRUE(v3d_pixel_trunc(b.x, b.y, &x1, &y1));
        inked += area_pixel((x0 + x1) / 2, (y0 + y1) / 2) != background;
    }
    EXPECT_GE(inked, s->edges->n_edges - 1);   // a hidden middle may coincide with another edge's gap

    // Back in 2D, the solid's edges are gone from the drawing area.
    EXPECT_EQ(v3d_switch_view(2, 1, 0), 0);
    EXPECT_EQ(v3d_active, 0);
    const Point3D& a = s->proj_vertices[s->edges->edges[0].from_vertex];
    const Point3D& b = s->proj_vertices[s->edges->edges[0].to_vertex];
    int32_t x0, y0, x1, y1;
    v3d_pixel_trunc(a.x, a.y, &x0, &y0);
    v3d_pixel_trunc(b.x, b.y, &x1, &y1);
    EXPECT_EQ(area_pixel((x0 + x1) / 2, (y0 + y1) / 2), background);
}

TEST_F(Screen3d, UndoRedoAndPreviousViewAnswerInThe3DView)
{
    v3d_switch_view(3, 1, 1);
    EXPECT_TRUE(box_of(235, msg_text(MSG(2817))));   // undo right after the reset
    EXPECT_TRUE(box_of(234, msg_text(MSG(2818))));
    EXPECT_TRUE(box_of(245, msg_text(MSG(4902))));   // one view in the history
    EXPECT_TRUE(box_of(327, msg_text(MSG(4903))));
    EXPECT_TRUE(box_of(329, msg_text(MSG(6696))));   // the timing dialog
}
