// filecmds: the File menu's commands, the file and print buttons and the
// two clipboard items of the Edit menu.
//
// The handlers choose names with the common file dialogs, call the drawing
// store, the exports and the plot import, report the outcome in message
// boxes and keep the window title in step; none of them ends a running
// tool.  Open, Save and Save As live with the main window (the start and
// the close rely on them).
#pragma once
#include <string>

#include "sketra/forms/forms.h"

void New1Click();
void DXFOut1Click();
void HPGL2Click();
void HPGL1Click();
void CopytoClipboard1Click();
void CopyWhole1Click();
// PrintClick and UndoQuitClick: cad2form.h.

// The printer settings and cancel dialogs, made after the main window.
void CreatePrintDialogs();
void FreePrintDialogs();
// The window shown while a plot file is read.
TForm* MakeImportHPGL();
// Reads a plot file into the drawing with the import window shown and the
// main window hidden (when it is shown at all).
void ImportPlotFile(const std::string& name);
