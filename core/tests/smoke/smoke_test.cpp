/*
 * Links against an integer defined elsewhere and checks its value, then creates and destroys a
 * plain window.
 */
#include <gtest/gtest.h>
#include <windows.h>
extern int sys_placeholder_version;
TEST(Smoke, RunsUnderWine) {
  EXPECT_EQ(sys_placeholder_version, 6203);
  EXPECT_NE(GetDesktopWindow(), nullptr);
  HWND w = CreateWindowA("STATIC", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(w, nullptr);
  DestroyWindow(w);
}
