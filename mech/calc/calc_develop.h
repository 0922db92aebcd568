// Developments of pipe pieces: the flat patterns of a pipe cut at both ends,
// a cone frustum cut at both ends, a branch on a pipe, a branch on a cone
// and a rectangle-to-circle transition.  Each piece's stations are computed
// from its dialog values alone, with the base point (x0, y0) and the gap g
// of the drawing (0.4 x the text height), into a plan: the elements to draw
// in their order, the station listing's text and the position numbers.
// The commands then draw the plan, write the listing and place the numbers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One element of a development, drawn by the calculation drawing routines.
struct CalcDevElement {
    enum Kind : char { ORIGIN = 'o', CIRCLE = 'c', LINE = 'l', ARC = 'a' };
    char kind;
    char style;    // lines: the style letter ("t" outline, "c" fold line)
    double v[6];   // origin x y; circle cx cy r; line x1 y1 x2 y2; arc cx cy xa ya xb yb
};

// A position number and the station it is placed for.
struct CalcDevLabel {
    int number;
    double x, y;
};

struct CalcDevelopment {
    std::vector<CalcDevElement> elements;
    std::string listing;   // the listing file's bytes, header first ('\n' line ends)
    std::vector<CalcDevLabel> labels;
};

// The values of the dialogs, in the order of their fields.
struct CalcRroValues {   // pipe cut at both ends
    double a1, a2, f, D, L;
    int32_t n;
};
struct CalcRkkValues {   // cone frustum cut at both ends
    double a1, a2, f, b, H, A;
    int32_t n1, n2;
};
struct CalcRrrValues {   // branch on a pipe
    double a, d, D;
    int32_t n;
};
struct CalcRkrValues {   // branch on a cone; w the cone angle (radians) the dialog computes
    double d1, d2, dp, h, e;
    int32_t n;
    double w;
};
struct CalcRrhValues {   // rectangle-to-circle transition
    double A, B, cx, cy, H, D;
    int32_t n;
};

// The header line of every station listing.
extern const char calc_listing_header[];

// The cone angle of the branch-on-cone dialog: atan(h / (d2/2 - d1/2)), in
// 0..pi.
double calc_cone_angle(double d1, double d2, double h);
// True when a branch of diameter dp whose axis stands e above the large end
// of the cone fits on it.
bool calc_branch_fits_cone(double d2, double dp, double e, double w);

void calc_develop_rro_plan(const CalcRroValues& v, double x0, double y0, double g, CalcDevelopment* out);
void calc_develop_rkk_plan(const CalcRkkValues& v, double x0, double y0, double g, CalcDevelopment* out);
void calc_develop_rrr_plan(const CalcRrrValues& v, double x0, double y0, double g, CalcDevelopment* out);
void calc_develop_rkr_plan(const CalcRkrValues& v, double x0, double y0, double g, CalcDevelopment* out);
void calc_develop_rrh_plan(const CalcRrhValues& v, double x0, double y0, double g, CalcDevelopment* out);
