// What the paper-format commands share with the new-drawing dialog: the
// name of a paper format by its size, and a dialog of labelled values each
// checked against a range (a sheet size, the grid steps, a scale).
#pragma once

// Copies to out (at least 30 bytes) the name of the first format of the
// metric (inch 0) or inch list whose width and height both lie within 0.001
// of (w, h); message 6382 when none does.
void file_format_name(double w, double h, char* out, int inch);
// A dialog of count labelled fields for values (each checked against min and
// max); 1 when OK took them, 0 after Back or Cancel (sys_go_on 0).
int file_sheet_size_dialog(double* values, const char* const* labels, const char* title, int count, double min,
                           double max, int check_flags);
int file_scale_value_dialog(double* value, const char* prompt, double min, double max, int check_flags);
