// editcmds: the editing and selection commands of the main window (the Edit,
// Select and Unselect menus and the Edit page), Include File, Offset, Query,
// and the edits a right click starts on a gathered selection.
#pragma once
#include <cstdint>

void WireEditCommands();
void FreeEditCommands();
// The right click that ended a selection tool with entities selected: the
// waiting command (code rc) goes on with them.
void RunSelectionAction(int32_t rc);
// Query mode: the entity the find left in the entity buffer is shown.
void ShowQueryOfFound();

extern double LastScaleFactor;
extern int32_t PolarCopies, ArrayColumns, ArrayRows;
extern double LastOffsetDistance;

void Copy1Click();
void Move1Click();
void Delete1Click();
void Rotate1Click();
void MirrorX1Click();
void MirrorY1Click();
void Scale1Click();
void Array2Click();
void Array1Click();
void Simplify1Click();
void Query1Click();
void InterSectButtonClick();
void Trim1Click();
void Gap1ButtonClick();
void Offset1Click();
void Include1Click();
