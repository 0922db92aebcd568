// The dialogs of the gear calculations: the choice of a standard module, a
// helix angle or a standard ratio with its whole-number tooth pairs from the
// tables of the data directory, and the list of a calculation's results.
//
// Each chooser reads its table afresh.  A pick writes the value; Back writes
// the chooser's "nothing" (-1 for module and helix angle, ratio 0) and
// returns with sys_go_on set; Cancel leaves the values, clears sys_go_on
// and sets inp_break; a table that cannot be read is said in a box and
// leaves the values as they were.
#pragma once

void calc_gear_module_choose(double* module);
void calc_gear_helix_choose(double* beta);
void calc_gear_ratio_choose(double* ratio, int* z1, int* z2);

// Shows count lines of a NUL-separated list under the column heading,
// indented by indent + 1 blanks.  Back returns to the calculation, Cancel
// leaves sys_go_on cleared and inp_break set.
void calc_gear_results_view(const char* lines, int count, int indent);
