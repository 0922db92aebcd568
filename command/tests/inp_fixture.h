// The drawing window of the input tests: a view of 1 drawing unit per
// pixel from (0, 0), an empty entity store, and posted mouse and key input.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "command/tests/cmd_fixture.h"
#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/scr_cache.h"
#include "model2d/view_map.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

class ScreenInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        cmd_load_language_tables();
        evt_poll_keys();
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = inp_key_ready = 0;
        inp_switch_allowed = inp_switch2_allowed = inp_switch_hit = inp_switch2_hit = 0;
        cmd_pending_text[0] = 0;
        inp_point_state = 0;
        inp_sticky_option = 0;
        inp_cursor_mode = 0;
        inp_step_on = 0;
        inp_drag_state = 0;
        sys_settings[19] &= (uint8_t)~0x10;
        view_user_origin[0] = view_user_origin[1] = 0;
        ent_store_start();
        drw_clear_model(0);
        ViewWindow v = {0, 0, (double)view_px_w, (double)view_px_h};
        view_set_window(&v);
        scr_pick_filter = 0xFFFF;
        ent_sel_kinds = 0, ent_sel_scope = 0;
    }
    void TearDown() override
    {
        evt_poll_keys();
        drw_clear_model(0);
        sys_go_on = 1;
        inp_point_state = 0;
    }
    // The pixel nearest a world point, from the left and from the bottom:
    // the view maps a pixel to its drawing point exactly, while the view's
    // own truncating conversion can land a whole unit one pixel short
    // (232 / 882 * 882 is just below 232).
    static int px_x(double x)
    {
        const ViewWindow& z = view_zoom_rect;
        return (int)std::lround((x - z.x0) / (z.x1 - z.x0) * view_px_w);
    }
    static int px_y(double y)
    {
        const ViewWindow& z = view_zoom_rect;
        return (int)std::lround((y - z.y0) / (z.y1 - z.y0) * view_px_h);
    }
    // Pixel (from the top) of a world point.
    static LPARAM at(double x, double y)
    {
        int px = px_x(x), py = view_px_h - px_y(y);
        return (LPARAM)(py << 16 | (px & 0xffff));
    }
    static void click(double x, double y)
    {
        ui_post(drawing_window, WM_MOUSEMOVE, 0, at(x, y));
        ui_post(drawing_window, WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
        ui_post(drawing_window, WM_LBUTTONUP, 0, at(x, y));
    }
    static void key(char c) { ui_post(drawing_window, WM_CHAR, (uint8_t)c, 1); }
    // Puts the real pointer on a world point of the drawing window.
    static void point_at(double x, double y)
    {
        POINT p = {px_x(x), view_px_h - px_y(y)};
        ClientToScreen(drawing_window->hwnd, &p);
        SetCursorPos(p.x, p.y);
        Sleep(30);
    }
    static EntityNode* line(double x0, double y0, double x1, double y1)
    {
        EntityRecord e = {};
        e.type = ENT_LINE;
        e.colour = 1, e.line_type = 1;
        e.ints[e.n_ints++] = 2;
        double r[4] = {x0, y0, x1, y1};
        for (double v : r) e.reals[e.n_reals++] = v;
        EXPECT_EQ(ent_add(1, 1, &e), 0);
        return ent_list_head;
    }
    // A circle (0 to 360 degrees) or an arc.
    static EntityNode* arc(double cx, double cy, double r, double a0 = 0, double a1 = 360)
    {
        EntityRecord e = {};
        e.type = ENT_ARC;
        e.colour = 1, e.line_type = 1;
        double v[5] = {cx, cy, r, a0, a1};
        for (double d : v) e.reals[e.n_reals++] = d;
        EXPECT_EQ(ent_add(1, 1, &e), 0);
        return ent_list_head;
    }
    static void get_point(double* x, double* y)
    {
        uint8_t flag = 1;
        inp_get_point("Point:", 1, &flag, x, y);
    }
};

