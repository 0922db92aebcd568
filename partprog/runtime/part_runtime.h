// The part-program runtime: everything a part program's body sees.
//
// A part program is this runtime plus one body function.  The main program
// writes the part's values and choices to "tmp0.fbw" in the current directory,
// starts the part program with no arguments and waits; the part program reads
// "tmp0.fbw", runs its body exactly once, and leaves the part's geometry in
// "tmp1.fbw": 2D drawing records, or, when the main program's 3D view is shown,
// a list of solid-description nodes.  The main program judges the run only by
// "tmp1.fbw": a part program shows nothing and always ends with exit code 0.
//
// What the runtime owns and promises:
//  1. Inputs.  Before the body runs, part_run publishes the globals of the
//     "Inputs" block.  Bodies read values through part_dim() and choices
//     through part_sel_char()/part_sel_str(): these are bounds-checked and
//     give the one agreed default (PART_DIM_DEFAULT 0.0, PART_SEL_DEFAULT '0')
//     for an index the main program did not deliver.  `part_dims` has room for
//     part_dim_capacity values (at least twice the delivered count, never less
//     than PART_DIMS_MIN_CAPACITY), zero beyond the delivered ones; the body
//     may overwrite any of them (part_set_dim) and the selection strings
//     (PART_SEL_SIZE bytes each).  Nothing reads them after the body returns.
//  2. Output is all or nothing.  Any "tmp1.fbw" of an earlier run is removed
//     before the input is read; the output is written to "tmp1.fbw.new" and
//     renamed to "tmp1.fbw" only when complete.  A run that fails (missing or
//     bad "tmp0.fbw", output not creatable, heap exhausted) leaves no
//     "tmp1.fbw" at all.
//  3. Mode.  In 2D mode (part_mode 0) every drawing call writes its record at
//     once, in call order; the node calls make nothing.  In 3D mode
//     (part_mode 1) the drawing calls write nothing; the node calls collect
//     nodes, written newest first after the body returns.
//  4. Records stay inside their buffer.  A 2D record holds at most
//     OUT_MAX_INTS integers, OUT_MAX_TEXT text bytes and OUT_MAX_REALS reals;
//     an element that would not fit is refused whole (a polyline of more than
//     256 points, a hatched area whose boundary outgrows the record).
//  5. Only finite numbers reach "tmp1.fbw": a record or node carrying a NaN or
//     an infinity is refused.  Refusals are counted in part_refused_count and
//     logged on the standard error stream; the run goes on without them.
//
// Single-threaded: the runtime and the body share this global state.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------- Inputs

constexpr double PART_DIM_DEFAULT = 0.0;  // value of an index not delivered
constexpr char PART_SEL_DEFAULT = '0';    // choice of an index not delivered
constexpr int PART_SEL_SIZE = 128;        // bytes of every selection string
constexpr int PART_DIMS_MIN_CAPACITY = 64;
constexpr int PART_FILLER_COUNT = 32;     // filler entries of part_ints/texts/notes

extern double* part_dims;          // the part's values, in file order; writable
extern int32_t part_dim_capacity;  // entries of part_dims
extern char** part_sel;            // part_sel_count selection strings; writable
extern int32_t part_sel_count;
extern int32_t part_mode;          // 0 = 2D records, 1 = solid nodes (mode 3)
extern int32_t part_units_mm;      // 1 (default) millimetres, 0 inches
extern int32_t part_new_layout;    // 1 current "tmp0.fbw" layout, 0 older layout

// Inputs of the older count-driven layout (no body reads them).  In the
// current layout: 32 zeros, 32 strings of five blanks, counts 0.
extern int32_t* part_ints;
extern char** part_texts;
extern char** part_notes;          // read by the note calls
extern int32_t part_dim_count1, part_dim_count2;   // current layout: 0, nD
extern int32_t part_int_count1, part_int_count2;
extern int32_t part_text_count1, part_text_count2;
extern int32_t part_note_count;

// Value i of the part, PART_DIM_DEFAULT when i is outside part_dims.
double part_dim(int i);
// Stores v as value i when i is inside part_dims; returns 1, else 0.
int part_set_dim(int i, double v);
// Number of values delivered by "tmp0.fbw" (part_dim_count1 + part_dim_count2).
int part_dim_count();
// First character of selection string k, PART_SEL_DEFAULT when there is none.
char part_sel_char(int k);
// Selection string k, "0" when there is none.
const char* part_sel_str(int k);

// ---------------------------------------------------------------- The run

// A body: draws the part through the calls below; its result is ignored.
typedef int (*PartBody)();

// One whole run in the current directory: read "tmp0.fbw", run body once,
// finish "tmp1.fbw".  Resets every piece of runtime state first, so tests may
// run it many times in one process.  Returns 0.
int part_run(PartBody body);

// The body of this part program, defined by the program with PART_PROGRAM.
extern PartBody part_program_body;
#define PART_PROGRAM(body) PartBody part_program_body = (body);

// The program's work after WinMain: part_run(part_program_body); returns 0.
// The arguments are not used.
int part_main(int argc, char** argv);

// Argument vector of a Windows command line as WinMain builds it: element 0
// is "Quorlin", then the command line split at every single blank (pieces cut
// at 255 characters), then a null pointer.  *argc = 1, plus 1 for a non-empty
// line, plus 1 a blank.  The vector and its strings are heap allocations
// (free with part_free_args); null when the heap is exhausted.
char** part_split_command_line(const char* line, int* argc);
void part_free_args(int argc, char** argv);

// Refused records and nodes of this run (see promise 5).
extern int32_t part_refused_count;

// Tests only: the number of further allocations that succeed (-1: no limit),
// to exercise the exhausted-heap paths.
extern int32_t part_alloc_budget;

void no_op();
// System tick count t in milliseconds as t / 1000 seconds and
// (t mod 1000) * 1000 microseconds.
void tick_time(int* seconds, int* microseconds);

// ---------------------------------------------------------------- 2D records
//
// "tmp1.fbw" in 2D mode: a 16-byte header (byte 0 is 2 once the file is
// complete, all else 0), one record per drawing call (per hatched area), and
// a 16-byte end record of zeros.  A record is its 16-byte head (eight int16:
// type, colour, line type, level, flags 0, n_ints, n_text, n_reals) followed
// by n_ints int16, n_text bytes and n_reals doubles, little-endian.
//
// Angles are degrees, counter-clockwise from +x; an arc runs counter-clockwise
// from its start to its end angle (the end may exceed 360).

constexpr int OUT_MAX_INTS = 256;
constexpr int OUT_MAX_TEXT = 512;
constexpr int OUT_MAX_REALS = 512;
constexpr int OUT_TEXT_MAX_CHARS = 64;  // texts and notes are cut to this

enum OutRecordType : int16_t {
    OUT_POINT = 1,
    OUT_LINE = 2,
    OUT_ARC = 3,
    OUT_TEXT = 7,
    OUT_HATCH = 10,
    OUT_NOTE_KEY = -1,
    OUT_NOTE = -2,
    OUT_NOTE_FIELD = -3,
};

// The one output record buffer (the main program's entity chunk form).
struct OutRecord {
    int16_t type;
    int16_t colour;
    int16_t line_type;
    int16_t level;
    int16_t flags;
    int16_t n_ints;
    int16_t n_text;
    int16_t n_reals;
    int16_t ints[OUT_MAX_INTS];
    char text[OUT_MAX_TEXT];
    double reals[OUT_MAX_REALS];
};

extern OutRecord* out_record;
extern int32_t pen_colour, pen_level, pen_line_type;  // 1, 1, 1 at start
extern int32_t hatch_open;                            // 1 between begin and end
extern int32_t hatch_int_pos, hatch_real_pos;         // next free index
extern double origin_x, origin_y;                     // 0, 0 at start

// Pen of the following records: colour 1 to 9 is a pen number of the main
// program, line type 1 the continuous line.  Does not change an open hatch.
void set_pen(int colour, int level, int line_type);
// Type-1 record holding (x, y).
void out_point(double x, double y);
// Type-2 record: ints n, 0; reals the 2n values of xy.  Inside an open hatch:
// boundary element 2, n and the 2n values.  At most 256 points.
void out_polyline(int n, const double* xy);
// arc = centre x, centre y, radius, start, end.  Type-3 record, or boundary
// element 3 and the five values inside an open hatch.
void out_arc(const double* arc);
// pts = P1, P2, P3: the arc from P1 through P2 to P3 (circle_from_3_points),
// as out_arc; nothing for coinciding or nearly collinear points.
void out_arc3p(const double* pts);
// Opens a hatched area (type 10, the pen of this call): hatch lines at angle
// degrees, spacing apart.  An area still open is dropped.
void hatch_begin(double angle, double spacing);
// Ends the element list with 0 and writes the hatched area.
void hatch_end();
// params = x, y, height, angle, (unused), width factor.  Type-7 record of
// one line of text, cut at 64 characters.
void out_text(const double* params, const char* text);
// Note records of the older input layout; nothing in the current layout.
void out_note_key(const char* text);
void out_note(const char* text);
void out_note_fields();
// Origin added by the three *_at_origin calls.
void set_origin(double x, double y);
void out_polyline_at_origin(int n, const double* xy);  // xy unchanged
void out_arc_at_origin(const double* arc);             // arc unchanged
void out_arc3p_at_origin(double* pts);                 // pts left shifted
// Zeroes the integers, text and reals of a record buffer (not its head).
void out_record_clear(OutRecord* record);

// The arc through three points: out = centre x, centre y, radius, start,
// end, running counter-clockwise from start through P2's direction to end.
// Degenerate points (two equal, or the directions P1P2 and P1P3 within 0.001
// rad of each other or of a half turn): out[2] = 0 and nothing else written.
void circle_from_3_points(const double pts[6], double out[5]);
// Crossing of the line through line1's two points with the line through
// line2's: *ok = 1 and (*x, *y), or *ok = 0 (|det| <= 0.0001) leaving them.
void bisector_intersection(char* ok, const double line1[4], const double line2[4],
                           double* x, double* y);
// atan2(y2 - y1, x2 - x1) in radians.
double seg_angle(const double seg[4]);
double point_distance(double x1, double y1, double x2, double y2);

// ---------------------------------------------------------------- 3D nodes
//
// "tmp1.fbw" in 3D mode: int32 solid_class_flags, the nodes newest first
// (int32 type, class, n_doubles, n_ints, then the doubles, then the int32),
// and a 16-byte end marker of zeros.  Contours lie in the xy plane; kind 1
// revolves a contour a full turn about the x axis.

enum SolidNodeType : int32_t {
    NODE_CONTOUR_POLYLINE = 1,  // ints: contour id, n; doubles: 2n
    NODE_CONTOUR_ARC = 2,       // ints: contour id; doubles: cx, cy, r, a1, a2
    NODE_SOLID = 3,             // ints: solid id, kind, contour id, colour; doubles: value
    NODE_PLACE = 4,             // ints: solid id; doubles: a1, a2, a3 (rad), tx, ty, tz
    NODE_SWAP_AXES = 5,         // ints: solid id, axis1, axis2 (1 x, 2 y, 3 z)
    NODE_COMBINE = 6,           // ints: op, target id, tool id
};

struct SolidNode {
    int32_t type;
    int32_t cls;
    int32_t n_doubles;
    int32_t n_ints;
    double* doubles;
    int32_t* ints;
    SolidNode* next;  // the node made before it
};

extern SolidNode* node_list;        // newest first
extern int32_t solid_class;         // class of new nodes, 1 at start
extern int32_t solid_class_flags;   // 1 OR every class set
extern int32_t contour_open;
extern int32_t contour_count;       // id of the last contour begun
extern int32_t solid_count;         // id of the last solid made

// Class (bit 1, 2, 4 or 8) of the following nodes; added to the flags word.
void set_solid_class(int c);
// Opens a contour and returns its id (1, 2, 3 ... in the run).
int contour_begin();
void contour_end();
// Pieces of the open contour (dropped when none is open); values copied.
void contour_polyline(int n, const double* xy);
void contour_arc(const double* arc);
// Solid from contour contour_id; returns its id (1, 2, 3 ... in the run).
// kind 1 revolves a full turn (value written as 0.0), kind 2 extrudes by
// value, kind 3 revolves by value degrees.  Colour outside 1 to 9 becomes 1.
int solid_from_contour(int kind, int contour_id, double value, int colour);
// Placement: rotations a1 about z, a2 about y, a3 about x (radians), then the
// translation.
void solid_place(int solid_id, double a1, double a2, double a3, double tx, double ty,
                 double tz);
// Axis letters x, y, z in either case; any other letter makes no node.
void solid_swap_axes(int solid_id, char axis1, char axis2);
// op 0 removes tool from target, op 1 joins them.
void solid_combine(int op, int target_id, int tool_id);
// The common maker: a zeroed node of solid_class at the head of node_list
// with its arrays allocated.  Null in 2D mode or when the heap is exhausted.
SolidNode* node_new(int n_ints, int n_doubles, int type);
// Writes the node file and frees the list; called once by part_run.
void nodes_write();

// ---------------------------------------------------------------- Geometry

extern double hatch_spacing;  // set by set_hatch_spacing, 0 before

void swap_doubles(double* a, double* b);
// Spacing for a part of the given size: inches are taken as size * 25.4;
// < 3: 0.5, < 6: 0.8, < 10: 1.0, else size / 10 (never converted back).
void hatch_spacing_for_size(double size, double* spacing);
void set_hatch_spacing(double size);
// First / last c in s; null when c is 0 or absent.
const char* find_char(const char* s, int c);
const char* find_last_char(const char* s, int c);
// Closed 7-point hexagon, width across flats s, flats horizontal, corners at
// x = +-1.154 * s / 2.
void hexagon_points(double s, double out[14]);
// Crossings of a circle (cx, cy, r) with the vertical line at x: cy +- root;
// both 0.0 when the line misses.  The _at_origin form shifts by the origin.
void circle_cross_vertical(const double circle[3], double x, double* y_a, double* y_b);
void circle_cross_horizontal(const double circle[3], double y, double* x_a, double* x_b);
void circle_cross_vertical_at_origin(const double circle[3], double x, double* y_a,
                                     double* y_b);
// Rectangle with corners rounded by r: four sides, then four arcs.
void out_rounded_rect(double x1, double x2, double y1, double y2, double r);
// Crossing of line P3P4 with the normal to P1P2 through P1 (lines = P1..P4).
// Parallel lines give no finite result (such a point is never written).
void line_cross(const double lines[8], double* x, double* y);
// Crossing of the lines P1P2 and P3P4.
void line_cross_alt(const double lines[8], double* x, double* y);
// In place: y -> -y, y -> origin_y - y, x -> -x, x -> origin_x - x.
void mirror_y(int n, double* xy);
void mirror_y_about_origin(int n, double* xy);
void mirror_x(int n, double* xy);
void mirror_x_about_origin(int n, double* xy);
// Square root with the radicand clamped at 0 (degenerate inputs give 0, not
// NaN).
double sqrt_clamped(double v);
// Truncation toward zero; an infinite, undefined or out-of-range value gives 0.
int trunc_to_int(double v);
