/*
 * Builds text records and works out where their lines stand. A record is started from the current
 * settings, given its lines and then placed: text_place_lines measures the widths, centres the
 * block on the visible view, derives the reference point from the justification and turns the base
 * points about it. The move to the wanted spot comes last, as it shifts from the reference point
 * that the placement computed. The settings are references into drw_values, so writing one changes
 * the current drawing.
 */
#include "annotate/text/text_place.h"

#include <cmath>
#include <cstring>

#include "core/util_entity.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/ent_draw.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_font.h"
#include "model2d/view_map.h"

// Values of the current drawing.
double& text_height = drw_values[DRW_VAL_TEXT_HEIGHT];
double& text_angle = drw_values[DRW_VAL_TEXT_ANGLE];
double& text_slant = drw_values[DRW_VAL_TEXT_SLANT];
double& text_width_factor = drw_values[DRW_VAL_TEXT_WIDTH];
double& text_spacing = drw_values[DRW_VAL_TEXT_SPACING];
double& dim_text_height = drw_values[DRW_VAL_DIM_TEXT_HEIGHT];
double& dim_text_slant = drw_values[DRW_VAL_DIM_TEXT_SLANT];
double& dim_text_width_factor = drw_values[DRW_VAL_DIM_TEXT_WIDTH];
double& dim_tol_gap = drw_values[DRW_VAL_TOL_GAP];
double& dim_tol_lift2 = drw_values[DRW_VAL_TOL_LIFT2];
double& dim_tol_lift3 = drw_values[DRW_VAL_TOL_LIFT3];

namespace {

const double kRad = 3.14159265358979323846 / 180.0;

// The start of each line of the record's text (at most max lines), within
// its text bytes; the number found.
int line_starts(const EntityRecord* e, int max, const char** starts)
{
    // A count that is negative or too large is cut to the text array, so the scan stays inside it.
    // An empty line counts as a line: the bytes AB, NUL, NUL, C, NUL give starts at 0, 3 and 4.
    int bytes = e->n_text < 0 ? 0 : e->n_text > ENT_MAX_TEXT ? (int)ENT_MAX_TEXT : e->n_text;
    const char* p = e->text;
    const char* end = e->text + bytes;
    int n = 0;
    while (n < max && p < end) {
        starts[n++] = p;
        while (p < end && *p) ++p;
        ++p;
    }
    return n;
}

// Width of a line that may run to the end of the text bytes unended.
double line_width(const EntityRecord* e, const char* line, double h, double f, int font)
{
    char buf[ENT_MAX_TEXT + 1];
    size_t room = (size_t)(e->text + ENT_MAX_TEXT - line);
    size_t len = strnlen(line, room);
    if (len == 0) return 0.0;   // an empty line has no width
    std::memcpy(buf, line, len);
    buf[len] = 0;
    return scr_text_width(buf, h, f, font);
}

}  // namespace

double text_paper_scale()
{
    return drw_values[DRW_VAL_SCALE] > 0.0 && std::isfinite(drw_values[DRW_VAL_SCALE]) ? drw_values[DRW_VAL_SCALE] : 1.0;
}

int text_measure_font(int font)
{
    return font >= 1 && font <= SCR_FONT_COUNT && scr_font_names[font - 1][0] ? font : 1;
}

void text_place_lines(EntityRecord* e)
{
    const int room = (ENT_MAX_REALS - 7) / 2;
    bool dim = (e->type & ENT_TYPE_MASK) == ENT_DIMENSION;
    int code = e->ints[0];
    int n = e->ints[1] < 0 ? 0 : e->ints[1] > room ? room : e->ints[1];
    int font = text_measure_font(e->ints[3]);
    double h = e->reals[2], f = e->reals[5];

    // 1. Widths.
    const char* starts[(ENT_MAX_REALS - 7) / 2];
    int found = line_starts(e, n, starts);
    double widths[(ENT_MAX_REALS - 7) / 2] = {};
    double W = 0.0;
    int m = 0;
    if (dim) {
        if (found > 0) {
            // A dimension block is as wide as its value line alone; m, the characters of that
            // line, later sets the tolerance lines off from it.
            W = line_width(e, starts[0], h, f, font);
            m = (int)strnlen(starts[0], (size_t)(e->text + ENT_MAX_TEXT - starts[0]));
        }
    } else {
        for (int i = 0; i < found; ++i) {
            widths[i] = line_width(e, starts[i], h, f, font);
            if (widths[i] > W) W = widths[i];
        }
    }
    // 2. Height.
    double pitch = e->reals[6] * h;
    // With 3 lines, height 5 and spacing 1.5 the pitch is 7.5 and H is 2 * 7.5 + 5 = 20.
    double H = dim ? h : (n - 1) * pitch + h;
    // 3. The centre of the visible view.
    double cx = (view_zoom_rect.x0 + view_zoom_rect.x1) / 2.0;
    double cy = (view_zoom_rect.y0 + view_zoom_rect.y1) / 2.0;
    // 4. The reference point.
    int column = code >= 1 && code <= 9 ? (code - 1) / 3 : -1;
    // Code 6 gives column (6 - 1) / 3 = 1 and row 5 % 3 = 2, centre bottom; a code outside 1..9
    // keeps the reference point given.
    int row = code >= 1 && code <= 9 ? (code - 1) % 3 : -1;
    if (column >= 0) {
        e->reals[0] = column == 0 ? cx - W / 2 : column == 1 ? cx : cx + W / 2;
        e->reals[1] = row == 0 ? cy + H / 2 : row == 1 ? cy : cy - H / 2;
    }
    // 5, 6. The base points.
    double xL = cx - W / 2, y1 = cy + H / 2 - h;
    int points = n;
    if (dim && n > 1) {
        double x2 = xL + (m + dim_tol_gap) * h;
        double at[6] = {xL, y1, x2, y1 + dim_tol_lift2 * h, x2, y1 + dim_tol_lift3 * h};
        // The array holds three points, so further lines keep their reals.
        points = n < 3 ? n : 3;
        for (int k = 0; k < 2 * points; ++k) e->reals[7 + k] = at[k];
    } else {
        for (int i = 0; i < n; ++i) {
            double slack = dim ? 0.0 : W - widths[i];
            e->reals[8 + 2 * i] = y1 - i * pitch;
            if (column == 0) e->reals[7 + 2 * i] = xL;
            else if (column == 1) e->reals[7 + 2 * i] = xL + slack / 2;
            else if (column == 2) e->reals[7 + 2 * i] = xL + slack;
        }
    }
    // 7. Turned about the reference point.
    double a = e->reals[3] * kRad;
    double rx = e->reals[0], ry = e->reals[1];
    for (int i = 0; i < points; ++i) {
        double dx = e->reals[7 + 2 * i] - rx, dy = e->reals[8 + 2 * i] - ry;
        double d = std::hypot(dx, dy);
        // A base point on the reference point has no direction of its own; d is 0 there, so it
        // stays put.
        double dir = dx == 0.0 && dy == 0.0 ? a : std::atan2(dy, dx) + a;
        e->reals[7 + 2 * i] = rx + d * std::cos(dir);
        e->reals[8 + 2 * i] = ry + d * std::sin(dir);
    }
}

void text_move_to(EntityRecord* e, double x, double y)
{
    ed_ent_translate(e, x - e->reals[0], y - e->reals[1]);
}

void text_record_start(EntityRecord* e, int justify, double angle)
{
    // text_record_add_line counts up from these zeros, and the reference point is 0, 0 until the
    // placement.
    std::memset(e, 0, sizeof *e);
    e->type = ENT_TEXT;
    ent_head_set_attr(e);
    e->line_type = 1;
    e->n_ints = 5;
    e->ints[0] = (int16_t)justify;
    e->ints[3] = (int16_t)drw_header[DRW_HDR_TEXT_FONT];
    e->ints[4] = -1;
    // Written as a negated range so that a NaN is replaced too.
    if (!(text_width_factor >= 0.05 && text_width_factor <= 20.0)) text_width_factor = 1.0;
    e->reals[2] = text_height;
    e->reals[3] = angle;
    e->reals[4] = text_slant;
    e->reals[5] = text_width_factor;
    e->reals[6] = text_spacing;
    e->n_reals = 7;
}

int text_record_add_line(EntityRecord* e, const char* line)
{
    size_t len = std::strlen(line);
    int lines = e->ints[1];
    // Both limits, the bytes with the closing NUL and the reals with the new pair, are checked
    // before anything is written, so a refused line leaves the record as it was.
    if (e->n_text + (int)len + 1 > ENT_MAX_TEXT || 7 + 2 * (lines + 1) > ENT_MAX_REALS) return 0;
    std::memcpy(e->text + e->n_text, line, len + 1);
    e->n_text = (int16_t)(e->n_text + len + 1);
    e->ints[2] = e->n_text;
    e->ints[1] = (int16_t)(lines + 1);
    e->n_reals = (int16_t)(7 + 2 * (lines + 1));
    e->reals[7 + 2 * lines] = e->reals[0];
    e->reals[8 + 2 * lines] = e->reals[1];
    return 1;
}
