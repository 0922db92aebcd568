// The settings commands of the drawing area as the user runs them: keys
// typed into the cursor-step dialog, and the cursor constraint modes, with
// their letters in the status panel read off the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "annotate/symbol/sym_lib.h"
#include "catalog/cat_manager.h"
#include "command/inp_grid.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "command/tests/cmd_fixture.h"
#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_text.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"
#include "programs/view_settings.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace {

int dialogs()
{
    int n = 0;
    for (int i = 1; i < win_registry_count; i++) n += win_registry[i].kind == WIN_KIND_DIALOG && win_registry[i].window;
    return n;
}

XDrawableRec* newest_dialog()
{
    for (int i = win_registry_count - 1; i >= 1; i--)
        if (win_registry[i].kind == WIN_KIND_DIALOG && win_registry[i].window) return win_registry[i].window;
    return nullptr;
}

// Waits (up to five seconds) until n dialogs are open.
bool wait_dialogs(int n)
{
    for (int i = 0; i < 5000; i++) {
        if (dialogs() == n && newest_dialog()) return true;
        Sleep(1);
    }
    return false;
}

void type(XDrawableRec* w, const std::string& keys)
{
    if (!w) return;
    for (char c : keys) ui_post(w, WM_CHAR, (uint8_t)c, 1);
}

// Replaces the text of the focused field and presses Enter in it.
void enter(XDrawableRec* w, const std::string& text)
{
    if (!w) return;
    ui_post(w, WM_KEYDOWN, VK_END, 1);
    type(w, std::string(12, '\b') + text + "\r");
}

// A user at the keyboard: each step waits for its dialog count, then types.
struct User {
    std::thread t;
    explicit User(std::function<void()> f) : t(std::move(f)) {}
    ~User() { t.join(); }
};

// The pixels of letter place n (0..5) of the status panel's mode row.
std::vector<COLORREF> mode_cell(int n)
{
    win_flush();
    const int x0 = char_width * (n + 1), y0 = 5 * char_height + 5 - char_ascent;
    HDC dc = GetDC(status_window->hwnd);
    std::vector<COLORREF> px;
    for (int y = y0; y < y0 + char_height; y++)
        for (int x = x0; x < x0 + char_width; x++) px.push_back(GetPixel(dc, x, y));
    ReleaseDC(status_window->hwnd, dc);
    return px;
}

// The mode row as the panel writes a line of text there.
void write_mode_row(const char* text)
{
    XDrawableRec* kept = cur_drawable;
    win_set_drawable(status_window);
    XFillRectangle(x_display, status_window, win_gc_face, char_width, 5 * char_height + 5 - char_ascent,
                   6 * char_width, char_height);
    util_draw_fitted_text(char_width, 5 * char_height + 5, text);
    win_set_drawable(kept);
}

struct ViewSettings : ::testing::Test {
    void SetUp() override
    {
        cmd_load_language_tables();
        sys_go_on = 1;
        inp_break = inp_back = 0;
        inp_step_xy[0] = inp_step_xy[1] = 10;
        inp_step_on = 0;
    }
    void TearDown() override
    {
        sys_go_on = 1;
        inp_break = inp_back = 0;
        inp_step_on = 0;
        cursor_step_on = 0;
        inp_cursor_mode = 0;
    }
};

// 0.0005 and 20000 are refused with a box (each answered with Enter) and the
// field keeps its value; 0.001 and 10000 are taken, the last hands the
// focus to OK, and OK turns the step on.
TEST_F(ViewSettings, TheCursorStepDialogTakesStepsFromAThousandthToTenThousand)
{
    bool boxes = true;
    {
        User user([&] {
            for (const char* refused : {"0.0005", "20000"}) {
                if (!wait_dialogs(1)) return;
                Sleep(100);
                enter(newest_dialog(), refused);
                boxes = boxes && wait_dialogs(2);   // the refusal
                Sleep(100);
                type(newest_dialog(), "\r");
                wait_dialogs(1);
            }
            Sleep(100);
            enter(newest_dialog(), "0.001");
            Sleep(200);
            enter(newest_dialog(), "10000");
            Sleep(200);
            type(newest_dialog(), "\r");
        });
        view_step_dialog(1);
    }
    EXPECT_TRUE(boxes);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_DOUBLE_EQ(inp_step_xy[0], 0.001);
    EXPECT_DOUBLE_EQ(inp_step_xy[1], 10000);
    EXPECT_EQ(inp_step_on, 1);
    EXPECT_EQ(cursor_step_on, 1);

    // Esc changes nothing; the step-off command turns it off.
    {
        User user([] {
            if (wait_dialogs(1)) Sleep(100), type(newest_dialog(), "\x1b");
        });
        view_step_dialog(1);
    }
    EXPECT_EQ(inp_step_on, 1);
    EXPECT_EQ(inp_break, 1);
    sys_go_on = 1, inp_break = 0;
    view_step_dialog(0);
    EXPECT_EQ(inp_step_on, 0);
    EXPECT_EQ(cursor_step_on, 0);
}

TEST_F(ViewSettings, TheConstraintModesRunOneTwoThreeTwoAndKeepTheirSign)
{
    struct Case {
        int from, to;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {-1, -2}, {-2, -3}, {-3, -2}};
    for (const Case& c : cases) EXPECT_EQ(view_next_cursor_mode(c.from), c.to) << c.from;
    inp_cursor_mode = -1;   // suspended by a running input
    view_cursor_mode(1);
    EXPECT_EQ(inp_cursor_mode, -2);
    EXPECT_EQ(cursor_constraint, 2);
    view_cursor_mode(0);
    EXPECT_EQ(inp_cursor_mode, 0);
    EXPECT_EQ(cursor_constraint, 0);
    EXPECT_EQ(inp_constraint_hold, 0);
}

// The 3D view's next dynamic mode: Enter on the first button rotates, Esc
// breaks off with no mode.
TEST_F(ViewSettings, TheDynamicChoiceGivesRotateOrNothingOnEsc)
{
    struct Case {
        const char* keys;
        int mode, go_on, brk;
    } cases[] = {{"\r", 1, 1, 0}, {"\x1b", 0, 0, 1}};
    for (const Case& c : cases) {
        sys_go_on = 1, inp_break = 0;
        int mode = -1;
        {
            User user([&] {
                if (wait_dialogs(1)) Sleep(100), type(newest_dialog(), c.keys);
            });
            view_dynamic_choice(&mode);
        }
        EXPECT_EQ(mode, c.mode) << c.keys;
        EXPECT_EQ(sys_go_on, c.go_on) << c.keys;
        EXPECT_EQ(inp_break, c.brk) << c.keys;
    }
}

}  // namespace

// The information lines name the open symbol library without its extension,
// the catalogue, the three grids' steps and the paper format of the sheet.
TEST_F(ViewSettings, TheSystemInformationNamesLibraryCatalogueGridsAndPaperFormat)
{
    const double kept[6] = {drw_values[1], drw_values[2], drw_values[3], drw_values[6], drw_values[8], drw_values[10]};
    const int32_t kept_units = drw_header[DRW_HDR_UNITS];
    drw_header[DRW_HDR_UNITS] = 1;
    drw_values[1] = 1, drw_values[2] = 420, drw_values[3] = 297;
    inp_snap_grid[0] = 10, inp_snap_grid[1] = 20;
    view_grid_fine[0] = view_grid_fine[1] = 5;
    view_grid_coarse[0] = view_grid_coarse[1] = 50;
    uint8_t kept_open = sym_lib_open;
    sym_lib_open = 1;
    snprintf(sym_lib_short_name, sizeof sym_lib_short_name, "%s", "norm.sym");
    snprintf(cat_mgr_last_file, sizeof cat_mgr_last_file, "%s", "parts.cat");
    const SheetFormatList kept_formats = sheet_formats_metric;
    sheet_formats_metric = SheetFormatList{};
    sheet_formats_metric.count = 2;
    sheet_formats_metric.formats[0] = SheetFormat{"A4", 210, 297};
    sheet_formats_metric.formats[1] = SheetFormat{"A3", 420, 297};
    std::vector<std::string> lines = sys_info_lines();
    sheet_formats_metric = kept_formats;
    auto has = [&](const std::string& text) {
        for (const std::string& l : lines)
            if (l == text) return true;
        return false;
    };
    char want[200];
    snprintf(want, sizeof want, msg_text(MSG(1026)), "norm");
    EXPECT_TRUE(has(want)) << want;
    snprintf(want, sizeof want, msg_text(MSG(1024)), "parts.cat");
    EXPECT_TRUE(has(want)) << want;
    snprintf(want, sizeof want, msg_text(MSG(1027)), 10.0, 20.0, 5.0, 5.0, 50.0, 50.0);
    EXPECT_TRUE(has(want)) << want;
    snprintf(want, sizeof want, msg_text(MSG(1028)), "A3");
    EXPECT_TRUE(has(want)) << want;
    sym_lib_open = 0;
    lines = sys_info_lines();
    snprintf(want, sizeof want, msg_text(MSG(1026)), "");
    EXPECT_TRUE(has(want)) << "no library open: an empty name";
    sym_lib_open = kept_open;
    cat_mgr_last_file[0] = 0;
    drw_header[DRW_HDR_UNITS] = kept_units;
    drw_values[1] = kept[0], drw_values[2] = kept[1], drw_values[3] = kept[2];
    inp_snap_grid[0] = inp_snap_grid[1] = kept[3];
    view_grid_fine[0] = view_grid_fine[1] = kept[4];
    view_grid_coarse[0] = view_grid_coarse[1] = kept[5];
}

// The first two letters of the status panel's mode row, read off the screen
// against the panel's own drawing of each letter: every switch of the cursor
// constraint shows "O", "H" or "V" (a suspended mode as its letter) or none,
// the cursor step "S" or none.
TEST_F(ViewSettings, TheStatusPanelShowsTheConstraintAndStepLetters)
{
    ASSERT_NE(status_window, nullptr);
    win_status_panel(1);
    std::map<char, std::vector<COLORREF>> glyph[2];
    for (const char* row : {"      ", "O     ", "H     ", "V     ", " S    "}) {
        write_mode_row(row);
        glyph[0][row[0]] = mode_cell(0);
        glyph[1][row[1]] = mode_cell(1);
    }
    ASSERT_NE(glyph[0]['O'], glyph[0][' ']);
    ASSERT_NE(glyph[0]['H'], glyph[0]['V']);
    auto read = [&](int n) {
        std::vector<COLORREF> shown = mode_cell(n);
        for (auto& g : glyph[n])
            if (g.second == shown) return g.first;
        return '?';
    };
    auto step = [](int on) {
        if (!on) return view_step_dialog(0);
        // Enter in each field, then on OK.
        User user([] {
            if (!wait_dialogs(1)) return;
            for (int i = 0; i < 3; i++) Sleep(150), type(newest_dialog(), "\r");
        });
        view_step_dialog(1);
    };
    struct Case {
        std::function<void()> action;
        char constraint, step;
    } cases[] = {
        {[] { view_cursor_mode(1); }, 'O', ' '},
        {[] { view_cursor_mode(1); }, 'H', ' '},
        {[&] { step(1); }, 'H', 'S'},
        {[] { view_cursor_mode(1); }, 'V', 'S'},
        {[] { inp_cursor_mode = -inp_cursor_mode, win_show_coords(2); }, 'V', 'S'},
        {[] { view_cursor_mode(1); }, 'H', 'S'},
        {[] { view_cursor_mode(0); }, ' ', 'S'},
        {[&] { step(0); }, ' ', ' '},
    };
    int n = 0;
    for (const Case& c : cases) {
        c.action();
        EXPECT_EQ(read(0), c.constraint) << "switch " << n;
        EXPECT_EQ(read(1), c.step) << "switch " << n;
        n++;
    }
    // The whole panel drawn again keeps them.
    view_cursor_mode(1);
    step(1);
    win_status_panel(1);
    EXPECT_EQ(read(0), 'O');
    EXPECT_EQ(read(1), 'S');
}
