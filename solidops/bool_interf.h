// The interference check of solids (commands 313, 314, 433-437).
//
// Owns bool_interf.  Promises: the check changes no solid; the markers and
// the wire solid of the results live only while the result dialog is open;
// the sets and results are dropped whenever the model is cleared, reloaded
// or a solid of a set is removed.
#pragma once
#include <cstdint>

#include "solid3d/model/sol_record.h"

struct InterferenceState {
    int32_t valid;
    SolidRecord** first;
    int32_t first_count;
    SolidRecord** second;
    int32_t second_count;
    int32_t found;
    Point3D* segments;   // start and end of each segment
    int32_t segment_count;
    Point3D* inside;
    int32_t* inside_ids;
    int32_t inside_count;
    Point3D* identical;
    int32_t* identical_ids;
    int32_t identical_count;
    Point3D* locators;
    int32_t locator_count;
};
extern InterferenceState bool_interf;

void bool_interf_cmd(int again);
void bool_interf_all_cmd(int type);
void bool_interf_show(int beep);
void bool_interf_clear_sets();
void bool_interf_clear_results();
void bool_interf_forget_solid(SolidRecord* solid);
SolidRecord* bool_wire_solid_new(const Point3D* points, int count);
// One solid against its partners of the given type (0 the second set, 1 the
// candidates after it, 2 the candidates of the other set, 3 the selected
// ones); 0 when the user stopped.
int bool_interf_pair(SolidRecord* solid, int type);
int bool_interf_next_partner(int counter, SolidRecord** out, SolidRecord* solid, int type);
int bool_interf_same_solid(SolidRecord* solid, SolidRecord* partner);
int bool_interf_contact_point(SolidRecord* solid, SolidRecord* partner, Point3D* out, const double* box_a,
                              const double* box_b, int32_t* out_id);
int bool_interf_separated(SolidRecord* root_a, SolidRecord* root_b, const double* box_a, const double* box_b);
void bool_interf_box(SolidRecord* solid, double* box);
// The drawing-switch record of the interference state: direction 0 saves
// the live state into a new record (the live state then empty), 1 restores
// it from one; freed; the live state dropped when the model is forgotten.
void* bool_interf_context(void* record, int direction);
void bool_interf_context_free(void* record);
void bool_interf_forget();
