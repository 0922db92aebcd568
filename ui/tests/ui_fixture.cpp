/*
 * Starts the user interface once for the whole test program and gives the tests helpers to drive
 * it through posted window messages and to read back its log, files and picture. The global
 * environment sets up the error log and the configuration directory, then starts the interface on
 * the main thread while a second thread looks for the notice box and answers it. The posting
 * helpers only queue messages, so a test posts first and then calls the function that reads input.
 */
#include "ui/tests/ui_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "core/con_menus.h"
#include "core/con_tables.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "ui/dlg.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

static char config_dir[MAX_PATH];
const char ui_notice_text[] = "Notice left by a loader";
volatile int ui_notice_shown;

// Answers the start-up notice like a user: once its box is shown, Enter.
static void answer_notice()
{
    // The count bounds the wait to 20000 rounds of at least a millisecond, so the join in SetUp
    // returns even when no box appears.
    for (int i = 0; i < 20000 && !ui_notice_shown; i++) {
        // Slots 0 to 4 hold the main window and its four areas; a dialog can only be above them.
        for (int s = win_registry_count - 1; s > 4 && !ui_notice_shown; s--) {
            const WindowRecord& r = win_registry[s];
            DialogItem* first = r.kind == WIN_KIND_DIALOG ? dlg_first_item((DialogForm*)r.object) : nullptr;
            if (first && first->kind == DLG_LABEL && !strcmp(((DlgLabel*)first)->text, ui_notice_text)) {
                // Setting the flag ends both loops, so Enter is posted once.
                ui_notice_shown = 1;
                PostMessageA(r.window->hwnd, WM_CHAR, 13, 1);
            }
        }
        Sleep(1);
    }
}

const char* ui_config_dir() { return config_dir; }

std::string ui_file_text(const char* path)
{
    std::string text;
    FILE* f = fopen(path, "rb");
    if (!f) return text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text;
}

std::string ui_log_text()
{
    // The log is read through a second handle, which would miss text still buffered in this one.
    if (sys_error_log) fflush(sys_error_log);
    return ui_file_text("errors");
}

void ui_post(void* drawable, unsigned message, unsigned long long wparam, long long lparam)
{
    // A window that is gone, or not made yet, takes nothing.
    if (!drawable) return;
    PostMessageA(((XDrawableRec*)drawable)->hwnd, message, (WPARAM)wparam, (LPARAM)lparam);
}

void ui_type(const char* text)
{
    // The cast keeps characters above 127 from being sign-extended into a huge wparam.
    for (const char* p = text; *p; p++) ui_post(prompt_window, WM_CHAR, (uint8_t)*p, 1);
}

void ui_key(unsigned vk) { ui_post(prompt_window, WM_KEYDOWN, vk, 1); }

bool ui_capture_main_window(const char* path)
{
    HWND hwnd = main_window->hwnd;
    RECT r;
    GetClientRect(hwnd, &r);
    int w = r.right, h = r.bottom;
    HDC src = GetDC(hwnd), mem = CreateCompatibleDC(src);
    HBITMAP bmp = CreateCompatibleBitmap(src, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, src, 0, 0, SRCCOPY);
    // GetDIBits needs the bitmap not to be selected into a device context.
    SelectObject(mem, old);
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = w;
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    // BMP rows are padded to four bytes: a width of 5 gives 15 bytes, stored as 16.
    int stride = (w * 3 + 3) & ~3;
    std::string pixels((size_t)stride * h, '\0');
    GetDIBits(mem, bmp, 0, h, pixels.data(), (BITMAPINFO*)&bi, DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(hwnd, src);
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi;
    fh.bfSize = fh.bfOffBits + (DWORD)pixels.size();
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    fwrite(&fh, sizeof fh, 1, f);
    fwrite(&bi, sizeof bi, 1, f);
    fwrite(pixels.data(), 1, pixels.size(), f);
    fclose(f);
    return true;
}

class UiScreen : public ::testing::Environment {
public:
    void SetUp() override
    {
        sys_error_log = fopen("errors", "w");
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(sizeof cwd, cwd);
        snprintf(config_dir, sizeof config_dir, "%s\\cfg\\", cwd);
        CreateDirectoryA(config_dir, nullptr);
        snprintf(sys_config_dir, SYS_DIR_SIZE, "%s", config_dir);
        DeleteFileA(con_user_path("rgb.con"));
        DeleteFileA(con_user_path("palette.con"));
        opt_nopalette = 1;   // as a shipped windows.con gives: the own colormap
        strcpy(sys_start_notices[3], ui_notice_text);
        std::thread user(answer_notice);
        win_ui_start();
        user.join();
    }
    void TearDown() override { win_ui_shutdown(); }
};

// Registered during static initialisation; gtest takes ownership and deletes the object.
static ::testing::Environment* const ui_screen = ::testing::AddGlobalTestEnvironment(new UiScreen);
