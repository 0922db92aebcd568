// Arrowheads of arrow lines, dimension lines and dimension arcs, and the
// construction lines drawn across the whole view.
//
// Owns the construction-line lists (filled by the construction-line
// commands, saved with the drawing).  Their counts are the drawing header's
// fields 19 (horizontal), 18 (vertical), 22 and 23 (the inclined families),
// so that they are switched and saved with the header.  Shapes by code character '1'..'5'
// (anything else is '3'), for a size a: length L = 1.25 a, half-width
// 0.176 L; '1' closed and the line shortened by L, '2' closed, '3' open V,
// '4' filled, '5' oblique tick.
#pragma once
#include <cstdint>

#include "model2d/geo_kernel.h"

enum { CONS_HORZ_MAX = 100, CONS_VERT_MAX = 100, CONS_ANG_MAX = 30 };
enum { DRW_HDR_CONS_VERT = 18, DRW_HDR_CONS_HORZ = 19, DRW_HDR_CONS_ANG1 = 22, DRW_HDR_CONS_ANG2 = 23 };

extern double cons_horz_list[CONS_HORZ_MAX];
extern int32_t& cons_horz_count;   // drw_header[DRW_HDR_CONS_HORZ]
extern double cons_vert_list[CONS_VERT_MAX];
extern int32_t& cons_vert_count;   // drw_header[DRW_HDR_CONS_VERT]
extern double cons_ang1_list[CONS_ANG_MAX];
extern int32_t& cons_ang1_count;   // drw_header[DRW_HDR_CONS_ANG1]
extern double cons_ang2_list[CONS_ANG_MAX];
extern int32_t& cons_ang2_count;   // drw_header[DRW_HDR_CONS_ANG2]
extern double cons_angle1, cons_angle2;   // degrees

// seg: x0, y0, x1, y1; at_end 1 puts the tip on (x1, y1).
void scr_draw_arrowhead(int code, int at_end, const double* seg, double a);
// pts: n points, then the start and the end arrowhead size.
void scr_draw_arrow_line(int n, const double* pts, int code);
void scr_polyline_arrows(int at_start, int at_end, int n, const double* pts, double a);
void scr_arc_with_arrows(int at_start, int at_end, const ArcGeom* arc, double a);
void scr_arc_arrowhead(int at_start, const ArcGeom* arc, double a);
void scr_draw_short_segment(int short_start, int short_end, const double* seg, double a, double b);
void geo_shorten_segment(int short_start, int short_end, double* seg, double a, double b);

void scr_consline_horz(double y);
void scr_consline_vert(double x);
void scr_consline_ang1(double c);
void scr_consline_ang2(double c);
void scr_conslines_redraw();

// Start and end code characters of an arrow-line code ('0' none).
void scr_arrow_codes(int code, char* start, char* end);
