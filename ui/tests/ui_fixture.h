// The test program's one screen: the user interface is started once, with
// a configuration directory of its own, on the test's Xvfb display.
#pragma once
#include <string>

struct HWND__;

// Posts a message to the window of a drawable (WM_CHAR etc.).
void ui_post(void* drawable, unsigned message, unsigned long long wparam, long long lparam);
// Posts the characters of text, one WM_CHAR each, to the prompt area.
void ui_type(const char* text);
// Posts one special key (a virtual-key code) as WM_KEYDOWN.
void ui_key(unsigned vk);
// The error log's text so far.
std::string ui_log_text();
// The configuration directory (ends with '\').
const char* ui_config_dir();
// Text of a file, empty when missing.
std::string ui_file_text(const char* path);
// Writes the main window's picture as a BMP file; true when written.
bool ui_capture_main_window(const char* path);
// The start-up notice the fixture leaves, and whether it was shown.
extern const char ui_notice_text[];
extern volatile int ui_notice_shown;
