// The beam solution: the checks of Calculate, the mesh, the element
// properties, the three finite-element systems (bending, tension and
// compression, torsion), the element forces and the stresses.  Everything
// here runs without a dialog; the command hands in the progress window and
// the Esc test through BeamProgress.
#pragma once
#include "mech/calc/beam/beam_data.h"

// How a solution reports its progress and asks whether to stop: every hook
// may be null.  open shows the window with its text and total, step reports
// row i done and returns 1 for the Stop button, stop_key returns 1 for Esc,
// close takes the window away.
struct BeamProgress {
    void (*open)(const char* text, int total);
    int (*step)(int done);
    int (*stop_key)();
    void (*close)();
};

// The outcome of calc_beam_check: message 0 when the beam may be solved,
// otherwise the message of the first failed check (the command builds the
// text of 4729 from end and length).  notice is 4737 when torsion will not
// be solved for a user section.
struct BeamCheck {
    int message;
    int notice;
    double end;  // end of the last section, for 4729
};

// The piece count of a line load of extent l (never above BEAM_MAX_NODES + 1).
int calc_beam_line_pieces(double extent, int threshold, double piece_length);

// The checks of Calculate, in their order; recomputes the load-class flags,
// the piece counts of the loads and pieces_total first.
BeamCheck calc_beam_check(BeamParams* params, const BeamSection* sections, const BeamSupport* supports,
                          BeamLoad* loads);

// What a line load covers: from and to out of position and extent.
void calc_beam_line_ends(BeamLoad* load);
// A point force of kind 0: the components out of force and angle.
void calc_beam_force_components(BeamLoad* load);
// A point force of kind 1: magnitude and angle for the drawing out of the
// components (a force against the transverse direction keeps its sign, so
// the arrow points the way the components do).
void calc_beam_force_polar(BeamLoad* load);

// The section values of one element: area, inertia, modulus, torsion
// constant and torsion modulus written into node.
void calc_beam_section_values(const BeamSection& section, BeamNode* node);

enum { BEAM_SOLVER_BAND = 0, BEAM_SOLVER_FULL = 1 };
enum { BEAM_SOLVED = 1, BEAM_STOPPED = 0, BEAM_NO_MEMORY = -1, BEAM_NOT_FINITE = -2 };

// The whole solution after passed checks: frees tables->nodes, builds the
// mesh, solves the systems the load classes ask for and fills the nodes with
// displacements, reactions, forces and stresses.  BEAM_SOLVED leaves the
// node array with node_count nodes and sets results_valid; every other
// outcome frees it and clears results_valid.  The band solver works in
// quadruple precision and keeps the deflection exact to 1e-12 at the largest
// element count; the full solver is the plain elimination of every row over
// every unknown in double precision, kept as a reference for small beams.
int calc_beam_solve(BeamParams* params, BeamTables* tables, const BeamProgress* progress,
                    int solver = BEAM_SOLVER_BAND);

// Frees the node array of a run.
void calc_beam_free_nodes(BeamParams* params, BeamTables* tables);

// One system of the full elimination: a row's coefficients (one a unknown)
// and its right-hand side; an unknown's value, whether it is held and the
// number of its degree of freedom.
struct EquationRow {
    double* coef;
    double rhs;
};
struct BeamUnknown {
    double value;
    int constrained;
    int dof;
};
// Solves the first m unknowns of rows by elimination with row exchanges;
// 1 when solved, 0 when stopped through progress.
int calc_beam_solve_system(EquationRow* rows, BeamUnknown* unknowns, int m, const BeamProgress* progress);

// The beam data taken (OK of the beam data dialog): entered set, results no
// longer valid, G = E / (2 (1 + nu)) and the drawing scale of the canvas.
void calc_beam_accept_data(BeamParams* params);
