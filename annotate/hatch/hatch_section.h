// The section state of the section-properties command and the sums over
// its strips.  While hatch_section_mode is 1 the hatch command skips its
// settings, the boundary assembly measures the contour, and the hatch line
// generator hands every finished record to hatch_section_collect instead
// of storing or drawing it.
//
// Owns the section state below (cleared on entry and exit of the command).
// Promises: the strip lists grow as the generator needs; the sums read only
// the collected strips.
#pragma once
#include <cstdint>
#include <vector>

struct HatchSectionState {
    uint8_t mode;                 // hatch_section_mode
    int32_t strip_choice;         // 0..4
    double box[4];                // min x, min y, max x, max y of the contour
    double perimeter;
    double width;                 // strip width w
    std::vector<double> horz;     // segments x0, y0, x1, y1
    std::vector<double> vert;
    uint8_t horizontal;           // 1 while the horizontal pass runs
    double area, xc, yc, ix, iy, wx, wy;
};
extern HatchSectionState hatch_section;
#define hatch_section_mode (hatch_section.mode)

// Empties the state (lists released, box at its empty values).
void hatch_section_clear();
// The strip width for the contour's box and the strip choice.
double hatch_section_strip_width();
// Appends count / 2 segments of points (x, y pairs) to the list selected.
void hatch_section_collect(int count, const double* points);
// -1 when either list is empty, else 0 with the results computed.
int hatch_section_sums();

// The section-properties command (380) and its two dialogs.
void hatch_section_props_cmd();
// kind: 0 point inside, 1 picked entities; choice 0..4.
void hatch_section_strips_dialog(int* kind, int* choice);
// The results dialog; 5824 adds the centroid's construction lines.
void hatch_section_results(int picked);
