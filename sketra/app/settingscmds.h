// settingscmds: the Settings menu, the Misc page of the tool panel with its
// four settings controls, the two Change > type edits of the Edit menu, and
// the dialogs they open.
#pragma once
#include <cstdint>

// The four controls of the Misc page, made with the panels.
void BuildSettingsPanel();
// The settings controls show the header and the background again; the
// drawing settings are derived again and the paper fitted.
void ResetWidgets();
// The settings dialogs, made after the main window, and the bindings.
void WireSettingsCommands();
void FreeSettingsCommands();
// The right click that ended the selection of a type change (-10 text
// type, -11 line type): its dialog changes the gathered entities, which are
// then let go.
void ChangeTypeOfGathered(int32_t code);

void Grid1Click();
void LineType2Click();
void TextType2Click();
void PaperClick();
void Accuracy1Click();
void SelectBox1Click();
void Display1Click();
void LineType1Click();
void TextType1Click();
