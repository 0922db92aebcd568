// Command 316: the beam calculation.  The dialog holds the beam data, the
// sections, supports and loads, solves the beam on Calculate, draws the
// scheme or one of twelve diagrams on its canvas, lists the results and
// saves them as a text file.
#pragma once
#include "mech/calc/beam/beam_data.h"

// Runs the command; returns 1.
int calc_beam();

// The dialogs of the command, each on the command's parameters and tables.
void calc_beam_data_dialog(BeamParams* params);
void calc_beam_picture_dialog();
void calc_beam_box_state(BeamParams params, int checked, int item, int load_class);
void calc_beam_sections_dialog(BeamTables* tables, BeamParams* params);
void calc_beam_supports_dialog(BeamTables* tables, BeamParams* params);
void calc_beam_loads_dialog(BeamTables* tables, BeamParams* params);
void calc_beam_section_edit(BeamTables* tables, BeamParams* params, int index);
void calc_beam_support_edit(BeamTables* tables, BeamParams* params, int index);
void calc_beam_load_edit(BeamTables* tables, BeamParams* params, int index);
void calc_beam_results_dialog(const BeamNode* nodes, BeamParams params);
void calc_beam_save_results(const BeamNode* nodes, BeamParams params, const BeamSection* sections,
                            const BeamSupport* supports, const BeamLoad* loads);
