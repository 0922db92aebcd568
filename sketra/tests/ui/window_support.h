// The main window shared by the window tests: created once for the whole
// run (its first paint holds the About box), with every message box
// answered by the hook, and the helpers that drive it with real messages.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sketra/forms/forms.h"

// "caption|text" of every box asked since the fixture's SetUp.
extern std::vector<std::string> Asked;
extern int NextAnswer;  // what the boxes answer
extern bool AboutSeen;
// The drawing area's width while the About box of the start showed.
extern int WidthBehindAbout;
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

// Every record of the WorkFile past the header, deleted ones left out, one
// text each: "V x y" (vertex, "*" after a selected one), "A angle",
// "R value", "T text", and "E kind n type" for a closing record.
std::vector<std::string> Records();
// A view of exactly 100 units a pixel centred near (cx, cy), so that clicks
// at PixelOf land on multiples of 100 exactly.
void ExactView(int32_t cx, int32_t cy);
// Presses the real tool button with that hint.
void PressButton(const char* hint);
// Answers the next modal forms in turn (each then clears itself).
void AnswerForms(std::vector<std::function<void(TForm*)>> answers);

// An empty drawing, nothing selected, no command to repeat.
void FreshDrawing();

// Each test starts with only the idle tool, exact points (snap None),
// absolute coordinates, the start view and no boxes asked; a modal form
// left unanswered fails it.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
