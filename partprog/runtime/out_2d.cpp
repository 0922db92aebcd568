// 2D output: the drawing calls that write "tmp1.fbw" records.
//
// One record buffer serves every record.  Between hatch_begin and hatch_end
// it holds the hatched area being collected, so the calls that would write a
// record of their own (points, texts, notes) are refused while one is open.
#include "partprog/runtime/part_internal.h"

#include <cmath>

// Turns drawing calls into binary records appended to out_file. An ordinary call clears the shared
// out_record, stamps it with the current pen, fills its ints, text and reals, and hands it to
// write_record, which checks and serialises it. Between hatch_begin and hatch_end, polylines and
// arcs are instead appended to that same record as boundary elements, and hatch_end writes the
// result once. The calls ending in _at_origin add the current origin first and then go through the
// plain ones. Three-point arcs are first turned into centre, radius and two angles by the geometry
// at the end.
OutRecord* out_record = nullptr;
int32_t pen_colour = 1, pen_level = 1, pen_line_type = 1;
int32_t hatch_open = 0;
// Next free slots in out_record->ints and reals while a hatched area is open. They move in step
// with n_ints and n_reals, so a new kind of element must advance both pairs.
int32_t hatch_int_pos = 0, hatch_real_pos = 0;
double origin_x = 0.0, origin_y = 0.0;
FILE* out_file = nullptr;

// Set when a boundary element did not fit: the whole hatched area is
// refused at hatch_end, since a hatch with a gap in its boundary fills wrong.
static int s_hatch_overflow = 0;

// Forgets out_file without closing it, so closing is up to whoever opened it. Drawing calls then
// do nothing until out_file is set again. The out_record buffer itself is left alone.
void out_2d_reset()
{
    pen_colour = pen_level = pen_line_type = 1;
    hatch_open = 0;
    hatch_int_pos = hatch_real_pos = 0;
    s_hatch_overflow = 0;
    origin_x = origin_y = 0.0;
    out_file = nullptr;
}

void out_record_clear(OutRecord* record)
{
    memset(record->ints, 0, sizeof record->ints);
    memset(record->text, 0, sizeof record->text);
    memset(record->reals, 0, sizeof record->reals);
}

// Takes effect at the next start_record. A hatched area keeps the pen that was set at its
// hatch_begin, even if the pen changes while the boundary is collected.
void set_pen(int colour, int level, int line_type)
{
    pen_colour = colour;
    pen_level = level;
    pen_line_type = line_type;
}

// Only the calls ending in _at_origin add this offset; the plain calls take their coordinates as
// given.
void set_origin(double x, double y)
{
    origin_x = x;
    origin_y = y;
}

// Nothing is drawn in 3D mode or when the output could not be created; the
// buffer is missing only outside a run.
static bool drawing()
{
    return out_file && out_record && part_mode == 0;
}

// Clearing first means callers need to set only the slots that differ from 0. Without with_pen, as
// for notes, colour, line type and level are written as 0.
static void start_record(int16_t type, bool with_pen)
{
    out_record_clear(out_record);
    out_record->type = type;
    out_record->colour = with_pen ? (int16_t)pen_colour : 0;
    out_record->line_type = with_pen ? (int16_t)pen_line_type : 0;
    out_record->level = with_pen ? (int16_t)pen_level : 0;
    out_record->flags = 0;
    out_record->n_ints = out_record->n_text = out_record->n_reals = 0;
}

static void write_record(const char* what)
{
    OutRecord* r = out_record;
    // Checked before any byte goes out, so a NaN or infinity drops the whole record and never
    // leaves half of one in the file.
    if (!part_all_finite(r->reals, r->n_reals)) {
        part_refuse(what);
        return;
    }
    // Sized for the largest record: eight 16-bit header fields make the 16, then 2 bytes per int,
    // 1 per text byte and 8 per real. A point with its two reals takes 16 + 16 = 32 bytes.
    static uint8_t bytes[16 + 2 * OUT_MAX_INTS + OUT_MAX_TEXT + 8 * OUT_MAX_REALS];
    uint8_t* p = bytes;
    p = le_put_i16(p, r->type);
    p = le_put_i16(p, r->colour);
    p = le_put_i16(p, r->line_type);
    p = le_put_i16(p, r->level);
    p = le_put_i16(p, r->flags);
    p = le_put_i16(p, r->n_ints);
    p = le_put_i16(p, r->n_text);
    p = le_put_i16(p, r->n_reals);
    for (int i = 0; i < r->n_ints; i++) p = le_put_i16(p, r->ints[i]);
    memcpy(p, r->text, (size_t)r->n_text);
    p += r->n_text;
    for (int i = 0; i < r->n_reals; i++) p = le_put_f64(p, r->reals[i]);
    fwrite(bytes, 1, (size_t)(p - bytes), out_file);
}

// Calls that write a record of their own cannot share the buffer with an
// open hatched area.
static bool own_record_allowed(const char* what)
{
    if (!drawing()) return false;
    if (hatch_open) {
        part_refuse(what);
        return false;
    }
    return true;
}

void out_point(double x, double y)
{
    if (!own_record_allowed("point inside a hatched area")) return;
    start_record(OUT_POINT, true);
    out_record->n_reals = 2;
    out_record->reals[0] = x;
    out_record->reals[1] = y;
    write_record("point with a non-finite coordinate");
}

void out_polyline(int n, const double* xy)
{
    if (!drawing()) return;
    // This bound keeps the copies below inside reals. Inside a hatched area the refusal must also
    // mark the area, or it would be written with this piece of its boundary absent.
    if (n < 0 || n > OUT_MAX_REALS / 2) {
        part_refuse("polyline of more than 256 points");
        if (hatch_open) s_hatch_overflow = 1;
        return;
    }
    if (hatch_open) {
        // Keep room for the closing 0 of the element list.
        if (hatch_int_pos + 3 > OUT_MAX_INTS || hatch_real_pos + 2 * n > OUT_MAX_REALS) {
            s_hatch_overflow = 1;
            return;
        }
        // A polyline element is the code 2 and its point count, with the coordinates in reals. Two
        // 5-point outlines give the ints 0 0 2 5 2 5 0 and 2 + 20 = 22 reals.
        out_record->ints[hatch_int_pos] = 2;
        out_record->ints[hatch_int_pos + 1] = (int16_t)n;
        memcpy(&out_record->reals[hatch_real_pos], xy, sizeof(double) * 2 * (size_t)n);
        hatch_int_pos += 2;
        hatch_real_pos += 2 * n;
        out_record->n_ints = (int16_t)(out_record->n_ints + 2);
        out_record->n_reals = (int16_t)(out_record->n_reals + 2 * n);
        return;
    }
    start_record(OUT_LINE, true);
    out_record->n_ints = 2;
    out_record->ints[0] = (int16_t)n;
    out_record->ints[1] = 0;
    out_record->n_reals = (int16_t)(2 * n);
    memcpy(out_record->reals, xy, sizeof(double) * 2 * (size_t)n);
    write_record("polyline with a non-finite coordinate");
}

void out_arc(const double* arc)
{
    if (!drawing()) return;
    if (hatch_open) {
        if (hatch_int_pos + 2 > OUT_MAX_INTS || hatch_real_pos + 5 > OUT_MAX_REALS) {
            s_hatch_overflow = 1;
            return;
        }
        // An arc element is the code 3 alone: it has five reals every time, so no count is stored.
        out_record->ints[hatch_int_pos] = 3;
        memcpy(&out_record->reals[hatch_real_pos], arc, sizeof(double) * 5);
        hatch_int_pos += 1;
        hatch_real_pos += 5;
        out_record->n_ints = (int16_t)(out_record->n_ints + 1);
        out_record->n_reals = (int16_t)(out_record->n_reals + 5);
        return;
    }
    start_record(OUT_ARC, true);
    out_record->n_reals = 5;
    memcpy(out_record->reals, arc, sizeof(double) * 5);
    write_record("arc with a non-finite value");
}

// Radius 0 is how circle_from_3_points reports that it found no circle; such an arc is skipped
// without a refusal.
void out_arc3p(const double* pts)
{
    double arc[5] = {};
    circle_from_3_points(pts, arc);
    if (arc[2] != 0.0) out_arc(arc);
}

void hatch_begin(double angle, double spacing)
{
    if (!drawing()) return;
    start_record(OUT_HATCH, true);
    out_record->n_ints = 2;
    out_record->n_reals = 2;
    out_record->reals[0] = angle;
    out_record->reals[1] = spacing;
    // Boundary elements start after the two leading ints, which stay 0, and after angle and
    // spacing in reals.
    hatch_int_pos = hatch_real_pos = 2;
    hatch_open = 1;
    s_hatch_overflow = 0;
}

void hatch_end()
{
    if (!drawing() || !hatch_open) return;
    // Closed before the outcome is known, so a refused area does not block the points, texts and
    // notes that follow.
    hatch_open = 0;
    if (s_hatch_overflow) {
        s_hatch_overflow = 0;
        part_refuse("hatched area larger than one record");
        return;
    }
    // The 0 ends the element list. Its slot is free because each append left one int spare.
    out_record->ints[hatch_int_pos] = 0;
    out_record->n_ints = (int16_t)(out_record->n_ints + 1);
    write_record("hatched area with a non-finite value");
}

// Copies at most max characters of text and a NUL into dst; returns the
// number of bytes stored, the NUL included.
static int copy_cut(char* dst, const char* text, int max)
{
    int n = 0;
    while (text && text[n] && n < max) {
        dst[n] = text[n];
        n++;
    }
    dst[n] = 0;
    return n + 1;
}

void out_text(const double* params, const char* text)
{
    if (!own_record_allowed("text inside a hatched area")) return;
    start_record(OUT_TEXT, true);
    int len = copy_cut(out_record->text, text, OUT_TEXT_MAX_CHARS);
    out_record->n_text = (int16_t)len;
    out_record->n_ints = 5;
    // The third value is the stored length with its NUL, the same number as n_text.
    const int16_t ints[5] = {3, 1, (int16_t)len, 1, -1};
    memcpy(out_record->ints, ints, sizeof ints);
    double* r = out_record->reals;
    r[0] = params[0];
    r[1] = params[1];
    r[2] = params[2];
    r[3] = params[3];
    r[4] = 0.0;
    // params[4] is not read, but params[5] is, so callers must pass six values.
    r[5] = params[5];
    r[6] = 1.5 * params[2];
    r[7] = params[0];
    r[8] = params[1];
    out_record->n_reals = 9;
    write_record("text with a non-finite value");
}

static bool note_allowed()
{
    return part_new_layout == 0 && own_record_allowed("note inside a hatched area");
}

static void write_note(int len)
{
    out_record->n_ints = 1;
    out_record->ints[0] = (int16_t)len;
    out_record->n_text = (int16_t)len;
    write_record("note");
}

void out_note(const char* text)
{
    if (!note_allowed()) return;
    start_record(OUT_NOTE, false);
    write_note(copy_cut(out_record->text, text, OUT_TEXT_MAX_CHARS));
}

void out_note_key(const char* text)
{
    // Appends the first note that starts with "**", without the stars and cut to 79 characters.
    if (!note_allowed()) return;
    start_record(OUT_NOTE_KEY, false);
    int len = copy_cut(out_record->text, text, OUT_TEXT_MAX_CHARS);
    for (int i = 0; part_notes && i < part_note_count; i++) {
        const char* s = part_notes[i];
        if (s && s[0] == '*' && s[1] == '*') {
            // Points at the NUL of the first part, which "; " overwrites. The - 1 takes that NUL
            // out of the count: "AB" (3) with "**xyz" (4) gives 3 + 2 + 4 - 1 = 8, which is "AB;
            // xyz" and its NUL.
            char* end = out_record->text + len - 1;
            memcpy(end, "; ", 2);
            len += 2 + copy_cut(end + 2, s + 2, 79) - 1;
            break;
        }
    }
    write_note(len);
}

void out_note_fields()
{
    if (!note_allowed()) return;
    // Each note containing '|' becomes a record of its own; null entries and notes without the bar
    // are passed over.
    for (int i = 0; part_notes && i < part_note_count; i++) {
        if (!part_notes[i] || !find_char(part_notes[i], '|')) continue;
        start_record(OUT_NOTE_FIELD, false);
        write_note(copy_cut(out_record->text, part_notes[i], OUT_TEXT_MAX_CHARS));
    }
}

void out_polyline_at_origin(int n, const double* xy)
{
    // Tested here as well because shifted holds no more than OUT_MAX_REALS values.
    if (n < 0 || n > OUT_MAX_REALS / 2) {
        out_polyline(n, xy);  // refused there
        return;
    }
    double shifted[OUT_MAX_REALS];
    for (int i = 0; i < n; i++) {
        shifted[2 * i] = xy[2 * i] + origin_x;
        shifted[2 * i + 1] = xy[2 * i + 1] + origin_y;
    }
    out_polyline(n, shifted);
}

void out_arc_at_origin(const double* arc)
{
    double shifted[5] = {arc[0] + origin_x, arc[1] + origin_y, arc[2], arc[3], arc[4]};
    out_arc(shifted);
}

// Moves the points in the caller's own array, so pts holds the shifted coordinates afterwards.
void out_arc3p_at_origin(double* pts)
{
    for (int i = 0; i < 3; i++) {
        pts[2 * i] += origin_x;
        pts[2 * i + 1] += origin_y;
    }
    out_arc3p(pts);
}

// ---------------------------------------------------------------- arcs

double seg_angle(const double seg[4])
{
    return atan2(seg[3] - seg[1], seg[2] - seg[0]);
}

double point_distance(double x1, double y1, double x2, double y2)
{
    return sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

void bisector_intersection(char* ok, const double line1[4], const double line2[4], double* x,
                           double* y)
{
    double x1 = line1[0], y1 = line1[1], x2 = line1[2], y2 = line1[3];
    double x3 = line2[0], y3 = line2[1], x4 = line2[2], y4 = line2[3];
    // Each line is written as a*x + b*y = c and the pair is solved by Cramer's rule. The
    // determinant grows with the lengths of both segments, so the 0.0001 limit depends on how long
    // they are. For parallel lines x and y are left untouched.
    double det = (y2 - y1) * (x3 - x4) - (x1 - x2) * (y4 - y3);
    if (fabs(det) <= 0.0001) {
        *ok = 0;
        return;
    }
    *ok = 1;
    double c1 = x1 * y2 - x2 * y1;
    double c2 = x3 * y4 - x4 * y3;
    *x = (c1 * (x3 - x4) - (x1 - x2) * c2) / det;
    *y = ((y2 - y1) * c2 - (y4 - y3) * c1) / det;
}

static double direction_deg(double cx, double cy, double px, double py)
{
    double a = atan2(py - cy, px - cx) * 57.2957795130824;
    return a < 0.0 ? a + 360.0 : a;
}

void circle_from_3_points(const double pts[6], double out[5])
{
    const double x1 = pts[0], y1 = pts[1], x2 = pts[2], y2 = pts[3], x3 = pts[4], y3 = pts[5];
    const double half_pi = 1.570796326794895;
    // Set first so that every early return reports radius 0; the other four values are then not
    // written.
    out[2] = 0.0;
    if ((x1 == x2 && y1 == y2) || (x1 == x3 && y1 == y3) || (x2 == x3 && y2 == y3)) return;
    double d = atan2(y3 - y1, x3 - x1) - atan2(y2 - y1, x2 - x1);
    if ((d > -0.001 && d < 0.001) || (d > -3.14259265358979 && d < -3.14059265358979) ||
        (d > 3.14059265358979 && d < 3.14259265358979))
        return;

    const double s12[4] = {x1, y1, x2, y2};
    const double s23[4] = {x2, y2, x3, y3};
    double t1 = seg_angle(s12) + half_pi;
    double t2 = seg_angle(s23) + half_pi;
    double m1x = (x1 + x2) / 2, m1y = (y1 + y2) / 2;
    double m2x = (x2 + x3) / 2, m2y = (y2 + y3) / 2;
    // The bisector runs from the midpoint at right angles to the chord. Its length of 100 only
    // sets the scale of the determinant, not the position of the centre.
    const double b1[4] = {m1x, m1y, m1x + 100 * cos(t1), m1y + 100 * sin(t1)};
    const double b2[4] = {m2x, m2y, m2x + 100 * cos(t2), m2y + 100 * sin(t2)};
    char ok = 0;
    double cx = 0, cy = 0;
    bisector_intersection(&ok, b1, b2, &cx, &cy);
    if (!ok) return;

    double a1 = direction_deg(cx, cy, x1, y1);
    double a2 = direction_deg(cx, cy, x2, y2);
    double a3 = direction_deg(cx, cy, x3, y3);
    // Arcs run from start up to a larger end and must pass through point 2. Points given in
    // falling order therefore swap their ends: 180, 90, 0 becomes 0..180.
    double start, end;
    if (a1 == a2 || a2 == a3 || a1 == a3) {
        start = 0.0;
        end = 360.0;
    } else if (a1 < a2 && a2 < a3) {
        start = a1, end = a3;
    } else if (a3 < a2 && a2 < a1) {
        start = a3, end = a1;
    } else if ((a1 < a3 && a3 < a2) || (a2 < a1 && a1 < a3)) {
        // The way through point 2 crosses 0, so the end gets a full turn more: directions 30, 10,
        // 350 give 350..390.
        start = a3, end = a1 + 360.0;
    } else {  // a3 < a1 < a2 or a2 < a3 < a1
        start = a1, end = a3 + 360.0;
    }
    // A direction a rounding error below 0 comes out as 360: keep the start
    // in 0 to 360 as the angles of every arc are.
    if (start >= 360.0) {
        // Both angles move together to keep the sweep: 360..450 becomes 0..90.
        start -= 360.0;
        end -= 360.0;
    }
    out[0] = cx;
    out[1] = cy;
    out[2] = point_distance(cx, cy, x1, y1);
    out[3] = start;
    out[4] = end;
}
