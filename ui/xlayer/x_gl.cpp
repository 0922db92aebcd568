#include <windows.h>

#include <cstdlib>

#include "ui/xlayer/xlayer.h"

int win_gl_attach(XDisplayRec*, XDrawableRec* window, int colour_bits, int depth_option, int double_buffer)
{
    if (!window || !window->dc) return 1;
    HDC dc = window->dc;
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (double_buffer ? PFD_DOUBLEBUFFER : 0);
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = (BYTE)colour_bits;
    pfd.cDepthBits = depth_option == 1 ? 32 : 16;
    // A window takes one pixel format for its life; a new one needs a new window.
    if (GetPixelFormat(dc) == 0) {
        int format = ChoosePixelFormat(dc, &pfd);
        if (format == 0 || SetPixelFormat(dc, format, &pfd) != 1) return 1;
    }
    HGLRC old = wglGetCurrentContext();
    HGLRC rc = wglCreateContext(dc);
    if (!rc) return 2;
    if (!wglMakeCurrent(dc, rc)) {
        wglDeleteContext(rc);
        return 3;
    }
    if (old) wglDeleteContext(old);
    return 0;
}

void win_gl_swap(XDisplayRec*, XDrawableRec* drawable)
{
    if (drawable && drawable->dc) SwapBuffers(drawable->dc);
}

int win_gl_double_buffered(XDrawableRec* window)
{
    if (!window || !window->dc) return 0;
    int format = GetPixelFormat(window->dc);
    if (format <= 0) return 0;
    PIXELFORMATDESCRIPTOR pfd = {};
    if (!DescribePixelFormat(window->dc, format, sizeof pfd, &pfd)) return 0;
    return (pfd.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0;
}

void NTPutImageRGB(XDrawableRec* pixmap, const unsigned char* rgb, int width, int height)
{
    if (!pixmap || !pixmap->dc || !rgb || width <= 0 || height <= 0) return;
    x_raster_sync(pixmap);
    int stride = (width * 3 + 3) & ~3;
    unsigned char* bgr = (unsigned char*)calloc((size_t)stride * height, 1);
    if (!bgr) return;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const unsigned char* s = rgb + ((size_t)y * width + x) * 3;
            unsigned char* d = bgr + (size_t)y * stride + x * 3;
            d[0] = s[2], d[1] = s[1], d[2] = s[0];
        }
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;   // bottom-up
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(pixmap->dc, 0, 0, width, height, 0, 0, 0, height, bgr, &bi, DIB_RGB_COLORS);
    free(bgr);
}

void NTPutImageRGBChanged(XDrawableRec* d, int x, int y, const unsigned char* rgb, const unsigned char* before,
                          int width, int height)
{
    if (!d || !d->dc || !rgb || !before || width <= 0 || height <= 0) return;
    x_raster_sync(d);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;   // bottom-up, as the pictures are
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(d->dc);
    HBITMAP bmp = mem ? CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bmp || !bits) {
        if (bmp) DeleteObject(bmp);
        if (mem) DeleteDC(mem);
        return;
    }
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, width, height, d->dc, x, y, SRCCOPY);
    GdiFlush();
    int stride = (width * 3 + 3) & ~3;
    bool any = false;
    for (int r = 0; r < height; r++)
        for (int c = 0; c < width; c++) {
            size_t i = ((size_t)r * width + c) * 3;
            if (rgb[i] == before[i] && rgb[i + 1] == before[i + 1] && rgb[i + 2] == before[i + 2]) continue;
            unsigned char* p = (unsigned char*)bits + (size_t)r * stride + c * 3;
            p[0] = rgb[i + 2], p[1] = rgb[i + 1], p[2] = rgb[i];
            any = true;
        }
    if (any) BitBlt(d->dc, x, y, width, height, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}
