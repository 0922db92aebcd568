// The display, cursor and step settings of the drawing area, the user
// origin, identify and the system information list: the commands and
// their dialogs.  Each follows the input protocol of the inputs: Esc ends
// with inp_break and changes nothing, the step-back key with inp_back.
#pragma once
#include <string>
#include <vector>

// The constraint modes run 1, 2, 3, 2, 3 ...; the sign (a mode suspended by
// a running input) stays.
int view_next_cursor_mode(int mode);

void view_step_dialog(int on);      // 227 (1), 252 (0)
void view_cursor_mode(int cycle);   // 228 (1), 237 (0)
void view_set_origin_cmd();         // 231
void ent_identify_cmd();            // 232
void sys_info_cmd();                // 230
// The lines command 230 shows.
std::vector<std::string> sys_info_lines();
void view_display_dialog();         // 114
void view_cursor_dialog();          // 115
// The overview dialog of command 243: 1 with the new view in rect.
int view_overview_dialog(double* rect);
// The next mode of the 3D view's dynamic loop, asked by the switch key: 1
// (rotate) or 3 (zoom); OK and Back leave 0; Cancel ends the input.
void view_dynamic_choice(int* mode);
