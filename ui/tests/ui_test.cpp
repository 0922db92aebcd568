/*
 * Tests the running interface from the outside: layout, title, colours, the window registry, mouse
 * and key input, and the prompt area. Most input tests queue messages first and then call the
 * reading function on the same thread, which finds them waiting. The interface lives in globals
 * that all tests share, so a test that changes sizes, hooks, flags or colours puts them back
 * before it ends. Checks that precede such a restore are mostly EXPECT, because a failing ASSERT
 * returns at once and would skip it. Windows opened by a test are closed again, as later tests
 * count on the five basic slots.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/con_tables.h"
#include "core/layout_files.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/ent_store.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "core/tests/line_texts.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// GetWindowRect answers in screen coordinates; the RECT is then mapped as two points, its corners,
// into the main window's client area, where the layout values are measured.
static RECT client_rect_in_main(XDrawableRec* w)
{
    RECT r;
    GetWindowRect(w->hwnd, &r);
    MapWindowPoints(HWND_DESKTOP, main_window->hwnd, (POINT*)&r, 2);
    return r;
}

// Only lines ended by CR LF count, so an unfinished tail is ignored: "a\r\nb" has one line.
static int count_lines(const std::string& text, bool (*pick)(const std::string&))
{
    int n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) break;
        if (pick(text.substr(pos, end - pos))) n++;
        pos = end + 2;
    }
    return n;
}

static bool is_colour_line(const std::string& line)
{
    int r, g, b;
    char extra;
    // The trailing %c must find nothing, which makes the match exact: "1;2;3" converts 3 fields
    // and passes, "1;2;3;4" converts 4 and "1;2" only 2.
    return !line.empty() && line[0] != '#' && sscanf(line.c_str(), "%d;%d;%d%c", &r, &g, &b, &extra) == 3;
}

static void write_file(const char* path, const char* text)
{
    FILE* f = fopen(path, "wb");
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_NE(f, nullptr);
    fputs(text, f);
    fclose(f);
}

// ------------------------------------------------------------ screen layout

TEST(UiLayout, MainWindowSizeFromTheUsableScreen)
{
    // The accepted sizes are the screen less 40 in each direction, as 1024 x 768 gives 984 x 728.
    // A screen 750 wide is answered with fault 2832, and the size is then not compared.
    struct Case { int sw, sh, w, h, fault; } cases[] = {
        {1024, 768, 984, 728, 0}, {1280, 1024, 1240, 984, 0}, {800, 600, 760, 560, 0}, {750, 600, 760, 560, 2832},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(win_main_size(c.sw, c.sh, &w, &h), c.fault) << c.sw << "x" << c.sh;
        if (!c.fault) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

TEST(UiLayout, AreasAndIconSizeFollowTheMainWindow)
{
    const int kept_w = main_width, kept_h = main_height;
    XFontRec* kept_font = screen_font;
    XFontRec font = *screen_font;
    font.ascent = 13;
    font.descent = 3;
    // The layout depends on the font's height, so a copy with a fixed ascent and descent makes the
    // expected numbers independent of the installed font. The pointer refers to a local and must
    // be put back before the test returns.
    screen_font = &font;
    struct Case { int w, h, icon; } cases[] = {{984, 728, 35}, {1240, 984, 40}, {760, 560, 23}};
    for (const Case& c : cases) {
        main_width = c.w;
        main_height = c.h;
        win_layout_areas();
        // Checks the table entry as well as the value: 23, 35 and 40 are entries 0, 1 and 2.
        EXPECT_EQ(icon_size, icon_sizes[c.icon == 35 ? 1 : c.icon == 40 ? 2 : 0]) << c.w;
        EXPECT_EQ(icon_size, c.icon);
    }
    main_width = 984;
    main_height = 728;
    win_layout_areas();
    // The parts must fill the window exactly. Down the left side 32 + 635 + 61 = 728; across, the
    // panel takes 3 * 35 + 16 = 121 and leaves 863 for the drawing.
    EXPECT_EQ(menu_bar_height, 32);
    EXPECT_EQ(panel_width, 3 * 35 + 16);
    EXPECT_EQ(drawing_width, 984 - panel_width);
    EXPECT_EQ(drawing_height, 635);
    EXPECT_EQ(prompt_area_height, 61);
    EXPECT_EQ(status_height, 728 - 32);
    screen_font = kept_font;
    main_width = kept_w;
    main_height = kept_h;
    // Computes the areas again from the restored size and font, otherwise later tests would see
    // the areas of the 984 x 728 window.
    win_layout_areas();
}

TEST(UiLayout, TheRealWindowHasTheComputedAreas)
{
    RECT main;
    GetClientRect(main_window->hwnd, &main);
    // The system may shorten a window taller than the screen's work area.
    EXPECT_EQ(main.right, main_width);
    EXPECT_LE(main.bottom, main_height);
    EXPECT_GT(main.bottom, main_height - 40);
    EXPECT_EQ(main_width, screen_width - win_margin_x);
    ASSERT_GE(win_registry_count, 5);
    EXPECT_EQ(win_registry[0].window, main_window);
    // The four areas have fixed slots behind the main window in slot 0. The prompt lies below the
    // drawing and is as wide; the status panel stands to the right of both.
    struct Area { int slot, kind, x, y, w, h; } areas[] = {
        {1, WIN_KIND_MENU_BAR, 0, 0, main_width, menu_bar_height},
        {2, WIN_KIND_STATUS, drawing_width, menu_bar_height, panel_width, status_height},
        {3, WIN_KIND_PROMPT, 0, menu_bar_height + drawing_height, drawing_width, prompt_area_height},
        {4, WIN_KIND_DRAWING, 0, menu_bar_height, drawing_width, drawing_height},
    };
    for (const Area& a : areas) {
        const WindowRecord& r = win_registry[a.slot];
        EXPECT_EQ(r.kind, a.kind) << a.slot;
        RECT got = client_rect_in_main(r.window);
        EXPECT_EQ(got.left, a.x) << a.slot;
        EXPECT_EQ(got.top, a.y) << a.slot;
        EXPECT_EQ(got.right - got.left, a.w) << a.slot;
        EXPECT_EQ(got.bottom - got.top, a.h) << a.slot;
    }
    EXPECT_EQ(drawing_window, win_registry[4].window);
    EXPECT_EQ(prompt_window, win_registry[3].window);
    // These are one less than the area's size: a drawing area 863 wide gives 862.
    EXPECT_EQ(view_px_w, drawing_width - 1);
    EXPECT_EQ(view_px_h, drawing_height - 1);
    EXPECT_TRUE(ui_capture_main_window("main_window.bmp"));
}

TEST(UiLayout, StartUpNoticesAreShownAndCleared)
{
    // The fixture's thread sets this only after finding the box with the notice text, so 1 shows
    // that the notice was really on screen. Its text must be emptied afterwards.
    EXPECT_EQ(ui_notice_shown, 1);
    EXPECT_EQ(sys_start_notices[3][0], 0);
    EXPECT_EQ(sys_go_on, 1);
}

// ------------------------------------------------------------ title

TEST(UiTitle, DrawingInTheWorkingDirectoryAndTheChangeMark)
{
    char cwd[MAX_PATH], path[MAX_PATH + 16], shown[128];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    snprintf(path, sizeof path, "%s\\part1.dwb", cwd);
    // The title depends on this flag, so it is cleared before the first title is set.
    drw_modified = 0;
    win_set_title(path);
    EXPECT_STREQ(win_title_shown, "Quorlin 6.2-0.3 part1");
    GetWindowTextA(main_window->hwnd, shown, sizeof shown);
    EXPECT_STREQ(shown, "Quorlin 6.2-0.3 part1");
    drw_modified = 1;
    win_update_title();
    EXPECT_STREQ(win_title_shown, "Quorlin 6.2-0.3 part1*");
    drw_modified = 0;
    win_update_title();
    EXPECT_STREQ(win_title_shown, "Quorlin 6.2-0.3 part1");

    // A path outside the working directory is shown by its file name alone too, with the extension
    // removed.
    win_set_title("Z:\\a\\very\\long\\directory\\name\\outside\\of\\here\\gear.dwb");
    EXPECT_STREQ(win_title_shown, "Quorlin 6.2-0.3 gear");
    win_set_title("Z:\\x\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwx");
    // The prefix has 16 characters and the name 50, together 66. The title is cut to 60 characters
    // and ".." is added, which makes 62.
    EXPECT_EQ(strlen(win_title_shown), 62u);
    EXPECT_STREQ(win_title_shown + 60, "..");
    win_set_title("noname");
    EXPECT_STREQ(win_title_shown, "Quorlin 6.2-0.3 NONAME");
}

// ------------------------------------------------------------ colours

TEST(UiColours, MissingFileGivesDefaultsOnScreenAndANewFile)
{
    // The fixture started without rgb.con.
    std::string text = ui_file_text(con_user_path("rgb.con"));
    EXPECT_EQ(count_lines(text, is_colour_line), PAL_FILE_SLOTS);
    EXPECT_NE(text.find("25;45;60\r\n"), std::string::npos);
    // The file closes with an empty line after its last entry.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    EXPECT_EQ(pal_colours[12].red, 25);
    EXPECT_EQ(pal_colours[12].blue, 60);
    // Panel face (slot 12) on screen through its cell 172: 25 << 10 is 100 in the high byte.
    EXPECT_EQ(pal_cell_of_colour[12], 172);
    // The other components scale the same way, 45 to 180 and 60 to 240. Red is in the lowest byte
    // and blue in the highest of the three.
    EXPECT_EQ(pal_colormap->cells[172] & 0xFFFFFF, (uint32_t)(240 << 16 | 180 << 8 | 100));
    // Slot 16 lives in cell 140, drawing with it uses cell 32 (slot 20's colour).
    EXPECT_EQ(pal_cell_of_colour[16], 32);
    EXPECT_EQ(pal_cell_colours[140].green, 40);
    EXPECT_EQ(pal_cell_colours[32].green, 63);
}

TEST(UiColours, ReaderClampsAndFillsIconColours)
{
    char path[SYS_DIR_SIZE];
    snprintf(path, sizeof path, "%sold_rgb.con", ui_config_dir());
    // The comment line is skipped. The first data line tests the limits: 70 is cut to 63, -3 is
    // raised to 0, and a component that is not a number reads as 0.
    std::string file = "# header\r\n70;-3;x\r\n";
    // With the line above this makes 29 data lines, just enough for slots 0 to 29 without slot 21.
    // Each line's number is its red value, which shows where it ends up.
    for (int i = 1; i < 29; i++) file += std::to_string(i) + ";" + std::to_string(i) + ";1\r\n";
    write_file(path, file.c_str());
    PaletteEntry t[PAL_SLOTS] = {};
    ASSERT_EQ(pal_read_rgb_con(path, t), 1);
    EXPECT_EQ(t[0].red, 63);
    EXPECT_EQ(t[0].green, 0);
    EXPECT_EQ(t[0].blue, 0);
    for (int k = 1; k <= 9; k++) {
        // Slots 30 to 38 are not read from the file but copied from slots 1 to 9.
        EXPECT_EQ(t[29 + k].red, t[k].red) << k;
        EXPECT_EQ(t[29 + k].blue, t[k].blue) << k;
    }
    EXPECT_EQ(t[22].red, 21);   // line 22 holds slot 22: slot 21 is never in the file
    file = "1;2;3\r\n";
    write_file(path, file.c_str());
    EXPECT_EQ(pal_read_rgb_con(path, t), 0);   // ends before slot 29
}

TEST(UiColours, StoredPalettesRoundTripAndBadHeadersAreRefused)
{
    PaletteRecord list[2] = {};
    strcpy(list[0].name, "Night");
    strcpy(list[1].name, "Paper");
    // Components run from 0 to 63, so the pattern wraps at 64; the second palette is its mirror,
    // which keeps the two distinguishable.
    for (int i = 0; i < PAL_SLOTS * 3; i++) list[0].colours[i] = i % 64, list[1].colours[i] = 63 - i % 64;
    // Slot 21 occupies bytes 63 to 65. They are zeroed because the comparison below covers the
    // whole array and expects them back as zero.
    list[0].colours[21 * 3] = list[1].colours[21 * 3] = 0;
    list[0].colours[21 * 3 + 1] = list[1].colours[21 * 3 + 1] = 0;
    list[0].colours[21 * 3 + 2] = list[1].colours[21 * 3 + 2] = 0;
    ASSERT_EQ(pal_write_palettes(list, 2), 1);
    PaletteRecord* got = nullptr;
    int n = 0;
    ASSERT_EQ(pal_read_palettes(&got, &n), 0);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(got[1].name, "Paper");
    EXPECT_EQ(memcmp(got[0].colours, list[0].colours, sizeof list[0].colours), 0);
    // The list returned by a successful read belongs to the caller and is released with free.
    free(got);
    write_file(con_user_path("palette.con"), "38\r\n1\r\n");
    // The pointer passed in still holds the address just freed, so the reader must not release
    // what it is handed. After a refusal it has to be null, as checked below.
    EXPECT_EQ(pal_read_palettes(&got, &n), -1);
    write_file(con_user_path("palette.con"), "39\r\n513\r\n");
    EXPECT_EQ(pal_read_palettes(&got, &n), -1);
    EXPECT_EQ(got, nullptr);
}

TEST(UiColours, StoredPaletteNamesReadBackWhateverTheyBeginWith)
{
    // A name that looks like a comment or a blank line neither vanishes nor
    // shifts the palettes after it.
    const std::vector<std::string>& names = line_texts();
    // One palette more than there are names: the extra "Last" at the end would show a shift caused
    // by any name before it.
    std::vector<PaletteRecord> list(names.size() + 1);
    for (size_t i = 0; i < list.size(); i++) {
        snprintf(list[i].name, sizeof list[i].name, "%s", i < names.size() ? names[i].c_str() : "Last");
        for (int k = 0; k < PAL_SLOTS * 3; k++) list[i].colours[k] = (uint8_t)(k % 64);
        memset(list[i].colours + 21 * 3, 0, 3);
    }
    ASSERT_EQ(pal_write_palettes(list.data(), (int)list.size()), 1);
    PaletteRecord* got = nullptr;
    int n = 0;
    ASSERT_EQ(pal_read_palettes(&got, &n), 0);
    ASSERT_EQ(n, (int)list.size());
    for (int i = 0; i < n; i++) {
        EXPECT_STREQ(got[i].name, list[i].name);
        // Every palette has its colours (the same in each one here).
        EXPECT_EQ(memcmp(got[i].colours, got[n - 1].colours, sizeof got[i].colours), 0) << list[i].name;
    }
    free(got);
}

TEST(UiColours, CellComponentsAreClampedAndScaled)
{
    ASSERT_EQ(pal_set_cell(200, 70, -1, 32), 1);
    // 70 is cut to 63 and appears as full 0xFF, where a plain shift would give 0xFC; -1 becomes 0
    // and 32 becomes 0x80.
    EXPECT_EQ(pal_colormap->cells[200] & 0xFFFFFF, (uint32_t)(0x80 << 16 | 0x00 << 8 | 0xFF));
    // Cells are numbered 0 to 255, so 256 is the first one refused.
    EXPECT_EQ(pal_set_cell(256, 1, 1, 1), 0);
    pal_set_cell(200, pal_cell_colours[200].red, pal_cell_colours[200].green, pal_cell_colours[200].blue);
}

TEST(UiColours, AFailedWriteKeepsTheNewColoursAndSaysWhere)
{
    PaletteEntry t[PAL_SLOTS];
    memcpy(t, pal_colours, sizeof t);
    t[1] = {10, 20, 30};
    char kept_dir[SYS_DIR_SIZE];
    strcpy(kept_dir, sys_config_dir);
    // Nothing creates this directory, so opening rgb.con for writing fails while the colours
    // themselves are valid.
    snprintf(sys_config_dir, SYS_DIR_SIZE, "%smissing\\", ui_config_dir());
    pal_commit_table(t);
    std::string log = ui_log_text();
    strcpy(sys_config_dir, kept_dir);
    EXPECT_NE(log.find("missing\\rgb.con"), std::string::npos);
    // The new colours stay in the slot table and in cell 161, which shows slot 1, although they
    // could not be stored.
    EXPECT_EQ(pal_colours[1].red, 10);
    EXPECT_EQ(pal_colours[1].blue, 30);
    EXPECT_EQ(pal_cell_colours[161].green, 20);
    // The failure raises the same two flags as Escape does in the prompt tests. Both are reset
    // below, since the next input would otherwise start out cancelled.
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
    // Put the defaults back for the other tests.
    pal_default_colours(t);
    // The configuration directory is valid again by now, so this also stores the defaults.
    pal_commit_table(t);
    sys_go_on = 1;
    inp_break = 0;
    EXPECT_EQ(pal_colours[1].red, 63);
    ASSERT_GE(win_registry_count, 5);
}

// ------------------------------------------------------------ registry

TEST(UiRegistry, The65thWindowIsRefusedWithALogLine)
{
    const int start = win_registry_count;
    WindowPlacement d = {};
    d.width = d.height = 4;
    d.colour = 12;
    d.flags = 3;   // no placement rule
    int last = -1;
    while (win_registry_count < WIN_REGISTRY_MAX) last = win_register_window(d);
    // Slots are handed out from 0, so the last window that fits gets the maximum less one. The
    // call after it returns -1 and leaves the count unchanged.
    EXPECT_EQ(last, WIN_REGISTRY_MAX - 1);
    EXPECT_EQ(win_register_window(d), -1);
    EXPECT_EQ(win_registry_count, WIN_REGISTRY_MAX);
    EXPECT_NE(ui_log_text().find("Too many windows"), std::string::npos);
    // Closing the one below the newest moves the newest down.
    XDrawableRec* newest = win_registry[WIN_REGISTRY_MAX - 1].window;
    // The registry has no gaps: closing a slot moves the later ones down, so a slot number is
    // valid only until a window below it is closed.
    win_close_window(win_registry[WIN_REGISTRY_MAX - 2].window);
    EXPECT_EQ(win_registry[WIN_REGISTRY_MAX - 2].window, newest);
    while (win_registry_count > start) win_close_window(win_registry[win_registry_count - 1].window);
    EXPECT_EQ(win_registry_count, start);
}

// Flag 0x4 asks for a place beside the drawing area, moved by the sol_move offsets. With 0x80 the
// v3d offsets are used instead, and with 0x100 the mesh ones, which win when both flags are set.
TEST(UiRegistry, ToolWindowsBesideTheDrawingAreaTakeTheirOffsetsOfTheSettings)
{
    const int kept[6] = {mesh_dlg_dx, mesh_dlg_dy, v3d_dlg_dx, v3d_dlg_dy, sol_move_dlg_dx, sol_move_dlg_dy};
    mesh_dlg_dx = 7, mesh_dlg_dy = 9;
    v3d_dlg_dx = -11, v3d_dlg_dy = 13;
    const WindowRecord& area = win_registry[4];
    const int w = 40, h = 30;
    // Before any offset the window's right edge is 60 pixels inside the area's right edge, and its
    // top is 40 below the area's top.
    const int beside_x = area.create_x + area.width - w - 60, beside_y = area.create_y + 40;
    struct Case {
        int flags, move_dx, move_dy, x, y;
    } cases[] = {
        {2 | 0x4, 17, -5, beside_x + 17, beside_y - 5},
        {2 | 0x4 | 0x80, 17, -5, beside_x - 11, beside_y + 13},
        {2 | 0x4 | 0x100, 17, -5, beside_x + 7, beside_y + 9},
        {2 | 0x4 | 0x100 | 0x80, 17, -5, beside_x + 7, beside_y + 9},
        // Offsets that would take the window off the screen stop at its margins.
        {2 | 0x4, 1280, -1280, screen_width - 10 - w, 5},
        {2 | 0x4, -1280, 1280, 5, screen_height - 25 - h},
    };
    for (const Case& c : cases) {
        sol_move_dlg_dx = c.move_dx, sol_move_dlg_dy = c.move_dy;
        WindowPlacement d = {};
        d.width = w;
        d.height = h;
        d.colour = 12;
        d.flags = c.flags;
        int slot = win_register_window(d);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(win_registry[slot].place_x, c.x) << std::hex << c.flags << std::dec << " " << c.move_dx;
        EXPECT_EQ(win_registry[slot].place_y, c.y) << std::hex << c.flags << std::dec << " " << c.move_dx;
        // Closed at once, so every case is placed with the same windows open.
        win_close_window(win_registry[slot].window);
    }
    mesh_dlg_dx = kept[0], mesh_dlg_dy = kept[1], v3d_dlg_dx = kept[2], v3d_dlg_dy = kept[3];
    sol_move_dlg_dx = kept[4], sol_move_dlg_dy = kept[5];
}

// ------------------------------------------------------------ input

struct Input {
    int result, x, y, key;
};

// Mode 1 is used to fetch a key or click. Mode 12 serves to handle waiting repaints and returns
// although no key has been posted. The window number reported by the call is dropped.
static Input get_input(int mode)
{
    Input in = {};
    int window = 0;
    in.result = evt_get_input(mode, &in.x, &in.y, &in.key, &window);
    return in;
}

// Packs a position as mouse messages carry it, y in the high word and x in the low one: at(40, 30)
// is 30 * 65536 + 40 = 1966120. Meant for coordinates that are not negative.
static long long at(int x, int y) { return (long long)(y << 16 | x); }

class UiInput : public ::testing::Test {
protected:
    // Input tests end with cancel flags, a half-read key or a pending command set, and these would
    // answer the next test's first read. They are cleared before each test.
    void SetUp() override
    {
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = inp_key_ready = 0;
        inp_point_active = 0;
        cmd_pending_text[0] = 0;
        get_input(12);   // repaint whatever is pending
    }
    void TearDown() override
    {
        // Done here and not in the test, so the handler goes away even when an assertion ends the
        // test early.
        evt_kind_click[WIN_KIND_MENU_BAR] = nullptr;
        cmd_pending_text[0] = 0;
        sys_go_on = 1;
        inp_key_ready = 0;
    }
};

TEST_F(UiInput, ClicksInTheDrawingArea)
{
    ui_post(drawing_area_window, WM_LBUTTONDOWN, MK_LBUTTON, at(40, 30));
    ui_post(drawing_area_window, WM_LBUTTONUP, 0, at(40, 30));
    Input in = get_input(1);
    EXPECT_EQ(in.key, 32);
    EXPECT_EQ(in.result, 1);
    EXPECT_EQ(in.x, 40);
    EXPECT_EQ(in.y, 30);

    // While a point is being asked for, the same left click answers 105 instead of 32.
    inp_point_active = 1;
    ui_post(drawing_area_window, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 6));
    ui_post(drawing_area_window, WM_LBUTTONUP, 0, at(5, 6));
    EXPECT_EQ(get_input(1).key, 105);
    inp_point_active = 0;

    ui_post(drawing_area_window, WM_MBUTTONDOWN, MK_MBUTTON, at(7, 7));
    ui_post(drawing_area_window, WM_MBUTTONUP, 0, at(7, 7));
    EXPECT_EQ(get_input(1).key, 13);

    // The right button answers only when it comes up: a key typed while it
    // is held arrives first.
    ui_post(drawing_area_window, WM_RBUTTONDOWN, MK_RBUTTON, at(8, 8));
    ui_post(drawing_area_window, WM_CHAR, 'q', 1);
    ui_post(drawing_area_window, WM_RBUTTONUP, 0, at(8, 8));
    EXPECT_EQ(get_input(1).key, 'q');
    EXPECT_EQ(get_input(1).key, 127);
}

// Characters keep their own code, while special keys get codes above 127. F12 is the exception: it
// gives 127, the same answer as the right mouse button.
TEST_F(UiInput, KeysBecomeTheProgramsCodes)
{
    struct Case { unsigned message; unsigned wparam; int code; } cases[] = {
        {WM_CHAR, 'a', 'a'},       {WM_CHAR, 13, 13},          {WM_CHAR, 27, 27},
        {WM_CHAR, 8, 8},           {WM_KEYDOWN, VK_HOME, 199}, {WM_KEYDOWN, VK_LEFT, 203},
        {WM_KEYDOWN, VK_UP, 204},  {WM_KEYDOWN, VK_END, 207},  {WM_KEYDOWN, VK_INSERT, 210},
        {WM_KEYDOWN, VK_DELETE, 211}, {WM_KEYDOWN, VK_F1, 187}, {WM_KEYDOWN, VK_F10, 196},
        {WM_KEYDOWN, VK_F12, 127}, {WM_KEYDOWN, VK_NEXT, 208}, {WM_KEYDOWN, VK_PRIOR, 209},
    };
    for (const Case& c : cases) {
        ui_post(prompt_window, c.message, c.wparam, 1);
        EXPECT_EQ(get_input(1).key, c.code) << c.wparam;
    }
}

// Acts as the menu bar's click handler: like a chosen menu entry, it leaves a command text behind
// for the input loop to find.
static int choose_in_menu_bar(int, int, int, int)
{
    strcpy(cmd_pending_text, "line");
    return 0;
}

static int choose_escape_first(int, int, int, int)
{
    strcpy(cmd_pending_text, "_undo");
    return 0;
}

// Both handlers leave a pending command, but the loop treats them differently. "line" ends the
// input like Escape, with key 27 and sys_go_on 0; "_undo", with its leading underscore, gives key
// 186 and leaves sys_go_on at 1.
TEST_F(UiInput, AMenuChoiceStopsTheWaitingInput)
{
    evt_kind_click[WIN_KIND_MENU_BAR] = choose_in_menu_bar;
    ui_post(menu_bar_window, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 5));
    Input in = get_input(1);
    EXPECT_EQ(in.key, 27);
    EXPECT_EQ(in.result, 0);
    EXPECT_EQ(inp_key_ready, 1);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_STREQ(cmd_pending_text, "line");

    sys_go_on = 1;
    evt_kind_click[WIN_KIND_MENU_BAR] = choose_escape_first;
    ui_post(menu_bar_window, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 5));
    EXPECT_EQ(get_input(1).key, 186);
    EXPECT_EQ(sys_go_on, 1);
    ui_post(menu_bar_window, WM_LBUTTONUP, 0, at(10, 5));
    ui_post(menu_bar_window, WM_LBUTTONUP, 0, at(10, 5));
}

TEST_F(UiInput, ExposedPromptIsRepaintedFromItsStoredText)
{
    scr_prompt_clear();
    prompt_print("WWWWWWWW");
    // Masked to 24 bits so that it compares directly with the values GetPixel returns.
    const uint32_t text_colour = pal_colormap->cells[pal_cell_of_colour[pal_panel_text_colour]] & 0xFFFFFF;
    auto text_pixels = [&]() {
        HDC dc = GetDC(prompt_window->hwnd);
        int n = 0;
        // The box covers the eight letters printed: prompt_top is the baseline, with the ascent
        // above it and the descent below.
        for (int y = prompt_top - char_ascent; y < prompt_top + char_descent; y++)
            for (int x = prompt_left; x < prompt_left + 8 * char_width; x++)
                if ((GetPixel(dc, x, y) & 0xFFFFFF) == text_colour) n++;
        ReleaseDC(prompt_window->hwnd, dc);
        return n;
    };
    ASSERT_GT(text_pixels(), 0);
    // Wipes the letters from the screen but not from the stored lines, so text seen after the
    // repaint can only come from the store.
    XFillRectangle(x_display, prompt_window, win_gc_face, 2, 2, prompt_width - 4, prompt_area_height - 4);
    // The drawing must have reached the window before its pixels are read through another device
    // context.
    win_flush();
    ASSERT_EQ(text_pixels(), 0);
    // Makes the system ask for a repaint, which get_input(12) then carries out.
    InvalidateRect(prompt_window->hwnd, nullptr, TRUE);
    get_input(12);
    EXPECT_GT(text_pixels(), 0);
    EXPECT_EQ(win_registry[3].expose_count, 0);
}

// An exposed drawing area: painted unless a long operation's progress
// window is open, with the tracking's XOR figures taken off before and put
// back after when they are shown in it.
namespace {
// Kept outside the test because the hooks are plain function pointers, and lambdas converted to
// these cannot capture locals.
int area_paints, figure_toggles;
bool figures_off_while_painted;
}

TEST_F(UiInput, ExposedDrawingAreaIsPaintedAroundTheFiguresUnlessAnOperationWorks)
{
    auto* kept_painter = evt_kind_painter[WIN_KIND_DRAWING];
    auto* kept_toggle = inp_figures_toggle;
    XDrawableRec* kept_cross = inp_cross_window;
    evt_kind_painter[WIN_KIND_DRAWING] = [](int) {
        area_paints++;
        // An odd number of toggles means that the XOR figures are off the screen at this moment.
        figures_off_while_painted = figure_toggles % 2 == 1;
    };
    inp_figures_toggle = [] { figure_toggles++; };
    struct Case {
        int progress, busy;
        bool figures_here;
        int paints, toggles;
    } cases[] = {
        {0, 0, true, 1, 2}, {0, 0, false, 1, 0}, {1, 1, true, 0, 0}, {1, 0, true, 1, 2}, {0, 1, false, 1, 0},
    };
    // Painting is left out only when progress_open and op_busy are both set; either one alone
    // still paints. Two toggles are expected when the figures are in this window, and none when
    // they are elsewhere or nothing is painted.
    for (const Case& c : cases) {
        area_paints = figure_toggles = 0;
        figures_off_while_painted = false;
        progress_open = c.progress, op_busy = c.busy;
        inp_cross_window = c.figures_here ? drawing_area_window : nullptr;
        RECT r = {10, 10, 60, 40};
        InvalidateRect(drawing_area_window->hwnd, &r, FALSE);
        get_input(12);
        EXPECT_EQ(area_paints, c.paints) << c.progress << c.busy << c.figures_here;
        EXPECT_EQ(figure_toggles, c.toggles) << c.progress << c.busy << c.figures_here;
        if (c.toggles) EXPECT_TRUE(figures_off_while_painted);
    }
    progress_open = op_busy = 0;
    evt_kind_painter[WIN_KIND_DRAWING] = kept_painter;
    inp_figures_toggle = kept_toggle;
    inp_cross_window = kept_cross;
}

// A window opened over the drawing area saves the area's picture when its
// save-under value allows (1: no dialog open yet, 2: no pull-down open,
// other values always), and only in window mode 1.  The saved picture
// holds the drawing without the tracking's marks (taken off in 2D and left
// off) and without its XOR figures (taken off and put back).
namespace {
int marks_offs, under_toggles;
XDrawableRec* marks_drawn_in;
COLORREF area_pixel(int x, int y)
{
    // Reads what is really on screen, so whatever was drawn has to be flushed before the call.
    HDC dc = GetDC(drawing_area_window->hwnd);
    COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
    ReleaseDC(drawing_area_window->hwnd, dc);
    return c;
}
}

TEST_F(UiInput, SaveUnderFollowsItsConditionsAndSavesTheAreaWithoutTheMarks)
{
    auto* kept_marks = inp_marks_off;
    auto* kept_toggle = inp_figures_toggle;
    XDrawableRec* kept_cross = inp_cross_window;
    const int kept_mode = win_mode, kept_3d = v3d_active, start = win_registry_count;
    XDrawableRec* kept_drawable = cur_drawable;
    // The mark: a dark box that the tracking's hook paints over in light.
    inp_marks_off = [] {
        marks_offs++;
        marks_drawn_in = cur_drawable;
        XFillRectangle(x_display, cur_drawable, win_gc_light, 20, 20, 10, 10);
        win_flush();
    };
    inp_figures_toggle = [] { under_toggles++; };
    inp_cross_window = drawing_area_window;
    XFillRectangle(x_display, drawing_area_window, win_gc_light, 20, 20, 10, 10);
    win_flush();
    // The reference colour is read back from the screen, so the comparisons do not depend on the
    // palette's values.
    const COLORREF light = area_pixel(25, 25);
    struct Case {
        int open_kind;   // a window of this kind open before, -1 none
        int save_under, mode, in_3d;
        bool saved;
        int marks_offs;
    } cases[] = {
        {-1, 1, 1, 0, true, 1},
        {WIN_KIND_DIALOG, 1, 1, 0, false, 0},
        {WIN_KIND_PULLDOWN, 1, 1, 0, true, 1},
        {WIN_KIND_PULLDOWN, 2, 1, 0, false, 0},
        {WIN_KIND_DIALOG, 2, 1, 0, true, 1},
        {WIN_KIND_DIALOG, 3, 1, 0, true, 1},
        {-1, 0, 1, 0, false, 0},
        {-1, 1, 2, 0, false, 0},
        {-1, 1, 1, 1, true, 0},   // the 3D view has no marks to take off
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.open_kind) + "/" + std::to_string(c.save_under) + "/" +
                                 std::to_string(c.mode) + "/" + std::to_string(c.in_3d);
        win_mode = c.mode;
        v3d_active = c.in_3d;
        // Cleared for each case, so a valid picture afterwards was saved by the windows opened in
        // it.
        drawing_backing_valid = 0;
        marks_offs = under_toggles = 0;
        marks_drawn_in = nullptr;
        XFillRectangle(x_display, drawing_area_window, win_gc_dark, 20, 20, 10, 10);
        win_flush();
        ASSERT_NE(area_pixel(25, 25), light);
        WindowPlacement d = {};
        d.width = d.height = 40;
        d.x = d.y = 400;
        d.colour = 12;
        d.flags = 3;   // no placement rule
        d.framed = 1;
        // The earlier window is registered while save_under is still 0, so it saves nothing
        // itself. Its kind is set before the second window opens, because the condition looks at
        // the kinds already open.
        if (c.open_kind >= 0) win_registry[win_register_window(d)].kind = c.open_kind;
        d.save_under = c.save_under;
        int slot = win_register_window(d);
        ASSERT_GE(slot, 0) << what;
        win_registry[slot].kind = WIN_KIND_DIALOG;
        EXPECT_EQ(drawing_backing_valid != 0, c.saved) << what;
        EXPECT_EQ(marks_offs, c.marks_offs) << what;
        // Saving takes the figures off and puts them back, two toggles; without saving they are
        // not touched.
        EXPECT_EQ(under_toggles, c.saved ? 2 : 0) << what;
        if (c.marks_offs) EXPECT_EQ(marks_drawn_in, drawing_area_window) << what;
        if (c.saved) {
            // The saved picture, put back on the area, is without the mark.
            const WindowRecord& area = win_registry[4];
            ASSERT_TRUE(area.has_back_buffer) << what;
            // The area is made dark first, so a light pixel can only come from the copied picture.
            // In the 3D case the hook is not called, the box stays dark in the picture, and the
            // comparison expects that.
            XFillRectangle(x_display, drawing_area_window, win_gc_dark, 20, 20, 10, 10);
            XCopyArea(x_display, area.back_buffer, drawing_area_window, scr_gc, 0, 0, 60, 60, 0, 0);
            win_flush();
            EXPECT_EQ(area_pixel(25, 25) == light, c.marks_offs > 0) << what;
        }
        while (win_registry_count > start) win_close_window(win_registry[win_registry_count - 1].window);
        EXPECT_EQ(cur_drawable, kept_drawable) << what;
    }
    win_mode = kept_mode;
    v3d_active = kept_3d;
    drawing_backing_valid = 0;
    inp_marks_off = kept_marks;
    inp_figures_toggle = kept_toggle;
    inp_cross_window = kept_cross;
    // Opening windows changes the current drawable, so it is set back through the function and not
    // by assigning the global.
    win_set_drawable(kept_drawable);
    get_input(12);
}

// ------------------------------------------------------------ prompt area and typed input

class UiPrompt : public UiInput {};

TEST_F(UiPrompt, FourPrintsContinueTheThirdLine)
{
    scr_prompt_clear();
    prompt_print("one");
    prompt_print("two");
    prompt_print("three");
    // The area has three lines; a fourth print does not scroll but is joined to the third.
    prompt_print("four");
    EXPECT_STREQ(prompt_lines[0], "one");
    EXPECT_STREQ(prompt_lines[2], "threefour");
    std::string long_text(146, 'x');
    prompt_append(long_text.c_str());   // would reach 155: dropped whole
    EXPECT_STREQ(prompt_lines[2], "threefour");
    scr_prompt_clear();
    // A line holds 149 characters. One that is exactly full is accepted, and the single character
    // after it is dropped.
    prompt_append(std::string(149, 'y').c_str());
    EXPECT_EQ(strlen(prompt_lines[0]), 149u);
    prompt_append("z");
    EXPECT_EQ(strlen(prompt_lines[0]), 149u);

    PromptSave saved;
    scr_prompt_clear();
    prompt_print("first");
    prompt_append("sec");
    // The second argument chooses the direction: 0 saves the lines and the position, 1 puts them
    // back.
    prompt_save_restore(&saved, 0);
    scr_prompt_clear();
    prompt_save_restore(&saved, 1);
    EXPECT_STREQ(prompt_lines[0], "first");
    EXPECT_STREQ(prompt_lines[1], "sec");
    EXPECT_EQ(prompt_line_index, 1);
    EXPECT_EQ(prompt_x, saved.x);
}

TEST_F(UiPrompt, IntegersWithDefaults)
{
    scr_prompt_clear();
    int v[2] = {10, 20};
    // The keys wait in the queue until the read below. Enter after the first value leaves the
    // second at its default.
    ui_type("5\r");
    prompt_read_int(1, 2, v);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[1], 20);
    EXPECT_STREQ(prompt_lines[0], "[10,20] 5");

    scr_prompt_clear();
    v[0] = 10, v[1] = 20;
    // An empty field before the comma takes the default, and the default is written out in the
    // prompt line as if typed.
    ui_type(",7\r");
    prompt_read_int(1, 2, v);
    EXPECT_EQ(v[0], 10);
    EXPECT_EQ(v[1], 7);
    EXPECT_STREQ(prompt_lines[0], "[10,20] 10,7");

    // Without defaults Enter on the first of two values only beeps.
    scr_prompt_clear();
    // The first Enter is refused because the second value is missing, and typing continues on the
    // same line: ",2*4" then supplies 8.
    ui_type("1\r,2*4\r");
    prompt_read_int(0, 2, v);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 8);

    // Escape sets both flags and leaves the values as they were.
    ui_type("\x1b");
    prompt_read_int(1, 2, v);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
    EXPECT_EQ(v[0], 1);
}

TEST_F(UiPrompt, RealsEvaluateTypedExpressions)
{
    scr_prompt_clear();
    double v[2] = {1.5, 2.5};
    // Each expression is replaced by its value in the prompt line, so "2*3" is shown as 6.
    ui_type("2*3,1+0.25\r");
    prompt_read_real(1, 2, v);
    EXPECT_DOUBLE_EQ(v[0], 6.0);
    EXPECT_DOUBLE_EQ(v[1], 1.25);
    EXPECT_STREQ(prompt_lines[0], "[1.5,2.5] 6,1.25");
}

TEST_F(UiPrompt, TextWithDefaultsAndClearing)
{
    char text[96] = "abc";
    scr_prompt_clear();
    ui_type("\r");
    EXPECT_EQ(prompt_read_text(1, text), 1);
    EXPECT_STREQ(text, "abc");
    EXPECT_STREQ(prompt_lines[0], "[abc] ");

    // Enter alone would keep the offered text, so a single space is the way to ask for an empty
    // one.
    ui_type(" \r");
    prompt_read_text(1, text);
    EXPECT_STREQ(text, "");

    strcpy(text, "keep");
    // Backspace removes the "o" before "y" is added. The hex escape ends at the "y" only because
    // that is not a hex digit.
    ui_type("hello\x08y\r");
    prompt_read_text(0, text);
    EXPECT_STREQ(text, "helly");

    // F12 leaves the text alone and sets inp_back in addition to clearing sys_go_on, which tells
    // going back from a plain cancel.
    ui_post(prompt_window, WM_KEYDOWN, VK_F12, 1);
    strcpy(text, "keep");
    prompt_read_text(1, text);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(inp_back, 1);
    EXPECT_EQ(sys_go_on, 0);
}

TEST_F(UiPrompt, LineEditorCutsEditsAndCancels)
{
    char buffer[PROMPT_EDIT_SIZE];
    std::string offered(100, 'a');
    char text[128];
    strcpy(text, offered.c_str());
    prompt_overwrite = 0;
    ui_type("\r");
    prompt_line_edit(buffer, text, 0);
    // The offered text is cut to 78 characters even when it is accepted unchanged, so 100 come
    // back as 78.
    EXPECT_EQ(strlen(text), 78u);
    EXPECT_EQ(prompt_editing, 0);

    // Traced: "X" at the start gives "Xabcdef", Backspace at the end "Xabcde", Left and Delete
    // "Xabcd". Insert switches to overwriting, so "YZ" replaces "Xa", and "!" is added at the end:
    // "YZbcd!".
    strcpy(text, "abcdef");
    ui_key(VK_HOME);
    ui_type("X");
    ui_key(VK_END);
    ui_type("\x08");
    ui_key(VK_LEFT);
    ui_key(VK_DELETE);
    ui_key(VK_INSERT);   // overwrite from here on
    ui_key(VK_HOME);
    ui_type("YZ");
    ui_key(VK_END);
    ui_type("!\r");
    prompt_line_edit(buffer, text, 0);
    EXPECT_STREQ(text, "YZbcd!");
    // The overwrite mode outlasts the call, so the next edit starts in it. At the end of a text,
    // typed characters are still added.
    EXPECT_EQ(prompt_overwrite, 1);

    std::string full(79, 'b');
    strcpy(text, full.c_str());   // offered 79: cut to 78, one more fits, then beeps
    ui_type("cd\r");
    prompt_line_edit(buffer, text, 0);
    EXPECT_EQ(strlen(text), 79u);
    EXPECT_EQ(text[78], 'c');
    // The last edit below needs insert mode: in overwrite mode "-" would replace the "e" of "edit
    // me".
    prompt_overwrite = 0;

    strcpy(text, "unchanged");
    ui_type("zz\x1b");
    prompt_line_edit(buffer, text, 0);
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(inp_break, 1);

    // The Escape above left the input cancelled, which would carry over into the next read.
    sys_go_on = 1;
    inp_break = 0;
    strcpy(text, "edit me");
    ui_key(VK_HOME);
    ui_type("-\r");
    // Mode 8 offers the text for editing in place, and it returns 0 here where accepting a default
    // in mode 1 returned 1.
    EXPECT_EQ(prompt_read_text(8, text), 0);
    EXPECT_STREQ(text, "-edit me");
}

TEST_F(UiInput, AResizeStopsTheInputAndTheRebuildFollowsTheNewSize)
{
    RECT outer;
    GetWindowRect(main_window->hwnd, &outer);
    const int kept_w = outer.right - outer.left, kept_h = outer.bottom - outer.top;
    // SetWindowPos takes the outer size with frame and title, which is why the outer rectangle was
    // measured and not the client area.
    SetWindowPos(main_window->hwnd, nullptr, 0, 0, kept_w - 100, kept_h - 60, SWP_NOMOVE | SWP_NOZORDER);
    Input in = get_input(1);
    // A resize ends the input like Escape does, and inp_interrupted is what tells the two apart.
    // The caller clears it and then rebuilds the windows.
    EXPECT_EQ(in.key, 27);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_interrupted, 1);
    inp_interrupted = 0;
    win_ui_rebuild(0);
    RECT client;
    GetClientRect(main_window->hwnd, &client);
    EXPECT_EQ(main_width, client.right);
    EXPECT_EQ(main_height, client.bottom);
    // The rebuild has to bring back the same five slots in the same order, since other code
    // reaches the areas by slot number. Slot 0, the main window, has kind -1.
    ASSERT_EQ(win_registry_count, 5);
    const int kinds[5] = {-1, WIN_KIND_MENU_BAR, WIN_KIND_STATUS, WIN_KIND_PROMPT, WIN_KIND_DRAWING};
    for (int i = 0; i < 5; i++) EXPECT_EQ(win_registry[i].kind, kinds[i]) << i;
    EXPECT_EQ(drawing_width, main_width - panel_width);
    RECT drawing = client_rect_in_main(drawing_area_window);
    EXPECT_EQ(drawing.right - drawing.left, drawing_width);
    EXPECT_EQ(drawing.bottom - drawing.top, drawing_height);

    SetWindowPos(main_window->hwnd, nullptr, 0, 0, kept_w, kept_h, SWP_NOMOVE | SWP_NOZORDER);
    // No key is posted here: it is the resize that makes this call return.
    get_input(1);
    inp_interrupted = 0;
    win_ui_rebuild(0);
    sys_go_on = 1;
}

// The back buffer of the drawing: made by the program's view host, of the
// area's size, at the moment of making it.
static int buffer_frees, buffer_makes, buffer_w, buffer_h;
// Only the address matters, as a buffer pointer the test can recognise; the value is not read.
static int buffer_token;

TEST_F(UiInput, AResizeMakesTheBackBufferAgainInTheNewSize)
{
    auto* kept_make = view_host.backbuffer_make;
    void* kept_buffer = view_backbuffer;
    const int kept_option = scr_backing_pixmap;
    // The first argument tells the two uses apart: 0 releases the given buffer, anything else
    // makes a new one.
    view_host.backbuffer_make = [](int on, void* buffer) -> void* {
        if (!on) {
            if (buffer == &buffer_token) buffer_frees++;
            return nullptr;
        }
        buffer_makes++;
        // Noted at the moment of the call, so the checks below fail if the buffer were made before
        // the areas had their new sizes.
        buffer_w = drawing_width, buffer_h = drawing_height;
        return &buffer_token;
    };
    scr_backing_pixmap = 1;
    // Stands for a buffer from before the resize, which the rebuild must release exactly once.
    view_backbuffer = &buffer_token;
    buffer_frees = buffer_makes = 0;
    RECT outer;
    GetWindowRect(main_window->hwnd, &outer);
    const int kept_w = outer.right - outer.left, kept_h = outer.bottom - outer.top;
    const int old_w = drawing_width, old_h = drawing_height;
    SetWindowPos(main_window->hwnd, nullptr, 0, 0, kept_w - 100, kept_h - 60, SWP_NOMOVE | SWP_NOZORDER);
    get_input(1);
    ASSERT_EQ(inp_interrupted, 1);
    inp_interrupted = 0;
    win_ui_rebuild(0);
    EXPECT_EQ(buffer_frees, 1);
    EXPECT_EQ(buffer_makes, 1);
    EXPECT_EQ(view_backbuffer, &buffer_token);
    EXPECT_EQ(buffer_w, win_registry[4].width);
    EXPECT_EQ(buffer_h, win_registry[4].height);
    EXPECT_LT(buffer_w, old_w);
    EXPECT_LT(buffer_h, old_h);

    // With the option off no buffer is made.
    scr_backing_pixmap = 0;
    SetWindowPos(main_window->hwnd, nullptr, 0, 0, kept_w, kept_h, SWP_NOMOVE | SWP_NOZORDER);
    get_input(1);
    inp_interrupted = 0;
    win_ui_rebuild(0);
    // The old buffer is released all the same, the second release in all, while the count of
    // buffers made stays at one and the pointer becomes null.
    EXPECT_EQ(buffer_frees, 2);
    EXPECT_EQ(buffer_makes, 1);
    EXPECT_EQ(view_backbuffer, nullptr);
    EXPECT_EQ(drawing_width, old_w);
    sys_go_on = 1;
    // The hook and the pointer go back together, so that the program's own function is not handed
    // the test's address.
    view_host.backbuffer_make = kept_make;
    view_backbuffer = kept_buffer;
    scr_backing_pixmap = kept_option;
}
