// The main window shared by the window tests: created once for the whole
// run (its first paint holds the About box), with every message box
// answered by the hook, and the helpers that drive it with real messages.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sketra/forms/forms.h"

// "caption|text" of every box asked since the fixture's SetUp.
extern std::vector<std::string> Asked;
extern int NextAnswer;  // what the boxes answer
extern bool AboutSeen;
extern double StartSeconds;

HWND Main();
void Key(HWND h, WORD vk);
void Type(TEdit* e, const std::string& text);
void Enter(TEdit* e);
POINT PixelOf(int32_t x, int32_t y);
void Mouse(UINT msg, POINT p);
void Click(int32_t x, int32_t y);       // pointer move, then the left button
void RightClick(int32_t x, int32_t y);
// The drawing point a click at PixelOf(x, y) gives.
void PointOf(int32_t x, int32_t y, int32_t* px, int32_t* py);

// Each test starts with only the idle tool, exact points (snap None),
// absolute coordinates, the start view and no boxes asked.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
};
