// The 3D view on the test's real screen: a kernel-made solid shown as
// wireframe in the drawing area (pixels read back, a screenshot kept), the
// 3D menus and back, 3D undo, redo and the previous view through the
// dispatch table, each answered in its message box, and the drawing area's
// view commands acting on the 3D view: redraw, extents, sheet, the view
// memories, the interference check on the cursor-mode keys, and the
// dynamic pan and zoom with the switches between them and the rotation.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "command/cmd_loop.h"
#include "command/inp_track.h"
#include "command/tests/cmd_fixture.h"
#include "core/con_reader.h"
#include "core/con_menus.h"
#include "core/msg_catalog.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "programs/cmd_table.h"
#include "programs/store_host.h"
#include "programs/view3d_host.h"
#include "programs/view_host.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/v3d_cmds.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_zbuf.h"
#include "ui/inp_state.h"
#include "ui/dlg.h"
#include "ui/tests/dlg_user.h"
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

// Every text line of the newest dialog, in order.
std::vector<std::string> newest_dialog_lines()
{
    std::vector<std::string> lines;
    for (int s = win_registry_count - 1; s > 4; s--) {
        const WindowRecord& r = win_registry[s];
        if (r.kind != WIN_KIND_DIALOG) continue;
        for (DialogItem* i = dlg_first_item((DialogForm*)r.object); i; i = dlg_next_item((DialogForm*)r.object, i))
            if (i->kind == DLG_TEXT) lines.push_back(((DlgText*)i)->line1);
        break;
    }
    return lines;
}

// Runs a command by number while a user waits for a box holding text and
// closes it with Esc; whether the box came.  With lines, the box's text
// lines as it showed them.
bool box_of(int number, const char* text, std::vector<std::string>* lines = nullptr)
{
    std::atomic<bool> done{false}, seen{false};
    std::thread user([&] {
        // A box that never comes ends the command after a while all the same.
        for (int waited = 0; !done; waited += 2) {
            XDrawableRec* w = nullptr;
            std::string shown = newest_dialog_text(&w);
            if (shown.find(text) != std::string::npos || waited > 20000) {
                if (shown.find(text) != std::string::npos && !seen && lines) *lines = newest_dialog_lines();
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

// Every pixel of the drawing area, row by row.
std::vector<uint32_t> area_pixels()
{
    win_flush();
    HWND hwnd = drawing_area_window->hwnd;
    RECT r;
    GetClientRect(hwnd, &r);
    int w = r.right, h = r.bottom;
    HDC dc = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bm = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> px((size_t)w * h);
    GetDIBits(mem, bm, 0, h, px.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(hwnd, dc);
    for (uint32_t& p : px) p &= 0xFFFFFF;
    return px;
}

int pixels_differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i];
    return n + (int)(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

int ink(const std::vector<uint32_t>& px)
{
    int n = 0;
    for (uint32_t p : px) n += p != px[0];
    return n;
}

int history_length()
{
    int n = 0;
    for (ViewHistoryEntry* h = v3d_history; h; h = h->older) n++;
    return n;
}

void run(int number)
{
    char line[] = "";
    cmd_dispatch(number, line);
    sys_go_on = 1;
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

// A block of the model, the view turned so that it shows its depth.
static SolidRecord* turned_block()
{
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(0, 0, 80, 60));
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 40);
    if (!s) return nullptr;
    s->colour = 1;
    sol_insert(s, 1);
    ViewAngles turn = {0.5, 0.4, 0.3, {-40, -30, -20}};
    sol_xf_from_angles(&turn, &v3d_view_xf);
    v3d_view_xf.t = {-40, -30, -20};
    v3d_set_window(-100, -80, 100, 80);
    return s;
}

TEST_F(Screen3d, WireframeSolidAndThe3DMenus)
{
    SolidRecord* s = turned_block();
    ASSERT_NE(s, nullptr);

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

// The regeneration's times: with OpenGL the 3D view's drawing and one
// shaded drawing through OpenGL each get a line, without it the 3D view's
// drawing alone.
TEST_F(Screen3d, TheTimedRegenerationReportsTheShadedDrawingOfItsRenderer)
{
    ASSERT_NE(turned_block(), nullptr);
    v3d_switch_view(3, 1, 0);
    int kept_flags = v3d_gl_flags, kept_mode = v3d_display_mode;
    v3d_display_mode = 3;
    auto starts = [](const std::vector<std::string>& lines, int msg) {
        char head[96];
        std::snprintf(head, sizeof head, "%s", msg_text(msg));
        *std::strchr(head, '%') = 0;
        int n = 0;
        for (const std::string& l : lines) n += l.rfind(head, 0) == 0;
        return n;
    };
    struct Case {
        int gl;
        int lines;            // timing lines
        bool opengl_line;     // 6700: one shaded drawing with OpenGL
    };
    for (Case c : {Case{0, 3, false}, Case{1, 4, true}}) {
        v3d_gl_flags = c.gl;
        v3d_gl_ready = 0;
        std::vector<std::string> lines;
        ASSERT_TRUE(box_of(329, msg_text(MSG(6696)), &lines)) << c.gl;
        if (c.gl && !(v3d_gl_flags & 1)) continue;   // no OpenGL on this display: told and turned off
        EXPECT_EQ(starts(lines, MSG(6697)), 1) << c.gl;
        EXPECT_EQ(starts(lines, MSG(6698)), 1) << c.gl;
        // 6699 and 6701 read alike: the 3D view's drawing, once.
        EXPECT_EQ(starts(lines, MSG(6699)), 1) << c.gl;
        EXPECT_EQ(starts(lines, MSG(6700)), c.opengl_line ? 1 : 0) << c.gl;
        int timed = 0;
        for (const std::string& l : lines) timed += l.find(" ms") != std::string::npos;
        EXPECT_EQ(timed, c.lines) << c.gl;
    }
    v3d_gl_flags = kept_flags;
    v3d_display_mode = kept_mode;
}

TEST_F(Screen3d, RedrawExtentsAndSheetActOnThe3DView)
{
    ASSERT_NE(turned_block(), nullptr);
    v3d_switch_view(3, 1, 0);
    std::vector<uint32_t> shown = area_pixels();
    ASSERT_GT(ink(shown), 100);

    // The redraw paints the solid again over a cleared area.
    win_clear_drawing();
    ASSERT_EQ(ink(area_pixels()), 0);
    run(224);
    EXPECT_EQ(pixels_differing(area_pixels(), shown), 0);

    // The extents: the projected solids widened about their centre to 110 %.
    double e[4];
    ASSERT_TRUE(v3d_projected_extents(e));
    int kept = history_length();
    run(242);
    const double cx = (e[0] + e[2]) / 2, cy = (e[1] + e[3]) / 2, hw = (e[2] - e[0]) * 0.55, hh = (e[3] - e[1]) * 0.55;
    const double want[4] = {cx - hw, cy - hh, cx + hw, cy + hh};
    for (int i = 0; i < 4; i++) EXPECT_NEAR(v3d_window[i], want[i], 1e-9) << i;
    EXPECT_EQ(history_length(), kept + 1);
    std::vector<uint32_t> filled = area_pixels();
    EXPECT_GT(ink(filled), ink(shown));   // the block fills more of the area

    // The sheet's size about the view centre, whatever the scale.
    drw_values[DRW_VAL_SHEET_W] = 420, drw_values[DRW_VAL_SHEET_H] = 297, drw_values[DRW_VAL_SCALE] = 2;
    run(244);
    const double sheet[4] = {-210, -148.5, 210, 148.5};
    for (int i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(v3d_window[i], sheet[i]) << i;
    EXPECT_EQ(history_length(), kept + 2);
    EXPECT_LT(ink(area_pixels()), ink(filled));
    // The previous view goes back to the extents, picture and all.
    run(245);
    for (int i = 0; i < 4; i++) EXPECT_NEAR(v3d_window[i], want[i], 1e-9) << i;
    EXPECT_EQ(pixels_differing(area_pixels(), filled), 0);
}

// The shaded display mode drawn by the software renderer while it lives.
struct SoftwareShading {
    int flags = v3d_gl_flags, mode = v3d_display_mode;
    SoftwareShading() { v3d_gl_flags = 0, v3d_display_mode = 3; }
    ~SoftwareShading() { v3d_gl_flags = flags, v3d_display_mode = mode; }
};

// What the drawing area shows in its corner when the shaded image starts
// into the back buffer, and how often it did.
static uint32_t corner_at_begin;
static int begins;
static void* (*real_begin)();

TEST_F(Screen3d, AShadedRedrawThroughTheBackBufferKeepsThePictureUntilTheCopy)
{
    ASSERT_NE(turned_block(), nullptr);
    v3d_switch_view(3, 1, 0);
    SoftwareShading shading;
    void* kept_buffer = view_backbuffer;
    real_begin = view_host.backbuffer_begin;
    view_host.backbuffer_begin = [] {
        begins++;
        corner_at_begin = area_pixel(3, 3);
        return real_begin();
    };
    const uint32_t background = area_pixel(3, 3);
    const COLORREF mark = RGB(200, 30, 40);
    struct Case {
        bool buffer;
        int mode;
    } cases[] = {{true, 1}, {true, 2}, {false, 1}, {false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.buffer) + "/" + std::to_string(c.mode));
        view_backbuffer = c.buffer ? view_host.backbuffer_make(1, nullptr) : nullptr;
        HDC dc = GetDC(drawing_area_window->hwnd);
        HBRUSH brush = CreateSolidBrush(mark);
        RECT corner = {0, 0, 8, 8};
        FillRect(dc, &corner, brush);
        DeleteObject(brush);
        ReleaseDC(drawing_area_window->hwnd, dc);
        ASSERT_EQ(area_pixel(3, 3), (uint32_t)mark);
        begins = 0;
        corner_at_begin = 0;
        v3d_clear_first = 1;
        v3d_partial = 0;
        v3d_redraw(c.mode, 1);
        win_flush();
        if (c.buffer) {
            EXPECT_EQ(begins, 1);
            EXPECT_EQ(corner_at_begin, (uint32_t)mark) << "the area is not cleared before the copy";
            view_host.backbuffer_make(0, view_backbuffer);
        } else {
            EXPECT_EQ(begins, 0);
        }
        EXPECT_EQ(area_pixel(3, 3), background) << "the new picture replaces the old one";
        EXPECT_GT(ink(area_pixels()), 100);
    }
    view_backbuffer = kept_buffer;
    view_host.backbuffer_begin = real_begin;
}

TEST_F(Screen3d, SteppingThroughTheViewHistoryDropsTheCachedShadedImage)
{
    ASSERT_NE(turned_block(), nullptr);
    v3d_switch_view(3, 1, 0);
    SoftwareShading shading;
    v3d_history_push(2);
    v3d_set_window(-50, -40, 50, 40);
    v3d_history_push(1);
    v3d_drop_image_cache(1);
    v3d_redraw(1, 1);
    ASSERT_NE(v3d_image_cache, nullptr) << "the shaded picture is kept";
    ASSERT_EQ(v3d_image_state, 5);
    // In wireframe the step draws no shaded picture: the copy of the newer
    // view must not stay for the next shaded show.
    v3d_display_mode = 0;
    v3d_cmd_history(0);
    EXPECT_EQ(v3d_window[0], -100);
    EXPECT_EQ(v3d_image_cache, nullptr);
    EXPECT_NE(v3d_image_state & 3, 1);
}

TEST_F(Screen3d, AViewMemoryBringsBackItsPictureAndAnEmptyOneSaysSo)
{
    ASSERT_NE(turned_block(), nullptr);
    v3d_switch_view(3, 1, 0);
    dwb_3d_head[6] &= ~1;   // a drawing whose memories were never used
    v3d_stored_views[1].window[0] = 5;   // what such a drawing holds there is no memory
    run(330);
    std::vector<uint32_t> first = area_pixels();
    Transform3D xf = v3d_view_xf;
    double window[4];
    memcpy(window, v3d_window, sizeof window);
    EXPECT_EQ(dwb_3d_head[6] & 1, 1);
    EXPECT_EQ(v3d_stored_views[1].window[0], 0);

    // Turned and zoomed elsewhere, then memory 1 again.
    ViewAngles other = {-0.7, 0.2, 1.1, {0, 0, 0}};
    sol_xf_from_angles(&other, &v3d_view_xf);
    v3d_set_window(-300, -200, 300, 200);
    v3d_project_all();
    v3d_redraw(1, 1);
    ASSERT_GT(pixels_differing(area_pixels(), first), 100);
    int kept = history_length();
    run(338);
    EXPECT_EQ(memcmp(&v3d_view_xf, &xf, sizeof xf), 0);
    EXPECT_EQ(memcmp(v3d_window, window, sizeof window), 0);
    EXPECT_EQ(pixels_differing(area_pixels(), first), 0);
    EXPECT_EQ(history_length(), kept + 1);

    // Memories 2 and 8 were never stored: each says so and the view stays.
    struct Case {
        int command;
        const char* text;
    } empty[] = {{339, "View memory 2 of the 3D view is empty"}, {345, "View memory 8 of the 3D view is empty"}};
    for (const Case& c : empty) {
        EXPECT_TRUE(box_of(c.command, c.text)) << c.command;
        EXPECT_EQ(memcmp(&v3d_view_xf, &xf, sizeof xf), 0) << c.command;
        EXPECT_EQ(history_length(), kept + 1) << c.command;
    }
    // Memory 8 stored and recalled: the last row is a memory of its own.
    run(337);
    EXPECT_EQ(memcmp(&v3d_stored_views[7], &v3d_stored_views[0], sizeof v3d_stored_views[0]), 0);
}

// In the 3D view the two cursor-mode keys run the interference check again
// (here without sets, so it says there is none to repeat) and leave the
// cursor mode alone.
TEST_F(Screen3d, TheCursorModeKeysRunTheInterferenceCheckIn3D)
{
    v3d_switch_view(3, 1, 0);
    inp_cursor_mode = 2;
    for (int number : {228, 237}) {
        EXPECT_TRUE(box_of(number, msg_text(MSG(4660)))) << number;
        EXPECT_EQ(inp_cursor_mode, 2) << number;
    }
    v3d_switch_view(2, 1, 0);
    run(237);
    EXPECT_EQ(inp_cursor_mode, 0);
}

namespace {

// The pan and zoom's events, played in order (after the last one Esc).
struct DynEvent {
    int result, x, y, key;
};
std::vector<DynEvent> dyn_events;
size_t dyn_next;

void play_dyn(std::vector<DynEvent> events)
{
    dyn_events = std::move(events);
    dyn_next = 0;
    view_host.dyn_event = [](int* x, int* y, int* key) {
        DynEvent e = dyn_next < dyn_events.size() ? dyn_events[dyn_next++] : DynEvent{1, 0, 0, 27};
        *x = e.x, *y = e.y, *key = e.key;
        return e.result;
    };
}

void expect_window(const double* want, const char* what)
{
    for (int i = 0; i < 4; i++) EXPECT_NEAR(v3d_window[i], want[i], 1e-9) << what << " " << i;
}

// The inked pixels of before found again shifted by (dx, dy) in after, per
// thousand.
int shifted_hits(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, int w, int h, int dx,
                 int dy)
{
    int inked = 0, hits = 0;
    for (int y = 0; y + dy < h; y++)
        for (int x = 0; x + dx < w; x++) {
            if (before[(size_t)y * w + x] == before[0]) continue;
            inked++;
            hits += after[(size_t)(y + dy) * w + x + dx] != after[0];
        }
    return inked ? hits * 1000 / inked : 0;
}

std::vector<uint32_t> mid_picture;
int menu_calls;

}  // namespace

// 262: the drag moves the picture with the pointer; the switch key asks
// for the next mode, the zoom's motions zoom about the window's centre, and
// its switch menu goes on with the rotation, which Enter ends.  Each mode
// that changed the window leaves one view in the history.
TEST_F(Screen3d, TheDynamicPanFollowsThePointerAndSwitchesToZoomAndRotation)
{
    ASSERT_NE(turned_block(), nullptr);
    v3d_switch_view(3, 1, 0);
    RECT r;
    GetClientRect(drawing_area_window->hwnd, &r);
    const int w = r.right, h = r.bottom;
    std::vector<uint32_t> before = area_pixels();
    ASSERT_GT(ink(before), 100);
    double fit[4], pw = (v3d_fit_window[2] - v3d_fit_window[0]) / view_px_w,
                   ph = (v3d_fit_window[3] - v3d_fit_window[1]) / view_px_h;
    memcpy(fit, v3d_fit_window, sizeof fit);
    int kept = history_length();

    // 40 pixels right and 20 down, F4 (zoom chosen), two motions down, F4
    // (rotation chosen from the menu), and Enter for the rotation.
    play_dyn({{3, 200, 150, 105}, {3, 240, 150, 105}, {3, 240, 170, 105}, {1, 0, 0, 190},
              {3, 200, 100, 105}, {3, 200, 130, 105}, {3, 200, 131, 105}, {1, 0, 0, 190}});
    view_host.dyn_choice = [](int* mode) {
        mid_picture = area_pixels();
        *mode = 3;
    };
    menu_calls = 0;
    view_host.menu = [](int n, int, const int* numbers) {
        menu_calls++;
        EXPECT_EQ(n, 2);
        EXPECT_EQ(numbers[0], MSG(4165));
        EXPECT_EQ(numbers[1], MSG(4166));
        return (int)'1';
    };
    ui_post(drawing_area_window, WM_CHAR, 13, 1);
    mid_picture.clear();
    run(262);

    ASSERT_EQ(mid_picture.size(), before.size()) << "the pan's switch key asked for the next mode";
    EXPECT_GT(shifted_hits(before, mid_picture, w, h, 40, 20), 950);
    EXPECT_LT(shifted_hits(before, mid_picture, w, h, 0, 0), 500);
    const double panned[4] = {fit[0] - 40 * pw, fit[1] + 20 * ph, fit[2] - 40 * pw, fit[3] + 20 * ph};
    const double cx = (panned[0] + panned[2]) / 2, cy = (panned[1] + panned[3]) / 2;
    const double hw = (panned[2] - panned[0]) / 1.21 / 2, hh = (panned[3] - panned[1]) / 1.21 / 2;
    const double zoomed[4] = {cx - hw, cy - hh, cx + hw, cy + hh};
    expect_window(zoomed, "pan, then zoom");
    EXPECT_EQ(dyn_next, dyn_events.size());
    EXPECT_EQ(menu_calls, 1);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, drawing_area_window->hwnd, WM_CHAR, WM_CHAR, PM_NOREMOVE))
        << "the rotation took the Enter";
    EXPECT_EQ(history_length(), kept + 2);
    EXPECT_EQ(view_busy, 0);
    EXPECT_EQ(sys_go_on, 1);
    std::vector<uint32_t> after = area_pixels();
    EXPECT_GT(ink(after), ink(before));   // larger after the zoom
    // The previous view is the panned one.
    run(245);
    expect_window(panned, "the previous view");
}

// The 2D view's dynamic commands run the 3D loop in the 3D view: 246 zooms
// about the window's centre; Esc in 241's pan ends with the window as the
// drag left it.
TEST_F(Screen3d, TheTwoDimensionalDynamicCommandsMoveThe3DView)
{
    ASSERT_NE(turned_block(), nullptr);
    v3d_switch_view(3, 1, 0);
    double fit[4];
    memcpy(fit, v3d_fit_window, sizeof fit);
    play_dyn({{3, 100, 100, 105}, {3, 100, 90, 105}, {0, 0, 0, 0}, {1, 0, 0, 13}});
    run(246);
    const double cx = (fit[0] + fit[2]) / 2, cy = (fit[1] + fit[3]) / 2;
    const double hw = (fit[2] - fit[0]) / 0.9 / 2, hh = (fit[3] - fit[1]) / 0.9 / 2;
    const double out[4] = {cx - hw, cy - hh, cx + hw, cy + hh};
    expect_window(out, "246");

    memcpy(fit, v3d_fit_window, sizeof fit);
    const double pw2 = (fit[2] - fit[0]) / view_px_w;
    play_dyn({{3, 100, 100, 105}, {3, 90, 100, 105}, {1, 0, 0, 27}});
    char line[] = "";
    cmd_dispatch(241, line);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
    const double left[4] = {fit[0] + 10 * pw2, fit[1], fit[2] + 10 * pw2, fit[3]};
    expect_window(left, "241 broken off");
    sys_go_on = 1, inp_break = 0;
}

namespace {
std::vector<double> zoom_record;   // x0, y0, x1, y1 and the next mode
int zoom_plays;
}  // namespace

// A recorded 3D pan keeps one zoom record: the final window and the next
// mode; played back, the record sets the window without any pointer input
// and gives the recorded mode.
TEST_F(Screen3d, AMacroKeepsTheFinalWindowAndTheNextModeOfA3DPan)
{
    ASSERT_NE(turned_block(), nullptr);
    v3d_switch_view(3, 1, 0);
    zoom_record.clear();
    zoom_plays = 0;
    view_host.mac_zoom = [](int record, double* r, int* next) {
        if (!record) return 0;
        zoom_record.assign(r, r + 4);
        zoom_record.push_back(*next);
        return 1;
    };
    play_dyn({{3, 100, 100, 105}, {3, 130, 100, 105}, {1, 0, 0, 190}});
    view_host.dyn_choice = [](int* mode) { *mode = 1; };
    EXPECT_EQ(view_pan_dynamic(0), 1);
    ASSERT_EQ(zoom_record.size(), 5u);
    for (int i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(zoom_record[i], v3d_window[i]) << i;
    EXPECT_EQ(zoom_record[4], 1);

    const double played[4] = {-50, -40, 150, 120};
    view_host.mac_zoom = [](int record, double* r, int* next) {
        if (record) return 1;
        const double w[4] = {-50, -40, 150, 120};
        memcpy(r, w, sizeof w);
        *next = 3;
        return zoom_plays++ == 0 ? 1 : 0;
    };
    play_dyn({});
    int kept = history_length();
    EXPECT_EQ(view_pan_dynamic(0), 3);
    expect_window(played, "played");
    EXPECT_EQ(dyn_next, 0u);
    EXPECT_EQ(history_length(), kept + 1);
}

// The rotation's settings go on with the pan: F4 in 261, "Pan" in its
// dialog, and the drag moves the window; Enter ends the command.
TEST_F(Screen3d, ThePanButtonOfTheRotationSettingsGoesOnWithThePan)
{
    ASSERT_NE(turned_block(), nullptr);
    v3d_switch_view(3, 1, 0);
    double fit[4];
    memcpy(fit, v3d_fit_window, sizeof fit);
    const double pw = (fit[2] - fit[0]) / view_px_w;
    play_dyn({{3, 100, 100, 105}, {3, 125, 100, 105}, {1, 0, 0, 13}});
    int kept = history_length();
    run_with_user(
        [] {
            ui_key(VK_F4);
            run(261);
        },
        [] {
            DialogSeen d = wait_dialog(msg(2852));
            if (d) press(d, msg(4166));
        });
    EXPECT_TRUE(take_user_faults().empty());
    const double panned[4] = {fit[0] - 25 * pw, fit[1], fit[2] - 25 * pw, fit[3]};
    expect_window(panned, "after the rotation's Pan");
    EXPECT_EQ(dyn_next, dyn_events.size());
    EXPECT_EQ(history_length(), kept + 1);
    EXPECT_EQ(sys_go_on, 1);
}

// Started by the pointer in the middle of another input, the 3D pan moves
// the window, ends with the release of its button and gives the input's
// busy state back.
TEST_F(Screen3d, ATransparentPanMovesThe3DViewUntilTheRelease)
{
    ASSERT_NE(turned_block(), nullptr);
    v3d_switch_view(3, 1, 0);
    double fit[4];
    memcpy(fit, v3d_fit_window, sizeof fit);
    const double ph = (fit[3] - fit[1]) / view_px_h;
    play_dyn({{3, 50, 50, 105}, {3, 50, 62, 105}, {0, 0, 0, 0}, {1, 0, 0, 27}});
    view_busy = 2;
    EXPECT_EQ(view_pan_dynamic(1), 0);
    const double panned[4] = {fit[0], fit[1] + 12 * ph, fit[2], fit[3] + 12 * ph};
    expect_window(panned, "transparent");
    EXPECT_EQ(dyn_next, 3u);
    EXPECT_EQ(view_busy, 2);
    EXPECT_EQ(sys_go_on, 1);
    view_busy = 0;
}
