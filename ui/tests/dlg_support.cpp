#include "ui/tests/dlg_support.h"

#include <windows.h>

#include <cstdio>

#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

int dlg_count()
{
    int n = 0;
    for (int i = 1; i < win_registry_count; i++)
        if (win_registry[i].kind == WIN_KIND_DIALOG) n++;
    return n;
}

static int newest_slot()
{
    for (int i = win_registry_count - 1; i >= 1; i--)
        if (win_registry[i].kind == WIN_KIND_DIALOG) return i;
    return -1;
}

XDrawableRec* newest_dialog()
{
    int s = newest_slot();
    return s > 0 ? win_registry[s].window : nullptr;
}

DialogForm* newest_form()
{
    int s = newest_slot();
    return s > 0 ? (DialogForm*)win_registry[s].object : nullptr;
}

static void post(XDrawableRec* w, unsigned message, WPARAM wp, LPARAM lp)
{
    if (w) PostMessageA(w->hwnd, message, wp, lp);
}

void post_char(XDrawableRec* w, int c) { post(w, WM_CHAR, (WPARAM)(uint8_t)c, 1); }
void post_key(XDrawableRec* w, unsigned vk) { post(w, WM_KEYDOWN, vk, 1); }
void post_press(XDrawableRec* w, int x, int y) { post(w, WM_LBUTTONDOWN, MK_LBUTTON, (LPARAM)(y << 16 | x)); }
void post_release(XDrawableRec* w, int x, int y) { post(w, WM_LBUTTONUP, 0, (LPARAM)(y << 16 | x)); }
void post_click(XDrawableRec* w, int x, int y)
{
    post_press(w, x, y);
    post_release(w, x, y);
}
void post_close(XDrawableRec* w) { post(w, WM_CLOSE, 0, 0); }
void post_text(XDrawableRec* w, const char* text)
{
    for (const char* p = text; *p; p++) post_char(w, *p);
}

XDrawableRec* wait_dialogs(int count)
{
    for (int i = 0; i < 20000 && dlg_count() < count; i++) Sleep(1);
    Sleep(10);   // the window's first drawing
    return newest_dialog();
}

Turn dlg_turn(DialogForm* form, int mode)
{
    Turn t = {};
    char text[DLG_TEXT_SIZE];
    t.mode = mode;
    t.result = dlg_run(&t.mode, form, &t.item, &t.value, text);
    t.text = text;
    return t;
}

Picture capture(XDrawableRec* w, const char* path)
{
    Picture p;
    HWND hwnd = w->hwnd;
    RECT r;
    GetClientRect(hwnd, &r);
    p.width = r.right;
    p.height = r.bottom;
    HDC src = GetDC(hwnd), mem = CreateCompatibleDC(src);
    HBITMAP bmp = CreateCompatibleBitmap(src, p.width, p.height);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, p.width, p.height, src, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = p.width;
    bi.biHeight = -p.height;
    bi.biPlanes = 1;
    bi.biBitCount = 32;
    p.pixels.assign((size_t)p.width * p.height, 0);
    GetDIBits(mem, bmp, 0, p.height, p.pixels.data(), (BITMAPINFO*)&bi, DIB_RGB_COLORS);
    for (uint32_t& px : p.pixels) px &= 0xFFFFFF;
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(hwnd, src);
    if (path) {
        BITMAPFILEHEADER fh = {};
        fh.bfType = 0x4D42;
        fh.bfOffBits = sizeof fh + sizeof bi;
        fh.bfSize = fh.bfOffBits + (DWORD)(p.pixels.size() * 4);
        if (FILE* f = fopen(path, "wb")) {
            fwrite(&fh, sizeof fh, 1, f);
            fwrite(&bi, sizeof bi, 1, f);
            fwrite(p.pixels.data(), 4, p.pixels.size(), f);
            fclose(f);
        }
    }
    return p;
}

uint32_t gc_colour(XGcRec* gc)
{
    // Cells hold 0x02bbggrr; the captured pixels are 0x00rrggbb.
    uint32_t c = pal_colormap->cells[gc->foreground & 0xff];
    return (c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff);
}
