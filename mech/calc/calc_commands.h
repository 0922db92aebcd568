// The engineering calculations as commands: each builds its dialog, runs it
// until the user leaves through Back or Cancel, and returns.  Nothing is
// drawn into the drawing and nothing is saved.
#pragma once

void calc_key_joint();        // parallel keys
void calc_spline_joint();     // straight-sided splines
void calc_pin_joint();        // cross pins
void calc_screw_joint();      // bolts in tension, simple or preloaded
int calc_section_stress();    // torsion of a cross-section; returns 1
int calc_bearing_life();      // load rating a bearing needs for a load spectrum; returns 1
void calc_spring_ten();       // helical spring: stresses and force limit
void calc_spring_ext();       // helical spring: deflections and lengths

// The parts of the torsion check: the shape list stores the picked shape's
// index; each shape's dialog stores W and sets the index to -1 on Calculate.
void calc_section_pick_shape(int* shape_index);
void calc_section_circle(double* w, int* shape_index);
void calc_section_hollow_circle(double* w, int* shape_index);
void calc_section_ellipse(double* w, int* shape_index);
void calc_section_square(double* w, int* shape_index);
void calc_section_rectangle(double* w, int* shape_index);
void calc_section_hexagon(double* w, int* shape_index);

// The parts of the bearing calculation: the revolutions f1 f2 60 from a
// speed and a time (0 when left without Calculate), and the list of the
// committed load steps.
double calc_bearing_revolutions_dialog();
void calc_bearing_step_list(const double* q1, const double* q2, const double* revs, int count);

// The parts of the spring commands: a list shown read-only, a message under
// a title, the wire diameters of a table of the data directory (1, or 0
// after telling why not) and the choice of one of them (the first when none
// was picked).
void calc_spring_show_list(const char* lines, int width, int rows, int first, int count, const char* title);
void calc_spring_message(const char* title, const char* text);
int calc_spring_read_diameters(double** rows, int* count, const char* name);
double calc_spring_choose_diameter(const double* rows, int count, int visible, const char* title, const char* label);

// The gear calculations: spur and helical pairs (command 362), straight
// bevel pairs (command 363).
void calc_gear_pair();
void calc_gear_pair2();

// The V-belt drive (command 373); returns 1.
int calc_belt_drive();
