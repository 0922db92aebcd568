/*
 * Keeps an OpenGL context that draws into a framebuffer object, and carries finished pictures to
 * drawables as RGB bytes through GDI. win_gl_attach comes first and makes the host window, the
 * context and the framebuffer names; win_gl_picture_size then gives them storage, and win_gl_swap
 * reads the picture back and passes it to NTPutImageRGB. The state is shared by the whole file, so
 * there is one context and one picture size at a time. The two NTPutImage functions use no OpenGL
 * and take packed rows of three bytes a pixel, bottom row first.
 */
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>

#include "ui/xlayer/xlayer.h"

namespace {

// The context draws into a framebuffer object on a window of its own that is
// never shown.  A window with an OpenGL pixel format shows nothing drawn into
// it where the window system keeps a child window's OpenGL output off the
// screen (Wine on an X server without a compositing manager), and GDI output
// into it is lost there too; so the drawing area never gets one, and what is
// drawn reaches it read back, through GDI.
HWND gl_host;
HDC gl_host_dc;
int gl_host_format[3];   // the colour bits, depth option and buffering it was made with
HGLRC gl_context;
GLuint gl_frame, gl_colour, gl_depth;
// The size the storage was last made for. Zero means there is no usable picture: win_gl_swap then
// does nothing, and the next win_gl_picture_size allocates.
int gl_picture_w, gl_picture_h;
// Chosen by make_host and possibly lowered by win_gl_picture_size; a lowered value lasts until
// another host window is made.
GLenum gl_depth_format;

typedef void(APIENTRY* GenNames)(GLsizei, GLuint*);
typedef void(APIENTRY* BindName)(GLenum, GLuint);
typedef void(APIENTRY* Storage)(GLenum, GLenum, GLsizei, GLsizei);
typedef void(APIENTRY* AttachBuffer)(GLenum, GLenum, GLenum, GLuint);
typedef GLenum(APIENTRY* CheckStatus)(GLenum);
GenNames gen_frames, gen_buffers;
BindName bind_frame, bind_buffer;
Storage buffer_storage;
AttachBuffer attach_buffer;
CheckStatus frame_status;

// Needs a current context, as wglGetProcAddress finds nothing without one, and the addresses may
// differ between pixel formats; so it runs again for each new context.
bool load_frame_calls()
{
    gen_frames = (GenNames)(void*)wglGetProcAddress("glGenFramebuffersEXT");
    gen_buffers = (GenNames)(void*)wglGetProcAddress("glGenRenderbuffersEXT");
    bind_frame = (BindName)(void*)wglGetProcAddress("glBindFramebufferEXT");
    bind_buffer = (BindName)(void*)wglGetProcAddress("glBindRenderbufferEXT");
    buffer_storage = (Storage)(void*)wglGetProcAddress("glRenderbufferStorageEXT");
    attach_buffer = (AttachBuffer)(void*)wglGetProcAddress("glFramebufferRenderbufferEXT");
    frame_status = (CheckStatus)(void*)wglGetProcAddress("glCheckFramebufferStatusEXT");
    return gen_frames && gen_buffers && bind_frame && bind_buffer && buffer_storage && attach_buffer && frame_status;
}

// The window the context draws with; a window keeps its pixel format for
// its life, so other settings take a new one.
bool make_host(int colour_bits, int depth_option, int double_buffer)
{
    const int format_wanted[3] = {colour_bits, depth_option, double_buffer};
    if (gl_host && memcmp(gl_host_format, format_wanted, sizeof format_wanted) == 0) return true;
    if (gl_host) {
        // The context goes before the DC and window it draws with. The handles are cleared, so a
        // failure further down leaves no host and the next call starts afresh.
        if (gl_context && wglGetCurrentContext() == gl_context) wglMakeCurrent(nullptr, nullptr);
        if (gl_context) wglDeleteContext(gl_context);
        gl_context = nullptr;
        ReleaseDC(gl_host, gl_host_dc);
        DestroyWindow(gl_host);
        gl_host = nullptr;
        gl_host_dc = nullptr;
    }
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    // A DC of the window's own stays valid with its pixel format for as long as the window lives,
    // so gl_host_dc can be kept between calls.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = inst;
    wc.lpszClassName = "QuorlinOpenGL";
    RegisterClassA(&wc);   // fails harmlessly when already registered
    // One pixel is enough, since the renderbuffers have a size of their own.
    HWND w = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, inst, nullptr);
    HDC dc = w ? GetDC(w) : nullptr;
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (double_buffer ? PFD_DOUBLEBUFFER : 0);
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = (BYTE)colour_bits;
    pfd.cDepthBits = depth_option == 1 ? 32 : 16;
    // A missing window or DC ends up as format 0, so one test below covers all these failures.
    int format = dc ? ChoosePixelFormat(dc, &pfd) : 0;
    if (format == 0 || SetPixelFormat(dc, format, &pfd) != 1) {
        if (w) DestroyWindow(w);
        return false;
    }
    // The framebuffer's depth buffer as deep as the pixel format's, so that
    // the picture is the one the window's own buffer would hold.
    PIXELFORMATDESCRIPTOR got = {};
    // The format got may differ from the one asked for: 32 bits wanted and 24 given selects
    // GL_DEPTH_COMPONENT24.
    int depth = DescribePixelFormat(dc, format, sizeof got, &got) ? got.cDepthBits : pfd.cDepthBits;
    gl_depth_format = depth >= 32 ? GL_DEPTH_COMPONENT32 : depth >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
    gl_host = w;
    gl_host_dc = dc;
    memcpy(gl_host_format, format_wanted, sizeof format_wanted);
    return true;
}

}  // namespace

// Returns 0 when ready, 1 without a drawable or host window, 2 or 3 when the context can't be made
// or made current, and 4 when a framebuffer call is missing. The drawable is only checked here;
// nothing is drawn to it.
int win_gl_attach(XDisplayRec*, XDrawableRec* window, int colour_bits, int depth_option, int double_buffer)
{
    if (!window || !window->dc) return 1;
    if (!make_host(colour_bits, depth_option, double_buffer)) return 1;
    HGLRC rc = wglCreateContext(gl_host_dc);
    if (!rc) return 2;
    if (!wglMakeCurrent(gl_host_dc, rc)) {
        wglDeleteContext(rc);
        return 3;
    }
    if (gl_context) wglDeleteContext(gl_context);
    gl_context = rc;
    // These names belonged to the context just replaced and mean nothing in the new one.
    gl_frame = gl_colour = gl_depth = 0;
    gl_picture_w = gl_picture_h = 0;
    if (!load_frame_calls()) return 4;
    gen_frames(1, &gl_frame);
    gen_buffers(1, &gl_colour);
    gen_buffers(1, &gl_depth);
    bind_frame(GL_FRAMEBUFFER_EXT, gl_frame);
    return 0;
}

int win_gl_picture_size(int width, int height)
{
    if (!gl_frame || width <= 0 || height <= 0) return 0;
    // The same size keeps the storage and what is drawn in it; another size leaves the contents
    // undefined.
    if (width == gl_picture_w && height == gl_picture_h) return 1;
    bind_buffer(GL_RENDERBUFFER_EXT, gl_colour);
    buffer_storage(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
    bind_buffer(GL_RENDERBUFFER_EXT, gl_depth);
    buffer_storage(GL_RENDERBUFFER_EXT, gl_depth_format, width, height);
    bind_frame(GL_FRAMEBUFFER_EXT, gl_frame);
    attach_buffer(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, gl_colour);
    attach_buffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, gl_depth);
    if (frame_status(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT && gl_depth_format == GL_DEPTH_COMPONENT32) {
        // Not every renderer has a 32-bit depth buffer of its own.
        gl_depth_format = GL_DEPTH_COMPONENT24;
        bind_buffer(GL_RENDERBUFFER_EXT, gl_depth);
        buffer_storage(GL_RENDERBUFFER_EXT, gl_depth_format, width, height);
        attach_buffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, gl_depth);
    }
    if (frame_status(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        // The former storage is already replaced, so the size is forgotten and a later call with
        // the same size tries again.
        gl_picture_w = gl_picture_h = 0;
        return 0;
    }
    gl_picture_w = width, gl_picture_h = height;
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    return 1;
}

void win_gl_swap(XDisplayRec*, XDrawableRec* drawable)
{
    if (!drawable || !drawable->dc || gl_picture_w <= 0 || gl_picture_h <= 0) return;
    unsigned char* rgb = (unsigned char*)malloc((size_t)gl_picture_w * gl_picture_h * 3);
    if (!rgb) return;
    glFinish();
    // The default alignment of 4 would pad a row of 5 pixels from 15 bytes to 16, while
    // NTPutImageRGB expects 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, gl_picture_w, gl_picture_h, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    NTPutImageRGB(drawable, rgb, gl_picture_w, gl_picture_h);
    free(rgb);
}

void NTPutImageRGB(XDrawableRec* pixmap, const unsigned char* rgb, int width, int height)
{
    if (!pixmap || !pixmap->dc || !rgb || width <= 0 || height <= 0) return;
    // Figures still queued for this pixmap would otherwise be drawn later, over the picture.
    x_raster_sync(pixmap);
    // DIB rows are whole multiples of four bytes: width 5 gives (15 + 3) & ~3 = 16.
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

// Sets only the pixels where rgb differs from before, with (x, y) the top left corner on the
// drawable; elsewhere the drawable keeps what it shows.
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
    // Starts from the drawable's present pixels, so that the unchanged ones go back as they were.
    BitBlt(mem, 0, 0, width, height, d->dc, x, y, SRCCOPY);
    // GDI may batch the copy; it has to be complete before the bits are written directly.
    GdiFlush();
    int stride = (width * 3 + 3) & ~3;
    bool any = false;
    for (int r = 0; r < height; r++)
        for (int c = 0; c < width; c++) {
            // The sources are packed but the DIB is padded: at width 5, row 2, column 1, i is 33
            // while p lies at byte 35.
            size_t i = ((size_t)r * width + c) * 3;
            if (rgb[i] == before[i] && rgb[i + 1] == before[i + 1] && rgb[i + 2] == before[i + 2]) continue;
            unsigned char* p = (unsigned char*)bits + (size_t)r * stride + c * 3;
            p[0] = rgb[i + 2], p[1] = rgb[i + 1], p[2] = rgb[i];
            any = true;
        }
    if (any) BitBlt(d->dc, x, y, width, height, mem, 0, 0, SRCCOPY);
    // A bitmap can't be deleted while selected into a DC.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}
