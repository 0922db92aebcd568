// Straight-line figures: axis lines through two points or as the axes of a
// circle (commands 3, 396, 397) and the axis-parallel rectangle (command 4).
// Every figure is one undo step; each command repeats until Esc.
#pragma once

// The overhang of axis lines beyond their figure: 5 mm on paper at the
// drawing's scale, in the drawing's units.
double ed_axis_overhang();
// The four axes of the circle (cx, cy, r) with the overhang o as one undo step.
void ed_store_circle_axes(double cx, double cy, double r, double o);

void ed_axis_lines(int kind);   // 0 asks the way, 1 through two points, 2 axes of a circle
void ed_rectangle();
