// Windows, the window procedure and the event ring, driven with real
// Windows messages posted to the layer's windows.
#include "ui/xlayer/tests/x_fixture.h"

#include <gtest/gtest.h>
#include <cstring>

// Posts real window messages and checks the event records that come out of the ring. Each test
// starts with one mapped window and an empty ring, since SetUp drains the messages that mapping
// produces. From there a test lets XNextEvent or dispatch_all run the window procedure, then reads
// the words of the resulting events. Other tests fill the ring directly through win_event_put,
// which gives them exact control over order and fill level. The ring's head and tail are globals
// that outlive a test, so both SetUp and TearDown end with a reset.
class WindowTest : public XLayerTest {
protected:
    // The window under test. A test that destroys it must set this to null, or TearDown would
    // destroy it a second time.
    XDrawableRec* win = nullptr;

    void SetUp() override
    {
        XLayerTest::SetUp();
        win = make_window(nullptr, 0);
        // Selected before the window is mapped. Tests that need other events replace this mask as
        // a whole, because a later XSelectInput does not add to it.
        XSelectInput(dpy, win, X_KEY_PRESS_MASK | X_KEY_RELEASE_MASK | X_BUTTON_PRESS_MASK |
                                   X_BUTTON_RELEASE_MASK | X_EXPOSURE_MASK | X_STRUCTURE_NOTIFY_MASK);
        XMapWindow(dpy, win);
        drain();
    }
    void TearDown() override
    {
        if (win) XDestroyWindow(dpy, win);
        // Drained after the destruction, so that the messages and events it causes do not show up
        // in the next test.
        drain();
    }
    // The outer size is fixed at 120 x 80. With a parent, flags 0 gives a child window and flags 1
    // a popup owned by the parent.
    XDrawableRec* make_window(XDrawableRec* parent, int flags, int x = 20, int y = 20)
    {
        XWindowAttrRec a = {T_BLACK};
        return XCreateWindow(dpy, parent, x, y, 120, 80, 0, 0, X_INPUT_OUTPUT, nullptr, flags, &a);
    }
    // Handles every pending message and empties the ring.
    void drain()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        // The reset has to follow the loop, because dispatching is what puts events into the ring.
        win_event_queue_reset();
    }
    // Handles every pending message, keeping the events.
    static void dispatch_all()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    // Adding the ring size before the modulo keeps the count positive once the tail has wrapped:
    // in a ring of 100, head 98 and tail 2 give (2 - 98 + 100) % 100 = 4.
    static int queued() { return (x_event_tail - x_event_head + X_EVENT_RING_SIZE) % X_EVENT_RING_SIZE; }
    // The tag in word 2 tells events of the same type apart, so a test can check which one was
    // taken. The other words stay 0.
    static XEventRec typed(int type, int tag)
    {
        XEventRec e = {};
        e.word[0] = type;
        e.word[2] = tag;
        return e;
    }
    // Posting only queues the message: nothing reaches the ring until a message loop runs. A
    // failed ASSERT_TRUE leaves just this helper, not the test that called it.
    void post(unsigned msg, WPARAM wp, LPARAM lp) { ASSERT_TRUE(PostMessageA(win->hwnd, msg, wp, lp)); }
};

TEST_F(WindowTest, ButtonEventsCarryStateButtonWindowAndPosition)
{
    post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(17, 29));
    post(WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
    XEventRec e;
    // There is no dispatch before this call: XNextEvent has to run the posted messages itself to
    // get an event.
    XNextEvent(dpy, &e);
    EXPECT_EQ(e.word[0], X_BUTTON_PRESS);
    EXPECT_EQ(e.word[2], 1);
    EXPECT_EQ((XDrawableRec*)e.word[3], win);
    EXPECT_EQ(e.word[4], 17);
    EXPECT_EQ(e.word[5], 29);
    XNextEvent(dpy, &e);
    EXPECT_EQ(e.word[0], X_BUTTON_RELEASE);
    // Buttons are numbered as in X, 1 for left and 3 for right, with 2 left for the middle one.
    EXPECT_EQ(e.word[2], 3);
    EXPECT_EQ(e.word[4], 3);
    EXPECT_EQ(e.word[5], 4);

    XSelectInput(dpy, win, X_EXPOSURE_MASK);      // clicks are no longer asked for
    post(WM_MBUTTONDOWN, 0, 0);
    dispatch_all();
    EXPECT_EQ(queued(), 0);
}

TEST_F(WindowTest, AFullRingDropsTheNextClick)
{
    // The tags 0 to 98 record the order of arrival for the check at the end.
    for (int i = 0; i < 99; ++i) {
        XEventRec e = typed(X_EXPOSE, i);
        ASSERT_EQ(win_event_put(&e), 1) << i;
    }
    XEventRec extra = typed(X_EXPOSE, 99);
    EXPECT_EQ(win_event_put(&extra), 0);
    post(WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
    dispatch_all();
    EXPECT_EQ(queued(), 99);
    XEventRec e;
    // A search by type looks past the oldest event, so a result of 0 shows that the click is
    // nowhere in the ring.
    EXPECT_EQ(XCheckTypedEvent(dpy, X_BUTTON_PRESS, &e), 0);
    // All 99 events come out with their own tags in order, so the refused put and the dropped
    // click overwrote nothing.
    for (int i = 0; i < 99; ++i) {
        ASSERT_EQ(win_event_take(&e), 1);
        EXPECT_EQ(e.word[2], i);
    }
}

TEST_F(WindowTest, TypedSearchTakesTheFirstOfItsTypeAndKeepsTheOrder)
{
    // Put the ring's start near its end so that the search wraps around.
    x_event_head = x_event_tail = 98;
    // The tags become 10, 11, 12 and 13 in order of arrival; the two Expose events carry 11 and
    // 13.
    const int types[] = {X_KEY_PRESS, X_EXPOSE, X_BUTTON_PRESS, X_EXPOSE};
    for (int i = 0; i < 4; ++i) {
        XEventRec e = typed(types[i], 10 + i);
        win_event_put(&e);
    }
    XEventRec e;
    // Tag 11 is taken from the middle of the queue. The gap has to close across the wrap, leaving
    // 10, 12 and 13 in their old order.
    ASSERT_EQ(XCheckTypedEvent(dpy, X_EXPOSE, &e), 1);
    EXPECT_EQ(e.word[2], 11);
    const int left[][2] = {{X_KEY_PRESS, 10}, {X_BUTTON_PRESS, 12}, {X_EXPOSE, 13}};
    EXPECT_EQ(queued(), 3);
    for (const auto& l : left) {
        ASSERT_EQ(win_event_take(&e), 1);
        EXPECT_EQ(e.word[0], l[0]);
        EXPECT_EQ(e.word[2], l[1]);
    }
    EXPECT_EQ(win_event_take(&e), 0);

    testing::internal::CaptureStderr();
    e = typed(X_EXPOSE, 1);
    win_event_put(&e);
    // A type the search does not accept gives 0 and a message, and the event already in the ring
    // stays there.
    EXPECT_EQ(XCheckTypedEvent(dpy, 6, &e), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "- Invalid event. (XCheckTypedEvent[1])\n");
    EXPECT_EQ(queued(), 1);
}

TEST_F(WindowTest, MaskCheckLooksAtTheOldestEventOnly)
{
    XEventRec ex = typed(X_EXPOSE, 1), bp = typed(X_BUTTON_PRESS, 2);
    win_event_put(&ex);
    win_event_put(&bp);
    XEventRec e;
    // A matching click is waiting, but it is second in line behind the Expose, so the call returns
    // 0 and removes nothing.
    EXPECT_EQ(XCheckMaskEvent(dpy, X_BUTTON_PRESS_MASK, &e), 0);
    EXPECT_EQ(queued(), 2);
    EXPECT_EQ(XCheckMaskEvent(dpy, X_EXPOSURE_MASK | X_BUTTON_PRESS_MASK, &e), 1);
    EXPECT_EQ(e.word[0], X_EXPOSE);
    EXPECT_EQ(XCheckMaskEvent(dpy, X_BUTTON_PRESS_MASK, &e), 1);
    EXPECT_EQ(e.word[2], 2);
    // A mask of -1 has every bit set, so the 0 can only come from the empty ring.
    EXPECT_EQ(XCheckMaskEvent(dpy, -1, &e), 0);
}

TEST_F(WindowTest, KeysArriveAsKeySymbolsOrCharacters)
{
    // Builds the lParam a keyboard driver would send: repeat count 1 in the low word, the scan
    // code from bit 16 up, and for a release bits 30 and 31, which say that the key was down and
    // is now going up.
    auto key_lparam = [](UINT vk, bool up) {
        LPARAM lp = 1 | (LPARAM)MapVirtualKeyA(vk, 0) << 16;
        if (up) lp |= (LPARAM)3 << 30;
        return lp;
    };
    post(WM_KEYUP, VK_F5, key_lparam(VK_F5, true));
    post(WM_KEYUP, 'A', key_lparam('A', true));
    post(WM_KEYDOWN, VK_DELETE, key_lparam(VK_DELETE, false));
    // This message gives no event by itself. TranslateMessage turns it into a WM_CHAR, and that is
    // where the lower-case 'a' comes from.
    post(WM_KEYDOWN, 'A', key_lparam('A', false));
    XEventRec e;
    XNextEvent(dpy, &e);
    EXPECT_EQ(e.word[0], X_KEY_RELEASE);
    // Function keys are numbered consecutively from F1 at 0xFFBE, so F5 is 0xFFBE + 4 = 0xFFC2.
    EXPECT_EQ(e.word[5], 0xFFC2);
    EXPECT_EQ(e.word[4], 0);
    EXPECT_EQ((XDrawableRec*)e.word[1], win);
    XNextEvent(dpy, &e);
    EXPECT_EQ(e.word[0], X_KEY_RELEASE);
    // The release of a letter is reported, but without a symbol; only its press carries a
    // character.
    EXPECT_EQ(e.word[5], 0);
    XNextEvent(dpy, &e);
    EXPECT_EQ(e.word[0], X_KEY_PRESS);
    EXPECT_EQ(e.word[5], X_KEY_DELETE);
    XNextEvent(dpy, &e);
    EXPECT_EQ(e.word[0], X_KEY_PRESS);
    EXPECT_EQ(e.word[5], 'a');
    dispatch_all();
    EXPECT_EQ(queued(), 0);                        // the key-down of 'a' queued nothing itself

    const struct { UINT vk; int sym; } table[] = {
        {VK_SHIFT, 0xFFE1}, {VK_CONTROL, 0xFFE3}, {VK_PRIOR, 0xFF55}, {VK_NEXT, 0xFF56},
        {VK_END, 0xFF57}, {VK_HOME, 0xFF50}, {VK_LEFT, 0xFF51}, {VK_UP, 0xFF52},
        {VK_RIGHT, 0xFF53}, {VK_DOWN, 0xFF54}, {VK_INSERT, 0xFF63}, {VK_F1, 0xFFBE},
        {VK_F12, 0xFFC9},
    };
    for (const auto& k : table) {
        // Calls the translation directly, without queue or ring. A result of 1 means that an event
        // was written to e.
        ASSERT_EQ(win_translate_message(win->hwnd, WM_KEYUP, k.vk, 0, &e), 1);
        EXPECT_EQ(e.word[5], k.sym) << k.vk;
    }
}

TEST_F(WindowTest, PointerMovesGiveOneEnterPerWindowChange)
{
    // This child is not mapped. Posted messages reach a hidden window too, so the moves need no
    // real pointer.
    XDrawableRec* other = make_window(win, 0, 5, 5);
    XSelectInput(dpy, win, X_ENTER_WINDOW_MASK);
    XSelectInput(dpy, other, X_ENTER_WINDOW_MASK);
    drain();
    auto move = [](XDrawableRec* w, int x) { PostMessageA(w->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, 2)); };
    move(win, 1);
    move(win, 2);
    move(win, 3);
    dispatch_all();
    // May be 0 or 1: the layer may already count the pointer as being in win from earlier. The
    // later check therefore uses the difference.
    int first = queued();
    move(other, 1);
    move(other, 2);
    move(win, 4);
    dispatch_all();
    // The moves go to other, other and win, which makes two changes of window and so two events.
    EXPECT_EQ(queued() - first, 2);
    EXPECT_LE(first, 1);
    XEventRec e;
    while (win_event_take(&e)) EXPECT_EQ(e.word[0], X_ENTER_NOTIFY);
    XDestroyWindow(dpy, other);
}

TEST_F(WindowTest, PaintsBecomeExposeEventsOnlyWhenAskedFor)
{
    // Any non-zero value will do; the test only watches it being cleared.
    win->cached_gc_id = 77;
    RECT r = {10, 5, 30, 25};
    InvalidateRect(win->hwnd, &r, TRUE);
    dispatch_all();
    XEventRec e;
    ASSERT_EQ(XCheckTypedEvent(dpy, X_EXPOSE, &e), 1);
    EXPECT_EQ((XDrawableRec*)e.word[1], win);
    EXPECT_EQ(e.word[2], 10);
    EXPECT_EQ(e.word[3], 5);
    // Words 4 and 5 carry a size, not the far corner: 30 - 10 = 20 and 25 - 5 = 20.
    EXPECT_EQ(e.word[4], 20);
    EXPECT_EQ(e.word[5], 20);
    EXPECT_EQ(win->cached_gc_id, 0);

    // Without the Exposure bit the paint is validated and nothing queued.
    XSelectInput(dpy, win, 0);
    InvalidateRect(win->hwnd, &r, TRUE);
    // This loop ends only if the paint handler validates the window, since Windows keeps producing
    // WM_PAINT as long as an update region is left.
    dispatch_all();
    EXPECT_EQ(queued(), 0);
    RECT u;
    EXPECT_FALSE(GetUpdateRect(win->hwnd, &u, FALSE));

    // An empty update rectangle queues nothing but forgets the prepared GC.
    XSelectInput(dpy, win, X_EXPOSURE_MASK);
    win->cached_gc_id = 77;
    EXPECT_EQ(win_translate_message(win->hwnd, WM_PAINT, 0, 0, &e), 0);
    EXPECT_EQ(win->cached_gc_id, 0);
}

TEST_F(WindowTest, CloseRequestsAndDestructionReachTheRing)
{
    post(WM_CLOSE, 0, 0);
    XEventRec e;
    XNextEvent(dpy, &e);
    EXPECT_EQ(e.word[0], X_CLIENT_MESSAGE);
    EXPECT_EQ((XDrawableRec*)e.word[1], win);
    EXPECT_EQ(e.word[2], 32);
    EXPECT_EQ(e.word[3], 1);
    EXPECT_TRUE(IsWindow(win->hwnd));              // a close request destroys nothing

    // Kept as an address to compare with the event; it is not dereferenced after the destruction.
    XDrawableRec* gone = win;
    HWND hwnd = win->hwnd;
    XDestroyWindow(dpy, win);
    win = nullptr;
    EXPECT_FALSE(IsWindow(hwnd));
    bool destroyed = false;
    while (win_event_take(&e))
        if (e.word[0] == X_DESTROY_NOTIFY) destroyed = (XDrawableRec*)e.word[1] == gone;
    EXPECT_TRUE(destroyed);
}

TEST_F(WindowTest, HidingAHiddenWindowChangesNothing)
{
    testing::internal::CaptureStderr();
    XUnMapWindow(dpy, win);
    EXPECT_FALSE(IsWindowVisible(win->hwnd));
    XUnMapWindow(dpy, win);
    EXPECT_FALSE(IsWindowVisible(win->hwnd));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    XMapWindow(dpy, win);
    EXPECT_TRUE(IsWindowVisible(win->hwnd));
}

TEST_F(WindowTest, StandardPropertiesSetTitleAndSizes)
{
    XSizeHintsRec h = {};
    h.flags = X_P_POSITION | X_P_SIZE | X_P_MIN_SIZE;
    h.x = 40;
    h.y = 30;
    h.width = 200;
    h.height = 150;
    h.min_width = 100;
    h.min_height = 60;
    XSetStandardProperties(dpy, win, "Drawing", nullptr, nullptr, nullptr, 0, &h);
    char title[64] = {};
    GetWindowTextA(win->hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Drawing");
    // The new position and size reach the layer through window messages, which have to run before
    // the geometry and the configure event are checked.
    dispatch_all();
    XDrawableRec* root;
    int x, y, w, ht, border, depth;
    XGetGeometry(dpy, win, &root, &x, &y, &w, &ht, &border, &depth);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(ht, 150);
    EXPECT_GT(win->min_width, 100);               // the outer size of a 100 x 60 client
    EXPECT_GT(win->min_height, 60);
    // The hints did not set the maximum-size flag, so the limit stays at 0.
    EXPECT_EQ(win->max_width, 0);

    bool configured = false;
    XEventRec e;
    // Events of other sizes are passed over, since moving and resizing may report steps in
    // between.
    while (win_event_take(&e))
        if (e.word[0] == X_CONFIGURE_NOTIFY && e.word[4] == 200 && e.word[5] == 150)
            configured = e.word[2] == 40 && e.word[3] == 30;
    EXPECT_TRUE(configured);

    MINMAXINFO mm = {};
    SendMessageA(win->hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mm);
    EXPECT_EQ(mm.ptMinTrackSize.x, win->min_width);

    NTSetWname(win, "Other");
    GetWindowTextA(win->hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Other");
}

TEST_F(WindowTest, ChildAndPopupWindowsAndPointerQueries)
{
    XDrawableRec* child = make_window(win, 0, 7, 9);
    XDrawableRec* popup = make_window(win, 1, 7, 9);
    EXPECT_EQ(GetParent(child->hwnd), win->hwnd);
    EXPECT_EQ(GetWindow(popup->hwnd, GW_OWNER), win->hwnd);
    EXPECT_TRUE(GetWindowLongPtrA(popup->hwnd, GWL_STYLE) & WS_POPUP);
    EXPECT_STRNE(child->class_name, popup->class_name);
    RECT pr;
    GetWindowRect(popup->hwnd, &pr);
    POINT origin = {7, 9};
    ClientToScreen(win->hwnd, &origin);
    EXPECT_EQ(pr.left, origin.x);                 // a popup's position is in its parent's client area
    EXPECT_EQ(pr.top, origin.y);

    // Only the child is shown. The popup has the same position and size and would cover it if it
    // were mapped.
    XMapWindow(dpy, child);
    POINT c = {20, 20};
    ClientToScreen(child->hwnd, &c);
    SetCursorPos(c.x, c.y);
    XDrawableRec *root, *under;
    int rx, ry, wx, wy;
    unsigned mask;
    EXPECT_EQ(XQueryPointer(dpy, win, &root, &under, &rx, &ry, &wx, &wy, &mask), 1);
    POINT now;
    GetCursorPos(&now);
    // Other programs' windows on the display may lie over the child; the
    // window under the pointer is checked only where the child is on top.
    if (now.x == c.x && now.y == c.y && WindowFromPoint(now) == child->hwnd) {
        EXPECT_EQ(under, child);
        POINT in_win = now;
        ScreenToClient(win->hwnd, &in_win);
        EXPECT_EQ(wx, in_win.x);
        EXPECT_EQ(wy, in_win.y);
    }
    // Without a window the position is given relative to the root, so both pairs of coordinates
    // agree.
    EXPECT_EQ(XQueryPointer(dpy, nullptr, &root, &under, &rx, &ry, &wx, &wy, &mask), 1);
    EXPECT_EQ(wx, rx);
    XDestroyWindow(dpy, popup);
    XDestroyWindow(dpy, child);
}

TEST_F(WindowTest, TheSessionEndIsRefusedAfterTheQuitCommandReturns)
{
    // Static, so that the lambda can count without a capture. The separate assignment resets it
    // when the test is repeated in one process.
    static int asked;
    asked = 0;
    win_session_end_hook = [] { ++asked; };
    EXPECT_EQ(SendMessageA(win->hwnd, WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_EQ(asked, 1);
    // The hook is global and would otherwise stay in force for later tests.
    win_session_end_hook = nullptr;
}

TEST_F(WindowTest, DrawingOnAWindowGoesToItsOwnDc)
{
    XColormapRec* c = XCreateColormap(dpy, nullptr, nullptr, 0);
    // The copy has to come before XSetWindowColormap, which builds the palette and the background
    // brush from the cells as they are then.
    std::memcpy(c->cells, cmap->cells, sizeof c->cells);
    XSetWindowColormap(dpy, win, c);
    // Runs the repaint that the new colormap asked for, so that its background erase cannot wipe
    // out the line drawn next.
    dispatch_all();
    XGcRec* gc = XCreateGC(dpy, win, 0, nullptr);
    XSetForeground(dpy, gc, T_GREEN);
    XDrawLine(dpy, win, gc, 0, 2, 10, 2);
    // Pixel (10, 2) is the line's end point, which GDI's own Polyline leaves out; it is green only
    // if the layer adds it.
    EXPECT_EQ(GetPixel(win->dc, 10, 2) & 0xFFFFFF, t_rgb(0, 255, 0));
    XClearWindow(dpy, win);
    EXPECT_EQ(GetPixel(win->dc, 10, 2) & 0xFFFFFF, 0u);   // background pixel 0: black
    XFreeGC(dpy, gc);
    // The window goes first because it still points to the colormap and its background brush was
    // made from it.
    XDestroyWindow(dpy, win);
    win = nullptr;
    XFreeColormap(dpy, c);
}
