// Arcs, point marks and pixel labels of 2D output.
//
// Owns the circle tables: arcs are polylines through the table points of a
// full circle of scr_circle_steps steps (or, on the screen, native arcs where
// the arc display setting allows it).  Promises: entry scr_circle_steps of
// each table equals entry 0, and the tables always match scr_circle_steps.
#pragma once
#include <cstdint>

#include "model2d/geo_kernel.h"

enum { SCR_CIRCLE_STEPS_MIN = 50, SCR_CIRCLE_STEPS_MAX = 250 };

extern int32_t scr_circle_steps;
extern double scr_circle_step;   // degrees
extern double scr_circle_sin[SCR_CIRCLE_STEPS_MAX + 1];
extern double scr_circle_cos[SCR_CIRCLE_STEPS_MAX + 1];
extern uint8_t scr_centre_blocks;   // set around arc entities: record the centre block

void scr_set_circle_steps(int n);
int scr_draw_arc(const ArcGeom* arc);
// The arc on a job of the band workers (scr_output.h), the circle tables
// made and the printer's own arcs off.
struct ScrJob;
void scr_job_arc(ScrJob* job, const ArcGeom* arc);
// block: left x, top y, right x, bottom y (canvas), start and sweep in 1/64 degree.
void scr_px_arc(const int32_t* block);
void scr_draw_point(double x, double y);
void scr_px_point(int32_t cx, int32_t cy);
void scr_draw_plus(double x, double y);
void scr_draw_star(double x, double y);
void scr_draw_point_label(int32_t px, int32_t py, int ch);   // py from the bottom
void scr_draw_glyph(int gc, int32_t x, int32_t y, int ch);    // gc 0 label, 1 colour 1
void scr_px_polyline(int gc, const int16_t* pts, int n, int32_t dx, int32_t dy);
void scr_draw_seg_pairs(int n, const double* pts);
void scr_draw_segment(const double* seg);
