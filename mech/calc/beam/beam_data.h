// The beam of command 316: its parameters, the three tables the command
// holds (cross-sections, supports, loads) and the node array of a solution.
// Lengths in mm, forces in N, moments and torques in N*m as entered, line
// loads in N/m, moduli and stresses in N/mm^2.
#pragma once
#include <cstdint>

struct DialogForm;

// The kinds are kept in a namespace of their own: the section shapes of the
// torsion check use some of the same words for other values.
namespace beam {

enum SectionKind {
    SECTION_SQUARE = 0,
    SECTION_RECTANGLE = 1,
    SECTION_CIRCLE = 2,
    SECTION_TUBE = 3,
    SECTION_HEXAGON = 4,
    SECTION_USER = 5,
};

// Single bits, so that the supports of a beam can be or-ed together.
enum SupportKind {
    SUPPORT_ROLLER = 1,   // holds the deflection
    SUPPORT_PIN = 2,      // deflection and axial displacement
    SUPPORT_CLAMP = 4,    // deflection, slope, axial displacement and twist
    SUPPORT_TORSION = 8,  // the twist only
};

enum LoadKind {
    LOAD_FORCE_POLAR = 0,  // magnitude and angle from the transverse direction
    LOAD_FORCE_XY = 1,     // components
    LOAD_MOMENT = 2,
    LOAD_TORQUE = 3,
    LOAD_LINE = 4,
};

}  // namespace beam

// Table limits; each table has one slot more, for the entry being edited.
enum { BEAM_MAX_SECTIONS = 50, BEAM_MAX_SUPPORTS = 25, BEAM_MAX_LOADS = 100 };

// Mesh limits: the element count the solver takes, and the node capacity a
// Calculate may ask for.
enum { BEAM_MAX_ELEMENTS = 100000, BEAM_MAX_NODES = 200000 };

struct BeamSection {
    double dim1, dim2, dim3;  // by kind: side; b, h; d; D, t; across flats; I, W, A
    double end;               // right end, from the beam's left end
    int kind;                 // beam::SectionKind
};

struct BeamSupport {
    double position;
    int kind;  // beam::SupportKind
};

struct BeamLoad {
    double fx, fy;      // axial and transverse components
    double force;       // magnitude (point forces)
    double angle;       // degrees from the transverse direction
    double moment;      // N*m
    double torque;      // N*m
    double q_uniform;   // constant part of a line load, N/m
    double q_linear;    // part growing from 0 at the position to full at the far end, N/m
    double extent;      // signed length of a line load (negative: to the left)
    double position;    // where the load acts (a line load: where it starts)
    double from, to;    // ends of a line load
    int pieces;         // pieces of the solution, set by the checks of Calculate
    int kind;           // beam::LoadKind
};

// One node of the mesh.  The element values describe the element that ends
// at this node; node 0 carries none.  Left values belong to the end of the
// element to the left of the node, right values to the start of the one to
// its right.
struct BeamNode {
    double area, inertia, modulus, torsion_const, torsion_modulus;
    double shear_factor;  // shear deformation factor of the element stiffness (0)
    double length;
    int support;          // beam::SupportKind at this node, 0 for none
    int mesh_point;       // 1 for a node of the equal division
    double fx, fy;        // applied forces, N
    double moment, torque;  // applied, N*mm
    double react_axial, react_transverse;  // N
    double react_moment, react_torque;     // N*m
    double axial_left, axial_right;
    double shear_left, shear_right;
    double moment_left, moment_right;  // N*m
    double torque_left, torque_right;  // N*m
    double displ_axial;  // mm
    double deflection;   // mm
    double slope;        // rad
    double twist;        // rad
    double stress_axial_left, stress_axial_right;
    double stress_bend_left, stress_bend_right;
    double stress_tors_left, stress_tors_right;
    double stress_eq_left, stress_eq_right;
    double x;
};

struct BeamParams {
    DialogForm* form;
    int canvas_item;
    int canvas_width, canvas_height;
    double scale;  // pixels per mm along the beam
    int results_valid;
    double length;
    double e_modulus, poisson, g_modulus;
    double stress_limit;
    int element_count;
    int piece_threshold;
    double piece_length;
    int pieces_total;
    int nodes_allocated, node_count;
    int section_count, support_count, load_count;
    int entered;
    int has_axial, has_transverse, has_moment, has_torque, has_user_section;
    int hypothesis;  // 0: equivalent stress with 4 tau^2, 1: with 3 tau^2
};

// The tables and the node array of one run of the command.
struct BeamTables {
    BeamSection sections[BEAM_MAX_SECTIONS + 1];
    BeamSupport supports[BEAM_MAX_SUPPORTS + 1];
    BeamLoad loads[BEAM_MAX_LOADS + 1];
    BeamNode* nodes;  // null while not allocated
};

// The parameters a run starts with; char_height picks the canvas size.
void calc_beam_init_params(BeamParams* params, int char_height);
