// The menus on real windows: the menu bar and the walk through its
// pull-downs, the numbered pop-up, icon panels with their fly-outs and
// hints, the rendered icon sheets and the drawing previews behind them.
// The pointer is moved with SetCursorPos and clicks are posted to the
// windows, by the test or by a user on another thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/layout_files.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "model2d/drw_slots.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/dlg_macro.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace {

// The tail is joined on as it stands, so it has to begin with its own slash or backslash. Without
// the environment variable the path starts at the current directory.
std::string bin_path(const char* tail)
{
    const char* bin = getenv("QUORLIN_BINARY_DIR");
    return std::string(bin ? bin : ".") + tail;
}

// Searches down from the end of the registry, so of several windows of one kind the highest slot
// wins. Slot 0 is not looked at; -1 means that none is open, and callers check it before they
// index with it.
int newest_of_kind(int kind)
{
    for (int i = win_registry_count - 1; i >= 1; i--)
        if (win_registry[i].kind == kind) return i;
    return -1;
}

// Adds up the comparisons as 0 or 1, over the same slots from 1 that newest_of_kind searches.
// Tests on a user's thread poll it to see a window come or go.
int count_of_kind(int kind)
{
    int n = 0;
    for (int i = 1; i < win_registry_count; i++) n += win_registry[i].kind == kind;
    return n;
}

// For the user: waits until a window of the kind is open; its slot.
int wait_kind(int kind, int count = 1)
{
    while (count_of_kind(kind) < count) Sleep(1);
    // The count is read while the program's thread may still be at work on the new window. The
    // pause gives it time to finish before the caller uses the slot's rectangles.
    Sleep(20);
    return newest_of_kind(kind);
}

// Puts the pointer on the centre of a rectangle of a window.
void point_at(XDrawableRec* w, const HitRect& r)
{
    POINT p = {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2};
    // Keeps the point in the window's own coordinates, since the next call turns p into screen
    // coordinates and evt_query_pointer answers in the window's.
    const POINT at = p;
    ClientToScreen(w->hwnd, &p);
    SetCursorPos(p.x, p.y);
    // The pointer moves when the display has taken the move: the panels read
    // its position, so the user waits for it there.
    for (int i = 0; i < 500; i++) {
        // Up to 500 looks a millisecond apart. If the pointer has not arrived by then the function
        // returns all the same, and the test fails later at whatever it expected of the move.
        int x, y;
        evt_query_pointer(w, &x, &y);
        if (x == at.x && y == at.y) break;
        Sleep(1);
    }
}

// The pointer is moved first, because the menus read its position as well as the message. No
// release is sent: the caller leaves the button down or follows with release_at.
void press_at(XDrawableRec* w, const HitRect& r)
{
    point_at(w, r);
    Sleep(20);
    post_press(w, (r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
}

// Posts the release without moving the pointer. To let go over another row than the pressed one,
// call point_at for that row first.
void release_at(XDrawableRec* w, const HitRect& r) { post_release(w, (r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2); }

// Binary mode keeps the "\r\n" of menu texts and the bytes of drawing files as they are given;
// text mode would turn each "\n" into "\r\n" once more.
void write_file(const char* path, const std::string& text)
{
    FILE* f = fopen(path, "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// For the user: types a key once the window's closing is over.  Closing a
// window takes what is queued for it by then, so the key is typed again
// until the program has taken it.
void type_until_taken(const char* key, const std::atomic<bool>& taken)
{
    // Runs until the test sets the flag, so a test has to set it as soon as its wait_input has
    // returned. Each round types the key and then waits up to 500 sleeps for the flag, which means
    // the key can arrive twice.
    while (!taken) {
        ui_type(key);
        for (int i = 0; i < 500 && !taken; i++) Sleep(1);
    }
}

// Loads a menu file as the set in use and draws the bar.
void use_menu(const std::string& path)
{
    char* area = nullptr;
    int32_t size = 0, line = 0;
    char target[180];
    // A failed ASSERT leaves this helper but not the test that called it. The menu in use then
    // stays the earlier one, as the globals are set further down.
    ASSERT_EQ(con_read_menu_file(path.c_str(), &area, &size, &line, target), CON_MENU_OK) << path;
    menu_area = area;
    menu_area_size = size;
    menu_draw_bar(2);
}

// What one call of evt_get_input gave: its return value, the key and the pointer's place.
struct Input {
    int result, key, x, y;
};
// Runs the program's input loop on the test's own thread, so posted presses are handled in here
// while a User acts from another thread. The window that evt_get_input reports is dropped.
Input wait_input(int mode = 1)
{
    Input in = {};
    int w = 0;
    in.result = evt_get_input(mode, &in.x, &in.y, &in.key, &w);
    return in;
}

// Puts every test between two resets, since the menus answer through globals: a break, a step back
// or a pending command left by one test would otherwise be read as the result of the next.
class Menus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The messages stay loaded from one test to the next, so the file is read only while the
        // catalogue is empty.
        if (!msg_count) {
            ASSERT_EQ(msg_load_file(bin_path("/lang/estr.en").c_str()), 0);
        }
        reset();
        mac_playing = mac_recording = 0;
        dlg_macro_source_clear();
        evt_hint_mode = 0;
        evt_choice_made = 0;
        menu_install_hooks();   // other tests put handlers of their own in
    }
    void TearDown() override
    {
        dlg_close_all();
        // Goes down from the end, so that a close which shortens the registry cannot make the loop
        // pass over a window. Slots up to 4 are left open for the next test.
        for (int i = win_registry_count - 1; i > 4; i--) win_close_window(win_registry[i].window);
        mac_playing = 0;
        dlg_macro_source_clear();
        evt_hint_mode = 0;
        reset();
    }
    static void reset()
    {
        // sys_go_on is 1 while nothing has stopped the command. A step back, a break and a command
        // chosen from a menu each set it to 0, so it has to be raised again before another check.
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = inp_key_ready = 0;
        cmd_pending_text[0] = 0;
    }
};

// The icon menu as shipped, its sheets rendered at a size.
void load_icon_menu(int size)
{
    snprintf(sys_icon_dir, SYS_DIR_SIZE, "%s", bin_path("\\icons\\").c_str());
    ASSERT_EQ(con_read_imenu_file(bin_path("\\lang\\imenu.en").c_str()), 0) << ui_log_text();
    ASSERT_EQ(win_status_icons, 1);
    // The size has to be set before the sheets are rendered, as they are drawn at icon_size.
    icon_size = size;
    win_render_icon_sheets();
}

// Looks a command up by its name, so that the tests do not depend on the numbers in the shipped
// icon menu. Gives -1 for a name that is not there.
int command_number(const char* command)
{
    for (int i = 0; i < icon_command_count; i++)
        if (!strcmp(icon_commands[i].command, command)) return icon_commands[i].number;
    return -1;
}

}   // namespace

// ------------------------------------------------------------ bar and pull-downs

TEST_F(Menus, TheBarPutsTheModeTitleAtTheRightEndAndKeepsThirtyTwoTitles)
{
    use_menu(bin_path("\\lang\\menu.en"));
    const WindowRecord& bar = win_registry[win_slot_of(menu_bar_window)];
    ASSERT_EQ(bar.hit_count, 13);
    // w is the room of the mode title, two characters.
    const int cw = char_width, w = 2 * cw;
    // The rectangle starts half a character left of its text, and the text ends one character
    // before the bar's last pixel column. With characters 8 wide and a bar of 800: 799 - 16 - 8 -
    // 4 = 771.
    EXPECT_EQ(bar.hit_table[12].x1, (bar.width - 1) - w - cw - cw / 2);
    EXPECT_EQ(bar.hit_table[0].x1, cw - cw / 2);
    EXPECT_EQ(bar.hit_table[0].y1, 4);
    EXPECT_EQ(bar.hit_table[0].y2, char_height + 12);
    // One character of margin, four for the letters, two of gap, less the half character by which
    // a rectangle reaches out: 8 + 32 + 16 - 4 = 52 for characters 8 wide.
    EXPECT_EQ(bar.hit_table[1].x1, cw + 4 * cw + 2 * cw - cw / 2);   // after "File"
    capture(menu_bar_window, "menu_bar.bmp");

    // "3d " is no mode title: it follows the others.
    write_file("menu_blank.en", "bar;2\r\nFile;-;2;quit\r\n3d ;-;2;quit\r\n");
    use_menu("menu_blank.en");
    const WindowRecord& b2 = win_registry[win_slot_of(menu_bar_window)];
    ASSERT_EQ(b2.hit_count, 2);
    // The same place as the second title of the shipped menu, 1 + 4 + 2 characters less a half. A
    // mode title would stand at the right end instead.
    EXPECT_EQ(b2.hit_table[1].x1, 7 * cw - cw / 2);

    // One title more than the bar keeps: the file announces 33 and holds 33, and the last is
    // dropped.
    std::string many = "bar;33\r\n";
    for (int i = 0; i < 33; i++) many += std::string("T") + char('0' + i % 10) + ";-;2;quit\r\n";
    write_file("menu_many.en", many);
    use_menu("menu_many.en");
    EXPECT_EQ(win_registry[win_slot_of(menu_bar_window)].hit_count, 32);
    // The fixture does not put the menu back, so the shipped one is loaded again for the tests
    // that follow.
    use_menu(bin_path("\\lang\\menu.en"));
}

TEST_F(Menus, APullDownThatWouldLeaveTheMainWindowIsMovedBackInside)
{
    use_menu(bin_path("\\lang\\menu.en"));
    MenuItemView file;
    ASSERT_EQ(menu_item_at(&file, menu_area, 0), 1);
    ASSERT_TRUE(file.sub);
    MenuLevel levels[MENU_LEVELS_MAX] = {};
    // Stands in for a bar title ten pixels from the right edge. A pull-down opens at the left edge
    // of the rectangle of the level above it, so this one would run out of the window.
    levels[0].rect = {main_width - 10, 4, main_width - 2, char_height + 12};
    int depth = 0;
    menu_open_pulldown(file.sub, levels, &depth);
    ASSERT_EQ(depth, 1);
    const WindowRecord& r = win_registry[levels[1].slot];
    EXPECT_EQ(r.kind, WIN_KIND_PULLDOWN);
    EXPECT_EQ(levels[1].x, main_width - r.width);
    // Only x was moved: the top is still the lower edge of the title's rectangle.
    EXPECT_EQ(levels[1].y, char_height + 12);
    // A sub-menu low in the window goes up by its overshoot.
    levels[1].rect = {2, main_height - 20, r.width - 3, main_height - 5};
    // The same block serves as its own sub-menu here, since only the placing matters. It opens
    // from the rectangle of level 1, and depth goes from 1 to 2.
    menu_open_pulldown(file.sub, levels, &depth);
    ASSERT_EQ(depth, 2);
    // The lower edge ends level with the window's: in a window 600 high a menu of 200 is put at
    // 400.
    EXPECT_EQ(levels[2].y, main_height - win_registry[levels[2].slot].height);
    // Its rows: one rectangle a selectable item, the separators skipped.
    MenuItemView quit;
    // menu_item_at counts selectable items only, just as the level's count does, so count - 1 is
    // the last of them even with separators in between.
    ASSERT_EQ(menu_item_at(&quit, file.sub, levels[1].count - 1), 1);
    EXPECT_STREQ(quit.target, "quit");
    // The deepest level is closed first, as each close takes one off depth.
    menu_close_pulldown(&levels[2], &depth);
    menu_close_pulldown(&levels[1], &depth);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(count_of_kind(WIN_KIND_PULLDOWN), 0);
}

TEST_F(Menus, APullDownDrawsEveryItemOfItsBlockWhereverAnotherWalkOfItStopped)
{
    use_menu(bin_path("\\lang\\menu.en"));
    MenuItemView file, v;
    ASSERT_EQ(menu_item_at(&file, menu_area, 0), 1);
    // Counts up until menu_item_at no longer gives 1, which is the number of selectable items in
    // the block.
    int selectable = 0, items = 0;
    while (menu_item_at(&v, file.sub, selectable) == 1) selectable++;
    ASSERT_GT(selectable, 2);
    // The walk gives every item once, then starts over by itself.
    menu_next_item(&v, file.sub, 0);
    while (menu_next_item(&v, file.sub, 1)) items++;
    // The walk also stops at separators, which menu_item_at passes over, so it may give more items
    // but not fewer.
    ASSERT_GE(items, selectable);
    ASSERT_EQ(menu_next_item(&v, file.sub, 1), 1);
    MenuItemView first;
    ASSERT_EQ(menu_item_at(&first, file.sub, 0), 1);
    EXPECT_STREQ(v.label, first.label);
    // With 0 as its last argument menu_next_item goes back to the start of the block and returns
    // 0. With 1 it gives the next item and returns 1, or 0 once at the end.
    EXPECT_EQ(menu_next_item(&v, file.sub, 0), 0);

    // Two items walked and left: the pull-down still shows them all.
    menu_next_item(&v, file.sub, 1);
    // The block's walk now stands two items in. A pull-down that did not go back to the start
    // itself would open without its first rows.
    menu_next_item(&v, file.sub, 1);
    MenuLevel levels[MENU_LEVELS_MAX] = {};
    levels[0].rect = {2, 4, 40, char_height + 12};
    int depth = 0;
    menu_open_pulldown(file.sub, levels, &depth);
    ASSERT_EQ(depth, 1);
    EXPECT_EQ(levels[1].count, selectable);
    EXPECT_EQ(levels[1].hits[0].y1, 2);   // the first item's row, 4 pixels above its text cell
    menu_close_pulldown(&levels[1], &depth);
    EXPECT_EQ(count_of_kind(WIN_KIND_PULLDOWN), 0);
}

TEST_F(Menus, FileQuitChosenWithTheMouseBecomesThePendingCommand)
{
    use_menu(bin_path("\\lang\\menu.en"));
    const WindowRecord& bar = win_registry[win_slot_of(menu_bar_window)];
    HitRect file = bar.hit_table[0];
    // The press is posted to the queue and is handled once wait_input runs below. By then the user
    // is waiting for the pull-down that it opens.
    press_at(menu_bar_window, file);
    User user([&] {
        int s = wait_kind(WIN_KIND_PULLDOWN);
        ASSERT_GT(s, 0);
        XDrawableRec* pd = win_registry[s].window;
        EXPECT_EQ(win_registry[s].place_x, file.x1);   // below its title
        EXPECT_EQ(win_registry[s].place_y, file.y2);
        RECT on_screen, main_client = {0, 0, 0, 0};
        GetWindowRect(pd->hwnd, &on_screen);
        // ClientToScreen wants a POINT, and a RECT begins with left and top, so the cast turns
        // those two into the screen place of the main window's client corner. The other two
        // members are not used.
        ClientToScreen(main_window->hwnd, (POINT*)&main_client);
        EXPECT_EQ(on_screen.top - main_client.top, file.y2);
        HitRect quit = win_registry[s].hit_table[win_registry[s].hit_count - 1];
        // The walk follows the pointer in its own time. The loop after this waits until the frame
        // stands on the last row, known by its y1, so that the release falls on a row already
        // picked out.
        point_at(pd, quit);
        while (!(win_registry[s].frame_state && win_registry[s].framed_item[1] == quit.y1)) Sleep(1);
        capture(pd, "menu_file_pulldown.bmp");
        release_at(pd, quit);
    });
    Input in = wait_input();
    // A command chosen from a menu reaches the caller as the Esc key with sys_go_on at 0. What
    // tells it from a real Esc is the name in cmd_pending_text.
    EXPECT_EQ(in.key, 27);
    EXPECT_STREQ(cmd_pending_text, "quit");
    EXPECT_EQ(inp_key_ready, 1);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(count_of_kind(WIN_KIND_PULLDOWN), 0);
    // The bar's title must lose its frame as well when the walk ends.
    EXPECT_EQ(win_registry[win_slot_of(menu_bar_window)].frame_state, 0);
}

TEST_F(Menus, EscDuringAWalkClosesEveryMenuAndATypedLetterChangesNothing)
{
    use_menu(bin_path("\\lang\\menu.en"));
    HitRect edit = win_registry[win_slot_of(menu_bar_window)].hit_table[1];
    press_at(menu_bar_window, edit);
    User user([&] {
        ASSERT_GT(wait_kind(WIN_KIND_PULLDOWN), 0);
        // A letter means nothing to the walk: after the pause the one pull-down must still be
        // open.
        post_char(menu_bar_window, 'x');
        Sleep(30);
        EXPECT_EQ(count_of_kind(WIN_KIND_PULLDOWN), 1);
        post_key(menu_bar_window, VK_ESCAPE);
    });
    wait_input();
    // A real Esc sets inp_break and leaves no pending command, unlike an item chosen from the
    // menu.
    EXPECT_EQ(inp_break, 1);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(cmd_pending_text[0], 0);
    EXPECT_EQ(count_of_kind(WIN_KIND_PULLDOWN), 0);
}

// ------------------------------------------------------------ pop-up

namespace {
// The title comes first and the choices after it, so a call for three choices reads four texts.
const char* const three[] = {"Which one?", "First", "Second", "Third"};

// Clicks row r of the newest pop-up (for the user).
void click_row(int r)
{
    int s = wait_kind(WIN_KIND_POPUP);
    ASSERT_GT(s, 0);
    XDrawableRec* w = win_registry[s].window;
    // Rows count from 0. Behind the choices stand two more, the step back and then the break: with
    // three choices these are rows 3 and 4.
    HitRect row = win_registry[s].hit_table[r];
    press_at(w, row);
    Sleep(20);
    release_at(w, row);
}
}   // namespace

TEST_F(Menus, PopUpAnswersEnterDigitsAndTheStepBackAndBreakRows)
{
    {
        User user([] {
            int s = wait_kind(WIN_KIND_POPUP);
            capture(win_registry[s].window, "popup.bmp");
            post_char(win_registry[s].window, '\r');
        });
        // The answer is the digit as a character, '1' and not 1. An answer leaves sys_go_on at 1.
        EXPECT_EQ(menu_popup_choice(3, 1, three), '1');
        EXPECT_EQ(sys_go_on, 1);
    }
    EXPECT_EQ(count_of_kind(WIN_KIND_POPUP), 0);
    {
        // '0' and '4' only beep; '2' answers.
        User user([] {
            XDrawableRec* w = win_registry[wait_kind(WIN_KIND_POPUP)].window;
            post_char(w, '0');
            post_char(w, '4');
            post_char(w, '2');
        });
        EXPECT_EQ(menu_popup_choice(3, 0, three), '2');
    }
    {
        User user([] { click_row(1); });
        EXPECT_EQ(menu_popup_choice(3, 0, three), '2');
        EXPECT_EQ(sys_go_on, 1);
    }
    {
        User user([] { click_row(3); });
        // What is returned for these two rows is not looked at; the flags tell a step back from a
        // break.
        menu_popup_choice(3, 0, three);
        EXPECT_EQ(sys_go_on, 0);
        EXPECT_EQ(inp_back, 1);
        EXPECT_EQ(inp_break, 0);
    }
    // The step back left sys_go_on at 0 and inp_back at 1. Without the reset the next check of
    // sys_go_on would pass whatever the break row did.
    reset();
    {
        User user([] { click_row(4); });
        menu_popup_choice(3, 0, three);
        EXPECT_EQ(sys_go_on, 0);
        EXPECT_EQ(inp_break, 1);
    }
}

// Menu texts reach the screen through the output code page: with a table
// that carries the internal C with caron (0x80) to 'Q', the bar title and
// the pop-up rows are drawn with 'Q' where the text holds 0x80.
static std::vector<std::string> cp_drawn;
// The drawing function in use before. It is a static because a lambda that captures nothing is
// needed as a plain function pointer, so two CodePageDrawing objects must not live at the same
// time.
static void (*cp_forward)(void*, void*, void*, int, int, const char*, int) = nullptr;

// While it lives, the output code page is the given table and every string
// drawn is kept in cp_drawn.
struct CodePageDrawing {
    uint8_t saved_table[256];
    int saved_active;
    explicit CodePageDrawing(uint8_t (*map)(int))
    {
        memcpy(saved_table, cp_output_table, sizeof saved_table);
        saved_active = cp_output_active;
        // Has to be read before the new function is put in: afterwards the lambda would forward to
        // itself without end.
        cp_forward = util_text_screen.draw_string;
        for (int i = 0; i < 256; i++) cp_output_table[i] = map(i);
        cp_output_active = 1;
        cp_drawn.clear();
        util_text_screen.draw_string = [](void* d, void* w, void* gc, int x, int y, const char* t, int n) {
            // The text comes with its length, so exactly n bytes are kept and no closing zero is
            // looked for.
            cp_drawn.emplace_back(t, (size_t)n);
            if (cp_forward) cp_forward(d, w, gc, x, y, t, n);
        };
    }
    // Puts the table, the switch and the drawing function back but leaves cp_drawn filled, so that
    // tests can look through it after the object is gone.
    ~CodePageDrawing()
    {
        util_text_screen.draw_string = cp_forward;
        memcpy(cp_output_table, saved_table, sizeof saved_table);
        cp_output_active = saved_active;
    }
};

TEST_F(Menus, BarTitlesAndPopUpRowsAreDrawnThroughTheOutputCodePage)
{
    {
        CodePageDrawing drawing([](int i) { return (uint8_t)(i == 0x80 ? 'Q' : i); });
        // The string is split after \x80 because a hex escape takes in every hex digit that
        // follows: together with "ar" it would read as \x80a. The row "ep" below is split for the
        // same reason.
        write_file("menu_cp.en", "bar;1\r\n\x80" "ar;-;2;quit\r\n");
        use_menu("menu_cp.en");
        const char* const rows[] = {"Which?", "\x80" "ep", "Second"};
        User user([] { post_char(win_registry[wait_kind(WIN_KIND_POPUP)].window, '\r'); });
        EXPECT_EQ(menu_popup_choice(2, 1, rows), '1');
    }
    // Drawn after the object is gone, so none of its titles get into cp_drawn.
    use_menu(bin_path("\\lang\\menu.en"));
    // Looks for the text anywhere inside a drawn string, so a title drawn together with blanks or
    // other words still counts.
    auto drawn = [](const std::string& t) {
        for (const std::string& d : cp_drawn)
            if (d.find(t) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(drawn("Qar")) << "bar title";
    EXPECT_TRUE(drawn("Qep")) << "pop-up row";
    EXPECT_FALSE(drawn("\x80")) << "untranslated text drawn";
}

TEST_F(Menus, PopUpOfThirtyChoicesDrawsTwentyFourAndItsExtraRowsStillStepBack)
{
    std::vector<std::string> names;
    std::vector<const char*> texts = {"Thirty"};
    for (int i = 0; i < 30; i++) names.push_back("Choice " + std::to_string(i + 1));
    // The pointers are taken once names is complete. A vector that grows may move its strings, and
    // pointers to short texts taken earlier would then lead nowhere.
    for (auto& n : names) texts.push_back(n.c_str());
    int height = 0, rows = 0;
    User user([&] {
        int s = wait_kind(WIN_KIND_POPUP);
        height = win_registry[s].height;
        rows = win_registry[s].hit_count;
        click_row(24);   // the first row behind the kept choices
    });
    menu_popup_choice(30, 0, texts.data());
    // The window is as high as all 30 choices need, although only 24 are kept. For characters 16
    // high that is 30 * 24 + 32 + 22 = 774.
    EXPECT_EQ(height, 30 * (char_height + 8) + 2 * char_height + 22);
    // The 24 kept choices and the two extra rows. Row 24, counted from 0, is therefore the step
    // back.
    EXPECT_EQ(rows, 26);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_back, 1);
}

TEST_F(Menus, PlaybackAnswersAPopUpAndStopsOnAChoiceThatIsNotThere)
{
    int32_t four = 4;
    dlg_macro_source_add(11, &four, 4);
    dlg_macro_source_play();
    // No user is started here: the answer comes from the playback alone, and no pop-up is left
    // open.
    EXPECT_EQ(menu_popup_choice(3, 1, three), '4');   // with a title, 4 is accepted
    EXPECT_EQ(count_of_kind(WIN_KIND_POPUP), 0);

    dlg_macro_source_clear();
    dlg_macro_source_add(11, &four, 4);
    dlg_macro_source_play();
    std::string shown;
    User user([&] {
        // The refused answer first brings up a message box. Enter closes it, and then the pop-up
        // opens for a real answer, with playback switched off.
        XDrawableRec* box = wait_dialogs(1);
        DialogItem* first = dlg_first_item(newest_form());
        if (first && first->kind == DLG_LABEL) shown = ((DlgLabel*)first)->text;
        post_char(box, '\r');
        XDrawableRec* w = win_registry[wait_kind(WIN_KIND_POPUP)].window;
        post_char(w, '3');
    });
    EXPECT_EQ(menu_popup_choice(3, 0, three), '3');
    EXPECT_EQ(mac_playing, 0);
    char expected[200];
    snprintf(expected, sizeof expected, msg_text(MSG(3557)), dlg_mac_file_name());
    // The label is compared with the first 78 characters of the message only, as a long file name
    // may carry the whole text past that.
    EXPECT_EQ(shown, std::string(expected).substr(0, 78));
}

TEST_F(Menus, RecordedPopUpAnswersReplay)
{
    mac_recording = 1;
    User user([] { post_char(win_registry[wait_kind(WIN_KIND_POPUP)].window, '3'); });
    EXPECT_EQ(menu_popup_choice(3, 0, three), '3');
    mac_recording = 0;
    dlg_macro_source_replay();
    // This time nobody types, so the '3' can only come from the recording.
    EXPECT_EQ(menu_popup_choice(3, 0, three), '3');
}

TEST_F(Menus, NgmenuCutsTextsThatWouldPassItsArea)
{
    int numbers[20];
    for (int& n : numbers) n = MSG(3557);   // twenty long texts: more than the area holds
    int rows = 0;
    std::string last;
    User user([&] {
        int s = wait_kind(WIN_KIND_POPUP);
        rows = win_registry[s].hit_count;
        // The pop-up's object starts with two ints, followed by texts in places of MENU_POPUP_TEXT
        // bytes each. This reads the one with index 18. It is copied into a string now because the
        // window closes on the answer.
        last = (const char*)win_registry[s].object + 2 * sizeof(int) + 18 * MENU_POPUP_TEXT;
        post_char(win_registry[s].window, '\r');
    });
    EXPECT_EQ(ngmenu1(19, 1, numbers), '1');
    // Nineteen choices and the two extra rows: a text that is cut still keeps its row.
    EXPECT_EQ(rows, 21);
    EXPECT_LT(last.size(), strlen(msg_text(MSG(3557))));
}

// ------------------------------------------------------------ icon panels

TEST_F(Menus, IconPanelsTakeTheirWidthAndCloseByTheirBoxOrTheirCloseIcon)
{
    load_icon_menu(35);
    const IconPanelDef& p = icon_panels[1];
    menu_icon_panel(2, 1, 0, 0, 0);
    int s = newest_of_kind(WIN_KIND_ICON_PANEL);
    ASSERT_GT(s, 4);
    // Each column takes the icon and 4 pixels, with 4 more for the border: three columns of 35
    // pixel icons give 3 * 39 + 4 = 121.
    EXPECT_EQ(win_registry[s].width, p.columns * (35 + 4) + 4);
    // One rectangle for each group of icons, and the close box as the last.
    EXPECT_EQ(win_registry[s].hit_count, p.group_count + 1);
    capture(win_registry[s].window, "icon_panel.bmp");

    // The close box.
    XDrawableRec* w = win_registry[s].window;
    HitRect box = win_registry[s].hit_table[win_registry[s].hit_count - 1];
    // Atomic because the test's thread sets it while the user's thread reads it.
    std::atomic<bool> taken{false};
    {
        User by_box([&] {
            post_click(w, (box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
            while (count_of_kind(WIN_KIND_ICON_PANEL)) Sleep(1);
            type_until_taken("a", taken);
        });
        EXPECT_EQ(wait_input().key, 'a');
        taken = true;
    }
    EXPECT_EQ(count_of_kind(WIN_KIND_ICON_PANEL), 0);
    wait_input(12);   // a key the user typed twice

    // The last icon runs "***".
    taken = false;
    menu_icon_panel(2, 1, 0, 0, 0);
    s = newest_of_kind(WIN_KIND_ICON_PANEL);
    w = win_registry[s].window;
    // group_count - 1 is the last icon; the close box used above is one rectangle further on.
    HitRect close = win_registry[s].hit_table[p.group_count - 1];
    User by_icon([&] {
        press_at(w, close);
        Sleep(20);
        release_at(w, close);
        while (count_of_kind(WIN_KIND_ICON_PANEL)) Sleep(1);
        type_until_taken("b", taken);
    });
    EXPECT_EQ(wait_input().key, 'b');
    // Ends the user's loop, which would otherwise go on typing.
    taken = true;
    EXPECT_EQ(count_of_kind(WIN_KIND_ICON_PANEL), 0);
}

TEST_F(Menus, AHeldPressOpensTheFlyOutAndTheChosenAlternativeIsWrittenBack)
{
    load_icon_menu(35);
    input_delay3 = 150;
    menu_icon_panel(2, 1, 0, 0, 0);
    int s = newest_of_kind(WIN_KIND_ICON_PANEL);
    XDrawableRec* w = win_registry[s].window;
    // The group of circles: the panel's cell whose current command is "circle".
    int cell = -1;
    // These are the panel's own groups and not a copy, so the choice written back by the fly-out
    // shows up in them further down.
    IconGroup* groups = (IconGroup*)win_registry[s].icon_groups;
    for (int i = 0; i < win_registry[s].icon_count; i++)
        if (groups[i].current == command_number("circle")) cell = i;
    ASSERT_GE(cell, 0);
    HitRect r = win_registry[s].hit_table[cell];
    // Only a press: the button stays down until the user lets it go over a row of the fly-out. A
    // release on the icon itself would be a plain click.
    press_at(w, r);
    User user([&] {
        // A fly-out is registered under the same kind as a hint, so the search for it goes by
        // WIN_KIND_HINT.
        int f = wait_kind(WIN_KIND_HINT);
        ASSERT_GT(f, 0);
        XDrawableRec* fw = win_registry[f].window;
        EXPECT_EQ(win_registry[f].hit_count, groups[cell].count);
        HitRect row = win_registry[f].hit_table[2];
        point_at(fw, row);
        Sleep(60);
        capture(fw, "icon_flyout.bmp");
        release_at(fw, row);
    });
    Input in = wait_input();
    EXPECT_EQ(in.key, 27);
    EXPECT_STREQ(cmd_pending_text, "circle2p");
    EXPECT_EQ(groups[cell].current, command_number("circle2p"));
    EXPECT_EQ(count_of_kind(WIN_KIND_HINT), 0);
    ASSERT_EQ(con_write_imenu(1), 0);
    std::string text = ui_file_text(con_user_path("imenu.en"));
    char line[64];
    // The group's line starts with its count and its current command, so five alternatives with
    // command 12 chosen would give "5;12;". The line break in front ties the match to the start of
    // a line.
    snprintf(line, sizeof line, "\r\n%d;%d;", groups[cell].count, command_number("circle2p"));
    EXPECT_NE(text.find(line), std::string::npos) << text;
}

// The icon panel's caption and the fly-out's rows reach the screen through
// the output code page too: with a table that turns small letters into
// capitals, they are drawn in capitals.
TEST_F(Menus, PanelCaptionsAndFlyOutRowsAreDrawnThroughTheOutputCodePage)
{
    load_icon_menu(35);
    input_delay3 = 150;
    std::vector<std::string> labels;
    {
        CodePageDrawing drawing([](int i) { return (uint8_t)(i >= 'a' && i <= 'z' ? i - 32 : i); });
        menu_icon_panel(2, 1, 0, 0, 0);
        int s = newest_of_kind(WIN_KIND_ICON_PANEL);
        ASSERT_GT(s, 4);
        XDrawableRec* w = win_registry[s].window;
        int cell = -1;
        IconGroup* groups = (IconGroup*)win_registry[s].icon_groups;
        for (int i = 0; i < win_registry[s].icon_count; i++)
            if (groups[i].current == command_number("circle")) cell = i;
        ASSERT_GE(cell, 0);
        // Collects the labels of all the group's alternatives by their command numbers, as each of
        // them should be drawn as a row.
        for (int i = 0; i < groups[cell].count; i++)
            for (int k = 0; k < icon_command_count; k++)
                if (icon_commands[k].number == groups[cell].numbers[i]) labels.push_back(icon_commands[k].label);
        ASSERT_FALSE(labels.empty());
        HitRect r = win_registry[s].hit_table[cell];
        press_at(w, r);
        {
            User user([&] {
                int f = wait_kind(WIN_KIND_HINT);
                ASSERT_GT(f, 0);
                XDrawableRec* fw = win_registry[f].window;
                HitRect row = win_registry[f].hit_table[0];
                point_at(fw, row);
                Sleep(60);
                release_at(fw, row);
            });
            wait_input();
        }
    }
    while (count_of_kind(WIN_KIND_ICON_PANEL)) win_close_window(win_registry[newest_of_kind(WIN_KIND_ICON_PANEL)].window);
    // Letting go on the first row chose its command, which is not wanted here.
    cmd_pending_text[0] = 0;
    // Makes the same change as the table above, 'a' (97) to 'A' (65), and leaves every other byte
    // alone. toupper would follow the locale.
    auto upper = [](std::string t) {
        for (char& c : t)
            if (c >= 'a' && c <= 'z') c = (char)(c - 32);
        return t;
    };
    // Compares whole strings, so each caption or row has to be drawn in one piece and with nothing
    // added.
    auto drawn = [](const std::string& t) {
        for (const std::string& d : cp_drawn)
            if (d == t) return true;
        return false;
    };
    const std::string caption = msg_text(MSG(2837));
    // A caption without small letters would look the same with and without the table, and the two
    // checks below would contradict each other.
    ASSERT_NE(upper(caption), caption);
    EXPECT_TRUE(drawn(upper(caption))) << "panel caption";
    EXPECT_FALSE(drawn(caption)) << "untranslated caption drawn";
    for (const std::string& l : labels) {
        // Such a label reads the same before and after the table, so finding it drawn would prove
        // nothing.
        if (upper(l) == l) continue;
        EXPECT_TRUE(drawn(upper(l))) << "fly-out row " << l;
        EXPECT_FALSE(drawn(l)) << "untranslated row drawn: " << l;
    }
}

TEST_F(Menus, RestingOnAnIconShowsItsHintAndAKeyEndsIt)
{
    load_icon_menu(35);
    win_status_panel(2);
    int s = win_slot_of(status_window);
    ASSERT_GT(win_registry[s].hit_count, 0);
    evt_hint_mode = 2;
    input_slider1 = 50;
    input_slider2 = 5000;
    point_at(status_window, win_registry[s].hit_table[0]);
    Sleep(30);
    std::string label;
    User user([&] {
        int h = wait_kind(WIN_KIND_HINT);
        ASSERT_GT(h, 0);
        capture(win_registry[h].window, "icon_hint.bmp");
        // The text lies behind one pointer and three ints in the hint's object: 8 + 12 = 20 bytes
        // in where pointers take 8.
        label = ((const char*)win_registry[h].object) + sizeof(void*) + 3 * sizeof(int);
        ui_type("q");
    });
    Input in = wait_input();
    // The key that ends the hint is not used up by it but reaches the caller.
    EXPECT_EQ(in.key, 'q');
    EXPECT_EQ(label, "Lines through points");
    EXPECT_EQ(count_of_kind(WIN_KIND_HINT), 0);
    capture(main_window, "status_icons.bmp");
}

TEST_F(Menus, GroupMarksAreTrianglesOfColour34SizedByTheIcons)
{
    int s = win_slot_of(drawing_area_window);
    XDrawableRec* w = win_registry[s].window;
    struct Case {
        int size, n;
    } cases[] = {{19, 4}, {20, 6}, {27, 6}, {28, 7}, {40, 7}};
    uint32_t mark = gc_colour(win_gc_colour34);
    for (const Case& c : cases) {
        // Wipes the last mark, since a larger one would show around a smaller.
        XFillRectangle(x_display, w, win_gc_face, 0, 0, 100, 100);
        icon_size = c.size;
        int rect[4] = {10, 10, 10 + c.size + 3, 10 + c.size + 3};
        win_draw_group_mark(rect, w);
        win_flush();
        Picture p = capture(w);
        // For size 20 the corner x1, y1 is 33, 33 and n is 6. The bottom row then runs from x 25
        // to 30 at y 31, and 28, 28 lies on the slope; 24, 31 and 31, 32 are just outside.
        int x1 = rect[2], y1 = rect[3], n = c.n;
        // Line i runs from (x1 + i - n - 2, y1 - 2) up to the right side.
        EXPECT_EQ(p.at(x1 - n - 2, y1 - 2), mark) << c.size;
        EXPECT_EQ(p.at(x1 - 3, y1 - 2), mark) << c.size;
        EXPECT_EQ(p.at(x1 - n / 2 - 2, y1 - n / 2 - 2), mark) << c.size;
        EXPECT_NE(p.at(x1 - n - 3, y1 - 2), mark) << c.size;
        EXPECT_NE(p.at(x1 - n - 3, y1 - 3), mark) << c.size;
        EXPECT_NE(p.at(x1 - 2, y1 - 1), mark) << c.size;
    }
    icon_size = 35;
}

TEST_F(Menus, RenderedSheetsHoldTheirPicturesInColourAndInOneBit)
{
    for (int coloured : {1, 0}) {
        load_icon_menu(40);
        pal_coloured_icons = coloured;
        // load_icon_menu has already rendered the sheets, but before the colour switch was
        // changed, so they are rendered again.
        win_render_icon_sheets();
        const IconSheet& sheet = icon_sheets[0];
        ASSERT_TRUE(sheet.pixmap);
        // The first icon (a line from lower left to upper right): drawn
        // pixels near its middle, none in the empty corner.
        int drawn = 0, corner = 0;
        // The corner pixel serves as the background, whatever colour the sheet uses for it, so the
        // same count works for coloured and for one-bit sheets.
        uint32_t background = GetPixel(sheet.pixmap->dc, 0, 0);
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 40; x++) {
                bool set = GetPixel(sheet.pixmap->dc, x, y) != background;
                if (set && x > 15 && x < 25 && y > 12 && y < 28) drawn++;
                if (set && x < 8 && y < 8) corner++;
            }
        EXPECT_GT(drawn, 5) << coloured;
        EXPECT_EQ(corner, 0) << coloured;
        // The second icon starts one icon width along the sheet, so the loops above stay within
        // the first.
        EXPECT_EQ(icon_commands[1].pixel_x, 40);
    }
    pal_coloured_icons = 1;
}

TEST_F(Menus, APixmapsContextsAreLeftWhenTheyAreFreed)
{
    // After a picture is drawn into a pixmap and its contexts freed, the 2D
    // output holds the screen's again: restoring the drawing's pen writes
    // into them, not into freed memory.
    PixmapDrawing keep;
    // Keeps the screen's contexts and drawable. The calls go in the order begin, target, release,
    // end: release gives the contexts back, and end closes the whole.
    scr_pixmap_begin(&keep);
    XDrawableRec* pixmap = XCreatePixmap(x_display, main_window, 40, 40, pal_display_depth);
    ASSERT_TRUE(pixmap);
    scr_pixmap_target(pixmap, 40, 40, 0);
    EXPECT_EQ(scr_x_drawable, pixmap);
    EXPECT_NE(scr_x_gcs[SCR_GC_SOLID], keep.gc);
    scr_pixmap_release(&keep);
    EXPECT_EQ(scr_gc, keep.gc);
    EXPECT_EQ(scr_x_gcs[SCR_GC_SOLID], keep.gc);
    EXPECT_EQ(scr_x_gcs[SCR_GC_DASH], keep.dash);
    EXPECT_EQ(scr_x_gcs[SCR_GC_ARC_DASH], keep.dash_arc);
    EXPECT_EQ(scr_x_drawable, keep.screen.cur_drawable);
    scr_pixmap_end(&keep);
    // The pixmap is freed last, when the 2D output no longer points at it.
    XFreePixmap(x_display, pixmap);
    EXPECT_EQ(scr_x_gcs[SCR_GC_SOLID], scr_gc);
}

// ------------------------------------------------------------ previews

namespace {
// Builds a drawing file with nothing but construction lines: a 4 byte number, 35 short values with
// the two line counts at 18 and 19, 35 floats, then the x and the y positions as doubles and zeros
// for the rest. The first position stands at byte 4 + 70 + 140 = 214.
std::string sheet_file(const std::vector<double>& xs, const std::vector<double>& ys)
{
    std::string b;
    auto put = [&](const void* p, size_t n) { b.append((const char*)p, n); };
    int32_t magic = 100146;
    put(&magic, 4);
    int16_t header[35] = {};
    header[18] = (int16_t)xs.size();
    header[19] = (int16_t)ys.size();
    put(header, sizeof header);
    float values[35] = {};
    put(values, sizeof values);
    for (double x : xs) put(&x, 8);
    for (double y : ys) put(&y, 8);
    b.append(304, '\0');
    b.append(18, '\0');
    return b;
}
}   // namespace

TEST_F(Menus, PreviewFramesComeFromTheConstructionLines)
{
    void* context = malloc(drw_slot_record_size);
    // Reading a preview changes the state of the drawing in use, so it is saved here with 0 and
    // put back with 1 at the end.
    drw_slot_save_restore(context, 0, 0);
    view_set_area(199, 99);
    write_file("frame_none.dwb", sheet_file({}, {}));
    EXPECT_EQ(dlg_read_preview("frame_none.dwb", 0), 1);
    EXPECT_DOUBLE_EQ(view_zoom_rect.x0, 0);
    EXPECT_DOUBLE_EQ(view_zoom_rect.y0, 0);
    // Without construction lines the frame falls back to 430 by 307 from the origin.
    EXPECT_DOUBLE_EQ(view_zoom_rect.x1, 430);
    EXPECT_DOUBLE_EQ(view_zoom_rect.y1, 307);

    // The x positions are given in falling order: the frame must take the smallest and the
    // largest, not the first and the last.
    write_file("frame_lines.dwb", sheet_file({90, 10}, {5, 45}));
    EXPECT_EQ(dlg_read_preview("frame_lines.dwb", 0), 1);
    EXPECT_DOUBLE_EQ(view_zoom_rect.x0, 10);
    EXPECT_DOUBLE_EQ(view_zoom_rect.y0, 5);
    EXPECT_DOUBLE_EQ(view_zoom_rect.x1, 90);
    EXPECT_DOUBLE_EQ(view_zoom_rect.y1, 45);
    // The frame is 80 by 40 around 50, 25. The canvas is twice as large around the same centre: 50
    // - 80 = -30 to 130, and 25 - 40 = -15 to 65.
    EXPECT_DOUBLE_EQ(view_canvas.x0, -30);
    EXPECT_DOUBLE_EQ(view_canvas.y0, -15);
    EXPECT_DOUBLE_EQ(view_canvas.x1, 130);
    EXPECT_DOUBLE_EQ(view_canvas.y1, 65);

    // A count beyond the lists' room: nothing past the header is taken.
    std::string bad = sheet_file({10, 90}, {5, 45});
    int16_t too_many = 300;
    // Overwrites the x count in place: 4 bytes of leading number and 18 values of 2 bytes come
    // before it.
    memcpy(&bad[4 + 2 * 18], &too_many, 2);
    write_file("frame_bad.dwb", bad);
    // A frame that no file gives, so that it shows whether the reader touched it. The bad file
    // still counts as read and returns 1; a file that cannot be opened gives 0.
    view_zoom_rect = {1, 2, 3, 4};
    EXPECT_EQ(dlg_read_preview("frame_bad.dwb", 0), 1);
    EXPECT_DOUBLE_EQ(view_zoom_rect.x1, 3);
    EXPECT_EQ(dlg_read_preview("no_such_file.dwb", 0), 0);
    drw_slot_save_restore(context, 1, 0);
    free(context);
}

// ui_icon_bench: every shipped sheet rendered at 40 pixels as a rebuild
// renders them; milliseconds per rebuild (the aim is 20).
TEST_F(Menus, IconBenchRendersEveryShippedSheet)
{
    load_icon_menu(40);
    const int rounds = 10;
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    for (int i = 0; i < rounds; i++) win_render_icon_sheets();
    QueryPerformanceCounter(&b);
    // Ticks to milliseconds, shared out over the rounds: 3000000 ticks at 10000000 a second are
    // 300 ms, or 30 for each of ten. The time is printed and not checked, so a slow machine does
    // not fail the test.
    double ms = (double)(b.QuadPart - a.QuadPart) * 1000.0 / (double)f.QuadPart / rounds;
    printf("ui_icon_bench: %d sheets at 40 pixels, %.2f ms per rebuild\n", icon_sheet_count, ms);
    for (int i = 0; i < icon_sheet_count; i++) EXPECT_TRUE(icon_sheets[i].pixmap) << i;
}

TEST_F(Menus, OpenPanelsAreWrittenToFliconsAndReopenedFromIt)
{
    load_icon_menu(35);
    uint8_t kept = icon_windows_restore;
    icon_windows_restore = 1;
    menu_icon_panel(2, 3, 2, 120, 140);
    // The 16 goes into the flags, which are written as the last field of the panel's line after
    // its index: 2 | 16 gives ";1;18".
    menu_icon_panel(2 | 16, 1, 2, 300, 160);
    ASSERT_EQ(count_of_kind(WIN_KIND_ICON_PANEL), 2);
    con_write_flicons();
    std::string text = ui_file_text(con_user_path("flicons.con"));
    // A line holding just the number of panels.
    EXPECT_NE(text.find("\r\n2\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(";3;2\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(";1;18\r\n"), std::string::npos) << text;
    // Closes both panels, so that those counted below can only have come from the file.
    for (int i = win_registry_count - 1; i > 4; i--) win_close_window(win_registry[i].window);
    con_read_flicons();
    EXPECT_EQ(count_of_kind(WIN_KIND_ICON_PANEL), 2);
    int s = newest_of_kind(WIN_KIND_ICON_PANEL);
    // The panel opened last is again the newest, so the order is kept through the file.
    EXPECT_EQ(win_registry[s].panel_index, 1);
    EXPECT_EQ(win_registry[s].panel_flags & 1, 1);   // no caption row
    // The file is gone once it has been read.
    EXPECT_EQ(GetFileAttributesA(con_user_path("flicons.con")), INVALID_FILE_ATTRIBUTES);
    icon_windows_restore = kept;
}

// ------------------------------------------------------------ status panel

// The line-type sample beside the colour box: the current line type, drawn
// by the native dashes or by the software ones, two pixels heavy with a
// screen font taller than 16 pixels.
TEST_F(Menus, TheLineTypeSampleShowsTheCurrentTypeHeavierForTallFonts)
{
    const int kept_height = char_height, kept_ascent = char_ascent, kept_native = scr_native_dash;
    const int32_t kept_type = drw_header[DRW_HDR_LINETYPE];
    struct Case {
        int native, height, type;
        bool dashed, heavy;
    } cases[] = {
        {1, 14, 1, false, false}, {1, 14, 2, true, false}, {0, 14, 2, true, false},
        {1, 20, 1, false, true},  {0, 20, 2, true, true},  {0, 20, 3, true, true},
    };
    for (const Case& c : cases) {
        scr_native_dash = c.native;
        char_height = c.height;
        char_ascent = c.height * 3 / 4;
        drw_header[DRW_HDR_LINETYPE] = c.type;
        win_status_panel(2);
        win_flush();
        Picture p = capture(status_window);
        // Rows of the colour box beside the sample, from the font's height and ascent. For height
        // 14 the ascent is 10, so top is 28 - 10 + 3 = 21, bottom 42 - 10 + 1 = 33, and the line
        // is looked for at y 27.
        const int h = char_height, a = char_ascent, top = 2 * h - a + 3, bottom = 3 * h - a + 1;
        const int my = (top + bottom) / 2, sx = 3 * char_width + 7, ex = panel_width - char_width;
        const uint32_t ink = p.at(char_width, top);   // the colour box's frame: the panel text colour
        int on = 0, beside = 0;
        for (int x = sx + 1; x < ex - 1; x++) {
            on += p.at(x, my) == ink;
            // Counts a column when the pixel above or below the middle is inked. A line two pixels
            // heavy fills one of the two, and it does not matter which.
            beside += p.at(x, my - 1) == ink || p.at(x, my + 1) == ink;
        }
        // The number of columns the loop looks at, from sx + 1 to ex - 2.
        const int n = ex - sx - 2;
        std::string what = "native " + std::to_string(c.native) + " height " + std::to_string(c.height) + " type " +
                           std::to_string(c.type);
        if (c.dashed) {
            EXPECT_GT(on, n / 5) << what;
            EXPECT_LT(on, n - 3) << what;   // gaps along it
        } else {
            EXPECT_EQ(on, n) << what;
        }
        if (c.heavy) EXPECT_GT(beside, on * 3 / 4) << what;
        else EXPECT_EQ(beside, 0) << what;
    }
    scr_native_dash = kept_native;
    char_height = kept_height;
    char_ascent = kept_ascent;
    drw_header[DRW_HDR_LINETYPE] = kept_type;
    // The panel still shows the last case, so it is drawn again with the values put back.
    win_status_panel(2);
}
