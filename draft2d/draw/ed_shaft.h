// The turned-part outline (command 186): the side view of a stepped shaft
// about a horizontal axis.  The first point fixes the axis and the start;
// every further point gives the end of a step and its radius.  Each step is
// drawn above and below the axis with its shoulder, chamfers at corners and
// fillet arcs in the inner corners of shoulders, as the settings say; Enter
// closes the part with its end face and stores it as lines and arcs, one
// undo step a part.  The settings live for the program run.
#pragma once
#include <cstdint>
#include <vector>

#include "model2d/geo_kernel.h"

struct EdShaftSettings {
    double fillet;         // radius of the fillet arcs
    double chamfer;        // both legs of a 45 degree chamfer
    int32_t fillets;       // 1: fillet arcs in inner corners
    int32_t reference;     // 1: relative x from the first point, 2: from the previous one
    int32_t corner_kind;   // 0 none, 1 every step, 2 first step and end face, 3 as 1
    uint8_t defaults_applied;
};
extern EdShaftSettings ed_shaft_settings;

// The figure of one entered point (record 0: the first point, no figure).
struct ShaftStep {
    ArcGeom arcs[4];
    Seg2 segs[16];
    Pt2 pt;          // the point, mirrored above the axis
    double radius;   // pt.y - axis
    int32_t n_arcs, n_segs;
};

// One step's options (reset before every step).
struct ShaftStepOptions {
    int taper, keep_radius;
};

// Appends the figure of the step to (x, y) to the records (the first call
// with an empty array takes the first point): the axis is steps[0].pt.y;
// a point below the axis is mirrored above it.
void ed_shaft_add_step(std::vector<ShaftStep>& steps, double x, double y, const EdShaftSettings& s, int taper);
// The end face on the last step.
void ed_shaft_end_face(std::vector<ShaftStep>& steps, const EdShaftSettings& s);
// Stores the records' arcs and lines (lines of squared length up to 0.01
// are left out) with the current attributes; the count stored.
int ed_shaft_store(const std::vector<ShaftStep>& steps);

// Edits the settings in place; the two one-step options are enabled only
// when step_asked is not 0.  OK keeps sys_go_on; Cancel clears it and sets
// inp_break; Back clears it and sets inp_back.
void ed_shaft_dialog(double* fillet, double* chamfer, int32_t* reference, int32_t* fillets, int32_t* corner_kind,
                     int* taper, int* keep_radius, int step_asked);

void ed_shaft_outline();   // 186
