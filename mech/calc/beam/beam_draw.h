// The canvas of the beam dialog: the scheme of the beam (band, section ends,
// supports and loads) and the twelve result diagrams, in canvas pixels with
// y counted upward from the bottom.
#pragma once
#include "mech/calc/beam/beam_data.h"

// The scheme; a null table leaves that table out.
void calc_beam_draw_scheme(const BeamSection* sections, const BeamSupport* supports, const BeamLoad* loads,
                           BeamParams params);
// kind 0 deflection, 1 axial displacement, 2 slope, 3 angle of twist.
void calc_beam_draw_displacements(const BeamNode* nodes, BeamParams params, int kind);
// kind 0 shear force, 1 axial force, 2 bending moment, 3 torque, 4
// equivalent stress, 5 axial stress, 6 bending stress, 7 torsional stress.
void calc_beam_draw_forces(const BeamNode* nodes, BeamParams params, int kind);
// A support symbol at column px(x): its lower part hangs from y - dy, its
// upper part rises from y + dy.  Other kinds than 1, 2, 4 and 8 draw nothing.
void calc_beam_draw_support(int kind, double x, BeamParams params, int y, int dy);
