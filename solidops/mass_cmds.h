// The measuring commands of the 3D mode: 315 volume, centre of gravity and
// mass; 378 surface area; 379 moment of inertia about an axis through two
// points.  Results show in all four unit systems, the drawing's own first;
// the mass needs a density from the materials file "ro.dat".
//
// Owns mass_accuracy, mass_accuracy_inertia and the density text of the
// materials dialog (kept while the program runs).
#pragma once
#include <string>
#include <vector>

#include "solid3d/mesh/sol_math.h"

struct SolidRecord;

extern int mass_accuracy;           // slices per box edge: 100, 200, 400 or 1000
extern int mass_accuracy_inertia;

void mass_volume_cmd();
void mass_area_cmd();
void mass_inertia_cmd();

// The accuracy dialog: the value of the last radio button pressed (the
// current one when none was), also when left with Back or Cancel.
int mass_accuracy_dlg(int current, int inertia);
// Result dialogs.  state > 0: the caller needs a mass (OK refused until a
// density was applied; then state 2, the unit texts "kg" and "lb" 40
// characters apart, the masses in kg and lb).
void mass_show_volume(double volume, Point3D centre, int* state, char* unit_texts, double* masses);
void mass_show_area(double area);
void mass_show_inertia(double integral);
// Mode 1 moves the solid's vertices so that the axis p[0]-p[1] is the z
// axis; mode 0 puts them back.
void mass_axis_transform(int mode, const Point3D* axis, SolidRecord* solid);

// The materials file: names and densities (kg/dm3).  0 read; -1 when it
// cannot be opened; 1 when its data is faulty (*bad_line the line number
// where reading stopped; no materials).
int mass_load_materials(const char* path, std::vector<std::string>* names, std::vector<double>* densities,
                        int* bad_line);
// The density dialog over "ro.dat" in the data directory: 0 and the
// density accepted, -1 when the file cannot be opened or the user went
// back or cancelled.
int mass_read_materials(double* density);
