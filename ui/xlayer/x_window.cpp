// Windows, the one window procedure, and the event ring the program reads
// its input from.
#include "ui/xlayer/xlayer.h"
#include "core/con_reader.h"
#include "core/sys_start.h"

#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

XEventRec x_event_ring[X_EVENT_RING_SIZE];
int x_event_head;
int x_event_tail;
void (*win_session_end_hook)();

// A typed character of the Cyrillic block, its Unicode code point in wParam.
enum { WM_WIDE_CHAR = WM_APP + 0x3f01 };

static XDrawableRec* last_move_window;   // the window of the last pointer move
static bool app_window_made;             // the first parentless window exists

static XDrawableRec* record_of(HWND hwnd)
{
    return hwnd ? (XDrawableRec*)GetWindowLongPtrA(hwnd, GWLP_USERDATA) : nullptr;
}

// A window of this layer, as opposed to one of the system's or a control's.
static XDrawableRec* layer_record_of(HWND hwnd)
{
    if (!hwnd || (WNDPROC)GetWindowLongPtrA(hwnd, GWLP_WNDPROC) != (WNDPROC)win_window_proc)
        return nullptr;
    return record_of(hwnd);
}

// A window owns the framed windows made transient for it: they stay above
// it, and a click on it (or on a sub-window of it) brings the newest of them
// forward with the activation, so that a modal window is never hidden
// behind the window it blocks, with or without a window manager.
static uint32_t window_serial;

struct OwnedSearch {
    HWND owner;
    bool popups;        // the owner's pop-ups (pull-downs, choice windows), else its framed windows
    HWND found[64];
    int count;
};

static int __stdcall find_owned(HWND h, intptr_t data)
{
    OwnedSearch* s = (OwnedSearch*)data;
    XDrawableRec* w = layer_record_of(h);
    if (!w || ((w->attr_flags & 1) != 0) != s->popups || GetWindow(h, GW_OWNER) != s->owner || !IsWindowVisible(h))
        return TRUE;
    if (s->count < 64) s->found[s->count++] = h;
    return TRUE;
}

// The visible windows of the kind that owner owns, oldest first.
static int owned_windows(HWND owner, bool popups, HWND* out)
{
    OwnedSearch s = {owner, popups, {}, 0};
    EnumThreadWindows(GetCurrentThreadId(), (WNDENUMPROC)find_owned, (LPARAM)&s);
    for (int i = 1; i < s.count; i++)
        for (int j = i; j > 0 && record_of(s.found[j])->serial < record_of(s.found[j - 1])->serial; j--) {
            HWND t = s.found[j];
            s.found[j] = s.found[j - 1];
            s.found[j - 1] = t;
        }
    for (int i = 0; i < s.count; i++) out[i] = s.found[i];
    return s.count;
}

static void to_top(HWND h)
{
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The chain of framed windows owned above hwnd (each the newest of its
// owner's) brought to the top, with the pop-ups of every window of the chain
// above that, and the newest framed one active; false when hwnd owns none.
static bool raise_owned(HWND hwnd)
{
    static bool raising;
    if (raising) return false;
    HWND chain[16], list[64];
    int length = 0;
    for (HWND h = hwnd; length < 16;) {
        int n = owned_windows(h, false, list);
        if (n == 0) break;
        h = chain[length++] = list[n - 1];
    }
    if (length == 0) return false;
    raising = true;
    for (int i = 0; i < length; i++) to_top(chain[i]);
    for (int i = -1; i < length; i++) {
        int n = owned_windows(i < 0 ? hwnd : chain[i], true, list);
        for (int k = 0; k < n; k++) to_top(list[k]);
    }
    if (GetActiveWindow() != chain[length - 1]) SetActiveWindow(chain[length - 1]);
    raising = false;
    return true;
}

static void activate_owner(const XDrawableRec* w)
{
    HWND owner = GetWindow(w->hwnd, GW_OWNER);
    if (owner) SetActiveWindow(owner);
}

// ------------------------------------------------------------ windows

// The styles of a parentless window: 0 the application window, 1 a framed
// tool window (dialogs, icon panels).
static void frame_styles(int kind, DWORD* style, DWORD* ex_style)
{
    if (kind == 0) {
        *style = WS_OVERLAPPEDWINDOW;
        *ex_style = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
    } else {
        *style = WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX;
        *ex_style = WS_EX_TOOLWINDOW;
    }
}

void NTFrameExtent(int kind, int* left, int* top, int* right, int* bottom)
{
    DWORD style, ex_style;
    frame_styles(kind, &style, &ex_style);
    RECT r = {0, 0, 0, 0};
    if (!AdjustWindowRectEx(&r, style, FALSE, ex_style)) r = {};
    *left = -r.left;
    *top = -r.top;
    *right = r.right;
    *bottom = r.bottom;
}

XDrawableRec* XCreateWindow(XDisplayRec*, XDrawableRec* parent, int x, int y, int width,
                            int height, int, int, int window_class, void*, int flags,
                            const XWindowAttrRec* attributes)
{
    if (window_class != X_INPUT_OUTPUT) x_fatal("Invalid class of window. (XCreateWindow[5]).\n", 0);
    XDrawableRec* w = (XDrawableRec*)calloc(1, sizeof(XDrawableRec));
    if (!w) x_fatal("Out of memory. (XCreateWindow[3]).\n", 0);
    w->background = attributes ? attributes->background_pixel : 0;
    w->attr_flags = flags;
    w->serial = ++window_serial;

    DWORD style, ex_style = 0;
    HWND owner = nullptr;
    if (parent && (flags & 1)) {
        POINT p = {x, y};
        ClientToScreen(parent->hwnd, &p);
        x = p.x;
        y = p.y;
        style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        owner = parent->hwnd;
    } else if (parent) {
        style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        owner = parent->hwnd;
    } else {
        frame_styles(app_window_made ? 1 : 0, &style, &ex_style);
        app_window_made = true;
    }

    // The record's address makes the class name unique among live windows.
    snprintf(w->class_name, sizeof w->class_name, "Quorlin_%llu", (unsigned long long)(uintptr_t)w);
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = (WNDPROC)win_window_proc;
    wc.hInstance = win_instance;
    wc.hIcon = LoadIconA(win_instance, MAKEINTRESOURCEA(102));
    wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_MENU + 1);
    wc.lpszClassName = w->class_name;
    if (!RegisterClassA(&wc)) x_fatal("Canot register window. (XCreateWindow[5]).\n", 1);

    RECT r = {x, y, x + width, y + height};
    if (!AdjustWindowRectEx(&r, style, FALSE, ex_style))
        x_fatal("Canot adjust window. (XCreateWindow[8]).\n", 1);
    w->hwnd = CreateWindowExA(ex_style, w->class_name, "Quorlin (R) for Windows", style, r.left,
                              r.top, r.right - r.left, r.bottom - r.top, owner, nullptr,
                              win_instance, nullptr);
    if (!w->hwnd) x_fatal("Canot create window. (XCreateWindow[1]).\n", 1);
    SetWindowLongPtrA(w->hwnd, GWLP_USERDATA, (LONG_PTR)w);
    w->dc = GetDC(w->hwnd);
    if (!w->dc) x_fatal("Canot get DC. (XCreateWindow[8]).\n", 0);
    w->palette_device = (GetDeviceCaps(w->dc, RASTERCAPS) & RC_PALETTE) != 0;
    return w;
}

void XDestroyWindow(XDisplayRec*, XDrawableRec* window)
{
    if (!window) return;
    // Hidden first, so that the owner the activation goes back to does not
    // bring this window forward again.
    if (window->hwnd && !window->is_pixmap) ShowWindow(window->hwnd, SW_HIDE);
    activate_owner(window);
    if (last_move_window == window) last_move_window = nullptr;
    // The pens and brushes the GC cache left in the window's own DC.
    HGDIOBJ pen = SelectObject(window->dc, GetStockObject(BLACK_PEN));
    HGDIOBJ brush = SelectObject(window->dc, GetStockObject(WHITE_BRUSH));
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
    if (!ReleaseDC(window->hwnd, window->dc)) x_fatal("Canot release DC. (XDestroyWindow[5])\n", 0);
    HBRUSH background = (HBRUSH)GetClassLongPtrA(window->hwnd, GCLP_HBRBACKGROUND);
    if (!DestroyWindow(window->hwnd)) {
        char line[96];
        snprintf(line, sizeof line, "-- Canot destroy window(%llu). (XDestroyWindow[3])\n",
                 (unsigned long long)(uintptr_t)window);
        x_fatal(line, 1);
    }
    if (!UnregisterClassA(window->class_name, win_instance))
        x_fatal("-- Canot unregister window. (XDestroyWindow[4])\n", 1);
    // A colormap's background brush belongs to the class; system colours do not.
    if ((uintptr_t)background > COLOR_MENUBAR + 1) DeleteObject(background);
    free(window);
}

void XMapWindow(XDisplayRec*, XDrawableRec* window)
{
    if (window->is_pixmap) x_fatal("This is not window. (XMapWindow[2]).\n", 0);
    if (window->attr_flags & 1) {
        activate_owner(window);
        ShowWindow(window->hwnd, SW_SHOWNA);
    } else {
        ShowWindow(window->hwnd, SW_SHOW);
    }
    if (!UpdateWindow(window->hwnd)) fputs("-- Canot map window (XMapWindow[5])\n", stderr);
}

void XUnMapWindow(XDisplayRec*, XDrawableRec* window)
{
    if (window->is_pixmap) x_fatal("This is not window. (XUnMapWindow[2]).\n", 0);
    // Hiding a hidden window is part of normal use (dialogs hide their
    // windows again on close) and changes nothing.  Hidden before the owner
    // takes the activation, which would bring it forward again.
    ShowWindow(window->hwnd, SW_HIDE);
    activate_owner(window);
}

// Outer size of a client area of width x height in a window of that style.
static void outer_size(DWORD style, DWORD ex_style, int width, int height, const char* fault,
                       int* outer_width, int* outer_height)
{
    RECT r = {0, 0, width, height};
    if (!AdjustWindowRectEx(&r, style, FALSE, ex_style)) x_fatal(fault, 1);
    *outer_width = r.right - r.left;
    *outer_height = r.bottom - r.top;
}

void XSetStandardProperties(XDisplayRec*, XDrawableRec* window, const char* name, const char*,
                            XDrawableRec*, char**, int, const XSizeHintsRec* hints)
{
    if (window->is_pixmap) x_fatal("This is not window. (XSetStandardProperties[6]).\n", 0);
    HWND h = window->hwnd;
    if (!SetWindowTextA(h, name ? name : ""))
        fputs("Canot change name. (XsetStandardProperties[7]). \n", stderr);
    if (!hints) return;
    DWORD style = (DWORD)GetWindowLongPtrA(h, GWL_STYLE);
    DWORD ex_style = (DWORD)GetWindowLongPtrA(h, GWL_EXSTYLE);
    if (hints->flags & X_P_MIN_SIZE)
        outer_size(style, ex_style, hints->min_width, hints->min_height,
                   "Canot adjust window. (XSetStandardProperties[6]).\n", &window->min_width,
                   &window->min_height);
    if (hints->flags & X_P_MAX_SIZE)
        outer_size(style, ex_style, hints->max_width, hints->max_height,
                   "Canot adjust window. (XSetStandardProperties[7]).\n", &window->max_width,
                   &window->max_height);
    RECT client, outer;
    if (!GetClientRect(h, &client)) x_fatal("Non existent window. (XSetStandardProperties[8]).\n", 0);
    if (!GetWindowRect(h, &outer)) x_fatal("Non existent window. (XSetStandardProperties[2]).\n", 0);
    if (!(hints->flags & (X_P_POSITION | X_P_SIZE))) return;
    int x = outer.left, y = outer.top;
    if (GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD) {
        // A child's position is in its parent's client coordinates.
        POINT p = {x, y};
        ScreenToClient(GetParent(h), &p);
        x = p.x;
        y = p.y;
    }
    if (hints->flags & X_P_POSITION) {
        x = hints->x;
        y = hints->y;
    }
    int w = outer.right - outer.left, ht = outer.bottom - outer.top;
    if (hints->flags & X_P_SIZE) {
        w += hints->width - client.right;
        ht += hints->height - client.bottom;
    }
    if (!MoveWindow(h, x, y, w, ht, FALSE))
        fputs("-- canot change size or move window (XSetStandardProperties[5])\n", stderr);
    InvalidateRect(h, nullptr, TRUE);
}

void NTSetWname(XDrawableRec* window, const char* text)
{
    if (window->is_pixmap) x_fatal("This is not window. (NTSetWname[6]).\n", 0);
    if (!SetWindowTextA(window->hwnd, text)) fputs("Canot change name. (NTSetWname[7]). \n", stderr);
}

void XSetTransientForHint(XDisplayRec*, XDrawableRec* window, XDrawableRec* owner)
{
    if (window && owner && window->hwnd && owner->hwnd)
        SetWindowLongPtrA(window->hwnd, GWLP_HWNDPARENT, (LONG_PTR)owner->hwnd);
}

int XSetWMProtocols(XDisplayRec*, XDrawableRec*, int*, int)
{
    return 1;
}

void XSelectInput(XDisplayRec*, XDrawableRec* window, int mask)
{
    window->event_mask = mask;
}

void XGetGeometry(XDisplayRec*, XDrawableRec* d, XDrawableRec** root, int* x, int* y, int* width,
                  int* height, int* border, int* depth)
{
    *root = nullptr;
    *border = 0;
    *depth = GetDeviceCaps(d->dc, BITSPIXEL) * GetDeviceCaps(d->dc, PLANES);
    if (d->is_pixmap) {
        // The size of the pixmap itself, not of the screen its DC belongs to.
        BITMAP bm = {};
        GetObjectA(d->bitmap, sizeof bm, &bm);
        *x = *y = 0;
        *width = bm.bmWidth;
        *height = bm.bmHeight;
        *depth = bm.bmBitsPixel * bm.bmPlanes;
        return;
    }
    RECT outer = {}, client = {};
    GetWindowRect(d->hwnd, &outer);
    GetClientRect(d->hwnd, &client);
    *x = outer.left;
    *y = outer.top;
    *width = client.right;
    *height = client.bottom;
}

int XQueryPointer(XDisplayRec*, XDrawableRec* window, XDrawableRec** root, XDrawableRec** child,
                  int* root_x, int* root_y, int* win_x, int* win_y, unsigned* mask)
{
    *root = nullptr;
    *mask = 0;
    POINT p;
    if (!GetCursorPos(&p)) x_fatal("Canot get cursor position.\n", 0);
    *root_x = p.x;
    *root_y = p.y;
    XDrawableRec* under = layer_record_of(WindowFromPoint(p));
    *child = under == window ? nullptr : under;
    if (!window) {
        *win_x = p.x;
        *win_y = p.y;
        return 1;
    }
    if (!ScreenToClient(window->hwnd, &p)) {
        fprintf(stderr, "Canot convert pointer position(%llu).\n",
                (unsigned long long)(uintptr_t)window);
        *child = nullptr;
        *win_x = *win_y = 0;
        return 0;
    }
    *win_x = p.x;
    *win_y = p.y;
    return 1;
}

// ------------------------------------------------------------ translation

static int key_symbol(WPARAM vk)
{
    switch (vk) {
    case VK_SHIFT: return X_KEY_SHIFT_L;
    case VK_CONTROL: return X_KEY_CONTROL_L;
    case VK_PRIOR: return X_KEY_PAGE_UP;
    case VK_NEXT: return X_KEY_PAGE_DOWN;
    case VK_END: return X_KEY_END;
    case VK_HOME: return X_KEY_HOME;
    case VK_LEFT: return X_KEY_LEFT;
    case VK_UP: return X_KEY_UP;
    case VK_RIGHT: return X_KEY_RIGHT;
    case VK_DOWN: return X_KEY_DOWN;
    case VK_INSERT: return X_KEY_INSERT;
    case VK_DELETE: return X_KEY_DELETE;
    default:
        if (vk >= VK_F1 && vk <= VK_F12) return X_KEY_F1 + (int)(vk - VK_F1);
        return 0;
    }
}

static int input_state()
{
    int s = 0;
    if (GetKeyState(VK_SHIFT) & 0x8000) s |= X_SHIFT_MASK;
    if (GetKeyState(VK_CONTROL) & 0x8000) s |= X_CONTROL_MASK;
    if (GetKeyState(VK_LBUTTON) & 0x8000) s |= X_BUTTON1_MASK;
    if (GetKeyState(VK_MBUTTON) & 0x8000) s |= X_BUTTON2_MASK;
    if (GetKeyState(VK_RBUTTON) & 0x8000) s |= X_BUTTON3_MASK;
    return s;
}

// Pointer position in the window's client coordinates for a key event.
static bool key_position(HWND hwnd, const char* fault, POINT* p)
{
    if (!GetCursorPos(p)) {
        fputs(fault, stderr);
        win_log_last_error();
        return false;
    }
    return ScreenToClient(hwnd, p) != 0;
}

int win_translate_message(HWND hwnd, unsigned message, uintptr_t wparam, intptr_t lparam,
                          XEventRec* e)
{
    XDrawableRec* w = record_of(hwnd);
    if (!w) return 0;
    memset(e, 0, sizeof *e);
    intptr_t wid = (intptr_t)w;
    switch (message) {
    case WM_DESTROY:
        e->word[0] = X_DESTROY_NOTIFY;
        e->word[1] = wid;
        return 1;
    case WM_MOVE:
    case WM_SIZE: {
        RECT outer = {}, client = {};
        GetWindowRect(hwnd, &outer);
        GetClientRect(hwnd, &client);
        e->word[0] = X_CONFIGURE_NOTIFY;
        e->word[1] = wid;
        e->word[2] = outer.left;
        e->word[3] = outer.top;
        e->word[4] = client.right;
        e->word[5] = client.bottom;
        return (w->event_mask & X_STRUCTURE_NOTIFY_MASK) != 0;
    }
    case WM_PAINT: {
        w->cached_gc_id = 0;
        SelectClipRgn(w->dc, nullptr);
        RECT r = {};
        GetUpdateRect(hwnd, &r, TRUE);
        ValidateRect(hwnd, &r);
        e->word[0] = X_EXPOSE;
        e->word[1] = wid;
        e->word[2] = r.left;
        e->word[3] = r.top;
        e->word[4] = r.right - r.left;
        e->word[5] = r.bottom - r.top;
        return !IsRectEmpty(&r) && (w->event_mask & X_EXPOSURE_MASK) != 0;
    }
    case WM_CLOSE:
        e->word[0] = X_CLIENT_MESSAGE;
        e->word[1] = wid;
        e->word[2] = 32;
        e->word[3] = X_ATOM_WM_DELETE_WINDOW;
        return 1;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_WIDE_CHAR: {
        int sym = message == WM_CHAR        ? (int)wparam
                  : message == WM_WIDE_CHAR ? X_KEY_UNICODE + (int)wparam
                                            : key_symbol(wparam);
        if (!sym && message == WM_KEYDOWN) return 0;   // arrives again as a character
        POINT p;
        if (!key_position(hwnd, "Canot get cursor pos (keydown).\n", &p)) return 0;
        e->word[0] = X_KEY_PRESS;
        e->word[1] = wid;
        e->word[2] = p.x;
        e->word[3] = p.y;
        e->word[4] = input_state();
        e->word[5] = sym;
        return 1;
    }
    case WM_KEYUP: {
        POINT p;
        if (!key_position(hwnd, "Canot get cursor pos (keyrelease).\n", &p)) return 0;
        e->word[0] = X_KEY_RELEASE;
        e->word[1] = wid;
        e->word[2] = p.x;
        e->word[3] = p.y;
        e->word[5] = key_symbol(wparam);
        return 1;
    }
    case WM_MOUSEMOVE:
        if (w == last_move_window) return 0;
        last_move_window = w;
        e->word[0] = X_ENTER_NOTIFY;
        return (w->event_mask & X_ENTER_WINDOW_MASK) != 0;
    case WM_LBUTTONDOWN: case WM_MBUTTONDOWN: case WM_RBUTTONDOWN:
    case WM_LBUTTONUP: case WM_MBUTTONUP: case WM_RBUTTONUP: {
        bool press = message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN ||
                     message == WM_RBUTTONDOWN;
        int button = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP   ? 1
                     : message == WM_MBUTTONDOWN || message == WM_MBUTTONUP ? 2
                                                                            : 3;
        e->word[0] = press ? X_BUTTON_PRESS : X_BUTTON_RELEASE;
        e->word[1] = input_state();
        e->word[2] = button;
        e->word[3] = wid;
        e->word[4] = (intptr_t)(lparam & 0xFFFF);
        e->word[5] = (intptr_t)((lparam >> 16) & 0xFFFF);
        return (w->event_mask & (press ? X_BUTTON_PRESS_MASK : X_BUTTON_RELEASE_MASK)) != 0;
    }
    default:
        return 0;
    }
}

// ------------------------------------------------------------ window procedure

int __stdcall win_invalidate_proc(HWND hwnd, intptr_t)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

int __stdcall win_invalidate_tree_proc(HWND hwnd, intptr_t)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    EnumChildWindows(hwnd, (WNDENUMPROC)win_invalidate_proc, 0);
    return TRUE;
}

// Realizes the window's colormap palette in the foreground and puts the old
// palette back in the background; the number of colours that changed.
static int realize_palette(XDrawableRec* w)
{
    HPALETTE old = SelectPalette(w->dc, w->colormap->palette, FALSE);
    UINT changed = RealizePalette(w->dc);
    if (changed && changed != GDI_ERROR)
        EnumThreadWindows(GetCurrentThreadId(), (WNDENUMPROC)win_invalidate_tree_proc, 0);
    if (old) {
        SelectPalette(w->dc, old, TRUE);
        RealizePalette(w->dc);
    }
    return changed == GDI_ERROR ? 0 : (int)changed;
}

intptr_t __stdcall win_window_proc(HWND hwnd, unsigned message, uintptr_t wparam, intptr_t lparam)
{
    XDrawableRec* w = record_of(hwnd);
    switch (message) {
    case WM_GETMINMAXINFO:
        if (!w) break;
        if (w->min_width || w->min_height) {
            MINMAXINFO* mm = (MINMAXINFO*)lparam;
            mm->ptMinTrackSize.x = w->min_width;
            mm->ptMinTrackSize.y = w->min_height;
        }
        return 0;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        // A true-colour device shows the cells as they are: nothing to realize.
        if (!w || !w->colormap || !w->colormap->palette || !w->palette_device) break;
        if (message == WM_PALETTECHANGED && (HWND)wparam == hwnd) return 0;
        return realize_palette(w);
    case WM_MOUSEACTIVATE:
        // A click in a popup (a pull-down, a choice window) leaves the
        // activation and the keyboard focus with its owner, and the popup
        // above it.
        if (w && (w->attr_flags & 1)) return MA_NOACTIVATE;
        // A window that a modal one blocks keeps the modal one above it and
        // active; the click itself is still reported.
        if (w && !(GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) && raise_owned(hwnd)) return MA_NOACTIVATE;
        return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_ACTIVATE:
        // Activated by the window system (a closed window handing the
        // activation back, a click the system takes itself): a modal
        // window it owns comes forward again.
        if (w && LOWORD(wparam) != WA_INACTIVE && !(w->attr_flags & 1)) raise_owned(hwnd);
        return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_DESTROY:
    case WM_CLOSE:
        break;
    case WM_MOVE: case WM_SIZE: case WM_PAINT:
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_WIDE_CHAR: case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_MBUTTONDOWN: case WM_RBUTTONDOWN:
    case WM_LBUTTONUP: case WM_MBUTTONUP: case WM_RBUTTONUP:
        if (IsIconic(hwnd)) return DefWindowProcA(hwnd, message, wparam, lparam);
        break;
    case WM_QUERYENDSESSION:
        if (win_session_end_hook) win_session_end_hook();
        sys_go_on = 1;
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wparam, lparam);
    }
    XEventRec e;
    if (win_translate_message(hwnd, message, wparam, lparam, &e)) {
        win_event_put(&e);      // a full ring drops the event; the message is still handled
        return 0;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

// ------------------------------------------------------------ the ring

void win_event_queue_reset()
{
    x_event_head = x_event_tail = 0;
}

static int next_slot(int i)
{
    return (i + 1) % X_EVENT_RING_SIZE;
}

int win_event_put(const XEventRec* event)
{
    if (next_slot(x_event_tail) == x_event_head) return 0;
    x_event_ring[x_event_tail] = *event;
    x_event_tail = next_slot(x_event_tail);
    return 1;
}

static bool ring_empty()
{
    return x_event_head == x_event_tail;
}

void XPutBackEvent(XDisplayRec*, XEventRec* event)
{
    int before = (x_event_head + X_EVENT_RING_SIZE - 1) % X_EVENT_RING_SIZE;
    if (before == x_event_tail) return;
    x_event_head = before;
    x_event_ring[x_event_head] = *event;
}

// Messages are taken in their Unicode form: a Cyrillic letter typed on a
// Cyrillic keyboard layout reaches a window of this layer as the letter,
// where the window's code page would have made a "?" of it.  Every other
// message reaches the window as before.
static void dispatch(MSG* m)
{
    TranslateMessage(m);
    if (m->message == WM_CHAR && m->wParam >= 0x0400 && m->wParam <= 0x04FF && layer_record_of(m->hwnd))
        m->message = WM_WIDE_CHAR;
    DispatchMessageW(m);
}

// Handles one pending Win32 message, if there is one.
static void pump()
{
    MSG m;
    if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) dispatch(&m);
}

static void take_head(XEventRec* event)
{
    *event = x_event_ring[x_event_head];
    x_event_head = next_slot(x_event_head);
}

int win_event_take(XEventRec* event)
{
    if (ring_empty()) pump();
    if (ring_empty()) return 0;
    take_head(event);
    return 1;
}

int win_event_wait(XEventRec* event)
{
    pump();
    while (ring_empty()) {
        MSG m;
        if (GetMessageW(&m, nullptr, 0, 0) <= 0) exit(255);
        dispatch(&m);
    }
    take_head(event);
    return 1;
}

int win_event_find(int type, int* slot)
{
    for (int i = x_event_head; i != x_event_tail; i = next_slot(i))
        if (x_event_ring[i].word[0] == type) {
            *slot = i;
            return 1;
        }
    return 0;
}

void XNextEvent(XDisplayRec*, XEventRec* event)
{
    win_event_wait(event);
}

// Polling dispatches at most two Win32 messages.
static bool poll_twice()
{
    pump();
    if (ring_empty()) pump();
    return !ring_empty();
}

void x_wait_for_input(int ms)
{
    MSG m;
    if (!ring_empty() || PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) return;
    MsgWaitForMultipleObjectsEx(0, nullptr, (DWORD)ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

int XCheckMaskEvent(XDisplayRec*, int mask, XEventRec* event)
{
    if (!poll_twice()) return 0;
    intptr_t t = x_event_ring[x_event_head].word[0];
    bool match = ((mask & X_KEY_PRESS_MASK) && t == X_KEY_PRESS) ||
                 ((mask & X_KEY_RELEASE_MASK) && t == X_KEY_RELEASE) ||
                 ((mask & X_BUTTON_PRESS_MASK) && t == X_BUTTON_PRESS) ||
                 ((mask & X_BUTTON_RELEASE_MASK) && t == X_BUTTON_RELEASE) ||
                 ((mask & X_ENTER_WINDOW_MASK) && t == X_ENTER_NOTIFY) ||
                 ((mask & X_EXPOSURE_MASK) && t == X_EXPOSE) ||
                 ((mask & X_STRUCTURE_NOTIFY_MASK) && (t == X_CONFIGURE_NOTIFY || t == X_DESTROY_NOTIFY));
    if (!match) return 0;
    return win_event_take(event);
}

int XCheckTypedEvent(XDisplayRec*, int type, XEventRec* event)
{
    if (!poll_twice()) return 0;
    switch (type) {
    case X_KEY_PRESS: case X_KEY_RELEASE: case X_BUTTON_PRESS: case X_BUTTON_RELEASE:
    case X_ENTER_NOTIFY: case X_EXPOSE: case X_DESTROY_NOTIFY: case X_CONFIGURE_NOTIFY:
    case X_CLIENT_MESSAGE:
        break;
    default:
        fputs("- Invalid event. (XCheckTypedEvent[1])\n", stderr);
        return 0;
    }
    int slot;
    if (!win_event_find(type, &slot)) return 0;
    *event = x_event_ring[slot];
    // Younger events close the gap, keeping their order.
    for (int i = slot, n = next_slot(i); n != x_event_tail; i = n, n = next_slot(n))
        x_event_ring[i] = x_event_ring[n];
    x_event_tail = (x_event_tail + X_EVENT_RING_SIZE - 1) % X_EVENT_RING_SIZE;
    return 1;
}
