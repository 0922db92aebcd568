// The dialogs of the welding symbol command apart from its main dialog: the
// text style dialog (shared with the tolerance frames), the welding process
// list, the layout, line attribute, arrowhead and tail dialogs, the weld
// option (command 421) and the preview every symbol dialog draws into its
// canvas.
//
// Conventions: title message 6152; OK, Back and Cancel close; Back changes
// nothing further; Cancel also clears sys_go_on (and mostly sets inp_break)
// so that the command stops; a dialog that edits a copy writes it back only
// on OK.
#pragma once
#include "symbols/weld_service.h"
#include "symbols/weld_state.h"
#include "ui/dlg.h"

// The eight reals handed to the text style dialog.
struct WeldStyleRecord {
    double mode;   // 1: start from this record
    double height, slant, width_factor;
    double font, level, line_type, colour;
};

void weld_text_style_dialog(WeldStyleRecord* r);
// The welding processes of "technum.dat" in the data directory: code and
// text pairs, at most 100, each field cut to its width.
enum { WELD_PROCESS_MAX = 100, WELD_PROCESS_CODE = 50, WELD_PROCESS_TEXT = 120 };
struct WeldProcessList {
    int count = 0;
    char code[WELD_PROCESS_MAX][WELD_PROCESS_CODE];
    char text[WELD_PROCESS_MAX][WELD_PROCESS_TEXT];
};
void weld_read_processes(WeldProcessList* list);
// 1 after OK with a code, -1 after Cancel, 0 after Back.
int weld_process_dialog(WeldSymbolState* s);
void weld_layout_dialog(WeldSymbolState* s);
void weld_attr_dialog(WeldSymbolState* s);
void weld_arrow_dialog(WeldSymbolState* s);
// The pen, size and shape of an arrowhead: plain (the welding symbol's
// arrow), with the switch to a datum triangle (shape + 10), or of a datum
// triangle itself (a whole-number size, filled 1.0 or open 2.0).  The
// chosen pen is taken only by OK; size and shape as soon as they are given.
enum { WELD_ARROW_PLAIN, WELD_ARROW_OR_TRIANGLE, WELD_ARROW_TRIANGLE };
void weld_arrow_style_dialog(WeldArrowStyle* s, int variant);
// 1 when the first tail line was accepted at least once.
int weld_tail_lines_dialog(WeldSymbolState* s);
// 1 after OK or Back, 0 after Cancel.
int weld_tail_ref_dialog(WeldSymbolState* s);
// Command 421: how staggered intermittent welds are shown.
void cfgdlg_weld_option();

// The preview of a symbol in a canvas: the view is the world window from
// (0, 0) to (width, height); the record's points become (1, 1) and knee;
// a copy with the preview sizes is drawn.  What the geometry returns.
int weld_canvas_preview(DialogForm* f, int canvas, WeldSymbolState* s, double width, double height, Pt2 knee);
// Clears the canvas, selects it for drawing and sets the view to the world
// window from (0, 0) to (width, height); dlg_canvas_select with 0 ends it.
void weld_canvas_begin(DialogForm* f, int canvas, double width, double height);
// The place of item in a list of item numbers, or -1.
int weld_item_index(const int* items, int count, int item);

// The closing row of the symbol dialogs: OK, Back and Cancel on one row,
// after the reset button (message 6219) when defaults is given.
struct WeldButtons {
    int ok, back, cancel;
};
WeldButtons weld_add_closing_row(DialogForm** f, int ok_flags, int* defaults = nullptr);
// Reads the numbered item's text (the fired text when it fired) into text.
void weld_field_text(DialogForm* f, int field, int fired, const char* fired_text, char* text);
