// drawcmds: the drawing commands of the main window (the Draw menu and page,
// Change Text), the view commands Zoom Window and Center, and the X and Y
// filter tools; with the text dialogs they use.
#pragma once
#include "sketra/app/tools.h"

// Binds the handlers to their items and buttons and creates the dialogs.
void WireDrawCommands();
void FreeDrawCommands();
// The X or Y filter tool the coordinate panel's buttons push.
ToolObject* NewFilterTool(bool x_first);

void Line1Click();
void Line2Click();
void Circle1Click();
void ArcCenSaEa1Click();
void Arc3Points1Click();
void ArcSpEpMid1Click();
void Arrow1Click();
void Diagonal1Click();
void Horizontal1Click();
void Vertical1Click();
void Rectangle1Click();
void Text1Click();
void Text2Click();
void ZoomWindow1Click();
void Center2Click();
