// Extending lines and arcs to a boundary (command 48): the boundary is a
// picked line segment or arc (members of blocks and groups too) or a line
// through two typed points; then any number of targets are lengthened, never
// shortened, each one undo step.
#pragma once

// Boundary: a line (circle null) through seg, or the circle of circle.
struct ExtendBoundary {
    int is_circle;
    double seg[4];
    double circle[5];
};

// A line target of n points picked on segment k near (px, py): 0 with the
// changed points in out (*out_n points) or, when *new_line is set, the
// two-point line to add; else the number of the message that refuses it.
int ed_extend_line(const ExtendBoundary* b, const double* xy, int n, int k, double px, double py, double* out,
                   int* out_n, int* new_line);
// An arc target (five reals) picked near (px, py): 0 with the new reals in
// out, else the message number.
int ed_extend_arc(const ExtendBoundary* b, const double* arc, double px, double py, double* out);

void ed_extend_to_boundary();
