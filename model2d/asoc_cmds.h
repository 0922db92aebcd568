// The parameter-group commands: 202 binds lines and arcs into a new group
// and runs the dimensioning stage, 203 solves a group again around the
// parameter dialog, 213 changes a group's members; and the point pick
// through which the dimension creators take their points while a group is
// being dimensioned.  Their inputs and dialogs are reached through
// asoc_ui_host, which the program fills (a null member ends the input).
//
// Owns the pick state of the dimension being bound and the fixed end of
// command 203.  Promises: a cancelled stage leaves no tuple and no row.
#pragma once
#include <cstdint>

struct EntityNode;
struct EntityRecord;

enum { ASOC_ICON_CHOICES = 11, ASOC_KEY_MENU = 186, ASOC_SEL_DRAW = 0x100 };
// Buttons of the parameter dialog (results below 0).
enum {
    ASOC_DLG_FIXED = -1, ASOC_DLG_FORMULA = -2, ASOC_DLG_APPLY = -3, ASOC_DLG_MOVE = -4, ASOC_DLG_OK = -5,
    ASOC_DLG_CANCEL = -6,
};

struct AsocUiHost {
    // Selection with the prompt, kind mask and selection options (with
    // ASOC_SEL_DRAW the switch key offers lines and arcs to draw among the
    // selecting, and X takes dimensions while removing); the id it returned
    // (-1 none); sys_go_on 0 when the user ended it.
    int (*select)(const char* prompt, int32_t kinds, int options);
    // One entity of the kinds; null when the input ended.
    EntityNode* (*pick)(const char* prompt, int32_t kinds, double* x, double* y);
    // A point (ASOC_POINT_*): with ASOC_PT_SWITCH the switch key answers
    // ASOC_POINT_SWITCH, with ASOC_PT_ACCEPT Enter answers ASOC_POINT_ACCEPT;
    // the line the point was snapped to in *line (null none).
    int (*get_point)(const char* prompt, int options, double* x, double* y, EntityNode** line);
    // The next key, or ASOC_KEY_MENU with a waiting "$n" choice in text.
    int (*stage_key)(const char* prompt, char* text, int size);
    void (*icon_bar)(int show);
    // 0 go on, 1 finish and store, 2 cancel.
    int (*end_dialog)();
    // A chosen line (>= 0) or a button (ASOC_DLG_*) of the parameter
    // dialog with the variable lines and the status line.
    int (*param_dialog)(const char* const* lines, int count, const char* status);
    // A value or a text asked: 1 given, -1 a step back, 0 cancelled.
    int (*enter_value)(const char* prompt, double* value);
    int (*enter_text)(const char* prompt, char* text, int size);
    void (*run_dimension)(int choice);                        // icons 0 to 7 of the stage
    void (*redraw_view)();
    void (*beep)();
    void (*edit_dimension)();   // the dimension editor: a dimension picked and placed anew
    // 1 when the last input ended by a step back, which is taken (the
    // command goes on); 0 when it ended otherwise.
    int (*took_step_back)();
    // Ends the running input as Esc would.
    void (*end_input)();
    // Runs the command of a hot key (a code above 128).
    void (*hot_key)(int key);
    // The parameter dialog stays on screen between its answers: the status
    // line shows a text at once, and the dialog closes.
    void (*param_status)(const char* status);
    void (*param_close)();
    // One entity of the kinds in *node (ASOC_POINT_GOT), or what else ended
    // the pick, with the options of get_point.
    int (*pick_switch)(const char* prompt, int32_t kinds, int options, double* x, double* y, EntityNode** node);
};
enum { ASOC_PT_SWITCH = 1, ASOC_PT_ACCEPT = 2 };
enum { ASOC_POINT_ENDED, ASOC_POINT_GOT, ASOC_POINT_SWITCH, ASOC_POINT_ACCEPT, ASOC_POINT_BACK };
extern AsocUiHost asoc_ui_host;

// The point pick of a dimension creator: kind 1 horizontal, 2 vertical, 4
// radius, 5 diameter; step 1, 2 points, 3 placement, 4 store (rec).  0
// when the input ended.
int asoc_pick_point(int kind, int type, int step, double* x, double* y, EntityRecord* rec);

// The dimensioning stage: 1 when the group is to be stored.
int asoc_dim_stage();
// The parameter dialog around a fixed end.
int asoc_param_dialog(int fixed_item, int fixed_end);

void asoc_bind_cmd();          // 202
void asoc_edit_group_cmd();    // 203
void asoc_bind_dialog_cmd();   // 213
